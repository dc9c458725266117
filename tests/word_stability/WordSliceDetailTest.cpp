// The slice-detail item of the Word stability report with a recording server: the detail table's
// numbering, arc rows and merged range, its page rule in height units, the surcharge tables of each
// seismic mode with their row blocks, and the Newmark variant without slices.
#include "WordJob.h"

#include "Newmark.h"
#include "PrnStableSlice.h"
#include "WordOutputServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Cut, Fixed and Num make the expected texts with the report's own formatters. The tests thus
// check which value goes into which field, in which number class and whether it is cut or rounded,
// and not the formatters themselves.
QString Cut(double v, int cls) {
    return CWordReportBase::FormatDoubleDown(v, cls, true, QString());
}
QString Fixed(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}
QString Num(double v, int width, int cls) {
    return slicetext::Num(v, width, cls);
}

const QString kHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＨＥＡＤ");
// A slice gives one of these rows for each stratum layer and one more for its arc part if it has
// one; the ＤＡＴＡ２ row then closes the slice with its totals. The walks below rely on that order.
const QString kRow = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＤＡＴＡ１");
const QString kTotal = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＤＡＴＡ２");
const QString kFoot = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＦＯＯＴ");
const QString kKajuHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＨＥＡＤ＿０");
// The surcharge table has two shapes for a slice: under one load a single ＤＡＴＡ＿３ row, under
// several loads one ＤＡＴＡ＿１ row for each load followed by a ＤＡＴＡ＿２ row with their total.
const QString kKaju1 = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿１");
const QString kKaju2 = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿２");
const QString kKaju3 = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿３");
const QString kKajuFoot = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＦＯＯＴ＿５");
const QString kTitle = QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１");
const QString kSpace2 = QStringLiteral("ＳｐａｃｅＬｉｎｅ２");

// A slope with its head, and a crown crack, at the left.
SliceSite HeadLeft() {
    // The outer two of the three slip surface points lie on the ground line, at height 40 for x 25
    // and 20 for x 80, so the surface starts on the flat part above the slope.
    return SliceSite({{0, 40}, {40, 40}, {70, 20}, {100, 20}}, {30, 15}, {{25, 40}, {55, 12}, {80, 20}});
}
// A deep arc of about 90 one-metre slices.
SliceSite DeepArc(const std::vector<double>& strata = {38, 33, 28, 23, 18}) {
    // At x 50 the ground is at 45 and the surface at 8, which makes the slices about 37 deep. The
    // strata can be replaced to get more or fewer layer rows from a slice.
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, strata, {{5, 50}, {50, 8}, {95, 40}});
}

// Returns the blocks with one of the names, in the order written. The pointers go into r.blocks,
// so the recording must outlive the result and take no further blocks while it is in use.
std::vector<const Recording::Block*> Blocks(const Recording& r, std::initializer_list<QString> names) {
    std::vector<const Recording::Block*> out;
    for (const Recording::Block& b : r.blocks)
        if (std::find(names.begin(), names.end(), b.name) != names.end())
            out.push_back(&b);
    return out;
}

QStringList Titles(const Recording& r) {
    return r.Texts(kTitle, u"Ｔｉｔｌｅ");
}

