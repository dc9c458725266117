// CCaseSection: builds the engine's plain model of one case of the data model, the section, the slip
// surface and the calculation parameters that CSliceList and CCalcDriver compute on.
//
// Section: the case's active topography as the ground line (x increasing) with the stratum polygons of
// that topography and the constants of their CStratumProp (gamma_t, gamma_sat, C, phi, residual C and
// phi, strength increase; a polygon without property stays in the section marked as such), the active
// water level, and the active surface loads (a load adds to the sliding side when it is added to the
// sliding force, else to the resisting side when it is added to that; a load added to neither does not
// act).
// Slip surface: CCase::GetSlideFaceForCalc (the representative face of a repeated-arc copy, else the
// active slip surface) with its segment styles and strength types, and the stretch settings of the slip
// faces; a face drawn right to left is turned round. Parameters: the case's method and sub-types,
// seismic mode, Kh, planned Fs, fraction form and pore-pressure switch, the statics gamma_w, NU0,
// NoCalcUoverGeo, HMax and KyMinusTo0, the C-phi record of GetCFID (strength types 0/1), the specified
// strengths of the condition list (types 4/5), the slice-width statics of CSliceList and the unit
// filter's rounding during the calculation.
#pragma once

#include "CalcParams.h"
#include "CalcSection.h"
#include "SlipSurface.h"

class CCase;
class CConditionList;
class CShape;
class CShapeArray;
class CSpSlideFace;

// The plain model of one case.
struct CCaseCalcModel {
    CCalcSection section;
    CCalcSlipSurface slip;
    CCalcParams params;
};

class CCaseSection {
public:
    // The case's parameters (list may be null: no C-phi record and no specified strengths).
    static CCalcParams BuildParams(const CCase& c, const CConditionList* list);
    // The section of the case. polys and waterLevel (may be null) replace the stratum polygons of the
    // active topography and the active water level. Returns 0, or the CheckFsCalculatable code of what is
    // missing: 2 no active topography, 3 strata not recognised, 9 an active load with unset items.
    static int BuildSection(const CCase& c, CConditionList* list, CCalcSection& out,
                            const CShapeArray* polys = nullptr, const CShape* waterLevel = nullptr);
    // The slip surface of the case (face, when given, in place of GetSlideFaceForCalc). Returns 0, 1 when
    // the case has no slip surface, 8 when its segments cannot be built.
    static int BuildSlip(const CCase& c, CConditionList* list, CCalcSlipSurface& out,
                         const CSpSlideFace* face = nullptr);
    // All three; the first non-zero code of the order slip surface, section.
    static int Build(const CCase& c, CConditionList* list, CCaseCalcModel& out,
                     const CShapeArray* polys = nullptr, const CShape* waterLevel = nullptr,
                     const CSpSlideFace* face = nullptr);
};
