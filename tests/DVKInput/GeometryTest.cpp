/*
 * Checks the geometry behind a section: recognising soil polygons between boundary lines,
 * measuring and cutting shapes, circular arcs, slip surfaces with arc styles, loads and water
 * levels. Most tests build lines from coordinate lists, run one operation and compare the result
 * with lengths, areas or points that can be worked out by hand. Strata tests add the ground line
 * first, build polygons down to a bottom level, and then check the total area and which polygon
 * holds a given point. Shape arrays do not free their shapes on destruction, so results are
 * released with DeleteAll while borrowed lines stay with their unique_ptr. One randomised test
 * repeats the area and point checks on generated sections.
 */
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
using Pts = std::vector<std::pair<double, double>>;

// Returns a new shape that the caller must take over, either in a unique_ptr or by adding it to a
// site. T selects the kind of shape, with a plain CShape as the default.
template <typename T = CShape> T* Line(const Pts& pts) {
    auto* s = new T;
    for (auto [x, y] : pts)
        s->Add(x, y);
    return s;
}

double Dot(double ax, double ay, double bx, double by) {
    return ax * bx + ay * by;
}

// The section of ACADS problem 1(c): three soils separated by two boundaries, one of which starts
// on the other.
struct Acads1c {
    // The site owns the topography; topo below only points into it and is valid as long as the
    // site lives.
    CConditionList site{TRUE};
    CSpTopograph* topo;
    Acads1c() {
        topo = static_cast<CSpTopograph*>(site.GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : Pts{{20, 25}, {30, 25}, {50, 35}, {70, 35}})
            topo->Add(x, y);
        // The first boundary starts at the ground vertex (30, 25). The second starts at (40, 27),
        // a vertex of the first, so the soil between them narrows to a point there. Both end at x
        // = 70 together with the ground.
        site.Add(Line<CSpStratumLine>({{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}}));
        site.Add(Line<CSpStratumLine>({{40, 27}, {52, 24}, {70, 24}}));
    }
};

// Returns the index of the polygon that holds the point, or -1 if there is none. PolyRgn counts
// the boundary as inside, so a point on an edge shared by two polygons would be reported as an
// overlap; callers choose points away from shared edges.
int PolygonAt(const CShapeArray& polys, double x, double y) {
    int found = -1;
    for (int i = 0; i < polys.GetSize(); ++i) {
        if (polys.GetAt(i)->PolyRgn(CDPoint(x, y))) {
            EXPECT_EQ(found, -1) << "(" << x << ", " << y << ") lies in two polygons";
            found = i;
        }
    }
    return found;
}

// Adds up the areas and checks on the way that each polygon is closed and has a positive area.
// Without the sign check, a polygon with the wrong orientation could cancel out another one in the
// sum.
double TotalArea(const CShapeArray& polys) {
    double a = 0.0;
    for (const CShape* s : polys) {
        EXPECT_GT(s->GetArea(), 0.0);
        EXPECT_EQ(s->GetStartPoint(), s->GetEndPoint()); // closed
        a += s->GetArea();
    }
    return a;
}
} // namespace

