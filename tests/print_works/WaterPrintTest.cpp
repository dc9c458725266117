// The groundwater-lowering, kick-up, survey-date and planned cut and fill reports on a recording
// engine and their Word chapters on a recording Word server: the column groups of the gauges, the row
// budgets of every table, the seismic-only layout of the kick-up, the kick-up strength shown as the
// stratum's when the calculation takes it from the strata, and the stage tables of the planned works
// with their remarks, judgements and conditions.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "RecordingEngine.h"
#include "RecordingServer.h"
#include "RepeatSite.h"

#include "Case.h"
#include "DVKwinDoc.h"
#include "PlanBlocks.h"
#include "PlanKickUp.h"
#include "PlanStages.h"
#include "PrnAutoWater.h"
#include "PrnReport.h"
#include "PrnStages.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "Site.h"
#include "UnitFilter.h"
#include "WordTaisaku.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kPerDate = QStringLiteral("PerDateWater.zfm");

// A case with its countermeasure works, as the print job and the Word job find them.
class WaterReports : public ::testing::Test {
protected:
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
        *sc.pCase = site.cs;
        doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        works = doc->GetTaisakukou();
        pCase = doc->GetCase();
        pCase->SetQuake(0);
        RegisterReports(ReportCatalogue());
    }

    // Gauges named "G-1" … and surveys with a level at every gauge; with results when asked.
    CPerDateGroundWaterData& Surveys(int gauges, int surveys, bool results) {
        CPerDateGroundWaterData& d = *works->GetPerDateData(results);
        for (int g = 0; g < gauges; ++g) {
            CPerDateGroundWaterGauge gauge;
            gauge.m_strName = QStringLiteral("G-%1").arg(g + 1);
            gauge.m_dPositionX = 10.0 * g, gauge.m_dHeadHigh = 30.0 + g, gauge.m_dPipeLength = 8.0;
            d.m_aGauge.push_back(gauge);
        }
        for (int s = 0; s < surveys; ++s) {
            auto row = std::make_unique<CPerDateGroundWater>();
            row->m_strTime = QStringLiteral("2024/%1/01").arg(s % 12 + 1);
            row->m_dLeftX = -5, row->m_dRightX = 95, row->m_dLeftLevel = 20, row->m_dRightLevel = 30;
            row->m_aLevel.assign(static_cast<size_t>(gauges), 25.0 + 0.01 * s);
            if (results)
                row->m_dFsN = 1.0 + 0.01 * s, row->m_dPrN = 50.0 - s;
            d.m_aSurvey.Add(std::move(row));
        }
        d.m_nCalcResult = results ? 1 : 0;
        return d;
    }

    template <typename Writer> void Print(RecordingEngine& engine) {
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        const CSite noSite;
        Writer writer;
        writer.Attach(noSite, nullptr, &engine, &fields);
        writer.m_pTaisakukou = works;
        writer.SetCase(pCase);
        writer.PutPageHead(0, 0);
        writer.Print();
        engine.SetEnd();
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    }
    static QStringList Blocks(const RecordingEngine& engine, const QString& form) {
        return engine.BlocksAndBreaks(form);
    }
    // The number of row blocks between each head block and the next foot.
    static std::vector<int> RowsPerPage(const QStringList& blocks, const QString& head, const QString& row) {
        std::vector<int> pages;
        for (const QString& b : blocks)
            if (b == head)
                pages.push_back(0);
            else if (b == row && !pages.empty())
                ++pages.back();
        return pages;
    }

    // The Word chapter of the print kind on the recording server.
    void Word(int kind) {
        server.Clear();
        job = std::make_unique<CPrnReport>(noSite);
        job->SetTarget(doc.get(), nullptr, kind);
        job->SetCase(pCase);
        job->SetFormFolder(QStringLiteral(DVK_WORKS_FORMS));
        job->m_pWordServer = &server;
        ASSERT_TRUE(job->HasWordWriter());
        CWordTaisaku(*job).WordTaisaku();
        job->m_pWordServer = nullptr;
        TemplateNames names;
        ASSERT_TRUE(names.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_TAISAKU.docx")));
        EXPECT_EQ(names.Missing(server), QStringList());
    }

    RepeatAcadsSite site;
    std::unique_ptr<CDVKwinDoc> doc;
    CTaisakukou* works = nullptr;
    CCase* pCase = nullptr;
    QStringList fields;
    RecordingServer server;
    CSite noSite; // the case and works are the document's
    std::unique_ptr<CPrnReport> job;
};

