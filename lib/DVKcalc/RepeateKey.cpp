/*
 * Decides which computed arcs pass the display filters, and turns the same settings into captions,
 * graph colours and an archive record. A single range test serves the six value filters, and the
 * test of a mesh point adds the overhang and abnormal-value rules on top. Seismic mode 2 makes the
 * point test read seismic values, the other modes ordinary ones. A dialog brackets its use with a
 * cleaning and a keeping call, which share the saved copies of the two back-calculation filters
 * and the slot number.
 */
#include "RepeateKey.h"

#include "RepMesh.h"
#include "RepeatArchive.h"
#include "RepeatSearch.h"

#include <algorithm>
#include <cmath>

using RepArchive::Xfer;

namespace {

// A missing value gives empty text, so a range open below with an upper end of 1.2 prints as "Fs
// ～1.200".
QString Num(double v) {
    return IsValidValue(v) ? QString::number(v, 'f', 3) : QString();
}

// "<caption> a～b" of a filter that is on, else empty.
QString FilterText(const char* caption, const CRepFilter& f) {
    if (!f.bOn)
        return QString();
    return QString::fromUtf8(caption) + QStringLiteral(" ") + Num(f.dMin) + QStringLiteral("～") +
           Num(f.dMax);
}

void XferFilter(CArchive& ar, CRepFilter& f) {
    Xfer(ar, f.bOn);
    Xfer(ar, f.dMin);
    Xfer(ar, f.dMax);
}

} // namespace

bool CRepFilter::Passes(double v) const {
    if (!bOn)
        return true;
    // While the filter is on a missing result fails, even when both ends of the range are open.
    if (!IsRepValue(v))
        return false;
    // Both ends are inclusive and a missing end sets no limit: with dMin 1.0 and no dMax, 1.0
    // passes and 0.999 fails.
    return (!IsValidValue(dMin) || v >= dMin) && (!IsValidValue(dMax) || v <= dMax);
}

void CRepeateKey::ParameterCleaning(int slot, int results) {
    // A nested cleaning must not save again, as it would overwrite the saved filters with the ones
    // already switched off.
    if (m_nCleanedSlot >= 0)
        return;
    // Negative slots become 0, because -1 in this member means that no cleaning is outstanding.
    m_nCleanedSlot = slot < 0 ? 0 : slot;
    m_bFiltersCleaned = results < 0;
    m_savedC0 = m_fC0;
    m_savedFai0 = m_fFai0;
    if (m_bFiltersCleaned) {
        m_fC0.bOn = 0;
        m_fFai0.bOn = 0;
    }
}

void CRepeateKey::ParameterKeeping(int slot) {
    // The slot is normalised as in the cleaning. A keeping for another slot is ignored, and the
    // cleaning stays outstanding.
    if (m_nCleanedSlot < 0 || m_nCleanedSlot != (slot < 0 ? 0 : slot))
        return;
    m_nCleanedSlot = -1;
    if (!m_bFiltersCleaned)
        return;
    // Filters the dialog switched on itself stay on; those the cleaning took away come back.
    if (!m_fC0.bOn)
        m_fC0 = m_savedC0;
    // The two filters are judged separately, and one that is still off gets back its saved range
    // along with its switch.
    if (!m_fFai0.bOn)
        m_fFai0 = m_savedFai0;
}

// Only the switches are cleared: the ranges stay for the next use, and the X/Y limits of the arcs
// are not touched.
void CRepeateKey::SetNoFilter() {
    for (CRepFilter* f : {&m_fFs, &m_fPr, &m_fT, &m_fDepth, &m_fC0, &m_fFai0})
        f->bOn = 0;
    m_bNoOverhang = 0;
    m_bNoAbnormal = 0;
}

bool CRepeateKey::Passes(const CRepMeshPoint& p, double groundLeft, double groundRight) const {
    const bool seismic = m_nQuake == 2;
    if (!m_fFs.Passes(seismic ? p.m_dFsQ : p.m_dFs) || !m_fPr.Passes(seismic ? p.m_dPrQ : p.m_dPr) ||
        !m_fT.Passes(seismic ? p.m_dTQ : p.m_dT) || !m_fDepth.Passes(p.m_dDepth) || !m_fC0.Passes(p.m_dC0) ||
        !m_fFai0.Passes(p.m_dFai0))
        return false;
    // An arc end exactly on the ground's limit still passes.
    if (m_bNoOverhang && (p.m_dXl < groundLeft || p.m_dXr > groundRight))
        return false;
    if (m_bNoAbnormal) {
        const double fs = seismic ? p.m_dFsQ : p.m_dFs;
        const double pr = seismic ? p.m_dPrQ : p.m_dPr;
        // The negated test also drops a NaN or missing Fs. A missing Pr is let through, since
        // there is no size to judge.
        if (!(fs > 0.0 && fs < 100000.0) || (IsValidValue(pr) && std::fabs(pr) >= 100000.0))
            return false;
    }
    return true;
}