TEST(StrataRecognition, ThreeSoilsOfAcads1c) {
    Acads1c s;
    ASSERT_EQ(s.site.RecognizeStrata(0, 20.0), 3);
    const CShapeArray& polys = *s.topo->GetPolyArray();
    // The section is 50 wide. The strip from 20 to 25 gives 250, the slope between x = 30 and 50
    // gives 100 and the plateau gives 20 * 10 = 200, in total 550.
    EXPECT_NEAR(TotalArea(polys), 550.0, 1e-9);
    // ordered from the top down: soil 1, soil 2, soil 3
    EXPECT_EQ(PolygonAt(polys, 60, 33), 0);
    EXPECT_EQ(PolygonAt(polys, 45, 30), 0);
    EXPECT_EQ(PolygonAt(polys, 60, 27), 1);
    EXPECT_EQ(PolygonAt(polys, 48, 27.5), 1);
    EXPECT_EQ(PolygonAt(polys, 25, 22), 2);
    EXPECT_EQ(PolygonAt(polys, 35, 25), 2);
    EXPECT_EQ(PolygonAt(polys, 65, 21), 2);
    for (const CShape* p : polys)
        EXPECT_TRUE(p->PolyRgn(p->CalcInnerPoint()));

    // the polygons give back the boundaries as stratum lines
    std::unique_ptr<CShapeArray> lines(s.site.CreateStratumlinesFromStratumpoly(0));
    // An edge inside the ground belongs to two polygons but must come back once, and the ground,
    // the sides and the bottom must not come back. Comparing total lengths tests both, however the
    // lines are split up.
    ASSERT_NE(lines, nullptr);
    double len = 0.0;
    for (const CShape* l : *lines)
        len += l->GetTotalLength();
    const double upper = s.site.GetShape(SHAPE_STRATUMLINE, 0)->GetTotalLength();
    const double lower = s.site.GetShape(SHAPE_STRATUMLINE, 1)->GetTotalLength();
    EXPECT_NEAR(len, upper + lower, 1e-9);
    // The array's destructor leaves the shapes alone, so they are deleted here before the
    // unique_ptr frees the array.
    lines->DeleteAll();

    // recognised again, the polygons keep the property found at their inner point; undo restores
    s.site.AddNewStratumProp();
    static_cast<CSpStratum*>(polys.GetAt(1))->SetPropID(1);
    s.site.BindStratumProps();
    // Recognition installs a new array, so polys must not be used after the next call. The old
    // array has to stay alive for the undo, which is expected to put back the very same object and
    // not a copy.
    CShapeArray* before = s.topo->GetPolyArray();
    ASSERT_EQ(s.site.RecognizeStrata(0, 20.0), 3);
    EXPECT_EQ(static_cast<CSpStratum*>(s.topo->GetPolyArray()->GetAt(1))->GetPropPtr(),
              s.site.GetStratumProp(1));
    EXPECT_EQ(s.site.UndoTisoPoly(nullptr), 0);
    EXPECT_EQ(s.topo->GetPolyArray(), before);
}

TEST(StrataRecognition, CrossingLinesAndLinesEndingInTheGround) {
    CShapeArray lines;
    std::unique_ptr<CShape> topo(Line({{0, 10}, {100, 10}}));
    std::vector<std::unique_ptr<CShape>> own;
    own.emplace_back(Line({{-10, 8.5}, {110, 2.5}}));     // crosses the whole section
    own.emplace_back(Line({{-10, 1.5}, {110, 7.5}}));     // crosses the first one at x = 50
    own.emplace_back(Line({{20, 9}, {40, 9}}));           // a lens ending inside the ground at both ends
    own.emplace_back(Line({{70, 12}, {75, 6}}));          // enters from above and stops inside
    own.emplace_back(Line({{80, 5}, {90, 4}, {120, 4}})); // starts inside, leaves through the right end
    // The array only borrows the lines; topo and own keep them and must outlive its use.
    lines.Add(topo.get());
    for (auto& l : own)
        lines.Add(l.get());
    std::unique_ptr<CShapeArray> polys(lines.CreatePolygon(0.0));
    ASSERT_NE(polys, nullptr);
    // the two crossing lines make four faces; lines that end inside the ground split nothing
    EXPECT_EQ(polys->GetSize(), 4);
    EXPECT_NEAR(TotalArea(*polys), 1000.0, 1e-9);
    EXPECT_EQ(PolygonAt(*polys, 50, 9), 0);
    // At x = 10 the crossing lines lie at y = 7.5 and 2.5, at x = 90 at 3.5 and 6.5. The height 5
    // is between them both times, but on opposite sides of the crossing, so the two points belong
    // to different faces.
    const int left = PolygonAt(*polys, 10, 5);
    const int right = PolygonAt(*polys, 90, 5);
    EXPECT_NE(left, right);
    EXPECT_EQ(PolygonAt(*polys, 50, 1), 3);
    EXPECT_EQ(PolygonAt(*polys, 30, 9.5), PolygonAt(*polys, 30, 8.9)); // the lens does not divide
    polys->DeleteAll();

    // a bottom above part of the ground builds nothing
    std::unique_ptr<CShapeArray> none(lines.CreatePolygon(10.5));
    EXPECT_EQ(none, nullptr);
    // a bottom that touches a valley of the ground parts the region there
    std::unique_ptr<CShape> valley(Line({{0, 10}, {50, 0}, {100, 10}}));
    CShapeArray one;
    one.Add(valley.get());
    // The valley reaches the bottom at x = 50, leaving two triangles of 50 * 10 / 2 = 250 each
    // that meet in a single point.
    std::unique_ptr<CShapeArray> halves(one.CreatePolygon(0.0));
    ASSERT_NE(halves, nullptr);
    EXPECT_EQ(halves->GetSize(), 2);
    EXPECT_NEAR(TotalArea(*halves), 500.0, 1e-9);
    halves->DeleteAll();
}

