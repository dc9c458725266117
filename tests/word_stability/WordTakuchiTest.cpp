// The residential-land Word report with a recording server: the order and separation of its items,
// the page rule of the list of results and of the moment tables, the sliding moments per slice, the
// variants of the shared sections, and nothing written without an active result.
#include "WordJob.h"
#include "WordTakuchi.h"

#include "Taisakukou.h"
#include "Takuchi.h"
#include "WordOutputServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The site's case as the residential-land report sees it: the method recorded, seismic only.
SliceSite& AsTakuchi(SliceSite& site) {
    site.cs.m_nCalcKind = CALC_RESIDENTIAL;
    site.cs.SetQuake(2);
    return site;
}

// n results with their centres on a line; result `active` the active one (-1 none).
void AddResults(CTakuchiData& d, int n, int active) {
    for (int i = 0; i < n; ++i) {
        auto r = std::make_unique<CTakuchiResult>();
        r->m_dXO = 40.0 + 0.5 * i;
        r->m_dYO = 45.0;
        r->m_dFs = 1.5 + 0.01 * i;
        r->m_dMR = 1000.0 + i;
        r->m_dMD = 600.0;
        d.AddResult(std::move(r));
    }
    d.SetActiveIndex(active);
}

// Rows of a row block per page: the counts between page breaks.
std::vector<int> RowsPerPage(const Recording& r, const QString& row) {
    std::vector<int> pages{0};
    for (const Recording::Call& c : r.calls) {
        if (c.op != QLatin1String("block"))
            continue;
        if (c.name == CWordOutputServer::kPageBreak)
            pages.push_back(0);
        else if (c.name == row)
            ++pages.back();
    }
    while (!pages.empty() && pages.back() == 0)
        pages.pop_back();
    return pages;
}

TEST(WordTakuchi, ListOfResultsHolds33RowsThen35) {
    SliceSite site = SmallArc();
    WordJob w(AsTakuchi(site));
    CTaisakukou works;
    w.job.SetWorks(&works);
    AddResults(*works.GetTakuchiData(), 70, 2);
    works.GetTakuchiData()->GetResult(5)->m_dMR = DVK_NODATA;
    CWordTakuchi(w.job).WordTakuchiItiran();
    const Recording& r = w.server;
    const QString data = QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＤＡＴＡ＿１");
    EXPECT_EQ(RowsPerPage(r, data), (std::vector<int>{33, 35, 2}));
    EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿１")), 3);
    EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＨＥＡＤ＿１")), 3);
    const QStringList numbers = r.Texts(data, u"Ｎｏ");
    ASSERT_EQ(numbers.size(), 70);
    EXPECT_EQ(numbers.front(), QStringLiteral("1"));
    EXPECT_EQ(numbers.back(), QStringLiteral("70"));
    EXPECT_EQ(r.Texts(data, u"ＭＲ").at(5), QString()) << "a missing value is an empty cell";
    EXPECT_EQ(r.Texts(data, u"Ｆｓ").at(0), CWordReportBase::FormatDoubleDown(1.5, 13, true, QString()));
    EXPECT_EQ(r.blocks.back().Field(u"Ｍｏｄｅ"), QStringLiteral("(地震時)"));
}

