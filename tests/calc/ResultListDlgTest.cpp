// The result-list dialog on the sample site: registering, the recomputation when it opens, results
// that no longer compute, deleting, sorting, copying, the print items and requests, the file
// "StabResult.xml" and the result list's way through the site file.
#include "SaftyItiranDlg.h"

#include "../app/SiteFrameFixture.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "DVKwinView.h"
#include "Messages.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "XmlNode.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

namespace {

// The sample lies in the build tree and not among the sources, so SetUp first asserts that it
// exists before opening it.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// Tests read blue and red as text colours, for newly added rows and for results that failed to
// compute. Grey is the background of cells for a state the case does not calculate.
const QColor kGrey(208, 208, 208);

// Fs cells of the grid are rounded before formatting, while "StabResult.xml" is compared with
// ValidValStr on the unrounded value. Use this helper for cells and copied text, not for the XML
// expectations.
QString FsText(double fs) {
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(fs, 13), 13);
}

// What the engine gives for the case with the current input.
CCase Computed(const CCase& source, CConditionList* list) {
    // The work is done on a copy, because KeisanFsPr writes its four results straight into the
    // fields of the case. The source keeps its old values, so a test can compare old and new.
    CCase c = source;
    CCalcDriver drv;
    drv.SetDataPtr(&c, list);
    drv.CreateCalc(&c);
    drv.CreateSliceList();
    drv.KeisanFsPr(&c.m_dFs, &c.m_dFsQuake, &c.m_dPr, &c.m_dPrQuake, c.m_dPlanFs, c.m_dPlanFsQuake, nullptr);
    return c;
}

QString XmlText(const QString& tag) {
    CXmlNode root;
    if (!root.OpenXml(CSaftyItiranDlg::StabResultXmlPath()))
        return QStringLiteral("<no file>");
    QString text;
    return root.FindData(tag, text) ? text : QStringLiteral("<none>");
}

// Gives each test the sample site with no results and known print settings. Tests fill the
// temporary result list with ComputeAndAdd, then Open builds the dialog on it. The handlers are
// called directly, without a modal loop.
class ResultListDlgTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallCalcCommands();
        OpenSite().ClearResults();
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        // The print items are global and the dialog changes them, so a value left by one test
        // would reach the next. Items 0 to 4 start on and the others off.
        for (int i = 0; i <= 4; ++i)
            g_nStabPrintItem[i] = 1;
        // This setting is static in CCase and outlives a test too; the print test switches it on.
        CCase::SetPrintPageNum(0);
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        OpenSite().strFilePath = kSample;
        // The path must be set before the call, and the flag is raised only around it so that
        // later opens are not affected.
        OpenSite().bOpenFromPath = 1;
        ASSERT_EQ(site->OpenSiteFile(0), 1);
        OpenSite().bOpenFromPath = 0;
        // Events queued by the loading run before the modified flag is cleared. In the other order
        // a late event could set the flag again and spoil the checks on bModified.
        QCoreApplication::processEvents();
        OpenSite().bModified = false;
    }
    void TearDown() override {
        // The hooks set by the tests capture local variables by reference. They must be removed
        // here, or a later call would use variables that no longer exist.
        CalcDialogs().runModal = nullptr;
        CalcDialogs().resultDetail = nullptr;
        OpenSite().ClearResults();
        SiteFrameFixture::TearDown();
    }
    // The index counts from 0 over the list GetCaseList returns; the case named ケース1 is at index
    // 1. An index out of range throws through at() instead of reading past the end.
    CCase* DocCase(int i) const {
        std::vector<CCase*> cases;
        frame->GetCaseList(&cases, TRUE);
        return cases.at(static_cast<size_t>(i));
    }
    // The calculation dialog's part: the case computed and put in the temporary list.
    void ComputeAndAdd(CCase* c) {
        *c = Computed(*c, OpenSite().pConditionList);
        AddCalcResTemp(OpenSite(), c, OpenSite().pConditionList);
    }
    // Pass 0 for the dialog as it follows a calculation and 1 for the dialog opened from the menu.
    // The condition list, the frame and this mode are all set before InitDialog, which fills the
    // dialog from them.
    std::unique_ptr<CSaftyItiranDlg> Open(int fromMenu) {
        auto dlg = std::make_unique<CSaftyItiranDlg>(OpenSite(), frame.get());
        dlg->SetConditionList(OpenSite().pConditionList);
        dlg->SetMainFrame(frame.get());
        dlg->m_bFromMenu = fromMenu;
        // InitDialog does not show the window, which is why the tests ask isVisibleTo(dialog):
        // isVisible would be false for every control of a hidden dialog.
        dlg->InitDialog();
        return dlg;
    }
    // Column comes before row. Row 0 holds the headings, so the result at index 0 is in row 1.
    static QString Cell(CSaftyItiranDlg& dlg, long col, long row) { return dlg.Grid()->GetText(col, row); }
};

