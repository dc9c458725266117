// The calculation dialog with back-calculation, driven through its handlers: the back-calculated
// line of one case and the intersection of two follow the engine, records are registered, applied,
// computed for all or chosen cases and deleted, the adopted-value check leaves the site's records
// alone, and the case table is bounded.
#include "BackCalcFixture.h"
#include "CalcReverseDlg.h"

#include "Site.h"
#include "CFaiCrossPointsDlg.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "MessageBox.h"
#include "SelectCalcCaseDlg.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"
#include "Z_Label.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtTest/QTest>
#include <QtWidgets/QTableWidget>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Builds a CCalcReverseDlg on three cases, acts on it by writing controls and calling handlers
// directly, and compares the fields, grids and records with figures worked out separately by
// FsWith or a chart. The fixture opens the dialog on the cases and condition list of a
// BackCalcSite, while results are registered in *testSite. Questions are answered from a queue in
// the message recorder, and nested dialogs are reached through the shared slot table of
// CalcDialogs(), which tests fill with lambdas. The last tests run the installed command slots and
// two small list dialogs without the fixture.
constexpr double kPi = 3.1415926536;

// The three cases of the site in an opened dialog.
class CalcReverseDlgTest : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    BackCalcSite site;
    CCaseArray cases;
    CMessageBoxRecorder messages;
    // Built by Open() and destroyed at the start of TearDown(), while the cases and the condition
    // list it points to still exist.
    std::unique_ptr<CCalcReverseDlg> dlg;
    // Copied when the fixture is constructed, which is before SetUp() empties the table, so
    // TearDown() can put the earlier slots back.
    CCalcDialogs savedSlots = CalcDialogs();

    // The slot table and s_nLastMode outlive a single dialog, so both are reset before Open();
    // otherwise a mode or slot left by an earlier test would decide how this dialog starts.
    void SetUp() override {
        testSite->ClearResults();
        CalcDialogs() = CCalcDialogs();
        CCalcReverseDlg::s_nLastMode = 0;
        for (CCase* c : {&site.a, &site.b, &site.c}) {
            // Set before the dialog opens, so that computing a case has a planned safety factor to
            // work with; a later test expects a valid m_dPr.
            c->m_dPlanFs = 1.3;
            cases.Add(c);
        }
        Open();
    }
    void TearDown() override {
        dlg.reset();
        CalcDialogs() = savedSlots;
        testSite->ClearResults();
    }
    // Runs by hand the start-up that showing the dialog would bring: data first, then the
    // initialisation, then the first paint. A repeated call constructs the new dialog before the
    // old one is destroyed, because the pointer is replaced only after construction.
    void Open() {
        dlg = std::make_unique<CCalcReverseDlg>(*testSite);
        dlg->SetData(&cases, site.list.get());
        dlg->OnInitDialog();
        dlg->OnFirstPaint();
    }
    // Checks the use box of a row as the user does (a program write counts as a click).
    void Use(int row, bool on = true) { dlg->CaseGrid()->SetValue(1, row, on ? 1 : 0); }
    // Puts the three buttons in their final state and then calls the handler, so the last
    // OnModeChanged() sees the whole combination. Mode 0 works with one case, mode 1 with several,
    // and twoCases narrows mode 1 to the intersection of two lines.
    void SetMode(int mode, bool twoCases) {
        dlg->OneCaseRadio()->setChecked(mode == 0);
        dlg->MultiCaseRadio()->setChecked(mode == 1);
        dlg->TwoCasesCheck()->setChecked(twoCases);
        dlg->OnModeChanged();
    }
    // Writes the choice of column 2 and then reports the change itself; the handler takes column
    // before row, like the grid calls.
    void SetSide(int row, int side) {
        dlg->CaseGrid()->SetChoiceIndex(2, row, side);
        dlg->OnCaseCellChanged(2, row);
    }
    // Half a unit of the last decimal the field shows, with a little slack for floating-point
    // error: a field with 2 decimals gives 0.51 * 0.01 = 0.0051.
    double Tol(CZ_Edit* e) const { return 0.51 * std::pow(10.0, -e->GetDecimals()); }
};

