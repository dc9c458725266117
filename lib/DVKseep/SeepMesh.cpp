/*
 * Builds a triangle mesh of a soil section for the seepage model. BuildMesh checks the input, lays
 * the drainage layers over the strata as extra regions, estimates the node count and cuts the
 * region edges at the local pitch. The cut edges become constraints of a Delaunay triangulation,
 * which is seeded with grid points and refined until its edges fit the pitch. Faces are then
 * labelled with their region, and those inside the section are copied to the mesh. Region order
 * matters throughout: drains come first, and the first region that contains a point owns it.
 */
#include "SeepMesh.h"

// Crossing constraints are rare here (drainage layers over strata); inexact constructions serve.
#define CGAL_NO_CDT_2_WARNING
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Seep {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<Kernel>;
// A face's info: the region it lies in, -1 outside the section.
using Fb =
    CGAL::Constrained_triangulation_face_base_2<Kernel,
                                                CGAL::Triangulation_face_base_with_info_2<int, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Crossing constraints (strata over strata, drainage layers over strata) are split exactly.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_intersections_tag>;
using CPoint = Kernel::Point_2;

// Twice the signed area of the triangle a, b, c: positive when the turn is counter-clockwise with
// y upwards, zero when the points are in line.
double Cross(QPointF a, QPointF b, QPointF c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// The foot of the perpendicular is clamped to the segment, so beyond an end the distance is that
// to the end point. A segment of no length is treated as the point a.
double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - a.x() - t * dx, p.y() - a.y() - t * dy);
}

