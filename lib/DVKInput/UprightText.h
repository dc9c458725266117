// Text on a section drawing, set upright and unmirrored on the device whatever the painter's
// transform (the paper mapping turns the y axis up). Sizes and shifts are in the painter's logical
// units; boxes are in device pixels, so callers can keep texts from overlapping before drawing.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QFont>

class QPainter;

struct SUprightText {
    QString text;
    QRectF box; // device pixels
    QFont font; // sized in device pixels
};

// Places the text: the point of its box named by align (Qt::AlignLeft/HCenter/Right with
// Qt::AlignTop/VCenter/Bottom) lies on the logical point at, moved by shift logical units in the
// device's visual directions (x right, y down). height is the font height in logical units.
SUprightText PlaceUprightText(const QPainter& p, const QPointF& at, const QString& text, double height,
                              int align, const QPointF& shift = QPointF());
// Draws a placed text in the painter's pen colour, its box filled with back first.
void DrawUprightText(QPainter& p, const SUprightText& t, const QBrush& back = Qt::NoBrush);
// Places and draws; returns the device box.
QRectF DrawUprightText(QPainter& p, const QPointF& at, const QString& text, double height, int align,
                       const QPointF& shift = QPointF(), const QBrush& back = Qt::NoBrush);
