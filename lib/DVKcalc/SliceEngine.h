// The slice engine: builds the slices of a slip surface in a prepared section and computes the safety
// factor of a calculation kind from them. These free functions are the hot path of the searches: they
// never allocate once their output vectors have grown (the vectors are cleared, not freed), they read the
// section and the parameters only, and so any number of threads may run them on one section, each with
// its own output vectors.
//
// Equations (per slice; kh = 0 in the ordinary state, Kh in the seismic state):
//   T = W·sin a, Te = kh·W·y/R (arc base) or kh·W·cos a (straight base), N = W·cos a, Ne = kh·W·sin a
//   Fellenius family (0, 1, 3, 8, 9, 10 and 2): S = c·l + (N - Ne - U')·tan phi, U' = u·l (0, 3, 9)
//     or u·b·cos a (2, 8); with NU0 a negative N - Ne - U' counts as 0. Fs = ΣS / Σ(T + Te).
//   Fellenius with R/a correction (3): the same forces, the arc zones weighted by r/a (CRaZones).
//   Simplified Bishop (4): S = (c·b + (W - u·b)·tan phi) / m_a, m_a = cos a + sin a·tan phi / Fs,
//     iterated from the Fellenius value until |dFs| < 1e-6; m_a < 0.2 makes the surface not computable.
//   Simplified Janbu (5): F0 = Σ[(c·b + (W - u·b)·tan phi)/n_a] / Σ(W·tan a + kh·W),
//     n_a = cos²a·(1 + tan a·tan phi / F0), iterated to convergence, then Fs = f0·F0,
//     f0 = 1 + k·(d/L - 1.4·(d/L)²), k = 0.69 (phi = 0), 0.31 (c = 0), 0.50 otherwise, d the depth of the
//     surface below its chord, L the chord length. Type 1 (free groundwater): W' (buoyant below the water
//     level) + P·sin(thetaP) in place of W - u·b and of W in W·tan a, plus P·cos(thetaP) driving.
//   Tension crack (every kind): the crack slices at the head hold nothing (S = 0); the water in the crack
//     pushes the mass with Q = ½·gamma_w·hw² at hw/3 above the crack bottom (an end thrust, as below).
//   "SHIN-Janbu法" (6): Janbu's force equilibrium with f0 = 1; types 0 and 2 take the crack block out (its
//     slices count neither S nor D) and add its active earth pressure Ea (EaN, seismic EaQ) to ΣD; types 1
//     and 3 keep it like every other kind. A surface without a crack is not computed (code 8).
//   Standing water above the ground: below the still-water level over the toe the soil's buoyant weight
//   W - Wb and only the pore pressure above that level; the water standing higher (Ww, no inertia) and its
//   thrust on the end slices as loads (see docs/calc-engine.md).
//   Required resisting force at the planned Fs p (resisting forces of kinds 4-6 evaluated at p):
//     form 0: Pr = p·Σ(T + Te) - ΣS; form 1: Pr = Σ(T + Te) - ΣS / p.
// Forces in kN/m, lengths in m, angles in radians unless named phi (degrees).
#pragma once

#include "CalcParams.h"
#include "CalcSection.h"
#include "Slice.h"
#include "SlipSurface.h"

#include <vector>

