// The chapters of the Word stability report on small built sites, recorded call by call: the item
// loop, the summary and its detail tables, the result list, the calculation conditions, the
// stability formula and the safety-factor policy. One table of cases per chapter.
#include "WordJob.h"

#include "Case.h"
#include "ConditionList.h"
#include "PrnStable.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "WordStable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Lets the tables hold plain UTF-16 literals and converts them where they are compared with
// recorded names.
QString Z(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The recorded blocks after running the writer on a job of the site's case.
Recording Record(SliceSite& site, const std::function<void(CWordStable&)>& writer, int startLine = 0,
                 Results* results = nullptr) {
    WordJob w(site, results);
    // The starting line has to be set before the writer runs, because the chapters decide from it
    // whether a table or formula still fits on the page.
    w.job.m_nWordLine = startLine;
    writer(w.chapters);
    // The recording is copied out, as the job that owns the server ends with this function.
    return w.server;
}

// The rows give just the opening blocks of the expected order. What follows them is left open,
// apart from the end block, which must come last in each row.
TEST(WordStableItems, TicksDecideChaptersAndPageBreaks) {
    struct Case {
        const char* name;
        std::vector<int> ticked;
        bool emptySlip;
        std::vector<const char16_t*> expect; // the first blocks, in order
    } cases[] = {
        {"result list alone starts without a break",
         {5},
         false,
         {u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", u"Ｅｎｄ"}},
        {"summary then result list",
         {0, 5},
         false,
         {u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿０", u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿Ｇｅｎｂａ＿０"}},
        {"an empty summary still breaks the page before the next item",
         {0, 5},
         true,
         {u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", u"Ｅｎｄ"}},
        {"conditions then result list", {1, 5}, false, {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿０"}},
        {"slice sums alone still go on landscape pages",
         {8},
         false,
         {u"ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１"}},
        {"slice sums after the result list: landscape, no page break",
         {5, 8},
         false,
         {u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", u"ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１",
          u"ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１"}},
        {"slice details after the result list",
         {5, 9},
         false,
         {u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１",
          u"ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＨＥＡＤ"}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        // An inactive slip surface leaves the summary without content while its tick stays set,
        // which is what the row on the empty summary needs.
        if (c.emptySlip)
            site.cs.SetInActive(SHAPE_SLIDEFACE, 0);
        StabPrintItems items(std::initializer_list<int>{});
        for (int i : c.ticked)
            g_nStabPrintItem[i] = 1;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordStable(); });
        const QStringList names = rec.BlockNames();
        // QStringList::value gives an empty string past the end, so a recording that is too short
        // fails the comparison and does not crash the test.
        for (size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(names.value(static_cast<int>(i)), Z(c.expect[i]))
                << c.name << "\n"
                << qPrintable(names.join(QLatin1Char(' ')));
        EXPECT_EQ(names.last(), Z(u"Ｅｎｄ")) << c.name;
        // every ticked, built item after the first starts on a new page
        if (c.ticked == std::vector<int>{1, 5}) {
            const int title = rec.Find(Z(u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
            ASSERT_GT(title, 0);
            EXPECT_EQ(names[title - 1], Z(u"ＳｅｔＲｅｔｕｒｎ")) << c.name;
        }
    }
}

// Each row names two result blocks that must stand next to each other. The choice depends on both
// the method and the state: Bishop changes its blocks between quake 0 and 2, and quake 2 shares
// its first block between Bishop and the modified Fellenius method.
TEST(WordSummary, ResultBlocksByMethodAndSeismicState) {
    struct Case {
        const char* name;
        int method, quake;
        const char16_t *first, *second;
    } cases[] = {
        {"Fellenius ordinary", CALC_FELLENIUS, 0, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１０",
         u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿４"},
        {"Fellenius with seismic", CALC_FELLENIUS, 1, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１１",
         u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿５"},
        {"seismic only", CALC_MOD_FELLENIUS, 2, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿１１",
         u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿１２"},
        {"Bishop", CALC_BISHOP, 0, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１０",
         u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿１２"},
        {"Bishop seismic only", CALC_BISHOP, 2, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿１１",
         u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿１３"},
        {"Janbu", CALC_JANBU, 1, u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿７", u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１３"},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        site.cs.m_nJanbuType = 0;
        site.cs.SetQuake(c.quake);
        // The ampersand checks the escaping: field texts go into XML, so the recorded name has to
        // read "A&amp;B 斜面".
        site.list->m_strSiteName = QStringLiteral("A&B 斜面");
        // A separate calculation on the same site supplies the expected figures, so the test holds
        // no hand-written safety factors that a change in the calculation would make stale.
        const auto calc = SiteCalc(site, CPrnStable::calcFsPr);
        // In the seismic-only state the seismic factor is the one that must be valid. Without this
        // check an invalid result could be compared with an equally empty field.
        ASSERT_TRUE(calc && isvalids(c.quake == 2 ? calc->m_dFsQ : calc->m_dFsN)) << c.name;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniReport(0); });
        const QStringList names = rec.BlockNames();
        ASSERT_GE(names.size(), 8) << c.name;
        // The opening of the summary is the same for all methods; the rows differ from the result
        // blocks on.
        EXPECT_EQ(names.mid(0, 6).join(QLatin1Char(' ')),
                  Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿０ ＳｅｔＲｅｔｕｒｎ ＺＰ＿Ｇｅｎｂａ＿０ "
                    u"ＺＰ＿Ｇｙｏｋａｎ＿２ ＺＰ＿Ｇｙｏｋａｎ＿３ ＺＰ＿Ｐｉｃｔｕｒｅ＿１４"))
            << c.name;
        const int first = rec.Find(Z(c.first));
        ASSERT_GT(first, 4) << c.name << ": " << qPrintable(names.join(QLatin1Char(' ')));
        // From the first result block the order is fixed: the second one, a page break, then the
        // head of the detail table.
        EXPECT_EQ(names.value(first + 1), Z(c.second)) << c.name;
        EXPECT_EQ(names.value(first + 2), Z(u"ＳｅｔＲｅｔｕｒｎ")) << c.name;
        EXPECT_EQ(names.value(first + 3), Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１")) << c.name;
        const Recording::Block& b = rec.blocks[first];
        EXPECT_EQ(b.Field(u"Ｓｉｔｅ"), QStringLiteral("A&amp;B 斜面"));
        EXPECT_EQ(b.Field(u"ＳｉｋｉＮａｍｅ"), CWordWriter::GetKeisanSikiName(c.method, -1, 0, -1));
        EXPECT_EQ(b.Field(u"ＦｓＮ"), CWordReportBase::FormatDoubleDown(calc->m_dFsN, 13, true, QString()))
            << c.name;
        EXPECT_EQ(b.Field(u"ＦｓＱ"), CWordReportBase::FormatDoubleDown(calc->m_dFsQ, 13, true, QString()))
            << c.name;
        EXPECT_EQ(b.Field(u"ｐＦｓＮ"), CWordReportBase::FormatDoubleDown(1.2, 13, true, QString()));
        // The force is rounded to its unit before it is formatted, while the safety factors above
        // are formatted downwards straight from the calculation. Expecting the plain value would
        // differ in the last digit.
        EXPECT_EQ(b.Field(u"ＰｒＮ"), CWordReportBase::FormatDouble(CUnitFilter::RoundUnit(calc->m_dPrN, 25),
                                                                    25, true, QString()))
            << c.name;
        // For Janbu the field is compared with itself, so this line binds the other methods alone,
        // which must show a dash.
        EXPECT_EQ(b.Field(u"Ｑ"), c.method == CALC_JANBU ? b.Field(u"Ｑ") : QStringLiteral("-")) << c.name;
        // the section figure at its size, before its block
        ASSERT_FALSE(rec.calls.empty());
        // Gathered over all calls because a picture is a call of its own and does not appear among
        // the blocks.
        bool picture = false;
        for (const auto& call : rec.calls)
            picture = picture || (call.op == QLatin1String("picture") &&
                                  call.name == QLatin1String("DANMEN") && call.size == QSize(900, 450));
        EXPECT_TRUE(picture) << c.name;
    }
}

TEST(WordSummary, EdgeCases) {
    { // a slip surface without points writes nothing at all
        SliceSite site = SmallArc();
        // The shape stays in the list but has no points left. Checking the calls and not the
        // blocks means that not even a field may be set.
        site.list->GetShape(SHAPE_SLIDEFACE, 0)->RemoveAll();
        EXPECT_TRUE(Record(site, [](CWordStable& j) { j.WordKaniReport(0); }).calls.empty());
    }
    { // a repeated-arc case without an arc point prints its centre and radius empty
        SliceSite site = SmallArc();
        site.cs.m_bRepeatCase = 1;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniReport(0); });
        const int arc = rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿１５"));
        ASSERT_GT(arc, 0);
        EXPECT_EQ(rec.blocks[arc - 1].name, Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１０"));
        for (const char16_t* f : {u"Ｘ", u"Ｙ", u"Ｒ"}) {
            // Field returns an empty string for a name that was never set too, so the presence of
            // the key is checked first: the writer has to clear the three fields and must not
            // leave them out.
            EXPECT_TRUE(rec.blocks[arc].fields.contains(Z(f)));
            EXPECT_EQ(rec.blocks[arc].Field(f), QString());
        }
    }
    // ponding water levels: the initial level with an arrow, or the direction when they are equal
    struct Pond {
        int change;
        double wl, wl0;
        const char16_t *wl0Text, *arrow;
    } ponds[] = {
        {1, 20.0, 20.0, u"上昇時", u""},
        {2, 20.0, 20.0, u"下降時", u""},
        {2, 18.0, 20.0, nullptr, u"→"},
    };
    for (const Pond& p : ponds) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = CALC_PONDING;
        site.cs.m_nPonding = 0;
        site.cs.m_nWaterChange = p.change;
        site.cs.m_dWL = p.wl;
        site.cs.m_dWL0 = p.wl0;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniKekka(0); });
        const int b = rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿８"));
        ASSERT_GE(b, 0) << qPrintable(rec.BlockNames().join(QLatin1Char(' ')));
        EXPECT_EQ(rec.blocks[b].Field(u"ＷＬ０"),
                  p.wl0Text ? Z(p.wl0Text) : CWordReportBase::FormatDoubleDown(p.wl0, 38, true, QString()));
        EXPECT_EQ(rec.blocks[b].Field(u"Ａｒｗ"), Z(p.arrow));
    }
}

// Rows of a table per page: the data blocks between page breaks.
std::vector<int> RowsPerPage(const Recording& rec, const QString& row) {
    // Starts with one page, so there is one entry more than page breaks, and a break before the
    // first row gives a leading 0. The member function of the same name counts by table heads
    // instead and would not show that empty page.
    std::vector<int> pages{0};
    for (const auto& b : rec.blocks) {
        if (b.name == CWordOutputServer::kPageBreak)
            pages.push_back(0);
        else if (b.name == row)
            ++pages.back();
    }
    return pages;
}

TEST(WordSummaryDetail, Tables) {
    { // seismic only: the ordinary blocks, the seismic N, S and T in the ordinary fields
        SliceSite site = SmallArc();
        site.cs.SetQuake(2);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniDetail(); });
        const int data = rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿１"));
        ASSERT_GT(data, 0) << qPrintable(rec.BlockNames().join(QLatin1Char(' ')));
        // This is the row block of the two-state layout, so finding it would mean that the
        // seismic-only case had taken the wrong table.
        EXPECT_EQ(rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿４")), -1);
        CPrnStable stable;
        {
            // The inner scope ends the loan of the site as soon as the section results are made;
            // the comparison below reads them from the CPrnStable object.
            CLentSite lent(site.list.get());
            stable.SetSite(*lent);
            stable.SetCase(&site.cs);
            stable.MakeKukanResult();
        }
        ASSERT_FALSE(stable.m_aKukanResult.empty());
        EXPECT_EQ(rec.blocks[data].Field(u"ＮＮ"),
                  CWordReportBase::FormatDoubleDown(stable.m_aKukanResult[0].GetNNe(), 24, true, QString()));
        // The seismic field must not have been set at all. Comparing its text with an empty string
        // would not tell a missing field from an empty one.
        EXPECT_FALSE(rec.blocks[data].fields.contains(Z(u"ＮＱ")));
        // Ra of the arc section with four decimals, "-" on the totals row
        EXPECT_EQ(rec.blocks[data].Field(u"Ｒａ").section(QLatin1Char('.'), 1).size(), 4);
        // The totals row uses the same block as the data rows. The search therefore starts one
        // past the first data row, and this site's next row is already the total.
        const int total = rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿１"), data + 1);
        ASSERT_GT(total, data);
        EXPECT_EQ(rec.blocks[total].Field(u"Ｎｏ"), QStringLiteral("合計"));
        EXPECT_EQ(rec.blocks[total].Field(u"Ｒａ"), QStringLiteral("-"));
        EXPECT_EQ(rec.BlockNames().last(), Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿２"));
    }
    { // long tables: each page repeats its head; the section table closes every page with its foot
        // Sixty sections are more than one page can take, so both the strength table and the
        // section table have to break.
        SliceSite site = ManySections(60);
        site.cs.SetQuake(1);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniDetail(); });
        const QStringList names = rec.BlockNames();
        const std::vector<int> strength = RowsPerPage(rec, Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿２"));
        ASSERT_GE(strength.size(), 2u) << qPrintable(names.join(QLatin1Char(' ')));
        EXPECT_EQ(strength[0], 37); // 41 lines less the head's 4
        for (int i = 0; i < names.size(); ++i) {
            // Both tables are checked in one pass over the page breaks. The block after a break
            // tells which table goes on, and just the section table must have put its foot before
            // it.
            if (names[i] != CWordOutputServer::kPageBreak)
                continue;
            const bool sections = names.value(i + 1) == Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿３");
            EXPECT_TRUE(sections || names.value(i + 1) == Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１"))
                << qPrintable(names.value(i + 1));
            if (sections) {
                EXPECT_EQ(names.value(i - 1), Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿５"));
            }
        }
        EXPECT_GE(rec.Count(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿３")), 2);
        // straight sections show "-" for R/a
        const int data = rec.Find(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿４"));
        ASSERT_GT(data, 0);
        EXPECT_EQ(rec.blocks[data].Field(u"Ｒａ"), QStringLiteral("-"));
    }
}

// The expected first column is rebuilt from the slice list and compared with the whole recorded
// column, so a missing, extra or misplaced repeat mark fails the test.
TEST(WordSummaryDetail, CrackSectionListsEveryStrengthChangeWhicheverEndTheHeadIs) {
    struct Case {
        const char* name;
        Points ground, slip;
    };
    // The second site is the first one mirrored at x = 50: the slip point 25, 40 becomes 75, 40.
    // The slices then run the other way relative to the head, and the rule for the crack section
    // has to hold for both.
    const Case cases[] = {
        {"head at the left", {{0, 40}, {40, 40}, {70, 20}, {100, 20}}, {{25, 40}, {55, 12}, {80, 20}}},
        {"head at the right", {{0, 20}, {30, 20}, {60, 40}, {100, 40}}, {{20, 20}, {45, 12}, {75, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceSite site(c.ground, {30, 15}, c.slip);
        site.cs.m_nCalcKind = CALC_JANBU;
        site.cs.m_dCrackDepth1 = 9.0;
        auto calc = SiteCalc(site, CPrnStable::calcFs);
        const CSliceList& list = calc->m_list;
        // The crack depth is just an input; without a crack in the slices there would be no
        // section to examine more closely.
        ASSERT_TRUE(list.HasCrack());
        // each section's first slice, then in the section holding the crack every change of C or φ
        QStringList expected;
        int changes = 0;
        for (int k = 0; k < list.GetKukanSize(); ++k) {
            int first = 0, last = 0;
            dvkcalc::CDPoint2 start, end;
            BOOL isArc = FALSE;
            double xc = 0, yc = 0, r = 0;
            ASSERT_TRUE(list.GetKukanInfo(k, first, last, start, end, isArc, xc, yc, r));
            expected << QString::number(k + 1);
            // A section is scanned for changes when the first crack slice lies between its first
            // and last slice, both included. Other sections contribute their number alone.
            if (first > list.GetCrackFirst() || list.GetCrackFirst() > last)
                continue;
            double c0 = 0, f0 = 0;
            list.GetCF(first, c0, f0);
            for (int j = first + 1; j <= last; ++j) {
                double cj = 0, fj = 0;
                list.GetCF(j, cj, fj);
                // The comparison is with the last values listed, not with the first slice of the
                // section. C values of 10, 12 and 10 therefore give two marks, since the return to
                // 10 is a change as well.
                if (cj != c0 || fj != f0) {
                    expected << QStringLiteral("〃");
                    ++changes;
                    c0 = cj, f0 = fj;
                }
            }
        }
        // If the strengths never changed, the column would hold nothing but section numbers and
        // the test would pass without touching the rule it is for.
        ASSERT_GT(changes, 0);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordKaniDetail(); });
        EXPECT_EQ(rec.Texts(Z(u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿２"), u"Ｎｏ"), expected);
    }
}

TEST(WordResultList, LayoutsValuesAndRecords) {
    // The leading spaces belong to the expected text: the comparisons are exact, and a bare "-"
    // would not match.
    const QString dash = QStringLiteral("      -");
    { // an empty list: the case title only
        SliceSite site = SmallArc();
        const Recording rec = Record(site, [](CWordStable& j) { j.WordCaseItiran(); });
        EXPECT_EQ(rec.BlockNames(), QStringList{Z(u"ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１")});
        EXPECT_EQ(rec.blocks[0].Field(u"Ｔｉｔｌｅ"), QStringLiteral("計算結果一覧表"));
    }
    // A null mode means the layout with columns for both states. There the head is the first
    // block; in the one-state layout a block with the state's name comes before it.
    struct Case {
        const char* name;
        std::vector<int> quakes;
        const char16_t *mode, *head, *data;
    } cases[] = {
        {"all ordinary",
         {0, 0},
         u"(常時)",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿０",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿１"},
        {"all seismic only",
         {2, 2},
         u"(地震時)",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿０",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿１"},
        {"mixed",
         {0, 2},
         nullptr,
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿３",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿４"},
        {"both states",
         {1, 1},
         nullptr,
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿３",
         u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿４"},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        Results results;
        results.Add(site, QStringLiteral("<A>"), c.quakes[0], CALC_FELLENIUS, 1.25, 1.2);
        // The second result has a computed Fs but no planned one, which separates the dashes for
        // missing data from those for a state that was not calculated.
        results.Add(site, QStringLiteral("B"), c.quakes[1], CALC_FELLENIUS, 1.05,
                    DVK_NODATA); // no planned Fs
        const Recording rec = Record(
            site, [](CWordStable& j) { EXPECT_EQ(j.WordCaseItiranTable(), 2); }, 0, &results);
        const int head = rec.Find(Z(c.head));
        ASSERT_GE(head, 0) << c.name;
        // The state is named once above the table when all results share it, so the head moves
        // from index 0 to 1.
        if (c.mode) {
            ASSERT_EQ(head, 1) << c.name;
            EXPECT_EQ(rec.blocks[0].Field(u"ＱｕａｋｅＭｏｄｅ"), Z(c.mode)) << c.name;
        } else {
            EXPECT_EQ(head, 0) << c.name;
        }
        ASSERT_EQ(rec.Count(Z(c.data)), 2) << c.name;
        const Recording::Block& a = rec.blocks[head + 1];
        const Recording::Block& b = rec.blocks[head + 2];
        // The case name was given as "<A>" and has to be escaped like the site's name.
        EXPECT_EQ(a.Field(u"ＣａｓｅＮａｍｅ"), QStringLiteral("&lt;A&gt;"));
        // In these results the seismic Fs is 0.2 below the ordinary one. When all are seismic
        // only, the single Fs column shows the seismic value, so 1.25 is expected as 1.05.
        const double fsA = c.quakes[0] == 2 && c.mode ? 1.05 : 1.25;
        if (c.quakes[0] != 2 || c.mode)
            EXPECT_EQ(a.Field(u"ＦｓＮ"), CWordReportBase::FormatDoubleDown(fsA, 13, true, QString()))
                << c.name;
        else
            EXPECT_EQ(a.Field(u"ＦｓＮ"), dash) << c.name;
        // a result without a planned Fs shows its Fs and keeps the dashes for p.Fs and Pr; a
        // seismic-only result of the mixed layout has its values in the seismic columns only
        const bool seismicColumnsOnly = !c.mode && c.quakes[1] == 2;
        EXPECT_EQ(b.Field(u"ＦｓＮ") == dash, seismicColumnsOnly) << c.name;
        EXPECT_EQ(b.Field(u"ｐＦｓＮ"), dash) << c.name;
        EXPECT_EQ(b.Field(u"ＰｒＮ"), dash) << c.name;
        if (!c.mode) {
            // The seismic factor that belongs to the ordinary 1.05 of this result.
            EXPECT_EQ(b.Field(u"ＦｓＱ"), CWordReportBase::FormatDoubleDown(0.85, 13, true, QString()))
                << c.name;
            EXPECT_EQ(b.Field(u"ｐＦｓＱ"), dash) << c.name;
        }
        // no result uses a C–φ record: no record table
        EXPECT_EQ(rec.Find(Z(u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿６")), -1) << c.name;
    }
}

TEST(WordResultList, RecordTableAndRowHeights) {
    SliceSite site = SmallArc();
    Results results;
    const int id = site.list->AddCF(12.0, 20.0);
    site.list->GetCF(id)->m_nCalcKind = CALC_BISHOP;
    site.list->GetCF(id)->m_nQuakeMode = 2;
    // a long method text in the mixed layout takes up to four lines a row
    for (int i = 0; i < 12; ++i) {
        // Quake alternates between 0 and 1, which makes the table take the layout with both
        // states, where the method column is narrow enough for the long name to wrap.
        CCase* r = results.Add(site, QStringLiteral("R%1").arg(i), i % 2, CALC_PONDING, 1.1, 1.2);
        // The first result points to the new record, the second to an id without one, and the
        // other ten to none. The record table must therefore have exactly two rows.
        r->SetCFID(i == 0 ? id : i == 1 ? 99 : -1); // 99: a record the site no longer holds
    }
    const Recording rec = Record(
        site, [](CWordStable& j) { j.WordCaseItiranTable(); }, 20, &results);
    // "修正Fellenius法(道路土工式・フィルダム法)" is 41 bytes: 4 lines a row, 4 rows from line 23 to
    // 39, 8 below the head of the next page (to line 35); the record table follows on that page
    EXPECT_EQ(RowsPerPage(rec, Z(u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿４")), (std::vector<int>{4, 8}));
    const int head6 = rec.Find(Z(u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿６"));
    ASSERT_GT(head6, 0);
    ASSERT_EQ(rec.Count(Z(u"ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿７")), 2);
    // The rows of the record table follow the results, so the existing record comes first and the
    // missing one second.
    const Recording::Block& kept = rec.blocks[head6 + 1];
    EXPECT_EQ(kept.Field(u"Ｃφ番号"), QString::number(id));
    EXPECT_EQ(kept.Field(u"ＧｙａｋｕＳｉｋｉＮａｍｅ"), QStringLiteral("簡易Bishop法"));
    // Comes from the record's own quake mode, set to 2 above; the result that uses the record is
    // an ordinary case.
    EXPECT_EQ(kept.Field(u"Ｙｕｒａｉ"), QStringLiteral("地震時"));
    EXPECT_EQ(kept.Field(u"ｔａｎφ"), CWordReportBase::FormatTanPhi(20.0, true));
    const Recording::Block& gone = rec.blocks[head6 + 2];
    EXPECT_EQ(gone.Field(u"Ｃφ番号"), QStringLiteral("99"));
    // A missing record is still listed under its number, with a note in place of the method and
    // dashes for the values, so that the reference in the result table leads somewhere.
    EXPECT_EQ(gone.Field(u"ＧｙａｋｕＳｉｋｉＮａｍｅ"), QStringLiteral("リストから削除されています"));
    for (const char16_t* f : {u"Ｃ", u"φ", u"ｔａｎφ", u"Ｙｕｒａｉ"})
        EXPECT_EQ(gone.Field(f), QStringLiteral("-"));
}

TEST(WordConditions, GeologyAndStrengthSections) {
    struct Case {
        const char* name;
        std::function<void(SliceSite&)> prepare;
        std::vector<const char16_t*> present, absent;
    } cases[] = {
        {"no stratum polygon: no geology section",
         [](SliceSite& s) {
             static_cast<CSpTopograph*>(s.list->GetShape(SHAPE_TOPOGRAPH, 0))->GetPolyArray()->DeleteAll();
         },
         {},
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿０", u"ＺＰ＿Ｍｉｄａｓｉ＿０"}},
        {"two strata: the weight table",
         [](SliceSite&) {},
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿４", u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿３",
          u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿６", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１２",
          u"ＺＰ＿ＣＦａｉＫｎｏｗｎ＿ＨＥＡＤ"},
         {u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿８"}},
        {"all back-calculated: no known values",
         [](SliceSite& s) { BackCalculated(s, 1, false, 10.0); },
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿８"},
         {u"ＺＰ＿ＣＦａｉＫｎｏｗｎ＿ＨＥＡＤ", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１２"}},
        {"C given far from the thickness",
         [](SliceSite& s) { BackCalculated(s, 1, true, 40.0); },
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１１"},
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿５＿Ｃ"}},
        {"several back-calculation cases",
         [](SliceSite& s) { BackCalculated(s, 3, false, 10.0); },
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿９", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１０"},
         {u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿８"}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        c.prepare(site);
        // The three writers share one job, so the line count and the field texts of one carry over
        // to the next, as in the full chapter.
        const Recording rec =
            Record(site, [](CWordStable& j) { j.WordGanmaSiki(), j.WordTisituTeisu(), j.WordCFaiKankei(); });
        for (const char16_t* b : c.present)
            EXPECT_GE(rec.Find(Z(b)), 0) << c.name << ": " << qPrintable(Z(b)) << "\n"
                                         << qPrintable(rec.BlockNames().join(QLatin1Char(' ')));
        for (const char16_t* b : c.absent)
            EXPECT_EQ(rec.Find(Z(b)), -1) << c.name << ": " << qPrintable(Z(b));
        // Read from the final field texts and not from a block, so it also holds for the row
        // without strata, where no geology block is written.
        EXPECT_EQ(rec.fields.value(Z(u"γ＿３")), QStringLiteral("18.0"));
    }
    { // back-calculated segments without a C–φ record: nothing after the geology constants
        SliceSite site = SmallArc();
        BackCalculated(site, 1, false, 10.0);
        // The slip surface keeps its back-calculated segments while the case loses its link to the
        // record, the one combination in which there is nothing to explain.
        site.cs.SetCFID(-1);
        const Recording rec = Record(
            site, [](CWordStable& j) { j.WordCFaiKankei(); }, 10);
        EXPECT_TRUE(rec.blocks.empty()) << qPrintable(rec.BlockNames().join(QLatin1Char(' ')));
    }
    { // C given within 0.5 of the layer thickness: the long explanation of C from the thickness
        SliceSite site = SmallArc();
        double h = 0.0;
        {
            // The thickness is measured before the site is changed, and the inner scope returns
            // the loaned site before BackCalculated works on it. Slices are enough for this, so no
            // safety factor is computed.
            CLentSite lent(site.list.get());
            CPrnStable stable;
            stable.SetSite(*lent);
            stable.SetCase(&site.cs);
            h = stable.MakeCalc(nullptr, CPrnStable::calcSlicesOnly)->m_list.GetH(CConditionList::GetHMax());
        }
        // An offset of 0.3 lies inside the 0.5 limit whatever thickness the slices give, while the
        // value of 40 in the table above lies far outside.
        BackCalculated(site, 1, true, h + 0.3);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordCFaiKankei(); });
        EXPECT_EQ(rec.BlockNames().mid(0, 3),
                  (QStringList{Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿５＿Ｃ"), Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿７"),
                               Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿５＿φ")}));
    }
}

// The three weights stand for equal to, above and below the standard 18.0, and each has its own
// sentence block. The empty second argument builds the site without a stratum boundary, so there
// is one weight to compare.
TEST(WordConditions, SingleStratumWeightAgainstTheStandard) {
    struct Case {
        double gamma;
        const char16_t* block;
    } cases[] = {{18.0, u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１"},
                 {19.5, u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿２"},
                 {17.0, u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿３"}};
    for (const Case& c : cases) {
        SliceSite site({{0, 30}, {20, 30}, {50, 15}, {70, 15}}, {}, {{10, 30}, {35, 8}, {60, 15}});
        site.list->GetStratumProp(0)->m_dGammaT = c.gamma;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordTisituTeisu(); });
        // Fatal because the check at the end indexes the third block directly.
        ASSERT_GE(rec.blocks.size(), 4u);
        EXPECT_EQ(rec.BlockNames().mid(0, 4),
                  (QStringList{Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿０"), Z(u"ＺＰ＿Ｍｉｄａｓｉ＿０"), Z(c.block),
                               Z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿８")}));
        EXPECT_EQ(rec.blocks[2].Field(u"γ＿０"),
                  CWordReportBase::FormatDoubleDown(c.gamma, 16, true, QString()));
    }
}

TEST(WordFormula, BlocksPageBreakAndPolicy) {
    struct Case {
        const char* name;
        int method, quake, line;
        std::vector<const char16_t*> blocks; // in this order (others may lie between)
        bool pageBreakFirst;
    } cases[] = {
        {"Fellenius ordinary",
         CALC_FELLENIUS,
         0,
         0,
         {u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５", u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿０",
          u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿４"},
         false},
        {"Fellenius with seismic state",
         CALC_FELLENIUS,
         1,
         0,
         {u"ＺＰ＿ＣＦａｉＤｅｃ＿２", u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿０", u"ＺＰ＿ＣＦａｉＤｅｃ＿２",
          u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿１", u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿５",
          u"ＺＰ＿ＳｅｔｕｍｅｉＴ＿５"},
         false},
        {"seismic only: the seismic formula alone",
         CALC_MOD_FELLENIUS,
         2,
         0,
         {u"ＺＰ＿ＢａｓＦｅｌｌｅＲｅｖｉｓｅ＿１", u"ＺＰ＿ＢａｓＦｅｌｌｅＲｅｖｉｓｅ＿５",
          u"ＺＰ＿ＳｅｔｕｍｅｉＴ＿９"},
         false},
        {"Bishop",
         CALC_BISHOP,
         1,
         0,
         {u"ＺＰ＿ＢａｓＫａｎｉＢｉｓｈｏｐ＿１", u"ＺＰ＿ＳｅｔｕｍｅｉＴ＿６"},
         false},
        {"SHIN-Janbu type 0",
         CALC_SHIN_JANBU,
         0,
         0,
         {u"ＺＰ＿ＢａｓＳｈｉｎＪａｎｂｕ＿０", u"ＺＰ＿ＢａｓＳｈｉｎＪａｎｂｕ＿１１",
          u"ＺＰ＿ＢａｓＳｈｉｎＪａｎｂｕ＿８", u"ＺＰ＿ＢａｓＳｈｉｎＪａｎｂｕ＿１３"},
         false},
        // 14 + 10 + 4 + 2 = 30 fits the formula budget of 30, 15 + 10 + 4 + 2 does not
        {"fits below line 14", CALC_FELLENIUS, 0, 14, {u"ＺＰ＿Ｍｉｄａｓｉ＿０"}, false},
        {"moves to a new page from line 15",
         CALC_FELLENIUS,
         0,
         15,
         {u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿Ｍｉｄａｓｉ＿０"},
         true},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        site.cs.m_nShinJanbuType = 0;
        site.cs.SetQuake(c.quake);
        // The flag passed to the writer is set for both seismic states; the case itself tells it
        // whether the ordinary formula is wanted too.
        const Recording rec = Record(
            site, [&](CWordStable& j) { j.WordAnteiSiki(c.quake != 0); }, c.line);
        const QStringList names = rec.BlockNames();
        int at = -1;
        for (const char16_t* b : c.blocks) {
            // The search goes on behind the last match, so a name listed twice has to occur twice.
            // The row with the seismic state needs this for its two state titles, one before each
            // formula.
            const int next = rec.Find(Z(b), at + 1);
            EXPECT_GT(next, at) << c.name << ": " << qPrintable(Z(b)) << "\n"
                                << qPrintable(names.join(QLatin1Char(' ')));
            // A missing block gives -1; keeping the larger index lets the remaining names still be
            // searched from the last good position, so one gap does not cause a row of further
            // failures.
            at = std::max(at, next);
        }
        EXPECT_EQ(names.value(0) == CWordOutputServer::kPageBreak, c.pageBreakFirst) << c.name;
    }
}

TEST(WordPolicy, PlannedAndAssumedSafetyFactors) {
    { // no seismic state, no valid planned Fs, no back-calculated segment: two fields, no block
        SliceSite site = SmallArc();
        site.cs.m_dPlanFs = DVK_NODATA;
        const Recording rec = Record(site, [](CWordStable& j) { j.WordAnzenritu(); });
        EXPECT_TRUE(rec.blocks.empty());
        // The writer sets its two fields before it finds that there is nothing to print, so the
        // texts are there although no block goes in.
        EXPECT_EQ(rec.fields.size(), 2);
        EXPECT_EQ(rec.fields.value(Z(u"ｐＦｓＮ")), QString());
    }
    struct Case {
        const char* name;
        int quake, standard;
        std::vector<const char16_t*> blocks;
    } cases[] = {
        {"ordinary, no standard",
         0,
         0,
         {u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿１１"}},
        {"both states, no standard",
         1,
         0,
         {u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿１３"}},
        {"seismic only with a standard",
         2,
         2,
         {u"ＳｅｔＲｅｔｕｒｎ", u"ＺＰ＿Ｍｉｄａｓｉ＿０", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿７",
          u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿Ｂ＿２", u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿９"}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.SetQuake(c.quake);
        // The standard is a static setting shared by all cases. It is put back to 0 right after
        // the recording, ahead of the checks, so that it does not carry over into the next row or
        // test.
        CCase::SetBunkenPFs(c.standard);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordAnzenritu(); });
        CCase::SetBunkenPFs(0);
        QStringList expected;
        for (const char16_t* b : c.blocks)
            expected << Z(b);
        EXPECT_EQ(rec.BlockNames(), expected) << c.name;
        EXPECT_EQ(rec.blocks[1].Field(u"Ｔｉｔｌｅ"), QStringLiteral("計画安全率")) << c.name;
        // With a standard chosen, the fourth block names it, and an empty text there would print a
        // sentence with a hole in it.
        if (c.standard) {
            EXPECT_FALSE(rec.blocks[3].Field(u"Ｂｕｎｋｅｎ").isEmpty());
        }
    }
    { // several back-calculation cases: the case table repeats its head on a new page, and closes
        // every page with its foot
        SliceSite site = SmallArc();
        BackCalculated(site, 12, false, 10.0);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordAnzenritu(); });
        const QStringList names = rec.BlockNames();
        EXPECT_EQ(names.mid(0, 3), (QStringList{Z(u"ＳｅｔＲｅｔｕｒｎ"), Z(u"ＺＰ＿Ｍｉｄａｓｉ＿０"),
                                                Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿０")}));
        EXPECT_EQ(rec.blocks[1].Field(u"Ｔｉｔｌｅ"), QStringLiteral("安全率の考え方"));
        // Counts the rows over all pages, so a case lost or repeated at the page break would show.
        EXPECT_EQ(rec.Count(Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＤＡＴＡ＿４")), 12);
        const int first = rec.Find(Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＤＡＴＡ＿４"));
        EXPECT_EQ(rec.blocks[first].Field(u"ＣａｓｅＮａｍｅ"), QStringLiteral("逆算1"));
        // The built cases alternate in their relation: the first is at or below its Fs, the second
        // above.
        EXPECT_EQ(rec.blocks[first].Field(u"ｓｔｒｖＦｓ"), QStringLiteral(" Fs≦"));
        EXPECT_EQ(rec.blocks[first + 1].Field(u"ｓｔｒｖＦｓ"), QStringLiteral(" Fs＞"));
        EXPECT_EQ(rec.blocks[first].Field(u"ｖＦｓ"),
                  CWordReportBase::FormatDoubleDown(1.0, 38, true, QString()));
    }
    { // a case table longer than a page: foot, page break, head again; a table that does not fit
        // below the current line starts on a new page
        SliceSite site = SmallArc();
        BackCalculated(site, 45, false, 10.0);
        const Recording rec = Record(site, [](CWordStable& j) { j.WordCFaiCaseFs(true); });
        const QString data = Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＤＡＴＡ＿４");
        // The 45 cases split into 39 on the first page and 6 on the second, so the head and foot
        // must each appear twice.
        EXPECT_EQ(RowsPerPage(rec, data), (std::vector<int>{39, 6}));
        const int br = rec.Find(CWordOutputServer::kPageBreak);
        ASSERT_GT(br, 0);
        // Checks the blocks on both sides of the break: the table is closed before the page ends
        // and opened again at once on the next.
        EXPECT_EQ(rec.blocks[br - 1].name, Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＦＯＯＴ＿５"));
        EXPECT_EQ(rec.blocks[br + 1].name, Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＨＥＡＤ＿３"));
        EXPECT_EQ(rec.BlockNames().last(), Z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＦＯＯＴ＿５"));
        SliceSite small = SmallArc();
        BackCalculated(small, 6, false, 10.0);
        EXPECT_EQ(RowsPerPage(Record(
                                  small, [](CWordStable& j) { j.WordCFaiCaseFs(true); }, 34),
                              data),
                  (std::vector<int>{0, 6}));
        EXPECT_EQ(RowsPerPage(Record(
                                  small, [](CWordStable& j) { j.WordCFaiCaseFs(true); }, 33),
                              data),
                  (std::vector<int>{6}));
    }
}

} // namespace
