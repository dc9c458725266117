// Drawing of the shapes and the site through a ViewInf onto any QPainter (screen, printer, image).
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "ViewInf.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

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

void CShape::Draw(QPainter* dc, const ViewInf* T, int highlight, int, int) const {
    if (!dc || !T)
        return;
    dc->save();
    dc->setPen(QPen(DrawColor(), highlight > 0 ? 3 : 1));
    dc->setBrush(Qt::NoBrush);
    dc->drawPath(LinePath(*this, T));
    dc->restore();
}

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
    Draw(dc, T, flag, -1, -1);
}

void CShapeArray::DrawSegment(QPainter* dc, const ViewInf* T, int flag) const {
    for (const CShape* s : m_aShapes)
        if (s)
            s->DrawSegment(dc, T, flag);
}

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
            path.closeSubpath();
            dc->fillPath(path, poly->DrawColor());
            dc->setPen(QPen(KindColor(SHAPE_STRATUMLINE), 1));
            dc->drawPath(path);
            if (CSpStratum::m_bShowName && poly->GetPropPtr()) {
                const CDPoint in = poly->CalcInnerPoint();
                if (in.IsValidPoint())
                    dc->drawText(T->LPtoDPF(in), poly->GetPropString(0));
            }
        }
    }
    for (int kind : {SHAPE_STRATUMLINE, SHAPE_WATERLEVEL, SHAPE_TOPOGRAPH, SHAPE_BORING, SHAPE_OVERLOAD}) {
        for (int i = 0; i < GetShapeSize(kind); ++i) {
            const CShape* s = GetShape(kind, i);
            if (!s || !visible(kind, i))
                continue;
            const bool hilite =
                m_bHilight && (!cs || cs->GetInputScreen()) && kind == m_nEditKind && i == m_aEditIndex[kind];
            if (kind == SHAPE_BORING) {
                const auto* b = static_cast<const CSpBoring*>(s);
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
        const CShape* ground = cs ? cs->GetActiveShape(SHAPE_TOPOGRAPH, this) : nullptr;
        if (CSpSlideFace::m_bDrawCorrect && ground) {
            // only the part below the ground
            CShapeArray parts;
            f->CorrectSlideObj(ground, parts, false);
            parts.DrawSegment(dc, T, width);
            parts.DeleteAll();
        } else if (std::unique_ptr<CSlideDrawObj> obj(f->CreateDrawObj()); obj) {
            obj->Draw(dc, T, width, -1, -1);
        }
    }
    if (m_pSpecialPoint && m_pSpecialPoint->IsValidPoint()) {
        const QPointF d = T->LPtoDPF(*m_pSpecialPoint);
        dc->setPen(QPen(Qt::red, 1));
        dc->drawRect(QRectF(d - QPointF(3, 3), QSizeF(6, 6)));
    }
    dc->restore();
}
