#include "SeepSolver.h"

#include <iostream> // Eigen's METIS support reports through std::cerr without including it
#include <Eigen/Dense>
#include <Eigen/MetisSupport>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>

namespace Seep {

namespace {

enum class NodeState : unsigned char { Free, Head, Zero };

double OnSegment(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x() - a.x() - t * dx, p.y() - a.y() - t * dy);
}

} // namespace

double TransientResult::MassBalanceError() const {
    const double ref = inflow > 0 ? inflow : std::max(outflow, std::abs(storageChange));
    return ref > 0 ? std::abs(inflow - outflow - storageChange) / ref : 0.0;
}

struct Solver::Impl {
    using SpMat = Eigen::SparseMatrix<double>;
    std::vector<Curves> curves;
    std::vector<double> ss;
    // Element data: local conductance (without Kr), area, material.
    std::vector<std::array<double, 9>> local;
    std::vector<std::array<int, 9>> pos; // value index of each local entry
    std::vector<int> diag;
    // Lumped storage: per node the (material, area share) pairs.
    std::vector<int> massStart;
    std::vector<std::pair<int, double>> mass;
    std::vector<std::array<int, 3>> elemMass; // the mass entry of each element corner
    std::vector<double> nodeSs;               // sum of Ss * area share
    // Boundary classes.
    std::vector<double> head;      // fixed head, NaN where none
    std::vector<double> rainWidth; // horizontal width that collects rain at the node
    std::vector<unsigned char> canSeep;
    std::vector<NodeState> state;
    SpMat A;
    // Sparse LDL^T with a nested-dissection ordering computed once per mesh (the pattern never changes).
    Eigen::SimplicialLDLT<SpMat, Eigen::Lower, Eigen::MetisOrdering<int>> ldlt;
    bool factored = false;
    std::vector<unsigned char> factoredFixed; // the nodes of fixed psi when the factor was made

    // Water stored at node i and its derivative; kr receives Kr of each of the node's materials.
    double NodeStorage(int i, double psi, double* capacity = nullptr, double* kr = nullptr) const {
        double s = nodeSs[i] * std::max(psi, 0.0), c = psi >= 0 ? nodeSs[i] : 0.0;
        for (int k = massStart[i]; k < massStart[i + 1]; ++k) {
            double th, cp, r;
            curves[mass[k].first].Eval(psi, th, cp, r);
            s += mass[k].second * th;
            c += mass[k].second * cp;
            if (kr)
                kr[k] = r;
        }
        if (capacity)
            *capacity = c;
        return s;
    }
    bool CanZero(int i) const { return canSeep[i] || rainWidth[i] > 0; }
};

