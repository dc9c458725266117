// The main frame: enabling rules, case windows in tab order, activation, closing and bars.
#include "FrameFixture.h"
#include "SectionFixture.h"

#include "CalcResList.h"
#include "Messages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

namespace {

enum Scenario { NoCase, InputCase, CalcCase, RepeatCase, BusyCase, PolygonCase, SimpleCalc, SimpleInput };

struct RuleRow {
    UINT id;
    const char* what;
    // Expected enabled state per scenario, in the order of Scenario.
    bool expected[8];
};

// clang-format off
const RuleRow kRuleRows[] = {
    //                                               none  input calc  rep   busy  poly  s-calc s-input
    {ID_NEW_TOPOGRAPH,       "input screen, simple", {false, true,  false, false, false, false, false, false}},
    {ID_PANE_INSERT,         "input screen",         {false, true,  false, false, false, false, false, true}},
    {ID_AUTO_HAIDO,          "calc case, simple",    {false, false, true,  false, false, true,  false, false}},
    {ID_SEEPAGE_OPTION,      "polygons, simple",     {false, false, false, false, false, true,  false, false}},
    {ID_FILE_NEW,            "any case, simple",     {false, true,  true,  true,  false, true,  false, false}},
    {ID_FILE_SAVE_SITE,      "any case",             {false, true,  true,  true,  false, true,  true,  true}},
    {ID_NEW_CASE_COPY,       "not input, simple",    {false, false, true,  true,  true,  true,  false, false}},
    {ID_DOS_IMPORT,          "enabled, simple",      {true,  true,  true,  true,  true,  true,  false, false}},
    {ID_UPDATE_CHECK,        "always",               {true,  true,  true,  true,  true,  true,  true,  true}},
    {ID_INPUT_SLOPE,         "gradient",             {false, true,  false, false, false, false, false, true}},
};
// clang-format on

} // namespace

TEST_F(FrameTest, EnablingRulesFollowTheActiveCaseAndTheRunMode) {
    for (int s = NoCase; s <= SimpleInput; ++s) {
        frame->CloseAllCases();
        simple = (s == SimpleCalc || s == SimpleInput);
        if (s != NoCase) {
            CDVKwinDoc* doc =
                AddCase(QStringLiteral("case"), s == InputCase || s == SimpleInput, s == RepeatCase);
            doc->SetUseTaisaku(s == BusyCase);
            doc->SetHasStratumPolygons(s == PolygonCase);
        }
        for (const RuleRow& row : kRuleRows)
            EXPECT_EQ(frame->RuleState(row.id).m_bEnabled, row.expected[s])
                << "command " << row.id << " (" << row.what << ") in scenario " << s;
    }
}

TEST_F(FrameTest, CalcCaseRuleAcceptsAnInputScreenThatIsARepeatedArcCase) {
    AddCase(QStringLiteral("入力画面"), true, true);
    EXPECT_TRUE(frame->RuleState(ID_AUTO_HAIDO).m_bEnabled);
    EXPECT_FALSE(frame->RuleState(ID_SEEPAGE_OPTION).m_bEnabled);
}

TEST_F(FrameTest, CommandsWithoutAHandlerAreDisabledWhateverTheRule) {
    OpenSite();
    Activate(caseA);
    // The view reports a state for the case commands, but without the site commands nothing runs
    // them: a state alone never enables a command.
    EXPECT_FALSE(frame->CommandState(ID_CHANGE_CASE_ENTRY).m_bEnabled);
    EXPECT_FALSE(frame->ExecuteCommand(ID_CHANGE_CASE_ENTRY));
    EXPECT_TRUE(frame->CommandState(ID_UPDATE_CHECK).m_bEnabled);
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->GetCommandAction(ID_CHANGE_CASE_ENTRY)->isEnabled());
    EXPECT_TRUE(frame->GetCommandAction(ID_VIEW_WORKSPACE)->isEnabled());
    EXPECT_TRUE(frame->GetCommandAction(ID_VIEW_WORKSPACE)->isChecked());
}

TEST_F(FrameTest, DeleteCaseCommandIsRefusedOnInputScreenInSimpleModeAndWhileEditing) {
    OpenSite();
    EXPECT_TRUE(frame->CommandState(ID_DELETE_CASE).m_bEnabled);
    caseB->SetTaisakuEditState(1);
    EXPECT_FALSE(frame->CommandState(ID_DELETE_CASE).m_bEnabled);
    caseB->SetTaisakuEditState(0);
    simple = true;
    EXPECT_FALSE(frame->CommandState(ID_DELETE_CASE).m_bEnabled);
    simple = false;
    Activate(input);
    EXPECT_FALSE(frame->CommandState(ID_DELETE_CASE).m_bEnabled);
}

