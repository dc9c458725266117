// The stratum-property dialog (rows, locks, reorder, reference values, colours, refusals) and the
// data-name dialogs of the workspace trees.
#include "InputFixture.h"

#include "InputTisoPropListDlg.h"
#include "InputTreeDataDlg.h"
#include "RepeatList.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "WsComposView.h"
#include "WsRepeatedArcView.h"

#include "AppGlobals.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <utility>

namespace {

// Fills the property list with four entries whose values rise by one per row, so that a value read
// from the wrong row shows up at once.
class PropDlgTest : public InputFixture {
protected:
    // Only the first property uses the coefficient, so just row 1 starts with its K and H cells
    // open. The dialog is initialised by a direct call, since it is not shown.
    void SetUp() override {
        InputFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            auto* p = new CStratumProp;
            p->m_strName = QStringLiteral("地層%1").arg(i + 1);
            p->m_strSoilName = QStringLiteral("砂%1").arg(i + 1);
            p->m_color = RGB(10 * i, 20, 30);
            p->m_dGammaT = 18.0 + i;
            p->m_dGammaSat = 19.0 + i;
            p->m_dFai = 30.0 + i;
            p->m_dC = 5.0 + i;
            p->m_dC2 = p->m_dC;
            p->m_bUseCoef = i == 0 ? 1 : 0;
            p->m_dK = 1.5;
            p->m_dH = 10.0;
            List()->AddStratumProp(p);
        }
        dlg = std::make_unique<CInputTisoPropListDlg>();
        ASSERT_EQ(4, dlg->SetData(List()));
        dlg->OnInitDialog();
        grid = dlg->GetGrid();
    }
    // Resets the static dialog hooks, which would outlive the test, and destroys the dialog before
    // the fixture removes the data under it.
    void TearDown() override {
        CInputTisoPropListDlg::SetGeologyDialog(nullptr);
        CInputTisoPropListDlg::SetColorDialog(nullptr);
        dlg.reset();
        InputFixture::TearDown();
    }
    // Counts from 0 while the grid counts its rows from 1: Prop(1) belongs to row 2.
    CStratumProp* Prop(int i) { return List()->GetStratumProp(i); }
    // True only if both cells are locked and the K cell has the locked colour, so an expected
    // false does not tell which of the three conditions failed.
    bool Locked(int row) {
        return grid->GetLock(CInputTisoPropListDlg::COL_K, row) &&
               grid->GetLock(CInputTisoPropListDlg::COL_H, row) &&
               grid->GetBackColor(CInputTisoPropListDlg::COL_K, row) == CInputTisoPropListDlg::LockedColor();
    }
    std::unique_ptr<CInputTisoPropListDlg> dlg;
    CSpreadSheet7* grid = nullptr;
};

TEST_F(PropDlgTest, RowsShowTheCopiesWithTheLockRule) {
    // Grid calls take the column first and then the row. Row 4 holds the property with i = 3,
    // hence a C of 5 + 3 = 8 in column 8.
    EXPECT_EQ(grid->GetMaxRows(), 4);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("地層2"));
    EXPECT_EQ(grid->GetText(4, 3), QStringLiteral("砂3"));
    EXPECT_DOUBLE_EQ(grid->GetValue(8, 4, 0), 8.0);
    EXPECT_EQ(grid->GetButtonColor(3, 2), QColor(10, 20, 30));
    // Column 2 carries the colour code behind the colour button of column 3, and is hidden from
    // the user.
    EXPECT_TRUE(grid->IsColHidden(2));
    EXPECT_TRUE(grid->IsColHidden(12));
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Locked(2));
    // Row 0 is the header row.
    EXPECT_EQ(grid->GetText(5, 0), QStringLiteral("湿潤重量\nγt\n(kN/m3)"));
    // The user unchecks the flag of row 1 and checks it on row 2.
    grid->SetValue(9, 1, 0);
    // Called by hand after setting the value, in place of the grid's notification, so that the
    // locks follow the flag.
    dlg->OnCellChanged(9, 1);
    grid->SetValue(9, 2, 1);
    dlg->OnCellChanged(9, 2);
    EXPECT_TRUE(Locked(1));
    EXPECT_FALSE(Locked(2));
    EXPECT_EQ(grid->GetBackColor(10, 2), QColor(255, 255, 255));
}

TEST_F(PropDlgTest, TheDialogOpensWideEnoughForEveryShownColumn) {
    // The scroll bar is known only after the layout, so the dialog is really shown and its events
    // are processed first.
    dlg->show();
    QApplication::processEvents();
    EXPECT_FALSE(grid->View()->horizontalScrollBar()->isVisible());
    dlg->hide();
}

