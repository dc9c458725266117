// Steep ground: vertical faces, circles that leave the ground and come back, and the critical toe circles
// of steep phi = 0 slopes against Taylor's stability numbers.
#include "EngineFixture.h"
#include "HandSection.h"

#include "CircleCalc.h"
#include "RepeatEngine.h"
#include "RepeatGeometry.h"
#include "RepeatSearch.h"
#include "SliceEngine.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A cut of height h (toe at the origin, the slope falling towards +x at beta degrees; 90 a vertical
// face) in one phi = 0 soil of gamma 20, c 50, down to y = -20.
CCalcSection Cut(double betaDeg, double h = 10.0) {
    const double top = betaDeg >= 90.0 ? 0.0 : -h / std::tan(betaDeg * kPi / 180.0);
    CCalcSection sec;
    sec.SetGround({{-40, h}, {top, h}, {0, 0}, {60, 0}});
    CCalcStratum s;
    s.aPolygon = {{-40, -20}, {60, -20}, {60, 0}, {0, 0}, {top, h}, {-40, h}};
    s.dGammaT = s.dGammaSat = 20.0;
    s.dC = 50.0;
    s.dPhi = 0.0;
    sec.AddStratum(s);
    EXPECT_EQ(sec.Prepare(), 1);
    return sec;
}

CCircleResult Circle(const CCalcSection& sec, int kind, double xc, double yc, double r, int slices = 200) {
    CCalcParams p;
    p.nCalcKind = kind;
    p.nSliceCount = slices;
    CCircleCalc calc(sec, p);
    CCircleResult res;
    EXPECT_EQ(calc.Evaluate(xc, yc, r, res), 0);
    return res;
}

// phi = 0 by hand: Fs = c·(arc length)·R / (gamma·A·(xc - gx)) for a mass moving towards +x, A and gx
// from the outline of the mass (the ground from the right end back to the left end, then the arc).
double PhiZeroByHand(const CCalcSection& sec, double xc, double yc, double r, double xl, double yl, double xr,
                     double yr, double c, double gamma) {
    std::vector<dvkcalc::CDPoint2> poly{{xr, yr}};
    const auto& g = sec.GetGround();
    for (auto it = g.rbegin(); it != g.rend(); ++it)
        if (it->x >= xl && it->x <= xr)
            poly.push_back(*it);
    const double t1 = std::atan2(yl - yc, xl - xc), t2 = std::atan2(yr - yc, xr - xc);
    const int m = 20000;
    for (int k = 0; k <= m; ++k) {
        const double t = t1 + (t2 - t1) * k / m;
        poly.push_back({xc + r * std::cos(t), yc + r * std::sin(t)});
    }
    double area2 = 0.0, momentX = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        const double cr = a.x * b.y - b.x * a.y;
        area2 += cr;
        momentX += (a.x + b.x) * cr;
    }
    const double area = std::abs(area2) / 2, gx = momentX / (3 * area2);
    return c * r * std::abs(t2 - t1) * r / (gamma * area * (xc - gx));
}

class SteepGround : public EngineTest {};

} // namespace

