// CCadExport: the builder of one CAD sheet. It owns the tables of scales, papers, pens, text sizes
// and sheet frames, the part switches and the sheet settings; it sets the sheet up in a CAD drawing
// control and offers the drawing primitives every part is built on. The primitives write into the
// control, or, in device-context mode, paint onto a QPainter (the printed safety-section sheet).
//
// Units: model coordinates in metres, paper and text sizes in mm, angles in radians. At scale 1:S a
// sheet length L (mm) is L / k in the model, k = 1000 / S. The sheet of a case is centred on the
// condition list's drawing area: it covers cx +- S*W/2000 and cy +- S*H/2000 (W, H the paper's mm).
//
// DrawCase draws the cross-section of the case in a fixed order: model parts (topography, strata,
// slip surfaces, water, loads, cracks, borings, slices), results (repeated-arc ranges, meshes,
// contours, ponding), then title, datum line, paper frame, scale ticks and axes. Every part drawer
// tests its switch and draws on its own layer (ids = part index, names "TIKEI" ... "WAKU").
#pragma once

#include "CadDrawing.h"
#include "DPoint.h"
#include "DvkInputTypes.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <array>
#include <vector>

class CZ_Orv5Gen6;
class CConditionList;
class CCase;
class CSaftyDanmen;
class CRepeatList;
class CArcCase;
class CTansuiArc;
class CAnchorData;
class CTaisakukou;
class CProjectLineData;
class CTansui;
class CTansuiData;
class CShape;
class CSlideDrawObj;
class CRepMesh;
class CRepeatArray;
class CArcSetRadius;
class CSliceList;
class CCFaiChart;
class QPainter;
class QSize;
struct sSliceInfoShow;

// A paper of the sheet (landscape, mm).
struct CadPaper {
    QString name;
    int width = 0;
    int height = 0;
    // "name   width × height".
    QString GetLabel() const;
};

struct CadTextSize {
    double large = 0, medium = 0, small = 0; // mm
};

struct CadSheetFrame {
    double margin = 0;     // mm
    double titleWidth = 0; // title block, mm
    double titleHeight = 0;
};

// Texts of one row of the safety-section tables (name, symbol, unit, two values).
struct CadTableRow {
    std::array<QString, 5> texts;
    void Set(const QString& name, const QString& symbol, const QString& unit, const QString& value1,
             const QString& value2) {
        texts = {name, symbol, unit, value1, value2};
    }
};

class CCadExport {
public:
    // Parts of a case sheet; the part index is also its layer id.
    enum Part {
        PartTopography = 0,
        PartStratumLines = 1,
        PartStratumPolygons = 2,
        PartSlipSurface = 3,
        PartWater = 4,
        PartLoads = 5,
        PartCracks = 6,
        PartBorings = 7,
        PartContour = 8,
        PartCountermeasure = 9,
        PartSlices = 10,
        PartSliceInfo = 11,
        PartTitle = 12,
        PartSoilTable = 13,
        PartDatumLine = 14,
        PartTicks = 15,
        PartFrame = 16,
        PartCount = 17
    };
    static constexpr int kScaleCount = 10;
    static constexpr int kPaperCount = 13;
    static constexpr int kPenCount = 14;
    static constexpr int kPaperClassCount = 5;
    static constexpr double kNoLevel = DVK_NODATA; // no datum line

    CCadExport();
    virtual ~CCadExport();
    CCadExport(const CCadExport&) = delete;
    CCadExport& operator=(const CCadExport&) = delete;

