/*
 * Turns a drawing held in paper millimetres into painter calls and, through them, into a PDF. Fit
 * works out the scale and origin that centre the sheet on a device; CadPaint then walks the
 * elements in list order, resolves a pen for each and sends its coordinates through ToDevice, so
 * later elements cover earlier ones. Arcs and circles become point lists, while text is drawn by
 * transforming the painter. CadWritePdf paints into memory through CadPaintOnPage and touches the
 * file last.
 */
#include "CadRender.h"

#include <AtomicFile.h>

#include "InsAll3.h"

#include <QtCore/QBuffer>
#include <QtCore/QSizeF>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

CadViewport CadViewport::Fit(const QRectF& paper, const QRectF& device, double share) {
    CadViewport vp;
    // An empty rectangle on either side gives the default viewport (scale 1, origin 0, 0) instead
    // of a division by zero.
    if (paper.width() <= 0 || paper.height() <= 0 || device.width() <= 0 || device.height() <= 0)
        return vp;
    // The smaller ratio wins so that both sides fit. A 400 x 200 mm sheet on 800 x 600 pixels gets
    // min(2, 3) = 2; the origin becomes (0, 500), which puts the sheet's corners at (0, 500) and
    // (800, 100), centred with y flipped.
    vp.scale = share * std::min(device.width() / paper.width(), device.height() / paper.height());
    const QPointF c = device.center();
    vp.originX = c.x() - paper.center().x() * vp.scale;
    vp.originY = c.y() + paper.center().y() * vp.scale;
    return vp;
}

QColor CadColour(COLORREF c) {
    return QColor(CadRed(c), CadGreen(c), CadBlue(c));
}

namespace {
QPen PenOf(const CadDrawing& d, const CadElement& e, double scale) {
    const int at = d.EffectivePen(e);
    // An element without a usable pen is still drawn, in black and one pixel wide.
    if (at < 0) {
        QPen p(Qt::black);
        p.setWidthF(1.0);
        return p;
    }
    const CadPen& cp = d.pens[size_t(at)];
    const double width = std::max(1.0, cp.width * scale);
    QPen p(CadColour(cp.colour));
    // Flat caps keep dashes at their listed length; other caps would lengthen them by the pen's
    // own width.
    p.setWidthF(width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    // At 10 pixels per mm a 0.5 mm pen is 5 pixels wide, so a 3 mm dash is 30 pixels, or 6 in Qt's
    // units.
    if (cp.lineType != 0 && cp.dashes.size() >= 2) {
        QList<qreal> pattern;
        for (double mm : cp.dashes)
            pattern << std::max(1.0, mm * scale) / width; // Qt counts dashes in pen widths
        // Qt wants dash and gap in pairs, so an odd list repeats its last entry: 3, 1, 2 becomes
        // 3, 1, 2, 2.
        if (pattern.size() % 2)
            pattern << pattern.back();
        p.setDashPattern(pattern);
    }
    return p;
}

QPolygonF ArcPoints(const CadElement& e, const CadViewport& vp, bool full) {
    double sweep = 2 * std::numbers::pi;
    if (!full) {
        // The sweep is brought into the range above 0 up to a full turn, counter-clockwise. From
        // 270 to 90 degrees the difference is -180, which becomes 180; equal angles give a whole
        // circle.
        sweep = std::fmod(e.a1 - e.a0, 2 * std::numbers::pi);
        if (sweep <= 0)
            sweep += 2 * std::numbers::pi;
    }
    const double rpx = e.r * vp.scale;
    // about one segment per 2 pixels of arc, bounded (in floating point: a huge circle's pixel
    // count does not fit an int)
    const int n = int(std::clamp(std::ceil(sweep * std::fabs(rpx) / 2.0), 8.0, 2048.0));
    QPolygonF poly;
    poly.reserve(n + 1);
    for (int k = 0; k <= n; ++k) {
        const double a = e.a0 + sweep * k / n;
        poly << vp.ToDevice(e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a));
    }
    return poly;
}

} // namespace

