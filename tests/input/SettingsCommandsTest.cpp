// The settings commands of the section view and the frame's grid command inside the real main
// frame: which case enables them, what each dialog's answer does to the site and the view.
#include "InputFixture.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InputWnd.h"
#include "MainFrm.h"
#include "SettingsCommands.h"
#include "SettingsDlgs.h"
#include "SiteTableDlgs.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "Z_Edit.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QComboBox>

namespace {

// Puts a real main frame around the fixture's site. Tests send command ids to it or to a case
// view, and InputHost().runModal stands in for the user at each dialog. The documents hold raw
// pointers into cases and arcCases, so those vectors must outlive the frame.
class SettingsCommands : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Stored settings outlive a test, so they are dropped before the frame is built.
        QSettings().clear();
        mainFrame = std::make_unique<CMainFrame>(**testSite);
        CMainFrame::AppLink link;
        // Captures the fixture, so the frame must not outlive it. Tests read the result in
        // modified.
        link.setSiteModified = [this](bool on) { modified = on; };
        mainFrame->SetAppLink(link);
        mainFrame->resize(1000, 700);
        // A fatal failure here leaves SetUp at once, so no commands are installed on a frame that
        // failed to start.
        ASSERT_EQ(0, mainFrame->OnCreate());
        InstallInputWnd(mainFrame.get());
        InstallSettingsCommands(mainFrame.get());
        mainFrame->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Goes first, while the site and the cases that its documents point to still exist.
        mainFrame.reset();
        // The slice width is a static of the library and would otherwise carry over into the next
        // test.
        CSliceList::SetDefault();
        InputFixture::TearDown();
    }
    // Adds a case and returns the view that is active afterwards, which is the new one.
    // Calculation cases are numbered by the count of all cases, so the first one added after an
    // input case is called ケース2.
    CDVKwinView* AddCase(bool input, bool repeat = false) {
        auto doc = std::make_unique<CDVKwinDoc>();
        // Each case has its own allocation, so the pointers given to earlier documents stay valid
        // when the vector grows.
        cases.push_back(std::make_unique<CCase>());
        arcCases.push_back(std::make_unique<CArcCase>());
        doc->SetObjects(cases.back().get(), arcCases.back().get(), nullptr, nullptr);
        doc->SetInputScreen(input ? 1 : 0);
        doc->SetRepeatCaseSetting(repeat);
        doc->SetCaseName(input ? QStringLiteral("入力画面") : QStringLiteral("ケース%1").arg(cases.size()));
        mainFrame->AddCaseDocument(std::move(doc));
        // Events queued by the adding are handled here, before a test takes its redraw counts.
        QCoreApplication::processEvents();
        return mainFrame->GetActiveCaseView();
    }
    // The dialog's answer: f prepares it and says whether OK is pressed.
    template <class Dlg> void Answer(std::function<bool(Dlg*)> f) {
        // f is copied into the handler because the dialog opens only after Answer has returned.
        // The handler stays in force until the next one replaces it.
        InputHost().runModal = [f](QDialog* d) {
            auto* dlg = dynamic_cast<Dlg*>(d);
            // Evaluated from left to right: a dialog of another type or an f that returns false
            // gives Rejected without calling OnOK. An OK that the dialog refuses also ends as
            // Rejected.
            return static_cast<int>(dlg && f(dlg) && dlg->OnOK() ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    CCmdUI State(CDVKwinView* view, UINT id) {
        CCmdUI ui(id);
        // With a CCmdUI the call only fills in the command's state; with nullptr, as in the tests,
        // the same call carries the command out.
        view->OnCmdMsg(id, &ui);
        return ui;
    }

    std::vector<std::unique_ptr<CCase>> cases;
    std::vector<std::unique_ptr<CArcCase>> arcCases;
    std::unique_ptr<CMainFrame> mainFrame;
    bool modified = false;
};

TEST_F(SettingsCommands, SliceDisplayCommandsAreOffForTheInputAndRepeatedArcCases) {
    CDVKwinView* input = AddCase(true);
    CDVKwinView* repeat = AddCase(false, true);
    CDVKwinView* calc = AddCase(false);
    for (UINT id : {ID_VIEW_SLICE, ID_SLICE_INFO}) {
        EXPECT_FALSE(State(input, id).m_bEnabled) << id;
        EXPECT_FALSE(State(repeat, id).m_bEnabled) << id;
        EXPECT_TRUE(State(calc, id).m_bEnabled) << id;
    }
    // The flag is on, yet the command must show no check mark, since it is disabled for this case.
    repeat->GetShowInfo().flags[0] = 1;
    EXPECT_EQ(State(repeat, ID_VIEW_SLICE).m_nCheck, 0);

    calc->GetShowInfo().flags[0] = 0;
    // Only a rise over this count is checked, so the test does not depend on how many redraws one
    // command causes.
    const int redraws = calc->GetRedrawCount();
    ASSERT_TRUE(calc->OnCmdMsg(ID_VIEW_SLICE, nullptr));
    EXPECT_EQ(calc->GetShowInfo().flags[0], 1);
    EXPECT_EQ(State(calc, ID_VIEW_SLICE).m_nCheck, 1);
    EXPECT_GT(calc->GetRedrawCount(), redraws);
    calc->OnCmdMsg(ID_VIEW_SLICE, nullptr);
    EXPECT_EQ(calc->GetShowInfo().flags[0], 0);
}

TEST_F(SettingsCommands, SliceInformationWritesTheItemsBackOnlyAfterOK) {
    CDVKwinView* view = AddCase(false);
    view->GetShowInfo().Init();
    // Ticks an item and then cancels. Item i of the dialog belongs to flags[i + 1], so item 0
    // would have changed flags[1].
    Answer<CShowSliceInfoDlg>([](CShowSliceInfoDlg* dlg) {
        dlg->m_pItems[0]->setChecked(true);
        return false;
    });
    view->OnCmdMsg(ID_SLICE_INFO, nullptr);
    EXPECT_EQ(view->GetShowInfo().flags[1], 0);

    Answer<CShowSliceInfoDlg>([](CShowSliceInfoDlg* dlg) {
        EXPECT_TRUE(dlg->m_pItems[3]->isChecked()); // the view's slice number flag came in
        dlg->m_pItems[0]->setChecked(true);
        return true;
    });
    view->OnCmdMsg(ID_SLICE_INFO, nullptr);
    EXPECT_EQ(view->GetShowInfo().flags[1], 1);
    EXPECT_EQ(view->GetShowInfo().flags[0], 1);
}

TEST_F(SettingsCommands, SliceWidthPostsTheInputChangeAfterOK) {
    CDVKwinView* view = AddCase(false);
    Answer<CSetSliceWidthDlg>([](CSetSliceWidthDlg* dlg) {
        dlg->m_pWidth->SetValue(2.5);
        return true;
    });
    const int redraws = view->GetRedrawCount();
    // The new width and the modified mark are there as soon as the call returns; only the redraw
    // waits for the event loop.
    view->OnCmdMsg(ID_SLICE_WIDTH, nullptr);
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 2.5);
    EXPECT_TRUE(modified);
    EXPECT_EQ(view->GetRedrawCount(), redraws); // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_GT(view->GetRedrawCount(), redraws);
}

TEST_F(SettingsCommands, SpecifiedStrengthsAreEditedOnTheSite) {
    CDVKwinView* view = AddCase(false);
    List()->m_dSpecC[0] = 12.0;
    List()->m_dSpecFai[1] = 30.0;
    // Changes one value and empties another before cancelling, so a write in either direction
    // would show on the site.
    Answer<CReserevedCFaiDlg>([](CReserevedCFaiDlg* dlg) {
        EXPECT_DOUBLE_EQ(dlg->m_pC[0]->GetValue(), 12.0);
        EXPECT_TRUE(dlg->m_pC[1]->IsEmpty());
        dlg->m_pC[1]->SetValue(8.0);
        dlg->m_pFai[1]->clear();
        return false;
    });
    view->OnCmdMsg(ID_SPECIFIED_STRENGTH, nullptr);
    EXPECT_DOUBLE_EQ(List()->m_dSpecFai[1], 30.0);
    EXPECT_FALSE(modified);

    // A new dialog starts from the site again. The emptied field comes back as DVK_NODATA, not as
    // 0, and the untouched 12.0 survives the round trip.
    Answer<CReserevedCFaiDlg>([](CReserevedCFaiDlg* dlg) {
        dlg->m_pC[1]->SetValue(8.0);
        dlg->m_pFai[1]->clear();
        return true;
    });
    view->OnCmdMsg(ID_SPECIFIED_STRENGTH, nullptr);
    EXPECT_DOUBLE_EQ(List()->m_dSpecC[0], 12.0);
    EXPECT_DOUBLE_EQ(List()->m_dSpecC[1], 8.0);
    EXPECT_EQ(List()->m_dSpecFai[1], DVK_NODATA);
    EXPECT_TRUE(modified);
}

TEST_F(SettingsCommands, NonPassingStrataNeedACalculationCaseAndRecognisedStrata) {
    CDVKwinView* input = AddCase(true);
    // The frame answers for the active case, so the same question gives another result once the
    // calculation case has been added.
    EXPECT_FALSE(mainFrame->CommandState(ID_EDIT_NOTPASS_STRATUM).m_bEnabled);
    CDVKwinView* view = AddCase(false);
    EXPECT_TRUE(mainFrame->CommandState(ID_EDIT_NOTPASS_STRATUM).m_bEnabled);
    (void)input;
    // The command is enabled even without recognised strata; the check is made when it runs and
    // ends in a message.
    view->OnCmdMsg(ID_EDIT_NOTPASS_STRATUM, nullptr);
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("[地層の認識]がされていないため、[不通過層の設定]コマンドを\n"
                                         "実行することができません。")});

    // two strata below a stratum line
    CShape* topo = SetPoints(SHAPE_TOPOGRAPH, {{0, 20}, {40, 20}});
    CShape* line = List()->CreateShape(SHAPE_STRATUMLINE);
    line->Add(0.0, 10.0);
    line->Add(40.0, 10.0);
    CShapeArray lines;
    lines.Add(topo);
    lines.Add(line);
    // The ground at y = 20, the line at y = 10 and the base at 0 enclose two polygons, hence the
    // two boxes expected below.
    static_cast<CSpTopograph*>(topo)->SetPolyArray(lines.CreatePolygon(0.0));
    view->GetCase()->Init(List());
    view->GetCase()->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    CArcCase* arc = view->GetArcCase();
    // Stratum 0 starts active so that the answer can switch one stratum off and the other on.
    arc->SetActive(CArcSet::kindStratum, 0, TRUE);
    boxes.Clear();
    Answer<CNotpassStratumDlg>([](CNotpassStratumDlg* dlg) {
        EXPECT_EQ(dlg->m_aBoxes.size(), 2u);
        EXPECT_TRUE(dlg->m_aBoxes[0]->isChecked());
        dlg->m_aBoxes[0]->setChecked(false);
        dlg->m_aBoxes[1]->setChecked(true);
        return true;
    });
    view->OnCmdMsg(ID_EDIT_NOTPASS_STRATUM, nullptr);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_FALSE(arc->IsActive(CArcSet::kindStratum, 0));
    EXPECT_TRUE(arc->IsActive(CArcSet::kindStratum, 1));
    EXPECT_TRUE(modified);

    // This link has no setSiteModified, so modified is checked before it is set.
    CMainFrame::AppLink simple;
    simple.isSimpleMode = [] { return true; };
    mainFrame->SetAppLink(simple);
    EXPECT_FALSE(mainFrame->CommandState(ID_EDIT_NOTPASS_STRATUM).m_bEnabled);
}

