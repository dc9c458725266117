// .orv: our own drawing file, a versioned UTF-8 XML of the drawing model (layout in docs/cad.md).
// Doubles are written with 17 significant digits so a drawing reads back bit for bit.
#include "CadFile.h"

#include <AtomicFile.h>
#include <RegularFile.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>
#include <cstring>

namespace {
// The version CadOrvBytes writes and the highest one CadReadOrv accepts. Raising it keeps older
// files readable, as the reader takes the range 1 to kOrvVersion.
constexpr int kOrvVersion = 1;

// Seventeen significant digits are enough to tell any two doubles apart, so 0.1 is written as
// 0.10000000000000001 and parses back to the same value. Fewer digits would merge neighbouring
// values.
QString Num(double v) {
    return QString::number(v, 'g', 17);
}
// Colours as RRGGBB in hexadecimal.
QString Hex(COLORREF c) {
    // The channels go through the accessors because a COLORREF holds red in its low byte, the
    // reverse of the text form. Red 255, green 128, blue 0 gives ff8000; the zero padding keeps
    // pure blue at 0000ff. Attrs::Colour does the reverse.
    return QStringLiteral("%1").arg(uint(CadRed(c)) << 16 | uint(CadGreen(c)) << 8 | uint(CadBlue(c)), 6, 16,
                                    QLatin1Char('0'));
}

// An empty list gives an empty string, which Attrs::Reals reads back as an empty list, so a pen
// without dashes survives the round trip.
QString Join(const std::vector<double>& v) {
    QStringList parts;
    parts.reserve(qsizetype(v.size()));
    for (double x : v)
        parts << Num(x);
    return parts.join(QLatin1Char(' '));
}

// These names are the element names in the file. CadReadOrv compares against the same literals, so
// a change here must be made there too, and it would make existing files unreadable.
const char* KindName(CadKind k) {
    switch (k) {
    case CadKind::Polyline:
        return "polyline";
    case CadKind::Line:
        return "line";
    case CadKind::Arc:
        return "arc";
    case CadKind::Circle:
        return "circle";
    case CadKind::Text:
        return "text";
    }
    // Reached just for a value outside the enumeration; it gives the function a result on that
    // path.
    return "polyline";
}

// XML carries no control characters other than tab and line breaks, and those only change on the
// way back (attribute values are normalised). A string holding any of them is written
// percent-encoded (UTF-8) and named in the element's "escaped" attribute.
bool NeedsEscape(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return true;
    return false;
}
// Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing. A tab in "A", tab,
// "B" gives A%09B, and a literal percent sign becomes %25, which keeps the decoding unambiguous.
QString Escaped(const QString& s) {
    return QString::fromLatin1(s.toUtf8().toPercentEncoding());
}
// Apply this just to strings the "escaped" list names. A plain string that happens to contain %41
// would otherwise turn into "A".
QString Unescaped(const QString& s) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toLatin1()));
}

// Writes the named strings as attributes (the last one, named "text", as the element's text when
// asText) with the "escaped" list; call before any other attribute.
void WriteStrings(QXmlStreamWriter& w,
                  std::initializer_list<std::pair<const char*, const QString*>> strings) {
    // The first pass collects the names, the second writes the values. A layer whose name holds a
    // tab and whose title is plain gets escaped="name", an encoded name and an unchanged title.
    // Names are joined with spaces, so none may contain one.
    QStringList escaped;
    for (auto [name, value] : strings)
        if (NeedsEscape(*value))
            escaped << QLatin1String(name);
    if (!escaped.isEmpty())
        w.writeAttribute(QStringLiteral("escaped"), escaped.join(QLatin1Char(' ')));
    for (auto [name, value] : strings)
        if (std::strcmp(name, "text") != 0)
            w.writeAttribute(QLatin1String(name), NeedsEscape(*value) ? Escaped(*value) : *value);
}

