// Groundwater lowering, groundwater by survey and the kick-up of the slip surface: the trials against
// the infinite-slope closed form and against the same water line or slip surface drawn by hand.
#include "PlanKickUp.h"
#include "PlanWaterTrials.h"

#include "PlanFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Line = CPlanGeometry::Polyline;
// Multiplying by this turns degrees into radians and dividing turns radians back into degrees;
// both directions are used below.
constexpr double kDeg = M_PI / 180.0;

// A section of one stratum under the ground line, with a slip surface through the given points.
CCaseCalcModel Model(const Line& ground, const Line& slip, double c, double phi, double gamma, int kind = 0) {
    // Builds the model the trials start from: ground, one stratum, slip surface and parameters,
    // but no water line. A test that needs water adds it through WithWater.
    CCaseCalcModel m;
    m.section.SetGround(ground);
    CCalcStratum s;
    // The polygon follows the ground line to its last point, then drops to y = -200 under that
    // point and returns under the first one. The slip surfaces used here lie well above that base,
    // so they stay inside the stratum.
    s.aPolygon = ground;
    s.aPolygon.push_back({ground.back().x, -200});
    s.aPolygon.push_back({ground.front().x, -200});
    // The same unit weight above and below the water line means that moving the water changes the
    // pore pressure but not the weight of the soil. The closed form, which has a single gamma,
    // depends on this.
    s.dGammaT = s.dGammaSat = gamma;
    s.dC = c;
    s.dPhi = phi;
    m.section.AddStratum(s);
    // n points give n - 1 segments, so the index starts at 1 and each step joins a point to the
    // one before it.
    for (size_t i = 1; i < slip.size(); ++i)
        m.slip.AddLine(slip[i - 1], slip[i]);
    m.params = CCalcParams::WithStaticWidths();
    m.params.nCalcKind = kind;
    // LongSlope::ClosedForm repeats this value as a literal 10.0; the two have to change together.
    m.params.dGammaW = 10.0;
    return m;
}

// Reference value for a model drawn by hand, computed without the trial classes under test.
// Prepare has to run on the section before Compute, and since the argument is const both work on a
// copy. A failed Compute is recorded by EXPECT_TRUE, but the function still returns, so the
// caller's comparison runs as well.
double Fs(const CCaseCalcModel& m) {
    CCaseCalcModel copy = m;
    copy.section.Prepare();
    CPlanTrialRunner::SFsPr v;
    EXPECT_TRUE(CPlanTrialRunner::Compute(copy, v));
    return v.dFsN;
}

// Takes the model by value and returns the changed copy, so one base model can serve several water
// lines.
CCaseCalcModel WithWater(CCaseCalcModel m, Line water) {
    m.section.SetWaterLevel(std::move(water));
    return m;
}

// A slope of 15° and 1000 m, with a slip plane 4 m deep under it closing nearly vertically at both
// ends, computed by the kind whose pore term is u·b·cosα (the closed form's parallel seepage).
struct LongSlope {
    // z is measured vertically, not at right angles to the slope: the slip plane below is Yg(x) -
    // z.
    static constexpr double beta = 15.0, z = 4.0, c = 5.0, phi = 30.0, gamma = 20.0;
    // Height of the sloping part, from about 267.9 at x = 0 down to 0 at x = 1000. It holds only
    // between those two ends; the flat stretches beyond them take the constant heights Yg(0) and
    // 0.
    static double Yg(double x) { return (1000.0 - x) * std::tan(beta * kDeg); }
    Line ground{{-100, Yg(0)}, {0, Yg(0)}, {1000, 0}, {1100, 0}};
    CCaseCalcModel model;
    LongSlope() {
        // Each end drops the full 4 m within 0.01 m of x. The plane between them is about 960 m
        // long, so the ends, which the closed form knows nothing of, carry very little weight in
        // Fs.
        const Line slip{{20, Yg(20)}, {20.01, Yg(20.01) - z}, {979.99, Yg(979.99) - z}, {980, Yg(980)}};
        // The water line starts as the ground line itself, so a lowering of d leaves z - d of
        // water above the slip plane.
        model = WithWater(Model(ground, slip, c, phi, gamma, 2), ground);
    }
    // m is the share of the depth z that lies under water, from 0 (dry) to 1 (water at the
    // ground). With these values the denominator is 80 · 0.25 = 20, which gives Fs of about 1.33
    // for m = 1, 1.87 for m = 0.5 and 2.40 for m = 0.
    static double ClosedForm(double m) {
        const double b = beta * kDeg;
        return (c + (gamma - m * 10.0) * z * std::cos(b) * std::cos(b) * std::tan(phi * kDeg)) /
               (gamma * z * std::sin(b) * std::cos(b));
    }
};

