/*
 * Turns back-calculated cases, or bare intercept pairs, into lines of C against tan(phi), cuts an
 * admissible region out of the chart with them, and paints the result. The three SetFrom methods
 * fill m_pLines and the largest intercepts; axis lengths, grid steps, frame and device mapping all
 * follow from those maxima. The two that take cases go through BuildLines, which ends in
 * BuildRegion. SetDrawArea has to come before Draw, which uses its painter and plot rectangle, and
 * before the lines are built if its two-case flag is to suppress the region.
 */
#include "CFaiChart.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "SliceList.h"
#include "UnitFilter.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <cmath>

namespace {

// The kinds whose C–tan(phi) line the engine computes point by point.
bool IsNonLinearKind(int kind) {
    // Relies on the engine-computed kinds being adjacent in the enumeration; a kind inserted
    // between them would count as curved too.
    return kind >= CALC_BISHOP && kind <= CALC_SHIN_JANBU;
}

// Restores the unit filter's rounding switch when it goes.
struct RoundingOff {
    int previous = CUnitFilter::EnableRoundValue(0);
    ~RoundingOff() { CUnitFilter::EnableRoundValue(previous); }
};

} // namespace

// Finds the table interval that strictly encloses x and returns its lower end. A largest C of 30
// makes an axis of 33, so x = 6.6 lies between 5 and 10 and the step is 5.
double CCFaiChart::TickStep(double x, bool fiftyWhenEqual) {
    static const double v[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
    if (fiftyWhenEqual ? x >= 50.0 : x > 50.0)
        return 50.0;
    for (size_t i = 0; i + 1 < std::size(v); ++i)
        if (v[i] < x && x < v[i + 1])
            return v[i];
    return 1.0;
}

// The upper end is exclusive: max 30 with step 5 gives 0, 5, 10, 15, 20 and 25. A zero or negative
// max gives an empty list.
std::vector<double> CCFaiChart::Ticks(double max, double step) {
    std::vector<double> out;
    // a step too small for the range would never end
    for (double v = 0.0; v < max && step > 0.0 && out.size() < 10000; v += step)
        out.push_back(v);
    return out;
}

QString CCFaiChart::CAxisTitle() {
    return CUnitFilter::IsEnableSIUnit() ? QStringLiteral("C(kN/m2)") : QStringLiteral("C(tf/m2)");
}

CCFaiChart::CCFaiChart() : m_pLines(new CShapeArray), m_pFrame(std::make_unique<CShape>()) {}

CCFaiChart::~CCFaiChart() = default;

void CCFaiChart::SetCalcable(double C0, double tanPhi0) {
    // The flag only brings up the notice in DrawAxes; Draw still paints whatever lines exist.
    m_bCalculatable = (C0 < 0.0 && tanPhi0 < 0.0) ? 0 : 1;
}

void CCFaiChart::SetAdoptedCF(double C, double tanPhi) {
    if (C > DVK_NODATA && tanPhi > DVK_NODATA) {
        m_dAdoptedC = C;
        m_dAdoptedTanFai = tanPhi;
    } else {
        m_dAdoptedC = m_dAdoptedTanFai = DVK_NODATA;
    }
}

// m_pCF may point at the record owned here, so both are cleared together and no dangling pointer
// stays behind.
void CCFaiChart::DeleteOwnCF() {
    m_pOwnCF.reset();
    m_pCF = nullptr;
}

int CCFaiChart::SetFromCF(CCase* pCase, CConditionList* list, bool onCopy) {
    DeleteOwnCF();
    m_pConditionList = list;
    // Zero maxima make both axes zero, so after a return of 0 Draw stops once the axes are
    // painted.
    m_dMaxC = m_dMaxTanFai = 0.0;
    if (!pCase || !list)
        return 0;
    m_pCF = list->GetCF(pCase->GetCFID(list));
    // The copy must be made before the loop below: CalcReverse writes new intercepts into the
    // members, and the steps after it write the given C or phi into the record.
    if (m_pCF && onCopy) {
        m_pOwnCF = std::make_unique<SCF>(*m_pCF);
        m_pCF = m_pOwnCF.get();
    }
    if (!m_pCF || m_pCF->GetCases().GetSize() == 0)
        return 0;
    CCaseArray& members = m_pCF->GetCases();
    for (int i = 0; i < members.GetSize(); ++i) {
        CCase* m = members.GetCase(i);
        if (!m)
            continue;
        CalcReverse(m);
        m_dMaxC = std::max(m_dMaxC, m->m_dC0);
        m_dMaxTanFai = std::max(m_dMaxTanFai, m->m_dTanFai0);
    }
    // Mode 1 adopts the record's own pair. Otherwise one value was entered, and its partner is
    // read off the first member's line.
    if (m_pCF->m_nMode == 1) {
        SetAdoptedCF(m_pCF->m_dC, std::tan(m_pCF->m_dFai / 180.0 * DVK_PI));
    } else if (CCase* first = members.GetCase(0)) {
        int ok = 0;
        if (m_pCF->m_nCEntered) {
            const double C = m_pCF->m_dGivenC;
            const double t = CalcTanFaiFromC(first, first->m_dAssumeFs, C, &ok);
            // Phi is kept in degrees while the chart works in tangents: t = 0.375 is stored as
            // about 20.56 degrees.
            m_pCF->m_dGivenFai = isvalids(t) ? std::atan(t) / DVK_PI * 180.0 : DVK_NODATA;
            SetAdoptedCF(C, t);
        } else {
            // With phi missing this tangent means nothing, but C then becomes DVK_NODATA and
            // SetAdoptedCF empties the whole pair.
            const double t = std::tan(m_pCF->m_dGivenFai / 180.0 * DVK_PI);
            const double C = isvalids(m_pCF->m_dGivenFai) ? CalcCFromTanFai(first, first->m_dAssumeFs, t, &ok)
                                                          : DVK_NODATA;
            m_pCF->m_dGivenC = C;
            SetAdoptedCF(C, t);
        }
    }
    BuildLines();
    return 1;
}

// Takes the intercepts as stored, without running CalcReverse, so they must be up to date in the
// cases passed in. A null cases or useFlags leaves the record empty.
void CCFaiChart::SetFromCases(const CCaseArray* cases, CConditionList* list, const int* useFlags) {
    DeleteOwnCF();
    m_pOwnCF = std::make_unique<SCF>();
    m_pCF = m_pOwnCF.get();
    m_pConditionList = list;
    m_dMaxC = m_dMaxTanFai = 0.0;
    for (int i = 0; cases && useFlags && i < cases->GetSize(); ++i) {
        const CCase* c = cases->GetCase(i);
        // Only the low word counts: a flag of 0x10000 leaves the case out, 0x10001 takes it in.
        if (!c || (useFlags[i] & 0xFFFF) == 0 || !(c->m_dC0 > DVK_NODATA) || !(c->m_dTanFai0 > DVK_NODATA))
            continue;
        auto* copy = new CCase;
        copy->Copy(c);
        m_pCF->AddCase(copy);
        m_dMaxC = std::max(m_dMaxC, copy->m_dC0);
        m_dMaxTanFai = std::max(m_dMaxTanFai, copy->m_dTanFai0);
    }
    BuildLines();
}

void CCFaiChart::SetFromIntercepts(const std::vector<std::pair<double, double>>& intercepts) {
    DeleteOwnCF();
    m_pCF = nullptr;
    m_pRegion.reset();
    // There is no record behind these lines, so a region and frame left from an earlier build
    // would not belong to them.
    m_pFrame.reset();
    m_pLines->DeleteAll();
    m_pLines->RemoveAll();
    m_dMaxC = m_dMaxTanFai = 0.0;
    for (const auto& [c0, t0] : intercepts) {
        if (!isvalids(c0) || !isvalids(t0) || c0 < 0.0 || t0 < 0.0)
            continue;
        auto* line = new CShape;
        line->Add(0.0, c0);
        line->Add(t0, 0.0);
        m_pLines->Add(line);
        m_dMaxC = std::max(m_dMaxC, c0);
        m_dMaxTanFai = std::max(m_dMaxTanFai, t0);
    }
    // Widens the axes so that the guide lines stay inside the plot: with lines up to C = 20 and an
    // adopted C of 30, the C axis runs to 33. SetAdoptedCF therefore has to be called first.
    if (isvalids(m_dAdoptedC) && isvalids(m_dAdoptedTanFai)) {
        m_dMaxC = std::max(m_dMaxC, m_dAdoptedC);
        m_dMaxTanFai = std::max(m_dMaxTanFai, m_dAdoptedTanFai);
    }
    m_bCalculatable = m_pLines->GetSize() > 0 ? 1 : 0;
}

void CCFaiChart::BuildLines() {
    if (m_dMaxC < 0.0 || m_dMaxTanFai < 0.0 || !m_pCF)
        return;
    m_pRegion.reset();
    m_pLines->DeleteAll();
    m_pLines->RemoveAll();
    CCaseArray& members = m_pCF->GetCases();
    for (int i = 0; i < members.GetSize(); ++i) {
        CCase* c = members.GetCase(i);
        if (!c)
            continue;
        auto* line = new CShape;
        {
            // Rounding would put steps into the computed curve. The inner block ends the guard as
            // soon as the points are made, so later work sees the former setting.
            RoundingOff off;
            if (!IsNonLinearKind(c->m_nCalcKind)) {
                line->Add(0.0, c->m_dC0);
                line->Add(c->m_dTanFai0, 0.0);
            } else {
                // The curve is sampled in eighteenths of tanPhi0, densely near both ends and every
                // third step in the middle. For tanPhi0 = 0.9 the step is 0.05, and the middle
                // points lie at 0.30, 0.45 and 0.60.
                const double d = c->m_dTanFai0 / 18.0;
                line->Add(0.0, c->m_dC0);
                for (int k : {1, 2, 3, 4, 5, 6, 9, 12, 13, 14, 15, 16, 17}) {
                    int ok = 0;
                    line->Add(k * d, CalcCFromTanFai(c, c->m_dAssumeFs, k * d, &ok));
                }
                line->Add(c->m_dTanFai0, 0.0);
            }
        }
        line->m_nStability = c->m_nStableSide;
        m_pLines->Add(line);
    }
    if (members.GetSize() == 0 || m_bTwoCases)
        return;
    // A closed rectangle from the origin, 1.1 times the largest intercepts. BuildRegion starts
    // from it, so it must be rebuilt whenever the maxima change.
    m_pFrame = std::make_unique<CShape>();
    const double ac = AxisC(), at = AxisTanFai();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, ac}, {at, ac}, {at, 0.0}, {0.0, 0.0}})
        m_pFrame->Add(x, y);
    BuildRegion();
}

