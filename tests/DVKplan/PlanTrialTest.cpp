// The geometry of the countermeasure trials against closed forms, and the trial loop against the
// engine's own computation of the case.
#include "ReservoirSite.h"

#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include "CalcDriver.h"
#include "SliceList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Line = CPlanGeometry::Polyline;

void ExpectPoints(const Line& got, const Line& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    }
}

// Cut and fill of analytic shapes, through the envelope that makes the new ground and directly.
TEST(PlanGeometry, VolumesOfAnalyticShapesAreExact) {
    const Line flat{{0, 0}, {10, 0}};
    const Line tent{{0, 0}, {5, 10}, {10, 0}};
    const Line level5{{0, 5}, {10, 5}};
    const struct {
        const char* what;
        Line before, after;
        double cut, fill;
    } cases[] = {
        // fill of a trapezoid: bases 6 and 4, height 2
        {"trapezoid fill", flat, CPlanGeometry::UpperEnvelope(flat, {{2, 0}, {3, 2}, {7, 2}, {8, 0}}), 0.0,
         10.0},
        // a V-shaped cut 4 wide and 4 deep into a flat ground at 10
        {"triangle cut",
         {{0, 10}, {10, 10}},
         CPlanGeometry::LowerEnvelope({{0, 10}, {10, 10}}, {{3, 10}, {5, 6}, {7, 10}}),
         8.0,
         0.0},
        // a level profile crossing the ground twice (at 2.5 and 7.5): the peak above is cut, the two
        // flanks below are filled
        {"crossing twice", tent, level5, 12.5, 12.5},
        {"crossing twice, cut only", tent, CPlanGeometry::LowerEnvelope(tent, level5), 12.5, 0.0},
        {"crossing twice, fill only", tent, CPlanGeometry::UpperEnvelope(tent, level5), 0.0, 12.5},
        // vertical steps in the new ground count as steps: a block 2 wide and 3 high
        {"vertical steps", flat, {{0, 0}, {4, 0}, {4, 3}, {6, 3}, {6, 0}, {10, 0}}, 0.0, 6.0},
        // only the x range both lines cover counts
        {"partial overlap", flat, {{5, 1}, {20, 1}}, 0.0, 5.0},
    };
    for (const auto& c : cases) {
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(c.before, c.after);
        EXPECT_NEAR(v.dCut, c.cut, 1e-9) << c.what;
        EXPECT_NEAR(v.dFill, c.fill, 1e-9) << c.what;
    }
    // the trapezoid's area agrees by the shoelace formula; orientation gives the sign
    EXPECT_NEAR(CPlanGeometry::Area({{2, 0}, {8, 0}, {7, 2}, {3, 2}}), 10.0, 1e-12);
    EXPECT_NEAR(CPlanGeometry::Area({{3, 2}, {7, 2}, {8, 0}, {2, 0}}), -10.0, 1e-12);
}

