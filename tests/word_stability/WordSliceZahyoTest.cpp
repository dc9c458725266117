// The slice-coordinate chapter of the Word stability report with a recording server: the boundaries
// of the slices and their values, rows without stratum points, the stratum point at the water level,
// ditto marks, the merged range of a crown crack, the ponding head on every page, the page rule of 41
// lines, and the table after a Newmark movement.
#include "WordJob.h"

#include "Newmark.h"
#include "WordOutputServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expected values go through the report's own formatter, so the tests compare printed text, with
// the decimals and rounding of the given class. The checks below pass 33 for horizontal positions
// and 34 for heights; both print three decimals, such as "33.000".
QString Fixed(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}

const QString kTitle = QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１");
const QString kHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿０");
// A row of this block opens a boundary and carries its fields; kNext holds the boundary's second
// and later stratum points.
const QString kFirst = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿１＿２");
const QString kNext = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿２");
// Closes the table on its last page, while kEndBefore closes the part of the table that stands
// before a page break.
const QString kEnd = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿３");
const QString kEndBefore = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿５");

// A deep arc of about 90 one-metre slices under the given stratum lines.
SliceSite DeepArc(const std::vector<double>& strata) {
    // The slip surface runs from x = 5 to x = 95, hence about 90 slices and several pages. An
    // empty strata list is allowed and gives boundaries without stratum points.
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, strata, {{5, 50}, {50, 8}, {95, 40}});
}
// A slope with its head, and a crown crack, at the left.
SliceSite HeadLeft() {
    return SliceSite({{0, 40}, {40, 40}, {70, 20}, {100, 20}}, {30, 15}, {{25, 40}, {55, 12}, {80, 20}});
}

// The recorded table: its boundaries (a first row and its further rows), heads and pages.
struct Table {
    struct Boundary {
        Recording::Block row; // the first row, with the boundary's fields
        // A boundary without stratum points still has one entry here, an empty string, because its
        // first row is printed all the same.
        QStringList strata;   // "Ｙｂ" of every row
        QString Field(const char16_t* f) const { return row.Field(f); }
    };
    std::vector<Boundary> boundaries;
    std::vector<Recording::Block> heads;
    QStringList beforeBreaks; // the block before each page break
    // Starts with one page so that back() is valid before the first page break; each break appends
    // the next page.
    std::vector<int> rowsPerPage{0};
    std::vector<int> linesPerPage{0}; // title 2, head 4, rows 1

    // Rebuilds the table from the flat block list in one pass. A page break opens a new page count
    // but no new boundary, so further rows after a break would still join the boundary before it,
    // and only the page counts would show the split.
    explicit Table(const Recording& r) {
        QString last;
        for (const Recording::Block& b : r.blocks) {
            if (b.name == CWordOutputServer::kPageBreak) {
                // last still names the block before the break here, since it is updated at the end
                // of each turn.
                beforeBreaks << last;
                rowsPerPage.push_back(0);
                linesPerPage.push_back(0);
            } else if (b.name == kTitle) {
                linesPerPage.back() += 2;
            } else if (b.name == kHead) {
                heads.push_back(b);
                linesPerPage.back() += 4;
            } else if (b.name == kFirst || b.name == kNext) {
                if (b.name == kFirst)
                    boundaries.push_back({b, {}});
                // back() on an empty vector is undefined, so a further row that comes before any
                // first row is counted for its page but joins no boundary.
                if (!boundaries.empty())
                    boundaries.back().strata << b.Field(u"Ｙｂ");
                ++rowsPerPage.back();
                ++linesPerPage.back();
            }
            last = b.name;
        }
    }
};

// Holds what a check needs after the WordJob is gone. It owns the calculation, so the list
// returned by List() is valid only as long as this object lives.
struct ChapterRun {
    std::unique_ptr<CStableCalc> calc;
    Recording rec;
    const CSliceList& List() const { return calc->m_list; }
};