// A point exactly on the line is not above it, and a missing point or a vertical line gives false.
// For the line from (0, 20) to (0.5, 0) the slope is -40, so at x = 0.1 the limit is 16 and a C of
// 18 is above.
bool CCFaiChart::IsAboveLine(const CDPoint& p, const CShape* line) {
    const CDPoint* a = line ? line->GetAt(0) : nullptr;
    const CDPoint* b = line ? line->GetAt(1) : nullptr;
    if (!a || !b || b->x == a->x)
        return false;
    const double slope = (b->y - a->y) / (b->x - a->x);
    return p.y > a->y + (p.x - a->x) * slope;
}

// Starts with the whole frame and lets each line in turn cut away its inadmissible side, so what
// remains satisfies the lines handled so far.
void CCFaiChart::BuildRegion() {
    m_pRegion.reset();
    if (m_pLines->GetSize() == 0)
        return;
    auto region = std::make_unique<CShape>(*m_pFrame);
    for (const CShape* line : *m_pLines) {
        OwnedShapeArray pieces(region->CutPolyWithLine(line));
        // a line that does not cut the region leaves it whole: one piece
        CShapeArray whole;
        whole.Add(region.get());
        const CShapeArray& candidates = pieces ? *pieces : whole;
        std::unique_ptr<CShape> next;
        for (const CShape* piece : candidates) {
            // One point inside the piece is enough to tell which side of the cut the piece lies
            // on.
            const CDPoint inner = piece->CalcInnerPoint();
            if (!inner.IsValidPoint())
                continue;
            const bool above = IsAboveLine(inner, line);
            if ((line->m_nStability == 0 && !above) || (line->m_nStability == 1 && above)) {
                // The pieces go away at the end of this pass, so the chosen one is copied.
                next = std::make_unique<CShape>(*piece);
                break;
            }
        }
        // m_pRegion was emptied at the start and stays empty here, so Draw fills nothing.
        if (!next)
            return; // no admissible region; the later lines are not processed
        region = std::move(next);
    }
    m_pRegion = std::move(region);
}

