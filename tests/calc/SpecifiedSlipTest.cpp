// The specified-slip calculation on the sample site: the view command with its case check, the loop
// of the method dialog and step 1, the method dialog's settings and refusals, the simplified result
// dialog with the engine's results, and the enabling rules of the section view's calculation commands.
#include "Site.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "CalcSafetyRateSimpleDlg.h"
#include "CalcSelectExpansionDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "CFaiCrossPointsDlg.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "TestSite.h"
#include "TakuchiDlg.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// DVK_BINARY_DIR is joined to the path at compile time by literal concatenation, so the tests read
// the sample from the build tree whatever the working directory is. SetUp asserts that it exists
// before loading it.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// The fields start at DVK_NODATA, so a value the engine leaves unwritten reads as missing and
// PrText turns it into "-" instead of a false zero.
struct Results {
    double fs = DVK_NODATA, fsQ = DVK_NODATA, pr = DVK_NODATA, prQ = DVK_NODATA;
};

// The engine's results for the case as it stands, computed on a copy.
Results EngineResults(const CCase* c, CConditionList* list) {
    // KeisanFsPr needs a case it can work on through a pointer. With a copy, the case under test
    // keeps the values the dialog stored in it, and the expected numbers stay independent of them.
    CCase copy(*c);
    CCalcDriver driver;
    driver.CreateCalc(&copy);
    driver.SetDataPtr(&copy, list);
    Results r;
    // A planned safety factor that is not above zero goes in as DVK_NODATA: 1.2 is passed on as
    // 1.2, 0.0 as "no planned factor".
    driver.KeisanFsPr(&r.fs, &r.fsQ, &r.pr, &r.prQ, copy.m_dPlanFs > 0 ? copy.m_dPlanFs : DVK_NODATA,
                      copy.m_dPlanFsQuake > 0 ? copy.m_dPlanFsQuake : DVK_NODATA, nullptr);
    return r;
}

// Rounding and formatting must use the same index 13; otherwise the expected text could carry
// other digits than the dialog's field.
QString FsText(double v) {
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, 13), 13);
}
// A missing Pr shows "-".
QString PrText(double v) {
    // The test is > and not !=, so whatever lies at or below DVK_NODATA counts as missing.
    // Rounding and formatting share index 25, as with 13 in FsText.
    return v > DVK_NODATA ? CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, 25), 25) : QStringLiteral("-");
}

// Puts the sample site behind a real main window and answers its dialogs by code. Commands go in
// through RunCommand; when one opens a dialog, the replaced runModal hands it to methodAnswer or
// simpleAnswer, and message boxes end up in boxes. A test therefore sets its answers first, runs
// the command, and checks the cases, the counters and the recorded texts once the command has
// returned.
class SpecifiedSlip : public ::testing::Test {
protected:
    // The order matters: the site has to exist before the frame is built on it, the application
    // link before the documents are added, and the documents before a case can be activated.
    void SetUp() override {
        InstallCalcCommands();
        // Saved after the commands are installed, so TearDown returns to the state that follows
        // the installation and not to the one before it.
        savedDialogs = CalcDialogs();
        CCase::SetGanmaW(9.81);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        // Site() dereferences this optional, so it must be filled before the first call of Site()
        // a few lines below.
        testSite.emplace();
        CSiteData data;
        // The loaded data is used twice: TakeObjects receives it for the site, and its cases are
        // then moved one by one into documents.
        ASSERT_TRUE(LoadSiteFile(kSample, data, Site()));
        (*testSite)->TakeObjects(data);
        frame = std::make_unique<CMainFrame>(Site());
        ASSERT_EQ(frame->OnCreate(), 0);
        // Plays the program's "new case" command. With newCaseMakes false it counts the run but
        // adds nothing, just as if the user had cancelled; with true it adds a fresh case as a
        // document.
        app.SetCommandHandler(ID_FILE_NEW, [this] {
            ++newCaseRuns;
            if (newCaseMakes)
                AddDoc(CSiteCase::Create(List(), Site().pRepeatList), QStringLiteral("新ケース"));
        });
        // The callbacks read and write the fixture's members when they are called, so a test can
        // switch simple after SetUp and the next command or state query sees the new value.
        CMainFrame::AppLink link;
        link.target = &app;
        link.isSimpleMode = [this] { return simple; };
        link.setSiteModified = [this](bool on) { modified = on; };
        frame->SetAppLink(link);
        // This is a global, so TearDown has to set it to true again or later tests in the same
        // program would inherit the value.
        g_bConfirmCaseDelete = false;
        for (CSiteCase& c : data.cases) {
            // Copied out before the move. Read inside the AddDoc call, it could come after c had
            // been moved from, since C++ does not fix the order in which arguments are evaluated.
            const QString name = c.pCase->GetCaseName();
            AddDoc(std::move(c), name);
        }
        frame->show();
        // Tab 0 is the input case, so index 1 is the first calculation case. The pending events
        // are then processed so that the tests start with the activation carried through.
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        // Replaces the blocking modal loop. The dialog's type decides which answer runs; a dialog
        // of another type is merely counted and returns the result it already has. The answers are
        // looked up at the time of the call, so a test may assign them after SetUp.
        CalcDialogs().runModal = [this](QDialog* dlg) {
            ++modalRuns;
            if (auto* m = qobject_cast<CCalcSelectExpansionDlg*>(dlg))
                methodAnswer(*m);
            else if (auto* s = qobject_cast<CCalcSafetyRateSimpleDlg*>(dlg))
                simpleAnswer(*s);
            return dlg->result();
        };
    }
    // Takes things down in reverse: documents and frame go while the site they refer to still
    // exists, then the results, then the site. The SI switch and the unit weight of water are
    // globals that some tests change, so they are put back here.
    void TearDown() override {
        frame->CloseAllCases();
        frame.reset();
        // The installed runModal captures this, and tests may add callbacks that capture their own
        // locals. Left in place, they would refer to objects that no longer exist.
        CalcDialogs() = savedDialogs;
        Site().ClearResults();
        testSite.reset();
        g_bConfirmCaseDelete = true;
        CUnitFilter::EnableSIUnit(1);
        CCase::SetGanmaW(9.81);
    }

