// The impounded-water calculation on the case's specified slip surface: the print cases the chosen
// levels make, and the run over them against the specified-slip calculation of the case in that
// water state.
#include "ReservoirSite.h"
#include "TansuiReference.h"

#include "Case.h"
#include "Tansui.h"

#include <gtest/gtest.h>

namespace {

// The reservoir slope with the levels 34 (highest), 32, 30, 28 and 26 m, 50 % of the drawdown left
// in the slope, planned Fs 1.2 and Kh 0.15 while rising, 0.1 while falling; seismic state on.
struct PlanSite : ReservoirSite {
    CTansuiData data;
    PlanSite() {
        const double levels[] = {34.0, 32.0, 30.0, 28.0, 26.0};
        for (int i = 0; i < CTansuiData::kLevels; ++i) {
            data.GetLevel(i).dElevation = levels[i];
            data.GetLevel(i).dDownRest = 50.0;
            data.GetLevel(i).nUpChoice = data.GetLevel(i).nDownChoice = 1;
        }
        CTansuiBase& b = *data.GetTansuiBase();
        b.m_dPlannedFsN = 1.2;
        b.m_dPlannedFsQ = 1.0;
        b.m_dKhUp = 0.15;
        b.m_dKhDown = 0.1;
        cs.SetQuake(1);
        data.m_pCase = &cs;
        data.m_pConditionList = list.get();
    }
};

TEST(TansuiPlan, PrintCasesFollowTheChosenLevels) {
    PlanSite site;
    CTansuiData& d = site.data;
    d.GetLevel(1).nUpChoice = 0;   // rising: 26, 28, 30, 34
    d.GetLevel(0).nDownChoice = 0; // falling: 32, 30, 28, 26 drawn down from 34
    d.GetLevel(3).dDownRest = DVK_NODATA;
    d.SetMethodCode(3);
    const struct {
        BOOL falling;
        int k;
        double wl, from, rest;
    } cases[] = {
        {FALSE, 0, 26.0, 26.0, 0.0}, {FALSE, 2, 30.0, 30.0, 0.0}, {FALSE, 3, 34.0, 34.0, 0.0},
        {TRUE, 0, 32.0, 34.0, 50.0}, {TRUE, 2, 28.0, 34.0, 0.0},  {TRUE, 3, 26.0, 34.0, 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "falling " << c.falling << " k " << c.k);
        CCase work;
        double a = 0, b = 0, r = 0;
        BOOL flag = !c.falling;
        std::vector<double> levels;
        ASSERT_EQ(c.falling ? d.GetPrintCaseDown(c.k, &work, a, flag, b, r, levels)
                            : d.GetPrintCaseUp(c.k, &work, a, flag, b, r, levels),
                  1);
        EXPECT_EQ(flag, c.falling);
        EXPECT_EQ(a, c.wl);
        EXPECT_EQ(b, c.from);
        EXPECT_EQ(r, c.rest);
        const std::vector<double> expected =
            c.falling ? std::vector<double>{c.from, c.wl} : std::vector<double>{c.wl};
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(work.m_nCalcKind, CALC_PONDING);
        EXPECT_EQ(work.m_nPonding, 3);
        EXPECT_EQ(work.m_nWaterChange, c.falling ? 2 : 1);
        EXPECT_EQ(work.m_dWL, c.wl);
        EXPECT_EQ(work.m_dWL0, c.from);
        EXPECT_EQ(work.m_dResidualRatio, c.rest);
        EXPECT_EQ(work.m_dKh, c.falling ? 0.1 : 0.15);
        EXPECT_EQ(work.m_dPlanFs, 1.2);
        EXPECT_EQ(work.GetActiveShape(SHAPE_SLIDEFACE, site.list.get()),
                  site.cs.GetActiveShape(SHAPE_SLIDEFACE, site.list.get()));
    }
    CCase work;
    double a, b, r;
    BOOL flag;
    std::vector<double> levels;
    EXPECT_EQ(d.GetPrintCaseUp(4, &work, a, flag, b, r, levels), 0);
    EXPECT_EQ(d.GetPrintCaseDown(4, &work, a, flag, b, r, levels), 0);
    EXPECT_EQ(d.GetPrintCaseUp(-1, &work, a, flag, b, r, levels), 0);
    d.m_pCase = nullptr;
    EXPECT_EQ(d.GetPrintCaseUp(0, &work, a, flag, b, r, levels), 0);
}

// Every row is the specified-slip calculation of the case in the row's water state; falling, the
// water left in the slope makes Fs drop with the level and stay below the rising Fs.
TEST(TansuiPlan, RunGivesTheSpecifiedSlipValuesOfEachWaterState) {
    PlanSite site;
    CTansuiData& d = site.data;
    ASSERT_EQ(d.TryalUpDown(), 10);
    const auto& up = d.GetTansuiBase()->m_aUp;
    const auto& down = d.GetTansuiBase()->m_aDown;
    ASSERT_EQ(up.size(), 5u);
    ASSERT_EQ(down.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const double wlUp = 26.0 + 2.0 * i, wlDown = 34.0 - 2.0 * i;
        const PondingValues ref[2] = {
            PondingReference(site.cs, site.list.get(), 0, wlUp, wlUp, 0.0, 0.15, 1.2, 1.0),
            PondingReference(site.cs, site.list.get(), 0, wlDown, 34.0, 50.0, 0.1, 1.2, 1.0)};
        for (int falling = 0; falling < 2; ++falling) {
            const CTansuiResult& row = *(falling ? down : up)[i];
            SCOPED_TRACE(testing::Message() << "falling " << falling << " WL " << row.dWL);
            EXPECT_EQ(row.dWL, falling ? wlDown : wlUp);
            ASSERT_TRUE(isvalids(row.dFsN) && isvalids(row.dFsQ));
            EXPECT_NEAR(row.dFsN, ref[falling].fsN, 1e-9);
            EXPECT_NEAR(row.dFsQ, ref[falling].fsQ, 1e-9);
            EXPECT_NEAR(row.dPrN, ref[falling].prN, 1e-9);
            EXPECT_NEAR(row.dPrQ, ref[falling].prQ, 1e-9);
            EXPECT_LT(row.dFsQ, row.dFsN);
        }
    }
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_LT(down[i]->dFsN, down[i - 1]->dFsN) << "falling to " << down[i]->dWL;
        EXPECT_LT(down[i]->dFsN, up[4 - i]->dFsN) << "at " << down[i]->dWL;
    }

