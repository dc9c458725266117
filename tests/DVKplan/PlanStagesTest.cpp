// Construction stages of a planned cut and fill: the stage where the works start is the ground before
// the works and the last stage the ground after them (Fs to 1e-9 with the slip surface and water of
// the matching case), an intermediate stage equals its ground entered by hand, the volumes of the last
// stage are the whole works, and the refusals leave the rows.
#include "PlanStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// The case's circle as a drawn arc between its exits on the ground before the works (as a surface
// drawn through three points is built); the engine does not prolong an arc, so where the fill covers
// its toe exit the stages must.
CCaseCalcModel DrawnArcModel(const Line& ground, const Line& fill = {}) {
    CCaseCalcModel m = Model(ground, fill);
    const double xl = 30.0 - std::sqrt(27.0 * 27.0 - 25.0 * 25.0),
                 xr = 30.0 + std::sqrt(27.0 * 27.0 - 15.0 * 15.0);
    m.slip = CCalcSlipSurface();
    m.slip.AddArc({xl, 25.0}, {xr, 35.0}, 30.0, 50.0, 27.0);
    return m;
}

// The toe fill buries the arc's toe exit (19.80, 25): every stage is judged with the surface prolonged
// from the exit to the stage ground by the surface's own prolongation setting, and the last stage is
// the case after the works whose surface is that prolongation drawn by hand, for both slip sources.
TEST(PlanStages, FillOverTheToeExitProlongsTheSlipSurfaceLikeTheEngine) {
    const double xl = 30.0 - std::sqrt(27.0 * 27.0 - 25.0 * 25.0);
    const double tangent =
        std::atan2(xl - 30.0, 50.0 - 25.0) * -180.0 / M_PI; // rise of the arc's end, degrees
    const struct {
        int type;
        double angle, omega; // setting; the line's rise from the horizontal (degrees)
    } settings[] = {{0, 0.0, tangent}, {2, 30.0, 30.0}, {3, 10.0, tangent + 10.0}};
    const CCaseCalcModel fillBody = Model(kFill, kWorks[1].fillBody);
    for (const auto& set : settings) {
        SCOPED_TRACE(set.type);
        CCaseCalcModel before = DrawnArcModel(kBefore);
        before.slip.m_nStretchTypeTail = set.type; // the toe is the left end
        before.slip.m_dStretchAngleTail = set.angle;
        // after the works: the arc and, drawn by hand, its straight prolongation to the fill's top at 27
        CCaseCalcModel after = fillBody;
        const double w = set.omega * M_PI / 180.0, x27 = xl - 2.0 / std::tan(w);
        const CCalcSlipPiece arc = DrawnArcModel(kBefore).slip.GetPiece(0);
        after.slip = CCalcSlipSurface();
        after.slip.AddLine({x27, 27.0}, {xl, 25.0});
        after.slip.AddArc(arc.p1, arc.p2, arc.dXc, arc.dYc, arc.dR);
        for (int slipAfter : {0, 1}) {
            SCOPED_TRACE(slipAfter);
            CProjectLineData d;
            d.m_dElevA = 27.0, d.m_dElevB = 25.0, d.m_dPlanFs = 1.2, d.m_nSlipAfter = slipAfter;
            ASSERT_EQ(CPlanStages::Run(d, true, before, after, 0.5), QString());
            const auto& rows = d.GetBase()->m_aRow;
            ASSERT_EQ(rows.GetSize(), 5);
            for (int k = 0; k < rows.GetSize(); ++k) {
                EXPECT_EQ(rows.GetAt(k)->m_nJudged, 1) << k;
                EXPECT_EQ(CPlanStages::NotJudgedText(*rows.GetAt(k)), QString()) << k;
            }
            const CPlanTrialRunner::SFsPr fs1 = Fs(after, 1.2);
            EXPECT_NEAR(rows.GetAt(4)->m_dFs, fs1.dFsN, 1e-9);
            EXPECT_NEAR(rows.GetAt(4)->m_dPr, fs1.dPrN, 1e-9);
            // the stage at 26 m: the prolongation ends on its ground
            CCaseCalcModel hand = fillBody;
            hand.section =
                Section({{0, 26}, {30, 26}, {32, 26}, {34, 27}, {50, 35}, {80, 35}}, kWorks[1].fillBody);
            hand.slip = slipAfter ? after.slip : CCalcSlipSurface();
            if (!slipAfter) {
                hand.slip.AddLine({xl - 1.0 / std::tan(w), 26.0}, {xl, 25.0});
                hand.slip.AddArc(arc.p1, arc.p2, arc.dXc, arc.dYc, arc.dR);
            }
            EXPECT_NEAR(rows.GetAt(2)->m_dFs, Fs(hand, DVK_NODATA).dFsN, 1e-9);
        }
    }
}