TEST(PlanWater, ParallelLoweringFollowsTheInfiniteSlope) {
    LongSlope slope;
    CPlanTrialRunner runner;
    runner.SetModel(slope.model);
    CGroundWaterData d;
    d.m_nMode = 0;
    // From 0 to 4 m in steps of 2 m gives three trials, 0, 2 and 4 m, with both limits included.
    d.m_dMin[0] = 0.0;
    d.m_dMax[0] = LongSlope::z;
    d.m_dStep[0] = LongSlope::z / 2;
    // Run answers with an empty string on success and with a message on refusal, so comparing with
    // QString() also prints the reason if it fails.
    ASSERT_EQ(CPlanWaterTrials::Run(d, runner), QString());
    ASSERT_EQ(d.m_result[0].GetSize(), 3);
    // The saturated share left by each trial, m = 1 - lowering / z, in the order of the trials.
    const double m[] = {1.0, 0.5, 0.0};
    for (int i = 0; i < 3; ++i) {
        const CWaterChangeResult* r = d.m_result[0].GetAt(i);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->m_dChange, LongSlope::z * (1.0 - m[i]));
        // The ratio is compared, so the tolerance is 0.5 % of Fs at every water level. Exact
        // agreement cannot be expected, because the modelled slope has ends and the closed form
        // has none.
        EXPECT_NEAR(r->m_dFsN / LongSlope::ClosedForm(m[i]) - 1.0, 0.0, 0.005) << "m = " << m[i];
    }
    // the water line raised above the ground is held at the ground
    const Line raised = CPlanWaterTrials::ParallelLine(slope.ground, slope.ground, -1.0);
    for (const auto& p : raised)
        EXPECT_NEAR(p.y, *CPlanGeometry::YAt(slope.ground, p.x), 1e-12);
}