TEST(ShapeGeometry, GetYOnLinesWithGapsAndOverhangs) {
    // The line steps up vertically at x = 10, from y = 10 to 12, which is why GetY has two
    // candidates there.
    std::unique_ptr<CShape> s(Line({{0, 0}, {10, 10}, {10, 12}, {20, 12}}));
    EXPECT_DOUBLE_EQ(s->GetY(5), 5.0);
    EXPECT_DOUBLE_EQ(s->GetY(10), 12.0); // the highest where the line passes x twice
    EXPECT_DOUBLE_EQ(s->GetY(15), 12.0);
    EXPECT_EQ(s->GetY(-1), DVK_NODATA);
    EXPECT_EQ(s->GetY(21), DVK_NODATA);
    EXPECT_TRUE(s->IsVerticalOverhung());
    // The shape takes over the new point. It sits between (10, 12) and (20, 12), so both segments
    // next to it lose a valid end and x = 15 is no longer covered.
    s->InsertAt(3, new CDPoint(DVK_NODATA, 12)); // a half-entered point breaks the line
    EXPECT_EQ(s->GetY(15), DVK_NODATA);
    CShape empty;
    EXPECT_FALSE(empty.Top().IsValidPoint());
    EXPECT_EQ(empty.GetY(1), DVK_NODATA);
}

TEST(ShapeGeometry, CrossingsAndPointInPolygon) {
    std::unique_ptr<CShape> u(
        Line({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}));
    EXPECT_TRUE(u->PolyRgn(CDPoint(5, 20)));
    EXPECT_TRUE(u->PolyRgn(CDPoint(0, 15)));   // boundary
    EXPECT_FALSE(u->PolyRgn(CDPoint(15, 20))); // in the notch
    // The centroid of this U is at about (15, 13.6), inside the notch that begins at y = 10. An
    // inner point therefore cannot simply be the centroid.
    const CDPoint in = u->CalcInnerPoint();
    EXPECT_TRUE(u->PolyRgn(in));
    EXPECT_GT(u->GetArea(), 0.0);

    CDPoint x;
    // The segment runs downwards and meets the notch floor at y = 10 before the bottom edge at y =
    // 0. Crossings are ordered from the segment's start, not by coordinate.
    ASSERT_EQ(u->GetCrossPoint(CDPoint(15, 40), CDPoint(15, -10), 0.0, x), 1);
    EXPECT_DOUBLE_EQ(x.y, 10.0); // the first crossing from the start
    // This segment lies on the extension of the bottom edge but beyond its end, so being collinear
    // is not enough for a crossing.
    EXPECT_EQ(u->GetCrossPoint(CDPoint(40, 0), CDPoint(50, 0), 0.0, x), 0);

    std::unique_ptr<CShape> cutter(Line({{-5, 5}, {35, 5}}));
    std::unique_ptr<CShapeArray> pieces(u->CutPolyWithLine(cutter.get()));
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->GetSize(), 2); // below the line, and the rest with both legs
    double a = 0.0;
    for (const CShape* p : *pieces)
        a += p->GetArea();
    EXPECT_NEAR(a, u->GetArea(), 1e-9);
    pieces->DeleteAll();

    std::unique_ptr<CShape> line(Line({{-5, 5}, {35, 5}}));
    // Inserts points into the line where it meets the polygon, in order along the line: x = -5, 0,
    // 30, 35. The polygon is only read.
    line->InsCrossPoint(u.get(), false);
    ASSERT_EQ(line->GetSize(), 4);
    EXPECT_DOUBLE_EQ(line->GetAt(1)->x, 0.0);
    EXPECT_DOUBLE_EQ(line->GetAt(2)->x, 30.0);
}

