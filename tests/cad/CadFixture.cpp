/*
 * Builds two test drawings by driving the control through its drawing calls: paper and pens first,
 * then layers, then mapping and scale, then the elements. Layer and pen are set ahead of the
 * elements they apply to and stay in force until changed, so moving a call can restyle later
 * elements. The tables refer to each other by position: a layer row gives a pen row, and a pen row
 * gives its dash pattern and width.
 */
#include "CadFixture.h"

#include <numbers>

namespace {
struct PenRow {
    const char16_t* name;
    short type, code;
    COLORREF colour, cad;
};
constexpr COLORREF kBlack = CadRgb(0, 0, 0), kWhite = CadRgb(255, 255, 255), kRed = CadRgb(255, 0, 0),
                   kBlue = CadRgb(0, 0, 255), kGreen = CadRgb(0, 255, 0), kYellow = CadRgb(255, 255, 0);
// The row position is the pen number used by kLayers and SetPen, so inserting a row shifts every
// later reference.
const PenRow kPens[14] = {
    {u"0.25黒", 0, 3, kBlack, kWhite},   {u"0.18黒", 0, 2, kBlack, kWhite},
    {u"0.13黒", 0, 1, kBlack, kWhite},   {u"0.13黒", 2, 1, kBlack, kWhite},
    {u"0.50赤", 0, 5, kRed, kRed},       {u"0.18赤", 0, 2, kRed, kRed},
    {u"0.13赤", 2, 1, kRed, kRed},       {u"0.18青", 0, 2, kBlue, kBlue},
    {u"0.18青", 3, 2, kBlue, kBlue},     {u"0.18緑", 0, 2, kGreen, kGreen},
    {u"1.40黄", 0, 8, kYellow, kYellow}, {u"1.00黄", 0, 7, kYellow, kYellow},
    {u"0.50黄", 0, 5, kYellow, kYellow}, {u"0.13黄", 3, 1, kYellow, kYellow},
};
constexpr double kWidths[10] = {0, 0.13, 0.18, 0.25, 0.35, 0.50, 0.70, 1.00, 1.40, 2.00};
// Alternating dash and gap lengths; the empty pattern means a solid line.
const std::vector<double> kDashes[5] = {{}, {5, 1}, {1, 1}, {5, 1, 1, 1}, {5, 1, 1, 1, 1, 1}};

struct LayerRow {
    const char* name;
    const char16_t* title;
    short pen;
};
// The row position is the layer number given to SetLayer. Titles repeat, but names are unique.
const LayerRow kLayers[17] = {
    {"C-TTL", u"外枠", 10},
    {"C-TTL-FRAM", u"タイトル枠、凡例図枠", 12},
    {"C-TTL-LINE", u"区切り線、罫線", 0},
    {"C-TTL-TXT", u"文字列", 0},
    {"C-BGD", u"既設構造物等（基礎材）", 2},
    {"C-BGD-DIM", u"寸法線、寸法値", 2},
    {"C-BGD-TXT", u"文字列", 2},
    {"C-BGD-HTXT", u"旗上げ", 2},
    {"C-BMK", u"構造物基準線（中心線等）", 13},
    {"C-BMK-HTXT", u"旗上げ", 2},
    {"C-STR", u"構造物外形線", 4},
    {"C-STR-DIM", u"寸法線、寸法値", 0},
    {"C-STR-TXT", u"文字列", 0},
    {"C-STR-HTXT", u"旗上げ", 0},
    {"C-MTR", u"材料表タイトル", 0},
    {"C-MTR-FRAM", u"材料表図枠", 0},
    {"C-MTR-TXT", u"文字列、数量表示文字列", 0},
};

// Nothing here closes the line, so an outline must repeat its first point at the end.
void Polyline(CZ_Orv5Gen6& c, std::initializer_list<std::pair<double, double>> pts) {
    c.BeginPolyline();
    for (auto [x, y] : pts)
        c.AddPoint(x, y);
    c.EndElement();
}

// Clearing first makes pen numbers match the rows of kPens.
void MakePens(CZ_Orv5Gen6& c) {
    c.ClearPens();
    for (const PenRow& p : kPens) {
        const auto& d = kDashes[p.type];
        c.CreatePen(QString::fromUtf16(p.name), p.type, p.code, kWidths[p.code], long(p.colour), long(p.cad),
                    short(d.size()), d.data());
    }
}
} // namespace

