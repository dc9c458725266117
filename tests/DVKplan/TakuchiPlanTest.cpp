// The residential-land method (method 23): the moments about every centre of a grid or of entered
// points, the least safety factor as the active result, and the refusals that leave the data as it was.
#include "BenchmarkSections.h"

#include "CalcDriver.h"
#include "PlanTrialRunner.h"
#include "SliceList.h"
#include "Takuchi.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A published slope with a circle of centre (120, 90), radius 80; the case's own Kh 0.1.
CPlanTrialRunner Runner() {
    CCaseCalcModel m;
    m.section = bench::MakeSection("fredlund-krahn-1977");
    m.section.Prepare();
    m.slip = CCalcSlipSurface::Circle(120, 90, 80);
    m.params.nCalcKind = 0;
    m.params.nQuake = 0;
    m.params.dKh = 0.1;
    CPlanTrialRunner runner;
    runner.SetModel(m);
    return runner;
}

// Kind 0's seismic Fs of the runner's case with a given Kh.
double FelleniusSeismic(const CPlanTrialRunner& runner, double kh) {
    CCaseCalcModel m = runner.GetModel();
    m.params.nQuake = 2;
    m.params.dKh = kh;
    CCalcDriver drv;
    drv.SetDataPtr(&m.section, &m.slip);
    drv.CreateCalc(m.params);
    double fs = DVK_NODATA;
    drv.KeisanFs(nullptr, &fs, nullptr);
    return fs;
}

TEST(TakuchiPlan, GridOfCentresKeepsEntryOrderAndTheLeastFsIsActive) {
    const CPlanTrialRunner runner = Runner();
    CTakuchiData d;
    d.SetSeismicCoef(0.25);
    d.m_nCentreMode = 1;
    d.m_dGrid = {110, 130, 10, 85, 95, 5};
    int calls = 0;
    ASSERT_EQ(d.Calculate(runner,
                          [&](int done, int total) {
                              EXPECT_EQ(done, ++calls);
                              EXPECT_EQ(total, 9);
                              return true;
                          }),
              QString());
    ASSERT_EQ(d.GetResultCount(), 9);
    const int active = d.GetActiveIndex();
    ASSERT_GE(active, 0);
    const CTakuchiResult* least = d.GetActiveRes();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const CTakuchiResult* r = d.GetResult(i);
        EXPECT_DOUBLE_EQ(r->m_dXO, 110 + 10 * (i / 3)); // x outer, y inner
        EXPECT_DOUBLE_EQ(r->m_dYO, 85 + 5 * (i % 3));
        ASSERT_TRUE(IsValidValue(r->m_dFs));
        EXPECT_NEAR(r->m_dFs, r->m_dMR / r->m_dMD, 1e-12 * r->m_dFs);
        EXPECT_LE(least->m_dFs, r->m_dFs);
    }
    // about the arc's own centre, with the data's coefficient in place of the case's Kh: Fellenius
    const CTakuchiResult* own = d.GetResult(4);
    ASSERT_EQ(own->m_dXO, 120.0);
    ASSERT_EQ(own->m_dYO, 90.0);
    EXPECT_NEAR(own->m_dFs, FelleniusSeismic(runner, 0.25), 1e-12 * own->m_dFs);
    // the moments the result keeps are those a calculation of the active result gives
    CCalcParams p = runner.GetModel().params;
    ASSERT_EQ(d.ApplyToParams(p), 1);
    p.nQuake = 2;
    CCaseCalcModel m = runner.GetModel();
    CCalcDriver drv;
    drv.SetDataPtr(&m.section, &m.slip);
    drv.CreateCalc(p);
    double fs = DVK_NODATA;
    drv.KeisanFs(nullptr, &fs, nullptr);
    EXPECT_NEAR(fs, least->m_dFs, 1e-12 * fs);
    EXPECT_NEAR(drv.GetSliceList()->GetTotalMD(), least->m_dMD, 1e-9 * least->m_dMD);
    EXPECT_NEAR(drv.GetSliceList()->GetTotalMR(), least->m_dMR, 1e-9 * least->m_dMR);
    // the user may make another row the active one
    d.SetActiveIndex(active == 0 ? 1 : 0);
    EXPECT_NE(d.GetActiveIndex(), active);
    EXPECT_EQ(d.LeastFsIndex(), active);
}

TEST(TakuchiPlan, EnteredPointsWithoutCoefficientTakeTheCasesKh) {
    const CPlanTrialRunner runner = Runner();
    CTakuchiData d;
    d.m_aCentres = {{120, 90}, {DVK_NODATA, 3}, {125, 100}};
    ASSERT_EQ(d.Calculate(runner), QString());
    ASSERT_EQ(d.GetResultCount(), 2) << "an incomplete point is no centre";
    EXPECT_NEAR(d.GetResult(0)->m_dFs, FelleniusSeismic(runner, 0.1), 1e-12);
    EXPECT_EQ(d.GetResult(1)->m_dXO, 125.0);
}

TEST(TakuchiPlan, RefusalsAndCancelLeaveTheResults) {
    const CPlanTrialRunner runner = Runner();
    CTakuchiData d;
    d.SetSeismicCoef(0.2);
    d.m_aCentres = {{120, 90}};
    ASSERT_EQ(d.Calculate(runner), QString());
    const CTakuchiData before = d;
    struct Row {
        const char* name;
        std::function<void(CTakuchiData&)> change;
        bool cancel;
    };
    const Row rows[] = {
        {"no centre", [](CTakuchiData& t) { t.m_aCentres.clear(); }, false},
        {"grid of zero pitch",
         [](CTakuchiData& t) { t.m_nCentreMode = 1, t.m_dGrid = {100, 120, 0, 80, 90, 5}; }, false},
        {"grid of reversed range",
         [](CTakuchiData& t) { t.m_nCentreMode = 1, t.m_dGrid = {100, 120, 5, 90, 80, 5}; }, false},
        {"cancelled",
         [](CTakuchiData& t) {
             t.m_aCentres = {{110, 90}, {130, 90}};
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTakuchiData t = before;
        row.change(t);
        const QString answer = t.Calculate(runner, [&](int, int) { return !row.cancel; });
        if (row.cancel)
            EXPECT_EQ(answer, CPlanTrialRunner::Cancelled());
        else
            EXPECT_FALSE(answer.isEmpty());
        // the results are those before (the centre inputs are the ones changed)
        t.m_nCentreMode = before.m_nCentreMode;
        t.m_aCentres = before.m_aCentres;
        t.m_dGrid = before.m_dGrid;
        EXPECT_TRUE(t == before);
    }
    // neither a coefficient nor the case's Kh
    CCaseCalcModel m = runner.GetModel();
    m.params.dKh = DVK_NODATA;
    CPlanTrialRunner noKh;
    noKh.SetModel(m);
    CTakuchiData t = before;
    t.m_aCentres = {{120, 90}};
    t.SetSeismicCoef(DVK_NODATA);
    EXPECT_EQ(t.Calculate(noKh), QStringLiteral("設計水平震度を入力してください。"));
    EXPECT_EQ(t.GetResultCount(), 1);
}

} // namespace