// A vertical segment of the ground is a face like any other: a circle through its foot or leaving through
// it computes the mass behind the face, as the same face tilted to 89.9 degrees does.
TEST_F(SteepGround, VerticalFaceAsTheNearlyVerticalOne) {
    const CCalcSection vertical = Cut(90.0), tilted = Cut(89.9);
    struct Case {
        const char* name;
        double xc, yc, r;
        bool bishop; // the first circle's head is too steep for Bishop (m_a < 0.2) on either face
    } cases[] = {{"through the foot", -0.5, 12.0, 12.0104, false},
                 {"through the foot, centre higher", -0.5, 15.0, 15.0083, true},
                 {"leaving through the face", -2.0, 15.0, std::hypot(2.0, 11.0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int kind : {0, 4}) {
            if (kind == 4 && !c.bishop) {
                // m_a = cos a < 0.2 at the head (a = 80 degrees): refused alike on both faces
                CCalcParams p;
                p.nCalcKind = 4;
                p.nSliceCount = 200;
                CCircleResult r;
                EXPECT_EQ(CCircleCalc(vertical, p).Evaluate(c.xc, c.yc, c.r, r), dvkcalc::SLICE_NOT_MADE);
                EXPECT_EQ(CCircleCalc(tilted, p).Evaluate(c.xc, c.yc, c.r, r), dvkcalc::SLICE_NOT_MADE);
                continue;
            }
            SCOPED_TRACE(kind);
            const CCircleResult v = Circle(vertical, kind, c.xc, c.yc, c.r);
            const CCircleResult t = Circle(tilted, kind, c.xc, c.yc, c.r);
            std::printf("[ face     ] %-32s kind %d: vertical %.4f, 89.9 degrees %.4f\n", c.name, kind,
                        v.dFsN, t.dFsN);
            EXPECT_NEAR(v.dFsN, t.dFsN, 0.005 * t.dFsN);
            EXPECT_NEAR(v.dXRight, 0.0, 1e-12); // the mass ends on the face
            EXPECT_NEAR(std::hypot(v.dXRight - c.xc, v.dYRight - c.yc), c.r, 1e-9);
            // the full slice records (the specified-slip path) give the same
            CCalcParams p;
            p.nCalcKind = kind;
            p.nSliceCount = 200;
            const CCalcSlipSurface circle = CCalcSlipSurface::Circle(c.xc, c.yc, c.r);
            double fs = DVK_NODATA;
            MakeDriver(vertical, circle, p)->KeisanFs(&fs, nullptr, nullptr);
            EXPECT_NEAR(fs, v.dFsN, 1e-9 * v.dFsN);
            if (kind == 0) {
                EXPECT_NEAR(v.dFsN,
                            PhiZeroByHand(vertical, c.xc, c.yc, c.r, v.dXLeft, v.dYLeft, v.dXRight, v.dYRight,
                                          50.0, 20.0),
                            1e-4 * v.dFsN);
            }
        }
    }
    // the face exit of the second circle lies 4 m up the face
    EXPECT_NEAR(Circle(vertical, 0, -2.0, 15.0, std::hypot(2.0, 11.0)).dYRight, 4.0, 1e-9);
}

// A toe circle of a 60 degree slope whose full circle runs on under the level ground in front of the toe
// cuts the ground four times: behind the crest, on the face just above the toe, and twice in front of
// the toe. The sliding mass lies between the first two; the wedge in front is no part of it. The search's
// arc filter bounds the same mass.
TEST_F(SteepGround, FourCrossingsBoundTheMassBetweenCrestAndFace) {
    const CCalcSection sec = Cut(60.0);
    const double xc = 3.0, yc = 13.0, r = std::hypot(3.0, 12.9); // 0.1 m above the toe at x = 0
    const CCircleResult res = Circle(sec, 0, xc, yc, r, 400);
    // the face exit: y = -tan(60°)·x on the circle, just left of the toe
    EXPECT_LT(res.dXRight, 0.0);
    EXPECT_GT(res.dXRight, -0.1);
    EXPECT_NEAR(res.dYRight, -std::tan(kPi / 3) * res.dXRight, 1e-9);
    EXPECT_NEAR(res.dYLeft, 10.0, 1e-9);
    const double hand =
        PhiZeroByHand(sec, xc, yc, r, res.dXLeft, res.dYLeft, res.dXRight, res.dYRight, 50.0, 20.0);
    EXPECT_NEAR(res.dFsN, hand, 1e-4 * hand);
    // Bishop is the same when phi = 0
    EXPECT_NEAR(Circle(sec, 4, xc, yc, r, 400).dFsN, res.dFsN, 1e-12 * res.dFsN);

    RepPolyline ground;
    for (const auto& p : sec.GetGround())
        ground.push_back({p.x, p.y});
    SlipArc arc;
    ASSERT_TRUE(RepGeom::FindSlipArc({xc, yc, r}, ground, arc));
    EXPECT_NEAR(arc.xl, res.dXLeft, 1e-9);
    EXPECT_NEAR(arc.xr, res.dXRight, 1e-9);

    // the same circle through the toe itself (touching the ground there) bounds the same body
    const double rToe = std::hypot(xc, yc);
    const CCircleResult toe = Circle(sec, 0, xc, yc, rToe, 400);
    EXPECT_NEAR(toe.dXRight, 0.0, 1e-9);
    EXPECT_NEAR(
        toe.dFsN,
        PhiZeroByHand(sec, xc, yc, rToe, toe.dXLeft, toe.dYLeft, toe.dXRight, toe.dYRight, 50.0, 20.0),
        1e-4 * toe.dFsN);
}

// The critical circles of steep phi = 0 slopes are toe circles: searched with either rule, the least Fs
// gives Taylor's stability number c / (Fs·gamma·H) within 1 %.
TEST_F(SteepGround, SearchesReproduceTaylorsStabilityNumbers) {
    struct Case {
        double beta, number;
    } cases[] = {{60.0, 0.191}, {75.0, 0.219}, {90.0, 0.261}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beta);
        auto sec = std::make_shared<CCalcSection>(Cut(c.beta));
        CCalcParams p;
        p.nCalcKind = 0;
        p.nSliceCount = 100;
        auto ctx = MakeSearchContext(sec, p);
        SearchConstraints k;
        k.ground = ctx->ground;
        for (int rule : {0, 1}) {
            SCOPED_TRACE(rule);
            ArcSetSpec s;
            s.nKind = rule;
            s.xs = -12.0, s.xe = 16.0, s.xp = 1.0;
            s.ys = 6.0, s.ye = 26.0, s.yp = 1.0;
            if (rule == 0)
                s.ss = 4.0, s.se = 30.0, s.sp = 1.0;
            else
                s.ss = 0.5, s.se = 16.0, s.sp = 0.5;
            const SearchOutcome o = RunSearch(s, k, ctx->factory, SearchOptions{}, nullptr);
            ASSERT_TRUE(o.bRefined);
            const double number = 50.0 / (o.refined.v.fs * 20.0 * 10.0);
            std::printf(
                "[ Taylor   ] beta %.0f rule %d: Fs %.4f, number %.4f (chart %.3f), circle (%.3f, %.3f) "
                "R %.3f\n",
                c.beta, rule, o.refined.v.fs, number, c.number, o.refined.circle.xc, o.refined.circle.yc,
                o.refined.circle.r);
            EXPECT_NEAR(number, c.number, 0.01 * c.number);
        }
    }
}

