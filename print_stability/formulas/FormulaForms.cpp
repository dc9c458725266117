// formula_forms <output folder> <source>...: writes the formula sheets (".zfm" print forms) of the
// stability report from the formula sources, one source per calculation method.
// formula_forms --word <output folder> <source>...: writes the same blocks as Word template blocks
// of "DVK_REPORT.docx", one file per block: sheet "FelleNo.zfm" block 4 becomes the block
// "ＺＰ＿ＦｅｌｌｅＮｏ＿４", and field n the named Word field the report's field setter fills.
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
#include "FormulaWordNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <cstdio>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// Turns plain-text formula sources into XML, either as form sheets with fixed positions or as Word
// blocks whose text flows. ReadSource parses a source into sheets and blocks; then SheetXml and
// RowXml lay the rows out in twips, or WriteWordBlocks and WordRowXml write them as paragraphs
// with named fields. main picks the path and stops at the first source that cannot be read or
// written. Both paths read the same row syntax, so a change to it has to be made in RowXml and in
// WordRowXml. Row height and text widths are fixed here, so positions need no font measurement.
constexpr int kRow = 360;  // one row
constexpr int kHalf = 100; // a half-width character at 10 points, in twips
// The right end of a rule row, in the same unit as the row height and the character width.
constexpr int kPageWidth = 10466;

QString Escape(QString s) {
    // The ampersand has to be replaced first. If it came last, "<" would become "&lt;" and then
    // "&amp;lt;", and the reader would see the entity in place of the sign.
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
        // The opening mark of a subscript takes no width, and both of its characters are skipped:
        // one here, one by the loop. "F{_s}＝" measures 100 + 70 + 200 = 370 twips.
        if (text.mid(i, 2) == QLatin1String("{_")) {
            scale = 0.7;
            ++i;
            continue;
        }
        // A closing brace ends a subscript and is not counted; outside a subscript it is an
        // ordinary character with its own width.
        if (scale < 1.0 && text[i] == QLatin1Char('}')) {
            scale = 1.0;
            continue;
        }
        const char16_t u = text[i].unicode();
        const bool half = u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
        w += (half ? kHalf : 2 * kHalf) * scale;
    }
    // Adding 0.5 before the cast rounds to the nearest twip, since the factor 0.7 makes the sum a
    // floating-point value that may lie just below a whole number.
    return static_cast<int>(w + 0.5);
}

// The id stays text, as it is copied into the XML and into file names. Rows are kept without the
// two spaces that mark them in the source; further leading spaces remain and become the indent.
struct Block {
    QString id;
    QStringList rows;
};

// Several form files can share one list of blocks, and each name is later written as a file of its
// own.
struct Sheet {
    QStringList names;
    std::vector<Block> blocks;
};

