// The critical-circle search: trial circles of a centre range by its kind, the filters that drop a
// circle before it is computed (pass lines, no-pass lines, non-passing strata, X/Y ranges), the
// evaluation of the remaining circles in parallel over the centres, the outer trace of a minimum on
// the border of the centre grid, and a pattern-search refinement around the best circle.
// Lengths in metres. The result is the same, bit for bit, for any number of threads: every circle is
// computed independently and all reductions run in grid order, ties going to the lowest index.
#pragma once

#include "RepeatGeometry.h"

#include <DvkTypes.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A result value that is present: above -9.0e32 and below +9.0e32 (both mark a missing Fs or Pr).
inline bool IsRepValue(double v) {
    return v > DVK_NODATA && v < 9.0e32;
}

// How a centre range makes its circles (kind 0-4) and its mesh options.
struct ArcSetSpec {
    int nKind = 0; // 0 radius, 1 depth, 2 one pass point, 3 two pass points, 4 passing range
    double xs = DVK_NODATA, xe = DVK_NODATA, xp = DVK_NODATA; // centre mesh in x (kinds 0, 1, 2, 4)
    double ys = DVK_NODATA, ye = DVK_NODATA, yp = DVK_NODATA; // centre mesh in y
    double ss = DVK_NODATA, se = DVK_NODATA,
           sp = DVK_NODATA;              // radius (0, 3) or depth (1) range; sp = pitch along the range (4)
    RepPoint p1{DVK_NODATA, DVK_NODATA}; // first pass point (3) or start of the passing range (4)
    RepPoint p2{DVK_NODATA, DVK_NODATA}; // pass point (2), second pass point (3), end of the range (4)
    int nHalfPitch = 0;                  // 1: the mesh is made at half the pitch
    int nOuterTrace = 0;                 // 0 none, -1 until the minimum is inside, n > 0 at most n times
};

// Everything a circle must satisfy before it is computed.
struct SearchConstraints {
    RepPolyline ground;                                   // ground surface, left to right
    std::vector<RepPolyline> notPassPolygons;             // closed polygons of the non-passing strata
    std::vector<std::pair<RepPoint, RepPoint>> passLines; // the arc must cross each of them
    std::vector<std::pair<RepPoint, RepPoint>> notLines;  // the arc must cross none of them
    bool bRangeX = false;                                 // both arc ends within [xMin, xMax]
    double xMin = 0.0, xMax = 0.0;
    bool bRangeY = false; // the whole arc within [yMin, yMax]
    double yMin = 0.0, yMax = 0.0;
};

// Why a circle is not computed (CheckCircle).
enum CircleCheck {
    circleOk = 0,
    circleNoArc,
    circleMissesPassLine,
    circleCrossesNotLine,
    circleEntersStratum,
    circleOutOfRange
};
// arc is the circle's slip arc when it passes (circleOk).
CircleCheck CheckCircle(const TrialCircle& c, const SearchConstraints& k, SlipArc& arc);
// The same with the finder of the calling thread, which keeps the work shared by circles of one centre.
CircleCheck CheckCircle(const TrialCircle& c, const SearchConstraints& k, SlipArc& arc,
                        RepGeom::CSlipArcFinder& finder);

// The values the calculation engine gives for one circle (missing: -9.0e32).
struct CircleValues {
    double fs = DVK_NODATA, pr = DVK_NODATA;               // ordinary state
    double fsSeismic = DVK_NODATA, prSeismic = DVK_NODATA; // seismic state
    double sumS = DVK_NODATA, sumT = DVK_NODATA;           // resisting and sliding force, ordinary
    double sumSSeismic = DVK_NODATA, sumTSeismic = DVK_NODATA;
    double khBack = DVK_NODATA;     // horizontal coefficient at which Fs = 1
    double slipLength = DVK_NODATA; // length of the slip surface
    double meanSlope = DVK_NODATA;  // mean inclination of the slip surface (degrees)
    double c0 = DVK_NODATA;         // back-calculation at the assumed Fs: C at tan phi = 0
    double tanPhi0 = DVK_NODATA;    // and tan phi at C = 0
};

// Computes trial circles. One object is used by one thread at a time; the factory makes one per thread
// (called on the thread that uses it: the factory is called from several threads at once).
class ICircleEvaluator {
public:
    virtual ~ICircleEvaluator() = default;
    // false when the circle cannot be computed.
    virtual bool Evaluate(const TrialCircle& c, const SlipArc& arc, CircleValues& out) = 0;
    // Whether it reads only what it holds itself (by value or shared ownership), nothing its search's
    // caller owns: then the search returns without waiting for a worker still inside a circle.
    virtual bool SelfContained() const { return false; }
};
using CircleEvaluatorFactory = std::function<std::unique_ptr<ICircleEvaluator>()>;

// Wraps a thread-safe function as an evaluator factory.
CircleEvaluatorFactory
MakeEvaluatorFactory(std::function<bool(const TrialCircle&, const SlipArc&, CircleValues&)> fn);