// Each pair is tested once, as j starts after i. Three lines through one point give three hits,
// which the merging below reduces to one.
int CCFaiChart::GetCrossPoints(CShape* out) const {
    if (!out)
        return 0;
    out->RemoveAll();
    for (int i = 0; i < m_pLines->GetSize(); ++i) {
        for (int j = i + 1; j < m_pLines->GetSize(); ++j) {
            CShape hits;
            m_pLines->GetAt(i)->GetCrossPointList(m_pLines->GetAt(j), &hits);
            for (const CDPoint& p : hits.ValidPoints())
                out->Add(p.x, p.y);
        }
    }
    out->SortY(1);
    out->DelSamePoint(1e-5);
    return out->GetSize();
}

// Runs the engine on the case's own slices and writes the results straight into the case. Without
// a calculation kind or a condition list the stored intercepts stay as they were.
bool CCFaiChart::CalcReverse(CCase* pCase) {
    if (!pCase || pCase->m_nCalcKind == CALC_NONE || !m_pConditionList)
        return false;
    CSliceList slices;
    slices.SetSliceArray(m_pConditionList, pCase);
    CCalcDriver drv;
    drv.SetDataPtr(pCase, m_pConditionList);
    drv.CreateCalc(pCase);
    return drv.KeisanReverse(&slices, &pCase->m_dC0, &pCase->m_dTanFai0, pCase->m_dAssumeFs) != 0;
}

