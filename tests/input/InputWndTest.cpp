// The input-data bar: the tab in front and the editable shape follow each other; the frame hears of
// every change of the tab once.
#include "InputFixture.h"

#include "InputBaseDlg.h"
#include "InputWnd.h"
#include "IwPanes.h"
#include "SpreadSheet7.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

namespace {

// Checks that the bar's front tab, the condition list's editable shape and the messages to the
// frame stay in step, whichever side starts the change. ShowEditable goes from shape to tab, and
// setCurrentIndex on the tabs goes from tab to shape. Panes are indexed by shape kind, but the
// tabs have another order: kind 3 is tab 2 and kind 2 is tab 3. SetUp creates the shapes before
// the bar and clears the frame's records last, so the tests count from zero.
class InputWndTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        InputHost().inputScreenActive = [] { return true; };
        SetPoints(SHAPE_WATERLEVEL, {{0, 5}, {40, 3}});
        SetPoints(SHAPE_SLIDEFACE, {{5, 12}, {15, 4}, {30, 4}, {40, 10}});
        SetPoints(SHAPE_TOPOGRAPH, {{0, 12}, {10, 12}, {30, 8}, {50, 8}});
        wnd = std::make_unique<CInputWnd>();
        wnd->resize(320, 420);
        frame.Reset();
    }
    std::unique_ptr<CInputWnd> wnd;
};

TEST_F(InputWndTest, ShowEditableBringsThePaneToTheFrontAndTheFrameHearsOnce) {
    EXPECT_EQ(0, wnd->GetActiveKind());
    List()->SetEditable(3, 0);
    wnd->ShowEditable(3, 0);
    EXPECT_EQ(2, wnd->GetTabs()->currentIndex());
    EXPECT_EQ(3, wnd->GetActiveKind());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}}), frame.editable);
    // Grid rows count from 1, so column 1 of row 2 is the x of the second slide-face point, (15,
    // 4).
    EXPECT_NEAR(15.0, wnd->m_pPanes[3]->GetDlg()->GetGrid()->GetValue(1, 2, DVK_NODATA), 1e-9);

    wnd->ShowEditable(3, 0); // already in front
    EXPECT_EQ(1u, frame.editable.size());

    wnd->ShowEditable(5, 0); // borings have no pane
    EXPECT_EQ(3, wnd->GetActiveKind());
    EXPECT_EQ(1u, frame.editable.size());
}

TEST_F(InputWndTest, PickingATabMakesItsShapeEditable) {
    wnd->GetTabs()->setCurrentIndex(3);
    EXPECT_EQ(2, List()->GetEditableType());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}}), frame.editable);
    EXPECT_EQ(2, wnd->GetCurKind());
    wnd->GetTabs()->setCurrentIndex(2);
    EXPECT_EQ(3, List()->GetEditableType());
    EXPECT_EQ(3, frame.editable.back().first);
    wnd->GetTabs()->setCurrentIndex(4);
    // The load tab reports no current kind here, although the frame is told kind 4.
    EXPECT_EQ(-1, wnd->GetCurKind());
    EXPECT_EQ(4, frame.editable.back().first);
}

TEST_F(InputWndTest, ShowEditableKeepsTheCurrentRowWithinTheShape) {
    List()->SetEditable(0, 0);
    wnd->m_pPanes[0]->GetDlg()->m_nCurRow = 9;
    wnd->ShowEditable(0, 0);
    // Four points fill rows 1 to 4 and row 5 is free for a new one, so 9 is cut to 5. The point
    // index is the row less one, 4.
    EXPECT_EQ(5, wnd->m_pPanes[0]->GetDlg()->m_nCurRow);
    EXPECT_EQ(4, List()->GetEditablePointId());
    // With index -1 the row goes back to 1, which is point 0.
    wnd->ShowEditable(0, -1);
    EXPECT_EQ(1, wnd->m_pPanes[0]->GetDlg()->m_nCurRow);
    EXPECT_EQ(0, List()->GetEditablePointId());
}

TEST_F(InputWndTest, EditingFollowsTheCaseAndThePaneColours) {
    EXPECT_FALSE(wnd->IsInputEnabled());
    wnd->EnableInput(true);
    CInputBaseDlg* topo = wnd->m_pPanes[0]->GetDlg();
    EXPECT_TRUE(topo->GetGrid()->isEnabled());
    EXPECT_EQ(QColor(65, 180, 0), topo->GetGridColor());
    wnd->EnableInput(false);
    EXPECT_FALSE(topo->GetGrid()->isEnabled());
    EXPECT_EQ(QColor(128, 128, 128), topo->GetGridColor());
    EXPECT_EQ(2, topo->GetGrid()->GetMaxCols());
    EXPECT_EQ(2, wnd->m_pPanes[2]->GetDlg()->GetGrid()->GetMaxCols());
    EXPECT_EQ(4, wnd->m_pPanes[3]->GetDlg()->GetGrid()->GetMaxCols());
}

TEST_F(InputWndTest, ATypedCellIsStoredOnceWhenTheTabChanges) {
    wnd->EnableInput(true);
    wnd->show();
    List()->SetEditable(0, 0);
    wnd->ShowEditable(0, 0); // the topography pane is in front from the start
    CSpreadSheet7* grid = wnd->m_pPanes[0]->GetDlg()->GetGrid();
    auto* view = grid->View();
    // Row 5 is the free row below the four points, so storing the cell appends a point that has an
    // x and no y yet.
    grid->SetActiveCell(1, 5);
    view->setFocus();
    view->editItem(view->currentItem());
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("60"));
    // The cell editor is still open; from here on, the counts cover just what the tab change
    // causes.
    frame.Reset();
    wnd->GetTabs()->setCurrentIndex(3);
    QCoreApplication::processEvents();
    CShape* topo = List()->GetShape(0, 0);
    ASSERT_EQ(5, topo->GetSize());
    EXPECT_EQ(60.0, topo->GetAt(4)->x);
    EXPECT_FALSE(isvalids(topo->GetAt(4)->y));
    // The typed 60 has to reach the topography although the editable kind moves on to 2, and
    // closing the editor must not store it a second time.
    EXPECT_EQ(1, frame.nChanged);
    EXPECT_EQ(2, List()->GetEditableType());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}}), frame.editable);
}

TEST_F(InputWndTest, Screenshot) {
    wnd->EnableInput(true);
    List()->SetEditable(3, 0);
    static_cast<CSpSlideFace*>(List()->GetEditableShape(3))->SetStyle(0, 1);
    wnd->ShowEditable(3, 0);
    wnd->show();
    const QImage image = wnd->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The picture is meant for looking at; the test itself asks for no more than a non-empty grab.
    image.save(QStringLiteral(DVK_BINARY_DIR "/input_bar.png"));
}

} // namespace
