// The case sheet's geometry read back from the drawing control in model coordinates: paper frame,
// soil table, scale ticks and labels, slip arcs, contour pens and mesh labels, the layers a case
// gets, and device-context mode.
#include "CadExport.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Shapes.h"
#include "ShowInfo.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "Z_Orv5Gen6.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <numbers>

namespace {

// Tolerance for coordinates that went from model metres to sheet millimetres and back; it absorbs
// rounding of the round trip and is far below a thousandth of a millimetre on the ground.
constexpr double kTol = 1e-6;

// A condition list with a flat topography at y = 60 over the area 0..100, two soils and a case
// using the topography and the first slip surface.
struct Sheet {
    // The exporter and the control come after the list and the case because SetData and SetCadCtrl
    // hand over plain addresses of these members. Members are destroyed in reverse order, so the
    // exporter goes first and the data it was given goes last.
    CConditionList list{TRUE};
    CCase cs;
    CZ_Orv5Gen6 ctrl;
    CCadExport b;

    // Builds the smallest model the sheet needs. The area 0..100 by 0..80 puts the sheet centre at
    // (50, 40), the point the frame, soil table and device-mode expectations are computed from.
    // The slip surface is activated although it has no points yet; tests that need one add the
    // points before drawing.
    Sheet() {
        list.m_dXmin = 0;
        list.m_dXmax = 100;
        list.m_dYmin = 0;
        list.m_dYmax = 80;
        CShape* topo = list.GetShape(SHAPE_TOPOGRAPH, 0);
        topo->Add(0, 60);
        topo->Add(100, 60);
        list.AddNewStratumProp()->m_strName = QStringLiteral("盛土");
        list.AddNewStratumProp()->m_strName = QStringLiteral("粘性土");
        cs.Init(&list);
        cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
        b.SetData(&list, &cs);
    }
    // May be called again after a change to the case or the exporter: the next drawing replaces
    // the one before, which the ponding and planned-cut tests rely on when they count elements
    // after a second Draw.
    void Draw() {
        b.SetCadCtrl(&ctrl);
        b.DrawCase();
    }
    // Collects the elements of one layer in drawing order, which several tests index into. An
    // unknown layer gives a negative index and so an empty result, not a failure. The pointers
    // lead into the control's own drawing, so fetch them again after another Draw.
    std::vector<const CadElement*> On(const QString& layer) const {
        std::vector<const CadElement*> out;
        const CadDrawing& d = ctrl.Drawing();
        const int at = d.LayerIndexByName(layer);
        for (const CadElement& e : d.elements)
            if (at >= 0 && e.layer == at)
                out.push_back(&e);
        return out;
    }
    // Elements are stored in sheet millimetres; this turns them back into model metres so that
    // expectations can be written in ground coordinates. At 1:250 one metre is 4 mm on the sheet.
    CadPoint Model(const CadPoint& p) const { return ctrl.ToModel(p.x, p.y); }
    CadPoint Model(double x, double y) const { return ctrl.ToModel(x, y); }
};

TEST(CadSheet, FreshBuilderDrawsA1At250WithEveryPartButSlices) {
    CCadExport b;
    EXPECT_EQ(b.GetPaperIndex(), 1);
    EXPECT_EQ(b.GetScale(), 250);
    EXPECT_EQ(b.GetTitle(), QStringLiteral("標準断面図"));
    EXPECT_EQ(b.GetTableSide(), 0);
    EXPECT_EQ(b.GetDLLevel(), 0.0);
    // The two slice parts start switched off, so a test that wants slices has to switch them on
    // itself.
    for (int part = 0; part < CCadExport::PartCount; ++part)
        EXPECT_EQ(b.GetPartSwitch(part), part != CCadExport::PartSlices && part != CCadExport::PartSliceInfo)
            << part;
    EXPECT_EQ(CCadExport::GetPaper(1).GetLabel(), QStringLiteral("A1   841 × 594"));
    // A4 and any paper outside the table take the smallest texts
    for (int paper : {4, 13, -1}) {
        b.SetPaperIndex(paper);
        EXPECT_EQ(b.GetLargeText(), 5.0) << paper;
        EXPECT_EQ(b.GetSmallText(), 1.8) << paper;
    }
    // A large paper takes larger texts and its own margin, in contrast to the smallest sizes
    // checked above.
    b.SetPaperIndex(9);
    EXPECT_EQ(b.GetMediumText(), 10.0);
    EXPECT_EQ(b.GetSheetFrame().margin, 20.0);
}

TEST(CadSheet, PaperFrameCornersLieAtTheSheetEdgesFromTheTopRightCounterClockwise) {
    struct Row {
        int paper, scaleIndex;
    };
    // The pairs mix paper and scale indices so that neither can be right by accident of the
    // default A1 at 1:250.
    for (const Row r : {Row{1, 3}, Row{4, 0}, Row{7, 9}, Row{0, 5}}) {
        Sheet s;
        s.b.SetPaperIndex(r.paper);
        s.b.SetScaleIndex(r.scaleIndex);
        s.Draw();
        const auto frame = s.On(QStringLiteral("WAKU"));
        ASSERT_EQ(frame.size(), 1u);
        ASSERT_EQ(frame[0]->pts.size(), 5u);
        const double S = CCadExport::GetScaleAt(r.scaleIndex);
        const CadPaper paper = CCadExport::GetPaper(r.paper);
        // Half the paper in model metres: dividing by 2 takes the half and by 1000 turns
        // millimetres into metres. A1 at 1:250 gives w = 250 · 841 / 2000 = 105.125 and h = 250 ·
        // 594 / 2000 = 74.25, measured from the area's centre (50, 40).
        const double cx = 50, cy = 40, w = S * paper.width / 2000, h = S * paper.height / 2000;
        // The first corner is repeated at the end, so the frame is one closed polyline of five
        // points.
        const CadPoint expected[5] = {
            {cx + w, cy + h}, {cx - w, cy + h}, {cx - w, cy - h}, {cx + w, cy - h}, {cx + w, cy + h}};
        for (int i = 0; i < 5; ++i) {
            const CadPoint m = s.Model(frame[0]->pts[size_t(i)]);
            EXPECT_NEAR(m.x, expected[i].x, kTol) << r.paper << " corner " << i;
            EXPECT_NEAR(m.y, expected[i].y, kTol) << r.paper << " corner " << i;
        }
        // the paper's own corners: the sheet fills the paper exactly
        EXPECT_NEAR(frame[0]->pts[2].x, 0.0, kTol);
        EXPECT_NEAR(frame[0]->pts[0].x, paper.width, kTol);
    }
}

TEST(CadSheet, SoilTableRulesAndSide) {
    // Side 0 puts the table at the left edge of the sheet; both 1 and -1 put it at the right, so
    // any nonzero value is expected to act alike here.
    for (int side : {0, 1, -1}) {
        Sheet s;
        s.b.SetTableSide(side);
        s.Draw();
        // k is sheet millimetres per metre, 1000 / 250 = 4. Dividing the text height m by k gives
        // u, the text height in model metres, and a table row r is 1.2 text heights. The table is
        // measured in u and r, so it keeps its size on paper whatever the scale.
        const double S = 250, k = 1000 / S, m = s.b.GetMediumText(), u = m / k, r = 1.2 * u;
        // The sheet's top edge is 40 + 74.25 = 114.25 m; the table starts 2 m and then 5.9 text
        // heights below it.
        const double top = 40 + S * 594 / 2000 - 2.0, yT = top - 5.9 * u;
        const double sheetLeft = 50 - S * 841 / 2000, sheetRight = 50 + S * 841 / 2000;
        // The table is 36 text heights wide. On the left its edge lies 2 u inside the sheet; on
        // the right the width is taken off as well, since x0 is the left edge in both cases.
        const double x0 = side == 0 ? sheetLeft + 2 * u : sheetRight - 2 * u - 36 * u;
        std::vector<double> rules, verticals;
        int names = 0;
        for (const CadElement* e : s.On(QStringLiteral("DOSITU"))) {
            if (e->kind == CadKind::Text) {
                // Adds 1 when the text is the second soil's name, so the final count shows that
                // the name was written exactly once.
                names += e->text == QStringLiteral("粘性土");
                continue;
            }
            ASSERT_EQ(e->pts.size(), 2u);
            const CadPoint a = s.Model(e->pts[0]), z = s.Model(e->pts[1]);
            // A stroke with equal end heights is a horizontal rule and must span the full width;
            // the others are column lines and must span the full height.
            if (std::fabs(a.y - z.y) < kTol) {
                rules.push_back(a.y);
                EXPECT_NEAR(a.x, x0, kTol);
                EXPECT_NEAR(z.x, x0 + 36 * u, kTol);
            } else {
                verticals.push_back(a.x);
                EXPECT_NEAR(a.y, yT, kTol);
                // The height is 3.5 rows of heading plus one row for each of the two soils.
                EXPECT_NEAR(z.y, yT - (2 + 3.5) * r, kTol);
            }
        }
        EXPECT_EQ(names, 1);
        // One rule on top, one under the heading at 3.5 rows, then one below each soil at 4.5 and
        // 5.5 rows. The comparison goes by index, so the rules have to be drawn from top to
        // bottom.
        const std::vector<double> expected = {yT, yT - 3.5 * r, yT - 4.5 * r, yT - 5.5 * r};
        ASSERT_EQ(rules.size(), expected.size()) << side;
        for (size_t i = 0; i < rules.size(); ++i)
            EXPECT_NEAR(rules[i], expected[i], kTol) << side << " rule " << i;
        // Seven column lines bound six columns, the outer two being the table's own edges.
        ASSERT_EQ(verticals.size(), 7u);
        EXPECT_NEAR(verticals.front(), x0, kTol);
        if (side != 0) {
            EXPECT_NEAR(verticals.back(), sheetRight - 2 * u, kTol)
                << "the right edge 2·m/k inside the sheet";
        }
    }
}

TEST(CadSheet, NoSoilTableWithoutStratumProperties) {
    Sheet s;
    s.list.RemoveAllStratumProp();
    s.Draw();
    EXPECT_TRUE(s.On(QStringLiteral("DOSITU")).empty());
}

TEST(CadSheet, TicksAndLabelsStartOnTheGridInsideTheArea) {
    Sheet s;
    // The limits are deliberately off the grid. Ticks have to start at the first multiple of the
    // pitch inside the area, at 10 and not at 3 or 1, and end at the last one, 90 across and 70
    // up.
    s.list.m_dXmin = 3;
    s.list.m_dXmax = 97;
    s.list.m_dYmin = 1;
    s.list.m_dYmax = 79;
    s.list.m_dGridX = 10;
    s.list.m_dLabelX = 20;
    s.list.m_dGridY = 10;
    s.list.m_dLabelY = 10;
    s.Draw();
    // Half the small text height in model metres, at 4 sheet millimetres per metre. Labels are
    // shifted by this much from their tick.
    const double k = 4.0, half = (s.b.GetSmallText() / 2) / k;
    std::vector<double> xTicks, yTicks;
    std::vector<std::pair<QString, CadPoint>> xLabels, yLabels;
    for (const CadElement* e : s.On(QStringLiteral("MEMORI"))) {
        if (e->kind == CadKind::Text) {
            const CadPoint at = s.Model(e->cx, e->cy);
            // The texts with the unit are no tick labels and would upset the counts below.
            if (e->text.contains(QStringLiteral("(m)")))
                continue;
            // The labels along x are turned by a quarter circle, those along y are not; the angle
            // is what tells the two apart here.
            if (std::fabs(e->angle - std::numbers::pi / 2) < 1e-12) {
                EXPECT_EQ(e->align, 2);
                xLabels.push_back({e->text, at});
            } else {
                yLabels.push_back({e->text, at});
            }
            continue;
        }
        if (e->pts.size() != 2)
            continue; // the axis lines
        const CadPoint a = s.Model(e->pts[0]), z = s.Model(e->pts[1]);
        // A tick with equal x at both ends belongs to the x axis. It starts on the area's lower
        // limit y = 1 and runs 1 m outwards to 0; the ticks of the y axis run from x = 3 to 2 in
        // the same way.
        if (std::fabs(a.x - z.x) < kTol) {
            EXPECT_NEAR(a.y, 1, kTol);
            EXPECT_NEAR(z.y, 0, kTol);
            // Rounding to six decimals removes the noise of the conversion, so the lists can be
            // compared exactly with whole numbers below.
            xTicks.push_back(std::round(a.x * 1e6) / 1e6);
        } else {
            EXPECT_NEAR(a.x, 3, kTol);
            EXPECT_NEAR(z.x, 2, kTol);
            yTicks.push_back(std::round(a.y * 1e6) / 1e6);
        }
    }
    EXPECT_EQ(xTicks, (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(yTicks, (std::vector<double>{10, 20, 30, 40, 50, 60, 70}));
    ASSERT_EQ(xLabels.size(), 4u);
    for (size_t i = 0; i < xLabels.size(); ++i) {
        // The label pitch is 20 while the ticks come every 10, so x has labels at 20, 40, 60 and
        // 80 for nine ticks. On y both pitches are 10 and the seven ticks have seven labels.
        const double x = 20.0 * (i + 1);
        EXPECT_EQ(xLabels[i].first, QString::number(x));
        EXPECT_NEAR(xLabels[i].second.x, x - half, kTol);
        EXPECT_NEAR(xLabels[i].second.y, 1 - 1.5, kTol);
    }
    ASSERT_EQ(yLabels.size(), 7u);
    EXPECT_EQ(yLabels[0].first, QStringLiteral("10"));
    EXPECT_NEAR(yLabels[0].second.x, 3 - 1.5, kTol);
    EXPECT_NEAR(yLabels[0].second.y, 10 + half, kTol);
}

TEST(CadSheet, SlipSurfaceArcGivesOneArcAndTwoDottedRadii) {
    Sheet s;
    // a circle through three points (centre 40, 70, radius 25), then a straight run to the ground
    const double cx = 40, cy = 70, r = 25;
    auto* face = static_cast<CSpSlideFace*>(s.list.GetShape(SHAPE_SLIDEFACE, 0));
    // The three angles run counter-clockwise along the lower part of the circle, from upper left
    // through the lowest point (40, 45) to the right.
    for (double a : {-150.0, -90.0, -40.0})
        face->Add(cx + r * std::cos(a * std::numbers::pi / 180),
                  cy + r * std::sin(a * std::numbers::pi / 180));
    face->Add(75, 59);
    // Marks the run that starts at point 0 as an arc; it takes in points 0 to 2, and the stretch
    // from there to (75, 59) stays straight.
    face->SetStyle(0, 1);
    s.Draw();
    int arcs = 0, radii = 0, runs = 0;
    for (const CadElement* e : s.On(QStringLiteral("SUBERIMEN"))) {
        if (e->kind == CadKind::Arc) {
            ++arcs;
            EXPECT_EQ(e->pen, 4);
            const CadPoint c = s.Model(e->cx, e->cy);
            EXPECT_NEAR(c.x, cx, kTol);
            EXPECT_NEAR(c.y, cy, kTol);
            // The radius is kept in sheet millimetres like the centre, so the 25 m circle is
            // stored as 100 and is divided by the 4 mm per metre of 1:250.
            EXPECT_NEAR(e->r / 4.0, r, kTol);
        } else if (e->pen == 6) {
            // Pen 6 is what separates the radii from the slip surface itself, which has pen 4.
            // Each radius starts at the circle's centre.
            ++radii;
            EXPECT_EQ(s.ctrl.Drawing().pens[6].lineType, 2) << "dotted";
            const CadPoint from = s.Model(e->pts[0]);
            EXPECT_NEAR(from.x, cx, kTol);
            EXPECT_NEAR(from.y, cy, kTol);
        } else {
            ++runs;
            EXPECT_EQ(e->pen, 4);
        }
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(radii, 2);
    EXPECT_EQ(runs, 1) << "the straight run after the arc";
}

TEST(CadSheet, LayersFollowTheCaseKind) {
    Sheet plain;
    plain.Draw();
    // A negative index means that the layer was not created at all, which is stricter than finding
    // it empty.
    EXPECT_LT(plain.ctrl.Drawing().LayerIndexByName(QStringLiteral("CONTOUR")), 0);
    EXPECT_LT(plain.ctrl.Drawing().LayerIndexByName(QStringLiteral("TAISAKUKOU")), 0);
    for (const char* name : {"TIKEI", "SUBERIMEN", "TITLE", "DOSITU", "DL-LINE", "MEMORI", "WAKU"})
        EXPECT_GE(plain.ctrl.Drawing().LayerIndexByName(QString::fromLatin1(name)), 0) << name;
    EXPECT_EQ(plain.On(QStringLiteral("TIKEI")).size(), 1u);
    EXPECT_EQ(plain.On(QStringLiteral("TITLE")).size(), 1u);

    Sheet repeat;
    // The flag alone brings the contour layer in; no search data has been handed to the exporter.
    repeat.cs.m_bRepeatCase = 1;
    repeat.Draw();
    EXPECT_GE(repeat.ctrl.Drawing().LayerIndexByName(QStringLiteral("CONTOUR")), 0);
}

TEST(CadSheet, DatumLineAtBothEndsUnlessNoLevel) {
    Sheet s;
    s.b.SetDLLevel(20.0);
    s.Draw();
    int strokes = 0, labels = 0;
    for (const CadElement* e : s.On(QStringLiteral("DL-LINE"))) {
        if (e->kind == CadKind::Text) {
            EXPECT_EQ(e->text, QStringLiteral("DL＝20.00"));
            ++labels;
        } else {
            // Both strokes must lie at the level itself. The label beside them has two decimals
            // and a full-width equals sign.
            EXPECT_NEAR(s.Model(e->pts[0]).y, 20.0, kTol);
            ++strokes;
        }
    }
    EXPECT_EQ(strokes, 2);
    EXPECT_EQ(labels, 2);
    Sheet none;
    // Zero is an ordinary level and the default of a fresh exporter, so leaving the line out needs
    // this special value.
    none.b.SetDLLevel(CCadExport::kNoLevel);
    none.Draw();
    EXPECT_TRUE(none.On(QStringLiteral("DL-LINE")).empty());
}

TEST(CadSheet, ContourPensByValue) {
    struct Row {
        double v;
        int key, previous, pen;
    };
    // Pen 5 is red, 9 green and 7 blue. With key 0 the limits lie at 5/6 = 0.8333 and 7/6 =
    // 1.1667, so 0.83 is still red and 1.17 already blue. With key 1 the sign counts: 0.8 is red,
    // -0.8 blue and 0 green. A previous pen of -1 stands for the start, before any contour has
    // been drawn.
    const Row rows[] = {{0.8, 0, -1, 5},
                        {1.0, 0, -1, 9},
                        {1.2, 0, -1, 7},
                        {0.83, 0, -1, 5},
                        {1.17, 0, -1, 7},
                        {0.8, 1, -1, 5},
                        {-0.8, 1, -1, 7},
                        {0.0, 1, -1, 9},
                        // red and green tie: the previous pen stays
                        {0.5, 1, 7, 7}};
    for (const Row& r : rows)
        EXPECT_EQ(CCadExport::ContourPen(r.v, r.key, r.previous), r.pen) << r.v << " key " << r.key;
}

TEST(CadSheet, MeshLabelsShowQuestionMarksOutsideTheValidRange) {
    struct Row {
        double v;
        int kind;
        const char* text;
    };
    // Kind 0 takes positive values below 100000 only, so zero and -3.5 become question marks. Kind
    // 1 takes negative values too, and 99999.9 is still written while -100000 is not. Valid values
    // are written with three decimals.
    const Row rows[] = {
        {1.2345, 0, "1.234"}, {0.0, 0, "?"},           {100000.0, 0, "?"},  {DVK_NODATA, 0, "?"},
        {-3.5, 0, "?"},       {-250.0, 1, "-250.000"}, {-100000.0, 1, "?"}, {99999.9, 1, "99999.900"}};
    for (const Row& r : rows)
        EXPECT_EQ(CCadExport::MeshValueText(r.v, r.kind), QString::fromLatin1(r.text)) << r.v;
}

// A repeated-arc case whose result mesh over the centre range 30..50 x 35..39 (pitch 5 x 2) holds
// one arc per centre with Fs rising from 0.6 to 1.4 along x; a child range holds Fs 0 and 100000.
// The active centre range of a search from (x0, y0) by nx × ny centres at pitch (dx, dy), its result
// mesh holding one arc per centre with the Fs fs(ix, iy).
void SetSearchMesh(CRepeatList& list, CArcCase& arc, double x0, double y0, double dx, double dy, int nx,
                   int ny, const std::function<double(int, int)>& fs) {
    arc.Init(&list);
    list.SetActiveArcCase(&arc);
    const int range = list.AddArc(0);
    arc.Add(CArcSet::kindArc);
    CArcSetRadius* r = list.GetArcSet(range);
    // The range's end follows from the number of centres: five centres from 30 at pitch 5 end at
    // 30 + 5 · 4 = 50, not at 55. The range and the mesh filled below therefore describe the same
    // grid.
    r->m_dXs = x0, r->m_dXe = x0 + dx * (nx - 1), r->m_dXp = dx;
    r->m_dYs = y0, r->m_dYe = y0 + dy * (ny - 1), r->m_dYp = dy;
    r->m_dRs = 12, r->m_dRe = 20, r->m_dRp = 1;
    arc.SetActive(CArcSet::kindArc, range, TRUE);
    GridOutcome g;
    // The specification is taken after the range has all its limits and pitches, as it is made
    // from those fields.
    g.arcSpec = r->ToSpec();
    g.nx = nx, g.ny = ny;
    // The centres are stored row by row with x running fastest, so centre (ix, iy) has the index
    // iy · nx + ix. Keep this order: the mesh is built from the flat list and nx and ny.
    for (int iy = 0; iy < ny; ++iy)
        for (int ix = 0; ix < nx; ++ix) {
            CentreResult c;
            c.x = x0 + dx * ix, c.y = y0 + dy * iy;
            SearchArcResult a;
            // The radius 15 lies within the 12 to 20 the range searches, so the single arc is one
            // that the search could have found.
            a.circle = {c.x, c.y, 15};
            a.v.fs = fs(ix, iy);
            c.arcs.push_back(a);
            g.centres.push_back(c);
        }
    arc.SetResultMesh(CRepMesh::FromGrid(g, 0, false));
}

TEST(CadSheet, RepeatedArcRangeContoursAndValueLabels) {
    Sheet s;
    CRepeatList list;
    CArcCase arc;
    // Fs depends on x alone: 0.6, 0.8, 1.0, 1.2 and 1.4 in the five columns, the same in all three
    // rows. This crosses both colour limits, so all three pens turn up.
    SetSearchMesh(list, arc, 30, 35, 5, 2, 5, 3, [](int ix, int) { return 0.6 + 0.2 * ix; });
    GridOutcome extremes;
    extremes.nx = 2, extremes.ny = 1;
    for (double fs : {0.0, 100000.0}) {
        CentreResult c;
        // Puts the two centres at x = 60 for Fs 0 and x = 61 for Fs 100000, the ends of the child
        // range below. Both values are outside what a label may show.
        c.x = 60 + fs / 100000.0, c.y = 40;
        SearchArcResult a;
        a.circle = {c.x, c.y, 15};
        a.v.fs = fs;
        c.arcs.push_back(a);
        extremes.centres.push_back(c);
    }
    auto child = std::make_unique<CArcSetRadius>(0);
    child->m_dXs = 60, child->m_dXe = 61, child->m_dYs = 40, child->m_dYe = 41;
    auto children = std::make_unique<CRepeatArray>();
    children->Add(std::move(child), CRepMesh::FromGrid(extremes, 0, false));
    arc.SetChildReps(std::move(children));
    s.cs.m_bRepeatCase = 1;
    s.b.SetRepeatData(&list, &arc);
    s.Draw();

    std::vector<const CadElement*> lines;
    QStringList labels;
    for (const CadElement* e : s.On(QStringLiteral("CONTOUR"))) {
        if (e->kind == CadKind::Text)
            labels << e->text;
        else
            lines.push_back(e);
    }
    // the range outline, four vertical and two horizontal pitch lines, then the contour lines
    ASSERT_GE(lines.size(), 7u);
    // The outline is closed and already covers x = 30 and y = 35, so the pitch lines start one
    // pitch further in: 35, 40, 45 and 50 across, then 37 and 39 up.
    EXPECT_EQ(lines[0]->pts.size(), 5u);
    EXPECT_NEAR(s.Model(lines[1]->pts[0]).x, 35, kTol);
    EXPECT_NEAR(s.Model(lines[4]->pts[0]).x, 50, kTol);
    EXPECT_NEAR(s.Model(lines[5]->pts[0]).y, 37, kTol);
    EXPECT_NEAR(s.Model(lines[6]->pts[1]).y, 39, kTol);
    const std::vector<CContour>& contours = arc.GetResultMesh()->GetContourArray();
    ASSERT_FALSE(contours.empty());
    // The exact count fixes the order as well: seven lines of the main range, one line for each
    // contour, and the child's outline last.
    ASSERT_EQ(lines.size(), 7u + contours.size() + 1u) << "and the child's range";
    std::set<int> pens;
    int previous = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        // The previous pen is handed on from contour to contour as in the drawing, because a tied
        // value keeps the pen of the one before it. The loop has to follow the array's order.
        previous = CCadExport::ContourPen(contours[i].v, contours[i].key, previous);
        EXPECT_EQ(lines[7 + i]->pen, previous) << contours[i].v;
        pens.insert(lines[7 + i]->pen);
    }
    EXPECT_EQ(pens, (std::set<int>{5, 7, 9})) << "red below 5/6, green around 1, blue above 7/6";
    // Fifteen centres of the main range and two of the child, each with its label; at this pitch
    // none is left out.
    ASSERT_EQ(labels.size(), 17);
    EXPECT_EQ(labels.count(QStringLiteral("?")), 2) << "Fs 0 and 100000";
    EXPECT_TRUE(labels.contains(QStringLiteral("0.600")));
    EXPECT_TRUE(labels.contains(QStringLiteral("1.400")));
}

// Centres 1 m across and 0.5 m up are 4 and 2 mm apart on the A1 sheet at 1:250, closer than a
// label "1.000" of 5 mm text: the labels written do not cover each other, the first centre's is one.
TEST(CadSheet, MeshLabelsCloserThanTheirWidthDoNotPrintOverEachOther) {
    Sheet s;
    CRepeatList list;
    CArcCase arc;
    // The values run from 1.00 to 1.24 in storage order, so no two labels are alike and a text
    // names its centre: ix = 3, iy = 2 gives 1.13.
    SetSearchMesh(list, arc, 30, 35, 1, 0.5, 5, 5, [](int ix, int iy) { return 1.0 + 0.01 * (5 * iy + ix); });
    s.cs.m_bRepeatCase = 1;
    s.b.SetRepeatData(&list, &arc);
    s.Draw();
    std::vector<const CadElement*> labels;
    for (const CadElement* e : s.On(QStringLiteral("CONTOUR")))
        if (e->kind == CadKind::Text)
            labels.push_back(e);
    ASSERT_FALSE(labels.empty());
    // Some labels must be missing and, by the check above, not all of them.
    EXPECT_LT(labels.size(), 25u);
    EXPECT_EQ(labels.front()->text, QStringLiteral("1.000"));
    // Compares the box of every label with those after it, so each pair is tested once and none
    // with itself.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(CadElementBox(*labels[i]).Meets(CadElementBox(*labels[j])))
                << labels[i]->text.toStdString() << " and " << labels[j]->text.toStdString();
}

TEST(CadSheet, PondingLevelShownInTheViewIsDrawnAcrossTheArea) {
    Sheet s;
    s.cs.m_bRepeatCase = 1;
    CTansuiArc tansui;
    // The levels get the indices 0 and 1 in this order; the choices further down refer to them by
    // index.
    for (double wl : {30.0, 35.0}) {
        auto level = std::make_unique<CTansui>();
        level->m_dWL = wl;
        tansui.GetTansuiData()->AddTansui(FALSE, std::move(level));
    }
    s.b.SetTansuiArc(&tansui);
    auto levels = [&s] {
        std::vector<double> ys;
        for (const CadElement* e : s.On(QStringLiteral("SUII"))) {
            EXPECT_NEAR(s.Model(e->pts.front()).x, 0, kTol);
            EXPECT_NEAR(s.Model(e->pts.back()).x, 100, kTol);
            ys.push_back(std::round(s.Model(e->pts.front()).y * 1e6) / 1e6);
        }
        return ys;
    };
    s.Draw();
    EXPECT_TRUE(levels().empty()) << "no level chosen";
    // The first argument is the index of the level shown in the view, here the second one at 35 m.
    tansui.SetDrawWaterLevel(1, -1, 0);
    s.Draw();
    EXPECT_EQ(levels(), std::vector<double>{35.0});
    // a level picked for the sheet wins over the view's
    tansui.GetTansuiData()->m_nSelectedLevel = 0;
    s.Draw();
    EXPECT_EQ(levels(), std::vector<double>{30.0});
}

TEST(CadSheet, SlicesAreDrawnOnlyWithTheFlagsRecord) {
    Sheet s;
    auto* face = static_cast<CSpSlideFace*>(s.list.GetShape(SHAPE_SLIDEFACE, 0));
    // The slip surface starts and ends on the flat ground at y = 60 and reaches down to 40, so
    // there is a sliding body to cut into slices.
    face->Add(10, 60);
    face->Add(30, 40);
    face->Add(60, 40);
    face->Add(80, 60);
    // Flat ground alone gives a single stratum. The point (50, 30) lies below the ground and so
    // inside it, and the stratum is given soil 0 before the properties are bound.
    ASSERT_EQ(s.list.RecognizeStrata(0, 0.0), 1);
    s.list.GetPointedStratum(0, CDPoint(50, 30))->SetPropID(0);
    s.list.BindStratumProps();
    CStratumProp* soil = s.list.GetStratumProp(0);
    soil->m_dGammaT = soil->m_dGammaSat = 18;
    soil->m_dC = 10;
    soil->m_dFai = 30;
    // The switch is off by default. On its own it is not enough, as the empty layer after the
    // first Draw shows; the flags record has to be set too.
    s.b.SetPartSwitch(CCadExport::PartSlices, true);
    s.Draw();
    EXPECT_TRUE(s.On(QStringLiteral("SLICE")).empty());
    sSliceInfoShow flags;
    s.b.SetSliceInfoFlags(&flags);
    s.Draw();
    EXPECT_FALSE(s.On(QStringLiteral("SLICE")).empty());
}

TEST(CadSheet, DeviceModePaintsTheWholeCaseSheetOnThePage) {
    Sheet s;
    const double f = 0.5; // device pixels per sheet mm: A1 on 420 x 297 pixels
    // One pixel more than 420 by 297 each way, so that frame lines on the far edges still fall
    // inside the image.
    QImage image(421, 298, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The arguments after the painter are pixels per sheet millimetre, sheet millimetres per
    // metre, the model point in the middle and its pixel position. A metre is therefore 4 · 0.5 =
    // 2 pixels, and the ground 20 m above the centre lies 40 pixels above row 148.
    s.b.BeginDeviceMode(&painter, f, 4.0, 50, 40, 841 * f / 2, 594 * f / 2);
    s.b.DrawCase();
    s.b.EndDeviceMode();
    painter.end();
    // Counts the pixels that are not pure white in a rectangle whose right and lower bounds are
    // excluded. The limits below are set well under the full line lengths, so small shifts or gaps
    // do not matter.
    auto inked = [&image](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixel(x, y) != QColor(Qt::white).rgb();
        return n;
    };
    // the ground at y = 60 m lies 20 m = 80 sheet mm above the centre; the frame runs round the page
    EXPECT_GT(inked(150, 148 - 40 - 2, 270, 148 - 40 + 3), 50);
    EXPECT_GT(inked(0, 0, 421, 2), 300) << "the frame's top edge";
    EXPECT_GT(inked(170, 2, 250, 12), 10) << "the title";
}

TEST(CadSheet, DeviceModeTakesTheLayerPenAndPaintsNoCircles) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CCadExport b;
    b.GetLayerRecord(3).pen = 4; // red
    b.BeginDeviceMode(&painter, 1.0, 1.0, 0, 0, 100, 100);
    b.SelectLayer(3);
    // Pen -1 means the pen of the selected layer, so the layer has to be selected first.
    b.SelectPen(-1);
    EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0));
    b.PutCircle(0, 0, 50);
    b.EndDeviceMode();
    painter.end();
    // The circle must leave no trace: a single pixel off white ends the test.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), QColor(Qt::white).rgb());
    painter.begin(&image);
    // The painter starts afresh on the same, still white image, so the layer and its pen are
    // selected again before anything is put.
    b.BeginDeviceMode(&painter, 1.0, 1.0, 0, 0, 100, 100);
    b.SelectLayer(3);
    b.SelectPen(-1);
    b.PutArc(0, 0, 50, 0, std::numbers::pi);
    // Points are gathered first and come out as one line with PutPolyline. With one pixel per
    // metre and the model origin at pixel (100, 100), the line at y = -60 falls on row 160 and the
    // arc's top on row 50.
    b.AddPolyPoint(-80, -60);
    b.AddPolyPoint(80, -60);
    b.PutPolyline();
    b.EndDeviceMode();
    painter.end();
    // the upper half circle above the centre, the line below it (y up in the model)
    EXPECT_EQ(QColor(image.pixel(100, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(100, 160)), QColor(255, 0, 0));
}

// A planned cut (method 10): the chosen stage's ground replaces the case's, the existing ground it
// cuts is drawn dotted and the stage's elevation is marked at both ends; without a chosen stage the
// plan case's own model is drawn.
TEST(CadSheet, PlannedCutDrawsTheChosenStage) {
    Sheet s;
    CTaisakukou works;
    ASSERT_TRUE(works.State().SetMethod(10));
    CProjectLineData& d = *works.GetProjectLineData(0);
    // The plan works on the sheet's own case, so its flat ground at y = 60 is the existing ground
    // that the stage cuts into.
    d.m_pCase = &s.cs;
    CProjectStage stage;
    // The stage's ground leaves the existing one at x = 40, drops to 55 at x = 50 and stays there
    // to the end of the area.
    stage.m_topography = {{0, 60}, {40, 60}, {50, 55}, {100, 55}};
    stage.m_slip = {{30, 60}, {60, 40}, {80, 55}};
    stage.m_dElevation = 55;
    d.GetBase()->m_aStage.push_back(stage);
    s.b.SetTaisakukou(&works);
    // Gathers the polylines of one layer that have one pen, since the new and the existing ground
    // share a layer and differ by pen. The points are copied in model coordinates, so a result
    // stays usable after the next Draw.
    auto polylines = [&s](const char* layer, int pen) {
        std::vector<std::vector<CadPoint>> out;
        for (const CadElement* e : s.On(QString::fromLatin1(layer)))
            if (e->kind == CadKind::Polyline && e->pen == pen) {
                out.emplace_back();
                for (const CadPoint& p : e->pts)
                    out.back().push_back(s.Model(p));
            }
        return out;
    };

    s.Draw(); // no stage chosen: the plan case's topography
    ASSERT_EQ(polylines("TIKEI", 1).size(), 1u);
    EXPECT_NEAR(polylines("TIKEI", 1)[0].back().y, 60, kTol);
    EXPECT_TRUE(polylines("TIKEI", 3).empty());

    // Stage indices start at 0, so this chooses the stage added above.
    d.GetBase()->m_nStage = 0;
    s.Draw();
    const auto ground = polylines("TIKEI", 1);
    ASSERT_EQ(ground.size(), 1u);
    // Four points mean that the stage's ground was drawn; the case's own has two.
    ASSERT_EQ(ground[0].size(), 4u);
    EXPECT_NEAR(ground[0][2].x, 50, kTol);
    EXPECT_NEAR(ground[0][2].y, 55, kTol);
    // the existing ground from where the cut leaves it to the area's end, dotted
    const auto existing = polylines("TIKEI", 3);
    ASSERT_EQ(existing.size(), 1u);
    EXPECT_NEAR(existing[0].front().x, 40, kTol);
    EXPECT_NEAR(existing[0].back().x, 100, kTol);
    EXPECT_NEAR(existing[0].back().y, 60, kTol);
    // The case's own slip surface has no points, so the one line here comes from the stage.
    EXPECT_EQ(polylines("SUBERIMEN", 4).size(), 1u);
    QStringList labels;
    for (const CadElement* e : s.On(QStringLiteral("TAISAKUKOU")))
        if (e->kind == CadKind::Text)
            labels << e->text;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("EL＝55.000"), QStringLiteral("EL＝55.000")}));
}

} // namespace