// Returns the XML of one row whose top is at y and reports through height how far the next row
// moves down. A running x places each part after the one before it: "Fs ＝ {0} / {1:8}" puts field
// 0 at 600 with width 1000, the slash text at 1650 and field 1 at 1950 with width 800.
QString RowXml(const QString& row, int y, int& height) {
    height = kRow;
    if (row.trimmed().isEmpty()) {
        height = kRow / 2;
        return QString();
    }
    // The rule takes half a row and is drawn in the middle of it, 90 twips below the top of its
    // 180.
    if (row.trimmed() == QLatin1String("---")) {
        height = kRow / 2;
        return QStringLiteral("    <line x1=\"0\" y1=\"%1\" x2=\"%2\" y2=\"%1\" line-width=\"5\"/>\n")
            .arg(y + kRow / 4)
            .arg(kPageWidth);
    }
    QString body = row;
    int x = 0;
    // Leading spaces move x and are dropped from the text, so the indent is not counted a second
    // time by TextWidth.
    while (body.startsWith(QLatin1Char(' '))) {
        x += kHalf;
        body.remove(0, 1);
    }
    // Looked for after the indent has been removed, so an indented row can be bold too. The mark
    // applies to all texts of the row.
    const bool bold = body.startsWith(QLatin1String("**"));
    if (bold)
        body.remove(0, 2);
    QString out;
    // Matches numbers in braces, with or without a width. A subscript such as "{_s}" does not
    // match and stays inside the text, where TextWidth allows for it and the engine draws it.
    static const QRegularExpression fieldRe(QStringLiteral("\\{(\\d+)(?::(\\d+))?\\}"));
    int pos = 0;
    const auto addText = [&](const QString& t) {
        if (t.isEmpty())
            return;
        const int w = TextWidth(t);
        // The box is half a full-width character wider than the measured text, while x advances by
        // the measured width alone, so the spare room does not push the next part to the right.
        // The text is the last argument, so a percent sign followed by a digit in it is not taken
        // for a placeholder.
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
        out += QStringLiteral(
                   "    <field index=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" align=\"right\"/>\n")
                   .arg(m.captured(1))
                   .arg(x)
                   .arg(y)
                   .arg(w)
                   .arg(kRow);
        // Leaves 50 twips between a field and what follows, because fields are right-aligned and
        // their last digit would otherwise touch the next text.
        x += w + kHalf / 2;
        pos = m.capturedEnd();
    }
    // The rest after the last field; in a row without fields pos is still 0 and this is the whole
    // row.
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
        // Positions start again at 0 in each block, so a block can be placed anywhere on a page.
        // The final y is the block's height: a text row, an empty row and a rule give 360 + 180 +
        // 180 = 720.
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

// Appends to the given list and reports the first problem with its line number on stderr. When it
// returns false the list may hold part of the source, so callers must not write from it.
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
        // Rows are recognised before comments are cut, so a "#" inside a row is kept as text. A
        // line of just two spaces is an empty row and makes a gap, while a line with nothing in it
        // is skipped further down.
        if (line.startsWith(QLatin1String("  "))) {
            // A row needs an open block; after a new sheet line the block list is empty again, so
            // rows directly below it are refused.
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
        // Opens a new sheet with all names on the line. The blocks that follow go to this last
        // sheet until the next sheet line.
        if (words[0] == QLatin1String("sheet") && words.size() >= 2) {
            sheets.push_back({words.mid(1), {}});
        } else if (words[0] == QLatin1String("block") && words.size() == 2 && !sheets.empty()) {
            // An id may occur once per sheet but can be used again in another sheet. Within a
            // sheet it must be unique because it names the block and, for Word, is part of the
            // output file's name.
            for (const Block& b : sheets.back().blocks)
                if (b.id == words[1]) {
                    std::fprintf(stderr, "%s:%d: block %s twice\n", qPrintable(path), lineNo,
                                 qPrintable(words[1]));
                    return false;
                }
            sheets.back().blocks.push_back({words[1], {}});
        } else {
            // Anything else stops the run, including a block line before the first sheet and a
            // block line with more than one id.
            std::fprintf(stderr, "%s:%d: cannot read \"%s\"\n", qPrintable(path), lineNo, qPrintable(line));
            return false;
        }
    }
    return true;
}

// ---- Word blocks ----

