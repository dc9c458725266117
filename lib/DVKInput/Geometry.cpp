/*
 * Pure functions over points, segments and rings, with two planar-graph routines built on them.
 * SplitRegion cuts the ring and the lines at their crossings, merges the cut points into numbered
 * nodes through NodeTable, prunes loose ends and then walks the remaining edges into faces.
 * SharedEdgeChains numbers ring vertices with the same table, keeps edges that occur at least
 * twice and joins them into polylines. Both scale their tolerance with the size of the input. No
 * state survives a call.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Geo {

namespace {
// Positive when b lies counter-clockwise of a and zero when they are parallel. The orientation,
// crossing and parallel tests rest on this sign.
double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// Nodes merged within eps.
struct NodeTable {
    // Merge tolerance per axis. It must be positive because Cell divides by it; both users derive
    // it from Extent, which is at least 1.
    double eps;
    std::vector<CDPoint> pts;
    // cells of size 4 eps: a point within eps of p lies in p's cell or a neighbouring one
    std::map<std::pair<long long, long long>, std::vector<int>> cells;
    // Uses floor rather than a plain cast so that cells have equal width on both sides of zero:
    // with size 1, x = -0.5 goes to cell -1, while a cast would put it into cell 0 together with
    // +0.5.
    std::pair<long long, long long> Cell(const CDPoint& p) const {
        const double size = 4.0 * eps;
        return {static_cast<long long>(std::floor(p.x / size)),
                static_cast<long long>(std::floor(p.y / size))};
    }
    // Returns the index of a node within eps of p, or adds p as a new one. A node keeps the
    // coordinates of its first point, so merging does not drift: with eps 1, x = 0 and 0.9 share a
    // node, but 1.8 starts another because it is compared with 0. The first match in cell order
    // wins, not the nearest.
    int Find(const CDPoint& p) {
        const auto c = Cell(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto it = cells.find({c.first + dx, c.second + dy});
                if (it == cells.end())
                    continue;
                for (int i : it->second)
                    if (std::fabs(pts[i].x - p.x) <= eps && std::fabs(pts[i].y - p.y) <= eps)
                        return i;
            }
        pts.push_back(p);
        cells[c].push_back(static_cast<int>(pts.size()) - 1);
        return static_cast<int>(pts.size()) - 1;
    }
};

// Diagonal of the bounding box, but at least 1 so that tolerances derived from it cannot become
// zero. A ring 300 wide and 400 high gives 500.
double Extent(const std::vector<CDPoint>& ring) {
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const auto& p : ring) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return ring.empty() ? 1.0 : std::max(1.0, std::hypot(xmax - xmin, ymax - ymin));
}
} // namespace

// Solves a + t*r = c + u*s by crossing both sides with s for t and with r for u. For (0,0)-(4,0)
// and (1,-1)-(1,1), den is 8, t = 2/8 = 0.25 and u = 4/8 = 0.5. The parameters are also written
// when the crossing lies outside the range, but stay untouched for parallel input.
bool SegmentCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double tol,
                  double& t, double& u) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double den = Cross(rx, ry, sx, sy);
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    // den / scale is the sine of the angle between the segments, so the parallel test does not
    // depend on their lengths. The first condition rejects segments of zero length.
    if (scale <= 0.0 || std::fabs(den) <= 1e-14 * scale)
        return false;
    t = Cross(c.x - a.x, c.y - a.y, sx, sy) / den;
    u = Cross(c.x - a.x, c.y - a.y, rx, ry) / den;
    return t >= -tol && t <= 1.0 + tol && u >= -tol && u <= 1.0 + tol;
}

double SegmentDistance(const CDPoint& a, const CDPoint& b, const CDPoint& p, double* tOut) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // Projects p onto the line through a and b. A segment of zero length takes t = 0 and so
    // measures the distance to a.
    double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    // Reported before clamping, so a caller can tell a foot within the segment from one beyond its
    // ends. SplitRegion relies on that.
    if (tOut)
        *tOut = t;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

std::vector<CDPoint> OpenRing(std::vector<CDPoint> pts) {
    // Loops because the closing point may be repeated more than once. At least one point remains
    // even if all coincide.
    while (pts.size() > 1 && std::fabs(pts.front().x - pts.back().x) < 1e-12 &&
           std::fabs(pts.front().y - pts.back().y) < 1e-12)
        pts.pop_back();
    return pts;
}

// Shoelace sum, positive for a counter-clockwise ring. The modulo supplies the closing edge. The
// square (0,0), (1,0), (1,1), (0,1) gives terms 0, 1, 1, 0 and therefore area 1. An empty ring
// gives 0.
double SignedArea(const std::vector<CDPoint>& ring) {
    double a = 0.0;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const CDPoint& p = ring[i];
        const CDPoint& q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

// Weights each edge by its shoelace term. Dividing by the signed area makes the result independent
// of the ring's direction.
CDPoint Centroid(const std::vector<CDPoint>& ring) {
    const double a = SignedArea(ring);
    const size_t n = ring.size();
    if (n == 0)
        return {};
    // With no area the weighted formula would divide by zero, so the mean of the vertices stands
    // in.
    if (std::fabs(a) < 1e-300) {
        double sx = 0, sy = 0;
        for (const auto& p : ring) {
            sx += p.x;
            sy += p.y;
        }
        return CDPoint(sx / n, sy / n);
    }
    double cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CDPoint& p = ring[i];
        const CDPoint& q = ring[(i + 1) % n];
        const double f = p.x * q.y - q.x * p.y;
        cx += (p.x + q.x) * f;
        cy += (p.y + q.y) * f;
    }
    return CDPoint(cx / (6.0 * a), cy / (6.0 * a));
}

// Tests the boundary first, then counts how often a ray from p towards +x crosses the ring. An odd
// count means inside.
int PointInRing(const std::vector<CDPoint>& ring, const CDPoint& p, double eps) {
    const size_t n = ring.size();
    if (n < 3 || !p.IsValidPoint())
        return -1;
    for (size_t i = 0; i < n; ++i)
        if (SegmentDistance(ring[i], ring[(i + 1) % n], p) <= eps)
            return 0;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CDPoint& a = ring[i];
        const CDPoint& b = ring[j];
        // The strict comparison on both ends counts a vertex exactly at p.y as below, so a ray
        // through it is not counted twice where the ring passes on upwards. It also skips
        // horizontal edges, which keeps the division by b.y - a.y valid.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? 1 : -1;
}

// Scans halfway between neighbouring vertex heights, where no vertex can disturb the crossings,
// and takes the middle of the best span. For the L shape (0,0), (4,0), (4,1), (1,1), (1,4), (0,4)
// the scans at y = 0.5 and 2.5 both score 1; the first stays, giving (2, 0.5).
CDPoint InnerPoint(const std::vector<CDPoint>& ring) {
    const size_t n = ring.size();
    if (n < 3 || std::fabs(SignedArea(ring)) <= 0.0)
        return {};
    std::vector<double> ys;
    for (const auto& p : ring)
        ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    CDPoint best;
    double bestScore = -1.0;
    for (size_t k = 1; k < ys.size(); ++k) {
        const double band = ys[k] - ys[k - 1];
        const double y = 0.5 * (ys[k] + ys[k - 1]);
        std::vector<double> xs;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const CDPoint& a = ring[i];
            const CDPoint& b = ring[j];
            if ((a.y > y) != (b.y > y))
                xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings alternate between entering and leaving the ring, so the step of two
        // visits interior spans and skips the gaps of a notch.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const double w = xs[i + 1] - xs[i];
            // The smaller of width and band height penalises both slivers and thin bands, which
            // keeps the point away from the boundary.
            const double score = std::min(w, band);
            if (score > bestScore) {
                bestScore = score;
                best = CDPoint(0.5 * (xs[i] + xs[i + 1]), y);
            }
        }
    }
    return best;
}

// Builds a planar graph and reads off its faces. A unit square cut by the line x = 0.5 from y = -1
// to 2 yields 6 connected nodes and 7 edges: two halves each of bottom and top, two sides and the
// cut. The walk then returns two faces of area 0.5. A ring without area gives an empty list.
std::vector<std::vector<CDPoint>> SplitRegion(const std::vector<CDPoint>& ringIn,
                                              const std::vector<std::vector<CDPoint>>& lines) {
    std::vector<CDPoint> ring = OpenRing(ringIn);
    if (ring.size() < 3 || std::fabs(SignedArea(ring)) <= 0.0)
        return {};
    const double eps = 1e-9 * Extent(ring);

    struct Seg {
        CDPoint a, b;
        bool boundary;
    };
    std::vector<Seg> segs;
    for (size_t i = 0; i < ring.size(); ++i) {
        const CDPoint& a = ring[i];
        const CDPoint& b = ring[(i + 1) % ring.size()];
        if (a.Distance(b) > eps)
            segs.push_back({a, b, true});
    }
    for (const auto& line : lines)
        for (size_t i = 1; i < line.size(); ++i)
            if (line[i - 1].Distance(line[i]) > eps)
                segs.push_back({line[i - 1], line[i], false});

    // Cheap rejection before the exact tests, since each segment is compared with every other one.
    auto BoxesMeet = [](const Seg& p, const Seg& q, double tol) {
        return std::min(p.a.x, p.b.x) <= std::max(q.a.x, q.b.x) + tol &&
               std::min(q.a.x, q.b.x) <= std::max(p.a.x, p.b.x) + tol &&
               std::min(p.a.y, p.b.y) <= std::max(q.a.y, q.b.y) + tol &&
               std::min(q.a.y, q.b.y) <= std::max(p.a.y, p.b.y) + tol;
    };
    // Nodes merge at ten times eps, the same tolerance as the on-segment test below, so a vertex
    // found to lie on a segment and its foot there become one node.
    NodeTable nodes{eps * 10.0, {}, {}};
    std::map<std::pair<int, int>, bool> edges; // undirected edge -> lies on the ring
    for (size_t i = 0; i < segs.size(); ++i) {
        const Seg& s = segs[i];
        // The ends are cut parameters too, so an uncut segment still yields one edge.
        std::vector<double> ts{0.0, 1.0};
        for (size_t j = 0; j < segs.size(); ++j) {
            if (j == i || !BoxesMeet(s, segs[j], eps * 10.0))
                continue;
            double t, u;
            if (SegmentCross(s.a, s.b, segs[j].a, segs[j].b, 1e-12, t, u))
                ts.push_back(std::clamp(t, 0.0, 1.0));
            // Ends of the other segment lying on this one become cuts as well. This covers
            // overlapping collinear segments, which SegmentCross rejects as parallel, and ends
            // that stop just short of touching.
            for (const CDPoint* q : {&segs[j].a, &segs[j].b}) {
                double tq;
                if (SegmentDistance(s.a, s.b, *q, &tq) <= eps * 10.0 && tq > 0.0 && tq < 1.0)
                    ts.push_back(tq);
            }
        }
        std::sort(ts.begin(), ts.end());
        int prev = -1;
        for (double t : ts) {
            // At the ends the original point is used instead of an interpolated one, so rounding
            // cannot move it.
            const int id =
                nodes.Find(t <= 0.0   ? s.a
                           : t >= 1.0 ? s.b
                                      : CDPoint(s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)));
            if (prev >= 0 && id != prev) {
                // These references hold only until the next Find, which may reallocate pts.
                const CDPoint& p = nodes.pts[prev];
                const CDPoint& q = nodes.pts[id];
                // The segment is already cut wherever it meets the boundary, so a piece lies
                // wholly on one side and its midpoint decides for all of it.
                const CDPoint mid(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
                // pieces of lines outside the region split nothing
                if (s.boundary || PointInRing(ring, mid, eps * 10.0) >= 0) {
                    // The ordered pair makes both directions one key, so overlapping pieces
                    // collapse into a single edge. The flag stays set once a boundary piece has
                    // contributed.
                    bool& onRing = edges[std::minmax(prev, id)];
                    onRing = onRing || s.boundary;
                }
            }
            prev = id;
        }
    }

    // prune dangling pieces: edges with an end of degree 1 never bound a face
    std::vector<std::set<int>> adj(nodes.pts.size());
    for (const auto& [e, onRing] : edges) {
        adj[e.first].insert(e.second);
        adj[e.second].insert(e.first);
    }
    std::vector<int> stack;
    for (size_t v = 0; v < adj.size(); ++v)
        if (adj[v].size() == 1)
            stack.push_back(static_cast<int>(v));
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        // A queued node may have lost its last edge meanwhile: for a lone edge both ends are
        // queued, and handling the first leaves the second with degree 0.
        if (adj[v].size() != 1)
            continue;
        const int w = *adj[v].begin();
        adj[v].clear();
        adj[w].erase(v);
        if (adj[w].size() == 1)
            stack.push_back(w);
    }

    // outgoing edges sorted counter-clockwise by angle
    std::vector<std::vector<int>> out(nodes.pts.size());
    for (size_t v = 0; v < adj.size(); ++v) {
        out[v].assign(adj[v].begin(), adj[v].end());
        const CDPoint& o = nodes.pts[v];
        std::sort(out[v].begin(), out[v].end(), [&](int a, int b) {
            return std::atan2(nodes.pts[a].y - o.y, nodes.pts[a].x - o.x) <
                   std::atan2(nodes.pts[b].y - o.y, nodes.pts[b].x - o.x);
        });
    }
    // Holds directed edges. An edge between two faces is walked once in each direction, once for
    // each face.
    std::set<std::pair<int, int>> used;
    std::vector<std::vector<CDPoint>> faces;
    const double minArea = eps * eps;
    for (size_t u0 = 0; u0 < out.size(); ++u0) {
        for (int w0 : out[u0]) {
            if (used.count({static_cast<int>(u0), w0}))
                continue;
            std::vector<CDPoint> face;
            int u = static_cast<int>(u0), w = w0;
            size_t guard = 0;
            // The walk ends on returning to a used directed edge. There are at most two per edge,
            // so the guard leaves ample room for a full circuit.
            while (!used.count({u, w}) && guard++ < 4 * edges.size() + 4) {
                used.insert({u, w});
                face.push_back(nodes.pts[u]);
                // next edge: the first clockwise from the way back, so the face stays on the left
                const auto& lst = out[w];
                const auto it = std::find(lst.begin(), lst.end(), u);
                const int k = static_cast<int>(it - lst.begin());
                const int deg = static_cast<int>(lst.size());
                // The list is counter-clockwise, so the entry before the way back is its clockwise
                // neighbour. With neighbours east, north, west at 0, 1, 2, arriving from the west
                // gives k = 2 and next = 1: the walk turns left to the north. Adding deg keeps the
                // index non-negative for k = 0.
                const int next = lst[(k - 1 + deg) % deg];
                u = w;
                w = next;
            }
            // The outer side of the graph is walked clockwise and has negative area, so this test
            // drops it along with slivers.
            if (face.size() >= 3 && SignedArea(face) > minArea)
                faces.push_back(std::move(face));
        }
    }
    return faces;
}

// Two rings share an edge only where both have vertices at its two ends, within the tolerance; a
// partial overlap of longer edges is not detected.
std::vector<std::vector<CDPoint>> SharedEdgeChains(const std::vector<std::vector<CDPoint>>& rings) {
    double ext = 1.0;
    for (const auto& r : rings)
        ext = std::max(ext, Extent(r));
    NodeTable nodes{1e-9 * ext, {}, {}};
    std::map<std::pair<int, int>, int> count;
    for (const auto& r : rings) {
        for (size_t i = 0; i < r.size(); ++i) {
            const int a = nodes.Find(r[i]);
            const int b = nodes.Find(r[(i + 1) % r.size()]);
            // Neighbouring rings may run along the edge in opposite directions, so 3-7 and 7-3
            // count under one key and reach 2.
            if (a != b)
                ++count[std::minmax(a, b)];
        }
    }
    std::vector<std::set<int>> adj(nodes.pts.size());
    for (const auto& [e, c] : count)
        if (c >= 2) {
            adj[e.first].insert(e.second);
            adj[e.second].insert(e.first);
        }
    std::set<std::pair<int, int>> done;
    std::vector<std::vector<CDPoint>> chains;
    // Follows edges from start through nodes of degree 2 and stops at a junction, a loose end or
    // back at start. Edges are marked as they are taken, so none enters two chains.
    auto walk = [&](int start, int next) {
        std::vector<CDPoint> chain{nodes.pts[start]};
        int prev = start, cur = next;
        done.insert(std::minmax(prev, cur));
        chain.push_back(nodes.pts[cur]);
        while (adj[cur].size() == 2 && cur != start) {
            int nx = -1;
            for (int c : adj[cur])
                if (c != prev)
                    nx = c;
            if (nx < 0 || done.count(std::minmax(cur, nx)))
                break;
            done.insert(std::minmax(cur, nx));
            prev = cur;
            cur = nx;
            chain.push_back(nodes.pts[cur]);
        }
        chains.push_back(std::move(chain));
    };
    // Open chains go first, starting at ends and junctions. Starting at a node of degree 2 would
    // split a chain in its middle.
    for (size_t v = 0; v < adj.size(); ++v)
        if (adj[v].size() != 2)
            for (int w : adj[v])
                if (!done.count(std::minmax(static_cast<int>(v), w)))
                    walk(static_cast<int>(v), w);
    // What is left consists of closed loops without a junction. Their chain ends on the node it
    // began with.
    for (size_t v = 0; v < adj.size(); ++v)
        for (int w : adj[v])
            if (!done.count(std::minmax(static_cast<int>(v), w)))
                walk(static_cast<int>(v), w);
    return chains;
}

} // namespace Geo
