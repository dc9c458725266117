// The planned cut and fill reports (print kinds 12 and 13) on a recording engine and their Word
// sections on a recording Word server: the page budgets of the stage table (30 rows on the first
// results page, then 35), the remarks at the check elevations, the judgement, the conditions of a
// plan with and without the case before the works, and the twins' own blocks and texts.
#include "RecordingEngine.h"
#include "RecordingServer.h"
#include "RepeatSite.h"

#include "Case.h"
#include "DVKwinDoc.h"
#include "PlanBlocks.h"
#include "PrnReport.h"
#include "PrnStages.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordTaisaku.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Log entries begin with the form's file name and a colon, so these constants select one form's
// blocks in Blocks and in the regular expressions below.
const QString kKekka = QStringLiteral("KeikakuKiridoKekka.zfm");
const QString kJouken = QStringLiteral("KeikakuKiridoJouken.zfm");

// Each test fills the plan data of the works with Stages. It then either runs a report writer
// directly on a recording engine with Print, or runs a whole print job on the recording Word
// server with Word. The checks read only what the recorder kept.
class StageReports : public ::testing::Test {
protected:
    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        // The site's case is copied into the new one before the move, because sc must not be used
        // once the document has taken it. After that the tests reach the case through doc.
        CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
        *sc.pCase = site.cs;
        doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        works = doc->GetTaisakukou();
        pCase = doc->GetCase();
        pCase->SetQuake(0);
        // Word asserts that the job has a Word writer, which relies on this registration.
        RegisterWordTaisakuReport();
    }

    // n stages from A = 30 down (cut) or up (fill) in steps of 0.1; stage 2 not judged; Fs 1.0 + 0.01 k.
    CProjectLineData& Stages(bool fill, int n) {
        // Index 1 holds the fill's plan and index 0 the cut's, so a loop over both kinds fills two
        // separate lists.
        CProjectLineData& d = *works->GetProjectLineData(fill ? 1 : 0);
        d.m_pCase = pCase;
        d.m_pConditionList = site.list.get();
        d.m_dPlanFs = 1.05;
        // A stays at 30 while B lies n - 1 steps above it for the cut and below it for the fill.
        // 40 stages give B = 33.9 or 26.1.
        d.m_dElevA = 30.0, d.m_dElevB = fill ? 30.0 - 0.1 * (n - 1) : 30.0 + 0.1 * (n - 1);
        for (int k = 0; k < n; ++k) {
            auto r = std::make_unique<CProjectStageRow>();
            // Stage 1 is moved 0.0004 off A, so its remark appears only if the elevations are
            // compared with a tolerance. The last stage falls on B.
            r->m_dElevation = 30.0 + (fill ? -0.1 : 0.1) * k + (k == 0 ? 0.0004 : 0.0);
            r->m_nJudged = k == 2 ? 0 : 1;
            // The unjudged stage keeps the row's initial Fs and Pr, which the report must show as
            // dashes.
            if (k != 2)
                r->m_dFs = 1.0 + 0.01 * k, r->m_dPr = 5.0 * k;
            // The two volumes grow at different rates so that a report using the wrong one shows
            // it: row 4 (k = 3) has 6.0 for the cut and 9.0 for the fill.
            r->m_dCutVolume = 2.0 * k, r->m_dFillVolume = 3.0 * k;
            // Nothing here clears the list, so a second call for the same kind in one test would
            // add to the rows of the first.
            d.GetBase()->m_aRow.Add(std::move(r));
        }
        return d;
    }

    // Writer is the report class under test. The engine and the writer share the fixture's field
    // list, and the works and case must be set before anything is printed. Errors are read after
    // SetEnd, so those raised while closing count too.
    template <typename Writer> void Print(RecordingEngine& engine) {
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        engine.m_pFieldsSeen = &fields;
        Writer writer;
        writer.Attach(nullptr, &engine, &fields);
        writer.m_pTaisakukou = works;
        writer.SetCase(pCase);
        writer.PutPageHead(0, 0);
        writer.Print();
        engine.SetEnd();
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    }
    // Reduces the log to the order of one form's blocks: an entry starting
    // "KeikakuKiridoKekka.zfm:4:" becomes "4". Each SetReturn becomes "|" whatever form is being
    // printed, so page changes made around other forms appear as well.
    static QStringList Blocks(const RecordingEngine& engine, const QString& form) {
        QStringList out;
        for (const QString& entry : engine.log)
            if (entry == QLatin1String("SetReturn"))
                out.append(QStringLiteral("|"));
            else if (entry.startsWith(form + QLatin1Char(':')))
                out.append(entry.section(QLatin1Char(':'), 1, 1));
        return out;
    }

    // Clearing the server keeps the blocks of an earlier kind out of the counts. A failed ASSERT
    // in here leaves only this helper, not the calling test.
    void Word(int kind) {
        server.Clear();
        job = std::make_unique<CPrnReport>();
        job->SetTarget(doc.get(), nullptr, kind);
        job->SetCase(pCase);
        job->SetFormFolder(QStringLiteral(DVK_WORKS_FORMS));
        job->m_pWordServer = &server;
        ASSERT_TRUE(job->HasWordWriter());
        job->WordTaisaku();
        job->m_pWordServer = nullptr;
        TemplateNames names;
        ASSERT_TRUE(names.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_TAISAKU.docx")));
        // Compares what the server recorded with the names in the real template, so a name the
        // report uses but the template lacks fails here.
        EXPECT_EQ(names.Missing(server), QStringList());
    }

    // Members are destroyed in reverse order. The site must stay declared before the document, and
    // the document and server before the job, because the later ones work with pointers to the
    // earlier.
    RepeatAcadsSite site;
    std::unique_ptr<CDVKwinDoc> doc;
    CTaisakukou* works = nullptr;
    CCase* pCase = nullptr;
    QStringList fields;
    RecordingServer server;
    std::unique_ptr<CPrnReport> job;
};