TEST(ShapeGeometry, MovingASharedVertexMovesItInEveryShape) {
    Acads1c s;
    ASSERT_EQ(s.site.RecognizeStrata(0, 20.0), 3);
    const CDPoint P(50, 35), Q(50.5, 35.5);
    std::vector<CShape*> shapes{s.topo};
    for (CShape* p : *s.topo->GetPolyArray())
        shapes.push_back(p);
    // Counted before each move, since no shape may hold P afterwards. Polygons have their own
    // copies of the ground's vertices, so the move has to be made in each shape or the soil would
    // come apart from the ground.
    int holders = 0;
    for (CShape* sh : shapes) {
        for (int i = 0; i < sh->GetSize(); ++i)
            holders += *sh->GetAt(i) == P ? 1 : 0;
        sh->MoveAtSamePoint(P, Q);
        for (int i = 0; i < sh->GetSize(); ++i)
            EXPECT_NE(*sh->GetAt(i), P);
    }
    EXPECT_EQ(holders, 2); // the topography and soil 1
    EXPECT_DOUBLE_EQ(s.topo->GetY(50.5), 35.5);
}

TEST(ShapeGeometry, UpperBoundaryOfAPolygon) {
    std::unique_ptr<CShape> poly(Line({{0, 0}, {10, 0}, {10, 5}, {5, 8}, {0, 5}, {0, 0}}));
    // The ring runs along its upper side from right to left, but the result goes from left to
    // right and leaves out the vertical sides and the bottom.
    std::unique_ptr<CShape> top(poly->PolyToTopograph());
    ASSERT_EQ(top->GetSize(), 3);
    EXPECT_EQ(*top->GetAt(0), CDPoint(0, 5));
    EXPECT_EQ(*top->GetAt(1), CDPoint(5, 8));
    EXPECT_EQ(*top->GetAt(2), CDPoint(10, 5));
}

TEST(Arc, CrossingsAndPointsOfALowerHalfCircle) {
    const CArc arc(0, 0, 10, DVK_PI, 2 * DVK_PI);
    EXPECT_NEAR(arc.GetMid(0.5).y, -10.0, 1e-9);
    const CArc wrapped(0, 0, 10, DVK_PI, 0.0); // an end angle of 0 reads as 2 pi
    EXPECT_NEAR(wrapped.GetEnd().x, 10.0, 1e-6);
    EXPECT_NEAR(wrapped.GetMid(0.5).y, -10.0, 1e-6);
    // A line can meet a circle twice, so CrossAL needs room for two points.
    CDPoint out[2];
    // At y = -5 the crossings are at x = -8.66 and 8.66, and they come in the direction of the
    // segment.
    ASSERT_EQ(arc.CrossAL(CDPoint(-20, -5), CDPoint(20, -5), 0.0, out), 2);
    EXPECT_LT(out[0].x, out[1].x);                                        // first crossing first
    EXPECT_EQ(arc.CrossAL(CDPoint(-20, 5), CDPoint(20, 5), 0.0, out), 0); // the upper half is not the arc
}

namespace {
struct StyleCase {
    int style;
    int point; // the point carrying the style
    Pts pts;
};
// Runs the same check once for each style listed in the instantiation below.
class SlipStyles : public ::testing::TestWithParam<StyleCase> {};
} // namespace

