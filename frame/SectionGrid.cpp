#include "SectionGrid.h"

#include "UprightText.h"
#include "ViewInf.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kTick = 0.5; // m

// Keeps texts apart: a text is dropped when it touches one kept before it.
void DropTouching(std::vector<SUprightText>& texts, double gap) {
    std::vector<SUprightText> kept;
    for (const SUprightText& t : texts) {
        const QRectF box = t.box.adjusted(-gap, -gap, gap, gap);
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const SUprightText& k) { return k.box.intersects(box); }))
            kept.push_back(t);
    }
    texts = std::move(kept);
}

// Moves the texts by the least amount that brings their common box into the visible rectangle along
// one axis (x when horizontal); true when they had to move.
bool KeepInside(std::vector<SUprightText>& texts, const QRectF& visible, bool horizontal) {
    if (texts.empty() || visible.isEmpty())
        return false;
    QRectF all;
    for (const SUprightText& t : texts)
        all = all.isNull() ? t.box : all.united(t.box);
    const double pad = 2.0;
    const double lo = horizontal ? all.left() : all.top(), hi = horizontal ? all.right() : all.bottom();
    const double vlo = (horizontal ? visible.left() : visible.top()) + pad;
    const double vhi = (horizontal ? visible.right() : visible.bottom()) - pad;
    const double move = lo < vlo ? vlo - lo : hi > vhi ? std::max(vhi - hi, vlo - lo) : 0.0;
    if (move == 0.0)
        return false;
    for (SUprightText& t : texts)
        t.box.translate(horizontal ? QPointF(move, 0) : QPointF(0, move));
    return true;
}
} // namespace

void DrawSectionGrid(QPainter* dc, const ViewInf& T, const SSectionGrid& g) {
    if (!dc || g.nMode <= 0 || !(g.dGridX > 0.0) || !(g.dGridY > 0.0) || !(g.dLabelX > 0.0) ||
        !(g.dLabelY > 0.0))
        return;
    const double xmin = T.m_dXmin, xmax = T.m_dXmax, ymin = T.m_dYmin, ymax = T.m_dYmax;
    const QColor colour = T.m_bPaper == 1 ? QColor(64, 64, 64) : QColor(200, 200, 200);
    const QPen penA(colour, 1, Qt::SolidLine);
    QPen penB(colour, 0, Qt::DotLine);
    penB.setCosmetic(true);
    auto dp = [&T](double x, double y) { return T.LPtoDPF(CDPoint(x, y)); };

    dc->save();
    dc->setBackgroundMode(Qt::TransparentMode);
    dc->setPen(g.nMode == 2 ? penB : penA);
    ForEachGridValue(xmin, g.dGridX, xmax, true, [&](double x) {
        dc->drawLine(dp(x, ymin), g.nMode == 2 ? dp(x, ymax) : dp(x, ymin - kTick));
    });
    ForEachGridValue(ymin, g.dGridY, ymax, true, [&](double y) {
        dc->drawLine(dp(xmin, y), g.nMode == 2 ? dp(xmax, y) : dp(xmin - kTick, y));
    });

    dc->setPen(penA);
    dc->setBrush(Qt::NoBrush);
    if (g.nMode == 2) {
        const QPointF a = dp(xmin, ymax), b = dp(xmax, ymin);
        dc->drawRect(QRectF(a, b + QPointF(1, 1)).normalized());
    } else {
        const QPointF edge[3] = {dp(xmax, ymin), dp(xmin, ymin), dp(xmin, ymax)};
        dc->drawPolyline(edge, 3);
    }

    // Labels: dark on screen and paper. x labels level and centred under their ticks, y labels left
    // of the axis, each axis with its unit "(m)"; labels that would touch are left out, and when
    // the view is scrolled so that an axis is out of sight its labels stay at the window's edge.
    dc->setPen(QColor(64, 64, 64));
    const int k = T.GetFontMultiple();
    const double height = 12.0 * k, offset = 6.0 * k;
    const QString unit = QStringLiteral("(m)");
    std::vector<SUprightText> xs, ys;
    ForEachGridValue(xmin, g.dLabelX, xmax + 0.5, false, [&](double x) {
        xs.push_back(PlaceUprightText(*dc, dp(x, ymin - kTick), QString::number(x, 'f', 0), height,
                                      Qt::AlignHCenter | Qt::AlignTop, QPointF(0, offset / 3)));
    });
    ForEachGridValue(ymin, g.dLabelY, ymax + 0.5, false, [&](double y) {
        ys.push_back(PlaceUprightText(*dc, dp(xmin - kTick, y), QString::number(y, 'f', 0), height,
                                      Qt::AlignRight | Qt::AlignVCenter, QPointF(-offset / 2, 0)));
    });
    // the units close the rows: right of the last x label, above the top y label
    SUprightText ux = PlaceUprightText(*dc, dp(xmax, ymin - kTick), unit, height,
                                       Qt::AlignLeft | Qt::AlignTop, QPointF(offset, offset / 3));
    if (!xs.empty())
        ux.box.moveLeft(std::max(ux.box.left(), xs.back().box.right() + offset));
    SUprightText uy = PlaceUprightText(*dc, dp(xmin - kTick, ymax), unit, height,
                                       Qt::AlignRight | Qt::AlignBottom, QPointF(-offset / 2, -offset));
    if (!ys.empty()) {
        const QRectF top = ys.back().box;
        // whether higher values lie higher on the device
        const QTransform& d = dc->worldTransform();
        if (d.map(dp(xmin, ymax)).y() < d.map(dp(xmin, ymin)).y())
            uy.box.moveBottom(std::min(uy.box.bottom(), top.top() - offset / 3));
        else
            uy.box.moveTop(std::max(uy.box.top(), top.bottom() + offset / 3));
    }
    xs.push_back(ux);
    ys.push_back(uy);
    // the row and the column stay in sight; pinned to an edge they get a backing
    const bool pinX = KeepInside(xs, g.rcVisible, false);
    const bool pinY = KeepInside(ys, g.rcVisible, true);
    // the units stay in sight along their axes too
    std::vector<SUprightText> units{xs.back()}, unitsY{ys.back()};
    KeepInside(units, g.rcVisible, true);
    KeepInside(unitsY, g.rcVisible, false);
    xs.back() = units[0];
    ys.back() = unitsY[0];
    // the units first, so that a label gives way to them
    std::rotate(xs.rbegin(), xs.rbegin() + 1, xs.rend());
    std::rotate(ys.rbegin(), ys.rbegin() + 1, ys.rend());
    DropTouching(xs, offset / 2);
    DropTouching(ys, offset / 6);
    const QBrush back = QColor(255, 255, 255);
    for (const SUprightText& t : xs)
        DrawUprightText(*dc, t, pinX ? back : QBrush());
    for (const SUprightText& t : ys)
        DrawUprightText(*dc, t, pinY ? back : QBrush());
    dc->restore();
}