Solver::Solver() : d(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

QString Solver::Setup(const Model& model, Feedback* feedback) {
    d = std::make_unique<Impl>();
    m_mesh = Mesh();
    m_psi.clear();
    for (const Material& m : model.materials) {
        if (QString err = Curves::Check(m); !err.isEmpty())
            return err;
    }
    if (QString err = BuildMesh(model, m_mesh, feedback); !err.isEmpty())
        return err;
    Impl& s = *d;
    for (const Material& m : model.materials) {
        s.curves.emplace_back();
        s.curves.back().Set(m);
        s.ss.push_back(m.ss);
    }
    const int n = static_cast<int>(m_mesh.nodes.size());
    const int ne = static_cast<int>(m_mesh.tris.size());

    std::vector<std::vector<std::pair<int, double>>> share(n);
    std::vector<Eigen::Triplet<double>> trip;
    trip.reserve(9 * ne);
    s.local.resize(ne);
    s.nodeSs.assign(n, 0.0);
    for (int e = 0; e < ne; ++e) {
        const auto& t = m_mesh.tris[e];
        const Material& m = model.materials[m_mesh.triMaterial[e]];
        const QPointF p[3] = {m_mesh.nodes[t[0]], m_mesh.nodes[t[1]], m_mesh.nodes[t[2]]};
        double b[3], c[3];
        for (int k = 0; k < 3; ++k) {
            b[k] = p[(k + 1) % 3].y() - p[(k + 2) % 3].y();
            c[k] = p[(k + 2) % 3].x() - p[(k + 1) % 3].x();
        }
        const double area = 0.5 * (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) -
                            0.5 * (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
        for (int a = 0; a < 3; ++a) {
            for (int k = 0; k < 3; ++k) {
                s.local[e][3 * a + k] = (m.kx * b[a] * b[k] + m.ky * c[a] * c[k]) / (4.0 * area);
                trip.emplace_back(t[a], t[k], 0.0);
            }
            const int mat = m_mesh.triMaterial[e];
            auto& list = share[t[a]];
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.first == mat; });
            if (it == list.end())
                list.emplace_back(mat, area / 3.0);
            else
                it->second += area / 3.0;
            s.nodeSs[t[a]] += m.ss * area / 3.0;
        }
    }
    s.massStart.assign(n + 1, 0);
    for (int i = 0; i < n; ++i) {
        s.massStart[i + 1] = s.massStart[i] + static_cast<int>(share[i].size());
        s.mass.insert(s.mass.end(), share[i].begin(), share[i].end());
    }
    s.elemMass.resize(ne);
    for (int e = 0; e < ne; ++e) {
        for (int a = 0; a < 3; ++a) {
            const int i = m_mesh.tris[e][a];
            for (int k = s.massStart[i]; k < s.massStart[i + 1]; ++k) {
                if (s.mass[k].first == m_mesh.triMaterial[e])
                    s.elemMass[e][a] = k;
            }
        }
    }
    s.A.resize(n, n);
    s.A.setFromTriplets(trip.begin(), trip.end());
    s.A.makeCompressed();
    auto valueIndex = [&](int r, int c) {
        const int* inner = s.A.innerIndexPtr();
        const int* start = inner + s.A.outerIndexPtr()[c];
        const int* end = inner + s.A.outerIndexPtr()[c + 1];
        return static_cast<int>(std::lower_bound(start, end, r) - inner);
    };
    s.pos.resize(ne);
    for (int e = 0; e < ne; ++e) {
        for (int a = 0; a < 3; ++a) {
            for (int k = 0; k < 3; ++k)
                s.pos[e][3 * a + k] = valueIndex(m_mesh.tris[e][a], m_mesh.tris[e][k]);
        }
    }
    s.diag.resize(n);
    for (int i = 0; i < n; ++i)
        s.diag[i] = valueIndex(i, i);

    // Boundary nodes and their classes.
    double size = 1.0;
    for (const QPointF& p : m_mesh.nodes)
        size = std::max({size, std::abs(p.x()), std::abs(p.y())});
    const double eps = 1e-7 * size;
    std::vector<unsigned char> onBoundary(n, 0);
    for (const auto& e : m_mesh.boundaryEdges)
        onBoundary[e[0]] = onBoundary[e[1]] = 1;
    s.head.assign(n, std::numeric_limits<double>::quiet_NaN());
    s.rainWidth.assign(n, 0.0);
    s.canSeep.assign(n, 0);
    std::vector<unsigned char> rainNode(n, 0);
    for (const Boundary& bd : model.boundaries) {
        for (int i = 0; i < n; ++i) {
            if (!onBoundary[i] || OnSegment(m_mesh.nodes[i], bd.a, bd.b) > eps)
                continue;
            if (m_mesh.nodes[i].y() <= bd.head + eps)
                s.head[i] = std::isnan(s.head[i]) ? bd.head : std::max(s.head[i], bd.head);
            else {
                if (bd.seepage)
                    s.canSeep[i] = 1;
                if (bd.rain)
                    rainNode[i] = 1;
            }
        }
    }
    for (const auto& e : m_mesh.boundaryEdges) {
        if (!rainNode[e[0]] || !rainNode[e[1]])
            continue;
        // Both ends on the same rain segment: the edge collects the rain over its horizontal width.
        const QPointF a = m_mesh.nodes[e[0]], b = m_mesh.nodes[e[1]];
        bool same = false;
        for (const Boundary& bd : model.boundaries)
            same = same || (bd.rain && OnSegment(a, bd.a, bd.b) <= eps && OnSegment(b, bd.a, bd.b) <= eps);
        if (same) {
            const double w = 0.5 * std::abs(b.x() - a.x());
            s.rainWidth[e[0]] += w;
            s.rainWidth[e[1]] += w;
        }
    }
    // Drainage-layer outlets: the ends of a strip that lie on the outer boundary.
    for (const Drain& dr : model.drains) {
        const double len = std::hypot(dr.end.x() - dr.start.x(), dr.end.y() - dr.start.y());
        const QPointF nrm(-(dr.end.y() - dr.start.y()) / len * dr.width / 2,
                          (dr.end.x() - dr.start.x()) / len * dr.width / 2);
        for (const QPointF& c : {dr.start, dr.end}) {
            for (int i = 0; i < n; ++i) {
                if (onBoundary[i] && std::isnan(s.head[i]) &&
                    OnSegment(m_mesh.nodes[i], c - nrm, c + nrm) <= eps)
                    s.canSeep[i] = 1;
            }
        }
    }
    s.state.assign(n, NodeState::Free);
    for (int i = 0; i < n; ++i) {
        if (!std::isnan(s.head[i]))
            s.state[i] = NodeState::Head;
    }
    // The pattern never changes on a mesh: its ordering is made once.
    s.ldlt.analyzePattern(s.A);
    m_psi.assign(n, 0.0);
    return {};
}

