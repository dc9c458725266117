// Slicing of a slip surface in a prepared section (see SliceEngine.h).
#include "SliceEngine.h"
#include "SlidingBody.h"

#include <algorithm>
#include <cmath>

using dvkcalc::CDPoint2;
using dvkcalc::CStripLine;

namespace dvkcalc {
namespace {

constexpr double kEps = 1e-9;
constexpr double kPi = 3.14159265358979323846;

// Roots of ground segment a-b minus piece pc on their common x range.
void GroundCrossings(const CDPoint2& a, const CDPoint2& b, const CCalcSlipPiece& pc,
                     std::vector<double>& out) {
    const double lo = std::max(a.x, pc.p1.x), hi = std::min(b.x, pc.p2.x);
    if (hi < lo - kEps)
        return;
    if (b.x - a.x <= 0.0) {
        // a vertical face: the surface crosses it where its height at the face lies between the face's ends
        if (pc.bArc && std::abs(a.x - pc.dXc) > pc.dR)
            return;
        const double y = pc.YAt(a.x);
        if (y >= std::min(a.y, b.y) - kEps && y <= std::max(a.y, b.y) + kEps)
            out.push_back(a.x);
        return;
    }
    const double gb = (b.y - a.y) / (b.x - a.x);
    const double ga = a.y - gb * a.x;
    if (!pc.bArc) {
        double f0 = ga + gb * lo - pc.YAt(lo);
        double f1 = ga + gb * hi - pc.YAt(hi);
        // an end on the ground counts within a rounding tolerance (a prolonged end is computed onto it)
        if (std::abs(f0) <= kEps)
            out.push_back(lo);
        if (std::abs(f1) <= kEps)
            out.push_back(hi);
        if ((f0 < -kEps && f1 > kEps) || (f0 > kEps && f1 < -kEps))
            out.push_back(lo + (hi - lo) * f0 / (f0 - f1));
        return;
    }
    // (x - xc)^2 + (ga + gb x - yc)^2 = R^2 on the lower half
    const double e = ga - pc.dYc;
    const double A = 1.0 + gb * gb;
    const double B = 2.0 * (gb * e - pc.dXc);
    const double C = pc.dXc * pc.dXc + e * e - pc.dR * pc.dR;
    double disc = B * B - 4 * A * C;
    if (disc < 0.0)
        return;
    double sq = std::sqrt(disc);
    for (double x : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)}) {
        if (x < lo - 1e-9 || x > hi + 1e-9)
            continue;
        if (ga + gb * x > pc.dYc + 1e-9)
            continue;
        out.push_back(std::clamp(x, lo, hi));
    }
}

// Crossings of a strip line with a piece inside [lo, hi].
void LineCrossings(const CStripLine& ln, const CCalcSlipPiece& pc, double lo, double hi,
                   std::vector<double>& out) {
    if (!pc.bArc) {
        double f0 = ln.At(lo) - pc.YAt(lo);
        double f1 = ln.At(hi) - pc.YAt(hi);
        if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0))
            out.push_back(lo + (hi - lo) * f0 / (f0 - f1));
        return;
    }
    const double e = ln.a - pc.dYc;
    const double A = 1.0 + ln.b * ln.b;
    const double B = 2.0 * (ln.b * e - pc.dXc);
    const double C = pc.dXc * pc.dXc + e * e - pc.dR * pc.dR;
    double disc = B * B - 4 * A * C;
    if (disc <= 0.0)
        return;
    double sq = std::sqrt(disc);
    for (double x : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)}) {
        if (x <= lo || x >= hi)
            continue;
        if (ln.At(x) > pc.dYc)
            continue;
        out.push_back(x);
    }
}

// Nearest hit of the ray p + t·d (t > 0) with the ground; false when none.
bool RayToGround(const CCalcSection& sec, CDPoint2 p, double dx, double dy, CDPoint2& hit) {
    const auto& g = sec.GetGround();
    double best = 1e300;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        double sx = g[i + 1].x - g[i].x, sy = g[i + 1].y - g[i].y;
        double den = dx * sy - dy * sx;
        if (std::abs(den) < 1e-14)
            continue;
        double qx = g[i].x - p.x, qy = g[i].y - p.y;
        double t = (qx * sy - qy * sx) / den;
        double u = (qx * dy - qy * dx) / den;
        if (t > 1e-9 && u >= -1e-9 && u <= 1 + 1e-9 && t < best)
            best = t;
    }
    if (best == 1e300)
        return false;
    hit = {p.x + best * dx, p.y + best * dy};
    return true;
}

double GroundMinusSlip(const CCalcSection& sec, const CCalcSlipPiece& pc, double x) {
    double g = sec.GroundY(x);
    return IsValidValue(g) ? g - pc.YAt(x) : -1.0;
}

// Prolongs the ends of a drawn surface that lie below the ground. Returns false when an end cannot reach it.
bool Extend(const CCalcSection& sec, const CCalcSlipSurface& in, CCalcSlipSurface& out) {
    out = in;
    const CCalcSlipPiece& first = in.GetPiece(0);
    const CCalcSlipPiece& last = in.GetPiece(in.GetPieceCount() - 1);
    bool left = GroundMinusSlip(sec, first, first.p1.x) > 1e-9;
    bool right = GroundMinusSlip(sec, last, last.p2.x) > 1e-9;
    if (!left && !right)
        return true;
    auto dirAt = [](const CCalcSlipPiece& pc, bool start) {
        double dx, dy;
        if (!pc.bArc) {
            dx = pc.p2.x - pc.p1.x;
            dy = pc.p2.y - pc.p1.y;
        } else {
            const CDPoint2& q = start ? pc.p1 : pc.p2;
            dx = -(q.y - pc.dYc);
            dy = q.x - pc.dXc;
        }
        double n = std::hypot(dx, dy);
        return std::pair<double, double>{dx / n, dy / n};
    };
    auto rayDir = [](int type, double angleDeg, double tx, double ty) {
        // (tx, ty): outward end direction. Types 2/3 give an outward direction rising at an angle.
        double outward = tx >= 0 ? 1.0 : -1.0;
        if (type == 2) {
            double a = angleDeg * kPi / 180.0;
            return std::pair<double, double>{outward * std::cos(a), std::sin(a)};
        }
        if (type == 3) {
            double a = std::atan2(ty, std::abs(tx)) + angleDeg * kPi / 180.0;
            return std::pair<double, double>{outward * std::cos(a), std::sin(a)};
        }
        return std::pair<double, double>{tx, ty};
    };
    CCalcSlipSurface res;
    res.m_nStretchTypeTail = in.m_nStretchTypeTail;
    res.m_nStretchTypeHead = in.m_nStretchTypeHead;
    if (left) {
        auto [dx, dy] = dirAt(first, true);
        auto [rx, ry] = rayDir(in.m_nStretchTypeTail, in.m_dStretchAngleTail, -dx, -dy);
        CDPoint2 hit;
        if (rx >= 0 || !RayToGround(sec, first.p1, rx, ry, hit))
            return false;
        int str = in.m_nStretchStrengthTail >= 0 ? in.m_nStretchStrengthTail : first.nStrengthType;
        res.AddLine(hit, first.p1, str);
    }
    for (int i = 0; i < in.GetPieceCount(); ++i) {
        const CCalcSlipPiece& pc = in.GetPiece(i);
        if (pc.bArc)
            res.AddArc(pc.p1, pc.p2, pc.dXc, pc.dYc, pc.dR, pc.nStrengthType);
        else
            res.AddLine(pc.p1, pc.p2, pc.nStrengthType);
    }
    if (right) {
        auto [dx, dy] = dirAt(last, false);
        auto [rx, ry] = rayDir(in.m_nStretchTypeHead, in.m_dStretchAngleHead, dx, dy);
        CDPoint2 hit;
        if (rx <= 0 || !RayToGround(sec, last.p2, rx, ry, hit))
            return false;
        int str = in.m_nStretchStrengthHead >= 0 ? in.m_nStretchStrengthHead : last.nStrengthType;
        res.AddLine(last.p2, hit, str);
    }
    out = std::move(res);
    return true;
}

// Integrals over [a, b] of a band with linear bottom B and top T (positive part of T - B only).
struct Moments {
    double area = 0.0, mx = 0.0, my = 0.0;
};