// The water line comes from the case the flag names: the stage at 26 m of the fill with the higher
// line of the case after the works equals that stage by hand with that line, and the lines differ.
TEST(PlanStages, WaterLineComesFromTheCaseTheFlagNames) {
    const CCaseCalcModel before = Model(kBefore);
    CCaseCalcModel after = Model(kFill, kWorks[1].fillBody);
    const Line high{{0, 24}, {34, 26.5}, {50, 30}, {80, 32}}; // below the ground after the works
    after.section.SetWaterLevel(high);
    const Line ground26{{0, 26}, {30, 26}, {32, 26}, {34, 27}, {50, 35}, {80, 35}};
    double fs[2] = {};
    for (int waterAfter : {0, 1}) {
        SCOPED_TRACE(waterAfter);
        CProjectLineData d;
        d.m_dElevA = 27.0, d.m_dElevB = 25.0, d.m_nWaterAfter = waterAfter;
        ASSERT_EQ(CPlanStages::Run(d, true, before, after, 0.5), QString());
        const CProjectStageRow& row = *d.GetBase()->m_aRow.GetAt(2);
        ASSERT_DOUBLE_EQ(row.m_dElevation, 26.0);
        CCaseCalcModel hand = Model(ground26, kWorks[1].fillBody);
        const Line water =
            waterAfter ? CPlanGeometry::LowerEnvelope(high, ground26) : before.section.GetWaterLevel();
        hand.section.SetWaterLevel(water);
        fs[waterAfter] = row.m_dFs;
        EXPECT_NEAR(row.m_dFs, Fs(hand, DVK_NODATA).dFsN, 1e-9);
        const std::vector<QPointF>& drawn = d.GetBase()->m_aStage[2].m_water;
        ASSERT_EQ(drawn.size(), water.size());
        for (size_t i = 0; i < water.size(); ++i)
            EXPECT_EQ(drawn[i], QPointF(water[i].x, water[i].y));
    }
    EXPECT_LT(fs[1], fs[0] - 0.01) << "the higher water line lowers Fs";
}

// A stage that truly cannot be judged says why in its remark, which the dialog, the print and Word show.
TEST(PlanStages, StageThatCannotBeJudgedSaysWhy) {
    const CCaseCalcModel after = Model(kFill, kWorks[1].fillBody);
    struct Case {
        const char* name;
        std::function<void(CCaseCalcModel&)> spoil;
        int code;
        const char* remark; // of the last stage, where the fill ends
    } cases[] = {
        {"prolongation falls",
         [](CCaseCalcModel& m) { m.slip.m_nStretchTypeTail = 2, m.slip.m_dStretchAngleTail = -10.0; },
         CPlanStages::kNoProlongation, "盛土終了位置 すべり面延長不可"},
        {"no specified strength", [](CCaseCalcModel& m) { m.slip.m_nStretchStrengthTail = 4; }, 7,
         "盛土終了位置 指定強度なし"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCaseCalcModel before = DrawnArcModel(kBefore);
        c.spoil(before);
        CProjectLineData d;
        d.m_dElevA = 27.0, d.m_dElevB = 25.0;
        ASSERT_EQ(CPlanStages::Run(d, true, before, after, 1.0), QString());
        const auto& rows = d.GetBase()->m_aRow;
        ASSERT_EQ(rows.GetSize(), 3);
        EXPECT_EQ(rows.GetAt(0)->m_nJudged, 1) << "the stage below the exit needs no prolongation";
        EXPECT_EQ(CPlanStages::Remark(d, true, *rows.GetAt(0)), QStringLiteral("盛土開始位置"));
        for (int k : {1, 2}) {
            EXPECT_EQ(rows.GetAt(k)->m_nJudged, c.code);
            EXPECT_FALSE(IsValidValue(rows.GetAt(k)->m_dFs));
            EXPECT_EQ(d.Judge(*rows.GetAt(k)), QStringLiteral("-"));
        }
        EXPECT_EQ(CPlanStages::Remark(d, true, *rows.GetAt(2)), QString::fromUtf8(c.remark));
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
