// Critical-circle search of ACADS problem 1(a): 21 x 21 centres x 11 depths (4851 trial circles),
// simplified Bishop at 25 slices, on one thread and on all cores; with and without the refinement; and, in
// the same run, the refined search on one thread with the previous implementation of a trial circle (full
// slice records and ComputeMethod), kept here as the reference. BM_RefinedAllOverOne gives the ratio of the
// refined search on all threads to the same search on one thread, alternated in one run; --busy=N starts N
// processes that spin beside it for the whole run (a loaded machine).
#include "BenchmarkSections.h"

#include <RepeatEngine.h>
#include <RepeatSearch.h>

#include <benchmark/benchmark.h>

#include <SliceEngine.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The previous implementation of a trial circle: what the searches computed for every circle before the
// compact slices.
class CReferenceEvaluator : public ICircleEvaluator {
public:
    CReferenceEvaluator(std::shared_ptr<const CCalcSection> sec, const CCalcParams& p)
        : m_sec(std::move(sec)), m_p(p) {}
    bool Evaluate(const TrialCircle& c, const SlipArc&, CircleValues& v) override {
        m_circle.SetCircle(c.xc, c.yc, c.r);
        if (dvkcalc::BuildSlices(*m_sec, m_circle, m_p, m_slices, m_scratch, m_info) != dvkcalc::SLICE_OK)
            return false;
        dvkcalc::CMethodResult mr;
        if (dvkcalc::ComputeMethod(m_p, m_slices.data(), (int)m_slices.size(), m_info, mr) != 0)
            return false;
        v.fs = mr.st[0].dFs;
        v.pr = mr.st[0].dPr;
        v.sumS = mr.st[0].dS;
        v.sumT = mr.st[0].dT + mr.st[0].dTe;
        v.slipLength = m_info.dLength;
        return true;
    }

private:
    std::shared_ptr<const CCalcSection> m_sec;
    CCalcParams m_p;
    CCalcSlipSurface m_circle;
    std::vector<CSliceCore> m_slices;
    dvkcalc::CSliceScratch m_scratch;
    dvkcalc::CSurfaceInfo m_info;
};

struct Fixture {
    std::shared_ptr<CSearchContext> ctx;
    CircleEvaluatorFactory reference;
    SearchConstraints k;
    ArcSetSpec arcSpec;
    Fixture() {
        auto sec = std::make_shared<CCalcSection>(bench::MakeSection("acads-1a"));
        sec->Prepare();
        CCalcParams p;
        p.nCalcKind = 4;
        p.nSliceCount = 25;
        ctx = MakeSearchContext(sec, p);
        reference = [sec, p] { return std::make_unique<CReferenceEvaluator>(sec, p); };
        k.ground = ctx->ground;
        k.bRangeY = true;
        k.yMin = 20.0;
        k.yMax = 1e6;
        arcSpec.nKind = 1;
        arcSpec.xs = 22.8, arcSpec.xe = 43.7, arcSpec.xp = (43.7 - 22.8) / 20;
        arcSpec.ys = 42.3, arcSpec.ye = 62.6, arcSpec.yp = (62.6 - 42.3) / 20;
        arcSpec.ss = 0.0, arcSpec.se = 15.0, arcSpec.sp = 1.5;
    }
};

const Fixture& F() {
    static const Fixture f;
    return f;
}