TEST_F(FrameTest, MouseInputBelongsToTheInputScreen) {
    OpenSite();
    Activate(input);
    ASSERT_TRUE(frame->ExecuteCommand(ID_MOUSE_INPUT));
    EXPECT_EQ(g_bMouseInput, 1);
    EXPECT_EQ(frame->CommandState(ID_MOUSE_INPUT).m_nCheck, 1);
    const int before = frame->GetCaseFrame(caseA)->GetView()->GetRedrawCount();
    // Activation of another tab (worksheet index not 0) ends the mouse input.
    Activate(caseA);
    EXPECT_EQ(g_bMouseInput, 0);
    g_bMouseInput = 1;
    const CCmdUI ui = frame->CommandState(ID_MOUSE_INPUT);
    EXPECT_FALSE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
    EXPECT_EQ(g_bMouseInput, 0);
    EXPECT_GT(frame->GetCaseFrame(caseA)->GetView()->GetRedrawCount(), before);
}

TEST_F(FrameTest, CasesOpenAsTabsInOrderAndListsFollowTheTabs) {
    OpenSite();
    CDVKwinDoc* caseC = AddCase(QStringLiteral("ケース3"), false, true);
    const QList<QMdiSubWindow*> tabs = frame->GetMdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0]->windowTitle(), QStringLiteral("入力画面"));
    EXPECT_EQ(tabs[1]->windowTitle(), QStringLiteral("ケース1"));
    EXPECT_EQ(tabs[3]->windowTitle(), QStringLiteral("*ケース3"));
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseC);

    std::vector<CCase*> cases;
    EXPECT_EQ(frame->GetCaseList(&cases, 1), 4);
    EXPECT_EQ(cases.front(), input->GetCase());
    EXPECT_EQ(frame->GetCaseList(&cases, 0), 3);
    EXPECT_EQ(cases.front(), caseA->GetCase());
    EXPECT_EQ(frame->GetCaseList(&cases, 2), 0);
    EXPECT_TRUE(cases.empty());
    std::vector<CDVKwinDoc*> docs;
    EXPECT_EQ(frame->GetDocList(&docs, 0), 3);
    EXPECT_EQ(docs.back(), caseC);
}

TEST_F(FrameTest, ActivateCaseByIndexCountsTheInputScreenAsZero) {
    OpenSite();
    CDVKwinDoc* caseC = AddCase(QStringLiteral("ケース3"));
    frame->ActivateCaseByIndex(0);
    EXPECT_EQ(frame->GetActiveCaseDoc(), input);
    EXPECT_EQ(frame->GetActiveCaseNumber(), -1);
    frame->ActivateCaseByIndex(3);
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseC);
    EXPECT_EQ(frame->GetActiveCaseNumber(), 3);
    frame->ActivateCaseByIndex(4);
    frame->ActivateCaseByIndex(-1);
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseC);
    frame->ActivateCaseByIndex(1);
    EXPECT_EQ(frame->GetActiveCaseNumber(), 1);
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("ケース1"));
}

TEST_F(FrameTest, OnlyTheInputScreenGivesCaseNumberMinusOneAndEmptyCaseList) {
    input = AddCase(QStringLiteral("入力画面"), true);
    std::vector<CCase*> cases;
    EXPECT_EQ(frame->GetCaseList(&cases, 0), 0);
    EXPECT_EQ(frame->GetCaseList(&cases, 1), 1);
    EXPECT_EQ(frame->GetActiveCaseNumber(), -1);
}

TEST_F(FrameTest, NoCaseWindowAnswersNull) {
    EXPECT_EQ(frame->GetActiveCaseView(), nullptr);
    EXPECT_EQ(frame->GetActiveCase(), nullptr);
    EXPECT_EQ(frame->GetActiveArcCase(), nullptr);
    EXPECT_EQ(frame->GetActiveTaisakukou(), nullptr);
    EXPECT_EQ(frame->GetActiveTansuiArc(), nullptr);
    EXPECT_EQ(frame->GetActiveCaseNumber(), -1);
}

