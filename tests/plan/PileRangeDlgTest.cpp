// The pile-range dialogs reached through ShowDlg with a real case: the planned Fs into the range of
// the effective resistance, the pile positions into the rows of the kick-up range, both as the
// calculation gives them.
#include "PileRangeDlgs.h"

#include "PlanPileRange.h"
#include "ReservoirSite.h"
#include "Taisakukou.h"

#include "FakePlanView.h"
#include "MessageBox.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// Each test puts the user's actions into inDialog and calls Show. A modal dialog runs them inside
// ShowDlg through the replaced runner, so no event loop waits for input. The fixture's own
// CPlanTrialRunner works on the same case and supplies the expected figures.
class PileRangeDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPileRangeDialogs();
        // The runner is shared by the whole dialog class and this one captures the fixture, so the
        // earlier one is kept and put back in TearDown.
        previous = CPlanMethodDlg::SetModalRunner([this](CPlanMethodDlg& dlg) {
            if (inDialog)
                inDialog(dlg);
            return 0;
        });
        site.cs.m_nCalcKind = 0;
        works.m_pCurrentCase = &site.cs;
        ASSERT_EQ(runner.SetCase(site.cs, site.list.get()), 0);
    }
    void TearDown() override {
        // Registration is static too and would otherwise outlast the fixture.
        for (int m : {7, 8})
            CTaisakukou::SetMethodDialog(m, nullptr);
        CPlanMethodDlg::SetModalRunner(previous);
    }
    int Show(int method) {
        // ShowDlg has no method argument: it goes by the index Start has set, so Start must come
        // first.
        EXPECT_TRUE(works.State().Start(method));
        return works.ShowDlg(&view, site.list.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    ReservoirSite site;
    CTaisakukou works;
    CFakePlanView view;
    CPlanTrialRunner runner;
    std::function<void(CPlanMethodDlg&)> inDialog;
    CPlanMethodDlg::ModalRunner previous;
};

TEST_F(PileRangeDlgTest, EffectiveResistanceRangeRefusesAMissingPlannedFsAndShowsTheRanges) {
    EXPECT_TRUE(CTaisakukou::IsMethodAvailable(7));
    inDialog = [](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CTeikouDlg&>(dlg);
        d.m_pPlanFs->setText(QString());
        {
            // The recorder covers the refused run only: an empty planned Fs gives one message and
            // no row.
            CMessageBoxRecorder boxes;
            d.OnCalc();
            EXPECT_EQ(boxes.Texts().size(), 1);
            EXPECT_EQ(d.Grid()->rowCount(), 0);
        }
        d.m_pPlanFs->setText(QStringLiteral("1.5"));
        d.OnCalc();
        EXPECT_EQ(d.Grid()->rowCount(), 1);
    };
    // The result tells that a dialog was opened; the runner's own 0 does not show through.
    EXPECT_EQ(Show(7), 1);
    EXPECT_EQ(works.GetMethod(), -1);
    CTeikouData expected;
    expected.m_dPlanFs = 1.5;
    // An empty string means success. Only the planned Fs is set, so the same input must give
    // exactly equal figures.
    ASSERT_EQ(CPlanPileRange::RunTeikou(expected, runner), QString());
    const CTeikouData& d = *works.GetTeikouData();
    EXPECT_EQ(d.m_pCase, &site.cs) << "the figures and reports find the case";
    EXPECT_EQ(d.m_dX1Pr, expected.m_dX1Pr);
    EXPECT_EQ(d.m_dX2Pr07, expected.m_dX2Pr07);
    // Two invalid values could also compare equal; this rules that out.
    EXPECT_TRUE(IsValidValue(d.m_dX1Pr));
}

TEST_F(PileRangeDlgTest, KickUpRangeRunsInItsModelessDialog) {
    EXPECT_EQ(Show(8), 1);
    // The modal runner is not involved here: the dialog is still open after Show returns and is
    // found as a child of the view.
    auto* d = view.findChild<CKuihaniDlg*>();
    ASSERT_TRUE(d);
    d->m_pMode->setCurrentIndex(0);
    // From 30 to 50 in steps of 10 gives 30, 40 and 50, hence the three rows below.
    const char* v[] = {"30", "50", "10"};
    for (int i = 0; i < 3; ++i)
        d->m_pEdit[i]->setText(QString::fromUtf8(v[i]));
    d->m_pEdit[14]->setText(QStringLiteral("1.2")); // planned Fs of the whole
    d->OnCalc();
    EXPECT_EQ(d->Grid()->rowCount(), 3);
    const CKuihaniData& k = *works.GetKuihaniData();
    ASSERT_EQ(k.m_mode[0].m_result.GetSize(), 3);
    // The copy carries the inputs the form left in the block, and the direct run then works on the
    // copy.
    CKuihaniData expected = k;
    ASSERT_EQ(CPlanPileRange::RunKuihani(expected, runner), QString());
    for (int i = 0; i < 3; ++i) {
        const CKuihaniResult* r = k.m_mode[0].m_result.GetAt(i);
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->m_dKickFsN, expected.m_mode[0].m_result.GetAt(i)->m_dKickFsN) << i;
        EXPECT_TRUE(IsValidValue(r->m_dKickFsN)) << i;
        EXPECT_TRUE(IsValidValue(r->m_dPrN)) << i;
    }
    // The method index stays set while the modeless dialog is open, so it is closed before the
    // index is checked.
    works.CloseAllModelessDialog();
    EXPECT_EQ(works.GetMethod(), -1);
}

} // namespace
