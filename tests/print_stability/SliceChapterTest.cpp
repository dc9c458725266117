// The slice chapters of the stability report on small built sites, recorded block by block: the slice
// summary's pages of 15 then 20 rows and its state chapters, the crack numbering of a Janbu surface,
// crack rows with the forces of their own slice, the detail table's page breaks, the surcharge tables
// per state, the slice coordinate list and the Newmark summary without Newmark data.
#include "StableSites.h"

#include "Case.h"
#include "ConditionList.h"
#include "Newmark.h"
#include "PrnStable.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace stablesites;

class SliceChapterTest : public ::testing::Test {
protected:
    // Runs the chapter on a writer attached to the site's case and a recording engine that composes
    // with the program's forms; the watched fields 0-19 are logged with every block.
    QStringList Record(SliceSite& site, const std::function<void(CPrnStable&)>& chapter, int printMode = 0) {
        std::vector<int> watched;
        for (int i = 0; i < 20; ++i)
            watched.push_back(i);
        return RecordChapter(site, chapter, printMode, watched);
    }
    static std::vector<Block> Blocks(const QStringList& log) { return stablesites::Blocks(log); }
    // The calculation the chapters print, for the expected values.
    static std::unique_ptr<CStableCalc> Calc(SliceSite& site) { return SiteCalc(site, CPrnStable::calcFs); }
    static QString Num(double v, int width, int cls) {
        QString s;
        CPrnDVK::FormatNum(v, width, cls, s, 1);
        return s;
    }
};

// Rows of the slice table per page: the rows of each page between page breaks.
std::vector<int> RowsPerPage(const std::vector<Block>& blocks, const char* form, const char* row) {
    std::vector<int> pages{0};
    for (const Block& b : blocks) {
        if (b.form == QLatin1String("SetReturn"))
            pages.push_back(0);
        else if (b.Is(form, row) && b.field.at(0) != QStringLiteral("小計"))
            ++pages.back();
    }
    return pages;
}

TEST_F(SliceChapterTest, SliceSummaryFillsFifteenRowsThenTwentyAndClosesWithFigureAndExplanation) {
    SliceSite site = DeepArc();
    auto calc = Calc(site);
    const int n = calc->m_list.GetSize();
    ASSERT_GT(n, 55) << "build code " << calc->m_nBuild;
    ASSERT_EQ(calc->m_list.GetKukanSize(), 1);
    const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceSyuukei(); }));

    // one chapter, no state suffix for an ordinary-only case
    ASSERT_TRUE(blocks[0].Is("CaseMemoY.zfm", "1"));
    EXPECT_EQ(blocks[0].field.at(1), QStringLiteral("スライス集計表"));
    std::vector<int> expected{15};
    for (int left = n - 15; left > 0; left -= 20)
        expected.push_back(std::min(left, 20));
    expected.push_back(0); // the explanation's portrait page
    EXPECT_EQ(RowsPerPage(blocks, "SliceInfo.zfm", "1"), expected);

    // a page break: foot, landscape page, page head, table head with the unit
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].form != QLatin1String("SetReturn") || i + 2 >= blocks.size() ||
            !blocks[i + 2].Is("SliceInfo.zfm", "0"))
            continue;
        EXPECT_TRUE(blocks[i - 2].Is("SliceInfo.zfm", "2"));
        EXPECT_EQ(blocks[i - 1].form, QStringLiteral("SetSpace 600 0"));
        EXPECT_TRUE(blocks[i + 1].Is("CaseMemoY.zfm", "0"));
        EXPECT_EQ(blocks[i + 2].field.at(18), QStringLiteral("kN"));
    }

    // rows numbered 1..n with the slice's values; the subtotal holds the engine's sums
    double sumW = 0, sumS = 0;
    int row = 0;
    for (const Block& b : blocks) {
        if (!b.Is("SliceInfo.zfm", "1"))
            continue;
        if (row < n) {
            const CSlice& s = *calc->m_list.GetSlicePtr(row);
            EXPECT_EQ(b.field.at(0).trimmed(), QString::number(row + 1));
            EXPECT_EQ(b.field.at(7), Num(s.GetResult().dW, 8, 32));
            EXPECT_EQ(b.field.at(11), Num(s.GetResult().dSN, 11, 28));
            sumW += s.GetResult().dW;
            sumS += s.GetResult().dSN;
        } else {
            EXPECT_EQ(b.field.at(0), QStringLiteral("小計"));
            EXPECT_EQ(b.field.at(7), Num(sumW, 8, 32));
            EXPECT_EQ(b.field.at(11), Num(calc->m_list.GetTotalS(), 11, 28));
            EXPECT_EQ(b.field.at(15), QStringLiteral("  -"));
        }
        ++row;
    }
    EXPECT_EQ(row, n + 1);
    EXPECT_NEAR(sumS, calc->m_list.GetTotalS(), 1e-6);

    // the toe end of the Ru columns is 0; then the figure, a portrait page and the explanation
    const size_t figure = std::find_if(blocks.begin(), blocks.end(),
                                       [](const Block& b) { return b.Is("SliceInfo.zfm", "15"); }) -
                          blocks.begin();
    ASSERT_LT(figure + 4, blocks.size());
    EXPECT_EQ(blocks[figure + 1].form, QStringLiteral("SetSpace 1200 0"));
    EXPECT_TRUE(blocks[figure + 3].Is("CaseMemoT.zfm", "0"));
    EXPECT_TRUE(blocks[figure + 4].Is("SlicePicExp.zfm", "0"));
    EXPECT_EQ(blocks[figure + 4].field.at(0), QStringLiteral("kN"));
}

