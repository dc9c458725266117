// The seepage block the section view shows on the seepage dialog's request: per time step the
// repeated-arc result of the step's search (arcs, mesh, child sets), and for the chosen step a case of
// its own whose water level is that step's phreatic line, over a copy of the site's condition list
// (the site's own list never gets a shape per step). The run's water lines, its mesh and the step
// results are saved with the site by one routine.
#pragma once

#include "PlanResultBlocks.h"

#include <QtCore/QPointF>

#include <array>
#include <memory>
#include <vector>

class CArchive;
class CSauseDriver;

class CSauseResultBlock : public CPlanArcResultBlock {
public:
    CSauseResultBlock();
    ~CSauseResultBlock() override;

    // The driver's current step becomes the block's: its result is the current one, and the block
    // case is a copy of the driver's case whose active water level is that step's line, over a copy
    // of the driver's condition list; no case when the step has no line. The arc case is the
    // driver's.
    void SelectStep(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines);
    // Whether the chosen step has a repeated-arc result with arcs.
    bool HasArcResult() const;

private:
    std::unique_ptr<CConditionList> m_pOwnList;
    std::unique_ptr<CCase> m_pOwnCase;
};

// A seepage run as saved with the site: the water line of every step, the mesh triangles and each
// step's repeated-arc result (entries may be null; arcs stored by their place in the result's mesh
// and child sets).
void SerialSauseRun(CArchive& ar, std::vector<std::vector<QPointF>>& lines,
                    std::vector<std::array<QPointF, 3>>& mesh,
                    std::vector<std::unique_ptr<CPlanArcResult>>& results);
// A deep copy of step results, arcs pointing into the copies' meshes and child sets.
std::vector<std::unique_ptr<CPlanArcResult>>
CopyArcResults(const std::vector<std::unique_ptr<CPlanArcResult>>& from);
