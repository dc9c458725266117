// The seepage report on a recording engine and its Word twin on a recording Word server: which
// sections a run prints by its kind and print flags, the exponent notation of the permeabilities, the
// 30-row characteristic tables, the fixed ends of the initial water level, the result list of a
// repeated-arc case, and the Word face rows that take more lines for longer area texts.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "RecordingEngine.h"
#include "RecordingServer.h"
#include "SauseLevee.h"

#include "ArcCase.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "RepeatList.h"
#include "SiteFile.h"
#include "ConditionList.h"
#include "PrnReport.h"
#include "PrnSauseOp.h"
#include "SauseDriver.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordSause.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The small levee with characteristic curves of 12 points and a seepage driver with two unsteady
// steps.
struct SauseLevee {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CRepeatList repeatList;
    std::unique_ptr<CDVKwinDoc> doc;
    CCase* cs = nullptr;
    CArcCase* arcCase = nullptr;
    CSauseDriver* d = nullptr;

    SauseLevee() {
        CUnitFilter::EnableSIUnit(1);
        AddSauseLevee(*list);
        for (int i = 0; i < 2; ++i)
            Curves(*list->GetStratumProp(i), 0, 12, 12);
        doc = std::make_unique<CDVKwinDoc>(CSiteCase::Create(list.get(), &repeatList));
        cs = doc->GetCase();
        arcCase = doc->GetArcCase();
        cs->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        cs->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
        cs->m_nCalcKind = 2;
        cs->m_dPlanFs = 1.2, cs->m_dPlanFsQuake = 1.0, cs->m_dKh = 0.15;
        cs->SetQuake(0);
        d = doc->GetTaisakukou()->GetSauseDriver();
        d->m_pCase = cs;
        d->m_pConditionList = list.get();
        d->m_pArcCase = arcCase;
        d->m_nKind = 0;
        d->m_strRainName = QStringLiteral("計画降雨");
        for (int k = 0; k < 2; ++k) {
            d->m_aTimeStep.push_back({1.0 + k, 0.25 * k, 0.125 * k});
            auto r = std::make_unique<CSauseResultSuii>();
            r->m_dFs = 1.3 - 0.1 * k, r->m_dFsQ = 0.9 - 0.1 * k;
            d->m_aResult.push_back(std::move(r));
        }
    }
    // Curve sets 2t and 2t + 1 with nA and nB points.
    static void Curves(CStratumProp& p, int t, int nA, int nB) {
        p.m_nSauType = t;
        p.m_aSauTokusei.assign(static_cast<size_t>(2 * t + 2), {});
        for (int i = 0; i < nA; ++i)
            p.m_aSauTokusei[static_cast<size_t>(2 * t)].push_back({-0.5 * i, 0.4 - 0.01 * i});
        for (int i = 0; i < nB; ++i)
            p.m_aSauTokusei[static_cast<size_t>(2 * t + 1)].push_back({0.4 - 0.01 * i, 3.0e-3 / (i + 1)});
    }
};

class SausePrint : public ::testing::Test {
protected:
    void SetUp() override { RegisterReports(ReportCatalogue()); }

