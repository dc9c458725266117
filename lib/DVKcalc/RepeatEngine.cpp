/*
 * Turns a section and the calculation settings into a search context that can value trial circles.
 * Settings are layered: the case's parameters first, then the key's, then the arc case's crack.
 * MakeArcCaseContext works on its own copy of the section, marks the back-calculated strata,
 * prepares it and hands it to MakeSearchContext. The context's factory then makes evaluators that
 * share this section, each with its own calculator.
 */
#include "RepeatEngine.h"

#include "CaseSection.h"
#include "CircleCalc.h"
#include "DvkInputTypes.h"
#include "SliceEngine.h"
#include "ConditionList.h"

#include <algorithm>
#include <cmath>

namespace {

class CEngineEvaluator : public ICircleEvaluator {
public:
    // The members are built in the order of their declaration, so m_pSection must stay declared
    // before m_calc and m_least, which read the section through it; the parameter is already moved
    // from by then.
    CEngineEvaluator(std::shared_ptr<const CCalcSection> section, const CCalcParams& params, int strengthType,
                     double assumedFs)
        : m_pSection(std::move(section)), m_calc(*m_pSection, params), m_nStrength(strengthType),
          m_dAssumedFs(assumedFs), m_least(dvkcalc::LeastMass(*m_pSection)) {}

    bool Evaluate(const TrialCircle& c, const SlipArc&, CircleValues& v) override {
        CCircleResult r;
        // Any code but 0 rejects the circle. Nothing is written to v before this test and the
        // least-mass test have passed.
        if (m_calc.Evaluate(c.xc, c.yc, c.r, r, m_nStrength) != 0)
            return false;
        if (r.dMaxDepth < m_least.dDepth || r.dWeight < m_least.dWeight)
            return false; // a surface sliver, no sliding mass

        // Only the computed states are filled in; the fields of the other state keep what the
        // caller had in them.
        const CCalcParams& p = m_calc.Params();
        if (p.IsOrdinaryComputed()) {
            v.fs = r.dFsN;
            v.pr = r.dPrN;
            v.sumS = r.dSN;
            v.sumT = r.dTN;
        }
        if (p.IsSeismicComputed()) {
            v.fsSeismic = r.dFsQ;
            v.prSeismic = r.dPrQ;
            v.sumSSeismic = r.dSQ;
            v.sumTSeismic = r.dTQ;
        }
        v.slipLength = r.dLength;
        const double dx = r.dXRight - r.dXLeft;
        double c0 = 0.0, tan0 = 0.0;
        // Reverse takes no circle, so it must follow Evaluate on the same calculator. Without an
        // assumed Fs, or on any result but 1, the intercepts stay untouched.
        if (IsValidValue(m_dAssumedFs) && m_calc.Reverse(m_dAssumedFs, c0, tan0) == 1) {
            v.c0 = c0;
            v.tanPhi0 = tan0;
        }
        // The slope in degrees of the chord between the arc's ends: 20 across and 10 down gives
        // about 26.6. An arc without width gets the missing value instead of a division by zero.
        v.meanSlope =
            dx > 0.0 ? std::atan(std::fabs(r.dYRight - r.dYLeft) / dx) * 180.0 / DVK_PI : DVK_NODATA;
        return true;
    }
    bool SelfContained() const override { return true; }

private:
    std::shared_ptr<const CCalcSection> m_pSection; // keeps the section alive as long as the evaluator
    CCircleCalc m_calc;
    int m_nStrength;
    double m_dAssumedFs;
    dvkcalc::CLeastMass m_least;
};

} // namespace

void ApplyKeyToParams(const CRepeateKey& key, CCalcParams& params) {
    params.nCalcKind = key.m_nFormula;
    params.bEnableU = key.m_nPoreWater != 0;
    params.nQuake = key.m_nQuake;
    // A missing Kh becomes 0 so that it never enters the calculation as a huge number, whereas the
    // planned safety factors are copied even when missing.
    params.dKh = IsValidValue(key.m_dKh) ? key.m_dKh : 0.0;
    params.dPlanFsN = key.m_dPlanFsN;
    params.dPlanFsQ = key.m_dPlanFsQ;
    if (key.m_nFormula == 7 && key.m_nChebo && IsValidValue(key.m_dCheboElev))
        params.dPondWL = key.m_dCheboElev; // the reservoir level of formula 7
}

