// The gradient dialog: the start point it takes from the topography, the points its buttons hand to
// the main frame, the crossing question, and the frame's command inside the real main frame.
#include "InputFixture.h"

#include "Case.h"
#include "ChildFrm.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InputBoringAllDlg.h"
#include "InputDialogs.h"
#include "InputNewDataDlg.h"
#include "InputSlopeDlg.h"
#include "InputWnd.h"
#include "MainFrm.h"
#include "Z_Edit.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtWidgets/QLineEdit>

namespace {

// The main frame's side of picked points: records them in order.
class CPointRecorder : public CFrameRecorder {
public:
    CPointRecorder() {
        // The message carries the address of a CDPoint, so the handler copies the value before it
        // returns and keeps no pointer to the sender's data.
        SetMessageHandler(UWM_INPUT_POINT, [this](WPARAM w, LPARAM) -> LRESULT {
            points.push_back(*reinterpret_cast<const CDPoint*>(w));
            return 0;
        });
        SetMessageHandler(UWM_DELETE_POINT, [this](WPARAM, LPARAM) -> LRESULT {
            ++nDeleted;
            // The call is counted but no point is removed. The delete test expects the dialog to
            // step its current point back even with this answer.
            return -1;
        });
    }
    std::vector<CDPoint> points;
    int nDeleted = 0;
};

void Type(CInputSlopeDlg& dlg, int id, double value) {
    dlg.GetEdit(id)->SetValue(value);
}

class SlopeDlgTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Set after the base SetUp, so that nothing prepared there can replace the recorder as the
        // receiver of the dialog's messages.
        InputHost().pMain = &main;
    }
    // Declared before the dialog and therefore destroyed after it, so the recorder outlives the
    // object that sends to it.
    CPointRecorder main;
    CInputSlopeDlg dlg;
};

// One end point to compute from a common start: the berm flag picks the function that a and b are
// passed to, and x and y are the expected end.
struct EndCase {
    const char* what;
    bool berm;
    double a, b; // n and H, or w and g
    double x, y;
};

TEST(SlopeDlgGeometry, SlopeAndBermEnds) {
    // From (10, 20), a slope goes n·H sideways and H up: 1.5·5 = 7.5 gives (17.5, 25), and -0.5·-4
    // = 2 gives (12, 16). A berm goes w sideways and rises by |w|·g/100: 3·0.02 gives 20.06 on the
    // left, 4·-0.05 gives 19.8 on the right.
    const EndCase cases[] = {
        {"slope 1:1.5, 5 m high", false, 1.5, 5.0, 17.5, 25.0},
        {"slope built downwards", false, -0.5, -4.0, 12.0, 16.0},
        {"berm 3 m to the left: gradient negated with the width", true, -3.0, 2.0, 7.0, 20.06},
        {"berm 4 m to the right falling 5 %", true, 4.0, -5.0, 14.0, 19.8},
    };
    const CDPoint s(10.0, 20.0);
    for (const EndCase& c : cases) {
        const CDPoint p =
            c.berm ? CInputSlopeDlg::BermEnd(s, c.a, c.b) : CInputSlopeDlg::SlopeEnd(s, c.a, c.b);
        EXPECT_NEAR(c.x, p.x, 1e-12) << c.what;
        EXPECT_NEAR(c.y, p.y, 1e-12) << c.what;
    }
}

TEST_F(SlopeDlgTest, StartIsThePointBeforeTheCurrentPoint) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 10}, {5, 10}, {8, 12}, {12, 14}, {20, 14}});
    // The current index is where work goes on, so the start comes from index 2, the point (8, 12).
    List()->SetEditablePointId(3);
    EXPECT_EQ(SHAPE_TOPOGRAPH, dlg.UpdateStartPoint());
    EXPECT_EQ(8.0, dlg.GetEdit(CInputSlopeDlg::IDC_START_X)->GetValue());
    EXPECT_EQ(12.0, dlg.GetEdit(CInputSlopeDlg::IDC_START_Y)->GetValue());
    // A start taken from the topography is locked; the edits open when it has to be typed.
    EXPECT_FALSE(dlg.GetEdit(CInputSlopeDlg::IDC_START_X)->isEnabled());
    EXPECT_FALSE(dlg.GetEdit(CInputSlopeDlg::IDC_START_Y)->isEnabled());
    EXPECT_FALSE(dlg.IsStartTyped());

    // At the first point there is nothing before it: the start is typed.
    List()->SetEditablePointId(0);
    dlg.UpdateStartPoint();
    EXPECT_TRUE(dlg.IsStartTyped());
    EXPECT_TRUE(dlg.GetEdit(CInputSlopeDlg::IDC_START_X)->IsEmpty());
    EXPECT_TRUE(dlg.GetEdit(CInputSlopeDlg::IDC_START_X)->isEnabled());

    // Another shape being edited leaves the start alone.
    List()->SetEditablePointId(3);
    // Point 3 has a predecessor again, so a dialog that ignored the shape kind would go back to
    // (8, 12) and lock the edits.
    List()->SetEditable(SHAPE_WATERLEVEL, 0);
    EXPECT_EQ(SHAPE_WATERLEVEL, dlg.UpdateStartPoint());
    EXPECT_TRUE(dlg.IsStartTyped());
}

