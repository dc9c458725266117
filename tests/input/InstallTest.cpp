// The input bar inside the real main frame: editing follows the active case, the frame's pane
// commands and picked points reach the pane in front.
#include "InputFixture.h"

#include "Case.h"
#include "ChildFrm.h"
#include "DVKwinDoc.h"
#include "InputBaseDlg.h"
#include "InputWnd.h"
#include "IwPanes.h"
#include "MainFrm.h"
#include "SpreadSheet7.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QTabWidget>

namespace {

// Installs the input bar in a real main frame and drives it through documents, commands and
// messages. AddCase adds a document, either the input screen or an ordinary case, and the bar's
// editing switches with the active one. Point messages and pane commands go through the frame to
// the pane in front, and the tests read the result from the topography. The frame reports site
// changes through a callback into the modified flag.
class InstallTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        QSettings().clear();
        frame = std::make_unique<CMainFrame>(**testSite);
        CMainFrame::AppLink link;
        link.setSiteModified = [this](bool on) { modified = on; };
        frame->SetAppLink(link);
        frame->resize(1000, 700);
        ASSERT_EQ(0, frame->OnCreate());
        wnd = InstallInputWnd(frame.get());
        frame->show();
        QCoreApplication::processEvents();
        SetPoints(SHAPE_TOPOGRAPH, {{0, 12}, {10, 12}, {30, 8}});
    }
    void TearDown() override {
        frame.reset();
        InputFixture::TearDown();
    }
    CDVKwinDoc* AddCase(bool input) {
        auto doc = std::make_unique<CDVKwinDoc>();
        // Taken before the move, after which doc is empty; the frame owns the document and callers
        // use this pointer to find its window.
        CDVKwinDoc* raw = doc.get();
        cases.push_back(std::make_unique<CCase>());
        doc->SetObjects(cases.back().get(), nullptr, nullptr, nullptr);
        doc->SetInputScreen(input ? 1 : 0);
        doc->SetCaseName(input ? QStringLiteral("入力画面") : QStringLiteral("ケース1"));
        frame->AddCaseDocument(std::move(doc));
        QCoreApplication::processEvents();
        return raw;
    }

    // Keeps the cases alive for the documents, which are given plain pointers to them; TearDown
    // destroys the frame while this vector still exists.
    std::vector<std::unique_ptr<CCase>> cases;
    std::unique_ptr<CMainFrame> frame;
    CInputWnd* wnd = nullptr;
    bool modified = false;
};

TEST_F(InstallTest, EditingFollowsTheActiveCase) {
    EXPECT_EQ(wnd, frame->GetInputBar()->widget());
    EXPECT_FALSE(wnd->IsInputEnabled());
    CDVKwinDoc* input = AddCase(true);
    EXPECT_TRUE(wnd->IsInputEnabled());
    AddCase(false);
    EXPECT_FALSE(wnd->IsInputEnabled());
    frame->GetMdiArea()->setActiveSubWindow(frame->GetCaseFrame(input));
    QCoreApplication::processEvents();
    EXPECT_TRUE(wnd->IsInputEnabled());
}

TEST_F(InstallTest, PickedPointsAndPaneCommandsReachThePaneInFront) {
    AddCase(true);
    List()->SetEditable(0, 0);
    SendMessage(frame.get(), UWM_SET_EDITABLE, 0, 0);
    EXPECT_EQ(0, wnd->GetActiveKind());
    // One past the last of three points, so the picked point is appended as index 3.
    List()->SetEditablePointId(3);
    CDPoint p(40, 6);
    // Cleared just before the message, so a flag raised during the preparation cannot pass for the
    // effect of the pick.
    modified = false;
    SendMessage(frame.get(), UWM_INPUT_POINT, reinterpret_cast<WPARAM>(&p), 0);
    CShape* topo = List()->GetEditableShape(0);
    ASSERT_EQ(4, topo->GetSize());
    EXPECT_EQ(40.0, topo->GetAt(3)->x);
    EXPECT_TRUE(modified);

    CSpreadSheet7* grid = wnd->m_pPanes[0]->GetDlg()->GetGrid();
    // Row 2 is point index 1, (10, 12); once it is deleted, (30, 8) moves up to that index.
    grid->SetActiveCell(1, 2);
    frame->ExecuteCommand(ID_PANE_DELETE);
    EXPECT_EQ(3, topo->GetSize());
    EXPECT_EQ(30.0, topo->GetAt(1)->x);

    // The gradient dialog's delete takes the point placed last.
    List()->SetEditablePointId(3);
    SendMessage(frame.get(), UWM_DELETE_POINT, 0, 0);
    ASSERT_EQ(2, topo->GetSize());
    EXPECT_EQ(30.0, topo->GetAt(1)->x);

    // On the load tab the pane commands do nothing.
    wnd->GetTabs()->setCurrentIndex(4);
    frame->ExecuteCommand(ID_PANE_INSERT);
    SendMessage(frame.get(), UWM_DELETE_POINT, 0, 0);
    EXPECT_EQ(2, topo->GetSize());
}

} // namespace
