// Conversion of a whole site between SI and gravitational units: every value with a unit is
// converted with the unit filter's coefficient, and the way back returns each value within the
// precision it is shown with.
#include "Site.h"
#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "SystemDataFolder.h"
#include "UnitFilter.h"
#include "TestSite.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One number under test, reached through a pointer into the object that holds it. That object must
// stay where it is until the test ends.
struct Value {
    const char* name;
    double* p;
    int valueClass; // display class of the unit filter
    double si;      // value in SI units
};

// SetUp starts a hidden program on temporary folders and fills its site. Each value goes through
// Add, so the tests can check all of them in one loop. The fixture owns the window cases, and
// TearDown calls ExitInstance while they still exist.
class UnitConversion : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    // The folders are redirected before the program starts, so that it works from the temporary
    // ones. The unit system is set to SI before the site is built, because the values entered are
    // SI values.
    void SetUp() override {
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program")),
                                     m_dir.filePath(QStringLiteral("user")));
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetCoefDigit(5); // 9.80665
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        BuildSite();
        m_rec.Clear(); // the first run's message about the missing slope-frame file
    }
    // The water's unit weight, the unit system and the folders are static state that outlives the
    // fixture, so they are put back for the tests that follow.
    void TearDown() override {
        m_app.ExitInstance();
        CCase::SetGanmaW(10.0);
        CUnitFilter::EnableSIUnit(1);
        SystemDataFolder::SetFolders(QString(), QString());
    }

    // Stores the SI value in the object and remembers where it went. A new field with a unit is
    // covered by both directions of the conversion once it is added with its display class.
    void Add(const char* name, double* p, int valueClass, double si) {
        *p = si;
        m_values.push_back({name, p, valueClass, si});
    }

    // A site with a stratum, a slope-frame load, specified and crack strengths, a C-phi record
    // with its case, and two case windows with their cases and arc cases.
    void BuildSite() {
        CStratumProp* prop = testSite->pConditionList->AddNewStratumProp();
        Add("gamma_sat", &prop->m_dGammaSat, 15, 19.5);
        Add("gamma_t", &prop->m_dGammaT, 16, 18.2);
        Add("C", &prop->m_dC, 3, 12.3);
        Add("C2", &prop->m_dC2, 3, 12.3);
        Add("k", &prop->m_dK, 3, 1.7);
        Add("peak C", &prop->m_dPeakC, 3, 15.1);
        Add("residual C", &prop->m_dResC, 3, 2.4);
        auto* load = dynamic_cast<CSpOverLoad*>(testSite->pConditionList->CreateShape(SHAPE_OVERLOAD));
        ASSERT_NE(load, nullptr);
        Add("Q1", &load->m_dQ1, 32, 10.0);
        Add("Q2", &load->m_dQ2, 32, 25.5);
        Add("gamma_c", &load->m_dGammaC, 32, 23.0);
        Add("gamma_e", &load->m_dGammaE, 32, 14.0);
        Add("specified C 1", &testSite->pConditionList->m_dSpecC[0], 3, 8.8);
        Add("crack C 2", &testSite->pConditionList->m_dCrackC[1], 3, 4.4);
        ASSERT_GT(testSite->pConditionList->AddCF(11.1, 30.0), 0);
        // The new record is fetched as the last one in the list, so this must directly follow
        // AddCF.
        SCF* cf = testSite->pConditionList->GetCFbyIndex(testSite->pConditionList->GetCFSize() - 1);
        Add("record C", &cf->m_dC, 3, 11.1);
        auto* recordCase = new CCase;
        cf->AddCase(recordCase);
        Add("record case Pr", &recordCase->m_dPr, 25, 123.4);

        // Adding i gives the two windows different values, such as a Pr of 50.5 and 51.5, so a
        // value taken from the wrong window shows up. The first window is on the input screen and
        // the second is not, and both must be converted.
        for (int i = 0; i < 2; ++i) {
            m_cases.push_back(std::make_unique<CCase>());
            m_arcCases.push_back(std::make_unique<CArcCase>());
            CCase* c = m_cases.back().get();
            CArcCase* a = m_arcCases.back().get();
            Add("case Pr", &c->m_dPr, 25, 50.5 + i);
            Add("case Pr seismic", &c->m_dPrQuake, 25, 70.2 + i);
            Add("case C", &c->m_dC, 3, 9.9 + i);
            Add("case C0", &c->m_dC0, 3, 5.5 + i);
            Add("case gamma_t2", &c->m_dGammaT2, 16, 17.0 + i);
            Add("case gamma_sat2", &c->m_dGammaSat2, 15, 19.0 + i);
            Add("arc registered C", &a->m_dRegC, 3, 6.6 + i);
            Add("arc decided C", &a->m_dDecC, 3, 7.7 + i);
            Add("arc back C", &a->m_dBackC, 3, 3.3 + i);
            auto doc = std::make_unique<CDVKwinDoc>();
            doc->SetObjects(c, a, nullptr, nullptr);
            doc->SetInputScreen(i == 0);
            doc->SetCaseTitle(QStringLiteral("ケース%1").arg(i));
            m_app.GetMainFrame()->AddCaseDocument(std::move(doc));
        }
        CCase::SetGanmaW(10.0);
    }

    QTemporaryDir m_dir;
    CMessageBoxRecorder m_rec;
    CDVKwinApp m_app;
    std::vector<std::unique_ptr<CCase>> m_cases;
    std::vector<std::unique_ptr<CArcCase>> m_arcCases;
    std::vector<Value> m_values;
};