void Search(benchmark::State& state, bool refine, bool reference = false) {
    const int threads = static_cast<int>(state.range(0));
    SearchOptions opt;
    opt.nThreads = threads;
    opt.bRefine = refine;
    SearchOutcome o;
    for (auto _ : state) {
        o = RunSearch(F().arcSpec, F().k, reference ? F().reference : F().ctx->factory, opt, nullptr);
        benchmark::DoNotOptimize(o.nEvaluated);
    }
    int generated = 0;
    for (const CentreResult& c : o.main.centres)
        generated += static_cast<int>(c.arcs.size()) + c.nFiltered + c.nFailed;
    state.counters["circles"] = generated;
    state.counters["computed"] = o.nEvaluated;
    state.counters["threads"] = threads;
    // Wall time per computed circle.
    state.counters["per_circle"] = benchmark::Counter(
        o.nEvaluated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    double fs = 0.0;
    if (o.bRefined)
        fs = o.refined.v.fs;
    else if (o.main.iBest >= 0)
        fs = o.main.centres[static_cast<size_t>(o.main.iBest)]
                 .arcs[static_cast<size_t>(o.main.centres[static_cast<size_t>(o.main.iBest)].iBest)]
                 .v.fs;
    state.counters["Fs"] = fs;
}

void BM_SearchGrid(benchmark::State& s) {
    Search(s, false);
}
void BM_SearchRefined(benchmark::State& s) {
    Search(s, true);
}
void BM_SearchRefinedPrevious(benchmark::State& s) {
    Search(s, true, true);
}

const int kAll = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One iteration is one round: the refined search on one thread and on all threads, which one goes first
// alternating from round to round (wall time). The counters give the medians of the rounds; the run
// fails when the two give different minima or circle counts.
void BM_RefinedAllOverOne(benchmark::State& state) {
    const int all = static_cast<int>(state.range(0));
    std::vector<double> one, many, ratio;
    SearchOutcome o1, oN;
    auto run = [&](int threads, std::vector<double>& times, SearchOutcome& o) {
        SearchOptions opt;
        opt.nThreads = threads;
        opt.bRefine = true;
        const auto t0 = std::chrono::steady_clock::now();
        o = RunSearch(F().arcSpec, F().k, F().ctx->factory, opt, nullptr);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    bool first = true;
    for (auto _ : state) {
        if (first) {
            run(1, one, o1);
            run(all, many, oN);
        } else {
            run(all, many, oN);
            run(1, one, o1);
        }
        first = !first;
        ratio.push_back(many.back() / one.back());
        if (o1.refined.v.fs != oN.refined.v.fs || o1.nEvaluated != oN.nEvaluated ||
            o1.main.iBest != oN.main.iBest) {
            state.SkipWithError("the searches on one and on all threads differ");
            break;
        }
    }
    state.counters["one_ms"] = Median(one);
    state.counters["all_ms"] = Median(many);
    state.counters["ratio"] = Median(ratio);
    state.counters["threads"] = all;
    state.counters["computed"] = o1.nEvaluated;
    state.counters["Fs"] = o1.refined.v.fs;
}

// Processes that spin until the benchmark ends (--busy=N): other programs keeping the processors busy.
std::vector<pid_t> g_busy;

void StartBusy(int n) {
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the benchmark
            setsid(); // a session of its own, as a program started beside it would have
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (pid > 0)
            g_busy.push_back(pid);
    }
}

void StopBusy() {
    for (const pid_t pid : g_busy)
        kill(pid, SIGKILL);
    for (const pid_t pid : g_busy)
        waitpid(pid, nullptr, 0);
    g_busy.clear();
}

} // namespace

// The machine is shared: the least of ten runs shows what the search can do, the median what it did.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void Timing(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(10)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", Least);
}

BENCHMARK(BM_SearchGrid)->Arg(1)->Arg(2)->Arg(4)->Arg(kAll)->Apply(Timing);
// The refinement runs on the calling thread after the grid: compare the refined search with the grid alone.
BENCHMARK(BM_SearchRefined)->Arg(1)->Arg(4)->Arg(kAll)->Apply(Timing);
// The previous implementation of a trial circle in the same run: the ratio to BM_SearchRefined/1.
BENCHMARK(BM_SearchRefinedPrevious)->Arg(1)->Apply(Timing);
// All threads over one thread, alternated (run it with --busy=8 too).
BENCHMARK(BM_RefinedAllOverOne)->Arg(kAll)->Iterations(41)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    int busy = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--busy=", 7) == 0) {
            busy = std::atoi(argv[i] + 7);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    F(); // the section and the context before any process is started
    StartBusy(busy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopBusy();
    return 0;
}
