// The seepage analysis from the menu on the sample site: the command opens the dialog on the view's
// case, the run fills the driver of the case's container, and the site saved and reopened has it
// with the run's water lines, mesh and step results. The dialog's result buttons reach the view's
// result dialogs with the chosen step's case and repeated-arc search.
#include "../app/SiteFrameFixture.h"
#include "../DVKplan/ReservoirSite.h"
#include "../repeat/RepeatFrame.h"

#include "Site.h"
#include "CalcDialogs.h"
#include "CalcSafetyRateDlg.h"
#include "CaseSection.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "FormatResultValue.h"
#include "PlanTrialRunner.h"
#include "PrintCommands.h"
#include "PrintItemDlg.h"
#include "SpreadSheet7.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "PlanMethodCommands.h"
#include "SauseDlg.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class SauseMenuTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPlanMethodCommands();
        InstallPrintCommands(); // the view's answers to the result requests
    }
    void TearDown() override {
        CPlanMethodDlg::SetModalRunner(previous);
        SiteFrameFixture::TearDown();
    }
    // A copy of the sample site opened from the folder; the active case's view (null on failure).
    CDVKwinView* OpenCopy(const QTemporaryDir& dir, const QString& name) {
        path = dir.filePath(name);
        return QFile::copy(kSample, path) && OpenSitePath(path) ? frame->GetActiveCaseView() : nullptr;
    }
    // The site saved, closed and opened again; the active case's view (null on failure).
    CDVKwinView* SaveAndReopen() {
        if (!site->OnFileSave())
            return nullptr;
        frame->CloseAllCases();
        return OpenSitePath(path) ? frame->GetActiveCaseView() : nullptr;
    }
    CPlanMethodDlg::ModalRunner previous;
    QString path;
};

// Every stratum as one silty soil: permeabilities, pitches and a Gardner-like characteristic pair.
void SeepageStrata(CConditionList* list) {
    for (int i = 0; i < list->GetStratumPropSize(); ++i) {
        CStratumProp* p = list->GetStratumProp(i);
        p->m_dKx = p->m_dKy = 1e-5;
        p->m_dSs = 1e-4;
        p->m_dMeshX = p->m_dMeshY = 2.0;
        p->m_nSauType = 0;
        p->m_aSauTokusei.assign(2, {});
        for (int k = 30; k >= 0; --k) {
            const double psi = -0.2 * k, theta = 0.10 + 0.30 * std::exp(0.8 * psi);
            p->m_aSauTokusei[0].push_back({psi, theta});
            p->m_aSauTokusei[1].push_back({theta, std::exp(1.6 * psi)});
        }
    }
}

std::vector<QPointF> PointsOf(const CShape* s) {
    std::vector<QPointF> pts;
    if (s)
        for (const CDPoint& p : s->ValidPoints())
            pts.emplace_back(p.x, p.y);
    return pts;
}

// The rain of two hours at 30 mm/h with both ends held, run in the open dialog.
void RunTwoHours(CSauseDlg& d) {
    d.m_pFix[0]->setChecked(true);
    d.m_pFix[1]->setChecked(true);
    for (int h = 0; h < 2; ++h) {
        d.m_pRain->setItem(h, 0, new QTableWidgetItem(QString::number(h)));
        d.m_pRain->setItem(h, 1, new QTableWidgetItem(QStringLiteral("30")));
    }
    CMessageBoxRecorder boxes;
    d.OnCalc();
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(d.Grid()->rowCount(), 2);
}

// What the view's result dialog shows for the chosen step's detail button: the Fs cell, and the
// block case it was given (its water line and its Fs computed anew), and the site's water levels.
struct StepDetail {
    QString fsText;
    double caseFs = DVK_NODATA;
    std::vector<QPointF> water;
    int siteWaters = -1;
};

