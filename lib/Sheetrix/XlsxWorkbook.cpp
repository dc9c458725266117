/*
 * Reads an .xlsx package, finds and replaces cell texts in its worksheets and writes the result as
 * a new file. Open follows the relationships from the package root to the workbook and from there
 * to the shared strings and the sheets, and parses every sheet at once. Texts and FindText turn
 * cells into plain text, and Cell locates or creates the node that SetText fills. Edits live in
 * the parsed sheet documents and mark them dirty; Save puts just those into a copy of the package,
 * so the other parts go out as they were read.
 */
#include "XlsxWorkbook.h"

#include <cstring>

namespace sheetrix {

using ooxml::ToQString;
using ooxml::ToUtf8;

namespace {

// Element and attribute names are compared without their namespace prefix: generators differ in
// whether SpreadsheetML is the default namespace or carries a prefix.
const char* LocalName(const char* name) {
    // "x:row" gives "row", and a name without a colon is returned whole.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(pugi::xml_node node, const char* local) {
    // The type test keeps out text and comment nodes, which may stand between the elements.
    return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), local) == 0;
}

// The first match, or a null node. A null node has no children, so lookups can be chained and a
// missing level simply gives a null node at the end.
pugi::xml_node Child(pugi::xml_node node, const char* local) {
    for (pugi::xml_node c : node.children())
        if (Is(c, local))
            return c;
    return {};
}

// The prefix ("x:" or "") of an element, for the elements created beside it.
std::string PrefixOf(pugi::xml_node node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(name, colon + 1) : std::string();
}

// The relationship id attribute ("r:id" under whatever prefix the file uses).
QString RelationshipId(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes())
        if (std::strcmp(a.name(), "id") != 0 && std::strcmp(LocalName(a.name()), "id") == 0)
            return ToQString(a.value());
    return {};
}

// The folder of a part ("xl/" for "xl/workbook.xml").
QString FolderOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// The relationships part of a part ("xl/_rels/workbook.xml.rels").
QString RelsOf(const QString& part) {
    // An empty part name gives "_rels/.rels", the relationships of the package itself, which is
    // how Open finds the workbook part.
    return FolderOf(part) + QStringLiteral("_rels/") + part.mid(FolderOf(part).size()) +
           QStringLiteral(".rels");
}

// A relationship target as a part name: absolute targets start at the package root, others are
// relative to the source part's folder ("../" allowed).
QString ResolveTarget(const QString& source, const QString& target) {
    QStringList parts;
    // From source "xl/worksheets/sheet1.xml", the target "../media/a.png" is joined to
    // "xl/worksheets/../media/a.png" and comes out as "xl/media/a.png". A ".." at the root is
    // ignored.
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : FolderOf(source) + target;
    for (const QString& piece : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String("."))
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

struct Relationship {
    QString type, target;
};

std::vector<std::pair<QString, Relationship>> ReadRels(const ooxml::CPackage& package,
                                                       const QString& source) {
    std::vector<std::pair<QString, Relationship>> rels;
    pugi::xml_document doc;
    // Relationships that cannot be parsed count as none; the caller gets an empty list rather than
    // an error.
    if (!ooxml::ParseXml(package.Part(RelsOf(source)), doc))
        return rels;
    for (pugi::xml_node rel : Child(doc, "Relationships").children())
        if (Is(rel, "Relationship"))
            rels.push_back({ToQString(rel.attribute("Id").value()),
                            {ToQString(rel.attribute("Type").value()),
                             ResolveTarget(source, ToQString(rel.attribute("Target").value()))}});
    return rels;
}

// The text of a string item: its own <t> and the <t> of its runs; phonetic runs are left out.
QString StringItemText(pugi::xml_node item) {
    QString text;
    for (pugi::xml_node c : item.children()) {
        if (Is(c, "t"))
            text += ToQString(c.text().get());
        else if (Is(c, "r"))
            text += ToQString(Child(c, "t").text().get());
    }
    return text;
}

// Drops the characters XML 1.0 cannot hold (control characters other than tab and line breaks).
QString XmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        // The test works on UTF-16 units, so both halves of a surrogate pair pass and characters
        // beyond the basic plane survive.
        const char16_t u = ch.unicode();
        if ((u >= 0x20 && u != 0xFFFE && u != 0xFFFF) || u == 0x09 || u == 0x0A || u == 0x0D)
            out.append(ch);
    }
    return out;
}

