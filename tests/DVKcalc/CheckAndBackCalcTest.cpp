// Readiness codes of a section, back-calculation of C and tan phi, slip-surface building and method names.
#include "BenchmarkSections.h"
#include "EngineFixture.h"
#include "HandSection.h"

#include "CalcDriver.h"
#include "CircleCalc.h"

#include <cmath>
#include <tuple>
#include <functional>

namespace {

// Runs the slope-stability engine on hand-made and benchmark sections and compares independent
// routes to the same value. The back-calculation tests solve for a strength pair, feed it back as
// dRevC and dRevPhi into a fresh calculation, and expect the assumed Fs again. The solver works
// with tan phi while the parameters hold phi in degrees, so the two are joined by atan and kPi.
// The slip-surface tests check built geometry against circles and tangency, and one of them also
// checks the resulting Fs.
constexpr double kPi = 3.14159265358979323846;

// Each fixture has exactly the fault its code names.
struct CodeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits, as GoogleTest requires.
    const char* name;
    int code;
    // Changes freshly built objects in place before the check runs, so one row's fault cannot leak
    // into another.
    std::function<void(CCalcSection&, CCalcSlipSurface&, CCalcParams&)> spoil;
};

class CheckCodes : public EngineTestP<CodeCase> {};

TEST_P(CheckCodes, FixtureGivesItsCode) {
    CCalcSection sec = HandSection(true);
    CCalcSlipSurface slip = HandSlip();
    CCalcParams p;
    GetParam().spoil(sec, slip, p);
    EXPECT_EQ(CSliceList::CheckFsCalculatable(&sec, &slip, p), GetParam().code);
    CSliceList list;
    // With the table below this holds for codes 3 to 8. Codes 0, 1, 2 and 9 are asserted through
    // CheckFsCalculatable alone. A new row with a code above 9 would also have to be returned by
    // SetSliceArray.
    if (GetParam().code >= 3 && GetParam().code != 9)
        EXPECT_EQ(list.SetSliceArray(sec, slip, p), GetParam().code);
}

// One row for each code from 0 to 9; the first changes nothing and proves that the unspoilt
// fixture is calculable, so the other codes come from their own faults.
const CodeCase kCodeCases[] = {
    {"Calculable", 0, [](CCalcSection&, CCalcSlipSurface&, CCalcParams&) {}},
    {"NoSlipSurface", 1, [](CCalcSection&, CCalcSlipSurface& s, CCalcParams&) { s.Clear(); }},
    {"NoTopography", 2, [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) { sec.SetGround({}); }},
    {"BaseOutsideEveryStratum", 3,
     [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) {
         // Left of x = 6 this outline covers only y from 1.5 to 2, so a slice base lower than that
         // falls outside it there.
         sec.GetStratumRef(1).aPolygon = {{0, 1.5}, {12, 1.5}, {12, 0}, {8, 0}, {6, 2}, {0, 2}};
     }},
    {"StratumWithoutProperty", 4,
     [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) { sec.GetStratumRef(1).bHasProperty = false; }},
    {"GammaSatMissingBelowWater", 5,
     [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) { sec.GetStratumRef(1).dGammaSat = DVK_NODATA; }},
    {"StratumStrengthMissing", 6,
     [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) { sec.GetStratumRef(0).dPhi = DVK_NODATA; }},
    {"SpecifiedStrengthMissing", 7,
     [](CCalcSection&, CCalcSlipSurface& s, CCalcParams& p) {
         s = HandSlip(2, 5);
         p.dSpecC[0] = 3.0;
         p.dSpecPhi[0] = 25.0; // specified 1 is set, the surface uses specified 2
     }},
    {"SurfaceAboveTheGround", 8,
     [](CCalcSection&, CCalcSlipSurface& s, CCalcParams&) { s = CCalcSlipSurface::Circle(6, 30, 20); }},
    {"LoadWithUnsetItems", 9,
     [](CCalcSection& sec, CCalcSlipSurface&, CCalcParams&) {
         CCalcLoad l;
         l.dX1 = 3.0;
         l.dQ1 = 10.0; // distributed, without its end
         sec.AddLoad(l);
     }},
};

