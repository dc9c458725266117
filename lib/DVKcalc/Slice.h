// CSlice: one vertical slice of the sliding mass, with its geometry, base strength and forces.
// RESULTSLICE: the result record of a slice or of a sum of slices.
//
// Geometry in m: sides xL, xR; ground (top) and slip-surface (bottom) heights at both sides; width
// b = d = xR - xL; base length l (chord of the base); base inclination alpha in radians, signed so that
// W·sin(alpha) drives the mass in its direction of movement (negative where the base rises, as at the toe
// of a circle). Area A (m2), weight W = Σ A_i·gamma_i (kN/m) with gamma_t above and gamma_sat below the
// water level; centroid G = (Gx, Gy); base point (Ax, Ay) = the middle of the base.
// Base strength C (kN/m2) and phi (degrees) of the base stratum or of the segment's strength type.
// Pore pressure u = gamma_w·hw (kN/m2), hw the height of the water level above the base middle; U = u·l.
// Forces (kN/m) of the ordinary (N) and the seismic (Q) state: T = W·sin(alpha), Te the additional
// seismic sliding force (kh·W·y/R on arcs, kh·W·cos(alpha) on straight pieces), N = W·cos(alpha),
// Ne = kh·W·sin(alpha), S the resisting force. Loads add their components (section CCalcLoad).
#pragma once

#include "CalcSection.h"

#include <QtCore/QString>

#include <vector>

class CCase;

// Plain result record of a slice or a sum of slices; trivially copyable and destructible.
struct RESULTSLICE {
    double dPhi = 0.0;                                      // degrees (not summed)
    double dC = 0.0;                                        // kN/m2 (not summed)
    double dA = 0.0;                                        // m2
    double dW = 0.0;                                        // kN/m
    double dB = 0.0;                                        // width, m
    double dL = 0.0;                                        // base length, m
    double dTN = 0.0;                                       // T, ordinary
    double dTQ = 0.0;                                       // T, seismic state (without Te)
    double dTe = 0.0;                                       // additional seismic sliding force
    double dNN = 0.0;                                       // N, ordinary
    double dNQ = 0.0;                                       // N of the seismic state (N - Ne)
    double dNe = 0.0;                                       // seismic reduction of N
    double dU = 0.0;                                        // pore-water term the method uses
    double dSN = 0.0;                                       // S, ordinary
    double dSQ = 0.0;                                       // S, seismic (Se)
    double dH = 0.0;                                        // seismic force kh·W (residential land)
    double dMR = 0.0;                                       // resisting moment (residential land)
    double dMD = 0.0;                                       // driving moment (residential land)
    double dWRw = 0.0, dNRr = 0.0, dHRe = 0.0, dQtRt = 0.0; // residential-land moments

    double GetN(bool seismic) const { return seismic ? dNQ : dNN; }
    double GetNNe() const { return dNQ; }
    double GetT(bool seismic) const { return seismic ? dTQ : dTN; }
    double GetTTe() const { return dTQ + dTe; }
    void CopyData(const RESULTSLICE& src) { *this = src; }
    // Adds a slice's values. selector -1: every summable value; 1: the ordinary sums (A, W, b, l, N, U, S,
    // T); 2: the seismic sums (N(Q), Ne, S(Q), T(Q), Te); 3: the residential-land values (H, moments).
    void PlusData(const RESULTSLICE& src, int selector);
    void SetCFai(double C, double phi) {
        dC = C;
        dPhi = phi;
    }
};

// One stratum layer cut by a slice (from the top), for the slice tables and drawings.
struct CSliceLayer {
    int nStratum = -1;
    double dHtLeft = 0.0, dHtRight = 0.0; // thickness at the sides
    double dArea = 0.0;
    double dGamma = 0.0;
    double dWeight = 0.0;
    double dGx = 0.0, dGy = 0.0;
    bool bMoist = false; // above the water level
};

