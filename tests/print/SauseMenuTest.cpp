// The seepage analysis from the menu on the sample site: the command opens the dialog on the view's
// case, the run fills the driver of the case's container, and the site saved and reopened has it.
#include "../app/SiteFrameFixture.h"

#include "AppGlobals.h"
#include "ConditionList.h"
#include "DVKwinView.h"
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

TEST_F(SauseMenuTest, MenuRunIsKeptWithTheSite) {
    QTemporaryDir dir;
    CDVKwinView* view = OpenCopy(dir, QStringLiteral("seep.dw7"));
    ASSERT_TRUE(view);
    // the sample's first water level as the case's initial level
    ASSERT_GT(g_pConditionList->GetShapeSize(SHAPE_WATERLEVEL), 0);
    view->GetCase()->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    ASSERT_TRUE(view->GetCase()->GetActiveShape(SHAPE_WATERLEVEL, g_pConditionList));
    SeepageStrata(g_pConditionList);
    ASSERT_TRUE(frame->CommandState(ID_SEEPAGE_OPTION).m_bEnabled);

    int method = -2;
    previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSauseDlg&>(dlg);
        method = view->GetTaisakukou()->GetMethod();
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
        return 0;
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
    EXPECT_EQ(method, 16);
    CTaisakukou* works = view->GetTaisakukou();
    EXPECT_EQ(works->GetMethod(), -1);
    const CSauseDriver ran = *works->GetSauseDriver();
    ASSERT_EQ(ran.m_aTimeStep.size(), 2u);
    ASSERT_EQ(ran.m_aResult.size(), 2u);
    EXPECT_TRUE(g_bModified);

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
    EXPECT_EQ(g_pConditionList->GetStratumProp(0)->m_dKx, 1e-5); // the strata's values went with the site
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
    for (int i = 0; i < g_pConditionList->GetShapeSize(SHAPE_WATERLEVEL); ++i)
        view->GetCase()->SetInActive(SHAPE_WATERLEVEL, i);
    ASSERT_TRUE(frame->CommandState(ID_SIMPLE_SEEPAGE_OPTION).m_bEnabled);
    {
        CMessageBoxRecorder boxes;
        EXPECT_TRUE(frame->ExecuteCommand(ID_SIMPLE_SEEPAGE_OPTION));
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("ケースにアクティブな水位線がないと、このコマンドは実行できません。")});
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
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("有効間隙率neは0より大きく1以下にしてください。")});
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
        EXPECT_EQ(d.Grid()->item(0, 4)->text(), QString::number(fs[0], 'f', 3)) << "Fs after No., time, rain, rise";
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
    EXPECT_TRUE(g_bModified);

    view = SaveAndReopen();
    ASSERT_TRUE(view);
    const CSauseDriver& back = *view->GetTaisakukou()->GetSauseDriver();
    EXPECT_EQ(back.m_dSimpleAlpha, 0.5);
    EXPECT_EQ(back.m_dSimplePorosity, 0.1);
    ASSERT_EQ(back.m_aRain.size(), 2u);
    EXPECT_DOUBLE_EQ(back.m_aRain[1].rate, 40.0 / 3.6e6);
}

} // namespace