    // ---- data (not owned; null when not given)
    void SetData(CConditionList* list, CCase* pCase) {
        m_pConditionList = list;
        m_pCase = pCase;
    }
    void SetRepeatData(CRepeatList* list, CArcCase* arcCase) {
        m_pRepeatList = list;
        m_pArcCase = arcCase;
    }
    void SetTansuiArc(CTansuiArc* tansui) { m_pTansuiArc = tansui; }
    void SetTaisakukou(CTaisakukou* works) { m_pTaisakukou = works; }
    void SetSliceInfoFlags(sSliceInfoShow* flags) { m_pSliceInfo = flags; }
    void SetSaftyDanmen(CSaftyDanmen* list) { m_pSaftyDanmen = list; }
    CConditionList* GetConditionList() const { return m_pConditionList; }
    CCase* GetCase() const { return m_pCase; }
    CRepeatList* GetRepeatList() const { return m_pRepeatList; }
    CArcCase* GetArcCase() const { return m_pArcCase; }
    CTansuiArc* GetTansuiArc() const { return m_pTansuiArc; }
    CTaisakukou* GetTaisakukou() const { return m_pTaisakukou; }
    sSliceInfoShow* GetSliceInfoFlags() const { return m_pSliceInfo; }
    CSaftyDanmen* GetSaftyDanmen() const { return m_pSaftyDanmen; }

    // ---- tables
    static short GetScaleAt(int index);       // denominator; 0 outside 0-9
    static CadPaper GetPaper(int index);      // A1 outside 0-12
    static const CadPen& GetPenAt(int index); // the pen table, 0-13
    // 0 for papers 0, 5, 9; 1 for 1, 6, 10; 2 for 2, 7, 11; 3 for 3, 8, 12; 4 otherwise.
    static int GetPaperClass(int paperIndex);
    // Name and title of the layer of a case-sheet part.
    static QString GetPartLayerName(int part);
    static QString GetPartLayerTitle(int part);
    // Line width (mm) of a width code 1-9; 0.13 outside.
    static double GetLineWidth(int widthCode);
    // Dash list (mm) of a line type 0-4.
    static std::vector<double> GetDashes(int lineType);

    // ---- sheet settings
    int GetScaleIndex() const { return m_nScaleIndex; }
    void SetScaleIndex(int index) { m_nScaleIndex = index; }
    int GetPaperIndex() const { return m_nPaperIndex; }
    void SetPaperIndex(int index) { m_nPaperIndex = index; }
    short GetScale() const; // the denominator of the chosen scale (250 when out of range)
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    bool GetPartSwitch(int part) const;
    void SetPartSwitch(int part, bool on);
    // 0 left, 1 right, -1 none.
    int GetTableSide() const { return m_nTableSide; }
    void SetTableSide(int side) { m_nTableSide = side; }
    double GetDLLevel() const { return m_dDLLevel; }
    void SetDLLevel(double level) { m_dDLLevel = level; }
    const CadTextSize& GetTextSizes() const;
    double GetLargeText() const { return GetTextSizes().large; }
    double GetMediumText() const { return GetTextSizes().medium; }
    double GetSmallText() const { return GetTextSizes().small; }
    const CadSheetFrame& GetSheetFrame() const;
    // Layer record i (0-16) read by device-context mode's pen -1.
    CadLayer& GetLayerRecord(int i);
    void SetPartLayer(int part, int layer);
    int GetPartLayer(int part) const;
    CadTableRow& GetTableRow(int i) { return m_aTableRows.at(static_cast<size_t>(i)); }
    // Placement units of the safety-section sheet (LayoutDanmenParts): grid unit across and up,
    // half usable width and height of the sheet (mm).
    double m_dPlace[4] = {0, 0, 0, 0};
    double GetGridUnitX() const { return m_dPlace[0]; }
    double GetGridUnitY() const { return m_dPlace[1]; }
    double GetHalfUsableWidth() const { return m_dPlace[2]; }
    double GetHalfUsableHeight() const { return m_dPlace[3]; }
    // The safety-section sheet draws at any denominator: entry 0 of the scale table is replaced and
    // chosen (the sheet dialog's typed scale).
    void SetSheetScale(short denominator);

    // True unless the case's calculation kind is simplified Bishop, Janbu or SHIN-Janbu.
    bool IsFelleniusKind() const;

