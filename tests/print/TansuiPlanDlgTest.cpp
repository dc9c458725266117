// The impounded-water calculation on the case's slip surface from the menu: the command opens the
// method's dialog on the view's case, "計算開始" computes the chosen levels, each row is the
// specified-slip calculation of the case in that water state, and a row opens the result dialog of
// the level's state.
#include "../app/SiteFrameFixture.h"
#include "../DVKplan/TansuiReference.h"

#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "PrintCommands.h"
#include "Taisakukou.h"
#include "TansuiPlanDlg.h"
#include "resource.h"
#include "Site.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// Runs the impounded-water command with both of its modal steps replaced by callbacks: one fills
// in and operates the method's dialog, the other collects the text of result dialogs. Everything
// happens inside ExecuteCommand, after which the test reads the stored results and compares them
// with separately computed reference values. The callbacks are shared beyond the fixture, so they
// are set in SetUp and taken out in TearDown.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class TansuiPlanDlgTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        // The runner stands in for the dialog's modal loop, so the method number is noted while
        // the dialog is up. The cast below holds because the tests execute only the command that
        // opens a CTansuiPlanDlg.
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            methodDuring = view->GetTaisakukou()->GetMethod();
            if (inDialog)
                inDialog(static_cast<CTansuiPlanDlg&>(dlg));
            return 0;
        });
        CalcDialogs().runModal = [this](QDialog* dlg) {
            if (auto* r = dynamic_cast<CCalcSafetyRateDlg*>(dlg))
                resultTexts.push_back(r->ValuesText());
            return 0;
        };
    }
    // Both callbacks capture this, so they must be gone before the fixture is destroyed.
    void TearDown() override {
        CPlanMethodDlg::SetModalRunner(previous);
        CalcDialogs().runModal = nullptr;
        SiteFrameFixture::TearDown();
    }

    CDVKwinView* view = nullptr;
    CPlanMethodDlg::ModalRunner previous;
    std::function<void(CTansuiPlanDlg&)> inDialog;
    // Neither 5, the number during the dialog, nor -1, the number after it: a runner that was
    // never called leaves -2 and shows.
    int methodDuring = -2;
    QStringList resultTexts;
};

