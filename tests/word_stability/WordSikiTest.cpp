// The formula block names and the formula field setter of the Word stability report, on small built
// sites through a recording server.
#include "WordJob.h"

#include "Case.h"
#include "ConditionList.h"
#include "PrnStable.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"

#include <gtest/gtest.h>

namespace {

// Without a length argument fromUtf16 reads up to the terminating zero, so the tables below can
// hold plain u"" literals. An expected u"" gives an empty string, which compares equal to the null
// string a lookup returns for a field that was never set.
QString Z(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Asks for the block name of a method, variant and kind directly, with no calculation run first.
// The expected names end in an underscore because they are prefixes: the caller appends a line
// part to get the full block name. An empty name means there is no such block.
TEST(WordSikiBlockName, MethodKindAndVariantTable) {
    SliceSite site = SmallArc();
    WordJob w(site);
    struct Case {
        int method, variant, kind;
        const char16_t* expect;
    } cases[] = {
        {0, 0, 0, u"ＺＰ＿ＦｅｌｌｅＮｏ＿"},
        {0, 0, 1, u"ＺＰ＿ＰｒＦｅｌｌｅＮｏ＿"},
        {0, 0, 2, u"ＺＰ＿ＰＦｅｌｌｅＮｏ＿"},
        {0, 0, 3, u"ＺＰ＿ＣｈｋＦｅｌｌｅＮｏ＿"},
        {0, 0, 4, u"ＺＰ＿ＣＦａｉ０Ｆｅｌｌｅ＿"},
        {0, 0, 5, u"ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿"},
        // the road-earthwork form has no Pr block of its own
        {8, 0, 0, u"ＺＰ＿ＦｅｌｌｅＲｅｖｉｓｅＵＢ＿"},
        {8, 0, 1, u"ＺＰ＿ＰｒＦｅｌｌｅＲｅｖｉｓｅ＿"},
        {8, 0, 2, u"ＺＰ＿ＰＦｅｌｌｅＲｅｖｉｓｅＵＢ＿"},
        {8, 0, 3, u"ＺＰ＿ＣｈｋＦｅｌｌｅＲｅｖｉｓｅＵＢ＿"},
        {8, 0, 4, u"ＺＰ＿ＣＦａｉ０ＦｅｌｌｅＲｅｖｉｓｅＵＢ＿"},
        {8, 0, 5, u"ＺＰ＿ＢａｓＦｅｌｌｅＲｅｖｉｓｅＵＢ＿"},
        // land improvement backcalculates with the Fellenius block
        {9, 0, 4, u"ＺＰ＿ＣＦａｉ０Ｆｅｌｌｅ＿"},
        {9, 0, 0, u"ＺＰ＿ＦｅｌｌｅＮｏｒｉｎ＿"},
        {1, 2, 0, u"ＺＰ＿ＦｅｌｌｅＫｉｊｕｎ＿"},
        {1, 5, 1, u"ＺＰ＿ＰｒＦｅｌｌｅＦｉｌｌ＿"},
        // ponding with an unknown variant keeps only the check and back-calculation blocks
        {1, 6, 0, u""},
        {1, 6, 1, u""},
        {1, 6, 2, u""},
        {1, 6, 5, u""},
        {1, -1, 0, u""},
        {1, 6, 3, u"ＺＰ＿ＣｈｋＦｅｌｌｅＴａｎｓｕｉ＿"},
        {1, -1, 4, u"ＺＰ＿ＣＦａｉ０ＦｅｌｌｅＴａｎｓｕｉ＿"},
        {7, 0, 4, u""},
        {4, 0, 4, u"ＺＰ＿ＣＦａｉ０ＫａｎｉＢｉｓｈｏｐ＿"},
        {6, 0, 4, u"ＺＰ＿ＣＦａｉ０ＳｈｉｎＪａｎｂｕ＿"},
        {10, 0, 0, u""},
        {10, 0, 5, u""},
        {3, 0, 6, u""},
        {3, 0, -1, u""},
    };
    // The expectations do not stop the loop, so one wrong entry does not hide the others. The
    // message prints the three numbers that identify the entry.
    for (const Case& c : cases)
        EXPECT_EQ(w.chapters.GetSikiBlockName(c.method, c.variant, c.kind, 0), Z(c.expect))
            << c.method << " " << c.variant << " " << c.kind;
    // The last argument picks a second back-calculation block. With 0 the same method, variant and
    // kind gave the name without the ２ in the table above.
    EXPECT_EQ(w.chapters.GetSikiBlockName(6, 0, 4, 1), Z(u"ＺＰ＿ＣＦａｉ０ＳｈｉｎＪａｎｂｕ２＿"));

    // a seismic back-calculation record takes the second block where the method has one
    const int id = site.list->AddCF(12.0, 20.0);
    // w was built before this record existed and still has to see it, so it works on this very
    // site and not on a copy. The record counts only once SetCFID has made it the current one;
    // until then kind 4 gave the ＣＦａｉ０ names.
    site.list->GetCF(id)->m_nQuakeMode = 2;
    site.cs.SetCFID(id);
    // Method 9 shares the ordinary back-calculation block ＣＦａｉ０Ｆｅｌｌｅ with method 0 but has a
    // seismic block of its own, so the two names must differ here.
    EXPECT_EQ(w.chapters.GetSikiBlockName(9, 0, 4, 0), Z(u"ＺＰ＿ＣＦａｉ１ＦｅｌｌｅＮｏｒｉｎ＿"));
    EXPECT_EQ(w.chapters.GetSikiBlockName(0, 0, 4, 0), Z(u"ＺＰ＿ＣＦａｉ１Ｆｅｌｌｅ＿"));
    // Method 1 is the case without a second block: the answer is empty and does not fall back to
    // the ordinary ＣＦａｉ０ name.
    EXPECT_EQ(w.chapters.GetSikiBlockName(1, 0, 4, 0), Z(u""));

    // the pore-pressure term is set by the variant even when there is no block
    w.chapters.GetSikiBlockName(10, 3, 0, 0);
    // The return value is dropped on purpose, since method 10 has no block. What counts is the
    // side effect of the call: the three fields are on the server although there is nothing to
    // insert.
    EXPECT_EQ(w.server.fields.value(Z(u"Ｕ式")), Z(u"l･cos"));
    EXPECT_EQ(w.server.fields.value(Z(u"添え字")), Z(u"2"));
    EXPECT_EQ(w.server.fields.value(Z(u"Ｕ式２")), Z(u"α"));
    // This runs on the same server, so Ｕ式２ still holds α from the call before. Variant 4 has no
    // second term and must clear the field; leaving it alone would print the old α.
    w.chapters.GetSikiBlockName(0, 4, 0, 0);
    EXPECT_EQ(w.server.fields.value(Z(u"Ｕ式")), Z(u"d･cosα"));
    EXPECT_EQ(w.server.fields.value(Z(u"Ｕ式２")), Z(u""));
}

// Runs SetSikiFields for a case and compares the fields on the recording server with a separate
// calculation of the same site and case. The quake column is the seismic mode: 0 ordinary, 1 both
// states, 2 seismic only.
TEST(WordSikiFields, LegendsNumbersAndCheck) {
    struct Case {
        const char* name;
        int method;
        int quake;
    } cases[] = {{"Fellenius ordinary", CALC_FELLENIUS, 0},
                 {"Bishop both states", CALC_BISHOP, 1},
                 {"R/a correction seismic", CALC_FELLENIUS_RA, 2},
                 {"modified Fellenius", CALC_MOD_FELLENIUS, 1}};
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        site.cs.SetQuake(c.quake);
        // Both planned factors are set whatever the seismic mode, because ｐＦｓＮ and ＰｒＮ are
        // expected to be filled in the seismic-only case too.
        site.cs.m_dPlanFs = 1.2;
        site.cs.m_dPlanFsQuake = 1.05;
        WordJob w(site);
        // the engine's own calculation of the case
        CPrnStable stable;
        // The calculation gets its site and its case before MakeCalc, which hands back an object
        // with both safety factors ready. It takes the same case object as the report, so the
        // expected figures follow any change to the table above.
        stable.SetSite(w.job.Site());
        stable.SetCase(&site.cs);
        auto calc = stable.MakeCalc(nullptr, CPrnStable::calcFsPr);
        // The result is the verdict, true for OUT, and it is checked against the case's own range
        // test at the end of the loop. The fields must be written before F reads them.
        const bool out = w.chapters.SetSikiFields(c.quake, nullptr);
        const auto F = [&](const char16_t* f) { return w.server.fields.value(Z(f)); };
        int legends = 0;
        // Counts the legend fields by their common name prefix. The number is the same for the
        // four methods, so the legends do not depend on the formula chosen; a legend added to or
        // dropped from the report changes the 40.
        for (auto it = w.server.fields.cbegin(); it != w.server.fields.cend(); ++it)
            legends += it.key().startsWith(Z(u"ｓｔｒ")) ? 1 : 0;
        EXPECT_EQ(legends, 40) << c.name;
        EXPECT_EQ(F(u"ｓｔｒΣｋ"), Z(u"C,φを逆計算で求めているスライス")) << c.name;
        // Both factors are expected in each mode, so the seismic one is filled even when the case
        // is ordinary only. They are compared as text in number class 13, which makes the printed
        // digits part of the check.
        EXPECT_EQ(F(u"ＦｓＮ"), CWordReportBase::FormatDouble(calc->m_dFsN, 13, true, QString())) << c.name;
        EXPECT_EQ(F(u"ＦｓＱ"), CWordReportBase::FormatDouble(calc->m_dFsQ, 13, true, QString())) << c.name;
        EXPECT_FALSE(F(u"ＰｒＮ").isEmpty()) << c.name;
        // The denominator is written out as ΣW･sinα for the ordinary mode alone; modes 1 and 2 use
        // the short ΣT.
        EXPECT_EQ(F(u"Ｂｕｎｂｏ"), c.quake ? Z(u"ΣT") : Z(u"ΣW･sinα")) << c.name;
        EXPECT_EQ(F(u"ｐＦｓＮ"), Z(u"1.20")) << c.name;
        // the sums the formula shows give its Fs (the sums are cut, Fs rounded)
        if (c.method == CALC_FELLENIUS) {
            // Recomputes Fs from the two printed sums. An empty or unreadable field converts to 0,
            // and 0/0 is not a number, which fails the comparison below, so missing sums are
            // noticed as well.
            const double fs = F(u"ΣＳ").toDouble() / F(u"ΣＴ").toDouble();
            EXPECT_NEAR(fs, F(u"ＦｓＮ").toDouble(), 0.01) << c.name;
            EXPECT_EQ(F(u"Ｑ"), Z(u"－")) << c.name; // no crack
        }
        if (c.method == CALC_FELLENIUS_RA) {
            // one arc only: its terms stand under the first arc's names, the points exist or read "-"
            EXPECT_FALSE(F(u"ａ１").isEmpty()) << c.name;
            EXPECT_FALSE(F(u"Ｘ１").isEmpty()) << c.name;
        }
        // With both states calculated, mode 1, the verdict rests on the ordinary Fs. Only mode 2
        // is judged by the seismic one.
        const double judged = c.quake == 2 ? calc->m_dFsQ : calc->m_dFsN;
        EXPECT_EQ(out, !site.cs.IsValidFsArea(judged)) << c.name;
        EXPECT_EQ(F(u"判定"), out ? Z(u"...OUT") : Z(u"...OK")) << c.name;
    }
}

// The safety-factor and restraint-force chapters: which formulas, tables and chapters a case gets.
TEST(WordFsPrChapter, StatesPlannedFactorsAndSlideSums) {
    // The two lists name the blocks that decide a case and are not the full output: a block in
    // neither list is not checked. Bishop has nothing in absent because both formulas are wanted
    // there. kNoData stands for a planned factor that was not entered.
    struct Case {
        const char* name;
        int method, quake;
        double planN, planQ;
        std::vector<const char16_t*> present, absent;
    } cases[] = {
        {"seismic only, Fellenius: only the seismic formula",
         CALC_FELLENIUS,
         2,
         1.2,
         1.1,
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿８", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１０"},
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿７", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿２"}},
        {"seismic only, Bishop: both formulas",
         CALC_BISHOP,
         2,
         1.2,
         1.1,
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿７", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿８"},
         {}},
        {"both states, ordinary planned Fs only",
         CALC_FELLENIUS,
         1,
         1.2,
         CPrnDVK::kNoData,
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿３", u"ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＨＥＡＤ＿４",
          u"ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＤＡＴＡ＿６"},
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿９", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１０"}},
        {"seismic only without seismic planned Fs: no Pr chapter",
         CALC_FELLENIUS,
         2,
         1.2,
         CPrnDVK::kNoData,
         {},
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１０", u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿３"}},
        {"Janbu: no condition paragraph",
         CALC_JANBU,
         0,
         1.2,
         1.1,
         {u"ＺＰ＿ＫａｎｉＪａｎｂｕ＿０", u"ＺＰ＿ＫａｎｉＪａｎｂｕ＿６"},
         {u"ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１"}},
    };
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        // Fixes the Janbu type for the last entry, whose expected blocks are those of type 0.
        site.cs.m_nJanbuType = 0;
        site.cs.SetQuake(c.quake);
        site.cs.m_dPlanFs = c.planN;
        site.cs.m_dPlanFsQuake = c.planQ;
        WordJob w(site);
        w.chapters.WordFsPr();
        // Used for the failure text alone: a missing or surplus block is then reported together
        // with the sequence that was really written.
        const QString names = w.server.BlockNames().join(QLatin1Char(' '));
        // Find gives the index of a block or -1. Index 0 is a valid hit, so presence is tested
        // with >= 0.
        for (const char16_t* b : c.present)
            EXPECT_GE(w.server.Find(Z(b)), 0) << c.name << ": " << qPrintable(Z(b)) << "\n"
                                              << qPrintable(names);
        for (const char16_t* b : c.absent)
            EXPECT_EQ(w.server.Find(Z(b)), -1) << c.name << ": " << qPrintable(Z(b)) << "\n"
                                               << qPrintable(names);
    }
}

