// The summary chapter on small built sites, recorded block by block: the method-name field by the
// name's CP932 length, the result, Fs/Pr and section-sum blocks of each kind of case (ordinary only,
// both states, seismic only, seismic-only Bishop, Janbu, a search result without pore water), and the
// seismic-only sums table.
#include "StableSites.h"

namespace {

using namespace stablesites;

TEST(StableSummary, MethodNameFieldByCp932Length) {
    struct Case {
        QString name;
        int bytes, field;
    };
    const Case cases[] = {
        {QString(32, QLatin1Char('a')), 32, 20},
        {QString(33, QLatin1Char('a')), 33, 120},
        {QString(41, QLatin1Char('a')), 41, 121},
        {QString(33, QChar(0xFF71)), 33, 120},   // half-width katakana take one byte
        {QStringLiteral("Fellenius法(R/a補正)"), 20, 20},
        {QStringLiteral("修正Fellenius法(道路土工式・基準水面法)"), 39, 120},
        {QStringLiteral("修正Fellenius法(道路土工式・フィルダム法)"), 41, 121},
    };
    QStringList fields;
    CPrnStable w;
    w.Attach(nullptr, nullptr, &fields);
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932Length(c.name), c.bytes) << c.name.toStdString();
        fields[20] = fields[120] = fields[121] = QStringLiteral("stale");
        w.SetMethodNameItems(c.name);
        for (int f : {20, 120, 121})
            EXPECT_EQ(fields[f], f == c.field ? c.name : QString()) << c.name.toStdString() << " field " << f;
    }
}

TEST(StableSummary, ResultAndSumBlocksByKindOfCase) {
    struct Case {
        const char* name;
        int kind, quake, mode;
        bool uOff;
        std::vector<const char*> want;
    };
    const Case cases[] = {
        {"ordinary Fellenius", 0, 0, 0, false,
         {"Picture.zfm:14", "KaniReport.zfm:10", "KaniReport.zfm:4", "SetReturn", "KaniReport.zfm:1",
          "KaniReport.zfm:3", "KaniReport2.zfm:0", "KaniReport2.zfm:1", "KaniReport2.zfm:2"}},
        {"both states", 0, 1, 0, false, {"KaniReport.zfm:11", "KaniReport.zfm:5", "KaniReport2.zfm:3", "KaniReport2.zfm:5"}},
        {"seismic-only Fellenius", 0, 2, 0, false,
         {"KaniReport3.zfm:11", "KaniReport3.zfm:12", "KaniReport2.zfm:0", "KaniReport2.zfm:2"}},
        {"seismic-only Bishop", 4, 2, 0, false, {"KaniReport3.zfm:11", "KaniReport2.zfm:13", "KaniReport2.zfm:9"}},
        {"Janbu", 5, 0, 0, false, {"KaniReport.zfm:6", "KaniReport.zfm:12", "KaniReport2.zfm:6"}},
        {"search result without pore water", 0, 0, 2, true,
         {"KaniReport.zfm:10", "KaniReport.zfm:14", "KaniReport3Sum.zfm:0", "KaniReport3Sum.zfm:2"}},
    };
    for (const Case& c : cases) {
        SliceSite site = DeepArc();
        site.cs.m_nCalcKind = c.kind;
        site.cs.SetQuake(c.quake);
        site.cs.SetEnableU(c.uOff ? FALSE : TRUE);
        const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintSoukatsu(); }, c.mode, {8, 19, 44});
        QString missing;
        EXPECT_TRUE(InOrder(r.keys, c.want, &missing)) << c.name << ": " << missing.toStdString();
        EXPECT_FALSE(Has(r.keys, "KaniReport3.zfm:0")) << c.name << ": the sums never use the result form";
        for (const Block& b : r.blocks)
            if (b.Is("KaniReport.zfm", "4") || b.Is("KaniReport.zfm", "10")) {
                EXPECT_EQ(b.field.at(19), QStringLiteral("  -")) << c.name;
                EXPECT_EQ(b.field.at(44), QStringLiteral("  -")) << c.name;
            }
    }
}

TEST(StableSummary, SeismicOnlySumsTakeTheSeismicNormalForce) {
    SliceSite site = DeepArc();
    site.cs.SetQuake(2);
    g_pConditionList = site.list.get();
    CPrnStable w;
    w.SetCase(&site.cs);
    auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
    g_pConditionList = nullptr;
    const Recorded r = RecordBlocks(site, [](CPrnStable& wr) { wr.PrintKaniDetail(); }, 0, {4, 8});
    QString expected;
    CPrnDVK::FormatNum(calc->m_list.GetTotalNNe(), 9, 24, expected, 1);
    bool totals = false;
    for (const Block& b : r.blocks)
        if (b.Is("KaniReport2.zfm", "1") && b.field.at(4) == QStringLiteral("合計")) {
            totals = true;
            EXPECT_EQ(b.field.at(8).trimmed(), expected.trimmed());
        }
    EXPECT_TRUE(totals);
}

} // namespace