// The clipped ends are computed always and taken where they apply, without branches, so that a loop over
// many slices vectorises.
inline void Trap(double a, double b, double Ba, double Bb, double Ta, double Tb, Moments& m) {
    const double ta = Ta - Ba, tb = Tb - Bb;
    // clip to the part where the band is thicker than zero: from the left end (ta < 0) or to the right end
    // (tb < 0). Where no clip applies the divisions take 2, so that nothing overflows or divides by 0 in a
    // vectorised loop (not 1: the compiler would fold that back into a division of every lane).
    const bool left = ta < 0.0, right = !left && tb < 0.0;
    const double dt = ta - tb, w0 = b - a;
    const double xc = a + w0 * ta / ((left || right) && dt != 0.0 ? dt : 2.0);
    const double Bc = Ba + (Bb - Ba) * (xc - a) / (w0 != 0.0 ? w0 : 2.0);
    const double a1 = left ? xc : a, Ba1 = left ? Bc : Ba, Ta1 = left ? Bc : Ta, ta1 = left ? 0.0 : ta;
    const double b1 = right ? xc : b, Bb1 = right ? Bc : Bb, Tb1 = right ? Bc : Tb, tb1 = right ? 0.0 : tb;
    const double w = b1 - a1;
    const bool none = (ta <= 0.0 && tb <= 0.0) || w <= 0.0;
    m.area = none ? 0.0 : w * 0.5 * (ta1 + tb1);
    // (a product rather than a selection: a loop that never reads mx then stays free of branches)
    m.mx = (none ? 0.0 : 1.0) * (w * (a1 * (2 * ta1 + tb1) + b1 * (ta1 + 2 * tb1)) / 6.0);
    m.my = none ? 0.0 : w * ((Ta1 * Ta1 + Ta1 * Tb1 + Tb1 * Tb1) - (Ba1 * Ba1 + Ba1 * Bb1 + Bb1 * Bb1)) / 6.0;
}

// Stratum and strength of a base at (xm, ym) in strip `sm` for the strength type of its surface piece.
struct CBaseStrength {
    int nStratum = -1;
    double c = 0.0, phi = 0.0, tanPhi = 0.0;
    bool bGyaku = false, bVarC = false;
    bool bMissingRev = false; // back-calculated strength without a bound record (c = phi = 0)
};

// Stratum of the band of strip `sm` that holds (xm, ym); -1 when none.
int StratumAt(const CCalcSection& sec, const CCalcSection::Strip& sm, double xm, double ym) {
    const double y = ym + 1e-9;
    double lo = sec.GetLine(sm.nFirstLine).At(xm);
    for (int k = 0; k + 1 < sm.nLineCount; ++k) {
        const double hi = sec.GetLine(sm.nFirstLine + k + 1).At(xm);
        if (y >= lo && y < hi)
            return sec.GetBand(sm.nFirstBand + k).nStratum;
        lo = hi;
    }
    return -1;
}

// Strength of a base at elevation ym in `stratum` (-1: none) for the strength type of its surface piece.
int StratumStrength(const CCalcSection& sec, const CCalcParams& p, int stratum, double ym, int type,
                    CBaseStrength& out) {
    if (stratum < 0)
        return SLICE_NO_STRATUM;
    const CCalcStratum& str = sec.GetStratum(stratum);
    if (!str.bHasProperty)
        return SLICE_NO_PROPERTY;
    out.nStratum = stratum;
    double c = DVK_NODATA, phi = DVK_NODATA;
    switch (type) {
    case 0:
    case 1:
        out.bGyaku = true;
        out.bVarC = type == 0;
        c = type == 0 ? p.dRevC : 0.0;
        phi = p.dRevPhi;
        if (!IsValidValue(c) || !IsValidValue(phi)) {
            c = 0.0; // no bound record: the driver reports no Fs; back-calculation replaces it
            phi = 0.0;
            out.bMissingRev = true;
        }
        break;
    case 4:
    case 5:
        c = p.dSpecC[type - 4];
        phi = p.dSpecPhi[type - 4];
        if (!IsValidValue(c) || !IsValidValue(phi))
            return SLICE_NO_SPECIFIED;
        break;
    default:
        c = type == 3 ? 0.0 : str.dC;
        phi = str.dPhi;
        if (!IsValidValue(c) || !IsValidValue(phi))
            return SLICE_NO_STRENGTH;
        if (type == 2 && str.bUseIncrease && IsValidValue(str.dIncK) && IsValidValue(str.dIncH))
            c += str.dIncK * std::max(0.0, str.dIncH - ym);
        if (str.bGyaku) {
            out.bGyaku = true;
            out.bVarC = type != 3;
        }
        break;
    }
    out.c = c;
    out.phi = phi;
    out.tanPhi = (type == 2 || type == 3) ? sec.GetTanPhi(stratum) : std::tan(phi * kPi / 180.0);
    return SLICE_OK;
}

int BaseStrength(const CCalcSection& sec, const CCalcParams& p, const CCalcSection::Strip& sm, double xm,
                 double ym, int type, CBaseStrength& out) {
    return StratumStrength(sec, p, StratumAt(sec, sm, xm, ym), ym, type, out);
}

// A base's strength into its slice.
void SetBaseStrength(CSliceCore& s, const CBaseStrength& bs) {
    s.c = bs.c;
    s.phi = bs.phi;
    s.tanPhi = bs.tanPhi;
    s.bGyaku = bs.bGyaku;
    s.bVarC = bs.bVarC;
}

// The base strength of a crack slice when the crack has a strength of its own: the base stratum's phi
// with C = 0 (type 3) or the crack strength 1 or 2 (types 4, 5).
int CrackStrength(const CCalcSection& sec, const CCalcParams& p, CSliceCore& s) {
    if (s.bVoid)
        return SLICE_OK;
    if (p.nCrackStrength == 3) {
        CBaseStrength bs;
        if (const int code = StratumStrength(sec, p, s.nBaseStratum, s.Ay, 3, bs); code != SLICE_OK)
            return code;
        SetBaseStrength(s, bs);
        return SLICE_OK;
    }
    const int k = p.nCrackStrength - 4;
    if (!IsValidValue(p.dCrackC[k]) || !IsValidValue(p.dCrackPhi[k]))
        return SLICE_NO_SPECIFIED;
    s.c = p.dCrackC[k];
    s.phi = p.dCrackPhi[k];
    s.tanPhi = std::tan(s.phi * kPi / 180.0);
    s.bGyaku = s.bVarC = false;
    return SLICE_OK;
}

// Whether the strength StratumStrength gives for `stratum` depends on the elevation of the base.
bool StrengthVaries(const CCalcSection& sec, int stratum, int type) {
    return type == 2 && sec.GetStratum(stratum).bUseIncrease;
}

// Depth of the surface point (x, y) below the chord of the surface (ends in info): > 0 below it.
inline double BelowChord(const CSurfaceInfo& info, double x, double y) {
    return ((x - info.xLeft) * (info.yRight - info.yLeft) - (y - info.yLeft) * (info.xRight - info.xLeft)) /
           info.dChordL;
}

// Depth of the surface point (x, y) below the ground top and below the chord of the surface, for Janbu's
// correction and the search (ends and direction in info).
inline void AddDepth(CSurfaceInfo& info, double x, double y, double top) {
    info.dMaxDepth = std::max(info.dMaxDepth, top - y);
    info.dChordDepth = std::max(info.dChordDepth, BelowChord(info, x, y));
}

// Strip that holds x, searched from strip `from` in either direction (a slice merged across a strip edge
// has its middle and its left side behind the strip its weight ended in).
inline int StripAt(const CCalcSection& sec, int from, double x) {
    const int n = sec.GetStripCount();
    while (from > 0 && sec.GetStrip(from).x0 > x)
        --from;
    while (from + 1 < n && sec.GetStrip(from).x1 < x)
        ++from;
    return from;
}

// The strip on one side of x (rightOf: the strip that continues to the right of x), searched from strip
// `from`; the two differ only at a strip edge, where the ground may step (a vertical face).
inline int SideStrip(const CCalcSection& sec, int from, double x, bool rightOf) {
    int j = StripAt(sec, from, x);
    if (rightOf && j + 1 < sec.GetStripCount() && sec.GetStrip(j).x1 <= x + 1e-12)
        ++j;
    else if (!rightOf && j > 0 && sec.GetStrip(j).x0 >= x - 1e-12)
        --j;
    return j;
}

// Code of a band cut with an area but without a unit weight.
int BandWeightCode(const CCalcSection& sec, const CCalcSection::Band& band) {
    return sec.GetStratum(band.nStratum).bHasProperty ? SLICE_NO_GAMMA : SLICE_NO_PROPERTY;
}

