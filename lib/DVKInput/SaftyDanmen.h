// CSaftyDanmen: the safety-section set of a site: the steps of its safety-factor flow, each bound
// by name, calculation kind and C-phi number to a registered result, a closing remark step and the
// layout of the safety-section CAD sheet (paper A0..A4, scale denominator, positions in sheet grid
// units).
#pragma once

#include "DPoint.h"

#include <QtCore/QString>

#include <vector>

class CArchive;
class CCase;
class CConditionList;

struct sKaiseki {
    QString m_strCaseName;
    int m_nCalcKind = -1;
    int m_nCFID = -1;         // below 1: none
    QString m_strComment;     // beside the arrow that leads to this step
    CCase* m_pCase = nullptr; // bound registered result, borrowed; not serialised
};

struct sCadDanmenPos {
    int m_nPattern = 0; // 0 A, 1 B, 2 C, 3 manual
    int m_bMoveDanmen = 0, m_bMoveFlow = 0, m_bMoveTable = 0, m_bMoveCFai = 0;
    CDPoint m_ptDanmen{0.0, 0.0}, m_ptFlow{0.0, 0.0}, m_ptTable{0.0, 0.0}, m_ptCFai{0.0, 0.0};
};

class CSaftyDanmen {
public:
    int GetSize() const { return static_cast<int>(m_aSteps.size()); }
    // New steps are unbound and blank.
    void SetSize(int n);
    sKaiseki* GetAt(int i) { return i >= 0 && i < GetSize() ? &m_aSteps[i] : nullptr; }
    // Binds step i to a result (name, kind, C-phi number and the case); null unbinds the step and
    // keeps its texts.
    void SetCaseParam(int i, CCase* result, CConditionList* list);
    // TRUE when the flow refers to a C-phi record.
    BOOL IsCFai() const;
    sCadDanmenPos* GetCadPos() { return &m_pos; }
    void RemoveAll();
    // Read and written only from document version 370 on (the caller checks); reading takes the
    // steps over only when the whole block was read.
    void Serialize(CArchive& ar);

    int m_bRemark = 0;
    QString m_strRemarkName, m_strRemarkArrow, m_strRemarkLine1, m_strRemarkLine2;
    int m_nPaper = 2;   // A2
    int m_nScale = 100; // 1:100

private:
    std::vector<sKaiseki> m_aSteps;
    sCadDanmenPos m_pos;
};
