// Stability during the construction of a planned cut (method 10) or fill (method 11). The active case
// is the case after the works; the case before the works is chosen from the site's cases. The ground
// is lowered (cut) or raised (fill) in steps of a check elevation e, from where the works start to
// where they end:
//   cut:  y_e(x) = max(after(x), min(before(x), e)), A the start, B the end (top down);
//   fill: y_e(x) = min(after(x), max(before(x), e)), B the start, A the end (bottom up).
// Each stage's model: that ground over the strata of the case before the works (in front) and of the
// case after the works (the fill's material); slip surface, loads and water line of the case the
// flags name, the water line held at the stage ground where the ground is cut below it. Parameters of
// the case after the works with the block's required Fs as planned Fs. Fs and Pr come from the engine
// (ordinary state); volumes are taken between the ground before the works and the stage ground.
#pragma once

#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

class CCase;

// The names the reports print in the conditions of a planned cut or fill; nullopt prints "-".
struct SStageConditions {
    std::optional<QString> method, topoBefore, topoAfter, slip, water;
};

class CPlanStages {
public:
    using Polyline = CPlanGeometry::Polyline;

    // The check elevations from start to end in steps of step (> 0) towards the end; the end is always
    // the last one. Empty for a refused step or range (StepError).
    static std::vector<double> Elevations(double start, double end, double step);
    static QString StepError(double start, double end, double step);

    // The ground of the stage at elevation e.
    static Polyline CutGround(const Polyline& before, const Polyline& after, double e);
    static Polyline FillGround(const Polyline& before, const Polyline& after, double e);

    // The model of one stage on the ground; slipAfter / waterAfter take the slip surface (with the
    // loads) and the water line from the case after the works, else from the case before. Where the
    // stage ground covers an exit of a drawn slip surface (an arc between two points included), the
    // surface is prolonged to it as a fill trial prolongs it, with the surface's own prolongation
    // settings (CPlanSlopeWorks::ExtendThroughFill, OwnExtension); a whole circle goes on through the
    // stage ground by itself. False when it cannot be prolonged (out then keeps the surface as it was).
    static bool StageModel(const CCaseCalcModel& before, const CCaseCalcModel& after, const Polyline& ground,
                           bool slipAfter, bool waterAfter, CCaseCalcModel& out);

    // Why a stage is not judged, kept in its row's judged flag (0 not calculated, 1 judged): the slip
    // surface cannot be prolonged to the stage ground, or a failure of CPlanTrialRunner::Compute
    // (the slicer's codes 3-8, kNoSection, kNoFs).
    static constexpr int kNoProlongation = 2;

    // Runs the stages of the block (fill: method 11) on the two models into its rows and stage records.
    // Returns the text of why nothing ran, empty on success; the block is unchanged unless it succeeded.
    // A stage that cannot be judged keeps its row, with the reason in its judged flag.
    static QString Run(CProjectLineData& d, bool fill, const CCaseCalcModel& before,
                       const CCaseCalcModel& after, double step,
                       const CPlanTrialRunner::Progress& progress = {});
    // The same on the block's cases (the case after the works and the case before it of its base).
    static QString Run(CProjectLineData& d, bool fill, double step,
                       const CPlanTrialRunner::Progress& progress = {});

    // The conditions of the block: the method and topography of the case after the works; with a case
    // before the works its topography and the slip surface and water line of the case the flags name;
    // without one the fill names those of the case after the works and the cut none. A case without
    // the shape gives an empty name, without a water line "(水位なし)".
    static SStageConditions Conditions(const CProjectLineData& d, bool fill);
    // The remark of a stage row: where the works start or end (within 0.0005 of A or B), and for a
    // stage that could not be judged why (NotJudgedText).
    static QString Remark(const CProjectLineData& d, bool fill, const CProjectStageRow& row);
    // The text of why a stage row is not judged; empty for a judged or not calculated row.
    static QString NotJudgedText(const CProjectStageRow& row);
    // The case after the works of the block (its own case when the base names none).
    static CCase* CaseAfter(const CProjectLineData& d);

    // The record of a stage for the drawing: ground, strata, slip surface, water line and elevation.
    static CProjectStage StageRecord(const CCaseCalcModel& stage, double e);
};
