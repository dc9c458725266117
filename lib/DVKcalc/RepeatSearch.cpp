#include "RepeatSearch.h"
#include "SearchPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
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

// What the workers of a search read: the constraints, options, grids and evaluator factory (copied), and
// the evaluators, seat 0 the caller's and the others for the pool's workers, each taken by one worker at a
// time, who makes its evaluator when it first takes the seat (a search that no worker joins makes one
// evaluator only), with its arc finder. The workers hold it, so that one the system took off its core
// inside a centre may finish that centre after the search has returned (its result is dropped); with
// evaluators that read anything the caller owns (not SelfContained) the search waits for its workers to
// leave instead.
struct SearchShared {
    SearchConstraints k;
    SearchOptions opt;
    CircleEvaluatorFactory factory;
    std::vector<std::unique_ptr<CSearchPlan>> plans; // the main grid's, then the outer traces'
    std::vector<std::unique_ptr<ICircleEvaluator>> evs;
    std::vector<RepGeom::CSlipArcFinder> finders;
    bool bSelfContained = true;

    // Seats for `seats` threads; false when the factory makes no evaluator.
    bool Open(int seats) {
        evs.resize(static_cast<size_t>(seats));
        finders.resize(evs.size());
        busy = std::make_unique<std::atomic<bool>[]>(evs.size());
        evs[0] = factory();
        bSelfContained = evs[0] && evs[0]->SelfContained();
        return evs[0] != nullptr;
    }
    // A free seat with its evaluator for a worker (never 0), -1 when none.
    int Take() {
        for (size_t i = 1; i < evs.size(); ++i)
            if (!busy[i].load(std::memory_order_relaxed) &&
                !busy[i].exchange(true, std::memory_order_acquire)) {
                if (!evs[i])
                    evs[i] = factory();
                if (evs[i])
                    return static_cast<int>(i);
                Give(static_cast<int>(i));
                return -1;
            }
        return -1;
    }
    void Give(int i) { busy[static_cast<size_t>(i)].store(false, std::memory_order_release); }

private:
    std::unique_ptr<std::atomic<bool>[]> busy;
};

// One grid, computed by the caller and the workers that join it. Chunks of centres are handed out in grid
// order. A centre's result is taken from whoever finished it first: its pointer in m_result goes from null
// to the result once (a worker's on the heap, the caller's in the grid's own place), so that the caller
// can compute itself what a worker has not finished yet and never waits for one.
class GridJob final : public CPoolJob {
public:
    GridJob(std::shared_ptr<SearchShared> shared, const CSearchPlan& plan, int chunk)
        : m_shared(std::move(shared)), m_plan(plan), m_n(plan.CentreCount()), m_chunk(chunk),
          m_nChunks((m_n + chunk - 1) / chunk),
          m_result(std::make_unique<std::atomic<CentreResult*>[]>(static_cast<size_t>(m_n))) {}
    ~GridJob() override { Close(nullptr); }

