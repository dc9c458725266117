// The calculation-conditions, effective-resisting-force, C–φ back-calculation and results-list
// chapters of the stability report on small built sites, recorded block by block: unit-weight blocks
// and page breaks, the strength text of a C given from the slide depth, reference standards, the
// member-case table, the back-calculation case table and its check, and the results list's layouts,
// page breaks and C–φ records. Printing leaves the site's C–φ records as they were.
#include "StableSites.h"

#include "CalcResArray.h"
#include "CalcResList.h"
#include "PrnStable.h"
#include "TestSite.h"

#include <cmath>
#include <functional>

namespace {

using namespace stablesites;

// A value as the program's value fields show it: rounded to the digits of its class.
QString Shown(double v, int cls) {
    // Expected texts are built with the same CUnitFilter calls, so a test names a value and its
    // class and no digit count is written down here. The tests compare the result with trimmed
    // fields, which leaves the padding of a field out of the comparison.
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, cls), cls);
}

// Items are decoded as UTF-8 because some expected lists hold Japanese captions such as
// "CFaiDec.zfm:2 ＜常時＞".
QStringList L(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// Blocks of the chapters' own forms must exist; the formula sheets come with the formula fields.
bool IsFormulaSheetError(const QString& error) {
    // The pattern is not anchored, so a message may have a path or other text around the sheet
    // name. "BasFelleNo.zfm" and "CFai0Felle.zfm" match it, while "CFaiReport.zfm" does not, so an
    // error about that form fails the test. Being static, the expression is built once.
    static const QRegularExpression sheet(
        QStringLiteral("(Fs|Pr|P|Chk|CFai[01]|Bas)(Felle|Kani|Shin)[A-Za-z0-9]*\\.zfm|FsPrRuBun\\.zfm"));
    return sheet.match(error).hasMatch();
}

// A slope falling to the right, strata every 5 m, an arc whose every segment takes the back-calculated
// strength when back is set.
SliceSite BackSite(bool back, const std::vector<double>& strata = {38, 33, 28, 23, 18}) {
    SliceSite site({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, strata, {{5, 50}, {50, 8}, {95, 40}});
    auto* face = static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, 0));
    // One strength type is written to all segments of the slide face: 0 selects the
    // back-calculated strength, 2 is used by the tests that need no C–φ record.
    for (int i = 0; i < face->GetSize(); ++i)
        face->SetStrengthType(i, back ? 0 : 2);
    // The quake state starts at 0, the ordinary state; tests of the other states set 1 or 2 on
    // site.cs after this call and before printing.
    site.cs.SetQuake(0);
    return site;
}

// A C–φ record of the site with copies of the cases as members; the case is bound to it.
SCF* AddRecord(SliceSite& site, const std::vector<CCase>& members, double C, double phi) {
    // The record is allocated here and handed to the site's list. The returned pointer lets a test
    // change flags such as m_nCEntered or m_nEqualFs, which has to happen before the chapter is
    // recorded.
    auto* rec = new SCF;
    rec->m_dC = C;
    rec->m_dFai = phi;
    // The given values start equal to the current ones. A test that compares them after printing
    // can then see a write-back of calculated values into the record.
    rec->m_dGivenC = C;
    rec->m_dGivenFai = phi;
    rec->m_nCalcKind = CALC_FELLENIUS;
    // Mode 1 stands for a record with several members, 0 for one with a single member; the
    // chapters' single-case and several-case tests both come through here.
    rec->m_nMode = members.size() > 1 ? 1 : 0;
    // Each member is copied to the heap because the callers pass a temporary vector, which is gone
    // once the call ends.
    for (const CCase& m : members)
        rec->AddCase(new CCase(m));
    // AddCF yields the id under which the list holds the record, and that id is stored in the
    // case. The tests later use site.cs.GetCFID() to fetch the same record back.
    site.cs.SetCFID(site.list->AddCF(rec, 2, -1));
    return rec;
}

// Members named as given, each with its assumed Fs and side and results.
std::vector<CCase> Members(const SliceSite& site, const QStringList& names) {
    std::vector<CCase> out;
    for (int i = 0; i < names.size(); ++i) {
        CCase m(site.cs);
        m.SetCaseName(names[i]);
        // The assumed Fs rises by 0.05 per member, and the side alternates. For {"A", "B"} this
        // gives A 1.00 with side 0, printed as "≦", and B 1.05 with side 1, printed as "＞".
        m.m_dAssumeFs = 1.0 + 0.05 * i;
        m.m_nStableSide = i % 2;
        // The results are the same for every member, so a test can tell an assumed Fs from a
        // calculated one: the case table must show 1.1, while the assumed values are 1.0, 1.05 and
        // so on.
        m.m_dFs = 1.1;
        m.m_dPlanFs = 1.2;
        m.m_dPr = 150.0;
        out.push_back(m);
    }
    return out;
}

// Shared base of the chapter tests. Record runs a chapter and returns its log, Blocks parses that
// log, and Trace and Find then answer two kinds of question: in which order blocks were printed,
// and what a certain block's fields held.
class ChapterTest : public ::testing::Test {
protected:
    CTestSite testSite; // the program's site while the test runs: its registered results