    // The print job of kind 18 on the levee's works.
    void Layout() {
        report.SetTarget(site.doc.get(), nullptr, 18);
        report.SetEngine(&engine, &info);
        report.SetCase(site.cs);
        report.SetFormFolder(QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = report.GetFieldArray();
        report.LayoutPages();
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    }
    // "form:block" of every block placed (the form without ".zfm", "Shintouryu" left out), "|" for a
    // page break, "head" for the page head.
    QStringList Blocks() const {
        QStringList out;
        for (const QString& e : engine.log) {
            if (e == QLatin1String("SetReturn"))
                out << QStringLiteral("|");
            else if (e.startsWith(QStringLiteral("CaseMemoT")))
                out << QStringLiteral("head");
            else if (e.startsWith(QStringLiteral("Shintouryu")))
                out << e.section(QLatin1Char(' '), 0, 0)
                           .section(QLatin1Char(':'), 0, 1)
                           .remove(QStringLiteral("Shintouryu"))
                           .remove(QStringLiteral(".zfm"));
        }
        return out;
    }
    // The Word report on the recording server; every block and field it used is in the template.
    void Word() {
        server.Clear();
        CPrnReport job(noSite);
        job.SetTarget(site.doc.get(), nullptr, 18);
        job.SetCase(site.cs);
        job.SetFormFolder(QStringLiteral(DVK_WORKS_FORMS "/"));
        job.m_pWordServer = &server;
        WordSause(job);
        job.m_pWordServer = nullptr;
        TemplateNames names;
        ASSERT_TRUE(names.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_MORIDO.docx")));
        EXPECT_EQ(names.Missing(server), QStringList());
    }
    // The Word blocks in order, "|" for a page break, without the template prefix.
    QStringList WordBlocks() const {
        QStringList out;
        for (const QString& b : server.BlockNames())
            out << (b == CWordOutputServer::kPageBreak ? QStringLiteral("|")
                                                       : QString(b).remove(QStringLiteral("ＺＰ＿")));
        return out;
    }
    QStringList Entries(const QString& formBlock) const {
        return engine.log.filter(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(formBlock) + QLatin1Char(':')));
    }

    SauseLevee site;
    RecordingServer server;
    RecordingEngine engine;
    CPrintInfo info;
    CSite noSite; // the levee's data are the driver's and the document's
    CPrnReport report{noSite};
};

TEST_F(SausePrint, SectionsFollowTheKindAndThePrintFlags) {
    struct Case {
        const char* name;
        int kind, summary, condition, list, tokusei;
        const char* outline; // each section after the page head or page break that opens it
    };
    const Case cases[] = {
        {"unsteady, all", 0, 1, 1, 1, 1, "head Result:0 | Jouken1:0 | Itiran:0 | Huhowa:0"},
        {"steady, all: no summary", 1, 1, 1, 1, 1, "head Jouken1:1 | Itiran:10 | Huhowa:0"},
        {"unsteady, conditions and characteristics", 0, 0, 1, 0, 1, "head Jouken1:0 | Huhowa:0"},
        {"steady, summary only: nothing", 1, 1, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.log.clear();
        site.d->m_nKind = c.kind;
        site.d->m_bPrintSummary = c.summary, site.d->m_bPrintCondition = c.condition;
        site.d->m_bPrintResultList = c.list, site.d->m_bPrintSauTokusei = c.tokusei;
        Layout();
        const QStringList blocks = Blocks();
        // a section is one of the result, condition (Jouken…), list and characteristic forms
        QStringList outline;
        QString section, marker;
        for (const QString& b : blocks) {
            if (b == QLatin1String("|") || b == QLatin1String("head")) {
                if (marker != QLatin1String("|")) // a new page has its page head too
                    marker = b;
                continue;
            }
            const QString of = b.left(4);
            if (of != section)
                outline << marker << b;
            section = of, marker.clear();
        }
        EXPECT_EQ(outline.join(QLatin1Char(' ')), QString::fromUtf8(c.outline));
        if (c.kind == 1) {
            // steady: the list is block 10 alone; no rain wave, no drainage layers, the steady mesh,
            // no stability settings
            EXPECT_EQ(blocks.filter(QStringLiteral("Itiran")).size(), c.list ? 1 : 0);
            EXPECT_FALSE(blocks.contains(QStringLiteral("Jouken1:7")));
            EXPECT_TRUE(blocks.filter(QStringLiteral("Jouken4")).isEmpty());
            EXPECT_TRUE(blocks.filter(QStringLiteral("Jouken3_Haisui")).isEmpty());
            EXPECT_EQ(blocks.contains(QStringLiteral("Jouken3:14")), c.condition != 0);
            EXPECT_FALSE(blocks.contains(QStringLiteral("Jouken3:13")));
        }
        if (!*c.outline) { // not even a page head
            EXPECT_TRUE(engine.log.filter(QStringLiteral("CaseMemo")).isEmpty());
        }
    }
}

// kx 1.5e-5 of the embankment prints "1.500", "×10", "-5"; kx 2 of the foundation its mantissa
// alone; the water level's fixed left end is marked on its row only.
TEST_F(SausePrint, ConditionsPrintExponentsAndTheFixedEnd) {
    site.d->m_bPrintSummary = site.d->m_bPrintResultList = site.d->m_bPrintSauTokusei = 0;
    site.d->m_bFixLeft = 1, site.d->m_bFixRight = 0;
    engine.watched = {0, 1, 3, 4, 14, 5, 6, 16};
    Layout();
    const QStringList rows = Entries(QStringLiteral("ShintouryuJouken1.zfm:4"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains(
        QStringLiteral("0='1' 1='盛土' 3='1.500' 4='×10' 14='-5' 5='1.000' 6='×10' 16='-6'")))
        << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("3='2.000' 4='' 14=''"))) << rows[1].toStdString();
    engine.log.clear();
    engine.watched = {0, 3};
    Layout();
    const QStringList level = Entries(QStringLiteral("ShintouryuJouken1.zfm:12"));
    ASSERT_EQ(level.size(), 3);
    EXPECT_TRUE(level[0].contains(QStringLiteral("0='1' 3='水位固定'"))) << level[0].toStdString();
    EXPECT_TRUE(level[2].contains(QStringLiteral("0='3' 3=''"))) << level[2].toStdString();
}

// Every characteristic table has 30 rows; rows past a curve's points show only their number; the
// first stratum without a characteristic name ends the section, drainage layers included.
TEST_F(SausePrint, CharacteristicTablesHaveThirtyRows) {
    site.d->m_bPrintSummary = site.d->m_bPrintCondition = site.d->m_bPrintResultList = 0;
    engine.watched = {0, 1, 2, 3, 13, 4, 5};
    Layout();
    QStringList rows = Entries(QStringLiteral("ShintouryuHuhowa.zfm:8"));
    ASSERT_EQ(rows.size(), 60);
    EXPECT_TRUE(
        rows[11].contains(QStringLiteral("0='12' 1='-5.500' 2='2.500' 3='×10' 13='-4' 4='0.290' 5='0.290'")))
        << rows[11].toStdString();
    EXPECT_TRUE(rows[12].contains(QStringLiteral("0='13' 1='' 2='' 3='' 13='' 4='' 5=''")))
        << rows[12].toStdString();
    EXPECT_TRUE(rows[29].contains(QStringLiteral("0='30' 1=''"))) << rows[29].toStdString();
    // a drainage layer in use is printed after the strata
    CStratumProp* embankment = site.list->GetStratumProp(0);
    auto layer = std::make_unique<CStratumProp>();
    layer->m_strDrainName = QStringLiteral("ドレーン");
    layer->m_bDrainUse = 1;
    layer->m_strSauName = QStringLiteral("礫");
    SauseLevee::Curves(*layer, 0, 5, 5);
    site.d->m_aDrain.push_back(std::move(layer));
    engine.log.clear();
    Layout();
    EXPECT_EQ(Entries(QStringLiteral("ShintouryuHuhowa.zfm:11")).size(), 1);
    EXPECT_EQ(Entries(QStringLiteral("ShintouryuHuhowa.zfm:8")).size(), 90);
    // type 1 with curve A of 20 points and B of 10: rows 11-20 keep A's fields, leave B's empty
    // (the driver's selector chooses which strata have characteristics)
    SauseLevee::Curves(*embankment, 1, 20, 10);
    site.d->m_nSauType = 1;
    engine.log.clear();
    Layout();
    rows = Entries(QStringLiteral("ShintouryuHuhowa.zfm:4"));
    ASSERT_EQ(rows.size(), 30);
    EXPECT_TRUE(rows[14].contains(QStringLiteral("0='15' 1='-7.000' 2='2.600' 3='×10' 13='-1' 4='' 5=''")))
        << rows[14].toStdString();
    // a first stratum without a characteristic name stops the section
    embankment->m_strSauName.clear();
    engine.log.clear();
    Layout();
    EXPECT_TRUE(engine.log.filter(QStringLiteral("ShintouryuHuhowa")).isEmpty());
}

// A repeated-arc case lists the accepted arcs; a step without one is left out; the seismic flag
// prints the seismic Fs in the list and the summary.
TEST_F(SausePrint, RepeatedArcListAndSeismicSummary) {
    site.cs->m_bRepeatCase = 1;
    site.arcCase->GetKey().m_nFormula = 0;
    site.arcCase->GetKey().m_dPlanFsN = 1.25, site.arcCase->GetKey().m_dPlanFsQ = 1.05;
    site.arcCase->GetKey().SetQuake(1);
    auto arc = std::make_unique<CRepMeshPoint>();
    arc->m_dX = 25, arc->m_dY = 30, arc->m_dR = 21.5, arc->m_dFs = 1.111, arc->m_dFsQ = 0.888;
    site.d->m_aResult[1]->SetAcceptData(std::move(arc));
    site.d->m_bQuake = 1;
    site.d->m_nCurrentStep = 1;
    site.d->m_bPrintCondition = site.d->m_bPrintSauTokusei = 0;
    engine.watched = {0, 1, 2, 3, 4, 5, 9};
    Layout();
    const QStringList rows = Entries(QStringLiteral("ShintouryuItiran.zfm:2"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(
        QRegularExpression(QStringLiteral("0='2' 1='2.00' 2='25.000' 3='30.000' 4='21.500' 5=' *0.888'"))))
        << rows[0].toStdString();
    const QStringList summary = Entries(QStringLiteral("ShintouryuResult.zfm:0"));
    ASSERT_EQ(summary.size(), 1);
    EXPECT_TRUE(summary[0].contains(QRegularExpression(
        QStringLiteral("0='非定常流解析' 1='計画降雨' 2='Fellenius法' 3='繰り返し円弧すべり' 4=' *1.050' 5=' "
                       "*0.888' 9='\\(m\\^3/h\\)'"))))
        << summary[0].toStdString();
}

// The summary gives the chosen step's elapsed time and, beside it, how long the wave rains: a wave
// raining 24 h and then dry, the run going on to 36 h.
TEST_F(SausePrint, SummaryGivesTheRainDurationBesideTheElapsedTime) {
    site.d->m_aRain = {{0.0, 1.0e-6}, {24.0 * 3600.0, 0.0}};
    site.d->m_aTimeStep = {{24.0, 0.0, 0.0}, {36.0, 0.0, 0.0}};
    site.d->m_nCurrentStep = 1;
    engine.watched = {6, 10};
    Layout();
    const QStringList summary = Entries(QStringLiteral("ShintouryuResult.zfm:0"));
    ASSERT_EQ(summary.size(), 1);
    EXPECT_TRUE(summary[0].contains(QStringLiteral("6='36.00' 10='24.00'"))) << summary[0].toStdString();
    Word();
    EXPECT_EQ(server.Texts(QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＲｅｓｕｌｔ＿０"),
                           u"ＲａｉｎＤｕｒａｔｉｏｎ"),
              QStringList{QStringLiteral("24.00")});
    // a wave that rains to its last step rains to the end of the run
    site.d->m_aRain = {{0.0, 1.0e-6}};
    EXPECT_DOUBLE_EQ(site.d->RainDurationHours(), 36.0);
    site.d->m_aRain = {{0.0, 0.0}};
    EXPECT_DOUBLE_EQ(site.d->RainDurationHours(), 0.0);
}

// The Word sections: a steady run writes no summary and its list is one block; sections after a
// written one start on a new page.
TEST_F(SausePrint, WordSectionsFollowTheKindAndThePrintFlags) {
    site.d->m_nKind = 1;
    Word();
    QStringList blocks = WordBlocks();
    EXPECT_FALSE(blocks.contains(QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＲｅｓｕｌｔ＿０")));
    EXPECT_EQ(blocks.filter(QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＩｔｉｒａｎ")),
              QStringList{QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＩｔｉｒａｎ＿１０")});
    EXPECT_TRUE(blocks.filter(QStringLiteral("Ｊｏｕｋｅｎ４")).isEmpty());
    EXPECT_TRUE(blocks.contains(QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ３＿１４")));
    EXPECT_EQ(blocks.last(), QStringLiteral("Ｅｎｄ"));
    // unsteady, conditions and characteristics: no break before the first, one before the second
    site.d->m_nKind = 0;
    site.d->m_bPrintSummary = site.d->m_bPrintResultList = 0;
    Word();
    blocks = WordBlocks();
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks.first(), QStringLiteral("Ｍｉｄａｓｉ＿０"));
    const int characteristics =
        static_cast<int>(blocks.indexOf(QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＨｕｈｏｗａ＿０")));
    ASSERT_GT(characteristics, 0);
    EXPECT_EQ(blocks[characteristics - 1], QStringLiteral("|"));
    EXPECT_TRUE(blocks.contains(
        QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ４＿Ｓｉｋｉ＿４"))); // modified Fellenius, ordinary
    // kx 1.5e-5 in exponent notation; 30 rows per characteristic table
    const QStringList kx =
        server.Texts(QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ１＿ＤＡＴＡ＿４"), u"ｋｘ");
    const QStringList mul =
        server.Texts(QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ１＿ＤＡＴＡ＿４"), u"ｋｘＭｕｌ");
    const QStringList keta = server.Texts(
        QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ１＿ＤＡＴＡ＿４"), u"ｋｘＫｅｔａ");
    EXPECT_EQ(kx, (QStringList{QStringLiteral("1.500"), QStringLiteral("2.000")}));
    EXPECT_EQ(mul, (QStringList{QStringLiteral("×10"), QString()}));
    EXPECT_EQ(keta, (QStringList{QStringLiteral("-5"), QString()}));
    const QStringList rows =
        server.Texts(QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＨｕｈｏｗａ＿ＤＡＴＡ＿８"), u"Ｎｏ");
    ASSERT_EQ(rows.size(), 60);
    EXPECT_EQ(rows[29], QStringLiteral("30"));
    EXPECT_EQ(
        server.Texts(QStringLiteral("ＺＰ＿ＳｈｉｎｔｏｕｒｙｕＨｕｈｏｗａ＿ＤＡＴＡ＿８"), u"θ－ψ")[12],
        QString());
}

// A face row takes one line per 34 characters of its area text (at most 4): the rows a continued
// page holds after its header (2 lines) follow from that.
TEST_F(SausePrint, WordFaceRowsTakeLinesByTheirAreaText) {
    struct Case {
        int length, rowsPerPage;
    };
    for (const Case& c : {Case{34, 39}, Case{35, 19}, Case{68, 19}, Case{69, 13}, Case{103, 9}}) {
        SCOPED_TRACE(c.length);
        site.d->m_nFaceSet = 1;
        site.d->m_aNoInfilFace.assign(100, CSauseDriver::Face{1, 2, 3, 4, QString(c.length, QChar(u'堤'))});
        site.d->m_bPrintSummary = site.d->m_bPrintResultList = site.d->m_bPrintSauTokusei = 0;
        Word();
        std::vector<int> pages;
        for (const QString& b : WordBlocks())
            if (b == QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ２＿ＨＥＡＤ＿２"))
                pages.push_back(0);
            else if (b == QStringLiteral("ＳｈｉｎｔｏｕｒｙｕＪｏｕｋｅｎ２＿ＤＡＴＡ＿３"))
                ++pages.back();
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(pages[1], c.rowsPerPage);
    }
}

} // namespace
