// A result mesh for the repeated-arc report tests: one centre with n arcs; arc i has Fs 2 + i / 100,
// Pr 10 - i, seismic Fs 1.5 + i / 100 and seismic Pr 20 - i, depth 3.
#pragma once

#include "RepMesh.h"
#include "RepeatSearch.h"

#include <memory>
#include <vector>

inline std::unique_ptr<CRepMesh> ArcsMesh(int n) {
    GridOutcome g;
    g.nx = g.ny = 1;
    CentreResult c;
    c.x = 30, c.y = 50;
    for (int i = 0; i < n; ++i) {
        SearchArcResult a;
        a.circle = {30, 50, 20.0 + i};
        a.arc = {10, 45, 25, 45, 5};
        a.v.fs = 2.0 + i / 100.0;
        c.arcs.push_back(a);
    }
    g.centres.push_back(c);
    auto mesh = CRepMesh::FromGrid(g, 0, false);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->m_dFs = 2.0 + static_cast<double>(i) / 100.0;
        points[i]->m_dPr = 10.0 - static_cast<double>(i);
        points[i]->m_dFsQ = 1.5 + static_cast<double>(i) / 100.0;
        points[i]->m_dPrQ = 20.0 - static_cast<double>(i);
        points[i]->m_dDepth = 3.0;
    }
    return mesh;
}
