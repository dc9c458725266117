// Transient unsaturated flow: a closed-form infiltration, a published recharge case, and the
// switching of surface nodes; every run closes its water balance.
#include "SeepFixtures.h"
#include "SeepSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Seep;
using SeepTest::Rect;

namespace {

// Srivastava and Yeh (1991), homogeneous column of height L over a water table (psi = 0 at z = 0),
// steady under the flux qA until t = 0, then the flux qB: K/Ks in the scaled variables
// z* = alpha z, t* = alpha Ks t / (theta_s - theta_r), with lambda_n the roots of tan(lambda L*) + 2 lambda =
// 0.
struct SrivastavaYeh {
    double alpha, ks, thetaR, thetaS, L, qA, qB;
    std::vector<double> lambda;

    void Roots(int n) {
        const double Ls = alpha * L, pi = std::numbers::pi;
        for (int k = 1; k <= n; ++k) {
            double a = (k - 0.5) * pi / Ls + 1e-12, b = (k + 0.5) * pi / Ls - 1e-12;
            const auto f = [&](double x) { return std::tan(x * Ls) + 2 * x; };
            for (int i = 0; i < 200; ++i) {
                const double m = (a + b) / 2;
                (f(m) > 0) == (f(a) > 0) ? a = m : b = m;
            }
            lambda.push_back((a + b) / 2);
        }
    }
    double Psi(double z, double t) const {
        const double Ls = alpha * L, zs = alpha * z, ts = alpha * ks * t / (thetaS - thetaR);
        const double a = qA / ks, b = qB / ks;
        double sum = 0;
        for (double l : lambda)
            sum +=
                std::sin(l * zs) * std::sin(l * Ls) * std::exp(-l * l * ts) / (1 + Ls / 2 + 2 * l * l * Ls);
        const double k = b + (1 - b) * std::exp(-zs) - 4 * (b - a) * std::exp((Ls - zs) / 2 - ts / 4) * sum;
        return std::log(k) / alpha;
    }
};

} // namespace

TEST(SeepTransient, InfiltrationMatchesSrivastavaYeh) {
    SrivastavaYeh exact{10.0, 1e-5, 0.15, 0.45, 1.0, 0.1e-5, 0.9e-5, {}};
    exact.Roots(300);
    const double w = 0.01;
    Model m;
    m.materials.push_back(SeepTest::WithPitch(
        SeepTest::Gardner(exact.ks, exact.alpha, exact.thetaR, exact.thetaS, -3, 0.005), w, 0.005));
    m.regions.push_back({QStringLiteral("column"), Rect(0, 0, w, exact.L), 0});
    m.boundaries.push_back({{0, 0}, {w, 0}, false, false, 0.0});
    m.boundaries.push_back({{0, exact.L}, {w, exact.L}, true, false});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, 0}, {w, 0}});
    ASSERT_TRUE(s.SolveSteady(exact.qA, 1e-9).converged);

    // t* = 0.2, 1, 2, 5.
    const double scale = (exact.thetaS - exact.thetaR) / (exact.alpha * exact.ks);
    const std::vector<double> times = {0.2 * scale, 1 * scale, 2 * scale, 5 * scale};
    TransientOptions opt;
    opt.dt0 = 1;
    opt.dtMax = 10;
    const TransientResult r = s.RunTransient({{0.0}, {exact.qB}}, times, opt);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.outputs.size(), times.size());
    for (const StepResult& step : r.outputs) {
        double worst = 0;
        for (size_t i = 0; i < step.psi.size(); ++i) {
            const double z = s.GetMesh().nodes[i].y();
            if (z <= 0)
                continue;
            const double want = exact.Psi(z, step.time);
            worst = std::max(worst, std::abs(step.psi[i] - want) / std::abs(want));
        }
        EXPECT_LT(worst, 0.01) << "t = " << step.time << " s";
    }
    EXPECT_LT(r.MassBalanceError(), 0.01);
    EXPECT_GT(r.inflow, 0.5 * exact.qB * w * times.back());
}

TEST(SeepTransient, VauclinRechargeMoundsUnderTheStrip) {
    // Half of the 6 m x 2 m box of Vauclin et al. (1979): 14.8 cm/h over the 0.5 m strip next to the
    // axis of symmetry, water table held at 0.65 m at the far side, closed elsewhere.
    Material sand;
    sand.name = QStringLiteral("sand");
    sand.kx = sand.ky = 0.35 / 3600;
    sand.pitchX = sand.pitchY = 0.05;
    for (int i = 200; i >= 0; --i) {
        const double psi = -10.0 * std::pow(i / 200.0, 2), cm = -psi * 100;
        const double theta = 0.30 * 40000 / (40000 + std::pow(cm, 2.90));
        sand.thetaPsi.push_back({psi, theta});
        sand.krTheta.push_back({theta, 2.99e6 / (2.99e6 + std::pow(cm, 5.0))});
    }
    Model m;
    m.materials.push_back(sand);
    m.regions.push_back({QStringLiteral("box"), Rect(0, 0, 3, 2), 0});
    m.boundaries.push_back({{0, 2}, {0.5, 2}, true, false});
    m.boundaries.push_back({{3, 0}, {3, 2}, false, false, 0.65});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, 0.65}, {3, 0.65}});
    const double hour = 3600;
    const TransientResult r =
        s.RunTransient({{0.0}, {0.148 / hour}}, {2 * hour, 3 * hour, 4 * hour, 8 * hour});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.outputs.size(), 4u);
    double last = 0.65;
    for (const StepResult& step : r.outputs) {
        ASSERT_FALSE(step.phreatic.empty());
        const double axis = step.phreatic.front().y(), side = step.phreatic.back().y();
        EXPECT_NEAR(step.phreatic.front().x(), 0.0, 1e-12);
        EXPECT_GT(axis, last) << "t = " << step.time / hour << " h";
        EXPECT_NEAR(side, 0.65, 0.03);
        for (size_t i = 1; i < step.phreatic.size(); ++i)
            EXPECT_LE(step.phreatic[i].y(), step.phreatic[i - 1].y() + 0.01)
                << "the mound falls away from the strip";
        last = axis;
    }
    EXPECT_GT(last, 0.9);
    EXPECT_LT(r.MassBalanceError(), 0.01);
    EXPECT_GT(r.outputs.back().qout, 0.0); // the mound drains through the far side
}