StepDetail ClickDetail(CSauseDlg& d, CTaisakukou& works, const CConditionList* siteList) {
    StepDetail out;
    CalcDialogs().runModal = [&](QDialog* q) {
        auto* dlg = qobject_cast<CCalcSafetyRateDlg*>(q);
        EXPECT_TRUE(dlg && dlg->m_bSeepage);
        CPlanArcResultBlock* b = works.GetSauseBlock();
        if (!dlg || !b || !b->m_pCase)
            return 0;
        dlg->InitDialog();
        out.fsText = dlg->ValueGrid()->GetText(5, 1);
        out.water = PointsOf(b->m_pCase->GetActiveShape(SHAPE_WATERLEVEL, b->m_pConditionList));
        CCaseCalcModel model;
        EXPECT_EQ(CCaseSection::Build(*b->m_pCase, b->m_pConditionList, model), 0);
        CPlanTrialRunner::SFsPr fs;
        EXPECT_TRUE(CPlanTrialRunner::Compute(model, fs));
        out.caseFs = fs.dFsN;
        out.siteWaters = siteList->GetShapeSize(SHAPE_WATERLEVEL);
        return 0;
    };
    d.m_pDetail->click();
    CalcDialogs().runModal = nullptr;
    return out;
}

TEST_F(SauseMenuTest, MenuRunIsKeptWithTheSite) {
    QTemporaryDir dir;
    CDVKwinView* view = OpenCopy(dir, QStringLiteral("seep.dw7"));
    ASSERT_TRUE(view);
    // the sample's first water level as the case's initial level
    ASSERT_GT(OpenSite().pConditionList->GetShapeSize(SHAPE_WATERLEVEL), 0);
    view->GetCase()->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    ASSERT_TRUE(view->GetCase()->GetActiveShape(SHAPE_WATERLEVEL, OpenSite().pConditionList));
    SeepageStrata(OpenSite().pConditionList);
    ASSERT_TRUE(frame->CommandState(ID_SEEPAGE_OPTION).m_bEnabled);

    int method = -2;
    const int siteWaters = OpenSite().pConditionList->GetShapeSize(SHAPE_WATERLEVEL);
    StepDetail shown[2];
    auto inDialog = [&](CSauseDlg& d) {
        CTaisakukou& works = *view->GetTaisakukou();
        method = works.GetMethod();
        EXPECT_FALSE(d.m_pDetail->isEnabled()) << "no run yet";
        RunTwoHours(d);
        // each step's detail: the case with that step's water line, the step's Fs
        const CSauseDriver& driver = *works.GetSauseDriver();
        for (int step : {0, 1}) {
            d.Grid()->cellDoubleClicked(step, 0);
            ASSERT_TRUE(d.m_pDetail->isEnabled());
            EXPECT_FALSE(d.m_pArcResult->isEnabled()) << "a specified slip has no repeated-arc results";
            StepDetail& r = shown[step];
            r = ClickDetail(d, works, OpenSite().pConditionList);
            ASSERT_TRUE(driver.m_aResult[static_cast<size_t>(step)]);
            const double fs = driver.m_aResult[static_cast<size_t>(step)]->m_dFs;
            EXPECT_NEAR(r.caseFs, fs, 1e-12) << step;
            EXPECT_EQ(r.fsText, ResultValueText(fs, 13)) << step;
            EXPECT_EQ(r.water, works.m_aSauseLines[static_cast<size_t>(step)]) << step;
            EXPECT_EQ(r.siteWaters, siteWaters) << "the site's list gets no shape";
        }
        EXPECT_NE(shown[0].water, shown[1].water);
    };
    previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        inDialog(dynamic_cast<CSauseDlg&>(dlg));
        return 0;
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
    EXPECT_EQ(method, 16);
    CTaisakukou* works = view->GetTaisakukou();
    EXPECT_EQ(works->GetMethod(), -1);
    const CSauseDriver ran = *works->GetSauseDriver();
    const auto ranLines = works->m_aSauseLines;
    const auto ranMesh = works->m_aSauseMesh;
    ASSERT_EQ(ranLines.size(), 2u);
    ASSERT_FALSE(ranMesh.empty());
    ASSERT_EQ(ran.m_aTimeStep.size(), 2u);
    ASSERT_EQ(ran.m_aResult.size(), 2u);
    EXPECT_TRUE(OpenSite().bModified);

    view = SaveAndReopen();
    ASSERT_TRUE(view);
    const CSauseDriver& back = *view->GetTaisakukou()->GetSauseDriver();
    EXPECT_EQ(back.m_aRain, ran.m_aRain);
    EXPECT_EQ(back.m_aTimeStep, ran.m_aTimeStep);
    EXPECT_EQ(back.m_bFixLeft, 1);
    ASSERT_EQ(back.m_aResult.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(bool(back.m_aResult[i]), bool(ran.m_aResult[i]));
        if (ran.m_aResult[i])
            EXPECT_EQ(back.m_aResult[i]->m_dFs, ran.m_aResult[i]->m_dFs);
    }
    EXPECT_EQ(OpenSite().pConditionList->GetStratumProp(0)->m_dKx,
              1e-5); // the strata's values went with the site
    EXPECT_EQ(view->GetTaisakukou()->m_aSauseLines, ranLines);
    EXPECT_EQ(view->GetTaisakukou()->m_aSauseMesh, ranMesh);

    // the reopened run answers the detail of its last step as the run did
    previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSauseDlg&>(dlg);
        EXPECT_TRUE(d.m_pDetail->isEnabled());
        const StepDetail r = ClickDetail(d, *view->GetTaisakukou(), OpenSite().pConditionList);
        EXPECT_EQ(r.fsText, shown[1].fsText);
        EXPECT_NEAR(r.caseFs, ran.m_aResult[1]->m_dFs, 1e-12);
        EXPECT_EQ(r.water, ranLines[1]);
        return 0;
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
}

