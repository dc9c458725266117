// The critical-circle searches of the published slope problems, run with the real engine (simplified
// Bishop, 25 slices): the least Fs found must lie within the problem's tolerance of its reference, and
// the search must give the same result with one thread and with all.
#include "BenchmarkSections.h"
#include "EngineFixture.h"

#include <ArcCase.h>
#include <CircleCalc.h>
#include <RepeatEngine.h>
#include <RepeatList.h>
#include <RepeatSearch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct SearchCheck {
    const char* id;
    double x0, y0, x1, y1; // centre range
    double base;           // arcs stay above this elevation (the bottom of the section)
    double reference;
    double tol; // relative
};

// Centre ranges of the problems' search checks (21 x 21 centres); Arai & Tagyo gives none, so a range
// around the slope is searched. Depths below the ground under each centre: 0 to 15 m, 11 circles.
const SearchCheck kChecks[] = {
    {"acads-1a", 22.8, 42.3, 43.7, 62.6, 20.0, 0.99, 0.015},
    {"acads-1c", 25.0, 35.0, 50.0, 60.0, 20.0, 1.40, 0.02},
    {"arai-tagyo-1", 10.0, 30.0, 40.0, 60.0, 0.0, 1.41, 0.015},
};

ArcSetSpec SpecOf(const SearchCheck& c) {
    ArcSetSpec s;
    s.nKind = 1;
    s.xs = c.x0, s.xe = c.x1, s.xp = (c.x1 - c.x0) / 20.0;
    s.ys = c.y0, s.ye = c.y1, s.yp = (c.y1 - c.y0) / 20.0;
    s.ss = 0.0, s.se = 15.0, s.sp = 1.5;
    return s;
}

CCalcParams Bishop25() {
    CCalcParams p;
    p.nCalcKind = 4;
    p.nQuake = 0;
    p.nSliceCount = 25;
    return p;
}

std::shared_ptr<CSearchContext> ContextOf(const SearchCheck& c, int threads) {
    auto sec = std::make_shared<CCalcSection>(bench::MakeSection(c.id));
    EXPECT_EQ(sec->Prepare(), 1);
    return MakeSearchContext(sec, Bishop25(), 2, threads);
}

SearchOutcome RunCheck(const SearchCheck& c, int threads, SearchConstraints* used = nullptr) {
    auto ctx = ContextOf(c, threads);
    SearchConstraints k;
    k.ground = ctx->ground;
    k.bRangeY = true;
    k.yMin = c.base;
    k.yMax = 1e6;
    if (used)
        *used = k;
    SearchOptions opt;
    opt.nThreads = threads;
    return RunSearch(SpecOf(c), k, ctx->factory, opt, nullptr);
}

// A repeat list with one centre range set in one arc case, bound to a search context.
struct ArcSite {
    CRepeatList list;
    CArcCase arcCase;
    CArcSetRadius* set = nullptr;
    ArcSite(const ArcSetSpec& arcSpec, std::shared_ptr<CSearchContext> ctx) {
        arcCase.Init(&list);
        list.AddArc(arcSpec.nKind);
        arcCase.Add(CArcSet::kindArc);
        arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
        set = list.GetArcSet(0);
        set->FromSpec(arcSpec);
        set->SetDataPtr(nullptr, nullptr, &arcCase, &list);
        set->SetSearchContext(std::move(ctx));
    }
};

class RepeatProblems : public ::testing::TestWithParam<SearchCheck> {};

} // namespace

TEST_P(RepeatProblems, LeastFsWithinTolerance) {
    FpTrapGuard traps; // also in the worker threads, which inherit the environment
    const SearchCheck& c = GetParam();
    const SearchOutcome o = RunCheck(c, 0);
    ASSERT_EQ(o.nStatus, 0);
    ASSERT_GE(o.main.iBest, 0);
    ASSERT_TRUE(o.bRefined);
    const CentreResult& bc = o.main.centres[static_cast<size_t>(o.main.iBest)];
    const double grid = bc.arcs[static_cast<size_t>(bc.iBest)].v.fs;
    const double fs = o.refined.v.fs;
    const double diff = (fs - c.reference) / c.reference;
    std::printf("[ search   ] %-13s expected %.4f  actual %.4f (grid %.4f)  difference %+.2f %% (tol %.1f %%)"
                "  circle (%.3f, %.3f) R %.3f, %d circles\n",
                c.id, c.reference, fs, grid, 100.0 * diff, 100.0 * c.tol, o.refined.circle.xc,
                o.refined.circle.yc, o.refined.circle.r, o.nEvaluated);
    EXPECT_LE(std::fabs(diff), c.tol);
    EXPECT_LE(fs, grid);
}

