/*
 * Connects the calculation dialogs to the slots of CCalcDialogs and to the section views. Each
 * dialog slot filled here builds its dialog on the stack, hands it the data and runs it modally,
 * so nothing of a dialog outlives the call except what it wrote back. The views get their commands
 * through installers registered with CDVKwinView, and the print command reaches the result list
 * through its slot.
 */
#include "CalcCommands.h"
#include "PlanMethodCommands.h"

#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"
#include "CalcReverseDlg.h"
#include "CalcSafetyRateSimpleDlg.h"
#include "CalcViewCommands.h"
#include "DVKwinView.h"
#include "SelectCalcCaseDlg.h"
#include "MainFrm.h"
#include "SaftyItiranDlg.h"
#include "Site.h"
#include "resource.h"

#include <QtWidgets/QApplication>

namespace {

void RunResultList(CSite& site, int fromMenu) {
    CMainFrame* frame = CMainFrame::FindMainFrame();
    CSaftyItiranDlg dlg(site, frame);
    dlg.SetConditionList(site.pConditionList);
    dlg.SetMainFrame(frame);
    dlg.m_bFromMenu = fromMenu;
    dlg.InitDialog();
    RunCalcModal(&dlg);
    dlg.OnDestroy();
}

} // namespace

void InstallCalcCommands() {
    // A second call returns at once; otherwise the installers would be registered with CDVKwinView
    // twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallPlanMethodCommands();
    CalcDialogs().resultDetail = [](CCase* result, CConditionList* list) {
        CCalcSafetyRateDlg dlg;
        dlg.SetData(result, list);
        dlg.InitDialog();
        RunCalcModal(&dlg);
    };
    CalcDialogs().tansuiDetail = [](CCase* result, CConditionList* list, CTansuiData* data, bool falling) {
        CCalcSafetyRateDlg dlg;
        dlg.SetData(result, list);
        dlg.SetTansuiData(data, falling);
        dlg.InitDialog();
        RunCalcModal(&dlg);
    };
    CalcDialogs().reverseStep = [](CCaseArray* cases, CSite& site) {
        CCalcReverseDlg dlg(site);
        dlg.SetData(cases, site.pConditionList);
        return dlg.DoModalStep();
    };
    CalcDialogs().selectCalcCase = [](CCaseArray* cases, SCF* cf, CConditionList* list) {
        CSelectCalcCaseDlg dlg;
        dlg.SetData(cases, cf, list);
        dlg.OnInitDialog();
        const int result = RunCalcModal(&dlg) == QDialog::Accepted ? IDOK : IDCANCEL;
        if (result == IDOK) {
            CCaseArray* chosen = dlg.GetSelectedCases();
            // The caller's list is replaced after OK alone, and while dlg still exists, because
            // `chosen` comes from the dialog.
            cases->RemoveAll();
            for (int i = 0; i < chosen->GetSize(); ++i)
                cases->Add(chosen->GetCase(i));
        }
        return result;
    };
    CDVKwinView::AddCommandInstaller(InstallSectionCalcCommands);
    CalcDialogs().simpleStep = [](CCaseArray* cases, CSite& site) {
        CCalcSafetyRateSimpleDlg dlg(site);
        dlg.SetData(cases, site.pConditionList);
        return dlg.DoModalStep();
    };
    CalcDialogs().resultList = RunResultList;
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_PRINT_SPECIFIED_SLIP, [view] {
            // The slot is read when the command runs, not when it is installed, so a slot replaced
            // later takes effect and an emptied one does nothing.
            if (CalcDialogs().resultList)
                CalcDialogs().resultList(view->Site(), 1);
        });
    });
}
