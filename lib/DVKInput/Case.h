// CCase: one cross-section case of the site. It says which shapes of the condition list it uses
// (per kind an array of state words: bit 0 active, bit 1 visible), and holds its calculation
// settings (method, seismic mode, seismic coefficient Kh, planned safety factors), its results
// (Fs and Pr, ordinary and seismic; Pr in kN/m), its back-calculation values (C in kN/m2, phi in
// degrees, intercepts C0 and tan(phi0)) and its impounded-water and crack settings (elevations in
// m). Statics hold the site-wide settings (unit weight of water gamma_w in kN/m3, NU0, ...).
//
// The calculation library reads a case's geometry through:
//   GetActiveShape(SHAPE_TOPOGRAPH)   -> CSpTopograph* (its GetPolyArray(): CSpStratum polygons, each
//                                        with GetPropPtr(): CStratumProp gamma_t, gamma_sat, C, phi)
//   GetActiveShape(SHAPE_WATERLEVEL)  -> CSpWaterLevel* (null: no water)
//   GetActiveShape(SHAPE_SLIDEFACE)   -> CSpSlideFace* (styles, strength types; CreateDrawObj() arcs)
//   GetShapeActiveList(SHAPE_OVERLOAD, list, out) -> the active loads (CSpOverLoad)
//   GetSlideFaceForCalc()             -> the representative face of a repeated-arc copy, else the
//                                        active slip surface
// and the values below (m_nCalcKind, GetQuake(), m_dKh, m_dPlanFs, ...).
#pragma once

#include "ClonePtr.h"
#include "DPoint.h"
#include "Shapes.h"

#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

class CArcCase;
class CArchive;
class CConditionList;
class CShape;
class CShapeArray;
class ViewInf;
class QPainter;

// Calculation kinds of a case.
enum DvkCalcKind {
    CALC_NONE = -1,
    CALC_FELLENIUS = 0,
    CALC_PONDING = 1,
    CALC_MOD_FELLENIUS = 2,
    CALC_FELLENIUS_RA = 3,
    CALC_BISHOP = 4,
    CALC_JANBU = 5,
    CALC_SHIN_JANBU = 6,
    CALC_TSCHEBOTARIOFF = 7,
    CALC_MOD_FELLENIUS_ROAD = 8,
    CALC_FELLENIUS_LAND = 9,
    CALC_RESIDENTIAL = 10
};

class CCase {
public:
    CCase();
    // Copies are complete and deep (the representative slip face is copied too).
    CCase(const CCase& o) = default;
    CCase& operator=(const CCase& o) = default;
    virtual ~CCase();

    // Attaches the case to a condition list; its state arrays follow the list's shape counts.
    void Init(CConditionList* list);
    CConditionList* GetConditionList() const { return m_pCondList; }
    void Copy(const CCase* src) {
        if (src && src != this)
            *this = *src;
    }

    QString GetCaseName() const { return m_strCaseName; }
    void SetCaseName(const QString& name) { m_strCaseName = name; }
    int GetInputScreen() const { return m_bInputScreen; }
    void SetInputScreen(int flag) { m_bInputScreen = flag; }

    // --- per-shape state ---
    void SetActive(int kind, int index, BOOL exclusive);
    void SetInActive(int kind, int index);
    void SetInActiveAll(int kind);
    BOOL IsActive(int kind, int index) const;
    // Index of the first active shape of the kind, -1 when none.
    int GetActive(int kind) const;
    // index -1: every shape of the kind.
    void SetVisible(BOOL visible, int kind, int index);
    BOOL IsVisible(int kind, int index) const;
    void SetBoringStatus(const CCase* source);
    void ResetStatusFlags();
    void Add(int kind);
    // Removes the state entry of a deleted shape.
    void RemoveStatusAt(int kind, int index);
    void AdjustDatasize(CConditionList* list);
    int GetStatusSize(int kind) const;
    // The active shape of the kind in the given (or attached) list, or null.
    CShape* GetActiveShape(int kind, CConditionList* list = nullptr) const;
    // Fills out (not owning) with the active shapes of the kind in list order; returns the count.
    int GetShapeActiveList(int kind, CConditionList* list, CShapeArray* out) const;
    // The visible shapes of kinds 0..3 (not owning).
    void GetShapeList(CConditionList* list, CShapeArray* out) const;
    int GetActiveKajuCount() const;
    std::vector<UINT> GetActiveKaju() const { return m_aStatus[SHAPE_OVERLOAD]; }
    void SetActiveKaju(const std::vector<UINT>& state) { m_aStatus[SHAPE_OVERLOAD] = state; }
    // The case owns the face; null removes it.
    void SetRepSlideFace(CSpSlideFace* face);
    CSpSlideFace* GetRepSlideFace() const { return m_pRepSlideFace.get(); }
    // The slip surface a calculation uses: the representative face, else the active one.
    CSpSlideFace* GetSlideFaceForCalc(CConditionList* list = nullptr) const;
    // The repeated-arc search whose arc the representative face is (borrowed, not stored with the case,
    // kept by copies; null: none): while the case has a representative face, its calculations take the
    // settings that search used (CCaseSection::BuildParams).
    void SetSearchArcCase(const CArcCase* arcCase) { m_pSearchArcCase = arcCase; }
    const CArcCase* GetSearchArcCase() const { return m_pSearchArcCase; }
    // The two crack points; 1 when both are valid.
    int GetCrackCoordinates(CConditionList* list, CDPoint& p1, CDPoint& p2, int which) const;

