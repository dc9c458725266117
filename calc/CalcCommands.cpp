#include "CalcCommands.h"

#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"

#include "DVKwinView.h"

void InstallCalcCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CalcDialogs().resultDetail = [](CCase* result, CConditionList* list) {
        CCalcSafetyRateDlg dlg;
        dlg.SetData(result, list);
        dlg.InitDialog();
        RunCalcModal(&dlg);
    };
    CDVKwinView::AddCommandInstaller([](CDVKwinView*) {});
}
