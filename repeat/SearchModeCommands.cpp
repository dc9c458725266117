#include "SearchModeCommands.h"

#include "AppGlobals.h"
#include "CalcArcReverseDlg.h"
#include "DVKwinView.h"
#include "UnitFilter.h"
#include "resource.h"

#include <ArcCase.h>

namespace {

// The arc case in one search mode: the working results become that mode's stored ones.
void EnterMode(CArcCase* arcCase, int stored) {
    arcCase->ClearOldResult();
    const CArcCalcResult& kept = arcCase->GetStoredResult(stored);
    arcCase->SetResultMesh(kept.GetCopyMesh());
    arcCase->SetChildReps(kept.GetCopyChildren());
}

} // namespace

void OnCalcRepeatCFai(CDVKwinView* view) {
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    if (!view->GetDocument() || !pCase || !arcCase || !g_pRepeatList)
        return;
    arcCase->Init(g_pRepeatList);
    arcCase->m_nBackCalc = 1;
    arcCase->m_nCrack = arcCase->m_nNewmark = 0;
    EnterMode(arcCase, CArcCase::storedBack);
    // the back-calculation works on the strata's own values for the time of the dialog
    const int strength = arcCase->m_nStrengthType;
    arcCase->m_nStrengthType = 2;
    {
        CCalcArcReverseDlg dlg(view);
        dlg.SetData(pCase, g_pConditionList, arcCase, g_pRepeatList, view->viewport(), view);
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
}
