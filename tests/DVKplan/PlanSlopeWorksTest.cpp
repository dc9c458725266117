// Soil removal, counterweight fill and the road: the trials against the same works entered by hand on
// the ACADS 1(a) section, against the phi = 0 moment ratio, the trends the works must show, and the
// refusals.
#include "BenchmarkSections.h"

#include "PlanSlopeWorks.h"
#include "SliceList.h"
#include "CircleCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Line = CPlanGeometry::Polyline;
constexpr double kDeg = M_PI / 180.0;
constexpr int kBishop = 4, kFellenius = 0;
// the published circle of ACADS 1(a)
constexpr double kXc = 29.07, kYc = 55.495, kR = 30.4956368485163;

CCaseCalcModel Acads(double xc = kXc, double yc = kYc, double r = kR, int kind = kBishop) {
    CCaseCalcModel m;
    m.section = bench::MakeSection("acads-1a");
    m.slip = CCalcSlipSurface::Circle(xc, yc, r);
    m.params = CCalcParams::WithStaticWidths();
    m.params.nCalcKind = kind;
    return m;
}

// The same section with the ground and (in front) a fill polygon entered by hand.
CCaseCalcModel ByHand(const CCaseCalcModel& base, const Line& ground, const Line& fill = {}) {
    CCaseCalcModel m = base;
    m.section = CCalcSection();
    m.section.SetGround(ground);
    if (!fill.empty()) {
        CCalcStratum s;
        s.aPolygon = fill;
        s.dGammaT = s.dGammaSat = 19.0;
        s.dC = 5.0;
        s.dPhi = 30.0;
        m.section.AddStratum(s);
    }
    for (int i = 0; i < base.section.GetStratumCount(); ++i)
        m.section.AddStratum(base.section.GetStratum(i));
    return m;
}

double Fs(CCaseCalcModel m) {
    m.section.Prepare();
    CPlanTrialRunner::SFsPr v;
    EXPECT_TRUE(CPlanTrialRunner::Compute(m, v));
    return v.dFsN;
}

void SetFillMaterial(CFillWorks& f) {
    f.m_material.m_strName = QStringLiteral("盛土");
    f.m_material.m_dGammaT = f.m_material.m_dGammaSat = 19.0;
    f.m_material.m_dC = 5.0;
    f.m_material.m_dPhi = 30.0;
}

CSlopeWorksParam Param(double n, double h, double bw, double bg, double px, double py, double v) {
    CSlopeWorksParam p;
    p.m_dGradient = n, p.m_dHeight = h, p.m_dBermWidth = bw, p.m_dBermGradient = bg;
    p.m_dPointX = px, p.m_dPointY = py;
    p.m_dMin = p.m_dMax = v;
    p.m_dStep = 1.0;
    return p;
}

