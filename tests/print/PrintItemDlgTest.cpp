// The print-item dialogs on a real main frame with the sample site: what they store in the print
// flags, what they refuse, and the request they send to the active case view.
#include "../app/SiteFrameFixture.h"

#include "AnchorDriver.h"
#include "Case.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PrintFlags.h"
#include "PrintItemDlg.h"
#include "RepMesh.h"
#include "UnitFilter.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {

// The tests fill the print-item dialogs without running them modally: they call InitDialog, set
// the boxes and call the output handlers directly. The fixture catches the view's print request in
// a list, so each test can see whether a request was sent and with which parameters, and a
// recorder collects the message texts. Accepted choices land in global print flags, which outlive
// a dialog and are therefore reset around each test.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class PrintItemDlgTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        ResetPrintItems();
        CCase::SetPrintPageNum(0);
        CCase::SetPrintCaseName(0);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        OpenSite().strFilePath = kSample;
        // The path is handed over in the shared site state, and the flag is raised just for this
        // open call.
        OpenSite().bOpenFromPath = 1;
        ASSERT_EQ(site->OpenSiteFile(0), 1);
        OpenSite().bOpenFromPath = 0;
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        // Takes the place of the view's own answer to the request, so the test sees the two
        // parameters and no report is made.
        view->SetMessageHandler(UWM_PRINT_REQUEST, [this](WPARAM w, LPARAM l) -> LRESULT {
            requests.emplace_back(w, l);
            return 0;
        });
        // The coordinates have more decimals than a label needs, which lets the label check show
        // rounding. No seismic safety factor is set, so that label has to stay empty.
        arc.m_dX = 12.3456;
        arc.m_dY = 45.6789;
        arc.m_dR = 20.0;
        arc.m_dFs = 1.234;
        arc.m_dPr = 55.5;
        // The filled arc sits at position 1 behind an empty one, so a dialog that took the wrong
        // entry would show the wrong values. The list only points at the fixture's members.
        arcs = {&other, &arc};
    }
    void TearDown() override {
        // The flags are global and would otherwise carry one test's choices into the next.
        ResetPrintItems();
        SiteFrameFixture::TearDown();
    }
    // Takes item numbers, not control IDs, and looks the IDs up in kItemIds.
    template <class Dlg> void Check(Dlg& dlg, std::initializer_list<int> items, bool on) {
        for (int i : items)
            dlg.Box(CPrintItemDlgBase::kItemIds[i])->setChecked(on);
    }

    CDVKwinView* view = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> requests;
    CRepMeshPoint arc, other;
    std::vector<CRepMeshPoint*> arcs;
    CMessageBoxRecorder rec;
};

TEST_F(PrintItemDlgTest, FlagsOfAFreshStartAndOutOfRangeItems) {
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(GetRepeatPrintItem(i), i <= 3 ? 1 : 0) << i;
        EXPECT_EQ(GetArcReversePrintItem(i), i <= 3 ? 1 : 0) << i;
    }
    // Number 10 is set in both arrays on purpose: the getters must still answer 0, which shows
    // that they reject the number and do not merely find an empty slot. Number 11, by contrast, is
    // in use for the case name.
    g_bRepeatPrintItem[10][0] = g_bArcReversePrintItem[10] = 1;
    for (int i : {-1, 10, 12})
        EXPECT_EQ(GetRepeatPrintItem(i) + GetArcReversePrintItem(i), 0) << i;
}

TEST_F(PrintItemDlgTest, RepeatDialogStoresItsModeOnlyAndSendsTheRequest) {
    CCalcRepeatPrint dlg;
    dlg.SetMainFrame(frame.get());
    dlg.SetData(1, &arcs, 1);
    dlg.InitDialog();
    EXPECT_EQ(dlg.Label(1275)->text(), CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(12.3456, 33), 33));
    EXPECT_EQ(dlg.Label(1276)->text(), CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(45.6789, 34), 34));
    EXPECT_FALSE(dlg.Label(1278)->text().isEmpty());
    EXPECT_TRUE(dlg.Label(1280)->text().isEmpty()) << "no seismic Fs";
    EXPECT_TRUE(dlg.Box(CPrintItemDlgBase::kItemIds[0])->isChecked());

    // Items 0 to 3 start checked, so they are cleared first; otherwise they would be stored along
    // with 4 and 9.
    dlg.OnAllOff();
    Check(dlg, {4, 9}, true);
    dlg.Box(CPrintItemDlgBase::IDC_PAGE_NUMBER)->setChecked(true);
    dlg.OnWordOutput();
    ASSERT_EQ(requests.size(), 1u);
    // the request carries the case to report (here the view's), not the arc record
    EXPECT_EQ(requests[0], std::make_pair(reinterpret_cast<WPARAM>(view->GetCase()), LPARAM(2)));
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(g_nRepeatPrintMode, 1) << "the mode stays for the layout";
    for (int i = 0; i < 12; ++i) {
        // The second index is the mode. The dialog was opened for mode 1, so mode 0 must still
        // hold its defaults.
        EXPECT_EQ(g_bRepeatPrintItem[i][1], i == 4 || i == 9 ? 1 : 0) << i;
        EXPECT_EQ(g_bRepeatPrintItem[i][0], i <= 3 ? 1 : 0) << "mode 0 untouched " << i;
    }
    EXPECT_EQ(CCase::GetPrintPageNum(), 1);
}