// Every arc of the drawing object is tangent where its style says, and the drawn points lie on it.
TEST_P(SlipStyles, ArcsMeetTheirSegmentsAsTheStyleSays) {
    const StyleCase& c = GetParam();
    std::unique_ptr<CSpSlideFace> f(Line<CSpSlideFace>(c.pts));
    f->SetStyle(c.point, c.style);
    std::unique_ptr<CSlideDrawObj> obj(f->CreateDrawObj());
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(obj->GetArcCount(), 1);
    const CArc& a = *obj->GetFirstArc();
    // Points with flag 0 were generated on the arc; the others belong to the straight parts and
    // are skipped. The count guards against a loop that passes because it checked nothing.
    int onArc = 0;
    for (int i = 0; i < obj->GetSize(); ++i) {
        if (obj->GetAt(i)->GetFlag() != 0)
            continue;
        ++onArc;
        EXPECT_NEAR(std::hypot(obj->GetAt(i)->x - a.m_cx, obj->GetAt(i)->y - a.m_cy), a.m_r, 1e-9);
        EXPECT_EQ(obj->GetArcFromPointIndex(i), obj->GetFirstArc());
    }
    EXPECT_GT(onArc, 2);
    const auto& P = c.pts;
    const int i = c.point;
    // A reversed arc runs against the direction of the surface. Swapping its ends makes s the
    // point where the surface enters the arc and e the one where it leaves.
    const CDPoint s = a.m_bReversed ? a.GetEnd() : a.GetStart();
    const CDPoint e = a.m_bReversed ? a.GetStart() : a.GetEnd();
    // A segment is tangent at q when it is perpendicular to the radius there, so the dot product
    // of the two must vanish.
    auto tangentAt = [&](const CDPoint& q, std::pair<double, double> p0, std::pair<double, double> p1) {
        EXPECT_NEAR(Dot(q.x - a.m_cx, q.y - a.m_cy, p1.first - p0.first, p1.second - p0.second), 0.0, 1e-7);
    };
    switch (c.style) {
    // Style 1 is the circle through three consecutive points. For (0, 10), (10, 0) and (20, 10)
    // the centre is (10, 10) and the radius 10.
    case 1:
        EXPECT_NEAR(s.Distance(CDPoint(P[i].first, P[i].second)), 0.0, 1e-9);
        EXPECT_NEAR(e.Distance(CDPoint(P[i + 2].first, P[i + 2].second)), 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(P[i + 1].first - a.m_cx, P[i + 1].second - a.m_cy), a.m_r, 1e-9);
        break;
    // Style 2 fixes the end at the next vertex, tangent to the segment that follows it.
    case 2:
        EXPECT_NEAR(e.Distance(CDPoint(P[i + 1].first, P[i + 1].second)), 0.0, 1e-9);
        tangentAt(e, P[i + 1], P[i + 2]);
        break;
    // Style 3 mirrors style 2: the start is fixed at the vertex, tangent to the segment before it.
    case 3:
        EXPECT_NEAR(s.Distance(CDPoint(P[i].first, P[i].second)), 0.0, 1e-9);
        tangentAt(s, P[i - 1], P[i]);
        break;
    case 4:
    // Both neighbouring segments are tangents, so the two contact points are equally far from
    // where their lines meet, here (15, 5). Only one can be a vertex: style 4 keeps (10, 10),
    // which is 7.07 away, and leaves at x = 22.07; style 5 keeps (20, 5), which is 5 away, and
    // enters at about (11.46, 8.54).
    case 5:
        tangentAt(s, P[i - 1], P[i]);
        tangentAt(e, P[i + 1], P[i + 2]);
        if (c.style == 4)
            EXPECT_NEAR(s.Distance(CDPoint(P[i].first, P[i].second)), 0.0, 1e-9);
        else
            EXPECT_NEAR(e.Distance(CDPoint(P[i + 1].first, P[i + 1].second)), 0.0, 1e-9);
        break;
    }
    // the drawing object runs from the first to the last point of the surface
    EXPECT_NEAR(obj->GetStartPoint().Distance(CDPoint(P.front().first, P.front().second)), 0.0, 1e-9);
    EXPECT_NEAR(obj->GetEndPoint().Distance(CDPoint(P.back().first, P.back().second)), 0.0, 1e-9);
    // made back into a slip surface, the arc becomes a style-1 triple
    std::unique_ptr<CSpSlideFace> back(obj->TransSpSlide(-1));
    // The index stays the same because the straight part before the arc keeps its number of
    // points.
    EXPECT_EQ(back->GetStyle(i), 1u);
}

// Style 1 needs three points from its own vertex on. Styles 2 to 5 put the style on point 1 of a
// five-point line, so that the segments before and after the arc exist for the tangent checks.
INSTANTIATE_TEST_SUITE_P(Styles, SlipStyles,
                         ::testing::Values(StyleCase{1, 0, {{0, 10}, {10, 0}, {20, 10}}},
                                           StyleCase{2, 1, {{0, 20}, {10, 10}, {20, 5}, {40, 5}, {50, 15}}},
                                           StyleCase{3, 1, {{0, 20}, {10, 10}, {20, 5}, {40, 5}, {50, 15}}},
                                           StyleCase{4, 1, {{0, 20}, {10, 10}, {20, 5}, {40, 5}, {50, 15}}},
                                           StyleCase{5, 1, {{0, 20}, {10, 10}, {20, 5}, {40, 5}, {50, 15}}}));

