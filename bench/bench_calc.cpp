// Cost of one trial circle (slicing and safety factor) on the published problems ACADS 1(a) and 1(c),
// at 25, 50 and 100 slices, by Fellenius and by simplified Bishop, on the compact path of the searches and
// on the previous implementation (full slice records) side by side; and the cost of every calculation kind
// (slicing and safety factors of both states) at 50 slices on an arc - line - arc surface of ACADS 1(a)
// with a water level (SHIN-Janbu with a head crack), to compare with simplified Bishop's.
#include "BenchmarkSections.h"
#include "CircleCalc.h"
#include "SliceEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

} // namespace

BENCHMARK(EachKind)->DenseRange(0, (int)std::size(kKinds) - 1)->ArgName("kind");

// The machine may be shared: compare the two paths of the same run (path 1 = the previous implementation).
BENCHMARK(OneCircle)
    ->ArgsProduct({{0, 1}, {25, 50, 100}, {0, 4}, {0, 1}, {0, 1}})
    ->ArgNames({"problem", "slices", "kind", "path", "rounded"});

BENCHMARK_MAIN();
