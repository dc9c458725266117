/*
 * Pins how values are rounded, shown as text and converted between SI and gravitational units. A
 * class number selects the decimals and the rounding rule for a kind of value, and the unit switch
 * and digit settings modify both. All of these settings are static, so the fixture resets them
 * around each test. The last test joins the parts: it converts a site and a case, rounds what is
 * shown, converts back and compares.
 */
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class UnitFilter : public ::testing::Test {
protected:
    // Resetting beforehand as well protects these tests from settings left by tests outside this
    // fixture.
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetDefault();
    }
    void TearDown() override {
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetDefault();
        // The conversion test also changes static values of CCase, which the CUnitFilter reset is
        // not relied on to restore.
        CCase::ResetStatics();
    }
};
} // namespace

TEST_F(UnitFilter, DigitsFollowTheTableAndTheSettings) {
    // A row holds the class, then its decimals in SI and in gravitational units. Class 24, for
    // example, goes from 2 to 3, while class 11 keeps 3 in both.
    struct Row {
        int cls, si, grav;
    };
    for (const Row& r : {Row{0, 0, 0}, Row{11, 3, 3}, Row{15, 1, 2}, Row{24, 2, 3}, Row{28, 3, 4},
                         Row{33, 3, 3}, Row{42, 1, 1}, Row{99, 3, 3}}) {
        CUnitFilter::EnableSIUnit(1);
        EXPECT_EQ(CUnitFilter::ValidDigit(r.cls), r.si) << r.cls;
        CUnitFilter::EnableSIUnit(0);
        EXPECT_EQ(CUnitFilter::ValidDigit(r.cls), r.grav) << r.cls;
    }
    CUnitFilter::EnableSIUnit(1);
    CUnitFilter::SetValidFs(4);
    CUnitFilter::SetValidPr(0);
    CUnitFilter::SetValidC(3);
    CUnitFilter::SetValidFAI(2);
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 4);
    EXPECT_EQ(CUnitFilter::ValidDigit(25), 0);
    EXPECT_EQ(CUnitFilter::ValidDigit(3), 3);
    EXPECT_EQ(CUnitFilter::ValidDigit(10), 2);
    // the same setting shows one decimal more for C and Pr in gravitational units
    CUnitFilter::EnableSIUnit(0);
    EXPECT_EQ(CUnitFilter::ValidDigit(3), 4);
    EXPECT_EQ(CUnitFilter::ValidDigit(25), 1);
    // The Fs setting has no such extra decimal: 4 stays 4 in either system.
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 4);
    // Setting 0 while gravitational units are on still reads as 0 back in SI, so the setting is
    // stored without the extra decimal.
    CUnitFilter::SetValidPr(0);
    CUnitFilter::EnableSIUnit(1);
    EXPECT_EQ(CUnitFilter::ValidDigit(25), 0);
    CUnitFilter::SetSameDigitRound(1);
    // Class 28 normally has 3 decimals in SI, and this switch brings it down to 2.
    EXPECT_EQ(CUnitFilter::ValidDigit(28), 2);
    EXPECT_EQ(CUnitFilter::ValidDigit(29), 2);
    CUnitFilter::SetDefault();
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 3);
}

TEST_F(UnitFilter, RoundingByClassTypeAndSwitch) {
    struct Row {
        double v;
        int cls;
        double expected;
    };
    // Class 14 keeps two decimals. The double nearest to 2.675 lies slightly below it, so simple
    // scaling could give 2.67. DVK_NODATA must pass through unrounded.
    for (const Row& r : {Row{2.675, 14, 2.68},   // decimal halves round away from zero despite binary storage
                         Row{-2.675, 14, -2.68}, // symmetric for negative values
                         Row{1.40599, 13, 1.405}, // Fs rounds down by default
                         Row{12.01, 25, 12.1},    // Pr rounds up by default
                         Row{5.35, 3, 5.4}, Row{33.04999, 34, 33.05}, Row{DVK_NODATA, 34, DVK_NODATA}}) {
        EXPECT_DOUBLE_EQ(CUnitFilter::RoundUnit(r.v, r.cls), r.expected) << r.v << " class " << r.cls;
    }
    // Type 2 rounds to nearest here: 1.4056 gives 1.406, where the default rounding down would
    // give 1.405.
    CUnitFilter::SetRoundTypeFs(2);
    EXPECT_DOUBLE_EQ(CUnitFilter::RoundUnit(1.4056, 13), 1.406);
    // The call returns the previous state, so a caller can switch rounding off and restore it
    // later.
    EXPECT_EQ(CUnitFilter::EnableRoundValue(0), 1);
    EXPECT_EQ(CUnitFilter::RoundUnit(1.4056, 13), 1.4056);        // switched off: unchanged
    EXPECT_DOUBLE_EQ(CUnitFilter::RoundUnit2(1.4056, 13), 1.406); // the dialogs' rounding ignores it
    EXPECT_EQ(CUnitFilter::GetRoundRevC(5.3333), 5.3333);
    EXPECT_EQ(CUnitFilter::EnableRoundValue(1), 0);
    EXPECT_DOUBLE_EQ(CUnitFilter::GetRoundRevC(5.3333), 5.3);
    // Rounding up turns 5.3333 into 5.4, where the line above got 5.3.
    CUnitFilter::SetCFaiRoundup(1);
    EXPECT_DOUBLE_EQ(CUnitFilter::GetRoundRevC(5.3333), 5.4);
    EXPECT_DOUBLE_EQ(CUnitFilter::GetRoundRevTanFai(0.4241), 0.425);
    EXPECT_DOUBLE_EQ(CUnitFilter::GetRoundRevTanFai(0.425), 0.425); // an exact value is not bumped
}

