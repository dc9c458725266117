#include "SectionGrid.h"

#include "ViewInf.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace {
constexpr double kTick = 0.5; // m

// Writes text ending at a logical point, shifted by (dx, dy) logical units in the page's visual
// directions and turned by angle degrees counter-clockwise as the page is seen. The text is set
// upright whatever the painter's y direction.
void DrawLabel(QPainter* dc, const QPointF& at, double dx, double dy, double angle, int height,
               const QString& text) {
    const QTransform t = dc->worldTransform();
    const double unit = std::sqrt(std::fabs(t.determinant()));
    const QPointF device = t.map(at) + QPointF(dx * unit, dy * unit);
    dc->save();
    dc->resetTransform();
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * unit))));
    dc->setFont(font);
    dc->translate(device);
    dc->rotate(-angle);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    dc->drawText(QPointF(-width, 0.0), text); // right-aligned at the point, on its baseline
    dc->restore();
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

    dc->setPen(QColor(colour));
    const int k = T.GetFontMultiple();
    const bool paper = T.m_bPaper == 1;
    const double offset = paper ? -6.0 * k : 6.0 * k;
    ForEachGridValue(xmin, g.dLabelX, xmax + 0.5, false, [&](double x) {
        DrawLabel(dc, dp(x, ymin - kTick), -std::fabs(offset), 0.0, paper ? 270.0 : 90.0, 12 * k,
                  QString::asprintf("%4.0lf", x));
    });
    // y labels: moved up by the offset as the device sees it (down on paper, where it is negative)
    ForEachGridValue(ymin, g.dLabelY, ymax + 0.5, false, [&](double y) {
        DrawLabel(dc, dp(xmin - kTick, y), 0.0, -offset, 0.0, 12 * k, QString::asprintf("%4.0lf", y));
    });
    dc->restore();
}
