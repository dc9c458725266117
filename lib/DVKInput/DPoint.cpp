/*
 * Does the geometry of section points and arcs: rounding, comparing and archiving points, and
 * measuring, crossing and sampling arcs. An arc is stored counter-clockwise; FromEnds swaps the
 * ends of a clockwise one and sets m_bReversed, and Discretize undoes the swap. GetMid,
 * ContainsAngle and Discretize take the angle span from GetSweep, so a change there moves them
 * all.
 */
#include "DPoint.h"

#include "Archive.h"
#include "Shape.h"

#include <algorithm>
#include <cmath>

void CDPoint::SetDigit(int n) {
    const double s = std::pow(10.0, n);
    if (isvalids(x))
        x = std::round(x * s) / s;
    if (isvalids(y))
        y = std::round(y * s) / s;
}

double CDPoint::Distance(const CDPoint& o) const {
    return std::hypot(x - o.x, y - o.y);
}

bool CDPoint::operator==(const CDPoint& o) const {
    const double tol = CShape::small_limit;
    return std::fabs(x - o.x) <= tol && std::fabs(y - o.y) <= tol;
}

void CDPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << x << y << static_cast<int32_t>(m_nFlag);
    } else {
        int32_t f;
        ar >> x >> y >> f;
        // The missing value is an ordinary number and passes; only NaN is refused.
        CArchive::Check(!std::isnan(x) && !std::isnan(y), "point coordinate is not a number");
        m_nFlag = f;
    }
}

double Point2D::GetDistance(const Point2D& o) const {
    return std::hypot(x - o.x, y - o.y);
}

// An end angle behind the start gains whole turns: from 6.0 to 1.0 rad gives -5.0 + 6.283 = 1.283.
// Equal angles give 0, not a full circle.
double CArc::GetSweep() const {
    double s = m_a1 - m_a0;
    const double twoPi = 2.0 * M_PI;
    while (s < 0.0)
        s += twoPi;
    return std::min(s, twoPi);
}

CDPoint CArc::GetMid(double t) const {
    const double a = m_a0 + GetSweep() * t;
    return CDPoint(m_cx + m_r * std::cos(a), m_cy + m_r * std::sin(a));
}

bool CArc::ContainsAngle(double a, double tol) const {
    const double d = NormalizeAngle(a - m_a0);
    const double s = GetSweep();
    // An angle just before the start normalises to nearly 2*pi, so the second test keeps the
    // tolerance working at that end too.
    return d <= s + tol || d >= 2.0 * M_PI - tol;
}

int CArc::CrossAL(const CDPoint& p1, const CDPoint& p2, double tol, CDPoint out[2]) const {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double fx = p1.x - m_cx, fy = p1.y - m_cy;
    const double a = dx * dx + dy * dy;
    if (a <= 0.0 || !(m_r > 0.0))
        return 0;
    const double b = 2.0 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - m_r * m_r;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;
    const double sq = std::sqrt(disc);
    // Roots of the circle equation along p1 + t * (p2 - p1); since a > 0 the smaller t comes
    // first, which gives the order from p1.
    const double ts[2] = {(-b - sq) / (2.0 * a), (-b + sq) / (2.0 * a)};
    const double angTol = tol > 0.0 ? tol / m_r : 1e-12;
    int n = 0;
    for (int k = 0; k < (disc == 0.0 ? 1 : 2); ++k) {
        const double t = ts[k];
        if (t < -tol || t > 1.0 + tol)
            continue;
        const CDPoint p(p1.x + t * dx, p1.y + t * dy);
        if (!ContainsAngle(std::atan2(p.y - m_cy, p.x - m_cx), angTol))
            continue;
        out[n++] = p;
    }
    return n;
}

// The radius comes from s alone; e supplies only its angle. Clockwise from 90 to 0 degrees is
// stored as 0 to 90 with m_bReversed set.
CArc CArc::FromEnds(double cx, double cy, const CDPoint& s, const CDPoint& e, bool ccw) {
    const double r = std::hypot(s.x - cx, s.y - cy);
    const double as = std::atan2(s.y - cy, s.x - cx);
    const double ae = std::atan2(e.y - cy, e.x - cx);
    CArc arc;
    arc.m_cx = cx;
    arc.m_cy = cy;
    arc.m_r = r;
    if (ccw) {
        arc.m_a0 = NormalizeAngle(as);
        arc.m_a1 = arc.m_a0 + NormalizeAngle(ae - as);
        arc.m_bReversed = false;
    } else {
        arc.m_a0 = NormalizeAngle(ae);
        arc.m_a1 = arc.m_a0 + NormalizeAngle(as - ae);
        arc.m_bReversed = true;
    }
    return arc;
}

std::vector<CDPoint> CArc::Discretize(double maxStep) const {
    const double sweep = GetSweep();
    // A sweep of 1.0 with maxStep 0.3 gives 4 steps and 5 points; a zero sweep still gives two,
    // coincident, points.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(maxStep, 1e-6))));
    std::vector<CDPoint> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        pts.push_back(GetMid(m_bReversed ? 1.0 - t : t));
    }
    return pts;
}
