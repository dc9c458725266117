// The case path: a section entered in the data model (topography, stratum lines recognised into polygons,
// stratum properties, water level, loads, a drawn slip surface) computes exactly what the engine computes
// on the same section built by hand, and the published value of ACADS 1(c).
#include "BenchmarkSections.h"
#include "EngineFixture.h"

#include "CalcDriver.h"
#include "CaseSection.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kXc = 34.345, kYc = 43.177, kR = 18.708; // the published circle of 1(c)

// Left and right points where the circle of 1(c) meets its ground line (y = 25 left, y = 35 right).
dvkcalc::CDPoint2 GroundCrossing(double y, int side) {
    const double dx = std::sqrt(kR * kR - (y - kYc) * (y - kYc));
    return {kXc + side * dx, y};
}

std::vector<dvkcalc::CDPoint2> ArcPoints() {
    return {GroundCrossing(25.0, -1), {kXc, kYc - kR}, GroundCrossing(35.0, 1)};
}

// ACADS 1(c) as a site: the ground, the two soil boundaries as stratum lines recognised down to y = 20,
// the three soils as stratum properties, and the circle drawn as a three-point arc.
struct AcadsSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;
    CStratumProp* soil[3] = {};

    AcadsSite() {
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
            topo->Add(x, y);
        CShape* upper = list->CreateShape(SHAPE_STRATUMLINE);
        for (auto [x, y] : {std::pair{30.0, 25.0}, {40.0, 27.0}, {50.0, 29.0}, {54.0, 31.0}, {70.0, 31.0}})
            upper->Add(x, y);
        CShape* lower = list->CreateShape(SHAPE_STRATUMLINE);
        for (auto [x, y] : {std::pair{40.0, 27.0}, {52.0, 24.0}, {70.0, 24.0}})
            lower->Add(x, y);
        CShapeArray lines;
        lines.Add(topo);
        lines.Add(upper);
        lines.Add(lower);
        topo->SetPolyArray(lines.CreatePolygon(20.0));

        const double c[3] = {0.0, 5.3, 7.2}, phi[3] = {38.0, 23.0, 20.0};
        for (int k = 0; k < 3; ++k) {
            soil[k] = list->AddNewStratumProp();
            soil[k]->m_strName = QStringLiteral("soil %1").arg(k + 1);
            soil[k]->m_dGammaT = soil[k]->m_dGammaSat = 19.5;
            soil[k]->m_dC = c[k];
            soil[k]->m_dFai = phi[k];
        }
        // each polygon takes the soil of the region its inner point lies in
        for (CShape* s : *topo->GetPolyArray()) {
            auto* poly = static_cast<CSpStratum*>(s);
            const CDPoint p = poly->CalcInnerPoint();
            int k = 2;
            if (p.x > 30.0 && p.y > upper->GetY(p.x))
                k = 0;
            else if (p.x > 40.0 && p.y > lower->GetY(p.x))
                k = 1;
            poly->SetPropID(k);
            poly->SetPropPtr(soil[k]);
        }

        auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
        for (const auto& p : ArcPoints())
            face->Add(p.x, p.y);
        face->SetStrengthSize(3);
        face->SetStyle(0, 1);

        cs.Init(list.get());
        cs.SetCaseName(QStringLiteral("1(c)"));
        for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE})
            cs.SetActive(kind, 0, TRUE);
        cs.m_nCalcKind = CALC_BISHOP;
        cs.SetQuake(0);
    }
    CSpSlideFace* Face() const { return static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0)); }
    CSpTopograph* Topo() const { return static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0)); }
};

CCalcSlipSurface PureSlip() {
    CCalcSlipSurface slip;
    EXPECT_EQ(slip.Build(ArcPoints(), {1, 0, 0}, {2, 2, 2}), 1);
    return slip;
}

// Fs ordinary, Fs seismic, Pr ordinary, Pr seismic of the pure path.
std::array<double, 4> PureResults(CCalcSection sec, const CCalcParams& p) {
    sec.Prepare();
    const CCalcSlipSurface slip = PureSlip();
    CCalcDriver drv;
    drv.SetDataPtr(&sec, &slip);
    drv.CreateCalc(p);
    std::array<double, 4> r;
    drv.KeisanFsPr(&r[0], &r[1], &r[2], &r[3], p.dPlanFsN, p.dPlanFsQ, nullptr);
    return r;
}

