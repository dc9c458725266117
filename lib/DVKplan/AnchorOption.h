// The anchor option: the safety factor with the plan's anchors over a specified slip or over every
// arc of a repeated-arc search, in the three check modes of the anchor driver:
//  - 19 (check): one step with every anchor in use;
//  - 20 (installation order): step 0 without anchors, step j with the rows 1..j of the installation
//    order (CAnchorData::InstallOrder), so the last step holds every anchor in use;
//  - 21 (construction steps of a cut): step k the ground, slip surface and water level of the
//    (k+1)-th excavation stage (CConstructionHeight, by stage number; a shape the stage does not give
//    stays the case's) with the anchors 1..m_nAnchor of the list.
// A step's record is a CRepMeshPoint: plain Fs and Fs with the anchors of both states, the sums ΣS, ΣT,
// Σ P·cosβ (m_dPCos) and Σ P·sinβ·tanφ (m_dPSinTan). For a repeated-arc case every arc is computed with
// its own crossing anchors and the step's record is the arc with the least Fs with anchors.
#pragma once

#include "Anchor.h"

#include <AnchorDriver.h>
#include <RepMesh.h>

#include <QtCore/QString>

#include <memory>

#include <vector>

class CAnchorOption {
public:
    enum Mode { modeCheck = 19, modeOrder = 20, modeSteps = 21 };

    // The record of one slip surface with the anchors of data whose row is in rows (null: every row
    // in use): plain Fs, Fs with anchors, sums and anchor terms of the ordinary state and, with the
    // model's seismic mode, of the seismic state. false when the surface's slices cannot be computed.
    static bool Evaluate(const CCaseCalcModel& model, CAnchorData& data, const std::vector<int>* rows,
                         CRepMeshPoint& out);

    // The records of the steps of a mode. arcs: the arcs of a repeated-arc search (empty: the model's
    // slip surface); a step's record is a copy of its least arc with the anchor values; state: the state
    // whose Fs with anchors picks the least arc (0 ordinary, 1 seismic). Returns an error text (steps
    // unchanged), empty on success. An arc whose slices cannot be built in a step is left out of that step; a
    // step without any computable surface is an error. The excavation stages of a plan by stage number (mode
    // 21's steps in order).
    static std::vector<const CConstructionHeight*> SortedHeights(const CAnchorData& data);
    // The arcs keep the anchor values of the last step (Fs with anchors, plain Fs, the two sums; none
    // where an arc cannot be computed); their search values stay.
    static QString Run(const CCaseCalcModel& model, const std::vector<CRepMeshPoint*>& arcs,
                       CAnchorData& data, int mode, int state, std::vector<CRepMeshPoint>& steps);
};

class CArcCase;
class CArchive;
class QPainter;
class ViewInf;
class CCase;
class CConditionList;

// The anchor option's driver: the plan, the case it checks and the steps of the last check.
class CAncOptionDriver : public CAnchorDriver {
public:
    CAncOptionDriver();
    ~CAncOptionDriver();
    CAncOptionDriver(CAncOptionDriver&&) noexcept;
    CAncOptionDriver& operator=(CAncOptionDriver&&) noexcept;

    CAnchorData m_data;
    CCase* m_pCase = nullptr;    // the checked case (a repeated-arc case takes its arc case's arcs)
    CCase* m_pRefCase = nullptr; // the case before construction (mode 21), may be null
    CConditionList* m_pConditionList = nullptr;
    CArcCase* m_pArcCase = nullptr;
    int m_nKeepLoads = 0; // mode 21 slice chapters: 1 the case's own loads, 0 the reference case's
    int m_nState = 0;     // the state whose Fs picks the least arc

    bool IsRepeat() const;
    // Runs the check of m_nMode on the case (the arcs of the arc case's last search for a repeated-arc
    // case); the steps replace the driver's and the last step becomes the current one. Returns an
    // error text, empty on success (the steps are kept as they were on failure).
    QString Calculate();
    // Mode 21: the excavation stage of the current step (by stage number); null otherwise.
    const CConstructionHeight* GetCurrentHeightLine() const;
    // The crossings and terms of the plan's anchors on the current step's surface with the anchors
    // of that step (the others carry none); false without a current step or surface.
    bool RefreshCurrentAnchors();
    // The case the anchor result dialog computes for the current step: the checked case, or for a
    // repeated-arc case a copy whose slip face is the step's arc; the driver's current mesh then
    // marks the step's record. Null without a case.
    CCase* DetailCase();
    // The anchors installed in step k, by index into the plan's list: every anchor in use (mode 19),
    // those of the first k rows of the installation order (20), the first anchors of the k-th
    // excavation stage (21).
    std::vector<bool> InstalledAt(int k) const;
    // The current step on a section: mode 21's ground of the stage, the step's arc (a repeated-arc
    // case), the installed anchors in use solid and the others dotted.
    void DrawStep(QPainter* dc, const ViewInf& view) const;
    // The anchors in use of a plan on a section: each axis from its head into the slope against the
    // movement of the case's mass, and its bond body; installed (by index, empty: all) solid, the
    // others dotted.
    static void DrawAnchors(QPainter* dc, const ViewInf& view, const CAnchorData& data, const CCase* pCase,
                            CConditionList* pList, const std::vector<bool>& installed = {});
    // The section before any anchor: mode 21's ground of the last stage, no arc and no anchors.
    void DrawBase(QPainter* dc, const ViewInf& view) const;
    // The check with the site: mode, state, load source, the plan and the steps of the last check
    // with the current one (the links to the case and arc case are not part of it).
    void SerialBody(CArchive& ar);

private:
    std::unique_ptr<CCase> m_pDetailCase;
    std::unique_ptr<CRepMesh> m_pStepMesh;
    QString BuildModel(CCaseCalcModel& model, std::vector<CRepMeshPoint*>& arcs) const;
    // Mode 21's excavation stage of step k (by stage number); null otherwise.
    const CConstructionHeight* HeightLine(int k) const;
    // Step k's ground (mode 21) and, with anchors, its arc and the plan's anchors.
    void DrawStage(QPainter* dc, const ViewInf& view, int k, bool anchors) const;
};

// The plan's anchors in use on a section, pointing towards d (1 right, -1 left): axis and bond body,
// solid where installed[i], dotted otherwise.
void DrawPlanAnchors(QPainter* dc, const ViewInf& view, const CAnchorData& data,
                     const std::vector<bool>& installed, int d);
