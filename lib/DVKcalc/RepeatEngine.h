// The calculation engine behind the critical-circle search: a search context whose evaluator slices
// and computes each trial circle with CCircleCalc (one per thread) on a prepared section, with the
// case's calculation kind, seismic mode and the strength type of the searches. The ground of the
// context is the section's ground line, its stratum polygons those of the section by stratum index
// (so the non-passing strata of an arc case refer to them).
#pragma once

#include "ArcCase.h"
#include "ArcSet.h"
#include "RepeateKey.h"
#include "CalcParams.h"
#include "CalcSection.h"

#include <memory>

class CCase;
class CConditionList;

// The key's calculation settings in the engine's parameters: formula id as the calculation kind, pore
// pressure, seismic mode, Kh and the planned safety factors.
void ApplyKeyToParams(const CRepeateKey& key, CCalcParams& params);

// The arc case's crack in the engine's parameters, in place of the case's: the soft-ground crack search
// (its crack holds nothing) or the crack setting of the other searches ("亀裂を考慮する", with the crack
// strength type and the site's crack strengths of list, which may be null). Nothing changes without either.
void ApplyArcCaseCrack(const CArcCase& arcCase, const CConditionList* list, CCalcParams& params);

// The settings of the searches of an arc case on top of a case's parameters: the key's (ApplyKeyToParams)
// and the arc case's crack (ApplyArcCaseCrack).
void ApplyArcSearch(const CArcCase& arcCase, const CConditionList* list, CCalcParams& params);

// The engine's parameters of a case for the searches of an arc case, and for every view of an arc such a
// search found (its detail, slice figures, reports, the Newmark run): CCaseSection::BuildParams with
// ApplyArcSearch. A case whose representative face is the arc of a search (CCase::GetSearchArcCase) gets
// them from BuildParams itself.
CCalcParams ArcSearchParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase);

// The search context of an arc case on a section (not yet prepared; copied): the key's settings on top of
// the case's parameters, the arc case's strength type, and for a back-calculation search (the arc case's
// back-calculation flag) the strata it marks (GetGyaku) with the key's assumed Fs.
std::shared_ptr<CSearchContext> MakeArcCaseContext(const CCalcSection& section, const CCalcParams& caseParams,
                                                   const CArcCase& arcCase, int nThreads = 0);

// section must be prepared (CCalcSection::Prepare); it is shared by the evaluators. With a valid
// assumedFs every circle also gets the back-calculation intercepts C0 and tan phi0 of the strata marked
// for back-calculation (CCalcStratum::bGyaku).
std::shared_ptr<CSearchContext> MakeSearchContext(std::shared_ptr<const CCalcSection> section,
                                                  const CCalcParams& params, int strengthType = 2,
                                                  int nThreads = 0, double assumedFs = DVK_NODATA);
