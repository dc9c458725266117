/*
 * Fits world extents into a drawing area and maps points both ways. SetExtents and m_szDraw come
 * first, then CalcScale derives the scale and reference point that WorldToDevice reads. The point
 * conversions and the grid all go through that one matrix, so they stay aligned.
 */
#include "ViewInf.h"

#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>

bool ViewInf::HasExtents() const {
    return isvalids(m_dXmin) && isvalids(m_dXmax) && isvalids(m_dYmin) && isvalids(m_dYmax) &&
           m_dXmax > m_dXmin && m_dYmax > m_dYmin;
}

void ViewInf::SetExtents(double xmin, double xmax, double ymin, double ymax) {
    m_dXmin = std::min(xmin, xmax);
    m_dXmax = std::max(xmin, xmax);
    m_dYmin = std::min(ymin, ymax);
    m_dYmax = std::max(ymin, ymax);
}

void ViewInf::CalcScale() {
    // The reference point is updated even without extents; the scale then keeps its old value.
    m_ptRef = QPoint(m_szDraw.width() / 2, m_szDraw.height() / 2);
    if (!HasExtents())
        return;
    const double w = std::max(1, m_szDraw.width() - 2 * m_nMarginX);
    const double h = std::max(1, m_szDraw.height() - 2 * m_nMarginY);
    const double zoom = std::min(m_nZoomX, m_nZoomY) / 100.0;
    // The tighter direction decides: 800 x 600 with margins of 30 and extents of 100 x 40 m gives
    // min(7.4, 13.5) = 7.4, and a zoom of 150 makes it 11.1.
    m_dScale = std::min(w / (m_dXmax - m_dXmin), h / (m_dYmax - m_dYmin)) * (zoom > 0.0 ? zoom : 1.0);
}

QTransform ViewInf::WorldToDevice() const {
    const double xc = HasExtents() ? 0.5 * (m_dXmin + m_dXmax) : 0.0;
    const double yc = HasExtents() ? 0.5 * (m_dYmin + m_dYmax) : 0.0;
    // A zero scale is replaced by 1, which keeps the matrix invertible for DPtoLP.
    const double s = m_dScale != 0.0 ? m_dScale : 1.0, sy = m_bPaper ? s : -s;
    return QTransform(s, 0, 0, sy, m_ptRef.x() - xc * s - m_ptScroll.x(),
                      m_ptRef.y() - yc * sy - m_ptScroll.y());
}

QPointF ViewInf::LPtoDPF(const CDPoint& p) const {
    return WorldToDevice().map(QPointF(p.x, p.y));
}

QPoint ViewInf::LPtoDP(const CDPoint& p) const {
    return LPtoDPF(p).toPoint();
}

CDPoint ViewInf::DPtoLP(const QPoint& d) const {
    const QPointF w = WorldToDevice().inverted().map(QPointF(d));
    return CDPoint(w.x(), w.y());
}

void ViewInf::DispGrid(int flag, double pitchX, double pitchY) const {
    if (!m_pDC || flag <= 0 || !(pitchX > 0.0) || !(pitchY > 0.0) || !HasExtents())
        return;
    QPainter& p = *m_pDC;
    p.save();
    p.setPen(QPen(QColor(200, 200, 200), 0));
    // Starts at the first multiple of the pitch inside the extents: a minimum of 12 with pitch 5
    // starts at 15. The small tolerance keeps a line lying on the edge despite rounding error.
    const double x0 = std::ceil(m_dXmin / pitchX - 1e-9) * pitchX;
    const double y0 = std::ceil(m_dYmin / pitchY - 1e-9) * pitchY;
    for (double x = x0; x <= m_dXmax + 1e-9; x += pitchX) {
        if (flag >= 2)
            p.drawLine(LPtoDPF(CDPoint(x, m_dYmin)), LPtoDPF(CDPoint(x, m_dYmax)));
        else
            p.drawLine(LPtoDPF(CDPoint(x, m_dYmin)), LPtoDPF(CDPoint(x, m_dYmin)) + QPointF(0, -5));
    }
    for (double y = y0; y <= m_dYmax + 1e-9; y += pitchY) {
        if (flag >= 2)
            p.drawLine(LPtoDPF(CDPoint(m_dXmin, y)), LPtoDPF(CDPoint(m_dXmax, y)));
        else
            p.drawLine(LPtoDPF(CDPoint(m_dXmin, y)), LPtoDPF(CDPoint(m_dXmin, y)) + QPointF(5, 0));
    }
    p.restore();
}
