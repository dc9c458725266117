// The data blocks of the automatic countermeasure calculations and the construction-stage checks
// held by CTaisakukou: inputs per mode and one list of trial records per mode. The reports only read
// them. Values are in the unit system in force; -9.0e32 (DVK_NODATA) is a missing value.
//
// Result lists are CRowArray: owned rows in trial order whose entries may be null (a trial that could
// not be built); readers skip a null row and keep its index as the row number.
//
// Every block has a run-time link to the case the calculation ran on and the site's condition list
// (not saved; CTaisakukou::BindDocument sets them). SerialBody is the block's part of the
// container's layout; Remap applies a renumbering of the stratum properties to the property indices
// the block keeps.
#pragma once

#include "Anchor.h"
#include "DvkTypes.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <array>
#include <climits>
#include <memory>
#include <vector>

class CArchive;
class CCase;
class CConditionList;
class QPainter;

// Owned rows whose entries may be null; copies are deep and equality compares the rows.
template <typename T> class CRowArray {
public:
    CRowArray() = default;
    CRowArray(const CRowArray& o) { *this = o; }
    CRowArray& operator=(const CRowArray& o) {
        if (this != &o) {
            m_a.clear();
            for (const auto& p : o.m_a)
                m_a.push_back(p ? std::make_unique<T>(*p) : nullptr);
        }
        return *this;
    }
    CRowArray(CRowArray&&) = default;
    CRowArray& operator=(CRowArray&&) = default;
    bool operator==(const CRowArray& o) const {
        if (m_a.size() != o.m_a.size())
            return false;
        for (size_t i = 0; i < m_a.size(); ++i)
            if (bool(m_a[i]) != bool(o.m_a[i]) || (m_a[i] && !(*m_a[i] == *o.m_a[i])))
                return false;
        return true;
    }

    int GetSize() const { return static_cast<int>(m_a.size()); }
    // Row i, null for a null entry and outside the list.
    T* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_a[static_cast<size_t>(i)].get() : nullptr; }
    void Add(std::unique_ptr<T> row) { m_a.push_back(std::move(row)); }
    void Clear() { m_a.clear(); }

    std::vector<std::unique_ptr<T>> m_a;
};

// A strength of a slip-surface segment: cohesion C and friction angle phi (degrees).
struct CPlanKyoudo {
    double c = DVK_NODATA, phi = DVK_NODATA;
    bool operator==(const CPlanKyoudo&) const = default;
};

// The run-time links every block has.
struct CPlanBlockLinks {
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    // The links are not data: two blocks compare by their contents.
    bool operator==(const CPlanBlockLinks&) const { return true; }
};

// Stratum-property renumbering: old index i becomes map[i]; indices outside the map are kept.
void RemapStratumProp(int& index, const std::vector<UINT>& map);

// ---------------------------------------------------------------------------------------------
// Soil removal (method 0) and counterweight fill (method 1): one slope shape varied in one of four
// parameters. For the fill the base is the crest and the shoulder point is the toe point.

struct CSlopeWorksParam {
    double m_dGradient = DVK_NODATA; // slope 1:n
    double m_dHeight = DVK_NODATA;   // height of one slope stage
    double m_dBermWidth = DVK_NODATA;
    double m_dBermGradient = DVK_NODATA;
    double m_dBaseWidth = DVK_NODATA;                      // fill: crest width
    double m_dBaseHeight = DVK_NODATA;                     // fill: crest elevation
    double m_dPointX = DVK_NODATA, m_dPointY = DVK_NODATA; // shoulder (fill: toe) point
    double m_dMin = DVK_NODATA, m_dMax = DVK_NODATA, m_dStep = DVK_NODATA;
    int m_nFix = 0; // 0 the point is fixed, 1 the base (crest) width is given
    void SerialBody(CArchive& ar);
    bool operator==(const CSlopeWorksParam&) const = default;
};