std::array<double, 4> CaseResults(CCase& cs, CConditionList* list) {
    CSliceList slices;
    EXPECT_EQ(slices.SetSliceArray(list, &cs, nullptr, nullptr, nullptr), 0);
    CCalcDriver drv;
    drv.SetDataPtr(&cs, list);
    drv.CreateCalc(&cs);
    std::array<double, 4> r;
    drv.KeisanFsPr(&r[0], &r[1], &r[2], &r[3], cs.m_dPlanFs, cs.m_dPlanFsQuake, &slices);
    return r;
}

void ExpectSame(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9 * std::max(1.0, std::abs(b[i]))) << "output " << i;
}

class CaseSection : public EngineTest {};

TEST_F(CaseSection, AcadsThreeSoilsThroughTheCaseMatchesThePureSectionAndThePublishedValue) {
    AcadsSite site;
    ASSERT_EQ(site.Topo()->GetPolyArray()->GetSize(), 3);
    EXPECT_EQ(CSliceList::CheckFsCalculatable(site.list.get(), &site.cs), 0);
    const std::array<double, 4> viaCase = CaseResults(site.cs, site.list.get());
    const CCalcParams p = CCaseSection::BuildParams(site.cs, site.list.get());
    ExpectSame(viaCase, PureResults(bench::MakeSection("acads-1c"), p));
    EXPECT_NEAR(viaCase[0], 1.405, 0.01 * 1.405);
    EXPECT_EQ(viaCase[1], DVK_NODATA); // ordinary mode only

    // the same face drawn from right to left
    CSpSlideFace* face = site.Face();
    face->RemoveAll();
    const auto pts = ArcPoints();
    for (int i = 2; i >= 0; --i)
        face->Add(pts[i].x, pts[i].y);
    face->SetStrengthSize(3);
    face->SetStyle(0, 1);
    face->SetStyle(1, 0);
    EXPECT_NEAR(CaseResults(site.cs, site.list.get())[0], viaCase[0], 1e-9);
}