TEST_F(SlopeDlgTest, ButtonsHandThePointsToTheMainFrame) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {10, 20}});
    // Index 2 is one past the last of the two points, the place for a new one, so the start is
    // (10, 20).
    List()->SetEditablePointId(2);
    dlg.UpdateStartPoint();
    Type(dlg, CInputSlopeDlg::IDC_GRADIENT, 1.5);
    Type(dlg, CInputSlopeDlg::IDC_HEIGHT, 5.0);
    Type(dlg, CInputSlopeDlg::IDC_BERM_WIDTH, -3.0);
    Type(dlg, CInputSlopeDlg::IDC_BERM_GRADIENT, 2.0);
    dlg.OnSlope();
    ASSERT_EQ(1u, main.points.size());
    EXPECT_EQ(CDPoint(17.5, 25.0), main.points[0]);
    EXPECT_EQ(1, main.nChanged);
    dlg.OnBerm();
    ASSERT_EQ(2u, main.points.size());
    // The recorder adds nothing to the topography, so the berm also starts from (10, 20) and not
    // from the slope's end: 10 - 3 = 7 and 20 + 3·0.02 = 20.06.
    EXPECT_NEAR(7.0, main.points[1].x, 1e-12);
    EXPECT_NEAR(20.06, main.points[1].y, 1e-12);
    EXPECT_EQ(2, main.nChanged);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(SlopeDlgTest, TypedStartIsSentFirst) {
    SetPoints(SHAPE_TOPOGRAPH, {});
    // An empty topography has no point before index 0, which makes the dialog ask for a typed
    // start.
    List()->SetEditablePointId(0);
    dlg.UpdateStartPoint();
    Type(dlg, CInputSlopeDlg::IDC_GRADIENT, 1.5);
    Type(dlg, CInputSlopeDlg::IDC_HEIGHT, 5.0);
    // Without a start nothing happens.
    dlg.OnSlope();
    Type(dlg, CInputSlopeDlg::IDC_START_X, 10.0);
    // With X alone the start is still incomplete, so this press sends nothing either.
    dlg.OnSlope();
    EXPECT_TRUE(main.points.empty());
    Type(dlg, CInputSlopeDlg::IDC_START_Y, 20.0);
    dlg.OnSlope();
    ASSERT_EQ(2u, main.points.size());
    // The start is not in the topography yet, so it has to go in ahead of the slope's end for the
    // line to begin there.
    EXPECT_EQ(CDPoint(10.0, 20.0), main.points[0]);
    EXPECT_EQ(CDPoint(17.5, 25.0), main.points[1]);
    // One press, two notices: the count goes up with each point sent, not with each button.
    EXPECT_EQ(2, main.nChanged);
}

TEST_F(SlopeDlgTest, NothingWithoutValuesOrWithoutATopographyBeingEdited) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {10, 20}});
    List()->SetEditablePointId(2);
    dlg.UpdateStartPoint();
    dlg.OnSlope(); // gradient and height empty
    dlg.OnBerm();
    Type(dlg, CInputSlopeDlg::IDC_GRADIENT, 1.5);
    Type(dlg, CInputSlopeDlg::IDC_HEIGHT, 5.0);
    // Start, gradient and height are all present by now, so it is the kind being edited that stops
    // the next two calls.
    List()->SetEditable(SHAPE_STRATUMLINE, 0);
    dlg.OnSlope();
    dlg.OnDelete();
    EXPECT_TRUE(main.points.empty());
    EXPECT_EQ(0, main.nDeleted);
    EXPECT_EQ(0, main.nChanged);
    // A refused delete must leave the current point alone as well as send no message.
    EXPECT_EQ(2, List()->GetEditablePointId());
}

TEST_F(SlopeDlgTest, DeleteTakesThePointBackAndMovesTheCurrentPoint) {
    SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {10, 20}, {17.5, 25}});
    // One past the last of three points, so the point to take back is index 2, (17.5, 25).
    List()->SetEditablePointId(3);
    dlg.OnDelete();
    EXPECT_EQ(1, main.nDeleted);
    EXPECT_EQ(2, List()->GetEditablePointId());
    // The recorder deleted nothing: the start is now the point before index 2.
    EXPECT_EQ(10.0, dlg.GetEdit(CInputSlopeDlg::IDC_START_X)->GetValue());
}

