// The summary chapter on small built sites, recorded block by block: the method-name field by the
// name's CP932 length, the result, Fs/Pr and section-sum blocks of each kind of case (ordinary only,
// both states, seismic only, seismic-only Bishop, Janbu, a search result without pore water), and the
// seismic-only sums table.
#include "StableSites.h"
#include "TestSite.h"

#include <cmath>

namespace {

using namespace stablesites;

// Feeds names of known byte length straight to SetMethodNameItems, with no engine attached, and
// checks which one of fields 20, 120 and 121 takes the name.
TEST(StableSummary, MethodNameFieldByCp932Length) {
    // bytes is the CP932 length expected for name, field the one field that has to hold it; the
    // other two have to end up empty.
    struct Case {
        QString name;
        int bytes, field;
    };
    // The lengths count one byte for ASCII and two for a kanji or full-width kana. The sixth name
    // gives 4 + 9 + 2 for its first three parts, 1 for the bracket, 10 + 2 + 10 inside and 1 to
    // close, 39 in all. The last has one more full-width character, so 41, and moves from field
    // 120 to 121.
    const Case cases[] = {
        {QString(32, QLatin1Char('a')), 32, 20},
        {QString(33, QLatin1Char('a')), 33, 120},
        {QString(41, QLatin1Char('a')), 41, 121},
        {QString(33, QChar(0xFF71)), 33, 120}, // half-width katakana take one byte
        {QStringLiteral("Fellenius法(R/a補正)"), 20, 20},
        {QStringLiteral("修正Fellenius法(道路土工式・基準水面法)"), 39, 120},
        {QStringLiteral("修正Fellenius法(道路土工式・フィルダム法)"), 41, 121},
    };
    QStringList fields;
    const CSite noSite;
    CPrnStable w;
    // fields is empty until here, so Attach has to come before the loop, which indexes up to 121.
    w.Attach(noSite, nullptr, nullptr, &fields);
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932Length(c.name), c.bytes) << c.name.toStdString();
        // Filling all three fields before each name makes a field that SetMethodNameItems merely
        // leaves alone fail the check for an empty string.
        fields[20] = fields[120] = fields[121] = QStringLiteral("stale");
        w.SetMethodNameItems(c.name);
        for (int f : {20, 120, 121})
            EXPECT_EQ(fields[f], f == c.field ? c.name : QString()) << c.name.toStdString() << " field " << f;
    }
}

TEST(StableSummary, ResultAndSumBlocksByKindOfCase) {
    // kind, quake and mode go to the case and the print mode as they are, uOff is turned round for
    // SetEnableU. want lists keys as form:id, or the bare entry for SetReturn, and has to appear
    // in this order with other blocks allowed between.
    struct Case {
        const char* name;
        int kind, quake, mode;
        bool uOff;
        std::vector<const char*> want;
    };
    const Case cases[] = {
        {"ordinary Fellenius",
         0,
         0,
         0,
         false,
         {"Picture.zfm:14", "KaniReport.zfm:10", "KaniReport.zfm:4", "SetReturn", "KaniReport.zfm:1",
          "KaniReport.zfm:3", "KaniReport2.zfm:0", "KaniReport2.zfm:1", "KaniReport2.zfm:2"}},
        {"both states",
         0,
         1,
         0,
         false,
         {"KaniReport.zfm:11", "KaniReport.zfm:5", "KaniReport2.zfm:3", "KaniReport2.zfm:5"}},
        {"seismic-only Fellenius",
         0,
         2,
         0,
         false,
         {"KaniReport3.zfm:11", "KaniReport3.zfm:12", "KaniReport2.zfm:0", "KaniReport2.zfm:2"}},
        {"seismic-only Bishop",
         4,
         2,
         0,
         false,
         {"KaniReport3.zfm:11", "KaniReport2.zfm:13", "KaniReport2.zfm:9"}},
        {"Janbu", 5, 0, 0, false, {"KaniReport.zfm:6", "KaniReport.zfm:12", "KaniReport2.zfm:6"}},
        {"R/a",
         3,
         0,
         0,
         false,
         {"KaniReport.zfm:10", "KaniReport.zfm:4", "KaniReportRA.zfm:6", "KaniReportRA.zfm:0"}},
        {"search result without pore water",
         0,
         0,
         2,
         true,
         {"KaniReport.zfm:10", "KaniReport.zfm:14", "KaniReport3Sum.zfm:0", "KaniReport3Sum.zfm:2"}},
    };
    for (const Case& c : cases) {
        // The settings below are written into the site's own case, so each kind of case starts
        // from a new site.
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
                // No case here sets a crack, so both fields show the dash. The two leading spaces
                // count, as the log keeps the padding; at() throws for a field that is not in the
                // watched list.
                EXPECT_EQ(b.field.at(19), QStringLiteral("  -")) << c.name;
                EXPECT_EQ(b.field.at(44), QStringLiteral("  -")) << c.name;
            }
    }
}