    void TearDown() override {
        // The reference standards are set through static functions of CCase and so outlive a site
        // and a test. Setting both back to 0 keeps the 3/5 or 9/-1 of one test from changing the
        // text of the next.
        CCase::SetBunkenFs(0);
        CCase::SetBunkenPFs(0);
    }
    // Runs a chapter on a writer attached to the site's case, with the line count given before it;
    // fields 0-21 and the check's 77-79 are logged with every block. Only the formula sheets that
    // come with the formula fields may be missing.
    QStringList Record(SliceSite& site, const std::function<void(CPrnStable&)>& chapter, double lines = 0) {
        std::vector<int> watched;
        for (int i = 0; i <= 21; ++i)
            watched.push_back(i);
        for (int i : {77, 78, 79}) // the check's relation, target Fs and verdict
            watched.push_back(i);
        QStringList errors;
        const QStringList log = RecordChapter(
            site,
            [&](CPrnStable& w) {
                // The line count is set on the writer before the chapter runs, so the chapter
                // starts as if that many lines were already on the page. Page-break tests use it
                // to shift the limit.
                w.m_dLine = lines;
                chapter(w);
            },
            0, watched, &errors, &testSite);
        // EXPECT reports every unexpected error of the run. ASSERT could not stand here, since
        // googletest's fatal checks need a function returning void and this one returns the log.
        for (const QString& error : errors)
            EXPECT_TRUE(IsFormulaSheetError(error)) << error.toStdString();
        return log;
    }
    // "form:block" of every block (page breaks as "SetReturn"), for sequence checks.
    static QStringList Trace(const QStringList& log) {
        // Spacing entries are dropped, so a changed gap does not disturb a sequence check. A page
        // break has no block id and is kept under its bare name, while other blocks read like
        // "CFaiReport.zfm:11".
        QStringList out;
        for (const Block& b : Blocks(log))
            if (!b.form.startsWith(QLatin1String("SetSpace")))
                out.append(b.form == QLatin1String("SetReturn") ? b.form : b.form + QLatin1Char(':') + b.id);
        return out;
    }
    static const Block* Find(const std::vector<Block>& blocks, const char* form, const char* id,
                             int nth = 0) {
        // nth counts from 0 and is lowered only on a match, because && skips the decrement for
        // other blocks. With nth = 1 the first match compares 1 with 0 and leaves 0, and the
        // second match is returned. The pointer refers into the caller's vector, which must stay
        // alive and unchanged while it is used.
        for (const Block& b : blocks)
            if (b.Is(form, id) && nth-- == 0)
                return &b;
        // Callers check for null with ASSERT_TRUE before reading fields where the block may not
        // have been printed.
        return nullptr;
    }
};

// ---- calculation conditions ----

TEST_F(ChapterTest, UnitWeightBlockOfOneStratumAndPageBreakOfTheStrataTable) {
    struct Row {
        std::vector<double> strata; // stratum lines (strata = lines + 1)
        double gamma;               // unit weight of every stratum
        double linesBefore;
        const char* block; // the CFaiReport block of one stratum, or "" for the table
        bool newPage;      // the table starts on a new page
    };
    // The lines start at 39.5, just under the lowest ground level of 40, so each stratum lies
    // below the whole slope surface. 23 lines down to 6.5 make 24 strata, one more at 5.0 makes
    // 25, and 32 lines at a spacing of 1.2 down to 2.3 make 33.
    std::vector<double> lines24, lines25;
    for (int i = 0; i < 23; ++i)
        lines24.push_back(39.5 - 1.5 * i);
    lines25 = lines24;
    lines25.push_back(5.0);
    std::vector<double> lines33;
    for (int i = 0; i < 32; ++i)
        lines33.push_back(39.5 - 1.2 * i);
    // The first three rows straddle 18.0: exactly that value prints block 1, a larger one block 2,
    // a smaller one block 3. For the table, 25 strata need 8 + 2 + 25 = 35 lines, one more than
    // the 34 that still fit, so the table moves to a new page.
    const Row rows[] = {
        {{}, 18.0, 0, "1", false},
        {{}, 18.1, 0, "2", false},
        {{}, 17.9, 0, "3", false},
        // lines 0 + 5 + 3 before the check: 8 + 2 + 24 = 34 fits, 25 strata do not
        {lines24, 18.0, 0, "", false},
        {lines25, 18.0, 0, "", true},
        {lines33, 18.0, 1, "", true},
    };
    for (const Row& row : rows) {
        SliceSite site = BackSite(false, row.strata);
        // All strata get the same unit weight; the block for a single stratum is chosen from this
        // value, while the table rows just need some value to print.
        for (int i = 0; i < site.list->GetStratumPropSize(); ++i)
            site.list->GetStratumProp(i)->m_dGammaT = row.gamma;
        const int strata = static_cast<int>(row.strata.size()) + 1;
        const auto blocks = Blocks(Record(
            site, [](CPrnStable& w) { w.PrintTaniJuuryo(); }, row.linesBefore));
        const QString what = QStringLiteral("%1 strata, γ %2").arg(strata).arg(row.gamma);
        // A non-empty block name marks a row with one stratum. It has no table, so the loop goes
        // on to the next row after checking the value.
        if (*row.block) {
            const Block* one = Find(blocks, "CFaiReport.zfm", row.block);
            ASSERT_TRUE(one) << what.toStdString();
            EXPECT_EQ(one->field.at(0).trimmed(), QString::number(row.gamma, 'f', 1));
            EXPECT_TRUE(Find(blocks, "InpTisou.zfm", "8"));
            continue;
        }
        // Only the first page break and the first table head are remembered. The table counts as
        // moved when that break comes before the head; a break after the head, inside a long
        // table, does not count. With no break at all breakAt stays -1 and the comparison is
        // false.
        int tableRows = 0, breakAt = -1, head = -1;
        for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
            if (blocks[i].Is("InpTisou.zfm", "4"))
                ++tableRows;
            if (blocks[i].form == QLatin1String("SetReturn") && breakAt < 0)
                breakAt = i;
            if (blocks[i].Is("InpTisou.zfm", "3") && head < 0)
                head = i;
        }
        // Rows are counted over all pages, so a table that is split must still show each stratum
        // once.
        EXPECT_EQ(tableRows, strata) << what.toStdString();
        EXPECT_EQ(breakAt >= 0 && breakAt < head, row.newPage) << what.toStdString();
        EXPECT_TRUE(Find(blocks, "InpTisou.zfm", "6"));
    }
}

