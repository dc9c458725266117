#include "CircleCalc.h"

#include <cmath>

CCircleCalc::CCircleCalc(const CCalcSection& section, const CCalcParams& params)
    : m_sec(section), m_params(params) {
    m_aSlices.reserve(256);
    m_scratch.aX.reserve(256);
    m_scratch.aStruct.reserve(256);
    m_scratch.aCross.reserve(16);
}

int CCircleCalc::Evaluate(double xc, double yc, double r, CCircleResult& out, int strengthType) {
    out = CCircleResult();
    m_circle.SetCircle(xc, yc, r, strengthType);
    const bool compact = dvkcalc::CompactApplies(m_sec, m_params, strengthType);
    const int code = compact
                         ? dvkcalc::BuildCircleSlices(m_sec, m_circle, m_params, m_compact, m_scratch, m_info)
                         : dvkcalc::BuildSlices(m_sec, m_circle, m_params, m_aSlices, m_scratch, m_info);
    m_bFull = !compact || code != dvkcalc::SLICE_OK; // a failed circle has no slices to build later
    out.dXLeft = m_info.xLeft;
    out.dXRight = m_info.xRight;
    out.dYLeft = m_info.yLeft;
    out.dYRight = m_info.yRight;
    out.dLength = m_info.dLength;
    out.dMaxDepth = m_info.dMaxDepth;
    if (code != dvkcalc::SLICE_OK) {
        m_nSlices = 0;
        out.nCode = code;
        return code;
    }
    m_nSlices = compact ? 0 : (int)m_aSlices.size();
    out.nSlices = compact ? m_compact.n : m_nSlices;
    if (compact)
        out.dWeight = m_compact.wSum;
    else
        for (int i = 0; i < out.nSlices; ++i)
            out.dWeight += m_aSlices[i].W;
    if (m_info.bMissingRev) {
        // back-calculated strength without a bound record: no Fs, but Reverse() works on the slices
        out.nCode = dvkcalc::SLICE_NO_SPECIFIED;
        return out.nCode;
    }
    dvkcalc::CMethodResult mr;
    if (compact)
        dvkcalc::ComputeCompact(m_params, m_compact, m_info, mr);
    else
        dvkcalc::ComputeMethod(m_params, m_aSlices.data(), m_nSlices, m_info, mr);
    out.dF0 = mr.dF0;
    const dvkcalc::CStateResult& n = mr.st[0];
    const dvkcalc::CStateResult& q = mr.st[1];
    out.dFsN = n.dFs;
    out.dPrN = n.dPr;
    out.dSN = n.dS;
    out.dTN = n.dT + n.dTe;
    out.dFsQ = q.dFs;
    out.dPrQ = q.dPr;
    out.dSQ = q.dS;
    out.dTQ = q.dT + q.dTe;
    // Success means a safety factor in every state the case asks for: a kind the engine cannot compute
    // for this surface (SHIN-Janbu without a crack, an unknown kind) or a state without Fs is a failure.
    const bool ok = mr.nCode == 0 && (n.bComputed || q.bComputed) && (!n.bComputed || IsValidValue(n.dFs)) &&
                    (!q.bComputed || IsValidValue(q.dFs));
    out.nCode = ok ? 0 : (mr.nCode != 0 ? mr.nCode : dvkcalc::SLICE_NOT_MADE);
    return out.nCode;
}

void CCircleCalc::Full() const {
    if (m_bFull)
        return;
    m_bFull = true;
    const int code = dvkcalc::BuildSlices(m_sec, m_circle, m_params, m_aSlices, m_scratch, m_info);
    m_nSlices = code == dvkcalc::SLICE_OK ? (int)m_aSlices.size() : 0;
}

int CCircleCalc::Reverse(double fs0, double& C0, double& tanPhi0) {
    if (!m_bFull) {
        // the compact path takes no back-calculated strength: no slice varies, so there is no intercept
        // (what the full slices would give, without building them)
        C0 = tanPhi0 = DVK_NODATA;
        return 0;
    }
    return dvkcalc::ReverseIntercepts(m_params, m_aSlices.data(), m_nSlices, m_info,
                                      m_params.nQuake == 2 ? 1 : 0, fs0, C0, tanPhi0);
}
