// CConditionList: everything the cases of a site share: the six shape arrays (topographies, stratum
// lines, water levels, slip surfaces, loads, borings; it owns them), the stratum properties, the
// site texts, drawing area and grid (m), slope direction, the two specified strengths (C kN/m2,
// phi degrees), the crack strengths, the C-phi records (SCF) and the editing state of the input
// case. SCF: one registered back-calculation of C and phi with the case copies it was made from.
#pragma once

#include "Case.h"
#include "Shape.h"

#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

class CStratumProp;
class CSpStratum;
class CSpTopograph;
class ViewInf;
class QPainter;

class SCF {
public:
    SCF();
    SCF(const SCF& o);
    SCF& operator=(const SCF& o);
    ~SCF();

    int m_nNumber = -1;
    double m_dC = DVK_NODATA;   // adopted C
    double m_dFai = DVK_NODATA; // adopted phi, degrees
    int m_nMode = 0;            // 0 from one case, 1 from several cases
    double m_dGivenC = DVK_NODATA, m_dGivenFai = DVK_NODATA;
    int m_nCEntered = 0; // 1: C was given and tan(phi) derived
    int m_nCalcKind = CALC_NONE, m_nPonding = -1, m_nJanbuType = -1, m_nShinJanbuType = -1;
    QString m_strRemark;
    int m_nQuakeMode = 0; // 2 seismic back-calculation, 0 ordinary
    int m_nTwoCase = 0;   // at the crossing of two cases' lines
    int m_nEqualFs = 0;   // all cases at the same Fs

    CCaseArray& GetCases() { return m_aCases; }
    const CCaseArray& GetCases() const { return m_aCases; }
    // The record takes the case.
    void AddCase(CCase* c) { m_aCases.Add(c); }
    // Method codes, seismic state and one member copy of the case.
    void SetDataFromCase(const CCase* c);
    QString GetCalcSourceText(int form) const;
    bool IsEmpty() const;
    bool SameMethod(int kind, int ponding, int janbu, int shinJanbu) const;

    void Serialize(CArchive& ar);

private:
    CCaseArray m_aCases; // owned copies
};

class CConditionList {
public:
    // TRUE: a new site: one empty topography, one empty slip surface and one empty water level
    // (the batch modes take the first of each; an import that brings its own removes the empty
    // ones through ChangeValidShape), no stratum property, drawing area X 0..100, Y 0..100, grid
    // 10 m. FALSE: an empty list that a reading fills.
    explicit CConditionList(BOOL newSite);
    ~CConditionList();
    CConditionList(const CConditionList&) = delete;
    CConditionList& operator=(const CConditionList&) = delete;
    // Exchanges the whole content (used to put a completely read list in place).
    void Swap(CConditionList& o) noexcept;

    static int GetFitWtoG() { return s_nFitWtoG; }
    static void SetFitWtoG(int v) { s_nFitWtoG = v; }
    static int GetHMax() { return s_nHMax; }
    static void SetHMax(int v) { s_nHMax = v; }

    // Site texts
    QString m_strSiteName, m_strLineName, m_strNote;
    // Drawing area, m
    double m_dXmin = 0.0, m_dXmax = 100.0, m_dYmax = 100.0, m_dYmin = 0.0;
    // Grid: mode 0 none, 1 axes, 2 axes and grid; spacings and label spacings, m
    int m_nGridMode = 1;
    double m_dGridX = 10.0, m_dGridY = 10.0, m_dLabelX = 10.0, m_dLabelY = 10.0;
    // Specified strengths (types 4 and 5) and crack strengths: C, phi (deg)
    double m_dSpecC[2] = {DVK_NODATA, DVK_NODATA};
    double m_dSpecFai[2] = {DVK_NODATA, DVK_NODATA};
    double m_dCrackC[2] = {DVK_NODATA, DVK_NODATA};
    double m_dCrackFai[2] = {DVK_NODATA, DVK_NODATA};

    void ChangeValidGrid();
    int GetNorimenProperty() const { return m_nNorimen; }
    void SetNorimenProperty(int v) { m_nNorimen = v; }
    void ConvertSiUnit();

    // --- shapes ---
    CShapeArray* GetShapeArrayPtr(int kind);
    CShape* GetShape(int kind, int index) const;
    int GetShapeSize(int kind) const;
    CShape* CreateShape(int kind);
    // Takes ownership; appends to the array of the shape's kind. -1 for a shape of no kind.
    int Add(CShape* shape);
    int FindSameCoord(const CShape* shape) const;
    void DeleteShape(int kind, int index);
    QString GetNewName(int kind) const;
    void CorrectShapeName(CShape* shape);
    // After an import: removes the empty placeholder shapes of a kind that also holds shapes with
    // points (the new site's first shapes), and rebinds polygon properties.
    void ChangeValidShape();
    // Builds the site's shapes from a plain geometry XML file: root "GEOMETRY_DATA" with optional
    // SITE_NAME, LINE_NAME, NOTE and SHAPE elements, each with KIND (TOPOGRAPHY, STRATUM_LINE,
    // WATER_LEVEL or SLIP_SURFACE), NAME and POINTS ("x,y x,y ..." in metres). The drawing area
    // becomes the extent of the shapes. FALSE (and no change) for an unreadable file.
    BOOL CreateDataFromGIS(const QString& path);
    // The input case sees every shape.
    void SetVisibleFlag(CCase* inputCase);
    CShapeArray* CreateStratumlinesFromStratumpoly(int topographyIndex) const;

