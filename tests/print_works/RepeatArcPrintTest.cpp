// The repeated-arc result list on a recording engine: the conditions of each setting, the mesh-options
// line, the line budget and the row paging of the tables, the "#########" texts, the min/max marker
// overlays, the crack-point columns; and the engine keeping an overlay with its row across a page.
#include "RecordingEngine.h"
#include "RepeatArcMesh.h"

#include "Site.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "ConditionList.h"
#include "PrnRepeatArc.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "TestSite.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Feeds the repeated-arc writer with small hand-built searches and reads the engine's log as if it
// were the printed page. A log entry holds the form, the block and the flag given to SetPage, 1
// for a block in the flow and 0 for an overlay, then the watched fields; "SetReturn" marks a page
// break. The results come from ArcsMesh, whose values follow from the arc number, so each expected
// row and marker can be worked out by hand. SetUp lends the site, builds one arc set and starts
// the engine before it binds the writer. The last test needs none of this and measures the
// positions on a plain engine.
class RepeatArcPrint : public ::testing::Test {
protected:
    std::unique_ptr<CLentSite> lent; // the test's site as the program's
    void SetUp() override {
        // The unit setting is made on the class and not on the site, so it is fixed here before
        // any text with a unit such as kN is formed.
        CUnitFilter::EnableSIUnit(1);
        lent = std::make_unique<CLentSite>(nullptr, &repeatList);
        arcCase.Init(&repeatList);
        // The arc set is entered in the list and in the arc case, and then index 0 is switched on
        // in the case. The list keeps the settings, the case the choice.
        repeatList.AddArc(0);
        arcCase.Add(CArcSet::kindArc);
        arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
        CArcSetRadius* set = repeatList.GetArcSet(0);
        set->SetName(QStringLiteral("中心範囲1"));
        set->m_dXs = 20, set->m_dXe = 40, set->m_dXp = 2;
        set->m_dYs = 40, set->m_dYe = 60, set->m_dYp = 2;
        set->m_dRs = 10, set->m_dRe = 30, set->m_dRp = 1;
        pCase.SetQuake(0);
        engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
        Bind(writer);
    }
    // Members are destroyed in reverse order, so repeatList would go before the loan that was
    // given its address. Resetting here ends the loan while the list still exists.
    void TearDown() override { lent.reset(); }

    // Gives the writer its site, engine, field list and cases by address. The recorder looks at
    // the same field list, so the logged values are the ones the writer set.
    void Bind(CPrnRepeatArc& w) {
        w.Attach(**lent, nullptr, &engine, &fields);
        w.SetArcCase(&arcCase);
        w.SetCase(&pCase);
        engine.m_pFieldsSeen = &fields;
    }
    // The blocks logged from the given form.
    QStringList Blocks(const QString& form) const { return engine.Blocks(form); }
    CRepeatList repeatList;
    CArcCase arcCase;
    CCase pCase;
    RecordingEngine engine;
    QStringList fields;
    // Declared last and therefore destroyed first, before the engine, the fields and the cases it
    // points to.
    CPrnRepeatArc writer;
};

