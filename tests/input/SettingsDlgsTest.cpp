// The settings dialogs driven through their controls: what OK stores in the library statics, what
// a refused OK tells and leaves alone, and that a dialog closed without OK changes nothing. The slice
// width and the precision settings are checked through what the engine then computes.
#include "InputFixture.h"

#include "CalcDriver.h"
#include "Case.h"
#include "InputArcTypeDlg.h"
#include "SettingsDlgs.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "Z_Edit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <array>

namespace {

// Every static the dialogs write, put back after each test.
class SettingsFixture : public InputFixture {
protected:
    // Resets before the test as well as after it, so values left by other suites cannot leak in.
    void SetUp() override {
        InputFixture::SetUp();
        ResetStatics();
    }
    void TearDown() override {
        ResetStatics();
        InputFixture::TearDown();
    }
    // Tests that set nothing themselves rely on what this leaves behind: NU0 1, unit weight of
    // water 10.0, gal value 980, SI units, Fs with 3 digits, a conversion coefficient of 5 digits,
    // and a slice width of 1.0 in use. A changed default in the library shows up as failures in
    // those tests.
    static void ResetStatics() {
        CCase::ResetStatics();
        CConditionList::SetFitWtoG(1);
        CConditionList::SetHMax(0);
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetDefault();
        CSliceList::SetDefault();
        CSpSlideFace::stretchTypeTail = CSpSlideFace::stretchTypeHead = 0;
        CSpSlideFace::stretchAngleTail = CSpSlideFace::stretchAngleHead = 0.0;
        // -1 stands for leaving the strength unchanged, so both ends open with their keep box
        // ticked.
        CSpSlideFace::stretchStrengthTail = CSpSlideFace::stretchStrengthHead = -1;
    }
};

// ---------------------------------------------------------------------------------------------
// Calculation conditions

using CalcConditionDlg = SettingsFixture;

// The suite name is an alias of the common fixture, which gives the tests their own group without
// a new class. The statics must be set before the dialog is built, because the controls are filled
// in the constructor.
TEST_F(CalcConditionDlg, OpensWithTheStaticsAndStoresTheControlsOnOK) {
    CCase::SetNU0(1);
    CCase::SetGanmaW(9.81);
    CCase::SetGalUnit(981.0);
    CCase::SetKyMinusTo0(0);
    CCase::SetNoCalcUoverGeo(1);
    CConditionList::SetHMax(1);
    CSetCalcConditionDlg dlg;
    EXPECT_TRUE(dlg.m_pNU0Zero->isChecked());
    EXPECT_TRUE(dlg.m_pHMax->isChecked());
    EXPECT_TRUE(dlg.m_pFitTopo->isChecked());
    // The two fit radios show the setting but cannot be changed here.
    EXPECT_FALSE(dlg.m_pFitTopo->isEnabled());
    EXPECT_FALSE(dlg.m_pFitKeep->isEnabled());
    // isHidden is used because the dialog is never shown: isVisible would be false for every
    // control, while isHidden tells which one was hidden on purpose.
    EXPECT_TRUE(dlg.m_pNoCalcU->isHidden());
    EXPECT_TRUE(dlg.m_pNoCalcU->isChecked());
    // The entry has a leading blank, so a search for the bare number would not match the text.
    EXPECT_EQ(dlg.m_pGal->currentText(), QStringLiteral(" 981"));
    EXPECT_EQ(dlg.m_pGal->count(), 6);
    EXPECT_DOUBLE_EQ(dlg.m_pGanmaW->GetValue(), 9.81);
    EXPECT_EQ(dlg.m_pGanmaWUnit->text(), QStringLiteral("(kN/m3)"));
    EXPECT_EQ(dlg.m_pHLabel->text(), QStringLiteral("\"C = h\"\n に設定するとき"));

    // Only these three settings change. The gal value stays at 981, which is why no notice about a
    // changed conversion is expected.
    dlg.m_pHMean->setChecked(true);
    dlg.m_pGanmaW->SetValue(10.0);
    dlg.m_pKyMinusTo0->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(CConditionList::GetHMax(), 0);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.0);
    EXPECT_EQ(CCase::GetKyMinusTo0(), 1);
    EXPECT_EQ(CCase::GetNoCalcUoverGeo(), 1); // the hidden box keeps its value
    EXPECT_DOUBLE_EQ(CCase::GetGalUnit(), 981.0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(frame.bModified);
}

TEST_F(CalcConditionDlg, GravitationalUnitsShowTheirTexts) {
    // Must come before the constructor, which takes the unit texts from the current unit system.
    CUnitFilter::EnableSIUnit(0);
    CSetCalcConditionDlg dlg;
    EXPECT_EQ(dlg.m_pGanmaWUnit->text(), QStringLiteral("(tf/m3)"));
    EXPECT_EQ(dlg.m_pHLabel->text(), QStringLiteral("\"C = 1/10h\"\n に設定するとき"));
}

TEST_F(CalcConditionDlg, AnUnlistedGalValueShows980AndOKStoresItWithTheNotice) {
    // 980.5 is not in the list, so the box falls back to entry 1, which is 980. OK then stores
    // 980.0, and because that differs from 980.5 the notice appears although the user touched
    // nothing.
    CCase::SetGalUnit(980.5);
    CSetCalcConditionDlg dlg;
    EXPECT_EQ(dlg.m_pGal->currentIndex(), 1);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_DOUBLE_EQ(CCase::GetGalUnit(), 980.0);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral(
                                 "震度係数の換算値を変更しました。必要に応じて再計算してください。")});
}