TEST_F(CaseSection, WaterLevelLoadsStrengthsAndCaseValuesReachTheEngine) {
    AcadsSite site;
    auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
    // drawn right to left; the section takes it left to right
    for (auto [x, y] : {std::pair{70.0, 30.0}, {45.0, 27.0}, {20.0, 24.0}})
        water->Add(x, y);
    auto* crest = static_cast<CSpOverLoad*>(site.list->CreateShape(SHAPE_OVERLOAD));
    crest->m_dX1 = 56.0; // entered from right to left
    crest->m_dX2 = 52.0;
    crest->m_dQ1 = 20.0;
    crest->m_dQ2 = 10.0;
    crest->m_bSeismic = 0;
    auto* push = static_cast<CSpOverLoad*>(site.list->CreateShape(SHAPE_OVERLOAD));
    push->m_nKind = 1;
    push->m_dX1 = 45.0;
    push->m_dQ1 = 30.0;
    push->m_nDirection = 2;  // leftwards, towards the toe
    push->m_bAddSliding = 0; // resisting side only
    auto* ignored = static_cast<CSpOverLoad*>(site.list->CreateShape(SHAPE_OVERLOAD));
    ignored->m_nKind = 1;
    ignored->m_dX1 = 40.0;
    ignored->m_dQ1 = 500.0;
    ignored->m_bAddSliding = ignored->m_bAddResisting = 0;
    site.cs.AdjustDatasize(site.list.get());
    site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    for (int i = 0; i < 3; ++i)
        site.cs.SetActive(SHAPE_OVERLOAD, i, FALSE);
    // base of the arc back-calculated (C-phi record 1), method and case values
    site.Face()->SetStrengthType(0, 0);
    const int id = site.list->AddCF(4.0, 25.0);
    site.cs.SetCFID(id);
    site.cs.m_nCalcKind = CALC_MOD_FELLENIUS;
    site.cs.SetQuake(1);
    site.cs.m_dKh = 0.15;
    site.cs.m_dPlanFs = 1.2;
    site.cs.m_dPlanFsQuake = 1.0;
    site.cs.SetIsBunbo(1);

    CCalcSection sec = bench::MakeSection("acads-1c");
    sec.SetWaterLevel({{20.0, 24.0}, {45.0, 27.0}, {70.0, 30.0}});
    sec.AddLoad({.strName = {}, .dX1 = 52.0, .dX2 = 56.0, .dQ1 = 10.0, .dQ2 = 20.0, .bSeismic = false});
    sec.AddLoad(
        {.strName = {}, .bPoint = true, .dX1 = 45.0, .dQ1 = 30.0, .dAngle = -90.0, .bSliding = false});
    const CCalcParams p{.nCalcKind = 2,
                        .nQuake = 1,
                        .dKh = 0.15,
                        .dPlanFsN = 1.2,
                        .dPlanFsQ = 1.0,
                        .nIsBunbo = 1,
                        .dRevC = 4.0,
                        .dRevPhi = 25.0};
    // the pure slip surface has the back-calculated type on its arc
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build(ArcPoints(), {1, 0, 0}, {0, 2, 2}), 1);
    sec.Prepare();
    CCalcDriver pure;
    pure.SetDataPtr(&sec, &slip);
    pure.CreateCalc(p);
    std::array<double, 4> want;
    pure.KeisanFsPr(&want[0], &want[1], &want[2], &want[3], 1.2, 1.0, nullptr);
    for (double v : want)
        ASSERT_TRUE(IsValidValue(v));

    // unrounded the case path is the pure path; with the unit filter's rounding during the calculation the
    // slice forces are rounded before summing
    const int wasRounding = CUnitFilter::EnableRoundValue(0);
    EXPECT_FALSE(CCaseSection::BuildParams(site.cs, site.list.get()).IsRounded());
    const std::array<double, 4> got = CaseResults(site.cs, site.list.get());
    CUnitFilter::EnableRoundValue(1);
    EXPECT_TRUE(CCaseSection::BuildParams(site.cs, site.list.get()).IsRounded());
    const std::array<double, 4> rounded = CaseResults(site.cs, site.list.get());
    CUnitFilter::EnableRoundValue(wasRounding);
    ExpectSame(got, want);
    EXPECT_LT(got[1], got[0]);
    EXPECT_NE(rounded[0], got[0]);
    EXPECT_NEAR(rounded[0], got[0], 1e-4);

    // without the C-phi record the back-calculated base cannot be computed
    site.cs.SetCFID(-1);
    const std::array<double, 4> none = CaseResults(site.cs, site.list.get());
    for (double v : none)
        EXPECT_EQ(v, DVK_NODATA);
}

// The case hands the engine the unit filter's rounding of S (class 28) and T, Te (29) as steps: in every
// unit system, digit setting and round type they round exactly as the unit filter does.
TEST_F(CaseSection, ForceRoundingStepsRoundAsTheUnitFilter) {
    AcadsSite site;
    const int wasRound = CUnitFilter::EnableRoundValue(1), wasSI = CUnitFilter::IsEnableSIUnit(),
              wasSame = CUnitFilter::GetSameDigitRound(), wasType = CUnitFilter::GetRoundType();
    constexpr double kValues[] = {2.675, -2.675, 12.3455, -0.00049, 0.0005, 1234.56789, 7.0, 0.0};
    for (int si : {1, 0})
        for (int same : {0, 1})
            for (int type : {0, 1, 2}) {
                CUnitFilter::EnableSIUnit(si);
                CUnitFilter::SetSameDigitRound(same);
                CUnitFilter::SetRoundType(type);
                const CCalcParams p = CCaseSection::BuildParams(site.cs, site.list.get());
                for (double v : kValues) {
                    const std::string what = "si " + std::to_string(si) + " same " + std::to_string(same) +
                                             " type " + std::to_string(type) + " v " + std::to_string(v);
                    EXPECT_EQ(p.RoundS(v), CUnitFilter::RoundUnit(v, 28)) << what;
                    EXPECT_EQ(p.RoundT(v), CUnitFilter::RoundUnit(v, 29)) << what;
                }
            }
    CUnitFilter::EnableRoundValue(wasRound);
    CUnitFilter::EnableSIUnit(wasSI);
    CUnitFilter::SetSameDigitRound(wasSame);
    CUnitFilter::SetRoundType(wasType);
}

