// Ground anchors of the planning library: the anchors of a plan (CAnchor), their layout areas and
// construction steps, the plan itself (CAnchorData), the excavation stages of a cut with anchors
// (CConstructionHeight), and the anchor mechanics (CAnchorCalc).
//
// Mechanics (per metre run; ΣS, ΣT the resisting and driving sums of the method at the state):
//  - anchor i acts on a slip surface when its axis, drawn from the head into the slope at θ below the
//    horizontal, crosses the surface at X and the bond body lies beyond it with the margin:
//    Lf ≥ |HX| + margin. β = α + θ with α the surface's inclination at X (positive where it falls
//    in the direction of movement).
//  - P = T / a (T the anchor force, a the horizontal spacing); dt = Σ P·cosβ (restraint kinds 0, 2),
//    ds = Σ P·sinβ·tanφ (kinds 1, 2).
//  - formula flag 0: Fs = (ΣS + ds + dt) / ΣT;  flag 1: Fs = (ΣS + ds) / (ΣT − dt).
//  - required force for the planned Fs Fp at a representative β:
//    flag 0: Po = (Fp·ΣT − ΣS) / (ct·cosβ + cs·sinβ·tanφ); flag 1: Po = (Fp·ΣT − ΣS) / (Fp·ct·cosβ +
//    cs·sinβ·tanφ) with (ct, cs) = (1, 0), (0, 1), (1, 1) for the kinds 0, 1, 2.
//  - allowable forces: tendon min(aTus·Tus, aTys·Tys)·η; pull-out Tag = π·dA·La·τ / fs; tendon–grout
//    bond Tab = U·La·τb; the anchor's allowable force is the least of them.
#pragma once

#include "CaseSection.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <vector>

class CArchive;
class CSliceList;

// Where an anchor's axis meets a slip surface.
struct SAnchorCrossing {
    bool bCross = false;              // the axis crosses the surface within the anchor's length
    QPointF point;                    // X
    double dDistance = 0.0;           // |HX|
    double dAlpha = 0.0, dBeta = 0.0; // degrees
};

class CAnchor {
public:
    // Input
    int m_nArea = -1;                 // layout area number (-1: entered alone)
    int m_nStage = 0;                 // construction step (row) of the anchor, 1-based; 0 none
    int m_bUse = 1;                   // used in the calculation
    QPointF m_head;                   // head on the face
    double m_dTheta = 0.0;            // inclination below the horizontal, degrees
    double m_dLf = 0.0, m_dLa = 0.0;  // free and bond length, m
    double m_dA = DVK_NODATA;         // horizontal spacing, m (missing: the plan's)
    double m_dTd = DVK_NODATA;        // design anchor force, kN
    double m_dOwnTanPhi = DVK_NODATA; // own tanφ of the base (used with the plan's tanφ source flag)
    QString m_strTendon;
    double m_dTus = DVK_NODATA, m_dTys = DVK_NODATA, m_dkTus = 0.6, m_dkTys = 0.75, m_dLambda = 1.0;
    int m_bYieldOff = 0, m_bBondOff = 0;
    double m_dU = DVK_NODATA, m_dDa = DVK_NODATA, m_dTauB = DVK_NODATA, m_dTau = DVK_NODATA, m_dHiki = 2.5;
    double m_dHanare = 0.0, m_dTate = 0.0, m_dHanryoku = 0.0;
    int m_nRefEnd = 0;
    int m_nInstallIndex = -1; // place in the installation order, 0-based; -1 not given (the reports take
                              // the place of the anchor's row in the order)

    // Results of the last calculation (not saved)
    SAnchorCrossing m_cross;
    bool m_bActing = false;
    double m_dPCos = 0.0, m_dPSinTan = 0.0, m_dTanPhi = 0.0;

    double GetLengthFree() const { return m_dLf; }
    double GetL() const { return m_dLf + m_dLa; }
    double GetTd() const { return m_dTd; }
    double GetkTus() const;
    double GetkTys() const;
    double GetTa1() const; // λ·min(kTus·Tus, kTys·Tys)
    double GetTag() const; // π·dA·La·τ / Hiki (dA in m)
    double GetTab() const; // U·La·τb; missing with the bond check off
    double GetTa2() const; // min(Tab, Tag)
    double GetTa() const;  // min(Ta1, Ta2)
    // The end of the axis at distance s from the head, for a mass moving towards d (+1 / −1).
    QPointF AxisPoint(double s, int d) const;
    // The bond body as a polygon of width w around the axis (drawing).
    std::vector<QPointF> GetAnchorTaicyoPolygon(int d, double w) const;

    void SerialBody(CArchive& ar);
    bool operator==(const CAnchor& o) const;
};