// Walks the slices of a separate calculation and the written rows side by side: at is the index of
// the first row of the current slice and moves on by the number of rows the slice should have. One
// missing or surplus row therefore shifts what follows and is noticed.
TEST(WordSliceDetail, RowsNumberEachSliceOnceAndTotalTheMergedRangeOnce) {
    struct Case {
        const char* name;
        int method;
        bool crack;
    } cases[] = {
        {"Fellenius on an arc: every slice with its arc row", CALC_FELLENIUS, false},
        {"Janbu with a crown crack: the merged range as one slice", CALC_JANBU, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceSite site = HeadLeft();
        site.cs.m_nCalcKind = c.method;
        site.cs.m_nJanbuType = 0;
        if (c.crack)
            site.cs.m_dCrackDepth1 = 9.0;
        // A level water table at 30 lies between the top and the foot of the slope, at 40 and 20,
        // so layers can fall on either side of the water line.
        site.AddWater({{0, 30}, {100, 30}});
        auto calc = SiteCalc(site, CPrnStable::calcFs);
        const CSliceList& list = calc->m_list;
        const int n = list.GetSize();
        ASSERT_EQ(static_cast<bool>(list.HasCrack()), c.crack);
        // Without a crack both ends are set to n. No index reaches n, so no slice counts as in
        // range, and last - first is 0 in the formulas below.
        const int first = c.crack ? list.GetCrackFirst() : n, last = c.crack ? list.GetCrackLast() : n;
        if (c.crack) {
            ASSERT_GE(last - first, 2);
        }
        WordJob w(site);
        w.chapters.WordSliceDetail();
        const Recording& r = w.server;
        EXPECT_EQ(Titles(r), QStringList{QStringLiteral("スライス詳細集計表")});
        const auto rows = Blocks(r, {kRow, kTotal});
        size_t at = 0;
        double area = 0, width = 0, weight = 0;
        for (int j = 0; j < n; ++j) {
            SCOPED_TRACE(j);
            const CSlice& s = *list.GetSlicePtr(j);
            const bool inRange = j >= first && j <= last;
            const int layers = s.GetTisoCount();
            // A slice with 3 layers and an arc part has 4 part rows. With its total row it takes 5
            // blocks.
            const int parts = layers + s.GetArcFlag();
            // A slice outside the range closes with its own total. In the merged range just the
            // last slice does, with the total of the whole range.
            const bool total = !inRange || j == last;
            ASSERT_LE(at + static_cast<size_t>(parts + total), rows.size());
            // the number on the first row only: the range shares the number of its first slice, and
            // the slices after it count the range as one
            QString number;
            // Example with a range from index 2 to 5: slice 2 is numbered 3, slices 3 to 5 stay
            // blank, and slice 6 gets 6 + 1 - 3 = 4, so the numbers run on without a gap.
            if (!inRange || j == first)
                number = QString::number(j > last ? j + 1 - (last - first) : j + 1);
            EXPECT_EQ(rows[at]->Field(u"Ｎｏ"), number);
            for (int k = 0; k < parts + total; ++k) {
                const Recording::Block& b = *rows[at + k];
                if (k > 0) {
                    EXPECT_EQ(b.Field(u"Ｎｏ"), QString());
                }
                EXPECT_EQ(b.name, k == parts ? kTotal : kRow);
                if (k < layers) {
                    EXPECT_EQ(b.Field(u"Ｎａｍｅ"), s.GetTisoName(k));
                    EXPECT_EQ(b.Field(u"ｈ１"), Cut(s.GetTisoHtLeft(k), 19));
                    EXPECT_EQ(b.Field(u"Ｗ"), Cut(s.GetWeight(k), 32));
                    EXPECT_EQ(b.Field(u"γ"), Cut(s.GetGanma(k), 15));
                    EXPECT_EQ(b.Field(u"Ｍｏｉｓｔ"),
                              s.IsMoist(k) ? QStringLiteral("水位線より上") : QStringLiteral("水位線より下"));
                    EXPECT_EQ(b.Field(u"ｄ"), QStringLiteral("－"));
                } else if (k < parts) {
                    EXPECT_EQ(b.Field(u"Ｎａｍｅ"), QStringLiteral("〃"));
                    EXPECT_EQ(b.Field(u"ｈ１"), QStringLiteral("   －"));
                    EXPECT_EQ(b.Field(u"Ｍｏｉｓｔ"), QStringLiteral("円弧"));
                    EXPECT_EQ(b.Field(u"Ａ"), QString()) << "the list holds no area of the arc part";
                    EXPECT_EQ(b.Field(u"Ｐｒｏｐ"), QString());
                }
            }
            // Index -1 asks for the whole slice instead of one layer. Inside the range the values
            // add up, outside they are replaced. Nothing clears the sums when the range begins, so
            // this needs the range to start at slice 0, where they are still 0.
            if (inRange) {
                area += s.GetArea(-1), width += s.GetWidth(), weight += s.GetWeight(-1);
            } else {
                area = s.GetArea(-1), width = s.GetWidth(), weight = s.GetWeight(-1);
            }
            if (total) {
                const Recording::Block& t = *rows[at + parts];
                EXPECT_EQ(t.Field(u"Ｎａｍｅ"), QStringLiteral("集計"));
                // The merged range reads as one slice: its left depth comes from the first slice
                // of the range and its right depth from the last. A slice outside gives both
                // itself.
                EXPECT_EQ(t.Field(u"ｈ１"), Cut(list.GetSlicePtr(inRange ? first : j)->GetDepthLeft(), 19));
                EXPECT_EQ(t.Field(u"ｈ２"), Cut(s.GetDepthRight(), 20));
                EXPECT_EQ(t.Field(u"Ａ"), Cut(area, 1));
                EXPECT_EQ(t.Field(u"ｄ"), Fixed(width, 5));
                EXPECT_EQ(t.Field(u"Ｗ"), Cut(weight, 32));
                EXPECT_EQ(t.Field(u"γ"), QStringLiteral("－"));
                EXPECT_EQ(t.Field(u"Ｍｏｉｓｔ"), QString());
            }
            at += static_cast<size_t>(parts + total);
        }
        EXPECT_EQ(at, rows.size());
        // The range has last - first + 1 slices but one total. For 20 slices with 4 of them merged
        // that makes 20 - 3 = 17.
        EXPECT_EQ(r.Count(kTotal), n - (last > first ? last - first : 0));
        // no load: no surcharge table, no page break and no explanation after the table's foot
        EXPECT_EQ(r.blocks.back().name, kFoot);
    }
}

// The height of a detail row: a stratum layer row 8.5 units, every other row 6.5, and any row 6.5
// right after a page break.
double RowHeight(const Recording::Block& b, bool afterBreak) {
    // Tells the kinds of row apart by the moisture text: a layer row names its side of the water
    // line, an arc row says 円弧 and a total row leaves the field empty.
    const bool layer = b.name == kRow && b.Field(u"Ｍｏｉｓｔ") != QStringLiteral("円弧") &&
                       !b.Field(u"Ｍｏｉｓｔ").isEmpty();
    return layer && !afterBreak ? 8.5 : 6.5;
}

TEST(WordSliceDetail, PagesBreakByTheEstimatedHeightOfTheNextSlice) {
    std::vector<double> strata;
    // Gives 26 strata, from 48 down to 10.5. With so many layers a slice is high enough for breaks
    // both before and inside slices.
    for (double h = 48; h >= 10; h -= 1.5)
        strata.push_back(h);
    SliceSite site = DeepArc(strata);
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    const CSliceList& list = calc->m_list;
    for (int before : {0, 30}) {
        SCOPED_TRACE(before);
        WordJob w(site);
        w.job.m_nWordLine = before;
        w.chapters.WordSliceDetailTable();
        const Recording& r = w.server;
        ASSERT_EQ(r.blocks.front().name, kHead);
        // walk the table: the height of the page, the slice being written and its rows
        double h = before * 6.5 + 14;
        // slice and row say where the walk stands, and moved counts the breaks that came before a
        // slice's first row. h starts with 14 for the head plus 6.5 for each line already on the
        // page: 30 lines give 209, which leaves 52 of the 261 units.
        int slice = 0, row = 0, breaks = 0, moved = 0;
        bool afterBreak = false;
        for (size_t i = 1; i < r.blocks.size(); ++i) {
            const QString& name = r.blocks[i].name;
            if (name == CWordOutputServer::kPageBreak) {
                EXPECT_EQ(r.blocks[i - 1].name, kFoot);
                EXPECT_EQ(r.blocks[i + 1].name, kHead);
                const CSlice& s = *list.GetSlicePtr(slice);
                const int n = s.GetTisoCount() + s.GetArcFlag();
                // Two rows of 6.5 make the 13, and each part beyond the first adds 8.5. Five parts
                // give 13 + 34 = 47: on a page already at 209 that is 256 and stays. Six parts
                // give 55.5, or 264.5, and move.
                const double estimate = 13 + 8.5 * (n - 1);
                // a break inside a slice only when the next row would overflow; before a slice when
                // the whole slice would not fit
                if (row == 0) {
                    EXPECT_GT(h + estimate, 261.0) << "slice " << slice << " moved without need";
                    ++moved;
                } else {
                    EXPECT_GT(h + 6.5, 261.0);
                }
                // The new page holds just the repeated head, so the height starts again from its
                // 14 units, without the lines that stood before the table.
                h = 14;
                afterBreak = true;
                ++breaks;
                ++i; // the head
                continue;
            }
            if (name != kRow && name != kTotal)
                continue;
            // The reverse check: a slice that starts without a break must have fitted. One whose
            // estimate alone fills a page is left out, because moving it would not help; that
            // begins at 31 parts, with 13 + 8.5 * 30 = 268.
            if (row == 0 && !afterBreak) {
                const CSlice& s = *list.GetSlicePtr(slice);
                const double estimate = 13 + 8.5 * (s.GetTisoCount() + s.GetArcFlag() - 1);
                if (estimate < 261.0) {
                    EXPECT_LE(h + estimate, 261.0) << "slice " << slice << " should have moved";
                }
            }
            h += RowHeight(r.blocks[i], afterBreak);
            // Before a row only 6.5 units are asked for, but a layer row takes 8.5. At 254.5 the
            // test just passes with 261 and the row ends at 263, hence the 2 units allowed here.
            EXPECT_LE(h, 261.0 + 8.5 - 6.5);
            afterBreak = false;
            ++row;
            if (name == kTotal)
                ++slice, row = 0;
        }
        EXPECT_EQ(slice, list.GetSize());
        // Without a break, or without a moved slice, the checks in the walk would hardly have run,
        // so the site has to produce both.
        EXPECT_GT(breaks, 0);
        EXPECT_GT(moved, 0);
        EXPECT_EQ(r.blocks.back().name, kFoot);
        // The table hands its end position back as a line count for whatever follows it: the
        // height divided by 6.5, cut, plus one. A height of 100 gives 15 + 1 = 16.
        EXPECT_EQ(w.job.m_nWordLine, static_cast<int>(h / 6.5) + 1);
    }
}

TEST(WordSliceDetail, SeismicModesChooseTheSurchargeTablesAndTheirPlaces) {
    struct Case {
        const char* name;
        int quake;
        // With slices about a metre wide the stretch sets the length of the table: 30 to 34 gives
        // a few rows, 20 to 53 about 33, and 10 to 85 about 75. The surface ends at x 95, so a
        // load from 96 to 99 meets no slice.
        double x1, x2; // the load, acting in both states
        bool ordinary, seismic;
        QStringList titles;
        QString beforeSeismic; // the block before the seismic table's title
    } cases[] = {
        {"ordinary only", 0, 30, 34, true, true, {QStringLiteral("上載荷重集計表 (常時)")}, {}},
        {"seismic only: a new page",
         2,
         30,
         34,
         true,
         true,
         {QStringLiteral("上載荷重集計表 (地震時)")},
         CWordOutputServer::kPageBreak},
        {"both, short: a blank line between",
         1,
         30,
         34,
         true,
         true,
         {QStringLiteral("上載荷重集計表 (常時)"), QStringLiteral("上載荷重集計表 (地震時)")},
         kSpace2},
        {"both, a full page: the seismic table on a new page",
         1,
         20,
         53,
         true,
         true,
         {QStringLiteral("上載荷重集計表 (常時)"), QStringLiteral("上載荷重集計表 (地震時)")},
         CWordOutputServer::kPageBreak},
        {"both, long: the ordinary table breaks its pages, its last page has room",
         1,
         10,
         85,
         true,
         true,
         {QStringLiteral("上載荷重集計表 (常時)"), QStringLiteral("上載荷重集計表 (地震時)")},
         kSpace2},
        {"both, the load ordinary only",
         1,
         30,
         34,
         true,
         false,
         {QStringLiteral("上載荷重集計表 (常時)")},
         {}},
        {"both, the load seismic only: a new page",
         1,
         30,
         34,
         false,
         true,
         {QStringLiteral("上載荷重集計表 (地震時)")},
         CWordOutputServer::kPageBreak},
        {"both, the load beside the slip surface", 1, 96, 99, true, true, {}, {}},
        {"both, the load invalid (no stretch)", 1, 30, 30, true, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceSite site = DeepArc();
        site.cs.SetQuake(c.quake);
        site.AddLoad(c.x1, c.x2, 10.0, c.ordinary, c.seismic);
        WordJob w(site);
        w.chapters.WordSliceDetail();
        const Recording& r = w.server;
        QStringList titles = Titles(r);
        ASSERT_EQ(titles.takeFirst(), QStringLiteral("スライス詳細集計表"));
        EXPECT_EQ(titles, c.titles);
        // A table that breaks its page writes a foot before the break and a new head after it, so
        // the two counts stay equal however many pages there are.
        EXPECT_EQ(r.Count(kKajuHead) - r.Count(kKajuFoot), 0) << "a foot for every head";
        if (c.titles.isEmpty()) {
            EXPECT_EQ(r.blocks.back().name, kFoot);
            continue;
        }
        // the first table after a page break, the explanation after the last on a page of its own
        const int first = r.Find(kTitle, 1);
        // The search above starts at index 1 to step over the title of the detail table, which is
        // the first block. It therefore finds the first surcharge title, whichever state it
        // belongs to.
        EXPECT_EQ(r.blocks[first - 1].name, CWordOutputServer::kPageBreak);
        EXPECT_EQ(r.blocks[first + 1].name, kKajuHead);
        const QStringList names = r.BlockNames();
        EXPECT_EQ(names.mid(names.size() - 3),
                  (QStringList{kKajuFoot, CWordOutputServer::kPageBreak,
                               QStringLiteral("ＺＰ＿ＳｌｉｃｅＰｉｃＥｘｐ＿２")}));
        if (!c.beforeSeismic.isEmpty()) {
            int seismic = -1;
            for (int i = 0; i < static_cast<int>(r.blocks.size()); ++i)
                if (r.blocks[i].name == kTitle &&
                    r.blocks[i].Field(u"Ｔｉｔｌｅ").endsWith(QStringLiteral("(地震時)")))
                    seismic = i;
            ASSERT_GT(seismic, 0);
            EXPECT_EQ(r.blocks[seismic - 1].name, c.beforeSeismic);
        }
        // a long table breaks its page before a row at line 40: foot, page break, head
        if (c.x2 - c.x1 > 50) {
            // The first foot is the one at the first inner page break, since a load over more than
            // 50 metres has too many rows for one page.
            const int inner = r.Find(kKajuFoot);
            ASSERT_GE(inner, 0);
            EXPECT_EQ(r.blocks[inner + 1].name, CWordOutputServer::kPageBreak);
            EXPECT_EQ(r.blocks[inner + 2].name, kKajuHead);
        }
    }
}

TEST(WordSliceDetail, OneLoadGivesTheOnlyRowAndTwoLoadsTheirRowsAndTheSliceTotal) {
    SliceSite site = DeepArc();
    site.AddLoad(30.0, 40.0, 10.0, true, true);
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    const CSliceList& list = calc->m_list;
    std::vector<int> under, both; // the slices under the first load, and under both
    for (int j = 0; j < list.GetSize(); ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        // A slice counts when it overlaps the load. The 1e-9 keeps out neighbours that merely
        // touch its end: a slice from 29 to 30 is not under a load that starts at 30.
        if (s.GetRightX() > 30.0 + 1e-9 && s.GetLeftX() < 40.0 - 1e-9)
            under.push_back(j);
        // The second load, from 35 to 45, is added further down; the part both cover is 35 to 40.
        // The count is taken on the slices made before that, so the expected row counts assume the
        // second load leaves the division there as it is.
        if (s.GetRightX() > 35.0 + 1e-9 && s.GetLeftX() < 40.0 - 1e-9)
            both.push_back(j);
    }
    ASSERT_GE(both.size(), 2u);
    {
        WordJob w(site);
        ASSERT_TRUE(w.chapters.WordSliceKaju(0, false));
        const Recording& r = w.server;
        EXPECT_EQ(r.Count(kKaju3), static_cast<int>(under.size()));
        EXPECT_EQ(r.Count(kKaju1) + r.Count(kKaju2), 0);
        const Recording::Block& row = r.blocks[r.Find(kKaju3)];
        const CSlice& s = *list.GetSlicePtr(under.front());
        EXPECT_EQ(row.Field(u"Ｎｏ"), QString::number(under.front() + 1));
        EXPECT_EQ(row.Field(u"ｂ"), Fixed(s.GetWidth(), 5));
        EXPECT_EQ(row.Field(u"θ"), Fixed(s.GetAlpha() * 180.0 / 3.1415926536, 2));
        EXPECT_EQ(row.Field(u"ｑ１"), Num(10.0, 7, 39));
        EXPECT_EQ(row.Field(u"Ｑ"), QStringLiteral("－"));
        EXPECT_EQ(row.Field(u"α"), QStringLiteral("－"));
        // GetKaju fills five values in the order Ｑｈ, ＱｖＮ, ＱｖＴ, ＱＮ, ＱＴ, so q[4] is the one for ＱＴ.
        // The field list at the end of this test follows the same order.
        double q[5];
        s.GetKaju(0, q[0], q[1], q[2], q[3], q[4]);
        EXPECT_EQ(row.Field(u"ＱＴ"), Num(q[4], 8, 32)) << "one load: its row is the slice's load";
    }
    // a second, concentrated-free distributed load over part of the first
    site.AddLoad(35.0, 45.0, 5.0, true, true);
    // Calculated again, because the expected totals have to include the second load. The job below
    // is new as well, so its recording starts empty.
    auto calc2 = SiteCalc(site, CPrnStable::calcFs);
    const CSliceList& list2 = calc2->m_list;
    WordJob w(site);
    ASSERT_TRUE(w.chapters.WordSliceKaju(0, false));
    const Recording& r = w.server;
    EXPECT_EQ(r.Count(kKaju2), static_cast<int>(both.size()));
    EXPECT_EQ(r.Count(kKaju1), 2 * static_cast<int>(both.size()));
    for (int i = r.Find(kKaju2); i >= 0; i = r.Find(kKaju2, i + 1)) {
        // two rows, the first with the slice's number, then the total of the slice
        const Recording::Block& a = r.blocks[i - 2];
        const Recording::Block& b = r.blocks[i - 1];
        const Recording::Block& t = r.blocks[i];
        ASSERT_EQ(a.name, kKaju1);
        ASSERT_EQ(b.name, kKaju1);
        // Gets the slice index back from the printed number. An empty or unreadable number
        // converts to 0 and gives -1, which the assertion stops before it is used as an index.
        const int j = a.Field(u"Ｎｏ").toInt() - 1;
        ASSERT_GE(j, 0);
        EXPECT_EQ(b.Field(u"Ｎｏ"), QString());
        EXPECT_EQ(b.Field(u"ｂ"), QString());
        // The rows of a slice follow the order in which the loads were added: 10 from the first,
        // then 5 from the second.
        EXPECT_EQ(a.Field(u"ｑ１"), Num(10.0, 7, 39));
        EXPECT_EQ(b.Field(u"ｑ１"), Num(5.0, 7, 39));
        EXPECT_EQ(t.Field(u"ｂ"), QStringLiteral("集計"));
        EXPECT_EQ(t.Field(u"Ｎｏ"), QString());
        EXPECT_EQ(t.Field(u"ｑ１"), QString());
        double q[5];
        list2.GetSlicePtr(j)->GetKaju(0, q[0], q[1], q[2], q[3], q[4]);
        const char16_t* fields[] = {u"Ｑｈ", u"ＱｖＮ", u"ＱｖＴ", u"ＱＮ", u"ＱＴ"};
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(t.Field(fields[f]), Num(q[f], 8, 32)) << j << "/" << f;
    }
}

TEST(WordSliceDetail, AConcentratedLoadOnASliceEdgeGivesOneRowOnTheSliceTheCalculationLoads) {
    // a load on the edge between two slices acts on the right one, as the calculation applies it; on
    // the right end of the last slice it acts on that slice
    SliceSite probe = DeepArc();
    // This calculation serves only to learn the number of slices, which the table below needs for
    // the right end. More than three slices make sure that edge 2 is an inner one.
    auto probeCalc = SiteCalc(probe, CPrnStable::calcFs);
    const int n = probeCalc->m_list.GetSize();
    ASSERT_GT(n, 3);
    const struct Case {
        const char* name;
        int edge; // the load stands on the left edge of this slice (n: the right end of the last)
    } cases[] = {{"inner edge", 2}, {"end of the last slice", n}};
    for (const Case& c : cases) {
        SliceSite site = DeepArc();
        auto calc = SiteCalc(site, CPrnStable::calcFs);
        const CSliceList& list = calc->m_list;
        // Index n has no slice of its own, so the far end is the right edge of slice n - 1. For
        // edge 2 the point is the left edge of slice 2 and lies at the end of slice 1 too.
        const double x =
            c.edge < n ? list.GetSlicePtr(c.edge)->GetLeftX() : list.GetSlicePtr(n - 1)->GetRightX();
        CSpOverLoad* load = site.AddLoad(x, x, 20.0, true, true);
        // Kind 1 makes this a concentrated load. As a distributed load a stretch from x to x would
        // have no length and give no table, as in the seismic modes test above.
        load->m_nKind = 1;
        load->m_nDirection = 3;
        load->m_dAngle = 30.0;
        WordJob w(site);
        ASSERT_TRUE(w.chapters.WordSliceKaju(0, false)) << c.name;
        const Recording& r = w.server;
        // the one load, once: its slice's only row
        ASSERT_EQ(r.Count(kKaju3), 1) << c.name;
        EXPECT_EQ(r.Count(kKaju1) + r.Count(kKaju2), 0) << c.name;
        const Recording::Block& row = r.blocks[r.Find(kKaju3)];
        // Edge 2 gives number 3, the slice to the right of the edge. Edge n would give n + 1, a
        // slice that does not exist, so the number is held at n.
        EXPECT_EQ(row.Field(u"Ｎｏ"), QString::number(std::min(c.edge + 1, n))) << c.name;
        EXPECT_EQ(row.Field(u"Ｑ"), Num(20.0, 7, 39)) << c.name;
        EXPECT_EQ(row.Field(u"α"), Num(30.0, 7, 40)) << c.name;
        EXPECT_EQ(row.Field(u"ｑ１"), QStringLiteral("－")) << c.name;
        EXPECT_EQ(row.Field(u"ｑ２"), QStringLiteral("－")) << c.name;
    }
}

TEST(WordSliceDetail, NewmarkWithoutSlicesWritesTheNoDataBlockAndWithThemTheNumberInTheMiddle) {
    SliceSite site = DeepArc({38, 33, 28});
    CNewmarkCommon newmark; // settings only: no slices after the movement can be made
    // newmark just points to the case and the list of the site, which is declared first and so
    // outlives it.
    newmark.m_pCase = &site.cs;
    newmark.m_pConditionList = site.list.get();
    {
        WordJob w(site);
        // Setting the pointer is what turns WordSliceDetail to the Newmark variant. Without slices
        // a title and the no-data block are the entire output, and the line counter still has to
        // move on by what they take.
        w.job.m_pNewmark = &newmark;
        w.chapters.WordSliceDetail();
        EXPECT_EQ(w.server.BlockNames(),
                  (QStringList{kTitle, QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１３")}));
        EXPECT_EQ(w.job.m_nWordLine, 2 + 3);
    }
    // From here on the same object counts as having a result. The rows are then expected to match
    // the slices of the plain stability calculation of this site.
    newmark.m_nResultState = 1;
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    const CSliceList& list = calc->m_list;
    WordJob w(site);
    w.job.m_pNewmark = &newmark;
    w.chapters.WordSliceDetailNewmark();
    const auto rows = Blocks(w.server, {kRow, kTotal});
    size_t at = 0;
    for (int j = 0; j < list.GetSize(); ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        const int parts = s.GetTisoCount() + s.GetArcFlag();
        ASSERT_LE(at + static_cast<size_t>(parts + 1), rows.size());
        // The number stands in the middle and not on the first row as in the plain table. With 4
        // parts the rows are 0 to 4 and the number is on row 2; with 3 parts the integer division
        // puts it on row 1.
        for (int k = 0; k <= parts; ++k)
            EXPECT_EQ(rows[at + k]->Field(u"Ｎｏ"), k == parts / 2 ? Fixed(j + 1, 0) : QString())
                << j << "/" << k;
        if (s.GetArcFlag()) {
            // The arc row is the last one before the total. Its dash has no leading blanks here,
            // unlike in the plain table.
            EXPECT_EQ(rows[at + parts - 1]->Field(u"ｈ１"), QStringLiteral("－"));
        }
        // This variant cuts the width in the total row, where the plain table rounds it in the
        // same number class.
        EXPECT_EQ(rows[at + parts]->Field(u"ｄ"), Cut(s.GetWidth(), 5));
        at += static_cast<size_t>(parts + 1);
    }
    EXPECT_EQ(at, rows.size());
}

} // namespace
