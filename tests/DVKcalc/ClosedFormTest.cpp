// Closed forms the engine must reproduce: phi = 0 circles, the infinite slope, mirrored sections, and the
// pore term that alone separates modified Fellenius from Fellenius.
#include "BenchmarkSections.h"
#include "EngineFixture.h"
#include "HandSection.h"

#include "CalcDriver.h"
#include "CircleCalc.h"
#include "SliceEngine.h"

#include <array>
#include <set>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double CircleFs(const CCalcSection& sec, int kind, double xc, double yc, double r, int slices = 200,
                double kh = 0.0) {
    CCalcParams p;
    p.nCalcKind = kind;
    p.nSliceCount = slices;
    p.nQuake = kh > 0.0 ? 2 : 0;
    p.dKh = kh;
    p.nNU0 = 0;
    CCircleCalc calc(sec, p);
    CCircleResult res;
    EXPECT_EQ(calc.Evaluate(xc, yc, r, res), 0);
    return kh > 0.0 ? res.dFsQ : res.dFsN;
}

class ClosedForm : public EngineTest {};

// phi = 0: Fs = c·(arc length)·R / Σ(W·horizontal arm), the moment of the mass from its outline.
TEST_F(ClosedForm, PhiZeroCircleIsTheMomentRatio) {
    CCalcSection sec = bench::MakeSection("fredlund-krahn-1977");
    sec.GetStratumRef(0).dPhi = 0.0;
    ASSERT_EQ(sec.Prepare(), 1);
    const double xc = 120, yc = 90, r = 80, c = 600, gamma = 120;
    CCalcParams p;
    p.nSliceCount = 400;
    CCircleCalc calc(sec, p);
    CCircleResult res;
    ASSERT_EQ(calc.Evaluate(xc, yc, r, res), 0);
    // the ends lie on the circle and on the ground
    for (auto [x, y] : {std::pair{res.dXLeft, res.dYLeft}, std::pair{res.dXRight, res.dYRight}}) {
        EXPECT_NEAR(std::hypot(x - xc, y - yc), r, 1e-9);
        EXPECT_NEAR(sec.GroundY(x), y, 1e-9);
    }
    // outline of the mass: the ground from the right end back to the left end, then the arc, finely
    std::vector<dvkcalc::CDPoint2> poly;
    poly.push_back({res.dXRight, res.dYRight});
    for (auto it = sec.GetGround().rbegin(); it != sec.GetGround().rend(); ++it)
        if (it->x > res.dXLeft && it->x < res.dXRight)
            poly.push_back(*it);
    const double t1 = std::atan2(res.dYLeft - yc, res.dXLeft - xc),
                 t2 = std::atan2(res.dYRight - yc, res.dXRight - xc);
    const int m = 20000;
    for (int k = 0; k <= m; ++k) {
        double t = t1 + (t2 - t1) * k / m;
        poly.push_back({xc + r * std::cos(t), yc + r * std::sin(t)});
    }
    double area2 = 0.0, momentX = 0.0; // ∫∫ x dA by the shoelace rule
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        double cr = a.x * b.y - b.x * a.y;
        area2 += cr;
        momentX += (a.x + b.x) * cr;
    }
    const double area = std::abs(area2) / 2, gx = momentX / (3 * area2);
    const double arc = r * std::abs(t2 - t1);
    const double expected =
        c * arc * r /
        (gamma * area * (xc - gx)); // the mass moves to +x: turns about the centre anticlockwise
    EXPECT_NEAR(res.dFsN, expected, 1e-4 * expected);
    // Fellenius, modified Fellenius and Bishop agree exactly when phi = 0
    for (int kind : {2, 4, 8, 9}) {
        SCOPED_TRACE(kind);
        EXPECT_NEAR(CircleFs(sec, kind, xc, yc, r, 400), res.dFsN, 1e-12 * res.dFsN);
    }
}