TEST(WordFsPrChapter, SlideSumBreaksAfterLine41) {
    // The two starts lie next to each other on either side of the limit. With 37 lines already
    // used the head and the first row still fit on the page; one line more, 38, sends the row to
    // the next page.
    for (const auto& [start, breakBeforeRow] : {std::pair{38, true}, std::pair{37, false}}) {
        SliceSite site = SmallArc();
        WordJob w(site);
        // Sets the report's line counter by hand, as if that much text stood before the table. It
        // has to be set before WordSlideSum, which decides its page break from it.
        w.job.m_nWordLine = start;
        w.chapters.WordSlideSum();
        const QStringList names = w.server.BlockNames();
        // Finds the first head, the one before a possible break. The checks below count from this
        // index, so the test stops if there is none.
        const int head = names.indexOf(Z(u"ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＨＥＡＤ＿４"));
        ASSERT_GE(head, 0) << qPrintable(names.join(QLatin1Char(' ')));
        // With a break the order is head, page break, head, row, so the row is at head + 3;
        // without one it is at head + 1. QStringList::value returns an empty string past the end,
        // so a table that is too short fails the comparison and does not crash.
        EXPECT_EQ(names.value(head + 1) == CWordOutputServer::kPageBreak, breakBeforeRow) << start;
        // after a break the head comes again before the first row
        EXPECT_EQ(names.value(head + (breakBeforeRow ? 3 : 1)), Z(u"ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＤＡＴＡ＿５"))
            << start;
        if (breakBeforeRow) {
            EXPECT_EQ(names.value(head + 2), Z(u"ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＨＥＡＤ＿４")) << start;
        }
    }
}

