// The one painting path of a drawing: screen preview, image, printer and PDF all come through
// CadPaint. A CadViewport maps paper mm (y up) to device pixels (y down).
#pragma once

#include "CadDrawing.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

class QColor;
class QPainter;
class QPaintDevice;

struct CadViewport {
    double scale = 1.0;   // device pixels per paper mm
    double originX = 0.0; // device position of paper (0, 0)
    double originY = 0.0;
    QPointF ToDevice(double x, double y) const { return {originX + x * scale, originY - y * scale}; }
    QPointF ToPaper(const QPointF& d) const { return {(d.x() - originX) / scale, (originY - d.y()) / scale}; }
    // Fits the paper rectangle (mm) into the device rectangle with the given share of it.
    static CadViewport Fit(const QRectF& paper, const QRectF& device, double share = 1.0);
};

// The screen colour of a COLORREF.
QColor CadColour(COLORREF c);

// Paints the elements with their pens (screen colours, widths in mm, dash lists in mm, at least
// one pixel), texts in a Japanese font at their height, width, angle and alignment.
void CadPaint(QPainter& painter, const CadDrawing& d, const CadViewport& vp);

// Paints one text element (anchor in paper mm) in the drawing's Japanese font, at its height,
// width, angle and alignment.
void CadPaintText(QPainter& painter, const CadElement& e, const CadViewport& vp, const QColor& colour);

// Paints the drawing's paper onto a paint device's page (a printer or a PDF writer), fitted and
// centred; returns false when the device cannot be painted on.
bool CadPaintOnPage(const CadDrawing& d, QPaintDevice* device);
// Writes the drawing as a one-page PDF of the paper's size; empty text on success.
QString CadWritePdf(const CadDrawing& d, const QString& path);