// A row number (given, or the one after the row before) beyond the last row of a worksheet.
constexpr int kLastRow = 1048576;
QString RowsError(pugi::xml_node sheetData) {
    int row = 0;
    for (pugi::xml_node r : sheetData.children()) {
        if (!Is(r, "row"))
            continue;
        const long long given = r.attribute("r").as_llong();
        // Computed in 64 bits so that a huge number in the file is seen as too large instead of
        // wrapping. A row without a number that follows row 1048576 becomes 1048577 and is
        // refused. Texts relies on this check when it counts rows in an int.
        const long long number = given > 0 ? given : row + 1LL;
        if (number > kLastRow)
            return QStringLiteral("row %1 is beyond the last row %2").arg(number).arg(kLastRow);
        row = static_cast<int>(number);
    }
    return {};
}

} // namespace

// One worksheet and its parsed document. "loaded" means that parsing was tried and "ok" that it
// succeeded, so a damaged sheet is not parsed again; "dirty" marks a document that differs from
// its part in the package.
struct CWorkbook::Sheet {
    QString name;
    QString part;
    pugi::xml_document doc;
    bool loaded = false;
    bool ok = false;
    bool dirty = false;
    QString error; // why the sheet could not be read
};

CWorkbook::CWorkbook() = default;
CWorkbook::~CWorkbook() = default;

void CWorkbook::Close() {
    m_package.Clear();
    m_sheets.clear();
    m_shared.clear();
}

