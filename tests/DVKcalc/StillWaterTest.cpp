// Still water over a slope: below the still-water level over the toe the slices take the soil's buoyant
// weight and only the pore pressure above that level, so that no method's Fs depends on the depth of the
// still water, and the water standing higher (a water line rising inland) still loads the mass.
#include "EngineFixture.h"
#include "HandSection.h"

#include "CircleCalc.h"
#include "RepeatEngine.h"
#include "RepeatSearch.h"
#include "SliceEngine.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The reservoir slope: toe flat at 25 m, a 1:2 face up to the crest at 35 m; c 0, phi 35, gamma_t 19,
// gamma_sat 20, and a water line at `level` on the left rising by `rise` per metre (none when not valid).
CCalcSection ReservoirSlope(double level, double rise = 0.0) {
    CCalcSection sec;
    sec.SetGround({{20, 25}, {30, 25}, {50, 35}, {70, 35}});
    CCalcStratum s;
    s.aPolygon = {{20, 0}, {70, 0}, {70, 35}, {50, 35}, {30, 25}, {20, 25}};
    s.dGammaT = 19.0;
    s.dGammaSat = 20.0;
    s.dC = 0.0;
    s.dPhi = 35.0;
    sec.AddStratum(s);
    if (IsValidValue(level))
        sec.SetWaterLevel({{20, level}, {70, level + 50.0 * rise}});
    EXPECT_EQ(sec.Prepare(), 1);
    return sec;
}

// A shallow circle under the face: from 26.5 m on the face to 33.5 m, about 1 m deep.
constexpr double kXc = 26.54, kYc = 56.93, kR = 31.12;

struct KindRow {
    int kind, sub;
};
// Every kind with a water treatment of its own (kind 7 computes the reservoir by its own rule).
const KindRow kKinds[] = {{0, -1}, {1, 1}, {1, 3}, {1, 5},  {1, 0},  {2, -1}, {3, -1},
                          {4, -1}, {5, 0}, {5, 1}, {8, -1}, {9, -1}, {10, -1}};

CCalcParams Params(const KindRow& k, double wl, double kh) {
    CCalcParams p;
    p.nCalcKind = k.kind;
    p.nTansuiType = k.kind == 1 ? k.sub : -1;
    p.nJanbuType = k.kind == 5 ? k.sub : -1;
    p.dPondWL = k.kind == 1 ? wl : DVK_NODATA;
    p.nQuake = kh > 0.0 ? 2 : 0;
    p.dKh = kh;
    p.dGammaW = 9.81;
    p.nSliceCount = 60;
    return p;
}

// Fs of the state by the search path (CCircleCalc) and by the calculation path (the driver's slice list
// with the regular width).
std::array<double, 2> BothPaths(const CCalcSection& sec, const CCalcParams& p) {
    CCircleResult r;
    EXPECT_EQ(CCircleCalc(sec, p).Evaluate(kXc, kYc, kR, r), 0);
    CCalcParams pl = p;
    pl.nSliceCount = 0;
    const CCalcSlipSurface slip = CCalcSlipSurface::Circle(kXc, kYc, kR);
    double fsN = DVK_NODATA, fsQ = DVK_NODATA;
    MakeDriver(sec, slip, pl)->KeisanFs(&fsN, &fsQ, nullptr);
    return p.nQuake == 2 ? std::array<double, 2>{r.dFsQ, fsQ} : std::array<double, 2>{r.dFsN, fsN};
}

class StillWater : public EngineTest {};

} // namespace

// The reservoir over the crest at 36 m and at 40 m: every kind gives the same Fs on both paths, ordinary
// and seismic; the Fellenius kinds (pore term u·l) agree with Bishop within 10 %, and Bishop lies a few
// per cent above the buoyant infinite slope's tan(phi) / tan(beta) = 1.40 (the circle's toe holds).
TEST_F(StillWater, DepthOfStillWaterChangesNoFs) {
    double bishop = 0.0;
    std::map<int, double> fellenius;
    for (double kh : {0.0, 0.15}) {
        for (const KindRow& k : kKinds) {
            SCOPED_TRACE("kind " + std::to_string(k.kind) + "/" + std::to_string(k.sub) + " kh " +
                         std::to_string(kh));
            const auto a = BothPaths(ReservoirSlope(36.0), Params(k, 36.0, kh));
            const auto b = BothPaths(ReservoirSlope(40.0), Params(k, 40.0, kh));
            std::printf("[ still    ] kind %2d/%2d kh %.2f: 36 m %.4f / %.4f, 40 m %.4f / %.4f\n", k.kind,
                        k.sub, kh, a[0], a[1], b[0], b[1]);
            for (int path = 0; path < 2; ++path) {
                ASSERT_GT(a[path], 0.5) << "path " << path;
                EXPECT_NEAR(b[path], a[path], 1e-9 * a[path]) << "path " << path;
            }
            if (kh == 0.0 && k.kind == 4)
                bishop = a[0];
            if (kh == 0.0 && (k.kind == 0 || (k.kind == 1 && k.sub <= 1)))
                fellenius[k.kind * 10 + k.sub] = a[0];
        }
    }
    const double infinite = std::tan(35.0 * 3.14159265358979323846 / 180.0) / 0.5;
    EXPECT_GT(bishop, infinite);
    EXPECT_LT(bishop, 1.05 * infinite);
    for (auto [key, fs] : fellenius) {
        SCOPED_TRACE(key);
        EXPECT_NEAR(fs, bishop, 0.10 * bishop);
    }
}