    // Takes the case by value and moves it on into the document, which then goes to the frame. The
    // input screen and the title are set before the frame receives the document.
    void AddDoc(CSiteCase c, const QString& name) {
        auto doc = std::make_unique<CDVKwinDoc>(std::move(c));
        doc->SetInputScreen(doc->GetCase()->GetInputScreen());
        doc->SetCaseTitle(name);
        frame->AddCaseDocument(std::move(doc));
    }
    // Asks the frame anew at each call, so cases added or closed during a test are reflected. The
    // argument 0 leaves the input case out; the sample then gives two cases in tab order.
    std::vector<CCase*> CalcCases() const {
        std::vector<CCase*> cases;
        frame->GetCaseList(&cases, 0);
        return cases;
    }
    CDVKwinView* View() const { return frame->GetActiveCaseView(); }
    // Every calculation case, set to the ordinary Fellenius method, into cases.
    void FelleniusOrdinaryCases(CCaseArray& cases) const {
        // The settings are written into the site's own cases, and the array receives their
        // pointers, so tests can compare identities. Quake 0 means ordinary state alone, which
        // puts the seismic half of the result dialog into its hidden state.
        for (CCase* c : CalcCases()) {
            c->m_nCalcKind = CALC_FELLENIUS;
            c->SetQuake(0);
            cases.Add(c);
        }
    }
    // Sends the command through the view's routing as a menu would. It returns after the command
    // has ended, dialogs included, so checks can follow directly.
    void RunCommand(UINT id) { View()->OnCmdMsg(id, nullptr); }
    CCmdUI State(UINT id) { return frame->CommandState(id); }

    // A method dialog over the calculation cases of the site, opened.
    std::unique_ptr<CCalcSelectExpansionDlg> OpenMethodDialog(CCaseArray& cases, BOOL simpleMode = FALSE) {
        // Fills the caller's array, which the dialog keeps using by address: it must start empty
        // and outlive the returned dialog. Cases and mode have to be set before OnInitDialog,
        // because the buttons are initialised from the first case and the mode.
        for (CCase* c : CalcCases())
            cases.Add(c);
        auto dlg = std::make_unique<CCalcSelectExpansionDlg>();
        dlg->SetData(&cases, List());
        dlg->SetSimpleMode(simpleMode);
        dlg->OnInitDialog();
        return dlg;
    }

    std::optional<CTestSite> testSite; // the sample site as the program's
    CSite& Site() const { return **testSite; }
    CConditionList* List() const { return Site().pConditionList; }
    CCalcDialogs savedDialogs;
    std::unique_ptr<CMainFrame> frame;
    CCmdTarget app;
    bool simple = false;
    bool modified = false;
    bool newCaseMakes = false;
    int newCaseRuns = 0;
    int modalRuns = 0;
    // By default the method dialog is cancelled, which ends the command's loop. An answer that
    // called OnCalc on each pass would keep the loop going.
    std::function<void(CCalcSelectExpansionDlg&)> methodAnswer = [](CCalcSelectExpansionDlg& d) {
        d.OnCancel();
    };
    std::function<void(CCalcSafetyRateSimpleDlg&)> simpleAnswer = [](CCalcSafetyRateSimpleDlg& d) {
        d.OnClose();
    };
    // Records the text of each message box and gives the answers queued beforehand, so no box
    // waits for a user.
    CMessageBoxRecorder boxes;
};

// ---------------------------------------------------------------------------------------------
// The loop

