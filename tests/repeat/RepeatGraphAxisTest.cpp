// The graph's axis maths, its plotted values and presets, and the value text of the clipboard texts.
#include "FormatValueStr.h"
#include "RepeatGraphAxis.h"
#include "RepeatGraphDlg.h"

#include <RepMesh.h>
#include <RepeateKey.h>

#include <QtWidgets/QComboBox>
#include "UnitFilter.h"

#include <gtest/gtest.h>

#include <climits>

using namespace repgraph;

namespace {

// The expected step comes first here, whereas Axis lists min, max, step.
struct AxisCase {
    std::vector<double> values;
    double step, min, max;
};

} // namespace

// The expected step is b, 2b or 5b, where b = 10^e and c is a fifth of the value range divided by
// b. For -45 to -25 the fifth is 4, so the step is 2. The ends are multiples of the step: 250 with
// step 20 lies past 240 and gives 260, and -25 with step 5 gives -30.
TEST(RepeatGraphAxis, StepsAndRoundedRanges) {
    const double M = -9.0e32, P = 9.0e32;
    const AxisCase cases[] = {
        {{10.0, 120.0, 250.0}, 20.0, 0.0, 260.0}, // 240 / 5 = 48: e = 1, c = 4.8
        {{0.83, 1.2, 1.62}, 0.1, 0.8, 1.7},       // 0.158: e = -1, c = 1.58
        {{0.83, M, 1.62, P}, 0.1, 0.8, 1.7},      // missing values take no part
        {{0.0, 100.0}, 10.0, 0.0, 110.0},         // c = 2: b; an exact multiple gets one step more
        {{0.0, 30.0}, 5.0, 0.0, 35.0},            // c = 6 > 5: 5b
        {{-25.0, 15.0}, 5.0, -30.0, 20.0},        // below 0 one step more down
        {{-45.0, -25.0}, 2.0, -46.0, -24.0},      // the upper end stays above the largest value
    };
    for (const AxisCase& c : cases) {
        const Axis a = MakeAxis(c.values);
        EXPECT_NEAR(a.step, c.step, 1e-12) << c.values.front();
        EXPECT_NEAR(a.min, c.min, 1e-9) << c.values.front();
        EXPECT_NEAR(a.max, c.max, 1e-9) << c.values.front();
    }
}

// With fewer than two different present values the range has no width to derive a step from. Only
// what drawing needs is checked: min below max, a positive step and the present values inside.
TEST(RepeatGraphAxis, EmptyAndZeroWidthRangesStayUsable) {
    for (const std::vector<double>& values :
         {std::vector<double>{}, {-9.0e32, 9.0e32}, {1.25}, {1.25, 1.25}, {0.0}, {-3.0, -3.0}}) {
        const Axis a = MakeAxis(values);
        EXPECT_LT(a.min, a.max);
        EXPECT_GT(a.step, 0.0);
        for (double v : values)
            if (v > -9.0e32 && v < 9.0e32) {
                EXPECT_LE(a.min, v);
                EXPECT_GE(a.max, v);
            }
    }
}

TEST(RepeatGraphAxis, ToPixelMapsTheRangeAndNeverOverflows) {
    // The axes are sized to the plot, giving 1 pixel per x unit and 10 per y unit. The origin
    // lands at (30, 145), so (100, 7) becomes x = 30 + 100 and y = 145 - 70, as pixel y grows
    // downwards.
    CGraphScale s;
    // 320 x 160: margins 20 and 10, plot 280 x 140 pixels
    s.Set(QRect(0, 0, 320, 160), Axis{0.0, 280.0, 20.0}, Axis{0.0, 14.0, 2.0});
    QPoint p;
    ASSERT_TRUE(s.ToPixel(0.0, 0.0, &p));
    EXPECT_EQ(p, QPoint(30, 145));
    ASSERT_TRUE(s.ToPixel(100.0, 7.0, &p));
    EXPECT_EQ(p, QPoint(130, 75));
    // Both values lie inside the ±9.0e32 markers, so they count as present. Their pixels must be
    // limited before the conversion to int, which is undefined for a double out of range.
    ASSERT_TRUE(s.ToPixel(8.0e32, -8.0e32, &p)); // present, absurdly far
    EXPECT_GT(p.x(), 0);
    EXPECT_LT(p.x(), INT_MAX / 2);
    EXPECT_GT(p.y(), 0);
    EXPECT_FALSE(s.ToPixel(-9.0e32, 1.0, &p));
    EXPECT_FALSE(s.ToPixel(1.0, 9.0e32, &p));
}

