#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "ViewInf.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

TEST(ViewInfTransform, FittedScaleCentresTheExtentsAndInverts) {
    ViewInf T;
    T.SetExtents(20, 70, 20, 40);
    T.m_szDraw = QSize(560, 300);
    T.m_nMarginX = T.m_nMarginY = 30;
    T.CalcScale();
    EXPECT_DOUBLE_EQ(T.m_dScale, std::min(500.0 / 50.0, 240.0 / 20.0)); // equal in x and y
    EXPECT_EQ(T.LPtoDP(CDPoint(45, 30)), QPoint(280, 150));             // centre on centre
    EXPECT_EQ(T.LPtoDP(CDPoint(20, 30)), QPoint(30, 150));              // x fills between the margins
    EXPECT_LT(T.LPtoDP(CDPoint(45, 40)).y(), 150);                      // screen y points down
    T.m_ptScroll = QPoint(7, -3);
    for (const CDPoint& p : {CDPoint(20, 20), CDPoint(33.3, 27.1), CDPoint(70, 40)}) {
        const CDPoint back = T.DPtoLP(T.LPtoDP(p));
        EXPECT_NEAR(back.x, p.x, 0.5 / T.m_dScale);
        EXPECT_NEAR(back.y, p.y, 0.5 / T.m_dScale);
    }
    T.m_bPaper = 1;
    T.m_ptScroll = QPoint();
    EXPECT_GT(T.LPtoDP(CDPoint(45, 40)).y(), 150); // paper: y up
    T.m_nZoomX = T.m_nZoomY = 50;
    T.CalcScale();
    EXPECT_DOUBLE_EQ(T.m_dScale, 5.0);
}

namespace {
bool ColourNear(const QImage& img, QPoint p, QColor c) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixelColor(q) == c)
                return true;
        }
    return false;
}
} // namespace

// A case with every shape kind is drawn into an image; each shape lands where the transform says.
TEST(SiteDrawing, EveryShapeKindLandsWhereTheTransformSays) {
    CConditionList site(TRUE);
    site.m_dXmin = 15;
    site.m_dXmax = 75;
    site.m_dYmin = 15;
    site.m_dYmax = 40;
    auto* topo = static_cast<CSpTopograph*>(site.GetShape(SHAPE_TOPOGRAPH, 0));
    for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
        topo->Add(x, y);
    CShape* line = site.CreateShape(SHAPE_STRATUMLINE);
    line->Add(20, 21);
    line->Add(70, 31);
    CShape* water = site.GetShape(SHAPE_WATERLEVEL, 0);
    water->Add(20, 23);
    water->Add(70, 23);
    auto* face = static_cast<CSpSlideFace*>(site.GetShape(SHAPE_SLIDEFACE, 0));
    face->Add(28, 25);
    face->Add(45, 19);
    face->Add(66, 35);
    face->SetStyle(0, 1);
    auto* load = static_cast<CSpOverLoad*>(site.CreateShape(SHAPE_OVERLOAD));
    load->m_dX1 = 55;
    load->m_dX2 = 65;
    load->m_dQ1 = load->m_dQ2 = 10;
    load->SetDrawingData(topo, 0);
    auto* boring = static_cast<CSpBoring*>(site.CreateShape(SHAPE_BORING));
    boring->m_dX = 62;
    boring->m_dDepth = 12;
    boring->m_aValues[0] = 35;
    site.AddNewStratumProp()->m_color = RGB(255, 255, 0);
    site.AddNewStratumProp()->m_color = RGB(0, 255, 255);
    ASSERT_EQ(site.RecognizeStrata(0, 17.0), 2);
    static_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(0))->SetPropID(0);
    static_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(1))->SetPropID(1);
    site.BindStratumProps();
    CSpStratum::m_bShowName = FALSE;

    CCase cs;
    cs.Init(&site);
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
        for (int i = 0; i < site.GetShapeSize(k); ++i)
            cs.SetActive(k, i, k != SHAPE_OVERLOAD);

    QImage img(600, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    ViewInf T;
    T.m_szDraw = img.size();
    site.Draw(&painter, &T, &cs);
    painter.end();
    CSpStratum::m_bShowName = TRUE;

    ASSERT_TRUE(T.HasExtents());                                                // taken from the drawing area
    EXPECT_EQ(img.pixelColor(T.LPtoDP(CDPoint(60, 33))), QColor(255, 255, 0));  // upper stratum fill
    EXPECT_EQ(img.pixelColor(T.LPtoDP(CDPoint(30, 19))), QColor(0, 255, 255));  // lower stratum fill
    EXPECT_EQ(img.pixelColor(T.LPtoDP(CDPoint(40, 38))), QColor(Qt::white));    // above the ground
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(25, 25)), QColor(0, 0, 0)));   // topography
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(22, 23)), QColor(0, 0, 255))); // water level
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(60, 35)), QColor(255, 0, 255))); // load on the ground
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(CDPoint(62, 29)), QColor(0, 128, 0)));   // boring
    std::unique_ptr<CSlideDrawObj> obj(face->CreateDrawObj());
    const CDPoint arcMid = obj->GetFirstArc()->GetMid(0.3);
    EXPECT_TRUE(ColourNear(img, T.LPtoDP(arcMid), QColor(255, 0, 0))); // slip arc, not its chord
    const CDPoint chord(28 + 0.3 * (45 - 28), 25 + 0.3 * (19 - 25));
    EXPECT_FALSE(ColourNear(img, T.LPtoDP(chord), QColor(255, 0, 0)));
    // the boring is the only green: nothing else of it is drawn when it is hidden
    cs.SetVisible(FALSE, SHAPE_BORING, 0);
    img.fill(Qt::white);
    QPainter again(&img);
    site.Draw(&again, &T, &cs);
    again.end();
    EXPECT_FALSE(ColourNear(img, T.LPtoDP(CDPoint(62, 29)), QColor(0, 128, 0)));
}

