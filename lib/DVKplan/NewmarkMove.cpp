// The section after a circular sliding mass has turned about the circle's centre: the soil inside the
// circle turns as one body, the soil outside stays, the water level and the loads stay where they are.
#include "NewmarkCalc.h"

#include "CaseSection.h"
#include "SliceList.h"

// (its rescaling leaves a factor unset on a path it never takes, which the optimiser reports)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <span>

namespace bg = boost::geometry;

namespace {

using dvkcalc::CDPoint2;
using BPoint = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPoly>;

constexpr int kDiscSides = 360;
constexpr double kPi = 3.14159265358979323846;

BPoly RingOf(const std::vector<CDPoint2>& pts) {
    BPoly p;
    for (const CDPoint2& q : pts)
        bg::append(p.outer(), BPoint(q.x, q.y));
    if (!pts.empty())
        bg::append(p.outer(), BPoint(pts.front().x, pts.front().y));
    bg::correct(p);
    return p;
}

// The radii of the corners of the polygon inside the circle and of the one outside it.
double InnerRadius(const SNewmarkMove& mv) {
    return mv.r * (1.0 - 1e-6);
}
double OuterRadius(const SNewmarkMove& mv) {
    return mv.r / std::cos(kPi / kDiscSides) * (1.0 + 1e-6);
}

// The circle as a polygon: inner lies wholly inside the circle, outer wholly outside it, so that the soil
// kept outside and the soil turned inside overlap in a thin band along the slip surface (the turned soil
// is listed first and counts there).
BPoly Disc(const SNewmarkMove& mv, bool outer) {
    const double step = 2.0 * kPi / kDiscSides;
    const double r = outer ? OuterRadius(mv) : InnerRadius(mv);
    std::vector<CDPoint2> pts;
    for (int i = 0; i < kDiscSides; ++i)
        pts.push_back({mv.xc + r * std::cos(i * step), mv.yc + r * std::sin(i * step)});
    return RingOf(pts);
}

BPoly Box(double x0, double x1, double y0, double y1) {
    return RingOf({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

std::vector<CDPoint2> PointsOf(const BPoly& p) {
    std::vector<CDPoint2> out;
    const auto& ring = p.outer();
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        out.push_back({ring[i].x(), ring[i].y()});
    return out;
}

// f(ring) for every ring of a set of polygons, outer and inner.
template <class Multi, class F> void ForEachRing(Multi& m, F&& f) {
    for (auto& p : m) {
        f(p.outer());
        for (auto& inner : p.inners())
            f(inner);
    }
}

void Turn(BMulti& m, const SNewmarkMove& mv, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](auto& ring) {
        for (BPoint& q : ring) {
            const double dx = q.x() - mv.xc, dy = q.y() - mv.yc;
            q = BPoint(mv.xc + dx * c - dy * s, mv.yc + dx * s + dy * c);
        }
    };
    ForEachRing(m, turn);
}

// Whether (x, y) lies inside a set of polygons: a ray towards +x crosses their rings an odd number of times.
bool InsideRings(const BMulti& m, double x, double y) {
    bool in = false;
    auto cross = [&](const auto& ring) {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const BPoint &a = ring[i], &b = ring[i + 1];
            if ((a.y() > y) != (b.y() > y) && x < a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
                in = !in;
        }
    };
    ForEachRing(m, cross);
    return in;
}

// The edges of a set of polygons.
std::vector<std::pair<BPoint, BPoint>> EdgesOf(const BMulti& m) {
    std::vector<std::pair<BPoint, BPoint>> edges;
    auto add = [&](const auto& ring) {
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            edges.push_back({ring[i], ring[i + 1]});
    };
    ForEachRing(m, add);
    return edges;
}

// The outer rings of m with runs of up to 24 vertices on the circle of radius rArc about the centre
// replaced by a shorter path where shorten(run, path) finds one from the run's first vertex to its last,
// appending the path's inner corners.
template <class Shorten>
BMulti ShortenedArcs(const BMulti& m, const SNewmarkMove& mv, double rArc, Shorten&& shorten) {
    constexpr size_t kRun = 24;
    BMulti out = m;
    std::vector<BPoint> kept;
    for (BPoly& poly : out) {
        const auto& ring = poly.outer();
        const size_t n = ring.size();
        if (n < 4)
            continue;
        std::vector<char> onArc(n);
        for (size_t i = 0; i < n; ++i)
            onArc[i] = std::abs(std::hypot(ring[i].x() - mv.xc, ring[i].y() - mv.yc) - rArc) <= 1e-9 * rArc;
        kept.assign(1, ring[0]);
        for (size_t i = 0; i + 1 < n;) {
            size_t t = i;
            while (t + 1 < n && t - i < kRun && onArc[t] && onArc[t + 1])
                ++t;
            if (t - i >= 2 && shorten(std::span(ring.data() + i, t - i + 1), kept)) {
                kept.push_back(ring[t]);
            } else {
                t = std::max(t, i + 1);
                for (size_t k = i + 1; k <= t; ++k)
                    kept.push_back(ring[k]);
            }
            i = t;
        }
        poly.outer().assign(kept.begin(), kept.end());
    }
    return out;
}

// The two outlines along the circle simplified before the union that makes the ground: the kept soil's
// edges along the inner disc (radius rIn) where the turned soil covers them become chords, the turned
// soil's edges along the outer disc (radius rOut) where the kept soil covers them become two tangents.
// Each piece so added lies inside the other soil, so the union is the same, with far fewer nearly
// coincident edges along the circle for the overlay to compare.
void SimplifyArcs(BMulti& stays, BMulti& turned, const SNewmarkMove& mv, double rIn, double rOut) {
    const double margin = 1e-7 * rIn;
    auto unit = [](double x, double y) {
        const double len = std::hypot(x, y);
        return std::pair{x / len, y / len};
    };
    // the part of edge a - b within the disc of radius rho: its ends' parameters, false when none
    auto inDisc = [&](const BPoint& a, const BPoint& b, double rho, double& t0, double& t1) {
        const double fx = a.x() - mv.xc, fy = a.y() - mv.yc, dx = b.x() - a.x(), dy = b.y() - a.y();
        const double A = dx * dx + dy * dy, B = fx * dx + fy * dy, C = fx * fx + fy * fy - rho * rho;
        const double disc = B * B - A * C;
        if (!(A > 0.0) || disc <= 0.0)
            return false;
        const double root = std::sqrt(disc);
        t0 = std::max(0.0, (-B - root) / A);
        t1 = std::min(1.0, (-B + root) / A);
        return t0 <= t1;
    };
    // chords of the kept soil: the turned soil's edges must keep off the piece between chord and arc
    {
        const double rho = rIn * (1.0 + 1e-7);
        const auto edges = EdgesOf(turned);
        stays = ShortenedArcs(stays, mv, rIn, [&](std::span<const BPoint> run, auto&) {
            const BPoint &p = run.front(), &m = run[run.size() / 2], &q = run.back();
            const double px = p.x() - mv.xc, py = p.y() - mv.yc, qx = q.x() - mv.xc, qy = q.y() - mv.yc;
            if (px * qx + py * qy < 0.5 * rIn * rIn) // more than 60 degrees of arc
                return false;
            auto [nx, ny] = unit(qy - py, px - qx); // the chord's normal towards the arc
            if (nx * px + ny * py < 0.0)
                nx = -nx, ny = -ny;
            auto side = [&](double x, double y) { return nx * (x - p.x()) + ny * (y - p.y()); };
            for (size_t k = 1; k + 1 < run.size(); ++k)
                if (!(side(run[k].x(), run[k].y()) > margin))
                    return false; // the run leaves the piece between chord and arc
            for (const auto& [a, b] : edges) {
                double t0, t1;
                if (inDisc(a, b, rho, t0, t1) &&
                    std::max(side(a.x() + t0 * (b.x() - a.x()), a.y() + t0 * (b.y() - a.y())),
                             side(a.x() + t1 * (b.x() - a.x()), a.y() + t1 * (b.y() - a.y()))) > -margin)
                    return false;
            }
            return InsideRings(turned, 0.25 * (p.x() + q.x()) + 0.5 * m.x(),
                               0.25 * (p.y() + q.y()) + 0.5 * m.y());
        });
    }
    // tangents of the turned soil: the kept soil's edges must keep inside the outer disc's inscribed circle
    // where they cross the triangle of the tangents and the chord
    {
        const double rho = rOut * std::cos(kPi / kDiscSides) * (1.0 - 1e-7);
        const auto edges = EdgesOf(stays);
        turned = ShortenedArcs(turned, mv, rOut, [&](std::span<const BPoint> run, std::vector<BPoint>& path) {
            const BPoint &p = run.front(), &m = run[run.size() / 2], &q = run.back();
            const double px = p.x() - mv.xc, py = p.y() - mv.yc, qx = q.x() - mv.xc, qy = q.y() - mv.yc;
            const double cosFull = (px * qx + py * qy) / (rOut * rOut);
            if (cosFull < 0.5)
                return false; // more than 60 degrees of arc
            const auto [ux, uy] = unit(px + qx, py + qy);
            const double reach = rOut / std::sqrt(0.5 * (1.0 + cosFull)) * (1.0 + 1e-6);
            const BPoint apex(mv.xc + reach * ux, mv.yc + reach * uy);
            // the triangle p, apex, q as three half-planes (inside: >= 0)
            const BPoint tri[3] = {p, apex, q};
            double area = 0.0;
            for (int k = 0; k < 3; ++k) {
                const BPoint &a = tri[k], &b = tri[(k + 1) % 3];
                area += a.x() * b.y() - b.x() * a.y();
            }
            const double orient = area > 0.0 ? 1.0 : -1.0;
            for (size_t i = 0; i + 1 < run.size(); ++i) // the run's edges keep outside the inscribed circle
                if (!(std::hypot(0.5 * (run[i].x() + run[i + 1].x()) - mv.xc,
                                 0.5 * (run[i].y() + run[i + 1].y()) - mv.yc) > rho))
                    return false;
            for (size_t i = 1; i + 1 < run.size(); ++i)
                for (int k = 0; k < 3; ++k) {
                    const BPoint &u = tri[k], &v = tri[(k + 1) % 3], &z = run[i];
                    const double inside =
                        (v.x() - u.x()) * (z.y() - u.y()) - (v.y() - u.y()) * (z.x() - u.x());
                    if (!(orient * inside > 0.0))
                        return false; // the run leaves the triangle
                }
            for (const auto& [a, b] : edges) {
                // the part of the edge inside the triangle
                double t0 = 0.0, t1 = 1.0;
                const double dx = b.x() - a.x(), dy = b.y() - a.y();
                for (int k = 0; k < 3 && t0 <= t1; ++k) {
                    const BPoint &u = tri[k], &v = tri[(k + 1) % 3];
                    const double ex = v.x() - u.x(), ey = v.y() - u.y();
                    // s(t) = orient * cross(e, a + t d - u), grown by the margin
                    const double s0 = orient * (ex * (a.y() - u.y()) - ey * (a.x() - u.x())) + margin;
                    const double ds = orient * (ex * dy - ey * dx);
                    if (ds == 0.0) {
                        if (s0 < 0.0)
                            t0 = 2.0;
                    } else if (ds > 0.0) {
                        t0 = std::max(t0, -s0 / ds);
                    } else {
                        t1 = std::min(t1, -s0 / ds);
                    }
                }
                if (t0 > t1)
                    continue;
                for (double t : {t0, t1})
                    if (std::hypot(a.x() + t * dx - mv.xc, a.y() + t * dy - mv.yc) > rho)
                        return false;
            }
            const double ox = 0.5 * (m.x() + apex.x()), oy = 0.5 * (m.y() + apex.y());
            if (!InsideRings(stays, ox, oy))
                return false;
            path.push_back(apex);
            return true;
        });
    }
}

// The top of a set of polygons as a line over x: between two neighbouring vertex abscissae the same
// edge is topmost (edges of a valid outline do not cross); a step at a vertex becomes a steep edge.
std::vector<CDPoint2> TopOf(const BMulti& m) {
    struct Edge {
        double x0, y0, x1, y1;
        double At(double x) const { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); }
    };
    std::vector<Edge> edges;
    std::vector<double> xs;
    auto add = [&](const auto& ring) {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            BPoint a = ring[i], b = ring[i + 1];
            xs.push_back(a.x());
            if (std::abs(a.x() - b.x()) < 1e-12)
                continue;
            if (a.x() > b.x())
                std::swap(a, b);
            edges.push_back({a.x(), a.y(), b.x(), b.y()});
        }
    };
    ForEachRing(m, add);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < 1e-9; }), xs.end());
    std::vector<CDPoint2> top;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x0 = xs[k], x1 = xs[k + 1], mid = 0.5 * (x0 + x1);
        const Edge* best = nullptr;
        for (const Edge& e : edges)
            if (e.x0 <= mid && mid <= e.x1 && (!best || e.At(mid) > best->At(mid)))
                best = &e;
        if (!best)
            continue;
        const CDPoint2 a{x0, best->At(x0)}, b{x1, best->At(x1)};
        if (top.empty() || std::abs(top.back().x - a.x) > 1e-9) {
            top.push_back(a);
        } else if (std::abs(top.back().y - a.y) > 1e-9) {
            // a step at the vertex becomes a steep edge just after it
            const double xs = std::min(a.x + 1e-6, 0.5 * (a.x + b.x));
            top.push_back({xs, best->At(xs)});
        }
        top.push_back(b);
    }
    return top;
}

