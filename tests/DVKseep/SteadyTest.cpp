// Steady flow against closed forms: confined flow, the rectangular dam's discharge, the 1-D
// profile above a water table under a constant infiltration; and a drainage layer's outlet.
#include "SeepFixtures.h"
#include "SeepSolver.h"

#include <gtest/gtest.h>

using namespace Seep;
using SeepTest::Rect;

TEST(SeepSteady, ConfinedRectangleCarriesDarcysDischarge) {
    // 10 m long, 2 m high, heads 12 m and 8 m above the top: saturated throughout.
    const double k = 3e-5, L = 10, A = 2, h1 = 12, h2 = 8;
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(k, 1, 0.05, 0.4, -5, 0.5), 0.7, 0.3));
    m.materials.back().ky = 4 * k; // anisotropy across the flow changes nothing
    m.regions.push_back({QStringLiteral("sand"), Rect(0, 0, L, A), 0});
    m.boundaries.push_back({{0, 0}, {0, A}, false, false, h1});
    m.boundaries.push_back({{L, 0}, {L, A}, false, false, h2});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, h1}, {L, h2}});
    const SteadyResult r = s.SolveSteady(0.0);
    ASSERT_TRUE(r.converged) << r.message.toStdString();
    const double q = k * (h1 - h2) * A / L;
    EXPECT_NEAR(r.qin, q, 1e-9 * q);
    EXPECT_NEAR(r.qout, q, 1e-9 * q);
    for (size_t i = 0; i < s.Psi().size(); ++i) {
        const QPointF p = s.GetMesh().nodes[i];
        EXPECT_NEAR(s.Psi()[i] + p.y(), h1 - (h1 - h2) * p.x() / L, 1e-9);
    }
}

TEST(SeepSteady, RectangularDamDischargeMatchesDupuit) {
    // Vertical faces, reservoir 10 m, tail water 2 m, 20 m wide; the downstream face above the tail
    // water is a seepage face. A soil that drains within a few centimetres keeps the flow above the
    // phreatic surface small.
    const double k = 1e-5, h1 = 10, h2 = 2, L = 20;
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(k, 20, 0.05, 0.4, -1, 0.02), 0.25, 0.25));
    m.regions.push_back({QStringLiteral("dam"), Rect(0, 0, L, h1), 0});
    m.boundaries.push_back({{0, 0}, {0, h1}, false, false, h1});
    m.boundaries.push_back({{L, 0}, {L, h1}, false, true, h2});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, h1}, {L, h2}});
    const SteadyResult r = s.SolveSteady(0.0);
    ASSERT_TRUE(r.converged) << r.message.toStdString();
    const double q = k * (h1 * h1 - h2 * h2) / (2 * L);
    EXPECT_NEAR(r.qout, q, 0.02 * q);
    EXPECT_NEAR(r.qin, r.qout, 1e-6 * q);
    // The free surface falls from the reservoir to a seepage face above the tail water.
    const auto line = s.PhreaticLine();
    ASSERT_FALSE(line.empty());
    EXPECT_NEAR(line.front().y(), h1, 0.05);
    EXPECT_GT(line.back().y(), h2 + 0.2);
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_LE(line[i].y(), line[i - 1].y() + 1e-3);
}

