// What each page of a PDF file holds, as a reader sees it: the characters of its text (pdftotext,
// blanks left out) and the share of its area that is inked (pdftoppm at a low resolution).
#pragma once

#include "InkedPixels.h"
#include "RunTool.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <vector>

struct PdfPage {
    int chars = 0;    // characters of text
    double ink = 0.0; // inked share of the page (0..1)
};

inline std::vector<PdfPage> PdfPages(const QString& pdf) {
    std::vector<PdfPage> pages;
    QTemporaryDir dir;
    bool ok = false;
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
             dir.filePath(QStringLiteral("p"))},
            120000, &ok);
    const QFileInfoList images =
        QDir(dir.path()).entryInfoList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (int i = 0; i < images.size(); ++i) {
        PdfPage page;
        const QImage image = QImage(images[i].filePath()).convertToFormat(QImage::Format_RGB32);
        // a light grey of anti-aliasing is no ink
        const int dark = PixelsWhere(image, [](const QColor& c) { return c.lightness() < 200; });
        page.ink = image.isNull() ? 0.0 : static_cast<double>(dark) / (image.width() * image.height());
        const QString n = QString::number(i + 1);
        page.chars = static_cast<int>(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}, 60000, &ok)
                .remove(space)
                .size());
        pages.push_back(page);
    }
    return pages;
}

// The 1-based numbers of the pages that hold next to nothing: fewer than minChars characters and less
// than minInk of their area inked (a page of a figure or a table has either).
inline QList<int> NearBlankPages(const QString& pdf, int minChars = 80, double minInk = 0.01) {
    QList<int> out;
    const std::vector<PdfPage> pages = PdfPages(pdf);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].chars < minChars && pages[i].ink < minInk)
            out << static_cast<int>(i + 1);
    return out;
}
