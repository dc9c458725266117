// What the site file keeps of the planning data, and so what an entry, an import or a calculation
// may make: a list, mesh or run beyond these is refused where it enters (naming the limit), so that
// everything the program accepts can be saved and read back.
#pragma once

namespace PlanLimits {

// Rows of a planning list: the surveys of the groundwater by survey date, the rows of a rain wave
// (and so the steps of a seepage run: its step table, water lines and step results), ...
constexpr int kMaxRows = 100000;
// Points of a stored line; a seepage step's phreatic line has one per node column of the mesh.
constexpr int kMaxPoints = 100000;
// Triangles of a stored seepage mesh.
constexpr int kMaxMeshTriangles = 1000000;
// Nodes of a seepage mesh: then every phreatic line fits kMaxPoints, and the mesh (fewer than two
// triangles a node) kMaxMeshTriangles.
constexpr int kMaxMeshNodes = kMaxPoints;
static_assert(2 * kMaxMeshNodes <= kMaxMeshTriangles);

} // namespace PlanLimits
