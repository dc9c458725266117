// Trial circles, filters, parallel driver, outer trace and refinement of the critical-circle search,
// driven by a smooth synthetic Fs so that the true minimum is known.
#include "EngineFixture.h"

#include <RepeatSearch.h>
#include <SearchPool.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

const RepPolyline kSlope{{0, 10}, {10, 10}, {20, 20}, {40, 20}};

// Fs with a single minimum at (a, b, c) in (xc, yc, r).
struct Bowl {
    double a = 15.3, b = 27.7, c = 17.9;
    bool operator()(const TrialCircle& t, const SlipArc& arc, CircleValues& v) const {
        v.fs = 1.0 + 0.01 * ((t.xc - a) * (t.xc - a) + (t.yc - b) * (t.yc - b) + (t.r - c) * (t.r - c));
        v.fsSeismic = v.fs * 0.8;
        v.pr = 10.0 - v.fs;
        v.sumT = arc.depth;
        return true;
    }
};

ArcSetSpec Kind0(double xs, double xe, double ys, double ye, double rs, double re) {
    ArcSetSpec s;
    s.nKind = 0;
    s.xs = xs, s.xe = xe, s.xp = (xe - xs) / 10;
    s.ys = ys, s.ye = ye, s.yp = (ye - ys) / 10;
    s.ss = rs, s.se = re, s.sp = (re - rs) / 10;
    return s;
}

SearchConstraints Ground() {
    SearchConstraints k;
    k.ground = kSlope;
    return k;
}

const SearchArcResult& Best(const SearchOutcome& o) {
    const CentreResult& c = o.main.centres[static_cast<size_t>(o.main.iBest)];
    return c.arcs[static_cast<size_t>(c.iBest)];
}

// Every computed arc of the outcome, refined one included.
std::vector<const SearchArcResult*> AllArcs(const SearchOutcome& o) {
    std::vector<const SearchArcResult*> out;
    auto grid = [&](const GridOutcome& g) {
        for (const CentreResult& c : g.centres)
            for (const SearchArcResult& r : c.arcs)
                out.push_back(&r);
    };
    grid(o.main);
    for (const GridOutcome& g : o.traces)
        grid(g);
    if (o.bRefined)
        out.push_back(&o.refined);
    return out;
}

} // namespace

TEST(RepeatGeometry, SlipArcEndsAndDepthOnAFlatGround) {
    const RepPolyline flat{{-50, 10}, {50, 10}};
    SlipArc arc;
    ASSERT_TRUE(RepGeom::FindSlipArc({0, 20, 15}, flat, arc));
    EXPECT_NEAR(arc.xl, -std::sqrt(125.0), 1e-12);
    EXPECT_NEAR(arc.xr, std::sqrt(125.0), 1e-12);
    EXPECT_NEAR(arc.depth, 5.0, 1e-12);
    EXPECT_FALSE(RepGeom::FindSlipArc({0, 20, 9}, flat, arc)) << "circle above the ground";
    EXPECT_FALSE(RepGeom::FindSlipArc({60, 20, 15}, flat, arc)) << "cuts the ground once";
}

TEST(RepeatGeometry, DepthOnASlopeIsTheGreatestVerticalDistance) {
    SlipArc arc;
    const TrialCircle c{12, 30, 20};
    ASSERT_TRUE(RepGeom::FindSlipArc(c, kSlope, arc));
    double brute = 0;
    for (int i = 0; i <= 200000; ++i) {
        const double x = arc.xl + (arc.xr - arc.xl) * i / 200000.0;
        double g;
        ASSERT_TRUE(RepGeom::GroundY(kSlope, x, g));
        brute = std::max(brute, g - RepGeom::ArcY(c, x));
    }
    EXPECT_GE(arc.depth, brute - 1e-12);
    EXPECT_NEAR(arc.depth, brute, 1e-4) << "sampling error only";
}