TEST_F(WaterReports, SevenGaugesPrintTwoColumnGroupsAndThirtySurveysBreakAfter27) {
    Surveys(7, 30, true);
    RecordingEngine engine;
    engine.watched = {2, 5, 8, 11, 17, 20, 22, 24, 27, 30, 33, 34};
    Print<CPrnAutoPerDateWater>(engine);
    const QStringList blocks = Blocks(engine, kPerDate);
    // group 1: heads, gauge rows, 27 surveys, break, heads again, 3 surveys; group 2 on a new page
    QStringList group1{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10")};
    for (int i = 0; i < 27; ++i)
        group1 << QStringLiteral("8");
    group1 << QStringLiteral("9") << QStringLiteral("|") << QStringLiteral("1") << QStringLiteral("8")
           << QStringLiteral("8") << QStringLiteral("8") << QStringLiteral("9") << QStringLiteral("|");
    QStringList group2{QStringLiteral("1"), QStringLiteral("10")};
    for (int i = 0; i < 30; ++i)
        group2 << QStringLiteral("8");
    group2 << QStringLiteral("9") << QStringLiteral("|");
    ASSERT_GE(blocks.size(), group1.size() + group2.size());
    EXPECT_EQ(blocks.mid(0, group1.size()), group1);
    EXPECT_EQ(blocks.mid(group1.size(), group2.size()), group2);
    // the column heads of each group: the ends with gauges 1-4, then gauges 5-7 and dashes
    const QStringList heads = engine.log.filter(QRegularExpression(QStringLiteral("^PerDateWater.zfm:1:")));
    ASSERT_EQ(heads.size(), 3);
    EXPECT_TRUE(heads[0].contains(QStringLiteral(" 2='左端水位' 5='右端水位' 8='G-1'")) &&
                heads[0].contains(QStringLiteral("17='G-4'")))
        << heads[0].toStdString();
    EXPECT_TRUE(heads[2].contains(QStringLiteral(" 2='G-5' 5='G-6' 8='G-7' 11='-'")) &&
                heads[2].contains(QStringLiteral("17='-'")))
        << heads[2].toStdString();
    const QStringList gaugeRows =
        engine.log.filter(QRegularExpression(QStringLiteral("^PerDateWater.zfm:10:")));
    ASSERT_EQ(gaugeRows.size(), 2);
    EXPECT_TRUE(gaugeRows[0].contains(
        QRegularExpression(QStringLiteral("30=' +-5\\.0+' 33=' +95\\.0+' 34=' +30\\.0+'"))))
        << gaugeRows[0].toStdString();
    // a survey row of the second group: the levels of gauges 5-7 in its first columns
    const QStringList rows = engine.log.filter(QRegularExpression(QStringLiteral("^PerDateWater.zfm:8:")));
    ASSERT_EQ(rows.size(), 60);
    EXPECT_TRUE(
        rows[30].contains(QRegularExpression(QStringLiteral("20='1' 22=' +25\\.0+' 24=' +25\\.0+' 27=''"))))
        << rows[30].toStdString();
    // the results: 25 rows, then 5; the ordinary summary only
    EXPECT_EQ(RowsPerPage(blocks, QStringLiteral("2"), QStringLiteral("3")), (std::vector<int>{25, 5}));
    EXPECT_EQ(blocks.count(QStringLiteral("11")), 1);
    EXPECT_EQ(blocks.count(QStringLiteral("5")), 0);
}

TEST_F(WaterReports, SurveysWithoutGaugesOrResults) {
    Surveys(0, 3, false);
    RecordingEngine engine;
    Print<CPrnAutoPerDateWater>(engine);
    EXPECT_EQ(Blocks(engine, kPerDate), QStringList{QStringLiteral("0")});
}

// A seismic case whose surveys have no seismic Fs: the seismic summary names no survey (no "0").
TEST_F(WaterReports, SummaryOfAStateWithoutResultsIsBlank) {
    Surveys(1, 2, true);
    pCase->SetQuake(1);
    RecordingEngine engine;
    engine.watched = {53, 54, 55, 58};
    Print<CPrnAutoPerDateWater>(engine);
    const QStringList summaries = engine.log.filter(QStringLiteral("PerDateWater.zfm:11:1"));
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_TRUE(summaries[0].contains(QRegularExpression(QStringLiteral("54='1' 55='2' 58=' +1.0+'"))))
        << summaries[0].toStdString();
    EXPECT_TRUE(summaries[1].contains(QStringLiteral("53='地震時安全率 結果概略' 54='' 55='' 58=''")))
        << summaries[1].toStdString();
}

TEST_F(WaterReports, LoweringAndKickUpPageTheirTablesByTheirBudgets) {
    CGroundWaterData& water = *works->GetGroundWaterData();
    CHaneageData& kick = *works->GetHaneageData();
    kick.m_nMode = 1;
    for (int i = 0; i < 30; ++i) {
        auto w = std::make_unique<CWaterChangeResult>();
        w->m_dChange = 0.5 * i, w->m_dFsN = 1.1;
        water.m_result[0].Add(std::move(w));
        auto k = std::make_unique<CHaneageResult>();
        k->m_dX = 30 + i, k->m_dY = 20, k->m_dAngle = 35, k->m_dFsN = 1.3, k->m_dFsQ = 0.9, k->m_dPrN = 10,
        k->m_dPrQ = 40;
        kick.GetMode(1).m_result.Add(std::move(k));
    }
    RecordingEngine lowering;
    Print<CPrnAutoTika>(lowering);
    EXPECT_EQ(RowsPerPage(Blocks(lowering, QStringLiteral("UnderWater.zfm")), QStringLiteral("2"),
                          QStringLiteral("3")),
              (std::vector<int>{26, 4}));
    // seismic only: the one-state blocks with the seismic values
    pCase->SetQuake(2);
    RecordingEngine kickUp;
    kickUp.watched = {12, 13, 20};
    Print<CPrnAutoHane>(kickUp);
    const QStringList blocks = Blocks(kickUp, QStringLiteral("Haneage.zfm"));
    EXPECT_EQ(RowsPerPage(blocks, QStringLiteral("1"), QStringLiteral("2")), (std::vector<int>{24, 6}));
    const QString row = kickUp.log.filter(QStringLiteral("Haneage.zfm:2:1"))[0];
    EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("12=' +0.90\\d*' 13=' +40.0+'"))))
        << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("20='(地震時)'"))) << row.toStdString();
}

