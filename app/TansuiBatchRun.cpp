// One row of the reservoir batch through the engine: its section, the thickness, the back-calculated
// strength and the Fs, Pr and force totals at that strength.
#include "TansuiBatchRun.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DPoint.h"
#include "DvkInputTypes.h"
#include "Shapes.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "Tansui.h"
#include "UnitFilter.h"

#include <cmath>
#include <memory>

namespace {

// One missing or invalid coordinate disqualifies the whole point, so a half-filled pair never
// reaches a shape.
bool IsBatchPoint(const QPointF& p) {
    return p.x() != kBatchMissing && p.y() != kBatchMissing && isvalids(p.x()) && isvalids(p.y());
}

} // namespace

// Run this before ComputeTansuiRow, which gives stratum property 0 to its polygon. Clearing the
// list first makes "soil-1" that property 0. The x limits set here hold for the rows, while
// ComputeTansuiRow replaces both y limits.
void PrepareTansuiSite(const CTansuiBatchParams& params, CConditionList& list) {
    list.RemoveAllStratumProp();
    CStratumProp* soil = list.AddNewStratumProp();
    soil->m_strName = QStringLiteral("soil-1");
    soil->m_strSoilName.clear();
    soil->m_color = RGB(255, 255, 200);
    soil->m_dGammaSat = params.dGammaSat;
    soil->m_dGammaT = params.dGammaT;
    list.m_dXmin = params.ptLeft.x();
    list.m_dXmax = params.ptRight.x();
    list.m_dYmax = params.ptRight.y() + 10.0;
    list.m_dYmin = params.ptLeft.y() - 10.0;
    // SetHMax is static, so the thickness rule is not kept per list: preparing another site
    // changes it for rows computed afterwards.
    CConditionList::SetHMax(params.nDepthType == 0 ? 1 : 0);
}

