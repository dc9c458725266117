// The impounded-water reports on a recording engine: titles and condition fields by method, the
// dashes of the highest and lowest levels, the blocks of each seismic mode, the result-table paging,
// the rates of the residual-water lines; the repeated-arc report's early page break; and kind 7's
// results computed by the impounded-water trials.
#include "RecordingEngine.h"

#include "Case.h"
#include "Site.h"
#include "PrnAutoTansui.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the impounded-water report writers over results filled in by hand and checks the text log
// that a recording engine keeps of blocks and page moves. The fixture owns the works and the case,
// while data points at the block the works created, so a test changes its input through data and
// pCase and then prints. The log is read back as form and block numbers whose order and count are
// compared. A test that prints more than once empties fields before each round, so that no round
// starts with the field texts of the one before.
class TansuiPrint : public ::testing::Test {
protected:
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        data = works.CreateTansuiData();
        data->m_pCase = &pCase;
        pCase.SetQuake(0);
        // The levels go downward: index 0 is the highest at 100.0 and each next one lies 5 lower,
        // so index 4 stands at 80.0. The up and down values differ, 1.0 against 2.0, so a printed
        // number tells which of the two a column took.
        for (int i = 0; i < CTansuiData::kLevels; ++i) {
            data->m_aLevel[static_cast<size_t>(i)].dElevation = 100.0 - 5 * i;
            data->m_aLevel[static_cast<size_t>(i)].dUpValue = 1.0;
            data->m_aLevel[static_cast<size_t>(i)].dDownValue = 2.0;
            data->m_aLevel[static_cast<size_t>(i)].dDownRest = 50.0;
            data->m_aLevel[static_cast<size_t>(i)].nRestClear = 1;
        }
    }
    // Appends to whatever m_aUp already holds, so a caller that wants exactly n rows has to clear
    // the list first.
    void AddRising(int n) {
        for (int i = 0; i < n; ++i) {
            auto r = std::make_unique<CTansuiResult>();
            r->dWL = 80.0 + i, r->dFsN = 1.5, r->dPrN = 10.0;
            data->GetTansuiBase()->m_aUp.push_back(std::move(r));
        }
    }
    // Prints the whole report once. The engine gets its field list and form folder before the
    // writer is attached, and the writer gets its works and case before PutPageHead and Print. The
    // site stays empty because works and case are handed over directly.
    void Run(RecordingEngine& engine) {
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        const CSite noSite;
        CPrnAutoTansui writer;
        writer.Attach(noSite, nullptr, &engine, &fields);
        writer.m_pTaisakukou = &works;
        writer.SetCase(&pCase);
        writer.PutPageHead(0, 0);
        writer.Print();
    }
    // A log entry reads form:block:rest, so section 1 is the block number: "AutoTansui.zfm:6:1"
    // gives "6". Entries such as SetReturn lack the form name and drop out, so page breaks have to
    // be looked up in the log itself.
    QStringList Blocks(const RecordingEngine& engine, const QString& form) const {
        QStringList out;
        for (const QString& entry : engine.log)
            if (entry.startsWith(form + QLatin1Char(':')))
                out.append(entry.section(QLatin1Char(':'), 1, 1));
        return out;
    }

    CTaisakukou works;
    CTansuiData* data = nullptr;
    CCase pCase;
    QStringList fields;
};