TEST_F(SliceChapterTest, StatesGiveTheirChaptersTitlesAndTables) {
    struct Case {
        int kind;
        int quake;
        std::vector<const char*> titles;
        const char* form; // form and row block of the tables
        const char* row;
        int printMode = 0;
        bool water = true; // the case's pore-water switch
    };
    const Case cases[] = {
        {CALC_FELLENIUS, 1, {"スライス集計表 (常時)", "スライス集計表 (地震時)"}, "SliceInfo.zfm", "1"},
        {CALC_FELLENIUS, 2, {"スライス集計表 (地震時)"}, "SliceInfo.zfm", "1"},
        {CALC_BISHOP, 1, {"スライス集計表"}, "SliceInfo.zfm", "10"},
        {CALC_BISHOP, 0, {"スライス集計表"}, "SliceInfo.zfm", "7"},
        // a search result without pore water drops the water column; an ordinary case keeps it
        {CALC_BISHOP, 0, {"スライス集計表"}, "SliceInfoNotU.zfm", "7", 2, false},
        {CALC_BISHOP, 0, {"スライス集計表"}, "SliceInfo.zfm", "7", 0, false},
    };
    for (const Case& c : cases) {
        SliceSite site = DeepArc();
        site.cs.m_nCalcKind = c.kind;
        site.cs.SetQuake(c.quake);
        site.cs.SetEnableU(c.water);
        auto calc = Calc(site);
        const auto blocks = Blocks(Record(
            site, [](CPrnStable& w) { w.PrintSliceSyuukei(); }, c.printMode));
        std::vector<QString> titles;
        int rows = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (b.Is("CaseMemoY.zfm", "1")) {
                titles.push_back(b.field.at(1));
                if (titles.size() == 2) { // the second state begins on a new landscape page
                    EXPECT_EQ(blocks[i - 3].form, QStringLiteral("SetSpace 600 0"));
                }
            }
            if (b.Is(c.form, c.row) && b.field.at(0) != QStringLiteral("小計"))
                ++rows;
        }
        std::vector<QString> want;
        for (const char* t : c.titles)
            want.push_back(QString::fromUtf8(t));
        EXPECT_EQ(titles, want) << c.kind << "/" << c.quake;
        EXPECT_EQ(rows, calc->m_list.GetSize() * static_cast<int>(want.size())) << c.kind << "/" << c.quake;
        // the seismic table of a one-state chapter shows the seismic forces
        if (c.kind == CALC_FELLENIUS && c.quake == 2) {
            const auto first = std::find_if(blocks.begin(), blocks.end(),
                                            [](const Block& b) { return b.Is("SliceInfo.zfm", "1"); });
            ASSERT_NE(first, blocks.end());
            const RESULTSLICE& r = calc->m_list.GetSlicePtr(0)->GetResult();
            EXPECT_EQ(first->field.at(8), Num(r.dNQ, 8, 24));
            EXPECT_EQ(first->field.at(13), Num(r.GetTTe(), 11, 29));
        }
    }
}

