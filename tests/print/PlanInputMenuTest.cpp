// The planning inputs as an engineer enters them from the menu on the sample site: gauges and
// surveys typed and pasted into the groundwater-by-survey dialog; the questions of the construction-
// stage and anchor checks before their dialogs open; a first seepage run on the defaults offered;
// the grids of the dialogs at their opening size.
#include "../app/SiteFrameFixture.h"

#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "PlanMethodCommands.h"
#include "PlanWaterTrials.h"
#include "SauseDlg.h"
#include "SlopeWorksDlgs.h"
#include "SeepageDefaults.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WaterKickUpDlgs.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class PlanInputMenuTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPlanMethodCommands();
        const QString path = dir.filePath(QStringLiteral("sample.dw7"));
        ASSERT_TRUE(QFile::copy(kSample, path));
        ASSERT_TRUE(OpenSitePath(path));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
    }
    QTemporaryDir dir;
    CDVKwinView* view = nullptr;
};

// The button of the given caption among the dialog's buttons next to the grid's (the row buttons
// are created right after their grid).
QAbstractButton* GridButton(QWidget* dlg, QTableWidget* grid, const QString& caption) {
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == caption && b->parentWidget()->property("grid").value<QObject*>() == grid)
            return b;
    return nullptr;
}

void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
    grid->setCurrentCell(row, col);
    if (QTableWidgetItem* item = grid->item(row, col))
        item->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

// How many rows the grid shows at its size.
int ShownRows(QTableWidget* grid) {
    return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
}

TEST_F(PlanInputMenuTest, GaugesAndSurveysEnteredByHandRunAndKeepEachGaugesLevel) {
    struct Gauge {
        const char* name;
        double x;
    };
    const Gauge gauges[] = {{"B-1", 40}, {"B-2", 55}};
    // survey: date, left X, left level, right X, right level, B-1, B-2 (the first typed, the others pasted)
    const double levels[3][2] = {{28.5, 32.0}, {25.0, 27.0}, {26.0, 29.5}};
    int gaugeRowsShown = 0, surveyRowsShown = 0, resultRows = 0;
    QStringList surveyHeads;
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CPerDateGroundWaterDlg&>(dlg);
        d.show();
        QCoreApplication::processEvents();
        gaugeRowsShown = ShownRows(d.m_pGauges);
        surveyRowsShown = ShownRows(d.m_pSurveys);
        // gauges: two rows added and typed, an extra row added and removed again
        QAbstractButton* addGauge = GridButton(&d, d.m_pGauges, QStringLiteral("行追加"));
        QAbstractButton* removeGauge = GridButton(&d, d.m_pGauges, QStringLiteral("行削除"));
        QAbstractButton* addSurvey = GridButton(&d, d.m_pSurveys, QStringLiteral("行追加"));
        QAbstractButton* pasteSurvey = GridButton(&d, d.m_pSurveys, QStringLiteral("貼り付け"));
        EXPECT_TRUE(addGauge && removeGauge && addSurvey && pasteSurvey);
        if (!addGauge || !removeGauge || !addSurvey || !pasteSurvey)
            return 0;
        for (int g = 0; g < 3; ++g)
            addGauge->click();
        EXPECT_EQ(d.m_pGauges->rowCount(), 3);
        for (int g = 0; g < 2; ++g) {
            SetCell(d.m_pGauges, g, 0, QString::fromLatin1(gauges[g].name));
            SetCell(d.m_pGauges, g, 1, QString::number(gauges[g].x));
        }
        d.m_pGauges->setCurrentCell(2, 0);
        removeGauge->click();
        EXPECT_EQ(d.m_pGauges->rowCount(), 2);
        // the survey grid has a level column under each gauge's name
        for (int c = 0; c < d.m_pSurveys->columnCount(); ++c)
            surveyHeads << d.m_pSurveys->horizontalHeaderItem(c)->text();
        addSurvey->click();
        const QString typed[] = {QStringLiteral("2024/04/01"), QStringLiteral("20"),
                                 QStringLiteral("24"),         QStringLiteral("70"),
                                 QStringLiteral("31"),         QString::number(levels[0][0]),
                                 QString::number(levels[0][1])};
        for (int c = 0; c < 7; ++c)
            SetCell(d.m_pSurveys, 0, c, typed[c]);
        addSurvey->click(); // a row after the current one, its first cell current
        QApplication::clipboard()->setText(
            QStringLiteral("2024/05/01\t20\t24\t70\t29\t%1\t%2\r\n2024/06/01\t20\t24\t70\t30\t%3\t%4\r\n")
                .arg(levels[1][0])
                .arg(levels[1][1])
                .arg(levels[2][0])
                .arg(levels[2][1]));
        pasteSurvey->click(); // the second line adds a row
        EXPECT_EQ(d.m_pSurveys->rowCount(), 3);
        d.Button(CPlanMethodDlg::IDC_CALC)->click();
        resultRows = d.Grid()->rowCount();
        return 0;
    });
    CMessageBoxRecorder boxes;
    EXPECT_TRUE(frame->ExecuteCommand(ID_AUTO_WATER_LINK));
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_GE(gaugeRowsShown, 5);
    EXPECT_GE(surveyRowsShown, 5);
    EXPECT_EQ(surveyHeads,
              (QStringList{QStringLiteral("観測日時"), QStringLiteral("左端X"), QStringLiteral("左端水位"),
                           QStringLiteral("右端X"), QStringLiteral("右端水位"), QStringLiteral("B-1"),
                           QStringLiteral("B-2")}));
    EXPECT_EQ(resultRows, 3);

    const CPerDateGroundWaterData& result = *view->GetTaisakukou()->GetPerDateData(true);
    ASSERT_TRUE(result.IsExistCalcResult());
    ASSERT_EQ(result.GetGaugeCount(), 2);
    ASSERT_EQ(result.GetSurveyCount(), 3);
    for (int s = 0; s < 3; ++s) {
        const CPerDateGroundWater* survey = result.GetSurveyDataPointer(s);
        ASSERT_TRUE(survey);
        EXPECT_GT(survey->m_dFsN, 0.0) << s;
        // each gauge's level is a point of the survey's water line
        const CPlanWaterTrials::Polyline line = CPlanWaterTrials::SurveyLine(result, *survey);
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(g);
            EXPECT_EQ(result.GetGaugeName(g), QString::fromLatin1(gauges[g].name));
            EXPECT_EQ(survey->GetWaterLevel(g), levels[s][g]);
            EXPECT_TRUE(std::any_of(line.begin(), line.end(), [&](const auto& p) {
                return p.x == gauges[g].x && p.y == levels[s][g];
            }));
        }
    }
    EXPECT_LT(result.GetSurveyDataPointer(0)->m_dFsN, result.GetSurveyDataPointer(1)->m_dFsN)
        << "the higher levels at the gauges give the lower Fs";
}