void Solver::SetHydrostatic(const std::vector<QPointF>& line) {
    const int n = static_cast<int>(m_mesh.nodes.size());
    // A fresh start: the surface nodes are free again (those of a fixed level stay so).
    for (int i = 0; i < n; ++i) {
        if (d->state[i] == NodeState::Zero)
            d->state[i] = NodeState::Free;
    }
    d->factored = false;
    std::vector<double> psiMin(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int k = d->massStart[i]; k < d->massStart[i + 1]; ++k)
            psiMin[i] = std::min(psiMin[i], d->curves[d->mass[k].first].PsiMin());
    }
    m_psi.assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const QPointF p = m_mesh.nodes[i];
        double yw = line.empty() ? 0.0 : line.front().y();
        for (size_t k = 1; k < line.size(); ++k) {
            const QPointF a = line[k - 1], b = line[k];
            if (p.x() >= a.x() && p.x() <= b.x() && b.x() > a.x())
                yw = a.y() + (p.x() - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
            else if (p.x() > b.x())
                yw = b.y();
        }
        m_psi[i] = std::max(yw - p.y(), psiMin[i] < 0 ? psiMin[i] : yw - p.y());
    }
}

double Solver::Storage(const std::vector<double>& psi) const {
    double s = 0;
    for (size_t i = 0; i < psi.size(); ++i)
        s += d->NodeStorage(static_cast<int>(i), psi[i]);
    return s;
}

namespace {

// One backward-Euler step (or a steady solve when dtInv is 0) by modified Picard iterations, with
// the switching of the surface nodes. Returns the iterations used, or -1 when it did not converge
// within maxIter iterations after the last switch.
struct StepCore {
    StepCore(Solver::Impl* impl, const Mesh& m) : s(impl), mesh(m) {}
    Solver::Impl* s;
    const Mesh& mesh;
    std::vector<double> kh, rhs, delta, fixedDelta, nodeFlow, kr, stor, cap, storOld;
    std::vector<unsigned char> fixed;
    Eigen::VectorXd cgR, cgZ, cgP, cgAp; // conjugate-gradient work vectors

    // Conductance matrix, K h, storage and capacity at psi.
    void Assemble(const std::vector<double>& psi) {
        const int n = static_cast<int>(psi.size());
        kr.resize(s->mass.size());
        stor.resize(n);
        cap.resize(n);
        for (int i = 0; i < n; ++i)
            stor[i] = s->NodeStorage(i, psi[i], &cap[i], kr.data());
        double* v = s->A.valuePtr();
        std::fill(v, v + s->A.nonZeros(), 0.0);
        for (size_t e = 0; e < mesh.tris.size(); ++e) {
            const auto& m = s->elemMass[e];
            const double k = (kr[m[0]] + kr[m[1]] + kr[m[2]]) / 3.0;
            const auto& pos = s->pos[e];
            const auto& loc = s->local[e];
            for (int a = 0; a < 9; ++a)
                v[pos[a]] += k * loc[a];
        }
        kh.assign(n, 0.0);
        const int* outer = s->A.outerIndexPtr();
        const int* inner = s->A.innerIndexPtr();
        for (int c = 0; c < n; ++c) {
            const double hc = psi[c] + mesh.nodes[c].y();
            for (int p = outer[c]; p < outer[c + 1]; ++p)
                kh[inner[p]] += v[p] * hc;
        }
    }

    // Net inflow each node needs (storage rate + conduction); at a free node it equals its boundary flux.
    void Flows(double dtInv) {
        const size_t n = kh.size();
        nodeFlow.resize(n);
        for (size_t i = 0; i < n; ++i)
            nodeFlow[i] = kh[i] + (dtInv > 0 ? dtInv * (stor[i] - storOld[i]) : 0.0);
    }

    // How closely a correction of size v is needed: a rough one (v at or above the switching
    // threshold) to a hundredth of itself, a smaller one ever more closely, down to tolClose.
    static double Closeness(double v, double tolClose, double roughFrom) {
        return std::max(tolClose, 0.01 * v * std::min(1.0, v / roughFrom));
    }