TEST_F(ResultListDlgTest, RegistersNewResultsInBlueAndRecomputesThemWhenReopenedFromTheMenu) {
    ComputeAndAdd(DocCase(1));
    ComputeAndAdd(DocCase(2));
    const double fs1 = DocCase(1)->m_dFs;
    // The range check proves that a real safety factor was computed. Without it, two equal "no
    // data" values could satisfy the comparisons below.
    ASSERT_TRUE(fs1 > 1.0 && fs1 < 2.5) << fs1;

    auto dlg = Open(0);
    // Opening the dialog moves the results from the temporary list to the registered one, so the
    // first grows to 2 and the second is emptied.
    EXPECT_EQ(GetCalcResSize(OpenSite()), 2);
    EXPECT_EQ(OpenSite().aCalcResTemp.GetSize(), 0);
    EXPECT_TRUE(dlg->Control(CSaftyItiranDlg::IDC_NEWEST_LABEL)->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->Button(CSaftyItiranDlg::IDC_SORT)->isEnabled()) << "sorting waits in calculation mode";
    ASSERT_EQ(dlg->Grid()->GetMaxRows(), 2);
    EXPECT_EQ(dlg->Grid()->GetText(CSaftyItiranDlg::colPrN, 0), QStringLiteral("常時\nPr(kN/m)"));
    // Column 1 is the C-phi number, and "---" stands for a case without a record. Columns 4 to 6
    // hold the ordinary Fs, planned Fs and Pr, columns 7 to 9 the seismic ones.
    EXPECT_EQ(Cell(*dlg, 1, 1), QStringLiteral("---"));
    EXPECT_EQ(Cell(*dlg, 2, 1), QStringLiteral("ケース1"));
    EXPECT_EQ(Cell(*dlg, 3, 1), CCalcDriver::CalcNameFromCase(DocCase(1)));
    EXPECT_EQ(Cell(*dlg, 4, 1), FsText(fs1));
    EXPECT_EQ(Cell(*dlg, 5, 1), FsText(1.2));
    EXPECT_EQ(Cell(*dlg, 6, 1), CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(DocCase(1)->m_dPr, 25), 25));
    EXPECT_EQ(Cell(*dlg, 7, 1), QStringLiteral("---")) << "ordinary only: no seismic values";
    EXPECT_EQ(dlg->Grid()->GetBackColor(7, 1), kGrey);
    EXPECT_EQ(dlg->Grid()->GetBackColor(4, 1), QColor(255, 255, 255));
    EXPECT_EQ(dlg->Grid()->GetForeColor(2, 1), kBlue);
    EXPECT_EQ(dlg->Grid()->GetForeColor(9, 2), kBlue);

    // "StabResult.xml" describes row 1 with the engine's values, then the row selected.
    EXPECT_EQ(XmlText(QStringLiteral("FS_N")), CUnitFilter::ValidValStr(fs1, 13));
    EXPECT_EQ(XmlText(QStringLiteral("PR_N")), CUnitFilter::ValidValStr(DocCase(1)->m_dPr, 25));
    EXPECT_EQ(XmlText(QStringLiteral("PFS_N")), CUnitFilter::ValidValStr(1.2, 13));
    EXPECT_EQ(XmlText(QStringLiteral("FS_Q")), QString()) << "no seismic state";
    EXPECT_EQ(XmlText(QStringLiteral("CALC_KIND")), QStringLiteral("4"));
    EXPECT_EQ(XmlText(QStringLiteral("CALC_GENRE")), QStringLiteral("1"));
    EXPECT_EQ(XmlText(QStringLiteral("APP_NAME")), QStringLiteral("Merolith KTV"));
    EXPECT_EQ(XmlText(QStringLiteral("APP_VER")), QStringLiteral("7.02"));
    EXPECT_EQ(XmlText(QStringLiteral("F0")), QStringLiteral("<none>")) << "only the Janbu methods";
    // The selection handler is called by hand, so the active cell and the row passed to it must
    // name the same row.
    dlg->Grid()->SetActiveCell(1, 2);
    dlg->OnSelectRow(2);
    EXPECT_EQ(XmlText(QStringLiteral("FS_N")), CUnitFilter::ValidValStr(DocCase(2)->m_dFs, 13));
    QFile xml(CSaftyItiranDlg::StabResultXmlPath());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readLine().contains("encoding=\"UTF-8\""));
    xml.close();
    dlg->reject();
    EXPECT_FALSE(QFile::exists(CSaftyItiranDlg::StabResultXmlPath())) << "closing deletes the file";
    EXPECT_FALSE(OpenSite().bModified);

    // The input changes; the menu command reopens the list, which computes every result anew.
    CStratumProp* soil2 = OpenSite().pConditionList->GetStratumProp(1);
    soil2->m_dC = 12.0;
    // The expected value comes from a copy, before the dialog opens, so the registered result
    // still holds the old Fs. The margin checked next makes sure that old and new can be told
    // apart.
    const double fsNew = Computed(*DocCase(1), OpenSite().pConditionList).m_dFs;
    ASSERT_GT(fsNew, fs1 + 0.01);
    bool shown = false;
    // The hook stands in for the modal loop, so these checks run while the dialog is open. The
    // flag "shown" proves that it was called; otherwise the checks inside could be skipped
    // unnoticed.
    CalcDialogs().runModal = [&](QDialog* d) {
        auto* list = qobject_cast<CSaftyItiranDlg*>(d);
        // ASSERT_TRUE cannot be used here, because it returns without a value and this lambda
        // returns an int. Hence the expectation followed by a plain return.
        EXPECT_TRUE(list);
        if (!list)
            return IDCANCEL;
        shown = true;
        EXPECT_EQ(list->m_bFromMenu, 1);
        EXPECT_FALSE(list->Control(CSaftyItiranDlg::IDC_NEWEST_LABEL)->isVisibleTo(list));
        EXPECT_TRUE(list->Button(CSaftyItiranDlg::IDC_SORT)->isEnabled());
        EXPECT_EQ(Cell(*list, 4, 1), FsText(fsNew));
        EXPECT_NE(list->Grid()->GetForeColor(2, 1), kBlue);
        EXPECT_TRUE(QFile::exists(CSaftyItiranDlg::StabResultXmlPath()));
        return IDCANCEL;
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_SPECIFIED_SLIP));
    EXPECT_TRUE(shown);
    // The recomputation is stored in the registered result itself and is not just displayed.
    EXPECT_DOUBLE_EQ(GetCalcResAt(OpenSite(), 0)->m_dFs, fsNew);
    EXPECT_FALSE(QFile::exists(CSaftyItiranDlg::StabResultXmlPath()));
}

