// The input chapters of the stability report, the residential-land chapters and the complete input
// data on a recording engine with the program's forms: which blocks go on which page, with which
// fields.
#include "../print/RecordingEngine.h"
#include "SiteFrameFixture.h"

#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "PrnAllInput.h"
#include "PrnStable.h"
#include "Shapes.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "PrnReport.h"
#include "ReportCatalogue.h"
#include "Reports.h"
#include "Taisakukou.h"
#include "Takuchi.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Field texts in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Decodes the literals as UTF-8, so expected field texts in Japanese can be written directly in
// the lists and compared with the recorded ones.
QStringList SL(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

// Both paths come from build definitions, so the tests do not depend on the directory they are
// started in. The sample site lies in the build tree and has to exist before the tests that open
// it run.
const QString kForms = QStringLiteral(DVK_PROGRAM_FORMS);
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// Replaces the points of the shape. An empty list therefore leaves a shape without points, which
// some tests use on purpose.
void SetPoints(CShape* s, std::initializer_list<std::pair<double, double>> pts) {
    s->RemoveAll();
    for (auto [x, y] : pts)
        s->Add(x, y);
}

// The entries of a log that belong to a form, and "|" for every page break.
QStringList Blocks(const QStringList& log, const QString& form) {
    // Shortens log entries to the block id and the watched fields. For InpZahyo.zfm the entry
    // "InpZahyo.zfm:1:0 5='   8.000'" becomes "1 5='   8.000'": the part up to the next colon is
    // the id, the mode after it is dropped, and the rest from the first blank is kept. With no
    // fields watched the result is just "1".
    QStringList out;
    for (const QString& e : log) {
        // Page breaks are kept whichever form was being printed, so breaks caused by another
        // form's blocks appear in the list too.
        if (e == QStringLiteral("SetReturn"))
            out.append(QStringLiteral("|"));
        else if (e.startsWith(form + QLatin1Char(':')))
            out.append(e.mid(form.size() + 1).section(QLatin1Char(':'), 0, 0) +
                       (e.contains(QLatin1Char(QLatin1Char(' ')))
                            ? e.mid(e.indexOf(QLatin1Char(QLatin1Char(' '))))
                            : QString()));
    }
    return out;
}

// A site of its own with one case, and a stability writer on a recording engine.
class InputChapterTest : public ::testing::Test {
protected:
    // The writer fills the field list and the engine reads the same list when a block is put, so
    // both must be given the address of this one object. The list is lent first because Attach
    // takes the site that holds it.
    void SetUp() override {
        lent = std::make_unique<CLentSite>(&list);
        theCase.Init(&list);
        engine.m_pFieldsSeen = &fields;
        engine.SetStart(&fields, kForms);
        writer.Attach(**lent, nullptr, &engine, &fields);
        writer.m_strFormFolder = kForms;
        writer.SetCase(&theCase);
        writer.SetPrintMode(0);
    }
    // The loan ends here and not in the destructor. Members are destroyed in reverse order, so
    // lent, declared before list, would otherwise outlive the list it refers to.
    void TearDown() override { lent.reset(); }
    CShape* Shape(int kind, int i = 0) { return list.GetShape(kind, i); }
    void Activate(int kind, int i = 0) { theCase.SetActive(kind, i, FALSE); }
    // Adds a load with fixed positions and intensities, so tests vary just its name, kind and
    // states. The 12.5 of m_dQ2 is the value that appears as 12.50 in the expected rows.
    CSpOverLoad* AddLoad(const QString& name, int kind, int ordinary, int seismic) {
        auto* load = static_cast<CSpOverLoad*>(list.CreateShape(SHAPE_OVERLOAD));
        load->SetName(name);
        load->m_nKind = kind;
        load->m_bOrdinary = ordinary;
        load->m_bSeismic = seismic;
        load->m_dX1 = 1.0;
        load->m_dX2 = 2.0;
        load->m_dQ1 = 10.0;
        load->m_dQ2 = 12.5;
        // The new shape is the last of its kind, so size minus one is its index. A load that is
        // not activated would not belong to the case.
        Activate(SHAPE_OVERLOAD, list.GetShapeSize(SHAPE_OVERLOAD) - 1);
        return load;
    }

    std::unique_ptr<CLentSite> lent; // the list as the program's site's
    CConditionList list{TRUE};
    CCase theCase;
    QStringList fields;
    RecordingEngine engine;
    CPrnStable writer;
};

// Checks the merged coordinate table first as data and then as printed rows. The three shapes
// share x = 10 and partly share the other positions, so eight points come down to the five rows 0,
// 5, 10, 20 and 30.
TEST_F(InputChapterTest, MergedCoordinatesJoinEqualXAndKeepTheOrderOfCreation) {
    SetPoints(Shape(SHAPE_TOPOGRAPH), {{0, 10}, {10, 8}, {20, 6}});
    SetPoints(Shape(SHAPE_WATERLEVEL), {{10, 5}, {20, 4}, {30, 3}});
    SetPoints(Shape(SHAPE_SLIDEFACE), {{5, 7}, {10, 2}});
    // Marks the second slip point, the one at x = 10. Its row must later carry index 1 and print
    // the strength as 指定1.
    static_cast<CSpSlideFace*>(Shape(SHAPE_SLIDEFACE))->SetStrengthType(1, 4);
    for (int k : {SHAPE_TOPOGRAPH, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE})
        Activate(k);
    writer.MakeInpZahyo();
    // A reference to the writer's own table, so after the second MakeInpZahyo below it shows the
    // rebuilt rows without being fetched again.
    const CPrnInpZahyo& t = writer.m_inpZahyo;
    ASSERT_EQ(t.GetSize(), 5);
    const double xs[] = {0, 5, 10, 20, 30};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.GetAt(i)->m_dX, xs[i]);
    EXPECT_EQ(t.GetAt(2)->m_dYt, 8);
    EXPECT_EQ(t.GetAt(2)->m_dYw, 5);
    EXPECT_EQ(t.GetAt(2)->m_dYs, 2);
    EXPECT_EQ(t.GetAt(2)->m_nSlideIndex, 1);
    // At x = 30 there is a water point and nothing else. The other elevations hold the no-data
    // value, not 0, which would be a valid elevation.
    EXPECT_EQ(t.GetAt(4)->m_dYt, CPrnDVK::kNoData);
    EXPECT_EQ(t.GetAt(4)->m_dYs, CPrnDVK::kNoData);
    EXPECT_EQ(t.GetAt(1)->m_dYt, CPrnDVK::kNoData);
    EXPECT_EQ(t.GetAt(1)->m_dYs, 7);

    // the printed row of x = 10: every elevation, the slip point's shape and strength texts
    engine.watched = {3, 4, 5, 6, 7, 8, 9};
    // Watching the fields makes the recorded entries carry their texts. The filter below relies on
    // the blank that then follows the id: "^1 " picks block 1 and not an id that merely starts
    // with 1.
    writer.PutInpZahyo();
    const QStringList rows =
        Blocks(engine.log, QStringLiteral("InpZahyo.zfm")).filter(QRegularExpression(QStringLiteral("^1 ")));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[2].contains(QStringLiteral("5='       8.000'"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("8='直線' 9='指定1'"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[4].contains(QStringLiteral("5='            '"))) << "a missing value prints blanks";
    EXPECT_TRUE(rows[4].contains(QStringLiteral("8='' 9=''")));

    // two water points at the x of one topography point: the second becomes the row after it
    SetPoints(Shape(SHAPE_WATERLEVEL), {{10, 5}, {10, 4}});
    SetPoints(Shape(SHAPE_SLIDEFACE), {});
    writer.MakeInpZahyo();
    // Topography at 0, 10 and 20 with water at 10 and 10 gives four rows: 0, then 10 with
    // elevations 8 and 5, then 10 with water 4, then 20. Joining both water points into one row
    // would lose the first of them.
    ASSERT_EQ(t.GetSize(), 4);
    EXPECT_EQ(t.GetAt(1)->m_dYt, 8);
    EXPECT_EQ(t.GetAt(1)->m_dYw, 5);
    EXPECT_EQ(t.GetAt(2)->m_dX, 10);
    EXPECT_EQ(t.GetAt(2)->m_dYw, 4);
    EXPECT_EQ(t.GetAt(3)->m_dX, 20);
}

// Counts the blocks of the merged table on both sides of a page break, then removes the topography
// to show that the other shapes and the loads do not depend on it.
TEST_F(InputChapterTest, MergedTableBreaksAfter36RowsAndACaseWithoutTopographyStillPrints) {
    CShape* topo = Shape(SHAPE_TOPOGRAPH);
    // One point more than a page holds, so exactly one row falls on the second page.
    for (int i = 0; i < 37; ++i)
        topo->Add(i, 10);
    Activate(SHAPE_TOPOGRAPH);
    writer.PrintInpZahyo();
    QStringList expected{QStringLiteral("0")};
    for (int i = 0; i < 36; ++i)
        expected << QStringLiteral("1");
    // The table is closed with its foot, block 2, before the break and opened again with its head,
    // block 0, after it. The single remaining row stands between a full head and foot.
    expected << QStringLiteral("2") << QStringLiteral("|") << QStringLiteral("0") << QStringLiteral("1")
             << QStringLiteral("2");
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpZahyo.zfm")), expected);

    // no topography: the water level and the slip surface print, and so do the loads
    engine.log.clear();
    theCase.SetInActiveAll(SHAPE_TOPOGRAPH);
    SetPoints(Shape(SHAPE_WATERLEVEL), {{1, 1}, {2, 2}});
    SetPoints(Shape(SHAPE_SLIDEFACE), {{1, 0}});
    Activate(SHAPE_WATERLEVEL);
    Activate(SHAPE_SLIDEFACE);
    AddLoad(QStringLiteral("L"), 0, 1, 0);
    writer.PrintInpZahyo();
    writer.PrintInpKajyuTisou();
    // Water at x = 1 and 2 and a slip point at x = 1 share a row, so two rows are expected and not
    // three. With no fields watched the entries are bare ids, so filtering on "1" finds the rows.
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpZahyo.zfm")).filter(QStringLiteral("1")).size(), 2);
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpKajyu.zfm")), SL({"0", "1", "2"}));
}

TEST_F(InputChapterTest, OverhangingGroundPrintsOneTablePerShapeInColumnSets) {
    // Two points at x = 5 with different elevations. Rows joined by x cannot show such a step in
    // one line, which is why PutInpZahyo changes to a table per shape.
    SetPoints(Shape(SHAPE_TOPOGRAPH), {{0, 10}, {5, 10}, {5, 5}, {10, 5}}); // vertical step
    SetPoints(Shape(SHAPE_WATERLEVEL), {{0, 3}, {10, 3}});
    Activate(SHAPE_TOPOGRAPH);
    Activate(SHAPE_WATERLEVEL);
    Activate(SHAPE_SLIDEFACE);
    // a slip surface without points: only the topography
    writer.PutInpZahyo();
    // Four points fit one column set: box head 0, column head 1, four rows of block 2 and foot 3.
    // Wider tables use 4, 5, 6 for two column sets and 7, 8, 9 for three. One table here also
    // means that the water level was not printed.
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("IdvZahyo.zfm")), SL({"0", "1", "2", "2", "2", "2", "3"}));
    EXPECT_TRUE(Blocks(engine.log, QStringLiteral("IdvSuberi.zfm")).isEmpty());

    // 6 slip points: two column sets of 3, points 1-3 left and 4-6 right; then the water level
    engine.log.clear();
    // Puts the writer back to the top of the page, so that the space used by the first print does
    // not cause a break in the second.
    writer.m_dLine = 0;
    CShape* face = Shape(SHAPE_SLIDEFACE);
    for (int i = 0; i < 6; ++i)
        face->Add(i, -i);
    // Fields 1 and 6 hold the point numbers of the left and the right column set, which is enough
    // to check how the points are distributed.
    engine.watched = {1, 6};
    writer.PutInpZahyo();
    const QStringList slide = Blocks(engine.log, QStringLiteral("IdvSuberi.zfm"));
    // Box head, column head, three rows and foot. A page break would be counted as a seventh
    // entry.
    ASSERT_EQ(slide.size(), 6);
    EXPECT_TRUE(slide[0].startsWith(QStringLiteral("0 ")));
    EXPECT_TRUE(slide[1].startsWith(QStringLiteral("4 ")));
    EXPECT_EQ(slide[2], QStringLiteral("5 1='   1' 6='   4'"));
    EXPECT_EQ(slide[4], QStringLiteral("5 1='   3' 6='   6'"));
    EXPECT_TRUE(slide[5].startsWith(QStringLiteral("6 ")));
    // Counts the box heads: one table for the topography and, now that the slip surface has
    // points, one for the water level.
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("IdvZahyo.zfm"))
                  .filter(QRegularExpression(QStringLiteral("^0 ")))
                  .size(),
              2);

    // 11 points: three column sets of 4, 4 and 3 points
    engine.log.clear();
    // A shape that belongs to no list or case. PutIdvZahyo takes the shape directly, so the
    // division into columns can be tested without the rest of the chapter.
    CShape eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Add(i, i);
    engine.watched = {1, 4, 7};
    writer.PutIdvZahyo(&eleven);
    const QStringList sets = Blocks(engine.log, QStringLiteral("IdvZahyo.zfm"));
    EXPECT_EQ(sets.first().section(QLatin1Char(' '), 0, 0) + sets[1].section(QLatin1Char(' '), 0, 0),
              QStringLiteral("07"));
    // Eleven points in three sets need four rows, so the sets begin with points 1, 5 and 9. The
    // third set ends with point 11 in the third row, and its number in the fourth row must be
    // empty and not repeat 11.
    EXPECT_EQ(sets[2], QStringLiteral("8 1='   1' 4='   5' 7='   9'"));
    EXPECT_EQ(sets[5], QStringLiteral("8 1='   4' 4='   8' 7=''"));
    EXPECT_TRUE(sets[6].startsWith(QStringLiteral("9 ")));
}