TEST(PlanWater, WedgeLoweringEqualsTheLineDrawnByHand) {
    LongSlope slope;
    const auto yg = LongSlope::Yg;
    const double x1 = 300, y1 = yg(300) - 1, x2 = 600, y2 = yg(600) - 3, h = 0.5;
    // The line falls 2 m more than the ground over 300 m, because its points lie 1 m and 3 m deep.
    // It is therefore steeper than the slope by 2/300.
    const double k = (y2 - y1) / (x2 - x1);
    // Height of the straight line through both points after lowering by h. At x = 300 it is 1.5 m
    // below the ground and at x = 600 it is 3.5 m below.
    auto L = [&](double x) { return y1 + k * (x - x1) - h; };
    // treatment 1: on the left the straight line meets the water line 225 m before point 1; on the
    // right it stays below it to the end
    const double meet = x1 - 1.5 / (-k - std::tan(LongSlope::beta * kDeg));
    // With outside = 0 the water beyond the two points runs parallel to the old line, at the depth
    // reached at the nearer point: 1.5 m on the left, 3.5 m on the right. With outside = 1 the
    // straight line is carried on in both directions, and left of the meeting point the old water
    // line remains.
    const struct {
        int outside;
        Line hand;
    } cases[] = {
        {0,
         {{-100, yg(0) - 1.5}, {0, yg(0) - 1.5}, {300, L(300)}, {600, L(600)}, {1000, -3.5}, {1100, -3.5}}},
        {1,
         {{-100, yg(0)},
          {0, yg(0)},
          {meet, yg(meet)},
          {300, L(300)},
          {600, L(600)},
          {1000, L(1000)},
          {1100, L(1100)}}},
    };
    // Checks the hand calculation itself: the 1.5 m of depth at x = 300 is used up at 2/300 per
    // metre, so the lines meet 225 m further left, at x = 75.
    EXPECT_NEAR(meet, 75.0, 1e-9);
    for (const auto& c : cases) {
        CGroundWaterData d;
        d.m_nMode = 1;
        d.m_dX1 = x2, d.m_dY1 = y2, d.m_dX2 = x1, d.m_dY2 = y1; // the order of the two points does not matter
        d.m_nOutside = c.outside;
        // Equal limits with a positive step give exactly one trial, the lowering h. Index 1
        // belongs to mode 1, as index 0 does to mode 0.
        d.m_dMin[1] = d.m_dMax[1] = h;
        d.m_dStep[1] = 1.0;
        CPlanTrialRunner runner;
        runner.SetModel(slope.model);
        ASSERT_EQ(CPlanWaterTrials::Run(d, runner), QString());
        ASSERT_TRUE(d.m_result[1].GetAt(0));
        EXPECT_NEAR(d.m_result[1].GetAt(0)->m_dFsN, Fs(WithWater(slope.model, c.hand)), 1e-12) << c.outside;
        // the same line (extra vertices on it may stay)
        const Line got = CPlanWaterTrials::WedgeLine(slope.ground, x1, y1, x2, y2, h, c.outside);
        // Both directions are needed. If a corner were cut off, the remaining vertices of the
        // result could still lie on the hand-drawn line; the second loop finds the missing corner.
        for (const auto& p : got)
            EXPECT_NEAR(p.y, *CPlanGeometry::YAt(c.hand, p.x), 1e-9) << c.outside << " at " << p.x;
        for (const auto& p : c.hand)
            EXPECT_NEAR(p.y, *CPlanGeometry::YAt(got, p.x), 1e-9) << c.outside << " at " << p.x;
    }
}

// The result added beforehand serves as a marker: a refusal has to return before any list is
// cleared or filled, so after three refusals list 0 still holds one entry and list 1 none.
TEST(PlanWater, RefusalsLeaveTheResultsAlone) {
    LongSlope slope;
    CPlanTrialRunner runner;
    CCaseCalcModel dry = slope.model;
    dry.section.SetWaterLevel({});
    runner.SetModel(dry);
    CGroundWaterData d;
    d.m_dMin[0] = 0, d.m_dMax[0] = 1, d.m_dStep[0] = 1;
    d.m_result[0].Add(std::make_unique<CWaterChangeResult>());
    EXPECT_EQ(CPlanWaterTrials::Run(d, runner), CPlanWaterTrials::NoWaterMessage());
    // The wet model is put back first, so that the next refusal comes from the zero step and not
    // from the absent water line.
    runner.SetModel(slope.model);
    d.m_dStep[0] = 0;
    EXPECT_FALSE(CPlanWaterTrials::Run(d, runner).isEmpty());
    d.m_nMode = 1;
    d.m_dMin[1] = 0, d.m_dMax[1] = 1, d.m_dStep[1] = 1;
    // With x1 = x2 the slope of the line between the points would be a division by zero.
    d.m_dX1 = d.m_dX2 = 300, d.m_dY1 = 0, d.m_dY2 = 1;
    EXPECT_FALSE(CPlanWaterTrials::Run(d, runner).isEmpty()) << "two points on one vertical";
    EXPECT_EQ(d.m_result[0].GetSize(), 1);
    EXPECT_EQ(d.m_result[1].GetSize(), 0);
}

