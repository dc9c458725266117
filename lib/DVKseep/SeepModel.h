// Input of the saturated-unsaturated seepage engine: materials with their characteristic curves,
// the section's regions (first region containing a point wins; drainage layers are put in front
// of the strata), local mesh refinements, added mesh points and the boundary segments. Units: m,
// s, m/s; pressure head psi in m (negative = suction), total head h = psi + y.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <limits>
#include <vector>

namespace Seep {

struct CurvePoint {
    double a = 0.0; // abscissa: psi (theta-psi curve) or theta (Kr-theta curve)
    double b = 0.0; // ordinate: theta or Kr
};

struct Material {
    QString name;
    double kx = 0.0, ky = 0.0; // saturated permeability, m/s
    double ss = 0.0;           // specific storage, 1/m
    double pitchX = 1.0, pitchY = 1.0;
    std::vector<CurvePoint> thetaPsi; // (psi <= 0, theta), psi increasing
    std::vector<CurvePoint> krTheta;  // (theta, Kr in (0, 1]), theta increasing
};

struct Region {
    QString name;
    std::vector<QPointF> polygon; // closed implicitly
    int material = -1;
};

// A rectangle meshed at its own pitch (where it is finer than the region's).
struct RefineRect {
    double xs = 0, ys = 0, xe = 0, ye = 0, px = 1, py = 1;
};

// A drainage layer: a strip of the given width centred on start-end. The ends of the strip that
// lie on the outer boundary are its outlets (seepage nodes).
struct Drain {
    QString name;
    QPointF start, end;
    double width = 0.0;
    int material = -1;
};

// A segment of the outer boundary. Nodes on it with y <= head take h = head (a fixed level);
// the others receive the rain (rain), may become psi = 0 nodes where water leaves (seepage), or
// are closed. A node on several segments takes the union of their settings.
struct Boundary {
    QPointF a, b;
    bool rain = false;
    bool seepage = false;
    double head = -std::numeric_limits<double>::infinity();
};

struct Model {
    // The mesh is refused when it would have more nodes (the caller's limit of what it can keep).
    int maxNodes = 2'000'000;
    std::vector<Material> materials;
    std::vector<Region> regions;
    std::vector<RefineRect> refines;
    std::vector<QPointF> addedPoints;
    std::vector<Drain> drains;
    std::vector<Boundary> boundaries;
};

// Rain as a step function: rate[i] (m/s, vertical, per unit horizontal area) from time[i] on.
struct RainSeries {
    std::vector<double> time;
    std::vector<double> rate;
    double RateAt(double t) const;
    // The first change of the rate strictly after t (infinity when none).
    double NextChange(double t) const;
};

} // namespace Seep