// With no row checked and no record applied, opening must leave the results of the cases at
// DVK_NODATA. The result-list button is off because SetUp() emptied the slot that would open that
// dialog.
TEST_F(CalcReverseDlgTest, UnboundCasesShowBlanksUntilARecordIsApplied) {
    ASSERT_EQ(dlg->GetCaseCount(), 3);
    EXPECT_EQ(dlg->CaseGrid()->GetMaxRows(), 3);
    EXPECT_EQ(dlg->CaseGrid()->GetText(4, 1), QStringLiteral("      "));
    EXPECT_EQ(site.a.m_dFs, DVK_NODATA);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0) << "nothing is registered for an unbound case";
    EXPECT_FALSE(dlg->Button(CCalcReverseDlg::IDC_REGISTER)->isEnabled());
    EXPECT_FALSE(dlg->Button(CCalcReverseDlg::IDC_RESULT_LIST)->isEnabled()) << "no result-list dialog";
}

// The line joins C0 on the C axis to m_dTanFai0 on the tan(phi) axis, and its points give the
// assumed safety factor 1.2. The test moves along it from the C field and then from the phi field.
TEST_F(CalcReverseDlgTest, OneCaseLineFollowsTheEngine) {
    Use(1);
    EXPECT_EQ(dlg->GetUseFlag(1), 1);
    // The two axis intercepts, filled in by checking row 1; the copies serve as reference for the
    // rest of the test.
    const double c0 = site.a.m_dC0, t0 = site.a.m_dTanFai0;
    ASSERT_GT(c0, 0.0);
    ASSERT_GT(t0, 0.0);
    // Checks the ends of the line: strength from cohesion alone, then from friction alone. FsWith
    // takes the angle in degrees, hence the conversion from the tangent.
    EXPECT_NEAR(FsWith(site.a, site.list.get(), c0, 0.0), 1.2, 1e-9);
    EXPECT_NEAR(FsWith(site.a, site.list.get(), 0.0, std::atan(t0) / kPi * 180.0), 1.2, 1e-9);
    EXPECT_TRUE(dlg->Button(CCalcReverseDlg::IDC_REGISTER)->isEnabled());
    // the proposal C = h fills tan(phi) from the line
    EXPECT_NEAR(dlg->EditC()->GetValue(), dlg->GetSliceList(0)->GetH(CConditionList::GetHMax()),
                Tol(dlg->EditC()));

    // a chosen C gives the tan(phi) on the line; the adopted fields follow
    dlg->EditC()->SetValue(c0 / 2.0);
    dlg->OnCValue();
    EXPECT_EQ(dlg->IsCGiven(), 1);
    const double shownC = dlg->EditC()->GetValue(); // C0 / 2 with the field's decimals
    // tan(phi) falls linearly from t0 at C = 0 to zero at C = C0, so a shown C of C0 / 2 leaves t0
    // / 2. The shown C is used because rounding in the field moves the point slightly along the
    // line.
    const double t = (1.0 - shownC / c0) * t0;
    EXPECT_NEAR(dlg->EditTan()->GetValue(), t, Tol(dlg->EditTan()));
    EXPECT_NEAR(dlg->EditAdoptedTan()->GetValue(), t, Tol(dlg->EditTan()));
    EXPECT_EQ(dlg->EditAdoptedC()->GetValue(), shownC);
    EXPECT_NEAR(dlg->EditFai()->GetValue(), std::atan(t) / kPi * 180.0, Tol(dlg->EditFai()));
    // The tolerance can be this tight because shownC and the unrounded t lie exactly on the line;
    // the rounded tan(phi) field would not meet it.
    EXPECT_NEAR(FsWith(site.a, site.list.get(), shownC, std::atan(t) / kPi * 180.0), 1.2, 1e-9);
    // a C beyond C0 leaves the line: no angle
    dlg->EditC()->SetValue(2.0 * c0);
    dlg->OnCValue();
    // DVK_NODATA marks the blank angle, while the adopted C still follows the entry.
    EXPECT_EQ(dlg->EditTan()->GetValue(), DVK_NODATA);
    EXPECT_NEAR(dlg->EditAdoptedC()->GetValue(), 2.0 * c0, Tol(dlg->EditC()));
    // an entered phi gives the C on the line
    dlg->EditFai()->SetValue(std::atan(t0 / 4.0) / kPi * 180.0);
    dlg->OnFaiValue();
    EXPECT_EQ(dlg->IsFaiGiven(), 1);
    // A quarter of t0 uses up a quarter of C0, so 0.75 * C0 remains. The tolerance is 1 % of C0
    // because the angle passed through a rounded field.
    EXPECT_NEAR(dlg->EditC()->GetValue(), 0.75 * c0, 1e-2 * c0);

    // one case at a time: checking another clears the first
    Use(2);
    EXPECT_EQ(dlg->GetUseFlag(1), 0);
    EXPECT_EQ(dlg->GetUseFlag(2), 1);
}