// A proper crossing needs each segment's ends strictly on opposite sides of the other. Touching is
// caught by the second test: for (0,0)-(2,0) and (1,0)-(1,1), d3 is 0 and c lies within the first
// segment's box, so they touch.
bool SegmentsTouch(QPointF a, QPointF b, QPointF c, QPointF d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto on = [](QPointF p, QPointF q, QPointF r, double cr) {
        return cr == 0.0 && std::min(p.x(), q.x()) <= r.x() && r.x() <= std::max(p.x(), q.x()) &&
               std::min(p.y(), q.y()) <= r.y() && r.y() <= std::max(p.y(), q.y());
    };
    return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. The
// half-open test in y counts a vertex at the ray's height once and skips level edges, which also
// keeps the divisor from being zero. A point exactly on the outline can get either answer, so
// callers that want the outline included add a distance test.
bool Inside(const std::vector<QPointF>& poly, QPointF p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF a = poly[i], b = poly[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

double BoundaryDistance(const std::vector<QPointF>& poly, QPointF p) {
    double d = std::numeric_limits<double>::infinity();
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    return d;
}

// Shoelace sum, positive for counter-clockwise outlines and negative for clockwise ones. The order
// of the input points is not prescribed, so callers take the absolute value.
double Area(const std::vector<QPointF>& poly) {
    double a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x() * poly[i].y() - poly[i].x() * poly[j].y();
    return 0.5 * a;
}

struct Pitch {
    double px = 0, py = 0;
    bool Valid() const { return px > 0 && py > 0; }
};

// Smallest pitch in x and in y of the regions and refinements containing p (boundary included).
Pitch PitchAt(const Model& model, const std::vector<Region>& regions, QPointF p, double eps) {
    Pitch out;
    // The two directions are minimised separately, so px and py can come from different regions:
    // 2.0 x 0.5 together with 1.0 x 1.0 gives 1.0 x 0.5. Zero stands for nothing found yet.
    auto take = [&](double px, double py) {
        out.px = out.px > 0 ? std::min(out.px, px) : px;
        out.py = out.py > 0 ? std::min(out.py, py) : py;
    };
    for (const Region& r : regions) {
        // Counting the outline as inside gives a point on a shared edge the pitches of both
        // neighbours, whichever region asks.
        if (Inside(r.polygon, p) || BoundaryDistance(r.polygon, p) <= eps) {
            const Material& m = model.materials[r.material];
            take(m.pitchX, m.pitchY);
        }
    }
    // Refinements only tighten the pitch of a region. Outside all regions the result stays
    // invalid, even within a refinement rectangle.
    if (!out.Valid())
        return out;
    for (const RefineRect& r : model.refines) {
        if (p.x() >= std::min(r.xs, r.xe) - eps && p.x() <= std::max(r.xs, r.xe) + eps &&
            p.y() >= std::min(r.ys, r.ye) - eps && p.y() <= std::max(r.ys, r.ye) + eps)
            take(r.px, r.py);
    }
    return out;
}

bool Usable(double v) {
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}

bool Usable(QPointF p) {
    return Usable(p.x()) && Usable(p.y());
}

QString CoordinateLimit() {
    return QStringLiteral("座標が数値でないか大きすぎます（絶対値%1 mまで）").arg(kMaxCoordinate, 0, 'g');
}

// Returns the first fault found, or an empty string. The later steps lean on these checks without
// repeating them: material indexes are used directly, drain lengths and pitches are divisors, and
// coordinates are sorted, which NaN would upset.
QString CheckInput(const Model& model) {
    if (model.regions.empty())
        return QStringLiteral("断面に地層がありません");
    const int nMat = static_cast<int>(model.materials.size());
    for (const Material& m : model.materials) {
        const QString who = QStringLiteral("材料「%1」：").arg(m.name);
        // Written as !(k > 0) so that NaN, for which each comparison is false, is refused as well;
        // infinity needs its own test.
        if (!(m.kx > 0.0) || !(m.ky > 0.0) || !std::isfinite(m.kx) || !std::isfinite(m.ky))
            return who +
                   QStringLiteral("透水係数は正の値にしてください（kx = %1、ky = %2）").arg(m.kx).arg(m.ky);
        if (!(m.ss >= 0.0) || !std::isfinite(m.ss))
            return who + QStringLiteral("比貯留係数は0以上にしてください");
        if (!(m.pitchX > 0.0) || !(m.pitchY > 0.0) || !std::isfinite(m.pitchX) || !std::isfinite(m.pitchY))
            return who + QStringLiteral("メッシュ間隔は正の値にしてください");
    }
    for (const Region& r : model.regions) {
        const QString who = QStringLiteral("地層「%1」：").arg(r.name);
        if (r.material < 0 || r.material >= nMat)
            return who + QStringLiteral("材料がありません");
        if (r.polygon.size() < 3)
            return who + QStringLiteral("多角形の点が3点未満です");
        for (const QPointF& p : r.polygon) {
            if (!Usable(p))
                return who + CoordinateLimit();
        }
        // Comes after the coordinate check because SelfCrossing sorts by x and needs real numbers.
        // It also refuses two equal points in a row.
        if (SelfCrossing(r.polygon))
            return who + QStringLiteral("多角形が自己交差しています");
        if (std::abs(Area(r.polygon)) <= 0.0)
            return who + QStringLiteral("多角形に面積がありません");
    }
    for (const Drain& d : model.drains) {
        const QString who = QStringLiteral("排水層「%1」：").arg(d.name);
        if (d.material < 0 || d.material >= nMat)
            return who + QStringLiteral("材料がありません");
        if (!Usable(d.start) || !Usable(d.end) || !Usable(d.width))
            return who + CoordinateLimit();
        if (!(d.width > 0.0))
            return who + QStringLiteral("幅は正の値にしてください");
        // EffectiveRegions divides by this length to get the direction across the layer.
        if (!(std::hypot(d.end.x() - d.start.x(), d.end.y() - d.start.y()) > 0.0))
            return who + QStringLiteral("始点と終点が同じです");
    }
    for (const RefineRect& r : model.refines) {
        const QString who =
            QStringLiteral("部分メッシュ（%1, %2）-（%3, %4）：").arg(r.xs).arg(r.ys).arg(r.xe).arg(r.ye);
        if (!Usable(r.xs) || !Usable(r.ys) || !Usable(r.xe) || !Usable(r.ye))
            return who + CoordinateLimit();
        if (!(r.px > 0.0) || !(r.py > 0.0) || !std::isfinite(r.px) || !std::isfinite(r.py))
            return who + QStringLiteral("メッシュ間隔は正の値にしてください");
    }
    for (const QPointF& p : model.addedPoints) {
        if (!Usable(p))
            return QStringLiteral("追加節点（%1, %2）：").arg(p.x()).arg(p.y()) + CoordinateLimit();
    }
    for (const Boundary& b : model.boundaries) {
        // A head of minus infinity is accepted beside the ordinary range; plus infinity and NaN
        // are not.
        if (!Usable(b.a) || !Usable(b.b) ||
            !(b.head == -std::numeric_limits<double>::infinity() || Usable(b.head)))
            return QStringLiteral("境界（%1, %2）-（%3, %4）：")
                       .arg(b.a.x())
                       .arg(b.a.y())
                       .arg(b.b.x())
                       .arg(b.b.y()) +
                   CoordinateLimit();
    }
    return {};
}

QString TooManyNodes(const Model& model, double estimate) {
    return QStringLiteral(
               "メッシュの節点数が上限の%1を超えます（見積り%2）。メッシュ間隔を大きくしてください")
        .arg(model.maxNodes)
        .arg(estimate, 0, 'g', 3);
}

} // namespace

// True when the closed outline touches or crosses itself, including at a repeated point. Edges are
// compared only while their x ranges overlap, which spares most pairs on a long stratum outline.
bool SelfCrossing(const std::vector<QPointF>& poly) {
    const size_t n = poly.size();
    // Edges in the order of their smallest x: an edge can meet only those that begin (in x)
    // before it ends.
    auto lowX = [&](size_t i) { return std::min(poly[i].x(), poly[(i + 1) % n].x()); };
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t u, size_t v) { return lowX(u) < lowX(v); });
    for (size_t oi = 0; oi < n; ++oi) {
        // An edge of no length has no direction, so the fold-back test for neighbours could not
        // judge it; it counts as a fault at once.
        if (poly[order[oi]] == poly[(order[oi] + 1) % n])
            return true;
        const double highX = std::max(poly[order[oi]].x(), poly[(order[oi] + 1) % n].x());
        for (size_t oj = oi + 1; oj < n && lowX(order[oj]) <= highX; ++oj) {
            // Back to outline order, because the adjacency test and the choice of the shared point
            // expect i < j. The pair 0 and n - 1 is adjacent too, through the closing edge.
            const size_t i = std::min(order[oi], order[oj]), j = std::max(order[oi], order[oj]);
            const QPointF a = poly[i], b = poly[(i + 1) % n];
            const QPointF c = poly[j], d = poly[(j + 1) % n];
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (!adjacent) {
                if (SegmentsTouch(a, b, c, d))
                    return true;
                continue;
            }
            // Neighbouring edges share one point; they cross when they fold back onto each other.
            const QPointF shared = j == i + 1 ? b : a;
            const QPointF u = (j == i + 1 ? a : b) - shared, v = (j == i + 1 ? d : c) - shared;
            // Seen from the shared point, both edges leave in the same direction. For (0,0),
            // (4,0), (2,0) the shared point is (4,0), u = (-4,0) and v = (-2,0), so the product is
            // 8 and the outline folds back. A straight run such as (0,0), (2,0), (4,0) gives -4
            // and passes.
            if (Cross(QPointF(0, 0), u, v) == 0.0 && u.x() * v.x() + u.y() * v.y() > 0.0)
                return true;
        }
    }
    return false;
}

