/*
 * Turns a section and a slip surface into vertical slices, holds them with their sums, and answers
 * queries about geometry, strength, loads and the tension crack. SetPondingWater has to come
 * before SetSliceArray, which builds the slices and resets the sums; StoreResults later writes a
 * method's per-slice forces and totals them. m_aCores and m_aSlices run in parallel, so one index
 * addresses the same slice in both, left to right. CheckFsCalculatable goes through the same slice
 * building on local data and keeps just the code. The static widths reach a build through
 * CCalcParams, not directly.
 */
#include "SliceList.h"

#include <algorithm>
#include <cmath>

using dvkcalc::CDPoint2;

double CSliceList::m_regDist = 1.0;
int CSliceList::m_bEnRegDist = 1;
double CSliceList::m_regMinimumDist = 0.001;

// Repeats the initial values of the three statics above, so a changed default has to be changed in
// both places.
void CSliceList::SetDefault() {
    m_regDist = 1.0;
    m_bEnRegDist = 1;
    m_regMinimumDist = 0.001;
}

// Takes the widths by value, so a later change of the statics does not reach parameters already
// made.
CCalcParams CCalcParams::WithStaticWidths() {
    CCalcParams p;
    p.dRegDist = CSliceList::m_regDist;
    p.bEnRegDist = CSliceList::m_bEnRegDist;
    p.dMinDist = CSliceList::m_regMinimumDist;
    return p;
}

// The selector picks a group of fields: 1 ordinary, 2 seismic, 3 the moment and residual group, -1
// all of them. Any other value adds nothing. StoreResults uses this to keep three separate sums,
// so m_sumN.dTQ, for example, stays zero.
void RESULTSLICE::PlusData(const RESULTSLICE& s, int selector) {
    const bool ord = selector == -1 || selector == 1;
    const bool seis = selector == -1 || selector == 2;
    const bool res = selector == -1 || selector == 3;
    if (ord) {
        dA += s.dA;
        dW += s.dW;
        dB += s.dB;
        dL += s.dL;
        dTN += s.dTN;
        dNN += s.dNN;
        dU += s.dU;
        dSN += s.dSN;
    }
    if (seis) {
        dTQ += s.dTQ;
        dTe += s.dTe;
        dNQ += s.dNQ;
        dNe += s.dNe;
        dSQ += s.dSQ;
    }
    if (res) {
        dH += s.dH;
        dMR += s.dMR;
        dMD += s.dMD;
        dWRw += s.dWRw;
        dNRr += s.dNRr;
        dHRe += s.dHRe;
        dQtRt += s.dQtRt;
    }
}

// A negative k asks for the whole slice, k from 0 for one layer; an index past the last layer
// gives DVK_NODATA.
double CSlice::GetArea(int k) const {
    if (k < 0)
        return m_core.A;
    return k < (int)m_aLayers.size() ? m_aLayers[k].dArea : DVK_NODATA;
}

double CSlice::GetWeight(int k) const {
    if (k < 0)
        return m_core.W;
    return k < (int)m_aLayers.size() ? m_aLayers[k].dWeight : DVK_NODATA;
}

// Unlike area and weight there is no value for the whole slice, so a negative k gives DVK_NODATA
// too.
double CSlice::GetGanma(int k) const {
    return (k >= 0 && k < (int)m_aLayers.size()) ? m_aLayers[k].dGamma : DVK_NODATA;
}

// A layer may carry a negative stratum index, which must not reach GetStratum; such a layer gets
// an empty name.
QString CSlice::GetTisoName(int k) const {
    if (!m_pSection || k < 0 || k >= GetTisoCount() || m_aLayers[k].nStratum < 0)
        return QString();
    return m_pSection->GetStratum(m_aLayers[k].nStratum).strName;
}

QString CSlice::GetTishituName(int k) const {
    if (!m_pSection || k < 0 || k >= GetTisoCount() || m_aLayers[k].nStratum < 0)
        return QString();
    return m_pSection->GetStratum(m_aLayers[k].nStratum).strSoilName;
}