TEST_F(SpecifiedSlip, LoopRunsTheChosenMethodThroughStepOneUntilTheMethodDialogCloses) {
    int methodRuns = 0;
    methodAnswer = [&](CCalcSelectExpansionDlg& d) {
        // The first pass calculates, which leads to step 1 and back to this dialog; the second
        // pass cancels, which is what ends the loop. The count of 2 checked later proves that the
        // dialog came back.
        if (++methodRuns == 1) {
            EXPECT_TRUE(d.Button(CCalcSelectExpansionDlg::IDC_BISHOP)->isChecked())
                << "the first case's method";
            d.ClickButton(CCalcSelectExpansionDlg::IDC_MOD_FELLENIUS);
            d.ClickButton(CCalcSelectExpansionDlg::IDC_QUAKE_BOTH);
            d.KhEdit()->SetValue(0.15);
            d.OnCalc();
        } else {
            EXPECT_TRUE(d.Button(CCalcSelectExpansionDlg::IDC_MOD_FELLENIUS)->isChecked())
                << "the method chosen";
            d.OnCancel();
        }
    };
    std::vector<std::vector<CCase*>> stepCases;
    // Takes the place of the step 1 dialog in the ordinary mode. It notes which cases arrive and
    // in what order, computes straight into their result fields for the checks below, and returns
    // 0, after which the method dialog opens again.
    CalcDialogs().reverseStep = [&](CCaseArray* cases, CSite& site) {
        EXPECT_EQ(&site, &Site());
        stepCases.emplace_back();
        for (int i = 0; i < cases->GetSize(); ++i) {
            CCase* c = cases->GetCase(i);
            stepCases.back().push_back(c);
            CCalcDriver driver;
            driver.CreateCalc(c);
            driver.SetDataPtr(c, site.pConditionList);
            driver.KeisanFsPr(&c->m_dFs, &c->m_dFsQuake, &c->m_dPr, &c->m_dPrQuake, c->m_dPlanFs,
                              c->m_dPlanFsQuake, nullptr);
        }
        return 0;
    };
    // Opening and activating the window may already have caused redraws, so the test compares
    // differences. Method dialog, step 1 and method dialog again make the expected 3.
    const int redraws = View()->GetRedrawCount();
    RunCommand(ID_CALC_SPECIFIED_SLIP);

    EXPECT_TRUE(modified) << "the computed site asks to be saved";
    EXPECT_EQ(methodRuns, 2);
    ASSERT_EQ(stepCases.size(), 1u);
    EXPECT_EQ(stepCases[0], CalcCases()) << "every calculation case in tab order, without the input case";
    EXPECT_EQ(View()->GetRedrawCount() - redraws, 3) << "after every step";
    for (CCase* c : CalcCases()) {
        EXPECT_EQ(c->m_nCalcKind, CALC_MOD_FELLENIUS);
        EXPECT_EQ(c->GetQuake(), 1);
        EXPECT_DOUBLE_EQ(c->m_dKh, 0.15);
        // -1 means bound to no record: starting a calculation from the method dialog releases the
        // case.
        EXPECT_EQ(c->GetCFID(), -1);
        EXPECT_GT(c->m_dFs, 0.5);
        EXPECT_GT(c->m_dFsQuake, 0.3);
        // With Kh = 0.15 a horizontal force is added to the driving side, so the seismic factor
        // has to come out below the ordinary one.
        EXPECT_LT(c->m_dFsQuake, c->m_dFs);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Closing the method dialog without a calculation marks the site modified exactly when it wrote a
// different method into the cases, so that the change is offered for saving.
TEST_F(SpecifiedSlip, MethodDialogClosedMarksTheSiteModifiedOnlyWhenItChangedTheCases) {
    const struct {
        const char* name;
        int button; // 0: nothing changed
        bool modified;
    } runs[] = {{"unchanged", 0, false},
                {"method changed", CCalcSelectExpansionDlg::IDC_MOD_FELLENIUS, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        // The callback just stores the last value it was given, so the flag must be cleared before
        // each run or the result of an earlier one could show through.
        modified = false;
        methodAnswer = [&](CCalcSelectExpansionDlg& d) {
            if (run.button)
                d.ClickButton(run.button);
            d.OnCancel();
        };
        RunCommand(ID_CALC_SPECIFIED_SLIP);
        EXPECT_EQ(modified, run.modified);
        if (run.modified)
            for (CCase* c : CalcCases())
                EXPECT_EQ(c->m_nCalcKind, CALC_MOD_FELLENIUS) << "written into every case";
    }
}

// The simple mode: only the Janbu methods, step 1 is the simplified result dialog, which shows the
// active case's engine results; "閉じる" registers every case and ends the loop.
TEST_F(SpecifiedSlip, SimpleModeShowsEveryCasesResultsAndRegistersThemOnClose) {
    simple = true;
    const std::vector<CCase*> cases = CalcCases();
    ASSERT_EQ(cases.size(), 2u);
    // Gives the seismic state a planned factor, so that Pr can be computed for it and the dialog
    // has "1.00" to show. The ordinary 1.20 comes from the sample itself.
    for (CCase* c : cases)
        c->m_dPlanFsQuake = 1.0;
    // Counts the result dialogs already answered and links the two answers. At 0 the method dialog
    // activates tab 1 and the result dialog checks cases[0], then rejects; at 1 it activates tab
    // 2, and cases[1] is checked and closed with 閉じる. The count ends at 2.
    size_t shown = 0;
    methodAnswer = [&](CCalcSelectExpansionDlg& d) {
        if (shown == 0) {
            for (int id :
                 {CCalcSelectExpansionDlg::IDC_FELLENIUS, CCalcSelectExpansionDlg::IDC_FELLENIUS_LAND,
                  CCalcSelectExpansionDlg::IDC_MOD_FELLENIUS, CCalcSelectExpansionDlg::IDC_MOD_FELLENIUS_ROAD,
                  CCalcSelectExpansionDlg::IDC_FELLENIUS_RA, CCalcSelectExpansionDlg::IDC_BISHOP}) {
                EXPECT_FALSE(d.Button(id)->isEnabled()) << id;
                EXPECT_FALSE(d.Button(id)->isChecked()) << id;
            }
            // The sample's cases come with Bishop, which this mode does not offer, so the dialog
            // has to fall back to Janbu on opening.
            EXPECT_TRUE(d.Button(CCalcSelectExpansionDlg::IDC_JANBU)->isChecked());
            d.ClickButton(CCalcSelectExpansionDlg::IDC_QUAKE_BOTH);
            d.KhEdit()->SetValue(0.1);
        }
        // each pass shows the next case as the active case of the main window
        frame->ActivateCaseByIndex(static_cast<int>(shown) + 1);
        // The result dialog shows the active case of the main window, so the activation must have
        // been carried through before OnCalc leads on to it.
        QCoreApplication::processEvents();
        d.OnCalc();
    };
    simpleAnswer = [&](CCalcSafetyRateSimpleDlg& d) {
        using D = CCalcSafetyRateSimpleDlg;
        // Holds because the method answer has just activated tab shown + 1, tab 0 being the input
        // case.
        CCase* c = cases[shown];
        EXPECT_EQ(d.Cases().GetSize(), 2);
        EXPECT_EQ(d.ControlText(D::IDC_METHOD),
                  QStringLiteral("安定計算 (%1)").arg(CCalcDriver::CalcNameFromCase(c)));
        EXPECT_EQ(d.ControlText(D::IDC_SITE_NAME), QStringLiteral("サンプル現場"));
        EXPECT_EQ(d.ControlText(D::IDC_LINE_NAME), QStringLiteral("ACADS 1(c)"));
        EXPECT_EQ(d.ControlText(D::IDC_CASE_NAME), c->GetCaseName());
        const Results r = EngineResults(c, List());
        ASSERT_GT(r.fs, 0.5);
        ASSERT_GT(r.pr, DVK_NODATA);
        EXPECT_EQ(d.ControlText(D::IDC_FS), FsText(r.fs));
        EXPECT_EQ(d.ControlText(D::IDC_PFS), QStringLiteral("1.20"));
        EXPECT_EQ(d.ControlText(D::IDC_PR), PrText(r.pr));
        EXPECT_EQ(d.ControlText(D::IDC_FS_QUAKE), FsText(r.fsQ));
        EXPECT_EQ(d.ControlText(D::IDC_PFS_QUAKE), QStringLiteral("1.00"));
        EXPECT_EQ(d.ControlText(D::IDC_PR_QUAKE), PrText(r.prQ));
        EXPECT_EQ(d.ControlText(D::IDC_PR_UNIT), QStringLiteral("(kN/m)"));
        EXPECT_EQ(d.ControlText(D::IDC_FS_QUAKE_CAPTION), QStringLiteral("安全率 (Fs) の計算結果"));
        EXPECT_TRUE(d.Edit(D::IDC_FS)->isEnabled());
        EXPECT_TRUE(d.Edit(D::IDC_PFS)->isEnabled());
        // isHidden tells whether the control itself was hidden. isVisible would be false here for
        // any child as long as the dialog is not on screen.
        EXPECT_FALSE(d.Control(D::IDC_PR_QUAKE)->isHidden());
        // The increment comes first: after the first dialog 1 < 2 holds and Escape is taken, after
        // the second 2 < 2 fails and OnClose registers the results.
        if (++shown < cases.size())
            d.reject(); // Escape: back to the method dialog, nothing registered
        else
            d.OnClose();
        // shown already includes this dialog, so the expected size is 0 after the rejected one and
        // 2, both cases at once, after the closed one.
        EXPECT_EQ(GetCalcResSize(Site()), shown < cases.size() ? 0 : 2);
    };
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(shown, cases.size());
    ASSERT_EQ(GetCalcResSize(Site()), 2) << "registered once, after 閉じる";
    for (int i = 0; i < 2; ++i) {
        // Names and values are compared instead of pointers, so the check holds whether the result
        // list keeps the cases or copies of them.
        EXPECT_EQ(GetCalcResAt(Site(), i)->GetCaseName(), cases[static_cast<size_t>(i)]->GetCaseName());
        EXPECT_DOUBLE_EQ(GetCalcResAt(Site(), i)->m_dFs, cases[static_cast<size_t>(i)]->m_dFs);
    }
    EXPECT_EQ(cases[0]->m_nCalcKind, CALC_JANBU);
}

// ---------------------------------------------------------------------------------------------
// The simplified result dialog on its own

TEST_F(SpecifiedSlip, SimpleDialogRecomputesOnPlannedSafetyFactorAndHidesTheSeismicState) {
    using D = CCalcSafetyRateSimpleDlg;
    // Both cases are listed, so the active one is among them and its planned factor can be edited.
    // The dialog is driven without a modal loop: SetData must come before OnInitDialog, which
    // computes the cases.
    CCaseArray cases;
    FelleniusOrdinaryCases(cases);
    CCase* active = frame->GetActiveCase();
    D dlg(Site());
    dlg.SetData(&cases, List());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.ControlText(D::IDC_FS_QUAKE_CAPTION), QStringLiteral("(本ケースでは考慮しません)"));
    EXPECT_EQ(dlg.ControlText(D::IDC_PR_QUAKE_CAPTION), QString());
    EXPECT_EQ(dlg.ControlText(D::IDC_PR_QUAKE_UNIT), QString());
    EXPECT_TRUE(dlg.Control(D::IDC_FS_QUAKE)->isHidden());
    EXPECT_EQ(GetCalcResSize(Site()), 0) << "only in the temporary list";

    dlg.Edit(D::IDC_PFS)->SetValue(1.5);
    // The handler is called directly, so the check does not depend on whether SetValue signals a
    // change. Argument 0 addresses the ordinary state, as the change in m_dPlanFs shows.
    dlg.OnPlanFsChanged(0);
    EXPECT_DOUBLE_EQ(active->m_dPlanFs, 1.5);
    // EngineResults reads the planned factor from the case, which is 1.5 by now, so this also
    // proves that the new value was stored before Pr was recomputed.
    EXPECT_EQ(dlg.ControlText(D::IDC_PR), PrText(EngineResults(active, List()).pr));

    // Zero is no usable planned factor: it is stored as DVK_NODATA, the Pr that depended on it is
    // cleared too, and its field shows "-" and is disabled.
    dlg.Edit(D::IDC_PFS)->SetValue(0.0);
    dlg.OnPlanFsChanged(0);
    EXPECT_EQ(active->m_dPlanFs, DVK_NODATA);
    EXPECT_EQ(active->m_dPr, DVK_NODATA);
    EXPECT_EQ(dlg.ControlText(D::IDC_PR), QStringLiteral("-"));
    EXPECT_FALSE(dlg.Edit(D::IDC_PR)->isEnabled());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The recomputation after each keystroke must not rewrite the field being typed in.
TEST_F(SpecifiedSlip, SimpleDialogPlannedSafetyFactorCanBeTyped) {
    using D = CCalcSafetyRateSimpleDlg;
    CCaseArray cases;
    FelleniusOrdinaryCases(cases);
    CCase* active = frame->GetActiveCase();
    D dlg(Site());
    dlg.SetData(&cases, List());
    dlg.OnInitDialog();
    CZ_Edit* edit = dlg.Edit(D::IDC_PFS);
    ASSERT_TRUE(edit->isEnabled());
    // The field already holds the planned factor, so it is selected for the first key to replace.
    // If the recomputation after "1" rewrote the field, say as "1.00", the remaining keys would no
    // longer produce "1.35".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.35"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.35"));
    EXPECT_DOUBLE_EQ(active->m_dPlanFs, 1.35);
    EXPECT_EQ(dlg.ControlText(D::IDC_PR), PrText(EngineResults(active, List()).pr));
}

// The dialog's list and the main window's active case can differ. This test makes the active case
// one that drops out, then follows editing, printing and closing in that state.
TEST_F(SpecifiedSlip, SimpleDialogDropsCasesItCannotComputeAndRefusesAnActiveCaseNotListed) {
    using D = CCalcSafetyRateSimpleDlg;
    std::vector<CCase*> all = CalcCases();
    all[0]->m_nCalcKind = CALC_FELLENIUS_RA; // the sample's single arc is no arc-line-arc surface
    all[1]->m_nCalcKind = CALC_FELLENIUS;
    CCaseArray cases;
    cases.Add(all[1]);
    // Added in reverse tab order, so the remaining case is identified by its pointer and not by
    // its place in the tabs.
    cases.Add(all[0]);
    frame->ActivateCaseByIndex(1); // all[0], which the dialog drops
    QCoreApplication::processEvents();
    D dlg(Site());
    dlg.SetData(&cases, List());
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.Cases().GetSize(), 1);
    EXPECT_EQ(dlg.Cases().GetCase(0), all[1]);
    EXPECT_GT(all[1]->m_dFs, 0.5);
    EXPECT_EQ(dlg.ControlText(D::IDC_CASE_NAME), all[0]->GetCaseName()) << "its stored values are shown";
    // The active case is not in the dialog's list, so there is nothing to recompute and the change
    // is answered with a message.
    dlg.Edit(D::IDC_PFS)->SetValue(1.3);
    dlg.OnPlanFsChanged(0);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("情報が取得できませんので計算できません。")});

    std::vector<std::pair<CSite*, int>> printed;
    // Records the call instead of opening the result list. The 0 expected below is what the
    // dialog's print button passes for fromMenu.
    CalcDialogs().resultList = [&](CSite& site, int fromMenu) { printed.emplace_back(&site, fromMenu); };
    dlg.OnPrint();
    EXPECT_EQ(printed, (std::vector<std::pair<CSite*, int>>{{&Site(), 0}}));

    dlg.OnClose();
    // -1 tells the command's loop to stop. Closing also registers the cases that could be
    // computed, so one result is found although two cases were given.
    EXPECT_EQ(dlg.m_nNextStep, -1);
    ASSERT_EQ(GetCalcResSize(Site()), 1);
    EXPECT_EQ(GetCalcResAt(Site(), 0)->GetCaseName(), all[1]->GetCaseName());
}