TEST_F(CaseSection, DriverTakesTheCaseInEitherOrderAndItsSeismicModeAtCallTime) {
    AcadsSite site;
    site.cs.m_dKh = 0.1;
    site.cs.SetQuake(1);
    double want[2];
    {
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        drv.CreateCalc(&site.cs);
        drv.KeisanFs(&want[0], &want[1], nullptr);
        ASSERT_TRUE(IsValidValue(want[0]) && IsValidValue(want[1]));
        EXPECT_EQ(drv.CheckCaseParams(), 1); // Bishop on a single arc
        EXPECT_EQ(CCalcDriver::CalcNameFromCase(&site.cs), QStringLiteral("簡易Bishop法"));
    }
    CCalcDriver drv;
    drv.CreateCalc(&site.cs);
    drv.SetDataPtr(&site.cs, nullptr); // the case's own condition list
    CSliceList* own = drv.CreateSliceList();
    ASSERT_GT(own->GetSize(), 0);
    double fs[2];
    site.cs.SetQuake(2);
    drv.KeisanFs(&fs[0], &fs[1], nullptr);
    EXPECT_EQ(fs[0], DVK_NODATA);
    EXPECT_DOUBLE_EQ(fs[1], want[1]);
    site.cs.SetQuake(0);
    drv.KeisanFs(&fs[0], &fs[1], nullptr);
    EXPECT_DOUBLE_EQ(fs[0], want[0]);
    EXPECT_EQ(fs[1], DVK_NODATA);
    // a new calculation object for another method; the list made before stays usable
    site.cs.m_nCalcKind = CALC_FELLENIUS;
    drv.CreateCalc(&site.cs);
    drv.KeisanFs(&fs[0], &fs[1], own);
    EXPECT_TRUE(IsValidValue(fs[0]));
    EXPECT_NE(fs[0], want[0]);
}

// The stretch settings of the slip faces: the tail is the lower end of the slide, so which end of the
// engine's surface takes them follows the slope direction.
TEST_F(CaseSection, StretchOfTheTailFollowsTheSlopeDirection) {
    struct StretchGuard {
        int t = CSpSlideFace::stretchTypeTail, h = CSpSlideFace::stretchTypeHead;
        double at = CSpSlideFace::stretchAngleTail;
        ~StretchGuard() {
            CSpSlideFace::stretchTypeTail = t;
            CSpSlideFace::stretchTypeHead = h;
            CSpSlideFace::stretchAngleTail = at;
        }
    } guard;
    CSpSlideFace::stretchTypeTail = 2;
    CSpSlideFace::stretchAngleTail = 30.0;
    CSpSlideFace::stretchTypeHead = 1;

    AcadsSite site;
    site.cs.m_nCalcKind = CALC_FELLENIUS;
    // straight segments whose ends lie below the ground
    const std::vector<dvkcalc::CDPoint2> pts = {{32, 24}, {40, 22}, {50, 26}, {58, 33}};
    CSpSlideFace* face = site.Face();
    face->RemoveAll();
    for (const auto& p : pts)
        face->Add(p.x, p.y);
    face->SetStrengthSize(4);

    CCalcSection sec = bench::MakeSection("acads-1c");
    sec.Prepare();
    double fs[2][2];
    for (int leftUpper = 0; leftUpper < 2; ++leftUpper) {
        site.list->SetNorimenProperty(leftUpper ? 2 : 1);
        CCalcSlipSurface slip;
        ASSERT_EQ(slip.Build(pts, {0, 0, 0, 0}, {2, 2, 2, 2}), 1);
        (leftUpper ? slip.m_nStretchTypeHead : slip.m_nStretchTypeTail) = 2;
        (leftUpper ? slip.m_dStretchAngleHead : slip.m_dStretchAngleTail) = 30.0;
        (leftUpper ? slip.m_nStretchTypeTail : slip.m_nStretchTypeHead) = 1;
        CCalcParams p = CCaseSection::BuildParams(site.cs, site.list.get());
        CCalcDriver pure;
        pure.SetDataPtr(&sec, &slip);
        pure.CreateCalc(p);
        pure.KeisanFs(&fs[leftUpper][0], nullptr, nullptr);
        fs[leftUpper][1] = CaseResults(site.cs, site.list.get())[0];
        ASSERT_TRUE(IsValidValue(fs[leftUpper][0]));
        EXPECT_NEAR(fs[leftUpper][1], fs[leftUpper][0], 1e-9) << leftUpper;
    }
    EXPECT_NE(fs[0][0], fs[1][0]);
}