TEST_F(InputChapterTest, StratumLinesInGroupsOfThreeAndBoringsWithTheirDepths) {
    // Four lines make one full group of three and a group with a single line. Both have two points
    // per line, so the groups differ in their blocks and not in their number of rows.
    for (int i = 0; i < 4; ++i) {
        CShape* line = list.CreateShape(SHAPE_STRATUMLINE);
        line->SetName(QStringLiteral("地層線%1").arg(i + 1));
        SetPoints(line, {{0, 5.0 - i}, {10, 4.0 - i}});
    }
    writer.PutInpTisLine();
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpTisLine.zfm")),
              SL({"9", "6", "7", "7", "8", "0", "1", "1", "2"}));

    // one line of a single point prints no section
    CConditionList single(TRUE);
    CShape* line = single.CreateShape(SHAPE_STRATUMLINE);
    line->Add(0, 0);
    CCase other;
    other.Init(&single);
    // The writer now points to local objects. It is set back to theCase below, which the boring
    // part needs and which keeps it from holding a case that ends with this test.
    writer.SetCase(&other);
    engine.log.clear();
    writer.PrintInpZahyo();
    EXPECT_TRUE(Blocks(engine.log, QStringLiteral("InpTisLine.zfm")).isEmpty());
    // A section that is left out must not leave a page break behind either.
    EXPECT_FALSE(engine.log.contains(QStringLiteral("SetReturn")));
    writer.SetCase(&theCase);

    // borings: none entered prints one row; water, stratum 1 and stratum 3 print three labelled rows
    auto* empty = static_cast<CSpBoring*>(list.CreateShape(SHAPE_BORING));
    empty->SetName(QStringLiteral("B-1"));
    auto* full = static_cast<CSpBoring*>(list.CreateShape(SHAPE_BORING));
    full->SetName(QStringLiteral("B-2"));
    // Index 1 is the water level, and a stratum has the index of its number plus 2: 3 is stratum 1
    // and 5 is stratum 3. Index 4 stays unset, so the rows must go from 地層1 to 地層3 and keep their
    // own labels.
    full->m_aValues[1] = 1.5;
    full->m_aValues[3] = 2.0;
    full->m_aValues[5] = 4.25;
    Activate(SHAPE_BORING, 0);
    Activate(SHAPE_BORING, 1);
    engine.log.clear();
    engine.watched = {0, 4, 5};
    writer.PutInpBoring();
    const QStringList borings = Blocks(engine.log, QStringLiteral("InpBoring.zfm"));
    ASSERT_EQ(borings.size(), 6);
    EXPECT_TRUE(borings.first().startsWith(QStringLiteral("0 ")));
    // The first row of a boring uses block 1 and its further rows block 2. A boring with no values
    // still gets its first row, with the depth and the label empty.
    EXPECT_EQ(borings.mid(1, 4),
              SL({"1 0='B-1' 4='' 5=''", "1 0='B-2' 4='   1.500' 5='水位'",
                  "2 0='B-2' 4='   2.000' 5='地層1'", "2 0='B-2' 4='   4.250' 5='地層3'"}));
    EXPECT_TRUE(borings.last().startsWith(QStringLiteral("3 ")));
}