// Taylor's critical toe circle of the vertical cut, centre 14.1 m in front of the toe and 22.1 m above it,
// runs on under the level ground in front of the toe, where it bounds a lens of more soil than the mass
// behind the face. The lens, between two points of the level ground, cannot slide: the circle entered by
// hand computes the mass behind the face (search path, calculation path and the search's arc filter), by
// hand's Fs and within 1 % of the search's least Fs (c / (gamma·H·Fs) = 0.261).
TEST_F(SteepGround, TaylorsCircleOfAVerticalCutSlidesBehindTheFace) {
    auto sec = std::make_shared<CCalcSection>(Cut(90.0));
    const double xc = 14.1, yc = 22.1, r = std::hypot(xc, yc);
    const CCircleResult res = Circle(*sec, 0, xc, yc, r, 200);
    EXPECT_NEAR(res.dXRight, 0.0, 1e-9);
    EXPECT_NEAR(res.dYLeft, 10.0, 1e-9);
    const double hand =
        PhiZeroByHand(*sec, xc, yc, r, res.dXLeft, res.dYLeft, res.dXRight, res.dYRight, 50.0, 20.0);
    EXPECT_NEAR(res.dFsN, hand, 1e-4 * hand);
    CCalcParams p;
    p.nCalcKind = 0;
    p.nSliceCount = 200;
    double fs = DVK_NODATA;
    MakeDriver(*sec, CCalcSlipSurface::Circle(xc, yc, r), p)->KeisanFs(&fs, nullptr, nullptr);
    EXPECT_NEAR(fs, res.dFsN, 1e-9 * res.dFsN);
    RepPolyline ground;
    for (const auto& g : sec->GetGround())
        ground.push_back({g.x, g.y});
    SlipArc arc;
    ASSERT_TRUE(RepGeom::FindSlipArc({xc, yc, r}, ground, arc));
    EXPECT_NEAR(arc.xl, res.dXLeft, 1e-9);
    EXPECT_NEAR(arc.xr, res.dXRight, 1e-9);

    p.nSliceCount = 100;
    auto ctx = MakeSearchContext(sec, p);
    SearchConstraints k;
    k.ground = ctx->ground;
    ArcSetSpec s;
    s.nKind = 1;
    s.xs = -12.0, s.xe = 16.0, s.xp = 1.0;
    s.ys = 6.0, s.ye = 26.0, s.yp = 1.0;
    s.ss = 0.5, s.se = 16.0, s.sp = 0.5;
    const SearchOutcome o = RunSearch(s, k, ctx->factory, SearchOptions{}, nullptr);
    ASSERT_TRUE(o.bRefined);
    std::printf("[ Taylor   ] vertical cut: the hand circle %.4f, the search %.4f\n", res.dFsN,
                o.refined.v.fs);
    EXPECT_NEAR(res.dFsN, o.refined.v.fs, 0.01 * o.refined.v.fs);
    EXPECT_NEAR(50.0 / (20.0 * 10.0 * res.dFsN), 0.261, 0.01 * 0.261);
}