TEST_F(FrameTest, StatusAndTreesFollowTheActiveCaseAfterAddingAndDeleting) {
    OpenSite();
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("ケース2"));
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, caseB);
    EXPECT_EQ(frame->GetArcTreeFill().pDoc, caseB);

    // Deleting the active case: the next window becomes active and everything follows it.
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->CloseCaseFrame(frame->GetCaseFrame(caseB)));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("[ ケース2 ]を削除してもよいですか？"));
    EXPECT_TRUE(modified);
    CDVKwinDoc* now = frame->GetActiveCaseDoc();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(frame->GetPaneText(1), now->GetCaseName());
    EXPECT_EQ(frame->GetArcTreeFill().pDoc, now);

    // A case added afterwards takes the index the deleted one had; its trees are its own.
    CDVKwinDoc* caseC = AddCase(QStringLiteral("ケース3"), false, true);
    EXPECT_EQ(frame->GetCaseFrame(caseC)->GetWorksheetIndex(), 2);
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("ケース3 (繰返し円弧計算)"));
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, caseC);
    EXPECT_EQ(frame->GetArcTreeFill().pDoc, caseC);
    EXPECT_EQ(frame->GetWorkspaceTabs()->currentIndex(), 1);

    // The input screen shows the last calculation case with the input-screen flag.
    Activate(input);
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, caseC);
    EXPECT_EQ(frame->GetCompositionTreeFill().nInputScreen, 1);
    EXPECT_EQ(frame->GetArcTreeFill().pDoc, input);
    EXPECT_TRUE(frame->IsInputEditingEnabled());
    EXPECT_TRUE(frame->GetWorkspaceTabs()->isTabEnabled(1));

    // Deleting that last case leaves no pointer to it: the input screen then shows itself.
    boxes.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->CloseCaseFrame(frame->GetCaseFrame(caseC)));
    EXPECT_EQ(frame->GetLastCase(), nullptr);
    Activate(input);
    SendMessage(frame.get(), UWM_CASE_ACTIVATED, 0, 0);
    EXPECT_EQ(frame->GetCompositionTreeFill().pDoc, input);
    EXPECT_EQ(frame->GetCompositionTreeFill().nInputScreen, 1);
}

TEST_F(FrameTest, InputScreenCannotBeDeletedAndCancelKeepsTheCase) {
    OpenSite();
    CMessageBoxRecorder boxes;
    EXPECT_FALSE(frame->CloseCaseFrame(frame->GetCaseFrame(input)));
    EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("入力画面は削除できません。"));
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->CloseCaseFrame(frame->GetCaseFrame(caseA)));
    std::vector<CDVKwinDoc*> docs;
    EXPECT_EQ(frame->GetDocList(&docs, 1), 3);
    EXPECT_FALSE(modified);
}

TEST_F(FrameTest, DeleteCaseCommandClosesTheActiveWindowAfterTheCommand) {
    OpenSite();
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_DELETE_CASE));
    std::vector<CDVKwinDoc*> docs;
    EXPECT_EQ(frame->GetDocList(&docs, 1), 3); // posted: not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetDocList(&docs, 1), 2);
    EXPECT_EQ(frame->GetCaseFrame(caseB), nullptr);
}

TEST_F(FrameTest, ActivationIsRefusedWhileTheActiveCaseEditsCountermeasureShapes) {
    OpenSite();
    caseB->SetTaisakuEditState(1);
    CMessageBoxRecorder boxes;
    CDVKwinDoc* caseC = AddCase(QStringLiteral("ケース3"));
    EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("現在この動作はできません。"));
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseB);
    EXPECT_FALSE(frame->GetCaseFrame(caseA)->ActivateFrame());
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseB);
    caseB->SetTaisakuEditState(0);
    EXPECT_TRUE(frame->GetCaseFrame(caseC)->ActivateFrame());
    EXPECT_EQ(frame->GetActiveCaseDoc(), caseC);
}

TEST_F(FrameTest, MenuBarSwitchesToTheCaseMenuWithTheFirstCase) {
    auto titles = [this] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions())
            t << a->text();
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("表示(&V)"),
                                     QStringLiteral("ウィンドウ(&W)"), QStringLiteral("ヘルプ(&H)")}));
    AddCase(QStringLiteral("入力画面"), true);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("表示(&V)"),
                                     QStringLiteral("作成(&M)"), QStringLiteral("計算(&C)"),
                                     QStringLiteral("自動計算(&A)"), QStringLiteral("杭範囲(&T)"),
                                     QStringLiteral("設計・施工照査(&P)"), QStringLiteral("盛土工計算(&L)"),
                                     QStringLiteral("設定(&S)"), QStringLiteral("ケース(&K)"),
                                     QStringLiteral("ウィンドウ(&W)"), QStringLiteral("ヘルプ(&H)")}));
    EXPECT_EQ(frame->GetCommandAction(ID_FILE_OPEN_SITE)->text(), QStringLiteral("開く(&O)..."));
    EXPECT_EQ(frame->GetCommandAction(ID_FILE_OPEN_SITE)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(frame->GetCommandAction(ID_VIEW_INPUTBAR)->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
}

TEST_F(FrameTest, BarCommandsToggleTheBarsAndTheirChecks) {
    ASSERT_TRUE(frame->GetWorkspaceBar()->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_WORKSPACE));
    EXPECT_FALSE(frame->GetWorkspaceBar()->isVisible());
    EXPECT_EQ(frame->CommandState(ID_VIEW_WORKSPACE).m_nCheck, 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_INPUTBAR));
    EXPECT_FALSE(frame->GetInputBar()->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(frame->statusBar()->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(ID_WORKBOOK_MODE));
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_EQ(frame->CommandState(ID_WORKBOOK_MODE).m_nCheck, 0);
}

