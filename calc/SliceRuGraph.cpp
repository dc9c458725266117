/*
 * Draws the slice division of a slope in the upper half of a rectangle and the curve of the
 * effective resistance Ru in the lower half. SetDrawArea must come first, as the drawing calls
 * return at once without a painter. Draw and DrawWithList compute Fs and Pr, then Prepare sets up
 * the painter, ComputeRuRange finds the Ru axis, Layout fixes scales and origin and draws, and
 * Finish restores the painter. X, Y and R turn model values into logical units from m_ptOrigin,
 * which Layout moves between the two diagrams, so they are valid only after it has set them.
 */
#include "SliceRuGraph.h"

#include "CalcDriver.h"
#include "Case.h"
#include "DvkInputTypes.h"
#include "UnitFilter.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Ascending steps in the 1-2-5 pattern. PickStep compares neighbouring entries, so the order must
// be kept.
constexpr double kSteps[19] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5,  1,    2,    5,    10,
                               20,   50,   100,  200, 500, 1000, 2000, 5000, 10000};

// Cuts toward zero, so -1.5 becomes -1. The tick starts in DrawAxes rely on this.
int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// Puts the case's seismic mode back when the computation that changed it ends.
class CQuakeSwitch {
public:
    // Remembers the mode before changing it; the initialiser list runs ahead of the body. A null
    // case is accepted and makes the object do nothing.
    CQuakeSwitch(CCase* c, long quake) : m_pCase(c), m_nOld(c ? c->GetQuake() : 0) {
        if (m_pCase)
            m_pCase->SetQuake(quake);
    }
    ~CQuakeSwitch() {
        if (m_pCase)
            m_pCase->SetQuake(m_nOld);
    }
    // A copy would put the old mode back a second time, possibly after another change.
    CQuakeSwitch(const CQuakeSwitch&) = delete;
    CQuakeSwitch& operator=(const CQuakeSwitch&) = delete;

private:
    CCase* m_pCase;
    long m_nOld;
};

} // namespace

CSliceRuGraph::CSliceRuGraph()
    : m_bQuake(0), m_dXMin(DVK_NODATA), m_dYMin(DVK_NODATA), m_dXMax(DVK_NODATA), m_dYMax(DVK_NODATA),
      m_dPrN(DVK_NODATA), m_dPrQ(DVK_NODATA) {}

CSliceRuGraph::~CSliceRuGraph() = default;

void CSliceRuGraph::SetDrawArea(int left, int top, int right, int bottom, QPainter* dc, int mapMode) {
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    // The corners may come in either order, since top exceeds bottom when the y axis runs up.
    // QRect includes its second corner, hence the -1: edges 0 and 100 give a rectangle covering 0
    // to 99.
    m_rcArea = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                     QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    m_pDC = dc;
    m_nMapMode = mapMode;
}

// Chooses the tick distance for an axis. Within the table it takes the entry below the first one
// that reaches range / divisions, so the ticks are closer than asked for: 33 in 8 divisions gives
// 4.125, the first entry to reach it is 5, and the step becomes 2.
double CSliceRuGraph::PickStep(double range, int divisions) {
    const double b = range / divisions;
    if (b <= kSteps[18]) {
        for (int i = 0; i < 18; ++i)
            if (b <= kSteps[i + 1])
                return kSteps[i];
        return kSteps[17];
    }
    // Past the table the 1-2-5 pattern goes on by decades: a quotient of 30000 lies between 2 and
    // 5 times 10000 and gives 20000. The loop limit ends the search for a NaN, which fails every
    // comparison.
    double r = kSteps[18];
    for (int n = 0; n < 10000; ++n) {
        if (b <= 2 * r)
            return r;
        if (b <= 5 * r)
            return 2 * r;
        r *= 10;
        if (b <= r)
            return r;
    }
    return r;
}

int CSliceRuGraph::StepDigits(double step) {
    for (int i = 0; i < 20; ++i)
        if (std::pow(10.0, -i) <= step)
            return i;
    return 0;
}

int CSliceRuGraph::X(double x) const {
    return Trunc((x - m_dXMin) * m_dScale) + m_ptOrigin.x();
}

