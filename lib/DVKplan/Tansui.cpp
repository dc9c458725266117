/*
 * Computes and keeps slope stability for reservoir levels, once for rising and once for falling
 * water. For a specified slip surface, CTansuiData turns levels into case states, builds the water
 * line and slices and stores one row per level; GetResultCase turns a row back into a case. For an
 * arc search, CTansuiArc::Compute searches each planned level without touching the stored data,
 * and Commit swaps the finished levels in. Both routes take their water from PondingLine. The
 * remaining code stores, draws and graphs these two sets of results.
 */
#include "Tansui.h"

#include "PlanArchive.h"

#include "Case.h"
#include "CaseSection.h"
#include "CalcDriver.h"
#include "RepeatEngine.h"
#include "RepeatList.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "RepMesh.h"
#include "ViewInf.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

using namespace PlanArchive;

namespace {
constexpr int kDataLayout = 1;
constexpr int kArcLayout = 2;       // 2: each level's arcs follow the data
constexpr int kMaxResults = 100000; // result rows of one ponding list
constexpr int kMaxLinePoints = 100000;
constexpr int kResultMagic = 0x31525744; // "DWR1"
constexpr int kResultFormat = 1;
constexpr int kMaxResultLevels = 1000; // levels of one direction in a result file
} // namespace

void CTansuiResult::SerialBody(CArchive& ar) {
    for (double* v : {&dWL, &dFsN, &dPrN, &dFsQ, &dPrQ})
        Double(ar, *v);
}

void CTansui::SerialBody(CArchive& ar) {
    for (double* v : {&m_dWL, &m_dMinFsN, &m_dMaxPrN, &m_dMinFsQ, &m_dMaxPrQ, &m_dInitLevel,
                      &m_dResidualPercent, &m_dFurther, &m_dSecondLevel})
        Double(ar, *v);
    for (int& pos : m_nPos)
        Int(ar, pos);
}

// The arcs in m_result are not compared: two levels with the same numbers but different meshes
// count as equal.
bool CTansui::operator==(const CTansui& o) const {
    return m_dWL == o.m_dWL && m_dMinFsN == o.m_dMinFsN && m_dMaxPrN == o.m_dMaxPrN &&
           m_dMinFsQ == o.m_dMinFsQ && m_dMaxPrQ == o.m_dMaxPrQ && m_dInitLevel == o.m_dInitLevel &&
           m_dResidualPercent == o.m_dResidualPercent && m_dFurther == o.m_dFurther &&
           m_dSecondLevel == o.m_dSecondLevel && m_nPos == o.m_nPos;
}

// The four extremes and their positions come from one pass over the same list. m_nPos keeps the
// order least Fs, greatest Pr, least seismic Fs, greatest seismic Pr. CriticalArc later looks for
// an arc whose value equals these exactly, so they must not be rounded here.
void CTansui::SetFsPr(const std::vector<CRepMeshPoint*>& list) {
    sMeshDataMinMaxInfo info;
    info.Find(list);
    m_dMinFsN = info.dMinFs;
    m_dMaxPrN = info.dMaxPr;
    m_dMinFsQ = info.dMinFsQ;
    m_dMaxPrQ = info.dMaxPrQ;
    m_nPos = {info.nMinFs, info.nMaxPr, info.nMinFsQ, info.nMaxPrQ};
}

CTansuiBase::CTansuiBase(const CTansuiBase& o) {
    *this = o;
}

CTansuiBase& CTansuiBase::operator=(const CTansuiBase& o) {
    if (this != &o) {
        m_dPlannedFsN = o.m_dPlannedFsN;
        m_dPlannedFsQ = o.m_dPlannedFsQ;
        m_dKhUp = o.m_dKhUp;
        m_dKhDown = o.m_dKhDown;
        m_dBackCalc = o.m_dBackCalc;
        m_dCorrection = o.m_dCorrection;
        m_nStrataFlag = o.m_nStrataFlag;
        m_aUp = ClonePtrs(o.m_aUp);
        m_aDown = ClonePtrs(o.m_aDown);
    }
    return *this;
}

bool CTansuiBase::operator==(const CTansuiBase& o) const {
    return m_dPlannedFsN == o.m_dPlannedFsN && m_dPlannedFsQ == o.m_dPlannedFsQ && m_dKhUp == o.m_dKhUp &&
           m_dKhDown == o.m_dKhDown && m_dBackCalc == o.m_dBackCalc && m_dCorrection == o.m_dCorrection &&
           m_nStrataFlag == o.m_nStrataFlag && SamePtrs(m_aUp, o.m_aUp) && SamePtrs(m_aDown, o.m_aDown);
}

// One routine reads and writes, so the order of the calls is the stored format. The block has no
// layout number of its own; a change to its fields has to be told apart through the one
// CTansuiData::SerialBody writes first.
void CTansuiBase::SerialBody(CArchive& ar) {
    for (double* v : {&m_dPlannedFsN, &m_dPlannedFsQ, &m_dKhUp, &m_dKhDown, &m_dBackCalc, &m_dCorrection})
        Double(ar, *v);
    IntIn(ar, m_nStrataFlag, 0, 1);
    PtrList(ar, m_aUp, kMaxResults);
    PtrList(ar, m_aDown, kMaxResults);
}

void CTansuiLevel::SerialBody(CArchive& ar) {
    Double(ar, dElevation);
    Int(ar, nUpChoice);
    Double(ar, dUpValue);
    Int(ar, nDownChoice);
    Double(ar, dDownValue);
    Double(ar, dDownRest);
    Int(ar, nRestClear);
}

void CTansuiDosStage::SerialBody(CArchive& ar) {
    Double(ar, dElevation);
    Int(ar, nCode1);
    Double(ar, dLength2);
    Int(ar, nCode2);
    Double(ar, dLength3);
    Double(ar, dRatio);
}

void CTansuiLine::SerialBody(CArchive& ar) {
    String(ar, strName);
    Points(ar, aPoints, kMaxLinePoints);
}

CTansuiData::CTansuiData(const CTansuiData& o) {
    *this = o;
}

CTansuiData::~CTansuiData() = default;

CTansuiData& CTansuiData::operator=(const CTansuiData& o) {
    if (this == &o)
        return *this;
    m_pCase = o.m_pCase;
    m_pConditionList = o.m_pConditionList;
    m_nMethodCode = o.m_nMethodCode;
    m_nCalcMethod = o.m_nCalcMethod;
    m_aLevel = o.m_aLevel;
    m_aDosStage = o.m_aDosStage;
    m_nNewWater = o.m_nNewWater;
    m_dRate1 = o.m_dRate1;
    m_dRate2 = o.m_dRate2;
    m_aResidualLine = o.m_aResidualLine;
    m_base = o.m_base;
    m_nPrint = o.m_nPrint;
    m_aTrialUp = o.m_aTrialUp;
    m_aTrialDown = o.m_aTrialDown;
    m_nResultIndex = o.m_nResultIndex;
    m_nFalling = o.m_nFalling;
    m_nSelectedLevel = o.m_nSelectedLevel;
    m_nListSwitch = o.m_nListSwitch;
    m_nDrawdownMode = o.m_nDrawdownMode;
    m_nSpecialLine = o.m_nSpecialLine;
    m_nWaterLevelDisplay = o.m_nWaterLevelDisplay;
    m_aArrayUp = ClonePtrs(o.m_aArrayUp);
    m_aArrayDown = ClonePtrs(o.m_aArrayDown);
    return *this;
}

