// The formula value fields and the safety-factor chapter on small built sites, recorded block by
// block: which formula blocks each kind of case gets (ordinary only, both states, seismic only,
// Bishop, Janbu with and without the crack water, SHIN-Janbu single slip, R/a), fields of an earlier
// case that are emptied, and that every block the rules can reach exists in its form.
#include "StableSites.h"
#include "TestSite.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <set>

namespace {

using namespace stablesites;

// A composite slip surface: an arc at the head, then a straight part to the toe.
SliceSite ArcThenLine() {
    // The last list holds the slip points: the curved head runs from x = 10 to x = 35, and one
    // long segment reaches the toe at x = 90. The R/a cases use this site because they need a
    // surface with a single arc.
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, {38, 28},
                     {{10, 50}, {20, 38}, {35, 30}, {90, 40}});
}

// One soil: every slice has the same C and φ.
SliceSite OneSoil() {
    // The slip surface begins and ends on the ground line, at (5, 50) and (95, 40), with (50, 8)
    // as its low point between them.
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, {}, {{5, 50}, {50, 8}, {95, 40}});
}

// Runs SetSikiItems directly on a field list, with no engine attached, so the test reads the texts
// themselves and not a record of printed blocks. The same writer and case are used again further
// down with two different targets, so the second half also shows that a repeated call replaces the
// earlier verdict.
TEST(StableSikiItems, FieldsOfTermsTheCaseHasNotAreEmptied) {
    SliceSite site = DeepArc();
    // -9.0e32 in a planned safety factor means that none is entered. Both are set to it so that
    // the fields of a target have nothing to show.
    site.cs.m_dPlanFs = site.cs.m_dPlanFsQuake = -9.0e32;
    site.cs.SetQuake(2);
    CLentSite lent(site.list.get());
    QStringList fields;
    CPrnStable w;
    w.Attach(*lent, nullptr, nullptr, &fields);
    w.SetCase(&site.cs);
    // Puts a visible leftover into the fields the formulas own. Without it a field that
    // SetSikiItems never touches would be empty from the start, and the checks below could not
    // tell that from a field it had cleared.
    for (int f : CPrnStable::SikiFieldIndices())
        fields[f] = QStringLiteral("stale");
    w.SetSikiItems();
    // These fields must be the empty string exactly. Fields 10 and 48 below are compared after
    // trimming, so a text made of blanks is accepted there.
    for (int f : {51, 54, 56, 64, 80, 83, 86, 92, 96, 105, 108})
        EXPECT_EQ(fields[f], QString()) << "field " << f;
    EXPECT_EQ(fields[10].trimmed(), QString());
    EXPECT_EQ(fields[48].trimmed(), QString());
    EXPECT_EQ(fields[3], QStringLiteral("   -"));
    EXPECT_EQ(fields[8], QStringLiteral("   -"));
    EXPECT_EQ(fields[100], QStringLiteral("ΣT"));
    EXPECT_EQ(fields[20], QStringLiteral("粘着力"));

    // the seismic-only case judges its seismic Fs (a missing Fs would pass) against the target
    auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
    // The two targets below are derived from this value, so the test stops here if the calculation
    // gave no seismic safety factor.
    ASSERT_GT(calc->m_dFsQ, 0.0);
    site.cs.m_nStableSide = 1;
    // The target is set 0.001 to either side of the calculated value. If the seismic Fs were
    // 1.100, a target of 1.101 would have to give OUT with the sign ＞, and 1.099 would have to
    // give OK. Taking the target from the result keeps the test independent of the exact Fs of the
    // site.
    site.cs.m_dAssumeFs = calc->m_dFsQ + 0.001;
    w.SetSikiItems();
    EXPECT_EQ(fields[79], QStringLiteral("...OUT"));
    EXPECT_EQ(fields[77], QStringLiteral("＞"));
    site.cs.m_dAssumeFs = calc->m_dFsQ - 0.001;
    w.SetSikiItems();
    EXPECT_EQ(fields[79], QStringLiteral("...OK"));
}