TEST(ShapeKinds, SlipSurfaceCutToTheGroundAndAtX) {
    std::unique_ptr<CShape> ground(Line({{0, 10}, {100, 10}}));
    std::unique_ptr<CSpSlideFace> f(Line<CSpSlideFace>({{10, 20}, {30, 0}, {70, 0}, {90, 20}}));
    CShapeArray out;
    // The surface starts and ends above the ground at y = 10. Its slopes of 45 degrees cross it at
    // x = 20 and 80, and only the part below is kept.
    f->CorrectSlideObj(ground.get(), out, false);
    ASSERT_EQ(out.GetSize(), 1);
    const CShape* part = out.GetAt(0);
    EXPECT_NEAR(part->GetStartPoint().x, 20.0, 1e-9);
    EXPECT_NEAR(part->GetEndPoint().x, 80.0, 1e-9);
    EXPECT_NEAR(part->GetTotalLength(), 2 * std::hypot(10, 10) + 40, 1e-9);
    out.DeleteAll();

    std::unique_ptr<CSlideDrawObj> obj(f->CreateDrawObj());
    CShapeArray halves;
    // Both halves get their own point at the cut, so their lengths add up to the whole. They are
    // new shapes that the caller deletes.
    obj->CutAtX(50, halves);
    ASSERT_EQ(halves.GetSize(), 2);
    EXPECT_NEAR(halves.GetAt(0)->GetEndPoint().x, 50.0, 1e-12);
    EXPECT_NEAR(halves.GetAt(1)->GetStartPoint().x, 50.0, 1e-12);
    EXPECT_NEAR(halves.GetAt(0)->GetTotalLength() + halves.GetAt(1)->GetTotalLength(), obj->GetTotalLength(),
                1e-9);
    halves.DeleteAll();
}

TEST(ShapeKinds, LoadsOnTheGround) {
    std::unique_ptr<CShape> ground(Line({{0, 10}, {10, 10}, {20, 20}}));
    CSpOverLoad q;
    q.m_dX1 = 5;
    q.m_dX2 = 15;
    q.m_dQ1 = 10;
    q.m_dQ2 = 20;
    ASSERT_TRUE(q.IsValidSettings());
    // Lays the load onto the ground from x = 5 to 15, giving the points (5, 10), (10, 10) and (15,
    // 15).
    q.SetDrawingData(ground.get(), 0);
    EXPECT_EQ(q.GetSize(), 3); // follows the ground through its vertex at x = 10
    EXPECT_NEAR(q.GetTotalLength(), 5 + std::hypot(5, 5), 1e-12);
    EXPECT_TRUE(q.IsInRange(0, 6));
    EXPECT_FALSE(q.IsInRange(15, 30)); // touching is not acting
    CSpOverLoad point;
    point.m_nKind = 1;
    point.m_dX1 = 5;
    point.m_dQ1 = 10;
    // A concentrated load counts for the range that starts at it, not for the one that ends there.
    // Neighbouring slices thus never take the same load twice.
    EXPECT_TRUE(point.IsInRange(5, 8));  // on the left edge: acts
    EXPECT_FALSE(point.IsInRange(2, 5)); // on the right edge: the next stretch's
    sKaju k;
    // The load rises from 10 at x = 5 to 20 at x = 15, so at x = 8 it is 13. Only 3 of the slice's
    // 4 units of width are loaded, which gives 11.5 * 3 = 34.5.
    ASSERT_TRUE(q.CalcQ(TRUE, 4, 8, 4, 0.0, k));
    EXPECT_DOUBLE_EQ(k.q1, 0.0); // the slice's left edge lies outside the load
    EXPECT_DOUBLE_EQ(k.q2, 13.0);
    EXPECT_DOUBLE_EQ(k.QvN, 0.5 * (10 + 13) * 3); // load on the stretch 5..8
    EXPECT_DOUBLE_EQ(k.QT, 0.0);
    EXPECT_FALSE(q.CalcQ(TRUE, 16, 18, 2, 0.0, k));

    CSpOverLoad p;
    p.m_nKind = 1;
    p.m_dX1 = 12;
    p.m_dQ1 = 50;
    // The angle is measured from straight down, with opposite signs for the two horizontal
    // directions.
    for (auto [dir, angle] : {std::pair{0, 0.0}, {1, -90.0}, {2, 90.0}}) {
        p.m_nDirection = dir;
        EXPECT_EQ(p.GetSyutyuAngle(), angle);
    }
    p.m_nDirection = 3;
    EXPECT_FALSE(p.IsValidSettings()); // a given angle needs the angle
    p.m_dAngle = 30;
    EXPECT_TRUE(p.IsValidSettings());

    CSpOverLoad frame;
    EXPECT_EQ(frame.CalcWakuOneSpan(), DVK_NODATA);
    frame.m_dWakuB = 300;
    frame.m_dWakuH = 300;
    frame.m_dWakuLx = 2.0;
    frame.m_dWakuLy = 2.0;
    frame.m_dGammaC = 24.0;
    // The beam sizes are in millimetres and the spans in metres. The length 3.7 is 2.0 + 2.0 -
    // 0.3, so the crossing of the two beams is counted once; the weight is 0.09 * 3.7 * 24 =
    // 7.992.
    EXPECT_NEAR(frame.CalcWakuOneSpan(), 0.3 * 0.3 * 3.7 * 24.0, 1e-12);
    frame.m_bFilling = 1;
    frame.m_dWakuHe = 200;
    frame.m_dGammaE = 18.0;
    // The filling covers the opening between the beams, 2.0 - 0.3 = 1.7 each way, and adds 1.7 *
    // 1.7 * 0.2 * 18 = 10.404.
    EXPECT_NEAR(frame.CalcWakuOneSpan(), 0.3 * 0.3 * 3.7 * 24.0 + 1.7 * 1.7 * 0.2 * 18.0, 1e-12);
}

