// The slice diagrams drawn into an image: the choice of tick steps, the frame of the screen form,
// the axes and ticks at the mapped positions and the grey level of Pr in the effective-resistance
// diagram.
#include "ResultDetailFixture.h"

#include "SliceRuGraph.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>

TEST(SliceRuGraph, TickStepsAndDecimals) {
    const std::pair<double, double> steps[] = {{100.0, 10.0},   {4.0, 0.2},        {0.12, 0.01},
                                               {120000, 10000}, {240000, 20000.0}, {560000, 100000}};
    for (auto [range, step] : steps)
        EXPECT_DOUBLE_EQ(CSliceRuGraph::PickStep(range, 8), step) << range;
    EXPECT_EQ(CSliceRuGraph::StepDigits(10.0), 0);
    EXPECT_EQ(CSliceRuGraph::StepDigits(0.5), 1);
    EXPECT_EQ(CSliceRuGraph::StepDigits(0.05), 2);
}

TEST(SliceRuGraph, RuAxisRange) {
    double lo = 0.0, hi = 0.0;
    CSliceRuGraph::RuAxisRange(-0.00005, 100.0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 110.000005);
    CSliceRuGraph::RuAxisRange(-1.0, 9.0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -2.0);
    EXPECT_DOUBLE_EQ(hi, 10.0);
    CSliceRuGraph::RuAxisRange(0.0, 0.0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
}

namespace {

bool IsDark(QRgb c) {
    return qGray(c) < 100;
}

bool IsGrey160(QRgb c) {
    return qRed(c) == 160 && qGreen(c) == 160 && qBlue(c) == 160;
}

struct GraphTest : ::testing::Test {
    ResultDetailSite site;
    QImage img{600, 560, QImage::Format_RGB32};
    void SetUp() override { img.fill(QColor(0, 0, 255)); }
    // Both diagrams of the site's case in the screen form, black on the image.
    void DrawScreen(CSliceRuGraph& g) {
        QPainter p(&img);
        p.setPen(Qt::black);
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        g.SetDrawArea(10, 10, 590, 550, &p);
        g.Draw(&drv);
    }
    void TearDown() override { CUnitFilter::SetDefault(); }
};

} // namespace

TEST_F(GraphTest, ScreenFormFramesAxesTicksAndPrLine) {
    // a planned Fs above the computed one gives a Pr within the Ru range
    const auto r = site.Engine();
    site.cs.m_dPlanFs = r.FsN + 0.1;
    CSliceRuGraph g;
    DrawScreen(g);
    EXPECT_EQ(site.cs.GetQuake(), 1);
    // frame and white ground, outside untouched
    EXPECT_TRUE(IsDark(img.pixel(10, 10)));
    EXPECT_TRUE(IsDark(img.pixel(589, 300)));
    EXPECT_EQ(img.pixel(5, 5), QColor(0, 0, 255).rgb());
    EXPECT_EQ(img.pixel(20, 20), QColor(Qt::white).rgb());

    // the step for 1.1 times the slices' width in 8 divisions
    const auto slices = site.Engine();
    double l, t, rr, b;
    slices.slices->GetRect(l, t, rr, b);
    const double width = 1.1 * slices.slices->GetTotalWidth();
    EXPECT_DOUBLE_EQ(g.GetStepX(), CSliceRuGraph::PickStep(width, 8));

    // Ru axis: the x axis of the lower diagram, its ticks below it, and the Pr level in grey
    const int yAxis = g.R(g.GetRuMin());
    const int x0 = g.X(l);
    EXPECT_TRUE(IsDark(img.pixel(x0 + 20, yAxis)));
    const double tick = (std::trunc(l / g.GetStepX()) + 1) * g.GetStepX();
    EXPECT_TRUE(IsDark(img.pixel(g.X(tick), yAxis + 3)));
    EXPECT_FALSE(IsDark(img.pixel(g.X(tick) + 3, yAxis + 3)));
    ASSERT_GT(r.FsN, 0.0);
    double prN = DVK_NODATA, prQ, fsN, fsQ;
    {
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        drv.CreateCalc(&site.cs);
        site.cs.SetQuake(0);
        drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, site.cs.m_dPlanFs, DVK_NODATA, nullptr);
        site.cs.SetQuake(1);
    }
    ASSERT_TRUE(prN > g.GetRuMin() && prN < g.GetRuMax());
    int grey = 0;
    for (int x = x0 + 1; x < g.X(l + width); ++x)
        grey += IsGrey160(img.pixel(x, g.R(prN))) ? 1 : 0;
    EXPECT_GT(grey, (g.X(l + width) - x0) / 2);
    // the Ru curve starts at zero at the toe or the head: a marker square there
    int markers = 0;
    for (int y = yAxis - 200; y <= yAxis; ++y)
        markers += IsDark(img.pixel(g.X(slices.slices->GetSlicePtr(0)->GetLeftX()) + 2, y)) ? 1 : 0;
    EXPECT_GT(markers, 0);

    // upper diagram: the first slice's left side is a vertical line from the slip surface up
    const CSlice* s0 = slices.slices->GetSlicePtr(1);
    const int sx = g.X(s0->GetLeftX());
    int dark = 0;
    for (int y = 10; y < 280; ++y)
        dark += IsDark(img.pixel(sx, y)) ? 1 : 0;
    EXPECT_GT(dark, 5);
}