// A short slope for the kick-up and the surveys: crest at 20, toe at 10, phi 30°.
struct ShortSlope {
    // ground and slip must stay declared before model, because members are initialised in order of
    // declaration and model is built from both. The slip surface starts on the crest flat at (15,
    // 20), is lowest at (45, 6) and comes out on the toe flat at (58, 10).
    Line ground{{0, 20}, {20, 20}, {40, 10}, {70, 10}};
    Line slip{{15, 20}, {25, 8}, {45, 6}, {58, 10}};
    CCaseCalcModel model = Model(ground, slip, 10.0, 30.0, 18.0);
};

// Replaces the whole slip surface. Only the last segment gets lastType, because in a surface that
// runs towards a toe on the right that segment is the kick-up; the others get type 2.
CCaseCalcModel WithSlip(CCaseCalcModel m, const Line& pts, int lastType = 2) {
    m.slip.Clear();
    for (size_t i = 1; i < pts.size(); ++i)
        m.slip.AddLine(pts[i - 1], pts[i], i + 1 == pts.size() ? lastType : 2);
    return m;
}

// Each trial is set against a surface whose kick-up point K and exit at the ground were worked out
// by hand. At x = 40 the surface is at 8 - 2 · 15/20 = 6.5, so a 30° line has 3.5 m to climb and
// reaches the ground at 40 + 3.5/tan 30° ≈ 46.06.
TEST(PlanKickUp, TrialSurfacesEqualTheSurfacesEnteredByHand) {
    ShortSlope s;
    const double w = CPlanKickUp::DefaultAngle(30.0); // 30°
    const double t = std::tan(w * kDeg);
    // K on segment (25,8)-(45,6) at x = 40 (y 6.5); at elevation 7 on the toe side of the lowest
    // point: on (45,6)-(58,10), x = 48.25
    const Line byX{{15, 20}, {25, 8}, {40, 6.5}, {40 + 3.5 / t, 10}};
    const Line byY{{15, 20}, {25, 8}, {45, 6}, {48.25, 7}, {48.25 + 3 / t, 10}};
    const double tangent = std::atan(4.0 / 13.0) / kDeg; // the surface rises at K towards the toe
    // The angle is counted from the surface's own rise of about 17.1°, so the kick-up stands at
    // about 47.1° and comes out near x = 51.04, against 53.45 for the plain 30°.
    const double wt = std::tan((w + tangent) * kDeg);
    const Line byYTangent{{15, 20}, {25, 8}, {45, 6}, {48.25, 7}, {48.25 + 3 / wt, 10}};
    // The meaning of v follows the mode: an elevation in mode 0, an x in mode 1 and an angle in
    // mode 2, where the point is fixed by m_dX and m_dY. posType 1 takes the angle from the plan
    // row, and posType 2 adds the inclination of the surface at K.
    const struct {
        const char* what;
        int mode, posType, strength;
        double v;
        Line hand;
    } cases[] = {
        {"fixed point, angle 45 - phi/2", 2, 0, 0, w, byX},
        {"horizontal distance", 1, 0, 0, 40, byX},
        {"elevation", 0, 0, 0, 7, byY},
        {"elevation, angle from the tangent", 0, 2, 0, 7, byYTangent},
        {"given angle", 1, 1, 0, 40, byX},
        {"own strength", 2, 0, 1, w, byX},
    };
    for (const auto& c : cases) {
        CHaneageData d;
        d.m_nMode = c.mode;
        // A reference into d: the settings must go to the same mode that m_nMode selects, and the
        // results are read back from it after the run.
        CHaneageMode& m = d.GetMode(c.mode);
        m.m_nPosType = c.posType;
        m.m_plan.m_aData.push_back({w, DVK_NODATA, DVK_NODATA});
        m.m_nStrengthFlag = c.strength;
        m.m_kyoudo = {4.0, 25.0};
        m.m_dX = 40, m.m_dY = 6.5;
        m.m_dMin = m.m_dMax = c.v;
        m.m_dStep = 1;
        CPlanTrialRunner runner;
        runner.SetModel(s.model);
        ASSERT_EQ(CPlanKickUp::Run(d, runner), QString()) << c.what;
        const CHaneageResult* r = m.m_result.GetAt(0);
        ASSERT_TRUE(r) << c.what;
        // With its own strength the kick-up segment has type 5 and takes c = 4 and phi = 25 from
        // index 1 of the dSpec arrays, matching m_kyoudo. The angle stays 30° in that case,
        // because mode 2 supplies it through v.
        CCaseCalcModel hand = WithSlip(s.model, c.hand, c.strength ? 5 : 2);
        double angle = c.posType == 2 ? w + tangent : w;
        if (c.strength) { // the own strength's phi sets the default angle too
            hand.params.dSpecC[1] = 4.0;
            hand.params.dSpecPhi[1] = 25.0;
        }
        EXPECT_NEAR(r->m_dFsN, Fs(hand), 1e-9) << c.what;
        EXPECT_NEAR(r->m_dAngle, angle, 1e-12) << c.what;
        // The point before the last of the hand-drawn surface is K, at x = 40 or 48.25.
        EXPECT_NEAR(r->m_dX, c.hand[c.hand.size() - 2].x, 1e-12) << c.what;
        // Guards against a run that leaves the slip surface as it was and simply returns its Fs.
        EXPECT_NE(r->m_dFsN, Fs(s.model)) << c.what;
    }
}