struct CSlopeWorksResult {
    double m_dFsN = DVK_NODATA, m_dFsQ = DVK_NODATA, m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    double m_dVolume = DVK_NODATA; // cut (fill) volume per metre run
    double m_dGradient = DVK_NODATA, m_dHeight = DVK_NODATA, m_dBaseHeight = DVK_NODATA,
           m_dBaseWidth = DVK_NODATA, m_dPointX = DVK_NODATA, m_dPointY = DVK_NODATA;
    // The value the trial varied: mode 0 base height, 1 base width, 2 slope height, 3 gradient.
    double GetVaried(int mode) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CSlopeWorksResult&) const = default;
};

class CSlopeWorksData : public CPlanBlockLinks {
public:
    static constexpr int kModes = 4;
    int m_nMode = 0;
    std::array<CSlopeWorksParam, kModes> m_param;
    std::array<CRowArray<CSlopeWorksResult>, kModes> m_result;

    CSlopeWorksParam& GetParam(int mode) { return m_param[ModeIndex(mode)]; }
    const CRowArray<CSlopeWorksResult>& GetResult(int mode) const { return m_result[ModeIndex(mode)]; }
    CRowArray<CSlopeWorksResult>& GetResult(int mode) { return m_result[ModeIndex(mode)]; }
    void SerialBody(CArchive& ar);
    bool operator==(const CSlopeWorksData& o) const {
        return m_nMode == o.m_nMode && m_param == o.m_param && m_result == o.m_result;
    }

protected:
    static size_t ModeIndex(int mode) { return static_cast<size_t>(mode >= 0 && mode < kModes ? mode : 0); }
};

// Soil removal (method 0).
class CHaidoData : public CSlopeWorksData {};

// The new soil body of a fill: its material, and how the slip surface is prolonged through it at
// the toe (0 prolong the slip surface, 1 given angle from the horizontal, 2 angle from the
// horizontal, 3 angle from the slip surface) and at the head (0 prolong, 1 given angle; 0-3 read).
struct CFillMaterial {
    QString m_strName, m_strSoilName;
    double m_dGammaT = DVK_NODATA, m_dGammaSat = DVK_NODATA, m_dPhi = DVK_NODATA, m_dC = DVK_NODATA;
    int m_nStratumProp = -1; // the site's stratum property of the fill, -1 none
    void SerialBody(CArchive& ar);
    bool operator==(const CFillMaterial&) const = default;
};

class CFillWorks {
public:
    CFillMaterial m_material;
    int m_nToeMethod = 0, m_nHeadMethod = 0;
    double m_dToeAngle = DVK_NODATA, m_dHeadAngle = DVK_NODATA; // degrees
    CPlanKyoudo m_toe, m_head;

    // The strength of the slip-surface extension at the toe and at the head. 1 when given.
    int GetMattanKyoudo(double& c, double& phi) const { return Get(m_toe, c, phi); }
    int GetToubuKyoudo(double& c, double& phi) const { return Get(m_head, c, phi); }

    void SerialFill(CArchive& ar);
    bool operator==(const CFillWorks&) const = default;

private:
    static int Get(const CPlanKyoudo& k, double& c, double& phi) {
        c = k.c;
        phi = k.phi;
        return IsValidValue(k.c) && IsValidValue(k.phi) ? 1 : 0;
    }
};

// Counterweight fill (method 1).
class CMoridoData : public CSlopeWorksData, public CFillWorks {
public:
    void SerialBody(CArchive& ar);
    bool operator==(const CMoridoData& o) const {
        return CSlopeWorksData::operator==(o) && CFillWorks::operator==(o);
    }
};

// ---------------------------------------------------------------------------------------------
// Road cut and fill (method 2): mode 0 varies the road-centre position (its elevation given),
// mode 1 the elevation (its position given).

struct CKiriMoriStage {
    double m_dGradient = DVK_NODATA, m_dHeight = DVK_NODATA, m_dBermWidth = DVK_NODATA,
           m_dBermGradient = DVK_NODATA;
    int m_nRepeat = INT_MIN; // INT_MIN: none
    int m_nDirection = 0;    // 0 upward, else downward
    void SerialBody(CArchive& ar);
    bool operator==(const CKiriMoriStage&) const = default;
};