TEST_F(PropDlgTest, GravitationalUnitsChangeTheHeaders) {
    // The unit system is a global setting. It is put back right after the headers are filled, so a
    // failing check below cannot leave it changed for other tests.
    CUnitFilter::EnableSIUnit(0);
    dlg->OnInitDialog();
    CUnitFilter::EnableSIUnit(1);
    EXPECT_EQ(grid->GetText(6, 0), QStringLiteral("飽和重量\nγsat\n(tf/m3)"));
    EXPECT_EQ(grid->GetText(8, 0), QStringLiteral("粘着力\nC、C0\n(tf/m2)"));
}

TEST_F(PropDlgTest, ButtonsFollowTheCurrentCell) {
    struct Case {
        long col, row;
        bool reference, up, down;
    };
    // The reference button is on for columns 4 and 8 and off for 1 and 9. Row 1 cannot go further
    // up, and row 4, the last, cannot go further down.
    for (const Case& c : {Case{1, 1, false, false, true}, Case{4, 2, true, true, true},
                          Case{8, 4, true, true, false}, Case{9, 3, false, true, true}}) {
        dlg->OnCellMoved(c.col, c.row);
        EXPECT_EQ(dlg->GetReferenceButton()->isEnabled(), c.reference) << c.col << "," << c.row;
        EXPECT_EQ(dlg->GetUpButton()->isEnabled(), c.up) << c.col << "," << c.row;
        EXPECT_EQ(dlg->GetDownButton()->isEnabled(), c.down) << c.col << "," << c.row;
    }
}

TEST_F(PropDlgTest, EditedValuesLandOnOk) {
    grid->SetText(1, 2, QStringLiteral("粘土層"));
    grid->SetValue(8, 2, 12.5);
    grid->SetValue(7, 3, 0); // a friction angle of zero stays zero
    // An emptied cell is stored as DVK_NODATA, which keeps it apart from the zero entered just
    // above.
    grid->SetText(5, 4, QString());
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Prop(1)->m_strName, QStringLiteral("粘土層"));
    EXPECT_DOUBLE_EQ(Prop(1)->m_dC, 12.5);
    // C2 has no edit of its own here, so it must take over the new C.
    EXPECT_DOUBLE_EQ(Prop(1)->m_dC2, 12.5);
    EXPECT_DOUBLE_EQ(Prop(2)->m_dFai, 0.0);
    EXPECT_DOUBLE_EQ(Prop(3)->m_dGammaT, DVK_NODATA);
    EXPECT_EQ(Prop(0)->m_bUseCoef, 1);
    // Without any move the map is the identity.
    EXPECT_EQ(dlg->m_aOrderMap, (std::vector<UINT>{0, 1, 2, 3}));
    EXPECT_TRUE(frame.bModified);
}

TEST_F(PropDlgTest, MovingRowsGivesTheOrderMap) {
    // Up on row 2 turns 0, 1, 2, 3 into 1, 0, 2, 3, and down on row 3 then gives 1, 0, 3, 2. Both
    // are exchanges of neighbours, so the map reads the same from old to new as from new to old.
    dlg->OnCellMoved(1, 2);
    dlg->OnUp();
    EXPECT_EQ(dlg->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("地層2"));
    EXPECT_FALSE(Locked(2)); // the flag of the old first row moved with it
    dlg->OnCellMoved(1, 3);
    dlg->OnDown();
    // The current row follows the moved property, so pressing the button again would carry the
    // same one on.
    EXPECT_EQ(dlg->GetCurrentRow(), 4);
    EXPECT_EQ(grid->GetActiveRow(), 4);
    dlg->accept();
    EXPECT_EQ(dlg->m_aOrderMap, (std::vector<UINT>{1, 0, 3, 2}));
    EXPECT_EQ(Prop(0)->m_strName, QStringLiteral("地層2"));
    EXPECT_EQ(Prop(3)->m_strName, QStringLiteral("地層3"));
    EXPECT_EQ(Prop(1)->m_bUseCoef, 1);
}

TEST_F(PropDlgTest, DuplicateNameIsRefusedAndChangesNothing) {
    grid->SetText(1, 3, QStringLiteral("地層1"));
    // A valid edit in the same row as the bad name. It must not reach the list either: C stays at
    // 5 + 2 = 7, which shows that the names are checked before anything is written.
    grid->SetValue(8, 3, 99.0);
    dlg->accept();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("\"地層1\"は重複しています")));
    EXPECT_EQ(Prop(2)->m_strName, QStringLiteral("地層3"));
    EXPECT_DOUBLE_EQ(Prop(2)->m_dC, 7.0);
    EXPECT_FALSE(frame.bModified);
}