// Checks the full-width digits that complete a block name: a prefix such as ＺＰ＿ＦｅｌｌｅＮｏ＿ followed
// by ２ is the name to insert. part is 0 for the ordinary and 1 for the seismic formula, the same
// value the PDF test below passes as its seismic flag.
TEST(WordSikiFields, LineParts) {
    struct Case {
        int method, part;
        const char16_t* main;
        const char16_t* second;
    } cases[] = {// the site's strata give several C–φ groups: the lines of the group sums
                 {CALC_FELLENIUS, 0, u"２", u"４"},
                 {CALC_FELLENIUS, 1, u"３", u"５"},
                 {CALC_BISHOP, 1, u"１", u"３"},
                 {CALC_JANBU, 0, u"０", u"６"},
                 {CALC_SHIN_JANBU, 1, u"３", u"９"}};
    for (const Case& c : cases) {
        SliceSite site = SmallArc();
        site.cs.m_nCalcKind = c.method;
        // Both types are set for each entry. The expected digits of the two Janbu methods belong
        // to these types, so changing one here means changing the table.
        site.cs.m_nShinJanbuType = 1;
        site.cs.m_nJanbuType = 0;
        WordJob w(site);
        // Both strings start with a mark that is no valid part, so an output the call fails to set
        // shows up as x.
        QString a = Z(u"x"), b = Z(u"x");
        w.chapters.GetSikiLineParts(a, b, c.part, nullptr);
        EXPECT_EQ(a, Z(c.main)) << c.method;
        EXPECT_EQ(b, Z(c.second)) << c.method;
    }
}

} // namespace