// A head cut, a toe fill and a road through the slope, each against the ground, the fill and the slip
// surface worked out by hand: Bishop on the published circle gives the same Fs.
TEST(PlanSlopeWorks, TrialsEqualTheWorksEnteredByHand) {
    const CCaseCalcModel base = Acads();
    const double fs0 = Fs(base);

    // head cut: shoulder (55, 35), stages 1:1 of 2 m with berms 1 m at 5 %, down to the base at 31;
    // the base runs downhill (to the left) until it meets the slope at x = 42
    {
        CHaidoData d;
        d.m_nMode = 0;
        d.GetParam(0) = Param(1.0, 2.0, 1.0, 0.05, 55, 35, 31);
        CPlanTrialRunner runner;
        runner.SetModel(base);
        ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
        const CSlopeWorksResult* r = d.GetResult(0).GetAt(0);
        ASSERT_TRUE(r);
        const Line hand{{20, 25},    {30, 25}, {42, 31}, {50, 31}, {50.05, 31},
                        {52, 32.95}, {53, 33}, {55, 35}, {70, 35}};
        EXPECT_NEAR(r->m_dFsN, Fs(ByHand(base, hand)), 1e-9);
        EXPECT_GT(r->m_dFsN, fs0);
        EXPECT_NEAR(r->m_dBaseWidth, 50.05 - 42, 1e-12);
        EXPECT_NEAR(r->m_dPointX, 55, 1e-12);
        EXPECT_NEAR(r->m_dVolume, CPlanGeometry::Volumes(base.section.GetGround(), hand).dCut, 1e-9);
        // the cut region by the shoelace rule
        EXPECT_NEAR(r->m_dVolume,
                    -CPlanGeometry::Area({{42, 31}, {50, 35}, {55, 35}, {53, 33}, {52, 32.95}, {50.05, 31}}),
                    1e-9);
    }

    // toe fill: toe (22, 25), stages 1:1.5 of 2 m with a level berm of 1 m, crest at 28 running uphill
    // until the slope at x = 36. The circle's toe exit E lies under the fill; the slip surface goes on
    // from E at 30° from the horizontal (toe method 1) and meets the fill's berm at y = 27
    {
        CMoridoData d;
        d.m_nMode = 0;
        d.GetParam(0) = Param(1.5, 2.0, 1.0, 0.0, 22, 25, 28);
        SetFillMaterial(d);
        d.m_nToeMethod = 1;
        d.m_dToeAngle = 30.0;
        CPlanTrialRunner runner;
        runner.SetModel(base);
        ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
        const CSlopeWorksResult* r = d.GetResult(0).GetAt(0);
        ASSERT_TRUE(r);
        const Line ground{{20, 25}, {22, 25}, {25, 27}, {26, 27}, {27.5, 28}, {36, 28}, {50, 35}, {70, 35}};
        const Line fill{{22, 25}, {25, 27}, {26, 27}, {27.5, 28}, {36, 28}, {30, 25}};
        CCaseCalcModel hand = ByHand(base, ground, fill);
        const double ex = kXc - std::sqrt(kR * kR - (kYc - 25) * (kYc - 25));
        const double hx = kXc + std::sqrt(kR * kR - (kYc - 35) * (kYc - 35));
        const double t = 2.0 / std::sin(30 * kDeg); // from y = 25 up to the berm at 27
        hand.slip.Clear();
        hand.slip.AddLine({ex - t * std::cos(30 * kDeg), 27}, {ex, 25});
        hand.slip.AddArc({ex, 25}, {hx, 35}, kXc, kYc, kR);
        EXPECT_NEAR(r->m_dFsN, Fs(hand), 1e-9);
        EXPECT_GT(r->m_dFsN, fs0);
        EXPECT_NEAR(r->m_dBaseWidth, 36 - 27.5, 1e-12);
        EXPECT_NEAR(r->m_dVolume, CPlanGeometry::Area(fill) * -1.0, 1e-9);
    }

    // road: centre (40, 30), 3 m each side at 2 % cross-fall; the left edge lies above the ground (a
    // fill slope 1:1.5 down to the flat at x = 29.59), the right one below it (a cut slope 1:1 up to
    // (46.12, 33.06))
    {
        CKiriMoriData d;
        d.m_nMode = 0;
        CKiriMoriMode& m = d.m_mode[0];
        m.m_dLeftWidth = m.m_dRightWidth = 3.0;
        m.m_dLeftGradient = m.m_dRightGradient = 0.02;
        m.m_dGiven = 30.0;
        m.m_dMin = m.m_dMax = 40.0;
        m.m_dStep = 1.0;
        d.m_stage[0] = {1.5, 10.0, DVK_NODATA, DVK_NODATA, INT_MIN, 1}; // left, downward
        d.m_stage[3] = {1.0, 10.0, DVK_NODATA, DVK_NODATA, INT_MIN, 0}; // right, upward
        d.m_stage[6] = {2.0, 10.0, DVK_NODATA, DVK_NODATA, INT_MIN, 0}; // left, upward: not used
        SetFillMaterial(d);
        CPlanTrialRunner runner;
        runner.SetModel(base);
        ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
        const CKiriMoriResult* r = m.m_result.GetAt(0);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->m_dLeftX, 29.59, 1e-12);
        EXPECT_NEAR(r->m_dLeftY, 25, 1e-12);
        EXPECT_NEAR(r->m_dRightX, 46.12, 1e-12);
        EXPECT_NEAR(r->m_dRightY, 33.06, 1e-12);
        // the slope ends as the trial rounded them, and the fill slope's vertex over the slope's foot
        // at x = 30: the engine's Fs moves in the fifth digit with a vertex 4e-15 away or a collinear
        // vertex more or less on this circle (it runs a hair above the ground near its toe)
        const double lx = r->m_dLeftX, ly = r->m_dLeftY, rx = r->m_dRightX, ry = r->m_dRightY;
        const Line ground{{20, 25},    {lx, ly}, {37, 29.94}, {40, 30},
                          {43, 29.94}, {rx, ry}, {50, 35},    {70, 35}};
        const Line fill{{lx, ly}, {30, 25 + (30 - lx) / 1.5}, {37, 29.94}, {40, 30}, {30, 25}};
        EXPECT_NEAR(r->m_dFsN, Fs(ByHand(base, ground, fill)), 1e-9);
        EXPECT_NEAR(r->m_dFillVolume, -CPlanGeometry::Area(fill), 1e-9);
        EXPECT_NEAR(r->m_dCutVolume, CPlanGeometry::Area({{40, 30}, {43, 29.94}, {46.12, 33.06}}), 1e-9);
        EXPECT_EQ(r->m_dCentreX, 40.0);
        EXPECT_EQ(r->m_dCentreY, 30.0);
    }
}