// The stage checks and the anchor works take the view's case as the ground after the works: they
// ask first (Cancel opens nothing); the anchor works refuse outside SI units before asking.
TEST_F(PlanInputMenuTest, StageAndAnchorChecksAskFirstAndTheAnchorWorksNeedSIUnits) {
    const QString confirm =
        QStringLiteral("現在選択のケースを施工後地形として、安定度照査を行います。\nよろしいですか？");
    const QString siOnly =
        QStringLiteral("この計算は SI単位系のみ計算できます。\n計算単位系を \"SI単位\" に設定してください。");
    const int si = CUnitFilter::IsEnableSIUnit();
    CTaisakukou* works = view->GetTaisakukou();
    auto openDialogs = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += dynamic_cast<CPlanMethodDlg*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    const struct {
        UINT command;
        int method;
        bool siOnly;
    } commands[] = {{ID_CHECK_KIRIDO, 10, false},
                    {ID_CHECK_MORIDO, 11, false},
                    {ID_ANCHOR_ORDER, 12, true},
                    {ID_ANCHOR_REVERSE, 13, true}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.method);
        CMessageBoxRecorder boxes;
        // outside SI units
        CUnitFilter::EnableSIUnit(0);
        boxes.QueueAnswer(IDCANCEL);
        EXPECT_TRUE(frame->ExecuteCommand(c.command));
        EXPECT_EQ(boxes.Texts(), QStringList{c.siOnly ? siOnly : confirm});
        EXPECT_EQ(boxes.Types().value(0),
                  c.siOnly ? UINT(MB_OK | MB_ICONEXCLAMATION) : UINT(MB_OKCANCEL | MB_ICONINFORMATION));
        EXPECT_EQ(openDialogs(), 0);
        EXPECT_EQ(works->GetMethod(), -1);
        // in SI units: Cancel opens nothing, OK opens the dialog
        CUnitFilter::EnableSIUnit(1);
        boxes.Clear();
        boxes.QueueAnswer(IDCANCEL);
        EXPECT_TRUE(frame->ExecuteCommand(c.command));
        EXPECT_EQ(boxes.Texts(), QStringList{confirm});
        EXPECT_EQ(openDialogs(), 0);
        boxes.Clear();
        boxes.QueueAnswer(IDOK);
        EXPECT_TRUE(frame->ExecuteCommand(c.command));
        EXPECT_EQ(boxes.Texts(), QStringList{confirm});
        EXPECT_EQ(openDialogs(), 1);
        EXPECT_EQ(works->GetMethod(), c.method);
        works->CloseAllModelessDialog();
        QCoreApplication::processEvents();
        EXPECT_EQ(works->GetMethod(), -1);
    }
    CUnitFilter::EnableSIUnit(si);
}