// Geometry and base values of a slice: what the slicer writes; plain data.
struct CSliceCore {
    double xL = 0.0, xR = 0.0;
    double yTopL = 0.0, yTopR = 0.0, yBotL = 0.0, yBotR = 0.0;
    double b = 0.0, l = 0.0, alpha = 0.0; // alpha is filled by the full build (CSliceList) only
    double sinA = 0.0, cosA = 1.0;        // of alpha, always filled
    double A = 0.0, W = 0.0, Gx = 0.0, Gy = 0.0, Ax = 0.0, Ay = 0.0;
    double c = 0.0, phi = 0.0, tanPhi = 0.0;
    double hw = -1.0, u = 0.0;               // hw < 0: no water above the base
    double wL = DVK_NODATA, wR = DVK_NODATA; // water-level heights at the sides
    int nStrengthType = 2;
    int nBaseStratum = -1;
    bool bGyaku = false; // strength varies in back-calculation
    bool bVarC = false;  // its C varies (false for "逆算C=0")
    int nArc = -1;       // arc index of the surface, -1 straight base
    int nPiece = -1;     // piece of the slip surface under the base middle
    bool bVoid = false;  // the base lies above the ground here (no mass, no strength)
    bool bCrack = false; // a crack slice (the part of the mass above the crack depth at the head)
    double Xc = DVK_NODATA, Yc = DVK_NODATA, R = DVK_NODATA;
    // Loads on the slice (kN/m), per state [0] ordinary, [1] seismic: vertical, horizontal in the
    // direction of movement, split into the sliding side and the resisting side.
    double qvS[2] = {0, 0}, qhS[2] = {0, 0}, qvR[2] = {0, 0}, qhR[2] = {0, 0};
    // Water standing above the ground (a pond): the weight of its column on the slice (kN/m, not part of
    // W, no seismic inertia), and the hydrostatic thrust of the water outside the sliding mass on an end
    // slice: horizontal, positive in the direction of movement, acting at the height yThrust.
    double Ww = 0.0;
    double thrust = 0.0, yThrust = 0.0;
    // Below the still-water level (CSurfaceInfo::dStillWater) the soil is buoyed: Wb = gamma_w times the
    // area of the wet soil below that level (kN/m, part of W). The base bears and drives with W - Wb + Ww,
    // the seismic inertia is that of the soil's weight W; Ww is then the standing water above the level.
    double Wb = 0.0;
    double WBearing() const { return W - Wb + Ww; }
    // Free groundwater (Janbu type 1): the area below the water level Aw (m2), the inclination thetaP of
    // the water level over the slice (radians, positive where it falls in the direction of movement) and
    // the seepage force P = gamma_w·Aw·sin(thetaP) (kN/m) acting parallel to it.
    double Aw = 0.0, thetaP = 0.0, P = 0.0;
    double sinTp = 0.0, cosTp = 1.0; // of thetaP, always filled (thetaP by the full build only)
    // Kind 7: the weight of the soil below the water level (kN/m, part of W) and the area of the soil
    // below both the water level and the reservoir level WL (m2).
    double Wwet = 0.0, Asub = 0.0;
};

class CSlice {
public:
    CSlice() = default;
    explicit CSlice(const CSliceCore& core) : m_core(core) {}

