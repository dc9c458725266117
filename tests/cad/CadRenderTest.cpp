// The painting path: offscreen image, PDF (rasterised with pdftoppm) and the preview widget.
#include "CadFixture.h"

#include <CadRender.h>
#include <CadView.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

#include <gtest/gtest.h>

#include <memory>

namespace {
bool Dark(QRgb p) {
    return qRed(p) < 160 && qGreen(p) < 160 && qBlue(p) < 160;
}
bool Red(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 150 && qBlue(p) < 150;
}

// Share of the columns x0..x1 with ink near row y, and the number of gaps between ink runs.
std::pair<double, int> Coverage(const QImage& img, int y, int x0, int x1, bool (*ink)(QRgb)) {
    int inked = 0, gaps = 0;
    bool last = true;
    for (int x = x0; x <= x1; ++x) {
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy)
            any = any || ink(img.pixel(x, y + dy));
        inked += any;
        gaps += last && !any;
        last = any;
    }
    return {double(inked) / (x1 - x0 + 1), gaps};
}

QRect InkBox(const QImage& img, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool DarkNear(const QImage& img, int x, int y, int r = 2) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (Dark(img.pixel(x + dx, y + dy)))
                return true;
    return false;
}
} // namespace

// A4 at 4 pixels per mm: paper (x, y) mm lies on pixel (4x, 840 - 4y).
TEST(CadRender, OffscreenImageShowsFramePensAndRotatedText) {
    CZ_Orv5Gen6 c;
    BuildRenderSheet(c);
    QImage img(1188, 840, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CadPaint(p, c.Drawing(), CadViewport::Fit(QRectF(0, 0, 297, 210), QRectF(img.rect())));
    }
    if (const QByteArray out = qgetenv("DVK_CAD_RENDER_OUT"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));

    // the frame: paper x 18.5 to 278.5, y 15 to 195
    for (auto [x, y] : {std::pair{594, 60}, {594, 780}, {74, 420}, {1114, 420}, {74, 60}})
        EXPECT_TRUE(DarkNear(img, x, y)) << x << "," << y;
    EXPECT_FALSE(DarkNear(img, 594, 70, 3));
    // dashed (5, 1) red at paper y 145: long dashes, short gaps
    const auto [dashShare, dashGaps] = Coverage(img, 260, 200, 980, Red);
    EXPECT_GT(dashShare, 0.70);
    EXPECT_LT(dashShare, 0.92);
    EXPECT_GE(dashGaps, 25);
    // dotted (1, 1) black at paper y 125: half ink, many gaps
    const auto [dotShare, dotGaps] = Coverage(img, 340, 200, 980, Dark);
    EXPECT_GT(dotShare, 0.35);
    EXPECT_LT(dotShare, 0.65);
    EXPECT_GE(dotGaps, 70);
    // text rotated by 90 degrees from its bottom-left anchor at pixel (274, 660): it runs upwards
    // and its glyphs stand to the left of the anchor
    const QRect text = InkBox(img, QRect(150, 360, 250, 360));
    ASSERT_FALSE(text.isNull());
    EXPECT_GT(text.height(), 220);
    EXPECT_LT(text.width(), 60);
    EXPECT_LE(text.right(), 282);
    EXPECT_GE(text.bottom(), 640);
    EXPECT_TRUE(InkBox(img, QRect(290, 600, 300, 55)).isNull()); // nothing where unrotated text would be
}

// Circles and arcs as large as a drawing may hold are painted without their pixel count
// overflowing (the sanitizer build fails on that); the rest of the sheet still shows.
TEST(CadRender, HugeCirclesPaintWithoutOverflow) {
    CZ_Orv5Gen6 c;
    BuildRenderSheet(c);
    for (CadKind kind : {CadKind::Circle, CadKind::Arc}) {
        CadElement e;
        e.kind = kind;
        e.layer = 0;
        e.pen = 0;
        e.cx = 100, e.cy = 100, e.r = 1e12, e.a0 = 0, e.a1 = 1;
        c.Drawing().elements.push_back(e);
    }
    ASSERT_EQ(CadValidate(c.Drawing()), QString());
    QImage img(1188, 840, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CadPaint(p, c.Drawing(), CadViewport::Fit(QRectF(0, 0, 297, 210), QRectF(img.rect())));
    }
    EXPECT_TRUE(DarkNear(img, 594, 60)); // the frame
}

