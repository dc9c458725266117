// CSliceList: the slices of one slip surface, their sums and the method results a calculation writes
// into it (see SliceEngine.h for the equations and units).
//
// Built from a prepared section, a slip surface and the calculation parameters; CCalcDriver's Keisan...
// operations fill the per-slice forces and the sums. Slices are ordered left to right; n slices have
// n + 1 boundaries. Ponding hook: SetPondingWater() replaces the section's water level for the pore
// pressures of the slices (the planning layer hands its impounded-water line through it).
#pragma once

#include "ShowInfo.h"
#include "SliceEngine.h"

class QPainter;
class QTransform;
class QRectF;
class CCase;
class CConditionList;
class CShape;
class CShapeArray;
class CSpSlideFace;
struct CCaseCalcModel;

#include <memory>
#include <utility>
#include <vector>

class CSliceList {
public:
    CSliceList();
    ~CSliceList();
    CSliceList(const CSliceList&) = delete;
    CSliceList& operator=(const CSliceList&) = delete;

    // Greatest slice width on arc pieces and its use; smallest slice width (m).
    static double m_regDist;
    static int m_bEnRegDist;
    static double m_regMinimumDist;
    static void SetDefault();

    // Builds the slices. Returns 0 or the CheckFsCalculatable code that stopped it. The section must stay
    // alive while the list is used by a driver.
    int SetSliceArray(const CCalcSection& section, const CCalcSlipSurface& slip, const CCalcParams& params);

    // 0 = calculable; 1 no slip surface; 2 no topography; 3 strata not recognised; 4 a stratum without
    // property; 5 gamma_t/gamma_sat missing; 6 "地層値" strength with stratum C or phi missing;
    // 7 specified strength missing; 8 slices cannot be made; 9 a considered load has unset items.
    static int CheckFsCalculatable(const CCalcSection* section, const CCalcSlipSurface* slip,
                                   const CCalcParams& params);

    // Case side (CaseSection.cpp). Builds the slices of a case (see CCaseSection): its active topography
    // with the stratum polygons, water level and loads, and CCase::GetSlideFaceForCalc; polys, waterLevel
    // and slip (may be null) replace the case's. list null: the case's condition list. The list keeps the
    // model it built. Returns 0 or the CheckFsCalculatable code that stopped it.
    int SetSliceArray(CConditionList* list, CCase* pCase, CShapeArray* polys = nullptr,
                      CShape* waterLevel = nullptr, CSpSlideFace* slip = nullptr);
    // The codes above for a case (1 also for a case without a slip surface or for a null case).
    static int CheckFsCalculatable(CConditionList* list, CCase* pCase);
    void CalcKaju(CConditionList*, CCase*) { CalcKaju(); }
    // Keeps the model a driver built the list from alive as long as the list.
    void KeepModel(std::shared_ptr<const CCaseCalcModel> model) { m_pCaseModel = std::move(model); }

    // Paints the slice outlines and the items the flags choose (flags[0] must be set): per layer "A %.2lf",
    // "γ%.2lf", "W %.2lf" at its centroid, the slice number, "α%.3lf", "Ｃ%.3lf", "φ%.3lf", the slice
    // and base centroids, "L %.3lf", "U%.3lf", and "X%.3lf"/"Y%.3lf" at the side points. toLogical maps
    // section metres to the painter's logical coordinates (its own transform, a scroll or a page
    // mapping, still applies); texts are drawn upright, fontPx logical units high. Slice numbers are
    // thinned to those that keep apart; numberBoxes receives their device boxes.
    void Draw(QPainter& painter, const QTransform& toLogical, const SHOWINFO& flags, int fontPx = 12,
              std::vector<QRectF>* numberBoxes = nullptr) const;

    // Ponding hook: the water level used for the pore pressures instead of the section's (empty: none),
    // and the reservoir level of the state (DVK_NODATA: the case's own).
    void SetPondingWater(std::vector<dvkcalc::CDPoint2> line, double reservoirLevel = DVK_NODATA);
    int GetTansuiFlag() const { return m_nTansuiFlag; }
    void SetTansuiFlag(int f) { m_nTansuiFlag = f; }

