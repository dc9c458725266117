// The section after a circular sliding mass has turned about the circle's centre: the soil inside the
// circle turns as one body, the soil outside stays, the water level and the loads stay where they are.
#include "NewmarkCalc.h"

#include "CaseSection.h"
#include "SliceList.h"

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>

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

double InnerRadius(const SNewmarkMove& mv) {
    return mv.r * (1.0 - 1e-6);
}

// The circle as a polygon: inner lies wholly inside the circle, outer wholly outside it, so that the soil
// kept outside and the soil turned inside overlap in a thin band along the slip surface (the turned soil
// is listed first and counts there).
BPoly Disc(const SNewmarkMove& mv, bool outer) {
    const double step = 2.0 * kPi / kDiscSides;
    const double r = outer ? mv.r / std::cos(0.5 * step) * (1.0 + 1e-6) : InnerRadius(mv);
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

void Turn(BMulti& m, const SNewmarkMove& mv, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](auto& ring) {
        for (BPoint& q : ring) {
            const double dx = q.x() - mv.xc, dy = q.y() - mv.yc;
            q = BPoint(mv.xc + dx * c - dy * s, mv.yc + dx * s + dy * c);
        }
    };
    for (BPoly& p : m) {
        turn(p.outer());
        for (auto& inner : p.inners())
            turn(inner);
    }
}

// The disc's inner outline turned into chords where the turned soil covers it: kept, the soil outside the
// circle (stays) with runs of its vertices along the inner disc (radius rIn) replaced by chords, each
// where the turned soil covers the piece between the chord and the arc with no edge of its own near it.
// The pieces so added lie inside the turned soil, so the union of the two is the same, with far fewer
// nearly coincident edges along the circle for the overlay to compare.
BMulti ChordedUnder(const BMulti& stays, const BMulti& turned, const SNewmarkMove& mv, double rIn) {
    const double rho = rIn * (1.0 + 1e-7), margin = 1e-7 * rIn;
    // the edges of the turned soil that come within the inner disc
    std::vector<std::pair<BPoint, BPoint>> near;
    auto collect = [&](const auto& ring) {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const double ax = ring[i].x() - mv.xc, ay = ring[i].y() - mv.yc;
            const double dx = ring[i + 1].x() - ring[i].x(), dy = ring[i + 1].y() - ring[i].y();
            const double dd = dx * dx + dy * dy;
            const double t = dd > 0.0 ? std::clamp(-(ax * dx + ay * dy) / dd, 0.0, 1.0) : 0.0;
            if (std::hypot(ax + t * dx, ay + t * dy) < rho)
                near.push_back({ring[i], ring[i + 1]});
        }
    };
    for (const BPoly& p : turned) {
        collect(p.outer());
        for (const auto& inner : p.inners())
            collect(inner);
    }
    auto inside = [&](double x, double y) { // even-odd over every ring of the turned soil
        bool in = false;
        auto cross = [&](const auto& ring) {
            for (size_t i = 0; i + 1 < ring.size(); ++i) {
                const BPoint &a = ring[i], &b = ring[i + 1];
                if ((a.y() > y) != (b.y() > y) && x < a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
                    in = !in;
            }
        };
        for (const BPoly& p : turned) {
            cross(p.outer());
            for (const auto& inner : p.inners())
                cross(inner);
        }
        return in;
    };
    // whether the piece between the chord p - q and the arc through m lies inside the turned soil
    auto chordable = [&](const BPoint& p, const BPoint& m, const BPoint& q) {
        const double px = p.x() - mv.xc, py = p.y() - mv.yc, qx = q.x() - mv.xc, qy = q.y() - mv.yc;
        if (px * qx + py * qy < 0.5 * rIn * rIn)
            return false; // more than 60 degrees of arc
        // unit normal of the chord towards the arc
        double nx = qy - py, ny = px - qx;
        const double len = std::hypot(nx, ny);
        if (!(len > 0.0))
            return false;
        nx /= len;
        ny /= len;
        if (nx * px + ny * py < 0.0) {
            nx = -nx;
            ny = -ny;
        }
        auto side = [&](double x, double y) { return nx * (x - mv.xc - px) + ny * (y - mv.yc - py); };
        if (!(side(m.x(), m.y()) > margin))
            return false;
        for (const auto& [a, b] : near) {
            // the part of the edge inside the disc of radius rho must stay on the centre's side of the chord
            const double fx = a.x() - mv.xc, fy = a.y() - mv.yc, dx = b.x() - a.x(), dy = b.y() - a.y();
            const double A = dx * dx + dy * dy, B = fx * dx + fy * dy, C = fx * fx + fy * fy - rho * rho;
            const double disc = B * B - A * C;
            if (!(A > 0.0) || disc <= 0.0)
                continue;
            const double root = std::sqrt(disc);
            const double t0 = std::max(0.0, (-B - root) / A), t1 = std::min(1.0, (-B + root) / A);
            if (t0 > t1)
                continue;
            if (std::max(side(a.x() + t0 * dx, a.y() + t0 * dy), side(a.x() + t1 * dx, a.y() + t1 * dy)) > -margin)
                return false;
        }
        const double cx = 0.25 * (p.x() + q.x()) + 0.5 * m.x(), cy = 0.25 * (p.y() + q.y()) + 0.5 * m.y();
        return inside(cx, cy);
    };
    constexpr size_t kRun = 24;
    BMulti out = stays;
    for (BPoly& poly : out) {
        const auto& ring = poly.outer();
        const size_t n = ring.size();
        if (n < 4)
            continue;
        std::vector<char> onArc(n);
        for (size_t i = 0; i < n; ++i)
            onArc[i] = std::abs(std::hypot(ring[i].x() - mv.xc, ring[i].y() - mv.yc) - rIn) <= 1e-9 * rIn;
        std::vector<BPoint> kept{ring[0]};
        for (size_t i = 0; i + 1 < n;) {
            size_t t = i;
            while (t + 1 < n && t - i < kRun && onArc[t] && onArc[t + 1])
                ++t;
            if (t - i >= 2 && chordable(ring[i], ring[(i + t) / 2], ring[t])) {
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
    for (const BPoly& p : m) {
        add(p.outer());
        for (const auto& inner : p.inners())
            add(inner);
    }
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
    const double xExit = mv.nDir > 0 ? info.xRight : info.xLeft, yExit = mv.nDir > 0 ? info.yRight : info.yLeft;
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
        rIn = InnerRadius(mv);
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
    double rIn = 0.0; // the radius of the inner disc's corners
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
    const BMulti turned = cuts.Turned(0, rot);
    bg::union_(turned, ChordedUnder(cuts.stays[0], turned, cuts.mv, cuts.rIn), all);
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