#include "CalcDriver.h"
#include "RunTool.h"
#include "WordOutputServer.h"

#include <QtCore/QTemporaryDir>

namespace {

// One document with the Fs formula of a case of every calculation kind the engine computes: the worked
// Fs that the converted PDF shows is the engine's Fs to the printed digits. The SHIN-Janbu cases that
// take the crack block out also show its weight components, which are the engine's.
TEST(WordSikiPdf, WorkedFsOfEveryKindIsTheEnginesFs) {
    struct Case {
        const char* name;
        int method;
        int variant; // ponding variant, Janbu type or SHIN-Janbu type
        int quake;   // 1: the seismic formula
    } cases[] = {{"Fellenius", CALC_FELLENIUS, 0, 0},
                 {"modified Fellenius", CALC_MOD_FELLENIUS, 0, 0},
                 {"R/a correction", CALC_FELLENIUS_RA, 0, 0},
                 {"Bishop", CALC_BISHOP, 0, 0},
                 {"Janbu", CALC_JANBU, 0, 0},
                 {"free groundwater Janbu", CALC_JANBU, 1, 0},
                 {"road earthwork", CALC_MOD_FELLENIUS_ROAD, 0, 0},
                 {"land improvement", CALC_FELLENIUS_LAND, 0, 0},
                 {"ponding reference water", CALC_PONDING, 0, 0},
                 {"ponding fill dam seismic", CALC_PONDING, 1, 1},
                 {"ponding modified reference water", CALC_PONDING, 2, 0},
                 {"ponding road fill dam", CALC_PONDING, 5, 0},
                 {"SHIN initial slide", CALC_SHIN_JANBU, 0, 0},
                 {"SHIN irregular slide seismic", CALC_SHIN_JANBU, 1, 1},
                 {"SHIN single slide seismic", CALC_SHIN_JANBU, 2, 1},
                 {"SHIN integral slide", CALC_SHIN_JANBU, 3, 0}};
    // Holds the saved document and its PDF, and removes them when the test ends, also when an
    // assertion leaves it early.
    QTemporaryDir out;
    CWordOutputServer server;
    server.OpenTemplate(kReportTemplate, false);
    ASSERT_TRUE(server.IsOpen()) << qPrintable(server.ErrorString());
    // expected, crackParts and sites run parallel to cases: each pass of the loop adds one entry
    // to each, and the PDF part reads the first two back by the index of the case. A pass that
    // cannot add its entry ends the test, so the indices do not shift.
    std::vector<QString> expected;
    std::vector<QStringList> crackParts; // the crack block's Wk·cosα, Wk·sinα and their seismic forms
    // The sites are held by pointer so that a site keeps its address while the vector grows.
    // References and pointers to it taken in a pass stay valid, and the sites live until the test
    // ends.
    std::vector<std::unique_ptr<SliceSite>> sites;
    for (const Case& c : cases) {
        sites.push_back(std::make_unique<SliceSite>(SmallArc()));
        SliceSite& site = *sites.back();
        site.cs.m_nCalcKind = c.method;
        site.cs.SetQuake(c.quake);
        // variant is one column with three meanings, so it goes into the Janbu type for Janbu
        // alone; other methods get type 0 and do not inherit a ponding or SHIN number.
        site.cs.m_nJanbuType = c.method == CALC_JANBU ? c.variant : 0;
        if (c.method == CALC_PONDING || c.method == CALC_JANBU) {
            // the water table runs out under the reservoir over the toe
            site.AddWater({{0, 26}, {30, 22}, {50, 19}, {70, 19}});
            site.cs.m_nPonding = c.variant;
            // The pond level equals the height of the last two water points, 19, so the water
            // table runs into the pond without a step.
            site.cs.m_dWL = 19.0;
            site.cs.m_dPondLambda = 1.0;
        }
        if (c.method == CALC_SHIN_JANBU) {
            site.cs.m_nShinJanbuType = c.variant;
            // The four SHIN types get the same crack data, though just types 0 and 2 print a crack
            // block. For types 1 and 3 the PDF check then also proves that no weight components
            // appear.
            site.cs.m_dCrackDepth1 = 3.0;
            site.cs.m_dCrackDepth2 = 4.0;
            site.cs.m_bCrackWater = 1;
            site.cs.m_dCrackWater = 1.5;
            site.cs.m_dTheta0 = site.cs.m_dTheta2 = 90.0;
            site.cs.m_dZw0 = site.cs.m_dZw2 = 1.5;
            site.cs.m_dFaiE2 = 25.0;
            site.cs.m_dGammaT2 = 18.0;
            site.cs.m_dGammaSat2 = 19.0;
        }
        // the engine's Fs of the case
        CCase work = site.cs;
        // The engine works on the copy made above, so anything it changes in the case does not
        // reach site.cs, from which the report makes its own figures further down.
        CCalcDriver drv;
        CSliceList list;
        ASSERT_EQ(list.SetSliceArray(site.list.get(), &work, nullptr, nullptr, nullptr), 0) << c.name;
        // Both results start from a defined value. The driver writes through the pointers, and a
        // value it does not write would otherwise be an uninitialised number.
        double fsN = CPrnDVK::kNoData, fsQ = CPrnDVK::kNoData;
        drv.CreateCalc(&work);
        drv.SetDataPtr(&work, site.list.get());
        drv.KeisanFs(&fsN, &fsQ, &list);
        const double fs = c.quake ? fsQ : fsN;
        ASSERT_GT(fs, 0.0) << c.name;
        expected.push_back(CWordReportBase::FormatDouble(fs, 13, true, QString()));
        const bool crackBlock = c.method == CALC_SHIN_JANBU && (c.variant == 0 || c.variant == 2);
        QStringList parts;
        if (crackBlock) {
            // Read after KeisanFs, from the slice list the driver worked on. The four values are
            // cut, not rounded, and put down in the order in which the block prints them, because
            // they are later compared as one joined string.
            const CSliceList::CrackBlock b = list.GetCrackBlock();
            EXPECT_GT(b.dWk, 0.0) << c.name;
            for (double v : {b.dNN, b.dTN, b.dNQ, b.dTQ})
                parts << CWordReportBase::FormatDoubleDown(v, 32, true, QString());
        }
        crackParts.push_back(parts);

        // lent, job and stable are built on one another. At the end of the pass they go in reverse
        // order, so none of them outlives what it was built on.
        CLentSite lent(site.list.get());
        CPrnReport job(*lent);
        CWordStable stable(job);
        job.SetTarget(nullptr, nullptr, 0);
        job.SetCase(&site.cs);
        job.m_pWordServer = &server;
        // The title is set before the block that prints it is inserted, as fields are throughout
        // this loop. It is also the mark by which titleAt finds the case again in the PDF text, so
        // the names must differ from one another.
        server.SetField(QStringLiteral("Ｔｉｔｌｅ"), QString::fromLatin1(c.name));
        server.InsertBlock(QStringLiteral("ＺＰ＿ＣＦａｉＤｅｃ＿２"));
        stable.SetSikiFields(c.quake, nullptr);
        QString a, b;
        // The call fills both parts, but just the first is needed: prefix + a is the block with
        // the worked formula. The formula fields are already set at this point.
        stable.GetSikiLineParts(a, b, c.quake, nullptr);
        const QString prefix = stable.GetSikiBlockName(c.method, job.GetTansuiType(), 0, 0);
        ASSERT_FALSE(prefix.isEmpty()) << c.name;
        server.InsertBlock(prefix + a);
        // the crack block of the Fs chapter: initial slide 13, single slide 14
        if (crackBlock)
            server.InsertBlock(prefix + (c.variant == 2 ? QStringLiteral("１４") : QStringLiteral("１３")));
        // The server still has to take the remaining cases and the save, so the job lets go of it
        // before it is destroyed.
        job.m_pWordServer = nullptr;
    }
    // Checked once for the whole document. A name the template does not have would otherwise show
    // up much later, as a formula missing from the PDF text.
    EXPECT_TRUE(server.UnknownBlocks().isEmpty())
        << qPrintable(server.UnknownBlocks().join(QLatin1Char(' ')));
    const QString docx = out.filePath(QStringLiteral("fs.docx"));
    ASSERT_EQ(server.SaveAs(docx), 1);
    server.Close();
    const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    bool ok = false;
    // The -layout option keeps text that stands on one line of the page on one line of output. The
    // expressions below depend on that, as they look for titles and results by the start and end
    // of a line. The final dash sends the text to standard output.
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 60000, &ok);
    ASSERT_TRUE(ok);
    // each case's section ends its formula with "＝ Fs"; read the Fs after its title
    static const QRegularExpression lastFs(QStringLiteral("＝\\s*(-?[0-9]+\\.[0-9]+)\\s*$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression component(QStringLiteral(
        "Wk・(?:cosα|sinα|\\(cosα－Kh・sinα\\)|\\(sinα＋Kh・cosα\\))\\s*＝\\s*(-?[0-9]+\\.[0-9]+)"));
    // a case's section starts at its title line
    const auto titleAt = [&](size_t i, int from) {
        // The title must fill its line. Otherwise "Janbu" would also be found inside "free
        // groundwater Janbu", and the sections would be cut in the wrong places.
        const QRegularExpression title(
            QStringLiteral("^\\s*%1\\s*$")
                .arg(QRegularExpression::escape(QString::fromLatin1(cases[i].name))),
            QRegularExpression::MultilineOption);
        const auto m = title.match(text, from);
        return m.hasMatch() ? static_cast<int>(m.capturedStart()) : -1;
    };
    int from = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int at = titleAt(i, from);
        ASSERT_GE(at, 0) << cases[i].name << "\n" << qPrintable(text);
        // A section ends where the next title starts, and the last one runs to the end of the
        // text. If the next title is missing, titleAt gives -1 and the assertion below stops the
        // test.
        const int next = i + 1 < std::size(cases) ? titleAt(i + 1, at + 1) : static_cast<int>(text.size());
        ASSERT_GT(next, at) << cases[i].name;
        const QString section = text.mid(at, next - at);
        // the Fs line comes before the crack block
        const QString formula = section.left(section.indexOf(QStringLiteral("有効重量")));
        // For a section without 有効重量 indexOf gives -1, and left with a negative length returns the
        // whole string, so a case with no crack block is searched in full. Later matches overwrite
        // earlier ones, which leaves the last "＝ number" at a line end, the final Fs and not a
        // step before it.
        QString shown;
        for (auto it = lastFs.globalMatch(formula); it.hasNext();)
            shown = it.next().captured(1);
        QStringList parts;
        for (auto it = component.globalMatch(section); it.hasNext();)
            parts << it.next().captured(1);
        EXPECT_EQ(shown, expected[i]) << cases[i].name << "\n" << qPrintable(section);
        // A case without a crack block has an empty list on both sides, so this also fails if
        // components turn up where none belong.
        EXPECT_EQ(parts.join(QLatin1Char(' ')), crackParts[i].join(QLatin1Char(' '))) << cases[i].name << "\n"
                                                                                      << qPrintable(section);
        // Moves past the title just found, so the next search cannot hit it again. This needs the
        // cases to stand in the document in table order.
        from = at + 1;
    }
}

} // namespace
