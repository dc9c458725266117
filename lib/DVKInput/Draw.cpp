// Drawing of the shapes and the site through a ViewInf onto any QPainter (screen, printer, image).
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "UprightText.h"
#include "ViewInf.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// One colour per shape kind.
QColor KindColor(int kind) {
    switch (kind) {
    case SHAPE_TOPOGRAPH:
        return QColor(0, 0, 0);
    case SHAPE_STRATUMLINE:
        return QColor(128, 64, 0);
    case SHAPE_WATERLEVEL:
        return QColor(0, 0, 255);
    case SHAPE_SLIDEFACE:
    case SHAPE_SLIDEDRAWOBJ:
        return QColor(255, 0, 0);
    case SHAPE_OVERLOAD:
        return QColor(255, 0, 255);
    case SHAPE_BORING:
        return QColor(0, 128, 0);
    case SHAPE_STRATUM:
        return QColor(180, 180, 180);
    default:
        return QColor(0, 0, 0);
    }
}

// The polyline of the points, broken at invalid points.
QPainterPath LinePath(const CShape& s, const ViewInf* T) {
    QPainterPath path;
    bool open = false;
    for (int i = 0; i < s.GetSize(); ++i) {
        const CDPoint* p = s.GetAt(i);
        if (!p->IsValidPoint()) {
            // The next valid point then starts a new subpath, so a missing point leaves a gap
            // instead of a line to -9.0e32.
            open = false;
            continue;
        }
        const QPointF d = T->LPtoDPF(*p);
        if (open)
            path.lineTo(d);
        else
            path.moveTo(d);
        open = true;
    }
    return path;
}

