// Rendering: a composed document written as PDF and read back with the PDF tools users have, and a
// preview image with figures painted into the picture frames.
#include "PrintFixture.h"

#include <WriterSafety.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                 QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

class RenderTest : public PrintFixture {
protected:
    // Three pages: portrait, landscape, portrait; Japanese fixed texts, field texts, subscripts.
    void ComposeDocument() {
        m_engine.SetPrintPageNum(1);
        Start();
        SetField(0, QStringLiteral("現場Ａ 測線No.3"));
        Put(kHead, "0");
        SetField(1, QStringLiteral("9.81"));
        Put(kHead, "1");
        Put(kBody, "2");
        m_engine.SetSpace(600, 0);
        m_engine.SetReturn();
        SetField(0, QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ"));
        Put(kHead, "0");
        SetField(0, QStringLiteral("No.%1").arg(7));
        SetField(1, QStringLiteral("  123.45"));
        SetField(2, QStringLiteral("円弧"));
        Put(kBody, "0");
        m_engine.SetSpace(1200, 0);
        m_engine.SetReturn();
        SetField(0, QStringLiteral("最終頁"));
        Put(kHead, "0");
        m_engine.SetEnd();
    }
};

TEST_F(RenderTest, PdfShowsTextsPageNumbersAndOrientationPerPage) {
    ComposeDocument();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(m_engine.PrintPages(printer));
    }
    ASSERT_TRUE(CInsAll3::MendPdfText(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("3"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    const QRegularExpression size(QStringLiteral("Page\\s+(\\d) size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    int pages = 0;
    for (auto it = size.globalMatch(info); it.hasNext(); ++pages) {
        const auto m = it.next();
        const double w = m.captured(2).toDouble(), h = m.captured(3).toDouble();
        const bool landscape = m.captured(1) == QStringLiteral("2");
        EXPECT_NEAR(std::max(w, h), 841.9, 1.0);
        EXPECT_EQ(w > h, landscape) << "page " << m.captured(1).toStdString() << ": " << w << " x " << h;
    }
    EXPECT_EQ(pages, 3);

    const QString page1 = PageText(pdf, 1), page2 = PageText(pdf, 2), page3 = PageText(pdf, 3);
    for (const QString& text : {page1, page2, page3})
        EXPECT_TRUE(text.contains(QStringLiteral("安定計算書"))) << text.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("現場Ａ 測線No.3"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("9.81")));
    EXPECT_TRUE(page1.contains(QStringLiteral("≦＞〃－φΣγα※"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("○"))) << page1.toStdString();
    // Ideographs that share their glyph with a radical are copied as the ideographs.
    EXPECT_TRUE(page1.contains(QStringLiteral("水位 抑止力 長さ 土"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("γw"))) << "subscript drawn without its markup";
    EXPECT_FALSE(page1.contains(QStringLiteral("{_")));
    EXPECT_TRUE(page2.contains(QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("123.45")));
    EXPECT_TRUE(page2.contains(QStringLiteral("円弧")));
    EXPECT_FALSE(page2.contains(QStringLiteral("現場Ａ")));
    EXPECT_TRUE(page3.contains(QStringLiteral("最終頁")));
    // The page number is the first thing on each page (top left).
    int page = 1;
    for (const QString& text : {page1, page2, page3})
        EXPECT_EQ(text.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0),
                  QString::number(page++))
            << text.toStdString();
}

// The engine's PDF writer writes in one step: a kill keeps the old file, a link is replaced.
TEST_F(RenderTest, WritePdfSurvivesAKillAndNeverFollowsALink) {
    ComposeDocument();
    writer_safety::ExpectWriterSafe(QStringLiteral("doc.pdf"),
                                    [&](const QString& path) { return m_engine.WritePdf(path); });
}

TEST_F(RenderTest, PageNumberOptionIsReadWhenDrawing) {
    ComposeDocument();
    m_engine.SetPrintPageNum(0); // a Word-only preview turns it off after the layout
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(m_engine.PrintPages(printer));
    }
    const QString page2 = PageText(pdf, 2);
    EXPECT_TRUE(page2.trimmed().startsWith(QStringLiteral("安定計算書"))) << page2.toStdString();
}

// The preview maps the paper with y up at a tenth of a pixel per twip; figures painted into the
// frames after DrawPage land inside the rectangles the form gives them.
TEST_F(RenderTest, PreviewFiguresFillTheFrames) {
    ComposeDocument();
    m_engine.SetDrawOrientation(1);
    const QSize paper = m_engine.GetPaperSize();
    EXPECT_EQ(paper, QSize(11906, -16838));
    constexpr double kScale = 0.1;
    QImage image(qRound(paper.width() * kScale), qRound(-paper.height() * kScale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(kScale, -kScale);
    const QTransform before = p.worldTransform();
    m_engine.DrawPage(&p, 1, 1);
    EXPECT_EQ(p.worldTransform(), before) << "figures draw in the same units";
    const auto frames = m_engine.GetFrames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].m_strName, QStringLiteral("断面図"));
    EXPECT_EQ(frames[1].m_strName, QStringLiteral("スライス図"));
    // Block "2" follows the head and block "1" (720 each) below the top margin (720); frame at y 100.
    EXPECT_EQ(frames[0].m_rect, QRect(720, -(720 + 720 + 720 + 100 + 3400), 5000, 3400));
    const QColor colours[] = {Qt::red, Qt::blue};
    QPainter* graph = m_engine.GetGraphDC(&p);
    ASSERT_EQ(graph, &p);
    for (int i = 0; i < frames.size(); ++i)
        graph->fillRect(frames[i].m_rect.adjusted(200, 200, -200, -200), colours[i]);
    m_engine.DeleteGraphDC();
    m_engine.DeleteGraphDC(); // harmless when nothing is handed out
    p.end();

    for (int i = 0; i < frames.size(); ++i) {
        const QRect r = before.mapRect(frames[i].m_rect);
        EXPECT_EQ(image.pixelColor(r.center()), colours[i]) << "frame " << i;
        EXPECT_EQ(image.pixelColor(r.center().x(), r.top() + r.height() / 4), colours[i]);
    }
    // Text ink in the page head (top margin to 720 twips below it), none below the last block.
    auto ink = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    EXPECT_GT(ink(72, 126), 200);
    EXPECT_EQ(ink(600, image.height()), 0);

    m_engine.DrawPage(&p, 9, 9); // no such page: nothing, and no frames
    EXPECT_TRUE(m_engine.GetFrames().isEmpty());
    m_engine.SetDrawOrientation(2);
    EXPECT_EQ(m_engine.GetPaperSize(), QSize(16838, -11906));
}

} // namespace
