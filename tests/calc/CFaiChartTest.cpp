// The C–tan(phi) chart: the intercepts and the points of a case's line put the case exactly at its
// assumed safety factor (as the engine computes it), the intersection of two lines lies on both, the
// region keeps the stated sides, and the drawing shows region, lines and the adopted pair.
#include "BackCalcFixture.h"
#include "CFaiChart.h"

#include "CalcDriver.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.1415926536;

// The engine's Fs with C and tan phi.
double FsAt(const CCase& cs, CConditionList* list, double C, double tanPhi) {
    return FsWith(cs, list, C, std::atan(tanPhi) / kPi * 180.0);
}

TEST(CFaiChart, InterceptsAndLinePointsGiveTheAssumedFs) {
    BackCalcSite site;
    CCFaiChart chart;
    EXPECT_FALSE(chart.CalcReverse(&site.a)) << "no condition list";
    chart.m_pConditionList = site.list.get();
    ASSERT_TRUE(chart.CalcReverse(&site.a));
    const double c0 = site.a.m_dC0, t0 = site.a.m_dTanFai0;
    ASSERT_GT(c0, 0.0);
    ASSERT_GT(t0, 0.0);
    EXPECT_NEAR(FsAt(site.a, site.list.get(), c0, 0.0), 1.2, 1e-9);
    EXPECT_NEAR(FsAt(site.a, site.list.get(), 0.0, t0), 1.2, 1e-9);

    // a chosen C gives the tan(phi) on the line, and back
    int ok = -1;
    const double t = chart.CalcTanFaiFromC(&site.a, 1.2, c0 / 3.0, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_NEAR(t, t0 * 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(FsAt(site.a, site.list.get(), c0 / 3.0, t), 1.2, 1e-9);
    EXPECT_NEAR(chart.CalcCFromTanFai(&site.a, 1.2, t, &ok), c0 / 3.0, 1e-9);
    EXPECT_EQ(ok, 1);

    // beyond either end of the line the flag drops: past C0 the tan(phi) would be negative (0 is
    // returned), below C = 0 it lies past tanPhi0
    EXPECT_EQ(chart.CalcTanFaiFromC(&site.a, 1.2, 1.5 * c0, &ok), 0.0);
    EXPECT_EQ(ok, 0);
    EXPECT_GT(chart.CalcTanFaiFromC(&site.a, 1.2, -0.5 * c0, &ok), t0);
    EXPECT_EQ(ok, 0);
    EXPECT_GT(chart.CalcCFromTanFai(&site.a, 1.2, -0.5 * t0, &ok), c0);
    EXPECT_EQ(ok, 0);

    // without intercepts nothing is computed
    CCase none(site.b);
    EXPECT_EQ(chart.CalcTanFaiFromC(&none, 1.2, 1.0, &ok), DVK_NODATA);
}

TEST(CFaiChart, SeismicModeDecidesTheState) {
    BackCalcSite site;
    CCFaiChart chart;
    chart.m_pConditionList = site.list.get();
    ASSERT_TRUE(chart.CalcReverse(&site.a));
    const double ordinary = site.a.m_dC0;
    site.a.SetQuake(2);
    ASSERT_TRUE(chart.CalcReverse(&site.a));
    EXPECT_GT(site.a.m_dC0, ordinary) << "the seismic force asks for more strength";
}

TEST(CFaiChart, TwoLinesCrossOnceAndTheRegionKeepsTheirSides) {
    BackCalcSite site;
    CCFaiChart chart;
    chart.m_pConditionList = site.list.get();
    site.a.m_nStableSide = 0;
    site.b.m_nStableSide = 1;
    ASSERT_TRUE(chart.CalcReverse(&site.a));
    ASSERT_TRUE(chart.CalcReverse(&site.b));
    CCaseArray cases;
    cases.Add(&site.a);
    cases.Add(&site.b);
    cases.Add(&site.c); // not in use
    const int use[] = {1, 1 | (1 << 16), 0};
    chart.SetFromCases(&cases, site.list.get(), use);
    ASSERT_EQ(chart.GetLines()->GetSize(), 2);
    EXPECT_DOUBLE_EQ(chart.GetMaxC(), std::max(site.a.m_dC0, site.b.m_dC0));

    CShape cross;
    ASSERT_EQ(chart.GetCrossPoints(&cross), 1);
    const CDPoint p = *cross.GetAt(0);
    EXPECT_NEAR(FsAt(site.a, site.list.get(), p.y, p.x), 1.2, 1e-9);
    EXPECT_NEAR(FsAt(site.b, site.list.get(), p.y, p.x), 1.2, 1e-9);

    // the region lies on or below line A and on or above line B
    ASSERT_NE(chart.GetRegion(), nullptr);
    const CDPoint in = chart.GetRegion()->CalcInnerPoint();
    EXPECT_FALSE(CCFaiChart::IsAboveLine(in, chart.GetLines()->GetAt(0)));
    EXPECT_TRUE(CCFaiChart::IsAboveLine(in, chart.GetLines()->GetAt(1)));

    // sides that exclude each other leave no region; the two-case mode builds none at all
    site.a.m_nStableSide = 1;
    site.b.m_nStableSide = 0;
    CCase above(site.a), below(site.a);
    below.m_nStableSide = 0;
    below.SetCaseName(QStringLiteral("A2"));
    CCaseArray excl;
    excl.Add(&above);
    excl.Add(&below);
    const int both[] = {1, 1};
    above.m_dC0 = 10.0;
    above.m_dTanFai0 = 0.5;
    below.m_dC0 = 5.0;
    below.m_dTanFai0 = 0.25;
    chart.SetFromCases(&excl, site.list.get(), both);
    EXPECT_EQ(chart.GetRegion(), nullptr);
}

TEST(CFaiChart, NonLinearKindsGiveFifteenEnginePoints) {
    BackCalcSite site;
    site.a.m_nCalcKind = CALC_JANBU;
    site.a.m_nJanbuType = 0;
    CCFaiChart chart;
    chart.m_pConditionList = site.list.get();
    ASSERT_TRUE(chart.CalcReverse(&site.a));
    CCaseArray cases;
    cases.Add(&site.a);
    const int use[] = {1};
    chart.SetFromCases(&cases, site.list.get(), use);
    const CShape* line = chart.GetLines()->GetAt(0);
    ASSERT_EQ(line->GetSize(), 15);
    const double t0 = site.a.m_dTanFai0, d = t0 / 18.0;
    const int ks[] = {0, 1, 2, 3, 4, 5, 6, 9, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < 15; ++i) {
        EXPECT_NEAR(line->GetAt(i)->x, ks[i] * d, 1e-12) << i;
        if (i > 0 && i < 14) {
            EXPECT_NEAR(FsAt(site.a, site.list.get(), line->GetAt(i)->y, line->GetAt(i)->x), 1.2, 1e-6) << i;
        }
    }
    EXPECT_DOUBLE_EQ(line->GetAt(0)->y, site.a.m_dC0);
    EXPECT_DOUBLE_EQ(line->GetAt(14)->y, 0.0);
}

bool IsColor(const QImage& img, QPoint p, QColor c) {
    return img.rect().contains(p) && img.pixelColor(p) == c;
}

TEST(CFaiChart, DrawingShowsRegionLinesAndTheAdoptedPair) {
    BackCalcSite site;
    CCFaiChart chart;
    chart.m_pConditionList = site.list.get();
    site.a.m_nStableSide = 0;
    site.b.m_nStableSide = 1;
    chart.CalcReverse(&site.a);
    chart.CalcReverse(&site.b);
    CCaseArray cases;
    cases.Add(&site.a);
    cases.Add(&site.b);
    const int use[] = {1, 1};
    chart.SetFromCases(&cases, site.list.get(), use);
    CShape cross;
    ASSERT_EQ(chart.GetCrossPoints(&cross), 1);
    const CDPoint x = *cross.GetAt(0);

    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    {
        QPainter p(&img);
        chart.SetDrawArea(&p, 0, 0, 400, 300, 1, 0);
        chart.SetAdoptedCF(x.y, x.x);
        chart.Draw();
    }
    const QRect plot = chart.GetPlotRect();
    EXPECT_EQ(plot, QRect(QPoint(100, 15), QPoint(340, 240)));
    // the region: yellow at its inner point; outside it (top right corner of the plot) no yellow
    const CDPoint in = chart.GetRegion()->CalcInnerPoint();
    const QPoint pin(chart.MapX(in.x), chart.MapY(in.y));
    EXPECT_TRUE(IsColor(img, pin, QColor(255, 255, 0))) << pin.x() << "," << pin.y();
    EXPECT_FALSE(IsColor(img, plot.topRight() + QPoint(-3, 3), QColor(255, 255, 0)));
    // the guide of the adopted pair, blue, runs from the C axis to the intersection and down to the
    // tan(phi) axis
    const int gx = chart.MapX(x.x), gy = chart.MapY(x.y);
    EXPECT_TRUE(IsColor(img, QPoint((plot.left() + gx) / 2, gy), QColor(0, 0, 255)));
    EXPECT_TRUE(IsColor(img, QPoint(gx, (gy + plot.bottom()) / 2), QColor(0, 0, 255)));
    // both lines start on the C axis in black
    EXPECT_TRUE(IsColor(img, QPoint(chart.MapX(0.0), chart.MapY(site.b.m_dC0)), QColor(0, 0, 0)));

    // one case: no region is painted even though the chart has one
    QImage one(400, 300, QImage::Format_RGB32);
    one.fill(QColor(192, 192, 192));
    {
        QPainter p(&one);
        chart.SetDrawArea(&p, 0, 0, 400, 300, 0, 0);
        chart.Draw();
    }
    EXPECT_FALSE(IsColor(one, pin, QColor(255, 255, 0)));
}

// The reports build the chart from the record a case is bound to: the record's member copies give
// the lines, and a one-case record with an entered C gives the pair on its line.
TEST(CFaiChart, ARecordGivesItsMembersLinesAndThePairOnTheLine) {
    BackCalcSite site;
    CCFaiChart probe;
    probe.m_pConditionList = site.list.get();
    ASSERT_TRUE(probe.CalcReverse(&site.a));
    const double c0 = site.a.m_dC0, t0 = site.a.m_dTanFai0;
    auto* rec = new SCF;
    rec->m_nMode = 0;
    rec->m_nCEntered = 1;
    rec->m_dGivenC = c0 / 4.0;
    rec->AddCase(new CCase(site.a));
    const int id = site.list->AddCF(rec, 2, -1);
    CCase bound(site.b);
    CCFaiChart chart;
    EXPECT_EQ(chart.SetFromCF(&bound, site.list.get()), 0) << "an unbound case";
    bound.SetCFID(id);
    ASSERT_EQ(chart.SetFromCF(&bound, site.list.get()), 1);
    EXPECT_EQ(chart.GetCF(), rec);
    ASSERT_EQ(chart.GetLines()->GetSize(), 1);
    EXPECT_NEAR(chart.GetMaxC(), c0, 1e-9);
    EXPECT_NEAR(chart.GetAdoptedC(), c0 / 4.0, 1e-12);
    EXPECT_NEAR(chart.GetAdoptedTanFai(), 0.75 * t0, 1e-9);
    EXPECT_NEAR(rec->m_dGivenFai, std::atan(0.75 * t0) / kPi * 180.0, 1e-9);
}

TEST(CFaiChart, NotCalculatableOnlyWhenBothInterceptsAreNegative) {
    CCFaiChart chart;
    chart.SetCalcable(-1.0, -1.0);
    EXPECT_FALSE(chart.IsCalculatable());
    chart.SetCalcable(0.0, -1.0);
    EXPECT_TRUE(chart.IsCalculatable());
    chart.SetAdoptedCF(2.0, DVK_NODATA);
    EXPECT_EQ(chart.GetAdoptedC(), DVK_NODATA);
}

} // namespace