// Loads are arrows onto the ground as long as their value, tilted by their direction, with the value.
TEST(SiteDrawing, LoadsAreArrowsWithTheirValues) {
    struct Row {
        const char* name;
        int kind, direction;
        double q1, q2;
        // arrow length (pixels) expected above the ground at x = 52 and x = 62, 0 where none;
        // horizontal: an arrow reaching left of the point at x = 57 on the ground
        int up52, up62;
        bool leftOf57;
    };
    const Row rows[] = {
        {"distributed, rising", 0, 0, 10, 20, 15, 30, false},
        {"distributed, even", 0, 0, 10, 10, 30, 30, false},
        {"concentrated, down", 1, 0, 50, 0, 0, 0, false},
        {"concentrated, rightwards", 1, 1, 50, 0, 0, 0, true},
    };
    const QColor magenta(255, 0, 255);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CConditionList site(TRUE);
        site.m_dXmin = 40, site.m_dXmax = 70, site.m_dYmin = 20, site.m_dYmax = 45;
        CShape* topo = site.GetShape(SHAPE_TOPOGRAPH, 0);
        topo->Add(40, 35);
        topo->Add(70, 35);
        auto* load = static_cast<CSpOverLoad*>(site.CreateShape(SHAPE_OVERLOAD));
        load->m_nKind = r.kind;
        load->m_nDirection = r.direction;
        load->m_dX1 = r.kind == 0 ? 52 : 57;
        load->m_dX2 = 62;
        load->m_dQ1 = r.q1;
        load->m_dQ2 = r.q2;
        load->SetDrawingData(topo, 0);
        CCase cs;
        cs.Init(&site);
        QImage img(600, 500, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        ViewInf T;
        T.m_szDraw = img.size();
        site.Draw(&painter, &T, &cs);
        painter.end();

        // the height of the load's ink straight above a ground point
        auto above = [&](double x) {
            const QPoint g = T.LPtoDP(CDPoint(x, 35));
            int top = 0;
            for (int dy = 3; dy < 60; ++dy)
                if (ColourNear(img, g - QPoint(0, dy), magenta))
                    top = dy;
            return top;
        };
        if (r.kind == 0) {
            EXPECT_NEAR(above(52), r.up52, 3);
            EXPECT_NEAR(above(62), r.up62, 3);
            EXPECT_EQ(above(48), 0); // nothing outside the stretch
        } else {
            const QPoint g = T.LPtoDP(CDPoint(57, 35));
            EXPECT_EQ(ColourNear(img, g - QPoint(25, 0), magenta), r.leftOf57);
            EXPECT_EQ(above(57) > 25, !r.leftOf57);
        }
        // the value is written in the load's darker colour
        int text = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                text += c.red() == c.blue() && c.green() < 80 && c.red() > 60 && c.red() < 200 ? 1 : 0;
            }
        EXPECT_GT(text, 15);
    }
}