TEST_F(PropDlgTest, CancelChangesNothing) {
    grid->SetText(1, 1, QStringLiteral("別名"));
    dlg->OnCellMoved(1, 2);
    // The rows change places only in the dialog; leaving it by cancel must drop both the new name
    // and the move.
    dlg->OnUp();
    dlg->reject();
    EXPECT_EQ(Prop(0)->m_strName, QStringLiteral("地層1"));
    EXPECT_EQ(Prop(1)->m_strName, QStringLiteral("地層2"));
    EXPECT_FALSE(frame.bModified);
}

TEST_F(PropDlgTest, ReferenceValuesFillTheSelectedBlock) {
    CGeologyArray table;
    table.Add({QStringLiteral("粘性土"), 16.0, 17.0, 0.0, 25.0});
    table.Add({QStringLiteral("砂質土"), 19.0, 20.0, 35.0, 0.0});
    // The table is a local object, so the global pointer has to be put back before the test ends.
    CGeologyArray* saved = g_pGeologyArray;
    g_pGeologyArray = &table;
    // Stands in for the table dialog and returns the index of the chosen entry, here the last one;
    // -1 means cancelled.
    CInputTisoPropListDlg::SetGeologyDialog([](CGeologyArray* t) { return t->GetSize() - 1; });
    // Rows 2-4 selected downwards from row 2.
    dlg->OnCellMoved(5, 2);
    // The block runs over columns 4 to 8 and rows 2 to 4, starting from the current cell's row.
    dlg->OnBlockSelected(4, 2, 8, 4);
    dlg->OnReference();
    // Rows 1-2 selected upwards from row 2 with the cancelled dialog: nothing.
    CInputTisoPropListDlg::SetGeologyDialog([](CGeologyArray*) { return -1; });
    dlg->OnBlockSelected(4, 1, 8, 2);
    // The extent is signed and counted from the current row: from row 2 up to row 1 it is -1.
    EXPECT_EQ(dlg->GetBlockExtent(), -1);
    dlg->OnReference();
    g_pGeologyArray = saved;
    for (int row = 2; row <= 4; ++row) {
        // The fallback of -1 tells an empty cell from a real zero, which matters for C, where the
        // table's 0 must replace the old value.
        EXPECT_EQ(grid->GetText(4, row), QStringLiteral("砂質土")) << row;
        EXPECT_DOUBLE_EQ(grid->GetValue(7, row, -1), 35.0) << row;
        EXPECT_DOUBLE_EQ(grid->GetValue(8, row, -1), 0.0) << row;
    }
    EXPECT_EQ(grid->GetText(4, 1), QStringLiteral("砂1"));
    EXPECT_EQ(Prop(1)->m_strSoilName, QStringLiteral("砂2")); // only OK writes back
}

// The reference table is in SI: a gravitational site takes its weights and C converted.
TEST_F(PropDlgTest, ReferenceValuesFollowTheUnitSystem) {
    CGeologyArray table;
    table.Add({QStringLiteral("砂質土"), 19.0, 20.0, 35.0, 10.0});
    CGeologyArray* saved = g_pGeologyArray;
    g_pGeologyArray = &table;
    CInputTisoPropListDlg::SetGeologyDialog([](CGeologyArray*) { return 0; });
    // Gravitational units apply only while the values are taken over. The setting and the table
    // are restored before the checks.
    CUnitFilter::EnableSIUnit(0);
    dlg->OnCellMoved(5, 1);
    dlg->OnReference();
    CUnitFilter::EnableSIUnit(1);
    g_pGeologyArray = saved;
    // Weights and C are divided by this factor, while the friction angle is the same in both
    // systems. The tolerance of 0.05 leaves room for rounding in the cells.
    const double coef = CUnitFilter::GetCoefValue();
    EXPECT_NEAR(grid->GetValue(5, 1, -1), 19.0 / coef, 0.05);
    EXPECT_NEAR(grid->GetValue(6, 1, -1), 20.0 / coef, 0.05);
    EXPECT_DOUBLE_EQ(grid->GetValue(7, 1, -1), 35.0);
    EXPECT_NEAR(grid->GetValue(8, 1, -1), 10.0 / coef, 0.05);
}

