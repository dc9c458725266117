// Impounded water (ponding): the stability of a slope while a reservoir level rises and falls.
// CTansuiData holds the conditions of one ponding calculation (five characteristic water levels,
// the water-pressure method, the residual options, the MS-DOS stage records) and its results: per
// water level WL (m) the safety factor Fs and the required resisting force Pr (kN/m), ordinary and
// seismic. CTansuiArc is the case document's impounded-water object over repeated arcs; it embeds
// one CTansuiData. Missing values are -9.0e32.
#pragma once

#include "ArcCase.h"
#include "CalcParams.h"
#include "CalcSection.h"
#include "DvkTypes.h"

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CArcCase;
class CArcSetRadius;
class CSearchFeedback;
class CCase;
class CCmdTarget;
class CConditionList;
class CCalcSection;
class CCalcSlipSurface;
class CSliceList;
struct CCalcParams;
class QPainter;
class QRectF;
class ViewInf;

// One row of a ponding result list: water level, Fs and Pr, ordinary and seismic.
struct CTansuiResult {
    double dWL = DVK_NODATA;
    double dFsN = DVK_NODATA, dPrN = DVK_NODATA, dFsQ = DVK_NODATA, dPrQ = DVK_NODATA;
    void SerialBody(CArchive& ar);
    bool operator==(const CTansuiResult&) const = default;
};

// One water level of the repeated-arc calculation: its critical values and, for the case copy of
// the level, the initial level, the residual percentage and one further value, and its arcs.
class CTansui {
public:
    // The level's values (the arcs follow the level lists: CTansuiData::SerialLevelArcs).
    void SerialBody(CArchive& ar);
    // Equality of the values; the arcs are not compared.
    bool operator==(const CTansui& o) const;

    // The four extremes and their positions recomputed from the arcs in the list's current order
    // (missing values never count; ties go to the first).
    void SetFsPr(const std::vector<CRepMeshPoint*>& list);
    // The level's mesh and child sets (null when none).
    CRepMesh* GetResultMesh() const { return m_result.GetMesh(); }
    CRepeatArray* GetChildReps() const { return m_result.GetChildren(); }

    double m_dWL = DVK_NODATA;
    double m_dMinFsN = DVK_NODATA, m_dMaxPrN = DVK_NODATA, m_dMinFsQ = DVK_NODATA, m_dMaxPrQ = DVK_NODATA;
    double m_dInitLevel = DVK_NODATA, m_dResidualPercent = DVK_NODATA, m_dFurther = DVK_NODATA;
    double m_dSecondLevel = DVK_NODATA;
    // List positions of the min ordinary Fs, max ordinary Pr, min seismic Fs, max seismic Pr arcs.
    std::array<int, 4> m_nPos{-1, -1, -1, -1};
    CArcCalcResult m_result; // the level's arcs: mesh and child sets
};

// Base settings and result lists of one ponding calculation.
class CTansuiBase {
public:
    CTansuiBase() = default;
    CTansuiBase(const CTansuiBase& o);
    CTansuiBase& operator=(const CTansuiBase& o);
    bool operator==(const CTansuiBase& o) const;
    void SerialBody(CArchive& ar);

    double m_dPlannedFsN = DVK_NODATA, m_dPlannedFsQ = DVK_NODATA; // planned Fs ordinary, seismic
    double m_dKhUp = DVK_NODATA, m_dKhDown = DVK_NODATA;           // Kh while rising, falling
    double m_dBackCalc = DVK_NODATA, m_dCorrection = DVK_NODATA;   // reference-water-surface method only
    int m_nStrataFlag = 0; // non-zero: drawdown rates per stratum property
    std::vector<std::unique_ptr<CTansuiResult>> m_aUp, m_aDown; // entries may be null
};

// A characteristic water level (highest, A, B, C, lowest) and what happens at it while the water
// rises and while it falls.
struct CTansuiLevel {
    double dElevation = DVK_NODATA;
    int nUpChoice = 0;
    double dUpValue = DVK_NODATA;
    int nDownChoice = 0;
    double dDownValue = DVK_NODATA, dDownRest = DVK_NODATA;
    int nRestClear = 0;
    void SerialBody(CArchive& ar);
    bool operator==(const CTansuiLevel&) const = default;
};