TEST(RepeatGeometry, ReusedFinderGivesTheArcsOfAFreshOne) {
    // A ridge whose nearest point to the centre (0, 10) is its vertex: a circle just wider than that
    // distance has a small arc around the vertex, one just narrower has none.
    const RepPolyline ridge{{-50, -50}, {0, 0}, {50, -50}};
    const RepPolyline flat{{-50, 10}, {50, 10}};
    struct Case {
        const RepPolyline* ground;
        TrialCircle c;
        bool arc;
    };
    const Case cases[] = {
        {&ridge, {0, 10, 10.5}, true},   {&ridge, {0, 10, 10.0001}, true}, {&ridge, {0, 10, 9.9999}, false},
        {&flat, {0, 20, 15}, true},      {&ridge, {0, 10, 10.5}, true},    {&flat, {0, 20, 9}, false},
        {&flat, {0, 20, 10.001}, true},  {&flat, {60, 20, 15}, false},     {&kSlope, {12, 30, 20}, true},
        {&kSlope, {12, 30, 19.5}, true}, {&kSlope, {12, 30, 5}, false},    {&flat, {0, 20, 15}, true},
    };
    RepGeom::CSlipArcFinder finder; // one object for every circle, as a search thread uses it
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.c.xc << ", " << t.c.yc << ", " << t.c.r);
        SlipArc fresh, reused;
        ASSERT_EQ(RepGeom::FindSlipArc(t.c, *t.ground, fresh), t.arc);
        ASSERT_EQ(finder.FindEnds(t.c, *t.ground, reused), t.arc);
        if (!t.arc)
            continue;
        RepGeom::ArcDepth(t.c, *t.ground, reused);
        EXPECT_EQ(std::memcmp(&fresh, &reused, sizeof fresh), 0);
        EXPECT_GT(reused.xr - reused.xl, 0.0);
    }
    SlipArc arc;
    ASSERT_TRUE(finder.FindEnds({0, 10, 10.5}, ridge, arc));
    const double x = (10 - std::sqrt(120.5)) / 2; // where the circle meets y = x
    EXPECT_NEAR(arc.xl, x, 1e-12);
    EXPECT_NEAR(arc.xr, -x, 1e-12);
}

TEST(RepeatGeometry, SegmentAndPolygonTests) {
    const RepPolyline flat{{-50, 10}, {50, 10}};
    const TrialCircle c{0, 20, 15}; // bottom at y = 5, ends at x = +-11.18
    SlipArc arc;
    ASSERT_TRUE(RepGeom::FindSlipArc(c, flat, arc));
    // Segments: through the arc bottom, above the ground only (upper half of the circle), beside.
    EXPECT_TRUE(RepGeom::ArcCrossesSegment(c, arc, {0, 0}, {0, 8}));
    EXPECT_FALSE(RepGeom::ArcCrossesSegment(c, arc, {0, 30}, {0, 40}));
    EXPECT_FALSE(RepGeom::ArcCrossesSegment(c, arc, {20, 0}, {20, 10}));
    EXPECT_FALSE(RepGeom::ArcCrossesSegment(c, arc, {-3, 0}, {3, 0})) << "below the arc";
    // Polygons: one the arc goes through, one it only touches at its bottom, one wholly below.
    const RepPolyline through{{-2, 0}, {2, 0}, {2, 8}, {-2, 8}};
    const RepPolyline touching{{-2, 0}, {2, 0}, {2, 5}, {-2, 5}};
    const RepPolyline below{{-2, 0}, {2, 0}, {2, 4}, {-2, 4}};
    EXPECT_TRUE(RepGeom::ArcEntersPolygon(c, arc, through));
    EXPECT_FALSE(RepGeom::ArcEntersPolygon(c, arc, touching));
    EXPECT_FALSE(RepGeom::ArcEntersPolygon(c, arc, below));
    // A polygon holding the whole arc.
    EXPECT_TRUE(RepGeom::ArcEntersPolygon(c, arc, {{-40, -40}, {40, -40}, {40, 12}, {-40, 12}}));
}

TEST(RepeatGeometry, CircleThroughTwoPointsTakesTheUpperCentre) {
    TrialCircle c;
    ASSERT_TRUE(RepGeom::CircleThroughTwoPoints({0, 0}, {10, 5}, 12, c));
    EXPECT_NEAR(std::hypot(c.xc, c.yc), 12, 1e-12);
    EXPECT_NEAR(std::hypot(c.xc - 10, c.yc - 5), 12, 1e-12);
    EXPECT_GT(c.yc, 2.5);
    EXPECT_FALSE(RepGeom::CircleThroughTwoPoints({0, 0}, {10, 0}, 4.9, c));
}