// ---------------------------------------------------------------------------------------------
// The method dialog

TEST_F(SpecifiedSlip, MethodButtonsWriteTheirSettingsIntoEveryCaseOnClose) {
    using D = CCalcSelectExpansionDlg;
    // Pairs a method button with the calculation kind it has to leave in the cases.
    struct Row {
        int button, kind;
    };
    const Row rows[] = {{D::IDC_FELLENIUS, CALC_FELLENIUS},
                        {D::IDC_FELLENIUS_LAND, CALC_FELLENIUS_LAND},
                        {D::IDC_MOD_FELLENIUS, CALC_MOD_FELLENIUS},
                        {D::IDC_MOD_FELLENIUS_ROAD, CALC_MOD_FELLENIUS_ROAD},
                        {D::IDC_FELLENIUS_RA, CALC_FELLENIUS_RA}};
    // A new dialog opens for each row over the same cases, so from the second row on it starts
    // with the kind the previous row wrote.
    for (const Row& row : rows) {
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases);
        dlg->ClickButton(D::IDC_QUAKE_NORMAL);
        dlg->ClickButton(D::IDC_BUNBO_FRACTION);
        dlg->ClickButton(row.button);
        // On the first row the dialog opens with the sample's Bishop checked. A click on another
        // method must clear that mark even when the button is disabled, or two methods would
        // appear chosen.
        EXPECT_FALSE(dlg->Button(D::IDC_BISHOP)->isChecked()) << "cleared though disabled";
        dlg->KhEdit()->SetText(QString());
        // Cancel is not a discard here: closing writes the chosen settings into the cases and just
        // leaves out the calculation.
        dlg->OnCancel();
        EXPECT_EQ(dlg->m_nNextStep, -1);
        for (CCase* c : CalcCases()) {
            EXPECT_EQ(c->m_nCalcKind, row.kind) << row.button;
            EXPECT_EQ(c->m_nPonding, -1);
            EXPECT_EQ(c->GetQuake(), 0);
            EXPECT_EQ(c->GetIsBunbo(), 1);
            EXPECT_EQ(c->m_dKh, DVK_NODATA) << "an empty Kh is accepted in the ordinary mode";
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(SpecifiedSlip, MethodDialogOpensFromTheFirstCase) {
    using D = CCalcSelectExpansionDlg;
    // The blocks below change this first case and open a new dialog each time; the second case
    // keeps whatever an earlier block's closing wrote into it.
    CCase* first = CalcCases()[0];
    { // standard-water-surface ponding: ordinary only until the next click, then leaves without ponding
        first->m_nCalcKind = CALC_PONDING;
        first->m_nPonding = 2;
        first->SetQuake(1);
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases);
        EXPECT_TRUE(dlg->Button(D::IDC_MOD_FELLENIUS)->isChecked());
        EXPECT_TRUE(dlg->Button(D::IDC_QUAKE_NORMAL)->isChecked());
        EXPECT_FALSE(dlg->Button(D::IDC_QUAKE_BOTH)->isEnabled());
        EXPECT_FALSE(dlg->Button(D::IDC_QUAKE_SEISMIC)->isEnabled());
        EXPECT_FALSE(dlg->KhEdit()->isEnabled());
        EXPECT_TRUE(dlg->Button(D::IDC_TANSUI_NONE)->isChecked());
        // The button is already checked, yet the click still runs its handler, which ends the
        // restriction and enables the seismic choice again.
        dlg->ClickButton(D::IDC_QUAKE_NORMAL);
        EXPECT_TRUE(dlg->Button(D::IDC_QUAKE_SEISMIC)->isEnabled());
        dlg->OnCancel();
        EXPECT_EQ(first->m_nCalcKind, CALC_MOD_FELLENIUS);
        EXPECT_EQ(first->m_nPonding, -1);
    }
    { // seismic only with Bishop becomes ordinary and seismic
        // Quake is 0 for ordinary, 1 for both and 2 for seismic alone. Bishop does not offer the
        // last, so a stored 2 is shown as 1.
        first->m_nCalcKind = CALC_BISHOP;
        first->SetQuake(2);
        first->m_dKh = 0.2;
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases);
        EXPECT_TRUE(dlg->Button(D::IDC_QUAKE_BOTH)->isChecked());
        EXPECT_FALSE(dlg->Button(D::IDC_QUAKE_SEISMIC)->isEnabled());
        EXPECT_EQ(dlg->KhEdit()->text(), QStringLiteral("0.20"));
    }
    { // a kind without a button: nothing checked, kind -1 written
        // With no button checked, closing writes CALC_NONE into both cases, including the second
        // one, whose kind was not touched by this block.
        first->m_nCalcKind = CALC_TSCHEBOTARIOFF;
        first->SetQuake(0);
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases);
        for (int id = 0; id < 8; ++id)
            EXPECT_FALSE(
                dlg->Button(std::vector<int>{D::IDC_FELLENIUS, D::IDC_FELLENIUS_LAND, D::IDC_MOD_FELLENIUS,
                                             D::IDC_MOD_FELLENIUS_ROAD, D::IDC_FELLENIUS_RA, D::IDC_BISHOP,
                                             D::IDC_JANBU, D::IDC_SHIN_JANBU}[id])
                    ->isChecked());
        dlg->OnCancel();
        for (CCase* c : CalcCases())
            EXPECT_EQ(c->m_nCalcKind, CALC_NONE);
    }
    { // the simple mode keeps SHIN-Janbu; Q shows and hides the Janbu type group
        first->m_nCalcKind = CALC_SHIN_JANBU;
        // The type is used as an offset from IDC_SHIN_FIRST, so type 1 checks the second button of
        // that group; the button IDs must stay consecutive.
        first->m_nShinJanbuType = 1;
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases, TRUE);
        EXPECT_TRUE(dlg->Button(D::IDC_SHIN_JANBU)->isChecked());
        EXPECT_FALSE(dlg->Button(D::IDC_JANBU)->isChecked());
        EXPECT_TRUE(dlg->Button(D::IDC_SHIN_FIRST + 1)->isChecked());
        EXPECT_FALSE(dlg->IsJanbuTypeGroupShown());
        dlg->PreTranslateKey(Qt::Key_Q);
        EXPECT_TRUE(dlg->IsJanbuTypeGroupShown());
        // Hiding the group must also put the type back to normal. Otherwise the freewater choice
        // would stay in effect with no visible control showing it.
        dlg->Button(D::IDC_JANBU_FREEWATER)->setChecked(true);
        dlg->PreTranslateKey(Qt::Key_Q);
        EXPECT_FALSE(dlg->IsJanbuTypeGroupShown());
        EXPECT_TRUE(dlg->Button(D::IDC_JANBU_NORMAL)->isChecked());
        EXPECT_FALSE(dlg->Button(D::IDC_JANBU_FREEWATER)->isChecked());
    }
}