// Each drain becomes a rectangle around its centre line: from (0,0) to (10,0) with width 0.4, n is
// (0, 0.2) and the corners run from (0,-0.2) to (0,0.2). Drains are placed ahead of the strata so
// that RegionAt finds them first where they overlap, and indexes below the number of drains mean
// drains. Needs drains of non-zero length.
std::vector<Region> EffectiveRegions(const Model& model) {
    std::vector<Region> out;
    for (const Drain& d : model.drains) {
        const double len = std::hypot(d.end.x() - d.start.x(), d.end.y() - d.start.y());
        const QPointF n(-(d.end.y() - d.start.y()) / len * d.width / 2,
                        (d.end.x() - d.start.x()) / len * d.width / 2);
        out.push_back({d.name, {d.start - n, d.end - n, d.end + n, d.start + n}, d.material});
    }
    out.insert(out.end(), model.regions.begin(), model.regions.end());
    return out;
}

// The first match wins, so among overlapping strata the order in the model decides. Returns -1
// when no region contains p.
int RegionAt(const std::vector<Region>& regions, QPointF p) {
    for (size_t i = 0; i < regions.size(); ++i) {
        if (Inside(regions[i].polygon, p))
            return static_cast<int>(i);
    }
    return -1;
}

// The coarser of the two directions, used as the permitted edge length in refinement. 0 says that
// p lies in no region and on no outline.
double LocalPitch(const Model& model, const std::vector<Region>& regions, QPointF p) {
    const Pitch h = PitchAt(model, regions, p, 1e-9);
    return h.Valid() ? std::max(h.px, h.py) : 0.0;
}

namespace {

// A region edge cut into pieces at the pitch along its direction (the ellipse of px, py).
struct CutEdge {
    QPointF a, b;
    // Held as a double so that an enormous count can be compared with the node limit before it is
    // converted to an integer.
    double parts = 1;
};

// The grid points (k px, l py) in the polygon (even-odd rule, as Inside), row by row: per row the
// crossings of the polygon with the row give the runs of x to visit, so the work follows the rows
// and the points inside rather than the bounding box. The runs are widened by slack; keep decides.
template <typename Keep>
void GridPointsIn(const std::vector<QPointF>& poly, double px, double py, double slack, Keep&& keep,
                  std::vector<QPointF>& out) {
    double y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const QPointF& p : poly)
        y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    std::vector<double> xs;
    std::vector<QPointF> row;
    // Marks where this call's points begin, so the sort at the end leaves the points of earlier
    // regions in place.
    const size_t first = out.size();
    // Rows are multiples of py counted from the origin, not from the polygon, so regions of equal
    // pitch share one grid. Multiplying the index also avoids the drift of repeated addition.
    for (double j = std::ceil(y0 / py); j * py < y1; ++j) {
        const double y = j * py;
        xs.clear();
        for (size_t i = 0, k = poly.size() - 1; i < poly.size(); k = i++) {
            const QPointF a = poly[i], b = poly[k];
            // The same half-open rule as in Inside, which makes the number of crossings even for a
            // closed outline, so they can be taken in pairs.
            if ((a.y() > y) != (b.y() > y))
                xs.push_back((b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x());
        }
        std::sort(xs.begin(), xs.end());
        for (size_t c = 0; c + 1 < xs.size(); c += 2) {
            // With crossings at 0.3 and 2.1 and px = 0.5, i starts at 1 and the points are 0.5,
            // 1.0, 1.5 and 2.0.
            for (double i = std::ceil((xs[c] - slack) / px); i * px < xs[c + 1] + slack; ++i) {
                const QPointF p(i * px, y);
                if (keep(p))
                    out.push_back(p);
            }
        }
    }
    // In the order of a column-by-column walk (x, then y), which the triangulation's insertion of
    // cocircular grid points depends on.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [](QPointF u, QPointF v) {
        return std::make_pair(u.x(), u.y()) < std::make_pair(v.x(), v.y());
    });
}