TEST(PlanKickUp, ALeftToeIsMirrored) {
    // the same slope mirrored: the toe is the left end and the kick-up rises to the left
    ShortSlope s;
    // The points are reversed as well as negated, so x still increases along the line: {0, 20},
    // ..., {70, 10} becomes {-70, 10}, ..., {0, 20}.
    auto mirror = [](const Line& l) {
        Line out(l.rbegin(), l.rend());
        for (auto& p : out)
            p.x = -p.x;
        return out;
    };
    const CCaseCalcModel m = Model(mirror(s.ground), mirror(s.slip), 10.0, 30.0, 18.0);
    CHaneageData d;
    d.m_nMode = 1;
    d.GetMode(1).m_dMin = d.GetMode(1).m_dMax = -40;
    d.GetMode(1).m_dStep = 1;
    CPlanTrialRunner runner;
    runner.SetModel(m);
    ASSERT_EQ(CPlanKickUp::Run(d, runner), QString());
    ASSERT_TRUE(d.GetMode(1).m_result.GetAt(0));
    const double t = std::tan(30.0 * kDeg);
    EXPECT_NEAR(d.GetMode(1).m_result.GetAt(0)->m_dFsN,
                Fs(WithSlip(m, mirror(Line{{15, 20}, {25, 8}, {40, 6.5}, {40 + 3.5 / t, 10}}))), 1e-9);
    // a point outside the surface is a null trial, the row index stays
    d.GetMode(1).m_dMin = -100;
    // Two trials, at x = -100 and x = -40. The mirrored surface spans -58 to -15, so the first has
    // no point to start from while the second is the one computed above.
    d.GetMode(1).m_dMax = -40;
    d.GetMode(1).m_dStep = 60;
    ASSERT_EQ(CPlanKickUp::Run(d, runner), QString());
    EXPECT_EQ(d.GetMode(1).m_result.GetSize(), 2);
    EXPECT_FALSE(d.GetMode(1).m_result.GetAt(0));
    EXPECT_TRUE(d.GetMode(1).m_result.GetAt(1));
}