// The lambda replaces the default numeric suffix, giving names such as
// Codes/CheckCodes.FixtureGivesItsCode/Calculable.
INSTANTIATE_TEST_SUITE_P(Codes, CheckCodes, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BackCalc : public EngineTest {};

// Fellenius (linear): the intercepts put Fs exactly at the assumed value; the line is straight.
TEST_F(BackCalc, LinearKindsHitTheAssumedFs) {
    CCalcSection sec = HandSection(true);
    CCalcSlipSurface slip = HandSlip(2, 0); // the upper piece keeps stratum A, the lower is back-calculated
    for (int kind : {0, 2, 8}) {
        for (int quake : {0, 2}) {
            // Packs both loop values into one number: 82 in a failure message means kind 8 with
            // quake 2.
            SCOPED_TRACE(kind * 10 + quake);
            CCalcParams p;
            p.nCalcKind = kind;
            p.nQuake = quake;
            p.dKh = 0.1;
            p.nNU0 = 0;
            auto drv = MakeDriver(sec, slip, p);
            double c0, t0;
            // c0 is the cohesion needed when tan phi is 0, and t0 the tan phi needed when c is 0.
            // Together they fix the whole line of pairs that give Fs = 1.1.
            ASSERT_TRUE(drv->KeisanReverse(nullptr, &c0, &t0, 1.1));
            ASSERT_GT(c0, 0.0);
            ASSERT_GT(t0, 0.0);
            // Both intercepts and one point between them. The third lies on the straight line c/c0
            // + t/t0 = 1, since 1/4 + 3/4 = 1.
            for (auto [c, t] : {std::pair{c0, 0.0}, std::pair{0.0, t0}, std::pair{c0 / 4, 0.75 * t0}}) {
                CCalcParams q = p;
                q.dRevC = c;
                q.dRevPhi = std::atan(t) * 180.0 / kPi;
                auto d2 = MakeDriver(sec, slip, q);
                double fsN, fsQ;
                d2->KeisanFs(&fsN, &fsQ, nullptr);
                // The assumed Fs belongs to the seismic state when quake is 2 and to the ordinary
                // state when it is 0, so the matching output has to be compared.
                EXPECT_NEAR(quake == 2 ? fsQ : fsN, 1.1, 1e-9);
            }
            // The two conversions must undo each other: a quarter of c0 leaves three quarters of
            // t0, and the reverse.
            EXPECT_NEAR(drv->KeisanTFFromC(nullptr, c0 / 4, 1.1), 0.75 * t0, 1e-12);
            EXPECT_NEAR(drv->KeisanCFromTF(nullptr, 0.75 * t0, 1.1), c0 / 4, 1e-9);
        }
    }
}

// Bishop (not linear): the numerical line passes through points of Fs = assumed Fs.
TEST_F(BackCalc, BishopLineIsSolvedNumerically) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    sec.Prepare();
    const double fs0 = 1.2;
    // The closing 0 marks the arc as back-calculated, as in HandSlip(2, 0). Without such a piece
    // there would be no strength to solve for.
    CCalcSlipSurface slip = CCalcSlipSurface::Circle(29.07, 55.495, 30.4956368485163, 0);
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = 50;
    auto drv = MakeDriver(sec, slip, p);
    double c0, t0;
    ASSERT_TRUE(drv->KeisanReverse(nullptr, &c0, &t0, fs0));
    const double cMid = 0.4 * c0;
    const double tMid = drv->KeisanTFFromC(nullptr, cMid, fs0);
    ASSERT_TRUE(IsValidValue(tMid));
    // A straight line would give 0.6 * t0 at 0.4 * c0, but Bishop's need not be straight, so only
    // the bounds are asserted here.
    EXPECT_GT(tMid, 0.0);
    EXPECT_LT(tMid, t0);
    EXPECT_NEAR(drv->KeisanCFromTF(nullptr, tMid, fs0), cMid, 1e-6);
    for (auto [c, t] : {std::pair{c0, 0.0}, std::pair{0.0, t0}, std::pair{cMid, tMid}}) {
        CCalcParams q = p;
        q.dRevC = c;
        q.dRevPhi = std::atan(t) * 180.0 / kPi;
        // Uses the circle calculation instead of the driver that produced the pairs, so the two
        // routes have to agree as well.
        CCircleCalc calc(sec, q);
        CCircleResult r;
        ASSERT_EQ(calc.Evaluate(29.07, 55.495, 30.4956368485163, r, 0), 0) << c << " " << t;
        EXPECT_NEAR(r.dFsN, fs0, 1e-6);
    }
    // the search's back-calculation of a circle gives the same intercepts
    CCircleCalc calc(sec, p);
    CCircleResult r;
    // Reverse takes no circle of its own and works on the one evaluated here, so this call must
    // come first. p carries no back-calculated strength, which is why the Fs is not looked at.
    calc.Evaluate(29.07, 55.495, 30.4956368485163, r, 0);
    double c1, t1;
    ASSERT_EQ(calc.Reverse(fs0, c1, t1), 1);
    EXPECT_NEAR(c1, c0, 1e-9 * c0);
    EXPECT_NEAR(t1, t0, 1e-9 * t0);
}