QColor FromColorRef(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

QColor CShape::DrawColor() const {
    return KindColor(WhatKind());
}

QColor CSpStratum::DrawColor() const {
    return FromColorRef(GetPropColor());
}

// The highlight changes only the pen width, 3 instead of 1; the two unnamed arguments have no
// effect here.
void CShape::Draw(QPainter* dc, const ViewInf* T, int highlight, int, int) const {
    if (!dc || !T)
        return;
    dc->save();
    dc->setPen(QPen(DrawColor(), highlight > 0 ? 3 : 1));
    dc->setBrush(Qt::NoBrush);
    dc->drawPath(LinePath(*this, T));
    dc->restore();
}

// Draws a concentrated load as one arrow and a distributed load as a row of arrows whose tails are
// joined by a line. Without a point or a first intensity nothing is drawn, which also makes the
// later uses of GetAt(0) possible.
void CSpOverLoad::Draw(QPainter* dc, const ViewInf* T, int highlight, int, int) const {
    if (!dc || !T || GetSize() == 0 || !isvalids(m_dQ1))
        return;
    const double k = T->GetFontMultiple();
    // the load acts along this world direction (0 degrees down, clockwise positive)
    const double a = GetSyutyuAngle() * M_PI / 180.0;
    // 0 degrees gives (0, -1), straight down; 90 degrees gives (-1, 0), towards the left.
    const CDPoint along(-std::sin(a), -std::cos(a));
    auto ground = [this](double x) {
        // Where the load has no height at x, the height of its first point stands in.
        const double y = GetY(x);
        return CDPoint(x, isvalids(y) && y > DVK_NODATA ? y : GetAt(0)->y);
    };
    // an arrow of the given length (logical units) ending at the ground point, or starting there for
    // a negative load; gives the far end of the arrow
    auto arrow = [&](const CDPoint& at, double length, bool negative) {
        const QPointF tip = T->LPtoDPF(at);
        // Projecting a unit step in world coordinates lets the view decide the axis directions and
        // scale. Normalising it afterwards makes length count in drawing units; the lower bound
        // avoids a division by zero.
        QPointF dir = T->LPtoDPF(CDPoint(at.x + along.x, at.y + along.y)) - tip;
        dir /= std::max(1e-12, std::hypot(dir.x(), dir.y()));
        const QPointF tail = tip - dir * length;
        dc->drawLine(tail, tip);
        // The shaft is the same for both signs; a negative load only moves the head to the far
        // end, so that it points away from the ground.
        const QPointF head = negative ? tail : tip, back = negative ? dir : -dir;
        const double h = 6.0 * k, c = std::cos(0.45), s = std::sin(0.45);
        // The two wings are the backward direction turned by +0.45 and -0.45 rad, about 26 degrees
        // to each side of the shaft.
        const QPointF w1(back.x() * c - back.y() * s, back.x() * s + back.y() * c);
        const QPointF w2(back.x() * c + back.y() * s, -back.x() * s + back.y() * c);
        const QPointF wings[3] = {head + w1 * h, head, head + w2 * h};
        dc->drawPolyline(wings, 3);
        return tail;
    };
    // Selects only the unit text; the intensities are printed as they are stored.
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    auto value = [](const char* name, double v, const char* unit) {
        return QString::fromUtf8(name) + QString::number(v, 'g', 6) + QLatin1Char(' ') +
               QString::fromUtf8(unit);
    };

    dc->save();
    const QColor colour = DrawColor();
    dc->setPen(QPen(colour, highlight > 0 ? 2 : 1));
    dc->setBrush(Qt::NoBrush);
    // Labels are collected and written after the arrows, so that no arrow is drawn over the text.
    std::vector<std::pair<QPointF, QString>> labels;
    // A distributed load whose second end or second intensity is missing is drawn like a
    // concentrated one.
    if (IsSyutyu() || !isvalids(m_dX2) || !isvalids(m_dQ2)) {
        const QPointF tail = arrow(*GetAt(0), 40.0 * k, m_dQ1 < 0);
        labels.emplace_back(tail, value("P=", m_dQ1, si ? "kN/m" : "tf/m"));
    } else {
        // Sorts the ends by x and keeps each intensity with its end: X1 = 10, Q1 = 5, X2 = 4, Q2 =
        // 2 become xa = 4, qa = 2, xb = 10, qb = 5.
        const double xa = std::min(m_dX1, m_dX2), xb = std::max(m_dX1, m_dX2);
        const double qa = m_dX1 <= m_dX2 ? m_dQ1 : m_dQ2, qb = m_dX1 <= m_dX2 ? m_dQ2 : m_dQ1;
        const double qmax = std::max(std::fabs(qa), std::fabs(qb));
        // one arrow about every 16 units of the drawing, one at each end
        const double span = std::fabs(T->LPtoDPF(CDPoint(xb, 0)).x() - T->LPtoDPF(CDPoint(xa, 0)).x());
        // A span of 80 units at k = 1 gives n = 5, hence six arrows; a very short load still gets
        // n = 1, which also keeps the division by n valid.
        const int n = std::max(1, static_cast<int>(std::lround(span / (16.0 * k))));
        QPolygonF top;
        for (int i = 0; i <= n; ++i) {
            const double x = xa + (xb - xa) * i / n, q = qa + (qb - qa) * i / n;
            // The larger intensity gets 30 * k units and the others their share: with 2 and 5 at
            // the ends the arrows grow from 12 to 30. The test on qmax covers a load that is zero
            // at both ends.
            const double length = qmax > 0.0 ? 30.0 * k * std::fabs(q) / qmax : 0.0;
            // Zero intensity adds the ground point itself, so the joining line of a triangular
            // load runs down to the ground.
            top << (length > 0.0 ? arrow(ground(x), length, q < 0) : T->LPtoDPF(ground(x)));
        }
        dc->drawPolyline(top);
        // A uniform load needs one label, at its middle arrow; otherwise each end shows its own
        // intensity.
        if (qa == qb) {
            labels.emplace_back(top[n / 2], value("q=", qa, si ? "kN/m²" : "tf/m²"));
        } else {
            labels.emplace_back(top.first(), value("q=", qa, si ? "kN/m²" : "tf/m²"));
            labels.emplace_back(top.last(), value("q=", qb, si ? "kN/m²" : "tf/m²"));
        }
    }
    dc->setPen(colour.darker(150));
    for (const auto& [at, text] : labels)
        DrawUprightText(*dc, at, text, 12.0 * k, Qt::AlignHCenter | Qt::AlignBottom, QPointF(0, -2.0 * k));
    dc->restore();
}

// Draws the dashed line from a vertex to the pointer position; an id without a point, or a missing
// coordinate on either side, draws nothing.
void CShape::OnMouseMove(QPainter* dc, const ViewInf* T, int pointId, CDPoint p) const {
    const CDPoint* from = GetAt(pointId);
    if (!dc || !T || !from || !from->IsValidPoint() || !p.IsValidPoint())
        return;
    dc->save();
    dc->setPen(QPen(DrawColor(), 1, Qt::DashLine));
    dc->drawLine(T->LPtoDPF(*from), T->LPtoDPF(p));
    dc->restore();
}

void CShape::DrawSegment(QPainter* dc, const ViewInf* T, int flag) const {
    // The flag becomes the highlight argument, so any value above 0 gives the thick pen.
    Draw(dc, T, flag, -1, -1);
}

void CShapeArray::DrawSegment(QPainter* dc, const ViewInf* T, int flag) const {
    for (const CShape* s : m_aShapes)
        if (s)
            s->DrawSegment(dc, T, flag);
}

// Expects (x0, y0) to be the left end: the mark is shifted 12 units to the right from a or to the
// left from b, which keeps it over the line.
void CSpWaterLevel::LineWaterLev(QPainter* dc, const ViewInf* T, BOOL rightUpper, double x0, double y0,
                                 double x1, double y1) {
    if (!dc || !T)
        return;
    dc->save();
    dc->setPen(QPen(KindColor(SHAPE_WATERLEVEL), 1));
    const QPointF a = T->LPtoDPF(CDPoint(x0, y0)), b = T->LPtoDPF(CDPoint(x1, y1));
    dc->drawLine(a, b);
    // the water mark: a small downward triangle near the uphill end
    const QPointF m = rightUpper ? b + QPointF(-12, 0) : a + QPointF(12, 0);
    const QPointF tri[3] = {m + QPointF(-4, -7), m + QPointF(4, -7), m};
    dc->drawPolygon(tri, 3);
    dc->restore();
}

// Later items cover earlier ones, so the order matters: stratum fills, then lines, borings and
// loads, then slip surfaces, and the special point on top. With a null cs every shape is visible
// and none is active.
void CConditionList::Draw(QPainter* dc, ViewInf* T, const CCase* cs) {
    if (!dc || !T)
        return;
    if (!T->m_bFixScale) {
        // fitted: the site's drawing area fills the drawing size
        if (!T->HasExtents())
            T->SetExtents(m_dXmin, m_dXmax, m_dYmin, m_dYmax);
        T->CalcScale();
    }
    auto visible = [cs](int kind, int i) { return !cs || cs->IsVisible(kind, i); };
    auto active = [cs](int kind, int i) { return cs && cs->IsActive(kind, i); };
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    // stratum polygons of the visible topographies, filled with their property colours
    for (int i = 0; i < GetShapeSize(SHAPE_TOPOGRAPH); ++i) {
        const auto* topo = dynamic_cast<const CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, i));
        if (!topo || !visible(SHAPE_TOPOGRAPH, i) || !topo->GetPolyArray())
            continue;
        for (const CShape* s : *topo->GetPolyArray()) {
            const auto* poly = dynamic_cast<const CSpStratum*>(s);
            if (!poly)
                continue;
            QPainterPath path = LinePath(*poly, T);
            // Adds the edge from the last point back to the first, so that the outline is closed
            // like the fill.
            path.closeSubpath();
            // Filling comes before stroking, as the fill would otherwise cover the inner half of
            // the polygon's own outline.
            dc->fillPath(path, poly->DrawColor());
            dc->setPen(QPen(KindColor(SHAPE_STRATUMLINE), 1));
            dc->drawPath(path);
            if (CSpStratum::m_bShowName && poly->GetPropPtr()) {
                const CDPoint in = poly->CalcInnerPoint();
                if (in.IsValidPoint())
                    // upright also on paper, where the painter's y axis points up
                    DrawUprightText(*dc, T->LPtoDPF(in), poly->GetPropString(0), 12.0 * T->GetFontMultiple(),
                                    Qt::AlignLeft | Qt::AlignBottom);
            }
        }
    }
    for (int kind : {SHAPE_STRATUMLINE, SHAPE_WATERLEVEL, SHAPE_TOPOGRAPH, SHAPE_BORING, SHAPE_OVERLOAD}) {
        for (int i = 0; i < GetShapeSize(kind); ++i) {
            const CShape* s = GetShape(kind, i);
            if (!s || !visible(kind, i))
                continue;
            // The editing highlight needs m_bHilight and the exact kind and index being edited;
            // when a case is given, its GetInputScreen must hold as well.
            const bool hilite =
                m_bHilight && (!cs || cs->GetInputScreen()) && kind == m_nEditKind && i == m_aEditIndex[kind];
            if (kind == SHAPE_BORING) {
                const auto* b = static_cast<const CSpBoring*>(s);
                // A boring is a vertical line from m_aValues[0] down by m_dDepth: 50 with depth 12
                // runs from 50 to 38. If one of the three values is missing, no line is drawn.
                if (isvalids(b->m_dX) && isvalids(b->m_aValues[0]) && isvalids(b->m_dDepth)) {
                    dc->setPen(QPen(KindColor(SHAPE_BORING), active(kind, i) ? 3 : 1));
                    dc->drawLine(T->LPtoDPF(CDPoint(b->m_dX, b->m_aValues[0])),
                                 T->LPtoDPF(CDPoint(b->m_dX, b->m_aValues[0] - b->m_dDepth)));
                }
                continue;
            }
            s->Draw(dc, T, active(kind, i) || hilite ? 1 : 0, -1, -1);
        }
    }
    for (int i = 0; i < GetShapeSize(SHAPE_SLIDEFACE); ++i) {
        const auto* f = dynamic_cast<const CSpSlideFace*>(GetShape(SHAPE_SLIDEFACE, i));
        if (!f || !visible(SHAPE_SLIDEFACE, i))
            continue;
        const int width = active(SHAPE_SLIDEFACE, i) ? 1 : 0;
        // Without a case there is no ground to clip against, so the whole slip surface is drawn
        // even when m_bDrawCorrect is set.
        const CShape* ground = cs ? cs->GetActiveShape(SHAPE_TOPOGRAPH, this) : nullptr;
        if (CSpSlideFace::m_bDrawCorrect && ground) {
            // only the part below the ground
            CShapeArray parts;
            f->CorrectSlideObj(ground, parts, false);
            parts.DrawSegment(dc, T, width);
            // The clipped pieces serve this one drawing and are deleted as soon as they are
            // painted.
            parts.DeleteAll();
        } else if (std::unique_ptr<CSlideDrawObj> obj(f->CreateDrawObj()); obj) {
            // The unique_ptr owns the temporary drawing object and frees it after this branch; a
            // null result leaves the surface undrawn.
            obj->Draw(dc, T, width, -1, -1);
        }
    }
    if (m_pSpecialPoint && m_pSpecialPoint->IsValidPoint()) {
        const QPointF d = T->LPtoDPF(*m_pSpecialPoint);
        dc->setPen(QPen(Qt::red, 1));
        // The square is 6 drawing units wide, centred on the point, and does not grow with the
        // scale.
        dc->drawRect(QRectF(d - QPointF(3, 3), QSizeF(6, 6)));
    }
    dc->restore();
}
