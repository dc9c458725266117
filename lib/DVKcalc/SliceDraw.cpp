// Painting of a slice list (outlines and the labels of the slice display).
#include "SliceList.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <cmath>

namespace {

QString Num(const char* label, double v, int decimals) {
    return QString::fromUtf8(label) + QString::number(v, 'f', decimals);
}

} // namespace

void CSliceList::Draw(QPainter& painter, const QTransform& toDevice, const SHOWINFO& flags,
                      int fontPx) const {
    if (!flags.flags[0] || m_aSlices.empty())
        return;
    painter.save();
    painter.setTransform(QTransform());
    QFont font = painter.font();
    font.setPixelSize(std::max(1, fontPx));
    painter.setFont(font);
    const double lineH = fontPx * 1.2;
    auto dev = [&](double x, double y) { return toDevice.map(QPointF(x, y)); };
    auto text = [&](QPointF at, int row, const QString& s) {
        painter.drawText(at + QPointF(2, row * lineH), s);
    };

    painter.setPen(QPen(Qt::darkGreen, 0));
    for (int i = 0; i < (int)m_aSlices.size(); ++i) {
        const CSlice& s = m_aSlices[i];
        const CSliceCore& c = s.Core();
        QPolygonF outline;
        outline << dev(c.xL, c.yBotL) << dev(c.xL, c.yTopL) << dev(c.xR, c.yTopR) << dev(c.xR, c.yBotR);
        painter.drawPolyline(outline);
        const QPointF g = dev(c.Gx, c.Gy);
        const QPointF base = dev(c.Ax, c.Ay);
        int row = 0;
        if (flags.flags[4])
            text(dev(0.5 * (c.xL + c.xR), 0.5 * (c.yTopL + c.yTopR)), -1, QString::number(i + 1));
        for (int k = 0; k < s.GetTisoCount(); ++k) {
            const CSliceLayer& l = s.GetLayer(k);
            const QPointF at = dev(l.dGx, l.dGy);
            int r = 0;
            if (flags.flags[1])
                text(at, r++, Num("A ", l.dArea, 2));
            if (flags.flags[2])
                text(at, r++, Num("γ", l.dGamma, 2));
            if (flags.flags[3])
                text(at, r++, Num("W ", l.dWeight, 2));
            if (flags.flags[8])
                painter.drawEllipse(at, 2.0, 2.0);
        }
        if (flags.flags[8]) {
            painter.drawEllipse(g, 3.0, 3.0);
            painter.drawEllipse(base, 3.0, 3.0);
        }
        if (flags.flags[5])
            text(base, row++, Num("α", c.alpha * 180.0 / 3.1415926536, 3));
        if (flags.flags[6] || flags.flags[7]) {
            double C, phi;
            const bool ok = GetCF(i, C, phi);
            if (flags.flags[6])
                text(base, row++, ok ? Num("Ｃ", C, 3) : QStringLiteral("Ｃ?"));
            if (flags.flags[7])
                text(base, row++, ok ? Num("φ", phi, 3) : QStringLiteral("φ?"));
        }
        if (flags.flags[9])
            text(base, row++, Num("L ", c.l, 3));
        if (flags.flags[10])
            text(base, row++, Num("U", s.GetU(), 3));
        if (flags.flags[11]) {
            for (int j = 0; j < s.GetDEVYsize(); ++j) {
                const dvkcalc::CDPoint2 p = s.GetPointLeft(j);
                text(dev(p.x, p.y), 0, Num("X", p.x, 3) + QLatin1Char(' ') + Num("Y", p.y, 3));
            }
        }
    }
    painter.restore();
}