// A stage record of the MS-DOS site format: elevation (m), first code, second length (m), second
// code, third length (m) and ratio.
struct CTansuiDosStage {
    double dElevation = DVK_NODATA;
    int nCode1 = 0;
    double dLength2 = 0.0;
    int nCode2 = 0;
    double dLength3 = 0.0;
    double dRatio = 50.0;
    void SerialBody(CArchive& ar);
    bool operator==(const CTansuiDosStage&) const = default;
};

// A residual water-level line: its name and points (m).
struct CTansuiLine {
    QString strName;
    std::vector<QPointF> aPoints;
    void SerialBody(CArchive& ar);
    bool operator==(const CTansuiLine&) const = default;
};

class CTansuiData {
public:
    static constexpr int kLevels = 5; // highest, A, B, C, lowest
    static constexpr int kDosStages = 5;
    static constexpr int kPrintItems = 11; // items 1-10 are used

    CTansuiData() = default;
    CTansuiData(const CTansuiData& o);
    CTansuiData& operator=(const CTansuiData& o);
    ~CTansuiData();
    // Equality of the stored data (conditions, results, print items); run-time links are ignored.
    bool operator==(const CTansuiData& o) const;

    // levelArcs: the arcs of every level follow the data (the site file's impounded-water search).
    void Serialize(CArchive& ar, bool levelArcs = false);
    void SerialBody(CArchive& ar);
    void SerialLevelArcs(CArchive& ar);

    // Water-pressure variant 0-5: even codes the reference-water-surface method, odd the fill dam.
    int GetMethodCode() const { return m_nMethodCode; }
    void SetMethodCode(int n);
    BOOL IsTansuiStandardWater() const { return m_nMethodCode % 2 == 0; }
    BOOL IsTansuiFilldam() const { return m_nMethodCode % 2 == 1; }
    // Calculation method: 0 residual pore-pressure ratio, 1 residual water-level line.
    int GetCalcMethod() const { return m_nCalcMethod; }
    void SetCalcMethod(int n) { m_nCalcMethod = n ? 1 : 0; }
    // Non-zero when seismic results are present.
    int IsQuake() const;

    CTansuiBase* GetTansuiBase() { return &m_base; }
    const CTansuiBase* GetTansuiBase() const { return &m_base; }
    CTansuiLevel& GetLevel(int i) { return m_aLevel.at(i); }

    // The stage records of the MS-DOS format (stages 1-5 as indices 0-4).
    const CTansuiDosStage& GetDosStage(int i) const { return m_aDosStage.at(i); }
    void SetDosStage(int i, const CTansuiDosStage& stage) { m_aDosStage.at(i) = stage; }
    const std::array<CTansuiDosStage, kDosStages>& GetDosStages() const { return m_aDosStage; }
    void SetDosStages(const std::array<CTansuiDosStage, kDosStages>& stages) { m_aDosStage = stages; }

    // Level records of the repeated-arc calculation, rising and falling; the lists own them.
    int GetArrayUpNum() const { return static_cast<int>(m_aArrayUp.size()); }
    int GetArrayDownNum() const { return static_cast<int>(m_aArrayDown.size()); }
    CTansui* GetTansuiUp(int i) const;
    CTansui* GetTansuiDown(int i) const;
    void AddTansui(BOOL falling, std::unique_ptr<CTansui> level);
    void ClearTansui();
    // Replaces both level lists.
    void SwapTansui(std::vector<std::unique_ptr<CTansui>>& up, std::vector<std::unique_ptr<CTansui>>& down);

    // Fills the list with the slices of a section that already carries the water of its state (the
    // plain slices of the section). Returns the slicer's code (0: made).
    int CreatePeculiarData(BOOL falling, CSliceList* list, const CCalcSection& section,
                           const CCalcSlipSurface& slip, const CCalcParams& params) const;
    // The slices of a case of the site in the rising (falling = FALSE) or falling state, the reservoir at
    // the case's level m_dWL (else its first impounded-water level). Rising: the case's water line raised
    // to at least that level. Falling, drawn down from m_dWL0 (else the highest characteristic level):
    // inside the slope the water stays at least at the residual level, wl + m_dResidualRatio % of the
    // drawdown, or at the residual water-level line when that calculation method is chosen; in front of
    // the slope it stands at the reservoir level.
    int CreatePeculiarData(BOOL falling, CSliceList* list, CConditionList* pList, CCase* pCase) const;