// A trial that cannot be built keeps its null row and says why; a built one has no reason.
TEST(PlanKickUp, EachTrialThatCannotBeBuiltSaysWhy) {
    ShortSlope s;
    CCaseCalcModel noProperty = s.model, noGamma = s.model;
    // The section is rebuilt from an empty one with the same ground and an altered copy of the
    // stratum; slip surface and parameters stay those of s.model, so the missing property is the
    // sole difference.
    noProperty.section = CCalcSection();
    noProperty.section.SetGround(s.ground);
    CCalcStratum bare = s.model.section.GetStratum(0);
    bare.bHasProperty = false;
    noProperty.section.AddStratum(bare);
    noGamma.section = CCalcSection();
    noGamma.section.SetGround(s.ground);
    CCalcStratum light = s.model.section.GetStratum(0);
    light.dGammaT = light.dGammaSat = DVK_NODATA;
    noGamma.section.AddStratum(light);
    // Reasons worked through: the surface spans x = 15 to 58, so 5 is outside; elevation 15 is met
    // on the crest side only, as the toe side ends at 10; at x = 40 the surface is at 6.5, not 9.
    // A 0.5° line from (48.25, 7) would need about 344 m to climb 3 m, and the ground ends at x =
    // 70.
    const struct {
        const char* why;
        const CCaseCalcModel& model;
        int mode, posType;
        double v, angle;
    } cases[] = {
        {"この位置はすべり面の範囲外です", s.model, 1, 0, 5.0, 0},
        {"この標高のすべり面が末端側にありません", s.model, 0, 0, 15.0, 0},
        {"はね上げ点がすべり面上にありません", s.model, 2, 0, 30.0, 0}, // the fixed point (40, 9)
        {"はね上げ角度が0°～90°の範囲外です", s.model, 1, 1, 40.0, 95.0},
        {"はね上げ線が地表面と交わりません", s.model, 1, 1, 48.25, 0.5},
        {"はね上げ点の上の地層にφがありません", noProperty, 1, 0, 40.0, 0},
        {"単位体積重量なし", noGamma, 1, 0, 40.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CHaneageData d;
        d.m_nMode = c.mode;
        CHaneageMode& m = d.GetMode(c.mode);
        m.m_nPosType = c.posType;
        m.m_plan.m_aData.push_back({c.angle, DVK_NODATA, DVK_NODATA});
        m.m_dX = 40, m.m_dY = 9;
        m.m_dMin = m.m_dMax = c.v;
        m.m_dStep = 1;
        CPlanTrialRunner runner;
        runner.SetModel(c.model);
        // A trial that cannot be built does not refuse the run: the message stays empty and the
        // reason is kept with the row.
        ASSERT_EQ(CPlanKickUp::Run(d, runner), QString());
        ASSERT_EQ(m.m_result.GetSize(), 1);
        EXPECT_FALSE(m.m_result.GetAt(0));
        EXPECT_EQ(m.NullReason(0), QString::fromUtf8(c.why));
    }
    // beside a trial that was built, which has no reason
    CHaneageData d;
    d.m_nMode = 1;
    CHaneageMode& m = d.GetMode(1);
    // Gives two rows, x = 5 outside the surface and x = 40 on it.
    m.m_dMin = 5, m.m_dMax = 40, m.m_dStep = 35;
    CPlanTrialRunner runner;
    runner.SetModel(s.model);
    ASSERT_EQ(CPlanKickUp::Run(d, runner), QString());
    ASSERT_TRUE(m.m_result.GetAt(1));
    EXPECT_EQ(m.NullReason(1), QString());
    EXPECT_FALSE(m.NullReason(0).isEmpty());
}

TEST(PlanWater, EachSurveyGivesTheFsOfItsWaterLine) {
    ShortSlope s;
    CPerDateGroundWaterData in;
    // the gauges are entered out of order of position
    in.m_aGauge.resize(2);
    in.m_aGauge[0].m_strName = QStringLiteral("B-2");
    in.m_aGauge[0].m_dPositionX = 50;
    in.m_aGauge[1].m_strName = QStringLiteral("B-1");
    in.m_aGauge[1].m_dPositionX = 30;
    // Levels are stored in gauge order, so g0 belongs to x = 50 and g1 to x = 30. The water line
    // has to be sorted by position, as the hand-drawn one below is.
    const struct {
        const char* time;
        double left, right, g0, g1;
    } surveys[] = {
        {"2024/04/01", 19, 9.5, 9.0, 14.0},
        {"2024/05/01", 17, 8.0, 7.5, 11.0},         // lowest water: highest Fs
        {"2024/06/01", 19.5, 9.8, 9.6, 15.5},       // highest water: lowest Fs
        {"2024/07/01", DVK_NODATA, 9.0, 8.0, 12.0}, // no left level: no line
    };
    for (const auto& v : surveys) {
        auto row = std::make_unique<CPerDateGroundWater>();
        row->m_strTime = QString::fromUtf8(v.time);
        row->m_dLeftX = 0, row->m_dLeftLevel = v.left, row->m_dRightX = 70, row->m_dRightLevel = v.right;
        row->m_aLevel = {v.g0, v.g1};
        in.m_aSurvey.Add(std::move(row));
    }
    // An empty survey row must pass through the run and keep its place, so that row numbers in the
    // result match those of the input.
    in.m_aSurvey.Add(nullptr);
    CPlanTrialRunner runner;
    runner.SetModel(s.model);
    CPerDateGroundWaterData out;
    ASSERT_EQ(CPlanWaterTrials::Run(in, out, runner), QString());
    EXPECT_TRUE(out.IsExistCalcResult());
    ASSERT_EQ(out.GetSurveyCount(), 5);
    for (int i = 0; i < 3; ++i) {
        const auto& v = surveys[i];
        const Line hand{{0, v.left}, {30, v.g1}, {50, v.g0}, {70, v.right}};
        ASSERT_TRUE(out.GetSurveyDataPointer(i));
        EXPECT_NEAR(out.GetSurveyDataPointer(i)->m_dFsN, Fs(WithWater(s.model, hand)), 1e-12) << v.time;
    }
    // The two kinds of gap stay distinct: a survey without a left level keeps its row but has no
    // valid Fs, while a null row stays null.
    EXPECT_FALSE(IsValidValue(out.GetSurveyDataPointer(3)->m_dFsN));
    EXPECT_FALSE(out.GetSurveyDataPointer(4));
    // the entered data keeps no results
    EXPECT_FALSE(in.IsExistCalcResult());
    EXPECT_FALSE(IsValidValue(in.GetSurveyDataPointer(0)->m_dFsN));
    int survey;
    double value;
    // The first argument picks the value sought: 0 gives the lowest Fs, 1 the highest. Both have
    // to pass over the row without a valid Fs and the null row. An index of -1 means nothing was
    // found.
    out.GetMinMaxFsRating(0, survey, value);
    EXPECT_EQ(survey, 2);
    EXPECT_EQ(value, out.GetSurveyDataPointer(2)->m_dFsN);
    out.GetMinMaxFsRating(1, survey, value);
    EXPECT_EQ(survey, 1);
    out.GetMinMaxFsRating(2, survey, value); // no seismic state computed
    EXPECT_EQ(survey, -1);
}

} // namespace

