// The anchor mechanics: the worked values of the required force and the allowable forces, the
// anchor terms on a slip surface through the engine (Fs with the required force gives the planned
// Fs back), and the rule that an anchor whose bond body does not clear the surface does nothing.
#include "Anchor.h"

#include "HandSection.h"
#include "PlanArchive.h"
#include "PlanFixtures.h"
#include "PlanGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Anchor, InstallationIndexIsKeptAndAnOlderAnchorHasNone) {
    CAnchor a;
    a.m_head = {12.5, 30.0};
    a.m_dTheta = 25;
    a.m_dLf = 7;
    a.m_nRefEnd = 1;
    a.m_nInstallIndex = 3;
    const QByteArray bytes = StoreBytes([&](CArchive& ar) { a.SerialBody(ar); });
    CAnchor back;
    LoadBytes(bytes, [&](CArchive& ar) { back.SerialBody(ar); });
    EXPECT_EQ(back, a);

    // the anchor as the first layout wrote it: the layout number 1 and no index at the end
    QByteArray old = bytes.chopped(4);
    old.replace(0, 4, StoreBytes([](CArchive& ar) {
                    int one = 1;
                    PlanArchive::Int(ar, one);
                }));
    CAnchor older;
    older.m_nInstallIndex = 5;
    LoadBytes(old, [&](CArchive& ar) { older.SerialBody(ar); });
    EXPECT_EQ(older.m_nInstallIndex, -1);
    older.m_nInstallIndex = 3;
    EXPECT_EQ(older, a);
}

