/*
 * Computes what anchors add to the safety factor of a slip surface, and also lays out, stores and
 * compares the anchors. Layout lines are turned into anchors, each anchor's axis is intersected
 * with the surface, and the crossing angle, force and spacing give the terms that enter the safety
 * factor. Surface runs the slope computation and Terms applies the anchors to it, so one surface
 * can serve several sets of rows. The stage runs repeat this in installation order and replace the
 * stored results only when every stage has succeeded. DVK_NODATA marks a missing value.
 */
#include "Anchor.h"

#include "PlanGeometry.h"
#include "PlanStages.h"
#include "PlanTrialRunner.h"
#include "PlanArchive.h"
#include "SliceList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using namespace PlanArchive;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// A missing value does not limit the other one; the result is invalid only when both are.
double MinValid(double a, double b) {
    if (!IsValidValue(a))
        return b;
    if (!IsValidValue(b))
        return a;
    return std::min(a, b);
}

bool AllValid(std::initializer_list<double> v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return IsValidValue(x); });
}

void Point(CArchive& ar, QPointF& p) {
    // The same code stores and loads: loading overwrites the two locals, storing hands p its own
    // values back.
    double x = p.x(), y = p.y();
    All(ar, x, y);
    p = QPointF(x, y);
}

void Ints(CArchive& ar, std::vector<int>& v) {
    // The count comes first in the archive; on loading the vector is sized to it so that the loop
    // below has elements to fill.
    const int n = Count(ar, static_cast<qsizetype>(v.size()), kMaxRows);
    if (ar.IsLoading())
        v.assign(static_cast<size_t>(n), 0);
    for (int& i : v)
        Int(ar, i);
}

} // namespace

// ---------------------------------------------------------------- CAnchor

double CAnchor::GetkTus() const {
    return IsValidValue(m_dTus) ? m_dkTus * m_dTus : DVK_NODATA;
}
double CAnchor::GetkTys() const {
    return IsValidValue(m_dTys) && !m_bYieldOff ? m_dkTys * m_dTys : DVK_NODATA;
}

double CAnchor::GetTa1() const {
    const double t = CAnchorCalc::TendonAllowable(m_dTus, m_dTys, m_dkTus, m_dkTys, m_bYieldOff != 0);
    // The no-data marker must not be scaled, or it would stop being the marker.
    return IsValidValue(t) ? m_dLambda * t : DVK_NODATA;
}

double CAnchor::GetTag() const {
    return CAnchorCalc::PullOut(m_dDa, m_dLa, m_dTau, m_dHiki);
}
double CAnchor::GetTab() const {
    return m_bBondOff ? DVK_NODATA : CAnchorCalc::Bond(m_dU, m_dLa, m_dTauB);
}
double CAnchor::GetTa2() const {
    return MinValid(GetTab(), GetTag());
}
double CAnchor::GetTa() const {
    return MinValid(GetTa1(), GetTa2());
}

// The point at distance s from the head along the axis. With d = 1, an angle of 30 degrees and s =
// 10 it lies 8.66 to the left of the head and 5 below it; d = -1 mirrors it to the right.
QPointF CAnchor::AxisPoint(double s, int d) const {
    // into the slope: against the movement, downwards
    return m_head + QPointF(-d * s * std::cos(m_dTheta * kDeg), -s * std::sin(m_dTheta * kDeg));
}

std::vector<QPointF> CAnchor::GetAnchorTaicyoPolygon(int d, double w) const {
    // The band covers the axis from the end of the free length to the end of the anchor.
    const QPointF a = AxisPoint(m_dLf, d), b = AxisPoint(GetL(), d);
    const QPointF dir = b - a;
    const double len = std::hypot(dir.x(), dir.y());
    if (len <= 0.0)
        return {};
    // Half the width w, at right angles to the axis; the corners are then listed in order around
    // the outline.
    const QPointF n(-dir.y() / len * w / 2, dir.x() / len * w / 2);
    return {a + n, b + n, b - n, a - n};
}

void CAnchor::SerialBody(CArchive& ar) {
    // The order of the calls is the file format, for loading as for storing. A new field goes at
    // the end under a higher layout number, as the installation index does.
    const int layout = Layout(ar, 2);
    Int(ar, m_nArea);
    Int(ar, m_nStage);
    IntIn(ar, m_bUse, 0, 1);
    Point(ar, m_head);
    All(ar, m_dTheta, m_dLf, m_dLa, m_dA, m_dTd, m_dOwnTanPhi, m_strTendon, m_dTus, m_dTys, m_dkTus, m_dkTys,
        m_dLambda);
    IntIn(ar, m_bYieldOff, 0, 1);
    IntIn(ar, m_bBondOff, 0, 1);
    All(ar, m_dU, m_dDa, m_dTauB, m_dTau, m_dHiki, m_dHanare, m_dTate, m_dHanryoku);
    IntIn(ar, m_nRefEnd, 0, 1);
    // layout 2: the installation index (older files: not given)
    if (layout >= 2)
        IntIn(ar, m_nInstallIndex, -1, kMaxRows);
    else
        m_nInstallIndex = -1;
}

