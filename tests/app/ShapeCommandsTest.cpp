// Shapes and cases changed through the program's own paths: the new-shape commands, points picked
// in the drawing (UWM_INPUT_POINT, as the view sends them), the stratum recognition, the
// composition tree choosing which shape the input bar edits, the case commands and the messages
// with which the outside libraries copy cases and switch the countermeasure display.
#include "Site.h"
#include "CaseReplacementDlg.h"
#include "ChildFrm.h"
#include "NewCaseDlg.h"
#include "Profile.h"
#include "SiteCommands.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "DVKwinDoc.h"
#include "InputBaseDlg.h"
#include "InputWnd.h"
#include "IwPanes.h"
#include "DVKwinView.h"
#include "SpreadSheet7.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "SystemDataFolder.h"
#include "WorkspaceWnd.h"
#include "WsComposView.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QLineEdit>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace {

// Runs the real application without a user and checks that the site data, the input bar, the
// composition tree and the case windows stay in step. Each test starts the program on a new site;
// the derived fixture then opens a copy of the sample over it. Input goes in through commands,
// window messages and direct calls to the controls, while dialogs are answered by hooks or a timer
// that must be in place before the command runs. The site's condition list is the shared state: it
// holds the shapes and knows which one is editable, and that decides where a picked point goes.
class ShapeCommands : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        // The folders have to be set before InitInstance, so that the start uses the temporary
        // directory and not the settings of the machine.
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program/SystemData")),
                                     m_dir.filePath(QStringLiteral("config/SystemData")));
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7")}));
        frame = m_app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        QCoreApplication::processEvents();
        ASSERT_NE(frame->GetActiveCaseDoc(), nullptr);
        // Without a site file the program opens a new site with its input case in front, which the
        // shape tests rely on.
        ASSERT_TRUE(frame->GetActiveCaseDoc()->IsInputScreen());
        bar = frame->findChild<CInputWnd*>();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        // The flag is cleared first, so the site counts as unchanged when the window closes.
        testSite->bModified = false;
        frame->close();
        m_app.ExitInstance();
        SystemDataFolder::SetFolders(QString(), QString());
    }
    // The message carries the address of a local point, so it has to be handled before SendMessage
    // returns. The coordinates are those of the site and are stored as given: Pick(0, 20) makes a
    // point with y = 20.
    void Pick(double x, double y) {
        CDPoint p(x, y);
        SendMessage(frame, UWM_INPUT_POINT, reinterpret_cast<WPARAM>(&p), 0);
    }
    int Count(int kind) const { return testSite->pConditionList->GetShapeSize(kind); }
    CShape* Shape(int kind, int i) const { return testSite->pConditionList->GetShape(kind, i); }

    QTemporaryDir m_dir;
    // Declared before the application, so it already records while the program starts and still
    // does while it is destroyed. Tests that expect a question queue the answer here.
    CMessageBoxRecorder boxes;
    CDVKwinApp m_app;
    CMainFrame* frame = nullptr;
    CInputWnd* bar = nullptr;
};