// The kick-up strength: "地層値" exactly when the calculation takes the strata's strength, whatever
// c and phi the block keeps; the own strength as numbers. Print and Word read it alike.
TEST_F(WaterReports, KickUpStrengthIsTheStratumsWhenTheCalculationTakesIt) {
    CHaneageData& kick = *works->GetHaneageData();
    struct Row {
        int flag;
        double c, phi;
        bool stratum;
    };
    for (const Row& r : {Row{0, DVK_NODATA, DVK_NODATA, true}, Row{0, 12.0, 30.0, true},
                         Row{0, DVK_NODATA, 30.0, true}, Row{1, 12.0, 30.0, false}}) {
        kick.GetMode(0).m_nStrengthFlag = r.flag;
        kick.GetMode(0).m_kyoudo = {r.c, r.phi};
        EXPECT_EQ(CPlanKickUp::UsesStratumStrength(kick), r.stratum);
        RecordingEngine engine;
        engine.watched = {3, 4, 5};
        Print<CPrnAutoHane>(engine);
        const QString conditions = engine.log.filter(QStringLiteral("Haneage.zfm:0:1"))[0];
        Word(5);
        const QString word = server.Texts(QStringLiteral("ＺＰ＿Ｈａｎｅａｇｅ＿０"), u"Ｆａｉ").value(0);
        if (r.stratum) {
            EXPECT_TRUE(conditions.contains(QStringLiteral("3='  地層値' 4='  地層値' 5='  地層値'")))
                << conditions.toStdString();
            EXPECT_EQ(word, QStringLiteral("地層値"));
        } else {
            EXPECT_TRUE(conditions.contains(
                QRegularExpression(QStringLiteral("3=' +12.0+' 4=' +30.0+' 5=' +0.577\\d*'"))))
                << conditions.toStdString();
            EXPECT_EQ(word, CPrnReport::FormatDouble(30.0, 10, true, QString()));
        }
    }
}