// A repeated-arc case: every step keeps its whole search, and the chosen step's result button shows
// that search in the repeated-arc print dialog, on the case with the step's water line; afterwards
// the arc case has its own results again.
TEST(SauseArcMenu, EachStepsSearchReachesTheArcPrintDialog) {
    InstallPlanMethodCommands();
    InstallPrintCommands();
    ReservoirArcSite site;
    auto* water = static_cast<CSpWaterLevel*>(site.list->GetShape(SHAPE_WATERLEVEL, 0));
    for (auto [x, y] : {std::pair{20.0, 25.0}, {40.0, 27.0}, {70.0, 29.0}})
        water->Add(x, y);
    site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    SeepageStrata(site.list.get());
    CLentSite lent(site.list.get(), &site.repeatList);
    RepeatFrame rf(*lent, site.cs, site.arcCase, QStringLiteral("浸透"));
    ASSERT_TRUE(rf.view);
    CTaisakukou& works = *rf.view->GetTaisakukou();
    int shownSteps = 0;
    auto inDialog = [&](CSauseDlg& d) {
        RunTwoHours(d);
        const CSauseDriver& driver = *works.GetSauseDriver();
        for (int step : {0, 1}) {
            d.Grid()->cellDoubleClicked(step, 0);
            EXPECT_FALSE(d.m_pDetail->isEnabled()) << "the detail computes a specified slip";
            ASSERT_TRUE(d.m_pArcResult->isEnabled());
            ASSERT_TRUE(driver.m_aResult[static_cast<size_t>(step)]);
            const CRepMeshPoint* accepted = driver.m_aResult[static_cast<size_t>(step)]->GetAcceptData();
            ASSERT_TRUE(accepted);
            CalcDialogs().runModal = [&](QDialog* q) {
                EXPECT_TRUE(qobject_cast<CCalcRepeatPrint*>(q));
                const std::vector<CRepMeshPoint*>& arcs = rf.arcCase->GetSerialList();
                EXPECT_GT(arcs.size(), 10u) << "the step's whole search";
                sMeshDataMinMaxInfo info;
                info.Find(arcs);
                EXPECT_EQ(info.dMinFs, accepted->m_dFs) << step;
                EXPECT_TRUE(rf.view->m_bResultPrintOpen);
                CCase* c = rf.view->m_pShownResult;
                EXPECT_TRUE(c && c->IsRepeatCaseSetting());
                if (c)
                    EXPECT_EQ(PointsOf(c->GetActiveShape(SHAPE_WATERLEVEL, nullptr)),
                              works.m_aSauseLines[static_cast<size_t>(step)]);
                ++shownSteps;
                return 0;
            };
            d.m_pArcResult->click();
            CalcDialogs().runModal = nullptr;
            EXPECT_TRUE(rf.arcCase->GetSerialList().empty()) << "the arc case's own (no) results are back";
            EXPECT_FALSE(rf.view->m_bResultPrintOpen);
        }
    };
    auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        inDialog(dynamic_cast<CSauseDlg&>(dlg));
        return 0;
    });
    rf.view->OnCmdMsg(ID_SEEPAGE_OPTION, nullptr);
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_EQ(shownSteps, 2);
}

