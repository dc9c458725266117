/*
 * Moves and stretches a dialog's controls by the amount its client area differs from a starting
 * size. SetInitRect stores that size and the size limits, AddControl records each control's
 * starting geometry, and Attach applies the limits and begins watching resize events, which lead
 * to OnSize. SetInitRect must therefore run before Attach. Each pass starts from the recorded
 * geometry, so repeated resizing adds up no error.
 */
#include "ResizeManage.h"

#include <QtGui/QResizeEvent>

void CResizeManage::SetInitRect(int left, int top, int right, int bottom, int minCx, int minCy, int maxCx,
                                int maxCy) {
    // QRect built from two points includes both corners, so 1 is taken off: left 0 and right 300
    // give a width of 300.
    m_rcInitClient = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    m_minTrack = QSize(minCx, minCy);
    m_maxTrack = QSize(maxCx, maxCy);
}

void CResizeManage::AddControl(QWidget* parent, QWidget* control, bool moveX, bool moveY, bool growX,
                               bool growY, bool repaintParent) {
    auto rec = std::make_unique<CResizeCtrl>();
    rec->m_pParent = parent;
    rec->m_pControl = control;
    rec->m_bMoveX = moveX;
    rec->m_bMoveY = moveY;
    rec->m_bGrowX = growX;
    rec->m_bGrowY = growY;
    rec->m_bRepaintParent = repaintParent;
    if (control) {
        QWidget* owner = control->parentWidget();
        const QRect g = control->geometry();
        rec->m_rcInit =
            (owner && parent && owner != parent) ? QRect(owner->mapTo(parent, g.topLeft()), g.size()) : g;
    }
    m_controls.push_back(std::move(rec));
}

int CResizeManage::OnSize(const QRect* newClient) {
    // If the width goes from 300 to 340, dx is 40: a control moving in x goes from left 10 to 50,
    // and one growing in x from width 80 to 120.
    const int dx = newClient->width() - m_rcInitClient.width();
    const int dy = newClient->height() - m_rcInitClient.height();
    for (const auto& rec : m_controls) {
        QWidget* control = rec->m_pControl;
        if (!control)
            continue;
        QRect r = rec->m_rcInit;
        int left = r.left() + (rec->m_bMoveX ? dx : 0);
        int top = r.top() + (rec->m_bMoveY ? dy : 0);
        int width = r.width() + (rec->m_bGrowX ? dx : 0);
        int height = r.height() + (rec->m_bGrowY ? dy : 0);
        const QRect target(left, top, width, height);
        if (!rec->m_bRepaintParent || !rec->m_pParent) {
            control->setGeometry(target);
            control->update();
            continue;
        }
        const QRect before = control->geometry();
        control->setGeometry(target);
        // A control that shrank leaves its old area to be repainted by the parent.
        if (target.width() < before.width() || target.height() < before.height())
            rec->m_pParent->update(before);
    }
    return static_cast<int>(m_controls.size());
}

void CResizeManage::Attach(QWidget* dialog) {
    // Only one dialog is watched at a time, and passing null just stops the watching.
    if (m_pDialog)
        m_pDialog->removeEventFilter(this);
    m_pDialog = dialog;
    if (!dialog)
        return;
    dialog->setMinimumSize(m_minTrack);
    dialog->setMaximumSize(m_maxTrack);
    dialog->installEventFilter(this);
}

bool CResizeManage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pDialog && event->type() == QEvent::Resize) {
        const QRect client(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size());
        OnSize(&client);
    }
    // The base class returns false, so the dialog still handles the resize event itself.
    return QObject::eventFilter(watched, event);
}