// The links to case and condition list, the pitch trials and the three display switches are not
// compared. They are also absent from SerialBody, so a difference in them alone does not make the
// data count as changed.
bool CTansuiData::operator==(const CTansuiData& o) const {
    return m_nMethodCode == o.m_nMethodCode && m_nCalcMethod == o.m_nCalcMethod && m_aLevel == o.m_aLevel &&
           m_aDosStage == o.m_aDosStage && m_nNewWater == o.m_nNewWater && m_dRate1 == o.m_dRate1 &&
           m_dRate2 == o.m_dRate2 && m_aResidualLine == o.m_aResidualLine && m_base == o.m_base &&
           m_nPrint == o.m_nPrint && m_nResultIndex == o.m_nResultIndex && m_nFalling == o.m_nFalling &&
           m_nSelectedLevel == o.m_nSelectedLevel && m_nListSwitch == o.m_nListSwitch &&
           SamePtrs(m_aArrayUp, o.m_aArrayUp) && SamePtrs(m_aArrayDown, o.m_aArrayDown);
}

// A code outside 0 to 5 is ignored and the old one kept. SerialBody accepts the same range, so a
// new method code needs both places widened.
void CTansuiData::SetMethodCode(int n) {
    if (n >= 0 && n <= 5)
        m_nMethodCode = n;
}

// The answer is drawn from the results, not from a setting: one valid seismic Fs or Pr in a row or
// a searched level is enough. Before a calculation, or after one that gave only ordinary values,
// it is 0.
int CTansuiData::IsQuake() const {
    for (const auto* list : {&m_base.m_aUp, &m_base.m_aDown})
        for (const auto& r : *list)
            if (r && (IsValidValue(r->dFsQ) || IsValidValue(r->dPrQ)))
                return 1;
    for (const auto* list : {&m_aArrayUp, &m_aArrayDown})
        for (const auto& t : *list)
            if (t && (IsValidValue(t->m_dMinFsQ) || IsValidValue(t->m_dMaxPrQ)))
                return 1;
    return 0;
}

CTansui* CTansuiData::GetTansuiUp(int i) const {
    return i >= 0 && i < GetArrayUpNum() ? m_aArrayUp[i].get() : nullptr;
}

CTansui* CTansuiData::GetTansuiDown(int i) const {
    return i >= 0 && i < GetArrayDownNum() ? m_aArrayDown[i].get() : nullptr;
}

// A null level is dropped, which keeps the lists free of empty entries; SerialLevelArcs and the
// result file dereference the entries without a check.
void CTansuiData::AddTansui(BOOL falling, std::unique_ptr<CTansui> level) {
    if (level)
        (falling ? m_aArrayDown : m_aArrayUp).push_back(std::move(level));
}

void CTansuiData::ClearTansui() {
    m_aArrayUp.clear();
    m_aArrayDown.clear();
}

// Exchanges ownership in both directions: the caller gets the previous levels back in its own
// vectors. Commit and TakeResults rely on this to replace results without copying meshes. The
// vectors handed in must hold no null entries.
void CTansuiData::SwapTansui(std::vector<std::unique_ptr<CTansui>>& up,
                             std::vector<std::unique_ptr<CTansui>>& down) {
    m_aArrayUp.swap(up);
    m_aArrayDown.swap(down);
}

int CTansuiData::CreatePeculiarData(BOOL, CSliceList* list, const CCalcSection& section,
                                    const CCalcSlipSurface& slip, const CCalcParams& params) const {
    // 8 stands for missing input here; otherwise the code of SetSliceArray is passed on, with 0
    // taken as success by the callers in this code.
    if (!list)
        return 8;
    return list->SetSliceArray(section, slip, params);
}

namespace {

using Line = std::vector<dvkcalc::CDPoint2>;

// A shape's points as a line with x increasing.
Line ShapeLine(const CShape* s) {
    Line line;
    if (s)
        for (int i = 0; i < s->GetSize(); ++i)
            line.push_back({s->GetAt(i)->x, s->GetAt(i)->y});
    // Only the two ends decide: a line entered as x = 30, 20, 10 is reversed to 10, 20, 30. Points
    // inside the line are not sorted, so a line that doubles back keeps doing so.
    if (line.size() >= 2 && line.front().x > line.back().x)
        std::reverse(line.begin(), line.end());
    return line;
}

// The case's water line, x increasing, in the engine's points.
Line CaseWaterLine(CCase* c, CConditionList* list) {
    return ShapeLine(c->GetActiveShape(SHAPE_WATERLEVEL, list));
}

// Height of a line at x, its end heights continued beyond it; DVK_NODATA for an empty line.
double LineY(const Line& l, double x) {
    if (l.empty())
        return DVK_NODATA;
    if (x <= l.front().x)
        return l.front().y;
    // The first segment whose right end reaches x is used. For (0, 2) and (10, 6), x = 5 gives 2 +
    // 4 · 5 / 10 = 4. At a vertical step, as in (0, 5), (10, 5), (10, 8), x = 10 gives 5, the
    // height of the earlier point.
    for (size_t i = 0; i + 1 < l.size(); ++i)
        if (x <= l[i + 1].x) {
            const double dx = l[i + 1].x - l[i].x;
            return dx > 0.0 ? l[i].y + (l[i + 1].y - l[i].y) * (x - l[i].x) / dx : l[i + 1].y;
        }
    return l.back().y;
}

// The water line of a ponding state over [x0, x1], the reservoir standing at wl. Rising (or standing):
// the water line raised to at least wl. Falling (drawn down to wl): inside the slope the water stays at
// least at the residual line, while in front of the slope it stands at wl, and where the slope face lies
// between the two the water comes out at the face: y = max(water, min(residual, max(ground, wl))).
Line PondWaterLine(bool falling, const Line& water, const Line& ground, double wl, const Line& residual,
                   double x0, double x1) {
    // A falling state without a residual line is treated like a rising one; this happens at the
    // highest level, where nothing has been drawn down yet.
    if (!falling || residual.empty())
        return dvkcalc::RaiseWaterLine(water, wl, x0, x1);
    // The result is sampled: its x values are the vertices of the three lines strictly inside the
    // range plus 401 evenly spaced ones, both ends included. A section 200 m wide is thus sampled
    // at least every 0.5 m.
    std::vector<double> xs;
    for (const Line* l : {&water, &ground, &residual})
        for (const auto& p : *l)
            if (p.x > x0 && p.x < x1)
                xs.push_back(p.x);
    constexpr int kSteps = 400; // kinks between vertices (the crossings) are found to 1/400 of the width
    for (int i = 0; i <= kSteps; ++i)
        xs.push_back(x0 + (x1 - x0) * i / kSteps);
    // Sorting has to come first, since std::unique removes only neighbouring duplicates; a vertex
    // shared by ground and water would otherwise appear twice in the line.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Line out;
    for (double x : xs) {
        // With wl = 10, a residual line at 18 and the water line at 8, ground at 25 gives min(18,
        // 25) = 18, ground at 14 gives 14 (water leaving at the face), and ground at 6 gives
        // min(18, 10) = 10, the reservoir.
        double y = std::min(LineY(residual, x), std::max(LineY(ground, x), wl));
        if (water.size() >= 2)
            y = std::max(y, LineY(water, x));
        out.push_back({x, y});
    }
    return out;
}

} // namespace

Line CTansuiData::ResidualLine(double wl, double high, double residualPercent) const {
    // An entered residual line takes precedence over the percentage, and the levels wl and high
    // then play no part. With fewer than two points it cannot be used and the percentage below
    // applies instead.
    if (m_nCalcMethod == 1) {
        Line line;
        for (const QPointF& p : m_aResidualLine[0].aPoints)
            line.push_back({p.x(), p.y()});
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        if (line.size() >= 2)
            return line;
    }
    // Nothing is left behind when the level has not dropped or the starting level is unknown; the
    // empty line sends PondWaterLine to its rising branch.
    if (!isvalids(high) || high <= wl)
        return {};
    // The percentage is the share of the drop that stays in the slope: from 20 down to 10 with 30
    // % the line stands at 10 + 0.3 · 10 = 13. A missing percentage counts as 0 and puts the line
    // at wl. The far ends make it level across the section.
    const double r = isvalids(residualPercent) ? residualPercent / 100.0 : 0.0;
    const double y = wl + r * (high - wl);
    return {{-1e9, y}, {1e9, y}};
}

