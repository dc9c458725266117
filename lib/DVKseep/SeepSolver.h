// Saturated-unsaturated seepage on linear triangles: the pressure-head form of Richards' equation
// with lumped capacity, backward Euler and the mass-conserving modified Picard iteration (the
// storage change is taken from theta itself, the capacity only drives the correction). Surface
// nodes switch between the rain flux and psi = 0 (ponding, seepage faces, drainage outlets).
#pragma once

#include "SeepCurves.h"
#include "SeepFeedback.h"
#include "SeepMesh.h"
#include "SeepModel.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <memory>
#include <vector>

namespace Seep {

struct SteadyResult {
    bool converged = false;
    bool stopped = false;         // the feedback stopped it
    int iterations = 0;           // also those of a run that failed
    double qin = 0.0, qout = 0.0; // m3/s per metre run
    QString message;              // why it failed
};

struct StepResult {
    double time = 0.0;            // s
    double qin = 0.0, qout = 0.0; // m3/s per metre run at the end of the step
    std::vector<double> psi;
    std::vector<QPointF> phreatic;
};

struct TransientOptions {
    double dt0 = 60.0, dtMin = 1e-3, dtMax = 86400.0; // s
    double tolerance = 1e-4;                          // m, largest correction of psi
    int maxIterations = 20;
};

struct TransientResult {
    bool ok = false;
    bool stopped = false; // the feedback stopped it
    QString message;
    std::vector<StepResult> outputs; // one per output time reached
    int timeSteps = 0;
    double inflow = 0.0, outflow = 0.0, storageChange = 0.0; // m3 per metre run
    // |inflow - outflow - storage change| / inflow (outflow or storage change when nothing flows in).
    double MassBalanceError() const;
};

class Solver {
public:
    Solver();
    ~Solver();

    // Checks the model, meshes it, classifies the boundary nodes and orders the matrix for its
    // factorisation. Empty when done, else the message naming the faulty input (or telling that the
    // feedback stopped it; the solver then holds no mesh).
    QString Setup(const Model& model, Feedback* feedback = nullptr);

    const Mesh& GetMesh() const { return m_mesh; }
    const std::vector<double>& Psi() const { return m_psi; }
    void SetPsi(const std::vector<double>& psi) { m_psi = psi; }
    // Hydrostatic pressure below the water line, hydrostatic suction above it limited to the
    // driest point of the node's curves. The line is a polyline in x; outside it the end values hold.
    // A fresh start: the surface nodes that a run held at psi = 0 are free again.
    void SetHydrostatic(const std::vector<QPointF>& waterLine);

    // Steady state under a constant rain (m/s): Picard iterations whose relaxation follows the
    // progress of the iteration (full steps while the corrections shrink, shorter ones when they
    // grow). An iteration that stops shrinking its corrections is given up early, with a message
    // that says what to change. The state is kept only when it converged.
    SteadyResult SolveSteady(double rain, double tolerance = 1e-6, int maxIterations = 2000,
                             Feedback* feedback = nullptr);

    // Runs from t = 0 to the last output time; psi at the start is the current state. A run the
    // feedback stops leaves the state as it was at the start.
    TransientResult RunTransient(const RainSeries& rain, const std::vector<double>& outputTimes,
                                 const TransientOptions& options = {}, Feedback* feedback = nullptr);

    // The unit of cost the runs are measured in: the steady system at the current state (or the
    // transient one of a step dt) factorised afresh and solved once; the state is not changed.
    void SolveLinearOnce(double rain, double dt = 0.0);

    // The top of the saturated zone attached to the bottom, along the vertical through each node
    // column (sorted by x); columns without such a zone are left out.
    std::vector<QPointF> PhreaticLine() const;

    // Total water stored (m3 per metre run) in the state psi.
    double Storage(const std::vector<double>& psi) const;

    struct Impl; // assembly data and boundary classes

private:
    std::unique_ptr<Impl> d;
    Mesh m_mesh;
    std::vector<double> m_psi;
};

} // namespace Seep