// ---------------------------------------------------------------------------------------------
// Inside the real main frame: the input bar writes the points into the topography.

class SlopeInFrameTest : public InputFixture {
protected:
    // Builds the frame first, installs the bar and the dialogs on it, then adds the shapes and a
    // document marked as the input screen. The slope from (10, 20) to (17.5, 25) has to pass the
    // wall at x = 15, which is what raises the crossing question.
    void SetUp() override {
        InputFixture::SetUp();
        // Cleared before the frame is created, so that settings stored by an earlier run cannot
        // influence it.
        QSettings().clear();
        frame = std::make_unique<CMainFrame>(**testSite);
        frame->SetAppLink(CMainFrame::AppLink());
        ASSERT_EQ(0, frame->OnCreate());
        wnd = InstallInputWnd(frame.get());
        dlg = InstallInputDialogs(frame.get());
        topo = SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {10, 20}});
        // A second topography: a wall at x = 15.
        wall = List()->CreateShape(SHAPE_TOPOGRAPH);
        wall->Add(15, 0);
        wall->Add(15, 100);
        inputCase.Init(List());
        auto doc = std::make_unique<CDVKwinDoc>();
        doc->SetObjects(&inputCase, nullptr, nullptr, nullptr);
        doc->SetInputScreen(1);
        doc->SetCaseName(QStringLiteral("入力画面"));
        frame->AddCaseDocument(std::move(doc));
        // Lets pending window events run, so that the new document's activation is handled before
        // the tests depend on it.
        QCoreApplication::processEvents();
        SendMessage(frame.get(), UWM_SET_EDITABLE, SHAPE_TOPOGRAPH, 0);
        // Comes after the message, because bringing a pane to the front can set the current point
        // from that pane's row.
        List()->SetEditablePointId(2);
    }
    void TearDown() override {
        // The frame was built on the test site, so it goes before the base fixture tears down.
        frame.reset();
        InputFixture::TearDown();
    }
    // A failed ASSERT in here returns from this helper alone; the calling test carries on with its
    // own checks.
    void OpenAndSlope() {
        ASSERT_TRUE(frame->ExecuteCommand(ID_INPUT_SLOPE));
        Type(*dlg, CInputSlopeDlg::IDC_GRADIENT, 1.5);
        Type(*dlg, CInputSlopeDlg::IDC_HEIGHT, 5.0);
        dlg->OnSlope();
    }

    // The document gets a plain pointer to this case. Declared before the frame, the case is also
    // destroyed after it.
    CCase inputCase;
    // Hides the base fixture's recorder of the same name: in these tests, frame means the real
    // main frame.
    std::unique_ptr<CMainFrame> frame;
    CInputWnd* wnd = nullptr;
    CInputSlopeDlg* dlg = nullptr;
    CShape* topo = nullptr;
    CShape* wall = nullptr;
};

TEST_F(SlopeInFrameTest, CommandIsForATopographyOnTheInputScreen) {
    EXPECT_TRUE(frame->CommandState(ID_INPUT_SLOPE).m_bEnabled);
    List()->SetEditable(SHAPE_SLIDEFACE, 0);
    EXPECT_FALSE(frame->CommandState(ID_INPUT_SLOPE).m_bEnabled);
    List()->SetEditable(SHAPE_TOPOGRAPH, 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_INPUT_SLOPE));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(&inputCase, dlg->GetCase());
    // The point index is still 2 from SetUp, so opening the dialog takes the start from index 1,
    // (10, 20).
    EXPECT_EQ(10.0, dlg->GetEdit(CInputSlopeDlg::IDC_START_X)->GetValue());
    // Another shape kind brought to the front hides it.
    wnd->ShowEditable(SHAPE_WATERLEVEL, 0);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(SlopeInFrameTest, CrossingPointReplacesTheNewPointOnYes) {
    wall->SetName(QStringLiteral("擁壁"));
    // The question is asked inside OnSlope, so its answer has to be queued before the button is
    // pressed.
    boxes.QueueAnswer(IDYES);
    OpenAndSlope();
    ASSERT_EQ(1, boxes.Texts().size());
    EXPECT_EQ(QStringLiteral("”擁壁”に到達しました。交点座標を採用しますか？"), boxes.Texts()[0]);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.Types()[0]);
    ASSERT_EQ(3, topo->GetSize());
    EXPECT_NEAR(15.0, topo->GetAt(2)->x, 1e-9);
    // The wall is 5 m to the right of the start; at 1:1.5 the slope has risen 5/1.5 = 3.333 there,
    // to about 23.333 instead of 25.
    EXPECT_NEAR(20.0 + 5.0 / 1.5, topo->GetAt(2)->y, 1e-9);
    EXPECT_EQ(3, List()->GetEditablePointId());
    // The next segment starts at the crossing.
    EXPECT_NEAR(15.0, dlg->GetEdit(CInputSlopeDlg::IDC_START_X)->GetValue(), 1e-9);
}