    double GetLeftX() const { return m_core.xL; }
    double GetRightX() const { return m_core.xR; }
    double GetLeftTopY() const { return m_core.yTopL; }
    double GetRightTopY() const { return m_core.yTopR; }
    double GetLeftBottomY() const { return m_core.yBotL; }
    double GetRightBottomY() const { return m_core.yBotR; }
    double GetDepthLeft() const { return m_core.yTopL - m_core.yBotL; }
    double GetDepthRight() const { return m_core.yTopR - m_core.yBotR; }
    double GetWidth() const { return m_core.b; }
    double GetLength() const { return m_core.l; }
    double GetAlpha() const { return m_core.alpha; } // radians, signed as described above
    double GetShowHwater() const { return m_core.hw > 0.0 ? m_core.hw : -1.0; }
    double GetWaterLevLeft() const { return m_core.wL; }
    double GetWaterLevRight() const { return m_core.wR; }
    dvkcalc::CDPoint2 TotalJuushin() const { return {m_core.Gx, m_core.Gy}; }
    dvkcalc::CDPoint2 TotalJuushinBtm() const { return {m_core.Ax, m_core.Ay}; }
    double GetArea(int k = -1) const;
    double GetWeight(int k = -1) const;
    double GetGanma(int k) const;
    int GetTisoCount() const { return (int)m_aLayers.size(); }
    const CSliceLayer& GetLayer(int k) const { return m_aLayers[k]; }
    bool IsMoist(int k) const { return m_aLayers[k].bMoist; }
    BOOL IsHang(int) const { return FALSE; } // overhanging layers are not modelled
    // Names of the stratum and of its soil for layer k (layers from the top).
    QString GetTisoName(int k) const;
    QString GetTishituName(int k) const;
    // Thickness of layer k at the left/right side.
    double GetTisoHtLeft(int k) const { return m_aLayers[k].dHtLeft; }
    double GetTisoHtRight(int k) const { return m_aLayers[k].dHtRight; }
    // Boundaries of the slice side from the top: j = 0 the ground, j = 1 .. count-1 the layer boundaries,
    // j = count the slip surface; GetDEVYsize() = count + 1.
    int GetDEVYsize() const { return (int)m_aLayers.size() + 1; }
    double GetLeftY(int j) const;
    double GetRightY(int j) const;
    dvkcalc::CDPoint2 GetPointLeft(int j) const { return {m_core.xL, GetLeftY(j)}; }
    dvkcalc::CDPoint2 GetPointRight(int j) const { return {m_core.xR, GetRightY(j)}; }
    // Centroid of layer j.
    dvkcalc::CDPoint2 Juushin(int j) const { return {m_aLayers[j].dGx, m_aLayers[j].dGy}; }
    // Base inclination in degrees (the base is straight, so x does not matter).
    double GetBottomAngle(double /*x*/) const { return m_core.alpha * 180.0 / 3.1415926536; }
    int GetStrengthType() const { return m_core.nStrengthType; }
    BOOL IsGyaku() const { return m_core.bGyaku; }
    int GetArcFlag() const { return m_core.nArc >= 0 ? 1 : 0; }
    double GetXc() const { return m_core.Xc; }
    double GetYc() const { return m_core.Yc; }
    double GetR() const { return m_core.R; }
    // y = Yc - Gy on an arc, DVK_NODATA otherwise.
    double GetY() const { return m_core.nArc >= 0 ? m_core.Yc - m_core.Gy : DVK_NODATA; }
    double GetC() const { return m_core.c; }
    double GetPhi() const { return m_core.phi; }
    double GetU() const { return m_res.dU; }
    double GetPoreU() const { return m_core.u; }       // kN/m2
    double GetThetaP() const { return m_core.thetaP; } // radians
    double GetSeepageP() const { return m_core.P; }    // kN/m
    // The forms the callers use with the case the slices were built from (the slice holds its values).
    double GetShowHwater(const CCase*) const { return GetShowHwater(); }
    dvkcalc::CDPoint2 TotalJuushin(const CCase*, int) const { return TotalJuushin(); }
    dvkcalc::CDPoint2 TotalJuushinBtm(const CCase*, int) const { return TotalJuushinBtm(); }
    double GetWeight(const CCase*, int k) const { return GetWeight(k); }
    double GetGanma(const CCase*, int k, int) const { return GetGanma(k); }
    double GetU(const CCase*) const { return GetU(); }

    // Forces after a calculation.
    const RESULTSLICE& GetResult() const { return m_res; }
    RESULTSLICE& GetResultRef() { return m_res; }
    // Load components of a state (0 ordinary, 1 seismic), kN/m: horizontal Qh, vertical normal QvN and
    // tangential QvT components, and the totals normal QN and tangential QT to the base.
    void GetKaju(int state, double& Qh, double& QvN, double& QvT, double& QN, double& QT) const;
    double GetMAlpha(int state) const { return m_dMAlpha[state]; } // Bishop m_alpha or Janbu n_alpha
    double GetNAlpha(int state) const { return m_dMAlpha[state]; }

    const CSliceCore& Core() const { return m_core; }
    CSliceCore& CoreRef() { return m_core; }
    std::vector<CSliceLayer>& LayersRef() { return m_aLayers; }
    void SetSection(const CCalcSection* sec) { m_pSection = sec; }

    double m_dMAlpha[2] = {1.0, 1.0};
    // residential-land arms (m): of the weight, of the normal force, of the seismic force, of the
    // horizontal loads (dvkcalc::ResidentialArms)
    double m_dRw = 0.0, m_dRr = 0.0, m_dRe = 0.0, m_dRt = 0.0;

private:
    double SideY(int j, bool left) const;
    CSliceCore m_core;
    std::vector<CSliceLayer> m_aLayers;
    const CCalcSection* m_pSection = nullptr;
    RESULTSLICE m_res;
};
