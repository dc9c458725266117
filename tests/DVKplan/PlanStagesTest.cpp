// Construction stages of a planned cut and fill: the stage where the works start is the ground before
// the works and the last stage the ground after them (Fs to 1e-9 with the slip surface and water of
// the matching case), an intermediate stage equals its ground entered by hand, the volumes of the last
// stage are the whole works, and the refusals leave the rows.
#include "PlanStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Line = CPlanGeometry::Polyline;

// A 1:2 slope from the toe at (30, 25) to the crest at (50, 35), one soil.
CCalcSection Section(const Line& ground, const Line& fill = {}) {
    CCalcSection s;
    s.SetGround(ground);
    if (!fill.empty()) {
        CCalcStratum f;
        f.aPolygon = fill;
        f.dGammaT = f.dGammaSat = 19.0, f.dC = 5.0, f.dPhi = 30.0;
        s.AddStratum(f);
    }
    CCalcStratum soil;
    soil.aPolygon = {{0, 10}, {80, 10}, {80, 35}, {50, 35}, {30, 25}, {0, 25}};
    soil.dGammaT = 18.0, soil.dGammaSat = 20.0, soil.dC = 10.0, soil.dPhi = 20.0;
    s.AddStratum(soil);
    s.SetWaterLevel({{0, 22}, {80, 28}});
    return s;
}

const Line kBefore{{0, 25}, {30, 25}, {50, 35}, {80, 35}};
// the crest cut down to 32 between x = 44 and 60
const Line kCut{{0, 25}, {30, 25}, {44, 32}, {60, 32}, {66, 35}, {80, 35}};
// a berm filled up to 27 at the toe
const Line kFill{{0, 27}, {34, 27}, {50, 35}, {80, 35}};

CCaseCalcModel Model(const Line& ground, const Line& fill = {}) {
    CCaseCalcModel m;
    m.section = Section(ground, fill);
    m.slip = CCalcSlipSurface::Circle(30.0, 50.0, 27.0);
    m.params = CCalcParams::WithStaticWidths();
    m.params.nCalcKind = 4; // Bishop
    return m;
}

CPlanTrialRunner::SFsPr Fs(CCaseCalcModel m, double planFs) {
    m.params.dPlanFsN = planFs;
    m.section.Prepare();
    CPlanTrialRunner::SFsPr v;
    EXPECT_TRUE(CPlanTrialRunner::Compute(m, v));
    return v;
}

struct Works {
    bool fill;
    Line after, fillBody;
    double a, b, step; // A, B of the block
    std::vector<double> elevations;
};

const Works kWorks[] = {
    {false, kCut, {}, 35.0, 32.0, 1.0, {35, 34, 33, 32}},
    {true, kFill, {{0, 25}, {30, 25}, {34, 27}, {0, 27}}, 27.0, 25.0, 0.5, {25, 25.5, 26, 26.5, 27}},
};

TEST(PlanStages, FirstStageIsTheGroundBeforeAndLastTheGroundAfter) {
    const CCaseCalcModel before = Model(kBefore);
    for (const Works& w : kWorks) {
        SCOPED_TRACE(w.fill ? "fill" : "cut");
        const CCaseCalcModel after = Model(w.after, w.fillBody);
        CProjectLineData d;
        d.m_dElevA = w.a, d.m_dElevB = w.b, d.m_dPlanFs = 1.2;
        // slip surface and water of the case before the works: the first stage is that case
        ASSERT_EQ(CPlanStages::Run(d, w.fill, before, after, w.step), QString());
        const auto& rows = d.GetBase()->m_aRow;
        ASSERT_EQ(rows.GetSize(), static_cast<int>(w.elevations.size()));
        for (int k = 0; k < rows.GetSize(); ++k) {
            ASSERT_TRUE(rows.GetAt(k));
            EXPECT_NEAR(rows.GetAt(k)->m_dElevation, w.elevations[static_cast<size_t>(k)], 1e-12);
            EXPECT_EQ(rows.GetAt(k)->m_nJudged, 1) << k;
        }
        const CPlanTrialRunner::SFsPr fs0 = Fs(before, 1.2);
        EXPECT_NEAR(rows.GetAt(0)->m_dFs, fs0.dFsN, 1e-9);
        EXPECT_NEAR(rows.GetAt(0)->m_dPr, fs0.dPrN, 1e-9);
        EXPECT_NEAR(rows.GetAt(0)->m_dCutVolume, 0.0, 1e-12);
        EXPECT_NEAR(rows.GetAt(0)->m_dFillVolume, 0.0, 1e-12);
        EXPECT_EQ(d.GetBase()->m_aStage.size(), w.elevations.size());

        // from the case after the works: the last stage is that case, its volumes the whole works
        d.m_nSlipAfter = d.m_nWaterAfter = 1;
        ASSERT_EQ(CPlanStages::Run(d, w.fill, before, after, w.step), QString());
        const CProjectStageRow& last = *rows.GetAt(rows.GetSize() - 1);
        const CPlanTrialRunner::SFsPr fs1 = Fs(after, 1.2);
        EXPECT_NEAR(last.m_dFs, fs1.dFsN, 1e-9);
        EXPECT_NEAR(last.m_dPr, fs1.dPrN, 1e-9);
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(kBefore, w.after);
        EXPECT_NEAR(last.m_dCutVolume, v.dCut, 1e-9);
        EXPECT_NEAR(last.m_dFillVolume, v.dFill, 1e-9);
        EXPECT_GT(w.fill ? v.dFill : v.dCut, 1.0);
        // the works change Fs on the way, and the stage records hold each stage's ground
        EXPECT_NE(rows.GetAt(1)->m_dFs, fs1.dFsN);
        EXPECT_EQ(d.GetBase()->m_aStage.back().m_topography.size() >= 2, true);
        EXPECT_DOUBLE_EQ(d.GetBase()->m_aStage.back().m_dElevation, w.elevations.back());

        // Fs equal to the required safety factor is OK, above it OUT
        d.m_dPlanFs = last.m_dFs;
        EXPECT_EQ(d.Judge(last), QStringLiteral("OK"));
        d.m_dPlanFs = last.m_dFs + 1e-6;
        EXPECT_EQ(d.Judge(last), QStringLiteral("OUT"));
    }
}