    // Conjugate gradients on the current matrix, preconditioned by the last factor (of a nearby
    // matrix: an earlier iteration or step on the same mesh). Done when the preconditioned residual,
    // an estimate of the error of delta, is below Closeness of delta; false when that takes more
    // than a few iterations (then a new factor is cheaper).
    static constexpr int kMaxCG = 6;
    bool PreconditionedCG(int n, double tolClose, double roughFrom) {
        Eigen::Map<Eigen::VectorXd> x(delta.data(), n);
        const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), n);
        const double bNorm = b.lpNorm<Eigen::Infinity>();
        if (bNorm == 0) {
            x.setZero();
            return true;
        }
        x = s->ldlt.solve(b);
        cgR = b - s->A * x;
        cgZ = s->ldlt.solve(cgR);
        if (cgZ.lpNorm<Eigen::Infinity>() <= Closeness(x.lpNorm<Eigen::Infinity>(), tolClose, roughFrom))
            return true;
        cgP = cgZ;
        double rz = cgR.dot(cgZ);
        const double z0 = cgZ.lpNorm<Eigen::Infinity>();
        for (int it = 0; it < kMaxCG; ++it) {
            cgAp = s->A * cgP;
            const double pAp = cgP.dot(cgAp);
            if (!(pAp > 0))
                return false;
            const double alpha = rz / pAp;
            x += alpha * cgP;
            cgR -= alpha * cgAp;
            cgZ = s->ldlt.solve(cgR);
            const double z = cgZ.lpNorm<Eigen::Infinity>();
            const double goal = Closeness(x.lpNorm<Eigen::Infinity>(), tolClose, roughFrom);
            if (z <= goal)
                return true;
            // Given up as soon as the rate so far would not reach the goal within the allowance:
            // a factor that preconditions poorly costs a couple of solves, not the whole allowance.
            const double rate = std::pow(z / z0, 1.0 / (it + 1));
            if (!(rate < 1) || it + 1 + std::log(goal / z) / std::log(rate) > kMaxCG)
                return false;
            const double rzNew = cgR.dot(cgZ);
            cgP = cgZ + (rzNew / rz) * cgP;
            rz = rzNew;
        }
        return false;
    }

    // Solves A delta = rhs: by conjugate gradients on the last factor while they converge quickly,
    // else by a new factorisation. A rough correction is solved roughly, a small one closely, so
    // that the iteration's convergence test is that of an exact solve.
    bool LinearSolve(int n, const std::vector<unsigned char>& fixed, double tolClose, double roughFrom) {
        // A factor made with other fixed nodes is no good preconditioner: their rows differ.
        if (s->factored && fixed == s->factoredFixed && PreconditionedCG(n, tolClose, roughFrom))
            return true;
        s->ldlt.factorize(s->A);
        s->factoredFixed = fixed;
        s->factored = s->ldlt.info() == Eigen::Success;
        if (!s->factored)
            return false;
        Eigen::Map<Eigen::VectorXd> x(delta.data(), n);
        x = s->ldlt.solve(Eigen::Map<const Eigen::VectorXd>(rhs.data(), n));
        return true;
    }

    // The system of one iteration at psi: the matrix with the rows and columns of the fixed nodes
    // taken out, the right-hand side (the flow each free node lacks), and in delta the corrections
    // of the fixed nodes.
    void BuildSystem(const std::vector<double>& psi, double dtInv, double rain) {
        const int n = static_cast<int>(psi.size());
        Assemble(psi);
        Flows(dtInv);
        rhs.assign(n, 0.0);
        delta.assign(n, 0.0);
        fixed.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            if (s->state[i] == NodeState::Head) {
                fixed[i] = 1;
                delta[i] = s->head[i] - mesh.nodes[i].y() - psi[i];
            } else if (s->state[i] == NodeState::Zero) {
                fixed[i] = 1;
                delta[i] = -psi[i];
            } else
                rhs[i] = rain * s->rainWidth[i] - nodeFlow[i];
        }
        double* v = s->A.valuePtr();
        if (dtInv > 0) {
            for (int i = 0; i < n; ++i)
                v[s->diag[i]] += dtInv * cap[i];
        }
        const int* outer = s->A.outerIndexPtr();
        const int* inner = s->A.innerIndexPtr();
        for (int c = 0; c < n; ++c) {
            for (int p = outer[c]; p < outer[c + 1]; ++p) {
                const int r = inner[p];
                if (!fixed[r] && !fixed[c])
                    continue;
                if (r == c)
                    v[p] = 1.0;
                else {
                    if (!fixed[r])
                        rhs[r] -= v[p] * delta[c];
                    v[p] = 0.0;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            if (fixed[i])
                rhs[i] = delta[i];
        }
    }

    enum class Outcome { Converged, TooMany, Stalled, Stopped, Failed };
    struct Options {
        double tol = 1e-4;
        int maxIter = 20;
        bool steady = false; // no storage: gives up when the corrections stall, reports by them
        int maxSwitchRounds = 10;
        Feedback* feedback = nullptr;
        double share = 0; // of the feedback's work done when the solve starts (transient)
    };
    Outcome outcome = Outcome::Converged;
    int iterations = 0;                         // of the last solve
    double firstChange = 0.0, lastChange = 0.0; // the largest corrections of the first and last iteration

    // Tells the feedback the share done: a steady solve by the corrections' way down to the
    // tolerance, a transient step by the share given; false when it is to stop.
    bool StillGoing(const Options& o) {
        if (!o.feedback)
            return true;
        double share = o.share;
        if (o.steady && firstChange > o.tol && lastChange > 0 && lastChange < firstChange)
            share = std::log(firstChange / lastChange) / std::log(firstChange / o.tol);
        shown = o.steady ? std::max(shown, share) : share; // a steady solve's share never falls back
        return o.feedback->Report(shown);
    }
    double shown = 0.0;

    // Anderson mixing of the last iterates (depth kDepth) once the iteration has settled: the next
    // iterate combines the last Picard images g = psi + delta so as to cancel their corrections
    // as far as they allow, which turns the linear convergence of the tail into a fast one.
    struct Mixing {
        static constexpr int kDepth = 5;
        std::vector<Eigen::VectorXd> dF, dG; // differences of the corrections and of the images
        Eigen::VectorXd lastF, lastG, f, g;
        bool have = false;
        void Reset() {
            dF.clear();
            dG.clear();
            have = false;
        }
        // psi becomes the mixed iterate; f holds the corrections of the free nodes (0 at fixed ones).
        void Step(std::vector<double>& psi, const std::vector<double>& delta,
                  const std::vector<double>& fixedDelta, const std::vector<unsigned char>& fixed) {
            const int n = static_cast<int>(psi.size());
            f.resize(n);
            g.resize(n);
            for (int i = 0; i < n; ++i) {
                f[i] = fixed[i] ? 0.0 : delta[i];
                g[i] = psi[i] + (fixed[i] ? fixedDelta[i] : delta[i]);
            }
            if (have) {
                dF.push_back(f - lastF);
                dG.push_back(g - lastG);
                if (static_cast<int>(dF.size()) > kDepth) {
                    dF.erase(dF.begin());
                    dG.erase(dG.begin());
                }
            }
            lastF = f;
            lastG = g;
            have = true;
            if (!dF.empty()) {
                Eigen::MatrixXd F(n, static_cast<Eigen::Index>(dF.size()));
                for (size_t k = 0; k < dF.size(); ++k)
                    F.col(static_cast<Eigen::Index>(k)) = dF[k];
                const Eigen::VectorXd gamma = F.colPivHouseholderQr().solve(f);
                for (size_t k = 0; k < dG.size(); ++k)
                    g -= gamma[static_cast<Eigen::Index>(k)] * dG[k];
            }
            for (int i = 0; i < n; ++i)
                psi[i] = g[i];
        }
    };
    Mixing mixing;

    // Returns the iterations used, or -1 (outcome tells why).
    int Solve(std::vector<double>& psi, const std::vector<double>& psiOld, double dtInv, double rain,
              const Options& o) {
        const int n = static_cast<int>(psi.size());
        storOld.resize(n);
        for (int i = 0; i < n; ++i)
            storOld[i] = s->NodeStorage(i, psiOld[i]);
        // The surface nodes may switch once the corrections have fallen below this (m), and from
        // then on at every iteration.
        constexpr double kSwitchTol = 0.1;
        // A steady iteration that has not halved its best correction for this many iterations is
        // not going to converge.
        constexpr int kStall = 30;
        int used = 0, sinceSwitch = 0, rounds = 0, sinceMark = 0;
        bool settled = false;
        // Relaxation: full steps while the corrections shrink, halved when one grows; no node moves
        // by more than max(1 m, |psi|) in one iteration (a dry node's first correction can be
        // absurd).
        double relax = 1.0, previous = HUGE_VAL, best = HUGE_VAL, mark = HUGE_VAL;
        mixing.Reset();
        auto fail = [&](Outcome why) {
            outcome = why;
            return -1;
        };
        while (true) {
            iterations = ++used;
            if (!StillGoing(o))
                return fail(Outcome::Stopped);
            BuildSystem(psi, dtInv, rain);
            fixedDelta = delta;
            // Each system is solved as closely as the iteration needs: a rough correction to a
            // hundredth of itself, the last ones to a hundredth of the tolerance (the convergence
            // test and the water balance of the converged state depend on them).
            if (!LinearSolve(n, fixed, 0.01 * o.tol, kSwitchTol))
                return fail(Outcome::Failed);
            double change = 0.0;
            for (int i = 0; i < n; ++i) {
                if (!std::isfinite(delta[i]))
                    return fail(Outcome::Failed);
                if (!fixed[i])
                    change = std::max(change, std::abs(delta[i]));
            }
            if (sinceSwitch > 0)
                relax = change < previous ? std::min(1.0, 1.5 * relax) : std::max(1.0 / 64, 0.5 * relax);
            previous = change;
            if (used == 1)
                firstChange = change;
            lastChange = change;
            if (change < o.tol) {
                // the last step is a whole one: the water balance of the state depends on it
                for (int i = 0; i < n; ++i)
                    psi[i] += fixed[i] ? fixedDelta[i] : delta[i];
            } else if (change < kSwitchTol && relax == 1.0) {
                mixing.Step(psi, delta, fixedDelta, fixed);
            } else {
                mixing.Reset();
                for (int i = 0; i < n; ++i) {
                    const double limit = std::max(1.0, std::abs(psi[i]));
                    psi[i] += fixed[i] ? fixedDelta[i] : std::clamp(relax * delta[i], -limit, limit);
                }
            }
            // The surface nodes switch once the iteration has settled, or earlier when it is slow
            // (a node that cannot take the rain keeps it from converging), never on the first rough
            // iterates: a free node that saturated takes psi = 0 (ponding or seepage); a psi = 0
            // node is freed when it would take in more than the rain (or let water out where no
            // seepage face is). Converged when the corrections are below the tolerance and no node
            // switches.
            settled = settled || change < std::max(o.tol, kSwitchTol);
            const bool slow = o.steady ? sinceMark + 1 >= kStall / 3 : sinceSwitch + 1 >= o.maxIter / 2;
            bool switched = false;
            for (int i = 0; i < n && (settled || slow); ++i) {
                if (s->state[i] == NodeState::Free && s->CanZero(i) && psi[i] > o.tol) {
                    s->state[i] = NodeState::Zero;
                    switched = true;
                }
            }
            if (!switched && settled) {
                Assemble(psi);
                Flows(dtInv);
                for (int i = 0; i < n && rounds < o.maxSwitchRounds; ++i) {
                    if (s->state[i] != NodeState::Zero)
                        continue;
                    const double q = nodeFlow[i];
                    if (q > rain * s->rainWidth[i] * (1 + 1e-9) + 1e-15 || (!s->canSeep[i] && q < -1e-15)) {
                        s->state[i] = NodeState::Free;
                        switched = true;
                    }
                }
                if (!switched && change < o.tol) {
                    outcome = Outcome::Converged;
                    return used; // after maxSwitchRounds the last converged state stands
                }
            }
            if (switched) {
                ++rounds;
                sinceSwitch = 0;
                relax = 1.0;
                previous = best = mark = HUGE_VAL;
                sinceMark = 0;
                mixing.Reset();
                continue;
            }
            if (++sinceSwitch >= o.maxIter)
                return fail(Outcome::TooMany);
            if (o.steady) {
                best = std::min(best, change);
                if (best <= 0.5 * mark) {
                    mark = best;
                    sinceMark = 0;
                } else if (++sinceMark >= kStall) {
                    return fail(Outcome::Stalled);
                }
            }
        }
    }

    // Inflow and outflow across the boundary (m3/s per metre run) of the converged state.
    std::pair<double, double> InOut(double rain) const {
        double in = 0, out = 0;
        for (size_t i = 0; i < nodeFlow.size(); ++i) {
            const double q = s->state[i] == NodeState::Free ? rain * s->rainWidth[i] : nodeFlow[i];
            (q > 0 ? in : out) += std::abs(q);
        }
        return {in, out};
    }
};

} // namespace