TEST_F(GraphTest, NoPrLineWithoutPlannedFsAndPaperFormHasNoFrame) {
    site.cs.m_dPlanFs = DVK_NODATA;
    CSliceRuGraph g;
    {
        QPainter p(&img);
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        g.SetDrawArea(10, 10, 590, 550, &p);
        g.Draw(&drv);
    }
    // no grey line (single grey pixels of the label glyphs do not count)
    for (int y = 0; y < img.height(); ++y) {
        int grey = 0;
        for (int x = 0; x < img.width(); ++x)
            grey += IsGrey160(img.pixel(x, y)) ? 1 : 0;
        ASSERT_LT(grey, 20) << y;
    }

    // paper: logical units with y upwards onto the image; no frame, no white ground
    img.fill(QColor(0, 0, 255));
    CSliceRuGraph paper;
    {
        QPainter p(&img);
        p.setWorldTransform(QTransform(0.05, 0, 0, -0.05, 0, 560));
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        paper.SetDrawArea(200, 10800, 11800, 200, &p, CSliceRuGraph::MapLoMetric);
        paper.Draw(&drv);
    }
    EXPECT_EQ(img.pixel(20, 20), QColor(0, 0, 255).rgb());
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += IsDark(img.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(dark, 500);
}

TEST_F(GraphTest, SlicesOnlyLeavesTheLowerHalfEmpty) {
    CSliceRuGraph g;
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        CCalcDriver drv;
        drv.SetDataPtr(&site.cs, site.list.get());
        site.cs.m_nCalcKind = CALC_RESIDENTIAL;
        drv.SetTakuchiCenter(20.0, 30.0);
        g.SetDrawArea(10, 10, 590, 550, &p);
        g.DrawSlicesOnly(&drv);
    }
    EXPECT_EQ(site.cs.GetQuake(), 1);
    int darkUpper = 0, darkLower = 0;
    for (int y = 12; y < 548; ++y)
        for (int x = 12; x < 588; ++x)
            (y < 280 ? darkUpper : darkLower) += IsDark(img.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(darkUpper, 300);
    EXPECT_EQ(darkLower, 0);
}

// A method that gives no effective resistance: the slices above, a plain note below instead of an
// empty Ru axis.
TEST_F(GraphTest, MethodWithoutRuNotesItInsteadOfEmptyAxes) {
    CSliceRuGraph g;
    site.cs.m_nCalcKind = CALC_SHIN_JANBU; // no crack on this site: no result, so no Ru
    DrawScreen(g);
    double l, t, r, b;
    site.Engine().slices->GetRect(l, t, r, b);
    int darkUpper = 0, note = 0, axis = 0;
    for (int y = 12; y < 548; ++y)
        for (int x = 12; x < 588; ++x) {
            const bool dark = IsDark(img.pixel(x, y));
            darkUpper += y < 280 && dark;
            note += y >= 380 && y < 450 && dark;
        }
    for (int y = 300; y < 548; ++y)
        axis += IsDark(img.pixel(g.X(l), y));
    EXPECT_GT(darkUpper, 300);
    EXPECT_GT(note, 50) << "the note in the lower half";
    EXPECT_EQ(axis, 0) << "no Ru axis";
}
