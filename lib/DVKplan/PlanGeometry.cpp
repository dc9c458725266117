#include "PlanGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Point = CPlanGeometry::Point;
using Polyline = CPlanGeometry::Polyline;

namespace {
constexpr double kEps = 1e-12;

// The segments' crossing as parameters along both, when they cross (parallel segments never do).
bool SegmentCross(Point p1, Point p2, Point q1, Point q2, double& t, double& u) {
    const double rx = p2.x - p1.x, ry = p2.y - p1.y, sx = q2.x - q1.x, sy = q2.y - q1.y;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < kEps)
        return false;
    const double qx = q1.x - p1.x, qy = q1.y - p1.y;
    t = (qx * sy - qy * sx) / den;
    u = (qx * ry - qy * rx) / den;
    return t >= -kEps && t <= 1.0 + kEps && u >= -kEps && u <= 1.0 + kEps;
}

// Integral over [x0, x1] of max(0, d) for d linear from d0 to d1.
double PositivePart(double x0, double x1, double d0, double d1) {
    const double w = x1 - x0;
    if (w <= 0.0)
        return 0.0;
    if (d0 >= 0.0 && d1 >= 0.0)
        return 0.5 * (d0 + d1) * w;
    if (d0 <= 0.0 && d1 <= 0.0)
        return 0.0;
    const double pos = d0 > 0.0 ? d0 : d1; // the triangle on the positive side of the crossing
    return 0.5 * pos * (pos / (std::fabs(d0) + std::fabs(d1))) * w;
}
} // namespace