// Strength increase with depth: the cohesion of soil 3 grows below H by k per metre at each base.
TEST_F(CaseSection, StrengthIncreaseBelowTheBaseElevation) {
    AcadsSite site;
    const double before = CaseResults(site.cs, site.list.get())[0];
    site.soil[2]->m_bUseCoef = 1;
    site.soil[2]->m_dK = 1.5;
    site.soil[2]->m_dH = 27.0;
    CSliceList slices;
    ASSERT_EQ(slices.SetSliceArray(site.list.get(), &site.cs), 0);
    int deeper = 0;
    for (int i = 0; i < slices.GetSize(); ++i) {
        double c, phi;
        ASSERT_TRUE(slices.GetCF(i, c, phi));
        if (phi != 20.0)
            continue; // soils 1 and 2
        const CSlice* s = slices.GetSlicePtr(i);
        const double xm = 0.5 * (s->GetLeftX() + s->GetRightX());
        const double ym = kYc - std::sqrt(kR * kR - (xm - kXc) * (xm - kXc));
        EXPECT_NEAR(c, 7.2 + 1.5 * std::max(0.0, 27.0 - ym), 1e-9) << i;
        deeper += ym < 27.0;
    }
    EXPECT_GT(deeper, 3);
    EXPECT_GT(CaseResults(site.cs, site.list.get())[0], before);
}

// Each CheckFsCalculatable code from a case that really has the fault.
struct CheckRow {
    const char* name;
    int code;
    void (*spoil)(AcadsSite&);
};

const CheckRow kCheckRows[] = {
    {"Calculable", 0, [](AcadsSite&) {}},
    {"NoSlipSurface", 1, [](AcadsSite& s) { s.cs.SetInActiveAll(SHAPE_SLIDEFACE); }},
    {"NoTopography", 2, [](AcadsSite& s) { s.cs.SetInActiveAll(SHAPE_TOPOGRAPH); }},
    {"StrataNotRecognised", 3, [](AcadsSite& s) { s.Topo()->SetPolyArray(nullptr); }},
    {"StratumWithoutProperty", 4,
     [](AcadsSite& s) {
         for (CShape* p : *s.Topo()->GetPolyArray())
             static_cast<CSpStratum*>(p)->SetPropPtr(nullptr);
     }},
    {"UnitWeightMissing", 5,
     [](AcadsSite& s) { s.soil[2]->m_dGammaSat = s.soil[2]->m_dGammaT = DVK_NODATA; }},
    {"StratumStrengthMissing", 6, [](AcadsSite& s) { s.soil[2]->m_dC = DVK_NODATA; }},
    {"SpecifiedStrengthMissing", 7, [](AcadsSite& s) { s.Face()->SetStrengthType(0, 4); }},
    {"ArcCannotBeMade", 8,
     [](AcadsSite& s) {
         // the three points on one line
         s.Face()->GetAt(1)->x = 0.5 * (s.Face()->GetAt(0)->x + s.Face()->GetAt(2)->x);
         s.Face()->GetAt(1)->y = 0.5 * (s.Face()->GetAt(0)->y + s.Face()->GetAt(2)->y);
     }},
    {"LoadWithUnsetItems", 9,
     [](AcadsSite& s) {
         auto* load = static_cast<CSpOverLoad*>(s.list->CreateShape(SHAPE_OVERLOAD));
         load->m_dX1 = 50.0;
         load->m_dX2 = 55.0;
         load->m_dQ1 = 10.0; // second intensity not entered
         s.cs.AdjustDatasize(s.list.get());
         s.cs.SetActive(SHAPE_OVERLOAD, 0, TRUE);
     }},
};

