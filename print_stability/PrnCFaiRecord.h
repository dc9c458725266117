// What the printed and the Word C–φ back-calculation chapters share: a copy of the case's C–φ record
// (the chart's own: building the chart refreshes the members' intercepts and the one-case derivation
// computes the record's C, and neither may reach the site) and the numbers of the one-case derivation.
#pragma once

#include "CFaiChart.h"
#include "ConditionList.h"
#include "PrnDVK.h"

class CCase;

struct CPrnCFaiRecord {
    CCFaiChart chart;
    SCF* rec = nullptr; // the chart's copy
    int id = -1;
    CConditionList* list = nullptr;

    CPrnCFaiRecord(CCase* pCase, CConditionList* conditions);
    int Count() const { return rec ? rec->GetCases().GetSize() : 0; }
    CCase* Member(int i) const { return rec ? rec->GetCases().GetCase(i) : nullptr; }
};

// The one-case back-calculation on the first member at its assumed Fs: tanφ from the given C, or the
// record copy's given C from the given φ (tanφ rounded as printed when roundGivenTan is set).
struct CPrnCFaiGyakuNumbers {
    bool ok = false;
    bool seismic = false;
    double tanPhi = CPrnDVK::kNoData;
    double totalT = CPrnDVK::kNoData, totalS = CPrnDVK::kNoData;
    double sumSC0 = CPrnDVK::kNoData, sumSF0 = CPrnDVK::kNoData, f0 = CPrnDVK::kNoData;
};