namespace {

TEST(PlanWater, SurveyImportRefusesAMalformedFileAndKeepsTheData) {
    CPerDateGroundWaterData d;
    // The number of gauges fixes the width of a row: date, left x, left level, right x, right
    // level, then one level per gauge, so 7 columns here.
    d.m_aGauge.resize(2);
    auto kept = std::make_unique<CPerDateGroundWater>();
    kept->m_strTime = QStringLiteral("entered");
    d.m_aSurvey.Add(std::move(kept));
    d.m_nCalcResult = 1;
    const CPerDateGroundWaterData before = d;
    const struct {
        const char* csv;
        const char* message; // the start of the refusal
    } refused[] = {
        {"2024/04/01,0,19,70,9.5,9,14\n2024/05/01,0,17,70,x,7.5,11\n", "2行目5列目"},
        {"2024/04/01,0,19,70,9.5,9\n", "1行目：列の数が6"},
        {"\n\n2024/04/01,0,19,70,9.5,9,14,3\n", "3行目：列の数が8"},
        {",0,19,70,9.5,9,14\n", "1行目1列目"},
        {"2024/04/01,70,19,0,9.5,9,14\n", "1行目4列目"},
        {"\"2024/04/01,0,19,70,9.5,9,14\n", "1行目：引用符"},
        {"\n \n", "観測データがありません"},
    };
    for (const auto& r : refused) {
        const QString msg = CPlanWaterTrials::ImportSurveys(QByteArray(r.csv), d);
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(r.message))) << r.csv << " -> " << msg.toStdString();
        EXPECT_TRUE(d == before) << r.csv;
    }
    // a BOM, CRLF ends, a quoted date with a comma and a gauge not read
    const QByteArray good =
        "\xEF\xBB\xBF\"2024/04/01, 9:00\",0,19,70,9.5,9,\r\n2024/05/01,-1.5,17,70,8,7.5,11\r\n";
    // The empty last field of the first row is accepted as a missing level, unlike the letter x
    // refused above.
    ASSERT_EQ(CPlanWaterTrials::ImportSurveys(good, d), QString());
    ASSERT_EQ(d.GetSurveyCount(), 2);
    EXPECT_FALSE(d.IsExistCalcResult()) << "the old results no longer belong to the surveys";
    EXPECT_EQ(d.GetSurveyTimeText(0), QStringLiteral("2024/04/01, 9:00"));
    EXPECT_EQ(d.GetSurveyDataPointer(0)->GetWaterLevel(0), 9.0);
    EXPECT_FALSE(IsValidValue(d.GetSurveyDataPointer(0)->GetWaterLevel(1)));
    EXPECT_EQ(d.GetSurveyDataPointer(1)->m_dLeftX, -1.5);
    EXPECT_EQ(d.GetSurveyDataPointer(1)->GetWaterLevel(1), 11.0);
    EXPECT_FALSE(CPlanWaterTrials::ImportSurveyFile(QStringLiteral("/nonexistent/surveys.csv"), d).isEmpty());
    EXPECT_EQ(d.GetSurveyCount(), 2);
}