// Leaves either a completely read workbook or an empty one: the former workbook is dropped before
// anything is checked, and each failure closes what was read so far. The reason is stored only
// when pError is given.
bool CWorkbook::Open(const QString& path, QString* pError) {
    Close();
    auto fail = [&](const QString& why) {
        if (pError)
            *pError = why;
        Close();
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file named"));
    QString error;
    if (!m_package.Read(path, &error))
        return fail(error);
    // The usual location serves as the fallback; an officeDocument relationship at the package
    // root overrides it.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const auto& [id, rel] : ReadRels(m_package, QString()))
        if (rel.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = rel.target;
    pugi::xml_document workbook;
    if (!m_package.Contains(workbookPart) || !ooxml::ParseXml(m_package.Part(workbookPart), workbook))
        return fail(QStringLiteral("no workbook in the file"));
    const auto rels = ReadRels(m_package, workbookPart);
    // Cells refer to shared strings by position, so each item is stored in file order, and an item
    // with empty text still takes its place.
    for (const auto& [id, rel] : rels)
        if (rel.type.endsWith(QLatin1String("/sharedStrings"))) {
            pugi::xml_document strings;
            if (ooxml::ParseXml(m_package.Part(rel.target), strings))
                for (pugi::xml_node item : Child(strings, "sst").children())
                    if (Is(item, "si"))
                        m_shared.push_back(StringItemText(item));
        }
    // The order in the workbook decides the sheet index that the other methods take. An entry
    // whose relationship or part is missing gets no index.
    for (pugi::xml_node node : Child(Child(workbook, "workbook"), "sheets").children()) {
        if (!Is(node, "sheet"))
            continue;
        const QString id = RelationshipId(node);
        for (const auto& [relId, rel] : rels)
            if (relId == id && m_package.Contains(rel.target)) {
                auto sheet = std::make_unique<Sheet>();
                sheet->name = ToQString(node.attribute("name").value());
                sheet->part = rel.target;
                m_sheets.push_back(std::move(sheet));
            }
    }
    if (m_sheets.empty())
        return fail(QStringLiteral("the workbook has no worksheet"));
    // every sheet is read now, so a damaged one is refused with the file rather than later
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (!Loaded(static_cast<int>(i)))
            return fail(QStringLiteral("sheet \"%1\": %2").arg(m_sheets[i]->name, m_sheets[i]->error));
    return true;
}

QStringList CWorkbook::SheetNames() const {
    QStringList names;
    for (const auto& sheet : m_sheets)
        names.append(sheet->name);
    return names;
}

// The comparison is exact, including case; the first sheet of that name wins and -1 means none.
int CWorkbook::FindSheet(const QString& name) const {
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

// The gate the methods pass to reach a sheet's content: it parses on first use and returns null
// for an index out of range or an unreadable sheet. Callers that get a pointer can rely on a
// worksheet with a sheetData element.
CWorkbook::Sheet* CWorkbook::Loaded(int sheet) {
    if (sheet < 0 || sheet >= static_cast<int>(m_sheets.size()))
        return nullptr;
    Sheet* s = m_sheets[sheet].get();
    if (!s->loaded) {
        s->loaded = true;
        s->ok = ooxml::ParseXml(m_package.Part(s->part), s->doc) &&
                Child(Child(s->doc, "worksheet"), "sheetData");
        if (!s->ok)
            s->error = QStringLiteral("the worksheet is not readable");
        else if (!(s->error = RowsError(Child(Child(s->doc, "worksheet"), "sheetData"))).isEmpty())
            s->ok = false;
    }
    return s->ok ? s : nullptr;
}

// The text as the file stores it: a number or date comes out as its raw stored value, without the
// cell's number format.
QString CWorkbook::TextOf(pugi::xml_node cell) const {
    const QString type = ToQString(cell.attribute("t").value());
    if (type == QLatin1String("inlineStr"))
        return StringItemText(Child(cell, "is"));
    const QString value = ToQString(Child(cell, "v").text().get());
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // With three shared strings the valid indexes are 0 to 2; an index of 3, or one that is
        // not a number, reads as empty text.
        return ok && index >= 0 && index < static_cast<int>(m_shared.size()) ? m_shared[index] : QString();
    }
    return value;
}

std::vector<std::pair<QString, QString>> CWorkbook::Texts(int sheet) {
    std::vector<std::pair<QString, QString>> texts;
    Sheet* s = Loaded(sheet);
    if (!s)
        return texts;
    // Rows and cells without a reference follow the one before them.
    int row = 0;
    for (pugi::xml_node r : Child(Child(s->doc, "worksheet"), "sheetData").children()) {
        if (!Is(r, "row"))
            continue;
        const int given = r.attribute("r").as_int();
        row = given > 0 ? given : row + 1;
        int column = 0;
        for (pugi::xml_node c : r.children()) {
            if (!Is(c, "c"))
                continue;
            int col = 0, rw = 0;
            // After a cell in column 3, one without a reference is taken as column 4. The row part
            // of the reference is ignored, because the enclosing row element decides the row.
            column = ParseRef(ToQString(c.attribute("r").value()), &col, &rw) ? col : column + 1;
            QString text = TextOf(c);
            if (!text.isEmpty())
                texts.emplace_back(CellRef(column, row), std::move(text));
        }
    }
    return texts;
}

// Matches the whole text of a cell exactly and returns the first hit in file order, or an empty
// string. The sheet is read afresh on each call, so a keyword that SetText has replaced is no
// longer found there, while a text just written can be.
QString CWorkbook::FindText(int sheet, const QString& text) {
    for (const auto& [ref, cellText] : Texts(sheet))
        if (cellText == text)
            return ref;
    return {};
}

// Finds the node of a cell and, when asked, creates the missing row and cell. Both searches stop
// at the first larger number, so they depend on rows and cells standing in ascending order, and
// new nodes are inserted so as to keep that order.
pugi::xml_node CWorkbook::Cell(int sheet, const QString& ref, bool create) {
    int column = 0, row = 0;
    Sheet* s = Loaded(sheet);
    if (!s || !ParseRef(ref, &column, &row))
        return {};
    pugi::xml_node data = Child(Child(s->doc, "worksheet"), "sheetData");
    const std::string prefix = PrefixOf(data);
    pugi::xml_node rowNode, before;
    for (pugi::xml_node r : data.children()) {
        if (!Is(r, "row"))
            continue;
        const int n = r.attribute("r").as_int();
        if (n == row) {
            rowNode = r;
            break;
        }
        if (n > row) {
            before = r;
            break;
        }
    }
    if (!rowNode) {
        if (!create)
            return {};
        // With rows 2 and 5 present, row 4 goes in front of row 5 and row 7 is appended. The new
        // element takes the prefix of sheetData so that it belongs to the same namespace.
        rowNode = before ? data.insert_child_before((prefix + "row").c_str(), before)
                         : data.append_child((prefix + "row").c_str());
        rowNode.append_attribute("r") = row;
    }
    const QString wanted = CellRef(column, row);
    pugi::xml_node next;
    for (pugi::xml_node c : rowNode.children()) {
        if (!Is(c, "c"))
            continue;
        int col = 0, rw = 0;
        if (!ParseRef(ToQString(c.attribute("r").value()), &col, &rw))
            continue;
        if (col == column)
            return c;
        if (col > column) {
            next = c;
            break;
        }
    }
    if (!create)
        return {};
    pugi::xml_node cell = next ? rowNode.insert_child_before((prefix + "c").c_str(), next)
                               : rowNode.append_child((prefix + "c").c_str());
    // The reference is written in its plain form, so a request for "$b$4" creates "B4".
    cell.append_attribute("r") = ToUtf8(wanted).c_str();
    // A new cell takes the row's style, as a spreadsheet program does when typing into it.
    if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s"))
        cell.append_attribute("s") = rowNode.attribute("s").value();
    return cell;
}

QString CWorkbook::CellText(int sheet, const QString& ref) {
    // Asks without creating, so that reading a cell never adds nodes to the sheet.
    const pugi::xml_node cell = Cell(sheet, ref, false);
    return cell ? TextOf(cell) : QString();
}

int CWorkbook::CellStyle(int sheet, const QString& ref) {
    // A missing cell or a cell without a style gives 0, because attributes of a null node read as
    // their default.
    return Cell(sheet, ref, false).attribute("s").as_int();
}

// Replaces the whole content of a cell, including a formula and its stored result, but leaves its
// style attribute, so the template's formatting stays. The text goes inline into the cell, which
// leaves the shared strings and the other cells using them untouched. An empty text leaves an
// empty, still formatted cell.
bool CWorkbook::SetText(int sheet, const QString& ref, const QString& text) {
    pugi::xml_node cell = Cell(sheet, ref, true);
    if (!cell)
        return false;
    const std::string prefix = PrefixOf(cell);
    cell.remove_attribute("t");
    while (cell.first_child())
        cell.remove_child(cell.first_child());
    const QString safe = XmlSafe(text);
    if (!safe.isEmpty()) {
        cell.append_attribute("t") = "inlineStr";
        pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
        // Without this attribute a reader may drop leading and trailing blanks.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(ToUtf8(safe).c_str());
    }
    m_sheets[sheet]->dirty = true;
    return true;
}

bool CWorkbook::Save(const QString& path, QString* pError) {
    if (!IsOpen()) {
        if (pError)
            *pError = QStringLiteral("no workbook is open");
        return false;
    }
    // Changed sheets go into a copy, so the package stays as it was read. For that reason the
    // dirty flags are not reset: a later Save starts from the original parts again and needs every
    // change made since Open.
    ooxml::CPackage out = m_package;
    for (const auto& sheet : m_sheets)
        if (sheet->dirty)
            out.SetPart(sheet->part, ooxml::SaveXml(sheet->doc));
    return out.Save(path, pError);
}

QString CWorkbook::CellRef(int column, int row) {
    QString letters;
    // Column letters have no zero digit, hence the n - 1. For 28, 27 % 26 = 1 gives "B", then 27 /
    // 26 = 1 gives "A", so the result is "AB".
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row);
}

// The inverse of CellRef, which also accepts lower case and "$" anchors. Column and row are
// written only on success, so callers keep their own values when the text is not a reference.
bool CWorkbook::ParseRef(const QString& ref, int* column, int* row) {
    int i = 0, col = 0;
    // "$" anchors are allowed in front of either part.
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    for (; i < ref.size() && ref[i].toUpper() >= u'A' && ref[i].toUpper() <= u'Z'; ++i) {
        // "AB" gives 1, then 1 * 26 + 2 = 28. Checking the limit after each letter (16384 is
        // "XFD") also keeps a long run of letters from overflowing the int.
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (col > 16384)
            return false;
    }
    if (col == 0)
        return false;
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // toInt accepts a leading sign, so "A+5" would otherwise pass as A5.
    if (!ok || r < 1 || r > 1048576 || ref.mid(i).startsWith(u'+') || ref.mid(i).startsWith(u'-'))
        return false;
    *column = col;
    *row = r;
    return true;
}

} // namespace sheetrix