struct CKiriMoriResult {
    double m_dCentreX = DVK_NODATA, m_dCentreY = DVK_NODATA;
    double m_dLeftX = DVK_NODATA, m_dLeftY = DVK_NODATA, m_dRightX = DVK_NODATA, m_dRightY = DVK_NODATA;
    double m_dFsN = DVK_NODATA, m_dFsQ = DVK_NODATA, m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    double m_dCutVolume = DVK_NODATA, m_dFillVolume = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CKiriMoriResult&) const = default;
};

struct CKiriMoriMode {
    double m_dLeftWidth = DVK_NODATA, m_dLeftGradient = DVK_NODATA;
    double m_dRightWidth = DVK_NODATA, m_dRightGradient = DVK_NODATA;
    double m_dGiven = DVK_NODATA; // mode 0 the centre elevation, mode 1 the centre position
    double m_dMin = DVK_NODATA, m_dMax = DVK_NODATA, m_dStep = DVK_NODATA;
    CRowArray<CKiriMoriResult> m_result;
    void SerialBody(CArchive& ar);
    bool operator==(const CKiriMoriMode&) const = default;
};

class CKiriMoriData : public CPlanBlockLinks, public CFillWorks {
public:
    static constexpr int kModes = 2;
    static constexpr int kStages = 12; // left side 1-3 and 7-9, right side 4-6 and 10-12
    int m_nMode = 0;
    std::array<CKiriMoriStage, kStages> m_stage;
    std::array<CKiriMoriMode, kModes> m_mode;
    void SerialBody(CArchive& ar);
    bool operator==(const CKiriMoriData& o) const {
        return m_nMode == o.m_nMode && m_stage == o.m_stage && m_mode == o.m_mode &&
               CFillWorks::operator==(o);
    }
};

// ---------------------------------------------------------------------------------------------
// Groundwater lowering (method 3): mode 0 parallel change, mode 1 wedge-shaped change between two
// points (outside them 0 parallel, 1 extension).

struct CWaterChangeResult {
    double m_dChange = DVK_NODATA;
    double m_dFsN = DVK_NODATA, m_dFsQ = DVK_NODATA, m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CWaterChangeResult&) const = default;
};

class CGroundWaterData : public CPlanBlockLinks {
public:
    static constexpr int kModes = 2;
    int m_nMode = 0;
    std::array<double, kModes> m_dMin{DVK_NODATA, DVK_NODATA}, m_dMax{DVK_NODATA, DVK_NODATA},
        m_dStep{DVK_NODATA, DVK_NODATA};
    double m_dX1 = DVK_NODATA, m_dY1 = DVK_NODATA, m_dX2 = DVK_NODATA, m_dY2 = DVK_NODATA;
    int m_nOutside = 0;
    std::array<CRowArray<CWaterChangeResult>, kModes> m_result;
    void SerialBody(CArchive& ar);
    bool operator==(const CGroundWaterData&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Kick-up of the slip surface (method 4): mode 0 kick-up elevation varied, 1 horizontal distance
// varied, 2 kick-up angle varied about a fixed point.

// One kick-up setting; the first carries the given angle (degrees).
struct CPlanData {
    double m_dAngle = DVK_NODATA, m_dX = DVK_NODATA, m_dY = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CPlanData&) const = default;
};

class CPlanBase {
public:
    // The first setting, null when there is none.
    const CPlanData* GetFirstData() const { return m_aData.empty() ? nullptr : &m_aData.front(); }
    std::vector<CPlanData> m_aData;
    void SerialBody(CArchive& ar);
    bool operator==(const CPlanBase&) const = default;
};

struct CHaneageResult {
    double m_dX = DVK_NODATA, m_dY = DVK_NODATA, m_dAngle = DVK_NODATA;
    double m_dFsN = DVK_NODATA, m_dFsQ = DVK_NODATA, m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CHaneageResult&) const = default;
};

