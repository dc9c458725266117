#include "WordOutputServer.h"

#include "PngWriter.h"

#include <QtCore/QtDebug>

#include <cmath>
#include <vector>

using ooxml::ToQString;
using ooxml::ToUtf8;

const QString CWordOutputServer::kPageBreak = QStringLiteral("ＳｅｔＲｅｔｕｒｎ");
const QString CWordOutputServer::kLandscape = QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１");
const QString CWordOutputServer::kPortrait = QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＰＯＲＴＲＡＩＴ１");
const QString CWordOutputServer::kEnd = QStringLiteral("Ｅｎｄ");

namespace {

const char* const kDocumentPart = "word/document.xml";
const char* const kRelsPart = "word/_rels/document.xml.rels";
const char* const kTypesPart = "[Content_Types].xml";
const char* const kImageRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

QString Tag(pugi::xml_node sdt) {
    return ToQString(sdt.child("w:sdtPr").child("w:tag").attribute("w:val").value());
}

// The nodes from first to last (siblings, both included), descendants first-to-last.
template <class Pred>
std::vector<pugi::xml_node> Collect(pugi::xml_node first, pugi::xml_node last, Pred pred) {
    std::vector<pugi::xml_node> out;
    struct Walker : pugi::xml_tree_walker {
        std::vector<pugi::xml_node>* out;
        Pred* pred;
        bool for_each(pugi::xml_node& node) override {
            if ((*pred)(node))
                out->push_back(node);
            return true;
        }
    } walker;
    walker.out = &out;
    walker.pred = &pred;
    for (pugi::xml_node node = first; node; node = node.next_sibling()) {
        if (pred(node))
            out.push_back(node);
        node.traverse(walker);
        if (node == last)
            break;
    }
    return out;
}

bool IsFullWidthDigit(QChar c) {
    return c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19;
}

// "NAME_12" and "NAME12" -> "NAME"; empty when the name has no trailing digits.
QString WithoutNumber(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    if (end == name.size())
        return {};
    if (end > 0 && name.at(end - 1) == QLatin1Char('_'))
        --end;
    return name.left(end);
}

} // namespace

// The text a field shows: entities decoded, line ends as "\n", and no character that XML cannot
// carry (a control character pasted into a user text would leave a document no program opens).
QString CWordOutputServer::ShownText(const QString& fieldText) {
    QString text = DecodeFieldText(fieldText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed =
            u == '\t' || u == '\n' || (u >= 0x20 && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF);
        if (allowed)
            out += c;
    }
    return out;
}

QString CWordOutputServer::DecodeFieldText(const QString& text) {
    static const std::pair<QLatin1String, QChar> entities[] = {{QLatin1String("&lt;"), QLatin1Char('<')},
                                                               {QLatin1String("&gt;"), QLatin1Char('>')},
                                                               {QLatin1String("&apos;"), QLatin1Char('\'')},
                                                               {QLatin1String("&quot;"), QLatin1Char('"')},
                                                               {QLatin1String("&amp;"), QLatin1Char('&')}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            bool matched = false;
            for (const auto& [entity, ch] : entities)
                if (QStringView(text).mid(i).startsWith(entity)) {
                    out += ch;
                    i += entity.size() - 1;
                    matched = true;
                    break;
                }
            if (matched)
                continue;
        }
        out += text.at(i);
    }
    return out;
}

void CWordOutputServer::OpenTemplate(const QString& path, bool) {
    m_bOpen = false;
    m_strError.clear();
    m_pending.clear();
    m_encoding.clear();
    m_blocks.clear();
    m_blockStore = pugi::xml_node();
    m_document.reset();
    m_rels.reset();
    m_types.reset();
    m_baseSectPr.reset();
    m_bLandscape = false;
    m_bBodyEmpty = true;
    m_nMedia = 0;
    QString error;
    if (!m_package.Read(path, &error)) {
        m_strError = QStringLiteral("%1: %2").arg(path, error);
        return;
    }
    if (!ooxml::ParseXml(m_package.Part(QString::fromLatin1(kDocumentPart)), m_document) ||
        !m_document.child("w:document").child("w:body")) {
        m_strError = QStringLiteral("%1: no readable document part").arg(path);
        return;
    }
    if (!ooxml::ParseXml(m_package.Part(QString::fromLatin1(kTypesPart)), m_types)) {
        m_strError = QStringLiteral("%1: no readable content types").arg(path);
        return;
    }
    const QByteArray rels = m_package.Part(QString::fromLatin1(kRelsPart));
    if (!rels.isEmpty() && !ooxml::ParseXml(rels, m_rels)) {
        m_strError = QStringLiteral("%1: unreadable relationships").arg(path);
        return;
    }
    // Media names already used by the template.
    for (const auto& part : m_package.Parts())
        if (part.first.startsWith(QLatin1String("word/media/")))
            ++m_nMedia;

    pugi::xml_node root = m_document.child("w:document");
    m_blockStore = m_document.append_child("template-blocks");
    pugi::xml_node templateBody = m_blockStore.append_move(root.child("w:body"));
    // The blocks by tag, looked up for every inserted block; the first of a tag wins.
    for (pugi::xml_node sdt : templateBody.children("w:sdt")) {
        const QString tag = Tag(sdt);
        if (!m_blocks.contains(tag))
            m_blocks.insert(tag, sdt.child("w:sdtContent"));
    }
    if (pugi::xml_node sect = templateBody.child("w:sectPr"))
        m_baseSectPr.append_copy(sect);
    else {
        pugi::xml_node fresh = m_baseSectPr.append_child("w:sectPr");
        pugi::xml_node size = fresh.append_child("w:pgSz");
        size.append_attribute("w:w") = "11906";
        size.append_attribute("w:h") = "16838";
    }
    m_bLandscape =
        QString::fromUtf8(m_baseSectPr.first_child().child("w:pgSz").attribute("w:orient").value()) ==
        QLatin1String("landscape");

    // The written document: the template's document element with an empty body.
    m_body = root.append_child("w:body");
    m_bOpen = true;
}