TEST_F(InputChapterTest, LoadTablesByStateRoomAndRepeatedHead) {
    // The three loads differ in the states they act in: both, seismic only and neither. The last
    // one must not appear in any table. The second has kind 1, which has a table of its own with
    // blocks 11 to 13.
    AddLoad(QStringLiteral("両方"), 0, 1, 1);
    AddLoad(QStringLiteral("地震のみ"), 1, 0, 1);
    AddLoad(QStringLiteral("なし"), 0, 0, 0);
    engine.watched = {0, 4};
    struct Mode {
        int quake;
        QStringList blocks;
    };
    const Mode modes[] = {
        {0, SL({"0 0='常時' 4='kN'", "1 0='両方' 4='   12.50'", "2 0='両方' 4='   12.50'"})},
        {2, SL({"0 0='地震時' 4='kN'", "1 0='両方' 4='   12.50'", "2 0='両方' 4='   12.50'",
                "11 0='地震時' 4='kN'", "12 0='地震のみ' 4='   12.50'", "13 0='地震のみ' 4='   12.50'"})}};
    // The same loads are printed again with another state, so the differences between the lists
    // come from SetQuake alone. Foot blocks such as 2 and 13 also show a name, because they are
    // recorded with the field texts the last row left behind.
    for (const Mode& m : modes) {
        theCase.SetQuake(m.quake);
        engine.log.clear();
        writer.PutInpKajyu();
        QStringList got = Blocks(engine.log, QStringLiteral("InpKajyu.zfm"));
        EXPECT_EQ(got, m.blocks) << m.quake;
    }

    // a counter of 30 before a table of 5 loads: the table opens a new page, its head counts 2
    for (int i = 0; i < 4; ++i)
        AddLoad(QStringLiteral("追加%1").arg(i), 1, 1, 0);
    engine.log.clear();
    int rows = 30;
    // The row counter is passed by address and starts again on the new page, so 7 comes back and
    // not the 30 with the table added.
    writer.PutInpKajyuTable(1, 0, &rows);
    // Exactly one entry stands before the break, so the head cannot have been left behind at the
    // bottom of the old page.
    EXPECT_EQ(engine.log.indexOf(QStringLiteral("SetReturn")), 1)
        << engine.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows, 2 + 4 + 1);

    // 35 rows in the first table: 34 under the head, the 35th under a head that repeats the state
    // and the unit
    for (int i = 0; i < 34; ++i)
        AddLoad(QStringLiteral("分布%1").arg(i), 0, 1, 0);
    // The ordinary state brings in the 34 loads just added and 両方 from the start of the test, 35
    // for the table of kind 0.
    theCase.SetQuake(0);
    engine.log.clear();
    writer.PutInpKajyu();
    const QStringList got = Blocks(engine.log, QStringLiteral("InpKajyu.zfm"));
    const int page = got.indexOf(QStringLiteral("|"));
    ASSERT_GT(page, 0);
    // The slice starts after the head and ends before the page break, so the rows counted are
    // those of the first page.
    EXPECT_EQ(got.mid(1, page - 1).filter(QRegularExpression(QStringLiteral("^1 "))).size(), 34);
    EXPECT_EQ(got[page + 1], QStringLiteral("0 0='常時' 4='kN'"));
    // 両方 takes the first row and 分布0 to 分布32 the next 33, which fills the 34 rows of the page. The
    // names count from 0, so the 35th load is 分布33.
    EXPECT_EQ(got[page + 2], QStringLiteral("1 0='分布33' 4='   12.50'"));
}