// A water line rising 1 in 25 inland over the whole slope: above the still-water level over the toe the
// water loads the mass (its column on the slices, the pore pressure above that level, its thrust at the
// head), which lowers every kind's Fs below that of the level water at the toe's level, on both paths.
TEST_F(StillWater, WaterAboveTheStillLevelLoadsTheMass) {
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + "/" + std::to_string(k.sub));
        const auto rising = BothPaths(ReservoirSlope(36.0, 0.04), Params(k, 36.0, 0.0));
        const auto level = BothPaths(ReservoirSlope(36.0), Params(k, 36.0, 0.0));
        for (int path = 0; path < 2; ++path)
            EXPECT_LT(rising[path], level[path] - 1e-3) << "path " << path;
    }
}

// The search on the reservoir slope finds the same least Fs with the water at 36 m and at 40 m.
TEST_F(StillWater, SearchMinimumIndependentOfTheDepth) {
    double least[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        auto sec = std::make_shared<CCalcSection>(ReservoirSlope(i ? 40.0 : 36.0));
        CCalcParams p;
        p.nCalcKind = 0;
        p.dGammaW = 9.81;
        p.nSliceCount = 30;
        auto ctx = MakeSearchContext(sec, p);
        ArcSetSpec s;
        s.nKind = 1;
        s.xs = 25.0, s.xe = 50.0, s.xp = 2.5;
        s.ys = 38.0, s.ye = 60.0, s.yp = 2.0;
        s.ss = 0.5, s.se = 5.0, s.sp = 0.5;
        SearchConstraints k;
        k.ground = ctx->ground;
        const SearchOutcome o = RunSearch(s, k, ctx->factory, SearchOptions{}, nullptr);
        ASSERT_TRUE(o.bRefined);
        least[i] = o.refined.v.fs;
    }
    EXPECT_GT(least[0], 1.2);
    EXPECT_NEAR(least[1], least[0], 1e-9 * least[0]);
}

// Partly under still water (the reservoir at 30 m over the toe, standing at the same level inside): every
// kind gives the Fs of the same slope without water whose soil below 30 m weighs gamma_sat - gamma_w.
TEST_F(StillWater, PartlySubmergedSlopeIsTheBuoyantSlope) {
    const CCalcSection wet = ReservoirSlope(30.0);
    CCalcSection buoyant;
    buoyant.SetGround({{20, 25}, {30, 25}, {50, 35}, {70, 35}});
    CCalcStratum above;
    above.aPolygon = {{40, 30}, {70, 30}, {70, 35}, {50, 35}};
    above.dGammaT = above.dGammaSat = 19.0;
    above.dC = 0.0;
    above.dPhi = 35.0;
    buoyant.AddStratum(above);
    CCalcStratum below = above;
    below.aPolygon = {{20, 0}, {70, 0}, {70, 30}, {40, 30}, {30, 25}, {20, 25}};
    below.dGammaT = below.dGammaSat = 20.0 - 9.81;
    buoyant.AddStratum(below);
    ASSERT_EQ(buoyant.Prepare(), 1);
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + "/" + std::to_string(k.sub));
        if (k.kind == 1)
            continue; // the reservoir level's methods need the water line
        const auto a = BothPaths(wet, Params(k, 30.0, 0.0)), b = BothPaths(buoyant, Params(k, 30.0, 0.0));
        for (int path = 0; path < 2; ++path)
            EXPECT_NEAR(a[path], b[path], 1e-9 * b[path]) << "path " << path;
    }
}