void CWordOutputServer::SetField(const QString& name, const QString& text) {
    m_fields.insert(name, text);
}

pugi::xml_node CWordOutputServer::FindBlock(const QString& name) const {
    if (pugi::xml_node block = m_blocks.value(name))
        return block;
    qsizetype end = name.size();
    while (end > 0 && IsFullWidthDigit(name.at(end - 1)))
        --end;
    if (end < name.size() && end > 0 && name.at(end - 1) == QChar(0xFF3F)) // "＿"
        return m_blocks.value(name.left(end) + QChar(0xFF03));             // "＃"
    return {};
}

namespace {

// The last node of the body that is not its own section properties.
pugi::xml_node LastContent(pugi::xml_node body) {
    pugi::xml_node last = body.last_child();
    while (last && std::string_view(last.name()) == "w:sectPr")
        last = last.previous_sibling();
    return last;
}

// A paragraph that ends a page or a section takes next to no height: on a page filled to its end it
// would otherwise move to the next page and leave that page empty.
void MakeThin(pugi::xml_node pPr) {
    pugi::xml_node spacing = pPr.prepend_child("w:spacing");
    spacing.append_attribute("w:before") = "0";
    spacing.append_attribute("w:after") = "0";
    spacing.append_attribute("w:line") = "20";
    spacing.append_attribute("w:lineRule") = "exact";
}

bool IsPageBreakParagraph(pugi::xml_node p) {
    pugi::xml_node run = p.first_child();
    if (std::string_view(run.name()) == "w:pPr")
        run = run.next_sibling();
    const pugi::xml_node br = run.first_child();
    return p && std::string_view(p.name()) == "w:p" && !run.next_sibling() &&
           std::string_view(run.name()) == "w:r" && !br.next_sibling() &&
           std::string_view(br.name()) == "w:br" &&
           std::string_view(br.attribute("w:type").value()) == "page";
}

// A paragraph that only ends a section (the break before a change of orientation).
bool IsSectionBreakParagraph(pugi::xml_node p) {
    const pugi::xml_node pPr = p.first_child();
    return p && std::string_view(p.name()) == "w:p" && std::string_view(pPr.name()) == "w:pPr" &&
           !pPr.next_sibling() && pPr.child("w:sectPr");
}

// A paragraph without runs or anything else but its properties (no section end).
bool IsEmptyParagraph(pugi::xml_node p) {
    if (!p || std::string_view(p.name()) != "w:p")
        return false;
    for (pugi::xml_node child : p.children())
        if (std::string_view(child.name()) != "w:pPr" || child.child("w:sectPr"))
            return false;
    return true;
}

} // namespace

bool CWordOutputServer::BreakWouldLeaveEmptyPage() const {
    const pugi::xml_node last = LastContent(m_body);
    return !last || IsPageBreakParagraph(last) || IsSectionBreakParagraph(last);
}