// The R/a terms keep separate values for an arc at either end of the surface, but the sheet has
// one set of first places. The test takes the terms from a calculation of its own and checks that
// whichever arc exists is printed in those places.
TEST(StableSikiItems, OneArcOfTheRaCorrectionFillsTheFirstPlaces) {
    SliceSite site = ArcThenLine();
    site.cs.m_nCalcKind = CALC_FELLENIUS_RA;
    site.cs.SetQuake(1);
    CLentSite lent(site.list.get());
    QStringList fields;
    CPrnStable w;
    w.Attach(*lent, nullptr, nullptr, &fields);
    w.SetCase(&site.cs);
    // Made from the same case as the writer's own fields, so its terms are the expected values for
    // the texts compared below.
    auto calc = w.MakeCalc(nullptr, CPrnStable::calcFs);
    ASSERT_EQ(calc->m_nBuild, 0);
    const CSliceList::RaTerms& ra = calc->m_list.GetRaTerms();
    const int layout = ra.ArmLayout();
    // The choice of terms below distinguishes layout 2 from the other one-arc layout. Layout 0
    // would make it meaningless, hence the fatal check.
    ASSERT_NE(layout, 0) << "one arc only";
    // Filled beforehand so that the layout 2 branch at the end can prove they were cleared.
    for (int f : {53, 54, 56, 59, 62, 65})
        fields[f] = QStringLiteral("stale");
    w.SetSikiItems();
    // Index into the dS, dT and dTe arrays for the arc that exists: 2 in layout 2, otherwise 0.
    // Index 1 is read directly below because its place on the sheet does not depend on the layout.
    const int zone = layout == 2 ? 2 : 0;
    // Formats the expected number with the writers' own formatter, given a width and a class, so a
    // wrong width or number of decimals fails as well as a wrong value. FormatNum returns its text
    // through the fourth argument.
    const auto num = [](double v, int width, int cls) {
        QString s;
        CPrnDVK::FormatNum(v, width, cls, s, 1);
        return s;
    };
    // With layout 2 the values a2 and r2 move into the fields that a1 and r1 would otherwise take.
    EXPECT_EQ(fields[52], num(layout == 2 ? ra.a2 : ra.a1, 8, 33));
    EXPECT_EQ(fields[51], num(layout == 2 ? ra.r2 : ra.r1, 8, 34));
    EXPECT_EQ(fields[55], num(ra.dS[zone], 11, 28));
    // One field carries the sum of two terms, dT and dTe, so a text made from dT alone is not
    // enough when dTe differs from zero.
    EXPECT_EQ(fields[64], num(ra.dT[zone] + ra.dTe[zone], 11, 29));
    EXPECT_EQ(fields[57], num(ra.dS[1], 11, 28));
    if (layout == 2) {
        // The arc has moved to the first places, so the fields that would repeat it in the second
        // places must be blank.
        for (int f : {53, 54, 56, 59, 62, 65})
            EXPECT_EQ(fields[f], QString()) << "field " << f;
    }
    // The recalculation reports the same layout as the terms, which ties the formulas it selects
    // to the fields filled above.
    EXPECT_EQ(w.RecalcFsPr(), layout);
}

