#include "CalcCommands.h"

#include "CalcDialogs.h"
#include "CalcSafetyRateSimpleDlg.h"
#include "CalcViewCommands.h"
#include "DVKwinView.h"

void InstallCalcCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView*) {});
    CDVKwinView::AddCommandInstaller(InstallSectionCalcCommands);
    CalcDialogs().simpleStep = [](CCaseArray* cases, CConditionList* list) {
        CCalcSafetyRateSimpleDlg dlg;
        dlg.SetData(cases, list);
        return dlg.DoModalStep();
    };
}
