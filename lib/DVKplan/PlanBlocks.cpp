/*
 * Fixes the field order of the planning blocks in the site file and answers a few lookups and
 * judgements on their data. A SerialBody runs unchanged for storing and loading, so its sequence
 * of calls is the format: moving, adding or dropping a field changes how existing files are read.
 * Outer blocks call the bodies of the blocks they hold, down to single fields in PlanArchive. No
 * body here calls Layout, so the layout number has to be handled before they run.
 */
#include "PlanBlocks.h"

#include "PlanArchive.h"

#include <cmath>

using namespace PlanArchive;

namespace {
// The rows are owned pointers, so each one is preceded by a presence flag and null rows survive a
// round trip.
template <typename T> void Rows(CArchive& ar, CRowArray<T>& rows) {
    PtrList(ar, rows.m_a, kMaxRows);
}
void Kyoudo(CArchive& ar, CPlanKyoudo& k) {
    All(ar, k.c, k.phi);
}
} // namespace

// An index outside the map is left as it is. With map {0, 2, 1}, index 1 becomes 2, while -1 and 5
// stay unchanged.
void RemapStratumProp(int& index, const std::vector<UINT>& map) {
    if (index >= 0 && index < static_cast<int>(map.size()))
        index = static_cast<int>(map[static_cast<size_t>(index)]);
}

// ---- soil removal and counterweight fill

void CSlopeWorksParam::SerialBody(CArchive& ar) {
    // All expands from left to right, so the argument order is the order in the file.
    All(ar, m_dGradient, m_dHeight, m_dBermWidth, m_dBermGradient, m_dBaseWidth, m_dBaseHeight, m_dPointX,
        m_dPointY, m_dMin, m_dMax, m_dStep);
    IntIn(ar, m_nFix, 0, 1);
}

// The numbering does not follow the field order, and a mode outside 0 to 3 yields DVK_NODATA
// rather than an error.
double CSlopeWorksResult::GetVaried(int mode) const {
    switch (mode) {
    case 0:
        return m_dBaseHeight;
    case 1:
        return m_dBaseWidth;
    case 2:
        return m_dHeight;
    case 3:
        return m_dGradient;
    default:
        return DVK_NODATA;
    }
}

void CSlopeWorksResult::SerialBody(CArchive& ar) {
    All(ar, m_dFsN, m_dFsQ, m_dPrN, m_dPrQ, m_dVolume, m_dGradient, m_dHeight, m_dBaseHeight, m_dBaseWidth,
        m_dPointX, m_dPointY);
}

// Parameters and results of every mode are stored, not just those of the selected one, and they
// alternate: parameters 0, results 0, parameters 1, and so on.
void CSlopeWorksData::SerialBody(CArchive& ar) {
    IntIn(ar, m_nMode, 0, kModes - 1);
    for (int i = 0; i < kModes; ++i) {
        m_param[i].SerialBody(ar);
        Rows(ar, m_result[i]);
    }
}

void CFillMaterial::SerialBody(CArchive& ar) {
    All(ar, m_strName, m_strSoilName, m_dGammaT, m_dGammaSat, m_dPhi, m_dC, m_nStratumProp);
}

// Shared by CMoridoData and CKiriMoriData, so a change here alters the format of both.
void CFillWorks::SerialFill(CArchive& ar) {
    m_material.SerialBody(ar);
    IntIn(ar, m_nToeMethod, 0, 3);
    IntIn(ar, m_nHeadMethod, 0, 3);
    All(ar, m_dToeAngle, m_dHeadAngle);
    Kyoudo(ar, m_toe);
    Kyoudo(ar, m_head);
}

void CMoridoData::SerialBody(CArchive& ar) {
    CSlopeWorksData::SerialBody(ar);
    SerialFill(ar);
}

// ---- road cut and fill

void CKiriMoriStage::SerialBody(CArchive& ar) {
    All(ar, m_dGradient, m_dHeight, m_dBermWidth, m_dBermGradient, m_nRepeat, m_nDirection);
}

void CKiriMoriResult::SerialBody(CArchive& ar) {
    All(ar, m_dCentreX, m_dCentreY, m_dLeftX, m_dLeftY, m_dRightX, m_dRightY, m_dFsN, m_dFsQ, m_dPrN, m_dPrQ,
        m_dCutVolume, m_dFillVolume);
}

void CKiriMoriMode::SerialBody(CArchive& ar) {
    All(ar, m_dLeftWidth, m_dLeftGradient, m_dRightWidth, m_dRightGradient, m_dGiven, m_dMin, m_dMax,
        m_dStep);
    Rows(ar, m_result);
}