TEST(PlanGeometry, EnvelopesIntersectionsAndExtension) {
    const Line tent{{0, 0}, {5, 10}, {10, 0}};
    const Line level5{{0, 5}, {10, 5}};
    // base's own vertices stay vertices (the peak now lies on the level)
    ExpectPoints(CPlanGeometry::LowerEnvelope(tent, level5), {{0, 0}, {2.5, 5}, {5, 5}, {7.5, 5}, {10, 0}});
    ExpectPoints(CPlanGeometry::UpperEnvelope(tent, level5), {{0, 5}, {2.5, 5}, {5, 10}, {7.5, 5}, {10, 5}});
    ExpectPoints(CPlanGeometry::Intersections(tent, level5), {{2.5, 5}, {7.5, 5}});
    // a profile that never reaches below the ground leaves the ground vertex for vertex (the trial of
    // works of zero size is the case itself)
    const Line ground{{0, 0}, {3, 1}, {10, 4}};
    ExpectPoints(CPlanGeometry::LowerEnvelope(ground, {{-5, 20}, {4, 20}, {20, 20}}), ground);
    ExpectPoints(CPlanGeometry::UpperEnvelope(ground, CPlanGeometry::OffsetY(ground, -0.5)), ground);
    // a profile shorter than the ground changes only its own range, with vertical steps at its ends
    ExpectPoints(CPlanGeometry::LowerEnvelope({{0, 10}, {10, 10}}, {{4, 8}, {6, 8}}),
                 {{0, 10}, {4, 10}, {4, 8}, {6, 8}, {6, 10}, {10, 10}});
    // a profile touching the ground at its ends: no steps, the touching points are vertices
    ExpectPoints(CPlanGeometry::UpperEnvelope({{0, 0}, {10, 0}}, {{2, 0}, {3, 2}, {7, 2}, {8, 0}}),
                 {{0, 0}, {2, 0}, {3, 2}, {7, 2}, {8, 0}, {10, 0}});

    const auto hit = CPlanGeometry::Extend({0, 0}, 1, 1, level5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 5.0, 1e-12);
    EXPECT_NEAR(hit->y, 5.0, 1e-12);
    EXPECT_FALSE(CPlanGeometry::Extend({0, 0}, -1, -1, level5)) << "only ahead";
    EXPECT_FALSE(CPlanGeometry::Extend({0, 0}, 1, 0, level5)) << "parallel";
    EXPECT_FALSE(CPlanGeometry::Extend({0, 0}, 0, 0, level5));
    // the nearest of several crossings
    const auto first = CPlanGeometry::Extend({0, 7}, 1, 0, tent);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->x, 3.5, 1e-12);
}

TEST(PlanTrials, TrialValuesAndRefusedRanges) {
    EXPECT_EQ(CPlanTrialRunner::TrialValues(0, 1, 0.25), (std::vector<double>{0, 0.25, 0.5, 0.75, 1.0}));
    // the last value survives the rounding of 0.1 steps
    EXPECT_EQ(CPlanTrialRunner::TrialValues(0, 0.3, 0.1).size(), 4u);
    EXPECT_EQ(CPlanTrialRunner::TrialValues(2, 2, 1), (std::vector<double>{2}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double vmin, vmax, dv;
    } refused[] = {{0, 1, 0}, {0, 1, -0.5}, {1, 0, 0.5}, {0, nan, 1}, {0, 1, DVK_NODATA}, {0, 1e9, 1e-3}};
    for (const auto& r : refused) {
        EXPECT_TRUE(CPlanTrialRunner::TrialValues(r.vmin, r.vmax, r.dv).empty())
            << r.vmin << " " << r.vmax << " " << r.dv;
        EXPECT_FALSE(CPlanTrialRunner::RangeError(r.vmin, r.vmax, r.dv).isEmpty());
    }
    EXPECT_TRUE(CPlanTrialRunner::RangeError(0, 1, 0.25).isEmpty());
}

// The reservoir slope computed in both states with a planned Fs, so that Pr exists.
struct TrialSite : ReservoirSite {
    TrialSite() {
        cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
        cs.SetQuake(1);
        cs.m_dKh = 0.15;
        cs.m_dPlanFs = 1.2;
        cs.m_dPlanFsQuake = 1.0;
    }
    // Fs and Pr of the case as the engine computes the case itself.
    CPlanTrialRunner::SFsPr Direct() {
        CCalcDriver driver;
        driver.SetDataPtr(&cs, list.get());
        driver.CreateCalc(&cs);
        CPlanTrialRunner::SFsPr v;
        driver.KeisanFsPr(&v.dFsN, &v.dFsQ, &v.dPrN, &v.dPrQ, cs.m_dPlanFs, cs.m_dPlanFsQuake,
                          driver.CreateSliceList());
        return v;
    }
};

TEST(PlanTrials, WorksOfZeroSizeGiveTheBaseCase) {
    TrialSite site;
    const CPlanTrialRunner::SFsPr base = site.Direct();
    ASSERT_TRUE(IsValidValue(base.dFsN) && IsValidValue(base.dFsQ) && IsValidValue(base.dPrN) &&
                IsValidValue(base.dPrQ));

    CPlanTrialRunner runner;
    ASSERT_EQ(runner.SetCase(site.cs, site.list.get()), 0);
    // v is the base (crest) elevation of a cut (a fill) over the whole section: above the crest it
    // cuts nothing, below the toe it fills nothing
    auto cut = [](double v, CCaseCalcModel& m) {
        m.section.SetGround(CPlanGeometry::LowerEnvelope(m.section.GetGround(), {{-100, v}, {200, v}}));
        return true;
    };
    auto fill = [](double v, CCaseCalcModel& m) {
        m.section.SetGround(CPlanGeometry::UpperEnvelope(m.section.GetGround(), {{-100, v}, {200, v}}));
        return true;
    };
    for (const auto& [what, build, v] : {std::tuple{"cut", CPlanTrialRunner::Builder(cut), 40.0},
                                         std::tuple{"fill", CPlanTrialRunner::Builder(fill), 20.0}}) {
        std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
        ASSERT_TRUE(runner.Run(v, v + 2, 1, build, rows)) << what;
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& r : rows) {
            ASSERT_NE(r, nullptr) << what;
            EXPECT_NEAR(r->dFsN, base.dFsN, 1e-9) << what;
            EXPECT_NEAR(r->dFsQ, base.dFsQ, 1e-9) << what;
            EXPECT_NEAR(r->dPrN, base.dPrN, 1e-9) << what;
            EXPECT_NEAR(r->dPrQ, base.dPrQ, 1e-9) << what;
        }
    }
    // a real cut of the crest changes Fs: the trials do compute their own geometry
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    ASSERT_TRUE(runner.Run(33, 33, 1, cut, rows));
    ASSERT_NE(rows[0], nullptr);
    EXPECT_GT(std::fabs(rows[0]->dFsN - base.dFsN), 1e-3);
}