bool CAnchor::operator==(const CAnchor& o) const {
    // Compares the stored input exactly, without tolerance. What Terms writes into an anchor
    // (m_cross, m_bActing, m_dTanPhi, m_dPCos, m_dPSinTan) is left out, so a calculation alone
    // does not make two anchors differ. A new stored field belongs here and in SerialBody.
    return m_nArea == o.m_nArea && m_nStage == o.m_nStage && m_bUse == o.m_bUse && m_head == o.m_head &&
           m_dTheta == o.m_dTheta && m_dLf == o.m_dLf && m_dLa == o.m_dLa && m_dA == o.m_dA &&
           m_dTd == o.m_dTd && m_dOwnTanPhi == o.m_dOwnTanPhi && m_strTendon == o.m_strTendon &&
           m_dTus == o.m_dTus && m_dTys == o.m_dTys && m_dkTus == o.m_dkTus && m_dkTys == o.m_dkTys &&
           m_dLambda == o.m_dLambda && m_bYieldOff == o.m_bYieldOff && m_bBondOff == o.m_bBondOff &&
           m_dU == o.m_dU && m_dDa == o.m_dDa && m_dTauB == o.m_dTauB && m_dTau == o.m_dTau &&
           m_dHiki == o.m_dHiki && m_dHanare == o.m_dHanare && m_dTate == o.m_dTate &&
           m_dHanryoku == o.m_dHanryoku && m_nRefEnd == o.m_nRefEnd && m_nInstallIndex == o.m_nInstallIndex;
}

// ---------------------------------------------------------------- layout areas, steps, stages

bool CAnchorHaitiArea::IsValid() const {
    // A positive count makes the spacing unnecessary; without one the spacing must be valid and
    // positive.
    return m_line.size() >= 2 && Length() > 0.0 &&
           ((m_nCount > 0) || (IsValidValue(m_dSpacing) && m_dSpacing > 0.0));
}

QPointF CAnchorHaitiArea::GetStart() const {
    if (m_line.empty())
        return {};
    return m_nRefEnd == 0 ? (m_line.front().y() >= m_line.back().y() ? m_line.front() : m_line.back())
                          : (m_line.front().y() < m_line.back().y() ? m_line.front() : m_line.back());
}

QPointF CAnchorHaitiArea::GetEnd() const {
    if (m_line.empty())
        return {};
    return GetStart() == m_line.front() ? m_line.back() : m_line.front();
}

double CAnchorHaitiArea::Length() const {
    // Unless the line is continuous only its first segment counts.
    const size_t n = m_bContinuous ? m_line.size() : std::min<size_t>(m_line.size(), 2);
    double len = 0.0;
    for (size_t i = 1; i < n; ++i)
        len += std::hypot(m_line[i].x() - m_line[i - 1].x(), m_line[i].y() - m_line[i - 1].y());
    return len;
}

std::vector<QPointF> CAnchorHaitiArea::Heads(std::vector<double>* distances) const {
    if (distances)
        distances->clear();
    if (!IsValid())
        return {};
    std::vector<QPointF> line(m_line.begin(), m_line.begin() + (m_bContinuous ? m_line.size() : 2));
    // Distances are measured from the reference end, so the line has to begin there.
    if (GetStart() != line.front())
        std::reverse(line.begin(), line.end());
    const double len = Length();
    const double hanare = IsValidValue(m_dHanare) ? m_dHanare : 0.0;
    // a count spreads the anchors evenly from Hanare to the far end
    const double step = m_nCount > 0 ? (m_nCount > 1 ? (len - hanare) / (m_nCount - 1) : 0.0) : m_dSpacing;
    std::vector<QPointF> out;
    for (int k = 0;; ++k) {
        // Computed from k rather than summed up, so rounding does not build up along the line.
        // With a length of 10, an offset of 1 and a count of 4 the step is 3 and the heads lie at
        // 1, 4, 7 and 10. The slack of 1e-9 keeps the last of them when rounding puts it just past
        // the end.
        const double s = hanare + k * step;
        if (s > len + 1e-9 || (m_nCount > 0 && k >= m_nCount) || k >= kMaxRows)
            break;
        // Walks the segments, taking off each length passed, until the rest falls inside one; the
        // last segment takes what rounding leaves over.
        double rest = s;
        for (size_t i = 1; i < line.size(); ++i) {
            const QPointF seg = line[i] - line[i - 1];
            const double l = std::hypot(seg.x(), seg.y());
            if (rest <= l + 1e-12 || i + 1 == line.size()) {
                out.push_back(line[i - 1] + seg * (l > 0 ? std::min(rest, l) / l : 0.0));
                if (distances)
                    distances->push_back(s);
                break;
            }
            rest -= l;
        }
        // A count of one gives step 0: one head at the offset, and the loop must end here.
        if (step <= 0.0)
            break;
    }
    return out;
}