// The back-calculation leaves the slice list's forces and sums as the safety-factor calculation does,
// in both states, besides its own sums.
TEST_F(BackCalc, ReverseFillsTheForceSums) {
    CCalcSection sec = bench::MakeSection("acads-1a");
    sec.Prepare();
    CCalcSlipSurface slip = CCalcSlipSurface::Circle(29.07, 55.495, 30.4956368485163, 0);
    for (int kind : {0, 4}) {
        for (int quake : {1, 2}) {
            SCOPED_TRACE(kind * 10 + quake);
            CCalcParams p;
            p.nCalcKind = kind;
            p.nQuake = quake;
            p.dKh = 0.1;
            p.nSliceCount = 25;
            // Both drivers get this same strength, because the safety-factor run has no Fs for a
            // back-calculated arc without one.
            p.dRevC = 5.0;
            p.dRevPhi = 15.0;
            auto back = MakeDriver(sec, slip, p);
            double c0, t0;
            ASSERT_TRUE(back->KeisanReverse(nullptr, &c0, &t0, 1.2));
            auto fs = MakeDriver(sec, slip, p);
            fs->KeisanFsPr(nullptr, nullptr, nullptr, nullptr, 1.2, 1.1, nullptr);
            const CSliceList* a = back->GetSliceList();
            const CSliceList* b = fs->GetSliceList();
            // Keeps the comparisons below from passing merely because both lists were left at
            // zero.
            EXPECT_GT(a->GetTotalS(), 0.0);
            // EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so the two paths may
            // differ by rounding but not by method.
            for (auto [name, x, y] : {std::tuple{"S", a->GetTotalS(), b->GetTotalS()},
                                      std::tuple{"T", a->GetTotalT(), b->GetTotalT()},
                                      std::tuple{"N", a->GetTotalN(), b->GetTotalN()},
                                      std::tuple{"Se", a->GetTotalSe(), b->GetTotalSe()},
                                      std::tuple{"T+Te", a->GetTotalTTe(), b->GetTotalTTe()},
                                      std::tuple{"N-Ne", a->GetTotalNNe(), b->GetTotalNNe()}})
                EXPECT_DOUBLE_EQ(x, y) << name;
            EXPECT_TRUE(IsValidValue(a->GetSumSC0()));
            EXPECT_GT(a->GetSumSF0(), 0.0);
        }
    }
}

TEST_F(BackCalc, NothingVariesWithoutBackCalculatedStrength) {
    CCalcSection sec = HandSection();
    CCalcSlipSurface slip = HandSlip();
    auto drv = MakeDriver(sec, slip, CCalcParams());
    double c0, t0;
    // Failure is reported twice: by the return value and by writing a no-data value to c0, which
    // starts uninitialised here.
    EXPECT_FALSE(drv->KeisanReverse(nullptr, &c0, &t0, 1.2));
    EXPECT_FALSE(IsValidValue(c0));
    EXPECT_FALSE(IsValidValue(drv->KeisanTFFromC(nullptr, 1.0, 1.2)));
}