// A layout area: a line on the face along which anchors are set at arc-length positions
// Hanare + k·spacing from the reference end (0 the upper end, 1 the lower end).
class CAnchorHaitiArea {
public:
    std::vector<QPointF> m_line;
    int m_bContinuous = 0; // continuous polyline (else only the first segment)
    int m_nRefEnd = 0;
    int m_nCount = -1; // negative: not set (the spacing decides)
    double m_dSpacing = DVK_NODATA;
    double m_dHanare = 0.0;

    bool IsValid() const;
    QPointF GetStart() const; // the reference end
    QPointF GetEnd() const;
    double Length() const;
    // The heads of the area's anchors; empty for an invalid area. distances (may be null): each head's
    // distance along the area from the reference end.
    std::vector<QPointF> Heads(std::vector<double>* distances = nullptr) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CAnchorHaitiArea& o) const = default;
};

// A construction step: the rows it installs and their vertical spacing.
class CAnchorStepInfo {
public:
    std::vector<int> m_aRow;
    double m_dTate = DVK_NODATA;
    bool IsEmpty() const { return m_aRow.empty(); }
    void SerialBody(CArchive& ar);
    bool operator==(const CAnchorStepInfo& o) const = default;
};

// One excavation stage of a cut with anchors: the stage, its cut height and depth, and the anchors
// 1..m_nAnchor installed by then.
class CConstructionHeight {
public:
    int m_nStage = 0;
    int m_nAnchor = 0;
    double m_dHeight = DVK_NODATA, m_dCutDepth = DVK_NODATA;
    std::vector<QPointF> m_topography, m_slip, m_water;
    // Index range of the installed anchors; returns their count.
    int GetAnchorRangeID(int* first, int* last) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CConstructionHeight& o) const = default;
};

// One stage row of a construction-stage check (methods 12, 13).
struct SAnchorStageRow {
    int nStage = 0;    // rows 1..nStage installed (0: the initial state)
    QString strRemark; // "当初状態", "切土末端" or empty
    double dCutHeight = DVK_NODATA, dFsBefore = DVK_NODATA, dCutVolume = DVK_NODATA;
    double dFs = DVK_NODATA, dSumS = DVK_NODATA, dSumT = DVK_NODATA, dDs = 0.0, dDt = 0.0;
    double dPo = DVK_NODATA;
    double dTanPhi =
        DVK_NODATA; // the tanφ of Po's tightening term: the anchors' own, else the acting ones' mean
};

class CAnchorData {
public:
    // Context
    double m_dPlanFs = 1.2; // required Fs
    int m_nSelect = -1;     // design anchor index; negative: none
    int m_bDesignSheet = 0, m_bCheckReport = 0;
    int m_nForceKind = 0; // 0 design force Td, else allowable Ta
    // Design values
    double m_dA = 2.0;      // horizontal spacing, m
    double m_dLa = 5.0;     // bond length, m
    double m_dMargin = 1.5; // distance beyond the slip surface, m
    double m_dCutDistance = 0.0;
    int m_nOrder = 0; // installation order: 0 top to bottom, else bottom to top
    int m_nAngleKind = 0;
    int m_nFormula = 0;   // 0 restraint added to the resistance, 1 pulling reduces the driving force
    int m_nRestraint = 2; // 0 P·cosβ, 1 P·sinβ·tanφ, 2 both
    double m_dPhi = DVK_NODATA, m_dTanPhi = DVK_NODATA;
    double m_dReduction = 1.0; // η
    // Tendon
    QString m_strMaterial, m_strType, m_strStandard;
    double m_dTus = DVK_NODATA, m_dTys = DVK_NODATA, m_daTus = 0.6, m_daTys = 0.75;
    int m_bYieldOff = 0, m_bBondOff = 0;
    // Bond and pull-out
    double m_dU = DVK_NODATA, m_dDA = DVK_NODATA, m_dTau = DVK_NODATA, m_dTauB = DVK_NODATA, m_dHiki = 2.5;
    int m_nCheckKind = 19, m_bJudgeLayout = 0, m_nInstalled = 0, m_bOwnTanPhi = 0, m_nBoundary = -1;
    std::vector<CAnchor> m_aAnchor;
    std::vector<CAnchorHaitiArea> m_aArea;
    std::vector<CAnchorStepInfo> m_aStep;
    std::vector<CConstructionHeight> m_aHeight;
    // Results (not saved)
    std::vector<SAnchorStageRow> m_aResult;

