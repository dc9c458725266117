#include "SeepMesh.h"

// Crossing constraints are rare here (drainage layers over strata); inexact constructions serve.
#define CGAL_NO_CDT_2_WARNING
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Seep {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Crossing constraints (strata over strata, drainage layers over strata) are split exactly.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_intersections_tag>;
using CPoint = Kernel::Point_2;

constexpr int kMaxNodes = 2'000'000;

double Cross(QPointF a, QPointF b, QPointF c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - a.x() - t * dx, p.y() - a.y() - t * dy);
}

bool SegmentsTouch(QPointF a, QPointF b, QPointF c, QPointF d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto on = [](QPointF p, QPointF q, QPointF r, double cr) {
        return cr == 0.0 && std::min(p.x(), q.x()) <= r.x() && r.x() <= std::max(p.x(), q.x()) &&
               std::min(p.y(), q.y()) <= r.y() && r.y() <= std::max(p.y(), q.y());
    };
    return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

bool Inside(const std::vector<QPointF>& poly, QPointF p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF a = poly[i], b = poly[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

double BoundaryDistance(const std::vector<QPointF>& poly, QPointF p) {
    double d = std::numeric_limits<double>::infinity();
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    return d;
}

double Area(const std::vector<QPointF>& poly) {
    double a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x() * poly[i].y() - poly[i].x() * poly[j].y();
    return 0.5 * a;
}

struct Pitch {
    double px = 0, py = 0;
    bool Valid() const { return px > 0 && py > 0; }
};

// Smallest pitch in x and in y of the regions and refinements containing p (boundary included).
Pitch PitchAt(const Model& model, const std::vector<Region>& regions, QPointF p, double eps) {
    Pitch out;
    auto take = [&](double px, double py) {
        out.px = out.px > 0 ? std::min(out.px, px) : px;
        out.py = out.py > 0 ? std::min(out.py, py) : py;
    };
    for (const Region& r : regions) {
        if (Inside(r.polygon, p) || BoundaryDistance(r.polygon, p) <= eps) {
            const Material& m = model.materials[r.material];
            take(m.pitchX, m.pitchY);
        }
    }
    if (!out.Valid())
        return out;
    for (const RefineRect& r : model.refines) {
        if (p.x() >= std::min(r.xs, r.xe) - eps && p.x() <= std::max(r.xs, r.xe) + eps &&
            p.y() >= std::min(r.ys, r.ye) - eps && p.y() <= std::max(r.ys, r.ye) + eps)
            take(r.px, r.py);
    }
    return out;
}

QString CheckInput(const Model& model) {
    if (model.regions.empty())
        return QStringLiteral("the section has no stratum");
    const int nMat = static_cast<int>(model.materials.size());
    for (const Material& m : model.materials) {
        const QString who = QStringLiteral("material \"%1\": ").arg(m.name);
        if (!(m.kx > 0.0) || !(m.ky > 0.0) || !std::isfinite(m.kx) || !std::isfinite(m.ky))
            return who + QStringLiteral("the permeability must be positive (kx = %1, ky = %2)").arg(m.kx).arg(m.ky);
        if (!(m.ss >= 0.0) || !std::isfinite(m.ss))
            return who + QStringLiteral("the specific storage must not be negative");
        if (!(m.pitchX > 0.0) || !(m.pitchY > 0.0) || !std::isfinite(m.pitchX) || !std::isfinite(m.pitchY))
            return who + QStringLiteral("the mesh pitch must be positive");
    }
    for (const Region& r : model.regions) {
        const QString who = QStringLiteral("stratum \"%1\": ").arg(r.name);
        if (r.material < 0 || r.material >= nMat)
            return who + QStringLiteral("no material");
        if (r.polygon.size() < 3)
            return who + QStringLiteral("the polygon has fewer than three points");
        for (const QPointF& p : r.polygon) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return who + QStringLiteral("the polygon has a point that is not a number");
        }
        if (SelfCrossing(r.polygon))
            return who + QStringLiteral("the polygon crosses itself");
        if (std::abs(Area(r.polygon)) <= 0.0)
            return who + QStringLiteral("the polygon has no area");
    }
    for (const Drain& d : model.drains) {
        const QString who = QStringLiteral("drainage layer \"%1\": ").arg(d.name);
        if (d.material < 0 || d.material >= nMat)
            return who + QStringLiteral("no material");
        if (!(d.width > 0.0) || !std::isfinite(d.width))
            return who + QStringLiteral("the width must be positive");
        if (!(std::hypot(d.end.x() - d.start.x(), d.end.y() - d.start.y()) > 0.0))
            return who + QStringLiteral("the start and end points coincide");
    }
    for (const RefineRect& r : model.refines) {
        if (!(r.px > 0.0) || !(r.py > 0.0) || !std::isfinite(r.px) || !std::isfinite(r.py))
            return QStringLiteral("partial mesh (%1, %2)-(%3, %4): the pitch must be positive")
                .arg(r.xs).arg(r.ys).arg(r.xe).arg(r.ye);
    }
    return {};
}

} // namespace

bool SelfCrossing(const std::vector<QPointF>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % n];
        if (a == b)
            return true;
        for (size_t j = i + 1; j < n; ++j) {
            const QPointF c = poly[j], d = poly[(j + 1) % n];
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (!adjacent) {
                if (SegmentsTouch(a, b, c, d))
                    return true;
                continue;
            }
            // Neighbouring edges share one point; they cross when they fold back onto each other.
            const QPointF shared = j == i + 1 ? b : a;
            const QPointF u = (j == i + 1 ? a : b) - shared, v = (j == i + 1 ? d : c) - shared;
            if (Cross(QPointF(0, 0), u, v) == 0.0 && u.x() * v.x() + u.y() * v.y() > 0.0)
                return true;
        }
    }
    return false;
}