// The refined minimum does not depend on how the trial circles of a centre are ruled: by radius or by
// depth below the ground, the searches end on the same critical circle within 0.05 %.
TEST_P(RepeatProblems, RadiusAndDepthRulesRefineToTheSameMinimum) {
    const SearchCheck& c = GetParam();
    ArcSetSpec byRadius = SpecOf(c);
    byRadius.nKind = 0;
    byRadius.ss = 2.0, byRadius.se = c.y1 - c.base, byRadius.sp = (byRadius.se - byRadius.ss) / 12.0;
    double fs[2];
    int i = 0;
    for (const ArcSetSpec& arcSet : {SpecOf(c), byRadius}) {
        auto ctx = ContextOf(c, 0);
        SearchConstraints k;
        k.ground = ctx->ground;
        k.bRangeY = true;
        k.yMin = c.base;
        k.yMax = 1e6;
        const SearchOutcome o = RunSearch(arcSet, k, ctx->factory, SearchOptions{}, nullptr);
        ASSERT_TRUE(o.bRefined);
        fs[i++] = o.refined.v.fs;
    }
    std::printf("[ rules    ] %-13s depth-ruled %.5f radius-ruled %.5f (%+.3f %%)\n", c.id, fs[0], fs[1],
                100.0 * (fs[1] - fs[0]) / fs[0]);
    EXPECT_NEAR(fs[0], fs[1], 0.0005 * fs[0]);
}

TEST_P(RepeatProblems, SameResultWithOneAndAllThreads) {
    const SearchCheck& c = GetParam();
    const SearchOutcome a = RunCheck(c, 1), b = RunCheck(c, 0);
    ASSERT_EQ(a.main.centres.size(), b.main.centres.size());
    EXPECT_EQ(a.main.iBest, b.main.iBest);
    for (size_t i = 0; i < a.main.centres.size(); ++i) {
        const auto& ca = a.main.centres[i].arcs;
        const auto& cb = b.main.centres[i].arcs;
        ASSERT_EQ(ca.size(), cb.size());
        for (size_t j = 0; j < ca.size(); ++j)
            ASSERT_EQ(std::memcmp(&ca[j].v, &cb[j].v, sizeof(CircleValues)), 0)
                << "centre " << i << " arc " << j;
    }
    EXPECT_EQ(std::memcmp(&a.refined, &b.refined, sizeof(SearchArcResult)), 0);
}

INSTANTIATE_TEST_SUITE_P(Published, RepeatProblems, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<SearchCheck>& i) {
                             std::string n = i.param.id;
                             for (char& ch : n)
                                 if (ch == '-')
                                     ch = '_';
                             return n;
                         });

// A critical circle that needs the slope: with a pass line left of the toe, a no-pass line through the
// free critical circle, or the foundation under the toe made non-passing, the reported critical circle
// obeys the constraint and is no better than the free one.
TEST(RepeatProblemsConstraints, CriticalCircleObeysEveryConstraint) {
    const SearchCheck& c = kChecks[0];
    SearchConstraints free;
    const SearchOutcome o = RunCheck(c, 0, &free);
    ASSERT_TRUE(o.bRefined);
    const TrialCircle crit = o.refined.circle;
    const SlipArc arc = o.refined.arc;

    std::vector<std::pair<const char*, SearchConstraints>> cases;
    SearchConstraints k = free;
    k.passLines.push_back({{arc.xl - 3.0, 15.0}, {arc.xl - 3.0, 30.0}});
    cases.emplace_back("pass line", k);
    k = free;
    k.notLines.push_back({{0.5 * (arc.xl + arc.xr), 18.0}, {0.5 * (arc.xl + arc.xr), 40.0}});
    cases.emplace_back("no-pass line", k);
    k = free;
    k.notPassPolygons.push_back({{20, 20}, {40, 20}, {40, 25.2}, {20, 25.2}});
    cases.emplace_back("non-passing stratum", k);

    auto ctx = ContextOf(c, 0);
    for (const auto& [name, kk] : cases) {
        SCOPED_TRACE(name);
        SlipArc a;
        ASSERT_NE(CheckCircle(crit, kk, a), circleOk) << "the free critical circle must violate the fixture";
        SearchOptions opt;
        const SearchOutcome r = RunSearch(SpecOf(c), kk, ctx->factory, opt, nullptr);
        ASSERT_EQ(r.nStatus, 0);
        ASSERT_TRUE(r.bRefined);
        EXPECT_EQ(CheckCircle(r.refined.circle, kk, a), circleOk);
        for (const CentreResult& cr : r.main.centres)
            for (const SearchArcResult& s : cr.arcs)
                ASSERT_EQ(CheckCircle(s.circle, kk, a), circleOk);
        EXPECT_GE(r.refined.v.fs, o.refined.v.fs);
    }
}