namespace dvkcalc {

// Facts of a sliced surface that the methods need.
struct CSurfaceInfo {
    double xLeft = 0.0, xRight = 0.0; // ends on the ground
    double yLeft = 0.0, yRight = 0.0;
    int nDir = 1;             // +1: the mass moves towards +x, -1 towards -x
    double dChordL = 0.0;     // chord length between the ends
    double dChordDepth = 0.0; // greatest depth of the surface below the chord
    double dMaxDepth = 0.0;   // greatest vertical depth below the ground
    double dLength = 0.0;     // Σ l
    bool bMissingRev = false; // back-calculated strength without a bound record
    // Tension crack (nCrackFirst < 0: none): the crack slices [nCrackFirst, nCrackLast] at the head; the
    // crack face at xCrack from the ground yCrackTop down to the surface yCrackBottom, its depth H; water
    // in it to hw, Q = ½·gamma_w·hw² acting at yQ; the crack block's stratum (c, phi, gamma) with
    // Ka = tan²(45° - phi/2) and EaN = max(0, ½·Ka·gamma·H² - 2·c·H·√Ka).
    int nCrackFirst = -1, nCrackLast = -1;
    double xCrack = 0.0, yCrackTop = 0.0, yCrackBottom = 0.0, dCrackH = 0.0;
    double dCrackHw = 0.0, dCrackQ = 0.0, dCrackYQ = 0.0;
    double dCrackC = 0.0, dCrackPhi = 0.0, dCrackGamma = 0.0, dKa = 0.0, dEaN = 0.0;
    // The still-water level of the mass (StillWaterLevel; DVK_NODATA: none, or the standing water is not
    // counted).
    double dStillWater = DVK_NODATA;
};

// The still-water level of a mass (its ends and direction in info): the height of the water line over the
// lower end of the surface where the water stands above it there (a pond or reservoir over the toe);
// DVK_NODATA otherwise. Below it the slices take the soil's buoyant weight and only the pore pressure of
// the water above that level, so that the depth of still water changes no safety factor.
double StillWaterLevel(const CCalcSection& sec, const CSurfaceInfo& info);

// Active earth pressure of the crack block at the seismic coefficient kh (Mononobe–Okabe for a vertical
// back, level ground, no wall friction; kh = 0 gives EaN): max(0, ½·K·gamma·H² - 2·c·H·√K).
double CrackEarthPressure(const CSurfaceInfo& info, double kh, double* K = nullptr);

// Result codes of the slicer (the CheckFsCalculatable codes they stand for).
enum : int {
    SLICE_OK = 0,
    SLICE_NO_STRATUM = 3,   // a base lies outside every stratum
    SLICE_NO_PROPERTY = 4,  // a stratum without property is cut
    SLICE_NO_GAMMA = 5,     // gamma_t or gamma_sat missing in a cut stratum
    SLICE_NO_STRENGTH = 6,  // "地層値" with stratum C or phi missing
    SLICE_NO_SPECIFIED = 7, // specified (or back-calculated) strength missing
    SLICE_NOT_MADE = 8,     // the surface does not cut the ground twice or gives no slice
};

// Scratch space for BuildSlices (one per thread).
struct CSliceScratch {
    std::vector<double> aX;
    std::vector<double> aStruct;
    std::vector<double> aCross;
    std::vector<int> aBand; // the circle slicer's band of each base in its strip
};

// Builds the slices of `slip` in `sec` (prepared). `layers` (may be null) receives the stratum layers of
// each slice. Returns a SLICE_ code. On success `out` holds exactly the slices; otherwise its content is
// unspecified (its elements are reused by the next call, so a search constructs slices only once).
int BuildSlices(const CCalcSection& sec, const CCalcSlipSurface& slip, const CCalcParams& p,
                std::vector<CSliceCore>& out, CSliceScratch& scratch, CSurfaceInfo& info,
                std::vector<std::vector<CSliceLayer>>* layers = nullptr);

// Slices of a trial circle as the searches need them: structure of arrays holding only what the safety
// factors of the compact kinds read, so that the hot loops run over contiguous arrays. Boundaries
// k = 0..n (x, ground yTop, surface yBot), slices i = 0..n-1. `arm` is (Yc - Gy)/R of the seismic force
// (only where a state of the parameters shakes the mass, with Kh not 0: else it holds nothing to read);
// void slices (base above the ground) have no strength and no pore pressure.
struct CCompactSlices {
    int n = 0;
    std::vector<double> x, yTop, yBot;
    std::vector<double> b, l, cosA, sinA, W, arm, c, tanPhi, u;
    std::vector<double> ym;     // the surface under the slice middles (the slicer's own)
    std::vector<double> voided; // 1 where the slice is void, else 0 (a number: the loops over it vectorise)
    double wSum = 0.0;          // Σ W, added in slice order
    void Resize(int count);
};

// Whether a trial circle of this case can take the compact path: Fellenius (0, 9), modified Fellenius
// (2, 8), R/a correction (3, Fellenius on a circle), simplified Bishop (4) and Janbu (5, type 0), with or
// without the rounding of the slice forces,
// without crack, loads, strata whose strength is back-calculated, or water counted standing above the
// ground; base strength types 2-5.
// Everything else takes BuildSlices and ComputeMethod (which give the same results where both apply).
bool CompactApplies(const CCalcSection& sec, const CCalcParams& p, int strengthType);

// Slices `circle` (a single arc) into `out`; the same boundaries, ends, depths and codes as BuildSlices.
int BuildCircleSlices(const CCalcSection& sec, const CCalcSlipSurface& circle, const CCalcParams& p,
                      CCompactSlices& out, CSliceScratch& scratch, CSurfaceInfo& info);

// Sums and results of one state.
struct CStateResult {
    bool bComputed = false;
    double dFs = DVK_NODATA;
    double dPr = DVK_NODATA;
    double dS = 0.0;  // ΣS at Fs
    double dT = 0.0;  // ΣT (Janbu: Σ W·tan a)
    double dTe = 0.0; // ΣTe (Janbu: Σ kh·W)
    double dN = 0.0;  // Σ N (ordinary) or Σ(N - Ne) (seismic)
    double dU = 0.0;  // Σ U'
    double dF0 = 1.0; // Janbu correction factor
    int nIter = 0;
};

struct CMethodResult {
    CStateResult st[2]; // [0] ordinary, [1] seismic
    double dF0 = 1.0;
    int nCode = 0; // 0 ok; 8 not computable (m_a too small, no sliding force, no convergence)
};

// Moment arms of a slice about the residential-land centre (xo, yo), in m. The base forces act at the
// base point P: the chord middle of a straight base, on an arc the point of the arc whose tangent is
// parallel to the chord, where the slice method resolves the weight (W·sin(alpha) about an arc's own
// centre is the weight's moment over R). rw: arm of the vertical forces on the vertical through P,
// positive where they drive; rr: arm of the normal force N (its line through P, signed, 0 about the
// arc's own centre); re: arm of the seismic force kh·W at the centroid; rt: arm of the horizontal loads
// at P; rs: arm of the resisting force along the base through P (R about the arc's own centre).
struct CResidentialArms {
    double rw = 0.0, rr = 0.0, re = 0.0, rt = 0.0, rs = 0.0;
};
CResidentialArms ResidentialArms(const CSliceCore& c, const CSurfaceInfo& info, double xo, double yo);

// Computes the states that p.nQuake asks for. `res` (may be null) receives per-slice records and
// `mAlpha` (may be null, 2·n values) the m_a or n_a of each slice and state.
int ComputeMethod(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info,
                  CMethodResult& out, RESULTSLICE* res = nullptr, double* mAlpha = nullptr);

// ComputeMethod on compact slices (CompactApplies true): the states that p.nQuake asks for, with Fs, Pr
// and the sums.
int ComputeCompact(const CCalcParams& p, const CCompactSlices& s, const CSurfaceInfo& info,
                   CMethodResult& out);

// ΣS of the state at a given Fs (for kinds 4-6 the m_a / n_a use that Fs; Janbu includes f0) and the
// matching driving sum. Back-calculation and Pr use it. cVar/tanVar: DVK_NODATA = keep each slice's own
// strength, else the strength of the slices that vary in back-calculation.
void ResistAt(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
              double fs, double cVar, double tanVar, double& sumS, double& sumDrive);

// The same with the per-slice resisting forces and driving forces (arrays of n, may be null).
void ResistAtEx(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                double fs, double cVar, double tanVar, double& sumS, double& sumDrive, double* perS,
                double* perD);

// Back-calculation at the assumed safety factor fs0 in `state`: C0 (tan phi = 0 on the varying slices) and
// tanPhi0 (C = 0). Linear kinds solve the straight relation
//   fs0·Σ(T + Te) - ΣS_fixed = C·Σl_var + tan phi·Σ(N - Ne - U')_var,
// kinds 4-6 solve ΣS(C, tan phi; fs0) = fs0·ΣD numerically (bisection to 1e-9). Returns 1, or 0 when no
// slice varies or the intercept does not exist (then the value is DVK_NODATA).
int ReverseIntercepts(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                      double fs0, double& C0, double& tanPhi0);
// Points of the C–tan phi line at fs0: tan phi for C (cGiven = true) or C for tan phi. DVK_NODATA when the
// line gives no value of at least 0 (kinds 4-6) or no slice varies.
double ReverseLinePoint(const CCalcParams& p, const CSliceCore* s, int n, const CSurfaceInfo& info, int state,
                        double fs0, double given, bool cGiven);

// Horizontal seismic coefficient at which the seismic Fs equals Fs (bisection in [-1, 1]); 100.0 when not
// found; 0 when the Fs without shaking is already below Fs and params.nKyMinusTo0 is set.
double YieldKh(const CCalcParams& params, const CSliceCore* s, int n, const CSurfaceInfo& info, double Fs);

// Zones of the R/a correction (kind 3) on an arc – straight – arc surface: zone 1 the head arc, 0 the
// straight part (with any straight prolongation at the ends), 2 the toe arc. a is the perpendicular
// distance from the arc's centre to the line of the straight piece that joins it, r its radius; an absent
// arc has a = r = 0. A slice of arc zone i counts r_i / a_i times (its moment about its own centre turned
// into a force along the straight part), so that Fs = (ΣS_0 + Σ_i r_i/a_i·ΣS_i) / (ΣD_0 + Σ_i r_i/a_i·ΣD_i).
struct CRaZones {
    double a[3] = {0, 0, 0}, r[3] = {0, 0, 0};           // by zone (index 0 unused)
    double xc[3] = {0, 0, 0}, yc[3] = {0, 0, 0};         // centres (index 0 unused)
    double xj[3] = {DVK_NODATA, DVK_NODATA, DVK_NODATA}; // joint of zone i with the straight part
    double yj[3] = {DVK_NODATA, DVK_NODATA, DVK_NODATA};
    bool bValid = false; // both a straight part and at least one arc
};
// Zone of each slice (zone[i], n values) and the zones' terms; false when the surface has no straight
// part or no arc (then every slice counts once: the Fellenius value).
bool RaZonesOf(const CSliceCore* s, int n, const CSurfaceInfo& info, int* zone, CRaZones& out);

// Whether the calculation kind of the parameters (with its variant, type and crack) gives a safety factor
// at all: false for an unknown kind, a ponding variant or Janbu/SHIN-Janbu type out of range, SHIN-Janbu
// without a crack. Every surface of such a case fails with SLICE_NOT_MADE.
bool KindComputable(const CCalcParams& p);

// The least sliding mass a search accepts, one rule for every search: with H the section's height (the
// relief of its ground line, at least a twentieth of its width), the mass must reach 1 % of H below the
// ground and weigh at least 0.001·gamma·H² (gamma the greatest unit weight of its strata). A thinner or
// lighter arc is a surface sliver whose Fs says nothing about the slope (S and T both near 0): the search
// skips it instead of taking it for the minimum.
struct CLeastMass {
    double dDepth = 0.0, dWeight = 0.0;
};
CLeastMass LeastMass(const CCalcSection& sec);

// Kind 7 ("チェボタリオフ法", circular slip with the reservoir level WL in front and the water level of
// the case inside the slope): Fs = Σ[c·l + W'·cos a·tan phi] / Σ[Wd·sin a + kh·Wk·y/R] (loads as for
// Fellenius; no pore-pressure term, no seismic reduction of N). The weights of a slice:
//   W'  effective: gamma_t above the water level, gamma_sat - gamma_w below it;
//   Wd  driving: gamma_t above the water level, gamma_sat between it and WL, gamma_sat - gamma_w below
//       both (the water level inside the slope lies above WL after a drawdown);
//   Wk  seismic: the soil above the water level with its weight, the submerged soil with lambda times its
//       effective weight (the apparent seismic coefficient k' = lambda·k of submerged soil).
// Without the pore-pressure flag the water level inside is WL itself (PortWaterLine), so that W' = Wd:
// the buoyant weight below the one level. With no water and no WL it is Fellenius without pore pressure.
struct PortWeights {
    double effective = 0.0, drive = 0.0, seismic = 0.0;
};
PortWeights PortWeightsOf(const CCalcParams& p, const CSliceCore& s);
// lambda of the case, 1 when missing or not positive.
double PortLambda(const CCalcParams& p);
// The water level a kind-7 section computes with: without the pore-pressure flag the reservoir level WL
// across the ground (empty when WL is missing), else the case's own water level.
std::vector<CDPoint2> PortWaterLine(const CCalcSection& sec, const CCalcParams& p);

// Janbu correction factor for the surface and the strengths of its slices.
double JanbuF0(const CSliceCore* s, int n, const CSurfaceInfo& info);

} // namespace dvkcalc