void CadPaintText(QPainter& painter, const CadElement& e, const CadViewport& vp, const QColor& colour) {
    // The negated test also turns away a height that is not a number.
    if (e.text.isEmpty() || !(e.height > 0))
        return;
    const double px = e.height * vp.scale;
    if (px < 0.5)
        return;
    // A font of a fixed pixel size, scaled to the text's height: fractional sizes on every device.
    constexpr double kBase = 100.0;
    QFont font;
    font.setFamilies({QStringLiteral("MS Mincho"), QStringLiteral("Noto Serif CJK JP"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP")});
    font.setPixelSize(int(kBase));
    // glyphs straight from the character map: shaped alternates (the digits of a Latin run) have no
    // way back to their characters in a PDF's text
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    font.setKerning(false);
    const QFontMetricsF fm(font, painter.device());
    const double advance = fm.horizontalAdvance(e.text);
    // The width counts relative to the height, and zero or less means natural proportions. Height
    // 4 and width 2 at scale 10 give px = 40, sx = 0.2 and sy = 0.4.
    const double sx = (e.width > 0 ? e.width / e.height : 1.0) * px / kBase, sy = px / kBase;
    double x = 0;
    const int h = e.align & CAD_TA_HMASK;
    if (h == CAD_TA_CENTER)
        x = -advance / 2;
    else if (h == CAD_TA_RIGHT)
        x = -advance;
    // drawText places the baseline, so it goes one descent above the anchor for bottom alignment
    // and one ascent below it otherwise. Both offsets are in unscaled font units because the
    // painter's scale applies to them too.
    const double y = (e.align & CAD_TA_BOTTOM) ? -fm.descent() : fm.ascent();
    painter.save();
    painter.translate(vp.ToDevice(e.cx, e.cy));
    // Paper angles run counter-clockwise in radians, Qt's clockwise in degrees. Scaling must come
    // after this call: the glyphs are then stretched along their own axes before being turned, and
    // do not shear.
    painter.rotate(-e.angle * 180.0 / std::numbers::pi);
    painter.scale(sx, sy);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, y), e.text);
    painter.restore();
}

void CadPaint(QPainter& painter, const CadDrawing& d, const CadViewport& vp) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const CadElement& e : d.elements) {
        const QPen pen = PenOf(d, e, vp.scale);
        painter.setPen(pen);
        switch (e.kind) {
        case CadKind::Polyline:
        case CadKind::Line: {
            QPolygonF poly;
            poly.reserve(qsizetype(e.pts.size()));
            for (const CadPoint& p : e.pts)
                poly << vp.ToDevice(p.x, p.y);
            // A polyline through a single point would leave no mark, so it is drawn as a dot.
            if (poly.size() == 1)
                painter.drawPoint(poly[0]);
            else
                painter.drawPolyline(poly);
            break;
        }
        case CadKind::Arc:
        case CadKind::Circle:
            painter.drawPolyline(ArcPoints(e, vp, e.kind == CadKind::Circle));
            break;
        case CadKind::Text:
            CadPaintText(painter, e, vp, pen.color());
            break;
        }
    }
    painter.restore();
}

bool CadPaintOnPage(const CadDrawing& d, QPaintDevice* device) {
    QPainter painter;
    if (!device || !painter.begin(device))
        return false;
    const QRectF page(0, 0, device->width(), device->height());
    CadPaint(painter, d, CadViewport::Fit(QRectF(0, 0, d.paperWidth, d.paperHeight), page));
    // The result of end() counts as well, since a device may fail while finishing its output.
    return painter.end();
}

QString CadWritePdf(const CadDrawing& d, const QString& path) {
    // painted in memory and written in one step: a failed write leaves the old file
    QByteArray bytes;
    {
        // The inner block destroys the writer and the buffer before the bytes are changed below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(d.paperWidth, d.paperHeight), QPageSize::Millimeter));
        // Without margins the paintable page is the whole sheet, so Fit maps paper to page at
        // about 600 / 25.4 = 23.6 pixels per mm.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!CadPaintOnPage(d, &pdf))
            return QStringLiteral("%1 に書き込めません。").arg(path);
    }
    // the sheet's texts are searched and copied as the characters they show
    CInsAll3::MendPdfText(bytes);
    QString error;
    if (!CAtomicFile::WriteAll(path, bytes, &error))
        return QStringLiteral("%1 に書き込めません (%2)。").arg(path, error);
    return {};
}