// The cut at 33 m and the fill at 26 m against the same grounds entered by hand.
TEST(PlanStages, IntermediateStageEqualsItsGroundByHand) {
    const CCaseCalcModel before = Model(kBefore);
    struct Case {
        const Works& w;
        double e;
        Line ground;
    } cases[] = {
        // with the vertices of the grounds before and after the works it passes (on straight lines)
        {kWorks[0], 33.0, {{0, 25}, {30, 25}, {44, 32}, {46, 33}, {50, 33}, {62, 33}, {66, 35}, {80, 35}}},
        {kWorks[1], 26.0, {{0, 26}, {30, 26}, {32, 26}, {34, 27}, {50, 35}, {80, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        CProjectLineData d;
        d.m_dElevA = c.w.a, d.m_dElevB = c.w.b;
        ASSERT_EQ(CPlanStages::Run(d, c.w.fill, before, Model(c.w.after, c.w.fillBody), c.w.step), QString());
        const CProjectStageRow* row = d.GetBase()->m_aRow.GetAt(2);
        ASSERT_TRUE(row);
        ASSERT_DOUBLE_EQ(row->m_dElevation, c.e);
        // by hand: the ground over the strata (the fill material where the ground rose)
        CCaseCalcModel hand = Model(c.ground, c.w.fillBody);
        EXPECT_NEAR(row->m_dFs, Fs(hand, DVK_NODATA).dFsN, 1e-9);
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(kBefore, c.ground);
        EXPECT_NEAR(row->m_dCutVolume, v.dCut, 1e-9);
        EXPECT_NEAR(row->m_dFillVolume, v.dFill, 1e-9);
    }
}

TEST(PlanStages, ElevationsRunFromStartToEndWithTheEndLast) {
    struct Case {
        double start, end, step;
        std::vector<double> want;
    } cases[] = {
        {35, 32, 0.7, {35, 34.3, 33.6, 32.9, 32.2, 32}},
        {0, 1, 0.1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}}, // no second 1 from rounding
        {5, 5, 1, {5}},
        {1, 2, 5, {1, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = CPlanStages::Elevations(c.start, c.end, c.step);
        ASSERT_EQ(got.size(), c.want.size()) << c.start << ' ' << c.step;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-12);
        EXPECT_EQ(got.back(), c.end);
    }
    for (double step : {0.0, -1.0, DVK_NODATA, std::nan("")})
        EXPECT_FALSE(CPlanStages::StepError(1, 2, step).isEmpty()) << step;
    EXPECT_FALSE(CPlanStages::StepError(DVK_NODATA, 2, 1).isEmpty());
    EXPECT_FALSE(CPlanStages::StepError(0, 1e6, 1).isEmpty()) << "too many stages";
}

TEST(PlanStages, RefusedOrCancelledRunKeepsTheRows) {
    const CCaseCalcModel before = Model(kBefore), after = Model(kCut);
    CProjectLineData d;
    d.m_dElevA = 35, d.m_dElevB = 32;
    ASSERT_EQ(CPlanStages::Run(d, false, before, after, 1.0), QString());
    const CProjectLineData kept = d;
    EXPECT_FALSE(CPlanStages::Run(d, false, before, after, 0.0).isEmpty());
    EXPECT_EQ(CPlanStages::Run(d, false, before, after, 0.5, [](int done, int) { return done < 2; }),
              CPlanTrialRunner::Cancelled());
    CCaseCalcModel noGround = before;
    noGround.section = CCalcSection();
    EXPECT_FALSE(CPlanStages::Run(d, false, noGround, after, 1.0).isEmpty());
    EXPECT_TRUE(d == kept);
    // without cases the block's own run names what is missing
    EXPECT_FALSE(CPlanStages::Run(d, false, 1.0).isEmpty());
    EXPECT_TRUE(d == kept);
}

} // namespace
