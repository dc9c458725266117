/*
 * Tells a dialog whether Enter should move the focus, which also holds without any focus widget.
 */
#include "DialogKeys.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

bool IsEnterAwayFromOK(const QKeyEvent* event, const QPushButton* ok) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return QApplication::focusWidget() != ok;
}