// The chapter of the site's case, and the calculation it shows.
ChapterRun Chapter(SliceSite& site, const std::function<void(CWordStable&)>& setUp = {}) {
    // The expected values come from a calculation of their own, made from the same site before the
    // chapter is written. setUp runs after the job is built and before the chapter, so its
    // settings take effect; an empty function is skipped.
    ChapterRun run;
    run.calc = SiteCalc(site, CPrnStable::calcFs);
    WordJob w(site);
    if (setUp)
        setUp(w.chapters);
    w.chapters.WordSliceZahyo();
    // Copied out because w, and its server with it, ends with this function.
    run.rec = w.server;
    return run;
}

// Table-driven: each entry builds its own site, so no case sees another's settings, and the loop
// at the end runs the chapter and the checks common to all cases before the entry's own check. An
// ASSERT inside a check lambda leaves just that lambda, so the next case still runs.
TEST(WordSliceZahyo, BoundariesRowsAndPages) {
    struct Case {
        const char* name;
        std::function<SliceSite()> site;
        std::function<void(CWordStable&)> setUp;
        std::function<void(const ChapterRun&, const Table&)> check;
    } cases[] = {
        {"N slices give N + 1 boundaries, the last without slice fields",
         [] { return SmallArc(); },
         {},
         [](const ChapterRun& run, const Table& t) {
             const CSliceList& list = run.List();
             const int n = list.GetSize();
             // Must hold before the loop, which indexes the boundaries by slice number.
             ASSERT_EQ(static_cast<int>(t.boundaries.size()), n + 1);
             for (int i = 0; i < n; ++i) {
                 const CSlice& s = *list.GetSlicePtr(i);
                 const Table::Boundary& b = t.boundaries[static_cast<size_t>(i)];
                 EXPECT_EQ(b.Field(u"Ｎｏ"), QString::number(i + 1));
                 // A boundary shows the left side of the slice that starts there; the slice's
                 // right side appears as the next boundary.
                 EXPECT_EQ(b.Field(u"ｄ"), Fixed(s.GetLeftX(), 33)) << i;
                 EXPECT_EQ(b.Field(u"Ｙ"), Fixed(s.GetPointLeft(0).y, 34)) << i;
                 EXPECT_EQ(b.Field(u"Ｙｓ"), Fixed(s.GetLeftBottomY(), 34)) << i;
                 EXPECT_EQ(b.Field(u"Ｙｗ"), QString()) << "no water level";
                 EXPECT_EQ(b.Field(u"Ｘｊ"), Fixed(s.TotalJuushin().x, 33)) << i;
                 EXPECT_EQ(b.Field(u"Ｙｊ"), Fixed(s.TotalJuushin().y, 34)) << i;
             }
             const CSlice& last = *list.GetSlicePtr(n - 1);
             const Table::Boundary& end = t.boundaries.back();
             for (const char16_t* f : {u"Ｎｏ", u"ａｒｃＴｙｐｅ", u"Ｓｔｒｅｎｇｔｈ",
                                       u"ＢｏｒｉｎｇＮａｍｅ", u"Ｘｊ", u"Ｙｊ"})
                 EXPECT_EQ(end.Field(f), QString()) << QString::fromUtf16(f).toStdString();
             // No slice starts at the last boundary, so its position and heights come from the
             // right side of the last slice.
             EXPECT_EQ(end.Field(u"ｄ"), Fixed(last.GetRightX(), 33));
             EXPECT_EQ(end.Field(u"Ｙ"), Fixed(last.GetPointRight(0).y, 34));
             EXPECT_EQ(end.Field(u"Ｙｓ"), Fixed(last.GetRightBottomY(), 34));
             EXPECT_EQ(t.heads.front().Field(u"Ｎａｍｅ１"), QStringLiteral("地形1"));
             EXPECT_EQ(t.heads.front().Field(u"Ｎａｍｅ２"), QString());
             EXPECT_EQ(t.heads.front().Field(u"Ｎａｍｅ３"), QStringLiteral("すべり1"));
         }},
        {"a boundary without stratum points has one row with an empty height",
         [] { return DeepArc({}); },
         {},
         [](const ChapterRun& run, const Table& t) {
             ASSERT_EQ(static_cast<int>(t.boundaries.size()), run.List().GetSize() + 1);
             for (const Table::Boundary& b : t.boundaries)
                 EXPECT_EQ(b.strata, QStringList{QString()}) << qPrintable(b.Field(u"ｄ"));
             // One row for each boundary also means that no further-row block was sent.
             EXPECT_EQ(run.rec.Count(kNext), 0);
         }},
        {"the stratum point at the water level is left out once",
         [] {
             SliceSite s = DeepArc({38, 33, 28});
             // The water lies exactly on the second stratum line, so 33 could be printed both as
             // the water level and as a stratum point.
             s.AddWater({{0, 33}, {100, 33}});
             return s;
         },
         {},
         [](const ChapterRun& run, const Table& t) {
             EXPECT_EQ(t.heads.front().Field(u"Ｎａｍｅ２"), QStringLiteral("水位1"));
             // the deepest boundary crosses all three stratum lines
             const Table::Boundary* deepest = &t.boundaries.front();
             // Finds the lowest base from the printed text. The arc reaches down to about 8, well
             // below the lowest stratum line at 28.
             for (const Table::Boundary& b : t.boundaries)
                 if (b.Field(u"Ｙｓ").toDouble() < deepest->Field(u"Ｙｓ").toDouble())
                     deepest = &b;
             EXPECT_EQ(deepest->Field(u"Ｙｗ"), QStringLiteral("33.000"));
             // 33.000 stands in the water field, so of 38, 33 and 28 only two rows are left:
             // 38.000 in the first row and 28.000 in a further one.
             EXPECT_EQ(deepest->strata, (QStringList{QStringLiteral("38.000"), QStringLiteral("28.000")}));
             for (const Table::Boundary& b : t.boundaries)
                 EXPECT_FALSE(b.strata.contains(QStringLiteral("33.000"))) << qPrintable(b.Field(u"ｄ"));
             EXPECT_GT(run.rec.Count(kNext), 0);
         }},
        {"the water level inside a layer is no stratum point, though the layers sum to it with rounding",
         [] {
             // Levels such as 38.3 and 50.13 have no exact binary form, so a height summed from
             // layer thicknesses can differ from the level in its last digits.
             SliceSite s({{0, 50.13}, {20, 50.13}, {80, 40.71}, {100, 40.71}}, {38.3, 33.0, 28.9},
                         {{5, 50.13}, {50, 8}, {95, 40.71}});
             // Below the lowest stratum line, 28.9, and above the arc's bottom, so the level cuts
             // through the lowest layer and meets no stratum line.
             s.AddWater({{0, 27.1234}, {100, 27.1234}});
             return s;
         },
         {},
         [](const ChapterRun&, const Table& t) {
             const Table::Boundary* deepest = &t.boundaries.front();
             int wet = 0;
             for (const Table::Boundary& b : t.boundaries) {
                 if (b.Field(u"Ｙｓ").toDouble() < deepest->Field(u"Ｙｓ").toDouble())
                     deepest = &b;
                 // Takes only boundaries whose base lies below the water. The level 27.1234 prints
                 // with three decimals as 27.123, and that text must not turn up among the stratum
                 // points.
                 if (b.Field(u"Ｙｗ") == QStringLiteral("27.123") && b.Field(u"Ｙｓ").toDouble() < 27.1234) {
                     ++wet;
                     EXPECT_FALSE(b.strata.contains(QStringLiteral("27.123"))) << qPrintable(b.Field(u"ｄ"));
                 }
             }
             // Keeps the check above from passing merely because no boundary reached the water.
             EXPECT_GT(wet, 20);
             EXPECT_EQ(deepest->strata, (QStringList{QStringLiteral("38.300"), QStringLiteral("33.000"),
                                                     QStringLiteral("28.900")}));
         }},
        {"slices that head no group show ditto marks",
         [] { return SmallArc(); },
         {},
         [](const ChapterRun& run, const Table& t) {
             const CSliceList& list = run.List();
             int heads = 0;
             for (int i = 0; i < list.GetSize(); ++i) {
                 const Table::Boundary& b = t.boundaries[static_cast<size_t>(i)];
                 const bool head = list.IsGroupHead(i);
                 heads += head;
                 // The expected text 地層値 belongs to strength type 2, so the check stops if the
                 // site yields another type.
                 ASSERT_EQ(list.GetSlicePtr(i)->GetStrengthType(), 2);
                 EXPECT_EQ(b.Field(u"ａｒｃＴｙｐｅ"), head ? QStringLiteral("円弧") : QStringLiteral("〃"))
                     << i;
                 EXPECT_EQ(b.Field(u"Ｓｔｒｅｎｇｔｈ"),
                           head ? QStringLiteral("地層値") : QStringLiteral("〃"))
                     << i;
             }
             EXPECT_GE(heads, 2) << "the base crosses both strata";
             // With at least two heads and fewer heads than slices, both the full text and the
             // ditto mark are exercised.
             EXPECT_LT(heads, list.GetSize());
         }},
        {"the merged range of a crown crack is one slice",
         [] {
             SliceSite s = HeadLeft();
             s.cs.m_nCalcKind = CALC_JANBU;
             s.cs.m_nJanbuType = 0;
             s.cs.m_dCrackDepth1 = 12.0;
             return s;
         },
         {},
         [](const ChapterRun& run, const Table& t) {
             const CSliceList& list = run.List();
             ASSERT_TRUE(list.HasCrack());
             const int c = list.GetCrackFirst(), e = list.GetCrackLast(), n = list.GetSize();
             ASSERT_GE(e - c, 2);
             // Slices c to e, both included, count as one, which removes e - c boundaries. With n
             // = 10, c = 2 and e = 5, the 11 boundaries become 8; boundary 2 has number 3, and
             // boundary 3 is the left side of slice 6 with number 4.
             ASSERT_EQ(static_cast<int>(t.boundaries.size()), n + 1 - (e - c));
             // boundaries c + 1 .. e are left out; the slice after the range counts it as one
             const Table::Boundary& after = t.boundaries[static_cast<size_t>(c + 1)];
             EXPECT_EQ(t.boundaries[static_cast<size_t>(c)].Field(u"Ｎｏ"), QString::number(c + 1));
             EXPECT_EQ(after.Field(u"ｄ"), Fixed(list.GetSlicePtr(e + 1)->GetLeftX(), 33));
             EXPECT_EQ(after.Field(u"Ｎｏ"), QString::number(c + 2));
             // Needs at least two slices after the range, because the closing boundary has an
             // empty number.
             EXPECT_EQ(t.boundaries[static_cast<size_t>(c + 2)].Field(u"Ｎｏ"), QString::number(c + 3));
         }},
        {"a ponding report heads every page with the ponding level",
         [] {
             SliceSite s = DeepArc({38, 33, 28, 23, 18});
             s.cs.m_nCalcKind = CALC_PONDING;
             s.cs.m_nPonding = 0;
             // The site has a water line, whose name 水位1 would stand in this field in an ordinary
             // report; here the ponding level takes its place.
             s.AddWater({{0, 35}, {100, 35}});
             return s;
         },
         [](CWordStable& job) { job.m_nWordMode = 1; },
         [](const ChapterRun&, const Table& t) {
             ASSERT_GE(t.heads.size(), 2u);
             for (const Recording::Block& h : t.heads)
                 EXPECT_EQ(h.Field(u"Ｎａｍｅ２"), QStringLiteral("湛水標高"));
         }},
        {"the page breaks before a boundary that would pass line 41",
         [] { return DeepArc({}); },
         {},
         [](const ChapterRun& run, const Table& t) {
             // one row a boundary: title 2 and head 4 leave 34 rows, every later page 36
             const int boundaries = run.List().GetSize() + 1;
             // More than 34 + 36 = 70 boundaries make at least three pages, so a full later page
             // is checked as well as the first and the last.
             ASSERT_GT(boundaries, 70);
             std::vector<int> expected{34};
             // With 91 boundaries the pages hold 34, 36 and 21 rows. A full page counts 2 + 4 + 34
             // = 40 lines at first and 4 + 36 = 40 later.
             for (int left = boundaries - 34; left > 0; left -= 36)
                 expected.push_back(std::min(left, 36));
             EXPECT_EQ(t.rowsPerPage, expected);
             // One break fewer than pages, each directly after the block that closes the table
             // part.
             EXPECT_EQ(t.beforeBreaks, QStringList(static_cast<int>(expected.size()) - 1, kEndBefore));
             EXPECT_EQ(t.heads.size(), expected.size());
             EXPECT_EQ(run.rec.BlockNames().last(), kEnd);
         }},
        {"a boundary's rows stay on one page",
         [] {
             // Five stratum lines give the deep boundaries several rows each, so a page can end
             // early to keep such a group together.
             return DeepArc({38, 33, 28, 23, 18});
         },
         {},
         [](const ChapterRun& run, const Table& t) {
             ASSERT_GE(t.rowsPerPage.size(), 2u);
             for (int lines : t.linesPerPage)
                 EXPECT_LE(lines, 41);
             // each page starts with a head and a boundary's first row
             const QStringList names = run.rec.BlockNames();
             for (int i = 0; i < names.size(); ++i)
                 if (names[i] == CWordOutputServer::kPageBreak) {
                     // value() returns an empty string past the end, so a break as the last block
                     // fails the comparison instead of reading out of range. A further row
                     // straight after the head would mean a split boundary.
                     EXPECT_EQ(names.value(i + 1), kHead);
                     EXPECT_EQ(names.value(i + 2), kFirst);
                 }
         }},
        {"a slip surface above the ground cuts no slice: an empty table",
         [] {
             // The slip surface points lie at heights 60 to 70, while the ground is no higher than
             // 30.
             return SliceSite({{0, 30}, {20, 30}, {50, 15}, {70, 15}}, {22}, {{10, 60}, {35, 70}, {60, 65}},
                              false);
         },
         {},
         [](const ChapterRun& run, const Table& t) {
             ASSERT_EQ(run.List().GetSize(), 0);
             EXPECT_TRUE(t.boundaries.empty());
             EXPECT_EQ(run.rec.BlockNames(), (QStringList{kTitle, kHead, kEnd}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceSite site = c.site();
        const ChapterRun run = Chapter(site, c.setUp);
        // Title, head and end block are the least a table has, even an empty one. Unlike the
        // asserts in the lambdas, this one ends the whole test.
        ASSERT_GE(run.rec.blocks.size(), 3u);
        EXPECT_EQ(run.rec.blocks[0].name, kTitle);
        EXPECT_EQ(run.rec.blocks[0].Field(u"Ｔｉｔｌｅ"), QStringLiteral("スライス座標一覧"));
        EXPECT_EQ(run.rec.blocks[1].name, kHead);
        c.check(run, Table(run.rec));
    }
}

TEST(WordSliceZahyo, NothingWithoutSlipSurfacePoints) {
    SliceSite site = SmallArc();
    site.cs.SetInActive(SHAPE_SLIDEFACE, 0);
    WordJob w(site);
    w.chapters.WordSliceZahyo();
    // Looks at the calls rather than the blocks, so no other request to the server may have been
    // made either.
    EXPECT_TRUE(w.server.calls.empty());
}

TEST(WordSliceZahyo, NewmarkTableShowsTheMovedArcOrTheNoDataBlock) {
    SliceSite site = SmallArc();
    // Declared after site, to which it points, and before w, which is given its address;
    // destruction in reverse order keeps these pointers valid for as long as they are held.
    CNewmarkCommon newmark; // settings only, no result: no slices after the movement
    newmark.m_pCase = &site.cs;
    newmark.m_pConditionList = site.list.get();
    WordJob w(site);
    w.job.m_pNewmark = &newmark;
    w.chapters.WordSliceZahyo();
    // Without a result the title is followed by the no-data block alone, with no table head or end
    // block.
    EXPECT_EQ(w.server.BlockNames(),
              (QStringList{kTitle, QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１３")}));

    // Setting the state is enough to switch the chapter from the no-data block to the table.
    newmark.m_nResultState = 1;
    // Drops the blocks of the first run, so that the table is read from the second run alone.
    w.server.Clear();
    w.chapters.WordSliceZahyo();
    const Table t(w.server);
    ASSERT_FALSE(t.heads.empty());
    EXPECT_EQ(t.heads.front().Field(u"Ｎａｍｅ３"), QStringLiteral("変化後円弧"));
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    // No movement was entered in newmark, so the table is expected to have as many boundaries as
    // the unmoved arc: its slices plus one.
    EXPECT_EQ(static_cast<int>(t.boundaries.size()), calc->m_list.GetSize() + 1);
    EXPECT_EQ(t.boundaries.front().Field(u"ａｒｃＴｙｐｅ"), QStringLiteral("円弧"));
}

} // namespace