// Typing an angle recomputes C after each keystroke; the field typed in keeps what was typed.
TEST_F(CalcReverseDlgTest, AnglesCanBeTyped) {
    Use(1);
    struct Typed {
        CZ_Edit* edit;
        QString text;
        // The tangent that belongs to the typed text, not to the unrounded value the text was made
        // from.
        double tanPhi;
    };
    // values on the line of case A, typed with fewer decimals than the fields take
    const double t0 = site.a.m_dTanFai0;
    // Keeps both typed texts from rounding to zero: at t0 = 0.05 the angle is atan(0.025) = 1.43
    // degrees, typed as "1", and the tangent 0.0167 is typed as "0.02".
    ASSERT_GT(t0, 0.05);
    // Rounding to whole degrees can move the point noticeably. With t0 = 0.6 the angle 16.7 is
    // typed as "17", so the expected tangent is tan(17 degrees) = 0.306 instead of 0.3.
    const QString phiText = QString::number(std::atan(t0 / 2.0) / kPi * 180.0, 'f', 0);
    const QString tanText = QString::number(t0 / 3.0, 'f', 2);
    const Typed cases[] = {{dlg->EditFai(), phiText, std::tan(phiText.toDouble() / 180.0 * kPi)},
                           {dlg->EditTan(), tanText, tanText.toDouble()}};
    for (const Typed& t : cases) {
        // Selecting the old content makes the first key replace it; without this the keys would be
        // inserted into the number already shown.
        t.edit->selectAll();
        QTest::keyClicks(t.edit, t.text);
        EXPECT_EQ(t.edit->text(), t.text);
        EXPECT_NEAR(dlg->EditAdoptedTan()->GetValue(), t.tanPhi, Tol(dlg->EditAdoptedTan()));
        // The line solved for C: a tangent of half m_dTanFai0 leaves half of m_dC0.
        const double c = (1.0 - t.tanPhi / site.a.m_dTanFai0) * site.a.m_dC0;
        EXPECT_NEAR(dlg->EditC()->GetValue(), c, Tol(dlg->EditC())) << t.text.toStdString();
    }
}

// Shown at its own size, the value fields show their values whole and the case grid a few rows.
TEST_F(CalcReverseDlgTest, ValuesAndCasesFitTheOpenedDialog) {
    Use(1);
    // Widths and heights are settled only when the dialog is shown and its pending events have
    // run, so the measurements come after both.
    dlg->show();
    QCoreApplication::processEvents();
    for (CZ_Edit* e : {dlg->EditC(), dlg->EditTan(), dlg->EditFai(), dlg->EditAdoptedC(),
                       dlg->EditAdoptedTan(), dlg->EditAdoptedFai()}) {
        ASSERT_FALSE(e->text().isEmpty());
        // A line edit also spends width on its frame and margins, so the bare text width would not
        // be enough; 8 pixels are added for them.
        EXPECT_GT(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8) << e->text().toStdString();
    }
    EXPECT_GE(dlg->CaseGrid()->height(), 4 * dlg->CaseGrid()->GetRowHeight(1));
}

TEST_F(CalcReverseDlgTest, UseWithoutAssumedFsIsRefused) {
    // Removed after the dialog was opened, so the refusal depends on the value being looked up
    // when the box is checked.
    site.b.m_dAssumeFs = DVK_NODATA;
    Use(2);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(messages.Texts()[0], QStringLiteral("ケース \"B\" の仮定安全率が設定されていません。"));
    EXPECT_EQ(dlg->GetUseFlag(2), 0);
    // Use() wrote 1 into the cell, so the refusal has to reset the box as well as the flag. The
    // -1.0 passed here differs from both states of a box.
    EXPECT_EQ(dlg->CaseGrid()->GetValue(1, 2, -1.0), 0.0);
}