// Prints the whole chapter for one case at a time and compares the recorded keys, written as form
// name, colon and block ids. The wanted keys are a sequence with other blocks allowed between
// them, so a case lists the blocks that characterise it and not the full chapter.
TEST(StableFsPr, ChapterBlocksByKindOfCase) {
    // kind goes into m_nCalcKind and quake into SetQuake, where 0 is ordinary only, 1 both states
    // and 2 seismic only. pFsN and pFsQ are the planned factors of the ordinary and the seismic
    // state. want must occur in the given order; absent must not occur anywhere.
    struct Case {
        const char* name;
        std::function<SliceSite()> site;
        int kind, quake;
        double pFsN, pFsQ;
        std::vector<const char*> want;
        std::vector<const char*> absent;
    };
    const double none = -9.0e32;
    // Neighbouring entries differ in few inputs, so a failure points at the rule. The first has no
    // planned factor and must lack FsPrRuBun block 3; the second has 1.2 and must show it. The
    // one-soil site takes SlideSum blocks 0, 1 and 3 where DeepArc takes 4, 5 and 7. A
    // seismic-only case whose planned factor belongs to the ordinary state gets no restraint-force
    // blocks, since the state it calculates has no target. A key listed several times, such as
    // SetReturn or Midasi.zfm:0, marks several places in the sequence.
    const Case cases[] = {
        {"ordinary Fellenius without p.Fs",
         [] { return DeepArc(); },
         0,
         0,
         none,
         none,
         {"FsPrRuBun.zfm:1", "SlideSum.zfm:4", "SlideSum.zfm:5", "SlideSum.zfm:7", "FsPrRuBun.zfm:2",
          "FelleNo.zfm:2", "FelleNo.zfm:4"},
         {"Midasi.zfm:0", "FsPrRuBun.zfm:3", "SetReturn"}},
        {"ordinary Fellenius with p.Fs, one soil",
         [] { return OneSoil(); },
         0,
         0,
         1.2,
         none,
         {"SlideSum.zfm:0", "SlideSum.zfm:1", "SlideSum.zfm:3", "FelleNo.zfm:0", "FelleNo.zfm:4", "SetReturn",
          "FsPrRuBun.zfm:3", "PrFelleNo.zfm:0", "PrFelleNo.zfm:6"},
         {"Midasi.zfm:0"}},
        {"both states",
         [] { return DeepArc(); },
         0,
         1,
         1.2,
         1.0,
         {"FsPrRuBun.zfm:6", "Genba.zfm:2",     "SlideSum.zfm:4", "SlideSum.zfm:6",   "Midasi.zfm:0",
          "FsPrRuBun.zfm:7", "FelleNo.zfm:2",   "Midasi.zfm:0",   "FsPrRuBun.zfm:8",  "FelleNo.zfm:3",
          "SetReturn",       "FelleNo.zfm:5",   "SetumeiT.zfm:5", "SetReturn",        "Midasi.zfm:0",
          "FsPrRuBun.zfm:9", "PrFelleNo.zfm:0", "Midasi.zfm:0",   "FsPrRuBun.zfm:10", "PrFelleNo.zfm:1",
          "PrFelleNo.zfm:7"},
         {"FelleNo.zfm:4"}},
        {"seismic-only Fellenius with the ordinary p.Fs only",
         [] { return DeepArc(); },
         0,
         2,
         1.2,
         none,
         {"FsPrRuBun.zfm:1", "FsPrRuBun.zfm:8", "FelleNo.zfm:3", "FelleNo.zfm:5", "SetumeiT.zfm:9"},
         {"FsPrRuBun.zfm:7", "FsPrRuBun.zfm:9", "FsPrRuBun.zfm:10", "FsPrRuBun.zfm:3", "Midasi.zfm:0"}},
        {"seismic-only Bishop prints both states",
         [] { return DeepArc(); },
         4,
         2,
         none,
         1.0,
         {"FsPrRuBun.zfm:7", "KaniBishop.zfm:0", "FsPrRuBun.zfm:8", "KaniBishop.zfm:1", "KaniBishop.zfm:3",
          "SetumeiT.zfm:6", "SetumeiT.zfm:7", "SetReturn", "FsPrRuBun.zfm:10", "PrKaniBishop.zfm:1",
          "PrKaniBishop.zfm:12"},
         {"FsPrRuBun.zfm:1", "SlideSum.zfm:0", "SlideSum.zfm:4"}},
        {"R/a with one arc",
         [] { return ArcThenLine(); },
         3,
         0,
         1.2,
         none,
         {"FsPrRuBun.zfm:2", "FelleCorrRA.zfm:2", "FelleCorrRA.zfm:4", "FelleCorrRA.zfm:6",
          "PrFelleCorrRA.zfm:8", "PrFelleCorrRA.zfm:6"},
         {}},
    };
    for (const Case& c : cases) {
        // A new site for each entry, because the settings below are written into its case and
        // would carry over into the next one.
        SliceSite site = c.site();
        site.cs.m_nCalcKind = c.kind;
        site.cs.SetQuake(c.quake);
        site.cs.m_dPlanFs = c.pFsN;
        site.cs.m_dPlanFsQuake = c.pFsQ;
        const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintFsPr(); });
        QString missing;
        // InOrder hands back through missing what it could not find, so the message names the
        // block as well as the case.
        EXPECT_TRUE(InOrder(r.keys, c.want, &missing)) << c.name << ": " << missing.toStdString();
        for (const char* a : c.absent)
            EXPECT_FALSE(Has(r.keys, a)) << c.name << ": " << a;
    }
}

