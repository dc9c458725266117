// Pile ranges: the effective resistance along the surface and its two ranges, and the checks of a
// pile position against the surfaces entered by hand.
#include "PlanPileRange.h"

#include "PlanKickUp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Line = CPlanGeometry::Polyline;
using RuLine = CPlanPileRange::RuLine;
constexpr double kDeg = M_PI / 180.0;

// One stratum (c 10, phi 30°, gamma 18) under a slope from a crest at 20 to a toe at 10; the slip
// surface's strength types: 2 unless given per segment.
CCaseCalcModel Model(const Line& slip, const std::vector<int>& types = {}) {
    const Line ground{{0, 20}, {20, 20}, {40, 10}, {70, 10}};
    CCaseCalcModel m;
    m.section.SetGround(ground);
    CCalcStratum s;
    // The stratum is the ground line closed by two points at depth -200, far below the slip lines
    // used here, so their segments all lie inside this one stratum.
    s.aPolygon = ground;
    s.aPolygon.push_back({70, -200});
    s.aPolygon.push_back({0, -200});
    s.dGammaT = s.dGammaSat = 18.0;
    s.dC = 10.0;
    s.dPhi = 30.0;
    m.section.AddStratum(s);
    // Segment i takes types[i - 1], and segments past the end of the list fall back to 2. With
    // four points and types {5} the segments get 5, 2, 2.
    for (size_t i = 1; i < slip.size(); ++i)
        m.slip.AddLine(slip[i - 1], slip[i], i - 1 < types.size() ? types[i - 1] : 2);
    m.params = CCalcParams::WithStaticWidths();
    // Set after the params are assigned as a whole, which would overwrite it.
    m.params.dGammaW = 10.0;
    return m;
}

// Starts on the crest and ends on the flat ground at the toe, so the mass moves to the right.
const Line kSlip{{15, 20}, {25, 8}, {45, 6}, {58, 10}};

// Takes the model by value because Prepare works on the section; callers go on using their own
// model unchanged. A failed computation is recorded as a test failure, but the function still
// returns v.
CPlanTrialRunner::SFsPr Compute(CCaseCalcModel m) {
    m.section.Prepare();
    CPlanTrialRunner::SFsPr v;
    EXPECT_TRUE(CPlanTrialRunner::Compute(m, v));
    return v;
}

// The zero of f in [a, b] (f(a), f(b) of opposite signs) by bisection.
template <typename F> double Bisect(F f, double a, double b) {
    // Remembers which sign belongs to a, so the same loop handles rising and falling functions.
    // When f(a) is negative and f(m) is too, a moves to m; otherwise b does.
    const bool up = f(a) < 0.0;
    // 200 halvings shrink the interval to the resolution of a double, so no tolerance is needed.
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        ((f(m) < 0.0) == up ? a : b) = m;
    }
    return 0.5 * (a + b);
}