TEST_F(CalcConditionDlg, KeepingNegativeNUAsksAndCancelStoresNothing) {
    CSetCalcConditionDlg dlg;
    dlg.m_pNU0Keep->setChecked(true);
    dlg.m_pHMax->setChecked(true);
    dlg.m_pGanmaW->SetValue(9.0);
    // The answer has to be queued before OnOK, which asks its question inside the call.
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("\"N-U = 0.0\" とすることが推奨されています")));
    // The question comes before anything is stored: all three changed controls still have their
    // old values in the statics.
    EXPECT_EQ(CCase::GetNU0(), 1);
    EXPECT_EQ(CConditionList::GetHMax(), 0);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.0);
    EXPECT_FALSE(frame.bModified);

    // The same dialog is still open with its entries, so the second OK stores the 9.0 typed before
    // the refusal.
    boxes.QueueAnswer(IDOK);
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(CCase::GetNU0(), 0);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 9.0);
}

// Pins the order in which OnOK stores. The hMax choice comes before the unit weight and is already
// stored when the empty field stops it; the Ky setting comes after and keeps its 1.
TEST_F(CalcConditionDlg, EmptyGammaWIsRefusedAfterTheFirstThreeAreStored) {
    CSetCalcConditionDlg dlg;
    dlg.m_pHMax->setChecked(true);
    dlg.m_pKyMinusTo0->setChecked(false);
    dlg.m_pGanmaW->clear();
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("値が未入力です。")});
    EXPECT_EQ(CConditionList::GetHMax(), 1);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.0);
    EXPECT_EQ(CCase::GetKyMinusTo0(), 1);
    EXPECT_FALSE(frame.bModified);
}

