#include "BenchmarkSections.h"

#include "CalcDriver.h"
#include "SlipSurface.h"
#include "Tansui.h"

#include <gtest/gtest.h>

namespace {

// The ponding data's slices of a case are the case's plain slices in both states, and the engine
// computes the published ordinary-method safety factor of the slope from them.
TEST(PeculiarData, PlainSlicesOfTheCaseGiveThePublishedSafetyFactor) {
    CCalcSection section = bench::MakeSection("acads-1a");
    ASSERT_EQ(section.Prepare(), 1);
    const CCalcSlipSurface slip = CCalcSlipSurface::Circle(30.259, 51.792, 26.793);
    CCalcParams params;
    params.nCalcKind = 0;
    params.nSliceCount = 50;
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
        EXPECT_GT(prN, 0.0); // below the planned Fs a resisting force is required
        EXPECT_EQ(fsQ, DVK_NODATA); // ordinary state only
    }
    EXPECT_NE(data.CreatePeculiarData(FALSE, nullptr, section, slip, params), 0);
}

} // namespace
