#include "RepeatCommands.h"

#include "AppGlobals.h"
#include "CalcArcTansuiDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "TansuiDlgs.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "UnitFilter.h"
#include "resource.h"

#include <ArcCase.h>
#include <Tansui.h>

void OnCalcRepeatedArc(CDVKwinView* view) {
    CDVKwinDoc* doc = view->GetDocument();
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    if (!doc || !pCase || !arcCase || !g_pRepeatList)
        return;
    arcCase->Init(g_pRepeatList);
    arcCase->m_nBackCalc = 0;
    CCalcRepeatedArcDlg dlg(view);
    dlg.SetData(pCase, g_pConditionList, arcCase, g_pRepeatList, view->viewport(), view);
    dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
    if (!dlg.CheckCalcData())
        return;
    dlg.DoModal();
    arcCase->GetStoredResult(CArcCase::storedPlain).Copy(arcCase->GetResultMesh(), arcCase->GetChildReps());
    view->Redraw();
}

void OnCalcRepeatTansui(CDVKwinView* view) {
    CDVKwinDoc* doc = view->GetDocument();
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    CTansuiArc* tansui = doc ? doc->GetTansuiArc() : nullptr;
    if (!pCase || !arcCase || !tansui || !g_pRepeatList)
        return;
    arcCase->Init(g_pRepeatList);
    arcCase->m_nBackCalc = 0;
    tansui->m_pArcCase = arcCase;
    CCalcArcTansuiDlg dlg;
    dlg.SetData(pCase, g_pConditionList, tansui, g_pRepeatList, view->viewport(), view);
    dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
    dlg.DoModal();
    view->Redraw();
}

void InstallRepeatCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallTansuiDialogs();
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_CALC_REPEAT_ARC, [view] { OnCalcRepeatedArc(view); });
        view->SetCommandHandler(ID_CALC_REPEAT_TANSUI, [view] { OnCalcRepeatTansui(view); });
        // Until the reports are built the view answers a print request of the searches by saying so.
        if (!view->HasMessageHandler(UWM_PRINT_REQUEST))
            view->SetMessageHandler(UWM_PRINT_REQUEST, [](WPARAM, LPARAM) -> LRESULT {
                AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
                return 0;
            });
    });
}