TEST_F(CalcReverseDlgTest, TwoCasesGiveTheirIntersection) {
    SetMode(1, true);
    // Column 2 holds the side choice written by SetSide(), which has no part in intersecting two
    // lines.
    EXPECT_TRUE(dlg->CaseGrid()->IsColHidden(2));
    Use(1);
    Use(2);
    CShape cross;
    ASSERT_EQ(dlg->Chart().GetCrossPoints(&cross), 1);
    const double C = dlg->EditC()->GetValue(), t = dlg->EditTan()->GetValue();
    // Chart points carry tan(phi) in x and C in y, the reverse of the order in which the pair is
    // usually named.
    EXPECT_NEAR(C, cross.GetAt(0)->y, Tol(dlg->EditC()));
    EXPECT_NEAR(t, cross.GetAt(0)->x, Tol(dlg->EditTan()));
    EXPECT_NEAR(dlg->EditAdoptedC()->GetValue(), C, 1e-12);
    // The unrounded crossing lies on both lines, so either case must give 1.2 there; the rounded
    // fields could not meet this tolerance.
    for (const CCase* c : {&site.a, &site.b})
        EXPECT_NEAR(
            FsWith(*c, site.list.get(), cross.GetAt(0)->y, std::atan(cross.GetAt(0)->x) / kPi * 180.0), 1.2,
            1e-9);
    // a third case is refused
    Use(3);
    // value(0) returns an empty string when no message came, so the comparison fails cleanly
    // instead of reading past the list. It also shows that checking the first two cases raised no
    // message.
    EXPECT_EQ(messages.Texts().value(0), QStringLiteral("すでに2ケース選択済みです"));
    EXPECT_EQ(dlg->GetUseFlag(3), 0);
}

TEST_F(CalcReverseDlgTest, AdoptedValueCheckComputesCopiesAndLeavesTheRecords) {
    // a record of the site that must survive the check unchanged
    const int kept = site.list->AddCF(7.0, 21.0);
    // Several cases without the two-case option: the chart then forms a region from the lines and
    // their sides instead of a single crossing.
    SetMode(1, false);
    SetSide(1, 0);
    // Case B takes the other side than case A; the test relies on this pair of sides leaving a
    // region.
    SetSide(2, 1);
    Use(1);
    Use(2);
    ASSERT_NE(dlg->Chart().GetRegion(), nullptr);
    // A point inside the region, again with tan(phi) in x and C in y, so it has to pass for both
    // cases.
    const CDPoint in = dlg->Chart().GetRegion()->CalcInnerPoint();
    auto check = [&](double C, double t) {
        dlg->EditC()->SetValue(C);
        dlg->EditFai()->SetValue(std::atan(t) / kPi * 180.0);
        dlg->CheckAdoptedValues();
        return dlg->VerdictLabel()->GetCaption();
    };
    EXPECT_EQ(check(in.y, in.x), QStringLiteral("･･･ＯＫ"));
    // With neither cohesion nor friction there is no strength, so the origin cannot lie in the
    // accepted region.
    EXPECT_EQ(check(0.0, 0.0), QStringLiteral("･･･ＯＵＴ"));
    // The checks must leave no trace: one record as before, its C still 7, and case A still
    // unbound with id -1.
    EXPECT_EQ(site.list->GetCFSize(), 1);
    EXPECT_EQ(site.list->GetCF(kept)->m_dC, 7.0);
    EXPECT_EQ(site.a.GetCFID(), -1);
    EXPECT_EQ(site.list->AddCF(1.0, 1.0), kept + 1) << "the numbering went on where it was";
}