TEST(PlanPileRange, RuRunsFromZeroAtTheToeToMinusPrAtTheHeadAndTheRangesFollowIt) {
    const CCaseCalcModel m = Model(kSlip);
    // Asking for 1.3 times the slope's own factor guarantees a missing resistance, without which
    // there would be no range to check.
    const double planFs = 1.3 * Compute(m).dFsN;
    CPlanPileRange::SProfile p;
    ASSERT_TRUE(CPlanPileRange::Profile(m, planFs, false, p));
    ASSERT_GT(p.dPr, 0.0) << "the fixture needs a missing resistance";
    ASSERT_GE(p.ru.size(), 5u);
    EXPECT_EQ(p.nToeDir, 1);
    EXPECT_EQ(p.slices.size() + 1, p.ru.size());
    EXPECT_NEAR(p.ru.back().second, 0.0, 1e-9);     // the toe (right)
    EXPECT_NEAR(p.ru.front().second, -p.dPr, 1e-9); // the head: -Pr, form 0

    // the range "Pr": from the toe side's zero to the zero towards the head, found by bisection on
    // the sums at the boundaries
    const auto ru = [&](double x) { return CPlanPileRange::RuAt(p.ru, x); };
    const CPlanPileRange::SRange pr = CPlanPileRange::RangePr(p.ru, p.nToeDir);
    ASSERT_TRUE(pr.IsValid());
    // Finds the boundary with the greatest Ru, starting from the toe. It serves as the positive
    // end for the bisection, whose other end is the head at -Pr, and as the peak for the 0.7
    // level.
    double top = p.ru.back().first;
    for (const auto& b : p.ru)
        if (b.second > ru(top))
            top = b.first;
    EXPECT_NEAR(pr.x1, Bisect(ru, p.ru.front().first, top), 1e-6);
    EXPECT_LT(ru(pr.x1 - 0.01), 0.0);
    EXPECT_NEAR(pr.x2, p.ru.back().first, 1e-12) << "Ru is positive right up to the toe";
    EXPECT_GT(ru(pr.x2 - 0.01), 0.0);

    // the range "Pr07": 0.7 of the greatest Ru at both ends, more inside
    const CPlanPileRange::SRange pr07 = CPlanPileRange::RangePr07(p.ru, pr);
    ASSERT_TRUE(pr07.IsValid());
    EXPECT_GT(pr07.x1, pr.x1);
    EXPECT_LT(pr07.x2, pr.x2);
    EXPECT_NEAR(ru(pr07.x1), 0.7 * ru(top), 1e-9);
    EXPECT_NEAR(ru(pr07.x2), 0.7 * ru(top), 1e-9);
    EXPECT_LE(pr07.x1, top);
    EXPECT_GE(pr07.x2, top);

    // method 7 stores the same
    CTeikouData d;
    d.m_dPlanFs = planFs;
    CPlanTrialRunner runner;
    runner.SetModel(m);
    ASSERT_EQ(CPlanPileRange::RunTeikou(d, runner), QString());
    // Recomputes the whole slip on a copy with the planned factor in its params, because the
    // missing resistance is measured against that factor. m itself stays as Profile saw it.
    const CPlanTrialRunner::SFsPr whole = [&] {
        CCaseCalcModel w = m;
        w.params.dPlanFsN = planFs;
        return Compute(w);
    }();
    EXPECT_NEAR(d.m_dFs, whole.dFsN, 1e-12);
    EXPECT_NEAR(d.m_dPr, whole.dPrN, 1e-9);
    // Compared exactly: the stored limits have to be the same numbers that Profile and the two
    // range functions gave above.
    EXPECT_EQ(d.m_dX1Pr, pr.x1);
    EXPECT_EQ(d.m_dX2Pr, pr.x2);
    EXPECT_EQ(d.m_dX1Pr07, pr07.x1);
    EXPECT_EQ(d.m_dX2Pr07, pr07.x2);
}

TEST(PlanPileRange, RangesOfDrawnLines) {
    // The expected limits follow from linear interpolation. In the first case Ru crosses zero at 2
    // * 4/6 = 4/3, and 0.7 of the peak 10 is reached at 2 + 2 * 5/8 = 3.25 and 4 + 2 * 3/10 = 4.6.
    // In the third, the negative stretch beside the toe is passed over: the range ends at 2 + 2 *
    // 6/8 = 3.5, and the level 4.2 gives 1.64 and 2.45.
    const struct {
        const char* what;
        RuLine ru;
        int toeDir;
        double x1, x2, x1_07, x2_07;
    } cases[] = {
        {"toe right, zero towards the head", {{0, -4}, {2, 2}, {4, 10}, {6, 0}}, 1, 4.0 / 3.0, 6, 3.25, 4.6},
        {"toe left", {{0, 0}, {2, 10}, {4, 2}, {6, -4}}, -1, 0, 14.0 / 3.0, 1.4, 2.75},
        {"a driving slice at the toe comes first",
         {{0, -4}, {2, 6}, {4, -2}, {6, 0}},
         1,
         0.8,
         3.5,
         1.64,
         2.45},
        {"positive to the head", {{0, 3}, {2, 10}, {4, 0}}, 1, 0, 4, 8.0 / 7.0, 2.6},
        {"no positive Ru", {{0, -3}, {2, -1}, {4, 0}}, 1, DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA},
    };
    for (const auto& c : cases) {
        const auto pr = CPlanPileRange::RangePr(c.ru, c.toeDir);
        // Gets the first range as input, so for a line without positive Ru it also shows that an
        // invalid range stays invalid.
        const auto pr07 = CPlanPileRange::RangePr07(c.ru, pr);
        EXPECT_NEAR(pr.x1, c.x1, 1e-12) << c.what;
        EXPECT_NEAR(pr.x2, c.x2, 1e-12) << c.what;
        EXPECT_NEAR(pr07.x1, c.x1_07, 1e-12) << c.what;
        EXPECT_NEAR(pr07.x2, c.x2_07, 1e-12) << c.what;
    }
}