    int GetSize() const { return (int)m_aSlices.size(); }
    CSlice* GetSlicePtr(int i) { return (i >= 0 && i < GetSize()) ? &m_aSlices[i] : nullptr; }
    const CSlice* GetSlicePtr(int i) const { return (i >= 0 && i < GetSize()) ? &m_aSlices[i] : nullptr; }
    BOOL GetCF(int i, double& C, double& phiDeg) const;
    // Distinct (C, phi) pairs of the slice bases, in slice order.
    void GetCFaiKindList(std::vector<std::pair<double, double>>& out) const;

    double GetTotalL() const;
    double GetTotalA() const;
    double GetTotalT() const { return m_sumN.dTN; }
    double GetTotalTTe() const { return m_sumQ.dTQ + m_sumQ.dTe; }
    double GetTotalS() const { return m_sumN.dSN; }
    double GetTotalSe() const { return m_sumQ.dSQ; }
    double GetTotalN() const { return m_sumN.dNN; }
    double GetTotalNNe() const { return m_sumQ.dNQ; }
    double GetTotalU() const { return m_sumN.dU; }
    double GetTotalP() const { return m_dTotalP; }
    double GetTotalWidth() const;
    double GetTotalHight() const;
    void GetRect(double& left, double& top, double& right, double& bottom) const;
    // Layer thickness of the slide: rule 1 the greatest, 0 the mean (area / chord length in x).
    double GetH(int rule) const;

    // Sections: runs of slices on one piece of the slip surface (an arc or a straight segment).
    int GetKukanSize() const { return (int)m_aKukan.size(); }
    BOOL GetKukanInfo(int k, int& first, int& last, dvkcalc::CDPoint2& start, dvkcalc::CDPoint2& end,
                      BOOL& isArc, double& xc, double& yc, double& r) const;
    BOOL IsRightUpper() const { return m_info.nDir < 0; } // the surface rises to the right: moves left
    BOOL IsGroupHead(int i) const;
    // R / a of an arc section: its radius over the weight-weighted arm a = Σ W·(Yc - Gy) / Σ W of its slices
    // (the arm of the seismic force); DVK_NODATA for a straight section.
    double GetKukanRa(int k) const;

    // R/a correction terms (kind 3 on arc – line – arc surfaces, after a calculation): zone 0 the head arc
    // (ab), zone 1 the straight part (bc), zone 2 the toe arc (cd). Arms a (distance from the arc's centre
    // to the line of the straight part) and radii r of the two arcs (both 0 for an arc the surface does not
    // have), their centres, the joints (X1, Y1) head arc / straight part and (X2, Y2) straight part / toe
    // arc (DVK_NODATA when absent), and per zone the slices' own ΣS, ΣT (ordinary), ΣSe, ΣTe (seismic);
    // Fs = (ΣS_1 + ΣS_0·r1/a1 + ΣS_2·r2/a2) / (ΣT_1 + ΣT_0·r1/a1 + ΣT_2·r2/a2).
    struct RaTerms {
        double a1 = 0.0, r1 = 0.0, a2 = 0.0, r2 = 0.0;
        double xc1 = DVK_NODATA, yc1 = DVK_NODATA, xc2 = DVK_NODATA, yc2 = DVK_NODATA;
        double x1 = DVK_NODATA, y1 = DVK_NODATA, x2 = DVK_NODATA, y2 = DVK_NODATA;
        double dS[3] = {0, 0, 0}, dT[3] = {0, 0, 0}, dSe[3] = {0, 0, 0}, dTe[3] = {0, 0, 0};
        // 2 when only the second arm exists, 1 when only the first, 0 with both
        int ArmLayout() const { return (a1 == 0.0 && r1 == 0.0) ? 2 : ((a2 == 0.0 && r2 == 0.0) ? 1 : 0); }
    };
    const RaTerms& GetRaTerms() const { return m_ra; }

    // Loads: the five load components per state ((Qh, QvN, QvT, QN, QT) are recomputed from the slice
    // loads and the base angles) and whether a state carries any.
    void CalcKaju();
    BOOL IsKajuExist(int state) const; // 0 ordinary, any other value seismic
    void GetCrackCoordinates(double& x1, double& y1, double& x2, double& y2) const;

