// Drawing and mouse editing of the repeated-arc settings and results (CRepeatList).
#include "RepeatList.h"

#include "ArcCase.h"
#include "UprightText.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The colours here are fixed, while those of the pass lines and not-lines are the members
// m_crPassLine and m_crNotLine, used in Draw.
const QColor kRangeColor(0, 0, 255);
const QColor kMeshColor(160, 0, 160);
const QColor kContourColor(230, 120, 0);
const QColor kArcColor(128, 128, 128);
const QColor kMarkedColor(255, 0, 0);

// Lines keep their width in device pixels on screen and on paper.
QPen DevicePen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(c, width, style);
    pen.setCosmetic(true);
    return pen;
}

bool Valid(double v) {
    return IsRepValue(v);
}

bool ValidPoint(double x, double y) {
    return Valid(x) && Valid(y);
}

// Logical units per device pixel of the painter (marks keep their device size).
double PixelUnit(const QPainter& p) {
    // The root of the determinant is the length scale of the painter: a scale of 2 in both
    // directions gives determinant 4, root 2 and so 0.5 logical units per pixel. The absolute
    // value allows for a mirrored axis, and a singular transform falls back to 1 rather than
    // dividing by zero.
    const double det = std::sqrt(std::fabs(p.worldTransform().determinant()));
    return det > 0.0 ? 1.0 / det : 1.0;
}

// The position is already in painter coordinates, so callers map world points through T first. A
// filled mark takes the pen's colour, not the brush; a hollow one is an outline as long as the
// caller keeps Qt::NoBrush.
void DrawMark(QPainter& p, const QPointF& at, double halfPx, bool filled) {
    const double h = halfPx * PixelUnit(p);
    const QRectF r(at.x() - h, at.y() - h, 2 * h, 2 * h);
    if (filled)
        p.fillRect(r, p.pen().color());
    else
        p.drawRect(r);
}

void DrawCross(QPainter& p, const QPointF& at, double halfPx) {
    const double h = halfPx * PixelUnit(p);
    p.drawLine(QPointF(at.x() - h, at.y() - h), QPointF(at.x() + h, at.y() + h));
    p.drawLine(QPointF(at.x() - h, at.y() + h), QPointF(at.x() + h, at.y() - h));
}