TEST_F(WaterReports, WordWithFiveGaugesWritesTwoGroupsAndWithoutGaugesNoTable) {
    Surveys(5, 3, false);
    Word(16);
    const QString head = QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿ＨＥＡＤ＿１");
    EXPECT_EQ(server.Count(head), 2);
    const int second = server.Find(head, server.Find(head) + 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(server.blocks[static_cast<size_t>(second) - 1].name, CWordOutputServer::kPageBreak);
    const Recording::Block& group2 = server.blocks[static_cast<size_t>(second)];
    EXPECT_EQ(group2.Field(u"Ｈｅａｄ１１"), QStringLiteral("G-5"));
    for (const char16_t* dash :
         {u"Ｈｅａｄ２１", u"Ｈｅａｄ３１", u"Ｈｅａｄ４１", u"Ｈｅａｄ５１", u"Ｈｅａｄ６１"})
        EXPECT_EQ(group2.Field(dash), QStringLiteral("-"));
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿ＤＡＴＡ＿８")), 6);
    // entered data only: the chapter ends after the conditions
    EXPECT_EQ(server.BlockNames().last(), CWordOutputServer::kEnd);
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿１１")), 0);

    *works->GetPerDateData(false) = CPerDateGroundWaterData();
    Surveys(0, 3, false);
    Word(16);
    EXPECT_EQ(server.Count(head), 0);
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿ＤＡＴＡ＿８")), 0);
}

// Word: a seismic-only kick-up writes the one-state layout with the seismic values; a null trial
// writes no row but keeps its number.
TEST_F(WaterReports, WordKickUpTableOfASeismicOnlyCase) {
    CHaneageData& kick = *works->GetHaneageData();
    for (int i = 0; i < 3; ++i) {
        auto k = std::make_unique<CHaneageResult>();
        k->m_dX = 30 + i, k->m_dFsN = 1.3, k->m_dFsQ = 0.9 + 0.01 * i;
        kick.GetMode(0).m_result.Add(i == 1 ? nullptr : std::move(k));
    }
    pCase->SetQuake(2);
    Word(5);
    const QString row = QStringLiteral("ＺＰ＿Ｈａｎｅａｇｅ＿ＤＡＴＡ＿２");
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿Ｈａｎｅａｇｅ＿ＨＥＡＤ＿１")), 1);
    EXPECT_EQ(server.Texts(row, u"Ｎｏ"), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(server.Texts(row, u"ＦｓＶａｌｕｅ"),
              (QStringList{CPrnReport::FormatDoubleDown(0.9, 13, true, QString()),
                           CPrnReport::FormatDoubleDown(0.92, 13, true, QString())}));
    EXPECT_EQ(server.Texts(QStringLiteral("ＺＰ＿Ｈａｎｅａｇｅ＿ＨＥＡＤ＿１"), u"ＮＱ"),
              QStringList{QStringLiteral("(地震時)")});
}

TEST_F(WaterReports, WordResultTablesBreakAtLine40) {
    Surveys(2, 50, true);
    pCase->SetQuake(2);
    Word(16);
    // both summaries, the seismic layout; every page of the table holds at most 40 lines
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿１１")), 2);
    const QString head = QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿ＨＥＡＤ＿５");
    const QString row = QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿ＤＡＴＡ＿６");
    EXPECT_EQ(server.Count(row), 50);
    const int first = server.Find(head);
    ASSERT_GT(first, 0);
    EXPECT_EQ(server.blocks[static_cast<size_t>(first) + 1].Field(u"ＦｓＮ"),
              CPrnReport::FormatDoubleDown(1.0, 13, true, QString()));
    // the lowest Fs is survey 1, the highest survey 50
    const Recording::Block& summary =
        server
            .blocks[static_cast<size_t>(server.Find(QStringLiteral("ＺＰ＿ＰｅｒＤａｔｅＷａｔｅｒ＿１１")))];
    EXPECT_EQ(summary.Field(u"ＮｏＭＩＮ"), QStringLiteral("1"));
    EXPECT_EQ(summary.Field(u"ＮｏＭＡＸ"), QStringLiteral("50"));
    // rows after the header on the first results page: 40 - (the summaries' lines) - header
    std::vector<int> pages;
    for (const Recording::Block& b : server.blocks)
        if (b.name == head)
            pages.push_back(0);
        else if (b.name == row)
            ++pages.back();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0] + pages[1], 50);
    EXPECT_EQ(pages[1], 50 - pages[0]);
    EXPECT_EQ(pages[0], 40 - (1 + 3 + 1 + 1 + 3 + 1 + 1 + 3)); // summaries, gap, heading, header
}