void CKiriMoriData::SerialBody(CArchive& ar) {
    IntIn(ar, m_nMode, 0, kModes - 1);
    // No count is stored for the stages or the modes, so the number of elements in both is part of
    // the format.
    for (CKiriMoriStage& s : m_stage)
        s.SerialBody(ar);
    for (CKiriMoriMode& m : m_mode)
        m.SerialBody(ar);
    SerialFill(ar);
}

// ---- groundwater lowering

void CWaterChangeResult::SerialBody(CArchive& ar) {
    All(ar, m_dChange, m_dFsN, m_dFsQ, m_dPrN, m_dPrQ);
}

void CGroundWaterData::SerialBody(CArchive& ar) {
    IntIn(ar, m_nMode, 0, kModes - 1);
    for (int i = 0; i < kModes; ++i) {
        All(ar, m_dMin[i], m_dMax[i], m_dStep[i]);
        Rows(ar, m_result[i]);
    }
    All(ar, m_dX1, m_dY1, m_dX2, m_dY2);
    IntIn(ar, m_nOutside, 0, 1);
}

// ---- kick-up

void CPlanData::SerialBody(CArchive& ar) {
    All(ar, m_dAngle, m_dX, m_dY);
}

void CPlanBase::SerialBody(CArchive& ar) {
    Records(ar, m_aData, kMaxRows);
}

void CHaneageResult::SerialBody(CArchive& ar) {
    All(ar, m_dX, m_dY, m_dAngle, m_dFsN, m_dFsQ, m_dPrN, m_dPrQ);
}

void CHaneageMode::SerialBody(CArchive& ar) {
    IntIn(ar, m_nPosType, 0, 2);
    Int(ar, m_nStrengthFlag);
    m_plan.SerialBody(ar);
    Kyoudo(ar, m_kyoudo);
    All(ar, m_dX, m_dY, m_dMin, m_dMax, m_dStep);
    Rows(ar, m_result);
    // The reasons are not stored. Clearing them keeps those of the previous contents from standing
    // beside newly read results.
    if (ar.IsLoading())
        m_aNullReason.clear();
}

// Fills c and phi from the current mode whatever the flag says. The return value reduces the flag
// to 0 or 1, since it is read without a range check.
int CHaneageData::GetKyoudo(double& c, double& phi) const {
    const CHaneageMode& m = GetMode(m_nMode);
    c = m.m_kyoudo.c;
    phi = m.m_kyoudo.phi;
    return m.m_nStrengthFlag != 0 ? 1 : 0;
}

void CHaneageData::SerialBody(CArchive& ar) {
    IntIn(ar, m_nMode, 0, kModes - 1);
    for (CHaneageMode& m : m_mode)
        m.SerialBody(ar);
}

// ---- pile ranges

void CTeikouData::SerialBody(CArchive& ar) {
    All(ar, m_dPlanFs, m_dFs, m_dPr, m_dX1Pr, m_dX2Pr, m_dX1Pr07, m_dX2Pr07);
}

void CKuihaniResult::SerialBody(CArchive& ar) {
    All(ar, m_dX, m_dY, m_dKickFsN, m_dKickFsQ, m_dBelowFsN, m_dBelowFsQ, m_dPrN, m_dPrQ);
}

void CKuihaniMode::SerialBody(CArchive& ar) {
    All(ar, m_dStart, m_dEnd, m_dStep);
    IntIn(ar, m_nDiameterFlag, 0, 1);
    Double(ar, m_dDiameter);
    Rows(ar, m_result);
}

void CKuihaniCheck::SerialBody(CArchive& ar) {
    All(ar, m_dPlanFsN, m_dPlanFsQ, m_nAngleFlag, m_dAngle);
    Kyoudo(ar, m_kyoudo);
    Int(ar, m_nSource);
}

int CKuihaniData::GetHaneageKyoudo(double& c, double& phi) const {
    c = m_kick.m_kyoudo.c;
    phi = m_kick.m_kyoudo.phi;
    return m_kick.m_nSource != 0 ? 1 : 0;
}

// Sources 0 and 2 both return 0 here, whereas GetHaneageKyoudo returns 1 for source 2. c and phi
// are filled in either case.
int CKuihaniData::GetKahouKyoudo(double& c, double& phi) const {
    c = m_below.m_kyoudo.c;
    phi = m_below.m_kyoudo.phi;
    return m_below.m_nSource != 0 && m_below.m_nSource != 2 ? 1 : 0;
}