TEST(ShapeKinds, WaterLevelFittedBelowTheGround) {
    std::unique_ptr<CShape> ground(Line({{0, 10}, {10, 10}, {20, 20}}));
    std::unique_ptr<CShape> templ(Line({{0, 12}, {10, 8}, {20, 25}, {30, 25}}));
    // Each template vertex is lowered to the ground where it lies above it. The template passes y
    // = 10 at x = 5, but no point is added there, so the vertex count stays at 4.
    std::unique_ptr<CSpWaterLevel> w(CSpWaterLevel::CreateFitSuii(ground.get(), templ.get()));
    ASSERT_EQ(w->GetSize(), 4);
    EXPECT_EQ(w->GetAt(0)->y, 10.0);
    EXPECT_EQ(w->GetAt(1)->y, 8.0);
    EXPECT_EQ(w->GetAt(2)->y, 20.0);
    EXPECT_EQ(w->GetAt(3)->y, 25.0); // beyond the ground nothing limits it
}

TEST(ShapeGeometry, StageTopographyAgainstTheExistingGround) {
    std::unique_ptr<CShape> ground(Line({{0, 10}, {20, 10}, {40, 20}, {60, 20}}));
    std::unique_ptr<CShape> cut(Line({{0, 10}, {20, 10}, {25, 10}, {40, 17}, {50, 20}, {60, 20}}));
    const double tol = std::sqrt(2.0) * 0.001;
    EXPECT_TRUE(ground->IsPointOnline(CDPoint(30, 15), tol));
    // The point is 0.01 above the line, about 0.009 measured at right angles, which is still well
    // over the tolerance of 0.0014.
    EXPECT_FALSE(ground->IsPointOnline(CDPoint(30, 15.01), tol));
    double x1, x2;
    // The range runs from the last common point before the lines part, (20, 10), to the first one
    // after they meet again, (50, 20).
    ASSERT_TRUE(cut->GetShapeNotOverlapRange(ground.get(), tol, x1, x2));
    EXPECT_EQ(x1, 20.0);
    EXPECT_EQ(x2, 50.0);
    EXPECT_FALSE(ground->GetShapeNotOverlapRange(ground.get(), tol, x1, x2));
    // Only the x values matter: the points are given from right to left and lie off the line, yet
    // the result runs from left to right with its ends interpolated on the ground.
    std::unique_ptr<CShape> part(ground->GetShapePointRange(CDPoint(30, 0), CDPoint(10, 0)));
    ASSERT_EQ(part->GetSize(), 3);
    EXPECT_EQ(*part->GetAt(0), CDPoint(10, 10));
    EXPECT_EQ(*part->GetAt(1), CDPoint(20, 10));
    EXPECT_EQ(*part->GetAt(2), CDPoint(30, 15));
}

