/*
 * Paints the splash picture and the About strip at run time from one shared slope drawing, so both
 * show the same motif at different sizes. DrawSlope works in fractions of the rectangle it is
 * given. As QPixmap is used, the GUI application object must exist before either function is
 * called.
 */
#include "AppArt.h"

#include "AppIdentity.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace {
// A slope profile with a circular slip surface: the picture the program is about.
void DrawSlope(QPainter& p, const QRectF& r, double arcShare) {
    QPainterPath ground;
    // Crest at 35 % of the height, toe at 75 %. In the splash rectangle (top 90, height 150) that
    // is y = 142.5 and y = 202.5.
    ground.moveTo(r.left(), r.top() + r.height() * 0.35);
    ground.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35);
    ground.lineTo(r.left() + r.width() * 0.70, r.top() + r.height() * 0.75);
    ground.lineTo(r.right(), r.top() + r.height() * 0.75);
    ground.lineTo(r.right(), r.bottom());
    ground.lineTo(r.left(), r.bottom());
    ground.closeSubpath();
    p.setPen(QPen(QColor(90, 70, 40), 2));
    p.setBrush(QColor(196, 170, 120));
    p.drawPath(ground);

    const QRectF circle(r.left() + r.width() * 0.25, r.top() - r.height() * 0.35, r.width() * 0.6,
                        r.height() * 1.2);
    p.setPen(QPen(QColor(200, 30, 30), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. From
    // 200 degrees the full sweep of 140 runs along the underside to 340; a share of 0.2 draws 28
    // degrees.
    p.drawArc(circle, 200 * 16, static_cast<int>(140 * 16 * arcShare));
}
} // namespace

QPixmap DrawSplashPicture() {
    QPixmap pixmap(420, 240);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(70, 110, 160));
    sky.setColorAt(1, QColor(200, 220, 235));
    // A new pixmap has undefined content, so the whole area is filled first.
    p.fillRect(pixmap.rect(), sky);
    DrawSlope(p, QRectF(0, 90, 420, 150), 1.0);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(26);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(20, 16, 380, 44), Qt::AlignLeft | Qt::AlignVCenter, GetProductName());
    font.setPointSize(12);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(22, 58, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + GetVersionText(2));
    return pixmap;
}

QPixmap DrawAboutStrip() {
    QPixmap strip(kAboutFrameWidth, kAboutFrameHeight * kAboutFrameCount);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kAboutFrameCount; ++i) {
        const QRectF frame(0, i * kAboutFrameHeight, kAboutFrameWidth, kAboutFrameHeight);
        p.fillRect(frame, QColor(191, 191, 191));
        // The slip arc grows from frame to frame.
        DrawSlope(p, frame.adjusted(4, 30, -4, -4), (i + 1) / double(kAboutFrameCount));
    }
    return strip;
}