// Takes each kind through three calls of its command: the first yields an empty shape that is
// filled with points, the second moves on to a new shape, the third finds that one still empty and
// keeps it. The shapes drawn on the way are then the input for the stratum recognition.
TEST_F(ShapeCommands, EveryKindIsCreatedFromItsCommandAndStrataAreRecognised) {
    CCase* input = frame->GetActiveCase();
    CWsComposView* tree = frame->GetWorkspaceWnd()->GetComposView();
    struct Row {
        UINT id;
        int kind;
        std::vector<std::pair<double, double>> points;
    };
    // The new site's empty topography, water level and slip surface are taken first; stratum
    // lines and loads do not exist yet and are made.
    const Row rows[] = {
        {ID_NEW_TOPOGRAPH, SHAPE_TOPOGRAPH, {{0, 20}, {40, 20}, {60, 10}, {100, 10}}},
        {ID_NEW_STRATUM_LINE, SHAPE_STRATUMLINE, {{0, 5}, {100, 5}}},
        {ID_NEW_WATER_LEVEL, SHAPE_WATERLEVEL, {{0, 12}, {100, 6}}},
        {ID_NEW_SLIDE_FACE, SHAPE_SLIDEFACE, {{30, 20}, {50, 8}, {70, 10}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const int before = Count(row.kind);
        ASSERT_TRUE(frame->CommandState(row.id).m_bEnabled);
        ASSERT_TRUE(frame->ExecuteCommand(row.id));
        // Read after the command, as the command decides which shape becomes editable; the points
        // picked below go to this index.
        const int index = testSite->pConditionList->GetEditableIndex(row.kind);
        EXPECT_EQ(testSite->pConditionList->GetEditableType(), row.kind);
        // An empty shape that is already there is taken, so the count stays; with none there, as
        // for the stratum lines, it goes from 0 to 1.
        EXPECT_EQ(Count(row.kind), before == 0 ? 1 : before);
        EXPECT_EQ(bar->GetActiveKind(), row.kind) << "the input bar shows the kind being made";
        EXPECT_EQ(tree->GetEntryCount(row.kind), Count(row.kind));
        for (const auto& [x, y] : row.points)
            Pick(x, y);
        ASSERT_EQ(Shape(row.kind, index)->GetSize(), static_cast<int>(row.points.size()));
        // A finished shape makes the next command append one; an unfinished one is reused.
        ASSERT_TRUE(frame->ExecuteCommand(row.id));
        EXPECT_EQ(Count(row.kind), Count(row.kind) > index + 1 ? index + 2 : index + 1);
        // For the topography, index 0 now holds four points, so the editable index moves on to 1.
        EXPECT_EQ(testSite->pConditionList->GetEditableIndex(row.kind), index + 1);
        ASSERT_TRUE(frame->ExecuteCommand(row.id));
        EXPECT_EQ(Count(row.kind), index + 2) << "the empty new shape is reused";
        EXPECT_TRUE(input->IsVisible(row.kind, index + 1)) << "the input case shows the new shape";
        EXPECT_EQ(tree->GetEntryCount(row.kind), index + 2);
    }
    // A load gets no points here, so it is tested apart from the table: what decides about its
    // reuse is whether its settings are valid.
    ASSERT_EQ(Count(SHAPE_OVERLOAD), 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_OVERLOAD));
    EXPECT_EQ(Count(SHAPE_OVERLOAD), 1);
    EXPECT_EQ(testSite->pConditionList->GetEditableType(), SHAPE_OVERLOAD);
    EXPECT_TRUE(input->IsVisible(SHAPE_OVERLOAD, 0));
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_OVERLOAD));
    EXPECT_EQ(Count(SHAPE_OVERLOAD), 1) << "a load without valid settings is reused";

    // The stratum line cuts the first topography into two strata.
    SendMessage(frame, UWM_SET_EDITABLE, SHAPE_TOPOGRAPH, 0);
    // Queued before the command, because the command does not return until its questions are
    // answered.
    boxes.QueueAnswer(IDCANCEL); // no stratum settings now
    ASSERT_TRUE(frame->CommandState(ID_STRATUM_RECOGNIZE).m_bEnabled);
    // The choice of topography and bottom is taken as offered.
    QTimer accept;
    // The command blocks in the dialog's own event loop, and timer events are still delivered
    // there. A tick that finds no modal dialog does nothing, so the timer may start before the
    // dialog is up.
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dlg->accept();
    });
    accept.start(20);
    ASSERT_TRUE(frame->ExecuteCommand(ID_STRATUM_RECOGNIZE));
    // Stopped at once, so it cannot accept a dialog that a later step opens.
    accept.stop();
    // Index 0 is the topography with the four points; the loop left an empty one behind it.
    auto* topo = static_cast<CSpTopograph*>(Shape(SHAPE_TOPOGRAPH, 0));
    ASSERT_NE(topo->GetPolyArray(), nullptr);
    // The line at y = 5 runs from x = 0 to 100 and stays below the surface, whose lowest points
    // are at y = 10, so it leaves one stratum above it and one below.
    EXPECT_EQ(topo->GetPolyArray()->GetSize(), 2);
    EXPECT_TRUE(boxes.Texts().join(QLatin1Char('\n')).contains(QStringLiteral("2個の地層を認識しました。")));
    EXPECT_TRUE(testSite->bModified);
}

