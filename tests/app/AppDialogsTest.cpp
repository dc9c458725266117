// Dialogs and windows of the application object: system settings dialog, About box, splash.
#include "AboutDlg.h"
#include "AppSystemDlg.h"
#include "MessageBox.h"
#include "SplashWnd.h"
#include "UnitFilter.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

// Sets the dialogs' widgets directly, calls their handlers and reads the result, without showing
// them modally. CAppSystemDlg works on the caller's record through a pointer: it fills its
// controls from the record when made and stores them in OnOK, while OnDefault writes into the
// record at once and reject has to undo that. The About box is moved on by calling OnTimer. The
// splash is one shared window behind static functions, and its enabled flag, like the unit system,
// outlasts a test.
TEST(AppSystemDlg, ShowsTheRecordAndStoresTheChoicesOnOK) {
    CAppSystemData data;
    data.m_dGanmaW = 9.81;
    data.m_bHMax = 1;
    data.m_dGalUnit = 980.665;
    CAppSystemDlg dlg(&data);
    EXPECT_EQ(dlg.m_pEditGanmaW->text(), QStringLiteral("9.810"));
    EXPECT_TRUE(dlg.m_pRadioNU0Zero->isChecked());
    EXPECT_TRUE(dlg.m_pRadioHMax->isChecked());
    EXPECT_EQ(dlg.m_pComboGal->currentText(), QStringLiteral(" 980.665"));
    EXPECT_EQ(dlg.m_pComboGal->count(), 6);
    EXPECT_FALSE(dlg.m_pRadioFitToG->isEnabled());
    EXPECT_EQ(dlg.m_pLabelHMax->text(), QStringLiteral("\"C = h\"\n に設定するとき"));
    EXPECT_TRUE(dlg.m_pLabelUnit->text().contains(QStringLiteral("kN/m")));

    dlg.m_pEditGanmaW->setText(QStringLiteral("9.8"));
    dlg.m_pRadioNU0Keep->setChecked(true);
    dlg.m_pRadioHMean->setChecked(true);
    dlg.m_pComboGal->setCurrentIndex(0);
    dlg.m_pCheckKyMinusTo0->setChecked(false);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_DOUBLE_EQ(data.m_dGanmaW, 9.8);
    EXPECT_EQ(data.m_bNU0, 0);
    EXPECT_EQ(data.m_bHMax, 0);
    EXPECT_EQ(data.m_bFitWtoG, 1);
    EXPECT_DOUBLE_EQ(data.m_dGalUnit, 1000.0);
    EXPECT_EQ(data.m_bKyMinusTo0, 0);
}

TEST(AppSystemDlg, UnlistedGalShowsNineEightyAndOKStoresIt) {
    CAppSystemData data;
    // 981.5 is not in the list, so the box falls back to 980. OK then stores 980 although nobody
    // touched the control.
    data.m_dGalUnit = 981.5;
    // The labels take their units while the dialog is constructed, so the other system is needed
    // just for that line; the tf/m label stays after the switch back.
    CUnitFilter::EnableSIUnit(0);
    CAppSystemDlg dlg(&data);
    CUnitFilter::EnableSIUnit(1);
    EXPECT_EQ(dlg.m_pComboGal->currentText(), QStringLiteral(" 980"));
    EXPECT_EQ(dlg.m_pLabelHMax->text(), QStringLiteral("\"C = 1/10h\"\n に設定するとき"));
    EXPECT_TRUE(dlg.m_pLabelUnit->text().contains(QStringLiteral("tf/m")));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_DOUBLE_EQ(data.m_dGalUnit, 980.0);
}

TEST(AppSystemDlg, EmptyGammaIsRefusedAndCancelUndoesTheReset) {
    CAppSystemData data;
    data.m_dGanmaW = 9.5;
    data.m_bNU0 = 0;
    data.m_strLastData = QStringLiteral("/folder");
    CAppSystemDlg dlg(&data);
    dlg.m_pEditGanmaW->clear();
    {
        CMessageBoxRecorder rec;
        EXPECT_FALSE(dlg.OnOK());
        EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("未入力の欄があります")});
    }
    // The factory values go into the record itself, not just into the controls, as the 10.0 in
    // data shows. The last folder is no part of the reset and keeps its text.
    dlg.OnDefault();
    EXPECT_DOUBLE_EQ(data.m_dGanmaW, 10.0);
    EXPECT_EQ(dlg.m_pEditGanmaW->text(), QStringLiteral("10.000"));
    EXPECT_TRUE(dlg.m_pRadioNU0Zero->isChecked());
    EXPECT_EQ(data.m_strLastData, QStringLiteral("/folder"));
    // Cancel brings back the 9.5 and 0 the record held when the dialog was made, although
    // OnDefault had already overwritten them.
    dlg.reject();
    EXPECT_DOUBLE_EQ(data.m_dGanmaW, 9.5);
    EXPECT_EQ(data.m_bNU0, 0);
}

TEST(AboutDlg, VersionOptionsAndAnimation) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.m_pVersion->text(), QStringLiteral("Version 7.02"));
    EXPECT_EQ(dlg.m_pOptions->text(),
              QStringLiteral("湛水地すべり緊急対応\n浸透流解析\n変形解析\nアンカー照査\n"));
    EXPECT_TRUE(dlg.m_pTimer->isActive());
    EXPECT_EQ(dlg.m_pTimer->interval(), 300);
    const QImage first = dlg.m_pPicture->pixmap().toImage();
    std::vector<int> frames;
    // The timer is stepped by hand, so the test need not wait for the 300 ms interval. There are
    // five frames, 0 to 4, and the sixth step ends on 1; after exactly five the picture would be
    // the first one again and the comparison below would fail.
    for (int i = 0; i < 6; ++i) {
        dlg.OnTimer();
        frames.push_back(dlg.m_nFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    EXPECT_NE(dlg.m_pPicture->pixmap().toImage(), first);
    dlg.reject();
    EXPECT_FALSE(dlg.m_pTimer->isActive());
}

// Walks through the splash's states in order: disabled, shown, kept by events that do not count,
// hidden by a press, shown again. FilterAppMessage returns TRUE just when it used the event to
// hide the window.
TEST(SplashWnd, ShownOnlyWhenEnabledAndHiddenByAPress) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    CSplashWnd::EnableSplash(FALSE);
    CSplashWnd::ShowSplash(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&key), FALSE);

    CSplashWnd::EnableSplash(TRUE);
    CSplashWnd::ShowSplash(nullptr);
    CSplashWnd* splash = CSplashWnd::GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    CSplashWnd::ShowSplash(nullptr);
    EXPECT_EQ(CSplashWnd::GetSplash(), splash); // created once

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&release), FALSE);
    // The back button is not among those that hide the splash; the right press after it still
    // finds the window.
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::BackButton, Qt::BackButton,
                     Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&back), FALSE);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&right), TRUE);
    // Hiding also clears the shared pointer, which lets the later ShowSplash make a window again.
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&key), FALSE);

    CSplashWnd::ShowSplash(nullptr);
    ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
    EXPECT_EQ(CSplashWnd::FilterAppMessage(&key), TRUE);
    // The key press has already hidden the splash, so this repeated call must do nothing.
    // Disabling it keeps the window out of later tests.
    CSplashWnd::HideSplash();
    CSplashWnd::EnableSplash(FALSE);
}

} // namespace
