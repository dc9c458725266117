// The splash window: a borderless popup holding the program's picture, shown once while the main
// frame is created and hidden again at the end of that, or at the first key or button press.
#pragma once

#include "DvkTypes.h"

#include <QtWidgets/QWidget>

class QEvent;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static void EnableSplash(BOOL bEnable);
    static void ShowSplash(QWidget* parent);
    static void HideSplash();
    // TRUE (and the splash hidden) for a key press or a left, right or middle button press while
    // the splash is up: the event goes no further.
    static BOOL FilterAppMessage(QEvent* event);
    static CSplashWnd* GetSplash();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    QPixmap m_bitmap;
};