TEST_F(ChapterTest, OneCaseWithCGivenPrintsItsValueUnlessItIsTheSlideDepthsC) {
    // The offsets sit on both sides of the half-unit limit: a C that differs from the slide depth
    // by 0.5 is printed as a value, one that differs by 0.49 is taken as the depth's own C.
    for (const double offset : {0.5, -0.5, 0.49, -0.49}) {
        SliceSite site = BackSite(true);
        // A second writer calculates the slices of the same site to get its greatest height, so
        // the given C follows the site's geometry and no depth has to be written into the test.
        // Slices are enough here; no safety factor is needed.
        CPrnStable probe;
        CLentSite lent(site.list.get());
        probe.SetSite(*lent);
        probe.SetCase(&site.cs);
        const double h =
            probe.MakeCalc(nullptr, CPrnStable::calcSlicesOnly)->m_list.GetH(CConditionList::GetHMax());
        // With the offset -0.5 the given C stays positive only if the depth is clearly larger,
        // hence this check before the record is made.
        ASSERT_GT(h, 1.0);
        SCF* rec = AddRecord(site, Members(site, {QStringLiteral("A")}), h + offset, 20.0);
        // This flag marks C as the entered value; with 0 it is φ that is given, as in the
        // single-case derivation test.
        rec->m_nCEntered = 1;
        const QStringList trace = Trace(Record(site, [](CPrnStable& w) { w.PrintKyoudo(); }));
        if (std::abs(offset) >= 0.5) {
            EXPECT_TRUE(trace.contains(QStringLiteral("CFaiReport.zfm:11"))) << offset;
            EXPECT_FALSE(trace.contains(QStringLiteral("CFaiReport.zfm:7"))) << offset;
        } else {
            // Block 7 has to follow block 5 directly, since it carries the unit-dependent part of
            // the depth text. A mere search for both blocks would let them stand apart.
            const int at = static_cast<int>(trace.indexOf(QStringLiteral("CFaiReport.zfm:5")));
            ASSERT_GE(at, 0) << offset;
            EXPECT_EQ(trace.value(at + 1), QStringLiteral("CFaiReport.zfm:7")) << "SI units";
            EXPECT_FALSE(trace.contains(QStringLiteral("CFaiReport.zfm:11"))) << offset;
        }
    }
}

TEST_F(ChapterTest, ReferenceStandardsPrintTheirBlocksAndAnInvalidOnePrintsNone) {
    struct Row {
        int fs, pfs;
        QStringList expected; // CFaiReport2*/CFaiReportCase blocks in order
    };
    // Standards 3 and 5 exist and bring their own sheets _A and _B. The invalid pair 9 and -1 must
    // give the same sequence as 0 and 0, that is, no standard chosen.
    const Row rows[] = {
        {3, 5,
         L({"CFaiReport2.zfm:0", "CFaiReport2.zfm:1", "CFaiReport2_A.zfm:3", "CFaiReport2.zfm:2",
            "CFaiReport2.zfm:5", "CFaiReport2.zfm:7", "CFaiReport2_B.zfm:5", "CFaiReport2.zfm:8"})},
        {0, 0, L({"CFaiReport2.zfm:0", "CFaiReport2.zfm:3", "CFaiReport2.zfm:5", "CFaiReport2.zfm:11"})},
        {9, -1, L({"CFaiReport2.zfm:0", "CFaiReport2.zfm:3", "CFaiReport2.zfm:5", "CFaiReport2.zfm:11"})},
    };
    for (const Row& row : rows) {
        SliceSite site = BackSite(true);
        AddRecord(site, Members(site, {QStringLiteral("A")}), 10.0, 20.0);
        // Both values are set before the chapter runs, because they are read from CCase and not
        // from the site or the record.
        CCase::SetBunkenFs(row.fs);
        CCase::SetBunkenPFs(row.pfs);
        QStringList got;
        const auto log = Record(site, [](CPrnStable& w) { w.PrintAnzenritu(); });
        for (const QString& b : Trace(log))
            if (b.startsWith(QLatin1String("CFaiReport2")))
                got.append(b);
        EXPECT_EQ(got, row.expected) << row.fs << "/" << row.pfs;
        const auto blocks = Blocks(log);
        // Block 1 introduces a chosen standard and block 3 takes its place without one. Both show
        // the assumed Fs in field 8, which is 1.0 for the first name passed to Members.
        const Block* fs = Find(blocks, "CFaiReport2.zfm", row.fs == 3 ? "1" : "3");
        ASSERT_TRUE(fs);
        EXPECT_EQ(fs->field.at(8).trimmed(), Shown(1.0, 13)) << "the member's assumed Fs";
    }
}