// The Word field of field n of the printed sheets. The R/a points and the crack terms share 80-83;
// the SHIN-Janbu sheets mean the crack terms. A back-calculation derivation numbers its fields 0-12
// after the back-calculation's own values (the printed chapter's field table). The crack block of
// the initial slide names its weight and its components "Ｗ’ｎ…", the single slide's "Ｗｋ…": the
// field setter fills the names of the case's type only.
QString WordField(int n, bool crack, bool derivation = false, bool initialSlide = false) {
    // The lookup goes from the special tables to the general one, because the same number means
    // different things by sheet. Field 80 is "Ｗ’ｎ" in the crack block of the initial slide, "Ｗｋ"
    // in other crack sheets and "Ｘ１" elsewhere. The tables are built once, on the first call, and
    // an unknown number gives an empty string.
    static const std::map<int, const char16_t*> initial = {
        {80, u"Ｗ’ｎ"}, {105, u"Ｗ’ｎＮＮ"}, {106, u"Ｗ’ｎＴＮ"}, {107, u"Ｗ’ｎＮＱ"}, {108, u"Ｗ’ｎＴＱ"}};
    if (crack && initialSlide)
        if (auto it = initial.find(n); it != initial.end())
            return QString::fromUtf16(it->second);
    static const std::map<int, const char16_t*> back = {{0, u"Ｃ"},        {1, u"ｔａｎφＧｙａｋｕ"},
                                                        {2, u"ＫＮ"},      {3, u"ｔａｎφ"},
                                                        {4, u"ｔａｎφ０"}, {5, u"Ｃ０"},
                                                        {6, u"ｖＦｓ"},    {7, u"ΣＴ"},
                                                        {8, u"ΣＳ"},       {9, u"ΣＳＣ０"},
                                                        {10, u"ΣＳＦ０"},  {11, u"ｃＧｙａｋｕ"},
                                                        {12, u"Ｆ０"}};
    // Has to come before the general table, which uses most of these numbers for other fields: 0
    // is "Ｃ" in a derivation but "ΣＳ" otherwise. Numbers above 12 fall through to the tables
    // below.
    if (derivation)
        if (auto it = back.find(n); it != back.end())
            return QString::fromUtf16(it->second);
    // Several numbers may lead to the same Word field, as 38, 46 and 49 do with "ｓｔｒＳ". Field 4
    // has no entry here, so it has a name in a derivation but not outside one.
    static const std::map<int, const char16_t*> names = {{0, u"ΣＳ"},
                                                         {1, u"ΣＴ"},
                                                         {2, u"ＦｓＮ"},
                                                         {3, u"ＰｒＮ"},
                                                         {5, u"ΣＳｅ"},
                                                         {6, u"ΣＴＴｅ"},
                                                         {7, u"ＦｓＱ"},
                                                         {8, u"ＰｒＱ"},
                                                         {10, u"ｐＦｓＮ"},
                                                         {11, u"ｆ０"},
                                                         {12, u"λ"},
                                                         {13, u"φ"},
                                                         {14, u"ｔａｎφ"},
                                                         {15, u"Ｃ"},
                                                         {16, u"Σｌ"},
                                                         {17, u"ΣＮ"},
                                                         {18, u"ΣＵ"},
                                                         {19, u"ΣＮＮｅ"},
                                                         {47, u"ＫＮ"},
                                                         {48, u"ｐＦｓＱ"},
                                                         {20, u"ｓｔｒＣ"},
                                                         {21, u"ｓｔｒｌ"},
                                                         {22, u"ｓｔｒＮ"},
                                                         {23, u"ｓｔｒＵ"},
                                                         {24, u"ｓｔｒＴ"},
                                                         {25, u"ｓｔｒφ"},
                                                         {26, u"ｓｔｒＮｅ"},
                                                         {27, u"ｓｔｒＴｅ"},
                                                         {28, u"ｓｔｒｆ０"},
                                                         {29, u"ｓｔｒＫｈ"},
                                                         {30, u"ｓｔｒα"},
                                                         {31, u"ｓｔｒＱ"},
                                                         {32, u"ｓｔｒＥａ"},
                                                         {33, u"ｓｔｒＷ"},
                                                         {34, u"ｓｔｒλ"},
                                                         {35, u"ｓｔｒｒ"},
                                                         {36, u"ｓｔｒａ"},
                                                         {37, u"ｓｔｒＷ’ｎ"},
                                                         {38, u"ｓｔｒＳ"},
                                                         {39, u"ｓｔｒＦｓ"},
                                                         {40, u"ｓｔｒＰｒ"},
                                                         {41, u"ｓｔｒＲｕ"},
                                                         {42, u"ｓｔｒｐＦｓ"},
                                                         {43, u"ｓｔｒΣｉ"},
                                                         {44, u"ｓｔｒΣｊ"},
                                                         {45, u"ｓｔｒΣｋ"},
                                                         {46, u"ｓｔｒＳ"},
                                                         {49, u"ｓｔｒＳ"},
                                                         {67, u"ｓｔｒｙ"},
                                                         {68, u"ｓｔｒＲ"},
                                                         {69, u"ｓｔｒＥ"},
                                                         {70, u"ｓｔｒｂ"},
                                                         {71, u"ｓｔｒｈ"},
                                                         {72, u"ｓｔｒγｔ"},
                                                         {73, u"ｓｔｒγｓａｔ"},
                                                         {74, u"ｓｔｒγｗ"},
                                                         {75, u"ｓｔｒＷ’"},
                                                         {76, u"ｓｔｒＦｓ０"},
                                                         {109, u"ｓｔｒＱｖＮ"},
                                                         {110, u"ｓｔｒＱｖＴ"},
                                                         {111, u"ｓｔｒＱｈ"},
                                                         {51, u"ｒ１"},
                                                         {52, u"ａ１"},
                                                         {53, u"ｒ２"},
                                                         {54, u"ａ２"},
                                                         {55, u"ΣＳａｂ"},
                                                         {56, u"ΣＳｃｄ"},
                                                         {57, u"ΣＳｂｃ"},
                                                         {58, u"ΣＴａｂ"},
                                                         {59, u"ΣＴｃｄ"},
                                                         {60, u"ΣＴｂｃ"},
                                                         {61, u"ΣＳｅａｂ"},
                                                         {62, u"ΣＳｅｃｄ"},
                                                         {63, u"ΣＳｅｂｃ"},
                                                         {64, u"ΣＴａｂ＋ΣＴｅａｂ"},
                                                         {65, u"ΣＴｃｄ＋ΣＴｅｃｄ"},
                                                         {66, u"ΣＴｂｃ＋ΣＴｅｂｃ"},
                                                         {77, u"≦"},
                                                         {78, u"ｖＦｓ"},
                                                         {79, u"判定"},
                                                         {84, u"γ’ｓ"},
                                                         {85, u"γｗ"},
                                                         {86, u"θ"},
                                                         {87, u"φｅ"},
                                                         {88, u"Ｑ"},
                                                         {89, u"ｄａ"},
                                                         {90, u"ｄ"},
                                                         {91, u"Ｚｗ"},
                                                         {92, u"ＥａＱ"},
                                                         {94, u"Ｋｈ"},
                                                         {95, u"Ｌａ"},
                                                         {96, u"γｓａｔｓ"},
                                                         {100, u"Ｂｕｎｂｏ"},
                                                         {101, u"Ｕ式"},
                                                         {102, u"添え字"},
                                                         {105, u"ＷｋＮＮ"},
                                                         {106, u"ＷｋＴＮ"},
                                                         {107, u"ＷｋＮＱ"},
                                                         {108, u"ＷｋＴＱ"}};
    static const std::map<int, const char16_t*> ra = {
        {80, u"Ｘ１"}, {81, u"Ｙ１"}, {82, u"Ｘ２"}, {83, u"Ｙ２"}};
    static const std::map<int, const char16_t*> cr = {
        {80, u"Ｗｋ"}, {81, u"ＥａＮ"}, {82, u"Ｋａ"}, {83, u"γｔｓ"}};
    // The general table has no entries for 80 to 83, so a new entry there for one of these numbers
    // would have no effect.
    const auto& shared = crack ? cr : ra;
    if (auto it = shared.find(n); it != shared.end())
        return QString::fromUtf16(it->second);
    if (auto it = names.find(n); it != names.end())
        return QString::fromUtf16(it->second);
    return QString();
}

