/*
 * Keeps the print choices in global variables, which the getters read with a range check and the
 * dialogs write directly.
 */
#include "PrintFlags.h"

int g_nRepeatPrintMode = 0;
int g_bRepeatPrintItem[kPrintItemCount][2];
int g_bArcReversePrintItem[kPrintItemCount];
CAnchorPrintFlag g_anchorPrintFlag;

namespace {

bool ValidItem(int item) {
    return item >= 0 && item < kPrintItemCount && item != 10;
}

// Must stay below the globals: they are initialised in order of definition, so the reset runs
// after g_anchorPrintFlag is built.
const bool s_init = [] {
    ResetPrintItems();
    return true;
}();

} // namespace

void ResetPrintItems() {
    g_nRepeatPrintMode = 0;
    for (int i = 0; i < kPrintItemCount; ++i) {
        const int on = i <= 3 ? 1 : 0;
        g_bRepeatPrintItem[i][0] = g_bRepeatPrintItem[i][1] = on;
        g_bArcReversePrintItem[i] = on;
    }
    g_anchorPrintFlag = CAnchorPrintFlag();
}

int GetRepeatPrintItem(int item) {
    // A mode other than 1 reads column 0, keeping the index inside the array.
    const int mode = g_nRepeatPrintMode == 1 ? 1 : 0;
    return ValidItem(item) ? g_bRepeatPrintItem[item][mode] : 0;
}

int GetArcReversePrintItem(int item) {
    return ValidItem(item) ? g_bArcReversePrintItem[item] : 0;
}
