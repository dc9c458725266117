/*
 * Turns the XML of a print form into a map from block number to block. Load reads the bytes of a
 * file and hands them to Parse, which runs a Reader over them and takes its result over only when
 * the whole text was good. The Reader goes through the XML once, forwards: the root's attributes,
 * then block by block and item by item. The first problem clears m_ok, which ends the loops and
 * keeps later problems from replacing the message.
 */
#include "InsForm.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace {

// Good for one text only: the stream cannot go back and m_ok is never set to true again.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& source) : m_xml(xml), m_source(source) {}

    // On failure blocks and landscape may already be partly filled, so the caller must pass
    // temporaries, as Parse does.
    bool Read(std::map<int, CInsBlock>& blocks, bool& landscape, QString* error) {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"zfm")
            return Fail(QStringLiteral("not a print form (root element <zfm> expected)"), error);
        // The fallback -1 makes a missing version fail the test below. For a version that is not a
        // number Int has already recorded its own message, and that one is kept.
        const int version = Int(QLatin1String("version"), -1);
        if (version < 1)
            return Fail(QStringLiteral("the form has no valid version"), error);
        if (version > CInsForm::kVersion)
            return Fail(QStringLiteral("form version %1 is newer than this program reads (%2)")
                            .arg(version)
                            .arg(CInsForm::kVersion),
                        error);
        const auto paper = m_xml.attributes().value(QLatin1String("paper"));
        if (!paper.isEmpty() && paper != u"A4")
            return Fail(QStringLiteral("paper \"%1\" is not supported (only A4)").arg(paper), error);
        const auto orientation = m_xml.attributes().value(QLatin1String("orientation"));
        if (!orientation.isEmpty() && orientation != u"portrait" && orientation != u"landscape")
            return Fail(QStringLiteral("orientation must be portrait or landscape"), error);
        landscape = orientation == u"landscape";
        // The form's font size becomes the default of every item. Its range is not checked here
        // but in ReadStyle, so a root size of 500 is reported at the first item that inherits it.
        m_base.m_fSize = Float(QLatin1String("size"), m_base.m_fSize);

        while (m_ok && m_xml.readNextStartElement()) {
            if (m_xml.name() != u"block")
                return Fail(QStringLiteral("unknown element <%1>").arg(m_xml.name()), error);
            const int id = Int(QLatin1String("id"), -1, true);
            CInsBlock block;
            block.m_nHeight = Coord(QLatin1String("height"), 0, true);
            if (m_ok && (id < 0 || block.m_nHeight < 0))
                Error(QStringLiteral("block id and height must not be negative"));
            if (m_ok && blocks.count(id))
                Error(QStringLiteral("block %1 appears twice").arg(id));
            // readNextStartElement returns false at the end tag of the element it stands in, so
            // ReadItem must leave the stream at the end tag of its item. If it stopped at the
            // start tag, the item's end would be taken for the block's end, and the next item
            // would be rejected as an unknown element between blocks.
            while (m_ok && m_xml.readNextStartElement())
                ReadItem(block);
            if (m_ok)
                blocks.emplace(id, std::move(block));
        }
        // Broken XML also makes readNextStartElement return false, just like an end tag. Without
        // this test a file cut off in the middle would pass as a shorter form.
        if (m_ok && m_xml.hasError())
            Error(m_xml.errorString());
        // The empty message makes Fail pass on the problem recorded earlier.
        return m_ok || Fail(QString(), error);
    }