TEST_F(ResultListDlgTest, ResultThatNoLongerComputesIsKeptAndMarkedAndBackCalculationsWithoutRecordGo) {
    ComputeAndAdd(DocCase(1));
    CCase lost = *DocCase(1);
    lost.SetCaseName(QStringLiteral("消えたすべり"));
    lost.SetInActiveAll(SHAPE_SLIDEFACE); // as after its slip surface was deleted
    // Added without ComputeAndAdd, so this case still carries the Fs copied from ケース1. That makes
    // the later check for DVK_NODATA meaningful: the old value has to be wiped.
    AddCalcResTemp(OpenSite(), &lost, OpenSite().pConditionList);
    // These two are registered before the dialog opens. Only the back-calculations below are still
    // in the temporary list at that moment.
    MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
    // Two new results whose slip surface is back-calculated, without a C-phi record.
    for (const char* name : {"逆算A", "逆算B"}) {
        CCase rev = *DocCase(1);
        rev.SetCaseName(QString::fromUtf8(name));
        // The slip surface is cloned so that changing the strength type of its points leaves the
        // site's own surface, which the other results use, as it was.
        auto* face =
            static_cast<CSpSlideFace*>(OpenSite().pConditionList->GetShape(SHAPE_SLIDEFACE, 0)->Clone());
        for (int i = 0; i < face->GetSize(); ++i)
            face->SetStrengthType(i, 0);
        rev.SetRepSlideFace(face);
        ASSERT_TRUE(rev.IsIncludeRev(OpenSite().pConditionList));
        AddCalcResTemp(OpenSite(), &rev, OpenSite().pConditionList);
    }

    auto dlg = Open(0);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 2) << "the back-calculations without a record are not registered";
    const CCase* kept = GetCalcResAt(OpenSite(), 1);
    EXPECT_EQ(kept->GetCaseName(), QStringLiteral("消えたすべり"));
    EXPECT_TRUE(dlg->IsNotComputable(kept));
    EXPECT_FALSE(dlg->IsNotComputable(GetCalcResAt(OpenSite(), 0)));
    EXPECT_EQ(kept->m_dFs, DVK_NODATA) << "no stale values";
    EXPECT_EQ(Cell(*dlg, 4, 2), QStringLiteral("Error!"));
    EXPECT_EQ(dlg->Grid()->GetForeColor(2, 2), kRed);
    EXPECT_NE(dlg->Grid()->GetForeColor(2, 1), kRed);
    EXPECT_TRUE(dlg->FailedNote()->isVisibleTo(dlg.get()));
    EXPECT_FALSE(OpenSite().bModified) << "recomputing is no deletion";
    // The copy writes the missing Fs as "########".
    EXPECT_TRUE(dlg->GetListText().contains(QStringLiteral("2\t---\t消えたすべり\t") +
                                            CCalcDriver::CalcNameFromCase(kept) +
                                            QStringLiteral("\t########\t")));
}

