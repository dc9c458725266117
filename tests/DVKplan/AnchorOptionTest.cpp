// The anchor option's check modes: the installation order ends where the check with every anchor
// is, starts at the plain Fs (or the plain search minimum), and a repeated-arc step keeps the arc
// with the least Fs with anchors; the construction steps use each stage's ground and anchors.
#include "AnchorOption.h"

#include "HandSection.h"
#include "PlanTrialRunner.h"
#include "ReservoirSite.h"

#include <CaseSection.h>
#include <RepeatEngine.h>

#include <gtest/gtest.h>

namespace {

CAnchor MakeAnchor(QPointF head, int row, double td) {
    CAnchor a;
    a.m_head = head;
    a.m_dTheta = 20;
    a.m_dLf = 8;
    a.m_dLa = 4;
    a.m_dTd = td;
    a.m_nStage = row;
    return a;
}

// The hand section (mass moving to the right) with three rows of anchors on the face, top to bottom.
struct HandAnchors {
    CCaseCalcModel model;
    CAnchorData plan;
    HandAnchors() {
        model.section = HandSection(true);
        model.slip = HandSlip();
        model.params.nCalcKind = 4;
        model.params.nQuake = 1;
        model.params.dKh = 0.15;
        plan.m_dA = 2.5;
        plan.m_dMargin = 1.5;
        plan.m_aAnchor = {MakeAnchor({5, 3}, 1, 120), MakeAnchor({6, 2}, 2, 100), MakeAnchor({7, 1}, 3, 80)};
    }
};

// The values a check mode's record carries for both states.
void ExpectSameRecord(const CRepMeshPoint& a, const CRepMeshPoint& b, double tol) {
    EXPECT_NEAR(a.m_dAncFs, b.m_dAncFs, tol);
    EXPECT_NEAR(a.m_dAncFsQ, b.m_dAncFsQ, tol);
    EXPECT_NEAR(a.m_dPCos, b.m_dPCos, tol);
    EXPECT_NEAR(a.m_dPSinTan, b.m_dPSinTan, tol);
    EXPECT_NEAR(a.m_dFsNoAnc, b.m_dFsNoAnc, tol);
}

// The reservoir slope (mass moving to the left) with its repeated-arc search run once and two rows of
// anchors on the face.
struct ArcAnchors : ReservoirArcSite {
    CCaseCalcModel model;
    CAnchorData plan;
    std::vector<CRepMeshPoint*> arcs;
    double dSearchMin = DVK_NODATA;
    ArcAnchors() {
        EXPECT_EQ(CCaseSection::BuildSection(cs, list.get(), model.section), 0);
        model.params = CCaseSection::BuildParams(cs, list.get());
        ApplyKeyToParams(arcCase.GetKey(), model.params);
        ApplyArcCaseCrack(arcCase, list.get(), model.params);
        Set()->SetSearchContext(MakeArcCaseContext(model.section, model.params, arcCase));
        Set()->SetDataPtr(&cs, list.get(), &arcCase, &repeatList);
        EXPECT_NE(Set()->Keisan(), nullptr);
        arcCase.SerialResult(&arcs);
        sMeshDataMinMaxInfo info;
        info.Find(arcs);
        dSearchMin = info.dMinFs;
        if (!model.section.IsPrepared())
            model.section.Prepare();
        plan.m_dA = 2.0;
        plan.m_dMargin = 1.0;
        plan.m_aAnchor = {MakeAnchor({44, 32}, 1, 300), MakeAnchor({38, 29}, 2, 300)};
    }
};

} // namespace