// Pixels of the colour the view draws a seepage step's water line in.
int StepLinePixels(CDVKwinView* view) {
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == qRgb(0, 170, 255);
    return n;
}

// The simplified method from the menu: refused without an active water level; otherwise its
// dialog runs on the view's case, the view draws the chosen step's line, the inputs stay with the
// site and the method is given back on closing.
TEST_F(SauseMenuTest, SimplifiedMethodFromTheMenu) {
    QTemporaryDir dir;
    CDVKwinView* view = OpenCopy(dir, QStringLiteral("simple.dw7"));
    ASSERT_TRUE(view);
    CTaisakukou* works = view->GetTaisakukou();
    int opened = 0;
    previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg&) { return ++opened, 0; });
    for (int i = 0; i < OpenSite().pConditionList->GetShapeSize(SHAPE_WATERLEVEL); ++i)
        view->GetCase()->SetInActive(SHAPE_WATERLEVEL, i);
    ASSERT_TRUE(frame->CommandState(ID_SIMPLE_SEEPAGE_OPTION).m_bEnabled);
    {
        CMessageBoxRecorder boxes;
        EXPECT_TRUE(frame->ExecuteCommand(ID_SIMPLE_SEEPAGE_OPTION));
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral(
                                     "ケースにアクティブな水位線がないと、このコマンドは実行できません。")});
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(works->GetMethod(), -1);

    view->GetCase()->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    int method = -2;
    std::vector<double> rises, fs;
    CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSauseSimpleDlg&>(dlg);
        method = works->GetMethod();
        EXPECT_TRUE(d.Button(CPlanMethodDlg::IDC_PRINT)->isHidden()) << "no report of its own";
        EXPECT_TRUE(d.Button(CPlanMethodDlg::IDC_WORD)->isHidden());
        d.m_pAlpha->setText(QStringLiteral("0.5"));
        for (int h = 0; h < 2; ++h) {
            d.m_pRain->setItem(h, 0, new QTableWidgetItem(QString::number(h)));
            d.m_pRain->setItem(h, 1, new QTableWidgetItem(QStringLiteral("40")));
        }
        CMessageBoxRecorder boxes;
        d.OnCalc(); // ne missing
        EXPECT_EQ(boxes.Texts(),
                  QStringList{QStringLiteral("有効間隙率neは0より大きく1以下にしてください。")});
        EXPECT_EQ(d.Grid()->rowCount(), 0);
        boxes.Clear();
        d.m_pPorosity->setText(QStringLiteral("0.1"));
        d.OnCalc();
        EXPECT_EQ(boxes.Texts(), QStringList());
        EXPECT_EQ(d.Grid()->rowCount(), 2);
        for (const auto& step : d.Steps()) {
            rises.push_back(step.rise);
            fs.push_back(step.result ? step.result->m_dFs : 0.0);
        }
        EXPECT_EQ(works->m_nSauseSimpleStep, 1) << "the last step is shown first";
        EXPECT_GT(StepLinePixels(view), 20) << "the view draws the step's line";
        d.Grid()->setCurrentCell(0, 0);
        EXPECT_EQ(works->m_nSauseSimpleStep, 0);
        EXPECT_EQ(d.Grid()->item(0, 4)->text(), QString::number(fs[0], 'f', 3))
            << "Fs after No., time, rain, rise";
        return 0;
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_SIMPLE_SEEPAGE_OPTION));
    EXPECT_EQ(method, 17);
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_NEAR(rises[0], 0.2, 1e-12) << "0.5 x 40 mm / 0.1";
    EXPECT_NEAR(rises[1], 0.4, 1e-12);
    EXPECT_LE(fs[1], fs[0]);
    EXPECT_EQ(works->GetMethod(), -1) << "closing gives the method back";
    EXPECT_EQ(StepLinePixels(view), 0);
    EXPECT_TRUE(OpenSite().bModified);

    view = SaveAndReopen();
    ASSERT_TRUE(view);
    const CSauseDriver& back = *view->GetTaisakukou()->GetSauseDriver();
    EXPECT_EQ(back.m_dSimpleAlpha, 0.5);
    EXPECT_EQ(back.m_dSimplePorosity, 0.1);
    ASSERT_EQ(back.m_aRain.size(), 2u);
    EXPECT_DOUBLE_EQ(back.m_aRain[1].rate, 40.0 / 3.6e6);
}

} // namespace