    // --- values ---
    long GetQuake() const { return m_nQuake; }
    void SetQuake(long q) { m_nQuake = static_cast<int>(q); }
    int GetIsBunbo() const { return m_nIsBunbo; }
    void SetIsBunbo(int b) { m_nIsBunbo = b; }
    QString GetQuakeSourceText(int form) const;
    // The stored C-phi number, also when the record was deleted since.
    int GetCFID(CConditionList* list = nullptr) const { return m_nCFID; }
    void SetCFID(int id) { m_nCFID = id; }
    void SetSikiSelect(int kind) { m_nCalcKind = kind; }
    BOOL IsEnableU() const { return m_bEnableU; }
    void SetEnableU(BOOL b) { m_bEnableU = b; }

    // --- predicates ---
    int IsRepeatCaseSetting() const { return m_bRepeatCase; }
    // The active slip surface has a back-calculated segment (strength type 0 or 1).
    BOOL IsIncludeRev(CConditionList* list) const;
    // Side 0: Fs <= assumed Fs; side 1: Fs > assumed Fs; no side or no assumed Fs: 1.
    int IsValidFsArea(double Fs) const;
    // Simplified Bishop, simplified Janbu and SHIN-Janbu.
    BOOL IsCalcBishopJanbu() const;
    BOOL IsTansuiKeisanModeNow() const { return m_nCalcKind == CALC_PONDING && m_nPonding >= 0; }
    BOOL IsRightUpper(CConditionList* list) const;
    // 0 ready; 3 strata not recognised, 4 property missing, 5 unit weight missing, 6 C/phi missing,
    // 1 no topography, 2 no slip surface.
    int CheckValidDataSetting2(CConditionList* list) const;
    void DrawSpecialSettings(QPainter* dc, const ViewInf* T, CConditionList* list) const;

    // Writes the case's common data for the deformation option as common terrain XML: the active
    // topography, its stratum polygons (word = fill-layer flag) with their constants, the active
    // water level with gamma_w, the active slip surface and the active loads. 1/0.
    BOOL DataExportFor7velCommon(const QString& path, CConditionList* list) const;

    // Converts the case's own values to the unit system now set (towards SI when it is SI).
    void ConvertSiUnit();
    static void ConvertSiUnitStatic();

    // Reads into a fresh case and takes it over only when the whole block was read.
    virtual void Serialize(CArchive& ar);
    static void SerializeStatic(CArchive& ar);

    // --- statics ---
    static double GetGanmaW() { return s_dGanmaW; }
    static void SetGanmaW(double v) { s_dGanmaW = v; }
    static int GetNU0() { return s_nNU0; }
    static void SetNU0(int v) { s_nNU0 = v; }
    static int GetNoCalcUoverGeo() { return s_nNoCalcUoverGeo; }
    static void SetNoCalcUoverGeo(int v) { s_nNoCalcUoverGeo = v; }
    static double GetAnchorCondition(int i);
    static void SetAnchorCondition(int i, double v);
    static double GetGalUnit() { return s_dGalUnit; }
    static void SetGalUnit(double v) { s_dGalUnit = v; }
    static int GetKyMinusTo0() { return s_nKyMinusTo0; }
    static void SetKyMinusTo0(int v) { s_nKyMinusTo0 = v; }
    static int GetPrintCaseName() { return s_nPrintCaseName; }
    static void SetPrintCaseName(int v) { s_nPrintCaseName = v; }
    static int GetPrintPageNum() { return s_nPrintPageNum; }
    static void SetPrintPageNum(int v) { s_nPrintPageNum = v; }
    static int GetBunkenFs() { return s_nBunkenFs; }
    static void SetBunkenFs(int v) { s_nBunkenFs = v; }
    static int GetBunkenPFs() { return s_nBunkenPFs; }
    static void SetBunkenPFs(int v) { s_nBunkenPFs = v; }
    // Restores every static to its default.
    static void ResetStatics();

