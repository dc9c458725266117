// CCalcParams: the values of a case and of the site settings that change a calculation.
//
// Calculation kind: 0 Fellenius, 1 ponding variants, 2 modified Fellenius, 3 Fellenius with R/a
// correction, 4 simplified Bishop, 5 simplified Janbu, 6 "SHIN-Janbu法", 7 "チェボタリオフ法",
// 8 modified Fellenius (road earthwork), 9 Fellenius (land improvement), 10 residential land.
// Seismic mode (quake): 0 ordinary, 1 ordinary and seismic, 2 seismic only. Kh is the horizontal seismic
// coefficient of the seismic state. Planned safety factors p.Fs of both states (DVK_NODATA or <= 0: none);
// fraction form 0 "p .Fs = （ΣS + Pr) / ΣT", otherwise "p .Fs = ΣS / （ΣT - Pr)".
// Strength: the back-calculated record (C kN/m2, phi degrees) and the two specified strengths.
#pragma once

#include "DvkTypes.h"
#include "RoundScaled.h"

struct CCalcParams {
    int nCalcKind = 0;
    int nTansuiType = -1;    // ponding variant of kind 1 (0..5)
    int nJanbuType = -1;     // kind 5: 0 ordinary, 1 free groundwater
    int nShinJanbuType = -1; // kind 6: 0..3

    int nQuake = 0;
    double dKh = 0.0;
    double dPlanFsN = DVK_NODATA;
    double dPlanFsQ = DVK_NODATA;
    int nIsBunbo = 0;

    // Site and case settings.
    double dGammaW = 10.0;
    int nNU0 = 1;            // 1: a negative N - Ne - U' counts as 0 (Fellenius family)
    int nNoCalcUoverGeo = 0; // 1: no pore pressure where the water level lies above the ground
    int nHMax = 0;           // GetH rule: 1 greatest, 0 mean layer thickness
    int nKyMinusTo0 = 1;     // yield coefficient below 0 counts as 0
    bool bEnableU = true;    // pore pressure considered at all
    // Kinds 1 and 7: the reservoir (impounded) water level WL in front of the slope, DVK_NODATA: none.
    double dPondWL = DVK_NODATA;
    // Kind 7: the case's correction coefficient lambda of the seismic force on submerged soil
    // (DVK_NODATA: 1, no correction; see dvkcalc::PortSeismicWeight).
    double dPondLambda = DVK_NODATA;
    // Tension crack at the head of the mass: its depth below the ground (m; DVK_NODATA or <= 0: no crack),
    // or a crack-depth line through (x1, y1) - (x2, y2) when valid (the crack reaches down to it); the
    // depth of water standing in the crack (m; DVK_NODATA: from the water level).
    double dCrackDepth = DVK_NODATA;
    double dCrackLineX1 = DVK_NODATA, dCrackLineY1 = DVK_NODATA, dCrackLineX2 = DVK_NODATA,
           dCrackLineY2 = DVK_NODATA;
    double dCrackWater = DVK_NODATA;
    // Strength on the base of the crack slices: 0 none (the cracked soil holds nothing); 3 the base
    // stratum's phi with C = 0; 4, 5 the crack strengths 1 and 2 (dCrackC, dCrackPhi).
    int nCrackStrength = 0;
    double dCrackC[2] = {DVK_NODATA, DVK_NODATA};
    double dCrackPhi[2] = {DVK_NODATA, DVK_NODATA};
    bool CrackHolds() const { return nCrackStrength >= 3 && nCrackStrength <= 5; }

    bool HasCrack() const {
        return (IsValidValue(dCrackDepth) && dCrackDepth > 0.0) ||
               (IsValidValue(dCrackLineX1) && IsValidValue(dCrackLineY1) && IsValidValue(dCrackLineX2) &&
                IsValidValue(dCrackLineY2) && dCrackLineX1 != dCrackLineX2);
    }

    // Strength of the strength types 0/1 (back-calculated record) and 4/5 (specified 1 and 2).
    double dRevC = DVK_NODATA, dRevPhi = DVK_NODATA;
    double dSpecC[2] = {DVK_NODATA, DVK_NODATA};
    double dSpecPhi[2] = {DVK_NODATA, DVK_NODATA};

    // Slice widths: greatest width on arc pieces (when enabled), smallest width. nSliceCount > 0
    // divides the arc pieces into that many equal widths instead (searches, checks).
    double dRegDist = 1.0;
    int bEnRegDist = 1;
    double dMinDist = 0.001;
    int nSliceCount = 0;

    // Residential land (kind 10): centre of the moments (the active result's centre) and its Kh.
    double dTakuchiXo = DVK_NODATA, dTakuchiYo = DVK_NODATA;

    // Rounding during the calculation (the unit filter's switch): when set, the linear kinds round each
    // slice's S (value class 28) and T and Te (class 29) before summing, to steps of 1/dRoundScale[0] (S)
    // and 1/dRoundScale[1] (T, Te) by nRoundType (RoundScaled); a scale of 0 leaves the force unrounded.
    // The engine rounds inline: no call per slice force in the searches.
    double dRoundScale[2] = {0.0, 0.0};
    int nRoundType = 2;
    bool IsRounded() const { return dRoundScale[0] > 0.0 || dRoundScale[1] > 0.0; }
    double RoundS(double v) const {
        return dRoundScale[0] > 0.0 ? RoundScaled(v, dRoundScale[0], nRoundType) : v;
    }
    double RoundT(double v) const {
        return dRoundScale[1] > 0.0 ? RoundScaled(v, dRoundScale[1], nRoundType) : v;
    }

    // Values of the current slice-width statics of CSliceList.
    static CCalcParams WithStaticWidths();

    bool IsSeismicComputed() const { return nQuake == 1 || nQuake == 2; }
    bool IsOrdinaryComputed() const { return nQuake == 0 || nQuake == 1; }
};