struct CHaneageMode {
    int m_nPosType = 0;      // 0, 1 horizontal, 2 tangent (modes 0, 1)
    int m_nStrengthFlag = 0; // 0 the stratum's values, else the own strength
    CPlanBase m_plan;        // modes 0, 1
    CPlanKyoudo m_kyoudo;
    double m_dX = DVK_NODATA, m_dY = DVK_NODATA; // the fixed point (mode 2)
    double m_dMin = DVK_NODATA, m_dMax = DVK_NODATA, m_dStep = DVK_NODATA;
    CRowArray<CHaneageResult> m_result;
    // Run-time, not saved or compared: per row of the last run why a null trial could not be built
    // (empty for the others; a list read from a file has none).
    std::vector<QString> m_aNullReason;
    // The reason of row i; empty when it has a result or none is known.
    QString NullReason(int i) const {
        return i >= 0 && i < static_cast<int>(m_aNullReason.size()) ? m_aNullReason[static_cast<size_t>(i)]
                                                                    : QString();
    }
    void SerialBody(CArchive& ar);
    bool operator==(const CHaneageMode& o) const {
        return m_nPosType == o.m_nPosType && m_nStrengthFlag == o.m_nStrengthFlag && m_plan == o.m_plan &&
               m_kyoudo == o.m_kyoudo && m_dX == o.m_dX && m_dY == o.m_dY && m_dMin == o.m_dMin &&
               m_dMax == o.m_dMax && m_dStep == o.m_dStep && m_result == o.m_result;
    }
};

class CHaneageData : public CPlanBlockLinks {
public:
    static constexpr int kModes = 3;
    virtual ~CHaneageData() = default;
    int m_nMode = 0;
    std::array<CHaneageMode, kModes> m_mode;
    CHaneageMode& GetMode(int mode) {
        return m_mode[static_cast<size_t>(mode >= 0 && mode < kModes ? mode : 0)];
    }
    const CHaneageMode& GetMode(int mode) const { return const_cast<CHaneageData*>(this)->GetMode(mode); }
    // The kick-up strength of the current mode (phi in degrees); 1 when the own strength is given,
    // 0 when the stratum's values apply (c and phi are then the stored ones, possibly missing).
    virtual int GetKyoudo(double& c, double& phi) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CHaneageData& o) const { return m_nMode == o.m_nMode && m_mode == o.m_mode; }
};

// ---------------------------------------------------------------------------------------------
// Pile ranges: effective resistance (method 7) and pile kick-up / below-pile sliding (method 8).

class CTeikouData : public CPlanBlockLinks {
public:
    double m_dPlanFs = DVK_NODATA, m_dFs = DVK_NODATA, m_dPr = DVK_NODATA;
    double m_dX1Pr = DVK_NODATA, m_dX2Pr = DVK_NODATA, m_dX1Pr07 = DVK_NODATA, m_dX2Pr07 = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CTeikouData&) const = default;
    // The figures of the linked case at the planned Fs (PlanPileRange.cpp), drawn with y down from
    // the rectangle's upper left corner: the slice division, Ru with both ranges under the slices'
    // x scale, the legend. Nothing is drawn without a case or a computable surface.
    void DrawSlice(QPainter* dc, const QRectF& rect, int mode) const;
    void DrawKuihanni(QPainter* dc, const QRectF& sliceRect, const QRectF& pileRect, int mode) const;
    void DrawHanrei(QPainter* dc, const QRectF& rect, int mode) const;
};

struct CKuihaniResult {
    double m_dX = DVK_NODATA, m_dY = DVK_NODATA;
    double m_dKickFsN = DVK_NODATA, m_dKickFsQ = DVK_NODATA, m_dBelowFsN = DVK_NODATA,
           m_dBelowFsQ = DVK_NODATA;
    double m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CKuihaniResult&) const = default;
};