TEST_F(CalcConditionDlg, CancelChangesNothing) {
    {
        CSetCalcConditionDlg dlg;
        dlg.m_pNU0Keep->setChecked(true);
        dlg.m_pGanmaW->SetValue(1.0);
        dlg.m_pGal->setCurrentIndex(0);
        // Closes the dialog the way its cancel button would, and DoModal has to turn the result
        // into IDCANCEL.
        InputHost().runModal = [](QDialog* d) {
            d->reject();
            return static_cast<int>(QDialog::Rejected);
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(CCase::GetNU0(), 1);
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 10.0);
    EXPECT_DOUBLE_EQ(CCase::GetGalUnit(), 980.0);
    EXPECT_FALSE(frame.bModified);
}

// ---------------------------------------------------------------------------------------------
// Units and precision

using UnitDlg = SettingsFixture;

TEST_F(UnitDlg, FitsInTheHeightOfTheMainWindow) {
    CSetUnitDlg dlg;
    // The size hint comes from the layout, so the dialog need not be shown.
    EXPECT_LT(dlg.sizeHint().height(), 768) << "the main window opens 768 pixels high";
}

// A radio stands for a position, and the number of digits it means depends on the unit system.
// Position 0 is 0 digits for Pr and 1 for C in SI units, but 1 and 2 in gravitational units, so
// the stored digits change while the chosen radio stays.
TEST_F(UnitDlg, ThePrAndCRadiosMeanDigitsByTheChosenUnitSystem) {
    CSetUnitDlg dlg;
    EXPECT_TRUE(dlg.m_pSI->isChecked());
    EXPECT_EQ(dlg.m_pDigitPr[0]->text(), QStringLiteral("0桁"));
    EXPECT_EQ(dlg.m_pDigitC[0]->text(), QStringLiteral("1桁"));
    EXPECT_FALSE(dlg.m_pCoef->isEnabled());
    dlg.m_pDigitPr[0]->setChecked(true);
    dlg.m_pDigitC[0]->setChecked(true);
    dlg.m_pDigitFs[2]->setChecked(true);
    dlg.m_pDigitFai[0]->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    // The queries read back the radios set above: 25 for Pr, 3 for C, 13 for Fs and 10 for Fai. Fs
    // position 2 gives 4 digits.
    EXPECT_EQ(CUnitFilter::ValidDigit(25), 0);
    EXPECT_EQ(CUnitFilter::ValidDigit(3), 1);
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 4);
    EXPECT_EQ(CUnitFilter::ValidDigit(10), 0);
    EXPECT_TRUE(frame.bModified);

    // Built after the first OK, so it has to find position 0 again from the 0 digits stored for
    // Pr.
    CSetUnitDlg grav;
    EXPECT_TRUE(grav.m_pDigitPr[0]->isChecked());
    // click() also emits the clicked signal, which setChecked() does not, so this acts like a real
    // press of the radio.
    grav.m_pGrav->click();
    EXPECT_EQ(grav.m_pDigitPr[0]->text(), QStringLiteral("1桁"));
    EXPECT_EQ(grav.m_pDigitC[0]->text(), QStringLiteral("2桁"));
    EXPECT_EQ(grav.m_pDigitST[0]->text(), QStringLiteral("4桁"));
    EXPECT_EQ(grav.m_pGroupPr->title(), QStringLiteral("抑止力 Pr (tf/m)"));
    EXPECT_TRUE(grav.m_pCoef->isEnabled());
    // Switching from SI makes the coefficient necessary, and its first entry is stored as 0
    // digits.
    grav.m_pCoef->setCurrentIndex(0);
    ASSERT_TRUE(grav.OnOK());
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 0);
    EXPECT_EQ(CUnitFilter::ValidDigit(25), 1);
    EXPECT_EQ(CUnitFilter::ValidDigit(3), 2);
    EXPECT_EQ(CUnitFilter::GetCoefDigit(), 0);

    // opened in gravitational units the same settings show on the same radios
    CSetUnitDlg again;
    EXPECT_TRUE(again.m_pGrav->isChecked());
    EXPECT_TRUE(again.m_pDigitPr[0]->isChecked());
    EXPECT_TRUE(again.m_pDigitC[0]->isChecked());
}

TEST_F(UnitDlg, TheCoefficientIsNeededOnlyWhileTheSystemDiffersFromTheOpening) {
    CSetUnitDlg dlg;
    dlg.m_pGrav->click();
    EXPECT_TRUE(dlg.m_pCoef->isEnabled());
    EXPECT_TRUE(dlg.m_pCoefLabels[0]->isEnabled());
    // Index -1 leaves the box with no selection. As the dialog opened in SI and now stands on
    // gravitational units, OK must refuse and store nothing.
    dlg.m_pCoef->setCurrentIndex(-1);
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("(t) <-> (kN) の変換係数が設定されていません。")});
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    EXPECT_FALSE(frame.bModified);

    // Back on the opening system the coefficient is not needed, so OK succeeds with the box still
    // empty. The stored coefficient keeps its 5 digits instead of taking over the missing
    // selection.
    dlg.m_pSI->click();
    EXPECT_FALSE(dlg.m_pCoef->isEnabled());
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    EXPECT_EQ(CUnitFilter::GetCoefDigit(), 5);
}

