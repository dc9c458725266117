// The planned cut from the menu on the sample site: the command asks for the confirmation and opens
// the dialog on the view's case with the site's other case to choose as the case before the works;
// the stages run into the case's container and the site saved and reopened has them.
#include "../app/SiteFrameFixture.h"

#include "Site.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "MessageBox.h"
#include "PlanMethodCommands.h"
#include "StagesDlg.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// Takes one site through a whole life: command, calculation, save, reopening, renaming a case, a
// second reopening and deleting that case. The dialog does not block here: ExecuteCommand returns
// while it is visible, and the test then works its fields and handlers directly. Pointers into the
// site hold only until CloseAllCases, so the view and the line data are fetched anew after each
// reopening.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class StagesMenuTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPlanMethodCommands();
    }
};

TEST_F(StagesMenuTest, MenuRunOnTheOtherCaseIsKeptWithTheSite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stages.dw7"));
    // The test saves over its file twice and renames a case in it, so it works on a copy and
    // leaves the shared sample as it is.
    ASSERT_TRUE(QFile::copy(kSample, path));
    ASSERT_TRUE(OpenSitePath(path));
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(frame->CommandState(ID_CHECK_KIRIDO).m_bEnabled);
    // The recorder has to exist before the command runs, because the confirmation is raised inside
    // ExecuteCommand.
    CMessageBoxRecorder boxes;
    EXPECT_TRUE(frame->ExecuteCommand(ID_CHECK_KIRIDO));
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral(
                  "現在選択のケースを施工後地形として、安定度照査を行います。\nよろしいですか？")});
    CStagesDlg* dlg = nullptr;
    // The visibility check matters for the second search below, where a dialog closed earlier may
    // still exist as a hidden top-level widget.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CStagesDlg*>(w); d && d->isVisible())
            dlg = d;
    ASSERT_TRUE(dlg);
    CTaisakukou* works = view->GetTaisakukou();
    // The method number is state of the view's CTaisakukou: 10 while the dialog is open, -1 again
    // after OnClose.
    EXPECT_EQ(works->GetMethod(), 10);
    std::vector<CCase*> cases;
    frame->GetCaseList(&cases, 0);
    ASSERT_EQ(cases.size(), 2u);
    // With exactly two cases, the one that is not the view's is the other, whatever the order of
    // the list.
    CCase* other = cases[0] == view->GetCase() ? cases[1] : cases[0];
    const QString otherName = other->GetCaseName();
    // Two cases less the view's own leave one entry.
    ASSERT_EQ(dlg->m_pBefore->count(), 1);
    EXPECT_EQ(dlg->m_pBefore->itemText(0), other->GetCaseName());

    dlg->m_pBefore->setCurrentIndex(0);
    // The four inputs differ, so a value taken from the wrong field shows: the second, 30, must
    // come back as m_dElevA after the reopening.
    const char* values[] = {"1.2", "30", "28", "0.5"};
    for (int i = 0; i < 4; ++i)
        dlg->m_pEdit[i]->setText(QString::fromLatin1(values[i]));
    // Drops the recorded confirmation, so that the empty list below means the calculation itself
    // raised no message.
    boxes.Clear();
    dlg->OnCalc();
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(dlg->Grid()->rowCount(), 5);
    // A copy, since the rows and stages are compared after the original has been closed. Its case
    // pointer is checked only before the closing.
    const CProjectLineData ran = *works->GetProjectLineData(0);
    EXPECT_EQ(ran.GetBase()->m_pCaseBefore, other);
    EXPECT_TRUE(OpenSite().bModified);
    dlg->OnClose();
    EXPECT_EQ(works->GetMethod(), -1);

    ASSERT_TRUE(site->OnFileSave());
    frame->CloseAllCases();
    ASSERT_TRUE(OpenSitePath(path));
    view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    const CProjectLineData& back = *view->GetTaisakukou()->GetProjectLineData(0);
    EXPECT_EQ(back.GetBase()->m_aRow, ran.GetBase()->m_aRow);
    EXPECT_EQ(back.GetBase()->m_aStage, ran.GetBase()->m_aStage);
    EXPECT_EQ(back.GetBase()->m_strCaseBefore, otherName);
    EXPECT_EQ(back.m_dElevA, 30.0);

    // the link to the case before the works comes back, follows that case's rename into the file and
    // is what the dialog offers on opening
    auto otherCase = [&] {
        // The lambda reads the list on each call and holds view by reference, so it also finds the
        // right case after the second reopening. It relies on the site having two cases.
        std::vector<CCase*> all;
        frame->GetCaseList(&all, 0);
        return all[0] == view->GetCase() ? all[1] : all[0];
    };
    EXPECT_EQ(back.GetBase()->m_pCaseBefore, otherCase());
    std::vector<CDVKwinDoc*> docs;
    frame->GetDocList(&docs, 0);
    CDVKwinDoc* otherDoc = docs[0]->GetCase() == otherCase() ? docs[0] : docs[1];
    ASSERT_TRUE(frame->RenameCase(otherDoc, QStringLiteral("施工前地形")));
    // back refers to the live line data, so the new name must arrive there at once, before any
    // saving.
    EXPECT_EQ(back.GetBase()->m_strCaseBefore, QStringLiteral("施工前地形"));
    ASSERT_TRUE(site->OnFileSave());
    frame->CloseAllCases();
    ASSERT_TRUE(OpenSitePath(path));
    view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    const CProjectLineData& renamed = *view->GetTaisakukou()->GetProjectLineData(0);
    EXPECT_EQ(renamed.GetBase()->m_pCaseBefore, otherCase());
    EXPECT_EQ(renamed.GetBase()->m_strCaseBefore, QStringLiteral("施工前地形"));
    boxes.Clear();
    EXPECT_TRUE(frame->ExecuteCommand(ID_CHECK_KIRIDO));
    dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CStagesDlg*>(w); d && d->isVisible())
            dlg = d;
    ASSERT_TRUE(dlg);
    // Nothing was chosen in the combo this time, so the current entry is the dialog's own choice
    // on opening.
    EXPECT_EQ(dlg->m_pBefore->currentText(), QStringLiteral("施工前地形"));
    dlg->OnClose();

    // a deleted case before the works leaves no link behind
    frame->GetDocList(&docs, 0);
    // The list was read again because the documents found earlier belonged to the site closed
    // since.
    otherDoc = docs[0]->GetCase() == otherCase() ? docs[0] : docs[1];
    g_bConfirmCaseDelete = false;
    ASSERT_TRUE(frame->CloseCaseFrame(frame->GetCaseFrame(otherDoc)));
    // The line data stay with the view's case, so a pointer kept here would refer to a case that
    // is gone.
    EXPECT_EQ(view->GetTaisakukou()->GetProjectLineData(0)->GetBase()->m_pCaseBefore, nullptr);
}

} // namespace