// Compares a surface without a crack against one with a water-filled crack. Two places must change
// together: the second block is 4 or 5, and the closing pair, put as one entry with two ids, is
// 2,6 or 2,7.
TEST(StableFsPr, JanbuSecondBlockFollowsTheCrackAndItsWater) {
    struct Case {
        const char* name;
        bool crack, water;
        std::vector<const char*> want;
    };
    const Case cases[] = {
        {"no crack", false, false, {"KaniJanbu.zfm:0", "KaniJanbu.zfm:4", "KaniJanbu.zfm:2,6"}},
        {"crack with water", true, true, {"KaniJanbu.zfm:0", "KaniJanbu.zfm:5", "KaniJanbu.zfm:2,7"}},
    };
    for (const Case& c : cases) {
        SliceSite site = HeadLeft();
        site.cs.m_nCalcKind = CALC_JANBU;
        site.cs.m_nJanbuType = 0;
        site.cs.SetQuake(0);
        // The depth is set in the crack case alone, so the other entry keeps the value the site
        // was built with.
        if (c.crack)
            site.cs.m_dCrackDepth1 = 9.0;
        site.cs.m_bCrackWater = c.water ? 1 : 0;
        // The water height is given in both entries. The case without a crack therefore also shows
        // that a height by itself does not bring in the water blocks.
        site.cs.m_dCrackWater = 4.0;
        const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintFsPr(); });
        QString missing;
        EXPECT_TRUE(InOrder(r.keys, c.want, &missing)) << c.name << ": " << missing.toStdString();
        // Either block may turn up, depending on the entry, and both must be put with mode 0. That
        // one of them was printed at all is already settled by the ordered check above.
        for (const Block& b : r.blocks)
            if (b.Is("KaniJanbu.zfm", "4") || b.Is("KaniJanbu.zfm", "5")) {
                EXPECT_EQ(b.mode, 0) << c.name;
            }
    }
}

// Calls the formula part directly and not the whole chapter, so the wanted list starts at the
// ShinJanbu sheet itself. The planned factors are cleared, which leaves the safety-factor formulas
// as the subject.
TEST(StableFsPr, ShinJanbuSingleSlipSeismicFormula) {
    SliceSite site = HeadLeft();
    site.cs.m_nCalcKind = CALC_SHIN_JANBU;
    site.cs.m_nShinJanbuType = 2;
    site.cs.m_dCrackDepth2 = 9.0;
    site.cs.SetQuake(1);
    site.cs.m_dPlanFs = site.cs.m_dPlanFsQuake = -9.0e32;
    // The last argument names the fields to record with each block. Field 81 has to be among them
    // because it is looked up with at() below.
    const Recorded r = RecordBlocks(site, [](CPrnStable& w) { w.PrintFsSiki(1, 1); }, 0, {80, 81});
    QString missing;
    EXPECT_TRUE(InOrder(r.keys,
                        {"ShinJanbu.zfm:5", "Gyokan.zfm:1", "ShinJanbu.zfm:12", "SetReturn",
                         "ShinJanbu2.zfm:3", "ShinJanbu.zfm:11", "ShinJanbu.zfm:14", "ShinJanbu.zfm:10",
                         "ShinJanbu.zfm:15", "SetReturn", "ShinJanbu.zfm:9"},
                        &missing))
        << missing.toStdString();
    for (const Block& b : r.blocks)
        if (b.Is("ShinJanbu.zfm", "12")) {
            EXPECT_FALSE(b.field.at(81).trimmed().isEmpty())
                << "the active earth pressure of the collapse zone";
        }
}

