// Points and arcs of the section: CDPoint is a world point (x, y in metres, either coordinate may be
// the missing value -9.0e32) with an integer flag; Point2D is a bare (x, y) pair; CArc is a circular
// arc given by centre, radius and start/end angle (radians, counter-clockwise from +x, running
// counter-clockwise from the start angle to the end angle).
#pragma once

#include "DvkInputTypes.h"

#include <vector>

class CArchive;

class CDPoint {
public:
    CDPoint() = default;
    CDPoint(double px, double py, int flag = -1) : x(px), y(py), m_nFlag(flag) {}

    double x = DVK_NODATA;
    double y = DVK_NODATA;

    // Slip points of the MS-DOS import carry 1 or 2; in a slip drawing object -1 marks a plain vertex
    // and k >= 0 a point on arc k.
    void SetFlag(int flag) { m_nFlag = flag; }
    int GetFlag() const { return m_nFlag; }

    // Both coordinates present.
    BOOL IsValidPoint() const { return isvalids(x) && isvalids(y); }
    // Rounds x and y (when present) to n decimals.
    void SetDigit(int n);
    double Distance(const CDPoint& o) const;

    // Equal when both coordinates differ by at most CShape::small_limit (exact when it is 0).
    bool operator==(const CDPoint& o) const;
    bool operator!=(const CDPoint& o) const { return !(*this == o); }

    void Serialize(CArchive& ar);

private:
    int m_nFlag = -1;
};

struct Point2D {
    double x = 0.0;
    double y = 0.0;
    Point2D() = default;
    Point2D(double px, double py) : x(px), y(py) {}
    bool IsDefined(double missing) const { return x != missing && y != missing; }
    double GetDistance(const Point2D& o) const;
};
using Point2DArray = std::vector<Point2D>;

class CArc {
public:
    CArc() = default;
    CArc(double cx, double cy, double r, double a0, double a1)
        : m_cx(cx), m_cy(cy), m_r(r), m_a0(a0), m_a1(a1) {}

    double m_cx = DVK_NODATA; // centre x, m
    double m_cy = DVK_NODATA; // centre y, m
    double m_r = DVK_NODATA;  // radius, m
    double m_a0 = 0.0;        // start angle, rad
    double m_a1 = 0.0;        // end angle, rad (read as m_a1 + 2*pi when smaller than m_a0)

    // Angle span, always in [0, 2*pi].
    double GetSweep() const;
    CDPoint GetStart() const { return GetMid(0.0); }
    CDPoint GetEnd() const { return GetMid(1.0); }
    // Point at fraction t of the angle span.
    CDPoint GetMid(double t) const;
    // True when the angle a (any turn) lies inside the arc's span, widened by tol radians.
    bool ContainsAngle(double a, double tol = 1e-12) const;
    // Crossings of the arc with the segment p1-p2 (tol widens the segment's end parameters and the
    // arc's span), ordered from p1 towards p2. Returns 0, 1 or 2.
    int CrossAL(const CDPoint& p1, const CDPoint& p2, double tol, CDPoint out[2]) const;
    // The arc from s to e around centre c; ccw tells the running direction.
    static CArc FromEnds(double cx, double cy, const CDPoint& s, const CDPoint& e, bool ccw);
    // Points along the arc (both ends included) no further apart than maxStep radians.
    std::vector<CDPoint> Discretize(double maxStep) const;
    // True when the arc runs clockwise from its first to its last point in the slip surface order.
    bool m_bReversed = false;
};