    // One impounded-water trial: water level WL (m), Fs and Pr of the ordinary state, and the totals of
    // the resisting force R = ΣS and the sliding force D = ΣT (kN/m).
    struct Trial {
        double dWL = DVK_NODATA, dFs = DVK_NODATA, dPr = DVK_NODATA, dR = DVK_NODATA, dD = DVK_NODATA;
    };
    // The impounded-water trials of a case at the levels from low to high in steps of pitch (at most
    // kMaxTrials). Rising: the pore water stands at least at the level. Falling, the reservoir drawn
    // down from high to the level: at least at level + residualPercent/100 · (high - level), the pore
    // water left behind. Each trial is computed in the ordinary state with the planned Fs pfs; the
    // trials replace both trial lists and the base's ordinary result lists. Returns the number of
    // levels, 0 (lists emptied) when the range or the pitch is not usable.
    static constexpr int kMaxTrials = 10000;
    // The residual water line after a drawdown from high to wl (empty: none, the water falls with wl).
    std::vector<dvkcalc::CDPoint2> ResidualLine(double wl, double high, double residualPercent) const;
    int TryalUpDown(CConditionList* list, CCase* c, double high, double low, double pitch,
                    double residualPercent, double pfs);
    const std::vector<Trial>& GetTrials(BOOL falling) const { return falling ? m_aTrialDown : m_aTrialUp; }

    // A level of the repeated-arc calculation: reservoir level, the level drawn down from and the
    // residual percentage (falling).
    struct PlannedLevel {
        double dWL = DVK_NODATA, dInit = DVK_NODATA, dResidual = 0.0;
    };
    // The characteristic levels that have an elevation: rising from the lowest to the highest; falling
    // from the highest down to the lowest, drawn down from the highest with each level's residual
    // percentage (dDownRest, missing: 0). Equal elevations count once.
    std::vector<PlannedLevel> PlanLevels(BOOL falling) const;
    // The pore-water line of a ponding state of a case (empty: the case has no ground line): rising, the
    // case's water line raised to wl; falling from high, the residual water left in the slope.
    std::vector<dvkcalc::CDPoint2> PondingLine(BOOL falling, CConditionList* list, CCase* c, double wl,
                                               double high, double residualPercent) const;

    // Print case k of the rising (Up) or falling (Down) list: the k-th characteristic level whose
    // rising (falling) choice is set, the rising ones from the lowest up, the falling ones from the
    // highest down. work becomes the data's case in that water state (SetCaseState); a = the level,
    // b = the level the water is drawn down from (rising: the level itself), c = the residual
    // percentage (rising: 0), flag = falling, levels = the state's levels for the slice builder (rising
    // {a}, falling {b, a}). 0 (work untouched) when k names no such level or the data has no case.
    int GetPrintCaseUp(int k, CCase* work, double& a, BOOL& flag, double& b, double& c,
                       std::vector<double>& levels) const;
    int GetPrintCaseDown(int k, CCase* work, double& a, BOOL& flag, double& b, double& c,
                         std::vector<double>& levels) const;
    // The number of rising (falling) print cases.
    int GetPrintCaseCount(BOOL falling) const;
    // Puts a case into a ponding state: calculation kind 1 with the data's variant, the reservoir at
    // wl, drawn down from init with residual % of the drawdown left in the slope (falling), Kh of the
    // direction and the planned Fs, each where the data gives one.
    void SetCaseState(CCase* c, double wl, double init, double residual, BOOL falling) const;
    // The specified-slip run over the print cases: for every rising and falling print case of the bound
    // case (m_pCase, m_pConditionList) Fs and Pr, ordinary and seismic, computed on the slices of that
    // state. The rows replace the base's result lists (a level whose slices cannot be built keeps its
    // water level with missing values). The progress callback (done, total) may stop the run by
    // returning false: then nothing is replaced and -1 is returned. Returns the number of rows.
    using RunProgress = std::function<bool(int done, int total)>;
    int TryalUpDown(const RunProgress& progress = {});

    // Fills toFill with the data's case at result row `index` of the rising or falling list: its
    // water level, direction (1 rising, 2 falling) and results. 0 when the row or the case is missing.
    int GetResultCase(int index, CCase* toFill, BOOL falling) const;