TEST_F(ChapterTest, SeveralMemberCasesListTheirAssumedFsAndRelation) {
    SliceSite site = BackSite(true);
    AddRecord(site, Members(site, {QStringLiteral("A"), QStringLiteral("B")}), 10.0, 20.0);
    const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PrintAnzenritu(); }));
    ASSERT_TRUE(Find(blocks, "CFaiReport3.zfm", "0"));
    // Each member has its own block 4, so the second one is reached with nth = 1.
    const Block* a = Find(blocks, "CFaiReportCase.zfm", "4");
    const Block* b = Find(blocks, "CFaiReportCase.zfm", "4", 1);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(Find(blocks, "CFaiReportCase.zfm", "3") && Find(blocks, "CFaiReportCase.zfm", "5"));
    EXPECT_EQ(a->field.at(13), QStringLiteral("A"));
    EXPECT_EQ(a->field.at(14), QStringLiteral(" Fs≦"));
    EXPECT_EQ(b->field.at(14), QStringLiteral(" Fs＞"));
    // B is the second member, so its assumed Fs is 1.0 + 0.05 × 1 = 1.05. In this list the value
    // is formatted with class 38, whereas the single-case text uses class 13.
    EXPECT_EQ(b->field.at(8).trimmed(), Shown(1.05, 38));
}

TEST_F(ChapterTest, BasicFormulasShowEachQuakeStateUnderItsCaption) {
    struct Row {
        int quake;
        QStringList blocks; // blocks of the basic-formula sheet, the captions and the explanation
    };
    // State 0 prints the ordinary formulas, 2 the seismic ones and 1 both. The captions appear
    // only for 1, where the reader has to tell the two sets apart, and the explanation block
    // differs between 1 and 2.
    const Row rows[] = {
        {0, L({"BasFelleNo.zfm:0", "BasFelleNo.zfm:4"})},
        {1, L({"CFaiDec.zfm:2 ＜常時＞", "BasFelleNo.zfm:0", "CFaiDec.zfm:2 ＜地震時＞", "BasFelleNo.zfm:1",
               "BasFelleNo.zfm:5", "SetumeiT.zfm:5"})},
        {2, L({"BasFelleNo.zfm:1", "BasFelleNo.zfm:5", "SetumeiT.zfm:9"})},
    };
    for (const Row& row : rows) {
        SliceSite site = BackSite(false);
        site.cs.SetQuake(row.quake);
        QStringList got;
        for (const Block& b : Blocks(Record(site, [](CPrnStable& w) { w.PrintCFaiReport(); }))) {
            // Captions are recorded with their text and in sequence with the formula blocks, so a
            // caption standing over the wrong formulas fails the comparison.
            if (b.form == QLatin1String("CFaiDec.zfm"))
                got.append(b.form + QLatin1Char(':') + b.id + QLatin1Char(' ') + b.field.at(0));
            else if (b.form.startsWith(QLatin1String("Bas")) || b.form == QLatin1String("SetumeiT.zfm"))
                got.append(b.form + QLatin1Char(':') + b.id);
        }
        EXPECT_EQ(got, row.blocks) << row.quake;
    }
}

TEST_F(ChapterTest, SurchargeLegendOfASeismicFelleniusCaseFollowsTheLoads) {
    for (const bool loads : {false, true}) {
        SliceSite site = BackSite(false);
        site.cs.SetQuake(1);
        if (loads)
            site.AddLoad(30, 40, 10.0, true, true);
        // The legend is called directly with a calculation made by the same writer. calc has to
        // live until PutOverLoadLegend returns, since the legend is handed just the bare pointer.
        const QStringList trace = Trace(Record(site, [](CPrnStable& w) {
            auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
            w.PutOverLoadLegend(calc.get(), w.m_nCalcKind, 4000, 3400, true);
        }));
        // The whole filtered list is compared: one block 4 with loads, and an empty list without
        // them, so a second legend would fail too.
        EXPECT_EQ(trace.filter(QStringLiteral("LegendOverLoad")),
                  loads ? QStringList{QStringLiteral("LegendOverLoad.zfm:4")} : QStringList{})
            << loads;
    }
}

// ---- effective resisting force ----

