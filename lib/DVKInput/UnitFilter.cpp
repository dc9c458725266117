/*
 * Keeps one static set of unit, digit and rounding settings and turns numbers into rounded values
 * or text by value class. ValidDigit picks the decimals, RoundDigits does the rounding, and
 * RoundUnit adds the rounding switch and the class's round type. Text goes through RoundShown and
 * then FormatFixed. Because the settings are shared by the whole process, a change takes effect at
 * the next call everywhere, and values already rounded are not revisited.
 */
#include "UnitFilter.h"
#include "RoundScaled.h"

#include "Archive.h"

#include <algorithm>
#include <cmath>

// These initial values repeat those in SetDefault, so change both together. SetDefault leaves the
// unit system as it is.
int CUnitFilter::m_bSIUnit = 1;
int CUnitFilter::s_nFs = 3;
int CUnitFilter::s_nPr = 1;
int CUnitFilter::s_nC = 1;
int CUnitFilter::s_nFai = 1;
int CUnitFilter::s_bRound = 1;
int CUnitFilter::s_nRoundType = 2;
int CUnitFilter::s_nRoundTypeFs = 1;
int CUnitFilter::s_nRoundTypePr = 0;
int CUnitFilter::s_bCFaiRoundup = 0;
int CUnitFilter::s_bSameDigit = 0;
int CUnitFilter::s_nCoefDigit = 5;

namespace {
// Default decimals per value class: {SI, gravitational}. Classes 3, 10, 13 and 25 are replaced by
// the unit settings (SetValidC, SetValidFAI, SetValidFs, SetValidPr); unused classes show 3.
constexpr int kDigits[CUnitFilter::kClassCount][2] = {
    {0, 0}, // 0 slice number
    {3, 3}, // 1 area A
    {2, 2}, // 2 angle alpha, lambda
    {1, 2}, // 3 C (settings)
    {2, 3}, // 4 C0
    {3, 3}, // 5 slice width, depth b
    {3, 3}, // 6
    {3, 3}, // 7
    {2, 3}, // 8 EaN, EaQ
    {3, 3}, // 9 f0
    {1, 1}, // 10 phi (settings)
    {3, 3}, // 11 tan(phi)
    {3, 3}, // 12 tan(phi0)
    {3, 3}, // 13 Fs (settings)
    {2, 2}, // 14 planned Fs
    {1, 2}, // 15 gamma_sat
    {1, 2}, // 16 gamma_t
    {3, 3}, // 17
    {3, 3}, // 18 hw
    {3, 3}, // 19 left depth
    {3, 3}, // 20 right depth
    {2, 2}, // 21 Kh
    {3, 3}, // 22 L, l
    {3, 3}, // 23 n_alpha
    {2, 3}, // 24 N
    {1, 2}, // 25 Pr (settings)
    {2, 3}, // 26 Q
    {2, 3}, // 27 Ru
    {3, 4}, // 28 S
    {3, 4}, // 29 T
    {3, 3}, // 30
    {2, 3}, // 31 U, P
    {2, 3}, // 32 W, loads
    {3, 3}, // 33 x
    {3, 3}, // 34 y
    {3, 3}, // 35 Zw
    {3, 3}, // 36
    {3, 3}, // 37
    {3, 3}, // 38 gamma_w, heights, volumes
    {2, 3}, // 39 load values
    {2, 2}, // 40 load angle, rates
    {2, 3}, // 41 Td, Po
    {1, 1}, // 42 millimetres
    {3, 3}, // 43 Ky
    {1, 1}, // 44 anchor phi
    {2, 2}, // 45 g
    {3, 3}, // 46 phi-entry test, acceleration, velocity, rotation
    {3, 3}, // 47
    {3, 3}, // 48
    {3, 3}, // 49
    {2, 3}, // 50 H
    {3, 3}, // 51 moment arms
    {2, 3}, // 52 MR
    {2, 3}, // 53 MD
};
// The index into this table is what Serialize stores, so reordering entries would change the
// meaning of saved documents. The texts below must stay in step, and the limit 6 is repeated in
// SetCoefDigit and Serialize.
constexpr double kCoefs[6] = {10.0, 9.8, 9.81, 9.807, 9.8067, 9.80665};
const char* const kCoefTexts[6] = {"10", "9.8", "9.81", "9.807", "9.8067", "9.80665"};
} // namespace

int CUnitFilter::ValidDigit(int c) {
    switch (c) {
    case 3:
        // The setting holds SI decimals: 1 gives 1 decimal in SI and 2 in gravitational units. It
        // can be -1, when 0 decimals were chosen in gravitational units, hence the clamp for SI.
        return std::max(0, s_nC + (m_bSIUnit ? 0 : 1));
    case 10:
        return s_nFai;
    case 13:
        return s_nFs;
    case 25:
        return std::max(0, s_nPr + (m_bSIUnit ? 0 : 1));
    case 28:
    case 29:
        if (s_bSameDigit)
            return 2;
        break;
    default:
        break;
    }
    // This test must stay ahead of the table lookup, which has no bounds check of its own.
    if (c < 0 || c >= kClassCount)
        return 3;
    return kDigits[c][m_bSIUnit ? 0 : 1];
}

double CUnitFilter::RoundDigits(double v, int n, int type) {
    return RoundScaled(v, std::pow(10.0, n), type);
}