QString CRepeateKey::GetHyouji_Fs() const {
    return FilterText("Fs", m_fFs);
}
QString CRepeateKey::GetHyouji_Pr() const {
    return FilterText("Pr", m_fPr);
}
QString CRepeateKey::GetHyouji_T() const {
    return FilterText("T", m_fT);
}
QString CRepeateKey::GetHyouji_Depth() const {
    return FilterText("深度", m_fDepth);
}
QString CRepeateKey::GetHyouji_C0() const {
    return FilterText("C(φ=0)", m_fC0);
}
QString CRepeateKey::GetHyouji_Fai0() const {
    return FilterText("φ(C=0)", m_fFai0);
}

QString CRepeateKey::GetHyoujiRangeXY() const {
    QStringList parts;
    if (m_bRangeX)
        parts << QStringLiteral("X: ") + Num(m_dRangeXs) + QStringLiteral("～") + Num(m_dRangeXe);
    if (m_bRangeY)
        parts << QStringLiteral("Y: ") + Num(m_dRangeYs) + QStringLiteral("～") + Num(m_dRangeYe);
    return parts.isEmpty() ? QStringLiteral("制限なし") : parts.join(QStringLiteral(", "));
}

QString CRepeateKey::GetPrintMoji_Fs() const {
    return QStringLiteral("安全率");
}
QString CRepeateKey::GetPrintMoji_AncFs() const {
    return QStringLiteral("アンカー考慮安全率");
}
QString CRepeateKey::GetPrintMoji_Pr() const {
    return QStringLiteral("抑止力");
}
QString CRepeateKey::GetPrintMoji_T() const {
    return QStringLiteral("すべり力");
}
QString CRepeateKey::GetPrintMoji_Depth() const {
    return QStringLiteral("最大深度");
}
QString CRepeateKey::GetPrintMoji_C0() const {
    return QStringLiteral("C(φ=0)");
}
QString CRepeateKey::GetPrintMoji_Fai0() const {
    return QStringLiteral("φ(C=0)");
}
QString CRepeateKey::GetPrintMoji_Ky() const {
    return QStringLiteral("降伏震度");
}

uint32_t CRepeateKey::GetColor(double v) const {
    double t = 0.5;
    // An empty or reversed scale keeps t at 0.5, which is pure green, and avoids a division by
    // zero.
    if (m_dColorMax > m_dColorMin)
        t = std::clamp((v - m_dColorMin) / (m_dColorMax - m_dColorMin), 0.0, 1.0);
    // blue -> cyan -> green -> yellow -> red
    const double r = std::clamp(2.0 * t - 1.0, 0.0, 1.0);
    // The three weights add up to 1, so the colours between the primaries are half bright. On a
    // scale of 0.8 to 1.6, 0.8 gives 0x00FF0000 and 1.6 gives 0x000000FF.
    const double g = std::clamp(t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t, 0.0, 1.0);
    const double b = std::clamp(1.0 - 2.0 * t, 0.0, 1.0);
    auto byte = [](double c) { return static_cast<uint32_t>(std::lround(c * 255.0)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

void CRepeateKey::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    // The order of these lists is the stored layout for both loading and storing, so moving an
    // entry would make existing records read wrongly.
    for (int* n : {&m_nFormula, &m_nPoreWater, &m_nQuake, &m_nChebo, &m_nContourKind, &m_nStyle, &m_bRangeX,
                   &m_bRangeY, &m_bNoOverhang, &m_bNoAbnormal, &m_nBackCalc, &m_nCFaiMode, &m_nGraphX,
                   &m_nGraphY, &m_nGraphSize, &m_nGraphColor, &m_nPreset})
        Xfer(ar, *n);
    for (double* d :
         {&m_dKh, &m_dPlanFsN, &m_dPlanFsQ, &m_dAssumedFs, &m_dCheboElev, &m_dRangeXs, &m_dRangeXe,
          &m_dRangeYs, &m_dRangeYe, &m_dRefC, &m_dRefFai, &m_dColorMin, &m_dColorMax, &m_dValue1, &m_dValue2})
        Xfer(ar, *d);
    for (CRepFilter* f : {&m_fFs, &m_fPr, &m_fT, &m_fDepth, &m_fC0, &m_fFai0})
        XferFilter(ar, *f);
    if (ar.IsLoading())
        CArchive::Check(m_nQuake >= 0 && m_nQuake <= 2, "seismic mode out of range");
}