// Angle of a point about the centre measured from straight below, growing towards +x.
double AngleFromBelow(const SNewmarkMove& mv, double x, double y) {
    return std::atan2(x - mv.xc, -(y - mv.yc));
}

} // namespace

double NewmarkFloatingCut(const CSliceList& slices, const SNewmarkMove& mv) {
    const dvkcalc::CSurfaceInfo& info = slices.Info();
    const double xExit = mv.nDir > 0 ? info.xRight : info.xLeft,
                 yExit = mv.nDir > 0 ? info.yRight : info.yLeft;
    const double exit = AngleFromBelow(mv, xExit, yExit);
    double cut = DVK_NODATA;
    for (const CSliceCore& c : slices.Cores()) {
        if (c.bVoid)
            continue;
        const double mid = AngleFromBelow(mv, 0.5 * (c.xL + c.xR), 0.5 * (c.yBotL + c.yBotR));
        if (mv.nDir * (mid - exit) + mv.dRot <= 0.0)
            continue; // its base stays on the slip surface under soil
        const double x = mv.nDir > 0 ? c.xL : c.xR;
        if (!IsValidValue(cut) || (mv.nDir > 0 ? x < cut : x > cut))
            cut = x;
    }
    return cut;
}

namespace {

// The cuts of one section by a circle that do not depend on the rotation: the soil below its ground line
// and each stratum, split into the part that moves (still unturned) and the part that stays outside the
// circle, and the lowest and widest extents. A run turns the same cuts by each rotation in turn; only the
// part that moves is cut again, when the floating slices move the cut.
class CCuts {
public:
    CCuts(const CCalcSection& section, const SNewmarkMove& m) : in(section), mv(m) {
        const std::vector<CDPoint2>& ground = in.GetGround();
        if (ground.size() < 2 || !(mv.r > 0.0))
            return;
        yMin = ground.front().y;
        double xMin = ground.front().x, xMax = ground.back().x;
        for (const CDPoint2& p : ground)
            yMin = std::min(yMin, p.y);
        for (int i = 0; i < in.GetStratumCount(); ++i)
            for (const CDPoint2& p : in.GetStratum(i).aPolygon) {
                yMin = std::min(yMin, p.y);
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
            }
        far = 10.0 * (xMax - xMin + mv.r) + 100.0;
        inner = Disc(mv, false);
        outer = Disc(mv, true);
        std::vector<CDPoint2> below = ground;
        below.push_back({ground.back().x, yMin - 1.0});
        below.push_back({ground.front().x, yMin - 1.0});
        // polygon 0 the soil below the ground line, then the strata
        polygons.push_back(RingOf(below));
        for (int i = 0; i < in.GetStratumCount(); ++i)
            polygons.push_back(RingOf(in.GetStratum(i).aPolygon));
        stays.resize(polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i)
            bg::difference(polygons[i], inner, stays[i]);
        ok = true;
    }