    // ---- sheet set-up and primitives
    // Binds the control and starts a drawing on the chosen paper, the model centred on the sheet,
    // with the pen table.
    void SetCadCtrl(CZ_Orv5Gen6* control);
    CZ_Orv5Gen6* GetCadCtrl() const { return m_pCtrl; }
    // Layers 0-7 and 10-16, then 8 with the contour flag and 9 with the countermeasure flag; part i
    // on layer i.
    void DefineCaseLayers(bool contour, bool countermeasure);
    void SelectLayer(int id);
    void SelectPen(int id);
    void AddPolyPoint(double x, double y);
    void PutPolyline();
    void ClearPolyPoints();
    void PutArc(double cx, double cy, double r, double start, double end);
    void PutCircle(double cx, double cy, double r);
    void PutText(const QString& text, double x, double y, double width, double height, double, double angle,
                 short alignment);

    // Device-context mode: a model point (x, y) is painted at ((x - x0)·f·k + dx, dy - (y - y0)·f·k),
    // f device units per sheet mm. Pens are one device unit wide in the pen's colour and line type.
    void BeginDeviceMode(QPainter* painter, double f, double k, double x0, double y0, double dx, double dy);
    void EndDeviceMode();
    bool IsDeviceMode() const { return m_bDeviceMode; }

    // ---- the case sheet
    void DrawCase();
    // Sheet mm per model metre of the drawing in progress.
    double GetK() const { return m_dK; }
    void SetK(double k) { m_dK = k; }
    // Centre of the condition list's area and the sheet's half extents in the model.
    double SheetCx() const;
    double SheetCy() const;
    double SheetHalfWidth() const;
    double SheetHalfHeight() const;

    // Sheet elements.
    void DrawTitle();
    void DrawSoilTable();
    void DrawDatumLine();
    void DrawSheetFrame();
    void DrawAxes();
    // Ground-model parts.
    // Topography, strata, slip surfaces (when asked), water, loads, crack, borings and slices.
    void DrawGroundModel(bool slipSurfaces);
    void DrawTopography();
    void DrawStratumLines();
    void DrawStratumPolygons();
    void DrawSlipSurfaces();
    void DrawSlipObject(CSlideDrawObj* obj);
    // A horizontal line at level (unless kNoLevel) across [xLeft, xRight]; the shape (may be null)
    // with its name beyond its upper end.
    void DrawWaterLevel(const CShape* shape, double level, double xLeft, double xRight, bool rightSide);
    void DrawCaseWaterLevel();
    void DrawLoads();
    void DrawCrack();
    void DrawBorings();
    void DrawSliceParts();
    void DrawSlices(CSliceList& slices);
    void DrawSliceInfo(CSliceList& slices);
    void DrawLabelledShape(const CShape* shape, bool label, bool rightSide, int part, int pen);
    // Results.
    void DrawRepeatResults();
    void DrawCentreRange(const CArcSetRadius& set);
    void DrawMeshes(CRepMesh* mesh, CRepeatArray* children, bool labels);
    void DrawMesh(CRepMesh& mesh, bool labels);
    void DrawPonding();
    void DrawPondingLevels();
    // The anchors of an anchor plan of the countermeasure method (part 9): head to end with the bond
    // body; with a boundary index the installed anchors solid and the others dotted. method: 12, 13,
    // or the check mode of the anchor option (19 draws every anchor in use solid).
    void DrawAnchors(CAnchorData& data, int method);
    // The anchor plan of the countermeasure method (12, 13; the anchor option's for 22, when it has
    // a driver) and the method its pens follow (the option's check mode for 22); null without one.
    CAnchorData* AnchorPlan(int& method) const;
    void DrawPlanAnchors();
    // Under the anchor option on a repeated-arc case: the arc of the option's current result.
    void DrawAnchorResult();
    // The pore-water line of a ponding level when the data's special-line switch is 1.
    void DrawPondingWaterLine(const CTansuiData& data, const CTansui& level, bool falling);
    // The pen a contour line of this value takes: 5 red, 9 green, 7 blue; previous on a tie.
    static int ContourPen(double v, int key, int previous);
    // The label of a mesh value: "%.3lf" inside the valid range, else "?".
    static QString MeshValueText(double v, int valueKind);
    // Construction stages of planned works (CadStages.cpp): the planned cut and fill (methods 10, 11)
    // and the cut with anchors (13) by the data's chosen stage.
    const CProjectLineData* StageData() const;
    void DrawPlannedStage();
    // The construction stage of the anchor option's cut (check mode 21): without a boundary index the
    // checked case's ground with the anchors; with one the current step's excavation stage.
    void DrawAnchorStage();
    // The existing ground between the ends of the range the works change, dotted.
    void DrawExistingGround(const std::vector<QPointF>& existing, const std::vector<QPointF>& works);
    // Strokes at both ends of the model area at the elevation, with "EL＝" and the elevation.
    void DrawElevationLine(double elevation);
    void DrawPoints(int part, int pen, const std::vector<QPointF>& points);
    static std::vector<QPointF> PolylineOf(const CShape* shape);

