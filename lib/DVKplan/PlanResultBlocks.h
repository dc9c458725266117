// The repeated-arc results of the seepage and anchor calculations as the section view shows them on
// the library's request, and the two scope objects with which the view lends them to an arc case:
// each puts back on leaving its scope (also on an early return) what it swapped.
#pragma once

#include "ArcCase.h"

#include <memory>
#include <vector>

class CAnchorDriver;
class CArchive;
class CCase;
class CConditionList;

// One repeated-arc result: its computed arcs (points of its mesh and child sets), the mesh, the
// child sets and the mesh number the print dialog takes.
struct CPlanArcResult {
    std::vector<CRepMeshPoint*> m_aArcs;
    std::unique_ptr<CRepMesh> m_pMesh;
    std::unique_ptr<CRepeatArray> m_pChildren;
    int m_nMesh = 0;
    // Saved with a seepage run (PlanSauseBlock.cpp): mesh, child sets, arcs by their place in them.
    void SerialBody(CArchive& ar);
};

// A calculation block with repeated-arc results: its case, condition list and arc case, and the
// list of results with the current one.
class CPlanArcResultBlock {
public:
    virtual ~CPlanArcResultBlock() = default;
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    CArcCase* m_pArcCase = nullptr;
    std::vector<std::unique_ptr<CPlanArcResult>> m_aResult;
    int m_nCurrent = -1;
    CPlanArcResult* GetCurrentResult() const {
        return m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_aResult.size())
                   ? m_aResult[static_cast<size_t>(m_nCurrent)].get()
                   : nullptr;
    }
};

// An anchor block: the construction-stage anchor checks (0-2) and the anchor option (3). Its arc
// case is the result record that carries the planned safety factors of the result.
class CPlanAncBlock : public CPlanArcResultBlock {
public:
    CAnchorDriver* m_pDriver = nullptr;
    int m_nPrintMode = 19; // the option block's print mode
    int m_nSteps = 0;      // construction steps of the check
};

// Lends a result's arcs, mesh and child sets to an arc case for the scope; afterwards the result
// has them back and the arc case has its own arcs, mesh, child sets and selection again.
class CPlanArcSwap {
public:
    CPlanArcSwap(CArcCase* arcCase, CPlanArcResult* result);
    ~CPlanArcSwap();
    CPlanArcSwap(const CPlanArcSwap&) = delete;
    CPlanArcSwap& operator=(const CPlanArcSwap&) = delete;

private:
    CArcCase* m_pArcCase;
    CPlanArcResult* m_pResult;
    std::vector<CRepMeshPoint*> m_aArcs;
    CRepMeshPoint* m_pSelect = nullptr;
    std::unique_ptr<CRepMesh> m_pMesh;
    std::unique_ptr<CRepeatArray> m_pChildren;
};

// The planned safety factors (ordinary, seismic) of a case and of an arc case for the scope.
//  replace:   the case takes the arc case's values; the case's own come back afterwards.
//  handBack:  as replace, and afterwards the arc case first takes the case's values of that moment
//             (values changed in the dialog reach the planning data).
//  exchange:  the two swap their values; both come back afterwards.
class CPlanFsSwap {
public:
    enum Mode { replace, handBack, exchange };
    CPlanFsSwap(CCase* pCase, CArcCase* arcCase, Mode mode);
    ~CPlanFsSwap();
    CPlanFsSwap(const CPlanFsSwap&) = delete;
    CPlanFsSwap& operator=(const CPlanFsSwap&) = delete;

private:
    CCase* m_pCase;
    CArcCase* m_pArcCase;
    Mode m_mode;
    double m_dCaseN = DVK_NODATA, m_dCaseQ = DVK_NODATA, m_dArcN = DVK_NODATA, m_dArcQ = DVK_NODATA;
};
