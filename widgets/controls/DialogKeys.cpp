/*
 * An event filter, owned by the dialog it watches, turns an unhandled Enter into a Tab-like step
 * along Qt's focus chain. Returning false lets the key travel on, while returning true consumes
 * it, even when no other control could take the focus.
 */
#include "DialogKeys.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

namespace {

class CEnterMovesFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !dialog->isAncestorOf(focus) || qobject_cast<QPushButton*>(focus))
            return false;
        // The next control that Tab would reach, within the dialog.
        for (QWidget* w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
            // A widget with a focus proxy is passed over. The chain is circular, so the loop ends
            // at the starting control after one full turn.
            if (dialog->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
};

} // namespace

void InstallEnterMovesFocus(QWidget* dialog) {
    dialog->installEventFilter(new CEnterMovesFocusFilter(dialog));
}