TEST_F(UnitDlg, RoundingSettingsFollowTheCheckBoxAndAreStored) {
    // Switched off before the dialog is built, so that the groups start disabled and ticking the
    // box has a visible effect.
    CUnitFilter::EnableRoundValue(0);
    CSetUnitDlg dlg;
    EXPECT_FALSE(dlg.m_pGroupRoundFs->isEnabled());
    dlg.m_pRound->setChecked(true);
    EXPECT_TRUE(dlg.m_pGroupRoundFs->isEnabled());
    EXPECT_TRUE(dlg.m_pGroupRoundST->isEnabled());
    EXPECT_TRUE(dlg.m_pRoundFs[1]->isChecked()); // the default: Fs rounded down
    // Each group gets a different position (0, 2 and 1), so values stored under the wrong kind
    // would be noticed. The second digit radio of the slice forces is what GetSameDigitRound
    // reports as 1.
    dlg.m_pRoundST[0]->setChecked(true);
    dlg.m_pRoundFs[2]->setChecked(true);
    dlg.m_pRoundPr[1]->setChecked(true);
    dlg.m_pDigitST[1]->setChecked(true);
    dlg.m_pCFaiRoundup->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(CUnitFilter::IsEnableRoundValue(), 1);
    EXPECT_EQ(CUnitFilter::GetRoundType(), 0);
    EXPECT_EQ(CUnitFilter::GetRoundTypeFs(), 2);
    EXPECT_EQ(CUnitFilter::GetRoundTypePr(), 1);
    EXPECT_EQ(CUnitFilter::GetSameDigitRound(), 1);
    EXPECT_EQ(CUnitFilter::GetCFaiRoundup(), 1);
}

TEST_F(UnitDlg, CancelChangesNothing) {
    {
        CSetUnitDlg dlg;
        dlg.m_pGrav->click();
        dlg.m_pDigitFs[0]->setChecked(true);
        dlg.m_pRound->setChecked(false);
        // Closes without a modal loop; reject() works on a dialog that was never shown.
        dlg.reject();
    }
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 3);
    EXPECT_EQ(CUnitFilter::IsEnableRoundValue(), 1);
    EXPECT_FALSE(frame.bModified);
}

// ---------------------------------------------------------------------------------------------
// Slice width

using SliceWidthDlg = SettingsFixture;

TEST_F(SliceWidthDlg, StoresTheWidthAndItsUseAndRefusesAnEmptyWidth) {
    // Set before the constructor and different from the defaults, so the checks show that the
    // dialog reads the statics.
    CSliceList::m_regDist = 2.0;
    CSliceList::m_bEnRegDist = 0;
    CSliceList::m_regMinimumDist = 0.00001;
    CSetSliceWidthDlg dlg;
    EXPECT_FALSE(dlg.m_pEnable->isChecked());
    EXPECT_FALSE(dlg.m_pWidth->isEnabled());
    // The minimum width has a box that is ticked but hidden. OK must leave the 0.00001 behind it
    // as it was.
    EXPECT_TRUE(dlg.m_pMinimum->isHidden());
    EXPECT_TRUE(dlg.m_pMinimum->isChecked());
    dlg.m_pEnable->setChecked(true);
    EXPECT_TRUE(dlg.m_pWidth->isEnabled());

    // An empty field is refused before anything is stored, so the ticked use flag does not reach
    // the static either.
    dlg.m_pWidth->clear();
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("値が未入力です。")});
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 2.0);
    EXPECT_EQ(CSliceList::m_bEnRegDist, 0);
    EXPECT_FALSE(frame.bModified);

    dlg.m_pWidth->SetValue(0.0); // a width of 0 is accepted
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 0.0);
    EXPECT_EQ(CSliceList::m_bEnRegDist, 1);
    EXPECT_DOUBLE_EQ(CSliceList::m_regMinimumDist, 0.00001);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(SliceWidthDlg, CancelChangesNothing) {
    {
        CSetSliceWidthDlg dlg;
        // Both entries differ from the defaults of 1.0 and in use, so any write on closing would
        // show.
        dlg.m_pEnable->setChecked(false);
        dlg.m_pWidth->SetValue(7.0);
        dlg.reject();
    }
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 1.0);
    EXPECT_EQ(CSliceList::m_bEnRegDist, 1);
}