// The planned cut and fill reports (print kinds 12 and 13).

const QString kKekka = QStringLiteral("KeikakuKiridoKekka.zfm");
const QString kJouken = QStringLiteral("KeikakuKiridoJouken.zfm");

// n stages from A = 30 down (cut) or up (fill) in steps of 0.1; stage 2 not judged (its slip surface
// could not be prolonged); Fs 1.0 + 0.01 k.
CProjectLineData& Stages(CTaisakukou& works, CCase* pCase, CConditionList* list, bool fill, int n) {
    CProjectLineData& d = *works.GetProjectLineData(fill ? 1 : 0);
    d.m_pCase = pCase;
    d.m_pConditionList = list;
    d.m_dPlanFs = 1.05;
    d.m_dElevA = 30.0, d.m_dElevB = fill ? 30.0 - 0.1 * (n - 1) : 30.0 + 0.1 * (n - 1);
    for (int k = 0; k < n; ++k) {
        auto r = std::make_unique<CProjectStageRow>();
        r->m_dElevation = 30.0 + (fill ? -0.1 : 0.1) * k + (k == 0 ? 0.0004 : 0.0);
        r->m_nJudged = k == 2 ? CPlanStages::kNoProlongation : 1;
        if (k != 2)
            r->m_dFs = 1.0 + 0.01 * k, r->m_dPr = 5.0 * k;
        r->m_dCutVolume = 2.0 * k, r->m_dFillVolume = 3.0 * k;
        d.GetBase()->m_aRow.Add(std::move(r));
    }
    return d;
}