TEST_F(ChapterTest, EffectiveResistancePrintsOneFigurePagePerQuakeState) {
    struct Row {
        int quake, calcKind;
        QStringList sheet;   // blocks of the formula sheet and of PCommon.zfm in order
        QStringList titles;  // figure-page titles
        QStringList figures; // Picture.zfm blocks
    };
    const QString title = QStringLiteral("スライス分割図と有効抵抗力図");
    // State 1 prints both sets, each under its PCommon caption, and two figure pages with the
    // state in the title. The last row shows that the method matters as well: Bishop in state 2
    // prints the blocks and the figure that Fellenius has in state 0.
    const Row rows[] = {
        {0, CALC_FELLENIUS, L({"0", "2", "4"}), {title}, L({"2"})},
        {1,
         CALC_FELLENIUS,
         L({"0", "PCommon.zfm:0", "2", "PCommon.zfm:1", "3", "5"}),
         {title + QStringLiteral("(常時)"), title + QStringLiteral("(地震時)")},
         L({"2", "4"})},
        {2, CALC_FELLENIUS, L({"0", "3", "5"}), {title}, L({"4"})},
        {2, CALC_BISHOP, L({"0", "2", "4"}), {title}, L({"2"})},
    };
    for (const Row& row : rows) {
        SliceSite site = BackSite(false);
        // The state and the method are set on the site's case before recording, because the writer
        // takes both from there.
        site.cs.SetQuake(row.quake);
        site.cs.m_nCalcKind = row.calcKind;
        const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PrintYuukouTeikou(); }));
        QStringList sheet, titles, figures;
        for (const Block& b : blocks) {
            // The name of the formula sheet varies with the method, so its blocks are noted by id
            // alone. The PCommon blocks keep their form name, otherwise their ids 0 and 1 could
            // not be told from those of the sheet. Picture.zfm also begins with P and is collected
            // separately.
            if (b.form.startsWith(QLatin1String("P")) && b.form != QLatin1String("Picture.zfm"))
                sheet.append(b.form == QLatin1String("PCommon.zfm") ? b.form + QLatin1Char(':') + b.id
                                                                    : b.id);
            // The same heading block serves other pages too, so only titles that begin with the
            // figure page's text are taken.
            if (b.Is("CaseMemoT.zfm", "1") && b.field.at(1).startsWith(title))
                titles.append(b.field.at(1));
            if (b.form == QLatin1String("Picture.zfm"))
                figures.append(b.id);
        }
        EXPECT_EQ(sheet, row.sheet) << row.quake << "/" << row.calcKind;
        EXPECT_EQ(titles, row.titles) << row.quake << "/" << row.calcKind;
        EXPECT_EQ(figures, row.figures) << row.quake << "/" << row.calcKind;
        EXPECT_TRUE(Find(blocks, "FsPrRuBun.zfm", "4"));
    }
}

// ---- C–φ back-calculation ----

