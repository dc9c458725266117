// The choice of cases whose safety factor is computed again with one back-calculated C-phi record,
// without its window: the listed cases (the calculation's cases with a back-calculated section, then
// the record's other cases), the check values each row starts with, and the confirmation that keeps
// only the chosen calculation cases and binds them to the record.
#pragma once

#include "Case.h"

#include <vector>

class CConditionList;
class SCF;

class CSelectCalcCase {
public:
    // Lists the calculation's cases that include a back-calculated section, in their order, then
    // every case of the record that is not listed yet.
    void SetData(CCaseArray* cases, SCF* cf, CConditionList* list);
    // Index of the case with the same name in the list (the whole list is searched), -1 when none.
    static int FindCaseByName(const CCaseArray* list, const CCase* c);

    int GetCount() const { return m_aCases.GetSize(); }
    CCase* GetCase(int i) const { return m_aCases.GetAt(i); }
    // Column 1 ("used for the C-phi record") of listed case i: the record's cases are checked.
    bool IsUsedForCF(int i) const;
    // Column 2 ("compute Fs") as it starts: checked for the calculation's cases of the record.
    bool IsInitiallyChosen(int i) const { return IsChoosable(i) && IsUsedForCF(i); }
    // Only the calculation's own cases can be chosen; the others are shown greyed.
    bool IsChoosable(int i) const { return i >= 0 && i <= m_nLastRevCase; }
    // Keeps the choosable cases whose column-2 value is checked (chosen[i], missing: unchecked) and
    // binds each to the record: its C-phi number, C and phi.
    void Confirm(const std::vector<bool>& chosen);
    // The listed cases; after Confirm exactly the chosen ones (borrowed).
    CCaseArray* GetSelectedCases() { return &m_aCases; }
    int GetLastRevCase() const { return m_nLastRevCase; }

private:
    CCaseArray m_aCases; // borrowed pointers
    SCF* m_pCF = nullptr;
    CConditionList* m_pConditionList = nullptr;
    int m_nLastRevCase = -1;
};