TEST_F(SettingsCommands, TheSoilTableOpensWithEveryColumnInView) {
    CGeologyArray table;
    table.Add({QStringLiteral("砂"), 18.0, 19.0, 30.0, 0.0});
    CInputGeologyDlg dlg;
    dlg.EnableCombo(1);
    dlg.SetData(&table);
    // Children of a window that is not shown never count as visible, so without this the scroll
    // bar check would prove nothing.
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.GetGrid()->View()->horizontalScrollBar()->isVisible());
}

TEST_F(SettingsCommands, SoilConstantsReplaceTheGeologyTableOnOK) {
    CDVKwinView* view = AddCase(false);
    CGeologyArray table;
    table.Add({QStringLiteral("砂"), 18.0, 19.0, 30.0, 0.0});
    CGeologyArray* saved = g_pGeologyArray;
    g_pGeologyArray = &table;
    // Grid rows count from 1 and the table from 0, so row 2 becomes GetAt(1). Its friction angle
    // is never entered and is stored as DVK_NODATA.
    Answer<CInputGeologyDlg>([](CInputGeologyDlg* dlg) {
        CSpreadSheet7* grid = dlg->GetGrid();
        EXPECT_EQ(grid->GetText(CInputGeologyDlg::kColName, 1), QStringLiteral("砂"));
        EXPECT_FALSE(dlg->GetCombo()->isHidden());
        dlg->OnAddRow();
        grid->SetText(CInputGeologyDlg::kColName, 2, QStringLiteral("粘土"));
        grid->SetValue(CInputGeologyDlg::kColC, 2, 25.0);
        return true;
    });
    view->OnCmdMsg(ID_SOIL_CONSTANTS, nullptr);
    ASSERT_EQ(table.GetSize(), 2);
    EXPECT_EQ(table.GetAt(1)->m_strName, QStringLiteral("粘土"));
    EXPECT_DOUBLE_EQ(table.GetAt(1)->m_dC, 25.0);
    EXPECT_EQ(table.GetAt(1)->m_dFai, DVK_NODATA);
    EXPECT_DOUBLE_EQ(table.GetAt(0)->m_dGammaSat, 19.0);
    // The soil table is not part of the site, so changing it leaves the site unmarked.
    EXPECT_FALSE(modified);

    Answer<CInputGeologyDlg>([](CInputGeologyDlg* dlg) {
        dlg->GetGrid()->SetText(CInputGeologyDlg::kColName, 1, QString());
        return false;
    });
    view->OnCmdMsg(ID_SOIL_CONSTANTS, nullptr);
    EXPECT_EQ(table.GetSize(), 2);
    g_pGeologyArray = saved;
}

TEST_F(SettingsCommands, TheGridCommandRedrawsEveryViewWhateverTheAnswer) {
    CDVKwinView* a = AddCase(true);
    CDVKwinView* b = AddCase(false);
    const int ra = a->GetRedrawCount(), rb = b->GetRedrawCount();
    Answer<CShowGridDlg>([](CShowGridDlg*) { return false; });
    ASSERT_TRUE(mainFrame->ExecuteCommand(ID_GRID_SETTINGS));
    // No events are processed in between, so the views have been redrawn by the time the command
    // returns, even after a cancel.
    EXPECT_GT(a->GetRedrawCount(), ra);
    EXPECT_GT(b->GetRedrawCount(), rb);
    EXPECT_DOUBLE_EQ(List()->m_dXmax, 100.0);

    Answer<CShowGridDlg>([](CShowGridDlg* dlg) {
        dlg->m_pX2->SetValue(250.0);
        return true;
    });
    mainFrame->ExecuteCommand(ID_GRID_SETTINGS);
    EXPECT_DOUBLE_EQ(List()->m_dXmax, 250.0);
    EXPECT_TRUE(modified);
}

} // namespace
