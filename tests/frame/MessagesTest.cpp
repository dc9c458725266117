// Window messages and private commands handled by the main frame.
#include "FrameFixture.h"

#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>

namespace {
int RedrawsOf(CMainFrame& frame, CDVKwinDoc* doc) {
    return frame.GetCaseFrame(doc)->GetView()->GetRedrawCount();
}
} // namespace

TEST_F(FrameTest, MessageNumbersAreTheProtocolValues) {
    const std::pair<UINT, UINT> values[] = {
        {UWM_ADD_CASE_COPY, 0x40A},   {UWM_ACTIVATE_CASE, 0x40E},         {UWM_CASE_ACTIVATED, 0x416},
        {UWM_GET_CUR_VERSION, 0x41E}, {UWM_EDITABLE_CHANGED, 0x41F},      {UWM_GET_CASE_LIST, 0x425},
        {UWM_GET_CASE_NAMES, 0x434},  {UWM_CLOSE_TAISAKU_DIALOGS, 0x43E}, {UWM_PRINT_REQUEST, 0x463},
        {UWM_TAB_SELECTED, 0x7E8},    {ID_INPUT_CHANGED, 1039},           {ID_OPEN_INPUT_SCREEN, 33020}};
    for (const auto& [value, expected] : values)
        EXPECT_EQ(value, expected);
}

TEST_F(FrameTest, CaseActivatedFromTheCaseFrameRebuildsTreesOnlyForANewCase) {
    OpenSite();
    const int fills = frame->GetCompositionTreeFill().nFills;
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 2, 1), 1);
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 2, 1), 1);
    EXPECT_EQ(frame->GetCompositionTreeFill().nFills, fills);
    // From other senders: -1 when the case did not change; the input screen refills both trees.
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 0), -1);
    EXPECT_EQ(frame->GetCompositionTreeFill().nFills, fills);
    Activate(input);
    const int inputFills = frame->GetCompositionTreeFill().nFills;
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 0), -1);
    EXPECT_EQ(frame->GetCompositionTreeFill().nFills, inputFills + 1);
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, input);
    EXPECT_EQ(frame->GetLastSheet(), 0);
    frame->ResetActiveCaseIndex();
    EXPECT_EQ(frame->GetLastSheet(), -1);
    EXPECT_EQ(frame->GetLastCase(), nullptr);
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 0), 0);
}

TEST_F(FrameTest, CaseActivatedWithoutCaseEmptiesTheTreesAndDisablesInput) {
    input = AddCase(QStringLiteral("入力画面"), true);
    EXPECT_TRUE(frame->IsInputEditingEnabled());
    g_bConfirmCaseDelete = false;
    frame->CloseCaseFrame(frame->GetCaseFrame(input));
    g_bConfirmCaseDelete = true;
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 0), -1);
    EXPECT_TRUE(frame->GetCompositionTreeFill().bEmpty);
    EXPECT_TRUE(frame->GetArcTreeFill().bEmpty);
    EXPECT_FALSE(frame->IsInputEditingEnabled());
    EXPECT_EQ(frame->GetLastSheet(), -1);
}

TEST_F(FrameTest, CaseActivatedIgnoresACaseWithoutName) {
    AddCase(QString());
    frame->SetPaneText(QStringLiteral("before"));
    EXPECT_EQ(SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 1), 0);
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("before"));
}

TEST_F(FrameTest, ActivateCaseByNameReturnsItsViewOrNothing) {
    OpenSite();
    QString name = QStringLiteral("ケース1");
    const LRESULT view = SendMessage(frame.get(), UWM_ACTIVATE_CASE, reinterpret_cast<WPARAM>(&name));
    EXPECT_EQ(reinterpret_cast<CDVKwinView*>(view), frame->GetCaseFrame(caseA)->GetView());
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseA);
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, caseA);
    QString unknown = QStringLiteral("なし");
    EXPECT_EQ(SendMessage(frame.get(), UWM_ACTIVATE_CASE, reinterpret_cast<WPARAM>(&unknown)), 0);
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseA);
}

TEST_F(FrameTest, TreeMessagesRefillTheTreesForTheActiveCase) {
    OpenSite();
    const int fills = frame->GetArcTreeFill().nFills;
    EXPECT_EQ(SendMessage(frame.get(), UWM_REFRESH_TREES), 0);
    EXPECT_EQ(frame->GetArcTreeFill().nFills, fills + 1);
    EXPECT_EQ(frame->GetCompositionTreeFill().nInputScreen, 0);
    const int redraws = RedrawsOf(*frame, caseB);
    EXPECT_EQ(SendMessage(frame.get(), UWM_END_ARC_EDIT), 0);
    EXPECT_EQ(frame->GetArcTreeFill().nFills, fills + 2);
    EXPECT_EQ(RedrawsOf(*frame, caseB), redraws + 1);
}

TEST_F(FrameTest, EndArcEditDoesNothingWithoutCase) {
    const int fills = frame->GetArcTreeFill().nFills;
    EXPECT_EQ(SendMessage(frame.get(), UWM_END_ARC_EDIT), 0);
    EXPECT_EQ(frame->GetArcTreeFill().nFills, fills);
}

