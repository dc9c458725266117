#include "Newmark.h"

#include "PlanArchive.h"

using namespace PlanArchive;

bool PrintNewmarkSet::IsPrint() const {
    for (int i = 0; i <= 9; ++i)
        if (m_nItem[i])
            return true;
    return false;
}

bool CNewmarkCommon::IsNewmarkCaseChange(const QString& caseName) const {
    return HasResult() && caseName != m_strCaseName;
}

void CNewmarkCommon::ClearCurrentResult(int) {
    m_nResultState = 0;
    m_dRotation = 0.0;
    m_result = DatNewmarkCont();
    m_strWaveName.clear();
}

void CNewmarkCommon::SetData(CCmdTarget* view, CConditionList* pCond, CCase* pCase, CRepeatList* pRepeat,
                             CArcCase* pArcCase) {
    m_pView = view;
    m_pConditionList = pCond;
    m_pCase = pCase;
    m_pRepeatList = pRepeat;
    m_pArcCase = pArcCase;
}

void CNewmarkCommon::OnDialogClosed(int, int) {
    m_pView = nullptr;
}

bool CNewmarkCommon::IsSameData(const CNewmarkCommon& o) const {
    return m_strCaseName == o.m_strCaseName && m_nCalcKind == o.m_nCalcKind && m_nResidual == o.m_nResidual &&
           m_nSliceTreat == o.m_nSliceTreat && m_nFloatRemove == o.m_nFloatRemove && m_print == o.m_print;
}

void CNewmarkCommon::CopyData(const CNewmarkCommon& o) {
    m_strCaseName = o.m_strCaseName;
    m_nCalcKind = o.m_nCalcKind;
    m_nResidual = o.m_nResidual;
    m_nSliceTreat = o.m_nSliceTreat;
    m_nFloatRemove = o.m_nFloatRemove;
    m_print = o.m_print;
}

void CNewmarkCommon::SerialBody(CArchive& ar) {
    String(ar, m_strCaseName);
    IntIn(ar, m_nCalcKind, 0, 10);
    IntIn(ar, m_nResidual, 0, 1);
    IntIn(ar, m_nSliceTreat, 0, 1);
    IntIn(ar, m_nFloatRemove, 0, 1);
    for (int i = 0; i < PrintNewmarkSet::kItems; ++i)
        IntIn(ar, m_print.m_nItem[i], 0, 1);
}
