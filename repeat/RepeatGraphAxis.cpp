/*
 * Chooses round grid steps for a set of values, widens their range to whole steps and maps world
 * values to pixels. MakeAxis builds each axis from the step helpers, and CGraphScale::Set must
 * receive both axes before ToPixel is used.
 */
#include "RepeatGraphAxis.h"

#include <RepeatSearch.h>

#include <algorithm>
#include <cmath>

namespace repgraph {

// For d = 37, x is 7.4 and b is 1, so the step is 5; for d = 2, x is 0.4, b is 0.1 and the step is
// 0.2.
double NiceStep(double d) {
    if (!(d > 0.0) || !std::isfinite(d))
        return 1.0;
    const double x = d / 5.0;
    const double l = std::log10(x);
    // trunc rounds towards zero, so negative logarithms need one more taken off to get b below x.
    double e = std::trunc(l);
    if (l < 0.0)
        e -= 1.0;
    const double b = std::pow(10.0, e);
    const double c = x / b;
    if (c > 5.0)
        return 5.0 * b;
    if (c > 2.0)
        return 2.0 * b;
    return b;
}

double FloorToStep(double step, double v) {
    return step * (std::trunc(v / step) - (v < 0.0 ? 1.0 : 0.0));
}

double CeilToStep(double step, double v) {
    // floor equals truncation for v >= 0; below 0 it keeps the end above v by one step at most
    return step * (std::floor(v / step) + 1.0);
}

Axis MakeAxis(const std::vector<double>& values) {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (double v : values) {
        if (!IsRepValue(v) || !std::isfinite(v))
            continue;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    Axis a;
    if (!any)
        return a;
    const double width = hi - lo;
    // If all values are 40, the width is 0 and the step comes from 40 itself: step 5, axis 40 to
    // 45.
    a.step = NiceStep(width > 0.0 ? width : (lo != 0.0 ? std::fabs(lo) : 1.0));
    a.min = FloorToStep(a.step, lo);
    a.max = CeilToStep(a.step, hi);
    return a;
}

void CGraphScale::Set(const QRect& client, const Axis& x, const Axis& y) {
    m_rc = client;
    m_x = x;
    m_y = y;
    m_nMarginX = client.width() / 16;
    m_nMarginY = client.height() / 16;
    // An axis without width gets scale 0, which avoids a division by zero.
    m_dXScale = x.max > x.min ? (client.width() - 2.0 * m_nMarginX) / (x.max - x.min) : 0.0;
    m_dYScale = y.max > y.min ? (client.height() - 2.0 * m_nMarginY) / (y.max - y.min) : 0.0;
}

namespace {
int ClampPixel(double v) {
    constexpr double kLimit = 1.0e6; // far outside any screen, well inside int
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}
} // namespace

bool CGraphScale::ToPixel(double x, double y, QPoint* out) const {
    if (!IsRepValue(x) || !IsRepValue(y) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    const double px = m_rc.left() + 1.5 * m_nMarginX + (x - m_x.min) * m_dXScale;
    // Pixel rows grow downwards, so y is subtracted from the bottom.
    const double py = m_rc.top() + m_rc.height() - 1.5 * m_nMarginY - (y - m_y.min) * m_dYScale;
    *out = QPoint(ClampPixel(px), ClampPixel(py));
    return true;
}

} // namespace repgraph
