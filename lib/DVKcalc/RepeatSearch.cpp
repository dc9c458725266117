#include "RepeatSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace {

// Most trial circles one centre range may make, and most outer-trace moves of a search.
constexpr long long kMaxCircles = 20000000;
constexpr int kMaxTraces = 1000;

bool Valid(double v) {
    return IsRepValue(v);
}
bool Valid(RepPoint p) {
    return Valid(p.x) && Valid(p.y);
}
bool ValidRange(double s, double e, double p) {
    return Valid(s) && Valid(e) && Valid(p) && p > 0.0 && e >= s;
}

class FunctionEvaluator : public ICircleEvaluator {
public:
    explicit FunctionEvaluator(std::function<bool(const TrialCircle&, const SlipArc&, CircleValues&)> fn)
        : m_fn(std::move(fn)) {}
    bool Evaluate(const TrialCircle& c, const SlipArc& arc, CircleValues& out) override {
        return m_fn(c, arc, out);
    }

private:
    std::function<bool(const TrialCircle&, const SlipArc&, CircleValues&)> m_fn;
};

// Filters and computes one circle; false when it was dropped or failed (counted in the centre).
bool TryCircle(const TrialCircle& c, const SearchConstraints& k, RepGeom::CSlipArcFinder& finder,
               ICircleEvaluator& ev, SearchArcResult& out, CentreResult* counts) {
    SlipArc arc;
    if (CheckCircle(c, k, arc, finder) != circleOk) {
        if (counts)
            ++counts->nFiltered;
        return false;
    }
    CircleValues v;
    if (!ev.Evaluate(c, arc, v)) {
        if (counts)
            ++counts->nFailed;
        return false;
    }
    out.circle = c;
    out.arc = arc;
    out.v = v;
    return true;
}

void EvalCentre(const CSearchPlan& plan, const SearchConstraints& k, RepGeom::CSlipArcFinder& finder,
                ICircleEvaluator& ev, const SearchOptions& opt, int i, CentreResult& out) {
    plan.Centre(i, out.x, out.y);
    out.arcs.reserve(plan.Params(i).size());
    double g;
    const double* groundY = plan.GroundAt(out.x, g) ? &g : nullptr;
    for (double s : plan.Params(i)) {
        TrialCircle c;
        if (!plan.MakeCircle(out.x, out.y, s, c, groundY)) {
            ++out.nFiltered;
            continue;
        }
        SearchArcResult r;
        if (!TryCircle(c, k, finder, ev, r, &out))
            continue;
        r.s = s;
        out.arcs.push_back(r);
        const int n = static_cast<int>(out.arcs.size()) - 1;
        if (HasTargetValue(r.v, opt) && (out.iBest < 0 || IsBetter(r.v, out.arcs[out.iBest].v, opt)))
            out.iBest = n;
    }
}

const SearchArcResult* BestOf(const GridOutcome& g) {
    if (g.iBest < 0)
        return nullptr;
    const CentreResult& c = g.centres[static_cast<size_t>(g.iBest)];
    return &c.arcs[static_cast<size_t>(c.iBest)];
}

double TargetValue(const CircleValues& v, const SearchOptions& opt) {
    if (!HasTargetValue(v, opt))
        return DVK_NODATA;
    if (opt.nTarget == 1)
        return opt.bSeismic ? v.prSeismic : v.pr;
    return opt.bSeismic ? v.fsSeismic : v.fs;
}

// Circles counted and the best circle over the centres taken in grid order, across the grids of a search.
struct ArcProgress {
    long long done = 0, total = 0;
    CircleValues best;
    bool any = false;
};

