// Safety factors of the calculation kinds from built slices (see SliceEngine.h for the equations).
#include "SliceEngine.h"

#include <algorithm>
#include <cmath>

namespace dvkcalc {
namespace {

enum Family { FELLENIUS, MODIFIED, BISHOP, JANBU, RESIDENTIAL, PORT, NONE };

Family FamilyOf(const CCalcParams& p) {
    switch (p.nCalcKind) {
    case 0:
    case 3:
    case 9:
        return FELLENIUS;
    case 2:
    case 8:
        return MODIFIED;
    case 1:
        // ponding variants: 0/1 Fellenius, 2-5 modified Fellenius (road earthwork for 4/5)
        if (p.nTansuiType < 0 || p.nTansuiType > 5)
            return NONE;
        return p.nTansuiType <= 1 ? FELLENIUS : MODIFIED;
    case 4:
        return BISHOP;
    case 5:
        return JANBU;
    case 6:
        // "SHIN-Janbu法": Janbu's force equilibrium with f0 = 1 on a mass with a head crack
        return p.HasCrack() && p.nShinJanbuType >= 0 && p.nShinJanbuType <= 3 ? JANBU : NONE;
    case 7:
        return PORT;
    case 10:
        return RESIDENTIAL;
    default:
        return NONE;
    }
}

// Sliding force of the water thrust on an end slice: its moment about the centre over R on an arc, its
// component along the base on a straight piece.
inline double ThrustDrive(const CSliceCore& s) {
    if (s.thrust == 0.0)
        return 0.0;
    return s.thrust * ((s.nArc >= 0 && s.R > 0.0) ? (s.Yc - s.yThrust) / s.R : s.cosA);
}

// SHIN-Janbu types 0 and 2 take the crack block out of the mass and put its earth pressure on the face.
inline bool RemovesCrackBlock(const CCalcParams& p) {
    return p.nCalcKind == 6 && (p.nShinJanbuType == 0 || p.nShinJanbuType == 2);
}

// Horizontal force on the crack face of a removed crack block (its active earth pressure), else 0.
inline double CrackFaceForce(const CCalcParams& p, const CSurfaceInfo& info, double kh) {
    return RemovesCrackBlock(p) && info.nCrackFirst >= 0 ? CrackEarthPressure(info, kh) : 0.0;
}

inline bool IsFreeGroundwater(const CCalcParams& p) {
    return p.nCalcKind == 5 && p.nJanbuType == 1;
}

// Janbu type 1: below the water level the buoyant weight and no pore pressure, and the seepage force P
// parallel to the water level; W' + P·sin(thetaP) bears on the base, P·cos(thetaP) drives. Standing water
// above the ground adds nothing (it is in balance with the buoyancy). num: c·b + (W' + P·sin)·tan phi;
// drive: (W' + P·sin)·tan a + P·cos + kh·W.
inline void JanbuFreeWater(const CCalcParams& p, const CSliceCore& s, int st, double kh, double c,
                           double tanPhi, double& num, double& drive) {
    const double we = s.W - p.dGammaW * s.Aw + s.P * s.sinTp + s.qvS[st];
    num = c * s.b + (we + s.qvR[st]) * tanPhi;
    drive = we * s.sinA / s.cosA + s.qhS[st] + s.P * s.cosTp + kh * s.W;
}

} // namespace

bool KindComputable(const CCalcParams& p) {
    return FamilyOf(p) != NONE;
}

PortWeights PortWeightsOf(const CCalcParams& p, const CSliceCore& s) {
    PortWeights w;
    const double gw = p.dGammaW;
    w.effective = s.W - gw * s.Aw; // gamma_sat - gamma_w below the water level
    w.drive = s.W - gw * s.Asub;   // and below WL; gamma_sat between the two
    w.seismic = (s.W - s.Wwet) + PortLambda(p) * (s.Wwet - gw * s.Aw);
    return w;
}

double PortLambda(const CCalcParams& p) {
    return IsValidValue(p.dPondLambda) && p.dPondLambda > 0.0 ? p.dPondLambda : 1.0;
}

std::vector<CDPoint2> PortWaterLine(const CCalcSection& sec, const CCalcParams& p) {
    if (p.bEnableU)
        return sec.GetWaterLevel();
    if (!IsValidValue(p.dPondWL))
        return {};
    return RaiseWaterLine({}, p.dPondWL, sec.GroundLeft(), sec.GroundRight());
}

namespace {

// Forces of one slice in one state.
struct Forces {
    double T, Te, N, Ne, U, S, D, mAlpha;
};

// A crack slice holds nothing unless the crack has a strength of its own; in a removed crack block it
// does not drive either.
inline void CrackSlice(const CCalcParams& p, Forces& f) {
    if (!p.CrackHolds())
        f.S = 0.0;
    if (RemovesCrackBlock(p))
        f.T = f.Te = f.D = 0.0;
}

inline void SliceForces(Family fam, const CCalcParams& p, const CSliceCore& s, int st, double kh, double fs,
                        double c, double tanPhi, Forces& f) {
    const double ca = s.cosA, sa = s.sinA;
    const double WS = s.WBearing() + s.qvS[st];
    const double QH = s.qhS[st];
    f.T = WS * sa + QH * ca + ThrustDrive(s);
    f.Te = kh * s.W * ((s.nArc >= 0 && s.R > 0.0) ? (s.Yc - s.Gy) / s.R : ca);
    f.N = (WS + s.qvR[st]) * ca - (QH + s.qhR[st]) * sa;
    f.Ne = kh * s.W * sa;
    f.mAlpha = 1.0;
    if (fam == BISHOP || fam == JANBU) {
        f.U = s.u * s.b;
        double num = c * s.b + (WS + s.qvR[st] - f.U) * tanPhi;
        if (fam == BISHOP) {
            f.mAlpha = ca + sa * tanPhi / fs;
            f.D = f.T + f.Te;
        } else {
            f.mAlpha = ca * ca + sa * ca * tanPhi / fs;
            if (IsFreeGroundwater(p)) {
                f.U = 0.0;
                JanbuFreeWater(p, s, st, kh, c, tanPhi, num, f.D);
            } else {
                f.D = WS * sa / ca + kh * s.W + QH + s.thrust;
            }
        }
        f.S = f.mAlpha > 1e-9 ? num / f.mAlpha : 0.0;
        if (s.bCrack)
            CrackSlice(p, f);
        return;
    }
    if (fam == PORT) {
        // Kind 7: the effective weight bears on the base, the driving weight drives, the seismic weight
        // shakes; no pore-pressure term and no seismic reduction of N. Standing water is in balance with
        // the buoyancy and adds nothing.
        const PortWeights w = PortWeightsOf(p, s);
        const double WD = w.drive + s.qvS[st];
        f.T = WD * sa + QH * ca;
        f.Te = kh * w.seismic * ((s.nArc >= 0 && s.R > 0.0) ? (s.Yc - s.Gy) / s.R : ca);
        f.N = (w.effective + s.qvS[st] + s.qvR[st]) * ca - (QH + s.qhR[st]) * sa;
        f.Ne = 0.0;
    }
    f.U = fam == MODIFIED ? s.u * s.b * ca : (fam == PORT ? 0.0 : s.u * s.l);
    double np = f.N - f.Ne - f.U;
    if (p.nNU0 && np < 0.0)
        np = 0.0;
    f.S = c * s.l + np * tanPhi;
    f.S = p.RoundS(f.S);
    f.T = p.RoundT(f.T);
    f.Te = p.RoundT(f.Te);
    f.D = f.T + f.Te;
    if (s.bCrack)
        CrackSlice(p, f);
}

inline void Strength(const CSliceCore& s, double cVar, double tanVar, double& c, double& t) {
    c = s.c;
    t = s.tanPhi;
    if (s.bGyaku) {
        if (IsValidValue(cVar))
            c = s.bVarC ? cVar : 0.0;
        if (IsValidValue(tanVar))
            t = tanVar;
    }
}

// The hot loops built for the vector units of the machine where it has them, the loader choosing the
// build at run time (the plain build elsewhere). Only element-wise loops take it: their results are the
// same in every build (no fused multiply-add, -ffp-contract=off), so the slices never depend on the
// instruction set.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define DVK_VECTOR_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define DVK_VECTOR_CLONES
#endif

// RoundScaled over v[0, n) in place, in one loop that vectorises where the machine rounds vectors (SSE4.1);
// a scale of 0 (no rounding) leaves the values as they are.
DVK_VECTOR_CLONES void RoundScaledAll(double* v, int n, double scale, int type) {
    if (!(scale > 0.0))
        return;
#pragma omp simd
    for (int i = 0; i < n; ++i)
        v[i] = RoundScaled(v[i], scale, type);
}

// Bishop's and Janbu's iteration S_i = num_i / m_i, m_i = A_i + B_i / F, F = ΣS / sumD from the start value f
// until |dF| < 1e-6 (at most 100 steps), over contiguous arrays so that its sums vectorise. An m below 1e-9
// stops it (no Fs); at the converged F every m must reach its least value mMin[i]. Returns true with f and
// ΣS at it (F0 for Janbu, before f0).
bool IterateFs(const double* num, const double* A, const double* B, const double* mMin, int n, double sumD,
               double tiny, double& f, double& sumS, int& nIter) {
    bool ok = false;
    for (int it = 0; sumD > tiny && it < 100; ++it) {
        const double inv = 1.0 / f;
        double sum = 0.0, least = 1e300;
#pragma omp simd reduction(+ : sum) reduction(min : least)
        for (int i = 0; i < n; ++i) {
            const double m = A[i] + B[i] * inv;
            least = std::min(least, m);
            sum += num[i] / m;
        }
        if (least < 1e-9 || sum <= 0.0)
            break;
        const double fn = sum / sumD;
        nIter = it + 1;
        const bool done = std::abs(fn - f) < 1e-6;
        f = fn;
        if (done) {
            ok = true;
            break;
        }
    }
    if (!ok)
        return false;
    // the sums at the converged F, and the m check there
    const double inv = 1.0 / f;
    double sum = 0.0, small = 0.0;
#pragma omp simd reduction(+ : sum) reduction(max : small)
    for (int i = 0; i < n; ++i) {
        const double m = A[i] + B[i] * inv;
        small = std::max(small, mMin[i] - m); // > 0: m below its least value
        sum += num[i] / m;
    }
    sumS = sum;
    return !(small > 0.0);
}

// Marks state st computed (with Janbu's f0) when p.nQuake asks for it; false when it does not.
bool BeginState(const CCalcParams& p, int st, double f0, CMethodResult& out) {
    if ((st == 0 && !p.IsOrdinaryComputed()) || (st == 1 && !p.IsSeismicComputed()))
        return false;
    out.st[st].bComputed = true;
    out.st[st].dF0 = f0;
    return true;
}

// Janbu's f0 for the surface, whether every base (with mass) has phi = 0 or c = 0.
double F0From(bool allPhi0, bool allC0, const CSurfaceInfo& info) {
    const double k = allPhi0 ? 0.69 : (allC0 ? 0.31 : 0.50);
    const double r = info.dChordDepth / info.dChordL;
    return 1.0 + k * (r - 1.4 * r * r);
}

double F0Of(const CSliceCore* s, int n, const CSurfaceInfo& info, double cVar, double tanVar) {
    if (info.dChordL <= 0.0)
        return 1.0;
    bool allPhi0 = true, allC0 = true;
    for (int i = 0; i < n; ++i) {
        if (s[i].bVoid)
            continue;
        double c, t;
        Strength(s[i], cVar, tanVar, c, t);
        if (t != 0.0)
            allPhi0 = false;
        if (c != 0.0)
            allC0 = false;
    }
    return F0From(allPhi0, allC0, info);
}

// Weights of the slices for kind 3 (r/a of their arc zone, else 1) into w; null when every weight is 1.
const double* RaWeights(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info,
                        std::vector<double>& w) {
    if (p.nCalcKind != 3 || n <= 0)
        return nullptr;
    thread_local std::vector<int> zone;
    zone.resize(n);
    CRaZones z;
    if (!RaZonesOf(s, n, info, zone.data(), z))
        return nullptr;
    w.assign(n, 1.0);
    for (int i = 0; i < n; ++i) {
        const int k = zone[i];
        if (k != 0 && z.a[k] > 0.0)
            w[i] = z.r[k] / z.a[k];
    }
    return w.data();
}

// Sums of a state at a fixed fs. Returns ΣS (Janbu: with f0) and ΣD.
void Sums(Family fam, const CCalcParams& p, const CSliceCore* s, int n, int st, double fs, double f0,
          double cVar, double tanVar, double& sumS, double& sumD, double* perS, double* perD, bool& mTooSmall,
          CStateResult* tot = nullptr, const double* wts = nullptr, double extraD = 0.0) {
    const double kh = st ? p.dKh : 0.0;
    sumS = sumD = 0.0;
    mTooSmall = false;
    const double fsM = fam == JANBU ? fs / f0 : fs; // Janbu's n_a takes the uncorrected F0
    Forces f;
    for (int i = 0; i < n; ++i) {
        double c, t;
        Strength(s[i], cVar, tanVar, c, t);
        SliceForces(fam, p, s[i], st, kh, fsM, c, t, f);
        double S = fam == JANBU ? f0 * f.S : f.S;
        if (wts) {
            S *= wts[i];
            f.D *= wts[i];
            f.T *= wts[i];
            f.Te *= wts[i];
        }
        sumS += S;
        sumD += f.D;
        if (perS)
            perS[i] = S;
        if (perD)
            perD[i] = f.D;
        const bool holds = !s[i].bVoid && (!s[i].bCrack || p.CrackHolds());
        if (fam == BISHOP && holds && f.mAlpha < 0.2)
            mTooSmall = true;
        if (fam == JANBU && holds && f.mAlpha < 1e-9)
            mTooSmall = true;
        if (tot) {
            tot->dS += S;
            tot->dT += fam == JANBU ? f.D - kh * s[i].W : f.T;
            tot->dTe += fam == JANBU ? kh * s[i].W : f.Te;
            tot->dN += f.N - (st ? f.Ne : 0.0);
            tot->dU += f.U;
        }
    }
    sumD += extraD;
    if (tot)
        tot->dT += extraD;
}

} // namespace

bool RaZonesOf(const CSliceCore* s, int n, const CSurfaceInfo& info, int* zone, CRaZones& out) {
    out = CRaZones();
    const int dir = info.nDir;
    auto at = [&](int k) -> const CSliceCore& { return s[dir > 0 ? k : n - 1 - k]; }; // head to toe
    int headArc = -1, toeArc = -1, firstArcK = -1, lastArcK = -1;
    bool anyStraight = false;
    for (int k = 0; k < n; ++k) {
        const int a = at(k).nArc;
        if (a < 0) {
            anyStraight = true;
            continue;
        }
        if (headArc < 0) {
            headArc = a;
            firstArcK = k;
        }
        toeArc = a;
        lastArcK = k;
    }
    for (int i = 0; i < n; ++i)
        zone[i] = 0;
    if (headArc < 0 || !anyStraight)
        return false;
    if (headArc == toeArc) {
        // one arc: the head arc when the straight part lies mostly towards the toe
        double before = 0.0, after = 0.0;
        for (int k = 0; k < n; ++k)
            if (at(k).nArc < 0)
                (k < firstArcK ? before : after) += at(k).b;
        if (before > after)
            headArc = -1;
        else
            toeArc = -1;
    }
    int lastHeadK = -1, firstToeK = -1;
    for (int k = 0; k < n; ++k) {
        const CSliceCore& c = at(k);
        const int i = dir > 0 ? k : n - 1 - k;
        if (c.nArc >= 0 && c.nArc == headArc) {
            zone[i] = 1;
            lastHeadK = k;
        } else if (c.nArc >= 0 && c.nArc == toeArc) {
            zone[i] = 2;
            if (firstToeK < 0)
                firstToeK = k;
        }
    }
    (void)lastArcK;
    // The arm of zone z: the distance from its centre to the line of the straight slice next to it.
    auto arm = [&](int z, int kArc, int kLine) {
        const CSliceCore& c = at(kArc);
        out.r[z] = c.R;
        out.xc[z] = c.Xc;
        out.yc[z] = c.Yc;
        // the joint: the side of the arc's end slice that faces the straight part
        const bool towardsToe = z == 1;
        const bool right = (dir > 0) == towardsToe;
        out.xj[z] = right ? c.xR : c.xL;
        out.yj[z] = right ? c.yBotR : c.yBotL;
        out.a[z] = c.R;
        if (kLine < 0 || kLine >= n)
            return;
        const CSliceCore& l = at(kLine);
        if (l.nArc >= 0)
            return;
        const double dx = l.xR - l.xL, dy = l.yBotR - l.yBotL, len = std::hypot(dx, dy);
        if (len > 0.0)
            out.a[z] = std::abs(dx * (c.Yc - l.yBotL) - dy * (c.Xc - l.xL)) / len;
    };
    if (lastHeadK >= 0)
        arm(1, lastHeadK, lastHeadK + 1);
    if (firstToeK >= 0)
        arm(2, firstToeK, firstToeK - 1);
    out.bValid = true;
    return true;
}

double JanbuF0(const CSliceCore* s, int n, const CSurfaceInfo& info) {
    return F0Of(s, n, info, DVK_NODATA, DVK_NODATA);
}

void ResistAt(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
              double fs, double cVar, double tanVar, double& sumS, double& sumDrive) {
    ResistAtEx(p, s, n, info, state, fs, cVar, tanVar, sumS, sumDrive, nullptr, nullptr);
}

void ResistAtEx(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                double fs, double cVar, double tanVar, double& sumS, double& sumDrive, double* perS,
                double* perD) {
    Family fam = FamilyOf(p);
    if (fam == RESIDENTIAL)
        fam = FELLENIUS;
    if (fam == NONE) {
        sumS = sumDrive = 0.0;
        return;
    }
    double f0 = 1.0;
    if (fam == JANBU && p.nCalcKind == 5)
        f0 = F0Of(s, n, info, cVar, tanVar);
    bool small;
    thread_local std::vector<double> w;
    const double* wts = RaWeights(p, s, n, info, w);
    Sums(fam, p, s, n, state, fs > 0.0 ? fs : 1.0, f0, cVar, tanVar, sumS, sumDrive, perS, perD, small,
         nullptr, wts, CrackFaceForce(p, info, state ? p.dKh : 0.0));
}

CResidentialArms ResidentialArms(const CSliceCore& c, const CSurfaceInfo& info, double xo, double yo) {
    // t: the base direction the mass moves in, n: the base normal pointing into the mass
    const double tx = info.nDir * c.cosA, ty = -c.sinA;
    const double nx = info.nDir * c.sinA, ny = c.cosA;
    double px = 0.5 * (c.xL + c.xR), py = 0.5 * (c.yBotL + c.yBotR);
    if (c.nArc >= 0 && IsValidValue(c.R) && c.R > 0.0) {
        const double side = (px - c.Xc) * nx + (py - c.Yc) * ny < 0.0 ? -c.R : c.R;
        px = c.Xc + side * nx;
        py = c.Yc + side * ny;
    }
    CResidentialArms a;
    a.rw = info.nDir * (xo - px);
    a.rr = (px - xo) * tx + (py - yo) * ty;
    a.re = yo - c.Gy;
    a.rt = yo - py;
    a.rs = std::abs((px - xo) * nx + (py - yo) * ny);
    return a;
}

int ComputeMethod(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info,
                  CMethodResult& out, RESULTSLICE* res, double* mAlpha) {
    out = CMethodResult();
    const Family fam = FamilyOf(p);
    if (fam == NONE || n <= 0 || (p.nCalcKind == 6 && info.nCrackFirst < 0)) {
        out.nCode = SLICE_NOT_MADE;
        return out.nCode;
    }
    double wSum = 0.0;
    for (int i = 0; i < n; ++i)
        wSum += s[i].W;
    const double tiny = 1e-12 * std::max(1.0, wSum);
    const double f0 = (fam == JANBU && p.nCalcKind == 5) ? F0Of(s, n, info, DVK_NODATA, DVK_NODATA) : 1.0;
    out.dF0 = f0;
    const double pFs[2] = {p.dPlanFsN, p.dPlanFsQ};
    bool anyFailed = false;

    for (int st = 0; st < 2; ++st) {
        if (!BeginState(p, st, f0, out))
            continue;
        CStateResult& r = out.st[st];
        const double kh = st ? p.dKh : 0.0;
        double fs = DVK_NODATA;
        double sumS = 0.0, sumD = 0.0;
        bool small = false;
        if (fam == BISHOP || fam == JANBU) {
            // One pass gathers what does not depend on Fs: the Fellenius start value, the driving force and
            // m_a = A + B / Fs, S = num / m_a of each slice. Then the iteration runs on these terms alone.
            const bool freeWater = IsFreeGroundwater(p);
            const bool removeBlock = RemovesCrackBlock(p);
            thread_local std::vector<double> vNum, vA, vB;
            vNum.resize(n);
            vA.resize(n);
            vB.resize(n);
            double s0 = 0.0, d0 = 0.0, sumT = 0.0, sumTe = 0.0, sumN = 0.0, sumU = 0.0;
            sumD = 0.0;
            for (int i = 0; i < n; ++i) {
                const CSliceCore& c = s[i];
                Forces fc;
                SliceForces(FELLENIUS, p, c, st, kh, 1.0, c.c, c.tanPhi, fc);
                s0 += fc.S;
                d0 += fc.D;
                const double ub = c.u * c.b;
                vNum[i] = c.c * c.b + (c.WBearing() + c.qvS[st] + c.qvR[st] - ub) * c.tanPhi;
                if (c.bCrack && removeBlock) {
                    vNum[i] = 0.0;
                    vA[i] = 1.0;
                    vB[i] = 0.0;
                    continue;
                }
                if (fam == BISHOP) {
                    vA[i] = c.cosA;
                    vB[i] = c.sinA * c.tanPhi;
                    sumT += fc.T;
                    sumTe += fc.Te;
                } else {
                    vA[i] = c.cosA * c.cosA;
                    vB[i] = c.sinA * c.cosA * c.tanPhi;
                    if (freeWater) {
                        double drive;
                        JanbuFreeWater(p, c, st, kh, c.c, c.tanPhi, vNum[i], drive);
                        sumT += drive - kh * c.W;
                    } else {
                        sumT += (c.WBearing() + c.qvS[st]) * c.sinA / c.cosA + c.qhS[st] + c.thrust;
                    }
                    sumTe += kh * c.W;
                }
                if (c.bCrack && !p.CrackHolds()) // the crack slice holds nothing
                    vNum[i] = 0.0;
                sumN += fc.N - (st ? fc.Ne : 0.0);
                sumU += freeWater ? 0.0 : ub;
            }
            sumT += CrackFaceForce(p, info, kh);
            sumD = sumT + sumTe;
            // a crack slice holds nothing: m_a = 1 keeps it out of the checks
            thread_local std::vector<double> vMin;
            vMin.resize(n);
            for (int i = 0; i < n; ++i) {
                if (s[i].bCrack && !p.CrackHolds() && vNum[i] == 0.0) {
                    vA[i] = 1.0;
                    vB[i] = 0.0;
                }
                vMin[i] = fam == BISHOP && !s[i].bVoid ? 0.2 : 1e-9;
            }
            double f = (d0 > tiny && s0 > 0.0) ? s0 / d0 : 1.0, sum = 0.0;
            if (IterateFs(vNum.data(), vA.data(), vB.data(), vMin.data(), n, sumD, tiny, f, sum, r.nIter)) {
                fs = f0 * f;
                r.dS = f0 * sum;
                r.dT = sumT;
                r.dTe = sumTe;
                r.dN = sumN;
                r.dU = sumU;
            }
        } else {
            thread_local std::vector<double> w;
            Sums(fam == RESIDENTIAL ? FELLENIUS : fam, p, s, n, st, 1.0, 1.0, DVK_NODATA, DVK_NODATA, sumS,
                 sumD, nullptr, nullptr, small, &r, RaWeights(p, s, n, info, w), CrackFaceForce(p, info, kh));
            if (sumD > tiny)
                fs = sumS / sumD;
        }
        if (fam == RESIDENTIAL) {
            // moment form about the residential-land centre (or the arc centre)
            double mr = 0.0, md = 0.0;
            bool ok = true;
            Forces f;
            for (int i = 0; i < n; ++i) {
                const CSliceCore& c = s[i];
                double xo = p.dTakuchiXo, yo = p.dTakuchiYo;
                if (!IsValidValue(xo) || !IsValidValue(yo)) {
                    if (c.nArc < 0) {
                        ok = false;
                        break;
                    }
                    xo = c.Xc;
                    yo = c.Yc;
                }
                SliceForces(FELLENIUS, p, c, st, kh, 1.0, c.c, c.tanPhi, f);
                const CResidentialArms a = ResidentialArms(c, info, xo, yo);
                // sliding moments: the weight (with standing water and its thrust), the seismic force,
                // the sliding-side loads and the normal force N of the state; resisting: S
                const double wRw = c.WBearing() * a.rw + c.thrust * (yo - c.yThrust);
                const double hRe = kh * c.W * a.re;
                const double qRt = c.qvS[st] * a.rw + c.qhS[st] * a.rt;
                const double nRr = (f.N - f.Ne) * a.rr;
                const double sliceMR = f.S * a.rs, sliceMD = wRw + hRe + qRt + nRr;
                mr += sliceMR;
                md += sliceMD;
                if (res) {
                    RESULTSLICE& rs = res[i];
                    rs.dH = kh * c.W;
                    rs.dWRw = wRw;
                    rs.dHRe = hRe;
                    rs.dNRr = nRr;
                    rs.dQtRt = qRt;
                    rs.dMR = sliceMR;
                    rs.dMD = sliceMD;
                }
            }
            fs = (ok && md > tiny) ? mr / md : DVK_NODATA;
        }
        r.dFs = fs;
        if (!IsValidValue(fs)) {
            anyFailed = true;
            continue;
        }
        // per-slice records at Fs
        Forces f;
        for (int i = 0; (res || mAlpha) && i < n; ++i) {
            SliceForces(fam == RESIDENTIAL ? FELLENIUS : fam, p, s[i], st, kh, fam == JANBU ? fs / f0 : fs,
                        s[i].c, s[i].tanPhi, f);
            const double S = fam == JANBU ? f0 * f.S : f.S;
            if (mAlpha)
                mAlpha[2 * i + st] = f.mAlpha;
            if (!res)
                continue;
            RESULTSLICE& rs = res[i];
            rs.dPhi = s[i].phi;
            rs.dC = s[i].c;
            rs.dA = s[i].A;
            rs.dW = s[i].W;
            rs.dB = s[i].b;
            rs.dL = s[i].l;
            rs.dU = f.U;
            if (st == 0) {
                rs.dTN = f.T;
                rs.dNN = f.N;
                rs.dSN = S;
            } else {
                rs.dTQ = f.T;
                rs.dTe = f.Te;
                rs.dNe = f.Ne;
                rs.dNQ = f.N - f.Ne;
                rs.dSQ = S;
            }
        }
        // required resisting force at the planned Fs
        const double pf = pFs[st];
        if (IsValidValue(pf) && pf > 0.0 && fam != RESIDENTIAL) { // the residential-land method has no Pr
            double sp, dp;
            if (fam == BISHOP || fam == JANBU)
                Sums(fam, p, s, n, st, pf, f0, DVK_NODATA, DVK_NODATA, sp, dp, nullptr, nullptr, small,
                     nullptr, nullptr, CrackFaceForce(p, info, kh));
            else {
                sp = r.dS;
                dp = r.dT + r.dTe;
            }
            r.dPr = p.nIsBunbo ? dp - sp / pf : pf * dp - sp;
        }
    }
    out.nCode = anyFailed ? SLICE_NOT_MADE : 0;
    return out.nCode;
}

int ComputeCompact(const CCalcParams& p, const CCompactSlices& cs, const CSurfaceInfo& info,
                   CMethodResult& out) {
    out = CMethodResult();
    const Family fam = FamilyOf(p);
    const int n = cs.n;
    if (fam == NONE || fam == RESIDENTIAL || n <= 0) {
        out.nCode = SLICE_NOT_MADE;
        return out.nCode;
    }
    const double *b = cs.b.data(), *l = cs.l.data(), *ca = cs.cosA.data(), *sa = cs.sinA.data();
    const double *W = cs.W.data(), *arm = cs.arm.data(), *c = cs.c.data(), *tp = cs.tanPhi.data();
    const double* u = cs.u.data();
    const double tiny = 1e-12 * std::max(1.0, cs.wSum);
    double f0 = 1.0;
    if (fam == JANBU && info.dChordL > 0.0) { // f0 by the strength of the bases with mass
        bool allPhi0 = true, allC0 = true;
        for (int i = 0; i < n; ++i) {
            if (cs.voided[i] == 0.0) {
                allPhi0 = allPhi0 && tp[i] == 0.0;
                allC0 = allC0 && c[i] == 0.0;
            }
        }
        f0 = F0From(allPhi0, allC0, info);
    }
    out.dF0 = f0;
    const double pFs[2] = {p.dPlanFsN, p.dPlanFsQ};
    const bool bishop = fam == BISHOP;
    // per-slice terms: of the iteration S = num / (A + B / Fs), the driving force D and the least m_a; the
    // rounded T, Te and Fellenius S
    thread_local std::vector<double> buf;
    buf.resize(8 * (size_t)n);
    double *vNum = buf.data(), *aBuf = vNum + n, *vB = aBuf + n, *vD = vB + n, *vMin = vD + n;
    const double* vA = aBuf;
    double *vT = vMin + n, *vTe = vT + n, *vS = vTe + n;
    bool anyFailed = false;
    // the terms of the iterations that are the same in both states
    if (fam == BISHOP || fam == JANBU) {
#pragma omp simd
        for (int i = 0; i < n; ++i)
            vNum[i] = c[i] * b[i] + (W[i] - u[i] * b[i]) * tp[i];
    }
    if (bishop) {
        const double* isVoid = cs.voided.data();
#pragma omp simd
        for (int i = 0; i < n; ++i) {
            vB[i] = sa[i] * tp[i];
            vMin[i] = isVoid[i] != 0.0 ? 1e-9 : 0.2;
        }
    }
    // The unit filter's rounding of each slice's S, T and Te (p.RoundS, p.RoundT) applies where the full
    // records take it: the linear kinds' sums, Bishop's driving force and the Fellenius start value of the
    // iterations.
    for (int st = 0; st < 2; ++st) {
        if (!BeginState(p, st, f0, out))
            continue;
        CStateResult& r = out.st[st];
        const double kh = st ? p.dKh : 0.0;
        const double neOn = st ? 1.0 : 0.0;
        double fs = DVK_NODATA;
        double s0 = 0.0, d0 = 0.0, sumT = 0.0, sumTe = 0.0, sumN = 0.0, sumU = 0.0;
        // T, Te and the Fellenius S of each slice, rounded, in loops without branches that vectorise; the
        // sums below add them in slice order
        // (the slices' arms are there only where the mass is shaken: read only then)
        const bool modified = fam == MODIFIED, shaken = kh != 0.0;
        const double least = p.nNU0 != 0 ? 0.0 : -HUGE_VAL; // N - Ne - U' below it counts as 0
        const double* const uArm = modified ? b : l;        // U' = u·b·cos a (modified) or u·l
        const double* const uCos = modified ? ca : nullptr;
        if (uCos) {
#pragma omp simd
            for (int i = 0; i < n; ++i) {
                const double np = W[i] * ca[i] - kh * W[i] * sa[i] - u[i] * uArm[i] * uCos[i];
                vT[i] = W[i] * sa[i];
                vS[i] = c[i] * l[i] + (np < least ? 0.0 : np) * tp[i];
            }
        } else {
#pragma omp simd
            for (int i = 0; i < n; ++i) {
                const double np = W[i] * ca[i] - kh * W[i] * sa[i] - u[i] * uArm[i];
                vT[i] = W[i] * sa[i];
                vS[i] = c[i] * l[i] + (np < least ? 0.0 : np) * tp[i];
            }
        }
        if (shaken) {
#pragma omp simd
            for (int i = 0; i < n; ++i)
                vTe[i] = kh * W[i] * arm[i];
        } else {
            std::fill(vTe, vTe + n, 0.0);
        }
        RoundScaledAll(vT, n, p.dRoundScale[1], p.nRoundType);
        if (kh != 0.0) // without shaking Te is 0
            RoundScaledAll(vTe, n, p.dRoundScale[1], p.nRoundType);
        RoundScaledAll(vS, n, p.dRoundScale[0], p.nRoundType);
        if (fam == FELLENIUS || fam == MODIFIED) {
            for (int i = 0; i < n; ++i) {
                const double T = vT[i], Te = vTe[i], N = W[i] * ca[i], Ne = kh * W[i] * sa[i];
                s0 += vS[i];
                d0 += T + Te;
                sumT += T;
                sumTe += Te;
                sumN += N - neOn * Ne;
                sumU += modified ? u[i] * b[i] * ca[i] : u[i] * l[i];
            }
            r.dS = s0;
            r.dT = sumT;
            r.dTe = sumTe;
            r.dN = sumN;
            r.dU = sumU;
            if (d0 > tiny)
                fs = s0 / d0;
        } else {
            // the sums that do not depend on Fs, the Fellenius start value among them
            double roundedT = 0.0, roundedTe = 0.0;
            for (int i = 0; i < n; ++i) {
                const double T = vT[i], Te = vTe[i], N = W[i] * ca[i], Ne = kh * W[i] * sa[i];
                s0 += vS[i];
                d0 += T + Te;
                roundedT += T;
                roundedTe += Te;
                sumN += N - neOn * Ne;
                sumU += u[i] * b[i];
            }
            if (bishop) {
                // ΣD of the iteration takes the rounded forces, the Pr at the planned Fs the unrounded;
                // m_a = cos a + sin a·tan phi / Fs, so A is cos a itself
                sumT = roundedT;
                sumTe = roundedTe;
                if (IsValidValue(pFs[st]) && pFs[st] > 0.0) { // the driving force of the Pr
#pragma omp simd
                    for (int i = 0; i < n; ++i)
                        vD[i] = W[i] * sa[i] + (shaken ? kh * W[i] * arm[i] : 0.0);
                }
                vA = ca;
            } else {
                for (int i = 0; i < n; ++i) {
                    aBuf[i] = ca[i] * ca[i];
                    vB[i] = sa[i] * ca[i] * tp[i];
                    vD[i] = W[i] * sa[i] / ca[i] + kh * W[i];
                    sumT += W[i] * sa[i] / ca[i];
                    sumTe += kh * W[i];
                }
                for (int i = 0; i < n; ++i)
                    vMin[i] = 1e-9;
            }
            const double sumD = sumT + sumTe;
            double f = (d0 > tiny && s0 > 0.0) ? s0 / d0 : 1.0, sum = 0.0;
            if (IterateFs(vNum, vA, vB, vMin, n, sumD, tiny, f, sum, r.nIter)) {
                fs = f0 * f;
                r.dS = f0 * sum;
                r.dT = sumT;
                r.dTe = sumTe;
                r.dN = sumN;
                r.dU = sumU;
            }
        }
        r.dFs = fs;
        if (!IsValidValue(fs)) {
            anyFailed = true;
            continue;
        }
        // required resisting force at the planned Fs
        const double pf = pFs[st];
        if (IsValidValue(pf) && pf > 0.0) {
            double sp = r.dS, dp = r.dT + r.dTe;
            if (fam == BISHOP || fam == JANBU) {
                const double fsM = fam == JANBU ? pf / f0 : pf;
                const double k = fam == JANBU ? f0 : 1.0;
                sp = dp = 0.0;
                for (int i = 0; i < n; ++i) {
                    const double m = vA[i] + vB[i] / fsM;
                    sp += m > 1e-9 ? k * (vNum[i] / m) : 0.0;
                    dp += vD[i];
                }
            }
            r.dPr = p.nIsBunbo ? dp - sp / pf : pf * dp - sp;
        }
    }
    out.nCode = anyFailed ? SLICE_NOT_MADE : 0;
    return out.nCode;
}

} // namespace dvkcalc