// 40 stages: the conditions, a new page, 30 rows, the foot, a new page, 10 rows; the rows' texts.
TEST_F(StageReports, FortyStagesPrintThirtyThenTen) {
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "fill" : "cut");
        Stages(fill, 40);
        RecordingEngine engine;
        engine.watched = {2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 21, 94, 97};
        if (fill)
            Print<CPrnAutoProjectMorido>(engine);
        else
            Print<CPrnAutoProjectKirido>(engine);
        const QString open = fill ? QStringLiteral("10") : QStringLiteral("9");
        const QString conditions = fill ? QStringLiteral("13") : QStringLiteral("12");
        // Keeping only the numeric entries drops the "|" marks, so this checks the blocks of the
        // conditions and not their page changes.
        EXPECT_EQ(Blocks(engine, kJouken).filter(QRegularExpression(QStringLiteral("^\\d+$"))),
                  (QStringList{open, QStringLiteral("11"), conditions}));
        // Title block 7 comes once, while head 3 and foot 5 enclose the rows on each page. The ten
        // rows left after the first 30 fit within the second page's 35, so no third page opens.
        QStringList want{QStringLiteral("|"), QStringLiteral("7"), QStringLiteral("3")};
        for (int i = 0; i < 30; ++i)
            want << QStringLiteral("4");
        want << QStringLiteral("5") << QStringLiteral("|") << QStringLiteral("3");
        for (int i = 0; i < 10; ++i)
            want << QStringLiteral("4");
        want << QStringLiteral("5") << (fill ? QStringLiteral("9") : QStringLiteral("8"));
        EXPECT_EQ(Blocks(engine, kKekka), want);

        const QStringList rows = engine.log.filter(QRegularExpression(QStringLiteral("^") + kKekka + QStringLiteral(":4:")));
        // The checks below index up to rows[39], so a wrong count has to stop the test here.
        // rows[k] is the stage built with that k.
        ASSERT_EQ(rows.size(), 40);
        // stage 1 within 0.0005 of A, stage 40 at B
        EXPECT_TRUE(rows[0].contains(fill ? QStringLiteral("17='盛土終了位置'") : QStringLiteral("17='切土開始位置'")))
            << rows[0].toStdString();
        // The names swap ends between the kinds: a cut begins at A and ends at B, while a fill
        // begins at the lower B and ends at A.
        EXPECT_TRUE(rows[39].contains(fill ? QStringLiteral("17='盛土開始位置'") : QStringLiteral("17='切土終了位置'")))
            << rows[39].toStdString();
        // Stage 2 is 0.1 away from A, far outside the tolerance, so its remark stays empty.
        EXPECT_TRUE(rows[1].contains(QStringLiteral("17=''")));
        // Fs 1.0 < 1.05 OUT, 1.05 (equal) OK, not judged "-" with the dashes of its missing values
        EXPECT_TRUE(rows[0].contains(QStringLiteral("16='OUT'"))) << rows[0].toStdString();
        EXPECT_TRUE(rows[5].contains(QStringLiteral("16='OK'"))) << rows[5].toStdString();
        EXPECT_TRUE(rows[2].contains(QStringLiteral("13='    -' 14='      -'")) && rows[2].contains(QStringLiteral("16='-'")))
            << rows[2].toStdString();
        EXPECT_TRUE(rows[3].contains(QStringLiteral("11='   4'"))) << rows[3].toStdString();
        // the volume of the works' kind
        EXPECT_TRUE(rows[3].contains(QRegularExpression(fill ? QStringLiteral("15=' +9\\.0+'") : QStringLiteral("15=' +6\\.0+'"))))
            << rows[3].toStdString();
        const QString head = engine.log.filter(QRegularExpression(QStringLiteral("^") + kKekka + QStringLiteral(":7:")))[0];
        EXPECT_TRUE(head.contains(fill ? QStringLiteral("3='盛土量' 4='盛土照査標高' 5='盛土'")
                                       : QStringLiteral("3='切土量' 4='切土照査標高' 5='切土'")))
            << head.toStdString();
        // without the case before the works the cut names no slip surface or water, the fill those
        // of the case after the works
        const QString cond = engine.log.filter(QRegularExpression(QStringLiteral("^") + kJouken + QStringLiteral(":") + conditions))[0];
        EXPECT_TRUE(cond.contains(fill ? QStringLiteral("94='(水位なし)'") : QStringLiteral("94='-'"))) << cond.toStdString();
    }
}