// ---------------------------------------------------------------------------------------------
// Grid

using GridDlg = SettingsFixture;

TEST_F(GridDlg, ShowsTheRangeWithItsWidthsAndStoresTheEndsInOrder) {
    // The X width is 90.34 - (-10) = 100.34, shown with one decimal as 100.3; the Y width is 45 -
    // 5 = 40.0. With one end empty the width text is empty as well.
    List()->m_dXmin = -10.0;
    List()->m_dXmax = 90.34;
    List()->m_dYmin = 5.0;
    List()->m_dYmax = 45.0;
    List()->m_nGridMode = 2;
    CShowGridDlg dlg(List());
    EXPECT_TRUE(dlg.m_pMode[2]->isChecked());
    EXPECT_DOUBLE_EQ(dlg.m_pX1->GetValue(), -10.0);
    EXPECT_DOUBLE_EQ(dlg.m_pY2->GetValue(), 45.0);
    EXPECT_DOUBLE_EQ(dlg.m_pY1->GetValue(), 5.0);
    EXPECT_EQ(dlg.m_pWidthX->text(), QStringLiteral("100.3"));
    EXPECT_EQ(dlg.m_pWidthY->text(), QStringLiteral("40.0"));
    dlg.m_pX2->clear();
    EXPECT_EQ(dlg.m_pWidthX->text(), QString());

    // the ends entered the wrong way round
    dlg.m_pX1->SetValue(50.0);
    dlg.m_pX2->SetValue(-20.0);
    dlg.m_pY1->SetValue(60.0);
    dlg.m_pY2->SetValue(0.0);
    // The width is the distance between the ends whatever their order: from 50 to -20 it is 70.0.
    EXPECT_EQ(dlg.m_pWidthX->text(), QStringLiteral("70.0"));
    dlg.m_pGridX->SetValue(5.0);
    dlg.m_pLabelY->SetValue(20.0);
    dlg.m_pMode[0]->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    const CConditionList* cl = List();
    // Listed as left, right, top, bottom. OK has sorted each pair, so X runs from -20 to 50 and Y
    // from 0 to 60, and a swapped end fails the comparison as a whole.
    const std::array<double, 4> range = {cl->m_dXmin, cl->m_dXmax, cl->m_dYmax, cl->m_dYmin};
    EXPECT_EQ(range, (std::array<double, 4>{-20.0, 50.0, 60.0, 0.0}));
    EXPECT_DOUBLE_EQ(cl->m_dGridX, 5.0);
    EXPECT_DOUBLE_EQ(cl->m_dLabelY, 20.0);
    EXPECT_EQ(cl->m_nGridMode, 0);
    EXPECT_TRUE(frame.bModified);
}

// The mode is stored like the numbers, but changing it alone must not mark the site as modified.
TEST_F(GridDlg, TheDisplayModeAloneDoesNotMarkTheSite) {
    CShowGridDlg dlg(List());
    dlg.m_pMode[2]->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(List()->m_nGridMode, 2);
    EXPECT_FALSE(frame.bModified);
}

