// CCircleCalc: safety factor of one trial circle, the unit of work of the critical-circle searches.
//
// One object per thread: it borrows a prepared, read-only section and keeps its own copy of the
// calculation parameters and its own slice buffers, which grow once and are reused for every circle, so
// Evaluate() does not allocate. Where the case allows (dvkcalc::CompactApplies) it slices into compact
// arrays and computes on them; the full slice records are built from the last circle only when a caller
// asks for them (Slices, Reverse, KhReverse). The circle (centre Xc, Yc, radius R in m) is cut with the
// ground; its base strength type is CCalcParams-independent and given per call (2 "地層値" by default).
#pragma once

#include "SliceEngine.h"

#include <span>

struct CCircleResult {
    int nCode = 0; // 0 computed; otherwise a SLICE_ code (8: no sliding mass or no Fs;
                   // 7 with slices: back-calculated strength without values, see Reverse)
    double dFsN = DVK_NODATA, dFsQ = DVK_NODATA;
    double dPrN = DVK_NODATA, dPrQ = DVK_NODATA;
    double dSN = 0.0, dTN = 0.0;        // ΣS, Σ(T) ordinary
    double dSQ = 0.0, dTQ = 0.0;        // ΣSe, Σ(T + Te) seismic
    double dXLeft = 0.0, dXRight = 0.0; // where the circle meets the ground
    double dYLeft = 0.0, dYRight = 0.0;
    double dLength = 0.0;   // slip length Σ l
    double dMaxDepth = 0.0; // greatest depth of the circle below the ground
    double dWeight = 0.0;   // weight of the sliding mass Σ W
    double dF0 = 1.0;
    int nSlices = 0;
};

class CCircleCalc {
public:
    CCircleCalc(const CCalcSection& section, const CCalcParams& params);

    // Slices and computes the circle. Returns out.nCode.
    int Evaluate(double xc, double yc, double r, CCircleResult& out, int strengthType = 2);

    // Back-calculation intercepts of the last evaluated circle at the assumed safety factor fs0 in the
    // state of the parameters' seismic mode (2: seismic, otherwise ordinary): C0 (tan phi = 0) and
    // tanPhi0 (C = 0) of the slices whose strength is back-calculated. Returns 1, or 0 when none varies.
    int Reverse(double fs0, double& C0, double& tanPhi0);

    // Yield seismic coefficient of the last evaluated circle: the Kh at which its seismic Fs equals fs
    // (100.0 when not found).
    double KhReverse(double fs) const {
        Full();
        return dvkcalc::YieldKh(m_params, m_aSlices.data(), m_nSlices, m_info, fs);
    }

    // Slices of the last successful Evaluate (empty after a failed one).
    std::span<const CSliceCore> Slices() const {
        Full();
        return {m_aSlices.data(), (size_t)m_nSlices};
    }
    const dvkcalc::CSurfaceInfo& Info() const { return m_info; }
    const CCalcParams& Params() const { return m_params; }
    CCalcParams& ParamsRef() { return m_params; }

private:
    void Full() const; // builds the full slice records of the last circle if it took the compact path

    const CCalcSection& m_sec;
    CCalcParams m_params;
    CCalcSlipSurface m_circle;
    mutable std::vector<CSliceCore> m_aSlices; // grows only; m_nSlices are valid
    mutable int m_nSlices = 0;
    mutable bool m_bFull = true; // m_aSlices hold the last circle (false: only m_compact does)
    dvkcalc::CCompactSlices m_compact;
    mutable dvkcalc::CSliceScratch m_scratch;
    mutable dvkcalc::CSurfaceInfo m_info;
};
