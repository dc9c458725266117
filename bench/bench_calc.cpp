// Cost of one trial circle (slicing and safety factor) on the published problems ACADS 1(a) and 1(c),
// at 25, 50 and 100 slices, by Fellenius and by simplified Bishop, on the compact path of the searches and
// on the previous implementation (full slice records) side by side; and the cost of every calculation kind
// (slicing and safety factors of both states) at 50 slices on an arc - line - arc surface of ACADS 1(a)
// with a water level (SHIN-Janbu with a head crack), to compare with simplified Bishop's.
#include "BenchmarkSections.h"
#include "CircleCalc.h"
#include "SliceEngine.h"
#include "SlidingBody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

struct Case {
    const char* id;
    double xc, yc, r;
};
constexpr Case kCases[] = {{"acads-1a", 29.07, 55.495, 30.4956368485163},
                           {"acads-1c", 34.345, 43.177, 18.708}};

// The previous implementation of one trial circle, kept here as the reference: the full slice records
// (BuildSlices) and the safety factor on them (ComputeMethod), as the searches computed every circle.
void ReferenceCircle(const CCalcSection& sec, const CCalcParams& p, double xc, double yc, double r,
                     std::vector<CSliceCore>& slices, dvkcalc::CSliceScratch& scratch,
                     dvkcalc::CSurfaceInfo& info, dvkcalc::CMethodResult& mr) {
    const CCalcSlipSurface circle = CCalcSlipSurface::Circle(xc, yc, r);
    if (dvkcalc::BuildSlices(sec, circle, p, slices, scratch, info) == dvkcalc::SLICE_OK)
        dvkcalc::ComputeMethod(p, slices.data(), (int)slices.size(), info, mr);
}

// path 0: CCircleCalc::Evaluate (the compact slices); path 1: the previous implementation; rounded 1: with
// the rounding of a case whose rounding setting is on.
void OneCircle(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    static CCalcSection sections[2] = {bench::MakeSection("acads-1a"), bench::MakeSection("acads-1c")};
    CCalcSection& sec = sections[state.range(0)];
    sec.Prepare();
    CCalcParams p;
    p.nCalcKind = (int)state.range(2);
    p.nSliceCount = (int)state.range(1);
    if (state.range(4)) { // as a case with rounding on hands it to the engine (SI, default digits and type)
        p.dRoundScale[0] = p.dRoundScale[1] = 1000.0;
        p.nRoundType = 2;
    }
    const bool reference = state.range(3) != 0;
    CCircleCalc calc(sec, p);
    CCircleResult r;
    std::vector<CSliceCore> slices;
    dvkcalc::CSliceScratch scratch;
    dvkcalc::CSurfaceInfo info;
    dvkcalc::CMethodResult mr;
    for (auto _ : state) {
        if (reference) {
            ReferenceCircle(sec, p, c.xc, c.yc, c.r, slices, scratch, info, mr);
            benchmark::DoNotOptimize(&mr);
        } else {
            calc.Evaluate(c.xc, c.yc, c.r, r);
            benchmark::DoNotOptimize(&r);
        }
        benchmark::ClobberMemory();
    }
    const double fs = reference ? mr.st[0].dFs : r.dFsN;
    const int n = reference ? (int)slices.size() : r.nSlices;
    state.SetLabel(std::string(c.id) + (p.nCalcKind == 4 ? " Bishop" : " Fellenius") +
                   (reference ? " previous" : " compact") + " Fs=" + std::to_string(fs) +
                   " slices=" + std::to_string(n));
}

struct KindCase {
    const char* name;
    int kind, variant;
};
constexpr KindCase kKinds[] = {{"Fellenius", 0, -1},
                               {"impounded water, reference surface", 1, 0},
                               {"impounded water, fill dam", 1, 1},
                               {"modified Fellenius", 2, -1},
                               {"R/a correction", 3, -1},
                               {"simplified Bishop", 4, -1},
                               {"simplified Janbu", 5, 0},
                               {"Janbu free groundwater", 5, 1},
                               {"SHIN-Janbu, crack block removed", 6, 0},
                               {"SHIN-Janbu, crack block kept", 6, 1},
                               {"modified Fellenius (road)", 8, -1},
                               {"Fellenius (land improvement)", 9, -1},
                               {"residential land", 10, -1}};