void CAnchorHaitiArea::SerialBody(CArchive& ar) {
    Layout(ar, 1);
    All(ar, m_line);
    IntIn(ar, m_bContinuous, 0, 1);
    IntIn(ar, m_nRefEnd, 0, 1);
    IntIn(ar, m_nCount, -1, kMaxRows);
    All(ar, m_dSpacing, m_dHanare);
}

void CAnchorStepInfo::SerialBody(CArchive& ar) {
    Layout(ar, 1);
    Ints(ar, m_aRow);
    Double(ar, m_dTate);
}

int CConstructionHeight::GetAnchorRangeID(int* first, int* last) const {
    // The range is zero-based and inclusive: 3 anchors give 0 to 2, none gives -1 and -1. Either
    // pointer may be null.
    if (first)
        *first = m_nAnchor > 0 ? 0 : -1;
    if (last)
        *last = m_nAnchor - 1;
    return std::max(0, m_nAnchor);
}

void CConstructionHeight::SerialBody(CArchive& ar) {
    Layout(ar, 1);
    Int(ar, m_nStage);
    IntIn(ar, m_nAnchor, 0, kMaxRows);
    All(ar, m_dHeight, m_dCutDepth, m_topography, m_slip, m_water);
}

// ---------------------------------------------------------------- CAnchorData

double CAnchorData::Get_MinTendon() const {
    return CAnchorCalc::TendonAllowable(m_dTus, m_dTys, m_daTus, m_daTys, m_bYieldOff != 0);
}

double CAnchorData::Get_Td2sa() const {
    return CAnchorCalc::PullOut(m_dDA, m_dLa, m_dTau, m_dHiki);
}
double CAnchorData::Get_Td2a() const {
    return m_bBondOff ? DVK_NODATA : CAnchorCalc::Bond(m_dU, m_dLa, m_dTauB);
}
double CAnchorData::Get_MinTdForLa() const {
    return MinValid(Get_Td2sa(), Get_Td2a());
}
double CAnchorData::Get_Td() const {
    return MinValid(Get_Td1(), Get_MinTdForLa());
}

CAnchor* CAnchorData::GetArrayAnchor(int i) {
    // The pointer goes into the vector, so it is no longer valid once anchors are added or
    // removed, as SetCalcArrayAnchorHaiti does.
    return i >= 0 && i < GetSizeAllAnchor() ? &m_aAnchor[static_cast<size_t>(i)] : nullptr;
}

const CAnchorStepInfo* CAnchorData::GetAtStep(int i) const {
    return i >= 0 && i < GetSizeStep() ? &m_aStep[static_cast<size_t>(i)] : nullptr;
}

double CAnchorData::AnchorForce(const CAnchor& a) const {
    // Force kind 0 takes the anchor's own design force, or the common one where it has none;
    // otherwise the anchor's allowable force counts.
    if (m_nForceKind == 0)
        return IsValidValue(a.m_dTd) ? a.m_dTd : Get_Td();
    return a.GetTa();
}

bool CAnchorData::IsSameHorizonSpace() const {
    // An exact comparison with the first anchor; no anchors at all count as equal spacing.
    for (const CAnchor& a : m_aAnchor)
        if (Spacing(a) != Spacing(m_aAnchor.front()))
            return false;
    return true;
}

void CAnchorData::SetCalcArrayAnchorHaiti() {
    // Only anchors generated from an area are replaced. Those with a negative area index stay and
    // move to the front, which changes indices into the array.
    std::erase_if(m_aAnchor, [](const CAnchor& a) { return a.m_nArea >= 0; });
    for (size_t i = 0; i < m_aArea.size(); ++i) {
        std::vector<double> along;
        const std::vector<QPointF> heads = m_aArea[i].Heads(&along);
        for (size_t k = 0; k < heads.size(); ++k) {
            CAnchor a;
            a.m_nArea = static_cast<int>(i);
            // Rows are numbered from 1 in every area, so anchors with the same number in different
            // areas form one installation row.
            a.m_nStage = static_cast<int>(k) + 1;
            a.m_head = heads[k];
            a.m_dHanare = along[k];
            // Distance along the line from the anchor before; the first one has none.
            a.m_dTate = k > 0 ? along[k] - along[k - 1] : DVK_NODATA;
            // From here on the anchor copies the common settings, so later changes to them reach
            // it only when the layout is generated again.
            a.m_dLa = m_dLa;
            a.m_dA = m_dA;
            a.m_nRefEnd = m_aArea[i].m_nRefEnd;
            a.m_dTus = m_dTus;
            a.m_dTys = m_dTys;
            a.m_dkTus = m_daTus;
            a.m_dkTys = m_daTys;
            a.m_dLambda = m_dReduction;
            a.m_bYieldOff = m_bYieldOff;
            a.m_bBondOff = m_bBondOff;
            a.m_dU = m_dU;
            a.m_dDa = m_dDA;
            a.m_dTau = m_dTau;
            a.m_dTauB = m_dTauB;
            a.m_dHiki = m_dHiki;
            a.m_strTendon = m_strMaterial;
            m_aAnchor.push_back(a);
        }
    }
}