TEST_F(ClosedForm, InfiniteSlopeGivesTanPhiOverTanBeta) {
    // a 30 degree slope 200 m long, c = 0, dry; a straight surface 1 m below the face and parallel to it
    const double beta = 30.0 * kPi / 180.0, phi = 35.0;
    CCalcSection sec;
    sec.SetGround({{-10, 200 * std::tan(beta)}, {0, 200 * std::tan(beta)}, {200, 0}, {210, 0}});
    CCalcStratum s;
    s.aPolygon = {
        {-10, -20}, {210, -20}, {210, 0}, {200, 0}, {0, 200 * std::tan(beta)}, {-10, 200 * std::tan(beta)}};
    s.dGammaT = s.dGammaSat = 19.0;
    s.dC = 0.0;
    s.dPhi = phi;
    sec.AddStratum(s);
    ASSERT_EQ(sec.Prepare(), 1);
    const double d = 1.0 / std::cos(beta); // vertical offset of a surface 1 m below the face
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build({{0, 200 * std::tan(beta)},
                          {5, 200 * std::tan(beta) - 5 * std::tan(beta) - d},
                          {195, 5 * std::tan(beta) - d},
                          {200, 0}},
                         {0, 0, 0}, {2, 2, 2}),
              1);
    for (int kind : {0, 2, 4, 5}) {
        SCOPED_TRACE(kind);
        CCalcParams p;
        p.nCalcKind = kind;
        auto drv = MakeDriver(sec, slip, p);
        double fsN, fsQ;
        drv->KeisanFs(&fsN, &fsQ, nullptr);
        double expected = std::tan(phi * kPi / 180.0) / std::tan(beta);
        if (kind == 5)
            expected *= drv->GetSliceList()->GetF0();
        EXPECT_NEAR(fsN, expected, 0.01 * expected); // the two short end wedges differ slightly
    }
}

struct MirrorCase {
    const char* problem;
    double xc, yc, r;
};

TEST_F(ClosedForm, MirroredSectionGivesTheSameFs) {
    const MirrorCase cases[] = {{"acads-1c", 34.345, 43.177, 18.708},
                                {"fredlund-krahn-1977", 120, 90, 80},
                                {"acads-1a", 29.07, 55.495, 30.4956368485163}};
    for (const MirrorCase& mc : cases) {
        CCalcSection sec = bench::MakeSection(mc.problem);
        sec.SetWaterLevel({{sec.GroundLeft(), sec.GetGround().front().y - 3},
                           {sec.GroundRight(), sec.GetGround().back().y - 1}});
        ASSERT_EQ(sec.Prepare(), 1);
        CCalcSection mir = sec.Mirrored();
        ASSERT_EQ(mir.Prepare(), 1);
        for (int kind : {0, 2, 4, 5, 8}) {
            for (double kh : {0.0, 0.2}) {
                SCOPED_TRACE(std::string(mc.problem) + " kind " + std::to_string(kind) + " kh " +
                             std::to_string(kh));
                const double a = CircleFs(sec, kind, mc.xc, mc.yc, mc.r, 50, kh);
                const double b = CircleFs(mir, kind, -mc.xc, mc.yc, mc.r, 50, kh);
                EXPECT_NEAR(a, b, 1e-9 * a);
            }
        }
    }
}

