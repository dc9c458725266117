// The application's unit and slip-extension commands run their dialogs (answered here through the
// input host) and then convert the site or redraw every view.
#include "Site.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinApp.h"
#include "DVKwinView.h"
#include "InputHost.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SettingsDlgs.h"
#include "Shapes.h"
#include "SystemDataFolder.h"
#include "UnitFilter.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sends commands to a hidden application through OnCmdMsg and answers their dialogs by code: the
// hook in InputHost().runModal receives the dialog, sets its controls, calls OnOK and returns the
// result the command goes on with. Questions asked afterwards take their answers from the message
// recorder. The hook, the unit filter and the statics of the case and slip face classes outlive
// the application, so TearDown puts them back. The test site is declared before the application
// and is therefore destroyed after it.
class AppSettingsCommands : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program")),
                                     m_dir.filePath(QStringLiteral("user")));
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetDefault();
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        // Messages and a modified mark left by the start-up are cleared, so that the tests see
        // what their own command does.
        m_rec.Clear();
        testSite->bModified = false;
    }
    void TearDown() override {
        InputHost().runModal = nullptr;
        // Ending the application still writes settings files, so the temporary folders must stay
        // set until it has returned.
        m_app.ExitInstance();
        CCase::ResetStatics();
        CUnitFilter::EnableSIUnit(1);
        CUnitFilter::SetDefault();
        CSpSlideFace::stretchTypeTail = 0;
        SystemDataFolder::SetFolders(QString(), QString());
    }
    // The unit dialog's answer: f sets its controls; OK when f says so.
    void AnswerUnitDialog(std::function<bool(CSetUnitDlg*)> f) {
        // f is copied into the hook because the hook outlives this call. The conditions are
        // evaluated from left to right: a dialog of another kind fails the cast and is rejected,
        // and OnOK runs just when f returns true.
        InputHost().runModal = [f](QDialog* d) {
            auto* dlg = dynamic_cast<CSetUnitDlg*>(d);
            return static_cast<int>(dlg && f(dlg) && dlg->OnOK() ? QDialog::Accepted : QDialog::Rejected);
        };
    }

    QTemporaryDir m_dir;
    CMessageBoxRecorder m_rec;
    CDVKwinApp m_app;
};

TEST_F(AppSettingsCommands, ChangingTheUnitSystemAsksAndConvertsTheSite) {
    testSite->pConditionList->m_dSpecC[0] = 20.0;
    AnswerUnitDialog([](CSetUnitDlg* dlg) {
        dlg->m_pGrav->click();
        dlg->m_pCoef->setCurrentIndex(0); // 10
        return true;
    });
    // Queued before the command because the question comes inside it, once the dialog has been
    // accepted.
    m_rec.QueueAnswer(IDOK);
    ASSERT_TRUE(m_app.OnCmdMsg(ID_UNIT_SETTINGS, nullptr));
    ASSERT_EQ(m_rec.Texts().size(), 1);
    EXPECT_TRUE(
        m_rec.Texts()[0].startsWith(QStringLiteral("換算係数 10 によって (N)から (tf)に値を換算します。")));
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 0);
    // The chosen coefficient of 10 divides the stored value: 20.0 becomes 2.0.
    EXPECT_NEAR(testSite->pConditionList->m_dSpecC[0], 2.0, 1e-9);
    EXPECT_TRUE(testSite->bModified);
}

// The unit system and the precision are stored independently. Cancelling the question keeps SI and
// the 20.0, yet the third digit button still takes effect and ValidDigit(13) becomes 4.
TEST_F(AppSettingsCommands, DecliningTheConversionKeepsTheSystemButTheNewPrecision) {
    testSite->pConditionList->m_dSpecC[0] = 20.0;
    AnswerUnitDialog([](CSetUnitDlg* dlg) {
        dlg->m_pGrav->click();
        dlg->m_pDigitFs[2]->setChecked(true);
        return true;
    });
    m_rec.QueueAnswer(IDCANCEL);
    m_app.OnCmdMsg(ID_UNIT_SETTINGS, nullptr);
    EXPECT_EQ(CUnitFilter::IsEnableSIUnit(), 1);
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 4);
    EXPECT_DOUBLE_EQ(testSite->pConditionList->m_dSpecC[0], 20.0);
}

TEST_F(AppSettingsCommands, AnUnchangedSystemOnlyMarksTheSiteAndCancelDoesNothing) {
    AnswerUnitDialog([](CSetUnitDlg* dlg) {
        dlg->m_pDigitFs[0]->setChecked(true);
        // Returning false stands for Cancel: OnOK is not called, so the checked button has no
        // effect and the default of 3 digits remains.
        return false;
    });
    m_app.OnCmdMsg(ID_UNIT_SETTINGS, nullptr);
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 3);
    EXPECT_FALSE(testSite->bModified);

    AnswerUnitDialog([](CSetUnitDlg* dlg) {
        dlg->m_pDigitFs[0]->setChecked(true);
        return true;
    });
    m_app.OnCmdMsg(ID_UNIT_SETTINGS, nullptr);
    // With the system unchanged there is nothing to convert, so no question may appear even though
    // the site is marked as modified.
    EXPECT_TRUE(m_rec.Texts().isEmpty());
    EXPECT_EQ(CUnitFilter::ValidDigit(13), 2);
    EXPECT_TRUE(testSite->bModified);
}

TEST_F(AppSettingsCommands, SlipExtensionStoresTheSettingsMarksTheSiteAndRedrawsTheViews) {
    CDVKwinView* view = m_app.GetMainFrame()->GetActiveCaseView();
    ASSERT_NE(view, nullptr);
    // Start-up may already have drawn the view, so the growth of this count is what matters, not
    // its value.
    const int redraws = view->GetRedrawCount();
    InputHost().runModal = [](QDialog* d) {
        auto* dlg = dynamic_cast<CSlideStretchDlg*>(d);
        if (!dlg)
            return static_cast<int>(QDialog::Rejected);
        dlg->m_pTail[1]->setChecked(true);
        return static_cast<int>(dlg->OnOK() ? QDialog::Accepted : QDialog::Rejected);
    };
    ASSERT_TRUE(m_app.OnCmdMsg(ID_SLIDE_STRETCH, nullptr));
    EXPECT_EQ(CSpSlideFace::stretchTypeTail, 1);
    EXPECT_GT(view->GetRedrawCount(), redraws);
    EXPECT_TRUE(testSite->bModified);
}

} // namespace