TEST_F(UnitFilter, TextsHaveTheClassDecimals) {
    EXPECT_EQ(CUnitFilter::ValidValStr(1.4049, 13), QStringLiteral("1.404")); // Fs to the safe side
    EXPECT_EQ(CUnitFilter::ValidValStr(3.0, 33), QStringLiteral("3.000"));
    // The value rounds to zero, and the text must not keep a minus sign.
    EXPECT_EQ(CUnitFilter::ValidValStr(-0.0001, 34), QStringLiteral("0.000"));
    EXPECT_EQ(CUnitFilter::ValidValStr(DVK_NODATA, 34), QString());
    EXPECT_EQ(CUnitFilter::ValidValStr(7.0, 0), QStringLiteral("7"));
    CUnitFilter::SetCoefDigit(2);
    EXPECT_EQ(CUnitFilter::DblToStr(CUnitFilter::GetCoefValue()), QStringLiteral("9.81"));
}

// SI -> gravitational -> SI gives every stored value back within its display precision.
TEST_F(UnitFilter, ConversionAndBackKeepsEveryValueWithinItsDigits) {
    CConditionList site(TRUE);
    CStratumProp* p = site.AddNewStratumProp();
    p->m_dGammaT = 19.5;
    p->m_dGammaSat = 20.3;
    p->m_dC = 5.3;
    p->m_dFai = 23.0;
    auto* load = static_cast<CSpOverLoad*>(site.CreateShape(SHAPE_OVERLOAD));
    load->m_dQ1 = 10.0;
    load->m_dQ2 = 12.5;
    site.m_dSpecC[0] = 7.2;
    site.AddCF(4.4, 30.0);
    CCase::SetGanmaW(9.81);
    CCase cs;
    cs.m_dPr = 150.3;
    cs.m_dC = 6.1;

    // The pointers lead into the live objects, so the conversions have to change values in place.
    // The before field starts at 0 and is filled in the loop below.
    struct Watch {
        double* v;
        int cls;
        double before;
    };
    std::vector<Watch> watched = {{&p->m_dGammaT, 16, 0},    {&p->m_dGammaSat, 15, 0},
                                  {&p->m_dC, 3, 0},          {&p->m_dFai, 10, 0},
                                  {&load->m_dQ1, 39, 0},     {&load->m_dQ2, 39, 0},
                                  {&site.m_dSpecC[0], 3, 0}, {&site.GetCF(1)->m_dC, 3, 0},
                                  {&cs.m_dPr, 25, 0},        {&cs.m_dC, 3, 0}};
    for (auto& w : watched)
        w.before = *w.v;

    // The flag names the target system and must be set before the Convert calls, which read it to
    // choose the direction.
    CUnitFilter::m_bSIUnit = 0;
    site.ConvertSiUnit();
    cs.ConvertSiUnit();
    CCase::ConvertSiUnitStatic();
    EXPECT_NEAR(p->m_dGammaT, 19.5 / 9.80665, 1e-12);
    // 9.81 / 9.80665 is about 1.0003, hence the wider tolerance.
    EXPECT_NEAR(CCase::GetGanmaW(), 1.0, 0.001);
    EXPECT_EQ(p->m_dFai, 23.0); // angles have no unit system
    // the values as the gravitational system shows them
    for (auto& w : watched)
        *w.v = CUnitFilter::RoundUnit2(*w.v, w.cls);

    CUnitFilter::m_bSIUnit = 1;
    site.ConvertSiUnit();
    cs.ConvertSiUnit();
    CCase::ConvertSiUnitStatic();
    for (const auto& w : watched) {
        // the gravitational digits, scaled by the factor, bound the error
        CUnitFilter::m_bSIUnit = 0;
        // For class 3 the tolerance is 0.5 * 0.01 * 9.80665, about 0.049. A value of 5.3 becomes
        // 0.54 and returns as about 5.296, which still shows as 5.3.
        const double tol =
            0.5 * std::pow(10.0, -CUnitFilter::ValidDigit(w.cls)) * CUnitFilter::GetCoefValue();
        // ValidDigit depends on the flag, so SI has to be on again before the display digits are
        // taken.
        CUnitFilter::m_bSIUnit = 1;
        EXPECT_NEAR(*w.v, w.before, tol + 1e-12) << "class " << w.cls;
        const int digits = CUnitFilter::ValidDigit(w.cls);
        EXPECT_EQ(CUnitFilter::FormatFixed(*w.v, digits), CUnitFilter::FormatFixed(w.before, digits))
            << "class " << w.cls;
    }
    // The unit weight of water was never rounded in between, so it has to return almost exactly.
    EXPECT_NEAR(CCase::GetGanmaW(), 9.81, 1e-12);
}