TEST(PlanPileRange, RefusalsLeaveTheBlocksAlone) {
    CPlanTrialRunner runner;
    runner.SetModel(Model(kSlip));
    CTeikouData t;
    // A marker value, which must still be there after the refusal.
    t.m_dX1Pr = 5;
    EXPECT_FALSE(CPlanPileRange::RunTeikou(t, runner).isEmpty()) << "no planned Fs";
    EXPECT_EQ(t.m_dX1Pr, 5);

    CKuihaniData k;
    k.m_mode[0].m_dStart = 30, k.m_mode[0].m_dEnd = 40, k.m_mode[0].m_dStep = 0;
    // A result from before the runs. It is still counted at the end, so a refused run must not
    // empty the list before its input has been checked.
    k.m_mode[0].m_result.Add(std::make_unique<CKuihaniResult>());
    EXPECT_FALSE(CPlanPileRange::RunKuihani(k, runner).isEmpty()) << "step 0";
    // Each fault is put right before the next is introduced, so every refusal has a cause of its
    // own.
    k.m_mode[0].m_dStep = 5;
    k.m_kick.m_nSource = 1; // own strength, not entered
    EXPECT_FALSE(CPlanPileRange::RunKuihani(k, runner).isEmpty());
    k.m_kick.m_nSource = 0;
    k.m_below.m_nAngleFlag = 1; // given angle, not entered
    EXPECT_FALSE(CPlanPileRange::RunKuihani(k, runner).isEmpty());
    EXPECT_EQ(k.m_mode[0].m_result.GetSize(), 1);
}

TEST(PlanPileRange, PileChecksEqualTheSurfacesEnteredByHand) {
    const CCaseCalcModel base = Model(kSlip);
    const double t30 = std::tan(30.0 * kDeg);
    // the pile at x = 40 on (25,8)-(45,6): y 6.5; at elevation 7 on the toe side: (48.25, 7)
    const Line kick40{{15, 20}, {25, 8}, {40, 6.5}, {40 + 3.5 / t30, 10}};
    // below the pile at 45°: up the slope face to (33, 13.5); at 30°: up to the crest (40 - 13.5/t, 20);
    const Line below45{{33, 13.5}, {40, 6.5}, {45, 6}, {58, 10}};
    // The 30° line has risen only to about 18.05 at x = 20, still under the crest, so it runs on
    // and comes out at x of about 16.62. The 45° line meets the slope face earlier: 46.5 - x = 30
    // - x/2 gives x = 33.
    const Line below30{{40 - 13.5 / t30, 20}, {40, 6.5}, {45, 6}, {58, 10}};
    // Elevation 7 lies a quarter of the way up the segment from (45,6) to (58,10), so x = 45 +
    // 13/4 = 48.25. From there 3 m of rise at 30° ends at about x = 53.45.
    const Line kick48{{15, 20}, {25, 8}, {45, 6}, {48.25, 7}, {48.25 + 3 / t30, 10}};
    // below the pile at elevation 7 the wedge up to the ground in front has no driving force: no Fs
    const Line noFs;
    // The source codes do not mean the same for both checks. Source 0 keeps the stratum values
    // (type 2) for the kick-up surface but means c = 0 (type 3) for the one below the pile, where
    // 2 stands for the stratum values. Source 1 is the own strength, type 5, in both.
    const struct {
        const char* what;
        int mode;
        double v;
        int kickSource, belowSource, belowAngleFlag;
        Line kick, below;
        int kickType, belowType; // strength type of the new segment
    } cases[] = {
        {"x, stratum values, below at the given 45°", 0, 40, 0, 2, 1, kick40, below45, 2, 2},
        {"x, below with c = 0", 0, 40, 0, 0, 0, kick40, below30, 2, 3},
        {"x, own strengths", 0, 40, 1, 1, 1, kick40, below45, 5, 5},
        {"elevation", 1, 7, 0, 2, 0, kick48, noFs, 2, 2},
    };
    const double planFs = 1.3 * Compute(base).dFsN;
    for (const auto& c : cases) {
        CKuihaniData d;
        d.m_nMode = c.mode;
        CKuihaniMode& md = d.m_mode[static_cast<size_t>(c.mode)];
        // Equal start and end give a single position, so exactly one result row is expected.
        md.m_dStart = md.m_dEnd = c.v;
        md.m_dStep = 1;
        d.m_kick.m_nSource = c.kickSource;
        d.m_kick.m_kyoudo = {4.0, 30.0}; // own phi 30: the default angle stays 30°
        d.m_below.m_nSource = c.belowSource;
        d.m_below.m_kyoudo = {3.0, 20.0};
        d.m_below.m_nAngleFlag = c.belowAngleFlag;
        d.m_below.m_dAngle = 45.0;
        d.m_whole.m_dPlanFsN = planFs;
        CPlanTrialRunner runner;
        runner.SetModel(base);
        ASSERT_EQ(CPlanPileRange::RunKuihani(d, runner), QString()) << c.what;
        ASSERT_EQ(md.m_result.GetSize(), 1) << c.what;
        const CKuihaniResult* r = md.m_result.GetAt(0);
        ASSERT_TRUE(r) << c.what;

        // The new segment is the last of the kick-up surface, so the types of the existing ones
        // come first: kick40 has four points, three segments and the types 2, 2, kickType. Below
        // the pile the new segment is the first, so a list of one type is enough there.
        std::vector<int> kickTypes(c.kick.size() - 2, 2);
        kickTypes.push_back(c.kickType);
        CCaseCalcModel kick = Model(c.kick, kickTypes);
        kick.params.dSpecC[1] = 4.0, kick.params.dSpecPhi[1] = 30.0;
        EXPECT_NEAR(r->m_dKickFsN, Compute(kick).dFsN, 1e-9) << c.what;
        // A surface without a factor leaves only its own value unset; the row and the kick-up
        // result must still be there.
        if (c.below.empty()) {
            EXPECT_FALSE(IsValidValue(r->m_dBelowFsN)) << c.what;
        } else {
            CCaseCalcModel below = Model(c.below, {c.belowType});
            below.params.dSpecC[1] = 3.0, below.params.dSpecPhi[1] = 20.0;
            EXPECT_NEAR(r->m_dBelowFsN, Compute(below).dFsN, 1e-9) << c.what;
        }
        // The last but one point of the kick-up surface is the pile: x = 40 for the first three
        // cases and 48.25 for the one given by elevation.
        EXPECT_NEAR(r->m_dX, c.kick[c.kick.size() - 2].x, 1e-12) << c.what;

        CCaseCalcModel whole = base;
        whole.params.dPlanFsN = planFs;
        const CPlanTrialRunner::SFsPr w = Compute(whole);
        EXPECT_NEAR(r->m_dPrN, w.dPrN, 1e-9) << c.what;
        EXPECT_GT(r->m_dPrN, 0.0) << c.what;
    }
}

