// The section view's repeated-arc command on ACADS 1(a) through the frame's command routing: enabled
// on the repeated-arc case, it opens the search dialog for the view's case, and the results of the
// dialog stay in the case's arc case and its stored results when it closes.
#include "RepeatSite.h"

#include "AppGlobals.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcRepeatedArcDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatCommands.h"
#include "RepeatFrame.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "resource.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(RepeatCommand, OpensTheSearchDialogAndKeepsItsResults) {
    InstallCalcCommands();
    InstallRepeatCommands();
    const CCalcDialogs savedDialogs = CalcDialogs();
    CMessageBoxRecorder messages;
    RepeatAcadsSite site;
    g_pConditionList = site.list.get();
    g_pRepeatList = &site.repeatList;
    {
        RepeatFrame rf(site.list.get(), &site.repeatList, site.cs, site.arcCase, QStringLiteral("1(a)"));
        CMainFrame* frame = rf.frame.get();
        CArcCase* arcCase = rf.arcCase;
        CDVKwinView* view = rf.view;
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(frame->CommandState(ID_CALC_REPEAT_ARC).m_bEnabled);

        long rows = -1;
        CalcDialogs().runModal = [&rows](QDialog* dlg) {
            if (auto* d = qobject_cast<CCalcRepeatedArcDlg*>(dlg)) {
                d->OnCalcStart();
                rows = d->ResultGrid()->GetMaxRows();
                d->OnPrint(); // no report yet: the view says so
            }
            return static_cast<int>(QDialog::Rejected);
        };
        view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);
        EXPECT_GT(rows, 100);
        ASSERT_NE(arcCase->GetResultMesh(), nullptr);
        EXPECT_FALSE(arcCase->GetStoredResult(CArcCase::storedPlain).IsEmpty());
        EXPECT_EQ(messages.Texts(), QStringList{RepeatReportNotAvailableText()});
        // the key's filters that the dialog switched off are back
        EXPECT_FALSE(arcCase->GetKey().IsParameterCleaned());
    }
    CalcDialogs() = savedDialogs;
    g_pConditionList = nullptr;
    g_pRepeatList = nullptr;
}

} // namespace