// Attribute reading that records the first fault instead of throwing.
class Attrs {
public:
    // The attributes are copied, while the error is a reference to the text that controls the loop
    // in CadReadOrv. A fault recorded here therefore ends that loop once the current element has
    // been handled.
    Attrs(const QXmlStreamAttributes& a, QString& error) : m_a(a), m_error(error) {}
    double Real(const char* name) {
        bool ok = false;
        const double v = m_a.value(QLatin1String(name)).toDouble(&ok);
        // A missing attribute reads as an empty string, which does not parse, so every real is
        // required. The finite test is needed because Qt parses "inf" and "nan" successfully.
        if (!ok || !std::isfinite(v))
            Fail(name);
        return ok ? v : 0.0;
    }
    // A missing attribute returns def and is a fault when required; a present but malformed one,
    // such as "1.5", is a fault in either case.
    int Int(const char* name, int def = 0, bool required = true) {
        if (!m_a.hasAttribute(QLatin1String(name))) {
            if (required)
                Fail(name);
            return def;
        }
        bool ok = false;
        const int v = m_a.value(QLatin1String(name)).toInt(&ok);
        if (!ok)
            Fail(name);
        return ok ? v : def;
    }
    COLORREF Colour(const char* name) {
        bool ok = false;
        const uint v = m_a.value(QLatin1String(name)).toUInt(&ok, 16);
        if (!ok || v > 0xffffff)
            Fail(name);
        // The shifted values are passed unmasked: ff8000 gives 0xff, 0xff80 and 0xff8000. The
        // result relies on CadRgb keeping the low byte of each argument.
        return CadRgb(int(v >> 16), int(v >> 8), int(v));
    }
    // Unlike the numeric readers, this records no fault for a missing attribute and returns an
    // empty string.
    QString Text(const char* name) {
        const QString v = m_a.value(QLatin1String(name)).toString();
        return IsEscaped(name) ? Unescaped(v) : v;
    }
    bool IsEscaped(const char* name) const {
        // Splitting compares whole names, so an entry that merely contains the wanted name does
        // not match. Without the attribute nothing counts as escaped.
        return m_a.value(QLatin1String("escaped")).split(QLatin1Char(' ')).contains(QLatin1String(name));
    }
    // Parses a space-separated list into out, replacing its content. An absent or empty attribute
    // is a valid empty list. On failure out keeps the values read so far, so callers must heed the
    // result or the recorded error.
    bool Reals(const char* name, std::vector<double>& out, size_t limit) {
        const QStringView s = m_a.value(QLatin1String(name));
        out.clear();
        for (QStringView part : s.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Tested before each value is added, so exactly limit values pass and the next one
            // fails. This bounds the memory a long list can take.
            if (out.size() >= limit) {
                Fail(name);
                return false;
            }
            bool ok = false;
            const double v = part.toDouble(&ok);
            if (!ok || !std::isfinite(v)) {
                Fail(name);
                return false;
            }
            out.push_back(v);
        }
        return true;
    }

private:
    void Fail(const char* name) {
        // The first fault wins; later ones, often just its consequences, do not replace the
        // message.
        if (m_error.isEmpty())
            m_error = QStringLiteral("属性 %1 の値が正しくありません。").arg(QLatin1String(name));
    }
    const QXmlStreamAttributes m_a;
    QString& m_error;
};
} // namespace