TEST(AnchorOption, InstallationOrderRunsFromThePlainFsToTheCheckWithEveryAnchor) {
    for (int order : {0, 1}) {
        HandAnchors site;
        site.plan.m_nOrder = order;
        std::vector<CRepMeshPoint> check, steps;
        ASSERT_EQ(
            CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeCheck, 0, check).toStdString(),
            "");
        ASSERT_EQ(
            CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeOrder, 0, steps).toStdString(),
            "");
        ASSERT_EQ(check.size(), 1u);
        ASSERT_EQ(steps.size(), 4u) << "step 0 and one step per row";
        ExpectSameRecord(steps.back(), check.front(), 1e-12);

        CPlanTrialRunner::SFsPr plain;
        ASSERT_TRUE(CPlanTrialRunner::Compute(site.model, plain));
        EXPECT_NEAR(steps[0].m_dAncFs, plain.dFsN, 1e-12);
        EXPECT_NEAR(steps[0].m_dAncFsQ, plain.dFsQ, 1e-12);
        EXPECT_EQ(steps[0].m_dPCos, 0.0);
        // every anchor crosses and clears the surface: each row raises Fs; the first row installed is
        // the top one (order 0) or the bottom one
        for (size_t j = 1; j < steps.size(); ++j) {
            EXPECT_EQ(steps[j].m_nStep, static_cast<int>(j));
            EXPECT_GT(steps[j].m_dAncFs, steps[j - 1].m_dAncFs);
            EXPECT_GT(steps[j].m_dAncFsQ, steps[j - 1].m_dAncFsQ);
        }
        const std::vector<int> first = {order == 0 ? 1 : 3};
        CAnchorCalc::STerms t;
        ASSERT_TRUE(CAnchorCalc::Terms(site.model, site.plan, 0, &first, t));
        EXPECT_NEAR(steps[1].m_dAncFs, t.dFs, 1e-12);
    }
}

TEST(AnchorOption, RepeatedArcStepsKeepTheLeastArcWithAnchors) {
    ArcAnchors site;
    ASSERT_GT(site.arcs.size(), 10u);
    ASSERT_TRUE(IsValidValue(site.dSearchMin));
    std::vector<CRepMeshPoint> check, steps;
    ASSERT_EQ(CAnchorOption::Run(site.model, site.arcs, site.plan, CAnchorOption::modeCheck, 0, check)
                  .toStdString(),
              "");
    ASSERT_EQ(CAnchorOption::Run(site.model, site.arcs, site.plan, CAnchorOption::modeOrder, 0, steps)
                  .toStdString(),
              "");
    ASSERT_EQ(steps.size(), 3u);
    ExpectSameRecord(steps.back(), check.front(), 1e-12);
    EXPECT_NEAR(steps[0].m_dAncFs, site.dSearchMin, 1e-9) << "step 0 is the plain search minimum";

    // each step's record is the arc of least Fs with that step's anchors, found here arc by arc
    const std::vector<int> order = site.plan.InstallOrder();
    ASSERT_EQ(order, (std::vector<int>{1, 2}));
    bool anchorsDecide = false;
    for (size_t j = 0; j < steps.size(); ++j) {
        const std::vector<int> rows(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(j));
        double least = DVK_NODATA;
        const CRepMeshPoint* leastArc = nullptr;
        CCaseCalcModel trial = site.model;
        for (const CRepMeshPoint* arc : site.arcs) {
            trial.slip = CCalcSlipSurface::Circle(arc->m_dX, arc->m_dY, arc->m_dR);
            CAnchorCalc::STerms t;
            if (CAnchorCalc::Terms(trial, site.plan, 0, &rows, t) && (!leastArc || t.dFs < least)) {
                least = t.dFs;
                leastArc = arc;
            }
        }
        ASSERT_NE(leastArc, nullptr);
        EXPECT_NEAR(steps[j].m_dAncFs, least, 1e-12) << "step " << j;
        EXPECT_EQ(steps[j].m_dX, leastArc->m_dX);
        EXPECT_EQ(steps[j].m_dY, leastArc->m_dY);
        EXPECT_EQ(steps[j].m_dR, leastArc->m_dR);
        if (j > 0 && (steps[j].m_dX != steps[0].m_dX || steps[j].m_dR != steps[0].m_dR))
            anchorsDecide = true;
    }
    EXPECT_TRUE(anchorsDecide) << "the anchors move the least arc away from the plain critical arc";
}