TEST_F(ResultListDlgTest, DeletingAskSortsAndMarksTheSiteModified) {
    CMessageBoxRecorder rec;
    // ケース2 goes in first so that sorting has something to do: the order ケース2, ケース1, ケース1 must
    // become ケース1, ケース1, ケース2.
    ComputeAndAdd(DocCase(2));
    ComputeAndAdd(DocCase(1));
    CCase fellenius = *DocCase(1);
    // The same case with another formula counts as a result of its own, which gives three rows.
    fellenius.m_nCalcKind = CALC_FELLENIUS;
    ComputeAndAdd(&fellenius);
    auto dlg = Open(1);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 3);

    // Cancel changes nothing.
    dlg->Grid()->SetActiveCell(1, 2);
    // The answer has to be queued before the handler runs, because the message box is answered
    // inside the call.
    rec.QueueAnswer(IDCANCEL);
    dlg->OnDeleteRow();
    EXPECT_EQ(GetCalcResSize(OpenSite()), 3);
    EXPECT_FALSE(OpenSite().bModified);
    ASSERT_EQ(rec.Texts().size(), 1);
    EXPECT_EQ(rec.Texts()[0], QStringLiteral("この計算結果を消去します。\nよろしいですか？"));

    // Sorting puts the results in tab order (ケース1 before ケース2).
    dlg->OnSortResults();
    EXPECT_EQ(Cell(*dlg, 2, 1), QStringLiteral("ケース1"));
    EXPECT_EQ(Cell(*dlg, 2, 3), QStringLiteral("ケース2"));
    EXPECT_TRUE(OpenSite().bModified) << "the saved order changed";
    OpenSite().bModified = false;
    dlg->OnSortResults();
    EXPECT_FALSE(OpenSite().bModified) << "already in order";

    // OK deletes the selected row and selects the row now in its place.
    dlg->Grid()->SetActiveCell(1, 3);
    rec.QueueAnswer(IDOK);
    dlg->OnDeleteRow();
    ASSERT_EQ(GetCalcResSize(OpenSite()), 2);
    EXPECT_EQ(dlg->Grid()->GetMaxRows(), 2);
    EXPECT_TRUE(OpenSite().bModified);
    // Row 3 of 3 was deleted, so no row moves up into its place. The selection ends on row 2, and
    // the XML must describe the result at index 1.
    EXPECT_EQ(XmlText(QStringLiteral("CALC_KIND")),
              QString::number(GetCalcResAt(OpenSite(), 1)->m_nCalcKind));

    // Delete all: the C-phi records stay when the second question is cancelled.
    OpenSite().bModified = false;
    // One record is added so that the cancelled second question can be checked: the C-phi list
    // must still hold 1 after all results are gone.
    OpenSite().pConditionList->AddCF(5.0, 20.0);
    rec.Clear();
    rec.QueueAnswer(IDOK);
    rec.QueueAnswer(IDCANCEL);
    dlg->OnDeleteAll();
    EXPECT_EQ(rec.Texts(), (QStringList{QStringLiteral("全ての計算結果を消去します。\nよろしいですか？"),
                                        QStringLiteral("C,φ逆算値リストの内容も消去しますか？")}));
    EXPECT_EQ(GetCalcResSize(OpenSite()), 0);
    EXPECT_EQ(OpenSite().pConditionList->GetCFSize(), 1);
    EXPECT_TRUE(OpenSite().bModified);
    EXPECT_FALSE(QFile::exists(CSaftyItiranDlg::StabResultXmlPath()));
    for (int id :
         {CSaftyItiranDlg::IDC_DETAIL, CSaftyItiranDlg::IDC_DELETE_ROW, CSaftyItiranDlg::IDC_DELETE_ALL,
          CSaftyItiranDlg::IDC_SORT, CSaftyItiranDlg::IDC_PRINT, CSaftyItiranDlg::IDC_WORD,
          CSaftyItiranDlg::IDC_SINGLE_SECTION, CSaftyItiranDlg::IDC_MULTI_SECTION})
        EXPECT_FALSE(dlg->Button(id)->isEnabled()) << id;
    rec.Clear();
    dlg->OnDeleteAll();
    EXPECT_TRUE(rec.Texts().isEmpty()) << "nothing to delete, nothing asked";
}