// A back-calculated surface without a bound record has no Fs.
TEST_F(BackCalc, UnboundBackCalculatedStrengthGivesNoFs) {
    CCalcSection sec = HandSection();
    // Both pieces are back-calculated, while the default parameters bind no strength to them.
    CCalcSlipSurface slip = HandSlip(0, 0);
    auto drv = MakeDriver(sec, slip, CCalcParams());
    double fsN, fsQ, prN, prQ;
    drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, 1.2, 1.1, nullptr);
    EXPECT_FALSE(IsValidValue(fsN));
    EXPECT_FALSE(IsValidValue(prN));
}

class SlipBuild : public EngineTest {};

// A three-point arc through points of a circle computes as the circle itself.
TEST_F(SlipBuild, ThreePointArcEqualsTheCircle) {
    CCalcSection sec = bench::MakeSection("fredlund-krahn-1977");
    sec.Prepare();
    const double xc = 120, yc = 90, r = 80;
    // Lower half of the circle, real only for x within 80 of the centre: y(45) is about 62.2,
    // y(120) is 10 and y(190) about 51.3.
    auto y = [&](double x) { return yc - std::sqrt(r * r - (x - xc) * (x - xc)); };
    CCalcSlipSurface drawn;
    // Style 1 on the first segment makes one arc of all three points, so the style of the second
    // segment adds no piece of its own.
    ASSERT_EQ(drawn.Build({{45, y(45)}, {120, y(120)}, {190, y(190)}}, {1, 0, 0}, {2, 2, 2}), 1);
    ASSERT_TRUE(drawn.IsSingleArc());
    EXPECT_NEAR(drawn.GetPiece(0).dR, r, 1e-9);
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = 60;
    auto drv = MakeDriver(sec, drawn, p);
    double fsN, fsQ;
    drv->KeisanFs(&fsN, &fsQ, nullptr);
    CCircleCalc calc(sec, p);
    CCircleResult res;
    calc.Evaluate(xc, yc, r, res);
    EXPECT_NEAR(fsN, res.dFsN, 1e-9);
}

// Tangent styles: the arc meets its straight neighbours without a kink.
TEST_F(SlipBuild, TangentArcsJoinSmoothly) {
    using P = dvkcalc::CDPoint2;
    struct Row {
        std::vector<P> pts;
        std::vector<int> styles;
        // Index among the built pieces, which also picks the arc's entry in styles.
        int arcPiece;
    } rows[] = {
        {{{0, 10}, {5, 5}, {12, 3}}, {0, 2, 0}, 1},              // point + tangent
        {{{0, 10}, {6, 4}, {12, 3}}, {3, 0, 0}, 0},              // tangent + point
        {{{0, 10}, {4, 6}, {9, 3}, {14, 2.5}}, {0, 4, 0, 0}, 1}, // tangent + tangent, end slides
        {{{0, 10}, {4, 6}, {9, 3}, {14, 2.5}}, {0, 5, 0, 0}, 1}, // tangent + tangent, start slides
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.styles[row.arcPiece == 0 ? 0 : 1]);
        CCalcSlipSurface s;
        ASSERT_EQ(s.Build(row.pts, row.styles, {2, 2, 2, 2}), 1);
        const CCalcSlipPiece& arc = s.GetPiece(row.arcPiece);
        ASSERT_TRUE(arc.bArc);
        for (int side : {0, 1}) {
            const int nb = row.arcPiece + (side ? 1 : -1);
            // The arc in the first two rows is at one end of the surface and has a single
            // neighbour; in the last two it has one on each side.
            if (nb < 0 || nb >= s.GetPieceCount())
                continue;
            const CCalcSlipPiece& line = s.GetPiece(nb);
            ASSERT_FALSE(line.bArc);
            const P j = side ? arc.p2 : arc.p1;
            EXPECT_NEAR(std::hypot(j.x - arc.dXc, j.y - arc.dYc), arc.dR, 1e-9);
            const double dx = line.p2.x - line.p1.x, dy = line.p2.y - line.p1.y;
            // radius at the joint is perpendicular to the straight piece
            const double dot = ((j.x - arc.dXc) * dx + (j.y - arc.dYc) * dy) / (arc.dR * std::hypot(dx, dy));
            // dot is the cosine of the angle between radius and line, so 0 means tangency. Styles
            // 4 and 5 are tangent at both ends, style 2 only where the arc starts and style 3 only
            // where it ends.
            if (row.styles[row.arcPiece == 0 ? 0 : 1] >= 4 || (row.styles[0] == 3 && side == 1) ||
                (row.styles[1] == 2 && side == 0))
                EXPECT_NEAR(dot, 0.0, 1e-9) << "side " << side;
            // Where a tangent style slides the joint away from the drawn point, the straight piece
            // has to end at the new position, or the surface would have a gap.
            EXPECT_NEAR(side ? line.p1.x : line.p2.x, j.x, 1e-9);
        }
    }
}