QString Cancelled() {
    return QStringLiteral("中止しました");
}

} // namespace

// Returns an empty string on success, otherwise a message for the user. The old mesh is cleared
// first, and a refused or cancelled run leaves it empty. feedback may be null; then the run cannot
// be stopped.
QString BuildMesh(const Model& model, Mesh& mesh, Feedback* feedback) {
    mesh = Mesh();
    if (QString err = CheckInput(model); !err.isEmpty())
        return err;
    const std::vector<Region> regions = EffectiveRegions(model);
    const int nDrains = static_cast<int>(model.drains.size());
    auto report = [&](double fraction) { return !feedback || feedback->Report(fraction); };

    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    // Only the strata set the extent; a drain that sticks out of the section does not widen it.
    for (const Region& r : model.regions) {
        for (const QPointF& p : r.polygon) {
            xmin = std::min(xmin, p.x()), xmax = std::max(xmax, p.x());
            ymin = std::min(ymin, p.y()), ymax = std::max(ymax, p.y());
        }
    }
    // The merging tolerance grows with the section: 1e-7 for one 100 m wide, and not below 1e-9
    // for small ones.
    const double eps = 1e-9 * std::max({1.0, xmax - xmin, ymax - ymin});
    // Inside the section = inside a stratum; drainage layers only overlay a material.
    auto inDomain = [&](QPointF p) {
        // The strata follow the drains in regions, hence the start at nDrains.
        for (int i = nDrains; i < static_cast<int>(regions.size()); ++i) {
            if (Inside(regions[i].polygon, p))
                return true;
        }
        return false;
    };
    // A region thinner than a thousandth of its pitch (or than the points that are merged as one)
    // cannot be meshed: its sides would fall onto each other.
    for (size_t ri = 0; ri < regions.size(); ++ri) {
        const Region& r = regions[ri];
        const Material& m = model.materials[r.material];
        double perimeter = 0;
        for (size_t i = 0, j = r.polygon.size() - 1; i < r.polygon.size(); j = i++)
            perimeter += std::hypot(r.polygon[i].x() - r.polygon[j].x(), r.polygon[i].y() - r.polygon[j].y());
        // For a long strip, twice the area over the perimeter is close to its thickness: 10 x 0.01
        // gives 0.2 / 20.02, about 0.00999. With a pitch of 1 the limit is 0.001, so this strip
        // passes.
        const double thickness = 2 * std::abs(Area(r.polygon)) / perimeter;
        if (thickness < std::max(1e-3 * std::min(m.pitchX, m.pitchY), 10 * eps))
            return QStringLiteral("%1「%2」：薄すぎます（平均の厚さ%3 m）")
                .arg(static_cast<int>(ri) < nDrains ? QStringLiteral("排水層") : QStringLiteral("地層"),
                     r.name)
                .arg(thickness, 0, 'g', 3);
    }
    // A partial mesh counts only where it overlaps the section.
    auto clipped = [&](const RefineRect& r, double& x0, double& x1, double& y0, double& y1) {
        x0 = std::max(std::min(r.xs, r.xe), xmin), x1 = std::min(std::max(r.xs, r.xe), xmax);
        y0 = std::max(std::min(r.ys, r.ye), ymin), y1 = std::min(std::max(r.ys, r.ye), ymax);
        return x0 <= x1 && y0 <= y1;
    };

    // Size of the job before building it: the nodes the areas ask for (each region and partial
    // mesh over its pitch), the points along every region edge and the added points. The edges
    // count too, so a thin sliver (small area, long edges) cannot run away either.
    double estimate = static_cast<double>(model.addedPoints.size());
    for (const Region& r : regions) {
        const Material& m = model.materials[r.material];
        // A region of 20 x 10 with pitches 1 and 0.5 asks for about 400 nodes.
        estimate += std::abs(Area(r.polygon)) / m.pitchX / m.pitchY;
    }
    for (const RefineRect& r : model.refines) {
        double x0, x1, y0, y1;
        if (clipped(r, x0, x1, y0, y1))
            estimate += (x1 - x0) / r.px * (y1 - y0) / r.py;
    }
    // The negated form also refuses an estimate that is not a number.
    if (!(estimate <= model.maxNodes))
        return TooManyNodes(model, estimate);
    std::vector<CutEdge> edges;
    for (const Region& r : regions) {
        const size_t n = r.polygon.size();
        for (size_t i = 0; i < n; ++i) {
            // Walk every edge from its lower-left end, so an edge shared by two regions gets the
            // same points from both.
            QPointF a = r.polygon[i], b = r.polygon[(i + 1) % n];
            if (std::make_pair(b.x(), b.y()) < std::make_pair(a.x(), a.y()))
                std::swap(a, b);
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            double h = std::numeric_limits<double>::infinity();
            // The pitch can change along an edge where it passes other regions or refinements, and
            // the smallest sample rules the whole edge. The samples stay off the two ends, where
            // regions that merely meet the edge at its corner would add their pitch.
            for (double t : {0.02, 0.25, 0.5, 0.75, 0.98}) {
                Pitch p = PitchAt(model, regions, a + t * (b - a), eps);
                // Rounding can put a sample outside every region; the region's own pitch then
                // keeps the divisions below from meeting a zero.
                if (!p.Valid()) {
                    const Material& m = model.materials[r.material];
                    p = {m.pitchX, m.pitchY};
                }
                // A level edge gets px and an upright one py. At 45 degrees with px = 2 and py =
                // 1, ux is 0.354 and uy 0.707, which gives h = 1.26.
                const double ux = (b.x() - a.x()) / len / p.px, uy = (b.y() - a.y()) / len / p.py;
                h = std::min(h, 1.0 / std::hypot(ux, uy));
            }
            // The small deduction absorbs rounding: a ratio of 10.0000000001 gives 10 parts
            // instead of 11. An edge shorter than h stays whole.
            const double parts = std::max(1.0, std::ceil(len / h - 1e-9));
            estimate += parts;
            // Tested after each edge, so an excessive model is refused before its pieces are
            // built.
            if (!(estimate <= model.maxNodes))
                return TooManyNodes(model, estimate);
            edges.push_back({a, b, parts});
        }
    }
    if (!report(0.0))
        return Cancelled();
    try {
        Cdt cdt;
        // Constraints: every region edge, subdivided at the pitch along its direction.
        std::vector<std::pair<QPointF, QPointF>> pieces;
        for (const CutEdge& e : edges) {
            const int parts = static_cast<int>(e.parts);
            QPointF prev = e.a;
            for (int k = 1; k <= parts; ++k) {
                // The last piece ends on e.b itself, not on a computed point, so neighbouring
                // edges keep exactly the same corner.
                const QPointF q = k == parts ? e.b : e.a + (double(k) / parts) * (e.b - e.a);
                pieces.emplace_back(prev, q);
                prev = q;
            }
        }
        // Edges that overlap along a line (a drainage layer ending on the section's edge, a stratum
        // boundary partly shared) are split at each other's points, so the triangulation receives
        // the same pieces twice instead of near-coincident points that would leave slivers.
        // Points closer than eps (the same point computed along two different edges) become one.
        {
            // A cell wider than eps means that two points within eps lie in the same or in
            // adjoining cells, so nine cells are enough to search.
            const double cell = 4 * eps;
            std::map<std::pair<long long, long long>, std::vector<QPointF>> grid;
            // The first point met at a place stands for all later ones within eps, which are moved
            // onto it. Points kept in the grid are therefore more than eps apart, and merged ends
            // have identical coordinates, which the vertex lookup by coordinates further down
            // depends on.
            auto snap = [&](QPointF& p) {
                const long long cx = std::llround(p.x() / cell), cy = std::llround(p.y() / cell);
                for (long long dx = -1; dx <= 1; ++dx) {
                    for (long long dy = -1; dy <= 1; ++dy) {
                        const auto it = grid.find({cx + dx, cy + dy});
                        if (it == grid.end())
                            continue;
                        for (const QPointF& q : it->second) {
                            if (std::hypot(q.x() - p.x(), q.y() - p.y()) <= eps) {
                                p = q;
                                return;
                            }
                        }
                    }
                }
                grid[{cx, cy}].push_back(p);
            };
            for (auto& [a, b] : pieces) {
                snap(a);
                snap(b);
            }
        }
        if (!report(0.05))
            return Cancelled();
        // The piece ends by x, so each piece looks only at the ends within its own x range.
        std::vector<QPointF> ends;
        for (const auto& [a, b] : pieces) {
            ends.push_back(a);
            ends.push_back(b);
        }
        std::vector<int> byX(ends.size());
        for (size_t k = 0; k < byX.size(); ++k)
            byX[k] = static_cast<int>(k);
        std::sort(byX.begin(), byX.end(), [&](int u, int v) { return ends[u].x() < ends[v].x(); });
        std::vector<int> near;
        std::vector<std::pair<QPointF, QPointF>> segments; // the constraints
        for (size_t pi = 0; pi < pieces.size(); ++pi) {
            const auto& [a, b] = pieces[pi];
            // Cuts are held as position along the piece and point, starting with the piece's own
            // ends.
            std::vector<std::pair<double, QPointF>> cuts{{0.0, a}, {1.0, b}};
            const double len2 = (b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y());
            const double lo_x = std::min(a.x(), b.x()) - eps, hi_x = std::max(a.x(), b.x()) + eps;
            const double lo_y = std::min(a.y(), b.y()) - eps, hi_y = std::max(a.y(), b.y()) + eps;
            near.clear();
            for (auto it = std::lower_bound(byX.begin(), byX.end(), lo_x,
                                            [&](int k, double x) { return ends[k].x() < x; });
                 it != byX.end() && ends[*it].x() <= hi_x; ++it)
                near.push_back(*it);
            std::sort(near.begin(), near.end()); // the order of the ends as made
            for (int k : near) {
                const QPointF p = ends[k];
                if (p.y() < lo_y || p.y() > hi_y || p == a || p == b)
                    continue;
                if (SegmentDistance(p, a, b) > eps)
                    continue;
                // For a piece (0,0)-(2,0) and another piece ending at (1,0), t is 0.5 and the
                // result is the two segments (0,0)-(1,0) and (1,0)-(2,0).
                const double t =
                    ((p.x() - a.x()) * (b.x() - a.x()) + (p.y() - a.y()) * (b.y() - a.y())) / len2;
                if (t > 0 && t < 1)
                    cuts.emplace_back(t, p);
            }
            std::sort(cuts.begin(), cuts.end(),
                      [](const auto& u, const auto& v) { return u.first < v.first; });
            for (size_t k = 1; k < cuts.size(); ++k) {
                // Several pieces often end at the same point, which then appears more than once
                // among the cuts; skipping equal neighbours avoids segments of no length.
                if (cuts[k].second != cuts[k - 1].second)
                    segments.emplace_back(cuts[k - 1].second, cuts[k].second);
            }
            // Reports once per 1024 pieces, beginning with the first, to keep the cost of
            // reporting out of the loop.
            if ((pi & 1023) == 0 && !report(0.05 + 0.1 * pi / pieces.size()))
                return Cancelled();
        }
        // The constraints' points go in first, all at once: the triangulation inserts them in a
        // spatial order of its own. Inserted edge by edge, points marching along a long straight
        // edge away from the rest would each rebuild the fan of thin triangles behind them.
        {
            std::vector<CPoint> points;
            points.reserve(2 * segments.size());
            for (const auto& [a, b] : segments) {
                points.emplace_back(a.x(), a.y());
                points.emplace_back(b.x(), b.y());
            }
            cdt.insert(points.begin(), points.end());
            // Looking up by exact coordinates works because the vertices were made from these same
            // doubles. Constraints given by vertex handles spare the triangulation a search for
            // each end. A missing key would throw and end in the handler below.
            std::map<std::pair<double, double>, Cdt::Vertex_handle> vertex;
            for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
                vertex.emplace(std::make_pair(v->point().x(), v->point().y()), v);
            for (size_t k = 0; k < segments.size(); ++k) {
                const auto& [a, b] = segments[k];
                cdt.insert_constraint(vertex.at({a.x(), a.y()}), vertex.at({b.x(), b.y()}));
                if ((k & 1023) == 0 && !report(0.15 + 0.05 * k / segments.size()))
                    return Cancelled();
            }
        }

        // Interior seeds on each region's grid, kept clear of every region edge.
        std::vector<QPointF> grid;
        // Checks the outlines of all regions, not only the seed's own, since a drain's sides run
        // through the strata around it.
        auto nearEdge = [&](QPointF p, double clear) {
            for (const Region& r : regions) {
                if (BoundaryDistance(r.polygon, p) < clear)
                    return true;
            }
            return false;
        };
        // Inside a refinement rectangle the region's own grid gives way entirely, so that two
        // grids do not mix there.
        auto inRefine = [&](QPointF p) {
            for (const RefineRect& r : model.refines) {
                if (p.x() >= std::min(r.xs, r.xe) && p.x() <= std::max(r.xs, r.xe) &&
                    p.y() >= std::min(r.ys, r.ye) && p.y() <= std::max(r.ys, r.ye))
                    return true;
            }
            return false;
        };
        int visited = 0;
        bool stop = false;
        for (size_t ri = 0; ri < regions.size() && !stop; ++ri) {
            const Region& r = regions[ri];
            const Material& m = model.materials[r.material];
            // Seeds closer to an edge than this would form flat triangles with the points on the
            // edge. Pitches of 1 and 0.5 keep 0.2 clear.
            const double clear = 0.4 * std::min(m.pitchX, m.pitchY);
            GridPointsIn(
                r.polygon, m.pitchX, m.pitchY, eps,
                [&](QPointF p) {
                    // The walk in GridPointsIn cannot be broken off from here, so once stop is set
                    // each remaining point is turned down without the geometry tests. visited runs
                    // on across regions, which keeps the reports evenly spaced over many small
                    // ones.
                    stop = stop || ((++visited & 1023) == 0 && !report(0.2 + 0.1 * ri / regions.size()));
                    // RegionAt leaves a point in an overlap to the region that owns it, so strata
                    // place no seeds inside a drain. inDomain drops the part of a drain outside
                    // the strata. nearEdge walks every outline and therefore comes last.
                    return !stop && RegionAt(regions, p) == int(ri) && inDomain(p) && !inRefine(p) &&
                           !nearEdge(p, clear);
                },
                grid);
        }
        // Refinement seeds use the rectangle's pitch across whatever regions it covers, and only
        // its part within the section's extent is walked.
        for (size_t k = 0; k < model.refines.size() && !stop; ++k) {
            const RefineRect& r = model.refines[k];
            double x0, x1, y0, y1;
            if (!clipped(r, x0, x1, y0, y1))
                continue;
            const double clear = 0.4 * std::min(r.px, r.py);
            for (double i = std::ceil(x0 / r.px); i * r.px < x1 && !stop; ++i) {
                for (double j = std::ceil(y0 / r.py); j * r.py < y1; ++j) {
                    const QPointF p(i * r.px, j * r.py);
                    if (inDomain(p) && !nearEdge(p, clear))
                        grid.push_back(p);
                }
                // One report per column; Feedback itself limits how often the sink is called.
                stop = !report(0.3);
            }
        }
        if (stop)
            return Cancelled();
        std::vector<CPoint> seeds;
        seeds.reserve(grid.size() + model.addedPoints.size());
        for (const QPointF& p : grid)
            seeds.emplace_back(p.x(), p.y());
        for (const QPointF& p : model.addedPoints) {
            // Inside can say no for a point on the outline, so LocalPitch, which includes the
            // outline, admits it as well. Added points are not kept clear of edges; those outside
            // all regions are dropped without a message.
            if (inDomain(p) || LocalPitch(model, regions, p) > 0)
                seeds.emplace_back(p.x(), p.y());
        }
        cdt.insert(seeds.begin(), seeds.end());
        if (!report(0.35))
            return Cancelled();

        // The faces in groups that no constraint separates: each group lies in one cell of the strata
        // and drains, so its best-shaped face tells the group's region. Centroids of single faces
        // are not to be trusted there: the faces between a nearly straight chain of boundary points
        // and its chord have their centroids on the boundary.
        auto label = [&] {
            // During the walk -2 means not reached and -3 reached and waiting; by the end each
            // face holds a region index or -1. Infinite faces take part too, since they reveal
            // which groups lie outside.
            for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
                f->info() = -2;
            std::vector<Cdt::Face_handle> group, todo;
            for (auto start = cdt.all_faces_begin(); start != cdt.all_faces_end(); ++start) {
                if (start->info() != -2)
                    continue;
                group.clear();
                todo.assign(1, start);
                start->info() = -3;
                bool outer = false;
                Cdt::Face_handle best;
                double bestArea = -1;
                while (!todo.empty()) {
                    const Cdt::Face_handle f = todo.back();
                    todo.pop_back();
                    group.push_back(f);
                    if (cdt.is_infinite(f)) {
                        // A group that reaches an infinite face is open to the outside, whatever
                        // its other faces look like.
                        outer = true;
                    } else {
                        const double a = std::abs(
                            CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point()));
                        if (a > bestArea)
                            bestArea = a, best = f;
                    }
                    for (int k = 0; k < 3; ++k) {
                        const Cdt::Face_handle g = f->neighbor(k);
                        // Neighbour k lies across the edge opposite vertex k, the same edge that
                        // is_constrained(k) asks about. Marking the face when it is queued, not
                        // when it is taken out, keeps it from being queued twice.
                        if (g->info() == -2 && !f->is_constrained(k)) {
                            g->info() = -3;
                            todo.push_back(g);
                        }
                    }
                }
                int region = -1;
                if (!outer && best != Cdt::Face_handle()) {
                    const CPoint c = CGAL::centroid(best->vertex(0)->point(), best->vertex(1)->point(),
                                                    best->vertex(2)->point());
                    const QPointF p(c.x(), c.y());
                    // A gap enclosed by strata is cut off from the infinite faces but lies in no
                    // stratum, so it gets -1 and stays a hole.
                    region = inDomain(p) ? RegionAt(regions, p) : -1;
                }
                for (const Cdt::Face_handle f : group)
                    f->info() = region;
            }
        };
        // Relies on the labels, so it holds only between a call of label and the next change to
        // the triangulation.
        auto faceInDomain = [&](Cdt::Face_handle f) { return !cdt.is_infinite(f) && f->info() >= 0; };

        // Split every edge of the section longer than 1.5 times the local pitch at its middle.
        for (int round = 0; round < 40; ++round) {
            label();
            std::vector<CPoint> mids;
            std::vector<std::pair<CPoint, CPoint>> constrained;
            // Three edges per face, each shared by two, give 1.5 edges per face. The progress
            // formula halves the remaining share every round: 0.625 after the first, 0.7625 after
            // the second, approaching 0.9 however many rounds are needed.
            const double edgesNow = 1.5 * static_cast<double>(cdt.number_of_faces());
            long seen = 0;
            for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e) {
                if ((++seen & 1023) == 0 &&
                    !report(0.35 + 0.55 * (1 - std::pow(0.5, round + std::min(1.0, seen / edgesNow)))))
                    return Cancelled();
                const Cdt::Face_handle f = e->first;
                const int i = e->second;
                // One side within the section is enough, so the edges on the outline are refined
                // too.
                if (!faceInDomain(f) && !faceInDomain(f->neighbor(i)))
                    continue;
                // The library names an edge by a face and the index of the opposite vertex; its
                // ends are the other two vertices.
                const CPoint a = f->vertex(cdt.cw(i))->point(), b = f->vertex(cdt.ccw(i))->point();
                const QPointF mid((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
                const double h = LocalPitch(model, regions, mid);
                // With a pitch of 1 x 1 the diagonal of a grid cell, 1.414, stays whole, while an
                // edge of 1.5 is split into halves of 0.75. A lower factor such as 1.4 would split
                // regular grid triangles.
                if (h <= 0 || std::hypot(b.x() - a.x(), b.y() - a.y()) <= 1.45 * h)
                    continue;
                // Constrained edges are remembered by their end points, because face handles would
                // not survive the changes made below.
                if (cdt.is_constrained(*e))
                    constrained.emplace_back(a, b);
                else
                    mids.emplace_back(mid.x(), mid.y());
            }
            if (mids.empty() && constrained.empty())
                break;
            for (const auto& [a, b] : constrained) {
                // Inserting a point that exists already returns its vertex, so this only recovers
                // the handles.
                const Cdt::Vertex_handle va = cdt.insert(a), vb = cdt.insert(b);
                Cdt::Face_handle f;
                int i = 0;
                // An earlier split in this round can have altered this edge; it is then left for
                // the next round to measure again.
                if (!cdt.is_edge(va, vb, f, i) || !cdt.is_constrained({f, i}))
                    continue;
                // The computed midpoint is rounded and may lie slightly beside the line. With the
                // old constraint in place it would leave a sliver between them; removing it first
                // lets the boundary run through the midpoint, and the two halves restore the
                // separation that label depends on.
                cdt.remove_constrained_edge(f, i);
                const Cdt::Vertex_handle vm = cdt.insert(CGAL::midpoint(a, b));
                cdt.insert_constraint(va, vm);
                cdt.insert_constraint(vm, vb);
            }
            cdt.insert(mids.begin(), mids.end());
            // The earlier limit rested on an estimate; this one counts real vertices after each
            // round, which also bounds the growth of the loop.
            if (static_cast<double>(cdt.number_of_vertices()) > model.maxNodes)
                return TooManyNodes(model, static_cast<double>(cdt.number_of_vertices()));
        }
        if (!report(0.9))
            return Cancelled();

        // The last changes may have come after the last labelling, as when all 40 rounds were
        // used, so the faces are labelled afresh before they are read.
        label();
        // A vertex gets its node number when the first kept face uses it, so vertices that belong
        // only to faces outside the section do not become nodes.
        std::map<Cdt::Vertex_handle, int> index;
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            if (!faceInDomain(f))
                continue;
            std::array<int, 3> tri{};
            for (int k = 0; k < 3; ++k) {
                const Cdt::Vertex_handle v = f->vertex(k);
                auto [it, added] = index.emplace(v, static_cast<int>(mesh.nodes.size()));
                if (added)
                    mesh.nodes.emplace_back(v->point().x(), v->point().y());
                tri[k] = it->second;
            }
            mesh.tris.push_back(tri);
            // tris, triRegion and triMaterial run in parallel. The region index refers to the list
            // made by EffectiveRegions, drains first, and not to model.regions.
            mesh.triRegion.push_back(f->info());
            mesh.triMaterial.push_back(regions[f->info()].material);
            for (int k = 0; k < 3; ++k) {
                // The edge opposite vertex k borders the outside or a hole. Faces run
                // counter-clockwise, so the edge is stored with the section on its left; edges
                // between two regions are not listed.
                if (!faceInDomain(f->neighbor(k)))
                    mesh.boundaryEdges.push_back({tri[(k + 1) % 3], tri[(k + 2) % 3]});
            }
        }
    } catch (const std::exception& e) {
        // The geometry library's failures (and a lack of memory) refuse the section, never end
        // the program.
        mesh = Mesh();
        return QStringLiteral("メッシュを作成できません（%1）。地層と排水層の形状を確認してください")
            .arg(QString::fromLocal8Bit(e.what()));
    }
    if (mesh.tris.empty())
        return QStringLiteral("断面から三角形ができません");
    for (const auto& t : mesh.tris) {
        const QPointF a = mesh.nodes[t[0]], b = mesh.nodes[t[1]], c = mesh.nodes[t[2]];
        const double longest =
            std::max({std::hypot(b.x() - a.x(), b.y() - a.y()), std::hypot(c.x() - b.x(), c.y() - b.y()),
                      std::hypot(a.x() - c.x(), a.y() - c.y())});
        // Cross equals the longest side times the height on it, so this refuses triangles whose
        // height is at most 1e-10 of that side, and also those turned clockwise. The message gives
        // the centroid so the user can find the place in the section.
        if (Cross(a, b, c) <= 1e-10 * longest * longest) {
            const QPointF at = (a + b + c) / 3;
            mesh = Mesh();
            return QStringLiteral(
                       "（%1, %2）付近に潰れた三角形ができます。地層と排水層の形状を確認してください")
                .arg(at.x(), 0, 'f', 3)
                .arg(at.y(), 0, 'f', 3);
        }
    }
    return {};
}

} // namespace Seep