std::vector<int> CAnchorData::InstallOrder() const {
    // Rows are ranked by the mean head height of their anchors in use. With heads at 10 and 12 in
    // row 1 and at 8 in row 2 the means are 11 and 8, giving 1, 2 for order 0 and 2, 1 otherwise.
    // A row without an anchor in use does not appear, so no count is zero.
    std::map<int, std::pair<double, int>> rows; // row -> (sum of head y, count)
    for (const CAnchor& a : m_aAnchor)
        if (a.m_bUse) {
            auto& r = rows[a.m_nStage];
            r.first += a.m_head.y();
            ++r.second;
        }
    std::vector<std::pair<double, int>> order;
    for (const auto& [row, sum] : rows)
        order.push_back({sum.first / sum.second, row});
    // The map delivers the rows by number and the sort is stable, so rows of equal mean height
    // stay in number order.
    std::stable_sort(order.begin(), order.end(), [&](const auto& l, const auto& r) {
        return m_nOrder == 0 ? l.first > r.first : l.first < r.first;
    });
    std::vector<int> out;
    for (const auto& o : order)
        out.push_back(o.second);
    return out;
}

void CAnchorData::SerialBody(CArchive& ar) {
    // As in CAnchor, the sequence of calls is the file format.
    Layout(ar, 1);
    Double(ar, m_dPlanFs);
    Int(ar, m_nSelect);
    IntIn(ar, m_bDesignSheet, 0, 1);
    IntIn(ar, m_bCheckReport, 0, 1);
    IntIn(ar, m_nForceKind, 0, 1);
    All(ar, m_dA, m_dLa, m_dMargin, m_dCutDistance);
    IntIn(ar, m_nOrder, 0, 1);
    IntIn(ar, m_nAngleKind, 0, 3);
    IntIn(ar, m_nFormula, 0, 1);
    IntIn(ar, m_nRestraint, 0, 2);
    All(ar, m_dPhi, m_dTanPhi, m_dReduction, m_strMaterial, m_strType, m_strStandard, m_dTus, m_dTys, m_daTus,
        m_daTys);
    IntIn(ar, m_bYieldOff, 0, 1);
    IntIn(ar, m_bBondOff, 0, 1);
    All(ar, m_dU, m_dDA, m_dTau, m_dTauB, m_dHiki);
    IntIn(ar, m_nCheckKind, 19, 21);
    IntIn(ar, m_bJudgeLayout, 0, 1);
    IntIn(ar, m_nInstalled, 0, kMaxRows);
    IntIn(ar, m_bOwnTanPhi, 0, 1);
    Int(ar, m_nBoundary);
    Records(ar, m_aAnchor, kMaxRows);
    Records(ar, m_aArea, kMaxRows);
    Records(ar, m_aStep, kMaxRows);
    Records(ar, m_aHeight, kMaxRows);
    // Results are not stored, so those of the previous content must not outlive a load.
    if (ar.IsLoading()) {
        m_aResult.clear();
        if (m_nSelect >= GetSizeAllAnchor())
            m_nSelect = -1; // an index that names no anchor is no selection
    }
}

bool CAnchorData::operator==(const CAnchorData& o) const {
    // The results in m_aResult are left out, since they follow from the rest.
    return m_dPlanFs == o.m_dPlanFs && m_nSelect == o.m_nSelect && m_bDesignSheet == o.m_bDesignSheet &&
           m_bCheckReport == o.m_bCheckReport && m_nForceKind == o.m_nForceKind && m_dA == o.m_dA &&
           m_dLa == o.m_dLa && m_dMargin == o.m_dMargin && m_dCutDistance == o.m_dCutDistance &&
           m_nOrder == o.m_nOrder && m_nAngleKind == o.m_nAngleKind && m_nFormula == o.m_nFormula &&
           m_nRestraint == o.m_nRestraint && m_dPhi == o.m_dPhi && m_dTanPhi == o.m_dTanPhi &&
           m_dReduction == o.m_dReduction && m_strMaterial == o.m_strMaterial && m_strType == o.m_strType &&
           m_strStandard == o.m_strStandard && m_dTus == o.m_dTus && m_dTys == o.m_dTys &&
           m_daTus == o.m_daTus && m_daTys == o.m_daTys && m_bYieldOff == o.m_bYieldOff &&
           m_bBondOff == o.m_bBondOff && m_dU == o.m_dU && m_dDA == o.m_dDA && m_dTau == o.m_dTau &&
           m_dTauB == o.m_dTauB && m_dHiki == o.m_dHiki && m_nCheckKind == o.m_nCheckKind &&
           m_bJudgeLayout == o.m_bJudgeLayout && m_nInstalled == o.m_nInstalled &&
           m_bOwnTanPhi == o.m_bOwnTanPhi && m_nBoundary == o.m_nBoundary && m_aAnchor == o.m_aAnchor &&
           m_aArea == o.m_aArea && m_aStep == o.m_aStep && m_aHeight == o.m_aHeight;
}