// phi = 0: Fs = c·L·R / Σ(W·x) of the mass left after a head cut, integrated in closed form.
TEST(PlanSlopeWorks, HeadCutOnAPhiZeroSlopeIsTheMomentRatio) {
    const double xc = 35, yc = 50, r = 26, c = 20, gamma = 20;
    CCaseCalcModel base = Acads(xc, yc, r, kFellenius);
    base.section.GetStratumRef(0).dPhi = 0.0;
    base.section.GetStratumRef(0).dC = c;
    base.params.dRegDist = 0.01;
    CHaidoData d;
    d.GetParam(0) = Param(1.0, 10.0, 0.0, 0.0, 60, 35, 31); // new ground: (42, 31) (56, 31) (60, 35)
    CPlanTrialRunner runner;
    runner.SetModel(base);
    ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
    ASSERT_TRUE(d.GetResult(0).GetAt(0));
    const double fs = d.GetResult(0).GetAt(0)->m_dFsN;

    // the mass lies between the toe exit on the flat and the exit on the base
    const double xl = xc - std::sqrt(r * r - (yc - 25) * (yc - 25));
    const double xr = xc + std::sqrt(r * r - (yc - 31) * (yc - 31));
    // ∫ y(x)·(x - xc) dx of the ground pieces y = a + b·x, and of the circle y = yc - sqrt(r² - u²)
    auto line = [&](double a, double b, double x0, double x1) {
        auto F = [&](double x) { return b * x * x * x / 3 + (a - b * xc) * x * x / 2 - a * xc * x; };
        return F(x1) - F(x0);
    };
    auto circle = [&](double x0, double x1) {
        auto F = [&](double x) {
            const double u = x - xc;
            return yc * u * u / 2 + std::pow(r * r - u * u, 1.5) / 3;
        };
        return F(x1) - F(x0);
    };
    const double moment =
        gamma * (line(25, 0, xl, 30) + line(10, 0.5, 30, 42) + line(31, 0, 42, xr) - circle(xl, xr));
    const double arc = r * (std::asin((xr - xc) / r) - std::asin((xl - xc) / r));
    const double expected = c * arc * r / moment;
    EXPECT_NEAR(fs / expected - 1.0, 0.0, 1e-6);
    // Bishop is the same when phi = 0
    base.params.nCalcKind = kBishop;
    runner.SetModel(base);
    ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
    EXPECT_NEAR(d.GetResult(0).GetAt(0)->m_dFsN, fs, 1e-9 * fs);
}