TEST(RepeatSearchPlan, CirclesOfEachKind) {
    // kind 0: 3 x 2 centres, 4 radii; half pitch doubles the density.
    ArcSetSpec s;
    s.nKind = 0;
    s.xs = 0, s.xe = 2, s.xp = 1, s.ys = 0, s.ye = 1, s.yp = 1, s.ss = 5, s.se = 8, s.sp = 1;
    CSearchPlan p;
    ASSERT_TRUE(p.Build(s, kSlope));
    EXPECT_EQ(p.Nx(), 3);
    EXPECT_EQ(p.Ny(), 2);
    EXPECT_EQ(p.Params(0).size(), 4u);
    s.nHalfPitch = 1;
    ASSERT_TRUE(p.Build(s, kSlope));
    EXPECT_EQ(p.Nx(), 5);
    EXPECT_EQ(p.Ny(), 3);

    TrialCircle c;
    // kind 1: radius reaching the depth below the ground under the centre.
    s = ArcSetSpec{};
    s.nKind = 1;
    s.xs = 15, s.xe = 15, s.xp = 1, s.ys = 30, s.ye = 30, s.yp = 1, s.ss = 2, s.se = 4, s.sp = 1;
    ASSERT_TRUE(p.Build(s, kSlope));
    ASSERT_TRUE(p.MakeCircle(15, 30, 3, c));
    EXPECT_DOUBLE_EQ(c.r, 30 - (15 - 3));
    EXPECT_FALSE(p.MakeCircle(99, 30, 3, c)) << "no ground under the centre";
    // kind 2: through the pass point.
    s.nKind = 2;
    s.p2 = {10, 10};
    ASSERT_TRUE(p.Build(s, kSlope));
    ASSERT_TRUE(p.MakeCircle(13, 14, 0, c));
    EXPECT_DOUBLE_EQ(c.r, 5);
    // kind 3: one centre per feasible radius, each circle through both points.
    s.nKind = 3;
    s.p1 = {0, 0}, s.p2 = {10, 0}, s.ss = 4, s.se = 8, s.sp = 1;
    ASSERT_TRUE(p.Build(s, kSlope));
    EXPECT_EQ(p.Nx(), 4) << "radius 4 cannot reach both points";
    for (int i = 0; i < p.Nx(); ++i) {
        double x, y;
        p.Centre(i, x, y);
        ASSERT_TRUE(p.MakeCircle(x, y, p.Params(i)[0], c));
        EXPECT_NEAR(std::hypot(c.xc, c.yc), c.r, 1e-12);
        EXPECT_NEAR(c.xc, x, 1e-12);
    }
    // kind 4: positions along the range at the pitch, its end included.
    s = ArcSetSpec{};
    s.nKind = 4;
    s.xs = 0, s.xe = 0, s.xp = 1, s.ys = 30, s.ye = 30, s.yp = 1;
    s.p1 = {10, 10}, s.p2 = {13, 14}, s.sp = 2;
    ASSERT_TRUE(p.Build(s, kSlope));
    EXPECT_EQ(p.Params(0), (std::vector<double>{0, 2, 4, 5}));
    ASSERT_TRUE(p.MakeCircle(0, 30, 5, c));
    EXPECT_NEAR(c.r, std::hypot(13, 16), 1e-12);
    // Incomplete settings.
    s.sp = DVK_NODATA;
    EXPECT_FALSE(p.Build(s, kSlope));
    s = Kind0(0, 10, 0, 10, 5, 10);
    s.xe = -1;
    EXPECT_FALSE(p.Build(s, kSlope));
    s = Kind0(0, 10, 0, 10, 5, 10);
    s.xp = s.yp = 1e-3; // 10^8 circles
    EXPECT_FALSE(p.Build(s, kSlope));
}

TEST(RepeatSearch, RefinementFindsTheMinimumBetweenGridNodes) {
    const Bowl bowl;
    SearchOptions opt;
    opt.nThreads = 2;
    const SearchOutcome o =
        RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(bowl), opt, nullptr);
    ASSERT_EQ(o.nStatus, 0);
    ASSERT_TRUE(o.bRefined);
    EXPECT_GT(Best(o).v.fs - 1.0, 1e-4) << "the grid alone misses the minimum";
    EXPECT_NEAR(o.refined.circle.xc, bowl.a, 1e-3);
    EXPECT_NEAR(o.refined.circle.yc, bowl.b, 1e-3);
    EXPECT_NEAR(o.refined.circle.r, bowl.c, 1e-3);
    EXPECT_LT(o.refined.v.fs, Best(o).v.fs);

    opt.bRefine = false;
    EXPECT_FALSE(RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(bowl), opt, nullptr)
                     .bRefined);
}

