/*
 * Turns a case and its drawn shapes into the plain model the stability calculation runs on:
 * parameters, section and slip surface. Build runs the three builders and reduces their outcomes
 * to one code, where 0 means the model is complete and its section prepared. The slice list and
 * the driver each keep the model they built in a shared pointer, because the driver's section and
 * slip pointers point into it. Shapes reach the model as copies with x increasing, so later edits
 * to the case show up only after another bind, except the earthquake state, which SyncCase
 * refreshes alone.
 */
#include "CaseSection.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "RepeatEngine.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <algorithm>
#include <cmath>
#include <memory>

using dvkcalc::CDPoint2;

namespace {

std::vector<CDPoint2> ToPoints(const CShape& s) {
    std::vector<CDPoint2> out;
    for (const CDPoint& p : s.ValidPoints())
        out.push_back({p.x, p.y});
    return out;
}

// A line of the section runs with x increasing.
std::vector<CDPoint2> LeftToRight(std::vector<CDPoint2> v) {
    // Only the two end points decide the direction; the points between are reversed with them, not
    // sorted.
    if (v.size() >= 2 && v.front().x > v.back().x)
        std::reverse(v.begin(), v.end());
    return v;
}

// A polygon without a property still becomes a stratum, with its back-calculation flag set but all
// constants left at DVK_NODATA, so its area stays known to the section.
CCalcStratum ToStratum(const CSpStratum& poly) {
    CCalcStratum st;
    // Drawn outlines may repeat the first point at the end. That copy is dropped by exact
    // comparison, since the implicit closing edge would otherwise have zero length.
    st.aPolygon = ToPoints(poly);
    // the polygon is closed implicitly
    if (st.aPolygon.size() > 2 && st.aPolygon.front().x == st.aPolygon.back().x &&
        st.aPolygon.front().y == st.aPolygon.back().y)
        st.aPolygon.pop_back();
    st.bGyaku = poly.m_nRevFlag != 0;
    const CStratumProp* prop = poly.GetPropPtr();
    st.bHasProperty = prop != nullptr;
    if (!prop)
        return st;
    st.strName = prop->m_strName;
    st.strSoilName = prop->m_strSoilName;
    st.dGammaT = prop->m_dGammaT;
    st.dGammaSat = prop->m_dGammaSat;
    st.dC = prop->m_dC;
    st.dPhi = prop->m_dFai;
    st.dResC = prop->m_dResC;
    st.dResPhi = prop->m_dResFai;
    st.bUseIncrease = prop->m_bUseCoef != 0;
    st.dIncK = prop->m_dK;
    st.dIncH = prop->m_dH;
    return st;
}

// The engine's angle runs from the downward vertical towards +x; the load's turns the other way.
CCalcLoad ToLoad(const CSpOverLoad& l) {
    CCalcLoad out;
    out.strName = l.GetName();
    out.bPoint = l.IsSyutyu();
    out.dAngle = -l.GetSyutyuAngle();
    out.bOrdinary = l.m_bOrdinary != 0;
    out.bSeismic = l.m_bSeismic != 0;
    out.bSliding = l.m_bAddSliding != 0;
    // Direction 3 takes its angle from m_dAngle, so without one the load has no usable direction.
    // Returning here leaves position and intensity at DVK_NODATA.
    if (l.m_nDirection == 3 && !isvalids(l.m_dAngle)) {
        out.dX1 = DVK_NODATA; // an unset direction makes the load incomplete
        return out;
    }
    out.dX1 = l.m_dX1;
    out.dQ1 = l.m_dQ1;
    // Each intensity moves with its own end: x1 = 10 with q1 = 5 and x2 = 4 with q2 = 20 become 4
    // with 20 and 10 with 5. A concentrated load leaves dX2 and dQ2 unset.
    if (!out.bPoint) {
        // the range runs with x increasing
        const bool rev = isvalids(l.m_dX1) && isvalids(l.m_dX2) && l.m_dX1 > l.m_dX2;
        out.dX1 = rev ? l.m_dX2 : l.m_dX1;
        out.dX2 = rev ? l.m_dX1 : l.m_dX2;
        out.dQ1 = rev ? l.m_dQ2 : l.m_dQ1;
        out.dQ2 = rev ? l.m_dQ1 : l.m_dQ2;
    }
    return out;
}

} // namespace