TEST_F(SpecifiedSlip, CalculateRefusesWhatCannotBeComputed) {
    using D = CCalcSelectExpansionDlg;
    // setUp runs on a dialog that is already open and brings about one reason for refusal; text is
    // the message expected for it.
    struct Row {
        const char* what;
        std::function<void(D&)> setUp;
        QString text;
    };
    const Row rows[] = {
        {"seismic without Kh",
         [](D& d) {
             d.ClickButton(D::IDC_QUAKE_SEISMIC);
             d.KhEdit()->SetText(QString());
         },
         QStringLiteral("水平震度係数の値が不正です")},
        {"no arc-line-arc surface", [](D& d) { d.ClickButton(D::IDC_FELLENIUS_RA); },
         QStringLiteral(
             "計算可能なケースがありません。\nFellenius法(R/a補正)ではすべり面が「円弧－直線－円弧」で構成さ"
             "れているケースのみが計算対象となります。")},
        {"water weight in SI units", [](D&) { CCase::SetGanmaW(1.0); },
         QStringLiteral(
             "水の単位体積重量が γw=1.000(kN/m3) と設定されています。\n設定を変更するには、メニューの「設"
             "定」-「計算条件」を選択してください。")},
    };
    for (const Row& row : rows) {
        // The last row lowers this global, and a row that does so must not affect the others, so
        // it is set before each one.
        CCase::SetGanmaW(9.81);
        // a refused calculation keeps the settings it wrote: every row starts from the sample's method
        for (CCase* c : CalcCases()) {
            // 3 is an arbitrary record number that serves as a marker: a refused calculation must
            // leave it, whereas an accepted one replaces it with -1.
            c->SetCFID(3);
            c->m_nCalcKind = CALC_BISHOP;
        }
        boxes.Clear();
        CCaseArray cases;
        // Opened before the row's setUp, so the weight of water set there is seen by the check in
        // OnCalc and not during opening.
        auto dlg = OpenMethodDialog(cases);
        row.setUp(*dlg);
        dlg->OnCalc();
        // Comparing the whole list also proves that a refusal gives a single message.
        EXPECT_EQ(boxes.Texts(), QStringList{row.text}) << row.what;
        EXPECT_EQ(dlg->m_nNextStep, -1) << row.what << ": the dialog stays open";
        EXPECT_EQ(CalcCases()[0]->GetCFID(), 3) << row.what;
    }
    // γw below 2 only matters in SI units, and nowhere outside (0, 2)
    for (const auto& [si, gammaW] : {std::pair{0, 1.0}, {1, 0.0}, {1, -1.0}, {1, 2.0}}) {
        // Set again because the refused Fellenius (R/a) row and the accepted passes write into the
        // cases. All four passes must reach the weight check with a method the sample can compute.
        for (CCase* c : CalcCases())
            c->m_nCalcKind = CALC_BISHOP;
        CUnitFilter::EnableSIUnit(si);
        CCase::SetGanmaW(gammaW);
        boxes.Clear();
        CCaseArray cases;
        auto dlg = OpenMethodDialog(cases);
        dlg->OnCalc();
        EXPECT_TRUE(boxes.Texts().isEmpty()) << si << " " << gammaW;
        // 1 sends the command's loop on to step 1, in contrast to the -1 of a refused or closed
        // dialog.
        EXPECT_EQ(dlg->m_nNextStep, 1);
        // The first pass shows the release, since the refused rows before it left the marker 3 in
        // the case; later passes start from -1 already.
        EXPECT_EQ(CalcCases()[1]->GetCFID(), -1) << "unbound on 安定計算";
    }
}