// Back-calculation by arcs (ordinary Fellenius, where C and tan phi lie on a straight line): a circle's
// C and phi taken for a registered C on the line between its intercepts give back the assumed Fs.
TEST(RepeatProblemsBackCalc, RegisteredCGivesTheAssumedFs) {
    CCalcParams p;
    p.nSliceCount = 25;
    const double fs0 = 1.2;
    ArcSetSpec arcSpec = SpecOf(kChecks[0]);
    arcSpec.xp *= 5, arcSpec.yp *= 5; // a coarse grid is enough here
    ArcSite site(arcSpec, nullptr);
    CArcCase& arcCase = site.arcCase;
    arcCase.GetKey().m_nFormula = 0;
    arcCase.GetKey().m_dAssumedFs = fs0;
    arcCase.m_nBackCalc = 1;
    arcCase.SetGyaku(0, 1);
    site.set->SetSearchContext(MakeArcCaseContext(bench::MakeSection("acads-1a"), p, arcCase));
    CRepMesh* mesh = site.set->Keisan();
    ASSERT_NE(mesh, nullptr);
    CRepMeshPoint* crit = arcCase.GetMinFsMeshPoint();
    ASSERT_NE(crit, nullptr);
    ASSERT_GT(crit->m_dC0, 0.0);
    ASSERT_GT(crit->m_dTanFai0, 0.0);

    arcCase.m_nCFaiRegistered = 1;
    arcCase.m_dRegC = 0.5 * crit->m_dC0;
    arcCase.CalcCFai();
    EXPECT_DOUBLE_EQ(crit->m_dC, arcCase.m_dRegC);
    EXPECT_DOUBLE_EQ(crit->m_dFsRef, fs0);

    CCalcSection check = bench::MakeSection("acads-1a");
    check.GetStratumRef(0).dC = crit->m_dC;
    check.GetStratumRef(0).dPhi = crit->m_dFai;
    ASSERT_EQ(check.Prepare(), 1);
    p.nCalcKind = 0;
    CCircleCalc calc(check, p);
    CCircleResult r;
    ASSERT_EQ(calc.Evaluate(crit->m_dX, crit->m_dY, crit->m_dR, r), 0);
    EXPECT_NEAR(r.dFsN, fs0, 1e-9);

    // The registered phi gives the matching C.
    arcCase.m_nCFaiRegistered = 0;
    arcCase.m_dRegFai = crit->m_dFai;
    const double c = crit->m_dC;
    arcCase.CalcCFai();
    EXPECT_NEAR(crit->m_dC, c, 1e-9);
}