// Empty text gives no run, so callers can pass the piece between two adjacent fields without
// checking it. The space attribute keeps blanks at the ends of a run, which Word would otherwise
// drop beside a field.
QString RunXml(const QString& text, bool bold, bool sub) {
    if (text.isEmpty())
        return QString();
    QString pr;
    if (bold || sub)
        pr = QStringLiteral("<w:rPr>%1%2</w:rPr>")
                 .arg(bold ? QStringLiteral("<w:b/>") : QString(),
                      sub ? QStringLiteral("<w:vertAlign w:val=\"subscript\"/>") : QString());
    // Both arguments are filled in one call, so a placeholder-like sequence in the text is left as
    // it is.
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(pr, Escape(text));
}

// One row as a Word paragraph: texts as runs, fields as named content controls.
QString WordRowXml(const QString& row, bool crack, bool derivation, bool initialSlide, const QString& where) {
    const QString spacing =
        QStringLiteral("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"300\" w:lineRule=\"auto\"/>");
    // Empty rows and rules become paragraphs with an exact line height of 150, half the value used
    // for text rows, which keeps the half-row gap of the form sheets.
    if (row.trimmed().isEmpty())
        return QStringLiteral("<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"150\" "
                              "w:lineRule=\"exact\"/></w:pPr></w:p>\n");
    if (row.trimmed() == QLatin1String("---"))
        return QStringLiteral(
            "<w:p><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"1\" "
            "w:color=\"000000\"/></w:pBdr>"
            "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"150\" w:lineRule=\"exact\"/></w:pPr></w:p>\n");
    QString body = row;
    int indent = 0;
    while (body.startsWith(QLatin1Char(' '))) {
        indent += kHalf;
        body.remove(0, 1);
    }
    const bool bold = body.startsWith(QLatin1String("**"));
    if (bold)
        body.remove(0, 2);
    // The row's indent is added to a fixed left margin: four leading spaces give 567 + 400 = 967.
    QString out =
        QStringLiteral("<w:p><w:pPr>%1<w:ind w:left=\"%2\"/></w:pPr>").arg(spacing).arg(567 + indent);
    // Unlike the pattern in RowXml this one also takes subscripts, as Word needs them as separate
    // runs. Groups 1 and 2 belong to a field, group 3 to a subscript, so an empty group 1 means
    // that a subscript was found. The field width in group 2 is not used, because Word lays out
    // the line itself.
    static const QRegularExpression partRe(QStringLiteral("\\{(\\d+)(?::(\\d+))?\\}|\\{_([^}]*)\\}"));
    int pos = 0;
    for (auto it = partRe.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        out += RunXml(body.mid(pos, m.capturedStart() - pos), bold, false);
        if (m.captured(1).isEmpty()) {
            out += RunXml(m.captured(3), bold, true);
        } else {
            QString name = WordField(m.captured(1).toInt(), crack, derivation, initialSlide);
            // A number without a name does not stop the run: it is reported with the source's name
            // and written as "＃" and the number in full-width digits, so the place stays visible
            // in the document.
            if (name.isEmpty()) {
                std::fprintf(stderr, "%s: field %s has no Word field; written as \"＃%s\"\n",
                             qPrintable(where), qPrintable(m.captured(1)), qPrintable(m.captured(1)));
                name = QStringLiteral("＃") + ZenkakuAscii(m.captured(1));
            }
            // The name is both the tag by which the field is found and the text shown in it until
            // it is filled.
            out +=
                QStringLiteral(
                    "<w:sdt><w:sdtPr><w:tag w:val=\"%1\"/></w:sdtPr><w:sdtContent>%2</w:sdtContent></w:sdt>")
                    .arg(Escape(name), RunXml(name, bold, false));
        }
        pos = m.capturedEnd();
    }
    out += RunXml(body.mid(pos), bold, false);
    return out + QStringLiteral("</w:p>\n");
}