Line CTansuiData::PondingLine(BOOL falling, CConditionList* list, CCase* c, double wl, double high,
                              double residualPercent) const {
    const Line ground = c ? ShapeLine(c->GetActiveShape(SHAPE_TOPOGRAPH, list)) : Line{};
    if (ground.size() < 2)
        return {};
    // The range is searched over the whole ground line instead of taken from its ends, because
    // ShapeLine orders a line by its ends only.
    double x0 = ground.front().x, x1 = x0;
    for (const auto& p : ground) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
    }
    const Line residual = falling ? ResidualLine(wl, high, residualPercent) : Line{};
    return PondWaterLine(falling, CaseWaterLine(c, list), ground, wl, residual, x0, x1);
}

std::vector<CTansuiData::PlannedLevel> CTansuiData::PlanLevels(BOOL falling) const {
    std::vector<std::pair<double, double>> levels; // elevation, residual %
    for (const CTansuiLevel& l : m_aLevel)
        if (isvalids(l.dElevation))
            levels.push_back({l.dElevation, isvalids(l.dDownRest) ? l.dDownRest : 0.0});
    // Pairs sort by elevation and then by residual, so of two entries at one elevation the one
    // with the smaller percentage comes first and survives the erase below.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 levels.end());
    std::vector<PlannedLevel> out;
    if (levels.empty())
        return out;
    const double high = levels.back().first;
    // Rising states start at their own level with no residual; falling ones start from the highest
    // elevation. Entries 20 (0 %) and 10 (30 %) give 10, 20 when rising, and {20, 20, 0}, {10, 20,
    // 30} when falling, the reversal putting the highest first.
    for (const auto& [wl, rest] : levels)
        out.push_back(falling ? PlannedLevel{wl, high, rest} : PlannedLevel{wl, wl, 0.0});
    if (falling)
        std::reverse(out.begin(), out.end());
    return out;
}

int CTansuiData::CreatePeculiarData(BOOL falling, CSliceList* list, CConditionList* pList,
                                    CCase* pCase) const {
    if (!list || !pCase)
        return 8;
    // The reservoir level of the state: the case's level, else its first impounded-water level. Without
    // one the case's own water line holds.
    double wl = pCase->m_dWL;
    if (!isvalids(wl) && !pCase->m_aTansui.empty())
        wl = pCase->m_aTansui.front();
    if (isvalids(wl)) {
        // A case without a starting level falls back on the elevation of the first level entry. If
        // that is missing too, PondingLine gets no usable height and a falling state is drawn like
        // a rising one, unless a residual line was entered.
        const double high = isvalids(pCase->m_dWL0) ? pCase->m_dWL0 : m_aLevel[0].dElevation;
        Line line = PondingLine(falling, pList, pCase, wl, high, pCase->m_dResidualRatio);
        // The ponding water is handed over before SetSliceArray, the call that builds the slices.
        // Without a ground line there is no ponding line, and the slices are made without this
        // step.
        if (!line.empty())
            list->SetPondingWater(std::move(line), wl);
    }
    return list->SetSliceArray(pList, pCase);
}

int CTansuiData::TryalUpDown(CConditionList* list, CCase* c, double high, double low, double pitch,
                             double residualPercent, double pfs) {
    // The old trials and rows go first, so a refused input below returns 0 with empty lists, not
    // with results of an earlier run.
    m_aTrialUp.clear();
    m_aTrialDown.clear();
    m_base.m_aUp.clear();
    m_base.m_aDown.clear();
    if (!c || !isvalids(high) || !isvalids(low) || !isvalids(pitch) || pitch <= 0.0 || high < low)
        return 0;
    // The small addend absorbs rounding: 0.3 / 0.1 is slightly below 3 in binary and would lose
    // the top level. From 10 to 12 by 0.5 this gives 4 steps, hence 5 levels.
    const double steps = std::floor((high - low) / pitch + 1e-9);
    // Compared while still a double, so a tiny pitch is refused before the count is cast to int,
    // where it could overflow.
    if (steps + 1 > kMaxTrials)
        return 0;
    const CShape* topo = c->GetActiveShape(SHAPE_TOPOGRAPH, list);
    if (!topo || topo->GetSize() < 2)
        return 0;
    // The trials are for the ordinary state only. The case's seismic switch is put aside before
    // the driver is set up and given back after the loop; a return added in between would leave
    // the caller's case changed.
    const long quake = c->GetQuake();
    c->SetQuake(0);
    CCalcDriver drv;
    drv.SetDataPtr(c, list);
    drv.CreateCalc(c);
    auto trial = [&](double level, bool falling) {
        // A new slice list per trial keeps the water of one level and direction from carrying over
        // into the next; only the driver is shared.
        CSliceList slices;
        slices.SetPondingWater(PondingLine(falling, list, c, level, high, residualPercent), level);
        Trial t;
        t.dWL = level;
        // A level whose slices cannot be built still returns a trial with its elevation, so the
        // rising and falling lists stay the same length and index i means the same level in both.
        if (slices.SetSliceArray(list, c) == 0) {
            double fsQ = DVK_NODATA, prQ = DVK_NODATA;
            drv.KeisanFsPr(&t.dFs, &fsQ, &t.dPr, &prQ, pfs, DVK_NODATA, &slices);
            if (isvalids(t.dFs)) {
                t.dR = slices.GetTotalS();
                t.dD = slices.GetTotalT();
            }
        }
        return t;
    };
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        // Computed from the index and not by repeated addition, so rounding errors do not pile up
        // over many levels.
        const double level = low + i * pitch;
        m_aTrialUp.push_back(trial(level, false));
        m_aTrialDown.push_back(trial(level, true));
    }
    // Keeping the starting level marks the rows as coming from this pitch run. GetResultCase tests
    // it and also needs both values to rebuild the drawdown of a falling row.
    m_dTrialHigh = high;
    m_dTrialResidual = residualPercent;
    c->SetQuake(quake);
    // The trials are repeated as plain rows in m_base, the form the graphs, the archive and
    // GetResultCase read. Their seismic columns are not set.
    for (bool falling : {false, true})
        for (const Trial& t : falling ? m_aTrialDown : m_aTrialUp) {
            auto row = std::make_unique<CTansuiResult>();
            row->dWL = t.dWL;
            row->dFsN = t.dFs;
            row->dPrN = t.dPr;
            (falling ? m_base.m_aDown : m_base.m_aUp).push_back(std::move(row));
        }
    return static_cast<int>(m_aTrialUp.size());
}

