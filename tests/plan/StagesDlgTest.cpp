// The dialog of the planned cut reached through ShowDlg: the choice of the case
// before the works among the view's cases, a refused form that leaves the plan, a run into the grid,
// the chosen stage shown in the view and the preview cleared on closing.
#include "StagesDlg.h"

#include "PlanStages.h"
#include "ReservoirSite.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"

#include "FakePlanView.h"
#include "MessageBox.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

class StagesDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStagesDialogs();
        before = site.cs;
        before.SetCaseName(QStringLiteral("施工前"));
        works.m_pCurrentCase = &site.cs;
        view.cases = {&site.cs, &before};
    }
    void TearDown() override {
        works.CloseAllModelessDialog();
        for (int m : {10, 11})
            CTaisakukou::SetMethodDialog(m, nullptr);
    }
    CStagesDlg* Show(int method) {
        EXPECT_TRUE(works.State().Start(method));
        EXPECT_EQ(works.ShowDlg(&view, site.list.get(), nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<CStagesDlg*>(w); dlg && dlg->isVisible())
                return dlg;
        return nullptr;
    }

    ReservoirSite site;
    CCase before;
    CTaisakukou works;
    CFakePlanView view;
};

TEST_F(StagesDlgTest, CutRunsOnTheChosenCaseAndShowsTheChosenStage) {
    CMessageBoxRecorder boxes;
    CStagesDlg* dlg = Show(10);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(boxes.Texts(), QStringList()) << "the command asks for the confirmation, not the dialog";
    // the view's case is the one after the works: only the other case is offered
    ASSERT_EQ(dlg->m_pBefore->count(), 1);
    EXPECT_EQ(dlg->m_pBefore->itemText(0), QStringLiteral("施工前"));

    const char* values[] = {"1.2", "35", "31", "1"};
    for (int i = 0; i < 4; ++i)
        dlg->m_pEdit[i]->setText(QString::fromLatin1(values[i]));
    boxes.Clear();
    dlg->m_pBefore->setCurrentIndex(-1);
    dlg->OnCalc();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("施工前のケースを選択してください。")});
    EXPECT_EQ(works.GetProjectLineData(0)->GetBase()->m_aRow.GetSize(), 0) << "a refused form runs nothing";

    dlg->m_pBefore->setCurrentIndex(0);
    dlg->m_pSlip->setCurrentIndex(1);
    dlg->OnCalc();
    const CProjectLineData& d = *works.GetProjectLineData(0);
    EXPECT_EQ(d.GetBase()->m_pCaseBefore, &before);
    EXPECT_EQ(d.GetBase()->m_pCaseAfter, &site.cs);
    EXPECT_EQ(d.m_nSlipAfter, 1);
    ASSERT_EQ(dlg->Grid()->rowCount(), 5);
    const CProjectStageRow* last = d.GetBase()->m_aRow.GetAt(4);
    ASSERT_TRUE(last && last->m_nJudged);
    // after the row number: elevation, Fs, Pr, volume, judgement, remark
    EXPECT_EQ(dlg->Grid()->item(4, 1)->text(), CPlanFormFields::Num(31.0, 3));
    EXPECT_EQ(dlg->Grid()->item(4, 2)->text(), CPlanFormFields::Num(last->m_dFs, 3));
    EXPECT_EQ(dlg->Grid()->item(4, 5)->text(), d.Judge(*last));
    EXPECT_EQ(dlg->Grid()->item(4, 6)->text(), QStringLiteral("切土終了位置"));

    dlg->Grid()->setCurrentCell(2, 0);
    EXPECT_EQ(d.GetBase()->m_nStage, 2);
    EXPECT_EQ(works.GetPreviewGround(), d.GetBase()->m_aStage[2].m_topography);
    dlg->OnClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(works.GetPreviewGround().empty());
    EXPECT_EQ(works.GetMethod(), -1);
}

} // namespace