// With the default settings an Fs of 1.1996 becomes 1.199, since class 13 rounds down to 3
// decimals; RoundUnit2 gives 1.200 for the same value.
double CUnitFilter::RoundUnit(double v, int c) {
    if (!s_bRound || !isvalids(v))
        return v;
    int type = 2;
    if (c == 13)
        type = s_nRoundTypeFs;
    else if (c == 25)
        type = s_nRoundTypePr;
    else if (c == 28 || c == 29)
        type = s_nRoundType;
    return RoundDigits(v, ValidDigit(c), type);
}

double CUnitFilter::RoundShown(double v, int c) {
    return IsRoundShownClass(c) ? RoundUnit(v, c) : v;
}

double CUnitFilter::RoundUnit2(double v, int c) {
    return RoundDigits(v, ValidDigit(c), 2);
}

QString CUnitFilter::ValidValStr(double v, int c) {
    return FormatFixed(RoundShown(v, c), ValidDigit(c));
}

QString CUnitFilter::FormatFixed(double v, int n) {
    if (!isvalids(v))
        return {};
    // Rounding first settles the halves, so that the number formatter only prints digits already
    // decided.
    QString s = QString::number(RoundDigits(v, n, 2), 'f', n);
    // A small negative such as -0.0004 at 3 decimals would read "-0.000"; the sign is dropped once
    // the text itself is zero.
    if (s.startsWith(QLatin1Char('-')) && s.toDouble() == 0.0)
        s.remove(0, 1);
    return s;
}

// At one decimal 12.31 becomes 12.4 with the round-up flag and 12.3 without it.
double CUnitFilter::GetRoundRevC(double C) {
    if (!s_bRound || !isvalids(C))
        return C;
    return RoundDigits(C, ValidDigit(3), s_bCFaiRoundup ? 0 : 2);
}

double CUnitFilter::GetRoundRevTanFai(double t) {
    if (!s_bRound || !isvalids(t))
        return t;
    return RoundDigits(t, ValidDigit(11), s_bCFaiRoundup ? 0 : 2);
}

// Returning the previous state lets a caller switch rounding for one calculation and then put it
// back.
int CUnitFilter::EnableRoundValue(int on) {
    const int prev = s_bRound;
    s_bRound = on ? 1 : 0;
    return prev;
}

void CUnitFilter::SetCoefDigit(int i) {
    // An index out of range is ignored, which keeps the unchecked lookups in GetCoefValue and
    // DblToStr within the table.
    if (i >= 0 && i < 6)
        s_nCoefDigit = i;
}

double CUnitFilter::GetCoefValue() {
    return kCoefs[s_nCoefDigit];
}

QString CUnitFilter::DblToStr(double v) {
    if (v == kCoefs[s_nCoefDigit])
        return QLatin1String(kCoefTexts[s_nCoefDigit]);
    return QString::number(v, 'g', 15);
}

QString CUnitFilter::IntToStr(int v) {
    return QString::number(v);
}

// With the coefficient 9.80665, 2 tf/m2 becomes 19.6133 kN/m2. A missing value passes through, so
// the marker is never scaled into an ordinary number.
double CUnitFilter::ConvertValue(double v, bool toSI) {
    if (!isvalids(v))
        return v;
    return toSI ? v * GetCoefValue() : v / GetCoefValue();
}

void CUnitFilter::SetDefault() {
    s_nFs = 3;
    s_nPr = 1;
    s_nC = 1;
    s_nFai = 1;
    s_bRound = 1;
    s_nRoundType = 2;
    s_nRoundTypeFs = 1;
    s_nRoundTypePr = 0;
    s_bCFaiRoundup = 0;
    s_bSameDigit = 0;
    s_nCoefDigit = 5;
}

void CUnitFilter::Serialize(CArchive& ar) {
    const int ver = QuorGetDocVer();
    // The order of this array is the file format. It starts from the current settings, so when an
    // older document supplies only 6 or 10 values, the rest keep what is set now.
    int32_t v[12] = {s_nFs,          s_nPr,          s_nC,         s_nFai,
                     s_bRound,       m_bSIUnit,      s_nRoundType, s_nRoundTypeFs,
                     s_nRoundTypePr, s_bCFaiRoundup, s_nCoefDigit, s_bSameDigit};
    int n = 6;
    if (ver >= DocVer::strength)
        n = 10;
    if (ver >= DocVer::seepage)
        n = 12;
    if (ar.IsStoring()) {
        for (int i = 0; i < n; ++i)
            ar << v[i];
        return;
    }
    for (int i = 0; i < n; ++i)
        ar >> v[i];
    // All checks come before the first assignment below. Pr and C may be -1 because they are
    // stored as SI decimals.
    CArchive::Check(v[0] >= 0 && v[0] <= 9 && v[1] >= -1 && v[1] <= 9 && v[2] >= -1 && v[2] <= 9 &&
                        v[3] >= 0 && v[3] <= 9,
                    "bad display digits");
    for (int i = 6; i < 9; ++i)
        CArchive::Check(v[i] >= 0 && v[i] <= 2, "bad round type");
    CArchive::Check(v[10] >= 0 && v[10] < 6, "bad coefficient index");
    s_nFs = v[0];
    s_nPr = v[1];
    s_nC = v[2];
    s_nFai = v[3];
    s_bRound = v[4] ? 1 : 0;
    m_bSIUnit = v[5] ? 1 : 0;
    s_nRoundType = v[6];
    s_nRoundTypeFs = v[7];
    s_nRoundTypePr = v[8];
    s_bCFaiRoundup = v[9];
    s_nCoefDigit = v[10];
    s_bSameDigit = v[11];
}
