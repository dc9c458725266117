#include "MessageBoxUi.h"
#include "MessageBox.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Button {
    QMessageBox::StandardButton qt;
    int answer;
};
const std::vector<Button> kSets[6] = {
    {{QMessageBox::Ok, IDOK}},
    {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}},
    {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}},
    {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}},
    {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}},
    {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}};

} // namespace

int MessageBoxTitleRoom(const QMessageBox& box) {
    // The title, the window icon and the title bar's buttons (about four icon widths in all).
    const int icon = box.style()->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, &box);
    return box.fontMetrics().horizontalAdvance(box.windowTitle()) + 4 * std::max(icon, 24) + 40;
}

std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, UINT type) {
    const UINT kind = type & MB_TYPEMASK;
    const std::vector<Button>& set = kSets[kind <= 5 ? kind : 0];
    const size_t def = (type & MB_DEFMASK) >> 8;
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setText(text);
    box->setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Button& b : set)
        buttons |= b.qt;
    box->setStandardButtons(buttons);
    box->setDefaultButton(set[def < set.size() ? def : 0].qt);
    // A box sizes itself to its text, so a short text cut the title: a spacer as wide as the title
    // needs spans the box's grid (its own minimum width is overridden when it lays out).
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(
            new QSpacerItem(MessageBoxTitleRoom(*box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void InstallGuiMessageBoxHandler() {
    SetMessageBoxHandler([](const QString& text, const QString& caption, UINT type) {
        const UINT kind = type & MB_TYPEMASK;
        const std::vector<Button>& set = kSets[kind <= 5 ? kind : 0];
        const size_t def = (type & MB_DEFMASK) >> 8;
        const Button& defaultButton = set[def < set.size() ? def : 0];
        // Without a screen nobody can answer: the text goes to standard error and the default
        // button answers, so a hidden run never waits.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n",
                         qUtf8Printable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                         qUtf8Printable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            return defaultButton.answer;
        }
        std::unique_ptr<QMessageBox> box = CreateMessageBox(text, caption, type);
        auto pressed = static_cast<QMessageBox::StandardButton>(box->exec());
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