TEST_F(SliceChapterTest, CrackSlicesShareOneNumberAndLaterSlicesCountTheCrackAsOne) {
    for (bool headLeft : {true, false}) {
        SCOPED_TRACE(headLeft ? "head at the left" : "head at the right");
        SliceSite site = headLeft ? HeadLeft() : HeadRight();
        site.cs.m_nCalcKind = CALC_JANBU;
        site.cs.m_nJanbuType = 0;
        site.cs.m_dCrackDepth1 = 9.0;
        site.AddWater({{0, 30}, {100, 30}});
        auto calc = Calc(site);
        const CSliceList& list = calc->m_list;
        ASSERT_TRUE(list.HasCrack());
        const int c = list.GetCrackFirst(), e = list.GetCrackLast(), n = list.GetSize();
        ASSERT_GE(e - c, 2);
        EXPECT_EQ(headLeft ? c : e, headLeft ? 0 : n - 1);

        // slice table: " 〃" for the crack's later parts, later slices numbered on from the crack
        const auto summary = Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceSyuukei(); }));
        QStringList numbers;
        const Block* subtotal = nullptr;
        for (const Block& b : summary) {
            if (b.Is("SliceInfo.zfm", "7") && b.field.at(0) != QStringLiteral("小計"))
                numbers.append(b.field.at(0));
            else if (b.Is("SliceInfo.zfm", "7"))
                subtotal = &b;
        }
        QStringList want;
        for (int j = 0; j < n; ++j)
            want.append(j > c && j <= e ? QStringLiteral(" 〃")
                                        : QStringLiteral("%1").arg(j <= c ? j + 1 : j + 1 - (e - c), 3));
        EXPECT_EQ(numbers, want);
        const bool crackHead = std::any_of(summary.begin(), summary.end(), [](const Block& b) {
            return b.Is("SliceTop.zfm", "2") && b.field.at(7) == QStringLiteral("冠頭部亀裂");
        });
        EXPECT_TRUE(crackHead);
        EXPECT_TRUE(std::any_of(summary.begin(), summary.end(),
                                [](const Block& b) { return b.Is("SliceInfo.zfm", "12"); }));
        // the crack's water force and active earth pressure push on the section
        ASSERT_EQ(list.GetKukanSize(), 1);
        ASSERT_TRUE(subtotal);
        double sumT = 0;
        for (int j = 0; j < n; ++j)
            sumT += list.GetSlicePtr(j)->GetResult().dTN;
        EXPECT_EQ(subtotal->field.at(13), Num(sumT + list.GetQ() + list.GetEaN(), 11, 29));

        // slice detail: one aggregate row for the crack, after slice e, with hL of c and hR of e
        const auto detail = Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceDetail(); }));
        std::vector<const Block*> aggregates;
        for (const Block& b : detail)
            if (b.Is("SliceDetail.zfm", "2") && b.field.at(1) == QStringLiteral("集計"))
                aggregates.push_back(&b);
        ASSERT_EQ(static_cast<int>(aggregates.size()), n - (e - c));
        EXPECT_EQ(aggregates[c]->field.at(2), Num(list.GetSlicePtr(c)->GetDepthLeft(), 8, 19));
        EXPECT_EQ(aggregates[c]->field.at(3), Num(list.GetSlicePtr(e)->GetDepthRight(), 8, 20));
        double crackWeight = 0;
        for (int j = c; j <= e; ++j)
            crackWeight += list.GetSlicePtr(j)->GetWeight(-1);
        EXPECT_EQ(aggregates[c]->field.at(7), Num(crackWeight, 8, 32));

        // slice coordinates: boundaries c+1 .. e are left out, later ones numbered on from c+1
        const auto zahyo = Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceZahyo(); }));
        QStringList boundaries;
        for (const Block& b : zahyo)
            if (b.Is("SliceZahyo.zfm", "4"))
                boundaries.append(b.field.at(0).trimmed());
        QStringList wantBoundaries;
        for (int j = 0; j <= n; ++j) {
            if (j > c && j <= e)
                continue;
            wantBoundaries.append(j == n ? QString() : QString::number(j > c ? j + 1 - (e - c) : j + 1));
        }
        EXPECT_EQ(boundaries, wantBoundaries);
    }
}