    // --- editing state of the input case ---
    void SetEditable(int kind);
    void SetEditable(int kind, int index);
    int GetEditableType() const { return m_nEditKind; }
    int GetEditableIndex(int kind) const;
    CShape* GetEditableShape(int kind) const;
    int GetEditablePointId() const { return m_nEditPoint; }
    void SetEditablePointId(int id) { m_nEditPoint = id; }
    int GetEditablePointId2() const { return m_nEditPoint2; }
    void SetEditablePointId2(int id) { m_nEditPoint2 = id; }
    void SetSpecialPoint(CDPoint* p) { m_pSpecialPoint = p; }
    void SetHilight(BOOL b) { m_bHilight = b; }

    // --- drawing and picking ---
    void Draw(QPainter* dc, ViewInf* T, const CCase* cs);
    double FindNearPoint(CDPoint p, const CCase* cs, CDPoint& nearest) const;
    void Activate(CDPoint p, const CCase* cs);
    CSpStratum* GetPointedStratum(int topographyIndex, CDPoint p) const;

    // --- strata ---
    // The strata-recognition dialog of the user interface registers itself here. It is shown the
    // topography index (fixed when fixedTopograph is true) and the bottom elevation, may change
    // both, and answers IDOK or IDCANCEL.
    using PolygonDialogFn = int (*)(CConditionList& list, int& topographyIndex, double& bottom,
                                    bool fixedTopograph);
    static void SetPolygonDialog(PolygonDialogFn fn) { s_pfnPolygonDialog = fn; }
    // Fixes the topography of the next CreateTisoPoly (-1: none).
    static void SetFixedNum(int topographyIndex) { s_nFixedTopograph = topographyIndex; }
    // Recognises the strata of a topography through the dialog (without one: the fixed, given or
    // editable topography down to the drawing area's bottom). Number of polygons; -1 when cancelled
    // or when nothing could be built.
    int CreateTisoPoly(int& topographyIndex);
    // Recognises the stratum polygons of topography t from the stratum lines down to bottom
    // (-9.0e32: the drawing area's bottom). Keeps the previous set for UndoTisoPoly; polygons take
    // the property of the previous polygon at their inner point. Number of polygons, -1 on failure.
    int RecognizeStrata(int topographyIndex, double bottom);
    int UndoTisoPoly(CCase* cs);
    // A recognition that UndoTisoPoly can take back was kept.
    bool CanUndoTisoPoly() const { return m_nUndoTopo >= 0; }
    int GetStratumPropSize() const { return static_cast<int>(m_aProps.size()); }
    CStratumProp* GetStratumProp(int i) const;
    int AddStratumProp(CStratumProp* p);
    CStratumProp* AddNewStratumProp();
    void RemoveAllStratumProp();
    void RemoveStratumPropNotUse();
    // orderMap[old] = new index (or -1) for every polygon of every topography.
    void SetStratumPropOfTopograph(const std::vector<UINT>& orderMap, BOOL flag);
    // Points every polygon at the property of its index.
    void BindStratumProps();

    // --- cases ---
    void DeleteCase(const QString& name);
    void ChangeCasename(const QString& oldName, const QString& newName);
    void RevInfoCasename(const QString& oldName, const QString& newName);
    void EntryCutSlide(CCase*) {}
    void EntryFitWater(CCase*) {}
    void AdjustScfCaseParam();

    // --- C-phi records, numbered from 1 ---
    SCF* GetCF(int number) const;
    int GetCFSize() const { return static_cast<int>(m_aCF.size()); }
    SCF* GetCFbyIndex(int i) const;
    int GetCountSameCalcInCFList(int kind, int ponding, int janbu, int shinJanbu) const;
    SCF* GetCFbyCalcType(int kind, int ponding, int janbu, int shinJanbu, int row) const;
    SCF* GetSameParamCF(const SCF* rec, int firstNumber) const;
    // Adds rec (the list takes it) under a new number (replaceNumber -1) or in place of a number.
    int AddCF(SCF* rec, int mode, int replaceNumber);
    int AddCF(double C, double phi);
    // Removes the record from the list and hands it to the caller.
    SCF* RemoveCF(int number);
    SCF* RemoveCFbyIndex(int i);
    // Deletes the records that hold neither member cases nor values.
    void DisposeCFlist();
    void DeleteAllCF();
    double GetC(int number) const;
    double GetF(int number) const;
    int GetRevCaseCount(int id) const;
    QString GetRevCaseName(int id, int i) const;
    CCase* GetRevCasePtr(int id, int i, const std::vector<CCase*>& openCases) const;
    // Sets the records aside and restarts the numbering; RestoreCFlist puts them back.
    void SetAsideCFlist();
    void RestoreCFlist();

    // Site-file block. Reading builds a fresh list and swaps it in only when the whole block was
    // read; damage raises CArchiveException and leaves this list as it was.
    void Serialize(CArchive& ar);

private:
    void SerializeBody(CArchive& ar);

    std::array<CShapeArray, SHAPE_KIND_COUNT> m_aShapes; // owned elements
    std::vector<std::unique_ptr<CStratumProp>> m_aProps;
    std::vector<std::unique_ptr<SCF>> m_aCF;
    int m_nNextCF = 1;
    std::vector<std::unique_ptr<SCF>> m_aCFAside;
    int m_nNextCFAside = 1;
    int m_nNorimen = 0;
    // undo of the last recognition
    int m_nUndoTopo = -1;
    OwnedShapeArray m_pUndoPolys;
    // editing state
    int m_nEditKind = SHAPE_TOPOGRAPH;
    std::array<int, SHAPE_KIND_COUNT> m_aEditIndex = {0, 0, 0, 0, 0, 0};
    int m_nEditPoint = 0;
    int m_nEditPoint2 = -1;
    CDPoint* m_pSpecialPoint = nullptr;
    BOOL m_bHilight = FALSE;

    static int s_nFitWtoG;
    static int s_nHMax;
    static PolygonDialogFn s_pfnPolygonDialog;
    static int s_nFixedTopograph;
};
