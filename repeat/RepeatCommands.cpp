#include "RepeatCommands.h"

#include "AppGlobals.h"
#include "CalcRepeatedArcDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "UnitFilter.h"
#include "resource.h"
#include "SearchModeCommands.h"

#include <ArcCase.h>

void OnCalcRepeatedArc(CDVKwinView* view) {
    CDVKwinDoc* doc = view->GetDocument();
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    if (!doc || !pCase || !arcCase || !g_pRepeatList)
        return;
    arcCase->Init(g_pRepeatList);
    arcCase->m_nBackCalc = arcCase->m_nCrack = arcCase->m_nNewmark = 0;
    EnterSearchMode(arcCase, CArcCase::storedPlain);
    CCalcRepeatedArcDlg dlg(view);
    dlg.SetData(pCase, g_pConditionList, arcCase, g_pRepeatList, view->viewport(), view);
    dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
    if (!dlg.CheckCalcData())
        return;
    dlg.DoModal();
    arcCase->GetStoredResult(CArcCase::storedPlain).Copy(arcCase->GetResultMesh(), arcCase->GetChildReps());
    view->Redraw();
}

void InstallRepeatCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_CALC_REPEAT_ARC, [view] { OnCalcRepeatedArc(view); });
        InstallSearchModeCommands(view);
        // Until the reports are built the view answers a print request of the searches by saying so.
        if (!view->HasMessageHandler(UWM_PRINT_REQUEST))
            view->SetMessageHandler(UWM_PRINT_REQUEST, [](WPARAM, LPARAM) -> LRESULT {
                AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
                return 0;
            });
    });
}