// The anchors of a layout area keep their distance from the area's reference end and from the anchor
// before them (the reports print both), for a spacing and for a count; they survive the site file.
TEST(Anchor, AreaAnchorsKeepTheirDistanceAndSpacingAlongTheArea) {
    // a face of 3-4-5 pieces: 5 m then 10 m long, the upper end at (40, 30)
    const std::vector<QPointF> face = {{40, 30}, {44, 27}, {52, 21}};
    const struct {
        const char* name;
        int refEnd, count;
        double spacing, hanare;
        std::vector<double> along; // expected distances from the reference end
    } cases[] = {
        {"spacing from the upper end", 0, -1, 4.0, 1.0, {1.0, 5.0, 9.0, 13.0}},
        {"count from the lower end", 1, 3, DVK_NODATA, 3.0, {3.0, 9.0, 15.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAnchorData d;
        d.m_aArea = {{face, 1, c.refEnd, c.count, c.spacing, c.hanare}};
        d.SetCalcArrayAnchorHaiti();
        ASSERT_EQ(d.m_aAnchor.size(), c.along.size());
        for (size_t k = 0; k < c.along.size(); ++k) {
            const CAnchor& a = d.m_aAnchor[k];
            EXPECT_NEAR(a.m_dHanare, c.along[k], 1e-9) << k;
            if (k == 0)
                EXPECT_EQ(a.m_dTate, DVK_NODATA);
            else
                EXPECT_NEAR(a.m_dTate, c.along[k] - c.along[k - 1], 1e-9) << k;
        }
        CAnchorData back;
        LoadBytes(StoreBytes([&](CArchive& ar) { d.SerialBody(ar); }),
                  [&](CArchive& ar) { back.SerialBody(ar); });
        EXPECT_TRUE(back == d);
    }
    // the upper reference end starts at the face's top: the second anchor lies on the second piece
    CAnchorData d;
    d.m_aArea = {{face, 1, 0, -1, 4.0, 1.0}};
    d.SetCalcArrayAnchorHaiti();
    EXPECT_NEAR(d.m_aAnchor[1].m_head.x(), 44.0, 1e-9);
    EXPECT_NEAR(d.m_aAnchor[1].m_head.y(), 27.0, 1e-9);
}

TEST(Anchor, WorkedValuesOfTheRequiredAndAllowableForces) {
    // ΣS 900, ΣT 1000 kN/m, β 30°, tanφ 0.5, Fp 1.2, formula flag 0, both restraint effects
    EXPECT_NEAR(CAnchorCalc::RequiredPo(0, 2, 900, 1000, 1.2, 30, 0.5), 268.8, 268.8 * 0.0005);
    // the anchors are not needed: Po ≤ 0; a kind whose effect vanishes cannot reach Fp
    EXPECT_LE(CAnchorCalc::RequiredPo(0, 2, 1300, 1000, 1.2, 30, 0.5), 0.0);
    EXPECT_FALSE(IsValidValue(CAnchorCalc::RequiredPo(0, 1, 900, 1000, 1.2, 0, 0.5)));

    // one 15.2 mm strand, Tus 261, Tys 222 kN: permanent ordinary and permanent seismic
    CAnchorData plan;
    plan.m_dTus = 261;
    plan.m_dTys = 222;
    plan.m_daTus = 0.60;
    plan.m_daTys = 0.75;
    EXPECT_NEAR(plan.Get_MinTendon(), 156.6, 1e-9);
    plan.m_daTus = 0.80;
    plan.m_daTys = 0.90;
    EXPECT_NEAR(plan.Get_MinTendon(), 199.8, 1e-9);
    plan.m_bYieldOff = 1; // the yield check off leaves aTus·Tus
    EXPECT_NEAR(plan.Get_MinTendon(), 208.8, 1e-9);
    plan.m_dReduction = 0.9;
    EXPECT_NEAR(plan.Get_Td1(), 0.9 * 208.8, 1e-9);
    plan.m_dReduction = 1.0;
    plan.m_bYieldOff = 0;

    // pull-out: dA 135 mm, La 5 m, τ 300 kN/m², fs 2.5
    plan.m_dDA = 0.135;
    plan.m_dLa = 5.0;
    plan.m_dTau = 300;
    plan.m_dHiki = 2.5;
    EXPECT_NEAR(plan.Get_Td2sa(), 254.5, 254.5 * 0.0005);
    // the tendon–grout bond is the least here and decides Td; off, the tendon (199.8) decides
    plan.m_dU = 0.0478;
    plan.m_dTauB = 800;
    EXPECT_NEAR(plan.Get_Td2a(), 0.0478 * 5 * 800, 1e-9);
    EXPECT_NEAR(plan.Get_MinTdForLa(), 0.0478 * 5 * 800, 1e-9);
    EXPECT_NEAR(plan.Get_Td(), 0.0478 * 5 * 800, 1e-9);
    plan.m_bBondOff = 1;
    EXPECT_NEAR(plan.Get_MinTdForLa(), std::numbers::pi * 0.135 * 5 * 300 / 2.5, 1e-9);
    EXPECT_NEAR(plan.Get_Td(), 199.8, 1e-9);

    // per anchor: Ta = min(λ·min(kTus·Tus, kTys·Tys), min(Tab, Tag))
    CAnchor a;
    a.m_dTus = 261;
    a.m_dTys = 222;
    a.m_dLa = 5;
    a.m_dDa = 0.135;
    a.m_dTau = 300;
    a.m_dHiki = 2.5;
    EXPECT_NEAR(a.GetTa1(), 156.6, 1e-9);
    EXPECT_NEAR(a.GetTag(), 254.47, 0.01);
    EXPECT_NEAR(a.GetTa(), 156.6, 1e-9);
}

// The hand section (mass moving to the right) with one anchor from the face at (6, 2), 20° below
// the horizontal: its axis meets the surface's upper piece about 2.2 m from the head.
struct AnchorSite {
    CCaseCalcModel model;
    CAnchorData plan;
    AnchorSite(int kind) {
        model.section = HandSection(true);
        model.slip = HandSlip();
        model.params.nCalcKind = kind;
        model.params.nQuake = 1;
        model.params.dKh = 0.15;
        CAnchor a;
        a.m_head = QPointF(6, 2);
        a.m_dTheta = 20;
        a.m_dLf = 5;
        a.m_dLa = 4;
        a.m_dTd = 100;
        a.m_nStage = 1;
        plan.m_dA = 2.5;
        plan.m_dMargin = 1.5;
        plan.m_aAnchor.push_back(a);
    }
};

TEST(Anchor, FsWithTheRequiredForceIsThePlannedFs) {
    for (int kind : {0, 4}) // Fellenius and simplified Bishop: the method's own Fs is kept
        for (int state : {0, 1})
            for (int formula : {0, 1})
                for (int restraint : {0, 1, 2}) {
                    AnchorSite site(kind);
                    site.plan.m_nFormula = formula;
                    site.plan.m_nRestraint = restraint;
                    CAnchorCalc::STerms t;
                    ASSERT_TRUE(CAnchorCalc::Terms(site.model, site.plan, state, nullptr, t));
                    ASSERT_EQ(t.nActing, 1);
                    const SAnchorCrossing& x = site.plan.m_aAnchor[0].m_cross;
                    // the axis meets the piece (2,4)-(4,1) of slope 1.5: α = atan(1.5), β = α + θ
                    EXPECT_NEAR(x.dAlpha, std::atan(1.5) * 180 / std::numbers::pi, 1e-6);
                    EXPECT_NEAR(x.dBeta, x.dAlpha + 20, 1e-9);
                    EXPECT_NEAR(x.point.y(), 4 - 1.5 * (x.point.x() - 2), 1e-9);
                    EXPECT_NEAR(site.plan.m_aAnchor[0].m_dTanPhi, std::tan(20 * std::numbers::pi / 180),
                                1e-12)
                        << "the base at X is stratum B";

                    const double fp = t.dFsPlain + 0.3;
                    const double po = CAnchorCalc::RequiredPo(formula, restraint, t.dSumS, t.dSumT, fp,
                                                              x.dBeta, site.plan.m_aAnchor[0].m_dTanPhi);
                    ASSERT_TRUE(IsValidValue(po) && po > 0) << kind << state << formula << restraint;
                    site.plan.m_aAnchor[0].m_dTd = po * site.plan.m_dA;
                    CAnchorCalc::STerms with;
                    ASSERT_TRUE(CAnchorCalc::Terms(site.model, site.plan, state, nullptr, with));
                    EXPECT_NEAR(with.dFs, fp, 1e-9) << kind << state << formula << restraint;
                    EXPECT_NEAR(with.dFsPlain, t.dFsPlain, 1e-12);
                }
}

TEST(Anchor, PlainSumsAreTheEnginesAndOnlyClearingInstalledAnchorsAct) {
    AnchorSite site(0);
    CAnchorCalc::STerms t;
    ASSERT_TRUE(CAnchorCalc::Terms(site.model, site.plan, 0, nullptr, t));
    // Fellenius: ΣS is the slices' own sum
    CSliceList slices;
    ASSERT_EQ(slices.SetSliceArray(site.model.section, site.model.slip, site.model.params), 0);
    CCalcDriver driver;
    driver.SetDataPtr(&site.model.section, &site.model.slip);
    driver.CreateCalc(site.model.params);
    double fsN = 0, fsQ = 0;
    driver.KeisanFs(&fsN, &fsQ, &slices);
    EXPECT_NEAR(t.dSumS, slices.GetTotalS(), 1e-9);
    EXPECT_GT(t.dFs, t.dFsPlain);
    const double dist = site.plan.m_aAnchor[0].m_cross.dDistance;
    ASSERT_GT(dist, 2.0);
    ASSERT_LT(dist, 2.4);

    const struct {
        const char* what;
        double lf;
        int use, stage;
        std::vector<int> rows;
        bool acts;
    } cases[] = {
        {"bond just clears the margin", dist + 1.5 + 1e-6, 1, 1, {1}, true},
        {"bond starts inside the margin", dist + 1.5 - 1e-6, 1, 1, {1}, false},
        {"bond starts before the surface", 1.0, 1, 1, {1}, false},
        {"not in use", 5, 0, 1, {1}, false},
        {"row not installed yet", 5, 1, 2, {1}, false},
        {"row installed", 5, 1, 2, {1, 2}, true},
    };
    for (const auto& c : cases) {
        CAnchor& a = site.plan.m_aAnchor[0];
        a.m_dLf = c.lf;
        a.m_bUse = c.use;
        a.m_nStage = c.stage;
        CAnchorCalc::STerms r;
        ASSERT_TRUE(CAnchorCalc::Terms(site.model, site.plan, 0, &c.rows, r)) << c.what;
        EXPECT_EQ(r.nActing, c.acts ? 1 : 0) << c.what;
        if (!c.acts) {
            EXPECT_EQ(r.ds, 0.0) << c.what;
            EXPECT_EQ(r.dt, 0.0) << c.what;
            EXPECT_NEAR(r.dFs, r.dFsPlain, 1e-12) << c.what;
        }
    }
    // an axis that never reaches the surface does not cross it
    CAnchor shortAnchor = site.plan.m_aAnchor[0];
    shortAnchor.m_dLf = 0.5;
    shortAnchor.m_dLa = 0.5;
    EXPECT_FALSE(CAnchorCalc::Cross(site.model.slip, shortAnchor, 1).bCross);
}

// The crossing is found in closed form: on a circle it is where the axis leaves the disc on its lower
// half, on a straight piece where the axis passes below it; the first one along the axis counts, even
// where the axis dips below the surface for a few millimetres only, or comes over the surface's span
// just before meeting it.
TEST(Anchor, CrossingIsTheFirstPlaceTheAxisPassesBelowTheSurface) {
    auto anchor = [](QPointF head, double theta, double lf) {
        CAnchor a;
        a.m_head = head;
        a.m_dTheta = theta;
        a.m_dLf = lf;
        a.m_dLa = 4;
        return a;
    };
    constexpr double kDeg = std::numbers::pi / 180;
    // circles: the exit point lies on the circle and on the axis, α from the tangent there
    const struct {
        double xc, yc, r, theta;
        QPointF head;
        int d;
    } circles[] = {{10, 12, 10, 20, {14, 4}, 1}, {10, 12, 10, 35, {6, 5}, -1}, {0, 30, 25, 0, {-3, 7}, 1}};
    for (const auto& c : circles) {
        const CCalcSlipSurface slip = CCalcSlipSurface::Circle(c.xc, c.yc, c.r);
        const CAnchor a = anchor(c.head, c.theta, 30);
        const SAnchorCrossing x = CAnchorCalc::Cross(slip, a, c.d);
        ASSERT_TRUE(x.bCross) << c.theta;
        EXPECT_NEAR(std::hypot(x.point.x() - c.xc, x.point.y() - c.yc), c.r, 1e-9);
        EXPECT_LT(x.point.y(), c.yc);
        const double slope = (x.point.x() - c.xc) / (c.yc - x.point.y());
        EXPECT_NEAR(x.dAlpha, std::atan(-c.d * slope) / kDeg, 1e-9);
        EXPECT_NEAR(x.dBeta, x.dAlpha + c.theta, 1e-12);
    }

    // a drawn surface with a ridge the horizontal axis from (20, 10) passes 1 mm below over 2 mm
    // (5.0043 to 5.0063 m from the head, between two points 1 cm apart along a 20 m anchor), and a rise
    // where it passes below again at 14.999 m
    CCalcSlipSurface slip;
    const std::vector<dvkcalc::CDPoint2> pts{{4, 11.001},       {6, 9.001},       {13.9947, 9.001},
                                             {14.9947, 10.001}, {15.9947, 9.001}, {21, 9.001}};
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        slip.AddLine(pts[i], pts[i + 1]);
    const SAnchorCrossing ridge = CAnchorCalc::Cross(slip, anchor({20, 10}, 0, 16), 1);
    ASSERT_TRUE(ridge.bCross);
    EXPECT_NEAR(ridge.dDistance, 5.0043, 1e-9);
    EXPECT_NEAR(ridge.dAlpha, 45.0, 1e-9) << "the flank falling towards the head";
    // the same axis from beyond the surface's right end comes over the span 1 m along and meets the
    // ridge as before; coming over it 1 mm below the surface, it never passes from above to below
    const SAnchorCrossing outside = CAnchorCalc::Cross(slip, anchor({22, 10}, 0, 16), 1);
    ASSERT_TRUE(outside.bCross);
    EXPECT_NEAR(outside.dDistance, 7.0043, 1e-9);
    EXPECT_FALSE(CAnchorCalc::Cross(slip, anchor({22, 9}, 0, 16), 1).bCross);
    // a surface whose end lies 1 mm along the axis, 1 mm below it, and rises steeply from there: crossed
    // 2 mm from the head
    CCalcSlipSurface steep;
    steep.AddLine({0, 20}, {10, 9.999});
    const SAnchorCrossing near = CAnchorCalc::Cross(steep, anchor({10.001, 10}, 0, 16), 1);
    ASSERT_TRUE(near.bCross);
    EXPECT_NEAR(near.dDistance, 0.001 + 0.001 / 1.0001, 1e-12);
    // the axis passes over the surface, or stops short of it
    EXPECT_FALSE(CAnchorCalc::Cross(steep, anchor({20, 30}, 0, 16), 1).bCross);
    EXPECT_FALSE(CAnchorCalc::Cross(slip, anchor({20, 10}, 0, 0.5), 1).bCross);
}

// Two rows: row 1 from (6, 2), row 2 lower on the face from (7, 1).
struct TwoRowSite : AnchorSite {
    TwoRowSite() : AnchorSite(0) {
        CAnchor b = plan.m_aAnchor[0];
        b.m_head = QPointF(7, 1);
        b.m_nStage = 2;
        plan.m_aAnchor.push_back(b);
    }
    double FsWith(const CCaseCalcModel& m, std::vector<int> rows) {
        CAnchorCalc::STerms t;
        EXPECT_TRUE(CAnchorCalc::Terms(m, plan, 0, &rows, t));
        return t.dFs;
    }
};

TEST(AnchorStages, AnchorWorksInstallRowByRowInTheInstallationOrder) {
    for (int order : {0, 1}) {
        TwoRowSite site;
        site.plan.m_nOrder = order;
        ASSERT_EQ(site.plan.InstallOrder(), (order == 0 ? std::vector<int>{1, 2} : std::vector<int>{2, 1}));
        ASSERT_EQ(CAnchorCalc::RunAnchorWorks(site.model, site.plan, 0), QString());
        const auto& r = site.plan.m_aResult;
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0].strRemark, QStringLiteral("当初状態"));
        EXPECT_NEAR(r[0].dFs, site.FsWith(site.model, {}), 1e-12);
        EXPECT_NEAR(r[1].dFs, site.FsWith(site.model, {order == 0 ? 1 : 2}), 1e-12) << order;
        EXPECT_NEAR(r[2].dFs, site.FsWith(site.model, {1, 2}), 1e-12);
        EXPECT_LT(r[0].dFs, r[1].dFs);
        EXPECT_LT(r[1].dFs, r[2].dFs);
        EXPECT_FALSE(IsValidValue(r[0].dPo)) << "no acting anchor, no representative β";
        EXPECT_TRUE(IsValidValue(r[2].dPo));
        // judged against the required Fs
        site.plan.m_dPlanFs = r[1].dFs;
        EXPECT_EQ(CAnchorCalc::Judge(site.plan, r[0]), QStringLiteral("OUT"));
        EXPECT_EQ(CAnchorCalc::Judge(site.plan, r[1]), QStringLiteral("OK"));
    }
    TwoRowSite site;
    site.plan.m_aAnchor.clear();
    EXPECT_FALSE(CAnchorCalc::RunAnchorWorks(site.model, site.plan, 0).isEmpty());
}