// The PDF writer and a printer printing to PDF, each rasterised by pdftoppm.
class CadPdf : public ::testing::TestWithParam<bool> {};

TEST_P(CadPdf, RasterisesWithInkWhereTheElementsAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CZ_Orv5Gen6 c;
    BuildRenderSheet(c);
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    if (GetParam()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setFullPage(true);
        ASSERT_TRUE(CadPaintOnPage(c.Drawing(), &printer));
    } else {
        ASSERT_TRUE(CadWritePdf(c.Drawing(), pdf).isEmpty());
    }
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage img(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(img.isNull());
    // the A4 paper, landscape: 842 x 595 at 72 dpi
    EXPECT_NEAR(img.width(), 842, 2);
    EXPECT_NEAR(img.height(), 595, 2);
    const double k = 72 / 25.4;
    auto at = [&](double x, double y) { return std::pair{int(x * k), int((210 - y) * k)}; };
    for (auto [x, y] : {at(148.5, 195), at(148.5, 15), at(18.5, 105), at(278.5, 105)})
        EXPECT_TRUE(DarkNear(img, x, y)) << x << "," << y;
    const auto [share, gaps] = Coverage(img, at(0, 145).second, at(60, 0).first, at(240, 0).first, Red);
    EXPECT_GT(share, 0.5);
    EXPECT_GE(gaps, 10);
    // the rotated text runs upwards from (68.5, 45) mm, its glyphs to the left of that point
    const QRect text = InkBox(img, QRect(at(55, 0).first, at(0, 120).second, int(16 * k), int(78 * k)));
    EXPECT_GT(text.height(), 60 * k);
    EXPECT_LT(text.width(), 12 * k);
    EXPECT_TRUE(InkBox(img, QRect(at(140, 0).first, at(0, 100).second, 40, 30)).isNull());
}

INSTANTIATE_TEST_SUITE_P(WriterAndPrinter, CadPdf, ::testing::Bool());

TEST(CadView, FitsZoomsAndPansAndFollowsTheControl) {
    auto c = std::make_unique<CZ_Orv5Gen6>();
    BuildRenderSheet(*c);
    {
        CadView view;
        view.resize(400, 300);
        view.SetControl(c.get());
        c->ZoomAll();
        // the frame fills the window with a margin
        const QPointF lo = view.Viewport().ToDevice(18.5, 15), hi = view.Viewport().ToDevice(278.5, 195);
        EXPECT_GE(lo.x(), 0);
        EXPECT_LE(hi.x(), 400);
        EXPECT_GT(hi.x() - lo.x(), 0.9 * 400 * 0.95 - 1);
        EXPECT_LE(lo.y(), 300);
        EXPECT_GE(hi.y(), 0);

        const QPointF cursor(120, 80);
        const QPointF paper = view.Viewport().ToPaper(cursor);
        const double scale = view.Viewport().scale;
        view.ZoomBy(2.0, cursor);
        EXPECT_DOUBLE_EQ(view.Viewport().scale, 2 * scale);
        EXPECT_NEAR(view.Viewport().ToDevice(paper.x(), paper.y()).x(), cursor.x(), 1e-9);
        EXPECT_NEAR(view.Viewport().ToDevice(paper.x(), paper.y()).y(), cursor.y(), 1e-9);
        view.PanBy(15, -5);
        EXPECT_NEAR(view.Viewport().ToDevice(paper.x(), paper.y()).x(), cursor.x() + 15, 1e-9);

        c->ZoomAll();
        const QImage shot = view.grab().toImage();
        EXPECT_FALSE(InkBox(shot, shot.rect()).isNull());
    }
    // the view is gone: the control's calls no longer reach it
    c->ZoomAll();
    c->Redraw();
    // a control that goes first (a dialog's member before its child widgets) leaves the view blank
    auto view = std::make_unique<CadView>();
    view->resize(200, 150);
    view->SetControl(c.get());
    c.reset();
    EXPECT_EQ(view->Control(), nullptr);
    const QImage blank = view->grab().toImage();
    EXPECT_TRUE(InkBox(blank, blank.rect()).isNull());
    view.reset();
}
