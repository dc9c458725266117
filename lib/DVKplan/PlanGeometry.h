// Plane geometry of the countermeasure trials: ground lines and works profiles are polylines over x
// (x non-decreasing), in metres. Volumes are per metre run and exact for polylines: the difference of
// two polylines is linear between their joined breakpoints, so each piece is integrated in closed form.
#pragma once

#include "CalcSection.h"

#include <optional>
#include <vector>

class CPlanGeometry {
public:
    using Point = dvkcalc::CDPoint2;
    using Polyline = std::vector<Point>;

    struct SVolumes {
        double dCut = 0.0;  // integral of max(0, before - after)
        double dFill = 0.0; // integral of max(0, after - before)
    };

    // y of the polyline at x by linear interpolation; nullopt outside its x range (or when empty).
    static std::optional<double> YAt(const Polyline& line, double x);

    // Every crossing of two polylines, ordered by the segment of a and then along it.
    static Polyline Intersections(const Polyline& a, const Polyline& b);

    // The lower (upper) of base and other over base's x range: other counts only where both exist.
    // The crossings become vertices; where other does not reach below (above) base, base's own
    // vertices are kept as they are.
    static Polyline LowerEnvelope(const Polyline& base, const Polyline& other);
    static Polyline UpperEnvelope(const Polyline& base, const Polyline& other);

    // The polyline moved by dy.
    static Polyline OffsetY(const Polyline& line, double dy);

    // From `from` along the direction (dx, dy): the nearest point ahead where the ray meets target;
    // nullopt when it never does (or the direction is zero).
    static std::optional<Point> Extend(Point from, double dx, double dy, const Polyline& target);

    // Whether the line lies above the ground somewhere by more than 1e-9 (a water line of a pond or
    // reservoir standing over the ground).
    static bool StandsAbove(const Polyline& line, const Polyline& ground);

    // Signed area of a closed polygon (shoelace; positive anticlockwise).
    static double Area(const Polyline& polygon);

    // Cut and fill between the ground before and after the works, over the x range both cover.
    static SVolumes Volumes(const Polyline& before, const Polyline& after);

private:
    static Polyline Envelope(const Polyline& base, const Polyline& other, bool lower);
};
