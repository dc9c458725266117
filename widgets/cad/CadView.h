// The preview of a CAD drawing control: paints the control's drawing on a paper sheet, fits it
// on ZoomAll, zooms with the wheel around the cursor and pans with a dragged mouse button.
#pragma once

#include "CadRender.h"

#include <QtWidgets/QWidget>

#include <memory>

class CZ_Orv5Gen6;

class CadView : public QWidget {
    Q_OBJECT
public:
    explicit CadView(QWidget* parent = nullptr);
    ~CadView() override;

    // Shows this control's drawing and follows its Redraw and ZoomAll; nullptr detaches.
    void SetControl(CZ_Orv5Gen6* control);
    CZ_Orv5Gen6* Control() const { return Alive() ? m_pControl : nullptr; }

    // Fits the drawing's elements (the paper when there are none) into the window.
    void ZoomAll();
    // Zooms by the factor keeping the paper point under the device point fixed.
    void ZoomBy(double factor, const QPointF& at);
    void PanBy(double dx, double dy);
    const CadViewport& Viewport() const { return m_vp; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void FitViewport();
    bool Alive() const { return m_pControl && !m_controlLife.expired(); }

    CZ_Orv5Gen6* m_pControl = nullptr;
    std::weak_ptr<void> m_controlLife;
    CadViewport m_vp;
    bool m_bFitted = false;
    bool m_bDragging = false;
    QPointF m_lastPos;
};