TEST_F(SpecifiedSlip, CloseWithSeismicModeAndNoKhStaysOpen) {
    using D = CCalcSelectExpansionDlg;
    CCaseArray cases;
    auto dlg = OpenMethodDialog(cases);
    dlg->ClickButton(D::IDC_FELLENIUS);
    dlg->ClickButton(D::IDC_QUAKE_BOTH);
    dlg->KhEdit()->SetText(QString());
    // Goes through reject, as Escape does. Because the seismic state is included, the empty Kh
    // that is accepted for the ordinary state is refused here, and the refusal comes before
    // anything is written.
    dlg->reject();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("水平震度係数の値が不正です")});
    EXPECT_NE(CalcCases()[0]->m_nCalcKind, CALC_FELLENIUS) << "nothing written";
    EXPECT_EQ(dlg->result(), 0);
}

// ---------------------------------------------------------------------------------------------
// The command's case check

TEST_F(SpecifiedSlip, CommandStopsAtTheFirstCaseItCannotCompute) {
    std::vector<CCase*> cases = CalcCases();
    // The first case can still be computed, so this shows that one case without an active ground
    // surface stops the whole command before any dialog opens.
    cases[1]->SetInActive(SHAPE_TOPOGRAPH, 0);
    modalRuns = 0;
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("ｹｰｽ ”ケース2” にはｱｸﾃｨﾌﾞな地形が設定されていません。")});
    EXPECT_EQ(modalRuns, 0);
}