// A merged slice that straddles a strip edge (here a water-level vertex 0.2 m inside the circle's exit,
// smallest width 0.5 m) takes its ground, water and base stratum from its own strips: mirror invariance
// holds for every kind, with the water standing above the toe and in the seismic state.
TEST_F(ClosedForm, MirrorHoldsWhenAMergedSliceStraddlesAStripEdge) {
    const double xc = 29.07, yc = 55.495, r = 30.4956368485163;
    CCalcSection sec = bench::MakeSection("acads-1a");
    ASSERT_EQ(sec.Prepare(), 1);
    CCircleResult dry;
    {
        CCalcParams p;
        CCircleCalc calc(sec, p);
        ASSERT_EQ(calc.Evaluate(xc, yc, r, dry), 0);
    }
    // water over the toe flat (a pond), then inside the slope, with vertices near both exits
    sec.SetWaterLevel({{20, 26.0}, {dry.dXLeft + 0.2, 26.0}, {dry.dXRight - 0.2, 33.0}, {70, 33.5}});
    ASSERT_EQ(sec.Prepare(), 1);
    CCalcSection mir = sec.Mirrored();
    ASSERT_EQ(mir.Prepare(), 1);
    struct KindCase {
        int kind, variant;
    };
    const KindCase kinds[] = {{0, -1}, {1, 0}, {1, 3},  {2, -1}, {3, -1}, {4, -1},
                              {5, 0},  {5, 1}, {8, -1}, {9, -1}, {10, -1}};
    for (const KindCase& k : kinds) {
        for (double kh : {0.0, 0.2}) {
            SCOPED_TRACE("kind " + std::to_string(k.kind) + "/" + std::to_string(k.variant) + " kh " +
                         std::to_string(kh));
            CCalcParams p;
            p.nCalcKind = k.kind;
            p.nTansuiType = k.variant;
            p.nJanbuType = k.kind == 5 ? k.variant : -1;
            p.dPondWL = k.kind == 1 ? 26.0 : DVK_NODATA;
            p.nQuake = kh > 0.0 ? 2 : 0;
            p.dKh = kh;
            p.dGammaW = 9.81;
            p.nSliceCount = 50;
            p.dMinDist = 0.5;
            CCircleResult a, b;
            CCircleCalc ca(sec, p), cb(mir, p);
            ASSERT_EQ(ca.Evaluate(xc, yc, r, a), 0);
            ASSERT_EQ(cb.Evaluate(-xc, yc, r, b), 0);
            const double fa = kh > 0.0 ? a.dFsQ : a.dFsN, fb = kh > 0.0 ? b.dFsQ : b.dFsN;
            EXPECT_NEAR(fa, fb, 1e-9 * fa);
        }
    }
}

// Every kind on an arc - line - arc surface of problem 1(a) with a water level over the toe, a reservoir
// level and a tension crack 2.5 m deep at the head: a mirrored section gives the same Fs, ordinary and
// seismic; kinds give the same value only where their equations are the same (0 and 9, 2 and 8, the
// fill-dam variants and their base methods, the two reference-surface variants with the modified pore
// term, SHIN-Janbu types 0 and 2, and 1 and 3).
TEST_F(ClosedForm, EveryKindOnAnArcLineArcSurface) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    sec.GetStratumRef(0).dGammaSat = 21.0;
    sec.SetWaterLevel({{20, 26.0}, {50, 28.0}, {70, 31.0}});
    ASSERT_EQ(sec.Prepare(), 1);
    CCalcSection mir = sec.Mirrored();
    ASSERT_EQ(mir.Prepare(), 1);
    const std::vector<dvkcalc::CDPoint2> pts = {{26, 26.5}, {30, 23.2}, {34, 22.5},
                                                {48, 25.5}, {53, 29},   {56, 35.5}};
    std::vector<dvkcalc::CDPoint2> mpts;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
        mpts.push_back({-it->x, it->y});
    CCalcSlipSurface slip, mslip;
    ASSERT_EQ(slip.Build(pts, {1, 0, 0, 1, 0, 0}, {2, 2, 2, 2, 2, 2}), 1);
    ASSERT_EQ(mslip.Build(mpts, {1, 0, 0, 1, 0, 0}, {2, 2, 2, 2, 2, 2}), 1);
    struct KindCase {
        int kind, variant;
    };
    const KindCase kinds[] = {{0, -1}, {1, 0},  {1, 1},  {1, 2},  {1, 3},  {1, 4}, {1, 5},
                              {2, -1}, {3, -1}, {4, -1}, {5, 0},  {5, 1},  {6, 0}, {6, 1},
                              {6, 2},  {6, 3},  {8, -1}, {9, -1}, {10, -1}};
    auto fsOf = [](const CCalcSection& s, const CCalcSlipSurface& sl, const KindCase& k, double xo) {
        CCalcParams p;
        p.nCalcKind = k.kind;
        p.nTansuiType = p.nJanbuType = p.nShinJanbuType = k.variant;
        p.dPondWL = 25.5;
        p.nQuake = 1;
        p.dKh = 0.15;
        p.nSliceCount = 60;
        p.dCrackDepth = 2.5;
        p.dTakuchiXo = xo;
        p.dTakuchiYo = 50.0;
        std::vector<CSliceCore> slices;
        dvkcalc::CSliceScratch scratch;
        dvkcalc::CSurfaceInfo info;
        dvkcalc::CMethodResult r;
        EXPECT_EQ(dvkcalc::BuildSlices(s, sl, p, slices, scratch, info), 0);
        EXPECT_EQ(dvkcalc::ComputeMethod(p, slices.data(), (int)slices.size(), info, r), 0);
        return std::array<double, 2>{r.st[0].dFs, r.st[1].dFs};
    };
    std::vector<std::array<double, 2>> fs;
    for (const KindCase& k : kinds) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + "/" + std::to_string(k.variant));
        const auto a = fsOf(sec, slip, k, 38.0), b = fsOf(mir, mslip, k, -38.0);
        for (int st = 0; st < 2; ++st)
            EXPECT_NEAR(a[st], b[st], 1e-9 * a[st]) << "state " << st;
        fs.push_back(a);
    }
    auto same = [&](size_t i, size_t j) {
        auto key = [&](size_t n) { return std::pair{kinds[n].kind, kinds[n].variant}; };
        const std::set<std::set<std::pair<int, int>>> groups = {{{0, -1}, {9, -1}, {1, 1}},
                                                                {{2, -1}, {8, -1}, {1, 3}, {1, 5}},
                                                                {{1, 2}, {1, 4}},
                                                                {{6, 0}, {6, 2}},
                                                                {{6, 1}, {6, 3}}};
        for (const auto& g : groups)
            if (g.count(key(i)) && g.count(key(j)))
                return true;
        return false;
    };
    for (size_t i = 0; i < fs.size(); ++i)
        for (size_t j = i + 1; j < fs.size(); ++j) {
            SCOPED_TRACE("kinds " + std::to_string(kinds[i].kind) + "/" + std::to_string(kinds[i].variant) +
                         " and " + std::to_string(kinds[j].kind) + "/" + std::to_string(kinds[j].variant));
            if (same(i, j))
                EXPECT_EQ(fs[i], fs[j]);
            else
                EXPECT_GT(std::abs(fs[i][0] - fs[j][0]) + std::abs(fs[i][1] - fs[j][1]), 1e-6);
        }
}

