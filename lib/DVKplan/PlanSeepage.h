// Seepage analysis of a case (method 16): the engine's model built from the case's strata and the
// driver's settings, the steady or unsteady run, and per time step of an unsteady run the phreatic
// line as the case's water level with Fs of the specified slip surface, or for a repeated-arc case
// the search over the arc case's active centre range with the least-Fs arc accepted. The site's
// shapes and the arc case's results are never changed; the driver receives the step table and the
// per-step results.
#pragma once

#include "PlanResultBlocks.h"
#include "PlanTrialRunner.h"

#include "SauseDriver.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Seep {
class Solver;
struct Model;
} // namespace Seep

class CPlanSeepage {
public:
    CPlanSeepage();
    ~CPlanSeepage();

    // Told now and then of the share of the work done (done of total); false cancels the work,
    // which then leaves the driver (and the mesh and state made before) as they were.
    using Progress = std::function<bool(int done, int total)>;

    // The engine's model of the case: one material per stratum polygon of the active topography
    // (permeabilities, specific storage, mesh pitches and the property's characteristic pair),
    // the drainage layers in use, partial meshes and added points, rain and seepage on the ground
    // surface (less the driver's non-infiltration and non-seepage faces when its face setting is
    // 1), the sides fixed at the initial water level's end heights where the driver says so. Empty
    // when done, else the message naming what is missing or wrong.
    static QString BuildModel(const CCase& c, CConditionList* list, const CSauseDriver& d, Seep::Model& out);

    // Builds the model, meshes it (no more than the site file keeps: PlanLimits) and sets the
    // initial state: hydrostatic from the case's active water level. Also takes the case's
    // calculation model (specified slip) or its section and parameters (repeated arc: the driver's
    // arc case with an active centre range is required) for the stability per step. Empty when
    // done, else the message (CPlanTrialRunner::Cancelled() when the progress stopped it).
    QString Prepare(const CCase& c, CConditionList* list, const CSauseDriver& d,
                    const Progress& progress = {});

    // Steady run under the driver's steady rain from the current state: the step table gets one
    // row (time 0), the results one empty entry. Empty when done, else the message.
    QString RunSteady(CSauseDriver& d, const Progress& progress = {});

    // Unsteady run from the current state over the rain wave; per output time (the end of every
    // step of the wave) a row of the step table and the stability with the step's phreatic line as
    // water level: Fs of the specified slip surface, or the accepted arc of the search (least
    // seismic Fs when the driver's seismic flag and the key's seismic switch are set, else least
    // ordinary Fs; none when no circle could be computed). A wave of more rows than the site file
    // keeps is refused. A cancel or a failure leaves the driver's results as they were.
    QString RunTransient(CSauseDriver& d, const Progress& progress = {});
    // The accepted arcs of the search over each line (repeated-arc case); empty message when done.
    // With full, also each step's whole result: its arcs, mesh and child sets, the accepted arc
    // chosen (null where no circle could be computed).
    QString SearchSteps(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines,
                        std::vector<std::unique_ptr<CSauseResultSuii>>& out,
                        std::vector<std::unique_ptr<CPlanArcResult>>* full = nullptr,
                        const Progress& progress = {}) const;

    // Rain wave rows as entered: time in hours from the start, rainfall in mm/h from that time on.
    // Adds one row to the wave (in s and m/s); empty when done, else the refusal with its column
    // (1 time: the first row's not 0, a later row's not after the row before, or a row beyond the
    // limit of rows; 2 rainfall: negative) and the wave unchanged.
    static QString AddRainRow(std::vector<CSauseDriver::RainStep>& wave, double hours, double mmPerHour,
                              int& column);
    // A rain wave from a CSV text or file: one row per line (time h, rainfall mm/h). On success the
    // wave is replaced; otherwise it is unchanged and the text names the line and column at fault.
    static QString ImportRain(const QByteArray& csv, std::vector<CSauseDriver::RainStep>& wave);
    static QString ImportRainFile(const QString& path, std::vector<CSauseDriver::RainStep>& wave);

    // The output times (s) of a rain wave: the end of each of its steps; the last step lasts as
    // long as the one before it (an hour when the wave has one step).
    static std::vector<double> OutputTimes(const CSauseDriver& d);

    // The simplified method (no seepage analysis). At the end of each step of the rain wave (the
    // output times) the case's active water level rises by dH = alpha * (rain fallen so far) / ne,
    // never above the ground (where the level already stands above the ground it stays as it is);
    // the stability per step is that of the unsteady run. The driver is not changed.
    struct SSimpleStep {
        double time = 0; // h from the start
        double rain = 0; // m fallen so far
        double rise = 0; // m
        std::vector<QPointF> line;
        std::unique_ptr<CSauseResultSuii> result; // null when the step could not be computed
    };
    // The driver's alpha and ne and its rain wave; empty when they serve, else the refusal.
    static QString CheckSimple(const CSauseDriver& d);
    // The initial line (x increasing) risen by rise, capped at the ground (any order of points).
    static std::vector<QPointF> RaisedLine(const std::vector<QPointF>& initial, std::vector<QPointF> ground,
                                           double rise);
    // Runs the simplified method on the case; empty message with the steps in out, else the refusal
    // and out empty.
    QString RunSimple(const CCase& c, CConditionList* list, const CSauseDriver& d,
                      std::vector<SSimpleStep>& out);

    // The phreatic line of each row of the last run's step table (x increasing).
    const std::vector<std::vector<QPointF>>& GetPhreaticLines() const { return m_aLines; }
    const Seep::Solver& GetSolver() const { return *m_pSolver; }
    // Each step's whole repeated-arc result of the last unsteady run (empty for a specified slip).
    std::vector<std::unique_ptr<CPlanArcResult>> TakeArcResults() { return std::move(m_aArcResults); }
    // The triangles of the mesh made by Prepare (empty before).
    std::vector<std::array<QPointF, 3>> MeshTriangles() const;

private:
    // The stability per step: the specified slip's calculation model, or the repeated-arc case's
    // section and parameters.
    QString PrepareStability(const CCase& c, CConditionList* list, const CSauseDriver& d);
    // Fs of the specified slip, or the accepted arc, with each line as the water level (with full,
    // also each step's whole search, as SearchSteps).
    QString StepStability(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines,
                          std::vector<std::unique_ptr<CSauseResultSuii>>& results,
                          std::vector<std::unique_ptr<CPlanArcResult>>* full = nullptr,
                          const Progress& progress = {});
    // The rain wave: times from 0 increasing, rainfall not negative; empty when it serves.
    static QString CheckRain(const CSauseDriver& d);

    std::unique_ptr<Seep::Solver> m_pSolver;
    CPlanTrialRunner m_runner;
    bool m_bPrepared = false;
    bool m_bRepeat = false;
    CCalcSection m_base; // repeated arc: the case's section and parameters
    CCalcParams m_params;
    std::vector<std::vector<QPointF>> m_aLines;
    std::vector<std::unique_ptr<CPlanArcResult>> m_aArcResults;
};