int CTansuiData::GetResultCase(int index, CCase* toFill, BOOL falling) const {
    const auto& rows = falling ? m_base.m_aDown : m_base.m_aUp;
    if (!toFill || !m_pCase || index < 0 || index >= static_cast<int>(rows.size()) || !rows[index])
        return 0;
    const CTansuiResult& r = *rows[index];
    // These are outputs of the print-case functions; only a, the level, is used here. It must
    // equal the row's level exactly, which guards against level entries edited after the run: the
    // index could then lead to a different state.
    double a = DVK_NODATA, b = DVK_NODATA, c = DVK_NODATA;
    BOOL flag = FALSE;
    std::vector<double> levels;
    // Rows of the level run are the print cases: the case gets the state the row was computed in.
    const bool levelRow = !isvalids(m_dTrialHigh) &&
                          (falling ? GetPrintCaseDown(index, toFill, a, flag, b, c, levels)
                                   : GetPrintCaseUp(index, toFill, a, flag, b, c, levels)) &&
                          a == r.dWL;
    // For a row of the pitch run, or one whose level entry no longer matches, the state is put
    // together from the source case and the row's own level.
    if (!levelRow) {
        toFill->Copy(m_pCase);
        toFill->m_dWL = r.dWL;
        toFill->m_nWaterChange = falling ? 2 : 1;
        if (falling && isvalids(m_dTrialHigh)) {
            // the drawdown the row was computed with, so that the case's slices show its state
            toFill->m_dWL0 = m_dTrialHigh;
            toFill->m_dResidualRatio = m_dTrialResidual;
        }
    }
    // Written after the state is set, because both routes above begin by copying the source case
    // over the target.
    toFill->m_dFs = r.dFsN;
    toFill->m_dPr = r.dPrN;
    toFill->m_dFsQuake = r.dFsQ;
    toFill->m_dPrQuake = r.dPrQ;
    return 1;
}

namespace {

// The characteristic level of print case k: rising from the lowest up, falling from the highest down.
const CTansuiLevel* PrintLevel(const std::array<CTansuiLevel, CTansuiData::kLevels>& levels, int k,
                               bool falling) {
    if (k < 0)
        return nullptr;
    // The array is expected to run from the highest level to the lowest, as it is walked in index
    // order when falling and backwards when rising; nothing sorts it here.
    for (int n = 0; n < CTansuiData::kLevels; ++n) {
        const CTansuiLevel& l = levels[falling ? n : CTansuiData::kLevels - 1 - n];
        // The short circuit makes k count down only at chosen levels with an elevation. With 30
        // chosen, 25 not chosen and 20 chosen, falling k = 1 passes 30, skips 25 and returns 20.
        if ((falling ? l.nDownChoice : l.nUpChoice) && isvalids(l.dElevation) && k-- == 0)
            return &l;
    }
    return nullptr;
}

} // namespace

int CTansuiData::GetPrintCaseCount(BOOL falling) const {
    // Counting by asking until null keeps the number in step with the selection rule in
    // PrintLevel, which ends at the latest after kLevels entries.
    int n = 0;
    while (PrintLevel(m_aLevel, n, falling))
        ++n;
    return n;
}

int CTansuiData::GetPrintCaseUp(int k, CCase* work, double& a, BOOL& flag, double& b, double& c,
                                std::vector<double>& levels) const {
    const CTansuiLevel* l = PrintLevel(m_aLevel, k, false);
    if (!l || !work || !m_pCase)
        return 0;
    // a is the level of the state, b the level it started from and c the residual percentage.
    // Rising water has no earlier level, so a and b agree and levels holds one value.
    a = b = l->dElevation;
    c = 0.0;
    flag = FALSE;
    levels.assign(1, a);
    // The caller may pass the source case itself; it is then not copied onto itself, but its state
    // is still overwritten below.
    if (work != m_pCase)
        work->Copy(m_pCase);
    SetCaseState(work, a, b, c, FALSE);
    return 1;
}

int CTansuiData::GetPrintCaseDown(int k, CCase* work, double& a, BOOL& flag, double& b, double& c,
                                  std::vector<double>& levels) const {
    const CTansuiLevel* l = PrintLevel(m_aLevel, k, true);
    if (!l || !work || !m_pCase)
        return 0;
    // the water is drawn down from the highest level given
    double high = l->dElevation;
    // Levels not chosen for printing count as well: with 30 unchosen and 25 chosen, the drawdown
    // to 25 still starts from 30.
    for (const CTansuiLevel& o : m_aLevel)
        if (isvalids(o.dElevation))
            high = std::max(high, o.dElevation);
    a = l->dElevation;
    b = high;
    c = isvalids(l->dDownRest) ? l->dDownRest : 0.0;
    flag = TRUE;
    // In order of time: the starting level first, then the level drawn down to.
    levels = {b, a};
    if (work != m_pCase)
        work->Copy(m_pCase);
    SetCaseState(work, a, b, c, TRUE);
    return 1;
}

void CTansuiData::SetCaseState(CCase* c, double wl, double init, double residual, BOOL falling) const {
    if (!c)
        return;
    // Water level, starting level, residual and direction are the fields CreatePeculiarData and
    // DrawCaseState read back, so calculation and drawing of a case see the same state. They have
    // to be set together.
    c->m_nCalcKind = CALC_PONDING;
    c->m_nPonding = m_nMethodCode;
    c->m_dWL = wl;
    c->m_aTansui.assign(1, wl);
    c->m_nWaterChange = falling ? 2 : 1;
    c->m_dWL0 = falling ? init : wl;
    c->m_dResidualRatio = falling ? residual : 0.0;
    c->m_dPondWL1 = falling ? init : wl;
    c->m_dPondWL2 = wl;
    // Each direction has its own horizontal coefficient. A missing one leaves the value of the
    // case in force, and the planned factors below follow the same rule.
    const double kh = falling ? m_base.m_dKhDown : m_base.m_dKhUp;
    if (isvalids(kh))
        c->m_dKh = kh;
    if (isvalids(m_base.m_dPlannedFsN))
        c->m_dPlanFs = m_base.m_dPlannedFsN;
    if (isvalids(m_base.m_dPlannedFsQ))
        c->m_dPlanFsQuake = m_base.m_dPlannedFsQ;
}

int CTansuiData::TryalUpDown(const RunProgress& progress) {
    if (!m_pCase)
        return 0;
    const int nUp = GetPrintCaseCount(FALSE), total = nUp + GetPrintCaseCount(TRUE);
    // Rows are gathered here, rising in [0] and falling in [1], and moved into m_base only at the
    // end, so a cancel returns -1 with the previous results intact.
    std::vector<std::unique_ptr<CTansuiResult>> rows[2];
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            return -1;
        // One index runs over both directions: with 3 rising and 2 falling cases, i = 3 is falling
        // case 0 and i = 4 falling case 1.
        const BOOL falling = i >= nUp;
        CCase work;
        double a, b, c;
        BOOL flag;
        std::vector<double> levels;
        if (!(falling ? GetPrintCaseDown(i - nUp, &work, a, flag, b, c, levels)
                      : GetPrintCaseUp(i, &work, a, flag, b, c, levels)))
            continue;
        auto row = std::make_unique<CTansuiResult>();
        row->dWL = a;
        // the slices of the state and the engine as the case's own specified-slip calculation uses them
        CSliceList slices;
        // A state whose slices cannot be built still gets its row, holding just the level. This
        // keeps row numbers equal to print-case numbers, on which GetResultCase depends.
        if (CreatePeculiarData(falling, &slices, m_pConditionList, &work) == 0) {
            CCalcDriver drv;
            drv.CreateCalc(&work);
            drv.SetDataPtr(&work, m_pConditionList);
            drv.KeisanFsPr(&row->dFsN, &row->dFsQ, &row->dPrN, &row->dPrQ, work.m_dPlanFs,
                           work.m_dPlanFsQuake, &slices);
        }
        rows[falling ? 1 : 0].push_back(std::move(row));
    }
    // The last report can still cancel, which is why it stands before the first change to the
    // stored data.
    if (progress && !progress(total, total))
        return -1;
    m_aTrialUp.clear();
    m_aTrialDown.clear();
    // A missing starting level tells GetResultCase that the rows now belong to the print cases and
    // not to a pitch run, so it must be cleared together with the trials.
    m_dTrialHigh = m_dTrialResidual = DVK_NODATA;
    m_base.m_aUp = std::move(rows[0]);
    m_base.m_aDown = std::move(rows[1]);
    return total;
}