// A slope wholly under still water computes as the same slope with buoyant unit weights and no water, for
// every pore term (Fellenius's u·l too); the NoCalcUoverGeo switch takes the standing water out again.
TEST_F(ClosedForm, SubmergedSlopeEqualsBuoyantSlope) {
    const double xc = 29.07, yc = 55.495, r = 30.4956368485163;
    CCalcSection wet = bench::MakeSection("acads-1a");
    wet.SetWaterLevel({{20, 40.0}, {70, 40.0}}); // 5 m above the crest
    ASSERT_EQ(wet.Prepare(), 1);
    CCalcSection buoyant = bench::MakeSection("acads-1a");
    buoyant.GetStratumRef(0).dGammaT = buoyant.GetStratumRef(0).dGammaSat = 20.0 - 9.81;
    ASSERT_EQ(buoyant.Prepare(), 1);
    for (int kind : {0, 2, 4, 5, 8, 9}) {
        SCOPED_TRACE(kind);
        CCalcParams p;
        p.nCalcKind = kind;
        p.nJanbuType = 0;
        p.dGammaW = 9.81;
        p.nSliceCount = 100;
        p.nNU0 = 0;
        CCircleResult a, b;
        ASSERT_EQ(CCircleCalc(wet, p).Evaluate(xc, yc, r, a), 0);
        ASSERT_EQ(CCircleCalc(buoyant, p).Evaluate(xc, yc, r, b), 0);
        EXPECT_NEAR(a.dFsN, b.dFsN, 1e-9 * b.dFsN);
        p.nNoCalcUoverGeo = 1; // the pond excluded: the saturated weight with no pore pressure
        ASSERT_EQ(CCircleCalc(wet, p).Evaluate(xc, yc, r, a), 0);
        EXPECT_GT(std::abs(a.dFsN - b.dFsN), 0.05 * b.dFsN);
    }
}

