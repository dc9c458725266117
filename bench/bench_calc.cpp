// Cost of one trial circle (slicing and safety factor) on the published problems ACADS 1(a) and 1(c),
// at 25, 50 and 100 slices, by Fellenius and by simplified Bishop.
#include "BenchmarkSections.h"
#include "CircleCalc.h"

#include <benchmark/benchmark.h>

namespace {

struct Case {
    const char* id;
    double xc, yc, r;
};
constexpr Case kCases[] = {{"acads-1a", 29.07, 55.495, 30.4956368485163},
                           {"acads-1c", 34.345, 43.177, 18.708}};

void OneCircle(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    static CCalcSection sections[2] = {bench::MakeSection("acads-1a"), bench::MakeSection("acads-1c")};
    CCalcSection& sec = sections[state.range(0)];
    sec.Prepare();
    CCalcParams p;
    p.nCalcKind = (int)state.range(2);
    p.nSliceCount = (int)state.range(1);
    CCircleCalc calc(sec, p);
    CCircleResult r;
    for (auto _ : state) {
        calc.Evaluate(c.xc, c.yc, c.r, r);
        benchmark::DoNotOptimize(&r);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(c.id) + (p.nCalcKind == 4 ? " Bishop" : " Fellenius") +
                   " Fs=" + std::to_string(r.dFsN) + " code=" + std::to_string(r.nCode) +
                   " slices=" + std::to_string(r.nSlices));
}

} // namespace

BENCHMARK(OneCircle)->ArgsProduct({{0, 1}, {25, 50, 100}, {0, 4}})->ArgNames({"problem", "slices", "kind"});

BENCHMARK_MAIN();