TEST_F(PrintItemDlgTest, NothingChosenIsRefusedButTheCaseNameAloneIsAccepted) {
    CArcReversePrintDlg dlg;
    dlg.SetMainFrame(frame.get());
    dlg.SetArc(0, &arcs);
    dlg.InitDialog();
    dlg.OnAllOn();
    dlg.Box(CPrintItemDlgBase::IDC_CASE_NAME)->setChecked(true);
    dlg.OnAllOff();
    EXPECT_TRUE(dlg.Box(CPrintItemDlgBase::IDC_CASE_NAME)->isChecked()) << "全OFF keeps the case-name box";
    dlg.Box(CPrintItemDlgBase::IDC_CASE_NAME)->setChecked(false);
    dlg.OnPrint();
    EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("印刷項目を1つ以上選択してください。")});
    EXPECT_TRUE(requests.empty());
    EXPECT_NE(dlg.result(), IDOK);
    // Box 0 is off in the dialog while the flag still holds its default 1, so the refusal came
    // before anything was stored.
    EXPECT_EQ(GetArcReversePrintItem(0), 1) << "a refused request stores nothing";

    // The same dialog goes on after the refusal, and the case name now counts as a choice on its
    // own.
    dlg.Box(CPrintItemDlgBase::IDC_CASE_NAME)->setChecked(true);
    dlg.OnPrint();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, 1);
    EXPECT_EQ(GetArcReversePrintItem(11), 1);
    EXPECT_EQ(GetArcReversePrintItem(0), 0);
    EXPECT_EQ(CCase::GetPrintCaseName(), 1);
}

TEST_F(PrintItemDlgTest, CancelLeavesTheFlagsUntouched) {
    CCalcRepeatPrint dlg;
    dlg.SetData(0, &arcs, 0);
    dlg.InitDialog();
    dlg.OnAllOff();
    // Closing by cancel must not store the cleared boxes, so item 0 keeps its default 1.
    dlg.reject();
    EXPECT_EQ(GetRepeatPrintItem(0), 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(PrintItemDlgTest, AnchorDialogRefusesWhenOnlyDisabledBoxesAreChecked) {
    CCase* c = view->GetCase();
    ASSERT_TRUE(c);
    // The expectations below are for a case without the repeat setting, so the sample is checked
    // for that first.
    ASSERT_EQ(c->IsRepeatCaseSetting(), 0);
    CAnchorDriver driver;
    CAnchorPrintSource source{&driver, c, 21, 5};

    struct Row {
        int mode;
        std::vector<int> checked;
    };
    // Each row checks only boxes that its mode does not allow. Qt lets code check a disabled box,
    // so the dialog must look at the enabled state too, or it would send a request with nothing to
    // print.
    for (const Row& r : {Row{19, {CArcAnchorPrintDlg::IDC_LIST}}, Row{21, {1218, 1219}}}) {
        // Cleared on each pass so that the text check sees this mode's message alone.
        rec.Clear();
        CArcAnchorPrintDlg dlg;
        dlg.SetMainFrame(frame.get());
        dlg.SetSource(source);
        dlg.SetMode(0, nullptr, r.mode);
        dlg.InitDialog();
        EXPECT_FALSE(dlg.Box(CArcAnchorPrintDlg::IDC_LIST)->isEnabled());
        // The dialog is never shown here, so isVisible would be false in both modes; isVisibleTo
        // tells whether the note would appear with it.
        EXPECT_EQ(dlg.Note()->isVisibleTo(&dlg), r.mode == 21);
        dlg.OnAllOff();
        for (int id : r.checked)
            dlg.Box(id)->setChecked(true);
        dlg.OnPrint();
        EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("印刷項目がありません。")}) << r.mode;
        EXPECT_TRUE(requests.empty());
    }

    // Accepted: the stored choices drop what the mode and the case cannot print.
    g_anchorPrintFlag.m_bCheckReport = 1;
    CArcAnchorPrintDlg dlg;
    dlg.SetMainFrame(frame.get());
    dlg.SetSource(source);
    dlg.SetMode(0, nullptr, 21);
    dlg.InitDialog();
    dlg.OnAllOn();
    dlg.OnWordOutput();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, 2);
    // All boxes were switched on, yet the result list and details 0 and 1 are stored as 0, while
    // details 2 and 4 stay on.
    EXPECT_EQ(g_anchorPrintFlag.m_bResultList, 0);
    EXPECT_EQ(g_anchorPrintFlag.m_bDetail[0] + g_anchorPrintFlag.m_bDetail[1], 0);
    EXPECT_EQ(g_anchorPrintFlag.m_bDetail[2] + g_anchorPrintFlag.m_bDetail[4], 2);
    EXPECT_EQ(g_anchorPrintFlag.m_bCheckReport, 1) << "only mode 19 clears the construction check";
    EXPECT_EQ(g_anchorPrintFlag.m_bStepRange, 0);

    dlg.OnHint();
    EXPECT_TRUE(rec.Texts().last().startsWith(QStringLiteral("入力座標・荷重・地質などの情報は")));
}