// ---------------------------------------------------------------- CAnchorCalc

SAnchorCrossing CAnchorCalc::Cross(const CCalcSlipSurface& slip, const CAnchor& a, int d) {
    SAnchorCrossing out;
    const double len = a.GetL();
    if (slip.IsEmpty() || !(len > 0.0))
        return out;
    // The axis P(s) = H + s·u. f(s), the height of the axis above the surface, is linear over a straight
    // piece and concave over an arc, so each piece has at most one place where the axis passes from above
    // the surface to below it: the root with f' < 0. The crossing is the first such place along the axis
    // after the axis has come over the surface's span (where it comes over already below, it is no
    // crossing).
    const double hx = a.m_head.x(), hy = a.m_head.y();
    const double ux = -d * std::cos(a.m_dTheta * kDeg), uy = -std::sin(a.m_dTheta * kDeg);
    const double left = slip.Left(), right = slip.Right();
    double sIn = 0.0; // where the axis comes over the span
    // A head outside the span has to reach it first. An axis that points away gives a negative
    // sIn, and one too short gives sIn of at least len; neither can cross.
    if (hx < left || hx > right) {
        if (ux == 0.0)
            return out;
        sIn = ((hx < left ? left : right) - hx) / ux;
        if (!(sIn >= 0.0 && sIn < len))
            return out;
    }
    constexpr double kTol = 1e-9; // a root found by a piece's neighbour at their common end
    double best = DVK_NODATA, slope = 0.0;
    for (int i = 0; i < slip.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = slip.GetPiece(i);
        double s = DVK_NODATA, m = 0.0;
        if (p.bArc) {
            // |H + s·u − C| = r; the larger root leaves the disc, downwards where it is on the lower half
            const double cx = hx - p.dXc, cy = hy - p.dYc;
            // The direction is a unit vector, so the roots are -b ± sqrt(disc). A disc that is not
            // positive means the axis misses the circle or just touches it.
            const double b = ux * cx + uy * cy, disc = b * b - (cx * cx + cy * cy - p.dR * p.dR);
            if (!(disc > 0.0))
                continue;
            s = -b + std::sqrt(disc);
            const double y = hy + s * uy - p.dYc;
            // Leaving the disc above the centre means passing the upper half, which is not part of
            // the surface.
            if (y > 0.0)
                continue;
            // Slope of the lower arc at the hit, -(x - Xc) / (y - Yc).
            m = -(hx + s * ux - p.dXc) / y;
        } else {
            const double dx = p.p2.x - p.p1.x;
            if (!(dx > 0.0))
                continue;
            m = (p.p2.y - p.p1.y) / dx;
            // A rate that is not negative means the axis does not come down towards this line, so
            // it cannot pass below it.
            const double rate = uy - m * ux; // f'(s)
            if (!(rate < 0.0))
                continue;
            // YAt prolongs the line to the x of the head, which may lie beside the piece; the
            // range check below then decides. For a level piece at y = 0 from x = 0 to 10, a head
            // at (8, 4), d = 1 and 30 degrees, the rate is -0.5, s = 4 / 0.5 = 8 and x = 1.07, a
            // hit.
            s = -(hy - p.YAt(hx)) / rate;
        }
        const double x = hx + s * ux;
        // Pieces are visited from left to right, not along the axis, so the smallest distance has
        // to be kept.
        if (x < p.p1.x - kTol || x > p.p2.x + kTol || !(s > sIn) || s > len ||
            (IsValidValue(best) && s >= best))
            continue;
        best = s;
        slope = m;
    }
    if (!IsValidValue(best))
        return out;
    out.bCross = true;
    out.dDistance = best;
    out.point = a.AxisPoint(best, d);
    // inclination of the surface, falling in the direction of movement
    out.dAlpha = std::atan(-d * slope) / kDeg;
    // With d = 1 and a slope of -0.5 the inclination is 26.57 degrees; an anchor at 20 degrees
    // then meets the surface at 46.57.
    out.dBeta = out.dAlpha + a.m_dTheta;
    return out;
}

