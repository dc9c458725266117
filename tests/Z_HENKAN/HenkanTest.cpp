// Number texts and rounding, checked under the C locale and under a German locale (decimal comma):
// the texts must not change with the user's locale.
#include "Henkan.h"

#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <memory>

namespace {

constexpr double kBlank = -9.0e32;

struct NumCase {
    double v;
    int width, digits;
    const char* text;
};

struct IntCase {
    int v;
    int width, digits;
    const char* text;
};

struct RoundCase {
    double v, step, expected;
};

// Switches the C library, C++ and Qt locales to `name` for one test; generates the locale into a
// private folder when the system lacks it and its sources are installed.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) {
        m_saved = std::setlocale(LC_ALL, nullptr);
        m_ok = std::setlocale(LC_ALL, name) != nullptr || Generate(name);
        if (m_ok) {
            std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        }
    }
    ~LocaleScope() {
        std::setlocale(LC_ALL, m_saved.c_str());
        std::locale::global(std::locale::classic());
        QLocale::setDefault(QLocale::c());
    }
    bool ok() const { return m_ok; }

private:
    // The generated locale stays for the whole run: the C library reads it again on every switch.
    static bool Generate(const char* name) {
        static QTemporaryDir dir;
        const QString lang = QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0);
        const int rc = QProcess::execute(QStringLiteral("localedef"),
                                         {QStringLiteral("-i"), lang, QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), dir.filePath(QString::fromLatin1(name))});
        if (rc != 0)
            return false;
        setenv("LOCPATH", QFile::encodeName(dir.path()).constData(), 1);
        return std::setlocale(LC_ALL, name) != nullptr;
    }

    std::string m_saved;
    bool m_ok = false;
};

class NumberTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_locale = std::make_unique<LocaleScope>(GetParam());
        if (!m_locale->ok()) {
            GTEST_SKIP() << "locale " << GetParam() << " is not available";
        }
    }
    void TearDown() override { m_locale.reset(); }
    std::unique_ptr<LocaleScope> m_locale;
};

TEST_P(NumberTexts, DecimalTextsAreRoundedHalfUpAndRightAligned) {
    if (std::string(GetParam()) != "C") {
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the test locale must use a decimal comma";
    }
    const NumCase cases[] = {
        {3.14159, 7, 3, "   3.14"},
        {2.675, 6, 3, "  2.68"},  // 267.4999… in binary still rounds up
        {-2.675, 6, 3, " -2.68"}, // halves away from zero
        {0.125, 5, 3, " 0.13"},
        {1.0005, 6, 4, " 1.001"},
        {0.5, 3, 1, "  1"},
        {-0.5, 3, 1, " -1"},
        {12.5, 0, 0, "13"},       // digits 0 and 1 both mean no decimals
        {-0.0, 5, 2, "  0.0"},    // negative zero has no sign
        {-0.004, 6, 3, "  0.00"}, // rounds to zero: no sign
        {1e-10, 5, 3, " 0.00"},
        {0.05, 5, 3, " 0.05"},            // leading zero before the point
        {1234567.891, 4, 2, "1234567.9"}, // wider than the field: whole, not cut
        {1e20, 3, 1, "100000000000000000000"},
        {1234.5, 8, 2, "  1234.5"}, // no grouping
    };
    for (const auto& c : cases) {
        QString out;
        AdjustPointNum(c.v, c.width, c.digits, out);
        EXPECT_EQ(out.toStdString(), c.text) << c.v << " width " << c.width << " digits " << c.digits;
    }
}

TEST_P(NumberTexts, IntegerTexts) {
    const IntCase cases[] = {
        {42, 5, 1, "   42"},
        {-7, 4, 1, "  -7"},
        {5, 6, 3, "  5.00"},
        {123456, 3, 1, "123456"},
        {INT_MIN, 3, 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        QString out;
        AdjustPointInt(c.v, c.width, c.digits, out);
        EXPECT_EQ(out.toStdString(), c.text) << c.v;
    }
}

TEST_P(NumberTexts, BlankValuesGiveBlanksOfTheWidth) {
    QString out;
    AdjustPointNumBlank(kBlank, 7, 3, kBlank, out);
    EXPECT_EQ(out.toStdString(), "       ");
    AdjustPointNumBlank(1.0, 7, 3, kBlank, out);
    EXPECT_EQ(out.toStdString(), "   1.00");
    AdjustPointNumBlank(-9.1e32, 3, 1, kBlank, out); // only the blank value itself is blank
    EXPECT_EQ(out.size(), 34);
    AdjustPointIntBlank(INT_MIN, 4, 1, INT_MIN, out);
    EXPECT_EQ(out.toStdString(), "    ");
    AdjustPointIntBlank(0, 4, 1, INT_MIN, out);
    EXPECT_EQ(out.toStdString(), "   0");
}

TEST_P(NumberTexts, RoundingToAStep) {
    const RoundCase halfUp[] = {
        {2.675, 0.01, 2.68},  {-2.675, 0.01, -2.68},  {1.0005, 0.001, 1.001}, {123.456, 1.0, 123.0},
        {125.0, 10.0, 130.0}, {-125.0, 10.0, -130.0}, {0.1 + 0.2, 0.1, 0.3},  {1.23456789, 0.001, 1.235},
        {5.0, 0.0, 5.0},      {5.0, -1.0, 5.0}, // no step: unchanged
    };
    for (const auto& c : halfUp)
        EXPECT_EQ(f8_45(c.v, c.step), c.expected) << "f8_45(" << c.v << ", " << c.step << ")";
    const RoundCase down[] = {
        {1.26, 0.1, 1.2},     {1.3, 0.1, 1.3},        {0.29, 0.01, 0.29},
        {123.4, 10.0, 120.0}, {-123.4, 10.0, -130.0}, {7.0, 0.0, 7.0},
    };
    for (const auto& c : down)
        EXPECT_EQ(RoundDown(c.v, c.step), c.expected) << "RoundDown(" << c.v << ", " << c.step << ")";
    // A value that rounds to zero is plain zero, never -0.
    EXPECT_FALSE(std::signbit(f8_45(-0.0004, 0.001)));
    EXPECT_FALSE(std::signbit(RoundDown(-0.0, 0.1)));
    EXPECT_TRUE(std::isnan(f8_45(NAN, 0.1)));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTexts, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto& info) { return std::string(info.param[0] == 'C' ? "C" : "German"); });

} // namespace
