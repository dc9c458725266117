// Cost of seepage runs as ratios measured in one run, the two sides of each alternated round by
// round (median of the rounds, with the load): a steady run on about 40,000 nodes against one solve
// of its final linear system (factorised afresh), and a transient time step on the same mesh
// against one solve of that step's system. Then the Google benchmark of a transient run: a
// 10 m x 10 m section meshed at 0.1 m (about 10^4 nodes), water table at 5 m held at both sides,
// rain of 20 mm/h on the top (which may pond), 100 time steps of 10 minutes.
#include "SeepSolver.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

Seep::Material Soil(const char* name, double k, double alpha, double pitch) {
    Seep::Material soil;
    soil.name = QString::fromUtf8(name);
    soil.kx = soil.ky = k;
    soil.ss = 1e-4;
    soil.pitchX = soil.pitchY = pitch;
    for (int i = 60; i >= 0; --i) {
        const double psi = -0.1 * i;
        const double theta = 0.08 + 0.32 * std::exp(alpha * psi);
        soil.thetaPsi.push_back({psi, theta});
        soil.krTheta.push_back({theta, std::exp(2 * alpha * psi)});
    }
    return soil;
}

Seep::Model Section() {
    Seep::Model m;
    m.materials.push_back(Soil("silty sand", 1e-5, 0.8, 0.1));
    m.regions.push_back({QStringLiteral("ground"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0});
    m.boundaries.push_back({{0, 0}, {0, 10}, false, false, 5.0});
    m.boundaries.push_back({{10, 0}, {10, 10}, false, true, 5.0});
    m.boundaries.push_back({{0, 10}, {10, 10}, true, true});
    return m;
}

// An embankment slope of two soils on about 40,000 nodes: the water held at 8 m on the left and at
// 3 m on the right, rain on the crest and the slope, which may seep.
Seep::Model Slope() {
    Seep::Model m;
    m.materials.push_back(Soil("fill", 2e-5, 1.0, 0.1));
    m.materials.push_back(Soil("base", 5e-6, 0.6, 0.1));
    m.regions.push_back({QStringLiteral("fill"), {{0, 5}, {40, 4}, {40, 6}, {22, 11}, {0, 11}}, 0});
    m.regions.push_back({QStringLiteral("base"), {{0, 0}, {40, 0}, {40, 4}, {0, 5}}, 1});
    m.boundaries.push_back({{0, 0}, {0, 11}, false, false, 8.0});
    m.boundaries.push_back({{40, 0}, {40, 6}, false, true, 3.0});
    m.boundaries.push_back({{0, 11}, {22, 11}, true, true});
    m.boundaries.push_back({{22, 11}, {40, 6}, true, true});
    return m;
}

// Wall and thread CPU time of f (the solver runs on one thread: its CPU time leaves out the time
// other processes on a loaded machine took from it).
struct Cost {
    double wall = 0, cpu = 0;
};

double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

Cost Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuNow();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), CpuNow() - c0};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

QByteArray Load() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

// The cost of one solve of the system at the solver's state: the median of three.
Cost OneSolve(Seep::Solver& s, double rain, double dt = 0.0) {
    std::vector<double> wall, cpu;
    for (int k = 0; k < 3; ++k) {
        const Cost c = Seconds([&] { s.SolveLinearOnce(rain, dt); });
        wall.push_back(c.wall);
        cpu.push_back(c.cpu);
    }
    return {Median(wall), Median(cpu)};
}

void Ratios(int rounds) {
    Seep::Solver s;
    if (const QString err = s.Setup(Slope()); !err.isEmpty()) {
        std::printf("setup failed: %s\n", err.toUtf8().constData());
        return;
    }
    const std::vector<QPointF> initial{{0, 8}, {40, 3}};
    // Steady without rain (a seepage face at the toe) and under 5 mm/h (the face and the crest
    // switch over several rounds); transient steps of 10 minutes under 20 mm/h.
    const double rains[2] = {0.0, 5.0 / 1000 / 3600}, storm = 20.0 / 1000 / 3600, dt = 600;
    const int steps = 12;
    std::printf("seepage ratios: %zu nodes, %zu triangles; one solve = the system factorised afresh (on the "
                "mesh's ordering) and solved once; load before: %s\n",
                s.GetMesh().nodes.size(), s.GetMesh().tris.size(), Load().constData());
    // Per case the ratios by wall time and by CPU time.
    std::vector<double> steady[2], steadyCpu[2], transient, transientCpu;
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d:", r + 1);
        for (int k = 0; k < 2; ++k) {
            s.SetHydrostatic(initial);
            Seep::SteadyResult res;
            const Cost tRun = Seconds([&] { res = s.SolveSteady(rains[k]); });
            if (!res.converged) {
                std::printf(" steady run failed: %s\n", res.message.toUtf8().constData());
                return;
            }
            const Cost tOne = OneSolve(s, rains[k]);
            steady[k].push_back(tRun.wall / tOne.wall);
            steadyCpu[k].push_back(tRun.cpu / tOne.cpu);
            std::printf(" steady (%g mm/h) %.3f s, %d iterations = %.2f x %.3f s (CPU %.2f x);",
                        rains[k] * 3600e3, tRun.wall, res.iterations, steady[k].back(), tOne.wall,
                        steadyCpu[k].back());
        }
        s.SetHydrostatic(initial);
        std::vector<double> times;
        for (int i = 1; i <= steps; ++i)
            times.push_back(dt * i);
        Seep::TransientOptions opt;
        opt.dt0 = opt.dtMax = dt;
        Seep::TransientResult tr;
        const Cost tRun = Seconds([&] { tr = s.RunTransient({{0.0}, {storm}}, times, opt); });
        if (!tr.ok) {
            std::printf(" transient run failed: %s\n", tr.message.toUtf8().constData());
            return;
        }
        const Cost tOne = OneSolve(s, storm, dt);
        transient.push_back(tRun.wall / tr.timeSteps / tOne.wall);
        transientCpu.push_back(tRun.cpu / tr.timeSteps / tOne.cpu);
        std::printf(" transient %d steps %.3f s each = %.2f x %.3f s (CPU %.2f x)\n", tr.timeSteps,
                    tRun.wall / tr.timeSteps, transient.back(), tOne.wall, transientCpu.back());
    }
    std::printf(
        "median of %d rounds (wall time; CPU time): steady run without rain = %.2f x; %.2f x one solve, "
        "under 5 mm/h = %.2f x; %.2f x, transient step = %.2f x; %.2f x; load after: %s\n",
        rounds, Median(steady[0]), Median(steadyCpu[0]), Median(steady[1]), Median(steadyCpu[1]),
        Median(transient), Median(transientCpu), Load().constData());
    std::fflush(stdout);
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

// --rounds=N (default 7) for the ratios; --no-ratios runs the Google benchmark alone.
int main(int argc, char** argv) {
    int rounds = 7;
    bool ratios = true;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a == "--no-ratios")
            ratios = false;
        else
            rest.push_back(argv[i]);
    }
    if (ratios)
        Ratios(rounds);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