TEST_F(GridDlg, AnEmptyNumberIsRefusedAndCancelChangesNothing) {
    CShowGridDlg dlg(List());
    // A valid change next to the emptied field: the refusal must hold back this value too, so the
    // left end stays at 0.0.
    dlg.m_pX1->SetValue(-5.0);
    dlg.m_pGridY->clear();
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("未入力の欄があります")});
    EXPECT_DOUBLE_EQ(List()->m_dXmin, 0.0);
    EXPECT_DOUBLE_EQ(List()->m_dGridY, 10.0);
    dlg.reject();
    EXPECT_DOUBLE_EQ(List()->m_dXmin, 0.0);
    EXPECT_FALSE(frame.bModified);
}

// ---------------------------------------------------------------------------------------------
// Slice information

using SliceInfoDlg = SettingsFixture;

// The dialog has eleven items and SHOWINFO twelve flags: item i belongs to flags[i + 1], and
// flags[0] is the switch for the display as a whole. flags[11] set here must therefore tick item
// 10.
TEST_F(SliceInfoDlg, CopiesTheElevenItemsAndSetsTheFirstFlagFromThem) {
    SHOWINFO info;
    info.Init();
    info.flags[0] = 1;
    info.flags[11] = 1;
    CShowSliceInfoDlg dlg;
    dlg.SetData(info);
    EXPECT_TRUE(dlg.m_pItems[3]->isChecked());  // slice number
    EXPECT_TRUE(dlg.m_pItems[10]->isChecked()); // coordinates
    EXPECT_FALSE(dlg.m_pItems[0]->isChecked());
    EXPECT_EQ(dlg.m_pItems[10]->text(), QStringLiteral("XY 座標"));

    // info still has flags[0] at 1 from above, so the 0 expected afterwards shows that GetData
    // derives it from the items instead of keeping it.
    dlg.OnAllOff();
    dlg.GetData(info);
    EXPECT_EQ(info.flags[0], 0);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(info.flags[i], 0) << i;

    dlg.OnAllOn();
    // One item off is not enough to clear flags[0]; item 4 shows up as flags[5].
    dlg.m_pItems[4]->setChecked(false);
    dlg.GetData(info);
    EXPECT_EQ(info.flags[0], 1);
    EXPECT_EQ(info.flags[5], 0);
    EXPECT_EQ(info.flags[1], 1);
}

// ---------------------------------------------------------------------------------------------
// Slip-surface extension

using SlideStretchDlg = SettingsFixture;

// Index 0 of the paired controls is the tail and index 1 the head. The tail opens with kind 2, the
// kind that takes an angle, and with strength 3; the head has the reset values, so its angle is
// disabled and its keep box is ticked.
TEST_F(SlideStretchDlg, OpensWithTheStaticsAndStoresKindsAnglesAndStrengths) {
    CSpSlideFace::stretchTypeTail = 2;
    CSpSlideFace::stretchAngleTail = 30.0;
    CSpSlideFace::stretchStrengthTail = 3;
    CSlideStretchDlg dlg;
    EXPECT_TRUE(dlg.m_pTail[2]->isChecked());
    EXPECT_TRUE(dlg.m_pTailAngle->isEnabled());
    EXPECT_FALSE(dlg.m_pHeadAngle->isEnabled());
    EXPECT_FALSE(dlg.m_pKeep[0]->isChecked());
    EXPECT_TRUE(dlg.m_pStrength[0]->isEnabled());
    EXPECT_EQ(dlg.m_pStrengthText[0]->text(), QStringLiteral("地層値 C = 0"));
    EXPECT_TRUE(dlg.m_pKeep[1]->isChecked());
    EXPECT_FALSE(dlg.m_pStrength[1]->isEnabled());
    EXPECT_EQ(dlg.m_pStrengthText[1]->text(), QString());

    // Moves the angle kind from the tail to the head, so the enabled state of both angle fields
    // has to follow.
    dlg.m_pTail[1]->setChecked(true);
    EXPECT_FALSE(dlg.m_pTailAngle->isEnabled());
    dlg.m_pHead[2]->setChecked(true);
    EXPECT_TRUE(dlg.m_pHeadAngle->isEnabled());
    dlg.m_pHeadAngle->SetValue(15.0);
    // With the keep box cleared the head can get a strength of its own, which the button then asks
    // for in a second dialog.
    dlg.m_pKeep[1]->setChecked(false);
    // the strength dialog answers with "逆算"
    InputHost().runModal = [](QDialog* d) {
        auto* strength = dynamic_cast<CInputSlideFaceStrengthDlg*>(d);
        if (!strength)
            return static_cast<int>(QDialog::Rejected);
        // No strength has been chosen for the head yet, so the second dialog opens with -1.
        EXPECT_EQ(strength->GetType(), -1);
        // Choosing a type closes the strength dialog, so its result is already set when the
        // handler returns it.
        strength->OnTypeButton(0);
        return strength->result();
    };
    dlg.OnStrengthButton(1);
    EXPECT_EQ(dlg.m_pStrengthText[1]->text(), QStringLiteral("逆算"));
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(CSpSlideFace::stretchTypeTail, 1);
    EXPECT_EQ(CSpSlideFace::stretchTypeHead, 2);
    EXPECT_DOUBLE_EQ(CSpSlideFace::stretchAngleHead, 15.0);
    EXPECT_EQ(CSpSlideFace::stretchStrengthTail, 3);
    EXPECT_EQ(CSpSlideFace::stretchStrengthHead, 0);
    // These settings are statics of the library and not site data, so OK does not mark the site.
    EXPECT_FALSE(frame.bModified);
}

