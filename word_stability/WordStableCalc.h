// What the Word chapters of the stability report share: the stability calculator of the job's case
// in the job's Word report mode, and short names of the number texts.
#pragma once

#include "PrnReport.h"
#include "PrnStable.h"

#include <memory>
#include <vector>

// A calculator for the job's case: print mode = the Word report mode, the job's ponding state.
std::unique_ptr<CPrnStable> MakeWordStable(CPrnReport& job);

// Number texts of the fields: rounded toward zero (D) or to nearest (F) with the decimals of a unit
// class, empty for a missing value.
inline QString WordD(double v, int unitClass) {
    return CWordReportBase::FormatDoubleDown(v, unitClass, true, QString());
}
inline QString WordF(double v, int unitClass) {
    return CWordReportBase::FormatDouble(v, unitClass, true, QString());
}
// A required resisting force as the result dialogs show it: rounded by the unit filter (up, on the
// safe side) rather than cut down, so that the report never prints less than the dialog.
QString WordPr(double v);
// The case is seismic only and printed so: not ponding, not Bishop or Janbu.
bool IsPureSeismicCase(const CCase* pCase);
// The cases of the open case documents (the input case too), in the frame's order.
std::vector<CCase*> OpenCases(CPrnReport& job);
// The section figure of the summary, 15 lines: with the slices when the view shows them.
void WordSummaryPicture(CPrnReport& job);

class CTakuchiData;
// The residential-land data of the job's works (null without works).
CTakuchiData* TakuchiData(const CPrnReport& job);
// A whole row number; an angle of radians in degrees.
QString WordNo(int i);
double Degrees(double alpha);