// The soil of strip `st` between a and b above the base (sa at a, sb at b), band by band: add(band, its
// lower and upper line, its moments, its unit weight) for every band with an area. Returns a SLICE_ code.
template <class Add>
int BandsAbove(const CCalcSection& sec, const CCalcSection::Strip& st, double a, double b, double sa,
               double sb, Add&& add) {
    for (int k = 0; k + 1 < st.nLineCount; ++k) {
        const CCalcSection::Band& band = sec.GetBand(st.nFirstBand + k);
        if (band.nStratum < 0)
            continue;
        const CStripLine& lo = sec.GetLine(st.nFirstLine + k);
        const CStripLine& hi = sec.GetLine(st.nFirstLine + k + 1);
        Moments m;
        Trap(a, b, std::max(lo.At(a), sa), std::max(lo.At(b), sb), hi.At(a), hi.At(b), m);
        if (m.area <= 0.0)
            continue;
        if (!IsValidValue(band.dGamma))
            return BandWeightCode(sec, band);
        add(band, lo, hi, m, band.dGamma);
    }
    return SLICE_OK;
}

// ∫ over [a, b] of the surface's height (a and b inside the surface).
double SurfaceIntegral(const CCalcSlipSurface& slip, double a, double b) {
    double sum = 0.0;
    for (int q = 0; q < slip.GetPieceCount(); ++q) {
        const CCalcSlipPiece& pc = slip.GetPiece(q);
        const double lo = std::max(a, pc.p1.x), hi = std::min(b, pc.p2.x);
        if (hi <= lo)
            continue;
        sum += pc.bArc ? LowerArcIntegral(pc.dXc, pc.dYc, pc.dR, lo, hi)
                       : (hi - lo) * 0.5 * (pc.YAt(lo) + pc.YAt(hi));
    }
    return sum;
}

// Height of the surface at an end x: the ground on the mass side where the surface meets it there (so
// that the end slice closes exactly), the surface's own height where it leaves through a vertical face.
double EndHeight(const CCalcSection& sec, const CCalcSlipSurface& slip, double x, bool rightEnd) {
    const double top = sec.GetStrip(SideStrip(sec, sec.FindStrip(x), x, !rightEnd)).ground.At(x);
    const double y = slip.YAt(x);
    return std::abs(top - y) <= 1e-7 ? top : y;
}

} // namespace

double StillWaterLevel(const CCalcSection& sec, const CSurfaceInfo& info) {
    const double x = info.nDir > 0 ? info.xRight : info.xLeft, y = info.nDir > 0 ? info.yRight : info.yLeft;
    const double w = sec.WaterY(x);
    return IsValidValue(w) && w > y + 1e-9 ? w : DVK_NODATA;
}

// The k - 1 points that divide [a, b] evenly, into out: a + (b - a)·m / k for m = 1 .. k - 1 (one loop the
// compiler vectorises, divisions included).
static void DivideEvenly(double a, double b, int k, double* __restrict out) {
    const double d = b - a;
    for (int m = 1; m < k; ++m)
        out[m - 1] = a + d * m / k;
}

// Ends of `slip` (prolonged already) on the ground, the slice boundaries (into scratch.aX, left to right),
// the crack place (DVK_NODATA: none), and the ends, direction and chord in `info`. Returns a SLICE_ code.
static int SliceBoundaries(const CCalcSection& sec, const CCalcSlipSurface& slip, const CCalcParams& p,
                           CSliceScratch& scratch, CSurfaceInfo& info, double& xCrack) {
    xCrack = DVK_NODATA;
    const int nPieces = slip.GetPieceCount();

    // Where the surface meets the ground; the sliding body lies between two of these places.
    std::vector<double>& crossings = scratch.aCross;
    crossings.clear();
    const auto& ground = sec.GetGround();
    for (int q = 0; q < nPieces; ++q) {
        const CCalcSlipPiece& pc = slip.GetPiece(q);
        for (size_t i = 0; i + 1 < ground.size(); ++i) {
            if (ground[i + 1].x < pc.p1.x || ground[i].x > pc.p2.x)
                continue;
            GroundCrossings(ground[i], ground[i + 1], pc, crossings);
        }
    }
    double xL = 0.0, xR = 0.0;
    auto depth = [&](double x) {
        const int q = slip.FindPiece(x);
        return q < 0 ? -1.0 : GroundMinusSlip(sec, slip.GetPiece(q), x);
    };
    auto area = [&](double a, double b) {
        return PolylineIntegral(ground, a, b) - SurfaceIntegral(slip, a, b);
    };
    auto height = [&](double x) {
        const int q = slip.FindPiece(x);
        return q < 0 ? 0.0 : slip.GetPiece(q).YAt(x);
    };
    if (!SlidingBody(crossings, depth, height, area, xL, xR))
        return SLICE_NOT_MADE;
    info.xLeft = xL;
    info.xRight = xR;
    info.yLeft = EndHeight(sec, slip, xL, false);
    info.yRight = EndHeight(sec, slip, xR, true);
    info.nDir = info.yLeft >= info.yRight ? 1 : -1;
    info.dChordL = std::hypot(xR - xL, info.yRight - info.yLeft);
    const int dir = info.nDir;

    // Structural boundaries: the ends, strip edges, piece joints, crossings of the surface with strip
    // lines, loads. The surface meets the ground nowhere between its ends: every slice lies below the ground.
    std::vector<double>& xs = scratch.aStruct;
    xs.assign({xL, xR});
    for (double x : sec.GetBreakX())
        if (x > xL && x < xR)
            xs.push_back(x);
    for (int q = 0; q + 1 < nPieces; ++q) {
        double x = slip.GetPiece(q).p2.x;
        if (x > xL && x < xR)
            xs.push_back(x);
    }
    {
        int j = sec.FindStrip(xL);
        int q = slip.FindPiece(xL);
        double x = xL;
        while (j >= 0 && j < sec.GetStripCount() && q >= 0 && q < nPieces && x < xR) {
            const CCalcSection::Strip& st = sec.GetStrip(j);
            const CCalcSlipPiece& pc = slip.GetPiece(q);
            double hi = std::min({st.x1, pc.p2.x, xR});
            double lo = std::max({st.x0, pc.p1.x, x});
            if (hi > lo) {
                for (int k = 0; k < st.nLineCount; ++k)
                    LineCrossings(sec.GetLine(st.nFirstLine + k), pc, lo, hi, xs);
            }
            if (st.x1 <= pc.p2.x)
                ++j;
            else
                ++q;
            x = hi;
        }
    }
    // The tension crack: from the head, the first place where the surface reaches the crack depth.
    if (p.HasCrack()) {
        const bool byLine = !(IsValidValue(p.dCrackDepth) && p.dCrackDepth > 0.0);
        auto below = [&](double x) { // > 0 where the surface lies deeper than the crack reaches
            double bottom;
            if (byLine) {
                const double t = (x - p.dCrackLineX1) / (p.dCrackLineX2 - p.dCrackLineX1);
                bottom = p.dCrackLineY1 + t * (p.dCrackLineY2 - p.dCrackLineY1);
            } else {
                bottom = sec.GroundY(x) - p.dCrackDepth;
            }
            const int q = slip.FindPiece(x);
            return q < 0 ? -1.0 : bottom - slip.GetPiece(q).YAt(x);
        };
        const double head = dir > 0 ? xL : xR, span = xR - xL;
        constexpr int kSteps = 2000;
        double a = head;
        for (int k = 1; k <= kSteps; ++k) {
            double b = head + dir * span * k / kSteps;
            if (below(b) >= 0.0) {
                for (int it = 0; it < 60; ++it) {
                    const double m = 0.5 * (a + b);
                    (below(m) >= 0.0 ? b : a) = m;
                }
                if (b > xL + 1e-9 && b < xR - 1e-9)
                    xCrack = b;
                break;
            }
            a = b;
        }
    }
    if (IsValidValue(xCrack))
        xs.push_back(xCrack);
    for (int i = 0; i < sec.GetLoadCount(); ++i) {
        const CCalcLoad& ld = sec.GetLoad(i);
        if (!ld.IsComplete() || ld.bPoint)
            continue;
        for (double x : {ld.dX1, ld.dX2})
            if (x > xL && x < xR)
                xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());

    // Regular division of the arc stretches, then merging of slices below the smallest width.
    double width = 0.0;
    if (p.nSliceCount > 0)
        width = (xR - xL) / p.nSliceCount;
    else if (p.bEnRegDist && p.dRegDist > 0.0)
        width = p.dRegDist;
    // (written through a pointer: room for every structural boundary, grown where a stretch is divided)
    std::vector<double>& bx = scratch.aX;
    if (bx.size() < xs.size())
        bx.resize(xs.size());
    double* out = bx.data();
    size_t nOut = 0;
    double prev = xs[0];
    out[nOut++] = prev;
    for (size_t i = 1; i < xs.size(); ++i) {
        double x = xs[i];
        if (x - prev <= 1e-9)
            continue;
        if (width > 0.0) {
            int q = slip.FindPiece(0.5 * (prev + x));
            if (q >= 0 && slip.GetPiece(q).bArc) {
                int k = (int)std::ceil((x - prev) / width - 1e-9);
                if (k > 1 && nOut + (size_t)k + (xs.size() - i) > bx.size()) {
                    bx.resize(nOut + (size_t)k + (xs.size() - i));
                    out = bx.data();
                }
                if (k > 1) {
                    DivideEvenly(prev, x, k, out + nOut);
                    nOut += (size_t)k - 1;
                }
            }
        }
        out[nOut++] = x;
        prev = x;
    }
    bx.resize(nOut);
    {
        // Merged from the head of the mass towards its toe, so that a mirrored section gives mirrored
        // slices.
        const double mn = std::max(p.dMinDist, 1e-9);
        const size_t count = bx.size();
        // (the last boundary kept, `kept`, is held apart from the array it is written to)
        size_t w = 1;
        // where every slice is at least the least width wide (the usual case) the walks below would keep
        // every boundary: they are skipped
        double narrow = 0.0; // 1 where some slice is narrower (or not a number)
        const double* const b = bx.data();
        const int last = (int)count - 1;
#pragma omp simd reduction(max : narrow)
        for (int i = 0; i < last; ++i)
            narrow = std::max(narrow, b[i + 1] - b[i] >= mn ? 0.0 : 1.0);
        const bool merge = narrow > 0.0;
        if (merge && dir > 0) {
            double kept = bx[0];
            for (size_t i = 1; i < count; ++i) {
                const double x = bx[i];
                if (x - kept >= mn || i + 1 == count) {
                    if (i + 1 == count && w > 1 && x - kept < mn)
                        --w;
                    bx[w++] = kept = x;
                }
            }
            bx.resize(w);
        } else if (merge) {
            // the same walk from the right end: the w-th kept boundary from the right is bx[count - w]; the
            // widths are the same differences as those of the mirrored boundaries, bit for bit
            double kept = bx[count - 1];
            for (size_t i = 1; i < count; ++i) {
                const double x = bx[count - 1 - i];
                if (kept - x >= mn || i + 1 == count) {
                    if (i + 1 == count && w > 1 && kept - x < mn)
                        --w;
                    bx[count - 1 - w++] = kept = x;
                }
            }
            bx.erase(bx.begin(), bx.end() - (std::ptrdiff_t)w);
        }
    }
    if (bx.size() < 2)
        return SLICE_NOT_MADE;
    return SLICE_OK;
}

