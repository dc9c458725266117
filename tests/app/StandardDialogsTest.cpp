// The standard dialogs speak Japanese: the save prompt's buttons and the file dialog's labels come
// from Qt's own translations that the program loads at start-up. Screenshots of both are written
// to the build folder for review.
#include "DVKwinApp.h"
#include "MessageBox.h"
#include "MessageBoxUi.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QWidget& w) {
    QStringList texts;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isVisible())
            texts << b->text().remove(QLatin1Char('&'));
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisible())
            texts << l->text().remove(QLatin1Char('&'));
    return texts;
}

void Shoot(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(DVK_BINARY_DIR "/screenshots"));
    w.grab().save(QStringLiteral(DVK_BINARY_DIR "/screenshots/") + QLatin1String(name));
}

TEST(StandardDialogs, SavePromptAndFileDialogShowJapaneseTexts) {
    ASSERT_TRUE(CDVKwinApp::InstallStandardDialogTranslations())
        << "Qt's Japanese translations (qtbase_ja.qm) are not installed";

    std::unique_ptr<QMessageBox> box =
        CreateMessageBox(QStringLiteral("ファイル '無題'の内容は変更されています。\n保存しますか？"),
                         QString(), MB_YESNOCANCEL | MB_ICONQUESTION);
    box->show();
    QCoreApplication::processEvents();
    const QStringList buttons = Texts(*box);
    for (const char* text : {"はい", "いいえ", "キャンセル"})
        EXPECT_TRUE(buttons.filter(QString::fromUtf8(text)).size() == 1)
            << text << " in " << buttons.join(QLatin1Char('|')).toStdString();
    Shoot(*box, "save-prompt.png");
    box->close();

    QFileDialog dialog(nullptr, QString(), QDir::tempPath(),
                       QStringLiteral("Merolith Version7 DataFile (*.dw7)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.resize(640, 400);
    dialog.show();
    QCoreApplication::processEvents();
    const QString all = Texts(dialog).join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("ファイル名"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("キャンセル"))) << all.toStdString();
    Shoot(dialog, "file-dialog.png");
    dialog.close();
}

// A short text made the box so narrow that its title was cut: the box is as wide as the title needs.
TEST(StandardDialogs, MessageBoxIsWideEnoughForItsWholeTitle) {
    for (const QString& caption :
         {QStringLiteral("Merolith Version7"), QStringLiteral("ケース順番入れ替え")}) {
        std::unique_ptr<QMessageBox> box = CreateMessageBox(QStringLiteral("はい"), caption, MB_OK);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_GE(box->width(), MessageBoxTitleRoom(*box)) << caption.toStdString();
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(caption) + 100) << caption.toStdString();
        box->close();
    }
}

} // namespace