    // Calculation settings
    int m_nCalcKind = CALC_NONE;
    int m_nPonding = -1;                // ponding variant 0..5
    int m_nJanbuType = -1;              // 0 ordinary, 1 free ground water
    int m_nShinJanbuType = -1;          // 0..3
    double m_dKh = DVK_NODATA;          // horizontal seismic coefficient
    double m_dPlanFs = DVK_NODATA;      // planned Fs, ordinary
    double m_dPlanFsQuake = DVK_NODATA; // planned Fs, seismic
    int m_bRepeatCase = 0;              // repeated-arc case
    // Results
    double m_dFs = DVK_NODATA, m_dFsQuake = DVK_NODATA;
    double m_dPr = DVK_NODATA, m_dPrQuake = DVK_NODATA;
    // Back-calculation
    double m_dC = DVK_NODATA, m_dFai = DVK_NODATA; // adopted C, phi (deg)
    double m_dC0 = DVK_NODATA, m_dTanFai0 = DVK_NODATA;
    int m_nStableSide = -1; // 0 "Fs≦", 1 "Fs＞"
    double m_dAssumeFs = DVK_NODATA;
    // Water and ponding
    double m_dWL = DVK_NODATA, m_dWL0 = DVK_NODATA;
    int m_nWaterChange = 0; // 0 none, 1 rising, 2 falling
    double m_dResidualRatio = DVK_NODATA, m_dWaterExtra = DVK_NODATA;
    double m_dPondWL1 = DVK_NODATA, m_dPondWL2 = DVK_NODATA;
    int m_bImpound = 0;
    double m_dImpoundLevel = DVK_NODATA, m_dImpoundElev = DVK_NODATA;
    double m_dPondLambda = DVK_NODATA;
    int m_bWaterFill = 0;
    double m_dDrawdownRatio = DVK_NODATA;
    int m_bDrawdownStrata = 0;
    std::vector<double> m_aTansui; // impounded-water levels, m
    double m_dHorizWL = DVK_NODATA;
    // Crack and SHIN-Janbu
    int m_bCrackWater = 0;
    double m_dCrackWater = DVK_NODATA;
    double m_dCrackDepth1 = DVK_NODATA, m_dCrackDepth2 = DVK_NODATA;
    double m_dTheta0 = DVK_NODATA, m_dZw0 = DVK_NODATA;
    double m_dFaiE2 = DVK_NODATA, m_dGammaT2 = DVK_NODATA, m_dGammaSat2 = DVK_NODATA;
    double m_dTheta2 = DVK_NODATA, m_dZw2 = DVK_NODATA;
    int m_bJanbuWater = 0;
    double m_dJanbuWater = DVK_NODATA;
    CDPoint m_ptCrack1, m_ptCrack2;
    // Options
    int m_bJanbuOption = 0;
    int m_nIrregular = 0;
    int m_nSpecialSel = 0;

private:
    void SerializeBody(CArchive& ar);

    QString m_strCaseName;
    int m_bInputScreen = 0;
    CConditionList* m_pCondList = nullptr; // borrowed
    std::array<std::vector<UINT>, SHAPE_KIND_COUNT> m_aStatus;
    int m_nQuake = 0; // 0 ordinary, 1 ordinary and seismic, 2 seismic only
    int m_nIsBunbo = 0;
    int m_nCFID = -1;
    BOOL m_bEnableU = TRUE;
    ClonePtr<CSpSlideFace> m_pRepSlideFace;
    const CArcCase* m_pSearchArcCase = nullptr;

    static double s_dGanmaW;
    static int s_nNU0;
    static int s_nNoCalcUoverGeo;
    static double s_aAnchorCondition[6];
    static double s_dGalUnit;
    static int s_nKyMinusTo0;
    static int s_nPrintCaseName;
    static int s_nPrintPageNum;
    static int s_nBunkenFs;
    static int s_nBunkenPFs;
};

// Array of case pointers; owning or not as its holder decides (OwnAll).
class CCaseArray {
public:
    CCaseArray() = default;
    CCaseArray(const CCaseArray&) = delete;
    CCaseArray& operator=(const CCaseArray&) = delete;
    ~CCaseArray();

    void SetOwner(bool own) { m_bOwn = own; }
    int GetSize() const { return static_cast<int>(m_aCases.size()); }
    CCase* GetCase(int i) const { return i >= 0 && i < GetSize() ? m_aCases[i] : nullptr; }
    CCase* GetAt(int i) const { return GetCase(i); }
    int Add(CCase* c) {
        m_aCases.push_back(c);
        return GetSize() - 1;
    }
    void RemoveAt(int i);
    void RemoveAll();
    CCase* CaseNameToPtr(const QString& name) const;
    // name, or name with "(n)" appended so that no case of the array has it.
    QString GetCorrectCaseName(const QString& name) const;

private:
    std::vector<CCase*> m_aCases;
    bool m_bOwn = false;
};