TEST_F(FrameTest, UpdateProgramStartsOnlyByItsFullPathWithTheArguments) {
    QTemporaryDir dir;
    frame->SetUpdateProgramFolder(dir.path());
    frame->RunUpdateCheck(true); // absent: nothing happens
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    QFile script(dir.filePath(QStringLiteral("Brevik")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(out).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(frame->RunUpdateCheck(true), 1);
    EXPECT_EQ(frame->RunNewsCheck(true), 1);
    EXPECT_EQ(frame->RunUpdateCheck(false), 1);
    QStringList lines;
    for (int i = 0; i < 100 && lines.size() < 3; ++i) {
        QThread::msleep(20);
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("KALVEX"), QStringLiteral("KALVEX FromUser 0"),
                                  QStringLiteral("KALVEX FromUser 1")}));
}

TEST_F(FrameTest, FirstRunWritesTheLayoutAndCloseWritesTheProfileUnlessCancelled) {
    const QString info = QStringLiteral("Merolith_Info");
    EXPECT_EQ(Profile::GetProfileInt(info, QStringLiteral("Version"), -1), 101);
    EXPECT_EQ(Profile::GetProfileInt(info, QStringLiteral("ShowComand"), -1), 1);
    EXPECT_FALSE(
        Profile::GetProfileBinary(QStringLiteral("Merolith_BarState"), QStringLiteral("State")).isEmpty());
    EXPECT_EQ(Profile::GetProfileInt(QStringLiteral("Merolith_State"), QStringLiteral("ToolTips"), -1), 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Merolith Version7 - [無題]"));

    CMainFrame::AppLink link;
    int answer = IDCANCEL;
    link.saveModifiedPrompt = [&answer] { return answer; };
    frame->SetAppLink(link);
    OpenSite();
    Profile::RemoveProfile(info, QStringLiteral("BoringStartup"));
    EXPECT_FALSE(frame->OnClose());
    EXPECT_EQ(Profile::GetProfileInt(info, QStringLiteral("BoringStartup"), -1), -1);
    std::vector<CDVKwinDoc*> docs;
    EXPECT_EQ(frame->GetDocList(&docs, 1), 3);

    answer = IDNO;
    g_bBoringStartup = 1;
    Profile::WriteProfileInt(info, QStringLiteral("SIUnit"), 7); // read at creation, written back at close
    CMessageBoxRecorder boxes;
    EXPECT_TRUE(frame->OnClose());
    EXPECT_TRUE(boxes.Texts().isEmpty()); // cases close without questions
    EXPECT_EQ(frame->GetDocList(&docs, 1), 0);
    EXPECT_EQ(Profile::GetProfileInt(info, QStringLiteral("BoringStartup"), -1), 1);
    EXPECT_EQ(Profile::GetProfileInt(info, QStringLiteral("SIUnit"), -1), 1);
    EXPECT_EQ(Profile::GetProfileString(info, QStringLiteral("LasDirectry")), QDir::currentPath());
    g_bBoringStartup = 0;
}

TEST_F(FrameTest, SecondRunRestoresTheSavedLayout) {
    frame->removeToolBar(frame->GetToolBar(IDW_TOOLBAR_CALC));
    frame->addToolBar(Qt::BottomToolBarArea, frame->GetToolBar(IDW_TOOLBAR_CALC));
    frame->GetToolBar(IDW_TOOLBAR_CALC)->show();
    ASSERT_TRUE(frame->OnClose());
    frame.reset();
    CMainFrame second(*testSite);
    ASSERT_EQ(second.OnCreate(), 0);
    EXPECT_EQ(second.toolBarArea(second.GetToolBar(IDW_TOOLBAR_CALC)), Qt::BottomToolBarArea);
    EXPECT_EQ(second.toolBarArea(second.GetToolBar(AFX_IDW_TOOLBAR)), Qt::TopToolBarArea);
}

TEST_F(FrameTest, OnlyTheFirstDroppedFileOpensAndDvkMeansMsDos) {
    QStringList paths;
    QList<bool> dos;
    CMainFrame::AppLink link;
    link.openDroppedFile = [&](const QString& p, bool d, const QPoint&) {
        paths << p;
        dos << d;
    };
    frame->SetAppLink(link);
    frame->OnDropFiles({QStringLiteral("/d/SITE.DVK"), QStringLiteral("/d/other.dw7")}, QPoint(5, 5));
    frame->OnDropFiles({QStringLiteral("/d/site.dw7")}, QPoint());
    frame->OnDropFiles({QStringLiteral("dvk")}, QPoint());
    frame->OnDropFiles({}, QPoint());
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/d/SITE.DVK"), QStringLiteral("/d/site.dw7"),
                                  QStringLiteral("dvk")}));
    EXPECT_EQ(dos, (QList<bool>{true, false, false}));
}