// The case is set to both states, yet the wanted blocks are those of the ordinary-only Fellenius
// case above: SlideSum 4, FsPrRuBun 2 and FelleNo 2. The flag decides whether the back-calculated
// strength is put in front of them.
TEST(StableFsPr, RepeatedArcVariantPrintsOneStateOfOneArc) {
    struct Case {
        const char* name;
        bool withCFai;
        std::vector<const char*> want;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"minimum-Fs arc with the back-calculated strength",
         true,
         {"CFaiCase.zfm:8", "EnkoKekka2.zfm:10", "CFaiRelay.zfm:3", "SetReturn", "FsPrRuBun.zfm:14",
          "SlideSum.zfm:4", "FsPrRuBun.zfm:2", "FelleNo.zfm:2", "FelleNo.zfm:4"},
         {}},
        {"selected arc",
         false,
         {"FsPrRuBun.zfm:14", "SlideSum.zfm:4", "FsPrRuBun.zfm:2", "FelleNo.zfm:2"},
         {"CFaiRelay.zfm:3", "CFaiCase.zfm:8"}},
    };
    for (const Case& c : cases) {
        SliceSite site = DeepArc();
        site.cs.SetQuake(1);
        const bool withCFai = c.withCFai;
        const Recorded r = RecordBlocks(site, [withCFai](CPrnStable& w) { w.PrintCFaiEnko(withCFai); });
        QString missing;
        EXPECT_TRUE(InOrder(r.keys, c.want, &missing)) << c.name << ": " << missing.toStdString();
        for (const char* a : c.absent)
            EXPECT_FALSE(Has(r.keys, a)) << c.name << ": " << a;
        // In the chapter test block 10 heads the seismic restraint-force formulas. Neither variant
        // may reach that part.
        EXPECT_FALSE(Has(r.keys, "FsPrRuBun.zfm:10")) << c.name << ": no restraint-force half";
    }
}

// The block ids of every form in the program's form folder.
std::map<QString, std::set<QString>> FormBlocks() {
    // Reads the ids out of the form files as text, without loading the forms through the print
    // engine. A form in which the pattern matches nothing gets no entry, and the lookup in the
    // test below then treats its blocks as not found.
    std::map<QString, std::set<QString>> forms;
    const QDir dir(QStringLiteral(DVK_PROGRAM_FORMS));
    static const QRegularExpression id(QStringLiteral("<block id=\"(\\d+)\""));
    for (const QString& name : dir.entryList({QStringLiteral("*.zfm")})) {
        QFile f(dir.filePath(name));
        // An EXPECT, because the fatal ASSERT macros can be used only in functions that return
        // void. A file that fails to open is reported and the scan goes on.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = id.globalMatch(text); it.hasNext();)
            forms[name].insert(it.next().captured(1));
    }
    return forms;
}