TEST_F(TansuiPrint, TitleAndConditionFieldsFollowTheMethod) {
    struct Case {
        int code;
        QString title, f4, f5;
        int methodField;
    };
    data->GetTansuiBase()->m_dBackCalc = 1.2;
    // The back-calculated 1.2 stays set in both rounds, yet only code 4 prints it; code 3 must
    // show a dash. A null f5 means that field 5 is not compared, which differs from expecting it
    // to be blank.
    for (const Case& c :
         {Case{4, QStringLiteral("湛水計算(基準水面法)"), QStringLiteral("   1.200"), QString(), 22},
          Case{3, QStringLiteral("湛水計算(フィルダム法)"), QStringLiteral("   -"), QStringLiteral("-"),
               23}}) {
        data->SetMethodCode(c.code);
        RecordingEngine engine;
        engine.watched = {1, 4, 5, 22, 23};
        fields.clear();
        Run(engine);
        const QString memo = engine.log.filter(QStringLiteral("CaseMemoT.zfm:1:1"))[0];
        EXPECT_TRUE(memo.contains(QStringLiteral("1='%1'").arg(c.title))) << memo.toStdString();
        const QString head = engine.log.filter(QStringLiteral("AutoTansui.zfm:0:1"))[0];
        EXPECT_TRUE(head.contains(QStringLiteral("4='%1'").arg(c.f4))) << head.toStdString();
        if (!c.f5.isNull()) {
            EXPECT_TRUE(head.contains(QStringLiteral("5='%1'").arg(c.f5))) << head.toStdString();
        }
        const QString table = engine.log.filter(QStringLiteral("AutoTansui.zfm:2:1"))[0];
        // Only demands that the method's own field, 22 or 23, is not blank; the text in it is left
        // open.
        EXPECT_FALSE(table.contains(QStringLiteral("%1=''").arg(c.methodField))) << table.toStdString();
    }
}

TEST_F(TansuiPrint, HighestAndLowestLevelsShowDashes) {
    RecordingEngine engine;
    engine.watched = {9, 11, 12, 13};
    Run(engine);
    const QStringList rows = engine.log.filter(QStringLiteral("AutoTansui.zfm:3:1"));
    // Rows follow the level index, so rows[0] is the level at 100.0 and rows[4] the one at 80.0.
    // SetUp fills all levels alike, so the dashes must come from the position of a level and not
    // from absent values.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("9='   －'")) &&
                rows[0].contains(QStringLiteral("13='   －'")));
    EXPECT_FALSE(rows[0].contains(QStringLiteral("11='   －'")));
    EXPECT_TRUE(rows[4].contains(QStringLiteral("11='   －' 12='   －' 13='選択'"))) << rows[4].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("9='   1.000'"))) << rows[2].toStdString();
}