// Two drivers run in turn: the first measures the thickness and back-calculates the strength, the
// second computes Fs, Pr and totals with it. The row's pWater must be set before the call. A
// return of 0 can leave the shapes and the case already changed.
int ComputeTansuiRow(const CTansuiBatchParams& params, CTansuiBatchRow& row, CConditionList& list, CCase& c) {
    auto* topo = static_cast<CSpTopograph*>(list.GetShape(SHAPE_TOPOGRAPH, 0));
    auto* face = static_cast<CSpSlideFace*>(list.GetShape(SHAPE_SLIDEFACE, 0));
    CShape* water = list.GetShape(SHAPE_WATERLEVEL, 0);
    if (!topo || !face || !water)
        return 0;
    // Both point sets are checked before anything is cleared, so a row with a missing point leaves
    // the shapes as they were.
    for (const QPointF& p : row.aGround)
        if (!IsBatchPoint(p))
            return 0;
    for (const QPointF& p : row.aSlide)
        if (!IsBatchPoint(p))
            return 0;
    topo->RemoveAll();
    face->RemoveAll();
    for (const QPointF& p : row.aGround)
        topo->Add(p.x(), p.y());
    for (const QPointF& p : row.aSlide)
        face->Add(p.x(), p.y());
    face->SetStrengthSize(face->GetSize());
    for (int i = 0; i < face->GetSize(); ++i)
        face->SetStrengthType(i, 0); // back-calculated strength
    // the water template: the site's valid water points, lowered onto the ground
    CSpWaterLevel templ;
    for (const QPointF& p : *row.pWater)
        if (IsBatchPoint(p))
            templ.Add(p.x(), p.y());
    // Cleared even when no new line follows, so the previous row's water cannot carry over; the
    // level is then left unactivated below.
    water->RemoveAll();
    if (templ.GetSize() >= 2) {
        std::unique_ptr<CSpWaterLevel> fit(CSpWaterLevel::CreateFitSuii(topo, &templ));
        for (int i = 0; i < fit->GetSize(); ++i)
            water->Add(fit->GetAt(i)->x, fit->GetAt(i)->y);
    }
    // Set before CreatePolygon, which takes dYmin as its lower limit.
    list.m_dYmax = topo->Top().y + 10.0;
    list.m_dYmin = face->Bottom().y - 10.0;
    CShapeArray lines;
    lines.Add(topo);
    CShapeArray* polys = lines.CreatePolygon(list.m_dYmin);
    lines.RemoveAll();
    topo->SetPolyArray(polys);
    if (!polys || polys->GetSize() == 0)
        return 0;
    auto* first = static_cast<CSpStratum*>(polys->GetAt(0));
    first->SetPropPtr(list.GetStratumProp(0));
    first->SetPropID(0);

    c.Init(&list);
    c.ResetStatusFlags();
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE})
        c.SetActive(kind, 0, TRUE);
    if (water->GetSize() >= 2)
        c.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    c.SetCaseName(QStringLiteral("仮想湛水地すべり"));
    SetTansuiBatchKind(params, c);
    c.SetQuake(0);
    c.m_dPlanFs = params.dPfs;

    // thickness, C from it, tan(phi) back-calculated at the objective Fs
    CCalcDriver back;
    back.SetDataPtr(&c, &list);
    back.CreateCalc(&c);
    CSliceList* slices = back.CreateSliceList();
    const double H = slices->GetH(CConditionList::GetHMax());
    if (!isvalids(H))
        return 0;
    const double C = CUnitFilter::RoundUnit(H < params.dMaxC ? H : params.dMaxC, 3);
    double C0 = DVK_NODATA, tanPhi0 = DVK_NODATA;
    // C0 divides in the next step, so zero is refused along with invalid results.
    if (!back.KeisanReverse(slices, &C0, &tanPhi0, params.dObjectiveFs) || !isvalids(C0) ||
        !isvalids(tanPhi0) || C0 == 0.0)
        return 0;
    // With C0 = 40, tanPhi0 = 0.5 and C = 10, tanPhi is 0.5 * (1 - 0.25) = 0.375 and phi about
    // 20.6 degrees.
    const double tanPhi = tanPhi0 * (1.0 - C / C0); // on the line from (C0, 0) to (0, tanPhi0)
    const double phi = std::atan(tanPhi) * 180.0 / DVK_PI;
    c.SetCFID(list.AddCF(C, phi));

    CCalcDriver drv;
    drv.SetDataPtr(&c, &list);
    drv.CreateCalc(&c);
    CSliceList* result = drv.CreateSliceList();
    drv.KeisanFsPr(&c.m_dFs, &c.m_dFsQuake, &c.m_dPr, &c.m_dPrQuake, c.m_dPlanFs, c.m_dPlanFsQuake, nullptr);
    row.dDepth = H;
    row.dC = C;
    row.dTanFai = tanPhi;
    row.dFai = phi;
    row.dR = result->GetTotalS();
    row.dD = result->GetTotalT();
    // Tested after the row is filled: a row refused here keeps its depth, strength, R and D, but
    // its trial lists are not touched.
    if (!isvalids(c.m_dFs))
        return 0;

    // the impounded-water trials between the range's low and high levels
    double low = params.dTansuiLow, high = params.dTansuiHi;
    // With the slip's lowest point at 100 and the ground top at 140, range 1 gives a high level of
    // 130 and range 3 gives 110, before rounding.
    if (params.nTansuiRange != 4) {
        low = face->Bottom().y;
        high = CUnitFilter::RoundUnit2(low + (topo->Top().y - low) * (4 - params.nTansuiRange) / 4.0, 34);
    }
    CTansuiData trials;
    trials.TryalUpDown(&list, &c, high, low, params.dTansuiPitch, params.nZanryuritu, params.dPfs);
    // Emptied first, so computing a row again replaces its trials instead of adding to them.
    row.aUp.clear();
    row.aDown.clear();
    for (BOOL falling : {FALSE, TRUE})
        for (const CTansuiData::Trial& t : trials.GetTrials(falling))
            (falling ? row.aDown : row.aUp).push_back({t.dWL, t.dFs, t.dPr, t.dR, t.dD});
    return 1;
}

// ComputeTansuiRow calls this before creating either driver, so back-calculation and final Fs use
// the same kind. A value of 2, for example, selects the road method yet still stores dReverseWL.
void SetTansuiBatchKind(const CTansuiBatchParams& params, CCase& c) {
    if (params.nReverseSuibotu == 1) {
        c.m_nCalcKind = CALC_PONDING;
        c.m_nPonding = 4;
    } else {
        c.m_nCalcKind = CALC_MOD_FELLENIUS_ROAD;
    }
    c.m_aTansui.assign(1, params.nReverseSuibotu != 0 ? params.dReverseWL : DVK_NODATA);
}