// Prints one stratum that stands second in the polygon array and checks its number in the tables,
// then one specified strength of which a single value is entered.
TEST_F(InputChapterTest, StrataNumberedByPositionAndSpecifiedStrengths) {
    auto* topo = static_cast<CSpTopograph*>(Shape(SHAPE_TOPOGRAPH));
    auto* polys = new CShapeArray;
    // An empty place before the stratum. The printed number is the position in the array, so the
    // stratum at index 1 must be number 2 although it is the first one printed.
    polys->Add(nullptr);
    auto* stratum = new CSpStratum;
    auto* prop = list.AddNewStratumProp();
    prop->m_strName = QStringLiteral("砂");
    prop->m_dFai = 45.0;
    // With m_bUseCoef set, field 7 is expected to hold the coefficient tan φ, and tan 45° is
    // 1.000.
    prop->m_bUseCoef = 1;
    prop->m_dK = 1.5;
    stratum->SetPropPtr(prop);
    polys->Add(stratum);
    topo->SetPolyArray(polys);
    Activate(SHAPE_TOPOGRAPH);
    list.m_dSpecFai[1] = 30.0;
    engine.watched = {0, 1, 5, 7};
    writer.PrintInpKajyuTisou();
    const QStringList tisou = Blocks(engine.log, QStringLiteral("InpTisou.zfm"));
    ASSERT_GE(tisou.size(), 8);
    EXPECT_EQ(tisou[1], QStringLiteral("1 0='    2' 1='砂' 5='       ' 7='   1.000'"));
    EXPECT_TRUE(tisou[2].startsWith(QStringLiteral("2 ")));
    EXPECT_TRUE(tisou[3].startsWith(QStringLiteral("7 ")));
    // The following tables put the same four texts with blocks 9 to 12. Comparing the whole
    // remainder also shows that nothing comes after them.
    EXPECT_EQ(
        tisou.mid(4),
        SL({"9 0='    2' 1='砂' 5='       ' 7='   1.000'", "10 0='    2' 1='砂' 5='       ' 7='   1.000'",
            "11 0='    2' 1='砂' 5='       ' 7='   1.000'", "12 0='    2' 1='砂' 5='       ' 7='   1.000'"}));
    engine.watched = {1, 2, 3, 4};
    engine.log.clear();
    writer.PutInpStrength();
    // One row for the strength with φ = 30 and none for those without values. The three values not
    // entered print as blanks, not as 0.
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpKajyu.zfm")),
              SL({"3 1='        ' 2='        ' 3='        ' 4='    30.0'"}));
}