// The pattern searches of the refinement come back to circles they tried: the refinement computes each
// once, and the count of circles computed is the count the engine was given.
TEST(RepeatSearch, RefinementComputesEachCircleOnce) {
    std::map<std::array<double, 3>, int> seen;
    auto counting = [&seen](const TrialCircle& t, const SlipArc& arc, CircleValues& v) {
        ++seen[{t.xc, t.yc, t.r}];
        return Bowl{}(t, arc, v);
    };
    SearchOptions opt;
    opt.nThreads = 1;
    const SearchOutcome o =
        RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(counting), opt, nullptr);
    ASSERT_TRUE(o.bRefined);
    int calls = 0;
    for (const auto& [circle, n] : seen)
        calls += n;
    EXPECT_EQ(o.nEvaluated, calls);
    for (const SearchArcResult* r : AllArcs(o))
        if (r != &o.refined)
            --seen[{r->circle.xc, r->circle.yc, r->circle.r}];
    for (const auto& [circle, n] : seen)
        EXPECT_LE(n, 1) << circle[0] << ", " << circle[1] << ", " << circle[2];
    EXPECT_NEAR(o.refined.circle.r, Bowl{}.c, 1e-3);
}

TEST(RepeatSearch, SameResultForAnyThreadCountAndTiesGoToTheLowestIndex) {
    // Fs rounded to 0.05 gives many ties; the failing circles make the threads' work uneven.
    auto coarse = [](const TrialCircle& t, const SlipArc& arc, CircleValues& v) {
        if (std::fmod(t.r + t.xc, 3.0) < 0.5)
            return false;
        Bowl{}(t, arc, v);
        v.fs = std::round(v.fs * 20) / 20;
        return true;
    };
    std::vector<SearchOutcome> runs;
    for (int threads : {1, 3, 8}) {
        SearchOptions opt;
        opt.nThreads = threads;
        opt.bWatchHelpers = false; // the workers join however busy the machine is
        runs.push_back(
            RunSearch(Kind0(5, 25, 20, 40, 10, 30), Ground(), MakeEvaluatorFactory(coarse), opt, nullptr));
    }
    const auto ref = AllArcs(runs[0]);
    ASSERT_GT(ref.size(), 300u);
    for (size_t r = 1; r < runs.size(); ++r) {
        const auto arcs = AllArcs(runs[r]);
        ASSERT_EQ(arcs.size(), ref.size());
        for (size_t i = 0; i < arcs.size(); ++i) {
            EXPECT_EQ(std::memcmp(&arcs[i]->circle, &ref[i]->circle, sizeof(TrialCircle)), 0);
            EXPECT_EQ(std::memcmp(&arcs[i]->v.fs, &ref[i]->v.fs, sizeof(double)), 0);
        }
        EXPECT_EQ(runs[r].main.iBest, runs[0].main.iBest);
    }
    // The best centre is the first centre (grid order) holding the least value.
    const double least = Best(runs[0]).v.fs;
    for (int i = 0; i < runs[0].main.iBest; ++i) {
        const CentreResult& c = runs[0].main.centres[static_cast<size_t>(i)];
        if (c.iBest >= 0) {
            EXPECT_GT(c.arcs[static_cast<size_t>(c.iBest)].v.fs, least);
        }
    }
}

