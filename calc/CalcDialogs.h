// The dialogs of the calculation subsystem open one another through these slots, so that each can
// be built and tested on its own and tests can answer them without showing anything.
// InstallCalcCommands fills every slot with the real dialog; an empty slot means "not available".
#pragma once

#include "Case.h"
#include "DvkTypes.h"

#include <functional>

class CArcCase;
class CCalcResArray;
class CConditionList;
class CSaftyDanmen;
class CSite;
class QDialog;
class QWidget;
class SCF;
class CTansuiData;

struct CCalcDialogs {
    // Step 1 of the specified-slip loop on the cases of a site: the calculation dialog with
    // back-calculation and, in the simple mode, the simplified result dialog. Each registers its
    // results in the site and returns the next step (-1 ends the loop).
    std::function<int(CCaseArray* cases, CSite& site)> reverseStep;
    std::function<int(CCaseArray* cases, CSite& site)> simpleStep;
    // The result-list dialog of a site; fromMenu 1 from the view's menu, 0 from a calculation dialog.
    std::function<void(CSite& site, int fromMenu)> resultList;
    // The detail dialog of one calculated case (ordinary mode).
    std::function<void(CCase* result, CConditionList* list)> resultDetail;
    // The detail dialog of an impounded-water level (ponding mode): the case set to the level, its
    // slices from the data's water of the rising or falling level.
    std::function<void(CCase* result, CConditionList* list, CTansuiData* data, bool falling)> tansuiDetail;
    // The choice of cases to recompute with record cf: IDOK with the chosen cases in `cases`
    // (bound to the record), IDCANCEL leaving `cases` as it was.
    std::function<int(CCaseArray* cases, SCF* cf, CConditionList* list)> selectCalcCase;
    // The reference-standard dialog of the report (installed by the print path).
    std::function<void(QWidget* parent)> selectBunken;
    // The safety-section sheet dialog: the sheet of one result, or with a null result the sheet of
    // every section of the set (installed by the CAD export).
    std::function<void(CConditionList* list, CCase* result, CSaftyDanmen* set)> safetySheet;
    // The safety-factor flow dialog; IDOK when it ended with "断面表示".
    std::function<int(CCalcResArray* results, CSaftyDanmen* set, CConditionList* list)> safetyFlow;
    // Whether the Newmark calculation on a repeated-arc case can start: its centre range, its data and
    // the range's settings, false after the first failure's message (installed by the repeated-arc
    // searches; empty: no check).
    std::function<bool(CSite& site, CCase* pCase, CArcCase* arcCase)> newmarkArcsReady;
    // Runs a modal dialog and returns its result; empty: QDialog::exec.
    std::function<int(QDialog*)> runModal;
};

CCalcDialogs& CalcDialogs();
// Runs dlg through the runModal slot.
int RunCalcModal(QDialog* dlg);
