// Print flags of the repeated-arc, back-calculation and anchor reports: the user's last choice of
// report parts, kept for the whole program run (not saved with the site). The page layout, the
// figures and the Word writers read them.
//
// Items 0-11 (10 is unused): 0 summary table, 1 conditions, 2 safety factor and restraint force
// (back-calculation: C-phi with the least Fs), 3 effective resistance (back-calculation: result of
// the chosen arc), 4 repeated-arc result list, 5 input coordinates and borings, 6 loads, geology
// and specified strengths, 7 slice sum table, 8 slice detail and surcharge tables, 9 slice
// coordinate list, 11 print the case name too.
#pragma once

constexpr int kPrintItemCount = 12;

// 0 the repeated arcs of the document, 1 the impounded-water arcs.
extern int g_nRepeatPrintMode;
// [item][mode]
extern int g_bRepeatPrintItem[kPrintItemCount][2];
extern int g_bArcReversePrintItem[kPrintItemCount];

// The flag of an item (of the current mode); 0 for item 10 and for any number outside 0-11.
int GetRepeatPrintItem(int item);
int GetArcReversePrintItem(int item);
// Back to the values of a fresh start (items 0-3 on, mode 0).
void ResetPrintItems();

// What the anchor-check reports print. Steps are 0-based; -1 marks an unset end of a range.
struct CAnchorPrintFlag {
    int m_bCheckReport = 0;  // construction check: conditions, results, section of each step
    int m_bStableReport = 1; // stability report
    int m_bResultList = 0;   // repeated-arc result list
    int m_bDetail[5] = {0, 0, 0, 0,
                        0}; // coordinates, loads/geology, slice sum, slice detail, slice coordinates
    int m_bStepRange = 0;   // the step-range dialog is in use
    int m_nOrderFrom = -1, m_nOrderTo = -1; // installation order (mode 20)
    int m_nStepFrom = -1, m_nStepTo = -1;   // construction steps (mode 21)
};
extern CAnchorPrintFlag g_anchorPrintFlag;
