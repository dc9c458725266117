// The control's drawing calls and its element reading, as the drawing builder and the CAD
// input library use them.
#include "CadFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(CadControl, MappingPlacesModelPointsOnPaperAndReadsThemBack) {
    CZ_Orv5Gen6 c;
    c.SetPaper(1, 1, 20, 0, 0); // A1 841 x 594
    c.DefineLayer(3, QStringLiteral("すべり面"), QStringLiteral("SUBERIMEN"));
    c.SetLayer(3);
    // model (100, 50) m on the paper centre at 1:250: 1 m is 4 mm
    c.SetMapping(1, 420.5, 297, 100, 50);
    c.SetScale(250);
    c.BeginPolyline();
    c.AddPoint(100, 50);
    c.AddPoint(125, 40);
    c.EndElement();
    c.DrawArc(110, 50, 5, 0, std::numbers::pi / 2);
    c.EndElement();
    // sheet parts: mm from the paper centre
    c.SetMapping(0, 420.5, 297, 0, 0);
    c.SetScale(1);
    c.DrawText(QStringLiteral("S=1:250"), -10, 20, 7, 7, 0, 0, 8);
    c.EndElement();

    const auto& els = c.Drawing().elements;
    ASSERT_EQ(els.size(), 3u);
    EXPECT_EQ(els[0].pts[0], (CadPoint{420.5, 297}));
    EXPECT_EQ(els[0].pts[1], (CadPoint{520.5, 257}));
    EXPECT_DOUBLE_EQ(els[1].cx, 460.5);
    EXPECT_DOUBLE_EQ(els[1].r, 20.0);
    EXPECT_DOUBLE_EQ(els[2].cx, 410.5);
    EXPECT_DOUBLE_EQ(els[2].cy, 317);
    EXPECT_DOUBLE_EQ(els[2].height, 7); // text sizes stay paper mm

    // The insert dialog's reading: kind 0 with zero points gives file (paper) units, kind 1
    // reads paper mm as metres at the scale in force.
    CadElementRecord rec;
    const struct {
        short kind;
        double x1, r;
    } cases[] = {{0, 520.5, 20.0}, {1, 0.5205, 0.02}};
    for (const auto& k : cases) {
        c.SetMapping(k.kind, 0, 0, 0, 0);
        c.SetScale(1);
        ASSERT_EQ(c.SelectElements(&rec, -1, QStringLiteral("SUBERIMEN")), 2);
        EXPECT_EQ(c.GetElement(0, &rec), 1);
        ASSERT_EQ(rec.count, 2);
        EXPECT_NEAR(rec.x[1], k.x1, 1e-12);
        EXPECT_EQ(c.GetElement(1, &rec), 2);
        EXPECT_NEAR(rec.r, k.r, 1e-12);
        EXPECT_DOUBLE_EQ(rec.a1, std::numbers::pi / 2);
        c.FreeElements(&rec);
        EXPECT_EQ(c.GetElement(0, &rec), 0);
    }
}

TEST(CadControl, SelectElementsByLayerAndMode) {
    CZ_Orv5Gen6 c;
    c.DefineLayer(0, QStringLiteral("地形"), QStringLiteral("TIKEI"));
    c.DefineLayer(1, QStringLiteral("水位"), QStringLiteral("SUII"));
    c.DefineLayer(2, QStringLiteral("空"), QStringLiteral("EMPTY"));
    c.SetLayer(0);
    c.BeginPolyline();
    c.AddPoint(0, 0);
    c.AddPoint(10, 5);
    c.EndElement();
    c.DrawArc(0, 0, 10, std::numbers::pi / 2, 0); // end below start: runs on through 2 pi
    c.EndElement();
    c.DrawCircle(1, 1, 1);
    c.EndElement();
    c.DrawText(QStringLiteral("地形"), 0, 0, 3, 3, 0, 0, 0);
    c.EndElement();
    c.SetLayer(1);
    c.BeginPolyline();
    c.AddPoint(0, 2);
    c.AddPoint(5, 2);
    c.EndElement();

    long count = -1;
    EXPECT_EQ(c.GetLayerName(0, &count), QStringLiteral("TIKEI"));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(c.GetLayerName(2, &count), QStringLiteral("EMPTY"));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(c.GetLayerName(3, &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(c.GetLayerName(255, &count).isEmpty());

    CadElementRecord rec;
    EXPECT_EQ(c.SelectElements(&rec, 1, QStringLiteral("NOSUCH")), 0);
    EXPECT_EQ(c.SelectElements(&rec, 1, QString()), 0);
    // circles and texts are never selected
    ASSERT_EQ(c.SelectElements(&rec, -1, QStringLiteral("TIKEI")), 2);
    EXPECT_EQ(c.GetElement(1, &rec), 2);
    EXPECT_EQ(c.GetElement(2, &rec), 0);
    EXPECT_EQ(c.GetElement(-1, &rec), 0);
    // mode 1 hands an arc out as points on it (here 270 degrees)
    ASSERT_EQ(c.SelectElements(&rec, 1, QStringLiteral("TIKEI")), 2);
    ASSERT_EQ(c.GetElement(1, &rec), 1);
    ASSERT_GE(rec.count, 55);
    EXPECT_NEAR(rec.x.front(), 0, 1e-12);
    EXPECT_NEAR(rec.y.front(), 10, 1e-12);
    EXPECT_NEAR(rec.x.back(), 10, 1e-12);
    EXPECT_NEAR(rec.y.back(), 0, 1e-9);
    for (int i = 0; i < rec.count; ++i)
        EXPECT_NEAR(std::hypot(rec.x[size_t(i)], rec.y[size_t(i)]), 10, 1e-9);
    EXPECT_EQ(c.SelectElements(&rec, 1, QStringLiteral("SUII")), 1);
}

TEST(CadControl, PenMinusOneTakesTheLayersPen) {
    CZ_Orv5Gen6 c;
    c.CreatePen(QStringLiteral("0.25黒"), 0, 3, 0.25, 0, long(CadRgb(255, 255, 255)), 0, nullptr);
    const short red = c.CreatePen(QStringLiteral("0.50赤"), 0, 5, 0.5, long(CadRgb(255, 0, 0)),
                                  long(CadRgb(255, 0, 0)), 0, nullptr);
    EXPECT_EQ(red, 1);
    c.DefineLayer(7, QStringLiteral("構造物外形線"), QStringLiteral("C-STR"));
    c.SetLayerPen(7, red);
    c.SetLayer(7);
    c.SetPen(-1);
    c.DrawCircle(0, 0, 1);
    c.EndElement();
    c.SetPen(0);
    c.DrawCircle(0, 0, 2);
    c.EndElement();
    const CadDrawing& d = c.Drawing();
    EXPECT_EQ(d.EffectivePen(d.elements[0]), red);
    EXPECT_EQ(d.EffectivePen(d.elements[1]), 0);
    // a layer's pen set afterwards reaches the elements that follow the layer
    c.SetLayerPen(7, 0);
    EXPECT_EQ(d.EffectivePen(d.elements[0]), 0);
    c.NewDrawing();
    EXPECT_TRUE(c.Drawing().elements.empty());
    EXPECT_TRUE(c.Drawing().pens.empty());
    EXPECT_TRUE(c.Drawing().layers.empty());
}