void CAnchorCalc::Coefficients(int restraint, double& ct, double& cs) {
    // Restraint 0 counts only the force along the surface (ct), 1 only the friction from the force
    // normal to it (cs), 2 both.
    ct = restraint == 1 ? 0.0 : 1.0;
    cs = restraint == 0 ? 0.0 : 1.0;
}

double CAnchorCalc::FsWithAnchors(int formula, double sumS, double sumT, double ds, double dt) {
    // Formula 0 adds both anchor terms to the resistance; the other takes the tangential term off
    // the driving force, so the result is undefined once the anchors outweigh it. With sums 900
    // and 1000, ds 80 and dt 100 they give 1.08 and 980 / 900 = 1.089.
    if (formula == 0)
        return sumT > 0.0 ? (sumS + ds + dt) / sumT : DVK_NODATA;
    return sumT - dt > 0.0 ? (sumS + ds) / (sumT - dt) : DVK_NODATA;
}

double CAnchorCalc::RequiredPo(int formula, int restraint, double sumS, double sumT, double fp,
                               double betaDeg, double tanPhi) {
    // tanPhi may be missing for restraint 0, where it is not used.
    if (!AllValid({sumS, sumT, fp, betaDeg}) || (restraint != 0 && !IsValidValue(tanPhi)))
        return DVK_NODATA;
    double ct = 0.0, cs = 0.0;
    Coefficients(restraint, ct, cs);
    const double b = betaDeg * kDeg;
    // Solving FsWithAnchors for the force: in the second formula dt stands in the divisor, so it
    // is multiplied by the target factor fp when moved across.
    const double tangential = ct * std::cos(b) * (formula == 0 ? 1.0 : fp);
    const double normal = cs == 0.0 ? 0.0 : std::sin(b) * tanPhi;
    const double den = tangential + normal;
    if (!(den > 0.0))
        return DVK_NODATA;
    // With sums 900 and 1000, fp 1.2, 60 degrees, tanPhi 0.5 and both parts counted, the missing
    // 300 is divided by 0.933 for formula 0, giving 321.5, and by 1.033 otherwise, giving 290.4.
    // The result is negative when the slope already exceeds fp.
    return (fp * sumT - sumS) / den;
}

double CAnchorCalc::TendonAllowable(double tus, double tys, double kTus, double kTys, bool yieldOff) {
    // Each strength counts only where it is given, and the yield strength only while it is not
    // switched off; the smaller product governs.
    const double r1 = IsValidValue(tus) ? kTus * tus : DVK_NODATA;
    const double r2 = IsValidValue(tys) && !yieldOff ? kTys * tys : DVK_NODATA;
    return MinValid(r1, r2);
}

double CAnchorCalc::PullOut(double dA, double la, double tau, double fs) {
    if (!AllValid({dA, la, tau, fs}) || !(fs > 0.0))
        return DVK_NODATA;
    // Skin friction on the cylinder of diameter dA and length la, divided by the safety factor fs.
    return std::numbers::pi * dA * la * tau / fs;
}

double CAnchorCalc::Bond(double u, double la, double tauB) {
    return AllValid({u, la, tauB}) ? u * la * tauB : DVK_NODATA;
}

bool CAnchorCalc::Surface(const CCaseCalcModel& model, const CAnchorData& data, SSurface& out) {
    CSliceList slices;
    CPlanTrialRunner::SFsPr fs;
    // Cleared before the computation, so a failure leaves no crossings of an earlier model.
    out.cross.clear();
    out.sliceTanPhi.clear();
    if (!CPlanTrialRunner::Compute(model, fs, &slices))
        return false;
    out.dFs[0] = fs.dFsN;
    out.dFs[1] = fs.dFsQ;
    out.dSumT[0] = slices.GetTotalT();
    out.dSumT[1] = slices.GetTotalTTe();
    // A slope that rises to the right moves to the left, hence -1.
    const int d = slices.IsRightUpper() ? -1 : 1;
    for (const CAnchor& a : data.m_aAnchor) {
        const SAnchorCrossing x = Cross(model.slip, a, d);
        double tanPhi = DVK_NODATA;
        // Takes the first slice that holds the crossing and has a valid tanPhi; a crossing on a
        // common boundary thus belongs to the slice with the lower index.
        for (int i = 0; x.bCross && i < slices.GetSize() && !IsValidValue(tanPhi); ++i) {
            const CSlice* sl = slices.GetSlicePtr(i);
            if (x.point.x() >= sl->GetLeftX() - 1e-9 && x.point.x() <= sl->GetRightX() + 1e-9)
                tanPhi = sl->Core().tanPhi;
        }
        // Both lists get one entry for every anchor, crossing or not, because Terms reads them by
        // anchor index.
        out.cross.push_back(x);
        out.sliceTanPhi.push_back(tanPhi);
    }
    return true;
}