TEST_F(PropDlgTest, ColourAndDeleteKeepTheColourCode) {
    // Returning true confirms the colour; the choice is handed back through the reference.
    CInputTisoPropListDlg::SetColorDialog([](QColor& c) {
        c = QColor(255, 0, 0);
        return true;
    });
    dlg->OnButtonClicked(3, 2);
    EXPECT_EQ(grid->GetButtonColor(3, 2), QColor(255, 0, 0));
    // The hidden code must change together with the button's colour.
    EXPECT_DOUBLE_EQ(grid->GetValue(2, 2, 0), double(RGB(255, 0, 0)));
    // Delete over rows 1-2, columns 1-9: data cleared, flags off and locked, colours kept.
    grid->SetSelection(1, 1, 9, 2);
    dlg->OnDeleteKey();
    EXPECT_TRUE(grid->GetText(1, 1).isEmpty());
    // Row 1 started with its flag on and its cells open, so being locked now shows that clearing
    // the flag also applied the lock rule.
    EXPECT_TRUE(Locked(1));
    EXPECT_DOUBLE_EQ(grid->GetValue(2, 2, 0), double(RGB(255, 0, 0)));
    EXPECT_EQ(grid->GetText(1, 3), QStringLiteral("地層3"));
    // Two emptied names are one name twice: refused.
    dlg->accept();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------

TEST_F(InputFixture, NameDialogDefaultsAndAnswers) {
    CInputTreeDataDlg dlg;
    struct Case {
        int tree, kind;
        const char16_t* name;
    };
    // In tree 0 the default name depends on the kind of data. The cases from trees 1 and 2 share
    // one name whatever the kind.
    for (const Case& c : {Case{0, 0, u"新規地形データ"}, Case{0, 3, u"新規すべり面データ"},
                          Case{0, 5, u"新規ボーリングデータ"}, Case{1, 1, u"不通過線データ"},
                          Case{1, 2, u"不通過線データ"}, Case{2, 0, u"不通過線データ"}}) {
        dlg.SetDefaultName(c.tree, c.kind);
        EXPECT_EQ(dlg.GetName(), QString::fromUtf16(c.name)) << c.tree << "," << c.kind;
    }
    InputHost().runModal = [](QDialog* d) {
        static_cast<CInputTreeDataDlg*>(d)->GetEdit()->setText(QStringLiteral("盛土"));
        d->accept();
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetName(), QStringLiteral("盛土"));
    // The edit is changed before the dialog is cancelled, so the name still being 盛土 afterwards
    // shows that the text is taken over only on acceptance.
    InputHost().runModal = [](QDialog* d) {
        static_cast<CInputTreeDataDlg*>(d)->GetEdit()->setText(QStringLiteral("捨てる名前"));
        d->reject();
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetName(), QStringLiteral("盛土"));
}

TEST_F(InputFixture, CentreRangeDialogProposesTheNextNumber) {
    CRepeatList repeat;
    for (int i = 0; i < 3; ++i)
        repeat.AddArc(0);
    // Puts a local list with three entries in the site's place, so the next number to propose is
    // 4. The old pointer is restored as soon as the dialog has closed.
    CRepeatList* saved = std::exchange((*testSite)->pRepeatList, &repeat);
    InstallTreeNameDialogs();
    EXPECT_TRUE(CWsComposView::HasNameDialog());
    EXPECT_TRUE(CWsRepeatedArcView::HasNameMethodDialog());
    QString shown;
    InputHost().runModal = [&shown](QDialog* d) {
        auto* dlg = static_cast<CInputTreeDataDlg2*>(d);
        // Reads the text before anything is edited, which is the proposal as the user would first
        // see it.
        shown = dlg->GetEdit()->text();
        EXPECT_TRUE(dlg->GetMethodButton(0)->isChecked());
        // Moves the choice from the preselected method 0 to 3, so the result cannot be mistaken
        // for the default.
        dlg->GetMethodButton(3)->setChecked(true);
        d->accept();
        return static_cast<int>(QDialog::Accepted);
    };
    CInputTreeDataDlg2 dlg;
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    (*testSite)->pRepeatList = saved;
    EXPECT_EQ(shown, QStringLiteral("中心範囲 4"));
    EXPECT_EQ(dlg.GetName(), QStringLiteral("中心範囲 4"));
    EXPECT_EQ(dlg.GetMethod(), 3);
    // The installed hooks are static and are removed, so later tests start without them.
    CWsComposView::SetNameDialog(nullptr);
    CWsRepeatedArcView::SetNameDialog(nullptr);
    CWsRepeatedArcView::SetNameMethodDialog(nullptr);
}

} // namespace
