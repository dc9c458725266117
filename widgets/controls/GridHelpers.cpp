/*
 * Thin forwarding functions over the sheet's own methods, with rounding as the one step added
 * here.
 */
#include "GridHelpers.h"

#include "SpreadSheet7.h"

#include "DvkTypes.h"

#include <cmath>

void SetText(CSpreadSheet7* grid, long col, long row, double value, int nDigits) {
    if (IsValidValue(value) && nDigits >= 0) {
        // With two digits, 2.3456 is scaled to 234.56, rounded to 235 and stored as 2.35. A
        // missing value skips this and reaches SetValue() unchanged, which empties the cell.
        const double scale = std::pow(10.0, nDigits);
        value = std::round(value * scale) / scale;
    }
    grid->SetValue(col, row, value);
}

double GetText(CSpreadSheet7* grid, long col, long row, double def) {
    return grid->GetValue(col, row, def);
}

void SetButtonTextAndColor(CSpreadSheet7* grid, long col, long row, const QColor& color,
                           const QString& caption) {
    grid->SetButtonText(col, row, caption);
    grid->SetButtonColor(col, row, color);
}

void SetButtonColor(CSpreadSheet7* grid, long col, long row, const QColor& color) {
    grid->SetButtonColor(col, row, color);
}

void SetLock(CSpreadSheet7* grid, long col, long row, bool lock) {
    grid->SetLock(col, row, lock);
}