// Height of boundary j on one side, counted from the top: 0 is the ground end and the layer count
// is the base. With top 10, base 5 and layers 2 and 3 thick, j = 1 gives 8 and j = 2 gives 5.
double CSlice::SideY(int j, bool left) const {
    const double top = left ? m_core.yTopL : m_core.yTopR;
    const double bot = left ? m_core.yBotL : m_core.yBotR;
    if (j <= 0)
        return top;
    // The base is returned as stored instead of summed, so rounding in the thicknesses cannot open
    // a gap to the slip surface.
    if (j >= GetTisoCount())
        return bot;
    // the top of layer j; a layer that does not reach this side ends on the one above it
    double y = top;
    for (int k = 0; k < j; ++k)
        y -= left ? m_aLayers[k].dHtLeft : m_aLayers[k].dHtRight;
    // Thicknesses that add up to slightly more than the side must not put a boundary below the
    // base.
    return std::max(y, bot);
}

double CSlice::GetLeftY(int j) const {
    return SideY(j, true);
}
double CSlice::GetRightY(int j) const {
    return SideY(j, false);
}

// Resolves the loads of one state on the base inclined at the slice angle. The qvR and qhR parts
// count in Qh and in the normal components, but not in the tangential QvT and QT. With qvS = 10,
// qvR = 5, no horizontal load, cos 0.8 and sin 0.6, QvN is 12 and QvT is 6.
void CSlice::GetKaju(int state, double& Qh, double& QvN, double& QvT, double& QN, double& QT) const {
    const int st = state ? 1 : 0;
    const double ca = m_core.cosA, sa = m_core.sinA;
    const double qv = m_core.qvS[st] + m_core.qvR[st];
    Qh = m_core.qhS[st] + m_core.qhR[st];
    QvN = qv * ca;
    QvT = m_core.qvS[st] * sa;
    QN = QvN - Qh * sa;
    QT = QvT + m_core.qhS[st] * ca;
}

CSliceList::CSliceList() = default;
CSliceList::~CSliceList() = default;

// Takes effect at the next SetSliceArray and stays in force for later builds. The flag is set even
// for an empty line, which is how "no water" differs from "use the section's own water".
void CSliceList::SetPondingWater(std::vector<CDPoint2> line, double reservoirLevel) {
    m_aPondWater = std::move(line);
    m_bPondWater = true;
    m_dPondLevel = reservoirLevel;
}

// The cheap checks come first and their order decides which code is reported: an incomplete load
// returns 9 before the strata properties are looked at by BuildSlices.
int CSliceList::CheckFsCalculatable(const CCalcSection* section, const CCalcSlipSurface* slip,
                                    const CCalcParams& params) {
    if (!slip || slip->IsEmpty())
        return 1;
    if (!section || section->GetGround().size() < 2)
        return 2;
    if (section->GetStratumCount() == 0)
        return 3;
    for (int i = 0; i < section->GetLoadCount(); ++i)
        if (!section->GetLoad(i).IsComplete())
            return 9;
    // The section is const, so an unprepared one is copied and prepared here. The copy is declared
    // at function level because sec points to it until BuildSlices is done.
    CCalcSection local;
    const CCalcSection* sec = section;
    if (!section->IsPrepared()) {
        local = *section;
        if (!local.Prepare())
            return 2;
        sec = &local;
    }
    std::vector<CSliceCore> cores;
    dvkcalc::CSliceScratch scratch;
    dvkcalc::CSurfaceInfo info;
    int code = dvkcalc::BuildSlices(*sec, *slip, params, cores, scratch, info);
    return code;
}