struct CKuihaniMode {
    double m_dStart = DVK_NODATA, m_dEnd = DVK_NODATA, m_dStep = DVK_NODATA;
    int m_nDiameterFlag = 0; // 1 the pile diameter is given
    double m_dDiameter = DVK_NODATA;
    CRowArray<CKuihaniResult> m_result;
    void SerialBody(CArchive& ar);
    bool operator==(const CKuihaniMode&) const = default;
};

// One of the three checks of method 8.
struct CKuihaniCheck {
    double m_dPlanFsN = DVK_NODATA, m_dPlanFsQ = DVK_NODATA;
    int m_nAngleFlag = 0; // non-zero: the angle is given, else 45 - phi/2
    double m_dAngle = DVK_NODATA;
    CPlanKyoudo m_kyoudo;
    int m_nSource = 0; // 0 the stratum's values (check 2: 2 the stratum's c and phi), other given
    void SerialBody(CArchive& ar);
    bool operator==(const CKuihaniCheck&) const = default;
};

class CKuihaniData : public CPlanBlockLinks {
public:
    static constexpr int kModes = 2;
    int m_nMode = 0;   // 0 pile horizontal distance varied, 1 pile elevation varied
    int m_nLayout = 0; // condition variant 0/1 of the report
    std::array<CKuihaniMode, kModes> m_mode;
    CKuihaniCheck m_kick, m_below, m_whole;

    // The strength of the kick-up over the pile and of the sliding below it; 1 when given.
    int GetHaneageKyoudo(double& c, double& phi) const;
    int GetKahouKyoudo(double& c, double& phi) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CKuihaniData&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Groundwater by observation date (method 14).

class CPerDateGroundWaterGauge {
public:
    QString m_strName;
    double m_dPositionX = DVK_NODATA, m_dHeadHigh = DVK_NODATA, m_dPipeLength = DVK_NODATA;
    double GetPositionX() const { return m_dPositionX; }
    double GetHeadHigh() const { return m_dHeadHigh; }
    double GetPipeLength() const { return m_dPipeLength; }
    void SerialBody(CArchive& ar);
    bool operator==(const CPerDateGroundWaterGauge&) const = default;
};

class CPerDateGroundWater {
public:
    QString m_strTime;
    double m_dLeftX = DVK_NODATA, m_dLeftLevel = DVK_NODATA, m_dRightX = DVK_NODATA,
           m_dRightLevel = DVK_NODATA;
    std::vector<double> m_aLevel; // per gauge
    double m_dFsN = DVK_NODATA, m_dFsQ = DVK_NODATA, m_dPrN = DVK_NODATA, m_dPrQ = DVK_NODATA;
    // The level of a gauge, missing outside the list.
    double GetWaterLevel(int gauge) const {
        return gauge >= 0 && gauge < static_cast<int>(m_aLevel.size()) ? m_aLevel[static_cast<size_t>(gauge)]
                                                                       : DVK_NODATA;
    }
    void SerialBody(CArchive& ar);
    bool operator==(const CPerDateGroundWater&) const = default;
};

class CPerDateGroundWaterData : public CPlanBlockLinks {
public:
    int m_nCalcResult = 0; // non-zero when the surveys carry calculated results
    std::vector<CPerDateGroundWaterGauge> m_aGauge;
    CRowArray<CPerDateGroundWater> m_aSurvey;