TEST(WordTakuchi, MomentTablesHold31RowsThen35AndNRrIsTheNormalForcesMoment) {
    // about 90 slices of a deep arc
    SliceSite site({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, {38, 33, 28}, {{5, 50}, {50, 8}, {95, 40}});
    AsTakuchi(site);
    site.AddLoad(60, 70, 10.0, true, true);
    WordJob w(site);
    CTaisakukou works;
    w.job.SetWorks(&works);
    CTakuchiData& d = *works.GetTakuchiData();
    d.SetSeismicCoef(0.25);
    AddResults(d, 1, 0);
    CWordTakuchi(w.job).WordTakuchiKekka();
    const Recording& r = w.server;
    const QString arms = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＤＡＴＡ＿１");
    const std::vector<int> pages = RowsPerPage(r, arms);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0], 31);
    EXPECT_EQ(pages[1], 35);
    const int n = static_cast<int>(r.Texts(arms, u"Ｎｏ").size());
    ASSERT_GT(n, 66);
    // the title block opens every page of a table
    EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿１")), 3 * static_cast<int>(pages.size()));
    EXPECT_EQ(r.Texts(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿０"), u"Ｍｉｄａｓｉ"),
              (QStringList{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                           QStringLiteral("4.")}));
    // with a load the sliding table is the "３" family and the safety factor the loaded block
    const QString sliding = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＤＡＴＡ＿３");
    ASSERT_EQ(r.Count(sliding), n);
    EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿３＿２")), 1);
    // N·Rr is the normal force's moment, not the resisting moment of the slice
    const QStringList nrr = r.Texts(sliding, u"ＮＲｒ");
    const QStringList mr = r.Texts(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＤＡＴＡ＿２"), u"ＭＲ");
    ASSERT_EQ(mr.size(), n);
    int same = 0;
    for (int i = 0; i < n; ++i)
        same += nrr[i] == mr[i];
    EXPECT_LT(same, n / 10);
    // the sliding moment of each slice is the sum of its terms
    for (const Recording::Block& b : r.blocks) {
        if (b.name != sliding)
            continue;
        double sum = 0.0;
        for (const char16_t* f : {u"ＷＲｗ", u"ＮＲｒ", u"ＨＲｅ", u"ＱＴＲｔ"})
            sum += b.Field(f).toDouble();
        EXPECT_NEAR(sum, b.Field(u"ＭＤ").toDouble(), 0.05) << qPrintable(b.Field(u"Ｎｏ"));
    }
}

TEST(WordTakuchi, WithoutAnActiveResultNothingIsWritten) {
    const std::pair<const char*, std::function<void(CWordTakuchi&)>> writers[] = {
        {"results", [](CWordTakuchi& j) { j.WordTakuchiKekka(); }},
        {"summary", [](CWordTakuchi& j) { j.WordKaniReportTakuchi(); }},
        {"summary detail", [](CWordTakuchi& j) { j.WordKaniReportTakuchiDetail(); }},
        {"formula", [](CWordTakuchi& j) { j.WordTakuchiSiki(); }},
        {"slice table", [](CWordTakuchi& j) { j.WordSliceInfoTakuchi(0, 1, nullptr); }},
    };
    for (bool withData : {false, true}) {
        for (const auto& [name, write] : writers) {
            SCOPED_TRACE(testing::Message()
                         << name << (withData ? ", results without an active one" : ", no data"));
            SliceSite site = SmallArc();
            WordJob w(AsTakuchi(site));
            CTaisakukou works;
            if (withData) {
                w.job.SetWorks(&works);
                AddResults(*works.GetTakuchiData(), 3, -1);
            }
            w.job.m_nWordLine = 7;
            CWordTakuchi takuchi(w.job);
            write(takuchi);
            EXPECT_TRUE(w.server.calls.empty());
            EXPECT_EQ(w.job.m_nWordLine, 7);
        }
    }
    SliceSite site = SmallArc();
    WordJob w(AsTakuchi(site));
    CTaisakukou works;
    w.job.SetWorks(&works);
    CWordTakuchi(w.job).WordTakuchiItiran();
    EXPECT_TRUE(w.server.calls.empty()) << "a list without results";
}

TEST(WordTakuchi, ItemsAreSeparatedByTheirChoices) {
    const QString kKekka = QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿５"); // the results' first heading
    const QString kList = QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１");
    struct Row {
        const char* name;
        std::vector<int> chosen;
        QStringList expected; // the separators and first blocks of the items, in order
    } rows[] = {
        {"only the results, at the top", {3}, {kKekka}},
        {"item 0 chosen: a page break before the results", {0, 3}, {CWordOutputServer::kPageBreak, kKekka}},
        {"the slice summary after the list: a landscape section",
         {4, 7},
         {kList, CWordOutputServer::kLandscape}},
        {"the slice summary alone: no separator", {7}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SliceSite site = SmallArc();
        WordJob w(AsTakuchi(site));
        CTaisakukou works;
        w.job.SetWorks(&works);
        CTakuchiData& d = *works.GetTakuchiData();
        for (int i = 0; i < CTakuchiData::kPrintItems; ++i)
            d.SetPrint(i, 0);
        for (int i : row.chosen)
            d.SetPrint(i, 1);
        AddResults(d, 2, 0);
        CWordTakuchi(w.job).WordTakuchi();
        QStringList seen;
        for (const QString& b : w.server.BlockNames())
            if (b == CWordOutputServer::kPageBreak || b == CWordOutputServer::kLandscape || b == kKekka ||
                b == kList)
                if (seen.size() < row.expected.size())
                    seen << b;
        EXPECT_EQ(seen, row.expected);
        EXPECT_EQ(w.server.BlockNames().back(), CWordOutputServer::kEnd);
        if (row.chosen == std::vector<int>{7})
            EXPECT_FALSE(w.server.BlockNames().contains(CWordOutputServer::kLandscape));
    }
}

TEST(WordTakuchi, EveryNameIsInTheTemplateAndTheVariantsWrite) {
    TemplateNames names;
    ASSERT_TRUE(names.Read(kReportTemplate));
    SliceSite site = SmallArc();
    AsTakuchi(site);
    site.AddLoad(30, 40, 10.0, true, true);
    WordJob w(site);
    CTaisakukou works;
    w.job.SetWorks(&works);
    CTakuchiData& d = *works.GetTakuchiData();
    AddResults(d, 3, 1);
    CWordTakuchi(w.job).WordTakuchi(); // every item chosen
    const Recording& r = w.server;
    // the formula field setter fills its legend fields for every method, shown or not
    QStringList missing = names.Missing(r);
    missing.removeIf([](const QString& e) {
        return e.startsWith(QStringLiteral("field ｓｔｒ")) || e == QStringLiteral("field ΣＬ");
    });
    EXPECT_EQ(missing, QStringList()) << qPrintable(missing.join(QLatin1Char(' ')));
    for (const char16_t* block :
         {u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿３", u"ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿２",
          u"ＺＰ＿ＢａｓＴａｋｕｃｈｉ＿１", u"ＺＰ＿ＳｌｉｃｅＩｎｆｏＴａｋｕｃｈｉ＿ＤＡＴＡ＿１＿ＳＵＭ",
          u"ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＤＡＴＡ＿１", u"ＺＰ＿Ｔａｋｕｃｈｉ＿３＿２"})
        EXPECT_GT(r.Count(U(block)), 0) << qPrintable(U(block));
    // the summary's safety factor is the active result's
    const int main = r.Find(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿３"));
    ASSERT_GE(main, 0);
    EXPECT_FALSE(r.blocks[main].Field(u"ＦｓＱ").isEmpty());
    EXPECT_FALSE(r.blocks[main].Field(u"ＭＤ").isEmpty());
}

} // namespace