int CSliceList::SetSliceArray(const CCalcSection& section, const CCalcSlipSurface& slip,
                              const CCalcParams& params) {
    m_aCores.clear();
    m_aSlices.clear();
    m_aKukan.clear();
    m_sumN = m_sumQ = m_sumH = RESULTSLICE();
    m_dF0 = 1.0;
    m_dSumSC0 = m_dSumSF0 = DVK_NODATA;
    m_bKaju[0] = m_bKaju[1] = false;
    m_params = params;
    // A reservoir level of DVK_NODATA leaves the pond level of the given parameters in place.
    if (m_bPondWater && IsValidValue(m_dPondLevel))
        m_params.dPondWL = m_dPondLevel;
    m_slip = slip;
    // Borrowed pointer, replaced below by the list's own copy when the water level changes or the
    // section still needs preparing. Otherwise the caller's section is read directly.
    m_pSection = &section;
    if (m_bPondWater) {
        m_pPondSection = std::make_unique<CCalcSection>(section);
        // The water line is replaced before Prepare, so that the preparation runs on the new line.
        m_pPondSection->SetWaterLevel(m_aPondWater);
        m_pPondSection->Prepare();
        m_pSection = m_pPondSection.get();
    } else if (!section.IsPrepared()) {
        m_pPondSection = std::make_unique<CCalcSection>(section);
        m_pPondSection->Prepare();
        m_pSection = m_pPondSection.get();
    }
    std::vector<std::vector<CSliceLayer>> layers;
    dvkcalc::CSliceScratch scratch;
    m_nBuildCode = dvkcalc::BuildSlices(*m_pSection, slip, m_params, m_aCores, scratch, m_info, &layers);
    if (m_nBuildCode != 0) {
        // Drops partly built cores, so that the size stays zero and the core-based getters take
        // their empty path.
        m_aCores.clear();
        return m_nBuildCode;
    }
    m_aSlices.reserve(m_aCores.size());
    for (size_t i = 0; i < m_aCores.size(); ++i) {
        m_aSlices.emplace_back(m_aCores[i]);
        m_aSlices.back().LayersRef() = std::move(layers[i]);
        m_aSlices.back().SetSection(m_pSection);
    }
    // Groups neighbouring slices on the same piece into inclusive index ranges: pieces 0, 0, 1, 1,
    // 1 give {0, 1} and {2, 4}. Just the previous run is compared, so a piece number that came
    // back later would start a new run.
    for (int i = 0; i < (int)m_aCores.size(); ++i) {
        if (m_aKukan.empty() || m_aKukan.back().piece != m_aCores[i].nPiece)
            m_aKukan.push_back({i, i, m_aCores[i].nPiece});
        else
            m_aKukan.back().last = i;
    }
    CalcKaju();
    return 0;
}

// For a bad index or a void slice the outputs are left untouched. A missing strength also returns
// FALSE, but by then C and phiDeg have been overwritten, so use them after TRUE only.
BOOL CSliceList::GetCF(int i, double& C, double& phiDeg) const {
    if (i < 0 || i >= GetSize())
        return FALSE;
    const CSliceCore& c = m_aCores[i];
    if (c.bVoid)
        return FALSE;
    C = c.c;
    phiDeg = c.phi;
    return IsValidValue(C) && IsValidValue(phiDeg);
}

