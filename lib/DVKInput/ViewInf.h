// ViewInf: the world-to-device transform of one drawing. A world point (x, y in metres) maps to
//   device x = ref.x + (x - xc) * scale - scroll.x
//   device y = ref.y - (y - yc) * scale - scroll.y      (ref.y + ... when m_bPaper: y axis up)
// where (xc, yc) is the centre of the world extents and scale is in device units per metre.
// The fitted scale puts the extents inside the drawing size less the margins, equal in x and y,
// times the zoom percentage.
#pragma once

#include "DPoint.h"

#include <QtCore/QPoint>
#include <QtCore/QSize>

class QPainter;
class QObject;
class QTransform;

class ViewInf {
public:
    QPainter* m_pDC = nullptr;
    double m_dXmin = DVK_NODATA, m_dXmax = DVK_NODATA, m_dYmax = DVK_NODATA, m_dYmin = DVK_NODATA;
    double m_dScale = 1.0;
    BYTE m_bFixScale = 0; // 0 fitted to the drawing size, 1 fixed (after a zoom)
    QPoint m_ptScroll;
    QPoint m_ptRef; // device point of the centre of the extents
    QSize m_szDraw; // device size
    int m_nMarginX = 30, m_nMarginY = 30;
    BYTE m_bPaper = 0; // device y axis points up
    QObject* m_pOwner = nullptr;
    int m_nZoomX = 100, m_nZoomY = 100; // percentages applied to the fitted scale
    int m_nFontMultiple = 1;

    bool HasExtents() const;
    void SetExtents(double xmin, double xmax, double ymin, double ymax);
    // Fitted scale and the reference point at the centre of the drawing size.
    void CalcScale();
    // The mapping of world metres to device units as a matrix: every drawing of a section maps its
    // points through this one transform (directly or through LPtoDP/DPtoLP).
    QTransform WorldToDevice() const;
    QPoint LPtoDP(const CDPoint& world) const;
    QPointF LPtoDPF(const CDPoint& world) const;
    CDPoint DPtoLP(const QPoint& device) const;
    int GetFontMultiple() const { return m_nFontMultiple < 1 ? 1 : m_nFontMultiple; }
    // Draws the grid lines at the pitches inside the extents (flag 2 lines, 1 ticks only, 0 nothing).
    void DispGrid(int flag, double pitchX, double pitchY) const;
};