TEST_F(ResultListDlgTest, ResultListGoesThroughTheSiteFile) {
    ComputeAndAdd(DocCase(1));
    CCase seismic = *DocCase(2);
    seismic.SetQuake(2);
    seismic.m_dKh = 0.15;
    seismic.m_dPlanFsQuake = 1.1;
    ComputeAndAdd(&seismic);
    // Both results are moved to the registered list before the site is saved.
    MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
    // The numbers are copied now, because ClearResults below empties the list they are read from.
    const double fs = GetCalcResAt(OpenSite(), 0)->m_dFs, fsQ = GetCalcResAt(OpenSite(), 1)->m_dFsQuake;
    ASSERT_TRUE(IsValidValue(fsQ));

    QTemporaryDir dir;
    dialogAnswer = dir.filePath(QStringLiteral("saved.dw7"));
    ASSERT_TRUE(site->OnFileSaveAs());
    OpenSite().ClearResults();
    OpenSite().strFilePath = dialogAnswer;
    OpenSite().bOpenFromPath = 1;
    ASSERT_EQ(site->OpenSiteFile(0), 1);
    OpenSite().bOpenFromPath = 0;

    auto dlg = Open(1);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 2);
    // Opened from the menu, the dialog computes again from the reloaded input. Equal values
    // therefore show that the case settings and the ground model came through the file as well.
    EXPECT_DOUBLE_EQ(GetCalcResAt(OpenSite(), 0)->m_dFs, fs);
    EXPECT_DOUBLE_EQ(GetCalcResAt(OpenSite(), 1)->m_dFsQuake, fsQ);
    // Seismic only: the ordinary columns grey with "---", the file's ordinary values empty.
    EXPECT_EQ(Cell(*dlg, 4, 2), QStringLiteral("---"));
    EXPECT_EQ(dlg->Grid()->GetBackColor(5, 2), kGrey);
    EXPECT_EQ(Cell(*dlg, 7, 2), FsText(fsQ));
    EXPECT_EQ(Cell(*dlg, 8, 2), FsText(1.1));
    dlg->Grid()->SetActiveCell(1, 2);
    dlg->OnSelectRow(2);
    EXPECT_EQ(XmlText(QStringLiteral("FS_N")), QString());
    EXPECT_EQ(XmlText(QStringLiteral("PR_N")), QString());
    EXPECT_EQ(XmlText(QStringLiteral("FS_Q")), CUnitFilter::ValidValStr(fsQ, 13));

    const QString head = QStringLiteral("No. \t C,φ番号 \t ケース \t 計算式 \t 常時Fs \t 常時p.Fs \t "
                                        "常時Pr(kN/m)\t 地震時Fs \t 地震時p.Fs \t 地震時Pr(kN/m)\n");
    const QString name = CCalcDriver::CalcNameFromCase(GetCalcResAt(OpenSite(), 1));
    const CCase* r1 = GetCalcResAt(OpenSite(), 1);
    // The copied text differs from the grid: values of a state that is not calculated are "-" here
    // but "---" in the cells. The missing C-phi number is "---" in both.
    const QString row2 = QStringLiteral("2\t---\tケース2\t") + name + QStringLiteral("\t-\t-\t-\t") +
                         FsText(fsQ) + QStringLiteral("\t") + FsText(1.1) + QStringLiteral("\t") +
                         CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(r1->m_dPrQuake, 25), 25) +
                         QStringLiteral("\n");
    const QString text = dlg->GetListText();
    EXPECT_TRUE(text.startsWith(head)) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(row2)) << qPrintable(text);
    dlg->OnCopyList();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST_F(ResultListDlgTest, PrintItemsRequestsAndDetail) {
    CMessageBoxRecorder rec;
    ComputeAndAdd(DocCase(1));
    CCase janbu = *DocCase(1);
    janbu.m_nCalcKind = CALC_JANBU;
    janbu.m_nJanbuType = 1;
    ComputeAndAdd(&janbu);

    // The active view takes print requests: print and Word become available.
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    std::vector<std::pair<WPARAM, LPARAM>> requests;
    // The handler is installed before the dialog opens, since the print buttons are checked right
    // after Open. It records the requests instead of printing.
    view->SetMessageHandler(UWM_PRINT_REQUEST, [&](WPARAM w, LPARAM l) -> LRESULT {
        requests.emplace_back(w, l);
        return 0;
    });
    std::vector<CCase*> details;
    CalcDialogs().resultDetail = [&](CCase* c, CConditionList*) { details.push_back(c); };

    auto dlg = Open(1);
    ASSERT_EQ(GetCalcResSize(OpenSite()), 2);
    EXPECT_TRUE(dlg->Button(CSaftyItiranDlg::IDC_PRINT)->isEnabled());
    EXPECT_TRUE(dlg->Button(CSaftyItiranDlg::IDC_DETAIL)->isEnabled());
    EXPECT_FALSE(dlg->Button(CSaftyItiranDlg::IDC_SELECT_BUNKEN)->isEnabled())
        << "the print path is not installed";
    EXPECT_EQ(XmlText(QStringLiteral("F0")), QStringLiteral("<none>"));

    // The Janbu result with free ground water has no report: the print controls go off.
    dlg->Grid()->SetActiveCell(1, 2);
    dlg->OnSelectRow(2);
    EXPECT_FALSE(dlg->Button(CSaftyItiranDlg::IDC_PRINT)->isEnabled());
    EXPECT_FALSE(dlg->Button(CSaftyItiranDlg::kItemIds[0])->isEnabled());
    EXPECT_EQ(XmlText(QStringLiteral("CALC_GENRE")), QStringLiteral("2"));
    EXPECT_FALSE(XmlText(QStringLiteral("F0")).isEmpty());
    EXPECT_NE(XmlText(QStringLiteral("F0")), QStringLiteral("<none>"));
    dlg->OnDetail();
    ASSERT_EQ(details.size(), 1u);
    // The detail hook must receive the registered result of row 2 itself, at index 1, and not a
    // copy.
    EXPECT_EQ(details[0], GetCalcResAt(OpenSite(), 1));
    // Going back to row 1 brings the print controls back, which the print and Word steps below
    // depend on.
    dlg->Grid()->SetActiveCell(1, 1);
    dlg->OnSelectRow(1);
    EXPECT_TRUE(dlg->Button(CSaftyItiranDlg::IDC_PRINT)->isEnabled());

    // All ON and OFF leave the case-name and page-number choices.
    dlg->Button(CSaftyItiranDlg::kItemIds[11])->setChecked(true);
    dlg->Button(CSaftyItiranDlg::IDC_PAGE_NUMBER)->setChecked(true);
    dlg->OnAllOff();
    EXPECT_TRUE(dlg->Button(CSaftyItiranDlg::kItemIds[11])->isChecked());
    EXPECT_TRUE(dlg->Button(CSaftyItiranDlg::IDC_PAGE_NUMBER)->isChecked());
    EXPECT_FALSE(dlg->Button(CSaftyItiranDlg::kItemIds[10])->isChecked());
    // With no item chosen the handler shows a message and sends no request, yet the case-name and
    // page-number choices are already stored in CCase.
    dlg->OnPrint();
    EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("印刷項目を1つ以上選択してください。")});
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(CCase::GetPrintCaseName(), 1);
    EXPECT_EQ(CCase::GetPrintPageNum(), 1);

    dlg->OnAllOn();
    dlg->OnWordOutput();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the address of the selected result, here row 1 and so index 0, as its
    // first parameter. The second is 2 for the Word output.
    EXPECT_EQ(requests[0].first, reinterpret_cast<WPARAM>(GetCalcResAt(OpenSite(), 0)));
    EXPECT_EQ(requests[0].second, 2);
    EXPECT_EQ(OpenSite().nCurCalcRes, -1);
    dlg->reject();
    // SetUp switched on only items 0 to 4, so the ones at 5 to 11 show that the dialog's choices
    // were written back.
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(GetStabPrintItem(i), 1) << i;
}

} // namespace

TEST_F(ResultListDlgTest, OpenedDialogShowsTheSeismicColumnsWithoutScrolling) {
    ComputeAndAdd(DocCase(1));
    auto dlg = Open(0);
    // This test really shows the dialog, because the widths are settled only once the layout has
    // run and its events are processed.
    dlg->show();
    QCoreApplication::processEvents();
    QTableWidget* v = dlg->Grid()->View();
    // The header length is the sum of all column widths. If the viewport is at least that wide, no
    // column needs horizontal scrolling.
    EXPECT_GE(v->viewport()->width(), v->horizontalHeader()->length());
    dlg->done(0);
}
