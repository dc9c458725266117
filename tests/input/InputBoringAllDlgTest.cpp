// The dialog of all borings: the grid it fills from the site, its row edits, and the replacement of
// the boring array on OK (Cancel keeps the site as it was).
#include "InputFixture.h"

#include "FrameGlobals.h"
#include "InputBoringAllDlg.h"
#include "InputDialogs.h"
#include "SpreadSheet7.h"

#include <QtWidgets/QCheckBox>

namespace {

using D = CInputBoringAllDlg;

// Adds a count of case adjustment messages to what the base class records, so a test can check
// both the count and the modified flag on one object. The handler captures this, so the recorder
// has to stay where it was built.
class CAdjustRecorder : public CFrameRecorder {
public:
    CAdjustRecorder() {
        SetMessageHandler(UWM_ADJUST_CASES, [this](WPARAM, LPARAM) -> LRESULT {
            ++nAdjusted;
            return 0;
        });
    }
    int nAdjusted = 0;
};

class BoringDlgTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // The base SetUp has just pointed the host at its own frame, so this has to follow it.
        // From here on messages reach main, and the inherited frame records nothing from the host.
        InputHost().pMain = &main;
        // The flag is a global that outlives a test, so it is cleared here and again in TearDown
        // to keep one test's OK from affecting the next.
        g_bBoringStartup = 0;
    }
    void TearDown() override {
        g_bBoringStartup = 0;
        InputFixture::TearDown();
    }
    // The values fill m_aValues from index 0, and the rest keep what the constructor gave them.
    // Index 0 is the collar and index 4 the second stratum column, as the grid test shows. The
    // list must not be longer than m_aValues.
    CSpBoring* AddBoring(const QString& name, double x, double depth, std::initializer_list<double> values) {
        auto* b = new CSpBoring(name);
        b->m_dX = x;
        b->m_dDepth = depth;
        int k = 0;
        for (double v : values)
            b->m_aValues[k++] = v;
        List()->Add(b);
        return b;
    }
    CShapeArray* Borings() const { return List()->GetShapeArrayPtr(SHAPE_BORING); }
    // Gives null for a shape that is not a boring. Callers check the array size first, since the
    // index is passed on as it is.
    const CSpBoring* Boring(int i) const { return dynamic_cast<const CSpBoring*>(Borings()->GetAt(i)); }

    CAdjustRecorder main;
};

TEST_F(BoringDlgTest, GridShowsEveryBoring) {
    AddBoring(QStringLiteral("B-1"), 12.5, 20.0, {30.0, 2.5, 8.0, 1.0, 4.25});
    AddBoring(QStringLiteral("B-2"), DVK_NODATA, DVK_NODATA, {});
    D dlg;
    dlg.InitDialog();
    CSpreadSheet7* g = dlg.GetGrid();
    ASSERT_EQ(2, g->GetMaxRows());
    EXPECT_EQ(16, g->GetMaxCols());
    // Grid calls take the column first and then the row; row 0 holds the headings.
    EXPECT_EQ(QStringLiteral("孔番号"), g->GetText(1, 0));
    EXPECT_EQ(QStringLiteral("X座標\n(m)"), g->GetText(3, 0));
    EXPECT_EQ(QStringLiteral("すべり面\n深度(m)"), g->GetText(6, 0));
    EXPECT_EQ(QStringLiteral("地層深度\n(m)"), g->GetText(16, 0));
    EXPECT_EQ(QStringLiteral("B-1"), g->GetText(D::colName, 1));
    EXPECT_EQ(20.0, g->GetValue(D::colDepth, 1, 0));
    EXPECT_EQ(12.5, g->GetValue(D::colX, 1, 0));
    EXPECT_EQ(30.0, g->GetValue(D::colCollar, 1, 0));
    EXPECT_EQ(4.25, g->GetValue(D::colStratum1 + 1, 1, 0));
    // The cell shows three decimals, while the value read back above is the plain 4.25.
    EXPECT_EQ(QStringLiteral("4.250"), g->GetText(D::colStratum1 + 1, 1));
    EXPECT_TRUE(g->IsCellEmpty(D::colStratum1 + 2, 1));
    // DVK_NODATA is shown as an empty cell, not as a number.
    EXPECT_TRUE(g->IsCellEmpty(D::colX, 2));
    EXPECT_TRUE(g->IsCellEmpty(D::colDepth, 2));
    const std::pair<int, QColor> colours[] = {{D::colCollar, QColor(128, 255, 128)},
                                              {D::colWater, QColor(200, 200, 255)},
                                              {D::colSlide, QColor(255, 200, 200)},
                                              {D::colStratum1, QColor(255, 255, 200)},
                                              {16, QColor(255, 255, 200)}};
    // Row 2 belongs to the boring without data, so the colours must come from the column and not
    // from the cell's content. Column 16 is the last one, which shows that the stratum colour runs
    // to the end.
    for (const auto& [col, colour] : colours)
        EXPECT_EQ(colour, g->GetBackColor(col, 2)) << col;
    EXPECT_FALSE(dlg.GetStartupCheck()->isChecked());
}

TEST_F(BoringDlgTest, SiteWithoutBoringsGetsOneEmptyBoring) {
    D dlg;
    dlg.InitDialog();
    ASSERT_EQ(1, dlg.GetGrid()->GetMaxRows());
    EXPECT_EQ(QColor(255, 255, 200), dlg.GetGrid()->GetBackColor(D::colStratum1, 1));
    dlg.OnOK();
    EXPECT_EQ(IDOK, dlg.result());
    ASSERT_EQ(1, Borings()->GetSize());
    const CSpBoring* b = Boring(0);
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->GetName().isEmpty());
    // An empty X comes back as 0, whereas an empty depth or layer value comes back as DVK_NODATA.
    EXPECT_EQ(0.0, b->m_dX);
    EXPECT_EQ(DVK_NODATA, b->m_dDepth);
    for (double v : b->m_aValues)
        EXPECT_EQ(DVK_NODATA, v);
    EXPECT_EQ(1, main.nAdjusted);
    EXPECT_TRUE(main.bModified);
}