// Print items count from 1. Index 0 reads as 0, cannot be set and is left out of the archive.
int CTansuiData::IsPrint(int item) const {
    return item >= 1 && item < kPrintItems ? m_nPrint[item] : 0;
}

void CTansuiData::SetPrint(int item, int on) {
    if (item >= 1 && item < kPrintItems)
        m_nPrint[item] = on ? 1 : 0;
}

void CTansuiData::Serialize(CArchive& ar, bool levelArcs) {
    if (ar.IsStoring()) {
        SerialBody(ar);
        if (levelArcs)
            SerialLevelArcs(ar);
        return;
    }
    // Reading into a separate object means that a load broken off by an exception leaves the
    // current data as it was.
    CTansuiData scratch;
    scratch.SerialBody(ar);
    if (levelArcs)
        scratch.SerialLevelArcs(ar);
    // Only the stored data is replaced; the run-time links and switches stay.
    CCase* pCase = m_pCase;
    // The assignment below also copies links and switches from the scratch object, which holds
    // none worth keeping, so the present ones are put aside first and restored after it.
    CConditionList* pCond = m_pConditionList;
    const int drawdown = m_nDrawdownMode, special = m_nSpecialLine, display = m_nWaterLevelDisplay;
    *this = scratch;
    m_pCase = pCase;
    m_pConditionList = pCond;
    m_nDrawdownMode = drawdown;
    m_nSpecialLine = special;
    m_nWaterLevelDisplay = display;
}

void CTansuiData::SerialBody(CArchive& ar) {
    Layout(ar, kDataLayout);
    IntIn(ar, m_nMethodCode, 0, 5);
    IntIn(ar, m_nCalcMethod, 0, 1);
    for (CTansuiLevel& level : m_aLevel)
        level.SerialBody(ar);
    for (CTansuiDosStage& stage : m_aDosStage)
        stage.SerialBody(ar);
    IntIn(ar, m_nNewWater, 0, 1);
    Double(ar, m_dRate1);
    Double(ar, m_dRate2);
    for (CTansuiLine& line : m_aResidualLine)
        line.SerialBody(ar);
    m_base.SerialBody(ar);
    // Starts at 1 like IsPrint and SetPrint; starting at 0 would shift what follows in existing
    // archives.
    for (int i = 1; i < kPrintItems; ++i)
        IntIn(ar, m_nPrint[i], 0, 1);
    Int(ar, m_nResultIndex);
    IntIn(ar, m_nFalling, 0, 1);
    Int(ar, m_nSelectedLevel);
    IntIn(ar, m_nListSwitch, 0, 1);
    PtrList(ar, m_aArrayUp, kMaxResults);
    PtrList(ar, m_aArrayDown, kMaxResults);
    if (ar.IsLoading()) {
        // The level lists own their records: a null entry is damage.
        for (const auto* list : {&m_aArrayUp, &m_aArrayDown})
            for (const auto& p : *list)
                CArchive::Check(p != nullptr, "empty ponding level record");
    }
}

void CTansuiData::SerialLevelArcs(CArchive& ar) {
    // The arcs form a block after the whole data, in the order of the two level lists. When
    // loading, SerialBody must have run before, since it creates the levels that receive them and
    // refuses null entries.
    for (const auto* list : {&m_aArrayUp, &m_aArrayDown})
        for (const auto& level : *list)
            level->m_result.Serialize(ar);
}

void CTansuiData::DrawPondingLine(QPainter* dc, ViewInf* view, BOOL falling, CConditionList* list, CCase* c,
                                  double wl, double high, double residualPercent) const {
    if (!dc || !view || !c || !list)
        return;
    const QTransform T = view->WorldToDevice();
    QPolygonF water;
    for (const dvkcalc::CDPoint2& p : PondingLine(falling, list, c, wl, high, residualPercent))
        water << T.map(QPointF(p.x, p.y));
    dc->save();
    dc->setBrush(Qt::NoBrush);
    QPen pen(CTansuiArc::kWaterColor, 2);
    // The points are already in device coordinates; a cosmetic pen keeps the width of 2 whatever
    // transform the painter carries.
    pen.setCosmetic(true);
    dc->setPen(pen);
    dc->drawPolyline(water);
    dc->restore();
}

// Draws from the fields SetCaseState wrote, with a water change of 2 meaning falling, so the
// picture shows the line the slices were built with.
void CTansuiData::DrawCaseState(QPainter* dc, ViewInf* view, CConditionList* list, CCase* c) const {
    if (c)
        DrawPondingLine(dc, view, c->m_nWaterChange == 2, list, c, c->m_dWL, c->m_dWL0, c->m_dResidualRatio);
}

void CTansuiData::Draw(QPainter*, ViewInf*, int, void*) {
    // The levels of a specified-slip case are drawn from its level records, which the ponding
    // calculation fills; with none there is nothing to draw.
}

CTansuiArc::CTansuiArc() = default;
CTansuiArc::~CTansuiArc() = default;

void CTansuiArc::Serialize(CArchive& ar) {
    const int layout = Layout(ar, kArcLayout);
    // Archives of layout 1 end after the data; asking for arcs there would read into whatever
    // comes next.
    m_data.Serialize(ar, layout >= 2);
    // The drawn level is an index into lists that have just been replaced, so it is dropped.
    if (ar.IsLoading())
        m_nDrawLevel = -1;
}

void CTansuiArc::Copy(const CTansuiArc* from) {
    if (!from || from == this)
        return;
    // The assignment would take over the other object's links as well. They are kept aside so that
    // this object stays tied to its own case and condition list.
    CCase* pCase = m_data.m_pCase;
    CConditionList* pCond = m_data.m_pConditionList;
    m_data = from->m_data;
    m_data.m_pCase = pCase;
    m_data.m_pConditionList = pCond;
}

namespace {

// Every arc of a level's mesh and its child sets.
std::vector<CRepMeshPoint*> AllArcs(const CTansui& level) {
    std::vector<CRepMeshPoint*> arcs;
    if (CRepMesh* mesh = level.GetResultMesh())
        mesh->CollectPoints(arcs);
    if (const CRepeatArray* children = level.GetChildReps())
        for (int i = 0; i < children->GetSize(); ++i)
            if (CRepMesh* m = children->GetMesh(i))
                m->CollectPoints(arcs);
    return arcs;
}

} // namespace

const CRepMeshPoint* CTansuiArc::CriticalArc(const CTansui& level, int column) {
    // Column 1 is the greatest Pr, 2 the least seismic Fs, 3 the greatest seismic Pr; any other
    // number means the least ordinary Fs. The second choice below must use the same mapping, or a
    // value would be sought in the wrong field.
    const double target = column == 1   ? level.m_dMaxPrN
                          : column == 2 ? level.m_dMinFsQ
                          : column == 3 ? level.m_dMaxPrQ
                                        : level.m_dMinFsN;
    if (!isvalids(target))
        return nullptr;
    for (const CRepMeshPoint* p : AllArcs(level)) {
        const double v = column == 1   ? p->m_dPr
                         : column == 2 ? p->m_dFsQ
                         : column == 3 ? p->m_dPrQ
                                       : p->m_dFs;
        // Exact equality is intended, as the target was taken from these arcs by SetFsPr. Arcs
        // switched off for display are passed over, so the result may be null although the level
        // has a critical value.
        if (p->m_nDisp && v == target)
            return p;
    }
    return nullptr;
}