TEST(SeepTransient, RainBeyondThePermeabilityPondsAndStopsPonding) {
    // 10 Ks of rain for an hour on a dry column, then none: the surface ponds (psi = 0, the excess
    // runs off) and dries again once the rain stops.
    const double ks = 1e-6, w = 0.05;
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(ks, 2.0, 0.05, 0.40, -5, 0.05), w, 0.02));
    m.regions.push_back({QStringLiteral("column"), Rect(0, 0, w, 2), 0});
    m.boundaries.push_back({{0, 0}, {w, 0}, false, false, 0.0});
    m.boundaries.push_back({{0, 2}, {w, 2}, true, false});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, 0}, {w, 0}});
    const double rain = 10 * ks;
    const TransientResult r = s.RunTransient({{0.0, 3600.0}, {rain, 0.0}}, {1800, 3600, 7200});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    auto topPsi = [&](const StepResult& step) {
        double psi = -1e9;
        for (size_t i = 0; i < step.psi.size(); ++i) {
            if (s.GetMesh().nodes[i].y() == 2)
                psi = std::max(psi, step.psi[i]);
        }
        return psi;
    };
    for (int k : {0, 1}) {
        EXPECT_NEAR(topPsi(r.outputs[k]), 0.0, 1e-9) << "ponded at t = " << r.outputs[k].time;
        EXPECT_GT(r.outputs[k].qin, 0.0);
        EXPECT_LT(r.outputs[k].qin, 0.9 * rain * w) << "the excess runs off";
    }
    EXPECT_LT(r.outputs[1].qin, r.outputs[0].qin) << "the infiltration capacity falls as the column wets";
    EXPECT_LT(topPsi(r.outputs[2]), -0.01) << "the surface dries after the rain";
    EXPECT_EQ(r.outputs[2].qin, 0.0);
    // Runoff is not storage: what went in is what the column holds plus what left at the bottom.
    EXPECT_LT(r.MassBalanceError(), 0.01);
    EXPECT_LT(r.inflow, 0.9 * rain * w * 3600);
}

// A stop asked through the feedback ends each long step and leaves the solver as it was: no mesh
// after a stopped meshing, the state of before after a stopped steady run or a transient run stopped
// midway; the runs after the stops are those without them.
TEST(SeepFeedback, StopLeavesTheSolverAsItWas) {
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(1e-5, 2, 0.05, 0.4, -3, 0.05), 0.5, 0.5));
    m.regions.push_back({QStringLiteral("dam"), Rect(0, 0, 20, 10), 0});
    m.boundaries.push_back({{0, 0}, {0, 10}, false, false, 10.0});
    m.boundaries.push_back({{20, 0}, {20, 10}, false, true, 2.0});
    m.boundaries.push_back({{0, 10}, {20, 10}, true, true});
    const std::vector<QPointF> initial{{0, 8}, {20, 2}};
    Solver s;
    Feedback refuse([](double) { return false; });
    EXPECT_EQ(s.Setup(m, &refuse).toStdString(), "中止しました");
    EXPECT_TRUE(s.GetMesh().nodes.empty());

    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic(initial);
    const std::vector<double> start = s.Psi();
    Feedback refuseSteady([](double) { return false; });
    const SteadyResult stopped = s.SolveSteady(1e-6, 1e-6, 2000, &refuseSteady);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.converged);
    EXPECT_EQ(s.Psi(), start);

    // many short steps: the second report, 50 ms after the first, stops the run midway
    int reports = 0;
    double share = -1;
    Feedback midway([&](double f) {
        share = f;
        return ++reports < 2;
    });
    TransientOptions opt;
    opt.dt0 = opt.dtMax = 1;
    const TransientResult run = s.RunTransient({{0.0}, {1e-6}}, {1e5}, opt, &midway);
    EXPECT_TRUE(run.stopped);
    EXPECT_GT(share, 0.0);
    EXPECT_LT(share, 1.0);
    EXPECT_EQ(s.Psi(), start);

    const SteadyResult r = s.SolveSteady(1e-6);
    ASSERT_TRUE(r.converged) << r.message.toStdString();
    Solver fresh;
    ASSERT_EQ(fresh.Setup(m).toStdString(), "");
    fresh.SetHydrostatic(initial);
    EXPECT_NEAR(fresh.SolveSteady(1e-6).qout, r.qout, 1e-6 * r.qout);
}