TEST_F(SpecifiedSlip, CasesWithoutSlipSurfaceAreDroppedSilently) {
    std::vector<CCase*> cases = CalcCases();
    cases[0]->SetInActive(SHAPE_SLIDEFACE, 0);
    std::vector<CCase*> listed;
    methodAnswer = [&](CCalcSelectExpansionDlg& d) {
        // Copied while the dialog runs, because the case array belongs to the command and need not
        // exist once it has returned.
        for (int i = 0; i < d.m_pCases->GetSize(); ++i)
            listed.push_back(d.m_pCases->GetCase(i));
        d.OnCancel();
    };
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(listed, std::vector<CCase*>{cases[1]});
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Now neither case has a slip surface. Dropping them is silent one by one, but an empty
    // remainder gets a message and no method dialog.
    cases[1]->SetInActive(SHAPE_SLIDEFACE, 0);
    modalRuns = 0;
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("[指定すべり計算]ｺﾏﾝﾄﾞで計算可能なｹｰｽがありません。")});
    EXPECT_EQ(modalRuns, 0);
}

TEST_F(SpecifiedSlip, WithoutCalculationCasesTheCommandOffersANewCase) {
    std::vector<CDVKwinDoc*> docs;
    frame->GetDocList(&docs, 1);
    // With argument 1 the list includes the input case at index 0. The loop starts at 1 to keep
    // that one open and closes the calculation cases.
    for (size_t i = 1; i < docs.size(); ++i)
        frame->CloseCaseFrame(frame->GetCaseFrame(docs[i]));
    ASSERT_TRUE(CalcCases().empty());
    const QString question =
        QStringLiteral("計算可能なケースがありません。\nいま [ｹｰｽの新規作成]を行いますか？");

    boxes.QueueAnswer(IDNO);
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_EQ(newCaseRuns, 0);

    boxes.Clear();
    // newCaseMakes is still false, so the user agrees but no case appears. The command must then
    // end without asking again, hence the single question recorded.
    boxes.QueueAnswer(IDYES);
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(newCaseRuns, 1);
    EXPECT_EQ(boxes.Texts(), QStringList{question}) << "a cancelled new case ends the command";

    // the new case has no slip surface: it is dropped and nothing is left to compute
    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    // This time a case is made, so the command goes on past the question and reaches the slip
    // surface check, which drops the new case and gives the second message.
    newCaseMakes = true;
    RunCommand(ID_CALC_SPECIFIED_SLIP);
    EXPECT_EQ(newCaseRuns, 2);
    EXPECT_EQ(CalcCases().size(), 1u);
    EXPECT_EQ(boxes.Texts(),
              (QStringList{question, QStringLiteral("[指定すべり計算]ｺﾏﾝﾄﾞで計算可能なｹｰｽがありません。")}));
}

// ---------------------------------------------------------------------------------------------
// Enabling rules

TEST_F(SpecifiedSlip, CommandsFollowTheirEnablingRules) {
    const UINT arcs[] = {ID_CALC_REPEAT_ARC, ID_CALC_REPEAT_CFAI, ID_CALC_REPEAT_TANSUI, ID_CALC_WEAKSOIL};
    // The searches' handlers come from repeat/, which this binary lacks; empty ones let the rules decide.
    for (UINT id : arcs)
        View()->SetCommandHandler(id, [] {});
    // The starting point for the steps below: ordinary mode, no countermeasure dialog, and an
    // active case that is not a repeated-arc case. Each step changes one of these conditions, and
    // State works the rules out again at each call.
    EXPECT_TRUE(State(ID_CALC_SPECIFIED_SLIP).m_bEnabled);
    for (UINT id : arcs)
        EXPECT_FALSE(State(id).m_bEnabled) << "a specified-slip case: " << id;
    EXPECT_TRUE(State(ID_CALC_NEWMARK).m_bEnabled);

    CDVKwinDoc* doc = frame->GetActiveCaseDoc();
    // This flag alone turns the four search commands on; the specified-slip command does not
    // depend on it here.
    doc->GetCase()->m_bRepeatCase = 1;
    for (UINT id : arcs)
        EXPECT_TRUE(State(id).m_bEnabled) << id;

    simple = true;
    for (UINT id : arcs)
        EXPECT_FALSE(State(id).m_bEnabled) << "simple mode: " << id;
    EXPECT_FALSE(State(ID_CALC_NEWMARK).m_bEnabled);
    EXPECT_FALSE(State(ID_CALC_TAKUCHI).m_bEnabled);
    EXPECT_TRUE(State(ID_CALC_SPECIFIED_SLIP).m_bEnabled);
    simple = false;

    // Puts the document into the state it has while a countermeasure dialog is open, which blocks
    // all four commands asked for. DialogClosed must follow so that the state does not outlast
    // this step.
    doc->GetTaisakukou()->State().DialogOpened(15);
    for (UINT id : {ID_CALC_SPECIFIED_SLIP, ID_CALC_REPEAT_ARC, ID_CALC_NEWMARK, ID_CALC_TAKUCHI})
        EXPECT_FALSE(State(id).m_bEnabled) << "countermeasures in use: " << id;
    doc->GetTaisakukou()->State().DialogClosed();

    frame->ActivateCaseByIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(State(ID_CALC_NEWMARK).m_bEnabled) << "the input case";
}