TEST_F(ShapeCommands, PointsGoToTheShapeChosenInTheTree) {
    // This takes the new site's empty topography, so the points go to index 0.
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_TOPOGRAPH));
    Pick(0, 20);
    Pick(100, 10);
    ASSERT_EQ(bar->GetActiveKind(), SHAPE_TOPOGRAPH);
    // A click on the water level's label in the composition tree.
    CWsComposView* tree = frame->GetWorkspaceWnd()->GetComposView();
    // Calls the tree's click handler directly with the hit code for a label, so no mouse position
    // is needed.
    tree->OnItemClick(tree->GetEntry(SHAPE_WATERLEVEL, 0), WSHT_ONITEMLABEL);
    EXPECT_EQ(testSite->pConditionList->GetEditableType(), SHAPE_WATERLEVEL);
    EXPECT_EQ(bar->GetActiveKind(), SHAPE_WATERLEVEL) << "the bar shows the shape that points go to";
    Pick(0, 8);
    Pick(100, 4);
    EXPECT_EQ(Shape(SHAPE_WATERLEVEL, 0)->GetSize(), 2);
    // Stops the test if the topography lost its points, before the first one is dereferenced.
    ASSERT_EQ(Shape(SHAPE_TOPOGRAPH, 0)->GetSize(), 2);
    EXPECT_DOUBLE_EQ(Shape(SHAPE_TOPOGRAPH, 0)->GetAt(0)->y, 20.0) << "the topography is untouched";
    // And back: the topography tab of the bar makes the topography editable again.
    bar->GetTabs()->setCurrentIndex(CInputWnd::TabOfKind(SHAPE_TOPOGRAPH));
    EXPECT_EQ(testSite->pConditionList->GetEditableType(), SHAPE_TOPOGRAPH);
    // The counts of 3 and 2 below show that this point went to the topography and not to the water
    // level.
    Pick(120, 10);
    EXPECT_EQ(Shape(SHAPE_TOPOGRAPH, 0)->GetSize(), 3);
    EXPECT_EQ(Shape(SHAPE_WATERLEVEL, 0)->GetSize(), 2);
}