std::optional<double> CPlanGeometry::YAt(const Polyline& line, double x) {
    if (line.empty() || x < line.front().x || x > line.back().x)
        return std::nullopt;
    for (size_t i = 1; i < line.size(); ++i) {
        const Point& a = line[i - 1];
        const Point& b = line[i];
        if (x <= b.x) {
            if (b.x - a.x <= 0.0)
                return b.y;
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return line.back().y;
}

Polyline CPlanGeometry::Intersections(const Polyline& a, const Polyline& b) {
    Polyline out;
    for (size_t i = 1; i < a.size(); ++i) {
        std::vector<std::pair<double, Point>> hits;
        for (size_t j = 1; j < b.size(); ++j) {
            double t = 0, u = 0;
            if (SegmentCross(a[i - 1], a[i], b[j - 1], b[j], t, u))
                hits.push_back(
                    {t, {a[i - 1].x + t * (a[i].x - a[i - 1].x), a[i - 1].y + t * (a[i].y - a[i - 1].y)}});
        }
        std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& h : hits) {
            // a crossing at a shared vertex is found on both segments; keep it once
            if (!out.empty() && std::fabs(out.back().x - h.second.x) < 1e-9 &&
                std::fabs(out.back().y - h.second.y) < 1e-9)
                continue;
            out.push_back(h.second);
        }
    }
    return out;
}

namespace {
// The value of a polyline approaching x from the right (from the left); nullopt where the line does
// not reach that side of x. Vertical steps give different values on their two sides.
std::optional<double> Side(const Polyline& l, double x, bool right) {
    for (size_t i = 1; i < l.size(); ++i) {
        const double x0 = l[i - 1].x, x1 = l[i].x;
        if (right ? (x0 <= x && x < x1) : (x0 < x && x <= x1))
            return l[i - 1].y + (l[i].y - l[i - 1].y) * (x - x0) / (x1 - x0);
    }
    return std::nullopt;
}
} // namespace

Polyline CPlanGeometry::Envelope(const Polyline& base, const Polyline& other, bool lower) {
    if (base.size() < 2 || other.size() < 2)
        return base;
    // other is the envelope where it lies strictly below (above) base
    auto wins = [&](double yOther, double yBase) {
        return lower ? yOther < yBase - kEps : yOther > yBase + kEps;
    };
    std::vector<double> xs;
    for (const Point& p : base)
        xs.push_back(p.x);
    for (const Point& p : other)
        if (p.x > base.front().x && p.x < base.back().x)
            xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    Polyline out;
    auto push = [&](double x, double y) {
        if (!out.empty() && out.back().x == x && std::fabs(out.back().y - y) < 1e-12)
            return;
        out.push_back({x, y});
    };
    auto baseSide = [&](double x, bool right) {
        const auto y = Side(base, x, right);
        return y ? *y : *Side(base, x, !right); // at base's own ends only one side exists
    };
    auto isBaseVertex = [&](double x) {
        return std::any_of(base.begin(), base.end(), [x](const Point& p) { return p.x == x; });
    };
    for (size_t k = 0; k < xs.size(); ++k) {
        const double x = xs[k];
        double y[2];
        bool otherCounts = false; // other reaches x and does not lie beyond base there
        for (int side = 0; side < 2; ++side) {
            const double yb = baseSide(x, side == 1);
            const auto yo = Side(other, x, side == 1);
            y[side] = yo && wins(*yo, yb) ? *yo : yb;
            otherCounts = otherCounts || (yo && !wins(yb, *yo));
        }
        // the envelope has no side beyond base's ends
        if (x == base.front().x)
            y[0] = y[1];
        if (x == base.back().x)
            y[1] = y[0];
        // a vertex of other alone is kept only where other is the envelope or touches it, so that
        // works that nowhere reach the ground leave the ground vertex for vertex
        if (isBaseVertex(x) || otherCounts) {
            push(x, y[0]);
            push(x, y[1]);
        }
        if (k + 1 == xs.size())
            break;
        // a crossing inside (x, next x), where both lines are straight
        const double xn = xs[k + 1];
        const auto o0 = Side(other, x, true), o1 = Side(other, xn, false);
        if (!o0 || !o1)
            continue;
        const double b0 = baseSide(x, true), b1 = baseSide(xn, false);
        const double d0 = *o0 - b0, d1 = *o1 - b1;
        if ((d0 < -kEps && d1 > kEps) || (d0 > kEps && d1 < -kEps)) {
            const double t = d0 / (d0 - d1);
            push(x + t * (xn - x), b0 + t * (b1 - b0));
        }
    }
    return out;
}

Polyline CPlanGeometry::LowerEnvelope(const Polyline& base, const Polyline& other) {
    return Envelope(base, other, true);
}

Polyline CPlanGeometry::UpperEnvelope(const Polyline& base, const Polyline& other) {
    return Envelope(base, other, false);
}

Polyline CPlanGeometry::OffsetY(const Polyline& line, double dy) {
    Polyline out = line;
    for (Point& p : out)
        p.y += dy;
    return out;
}

std::optional<Point> CPlanGeometry::Extend(Point from, double dx, double dy, const Polyline& target) {
    const double len = std::hypot(dx, dy);
    if (len <= 0.0 || target.size() < 2)
        return std::nullopt;
    dx /= len;
    dy /= len;
    double best = std::numeric_limits<double>::infinity();
    for (size_t j = 1; j < target.size(); ++j) {
        const Point q1 = target[j - 1], q2 = target[j];
        const double sx = q2.x - q1.x, sy = q2.y - q1.y;
        const double den = dx * sy - dy * sx;
        if (std::fabs(den) < kEps)
            continue;
        const double qx = q1.x - from.x, qy = q1.y - from.y;
        const double t = (qx * sy - qy * sx) / den; // along the ray
        const double u = (qx * dy - qy * dx) / den; // along the segment
        if (t > 1e-9 && u >= -kEps && u <= 1.0 + kEps && t < best)
            best = t;
    }
    if (!std::isfinite(best))
        return std::nullopt;
    return Point{from.x + best * dx, from.y + best * dy};
}

double CPlanGeometry::Area(const Polyline& polygon) {
    double s = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5 * s;
}

CPlanGeometry::SVolumes CPlanGeometry::Volumes(const Polyline& before, const Polyline& after) {
    SVolumes v;
    if (before.size() < 2 || after.size() < 2)
        return v;
    const double x0 = std::max(before.front().x, after.front().x);
    const double x1 = std::min(before.back().x, after.back().x);
    if (x1 <= x0)
        return v;
    std::vector<double> xs{x0, x1};
    for (const Polyline* l : {&before, &after})
        for (const Point& p : *l)
            if (p.x > x0 && p.x < x1)
                xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // the value of a line just right (left) of x, so that vertical steps count as steps
    auto right = [](const Polyline& l, double x) {
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i - 1].x <= x && x < l[i].x)
                return l[i - 1].y + (l[i].y - l[i - 1].y) * (x - l[i - 1].x) / (l[i].x - l[i - 1].x);
        return l.back().y;
    };
    auto left = [](const Polyline& l, double x) {
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i - 1].x < x && x <= l[i].x)
                return l[i - 1].y + (l[i].y - l[i - 1].y) * (x - l[i - 1].x) / (l[i].x - l[i - 1].x);
        return l.front().y;
    };
    for (size_t k = 1; k < xs.size(); ++k) {
        const double a = xs[k - 1], b = xs[k];
        const double d0 = right(before, a) - right(after, a);
        const double d1 = left(before, b) - left(after, b);
        v.dCut += PositivePart(a, b, d0, d1);
        v.dFill += PositivePart(a, b, -d0, -d1);
    }
    return v;
}

bool CPlanGeometry::StandsAbove(const Polyline& line, const Polyline& ground) {
    constexpr double kAbove = 1e-9;
    for (const Point& p : line)
        if (const auto y = YAt(ground, p.x); y && p.y > *y + kAbove)
            return true;
    for (const Point& p : ground)
        if (const auto y = YAt(line, p.x); y && *y > p.y + kAbove)
            return true;
    return false;
}