// A whole circle of the world as a polygon of the painter.
void DrawCircle(QPainter& p, const QTransform& T, double cx, double cy, double r) {
    // Written as a negation so that NaN is refused along with zero, negative and missing radii;
    // callers can therefore pass a radius that was never set.
    if (!(r > 0.0))
        return;
    QPolygonF poly;
    constexpr int n = 96;
    // The loop runs to n inclusive, so point 97 repeats the first and closes the polyline. Each
    // point goes through T by itself, which stays correct when the axes are scaled differently.
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        poly << T.map(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    p.drawPolyline(poly);
}

// The slip arc of a computed circle: the lower arc between its ground ends.
void DrawSlipArc(QPainter& p, const QTransform& T, const CRepMeshPoint& a) {
    if (!ValidPoint(a.m_dX, a.m_dY) || !(a.m_dR > 0.0) || !ValidPoint(a.m_dXl, a.m_dYl) ||
        !ValidPoint(a.m_dXr, a.m_dYr))
        return;
    // The sweep from the left end to the right end must pass the lowest point at -pi/2, so the
    // left angle is brought to or below it and the right angle to or above it. With the ends level
    // with the centre, atan2 gives pi and 0; the left becomes -pi and the sweep -pi to 0 is the
    // lower half. Without the turn it would run over the top of the circle.
    constexpr double bottom = -std::numbers::pi / 2;
    double al = std::atan2(a.m_dYl - a.m_dY, a.m_dXl - a.m_dX);
    double ar = std::atan2(a.m_dYr - a.m_dY, a.m_dXr - a.m_dX);
    if (al > bottom)
        al -= 2.0 * std::numbers::pi;
    if (ar < bottom)
        ar += 2.0 * std::numbers::pi;
    QPolygonF poly;
    constexpr int n = 64;
    for (int i = 0; i <= n; ++i) {
        const double t = al + (ar - al) * i / n;
        poly << T.map(QPointF(a.m_dX + a.m_dR * std::cos(t), a.m_dY + a.m_dR * std::sin(t)));
    }
    p.drawPolyline(poly);
}

// Kind 3 has no centre grid, because its circles follow from two pass points and a radius.
// OnLButtonUp relies on this check too, so that missing corners are never swapped.
bool HasMesh(const CArcSetRadius& s) {
    return s.GetKind() != 3 && ValidPoint(s.m_dXs, s.m_dYs) && ValidPoint(s.m_dXe, s.m_dYe);
}

// The handles of a setting that the mouse can drag: pointers to their x and y values.
std::vector<std::pair<double*, double*>> Handles(CArcSet* set) {
    // The pointers lead into the setting itself, so writing through them edits it; they are good
    // only while the setting exists. A null setting gives an empty list, which lets callers pass a
    // failed lookup straight in.
    std::vector<std::pair<double*, double*>> h;
    if (!set)
        return h;
    if (set->GetSettingKind() == CArcSet::kindArc) {
        auto* s = static_cast<CArcSetRadius*>(set);
        // The four corners are made of only four values, so dragging one corner also moves its two
        // neighbours and the range stays a rectangle.
        if (s->GetKind() != 3)
            h = {{&s->m_dXs, &s->m_dYs},
                 {&s->m_dXe, &s->m_dYs},
                 {&s->m_dXe, &s->m_dYe},
                 {&s->m_dXs, &s->m_dYe}};
        // The first point belongs to kinds 3 and 4, the second to kinds 2 and up. Both come after
        // the corners, which decides ties in OnLButtonDown.
        if (s->GetKind() == 3 || s->GetKind() == 4)
            h.push_back({&s->m_dX1, &s->m_dY1});
        if (s->GetKind() >= 2)
            h.push_back({&s->m_dX2, &s->m_dY2});
    } else if (set->GetSettingKind() == CArcSet::kindNotLine ||
               set->GetSettingKind() == CArcSet::kindPassLine) {
        auto* l = static_cast<CArcNotLine*>(set);
        h = {{&l->m_ptStart.x, &l->m_ptStart.y}, {&l->m_ptEnd.x, &l->m_ptEnd.y}};
    }
    return h;
}

void DrawLine(QPainter& p, const QTransform& T, const CArcNotLine& l, const QColor& c) {
    if (!l.IsComplete())
        return;
    p.setPen(DevicePen(c, 2));
    const QPointF a = T.map(QPointF(l.m_ptStart.x, l.m_ptStart.y));
    const QPointF b = T.map(QPointF(l.m_ptEnd.x, l.m_ptEnd.y));
    p.drawLine(a, b);
    DrawMark(p, a, 2, true);
    DrawMark(p, b, 2, true);
}

// The centre range: the mesh outline and its centres, the pass points or the passing range, and a
// preview of the radii of its circles.
void DrawRange(QPainter& p, const QTransform& T, const CArcSetRadius& s, bool child) {
    p.setPen(DevicePen(kRangeColor, 1, child ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const int kind = s.GetKind();
    if (HasMesh(s)) {
        const QPointF a = T.map(QPointF(s.m_dXs, s.m_dYs));
        const QPointF b = T.map(QPointF(s.m_dXe, s.m_dYe));
        // Only two opposite corners are mapped and the other two are combined from their
        // coordinates, which gives the true outline as long as T does not rotate.
        p.drawPolygon(QPolygonF() << a << QPointF(b.x(), a.y()) << b << QPointF(a.x(), b.y()));
        const double half = s.m_nHalfPitch ? 0.5 : 1.0;
        const double dx = s.m_dXp * half, dy = s.m_dYp * half;
        if (dx > 0.0 && dy > 0.0) {
            // Both ends of the range count as centres: 0 to 10 in steps of 2 gives 6. The 1e-9
            // keeps the last centre when rounding leaves the quotient just short, as 0.3 / 0.1
            // does. The counts stay double so that a tiny pitch cannot overflow an int before the
            // density check.
            const double nx = std::floor((s.m_dXe - s.m_dXs) / dx + 1e-9) + 1;
            const double ny = std::floor((s.m_dYe - s.m_dYs) / dy + 1e-9) + 1;
            // a mesh too dense to show is left as its outline
            if (nx > 0 && ny > 0 && nx * ny <= 10000)
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                        DrawMark(p, T.map(QPointF(s.m_dXs + i * dx, s.m_dYs + j * dy)), 1, true);
        }
    }
    // A child range shows just its dashed outline and centres; pass points and preview circles are
    // drawn for full ranges only.
    if (child)
        return;
    // Without a mesh the middle centre is set to the missing value, so the ValidPoint tests below
    // skip the previews that need it.
    const RepPoint c{HasMesh(s) ? 0.5 * (s.m_dXs + s.m_dXe) : DVK_NODATA,
                     HasMesh(s) ? 0.5 * (s.m_dYs + s.m_dYe) : DVK_NODATA};
    const bool p1 = ValidPoint(s.m_dX1, s.m_dY1), p2 = ValidPoint(s.m_dX2, s.m_dY2);
    if ((kind == 2 && p2) || (kind == 3 && p1 && p2)) {
        if (p1 && kind == 3)
            DrawCross(p, T.map(QPointF(s.m_dX1, s.m_dY1)), 4);
        DrawCross(p, T.map(QPointF(s.m_dX2, s.m_dY2)), 4);
    }
    if (kind == 4 && p1 && p2) {
        p.setPen(DevicePen(kRangeColor, 3));
        p.drawLine(T.map(QPointF(s.m_dX1, s.m_dY1)), T.map(QPointF(s.m_dX2, s.m_dY2)));
    }
    // radii preview: the first and the last circle of the range about its middle centre
    p.setPen(DevicePen(kRangeColor, 1, Qt::DotLine));
    // Kind 1 matches no branch and gets no preview circle.
    if (kind == 0 && ValidPoint(c.x, c.y)) {
        DrawCircle(p, T, c.x, c.y, s.m_dRs);
        DrawCircle(p, T, c.x, c.y, s.m_dRe);
    } else if (kind == 2 && ValidPoint(c.x, c.y) && p2) {
        DrawCircle(p, T, c.x, c.y, std::hypot(s.m_dX2 - c.x, s.m_dY2 - c.y));
    } else if (kind == 3 && p1 && p2) {
        // the circles through both pass points with their centres above the chord
        const double hx = 0.5 * (s.m_dX1 + s.m_dX2), hy = 0.5 * (s.m_dY1 + s.m_dY2);
        // A circle through both points has its centre on the perpendicular bisector of the chord,
        // at d = sqrt(r^2 - (len/2)^2) from its middle. For points (0,0) and (8,0) and r = 5, d is
        // 3 and the centre (4,3).
        const double len = std::hypot(s.m_dX2 - s.m_dX1, s.m_dY2 - s.m_dY1);
        if (len > 0.0)
            for (double r : {s.m_dRs, s.m_dRe}) {
                // A radius below half the chord cannot reach both points and would put a negative
                // number under the root; the negated test also drops NaN.
                if (!(r >= 0.5 * len))
                    continue;
                const double d = std::sqrt(r * r - 0.25 * len * len);
                double nx = -(s.m_dY2 - s.m_dY1) / len, ny = (s.m_dX2 - s.m_dX1) / len;
                // The unit normal is turned upwards, so the order of the two points does not
                // matter. Only for a vertical chord, where ny is 0, does the side still follow
                // that order.
                if (ny < 0) {
                    nx = -nx;
                    ny = -ny;
                }
                DrawCircle(p, T, hx + d * nx, hy + d * ny, r);
            }
    } else if (kind == 4 && ValidPoint(c.x, c.y) && p1 && p2) {
        // The two circles touch the ends of the passing range, so they bound the radii that cross
        // it from the middle centre.
        DrawCircle(p, T, c.x, c.y, std::hypot(s.m_dX1 - c.x, s.m_dY1 - c.y));
        DrawCircle(p, T, c.x, c.y, std::hypot(s.m_dX2 - c.x, s.m_dY2 - c.y));
    }
}

// The result mesh of one centre range in the key's display style.
void DrawMesh(QPainter& p, const QTransform& T, CRepMesh& mesh, const CRepeateKey& key, bool contours,
              int fontPx) {
    // styleMarked leaves out the centre marks; the marked arc itself comes from DrawResults, after
    // all meshes.
    const int style = key.m_nStyle;
    if (style != CRepeateKey::styleMarked) {
        p.setPen(DevicePen(kMeshColor, 1));
        for (int i = 0; i < mesh.GetNodeCount(); ++i)
            DrawMark(p, T.map(QPointF(mesh.GetNode(i).x, mesh.GetNode(i).y)), 1.5, true);
    }
    if (style == CRepeateKey::styleArcs || style == CRepeateKey::styleTypicalArcs) {
        p.setPen(DevicePen(kArcColor, 1));
        // The list only borrows the arcs, which the mesh owns. The refined arc is included when
        // there is one, and arcs whose display flag is 0 are skipped.
        std::vector<CRepMeshPoint*> arcs;
        mesh.CollectPoints(arcs);
        for (const CRepMeshPoint* a : arcs)
            if (a->m_nDisp)
                DrawSlipArc(p, T, *a);
    }
    // Typical values and contours belong to a centre grid, which a mesh of kind 3 does not have.
    if (key.IsTypicalStyle() && mesh.GetKind() != 3) {
        p.setPen(DevicePen(Qt::black, 1));
        // a label that would cover one already written, or come closer to it than a quarter of its height,
        // is left out (nodes closer than a label), so that each stays legible on its own
        std::vector<QRectF> written;
        for (int i = 0; i < mesh.GetNodeCount(); ++i) {
            const CRepMeshNode& n = mesh.GetNode(i);
            if (!Valid(n.dTypical))
                continue;
            const SUprightText label =
                PlaceUprightText(p, T.map(QPointF(n.x, n.y)), QString::number(n.dTypical, 'f', 3),
                                 fontPx * 0.8, Qt::AlignLeft | Qt::AlignBottom, QPointF(2, -1));
            // Only the new label is widened by the gap, which is enough to keep the distance: a
            // box 12 high is tested with 3 more on each side. Nodes are taken in grid order, so
            // the earlier label stays.
            const double gap = label.box.height() / 4;
            const QRectF room = label.box.adjusted(-gap, -gap, gap, gap);
            if (std::any_of(written.begin(), written.end(),
                            [&](const QRectF& b) { return b.intersects(room); }))
                continue;
            // Only labels that are really drawn are recorded; one left out does not block those
            // after it.
            written.push_back(label.box);
            DrawUprightText(p, label);
        }
        if (contours) {
            // contours are not stored with the results: they are made again when missing
            if (mesh.GetContourArray().empty())
                mesh.CreateContour(&key);
            // A contour array that is not empty is drawn as it stands, so code that changes the
            // typical values must also call CreateContour, or the old lines stay on screen.
            p.setPen(DevicePen(kContourColor, 2));
            for (const CContour& c : mesh.GetContourArray()) {
                QPolygonF poly;
                for (const RepPoint& q : c.pts)
                    poly << T.map(QPointF(q.x, q.y));
                p.drawPolyline(poly);
            }
        }
    }
}

} // namespace

// Paints from the bottom up: active range, pass lines and not-lines, the setting being edited,
// then the results. A null arcCase means the active one; if there is none either, only a setting
// under editing can appear.
void CRepeatList::Draw(QPainter& painter, const QTransform& T, CArcCase* arcCase, int fontPx) {
    CArcCase* a = arcCase ? arcCase : m_pActiveArcCase;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    CArcSetRadius* active = a ? GetActiveArcset(a) : nullptr;
    if (active)
        DrawRange(painter, T, *active, false);
    if (a) {
        for (int i = 0; i < GetActivePassLineSize(a); ++i)
            if (const CArcNotLine* l = GetActivePassLine(i, a))
                DrawLine(painter, T, *l, m_crPassLine);
        for (int i = 0; i < GetActiveNotLineSize(a); ++i)
            if (const CArcNotLine* l = GetActiveNotLine(i, a))
                DrawLine(painter, T, *l, m_crNotLine);
    }
    // the setting under mouse editing, with its handles
    if (m_bRangeEditing) {
        // The lookup can come back null; then neither branch draws and Handles returns an empty
        // list.
        CArcSet* edited = GetSettingObjectPtr(m_nCurKind, m_nCurIndex);
        if (edited && edited->GetSettingKind() == CArcSet::kindArc) {
            // The active range has already been drawn above and needs only its handles.
            if (edited != active)
                DrawRange(painter, T, *static_cast<CArcSetRadius*>(edited), false);
        } else if (edited) {
            // Whatever is not kindArc is cast to CArcNotLine here, so a new kind of setting needs
            // its own branch before this one.
            DrawLine(painter, T, *static_cast<CArcNotLine*>(edited),
                     m_nCurKind == CArcSet::kindPassLine ? m_crPassLine : m_crNotLine);
        }
        painter.setPen(DevicePen(Qt::black, 1));
        for (const auto& [x, y] : Handles(edited))
            if (ValidPoint(*x, *y))
                DrawMark(painter, T.map(QPointF(*x, *y)), 3, false);
    }
    // the working results
    if (a && a->GetResultMesh()) {
        // The mark held by the mesh goes before the point selected in the arc case, which serves
        // only when the mesh has none.
        CRepMeshPoint* marked =
            a->GetResultMesh()->m_pMarked ? a->GetResultMesh()->m_pMarked : a->GetCurrentSelectPoint();
        DrawResults(painter, T, *a->GetResultMesh(), a->GetChildReps(), a->GetKey(), active, marked, fontPx);
    }
    painter.restore();
}

// Paints the parent mesh, then each child's range and mesh, and last the marked arc, so that no
// other arc hides it. The marked arc is passed separately and need not come from the mesh given.
void CRepeatList::DrawResults(QPainter& painter, const QTransform& T, CRepMesh& mesh,
                              const CRepeatArray* children, const CRepeateKey& key,
                              const CArcSetRadius* active, const CRepMeshPoint* marked, int fontPx) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    DrawMesh(painter, T, mesh, key, true, fontPx);
    if (children)
        for (int i = 0; i < children->GetSize(); ++i) {
            if (const CArcSetRadius* set = children->GetSet(i))
                DrawRange(painter, T, *set, true);
            // a child is contoured with the active set when it shares its reference value
            const bool same =
                active && children->GetSet(i) && children->GetSet(i)->m_dRefValue == active->m_dRefValue;
            // Set and mesh of a child share the index i, and either may be null. Without an active
            // set no child is contoured; its typical values are still written if the style asks
            // for them.
            if (CRepMesh* m = children->GetMesh(i))
                DrawMesh(painter, T, *m, key, same, fontPx);
        }
    if (marked) {
        painter.setPen(DevicePen(kMarkedColor, 2));
        DrawSlipArc(painter, T, *marked);
    }
    painter.restore();
}

// Selects the setting that the mouse calls below work on. A kind and index without a setting leave
// editing off, and a drag in progress is dropped because its pointers lead into the former
// setting.
void CRepeatList::BeginRangeEdit(int kind, int index) {
    m_nCurKind = kind;
    m_nCurIndex = index;
    m_bRangeEditing = GetSettingObjectPtr(kind, index) ? TRUE : FALSE;
    m_pDragX = m_pDragY = nullptr;
}

bool CRepeatList::OnLButtonDown(const QTransform& T, RepPoint world) {
    m_pDragX = m_pDragY = nullptr;
    m_bDragMoved = false;
    if (!m_bRangeEditing)
        return false;
    // Distances are measured after mapping through T, so the grab range stays the same on screen
    // at every zoom.
    const QPointF at = T.map(QPointF(world.x, world.y));
    double best = kGrabPixels;
    for (const auto& [x, y] : Handles(GetSettingObjectPtr(m_nCurKind, m_nCurIndex))) {
        if (!ValidPoint(*x, *y))
            continue;
        const QPointF h = T.map(QPointF(*x, *y));
        const double d = std::hypot(h.x() - at.x(), h.y() - at.y());
        // The nearest handle within kGrabPixels wins, the limit itself included. On equal
        // distances the later handle is taken, so a pass point lying on a corner is picked before
        // the corner.
        if (d <= best) {
            best = d;
            m_pDragX = x;
            m_pDragY = y;
        }
    }
    if (!m_pDragX)
        return false;
    // Handle and mouse positions at the press are both kept, so OnMouseMove can work from the
    // start of the drag and no rounding adds up.
    m_dragOrig = {*m_pDragX, *m_pDragY};
    m_dragFrom = world;
    return true;
}

bool CRepeatList::OnMouseMove(RepPoint world, bool snapped) {
    if (!m_pDragX)
        return false;
    // A snapped point is taken over exactly. Otherwise the handle keeps its offset from the mouse:
    // a handle at (10,5) grabbed at (10.2,5.1) and moved to (12.2,5.1) lands on (12,5) instead of
    // jumping to the cursor.
    if (snapped) {
        *m_pDragX = world.x;
        *m_pDragY = world.y;
    } else {
        *m_pDragX = m_dragOrig.x + (world.x - m_dragFrom.x);
        *m_pDragY = m_dragOrig.y + (world.y - m_dragFrom.y);
    }
    // Once set, the flag stays set for the rest of the drag, so a handle brought back to its start
    // still counts as moved.
    m_bDragMoved = m_bDragMoved || *m_pDragX != m_dragOrig.x || *m_pDragY != m_dragOrig.y;
    return true;
}

// Ends the drag and returns true only if the handle was moved, not for a mere click on it.
bool CRepeatList::OnLButtonUp() {
    if (!m_pDragX)
        return false;
    m_pDragX = m_pDragY = nullptr;
    // a corner dragged past the opposite one: the mesh keeps its starts before its ends
    if (auto* s = dynamic_cast<CArcSetRadius*>(GetSettingObjectPtr(m_nCurKind, m_nCurIndex));
        s && HasMesh(*s)) {
        // The x and y pairs are put in order independently: with a range of 0 to 10, a start
        // dragged to 12 leaves 12 and 10, which become 10 and 12. Lines and a vanished setting
        // give a null cast and are passed over.
        if (s->m_dXs > s->m_dXe)
            std::swap(s->m_dXs, s->m_dXe);
        if (s->m_dYs > s->m_dYe)
            std::swap(s->m_dYs, s->m_dYe);
    }
    const bool moved = m_bDragMoved;
    m_bDragMoved = false;
    return moved;
}