// Prints nothing: it calls the block rules with the combinations of their arguments, collects the
// ids they return and looks them up in the form files. A rule changed without its form, or a form
// without its rule, shows up here even if no sample case reaches the combination.
TEST(StableForms, EveryBlockTheRulesReachExists) {
    const auto forms = FormBlocks();
    // Collected and reported once at the end, so one run lists the full set, sorted and without
    // repeats.
    std::set<QString> missing;
    // Accepts a comma-separated list, because the rules may return several ids in one string or
    // none. If r1 is "2" and r2 and r3 are empty, the caller passes "0,2,,"; the empty parts are
    // skipped and 0 and 2 are looked up.
    const auto need = [&](const QString& form, const QString& ids) {
        for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto f = forms.find(form);
            if (f == forms.end() || !f->second.count(id.trimmed()))
                missing.insert(form + QLatin1Char(':') + id.trimmed());
        }
    };
    QStringList fields;
    // The form names and rules are asked with the kind as an argument, so an empty site and no
    // engine are enough.
    const CSite noSite;
    CPrnStable w;
    w.Attach(noSite, nullptr, nullptr, &fields);
    struct Kind {
        int kind, variant;
    };
    // Kind 1 is entered with its variants 0 to 5, the others with variant -1. That makes 9 + 6 =
    // 15 entries.
    std::vector<Kind> kinds;
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        kinds.push_back({k, -1});
    for (int v = 0; v < 6; ++v)
        kinds.push_back({1, v});
    for (const Kind& k : kinds) {
        // The last argument picks the sheet of the method: 0 the Fs formulas, 1 the restraint
        // force, 3 the check and 4 the back-calculation.
        const QString fs = w.GetSikiFormName(k.kind, k.variant, 0);
        const QString pr = w.GetSikiFormName(k.kind, k.variant, 1);
        const QString ru = w.GetSikiFormName(k.kind, k.variant, 2);
        const QString chk = w.GetSikiFormName(k.kind, k.variant, 3);
        const QString back = w.GetSikiFormName(k.kind, k.variant, 4);
        const QString bas = w.GetSikiFormName(k.kind, k.variant, 5);
        for (int quake = 0; quake < 3; ++quake)
            for (int t = 0; t < 4; ++t) {
                for (bool uOff : {false, true}) {
                    QString r1, r2, r3;
                    CPrnStable::RuSikiBlockRule(k.kind, quake, uOff, t, r1, r2, r3);
                    need(ru, QStringLiteral("0,") + r1 + QLatin1Char(',') + r2 + QLatin1Char(',') + r3);
                }
                for (bool water : {false, true}) {
                    int a = 0, b = 0, c = 0;
                    // The three quake settings become two flags: 0 gives false and false, 1 gives
                    // true and false, 2 gives true and true.
                    CPrnStable::BasSikiBlockRule(k.kind, water, quake != 0, quake == 2, t, a, b, c);
                    need(bas, QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c));
                }
            }
        // the single-case derivation (kinds without a back-calculation sheet have none)
        if (k.kind != 7)
            for (int x = 0; x < 2; ++x)
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < (k.kind == 6 ? 4 : 1); ++t) {
                        int k0 = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0;
                        // One call returns ids for two sheets. k1, k3 and k4 belong to the
                        // method's own back-calculation sheet; k0 and k2 belong to the shared
                        // sheet, CFaiDec2 when u is 1 and CFaiDec otherwise.
                        CPrnStable::CFaiDecBlockRule(k.kind, x, u, t, k0, k1, k2, k3, k4);
                        need(back, QStringLiteral("%1,%2,%3").arg(k1).arg(k3).arg(k4));
                        need(u == 1 ? QStringLiteral("CFaiDec2.zfm") : QStringLiteral("CFaiDec.zfm"),
                             QStringLiteral("1,%1,%2").arg(k0).arg(k2));
                    }
        // For one kind this makes 2 · 3 · 4 · 3 = 72 combinations, each with 8 settings of the
        // three flags for the Fs rule and 2 values of bunbo for the restraint-force rule. Nothing
        // is filtered out, so a rule has to name an existing block for unusual mixes too.
        for (int q = 0; q < 2; ++q)
            for (int quake = 0; quake < 3; ++quake)
                for (int t = 0; t < 4; ++t)
                    for (int ra = 0; ra < 3; ++ra) {
                        for (bool groups : {false, true})
                            for (bool uOff : {false, true})
                                for (bool water : {false, true}) {
                                    QString a, b;
                                    CPrnStable::FsSikiBlockRule(k.kind, q, groups, uOff, ra, quake, water, t,
                                                                a, b);
                                    need(fs, a);
                                    need(fs, b);
                                    // the check of a back-calculation case takes the first block
                                    need(chk, a);
                                }
                        for (int bunbo = 0; bunbo < 2; ++bunbo) {
                            int p1 = 0, p2 = 0, p3 = 0;
                            CPrnStable::PrSikiBlockRule(k.kind, q, bunbo, ra, quake, t, p1, p2, p3);
                            need(pr, QString::number(p1));
                            // A negative p2 means there is no second block. Looked up as it
                            // stands, it would be reported as a block id that no form has.
                            if (p2 >= 0)
                                need(pr, QString::number(p2));
                            need(pr, QString::number(p3));
                        }
                    }
        // the blocks the formula chapters place by name
        switch (k.kind) {
        // These ids do not come from the rules above, so they have to be kept in step by hand with
        // the code that prints them.
        case 1:
            need(fs, QStringLiteral("6"));
            need(bas, QStringLiteral("7"));
            break;
        case 3:
            need(fs, QStringLiteral("6"));
            break;
        case 5:
            need(fs, QStringLiteral("4,5"));
            break;
        case 6:
            need(fs, QStringLiteral("10,11,12,13,14,15"));
            need(pr, QStringLiteral("14,15"));
            need(ru, QStringLiteral("11,12"));
            need(back, QStringLiteral("10,11"));
            need(bas, QStringLiteral("11,13"));
            break;
        case 7:
            need(fs, QStringLiteral("10"));
            break;
        default:
            break;
        }
    }
    // the back-calculation sheets of a seismic record: the blocks of the linear kinds
    for (const auto& form : forms)
        if (const QString& name = form.first; name.startsWith(QLatin1String("CFai1")))
            for (int x = 0; x < 2; ++x)
                for (int u = 0; u < 2; ++u) {
                    // The sheets are found by their name prefix in the folder, so a further CFai1
                    // form is checked without a change here. k0 and k2 are left out because the
                    // loop over the kinds has already asked for them with kind 0.
                    int k0 = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0;
                    CPrnStable::CFaiDecBlockRule(0, x, u, 0, k0, k1, k2, k3, k4);
                    need(name, QStringLiteral("%1,%2,%3").arg(k1).arg(k3).arg(k4));
                }
    // and the SHIN-Janbu sheet of a slip surface back-calculated throughout
    for (int x = 0; x < 2; ++x)
        for (int t = 0; t < 4; ++t) {
            // u stays at 1 here while x and t run through their values. Blocks 10 and 11 are added
            // to each lookup because the rule does not return them.
            int k0 = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0;
            CPrnStable::CFaiDecBlockRule(6, x, 1, t, k0, k1, k2, k3, k4);
            need(QStringLiteral("CFai0ShinJanbu2.zfm"),
                 QStringLiteral("%1,%2,%3,10,11").arg(k1).arg(k3).arg(k4));
        }
    // Kind 10 is not in the list of kinds above, so its sheet is asked for separately.
    need(w.GetSikiFormName(10, -1, 5), QStringLiteral("0,1"));
    need(QStringLiteral("CFaiDec.zfm"), QStringLiteral("0,2,8,10,11"));
    need(QStringLiteral("PCommon.zfm"), QStringLiteral("0,1"));
    need(QStringLiteral("SetumeiT.zfm"), QStringLiteral("5,6,9"));
    need(QStringLiteral("LegendOverLoad.zfm"), QStringLiteral("0,1,3,4,6,7,8,9,10,12"));
    need(QStringLiteral("CFaiCase.zfm"), QStringLiteral("0,1,2,5,6,8"));
    // the summary: section sums head 6J + 3S, row + 1, foot + 2
    for (const char* form : {"KaniReport2.zfm", "KaniReport3Sum.zfm"})
        for (int j = 0; j < 2; ++j)
            for (int s = 0; s < 2; ++s)
                for (int d = 0; d < 3; ++d)
                    need(QLatin1String(form), QString::number(6 * j + 3 * s + d));
    need(QStringLiteral("KaniReportRA.zfm"), QStringLiteral("0,1,2,3,4,5,6"));
    need(QStringLiteral("KaniReport.zfm"), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"));
    // Continues the ids of the loop above, whose highest is 6 · 1 + 3 · 1 + 2 = 11.
    need(QStringLiteral("KaniReport2.zfm"), QStringLiteral("12,13"));
    need(QStringLiteral("KaniReport3.zfm"), QStringLiteral("8,9,10,11,12,13,15"));
    need(QStringLiteral("KaniReportRv.zfm"), QStringLiteral("4,5,8,10,11,12,14,15"));
    need(QStringLiteral("KaniReportTakuchi.zfm"), QStringLiteral("0,1,2,11,12"));
    need(QStringLiteral("Picture.zfm"), QStringLiteral("3,14,15"));
    // the safety-factor chapter
    need(QStringLiteral("FsPrRuBun.zfm"), QStringLiteral("1,2,3,6,7,8,9,10,14"));
    // Four groups of four consecutive blocks, which together cover the ids 0 to 15.
    for (int b : {0, 4, 8, 12})
        for (int d = 0; d < 4; ++d)
            need(QStringLiteral("SlideSum.zfm"), QString::number(b + d));
    need(QStringLiteral("FillJouken.zfm"), QStringLiteral("0,1,2"));
    need(QStringLiteral("ShinJanbu2.zfm"), QStringLiteral("0,1,2,3,4,6,7,8,9"));
    need(QStringLiteral("Genba.zfm"), QStringLiteral("2"));
    need(QStringLiteral("CFaiRelay.zfm"), QStringLiteral("3"));
    need(QStringLiteral("EnkoKekka2.zfm"), QStringLiteral("10"));
    EXPECT_TRUE(missing.empty())
        << QStringList(missing.begin(), missing.end()).join(QLatin1Char(' ')).toStdString();
}

} // namespace