    // the result case of a row is the row's state
    CCase rowCase;
    ASSERT_EQ(d.GetResultCase(2, &rowCase, TRUE), 1);
    EXPECT_EQ(rowCase.m_dWL, 30.0);
    EXPECT_EQ(rowCase.m_dWL0, 34.0);
    EXPECT_EQ(rowCase.m_dResidualRatio, 50.0);
    EXPECT_EQ(rowCase.m_dFs, down[2]->dFsN);
}

TEST(TansuiPlan, CancelledOrEmptyRunKeepsOrClearsAsDue) {
    PlanSite site;
    CTansuiData& d = site.data;
    ASSERT_EQ(d.TryalUpDown(), 10);
    const double first = d.GetTansuiBase()->m_aUp[0]->dFsN;
    int calls = 0;
    EXPECT_EQ(d.TryalUpDown([&](int done, int total) {
        EXPECT_EQ(total, 10);
        return ++calls < 4 && done < 3;
    }),
              -1);
    ASSERT_EQ(d.GetTansuiBase()->m_aUp.size(), 5u); // the earlier rows stay
    EXPECT_EQ(d.GetTansuiBase()->m_aUp[0]->dFsN, first);
    for (int i = 0; i < CTansuiData::kLevels; ++i)
        d.GetLevel(i).nUpChoice = d.GetLevel(i).nDownChoice = 0;
    EXPECT_EQ(d.TryalUpDown(), 0);
    EXPECT_TRUE(d.GetTansuiBase()->m_aUp.empty() && d.GetTansuiBase()->m_aDown.empty());
    d.m_pCase = nullptr;
    EXPECT_EQ(d.TryalUpDown(), 0);
}

} // namespace