TEST_F(ChapterTest, TwoBackCalculationCasesPrintTableChartDecidedValuesAndChecks) {
    struct Row {
        int equal;
        int sideA;           // case A's side (B's is 1: Fs above its target)
        const char* verdict; // the closing block of FsPrRuBun.zfm, none for equal safety factors
    };
    // both cases share the slip surface: with the strong soil they are above their targets, so case
    // A judged "Fs≦" fails
    for (const Row& row : {Row{0, 0, "12"}, Row{0, 1, "11"}, Row{1, 0, nullptr}}) {
        const int equal = row.equal;
        SliceSite site = BackSite(true);
        SCF* rec = AddRecord(site, Members(site, {QStringLiteral("A"), QStringLiteral("B")}), 42.34, 21.5);
        rec->m_nEqualFs = equal;
        // Members gives A side 0 and B side 1. Only A is changed here, so B keeps "Fs＞" and meets
        // its target, and A alone decides the closing verdict.
        rec->GetCases().GetCase(0)->m_nStableSide = row.sideA;
        // The copy is taken after the last change to the record and before printing; the
        // comparisons at the end of the loop rest on it.
        const SCF before(*rec);
        const auto log = Record(site, [](CPrnStable& w) { w.PrintCFaiGyaku(); });
        const QStringList trace = Trace(log);
        // Only the start of the trace is compared, up to the caption of the first case's check.
        // There is one CFaiCase block 1 per member, and the check pages after it are examined
        // through their fields.
        const QStringList expected =
            L({"CaseMemoT.zfm:1", "Gyokan.zfm:0", "CFaiCase.zfm:5", "Gyokan.zfm:2", "CFaiCase.zfm:0",
               "CFaiCase.zfm:1", "CFaiCase.zfm:1", "CFaiCase.zfm:2", "Gyokan.zfm:2", "CFaiCase.zfm:6",
               "Gyokan.zfm:2", "Picture.zfm:1", "Gyokan.zfm:1", "CFaiDec.zfm:10", "CFaiDec.zfm:0",
               "SetReturn", "CaseMemoT.zfm:0", "CFaiDec.zfm:2"});
        EXPECT_EQ(trace.mid(0, expected.size()), expected) << trace.join(QLatin1Char(' ')).toStdString();
        const auto blocks = Blocks(log);
        const Block* dec = Find(blocks, "CFaiDec.zfm", "10");
        ASSERT_TRUE(dec);
        EXPECT_EQ(dec->field.at(0).trimmed(), Shown(42.34, 3));
        EXPECT_EQ(dec->field.at(1).trimmed(), Shown(21.5, 10));
        // The tangent is expected from φ in degrees: tan(21.5°) is about 0.394, then rounded as
        // class 11.
        EXPECT_EQ(dec->field.at(3).trimmed(), Shown(std::tan(21.5 / 180.0 * 3.1415926536), 11));
        const Block* second = Find(blocks, "CFaiDec.zfm", "2", 1);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->field.at(0), QStringLiteral("(2) B"));
        // each check is the first block of the check sheet with the case's verdict; the record of
        // equal safety factors judges nothing
        std::vector<const Block*> checks;
        for (const Block& b : blocks)
            if (b.form == QLatin1String("ChkFelleNo.zfm"))
                checks.push_back(&b);
        // Two members must give two check blocks. The size is asserted first because checks[1] is
        // read further down.
        ASSERT_EQ(checks.size(), 2u);
        bool allOk = true;
        for (const Block* check : checks) {
            // With equal safety factors there is no target to compare with, so relation, target
            // and verdict all have to stay empty.
            if (equal) {
                for (int f : {77, 78, 79})
                    EXPECT_EQ(check->field.at(f), QString()) << f;
                continue;
            }
            const QString verdict = check->field.at(79);
            EXPECT_TRUE(verdict == QStringLiteral("...OK") || verdict == QStringLiteral("...OUT"))
                << verdict.toStdString();
            allOk = allOk && verdict == QStringLiteral("...OK");
        }
        if (!equal) {
            EXPECT_EQ(checks[1]->field.at(77), QStringLiteral("＞")) << "case B's side";
        }
        if (!equal) {
            // The closing block sums up the single verdicts: 11 when both checks are OK, 12 as
            // soon as one is OUT. With side 0 A is OUT and 12 is expected; with side 1 both are OK
            // and 11 is expected. The condition also keeps the null verdict of the equal row out
            // of the string comparison.
            EXPECT_EQ(allOk, QLatin1String(row.verdict) == QLatin1String("11"));
        }
        EXPECT_EQ(trace.filter(QStringLiteral("FsPrRuBun.zfm")),
                  row.verdict ? QStringList{QStringLiteral("FsPrRuBun.zfm:") + QLatin1String(row.verdict)}
                              : QStringList());
        const Block* first = Find(blocks, "CFaiCase.zfm", "1");
        // The equal-Fs flag takes precedence over the side: the relation is then "＝" although A's
        // side is 0.
        EXPECT_EQ(first->field.at(6), equal            ? QStringLiteral(" Fs＝")
                                      : row.sideA == 0 ? QStringLiteral(" Fs≦")
                                                       : QStringLiteral(" Fs＞"));
        // the site's record is untouched
        const SCF* after = site.list->GetCF(site.cs.GetCFID());
        // The chapter calculates with C and φ while it prints, so the record's own values are
        // compared with the copy taken beforehand.
        EXPECT_EQ(after->m_dC, before.m_dC);
        EXPECT_EQ(after->m_dGivenC, before.m_dGivenC);
        EXPECT_EQ(after->m_dGivenFai, before.m_dGivenFai);
        // The members are compared as well, in their C0 and quake state, since a record could keep
        // its totals while its cases change.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(after->GetCases().GetCase(i)->m_dC0, before.GetCases().GetCase(i)->m_dC0);
            EXPECT_EQ(after->GetCases().GetCase(i)->GetQuake(), before.GetCases().GetCase(i)->GetQuake());
        }
    }
}

TEST_F(ChapterTest, CaseTableNamesUnknownCasesAndBreaksAfterFifteen) {
    struct Row {
        int cases;
        bool newPage;
    };
    // 14 and 15 are the two sides of the limit: the table with 15 cases is followed by a page
    // break, the one with 14 by a gap.
    for (const Row row : {Row{14, false}, Row{15, true}}) {
        SliceSite site = BackSite(true);
        QStringList names;
        // The names lie on the length limit: 20 characters still go into field 21, 21 characters
        // go into field 1, and the field not used stays empty. The checks on the first and second
        // row below depend on this order.
        names << QString(20, QChar(u'あ')) << QString(21, QChar(u'い'));
        // The list is filled up to the wanted count with names numbered by their index, from
        // "case2" on, so no name occurs twice.
        while (names.size() < row.cases)
            names << QStringLiteral("case%1").arg(names.size());
        AddRecord(site, Members(site, names), 10.0, 20.0);
        const auto log = Record(site, [](CPrnStable& w) { w.PrintCFaiCaseTable(); });
        const QStringList trace = Trace(log);
        EXPECT_EQ(trace.count(QStringLiteral("CFaiCase.zfm:1")), row.cases);
        // Block 6 is the note under the table. The block right after it tells whether the page was
        // broken there.
        const int note = static_cast<int>(trace.indexOf(QStringLiteral("CFaiCase.zfm:6")));
        EXPECT_EQ(trace.value(note + 1),
                  row.newPage ? QStringLiteral("SetReturn") : QStringLiteral("Gyokan.zfm:2"))
            << row.cases;
        const auto blocks = Blocks(log);
        const Block* first = Find(blocks, "CFaiCase.zfm", "1");
        const Block* second = Find(blocks, "CFaiCase.zfm", "1", 1);
        EXPECT_EQ(first->field.at(0), QStringLiteral("  1"));
        EXPECT_EQ(first->field.at(21), names[0]);
        EXPECT_EQ(first->field.at(1), QString());
        EXPECT_EQ(second->field.at(1), names[1]);
        EXPECT_EQ(second->field.at(21), QString());
        for (int f = 2; f <= 4; ++f)
            EXPECT_EQ(first->field.at(f), QStringLiteral("情報なし")) << "no case of the record is open";
        EXPECT_EQ(first->field.at(8).trimmed(), Shown(1.1, 13));
    }
}

