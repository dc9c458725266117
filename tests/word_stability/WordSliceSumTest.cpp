// The slice-sum chapter of the Word stability report with a recording server: the chapters and
// table blocks of each state and method, the page rule of the slice table, the numbering around a
// crown crack, and the picture of a ponding print case.
#include "WordJob.h"

#include "WordOutputServer.h"

#include <gtest/gtest.h>

namespace {

// A deep arc of about 90 one-metre slices in one section.
SliceSite DeepArc() {
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, {38, 33, 28, 23, 18},
                     {{5, 50}, {50, 8}, {95, 40}});
}
// A slope with its head, and a crown crack, at the left.
SliceSite HeadLeft() {
    return SliceSite({{0, 40}, {40, 40}, {70, 20}, {100, 20}}, {30, 15}, {{25, 40}, {55, 12}, {80, 20}});
}
QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

QString Cut(double v, int cls) {
    return CWordReportBase::FormatDoubleDown(v, cls, true, QString());
}
QString Fixed(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}

const QString kTitleBlock = QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１");

// The chapter's titles in order.
QStringList Titles(const Recording& r) {
    return r.Texts(kTitleBlock, u"Ｔｉｔｌｅ");
}

TEST(WordSliceSum, StatesAndMethodsGiveTheirChaptersAndTableBlocks) {
    const QString h = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＨＥＡＤ＿");
    const QString d = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＤＡＴＡ＿");
    const QString f = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＦＯＯＴ＿");
    struct Case {
        const char* name;
        int method, quake;
        QStringList titles;
        QString head, data, foot;
        bool seismicRows; // the last chapter's rows carry the seismic forces in the ordinary fields
    } cases[] = {
        {"Fellenius, ordinary",
         CALC_FELLENIUS,
         0,
         {QStringLiteral("スライス集計表")},
         h + U(u"０"),
         d + U(u"１"),
         f + U(u"２"),
         false},
        {"Fellenius, both states",
         CALC_FELLENIUS,
         1,
         {QStringLiteral("スライス集計表 (常時)"), QStringLiteral("スライス集計表 (地震時)")},
         h + U(u"０"),
         d + U(u"１"),
         f + U(u"２"),
         true},
        {"Fellenius, seismic only",
         CALC_FELLENIUS,
         2,
         {QStringLiteral("スライス集計表 (地震時)")},
         h + U(u"０"),
         d + U(u"１"),
         f + U(u"２"),
         true},
        {"Bishop, both states together",
         CALC_BISHOP,
         1,
         {QStringLiteral("スライス集計表")},
         h + U(u"９"),
         d + U(u"１０"),
         f + U(u"１１"),
         false},
        {"Bishop, ordinary",
         CALC_BISHOP,
         0,
         {QStringLiteral("スライス集計表")},
         h + U(u"６"),
         d + U(u"７"),
         f + U(u"８"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        site.cs.SetQuake(c.quake);
        auto calc = SiteCalc(site, CPrnStable::calcFs);
        const CSliceList& list = calc->m_list;
        ASSERT_EQ(list.GetKukanSize(), 1);
        WordJob w(site);
        w.chapters.WordSliceSum(0);
        const Recording& r = w.server;
        EXPECT_EQ(Titles(r), c.titles);
        // a head per page of the table, a foot before every page break within it
        EXPECT_EQ(r.Count(c.head), r.Count(c.foot) + static_cast<int>(c.titles.size()));
        EXPECT_EQ(r.Count(c.data), static_cast<int>(c.titles.size()) * list.GetSize());
        EXPECT_EQ(r.Count(c.data + QStringLiteral("＿Ｓｕｍ")), static_cast<int>(c.titles.size()));
        // the two chapters of a case of both states lie on pages of their own
        if (c.titles.size() == 2) {
            const int second = r.Find(kTitleBlock, r.Find(kTitleBlock) + 1);
            EXPECT_EQ(r.blocks[second - 1].name, CWordOutputServer::kPageBreak);
        }
        // the last chapter's first row: the slice's geometry and the forces of its state
        int lastTitle = r.Find(kTitleBlock);
        for (int i = lastTitle; i >= 0; i = r.Find(kTitleBlock, i + 1))
            lastTitle = i;
        const int row = r.Find(c.data, r.Find(c.head, lastTitle));
        ASSERT_GE(row, 0);
        const CSlice& s = *list.GetSlicePtr(0);
        const RESULTSLICE& res = s.GetResult();
        const Recording::Block& b = r.blocks[row];
        EXPECT_EQ(b.Field(u"Ｎｏ"), QStringLiteral("1"));
        EXPECT_EQ(b.Field(u"Ｗ"), Cut(res.dW, 32));
        EXPECT_EQ(b.Field(u"ｌ"), Cut(s.GetLength(), 22));
        EXPECT_EQ(b.Field(u"α"), Fixed(s.GetAlpha() * 180.0 / 3.1415926536, 2));
        EXPECT_EQ(b.Field(u"ＮＮ"), Cut(c.seismicRows ? res.GetNNe() : res.dNN, 24));
        EXPECT_EQ(b.Field(u"ＳＮ"), Cut(c.seismicRows ? res.dSQ : res.dSN, 28));
        EXPECT_EQ(b.Field(u"ＴＮ"), Cut(c.seismicRows ? res.GetTTe() : res.dTN, 29));
        EXPECT_EQ(b.Field(u"ＲｕＬ"), Cut(0.0, 27)) << "the toe end of the first slice";
        // the subtotal holds the engine's sums
        const Recording::Block& sum = r.blocks[r.Find(c.data + QStringLiteral("＿Ｓｕｍ"), row)];
        EXPECT_EQ(sum.Field(u"Ｎｏ"), QStringLiteral("小計"));
        double sumW = 0;
        for (int i = 0; i < list.GetSize(); ++i)
            sumW += list.GetSlicePtr(i)->GetResult().dW;
        EXPECT_EQ(sum.Field(u"Ｗ"), Cut(sumW, 32));
        EXPECT_EQ(sum.Field(u"ＲｕＬ"), QStringLiteral("-"));
        // the picture and the way back to portrait pages close the item
        const int picture = r.Find(QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿ＴＩＴＬＥ"));
        ASSERT_GE(picture, 1);
        EXPECT_EQ(r.blocks[picture - 1].name, CWordOutputServer::kPageBreak);
        EXPECT_EQ(
            r.BlockNames().mid(picture + 1),
            (QStringList{QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿０"), CWordOutputServer::kPortrait,
                         QStringLiteral("ＺＰ＿ＳｌｉｃｅＰｉｃＥｘｐ＿０")}));
    }
}

TEST(WordSliceSum, SliceTableBreaksItsPageBeforeTheTwentyEighthLine) {
    SliceSite site = DeepArc();
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    const int n = calc->m_list.GetSize();
    ASSERT_GT(n, 60);
    ASSERT_EQ(calc->m_list.GetKukanSize(), 1);
    WordJob w(site);
    w.chapters.WordSliceSum(0);
    const Recording& r = w.server;
    const QString head = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＨＥＡＤ＿０");
    const QString data = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＤＡＴＡ＿１");
    const QString foot = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＦＯＯＴ＿２");
    // the head leaves the counter at 11 (title 2, section head 1, gap 1, strength head 2 and one
    // row, gap 1, table head 3): 16 rows fit, then every full page 24
    std::vector<int> pages{0};
    const QStringList names = r.BlockNames();
    for (int i = r.Find(head);
         i < names.size() && names[i] != QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿ＴＩＴＬＥ"); ++i) {
        if (names[i] == CWordOutputServer::kPageBreak) {
            // foot, break, head within the table
            if (names[i + 1] != QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿ＴＩＴＬＥ")) {
                EXPECT_EQ(names[i - 1], foot);
                EXPECT_EQ(names[i + 1], head);
                pages.push_back(0);
            }
        } else if (names[i] == data) {
            ++pages.back();
        }
    }
    std::vector<int> expected{16};
    for (int left = n - 16; left > 0; left -= 24)
        expected.push_back(std::min(left, 24));
    EXPECT_EQ(pages, expected);
}

TEST(WordSliceSum, CrackRowsShowADittoMarkAndLaterSlicesCountTheCrackAsOne) {
    SliceSite site = HeadLeft();
    site.cs.m_nCalcKind = CALC_JANBU;
    site.cs.m_nJanbuType = 0;
    site.cs.m_dCrackDepth1 = 9.0;
    site.AddWater({{0, 30}, {100, 30}});
    auto calc = SiteCalc(site, CPrnStable::calcFs);
    const CSliceList& list = calc->m_list;
    ASSERT_TRUE(list.HasCrack());
    const int c = list.GetCrackFirst(), e = list.GetCrackLast(), n = list.GetSize();
    ASSERT_GE(e - c, 2);
    WordJob w(site);
    w.chapters.WordSliceSum(0);
    const Recording& r = w.server;
    // Janbu: both states in one table (ordinary only here: head part ６)
    const QString data = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿ＤＡＴＡ＿７");
    QStringList numbers, want;
    for (const Recording::Block& b : r.blocks)
        if (b.name == data)
            numbers << b.Field(u"Ｎｏ");
    for (int j = 0; j < n; ++j)
        want << (j > c && j <= e ? QStringLiteral(" 〃") : Cut(j <= c ? j + 1 : j + 1 - (e - c), 0));
    EXPECT_EQ(numbers, want);
    // the crack section's head and the note of its forces
    const int top = r.Find(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿６"));
    ASSERT_GE(top, 0);
    EXPECT_EQ(r.blocks[top].Field(u"ｓｔｒ"), QStringLiteral("冠頭部亀裂"));
    EXPECT_EQ(r.blocks[top].Field(u"Ｑ"), Cut(list.GetQ(), 26));
    EXPECT_EQ(r.Count(QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿１２")), 1);
}

TEST(WordSliceSum, FallingPondingCaseNamesItsPictureAndBlockByTheCaseNumber) {
    SliceSite site = SmallArc();
    site.cs.m_nCalcKind = CALC_PONDING;
    site.cs.m_nPonding = 1;
    WordJob w(site);
    w.job.m_nWordMode = 1;
    w.job.SetTansuiCase(true, 0, 0, 0, nullptr);
    w.chapters.WordSliceSum(2);
    QStringList pictures;
    for (const Recording::Call& call : w.server.calls)
        if (call.op == QLatin1String("picture"))
            pictures << call.name;
    EXPECT_EQ(pictures, QStringList{QStringLiteral("DANMEN_SLICE_2")})
        << "sent without the falling-water suffix";
    EXPECT_EQ(w.server.Count(QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿２")), 1);
}

} // namespace