TEST_F(FrameTest, ScreenshotWithTwoCasesShowsTabsBarsAndStatus) {
    caseA = AddCase(QStringLiteral("ケース1"));
    caseB = AddCase(QStringLiteral("ケース2"));
    QCoreApplication::processEvents();
    const QImage image = frame->grab().toImage();
    const QString path = QStringLiteral(DVK_BINARY_DIR "/frame_two_cases.png");
    ASSERT_TRUE(image.save(path));

    QTabBar* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ケース1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("ケース2"));
    for (UINT id :
         {AFX_IDW_TOOLBAR, IDW_TOOLBAR_VIEW, IDW_TOOLBAR_CREATE, IDW_TOOLBAR_CALC, IDW_TOOLBAR_MORIDO}) {
        ASSERT_NE(frame->GetToolBar(id), nullptr);
        EXPECT_TRUE(frame->GetToolBar(id)->isVisible()) << id;
        EXPECT_EQ(frame->toolBarArea(frame->GetToolBar(id)), Qt::TopToolBarArea);
    }
    EXPECT_TRUE(frame->GetWorkspaceBar()->isVisible());
    EXPECT_TRUE(frame->GetInputBar()->isVisible());
    EXPECT_EQ(frame->dockWidgetArea(frame->GetWorkspaceBar()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->GetInputBar()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("ケース2"));
    EXPECT_EQ(frame->GetPaneText(2), QStringLiteral("(X , Y) = (0.000 , 0.000)"));
}

TEST_F(FrameTest, ReorderDocsPutsTheListedCasesAfterTheOthersInArrayOrder) {
    OpenSite();
    CDVKwinDoc* caseC = AddCase(QStringLiteral("ケース3"));
    const std::vector<CDVKwinDoc*> order{caseC, caseA, caseB};
    frame->ReorderDocs(&order);
    std::vector<CDVKwinDoc*> docs;
    frame->GetDocList(&docs, 1);
    EXPECT_EQ(docs, (std::vector<CDVKwinDoc*>{input, caseC, caseA, caseB}));
    const std::vector<CDVKwinDoc*> none;
    frame->ReorderDocs(&none);
    frame->GetDocList(&docs, 1);
    EXPECT_EQ(docs.front(), input);
    EXPECT_EQ(frame->GetActiveCaseNumber(), 1); // caseC is active and now first
}

// A boring added to the site: every case window's case and every registered result gets a state for it.
TEST_F(FrameTest, AdjustCasesGivesEveryCaseAndResultTheNewShapeCount) {
    SectionSite s;
    auto doc = std::make_unique<CDVKwinDoc>();
    doc->SetObjects(s.cs.get(), nullptr, nullptr, nullptr);
    doc->SetCaseName(QStringLiteral("ケース1"));
    frame->AddCaseDocument(std::move(doc));
    ASSERT_EQ(testSite->aCalcRes.Add(s.cs.get(), s.site.get()), 0);

    const int borings = s.site->GetShapeSize(SHAPE_BORING);
    s.site->CreateShape(SHAPE_BORING);
    SendMessage(frame.get(), UWM_ADJUST_CASES, 0, 0);
    EXPECT_EQ(s.cs->GetStatusSize(SHAPE_BORING), borings + 1);
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetStatusSize(SHAPE_BORING), borings + 1);
    frame.reset();
    testSite->ClearResults();
}