// Impounded water, kind 1: with the reservoir level WL below the slip surface both methods give their base
// method's Fs (variants 0/1 Fellenius, 2/3 modified Fellenius). With the slope under still water both take
// the soil's buoyant weight below it and agree in the ordinary state for either pore term; they differ in
// the seismic state, where the fill dam's inertia is the saturated soil's.
TEST_F(ClosedForm, ImpoundedWaterMethods) {
    const double xc = 29.07, yc = 55.495, r = 30.4956368485163;
    auto fsOf = [&](double yLeft, double yRight, double wl, int kind, int variant, double kh) {
        CCalcSection sec = bench::MakeSection("acads-1a");
        sec.GetStratumRef(0).dGammaT = 19.0;
        sec.SetWaterLevel({{20, yLeft}, {70, yRight}});
        EXPECT_EQ(sec.Prepare(), 1);
        CCalcParams p;
        p.nCalcKind = kind;
        p.nTansuiType = variant;
        p.dPondWL = wl;
        p.dGammaW = 9.81;
        p.nQuake = kh > 0.0 ? 2 : 0;
        p.dKh = kh;
        p.nSliceCount = 100;
        p.nNU0 = 0;
        CCircleResult res;
        EXPECT_EQ(CCircleCalc(sec, p).Evaluate(xc, yc, r, res), 0);
        return kh > 0.0 ? res.dFsQ : res.dFsN;
    };
    for (double kh : {0.0, 0.15}) {
        SCOPED_TRACE(kh);
        // WL 22 m lies below the circle (its lowest point is at 25 m); the inner water level 23 - 31 m
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(fsOf(23.0, 31.0, 22.0, 1, v, kh), fsOf(23.0, 31.0, 22.0, v < 2 ? 0 : 2, -1, kh),
                        1e-12);
    }
    // submerged: WL and the inner water level 2 m above the crest
    auto level = [&](int variant, double kh) { return fsOf(37.0, 37.0, 37.0, 1, variant, kh); };
    for (int v : {0, 2}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(level(v, 0.0), level(v + 1, 0.0), 1e-9 * level(v + 1, 0.0));
        EXPECT_GT(level(v, 0.15), level(v + 1, 0.15) * 1.05); // less inertia of the buoyant soil
    }
}

// Duncan & Wright's ponded slope (imperial units): raising the pond from 75 ft to 105 ft (both above the
// crest) does not change Bishop's Fs, 1.60 for both.
TEST_F(ClosedForm, PondedSlopeBishopIndependentOfPondLevel) {
    double first = 0.0;
    for (double pond : {75.0, 105.0}) {
        SCOPED_TRACE(pond);
        CCalcSection sec;
        const std::vector<dvkcalc::CDPoint2> outline = {{0, 0},    {140, 0}, {140, 45},
                                                        {105, 45}, {30, 15}, {0, 15}};
        sec.SetGround(CCalcSection::UpperEnvelope(outline));
        CCalcStratum st;
        st.strName = QStringLiteral("clay");
        st.aPolygon = outline;
        st.dGammaT = st.dGammaSat = 128.0;
        st.dC = 100.0;
        st.dPhi = 20.0;
        sec.AddStratum(st);
        sec.SetWaterLevel({{0, pond}, {140, pond}});
        ASSERT_EQ(sec.Prepare(), 1);
        CCalcParams p;
        p.nCalcKind = 4;
        p.dGammaW = 62.4;
        p.nSliceCount = 100;
        CCircleResult res;
        ASSERT_EQ(CCircleCalc(sec, p).Evaluate(49.42, 88.56, 76.08, res), 0);
        std::printf("[ ponded   ] pond %.0f ft: Bishop %.4f\n", pond, res.dFsN);
        EXPECT_NEAR(res.dFsN, 1.60, 0.01 * 1.60);
        first = first > 0.0 ? first : res.dFsN;
        EXPECT_NEAR(res.dFsN, first, 1e-9 * first);
    }
}

