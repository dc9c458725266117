/*
 * Scales and draws graph axes in a painter's rectangle. A Range first takes all values and is then
 * finished once, which adds its margin; Plot reserves room for the texts and sets the painter's
 * font, and the frame and ticks are drawn from both. All distances are multiples of the text size,
 * so the layout scales with the figure. The pen set by Frame and the font set by the constructor
 * are reused by the ticks, so the order of calls matters.
 */
#include "GraphAxes.h"

#include "DvkTypes.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace GraphAxes {

namespace {
// Chosen so that quarter steps stay distinct: a span of 5 gives one decimal, a span of 0.3 gives
// two.
int Decimals(const Range& v) {
    const double span = v.hi - v.lo;
    return span >= 20 ? 0 : span >= 2 ? 1 : span >= 0.2 ? 2 : span >= 0.02 ? 3 : 4;
}
} // namespace

void Range::Take(double v) {
    if (!std::isfinite(v) || v <= DVK_NODATA)
        return;
    // The first value replaces the default 0 to 1, which otherwise stays as the range of an empty
    // graph.
    if (!used)
        lo = hi = v, used = true;
    lo = std::min(lo, v), hi = std::max(hi, v);
}

void Range::Finish(bool fromZero) {
    if (fromZero)
        lo = std::min(lo, 0.0);
    // A flat range is widened so that At never divides by zero: a single value 5 becomes 5 to 5.5,
    // and 0 becomes 0 to 1.
    if (hi - lo < 1e-12)
        hi = lo + (lo == 0 ? 1.0 : std::abs(lo) * 0.1);
    // Values 2 to 10 end as 1.6 to 10.4, or as 0 to 10.5 from zero. Each call adds a further
    // margin, so call it once.
    const double pad = (hi - lo) * 0.05;
    hi += pad;
    if (!fromZero)
        lo -= pad;
}

Plot::Plot(QPainter& p, const QRectF& r, bool rightAxis, double textSize) {
    // A height of 300 gives a text size of 15; small figures stop at 6.
    text = textSize > 0.0 ? textSize : std::max(6.0, r.height() / 20.0);
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(text));
    p.setFont(f);
    const double left = text * 4.5, right = rightAxis ? text * 4.5 : text, top = text * 2.2,
                 bottom = text * 3.2;
    area = QRectF(r.left() + left, r.top() + top, r.width() - left - right, r.height() - top - bottom);
}

// The frame and the axis titles: below the tick values and above the plot, each clear of the figure's
// border by a third of a line.
void Plot::Frame(QPainter& p, const QString& xTitle, const QString& yTitle, const QString& y2Title) const {
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    p.drawText(QRectF(area.left(), area.bottom() + text * 1.45, area.width(), text * 1.4), Qt::AlignCenter,
               xTitle);
    p.drawText(QRectF(area.left() - text * 4.2, area.top() - text * 1.85, text * 12, text * 1.4),
               Qt::AlignLeft, yTitle);
    if (!y2Title.isEmpty())
        p.drawText(QRectF(area.right() - text * 7.8, area.top() - text * 1.85, text * 12, text * 1.4),
                   Qt::AlignRight, y2Title);
}

// A log axis (values are exponents of ten, its ends whole decades) is ticked at the decades and
// labelled 10 with the exponent raised; a linear one at four equal steps.
void Plot::Ticks(QPainter& p, const Range& v, bool horizontal, bool right, bool log) const {
    if (log) {
        // The small tolerance keeps a decade at the very end that rounding has moved slightly,
        // such as 2.9999999999 for 3.
        const int e0 = static_cast<int>(std::ceil(v.lo - 1e-9)),
                  e1 = static_cast<int>(std::floor(v.hi + 1e-9));
        // Rounds a sixth of the span up, so at most seven labels appear: -8 to 4 is ticked at
        // every second decade.
        const int step = std::max(1, (e1 - e0 + 5) / 6);
        for (int e = e0; e <= e1; e += step)
            Tick(p, (e - v.lo) / (v.hi - v.lo), QString::number(e), horizontal, right, true);
        return;
    }
    const int n = 4;
    for (int i = 0; i <= n; ++i)
        Tick(p, 1.0 * i / n, QString::number(v.lo + (v.hi - v.lo) * i / n, 'f', Decimals(v)), horizontal,
             right, false);
}

void Plot::Tick(QPainter& p, double at, const QString& label, bool horizontal, bool right, bool power) const {
    QRectF box;
    Qt::Alignment align;
    if (horizontal) {
        const double x = area.left() + area.width() * at;
        p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() - text * 0.4));
        box = QRectF(x - text * 3, area.bottom() + text * 0.1, text * 6, text * 1.2);
        align = Qt::AlignHCenter;
    } else {
        // The painter's y runs down, so a larger share moves up from the bottom edge.
        const double y = area.bottom() - area.height() * at;
        const double x0 = right ? area.right() : area.left();
        p.drawLine(QPointF(x0, y), QPointF(x0 + (right ? -1 : 1) * text * 0.4, y));
        box = right ? QRectF(area.right() + text * 0.2, y - text * 0.6, text * 4.2, text * 1.2)
                    : QRectF(area.left() - text * 4.4, y - text * 0.6, text * 4.2, text * 1.2);
        align = right ? Qt::AlignLeft : Qt::AlignRight;
    }
    if (!power) {
        p.drawText(box, align | Qt::AlignVCenter, label);
        return;
    }
    const QFont base = p.font();
    QFont small = base;
    // Relies on the constructor having set the font by pixel size, as pixelSize gives -1 for a
    // font set in points.
    small.setPixelSize(std::max(1, static_cast<int>(base.pixelSize() * 0.7)));
    const QString ten = QStringLiteral("10");
    const double wTen = QFontMetricsF(base).horizontalAdvance(ten),
                 wExp = QFontMetricsF(small).horizontalAdvance(label);
    // Compares align with bare horizontal flags, so vertical centring must not be added to it
    // earlier.
    const double x = align == Qt::AlignLeft    ? box.left()
                     : align == Qt::AlignRight ? box.right() - wTen - wExp
                                               : box.center().x() - (wTen + wExp) / 2;
    p.drawText(QRectF(x, box.top(), wTen, box.height()), Qt::AlignLeft | Qt::AlignVCenter, ten);
    p.setFont(small);
    p.drawText(QRectF(x + wTen, box.top() - box.height() * 0.35, wExp + 1, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, label);
    // The next tick reads its base font from the painter; without this, the labels would shrink
    // from tick to tick.
    p.setFont(base);
}

} // namespace GraphAxes
