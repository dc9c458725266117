// Geometry of the trial circles of the critical-circle search: where a circle's slip arc meets the
// ground, how deep it goes, and whether it crosses a line segment or enters a polygon. The slip arc
// of a circle (centre xc, yc, radius r, metres) is the lower half-circle y = yc - sqrt(r² - (x - xc)²)
// between the two crossings xl < xr with the ground surface that bound its sliding body (SlidingBody.h:
// the engine computes the same mass). All tests are exact (no sampling).
#pragma once

#include <vector>

struct RepPoint {
    double x = 0.0;
    double y = 0.0;
};
using RepPolyline = std::vector<RepPoint>;

struct TrialCircle {
    double xc = 0.0;
    double yc = 0.0;
    double r = 0.0;
};

// The slip arc of a circle: its ends on the ground and its greatest depth below the ground.
struct SlipArc {
    double xl = 0.0;
    double xr = 0.0;
    double yl = 0.0;
    double yr = 0.0;
    double depth = 0.0;
};

namespace RepGeom {

// y of the lower half-circle at x (x must lie within [xc - r, xc + r]).
double ArcY(const TrialCircle& c, double x);

// Ground elevation at x on a polyline ordered left to right; false outside its x range.
bool GroundY(const RepPolyline& ground, double x, double& y);

// The slip arc of the circle on the ground; false when no stretch of the lower half-circle lies below
// the ground.
bool FindSlipArc(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc);

// The greatest depth of the slip arc below the ground (arc.depth), from its ends.
void ArcDepth(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc);

// Finds the slip arcs of many circles on one ground. The terms of each ground segment's crossing that
// depend only on the centre are computed once per centre and shared by the circles of that centre (the
// radii of a grid centre), and the scratch space is kept, so a circle costs no heap allocation. The
// results are those of FindSlipArc, bit for bit. One object serves one thread; the ground must outlive
// it and stay unchanged while it is used.
class CSlipArcFinder {
public:
    // The ends of the slip arc, without its depth (ArcDepth); false as FindSlipArc.
    bool FindEnds(const TrialCircle& c, const RepPolyline& ground, SlipArc& arc);

private:
    struct Segment {
        double ax, ay, dx, dy; // start and direction
        double xlo, xhi;       // x span
        double A, B, F;        // |d|², 2 f·d, |f|² with f = start - centre
        double BB, A4;         // B², 4A
    };
    void SetCentre(const RepPolyline& ground, double xc, double yc);

    const RepPolyline* m_pGround = nullptr;
    double m_xc = 0.0, m_yc = 0.0;
    double m_rMiss = 0.0; // radii below this (with a margin for rounding) cannot meet the ground
    std::vector<Segment> m_segs;
    std::vector<RepPoint> m_meets;
    std::vector<double> m_xs;
};

// Does the slip arc cross or touch the segment a-b?
bool ArcCrossesSegment(const TrialCircle& c, const SlipArc& arc, RepPoint a, RepPoint b);

// Does some stretch of the slip arc lie strictly inside the closed polygon (touching its boundary
// does not count)?
bool ArcEntersPolygon(const TrialCircle& c, const SlipArc& arc, const RepPolyline& polygon);

// Point strictly inside a closed polygon (points on the boundary, within 1e-9 m, are outside).
bool PointInPolygon(const RepPolyline& polygon, RepPoint p);

// The circle through a and b of radius r whose centre lies above the chord (the one whose lower arc
// passes both points); false when the points are farther apart than 2r or coincide.
bool CircleThroughTwoPoints(RepPoint a, RepPoint b, double r, TrialCircle& out);

} // namespace RepGeom
