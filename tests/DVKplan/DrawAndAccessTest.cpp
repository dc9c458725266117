/*
 * Checks what the countermeasure container paints and what the ponding and residential-land data
 * hand back as results. SmallSite supplies a case with one active topography, which the drawing
 * test binds to the container and the ponding test to its data. The drawing test paints into a
 * small white image and judges it by its pixels. The access tests go through the states without a
 * result, such as no case bound, a null row or no active index, before and after the valid ones.
 */
#include "PlanFixtures.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shape.h"
#include "ViewInf.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// A site with one topography active in its case.
struct SmallSite {
    // Declared before the case, so that it is built first and destroyed last: the case is
    // initialised with a pointer to it.
    CConditionList site{TRUE};
    CCase cs;
    SmallSite() {
        CShape* topo = site.GetShape(SHAPE_TOPOGRAPH, 0);
        for (auto [x, y] : {std::pair{0.0, 10.0}, {40.0, 10.0}, {60.0, 30.0}, {100.0, 30.0}})
            topo->Add(x, y);
        site.m_dYmin = 0.0;
        site.m_dYmax = 40.0;
        cs.Init(&site);
        cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        cs.SetCaseName(QStringLiteral("ケース1"));
    }
};

int CountPixels(const QImage& img, const std::function<bool(QColor)>& pred) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pred(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}

QImage Paint(CTaisakukou& works, ViewInf& T) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The view needs the image size before drawing. It is passed by reference so that the caller
    // can afterwards convert coordinates with the view that was used for the drawing.
    T.m_szDraw = img.size();
    works.Draw(&p, &T);
    return img;
}

// In countermeasure display the view draws no shapes, so the container draws the case's section;
// the residential-land centres come on top while the drawing switch is 1.
TEST(Drawing, WorksDrawTheCaseSectionAndTheResidentialLandCentres) {
    SmallSite s;
    CTaisakukou works;
    ViewInf T;
    const auto notWhite = [](QColor c) { return c != QColor(Qt::white); };
    EXPECT_EQ(CountPixels(Paint(works, T), notWhite), 0); // nothing bound, nothing drawn

    works.BindDocument(&s.cs, &s.site);
    ViewInf T2;
    EXPECT_GT(CountPixels(Paint(works, T2), notWhite), 100);

    CTakuchiData* tk = works.GetTakuchiData();
    tk->AddResult(std::make_unique<CTakuchiResult>(CTakuchiResult{50.0, 20.0, 1.2, 10.0, 8.0}));
    tk->SetActiveIndex(0);
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    ViewInf T3;
    // The result is already active here, so the absence of red is due to the switch alone.
    EXPECT_EQ(CountPixels(Paint(works, T3), red), 0);
    works.m_nTakuchiDraw = 1;
    ViewInf T4;
    const QImage img = Paint(works, T4);
    // Converts the centre (50, 20) of the result to its pixel, which must be red itself; red
    // elsewhere would not do.
    const QPoint c = T4.LPtoDP(CDPoint(50.0, 20.0));
    EXPECT_TRUE(red(img.pixelColor(c))) << c.x() << ',' << c.y();
}

TEST(ResultAccess, PondingResultCaseCarriesTheRowsLevelAndResults) {
    SmallSite s;
    CTansuiData data;
    FillTansuiData(data, 0);
    CCase out;
    EXPECT_EQ(data.GetResultCase(0, &out, FALSE), 0); // no case bound
    data.m_pCase = &s.cs;
    // The last argument selects the list, TRUE for the falling one, so row 1 fails for a different
    // reason in each.
    EXPECT_EQ(data.GetResultCase(1, &out, FALSE), 0); // a null row
    EXPECT_EQ(data.GetResultCase(1, &out, TRUE), 0);  // past the falling list
    ASSERT_EQ(data.GetResultCase(0, &out, TRUE), 1);
    EXPECT_EQ(out.GetCaseName(), QStringLiteral("ケース1"));
    EXPECT_EQ(out.m_dWL, 94.0);
    EXPECT_EQ(out.m_nWaterChange, 2);
    EXPECT_EQ(out.m_dFs, 1.1);
    EXPECT_EQ(out.m_dPr, 30.0);
    EXPECT_EQ(out.m_dFsQuake, DVK_NODATA);
    EXPECT_TRUE(out.IsActive(SHAPE_TOPOGRAPH, 0));
}

TEST(ResultAccess, ResidentialLandActiveResultAndPrintItems) {
    CTakuchiData tk;
    EXPECT_EQ(tk.GetActiveRes(), nullptr);
    for (double fs : {1.4, 1.1, 1.3})
        tk.AddResult(std::make_unique<CTakuchiResult>(CTakuchiResult{fs, 2.0, fs, 1.0, 1.0}));
    EXPECT_EQ(tk.GetActiveRes(), nullptr); // results but none chosen
    tk.SetActiveIndex(1);
    EXPECT_EQ(tk.GetActiveRes()->m_dFs, 1.1);
    // An explicit index takes precedence over the active one, which is still 1 here.
    EXPECT_EQ(tk.GetActiveRes(2)->m_dFs, 1.3);
    tk.SetActiveIndex(7);
    EXPECT_EQ(tk.GetActiveRes(), nullptr);
    // A valid index is set again first; with 7 still active the null after ClearResult would prove
    // nothing.
    tk.SetActiveIndex(0);
    tk.ClearResult();
    EXPECT_EQ(tk.GetActiveRes(), nullptr);
    EXPECT_EQ(tk.IsPrint(10), 1);
    tk.SetPrint(10, 0);
    EXPECT_EQ(tk.IsPrint(10), 0);
    EXPECT_EQ(tk.IsPrint(11), 0);
}

} // namespace