TEST_F(BoringDlgTest, OkReplacesTheBoringsByTheRows) {
    AddBoring(QStringLiteral("B-1"), DVK_NODATA, 20.0, {30.0});
    AddBoring(QStringLiteral("B-2"), 40.0, 15.0, {28.0});
    D dlg;
    dlg.InitDialog();
    CSpreadSheet7* g = dlg.GetGrid();
    // A new row after the first.
    g->SetActiveCell(3, 1);
    // The new row goes below the active one and becomes active at column 1: with row 1 active it
    // is row 2, and B-2 moves from row 2 to row 3.
    dlg.OnAdd();
    ASSERT_EQ(3, g->GetMaxRows());
    EXPECT_EQ(2, g->GetActiveRow());
    EXPECT_EQ(1, g->GetActiveCol());
    EXPECT_EQ(QStringLiteral("B-2"), g->GetText(D::colName, 3));
    g->SetText(D::colName, 2, QStringLiteral("B-1.5"));
    g->SetValue(D::colWater, 2, 3.5);
    // The Delete key empties the selected cells only.
    g->SetSelection(D::colDepth, 3, D::colCollar, 3);
    // The selection spans depth, X and collar of B-2, so its 15, 40 and 28 are lost while its name
    // and row remain. After OK they read DVK_NODATA, 0 and DVK_NODATA.
    dlg.OnDeleteKey();
    EXPECT_EQ(3, g->GetMaxRows());
    dlg.GetStartupCheck()->setChecked(true);
    dlg.OnOK();

    // Stops the test here if the count is wrong, as the lines below dereference three borings
    // without a check.
    ASSERT_EQ(3, Borings()->GetSize());
    EXPECT_EQ(QStringLiteral("B-1"), Boring(0)->GetName());
    EXPECT_EQ(0.0, Boring(0)->m_dX); // a missing X comes back as 0
    EXPECT_EQ(20.0, Boring(0)->m_dDepth);
    EXPECT_EQ(30.0, Boring(0)->m_aValues[0]);
    EXPECT_EQ(QStringLiteral("B-1.5"), Boring(1)->GetName());
    EXPECT_EQ(3.5, Boring(1)->m_aValues[1]);
    EXPECT_EQ(DVK_NODATA, Boring(1)->m_aValues[0]);
    EXPECT_EQ(QStringLiteral("B-2"), Boring(2)->GetName());
    EXPECT_EQ(0.0, Boring(2)->m_dX);
    EXPECT_EQ(DVK_NODATA, Boring(2)->m_dDepth);
    EXPECT_EQ(DVK_NODATA, Boring(2)->m_aValues[0]);
    EXPECT_EQ(1, g_bBoringStartup);
}

TEST_F(BoringDlgTest, DeletingEveryRowLeavesNoBoring) {
    AddBoring(QStringLiteral("B-1"), 1.0, 2.0, {});
    AddBoring(QStringLiteral("B-2"), 3.0, 4.0, {});
    D dlg;
    dlg.InitDialog();
    dlg.GetGrid()->SetActiveCell(1, 2);
    dlg.OnDelete();
    ASSERT_EQ(1, dlg.GetGrid()->GetMaxRows());
    EXPECT_EQ(QStringLiteral("B-1"), dlg.GetGrid()->GetText(D::colName, 1));
    dlg.GetGrid()->SetActiveCell(1, 1);
    dlg.OnDelete();
    dlg.OnDelete(); // no rows left: nothing happens
    EXPECT_EQ(0, dlg.GetGrid()->GetMaxRows());
    // Zero rows are a valid result and empty the array; the blank row is supplied only when the
    // dialog opens on a site without borings.
    dlg.OnOK();
    EXPECT_EQ(0, Borings()->GetSize());
}

TEST_F(BoringDlgTest, CancelKeepsTheSite) {
    CSpBoring* kept = AddBoring(QStringLiteral("B-1"), 1.0, 2.0, {3.0});
    // Plays the user while the dialog is open: it changes a name, a row and the check box, then
    // cancels. The cast relies on RunBoringDialog passing this dialog type to the hook.
    InputHost().runModal = [](QDialog* d) {
        auto* dlg = static_cast<CInputBoringAllDlg*>(d);
        dlg->GetGrid()->SetText(D::colName, 1, QStringLiteral("X"));
        dlg->OnAdd();
        dlg->GetStartupCheck()->setChecked(true);
        return static_cast<int>(QDialog::Rejected);
    };
    // The hook returns Qt's Rejected, which is 0, so RunBoringDialog has to turn it into IDCANCEL.
    EXPECT_EQ(IDCANCEL, RunBoringDialog(nullptr));
    ASSERT_EQ(1, Borings()->GetSize());
    // Compares the pointer, so replacing the boring with an equal copy would fail too.
    EXPECT_EQ(kept, Borings()->GetAt(0));
    EXPECT_EQ(QStringLiteral("B-1"), kept->GetName());
    EXPECT_EQ(0, g_bBoringStartup);
    EXPECT_EQ(0, main.nAdjusted);
    EXPECT_FALSE(main.bModified);
}

} // namespace