// 40 stages: the conditions, a new page, 30 rows, the foot, a new page, 10 rows; the rows' texts.
TEST_F(WaterReports, FortyStagesPrintThirtyThenTen) {
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "fill" : "cut");
        Stages(*works, pCase, site.list.get(), fill, 40);
        RecordingEngine engine;
        engine.watched = {2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 21, 94, 97};
        if (fill)
            Print<CPrnAutoProjectMorido>(engine);
        else
            Print<CPrnAutoProjectKirido>(engine);
        const QString open = fill ? QStringLiteral("10") : QStringLiteral("9");
        const QString conditions = fill ? QStringLiteral("13") : QStringLiteral("12");
        EXPECT_EQ(Blocks(engine, kJouken).filter(QRegularExpression(QStringLiteral("^\\d+$"))),
                  (QStringList{open, QStringLiteral("11"), conditions}));
        QStringList want{QStringLiteral("|"), QStringLiteral("7"), QStringLiteral("3")};
        for (int i = 0; i < 30; ++i)
            want << QStringLiteral("4");
        want << QStringLiteral("5") << QStringLiteral("|") << QStringLiteral("3");
        for (int i = 0; i < 10; ++i)
            want << QStringLiteral("4");
        want << QStringLiteral("5") << (fill ? QStringLiteral("9") : QStringLiteral("8"));
        EXPECT_EQ(Blocks(engine, kKekka), want);

        const QStringList rows =
            engine.log.filter(QRegularExpression(QStringLiteral("^") + kKekka + QStringLiteral(":4:")));
        ASSERT_EQ(rows.size(), 40);
        // stage 1 within 0.0005 of A, stage 40 at B
        EXPECT_TRUE(rows[0].contains(fill ? QStringLiteral("17='盛土終了位置'")
                                          : QStringLiteral("17='切土開始位置'")))
            << rows[0].toStdString();
        EXPECT_TRUE(rows[39].contains(fill ? QStringLiteral("17='盛土開始位置'")
                                           : QStringLiteral("17='切土終了位置'")))
            << rows[39].toStdString();
        EXPECT_TRUE(rows[1].contains(QStringLiteral("17=''")));
        EXPECT_TRUE(rows[2].contains(QStringLiteral("17='すべり面延長不可'"))) << rows[2].toStdString();
        // Fs 1.0 < 1.05 OUT, 1.05 (equal) OK, not judged "-" with the dashes of its missing values
        EXPECT_TRUE(rows[0].contains(QStringLiteral("16='OUT'"))) << rows[0].toStdString();
        EXPECT_TRUE(rows[5].contains(QStringLiteral("16='OK'"))) << rows[5].toStdString();
        EXPECT_TRUE(rows[2].contains(QStringLiteral("13='    -' 14='      -'")) &&
                    rows[2].contains(QStringLiteral("16='-'")))
            << rows[2].toStdString();
        EXPECT_TRUE(rows[3].contains(QStringLiteral("11='   4'"))) << rows[3].toStdString();
        // the volume of the works' kind
        EXPECT_TRUE(rows[3].contains(
            QRegularExpression(fill ? QStringLiteral("15=' +9\\.0+'") : QStringLiteral("15=' +6\\.0+'"))))
            << rows[3].toStdString();
        const QString head =
            engine.log.filter(QRegularExpression(QStringLiteral("^") + kKekka + QStringLiteral(":7:")))[0];
        EXPECT_TRUE(head.contains(fill ? QStringLiteral("3='盛土量' 4='盛土照査標高' 5='盛土'")
                                       : QStringLiteral("3='切土量' 4='切土照査標高' 5='切土'")))
            << head.toStdString();
        // without the case before the works the cut names no slip surface or water, the fill those
        // of the case after the works
        const QString cond = engine.log.filter(
            QRegularExpression(QStringLiteral("^") + kJouken + QStringLiteral(":") + conditions))[0];
        EXPECT_TRUE(cond.contains(fill ? QStringLiteral("94='(水位なし)'") : QStringLiteral("94='-'")))
            << cond.toStdString();
    }
}

TEST_F(WaterReports, EmptyStageListPrintsTheTitleAndTheClosingBlock) {
    Stages(*works, pCase, site.list.get(), false, 0);
    RecordingEngine engine;
    Print<CPrnAutoProjectKirido>(engine);
    EXPECT_EQ(Blocks(engine, kKekka),
              (QStringList{QStringLiteral("|"), QStringLiteral("7"), QStringLiteral("8")}));
}