// The sample site (a copy) with its first calculation case in front.
class CaseCommands : public ShapeCommands {
protected:
    // The base class starts the program first, because the sample is opened through the running
    // application's site commands.
    void SetUp() override {
        ShapeCommands::SetUp();
        path = m_dir.filePath(QStringLiteral("sample.dw7"));
        // Works on a copy in the temporary folder, so that no test can change the example the
        // others start from.
        ASSERT_TRUE(QFile::copy(QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7"), path));
        testSite->strFilePath = path;
        // The flag is raised for this one call and the path is set before it; afterwards it is
        // lowered again, so later commands run without it.
        testSite->bOpenFromPath = 1;
        ASSERT_EQ(m_app.GetSiteCommands()->OpenSiteFile(0), 1);
        testSite->bOpenFromPath = 0;
        // Index 0 is the input case, so 1 is the first calculation case.
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->GetActiveCaseNumber(), 1);
    }
    // The names in the order of the windows, the input case included at index 0. The indices used
    // by the tests count from there.
    QStringList Names() const {
        std::vector<CDVKwinDoc*> docs;
        frame->GetDocList(&docs, 1);
        QStringList names;
        for (const CDVKwinDoc* d : docs)
            names << d->GetCaseName();
        return names;
    }
    QString path;
};

TEST_F(CaseCommands, LibraryMessagesCopyCasesAndSwitchTheCountermeasureDisplay) {
    CDVKwinDoc* source = frame->GetActiveCaseDoc();
    const QStringList before = Names();
    QString name = QStringLiteral("コピーA");
    // The message takes the address of the name and returns the new case as a number, or 0 when
    // none was made.
    auto* copy =
        reinterpret_cast<CCase*>(SendMessage(frame, UWM_ADD_CASE_COPY, reinterpret_cast<WPARAM>(&name), 0));
    ASSERT_NE(copy, nullptr);
    // The copy is added at the end and the existing cases keep their places.
    EXPECT_EQ(Names(), before + QStringList{name});
    EXPECT_EQ(copy->GetCaseName(), name);
    EXPECT_FALSE(copy->GetInputScreen());
    EXPECT_EQ(copy->GetActive(SHAPE_SLIDEFACE), source->GetCase()->GetActive(SHAPE_SLIDEFACE));
    EXPECT_EQ(frame->GetActiveCaseDoc(), source) << "the source stays in front";

    name = QStringLiteral("コピーB");
    const int last = testSite->pConditionList->GetShapeSize(SHAPE_SLIDEFACE) - 1;
    // Puts the editing on surface 0 first, so with more than one surface the check below sees the
    // new window move it to the last.
    testSite->pConditionList->SetEditable(SHAPE_SLIDEFACE, 0);
    copy = reinterpret_cast<CCase*>(
        SendMessage(frame, UWM_ADD_CASE_COPY_SLIP, reinterpret_cast<WPARAM>(&name), last));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsActive(SHAPE_SLIDEFACE, last));
    // The new window's activation made its active slip surface the editable one, and the bar shows it.
    EXPECT_EQ(testSite->pConditionList->GetEditableType(), SHAPE_SLIDEFACE);
    EXPECT_EQ(testSite->pConditionList->GetEditableIndex(SHAPE_SLIDEFACE), copy->GetActive(SHAPE_SLIDEFACE));
    EXPECT_EQ(bar->GetActiveKind(), SHAPE_SLIDEFACE);
    EXPECT_EQ(SendMessage(frame, UWM_ADD_CASE_COPY, 0, 0), 0) << "no name, no copy";

    CSite::SetDocVersion(375);
    EXPECT_EQ(SendMessage(frame, UWM_GET_DOC_VERSION), 375);
    // The version is static and outlives the test, so it is set again for whatever runs next.
    CSite::SetDocVersion(452);