TEST_F(FrameTest, InputPointMarksTheSiteModified) {
    OpenSite();
    EXPECT_EQ(SendMessage(frame.get(), UWM_INPUT_POINT, 0), -1);
    EXPECT_FALSE(modified);
    double point[2] = {1.0, 2.0};
    EXPECT_EQ(SendMessage(frame.get(), UWM_INPUT_POINT, reinterpret_cast<WPARAM>(point)), 0);
    EXPECT_TRUE(modified);
}

TEST_F(FrameTest, SelectWorkspaceTabEnablesTheArcTabOnlyForRepeatedArcCases) {
    OpenSite();
    QTabWidget* tabs = frame->GetWorkspaceTabs();
    SendMessage(frame.get(), UWM_SELECT_WORKSPACE_TAB, 1);
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 1);
    SendMessage(frame.get(), UWM_SELECT_WORKSPACE_TAB, 0);
    caseB->SetRepeatCaseSetting(true);
    SendMessage(frame.get(), UWM_SELECT_WORKSPACE_TAB, 1);
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 1);
    SendMessage(frame.get(), UWM_SELECT_WORKSPACE_TAB, 7);
    EXPECT_EQ(tabs->currentIndex(), 1);
    SendMessage(frame.get(), UWM_SELECT_WORKSPACE_TAB, 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(FrameTest, QueryMessagesAnswerVersionListsNamesAndStatusBar) {
    OpenSite();
    EXPECT_EQ(SendMessage(frame.get(), UWM_GET_CUR_VERSION), 452);
    std::vector<CCase*> cases{FakeCase(40)};
    EXPECT_EQ(SendMessage(frame.get(), UWM_GET_CASE_LIST, reinterpret_cast<WPARAM>(&cases)), 0);
    EXPECT_EQ(cases, (std::vector<CCase*>{caseA->GetCase(), caseB->GetCase()}));
    QStringList names{QStringLiteral("前")};
    EXPECT_EQ(SendMessage(frame.get(), UWM_GET_CASE_NAMES, reinterpret_cast<WPARAM>(&names)), 3);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("前"), QStringLiteral("ケース1"), QStringLiteral("ケース2")}));
    EXPECT_EQ(reinterpret_cast<QStatusBar*>(SendMessage(frame.get(), UWM_GET_STATUS_BAR)),
              frame->statusBar());
}

TEST_F(FrameTest, SetModifiedFollowsWParam) {
    SendMessage(frame.get(), UWM_SET_MODIFIED, 1);
    EXPECT_TRUE(modified);
    SendMessage(frame.get(), UWM_SET_MODIFIED, 0);
    EXPECT_FALSE(modified);
}

TEST_F(FrameTest, EnableRedrawGatesInputChanged) {
    OpenSite();
    const int a = RedrawsOf(*frame, caseA);
    SendMessage(frame.get(), UWM_ENABLE_REDRAW, 0);
    EXPECT_FALSE(frame->IsRedrawOnChange());
    SendMessage(frame.get(), WM_COMMAND, ID_INPUT_CHANGED);
    EXPECT_EQ(RedrawsOf(*frame, caseA), a);
    SendMessage(frame.get(), UWM_ENABLE_REDRAW, 1);
    EXPECT_EQ(RedrawsOf(*frame, caseA), a + 1);
    EXPECT_EQ(RedrawsOf(*frame, input), RedrawsOf(*frame, caseB));
    SendMessage(frame.get(), WM_COMMAND, ID_INPUT_CHANGED);
    EXPECT_EQ(RedrawsOf(*frame, caseA), a + 2);
}

TEST_F(FrameTest, PostedInputChangedRepaintsAfterTheSender) {
    OpenSite();
    const int a = RedrawsOf(*frame, caseA);
    ASSERT_TRUE(PostMessage(frame.get(), WM_COMMAND, ID_INPUT_CHANGED));
    EXPECT_EQ(RedrawsOf(*frame, caseA), a);
    QCoreApplication::processEvents();
    EXPECT_EQ(RedrawsOf(*frame, caseA), a + 1);
}

TEST_F(FrameTest, OpenInputScreenActivatesItOrCreatesIt) {
    OpenSite();
    SendMessage(frame.get(), WM_COMMAND, ID_OPEN_INPUT_SCREEN);
    EXPECT_EQ(frame->GetActiveCaseDoc(), input);
    std::vector<CDVKwinDoc*> docs;
    EXPECT_EQ(frame->GetDocList(&docs, 1), 3);

    g_bConfirmCaseDelete = false;
    frame->CloseCaseFrame(frame->GetCaseFrame(input));
    g_bConfirmCaseDelete = true;
    SendMessage(frame.get(), WM_COMMAND, ID_OPEN_INPUT_SCREEN);
    CDVKwinDoc* created = frame->GetActiveCaseDoc();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsInputScreen());
    EXPECT_EQ(created->GetCaseName(), QStringLiteral("入力画面"));
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("入力画面"));
}

TEST_F(FrameTest, ViewAnswersTheNoOpMessage) {
    OpenSite();
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_NE(view, nullptr);
    bool handled = false;
    EXPECT_EQ(view->WindowProc(UWM_VIEW_NOOP, 0, 0, &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(view->GetCase(), caseB->GetCase());
    EXPECT_EQ(view->GetPrintKind(), 0);
}