TEST_F(SliceChapterTest, CrackRowsOfShinJanbuShowTheForcesOfTheirOwnSlice) {
    SliceSite site = HeadLeft();
    site.cs.m_nCalcKind = CALC_SHIN_JANBU;
    site.cs.m_nShinJanbuType = 0;
    site.cs.m_dCrackDepth1 = 9.0;
    site.cs.SetQuake(1);
    site.AddWater({{0, 35}, {100, 15}});
    auto calc = Calc(site);
    const CSliceList& list = calc->m_list;
    ASSERT_TRUE(list.HasCrack());
    const int c = list.GetCrackFirst(), e = list.GetCrackLast();
    const auto blocks = Blocks(Record(site, [](CPrnStable& w) {
        // a field left over from an earlier block must not show in a crack row
        w.SetItem(8, QStringLiteral("stale"));
        w.SetItem(9, QStringLiteral("stale"));
        w.SetItem(10, QStringLiteral("stale"));
        w.PrintSliceSyuukei();
    }));
    std::vector<const Block*> rows;
    for (const Block& b : blocks)
        if (b.Is("SliceInfo.zfm", "10"))
            rows.push_back(&b);
    ASSERT_EQ(static_cast<int>(rows.size()), list.GetSize() + static_cast<int>(list.GetKukanSize()));
    for (int j = c; j <= e; ++j) {
        const RESULTSLICE& r = list.GetSlicePtr(j)->GetResult();
        EXPECT_EQ(rows[j]->field.at(8), Num(r.dNN, 8, 24)) << j;
        EXPECT_EQ(rows[j]->field.at(9), Num(r.dNQ, 8, 24)) << j;
        EXPECT_EQ(rows[j]->field.at(10), Num(r.dU, 8, 31)) << j;
        for (int f : {11, 12, 13, 14, 17, 19})
            EXPECT_EQ(rows[j]->field.at(f), QStringLiteral("   -")) << j << "/" << f;
        EXPECT_EQ(rows[j]->field.at(15), QStringLiteral("  -"));
    }
    // no crack note for SHIN-Janbu type 0
    EXPECT_FALSE(std::any_of(blocks.begin(), blocks.end(),
                             [](const Block& b) { return b.Is("SliceInfo.zfm", "12"); }));
}