    // The first parameter is the method, the second switches the display on or off.
    SendMessage(frame, UWM_SET_TAISAKU_MODE, 5, 1);
    EXPECT_EQ(source->GetTaisakukou()->GetMethod(), 5);
    EXPECT_TRUE(source->GetTaisakukou()->State().GetDisplay());
    // The parameter is unsigned, so -1 travels as a huge number and has to come out as -1 again on
    // the other side.
    SendMessage(frame, UWM_SET_TAISAKU_MODE, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(source->GetTaisakukou()->GetMethod(), -1);
    EXPECT_FALSE(source->GetTaisakukou()->State().GetDisplay());
    EXPECT_EQ(SendMessage(frame, UWM_CLOSE_TAISAKU_DIALOGS), 0);
}

TEST_F(CaseCommands, RegistrationChangeRenamesTheCaseEverywhere) {
    CDVKwinDoc* doc = frame->GetActiveCaseDoc();
    const QString old = doc->GetCaseName();
    // The hook stands in for the modal dialog. Nothing else fills the controls, so it has to call
    // InitDialog before it touches them, and it reports IDOK only if OnOK accepted the input.
    m_app.GetSiteCommands()->GetHooks().newCaseDialog = [](CNewCaseDlg& dlg) {
        dlg.InitDialog();
        // The copy command uses the same dialog class, so the title shows that it was opened for a
        // change.
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ケース登録変更"));
        dlg.NameEdit()->setText(QStringLiteral("改名ケース"));
        return dlg.OnOK() ? IDOK : IDCANCEL;
    };
    // Cleared so that the check at the end proves the renaming set it.
    testSite->bModified = false;
    ASSERT_TRUE(frame->CommandState(ID_CHANGE_CASE_ENTRY).m_bEnabled);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHANGE_CASE_ENTRY));
    EXPECT_EQ(doc->GetCaseName(), QStringLiteral("改名ケース"));
    EXPECT_TRUE(doc->GetTitle().endsWith(QStringLiteral("改名ケース")));
    // The name shows up in the document, the title of its window and the status pane; a renaming
    // that updates only some of them fails here.
    EXPECT_EQ(frame->GetCaseFrame(doc)->windowTitle(), doc->GetTitle());
    EXPECT_TRUE(frame->GetPaneText(1).startsWith(QStringLiteral("改名ケース")));
    EXPECT_FALSE(Names().contains(old));
    EXPECT_TRUE(testSite->bModified);
    // On the input case the command is off.
    frame->ActivateCaseByIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->CommandState(ID_CHANGE_CASE_ENTRY).m_bEnabled);
}

TEST_F(CaseCommands, ReorderPutsTheCasesInTheChosenOrderAndKeepsThePath) {
    const QStringList before = Names();
    // The input case and two calculation cases are the least that allows a swap.
    ASSERT_GE(before.size(), 3);
    m_app.GetSiteCommands()->GetHooks().caseOrderDialog = [](CCaseReplacementDlg& dlg) {
        dlg.InitDialog();
        // The dialog lists only the calculation cases: its row 0 is index 1 in Names(). Moving it
        // down turns input, A, B into input, B, A.
        dlg.SelectRow(0);
        dlg.MoveDown();
        return dlg.OnOK() ? IDOK : IDCANCEL;
    };
    testSite->bModified = false;
    ASSERT_TRUE(frame->ExecuteCommand(ID_REORDER_CASES));
    QStringList expected = before;
    expected.swapItemsAt(1, 2);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(testSite->strFilePath, path);
    EXPECT_TRUE(testSite->bModified);
    // The first calculation case was in front since SetUp and must still be, although its index is
    // now 2.
    EXPECT_EQ(frame->GetActiveCaseDoc()->GetCaseName(), before[1]) << "the moved case stays in front";
}

TEST_F(ShapeCommands, CopyOfAnImportedCaseProposesAFreeName) {
    // Uses the fixture without the sample, so the cases come from the new site and the import
    // alone.
    ASSERT_EQ(m_app.ImportCommonXml(QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml")), 1);
    QCoreApplication::processEvents();
    CDVKwinDoc* source = frame->GetActiveCaseDoc();
    ASSERT_TRUE(source && !source->IsInputScreen());
    std::vector<CDVKwinDoc*> before;
    frame->GetDocList(&before, 1);
    QString proposed;
    m_app.GetSiteCommands()->GetHooks().newCaseDialog = [&proposed](CNewCaseDlg& dlg) {
        dlg.InitDialog();
        // Read after InitDialog has filled the field and before OnOK, so it is the program's
        // proposal; it is then accepted unchanged.
        proposed = dlg.NameEdit()->text();
        return dlg.OnOK() ? IDOK : IDCANCEL;
    };
    ASSERT_TRUE(frame->CommandState(ID_NEW_CASE_COPY).m_bEnabled);
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_CASE_COPY));
    // A case named A must give A(2), as A itself is taken.
    EXPECT_EQ(proposed, source->GetCaseName() + QStringLiteral("(2)"));
    std::vector<CDVKwinDoc*> after;
    frame->GetDocList(&after, 1);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back()->GetCaseName(), proposed);
    EXPECT_EQ(after.back()->GetCase()->GetActive(SHAPE_SLIDEFACE),
              source->GetCase()->GetActive(SHAPE_SLIDEFACE));
}