// The texts the site file (code page 932) cannot keep are exactly those a save and reopen changes,
// each named by where it stands.
TEST(PlanWater, SurveyTextsTheSiteFileCannotKeepAreNamed) {
    CPerDateGroundWaterData d;
    d.m_aGauge.resize(2);
    d.m_aGauge[0].m_strName = QStringLiteral("B-1 孔");
    d.m_aGauge[1].m_strName = QStringLiteral("Ø-2");
    for (const char* t : {"2024/04/01 9:00", "café 4/1", "４月１日（雨）"}) {
        auto row = std::make_unique<CPerDateGroundWater>();
        row->m_strTime = QString::fromUtf8(t);
        d.m_aSurvey.Add(std::move(row));
    }
    // Gauges are listed before surveys, and both are numbered from 1.
    const QStringList texts = CPlanWaterTrials::UnstorableTexts(d);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("観測孔2の名称「Ø-2」"),
                                  QStringLiteral("2行目の日時「café 4/1」")}));
    const QString warning = CPlanWaterTrials::UnstorableWarning(texts);
    for (const QString& t : texts)
        EXPECT_TRUE(warning.contains(t));
    EXPECT_EQ(CPlanWaterTrials::UnstorableWarning({}), QString());

    CPerDateGroundWaterData back;
    LoadBytes(StoreBytes([&](CArchive& ar) { d.SerialBody(ar); }),
              [&](CArchive& ar) { back.SerialBody(ar); });
    QStringList changed;
    // The reloaded texts are compared with the originals, independently of UnstorableTexts. The
    // changed ones must be gauge 2 and survey 2, the same two it named; the Japanese texts come
    // back intact.
    for (int g = 0; g < 2; ++g)
        if (back.GetGaugeName(g) != d.GetGaugeName(g))
            changed << QStringLiteral("g%1").arg(g + 1);
    for (int i = 0; i < 3; ++i)
        if (back.GetSurveyTimeText(i) != d.GetSurveyTimeText(i))
            changed << QStringLiteral("s%1").arg(i + 1);
    EXPECT_EQ(changed, (QStringList{QStringLiteral("g2"), QStringLiteral("s2")}));
}

} // namespace