// Computes every centre of the plan on nThreads threads (the caller being one of them).
// false when cancelled.
bool RunGrid(const CSearchPlan& plan, const SearchConstraints& k,
             std::vector<std::unique_ptr<ICircleEvaluator>>& evs, const SearchOptions& opt,
             CSearchFeedback* feedback, GridOutcome& out, int& nEvaluated, ArcProgress& arcs) {
    const int n = plan.CentreCount();
    out.arcSpec = plan.Spec();
    out.nx = plan.Nx();
    out.ny = plan.Ny();
    out.centres.assign(static_cast<size_t>(n), CentreResult{});
    out.iBest = -1;
    for (int i = 0; i < n; ++i)
        arcs.total += static_cast<long long>(plan.Params(i).size());
    std::atomic<int> next{0}, done{0};
    std::atomic<bool> stop{false};
    // Centres finished, so that the caller's thread can take them in grid order.
    const std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[static_cast<size_t>(n)]);
    for (int i = 0; i < n; ++i)
        finished[static_cast<size_t>(i)].store(false, std::memory_order_relaxed);
    int prefix = 0;
    auto reportArcs = [&] {
        // only when more centres are done in grid order: a later centre finishing first adds nothing
        const int before = prefix;
        while (prefix < n && finished[static_cast<size_t>(prefix)].load(std::memory_order_acquire)) {
            const CentreResult& c = out.centres[static_cast<size_t>(prefix)];
            arcs.done += static_cast<long long>(plan.Params(prefix).size());
            if (c.iBest >= 0 &&
                (!arcs.any || IsBetter(c.arcs[static_cast<size_t>(c.iBest)].v, arcs.best, opt))) {
                arcs.best = c.arcs[static_cast<size_t>(c.iBest)].v;
                arcs.any = true;
            }
            ++prefix;
        }
        if (prefix == before)
            return;
        const double best = arcs.any ? TargetValue(arcs.best, opt) : DVK_NODATA;
        feedback->SetBestSoFar(best);
        if (feedback->onArcs && !feedback->onArcs(arcs.done, arcs.total, best))
            stop.store(true);
    };
    auto cancelled = [&] {
        return stop.load(std::memory_order_relaxed) || (feedback && feedback->IsCancelled());
    };
    auto work = [&](int t) {
        RepGeom::CSlipArcFinder finder;
        while (!cancelled()) {
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= n)
                return;
            EvalCentre(plan, k, finder, *evs[static_cast<size_t>(t)], opt, i,
                       out.centres[static_cast<size_t>(i)]);
            finished[static_cast<size_t>(i)].store(true, std::memory_order_release);
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };
    const int nThreads = std::max(1, std::min(static_cast<int>(evs.size()), n));
    {
        std::vector<std::jthread> workers;
        for (int t = 1; t < nThreads; ++t)
            workers.emplace_back(work, t);
        RepGeom::CSlipArcFinder finder;
        while (!cancelled()) {
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= n)
                break;
            EvalCentre(plan, k, finder, *evs[0], opt, i, out.centres[static_cast<size_t>(i)]);
            finished[static_cast<size_t>(i)].store(true, std::memory_order_release);
            const int d = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (feedback && feedback->onProgress && !feedback->onProgress(d, n))
                stop.store(true);
            if (feedback && !cancelled())
                reportArcs();
        }
    } // joins the workers
    if (!cancelled() && feedback && feedback->onProgress && !feedback->onProgress(n, n))
        stop.store(true);
    if (!cancelled() && feedback)
        reportArcs();
    if (cancelled())
        return false;
    // Reductions in grid order: identical for any thread count.
    for (int i = 0; i < n; ++i) {
        const CentreResult& c = out.centres[static_cast<size_t>(i)];
        nEvaluated += static_cast<int>(c.arcs.size()) + c.nFailed;
        if (c.iBest < 0)
            continue;
        if (out.iBest < 0 || IsBetter(c.arcs[static_cast<size_t>(c.iBest)].v, BestOf(out)->v, opt))
            out.iBest = i;
    }
    return true;
}

// The centre range moved so that the best centre of g is no longer on the border in the
// directions where it was.
bool TraceSpec(const GridOutcome& g, ArcSetSpec& next) {
    if (g.iBest < 0 || g.arcSpec.nKind == 3)
        return false;
    const int ix = g.iBest % g.nx, iy = g.iBest / g.nx;
    next = g.arcSpec;
    next.nHalfPitch = 0; // the pitch is already the grid's
    bool moved = false;
    if (g.nx > 1 && (ix == 0 || ix == g.nx - 1)) {
        const double x = g.arcSpec.xs + ix * g.arcSpec.xp;
        next.xs = x - ((g.nx - 1) / 2) * g.arcSpec.xp;
        next.xe = next.xs + (g.nx - 1) * g.arcSpec.xp;
        moved = true;
    }
    if (g.ny > 1 && (iy == 0 || iy == g.ny - 1)) {
        const double y = g.arcSpec.ys + iy * g.arcSpec.yp;
        next.ys = y - ((g.ny - 1) / 2) * g.arcSpec.yp;
        next.ye = next.ys + (g.ny - 1) * g.arcSpec.yp;
        moved = true;
    }
    return moved;
}