TEST_F(PrintItemDlgTest, StepRangeIsOrderedAndWordTakesAtMostFortySteps) {
    CAnchorDriver driver;
    CArcAnchorPrint2Dlg dlg;
    dlg.SetMainFrame(frame.get());
    dlg.SetSource({&driver, nullptr, 20, 45});
    // The stored range must be set before InitDialog, which reads it. The 45 entries have indexes
    // 0 to 44, so an end of 45 is out of range and the stored start of 3 is dropped with it.
    g_anchorPrintFlag.m_nOrderFrom = 3;
    g_anchorPrintFlag.m_nOrderTo = 45; // not below the step count: the whole range
    dlg.InitDialog();
    EXPECT_EQ(g_anchorPrintFlag.m_bStepRange, 1);
    ASSERT_EQ(dlg.First()->count(), 45);
    EXPECT_EQ(dlg.First()->itemText(0), QStringLiteral("当初状態"));
    EXPECT_EQ(dlg.First()->itemText(2), QStringLiteral("打設順番 2"));
    EXPECT_EQ(dlg.First()->currentIndex(), 0);
    EXPECT_EQ(dlg.Last()->currentIndex(), 44);
    // The key tests need a visible dialog. A plain QDialog would close on Escape and press its
    // default button on Enter.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible()) << "Escape is ignored";
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(requests.empty()) << "Enter off the print button moves the focus only";

    // Both ends count: 41 down to 1 is 41 steps, one over the limit, while 41 down to 2 is 40 and
    // passes. The accepted range is stored in ascending order, as 2 and 41.
    dlg.First()->setCurrentIndex(41);
    dlg.Last()->setCurrentIndex(1); // 41 steps, in reverse order
    dlg.OnWordOutput();
    EXPECT_EQ(rec.Texts(),
              QStringList{QStringLiteral("Word出力では印刷できる断面図は40面(ステップ)までです。")});
    EXPECT_TRUE(requests.empty());
    dlg.Last()->setCurrentIndex(2); // 40 steps
    dlg.OnWordOutput();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, 2);
    EXPECT_EQ(g_anchorPrintFlag.m_nOrderFrom, 2);
    EXPECT_EQ(g_anchorPrintFlag.m_nOrderTo, 41);
    EXPECT_EQ(g_anchorPrintFlag.m_bCheckReport, 1);

    // Construction steps: "施工Step" numbers from 1; first 5 and last 2 are stored as 2 to 5.
    CArcAnchorPrint2Dlg steps;
    steps.SetMainFrame(frame.get());
    // Mode 21 keeps its range in the step fields and mode 20 in the order fields, so the two
    // dialogs do not overwrite each other's range.
    steps.SetSource({&driver, nullptr, 21, 8});
    steps.InitDialog();
    EXPECT_EQ(steps.First()->itemText(0), QStringLiteral("施工Step1"));
    steps.First()->setCurrentIndex(5);
    steps.Last()->setCurrentIndex(2);
    steps.OnPrint();
    // The first dialog's Word request is still in the list, so the newest entry is the one to
    // check.
    EXPECT_EQ(requests.back().second, 1);
    EXPECT_EQ(g_anchorPrintFlag.m_nStepFrom, 2);
    EXPECT_EQ(g_anchorPrintFlag.m_nStepTo, 5);
    EXPECT_EQ(g_anchorPrintFlag.m_nOrderFrom, 2) << "the other range is kept";
}

} // namespace
