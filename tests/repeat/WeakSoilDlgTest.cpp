// The soft-ground crack search on an embankment over soft clay: the crack lowers the least Fs and
// its slices are the crack slices of the engine; the crack checks refuse a search; the modeless crack
// dialog keeps or clears the results as its settings say; the view's command opens the dialog once,
// the close stores the results of the mode and a reopened dialog shows them again.
#include "TwoLayerSite.h"

#include "Site.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcLibDlg.h"
#include "CalcRepeatedArcDlg.h"
#include "CalcWeakSoilDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "RepeatCommands.h"
#include "RepeatFrame.h"
#include "RepeatSearchRun.h"
#include "SearchModeCommands.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"
#include "resource.h"
#include "TestSite.h"

#include <CaseSection.h>
#include <CircleCalc.h>
#include <RepMesh.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TwoLayerSite> Embankment() {
    // a 6 m embankment (c 5, phi 30) on 10 m of soft clay (c 15, phi 0)
    auto s = std::make_unique<TwoLayerSite>(
        std::vector<std::pair<double, double>>{{0, 10}, {20, 10}, {32, 16}, {50, 16}}, 10.0, 0.0,
        TwoLayerSoil{5.0, 30.0, 19.0}, TwoLayerSoil{15.0, 0.0, 16.0});
    s->SetRange(18.0, 38.0, 20.0, 36.0, 8, 9.0, 1.0);
    s->arcCase.m_nCrackDepthMode = 1;
    s->arcCase.m_dCrackDepth = 3.0;
    return s;
}

void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WeakSoilDlg : public ::testing::Test {
protected:
    std::unique_ptr<TwoLayerSite> site = Embankment();
    CMessageBoxRecorder messages;

    std::unique_ptr<CCalcWeakSoilDlg> Open() {
        site->arcCase.m_nCrack = 1;
        auto dlg = std::make_unique<CCalcWeakSoilDlg>();
        dlg->SetData(&site->cs, site->list.get(), &site->arcCase, &site->repeatList);
        dlg->SetSIUnit(TRUE);
        dlg->Create();
        return dlg;
    }
};

TEST_F(WeakSoilDlg, CrackLowersTheLeastFsAndItsSlicesAreTheCrackSlices) {
    double plain = 0.0;
    {
        CCalcRepeatedArcDlg dlg;
        dlg.SetData(&site->cs, site->list.get(), &site->arcCase, &site->repeatList);
        dlg.OnInitDialog();
        dlg.OnCalcStart();
        ASSERT_NE(dlg.GetResultMesh(), nullptr);
        plain = dlg.GetResultMesh()->GetBest(0, false)->m_dFs;
        site->arcCase.ClearOldResult();
    }
    auto dlg = Open();
    EXPECT_EQ(dlg->ResultGrid()->GetMaxCols(), 13);
    dlg->OnCalcStart();
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(dlg->HasResultRows());
    const CRepMeshPoint* best = dlg->GetResultMesh()->GetBest(0, false);
    EXPECT_LT(best->m_dFs, plain - 1e-3);
    // the list starts at the least Fs
    EXPECT_EQ(dlg->GetResults()->front()->m_dFs, best->m_dFs);

    // the engine on that circle with the arc case's crack: the same Fs, and the head slices are marked
    CCalcSection section;
    ASSERT_EQ(CCaseSection::BuildSection(site->cs, site->list.get(), section), 0);
    section.Prepare();
    CCircleCalc calc(section, ArcCaseParams(site->cs, site->list.get(), site->arcCase));
    CCircleResult r;
    ASSERT_EQ(calc.Evaluate(best->m_dX, best->m_dY, best->m_dR, r), 0);
    EXPECT_NEAR(r.dFsN, best->m_dFs, 1e-9);
    int crack = 0;
    for (const CSliceCore& s : calc.Slices())
        crack += s.bCrack;
    EXPECT_GT(crack, 0);
    EXPECT_LT(crack, static_cast<int>(calc.Slices().size()));
}

TEST_F(WeakSoilDlg, CrackChecksRefuseTheSearch) {
    const struct {
        int depthMode;
        double depth;
        int linePoints;
        const char* message;
    } cases[] = {
        {1, 0.0, 0, "亀裂の深さは 0.0m にできません。"},
        {1, -9.0e32, 0, "亀裂の深さが指定されていません。"},
        {0, 3.0, 1, "亀裂深さラインが設定されていません。"},
        {0, 3.0, 0, "亀裂深さラインが設定されていません。"},
    };
    int searches = 0;
    const RepeatSearchObserver previous = SetRepeatSearchObserver([&searches](int, int) {
        ++searches;
        return false;
    });
    auto dlg = Open();
    for (const auto& c : cases) {
        site->arcCase.m_nCrackDepthMode = c.depthMode;
        site->arcCase.m_dCrackDepth = c.depth;
        site->arcCase.m_crackLine.assign(static_cast<size_t>(c.linePoints), RepPoint{30.0, 13.0});
        messages.Clear();
        dlg->OnCalcStart();
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
    }
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(dlg->GetResultMesh(), nullptr);
    SetRepeatSearchObserver(previous);
}