// Collects the scalar settings, from the case itself, from static settings shared by all cases
// and, when a list is given, from the condition list. The arc-search settings are applied last,
// over values that are already filled in.
CCalcParams CCaseSection::BuildParams(const CCase& c, const CConditionList* list) {
    CCalcParams p = CCalcParams::WithStaticWidths();
    p.nCalcKind = c.m_nCalcKind;
    p.nTansuiType = c.m_nPonding;
    p.nJanbuType = c.m_nJanbuType;
    p.nShinJanbuType = c.m_nShinJanbuType;
    // The case's own level wins; without it the first impounded-water elevation is used, and with
    // neither the level stays DVK_NODATA.
    if (c.m_nCalcKind == CALC_PONDING || c.m_nCalcKind == CALC_TSCHEBOTARIOFF)
        p.dPondWL = isvalids(c.m_dWL) ? c.m_dWL : (c.m_aTansui.empty() ? DVK_NODATA : c.m_aTansui.front());
    p.dPondLambda = c.m_dPondLambda;
    // Crack: the head crack's depth (the graben wall's for SHIN-Janbu types 2 and 3), else the crack-depth
    // line through the two crack points; the water in the crack when set.
    const bool graben = c.m_nCalcKind == 6 && (c.m_nShinJanbuType == 2 || c.m_nShinJanbuType == 3);
    p.dCrackDepth = graben ? c.m_dCrackDepth2 : c.m_dCrackDepth1;
    if (c.m_ptCrack1.IsValidPoint() && c.m_ptCrack2.IsValidPoint()) {
        p.dCrackLineX1 = c.m_ptCrack1.x;
        p.dCrackLineY1 = c.m_ptCrack1.y;
        p.dCrackLineX2 = c.m_ptCrack2.x;
        p.dCrackLineY2 = c.m_ptCrack2.y;
    }
    if (c.m_bCrackWater && isvalids(c.m_dCrackWater))
        p.dCrackWater = c.m_dCrackWater;
    p.nQuake = static_cast<int>(c.GetQuake());
    // An unset coefficient becomes 0, so the no-data marker can't enter the calculation as a
    // number.
    p.dKh = isvalids(c.m_dKh) ? c.m_dKh : 0.0;
    p.dPlanFsN = c.m_dPlanFs;
    p.dPlanFsQ = c.m_dPlanFsQuake;
    p.nIsBunbo = c.GetIsBunbo();
    p.dGammaW = CCase::GetGanmaW();
    p.nNU0 = CCase::GetNU0();
    p.nNoCalcUoverGeo = CCase::GetNoCalcUoverGeo();
    p.nHMax = CConditionList::GetHMax();
    p.nKyMinusTo0 = CCase::GetKyMinusTo0();
    p.bEnableU = c.IsEnableU() != 0;
    if (list) {
        // Ids count from 1. With a smaller id or no entry behind it, the back-calculated C and phi
        // keep their defaults.
        const int id = c.GetCFID(const_cast<CConditionList*>(list));
        if (id >= 1 && list->GetCF(id)) {
            p.dRevC = list->GetC(id);
            p.dRevPhi = list->GetF(id);
        }
        for (int k = 0; k < 2; ++k) {
            p.dSpecC[k] = list->m_dSpecC[k];
            p.dSpecPhi[k] = list->m_dSpecFai[k];
        }
    }
    if (CUnitFilter::IsEnableRoundValue()) { // as CUnitFilter::RoundUnit rounds S (28) and T, Te (29)
        // The scale is a power of ten: 2 digits give 100.
        p.dRoundScale[0] = std::pow(10.0, CUnitFilter::ValidDigit(28));
        p.dRoundScale[1] = std::pow(10.0, CUnitFilter::ValidDigit(29));
        p.nRoundType = CUnitFilter::GetRoundType();
    }
    // the arc of a search computes as the search did
    if (const CArcCase* arc = c.GetSearchArcCase(); arc && c.GetRepSlideFace())
        ApplyArcSearch(*arc, list, p);
    return p;
}