TEST(AnchorStages, CutWithAnchorsCutsBeforeEachRow) {
    TwoRowSite site;
    const std::vector<dvkcalc::CDPoint2> after{{0, 4}, {3, 4}, {6.5, 1.5}, {8, 0}, {12, 0}};
    site.plan.m_aHeight = {{2, 0, 1.5, 2.5, {}, {}, {}}, {1, 0, 3.5, 0.5, {}, {}, {}}}; // stage order decides
    ASSERT_EQ(CAnchorCalc::RunCutWithAnchors(site.model, after, site.plan, 0), QString());
    const auto& r = site.plan.m_aResult;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].strRemark, QStringLiteral("当初状態"));
    EXPECT_NEAR(r[0].dFs, site.FsWith(site.model, {}), 1e-12);
    EXPECT_EQ(r[2].strRemark, QStringLiteral("切土末端"));

    auto cutTo = [&](double e) {
        CCaseCalcModel m = site.model;
        m.section.SetGround(CPlanGeometry::UpperEnvelope(
            CPlanGeometry::LowerEnvelope(m.section.GetGround(), {{-1, e}, {13, e}}), after));
        m.section.Prepare();
        return m;
    };
    const CCaseCalcModel stage1 = cutTo(3.5), stage2 = cutTo(1.5);
    EXPECT_NEAR(r[1].dCutHeight, 3.5, 0);
    EXPECT_NEAR(r[1].dFsBefore, site.FsWith(stage1, {}), 1e-12);
    EXPECT_NEAR(r[1].dFs, site.FsWith(stage1, {1}), 1e-12);
    EXPECT_NEAR(r[2].dFsBefore, site.FsWith(stage2, {1}), 1e-12);
    EXPECT_NEAR(r[2].dFs, site.FsWith(stage2, {1, 2}), 1e-12);
    // the last stage is the planned cut: its volume is the whole cut
    EXPECT_NEAR(r[2].dCutVolume, CPlanGeometry::Volumes(site.model.section.GetGround(), after).dCut, 1e-9);
    EXPECT_GT(r[2].dCutVolume, r[1].dCutVolume);
    EXPECT_GT(r[1].dCutVolume, 0.0);

    site.plan.m_aHeight.clear();
    EXPECT_FALSE(CAnchorCalc::RunCutWithAnchors(site.model, after, site.plan, 0).isEmpty());
    EXPECT_EQ(site.plan.m_aResult.size(), 3u) << "a refused run keeps the rows";
}

} // namespace