    // Method values after a calculation.
    double GetF0() const { return m_dF0; }
    double GetJanbuB() const { return m_info.dChordDepth; }
    double GetJanbuL() const { return m_info.dChordL; }
    // Tension crack (after SetSliceArray): whether there is one, its first and last crack slice, the water
    // force Q in it (DVK_NODATA without a crack), Ka and the active earth pressures of the crack block
    // EaN and EaQ (seismic, at the list's Kh), and the block's weight Wk with its normal and sliding
    // components on its base, ordinary (N, T) and seismic (N - Ne, T + Te).
    BOOL HasCrack() const { return m_info.nCrackFirst >= 0; }
    int GetCrackFirst() const { return m_info.nCrackFirst; }
    int GetCrackLast() const { return m_info.nCrackLast; }
    double GetQ() const { return HasCrack() ? m_info.dCrackQ : DVK_NODATA; }
    double GetKa() const { return HasCrack() ? m_info.dKa : DVK_NODATA; }
    double GetEaN() const { return HasCrack() ? m_info.dEaN : DVK_NODATA; }
    double GetEaQ() const;
    struct CrackBlock {
        double dWk = 0.0, dNN = 0.0, dTN = 0.0, dNQ = 0.0, dTQ = 0.0;
    };
    CrackBlock GetCrackBlock() const;
    double GetTotalH() const { return m_sumH.dH; }
    double GetTotalMR() const { return m_sumH.dMR; }
    double GetTotalMD() const { return m_sumH.dMD; }
    double GetSumSC0() const { return m_dSumSC0; }
    double GetSumSF0() const { return m_dSumSF0; }
    const RESULTSLICE& GetSumOrdinary() const { return m_sumN; }
    const RESULTSLICE& GetSumSeismic() const { return m_sumQ; }

    // Engine access.
    const std::vector<CSliceCore>& Cores() const { return m_aCores; }
    const dvkcalc::CSurfaceInfo& Info() const { return m_info; }
    const CCalcParams& Params() const { return m_params; }
    const CCalcSection* Section() const { return m_pSection; }
    const CCalcSlipSurface& Slip() const { return m_slip; }
    bool IsBuilt() const { return m_nBuildCode == 0 && !m_aSlices.empty(); }
    int GetBuildCode() const { return m_nBuildCode; }
    // Writes a method result into the slices and sums (CCalcDriver uses it).
    void StoreResults(const dvkcalc::CMethodResult& r, const std::vector<RESULTSLICE>& res,
                      const std::vector<double>& mAlpha);
    void SetReverseSums(double sc0, double sf0) {
        m_dSumSC0 = sc0;
        m_dSumSF0 = sf0;
    }
    void SetResidentialSums(const RESULTSLICE& s) { m_sumH = s; }

private:
    std::shared_ptr<const CCaseCalcModel> m_pCaseModel; // the case model the slices were built from
    const CCalcSection* m_pSection = nullptr;
    std::unique_ptr<CCalcSection> m_pPondSection; // copy with the ponding water level
    std::vector<dvkcalc::CDPoint2> m_aPondWater;
    bool m_bPondWater = false;
    double m_dPondLevel = DVK_NODATA;
    int m_nTansuiFlag = 0;
    CCalcSlipSurface m_slip;
    CCalcParams m_params;
    int m_nBuildCode = 8;
    std::vector<CSliceCore> m_aCores;
    std::vector<CSlice> m_aSlices;
    dvkcalc::CSurfaceInfo m_info;
    struct Kukan {
        int first, last, piece;
    };
    std::vector<Kukan> m_aKukan;
    RESULTSLICE m_sumN, m_sumQ, m_sumH;
    double m_dF0 = 1.0;
    double m_dTotalP = 0.0;
    double m_dSumSC0 = DVK_NODATA, m_dSumSF0 = DVK_NODATA;
    bool m_bKaju[2] = {false, false};
    RaTerms m_ra;
    void CalcRaTerms();
};
