/*
 * Runs the two searches that work in their own modes of the arc case. Both handlers prepare the
 * arc case with Init and PrepareArcSearch, let a dialog work on its result mesh and children, and
 * then store those under the mode's own kind. The back-calculation does this within one call,
 * while the crack search spreads it over two: OnCalcWeakSoil opens the dialog and OnWeakSoilClosed
 * stores the results. A per-view map links the two and also tells the command state and the point
 * picker whether a dialog is open.
 */
#include "SearchModeCommands.h"

#include "Site.h"
#include "CalcArcReverseDlg.h"
#include "CalcWeakSoilDlg.h"
#include "CmdTarget.h"
#include "Messages.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "RepeatCommands.h"
#include "UnitFilter.h"
#include "resource.h"

#include <ArcCase.h>

#include <QtCore/QPointer>

#include <map>

namespace {

// The open crack-search dialog of each view.
std::map<const CDVKwinView*, QPointer<CCalcWeakSoilDlg>>& WeakSoilDialogs() {
    // QPointer becomes null when its dialog is destroyed, so an entry left behind never yields a
    // dangling pointer.
    static std::map<const CDVKwinView*, QPointer<CCalcWeakSoilDlg>> dialogs;
    return dialogs;
}

} // namespace

// Clearing comes first, so that it cannot drop the stored mesh and children set right after it.
void EnterSearchMode(CArcCase* arcCase, int stored) {
    arcCase->ClearOldResult();
    const CArcCalcResult& kept = arcCase->GetStoredResult(stored);
    arcCase->SetResultMesh(kept.GetCopyMesh());
    arcCase->SetChildReps(kept.GetCopyChildren());
}

CCalcWeakSoilDlg* GetWeakSoilDlg(const CDVKwinView* view) {
    const auto it = WeakSoilDialogs().find(view);
    return it != WeakSoilDialogs().end() ? it->second.data() : nullptr;
}

void OnCalcWeakSoil(CDVKwinView* view) {
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    CSite& site = view->Site();
    // An open dialog ends the call here, before Init touches the arc case that dialog is working
    // on.
    if (GetWeakSoilDlg(view) || !view->GetDocument() || !pCase || !arcCase || !site.pRepeatList)
        return;
    arcCase->Init(site.pRepeatList);
    if (!PrepareArcSearch(site, pCase, arcCase, view->GetDocument()->GetTansuiArc(), kCrackSearch))
        return;
    auto* dlg = new CCalcWeakSoilDlg(view);
    dlg->SetData(pCase, site.pConditionList, arcCase, site.pRepeatList, view->viewport(), view);
    dlg->SetSIUnit(CUnitFilter::IsEnableSIUnit());
    // A refused dialog is deleted before it enters the map, so no close message is needed to tidy
    // up.
    if (!dlg->CheckCalcData()) {
        delete dlg;
        arcCase->m_nCrack = 0;
        return;
    }
    WeakSoilDialogs()[view] = dlg;
    dlg->Create();
}

LRESULT OnWeakSoilClosed(CDVKwinView* view) {
    CCalcWeakSoilDlg* dlg = GetWeakSoilDlg(view);
    if (!dlg)
        return 0;
    dlg->hide();
    // The dialog outlives this call, so erasing its entry is what makes the view count as closed.
    WeakSoilDialogs().erase(view);
    if (CArcCase* arcCase = view->GetArcCase()) {
        arcCase->GetStoredResult(CArcCase::storedCrack)
            .Copy(arcCase->GetResultMesh(), arcCase->GetChildReps());
        arcCase->m_nCrack = 0;
    }
    // the dialog is still in its own close handler: it goes once that has returned
    dlg->deleteLater();
    view->Redraw();
    return 0;
}

void OnCalcRepeatCFai(CDVKwinView* view) {
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    CSite& site = view->Site();
    if (!view->GetDocument() || !pCase || !arcCase || !site.pRepeatList)
        return;
    arcCase->Init(site.pRepeatList);
    if (!PrepareArcSearch(site, pCase, arcCase, view->GetDocument()->GetTansuiArc(), kBackCalcSearch))
        return;
    // the back-calculation works on the strata's own values for the time of the dialog
    const int strength = arcCase->m_nStrengthType;
    arcCase->m_nStrengthType = 2;
    {
        // The block destroys the dialog before its results are stored and the strength type is put
        // back.
        CCalcArcReverseDlg dlg(view);
        dlg.SetData(pCase, site.pConditionList, arcCase, site.pRepeatList, view->viewport(), view);
        dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
        if (dlg.CheckCalcData(0))
            dlg.DoModal();
    }
    arcCase->GetStoredResult(CArcCase::storedBack).Copy(arcCase->GetResultMesh(), arcCase->GetChildReps());
    arcCase->m_nStrengthType = strength;
    view->Redraw();
}

void InstallSearchModeCommands(CDVKwinView* view) {
    view->SetCommandHandler(ID_CALC_REPEAT_CFAI, [view] { OnCalcRepeatCFai(view); });
    view->SetCommandHandler(ID_CALC_WEAKSOIL, [view] { OnCalcWeakSoil(view); });
    // one crack search per view: its command rests while the dialog is open
    CCmdTarget::UpdateHandler enabled = view->GetUpdateHandler(ID_CALC_WEAKSOIL);
    // The earlier handler is captured before being replaced and still decides whenever no dialog
    // is open.
    view->SetUpdateHandler(ID_CALC_WEAKSOIL, [view, enabled](CCmdUI* ui) {
        if (GetWeakSoilDlg(view))
            ui->Enable(false);
        else if (enabled)
            enabled(ui);
        else
            ui->Enable(true);
    });
    view->SetMessageHandler(UWM_WEAKSOIL_CLOSED, [view](WPARAM, LPARAM) { return OnWeakSoilClosed(view); });
    // the open crack dialog takes the points clicked in the section
    view->SetPointPicker([view](const CDPoint& p) {
        // Without an open dialog the picker returns false.
        CCalcWeakSoilDlg* dlg = GetWeakSoilDlg(view);
        return dlg && dlg->OnViewLButtonDown(p.x, p.y);
    });
}
