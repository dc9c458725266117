// The safety-section sheet built into the drawing control and read back in sheet millimetres
// (from the paper's centre): placement of the parts by pattern and by hand, the result table's rows
// per seismic mode and kind, the flow with an unbound step, and the C-tan(phi) grid.
#include "../calc/BackCalcFixture.h"
#include "CFaiChart.h"
#include "CadExport.h"
#include "SaftyDanmen.h"
#include "Z_Orv5Gen6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct SafetySheet {
    BackCalcSite site;
    CSaftyDanmen set;
    CZ_Orv5Gen6 ctrl;
    CCadExport b;

    SafetySheet() {
        site.list->m_dXmin = 0;
        site.list->m_dXmax = 60;
        site.list->m_dYmin = 0;
        site.list->m_dYmax = 30;
        b.SetData(site.list.get(), nullptr);
        b.SetSaftyDanmen(&set);
        b.SetPaperIndex(3); // A3
        b.SetSheetScale(500);
    }
    void Draw() {
        b.SetCadCtrl(&ctrl);
        b.DrawDanmenList();
    }
    // Elements of a layer; texts with their anchor in sheet mm.
    std::vector<CadElement> On(const char* layer) const {
        const CadDrawing& d = ctrl.Drawing();
        const int at = d.LayerIndexByName(QString::fromLatin1(layer));
        std::vector<CadElement> out;
        for (CadElement e : d.elements)
            if (e.layer == at) {
                e.cx -= d.paperWidth / 2;
                e.cy -= d.paperHeight / 2;
                for (CadPoint& p : e.pts) {
                    p.x -= d.paperWidth / 2;
                    p.y -= d.paperHeight / 2;
                }
                out.push_back(e);
            }
        return out;
    }
    QStringList Texts(const char* layer) const {
        QStringList out;
        for (const CadElement& e : On(layer))
            if (e.kind == CadKind::Text)
                out << e.text;
        return out;
    }
    std::optional<CadElement> Text(const char* layer, const QString& text) const {
        for (const CadElement& e : On(layer))
            if (e.kind == CadKind::Text && e.text == text)
                return e;
        return std::nullopt;
    }
};

TEST(SafetySheet, PatternCPlacesTheTableAndDiagramUnderTheFlowOfFiveSections) {
    SafetySheet s;
    s.set.SetSize(5);
    s.set.GetCadPos()->m_nPattern = 2;
    s.b.LayoutDanmenParts();
    // A3, class 3, margin 10: the grid unit is 200/5 across and 138.5/5 up
    EXPECT_DOUBLE_EQ(s.b.GetGridUnitX(), 40.0);
    EXPECT_DOUBLE_EQ(s.b.GetGridUnitY(), 27.7);
    const sCadDanmenPos& pos = *s.set.GetCadPos();
    EXPECT_EQ(pos.m_ptDanmen, CDPoint(-1.5, -0.5));
    EXPECT_EQ(pos.m_ptFlow, CDPoint(1.8, 4.0));
    EXPECT_NEAR(pos.m_ptTable.x, 1.8, 1e-12);
    EXPECT_NEAR(pos.m_ptTable.y, 1.25, 1e-12);
    EXPECT_NEAR(pos.m_ptCFai.y, 0.05, 1e-12);

    // the drawn sheet: the flow title and the frame where the grid units put them
    s.Draw();
    const auto flow = s.Text("C-MTR", QStringLiteral("対策工フロー図"));
    ASSERT_TRUE(flow.has_value());
    EXPECT_NEAR(flow->cx, 1.8 * 40.0, 1e-9);
    EXPECT_NEAR(flow->cy, 4.0 * 27.7, 1e-9);
    const auto frame = s.On("C-TTL");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].pts[1].x, 200.0, 1e-9);
    EXPECT_NEAR(frame[0].pts[2].y, 138.5, 1e-9);
    EXPECT_TRUE(s.Text("C-STR-TXT", QStringLiteral("S=1:500")).has_value());
    // no bound step: neither table nor diagram, only the flow's title
    EXPECT_TRUE(s.On("C-MTR-FRAM").empty());
}

