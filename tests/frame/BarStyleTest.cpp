// The bar-style dialog, the frame's bar styles and the dialog resize helper.
#include "BarStyleDlg.h"
#include "ToolBarCustomizeDlg.h"
#include "FrameFixture.h"
#include "ResizeManage.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

// The toolbar word has custom bits, so its custom choice is ticked, and its gripper makes the
// close box available though unticked. The bar word is 0, which selects standard and disables
// everything under it.
TEST(BarStyleDlg, OpensWithTheChecksTheWordsGive) {
    int fixed = CBRS_SIZE_FIXED, toolbar = CBRS_EX_FLATSTYLE | CBRS_EX_GRIPPER, bar = 0;
    CBarStyleDlg dlg(&fixed, &toolbar, &bar);
    EXPECT_TRUE(dlg.Control(IDC_TB_CUSTOM)->isChecked());
    EXPECT_TRUE(dlg.Control(IDC_TB_FLAT)->isChecked());
    EXPECT_TRUE(dlg.Control(IDC_TB_GRIPPER)->isChecked());
    EXPECT_TRUE(dlg.Control(IDC_TB_CLOSE)->isEnabled());
    EXPECT_FALSE(dlg.Control(IDC_TB_CLOSE)->isChecked());
    EXPECT_TRUE(dlg.Control(IDC_TB_FIXED)->isChecked());
    EXPECT_TRUE(dlg.Control(IDC_CB_STANDARD)->isChecked());
    for (int id : {IDC_CB_FLAT, IDC_CB_GRIPPER, IDC_CB_CLOSE, IDC_CB_MAXIMIZE})
        EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
}

// The boxes form a chain: custom enables flat, flat enables gripper, and gripper enables close,
// with maximize as a further dependant for bars. A box needs every link above it ticked.
TEST(BarStyleDlg, ChecksEnableTheirDependants) {
    int fixed = 0, toolbar = 0, bar = 0xF30;
    CBarStyleDlg dlg(&fixed, &toolbar, &bar);
    EXPECT_TRUE(dlg.Control(IDC_CB_MAXIMIZE)->isEnabled());
    EXPECT_TRUE(dlg.Control(IDC_CB_MAXIMIZE)->isChecked());
    dlg.Control(IDC_CB_GRIPPER)->click();
    EXPECT_FALSE(dlg.Control(IDC_CB_CLOSE)->isEnabled());
    EXPECT_FALSE(dlg.Control(IDC_CB_MAXIMIZE)->isEnabled());
    dlg.Control(IDC_CB_GRIPPER)->click();
    // The gripper is ticked again by now, yet clearing flat disables both it and close: the whole
    // chain counts, not just the nearest box.
    dlg.Control(IDC_CB_FLAT)->click();
    EXPECT_FALSE(dlg.Control(IDC_CB_GRIPPER)->isEnabled());
    EXPECT_FALSE(dlg.Control(IDC_CB_CLOSE)->isEnabled());
    dlg.Control(IDC_TB_CUSTOM)->click();
    EXPECT_TRUE(dlg.Control(IDC_TB_FLAT)->isEnabled());
    EXPECT_FALSE(dlg.Control(IDC_TB_GRIPPER)->isEnabled());
    dlg.Control(IDC_TB_FLAT)->click();
    // Ticking flat opens only the next link. Close stays disabled because the gripper is still
    // unticked.
    EXPECT_TRUE(dlg.Control(IDC_TB_GRIPPER)->isEnabled());
    EXPECT_FALSE(dlg.Control(IDC_TB_CLOSE)->isEnabled());
    dlg.Control(IDC_TB_STANDARD)->click();
    EXPECT_FALSE(dlg.Control(IDC_TB_FLAT)->isEnabled());
}