void BuildSheet(CZ_Orv5Gen6& c) {
    c.SetMode(1);
    c.NewDrawing();
    c.SetPaper(3, 1, 10, 0, 0);
    MakePens(c);
    for (short i = 0; i < 17; ++i) {
        c.DefineLayer(i, QString::fromUtf16(kLayers[i].title), QString::fromLatin1(kLayers[i].name));
        c.SetLayerPen(i, kLayers[i].pen);
    }
    // Sheet parts in sheet mm around the paper centre.
    c.SetMapping(0, 210, 148.5, 0, 0);
    c.SetScale(1);
    c.SetLayer(0);
    // -1 selects the layer's default pen, here row 10 of kPens.
    c.SetPen(-1);
    Polyline(c, {{-200, -138.5}, {200, -138.5}, {200, 138.5}, {-200, 138.5}, {-200, -138.5}});
    c.SetLayer(1);
    Polyline(c, {{150, -108.5}, {200, -108.5}, {200, -138.5}, {150, -138.5}, {150, -108.5}});
    c.SetLayer(12);
    const QString texts[6] = {QStringLiteral("安定解析断面図"),
                              QStringLiteral("S=1:250"),
                              QStringLiteral("計算結果  － 簡便法 －"),
                              QStringLiteral("対策工フロー図"),
                              QStringLiteral("ｶﾅ混じり"),
                              QStringLiteral("γ=18.0kN/m³")};
    for (int i = 0; i < 6; ++i) {
        c.SetPen(short(i % 2 ? -1 : i)); // own pens and the layer's pen
        // The last text, i = 5, lands at (100, 50), turned by 75 degrees.
        c.DrawText(texts[i], -150 + 50 * i, 100 - 10 * i, 5, 5, 0, i * std::numbers::pi / 12, kAlignments[i]);
        c.EndElement();
    }
    // A section in model metres at 1:250 around (50, 20).
    c.SetMapping(1, 210, 148.5, 50, 20);
    // One metre becomes 4 mm, so model x = 0 lies at 210 - 50 * 4 = 10 mm on the paper.
    c.SetScale(250);
    c.SetLayer(4);
    // Draws the same line once per pen, each 1 m higher.
    for (short pen = 0; pen < 14; ++pen) {
        c.SetPen(pen);
        Polyline(c, {{0, 0 + pen}, {20, 5 + pen}, {40.5, 5.25 + pen}, {60, 12 + pen}});
    }
    c.SetLayer(10);
    c.SetPen(4);
    c.DrawArc(50, 40, 30, std::numbers::pi * 1.1, std::numbers::pi * 1.9);
    c.EndElement();
    c.SetPen(-1);
    c.DrawArc(45, 35, 12.5, 0, std::numbers::pi / 2);
    c.EndElement();
    c.SetLayer(5);
    // Still under pen -1, so this circle takes layer 5's pen, row 2; the next one overrides it.
    c.DrawCircle(30, 10, 1.5);
    c.EndElement();
    c.SetPen(8);
    c.DrawCircle(70, 15, 2);
    c.EndElement();
    c.SetLayer(16);
    c.SetPen(-1);
    c.DrawText(QStringLiteral("地層境界"), 10, 10, 3.5, 2.5, 0, 0, 8);
    c.EndElement();
}

void BuildRenderSheet(CZ_Orv5Gen6& c) {
    c.NewDrawing();
    c.SetPaper(4, 1, 10, 0, 0);
    MakePens(c);
    const double dashed[2] = {5, 1};
    // Added after the table pens, hence the returned number instead of a fixed one.
    const short redDash =
        c.CreatePen(QStringLiteral("0.25赤破線"), 1, 3, 0.25, long(kRed), long(kRed), 2, dashed);
    c.DefineLayer(0, QStringLiteral("外枠"), QStringLiteral("WAKU"));
    c.SetLayerPen(0, 0);
    c.DefineLayer(1, QStringLiteral("線"), QStringLiteral("SEN"));
    // Model (0, 0) falls on the A4 centre, so y = 40 is paper y 145, where the render tests
    // sample.
    c.SetMapping(0, 148.5, 105, 0, 0);
    c.SetScale(1);
    c.SetLayer(0);
    c.SetPen(-1);
    Polyline(c, {{-130, -90}, {130, -90}, {130, 90}, {-130, 90}, {-130, -90}});
    c.SetLayer(1);
    c.SetPen(redDash);
    // 200 mm at a 6 mm period gives about 33 gaps and 5/6 ink, inside the test limits.
    Polyline(c, {{-100, 40}, {100, 40}});
    c.SetPen(3);
    Polyline(c, {{-100, 20}, {100, 20}});
    c.SetPen(0);
    c.DrawText(QStringLiteral("安定解析断面図"), -80, -60, 10, 10, 0, std::numbers::pi / 2, 8);
    c.EndElement();
}