SteadyResult Solver::SolveSteady(double rain, double tolerance, int maxIterations, Feedback* feedback) {
    SteadyResult r;
    if (m_mesh.nodes.empty()) {
        r.message = QStringLiteral("メッシュがありません");
        return r;
    }
    bool anchored = false;
    for (size_t i = 0; i < m_psi.size(); ++i)
        anchored = anchored || d->state[i] == NodeState::Head || d->canSeep[i];
    if (!anchored) {
        r.message = QStringLiteral("定常解析には水位を固定した境界か浸出面が必要です");
        return r;
    }
    StepCore core(d.get(), m_mesh);
    std::vector<double> psi = m_psi;
    const std::vector<NodeState> stateOld = d->state;
    StepCore::Options o;
    o.tol = tolerance;
    o.maxIter = maxIterations;
    o.steady = true;
    o.maxSwitchRounds = 20;
    o.feedback = feedback;
    const int used = core.Solve(psi, psi, 0.0, rain, o);
    if (used < 0) {
        d->state = stateOld;
        r.iterations = core.iterations;
        r.stopped = core.outcome == StepCore::Outcome::Stopped;
        if (r.stopped)
            r.message = QStringLiteral("中止しました");
        else if (core.outcome == StepCore::Outcome::Failed)
            r.message = QStringLiteral("連立方程式が解けません");
        else
            r.message =
                QStringLiteral(
                    "反復の修正量が%1 mより小さくなりません。自由水面付近のメッシュを細かくしてください"
                    "（不飽和浸透特性が急に変わる土では、粗いメッシュの反復は収束しません）")
                    .arg(core.lastChange, 0, 'g', 3);
        return r;
    }
    m_psi = psi;
    r.converged = true;
    r.iterations = used;
    std::tie(r.qin, r.qout) = core.InOut(rain);
    return r;
}