// Random sections: the polygons always tile the region under the ground exactly once.
TEST(StrataRecognition, RandomSectionsAreTiledExactlyOnce) {
    // The fixed seed makes the sections the same on each run, so the round number in a failure
    // message is enough to find its section again.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::unique_ptr<CShape>> own;
        CShapeArray lines;
        std::unique_ptr<CShape> topo(new CShape);
        // Gives 3 to 7 evenly spaced ground points from x = 0 to 100 with heights from 20 to 30,
        // well above the bottom at 0, so a result is always expected.
        const int nTopo = 3 + round % 5;
        for (int i = 0; i < nTopo; ++i)
            topo->Add(100.0 * i / (nTopo - 1), 20.0 + 10.0 * u(rng));
        lines.Add(topo.get());
        const int nLines = 1 + round % 4;
        for (int k = 0; k < nLines; ++k) {
            auto* l = new CShape;
            // Each of the 2 to 4 points gets its own slot of 140 / n in x and uses at most 0.9 of
            // it, so x keeps increasing and the line has no overhang. Heights from 2 to 28 can
            // rise above the ground but do not reach the bottom.
            const int n = 2 + static_cast<int>(u(rng) * 3);
            // lines start and end anywhere, some outside the section, some inside the ground
            for (int i = 0; i < n; ++i)
                l->Add(-20.0 + 140.0 * (i + u(rng) * 0.9) / n, 2.0 + 26.0 * u(rng));
            own.emplace_back(l);
            lines.Add(l);
        }
        std::unique_ptr<CShapeArray> polys(lines.CreatePolygon(0.0));
        ASSERT_NE(polys, nullptr) << round;
        // The region is the ground closed through the two bottom corners. This ring runs
        // clockwise, so the sign of its area is dropped in the comparison.
        std::vector<CDPoint> ring = topo->ValidPoints();
        ring.emplace_back(100.0, 0.0);
        ring.emplace_back(0.0, 0.0);
        CShape region;
        for (const CDPoint& p : ring)
            region.Add(p.x, p.y);
        double sum = 0.0;
        for (const CShape* p : *polys)
            sum += p->GetArea();
        EXPECT_NEAR(sum, std::fabs(region.GetArea()), 1e-6) << round;
        // The area sum alone would miss a gap balanced by an overlap; counting the polygons at
        // single points finds both. Heights up to 30 also try points above the ground, where no
        // polygon may be.
        for (int k = 0; k < 200; ++k) {
            const CDPoint q(100.0 * u(rng), 30.0 * u(rng));
            bool onLine = topo->IsPointOnline(q, 1e-6);
            for (const auto& l : own)
                onLine = onLine || l->IsPointOnline(q, 1e-6);
            // A point on a line counts as inside the polygons on both sides, so it says nothing
            // about overlaps.
            if (onLine)
                continue;
            int holders = 0;
            for (const CShape* p : *polys)
                holders += p->PolyRgn(q) ? 1 : 0;
            EXPECT_EQ(holders, region.PolyRgn(q) ? 1 : 0) << round << " at " << q.x << ", " << q.y;
        }
        polys->DeleteAll();
    }
}

TEST(StrataRecognition, LinesRunningAlongTheGroundOrTheBottom) {
    std::unique_ptr<CShape> topo(Line({{0, 10}, {50, 10}, {100, 20}}));
    std::unique_ptr<CShape> along(
        Line({{0, 10}, {30, 10}, {60, 5}, {100, 5}}));          // leaves the ground at x = 30
    std::unique_ptr<CShape> bottom(Line({{-10, 0}, {110, 0}})); // on the bottom edge
    CShapeArray lines;
    lines.Add(topo.get());
    lines.Add(along.get());
    lines.Add(bottom.get());
    std::unique_ptr<CShapeArray> polys(lines.CreatePolygon(0.0));
    ASSERT_NE(polys, nullptr);
    // Stretches that coincide with the ground or the bottom must not create faces of zero area, so
    // only the line's part beyond x = 30 divides the section.
    EXPECT_EQ(polys->GetSize(), 2);
    EXPECT_NEAR(TotalArea(*polys), 50 * 10 + 50 * 15, 1e-9);
    // This point lies on the ground line itself, which is at y = 12 for x = 60, and still belongs
    // to the upper face because the boundary counts as inside.
    EXPECT_EQ(PolygonAt(*polys, 60, 12), 0);
    EXPECT_EQ(PolygonAt(*polys, 20, 5), 1);
    polys->DeleteAll();
}