TEST_F(SlideStretchDlg, AnUnchangedBoxStoresMinusOneAndCancelStoresNothing) {
    // A strength other than -1 is needed so that a tick of the keep box has something to replace.
    CSpSlideFace::stretchStrengthTail = 4;
    {
        CSlideStretchDlg dlg;
        dlg.m_pKeep[0]->setChecked(true);
        dlg.m_pTail[3]->setChecked(true);
        dlg.reject();
    }
    EXPECT_EQ(CSpSlideFace::stretchStrengthTail, 4);
    EXPECT_EQ(CSpSlideFace::stretchTypeTail, 0);
    CSlideStretchDlg dlg;
    dlg.m_pKeep[0]->setChecked(true);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(CSpSlideFace::stretchStrengthTail, -1);
}

// ---------------------------------------------------------------------------------------------
// Through the engine

// A slope of one soil (topography recognised down to y = 0) with a three-point arc slip surface.
struct SlopeSite {
    CConditionList* list;
    CCase cs;
    CStratumProp* soil;

    // Reuses the first topography and the first slip surface of the site, so both shapes must
    // already exist in the list. The order matters: the polygons are made from the finished ground
    // line, the soil is assigned to the polygons, and the case is set up last.
    explicit SlopeSite(CConditionList* siteList) : list(siteList) {
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        topo->RemoveAll();
        for (auto [x, y] : {std::pair{0.0, 20.0}, {20.0, 20.0}, {40.0, 10.0}, {60.0, 10.0}})
            topo->Add(x, y);
        CShapeArray lines;
        // The ground line is the only line, so no stratum boundary divides the area above the
        // base.
        lines.Add(topo);
        topo->SetPolyArray(lines.CreatePolygon(0.0));
        soil = list->AddNewStratumProp();
        soil->m_strName = QStringLiteral("soil");
        soil->m_dGammaT = soil->m_dGammaSat = 18.0;
        soil->m_dC = 10.0;
        soil->m_dFai = 20.0;
        for (CShape* s : *topo->GetPolyArray()) {
            auto* poly = static_cast<CSpStratum*>(s);
            // A stratum carries both the id and the pointer of its soil, and both are set to the
            // same one.
            poly->SetPropID(0);
            poly->SetPropPtr(soil);
        }
        auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
        face->RemoveAll();
        // Both ends lie on the ground: y = 20 at x = 12 and y = 10 at x = 48. The middle point at
        // x = 30 is 7 below the ground, which is at 15 there.
        for (auto [x, y] : {std::pair{12.0, 20.0}, {30.0, 8.0}, {48.0, 10.0}})
            face->Add(x, y);
        face->SetStrengthSize(3);
        face->SetStyle(0, 1);
        for (int i = 0; i < 3; ++i)
            face->SetStrengthType(i, 2);
        // The case is initialised from the list before its shapes are switched on; only active
        // shapes take part.
        cs.Init(list);
        for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE})
            cs.SetActive(kind, 0, TRUE);
        cs.m_nCalcKind = CALC_FELLENIUS;
        cs.SetQuake(0);
    }

    // The ordinary Fs and the number of slices.
    std::pair<double, int> Compute() {
        // The slices are built anew at each call, so a width or precision just stored by a dialog
        // is applied.
        CSliceList slices;
        EXPECT_EQ(slices.SetSliceArray(list, &cs), 0);
        CCalcDriver drv;
        drv.SetDataPtr(&cs, list);
        drv.CreateCalc(&cs);
        double r[4];
        // Four results come back, of which the tests use only the first, the ordinary Fs.
        drv.KeisanFsPr(&r[0], &r[1], &r[2], &r[3], 1.2, 1.0, &slices);
        return {r[0], slices.GetSize()};
    }
};