// The blocks build on each other: record 1 comes from A and is computed for the other cases,
// record 2 comes from B and is computed for C alone, then the two are deleted from the end. Moving
// a block changes what the later ones start from.
TEST_F(CalcReverseDlgTest, RecordsAreRegisteredAppliedComputedAndDeleted) {
    // record 1 from case A at C0 / 2
    Use(1);
    const double c0 = site.a.m_dC0;
    dlg->EditC()->SetValue(c0 / 2.0);
    dlg->OnCValue();
    dlg->OnRegister();
    ASSERT_EQ(site.list->GetCFSize(), 1);
    const SCF* rec1 = site.list->GetCFbyIndex(0);
    EXPECT_EQ(rec1->m_nNumber, 1);
    EXPECT_EQ(rec1->GetCases().GetSize(), 1);
    EXPECT_EQ(dlg->RecordGrid()->GetMaxRows(), 1);
    EXPECT_EQ(dlg->RecordGrid()->GetText(3, 1), QStringLiteral("A"));
    // applying it bound case A and computed it as the engine does; B and C stay unbound
    EXPECT_EQ(site.a.GetCFID(), 1);
    // Two different demands: the stored pair must reproduce the engine's factor almost exactly,
    // but it matches the assumed 1.2 only to 0.01 because the record was made from rounded fields.
    EXPECT_NEAR(site.a.m_dFs, FsWith(site.a, site.list.get(), rec1->m_dC, rec1->m_dFai), 1e-12);
    EXPECT_NEAR(site.a.m_dFs, 1.2, 1e-2);
    EXPECT_TRUE(IsValidValue(site.a.m_dPr));
    EXPECT_EQ(site.b.GetCFID(), -1);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 1);
    EXPECT_TRUE(testSite->bModified);

    // "一括計算" binds every case with back-calculated strength to the record
    dlg->RecordGrid()->SetActiveCell(1, 1);
    dlg->OnCalcAll();
    for (const CCase* c : {&site.b, &site.c}) {
        EXPECT_EQ(c->GetCFID(), 1);
        EXPECT_NEAR(c->m_dFs, FsWith(*c, site.list.get(), rec1->m_dC, rec1->m_dFai), 1e-12);
    }
    // Unit class 13 is the one for safety factors; the expected text goes through the same
    // rounding and formatting as the cell.
    EXPECT_EQ(dlg->CaseGrid()->GetText(4, 2),
              CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(site.b.m_dFs, 13), 13));

    // record 2 from case B at tanPhi0 / 2; "選択計算" computes only the chosen case C with it
    Use(2);
    dlg->EditTan()->SetValue(site.b.m_dTanFai0 / 2.0);
    dlg->OnTanFaiValue();
    dlg->OnRegister();
    ASSERT_EQ(site.list->GetCFSize(), 2);
    const SCF* rec2 = site.list->GetCFbyIndex(1);
    // Copied because the deletion question is checked after the record is gone, when rec2 may no
    // longer be read.
    const int number2 = rec2->m_nNumber;
    // Zero because this pair was entered through tan(phi) and not through C.
    EXPECT_EQ(rec2->m_nCEntered, 0);
    EXPECT_EQ(site.b.GetCFID(), number2);
    EXPECT_EQ(dlg->GetUseFlag(1), 0) << "A is no member of record 2";
    const double fsA = site.a.m_dFs;
    // Takes the place of the choice dialog and does what its caller relies on: it binds the chosen
    // case to the record, copies C and phi into it, leaves only chosen cases in the array and
    // returns IDOK.
    CalcDialogs().selectCalcCase = [&](CCaseArray* chosen, SCF* cf, CConditionList*) {
        EXPECT_EQ(cf, rec2);
        // Emptied first so that C is the only choice, whatever the array held on entry.
        chosen->RemoveAll();
        site.c.SetCFID(cf->m_nNumber);
        site.c.m_dC = cf->m_dC;
        site.c.m_dFai = cf->m_dFai;
        chosen->Add(&site.c);
        return IDOK;
    };
    dlg->RecordGrid()->SetActiveCell(1, 2);
    dlg->OnCalcSelected();
    EXPECT_EQ(site.c.GetCFID(), number2);
    EXPECT_NEAR(site.c.m_dFs, FsWith(site.c, site.list.get(), rec2->m_dC, rec2->m_dFai), 1e-12);
    EXPECT_EQ(site.a.m_dFs, fsA) << "A was not chosen";

    // deleting the last row makes the new last row current and applies it
    messages.QueueAnswer(IDYES);
    dlg->OnDeleteRecord();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("C,φ番号[%1] を削除しますか？").arg(number2));
    EXPECT_EQ(site.list->GetCFSize(), 1);
    EXPECT_EQ(dlg->RecordGrid()->GetMaxRows(), 1);
    // Applying record 1 restores its membership too: A is checked again and B, which belonged to
    // record 2, is cleared.
    EXPECT_EQ(dlg->GetUseFlag(1), 1) << "record 1 applied again";
    EXPECT_EQ(dlg->GetUseFlag(2), 0);
    // deleting the only record leaves the buttons off
    messages.QueueAnswer(IDYES);
    dlg->OnDeleteRecord();
    EXPECT_EQ(site.list->GetCFSize(), 0);
    EXPECT_FALSE(dlg->Button(CCalcReverseDlg::IDC_CALC_ALL)->isEnabled());
    EXPECT_FALSE(dlg->Button(CCalcReverseDlg::IDC_DELETE_RECORD)->isEnabled());
}