TEST(RepeatValueText, FormatValueStrUsesTheClassDigitsAndBlanksOnlyTheNoValue) {
    CUnitFilter::EnableSIUnit(1);
    // The expected texts below depend on three decimals, so the test stops here if the class has
    // another count.
    ASSERT_EQ(CUnitFilter::ValidDigit(33), 3);
    EXPECT_EQ(FormatValueStr(12.34567, 33, -9.0e32), QStringLiteral("12.346"));
    EXPECT_EQ(FormatValueStr(-0.5, 33, -9.0e32), QStringLiteral("-0.500"));
    EXPECT_EQ(FormatValueStr(-9.0e32, 33, -9.0e32), QString());
    // another marker is a number like any other
    const QString plus = FormatValueStr(9.0e32, 33, -9.0e32);
    EXPECT_TRUE(plus.endsWith(QStringLiteral(".000"))) << plus.toStdString();
    // 9.0e32 has 33 digits before the point, so a longer text shows that no exponent form was
    // used.
    EXPECT_GT(plus.size(), 30);
}

TEST(RepeatGraph, AxisValuesFollowTheKeyAndTheQuakeMode) {
    CRepMeshPoint a;
    a.m_dFs = 1.2, a.m_dFsQ = 0.9, a.m_dPr = 10.0, a.m_dPrQ = 25.0, a.m_dDepth = 3.0;
    std::vector<CRepMeshPoint*> list{&a};
    CRepeateKey key;
    key.m_nGraphX = 4, key.m_nGraphY = 5, key.m_nGraphSize = 6, key.m_nGraphColor = -1;
    CGraphFs graph;
    graph.SetData(&list, &key);
    struct Case {
        int quake, axis;
        double value;
    };
    for (const Case& c : {Case{0, 0, 1.2}, Case{0, 1, 10.0}, Case{2, 0, 0.9}, Case{2, 1, 25.0},
                          Case{2, 2, 3.0}, Case{1, 3, 0.0}}) {
        // The key changes after SetData, so the graph has to read it through the pointer at each
        // call. Mode 2 takes the Q members, depth is the same in each mode, and colour key -1
        // yields 0.
        key.m_nQuake = c.quake;
        EXPECT_EQ(graph.GetAxisValue(c.axis, 0), c.value) << c.quake << " " << c.axis;
    }
    EXPECT_EQ(graph.GetAxisValue(0, 1), -9.0e32); // outside the list
    EXPECT_EQ(CGraphFs::AxisTitle(5), CRepMeshPoint::GetKeyName(5) + QStringLiteral("（kN）"));
    EXPECT_EQ(CGraphFs::AxisTitle(17), CRepMeshPoint::GetKeyName(17) + QStringLiteral("（m）"));
}

TEST(RepeatGraph, PresetsLiveInMemoryAndChooseTheKeysOfTheCase) {
    CRepeateKey key;
    CDlgRpeatGraphSetting dlg;
    dlg.SetRepeatKey(&key);
    dlg.List(0)->setCurrentIndex(dlg.List(0)->findData(6));
    dlg.List(3)->setCurrentIndex(dlg.List(3)->findData(-1));
    // The preset list is global, so sizes are compared with this count, which is also the index of
    // the added preset.
    const int before = g_repGraphstyleList.GetSize();
    dlg.OnAdd(QStringLiteral("depth"));
    ASSERT_EQ(g_repGraphstyleList.GetSize(), before + 1);
    // Moving X away from key 6 makes the later check prove that selecting the preset restored it.
    dlg.List(0)->setCurrentIndex(dlg.List(0)->findData(4));
    dlg.OnStyleSelChange(before); // the preset brings its keys back
    dlg.OnOK();
    EXPECT_EQ(key.m_nGraphX, 6);
    EXPECT_EQ(key.m_nGraphColor, -1);
    EXPECT_EQ(key.m_nPreset, before);
    // Removing the selected preset also leaves the global list at its former size for other tests.
    dlg.OnDelete();
    EXPECT_EQ(g_repGraphstyleList.GetSize(), before);
}