bool CAnchorCalc::Terms(const CCaseCalcModel& model, CAnchorData& data, int state,
                        const std::vector<int>* rows, STerms& out) {
    SSurface surface;
    if (!Surface(model, data, surface)) {
        out = STerms();
        return false;
    }
    return Terms(surface, data, state, rows, out);
}

bool CAnchorCalc::Terms(const SSurface& surface, CAnchorData& data, int state, const std::vector<int>* rows,
                        STerms& out) {
    out = STerms();
    // State 0 uses the first safety factor and driving sum, every other state the second pair.
    const int k = state == 0 ? 0 : 1;
    out.dFsPlain = surface.dFs[k];
    out.dSumT = surface.dSumT[k];
    if (!IsValidValue(out.dFsPlain) || !IsValidValue(out.dSumT) || !(out.dSumT > 0.0))
        return false;
    // The resistance is derived from the safety factor, so without acting anchors FsWithAnchors
    // gives the plain factor back.
    out.dSumS = out.dFsPlain * out.dSumT;
    double ct = 0.0, cs = 0.0;
    Coefficients(data.m_nRestraint, ct, cs);
    double sumBeta = 0.0, sumTan = 0.0;
    for (size_t i = 0; i < data.m_aAnchor.size(); ++i) {
        CAnchor& a = data.m_aAnchor[i];
        // The crossing is recorded also for anchors that turn out not to act; the terms are zeroed
        // so that no values of an earlier run remain.
        a.m_cross = i < surface.cross.size() ? surface.cross[i] : SAnchorCrossing();
        a.m_bActing = false;
        a.m_dPCos = a.m_dPSinTan = 0.0;
        // A null `rows` lets every row act, while an empty list lets none. The free length must
        // pass the surface by the margin: with a crossing at 6.0 and a margin of 1.5, a free
        // length of 7.5 acts and 7.4 does not.
        if (!a.m_bUse || (rows && std::find(rows->begin(), rows->end(), a.m_nStage) == rows->end()) ||
            !a.m_cross.bCross || a.m_dLf < a.m_cross.dDistance + data.m_dMargin)
            continue;
        const double t = data.AnchorForce(a), s = data.Spacing(a);
        if (!IsValidValue(t) || !IsValidValue(s) || !(s > 0.0))
            continue;
        // With own values the anchor's tanPhi comes first, then the common one; otherwise that of
        // the slice at the crossing. An anchor beyond the surface's lists has no crossing and was
        // skipped above, so the index is in range.
        double tanPhi = DVK_NODATA;
        if (data.m_bOwnTanPhi)
            tanPhi = IsValidValue(a.m_dOwnTanPhi) ? a.m_dOwnTanPhi : data.m_dTanPhi;
        else
            tanPhi = surface.sliceTanPhi[i];
        // Without a valid tanPhi the anchor still acts, but adds no friction.
        if (!IsValidValue(tanPhi))
            tanPhi = 0.0;
        // The force is spread over the anchor spacing to match a section of unit width. A force of
        // 400 at spacing 2 gives 200; at 60 degrees with tanPhi 0.5 and both parts counted the
        // terms are 100 and 86.6.
        const double p = t / s, beta = a.m_cross.dBeta * kDeg;
        a.m_bActing = true;
        a.m_dTanPhi = tanPhi;
        a.m_dPCos = ct * p * std::cos(beta);
        a.m_dPSinTan = cs * p * std::sin(beta) * tanPhi;
        out.dt += a.m_dPCos;
        out.ds += a.m_dPSinTan;
        sumBeta += a.m_cross.dBeta;
        sumTan += tanPhi;
        ++out.nActing;
    }
    if (out.nActing > 0) {
        // Plain averages over the acting anchors, not weighted by force.
        out.dAveBeta = sumBeta / out.nActing;
        out.dAveTanPhi = sumTan / out.nActing;
    }
    out.dFs = CAnchorCalc::FsWithAnchors(data.m_nFormula, out.dSumS, out.dSumT, out.ds, out.dt);
    return true;
}

namespace {

// One stage row from the anchor terms: Fs, sums, terms and the required force.
bool StageRow(const CCaseCalcModel& model, CAnchorData& data, int state, const std::vector<int>& rows,
              SAnchorStageRow& row) {
    CAnchorCalc::STerms t;
    // Passes the address of the list, so an empty one means that no anchor acts yet.
    if (!CAnchorCalc::Terms(model, data, state, &rows, t))
        return false;
    row.dFs = t.dFs;
    row.dSumS = t.dSumS;
    row.dSumT = t.dSumT;
    row.dDs = t.ds;
    row.dDt = t.dt;
    const double tanPhi = data.m_bOwnTanPhi && IsValidValue(data.m_dTanPhi) ? data.m_dTanPhi : t.dAveTanPhi;
    row.dTanPhi = tanPhi;
    // The required force is found for one mean angle. Without acting anchors there is no mean, and
    // the row shows no required force.
    row.dPo = IsValidValue(t.dAveBeta) ? CAnchorCalc::RequiredPo(data.m_nFormula, data.m_nRestraint, t.dSumS,
                                                                 t.dSumT, data.m_dPlanFs, t.dAveBeta, tanPhi)
                                       : DVK_NODATA;
    return true;
}

QString StageError() {
    return QStringLiteral("すべり面の安全率を計算できません。");
}

} // namespace