    double Get_MinTendon() const; // min(aTus·Tus, aTys·Tys); aTus·Tus alone with the yield check off
    double Get_Td1() const {
        return IsValidValue(Get_MinTendon()) ? m_dReduction * Get_MinTendon() : DVK_NODATA;
    }
    double Get_Td2sa() const;      // Tag of the plan
    double Get_Td2a() const;       // Tab of the plan; missing with the bond check off
    double Get_MinTdForLa() const; // min(Td2sa, Td2a)
    double Get_Td() const;         // min(Td1, Td2)
    int GetSizeAllAnchor() const { return static_cast<int>(m_aAnchor.size()); }
    CAnchor* GetArrayAnchor(int i);
    int GetSizeStep() const { return static_cast<int>(m_aStep.size()); }
    const CAnchorStepInfo* GetAtStep(int i) const;
    // The force an anchor carries: its design force (kind 0) or its allowable force.
    double AnchorForce(const CAnchor& a) const;
    double Spacing(const CAnchor& a) const { return IsValidValue(a.m_dA) && a.m_dA > 0 ? a.m_dA : m_dA; }
    // Whether every anchor has the same horizontal spacing.
    bool IsSameHorizonSpace() const;
    // The anchors of every valid layout area (one per head, row = position along the area), replacing
    // the anchors that came from areas; entered anchors stay. An area's anchor keeps its distance from
    // the reference end (m_dHanare) and from the anchor before it along the area (m_dTate; missing for
    // the first).
    void SetCalcArrayAnchorHaiti();
    // The rows (anchor stage numbers) in the installation order: by the mean head elevation of the
    // row, top to bottom for order 0, else bottom to top.
    std::vector<int> InstallOrder() const;

    void SerialBody(CArchive& ar);
    bool operator==(const CAnchorData& o) const;
};

class CAnchorCalc {
public:
    // The crossing of an anchor's axis with the slip surface for a mass moving towards d.
    static SAnchorCrossing Cross(const CCalcSlipSurface& slip, const CAnchor& a, int d);
    // (ct, cs) of a restraint kind.
    static void Coefficients(int restraint, double& ct, double& cs);
    static double FsWithAnchors(int formula, double sumS, double sumT, double ds, double dt);
    // Required total force per metre for the planned Fs; DVK_NODATA when the anchors cannot reach it
    // (denominator ≤ 0); a value ≤ 0 means no anchors are needed.
    static double RequiredPo(int formula, int restraint, double sumS, double sumT, double fp, double betaDeg,
                             double tanPhi);
    static double TendonAllowable(double tus, double tys, double kTus, double kTys, bool yieldOff);
    static double PullOut(double dA, double la, double tau, double fs); // dA in m
    static double Bond(double u, double la, double tauB);

    // Result of the anchor terms on one slip surface at one state.
    struct STerms {
        double dFsPlain = DVK_NODATA, dSumS = DVK_NODATA, dSumT = DVK_NODATA;
        double ds = 0.0, dt = 0.0, dFs = DVK_NODATA;
        int nActing = 0;
        double dAveBeta = DVK_NODATA, dAveTanPhi = DVK_NODATA; // over the acting anchors
    };
    // Fs with the anchors of data whose use flag is set and whose row is one of rows (null: every row)
    // on the model's slip surface, state 0 ordinary / 1 seismic. ΣT = Σ(T + Te) of the state and
    // ΣS = Fs·ΣT with the method's Fs, so the plain Fs is the engine's own. Also fills the anchors'
    // crossing and terms. false when the slices or the state's Fs cannot be computed.
    static bool Terms(const CCaseCalcModel& model, CAnchorData& data, int state, const std::vector<int>* rows,
                      STerms& out);

    // What the terms take from one slip surface, the same for both states and every set of rows: the
    // plain Fs and ΣT of the states, and per anchor of the plan its crossing and the tanφ of the slice
    // at the crossing (DVK_NODATA without one). Computing it once lets a check of several states or
    // installation steps slice the surface once.
    struct SSurface {
        double dFs[2] = {DVK_NODATA, DVK_NODATA}, dSumT[2] = {DVK_NODATA, DVK_NODATA};
        std::vector<SAnchorCrossing> cross;
        std::vector<double> sliceTanPhi;
    };
    // false when the slices cannot be computed.
    static bool Surface(const CCaseCalcModel& model, const CAnchorData& data, SSurface& out);
    // Terms on a surface computed for the same plan (its anchors in the same order).
    static bool Terms(const SSurface& surface, CAnchorData& data, int state, const std::vector<int>* rows,
                      STerms& out);

    // Construction-stage checks, state 0 ordinary / 1 seismic; the rows replace data.m_aResult.
    // Method 12: row 0 the initial state ("当初状態", no anchor), row k the first k rows of the
    // installation order installed. Method 13: before row k the ground is cut to the k-th stage height
    // of data.m_aHeight (ground = max(after, min(before, height))): Fs before the stage with the rows
    // installed so far, then Fs with row k added; the last stage is "切土末端". Each row's Po is the
    // required force at the planned Fs with the mean β of the acting anchors. Returns an error text,
    // empty on success.
    static QString RunAnchorWorks(const CCaseCalcModel& model, CAnchorData& data, int state);
    static QString RunCutWithAnchors(const CCaseCalcModel& before,
                                     const std::vector<dvkcalc::CDPoint2>& afterGround, CAnchorData& data,
                                     int state);
    // "OK" when Fs reaches the required Fs, "OUT" when not, "-" without Fs.
    static QString Judge(const CAnchorData& data, const SAnchorStageRow& row);
};
