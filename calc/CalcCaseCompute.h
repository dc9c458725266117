// The steps that the calculation dialogs of the specified-slip loop share: preparing the slice lists
// of the cases and computing one case's safety factors Fs and required resisting forces Pr (ordinary
// and seismic) into the case, which then joins the temporary result list.
#pragma once

#include <memory>
#include <vector>

class CCase;
class CCaseArray;
class CConditionList;
class CSliceList;
class CSite;

using CSliceListArray = std::vector<std::unique_ptr<CSliceList>>;

// The wait cursor for the span of one calculation.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Keeps the cases whose slices can be made and whose method accepts them, each with its slice list
// at the same index; every other case is removed from `cases`. Old lists are dropped first.
void PrepareSliceLists(CCaseArray& cases, CSliceListArray& lists, CConditionList* conditions);

// A case bound to a C-phi record (number > 0) takes the record's C and phi as its adopted values.
void TakeBoundRecord(CCase* pCase, CConditionList* conditions);

// Computes the case under the wait cursor, its slices made again first (the bound record's strength
// may have changed since they were made). A case whose slip-surface strength is back-calculated and
// that is bound to no record gets no results and is not registered (returns false). Otherwise a
// planned Fs not above 0 becomes missing, Fs and Pr of both states are written into the case and a
// copy joins the temporary results of `site`; registerQuake >= 0 is the seismic mode the copy is made
// with (the case keeps its own).
bool ComputeCaseFsPr(CSite& site, CCase* pCase, CSliceList* slices, CConditionList* conditions,
                     int registerQuake = -1);
