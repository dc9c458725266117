// The mesh follows every stratum and drainage-layer edge and keeps to the local pitch; bad input
// is refused with a message that names it.
#include "SeepFixtures.h"
#include "SeepMesh.h"
#include "SeepSolver.h"

#include <gtest/gtest.h>

using namespace Seep;
using SeepTest::Rect;

namespace {

// An embankment on two strata with an inclined boundary, a drainage layer through the toe, a finer
// partial mesh and two added points.
Model Layered() {
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(1e-5, 2, 0.05, 0.4, -5, 0.5), 1.0, 0.5));
    m.materials.back().name = QStringLiteral("fill");
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(1e-6, 1, 0.1, 0.45, -5, 0.5), 2.0, 1.0));
    m.materials.back().name = QStringLiteral("clay");
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(1e-3, 5, 0.02, 0.3, -5, 0.5), 0.3, 0.3));
    m.materials.back().name = QStringLiteral("gravel");
    m.regions.push_back({QStringLiteral("embankment"), {{0, 4}, {30, 3}, {30, 8}, {18, 8}, {4, 5}, {0, 5}}, 0});
    m.regions.push_back({QStringLiteral("base"), {{0, 0}, {30, 0}, {30, 3}, {0, 4}}, 1});
    m.drains.push_back({QStringLiteral("toe drain"), {4, 4.6}, {12, 4.1}, 0.3, 2});
    m.refines.push_back({20, 3, 26, 6, 0.4, 0.4});
    m.addedPoints = {{10.05, 1.37}, {25.3, 7.2}};
    return m;
}

} // namespace

TEST(SeepMesh, FollowsEveryBoundaryAndKeepsToThePitch) {
    const Model model = Layered();
    Mesh mesh;
    ASSERT_EQ(BuildMesh(model, mesh).toStdString(), "");
    const auto regions = EffectiveRegions(model);
    ASSERT_GT(mesh.tris.size(), 300u);

    double area = 0;
    for (size_t e = 0; e < mesh.tris.size(); ++e) {
        const auto& t = mesh.tris[e];
        const QPointF a = mesh.nodes[t[0]], b = mesh.nodes[t[1]], c = mesh.nodes[t[2]];
        const double ar = 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y()));
        ASSERT_GT(ar, 0) << "triangle " << e << " is not counter-clockwise";
        area += ar;
        // Points near each corner and the centroid all lie in the triangle's own region.
        for (const auto& w : {std::array<double, 3>{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.9, 0.05, 0.05}, {0.05, 0.9, 0.05},
                              {0.05, 0.05, 0.9}, {0.45, 0.45, 0.1}, {0.1, 0.45, 0.45}, {0.45, 0.1, 0.45}}) {
            const QPointF p = w[0] * a + w[1] * b + w[2] * c;
            ASSERT_EQ(RegionAt(regions, p), mesh.triRegion[e]) << "triangle " << e << " (" << a.x() << "," << a.y() << " " << b.x() << "," << b.y() << " " << c.x() << "," << c.y() << ") crosses a boundary near ("
                                                               << p.x() << ", " << p.y() << ")";
        }
        for (int k = 0; k < 3; ++k) {
            const QPointF p = mesh.nodes[t[k]], q = mesh.nodes[t[(k + 1) % 3]];
            const double len = std::hypot(q.x() - p.x(), q.y() - p.y());
            EXPECT_LE(len, 1.5 * LocalPitch(model, regions, (p + q) / 2))
                << "edge (" << p.x() << ", " << p.y() << ")-(" << q.x() << ", " << q.y() << ")";
        }
    }
    // The strata are covered exactly once.
    double expected = 0;
    for (const Region& r : model.regions) {
        double a = 0;
        for (size_t i = 0, j = r.polygon.size() - 1; i < r.polygon.size(); j = i++)
            a += r.polygon[j].x() * r.polygon[i].y() - r.polygon[i].x() * r.polygon[j].y();
        expected += 0.5 * a;
    }
    EXPECT_NEAR(area, expected, 1e-9 * expected);

    // The drainage layer, the partial mesh and the added points are all in the mesh.
    int drainTris = 0;
    for (int r : mesh.triRegion)
        drainTris += r == 0;
    EXPECT_GT(drainTris, 10);
    for (const QPointF& p : model.addedPoints) {
        EXPECT_TRUE(std::any_of(mesh.nodes.begin(), mesh.nodes.end(), [&](QPointF n) { return n == p; }))
            << "added point (" << p.x() << ", " << p.y() << ")";
    }
    double finest = 1e9;
    for (const auto& t : mesh.tris) {
        const QPointF c = (mesh.nodes[t[0]] + mesh.nodes[t[1]] + mesh.nodes[t[2]]) / 3;
        if (c.x() > 21 && c.x() < 25 && c.y() > 4 && c.y() < 6)
            finest = std::min(finest, std::hypot(mesh.nodes[t[1]].x() - mesh.nodes[t[0]].x(),
                                                 mesh.nodes[t[1]].y() - mesh.nodes[t[0]].y()));
    }
    EXPECT_LE(finest, 0.6); // the partial mesh's pitch, not the fill's 1.0 x 0.5
}

TEST(SeepMesh, MalformedInputIsRefusedByName) {
    struct Case {
        const char* what;
        void (*spoil)(Model&);
        const char* message;
    };
    const Case cases[] = {
        {"zero permeability", [](Model& m) { m.materials[1].kx = 0; }, "material \"clay\": the permeability must be positive"},
        {"theta falls as psi rises", [](Model& m) { std::swap(m.materials[0].thetaPsi[3].b, m.materials[0].thetaPsi[4].b); },
         "material \"fill\": the theta-psi curve is not monotonic at point 5"},
        {"Kr falls as theta rises", [](Model& m) { m.materials[2].krTheta[2].b = m.materials[2].krTheta[1].b / 2; },
         "material \"gravel\": the Kr-theta curve is not monotonic at point 3"},
        {"self-crossing stratum", [](Model& m) { std::swap(m.regions[1].polygon[2], m.regions[1].polygon[3]); },
         "stratum \"base\": the polygon crosses itself"},
        {"stratum folding back on itself", [](Model& m) { m.regions[1].polygon.insert(m.regions[1].polygon.begin() + 1, QPointF(40, 0)); },
         "stratum \"base\": the polygon crosses itself"},
        {"drain without width", [](Model& m) { m.drains[0].width = 0; }, "drainage layer \"toe drain\": the width must be positive"},
        {"pitch far too fine", [](Model& m) { m.materials[1].pitchX = m.materials[1].pitchY = 1e-3; }, "more than 2000000 nodes"},
    };
    for (const Case& c : cases) {
        Model model = Layered();
        c.spoil(model);
        Solver solver;
        const QString err = solver.Setup(model);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << c.what << ": " << err.toStdString();
    }
}