namespace dvkcalc {
namespace {

bool IsLinear(const CCalcParams& p) {
    Family f = FamilyOf(p);
    return f != BISHOP && f != JANBU;
}

double Residual(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int st,
                double fs0, double c, double t) {
    double S, D;
    ResistAt(p, s, n, info, st, fs0, c, t, S, D);
    return S - fs0 * D;
}

// Root x >= 0 of an increasing f; DVK_NODATA when f(0) > 0 or no root below 1e9.
template <class F> double SolveIncreasing(F f) {
    double lo = 0.0, flo = f(lo);
    if (flo > 0.0)
        return DVK_NODATA;
    if (flo == 0.0)
        return 0.0;
    double hi = 1.0;
    while (f(hi) < 0.0) {
        lo = hi;
        hi *= 2.0;
        if (hi > 1e9)
            return DVK_NODATA;
    }
    for (int it = 0; it < 200 && hi - lo > 1e-12 * std::max(1.0, hi); ++it) {
        double mid = 0.5 * (lo + hi);
        if (f(mid) < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace

int ReverseIntercepts(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                      double fs0, double& C0, double& tanPhi0) {
    C0 = tanPhi0 = DVK_NODATA;
    bool anyVar = false, anyVarC = false;
    for (int i = 0; i < n; ++i) {
        if (s[i].bGyaku && !s[i].bVoid) {
            anyVar = true;
            anyVarC = anyVarC || s[i].bVarC;
        }
    }
    if (!anyVar || fs0 <= 0.0 || FamilyOf(p) == NONE)
        return 0;
    if (IsLinear(p)) {
        const double r00 = Residual(p, s, n, info, state, fs0, 0.0, 0.0);
        const double r10 = Residual(p, s, n, info, state, fs0, 1.0, 0.0);
        const double r01 = Residual(p, s, n, info, state, fs0, 0.0, 1.0);
        if (anyVarC && r10 - r00 > 0.0)
            C0 = -r00 / (r10 - r00);
        if (r01 - r00 > 0.0)
            tanPhi0 = -r00 / (r01 - r00);
    } else {
        if (anyVarC)
            C0 = SolveIncreasing([&](double c) { return Residual(p, s, n, info, state, fs0, c, 0.0); });
        tanPhi0 = SolveIncreasing([&](double t) { return Residual(p, s, n, info, state, fs0, 0.0, t); });
    }
    return (IsValidValue(C0) || IsValidValue(tanPhi0)) ? 1 : 0;
}

double ReverseLinePoint(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                        double fs0, double given, bool cGiven) {
    bool anyVar = false;
    for (int i = 0; i < n; ++i)
        anyVar = anyVar || (s[i].bGyaku && !s[i].bVoid);
    if (!anyVar || fs0 <= 0.0 || FamilyOf(p) == NONE || !IsValidValue(given))
        return DVK_NODATA;
    auto f = [&](double x) {
        return cGiven ? Residual(p, s, n, info, state, fs0, given, x)
                      : Residual(p, s, n, info, state, fs0, x, given);
    };
    if (IsLinear(p)) {
        const double r0 = f(0.0), r1 = f(1.0);
        return r1 - r0 > 0.0 ? -r0 / (r1 - r0) : DVK_NODATA;
    }
    return SolveIncreasing(f);
}

} // namespace dvkcalc

namespace dvkcalc {

double YieldKh(const CCalcParams& params, const CSliceCore* s, int n, const CSurfaceInfo& info, double Fs) {
    if (n <= 0 || Fs <= 0.0)
        return 100.0;
    CCalcParams p = params;
    p.nQuake = 2;
    p.dPlanFsN = p.dPlanFsQ = DVK_NODATA;
    auto fsAt = [&](double kh) {
        p.dKh = kh;
        CMethodResult r;
        ComputeMethod(p, s, n, info, r);
        return r.st[1].dFs;
    };
    // Fs falls as kh grows; kh in [-1, 1]. Where a negative kh takes away all sliding force the Fs counts as
    // above any target.
    const double f0 = fsAt(0.0);
    if (!IsValidValue(f0))
        return 100.0;
    if (f0 < Fs && params.nKyMinusTo0)
        return 0.0;
    auto above = [&](double kh) {
        const double f = fsAt(kh);
        return IsValidValue(f) ? f > Fs : kh < 0.0;
    };
    double lo = f0 < Fs ? -1.0 : 0.0, hi = f0 < Fs ? 0.0 : 1.0;
    if (!above(lo) || above(hi))
        return 100.0;
    for (int it = 0; it < 100 && hi - lo > 1e-10; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (above(mid))
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace dvkcalc