// Returns 0, 2 without a ground line of at least two points, 3 without strata, or 9 when a load is
// incomplete. The caller's polygons and water line take precedence over the case's active ones.
// The strips are not built here.
int CCaseSection::BuildSection(const CCase& c, CConditionList* list, CCalcSection& out,
                               const CShapeArray* polys, const CShape* waterLevel) {
    out = CCalcSection();
    const auto* topo = dynamic_cast<const CSpTopograph*>(c.GetActiveShape(SHAPE_TOPOGRAPH, list));
    if (!topo)
        return 2;
    std::vector<CDPoint2> ground = LeftToRight(ToPoints(*topo));
    if (ground.size() < 2)
        return 2;
    out.SetGround(std::move(ground));
    if (!polys)
        polys = topo->GetPolyArray();
    // Array order is kept because it decides which of two overlapping polygons counts.
    if (polys)
        for (const CShape* s : *polys)
            if (const auto* poly = dynamic_cast<const CSpStratum*>(s);
                poly && poly->ValidPoints().size() >= 3)
                out.AddStratum(ToStratum(*poly));
    if (!waterLevel)
        waterLevel = c.GetActiveShape(SHAPE_WATERLEVEL, list);
    if (waterLevel) {
        std::vector<CDPoint2> water = LeftToRight(ToPoints(*waterLevel));
        if (water.size() >= 2)
            out.SetWaterLevel(std::move(water));
    }
    // A ponding case with an impounded-water elevation: the pore water stands at least at that level.
    if (c.m_nCalcKind == CALC_PONDING && !c.m_aTansui.empty() && isvalids(c.m_aTansui.front())) {
        // Needs the ground set above, whose ends give the range. With a water line from (0, 12) to
        // (30, 6) and a level of 8, the result falls from 12 to 8 at x = 20 and stays at 8 from
        // there.
        const std::vector<CDPoint2>& g = out.GetGround();
        out.SetWaterLevel(
            dvkcalc::RaiseWaterLine(out.GetWaterLevel(), c.m_aTansui.front(), g.front().x, g.back().x));
    }
    // Kind 7 without the pore-pressure flag: the water inside the slope stands at the reservoir level.
    if (c.m_nCalcKind == CALC_TSCHEBOTARIOFF)
        out.SetWaterLevel(dvkcalc::PortWaterLine(out, BuildParams(c, list)));
    CShapeArray loads;
    c.GetShapeActiveList(SHAPE_OVERLOAD, list, &loads);
    bool incomplete = false;
    // Loads that act on neither side are skipped before the completeness check, so they can't
    // cause code 9. Incomplete ones are still added, and the code is returned only at the end.
    for (const CShape* s : loads) {
        const auto* load = dynamic_cast<const CSpOverLoad*>(s);
        if (!load || (!load->m_bAddSliding && !load->m_bAddResisting))
            continue;
        CCalcLoad cl = ToLoad(*load);
        incomplete = incomplete || !cl.IsComplete();
        out.AddLoad(std::move(cl));
    }
    // Missing strata outrank an incomplete load.
    if (out.GetStratumCount() == 0)
        return 3;
    return incomplete ? 9 : 0;
}

// Returns 0, 1 when there is no slide face or fewer than two valid points, or 8 when the surface
// can't be built from them. Unless the caller passes a face, the case supplies it.
int CCaseSection::BuildSlip(const CCase& c, CConditionList* list, CCalcSlipSurface& out,
                            const CSpSlideFace* face) {
    out = CCalcSlipSurface();
    if (!face)
        face = c.GetSlideFaceForCalc(list);
    if (!face)
        return 1;
    // points, and per segment its style and strength type (the missing points dropped)
    std::vector<CDPoint2> pts;
    std::vector<int> styles, strengths;
    for (int i = 0; i < face->GetSize(); ++i) {
        const CDPoint* p = face->GetAt(i);
        // A dropped point takes its style and strength with it, so the segment before it runs on
        // to the next valid point under its own style.
        if (!p || !p->IsValidPoint())
            continue;
        pts.push_back({p->x, p->y});
        styles.push_back(static_cast<int>(face->GetStyle(i)));
        strengths.push_back(face->GetStrengthType(i));
    }
    const int n = static_cast<int>(pts.size());
    if (n < 2)
        return 1;
    if (pts.front().x > pts.back().x) {
        // turned round: segment i becomes segment n-2-i; an arc through three points starts one segment
        // earlier; the tangent styles exchange their ends
        std::vector<CDPoint2> rp(pts.rbegin(), pts.rend());
        std::vector<int> rs(n, 0), rt(n, 2);
        for (int i = 0; i + 1 < n; ++i) {
            const int s = styles[i];
            // With n = 4, an arc starting at 0 covers points 0, 1 and 2, which become 3, 2 and 1,
            // so it now starts at n - 3 - 0 = 1. Both of its segments get the arc's strength, and
            // the extra increment skips the second one.
            if (s == 1 && i + 2 < n) {
                rs[n - 3 - i] = 1;
                rt[n - 3 - i] = strengths[i];
                rt[n - 2 - i] = strengths[i];
                ++i;
                continue;
            }
            static constexpr int kMirror[6] = {0, 1, 3, 2, 5, 4};
            rs[n - 2 - i] = s >= 0 && s <= 5 ? kMirror[s] : s;
            rt[n - 2 - i] = strengths[i];
        }
        pts.swap(rp);
        styles.swap(rs);
        strengths.swap(rt);
    }
    if (!out.Build(pts, styles, strengths))
        return 8;
    // the tail is the lower end the mass slides towards: the left end when the ground rises to the right
    const bool toeLeft = c.IsRightUpper(list) != 0;
    const int tailType = CSpSlideFace::stretchTypeTail, headType = CSpSlideFace::stretchTypeHead;
    const double tailAngle = CSpSlideFace::stretchAngleTail, headAngle = CSpSlideFace::stretchAngleHead;
    const int tailStr = CSpSlideFace::stretchStrengthTail, headStr = CSpSlideFace::stretchStrengthHead;
    out.m_nStretchTypeTail = toeLeft ? tailType : headType;
    out.m_nStretchTypeHead = toeLeft ? headType : tailType;
    out.m_dStretchAngleTail = toeLeft ? tailAngle : headAngle;
    out.m_dStretchAngleHead = toeLeft ? headAngle : tailAngle;
    out.m_nStretchStrengthTail = toeLeft ? tailStr : headStr;
    out.m_nStretchStrengthHead = toeLeft ? headStr : tailStr;
    return 0;
}