TEST_F(ChapterTest, SingleCaseDerivationTakesTheFormOfItsStrength) {
    SliceSite site = BackSite(true);
    SCF* rec = AddRecord(site, Members(site, {QStringLiteral("A")}), 10.0, 20.0);
    rec->m_nCEntered = 0;
    const SCF before(*rec);
    const auto log = Record(site, [](CPrnStable& w) { w.PrintCFaiGyaku(); });
    const QStringList trace = Trace(log);
    // uniform back-calculated strength: the derivation blocks of CFaiDec2, φ given (K0 12, K2 5)
    const QStringList derivation = L({"CFaiDec2.zfm:1", "CFai0Felle.zfm:7", "Gyokan.zfm:2", "CFaiDec2.zfm:12",
                                      "Gyokan.zfm:2", "CFai0Felle.zfm:5", "CFaiDec2.zfm:5"});
    const int at = static_cast<int>(trace.indexOf(derivation.front()));
    ASSERT_GE(at, 0) << trace.join(QLatin1Char(' ')).toStdString();
    // The derivation is compared as one unbroken run from its first block, so an extra block
    // within it fails even when the expected ones are all present.
    EXPECT_EQ(trace.mid(at, derivation.size()), derivation);
    EXPECT_TRUE(trace.contains(QStringLiteral("Picture.zfm:1")));
    EXPECT_TRUE(trace.contains(QStringLiteral("CFaiDec.zfm:11")));
    // Blocks 11 and 12 are the overall verdicts of the several-case check, which a single case
    // must not print.
    EXPECT_FALSE(trace.contains(QStringLiteral("FsPrRuBun.zfm:11")) ||
                 trace.contains(QStringLiteral("FsPrRuBun.zfm:12")));
    // the C back-calculated from the given φ is printed, the site's record keeps its own
    const auto blocks = Blocks(log);
    const Block* k2 = Find(blocks, "CFaiDec2.zfm", "5");
    ASSERT_TRUE(k2);
    // The amount depends on the calculation, so the test asks just for a filled field. The next
    // line checks that the record's given C is still the 10.0 it was made with.
    EXPECT_FALSE(k2->field.at(11).trimmed().isEmpty());
    EXPECT_EQ(site.list->GetCF(site.cs.GetCFID())->m_dGivenC, before.m_dGivenC);
}

// ---- results comparison list ----

class CaseItiranTest : public ChapterTest {
protected:
    // A registered result of the site's case: quake state, C–φ id, Fs values.
    void AddResult(SliceSite& site, int quake, int cfid, bool planned = true) {
        auto result = std::make_unique<CCase>(site.cs);
        CCase* c = result.get();
        // The name is numbered from the present size of the result list, so it starts again at 1
        // after ClearResults.
        c->SetCaseName(QStringLiteral("結果%1").arg(testSite->aCalcRes.GetSize() + 1));
        c->SetQuake(quake);
        c->SetCFID(cfid);
        // Values for both states are filled in whatever the quake state is. Which of them appear
        // is then decided by the list's layout alone, and 1.25 and 1.05 tell the ordinary column
        // from the seismic one.
        c->m_dFs = 1.25;
        c->m_dFsQuake = 1.05;
        // DVK_NODATA marks a result without a planned Fs; the list then leaves the planned and Pr
        // columns at their dash.
        c->m_dPlanFs = planned ? 1.2 : DVK_NODATA;
        c->m_dPlanFsQuake = planned ? 1.0 : DVK_NODATA;
        c->m_dPr = 0.0;
        c->m_dPrQuake = 12.5;
        testSite->aCalcRes.Add(c, site.list.get());
    }
};

