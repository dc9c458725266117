// formula_forms <output folder> <source>...: writes the formula sheets (".zfm" print forms) of the
// stability report from the formula sources, one source per calculation method.
//
// A source is plain text:
//   # comment                 (also after a directive)
//   sheet FelleNo.zfm ...     form files (one or more with the same blocks); the blocks below
//                             belong to them
//   block 4                   a block of the sheet; its rows follow, one per line, each indented by
//     Fs ＝ ΣS / ΣT ＝ {0} / {1}   two spaces; further spaces indent the row
//   "{n}" or "{n:w}" is field n of the report's field array, w half-width characters wide (10 when
//   not given); "{_x}" is a subscript (drawn by the engine); a row "---" is a rule, an empty row a
//   gap of half a line. A row starting with "**" is bold.
// Texts are laid out from their character widths (a half-width character is half a full-width one
// at the form's 10 points), so the fields follow the text before them.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kRow = 360;        // one row
constexpr int kHalf = 100;       // a half-width character at 10 points, in twips
constexpr int kPageWidth = 10466;

QString Escape(QString s) {
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s;
}

// Width of a text in twips: half-width characters one unit, the others two; a subscript 0.7.
int TextWidth(const QString& text) {
    double w = 0;
    double scale = 1.0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.mid(i, 2) == QLatin1String("{_")) {
            scale = 0.7;
            ++i;
            continue;
        }
        if (scale < 1.0 && text[i] == QLatin1Char('}')) {
            scale = 1.0;
            continue;
        }
        const char16_t u = text[i].unicode();
        const bool half = u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
        w += (half ? kHalf : 2 * kHalf) * scale;
    }
    return static_cast<int>(w + 0.5);
}

struct Block {
    QString id;
    QStringList rows;
};

struct Sheet {
    QStringList names;
    std::vector<Block> blocks;
};

QString RowXml(const QString& row, int y, int& height) {
    height = kRow;
    if (row.trimmed().isEmpty()) {
        height = kRow / 2;
        return QString();
    }
    if (row.trimmed() == QLatin1String("---")) {
        height = kRow / 2;
        return QStringLiteral("    <line x1=\"0\" y1=\"%1\" x2=\"%2\" y2=\"%1\" line-width=\"5\"/>\n")
            .arg(y + kRow / 4)
            .arg(kPageWidth);
    }
    QString body = row;
    int x = 0;
    while (body.startsWith(QLatin1Char(' '))) {
        x += kHalf;
        body.remove(0, 1);
    }
    const bool bold = body.startsWith(QLatin1String("**"));
    if (bold)
        body.remove(0, 2);
    QString out;
    static const QRegularExpression fieldRe(QStringLiteral("\\{(\\d+)(?::(\\d+))?\\}"));
    int pos = 0;
    const auto addText = [&](const QString& t) {
        if (t.isEmpty())
            return;
        const int w = TextWidth(t);
        out += QStringLiteral("    <text x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5>%6</text>\n")
                   .arg(x)
                   .arg(y)
                   .arg(w + kHalf)
                   .arg(kRow)
                   .arg(bold ? QStringLiteral(" bold=\"1\"") : QString())
                   .arg(Escape(t));
        x += w;
    };
    for (auto it = fieldRe.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        addText(body.mid(pos, m.capturedStart() - pos));
        const int chars = m.captured(2).isEmpty() ? 10 : m.captured(2).toInt();
        const int w = chars * kHalf;
        out += QStringLiteral("    <field index=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" align=\"right\"/>\n")
                   .arg(m.captured(1))
                   .arg(x)
                   .arg(y)
                   .arg(w)
                   .arg(kRow);
        x += w + kHalf / 2;
        pos = m.capturedEnd();
    }
    addText(body.mid(pos));
    return out;
}

QString SheetXml(const Sheet& sheet, const QString& source) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- Formula sheet written from %1 by formula_forms. -->\n"
                                 "<zfm version=\"1\" paper=\"A4\" orientation=\"portrait\" size=\"10\">\n")
                      .arg(source);
    for (const Block& b : sheet.blocks) {
        QString body;
        int y = 0;
        for (const QString& row : b.rows) {
            int h = 0;
            body += RowXml(row, y, h);
            y += h;
        }
        out += QStringLiteral("  <block id=\"%1\" height=\"%2\">\n%3  </block>\n").arg(b.id).arg(y).arg(body);
    }
    out += QStringLiteral("</zfm>\n");
    return out;
}

bool ReadSource(const QString& path, std::vector<Sheet>& sheets) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "formula_forms: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++lineNo;
        if (line.startsWith(QLatin1String("  "))) {
            if (sheets.empty() || sheets.back().blocks.empty()) {
                std::fprintf(stderr, "%s:%d: a row outside a block\n", qPrintable(path), lineNo);
                return false;
            }
            sheets.back().blocks.back().rows.append(line.mid(2));
            continue;
        }
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == QLatin1String("sheet") && words.size() >= 2) {
            sheets.push_back({words.mid(1), {}});
        } else if (words[0] == QLatin1String("block") && words.size() == 2 && !sheets.empty()) {
            for (const Block& b : sheets.back().blocks)
                if (b.id == words[1]) {
                    std::fprintf(stderr, "%s:%d: block %s twice\n", qPrintable(path), lineNo, qPrintable(words[1]));
                    return false;
                }
            sheets.back().blocks.push_back({words[1], {}});
        } else {
            std::fprintf(stderr, "%s:%d: cannot read \"%s\"\n", qPrintable(path), lineNo, qPrintable(line));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: formula_forms <output folder> <source>...\n");
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    if (!outDir.exists() && !QDir().mkpath(outDir.path()))
        return 1;
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        std::vector<Sheet> sheets;
        if (!ReadSource(source, sheets))
            return 1;
        for (const Sheet& sheet : sheets) {
            for (const QString& name : sheet.names) {
                QFile out(outDir.filePath(name));
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    std::fprintf(stderr, "formula_forms: cannot write %s\n", qPrintable(out.fileName()));
                    return 1;
                }
                out.write(SheetXml(sheet, QFileInfo(source).fileName()).toUtf8());
            }
        }
    }
    return 0;
}