double CCFaiChart::CalcTanFaiFromC(CCase* pCase, double Fs, double C, int* ok) {
    return LinePoint(pCase, Fs, C, true, ok);
}

double CCFaiChart::CalcCFromTanFai(CCase* pCase, double Fs, double tanPhi, int* ok) {
    return LinePoint(pCase, Fs, tanPhi, false, ok);
}

// Straight lines are interpolated between the intercepts: C0 = 20, tanPhi0 = 0.5 and C = 5 give (1
// - 5/20) * 0.5 = 0.375. C = 25 would give -0.125, which is returned as 0 with ok at 0. A result
// beyond the far intercept also clears ok but is returned as computed.
double CCFaiChart::LinePoint(CCase* pCase, double Fs, double given, bool cGiven, int* ok) {
    // Missing data returns DVK_NODATA with ok still 1, so callers must test the value as well.
    if (ok)
        *ok = 1;
    if (!pCase || pCase->m_dC0 == DVK_NODATA || pCase->m_dTanFai0 == DVK_NODATA ||
        (cGiven && !isvalids(given)))
        return DVK_NODATA;
    pCase->m_dAssumeFs = Fs;
    // intercepts on the axis of the given value and on the axis of the result
    const double from = cGiven ? pCase->m_dC0 : pCase->m_dTanFai0;
    const double to = cGiven ? pCase->m_dTanFai0 : pCase->m_dC0;
    double v;
    if (!IsNonLinearKind(pCase->m_nCalcKind)) {
        // A zero intercept would be the divisor below.
        if (from == 0.0) {
            if (ok)
                *ok = 0;
            return DVK_NODATA;
        }
        v = (1.0 - given / from) * to;
        v = cGiven ? CUnitFilter::GetRoundRevTanFai(v) : CUnitFilter::GetRoundRevC(v);
    } else {
        CSliceList slices;
        slices.SetSliceArray(m_pConditionList, pCase);
        CCalcDriver drv;
        drv.SetDataPtr(pCase, m_pConditionList);
        drv.CreateCalc(pCase);
        v = cGiven ? drv.KeisanTFFromC(&slices, given, Fs) : drv.KeisanCFromTF(&slices, given, Fs);
    }
    // beyond the line's ends: below the axis of the result, or past its intercept
    if (v < 0.0) {
        if (ok)
            *ok = 0;
        v = 0.0;
    } else if (v > to && to > 0.0 && ok) {
        *ok = 0;
    }
    return v;
}