TEST_F(SlopeInFrameTest, NoKeepsTheComputedPointAndHiddenTopographiesAreNotAsked) {
    boxes.QueueAnswer(IDNO);
    OpenAndSlope();
    EXPECT_EQ(1, boxes.Texts().size());
    ASSERT_EQ(3, topo->GetSize());
    EXPECT_EQ(CDPoint(17.5, 25.0), *topo->GetAt(2));

    // Delete takes the point away again; the start goes back with it.
    dlg->OnDelete();
    ASSERT_EQ(2, topo->GetSize());
    EXPECT_EQ(2, List()->GetEditablePointId());
    EXPECT_EQ(10.0, dlg->GetEdit(CInputSlopeDlg::IDC_START_X)->GetValue());

    // Index 1 is the wall. The same slope is then built again from the same start, so its
    // visibility is the one thing that differs from the first run.
    inputCase.SetVisible(FALSE, SHAPE_TOPOGRAPH, 1);
    boxes.Clear();
    dlg->OnSlope();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    ASSERT_EQ(3, topo->GetSize());
    EXPECT_EQ(CDPoint(17.5, 25.0), *topo->GetAt(2));
}

TEST_F(SlopeInFrameTest, LineThroughTheStartIsStillAskedWhereTheSlopeReachesItAgain) {
    // The ground runs through the start and steps up at x = 12: the slope from (10, 20) meets it there.
    wall->RemoveAll();
    for (const CDPoint& q : {CDPoint(10, 20), CDPoint(12, 20), CDPoint(12, 100)})
        wall->Add(q.x, q.y);
    boxes.QueueAnswer(IDYES);
    OpenAndSlope();
    ASSERT_EQ(1, boxes.Texts().size());
    ASSERT_EQ(3, topo->GetSize());
    // The start lies on this line too but does not count as the crossing. The step is 2 m further
    // on, where the slope has risen 2/1.5 = 1.333 to about 21.333.
    EXPECT_NEAR(12.0, topo->GetAt(2)->x, 1e-9);
    EXPECT_NEAR(20.0 + 2.0 / 1.5, topo->GetAt(2)->y, 1e-9);
}

TEST_F(SlopeInFrameTest, SiteSettingsAndBoringCommandsRepaintOnOk) {
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_NE(nullptr, view);
    int answer = IDOK;
    std::vector<QString> opened;
    // Captures by reference, so changing answer further down switches the same hook from OK to
    // cancel.
    InputHost().runModal = [&](QDialog* d) {
        // Recorded before the answer is looked at, so cancelled dialogs are listed too.
        opened.push_back(d->windowTitle());
        if (answer != IDOK)
            return static_cast<int>(QDialog::Rejected);
        if (auto* site = dynamic_cast<CInputNewDataDlg*>(d)) {
            site->GetTextEdit(CInputNewDataDlg::IDC_SITE_NAME)->setText(QStringLiteral("現場B"));
            site->OnOK();
        } else if (auto* boring = dynamic_cast<CInputBoringAllDlg*>(d)) {
            boring->OnOK();
        }
        return d->result();
    };
    int before = view->GetRedrawCount();
    ASSERT_TRUE(frame->ExecuteCommand(ID_SITE_SETTINGS));
    EXPECT_EQ(QStringLiteral("現場B"), List()->m_strSiteName);
    EXPECT_GT(view->GetRedrawCount(), before);
    before = view->GetRedrawCount();
    ASSERT_TRUE(frame->ExecuteCommand(ID_INPUT_BORING));
    // No boring was created beforehand; confirming the dialog leaves one in the list.
    EXPECT_EQ(1, List()->GetShapeSize(SHAPE_BORING));
    EXPECT_GT(view->GetRedrawCount(), before);

    answer = IDCANCEL;
    before = view->GetRedrawCount();
    frame->ExecuteCommand(ID_SITE_SETTINGS);
    frame->ExecuteCommand(ID_INPUT_BORING);
    EXPECT_EQ(before, view->GetRedrawCount());
    // Four titles prove that the cancelled commands did open their dialogs, so the unchanged
    // redraw count is not due to commands that never ran.
    EXPECT_EQ((std::vector<QString>{QStringLiteral("現場の設定"), QStringLiteral("ボーリング入力"),
                                    QStringLiteral("現場の設定"), QStringLiteral("ボーリング入力")}),
              opened);
}

} // namespace
