// Linear-triangle mesh of a seepage section: a constrained Delaunay triangulation whose constraints
// are every region and drainage-layer edge, subdivided at the local pitch, seeded inside each
// region on a grid of its material's pitch (finer in refinement rectangles) plus the added points,
// then refined until no edge is longer than 1.5 times the local pitch.
#pragma once

#include "SeepFeedback.h"
#include "SeepModel.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <array>
#include <vector>

namespace Seep {

struct Mesh {
    std::vector<QPointF> nodes;
    std::vector<std::array<int, 3>> tris; // counter-clockwise
    std::vector<int> triMaterial;
    std::vector<int> triRegion;                    // index into the effective regions (drains first)
    std::vector<std::array<int, 2>> boundaryEdges; // edges with one triangle
};

// The regions in the order a point is looked up: drainage layers (as strips) first, then the model's
// regions.
std::vector<Region> EffectiveRegions(const Model& model);

// Coordinates (and drain widths) beyond this size in metres are refused as absurd.
constexpr double kMaxCoordinate = 1e7;

// Checks the geometry (polygons, drains, refinements, boundaries, pitches) and the size of the job
// (the nodes the areas, edges and added points ask for against model.maxNodes), then builds the
// mesh. Empty when done, else a message naming the faulty input; empty mesh when refused or when
// the feedback stopped the work (feedback->Stopped()).
QString BuildMesh(const Model& model, Mesh& mesh, Feedback* feedback = nullptr);

// The mesh size wanted at p: the smallest pitch of the regions and refinement rectangles that
// contain p (boundary included); 0 outside all regions.
double LocalPitch(const Model& model, const std::vector<Region>& regions, QPointF p);

// Index of the first region containing p (boundary excluded), or -1.
int RegionAt(const std::vector<Region>& regions, QPointF p);

bool SelfCrossing(const std::vector<QPointF>& polygon);

} // namespace Seep