// Pattern search (Hooke and Jeeves) from p over the free axes of `step`: exploratory moves of one step
// along each axis, then moves along the direction that improved, and half the steps when nothing
// improves, down to tol. evalAt(q, r) computes the circle of point q (false: not usable).
template <int D, class Eval>
void PatternSearch(double p[D], SearchArcResult& pv, double step[D], double tol, const SearchOptions& opt,
                   int& evals, int maxEvals, Eval evalAt) {
    auto explore = [&](double q[D], SearchArcResult& cur, bool& ok) {
        for (int d = 0; d < D; ++d) {
            if (!(step[d] > tol))
                continue;
            for (int sgn : {1, -1}) {
                double t[D];
                std::copy(q, q + D, t);
                t[d] += sgn * step[d];
                SearchArcResult r;
                if (evals < maxEvals && evalAt(t, r) && (!ok || IsBetter(r.v, cur.v, opt))) {
                    std::copy(t, t + D, q);
                    cur = r;
                    ok = true;
                    break;
                }
            }
        }
    };
    while (evals < maxEvals) {
        bool anyStep = false;
        for (int d = 0; d < D; ++d)
            anyStep |= step[d] > tol;
        if (!anyStep)
            break;
        double q[D];
        std::copy(p, p + D, q);
        SearchArcResult qv = pv;
        bool ok = true;
        explore(q, qv, ok);
        if (!IsBetter(qv.v, pv.v, opt)) {
            for (int d = 0; d < D; ++d)
                step[d] *= 0.5;
            continue;
        }
        // Keep going the way that improved while it improves.
        while (evals < maxEvals) {
            double pat[D];
            for (int d = 0; d < D; ++d)
                pat[d] = 2.0 * q[d] - p[d];
            std::copy(q, q + D, p);
            pv = qv;
            SearchArcResult tv;
            bool tok = evalAt(pat, tv);
            explore(pat, tv, tok);
            if (!tok || !IsBetter(tv.v, pv.v, opt))
                break;
            std::copy(pat, pat + D, q);
            qv = tv;
        }
    }
}