// Builds the whole document in memory without validating the drawing; CadWriteOrv does that first.
// Attributes must follow directly after their element is started, before the next element or any
// text.
QByteArray CadOrvBytes(const CadDrawing& d) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("orv"));
    w.writeAttribute(QStringLiteral("version"), QString::number(kOrvVersion));
    w.writeEmptyElement(QStringLiteral("paper"));
    w.writeAttribute(QStringLiteral("index"), QString::number(d.paperIndex));
    w.writeAttribute(QStringLiteral("width"), Num(d.paperWidth));
    w.writeAttribute(QStringLiteral("height"), Num(d.paperHeight));
    w.writeAttribute(QStringLiteral("margin"), Num(d.frameMargin));
    w.writeStartElement(QStringLiteral("pens"));
    for (const CadPen& p : d.pens) {
        w.writeEmptyElement(QStringLiteral("pen"));
        WriteStrings(w, {{"name", &p.name}});
        w.writeAttribute(QStringLiteral("type"), QString::number(p.lineType));
        w.writeAttribute(QStringLiteral("code"), QString::number(p.widthCode));
        w.writeAttribute(QStringLiteral("width"), Num(p.width));
        w.writeAttribute(QStringLiteral("colour"), Hex(p.colour));
        w.writeAttribute(QStringLiteral("cad"), Hex(p.cadColour));
        w.writeAttribute(QStringLiteral("dashes"), Join(p.dashes));
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("layers"));
    for (const CadLayer& l : d.layers) {
        w.writeEmptyElement(QStringLiteral("layer"));
        WriteStrings(w, {{"name", &l.name}, {"title", &l.title}});
        w.writeAttribute(QStringLiteral("id"), QString::number(l.id));
        w.writeAttribute(QStringLiteral("pen"), QString::number(l.pen));
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("elements"));
    for (const CadElement& e : d.elements) {
        const QString kind = QLatin1String(KindName(e.kind));
        // Text is the one kind with content, so it needs a start and an end tag. The others carry
        // everything in attributes and need no writeEndElement.
        if (e.kind == CadKind::Text)
            w.writeStartElement(kind);
        else
            w.writeEmptyElement(kind);
        if (e.kind == CadKind::Text)
            WriteStrings(w, {{"text", &e.text}});
        w.writeAttribute(QStringLiteral("layer"), QString::number(e.layer));
        w.writeAttribute(QStringLiteral("pen"), QString::number(e.pen));
        switch (e.kind) {
        case CadKind::Polyline:
        case CadKind::Line: {
            std::vector<double> xy;
            // Points are flattened to x y pairs: (0,0) and (10,5) become "0 0 10 5". The reader
            // relies on this order and on an even count.
            xy.reserve(e.pts.size() * 2);
            for (const CadPoint& p : e.pts)
                xy.push_back(p.x), xy.push_back(p.y);
            w.writeAttribute(QStringLiteral("points"), Join(xy));
            break;
        }
        case CadKind::Arc:
            w.writeAttribute(QStringLiteral("start"), Num(e.a0));
            w.writeAttribute(QStringLiteral("end"), Num(e.a1));
            // An arc is a circle with two angles, so it goes on to write the centre and radius
            // below.
            [[fallthrough]];
        case CadKind::Circle:
            w.writeAttribute(QStringLiteral("cx"), Num(e.cx));
            w.writeAttribute(QStringLiteral("cy"), Num(e.cy));
            w.writeAttribute(QStringLiteral("r"), Num(e.r));
            break;
        case CadKind::Text:
            w.writeAttribute(QStringLiteral("x"), Num(e.cx));
            w.writeAttribute(QStringLiteral("y"), Num(e.cy));
            w.writeAttribute(QStringLiteral("width"), Num(e.width));
            w.writeAttribute(QStringLiteral("height"), Num(e.height));
            w.writeAttribute(QStringLiteral("angle"), Num(e.angle));
            w.writeAttribute(QStringLiteral("align"), QString::number(e.align));
            // WriteStrings listed the text as escaped if needed but left its content to this line.
            // Both use the same NeedsEscape test and must keep doing so, or the reader would
            // decode wrongly. It comes after the last attribute because writing characters closes
            // the start tag.
            w.writeCharacters(NeedsEscape(e.text) ? Escaped(e.text) : e.text);
            w.writeEndElement();
            break;
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

QString CadWriteOrv(const CadDrawing& d, const QString& path) {
    // Validation comes before the write, so a refused drawing leaves the file at path untouched.
    // CadReadOrv ends with the same check.
    if (QString err = CadValidate(d); !err.isEmpty())
        return err;
    QString error;
    if (!CAtomicFile::WriteAll(path, CadOrvBytes(d), &error))
        return QStringLiteral("%1 に書き込めません (%2)。").arg(path, error);
    return {};
}

// A single pass over the XML tokens fills a local drawing, and out is assigned just at the end. An
// error set anywhere stops the loop, and the half-filled drawing is dropped.
QString CadReadOrv(const QByteArray& bytes, CadDrawing& out) {
    if (bytes.size() > CadLimits::kMaxFileBytes)
        return QStringLiteral("ORV ファイルが大きすぎます。");
    QXmlStreamReader r(bytes);
    CadDrawing d;
    QString error;
    qint64 points = 0;
    // Remembers which list is open, so a pen counts just inside pens and a layer just inside
    // layers.
    enum class Part { None, Pens, Layers, Elements } part = Part::None;
    bool root = false, ended = false;
    while (!r.atEnd() && error.isEmpty()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("orv"))
                ended = true;
            else if (r.name() == QLatin1String("pens") || r.name() == QLatin1String("layers") ||
                     r.name() == QLatin1String("elements"))
                part = Part::None;
            continue;
        }
        // Refusing a DTD keeps a file from declaring its own entities, which could expand a small
        // file into a huge text. The predefined ones such as &amp; arrive as ordinary characters
        // and still work.
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
            error = QStringLiteral("ORV ファイルに使えない記述があります。");
            break;
        }
        // Skips the line breaks and indentation that the writer's auto-formatting puts between
        // elements.
        if (t != QXmlStreamReader::StartElement)
            continue;
        // A view of the reader's data, so it is used just until the reader moves on.
        const QStringView name = r.name();
        Attrs a(r.attributes(), error);
        if (!root) {
            if (name != QLatin1String("orv")) {
                error = QStringLiteral("ORV ファイルではありません。");
                break;
            }
            const int version = a.Int("version");
            // If the attribute itself was bad, Int returned 0 and already recorded a message;
            // testing error first keeps that message. With kOrvVersion at 1, version="2" is
            // refused here.
            if (error.isEmpty() && (version < 1 || version > kOrvVersion))
                error = QStringLiteral("ORV ファイルの版 %1 には対応していません。").arg(version);
            root = true;
        } else if (name == QLatin1String("paper")) {
            d.paperIndex = a.Int("index");
            d.paperWidth = a.Real("width");
            d.paperHeight = a.Real("height");
            d.frameMargin = a.Real("margin");
        } else if (name == QLatin1String("pens")) {
            part = Part::Pens;
        } else if (name == QLatin1String("layers")) {
            part = Part::Layers;
        } else if (name == QLatin1String("elements")) {
            part = Part::Elements;
        } else if (part == Part::Pens && name == QLatin1String("pen")) {
            // Tested before the pen is added, so the limit itself is allowed and one more is
            // refused. Layers and elements follow the same pattern.
            if (d.pens.size() >= size_t(CadLimits::kMaxPens)) {
                error = QStringLiteral("ペンの数が上限 %1 を超えています。").arg(CadLimits::kMaxPens);
                break;
            }
            CadPen p;
            p.name = a.Text("name");
            p.lineType = a.Int("type");
            p.widthCode = a.Int("code");
            p.width = a.Real("width");
            p.colour = a.Colour("colour");
            p.cadColour = a.Colour("cad");
            // The result can be ignored, as a failure also sets error, which ends the loop and
            // discards this pen.
            a.Reals("dashes", p.dashes, size_t(CadLimits::kMaxDashes));
            d.pens.push_back(std::move(p));
        } else if (part == Part::Layers && name == QLatin1String("layer")) {
            if (d.layers.size() >= size_t(CadLimits::kMaxLayers)) {
                error = QStringLiteral("レイヤーの数が上限 %1 を超えています。").arg(CadLimits::kMaxLayers);
                break;
            }
            CadLayer l;
            l.id = a.Int("id");
            l.name = a.Text("name");
            l.title = a.Text("title");
            l.pen = a.Int("pen");
            d.layers.push_back(std::move(l));
        } else if (part == Part::Elements) {
            if (d.elements.size() >= size_t(CadLimits::kMaxElements)) {
                error = QStringLiteral("要素の数が上限 %1 を超えています。").arg(CadLimits::kMaxElements);
                break;
            }
            CadElement e;
            e.layer = a.Int("layer");
            e.pen = a.Int("pen");
            if (name == QLatin1String("polyline") || name == QLatin1String("line")) {
                e.kind = name == QLatin1String("line") ? CadKind::Line : CadKind::Polyline;
                std::vector<double> xy;
                // The limit counts points, hence twice as many numbers.
                if (a.Reals("points", xy, size_t(CadLimits::kMaxPointsPerElement) * 2)) {
                    if (xy.size() % 2 != 0)
                        error = QStringLiteral("要素 %1 の座標の数が奇数です。").arg(d.elements.size() + 1);
                    // Runs across the whole drawing, because many elements that each respect their
                    // own limit could still add up to too much.
                    points += qint64(xy.size() / 2);
                    if (points > CadLimits::kMaxPointsTotal)
                        error = QStringLiteral("点の総数が上限 %1 を超えています。")
                                    .arg(CadLimits::kMaxPointsTotal);
                    // The bound i + 1 leaves out an unpaired last number: three values give one
                    // point, and the error set above refuses the file anyway.
                    for (size_t i = 0; i + 1 < xy.size(); i += 2)
                        e.pts.push_back({xy[i], xy[i + 1]});
                }
            } else if (name == QLatin1String("arc") || name == QLatin1String("circle")) {
                e.kind = name == QLatin1String("arc") ? CadKind::Arc : CadKind::Circle;
                e.cx = a.Real("cx");
                e.cy = a.Real("cy");
                e.r = a.Real("r");
                if (e.kind == CadKind::Arc)
                    e.a0 = a.Real("start"), e.a1 = a.Real("end");
            } else if (name == QLatin1String("text")) {
                e.kind = CadKind::Text;
                e.cx = a.Real("x");
                e.cy = a.Real("y");
                e.width = a.Real("width");
                e.height = a.Real("height");
                e.angle = a.Real("angle");
                e.align = a.Int("align");
                // After a bad attribute the text is not read, as the drawing will be refused.
                if (error.isEmpty()) {
                    // Looked up before readElementText, which moves the reader on to the closing
                    // tag. A child element inside the text makes the reader raise an error,
                    // reported after the loop.
                    const bool escaped = a.IsEscaped("text");
                    e.text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                    if (escaped)
                        e.text = Unescaped(e.text);
                    // Measured after decoding, so an encoded tab counts as one character rather
                    // than the three of %09.
                    if (e.text.size() > CadLimits::kMaxTextBytes)
                        error = QStringLiteral("要素 %1 の文字列が長すぎます。").arg(d.elements.size() + 1);
                }
            } else {
                // Inside elements an unknown name is refused rather than skipped, so a drawing
                // does not load with a shape silently missing.
                error = QStringLiteral("要素の種類 %1 は読めません。").arg(name.toString());
            }
            d.elements.push_back(std::move(e));
        }
        // other elements of later versions' additions are skipped
    }
    // The checks run from most to least specific: a message set in the loop, then the XML reader's
    // own error with its line, then a missing root or end tag, and last the validation of the
    // complete drawing.
    if (error.isEmpty() && r.hasError())
        error = QStringLiteral("%1 行目: %2").arg(r.lineNumber()).arg(r.errorString());
    if (error.isEmpty() && (!root || !ended))
        error = QStringLiteral("ファイルが途中で終わっています。");
    if (error.isEmpty())
        error = CadValidate(d);
    if (!error.isEmpty())
        return QStringLiteral("ORV ファイルが正しくありません: ") + error;
    out = std::move(d);
    return {};
}

