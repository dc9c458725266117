// Every writer of the Word stability report, run over small sites with a recording server: each
// block and field name it uses must be in the built "DVK_REPORT.docx". A Word writer joins the table
// when it is built.
#include "WordJob.h"

#include "Newmark.h"
#include "WordStable.h"
#include "WordTansui.h"
#include "Tansui.h"

#include "Newmark.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <functional>
#include <set>
#include <string>

namespace {

// Runs a table of writers on a list of sites and compares the block and field names each one sends
// to the recording server with the names read from the report template. An entry of the table
// drives one CWordStable through chosen methods, seismic states and modes, and a site comes from a
// factory that builds it anew. Entries that loop over changed cases keep a copy of the case, then
// put it back and hand it to SetCase() again. The test fails for a name the template lacks, and
// for a writer that inserted no block on any site.
struct Writer {
    const char* name;
    std::function<void(CWordStable&)> run;
};

// The name labels a failure and is also the key under which a writer is noted as having written.
// Two entries of one name would count as one, and an entry that writes nothing could hide behind
// the other.
const Writer kWriters[] = {
    {"WordCaseTitle",
     [](CWordStable& j) {
         j.WordCaseTitle(QStringLiteral("t"), false), j.WordCaseTitle(QStringLiteral("t"), true);
     }},
    {"WordHeading",
     [](CWordStable& j) {
         for (int level : {0, 1, 2, 5})
             j.WordHeading(QStringLiteral("h"), level, true);
     }},
    {"WordEnkoHeadings", [](CWordStable& j) { j.WordEnkoJoukenHeading(), j.WordEnkoKekkaHeading(); }},
    {"WordLineGap",
     [](CWordStable& j) {
         // The line is put back to 1 before each call, so the gaps of 0 to 3 all start from the
         // same place and not from where the previous gap ended.
         for (int n = 0; n < 4; ++n)
             j.m_nWordLine = 1, j.WordLineGap(n);
     }},
    {"WordStable",
     [](CWordStable& j) {
         // A named local lives until the lambda ends, so the items still exist while WordStable()
         // runs. An unnamed temporary would be destroyed at the end of its own statement.
         StabPrintItems items({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         j.WordStable();
     }},
    {"WordKaniReport", [](CWordStable& j) { j.WordKaniReport(0); }},
    {"WordKaniDetail, long", [](CWordStable& j) { j.m_nWordLine = 39, j.WordKaniDetail(); }},
    {"WordKeisanJouken", [](CWordStable& j) { j.WordKeisanJouken(); }},
    {"WordAnteiSiki by method",
     [](CWordStable& j) {
         // every method, water-pressure variant and SHIN-Janbu type on the same case
         CCase* c = j.GetCase();
         // The loops overwrite fields of the case in place, so the whole case is copied first and
         // assigned back through the same pointer afterwards.
         const CCase kept = *c;
         for (int method = 0; method <= 9; ++method)
             for (int variant : {0, 1, 2, 3, 4, 5})
                 for (int quake : {0, 1, 2}) {
                     // There are six variants but only four type values: variants 0 to 5 give
                     // types 0, 1, 2, 3, 0, 1. With ten methods and three seismic states this
                     // makes 180 calls.
                     c->m_nCalcKind = method, c->m_nPonding = variant, c->m_nShinJanbuType = variant % 4,
                     c->m_nJanbuType = 0;
                     c->SetQuake(quake);
                     // The pointer is the same, but its fields have changed, so the case is handed
                     // over again before the writer runs.
                     j.SetCase(c);
                     j.m_nWordLine = 0;
                     j.WordAnteiSiki(quake != 0);
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"Fs formula lines by method",
     [](CWordStable& j) {
         // the main and second line of every method's Fs formula, both states, with the parts the
         // line rule gives on the case
         CCase* c = j.GetCase();
         const CCase kept = *c;
         for (int method = 0; method <= 9; ++method)
             for (int variant : {0, 1, 3})
                 for (int part : {0, 1}) {
                     c->m_nCalcKind = method, c->m_nPonding = variant, c->m_nShinJanbuType = variant,
                     c->m_nJanbuType = 0;
                     j.SetCase(c);
                     // A block name is this prefix for the method followed by a line part, so one
                     // prefix serves both names written below.
                     const QString prefix = j.GetSikiBlockName(method, j.Job().GetTansuiType(), 0, 0);
                     QString a, b;
                     // Fills both strings, which are declared inside the loop and so start empty
                     // on each pass. Ten methods, three variants and two parts give 60 passes and
                     // 120 blocks.
                     j.GetSikiLineParts(a, b, part, c);
                     j.WordBlock(prefix + a), j.WordBlock(prefix + b);
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"WordFsPr", [](CWordStable& j) { j.WordFsPr(); }},
    {"Fs and Pr formulas by method",
     [](CWordStable& j) {
         CCase* c = j.GetCase();
         const CCase kept = *c;
         for (int method = 0; method <= 9; ++method)
             for (int variant : {0, 1, 2})
                 for (int quake : {0, 1, 2}) {
                     c->m_nCalcKind = method, c->m_nPonding = variant, c->m_nShinJanbuType = variant,
                     c->m_nJanbuType = 0;
                     c->SetQuake(quake);
                     j.SetCase(c);
                     // Both parts are written for both formulas, so each combination of method,
                     // variant and seismic state makes four calls.
                     for (int part : {0, 1})
                         j.WordFsSiki(part, 1), j.WordPrSiki(part, 1);
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"WordAnzenritu with standards",
     [](CWordStable& j) {
         // These settings are static, so they belong to no single case, and a copy of the case
         // could not bring them back.
         for (int n = 0; n <= 8; ++n) {
             CCase::SetBunkenFs(n), CCase::SetBunkenPFs(n);
             j.WordAnzenritu();
         }
         // Without this reset standard 8 would stay in force for the writers that follow and for
         // the later sites.
         CCase::SetBunkenFs(0), CCase::SetBunkenPFs(0);
     }},
    {"WordCFaiCaseFs", [](CWordStable& j) { j.WordCFaiCaseFs(false), j.WordCFaiCaseFs(true); }},
    {"WordCaseItiran", [](CWordStable& j) { j.WordCaseItiran(); }},
    {"WordRu", [](CWordStable& j) { j.WordRu(0), j.WordRu(2); }},
    {"WordRuSiki by method",
     [](CWordStable& j) {
         CCase* c = j.GetCase();
         const CCase kept = *c;
         for (int method = 0; method <= 9; ++method)
             for (int t : {0, 1, 2, 3})
                 for (int type : {0, 1, 2}) {
                     // Here t serves two fields, but the ponding field takes it only under
                     // CALC_PONDING. There t = 2 gives type 2 and ponding 2, while under another
                     // method it gives type 2 and ponding -1.
                     c->m_nCalcKind = method, c->m_nShinJanbuType = t,
                     c->m_nPonding = method == CALC_PONDING ? t : -1;
                     c->SetQuake(type);
                     j.SetCase(c);
                     j.m_nWordLine = 5;
                     j.WordRuSiki(type, 1);
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"WordCFaiGyaku by record",
     [](CWordStable& j) {
         // on a case with a C–φ record: one, two and fifteen back-calculation cases, both directions,
         // every record method, ordinary and seismic records
         CCase* c = j.GetCase();
         // A case without a record has the id -1 and the entry returns without writing. That is no
         // failure by itself, because the closing check asks for a block on one site only.
         const int id = c->GetCFID(j.Site().pConditionList);
         if (id == -1)
             return;
         const CCase kept = *c;
         for (int members : {1, 2, 15})
             for (int cGiven : {0, 1})
                 for (int method = 0; method <= 9; ++method) {
                     // Each of the 60 combinations gets a record of its own. AddCF() returns its
                     // id, which is put on the case before the writer runs. Restoring the case
                     // brings the old id back, but nothing here takes the added records out of the
                     // list.
                     auto* r = new SCF;
                     r->m_dC = 10.0, r->m_dFai = 20.0, r->m_dGivenFai = 20.0, r->m_dGivenC = 8.0;
                     r->m_nCEntered = cGiven, r->m_nEqualFs = cGiven, r->m_nCalcKind = method;
                     r->m_nPonding = method == CALC_PONDING ? 0 : -1, r->m_nShinJanbuType = members % 4;
                     // Methods 0, 3, 6 and 9 get mode 2 and the others 0. The case's own state
                     // below is method % 3, so the two can differ: method 4 has a record of mode 0
                     // on a case of state 1.
                     r->m_nQuakeMode = method % 3 == 0 ? 2 : 0;
                     for (int i = 0; i < members; ++i) {
                         auto* m = new CCase(kept);
                         m->SetCaseName(QStringLiteral("逆算%1").arg(i + 1));
                         // The assumed Fs differs from member to member: 1.0, 1.5, 2.0 and so on,
                         // up to 8.0 for the fifteenth.
                         m->m_dAssumeFs = 1.0 + 0.5 * i;
                         r->AddCase(m);
                     }
                     c->m_nCalcKind = method, c->m_nShinJanbuType = members % 4, c->SetQuake(method % 3);
                     c->SetCFID(j.Site().pConditionList->AddCF(r, 0, -1));
                     j.SetCase(c);
                     j.m_nWordLine = 5;
                     j.WordCFaiGyaku();
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"WordInpZahyo", [](CWordStable& j) { j.WordInpZahyo(); }},
    {"WordInpKajyu", [](CWordStable& j) { j.WordInpKajyu(); }},
    {"WordSliceSum by mode",
     [](CWordStable& j) {
         // the standard and the repeated-arc mode (the family without U), the ponding picture
         for (int mode : {0, 2}) {
             j.m_nWordMode = mode;
             j.WordSliceSum(0);
         }
         // The ponding picture is written in mode 1, after its case has been set with
         // SetTansuiCase(). The mode goes back to 0 at the end.
         j.m_nWordMode = 1;
         j.SetTansuiCase(true, 0, 0, 0, nullptr);
         j.WordSliceSum(2);
         j.WordSlicePicExp(false);
         j.m_nWordMode = 0;
     }},
    {"WordSliceSum with a crown crack",
     [](CWordStable& j) {
         CCase* c = j.GetCase();
         const CCase kept = *c;
         for (int method : {CALC_JANBU, CALC_SHIN_JANBU})
             for (int type : {0, 2})
                 for (int quake : {0, 1}) {
                     c->m_nCalcKind = method, c->m_nShinJanbuType = type, c->m_nJanbuType = 0,
                     c->m_dCrackDepth1 = 9.0;
                     c->SetQuake(quake);
                     j.SetCase(c);
                     j.WordSliceSum(0);
                 }
         *c = kept;
         j.SetCase(c);
     }},
    {"WordSliceDetail with loads",
     [](CWordStable& j) {
         // a distributed and a concentrated load of both states on every seismic mode, then the
         // slices after a Newmark movement (none, and the case's own)
         CCase* c = j.GetCase();
         const CCase kept = *c;
         for (int kind : {0, 1}) {
             auto* load = static_cast<CSpOverLoad*>(j.Site().pConditionList->CreateShape(SHAPE_OVERLOAD));
             load->m_nKind = kind;
             // Kind 0 spans x = 30 to 45, while kind 1 has both ends at 40 and so acts at one
             // point.
             load->m_dX1 = kind == 0 ? 30.0 : 40.0;
             load->m_dX2 = kind == 0 ? 45.0 : 40.0;
             load->m_dQ1 = load->m_dQ2 = 10.0;
             // The index is that of the last load in the list, read right after the load is
             // created, so each pass activates a different one.
             c->SetActive(SHAPE_OVERLOAD, j.Site().pConditionList->GetShapeSize(SHAPE_OVERLOAD) - 1, FALSE);
         }
         for (int quake : {0, 1, 2}) {
             c->SetQuake(quake);
             j.SetCase(c);
             j.m_nWordLine = 0;
             j.WordSliceDetail();
         }
         CNewmarkCommon newmark;
         newmark.m_pCase = c;
         newmark.m_pConditionList = j.Site().pConditionList;
         // The job outlives this local object, so the pointer is cleared before the lambda ends.
         // Otherwise it would point at a destroyed object.
         j.m_pNewmark = &newmark;
         j.WordSliceDetail();
         newmark.m_nResultState = 1;
         j.WordSliceDetail();
         j.m_pNewmark = nullptr;
         *c = kept;
         j.SetCase(c);
     }},
    {"WordSliceZahyo by mode and Newmark data",
     [](CWordStable& j) {
         // the standard and the ponding head, a start low on the page, and the moved arc with and
         // without slices
         for (int mode : {0, 1}) {
             j.m_nWordMode = mode;
             j.WordSliceZahyo();
             j.m_nWordLine = 36;
             j.WordSliceZahyoTable();
         }
         j.m_nWordMode = 0;
         CNewmarkCommon newmark;
         newmark.m_pCase = j.GetCase();
         newmark.m_pConditionList = j.Site().pConditionList;
         j.m_pNewmark = &newmark;
         j.WordSliceZahyo();
         newmark.m_nResultState = 1;
         j.WordSliceZahyo();
         j.m_pNewmark = nullptr;
     }},
    {"WordTansuiArc with and without strata, residual lines and seismic levels",
     [](CWordStable& j) {
         CTansuiArc pond;
         CTansuiData& data = *pond.GetTansuiData();
         // One level goes into the list of each direction, so both have a row to write.
         for (BOOL falling : {FALSE, TRUE}) {
             auto level = std::make_unique<CTansui>();
             level->m_dWL = 10.0, level->m_dMinFsN = 1.2, level->m_dMinFsQ = 1.0;
             data.AddTansui(falling, std::move(level));
         }
         data.m_aResidualLine[0] = {QStringLiteral("a"), {{0, 1}, {2, 3}}};
         data.m_aResidualLine[1] = {QStringLiteral("b"), {{0, 1}}};
         j.m_pWordTansuiArc = &pond;
         for (int variant = 0; variant < 3; ++variant) {
             // Variant 0 has strata and new water, variant 1 has new water and method code 1
             // without strata, and variant 2 has none of the three.
             data.GetTansuiBase()->m_nStrataFlag = variant == 0;
             data.m_nNewWater = variant != 2;
             data.SetMethodCode(variant == 1 ? 1 : 0);
             CWordTansui(j.Job()).WordTansuiArc();
         }
         // The last run has a single level with its default values and none for the falling
         // direction.
         data.ClearTansui();
         data.AddTansui(FALSE, std::make_unique<CTansui>());
         CWordTansui(j.Job()).WordTansuiArc();
         j.m_pWordTansuiArc = nullptr;
     }},
};

// The sites every writer runs on.
const std::function<SliceSite()> kSites[] = {
    [] { return SmallArc(); },
    [] {
        // Each factory returns its own site by value, so these changes do not reach the other
        // sites that start from SmallArc().
        SliceSite s = SmallArc();
        s.cs.SetQuake(1);
        s.cs.m_nCalcKind = CALC_BISHOP;
        return s;
    },
    [] {
        SliceSite s = ManySections(60);
        s.cs.SetQuake(2);
        s.cs.m_nCalcKind = CALC_JANBU;
        s.cs.m_nJanbuType = 0;
        return s;
    },
    [] {
        SliceSite s = SmallArc();
        s.cs.m_nCalcKind = CALC_PONDING;
        s.cs.m_nPonding = 1;
        s.cs.m_nWaterChange = 2;
        return s;
    },
    [] {
        SliceSite s = SmallArc();
        s.cs.m_nCalcKind = CALC_FELLENIUS_RA;
        BackCalculated(s, 1, true, 40.0);
        return s;
    },
    [] {
        SliceSite s = SmallArc();
        BackCalculated(s, 3, false, 10.0);
        return s;
    },
    [] {
        SliceSite s = SmallArc();
        s.cs.SetQuake(1);
        BackCalculated(s, 1, false, 10.0);
        return s;
    },
};

// Fields the formula field setter fills for every formula block although no block of the formula
// sources shows them yet (docs/word-templates.md): the legend texts and a few terms.
bool KnowinglySetField(const QString& entry) {
    static const QSet<QString> extra = {QStringLiteral("field α"),      QStringLiteral("field ΣＬ"),
                                        QStringLiteral("field ≦"),      QStringLiteral("field 判定"),
                                        QStringLiteral("field 添え字"), QStringLiteral("field Ｕ式２")};
    // the formula blocks of a method without blocks of the kind (e.g. the back-calculation of
    // Tschebotarioff, a seismic Bishop back-calculation) are named by their bare part
    static const QRegularExpression barePart(QStringLiteral("^block [０-９]+$"));
    // The pattern is anchored at both ends and takes full-width digits only: "block １２" passes,
    // but a name with a method prefix before the digits is still reported.
    if (barePart.match(entry).hasMatch())
        return true;
    return entry.startsWith(QStringLiteral("field ｓｔｒ")) || extra.contains(entry);
}

TEST(WordTemplateNames, EveryNameAWriterUsesIsInTheTemplate) {
    TemplateNames names;
    // Without the template's names every comparison below would be meaningless, so the test stops
    // here.
    ASSERT_TRUE(names.Read(kReportTemplate)) << qPrintable(kReportTemplate);
    std::set<std::string> wrote; // writers that inserted a block on some site
    for (const auto& makeSite : kSites) {
        SliceSite site = makeSite();
        Results results; // the result list of every site: its case in two seismic states
        results.Add(site, QStringLiteral("結果1"), 0, site.cs.m_nCalcKind, 1.2, 1.2)
            ->SetCFID(site.cs.GetCFID());
        results.Add(site, QStringLiteral("結果2"), 1, CALC_PONDING, 1.1, 1.2)->SetCFID(77);
        for (const Writer& writer : kWriters) {
            // A new job for each writer keeps the record to that writer's names, so a missing name
            // is reported under the right one.
            WordJob w(site, &results);
            writer.run(w.chapters);
            if (!w.server.blocks.empty())
                wrote.insert(writer.name);
            QStringList missing = names.Missing(w.server);
            missing.removeIf(KnowinglySetField);
            // An expectation that does not stop the test lets one run list the missing names of
            // all writers on all sites.
            EXPECT_TRUE(missing.isEmpty())
                << writer.name << ": " << qPrintable(missing.join(QStringLiteral(", ")));
        }
    }
    // Checked only after the last site, because many writers have nothing to write on some of
    // them. A writer that wrote nothing would otherwise pass with no names to compare.
    for (const Writer& writer : kWriters)
        EXPECT_TRUE(wrote.count(writer.name)) << writer.name << " wrote no block on any site";
}

} // namespace