// Deeper cuts at the head and higher fills at the toe raise Fs, step by step.
TEST(PlanSlopeWorks, FsRisesWithTheCutDepthAndTheFillHeight) {
    const CCaseCalcModel base = Acads(35, 50, 26);
    const double fs0 = Fs(base);
    CHaidoData cut;
    cut.GetParam(0) = Param(1.0, 3.0, 1.0, 0.0, 62, 35, 0);
    cut.GetParam(0).m_dMin = 27, cut.GetParam(0).m_dMax = 34, cut.GetParam(0).m_dStep = 1;
    CMoridoData fill;
    fill.GetParam(0) = Param(1.5, 2.0, 1.0, 0.0, 21, 25, 0);
    fill.GetParam(0).m_dMin = 25.5, fill.GetParam(0).m_dMax = 29, fill.GetParam(0).m_dStep = 0.5;
    SetFillMaterial(fill);
    fill.m_material.m_dC = 3.0, fill.m_material.m_dPhi = 19.6,
    fill.m_material.m_dGammaT = 20.0; // the slope's soil
    fill.m_material.m_dGammaSat = 20.0;
    CPlanTrialRunner runner;
    runner.SetModel(base);
    ASSERT_EQ(CPlanSlopeWorks::Run(cut, runner), QString());
    ASSERT_EQ(CPlanSlopeWorks::Run(fill, runner), QString());
    const struct {
        const char* what;
        const CRowArray<CSlopeWorksResult>& rows;
        bool deeperFirst; // the cut's trials run from the deepest base up
    } works[] = {{"cut", cut.GetResult(0), true}, {"fill", fill.GetResult(0), false}};
    for (const auto& w : works) {
        ASSERT_EQ(w.rows.GetSize(), 8) << w.what;
        double previous = fs0;
        for (int k = 0; k < 8; ++k) {
            const int i = w.deeperFirst ? 7 - k : k;
            ASSERT_TRUE(w.rows.GetAt(i)) << w.what << " " << i;
            EXPECT_GT(w.rows.GetAt(i)->m_dFsN, previous) << w.what << " trial " << i;
            previous = w.rows.GetAt(i)->m_dFsN;
        }
    }
}

TEST(PlanSlopeWorks, TrialCountsAndRefusals) {
    const CCaseCalcModel base = Acads();
    CPlanTrialRunner runner;
    runner.SetModel(base);
    // 0.1 + 2·0.1 lies just above 0.3: the slack keeps the last trial; a base above the shoulder
    // (the first trials of the base height) cannot be built and keeps its row
    CHaidoData d;
    d.m_nMode = 2;
    d.GetParam(2) = Param(1.0, 0, 0, 0, 55, 35, 0);
    d.GetParam(2).m_dBaseHeight = 31;
    d.GetParam(2).m_dMin = 0.1, d.GetParam(2).m_dMax = 0.3, d.GetParam(2).m_dStep = 0.1;
    ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
    EXPECT_EQ(d.GetResult(2).GetSize(), 3);
    d.m_nMode = 0;
    d.GetParam(0) = Param(1.0, 2.0, 0, 0, 55, 35, 0);
    d.GetParam(0).m_dMin = 31, d.GetParam(0).m_dMax = 37, d.GetParam(0).m_dStep = 2;
    ASSERT_EQ(CPlanSlopeWorks::Run(d, runner), QString());
    ASSERT_EQ(d.GetResult(0).GetSize(), 4);
    EXPECT_TRUE(d.GetResult(0).GetAt(0) && d.GetResult(0).GetAt(1) && d.GetResult(0).GetAt(2));
    EXPECT_FALSE(d.GetResult(0).GetAt(3)) << "base above the shoulder";

    // refused inputs leave the block as it was
    const struct {
        const char* what;
        std::function<void(CHaidoData&)> change;
    } refused[] = {
        {"step 0", [](CHaidoData& h) { h.GetParam(0).m_dStep = 0; }},
        {"max below min", [](CHaidoData& h) { h.GetParam(0).m_dMax = 30; }},
        {"no shoulder", [](CHaidoData& h) { h.GetParam(0).m_dPointX = DVK_NODATA; }},
        {"no stage height", [](CHaidoData& h) { h.GetParam(0).m_dHeight = DVK_NODATA; }},
        {"width given without a width", [](CHaidoData& h) { h.GetParam(0).m_nFix = 1; }},
    };
    for (const auto& r : refused) {
        CHaidoData changed = d;
        r.change(changed);
        const CHaidoData before = changed;
        EXPECT_FALSE(CPlanSlopeWorks::Run(changed, runner).isEmpty()) << r.what;
        EXPECT_TRUE(changed == before) << r.what;
    }
    CMoridoData fill;
    fill.GetParam(0) = Param(1.5, 2.0, 1.0, 0.0, 22, 25, 28);
    const CMoridoData noMaterial = fill;
    EXPECT_FALSE(CPlanSlopeWorks::Run(fill, runner).isEmpty()) << "no fill material";
    EXPECT_TRUE(fill == noMaterial);
    SetFillMaterial(fill);
    fill.m_nToeMethod = 3; // an angle from the slip surface needs the angle
    EXPECT_FALSE(CPlanSlopeWorks::Run(fill, runner).isEmpty());
    CKiriMoriData road;
    road.m_mode[0].m_dMin = road.m_mode[0].m_dMax = 40, road.m_mode[0].m_dStep = 1;
    EXPECT_FALSE(CPlanSlopeWorks::Run(road, runner).isEmpty()) << "no centre elevation";
    EXPECT_EQ(road.m_mode[0].m_result.GetSize(), 0);
    EXPECT_TRUE(CPlanSlopeWorks::KindRefusal(1).startsWith(
        QStringLiteral("Fellenius法(Ra補正式) では、押さえ盛土工計算")));
    EXPECT_TRUE(CPlanSlopeWorks::KindRefusal(2).startsWith(
        QStringLiteral("Fellenius法(Ra補正式) では、道路切盛計算")));
    EXPECT_TRUE(CPlanSlopeWorks::KindRefusal(0).isEmpty());
}

