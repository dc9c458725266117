/*
 * Computes a text's font and box in device pixels first, then draws it with the painter's
 * transform switched off. Placement leaves the painter unchanged, so a caller can test or adjust
 * the box before handing it to the drawing function.
 */
#include "UprightText.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

SUprightText PlaceUprightText(const QPainter& p, const QPointF& at, const QString& text, double height,
                              int align, const QPointF& shift) {
    // device pixels per logical unit
    const double det = std::sqrt(std::fabs(p.worldTransform().determinant()));
    const double unit = det > 0.0 ? det : 1.0;
    SUprightText t;
    t.text = text;
    t.font = QFont(QStringLiteral("MS Gothic"));
    t.font.setStyleHint(QFont::Monospace);
    t.font.setFixedPitch(true);
    // A font's pixel size must be above zero, so tiny heights stop at 1.
    t.font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * unit))));
    const QFontMetricsF fm(t.font);
    const QSizeF size(fm.horizontalAdvance(text), fm.height());
    QPointF a = p.worldTransform().map(at) + shift * unit;
    if (align & Qt::AlignRight)
        a.rx() -= size.width();
    else if (align & Qt::AlignHCenter)
        a.rx() -= size.width() / 2;
    if (align & Qt::AlignBottom)
        a.ry() -= size.height();
    else if (align & Qt::AlignVCenter)
        a.ry() -= size.height() / 2;
    t.box = QRectF(a, size);
    return t;
}

void DrawUprightText(QPainter& p, const SUprightText& t, const QBrush& back) {
    p.save();
    p.resetTransform();
    if (back.style() != Qt::NoBrush)
        p.fillRect(t.box, back);
    p.setFont(t.font);
    // drawText takes the baseline, not the top edge, so the ascent is added.
    p.drawText(QPointF(t.box.left(), t.box.top() + QFontMetricsF(t.font).ascent()), t.text);
    p.restore();
}

QRectF DrawUprightText(QPainter& p, const QPointF& at, const QString& text, double height, int align,
                       const QPointF& shift, const QBrush& back) {
    const SUprightText t = PlaceUprightText(p, at, text, height, align, shift);
    DrawUprightText(p, t, back);
    return t.box;
}