int BuildSlices(const CCalcSection& sec, const CCalcSlipSurface& slipIn, const CCalcParams& p,
                std::vector<CSliceCore>& out, CSliceScratch& scratch, CSurfaceInfo& info,
                std::vector<std::vector<CSliceLayer>>* layers) {
    if (layers)
        layers->clear();
    info = CSurfaceInfo();
    if (!sec.IsPrepared() || slipIn.IsEmpty())
        return SLICE_NOT_MADE;

    // Ends below the ground are prolonged (drawn surfaces only; a circle must leave the ground itself).
    const CCalcSlipSurface* slip = &slipIn;
    CCalcSlipSurface extended;
    if (!slipIn.IsSingleArc()) {
        if (!Extend(sec, slipIn, extended))
            return SLICE_NOT_MADE;
        slip = &extended;
    }
    const int nPieces = slip->GetPieceCount();
    double xCrack = DVK_NODATA;
    if (const int code = SliceBoundaries(sec, *slip, p, scratch, info, xCrack); code != SLICE_OK)
        return code;
    const double xL = info.xLeft, xR = info.xRight;
    const int dir = info.nDir;
    const std::vector<double>& bx = scratch.aX;
    const int n = (int)bx.size() - 1;
    if (n < 1)
        return SLICE_NOT_MADE;
    // Slices of earlier calls are reused (only new ones are constructed); every field is written below.
    out.resize(n);
    if (layers)
        layers->resize(n);

    const double gw = p.dGammaW;
    int j = sec.FindStrip(xL);
    int q = slip->FindPiece(xL);
    double lenSum = 0.0;
    // Piece that holds x, searched from the current one in either direction (as StripAt).
    auto pieceAt = [&](int from, double x) {
        while (from > 0 && slip->GetPiece(from).p1.x > x)
            --from;
        while (from + 1 < nPieces && slip->GetPiece(from).p2.x < x)
            ++from;
        return from;
    };
    // Impounded water (kind 1): the reference-water-surface method (even variants) takes the soil below
    // the reservoir level WL buoyant, counts the pore water above max(WL, base) only and puts no load of
    // standing water on the slices; the fill-dam method (odd variants) is the general rule below with the
    // standing water always counted.
    const bool reservoir = p.nCalcKind == 1 && IsValidValue(p.dPondWL);
    const bool refSurface = reservoir && p.nTansuiType % 2 == 0;
    const bool pond = p.bEnableU && !refSurface && (!p.nNoCalcUoverGeo || reservoir);
    // The still-water level of the mass (StillWaterLevel): below it the soil is buoyed and only the pore
    // pressure above it counts; the reference-water-surface method takes WL instead.
    info.dStillWater = pond ? StillWaterLevel(sec, info) : DVK_NODATA;
    const double still = refSurface ? p.dPondWL : info.dStillWater;
    double nextBot = info.yLeft;
    for (int i = 0; i < n; ++i) {
        CSliceCore& s = out[i];
        const double xa = bx[i], xb = bx[i + 1];
        s.xL = xa;
        s.xR = xb;
        s.b = xb - xa;
        s.yTopL = sec.GetStrip(SideStrip(sec, j, xa, true)).ground.At(xa);
        s.yTopR = sec.GetStrip(SideStrip(sec, j, xb, false)).ground.At(xb);
        s.yBotL = nextBot;
        s.yBotR = i == n - 1 ? info.yRight : slip->GetPiece(pieceAt(q, xb)).YAt(xb);
        nextBot = s.yBotR;
        const double dy = s.yBotR - s.yBotL;
        s.l = std::sqrt(s.b * s.b + dy * dy);
        const double invL = 1.0 / s.l;
        s.cosA = s.b * invL;
        s.sinA = -dir * dy * invL;
        s.alpha = layers ? std::atan2(s.sinA, s.cosA) : 0.0;
        s.nArc = -1;
        s.Xc = s.Yc = s.R = DVK_NODATA;
        s.bVoid = s.bGyaku = s.bVarC = s.bCrack = false;
        s.nBaseStratum = -1;
        s.c = s.phi = s.tanPhi = 0.0;
        s.hw = -1.0;
        s.u = 0.0;
        s.wL = s.wR = DVK_NODATA;
        s.Ww = s.Wb = s.thrust = s.yThrust = 0.0;
        s.Aw = s.thetaP = s.P = s.sinTp = 0.0;
        s.Wwet = s.Asub = 0.0;
        s.cosTp = 1.0;
        for (int st = 0; st < 2; ++st)
            s.qvS[st] = s.qhS[st] = s.qvR[st] = s.qhR[st] = 0.0;
        lenSum += s.l;

        // Weight and centroid, strip by strip.
        double A = 0.0, W = 0.0, mx = 0.0, my = 0.0;
        double a = xa;
        while (a < xb - 1e-12) {
            while (j + 1 < sec.GetStripCount() && sec.GetStrip(j).x1 <= a + 1e-12)
                ++j;
            while (q + 1 < nPieces && slip->GetPiece(q).p2.x <= a + 1e-12)
                ++q;
            const CCalcSection::Strip& st = sec.GetStrip(j);
            const CCalcSlipPiece& pc = slip->GetPiece(q);
            double b = std::min({xb, st.x1, pc.p2.x});
            if (b <= a)
                b = xb;
            const double sa = (a == xa) ? s.yBotL : pc.YAt(a);
            const double sb = (b == xb) ? s.yBotR : pc.YAt(b);
            const int code =
                BandsAbove(sec, st, a, b, sa, sb,
                           [&](const CCalcSection::Band& band, const CStripLine& lo, const CStripLine& hi,
                               const Moments& m, double g) {
                               A += m.area;
                               W += g * m.area;
                               if (band.bWet) {
                                   s.Aw += m.area;
                                   s.Wwet += g * m.area;
                               }
                               mx += g * m.mx;
                               my += g * m.my;
                               if (layers) {
                                   auto& ls = (*layers)[i];
                                   auto it = std::find_if(ls.begin(), ls.end(), [&](const CSliceLayer& l) {
                                       return l.nStratum == band.nStratum && l.bMoist == !band.bWet;
                                   });
                                   if (it == ls.end()) {
                                       CSliceLayer l;
                                       l.nStratum = band.nStratum;
                                       l.bMoist = !band.bWet;
                                       l.dGamma = g;
                                       ls.push_back(l);
                                       it = ls.end() - 1;
                                   }
                                   it->dArea += m.area;
                                   it->dWeight += g * m.area;
                                   it->dGx += g * m.mx;
                                   it->dGy += g * m.my;
                                   if (a == xa)
                                       it->dHtLeft += std::max(0.0, hi.At(a) - std::max(lo.At(a), sa));
                                   if (b == xb)
                                       it->dHtRight += std::max(0.0, hi.At(b) - std::max(lo.At(b), sb));
                               }
                           });
            if (code != SLICE_OK)
                return code;
            a = b;
        }
        s.A = A;
        s.W = W;
        if (W > 0.0) {
            s.Gx = mx / W;
            s.Gy = my / W;
        } else {
            s.Gx = 0.5 * (xa + xb);
            s.Gy = 0.25 * (s.yTopL + s.yTopR + s.yBotL + s.yBotR);
        }
        if (layers) {
            for (CSliceLayer& l : (*layers)[i]) {
                if (l.dWeight > 0.0) {
                    l.dGx /= l.dWeight;
                    l.dGy /= l.dWeight;
                }
            }
            std::sort((*layers)[i].begin(), (*layers)[i].end(),
                      [](const CSliceLayer& u, const CSliceLayer& v) { return u.dGy > v.dGy; });
        }

        // Base: the surface under the slice middle, its stratum, strength, pore pressure and arc. (The
        // chord middle would put a sliver whose both sides lie on the ground on the ground itself.)
        const double xm = 0.5 * (xa + xb);
        const int qm = pieceAt(q, xm);
        const CCalcSlipPiece& pm = slip->GetPiece(qm);
        const double ym = pm.YAt(xm);
        s.Ax = xm;
        s.Ay = ym;
        s.nPiece = qm;
        s.nStrengthType = pm.nStrengthType;
        if (pm.bArc) {
            s.nArc = pm.nArcIndex;
            s.Xc = pm.dXc;
            s.Yc = pm.dYc;
            s.R = pm.dR;
        }
        const int jm = StripAt(sec, j, xm);
        const CCalcSection::Strip& sm = sec.GetStrip(jm);
        const double gm = sm.ground.At(xm);
        if (ym >= gm - 1e-12) {
            s.bVoid = true;
        } else {
            CBaseStrength bs;
            if (const int code = BaseStrength(sec, p, sm, xm, ym, s.nStrengthType, bs); code != SLICE_OK)
                return code;
            s.nBaseStratum = bs.nStratum;
            SetBaseStrength(s, bs);
            if (bs.bMissingRev)
                info.bMissingRev = true;
        }
        if (sm.bHasWater) {
            double w = sm.water.At(xm);
            const CCalcSection::Strip& sa = sec.GetStrip(StripAt(sec, j, xa));
            const CCalcSection::Strip& sb = sec.GetStrip(StripAt(sec, j, xb));
            s.wL = sa.bHasWater ? sa.water.At(xa) : DVK_NODATA;
            s.wR = sb.bHasWater ? sb.water.At(xb) : DVK_NODATA;
            if (w > gm && p.nNoCalcUoverGeo)
                w = ym; // water above the ground excluded: no pore pressure here
            s.hw = w - ym;
            if (s.hw > 0.0 && p.bEnableU && !s.bVoid)
                s.u = gw * (IsValidValue(still) ? std::max(0.0, w - std::max(ym, still)) : s.hw);
            if (s.Aw > 0.0 && IsValidValue(s.wL) && IsValidValue(s.wR)) {
                const double t = -dir * (s.wR - s.wL) / s.b, h = std::sqrt(1.0 + t * t);
                s.sinTp = t / h;
                s.cosTp = 1.0 / h;
                s.thetaP = layers ? std::atan(t) : 0.0;
                s.P = gw * s.Aw * s.sinTp;
            }
            if (pond) {
                // The column of standing water above the ground (above the base where the surface runs
                // above the ground) lies on the slice, as far as it rises above the still-water level.
                const double lo = IsValidValue(still) ? still : -1e300;
                Moments m;
                Trap(xa, xb, std::max({sm.ground.At(xa), s.yBotL, lo}),
                     std::max({sm.ground.At(xb), s.yBotR, lo}), sm.water.At(xa), sm.water.At(xb), m);
                s.Ww = gw * m.area;
            }
        }

        // The soil below a level: ∫(level - base)+ minus the standing water ∫(level - ground)+.
        auto soilBelow = [&](double level) {
            Moments below, above;
            Trap(xa, xb, s.yBotL, s.yBotR, level, level, below);
            Trap(xa, xb, s.yTopL, s.yTopR, level, level, above);
            return std::max(0.0, below.area - above.area);
        };
        if (refSurface && !s.bVoid && s.W > 0.0)
            s.W = std::max(0.0, s.W - gw * soilBelow(p.dPondWL)); // buoyancy of the soil below WL
        else if (IsValidValue(still) && !s.bVoid && s.W > 0.0)
            s.Wb = gw * std::min(s.Aw, soilBelow(still)); // buoyancy of the wet soil below still water
        if (p.nCalcKind == 7 && IsValidValue(p.dPondWL) && !s.bVoid)
            s.Asub = std::min(s.Aw, soilBelow(p.dPondWL));

        // Loads on the slice.
        for (int li = 0; li < sec.GetLoadCount(); ++li) {
            const CCalcLoad& ld = sec.GetLoad(li);
            if (!ld.IsComplete())
                continue;
            double Q = 0.0;
            if (ld.bPoint) {
                if (ld.dX1 >= xa && (ld.dX1 < xb || (i == n - 1 && ld.dX1 <= xb)))
                    Q = ld.dQ1;
            } else {
                double lo = std::max(ld.dX1, xa), hi = std::min(ld.dX2, xb);
                if (hi > lo) {
                    double k = (ld.dQ2 - ld.dQ1) / (ld.dX2 - ld.dX1);
                    Q = 0.5 * ((ld.dQ1 + k * (lo - ld.dX1)) + (ld.dQ1 + k * (hi - ld.dX1))) * (hi - lo);
                }
            }
            if (Q == 0.0)
                continue;
            const double th = ld.dAngle * kPi / 180.0;
            const double qv = Q * std::cos(th), qh = dir * Q * std::sin(th);
            for (int st = 0; st < 2; ++st) {
                if ((st == 0 && !ld.bOrdinary) || (st == 1 && !ld.bSeismic))
                    continue;
                if (ld.bSliding) {
                    s.qvS[st] += qv;
                    s.qhS[st] += qh;
                } else {
                    s.qvR[st] += qv;
                    s.qhR[st] += qh;
                }
            }
        }
    }

    // A horizontal force q (positive in the direction of movement) at height y on slice s: kept as the
    // resultant of its thrusts.
    auto addThrust = [](CSliceCore& s, double q, double y) {
        const double sum = s.thrust + q;
        s.yThrust = s.thrust == 0.0 ? y : (std::abs(sum) > 1e-12 ? (s.thrust * s.yThrust + q * y) / sum : y);
        s.thrust = sum;
    };
    // Standing water outside the mass pushes on its ends: ½·gamma_w·h², at h/3 above the end of the
    // surface (the ground, or where the surface leaves through a vertical face), inwards; less the part
    // below the still-water level (h0 of h), which the buoyancy holds: ½·gamma_w·(h² - h0²) at
    // (h³ - h0³) / (3·(h² - h0²)) above the end.
    if (pond) {
        for (int e = 0; e < 2; ++e) {
            const double x = e == 0 ? xL : xR;
            const CCalcSection::Strip& st = sec.GetStrip(StripAt(sec, 0, x));
            if (!st.bHasWater)
                continue;
            const double g = e == 0 ? info.yLeft : info.yRight, h = st.water.At(x) - g;
            const double h0 = IsValidValue(still) ? std::clamp(still - g, 0.0, std::max(h, 0.0)) : 0.0;
            if (h <= 0.0 || h - h0 <= 1e-12)
                continue;
            const double f = 0.5 * gw * (h * h - h0 * h0);
            addThrust(out[e == 0 ? 0 : n - 1], (e == 0 ? dir : -dir) * f,
                      g + (h * h * h - h0 * h0 * h0) / (3.0 * (h * h - h0 * h0)));
        }
    }

    // Crack slices: those on the head side of the crack; the water in the crack pushes the slice below it.
    if (IsValidValue(xCrack)) {
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            CSliceCore& s = out[i];
            s.bCrack = dir > 0 ? s.xR <= xCrack + 1e-9 : s.xL >= xCrack - 1e-9;
            if (s.bCrack) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        const int next = dir > 0 ? last + 1 : first - 1; // the slice on the toe side of the crack
        if (first >= 0 && next >= 0 && next < n) {
            info.nCrackFirst = first;
            info.nCrackLast = last;
            info.xCrack = xCrack;
            info.yCrackTop = sec.GroundY(xCrack);
            info.yCrackBottom = dir > 0 ? out[last].yBotR : out[first].yBotL;
            info.dCrackH = std::max(0.0, info.yCrackTop - info.yCrackBottom);
            double hw = 0.0;
            if (p.bEnableU) {
                if (IsValidValue(p.dCrackWater))
                    hw = p.dCrackWater;
                else if (IsValidValue(sec.WaterY(xCrack)))
                    hw = sec.WaterY(xCrack) - info.yCrackBottom;
            }
            info.dCrackHw = std::clamp(hw, 0.0, info.dCrackH);
            info.dCrackQ = 0.5 * gw * info.dCrackHw * info.dCrackHw;
            info.dCrackYQ = info.yCrackBottom + info.dCrackHw / 3.0;
            if (info.dCrackQ > 0.0)
                addThrust(out[next], info.dCrackQ, info.dCrackYQ);
            // the crack block's soil: the stratum at the crack bottom
            const CSliceCore& kb = out[dir > 0 ? last : first];
            info.dCrackC = kb.c;
            info.dCrackPhi = kb.phi;
            info.dCrackGamma = kb.nBaseStratum >= 0 ? sec.GetStratum(kb.nBaseStratum).dGammaT : 0.0;
            info.dEaN = CrackEarthPressure(info, 0.0, &info.dKa);
            if (p.CrackHolds()) {
                for (int i = first; i <= last; ++i) {
                    if (const int code = CrackStrength(sec, p, out[i]); code != SLICE_OK)
                        return code;
                }
            }
        } else {
            for (int i = 0; i < n; ++i)
                out[i].bCrack = false;
        }
    }

    for (int i = 0; i <= n; ++i) {
        const double y = i == 0 ? out[0].yBotL : (i == n ? out[n - 1].yBotR : out[i].yBotL);
        AddDepth(info, bx[i], y, i == n ? out[n - 1].yTopR : out[i].yTopL);
    }
    info.dLength = lenSum;
    return SLICE_OK;
}