// Every kind of centre range searched through Keisan on problem 1(a): circles of the kind only, the
// critical one no better than the free minimum of the slope (0.9855 at 25 slices).
TEST(RepeatProblemsKinds, EachKindSearchesItsOwnCircles) {
    FpTrapGuard traps;
    auto ctx = ContextOf(kChecks[0], 0);
    const RepPoint toe{30, 25}, crest{52, 35};
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        ArcSetSpec arcSpec = SpecOf(kChecks[0]);
        arcSpec.nKind = kind;
        if (kind == 0)
            arcSpec.ss = 20, arcSpec.se = 40, arcSpec.sp = 2;
        if (kind == 2)
            arcSpec.p2 = toe;
        if (kind == 3)
            arcSpec.p1 = toe, arcSpec.p2 = crest, arcSpec.ss = 15, arcSpec.se = 40, arcSpec.sp = 2.5;
        if (kind == 4)
            arcSpec.p1 = {22, 25}, arcSpec.p2 = toe, arcSpec.sp = 1;
        ArcSite site(arcSpec, ctx);
        CArcCase& arcCase = site.arcCase;
        arcCase.GetKey().m_bRangeY = 1;
        arcCase.GetKey().m_dRangeYs = 20.0;
        arcCase.GetKey().m_dRangeYe = 100.0;
        ASSERT_EQ(site.set->CheckSetting(), 0);
        CRepMesh* mesh = site.set->Keisan();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetKind(), kind);
        std::vector<CRepMeshPoint*> all;
        mesh->CollectPoints(all);
        for (const CRepMeshPoint* p : all) {
            if (kind == 2 || kind == 3) {
                ASSERT_NEAR(std::hypot(p->m_dX - toe.x, p->m_dY - toe.y), p->m_dR, 1e-9);
            }
            if (kind == 3) {
                ASSERT_NEAR(std::hypot(p->m_dX - crest.x, p->m_dY - crest.y), p->m_dR, 1e-9);
            }
            ASSERT_GE(p->m_dY - p->m_dR, 20.0 - 1e-9);
        }
        const CRepMeshPoint* best = arcCase.GetMinFsMeshPoint();
        ASSERT_NE(best, nullptr);
        EXPECT_GE(best->m_dFs, 0.985);
        EXPECT_LT(best->m_dFs, 1.3);
        if (kind <= 1) {
            EXPECT_LT(best->m_dFs, 0.9860) << "refinement reaches the toe-tangent minimum";
        }
        std::printf("[ kind %d   ] least Fs %.4f  circle (%.3f, %.3f) R %.3f, %d arcs\n", kind, best->m_dFs,
                    best->m_dX, best->m_dY, best->m_dR, mesh->GetArcCount());
    }
}

// Seismic-only search: the key's mode and Kh reach the engine, and the critical arc is the one of
// least seismic Fs.
TEST(RepeatProblemsKinds, SeismicOnlySearchJudgesBySeismicFs) {
    CRepeateKey key;
    key.m_nFormula = 4;
    key.m_nQuake = 2;
    key.m_dKh = 0.15;
    CCalcParams p;
    p.nSliceCount = 25;
    ApplyKeyToParams(key, p);
    auto sec = std::make_shared<CCalcSection>(bench::MakeSection("acads-1a"));
    ASSERT_EQ(sec->Prepare(), 1);
    auto ctx = MakeSearchContext(sec, p);

    ArcSite site(SpecOf(kChecks[0]), ctx);
    CArcCase& arcCase = site.arcCase;
    arcCase.GetKey() = key;
    CRepMesh* mesh = site.set->Keisan();
    ASSERT_NE(mesh, nullptr);
    const CRepMeshPoint* best = arcCase.GetMinFsMeshPoint();
    ASSERT_NE(best, nullptr);
    EXPECT_FALSE(IsValidValue(best->m_dFs)) << "ordinary state not computed";
    EXPECT_LT(best->m_dFsQ, 0.9855);
    EXPECT_DOUBLE_EQ(arcCase.GetMinFs(TRUE), best->m_dFsQ);
    std::vector<CRepMeshPoint*> all;
    mesh->CollectPoints(all);
    for (const CRepMeshPoint* q : all)
        ASSERT_GE(q->m_dFsQ, best->m_dFsQ);
}

// A search whose calculation kind computes no circle (SHIN-Janbu without a crack) is refused before it
// runs, with its own status, instead of ending with no circle after computing them all.
TEST(RepeatProblemsKinds, KindWithoutSafetyFactorIsRefused) {
    CCalcParams p;
    p.nSliceCount = 25;
    p.nCalcKind = 6;
    p.nShinJanbuType = 0;
    auto sec = std::make_shared<CCalcSection>(bench::MakeSection("acads-1a"));
    ASSERT_EQ(sec->Prepare(), 1);
    ArcSite site(SpecOf(kChecks[0]), MakeSearchContext(sec, p));
    site.arcCase.GetKey().m_nFormula = 6;
    EXPECT_EQ(site.set->CheckSetting(), 7);
    EXPECT_EQ(site.set->Keisan(), nullptr);
    EXPECT_EQ(site.set->GetLastStatus(), 7);
    EXPECT_EQ(site.set->GetLastEvaluated(), 0);
}
