// The editors of the slope-frame reference data and the application commands that open them.
#include "DVKwinApp.h"
#include "HanSetteiDlg.h"
#include "MessageBox.h"
#include "SpreadSheet7.h"
#include "resource.h"

#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the two reference-data editors directly through their handlers: SetData hands over the
// source data and mode, OnInitDialog fills the grid, the test edits cells, and OnOK, OnReset or
// reject ends or changes the session. Edits live in the dialog's own copy until OnOK writes them
// to the CHanSettei. Grid row r stands for array element r - 1, with headings in row 0. Message
// boxes are answered from a queue in the fixture, and the last test replaces the dialog runner so
// that the application's commands can be followed without user input.
class HanDialogs : public ::testing::Test {
protected:
    // The runner is shared by the whole process and the last test's lambda captures locals by
    // reference, so it must not outlive that test.
    void TearDown() override { HanDialogRunner() = nullptr; }
    CMessageBoxRecorder boxes;
};

TEST_F(HanDialogs, SectionEditorWritesBackOnOkOnly) {
    CHanSettei han;
    CHanSunpouDlg dlg;
    dlg.SetData(&han, FALSE);
    dlg.OnInitDialog();
    CSpreadSheet7* grid = dlg.GetGrid();
    EXPECT_EQ(grid->GetText(3, 0), QStringLiteral("有効高\n(mm)"));
    EXPECT_EQ(grid->GetValue(2, 2, 0), 200.0);
    EXPECT_EQ(grid->GetText(4, 6), QStringLiteral("標準枠スパン　3.000m×3.000m"));
    EXPECT_TRUE(grid->IsCellEmpty(1, 7));
    EXPECT_FALSE(dlg.GetResetButton()->isHidden());

    // Row 7 is the first row after the predefined sections, so it lands in m_aSunpou[6]. Its
    // height cell stays empty and comes back as DVK_NODATA.
    grid->SetValue(1, 7, 700);
    grid->SetText(4, 7, QStringLiteral("特注"));
    grid->SetText(2, 1, QString()); // an emptied number reads as missing
    dlg.OnOK();
    EXPECT_EQ(han.m_aSunpou[6].m_dWidth, 700.0);
    EXPECT_EQ(han.m_aSunpou[6].m_dHeight, DVK_NODATA);
    EXPECT_EQ(han.m_aSunpou[6].m_strName, QStringLiteral("特注"));
    EXPECT_EQ(han.m_aSunpou[0].m_dHeight, DVK_NODATA);
    // Cells are read one by one: clearing the height of row 1 leaves its width as it was.
    EXPECT_EQ(han.m_aSunpou[0].m_dWidth, 150.0);

    // Cancel leaves the source alone.
    CHanSunpouDlg cancelled;
    cancelled.SetData(&han, FALSE);
    cancelled.OnInitDialog();
    cancelled.GetGrid()->SetValue(1, 1, 999);
    cancelled.reject();
    EXPECT_EQ(han.m_aSunpou[0].m_dWidth, 150.0);
}

TEST_F(HanDialogs, ResetAsksAndTouchesOnlyTheDialogsTable) {
    CHanSettei han;
    han.m_aJuuryo[0][0].Set(QStringLiteral("鋼"), 7.85, 78.5);
    han.m_aJuuryo[1][0].Set(QStringLiteral("砂"), 1.9, 19.0);
    CHanJuuryoDlg dlg;
    // The second argument picks the table, here m_aJuuryo[1]; table 0 is filled only to show that
    // it stays as it is.
    dlg.SetData(&han, 1, FALSE);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetGrid()->GetText(1, 1), QStringLiteral("砂"));

    // A refused reset must leave the grid alone. This question is also recorded, which is why the
    // accepted one is found at index 1 below.
    boxes.QueueAnswer(IDCANCEL);
    dlg.OnReset();
    EXPECT_EQ(dlg.GetGrid()->GetText(1, 1), QStringLiteral("砂"));
    boxes.QueueAnswer(IDOK);
    dlg.OnReset();
    EXPECT_EQ(boxes.Texts().value(1),
              QStringLiteral("単位体積重量を出荷時の初期値に戻します。\nよろしいですか？"));
    EXPECT_EQ(boxes.Types().value(1), MB_OKCANCEL);
    EXPECT_EQ(dlg.GetGrid()->GetText(1, 1), QStringLiteral("植生基材"));
    // Column 2 holds the weight in kN and column 3 the one in tf, so 14.0 and 1.4 describe the
    // same material.
    EXPECT_EQ(dlg.GetGrid()->GetValue(2, 1, 0), 14.0);
    EXPECT_EQ(dlg.GetGrid()->GetValue(3, 1, 0), 1.4);
    EXPECT_EQ(han.m_aJuuryo[1][0].m_strName, QStringLiteral("砂")); // not yet: only the copy

    // Row 5 goes to element 4, so a row typed after the reset is saved together with the restored
    // defaults.
    dlg.GetGrid()->SetValue(2, 5, 15.5);
    dlg.GetGrid()->SetValue(3, 5, 1.55);
    dlg.GetGrid()->SetText(1, 5, QStringLiteral("砕石"));
    dlg.OnOK();
    EXPECT_EQ(han.m_aJuuryo[1][0].m_strName, QStringLiteral("植生基材"));
    EXPECT_EQ(han.m_aJuuryo[1][4].m_dKN, 15.5);
    EXPECT_EQ(han.m_aJuuryo[1][4].m_dTf, 1.55);
    EXPECT_EQ(han.m_aJuuryo[0][0].m_strName, QStringLiteral("鋼"));

    CHanSunpouDlg sections;
    // A width of 1 differs from the default of 150, so the reset has something visible to restore.
    han.m_aSunpou[0].m_dWidth = 1;
    sections.SetData(&han, FALSE);
    sections.OnInitDialog();
    boxes.QueueAnswer(IDOK);
    sections.OnReset();
    EXPECT_EQ(boxes.Texts().last(),
              QStringLiteral("標準枠断面を出荷時の初期値に戻します。\nよろしいですか？"));
    EXPECT_EQ(sections.GetGrid()->GetValue(1, 1, 0), 150.0);
}