// The sample's strata have no seepage values: the dialog offers the mesh pitch from the section's
// size, and a standard soil chosen for each stratum gives its curves and permeability, so the first
// run computes without a refusal.
TEST_F(PlanInputMenuTest, FirstSeepageRunOnTheOfferedDefaultsComputes) {
    CConditionList* list = OpenSite().pConditionList;
    ASSERT_GT(list->GetShapeSize(SHAPE_WATERLEVEL), 0);
    view->GetCase()->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    for (int i = 0; i < list->GetStratumPropSize(); ++i) {
        const CStratumProp* p = list->GetStratumProp(i);
        ASSERT_FALSE(IsValidValue(p->m_dKx) || IsValidValue(p->m_dMeshX) || p->GetSauTokuseiSize(0) > 0) << i;
    }
    const double pitch = CSeepageDefaults::MeshPitch(*view->GetCase(), list);
    ASSERT_GT(pitch, 0.0);
    const int soil = 1;
    const CStandardSoil& standard = CSeepageDefaults::StandardSoils()[soil];
    QStringList shown;
    QString parameters;
    int steps = 0;
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
        auto& d = dynamic_cast<CSauseDlg&>(dlg);
        for (int r = 0; r < d.m_pStrata->rowCount(); ++r) {
            for (int c : {4, 5})
                EXPECT_EQ(d.m_pStrata->item(r, c)->text().toDouble(), pitch) << r << "," << c;
            d.m_pStrata->setCurrentCell(r, 0);
            d.m_pSoil->setCurrentIndex(soil);
            parameters = d.m_pSoilText->text();
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("選択した地層に設定"))
                    b->click();
        }
        for (int h = 0; h < 2; ++h) {
            d.m_pRain->setItem(h, 0, new QTableWidgetItem(QString::number(h)));
            d.m_pRain->setItem(h, 1, new QTableWidgetItem(QStringLiteral("20")));
        }
        CMessageBoxRecorder boxes;
        d.Button(CPlanMethodDlg::IDC_CALC)->click();
        shown = boxes.Texts();
        steps = d.Grid()->rowCount();
        return 0;
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(parameters, CSeepageDefaults::ParameterText(standard));
    EXPECT_TRUE(parameters.contains(QStringLiteral("α=%1").arg(standard.alpha))) << parameters.toStdString();
    for (int i = 0; i < list->GetStratumPropSize(); ++i) {
        const CStratumProp* p = list->GetStratumProp(i);
        EXPECT_EQ(p->m_strSauName, standard.name) << i;
        EXPECT_EQ(p->m_dKx, standard.ks) << i;
        EXPECT_EQ(p->m_dMeshY, pitch) << i;
        EXPECT_GT(p->GetSauTokuseiSize(0), 10) << i;
    }
}

// At the size a dialog opens with, its grids show their rows: the result grid five, the anchor
// works' anchors and layout areas their spare rows, the seepage strata their three strata.
TEST_F(PlanInputMenuTest, GridsShowTheirRowsAtTheOpeningSize) {
    const int si = CUnitFilter::IsEnableSIUnit();
    CUnitFilter::EnableSIUnit(1);
    CTaisakukou* works = view->GetTaisakukou();
    // the rows each grid of the dialog shows, with the rows it must show
    using Shown = std::vector<std::pair<int, int>>;
    auto measure = [](CPlanMethodDlg& d) {
        d.show();
        QCoreApplication::processEvents();
        Shown shown{{ShownRows(d.Grid()), 5}};
        if (auto* a = dynamic_cast<CAnchorWorksDlg*>(&d)) {
            shown.push_back({ShownRows(a->m_pAnchors), 5});
            for (QTabWidget* tabs : d.findChildren<QTabWidget*>())
                tabs->setCurrentIndex(1);
            QCoreApplication::processEvents();
            shown.push_back({ShownRows(a->m_pAreas), 3});
        }
        if (auto* s = dynamic_cast<CSauseDlg*>(&d)) {
            for (QTabWidget* tabs : d.findChildren<QTabWidget*>())
                tabs->setCurrentIndex(2);
            QCoreApplication::processEvents();
            shown.push_back({ShownRows(s->m_pStrata), 3});
            shown.push_back({ShownRows(s->m_pCurves), 6});
        }
        return shown;
    };
    for (UINT command : {ID_AUTO_ROAD, ID_AUTO_HANEAGE, ID_ANCHOR_ORDER, ID_SEEPAGE_OPTION}) {
        SCOPED_TRACE(command);
        Shown shown;
        const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& d) {
            shown = measure(d);
            return 0;
        });
        CMessageBoxRecorder boxes; // the anchor works' confirmation is answered OK
        EXPECT_TRUE(frame->ExecuteCommand(command));
        CPlanMethodDlg::SetModalRunner(previous);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CPlanMethodDlg*>(w); d && d->isVisible() && shown.empty())
                shown = measure(*d);
        works->CloseAllModelessDialog();
        QCoreApplication::processEvents();
        ASSERT_FALSE(shown.empty()) << "no dialog opened";
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_GE(shown[i].first, shown[i].second) << "grid " << i;
    }
    CUnitFilter::EnableSIUnit(si);
}

} // namespace