// Pairs are compared exactly and kept at their first appearance: (10, 20), (5, 30), (10, 20) gives
// two entries. Void slices add none.
void CSliceList::GetCFaiKindList(std::vector<std::pair<double, double>>& out) const {
    out.clear();
    for (const CSliceCore& c : m_aCores) {
        if (c.bVoid)
            continue;
        std::pair<double, double> v{c.c, c.phi};
        if (std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    }
}

double CSliceList::GetTotalL() const {
    double s = 0.0;
    for (const CSliceCore& c : m_aCores)
        s += c.l;
    return s;
}

double CSliceList::GetTotalA() const {
    double s = 0.0;
    for (const CSliceCore& c : m_aCores)
        s += c.A;
    return s;
}

// Relies on the left-to-right order: the outer edges of the first and last slice span the whole
// slide.
double CSliceList::GetTotalWidth() const {
    return m_aCores.empty() ? 0.0 : m_aCores.back().xR - m_aCores.front().xL;
}

double CSliceList::GetTotalHight() const {
    double l, t, r, b;
    GetRect(l, t, r, b);
    return t - b;
}

void CSliceList::GetRect(double& left, double& top, double& right, double& bottom) const {
    left = top = right = bottom = 0.0;
    if (m_aCores.empty())
        return;
    left = m_aCores.front().xL;
    right = m_aCores.back().xR;
    // Limits outside any real elevation, so the first slice replaces both. The early return above
    // keeps them from leaking out of an empty list.
    top = -1e300;
    bottom = 1e300;
    for (const CSliceCore& c : m_aCores) {
        top = std::max({top, c.yTopL, c.yTopR});
        bottom = std::min({bottom, c.yBotL, c.yBotR});
    }
}

// The greatest thickness is measured at the slice sides, not at mid-width. The mean divides by the
// horizontal width: area 60 over width 20 gives 3.
double CSliceList::GetH(int rule) const {
    if (m_aCores.empty())
        return 0.0;
    if (rule == 1) {
        double h = 0.0;
        for (const CSliceCore& c : m_aCores)
            h = std::max({h, c.yTopL - c.yBotL, c.yTopR - c.yBotR});
        return h;
    }
    const double w = GetTotalWidth();
    return w > 0.0 ? GetTotalA() / w : 0.0;
}

BOOL CSliceList::GetKukanInfo(int k, int& first, int& last, CDPoint2& start, CDPoint2& end, BOOL& isArc,
                              double& xc, double& yc, double& r) const {
    if (k < 0 || k >= GetKukanSize())
        return FALSE;
    const Kukan& ku = m_aKukan[k];
    first = ku.first;
    last = ku.last;
    start = {m_aCores[first].xL, m_aCores[first].yBotL};
    end = {m_aCores[last].xR, m_aCores[last].yBotR};
    // The first slice speaks for the whole run, since all its slices lie on one piece. A negative
    // nArc marks a straight piece, which has no centre or radius.
    const CSliceCore& c = m_aCores[first];
    isArc = c.nArc >= 0;
    xc = isArc ? c.Xc : DVK_NODATA;
    yc = isArc ? c.Yc : DVK_NODATA;
    r = isArc ? c.R : DVK_NODATA;
    return TRUE;
}

// Weights the vertical arm from centroid to arc centre by slice weight. Weights 10 and 30 with
// arms 8 and 12 give a = 440 / 40 = 11, so a radius of 22 returns 2. A total weight or moment that
// is not positive gives DVK_NODATA instead of a division by zero.
double CSliceList::GetKukanRa(int k) const {
    if (k < 0 || k >= GetKukanSize())
        return DVK_NODATA;
    double w = 0.0, wy = 0.0, r = DVK_NODATA;
    for (int i = m_aKukan[k].first; i <= m_aKukan[k].last; ++i) {
        const CSliceCore& c = m_aCores[i];
        if (c.nArc < 0)
            return DVK_NODATA;
        w += c.W;
        wy += c.W * (c.Yc - c.Gy);
        r = c.R;
    }
    return (w > 0.0 && wy > 0.0) ? r / (wy / w) : DVK_NODATA;
}

// Reads the results held in the slices, so it has to run after StoreResults has copied them. The
// terms are cleared first; for other kinds, or when no zones are found, they stay at their
// defaults.
void CSliceList::CalcRaTerms() {
    m_ra = RaTerms();
    const int n = (int)m_aCores.size();
    if (m_params.nCalcKind != 3 || n == 0)
        return;
    std::vector<int> zone(n);
    dvkcalc::CRaZones z;
    if (!dvkcalc::RaZonesOf(m_aCores.data(), n, m_info, zone.data(), z))
        return;
    static constexpr int kIndex[3] = {1, 0, 2}; // engine zone (0 straight, 1 head, 2 toe) -> report zone
    for (int i = 0; i < n; ++i) {
        const RESULTSLICE& res = m_aSlices[i].GetResult();
        const int k = kIndex[zone[i]];
        m_ra.dS[k] += res.dSN;
        m_ra.dT[k] += res.dTN;
        m_ra.dSe[k] += res.dSQ;
        m_ra.dTe[k] += res.dTe;
    }
    // Without a head arc, a1 and r1 stay 0 and the coordinates stay DVK_NODATA; ArmLayout depends
    // on those zeros. The toe arc below works the same way.
    if (z.r[1] > 0.0) {
        m_ra.a1 = z.a[1];
        m_ra.r1 = z.r[1];
        m_ra.xc1 = z.xc[1];
        m_ra.yc1 = z.yc[1];
        m_ra.x1 = z.xj[1];
        m_ra.y1 = z.yj[1];
    }
    if (z.r[2] > 0.0) {
        m_ra.a2 = z.a[2];
        m_ra.r2 = z.r[2];
        m_ra.xc2 = z.xc[2];
        m_ra.yc2 = z.yc[2];
        m_ra.x2 = z.xj[2];
        m_ra.y2 = z.yj[2];
    }
}

// A slice starts a group when C, phi or the strength type differs from its left neighbour. The
// comparison is exact, and the first slice is a head in any case.
BOOL CSliceList::IsGroupHead(int i) const {
    if (i < 0 || i >= GetSize())
        return FALSE;
    if (i == 0)
        return TRUE;
    const CSliceCore& a = m_aCores[i - 1];
    const CSliceCore& b = m_aCores[i];
    return a.c != b.c || a.phi != b.phi || a.nStrengthType != b.nStrengthType;
}

// Tests each component by itself, so loads of opposite sign on a slice or between slices do not
// cancel out and hide a loaded state.
void CSliceList::CalcKaju() {
    m_bKaju[0] = m_bKaju[1] = false;
    for (const CSliceCore& c : m_aCores) {
        for (int st = 0; st < 2; ++st)
            if (c.qvS[st] != 0.0 || c.qhS[st] != 0.0 || c.qvR[st] != 0.0 || c.qhR[st] != 0.0)
                m_bKaju[st] = true;
    }
}

BOOL CSliceList::IsKajuExist(int state) const {
    return m_bKaju[state ? 1 : 0];
}

void CSliceList::GetCrackCoordinates(double& x1, double& y1, double& x2, double& y2) const {
    x1 = y1 = x2 = y2 = DVK_NODATA;
    if (!HasCrack())
        return;
    x1 = x2 = m_info.xCrack;
    y1 = m_info.yCrackTop;
    y2 = m_info.yCrackBottom;
}

double CSliceList::GetEaQ() const {
    return HasCrack() ? dvkcalc::CrackEarthPressure(m_info, m_params.dKh) : DVK_NODATA;
}

CSliceList::CrackBlock CSliceList::GetCrackBlock() const {
    CrackBlock b;
    // Without a crack the first index is negative, the loop does not run and the block stays all
    // zero.
    for (int i = m_info.nCrackFirst; i >= 0 && i <= m_info.nCrackLast; ++i) {
        const CSliceCore& c = m_aCores[i];
        // The static part uses WBearing, while the seismic force is Kh times the full weight W.
        const double w = c.WBearing(), kw = m_params.dKh * c.W;
        b.dWk += w;
        b.dNN += w * c.cosA;
        b.dTN += w * c.sinA;
        b.dNQ += w * c.cosA - kw * c.sinA;
        // On an arc the seismic force acts through its moment arm over the radius, on a straight
        // base through cos. With w = 100, kw = 20, cos 0.8 and sin 0.6, dNQ is 80 - 12 = 68 and
        // dTQ is 60 + 16 = 76; an arc with arm 9 and radius 10 gives 60 + 18 = 78.
        b.dTQ += w * c.sinA + kw * ((c.nArc >= 0 && c.R > 0.0) ? (c.Yc - c.Gy) / c.R : c.cosA);
    }
    return b;
}

// Clears all three sums first, so SetResidentialSums must be called afterwards to last. The sums
// of SetReverseSums are not touched here.
void CSliceList::StoreResults(const dvkcalc::CMethodResult& r, const std::vector<RESULTSLICE>& res,
                              const std::vector<double>& mAlpha) {
    m_sumN = m_sumQ = m_sumH = RESULTSLICE();
    m_dF0 = r.dF0;
    m_dTotalP = 0.0;
    // P is totalled for this one combination of kind and Janbu type; otherwise the total stays 0.
    if (m_params.nCalcKind == 5 && m_params.nJanbuType == 1)
        for (const CSliceCore& c : m_aCores)
            m_dTotalP += c.P;
    for (size_t i = 0; i < m_aSlices.size() && i < res.size(); ++i) {
        CSlice& s = m_aSlices[i];
        s.GetResultRef() = res[i];
        // mAlpha holds two values per slice, side by side: slice 3 reads entries 6 and 7. When the
        // list is too short, the slice keeps the values it had.
        if (2 * i + 1 < mAlpha.size()) {
            s.m_dMAlpha[0] = mAlpha[2 * i];
            s.m_dMAlpha[1] = mAlpha[2 * i + 1];
        }
        m_sumN.PlusData(res[i], 1);
        m_sumQ.PlusData(res[i], 2);
        m_sumH.PlusData(res[i], 3);
    }
    CalcRaTerms();
}