TEST_F(CalcReverseDlgTest, EditedRemarkIsKeptAndMarksTheSiteModified) {
    Use(1);
    dlg->OnRegister();
    ASSERT_EQ(dlg->RecordGrid()->GetMaxRows(), 1);
    // Registering has already set the flag, so it is cleared here; otherwise the last check would
    // pass without the edit.
    testSite->bModified = false;
    dlg->RecordGrid()->SetText(4, 1, QStringLiteral("north slope"));
    dlg->OnRecordEditEnded(4, 1);
    EXPECT_EQ(site.list->GetCFbyIndex(0)->m_strRemark, QStringLiteral("north slope"));
    EXPECT_TRUE(testSite->bModified);
}

TEST_F(CalcReverseDlgTest, RegisteringTheSameCasesAgainAsksToOverwrite) {
    Use(1);
    dlg->OnRegister();
    ASSERT_EQ(site.list->GetCFSize(), 1);
    // Only C changes. The formula and the case stay the same, and that is what raises the question
    // about overwriting.
    dlg->EditC()->SetValue(1.5);
    dlg->OnCValue();
    messages.QueueAnswer(IDCANCEL);
    dlg->OnRegister();
    EXPECT_EQ(site.list->GetCFSize(), 1) << "cancel discards the new record";
    EXPECT_TRUE(messages.Texts().last().startsWith(
        QStringLiteral("C,φ番号[1] は、計算式、逆算に使用したケースが同じです。")));
    // The fields still hold the pair that was cancelled, so the same registration is simply
    // repeated with another answer.
    messages.QueueAnswer(IDNO);
    dlg->OnRegister();
    EXPECT_EQ(site.list->GetCFSize(), 2) << "no: added under a new number";
    messages.QueueAnswer(IDYES);
    dlg->EditC()->SetValue(1.0);
    dlg->OnCValue();
    dlg->OnRegister();
    EXPECT_EQ(site.list->GetCFSize(), 2) << "yes: record 1 replaced";
    // GetCF looks up by record number, GetCFbyIndex by position. Two records now share the same
    // case, and the replacement goes to number 1.
    EXPECT_NEAR(site.list->GetCF(1)->m_dC, 1.0, 1e-9);

    // empty adopted fields are refused
    dlg->EditAdoptedC()->SetValue(DVK_NODATA);
    dlg->OnRegister();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("採用値の欄が未入力です。"));
}

// A first case that is seismic only: the ordinary columns are greyed and their p.Fs locked, and the
// back-calculation runs in the seismic state.
TEST_F(CalcReverseDlgTest, SeismicOnlyCasesBackCalculateTheSeismicState) {
    for (CCase* c : {&site.a, &site.b, &site.c})
        c->SetQuake(2);
    // Opened again because the fixture's dialog was set up while the cases still had their former
    // mode. Mode 0 is ordinary only, 1 both states, 2 seismic only.
    Open();
    EXPECT_EQ(dlg->IsSeismicBackCalc(), 1);
    EXPECT_EQ(dlg->BackCalcStateLabel()->text(), QStringLiteral("逆算 ： 地震時"));
    EXPECT_FALSE(dlg->CaseGrid()->IsColHidden(7));
    // Column 5 is the planned factor of the ordinary state and column 8 that of the seismic one;
    // only the state that applies may be edited.
    EXPECT_TRUE(dlg->CaseGrid()->GetLock(5, 1));
    EXPECT_FALSE(dlg->CaseGrid()->GetLock(8, 1));
    EXPECT_EQ(dlg->CaseGrid()->GetBackColor(4, 1), QColor(208, 208, 208));
    Use(1);
    const double c0 = site.a.m_dC0;
    EXPECT_EQ(site.a.GetQuake(), 2) << "the mode is put back";
    // A copy switched to the ordinary state gives a line to compare with. Seismic load adds to the
    // sliding force, so reaching the same factor by cohesion alone needs a larger C0; an equal
    // value would mean the ordinary state had been used.
    CCase ordinary(site.a);
    ordinary.SetQuake(0);
    CCFaiChart chart;
    chart.m_pConditionList = site.list.get();
    chart.CalcReverse(&ordinary);
    EXPECT_GT(c0, ordinary.m_dC0);
}