// Refinement of the best grid circle inside the searched ranges. For kind 0 the third coordinate of the
// pattern search is the elevation of the circle's bottom (yc - r) rather than the radius, so that the
// ridge of circles tangent to a level (the toe-tangent minimum) lies along an axis of the search. The
// other ridge, of circles through a ground vertex (the toe of the slope), lies along no axis of either
// rule: the search then also moves the centre with the circle held through the ground vertex nearest to
// the circle, and the two searches take turns until neither improves. So the minimum found does not
// depend on how the grid's circles were ruled.
// The refinement runs on the calling thread: its pattern steps try a few circles each, too few to pay for
// waking other threads, so the result and its cost do not depend on the number of threads.
void Refine(const CSearchPlan& plan, const SearchConstraints& k, ICircleEvaluator& ev, const SearchOptions& opt,
            const SearchArcResult& start, double x0, double y0, const RepPoint& lo, const RepPoint& hi,
            double sLo, double sHi, SearchOutcome& out) {
    const ArcSetSpec& sp = plan.Spec();
    const bool bottom = sp.nKind == 0;
    const bool freeDim[3] = {plan.FreeX(), plan.FreeX(), plan.FreeS()};
    const double step0[3] = {0.5 * sp.xp, 0.5 * sp.yp, 0.5 * sp.sp};
    const double lower[3] = {lo.x, lo.y, bottom ? -1e300 : sLo},
                 upper[3] = {hi.x, hi.y, bottom ? 1e300 : sHi};
    double tol = 1e30;
    for (int d = 0; d < 3; ++d)
        if (freeDim[d] && step0[d] > 0.0)
            tol = std::min(tol, step0[d]);
    tol = std::max(tol * 1e-4, 1e-6);
    constexpr int kMaxEvals = 4000;
    int evals = 0;    // circles tried, the budget of the pattern searches
    int computed = 0; // circles given to the engine
    // The pattern searches come back to circles they tried before (more than a quarter of their tries): each
    // circle's outcome is kept, so that it is computed once and the searches take the same path.
    std::map<std::array<double, 3>, std::pair<bool, SearchArcResult>> tried;
    RepGeom::CSlipArcFinder finder;

    auto inRange = [&](double x, double y, double s) {
        return !(freeDim[0] && (x < lower[0] - 1e-9 || x > upper[0] + 1e-9)) &&
               !(freeDim[1] && (y < lower[1] - 1e-9 || y > upper[1] + 1e-9)) &&
               !(freeDim[2] && (s < sLo - 1e-9 || s > sHi + 1e-9));
    };
    // The circle of the plan's parameters (x, y, s), filtered and computed.
    auto evalPlan = [&](double x, double y, double s, SearchArcResult& r) {
        if (!inRange(x, y, s))
            return false;
        TrialCircle c;
        if (!plan.MakeCircle(x, y, s, c))
            return false;
        ++evals;
        const bool keep = std::isfinite(c.xc) && std::isfinite(c.yc) && std::isfinite(c.r);
        const std::array<double, 3> key{c.xc, c.yc, c.r};
        if (keep)
            if (const auto it = tried.find(key); it != tried.end()) {
                if (it->second.first) {
                    r = it->second.second;
                    r.s = s;
                }
                return it->second.first;
            }
        ++computed;
        const bool ok = TryCircle(c, k, finder, ev, r, nullptr) && HasTargetValue(r.v, opt);
        if (keep)
            tried.emplace(key, std::make_pair(ok, r));
        if (!ok)
            return false;
        r.s = s;
        return true;
    };
    // A point of the axis search: (x, y, s) or, for kind 0, (x, y, bottom elevation).
    auto evalAxes = [&](const double q[3], SearchArcResult& r) {
        return evalPlan(q[0], q[1], bottom ? q[1] - q[2] : q[2], r);
    };
    // The plan's third parameter of the circle centred at (x, y) through point v (radius and depth rules).
    const bool ridge = (sp.nKind == 0 || sp.nKind == 1) && freeDim[0] && freeDim[2] && k.ground.size() >= 2;
    auto paramThrough = [&](double x, double y, const RepPoint& v, double& s) {
        const double r = std::hypot(x - v.x, y - v.y);
        if (sp.nKind == 0) {
            s = r;
            return true;
        }
        double g;
        if (!RepGeom::GroundY(k.ground, x, g))
            return false;
        s = g - (y - r);
        return true;
    };

    SearchArcResult best = start;
    // best is better than a circle of the given values by more than rounding.
    auto gained = [&](double fs, double pr) {
        return opt.nTarget == 1 ? best.v.pr > pr + 1e-12 * std::abs(pr) : best.v.fs < fs - 1e-12 * std::abs(fs);
    };
    double cx = x0, cy = y0;
    for (int round = 0; round < 8 && evals < kMaxEvals; ++round) {
        const double before = best.v.fs, beforePr = best.v.pr;
        {
            double q[3] = {cx, cy, bottom ? cy - best.s : best.s};
            double step[3];
            for (int d = 0; d < 3; ++d)
                step[d] = freeDim[d] ? step0[d] / (round ? 4.0 : 1.0) : 0.0;
            PatternSearch<3>(q, best, step, tol, opt, evals, kMaxEvals, evalAxes);
            cx = q[0];
            cy = q[1];
        }
        // A later round starts where the ridge search stopped: when the axis search gains nothing there,
        // the ridge search would only start again from its own end.
        if (!ridge || (round > 0 && !gained(before, beforePr)))
            break;
        // The ground vertex nearest to the circle, inside the arc's range or just beyond its ends (a
        // circle that leaves the face a little above the toe, or ends a hair past it, belongs to the toe's
        // ridge): the margin is a twentieth of the chord.
        const TrialCircle& c = best.circle;
        const double margin = 0.05 * std::hypot(best.arc.xr - best.arc.xl, best.arc.yr - best.arc.yl);
        int iv = -1;
        double dv = 1e300;
        for (size_t i = 0; i < k.ground.size(); ++i) {
            const RepPoint& v = k.ground[i];
            if (v.x < best.arc.xl - margin || v.x > best.arc.xr + margin)
                continue;
            const double d = std::abs(std::hypot(c.xc - v.x, c.yc - v.y) - c.r);
            if (d < dv) {
                dv = d;
                iv = static_cast<int>(i);
            }
        }
        if (iv >= 0 && dv < std::max(sp.xp, sp.yp)) {
            const RepPoint v = k.ground[static_cast<size_t>(iv)];
            auto evalRidge = [&](const double q[2], SearchArcResult& r) {
                double s;
                return paramThrough(q[0], q[1], v, s) && evalPlan(q[0], q[1], s, r);
            };
            double q[2] = {cx, cy};
            SearchArcResult rv;
            if (evalRidge(q, rv)) {
                double step[2] = {0.25 * sp.xp, 0.25 * sp.yp};
                PatternSearch<2>(q, rv, step, tol, opt, evals, kMaxEvals, evalRidge);
                if (IsBetter(rv.v, best.v, opt)) {
                    best = rv;
                    cx = q[0];
                    cy = q[1];
                }
            }
        }
    }
    out.nEvaluated += computed;
    out.bRefined = true;
    out.refined = best;
}

} // namespace

