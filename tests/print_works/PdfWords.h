// The words of a PDF with their boxes (pdftotext -bbox), grouped into the lines of each page: how a
// reader sees a table's header standing over its columns.
#pragma once

#include "PdfPrintHooks.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

struct PdfWord {
    int page = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString text;
    double Centre() const { return (x0 + x1) / 2; }
};

// One line of a page: words whose tops lie within 2 pt, left to right.
struct PdfLine {
    int page = 0;
    double y = 0;
    std::vector<PdfWord> words;
    QStringList Texts() const {
        QStringList out;
        for (const auto& w : words)
            out << w.text;
        return out;
    }
};

inline QString UnescapeXml(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The lines of every page of the PDF, top to bottom.
inline std::vector<PdfLine> PdfLines(const QString& pdf) {
    const QString html =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), UnescapeXml(m.captured(5))});
    }
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.page != b.page ? a.page < b.page : a.y0 < b.y0;
    });
    std::vector<PdfLine> lines;
    for (const auto& w : words) {
        if (lines.empty() || lines.back().page != w.page || std::abs(w.y0 - lines.back().y) > 2.0)
            lines.push_back({w.page, w.y0, {}});
        lines.back().words.push_back(w);
    }
    for (auto& l : lines)
        std::sort(l.words.begin(), l.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
    return lines;
}