// A worker that the system stops in the middle of its chunk holds nothing up: the caller computes the
// chunk itself, the search returns without waiting for the worker (its evaluators hold all they read) and
// gives the one-thread result, bit for bit.
TEST(RepeatSearch, AStoppedWorkerHoldsNothingUp) {
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool entered = false, open = false;
    };
    class Stalling : public ICircleEvaluator {
    public:
        Stalling(std::shared_ptr<Gate> gate, std::thread::id caller)
            : m_gate(std::move(gate)), m_caller(caller) {}
        bool Evaluate(const TrialCircle& t, const SlipArc& arc, CircleValues& v) override {
            std::unique_lock<std::mutex> lock(m_gate->m);
            if (std::this_thread::get_id() != m_caller) { // a worker: stopped until the search is over
                m_gate->entered = true;
                m_gate->cv.notify_all();
                m_gate->cv.wait(lock, [&] { return m_gate->open; });
            } else if (!m_waited) { // the caller gives a worker time to take a chunk
                m_waited = true;
                m_gate->cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_gate->entered; });
            }
            return Bowl{}(t, arc, v);
        }
        bool SelfContained() const override { return true; }

    private:
        std::shared_ptr<Gate> m_gate;
        std::thread::id m_caller;
        bool m_waited = false;
    };
    auto gate = std::make_shared<Gate>();
    const std::thread::id caller = std::this_thread::get_id();
    SearchOptions opt;
    opt.nThreads = 4;
    opt.bWatchHelpers = false; // the workers join however busy the machine is
    const SearchOutcome o = RunSearch(
        Kind0(5, 25, 20, 40, 10, 30), Ground(),
        [gate, caller] { return std::make_unique<Stalling>(gate, caller); }, opt, nullptr);
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(gate->m);
        stopped = gate->entered;
        gate->open = true;
    }
    gate->cv.notify_all();
    if (!stopped)
        GTEST_SKIP() << "no worker got processor time within 10 s";
    opt.nThreads = 1;
    const SearchOutcome one =
        RunSearch(Kind0(5, 25, 20, 40, 10, 30), Ground(), MakeEvaluatorFactory(Bowl{}), opt, nullptr);
    EXPECT_EQ(o.nStatus, 0);
    EXPECT_EQ(o.nEvaluated, one.nEvaluated);
    EXPECT_EQ(o.main.iBest, one.main.iBest);
    const auto ref = AllArcs(one), arcs = AllArcs(o);
    ASSERT_EQ(arcs.size(), ref.size());
    for (size_t i = 0; i < arcs.size(); ++i) {
        EXPECT_EQ(std::memcmp(&arcs[i]->circle, &ref[i]->circle, sizeof(TrialCircle)), 0);
        EXPECT_EQ(std::memcmp(&arcs[i]->v.fs, &ref[i]->v.fs, sizeof(double)), 0);
    }
}

// After a grid in which the workers brought the process no processor time (a machine busy with other
// work), the next searches go without them for a while.
TEST(RepeatSearch, WorkersThatDidNotPayAreLeftOut) {
    class Recording : public ICircleEvaluator {
    public:
        explicit Recording(std::shared_ptr<std::atomic<int>> elsewhere) : m_elsewhere(std::move(elsewhere)) {}
        bool Evaluate(const TrialCircle& t, const SlipArc& arc, CircleValues& v) override {
            if (std::this_thread::get_id() != m_caller)
                ++*m_elsewhere;
            return Bowl{}(t, arc, v);
        }
        bool SelfContained() const override { return true; }
        std::thread::id m_caller = std::this_thread::get_id();

    private:
        std::shared_ptr<std::atomic<int>> m_elsewhere;
    };
    auto elsewhere = std::make_shared<std::atomic<int>>(0);
    const std::thread::id caller = std::this_thread::get_id();
    auto factory = [elsewhere, caller] {
        auto e = std::make_unique<Recording>(elsewhere);
        e->m_caller = caller;
        return e;
    };
    SearchOptions opt;
    opt.nThreads = 4;
    opt.bRefine = false;
    CSearchPool::JudgeHelpers(0.02, 0.02); // 20 ms in which the process ran one thread
    const SearchOutcome o = RunSearch(Kind0(5, 25, 20, 40, 10, 30), Ground(), factory, opt, nullptr);
    EXPECT_EQ(o.nStatus, 0);
    EXPECT_GT(o.nEvaluated, 300);
    EXPECT_EQ(elsewhere->load(), 0);
}

