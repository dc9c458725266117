// The rounding of the unit filter on a value already known to need it, as one inline function: the
// calculation engine applies it to every slice force without a call per value.
#pragma once

#include "DvkTypes.h"

#include <algorithm>
#include <cmath>

// v rounded to steps of 1/scale (scale = 10^decimals) by `type`: 0 magnitude up, 1 magnitude down, 2 half
// away from zero. A missing or non-finite value comes back unchanged. Written without branches on the
// value, so that a loop rounding many values at one scale and type vectorises.
inline double RoundScaled(double v, double scale, int type) {
    const bool valid = v > DVK_NODATA && std::isfinite(v);
    const double m = std::fabs(valid ? v : 0.0) * scale;
    // a relative guard keeps 2.675 (stored as 2.67499...) on the decimal the text shows
    const double g = 1e-9 * std::max(1.0, m);
    const double r = type == 0 ? std::ceil(m - g) : (type == 1 ? std::floor(m + g) : std::floor(m + 0.5 + g));
    const double rounded = std::copysign(r / scale, v);
    return valid ? rounded : v;
}