void CKuihaniData::SerialBody(CArchive& ar) {
    IntIn(ar, m_nMode, 0, kModes - 1);
    // An ordinary member limited to 0 or 1, not the block layout number that PlanArchive::Layout
    // checks.
    IntIn(ar, m_nLayout, 0, 1);
    for (CKuihaniMode& m : m_mode)
        m.SerialBody(ar);
    m_kick.SerialBody(ar);
    m_below.SerialBody(ar);
    m_whole.SerialBody(ar);
}

// ---- groundwater by observation date

void CPerDateGroundWaterGauge::SerialBody(CArchive& ar) {
    All(ar, m_strName, m_dPositionX, m_dHeadHigh, m_dPipeLength);
}

void CPerDateGroundWater::SerialBody(CArchive& ar) {
    All(ar, m_strTime, m_dLeftX, m_dLeftLevel, m_dRightX, m_dRightLevel);
    const int n = Count(ar, static_cast<qsizetype>(m_aLevel.size()), kMaxRows);
    if (ar.IsLoading())
        m_aLevel.assign(static_cast<size_t>(n), DVK_NODATA);
    for (double& v : m_aLevel)
        Double(ar, v);
    All(ar, m_dFsN, m_dFsQ, m_dPrN, m_dPrQ);
}

QString CPerDateGroundWaterData::GetGaugeName(int gauge) const {
    const CPerDateGroundWaterGauge* g = GetGaugePointer(gauge);
    return g ? g->m_strName : QString();
}

// The pointer refers into m_aGauge, so it must not be kept across a load, which rebuilds that
// list. An index out of range gives null, which GetGaugeName turns into an empty string.
const CPerDateGroundWaterGauge* CPerDateGroundWaterData::GetGaugePointer(int gauge) const {
    return gauge >= 0 && gauge < GetGaugeCount() ? &m_aGauge[static_cast<size_t>(gauge)] : nullptr;
}

QString CPerDateGroundWaterData::GetSurveyTimeText(int survey) const {
    const CPerDateGroundWater* s = GetSurveyDataPointer(survey);
    return s ? s->m_strTime : QString();
}

// Splits a name into two lines of at most width cells, where ASCII and half-width katakana take
// one cell and other characters two. With width 5, three full-width characters give two on the
// first line (4 cells) and one on the second, because a character is not split.
void CPerDateGroundWaterData::StringDivision(const QString& name, QString& line1, QString& line2, int width) {
    line1.clear();
    line2.clear();
    QString* line = &line1;
    int used = 0;
    for (QChar ch : name) {
        const int w = ch.unicode() < 0x80 || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F) ? 1 : 2;
        if (used + w > width) {
            // The second line is full too, so the rest of the name is dropped.
            if (line == &line2)
                break;
            line = &line2;
            used = 0;
        }
        line->append(ch);
        used += w;
    }
}

// Kinds 0 and 1 pick the lowest and highest m_dFsN, kinds 2 and 3 the same for m_dFsQ. Values of
// 1.20, 1.05 and 1.05 with kind 0 give survey 1, as the strict comparison keeps the earlier of
// equals. Without a valid value, survey stays -1 and value DVK_NODATA.
void CPerDateGroundWaterData::GetMinMaxFsRating(int kind, int& survey, double& value) const {
    survey = -1;
    value = DVK_NODATA;
    const bool seismic = kind >= 2;
    const bool highest = kind % 2 == 1;
    for (int i = 0; i < GetSurveyCount(); ++i) {
        const CPerDateGroundWater* s = GetSurveyDataPointer(i);
        if (!s)
            continue;
        const double fs = seismic ? s->m_dFsQ : s->m_dFsN;
        if (!IsValidValue(fs))
            continue;
        // The test on survey lets the first valid value in without comparing it with the
        // DVK_NODATA placeholder.
        if (survey < 0 || (highest ? fs > value : fs < value)) {
            survey = i;
            value = fs;
        }
    }
}

void CPerDateGroundWaterData::SerialBody(CArchive& ar) {
    Int(ar, m_nCalcResult);
    Records(ar, m_aGauge, kMaxRows);
    Rows(ar, m_aSurvey);
}

// ---- construction-stage checks

void CProjectStageRow::SerialBody(CArchive& ar) {
    IntIn(ar, m_nJudged, 0, 255);
    All(ar, m_dElevation, m_dFs, m_dPr, m_dCutVolume, m_dFillVolume);
}