// ---------------------------------------------------------------------------------------------
// The complete input data and the slope-frame load sheet

TEST_F(InputChapterTest, AllInputSkipsEmptySlipSurfacesAndKeepsRoomRules) {
    // A second kind of writer on the same engine and field list, so its output can be read with
    // the same helper.
    CPrnAllInput all;
    all.Attach(**lent, nullptr, &engine, &fields);
    all.m_strFormFolder = kForms;
    SetPoints(Shape(SHAPE_SLIDEFACE), {{0, 0}, {1, -1}});
    // The empty surface lies between two with points. Leaving off at the first empty one, instead
    // of passing over it, would lose 三番目.
    list.CreateShape(SHAPE_SLIDEFACE)->SetName(QStringLiteral("空"));
    CShape* third = list.CreateShape(SHAPE_SLIDEFACE);
    third->SetName(QStringLiteral("三番目"));
    SetPoints(third, {{2, 0}, {3, -1}});
    SetPoints(Shape(SHAPE_WATERLEVEL), {{0, 1}, {5, 1}});
    engine.watched = {0};
    all.PrintAllInput();
    const QStringList slides =
        Blocks(engine.log, QStringLiteral("IdvSuberi.zfm")).filter(QRegularExpression(QStringLiteral("^0 ")));
    EXPECT_EQ(slides.size(), 2);
    EXPECT_TRUE(slides.last().contains(QStringLiteral("三番目")));
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("IdvZahyo.zfm"))
                  .filter(QRegularExpression(QStringLiteral("^0 ")))
                  .size(),
              1)
        << "the water level after the empty surface";

    // borings: 1 line and 33 borings start a new page, 32 a gap
    for (int i = 0; i < 33; ++i)
        list.CreateShape(SHAPE_BORING);
    // The two counts share one list, so their order matters: 33 is tested first, and then the
    // boring at index 32 is removed to leave 32.
    for (const auto& [count, newPage] : {std::pair{33, true}, std::pair{32, false}}) {
        if (count == 32)
            list.GetShapeArrayPtr(SHAPE_BORING)->RemoveAt(32);
        engine.log.clear();
        // Set for each count, because the previous print has moved the position. The rule being
        // tested depends on the space already used.
        all.m_dLine = 1;
        all.PrintBoring();
        // When a page is started, the break is the second entry. Otherwise the first entry is the
        // gap block and no break stands at that place.
        EXPECT_EQ(engine.log.indexOf(QStringLiteral("SetReturn")) == 1, newPage) << count;
        EXPECT_EQ(engine.log.first().startsWith(QStringLiteral("Gyokan.zfm:2")), !newPage) << count;
    }
}