TEST(PlanPileRange, APileOffTheSurfaceIsANullRowAndALeftToeIsMirrored) {
    // Negating x alone would make the points run right to left, so the order is reversed as well.
    // kSlip then starts at (-58, 10) and ends at (-15, 20).
    auto mirror = [](const Line& l) {
        Line out(l.rbegin(), l.rend());
        for (auto& p : out)
            p.x = -p.x;
        return out;
    };
    CCaseCalcModel m = Model(mirror(kSlip));
    {
        const Line ground{{-70, 10}, {-40, 10}, {-20, 20}, {0, 20}};
        // Model built the section for the slope falling to the right. It is replaced whole, as
        // adding the mirrored stratum to it would leave both in place; the slip lines stay.
        m.section = CCalcSection();
        m.section.SetGround(ground);
        CCalcStratum s;
        s.aPolygon = ground;
        s.aPolygon.push_back({0, -200});
        s.aPolygon.push_back({-70, -200});
        s.dGammaT = s.dGammaSat = 18.0;
        s.dC = 10.0;
        s.dPhi = 30.0;
        m.section.AddStratum(s);
    }
    CKuihaniData d;
    // Gives two positions, -100 and -40. The first lies beyond the slip's left end at -58, the
    // second mirrors the pile at x = 40 of the test above.
    d.m_mode[0].m_dStart = -100, d.m_mode[0].m_dEnd = -40, d.m_mode[0].m_dStep = 60;
    d.m_below.m_nSource = 2;
    d.m_below.m_nAngleFlag = 1;
    d.m_below.m_dAngle = 45.0;
    CPlanTrialRunner runner;
    runner.SetModel(m);
    ASSERT_EQ(CPlanPileRange::RunKuihani(d, runner), QString());
    ASSERT_EQ(d.m_mode[0].m_result.GetSize(), 2);
    // The position that misses the surface keeps its place as null, so the valid pile is found at
    // index 1.
    EXPECT_FALSE(d.m_mode[0].m_result.GetAt(0));
    const CKuihaniResult* r = d.m_mode[0].m_result.GetAt(1);
    ASSERT_TRUE(r);
    CCaseCalcModel below = m;
    // Only the slip lines are replaced; the copy keeps the mirrored section, so both factors come
    // from the same ground.
    below.slip.Clear();
    const Line hand = mirror(Line{{33, 13.5}, {40, 6.5}, {45, 6}, {58, 10}});
    for (size_t i = 1; i < hand.size(); ++i)
        below.slip.AddLine(hand[i - 1], hand[i]);
    EXPECT_NEAR(r->m_dBelowFsN, Compute(below).dFsN, 1e-9);
}

} // namespace
