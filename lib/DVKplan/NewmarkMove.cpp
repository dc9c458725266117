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

// The circle as a polygon: inner lies wholly inside the circle, outer wholly outside it, so that the soil
// kept outside and the soil turned inside overlap in a thin band along the slip surface (the turned soil
// is listed first and counts there).
BPoly Disc(const SNewmarkMove& mv, bool outer) {
    const double step = 2.0 * kPi / kDiscSides;
    const double r = outer ? mv.r / std::cos(0.5 * step) * (1.0 + 1e-6) : mv.r * (1.0 - 1e-6);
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

// The turn of one section: the soil below its ground line, the part of the circle that moves and the
// lowest and widest extents.
struct CTurn {
    const CCalcSection& in;
    const SNewmarkMove& mv;
    BPoly inner, outer, moving, soil;
    bool ok = false;

    CTurn(const CCalcSection& section, const SNewmarkMove& m) : in(section), mv(m) {
        const std::vector<CDPoint2>& ground = in.GetGround();
        if (ground.size() < 2 || !(mv.r > 0.0))
            return;
        double yMin = ground.front().y, xMin = ground.front().x, xMax = ground.back().x;
        for (const CDPoint2& p : ground)
            yMin = std::min(yMin, p.y);
        for (int i = 0; i < in.GetStratumCount(); ++i)
            for (const CDPoint2& p : in.GetStratum(i).aPolygon) {
                yMin = std::min(yMin, p.y);
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
            }
        const double far = 10.0 * (xMax - xMin + mv.r) + 100.0;
        inner = Disc(mv, false);
        outer = Disc(mv, true);
        // the part of the mass that moves: all of it, or (floating slices removed) what lies before the cut
        moving = outer;
        if (IsValidValue(mv.dCutX)) {
            BMulti kept;
            bg::intersection(outer, mv.nDir > 0 ? Box(mv.xc - far, mv.dCutX, yMin - far, mv.yc + far)
                                                : Box(mv.dCutX, mv.xc + far, yMin - far, mv.yc + far),
                             kept);
            if (kept.empty())
                return;
            moving = kept.front();
        }
        std::vector<CDPoint2> below = ground;
        below.push_back({ground.back().x, yMin - 1.0});
        below.push_back({ground.front().x, yMin - 1.0});
        soil = RingOf(below);
        ok = true;
    }

    void Split(const BPoly& p, BMulti& turned, BMulti& stays) const {
        bg::intersection(p, moving, turned);
        Turn(turned, mv, mv.nDir * mv.dRot);
        bg::difference(p, inner, stays);
    }
};

} // namespace

std::vector<std::vector<CDPoint2>> NewmarkMovedMass(const CCalcSection& in, const SNewmarkMove& mv) {
    const CTurn turn(in, mv);
    std::vector<std::vector<CDPoint2>> out;
    if (!turn.ok)
        return out;
    BMulti turned, stays;
    turn.Split(turn.soil, turned, stays);
    for (const BPoly& p : turned)
        out.push_back(PointsOf(p));
    return out;
}

bool NewmarkMovedSection(const CCalcSection& in, const SNewmarkMove& mv, CCalcSection& out) {
    const CTurn turn(in, mv);
    if (!turn.ok)
        return false;
    // the ground: the top of the soil below the ground line, turned the same way
    BMulti turned, stays, all;
    turn.Split(turn.soil, turned, stays);
    bg::union_(turned, stays, all);
    std::vector<CDPoint2> top = TopOf(all);
    if (top.size() < 2)
        return false;

    CCalcSection s;
    s.SetGround(std::move(top));
    s.SetWaterLevel(in.GetWaterLevel());
    for (int i = 0; i < in.GetLoadCount(); ++i)
        s.AddLoad(in.GetLoad(i));
    std::vector<BMulti> turnedParts(in.GetStratumCount()), stayingParts(in.GetStratumCount());
    for (int i = 0; i < in.GetStratumCount(); ++i)
        turn.Split(RingOf(in.GetStratum(i).aPolygon), turnedParts[i], stayingParts[i]);
    for (const std::vector<BMulti>* parts : {&turnedParts, &stayingParts})
        for (int i = 0; i < in.GetStratumCount(); ++i)
            for (const BPoly& p : (*parts)[i]) {
                CCalcStratum st = in.GetStratum(i);
                st.aPolygon = PointsOf(p);
                s.AddStratum(std::move(st));
            }
    out = std::move(s);
    return true;
}

bool NewmarkMovedModel(const CCaseCalcModel& base, const CSliceList& slices, double rot, bool floatRemove,
                       CCaseCalcModel& out) {
    if (!slices.IsBuilt())
        return false;
    const CSliceCore& c0 = slices.Cores().front();
    if (!IsValidValue(c0.R) || c0.R <= 0.0)
        return false;
    SNewmarkMove mv;
    mv.xc = c0.Xc;
    mv.yc = c0.Yc;
    mv.r = c0.R;
    mv.nDir = slices.Info().nDir;
    mv.dRot = rot;
    if (floatRemove)
        mv.dCutX = NewmarkFloatingCut(slices, mv);
    CCaseCalcModel m;
    if (!NewmarkMovedSection(base.section, mv, m.section) || !m.section.Prepare())
        return false;
    m.slip = base.slip;
    m.params = base.params;
    out = std::move(m);
    return true;
}