void EachKind(benchmark::State& state) {
    const KindCase& k = kKinds[state.range(0)];
    static CCalcSection sec = [] {
        CCalcSection s = bench::MakeSection("acads-1a");
        s.GetStratumRef(0).dGammaSat = 21.0;
        s.SetWaterLevel({{20, 26.0}, {50, 28.0}, {70, 31.0}});
        s.Prepare();
        return s;
    }();
    static CCalcSlipSurface slip = [] {
        CCalcSlipSurface s;
        s.Build({{26, 26.5}, {30, 23.2}, {34, 22.5}, {48, 25.5}, {53, 29}, {56, 35.5}}, {1, 0, 0, 1, 0, 0},
                {2, 2, 2, 2, 2, 2});
        return s;
    }();
    CCalcParams p;
    p.nCalcKind = k.kind;
    p.nTansuiType = p.nJanbuType = p.nShinJanbuType = k.variant;
    p.dCrackDepth = k.kind == 6 ? 2.5 : DVK_NODATA;
    p.dPondWL = 25.5;
    p.nQuake = 1;
    p.dKh = 0.15;
    p.dTakuchiXo = 38.0;
    p.dTakuchiYo = 50.0;
    std::vector<CSliceCore> slices;
    dvkcalc::CSliceScratch scratch;
    dvkcalc::CSurfaceInfo info;
    dvkcalc::CMethodResult r;
    // the regular division applies to the arcs only: divide them finer until the surface has 50 slices
    for (p.nSliceCount = 50; p.nSliceCount < 500; ++p.nSliceCount) {
        dvkcalc::BuildSlices(sec, slip, p, slices, scratch, info);
        if (slices.size() >= 50)
            break;
    }
    for (auto _ : state) {
        dvkcalc::BuildSlices(sec, slip, p, slices, scratch, info);
        dvkcalc::ComputeMethod(p, slices.data(), (int)slices.size(), info, r);
        benchmark::DoNotOptimize(&r);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(k.name) + " Fs=" + std::to_string(r.st[0].dFs) + "/" +
                   std::to_string(r.st[1].dFs) + " slices=" + std::to_string(slices.size()));
}

// The floor of one trial circle: the simplified Bishop Fs of a circle in a section of one stratum that the
// circle does not reach the base of (ACADS 1(a)), by the same arithmetic as the engine in the least code,
// with nothing the Fs does not need: the circle's crossings with the ground segments and its sliding body,
// the boundaries (the ends, the ground vertices between them, each stretch divided evenly, the least-width
// merge from the head), the ground and the arc at each boundary, trapezoid weights, the base from the
// chord, the (rounded) Fellenius start and the Bishop fixed point.
struct FloorSection {
    std::vector<dvkcalc::CDPoint2> ground;
    std::vector<dvkcalc::CStripLine> seg; // seg[i]: the ground from vertex i to vertex i + 1
    double gamma = 0.0, c = 0.0, tanPhi = 0.0;
};