    // ---- the safety-section sheet (CadSafetySheet.cpp, CadSafetyTables.cpp)
    // Sheet coordinates: mm from the paper's centre, y up. The parts' places are grid units of the
    // safety-section list's layout record.
    // Grid units and the places of the current layout pattern (manual: places kept).
    void LayoutDanmenParts();
    // Manual layout only: each part whose move flag is set moves 0.1 grid unit; direction 0 up,
    // 1 down, 2 left, 3 right.
    void MovePart(int direction);
    // The whole sheet into the control: layers, frame, then the single case's result table and
    // section, or the flow, condition table and every bound section of the list.
    void DrawDanmenList();
    // Whether the sections, drawn at the current scale, lie inside the sheet's frame and clear of its
    // other parts (tables, diagram, titles, title block); built on a scratch drawing.
    bool DanmenFits();
    // The smallest scale, from the current one up through the usual drawing scales, at which the
    // sections fit; the current one when none does.
    short FitDanmenScale();
    // The same sheet on a page (a printer or PDF page), its centre on the page's centre; paper
    // A0-A4 come out at the A3 page's size scaled by (sqrt 2)^(paper - 3).
    void DrawToDC(QPainter* painter);
    static QSize GetDCWindowExt(QPainter* painter);
    void SetStandardLayers();
    void DrawDanmenFrame();
    void DrawCaseResultPart();
    void DrawFlowPart();
    // The current case's section at its place, at the sheet's scale; the sheet mapping comes back after it.
    void DrawDanmen();
    // Tables; (x, y) the top left corner in sheet mm.
    void DrawResultTable(double x, double y);
    void DrawConditionTable(CCase* pCase);
    void DrawTableSingle(int rows, double x, double y);
    void DrawTableDual(int rows, double x, double y);
    // The countermeasure flow and the C-tan(phi) diagram.
    void DrawFlowTable(double x, double y);
    void DrawFlowArrow(double x, double y, double size);
    void DrawCFaiPart(CCase* pCase);
    void DrawCFaiGraph(double x0, double y0, double w, double h, CCFaiChart* chart);
    // Ids of the standard layers of the safety-section sheet.
    enum SheetLayer {
        LayerTtl = 0,
        LayerTtlFrame = 1,
        LayerBgd = 4,
        LayerBgdDim = 5,
        LayerStrTxt = 12,
        LayerMtr = 14,
        LayerMtrFrame = 15,
        LayerMtrTxt = 16
    };
    static QString GetStandardLayerName(int id);
    static QString GetStandardLayerTitle(int id);
    static int GetStandardLayerPen(int id);