void CWordOutputServer::InsertBlock(const QString& name) {
    if (!m_bOpen)
        return;
    if (name == kPageBreak) {
        // a break at the start of the document or right after another break would leave an empty page
        if (BreakWouldLeaveEmptyPage())
            return;
        pugi::xml_node paragraph = m_body.append_child("w:p");
        MakeThin(paragraph.append_child("w:pPr"));
        pugi::xml_node br = paragraph.append_child("w:r").append_child("w:br");
        br.append_attribute("w:type") = "page";
        m_bBodyEmpty = false;
        return;
    }
    if (name == kLandscape || name == kPortrait) {
        // the new section starts a page of its own: a page break just before it would leave its page
        // empty, and a section with nothing in it yet only changes its orientation
        if (const pugi::xml_node last = LastContent(m_body); IsPageBreakParagraph(last))
            m_body.remove_child(last);
        if (!m_bBodyEmpty && !BreakWouldLeaveEmptyPage())
            AppendSectionBreak();
        m_bLandscape = name == kLandscape;
        return;
    }
    pugi::xml_node block = FindBlock(name);
    if (!block) {
        if (name != kEnd) {
            m_unknownBlocks.append(name);
            qWarning("Word template has no block %s", qUtf8Printable(name));
        }
        return;
    }
    AppendBlock(block);
}

void CWordOutputServer::AppendBlock(pugi::xml_node content) {
    const pugi::xml_node before = m_body.last_child();
    for (pugi::xml_node child : content.children())
        m_body.append_copy(child);
    // The block's nodes are those after `before`; taken again after the fields are filled, since a
    // block-level field at either end is replaced by a new paragraph.
    auto range = [&](pugi::xml_node& first, pugi::xml_node& last) {
        first = before ? before.next_sibling() : m_body.first_child();
        last = m_body.last_child();
        return static_cast<bool>(first);
    };
    pugi::xml_node first, last;
    if (!range(first, last))
        return;
    m_bBodyEmpty = false;
    FillFields(first, last);
    if (range(first, last))
        FillPictures(first, last);
}

void CWordOutputServer::FillFields(pugi::xml_node first, pugi::xml_node last) {
    const auto fields =
        Collect(first, last, [](pugi::xml_node n) { return std::string_view(n.name()) == "w:sdt"; });
    // Innermost last in document order; replace from the end so that outer nodes stay valid.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        pugi::xml_node sdt = *it;
        pugi::xml_node parent = sdt.parent();
        if (!parent)
            continue;
        const QString text = ShownText(m_fields.value(Tag(sdt)));
        pugi::xml_node content = sdt.child("w:sdtContent");
        // A field holding a paragraph (block level) keeps that paragraph's properties.
        pugi::xml_node para = content.child("w:p");
        pugi::xml_node runParent = parent;
        if (para) {
            runParent = parent.insert_child_before("w:p", sdt);
            if (pugi::xml_node pPr = para.child("w:pPr"))
                runParent.append_copy(pPr);
        }
        pugi::xml_node firstRun = para ? para.child("w:r") : content.child("w:r");
        pugi::xml_node run = para ? runParent.append_child("w:r") : parent.insert_child_before("w:r", sdt);
        if (pugi::xml_node style = firstRun.child("w:rPr"))
            run.append_copy(style);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                run.append_child("w:br");
            pugi::xml_node t = run.append_child("w:t");
            t.append_attribute("xml:space") = "preserve";
            t.text().set(ToUtf8(lines.at(i)).c_str());
        }
        parent.remove_child(sdt);
    }
}

void CWordOutputServer::FillPictures(pugi::xml_node first, pugi::xml_node last) {
    const auto drawings =
        Collect(first, last, [](pugi::xml_node n) { return std::string_view(n.name()) == "w:drawing"; });
    for (pugi::xml_node drawing : drawings) {
        const QString place = ToQString(drawing.first_child().child("wp:docPr").attribute("name").value());
        auto it = m_pending.find(place);
        if (it == m_pending.end())
            for (it = m_pending.begin(); it != m_pending.end(); ++it)
                if (WithoutNumber(it->first) == place)
                    break;
        if (it != m_pending.end() && PlacePicture(drawing, it->second)) {
            m_pending.erase(it);
            continue;
        }
        // An empty place shows nothing.
        pugi::xml_node run = drawing.parent();
        run.parent().remove_child(run);
    }
}

