// The dialogs of groundwater lowering, kick-up and groundwater by survey, reached through ShowDlg
// with a real case: the precondition of method 3, the runs into the grids and the CSV import.
#include "WaterKickUpDlgs.h"

#include "Anchor.h"
#include "PlanWaterTrials.h"
#include "ReservoirSite.h"
#include "Taisakukou.h"

#include "FakePlanView.h"
#include "MessageBox.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh site, planning object and view, but the dialog factories and the modal
// runner are static, so TearDown has to undo them. Modal dialogs (methods 3 and 14) run through
// inDialog instead of an event loop; modeless ones (4, 12 and 13) stay open and are found as
// children of the view.
class WaterKickUpDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWaterKickUpDialogs();
        // SetModalRunner hands back the runner it replaces. This one captures the fixture, so
        // leaving it installed after the test would let a later dialog call into a destroyed
        // object.
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            ++opened;
            // A test that expects no modal dialog leaves inDialog empty, and calling an empty
            // std::function throws.
            if (inDialog)
                inDialog(dlg);
            // This 0 is not what ShowDlg reports: the runs of methods 3 and 14 still expect 1 from
            // Show.
            return 0;
        });
        site.cs.m_nCalcKind = 0;
        works.m_pCurrentCase = &site.cs;
    }
    void TearDown() override {
        // These are the methods opened in the tests below; a null factory keeps the registration
        // from carrying over into other tests.
        for (int m : {3, 4, 12, 13, 14})
            CTaisakukou::SetMethodDialog(m, nullptr);
        CPlanMethodDlg::SetModalRunner(previous);
    }
    void AddWater() {
        // The cast is unchecked, so the first shape of kind SHAPE_WATERLEVEL in the list has to be
        // a CSpWaterLevel.
        auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
        for (auto [x, y] : {std::pair{20.0, 25.0}, {40.0, 28.0}, {70.0, 31.0}})
            water->Add(x, y);
        // The points belong to the shape in the list; whether the case uses that shape is a
        // separate switch, set here.
        site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    }
    int Show(int method) {
        // ShowDlg takes no method number, so the method must be started in the state first. EXPECT
        // is used because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(works.State().Start(method));
        return works.ShowDlg(&view, site.list.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // Declared before works, which holds the address of site.cs; members are destroyed in reverse
    // order, so the case outlives its user.
    ReservoirSite site;
    CTaisakukou works;
    CFakePlanView view;
    // Counts modal dialogs only, since the modeless ones do not pass through the runner.
    int opened = 0;
    std::function<void(CPlanMethodDlg&)> inDialog;
    CPlanMethodDlg::ModalRunner previous;
};

TEST_F(WaterKickUpDlgTest, LoweringNeedsAWaterLevelAndFillsItsGrid) {
    for (int m : {3, 4, 14})
        EXPECT_TRUE(CTaisakukou::IsMethodAvailable(m)) << m;
    {
        // Without a water line the method ends before its dialog is opened: one message, result 0,
        // no call of the runner. The method is back at -1, which leaves the state ready for the
        // second Show(3) below.
        CMessageBoxRecorder recorder;
        EXPECT_EQ(Show(3), 0);
        EXPECT_EQ(recorder.Texts(), QStringList{CPlanWaterTrials::NoWaterMessage()});
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(works.GetMethod(), -1);
    }
    AddWater();
    inDialog = [](CPlanMethodDlg& dlg) {
        // A cast to a reference throws if another kind of dialog was opened, so a wrong
        // registration cannot pass unnoticed.
        auto& d = dynamic_cast<CGroundWaterDlg&>(dlg);
        d.m_pMode->setCurrentIndex(0);
        // Minimum, maximum and step, in the order of the edit fields: 0 to 2 by 1 gives the
        // lowerings 0, 1 and 2, hence three rows.
        const char* v[] = {"0", "2", "1"};
        for (int i = 0; i < 3; ++i)
            d.m_pEdit[i]->setText(QString::fromUtf8(v[i]));
        d.OnCalc();
        EXPECT_EQ(d.Grid()->rowCount(), 3);
    };
    EXPECT_EQ(Show(3), 1);
    EXPECT_EQ(opened, 1);
    // the rows are the lowering of the case's own water line
    CPlanTrialRunner runner;
    ASSERT_EQ(runner.SetCase(site.cs, site.list.get()), 0);
    // The same trials are run without the dialog, with the form's three numbers set directly. Both
    // sides go through the same arithmetic, so the values are compared exactly, without a
    // tolerance.
    CGroundWaterData expected;
    expected.m_dMin[0] = 0, expected.m_dMax[0] = 2, expected.m_dStep[0] = 1;
    ASSERT_EQ(CPlanWaterTrials::Run(expected, runner), QString());
    const CGroundWaterData& got = *works.GetGroundWaterData();
    ASSERT_EQ(got.m_result[0].GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        // Stops the test before a null row would be dereferenced.
        ASSERT_TRUE(got.m_result[0].GetAt(i));
        EXPECT_EQ(got.m_result[0].GetAt(i)->m_dFsN, expected.m_result[0].GetAt(i)->m_dFsN);
    }
    // Row 0 is the water line as entered and row 2 the line lowered by 2, so Fs has to grow
    // between them.
    EXPECT_LT(got.m_result[0].GetAt(0)->m_dFsN, got.m_result[0].GetAt(2)->m_dFsN)
        << "lowering the water helps";
}

TEST_F(WaterKickUpDlgTest, KickUpRunsInItsModelessDialog) {
    EXPECT_EQ(Show(4), 1);
    // Show has already returned while the dialog is still open, so the test finds it under the
    // view and drives it directly instead of through inDialog.
    auto* d = view.findChild<CHaneageDlg*>();
    ASSERT_TRUE(d);
    d->m_pMode->setCurrentIndex(1);
    d->m_pPosType->setCurrentIndex(0);
    // 30 to 40 by 5 gives the positions 30, 35 and 40.
    const char* v[] = {"30", "40", "5"};
    for (int i = 0; i < 3; ++i)
        d->m_pEdit[i]->setText(QString::fromUtf8(v[i]));
    d->OnCalc();
    EXPECT_EQ(d->Grid()->rowCount(), 3);
    const CHaneageMode& m = works.GetHaneageData()->GetMode(1);
    ASSERT_EQ(m.m_result.GetSize(), 3);
    ASSERT_TRUE(m.m_result.GetAt(0));
    // The expected angle is 45 - 9.8 = 35.2.
    EXPECT_NEAR(m.m_result.GetAt(0)->m_dAngle, 45.0 - 19.6 / 2, 1e-12);
    // a trial off the surface (x = 10) keeps its row and says why in the last column
    d->m_pEdit[0]->setText(QStringLiteral("10"));
    // The middle field still holds 40, so the positions are now 10, 25 and 40: three rows again,
    // of which only the first lies off the surface. The count also shows that a second run
    // replaces the rows instead of adding to them.
    d->m_pEdit[2]->setText(QStringLiteral("15"));
    d->OnCalc();
    ASSERT_EQ(d->Grid()->rowCount(), 3);
    // The remark is looked up as the last column, and its heading is checked first so that an
    // added column is noticed here.
    const int last = d->Grid()->columnCount() - 1;
    EXPECT_EQ(d->Grid()->horizontalHeaderItem(last)->text(), QStringLiteral("備考"));
    ASSERT_TRUE(d->Grid()->item(0, last));
    EXPECT_EQ(d->Grid()->item(0, last)->text(), QStringLiteral("この位置はすべり面の範囲外です"));
    EXPECT_EQ(d->Grid()->item(0, 4)->text(), QString());
    // The trial at x = 25 has no remark; a cell without an item and an item with empty text both
    // count as blank.
    EXPECT_TRUE(!d->Grid()->item(1, last) || d->Grid()->item(1, last)->text().isEmpty());
    works.CloseAllModelessDialog();
    EXPECT_EQ(works.GetMethod(), -1);
}

TEST_F(WaterKickUpDlgTest, SurveyImportRefusesABadFileAndTheRunFillsTheGrid) {
    QTemporaryDir dir;
    // The file is closed when f leaves the lambda, so its text is on disk before the import reads
    // it.
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // The second line has 3x as its third field, which is the place the message must name.
    const QString bad = write("bad.csv", "2024/04/01,20,33,70,30,29\n2024/05/01,20,3x,70,30,29\n");
    // Six fields a line go with the one gauge entered below; the next test has no gauge and uses
    // five.
    const QString good = write("good.csv", "2024/04/01,20,25,70,33,31\n2024/05/01,20,24,70,26,26\n");
    CPerDateGroundWaterData& entered = *works.GetPerDateData(false);
    entered.m_aGauge.resize(1);
    entered.m_aGauge[0].m_strName = QStringLiteral("B-1");
    entered.m_aGauge[0].m_dPositionX = 45;
    QString file;
    // The chooser returns file by reference capture, so the test picks the next file by assigning
    // to it while the dialog is open. As it refers to locals, the previous chooser must be put
    // back before the test ends.
    auto previousChooser = CPerDateGroundWaterDlg::SetFileChooser([&](QWidget*) { return file; });
    QStringList messages;
    inDialog = [&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CPerDateGroundWaterDlg&>(dlg);
        CMessageBoxRecorder recorder;
        // The good file goes first, so that the refused one has surveys it could spoil.
        file = good;
        d.OnImport();
        EXPECT_EQ(d.m_pSurveys->rowCount(), 2);
        file = bad;
        d.OnImport();
        EXPECT_EQ(d.m_pSurveys->rowCount(), 2) << "the surveys shown stay";
        // Both files have two lines, so the row count alone would not show a replacement. The cell
        // does: 24 comes from the good file, where the bad one has 3x.
        EXPECT_EQ(d.m_pSurveys->item(1, 2)->text(), QStringLiteral("24"));
        d.OnCalc();
        EXPECT_EQ(d.Grid()->rowCount(), 2);
        // Copied out because the recorder ends with this lambda, while the checks follow after
        // Show.
        messages = recorder.Texts();
    };
    EXPECT_EQ(Show(14), 1);
    CPerDateGroundWaterDlg::SetFileChooser(previousChooser);
    // One message for two imports and a run: only the bad file may have caused it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("2行目3列目"))) << messages[0].toStdString();
    EXPECT_EQ(works.GetPerDateData(false)->GetSurveyCount(), 2);
    // The results are read from the data in use, while the surveys above were read from the
    // entered data.
    const CPerDateGroundWaterData* calc = works.GetPerDateDataInUse();
    ASSERT_TRUE(calc->IsExistCalcResult());
    int survey;
    double fs;
    calc->GetMinMaxFsRating(0, survey, fs);
    // The first survey has 25, 33 and 31 where the second has 24, 26 and 26, so the lowest Fs
    // belongs to index 0.
    EXPECT_EQ(survey, 0) << "the higher water gives the lower Fs";
}

// A survey text the site file cannot keep is named at import, once; the text stays as entered.
TEST_F(WaterKickUpDlgTest, SurveyImportWarnsOfATextTheSiteFileCannotKeep) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("cafe.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The two escaped bytes are é in UTF-8, a letter that code page 932, in which CArchive stores
    // text, does not have.
    f.write("caf\xC3\xA9 4/1,20,25,70,33\n2024/05/01,20,24,70,26\n");
    // f lives on because the chooser asks it for its name, so it has to be closed by hand before
    // the import reads the text.
    f.close();
    auto previousChooser = CPerDateGroundWaterDlg::SetFileChooser([&](QWidget*) { return f.fileName(); });
    QStringList atImport, afterCalc;
    inDialog = [&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CPerDateGroundWaterDlg&>(dlg);
        CMessageBoxRecorder recorder;
        d.OnImport();
        atImport = recorder.Texts();
        EXPECT_EQ(d.m_pSurveys->item(0, 0)->text(), QStringLiteral("café 4/1"));
        d.OnCalc();
        // The recorder is not cleared after the import, so this list would be longer than atImport
        // if the run had warned again.
        afterCalc = recorder.Texts();
    };
    EXPECT_EQ(Show(14), 1);
    CPerDateGroundWaterDlg::SetFileChooser(previousChooser);
    ASSERT_EQ(atImport.size(), 1) << atImport.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(atImport[0].contains(QStringLiteral("1行目の日時「café 4/1」"))) << atImport[0].toStdString();
    EXPECT_EQ(afterCalc, atImport) << "no second warning for the same text";
    EXPECT_EQ(works.GetPerDateData(false)->GetSurveyTimeText(0), QStringLiteral("café 4/1"));
}

// Method 12 in its modeless dialog: the slope rises to the right, so the anchors point to +x; two
// rows from the face, computed in the installation order and judged against the required Fs.
TEST_F(WaterKickUpDlgTest, AnchorWorksRunFromTheDialogsAnchors) {
    {
        // Opening the dialog must raise no message, unlike method 3 without its water line.
        CMessageBoxRecorder r;
        EXPECT_EQ(Show(12), 1);
        EXPECT_EQ(r.Texts(), QStringList());
    }
    auto* d = view.findChild<CAnchorWorksDlg*>();
    ASSERT_TRUE(d);
    {
        CMessageBoxRecorder recorder; // no anchor: refused, nothing computed
        d->OnCalc();
        EXPECT_EQ(recorder.Texts().size(), 1);
        EXPECT_EQ(d->Grid()->rowCount(), 0);
    }
    // The second field is the x of the anchor's head: the crossing of the first anchor is compared
    // with its 40 below.
    const char* rows[][6] = {{"1", "40", "30", "20", "15", "300"}, {"2", "36", "28", "20", "15", "300"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            d->m_pAnchors->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
    d->m_pEdit[0]->setText(QStringLiteral("1.5"));
    d->OnCalc();
    // Two anchors give three rows: the state without anchors, then one row after each
    // installation.
    ASSERT_EQ(d->Grid()->rowCount(), 3);
    const CAnchorData& plan = *works.GetAnchorData(12);
    ASSERT_EQ(plan.m_aResult.size(), 3u);
    EXPECT_EQ(plan.m_aAnchor[0].m_cross.bCross, true);
    EXPECT_GT(plan.m_aAnchor[0].m_cross.point.x(), 40.0) << "into the slope, to the right";
    // Each row has one anchor more than the row before, so Fs must rise strictly from row to row.
    EXPECT_LT(plan.m_aResult[0].dFs, plan.m_aResult[1].dFs);
    EXPECT_LT(plan.m_aResult[1].dFs, plan.m_aResult[2].dFs);
    // the first stage row is the plain Fs of the case
    CPlanTrialRunner runner;
    ASSERT_EQ(runner.SetCase(site.cs, site.list.get()), 0);
    CPlanTrialRunner::SFsPr plain;
    // Computed on the case alone, with no anchor involved, as an independent value for the first
    // row.
    ASSERT_TRUE(CPlanTrialRunner::Compute(runner.GetModel(), plain));
    EXPECT_NEAR(plan.m_aResult[0].dFs, plain.dFsN, 1e-12);
    EXPECT_EQ(d->Grid()->item(0, 2)->text(), QStringLiteral("当初状態"));
    EXPECT_EQ(d->Grid()->item(0, 9)->text(), QStringLiteral("OUT"));
    works.CloseAllModelessDialog();
    EXPECT_EQ(works.GetMethod(), -1);
}

// Method 13: the case before the works is one of the view's other cases; the excavation stages come
// from their grid; refused without a case or stages; each stage row shows its cut elevation, the last one is
// the end of the cut.
TEST_F(WaterKickUpDlgTest, CutWithAnchorsTakesTheCaseBeforeAndTheStages) {
    // The copy is taken before either name is set, so the two cases differ in name only and the
    // text in the list tells which one is offered.
    CCase before = site.cs;
    before.SetCaseName(QStringLiteral("施工前"));
    site.cs.SetCaseName(QStringLiteral("施工後"));
    view.cases = {&site.cs, &before};
    EXPECT_EQ(Show(13), 1);
    auto* d = view.findChild<CCutAnchorWorksDlg*>();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->m_pBefore->count(), 1) << "the planned case itself is not offered";
    EXPECT_EQ(d->m_pBefore->itemText(0), QStringLiteral("施工前"));
    const char* anchor[6] = {"1", "40", "30", "20", "15", "300"};
    for (int c = 0; c < 6; ++c)
        d->m_pAnchors->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(anchor[c])));
    {
        // The list has one entry but starts with none chosen. Each OnCalc stops at the first thing
        // that is absent, so two attempts give two messages, first the case and then the stages.
        CMessageBoxRecorder recorder; // no case before the works chosen, then no stage: refused
        d->OnCalc();
        d->m_pBefore->setCurrentIndex(0);
        d->OnCalc();
        EXPECT_EQ(recorder.Texts(), (QStringList{QStringLiteral("施工前のケースを選択してください。"),
                                                 QStringLiteral("掘削段階の高さを入力してください。")}));
        EXPECT_TRUE(works.GetAnchorData(13)->m_aResult.empty()) << "a refused form runs nothing";
    }
    // Entered in reverse on purpose: stage 2 at 30 stands above stage 1 at 32, and the run has to
    // sort them by their number.
    const char* stages[][2] = {{"2", "30"}, {"1", "32"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            d->m_pHeights->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(stages[r][c])));
    d->OnCalc();
    EXPECT_EQ(works.GetBlocks().m_cutAnc.m_pCase, &before);
    const CAnchorData& plan = *works.GetAnchorData(13);
    // Row 0 comes before the cut, row 1 is the stage at 32 and row 2 the one at 30, which carries
    // the remark for the end of the cut.
    ASSERT_EQ(plan.m_aResult.size(), 3u);
    EXPECT_EQ(plan.m_aResult[1].dCutHeight, 32.0) << "stages in their order";
    EXPECT_EQ(plan.m_aResult[2].strRemark, QStringLiteral("切土末端"));
    ASSERT_EQ(d->Grid()->rowCount(), 3);
    EXPECT_EQ(d->Grid()->item(2, 10)->text(), CPlanFormFields::Num(30.0, 2));
    works.CloseAllModelessDialog();
    EXPECT_EQ(works.GetMethod(), -1);
}

// A modeless dialog hidden by its owner (the program hiding its windows) is closed: the method is given
// back, so the next site may be opened.
TEST_F(WaterKickUpDlgTest, HidingTheModelessDialogClosesIt) {
    EXPECT_EQ(Show(12), 1);
    auto* d = view.findChild<CAnchorWorksDlg*>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(works.State().IsDialogOpen());
    // The dialog is hidden directly, without CloseAllModelessDialog, so the hiding itself has to
    // release the state.
    d->hide();
    EXPECT_FALSE(works.State().IsDialogOpen());
    EXPECT_EQ(works.GetMethod(), -1);
}

} // namespace