    // The result graphs: the safety factor and the restraint force against the water level, rising
    // (blue) and falling (red), and their legend, each into its rectangle (the painter's units, y
    // down); a null painter skips its graph. levels: the extremes of the repeated-arc levels, else
    // the base's result lists. Ordinary values; seismic ones dashed when present.
    void DrawTansuiGraph(QPainter* fsDc, const QRectF& fsRect, QPainter* prDc, const QRectF& prRect,
                         QPainter* legendDc, const QRectF& legendRect, bool levels) const;

    // Print items 1-10 (1 summary ... 10 slice coordinates); non-zero = print.
    int IsPrint(int item) const;
    void SetPrint(int item, int on);

    // Draws the ponding levels of a specified-slip case (nothing while there are no levels).
    void Draw(QPainter* dc, ViewInf* view, int mode = 0, void* extra = nullptr);
    // The water of a ponding state in blue: the reservoir and the pore water in the slope (PondingLine).
    void DrawPondingLine(QPainter* dc, ViewInf* view, BOOL falling, CConditionList* list, CCase* c, double wl,
                         double high, double residualPercent) const;
    // The same for a case put into its ponding state (SetCaseState: level, drawn-down level, residual %).
    void DrawCaseState(QPainter* dc, ViewInf* view, CConditionList* list, CCase* c) const;

    // Run-time links (not saved): the calculation's case and condition list.
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;

    // The drawdown of the last TryalUpDown (not saved): the level drawn down from and the residual %.
    double m_dTrialHigh = DVK_NODATA, m_dTrialResidual = DVK_NODATA;

    int m_nMethodCode = 0;
    int m_nCalcMethod = 0;
    std::array<CTansuiLevel, kLevels> m_aLevel;
    std::array<CTansuiDosStage, kDosStages> m_aDosStage;
    int m_nNewWater = 0; // residual-line option, 1 = on
    double m_dRate1 = DVK_NODATA, m_dRate2 = DVK_NODATA;
    std::array<CTansuiLine, 2> m_aResidualLine;
    CTansuiBase m_base;
    std::array<int, kPrintItems> m_nPrint{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_nResultIndex = -1;   // the result shown
    int m_nFalling = 0;        // 1 = the falling level
    int m_nSelectedLevel = -1; // level record picked for the CAD sheet
    int m_nListSwitch = 0;     // which of the base's level lists it comes from
    // Display switches, switched around single drawings (not saved).
    int m_nDrawdownMode = 0;
    int m_nSpecialLine = 0;
    int m_nWaterLevelDisplay = 1;

private:
    std::vector<std::unique_ptr<CTansui>> m_aArrayUp, m_aArrayDown;
    std::vector<Trial> m_aTrialUp, m_aTrialDown; // last trials (not saved)
};

class CTansuiArc {
public:
    CTansuiArc();
    ~CTansuiArc();

    // The site file carries this block from version 200 on.
    static bool HasCaseBlock(int nDocVersion) { return nDocVersion >= 200; }

    void Serialize(CArchive& ar);
    void Copy(const CTansuiArc* from);
    bool IsSameData(const CTansuiArc& o) const { return m_data == o.m_data; }

    // Number of level results held (rising and falling).
    int IsResult() const { return m_data.GetArrayUpNum() + m_data.GetArrayDownNum(); }
    void ClearResult() { m_data.ClearTansui(); }

    // The calculation mode value (the embedded data's calculation method, 0 or 1).
    int GetMode() const { return m_data.GetCalcMethod(); }
    void SetMode(int n) { m_data.SetCalcMethod(n); }

    CTansuiData* GetTansuiData() { return &m_data; }
    const CTansuiData* GetTansuiData() const { return &m_data; }

    // The levels the next Keisan searches, from the impounded-water data; the active centre range set must
    // be usable. Returns the number of planned levels (rising and falling), 0 when there is none or no set.
    int KeisanJouken(CArcSetRadius* set);
    int GetPlannedLevels() const { return m_nPlanned; }