// All three parts are built before any code is checked, so the parameters are filled even on
// failure. A missing slip surface is reported first, then section faults, then a surface that
// couldn't be built.
int CCaseSection::Build(const CCase& c, CConditionList* list, CCaseCalcModel& out, const CShapeArray* polys,
                        const CShape* waterLevel, const CSpSlideFace* face) {
    out.params = BuildParams(c, list);
    const int slipCode = BuildSlip(c, list, out.slip, face);
    const int secCode = BuildSection(c, list, out.section, polys, waterLevel);
    if (slipCode == 1)
        return 1;
    if (secCode != 0)
        return secCode;
    if (slipCode != 0)
        return slipCode;
    // Must follow the last setter, since each one invalidates the strips.
    out.section.Prepare();
    return 0;
}

// ---- CSliceList: case side ----

int CSliceList::SetSliceArray(CConditionList* list, CCase* pCase, CShapeArray* polys, CShape* waterLevel,
                              CSpSlideFace* slip) {
    auto model = std::make_shared<CCaseCalcModel>();
    int code = 1;
    if (pCase)
        code = CCaseSection::Build(*pCase, list ? list : pCase->GetConditionList(), *model, polys, waterLevel,
                                   slip);
    if (code == 0)
        code = SetSliceArray(model->section, model->slip, model->params);
    else {
        // Clears results of an earlier call, so a failed build can't leave old slices beside the
        // new code.
        m_aCores.clear();
        m_aSlices.clear();
        m_aKukan.clear();
        m_sumN = m_sumQ = m_sumH = RESULTSLICE();
        m_params = model->params;
        m_slip = CCalcSlipSurface();
        m_pSection = nullptr;
        m_nBuildCode = code;
    }
    m_pCaseModel = std::move(model);
    return code;
}

// Builds a temporary model from the case's own shapes and leaves the list's slices alone. A build
// code is returned before the calculation's own check runs.
int CSliceList::CheckFsCalculatable(CConditionList* list, CCase* pCase) {
    if (!pCase)
        return 1;
    CCaseCalcModel m;
    const int code = CCaseSection::Build(*pCase, list ? list : pCase->GetConditionList(), m);
    return code != 0 ? code : CheckFsCalculatable(&m.section, &m.slip, m.params);
}

// ---- CCalcDriver: case side ----

void CCalcDriver::SetDataPtr(CCase* pCase, CConditionList* list) {
    m_pCase = pCase;
    m_pCondList = list;
    BindCase();
}

// Keeps the condition list from an earlier SetDataPtr; without one the case's own list is used.
void CCalcDriver::CreateCalc(CCase* pCase) {
    m_pCase = pCase;
    BindCase();
}

void CCalcDriver::SetTakuchiCenter(double xo, double yo) {
    // Only stored here; BindCase copies the centre into the parameters, so it has to be set before
    // binding.
    m_dTakuchiXo = xo;
    m_dTakuchiYo = yo;
}

void CCalcDriver::BindCase() {
    if (!m_pCase)
        return;
    auto model = std::make_shared<CCaseCalcModel>();
    const int code =
        CCaseSection::Build(*m_pCase, m_pCondList ? m_pCondList : m_pCase->GetConditionList(), *model);
    model->params.dTakuchiXo = m_dTakuchiXo;
    model->params.dTakuchiYo = m_dTakuchiYo;
    // a case whose model cannot be built gives a list without slices (results DVK_NODATA)
    m_pSection = code == 0 ? &model->section : nullptr;
    // Code 1 means there is no slip surface. With the other failures the slip pointer is still
    // set, while the section pointer is null.
    m_pSlip = code == 0 || code >= 2 ? &model->slip : nullptr;
    // Moving the shared pointer doesn't move the model, so the two pointers taken above stay
    // valid.
    m_pCaseModel = std::move(model);
    CreateCalc(m_pCaseModel->params);
}

void CCalcDriver::SyncCase() {
    if (m_pCase)
        m_params.nQuake = static_cast<int>(m_pCase->GetQuake());
}

QString CCalcDriver::CalcNameFromCase(const CCase* pCase) {
    return pCase ? CalcNameFromID(pCase->m_nCalcKind, pCase->m_nPonding, pCase->m_nJanbuType,
                                  pCase->m_nShinJanbuType)
                 : QString();
}