    // The part of the mass that moves: all of it, or (floating slices removed) what lies before the cut x;
    // the polygons' parts inside it. false when nothing moves.
    bool SetCut(double cutX) {
        if (!ok)
            return false;
        if (!moves.empty() && (cutX == m_dCutX || (!IsValidValue(cutX) && !IsValidValue(m_dCutX))))
            return true;
        m_dCutX = cutX;
        moves.clear();
        BPoly moving = outer;
        if (IsValidValue(cutX)) {
            BMulti kept;
            bg::intersection(outer,
                             mv.nDir > 0 ? Box(mv.xc - far, cutX, yMin - far, mv.yc + far)
                                         : Box(cutX, mv.xc + far, yMin - far, mv.yc + far),
                             kept);
            if (kept.empty())
                return false;
            moving = kept.front();
        }
        moves.resize(polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i)
            bg::intersection(polygons[i], moving, moves[i]);
        return true;
    }

    // Polygon i's part that moves, turned by rot towards the movement.
    BMulti Turned(size_t i, double rot) const {
        BMulti turned = moves[i];
        Turn(turned, mv, mv.nDir * rot);
        return turned;
    }

    const CCalcSection& in;
    const SNewmarkMove mv;
    bool ok = false;
    std::vector<BMulti> stays; // per polygon, the part outside the circle

private:
    BPoly inner, outer;
    std::vector<BPoly> polygons;
    std::vector<BMulti> moves;
    double yMin = 0.0, far = 0.0, m_dCutX = DVK_NODATA;
};

// The section of the cuts turned by rot: the ground the top of the soil, the strata's turned parts first.
bool TurnedSection(const CCuts& cuts, double rot, CCalcSection& out) {
    const CCalcSection& in = cuts.in;
    BMulti all;
    BMulti turned = cuts.Turned(0, rot), stays = cuts.stays[0];
    SimplifyArcs(stays, turned, cuts.mv, InnerRadius(cuts.mv), OuterRadius(cuts.mv));
    bg::union_(turned, stays, all);
    std::vector<CDPoint2> top = TopOf(all);
    if (top.size() < 2)
        return false;
    CCalcSection s;
    s.SetGround(std::move(top));
    s.SetWaterLevel(in.GetWaterLevel());
    for (int i = 0; i < in.GetLoadCount(); ++i)
        s.AddLoad(in.GetLoad(i));
    auto add = [&](int i, const BMulti& parts) {
        for (const BPoly& p : parts) {
            CCalcStratum st = in.GetStratum(i);
            st.aPolygon = PointsOf(p);
            s.AddStratum(std::move(st));
        }
    };
    for (int i = 0; i < in.GetStratumCount(); ++i)
        add(i, cuts.Turned(static_cast<size_t>(i) + 1, rot));
    for (int i = 0; i < in.GetStratumCount(); ++i)
        add(i, cuts.stays[static_cast<size_t>(i) + 1]);
    out = std::move(s);
    return true;
}

SNewmarkMove MoveOf(const CSliceList& slices) {
    const CSliceCore& c0 = slices.Cores().front();
    SNewmarkMove mv;
    mv.xc = c0.Xc;
    mv.yc = c0.Yc;
    mv.r = c0.R;
    mv.nDir = slices.Info().nDir;
    return mv;
}

} // namespace