// Modified Fellenius takes u·b·cos a where Fellenius takes U = u·l; nothing else differs.
TEST_F(ClosedForm, ModifiedFelleniusDiffersOnlyByItsPoreTerm) {
    CCalcSection sec = HandSection(true);
    CCalcSlipSurface slip = HandSlip();
    CSliceList lists[2];
    const int kinds[2] = {0, 2};
    for (int k = 0; k < 2; ++k) {
        CCalcParams p;
        p.nCalcKind = kinds[k];
        p.nQuake = 1;
        p.dKh = 0.1;
        p.nNU0 = 0;
        ASSERT_EQ(lists[k].SetSliceArray(sec, slip, p), 0);
        auto drv = MakeDriver(sec, slip, p);
        double fsN, fsQ;
        drv->KeisanFs(&fsN, &fsQ, &lists[k]);
    }
    ASSERT_EQ(lists[0].GetSize(), lists[1].GetSize());
    double expectedGap = 0.0, anyU = 0.0;
    for (int i = 0; i < lists[0].GetSize(); ++i) {
        SCOPED_TRACE(i);
        const CSlice* a = lists[0].GetSlicePtr(i);
        const CSlice* b = lists[1].GetSlicePtr(i);
        const CSliceCore& c = a->Core();
        const double uFel = c.u * c.l, uMod = c.u * c.b * c.cosA;
        EXPECT_NEAR(a->GetU(), uFel, 1e-12);
        EXPECT_NEAR(b->GetU(), uMod, 1e-12);
        EXPECT_DOUBLE_EQ(a->GetResult().dTN, b->GetResult().dTN);
        EXPECT_DOUBLE_EQ(a->GetResult().GetTTe(), b->GetResult().GetTTe());
        const double t = c.tanPhi;
        EXPECT_NEAR(b->GetResult().dSN - a->GetResult().dSN, (uFel - uMod) * t, 1e-9);
        EXPECT_NEAR(b->GetResult().dSQ - a->GetResult().dSQ, (uFel - uMod) * t, 1e-9);
        expectedGap += (uFel - uMod) * t;
        anyU += c.u;
    }
    EXPECT_GT(anyU, 0.0);
    EXPECT_GT(expectedGap, 0.0);
    EXPECT_NEAR(lists[1].GetTotalS() - lists[0].GetTotalS(), expectedGap, 1e-9);
}

// Pore pressure: u = gamma_w·hw at the base middle, hw measured from the water line also where it
// stands above the ground; where the water stands over the toe (here at w(8) = 5/3 m) only the height
// above that still-water level counts. With NoCalcUoverGeo the water above the ground counts not at all.
TEST_F(ClosedForm, PorePressureFollowsTheWaterLevel) {
    CCalcSection sec = HandSection(true);
    CCalcSlipSurface slip = HandSlip();
    for (int noOver : {0, 1}) {
        SCOPED_TRACE(noOver);
        CCalcParams p;
        p.nNoCalcUoverGeo = noOver;
        p.dGammaW = 9.81;
        CSliceList list;
        ASSERT_EQ(list.SetSliceArray(sec, slip, p), 0);
        for (int i = 0; i < list.GetSize(); ++i) {
            const CSliceCore& c = list.GetSlicePtr(i)->Core();
            double w = 3.0 - c.Ax / 6.0, g = sec.GroundY(c.Ax);
            double hw = noOver ? w - c.Ay : w - std::max(c.Ay, 3.0 - 8.0 / 6.0);
            if (noOver && w > g)
                hw = 0.0;
            EXPECT_NEAR(c.u, 9.81 * std::max(0.0, hw), 1e-9) << "slice " << i;
        }
    }
}

} // namespace

namespace {

// The ACADS 1(a) circle dips 0.7 mm under the toe flat before it reaches the slope; the sliver counts the
// same however finely the circle is sliced, so Fs converges smoothly.
TEST(Slicing, FinerSlicesConvergeSmoothly) {
    FpTrapGuard traps;
    CCalcSection sec = bench::MakeSection("acads-1a");
    sec.Prepare();
    for (int kind : {0, 4}) {
        SCOPED_TRACE(kind);
        const double fine = CircleFs(sec, kind, 29.07, 55.495, 30.4956368485163, 800);
        double last = 1.0;
        for (int n : {25, 50, 100, 200}) {
            const double fs = CircleFs(sec, kind, 29.07, 55.495, 30.4956368485163, n);
            const double err = std::abs(fs - fine) / fine;
            EXPECT_LT(err, 0.0005) << n;
            EXPECT_LE(err, last * 1.01) << n;
            last = err;
        }
    }
}

} // namespace