std::vector<Region> EffectiveRegions(const Model& model) {
    std::vector<Region> out;
    for (const Drain& d : model.drains) {
        const double len = std::hypot(d.end.x() - d.start.x(), d.end.y() - d.start.y());
        const QPointF n(-(d.end.y() - d.start.y()) / len * d.width / 2, (d.end.x() - d.start.x()) / len * d.width / 2);
        out.push_back({d.name, {d.start - n, d.end - n, d.end + n, d.start + n}, d.material});
    }
    out.insert(out.end(), model.regions.begin(), model.regions.end());
    return out;
}

int RegionAt(const std::vector<Region>& regions, QPointF p) {
    for (size_t i = 0; i < regions.size(); ++i) {
        if (Inside(regions[i].polygon, p))
            return static_cast<int>(i);
    }
    return -1;
}

double LocalPitch(const Model& model, const std::vector<Region>& regions, QPointF p) {
    const Pitch h = PitchAt(model, regions, p, 1e-9);
    return h.Valid() ? std::max(h.px, h.py) : 0.0;
}

QString BuildMesh(const Model& model, Mesh& mesh) {
    mesh = Mesh();
    if (QString err = CheckInput(model); !err.isEmpty())
        return err;
    const std::vector<Region> regions = EffectiveRegions(model);
    const int nDrains = static_cast<int>(model.drains.size());

    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const Region& r : model.regions) {
        for (const QPointF& p : r.polygon) {
            xmin = std::min(xmin, p.x()), xmax = std::max(xmax, p.x());
            ymin = std::min(ymin, p.y()), ymax = std::max(ymax, p.y());
        }
    }
    const double eps = 1e-9 * std::max({1.0, xmax - xmin, ymax - ymin});
    // Inside the section = inside a stratum; drainage layers only overlay a material.
    auto inDomain = [&](QPointF p) {
        for (int i = nDrains; i < static_cast<int>(regions.size()); ++i) {
            if (Inside(regions[i].polygon, p))
                return true;
        }
        return false;
    };

    // Size of the job before building it: a pitch far too small for the section is refused.
    double estimate = 0;
    for (const Region& r : regions) {
        const Material& m = model.materials[r.material];
        estimate += std::abs(Area(r.polygon)) / (m.pitchX * m.pitchY);
    }
    for (const RefineRect& r : model.refines)
        estimate += std::abs((r.xe - r.xs) * (r.ye - r.ys)) / (r.px * r.py);
    if (estimate > kMaxNodes)
        return QStringLiteral("the mesh would have more than %1 nodes; enlarge the mesh pitch").arg(kMaxNodes);

    Cdt cdt;
    // Constraints: every region edge, subdivided at the pitch along its direction.
    std::vector<std::pair<QPointF, QPointF>> pieces;
    for (const Region& r : regions) {
        const size_t n = r.polygon.size();
        for (size_t i = 0; i < n; ++i) {
            // Walk every edge from its lower-left end, so an edge shared by two regions gets the
            // same points from both.
            QPointF a = r.polygon[i], b = r.polygon[(i + 1) % n];
            if (std::make_pair(b.x(), b.y()) < std::make_pair(a.x(), a.y()))
                std::swap(a, b);
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            double h = std::numeric_limits<double>::infinity();
            for (double t : {0.02, 0.25, 0.5, 0.75, 0.98}) {
                Pitch p = PitchAt(model, regions, a + t * (b - a), eps);
                if (!p.Valid()) {
                    const Material& m = model.materials[r.material];
                    p = {m.pitchX, m.pitchY};
                }
                const double ux = (b.x() - a.x()) / len / p.px, uy = (b.y() - a.y()) / len / p.py;
                h = std::min(h, 1.0 / std::hypot(ux, uy));
            }
            const int parts = std::max(1, static_cast<int>(std::ceil(len / h - 1e-9)));
            QPointF prev = a;
            for (int k = 1; k <= parts; ++k) {
                const QPointF q = k == parts ? b : a + (double(k) / parts) * (b - a);
                pieces.emplace_back(prev, q);
                prev = q;
            }
        }
    }
    // Edges that overlap along a line (a drainage layer ending on the section's edge, a stratum
    // boundary partly shared) are split at each other's points, so the triangulation receives the
    // same pieces twice instead of near-coincident points that would leave slivers.
    // Points closer than eps (the same point computed along two different edges) become one.
    {
        const double cell = 4 * eps;
        std::map<std::pair<long long, long long>, std::vector<QPointF>> grid;
        auto snap = [&](QPointF& p) {
            const long long cx = std::llround(p.x() / cell), cy = std::llround(p.y() / cell);
            for (long long dx = -1; dx <= 1; ++dx) {
                for (long long dy = -1; dy <= 1; ++dy) {
                    const auto it = grid.find({cx + dx, cy + dy});
                    if (it == grid.end())
                        continue;
                    for (const QPointF& q : it->second) {
                        if (std::hypot(q.x() - p.x(), q.y() - p.y()) <= eps) {
                            p = q;
                            return;
                        }
                    }
                }
            }
            grid[{cx, cy}].push_back(p);
        };
        for (auto& [a, b] : pieces) {
            snap(a);
            snap(b);
        }
    }
    std::vector<QPointF> ends;
    for (const auto& [a, b] : pieces) {
        ends.push_back(a);
        ends.push_back(b);
    }
    for (const auto& [a, b] : pieces) {
        std::vector<std::pair<double, QPointF>> cuts{{0.0, a}, {1.0, b}};
        const double len2 = (b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y());
        const double lo_x = std::min(a.x(), b.x()) - eps, hi_x = std::max(a.x(), b.x()) + eps;
        const double lo_y = std::min(a.y(), b.y()) - eps, hi_y = std::max(a.y(), b.y()) + eps;
        for (const QPointF& p : ends) {
            if (p.x() < lo_x || p.x() > hi_x || p.y() < lo_y || p.y() > hi_y || p == a || p == b)
                continue;
            if (SegmentDistance(p, a, b) > eps)
                continue;
            const double t = ((p.x() - a.x()) * (b.x() - a.x()) + (p.y() - a.y()) * (b.y() - a.y())) / len2;
            if (t > 0 && t < 1)
                cuts.emplace_back(t, p);
        }
        std::sort(cuts.begin(), cuts.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
        for (size_t k = 1; k < cuts.size(); ++k) {
            if (cuts[k].second != cuts[k - 1].second)
                cdt.insert_constraint(CPoint(cuts[k - 1].second.x(), cuts[k - 1].second.y()),
                                      CPoint(cuts[k].second.x(), cuts[k].second.y()));
        }
    }

    // Interior seeds on each region's grid, kept clear of every region edge.
    std::vector<CPoint> seeds;
    auto nearEdge = [&](QPointF p, double clear) {
        for (const Region& r : regions) {
            if (BoundaryDistance(r.polygon, p) < clear)
                return true;
        }
        return false;
    };
    auto inRefine = [&](QPointF p) {
        for (const RefineRect& r : model.refines) {
            if (p.x() >= std::min(r.xs, r.xe) && p.x() <= std::max(r.xs, r.xe) && p.y() >= std::min(r.ys, r.ye) &&
                p.y() <= std::max(r.ys, r.ye))
                return true;
        }
        return false;
    };
    auto seedGrid = [&](double x0, double x1, double y0, double y1, double px, double py, auto&& keep) {
        for (long i = static_cast<long>(std::ceil(x0 / px)); i * px < x1; ++i) {
            for (long j = static_cast<long>(std::ceil(y0 / py)); j * py < y1; ++j) {
                const QPointF p(i * px, j * py);
                if (keep(p) && !nearEdge(p, 0.4 * std::min(px, py)))
                    seeds.emplace_back(p.x(), p.y());
            }
        }
    };
    for (size_t ri = 0; ri < regions.size(); ++ri) {
        const Region& r = regions[ri];
        const Material& m = model.materials[r.material];
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const QPointF& p : r.polygon) {
            x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
        }
        seedGrid(x0, x1, y0, y1, m.pitchX, m.pitchY,
                 [&](QPointF p) { return RegionAt(regions, p) == int(ri) && inDomain(p) && !inRefine(p); });
    }
    for (const RefineRect& r : model.refines) {
        seedGrid(std::min(r.xs, r.xe), std::max(r.xs, r.xe), std::min(r.ys, r.ye), std::max(r.ys, r.ye), r.px, r.py,
                 [&](QPointF p) { return inDomain(p); });
    }
    for (const QPointF& p : model.addedPoints) {
        if (std::isfinite(p.x()) && std::isfinite(p.y()) && (inDomain(p) || LocalPitch(model, regions, p) > 0))
            seeds.emplace_back(p.x(), p.y());
    }
    cdt.insert(seeds.begin(), seeds.end());

    auto faceInDomain = [&](Cdt::Face_handle f) {
        if (cdt.is_infinite(f))
            return false;
        const CPoint c = CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
        return inDomain(QPointF(c.x(), c.y()));
    };

    // Split every edge of the section longer than 1.5 times the local pitch at its middle.
    for (int round = 0; round < 40; ++round) {
        std::vector<CPoint> mids;
        std::vector<std::pair<CPoint, CPoint>> constrained;
        for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e) {
            const Cdt::Face_handle f = e->first;
            const int i = e->second;
            if (!faceInDomain(f) && !faceInDomain(f->neighbor(i)))
                continue;
            const CPoint a = f->vertex(cdt.cw(i))->point(), b = f->vertex(cdt.ccw(i))->point();
            const QPointF mid((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
            const double h = LocalPitch(model, regions, mid);
            if (h <= 0 || std::hypot(b.x() - a.x(), b.y() - a.y()) <= 1.45 * h)
                continue;
            if (cdt.is_constrained(*e))
                constrained.emplace_back(a, b);
            else
                mids.emplace_back(mid.x(), mid.y());
        }
        if (mids.empty() && constrained.empty())
            break;
        for (const auto& [a, b] : constrained) {
            const Cdt::Vertex_handle va = cdt.insert(a), vb = cdt.insert(b);
            Cdt::Face_handle f;
            int i = 0;
            if (!cdt.is_edge(va, vb, f, i) || !cdt.is_constrained({f, i}))
                continue;
            cdt.remove_constrained_edge(f, i);
            const Cdt::Vertex_handle vm = cdt.insert(CGAL::midpoint(a, b));
            cdt.insert_constraint(va, vm);
            cdt.insert_constraint(vm, vb);
        }
        cdt.insert(mids.begin(), mids.end());
        if (static_cast<long>(cdt.number_of_vertices()) > kMaxNodes)
            return QStringLiteral("the mesh would have more than %1 nodes; enlarge the mesh pitch").arg(kMaxNodes);
    }

    std::map<Cdt::Vertex_handle, int> index;
    std::map<Cdt::Face_handle, bool> inside;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        inside[f] = faceInDomain(f);
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!inside[f])
            continue;
        std::array<int, 3> tri{};
        for (int k = 0; k < 3; ++k) {
            const Cdt::Vertex_handle v = f->vertex(k);
            auto [it, added] = index.emplace(v, static_cast<int>(mesh.nodes.size()));
            if (added)
                mesh.nodes.emplace_back(v->point().x(), v->point().y());
            tri[k] = it->second;
        }
        const CPoint c = CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
        const int r = RegionAt(regions, QPointF(c.x(), c.y()));
        mesh.tris.push_back(tri);
        mesh.triRegion.push_back(r);
        mesh.triMaterial.push_back(regions[r].material);
        for (int k = 0; k < 3; ++k) {
            const Cdt::Face_handle g = f->neighbor(k);
            if (cdt.is_infinite(g) || !inside[g])
                mesh.boundaryEdges.push_back({tri[(k + 1) % 3], tri[(k + 2) % 3]});
        }
    }
    if (mesh.tris.empty())
        return QStringLiteral("the section gives no triangle");
    for (const auto& t : mesh.tris) {
        const QPointF a = mesh.nodes[t[0]], b = mesh.nodes[t[1]], c = mesh.nodes[t[2]];
        const double longest = std::max({std::hypot(b.x() - a.x(), b.y() - a.y()), std::hypot(c.x() - b.x(), c.y() - b.y()),
                                         std::hypot(a.x() - c.x(), a.y() - c.y())});
        if (Cross(a, b, c) <= 1e-10 * longest * longest)
            return QStringLiteral("the mesh has a degenerate triangle near (%1, %2); check the strata and drainage layers there")
                .arg((a.x() + b.x() + c.x()) / 3, 0, 'f', 3)
                .arg((a.y() + b.y() + c.y()) / 3, 0, 'f', 3);
    }
    return {};
}

} // namespace Seep