void Solver::SolveLinearOnce(double rain, double dt) {
    StepCore core(d.get(), m_mesh);
    const double dtInv = dt > 0 ? 1.0 / dt : 0.0;
    core.storOld.resize(m_psi.size());
    for (size_t i = 0; i < m_psi.size(); ++i)
        core.storOld[i] = d->NodeStorage(static_cast<int>(i), m_psi[i]);
    core.BuildSystem(m_psi, dtInv, rain);
    d->factored = false;
    core.LinearSolve(static_cast<int>(m_psi.size()), core.fixed, 0.0, 1.0);
}

TransientResult Solver::RunTransient(const RainSeries& rain, const std::vector<double>& outputTimes,
                                     const TransientOptions& opt, Feedback* feedback) {
    TransientResult res;
    if (m_mesh.nodes.empty()) {
        res.message = QStringLiteral("メッシュがありません");
        return res;
    }
    if (outputTimes.empty() || !std::is_sorted(outputTimes.begin(), outputTimes.end()) ||
        outputTimes.front() <= 0 || !std::isfinite(outputTimes.back())) {
        res.message = QStringLiteral("出力時刻は正の値で増加させてください");
        return res;
    }
    StepCore core(d.get(), m_mesh);
    double t = 0.0, dt = opt.dt0;
    const std::vector<double> psiStart = m_psi;
    const std::vector<NodeState> stateStart = d->state;
    const double storage0 = Storage(m_psi);
    std::vector<double> psiLast; // the state before the last step
    double lastStep = 0.0;
    size_t next = 0;
    StepCore::Options o;
    o.tol = opt.tolerance;
    o.maxIter = opt.maxIterations;
    o.feedback = feedback;
    while (next < outputTimes.size()) {
        const double target = std::min(outputTimes[next], rain.NextChange(t));
        double step = std::min(dt, target - t);
        if (target - t - step < 1e-6 * step)
            step = target - t;
        const double r = rain.RateAt(t);
        const std::vector<double> psiOld = m_psi;
        const std::vector<NodeState> stateOld = d->state;
        // The iteration starts from the last step's change extrapolated: the converged state is
        // the same, it takes fewer iterations.
        std::vector<double> psi = m_psi;
        if (lastStep > 0) {
            const double f = step / lastStep;
            for (size_t i = 0; i < psi.size(); ++i)
                psi[i] += f * (m_psi[i] - psiLast[i]);
        }
        o.share = t / outputTimes.back();
        const int used = t + step > t ? core.Solve(psi, psiOld, 1.0 / step, r, o) : -1;
        if (used < 0 && core.outcome == StepCore::Outcome::Stopped) {
            m_psi = psiStart;
            d->state = stateStart;
            res = TransientResult();
            res.stopped = true;
            res.message = QStringLiteral("中止しました");
            return res;
        }
        if (used < 0) {
            d->state = stateOld;
            dt = step / 2;
            if (dt < opt.dtMin || !(t + dt > t)) {
                res.message =
                    QStringLiteral("時刻%2 sで時間刻みが%1 s未満になりました").arg(opt.dtMin).arg(t);
                res.storageChange = Storage(m_psi) - storage0;
                return res;
            }
            continue;
        }
        psiLast = std::move(m_psi);
        lastStep = step;
        m_psi = psi;
        t = (step == target - t) ? target : t + step;
        ++res.timeSteps;
        const auto [qin, qout] = core.InOut(r);
        res.inflow += qin * step;
        res.outflow += qout * step;
        if (used <= opt.maxIterations / 4 && step >= dt * 0.999)
            dt = std::min(opt.dtMax, dt * 1.2);
        else if (step >= dt * 0.999)
            dt = step;
        if (t >= outputTimes[next]) {
            res.outputs.push_back({t, qin, qout, m_psi, PhreaticLine()});
            ++next;
        }
    }
    res.storageChange = Storage(m_psi) - storage0;
    res.ok = true;
    return res;
}

