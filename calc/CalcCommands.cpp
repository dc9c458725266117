#include "CalcCommands.h"

#include "AppGlobals.h"
#include "CalcDialogs.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "SaftyItiranDlg.h"
#include "resource.h"

#include <QtWidgets/QApplication>

namespace {

// The one main frame of the program, null when there is none.
CMainFrame* FindMainFrame() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(w))
            return frame;
    return nullptr;
}

void RunResultList(CConditionList* list, int fromMenu) {
    CMainFrame* frame = FindMainFrame();
    CSaftyItiranDlg dlg(frame);
    dlg.SetConditionList(list);
    dlg.SetMainFrame(frame);
    dlg.m_bFromMenu = fromMenu;
    dlg.InitDialog();
    RunCalcModal(&dlg);
    dlg.OnDestroy();
}

} // namespace

void InstallCalcCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView*) {});

    CalcDialogs().resultList = RunResultList;
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_PRINT_SPECIFIED_SLIP, [] {
            if (CalcDialogs().resultList)
                CalcDialogs().resultList(g_pConditionList, 1);
        });
    });
}