TEST_F(CalcReverseDlgTest, MoreThanAHundredCasesAreRefused) {
    // Owns the cases, while the array and the dialog hold plain pointers to them; declared first,
    // it is destroyed last.
    std::vector<std::unique_ptr<CCase>> many;
    CCaseArray big;
    // Five cases more than the limit, so the surplus has to be cut off and reported in one
    // message.
    for (int i = 0; i < CCalcReverseDlg::kMaxCases + 5; ++i) {
        many.push_back(std::make_unique<CCase>(site.a));
        many.back()->SetCaseName(QStringLiteral("K%1").arg(i));
        big.Add(many.back().get());
    }
    CCalcReverseDlg big100(*testSite);
    big100.SetData(&big, site.list.get());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(big100.GetCaseCount(), CCalcReverseDlg::kMaxCases);
    big100.OnInitDialog();
    big100.OnFirstPaint();
    // Rows count from 1, so this is the last accepted case; it must still be usable.
    big100.CaseGrid()->SetValue(1, CCalcReverseDlg::kMaxCases, 1);
    EXPECT_EQ(big100.GetUseFlag(CCalcReverseDlg::kMaxCases), 1);
}

TEST_F(CalcReverseDlgTest, BackRegistersTheResultsAndTheResultListSlotIsUsed) {
    Use(1);
    dlg->OnRegister();
    int opened = 0;
    CalcDialogs().resultList = [&](CSite& results, int fromMenu) {
        // Compares addresses: the slot must receive the site itself, not a copy of it.
        EXPECT_EQ(&results, &*testSite);
        EXPECT_EQ(fromMenu, 0);
        ++opened;
    };
    dlg->OnResultList();
    EXPECT_EQ(opened, 1);
    // Going back turns the pending entry in aCalcResTemp into a result of the site and empties the
    // pending list.
    dlg->OnBack();
    EXPECT_EQ(GetCalcResSize(*testSite), 1);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

// The calculation commands fill the slots of the dialog and of the case choice; both run through
// the modal slot.
TEST(CalcCommands, TheBackCalculationSlotsRunTheirDialogs) {
    InstallCalcCommands();
    ASSERT_TRUE(CalcDialogs().reverseStep);
    ASSERT_TRUE(CalcDialogs().selectCalcCase);
    // Kept because the slot is replaced below by a lambda that refers to local variables and must
    // not outlive this test.
    const auto savedModal = CalcDialogs().runModal;
    BackCalcSite site;
    CSite results; // the site the dialog registers in, on the test's condition list
    CLentList lent(results, site.list.get());
    CCaseArray cases;
    cases.Add(&site.a);
    cases.Add(&site.b);
    QString shown;
    // Answers both dialogs without showing them: the case choice gets case B checked and is
    // confirmed, while another dialog, here the back-calculation, is rejected.
    CalcDialogs().runModal = [&](QDialog* d) {
        shown = d->windowTitle();
        if (auto* choice = qobject_cast<CSelectCalcCaseDlg*>(d)) {
            choice->Grid()->SetValue(2, 2, 1);
            choice->OnOK(true);
            return static_cast<int>(QDialog::Accepted);
        }
        return static_cast<int>(QDialog::Rejected);
    };
    // The rejected dialog makes the step return 0; the window title proves that it was reached.
    EXPECT_EQ(CalcDialogs().reverseStep(&cases, results), 0);
    EXPECT_EQ(shown, QStringLiteral("安定計算 (Fellenius法)"));

    SCF cf;
    cf.m_nNumber = 5;
    cf.AddCase(new CCase(site.a));
    EXPECT_EQ(CalcDialogs().selectCalcCase(&cases, &cf, site.list.get()), IDOK);
    ASSERT_EQ(cases.GetSize(), 2) << "A starts chosen, B was chosen";
    EXPECT_EQ(site.b.GetCFID(), 5);
    CalcDialogs().runModal = savedModal;
}

TEST(CFaiCrossPointsDlg, PicksTheRoundedPairOfTheCurrentRow) {
    CCFaiCrossPointsDlg dlg;
    // Points take tan(phi) first and C second, while the grid shows C in column 1 and tan(phi) in
    // column 2.
    dlg.m_points.Add(0.4567891, 12.345678);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.Grid()->GetMaxRows(), 1);
    dlg.Grid()->SetActiveCell(1, 1);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    // The result must equal the text of the row, not the 12.345678 that was put in, so the caller
    // gets the number the user saw.
    EXPECT_EQ(dlg.m_dC, dlg.Grid()->GetText(1, 1).toDouble());
    EXPECT_EQ(dlg.m_dTanFai, dlg.Grid()->GetText(2, 1).toDouble());
    // The angle is derived from the rounded tangent, which keeps the returned pair consistent.
    EXPECT_NEAR(dlg.m_dFai, std::atan(dlg.m_dTanFai) / kPi * 180.0, 1e-12);

    CCFaiCrossPointsDlg none;
    none.OnInitDialog();
    none.OnOK();
    EXPECT_EQ(none.result(), IDOK);
    // Confirming an empty list still ends with IDOK, so a caller has to test the value itself for
    // DVK_NODATA.
    EXPECT_EQ(none.m_dTanFai, DVK_NODATA);
}

