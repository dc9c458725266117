#include "GraphAxes.h"

#include "DvkTypes.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace GraphAxes {

namespace {
int Decimals(const Range& v) {
    const double span = v.hi - v.lo;
    return span >= 20 ? 0 : span >= 2 ? 1 : span >= 0.2 ? 2 : span >= 0.02 ? 3 : 4;
}
} // namespace

void Range::Take(double v) {
    if (!std::isfinite(v) || v <= DVK_NODATA)
        return;
    if (!used)
        lo = hi = v, used = true;
    lo = std::min(lo, v), hi = std::max(hi, v);
}

void Range::Finish(bool fromZero) {
    if (fromZero)
        lo = std::min(lo, 0.0);
    if (hi - lo < 1e-12)
        hi = lo + (lo == 0 ? 1.0 : std::abs(lo) * 0.1);
    const double pad = (hi - lo) * 0.05;
    hi += pad;
    if (!fromZero)
        lo -= pad;
}

Plot::Plot(QPainter& p, const QRectF& r, bool rightAxis, double textSize) {
    text = textSize > 0.0 ? textSize : std::max(6.0, r.height() / 20.0);
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(text));
    p.setFont(f);
    const double left = text * 4.5, right = rightAxis ? text * 4.5 : text, top = text * 1.6,
                 bottom = text * 2.6;
    area = QRectF(r.left() + left, r.top() + top, r.width() - left - right, r.height() - top - bottom);
}

void Plot::Frame(QPainter& p, const QString& xTitle, const QString& yTitle, const QString& y2Title) const {
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    p.drawText(QRectF(area.left(), area.bottom() + text * 1.2, area.width(), text * 1.4), Qt::AlignCenter,
               xTitle);
    p.drawText(QRectF(area.left() - text * 4.5, area.top() - text * 1.6, text * 9, text * 1.4), Qt::AlignLeft,
               yTitle);
    if (!y2Title.isEmpty())
        p.drawText(QRectF(area.right() - text * 4.5, area.top() - text * 1.6, text * 9, text * 1.4),
                   Qt::AlignRight, y2Title);
}

void Plot::Ticks(QPainter& p, const Range& v, bool horizontal, bool right, bool log) const {
    const int n = 4;
    for (int i = 0; i <= n; ++i) {
        const double value = v.lo + (v.hi - v.lo) * i / n;
        const QString label =
            log ? QStringLiteral("1e%1").arg(value, 0, 'f', 1) : QString::number(value, 'f', Decimals(v));
        if (horizontal) {
            const double x = area.left() + area.width() * i / n;
            p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() - text * 0.4));
            p.drawText(QRectF(x - text * 3, area.bottom() + text * 0.1, text * 6, text * 1.2),
                       Qt::AlignCenter, label);
        } else {
            const double y = area.bottom() - area.height() * i / n;
            const double x0 = right ? area.right() : area.left();
            p.drawLine(QPointF(x0, y), QPointF(x0 + (right ? -1 : 1) * text * 0.4, y));
            const QRectF box = right
                                   ? QRectF(area.right() + text * 0.2, y - text * 0.6, text * 4.2, text * 1.2)
                                   : QRectF(area.left() - text * 4.4, y - text * 0.6, text * 4.2, text * 1.2);
            p.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, label);
        }
    }
}

} // namespace GraphAxes