// m_dYSign is 1 when logical y grows downward and -1 when it grows upward. With a scale of 3, a
// point 10 above m_dYMin lies at origin - 30 in the first case and origin + 30 in the second; both
// appear higher on the page.
int CSliceRuGraph::Y(double y) const {
    return m_ptOrigin.y() - Trunc((y - m_dYMin) * m_dScale * m_dYSign);
}

// Same idea as Y with the Ru scale. It counts on the origin having been moved to the lower half by
// Layout.
int CSliceRuGraph::R(double v) const {
    return m_ptOrigin.y() - Trunc((v - m_dRuMin) * m_dRuScale * m_dYSign);
}

void CSliceRuGraph::Line(int x1, int y1, int x2, int y2) {
    m_pDC->drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void CSliceRuGraph::Box(int l, int t, int r, int b) {
    // the right and bottom edges are outside the box, as for a filled cell (the outline of a drawn
    // rectangle lies one unit beyond its width)
    m_pDC->drawRect(QRect(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1));
}

// Maps the anchor point to device coordinates by hand and then draws without a transform. The
// mapping therefore has to be in the painter's world transform, because resetTransform drops the
// rest. With centreTop the text hangs centred below the point; otherwise it ends there, on its
// baseline.
void CSliceRuGraph::Text(int x, int y, const QString& s, int height, int escapement, bool centreTop) {
    QPainter* p = m_pDC;
    const QTransform t = p->worldTransform();
    const QPointF at = t.map(QPointF(x, y));
    // The square root of the area factor is the mean length scale: 0.1 along both axes gives a
    // determinant of 0.01 and a unit of 0.1, so a height of 200 becomes 20 pixels.
    const double unit = std::sqrt(std::fabs(t.determinant()));
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    // A pixel size has to be above zero, so small scales are held at 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * unit))));
    // texts stay upright whatever the direction of the logical y axis
    p->save();
    p->resetTransform();
    p->setFont(font);
    p->translate(at);
    // The escapement is in tenths of a degree counterclockwise, while QPainter turns clockwise for
    // positive angles; 900 thus becomes -90 and the text runs upward.
    p->rotate(-escapement / 10.0);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(s);
    if (centreTop)
        p->drawText(QPointF(-w / 2.0, fm.ascent()), s);
    else
        p->drawText(QPointF(-w, 0.0), s);
    p->restore();
}

// Saves the painter, limits it to the rectangle and picks the sizes that depend on the map mode:
// text unit, marker half-width and y direction. Finish must follow, as it undoes the save.
void CSliceRuGraph::Prepare(CSliceList* list) {
    m_bSaved = true;
    m_pDC->save();
    m_pDC->setClipRect(m_rcArea, Qt::IntersectClip);
    m_pDC->setBrush(Qt::white);
    if (m_nMapMode == MapText) {
        Box(m_nLeft, m_nTop, m_nRight, m_nBottom);
        m_dYSign = 1.0;
        m_nUnit = 12;
        m_nMark = 2;
    } else {
        m_dYSign = -1.0;
        m_nUnit = 200;
        m_nMark = 35;
    }
    m_pDC->setBackgroundMode(Qt::TransparentMode);
    if (list && list->GetSize() > 0) {
        // A tenth is added to both extents so that the slices do not touch the ends of the axes.
        // An empty list leaves the old extents, and the callers then skip Layout.
        m_dWidth = 1.1 * list->GetTotalWidth();
        m_dHeight = 1.1 * list->GetTotalHight();
        list->GetRect(m_dXMin, m_dYMax, m_dXMax, m_dYMin);
    }
}

void CSliceRuGraph::Finish() {
    // Guards against a restore without a matching save.
    if (!m_bSaved)
        return;
    m_bSaved = false;
    // the previous pen, brush and font come back; the clipping stays within the rectangle
    const QRegion clip = m_pDC->clipRegion();
    const bool clipped = m_pDC->hasClipping();
    m_pDC->restore();
    if (clipped)
        m_pDC->setClipRegion(clip);
    // Set again because the restore brought back the earlier background mode.
    m_pDC->setBackgroundMode(Qt::TransparentMode);
}

// Needs m_dFs, so it runs after the Fs computation. If either limit is invalid, both become 0,
// which RuAxisRange turns into an axis from 0 to 1, and Layout writes a note in place of the
// curve.
void CSliceRuGraph::ComputeRuRange(CCalcDriver* driver, CSliceList* list) {
    double mn = DVK_NODATA, mx = DVK_NODATA;
    driver->GetMinMaxRu(list, m_bQuake, m_dFs, mn, mx);
    m_bHasRu = IsValidValue(mn) && IsValidValue(mx);
    if (!m_bHasRu)
        mn = mx = 0.0;
    RuAxisRange(mn, mx, m_dRuMin, m_dRuMax);
}

// Adds a tenth of the span above, and below only for negative values: 20 to 120 gives 0 to 130,
// while -20 to 80 gives -30 to 90. The small tolerance keeps a minimum just under zero from
// opening a negative range.
void CSliceRuGraph::RuAxisRange(double mn, double mx, double& lo, double& hi) {
    hi = mx + 0.1 * (mx - mn);
    lo = mn >= -0.0001 ? 0.0 : mn - 0.1 * (mx - mn);
    // a curve without extent still gets an axis of one unit
    if (!(hi > lo))
        hi = lo + 1.0;
}

void CSliceRuGraph::Layout(bool slicesOnly, CCalcDriver* driver, CSliceList* list) {
    // One step serves x and y because both axes share m_dScale.
    m_dStepX = m_dStepY = PickStep(m_dWidth, 8);
    m_nDigitsX = m_nDigitsY = StepDigits(m_dStepX);
    if (!slicesOnly) {
        m_dStepRu = PickStep(m_dRuMax - m_dRuMin, 5);
        m_nDigitsRu = StepDigits(m_dStepRu);
    }
    const int F = m_nUnit;
    const int cx = m_nRight - m_nLeft, cy = m_nBottom - m_nTop;
    // Five text units are kept free across the width for the y labels; the height is half the area
    // less room for the x labels and the caption, which grows with the number of decimals. abs
    // covers an upward y axis, where cy is negative.
    int w = std::abs(cx) - 5 * F;
    int h = std::abs(cy) / 2 - (F * m_nDigitsX) / 2 - 4 * F;
    const int h0 = h;
    w = Trunc(0.95 * w);
    h = Trunc(0.95 * h);
    m_szPlot = QSize(w, h);
    // The smaller of the two ratios fits the slope in both directions without distorting it. Ru
    // gets a scale of its own, as it is no length; the axis range is never zero thanks to
    // RuAxisRange.
    m_dScale = std::min(w / m_dWidth, h / m_dHeight);
    m_dRuScale = slicesOnly ? 0.0 : h / (m_dRuMax - m_dRuMin);
    // Centres the plot after reserving the label margin on the left. With a width of 600, a unit
    // of 12 and a diagram 513 wide, the origin lies (600 - 513 + 60) / 2 = 73 from the left,
    // leaving 14 on the right.
    m_ptOrigin.setX(m_nLeft + (cx - Trunc(m_dWidth * m_dScale) + 5 * F) / 2);
    m_ptOrigin.setY(m_nTop + h0 * Trunc(m_dYSign));
    DrawAxes(m_dYMin, m_dYMin + m_dHeight, false);
    DrawSliceDiagram(list);
    if (slicesOnly)
        return;
    if (!m_bHasRu) {
        // a method without effective resistance (or a state without a result): a plain note in the
        // lower half instead of empty axes
        Text(m_nLeft + cx / 2, m_nTop + (3 * cy) / 4,
             QStringLiteral("この計算方法では有効抵抗力は求められません。"), (6 * F) / 5, 0, true);
        return;
    }
    // From here on the origin belongs to the Ru diagram. cy keeps its sign, so the shift goes down
    // the page in both map modes; the slices must already be drawn.
    m_ptOrigin.ry() += cy / 2;
    DrawAxes(m_dRuMin, m_dRuMax, true);
    DrawRuDiagram(driver, list);
}

void CSliceRuGraph::DrawAxes(double vMin, double vMax, bool ru) {
    const int F = m_nUnit;
    const int sgn = Trunc(m_dYSign);
    const int X0 = X(m_dXMin), X1 = X(m_dXMin + m_dWidth);
    const int Yb = ru ? R(vMin) : Y(vMin);
    const int Yt = ru ? R(vMax) : Y(vMax);
    const QPoint axis[3] = {{X0, Yt}, {X0, Yb}, {X1, Yb}};
    m_pDC->drawPolyline(axis, 3);

    Text(X(m_dXMin + m_dWidth / 2), Yb + (5 * F / 2 + (F * m_nDigitsX) / 2) * sgn,
         ru ? QStringLiteral("有効抵抗力図") : QStringLiteral("スライス分割図"), (6 * F) / 5, 0, true);

    // labels along x run upwards
    const double xEnd = m_dXMin + m_dWidth - F / m_dScale;
    // Starts at a multiple of the step inside the axis: a minimum of 3.4 with a step of 2 gives (1
    // + 1) * 2 = 4.
    double tick = (Trunc(m_dXMin / m_dStepX) + 1) * m_dStepX;
    for (int n = 0; tick < xEnd && n < 10000; ++n, tick += m_dStepX) {
        Line(X(tick), Yb + (F / 2) * sgn, X(tick), Yb);
        Text(X(tick) + F / 2, Yb + (F / 4) * 3 * sgn, QString::asprintf("%.*f", m_nDigitsX, tick), F, 900,
             false);
    }
    Text(X1 - F / 4, Yb + (F / 4) * 3 * sgn, QStringLiteral("X(m)"), F, 900, false);

    if (!ru) {
        const double yEnd = m_dYMin + m_dHeight - 1.6 * F / m_dScale;
        tick = (Trunc(m_dYMin / m_dStepY) + 1) * m_dStepY;
        for (int n = 0; tick < yEnd && n < 10000; ++n, tick += m_dStepY) {
            Line(X0 - F / 2, Y(tick), X0, Y(tick));
            Text(X0 - (F / 4) * 3, Y(tick) + (F / 2) * sgn, QString::asprintf("%.*f", m_nDigitsY, tick), F, 0,
                 false);
        }
        Text(X0 - (F / 4) * 3, Yt + F * sgn, QStringLiteral("Y(m)"), F, 0, false);
        return;
    }
    Line(X0, R(0.0), X1, R(0.0));
    const double ruEnd = m_dRuMax - 1.6 * F / m_dRuScale;
    // Starts at a multiple of the step, cut toward zero: a minimum of -30 with a step of 20 starts
    // at -20 and goes on through 0, where the base line is drawn. A minimum of 0 starts at 0
    // itself.
    tick = Trunc(m_dRuMin / m_dStepRu) * m_dStepRu;
    for (int n = 0; tick <= ruEnd && n < 10000; ++n, tick += m_dStepRu) {
        Line(X0 - F / 2, R(tick), X0, R(tick));
        Text(X0 - (F / 4) * 3, R(tick) + (F / 2) * sgn, QString::asprintf("%.*f", m_nDigitsRu, tick), F, 0,
             false);
    }
    Text(X0 - (F / 4) * 3, Yt + F * sgn,
         CUnitFilter::IsEnableSIUnit() ? QStringLiteral("Ru(kN/m)") : QStringLiteral("Ru(tf/m)"), F, 0,
         false);
}

void CSliceRuGraph::DrawSliceDiagram(CSliceList* list) {
    for (int i = 0; i < list->GetSize(); ++i) {
        const CSlice* s = list->GetSlicePtr(i);
        // Left side, top and right side only; the bottom stays open because DrawSlipLine draws the
        // true slip surface there, arcs included.
        const QPoint pts[4] = {{X(s->GetLeftX()), Y(s->GetLeftBottomY())},
                               {X(s->GetLeftX()), Y(s->GetLeftTopY())},
                               {X(s->GetRightX()), Y(s->GetRightTopY())},
                               {X(s->GetRightX()), Y(s->GetRightBottomY())}};
        m_pDC->drawPolyline(pts, 4);
    }
    DrawSlipLine(list);
    // the tension crack, when the slices have one
    double x1, y1, x2, y2;
    list->GetCrackCoordinates(x1, y1, x2, y2);
    if (IsValidValue(x1) && IsValidValue(y1) && IsValidValue(x2) && IsValidValue(y2))
        Line(X(x1), Y(y1), X(x2), Y(y2));
}

// Draws each piece of the slip surface, cut to the x range of the slices. It reads the first and
// last slice, so the list must not be empty; the callers check this before Layout.
void CSliceRuGraph::DrawSlipLine(CSliceList* list) {
    const double xa = list->GetSlicePtr(0)->GetLeftX();
    const double xb = list->GetSlicePtr(list->GetSize() - 1)->GetRightX();
    const CCalcSlipSurface& slip = list->Slip();
    const QBrush oldBrush = m_pDC->brush();
    // Without this the white brush set in Prepare would fill the arc paths.
    m_pDC->setBrush(Qt::NoBrush);
    for (int k = 0; k < slip.GetPieceCount(); ++k) {
        const CCalcSlipPiece& pc = slip.GetPiece(k);
        // the part of the piece over the slices
        const double x1 = std::max(pc.p1.x, xa), x2 = std::min(pc.p2.x, xb);
        if (!(x2 > x1))
            continue;
        // The comparison is exact on purpose: max and min return one of their arguments unchanged,
        // so an uncut end keeps its stored y and only a cut end is computed.
        const double y1 = x1 == pc.p1.x ? pc.p1.y : pc.YAt(x1);
        const double y2 = x2 == pc.p2.x ? pc.p2.y : pc.YAt(x2);
        if (!pc.bArc) {
            Line(X(x1), Y(y1), X(x2), Y(y2));
            continue;
        }
        const double r = pc.dR;
        const int bl = X(pc.dXc - r), bt = Y(pc.dYc + r), br = X(pc.dXc + r), bb = Y(pc.dYc - r);
        const double a0 = std::atan2(y1 - pc.dYc, x1 - pc.dXc);
        double a1 = std::atan2(y2 - pc.dYc, x2 - pc.dXc);
        // Makes the angle grow from start to end: 170 and -170 degrees become 170 and 190, a short
        // arc instead of one running back through 0.
        if (a1 < a0)
            a1 += 2 * DVK_PI;
        auto at = [&](double t) {
            const double a = a0 + t * (a1 - a0);
            return QPoint(X(pc.dXc + r * std::cos(a)), Y(pc.dYc + r * std::sin(a)));
        };
        const auto outside = [](int v) { return v < -32767 || v > 32767; };
        // A flat arc can have a huge circle around it. Once its box leaves the 16-bit range, four
        // chords through five points on the arc are drawn instead.
        if (outside(bl) || outside(bt) || outside(br) || outside(bb)) {
            const QPoint poly[5] = {at(0.0), at(0.25), at(0.5), at(0.75), at(1.0)};
            m_pDC->drawPolyline(poly, 5);
            continue;
        }
        const QPoint s = at(0.0), e = at(1.0), m = at(0.5);
        // Ends that nearly coincide after rounding give no usable direction, so such a short arc
        // is left out.
        if (s == e || std::abs(s.x() - e.x()) + std::abs(s.y() - e.y()) <= 5)
            continue;
        const QRectF rc = QRectF(QPointF(bl, bt), QPointF(br, bb)).normalized();
        const QPointF c = rc.center();
        // Angles in the sense of QPainterPath, counterclockwise with y downward, hence the negated
        // y. They are taken from the rounded points, so the arc meets its neighbours.
        const auto angle = [&](const QPoint& p) {
            return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180.0 / DVK_PI;
        };
        const double as = angle(s), ae = angle(e), am = angle(m);
        // The midpoint decides the direction. For a lower arc with y downward the angles are -150,
        // -90 and -30: the sweep is 120, the midpoint comes at 60, and it stays. With y upward
        // they are 150, 90 and 30: the sweep is 240, the midpoint comes at 300, and the sweep
        // becomes -120.
        double sweep = std::fmod(ae - as + 720.0, 360.0);
        const double toMid = std::fmod(am - as + 720.0, 360.0);
        if (toMid > sweep)
            sweep -= 360.0;
        QPainterPath path;
        path.arcMoveTo(rc, as);
        path.arcTo(rc, as, sweep);
        m_pDC->drawPath(path);
    }
    m_pDC->setBrush(oldBrush);
}

void CSliceRuGraph::DrawRuDiagram(CCalcDriver* driver, CSliceList* list) {
    const int X0 = X(m_dXMin), X1 = X(m_dXMin + m_dWidth);
    const double pr = m_bQuake ? m_dPrQ : m_dPrN;
    // The required force Pr appears as a grey line only if it falls within the Ru axis. It is
    // drawn first so that the curve lies over it.
    if (IsRangeValue(m_dRuMin, m_dRuMax, pr, 1e-9)) {
        const QPen old = m_pDC->pen();
        m_pDC->setPen(QPen(QColor(160, 160, 160), 1, Qt::SolidLine));
        Line(X0, R(pr), X1, R(pr));
        m_pDC->setPen(old);
    }
    std::vector<std::pair<double, double>> ru;
    driver->GetFullRu(list, m_bQuake, m_dFs, ru);
    bool havePrev = false, drawn = false;
    double px = 0.0, pv = 0.0;
    const auto mark = [&](double x, double v) {
        const int cx = X(x), cy = R(v);
        Box(cx - m_nMark, cy - m_nMark, cx + m_nMark, cy + m_nMark);
    };
    m_pDC->setBrush(Qt::white);
    for (const auto& [x, v] : ru) {
        // A missing point is passed over, and the line then joins the valid points on either side.
        if (x == DVK_NODATA || v == DVK_NODATA)
            continue;
        if (!havePrev) {
            px = x;
            pv = v;
            havePrev = true;
            continue;
        }
        // Repeated points would give a line without length and a second marker in the same place.
        if (std::hypot(x - px, v - pv) <= 1e-9)
            continue;
        Line(X(px), R(pv), X(x), R(v));
        // The marker of the previous point is drawn only now, after both lines that meet there, so
        // its white box covers them. The last point gets its marker after the loop; a series with
        // a single point draws nothing.
        mark(px, pv);
        px = x;
        pv = v;
        drawn = true;
    }
    if (drawn)
        mark(px, pv);
}

int CSliceRuGraph::Draw(CCalcDriver* driver) {
    CCase* c = driver ? driver->GetCase() : nullptr;
    if (!c || !m_pDC)
        return m_nMapMode;
    // The calculation object is created for the case before the list is requested from the driver.
    // The null passed on leaves the choice of the list to compute on to the driver.
    driver->CreateCalc(c);
    return DrawBoth(driver, driver->CreateSliceList(), nullptr);
}

// Draws and computes on the caller's list, so the picture shows the same slices as the caller's
// other results.
int CSliceRuGraph::DrawWithList(CCalcDriver* driver, CSliceList* list) {
    if (!driver || !driver->GetCase() || !m_pDC || !list)
        return m_nMapMode;
    return DrawBoth(driver, list, list);
}

int CSliceRuGraph::DrawBoth(CCalcDriver* driver, CSliceList* list, CSliceList* computeOn) {
    CCase* c = driver->GetCase();
    {
        // The block ends the switch as soon as the computation is done, so the case is back in its
        // own mode before the drawing starts.
        CQuakeSwitch q(c, m_bQuake ? 1 : 0);
        double fsQ = DVK_NODATA;
        // m_dFs is taken from the first result whichever state is drawn, and fsQ only receives the
        // second. The planned seismic factor is passed on only for the seismic graph.
        driver->KeisanFsPr(&m_dFs, &fsQ, &m_dPrN, &m_dPrQ, c->m_dPlanFs,
                           m_bQuake ? c->m_dPlanFsQuake : DVK_NODATA, computeOn);
    }
    Prepare(list);
    if (list && list->GetSize() > 0) {
        ComputeRuRange(driver, list);
        Layout(false, driver, list);
    }
    Finish();
    return m_nMapMode;
}

// Draws the upper diagram alone. Fs is computed in mode 2, where the second result goes to m_dFs;
// no Ru range is needed, because Layout returns after the slices.
int CSliceRuGraph::DrawSlicesOnly(CCalcDriver* driver) {
    CCase* c = driver ? driver->GetCase() : nullptr;
    if (!c || !m_pDC)
        return m_nMapMode;
    driver->CreateCalc(c);
    CSliceList* list = driver->CreateSliceList();
    {
        CQuakeSwitch q(c, 2);
        double fsN = DVK_NODATA;
        driver->KeisanFs(&fsN, &m_dFs, nullptr);
    }
    Prepare(list);
    if (list && list->GetSize() > 0)
        Layout(true, driver, list);
    Finish();
    return m_nMapMode;
}
