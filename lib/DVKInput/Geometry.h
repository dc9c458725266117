// Plane geometry of the section used by the shapes: segment crossings, point-in-polygon, inner
// points, and the splitting of a polygon by lines into its faces (stratum recognition). Points are
// world metres; rings are open (the first point is not repeated at the end).
#pragma once

#include "DPoint.h"

#include <vector>

namespace Geo {
// Crossing of segments a-b and c-d: parameters t on a-b and u on c-d within [-tol, 1+tol].
// Parallel segments do not cross.
bool SegmentCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double tol,
                  double& t, double& u);
// Distance of p from segment a-b, and the parameter of its foot.
double SegmentDistance(const CDPoint& a, const CDPoint& b, const CDPoint& p, double* t = nullptr);
// Drops a closing point equal to the first.
std::vector<CDPoint> OpenRing(std::vector<CDPoint> pts);
double SignedArea(const std::vector<CDPoint>& ring);
CDPoint Centroid(const std::vector<CDPoint>& ring);
// 1 inside, 0 on the boundary (within eps), -1 outside.
int PointInRing(const std::vector<CDPoint>& ring, const CDPoint& p, double eps);
// A point well inside the ring (missing point when the ring has no area).
CDPoint InnerPoint(const std::vector<CDPoint>& ring);
// The faces into which the lines split the ring: counter-clockwise open rings. Parts of the lines
// outside the ring and line ends that stop inside it (dangling pieces) split nothing.
std::vector<std::vector<CDPoint>> SplitRegion(const std::vector<CDPoint>& ring,
                                              const std::vector<std::vector<CDPoint>>& lines);
// The polylines formed by edges that two of the rings share.
std::vector<std::vector<CDPoint>> SharedEdgeChains(const std::vector<std::vector<CDPoint>>& rings);
} // namespace Geo