// Taylor's chart for phi = 0: a homogeneous slope of height H on a deep base fails on a toe circle
// when it is steeper than about 53 degrees, with the stability number c / (gamma·H·Fs) = 0.261 (90°),
// 0.219 (75°) and 0.191 (60°). The slip surface is the arc from the toe to the crest (finely divided
// into chords); its centre may lie left of the toe, where the rest of the circle runs below the ground
// in front of the slope and is no part of the surface. The least Fs is searched on a grid of centres
// and refined around the best one.
TEST_F(ClosedForm, TaylorStabilityNumberOfToeCircles) {
    const double H = 10.0, c = 20.0, gamma = 20.0;
    struct Row {
        double beta, number;
    };
    for (const Row& row : {Row{89.5, 0.261}, Row{75.0, 0.219}, Row{60.0, 0.191}}) {
        SCOPED_TRACE(row.beta);
        const double crestX = H / std::tan(row.beta * kPi / 180.0);
        CCalcSection sec;
        sec.SetGround({{-60, 0}, {0, 0}, {crestX, H}, {crestX + 80, H}});
        CCalcStratum s;
        s.aPolygon = {{-60, -60}, {crestX + 80, -60}, {crestX + 80, H}, {crestX, H}, {0, 0}, {-60, 0}};
        s.dGammaT = s.dGammaSat = gamma;
        s.dC = c;
        s.dPhi = 0.0;
        sec.AddStratum(s);
        ASSERT_EQ(sec.Prepare(), 1);
        CCalcParams p;
        p.nCalcKind = 0;
        // the arc through the toe about (xc, yc), from the toe to where it reaches the crest
        auto toeFs = [&](double xc, double yc) {
            const double r = std::hypot(xc, yc), d = r * r - (H - yc) * (H - yc);
            if (yc <= H || d <= 0.0)
                return 1e30;
            const double xe = xc + std::sqrt(d);
            if (xe <= crestX + 0.05 || xe > crestX + 75)
                return 1e30;
            const double t1 = std::atan2(-yc, -xc), t2 = std::atan2(H - yc, xe - xc);
            const int n = 120;
            std::vector<dvkcalc::CDPoint2> pts;
            for (int k = 0; k <= n; ++k) {
                const double t = t1 + (t2 - t1) * k / n;
                pts.push_back({xc + r * std::cos(t), yc + r * std::sin(t)});
            }
            pts.front() = {0.0, 0.0};
            pts.back() = {xe, H};
            CCalcSlipSurface slip;
            if (slip.Build(pts, std::vector<int>(n, 0), std::vector<int>(n, 2)) != 1)
                return 1e30;
            double fsN = DVK_NODATA, fsQ = DVK_NODATA;
            MakeDriver(sec, slip, p)->KeisanFs(&fsN, &fsQ, nullptr);
            return fsN > 0.0 ? fsN : 1e30;
        };
        double bestX = 0.0, bestY = 0.0, best = 1e30;
        for (int i = 0; i <= 24; ++i)
            for (int j = 0; j <= 24; ++j) {
                const double xc = -12.0 + 1.0 * i, yc = H + 0.5 + 1.0 * j;
                const double fs = toeFs(xc, yc);
                if (fs < best)
                    best = fs, bestX = xc, bestY = yc;
            }
        for (double step = 0.5; step > 2e-3; step /= 2) // pattern search around the grid's best
            for (bool moved = true; moved;) {
                moved = false;
                for (auto [dx, dy] : {std::pair{step, 0.0}, {-step, 0.0}, {0.0, step}, {0.0, -step}}) {
                    const double fs = toeFs(bestX + dx, bestY + dy);
                    if (fs < best) {
                        best = fs, bestX += dx, bestY += dy, moved = true;
                    }
                }
            }
        ASSERT_LT(best, 1e30);
        const double number = c / (gamma * H * best);
        std::printf(
            "[ taylor   ] beta %5.1f  centre (%.2f, %.2f)  expected %.4f  actual %.4f  difference %+.2f %%\n",
            row.beta, bestX, bestY, row.number, number, 100.0 * (number / row.number - 1.0));
        EXPECT_NEAR(number, row.number, 0.015 * row.number);
    }
}