    // Flags DrawCase derived from the case and the countermeasure method.
    bool IsRepeatCase() const { return m_bRepeat; }
    bool HasAnchorFlag() const { return m_bAnchor; }
    bool HasPlannedStageFlag() const { return m_bPlannedStage; }
    bool HasPondingFlag() const { return m_bPonding; }
    bool HasCountermeasureLayer() const { return m_bCountermeasure; }
    // Works out the flags above from the case, the ponding object and the countermeasure method.
    void DecideCaseFlags();
    // The ponding level the sheet shows: the one picked for the sheet, else the one the view shows;
    // null when there is none. falling (may be null) tells its list.
    CTansui* PondingLevel(bool* falling) const;

private:
    const CShape* ActiveShape(int kind) const;
    double ModelLeft() const;
    double ModelRight() const;
    bool PartOn(int part) const { return part >= 0 && part < PartCount && m_bPart[part]; }
    void StartPart(int part);
    void Segment(double x1, double y1, double x2, double y2);
    // Sheet mapping of the control (paper centre on sheet (0, 0), scale 1) and, on a page, the
    // device origin back on the page centre with k = 1.
    void SheetMapping();
    // A place of the layout record in sheet mm.
    CDPoint GridPlace(const CDPoint& units) const { return {m_dPlace[0] * units.x, m_dPlace[1] * units.y}; }
    // The title of a part of the sheet: medium text on "C-MTR", its top left corner at (x, y).
    void SheetPartTitle(const QString& text, double x, double y);
    // Name, symbol and unit of table row i with their top at yt.
    void TableRowTexts(int i, double x, double yt, double symbolAt, double unitAt);
    void SheetText(const QString& text, double x, double y, double size, short alignment, double angle = 0);
    void SheetSegment(double x1, double y1, double x2, double y2) { Segment(x1, y1, x2, y2); }
    void DevicePolyline(const std::vector<CDPoint>& pts);
    void DeviceArc(double cx, double cy, double r, double start, double end);
    void DeviceText(const QString& text, double x, double y, double width, double height, double angle,
                    short alignment);
    QPointF ToDevice(double x, double y) const;

    CConditionList* m_pConditionList = nullptr;
    CCase* m_pCase = nullptr;
    CSaftyDanmen* m_pSaftyDanmen = nullptr;
    CRepeatList* m_pRepeatList = nullptr;
    CArcCase* m_pArcCase = nullptr;
    CTansuiArc* m_pTansuiArc = nullptr;
    CTaisakukou* m_pTaisakukou = nullptr;
    sSliceInfoShow* m_pSliceInfo = nullptr;
    CZ_Orv5Gen6* m_pCtrl = nullptr;

    std::array<CadLayer, PartCount> m_aLayers;
    std::array<int, PartCount> m_aPartLayer;
    std::array<int, kPenCount> m_aPenId;
    std::array<CadTableRow, 10> m_aTableRows;
    short m_nSheetScale = 0; // replaces scale entry 0 when set
    int m_nScaleIndex = 3;
    int m_nPaperIndex = 1;
    QString m_strTitle;
    std::array<bool, PartCount> m_bPart;
    int m_nTableSide = 0;
    double m_dDLLevel = 0.0;
    double m_dK = 4.0;

    // device-context state
    bool m_bDeviceMode = false;
    QPainter* m_pPainter = nullptr;
    double m_dF = 1.0, m_dX0 = 0, m_dY0 = 0, m_dDx = 0, m_dDy = 0;
    double m_dPrintRatio = 1.0; // printed mm per sheet mm while DrawToDC prints the sheet
    int m_nDevicePen = -1;
    int m_nCurLayer = -1;
    bool m_bPainterSaved = false;
    double m_dPageCx = 0, m_dPageCy = 0; // device position of the sheet centre (DrawToDC)

    std::vector<CDPoint> m_aPoly;

    bool m_bRepeat = false, m_bAnchor = false, m_bPlannedStage = false, m_bPonding = false,
         m_bCountermeasure = false;
};