TEST(SeepSteady, ConstantFluxProfileAboveAWaterTable) {
    // Gardner soil, water table at the bottom, infiltration q: K/Ks = q* + (1 - q*) e^(-alpha z).
    const double ks = 1e-5, alpha = 2.0, q = 0.3 * ks, H = 2.0;
    Model m;
    m.materials.push_back(
        SeepTest::WithPitch(SeepTest::Gardner(ks, alpha, 0.1, 0.45, -10, 0.01), 0.002, 0.002));
    m.regions.push_back({QStringLiteral("column"), Rect(0, 0, 0.002, H), 0});
    m.boundaries.push_back({{0, 0}, {0.002, 0}, false, false, 0.0});
    m.boundaries.push_back({{0, H}, {0.002, H}, true, false});
    Solver s;
    ASSERT_EQ(s.Setup(m).toStdString(), "");
    s.SetHydrostatic({{0, 0}, {1, 0}});
    const SteadyResult r = s.SolveSteady(q, 1e-10);
    ASSERT_TRUE(r.converged) << r.message.toStdString();
    EXPECT_NEAR(r.qout, q * 0.002, 1e-9 * q);
    double worst = 0;
    for (size_t i = 0; i < s.Psi().size(); ++i) {
        const double z = s.GetMesh().nodes[i].y();
        const double exact = std::log(q / ks + (1 - q / ks) * std::exp(-alpha * z)) / alpha;
        worst = std::max(worst, std::abs(s.Psi()[i] - exact));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(SeepSteady, DrainageLayerDrainsThroughItsOutlet) {
    // Reservoir at 5 m on the left, a closed wall on the right: without a drain the water stands level
    // at 5 m; a blanket drain whose end reaches the wall lets water out there and lowers the table.
    const double k = 1e-5;
    auto model = [&](bool withDrain) {
        Model m;
        m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(k, 5, 0.05, 0.4, -3, 0.05), 0.25, 0.25));
        m.materials.back().name = QStringLiteral("fill");
        m.materials.push_back(
            SeepTest::WithPitch(SeepTest::Gardner(100 * k, 5, 0.02, 0.35, -3, 0.05), 0.1, 0.1));
        m.materials.back().name = QStringLiteral("gravel");
        m.regions.push_back({QStringLiteral("fill"), Rect(0, 0, 20, 6), 0});
        m.boundaries.push_back({{0, 0}, {0, 6}, false, false, 5.0});
        if (withDrain)
            m.drains.push_back({QStringLiteral("blanket"), {14, 0.3}, {20, 0.3}, 0.4, 1});
        return m;
    };
    double tableAt16[2] = {0, 0};
    for (bool withDrain : {false, true}) {
        Solver s;
        ASSERT_EQ(s.Setup(model(withDrain)).toStdString(), "");
        s.SetHydrostatic({{0, 5}, {20, 5}});
        const SteadyResult r = s.SolveSteady(0.0);
        ASSERT_TRUE(r.converged) << r.message.toStdString();
        EXPECT_NEAR(r.qin, r.qout, 1e-6 * k + 1e-9 * r.qin);
        for (const QPointF& p : s.PhreaticLine()) {
            if (std::abs(p.x() - 16) < 0.13)
                tableAt16[withDrain] = p.y();
        }
        if (!withDrain) {
            EXPECT_LT(r.qout, 1e-12);
        } else {
            EXPECT_GT(r.qout, 0.1 * k * 5); // a real flow towards the outlet
            // Only the outlet lets water out.
            for (size_t i = 0; i < s.Psi().size(); ++i) {
                const QPointF p = s.GetMesh().nodes[i];
                if (p.x() == 20 && (p.y() < 0.1 - 1e-9 || p.y() > 0.5 + 1e-9))
                    EXPECT_LT(s.Psi()[i], 1e-9 + std::max(0.0, 5.0 - p.y())) << "y = " << p.y();
            }
        }
    }
    EXPECT_NEAR(tableAt16[0], 5.0, 0.01);
    EXPECT_LT(tableAt16[1], 2.0);
}

// A sharp characteristic on a coarse mesh does not converge: the steady iteration stops as soon as
// its corrections stall (it ran its 2000 iterations before), says what to change and keeps the
// state; on a finer mesh the same section converges.
TEST(SeepSteady, StalledIterationStopsEarlyAndSaysWhatToChange) {
    const double k = 1e-5, alpha = 300, h1 = 10, h2 = 2, L = 20;
    for (const double pitch : {0.5, 0.25}) {
        Model m;
        m.materials.push_back(SeepTest::WithPitch(
            SeepTest::Gardner(k, alpha, 0.05, 0.4, -10 / alpha, 0.5 / alpha), pitch, pitch));
        m.regions.push_back({QStringLiteral("dam"), Rect(0, 0, L, h1), 0});
        m.boundaries.push_back({{0, 0}, {0, h1}, false, false, h1});
        m.boundaries.push_back({{L, 0}, {L, h1}, false, true, h2});
        m.boundaries.push_back({{0, h1}, {L, h1}, true, true});
        Solver s;
        ASSERT_EQ(s.Setup(m).toStdString(), "");
        s.SetHydrostatic({{0, h1}, {L, h2}});
        const std::vector<double> start = s.Psi();
        const SteadyResult r = s.SolveSteady(0.1 * k);
        if (pitch == 0.25) {
            EXPECT_TRUE(r.converged) << r.message.toStdString();
            continue;
        }
        EXPECT_FALSE(r.converged);
        EXPECT_LT(r.iterations, 200);
        EXPECT_TRUE(r.message.contains(QStringLiteral("自由水面付近のメッシュを細かくしてください")))
            << r.message.toStdString();
        EXPECT_EQ(s.Psi(), start);
    }
}