std::vector<std::vector<CDPoint2>> NewmarkMovedMass(const CCalcSection& in, const SNewmarkMove& mv) {
    CCuts cuts(in, mv);
    std::vector<std::vector<CDPoint2>> out;
    if (!cuts.SetCut(mv.dCutX))
        return out;
    for (const BPoly& p : cuts.Turned(0, mv.dRot))
        out.push_back(PointsOf(p));
    return out;
}

bool NewmarkMovedSection(const CCalcSection& in, const SNewmarkMove& mv, CCalcSection& out) {
    CCuts cuts(in, mv);
    return cuts.SetCut(mv.dCutX) && TurnedSection(cuts, mv.dRot, out);
}

struct CNewmarkMover::CImpl {
    const CCaseCalcModel& base;
    const CSliceList& slices;
    bool bFloatRemove;
    CCuts cuts;
    CImpl(const CCaseCalcModel& b, const CSliceList& l, bool floatRemove)
        : base(b), slices(l), bFloatRemove(floatRemove), cuts(b.section, MoveOf(l)) {}
};

CNewmarkMover::CNewmarkMover(const CCaseCalcModel& base, const CSliceList& slices, bool floatRemove) {
    if (!slices.IsBuilt())
        return;
    const CSliceCore& c0 = slices.Cores().front();
    if (!IsValidValue(c0.R) || c0.R <= 0.0)
        return;
    m_pImpl = std::make_unique<CImpl>(base, slices, floatRemove);
}

CNewmarkMover::~CNewmarkMover() = default;

bool CNewmarkMover::Model(double rot, CCaseCalcModel& out) {
    if (!m_pImpl)
        return false;
    SNewmarkMove mv = m_pImpl->cuts.mv;
    mv.dRot = rot;
    if (m_pImpl->bFloatRemove)
        mv.dCutX = NewmarkFloatingCut(m_pImpl->slices, mv);
    CCaseCalcModel m;
    if (!m_pImpl->cuts.SetCut(mv.dCutX) || !TurnedSection(m_pImpl->cuts, rot, m.section) ||
        !m.section.Prepare())
        return false;
    m.slip = m_pImpl->base.slip;
    m.params = m_pImpl->base.params;
    out = std::move(m);
    return true;
}

bool NewmarkMovedModel(const CCaseCalcModel& base, const CSliceList& slices, double rot, bool floatRemove,
                       CCaseCalcModel& out) {
    return CNewmarkMover(base, slices, floatRemove).Model(rot, out);
}