TEST_F(WeakSoilDlg, CrackDialogKeepsUnchangedResultsAndClearsChangedOnes) {
    auto dlg = Open();
    dlg->OnCalcStart();
    ASSERT_NE(dlg->GetResultMesh(), nullptr);
    const CRepMeshPoint* best = dlg->GetResultMesh()->GetBest(0, false);

    // closed unchanged: the results stay and the dialog comes back
    dlg->OnCrack();
    ASSERT_NE(dlg->CrackDialog(), nullptr);
    EXPECT_FALSE(dlg->isVisible());
    CRepeatWeakStratumDlg* crack = dlg->CrackDialog();
    dlg->OnCrack(); // a second one is not opened
    EXPECT_EQ(dlg->CrackDialog(), crack);
    crack->OnOK();
    Flush();
    EXPECT_EQ(dlg->CrackDialog(), nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->GetResultMesh()->GetBest(0, false), best);

    // a crack-depth line picked in the view: the results go, the text tells the line
    dlg->OnCrack();
    crack = dlg->CrackDialog();
    dlg->OnViewLButtonDown(1.0, 1.0); // the depth mode takes no points
    EXPECT_TRUE(crack->LineGrid()->GetText(1, 1).isEmpty());
    crack->LineModeButton()->setChecked(true);
    EXPECT_TRUE(dlg->OnViewLButtonDown(24.0, 10.0));
    EXPECT_TRUE(dlg->OnViewLButtonDown(40.0, 13.0));
    messages.QueueAnswer(IDOK);
    ASSERT_TRUE(crack->OnOK());
    Flush();
    EXPECT_EQ(dlg->GetResultMesh(), nullptr);
    EXPECT_FALSE(dlg->HasResultRows());
    ASSERT_EQ(site->arcCase.m_crackLine.size(), 2u);
    EXPECT_EQ(site->arcCase.m_crackLine.back().x, 40.0);
    EXPECT_EQ(dlg->GetCrackText(), QStringLiteral("( 亀裂深さラインを使用 )"));
}

TEST(WeakSoilCommand, OpensOnceClosesThroughTheViewAndReopensWithItsResults) {
    InstallCalcCommands();
    InstallRepeatCommands();
    CMessageBoxRecorder messages;
    std::unique_ptr<TwoLayerSite> owned = Embankment();
    TwoLayerSite& site = *owned;
    CLentSite lent(site.list.get(), &site.repeatList);
    {
        RepeatFrame rf(*lent, site.cs, site.arcCase, QStringLiteral("盛土"));
        CMainFrame* frame = rf.frame.get();
        CArcCase* arcCase = rf.arcCase;
        CDVKwinView* view = rf.view;
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(frame->CommandState(ID_CALC_WEAKSOIL).m_bEnabled);

        view->OnCmdMsg(ID_CALC_WEAKSOIL, nullptr);
        QPointer<CCalcWeakSoilDlg> dlg = GetWeakSoilDlg(view);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(frame->CommandState(ID_CALC_WEAKSOIL).m_bEnabled);
        view->OnCmdMsg(ID_CALC_WEAKSOIL, nullptr); // no second dialog
        EXPECT_EQ(GetWeakSoilDlg(view), dlg.data());
        dlg->OnCalcStart();
        ASSERT_TRUE(dlg->HasResultRows());
        const double best = dlg->GetResultMesh()->GetBest(0, false)->m_dFs;
        const long rows = dlg->ResultGrid()->GetMaxRows();

        dlg->reject();
        EXPECT_EQ(GetWeakSoilDlg(view), nullptr);
        Flush();
        EXPECT_TRUE(dlg.isNull());
        EXPECT_TRUE(frame->CommandState(ID_CALC_WEAKSOIL).m_bEnabled);
        EXPECT_FALSE(arcCase->GetStoredResult(CArcCase::storedCrack).IsEmpty());
        EXPECT_FALSE(arcCase->GetKey().IsParameterCleaned());

        // the plain search in between does not see the crack results
        site.arcCase.ClearOldResult();
        CalcDialogs().runModal = [](QDialog* d) {
            if (auto* plain = qobject_cast<CCalcRepeatedArcDlg*>(d))
                EXPECT_EQ(plain->GetResultMesh(), nullptr);
            return static_cast<int>(QDialog::Rejected);
        };
        view->OnCmdMsg(ID_CALC_REPEAT_ARC, nullptr);

        view->OnCmdMsg(ID_CALC_WEAKSOIL, nullptr);
        dlg = GetWeakSoilDlg(view);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->HasResultRows());
        EXPECT_EQ(dlg->ResultGrid()->GetMaxRows(), rows);
        EXPECT_EQ(dlg->GetResultMesh()->GetBest(0, false)->m_dFs, best);
        dlg->reject();
        Flush();
    }
    CalcDialogs() = CCalcDialogs();
}

} // namespace