using SettingsInEngine = SettingsFixture;

TEST_F(SettingsInEngine, TheSliceWidthOfTheDialogChangesTheSlicesAndFs) {
    SlopeSite site(List());
    // An ASSERT inside a lambda leaves only the lambda, and needs one without a return value.
    auto setWidth = [](bool on, double width) {
        CSetSliceWidthDlg dlg;
        dlg.m_pEnable->setChecked(on);
        dlg.m_pWidth->SetValue(width);
        ASSERT_TRUE(dlg.OnOK());
    };
    // The slip surface spans 48 - 12 = 36, so a greatest width of 4.0 needs at least 9 slices and
    // one of 0.5 at least 72.
    setWidth(true, 4.0);
    const auto [fsWide, nWide] = site.Compute();
    setWidth(true, 0.5);
    const auto [fsNarrow, nNarrow] = site.Compute();
    EXPECT_GT(nNarrow, nWide);
    // Guards the comparison below: an Fs of zero from a calculation that did not run would also
    // differ from another value.
    EXPECT_GT(fsWide, 0.5);
    EXPECT_NE(fsNarrow, fsWide);
    // without the greatest width the stored width no longer counts
    setWidth(false, 0.5);
    EXPECT_LT(site.Compute().second, nNarrow);
}

TEST_F(SettingsInEngine, ThePrecisionOfTheDialogChangesTheShownAndComputedFs) {
    SlopeSite site(List());
    // fsPosition 0, 1 and 2 mean 2, 3 and 4 digits for Fs. Every call sets all the controls
    // involved, so nothing carries over from the call before.
    auto choose = [](int fsPosition, bool round, bool twoDigitForces) {
        CSetUnitDlg dlg;
        dlg.m_pDigitFs[fsPosition]->setChecked(true);
        dlg.m_pRound->setChecked(round);
        dlg.m_pRoundST[0]->setChecked(true); // slice forces rounded up
        dlg.m_pDigitST[twoDigitForces ? 1 : 0]->setChecked(true);
        ASSERT_TRUE(dlg.OnOK());
    };
    choose(2, false, false);
    // Computed with rounding switched off, so it serves as the reference for all later runs.
    const double exact = site.Compute().first;
    // Counts the characters after the decimal point of the text shown for Fs.
    EXPECT_EQ(CUnitFilter::ValidValStr(exact, 13).section(QLatin1Char('.'), 1).size(), 4);
    choose(0, false, false);
    EXPECT_EQ(CUnitFilter::ValidValStr(exact, 13).section(QLatin1Char('.'), 1).size(), 2);
    // With rounding off the number of digits affects only the text; the computed Fs must stay the
    // same.
    EXPECT_DOUBLE_EQ(site.Compute().first, exact);

    // rounding the slice forces during the calculation moves Fs, differently at their two precisions
    choose(1, true, false);
    const double fine = site.Compute().first;
    choose(1, true, true);
    const double coarse = site.Compute().first;
    EXPECT_NE(fine, exact);
    EXPECT_NE(coarse, fine);
}

} // namespace