// Goes from the bare conditions to the optional lines, clearing the log before each step so that
// block lists and positions refer to that step alone.
TEST_F(RepeatArcPrint, ConditionsOfAPlainSearchAndTheMeshOptionsLine) {
    engine.watched = {0, 1, 4, 10, 19};
    writer.PrintJouken();
    // no strata, no lines, no range: the heading, the mesh block of kind 0, no options line
    EXPECT_EQ(Blocks(QStringLiteral("EnkoJouken.zfm")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(engine.log.filter(QStringLiteral("EnkoJouken.zfm:0:1"))[0].contains(
        QStringLiteral("10='半径の変化範囲'")));
    EXPECT_EQ(writer.m_nMeshOptions, 0);

    struct Case {
        int half, trace;
        QString text;
    };
    // An outer trace of 3 prints the count, -1 prints "no limit" and 0 leaves the part out. When
    // both options are set their texts are joined into one line, so the line count is 1 in all
    // three cases.
    for (const Case& c : {Case{1, 3, QStringLiteral("ピッチ1/2のメッシュ作成、外周追跡する(3回)")},
                          Case{0, -1, QStringLiteral("外周追跡する(回数制限なし)")},
                          Case{1, 0, QStringLiteral("ピッチ1/2のメッシュ作成")}}) {
        repeatList.GetArcSet(0)->m_nHalfPitch = c.half;
        repeatList.GetArcSet(0)->m_nOuterTrace = c.trace;
        engine.log.clear();
        writer.PrintMesh();
        ASSERT_EQ(Blocks(QStringLiteral("EnkoJouken.zfm")),
                  (QStringList{QStringLiteral("0"), QStringLiteral("9")}));
        EXPECT_TRUE(engine.log.last().contains(QStringLiteral("19='%1'").arg(c.text)))
            << engine.log.last().toStdString();
        EXPECT_EQ(writer.m_nMeshOptions, 1);
    }

    // an X range in use and a Y range not: the mark in field 1 only, both ranges' values
    arcCase.GetKey().m_bRangeX = 1;
    arcCase.GetKey().m_dRangeXs = 5, arcCase.GetKey().m_dRangeXe = 50;
    arcCase.GetKey().m_dRangeYs = 1, arcCase.GetKey().m_dRangeYe = 2;
    // Fields 1 and 4 carry the marks and 2 and 5 the start values. An unused range still prints
    // its values, so only the empty mark in field 4 tells that Y is off.
    engine.watched = {1, 2, 4, 5};
    engine.log.clear();
    writer.PrintRange();
    ASSERT_EQ(engine.log.size(), 2);
    EXPECT_TRUE(
        engine.log[0].startsWith(QStringLiteral("EnkoJouken.zfm:15:1 1='○' 2='   5.000' 4='' 5='   1.000'")))
        << engine.log[0].toStdString();
}

// The return value is the number of lines taken: 12 + 6 + 4 = 22 for three strata and two pass
// lines, and 0 when there is no arc set. The strata are switched on without any properties behind
// them, so their names are empty.
TEST_F(RepeatArcPrint, NewmarkConditionsCountTheirLines) {
    for (int i = 0; i < 3; ++i)
        arcCase.SetActive(CArcSet::kindStratum, i, TRUE);
    for (int i = 0; i < 2; ++i) {
        repeatList.AddPassLine();
        arcCase.Add(CArcSet::kindPassLine);
        arcCase.SetActive(CArcSet::kindPassLine, i, TRUE);
    }
    repeatList.GetArcSet(0)->m_nHalfPitch = 1;
    EXPECT_EQ(writer.PrintForNewmark(repeatList.GetArcSet(0), &arcCase), 12 + 6 + 4);
    EXPECT_EQ(writer.PrintForNewmark(nullptr, &arcCase), 0);
    // a back-calculation prints its strata row and counts one line even with empty names
    arcCase.m_nBackCalc = 1;
    engine.log.clear();
    // Integer division makes 1 * 4 / 3 equal to 1, so the sum is 12 + 1 + 2 + 4 = 19. Block 13
    // takes the place of block 3 in this case.
    EXPECT_EQ(writer.PrintForNewmark(repeatList.GetArcSet(0), &arcCase), 12 + 1 * 4 / 3 + 2 + 4);
    EXPECT_TRUE(Blocks(QStringLiteral("EnkoJouken.zfm")).contains(QStringLiteral("13")));
    EXPECT_FALSE(Blocks(QStringLiteral("EnkoJouken.zfm")).contains(QStringLiteral("3")));
}

// The first table page takes one row more than the line budget and a later page up to 36. A budget
// of 15 thus gives 16 rows, and 70 rows split into 16 + 36 + 18. With no rows at all, one page
// with a head and a foot remains.
TEST_F(RepeatArcPrint, RowsPageByTheLineBudget) {
    struct Case {
        int rows;
        int passLines;
        std::vector<int> pages;
    };
    // budget 15 + 5 (no crack geometry) - (pass lines + 2): 15 with 3 pass lines, -2 with 20
    for (const Case& c :
         {Case{40, 3, {16, 24}}, Case{70, 3, {16, 36, 18}}, Case{0, 3, {0}}, Case{40, 20, {32, 8}}}) {
        // Each case gets its own arc case, writer, engine and field list, so no budget or log
        // entry is carried over; only the arc list and the lent site are shared.
        CArcCase fresh;
        fresh.Init(&repeatList);
        fresh.Add(CArcSet::kindArc);
        fresh.SetActive(CArcSet::kindArc, 0, TRUE);
        fresh.SetResultMesh(ArcsMesh(c.rows));
        CPrnRepeatArc w;
        RecordingEngine e;
        QStringList f;
        e.SetStart(&f, QStringLiteral(DVK_WORKS_FORMS));
        w.Attach(**lent, nullptr, &e, &f);
        w.SetArcCase(&fresh);
        w.SetCase(&pCase);
        // Set directly, so the budget can be tested without adding 20 real pass lines to the case.
        w.m_nPassLines = c.passLines;
        w.PrintKekka();
        // The first page is open without a break before it, so the list starts with one count of
        // 0.
        std::vector<int> pages{0};
        bool inTable = false;
        for (const QString& entry : e.log) {
            // Turns true at the first table head and stays true. A break before the table, as with
            // 20 pass lines, must not count as a table page.
            inTable = inTable || entry.startsWith(QStringLiteral("EnkoKekka.zfm:3:"));
            if (inTable && entry == QStringLiteral("SetReturn"))
                pages.push_back(0);
            else if (entry.startsWith(QStringLiteral("EnkoKekka.zfm:4:1")))
                ++pages.back();
        }
        // a budget below 3 starts the captions and the table on a new page
        if (c.passLines == 20)
            EXPECT_LT(e.log.indexOf(QStringLiteral("SetReturn")),
                      e.log.indexOf(QRegularExpression(QStringLiteral("EnkoKekka.zfm:15:.*"))));
        EXPECT_EQ(pages, c.pages) << c.rows << " rows, " << c.passLines << " pass lines";
        // With 20 pass lines the budget would be -2; after the move to a new page it is 31, which
        // gives the 32 rows expected above.
        EXPECT_EQ(w.m_nLineBudget, c.passLines == 20 ? 31 : 15);
        // head once per page, foot once per page, then the contour figure
        const QStringList blocks = [&] {
            // The part after the first colon is the block, so "EnkoKekka.zfm:4:1" gives "4". Page
            // breaks and entries of other forms are passed over.
            QStringList b;
            for (const QString& entry : e.log)
                if (entry.startsWith(QStringLiteral("EnkoKekka.zfm:")))
                    b.append(entry.section(QLatin1Char(':'), 1, 1));
            return b;
        }();
        EXPECT_EQ(blocks.count(QStringLiteral("3")), static_cast<int>(c.pages.size()));
        EXPECT_EQ(blocks.count(QStringLiteral("5")), static_cast<int>(c.pages.size()));
        EXPECT_EQ(blocks.last(), QStringLiteral("9"));
    }
}

TEST_F(RepeatArcPrint, OverflowTextsOfTheFsAndPrColumns) {
    const QString o = CPrnRepeatArc::kOverflow;
    // An Fs of 0, a negative one and one of 100000 give the overflow text, while 99999.999 still
    // prints as a number.
    EXPECT_EQ(CPrnRepeatArc::FsText(0.0), o);
    EXPECT_EQ(CPrnRepeatArc::FsText(-9.0e32), o);
    EXPECT_EQ(CPrnRepeatArc::FsText(100000.0), o);
    EXPECT_EQ(CPrnRepeatArc::FsText(99999.999).trimmed(), QStringLiteral("99999.999"));
    // The two Pr columns differ at the lower end: -99999.999 overflows in the ordinary column but
    // still prints in the seismic one.
    EXPECT_EQ(CPrnRepeatArc::PrNText(-99999.999), o);
    EXPECT_NE(CPrnRepeatArc::PrQText(-99999.999), o);
    EXPECT_EQ(CPrnRepeatArc::PrNText(100000.0), o);
    // a restraint force the search did not compute reads as the result grid shows it
    EXPECT_EQ(CPrnRepeatArc::PrNText(DVK_NODATA).trimmed(), QStringLiteral("---"));
    EXPECT_EQ(CPrnRepeatArc::PrQText(DVK_NODATA).trimmed(), QStringLiteral("---"));
    EXPECT_EQ(CPrnRepeatArc::AncFsText(100000.0), o);
    EXPECT_EQ(CPrnRepeatArc::AncFsText(0.5).trimmed(), QStringLiteral("0.500"));
}

TEST_F(RepeatArcPrint, MarkersLieOverTheRowsOfTheLeastFsAndGreatestPr) {
    // arc 0 has both the least Fs and the greatest Pr; a second arc ties neither
    auto mesh = ArcsMesh(2);
    arcCase.SetResultMesh(std::move(mesh));
    // Watched before the print, as field 18 of the first row is to show the least Fs, 2.000 of arc
    // 0.
    engine.watched = {14, 18, 19};
    writer.PrintKekka();
    QStringList rows;
    // Cuts each entry at its first space, which drops the field values and leaves form, block and
    // flag to compare.
    for (const QString& entry : engine.log)
        if (entry.startsWith(QStringLiteral("EnkoKekka.zfm:")))
            rows.append(entry.section(QLatin1Char(' '), 0, 0));
    // The overlays 10 and 11 come before the row they mark, because flag 0 leaves the position
    // where it is and the row then lands on the same place. Arc 1, with Fs 2.01 and Pr 9, gets no
    // overlay.
    const QStringList expected{QStringLiteral("EnkoKekka.zfm:2:1"),  QStringLiteral("EnkoKekka.zfm:15:1"),
                               QStringLiteral("EnkoKekka.zfm:3:1"),  QStringLiteral("EnkoKekka.zfm:10:0"),
                               QStringLiteral("EnkoKekka.zfm:11:0"), QStringLiteral("EnkoKekka.zfm:4:1"),
                               QStringLiteral("EnkoKekka.zfm:4:1"),  QStringLiteral("EnkoKekka.zfm:5:1"),
                               QStringLiteral("EnkoKekka.zfm:9:1")};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(
        engine.log.filter(QStringLiteral("EnkoKekka.zfm:4:1"))[0].contains(QStringLiteral("18='    2.000'")));
    EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
}

// Seven points in three columns need three rows, and the columns start at points 1, 4 and 7. The
// last column has nothing left for rows two and three, so field 36 must be emptied there or it
// would still show 7.
TEST_F(RepeatArcPrint, CrackPointsFillThreeColumnsDownward) {
    arcCase.m_nCrack = 1;
    for (int i = 0; i < 7; ++i)
        arcCase.m_crackLine.push_back({10.0 + i, 20.0});
    engine.watched = {30, 33, 36};
    writer.PrintCrack();
    const QStringList rows = engine.log.filter(QStringLiteral("EnkoKekka3.zfm:3:1"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("30='1' 33='4' 36='7'")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("30='2' 33='5' 36=''")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("30='3' 33='6' 36=''")));
}

TEST_F(RepeatArcPrint, BackCalculationTableMarksTheRegisteredValueAndKeepsItsUnitHead) {
    arcCase.m_nBackCalc = 1;
    auto mesh = ArcsMesh(40);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->m_dC0 = 10.0 + static_cast<double>(i);
        // Only record 3 gets C = 7.5, the value registered below as m_dRefC, so exactly one row
        // can match and be marked.
        points[i]->m_dC = i == 3 ? 7.5 : 5.0;
        points[i]->m_dFai = 20.0;
    }
    arcCase.SetResultMesh(std::move(mesh));
    arcCase.GetKey().m_nCFaiMode = 1;
    arcCase.GetKey().m_dRefC = 7.5;
    engine.watched = {21};
    writer.PrintKekka();
    const QStringList heads = engine.log.filter(QStringLiteral("EnkoKekka2.zfm:5:1"));
    // Forty rows do not fit on one page, so the head is printed twice.
    ASSERT_EQ(heads.size(), 2);
    for (const QString& head : heads)
        EXPECT_TRUE(head.endsWith(QStringLiteral("21='kN'"))) << head.toStdString();
    // the row after the break shows its C0 again, not the unit of the head
    const int second = engine.log.lastIndexOf(heads[1]);
    EXPECT_FALSE(engine.log[second + 1].endsWith(QStringLiteral("21='kN'")))
        << engine.log[second + 1].toStdString();
    // the one row whose C is the registered one is marked, before its row block
    const QStringList marks = engine.log.filter(QStringLiteral("EnkoKekka2.zfm:8:0"));
    ASSERT_EQ(marks.size(), 1);
    EXPECT_TRUE(
        engine.log[engine.log.indexOf(marks[0]) + 1].startsWith(QStringLiteral("EnkoKekka2.zfm:6:1")));
    EXPECT_TRUE(engine.log.filter(QStringLiteral("EnkoKekka.zfm:9:")).isEmpty()) << "no contour figure";
    EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
}

// The markers follow the extremes stored with the level, not a search of the mesh. Arc 0 has a
// seismic Pr of 20, yet the seismic marker goes to arc 1 with 3, because the level names 3 as its
// greatest.
TEST_F(RepeatArcPrint, PondingTableMarksTheExtremesOfTheLevelShown) {
    arcCase.SetResultMesh(ArcsMesh(3));
    arcCase.GetKey().m_nQuake = 1;
    CTansuiArc pond;
    // Needs the result mesh in place, as it changes the seismic values of arc 1 in it.
    ShowOneLevel(pond, arcCase);
    writer.SetTansuiArc(&pond);
    engine.watched = {8};
    writer.PrintKekka();
    EXPECT_TRUE(engine.log.filter(QStringLiteral("EnkoKekka2.zfm:13:1"))[0].endsWith(
        QStringLiteral("8='修正Fellenius法(基準水面法)'")));
    QStringList blocks;
    for (const QString& entry : engine.log)
        if (entry.startsWith(QStringLiteral("EnkoKekka")))
            blocks.append(entry.section(QLatin1Char(' '), 0, 0));
    const int head = blocks.indexOf(QStringLiteral("EnkoKekka.zfm:6:1"));
    ASSERT_GE(head, 0);
    // Nine entries make up the table: the head, two overlays and the row of arc 0, two overlays
    // and the row of arc 1, the plain row of arc 2, and the foot.
    const QStringList table = blocks.mid(head, 9);
    const QStringList expected{QStringLiteral("EnkoKekka.zfm:6:1"),  QStringLiteral("EnkoKekka2.zfm:0:0"),
                               QStringLiteral("EnkoKekka2.zfm:1:0"), QStringLiteral("EnkoKekka.zfm:7:1"),
                               QStringLiteral("EnkoKekka.zfm:12:0"), QStringLiteral("EnkoKekka.zfm:13:0"),
                               QStringLiteral("EnkoKekka.zfm:7:1"),  QStringLiteral("EnkoKekka.zfm:7:1"),
                               QStringLiteral("EnkoKekka.zfm:8:1")};
    EXPECT_EQ(table, expected);
    // without a level shown the table is left out
    pond.GetTansuiData()->m_nResultIndex = -1;
    engine.log.clear();
    writer.PrintKekka();
    EXPECT_TRUE(engine.log.filter(QStringLiteral("EnkoKekka.zfm:6:")).isEmpty());
}

TEST(PrintFormEngine, AnOverlayGoesWithItsBlockToTheNextPage) {
    CInsAll3 engine;
    QStringList fields;
    engine.SetStart(&fields, QStringLiteral(DVK_WORKS_FORMS));
    // fill the page to just above its end with rows, then a marker and a row that no longer fits
    const int rows = (16838 - 2 * 720) / 330;
    for (int i = 0; i < rows; ++i)
        engine.SetPage(QStringLiteral("EnkoKekka.zfm"), 1, QStringLiteral("4"));
    ASSERT_EQ(engine.GetPageCount(), 1);
    const int before = engine.GetPageElements()->size();
    // With flag 0 the marker takes no height, so it causes no break itself; the row that follows
    // does, and has to take the marker along.
    engine.SetPage(QStringLiteral("EnkoKekka.zfm"), 0, QStringLiteral("10"));
    engine.SetPage(QStringLiteral("EnkoKekka.zfm"), 1, QStringLiteral("4"));
    ASSERT_EQ(engine.GetPageCount(), 2);
    // The first page holds as many elements as before the marker, so nothing of it was left
    // behind.
    EXPECT_EQ(engine.GetPageElements(1)->size(), before);
    const QList<CInsElement>& page2 = *engine.GetPageElements(2);
    ASSERT_FALSE(page2.isEmpty());
    EXPECT_EQ(page2[0].m_nKind, INS_KIND_BOX);
    // the marker lies over the row at the top of the new page
    EXPECT_GT(page2[0].m_rect.bottom(), -720 - 330);
    EXPECT_LE(page2[0].m_rect.top() + page2[0].m_rect.height(), -720 + 1);
}

} // namespace