void CTansuiArc::Draw(QPainter* dc, ViewInf* view, BOOL) {
    CTansui* level = GetLevel(m_nDrawDirection, m_nDrawLevel);
    if (!dc || !view || !level)
        return;
    const QTransform T = view->WorldToDevice();
    dc->save();
    dc->setBrush(Qt::NoBrush);
    // the water of the level: the reservoir and the pore water in the slope
    CCase* c = m_pCase ? m_pCase : m_data.m_pCase;
    CConditionList* list = m_pConditionList ? m_pConditionList : m_data.m_pConditionList;
    m_data.DrawPondingLine(dc, view, m_nDrawDirection == 1, list, c, level->m_dWL, level->m_dInitLevel,
                           level->m_dResidualPercent);
    // the level's arcs in the key's style; red the arc the arc list marks, else the level's critical
    // arc of the chosen value (the least ordinary Fs when none is chosen)
    if (m_pArcCase && level->GetResultMesh()) {
        const std::vector<CRepMeshPoint*> arcs = AllArcs(*level);
        const CRepMeshPoint* marked = m_pArcCase->GetCurrentSelectPoint();
        // The arc list may have marked an arc of some other level. Only the address is compared,
        // so a pointer that is not among this level's arcs is never dereferenced here.
        if (std::find(arcs.begin(), arcs.end(), marked) == arcs.end())
            marked = CriticalArc(*level, m_nDrawColumn < 0 ? 0 : m_nDrawColumn);
        CRepeatList* repeat = m_pArcCase->GetRepeatList();
        CRepeatList::DrawResults(*dc, T, *level->GetResultMesh(), level->GetChildReps(), m_pArcCase->GetKey(),
                                 repeat ? repeat->GetActiveArcset(m_pArcCase) : nullptr, marked,
                                 12 * view->GetFontMultiple());
    }
    dc->restore();
}

int CTansuiArc::KeisanJouken(CArcSetRadius* set) {
    m_nPlanned = 0;
    if (!set)
        return 0;
    // Only counts the searches Compute would run, rising and falling together; 3 distinct
    // elevations give 6. Nothing is calculated.
    m_nPlanned = static_cast<int>(m_data.PlanLevels(FALSE).size() + m_data.PlanLevels(TRUE).size());
    return m_nPlanned;
}

CCalcParams CTansuiArc::LevelParams(BOOL falling, double wl) const {
    const CCase* c = m_pCase ? m_pCase : m_data.m_pCase;
    const CConditionList* list = m_pConditionList ? m_pConditionList : m_data.m_pConditionList;
    // Parameters are laid in layers, later ones winning: the case, then the arc search settings,
    // then the ponding values of this level. Moving the arc search step to the end would let it
    // override the ponding values.
    CCalcParams params = c ? CCaseSection::BuildParams(*c, list) : CCalcParams::WithStaticWidths();
    if (m_pArcCase)
        ApplyArcSearch(*m_pArcCase, list, params);
    const CTansuiBase& b = *m_data.GetTansuiBase();
    params.nCalcKind = CALC_PONDING;
    params.nTansuiType = m_data.GetMethodCode();
    params.dPondWL = wl;
    // The direction's coefficient replaces the one from the layers above only when it was entered.
    if (isvalids(falling ? b.m_dKhDown : b.m_dKhUp))
        params.dKh = falling ? b.m_dKhDown : b.m_dKhUp;
    params.dPlanFsN = GetPlannedFs(FALSE);
    params.dPlanFsQ = GetPlannedFs(TRUE);
    return params;
}

CTansuiArc::Outcome CTansuiArc::Compute(CArcSetRadius* set, const LevelProgress& progress) const {
    Outcome out;
    CCase* c = m_pCase ? m_pCase : m_data.m_pCase;
    CConditionList* list = m_pConditionList ? m_pConditionList : m_data.m_pConditionList;
    CCalcSection base;
    // Status 6 covers missing inputs, a section that cannot be built and, below, an empty level
    // list. Nothing has been changed on the search object at this point.
    if (!set || !c || !m_pArcCase || CCaseSection::BuildSection(*c, list, base) != 0) {
        out.nStatus = 6;
        return out;
    }
    const std::vector<CTansuiData::PlannedLevel> up = m_data.PlanLevels(FALSE),
                                                 down = m_data.PlanLevels(TRUE);
    const int levels = static_cast<int>(up.size() + down.size());
    if (levels == 0) {
        out.nStatus = 6;
        return out;
    }
    // The searches work on a scratch arc case with the same settings; the real one is not touched.
    CArcCase scratch;
    scratch.CopyAll(m_pArcCase);
    scratch.ClearOldResult();
    // Back calculation is switched off on the scratch case only, so the search for a level runs
    // without it while the user's setting stays.
    scratch.m_nBackCalc = 0;
    CRepeatList* repeatList = m_pArcCase->GetRepeatList();
    CSearchFeedback feedback;
    int index = 0;
    for (BOOL falling : {FALSE, TRUE}) {
        for (const CTansuiData::PlannedLevel& pl : falling ? down : up) {
            // Each level works on its own copy of the base section. The water line is replaced
            // before Prepare, so the preparation already sees the ponding state.
            auto section = std::make_shared<CCalcSection>(base);
            section->SetWaterLevel(m_data.PondingLine(falling, list, c, pl.dWL, pl.dInit, pl.dResidual));
            section->Prepare();
            set->SetSearchContext(
                MakeSearchContext(section, LevelParams(falling, pl.dWL), scratch.m_nStrengthType));
            set->SetDataPtr(c, list, &scratch, repeatList);
            feedback.Reset();
            // The callback is run during the search and reports the current level along with the
            // progress inside it. A missing progress function counts as permission to continue.
            feedback.onProgress = [&](int done, int total) {
                return !progress || progress(index, levels, done, total);
            };
            // Called once before the level starts, so a cancel takes effect without beginning
            // another search.
            if (progress && !progress(index, levels, 0, 0))
                feedback.Cancel();
            const CRepMesh* mesh = feedback.IsCancelled() ? nullptr : set->Keisan(&feedback);
            // A cancel is always reported as 3, whatever status the search object still holds from
            // an earlier run.
            const int status = feedback.IsCancelled() ? 3 : set->GetLastStatus();
            auto level = std::make_unique<CTansui>();
            level->m_dWL = pl.dWL;
            level->m_dInitLevel = pl.dInit;
            level->m_dResidualPercent = pl.dResidual;
            if (mesh) {
                std::vector<CRepMeshPoint*> arcs;
                // The extremes are taken while the scratch case still owns the mesh. Only
                // afterwards do mesh and child sets move to the level, which leaves the scratch
                // case empty for the next search.
                scratch.SerialResult(&arcs);
                level->SetFsPr(arcs);
                // The ends of the ground range are overwritten by each level that has a mesh, so
                // the last such level decides what Commit passes on.
                out.dGroundLeft = scratch.m_dGroundLeft;
                out.dGroundRight = scratch.m_dGroundRight;
                level->m_result.Take(scratch.DetachResultMesh(), scratch.DetachChildReps());
            } else if (status != 4) { // a level without any computable circle keeps missing values
                out.nStatus = status;
                break;
            }
            (falling ? out.down : out.up).push_back(std::move(level));
            ++index;
        }
        if (out.nStatus != 0)
            break;
    }
    // The search object still points to the local scratch case and the last section. It is set
    // back to the real arc case before they go out of scope; loop exits therefore use break and
    // not return.
    set->SetDataPtr(c, list, m_pArcCase, repeatList);
    set->SetSearchContext(nullptr);
    // An outcome is either complete or empty: levels finished before a cancel or failure are
    // discarded.
    if (out.nStatus != 0) {
        out.up.clear();
        out.down.clear();
    }
    return out;
}