bool CompactApplies(const CCalcSection& sec, const CCalcParams& p, int strengthType) {
    // R/a correction (3) weights only the arc zones of a surface with a straight part: on a circle it is
    // Fellenius
    const bool kind = p.nCalcKind == 0 || p.nCalcKind == 2 || p.nCalcKind == 3 || p.nCalcKind == 4 ||
                      p.nCalcKind == 8 || p.nCalcKind == 9 || (p.nCalcKind == 5 && p.nJanbuType != 1);
    return kind && sec.IsPrepared() && !p.HasCrack() && !sec.HasLoads() && !sec.HasGyakuStratum() &&
           strengthType >= 2 && strengthType <= 5 &&
           !(p.bEnableU && !p.nNoCalcUoverGeo && sec.HasStandingWater());
}

void CCompactSlices::Resize(int count) {
    n = count;
    for (std::vector<double>* v : {&x, &yTop, &yBot})
        v->resize((size_t)n + 1);
    for (std::vector<double>* v : {&b, &l, &cosA, &sinA, &W, &arm, &c, &tanPhi, &u, &ym, &voided})
        v->resize((size_t)n);
}

// Over the boundaries xs/ys of a circle (xc, yc, r² = r2): each slice's width b, base length l and base
// inclination (cosA, sinA from the chord, sinA signed by `down`) and the arc under its middle (as
// CCalcSlipPiece::YAt: 0 where the root would be negative). One loop without branches the compiler
// vectorises.
static void ChordsAndMiddles(const double* __restrict xs, const double* __restrict ys, int n, double down,
                             double xc, double yc, double r2, double* __restrict b, double* __restrict l,
                             double* __restrict cosA, double* __restrict sinA, double* __restrict ym) {
    for (int i = 0; i < n; ++i) {
        const double w = xs[i + 1] - xs[i], dy = ys[i + 1] - ys[i];
        const double len = std::sqrt(w * w + dy * dy);
        const double invL = 1.0 / len;
        b[i] = w;
        l[i] = len;
        cosA[i] = w * invL;
        sinA[i] = down * dy * invL;
        const double dm = 0.5 * (xs[i] + xs[i + 1]) - xc, h = r2 - dm * dm;
        ym[i] = yc - std::sqrt(h > 0.0 ? h : 0.0);
    }
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define DVK_SLICER_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DVK_SLICER_CLONES
#endif

namespace {
// The band over slice s: its bottom (as BandsAbove takes it: the higher of its lower line and the arc) and
// top at both sides, the slice's width, the band's area, and whether it is at least 0 thick at both sides
// (whole) or at most 0 at both (none).
struct BandCut {
    double Ba, Bb, Ta, Tb, w, area;
    bool whole, none;
};
[[gnu::always_inline]] inline BandCut CutBand(const double* __restrict x, const double* __restrict yBot,
                                              int s, CStripLine lo, CStripLine hi) {
    const double a = x[s], b = x[s + 1];
    const double la = lo.At(a), lb = lo.At(b), sa = yBot[s], sb = yBot[s + 1];
    const double Ba = la < sa ? sa : la, Bb = lb < sb ? sb : lb, Ta = hi.At(a), Tb = hi.At(b);
    const double ta = Ta - Ba, tb = Tb - Bb, w = b - a;
    return {Ba, Bb, Ta, Tb, w, w * 0.5 * (ta + tb), ta >= 0.0 && tb >= 0.0, ta <= 0.0 && tb <= 0.0};
}
} // namespace

// One band (lines lo, hi, unit weight g) of a strip over the slices [i, e) that lie inside it: adds its
// weight and its moment about y = 0 to W and My (null: not wanted) as Trap gives them where no clip applies
// (the band at least 0 thick at both sides of a slice, or at most 0 at both: nothing), without Trap's
// divisions. Returns how many slices the band crosses inside (thicker than 0 at one side, thinner at the
// other, or not a number): those it leaves for the caller to take with Trap. Element by element without
// branches, built for AVX2 where the machine has it; every build gives the same values.
DVK_SLICER_CLONES static int BandOverRun(const double* __restrict x, const double* __restrict yBot, int i,
                                         int e, CStripLine lo, CStripLine hi, double g, double* __restrict W,
                                         double* __restrict My) {
    int left = 0;
    if (!My) {
#pragma omp simd reduction(+ : left)
        for (int s = i; s < e; ++s) {
            const BandCut c = CutBand(x, yBot, s, lo, hi);
            W[s] += g * (c.whole && c.area > 0.0 ? c.area : 0.0);
            left += (c.whole || c.none) ? 0 : 1;
        }
        return left;
    }
#pragma omp simd reduction(+ : left)
    for (int s = i; s < e; ++s) {
        const BandCut c = CutBand(x, yBot, s, lo, hi);
        const double my =
            c.w * ((c.Ta * c.Ta + c.Ta * c.Tb + c.Tb * c.Tb) - (c.Ba * c.Ba + c.Ba * c.Bb + c.Bb * c.Bb)) /
            6.0;
        const bool has = c.whole && c.area > 0.0; // (adding 0 where not leaves the sums as they are)
        W[s] += g * (has ? c.area : 0.0);
        My[s] += g * (has ? my : 0.0);
        left += (c.whole || c.none) ? 0 : 1;
    }
    return left;
}

int BuildCircleSlices(const CCalcSection& sec, const CCalcSlipSurface& circle, const CCalcParams& p,
                      CCompactSlices& cs, CSliceScratch& scratch, CSurfaceInfo& info) {
    info = CSurfaceInfo();
    cs.n = 0;
    if (!sec.IsPrepared() || !circle.IsSingleArc())
        return SLICE_NOT_MADE;
    double xCrack;
    if (const int code = SliceBoundaries(sec, circle, p, scratch, info, xCrack); code != SLICE_OK)
        return code;
    const std::vector<double>& bx = scratch.aX;
    const int n = (int)bx.size() - 1;
    cs.Resize(n);
    if (scratch.aBand.size() < (size_t)n)
        scratch.aBand.resize((size_t)n);
    const CCalcSlipPiece& pc = circle.GetPiece(0);
    const int nStrips = sec.GetStripCount();
    const int dir = info.nDir;
    double* const x = cs.x.data();
    double* const yTop = cs.yTop.data();
    double* const yBot = cs.yBot.data();
    std::copy(bx.begin(), bx.end(), x);

    // Boundaries: the ground strip by strip (a boundary on a strip edge takes the strip on its left), the
    // arc in one loop without branches.
    for (int k = 0, j = sec.FindStrip(x[0]); k <= n;) {
        while (j + 1 < nStrips && sec.GetStrip(j).x1 < x[k])
            ++j;
        const double x1 = sec.GetStrip(j).x1;
        const bool last = j + 1 >= nStrips;
        int end = k + 1;
        while (end <= n && (last || !(x1 < x[end])))
            ++end;
        const CStripLine ground = sec.GetStrip(j).ground;
#pragma omp simd
        for (int q = k; q < end; ++q)
            yTop[q] = ground.At(x[q]);
        k = end;
    }
    const double xc = pc.dXc, yc = pc.dYc, r2 = pc.dR * pc.dR;
    for (int k = 1; k < n; ++k) {
        // inside the ends the circle stands at least the least width away from its extreme x: h > 0 but
        // for rounding, which abs() keeps out of the square root
        const double dx = x[k] - xc;
        yBot[k] = yc - std::sqrt(std::abs(r2 - dx * dx));
    }
    yBot[0] = info.yLeft;
    yBot[n] = info.yRight;
    // Widths, base lengths and the base inclination (from the chord), slice by slice without branches.
    ChordsAndMiddles(x, yBot, n, -dir, xc, yc, r2, cs.b.data(), cs.l.data(), cs.cosA.data(), cs.sinA.data(),
                     cs.ym.data());
    const double* const l = cs.l.data();
    const double* const ymid = cs.ym.data();
    double lenSum = 0.0;
#pragma omp simd reduction(+ : lenSum)
    for (int i = 0; i < n; ++i)
        lenSum += l[i];

    // Weight and its centroid height, then the base: stratum, strength and pore pressure. A run of slices
    // inside one strip takes each band of the strip over the whole run (a loop without branches that
    // vectorises); a slice across strip edges walks the strips. The strength of a stratum is looked up once
    // unless it grows with depth.
    const double gw = p.dGammaW;
    int lastStratum = -1;
    bool lastVaries = false; // whether the strength of lastStratum depends on the elevation
    CBaseStrength lastStrength;
    auto strengthAt = [&](int stratum, double ym) { // lastStrength for a base in `stratum` at ym
        if (stratum < 0 || stratum != lastStratum || lastVaries) {
            if (const int code = StratumStrength(sec, p, stratum, ym, pc.nStrengthType, lastStrength);
                code != SLICE_OK)
                return code;
            lastStratum = stratum;
            lastVaries = StrengthVaries(sec, stratum, pc.nStrengthType);
        }
        return (int)SLICE_OK;
    };
    double* const Wt = cs.W.data();
    double* const My = cs.arm.data(); // the moment, turned into the arm below
    // (the arm only where a state shakes the mass: else it is never read)
    const bool shaken = p.IsSeismicComputed() && p.dKh != 0.0;
    auto weightOf = [&](int i, int& j) { // slice i strip by strip from strip j
        const double xa = x[i], xb = x[i + 1];
        double W = 0.0, my = 0.0;
        for (double a = xa; a < xb - 1e-12;) {
            while (j + 1 < nStrips && sec.GetStrip(j).x1 <= a + 1e-12)
                ++j;
            const CCalcSection::Strip& st = sec.GetStrip(j);
            double e = std::min({xb, st.x1, pc.p2.x});
            if (e <= a)
                e = xb;
            const double sa = (a == xa) ? yBot[i] : pc.YAt(a);
            const double sb = (e == xb) ? yBot[i + 1] : pc.YAt(e);
            const int code = BandsAbove(sec, st, a, e, sa, sb,
                                        [&](const CCalcSection::Band&, const CStripLine&, const CStripLine&,
                                            const Moments& m, double g) {
                                            W += g * m.area;
                                            my += g * m.my;
                                        });
            if (code != SLICE_OK)
                return code;
            a = e;
        }
        Wt[i] = W;
        My[i] = my;
        return (int)SLICE_OK;
    };
    auto baseOf = [&](int i, int j) { // the base of slice i, whose weight ended in strip j
        const double xm = 0.5 * (x[i] + x[i + 1]);
        const double ym = ymid[i];
        const CCalcSection::Strip& sm = sec.GetStrip(StripAt(sec, j, xm));
        const double gm = sm.ground.At(xm);
        const bool isVoid = ym >= gm - 1e-12;
        cs.voided[i] = isVoid ? 1.0 : 0.0;
        cs.c[i] = cs.tanPhi[i] = cs.u[i] = 0.0;
        if (isVoid)
            return (int)SLICE_OK;
        if (const int code = strengthAt(StratumAt(sec, sm, xm, ym), ym); code != SLICE_OK)
            return code;
        const CBaseStrength& bs = lastStrength;
        cs.c[i] = bs.c;
        cs.tanPhi[i] = bs.tanPhi;
        if (sm.bHasWater && p.bEnableU) {
            double w = sm.water.At(xm);
            if (w > gm && p.nNoCalcUoverGeo)
                w = ym; // water above the ground excluded: no pore pressure here
            if (w - ym > 0.0)
                cs.u[i] = gw * (w - ym);
        }
        return (int)SLICE_OK;
    };
    auto basesOfRun = [&](int i, int e, int j) { // the bases of the run [i, e) in strip j
        const CCalcSection::Strip& sm = sec.GetStrip(j);
        const double xFirst = 0.5 * (x[i] + x[i + 1]), xLast = 0.5 * (x[e - 1] + x[e]);
        if (StripAt(sec, j, xFirst) != j || StripAt(sec, j, xLast) != j) { // a middle in another strip
            for (int s = i; s < e; ++s)
                if (const int code = baseOf(s, j); code != SLICE_OK)
                    return code;
            return (int)SLICE_OK;
        }
        // the middles' ground, the void slices and the pore pressure over the run without branches, as
        // baseOf takes them; then the strength of each base with mass
        double* const isVoid = cs.voided.data();
        double* const c = cs.c.data();
        double* const tanPhi = cs.tanPhi.data();
        double* const u = cs.u.data();
        const CStripLine ground = sm.ground, water = sm.water;
        const bool wet = sm.bHasWater && p.bEnableU, dryAbove = p.nNoCalcUoverGeo != 0;
#pragma omp simd
        for (int s = i; s < e; ++s) {
            const double xm = 0.5 * (x[s] + x[s + 1]);
            isVoid[s] = ymid[s] >= ground.At(xm) - 1e-12 ? 1.0 : 0.0;
        }
        if (wet) {
#pragma omp simd
            for (int s = i; s < e; ++s) {
                const double xm = 0.5 * (x[s] + x[s + 1]), ym = ymid[s], gm = ground.At(xm);
                const double wl = water.At(xm), w = wl > gm && dryAbove ? ym : wl;
                u[s] = isVoid[s] == 0.0 && w - ym > 0.0 ? gw * (w - ym) : 0.0;
            }
        } else {
            std::fill(u + i, u + e, 0.0);
        }
        // The strength: where every base with mass lies in the one band of the strip (the usual case), one
        // lookup for the run (at its first base with mass, where the walk slice by slice below would look it
        // up first) unless the strength grows with depth.
        bool walk = true;
        if (sm.nLineCount == 2) {
            const CStripLine lo = sec.GetLine(sm.nFirstLine), hi = sec.GetLine(sm.nFirstLine + 1);
            double outside = 0.0; // 1 where a base with mass lies outside the band
#pragma omp simd reduction(max : outside)
            for (int s = i; s < e; ++s) {
                const double xm = 0.5 * (x[s] + x[s + 1]), y = ymid[s] + 1e-9;
                const double in = y >= lo.At(xm) && y < hi.At(xm) ? 1.0 : 0.0;
                outside = std::max(outside, 1.0 - std::max(in, isVoid[s])); // (neither inside nor void)
            }
            int first = i;
            while (first < e && isVoid[first] != 0.0)
                ++first;
            if (outside == 0.0 && first < e) {
                if (const int code = strengthAt(sec.GetBand(sm.nFirstBand).nStratum, ymid[first]);
                    code != SLICE_OK)
                    return code;
                walk = lastVaries;
            }
            if (!walk) {
                const double cRun = lastStrength.c, tanRun = lastStrength.tanPhi;
#pragma omp simd
                for (int s = i; s < e; ++s) {
                    c[s] = isVoid[s] != 0.0 ? 0.0 : cRun;
                    tanPhi[s] = isVoid[s] != 0.0 ? 0.0 : tanRun;
                }
                return (int)SLICE_OK;
            }
        }
        // the band of each base (as StratumAt: the first band that holds it, -1 none), band by band
        int* const bandOf = scratch.aBand.data();
        std::fill(bandOf + i, bandOf + e, -1);
        for (int k = 0; k + 1 < sm.nLineCount; ++k) {
            const CStripLine lo = sec.GetLine(sm.nFirstLine + k), hi = sec.GetLine(sm.nFirstLine + k + 1);
#pragma omp simd
            for (int s = i; s < e; ++s) {
                const double xm = 0.5 * (x[s] + x[s + 1]), y = ymid[s] + 1e-9;
                bandOf[s] = bandOf[s] < 0 && y >= lo.At(xm) && y < hi.At(xm) ? k : bandOf[s];
            }
        }
        for (int s = i; s < e; ++s) {
            c[s] = tanPhi[s] = 0.0;
            if (isVoid[s] != 0.0)
                continue;
            const double ym = ymid[s];
            const int stratum = bandOf[s] < 0 ? -1 : sec.GetBand(sm.nFirstBand + bandOf[s]).nStratum;
            if (const int code = strengthAt(stratum, ym); code != SLICE_OK)
                return code;
            c[s] = lastStrength.c;
            tanPhi[s] = lastStrength.tanPhi;
        }
        return (int)SLICE_OK;
    };
    for (int i = 0, j = sec.FindStrip(x[0]); i < n;) {
        while (j + 1 < nStrips && sec.GetStrip(j).x1 <= x[i] + 1e-12)
            ++j;
        const CCalcSection::Strip& st = sec.GetStrip(j);
        // the run [i, e): slices that end inside strip j and the arc, as weightOf would take them in one step
        const double stripEnd = st.x1, arcEnd = pc.p2.x;
        const bool lastStrip = j + 1 >= nStrips;
        int e = i;
        while (e < n && x[e] < x[e + 1] - 1e-12 && x[e + 1] <= stripEnd && x[e + 1] <= arcEnd &&
               (e == i || lastStrip || !(stripEnd <= x[e] + 1e-12)))
            ++e;
        // a band with a stratum but no unit weight: weightOf, slice by slice, reports it where it is cut
        bool runOk = e > i;
        for (int k = 0; runOk && k + 1 < st.nLineCount; ++k) {
            const CCalcSection::Band& band = sec.GetBand(st.nFirstBand + k);
            runOk = band.nStratum < 0 || IsValidValue(band.dGamma);
        }
        if (runOk) {
            std::fill(Wt + i, Wt + e, 0.0);
            std::fill(My + i, My + e, 0.0);
            for (int k = 0; k + 1 < st.nLineCount; ++k) {
                const CCalcSection::Band& band = sec.GetBand(st.nFirstBand + k);
                if (band.nStratum < 0)
                    continue;
                const CStripLine lo = sec.GetLine(st.nFirstLine + k), hi = sec.GetLine(st.nFirstLine + k + 1);
                const double g = band.dGamma;
                if (BandOverRun(x, yBot, i, e, lo, hi, g, Wt, shaken ? My : nullptr) == 0)
                    continue;
                for (int s = i; s < e; ++s) { // the slices the band crosses inside: clipped by Trap
                    const double la = lo.At(x[s]), lb = lo.At(x[s + 1]), sa = yBot[s], sb = yBot[s + 1];
                    const double Ba = la < sa ? sa : la, Bb = lb < sb ? sb : lb;
                    const double ta = hi.At(x[s]) - Ba, tb = hi.At(x[s + 1]) - Bb;
                    if ((ta >= 0.0 && tb >= 0.0) || (ta <= 0.0 && tb <= 0.0))
                        continue;
                    Moments m;
                    Trap(x[s], x[s + 1], Ba, Bb, hi.At(x[s]), hi.At(x[s + 1]), m);
                    const bool has = m.area > 0.0;
                    Wt[s] += g * (has ? m.area : 0.0);
                    My[s] += g * (has ? m.my : 0.0);
                }
            }
            if (const int code = basesOfRun(i, e, j); code != SLICE_OK)
                return code;
            i = e;
        } else {
            for (const int last = std::max(e, i + 1); i < last; ++i) {
                if (const int code = weightOf(i, j); code != SLICE_OK)
                    return code;
                if (const int code = baseOf(i, j); code != SLICE_OK)
                    return code;
            }
        }
    }
    double* __restrict const arm = cs.arm.data();
    const double* __restrict const W = cs.W.data();
    double wSum = 0.0;
    for (int i = 0; i < n; ++i)
        wSum += W[i];
    cs.wSum = wSum;
    const double R = pc.dR;
    if (shaken)
        for (int i = 0; i < n; ++i) // a slice without mass has no seismic force, whatever its arm
            arm[i] = (yc - arm[i] / std::max(W[i], 1e-300)) / R;
    // Depths below the ground and below the chord (as AddDepth), over the boundaries; the chord's division
    // once for the greatest (the same quotient: the division by a length keeps the order)
    {
        double maxDepth = info.dMaxDepth, chordMost = -1e300;
        const double xL = info.xLeft, yL = info.yLeft, dx = info.xRight - info.xLeft,
                     dy = info.yRight - info.yLeft;
#pragma omp simd reduction(max : maxDepth, chordMost)
        for (int k = 0; k <= n; ++k) {
            maxDepth = std::max(maxDepth, yTop[k] - yBot[k]);
            chordMost = std::max(chordMost, (x[k] - xL) * dy - (yBot[k] - yL) * dx);
        }
        info.dMaxDepth = maxDepth;
        info.dChordDepth = std::max(info.dChordDepth, chordMost / info.dChordL);
    }
    info.dLength = lenSum;
    return SLICE_OK;
}

CLeastMass LeastMass(const CCalcSection& sec) {
    const auto& g = sec.GetGround();
    CLeastMass m;
    if (g.size() < 2)
        return m;
    const auto [lo, hi] = std::minmax_element(g.begin(), g.end(),
                                              [](const CDPoint2& a, const CDPoint2& b) { return a.y < b.y; });
    const double H = std::max(hi->y - lo->y, 0.05 * (g.back().x - g.front().x));
    double gamma = 0.0;
    for (int i = 0; i < sec.GetStratumCount(); ++i)
        for (double v : {sec.GetStratum(i).dGammaT, sec.GetStratum(i).dGammaSat})
            if (IsValidValue(v))
                gamma = std::max(gamma, v);
    m.dDepth = 0.01 * H;
    m.dWeight = 0.001 * gamma * H * H;
    return m;
}

double CrackEarthPressure(const CSurfaceInfo& info, double kh, double* K) {
    const double phi = info.dCrackPhi * kPi / 180.0, th = std::atan(kh);
    const double r = std::max(0.0, std::sin(phi) * std::sin(phi - th) / std::cos(th));
    const double d = 1.0 + std::sqrt(r);
    const double k = std::cos(phi - th) * std::cos(phi - th) / (std::cos(th) * std::cos(th) * d * d);
    if (K)
        *K = k;
    const double H = info.dCrackH;
    return std::max(0.0, 0.5 * k * info.dCrackGamma * H * H - 2.0 * info.dCrackC * H * std::sqrt(k));
}

} // namespace dvkcalc