CircleCheck CheckCircle(const TrialCircle& c, const SearchConstraints& k, SlipArc& arc) {
    RepGeom::CSlipArcFinder finder;
    return CheckCircle(c, k, arc, finder);
}

CircleCheck CheckCircle(const TrialCircle& c, const SearchConstraints& k, SlipArc& arc,
                        RepGeom::CSlipArcFinder& finder) {
    // The depth is taken only for a circle that passes: most circles of a search are dropped.
    if (!finder.FindEnds(c, k.ground, arc))
        return circleNoArc;
    if (k.bRangeX && (arc.xl < k.xMin - 1e-9 || arc.xr > k.xMax + 1e-9))
        return circleOutOfRange;
    if (k.bRangeY) {
        const double low = (c.xc >= arc.xl && c.xc <= arc.xr) ? c.yc - c.r : std::min(arc.yl, arc.yr);
        if (low < k.yMin - 1e-9 || std::max(arc.yl, arc.yr) > k.yMax + 1e-9)
            return circleOutOfRange;
    }
    for (const auto& [a, b] : k.passLines)
        if (!RepGeom::ArcCrossesSegment(c, arc, a, b))
            return circleMissesPassLine;
    for (const auto& [a, b] : k.notLines)
        if (RepGeom::ArcCrossesSegment(c, arc, a, b))
            return circleCrossesNotLine;
    for (const RepPolyline& poly : k.notPassPolygons)
        if (RepGeom::ArcEntersPolygon(c, arc, poly))
            return circleEntersStratum;
    RepGeom::ArcDepth(c, k.ground, arc);
    return circleOk;
}

CircleEvaluatorFactory
MakeEvaluatorFactory(std::function<bool(const TrialCircle&, const SlipArc&, CircleValues&)> fn) {
    return [fn = std::move(fn)] { return std::make_unique<FunctionEvaluator>(fn); };
}

bool HasTargetValue(const CircleValues& v, const SearchOptions& opt) {
    if (opt.nTarget == 1)
        return Valid(opt.bSeismic ? v.prSeismic : v.pr);
    return Valid(opt.bSeismic ? v.fsSeismic : v.fs);
}

bool IsBetter(const CircleValues& a, const CircleValues& b, const SearchOptions& opt) {
    if (!HasTargetValue(a, opt))
        return false;
    if (!HasTargetValue(b, opt))
        return true;
    if (opt.nTarget == 1)
        return opt.bSeismic ? a.prSeismic > b.prSeismic : a.pr > b.pr;
    return opt.bSeismic ? a.fsSeismic < b.fsSeismic : a.fs < b.fs;
}

int CSearchPlan::StepCount(double s, double e, double p) {
    if (!ValidRange(s, e, p))
        return 0;
    const double n = std::floor((e - s) / p + 1e-9);
    return n > 1e6 ? 0 : static_cast<int>(n) + 1;
}

