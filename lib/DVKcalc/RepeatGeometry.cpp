#include "RepeatGeometry.h"

#include "SlidingBody.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = 1e-9;

// Parameters t of the points a + t (b - a) of the segment a-b where a circle meets it, from the terms
// of A t² + B t + C = 0 and its discriminant disc >= 0 (at most two, clamped to the segment); returns
// their count and puts the points in out.
int SegmentPoints(double A, double B, double C, double disc, RepPoint a, double dx, double dy,
                  RepPoint out[2]) {
    const double sq = std::sqrt(disc);
    // Numerically stable roots.
    const double q = -0.5 * (B + (B >= 0.0 ? sq : -sq));
    double t[2];
    int n = 0;
    if (q != 0.0) {
        t[n++] = q / A;
        t[n++] = C / q;
    } else {
        t[n++] = 0.0; // B = 0 and disc = 0 -> C = 0
    }
    if (n == 2 && std::fabs(t[0] - t[1]) < 1e-14)
        n = 1;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i] < -kEps || t[i] > 1.0 + kEps)
            continue;
        const double tt = std::clamp(t[i], 0.0, 1.0);
        out[m++] = {a.x + tt * dx, a.y + tt * dy};
    }
    return m;
}

// Points where the full circle meets the segment a-b (at most two); returns their count.
int CircleSegment(const TrialCircle& c, RepPoint a, RepPoint b, RepPoint out[2]) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - c.xc, fy = a.y - c.yc;
    const double A = dx * dx + dy * dy;
    if (A <= 0.0)
        return 0;
    const double B = 2.0 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - c.r * c.r;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0)
        return 0;
    return SegmentPoints(A, B, C, disc, a, dx, dy, out);
}

// Keeps the points of the circle's lower half (centre height yc); returns their count.
int KeepLower(double yc, RepPoint pts[], int n) {
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (pts[i].y <= yc + kEps)
            pts[m++] = pts[i];
    return m;
}

// Crossings of the circle's lower half with the segment (at most two); returns their count.
int LowerCrossings(const TrialCircle& c, RepPoint a, RepPoint b, RepPoint out[2]) {
    return KeepLower(c.yc, out, CircleSegment(c, a, b, out));
}