QString CAnchorCalc::RunAnchorWorks(const CCaseCalcModel& model, CAnchorData& data, int state) {
    const std::vector<int> order = data.InstallOrder();
    if (order.empty())
        return QStringLiteral("アンカーが配置されていません。");
    // One row more than there are installation steps, for the state before the first anchor.
    std::vector<SAnchorStageRow> out(order.size() + 1);
    for (size_t k = 0; k <= order.size(); ++k) {
        SAnchorStageRow& row = out[k];
        row.nStage = static_cast<int>(k);
        if (k == 0)
            row.strRemark = QStringLiteral("当初状態");
        // The first k rows of the order: with order 3, 1, 2 the steps act with none, 3, 3 1, and 3
        // 1 2.
        const std::vector<int> rows(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k));
        if (!StageRow(model, data, state, rows, row))
            return StageError();
    }
    // Replaced only here, so a failed run keeps the previous results, though the anchors already
    // hold the terms of the last stage computed.
    data.m_aResult = std::move(out);
    return {};
}

QString CAnchorCalc::RunCutWithAnchors(const CCaseCalcModel& before,
                                       const std::vector<dvkcalc::CDPoint2>& afterGround, CAnchorData& data,
                                       int state) {
    const std::vector<int> order = data.InstallOrder();
    std::vector<const CConstructionHeight*> heights;
    // The pointers stay valid through the run, because the calculation does not change m_aHeight.
    for (const CConstructionHeight& h : data.m_aHeight)
        if (IsValidValue(h.m_dHeight))
            heights.push_back(&h);
    std::stable_sort(heights.begin(), heights.end(),
                     [](const auto* l, const auto* r) { return l->m_nStage < r->m_nStage; });
    if (heights.empty())
        return QStringLiteral("掘削段階の高さが設定されていません。");
    if (afterGround.size() < 2 || before.section.GetGround().size() < 2)
        return QStringLiteral("施工前後の地形がありません。");
    const auto& ground0 = before.section.GetGround();
    std::vector<SAnchorStageRow> out(heights.size() + 1);
    out[0].strRemark = QStringLiteral("当初状態");
    if (!StageRow(before, data, state, {}, out[0]))
        return StageError();
    std::vector<int> installed;
    for (size_t k = 1; k <= heights.size(); ++k) {
        SAnchorStageRow& row = out[k];
        row.nStage = static_cast<int>(k);
        const double e = heights[k - 1]->m_dHeight;
        // Each stage is cut from the model before the works, not from the stage before, so cut
        // volumes are totals from the original ground.
        CCaseCalcModel stage = before;
        const CPlanGeometry::Polyline cut = CPlanStages::CutGround(ground0, afterGround, e);
        stage.section.SetGround(cut);
        // The replaced ground has to be prepared before the section is computed.
        if (stage.section.Prepare() == 0)
            return StageError();
        row.dCutHeight = e;
        row.dCutVolume = CPlanGeometry::Volumes(ground0, cut).dCut;
        CAnchorCalc::STerms t;
        // The cut is made before its row is installed, so this factor holds only the anchors of
        // earlier stages.
        if (!CAnchorCalc::Terms(stage, data, state, &installed, t))
            return StageError();
        row.dFsBefore = t.dFs;
        // Each cut adds one row. Once the rows are used up, further cuts add none; rows beyond the
        // number of cuts are not installed.
        if (k - 1 < order.size())
            installed.push_back(order[k - 1]);
        if (!StageRow(stage, data, state, installed, row))
            return StageError();
        if (k == heights.size())
            row.strRemark = QStringLiteral("切土末端");
    }
    data.m_aResult = std::move(out);
    return {};
}

QString CAnchorCalc::Judge(const CAnchorData& data, const SAnchorStageRow& row) {
    if (!IsValidValue(row.dFs))
        return QStringLiteral("-");
    // Equality passes, and the factor is not rounded first: 1.1999 against a planned 1.2 is OUT.
    // Without a planned factor every valid result is OK.
    return IsValidValue(data.m_dPlanFs) && data.m_dPlanFs > row.dFs ? QStringLiteral("OUT")
                                                                    : QStringLiteral("OK");
}