bool CSearchPlan::Build(const ArcSetSpec& arcSpec, const RepPolyline& ground) {
    m_spec = arcSpec;
    m_pGround = &ground;
    m_nx = m_ny = 0;
    m_params.clear();
    m_perCentre.clear();
    m_centres3.clear();
    if (arcSpec.nKind < 0 || arcSpec.nKind > 4)
        return false;
    if (arcSpec.nHalfPitch == 1) {
        m_spec.xp *= 0.5;
        m_spec.yp *= 0.5;
    }
    const ArcSetSpec& s = m_spec;
    if (s.nKind == 3) {
        if (!Valid(s.p1) || !Valid(s.p2))
            return false;
        const int nr = StepCount(s.ss, s.se, s.sp);
        for (int i = 0; i < nr; ++i) {
            const double r = s.ss + i * s.sp;
            TrialCircle c;
            if (!RepGeom::CircleThroughTwoPoints(s.p1, s.p2, r, c))
                continue;
            m_centres3.push_back({c.xc, c.yc});
            m_perCentre.push_back({r});
        }
        m_nx = static_cast<int>(m_centres3.size());
        m_ny = m_nx > 0 ? 1 : 0;
        return m_nx > 0;
    }
    m_nx = StepCount(s.xs, s.xe, s.xp);
    m_ny = StepCount(s.ys, s.ye, s.yp);
    if (m_nx <= 0 || m_ny <= 0 || static_cast<long long>(m_nx) * m_ny > 4000000) {
        m_nx = m_ny = 0;
        return false;
    }
    switch (s.nKind) {
    case 0:
    case 1: {
        const int n = StepCount(s.ss, s.se, s.sp);
        if (n <= 0 || (s.nKind == 0 && !(s.ss > 0.0)) || (s.nKind == 1 && s.ss < 0.0))
            break;
        for (int i = 0; i < n; ++i)
            m_params.push_back(s.ss + i * s.sp);
        break;
    }
    case 2:
        if (Valid(s.p2))
            m_params.push_back(0.0);
        break;
    case 4: {
        if (!Valid(s.p1) || !Valid(s.p2) || !Valid(s.sp) || !(s.sp > 0.0))
            break;
        const double L = std::hypot(s.p2.x - s.p1.x, s.p2.y - s.p1.y);
        const int n = StepCount(0.0, L, s.sp);
        for (int i = 0; i < n; ++i)
            m_params.push_back(i * s.sp);
        if (m_params.empty() || m_params.back() < L - 1e-9)
            m_params.push_back(L);
        break;
    }
    }
    // A pitch far too small for its range is a setting fault, not a search to run.
    if (m_params.empty() ||
        static_cast<long long>(m_nx) * m_ny * static_cast<long long>(m_params.size()) > kMaxCircles) {
        m_nx = m_ny = 0;
        return false;
    }
    return true;
}

void CSearchPlan::Centre(int i, double& x, double& y) const {
    if (m_spec.nKind == 3) {
        x = m_centres3[static_cast<size_t>(i)].x;
        y = m_centres3[static_cast<size_t>(i)].y;
        return;
    }
    x = m_spec.xs + (i % m_nx) * m_spec.xp;
    y = m_spec.ys + (i / m_nx) * m_spec.yp;
}

const std::vector<double>& CSearchPlan::Params(int i) const {
    return m_spec.nKind == 3 ? m_perCentre[static_cast<size_t>(i)] : m_params;
}

bool CSearchPlan::GroundAt(double x, double& y) const {
    return m_spec.nKind == 1 && m_pGround && RepGeom::GroundY(*m_pGround, x, y);
}

bool CSearchPlan::MakeCircle(double x, double y, double s, TrialCircle& out, const double* groundY) const {
    const ArcSetSpec& sp = m_spec;
    switch (sp.nKind) {
    case 0:
        out = {x, y, s};
        break;
    case 1: {
        double g;
        if (groundY)
            g = *groundY;
        else if (!GroundAt(x, g))
            return false;
        out = {x, y, y - (g - s)};
        break;
    }
    case 2:
        out = {x, y, std::hypot(x - sp.p2.x, y - sp.p2.y)};
        break;
    case 3:
        return RepGeom::CircleThroughTwoPoints(sp.p1, sp.p2, s, out);
    case 4: {
        const double L = std::hypot(sp.p2.x - sp.p1.x, sp.p2.y - sp.p1.y);
        const double t = L > 0.0 ? s / L : 0.0;
        const double qx = sp.p1.x + t * (sp.p2.x - sp.p1.x), qy = sp.p1.y + t * (sp.p2.y - sp.p1.y);
        out = {x, y, std::hypot(x - qx, y - qy)};
        break;
    }
    default:
        return false;
    }
    return out.r > 0.0;
}