std::shared_ptr<CSearchContext> MakeSearchContext(std::shared_ptr<const CCalcSection> section,
                                                  const CCalcParams& params, int strengthType, int nThreads,
                                                  double assumedFs) {
    auto ctx = std::make_shared<CSearchContext>();
    ctx->nThreads = nThreads;
    ctx->bKindComputable = dvkcalc::KindComputable(params);
    // Without a section the context has neither ground nor factory, only the thread count and the
    // computable flag.
    if (!section)
        return ctx;
    for (const dvkcalc::CDPoint2& p : section->GetGround())
        ctx->ground.push_back({p.x, p.y});
    for (int i = 0; i < section->GetStratumCount(); ++i) {
        RepPolyline poly;
        for (const dvkcalc::CDPoint2& p : section->GetStratum(i).aPolygon)
            poly.push_back({p.x, p.y});
        // A polygon is added for every stratum, even an empty one, so that positions keep matching
        // stratum indices.
        ctx->stratumPolygons.push_back(std::move(poly));
    }
    // Captured by value: the context may outlive the arguments, and the shared pointer keeps the
    // section alive.
    ctx->factory = [section, params, strengthType, assumedFs] {
        return std::make_unique<CEngineEvaluator>(section, params, strengthType, assumedFs);
    };
    return ctx;
}

void ApplyArcCaseCrack(const CArcCase& arcCase, const CConditionList* list, CCalcParams& params) {
    const bool softGround = arcCase.m_nCrack != 0;
    if (!softGround && arcCase.m_nCrackOn != 1)
        return;
    // The case's own crack is cleared first, so a depth and a line never apply together. A line of
    // fewer than two points leaves no crack depth at all.
    params.dCrackDepth = params.dCrackLineX1 = params.dCrackLineY1 = params.dCrackLineX2 =
        params.dCrackLineY2 = DVK_NODATA;
    if (arcCase.m_nCrackDepthMode != 0) {
        params.dCrackDepth = arcCase.m_dCrackDepth;
    } else if (arcCase.m_crackLine.size() >= 2) {
        // the engine's crack-depth line is straight: through the line's first and last points
        params.dCrackLineX1 = arcCase.m_crackLine.front().x;
        params.dCrackLineY1 = arcCase.m_crackLine.front().y;
        params.dCrackLineX2 = arcCase.m_crackLine.back().x;
        params.dCrackLineY2 = arcCase.m_crackLine.back().y;
    }
    // Outside the soft-ground search the type is held within 3 to 5, so 1 becomes 3 and 7 becomes
    // 5.
    params.nCrackStrength = softGround ? 0 : std::clamp(arcCase.m_nCrackStrength, 3, 5);
    for (int k = 0; k < 2 && list; ++k) {
        params.dCrackC[k] = list->m_dCrackC[k];
        params.dCrackPhi[k] = list->m_dCrackFai[k];
    }
}

void ApplyArcSearch(const CArcCase& arcCase, const CConditionList* list, CCalcParams& params) {
    ApplyKeyToParams(arcCase.GetKey(), params);
    ApplyArcCaseCrack(arcCase, list, params);
}

CCalcParams ArcSearchParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase) {
    CCalcParams params = CCaseSection::BuildParams(c, list);
    ApplyArcSearch(arcCase, list, params);
    return params;
}

std::shared_ptr<CSearchContext> MakeArcCaseContext(const CCalcSection& section, const CCalcParams& caseParams,
                                                   const CArcCase& arcCase, int nThreads) {
    // A copy, since the marks and the water level set below must not reach the caller's section.
    auto sec = std::make_shared<CCalcSection>(section);
    const bool back = arcCase.m_nBackCalc != 0;
    // Every stratum is written, so marks that came with the copied section are cleared when this
    // is no back-calculation.
    for (int i = 0; i < sec->GetStratumCount(); ++i)
        sec->GetStratumRef(i).bGyaku = back && arcCase.GetGyaku(i) != 0;
    sec->Prepare();
    CCalcParams params = caseParams;
    ApplyKeyToParams(arcCase.GetKey(), params);
    // The water line is derived from the prepared section and the key's level, hence after both;
    // the section is prepared again because its water has changed.
    if (params.nCalcKind == 7) {
        sec->SetWaterLevel(dvkcalc::PortWaterLine(*sec, params));
        sec->Prepare();
    }
    return MakeSearchContext(sec, params, arcCase.m_nStrengthType, nThreads,
                             back ? arcCase.GetKey().m_dAssumedFs : DVK_NODATA);
}