    int ChunkCount() const { return m_nChunks; }
    bool Open(int i) const { return !m_result[static_cast<size_t>(i)].load(std::memory_order_relaxed); }
    // Centre i's result, null while it is open.
    const CentreResult* Result(int i) const {
        return m_result[static_cast<size_t>(i)].load(std::memory_order_acquire);
    }
    int Done() const { return m_done.load(std::memory_order_relaxed); }
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }
    // The centres [first, last) of the next chunk; false when none is left.
    bool NextChunk(int& first, int& last) {
        const int c = m_next.fetch_add(1, std::memory_order_relaxed);
        if (c >= m_nChunks)
            return false;
        first = c * m_chunk;
        last = std::min(m_n, first + m_chunk);
        return true;
    }
    // Centre i with the evaluator of seat s into r; true when r became its result.
    bool Compute(int i, int s, CentreResult& r) {
        SearchShared& sh = *m_shared;
        EvalCentre(m_plan, sh.k, sh.finders[static_cast<size_t>(s)], *sh.evs[static_cast<size_t>(s)], sh.opt,
                   i, r);
        CentreResult* open = nullptr;
        if (!m_result[static_cast<size_t>(i)].compare_exchange_strong(open, &r, std::memory_order_release,
                                                                      std::memory_order_relaxed))
            return false;
        m_done.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    // Ends the grid for the workers (none stores a result any more; one inside a chunk leaves at its next
    // centre) and moves the results into `out` (null: drops them).
    void Close(GridOutcome* out) {
        m_closed.store(true, std::memory_order_relaxed);
        for (int i = 0; i < m_n; ++i) {
            CentreResult* r = m_result[static_cast<size_t>(i)].exchange(Closed(), std::memory_order_acquire);
            CentreResult* own = out ? &out->centres[static_cast<size_t>(i)] : nullptr;
            if (r == Closed() || r == own || (!out && IsCallers(r)))
                continue;
            if (r && out)
                *own = std::move(*r);
            delete r;
        }
    }

    void Help() override {
        const int s = m_shared->Take();
        if (s < 0)
            return;
        int first, last;
        auto leaving = [this] { return m_closed.load(std::memory_order_relaxed) || Stopped(); };
        while (!leaving() && NextChunk(first, last))
            for (int i = first; i < last && !leaving(); ++i)
                if (Open(i)) {
                    auto r = std::make_unique<CentreResult>();
                    if (Compute(i, s, *r))
                        r.release();
                }
        m_shared->Give(s);
    }

    // The caller's results lie in its grid: the range it gives here.
    void SetCallersRange(const CentreResult* first) { m_pCallers = first; }

private:
    static CentreResult* Closed() {
        static CentreResult closed;
        return &closed;
    }
    bool IsCallers(const CentreResult* r) const {
        return m_pCallers && r >= m_pCallers && r < m_pCallers + m_n;
    }

    const std::shared_ptr<SearchShared> m_shared;
    const CSearchPlan& m_plan; // (in m_shared)
    const int m_n, m_chunk, m_nChunks;
    std::unique_ptr<std::atomic<CentreResult*>[]> m_result;
    const CentreResult* m_pCallers = nullptr;
    std::atomic<int> m_next{0}, m_done{0};
    std::atomic<bool> m_stop{false}, m_closed{false};
};

// The grids of one search that workers may still be inside when it returns. With evaluators that read what
// the caller owns the search waits for them (a worker that the system took off its core leaves when it
// runs again, after its centre).
struct SearchJobs {
    std::vector<std::shared_ptr<GridJob>> jobs;
    bool bWait = false;
    ~SearchJobs() {
        for (const std::shared_ptr<GridJob>& job : jobs) {
            CSearchPool::Instance().Withdraw(job.get(), bWait);
            if (bWait)
                job->WaitHelpers();
        }
    }
};

