/*
 * Installs a handler that translates the MB_ style bits into a modal QMessageBox and the pressed
 * button back into an ID answer. One table of button sets drives the buttons shown, the default
 * and the answer, so the three stay in step.
 */
#include "MessageBoxUi.h"
#include "MessageBox.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

void InstallGuiMessageBoxHandler() {
    SetMessageBoxHandler([](const QString& text, const QString& caption, UINT type) {
        QMessageBox box(QApplication::activeWindow());
        box.setText(text);
        box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
        // The icon is a number in a four-bit field, not a set of flags: 0x30 is a warning although
        // it contains the bits of 0x10 and 0x20, so the whole field is compared.
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Button {
            QMessageBox::StandardButton qt;
            int answer;
        };
        // Indexed by the style number 0 to 5. The order inside a set matters, because
        // MB_DEFBUTTONn counts along it.
        static const std::vector<Button> kSets[6] = {
            {{QMessageBox::Ok, IDOK}},
            {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}},
            {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}},
            {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}},
            {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}},
            {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}};
        UINT kind = type & MB_TYPEMASK;
        const std::vector<Button>& set = kSets[kind <= 5 ? kind : 0];
        QMessageBox::StandardButtons buttons;
        for (const Button& b : set)
            buttons |= b.qt;
        box.setStandardButtons(buttons);
        size_t def = (type & MB_DEFMASK) >> 8;
        // MB_YESNO | MB_DEFBUTTON2 is 0x104, so def is 1 and No is the default. A number past the
        // end of the set falls back to its first button.
        box.setDefaultButton(set[def < set.size() ? def : 0].qt);
        auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const Button& b : set)
            if (b.qt == pressed)
                return b.answer;
        // Closed with Escape: Cancel where there is one, else the default button.
        for (const Button& b : set)
            if (b.answer == IDCANCEL || b.answer == IDNO)
                return b.answer;
        return set[0].answer;
    });
}
