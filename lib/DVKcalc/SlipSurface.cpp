/*
 * Builds and queries a slip surface held as a chain of line and arc pieces ordered by increasing
 * x. A trial circle becomes one arc over its whole diameter; a drawn surface is made by Build,
 * which walks the points from left to right and turns each segment style into a line or an arc.
 * Styles that continue tangentially read the piece appended last, so the order of building
 * matters. FindPiece and YAt rely on the left-to-right order, and Mirrored reverses the chain to
 * keep it.
 */
#include "SlipSurface.h"

#include <algorithm>
#include <cmath>

using dvkcalc::CDPoint2;

namespace {

// Slack for x at the two ends of the surface, and the radius an arc must exceed.
constexpr double kEps = 1e-9;

struct Vec {
    double x, y;
};
Vec Sub(CDPoint2 a, CDPoint2 b) {
    return {a.x - b.x, a.y - b.y};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
Vec Unit(Vec v) {
    double n = std::hypot(v.x, v.y);
    // Coincident points give the horizontal direction instead of a division by zero.
    return n > 0 ? Vec{v.x / n, v.y / n} : Vec{1, 0};
}
// Normal turned 90 degrees to the left: upwards for a direction with dx > 0.
Vec LeftNormal(Vec d) {
    return {-d.y, d.x};
}

// Direction of travel of a piece at its end (right end).
Vec EndDirection(const CCalcSlipPiece& p) {
    if (!p.bArc)
        return Unit(Sub(p.p2, p.p1));
    // Tangent of the lower arc at p2, travelling with x increasing.
    Vec r{p.p2.x - p.dXc, p.p2.y - p.dYc};
    // The radius vector turned 90 degrees to the left: at the lowest point r = (0, -R) gives (1,
    // 0).
    return Unit(Vec{-r.y, r.x});
}

// The circle tangent at `touch` to the direction whose left normal is `nrm`, through `other`.
bool TangentCircle(CDPoint2 touch, Vec nrm, CDPoint2 other, double& r, CDPoint2& centre) {
    Vec v = Sub(other, touch);
    // The centre is touch + r·nrm, and equal distance to `other` gives |v|² = 2r(nrm·v). With
    // touch (0, 0), nrm (0, 1) and other (3, 1), den is 2 and r = 10 / 2 = 5. A point on the
    // tangent itself has no such circle; one on the far side gives a negative r, which arcOk in
    // Build rejects.
    double den = 2 * Dot(nrm, v);
    if (std::abs(den) < 1e-12)
        return false;
    r = Dot(v, v) / den;
    centre = {touch.x + r * nrm.x, touch.y + r * nrm.y};
    return true;
}

} // namespace

CCalcSlipSurface CCalcSlipSurface::Circle(double xc, double yc, double r, int strengthType) {
    CCalcSlipSurface s;
    s.SetCircle(xc, yc, r, strengthType);
    return s;
}

void CCalcSlipSurface::SetCircle(double xc, double yc, double r, int strengthType) {
    // The resized vector may still hold a piece of an earlier surface, so every field is written.
    // The extension settings stay as they were.
    m_aPieces.resize(1);
    CCalcSlipPiece& p = m_aPieces[0];
    p.p1 = {xc - r, yc};
    p.p2 = {xc + r, yc};
    p.bArc = true;
    p.dXc = xc;
    p.dYc = yc;
    p.dR = r;
    p.nStrengthType = strengthType;
    p.nArcIndex = 0;
    m_nArcs = 1;
}

void CCalcSlipSurface::AddLine(CDPoint2 p1, CDPoint2 p2, int strengthType) {
    CCalcSlipPiece p;
    p.p1 = p1;
    p.p2 = p2;
    p.nStrengthType = strengthType;
    m_aPieces.push_back(p);
}

void CCalcSlipSurface::AddArc(CDPoint2 p1, CDPoint2 p2, double xc, double yc, double r, int strengthType) {
    CCalcSlipPiece p;
    p.p1 = p1;
    p.p2 = p2;
    p.bArc = true;
    p.dXc = xc;
    p.dYc = yc;
    p.dR = r;
    p.nStrengthType = strengthType;
    p.nArcIndex = m_nArcs++;
    m_aPieces.push_back(p);
}

int CCalcSlipSurface::Build(const std::vector<CDPoint2>& pointsIn, const std::vector<int>& styles,
                            const std::vector<int>& strengthTypes) {
    // Clear keeps the extension settings. A return of 0 further down leaves the pieces built so
    // far, so the surface is usable only after a 1.
    Clear();
    // A working copy, since style 4 moves a point.
    std::vector<CDPoint2> pts = pointsIn;
    const int n = (int)pts.size();
    if (n < 2)
        return 0;
    // Missing entries mean a straight segment and, below, strength type 2.
    auto style = [&](int i) { return i < (int)styles.size() ? styles[i] : 0; };
    auto strength = [&](int i) { return i < (int)strengthTypes.size() ? strengthTypes[i] : 2; };
    // An arc from a to b on the lower half of the circle with centre c.
    auto arcOk = [](CDPoint2 a, CDPoint2 b, CDPoint2 c, double r) {
        return r > kEps && a.x < b.x && a.y <= c.y + 1e-6 && b.y <= c.y + 1e-6;
    };
    int i = 0;
    while (i < n - 1) {
        const int st = style(i);
        const int str = strength(i);
        if (st == 1) {
            if (i + 2 >= n)
                return 0;
            // Circle through three points.
            CDPoint2 a = pts[i], b = pts[i + 1], c = pts[i + 2];
            // Four times the signed area of the triangle a, b, c: zero for points on one line,
            // which have no circle.
            double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
            if (std::abs(d) < 1e-12)
                return 0;
            double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
            CDPoint2 o{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                       (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
            double r = std::hypot(a.x - o.x, a.y - o.y);
            if (!arcOk(a, c, o, r) || b.y > o.y + 1e-6)
                return 0;
            AddArc(a, c, o.x, o.y, r, str);
            // The arc uses up two segments, so the style and strength given at its middle point
            // are not read.
            i += 2;
        } else if (st == 2) {
            // Point + tangent: tangent to the previous piece at pts[i].
            if (m_aPieces.empty())
                return 0;
            double r;
            CDPoint2 o;
            if (!TangentCircle(pts[i], LeftNormal(EndDirection(m_aPieces.back())), pts[i + 1], r, o) ||
                !arcOk(pts[i], pts[i + 1], o, r))
                return 0;
            AddArc(pts[i], pts[i + 1], o.x, o.y, r, str);
            i += 1;
        } else if (st == 3) {
            // Tangent + point: tangent at pts[i+1] to the next segment.
            if (i + 2 >= n)
                return 0;
            double r;
            CDPoint2 o;
            if (!TangentCircle(pts[i + 1], LeftNormal(Unit(Sub(pts[i + 2], pts[i + 1]))), pts[i], r, o) ||
                !arcOk(pts[i], pts[i + 1], o, r))
                return 0;
            AddArc(pts[i], pts[i + 1], o.x, o.y, r, str);
            i += 1;
        } else if (st == 4 || st == 5) {
            // Tangent + tangent: tangent to the previous piece and to the next segment; with 4 the end slides
            // along the next segment, with 5 the start slides back along the previous one.
            if (m_aPieces.empty() || m_aPieces.back().bArc || i + 2 >= n)
                return 0;
            Vec d1 = EndDirection(m_aPieces.back());
            Vec d2 = Unit(Sub(pts[i + 2], pts[i + 1]));
            Vec n1 = LeftNormal(d1), n2 = LeftNormal(d2);
            // The circle touches both lines, so its centre lies r along n1 from the first and r
            // along n2 from the second; solving for r leaves 1 - n1·n2 as divisor. It vanishes
            // when both directions agree and there is no corner to round.
            double den = 1.0 - Dot(n1, n2);
            if (den < 1e-12)
                return 0;
            CDPoint2 p = pts[i], q = pts[i + 1];
            if (st == 4) {
                // With p (0, 4), n1 (0.8, 0.6), q (3, 0) and n2 (0, 1), den is 0.4, r = 4 / 0.4 =
                // 10, the centre (8, 10) and the new end t (8, 0).
                double r = Dot(n2, Sub(p, q)) / den;
                CDPoint2 o{p.x + r * n1.x, p.y + r * n1.y};
                CDPoint2 t{o.x - r * n2.x, o.y - r * n2.y};
                if (!arcOk(p, t, o, r))
                    return 0;
                AddArc(p, t, o.x, o.y, r, str);
                // The next segment must start where the arc now ends.
                pts[i + 1] = t;
            } else {
                double r = Dot(n1, Sub(q, p)) / den;
                CDPoint2 o{q.x + r * n2.x, q.y + r * n2.y};
                CDPoint2 t{o.x - r * n1.x, o.y - r * n1.y};
                if (!arcOk(t, q, o, r) || t.x <= m_aPieces.back().p1.x)
                    return 0;
                // The previous line is cut back to the tangent point to keep the chain joined; the
                // check above ensures that it still runs to the right.
                m_aPieces.back().p2 = t;
                AddArc(t, q, o.x, o.y, r, str);
            }
            i += 1;
        } else {
            if (pts[i + 1].x <= pts[i].x)
                return 0;
            AddLine(pts[i], pts[i + 1], str);
            i += 1;
        }
    }
    return 1;
}

bool CCalcSlipSurface::IsArcLineArc() const {
    if (m_nArcs == 0 || m_aPieces.size() < 2)
        return false;
    size_t n = m_aPieces.size();
    for (size_t i = 1; i + 1 < n; ++i)
        if (m_aPieces[i].bArc)
            return false;
    // at least one straight piece
    for (const CCalcSlipPiece& p : m_aPieces)
        if (!p.bArc)
            return true;
    return false;
}

int CCalcSlipSurface::FindPiece(double x) const {
    const int n = (int)m_aPieces.size();
    if (n == 0 || x < m_aPieces.front().p1.x - kEps || x > m_aPieces.back().p2.x + kEps)
        return -1;
    // Finds the first piece whose right end is not left of x, so a joint belongs to the piece on
    // its left.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (x > m_aPieces[mid].p2.x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

double CCalcSlipSurface::YAt(double x) const {
    int i = FindPiece(x);
    return i < 0 ? DVK_NODATA : m_aPieces[i].YAt(x);
}

CCalcSlipSurface CCalcSlipSurface::Mirrored() const {
    CCalcSlipSurface m;
    for (auto it = m_aPieces.rbegin(); it != m_aPieces.rend(); ++it) {
        CCalcSlipPiece p = *it;
        // Negating x swaps the ends: a piece from 2 to 5 becomes one from -5 to -2. Walking the
        // chain backwards keeps x increasing.
        CDPoint2 a{-it->p2.x, it->p2.y}, b{-it->p1.x, it->p1.y};
        p.p1 = a;
        p.p2 = b;
        p.dXc = -it->dXc;
        m.m_aPieces.push_back(p);
    }
    m.m_nArcs = m_nArcs;
    // Arcs are renumbered from the new left end.
    int k = 0;
    for (CCalcSlipPiece& p : m.m_aPieces)
        p.nArcIndex = p.bArc ? k++ : -1;
    m.m_nStretchTypeTail = m_nStretchTypeHead;
    m.m_nStretchTypeHead = m_nStretchTypeTail;
    m.m_dStretchAngleTail = m_dStretchAngleHead;
    m.m_dStretchAngleHead = m_dStretchAngleTail;
    m.m_nStretchStrengthTail = m_nStretchStrengthHead;
    m.m_nStretchStrengthHead = m_nStretchStrengthTail;
    return m;
}