// Filters: the unconstrained minimum of the bowl is at (15.3, 27.7, 17.9). Each constraint below is
// violated by that circle; no computed arc, and so neither the critical one, may violate it.
TEST(RepeatSearch, ConstraintsAreNeverViolatedByAComputedArc) {
    const Bowl bowl;
    SlipArc freeArc;
    ASSERT_TRUE(RepGeom::FindSlipArc({bowl.a, bowl.b, bowl.c}, kSlope, freeArc));
    struct Case {
        const char* name;
        SearchConstraints k;
    };
    std::vector<Case> cases;
    {
        Case c{"pass line far left", Ground()};
        c.k.passLines.push_back({{1, 5}, {1, 12}});
        cases.push_back(c);
    }
    {
        Case c{"no-pass line through the free minimum", Ground()};
        c.k.notLines.push_back({{freeArc.xl + 2, 0}, {freeArc.xl + 2, 30}});
        cases.push_back(c);
    }
    {
        Case c{"non-passing stratum under the slope", Ground()};
        c.k.notPassPolygons.push_back({{10, 7}, {22, 7}, {22, 10}, {10, 10}});
        cases.push_back(c);
    }
    {
        Case c{"X range", Ground()};
        c.k.bRangeX = true;
        c.k.xMin = 3, c.k.xMax = 30;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlipArc a;
        ASSERT_NE(CheckCircle({bowl.a, bowl.b, bowl.c}, c.k, a), circleOk)
            << "fixture must exclude the free minimum";
        SearchOptions opt;
        opt.nThreads = 4;
        const SearchOutcome o =
            RunSearch(Kind0(8, 24, 18, 38, 8, 28), c.k, MakeEvaluatorFactory(bowl), opt, nullptr);
        ASSERT_EQ(o.nStatus, 0);
        ASSERT_GE(o.main.iBest, 0);
        ASSERT_TRUE(o.bRefined);
        for (const SearchArcResult* r : AllArcs(o))
            ASSERT_EQ(CheckCircle(r->circle, c.k, a), circleOk);
        EXPECT_GT(o.refined.v.fs, 1.0 + 1e-6);
    }
}

TEST(RepeatSearch, OuterTraceFollowsAMinimumOutsideTheRange) {
    Bowl bowl;
    bowl.a = 26, bowl.b = 27.7; // right of the range
    ArcSetSpec s = Kind0(10, 20, 22, 32, 15, 25);
    SearchOptions opt;
    opt.bRefine = false;
    SearchConstraints k;
    k.ground = {{0, 10}, {10, 10}, {20, 20}, {80, 20}};
    s.nOuterTrace = 0;
    const SearchOutcome none = RunSearch(s, k, MakeEvaluatorFactory(bowl), opt, nullptr);
    EXPECT_TRUE(none.traces.empty());
    s.nOuterTrace = -1;
    const SearchOutcome o = RunSearch(s, k, MakeEvaluatorFactory(bowl), opt, nullptr);
    ASSERT_FALSE(o.traces.empty());
    const GridOutcome& last = o.traces.back();
    ASSERT_GE(last.iBest, 0);
    const CentreResult& c = last.centres[static_cast<size_t>(last.iBest)];
    EXPECT_NEAR(c.x, 26, 0.5 + 1e-9);
    s.nOuterTrace = 1;
    EXPECT_EQ(RunSearch(s, k, MakeEvaluatorFactory(bowl), opt, nullptr).traces.size(), 1u);
}

TEST(RepeatSearch, ProgressRunsOnTheCallingThreadAndCancelStops) {
    CSearchFeedback fb;
    int calls = 0, last = 0;
    const auto caller = std::this_thread::get_id();
    bool sameThread = true;
    fb.onProgress = [&](int done, int total) {
        ++calls;
        last = done;
        sameThread &= std::this_thread::get_id() == caller;
        return total > 0;
    };
    SearchOptions opt;
    opt.nThreads = 4;
    opt.bWatchHelpers = false; // the workers join however busy the machine is
    const SearchOutcome o =
        RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(Bowl{}), opt, &fb);
    EXPECT_EQ(o.nStatus, 0);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(last, 121);
    EXPECT_TRUE(sameThread);

    fb.onProgress = [](int done, int) { return done < 3; };
    EXPECT_EQ(
        RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(Bowl{}), opt, &fb).nStatus,
        2);
    fb.onProgress = nullptr;
    fb.Cancel();
    EXPECT_EQ(
        RunSearch(Kind0(10, 20, 22, 32, 15, 25), Ground(), MakeEvaluatorFactory(Bowl{}), opt, &fb).nStatus,
        2);
}