private:
    void ReadItem(CInsBlock& block) {
        CInsFormItem item;
        const auto name = m_xml.name();
        if (name == u"text" || name == u"field") {
            item.m_nKind = name == u"text" ? INS_KIND_TEXT : INS_KIND_FIELD;
            if (item.m_nKind == INS_KIND_FIELD)
                item.m_nField = Int(QLatin1String("index"), -1, true);
            // A text or field without a height gets 360 twips, one text line.
            item.m_rect = Box(360);
            ReadStyle(item.m_style);
            // The attributes must be read before this call, which moves the stream to the end tag.
            // An element nested in the text raises an XML error, which Read reports after its
            // loops.
            if (item.m_nKind == INS_KIND_TEXT)
                item.m_strText = m_xml.readElementText();
            else
                m_xml.skipCurrentElement();
        } else if (name == u"line") {
            item.m_nKind = INS_KIND_LINE;
            // C++ leaves the order of these four calls open, so with two bad attributes either may
            // be the one reported.
            item.m_line = QLine(Coord(QLatin1String("x1"), 0, true), Coord(QLatin1String("y1"), 0, true),
                                Coord(QLatin1String("x2"), 0, true), Coord(QLatin1String("y2"), 0, true));
            // A QRect built from two corner points includes both: a rule from (0, 100) to (500,
            // 100) gets a box 501 wide and 1 high.
            item.m_rect = QRect(item.m_line.p1(), item.m_line.p2()).normalized();
            ReadStyle(item.m_style);
            m_xml.skipCurrentElement();
        } else if (name == u"box" || name == u"picture") {
            item.m_nKind = name == u"box" ? INS_KIND_BOX : INS_KIND_PICTURE;
            // The negative argument makes the height required, unlike for texts and fields.
            item.m_rect = Box(-1);
            ReadStyle(item.m_style);
            if (item.m_nKind == INS_KIND_PICTURE) {
                item.m_strText = m_xml.attributes().value(QLatin1String("name")).toString();
                item.m_bBorder = Int(QLatin1String("border"), 0) != 0;
                if (item.m_strText.isEmpty())
                    Error(QStringLiteral("a picture frame needs a name"));
            }
            m_xml.skipCurrentElement();
        } else {
            Error(QStringLiteral("unknown element <%1>").arg(name));
            return;
        }
        if (m_ok)
            block.m_items.push_back(std::move(item));
    }

    // x, y, width, height; a missing height takes `height` (negative: required).
    QRect Box(int height) {
        return QRect(Coord(QLatin1String("x"), 0, true), Coord(QLatin1String("y"), 0, true),
                     Coord(QLatin1String("width"), 0, true),
                     height < 0 ? Coord(QLatin1String("height"), 0, true)
                                : Coord(QLatin1String("height"), height));
    }

    void ReadStyle(CInsStyle& style) {
        // Starting from the form's defaults keeps the style of one item from carrying over to the
        // next.
        style = m_base;
        const auto attrs = m_xml.attributes();
        style.m_fSize = Float(QLatin1String("size"), style.m_fSize);
        style.m_bBold = Int(QLatin1String("bold"), 0) != 0;
        const int lineWidth = Int(QLatin1String("line-width"), style.m_nLineWidth);
        // Checked before the cast to short: 40000 would otherwise turn into -25536.
        if (lineWidth < 0 || lineWidth > 32767)
            Error(QStringLiteral("line width out of range"));
        else
            style.m_nLineWidth = static_cast<short>(lineWidth);
        const auto font = attrs.value(QLatin1String("font"));
        if (font == u"mincho")
            style.m_bMincho = true;
        else if (!font.isEmpty() && font != u"gothic")
            Error(QStringLiteral("font must be gothic or mincho"));
        const auto align = attrs.value(QLatin1String("align"));
        if (align == u"center")
            style.m_nAlign = CInsStyle::Center;
        else if (align == u"right")
            style.m_nAlign = CInsStyle::Right;
        else if (!align.isEmpty() && align != u"left")
            Error(QStringLiteral("align must be left, center or right"));
        // Written as a negation so that a NaN, for which both comparisons are false, is rejected
        // too.
        if (!(style.m_fSize > 0.0f && style.m_fSize < 200.0f))
            Error(QStringLiteral("font size out of range"));
    }

    // An empty attribute counts as missing. Text such as "12.5", or a number too large for int, is
    // reported as not whole and gives the fallback, so callers can go on until the next test of
    // m_ok.
    int Int(QLatin1String name, int fallback, bool required = false) {
        const auto text = m_xml.attributes().value(name);
        if (text.isEmpty()) {
            if (required)
                Error(QStringLiteral("attribute %1 missing").arg(name));
            return fallback;
        }
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok)
            Error(QStringLiteral("attribute %1 is not a whole number: \"%2\"").arg(name, text));
        return ok ? v : fallback;
    }

    // A position or size in twips: forms hold pages, so anything beyond ±kMaxTwips is a damaged
    // form (and would overflow the rectangle and page arithmetic).
    static constexpr int kMaxTwips = 1000000;
    // The limits themselves are allowed: 1000000 passes, 1000001 is reported and gives the
    // fallback.
    int Coord(QLatin1String name, int fallback, bool required = false) {
        const int v = Int(name, fallback, required);
        if (v < -kMaxTwips || v > kMaxTwips) {
            Error(QStringLiteral("attribute %1 is out of range (±%2): %3").arg(name).arg(kMaxTwips).arg(v));
            return fallback;
        }
        return v;
    }

    float Float(QLatin1String name, float fallback) {
        const auto text = m_xml.attributes().value(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const float v = text.toFloat(&ok);
        if (!ok)
            Error(QStringLiteral("attribute %1 is not a number: \"%2\"").arg(name, text));
        return ok ? v : fallback;
    }

    // Only the first problem is kept, since the ones after it are often its consequences. The line
    // is where the stream stands now, which for an attribute is the end of its start tag.
    void Error(const QString& message) {
        if (m_ok)
            m_message = QStringLiteral("%1, line %2: %3").arg(m_source).arg(m_xml.lineNumber()).arg(message);
        m_ok = false;
    }
    // The result is false in every case, so that Read can end with "return Fail(...)". error may
    // be null.
    bool Fail(const QString& message, QString* error) {
        if (!message.isEmpty())
            Error(message);
        if (error)
            *error = m_message;
        return false;
    }

    QXmlStreamReader m_xml;
    QString m_source;
    QString m_message;
    CInsStyle m_base;
    bool m_ok = true;
};

} // namespace

// If the file cannot be opened, the blocks of an earlier load stay in place; once Parse is reached
// they are gone, even if it fails.
bool CInsForm::Load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return Parse(file.readAll(), path, error);
}

bool CInsForm::Parse(const QByteArray& xml, const QString& source, QString* error) {
    m_blocks.clear();
    std::map<int, CInsBlock> blocks;
    bool landscape = false;
    // The Reader fills a local map, so a failed parse leaves the form without blocks rather than
    // with some of them. The orientation then keeps its earlier value.
    if (!Reader(xml, source).Read(blocks, landscape, error))
        return false;
    m_blocks = std::move(blocks);
    m_bLandscape = landscape;
    return true;
}

// The pointer leads into the map and is valid only until the next Parse or the end of the form. An
// unknown number gives null.
const CInsBlock* CInsForm::GetBlock(int id) const {
    const auto it = m_blocks.find(id);
    return it == m_blocks.end() ? nullptr : &it->second;
}
