/*
 * Keeps at most one splash window alive, held in a file-level QPointer that the static functions
 * share. EnableSplash(TRUE) has to come before ShowSplash, because the flag starts out FALSE and
 * ShowSplash then does nothing. A key or button press given to FilterAppMessage ends in HideSplash
 * and is reported as consumed.
 */
#include "SplashWnd.h"

#include "AppArt.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

namespace {
BOOL g_bSplashEnabled = FALSE;
QPointer<CSplashWnd> g_pSplashWnd;
} // namespace

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(DrawSplashPicture()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(m_bitmap.size());
}

void CSplashWnd::EnableSplash(BOOL bEnable) {
    g_bSplashEnabled = bEnable;
}

CSplashWnd* CSplashWnd::GetSplash() {
    return g_pSplashWnd.data();
}

void CSplashWnd::ShowSplash(QWidget* parent) {
    if (!g_bSplashEnabled || g_pSplashWnd)
        return;
    g_pSplashWnd = new CSplashWnd(parent);
    QRect area;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (const QScreen* screen = g_pSplashWnd->screen())
        area = screen->availableGeometry();
    QRect rect(QPoint(), g_pSplashWnd->size());
    rect.moveCenter(area.center());
    g_pSplashWnd->setGeometry(rect);
    g_pSplashWnd->show();
    // Paints at once instead of waiting for the event loop, which may not run again until start-up
    // is over.
    g_pSplashWnd->repaint();
}

void CSplashWnd::HideSplash() {
    if (!g_pSplashWnd)
        return;
    CSplashWnd* wnd = g_pSplashWnd.data();
    // Cleared before the window is gone, so GetSplash returns null from here on and a second
    // HideSplash does nothing while the deletion is pending.
    g_pSplashWnd = nullptr;
    wnd->hide();
    wnd->deleteLater();
}

BOOL CSplashWnd::FilterAppMessage(QEvent* event) {
    if (!g_pSplashWnd)
        return FALSE;
    bool press = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        press = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        press = button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
        break;
    }
    default:
        break;
    }
    if (!press)
        return FALSE;
    HideSplash();
    return TRUE;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
}