bool CTansuiArc::Commit(Outcome& outcome) {
    if (outcome.nStatus != 0)
        return false;
    // The swap leaves the previous levels in the outcome, where they live until the caller drops
    // it. A failed outcome has already returned above, so old results survive it.
    m_data.SwapTansui(outcome.up, outcome.down);
    // Without a computed mesh the ground range stays missing and the arc case keeps its own
    // values.
    if (m_pArcCase && isvalids(outcome.dGroundLeft)) {
        m_pArcCase->m_dGroundLeft = outcome.dGroundLeft;
        m_pArcCase->m_dGroundRight = outcome.dGroundRight;
    }
    m_nDrawLevel = -1;
    return true;
}

bool CTansuiArc::Keisan(CArcSetRadius* set, const LevelProgress& progress) {
    Outcome outcome = Compute(set, progress);
    return Commit(outcome);
}

void CTansuiArc::Serialize_CalcResult(CArchive& ar) {
    // Both values serve the two directions: storing writes them, loading overwrites them with what
    // the file holds, and the checks then refuse a foreign file or an unknown format before a
    // level is read.
    int magic = kResultMagic, format = kResultFormat;
    Int(ar, magic);
    CArchive::Check(magic == kResultMagic, "not an impounded-water result");
    Int(ar, format);
    CArchive::Check(format >= 1 && format <= kResultFormat, "unknown impounded-water result format");
    if (ar.IsStoring()) {
        // Rising levels come first, then falling ones, each with its own count. The loading part
        // fills its two lists in the same order and would mix up the directions if only one side
        // changed.
        for (BOOL falling : {FALSE, TRUE}) {
            const int n = falling ? m_data.GetArrayDownNum() : m_data.GetArrayUpNum();
            Count(ar, n, kMaxResultLevels);
            for (int i = 0; i < n; ++i) {
                CTansui* t = falling ? m_data.GetTansuiDown(i) : m_data.GetTansuiUp(i);
                t->SerialBody(ar);
                t->m_result.Serialize(ar);
            }
        }
        return;
    }
    // The levels are read into local lists and swapped in when both are complete, so a broken file
    // does not leave half of the results replaced.
    std::vector<std::unique_ptr<CTansui>> lists[2];
    for (auto& levels : lists) {
        const int n = Count(ar, 0, kMaxResultLevels);
        for (int i = 0; i < n; ++i) {
            auto t = std::make_unique<CTansui>();
            t->SerialBody(ar);
            t->m_result.Serialize(ar);
            levels.push_back(std::move(t));
        }
    }
    m_data.SwapTansui(lists[0], lists[1]);
    m_nDrawLevel = -1;
}

void CTansuiArc::SetDrawWaterLevel(int level, int column, int direction) {
    m_nDrawDirection = direction ? 1 : 0;
    // The direction is set first because the lookup depends on it. An index without a level
    // becomes -1, which draws nothing; an unknown column also becomes -1 and is drawn as column 0.
    m_nDrawLevel = GetLevel(m_nDrawDirection, level) ? level : -1;
    m_nDrawColumn = column >= 0 && column <= 3 ? column : -1;
}

CTansui* CTansuiArc::GetLevel(int direction, int index) const {
    return direction ? m_data.GetTansuiDown(index) : m_data.GetTansuiUp(index);
}

namespace {
CTansuiArc::DialogHook& JoukenHook() {
    // Created at first use, so a hook can be registered during program start regardless of
    // initialisation order. There is one hook for the whole program, not one per object.
    static CTansuiArc::DialogHook hook;
    return hook;
}
CTansuiArc::DialogHook& ZuHook() {
    static CTansuiArc::DialogHook hook;
    return hook;
}
} // namespace

void CTansuiArc::SetJoukenDlg(DialogHook hook) {
    JoukenHook() = std::move(hook);
}

void CTansuiArc::SetZuDlg(DialogHook hook) {
    ZuHook() = std::move(hook);
}

int CTansuiArc::ShowTansuiJoukenDlg() {
    // Without a registered hook the call answers 0 and shows nothing.
    return JoukenHook() ? JoukenHook()(*this) : 0;
}

int CTansuiArc::ShowTansuiZuDlg() {
    return ZuHook() ? ZuHook()(*this) : 0;
}

int CTansuiArc::LevelArcs(CTansui* level, std::vector<CRepMeshPoint*>& out) const {
    out.clear();
    if (!level || !m_pArcCase || !level->GetResultMesh())
        return 0;
    // The arc case lists only arcs it holds, so the level's mesh is lent to it. Its own results
    // are put aside, the level's are moved in and listed, and then both go back to their owners.
    // The pointers in out refer to arcs of the level, and the arc case must not be used elsewhere
    // meanwhile.
    std::unique_ptr<CRepMesh> ownMesh = m_pArcCase->DetachResultMesh();
    std::unique_ptr<CRepeatArray> ownChildren = m_pArcCase->DetachChildReps();
    m_pArcCase->SetResultMesh(level->m_result.ReleaseMesh());
    m_pArcCase->SetChildReps(level->m_result.ReleaseChildren());
    m_pArcCase->SerialResult(&out);
    std::unique_ptr<CRepMesh> mesh = m_pArcCase->DetachResultMesh();
    level->m_result.Take(std::move(mesh), m_pArcCase->DetachChildReps());
    // Noted before the pointer is moved away, as it is null afterwards. If the arc case had
    // results of its own, SerialResult is run on them again, since its last run was on the
    // borrowed mesh.
    const bool own = ownMesh != nullptr;
    m_pArcCase->SetResultMesh(std::move(ownMesh));
    m_pArcCase->SetChildReps(std::move(ownChildren));
    if (own)
        m_pArcCase->SerialResult(nullptr);
    return static_cast<int>(out.size());
}

void CTansuiArc::RemakeConter(BOOL rightUpper) {
    if (!m_pArcCase)
        return;
    const CRepeateKey* key = &m_pArcCase->GetKey();
    for (BOOL falling : {FALSE, TRUE})
        for (int i = 0; CTansui* level = GetLevel(falling, i); ++i)
            if (CRepMesh* mesh = level->GetResultMesh()) {
                // Orientation and typical values are set before CreateContour, so the contour is
                // made from the new state of the mesh.
                mesh->SetContourRightup(rightUpper);
                if (key->IsTypicalStyle())
                    mesh->MovTypicalFromResarray(key);
                mesh->CreateContour(key);
            }
}

double CTansuiArc::GetPlannedFs(BOOL seismic) const {
    const CTansuiBase& b = *m_data.GetTansuiBase();
    const double own = seismic ? b.m_dPlannedFsQ : b.m_dPlannedFsN;
    // A value entered for the ponding calculation wins; otherwise the arc case's key supplies it.
    // Without an arc case the missing value is returned as it is.
    if (isvalids(own) || !m_pArcCase)
        return own;
    return seismic ? m_pArcCase->GetKey().m_dPlanFsQ : m_pArcCase->GetKey().m_dPlanFsN;
}

void CTansuiArc::TakeResults(CTansuiArc& from) {
    std::vector<std::unique_ptr<CTansui>> up, down;
    // Three swaps through empty vectors exchange the two result sets: the other object's levels
    // move out, come in here, and the former ones of this object go back to it. The two objects
    // must be different.
    from.m_data.SwapTansui(up, down);
    m_data.SwapTansui(up, down);
    from.m_data.SwapTansui(up, down);
    m_nDrawLevel = -1;
}