void CCFaiChart::SetDrawArea(QPainter* painter, int left, int top, int right, int bottom, int mode,
                             int twoCases) {
    m_pDC = painter;
    m_nMode = mode;
    m_bTwoCases = twoCases;
    // A negative vertical scale means that y points up, as on a printed page. Without a painter
    // the screen settings apply.
    const bool textMode = !painter || painter->worldTransform().m22() >= 0.0;
    m_dYSign = textMode ? 1.0 : -1.0;
    m_nFontSize = textMode ? 12 : 200;
    m_crRegion = textMode ? QColor(255, 255, 0) : QColor(210, 210, 210);
    const int W = right - left, H = bottom - top;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The plot sits off centre to leave room for labels at the left and below: in a 1000 by 1000
    // area from the origin it spans x 250 to 850 and y 50 to 800. H is signed, so the same factors
    // work when top is greater than bottom.
    m_nPlotLeft = cx - static_cast<int>(W / 2.0 * 0.5);
    m_nPlotTop = cy - static_cast<int>(H / 2.0 * 0.9);
    m_nPlotRight = cx + static_cast<int>(W / 2.0 * 0.7);
    m_nPlotBottom = cy + static_cast<int>(H / 2.0 * 0.6);
    m_rcPlot = QRect(QPoint(m_nPlotLeft, m_nPlotTop), QPoint(m_nPlotRight, m_nPlotBottom)).normalized();
}

// A plot from 250 to 850 and an axis of 0.55 put tan phi 0.5 at 250 + 545 = 795. A zero axis maps
// everything to the left edge.
int CCFaiChart::MapX(double tanPhi) const {
    return m_nPlotLeft + AxisOffset(m_nPlotRight - m_nPlotLeft, tanPhi, AxisTanFai());
}

// Measured back from the bottom edge, so that a larger C lies higher on screen and page alike.
int CCFaiChart::MapY(double C) const {
    return m_nPlotBottom - AxisOffset(m_nPlotBottom - m_nPlotTop, C, AxisC());
}

// Moving the origin to the anchor first makes the flip and the turn pivot on it. The width comes
// from the painter's current font, which must be set beforehand.
void CCFaiChart::DrawText(int x, int y, const QString& text, bool vertical) {
    const int w = QFontMetrics(m_pDC->font()).horizontalAdvance(text);
    m_pDC->save();
    m_pDC->translate(x, y);
    if (m_dYSign < 0.0)
        m_pDC->scale(1.0, -1.0); // upright text on a page whose y points up
    if (vertical)
        m_pDC->rotate(-90.0);
    m_pDC->drawText(-w, 0, text);
    m_pDC->restore();
}