TEST_F(UnitConversion, EveryValueIsConvertedAndComesBackWithinDisplayPrecision) {
    const double coef = CUnitFilter::GetCoefValue();
    // Rounding is switched off so that converted values can be compared to 1e-9: 50.5 becomes
    // about 5.1496, not a rounded figure. The old setting is kept and restored at the end, since
    // it is shared by the whole program.
    const int roundBefore = CUnitFilter::EnableRoundValue(0);

    m_app.ConvertUnitSystem(0);
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 0);
    EXPECT_EQ(CUnitFilter::IsEnableRoundValue(), 0); // the switch is given back
    for (const Value& v : m_values)
        EXPECT_NEAR(*v.p, v.si / coef, 1e-9) << v.name;
    EXPECT_NEAR(CCase::GetGanmaW(), 10.0 / coef, 1e-9);

    m_app.ConvertUnitSystem(1);
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    for (const Value& v : m_values) {
        // The digits are asked for with SI in force, the system the values are in again. The
        // tolerance is half a unit of the last digit shown: with two decimals it would be 0.005.
        CUnitFilter::EnableSIUnit(1);
        const double tolerance = 0.5 * std::pow(10.0, -CUnitFilter::ValidDigit(v.valueClass));
        EXPECT_NEAR(*v.p, v.si, tolerance) << v.name;
    }
    EXPECT_NEAR(CCase::GetGanmaW(), 10.0, 0.5e-3);
    CUnitFilter::EnableRoundValue(roundBefore);
}

// The missing-value mark must be skipped, not divided and multiplied like a number, so the
// comparison is exact. The arc case's m_dRegFai is never set by the fixture and must still hold
// the mark after both conversions.
TEST_F(UnitConversion, MissingValuesStayMissing) {
    CCase* c = m_cases.front().get();
    c->m_dPr = DVK_NODATA;
    m_app.ConvertUnitSystem(0);
    m_app.ConvertUnitSystem(1);
    EXPECT_EQ(c->m_dPr, DVK_NODATA);
    EXPECT_EQ(m_arcCases.front()->m_dRegFai, DVK_NODATA);
}

TEST_F(UnitConversion, UnitCommandAsksBeforeConvertingAndCancelKeepsTheSystem) {
    CCase* c = m_cases.front().get();
    testSite->bModified = false;
    // The argument is the system in force before the dialog, and the new one is read from the unit
    // filter. When both are SI, nothing is asked or converted, but the site is still marked as
    // modified.
    m_app.ApplyUnitChange(1); // the dialog kept SI
    EXPECT_TRUE(m_rec.Texts().isEmpty());
    EXPECT_TRUE(testSite->bModified);
    EXPECT_DOUBLE_EQ(c->m_dPr, 50.5);

    // The dialog chose gravitational units; the question is cancelled.
    testSite->bModified = false;
    // Setting the filter stands for the choice made in the dialog. The answer must be queued
    // before the call, because the question is asked inside it.
    CUnitFilter::EnableSIUnit(0);
    m_rec.QueueAnswer(IDCANCEL);
    m_app.ApplyUnitChange(1);
    ASSERT_EQ(m_rec.Texts().size(), 1);
    EXPECT_EQ(
        m_rec.Texts().first(),
        QStringLiteral(
            "換算係数 9.80665 によって (N)から (tf)に値を換算します。\n※この操作のあと再び(N)に戻しても\n"
            "　元の値を完全には復元できない可能性があります。\n\nよろしいですか？"));
    EXPECT_EQ(m_rec.Types().first() & MB_TYPEMASK, MB_OKCANCEL);
    // Cancelling has to put the filter back to SI; otherwise the unconverted values would be taken
    // for gravitational ones.
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    EXPECT_FALSE(testSite->bModified);
    EXPECT_DOUBLE_EQ(c->m_dPr, 50.5);

    // Confirmed: the site is converted.
    CUnitFilter::EnableSIUnit(0);
    m_rec.QueueAnswer(IDOK);
    m_app.ApplyUnitChange(1);
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 0);
    EXPECT_TRUE(testSite->bModified);
    // The Pr of 50.5 is divided by the coefficient once, giving about 5.1496, so the cancelled
    // attempt before it left no trace.
    EXPECT_NEAR(c->m_dPr, 50.5 / 9.80665, 1e-9);
    EXPECT_TRUE(m_rec.Texts().last().startsWith(QStringLiteral("換算係数 9.80665 によって (N)から (tf)")));
}

} // namespace