// Progress and cancel of a running search. The progress functions run on the thread that called the
// search (never on a worker); returning false cancels. Cancel() may be called from any thread.
// onProgress counts the centres of the grid being computed. onArcs counts the circles of every grid so
// far (the total grows when an outer trace adds a grid) and gives the best value so far by the search's
// target (Fs or Pr; DVK_NODATA while there is none): the best over the centres computed so far in grid
// order, so that the values reported depend on the progress alone, not on the number of threads, and the
// last one of a grid is the grid's best. BestSoFar() reads the last value from any thread.
class CSearchFeedback {
public:
    std::function<bool(int done, int total)> onProgress;
    std::function<bool(long long arcsDone, long long arcsTotal, double best)> onArcs;
    double BestSoFar() const { return m_dBest.load(std::memory_order_relaxed); }
    void SetBestSoFar(double v) { m_dBest.store(v, std::memory_order_relaxed); }
    void Cancel() { m_bCancel.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_bCancel.load(std::memory_order_relaxed); }
    void Reset() { m_bCancel.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_bCancel{false};
    std::atomic<double> m_dBest{DVK_NODATA};
};

struct SearchOptions {
    int nThreads = 0;      // 0 = all cores
    int nTarget = 0;       // 0 least Fs, 1 greatest Pr
    bool bSeismic = false; // judge by the seismic values
    bool bRefine = true;   // pattern search around the best circle
    int nMaxTraces = 20;   // cap of an outer trace "without limit" (a given count: at most 1000)
    // Workers only while they pay: on a machine that other work keeps busy the threads of one program may
    // get no more processor time than one thread, and sharing the work out then only costs.
    bool bWatchHelpers = true;
};

// One computed circle. s is the circle's third parameter: radius (kinds 0, 3), depth (1), position on
// the passing range (4); unused for kind 2.
struct SearchArcResult {
    TrialCircle circle;
    SlipArc arc;
    CircleValues v;
    double s = 0.0;
};

struct CentreResult {
    double x = 0.0, y = 0.0;           // grid centre (kind 3: the centre of its circle)
    std::vector<SearchArcResult> arcs; // computed circles in generation order
    int iBest = -1;                    // index of the centre's best arc, -1 none
    int nFiltered = 0;                 // circles dropped by a filter
    int nFailed = 0;                   // circles the engine could not compute
};

struct GridOutcome {
    ArcSetSpec arcSpec; // the centre range searched (pitch already halved)
    int nx = 0, ny = 0; // centres: index = iy * nx + ix
    std::vector<CentreResult> centres;
    int iBest = -1; // centre of the best arc, -1 none
};

struct SearchOutcome {
    int nStatus = 0; // 0 done, 1 settings incomplete, 2 cancelled
    GridOutcome main;
    std::vector<GridOutcome> traces; // outer-trace grids, in order
    bool bRefined = false;
    SearchArcResult refined; // the refined critical circle (when bRefined)
    int nEvaluated = 0;      // circles given to the engine
};

// The circles of a centre range: centres, the third parameters per centre, and the circle of a point
// of the parameter space.
class CSearchPlan {
public:
    // false when the range's values are missing or inconsistent, or would make more than 20 million circles.
    bool Build(const ArcSetSpec& arcSpec, const RepPolyline& ground);
    int Nx() const { return m_nx; }
    int Ny() const { return m_ny; }
    int CentreCount() const { return m_nx * m_ny; }
    void Centre(int i, double& x, double& y) const;
    const std::vector<double>& Params(int i) const;
    // The circle of parameter s around (x, y). groundY: the ground elevation at x when the caller has it
    // (GroundAt), so that the circles of one centre share it.
    bool MakeCircle(double x, double y, double s, TrialCircle& out, const double* groundY = nullptr) const;
    // The ground elevation at x that the depth rule (kind 1) measures from; false for the other kinds
    // and where there is no ground.
    bool GroundAt(double x, double& y) const;
    // Which of x, y, s a refinement may move.
    bool FreeX() const { return m_spec.nKind != 3; }
    bool FreeS() const { return m_spec.nKind != 2; }
    const ArcSetSpec& Spec() const { return m_spec; }

    static int StepCount(double s, double e, double p);

private:
    ArcSetSpec m_spec;
    const RepPolyline* m_pGround = nullptr;
    int m_nx = 0, m_ny = 0;
    std::vector<double> m_params;                 // shared list (kinds 0, 1, 2, 4)
    std::vector<std::vector<double>> m_perCentre; // kind 3: one radius per "centre"
    std::vector<RepPoint> m_centres3;
};

// Is a better than b under the options' target? Missing values never win.
bool IsBetter(const CircleValues& a, const CircleValues& b, const SearchOptions& opt);
bool HasTargetValue(const CircleValues& v, const SearchOptions& opt);

// Runs the whole search: grid, outer trace, refinement. The grids run on the caller's thread and the
// workers of the process's search pool (SearchPool.h) that are free: opt.nThreads in all at most (and
// none for a while after a grid in which they did not pay, opt.bWatchHelpers).
SearchOutcome RunSearch(const ArcSetSpec& arcSpec, const SearchConstraints& k,
                        const CircleEvaluatorFactory& factory, const SearchOptions& opt,
                        CSearchFeedback* feedback);
