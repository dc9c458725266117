// CAnchorDriver: the driver of the anchor checks as far as the result dialogs and the reports read
// it: the check mode (19 anchor check, 20 installation order, 21 construction steps of a cut), the
// records of its steps and the current result. A repeated-arc case has a current mesh whose marked
// point is its current record; a specified-slip case has one current record. A record
// (CRepMeshPoint) carries the safety factor with the anchors of the ordinary and the seismic state
// (GetAncFs(0), GetAncFs(1)). The driver borrows mesh and record; either may be null.
#pragma once

#include "RepMesh.h"

#include <QtCore/QString>

#include <algorithm>

#include <vector>

// One step of a check: its record (the least arc of the step for a repeated-arc case; m_dAncFs
// missing when the step has no result), a note and the not-judged flag.
struct SAnchorStepResult {
    CRepMeshPoint m_result;
    QString m_strNote;
    int m_bNotJudged = 0;
    bool HasResult() const { return IsValidValue(m_result.m_dAncFs); }
};

class CAnchorDriver {
public:
    CRepMesh* GetCurrentMesh() const { return m_pCurrentMesh; }
    CRepMeshPoint* GetCurrentResult() const { return m_pCurrentResult; }
    void SetCurrentMesh(CRepMesh* mesh) { m_pCurrentMesh = mesh; }
    void SetCurrentResult(CRepMeshPoint* result) { m_pCurrentResult = result; }

    int m_nMode = 19;
    std::vector<SAnchorStepResult> m_aStep;
    int GetStepCount() const { return static_cast<int>(m_aStep.size()); }
    int GetCurrentStep() const { return m_nCurrentStep; }
    // Makes step i (clamped to the steps) the current one; its record becomes the current result.
    void SetCurrentStep(int i) {
        m_nCurrentStep = m_aStep.empty() ? -1 : std::clamp(i, 0, GetStepCount() - 1);
        m_pCurrentResult =
            m_nCurrentStep >= 0 ? &m_aStep[static_cast<size_t>(m_nCurrentStep)].m_result : nullptr;
    }

private:
    CRepMesh* m_pCurrentMesh = nullptr;
    CRepMeshPoint* m_pCurrentResult = nullptr;
    int m_nCurrentStep = -1;
};