FloorSection MakeFloor(const CCalcSection& sec) {
    FloorSection f;
    f.ground = sec.GetGround();
    for (size_t i = 0; i + 1 < f.ground.size(); ++i) {
        const dvkcalc::CDPoint2 a = f.ground[i], b = f.ground[i + 1];
        const double k = (b.y - a.y) / (b.x - a.x);
        f.seg.push_back({a.y - k * a.x, k});
    }
    f.gamma = sec.GetStratum(0).dGammaT;
    f.c = sec.GetStratum(0).dC;
    f.tanPhi = sec.GetTanPhi(0);
    return f;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define FLOOR_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define FLOOR_CLONES
#endif

// (vectorised where the machine rounds vectors, as the engine's rounding)
FLOOR_CLONES void FloorRound(double* v, int n, double scale, int type) {
#pragma omp simd
    for (int i = 0; i < n; ++i)
        v[i] = RoundScaled(v[i], scale, type);
}

// Σ num / (A + B·inv), vectorised (as the engine's iteration: the sum reassociated by lanes).
__attribute__((noinline)) double BishopSum(const double* __restrict num, const double* __restrict A,
                                           const double* __restrict B, int n, double inv) {
    double sum = 0.0;
#pragma omp simd reduction(+ : sum)
    for (int i = 0; i < n; ++i)
        sum += num[i] / (A[i] + B[i] * inv);
    return sum;
}

struct FloorScratch {
    std::vector<double> cross, xs, yTop, yBot, num, ca, B, T, S;
};

double FloorBishop(const FloorSection& g, double xc, double yc, double r, int nSlices, double scaleS,
                   double scaleT, int roundType, FloorScratch& w) {
    const std::vector<dvkcalc::CDPoint2>& gr = g.ground;
    const int nSeg = (int)g.seg.size();
    const double r2 = r * r;
    w.cross.clear();
    for (int i = 0; i < nSeg; ++i) {
        const double lo = std::max(gr[i].x, xc - r), hi = std::min(gr[i + 1].x, xc + r);
        if (hi < lo - 1e-9)
            continue;
        const double gb = g.seg[i].b, e = g.seg[i].a - yc;
        const double A = 1.0 + gb * gb, B = 2.0 * (gb * e - xc), C = xc * xc + e * e - r2;
        const double disc = B * B - 4 * A * C;
        if (disc < 0.0)
            continue;
        const double sq = std::sqrt(disc);
        for (double x : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
            if (x >= lo - 1e-9 && x <= hi + 1e-9 && g.seg[i].At(x) <= yc + 1e-9)
                w.cross.push_back(std::clamp(x, lo, hi));
    }
    auto arcY = [&](double x) { return yc - std::sqrt(std::max(0.0, r2 - (x - xc) * (x - xc))); };
    auto groundY = [&](double x) {
        int i = 0;
        while (i + 1 < nSeg && gr[i + 1].x < x)
            ++i;
        return g.seg[i].At(x);
    };
    double xL = 0.0, xR = 0.0;
    if (!dvkcalc::SlidingBody(
            w.cross, [&](double x) { return groundY(x) - arcY(x); }, arcY,
            [&](double a, double b) {
                return dvkcalc::PolylineIntegral(gr, a, b) -
                       dvkcalc::LowerArcIntegral(xc, yc, r, std::max(a, xc - r), std::min(b, xc + r));
            },
            xL, xR))
        return 0.0;
    auto endY = [&](double x) {
        const double top = groundY(x), y = arcY(x);
        return std::abs(top - y) <= 1e-7 ? top : y;
    };
    const double yL = endY(xL), yR = endY(xR);
    const int dir = yL >= yR ? 1 : -1;
    // boundaries
    const double width = (xR - xL) / nSlices;
    std::vector<double>& xs = w.xs;
    xs.clear();
    xs.push_back(xL);
    double prev = xL;
    auto divide = [&](double x) {
        if (x - prev <= 1e-9)
            return;
        const int k = (int)std::ceil((x - prev) / width - 1e-9);
        for (int m = 1; m < k; ++m)
            xs.push_back(prev + (x - prev) * m / k);
        xs.push_back(x);
        prev = x;
    };
    for (const dvkcalc::CDPoint2& v : gr)
        if (v.x > xL && v.x < xR)
            divide(v.x);
    divide(xR);
    const size_t count = xs.size();
    size_t kept = 1;
    if (dir > 0) {
        for (size_t i = 1; i < count; ++i)
            if (xs[i] - xs[kept - 1] >= 0.001 || i + 1 == count) {
                if (i + 1 == count && kept > 1 && xs[i] - xs[kept - 1] < 0.001)
                    --kept;
                xs[kept++] = xs[i];
            }
        xs.resize(kept);
    } else {
        for (size_t i = 1; i < count; ++i)
            if (xs[count - kept] - xs[count - 1 - i] >= 0.001 || i + 1 == count) {
                if (i + 1 == count && kept > 1 && xs[count - kept] - xs[count - 1 - i] < 0.001)
                    --kept;
                xs[count - 1 - kept++] = xs[count - 1 - i];
            }
        xs.erase(xs.begin(), xs.end() - (std::ptrdiff_t)kept);
    }
    const int n = (int)xs.size() - 1;
    for (std::vector<double>* v : {&w.yTop, &w.yBot})
        v->resize((size_t)n + 1);
    for (std::vector<double>* v : {&w.num, &w.ca, &w.B, &w.T, &w.S})
        v->resize((size_t)n);
    const double* x = xs.data();
    double *yTop = w.yTop.data(), *yBot = w.yBot.data();
    for (int k = 0, j = 0; k <= n; ++k) {
        while (j + 1 < nSeg && gr[j + 1].x < x[k])
            ++j;
        yTop[k] = g.seg[j].At(x[k]);
    }
#pragma omp simd
    for (int k = 0; k <= n; ++k)
        yBot[k] = yc - std::sqrt(std::abs(r2 - (x[k] - xc) * (x[k] - xc)));
    yBot[0] = yL;
    yBot[n] = yR;
    // slices
    double *num = w.num.data(), *ca = w.ca.data(), *B = w.B.data(), *T = w.T.data(), *S = w.S.data();
    const double down = -dir, gamma = g.gamma, c = g.c, tp = g.tanPhi;
#pragma omp simd
    for (int i = 0; i < n; ++i) {
        const double b = x[i + 1] - x[i], dy = yBot[i + 1] - yBot[i], l = std::sqrt(b * b + dy * dy);
        const double invL = 1.0 / l, cosA = b * invL, sinA = down * dy * invL;
        const double W = gamma * (b * 0.5 * ((yTop[i] - yBot[i]) + (yTop[i + 1] - yBot[i + 1])));
        num[i] = c * b + W * tp;
        ca[i] = cosA;
        B[i] = sinA * tp;
        T[i] = W * sinA;
        S[i] = c * l + W * cosA * tp;
    }
    if (scaleT > 0.0)
        FloorRound(T, n, scaleT, roundType);
    if (scaleS > 0.0)
        FloorRound(S, n, scaleS, roundType);
    double s0 = 0.0, d0 = 0.0;
    for (int i = 0; i < n; ++i) {
        s0 += S[i];
        d0 += T[i];
    }
    // Bishop's fixed point from the Fellenius value
    double f = s0 / d0;
    for (int it = 0; it < 100; ++it) {
        const double fn = BishopSum(num, ca, B, n, 1.0 / f) / d0;
        const bool done = std::abs(fn - f) < 1e-6;
        f = fn;
        if (done) {
            const double last = 1.0 / f;
            double least = 1e300;
#pragma omp simd reduction(min : least)
            for (int i = 0; i < n; ++i)
                least = std::min(least, ca[i] + B[i] * last);
            return least >= 0.2 ? f : 0.0;
        }
    }
    return 0.0;
}

double ThreadCpuNs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e9 * (double)t.tv_sec + (double)t.tv_nsec;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The compact path over the floor, alternated in one run: each iteration is one round of a block of circles
// on the floor kernel and a block of the same circle on CCircleCalc::Evaluate (CPU time of this thread); the
// counters give the medians of the rounds (ratio: the median of the rounds' ratios) and the ratio of the
// least times.
void CompactOverFloor(benchmark::State& state) {
    static CCalcSection sec = [] {
        CCalcSection s = bench::MakeSection("acads-1a");
        s.Prepare();
        return s;
    }();
    static const FloorSection floor = MakeFloor(sec);
    const Case& c = kCases[0];
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = (int)state.range(0);
    if (state.range(1)) {
        p.dRoundScale[0] = p.dRoundScale[1] = 1000.0;
        p.nRoundType = 2;
    }
    CCircleCalc calc(sec, p);
    CCircleResult res;
    FloorScratch scratch;
    constexpr int kBlock = 400;
    std::vector<double> floorNs, compactNs, ratio;
    double fsFloor = 0.0;
    for (auto _ : state) {
        double t0 = ThreadCpuNs();
        for (int k = 0; k < kBlock; ++k) {
            fsFloor = FloorBishop(floor, c.xc, c.yc, c.r, p.nSliceCount, p.dRoundScale[0], p.dRoundScale[1],
                                  p.nRoundType, scratch);
            benchmark::DoNotOptimize(fsFloor);
        }
        const double t1 = ThreadCpuNs();
        for (int k = 0; k < kBlock; ++k) {
            calc.Evaluate(c.xc, c.yc, c.r, res);
            benchmark::DoNotOptimize(&res);
            benchmark::ClobberMemory();
        }
        const double t2 = ThreadCpuNs();
        floorNs.push_back((t1 - t0) / kBlock);
        compactNs.push_back((t2 - t1) / kBlock);
        ratio.push_back((t2 - t1) / (t1 - t0));
    }
    state.counters["floor_ns"] = Median(floorNs);
    state.counters["compact_ns"] = Median(compactNs);
    state.counters["ratio"] = Median(ratio);
    // (the least time of each side: what is left when the machine disturbs least)
    state.counters["ratio_least"] = *std::min_element(compactNs.begin(), compactNs.end()) /
                                    *std::min_element(floorNs.begin(), floorNs.end());
    char text[96];
    std::snprintf(text, sizeof text, "Fs %.9f, the floor's %.1e from it", res.dFsN,
                  std::abs(res.dFsN - fsFloor) / res.dFsN);
    state.SetLabel(text);
}

} // namespace

// One command for the ratio of the compact path to the floor (50 slices, rounding on, is the path users
// take).
BENCHMARK(CompactOverFloor)
    ->ArgsProduct({{25, 50, 100}, {0, 1}})
    ->ArgNames({"slices", "rounded"})
    ->Iterations(41)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(EachKind)->DenseRange(0, (int)std::size(kKinds) - 1)->ArgName("kind");

// The machine may be shared: compare the two paths of the same run (path 1 = the previous implementation).
BENCHMARK(OneCircle)
    ->ArgsProduct({{0, 1}, {25, 50, 100}, {0, 4}, {0, 1}, {0, 1}})
    ->ArgNames({"problem", "slices", "kind", "path", "rounded"});

BENCHMARK_MAIN();
