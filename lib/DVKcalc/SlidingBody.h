// The sliding body of a slip surface: which of the places where the surface meets the ground bound it.
//
// Between two successive meeting places (crossings of the ground, crossings of a vertical face, a ground
// vertex the surface passes through) the surface lies wholly below the ground, with soil above it, or
// wholly above it. Each stretch below the ground is a body of its own, also where two of them touch at a
// ground vertex: a toe circle whose full circle runs on under the ground in front of the toe bounds the
// slope's mass (crest to toe) and a separate lens in front of it. The sliding body is the stretch that
// can slide: the one with the largest driving tendency, its soil area times the fall between its ends
// over its chord (the sine of the chord's inclination). A lens under level ground (both ends at one
// elevation) has none, whatever its area; only where no stretch has any (every one lies under level
// ground) the largest area decides. Its two ends are the ends of the surface. A surface that meets the
// ground only twice is the one stretch between them, as before.
// The engine's slicer and the search's arc filter both use this, so that a search filters the same mass
// it computes.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace dvkcalc {

// ∫ over [a, b] of a polyline y(x) (points with x and y, x not decreasing; a vertical segment adds
// nothing), clipped to the polyline's range.
template <class Pt> double PolylineIntegral(const std::vector<Pt>& line, double a, double b) {
    double sum = 0.0;
    for (size_t i = 1; i < line.size(); ++i) {
        const Pt& p = line[i - 1];
        const Pt& q = line[i];
        const double lo = std::max(a, p.x), hi = std::min(b, q.x);
        if (hi <= lo || q.x <= p.x)
            continue;
        const double k = (q.y - p.y) / (q.x - p.x);
        sum += (hi - lo) * (p.y + k * (0.5 * (lo + hi) - p.x));
    }
    return sum;
}

// ∫ over [a, b] of the lower half-circle y = yc - sqrt(r² - (x - xc)²) (a and b within its x range).
inline double LowerArcIntegral(double xc, double yc, double r, double a, double b) {
    auto F = [&](double x) {
        const double u = std::clamp(x - xc, -r, r);
        return yc * x - 0.5 * (u * std::sqrt(std::max(0.0, r * r - u * u)) + r * r * std::asin(u / r));
    };
    return F(b) - F(a);
}

// From the meeting places `xs` (any order, repeats allowed; sorted on return), depth(x) the height of the
// ground above the surface at x (> 0: the surface lies below the ground), height(x) the surface's own
// elevation at x and area(a, b) the area of soil above the surface over [a, b], the ends xL < xR of the
// sliding body. Stretches narrower than 1e-6 m are no body. Returns false when no stretch lies below the
// ground.
template <class Depth, class Height, class Area>
bool SlidingBody(std::vector<double>& xs, Depth&& depth, Height&& height, Area&& area, double& xL,
                 double& xR) {
    std::sort(xs.begin(), xs.end());
    int found = 0;
    double bestDrive = 0.0, bestArea = 0.0;
    // the driving tendency of a body: its area times the sine of its chord's inclination
    auto drive = [&](double a, double b, double s) {
        const double fall = std::abs(height(b) - height(a));
        return s * fall / std::hypot(b - a, fall);
    };
    double a = 0.0;
    bool haveA = false;
    for (double b : xs) {
        if (!haveA) {
            a = b;
            haveA = true;
            continue;
        }
        if (b - a <= 1e-9)
            continue; // the same place found on two ground segments
        if (b - a >= 1e-6 && depth(0.5 * (a + b)) > 0.0) {
            if (found == 1) { // a second body: the driving tendencies decide, then the areas
                bestArea = area(xL, xR);
                bestDrive = drive(xL, xR, bestArea);
            }
            if (found == 0) {
                xL = a;
                xR = b;
            } else {
                const double s = area(a, b), d = drive(a, b, s);
                // a drive below 1e-9 of the area counts as none (rounding of the ends on level ground)
                const double tiny = 1e-9 * std::max(s, bestArea);
                const bool better = (d > tiny || bestDrive > tiny) ? d > bestDrive : s > bestArea;
                if (better) {
                    xL = a;
                    xR = b;
                    bestArea = s;
                    bestDrive = d;
                }
            }
            ++found;
        }
        a = b;
    }
    return found > 0;
}

} // namespace dvkcalc