TEST(StableSummary, ShinJanbuCrackShowsItsWaterForceAndTheCollapseZoneDepth) {
    SliceSite site = HeadLeft();
    site.cs.m_nCalcKind = CALC_SHIN_JANBU;
    // Depth 9, collapse zone water 3 and crack water 5 all differ, so a value taken from the wrong
    // member shows up in the printed field.
    site.cs.m_nShinJanbuType = 2;
    site.cs.m_dCrackDepth2 = 9.0;
    site.cs.m_dZw2 = 3.0;
    site.cs.m_dCrackWater = 5.0;
    const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintKaniKekka(); }, 0, {19, 44});
    QString depth;
    // The expected text comes from the program's own formatter, so padding and digits agree; 3.0
    // repeats m_dZw2 and has to change with it.
    CPrnDVK::FormatNumBlank(3.0, 10, 35, -9.0e32, depth, 1);
    bool found = false;
    for (const Block& b : r.blocks)
        if (b.Is("KaniReport.zfm", "6")) {
            found = true;
            EXPECT_EQ(b.field.at(44), depth) << "the collapse zone's water depth, not the crack's";
            EXPECT_NE(b.field.at(19), QStringLiteral("  -"));
        }
    // Without this the test would pass when the block is not printed at all, since the checks sit
    // inside the loop.
    EXPECT_TRUE(found);
}

// Adds up dTN over the slices and over the printed sections; the sections have to exceed the
// slices by exactly the crack's forces, for the slope and its mirror image.
TEST(StableSummary, CrackSectionCarriesTheCrackForcesWhicheverEndTheHeadIs) {
    struct Case {
        const char* name;
        std::function<SliceSite()> site;
    };
    const Case cases[] = {{"head at the left", [] { return HeadLeft(); }},
                          {"head at the right", [] { return HeadRight(); }}};
    for (const Case& c : cases) {
        SliceSite site = c.site();
        site.cs.m_nCalcKind = CALC_JANBU;
        site.cs.m_nJanbuType = 0;
        site.cs.m_dCrackDepth1 = 9.0;
        site.cs.m_bCrackWater = 1;
        site.cs.m_dCrackWater = 4.0;
        CLentSite lent(site.list.get());
        CPrnStable w;
        w.SetSite(*lent);
        w.SetCase(&site.cs);
        auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
        // With no crack the two sums could agree trivially. A failure here ends the whole test,
        // including the case not yet run.
        ASSERT_TRUE(calc->m_list.HasCrack()) << c.name;
        double slices = 0;
        for (int i = 0; i < calc->m_list.GetSize(); ++i)
            slices += calc->m_list.GetSlicePtr(i)->GetResult().dTN;
        // Fills m_aKukanResult, which the sum below reads.
        w.MakeKukanResult();
        double sections = 0;
        for (const RESULTSLICE& r : w.m_aKukanResult)
            sections += r.dTN;
        // A value not above -9.0e32 stands for no force and counts as zero; added as it is, it
        // would swamp the sum.
        const double ea = calc->m_list.GetEaN() > -9.0e32 ? calc->m_list.GetEaN() : 0.0;
        EXPECT_NEAR(sections - slices, calc->m_list.GetQ() + ea, 1e-6) << c.name;
    }
}