TEST_F(SliceChapterTest, DetailMovesShortSlicesWholeAndSplitsLongOnesAfterThe39thRow) {
    std::vector<double> strata;
    for (double h = 39; h >= 9; h -= 0.75)
        strata.push_back(h);
    SliceSite site = DeepArc(strata);
    auto calc = Calc(site);
    int longest = 0;
    for (int j = 0; j < calc->m_list.GetSize(); ++j)
        longest = std::max(longest, calc->m_list.GetSlicePtr(j)->GetTisoCount() +
                                        calc->m_list.GetSlicePtr(j)->GetArcFlag());
    ASSERT_GE(longest, 39) << "some slice has 40 rows or more";
    const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PutSliceDetail(); }));

    int pageRows = 0, slice = 0, sliceRows = 0, numbers = 0, splits = 0, moves = 0, arcRows = 0;
    bool brokeInSlice = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.form == QLatin1String("SetReturn")) {
            EXPECT_LE(pageRows, 39);
            const int k = calc->m_list.GetSlicePtr(slice)->GetTisoCount() +
                          calc->m_list.GetSlicePtr(slice)->GetArcFlag();
            if (sliceRows == 0) {
                ++moves;
                EXPECT_GT(pageRows + k + 1, 38) << "slice " << slice << " moved without need";
            } else {
                brokeInSlice = true;
                ++splits;
                EXPECT_GE(k, 38) << "slice " << slice << " of " << k + 1 << " rows split";
                EXPECT_EQ(pageRows, 39);
            }
            pageRows = 0;
            continue;
        }
        if (b.Is("SliceDetail.zfm", "3") && !b.field.at(0).isEmpty())
            ++numbers;
        if (!b.Is("SliceDetail.zfm", "2"))
            continue;
        if (!b.field.at(0).isEmpty())
            ++numbers;
        if (b.field.at(8) == QStringLiteral("円弧")) {
            ++arcRows;
            EXPECT_EQ(b.field.at(1), QStringLiteral("〃"));
        }
        ++pageRows;
        ++sliceRows;
        if (b.field.at(1) == QStringLiteral("集計")) {
            EXPECT_EQ(numbers, 1) << "slice " << slice << " shows its number once";
            ++slice;
            sliceRows = 0;
            numbers = 0;
        }
    }
    EXPECT_EQ(slice, calc->m_list.GetSize());
    EXPECT_EQ(arcRows, calc->m_list.GetSize()) << "every slice of the arc has its arc-part row";
    EXPECT_TRUE(brokeInSlice);
    EXPECT_GT(splits, 0);
    EXPECT_GT(moves, 0);
}

TEST_F(SliceChapterTest, SurchargeTablesListEachLoadInTheStatesItActsIn) {
    SliceSite site = DeepArc();
    site.cs.SetQuake(1);
    site.AddLoad(30.0, 40.0, 10.0, false, true); // seismic only
    {
        const auto blocks = Blocks(Record(site, [](CPrnStable& w) {
            EXPECT_FALSE(w.PutSliceKaju(0, false));
            EXPECT_TRUE(w.PutSliceKaju(2, false));
        }));
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks[0].form, QStringLiteral("SetSpace 1200 0"));
        int rows = 0, aggregates = 0;
        for (const Block& b : blocks) {
            if (b.Is("CaseMemoT.zfm", "1")) {
                EXPECT_EQ(b.field.at(1), QStringLiteral("上載荷重集計表 (地震時)"));
            }
            rows += b.Is("SliceKaju.zfm", "1");
            aggregates += b.Is("SliceKaju.zfm", "2");
        }
        EXPECT_EQ(rows, 10); // one row for each slice under the ten metres of load
        EXPECT_EQ(aggregates, 0);
    }
    // a second load acting in both states: two rows and the aggregate row on the shared slices in
    // the seismic table; the ordinary table follows on the same page under a page head without the
    // case name
    site.AddLoad(35.0, 45.0, 5.0, true, true);
    const auto blocks = Blocks(Record(site, [](CPrnStable& w) {
        w.SetPrintCaseName(1);
        w.PrintSliceDetail();
    }));
    QStringList titles;
    int aggregates = 0, heads = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.Is("CaseMemoT.zfm", "1") && b.field.at(1).startsWith(QStringLiteral("上載荷重")))
            titles.append(b.field.at(1));
        if (b.Is("SliceKaju.zfm", "2")) {
            ++aggregates;
            EXPECT_EQ(b.field.at(1), QStringLiteral("集計"));
            EXPECT_TRUE(blocks[i + 1].Is("SliceKaju.zfm", "3"));
        }
        if (b.Is("SliceKaju.zfm", "0"))
            ++heads;
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("上載荷重集計表 (常時)"),
                                   QStringLiteral("上載荷重集計表 (地震時)")}));
    EXPECT_EQ(aggregates, 5); // the slices from 35 to 40 m carry both loads
    EXPECT_GE(heads, 2);
    EXPECT_TRUE(blocks.back().Is("SlicePicExp.zfm", "2"));
}

