/*
 * Keeps the process-wide document version that QuorSetDocVer changes and QuorGetDocVer reports,
 * together with stateless helpers for ranges, angles and decimal rounding.
 */
#include "DvkInputTypes.h"

#include <cmath>

namespace {
int s_nDocVer = DocVer::current;
}

void QuorSetDocVer(int version) {
    s_nDocVer = version;
}
int QuorGetDocVer() {
    return s_nDocVer;
}

bool IsRangeValue(double min, double max, double v, double tol) {
    if (min > max)
        std::swap(min, max);
    return v >= min - tol && v <= max + tol;
}

double MyAtan(double dy, double dx) {
    return std::atan2(dy, dx);
}

double NormalizeAngle(double a) {
    const double twoPi = 2.0 * M_PI;
    a = std::fmod(a, twoPi);
    if (a < 0.0)
        a += twoPi;
    // A tiny negative angle such as -1e-20 plus 2*pi rounds to 2*pi itself; this brings it back to
    // 0 and keeps the upper bound exclusive.
    if (a >= twoPi)
        a -= twoPi;
    return a;
}

double RoundValuePerAny(double value, double step) {
    // Written as a negation so that a NaN step also returns the value unchanged.
    if (!(step > 0.0))
        return value;
    return std::round(value / step) * step;
}

double RoundExpValue(double v, int n) {
    if (v == 0.0 || !std::isfinite(v) || n <= 0)
        return v;
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // For 1234.5 and n = 3, e is 3 and scale 0.1, so 123.45 rounds to 123 and gives 1230.
    const double scale = std::pow(10.0, n - 1 - e);
    return std::round(v * scale) / scale;
}

void GetExpValue(double v, double& mantissa, int& exponent) {
    if (v == 0.0 || !std::isfinite(v)) {
        mantissa = 0.0;
        exponent = 0;
        return;
    }
    exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    mantissa = v / std::pow(10.0, exponent);
    // guard against 9.9999999 / 10.0 from the logarithm's rounding
    if (std::fabs(mantissa) >= 10.0 - 1e-12) {
        mantissa /= 10.0;
        ++exponent;
    } else if (std::fabs(mantissa) < 1.0) {
        mantissa *= 10.0;
        --exponent;
    }
}