TEST_F(HanDialogs, PickModeChoosesTheActiveRowAndChangesNothing) {
    CHanSettei han;
    CHanJuuryoDlg dlg;
    dlg.SetData(&han, 0, TRUE);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.GetResetButton()->isHidden());
    EXPECT_EQ(dlg.GetOkButton()->text(), QStringLiteral("代入"));
    EXPECT_TRUE(dlg.GetGrid()->GetRowSelectMode());
    EXPECT_EQ(dlg.GetChosen().m_dKN, DVK_NODATA);
    // Picking goes by the active cell's row, whatever its column: row 3 is the third entry of
    // table 0.
    dlg.GetGrid()->SetActiveCell(1, 3);
    dlg.OnOK();
    EXPECT_EQ(dlg.GetChosen().m_strName, QStringLiteral("コンクリート"));
    EXPECT_EQ(dlg.GetChosen().m_dTf, 2.3);
    EXPECT_EQ(dlg.GetChosen().m_dKN, 23.0);

    CHanSunpouDlg empty;
    empty.SetData(&han, TRUE);
    empty.OnInitDialog();
    // Row 8 has no section. OK on it still goes through, and the choice then carries DVK_NODATA
    // for both sizes.
    empty.GetGrid()->SetActiveCell(2, 8);
    empty.OnOK();
    EXPECT_EQ(empty.GetChosen().m_dWidth, DVK_NODATA);
    EXPECT_EQ(empty.GetChosen().m_dHeight, DVK_NODATA);
    EXPECT_EQ(han.m_aSunpou[0].m_dWidth, 150.0);
}

TEST_F(HanDialogs, ApplicationCommandsOpenTheEditorsOnItsData) {
    CDVKwinApp app;
    struct Opened {
        QString title;
        int table;
    };
    std::vector<Opened> opened;
    // The runner stands in for showing the dialog: it edits, presses OK and returns IDOK, so each
    // command runs to its end inside OnCmdMsg.
    HanDialogRunner() = [&](QDialog* d) {
        auto* base = static_cast<CHanBaseDlg*>(d);
        EXPECT_FALSE(base->IsPickMode());
        auto* weights = dynamic_cast<CHanJuuryoDlg*>(d);
        // The section editor has no table number, so -1 marks it.
        opened.push_back({d->windowTitle(), weights ? weights->GetTable() : -1});
        // The name is in column 1 of the weight editor but column 4 of the section editor; row 10
        // is element 9 in both.
        base->GetGrid()->SetText(weights ? 1 : 4, 10, QStringLiteral("新規"));
        base->OnOK();
        return IDOK;
    };
    for (UINT id : {ID_HAN_SUNPOU, ID_HAN_JUURYO_FRAME, ID_HAN_JUURYO_FILL})
        EXPECT_TRUE(app.OnCmdMsg(id, nullptr)) << id;
    // Stops here on a wrong count, because the checks below index three entries.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].title, QStringLiteral("標準枠断面の登録"));
    EXPECT_EQ(opened[1].title, QStringLiteral("単位体積重量"));
    EXPECT_EQ(opened[1].table, 0);
    EXPECT_EQ(opened[2].table, 1);
    EXPECT_EQ(app.m_hanSettei.m_aSunpou[9].m_strName, QStringLiteral("新規"));
    EXPECT_EQ(app.m_hanSettei.m_aJuuryo[0][9].m_strName, QStringLiteral("新規"));
    EXPECT_EQ(app.m_hanSettei.m_aJuuryo[1][9].m_strName, QStringLiteral("新規"));
}

} // namespace
