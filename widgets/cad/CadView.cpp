/*
 * Shows a control's drawing through one viewport that fitting, zooming and panning all modify and
 * paintEvent reads. The control is not owned: its raw pointer is used only while its life token
 * has not expired. A newly attached control is fitted at the first paint, and from then on each
 * resize fits again, replacing the user's zoom and pan.
 */
#include "CadView.h"

#include "Z_Orv5Gen6.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <cmath>

CadView::CadView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(80, 60);
    setFocusPolicy(Qt::WheelFocus);
}

CadView::~CadView() {
    // The control may outlive the view, and its handler captures this, so it has to be removed
    // here.
    SetControl(nullptr);
}

void CadView::SetControl(CZ_Orv5Gen6* control) {
    // A control that is already gone must not be touched; one still living stops calling this view
    // before the switch.
    if (Alive())
        m_pControl->SetViewHandler(nullptr);
    m_pControl = control;
    m_controlLife = control ? control->LifeToken() : std::weak_ptr<void>();
    if (m_pControl)
        m_pControl->SetViewHandler([this](bool fit) {
            if (fit)
                ZoomAll();
            else
                update();
        });
    m_bFitted = false;
    update();
}

void CadView::ZoomAll() {
    FitViewport();
    update();
}

void CadView::FitViewport() {
    // Set even if the fit cannot be done yet, so that a later resize retries it.
    m_bFitted = true;
    if (!Alive() || width() <= 0 || height() <= 0)
        return;
    const CadDrawing& d = m_pControl->Drawing();
    QRectF box(0, 0, d.paperWidth, d.paperHeight);
    double x0, y0, x1, y1;
    if (d.Extents(x0, y0, x1, y1)) {
        box = QRectF(QPointF(x0, y0), QPointF(x1, y1));
        // a flat drawing still gets a box to fit
        const double pad = std::max({box.width(), box.height(), 1.0}) * 0.02;
        box.adjust(-pad, -pad, pad, pad);
    }
    m_vp = CadViewport::Fit(box, QRectF(rect()), 0.95);
}

void CadView::ZoomBy(double factor, const QPointF& at) {
    // Written as a negation so that NaN is rejected too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const double scale = m_vp.scale * factor;
    // A step beyond the limits is ignored as a whole, not clamped.
    if (scale < 1e-6 || scale > 1e6)
        return;
    // Solves the origin so that the same paper point stays under the cursor. With originX 20,
    // scale 2 and x = 100, paper x is 40; at scale 4 originX becomes 100 - 160 = -60, and -60 + 40
    // x 4 is 100 again. The sign differs for y because paper y points up.
    const QPointF paper = m_vp.ToPaper(at);
    m_vp.scale = scale;
    m_vp.originX = at.x() - paper.x() * scale;
    m_vp.originY = at.y() + paper.y() * scale;
    update();
}

void CadView::PanBy(double dx, double dy) {
    m_vp.originX += dx;
    m_vp.originY += dy;
    update();
}

void CadView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(160, 160, 160));
    if (!Alive())
        return;
    if (!m_bFitted)
        FitViewport();
    const CadDrawing& d = m_pControl->Drawing();
    const QRectF paper(m_vp.ToDevice(0, d.paperHeight), m_vp.ToDevice(d.paperWidth, 0));
    p.fillRect(paper, Qt::white);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(paper);
    CadPaint(p, d, m_vp);
}

void CadView::resizeEvent(QResizeEvent*) {
    // Before the first fit there is nothing to redo; paintEvent does it with the final size.
    if (m_bFitted)
        ZoomAll();
}

void CadView::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120 units: one step up scales by 1.25, one down by 0.8.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps != 0)
        ZoomBy(std::pow(1.25, steps), e->position());
    e->accept();
}

void CadView::mousePressEvent(QMouseEvent* e) {
    m_bDragging = true;
    m_lastPos = e->position();
    e->accept();
}

void CadView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_bDragging)
        return;
    const QPointF d = e->position() - m_lastPos;
    // Moving the reference point along makes each pan only the distance since the previous event.
    m_lastPos = e->position();
    PanBy(d.x(), d.y());
}

void CadView::mouseReleaseEvent(QMouseEvent*) {
    m_bDragging = false;
}