double SegDist(RepPoint p, RepPoint a, RepPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double L = dx * dx + dy * dy;
    double t = L > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / L : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

namespace RepGeom {

double ArcY(const TrialCircle& c, double x) {
    const double d = x - c.xc;
    return c.yc - std::sqrt(std::max(0.0, c.r * c.r - d * d));
}

bool GroundY(const RepPolyline& ground, double x, double& y) {
    for (size_t i = 1; i < ground.size(); ++i) {
        const RepPoint a = ground[i - 1], b = ground[i];
        if (x >= a.x - kEps && x <= b.x + kEps) {
            const double w = b.x - a.x;
            y = w > 0.0 ? a.y + (b.y - a.y) * (x - a.x) / w : std::max(a.y, b.y);
            return true;
        }
    }
    return false;
}

bool FindSlipArc(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc) {
    CSlipArcFinder finder;
    if (!finder.FindEnds(c, ground, arc))
        return false;
    ArcDepth(c, ground, arc);
    return true;
}

void CSlipArcFinder::SetCentre(const RepPolyline& ground, double xc, double yc) {
    m_pGround = &ground;
    m_xc = xc;
    m_yc = yc;
    m_segs.resize(ground.size() - 1);
    m_meets.resize(2 * m_segs.size());
    double d2Min = 1e300, aMax = 0.0;
    for (size_t i = 1; i < ground.size(); ++i) {
        const RepPoint a = ground[i - 1], b = ground[i];
        Segment& s = m_segs[i - 1];
        s.ax = a.x;
        s.ay = a.y;
        s.dx = b.x - a.x;
        s.dy = b.y - a.y;
        s.xlo = std::min(a.x, b.x);
        s.xhi = std::max(a.x, b.x);
        const double fx = a.x - xc, fy = a.y - yc;
        s.A = s.dx * s.dx + s.dy * s.dy;
        s.B = 2.0 * (fx * s.dx + fy * s.dy);
        s.F = fx * fx + fy * fy;
        s.BB = s.B * s.B;
        s.A4 = 4.0 * s.A;
        // Squared distance from the centre to the segment.
        const double t = s.A > 0.0 ? std::clamp(-0.5 * s.B / s.A, 0.0, 1.0) : 0.0;
        const double px = fx + t * s.dx, py = fy + t * s.dy;
        d2Min = std::min(d2Min, px * px + py * py);
        aMax = std::max(aMax, s.A);
    }
    // A circle nearer to its centre than the whole ground meets no segment, so it has no slip arc. The
    // margin keeps every circle whose roots could come out on a segment through rounding: a root
    // accepted within kEps of a segment's end lies within kEps times the segment's length of the end.
    const double dMin = std::sqrt(d2Min);
    m_rMiss = dMin - 1e-6 * (1.0 + dMin + std::sqrt(aMax));
}

bool CSlipArcFinder::FindEnds(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc) {
    if (!(c.r > 0.0) || ground.size() < 2)
        return false;
    if (m_pGround != &ground || m_xc != c.xc || m_yc != c.yc || m_segs.size() != ground.size() - 1)
        SetCentre(ground, c.xc, c.yc);
    if (c.r < m_rMiss)
        return false;
    // Crossings of the lower half-circle with the ground; the sliding body lies between two of them.
    size_t n = 0;
    const double rr = c.r * c.r;
    for (const Segment& s : m_segs) {
        // Segments out of the circle's x span cannot cross it.
        if (s.xhi < c.xc - c.r || s.xlo > c.xc + c.r || s.A <= 0.0)
            continue;
        const double C = s.F - rr;
        const double disc = s.BB - s.A4 * C;
        if (disc < 0.0)
            continue;
        RepPoint* pts = &m_meets[n];
        n += KeepLower(c.yc, pts, SegmentPoints(s.A, s.B, C, disc, {s.ax, s.ay}, s.dx, s.dy, pts));
    }
    if (n < 2)
        return false; // a body needs two places
    m_xs.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_xs[i] = m_meets[i].x;
    auto below = [&](double x) {
        double g;
        return GroundY(ground, x, g) ? g - ArcY(c, x) : -1.0;
    };
    auto area = [&](double a, double b) {
        return dvkcalc::PolylineIntegral(ground, a, b) - dvkcalc::LowerArcIntegral(c.xc, c.yc, c.r, a, b);
    };
    double xl = 0.0, xr = 0.0;
    auto height = [&](double x) { return ArcY(c, x); };
    if (!dvkcalc::SlidingBody(m_xs, below, height, area, xl, xr))
        return false;
    auto at = [&](double x) {
        return *std::find_if(m_meets.begin(), m_meets.begin() + static_cast<std::ptrdiff_t>(n),
                             [x](const RepPoint& p) { return p.x == x; });
    };
    const RepPoint lo = at(xl), hi = at(xr);
    arc.xl = lo.x;
    arc.yl = lo.y;
    arc.xr = hi.x;
    arc.yr = hi.y;
    arc.depth = 0.0;
    return true;
}

void ArcDepth(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc) {
    // Greatest depth: on each ground segment (linear) minus the convex arc the difference is concave,
    // so its maximum is at a segment end or where the arc's slope equals the segment's.
    double depth = 0.0;
    for (size_t i = 1; i < ground.size(); ++i) {
        const RepPoint a = ground[i - 1], b = ground[i];
        const double x0 = std::max(a.x, arc.xl), x1 = std::min(b.x, arc.xr);
        if (x1 < x0 || b.x - a.x <= 0.0)
            continue;
        const double m = (b.y - a.y) / (b.x - a.x);
        const double xt = std::clamp(c.xc + c.r * m / std::sqrt(1.0 + m * m), x0, x1);
        for (double x : {x0, x1, xt}) {
            const double g = a.y + m * (x - a.x);
            depth = std::max(depth, g - ArcY(c, x));
        }
    }
    arc.depth = depth;
}

bool ArcCrossesSegment(const TrialCircle& c, const SlipArc& arc, RepPoint a, RepPoint b) {
    RepPoint pts[2];
    const int n = LowerCrossings(c, a, b, pts);
    for (int i = 0; i < n; ++i)
        if (pts[i].x >= arc.xl - kEps && pts[i].x <= arc.xr + kEps)
            return true;
    return false;
}

bool PointInPolygon(const RepPolyline& polygon, RepPoint p) {
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (SegDist(p, polygon[i], polygon[(i + 1) % n]) < kEps)
            return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const RepPoint a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

bool ArcEntersPolygon(const TrialCircle& c, const SlipArc& arc, const RepPolyline& polygon) {
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    std::vector<double> xs{arc.xl, arc.xr};
    for (size_t i = 0; i < n; ++i) {
        RepPoint pts[2];
        const int m = LowerCrossings(c, polygon[i], polygon[(i + 1) % n], pts);
        for (int j = 0; j < m; ++j)
            if (pts[j].x > arc.xl && pts[j].x < arc.xr)
                xs.push_back(pts[j].x);
    }
    std::sort(xs.begin(), xs.end());
    // Between two successive crossings the arc is wholly inside or wholly outside.
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] - xs[i - 1] <= kEps)
            continue;
        const double xm = 0.5 * (xs[i] + xs[i - 1]);
        if (PointInPolygon(polygon, {xm, ArcY(c, xm)}))
            return true;
    }
    return false;
}

bool CircleThroughTwoPoints(RepPoint a, RepPoint b, double r, TrialCircle& out) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    if (d <= kEps || !(r > 0.0) || d > 2.0 * r)
        return false;
    const double h = std::sqrt(std::max(0.0, r * r - 0.25 * d * d));
    // Unit normal of the chord; take the one pointing up.
    double nx = -dy / d, ny = dx / d;
    if (ny < 0.0 || (ny == 0.0 && nx < 0.0)) {
        nx = -nx;
        ny = -ny;
    }
    out.xc = 0.5 * (a.x + b.x) + h * nx;
    out.yc = 0.5 * (a.y + b.y) + h * ny;
    out.r = r;
    return true;
}

} // namespace RepGeom