void CProjectStage::SerialBody(CArchive& ar) {
    All(ar, m_topography, m_slip, m_water, m_dElevation);
    int n = Count(ar, static_cast<qsizetype>(m_strataLines.size()), kMaxRows);
    if (ar.IsLoading())
        m_strataLines.assign(static_cast<size_t>(n), {});
    for (auto& line : m_strataLines)
        Xfer(ar, line);
    n = Count(ar, static_cast<qsizetype>(m_polygons.size()), kMaxRows);
    if (ar.IsLoading())
        m_polygons.assign(static_cast<size_t>(n), {});
    for (CProjectPolygon& p : m_polygons)
        All(ar, p.m_points, p.m_nStratumProp);
}

// Compares horizontal distance only and returns -1 if no line has a valid m_dX. For a base point
// at x = 10 and lines at 7 and 13, both 3 away, the first one wins.
int CProjectLineBase::NearestLine() const {
    int best = -1;
    double bestDist = 1.0e9;
    for (size_t i = 0; i < m_aLine.size(); ++i) {
        if (!IsValidValue(m_aLine[i].m_dX))
            continue;
        const double d = std::fabs(m_aLine[i].m_dX - m_basePoint.x());
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void CProjectLineBase::SerialBody(CArchive& ar) {
    String(ar, m_strCaseBefore);
    Rows(ar, m_aRow);
    // QPointF returns its coordinates by value, so they travel through temporaries and are put
    // back afterwards.
    double x = m_basePoint.x(), y = m_basePoint.y();
    All(ar, x, y);
    m_basePoint = QPointF(x, y);
    const int n = Count(ar, static_cast<qsizetype>(m_aLine.size()), kMaxRows);
    if (ar.IsLoading())
        m_aLine.assign(static_cast<size_t>(n), {});
    for (CProjectTerrainLine& l : m_aLine)
        All(ar, l.m_dX, l.m_points);
    // Must follow the line list, because n bounds the index. An empty list accepts only -1.
    IntIn(ar, m_nCurLine, -1, n - 1);
    Records(ar, m_aStage, kMaxRows);
    // Any negative stage is accepted, but a positive one must exist: with three stages the highest
    // value is 2. The stages therefore have to be read first.
    IntIn(ar, m_nStage, INT_MIN, static_cast<int>(m_aStage.size()) - 1);
    Int(ar, m_nSwitch);
}

// Covers the same members as SerialBody, so a new stored member belongs in both.
bool CProjectLineBase::operator==(const CProjectLineBase& o) const {
    return m_strCaseBefore == o.m_strCaseBefore && m_aRow == o.m_aRow && m_basePoint == o.m_basePoint &&
           m_aLine == o.m_aLine && m_nCurLine == o.m_nCurLine && m_aStage == o.m_aStage &&
           m_nStage == o.m_nStage && m_nSwitch == o.m_nSwitch;
}

bool CProjectLineData::IsCheckElevation(double elevation) const {
    // The validity test keeps an unset reference from matching anything. A reference of 12.350
    // matches 12.3504 but not 12.351.
    auto near = [&](double ref) { return IsValidValue(ref) && std::fabs(elevation - ref) <= 0.0005; };
    return IsValidValue(elevation) && (near(m_dElevA) || near(m_dElevB));
}

QString CProjectLineData::Judge(const CProjectStageRow& row) const {
    if (row.m_nJudged == 0 || !IsValidValue(row.m_dFs))
        return QStringLiteral("-");
    // Only a value strictly below the plan is OUT: with a plan of 1.20, 1.19 is OUT and 1.20 is
    // OK. Without a valid plan value the result is also OK.
    return IsValidValue(m_dPlanFs) && m_dPlanFs > row.m_dFs ? QStringLiteral("OUT") : QStringLiteral("OK");
}

void CProjectLineData::Clear() {
    // The links must be copied before the reset, which would overwrite them. The cast below then
    // assigns the base part alone and leaves the fresh members untouched.
    CPlanBlockLinks links = *this;
    *this = CProjectLineData();
    static_cast<CPlanBlockLinks&>(*this) = links;
}

// The CPlanBlockLinks part is not stored, so loading leaves the links as they were.
void CProjectLineData::SerialBody(CArchive& ar) {
    All(ar, m_dPlanFs, m_dElevA, m_dElevB);
    IntIn(ar, m_nSlipAfter, 0, 1);
    IntIn(ar, m_nWaterAfter, 0, 1);
    m_base.SerialBody(ar);
}

// Stored exactly as m_line, with nothing around it, so the two formats change together.
void CProjectCutAncData::SerialBody(CArchive& ar) {
    m_line.SerialBody(ar);
}