TEST(AnchorOption, ConstructionStepsTakeEachStagesGroundAndAnchors) {
    HandAnchors site;
    // stage 1: the face cut back 0.5 m above y = 1, with the top anchor; stage 2: the ground as it is
    // with every anchor (given out of order: the stage number decides)
    CConstructionHeight cut, full;
    cut.m_nStage = 1;
    cut.m_nAnchor = 1;
    cut.m_topography = {{0, 4}, {3.5, 4}, {6.5, 1}, {7, 1}, {8, 0}, {12, 0}};
    full.m_nStage = 2;
    full.m_nAnchor = 3;
    site.plan.m_aHeight = {full, cut};
    std::vector<CRepMeshPoint> check, steps;
    ASSERT_EQ(CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeCheck, 0, check).toStdString(),
              "");
    ASSERT_EQ(CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeSteps, 0, steps).toStdString(),
              "");
    ASSERT_EQ(steps.size(), 2u) << "one step per stage";
    CPlanTrialRunner::SFsPr plain;
    ASSERT_TRUE(CPlanTrialRunner::Compute(site.model, plain));
    ExpectSameRecord(steps[1], check.front(), 1e-12);

    CCaseCalcModel stage = site.model;
    stage.section.SetGround({{0, 4}, {3.5, 4}, {6.5, 1}, {7, 1}, {8, 0}, {12, 0}});
    ASSERT_NE(stage.section.Prepare(), 0);
    CAnchorCalc::STerms t;
    const std::vector<int> top = {1};
    ASSERT_TRUE(CAnchorCalc::Terms(stage, site.plan, 0, &top, t));
    EXPECT_GT(t.dFsPlain, plain.dFsN) << "the cut unloads the head of the mass";
    EXPECT_NEAR(steps[0].m_dFsNoAnc, t.dFsPlain, 1e-12);
    EXPECT_NEAR(steps[0].m_dAncFs, t.dFs, 1e-12);
}

TEST(AnchorOption, RefusedRuns) {
    HandAnchors site;
    std::vector<CRepMeshPoint> steps(2);
    EXPECT_NE(CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeSteps, 0, steps).toStdString(),
              "")
        << "no excavation stage";
    EXPECT_NE(CAnchorOption::Run(site.model, {}, site.plan, 18, 0, steps).toStdString(), "");
    site.plan.m_aAnchor.clear();
    EXPECT_NE(CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeOrder, 0, steps).toStdString(),
              "");
    site.model.slip = CCalcSlipSurface::Circle(100, 100, 1);
    EXPECT_NE(CAnchorOption::Run(site.model, {}, site.plan, CAnchorOption::modeCheck, 0, steps).toStdString(),
              "");
    EXPECT_EQ(steps.size(), 2u) << "a refused run leaves the steps as they were";
}

TEST(AnchorOption, DriverChecksTheArcsOfTheCasesSearch) {
    ArcAnchors site;
    site.cs.m_bRepeatCase = 1;
    CAncOptionDriver driver;
    driver.m_pCase = &site.cs;
    driver.m_pConditionList = site.list.get();
    driver.m_pArcCase = &site.arcCase;
    driver.m_data = site.plan;
    driver.m_nMode = CAnchorOption::modeOrder;
    ASSERT_EQ(driver.Calculate().toStdString(), "");
    std::vector<CRepMeshPoint> steps;
    ASSERT_EQ(CAnchorOption::Run(site.model, site.arcs, site.plan, CAnchorOption::modeOrder, 0, steps)
                  .toStdString(),
              "");
    ASSERT_EQ(driver.GetStepCount(), 3);
    for (int j = 0; j < 3; ++j)
        ExpectSameRecord(driver.m_aStep[static_cast<size_t>(j)].m_result, steps[static_cast<size_t>(j)],
                         1e-12);
    EXPECT_EQ(driver.m_aStep[0].m_strNote, QStringLiteral("当初状態"));
    EXPECT_EQ(driver.GetCurrentStep(), 2);
    EXPECT_EQ(driver.GetCurrentResult(), &driver.m_aStep[2].m_result);

    // the anchors carry the terms of the current step's least arc; step 0 has none acting
    ASSERT_TRUE(driver.RefreshCurrentAnchors());
    double pcos = 0;
    for (const CAnchor& a : driver.m_data.m_aAnchor)
        pcos += a.m_dPCos;
    EXPECT_NEAR(pcos, driver.m_aStep[2].m_result.m_dPCos, 1e-12);
    driver.SetCurrentStep(0);
    ASSERT_TRUE(driver.RefreshCurrentAnchors());
    for (const CAnchor& a : driver.m_data.m_aAnchor)
        EXPECT_FALSE(a.m_bActing);
}