// The circles counted and the best Fs so far: the value at a given count is the same for any thread
// count (it is the best of the centres before it in grid order), never rises, and ends on the grid's best;
// an outer trace adds its circles to the total.
TEST(RepeatSearch, ArcProgressReportsTheBestSoFarInGridOrder) {
    auto run = [](int threads, ArcSetSpec arcSet, std::map<long long, double>& seen, long long& total) {
        CSearchFeedback fb;
        bool rising = false, sameThread = true;
        double prev = DVK_NODATA;
        const auto caller = std::this_thread::get_id();
        fb.onArcs = [&](long long done, long long tot, double best) {
            sameThread &= std::this_thread::get_id() == caller;
            if (IsRepValue(prev) && (!IsRepValue(best) || best > prev))
                rising = true;
            prev = best;
            seen[done] = best;
            total = tot;
            return true;
        };
        SearchOptions opt;
        opt.nThreads = threads;
        opt.bWatchHelpers = false; // the workers join however busy the machine is
        opt.bRefine = false;
        const SearchOutcome o = RunSearch(arcSet, Ground(), MakeEvaluatorFactory(Bowl{}), opt, &fb);
        EXPECT_FALSE(rising);
        EXPECT_TRUE(sameThread);
        EXPECT_EQ(fb.BestSoFar(), prev);
        return o;
    };
    const ArcSetSpec arcSet = Kind0(10, 20, 22, 32, 15, 25);
    std::map<long long, double> one, four;
    long long total1 = 0, total4 = 0;
    const SearchOutcome o = run(1, arcSet, one, total1);
    run(4, arcSet, four, total4);
    EXPECT_EQ(total1, 121 * 11);
    EXPECT_EQ(total4, total1);
    ASSERT_EQ(one.rbegin()->first, total1);
    EXPECT_EQ(one.rbegin()->second, Best(o).v.fs);
    EXPECT_EQ(one.size(), 121u); // one thread reports after every centre
    for (const auto& [done, best] : four) {
        ASSERT_TRUE(one.count(done)) << done;
        EXPECT_EQ(best, one[done]) << done;
    }
    // the minimum lies beyond the range's right edge: the trace's circles join the count
    ArcSetSpec traced = Kind0(0, 10, 22, 32, 15, 25);
    traced.nOuterTrace = 1;
    std::map<long long, double> t;
    long long totalT = 0;
    const SearchOutcome ot = run(2, traced, t, totalT);
    ASSERT_EQ(ot.traces.size(), 1u);
    EXPECT_EQ(totalT, 2 * 121 * 11);
    EXPECT_EQ(t.rbegin()->first, totalT);
    const GridOutcome& g = ot.traces.back();
    const CentreResult& c = g.centres[static_cast<size_t>(g.iBest)];
    EXPECT_EQ(t.rbegin()->second, c.arcs[static_cast<size_t>(c.iBest)].v.fs);
}

// Degenerate input never faults (floating-point traps on) and never yields a circle that breaks a filter:
// a vertical step and a repeated point in the ground, a pass line of zero length, a two-point polygon,
// coincident pass points.
TEST(RepeatSearch, DegenerateInputWithTrapsOn) {
    FpTrapGuard traps;
    SearchConstraints k;
    k.ground = {{0, 10}, {10, 10}, {10, 15}, {10, 15}, {30, 25}, {40, 25}};
    k.notLines.push_back({{12, 12}, {12, 12}});
    k.notPassPolygons.push_back({{0, 0}, {5, 5}});
    k.notPassPolygons.push_back({{2, 0}, {2, 9}, {4, 9}, {4, 0}});
    k.bRangeY = true;
    k.yMin = 5, k.yMax = 100;
    SearchOptions opt;
    opt.nThreads = 3;
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        ArcSetSpec s = Kind0(5, 25, 20, 40, 5, 30);
        s.nKind = kind;
        s.ss = kind == 1 ? 0.0 : s.ss;
        s.p1 = s.p2 = {10, 15};
        const SearchOutcome o = RunSearch(s, k, MakeEvaluatorFactory(Bowl{}), opt, nullptr);
        if (kind == 3) {
            EXPECT_EQ(o.nStatus, 1) << "two coincident pass points make no circle";
            continue;
        }
        ASSERT_EQ(o.nStatus, 0);
        SlipArc a;
        for (const SearchArcResult* r : AllArcs(o))
            ASSERT_EQ(CheckCircle(r->circle, k, a), circleOk);
    }
}