// Writes every block of every sheet name as "<Family>_<id>.xml" holding the block "ＺＰ＿<Family>＿<id>".
bool WriteWordBlocks(const QDir& outDir, const QString& source, const std::vector<Sheet>& sheets) {
    for (const Sheet& sheet : sheets)
        for (const QString& file : sheet.names) {
            // The family is the form name without its last suffix. It is worked out per name, not
            // per sheet, because it decides how field numbers are read, so names sharing the same
            // blocks can still get different Word fields.
            const QString family = QFileInfo(file).completeBaseName();
            const bool crack = family.contains(QLatin1String("ShinJanbu"));
            // in a back-calculation sheet the blocks showing tanφ0 (field 4) are the derivation; the
            // others are the check with the decided strength, on the safety-factor fields
            static const QRegularExpression tanPhi0(QStringLiteral("\\{4(:\\d+)?\\}"));
            for (const Block& b : sheet.blocks) {
                // Decided for each block as a whole: one row with field 4 makes every row of that
                // block use the derivation's numbering.
                const bool derivation = family.startsWith(QLatin1String("CFai")) &&
                                        std::any_of(b.rows.begin(), b.rows.end(), [](const QString& r) {
                                            return tanPhi0.match(r).hasMatch();
                                        });
                // the crack block of the initial slide ("亀裂部土塊"; the single slide's is "陥没帯土塊")
                const bool initialSlide =
                    crack && std::any_of(b.rows.begin(), b.rows.end(), [](const QString& r) {
                        return r.contains(QStringLiteral("亀裂部土塊"));
                    });
                // The tag uses full-width characters, while the file name below keeps the plain
                // family and id: block 4 of "FelleNo.zfm" goes to "FelleNo_4.xml".
                const QString tag = FormulaBlockPrefix(family) + ZenkakuAscii(b.id);
                QString xml =
                    QStringLiteral("<w:sdt><w:sdtPr><w:tag w:val=\"%1\"/></w:sdtPr><w:sdtContent>\n")
                        .arg(Escape(tag));
                for (const QString& row : b.rows)
                    xml += WordRowXml(row, crack, derivation, initialSlide, QFileInfo(source).fileName());
                xml += QStringLiteral("</w:sdtContent></w:sdt>\n");
                // An existing file of this name is replaced. After a failure the files written so
                // far stay in the folder.
                QFile out(outDir.filePath(family + QLatin1Char('_') + b.id + QStringLiteral(".xml")));
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    std::fprintf(stderr, "formula_forms: cannot write %s\n", qPrintable(out.fileName()));
                    return false;
                }
                out.write(xml.toUtf8());
            }
        }
    return true;
}

} // namespace

// Returns 0 when everything was written, 1 when a folder, source or output file failed and 2 for
// too few arguments. Sources are handled one after another, so the output of those before a
// failing one remains.
int main(int argc, char** argv) {
    if (argc >= 4 && QLatin1String(argv[1]) == QLatin1String("--word")) {
        const QDir outDir(QString::fromLocal8Bit(argv[2]));
        if (!outDir.exists() && !QDir().mkpath(outDir.path()))
            return 1;
        for (int i = 3; i < argc; ++i) {
            const QString source = QString::fromLocal8Bit(argv[i]);
            // A new list for each source keeps its sheets apart from those of the source before.
            std::vector<Sheet> sheets;
            // Writing starts after the whole source has been read, so a source with an error
            // leaves none of its own blocks behind.
            if (!ReadSource(source, sheets) || !WriteWordBlocks(outDir, source, sheets))
                return 1;
        }
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: formula_forms [--word] <output folder> <source>...\n");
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
            // Every name of a sheet gets the same XML, one file each. The bytes are UTF-8 because
            // the XML header written by SheetXml declares that encoding.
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
