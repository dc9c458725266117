/*
 * Keeps one list in two parts divided at m_nLastRevCase: SetData puts the calculation's cases
 * first and the record's remaining ones behind them, and Confirm cuts the list down to the checked
 * rows of the first part.
 */
#include "SelectCalcCase.h"

#include "ConditionList.h"

void CSelectCalcCase::SetData(CCaseArray* cases, SCF* cf, CConditionList* list) {
    m_aCases.RemoveAll();
    m_pCF = cf;
    m_pConditionList = list;
    for (int i = 0; cases && i < cases->GetSize(); ++i)
        if (cases->GetAt(i)->IsIncludeRev(list))
            m_aCases.Add(cases->GetAt(i));
    // Taken before the record's cases are appended: after two added cases it is 1, so row 2 onward
    // cannot be chosen; with none it is -1.
    m_nLastRevCase = m_aCases.GetSize() - 1;
    if (!cf)
        return;
    const CCaseArray& own = cf->GetCases();
    for (int i = 0; i < own.GetSize(); ++i)
        if (FindCaseByName(&m_aCases, own.GetAt(i)) < 0)
            m_aCases.Add(own.GetAt(i));
}

int CSelectCalcCase::FindCaseByName(const CCaseArray* list, const CCase* c) {
    // The lists searched here are in case or record order, not in name order: every element is
    // compared.
    for (int i = 0; list && c && i < list->GetSize(); ++i)
        if (list->GetAt(i)->GetCaseName() == c->GetCaseName())
            return i;
    return -1;
}

bool CSelectCalcCase::IsUsedForCF(int i) const {
    return m_pCF && FindCaseByName(&m_pCF->GetCases(), GetCase(i)) >= 0;
}

void CSelectCalcCase::Confirm(const std::vector<bool>& chosen) {
    CCaseArray kept;
    const int n = m_aCases.GetSize();
    // Rows A and B with a record-only row C and chosen {0, 1, 1} leave just B, and m_nLastRevCase
    // becomes 0.
    for (int i = 0; i < n; ++i) {
        if (!IsChoosable(i) || i >= static_cast<int>(chosen.size()) || !chosen[i])
            continue;
        CCase* c = m_aCases.GetAt(i);
        if (m_pCF) {
            c->SetCFID(m_pCF->m_nNumber);
            c->m_dC = m_pCF->m_dC;
            c->m_dFai = m_pCF->m_dFai;
        }
        kept.Add(c);
    }
    m_aCases.RemoveAll();
    for (int i = 0; i < kept.GetSize(); ++i)
        m_aCases.Add(kept.GetAt(i));
    m_nLastRevCase = m_aCases.GetSize() - 1;
}
