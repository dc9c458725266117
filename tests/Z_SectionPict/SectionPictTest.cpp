// The section-picture window: the settings block, the window's objects and corner dragging.
#include "Archive.h"
#include "SectionPict.h"
#include "SectionPictWnd.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

namespace {
SPictureSettings Sample() {
    SPictureSettings s;
    s.strPath = QStringLiteral("C:/写真/断面.png");
    s.wParam1 = 1, s.wParam2 = 65535, s.nParam1 = -7, s.nParam2 = 80, s.dParam = 1.25;
    for (int i = 0; i < 4; ++i)
        s.x[i] = 10.5 * i, s.y[i] = -3.25 * i;
    return s;
}

QByteArray Write(SPictureSettings s) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    s.Serialize(ar);
    return buf.data();
}
} // namespace

TEST(PictureSettings, BlockRoundTripLayoutAndDamage) {
    const SPictureSettings s = Sample();
    const QByteArray bytes = Write(s);
    // after the path: 2 x uint16, 2 x int32, a double, 4 x 2 doubles
    EXPECT_EQ(Write(SPictureSettings()).size(), 1 + 2 * 2 + 2 * 4 + 8 + 8 * 8);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    CArchive ar(&in, CArchive::load);
    SPictureSettings back;
    back.Serialize(ar);
    EXPECT_EQ(back, s);

    // a path longer than 259 characters is written cut, and read back as written
    SPictureSettings longPath = s;
    longPath.strPath = QString(300, QLatin1Char('a'));
    QBuffer in2;
    in2.setData(Write(longPath));
    in2.open(QIODevice::ReadOnly);
    CArchive ar2(&in2, CArchive::load);
    back.Serialize(ar2);
    EXPECT_EQ(back.strPath.size(), 259);
    // a longer path in a file is cut when read, and the rest of the block still follows
    QBuffer raw;
    raw.open(QIODevice::WriteOnly);
    {
        CArchive w(&raw, CArchive::store);
        w << QString(300, QLatin1Char('b')) << uint16_t(3) << uint16_t(4) << int32_t(5) << int32_t(6) << 7.5;
        for (int i = 0; i < 8; ++i)
            w << double(i);
    }
    QBuffer in4;
    in4.setData(raw.data());
    in4.open(QIODevice::ReadOnly);
    CArchive ar4(&in4, CArchive::load);
    back.Serialize(ar4);
    EXPECT_EQ(back.strPath, QString(259, QLatin1Char('b')));
    EXPECT_EQ(back.nParam2, 6);
    EXPECT_EQ(back.y[3], 7.0);

    // a cut block throws and leaves the settings as they were
    SPictureSettings kept = Sample();
    QBuffer in3;
    in3.setData(bytes.left(bytes.size() - 5));
    in3.open(QIODevice::ReadOnly);
    CArchive ar3(&in3, CArchive::load);
    SPictureSettings target;
    target.nParam2 = 42;
    EXPECT_THROW(target.Serialize(ar3), CArchiveException);
    EXPECT_EQ(target.nParam2, 42);
    EXPECT_EQ(target.strPath, QString());
}

TEST(PictureWindow, ObjectsParametersAndCornerDragging) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("bg.png"));
    QImage bg(200, 100, QImage::Format_RGB32);
    bg.fill(QColor(0, 128, 0));
    ASSERT_TRUE(bg.save(png));

    Z_SECTIONPICT_SetTitle(QStringLiteral("イメージ ウィンドウ"));
    Z_SECTIONPICT_ClearObjects();
    Z_SECTIONPICT_CreateLine(3, 0, QColor(255, 255, 255));
    Z_SECTIONPICT_AddPoint(0, 0);
    Z_SECTIONPICT_AddPoint(100, 50);
    Z_SECTIONPICT_CreateLine(1, 3, QColor(0, 80, 255)); // never gets a point: dropped
    Z_SECTIONPICT_Commit();
    Z_SECTIONPICT_AddPoint(5, 5); // nothing open: ignored
    Z_SECTIONPICT_SetArea(0);
    Z_SECTIONPICT_SetDrawParam(100, 0, 0.0, png, 0, 0);
    bool closed = false;
    Z_SECTIONPICT_ShowPictWindow(nullptr, [&] { closed = true; });
    CSectionPictWnd* w = Z_SECTIONPICT_GetWindow();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Objects().size(), 1u);
    EXPECT_EQ(w->Objects()[0].points.size(), 2u);
    ASSERT_TRUE(w->HasPicture());
    // corners never set: the picture frames the objects from the area's left, keeping its aspect
    double x = 0, y = 0;
    Z_SECTIONPICT_GetCornerPosition(2, &x, &y);
    EXPECT_DOUBLE_EQ(x, 100.0);
    EXPECT_DOUBLE_EQ(y, 0.0); // 100 m wide, 50 m high from the top at 50

    // the picture is painted under the section
    w->resize(400, 300);
    const QImage shot = w->grab().toImage();
    shot.save(QStringLiteral(DVK_BINARY_DIR "/section_picture.png"));
    const QTransform t = w->WorldToClient();
    EXPECT_EQ(shot.pixelColor(t.map(QPointF(80, 10)).toPoint()), QColor(0, 128, 0));

    // dragging corner 1 moves it in world coordinates
    const QPointF from = t.map(QPointF(100, 50));
    const QPointF to = t.map(QPointF(90, 45));
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    Z_SECTIONPICT_GetCornerPosition(1, &x, &y);
    EXPECT_NEAR(x, 90.0, 0.5);
    EXPECT_NEAR(y, 45.0, 0.5);

    int n1 = 0, n2 = 0;
    double d = 0;
    QString path;
    uint16_t w1 = 9, w2 = 9;
    Z_SECTIONPICT_GetDrawParam(&n1, &n2, &d, &path, &w1, &w2);
    EXPECT_EQ(n1, 100);
    EXPECT_EQ(path, png);
    EXPECT_EQ(w1, 0);

    w->close();
    EXPECT_TRUE(closed);
    Z_SECTIONPICT_ClosePictWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(Z_SECTIONPICT_GetWindow(), nullptr);
}
