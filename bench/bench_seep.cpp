// Cost of a transient seepage run: a 10 m x 10 m section meshed at 0.1 m (about 10^4 nodes), water
// table at 5 m held at both sides, rain of 20 mm/h on the top (which may pond), 100 time steps of
// 10 minutes. Reports the nodes, the steps and the Picard iterations besides the time.
#include "SeepSolver.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Seep::Model Section() {
    Seep::Material soil;
    soil.name = QStringLiteral("silty sand");
    soil.kx = soil.ky = 1e-5;
    soil.ss = 1e-4;
    soil.pitchX = soil.pitchY = 0.1;
    for (int i = 60; i >= 0; --i) {
        const double psi = -0.1 * i;
        const double theta = 0.08 + 0.32 * std::exp(0.8 * psi);
        soil.thetaPsi.push_back({psi, theta});
        soil.krTheta.push_back({theta, std::exp(1.6 * psi)});
    }
    Seep::Model m;
    m.materials.push_back(soil);
    m.regions.push_back({QStringLiteral("ground"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0});
    m.boundaries.push_back({{0, 0}, {0, 10}, false, false, 5.0});
    m.boundaries.push_back({{10, 0}, {10, 10}, false, true, 5.0});
    m.boundaries.push_back({{0, 10}, {10, 10}, true, true});
    return m;
}

void TransientRun(benchmark::State& state) {
    Seep::Solver solver;
    const QString err = solver.Setup(Section());
    if (!err.isEmpty()) {
        state.SkipWithError(err.toUtf8().constData());
        return;
    }
    std::vector<double> times;
    for (int i = 1; i <= 100; ++i)
        times.push_back(600.0 * i);
    Seep::TransientOptions opt;
    opt.dt0 = opt.dtMax = 600;
    int steps = 0;
    double balance = 0;
    for (auto _ : state) {
        solver.SetHydrostatic({{0, 5}, {10, 5}});
        const Seep::TransientResult r = solver.RunTransient({{0.0}, {0.02 / 3600}}, times, opt);
        if (!r.ok) {
            state.SkipWithError(r.message.toUtf8().constData());
            return;
        }
        steps = r.timeSteps;
        balance = r.MassBalanceError();
    }
    state.counters["nodes"] = static_cast<double>(solver.GetMesh().nodes.size());
    state.counters["steps"] = steps;
    state.counters["mass_balance"] = balance;
}
BENCHMARK(TransientRun)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