TEST_F(InputChapterTest, SlopeFrameSheetWithoutCoverAndItsRefusals) {
    // One straight line from (0, 0) to (6, 8), chosen for its round length: the root of 36 + 64 is
    // 10, over a horizontal width of 6.
    SetPoints(Shape(SHAPE_TOPOGRAPH), {{0, 0}, {6, 8}});
    auto* load = AddLoad(QStringLiteral("のり枠"), 0, 1, 1);
    load->m_dX1 = 0.0;
    load->m_dX2 = 6.0;
    // The section is entered in millimetres, so 200 is the 0.2 m of the weight formula. The length
    // 3.8 is both spans less the crossing counted twice, 2.0 + 2.0 - 0.2, and q1 is the weight
    // over one panel, 3.496 / (2 · 2).
    load->m_dWakuB = load->m_dWakuH = 200;
    load->m_dWakuLx = load->m_dWakuLy = 2.0;
    load->m_dGammaC = 23.0;
    load->m_pBaseShape = Shape(SHAPE_TOPOGRAPH);
    // PrintWakuKajyu takes no load as an argument, so the load is made the editable one of its
    // kind before the sheet is printed.
    list.SetEditable(SHAPE_OVERLOAD, list.GetShapeSize(SHAPE_OVERLOAD) - 1);
    CPrnAllInput all;
    all.Attach(**lent, nullptr, &engine, &fields);
    all.m_strFormFolder = kForms;
    engine.watched = {12, 16, 17, 38};
    all.PrintWakuKajyu();
    // W = 0.2·0.2·3.8·23 = 3.496, q1 = 0.874, L = 10 over 6 m: q2 = 1.457
    EXPECT_EQ(Blocks(engine.log, QStringLiteral("InpKajyu.zfm")),
              SL({"5 12='  -' 16='   0.874' 17='   1.46' 38='  -'",
                  "7 12='  -' 16='   0.874' 17='   1.46' 38='  -'",
                  "8 12='  -' 16='   0.874' 17='   1.46' 38='  -'"}));
    EXPECT_TRUE(CPrnAllInput::WakuKajyuRefusal(*load).isEmpty());

    // a span of 0 or X1 = X2 is refused, and a sheet written anyway shows blanks, not inf or nan
    for (int c = 0; c < 2; ++c) {
        // Changed on a copy, so the second pass starts from valid values again and does not
        // inherit the zero span of the first.
        CSpOverLoad bad(*load);
        (c == 0 ? bad.m_dWakuLx : bad.m_dX2) = c == 0 ? 0.0 : bad.m_dX1;
        EXPECT_FALSE(CPrnAllInput::WakuKajyuRefusal(bad).isEmpty()) << c;
    }
    // q1 divides by Lx · Ly, so a zero span would give an infinite value if it were calculated
    // without a check. The sheet is printed here without asking for the refusal first.
    load->m_dWakuLy = 0.0;
    engine.log.clear();
    all.PrintWakuKajyu();
    const QString text = engine.log.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

// ---------------------------------------------------------------------------------------------
// The residential-land chapters on the sample site

class TakuchiChapterTest : public SiteFrameFixture {
protected:
    // The frame has to exist before a site can be opened, so the base class goes first. A result
    // is then added by hand, which lets the chapters be printed without running a search for the
    // circle. Its numbers agree with each other: 3000 / 2000 = 1.5.
    void SetUp() override {
        SiteFrameFixture::SetUp();
        ASSERT_TRUE(QFile::exists(kSample));
        ASSERT_TRUE(OpenSitePath(kSample));
        theCase = frame->GetActiveCaseView()->GetCase();
        ASSERT_TRUE(theCase);
        // The slice width is a static member shared by the whole test program, so it is kept here
        // and put back in TearDown.
        savedWidth = CSliceList::m_regDist;
        CSliceList::m_regDist = 0.5; // narrow slices: more than 40 on the sample's circle
        theCase->m_nCalcKind = CALC_RESIDENTIAL;
        auto res = std::make_unique<CTakuchiResult>();
        res->m_dXO = 34.345;
        res->m_dYO = 43.177;
        res->m_dFs = 1.5;
        res->m_dMR = 3000;
        res->m_dMD = 2000;
        // The result is moved into data, which holds it from here on; res is empty after this
        // line.
        data.AddResult(std::move(res));
        data.SetActiveIndex(0);
        engine.m_pFieldsSeen = &fields;
        engine.SetStart(&fields, kForms);
        writer.Attach(OpenSite(), nullptr, &engine, &fields);
        writer.m_strFormFolder = kForms;
        writer.SetCase(theCase);
        writer.m_pTakuchiData = &data;
    }
    void TearDown() override {
        CSliceList::m_regDist = savedWidth;
        SiteFrameFixture::TearDown();
    }
    CCase* theCase = nullptr;
    // TearDown also runs when SetUp stops early, and then writes this initial value back.
    double savedWidth = 1.0;
    CTakuchiData data;
    QStringList fields;
    RecordingEngine engine;
    CPrnStable writer;
};

TEST_F(TakuchiChapterTest, SlicePagesHold32Then34RowsAndTheResultListPages) {
    // The expected number of rows is taken from a calculation made by the writer itself, so it
    // follows the sample site and the slice width set in SetUp.
    auto calc = writer.MakeCalc(nullptr, CPrnStable::calcFs);
    ASSERT_TRUE(calc);
    // More slices than the 34 rows of a page are needed; with fewer the tables would not break and
    // the row counts below could not be reached.
    ASSERT_GE(calc->m_list.GetSize(), 40);
    engine.watched = {19};
    writer.PrintTakuchi();
    // the arm Rr of the normal force: about the circle's own centre its line passes through the centre
    int arms = 0;
    for (const QString& e :
         engine.log.filter(QRegularExpression(QStringLiteral("^SlideSumTakuchi\\.zfm:1:")))) {
        // Takes the text between the first pair of quotes, which is the one watched field. Half of
        // the third decimal is the tolerance.
        const double rr = e.section(QLatin1Char('\''), 1, 1).toDouble();
        EXPECT_NEAR(rr, 0.0, 0.0005) << e.toStdString();
        ++arms;
    }
    // Guards the loop above, which would pass without checking anything if no row matched, and
    // shows that no slice is lost at a page break.
    EXPECT_EQ(arms, calc->m_list.GetSize());
    engine.watched.clear();
    // Cuts the field texts off the log already recorded. The checks below compare entries by form,
    // block and mode and do not need the chapter to be printed again.
    for (QString& e : engine.log)
        e = e.section(QLatin1Char(' '), 0, 0);
    const QStringList blocks = Blocks(engine.log, QStringLiteral("SlideSumTakuchi.zfm"));
    // rows on the first page of each table: the arms table starts under the centre box
    auto firstPageRows = [&](const QString& head, const QString& row) {
        // Counts from the first occurrence of the head up to the next page break, so the repeated
        // heads on later pages do not matter.
        const int start = blocks.indexOf(head);
        int n = 0;
        for (int i = start + 1; i < blocks.size() && blocks[i] != QStringLiteral("|"); ++i)
            n += blocks[i] == row;
        return n;
    };
    EXPECT_EQ(firstPageRows(QStringLiteral("0"), QStringLiteral("1")), 32);
    EXPECT_EQ(firstPageRows(QStringLiteral("4"), QStringLiteral("5")), 34);
    // With loads the table uses blocks 8 and 9, without them 12 and 13. The test asks the
    // calculated slices, so it holds for a sample of either kind.
    const bool loads = calc->m_list.IsKajuExist(2);
    EXPECT_EQ(firstPageRows(loads ? QStringLiteral("8") : QStringLiteral("12"),
                            loads ? QStringLiteral("9") : QStringLiteral("13")),
              34);
    // the page after the first arms page repeats the centre box before the head
    const int armsFoot = engine.log.indexOf(QStringLiteral("SlideSumTakuchi.zfm:2:1"));
    // The five entries after the foot are taken from this position, so the test stops if the foot
    // was not found.
    ASSERT_GT(armsFoot, 0);
    EXPECT_EQ(engine.log.mid(armsFoot + 1, 5), SL({"SetSpace", "SetReturn", "CaseMemoT.zfm:0:1",
                                                   "Takuchi.zfm:3:1", "SlideSumTakuchi.zfm:0:1"}));
    EXPECT_TRUE(Blocks(engine.log, QStringLiteral("Takuchi.zfm"))
                    .contains(loads ? QStringLiteral("0,1") : QStringLiteral("0")));
    EXPECT_EQ(theCase->m_nCalcKind, CALC_RESIDENTIAL) << "the report works on a copy";

    // 36 results: the 36th on a second page under the repeated head box and table head
    for (int i = 1; i < 36; ++i)
        data.AddResult(std::make_unique<CTakuchiResult>());
    // The loop above added 35 results to the one from SetUp. Clearing the log leaves the result
    // list as its only content.
    engine.log.clear();
    engine.watched = {2, 14};
    writer.PrintTakuchiKekka();
    const QStringList kekka = Blocks(engine.log, QStringLiteral("TakuchiKekka.zfm"));
    const int page = kekka.indexOf(QStringLiteral("|"));
    ASSERT_GT(page, 0);
    // Block 4 is a result row. 35 fit on the first page, so the last row, with 36 in field 14,
    // stands alone on the second.
    EXPECT_EQ(kekka.mid(0, page).filter(QRegularExpression(QStringLiteral("^4 "))).size(), 35);
    EXPECT_TRUE(kekka[page + 1].startsWith(QStringLiteral("0 2='(地震時)'")));
    EXPECT_TRUE(kekka[page + 2].startsWith(QStringLiteral("3 ")));
    EXPECT_EQ(kekka[page + 3], QStringLiteral("4 2='(地震時)' 14='  36'"));
}

// Goes through the report class and the registered chapters, where the test above calls the writer
// directly. It shows that the chapters are connected to the report and find their data by
// themselves.
TEST_F(TakuchiChapterTest, ResidentialLandPrintRunsItsChaptersOnTheWorksData) {
    // The chapters and reports have to be registered before the report is laid out, since that is
    // where it gets its contents from.
    RegisterStableChapters();
    RegisterReports(ReportCatalogue());
    CDVKwinView* view = frame->GetActiveCaseView();
    // The report takes the results from the works of the view and not from the fixture's writer,
    // so the prepared data is copied there.
    CTaisakukou* works = view->GetTaisakukou();
    ASSERT_TRUE(works);
    *works->GetTakuchiData() = data;
    // An engine of its own, so the log holds what the report prints and nothing from the fixture's
    // writer.
    RecordingEngine job;
    CPrintInfo info;
    CPrnReport report(view->Site());
    report.SetTarget(view->GetDocument(), view, 19);
    report.SetEngine(&job, &info);
    report.SetCase(theCase);
    report.SetFormFolder(kForms);
    // Laying out the pages puts the blocks on the recording engine, so no printer or preview is
    // needed.
    report.LayoutPages();
    for (const char* form :
         {"Takuchi.zfm", "SlideSumTakuchi.zfm", "TakuchiKekka.zfm", "InpZahyo.zfm", "InpTisou.zfm"})
        EXPECT_FALSE(Blocks(job.log, QString::fromUtf8(form)).isEmpty()) << form;
}

} // namespace