TEST(StableSummary, SeismicOnlySumsTakeTheSeismicNormalForce) {
    SliceSite site = DeepArc();
    site.cs.SetQuake(2);
    CLentSite lent(site.list.get());
    CPrnStable w;
    w.SetSite(*lent);
    w.SetCase(&site.cs);
    // The reference total comes from a calculation on a separate writer over the same case, before
    // the chapter is recorded.
    auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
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

TEST(StableSummary, PondingLevelUnchangedOnDrawdownPrintsTheStateWithoutArrow) {
    SliceSite site = DeepArc();
    site.cs.m_nCalcKind = CALC_PONDING;
    site.cs.m_nPonding = 0;
    // Equal levels mean no change to show, although m_nWaterChange still selects the drawdown
    // label.
    site.cs.m_dWL = site.cs.m_dWL0 = 30.0;
    site.cs.m_nWaterChange = 2;
    const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintKaniKekka(); }, 0, {52, 53});
    bool found = false;
    for (const Block& b : r.blocks)
        if (b.Is("KaniReport3.zfm", "8")) {
            found = true;
            EXPECT_EQ(b.field.at(52), QStringLiteral("下降時"));
            // at() would throw if the field were not logged, so this proves it was printed empty.
            EXPECT_EQ(b.field.at(53), QString());
        }
    EXPECT_TRUE(found);
}

TEST(StableSummary, StrengthTableBreaksAfterThirtySixRowsAndTheSumsFollowOnThePage) {
    // a polyline slip surface of 37 straight sections, one strength row each
    Points slip;
    // 38 points, i from 0 to 37, give the 37 sections.
    for (int i = 0; i <= 37; ++i) {
        const double a = 3.1415926536 * (0.08 + 0.84 * i / 37.0);
        slip.push_back({50.0 - 44.0 * std::cos(a), 48.0 - 38.0 * std::sin(a)});
    }
    // The curve's own ends lie below the ground, the first near (7.4, 38.5). Moving them to (6,
    // 50) and (94, 40) puts them on the ground line and keeps x rising.
    slip.front() = {6.0, 50.0};
    slip.back() = {94.0, 40.0};
    SliceSite site({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, {38, 28}, slip, false);
    const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintKaniDetail(); }, 0, {4});
    // Each foot (block 3) opens a new count, so the last foot leaves a trailing zero: 37 rows give
    // 36, 1, 0, hence the size of 3 below.
    std::vector<int> rowsPerTable{0};
    for (const Block& b : r.blocks) {
        if (b.Is("KaniReport.zfm", "3"))
            rowsPerTable.push_back(0);
        else if (b.Is("KaniReport.zfm", "2"))
            ++rowsPerTable.back();
    }
    ASSERT_EQ(rowsPerTable.size(), 3u) << "a foot after row 36 and at the end";
    EXPECT_EQ(rowsPerTable[0], 36);
    EXPECT_EQ(rowsPerTable[1], 1);
    QString missing;
    // InOrder moves on past each match, so the foot listed twice needs two separate feet: one
    // before the page break and one after the repeated head and the 37th row, ahead of the sums.
    EXPECT_TRUE(InOrder(r.keys,
                        {"KaniReport.zfm:3", "SetReturn", "KaniReport.zfm:1", "KaniReport.zfm:2",
                         "KaniReport.zfm:3", "Gyokan.zfm:2", "KaniReport2.zfm:0"},
                        &missing))
        << missing.toStdString();
}

} // namespace