    int IsExistCalcResult() const { return m_nCalcResult; }
    int GetGaugeCount() const { return static_cast<int>(m_aGauge.size()); }
    int GetSurveyCount() const { return m_aSurvey.GetSize(); }
    QString GetGaugeName(int gauge) const;
    const CPerDateGroundWaterGauge* GetGaugePointer(int gauge) const;
    const CPerDateGroundWater* GetSurveyDataPointer(int survey) const { return m_aSurvey.GetAt(survey); }
    QString GetSurveyTimeText(int survey) const;
    // Splits a text into two heading lines of at most `width` columns each (a full-width character
    // takes two); what does not fit into the second line is dropped.
    static void StringDivision(const QString& name, QString& line1, QString& line2, int width);
    // kind 0 lowest, 1 highest ordinary Fs; 2 lowest, 3 highest seismic Fs. survey := -1 and
    // value := missing when no survey has that Fs.
    void GetMinMaxFsRating(int kind, int& survey, double& value) const;
    void SerialBody(CArchive& ar);
    bool operator==(const CPerDateGroundWaterData&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Construction-stage checks of the planned cut (method 10) and fill (method 11).

struct CProjectStageRow {
    int m_nJudged = 0; // 0 not calculated, 1 judged, from 2 on not judged: why (CPlanStages::NotJudgedText)
    double m_dElevation = DVK_NODATA, m_dFs = DVK_NODATA, m_dPr = DVK_NODATA;
    double m_dCutVolume = DVK_NODATA, m_dFillVolume = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CProjectStageRow&) const = default;
};

struct CProjectPolygon {
    std::vector<QPointF> m_points;
    int m_nStratumProp = -1;
    bool operator==(const CProjectPolygon&) const = default;
};

// The ground of one construction stage, for the CAD sheet.
struct CProjectStage {
    std::vector<QPointF> m_topography, m_slip, m_water;
    std::vector<std::vector<QPointF>> m_strataLines;
    std::vector<CProjectPolygon> m_polygons;
    double m_dElevation = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CProjectStage&) const = default;
};

// A planned terrain line with its reference position (may be missing).
struct CProjectTerrainLine {
    double m_dX = DVK_NODATA;
    std::vector<QPointF> m_points;
    bool operator==(const CProjectTerrainLine&) const = default;
};

class CProjectLineBase {
public:
    CCase* m_pCaseAfter = nullptr;      // run-time links
    CCase* m_pCaseBefore = nullptr;     // may be null
    QString m_strCaseBefore;            // the name of the case before the works
    CRowArray<CProjectStageRow> m_aRow; // construction order
    QPointF m_basePoint;
    std::vector<CProjectTerrainLine> m_aLine;
    int m_nCurLine = -1;
    std::vector<CProjectStage> m_aStage;
    int m_nStage = -1; // negative: none
    int m_nSwitch = 0; // which case's slip surface, loads and so on the sheet draws

    // The terrain line nearest the base point (least |x - base x|, the first on ties), -1 when no
    // line has a reference position.
    int NearestLine() const;
    void SerialBody(CArchive& ar);
    bool operator==(const CProjectLineBase& o) const;
};

class CProjectLineData : public CPlanBlockLinks {
public:
    double m_dPlanFs = DVK_NODATA; // required safety factor
    double m_dElevA = DVK_NODATA, m_dElevB = DVK_NODATA;
    int m_nSlipAfter = 0, m_nWaterAfter = 0; // 0 from the case before the works, else after

    CProjectLineBase* GetBase() { return &m_base; }
    const CProjectLineBase* GetBase() const { return &m_base; }
    // Whether a stage's check elevation is one of the two check elevations (within 0.0005).
    bool IsCheckElevation(double elevation) const;
    // "OUT" when the required Fs is greater than Fs, else "OK"; "-" when not calculated.
    QString Judge(const CProjectStageRow& row) const;
    bool IsEmpty() const { return *this == CProjectLineData(); }
    void Clear();
    void SerialBody(CArchive& ar);
    bool operator==(const CProjectLineData& o) const {
        return m_dPlanFs == o.m_dPlanFs && m_dElevA == o.m_dElevA && m_dElevB == o.m_dElevB &&
               m_nSlipAfter == o.m_nSlipAfter && m_nWaterAfter == o.m_nWaterAfter && m_base == o.m_base;
    }

private:
    CProjectLineBase m_base;
};

// The cut-with-anchors plan (method 13): its planned-cut line and its anchors (saved by the
// container after the line, from its layout 3 on).
class CProjectCutAncData : public CPlanBlockLinks {
public:
    CProjectLineData m_line;
    CAnchorData m_anchor;
    void SerialBody(CArchive& ar);
    bool operator==(const CProjectCutAncData& o) const {
        return m_line == o.m_line && m_anchor == o.m_anchor;
    }
};