void CTansuiArc::SetCaseLevel(CCase* c, const CTansui& level, BOOL falling) const {
    if (!c)
        return;
    // Sets the general ponding state first; the lines below then replace coefficient and planned
    // factors by the rules of the arc search.
    m_data.SetCaseState(c, level.m_dWL, level.m_dInitLevel, level.m_dResidualPercent, falling);
    c->m_dWaterExtra = level.m_dFurther;
    const CTansuiBase& b = *m_data.GetTansuiBase();
    const double kh = falling ? b.m_dKhDown : b.m_dKhUp;
    if (m_pArcCase) {
        const CRepeateKey& key = m_pArcCase->GetKey();
        c->SetQuake(key.GetQuake());
        // The order is the direction's own coefficient, then the key's, then 0. With 0.12 entered
        // for falling and 0.15 in the key, a falling level gets 0.12 and a rising one without an
        // entry 0.15.
        c->m_dKh = isvalids(kh) ? kh : (isvalids(key.m_dKh) ? key.m_dKh : 0.0);
    } else if (isvalids(kh)) {
        c->m_dKh = kh;
    }
    c->m_dPlanFs = GetPlannedFs(FALSE);
    c->m_dPlanFsQuake = GetPlannedFs(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Result graphs

namespace {

struct GraphPoint {
    double wl, value;
};

void DrawValueGraph(QPainter& p, const QRectF& r, const std::vector<GraphPoint> (&series)[4],
                    const QString& axis) {
    // The bounds start crossed over, so with no points at all v0 stays above v1 and only the frame
    // and axis names are drawn.
    double v0 = 1e300, v1 = -1e300, w0 = 1e300, w1 = -1e300;
    for (const auto& s : series)
        for (const GraphPoint& g : s) {
            v0 = std::min(v0, g.value), v1 = std::max(v1, g.value);
            w0 = std::min(w0, g.wl), w1 = std::max(w1, g.wl);
        }
    p.save();
    // Margins and line widths are multiples of the font size, so the graph scales with its
    // rectangle: a height of 600 gives 20 and a left margin of 120. Below a height of 240 the
    // minimum of 8 holds.
    const double font = std::max(8.0, r.height() / 30.0);
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(font));
    p.setFont(f);
    const QRectF plot(r.left() + font * 6, r.top() + font, r.width() - font * 7, r.height() - font * 4);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.drawText(QRectF(plot.left(), plot.bottom() + font * 1.5, plot.width(), font * 1.5), Qt::AlignCenter,
               axis);
    p.drawText(QRectF(r.left(), plot.top() - font, font * 5.5, font * 1.5), Qt::AlignRight,
               QStringLiteral("WL(m)"));
    if (v0 <= v1) {
        // A single point or equal values would make the divisor below zero. The range is widened
        // by 0.5 on each side, so 1.2 alone is drawn in the middle of 0.7 to 1.7.
        if (v1 - v0 < 1e-9)
            v0 -= 0.5, v1 += 0.5;
        if (w1 - w0 < 1e-9)
            w0 -= 0.5, w1 += 0.5;
        // Values run to the right and water levels upwards, hence the subtraction from the bottom
        // edge. In a range of 1.0 to 1.4, a value of 1.1 lies a quarter of the width from the
        // left.
        auto at = [&](const GraphPoint& g) {
            return QPointF(plot.left() + plot.width() * (g.value - v0) / (v1 - v0),
                           plot.bottom() - plot.height() * (g.wl - w0) / (w1 - w0));
        };
        const QRectF below(plot.left() - font, plot.bottom(), font * 8, font * 1.4);
        p.drawText(below, Qt::AlignLeft, QString::number(v0, 'f', 3));
        p.drawText(QRectF(plot.right() - font * 7, plot.bottom(), font * 8, font * 1.4), Qt::AlignRight,
                   QString::number(v1, 'f', 3));
        p.drawText(QRectF(r.left(), plot.bottom() - font, font * 5.5, font * 1.4), Qt::AlignRight,
                   QString::number(w0, 'f', 2));
        p.drawText(QRectF(r.left(), plot.top(), font * 5.5, font * 1.4), Qt::AlignRight,
                   QString::number(w1, 'f', 2));
        for (int i = 0; i < 4; ++i) {
            // Even series are rising (blue), odd ones falling (red); the first two are ordinary
            // (solid), the last two seismic (dashed). The legend in DrawTansuiGraph repeats this
            // choice and has to change with it.
            const QColor colour = i % 2 == 0 ? QColor(0, 0, 255) : QColor(255, 0, 0);
            QPainterPath path;
            for (size_t j = 0; j < series[i].size(); ++j)
                j == 0 ? path.moveTo(at(series[i][j])) : path.lineTo(at(series[i][j]));
            p.setPen(QPen(colour, font / 6, i < 2 ? Qt::SolidLine : Qt::DashLine));
            p.drawPath(path);
            p.setPen(QPen(colour, font / 8));
            for (const GraphPoint& g : series[i])
                p.drawEllipse(at(g), font / 4, font / 4);
        }
    }
    p.restore();
}

} // namespace

void CTansuiData::DrawTansuiGraph(QPainter* fsDc, const QRectF& fsRect, QPainter* prDc, const QRectF& prRect,
                                  QPainter* legendDc, const QRectF& legendRect, bool levels) const {
    // [rising ordinary, falling ordinary, rising seismic, falling seismic] per value
    std::vector<GraphPoint> fs[4], pr[4];
    auto add = [&](int falling, double wl, double fsN, double prN, double fsQ, double prQ) {
        if (!IsValidValue(wl))
            return;
        // Each value is tested on its own, so a level may appear in one curve and be absent from
        // another. Seismic values go to index 2 + falling, for example 3 for falling water.
        if (IsValidValue(fsN))
            fs[falling].push_back({wl, fsN});
        if (IsValidValue(prN))
            pr[falling].push_back({wl, prN});
        if (IsValidValue(fsQ))
            fs[2 + falling].push_back({wl, fsQ});
        if (IsValidValue(prQ))
            pr[2 + falling].push_back({wl, prQ});
    };
    for (int falling : {0, 1}) {
        // The searched levels supply their extreme values, the specified-slip rows their single
        // results; both pass through the same filter.
        if (levels) {
            for (int i = 0; const CTansui* l = falling ? GetTansuiDown(i) : GetTansuiUp(i); ++i)
                add(falling, l->m_dWL, l->m_dMinFsN, l->m_dMaxPrN, l->m_dMinFsQ, l->m_dMaxPrQ);
        } else {
            for (const auto& r : falling ? m_base.m_aDown : m_base.m_aUp)
                if (r)
                    add(falling, r->dWL, r->dFsN, r->dPrN, r->dFsQ, r->dPrQ);
        }
    }
    if (fsDc)
        DrawValueGraph(*fsDc, fsRect, fs, QStringLiteral("安全率 Fs"));
    if (prDc)
        DrawValueGraph(*prDc, prRect, pr, QStringLiteral("必要抑止力 Pr"));
    if (legendDc) {
        QPainter& p = *legendDc;
        p.save();
        // Limited by width as well as height so that four entries fit side by side: a box of 900
        // by 100 gives min(20, 15) = 15.
        const double font = std::max(8.0, std::min(legendRect.height() / 5.0, legendRect.width() / 60.0));
        QFont f = p.font();
        f.setPixelSize(static_cast<int>(font));
        p.setFont(f);
        const char* const texts[] = {"上昇時", "下降時", "上昇時(地震時)", "下降時(地震時)"};
        for (int i = 0; i < 4; ++i) {
            const double x = legendRect.left() + legendRect.width() * i / 4.0;
            const double y = legendRect.top() + legendRect.height() / 2;
            p.setPen(QPen(i % 2 == 0 ? QColor(0, 0, 255) : QColor(255, 0, 0), font / 6,
                          i < 2 ? Qt::SolidLine : Qt::DashLine));
            p.drawLine(QPointF(x + font, y), QPointF(x + font * 3, y));
            p.setPen(Qt::black);
            p.drawText(QRectF(x + font * 3.5, y - font, legendRect.width() / 4 - font * 3.5, font * 2),
                       Qt::AlignVCenter, QString::fromUtf8(texts[i]));
        }
        p.restore();
    }
}