CadFormat CadFormatOfPath(const QString& path) {
    // suffix() takes the part after the last dot, so "plan.v2.DXF" gives dxf and a name without a
    // dot gives Unknown.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("orv"))
        return CadFormat::Orv;
    if (ext == QLatin1String("dxf"))
        return CadFormat::Dxf;
    if (ext == QLatin1String("dwg"))
        return CadFormat::Dwg;
    if (ext == QLatin1String("sfc"))
        return CadFormat::Sfc;
    if (ext == QLatin1String("p21"))
        return CadFormat::P21;
    return CadFormat::Unknown;
}

bool CadCanRead(CadFormat f) {
    return f == CadFormat::Orv || f == CadFormat::Dxf;
}

CadFormat CadFormatOfContent(const QByteArray& head) {
    // Trimming matters for DXF, where the first group code is often padded with spaces, as in "
    // 0".
    const QByteArray h = head.left(256).trimmed();
    // The root is searched for within 512 bytes rather than expected at once, since a comment may
    // stand between the XML declaration and it. Files from CadOrvBytes match here; one without a
    // declaration matches the next test.
    if (h.startsWith("<?xml") && head.left(512).contains("<orv"))
        return CadFormat::Orv;
    if (h.startsWith("<orv"))
        return CadFormat::Orv;
    // A DXF text opens with group code 0 and SECTION, with either line ending, or with group code
    // 999, which marks a comment.
    if (h.startsWith("0\r\nSECTION") || h.startsWith("0\nSECTION") || h.startsWith("999"))
        return CadFormat::Dxf;
    return CadFormat::Unknown;
}

QString CadReadFileBytes(const QString& path, QByteArray& bytes) {
    QFile f;
    QString why;
    if (!OpenRegularFile(f, path, &why))
        return QStringLiteral("%1 を開けません (%2)。").arg(path, why);
    if (f.size() > CadLimits::kMaxFileBytes)
        return QStringLiteral("%1 は大きすぎます (上限 %2 MB)。")
            .arg(path)
            .arg(CadLimits::kMaxFileBytes >> 20);
    // Asks for one byte above the limit, so a file that grew after the size test still shows up as
    // too large instead of being cut off unnoticed. In that case bytes keeps the excess data, so
    // callers must go by the returned message.
    bytes = f.read(CadLimits::kMaxFileBytes + 1);
    if (bytes.size() > CadLimits::kMaxFileBytes)
        return QStringLiteral("%1 は大きすぎます (上限 %2 MB)。")
            .arg(path)
            .arg(CadLimits::kMaxFileBytes >> 20);
    return {};
}