TEST_F(SpecifiedSlip, NewmarkWithoutASearchResultSaysSo) {
    CDVKwinDoc* doc = frame->GetActiveCaseDoc();
    // Marked as a repeated-arc case although no search has been run, so the Newmark command finds
    // no result to start from.
    doc->GetCase()->m_bRepeatCase = 1;
    RunCommand(ID_CALC_NEWMARK);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("繰り返し円弧計算の結果がありません。")});
}

// The residential-land command through the view's routing: a repeated-arc case is refused, a case
// with back-calculated slip strength gets the notice, any other opens the method's dialog, whose
// run keeps the least Fs as the active result.
TEST_F(SpecifiedSlip, ResidentialLandCommandOpensItsDialog) {
    CDVKwinView* view = View();
    CTaisakukou* works = view->GetTaisakukou();
    CCase* c = view->GetCase();
    ASSERT_TRUE(works && c);
    ASSERT_TRUE(State(ID_CALC_TAKUCHI).m_bEnabled);

    c->m_bRepeatCase = 1;
    RunCommand(ID_CALC_TAKUCHI);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("繰り返し円弧計算には対応しておりません。")});
    c->m_bRepeatCase = 0;
    boxes.Clear();

    // two centres above the slip surface's middle
    const CSpSlideFace* face = c->GetSlideFaceForCalc(List());
    ASSERT_TRUE(face);
    // Both centres are placed relative to the slip surface, at (xm, top + 10) and (xm - 5, top +
    // 20), so they lie above it wherever the sample puts it.
    const double xm = 0.5 * (face->Left().x + face->Right().x), top = face->Top().y;
    int opened = 0, methodInDialog = -1, rows = 0;
    // Plays the user in the method's dialog. The runner captures locals of this test by reference,
    // so the previous one is kept and put back straight after the command.
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        ++opened;
        // Read while the dialog is running, because the method index is back at -1 once the
        // command has ended.
        methodInDialog = works->GetMethod();
        auto* t = dynamic_cast<CTakuchiDlg*>(&dlg);
        // Another kind of dialog is still counted in opened, but rows stays 0, so the checks after
        // the command would fail.
        if (!t)
            return 0;
        t->m_pKh->setText(QStringLiteral("0.25"));
        t->m_pMode->setCurrentIndex(0);
        const double pts[2][2] = {{xm, top + 10}, {xm - 5, top + 20}};
        // The table takes ownership of the items, so they are not deleted here. Column 0 holds x
        // and column 1 holds y.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                t->m_pPoints->setItem(i, k, new QTableWidgetItem(QString::number(pts[i][k])));
        t->Button(CPlanMethodDlg::IDC_CALC)->click();
        rows = t->Grid()->rowCount();
        EXPECT_TRUE(t->Button(CPlanMethodDlg::IDC_WORD)->isEnabled());
        // a double click makes the row active
        const int other = works->GetTakuchiData()->GetActiveIndex() == 0 ? 1 : 0;
        t->OnRowActivated(other);
        EXPECT_EQ(works->GetTakuchiData()->GetActiveIndex(), other);
        // Goes back to the row with the least Fs, because the checks after the command expect that
        // one to be the active result.
        t->OnRowActivated(works->GetTakuchiData()->LeastFsIndex());
        return 0;
    });
    RunCommand(ID_CALC_TAKUCHI);
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(methodInDialog, 23);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << qPrintable(boxes.Texts().join(QLatin1Char('\n')));
    const CTakuchiData* data = works->GetTakuchiData();
    ASSERT_EQ(data->GetResultCount(), 2);
    EXPECT_DOUBLE_EQ(data->GetSeismicCoef(), 0.25);
    ASSERT_TRUE(data->GetActiveRes());
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(data->GetActiveRes()->m_dFs, data->GetResult(i)->m_dFs);
    EXPECT_EQ(works->GetMethod(), -1) << "the index ends with the dialog";

    // back-calculated strength on the slip surface: the notice, no dialog
    auto* slip = c->GetSlideFaceForCalc(List());
    // Strength type 0 on the first section makes IsIncludeRev true, which the next line confirms,
    // so the command has to take the notice's path.
    slip->SetStrengthType(0, 0);
    ASSERT_TRUE(c->IsIncludeRev(List()));
    QString notice;
    // The notice runs its own modal loop, which none of the replaced runners answers. The timer is
    // queued before the command and fires inside that loop, reads the title and closes the window;
    // without it RunCommand would not return. If no window appears, notice stays empty and the
    // check fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            notice = w->windowTitle();
            w->close();
        }
    });
    RunCommand(ID_CALC_TAKUCHI);
    EXPECT_EQ(notice, QStringLiteral("入力確認：宅地防災マニュアル"));
    // Still 1 from the earlier run: the notice ended the command before the method's dialog could
    // open.
    EXPECT_EQ(opened, 1);
}

} // namespace
