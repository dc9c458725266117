// The axis maths of the repeated-arc result graph: a round grid step for a value range, the range
// widened to whole steps, and world values to pixels. Missing values (-9.0e32 and beyond) never take
// part; an empty or zero-width range still gives a sound axis; pixels are clamped so that a value far
// outside the axis cannot overflow an int.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>

#include <vector>

namespace repgraph {

// A round step for a range d: 1, 2 or 5 times a power of ten, about d / 5 (d > 0).
double NiceStep(double d);
// v rounded down to a whole step (one step more below for negative values).
double FloorToStep(double step, double v);
// The next whole step above v (an exact multiple gets one step more).
double CeilToStep(double step, double v);

struct Axis {
    double min = 0.0, max = 1.0, step = 0.2;
};
// The axis of the present values: range widened to whole steps. No values: 0 to 1; all values
// equal: the steps around that value.
Axis MakeAxis(const std::vector<double>& values);

// The plot area of a client rectangle: margins of 1/16 of its size; the axes' ranges fill the
// rectangle less two margins, starting one and a half margins in.
class CGraphScale {
public:
    void Set(const QRect& client, const Axis& x, const Axis& y);
    // False (and no point) for a missing value.
    bool ToPixel(double x, double y, QPoint* out) const;
    const Axis& X() const { return m_x; }
    const Axis& Y() const { return m_y; }

private:
    QRect m_rc;
    Axis m_x, m_y;
    int m_nMarginX = 0, m_nMarginY = 0;
    double m_dXScale = 0.0, m_dYScale = 0.0;
};

} // namespace repgraph