SearchOutcome RunSearch(const ArcSetSpec& arcSpec, const SearchConstraints& k,
                        const CircleEvaluatorFactory& factory, const SearchOptions& opt,
                        CSearchFeedback* feedback) {
    SearchOutcome out;
    CSearchPlan plan;
    if (!factory || !plan.Build(arcSpec, k.ground)) {
        out.nStatus = 1;
        return out;
    }
    int nThreads = opt.nThreads > 0 ? opt.nThreads : static_cast<int>(std::thread::hardware_concurrency());
    nThreads = std::clamp(nThreads, 1, std::max(1, plan.CentreCount()));
    std::vector<std::unique_ptr<ICircleEvaluator>> evs;
    for (int t = 0; t < nThreads; ++t) {
        evs.push_back(factory());
        if (!evs.back()) {
            out.nStatus = 1;
            return out;
        }
    }

    ArcProgress arcs;
    if (feedback)
        feedback->SetBestSoFar(DVK_NODATA);
    if (!RunGrid(plan, k, evs, opt, feedback, out.main, out.nEvaluated, arcs)) {
        out.nStatus = 2;
        return out;
    }
    // The grid holding the best circle so far: -1 the main grid, else an outer-trace grid.
    int bestTrace = -1;
    std::vector<std::unique_ptr<CSearchPlan>> tracePlans;
    auto gridOf = [&](int t) -> const GridOutcome& {
        return t < 0 ? out.main : out.traces[static_cast<size_t>(t)];
    };
    RepPoint lo{plan.Spec().xs, plan.Spec().ys}, hi{plan.Spec().xe, plan.Spec().ye};

    int traces = arcSpec.nOuterTrace < 0 ? opt.nMaxTraces : std::min(arcSpec.nOuterTrace, kMaxTraces);
    ArcSetSpec nextSpec;
    while (traces-- > 0 && TraceSpec(gridOf(bestTrace), nextSpec)) {
        auto tp = std::make_unique<CSearchPlan>();
        if (!tp->Build(nextSpec, k.ground))
            break;
        GridOutcome g;
        if (!RunGrid(*tp, k, evs, opt, feedback, g, out.nEvaluated, arcs)) {
            out.nStatus = 2;
            return out;
        }
        const SearchArcResult* gb = BestOf(g);
        const bool better = gb && IsBetter(gb->v, BestOf(gridOf(bestTrace))->v, opt);
        lo = {std::min(lo.x, nextSpec.xs), std::min(lo.y, nextSpec.ys)};
        hi = {std::max(hi.x, nextSpec.xe), std::max(hi.y, nextSpec.ye)};
        out.traces.push_back(std::move(g));
        tracePlans.push_back(std::move(tp));
        if (!better)
            break;
        bestTrace = static_cast<int>(out.traces.size()) - 1;
    }

    const GridOutcome* bestGrid = &gridOf(bestTrace);
    const CSearchPlan* bestPlan = bestTrace < 0 ? &plan : tracePlans[static_cast<size_t>(bestTrace)].get();
    const SearchArcResult* best = BestOf(*bestGrid);
    if (opt.bRefine && best && !(feedback && feedback->IsCancelled())) {
        const CentreResult& bc = bestGrid->centres[static_cast<size_t>(bestGrid->iBest)];
        const ArcSetSpec& s = bestPlan->Spec();
        double sLo = s.ss, sHi = s.se;
        if (s.nKind == 4) {
            sLo = 0.0;
            sHi = std::hypot(s.p2.x - s.p1.x, s.p2.y - s.p1.y);
        } else if (s.nKind == 2) {
            sLo = sHi = 0.0;
        }
        Refine(*bestPlan, k, *evs[0], opt, *best, bc.x, bc.y, lo, hi, sLo, sHi, out);
    }
    return out;
}