// With the case before the works: its topography and the slip surface and water line the flags name.
TEST_F(WaterReports, StageConditionsNameTheShapesOfTheCasesTheFlagsChoose) {
    CProjectLineData& d = Stages(*works, pCase, site.list.get(), false, 3);
    d.GetBase()->m_pCaseBefore = pCase;
    RecordingEngine engine;
    engine.watched = {90, 91, 92, 93, 94, 95, 96, 97};
    Print<CPrnAutoProjectKirido>(engine);
    const QString cond =
        engine.log.filter(QRegularExpression(QStringLiteral("^") + kJouken + QStringLiteral(":12")))[0];
    EXPECT_TRUE(cond.contains(QStringLiteral("92='地形1' 93='地形1' 94='(水位なし)'"))) << cond.toStdString();
    EXPECT_TRUE(cond.contains(QRegularExpression(QStringLiteral("95=' +30\\.0+' 96=' +30\\.20*'"))))
        << cond.toStdString();
    EXPECT_FALSE(cond.contains(QStringLiteral("97='-'"))) << cond.toStdString();
    EXPECT_FALSE(cond.contains(QStringLiteral("90='-'"))) << cond.toStdString();
}

// Word: 31 stages write 30 rows under the head, a page break, the head and one row; the fill's range
// fields run from B to A.
TEST_F(WaterReports, WordThirtyOneStagesWriteThirtyThenOne) {
    for (int kind : {12, 13}) {
        const bool fill = kind == 13;
        SCOPED_TRACE(kind);
        Stages(*works, pCase, site.list.get(), fill, 31);
        Word(kind);
        const QString head = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿ＨＥＡＤ");
        const QString row = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿ＤＡＴＡ");
        std::vector<int> pages;
        for (const Recording::Block& b : server.blocks)
            if (b.name == head)
                pages.push_back(0);
            else if (b.name == row && !pages.empty())
                ++pages.back();
        EXPECT_EQ(pages, (std::vector<int>{30, 1}));
        const int second = server.Find(head, server.Find(head) + 1);
        ASSERT_GT(second, 0);
        EXPECT_EQ(server.blocks[static_cast<size_t>(second) - 1].name, CWordOutputServer::kPageBreak);
        // the results start on a page of their own
        const int heading = server.Find(QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿７"));
        ASSERT_GT(heading, 1);
        EXPECT_EQ(server.blocks[static_cast<size_t>(heading) - 2].name, CWordOutputServer::kPageBreak);
        const QStringList judged = server.Texts(row, u"判定");
        ASSERT_EQ(judged.size(), 31);
        EXPECT_EQ(judged.mid(0, 6),
                  (QStringList{QStringLiteral("OUT"), QStringLiteral("OUT"), QStringLiteral("-"),
                               QStringLiteral("OUT"), QStringLiteral("OUT"), QStringLiteral("OK")}));
        const QStringList remarks = server.Texts(row, u"ｓｔｒＢｉｋｏｕ");
        EXPECT_EQ(remarks.first(), fill ? QStringLiteral("盛土終了位置") : QStringLiteral("切土開始位置"));
        EXPECT_EQ(remarks.last(), fill ? QStringLiteral("盛土開始位置") : QStringLiteral("切土終了位置"));
        EXPECT_EQ(remarks[2], QStringLiteral("すべり面延長不可"));
        EXPECT_EQ(server.Texts(row, u"ＣｕｔＷ")[3],
                  CPrnReport::FormatDoubleDown(fill ? 9.0 : 6.0, 33, true, QString()));
        const QString conditions = fill
                                       ? QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＪｏｕｋｅｎ＿１３")
                                       : QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＪｏｕｋｅｎ＿１２");
        ASSERT_EQ(server.Count(conditions), 1);
        const Recording::Block& c = server.blocks[static_cast<size_t>(server.Find(conditions))];
        if (fill) {
            EXPECT_EQ(c.Field(u"ＭｏｒｉｄｏＳｔａｒｔ"),
                      CPrnReport::FormatDouble(27.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＭｏｒｉｄｏＥｎｄ"), CPrnReport::FormatDouble(30.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＷＬＤａｔａ"), QStringLiteral("(水位なし)"));
        } else {
            EXPECT_EQ(c.Field(u"ＫｉｒｉｄｏＳｔａｒｔ"),
                      CPrnReport::FormatDouble(30.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＳｕｂｅｒｉＤａｔａ"), QStringLiteral("-"));
        }
        EXPECT_EQ(server.BlockNames().last(), CWordOutputServer::kEnd);
    }
}

} // namespace
