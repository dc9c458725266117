// The axes of the planning graphs (the seepage results, the Newmark time history), drawn into a
// rectangle with y down: a value range with a margin and the plot area with its frame, titles, ticks
// and tick values.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

class QPainter;

namespace GraphAxes {

// A value range with a margin, never empty; missing values (DVK_NODATA or not finite) are left out.
struct Range {
    double lo = 0, hi = 1;
    void Take(double v);
    // fromZero: the range reaches 0 and gets its margin above only.
    void Finish(bool fromZero);
    double At(double v, double a, double b) const { return a + (v - lo) / (hi - lo) * (b - a); }
    bool used = false;
};

// The plot area of a graph: the rectangle less room for the axis texts, with the font sized to the
// rectangle (printed frames are in twips, dialogs and pictures in pixels) unless a text size is given.
struct Plot {
    QRectF area;
    double text;
    Plot(QPainter& p, const QRectF& r, bool rightAxis, double textSize = 0.0);
    void Frame(QPainter& p, const QString& xTitle, const QString& yTitle, const QString& y2Title) const;
    // Ticks and values: x along the bottom, y on the left (or right) side; log: the values are powers
    // of ten.
    void XTicks(QPainter& p, const Range& x, bool log = false) const { Ticks(p, x, true, false, log); }
    void YTicks(QPainter& p, const Range& y, bool right = false, bool log = false) const {
        Ticks(p, y, false, right, log);
    }

private:
    void Ticks(QPainter& p, const Range& v, bool horizontal, bool right, bool log) const;
    // One tick at the share `at` of the axis with its value; power: the value is an exponent of ten.
    void Tick(QPainter& p, double at, const QString& label, bool horizontal, bool right, bool power) const;
};

} // namespace GraphAxes