TEST_F(ShapeCommands, ClosingWritesTheUnitSystemAndTheUnitWeightOfWater) {
    testSite->bModified = false;
    // TearDown closes the window again, so a second close has to be tolerated.
    frame->close();
    // The weight is stored as text with six decimals: 10 is written as 10.000000.
    EXPECT_EQ(Profile::GetProfileString(QStringLiteral("Merolith_Info"), QStringLiteral("Ganma_W")),
              QString::asprintf("%lf", CCase::GetGanmaW()));
    // The default of -1 makes a missing entry differ from a stored 0.
    EXPECT_EQ(Profile::GetProfileInt(QStringLiteral("Merolith_Info"), QStringLiteral("SIUnit"), -1),
              CUnitFilter::IsEnableSIUnit());
}

} // namespace

// 新規の現場作成 from the sample site: the input bar shows the new site's empty topography, a
// value typed into it is kept, and the view fits the range given in the site settings.
TEST_F(CaseCommands, NewSiteShowsItsOwnShapesInTheBarAndItsRangeInTheView) {
    frame->ActivateCaseByIndex(0);
    QCoreApplication::processEvents();
    // The panes are indexed by shape kind. The pointer is used again after the new site is made,
    // so the bar has to keep its dialogs and only refill them.
    CInputBaseDlg* topo = bar->m_pPanes[SHAPE_TOPOGRAPH]->GetDlg();
    bar->GetTabs()->setCurrentIndex(CInputWnd::TabOfKind(SHAPE_TOPOGRAPH));
    ASSERT_FALSE(topo->GetGrid()->GetText(1, 1).isEmpty()) << "the sample's topography is shown";
    // Takes the place of the settings dialog and must be set before the command, which calls it
    // while the new site is being made.
    m_app.GetSiteCommands()->GetHooks().siteSettingsDialog = [](CConditionList* list) {
        // The dialog's own event loop shows the new case's view before the range is given.
        QCoreApplication::processEvents();
        list->m_dXmin = 0;
        list->m_dXmax = 500;
        list->m_dYmin = 0;
        list->m_dYmax = 60;
        return IDOK;
    };
    testSite->bModified = false;
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEW_SITE));
    QCoreApplication::processEvents();
    ASSERT_TRUE(testSite->strFilePath.isEmpty());
    ASSERT_EQ(testSite->pConditionList->GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 0);
    // Grid texts are addressed by column, then row. Three rows are checked, so remains of the
    // sample below the first row would show as well.
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(topo->GetGrid()->GetText(1, row).isEmpty()) << "row " << row;
    topo->GetGrid()->SetText(1, 1, QStringLiteral("5"));
    // Setting the text alone does not stand for typing, so the handler for a changed cell is
    // called as well. Column 1 is x, and x alone is enough to make a point.
    topo->OnCellChange(1, 1);
    ASSERT_EQ(testSite->pConditionList->GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 1)
        << "the typed value is kept";
    EXPECT_DOUBLE_EQ(testSite->pConditionList->GetShape(SHAPE_TOPOGRAPH, 0)->GetAt(0)->x, 5.0);

    // Fetched after the command, so it is the view that shows the new site. It was already painted
    // inside the hook before the range was given, so it has to be fitted again for these checks to
    // pass.
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_NE(view, nullptr);
    const QRect client = view->viewport()->rect();
    // The range is a rectangle along the axes, so two opposite corners in view mean that all of it
    // is in view.
    for (const CDPoint& corner : {CDPoint(0, 0), CDPoint(500, 60)})
        EXPECT_TRUE(client.contains(view->GetViewInf().LPtoDP(corner)))
            << "(" << corner.x << ", " << corner.y << ") is in view";
}
