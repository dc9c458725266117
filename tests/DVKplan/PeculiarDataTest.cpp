#include "BenchmarkSections.h"
#include "ReservoirSite.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "SlipSurface.h"
#include "Takuchi.h"
#include "Tansui.h"

#include <gtest/gtest.h>

namespace {

// The homogeneous slope of the published problem 1(a) with the critical circle of the ordinary
// method (Fs 0.9464), cut into 50 slices.
struct PublishedSlope {
    CCalcSection section = bench::MakeSection("acads-1a");
    CCalcSlipSurface slip = CCalcSlipSurface::Circle(30.259, 51.792, 26.793);
    CCalcParams params;
    PublishedSlope() {
        section.Prepare();
        params.nSliceCount = 50;
    }
};

// The ponding data's slices of a case are the case's plain slices in both states, and the engine
// computes the published ordinary-method safety factor of the slope from them.
TEST(PeculiarData, PlainSlicesOfTheCaseGiveThePublishedSafetyFactor) {
    PublishedSlope slope;
    const CCalcSection& section = slope.section;
    const CCalcSlipSurface& slip = slope.slip;
    CCalcParams& params = slope.params;
    ASSERT_TRUE(section.IsPrepared());
    params.dPlanFsN = 1.2;

    CSliceList direct;
    ASSERT_EQ(direct.SetSliceArray(section, slip, params), 0);
    CCalcDriver driver;
    driver.SetDataPtr(&section, &slip);
    driver.CreateCalc(params);
    double fsD, fsQD, prD, prQD;
    driver.KeisanFsPr(&fsD, &fsQD, &prD, &prQD, params.dPlanFsN, params.dPlanFsQ, &direct);

    const CTansuiData data;
    for (BOOL falling : {FALSE, TRUE}) {
        SCOPED_TRACE(falling);
        CSliceList list;
        ASSERT_EQ(data.CreatePeculiarData(falling, &list, section, slip, params), 0);
        ASSERT_EQ(list.GetSize(), direct.GetSize());
        double fsN, fsQ, prN, prQ;
        driver.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, params.dPlanFsN, params.dPlanFsQ, &list);
        EXPECT_NEAR(fsN, 0.9464, 0.01 * 0.9464);
        EXPECT_EQ(fsN, fsD);
        EXPECT_EQ(prN, prD);
        EXPECT_GT(prN, 0.0);        // below the planned Fs a resisting force is required
        EXPECT_EQ(fsQ, DVK_NODATA); // ordinary state only
    }
    EXPECT_NE(data.CreatePeculiarData(FALSE, nullptr, section, slip, params), 0);
}

// The ponding state reaches the slices: rising, the water stands at the reservoir level 27 m inside the
// slope too; drawn down from 34 m to 27 m with 50 % residual, the water inside the slope stays at 30.5 m
// while in front of the toe it stands at 27 m, and the falling state is the less safe one.
TEST(PeculiarData, FallingStateKeepsTheResidualWaterInTheSlope) {
    ReservoirSite site;
    site.cs.m_dWL = 27.0;
    site.cs.m_dWL0 = 34.0;
    site.cs.m_dResidualRatio = 50.0;
    CTansuiData data;
    double fs[2];
    for (BOOL falling : {FALSE, TRUE}) {
        SCOPED_TRACE(falling);
        CSliceList list;
        ASSERT_EQ(data.CreatePeculiarData(falling, &list, site.list.get(), &site.cs), 0);
        int inSlope = 0;
        for (int i = 0; i < list.GetSize(); ++i) {
            const CSliceCore& c = list.GetSlicePtr(i)->Core();
            const double ground = c.Ax <= 30.0 ? 25.0 : 25.0 + 0.5 * (c.Ax - 30.0);
            double level = 27.0; // the reservoir, and inside the slope while it rises
            if (falling)
                level = std::min(30.5, std::max(ground, 27.0));
            inSlope += falling && ground > 30.6;
            EXPECT_NEAR(c.Ay + c.hw, level, 0.01) << "slice " << i << " at x " << c.Ax;
        }
        if (falling) {
            EXPECT_GT(inSlope, 3);
        }
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        drv.CreateCalc(&site.cs);
        double fsQ;
        drv.KeisanFs(&fs[falling ? 1 : 0], &fsQ, &list);
    }
    EXPECT_LT(fs[1], fs[0] - 0.02);
}

// The residential-land data hands the active result's centre and its seismic coefficient to the
// calculation: about the circle's own centre the moment form gives the ordinary method's Fs.
TEST(PeculiarData, ResidentialLandResultSetsUpTheMomentCalculation) {
    PublishedSlope slope;
    const CCalcSection& section = slope.section;
    const CCalcSlipSurface& slip = slope.slip;
    CCalcParams& params = slope.params;
    params.nQuake = 1;

    CTakuchiData tk;
    tk.SetSeismicCoef(0.2);
    EXPECT_EQ(tk.ApplyToParams(params), 0); // no active result: nothing changes
    EXPECT_EQ(params.nCalcKind, 0);
    EXPECT_EQ(params.dKh, 0.0);

    auto fsOf = [&](double xo, double yo) {
        tk.ClearResult();
        tk.AddResult(
            std::make_unique<CTakuchiResult>(CTakuchiResult{xo, yo, DVK_NODATA, DVK_NODATA, DVK_NODATA}));
        tk.SetActiveIndex(0);
        CCalcParams p = params;
        EXPECT_EQ(tk.ApplyToParams(p), 1);
        EXPECT_EQ(p.nCalcKind, 10);
        EXPECT_EQ(p.dKh, 0.2);
        CSliceList list;
        EXPECT_EQ(CTansuiData().CreatePeculiarData(FALSE, &list, section, slip, p), 0);
        CCalcDriver driver;
        driver.SetDataPtr(&section, &slip);
        driver.CreateCalc(p);
        double fsN, fsQ;
        driver.KeisanFs(&fsN, &fsQ, &list);
        EXPECT_LT(fsQ, fsN); // the seismic coefficient reached the calculation
        return fsN;
    };
    EXPECT_NEAR(fsOf(30.259, 51.792), 0.9464, 0.01 * 0.9464);
    // another centre reaches the calculation (the normal forces' moment keeps the change small)
    EXPECT_GT(std::abs(fsOf(25.0, 60.0) - fsOf(30.259, 51.792)), 1e-3);
}

} // namespace