// Computes every centre of the plan on the caller's thread and at most sh.evs.size() - 1 of the pool's
// workers. The caller takes chunks like the workers; when none is left it computes the centres that are
// still open itself, from the last one back (towards a worker going forwards through its chunk), so it
// never waits for a worker that is not running. false when cancelled.
bool RunGrid(const std::shared_ptr<SearchShared>& shared, const CSearchPlan& plan, SearchJobs& jobs,
             CSearchFeedback* feedback, GridOutcome& out, int& nEvaluated, ArcProgress& arcs) {
    const SearchOptions& opt = shared->opt;
    const int n = plan.CentreCount();
    out.arcSpec = plan.Spec();
    out.nx = plan.Nx();
    out.ny = plan.Ny();
    out.centres.assign(static_cast<size_t>(n), CentreResult{});
    out.iBest = -1;
    for (int i = 0; i < n; ++i)
        arcs.total += static_cast<long long>(plan.Params(i).size());
    // Chunks of about 64 circles, at least four for each thread: few enough hand-outs to cost nothing,
    // small enough to share the work out evenly.
    const int threads = std::max(1, std::min(static_cast<int>(shared->evs.size()), n));
    const int perCentre = std::max(1, static_cast<int>(plan.Params(0).size()));
    const int chunk =
        threads == 1 ? 1 : std::clamp((64 + perCentre - 1) / perCentre, 1, std::max(1, n / (4 * threads)));
    auto job = std::make_shared<GridJob>(shared, plan, chunk);
    job->SetCallersRange(out.centres.data());
    int helpers = std::min(threads - 1, job->ChunkCount() - 1);
    if (helpers > 0 && opt.bWatchHelpers && !CSearchPool::HelpersPay())
        helpers = 0;
    // (the process's processor time and the wall time while the workers help: did they pay?)
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = helpers > 0 ? CSearchPool::ProcessCpuSeconds() : 0.0;
    if (helpers > 0)
        helpers = CSearchPool::Instance().Offer(job, helpers);
    if (helpers > 0)
        jobs.jobs.push_back(job);
    int prefix = 0;
    auto reportArcs = [&] {
        // only when more centres are done in grid order: a later centre finishing first adds nothing
        const int before = prefix;
        while (prefix < n && job->Result(prefix)) {
            const CentreResult& c = *job->Result(prefix);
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
            job->Stop();
    };
    auto cancelled = [&] {
        if (feedback && feedback->IsCancelled())
            job->Stop();
        return job->Stopped();
    };
    auto compute = [&](int i) { // centre i on the caller's thread into its place, then the progress
        job->Compute(i, 0, out.centres[static_cast<size_t>(i)]);
        if (feedback && feedback->onProgress && !feedback->onProgress(job->Done(), n))
            job->Stop();
        if (feedback && !cancelled())
            reportArcs();
    };
    int first, last;
    while (!cancelled() && job->NextChunk(first, last))
        for (int i = first; i < last && !cancelled(); ++i)
            compute(i);
    for (int i = n - 1; i >= 0 && !cancelled(); --i)
        if (job->Open(i))
            compute(i);
    if (helpers > 0) {
        CSearchPool::Instance().Withdraw(job.get(), false);
        if (opt.bWatchHelpers && !cancelled()) {
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall0;
            CSearchPool::JudgeHelpers(CSearchPool::ProcessCpuSeconds() - cpu0, wall.count());
        }
    }
    job->Close(cancelled() ? nullptr : &out);
    if (!cancelled() && feedback && feedback->onProgress && !feedback->onProgress(n, n))
        job->Stop();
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
void Refine(const CSearchPlan& plan, const SearchConstraints& k, ICircleEvaluator& ev,
            const SearchOptions& opt, const SearchArcResult& start, double x0, double y0, const RepPoint& lo,
            const RepPoint& hi, double sLo, double sHi, SearchOutcome& out) {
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
        return opt.nTarget == 1 ? best.v.pr > pr + 1e-12 * std::abs(pr)
                                : best.v.fs < fs - 1e-12 * std::abs(fs);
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

SearchOutcome RunSearch(const ArcSetSpec& arcSpec, const SearchConstraints& constraints,
                        const CircleEvaluatorFactory& factory, const SearchOptions& options,
                        CSearchFeedback* feedback) {
    SearchOutcome out;
    auto shared = std::make_shared<SearchShared>();
    shared->k = constraints;
    shared->opt = options;
    const SearchConstraints& k = shared->k;
    const SearchOptions& opt = shared->opt;
    shared->plans.push_back(std::make_unique<CSearchPlan>());
    const CSearchPlan& plan = *shared->plans.back();
    if (!factory || !shared->plans.back()->Build(arcSpec, k.ground)) {
        out.nStatus = 1;
        return out;
    }
    int nThreads = opt.nThreads > 0 ? opt.nThreads : static_cast<int>(std::thread::hardware_concurrency());
    nThreads = std::clamp(nThreads, 1, std::max(1, plan.CentreCount()));
    shared->factory = factory;
    if (!shared->Open(nThreads)) {
        out.nStatus = 1;
        return out;
    }
    SearchJobs jobs;
    jobs.bWait = !shared->bSelfContained;

    ArcProgress arcs;
    if (feedback)
        feedback->SetBestSoFar(DVK_NODATA);
    if (!RunGrid(shared, plan, jobs, feedback, out.main, out.nEvaluated, arcs)) {
        out.nStatus = 2;
        return out;
    }
    // The grid holding the best circle so far: -1 the main grid, else an outer-trace grid.
    int bestTrace = -1;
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
        shared->plans.push_back(std::move(tp));
        GridOutcome g;
        if (!RunGrid(shared, *shared->plans.back(), jobs, feedback, g, out.nEvaluated, arcs)) {
            out.nStatus = 2;
            return out;
        }
        const SearchArcResult* gb = BestOf(g);
        const bool better = gb && IsBetter(gb->v, BestOf(gridOf(bestTrace))->v, opt);
        lo = {std::min(lo.x, nextSpec.xs), std::min(lo.y, nextSpec.ys)};
        hi = {std::max(hi.x, nextSpec.xe), std::max(hi.y, nextSpec.ye)};
        out.traces.push_back(std::move(g));
        if (!better)
            break;
        bestTrace = static_cast<int>(out.traces.size()) - 1;
    }

    const GridOutcome* bestGrid = &gridOf(bestTrace);
    const CSearchPlan* bestPlan = shared->plans[static_cast<size_t>(bestTrace + 1)].get();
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
        Refine(*bestPlan, k, *shared->evs[0], opt, *best, bc.x, bc.y, lo, hi, sLo, sHi, out);
    }
    return out;
}