// Ends drawn below the ground are prolonged up to it.
TEST_F(SlipBuild, EndsBelowTheGroundAreExtended) {
    CCalcSection sec = HandSection();
    CCalcSlipSurface slip;
    slip.Build({{3, 2.5}, {4, 1}, {7, 0.25}}, {0, 0}, {2, 2});
    CSliceList list;
    ASSERT_EQ(list.SetSliceArray(sec, slip, CCalcParams()), 0);
    const auto& info = list.Info();
    EXPECT_NEAR(sec.GroundY(info.xLeft), info.yLeft, 1e-9);
    EXPECT_NEAR(sec.GroundY(info.xRight), info.yRight, 1e-9);
    EXPECT_LT(info.xLeft, 3.0);
    EXPECT_GT(info.xRight, 7.0);
    // along the end directions
    EXPECT_NEAR((info.yLeft - 2.5) / (info.xLeft - 3.0), -1.5, 1e-9);
    // The slopes come from the drawn end segments: (1 - 2.5) / (4 - 3) = -1.5 on the left and
    // (0.25 - 1) / (7 - 4) = -0.25 on the right.
    EXPECT_NEAR((info.yRight - 0.25) / (info.xRight - 7.0), -0.25, 1e-9);
}

TEST(CalcNames, TextsOfTheKinds) {
    struct Row {
        // Variant numbers, with -1 for none. Kind 1 is told apart by tansui, kind 5 by janbu and
        // kind 6 by shin; the kind 10 row sets all three.
        int kind, tansui, janbu, shin;
        const char* text;
    } rows[] = {{0, -1, -1, -1, "Fellenius法"},
                {1, 3, -1, -1, "修正Fellenius法(フィルダム法)"},
                {1, 4, -1, -1, "修正Fellenius法(道路土工式・基準水面法)"},
                {3, -1, -1, -1, "Fellenius法(R/a補正)"},
                {4, -1, -1, -1, "簡易Bishop法"},
                {5, -1, 1, -1, "簡易Janbu法(自由地下水対応)"},
                {6, -1, -1, 2, "SHIN-Janbu法(単独すべり)"},
                {8, -1, -1, -1, "修正Fellenius法(道路土工式)"},
                {9, -1, -1, -1, "Fellenius法(土地改良基準)"},
                {10, 3, 1, 2, "宅地防災マニュアル(二次元の分割法)"},
                {11, -1, -1, -1, ""},
                {1, 6, -1, -1, ""}};
    // The literals are decoded as UTF-8, so the compiler must also store narrow strings as UTF-8
    // for the Japanese texts to match.
    for (const Row& r : rows)
        EXPECT_EQ(CCalcDriver::CalcNameFromID(r.kind, r.tansui, r.janbu, r.shin), QString::fromUtf8(r.text));
}

} // namespace