TEST_F(CaseItiranTest, LayoutFollowsTheQuakeStatesOfTheResults) {
    struct Row {
        std::vector<int> quakes;
        const char* head;
        const char* caption; // field 0 of block 10, none for the both-states layout
        double fs3;          // field 3 of the first row
        double fs6;          // field 6, 0 for none
    };
    // Results that share one single state use the layout with head block 0 and name the state in a
    // caption. A mixture such as {0, 2}, or results that cover both states, need the layout with
    // head block 3 and a column for each state.
    const Row rows[] = {
        {{0, 0}, "0", "(常時)", 1.25, 0},
        {{2, 2}, "0", "(地震時)", 1.05, 0},
        {{0, 2}, "3", nullptr, 1.25, 0},
        {{1, 1}, "3", nullptr, 1.25, 1.05},
    };
    for (const Row& row : rows) {
        // testSite lives for the whole test, so the results of the previous row have to be removed
        // or they would influence the layout.
        testSite->ClearResults();
        SliceSite site = BackSite(false);
        for (int q : row.quakes)
            AddResult(site, q, -1);
        const auto blocks = Blocks(Record(site, [](CPrnStable& w) { w.PrintCaseItiran(); }));
        const Block* caption = Find(blocks, "CaseItiran.zfm", "10");
        EXPECT_EQ(caption ? caption->field.at(0) : QString(),
                  row.caption ? QString::fromUtf8(row.caption) : QString());
        ASSERT_TRUE(Find(blocks, "CaseItiran.zfm", row.head));
        // In both layouts the row block has the id after its head: head 0 has rows 1, head 3 has
        // rows 4.
        const QString rowId = QString::number(QString::fromLatin1(row.head).toInt() + 1);
        const Block* first = Find(blocks, "CaseItiran.zfm", rowId.toLatin1().constData());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->field.at(1), QStringLiteral("    ")) << "no C–φ record prints blanks";
        EXPECT_EQ(first->field.at(3).trimmed(), Shown(row.fs3, 13));
        // Field 6 exists for the seismic Fs of the two-state layout. The value 0 in the table
        // means that no number is expected: a dash in that layout, and no check at all in the
        // other.
        if (row.fs6 > 0) {
            EXPECT_EQ(first->field.at(6).trimmed(), Shown(row.fs6, 13));
        } else if (QLatin1String(row.head) == QLatin1String("3")) {
            EXPECT_EQ(first->field.at(6), QStringLiteral("      -")) << "an ordinary-only result";
        }
        EXPECT_FALSE(Find(blocks, "CaseItiran.zfm", "6")) << "no C–φ table without a record";
    }
}

TEST_F(CaseItiranTest, BothStatesStartAPageAtThe27thRowAndRecordsAreListedOnce) {
    SliceSite site = BackSite(false);
    const int kept = site.list->AddCF(10.0, 20.0);
    const int gone = site.list->AddCF(5.0, 15.0);
    // RemoveCF returns the record to the caller, which deletes it. Its id stays in use by the
    // results added below, and this is what the mark for deleted records is tested with.
    delete site.list->RemoveCF(gone);
    // Every third result, from the first on, refers to the deleted id, ten in all, and the other
    // twenty to the kept one. Result 1, the second row, is the one without planned values.
    for (int i = 0; i < 30; ++i)
        AddResult(site, 1, i % 3 == 0 ? gone : kept, i != 1);
    const auto log = Record(site, [](CPrnStable& w) { w.PrintCaseItiran(); });
    const auto blocks = Blocks(log);
    // Counting starts with one open page and each page break opens another, so 30 rows must split
    // into 26 and 4.
    std::vector<int> rowsPerPage{0};
    for (const Block& b : blocks) {
        if (b.form == QLatin1String("SetReturn"))
            rowsPerPage.push_back(0);
        else if (b.Is("CaseItiran.zfm", "4"))
            ++rowsPerPage.back();
    }
    EXPECT_EQ(rowsPerPage.front(), 26);
    EXPECT_EQ(rowsPerPage.at(1), 4);
    const QStringList trace = Trace(log);
    const int brk = static_cast<int>(trace.indexOf(QStringLiteral("SetReturn")));
    // The table is closed with block 5 before the break and its head is printed again on the new
    // page, with one other block in between.
    EXPECT_EQ(trace.value(brk - 1), QStringLiteral("CaseItiran.zfm:5"));
    EXPECT_EQ(trace.value(brk + 2), QStringLiteral("CaseItiran.zfm:3"));
    // a result without planned Fs keeps the planned and Pr columns at their default
    const Block* second = Find(blocks, "CaseItiran.zfm", "4", 1);
    EXPECT_EQ(second->field.at(3).trimmed(), Shown(1.25, 13));
    EXPECT_EQ(second->field.at(4), QStringLiteral("      -"));
    EXPECT_EQ(second->field.at(5), QStringLiteral("      -"));
    // the C–φ table: each id once, ascending, the deleted one marked
    std::vector<const Block*> records;
    for (const Block& b : blocks)
        if (b.Is("CaseItiran.zfm", "7"))
            records.push_back(&b);
    // 30 results refer to just two ids. The first result uses the deleted id, yet the kept one has
    // to come first, so the order follows the ids and not the results.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->field.at(10).trimmed(), QString::number(kept));
    EXPECT_EQ(records[0]->field.at(12).trimmed(), Shown(10.0, 3));
    // The kept record shows its C and its state; the deleted one has just its id, the text saying
    // it was removed from the list, and a dash in place of C.
    EXPECT_EQ(records[0]->field.at(15), QStringLiteral("常時"));
    EXPECT_EQ(records[1]->field.at(10).trimmed(), QString::number(gone));
    EXPECT_EQ(records[1]->field.at(11), QStringLiteral("リストから削除されています"));
    EXPECT_EQ(records[1]->field.at(12), QStringLiteral("  -"));
}

} // namespace