class CaseCheck : public EngineTestP<CheckRow> {};

TEST_P(CaseCheck, CodeOfTheFault) {
    AcadsSite site;
    GetParam().spoil(site);
    EXPECT_EQ(CSliceList::CheckFsCalculatable(site.list.get(), &site.cs), GetParam().code);
    CSliceList slices;
    EXPECT_EQ(slices.SetSliceArray(site.list.get(), &site.cs), GetParam().code);
    // a case that cannot be computed gives no results, through the driver's own list as well
    CCalcDriver drv;
    drv.SetDataPtr(&site.cs, site.list.get());
    drv.CreateCalc(&site.cs);
    double fs[2];
    drv.KeisanFs(&fs[0], &fs[1], nullptr);
    EXPECT_EQ(IsValidValue(fs[0]), GetParam().code == 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, CaseCheck, ::testing::ValuesIn(kCheckRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseSection, NullCaseIsDroppedSilently) {
    EXPECT_EQ(CSliceList::CheckFsCalculatable(nullptr, nullptr), 1);
    CSliceList slices;
    EXPECT_EQ(slices.SetSliceArray(nullptr, nullptr), 1);
    EXPECT_EQ(slices.GetSize(), 0);
}

} // namespace

// The ponding water line: the higher of the water line and the level, crossings as vertices, the water
// line continued at its end heights, the level alone without a water line.
TEST(RaiseWaterLine, HigherOfWaterAndLevel) {
    using P = std::vector<dvkcalc::CDPoint2>;
    struct Row {
        P water;
        double level;
        P expected;
    };
    const Row rows[] = {
        {{}, 5.0, {{0, 5}, {10, 5}}},
        {{{0, 2}, {10, 8}}, 5.0, {{0, 5}, {5, 5}, {10, 8}}},
        {{{0, 8}, {10, 2}}, 5.0, {{0, 8}, {5, 5}, {10, 5}}},
        {{{0, 8}, {10, 9}}, 5.0, {{0, 8}, {10, 9}}},
        {{{2, 4}, {8, 6}}, 5.0, {{0, 5}, {2, 5}, {5, 5}, {8, 6}, {10, 6}}},
    };
    for (const Row& r : rows) {
        const P got = dvkcalc::RaiseWaterLine(r.water, r.level, 0.0, 10.0);
        ASSERT_EQ(got.size(), r.expected.size()) << r.water.size();
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, r.expected[i].x, 1e-12);
            EXPECT_NEAR(got[i].y, r.expected[i].y, 1e-12);
        }
    }
}

// A ponding case with an impounded-water elevation computes with its pore water raised to that level: by
// the fill-dam method the same results as its base method with the raised line drawn as the water level
// (the water standing over the toe counted as the base method counts it).
TEST_F(CaseSection, PondingElevationRaisesThePoreWater) {
    AcadsSite site;
    auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
    for (auto [x, y] : {std::pair{20.0, 24.0}, {45.0, 27.0}, {70.0, 30.0}})
        water->Add(x, y);
    site.cs.AdjustDatasize(site.list.get());
    site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    site.cs.m_nCalcKind = CALC_PONDING;
    site.cs.m_nPonding = 3; // modified Fellenius base, fill-dam method
    site.cs.m_dPlanFs = 1.2;
    const std::array<double, 4> plain = CaseResults(site.cs, site.list.get());
    site.cs.m_aTansui = {28.5};
    const std::array<double, 4> ponded = CaseResults(site.cs, site.list.get());
    EXPECT_GT(std::abs(ponded[0] - plain[0]), 1e-3 * plain[0]);

    water->RemoveAll();
    for (const auto& p :
         dvkcalc::RaiseWaterLine({{20.0, 24.0}, {45.0, 27.0}, {70.0, 30.0}}, 28.5, 20.0, 70.0))
        water->Add(p.x, p.y);
    site.cs.m_aTansui.clear();
    site.cs.m_nCalcKind = CALC_MOD_FELLENIUS;
    ExpectSame(ponded, CaseResults(site.cs, site.list.get()));
}