TEST(SelectCalcCaseDlg, ShowsTheRecordAndReturnsTheChosenCases) {
    BackCalcSite site;
    CCaseArray calc;
    for (CCase* c : {&site.a, &site.b, &site.c})
        calc.Add(c);
    SCF cf;
    cf.m_nNumber = 3;
    cf.m_dC = 12.5;
    cf.m_dFai = 27.0;
    // The members are new cases with nothing but a name, so A can be matched only by its name. D
    // is not among the cases to compute and gets a row of its own after them.
    for (const char* name : {"A", "D"}) {
        auto* copy = new CCase;
        copy->SetCaseName(QString::fromLatin1(name));
        cf.AddCase(copy);
    }
    CSelectCalcCaseDlg dlg;
    dlg.SetData(&calc, &cf, site.list.get());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.NumberText(), QStringLiteral("C,φ番号[3] : "));
    CSpreadSheet7* g = dlg.Grid();
    ASSERT_EQ(g->GetMaxRows(), 4);
    // Column 1 marks the members of the record, A and D; column 2 marks the proposed choice, which
    // is A alone because there is no case to compute for D.
    const double used[] = {1, 0, 0, 1}, chosen[] = {1, 0, 0, 0};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(g->GetValue(1, r, -1), used[r - 1]) << r;
        EXPECT_EQ(g->GetValue(2, r, -1), chosen[r - 1]) << r;
        EXPECT_TRUE(g->GetLock(1, r));
    }
    EXPECT_EQ(g->GetBackColor(2, 4), QColor(210, 210, 210));
    // Enter elsewhere than on "計算" does not confirm
    EXPECT_FALSE(dlg.OnOK(false));
    g->SetValue(2, 2, 1);
    g->SetValue(2, 4, 1);
    EXPECT_TRUE(dlg.OnOK(true));
    // Checking row 4 adds nothing, as D has no case behind it: the selection is A from the start
    // and B from row 2.
    ASSERT_EQ(dlg.GetSelectedCases()->GetSize(), 2);
    EXPECT_EQ(dlg.GetSelectedCases()->GetCase(1), &site.b);
    EXPECT_EQ(site.b.GetCFID(), 3);
}

TEST(CalcSmallDialogs, ListsShowEveryColumnWithItsHeading) {
    CCFaiCrossPointsDlg cross;
    cross.m_points.Add(0.5, 12.3);
    cross.OnInitDialog();
    CSelectCalcCaseDlg choice;
    choice.OnInitDialog();
    // The list type is spelled out because the two addresses have different types, from which a
    // braced list cannot deduce a common one.
    for (QDialog* d : std::initializer_list<QDialog*>{&cross, &choice}) {
        d->show();
        QCoreApplication::processEvents();
    }
    for (CSpreadSheet7* g : {cross.Grid(), choice.Grid()}) {
        QTableWidget* v = g->View();
        EXPECT_GE(v->viewport()->width(), v->horizontalHeader()->length())
            << "no column beyond the right edge";
        // The Qt table counts columns from 0, the grid wrapper from 1 with the headings in row 0,
        // hence c + 1.
        for (int c = 0; c < v->columnCount(); ++c)
            EXPECT_GT(v->horizontalHeader()->sectionSize(c),
                      v->horizontalHeader()->fontMetrics().horizontalAdvance(g->GetText(c + 1, 0)))
                << "heading of column " << c + 1 << " cut";
    }
}

} // namespace