    // Outcome of a calculation before it replaces the results.
    struct Outcome {
        std::vector<std::unique_ptr<CTansui>> up, down;
        int nStatus = 0; // 0 done, 3 cancelled, 6 no section or no level, else the search's status
        double dGroundLeft = DVK_NODATA, dGroundRight = DVK_NODATA; // the ground's ends (arc filters)
    };
    // Progress: level (0-based, rising then falling), level count, circles done and total of that level;
    // returning false cancels.
    using LevelProgress = std::function<bool(int level, int levels, int done, int total)>;
    // Searches the active centre range set at every planned level over the bound case (m_pCase,
    // m_pConditionList, m_pArcCase). Touches neither the results nor the arc case: the searches run on a
    // scratch copy of the arc case, so this may run on a worker thread.
    Outcome Compute(CArcSetRadius* set, const LevelProgress& progress = {}) const;
    // The engine's parameters of the search at a water level: the case's with the arc case's crack, the
    // key's, then the impounded-water calculation of the data's variant at wl with the data's Kh of the
    // direction and the planned Fs.
    CCalcParams LevelParams(BOOL falling, double wl) const;
    // Replaces the results by a finished outcome (nStatus 0); returns false and keeps them otherwise.
    bool Commit(Outcome& outcome);
    // Compute and Commit in one.
    bool Keisan(CArcSetRadius* set, const LevelProgress& progress = {});

    // The level lists with their arcs, for the result file: a magic, a format version and bounded
    // counts. Loading reads into temporaries and replaces the lists only when everything was read;
    // damage raises CArchiveException with the results untouched.
    void Serialize_CalcResult(CArchive& ar);

    // What the view draws: the level (index into the direction's list, -1 none), the value column
    // (0 ordinary Fs, 1 ordinary Pr, 2 seismic Fs, 3 seismic Pr, -1 none) and the direction (0 rising).
    void SetDrawWaterLevel(int level, int column, int direction);
    int GetDrawLevel() const { return m_nDrawLevel; }
    int GetDrawColumn() const { return m_nDrawColumn; }
    int GetDrawDirection() const { return m_nDrawDirection; }
    // The arcs of a level that pass the arc case's display filters, in the order its positions refer to
    // (the level's mesh is lent to the arc case for the filter and taken back). Returns the count.
    int LevelArcs(CTansui* level, std::vector<CRepMeshPoint*>& out) const;
    // Typical values and contours of every level's mesh by the arc case's key (ground rising to the
    // right: rightUpper).
    void RemakeConter(BOOL rightUpper);
    // The planned Fs the calculation judges by: the impounded-water data's, else the key's.
    double GetPlannedFs(BOOL seismic) const;

    // The case copy of a level: impounded-water calculation of the data's variant at the level's water
    // level (rising: the pore water raised to it; falling: drawn down from its initial level with its
    // residual percentage, which the case keeps as a percentage as the slices read it), with the seismic
    // mode, Kh and planned Fs the search used.
    void SetCaseLevel(CCase* c, const CTansui& level, BOOL falling) const;

    // Takes the level lists of another object (which keeps this one's).
    void TakeResults(CTansuiArc& from);

    // The level a list position names (null when none).
    CTansui* GetLevel(int direction, int index) const;

    // The condition and correlation dialogs live above this library; they are installed at start-up.
    // Without one ShowTansuiJoukenDlg answers 0 (not confirmed) and ShowTansuiZuDlg does nothing.
    using DialogHook = std::function<int(CTansuiArc&)>;
    static void SetJoukenDlg(DialogHook hook);
    static void SetZuDlg(DialogHook hook);
    int ShowTansuiJoukenDlg();
    int ShowTansuiZuDlg();

    // Colour of the chosen level's water line.
    static inline const QColor kWaterColor{0, 160, 255};
    // Paints the level chosen by SetDrawWaterLevel: its water line (blue), its arcs in the arc case's
    // display style and, red, the arc the arc list marks or else the level's critical arc of the chosen
    // value. Nothing without a chosen level.
    void Draw(QPainter* dc, ViewInf* view, BOOL rightUpper);
    // The first shown arc of a level that holds its extreme of a value column (0 least ordinary Fs,
    // 1 greatest ordinary Pr, 2 least seismic Fs, 3 greatest seismic Pr); null when none does.
    static const CRepMeshPoint* CriticalArc(const CTansui& level, int column);

    // Link to the arc case and what the impounded-water dialog binds (not saved).
    CArcCase* m_pArcCase = nullptr;
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    CCmdTarget* m_pView = nullptr;
    // 1 from the impounded-water dialog's SetData until that dialog is destroyed: feeds the print kind.
    int m_nDialogOpen = 0;
    // Written by the dialog: results exist when either list holds a level.
    int m_nResultsPresent = 0;

private:
    CTansuiData m_data;
    int m_nPlanned = 0;
    int m_nDrawLevel = -1, m_nDrawColumn = -1, m_nDrawDirection = 0;
};