TEST_F(TansuiPrint, SeismicModeChoosesTheBlocksAndPagesTheResults) {
    auto falling = std::make_unique<CTansuiResult>();
    falling->dWL = 90, falling->dFsN = 1.1;
    data->GetTansuiBase()->m_aDown.push_back(std::move(falling));
    struct Case {
        int quake, rising;
    };
    // 37 rising results go one past the 36 rows of a first page, tried in both seismic modes. 20
    // and 19 lie on either side of the point where the falling table has to move to a new page.
    for (const Case& c : {Case{0, 37}, Case{2, 37}, Case{0, 20}, Case{0, 19}}) {
        data->GetTansuiBase()->m_aUp.clear();
        AddRising(c.rising);
        pCase.SetQuake(c.quake);
        RecordingEngine engine;
        fields.clear();
        Run(engine);
        const QStringList blocks = Blocks(engine, QStringLiteral("AutoTansui.zfm"));
        // The table's blocks follow one another: head h, row h + 1, end h + 2. That makes 5, 6, 7
        // without an earthquake and 8, 9, 10 with one.
        const int h = c.quake ? 8 : 5;
        EXPECT_EQ(blocks.first(), c.quake ? QStringLiteral("1") : QStringLiteral("0"));
        // The one extra row is the single falling result, which uses the same row block: 37 rising
        // results give 38.
        EXPECT_EQ(blocks.count(QString::number(h + 1)), c.rising + 1) << c.quake;
        // the rising table: up to 36 rows on its first page, then end, a new page, the head again
        const int firstRow =
            engine.log.indexOf(QRegularExpression(QStringLiteral("AutoTansui.zfm:%1:.*").arg(h + 1)));
        // Counts the first unbroken run of row entries and leaves i on the entry after it, which
        // the checks below use as their anchor. With 37 results the run stops at 36.
        int rows = 0, i = firstRow;
        while (engine.log[i].startsWith(QStringLiteral("AutoTansui.zfm:%1:").arg(h + 1)))
            ++rows, ++i;
        EXPECT_EQ(rows, std::min(c.rising, 36));
        EXPECT_TRUE(engine.log[i].startsWith(QStringLiteral("AutoTansui.zfm:%1:").arg(h + 2)));
        if (c.rising > 36)
            EXPECT_EQ(engine.log[i + 2], QStringLiteral("SetReturn"));
        // the falling table starts on a new page when more than 25 lines were used on this one
        const int fallingHead =
            engine.log.lastIndexOf(QRegularExpression(QStringLiteral("AutoTansui.zfm:%1:.*").arg(h)));
        // The last head belongs to the falling table. After 37 rising results only one row stands
        // on the second page, so the table still fits there. If a row counts as one line, the
        // other lines make 6: 20 + 6 = 26 passes the limit, 19 + 6 = 25 does not.
        EXPECT_EQ(engine.log[fallingHead - 2] == QStringLiteral("SetReturn"), c.rising == 20) << c.rising;
        EXPECT_TRUE(blocks.contains(QStringLiteral("11")));
        EXPECT_TRUE(Blocks(engine, QStringLiteral("Picture.zfm")) == QStringList{QStringLiteral("14")});
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(TansuiPrint, ResidualLineRatesPrintAsPercentOrDash) {
    data->m_nNewWater = 1;
    data->m_dRate1 = 0.35;
    data->m_dRate2 = 1.5;
    data->m_aResidualLine[0].strName = QStringLiteral("残留1");
    data->m_aResidualLine[0].aPoints = {QPointF(1, 2), QPointF(3, 4)};
    RecordingEngine engine;
    engine.watched = {105, 106, 96};
    Run(engine);
    const QString rates = engine.log.filter(QStringLiteral("AutoTansuiTiso.zfm:12:1"))[0];
    // Rates are stored as fractions: 0.35 becomes 35.00 % in field 106, while 1.5 shows a dash in
    // field 105 and not 150.00 %. The fields run in the opposite order to the two rates.
    EXPECT_TRUE(rates.contains(QStringLiteral("105='   -  ' 106=' 35.00 %'"))) << rates.toStdString();
    EXPECT_EQ(engine.log.filter(QStringLiteral("AutoTansuiTiso.zfm:10:1")).size(), 2);
    EXPECT_EQ(engine.log.filter(QStringLiteral("AutoTansuiNewWater.zfm:3:1")).size(), 5);
}

TEST_F(TansuiPrint, ArcReportBreaksBeforeResultsThatDoNotFit) {
    // 16 results are the last count that fits below the level table and 17 the first that does
    // not, so the pair pins the limit from both sides.
    for (int n : {16, 17}) {
        CTansuiArc arc;
        arc.GetTansuiData()->m_pCase = &pCase;
        for (int i = 0; i < n; ++i) {
            auto level = std::make_unique<CTansui>();
            level->m_dWL = 80.0 + i;
            level->m_dMinFsN = 1.3;
            arc.GetTansuiData()->AddTansui(FALSE, std::move(level));
        }
        RecordingEngine engine;
        fields.clear();
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        const CSite noSite;
        // Run is not used here because this writer takes its data from the arc through
        // SetTansuiArc and not from the works.
        CPrnAutoTansuiEnko writer;
        writer.Attach(noSite, nullptr, &engine, &fields);
        writer.SetCase(&pCase);
        writer.SetTansuiArc(&arc);
        writer.PutPageHead(0, 0);
        writer.Print();
        const int levelEnd = engine.log.indexOf(QRegularExpression(QStringLiteral("AutoTansui.zfm:4:.*")));
        // Comparing two truth values checks both directions: the space must follow the level
        // table's end at 17 and must be absent at 16.
        EXPECT_EQ(engine.log[levelEnd + 1] == QStringLiteral("SetSpace 1200 0"), n == 17) << n;
        EXPECT_EQ(engine.log.filter(QStringLiteral("AutoTansui.zfm:6:1")).size(), n);
    }
}

} // namespace