TEST(PlanTrials, TrialsThatCannotBeBuiltLeaveNullRowsAndNothingLeaksIntoTheCase) {
    TrialSite site;
    const CPlanTrialRunner::SFsPr base = site.Direct();
    CPlanTrialRunner runner;
    ASSERT_EQ(runner.SetCase(site.cs, site.list.get()), 0);
    const size_t groundPoints = runner.GetModel().section.GetGround().size();
    auto build = [](double v, CCaseCalcModel& m) {
        if (v == 1.0)
            return false; // the builder refuses
        if (v == 2.0)
            m.section.SetGround({}); // no ground: the section cannot be prepared
        if (v == 3.0)
            m.section.SetGround({{-100, 0}, {200, 0}}); // the slip surface lies above the ground
        if (v == 4.0)
            m.section.SetWaterLevel({{-100, 30}, {200, 30}}); // a valid trial
        return true;
    };
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    ASSERT_TRUE(runner.Run(0, 4, 1, build, rows));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[0], nullptr);
    EXPECT_EQ(rows[1], nullptr);
    EXPECT_EQ(rows[2], nullptr);
    EXPECT_EQ(rows[3], nullptr);
    ASSERT_NE(rows[4], nullptr);
    EXPECT_LT(rows[4]->dFsN, rows[0]->dFsN) << "water in the slope";
    // every trial began from the case: trial 0 after the damaged ones is still the case
    EXPECT_NEAR(rows[0]->dFsN, base.dFsN, 1e-12);
    EXPECT_EQ(runner.GetModel().section.GetGround().size(), groundPoints);
    EXPECT_EQ(site.list->GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 4);

    // a cancelled run and a refused range leave the rows as they were
    auto cancelAfterTwo = [](int done, int) { return done < 2; };
    EXPECT_FALSE(runner.Run(0, 4, 1, build, rows, cancelAfterTwo));
    EXPECT_FALSE(runner.Run(4, 0, 1, build, rows));
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], nullptr);
    // a case without shapes gives no model and no run
    CCase empty;
    empty.Init(site.list.get());
    CPlanTrialRunner none;
    EXPECT_NE(none.SetCase(empty, site.list.get()), 0);
    EXPECT_FALSE(none.Run(0, 1, 1, build, rows));
}

} // namespace
