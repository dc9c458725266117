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
    m.regions.push_back(
        {QStringLiteral("embankment"), {{0, 4}, {30, 3}, {30, 8}, {18, 8}, {4, 5}, {0, 5}}, 0});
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
        for (const auto& w : {std::array<double, 3>{1.0 / 3, 1.0 / 3, 1.0 / 3},
                              {0.9, 0.05, 0.05},
                              {0.05, 0.9, 0.05},
                              {0.05, 0.05, 0.9},
                              {0.45, 0.45, 0.1},
                              {0.1, 0.45, 0.45},
                              {0.45, 0.1, 0.45}}) {
            const QPointF p = w[0] * a + w[1] * b + w[2] * c;
            ASSERT_EQ(RegionAt(regions, p), mesh.triRegion[e])
                << "triangle " << e << " (" << a.x() << "," << a.y() << " " << b.x() << "," << b.y() << " "
                << c.x() << "," << c.y() << ") crosses a boundary near (" << p.x() << ", " << p.y() << ")";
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
        {"zero permeability", [](Model& m) { m.materials[1].kx = 0; },
         "材料「clay」：透水係数は正の値にしてください"},
        {"theta falls as psi rises",
         [](Model& m) { std::swap(m.materials[0].thetaPsi[3].b, m.materials[0].thetaPsi[4].b); },
         "材料「fill」：θ–ψ曲線が5点目で単調に増加していません"},
        {"Kr falls as theta rises",
         [](Model& m) { m.materials[2].krTheta[2].b = m.materials[2].krTheta[1].b / 2; },
         "材料「gravel」：Kr–θ曲線が3点目で単調に増加していません"},
        {"self-crossing stratum",
         [](Model& m) { std::swap(m.regions[1].polygon[2], m.regions[1].polygon[3]); },
         "地層「base」：多角形が自己交差しています"},
        {"stratum folding back on itself",
         [](Model& m) { m.regions[1].polygon.insert(m.regions[1].polygon.begin() + 1, QPointF(40, 0)); },
         "地層「base」：多角形が自己交差しています"},
        {"drain without width", [](Model& m) { m.drains[0].width = 0; },
         "排水層「toe drain」：幅は正の値にしてください"},
        {"pitch far too fine", [](Model& m) { m.materials[1].pitchX = m.materials[1].pitchY = 1e-3; },
         "メッシュの節点数が上限の2000000を超えます"},
        // Absurd geometry: each of these ran for minutes, overflowed an int or aborted inside the
        // triangulation before it was refused.
        {"sliver of 0.5 m2 and 1e6 m",
         [](Model& m) {
             m.regions.push_back({QStringLiteral("sliver"), {{30, 0}, {1e6, 0}, {1e6, 1e-6}}, 2});
         },
         "地層「sliver」：薄すぎます"},
        {"layer 5 cm thick and 1e6 m long",
         [](Model& m) {
             m.regions.push_back({QStringLiteral("layer"), Rect(30, 0, 1e6, 0.05), 2});
         },
         "メッシュの節点数が上限の2000000を超えます"},
        {"drain a nanometre wide", [](Model& m) { m.drains[0].width = 1e-9; },
         "排水層「toe drain」：薄すぎます"},
        {"stratum at 1e200", [](Model& m) { m.regions[1].polygon[1] = QPointF(1e200, 0); },
         "地層「base」：座標が数値でないか大きすぎます"},
        {"stratum with a point that is not a number",
         [](Model& m) { m.regions[0].polygon[2].setY(std::nan("")); },
         "地層「embankment」：座標が数値でないか大きすぎます"},
        {"drain at -1e200", [](Model& m) { m.drains[0].start = QPointF(-1e200, 4); },
         "排水層「toe drain」：座標が数値でないか大きすぎます"},
        {"infinite drain", [](Model& m) { m.drains[0].end = QPointF(HUGE_VAL, 4); },
         "排水層「toe drain」：座標が数値でないか大きすぎます"},
        {"partial mesh at 1e200", [](Model& m) { m.refines[0].xe = 1e200; },
         "部分メッシュ（20, 3）-（1e+200, 6）：座標が数値でないか大きすぎます"},
        {"added point not a number", [](Model& m) { m.addedPoints[0].setX(std::nan("")); },
         "追加節点（nan, 1.37）：座標が数値でないか大きすぎます"},
    };
    for (const Case& c : cases) {
        Model model = Layered();
        c.spoil(model);
        Solver solver;
        const QString err = solver.Setup(model);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << c.what << ": " << err.toStdString();
    }
}

// A slope on the outline of the section: its points are nearly in a line on the hull of the mesh, and
// the faces between them and their chord (centroids on the slope) are outside, not degenerate
// triangles of the section.
TEST(SeepMesh, SlopeOnTheOutlineMeshes) {
    Model m;
    m.materials.push_back(SeepTest::WithPitch(SeepTest::Gardner(1e-5, 1, 0.05, 0.4, -3, 0.5), 1.0, 1.0));
    m.regions.push_back({QStringLiteral("fill"), {{0, 0}, {40, 0}, {40, 6}, {22, 11}, {0, 11}}, 0});
    Mesh mesh;
    ASSERT_EQ(BuildMesh(m, mesh).toStdString(), "");
    double area = 0;
    for (const auto& t : mesh.tris) {
        const QPointF a = mesh.nodes[t[0]], b = mesh.nodes[t[1]], c = mesh.nodes[t[2]];
        area += 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y()));
    }
    EXPECT_NEAR(area, 40 * 6 + 22 * 5 + 0.5 * 18 * 5, 1e-9);
}

// A partial mesh larger than the section counts only where it overlaps the section.
TEST(SeepMesh, PartialMeshBeyondTheSectionCountsWhereItOverlaps) {
    Model m = Layered();
    m.refines.clear();
    Mesh plain, finer;
    ASSERT_EQ(BuildMesh(m, plain).toStdString(), "");
    m.refines = {{-5e6, -5e6, 5e6, 5e6, 0.7, 0.7}};
    EXPECT_EQ(BuildMesh(m, finer).toStdString(), "");
    EXPECT_GT(finer.nodes.size(), plain.nodes.size() + 100);
}