void CCFaiChart::DrawAxes() {
    QPainter& p = *m_pDC;
    const QRect plot(QPoint(m_nPlotLeft, m_nPlotTop), QPoint(m_nPlotRight, m_nPlotBottom));
    p.drawRect(plot.normalized());
    const QPen oldPen = p.pen();
    const QFont oldFont = p.font();
    QPen grid(QColor(128, 128, 128), 0, Qt::DotLine);
    QPen tick(Qt::black, 1, Qt::SolidLine);
    QFont font(QStringLiteral("MS Gothic"));
    font.setPixelSize(m_nFontSize);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    const int fs = m_nFontSize;
    // Multiplying an offset by sgn makes it point down the sheet whichever way y runs.
    const int sgn = static_cast<int>(m_dYSign);
    p.setPen(tick);
    DrawText(m_nPlotLeft - fs / 2, m_nPlotTop + fs / 2 * sgn, CAxisTitle(), false);
    if (!m_bCalculatable) {
        DrawText(static_cast<int>(m_nPlotRight * 0.8), static_cast<int>(m_nPlotBottom * 0.5),
                 QStringLiteral(" C,φ逆計算 "), false);
        DrawText(static_cast<int>(m_nPlotRight * 0.8), static_cast<int>(m_nPlotBottom * 0.6),
                 QStringLiteral("ができません"), false);
    }
    // Grid lines stop below the largest intercept, so the top tenth of the axis stays free. Zero
    // gets only a label, since the frame already draws that edge.
    for (double v : Ticks(m_dMaxC, GetStepC())) {
        const int y = MapY(v);
        if (v != 0.0) {
            p.setPen(grid);
            p.drawLine(m_nPlotLeft, y, m_nPlotRight, y);
            p.setPen(tick);
            p.drawLine(m_nPlotLeft, y, m_nPlotLeft - fs / 4, y);
        }
        DrawText(m_nPlotLeft - fs / 2, y + fs / 2 * sgn, QString::asprintf("%.2lf", v), false);
    }
    DrawText(m_nPlotRight, m_nPlotBottom + fs / 2 * sgn, QStringLiteral("tanφ"), true);
    for (double v : Ticks(m_dMaxTanFai, GetStepTanFai())) {
        const int x = MapX(v);
        if (v != 0.0) {
            p.setPen(grid);
            p.drawLine(x, m_nPlotTop, x, m_nPlotBottom);
            p.setPen(tick);
            p.drawLine(x, m_nPlotBottom, x, m_nPlotBottom + fs / 4 * sgn);
        }
        DrawText(x + fs / 2, m_nPlotBottom + fs / 2 * sgn, QString::asprintf("%.2lf", v), true);
    }
    p.setFont(oldFont);
    p.setPen(oldPen);
}

void CCFaiChart::Draw() {
    if (!m_pDC)
        return;
    QPainter& p = *m_pDC;
    p.setBackgroundMode(Qt::TransparentMode);
    // The labels lie outside the plot rectangle, so the axes must be painted before the clip is
    // set.
    DrawAxes();
    const QRect plot =
        QRect(QPoint(m_nPlotLeft, m_nPlotTop), QPoint(m_nPlotRight, m_nPlotBottom)).normalized();
    p.setClipRect(plot, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // An empty or unset range offers no scale to map points with.
    if (AxisC() == 0.0 || AxisTanFai() == 0.0 || m_dMaxC < 0.0 || m_dMaxTanFai < 0.0)
        return;
    const QPen oldPen = p.pen();
    const QBrush oldBrush = p.brush();
    auto mapped = [this](const CShape& s) {
        QPolygon poly;
        for (const CDPoint& pt : s.ValidPoints())
            poly << QPoint(MapX(pt.x), MapY(pt.y));
        return poly;
    };
    // Painted first, so that the lines and guides stay visible on top of the fill.
    if (m_pRegion && m_nMode == 1 && !m_bTwoCases) {
        p.setPen(QPen(m_crRegion, 1, Qt::SolidLine));
        p.setBrush(m_crRegion);
        p.drawPolygon(mapped(*m_pRegion));
    }
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    for (const CShape* line : *m_pLines)
        p.drawPolyline(mapped(*line));
    if (isvalids(m_dAdoptedC) && isvalids(m_dAdoptedTanFai)) {
        p.drawRect(plot);
        const bool screen = m_dYSign > 0.0;
        p.setPen(QPen(screen ? QColor(0, 0, 255) : QColor(Qt::black), screen ? 2 : 10, Qt::SolidLine));
        const int x = MapX(m_dAdoptedTanFai), y = MapY(m_dAdoptedC);
        // Runs from the C axis across to the adopted point, then down to the tan phi axis.
        const QPoint guide[] = {{m_nPlotLeft, y}, {x, y}, {x, m_nPlotBottom}};
        p.drawPolyline(guide, 3);
    }
    // The brush and pen are put back, but the clip remains on the painter for the caller.
    p.setBrush(oldBrush);
    p.setPen(oldPen);
}