TEST(SafetySheet, ManualLayoutKeepsThePatternsPlacesAndMovesOnlyTheCheckedParts) {
    SafetySheet s;
    s.b.SetData(s.site.list.get(), &s.site.a); // a single case without a C-phi record
    sCadDanmenPos& pos = *s.set.GetCadPos();
    pos.m_nPattern = 0;
    pos.m_bMoveTable = 1;
    s.b.LayoutDanmenParts();
    EXPECT_EQ(pos.m_ptTable, CDPoint(-3.5, 4.0));
    for (int dir : {0, 3})
        s.b.MovePart(dir); // pattern A: the arrows do nothing
    EXPECT_EQ(pos.m_ptTable, CDPoint(-3.5, 4.0));

    pos.m_nPattern = 3;
    s.b.LayoutDanmenParts();
    EXPECT_EQ(pos.m_ptTable, CDPoint(-3.5, 4.0)) << "manual keeps the places pattern A gave";
    s.b.MovePart(0);
    s.b.MovePart(2);
    s.b.MovePart(2);
    EXPECT_NEAR(pos.m_ptTable.x, -3.7, 1e-12);
    EXPECT_NEAR(pos.m_ptTable.y, 4.1, 1e-12);
    EXPECT_EQ(pos.m_ptDanmen, CDPoint(-0.5, -1.0)) << "its check is off";
}

// The symbols of the result table's rows, top to bottom, and whether it has two value columns.
struct TableCase {
    int quake;
    int kind;
    const char* symbols;
    bool dual;
};

TEST(SafetySheet, ResultTableRowsFollowTheSeismicModeAndTheKind) {
    const TableCase cases[] = {
        {0, CALC_FELLENIUS, "Fs p.Fs Pr L A U N S T", false},
        {0, CALC_BISHOP, "Fs p.Fs Pr L A U S T", false},
        {2, CALC_BISHOP, "Kh Fs p.Fs Pr L A U S T", false},
        {1, CALC_FELLENIUS, "Kh Fs p.Fs Pr L A U N S T", true},
        {1, CALC_SHIN_JANBU, "Kh Fs p.Fs Pr L A U S T", true},
    };
    const QStringList all = QStringLiteral("Kh Fs p.Fs Pr L A U N S T").split(QLatin1Char(' '));
    for (const TableCase& tc : cases) {
        SCOPED_TRACE(testing::Message() << "quake " << tc.quake << " kind " << tc.kind);
        SafetySheet s;
        s.site.a.SetQuake(tc.quake);
        s.site.a.m_nCalcKind = tc.kind;
        s.site.a.m_dPlanFs = 1.2;
        s.b.SetData(s.site.list.get(), &s.site.a);
        s.Draw();
        QStringList symbols;
        for (const QString& t : s.Texts("C-MTR-TXT"))
            if (all.contains(t))
                symbols << t;
        EXPECT_EQ(symbols.join(QLatin1Char(' ')), QString::fromLatin1(tc.symbols));
        EXPECT_EQ(s.Texts("C-MTR-TXT").contains(QStringLiteral("地震時")), tc.dual);
        // the rule under the header and one per line, plus top and bottom
        const int lines = static_cast<int>(symbols.size());
        const auto frame = s.On("C-MTR-FRAM");
        const auto across = std::count_if(frame.begin(), frame.end(), [](const CadElement& e) {
            return e.pts.size() == 2 && e.pts[0].y == e.pts[1].y && e.pts[1].x - e.pts[0].x > 50;
        });
        EXPECT_EQ(across, lines + 2);
        if (tc.dual) {
            // L, A and U hold one value across both columns: the divider leaves lines 4-6 out
            const auto dividers = std::count_if(frame.begin(), frame.end(), [&](const CadElement& e) {
                return e.pts.size() == 2 && e.pts[0].x == e.pts[1].x &&
                       std::abs(e.pts[0].x - (frame[0].pts[0].x + 37 * 2.5)) < 1e-9;
            });
            EXPECT_EQ(dividers, 2);
        }
    }
}

TEST(SafetySheet, FlowLeavesAnUnboundStepEmptyAndTheNextStepKeepsItsArrow) {
    SafetySheet s;
    s.set.SetSize(3);
    s.set.SetCaseParam(0, &s.site.a, s.site.list.get());
    s.set.SetCaseParam(2, &s.site.c, s.site.list.get());
    s.set.GetAt(1)->m_strComment = QStringLiteral("unused");
    s.set.GetAt(2)->m_strComment = QStringLiteral("対策後");
    s.site.a.m_dFs = 1.05;
    s.site.c.m_dFs = 1.25;
    s.set.GetCadPos()->m_nPattern = 0;
    s.Draw();
    const double x = -4.0 * 40, y = 4.0 * 27.7 - 1.5 * 3.5, sm = 2.5;
    const auto first = s.Text("C-MTR-TXT", QStringLiteral("A"));
    const auto third = s.Text("C-MTR-TXT", QStringLiteral("C"));
    ASSERT_TRUE(first.has_value() && third.has_value());
    EXPECT_NEAR(first->cx, x + 12 * sm, 1e-9);
    EXPECT_NEAR(first->cy, y - sm, 1e-9);
    EXPECT_NEAR(third->cy, y - sm - 10 * sm, 1e-9) << "the second step's place stays empty";
    EXPECT_FALSE(s.Text("C-MTR-TXT", QStringLiteral("unused")).has_value());
    const auto comment = s.Text("C-MTR-TXT", QStringLiteral("対策後"));
    ASSERT_TRUE(comment.has_value());
    EXPECT_NEAR(comment->cy, third->cy + 2.5 * sm, 1e-9);
    const auto frame = s.On("C-MTR-FRAM");
    const auto arrows =
        std::count_if(frame.begin(), frame.end(), [](const CadElement& e) { return e.pts.size() == 8; });
    EXPECT_EQ(arrows, 1);
    EXPECT_FALSE(s.Text("C-MTR-TXT", QStringLiteral("()内の数値は地震時")).has_value()) << "all ordinary";
    // the condition table of the first step's case
    EXPECT_TRUE(s.Texts("C-MTR").filter(QStringLiteral("解析条件")).size() == 1);
}