TEST_F(StageReports, EmptyListPrintsTheTitleAndTheClosingBlock) {
    Stages(false, 0);
    RecordingEngine engine;
    Print<CPrnAutoProjectKirido>(engine);
    // With no rows, head 3 and foot 5 are left out along with row block 4.
    EXPECT_EQ(Blocks(engine, kKekka), (QStringList{QStringLiteral("|"), QStringLiteral("7"), QStringLiteral("8")}));
}

// With the case before the works: its topography and the slip surface and water line the flags name.
TEST_F(StageReports, ConditionsNameTheShapesOfTheCasesTheFlagsChoose) {
    CProjectLineData& d = Stages(false, 3);
    // The same case serves as before and after, which is enough to turn the dashes of the cut's
    // conditions into names.
    d.GetBase()->m_pCaseBefore = pCase;
    RecordingEngine engine;
    engine.watched = {90, 91, 92, 93, 94, 95, 96, 97};
    Print<CPrnAutoProjectKirido>(engine);
    const QString cond = engine.log.filter(QRegularExpression(QStringLiteral("^") + kJouken + QStringLiteral(":12")))[0];
    EXPECT_TRUE(cond.contains(QStringLiteral("92='地形1' 93='地形1' 94='(水位なし)'"))) << cond.toStdString();
    // Fields 95 and 96 are A and B: three stages end at 30 + 0.1 * 2 = 30.2. The patterns leave
    // the number of trailing zeros open.
    EXPECT_TRUE(cond.contains(QRegularExpression(QStringLiteral("95=' +30\\.0+' 96=' +30\\.20*'")))) << cond.toStdString();
    EXPECT_FALSE(cond.contains(QStringLiteral("97='-'"))) << cond.toStdString();
    EXPECT_FALSE(cond.contains(QStringLiteral("90='-'"))) << cond.toStdString();
}

