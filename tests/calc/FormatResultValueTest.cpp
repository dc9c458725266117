// The value-text rule of the result dialogs: missing values, the ranges of Fs and Pr and the
// decimals of each class.
#include "FormatResultValue.h"

#include "DvkTypes.h"
#include "UnitFilter.h"

#include <gtest/gtest.h>

// Checks the text FormatResultValue gives for a value and its unit class, first with rounding
// switched off and then on. Both tests change the global CUnitFilter settings and put the rounding
// switch back.
TEST(FormatResultValue, TextsOfMissingOutOfRangeAndRoundedValues) {
    CUnitFilter::SetDefault();
    CUnitFilter::EnableSIUnit(1);
    const int saved = CUnitFilter::EnableRoundValue(0);
    struct Case {
        double v;
        int cls;
        const char* text;
    };
    // Class 13 accepts values above zero and below 100000, so 0.0 and 100000.0 give hashes; class
    // 25 also takes negative values within that size.
    const Case cases[] = {
        {DVK_NODATA, 3, "-"},         {DVK_NODATA, 10, "-"},         {-DVK_NODATA, 11, "-"},
        {DVK_NODATA, 13, "########"}, {-DVK_NODATA, 28, "########"}, {-1.0e33, 13, "########"},
        {0.0, 13, "########"},        {100000.0, 13, "########"},    {99999.0, 13, "99999.000"},
        {1.23456, 13, "1.235"},       {-100000.0, 25, "########"},   {100000.0, 25, "########"},
        {-99999.94, 25, "-99999.9"},  {12.345, 10, "12.3"},          {0.5, 11, "0.500"},
        {123.4567, 1, "123.457"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatResultValue(c.v, c.cls), QString::fromUtf8(c.text)) << c.v << " class " << c.cls;
    CUnitFilter::EnableRoundValue(saved);
}

TEST(FormatResultValue, RoundsWithTheUnitFilterWhenRoundingIsOn) {
    CUnitFilter::SetDefault();
    CUnitFilter::EnableSIUnit(1);
    const int saved = CUnitFilter::EnableRoundValue(1);
    CUnitFilter::SetRoundTypeFs(1); // safety factors rounded down
    // Rounding to the nearest would give 1.235; rounding down keeps 1.234.
    EXPECT_EQ(FormatResultValue(1.2349, 13), QStringLiteral("1.234"));
    CUnitFilter::EnableRoundValue(saved);
    CUnitFilter::SetDefault();
}