// The width-given constructions: the base from where its level meets the slope, the stages up to the
// shoulder; the crest from where its level meets the slope, the stages down to the toe.
TEST(PlanSlopeWorks, WidthGivenProfiles) {
    const Line ground{{20, 25}, {30, 25}, {50, 35}, {70, 35}};
    CSlopeWorksParam p = Param(1.0, 2.0, 1.0, 0.0, DVK_NODATA, DVK_NODATA, 0);
    p.m_dBaseHeight = 31, p.m_dBaseWidth = 4;
    // base from x = 42 uphill to 46; stages 1:1 of 2 m with level berms of 1 m rise until the ground:
    // (48, 33) (49, 33), then the slope meets the crest at (51, 35)
    const auto cut = CPlanSlopeWorks::CutProfile(ground, p, true, -1);
    ASSERT_TRUE(cut);
    const Line wantCut{{42, 31}, {46, 31}, {48, 33}, {49, 33}, {51, 35}};
    ASSERT_EQ(cut->line.size(), wantCut.size());
    for (size_t i = 0; i < wantCut.size(); ++i) {
        EXPECT_NEAR(cut->line[i].x, wantCut[i].x, 1e-12) << i;
        EXPECT_NEAR(cut->line[i].y, wantCut[i].y, 1e-12) << i;
    }
    EXPECT_NEAR(cut->point.x, 51, 1e-12);
    EXPECT_NEAR(cut->point.y, 35, 1e-12);
    // fill: the crest at 28 starts at x = 36 and reaches 3 m downhill; 1:1 stages fall to the flat
    p.m_dBaseHeight = 28, p.m_dBaseWidth = 3;
    const auto fill = CPlanSlopeWorks::FillProfile(ground, p, true, -1);
    ASSERT_TRUE(fill);
    const Line wantFill{{29, 25}, {30, 26}, {31, 26}, {33, 28}, {36, 28}};
    ASSERT_EQ(fill->line.size(), wantFill.size());
    for (size_t i = 0; i < wantFill.size(); ++i) {
        EXPECT_NEAR(fill->line[i].x, wantFill[i].x, 1e-12) << i;
        EXPECT_NEAR(fill->line[i].y, wantFill[i].y, 1e-12) << i;
    }
    EXPECT_NEAR(fill->point.x, 29, 1e-12);
}

} // namespace