TEST_F(SliceChapterTest, CoordinateListSkipsTheStratumPointAtTheWaterLevelOnce) {
    // the stratum heights listed at the deepest boundary (strata at 38, 33 and 28 m)
    const auto deepestRows = [this](double level) {
        SliceSite site = DeepArc({38, 33, 28});
        if (level > 0)
            site.AddWater({{0, level}, {100, level}});
        const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceZahyo(); }));
        std::map<double, QStringList> rowsBySlip;
        QStringList* rows = nullptr;
        int boundaries = 0;
        for (const Block& b : blocks) {
            if (b.Is("SliceZahyo.zfm", "0")) {
                EXPECT_EQ(b.field.at(12), QStringLiteral("地形1"));
                EXPECT_EQ(b.field.at(13), level > 0 ? QStringLiteral("水位1") : QString());
                EXPECT_EQ(b.field.at(14), QStringLiteral("すべり1"));
            } else if (b.Is("SliceZahyo.zfm", "4")) {
                ++boundaries;
                rows = &rowsBySlip[b.field.at(4).toDouble()];
            } else if (rows && (b.Is("SliceZahyo.zfm", "1") || b.Is("SliceZahyo.zfm", "2"))) {
                rows->append(b.field.at(7).trimmed());
            }
        }
        EXPECT_EQ(boundaries, Calc(site)->m_list.GetSize() + 1);
        return rowsBySlip.begin()->second;
    };
    const QStringList strata{QStringLiteral("38.000"), QStringLiteral("33.000"), QStringLiteral("28.000")};
    EXPECT_EQ(deepestRows(0), strata);
    // the water splits the layer it crosses; that point is no stratum boundary and is left out
    EXPECT_EQ(deepestRows(33.5), strata);
    // water on a stratum line: that line's point is skipped once
    EXPECT_EQ(deepestRows(33.0), (QStringList{QStringLiteral("38.000"), QStringLiteral("28.000")}));
}

TEST_F(SliceChapterTest, CoordinateListOfASlipSurfaceThatCutsNoSliceIsAnEmptyTable) {
    SliceSite site({{0, 30}, {20, 30}, {50, 15}, {70, 15}}, {22}, {{10, 60}, {35, 70}, {60, 65}}, false);
    ASSERT_EQ(Calc(site)->m_list.GetSize(), 0);
    QStringList table;
    for (const Block& b : Blocks(Record(site, [](CPrnStable& w) { w.PrintSliceZahyo(); })))
        if (b.form == QLatin1String("SliceZahyo.zfm"))
            table << b.id;
    EXPECT_EQ(table, (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
}

TEST_F(SliceChapterTest, NewmarkSummaryPrintsTheNewmarkCaseOnlyWithANewmarkResult) {
    SliceSite site = DeepArc();
    site.cs.SetQuake(1);
    EXPECT_TRUE(Record(site, [](CPrnStable& w) { w.PrintNewmarkSliceSyuukei(); }).isEmpty());
    CNewmarkCommon newmark; // settings only, no result
    newmark.m_pCase = &site.cs;
    newmark.m_pConditionList = site.list.get();
    const auto run = [&](CPrnStable& w) {
        w.m_pNewmark = &newmark;
        w.PrintNewmarkSliceSyuukei();
        w.PutSliceDetailNewmark();
        w.PutSliceZahyoNewmark();
    };
    EXPECT_TRUE(Record(site, run).isEmpty());
    // with a result: the section blocks with both states, the slice figure and the explanation
    newmark.m_nResultState = 1;
    const auto blocks = Blocks(Record(site, run));
    int rows = 0;
    for (const Block& b : blocks)
        rows += b.Is("SliceInfo.zfm", "4") && b.field.at(0) != QStringLiteral("小計");
    EXPECT_EQ(rows, Calc(site)->m_list.GetSize());
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(),
                            [](const Block& b) { return b.Is("SliceInfo.zfm", "15"); }));
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(),
                            [](const Block& b) { return b.Is("SliceDetail.zfm", "6"); }));
    const auto head = std::find_if(blocks.begin(), blocks.end(),
                                   [](const Block& b) { return b.Is("SliceZahyo.zfm", "0"); });
    ASSERT_NE(head, blocks.end());
    EXPECT_EQ(head->field.at(14), QStringLiteral("変化後円弧"));
}

} // namespace