TEST(SafetySheet, CTanPhiGridStepsAndLabelsFollowTheLargestIntercept) {
    SafetySheet s;
    CCase line;
    line.m_nCalcKind = CALC_FELLENIUS;
    line.m_dC0 = 0.72;
    line.m_dTanFai0 = 0.4;
    CCaseArray cases;
    cases.Add(&line);
    const int use[] = {1};
    CCFaiChart chart;
    chart.SetFromCases(&cases, s.site.list.get(), use);
    ASSERT_DOUBLE_EQ(chart.GetMaxC(), 0.72);
    EXPECT_DOUBLE_EQ(chart.GetStepC(), 0.1) << "1.1 x 0.72 / 5 lies between 0.1 and 0.2";
    s.b.SetCadCtrl(&s.ctrl);
    s.b.SetStandardLayers();
    s.ctrl.SetMapping(0, 420 / 2.0, 297 / 2.0, 0, 0); // sheet mm from the paper's centre
    s.b.DrawCFaiGraph(0, 0, 35, 35, &chart);
    QStringList labels;
    for (const CadElement& e : s.On("C-MTR-TXT"))
        if (e.kind == CadKind::Text && e.angle == 0 && e.text.startsWith(QLatin1Char('0')))
            labels << e.text;
    EXPECT_EQ(labels, QStringLiteral("0.00 0.10 0.20 0.30 0.40 0.50 0.60 0.70").split(QLatin1Char(' ')));
    const auto frame = s.On("C-MTR-FRAM");
    const auto grid = std::count_if(frame.begin(), frame.end(), [](const CadElement& e) {
        return e.pen == 3 && e.pts.size() == 2 && e.pts[0].y == e.pts[1].y;
    });
    EXPECT_EQ(grid, 7);
    // the line from C0 to tan phi0, cut to whole millimetres of the 35 mm plot
    const auto line2 =
        std::find_if(frame.begin(), frame.end(), [](const CadElement& e) { return e.pen == -1; });
    ASSERT_NE(line2, frame.end());
    EXPECT_DOUBLE_EQ(line2->pts.front().y, 31.0);
    EXPECT_DOUBLE_EQ(line2->pts.back().x, 31.0);
}

TEST(SafetySheet, SingleCaseWithACPhiNumberHasTheDiagramEvenWithoutItsRecord) {
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record ? "with the record" : "without it");
        SafetySheet s;
        const int id = record ? s.site.list->AddCF(12.5, 30.0) : 99;
        s.site.a.SetCFID(id);
        s.b.SetData(s.site.list.get(), &s.site.a);
        s.Draw();
        // pattern A with C-phi: the table moves right, the diagram takes its place
        const auto title = s.Text("C-MTR", QStringLiteral("C-tanφ関係図"));
        ASSERT_TRUE(title.has_value());
        EXPECT_NEAR(title->cx, -3.5 * 40, 1e-9);
        EXPECT_NEAR(title->cy, 4.0 * 27.7, 1e-9);
        const QStringList values = s.Texts("C-MTR-TXT").filter(QStringLiteral(" = "));
        if (record) {
            ASSERT_EQ(values.size(), 2);
            EXPECT_TRUE(values[0].startsWith(QStringLiteral("C = 12.5"))) << values[0].toStdString();
            EXPECT_TRUE(values[1].startsWith(QStringLiteral("tanφ = 0.577"))) << values[1].toStdString();
        } else {
            EXPECT_TRUE(values.isEmpty()) << "title and frames only";
        }
    }
}

} // namespace