TEST_F(TansuiPlanDlgTest, MenuRunGivesEachLevelTheSpecifiedSlipValuesOfItsWaterState) {
    ASSERT_TRUE(frame->CommandState(ID_AUTO_TANSUI).m_bEnabled);
    CCase* theCase = view->GetCase();
    // The levels are fractions of the site's height range. With a range from 0 to 30 they would be
    // 21, 18, 15, 12 and 9.
    const double y0 = OpenSite().pConditionList->m_dYmin, dy = OpenSite().pConditionList->m_dYmax - y0;
    // highest, A, B, C, lowest; A is not a rising level and the highest is not a falling one
    const double levels[5] = {y0 + 0.7 * dy, y0 + 0.6 * dy, y0 + 0.5 * dy, y0 + 0.4 * dy, y0 + 0.3 * dy};
    // Cleared so that the check at the end proves the run itself set it.
    OpenSite().bModified = false;
    CMessageBoxRecorder boxes;
    inDialog = [&](CTansuiPlanDlg& dlg) {
        EXPECT_FALSE(dlg.Button(CPlanMethodDlg::IDC_PRINT)->isEnabled());
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click(); // nothing chosen yet: refused
        EXPECT_EQ(dlg.Grid()->rowCount(), 0);
        for (int i = 0; i < 5; ++i) {
            // Seventeen significant digits bring a double back unchanged from text, which the
            // exact comparison of dWL below needs.
            dlg.m_pElevation[i]->setText(QString::number(levels[i], 'g', 17));
            // Each direction leaves out one of the five levels, i = 1 for rising and i = 0 for
            // falling, which gives 4 + 4 = 8 rows.
            dlg.m_pUp[i]->setChecked(i != 1);
            dlg.m_pDown[i]->setChecked(i != 0);
            dlg.m_pRest[i]->setText(QStringLiteral("50"));
        }
        dlg.m_pPlanFsN->setText(QStringLiteral("1.2"));
        dlg.m_pKhUp->setText(QStringLiteral("0.15"));
        dlg.m_pKhDown->setText(QStringLiteral("0.1"));
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        // A failed ASSERT leaves only this lambda and the test body goes on, so the sizes are
        // asserted again on the stored results.
        ASSERT_EQ(dlg.Grid()->rowCount(), 8);
        EXPECT_TRUE(dlg.Button(CPlanMethodDlg::IDC_PRINT)->isEnabled());
        EXPECT_EQ(dlg.Grid()->item(0, 1)->text(), QStringLiteral("上昇時"));
        EXPECT_EQ(dlg.Grid()->item(4, 1)->text(), QStringLiteral("下降時"));
        // Rows 0 to 3 are rising and 4 to 7 falling, so row 5 is down[1], the state at level B.
        emit dlg.Grid()->cellDoubleClicked(5, 2); // the second falling level
    };
    ASSERT_TRUE(frame->ExecuteCommand(ID_AUTO_TANSUI));
    EXPECT_EQ(methodDuring, 5);
    CTaisakukou* works = view->GetTaisakukou();
    EXPECT_EQ(works->GetMethod(), -1);
    EXPECT_EQ(works->m_pCurrentCase, theCase);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("計算する水位を選択してください。"));

    // The results are read after the command has returned, so they have to be kept by works and
    // not by the dialog.
    const CTansuiData* data = works->GetTansuiData();
    ASSERT_TRUE(data);
    const auto& up = data->GetTansuiBase()->m_aUp;
    const auto& down = data->GetTansuiBase()->m_aDown;
    ASSERT_EQ(up.size(), 4u);
    ASSERT_EQ(down.size(), 4u);
    // Rising rows run from the lowest level upwards without A, falling rows from A downwards. For
    // i = 1 that is C when rising and B when falling.
    const double upLevels[4] = {levels[4], levels[3], levels[2], levels[0]};
    for (int falling = 0; falling < 2; ++falling)
        for (size_t i = 0; i < 4; ++i) {
            const CTansuiResult& row = *(falling ? down : up)[i];
            const double wl = falling ? levels[i + 1] : upLevels[i];
            SCOPED_TRACE(testing::Message() << "falling " << falling << " WL " << wl);
            // A falling reference takes the highest level beside wl, with the 50 and 0.1 entered.
            // A rising one takes wl twice, with 0.0 and 0.15, so the 50 typed for that level must
            // not affect a rising row.
            const PondingValues ref =
                falling ? PondingReference(*theCase, OpenSite().pConditionList, 0, wl, levels[0], 50.0, 0.1,
                                           1.2, theCase->m_dPlanFsQuake)
                        : PondingReference(*theCase, OpenSite().pConditionList, 0, wl, wl, 0.0, 0.15, 1.2,
                                           theCase->m_dPlanFsQuake);
            EXPECT_EQ(row.dWL, wl);
            ASSERT_TRUE(isvalids(row.dFsN));
            EXPECT_NEAR(row.dFsN, ref.fsN, 1e-9);
            EXPECT_NEAR(row.dPrN, ref.prN, 1e-9);
        }
    // the result dialog of the second falling level shows that state's Fs
    ASSERT_EQ(resultTexts.size(), 1);
    // One double click must give exactly one result text, and it is searched for the Fs of down[1]
    // to three decimals.
    EXPECT_TRUE(resultTexts[0].contains(QString::number(down[1]->dFsN, 'f', 3)))
        << resultTexts[0].toStdString();
    // the run marks the site changed
    EXPECT_TRUE(OpenSite().bModified);
}

TEST_F(TansuiPlanDlgTest, WithoutItsDialogTheCommandIsOff) {
    // The registration belongs to the class and not to one frame, so Install has to put it back
    // for tests that run later in the same process.
    CTaisakukou::SetMethodDialog(5, nullptr);
    EXPECT_FALSE(frame->CommandState(ID_AUTO_TANSUI).m_bEnabled);
    CTansuiPlanDlg::Install();
    EXPECT_TRUE(frame->CommandState(ID_AUTO_TANSUI).m_bEnabled);
}

} // namespace