bool CWordOutputServer::PlacePicture(pugi::xml_node drawing, const QImage& image) {
    pugi::xml_node anchor = drawing.first_child(); // wp:inline or wp:anchor
    pugi::xml_node blip =
        drawing.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "a:blip"; });
    if (!blip || image.isNull())
        return false;
    const QString media = QStringLiteral("media/image%1.png").arg(++m_nMedia);
    m_encoding.emplace_back(QStringLiteral("word/") + media,
                            std::async(std::launch::async, EncodePng, image));
    const QString id = ooxml::AddRelationship(m_rels, QString::fromLatin1(kImageRelType), media);
    ooxml::EnsureDefaultContentType(m_types, QStringLiteral("png"), QStringLiteral("image/png"));
    (blip.attribute("r:embed") ? blip.attribute("r:embed") : blip.append_attribute("r:embed")) =
        ToUtf8(id).c_str();

    // Fit the picture into the place's extent, keeping its aspect ratio.
    pugi::xml_node extent = anchor.child("wp:extent");
    const double cx = extent.attribute("cx").as_double(), cy = extent.attribute("cy").as_double();
    if (cx > 0 && cy > 0) {
        const double scale = std::min(cx / image.width(), cy / image.height());
        const long long w = std::llround(image.width() * scale), h = std::llround(image.height() * scale);
        extent.attribute("cx") = w;
        extent.attribute("cy") = h;
        pugi::xml_node ext =
            drawing.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "a:ext"; });
        if (ext && ext.parent().name() == std::string_view("a:xfrm")) {
            ext.attribute("cx") = w;
            ext.attribute("cy") = h;
        }
    }
    // Drawing ids must be unique in the document.
    if (pugi::xml_attribute docId = anchor.child("wp:docPr").attribute("id"))
        docId = ++m_nDrawingId;
    return true;
}

pugi::xml_node CWordOutputServer::MakeSectPr(pugi::xml_node parent, bool landscape) const {
    pugi::xml_node sect = parent.append_copy(m_baseSectPr.first_child());
    sect.remove_child("w:type");
    pugi::xml_node size = sect.child("w:pgSz");
    const long long w = size.attribute("w:w").as_llong(), h = size.attribute("w:h").as_llong();
    const bool wide = w > h;
    if (wide != landscape) {
        size.attribute("w:w") = h;
        size.attribute("w:h") = w;
    }
    if (!size.attribute("w:orient"))
        size.append_attribute("w:orient");
    size.attribute("w:orient") = landscape ? "landscape" : "portrait";
    return sect;
}

void CWordOutputServer::AppendSectionBreak() {
    pugi::xml_node pPr = m_body.append_child("w:p").append_child("w:pPr");
    MakeThin(pPr);
    MakeSectPr(pPr, m_bLandscape);
}

void CWordOutputServer::InsertPicture(const QString& name, const QImage& image) {
    if (m_bOpen)
        m_pending[name] = image.copy();
}

long CWordOutputServer::SaveAs(const QString& path) {
    if (!m_bOpen) {
        if (m_strError.isEmpty())
            m_strError = QStringLiteral("no template is open");
        return 0;
    }
    m_pending.clear();
    QString unencoded;
    for (auto& [part, png] : m_encoding) {
        const QByteArray bytes = png.get();
        if (bytes.isEmpty() && unencoded.isEmpty())
            unencoded = part;
        m_package.SetPart(part, bytes);
    }
    m_encoding.clear();
    if (!unencoded.isEmpty()) {
        m_strError = QStringLiteral("%1: the picture could not be encoded").arg(unencoded);
        return 0;
    }
    // a page or section break or an empty line with nothing after it would end the document on an
    // empty page; the content before a section break keeps that section's orientation
    for (pugi::xml_node last = LastContent(m_body);
         last && (IsPageBreakParagraph(last) || IsSectionBreakParagraph(last) || IsEmptyParagraph(last));
         last = LastContent(m_body)) {
        if (IsSectionBreakParagraph(last))
            m_bLandscape =
                std::string_view(
                    last.child("w:pPr").child("w:sectPr").child("w:pgSz").attribute("w:orient").value()) ==
                "landscape";
        m_body.remove_child(last);
    }
    // a document may not end in a table: the paragraph it needs after one takes no height, so a table
    // that fills the last page leaves no empty page behind
    if (const pugi::xml_node last = LastContent(m_body); last && std::string_view(last.name()) == "w:tbl")
        MakeThin(m_body.append_child("w:p").append_child("w:pPr"));
    pugi::xml_node sect = MakeSectPr(m_body, m_bLandscape);
    ooxml::CPackage out = m_package;
    out.SetPart(QString::fromLatin1(kDocumentPart), ooxml::SaveXml(m_document, m_blockStore, m_body));
    m_body.remove_child(sect);
    if (m_rels.first_child())
        out.SetPart(QString::fromLatin1(kRelsPart), ooxml::SaveXml(m_rels));
    out.SetPart(QString::fromLatin1(kTypesPart), ooxml::SaveXml(m_types));
    QString error;
    if (!out.Save(path, &error)) {
        m_strError = QStringLiteral("%1: %2").arg(path, error);
        return 0;
    }
    return 1;
}

void CWordOutputServer::Close() {
    m_bOpen = false;
    m_fields.clear();
    m_pending.clear();
    m_encoding.clear();
    m_package.Clear();
    m_blocks.clear();
    m_blockStore = pugi::xml_node();
    m_document.reset();
    m_rels.reset();
    m_types.reset();
    m_body = pugi::xml_node();
}