// Word: 31 stages write 30 rows under the head, a page break, the head and one row; the fill's range
// fields run from B to A.
TEST_F(StageReports, WordThirtyOneStagesWriteThirtyThenOne) {
    for (int kind : {12, 13}) {
        const bool fill = kind == 13;
        SCOPED_TRACE(kind);
        // 31 is the smallest count that overflows the first page. It puts B at 33 for the cut and
        // 27 for the fill.
        Stages(fill, 31);
        Word(kind);
        const QString head = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿ＨＥＡＤ");
        const QString row = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿ＤＡＴＡ");
        // Each head opens a new count and each row adds to the latest one, so the vector holds the
        // rows per page.
        std::vector<int> pages;
        for (const Recording::Block& b : server.blocks)
            if (b.name == head)
                pages.push_back(0);
            else if (b.name == row && !pages.empty())
                ++pages.back();
        EXPECT_EQ(pages, (std::vector<int>{30, 1}));
        // The search resumes just past the first head. The assertion then guards the index second
        // - 1 used below.
        const int second = server.Find(head, server.Find(head) + 1);
        ASSERT_GT(second, 0);
        EXPECT_EQ(server.blocks[static_cast<size_t>(second) - 1].name, CWordOutputServer::kPageBreak);
        // the results start on a page of their own
        const int heading = server.Find(QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＫｅｋｋａ＿７"));
        // One block stands between the page break and this heading, hence the look two places back
        // and the bound of 1.
        ASSERT_GT(heading, 1);
        EXPECT_EQ(server.blocks[static_cast<size_t>(heading) - 2].name, CWordOutputServer::kPageBreak);
        const QStringList judged = server.Texts(row, u"判定");
        ASSERT_EQ(judged.size(), 31);
        // Fs runs 1.00, 1.01, unjudged, 1.03, 1.04, 1.05 against the planned 1.05, so the sixth
        // stage is the first to pass.
        EXPECT_EQ(judged.mid(0, 6), (QStringList{QStringLiteral("OUT"), QStringLiteral("OUT"), QStringLiteral("-"),
                                                  QStringLiteral("OUT"), QStringLiteral("OUT"), QStringLiteral("OK")}));
        const QStringList remarks = server.Texts(row, u"ｓｔｒＢｉｋｏｕ");
        EXPECT_EQ(remarks.first(), fill ? QStringLiteral("盛土終了位置") : QStringLiteral("切土開始位置"));
        EXPECT_EQ(remarks.last(), fill ? QStringLiteral("盛土開始位置") : QStringLiteral("切土終了位置"));
        // The expected text is built with the job's own formatter, so the check concerns which
        // volume is written and not its number of digits.
        EXPECT_EQ(server.Texts(row, u"ＣｕｔＷ")[3], CPrnReport::FormatDoubleDown(fill ? 9.0 : 6.0, 33, true, QString()));
        const QString conditions = fill ? QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＪｏｕｋｅｎ＿１３")
                                        : QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＫｉｒｉｄｏＪｏｕｋｅｎ＿１２");
        ASSERT_EQ(server.Count(conditions), 1);
        const Recording::Block& c = server.blocks[static_cast<size_t>(server.Find(conditions))];
        if (fill) {
            // The start is B, 30 - 0.1 * 30 = 27, although the rows are listed from A.
            EXPECT_EQ(c.Field(u"ＭｏｒｉｄｏＳｔａｒｔ"), CPrnReport::FormatDouble(27.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＭｏｒｉｄｏＥｎｄ"), CPrnReport::FormatDouble(30.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＷＬＤａｔａ"), QStringLiteral("(水位なし)"));
        } else {
            EXPECT_EQ(c.Field(u"ＫｉｒｉｄｏＳｔａｒｔ"), CPrnReport::FormatDouble(30.0, 34, true, QString()));
            EXPECT_EQ(c.Field(u"ＳｕｂｅｒｉＤａｔａ"), QStringLiteral("-"));
        }
        EXPECT_EQ(server.BlockNames().last(), CWordOutputServer::kEnd);
    }
}

} // namespace