TEST(BarStyleDlg, OkWritesTheWords) {
    // The extra bits 0x1 and 0x30 have no box in the dialog and must come through unchanged.
    int fixed = CBRS_SIZE_FIXED, toolbar = 0xF00 | 0x1, bar = 0xF30;
    CBarStyleDlg dlg(&fixed, &toolbar, &bar);
    dlg.Control(IDC_TB_STANDARD)->click();
    dlg.Control(IDC_TB_FIXED)->click();
    dlg.Control(IDC_CB_CLOSE)->click();
    dlg.OnOK();
    EXPECT_EQ(toolbar, 0x1);
    EXPECT_EQ(fixed, CBRS_SIZE_DYNAMIC);
    // Unticking close takes 0x400 out of 0xF30, which leaves 0xB30.
    EXPECT_EQ(bar, 0xB30);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(BarStyleDlg, CancelLeavesTheWords) {
    int fixed = 0, toolbar = 0x300, bar = 0xF30;
    CBarStyleDlg dlg(&fixed, &toolbar, &bar);
    // A click alters only the dialog's own state. The caller's words are written by OnOK, so
    // rejecting leaves 0x300 in place.
    dlg.Control(IDC_TB_STANDARD)->click();
    dlg.reject();
    EXPECT_EQ(toolbar, 0x300);
    EXPECT_EQ(bar, 0xF30);
}

TEST_F(FrameTest, StandardToolbarsDropTheCustomBitsAndTheFlatLook) {
    int fixed = 0, toolbar = 0, bar = 0;
    // Reads the frame's starting state: flat and gripper for toolbars, all four custom bits for
    // bars.
    frame->CollectBarStyles(&fixed, &toolbar, &bar);
    EXPECT_EQ(toolbar, CBRS_EX_FLATSTYLE | CBRS_EX_GRIPPER);
    EXPECT_EQ(bar, 0xF00);
    EXPECT_EQ(fixed, 0);
    frame->ApplyBarStyles(CBRS_SIZE_FIXED, 0, CBRS_EX_FLATSTYLE);
    EXPECT_TRUE(modified); // even though no data changed
    EXPECT_FALSE(frame->IsToolbarFlatLook());
    // Collecting again must return what was applied, so the dialog opens next time with the same
    // ticks.
    frame->CollectBarStyles(&fixed, &toolbar, &bar);
    EXPECT_EQ(toolbar, 0);
    EXPECT_EQ(bar, CBRS_EX_FLATSTYLE);
    EXPECT_EQ(fixed, CBRS_SIZE_FIXED);
    EXPECT_FALSE(frame->GetToolBar(AFX_IDW_TOOLBAR)->isMovable());
    EXPECT_FALSE(frame->GetWorkspaceBar()->features() & QDockWidget::DockWidgetClosable);
}

TEST(ResizeManage, AnchoredControlsFollowTheSizeWithoutDrift) {
    QWidget dialog;
    dialog.resize(300, 200);
    auto* corner = new QWidget(&dialog);
    corner->setGeometry(250, 170, 40, 20);
    auto* body = new QWidget(&dialog);
    body->setGeometry(10, 10, 200, 100);
    // Destroyed after it has been registered, to show that OnSize copes with a control that no
    // longer exists.
    auto* gone = new QWidget(&dialog);
    CResizeManage resize;
    QSize track;
    resize.GetMinTrackSize(&track);
    EXPECT_EQ(track, QSize(0, 0));
    resize.GetMaxTrackSize(&track);
    EXPECT_EQ(track, QSize(1000, 1000));
    resize.SetInitRect(0, 0, 300, 200, 200, 150, 800, 600);
    // The first two flags move a control with the right and bottom edges, the next two stretch its
    // width and height. The corner widget moves and the body widget stretches.
    resize.AddControl(&dialog, corner, true, true, false, false, false);
    resize.AddControl(&dialog, body, false, false, true, true, true);
    resize.AddControl(&dialog, gone, true, true, true, true, false);
    delete gone;
    const QRect bigger(0, 0, 400, 250);
    // The size grows by 100 and 50, so corner goes from 250,170 to 350,220 and body from 200 by
    // 100 to 300 by 150. The count returned still includes the destroyed control.
    EXPECT_EQ(resize.OnSize(&bigger), 3);
    EXPECT_EQ(corner->geometry(), QRect(350, 220, 40, 20));
    EXPECT_EQ(body->geometry(), QRect(10, 10, 300, 150));
    const QRect wider(0, 0, 420, 250);
    // Positions are worked out from the initial layout, not from the last one: 420 is 120 over
    // 300, so corner lands at 250 + 120 = 370. Adding step upon step could let errors build up.
    resize.OnSize(&wider);
    EXPECT_EQ(corner->geometry(), QRect(370, 220, 40, 20));
    const QRect smaller(0, 0, 250, 180);
    // Differences may be negative: 50 narrower and 20 lower shrink body to 150 by 80.
    resize.OnSize(&smaller);
    EXPECT_EQ(body->geometry(), QRect(10, 10, 150, 80));
    resize.GetMinTrackSize(&track);
    EXPECT_EQ(track, QSize(200, 150));
    resize.RemoveAll();
    EXPECT_EQ(resize.OnSize(&bigger), 0);
}

TEST_F(FrameTest, CustomizeSheetShowsHidesToolbarsAndTheirButtons) {
    CToolBarCustomizeDlg dlg(frame.get());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Customize"));
    EXPECT_EQ(dlg.Pages()->tabText(0), QStringLiteral("ｶｽﾀﾏｲｽﾞ"));
    EXPECT_EQ(dlg.Pages()->tabText(1), QStringLiteral("ｺﾏﾝﾄﾞ"));
    ASSERT_EQ(dlg.ToolBarList()->count(), 5);
    ASSERT_EQ(dlg.GroupList()->count(), 5);
    EXPECT_EQ(dlg.GroupList()->item(3)->text(), QStringLiteral("計算"));

    // Unticking hides the toolbar at once, without confirming the dialog.
    dlg.ToolBarList()->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(frame->GetToolBar(IDW_TOOLBAR_CALC)->isVisible());

    // The file group: taking off the print button also drops the separator before it.
    dlg.SelectGroup(0);
    ASSERT_EQ(dlg.ButtonList()->count(), 4);
    QToolBar* file = frame->GetToolBar(AFX_IDW_TOOLBAR);
    // Four buttons and two separators.
    EXPECT_EQ(file->actions().size(), 6);
    dlg.ButtonList()->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(frame->IsButtonOnToolBar(AFX_IDW_TOOLBAR, ID_PRINT_SPECIFIED_SLIP));
    // Print and the separator before it are gone, 6 - 2 = 4. Taking off the first button then
    // drops the separator after it as well.
    EXPECT_EQ(file->actions().size(), 4);
    dlg.ButtonList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(file->actions().size(), 2); // open and save, no leading separator
    EXPECT_FALSE(file->actions().front()->isSeparator());
    // Ticking puts the button back at the end of the bar. It is recognised by the command id held
    // in the action's data.
    dlg.ButtonList()->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(file->actions().back()->data().toUInt(), static_cast<UINT>(ID_PRINT_SPECIFIED_SLIP));
}