std::vector<QPointF> Solver::PhreaticLine() const {
    const auto& nodes = m_mesh.nodes;
    double size = 1.0;
    for (const QPointF& p : nodes)
        size = std::max({size, std::abs(p.x()), std::abs(p.y())});
    const double eps = 1e-9 * size;
    std::vector<double> xs;
    for (const QPointF& p : nodes)
        xs.push_back(p.x());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [&](double a, double b) { return b - a <= eps; }), xs.end());

    struct Piece {
        double y0, p0, y1, p1;
    };
    std::vector<std::vector<Piece>> cols(xs.size());
    for (const auto& t : m_mesh.tris) {
        const QPointF p[3] = {nodes[t[0]], nodes[t[1]], nodes[t[2]]};
        const double v[3] = {m_psi[t[0]], m_psi[t[1]], m_psi[t[2]]};
        const double x0 = std::min({p[0].x(), p[1].x(), p[2].x()}),
                     x1 = std::max({p[0].x(), p[1].x(), p[2].x()});
        if (x1 - x0 <= eps)
            continue;
        for (auto it = std::lower_bound(xs.begin(), xs.end(), x0 - eps); it != xs.end() && *it <= x1 + eps;
             ++it) {
            const double x = std::clamp(*it, x0, x1);
            // Points where the vertical meets the triangle's edges.
            double ys[3], ps[3];
            int m = 0;
            for (int k = 0; k < 3 && m < 3; ++k) {
                const QPointF a = p[k], b = p[(k + 1) % 3];
                if ((a.x() - x) * (b.x() - x) > 0 || std::abs(b.x() - a.x()) <= eps)
                    continue;
                const double s = (x - a.x()) / (b.x() - a.x());
                ys[m] = a.y() + s * (b.y() - a.y());
                ps[m] = v[k] + s * (v[(k + 1) % 3] - v[k]);
                ++m;
            }
            if (m < 2)
                continue;
            int lo = 0, hi = 0;
            for (int k = 1; k < m; ++k) {
                lo = ys[k] < ys[lo] ? k : lo;
                hi = ys[k] > ys[hi] ? k : hi;
            }
            if (ys[hi] - ys[lo] > eps)
                cols[it - xs.begin()].push_back({ys[lo], ps[lo], ys[hi], ps[hi]});
        }
    }
    std::vector<QPointF> line;
    for (size_t c = 0; c < xs.size(); ++c) {
        auto& pieces = cols[c];
        if (pieces.empty())
            continue;
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y0 < b.y0; });
        if (pieces.front().p0 < 0)
            continue; // dry at the bottom: no water table here
        double top = pieces.front().y0;
        double yw = std::numeric_limits<double>::quiet_NaN();
        for (const Piece& pc : pieces) {
            if (pc.y0 > top + 1e-6 * size)
                break; // a gap in the section
            if (pc.p0 < 0) {
                yw = pc.y0;
                break;
            }
            if (pc.p1 < 0) {
                yw = pc.y0 + (0 - pc.p0) / (pc.p1 - pc.p0) * (pc.y1 - pc.y0);
                break;
            }
            top = std::max(top, pc.y1);
        }
        line.emplace_back(xs[c], std::isnan(yw) ? top : yw);
    }
    return line;
}

} // namespace Seep
