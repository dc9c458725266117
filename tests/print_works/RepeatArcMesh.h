// A result mesh for the repeated-arc report tests: one centre with n arcs; arc i has Fs 2 + i / 100,
// Pr 10 - i, seismic Fs 1.5 + i / 100 and seismic Pr 20 - i, depth 3. And a ponding arc showing one
// level of such a mesh.
#pragma once

#include "ArcCase.h"
#include "RepMesh.h"
#include "RepeatSearch.h"
#include "Tansui.h"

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

// The ponding arc of arcCase (its mesh of ArcsMesh) showing one rising level by the reference-water-
// surface method: ordinary extremes Fs 2 and Pr 10 (those of arc 0), seismic extremes Fs 1 and Pr 3,
// which arc 1 is given.
inline void ShowOneLevel(CTansuiArc& pond, CArcCase& arcCase) {
    pond.m_pArcCase = &arcCase;
    pond.GetTansuiData()->SetMethodCode(2);
    auto level = std::make_unique<CTansui>();
    level->m_dMinFsN = 2.0, level->m_dMaxPrN = 10.0;
    level->m_dMinFsQ = 1.0, level->m_dMaxPrQ = 3.0;
    pond.GetTansuiData()->AddTansui(FALSE, std::move(level));
    pond.GetTansuiData()->m_nResultIndex = 0;
    std::vector<CRepMeshPoint*> points;
    arcCase.GetResultMesh()->CollectPoints(points);
    points[1]->m_dFsQ = 1.0, points[1]->m_dPrQ = 3.0;
}
