// DXF of a drawing through libdxflib: an R2000 ASCII file, texts in code page 932
// ($DWGCODEPAGE ANSI_932), coordinates in paper mm, arc and text angles in degrees.
// Our own data rides in XDATA and XRECORDs of the application "DVKCAD": the layer's id, title and
// pen on each LAYER, the pen on each entity and the pen table in the objects dictionary, so a
// drawing comes back whole. Files from elsewhere read too: their layer and entity colours,
// lineweights and linetypes become pens.
#include "CadFile.h"

#include <AtomicFile.h>
#include <Cp932.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <sstream>

namespace {
// CadWriteDxf registers this name and puts it before its XDATA, and Reader::addXDataApp compares
// against it. Changing it makes existing files read as drawings from elsewhere.
constexpr const char* kApp = "DVKCAD";
// Multiplying by it turns radians into degrees; dividing goes the other way.
constexpr double kDeg = 180.0 / std::numbers::pi;
// The text style of texts beyond ASCII and its font, which CAD programs find on Japanese systems.
constexpr const char* kJapaneseStyle = "JAPANESE";
constexpr const char* kJapaneseFont = "msgothic.ttc";

// A STYLE table record with its font file.
void WriteTextStyle(DL_WriterA& dw, const char* name, const char* fontFile) {
    dw.dxfString(0, "STYLE");
    dw.handle();
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbTextStyleTableRecord");
    dw.dxfString(2, name);
    dw.dxfInt(70, 0);
    // A fixed height of 0 leaves the height to each text that uses the style.
    dw.dxfReal(40, 0.0);
    dw.dxfReal(41, 1.0);
    dw.dxfReal(50, 0.0);
    dw.dxfInt(71, 0);
    dw.dxfReal(42, 2.5);
    dw.dxfString(3, fontFile);
    dw.dxfString(4, "");
}

// An empty text counts as ASCII and so gets the "Standard" style.
bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Text for the file in code page 932; a character the code page lacks goes as a \U+XXXX escape,
// which readers of the format (and ours) turn back into the character.
std::string ToFile(const QString& s) {
    QString t = s;
    // A line break inside a value would split the DXF pair and shift all that follows, so it
    // becomes a space.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray b = Cp932::FromUnicode(t);
    // A character the code page lacks comes back as '?', so a surplus of question marks shows that
    // something was lost. Counting bytes is sound because '?' is never the second byte of a
    // double-byte character in this code page.
    if (b.count('?') != t.count(QLatin1Char('?'))) {
        b.clear();
        for (QChar ch : t) {
            const QByteArray one = Cp932::FromUnicode(QString(ch));
            // A question mark that was in the text itself stays as it is. For a lost character the
            // code goes out as four upper-case hex digits, so U+00E9 becomes \U+00E9.
            if (one == "?" && ch != QLatin1Char('?'))
                b += QStringLiteral("\\U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
            else
                b += one;
        }
    }
    return b.toStdString();
}

// Standard colour numbers 1-7 that a COLORREF matches exactly; 7 (white on dark, black on paper)
// for anything else.
int AciOf(COLORREF c) {
    // The top byte is masked off so that it cannot spoil a match. Black also ends at 7, which
    // ColourOfAci turns back into black.
    switch (c & 0xffffff) {
    case CadRgb(255, 0, 0):
        return 1;
    case CadRgb(255, 255, 0):
        return 2;
    case CadRgb(0, 255, 0):
        return 3;
    case CadRgb(0, 255, 255):
        return 4;
    case CadRgb(0, 0, 255):
        return 5;
    case CadRgb(255, 0, 255):
        return 6;
    default:
        return 7;
    }
}

// The colour a colour number shows on white paper (7 is black there).
COLORREF ColourOfAci(int aci) {
    static const COLORREF first[10] = {CadRgb(0, 0, 0),      CadRgb(255, 0, 0),   CadRgb(255, 255, 0),
                                       CadRgb(0, 255, 0),    CadRgb(0, 255, 255), CadRgb(0, 0, 255),
                                       CadRgb(255, 0, 255),  CadRgb(0, 0, 0),     CadRgb(128, 128, 128),
                                       CadRgb(192, 192, 192)};
    if (aci >= 0 && aci < 10)
        return first[aci];
    if (aci >= 250 && aci <= 255) {
        static const int grey[6] = {51, 91, 132, 173, 214, 255};
        // 255 would be white and vanish on white paper, so it is shown black like 7; 250 to 254
        // take their grey from the table.
        const int g = aci == 255 ? 0 : grey[aci - 250];
        return CadRgb(g, g, g);
    }
    // Numbers below 0 or above 255 are the ones left to catch here; they give black.
    if (aci < 10 || aci > 249)
        return CadRgb(0, 0, 0);
    // 10-249: 24 hues of 15 degrees, each in five shades, full and half saturation.
    const double hue = ((aci / 10) - 1) * 15.0;
    // The last digit holds two things: its half picks the brightness, and an odd digit halves the
    // saturation. Number 30 is hue 30 at full brightness, giving (255,128,0); 31 is the same hue
    // half saturated, giving (255,191,128).
    const int shade = (aci % 10) / 2;
    static const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = value[shade], s = (aci % 2) ? 0.5 : 1.0;
    // Hue, saturation and value to RGB: c is the strongest component above the base, x the second
    // one, and m the base added to all three. hp is the sixth of the colour circle, which decides
    // which components get c and x.
    const double c = v * s, hp = hue / 60.0, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    return CadRgb(int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)),
                  int(std::lround((b + m) * 255)));
}

// COLORREF keeps red in the lowest byte, while the DXF value has it in the highest: pure red
// 0x0000FF becomes 0xFF0000. DxfToRgb is the inverse.
int RgbToDxf(COLORREF c) {
    return CadRed(c) << 16 | CadGreen(c) << 8 | CadBlue(c);
}
COLORREF DxfToRgb(int v) {
    return CadRgb(v >> 16 & 0xff, v >> 8 & 0xff, v & 0xff);
}

// CadWriteDxf does not ask for type 0, whose pens are CONTINUOUS. The name serves other programs;
// our own pens get their line type back from the pen record.
const char* LinetypeBaseName(int lineType) {
    switch (lineType) {
    case 1:
        return "DASHED";
    case 2:
        return "DOT";
    case 3:
        return "DASHDOT";
    case 4:
        return "DASHDOTDOT";
    default:
        return "DASH";
    }
}

QString Num(double v) {
    // Seventeen significant digits bring a double back exactly when the text is read.
    return QString::number(v, 'g', 17);
}

// libdxflib reads a line of at most this many bytes; a longer one stops its reader for good.
constexpr qsizetype kMaxDxfLine = 1023;

// The pen's XRECORD text.
QByteArray PenRecord(const CadPen& p) {
    // Fields are separated by tabs, so tabs and line breaks in the name become spaces.
    // Reader::XRecord reads the fields by position: tag, name, line type, width code, width, the
    // two colours in hex, then the dashes from field 7 on.
    QByteArray rec =
        "DVKPEN\t" + Cp932::FromUnicode(p.name).replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    rec += '\t' + QByteArray::number(p.lineType) + '\t' + QByteArray::number(p.widthCode) + '\t' +
           QByteArray::number(p.width, 'g', 17) + '\t' + QByteArray::number(p.colour, 16) + '\t' +
           QByteArray::number(p.cadColour, 16);
    for (double v : p.dashes)
        rec += '\t' + QByteArray::number(v, 'g', 17);
    return rec;
}

// What the format cannot hold is refused before anything is written: a text, name or title
// longer than a DXF line (the file could not be read back) and a layer without a name (libdxflib
// leaves it out).
QString DxfWritable(const CadDrawing& d) {
    // The length is measured after conversion, because one escaped character takes seven bytes:
    // 200 of them make 1400 bytes and are refused, though the text itself looks short.
    auto tooLong = [](const QString& s) {
        return ToFile(s).size() > size_t(kMaxDxfLine)
                   ? QStringLiteral(
                         "「%1…」は長すぎて DXF に保存できません (DXF の 1 行は %2 バイトまでです)。")
                         .arg(s.left(20))
                         .arg(kMaxDxfLine)
                   : QString();
    };
    for (const CadLayer& l : d.layers) {
        if (l.name.isEmpty())
            return QStringLiteral("名前のないレイヤー (ID %1) は DXF に保存できません。").arg(l.id);
        if (QString err = tooLong(l.name); !err.isEmpty())
            return err;
        if (QString err = tooLong(l.title); !err.isEmpty())
            return err;
    }
    for (const CadElement& e : d.elements)
        if (e.kind == CadKind::Text)
            if (QString err = tooLong(e.text); !err.isEmpty())
                return err;
    // The whole record is measured, since numbers and dashes share the line with the name.
    for (const CadPen& p : d.pens)
        if (PenRecord(p).size() > kMaxDxfLine)
            return QStringLiteral("ペン「%1」は DXF に保存できません (名前が長すぎます)。")
                .arg(p.name.left(20));
    return {};
}

// Objects of the OBJECTS section whose counts libdxflib allocates by (entities and table
// records it parses wherever they stand); other objects there carry data of their own.
bool CountedInObjects(const QByteArray& name) {
    static const char* const names[] = {"LWPOLYLINE", "POLYLINE", "VERTEX", "SPLINE",    "HATCH",  "LEADER",
                                        "MTEXT",      "TEXT",     "INSERT", "DIMENSION", "IMAGE",  "LTYPE",
                                        "LAYER",      "STYLE",    "BLOCK",  "ATTRIB",    "ELLIPSE"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Pre-check of the pair stream before libdxflib sees it: group codes are numbers, values fit a
// line, sections close, the file ends with EOF, and counts stay within the limits in every
// section (libdxflib reads an entity wherever it stands).
QString ScanDxf(const QByteArray& bytes, std::string& clean) {
    // Binary files start with this marker and have no text lines to scan.
    if (bytes.startsWith("AutoCAD Binary DXF"))
        return QStringLiteral("バイナリ形式の DXF ファイルには対応していません。");
    const QList<QByteArray> lines = bytes.split('\n');
    // A final newline leaves one empty piece after the split, which must not count as a line, or a
    // good file would fail the test for an even number of lines.
    qsizetype n = lines.size();
    if (n > 0 && lines[n - 1].trimmed().isEmpty())
        --n;
    if (n < 2 || n % 2 != 0)
        return QStringLiteral("DXF ファイルが途中で終わっているか、壊れています。");
    clean.clear();
    clean.reserve(size_t(bytes.size()) + size_t(n));
    int depth = 0;
    bool eof = false, previousWasSection = false, objectsSection = false;
    QByteArray object; // the name of the object the pairs belong to
    // an LWPOLYLINE must hold as many vertices as its count says
    bool inLwPolyline = false;
    // declared stays -1 until the polyline states its count in group 90; without a stated count
    // there is nothing to compare.
    long long declared = -1, vertices = 0;
    auto lwPolylineSound = [&] { return !inLwPolyline || declared < 0 || declared == vertices; };
    qint64 entities = 0, points = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        // Group codes are often padded with spaces, so they are trimmed. The value keeps its
        // spaces, which can belong to a text, and loses only the carriage return.
        QByteArray code = lines[i].trimmed();
        QByteArray value = lines[i + 1];
        if (value.endsWith('\r'))
            value.chop(1);
        int c = -1;
        auto [ptr, ec] = std::from_chars(code.constData(), code.constData() + code.size(), c);
        // The number must fill the whole code: from_chars stops at the first foreign character, so
        // "10x" is caught by comparing ptr with the end. A negative code parses but fails the
        // range.
        if (code.isEmpty() || ec != std::errc() || ptr != code.constData() + code.size() || c < 0 || c > 1071)
            return QStringLiteral("DXF ファイルの %1 行目のグループコードが正しくありません。").arg(i + 1);
        // Messages count lines from 1: the code of this pair is on line i + 1, its value on i + 2.
        if (value.size() > kMaxDxfLine || value.contains('\0'))
            return QStringLiteral("DXF ファイルの %1 行目の値が正しくありません。").arg(i + 2);
        if (eof)
            return QStringLiteral("DXF ファイルの EOF の後にデータがあります。");
        const QByteArray v = value.trimmed();
        // The name of a section is the group 2 pair directly after "0 SECTION", so the flag of the
        // previous pair is saved before it is overwritten.
        const bool sectionStart = previousWasSection;
        previousWasSection = c == 0 && v == "SECTION";
        if (c == 0) {
            // A group 0 pair ends the object before it, and its vertex count is final by then. An
            // LWPOLYLINE that states 4 and has three group 10 pairs is refused here.
            if (!lwPolylineSound())
                return QStringLiteral("DXF ファイルの %1 行目より前のポリラインの点の数が合いません。")
                    .arg(i + 1);
            object = v;
            inLwPolyline = v == "LWPOLYLINE";
            declared = -1, vertices = 0;
            if (v == "SECTION") {
                // depth is 0 or 1, since sections do not nest.
                if (depth != 0)
                    return QStringLiteral("DXF ファイルのセクションが閉じていません。");
                depth = 1;
            } else if (v == "ENDSEC") {
                if (depth != 1)
                    return QStringLiteral("DXF ファイルのセクションの終わりが正しくありません。");
                depth = 0;
            } else if (v == "EOF") {
                if (depth != 0)
                    return QStringLiteral("DXF ファイルのセクションが閉じていません。");
                eof = true;
            } else if (depth == 0) {
                return QStringLiteral("DXF ファイルのセクションの外にデータがあります。");
            }
            // All group 0 pairs count here, including section marks, table records and old-style
            // VERTEX records, so the bound is twice the element limit. The exact element limit is
            // kept by Reader::Add.
            if (++entities > qint64(CadLimits::kMaxElements) * 2)
                return QStringLiteral("DXF ファイルの要素の数が上限を超えています。");
        } else if (c == 2 && sectionStart) {
            // Remembered for the whole section, because groups 70 to 99 of an object in OBJECTS
            // may be any data and are tested only where CountedInObjects says so.
            objectsSection = v == "OBJECTS";
            object.clear();
        } else if (((c >= 70 && c <= 79) || (c >= 90 && c <= 99)) &&
                   (!objectsSection || CountedInObjects(object))) {
            // flags and the vertex, knot, loop and edge counts libdxflib allocates by
            long long k = 0;
            auto [p2, e2] = std::from_chars(v.constData(), v.constData() + v.size(), k);
            // Groups 70 to 79 are signed 16-bit values and may be negative, whereas 90 to 99 may
            // not fall below 0 here.
            const long long lowest = c < 90 ? -32768 : 0;
            if (e2 != std::errc() || p2 != v.constData() + v.size() || k < lowest ||
                k > CadLimits::kMaxPointsPerElement)
                return QStringLiteral("DXF ファイルの %1 行目の数が正しくないか、上限を超えています。")
                    .arg(i + 2);
            if (c == 90 && inLwPolyline)
                declared = k;
        } else if (c == 10) {
            // Group 10 is the x of a point. It adds to the vertex count only inside an LWPOLYLINE,
            // but to the total everywhere.
            vertices += inLwPolyline;
            if (++points > CadLimits::kMaxPointsTotal)
                return QStringLiteral("DXF ファイルの点の数が上限を超えています。");
        }
        // The text for libdxflib is rebuilt from the checked pairs, with unpadded codes and plain
        // newlines, so it parses what was tested here.
        clean.append(code.constData(), size_t(code.size()));
        clean.push_back('\n');
        clean.append(value.constData(), size_t(value.size()));
        clean.push_back('\n');
    }
    if (!eof)
        return QStringLiteral("DXF ファイルが途中で終わっています (EOF がありません)。");
    return {};
}

// What libdxflib hands us, collected and resolved into a drawing at the end.
class Reader : public DL_CreationAdapter {
public:
    struct RawAttr {
        // The defaults mean "as the layer": colour 256, no 24-bit colour, lineweight -1.
        int color = 256, color24 = -1, width = -1;
        std::string linetype;
    };
    struct RawLayer {
        std::string raw; // the name as the file spells it
        CadLayer layer;
        RawAttr attr;
        // Set when the layer carried our id and pen. Its pen is then an index into the file's pen
        // table; otherwise the pen is made from attr.
        bool ours = false;
    };
    struct RawElement {
        CadElement e;
        // The undecoded name is the key that ties an element to its layer; the decoded one names a
        // layer that the table does not list.
        std::string layerName;
        QString layerText;
        RawAttr attr;
        bool ours = false;
    };

    std::vector<RawLayer> layers;
    std::vector<RawElement> elements;
    std::vector<CadPen> pens;
    bool pensSeen = false;
    // Stays -1 until our paper record is read, which is how CadReadDxf tells that the paper size
    // has to be worked out.
    int paperIndex = -1;
    double paperW = 0, paperH = 0, margin = 0;
    std::map<std::string, std::vector<double>> linetypes;
    // The callbacks cannot stop the parse, so a failure is noted here and CadReadDxf looks at it
    // afterwards.
    QString error;

    void setVariableString(const std::string& key, const std::string& value, int) override {
        if (key == "$DWGCODEPAGE")
            m_cp932 = QByteArray::fromStdString(value).trimmed().toUpper() == "ANSI_932";
        else if (key == "$ACADVER")
            m_utf8 = value >= std::string("AC1021");
    }
    void addLinetype(const DL_LinetypeData& d) override {
        m_linetype = Upper(d.name);
        linetypes[m_linetype];
    }
    void addLinetypeDash(double length) override {
        // Gaps come as negative lengths; the sign is dropped because a CadPen tells dash from gap
        // by position. Lengths past the limit are left out, since CadValidate would refuse a pen
        // with more.
        auto it = linetypes.find(m_linetype);
        if (it != linetypes.end() && it->second.size() < size_t(CadLimits::kMaxDashes))
            it->second.push_back(std::fabs(length));
    }
    // An open polyline is finished before the block state changes. While m_inBlock is set, Add
    // drops the elements it is given.
    void addBlock(const DL_BlockData&) override { Flush(), m_inBlock = true; }
    void endBlock() override { Flush(), m_inBlock = false; }
    void endSection() override { Flush(); }
    void endSequence() override { Flush(); }

    // The flag changes with each application's XDATA, so values of other programs on the same
    // entity are passed over. What is collected waits until addLayer or Add takes it and clears
    // it.
    void addXDataApp(const std::string& app) override { m_xOurs = app == kApp; }
    void addXDataString(int code, const std::string& v) override {
        if (m_xOurs && code == 1000)
            m_xStrings.push_back(v);
    }
    void addXDataInt(int code, int v) override {
        // The order of the integers carries their meaning: id then pen on a layer, the pen alone
        // on an entity.
        if (m_xOurs && (code == 1070 || code == 1071))
            m_xInts.push_back(v);
    }
    void addXRecordString(int, const std::string& v) override { XRecord(QByteArray::fromStdString(v)); }

    void addLayer(const DL_LayerData& d) override {
        Flush();
        RawLayer l;
        l.raw = d.name;
        l.layer.name = Text(d.name);
        // The running number stands in as id unless our XDATA brings the real one.
        l.layer.id = int(layers.size());
        l.attr = Attr();
        if (!m_xInts.empty() || !m_xStrings.empty()) {
            // Both integers are needed to count as ours. A title alone is kept, but the pen is
            // then still derived from the layer's attributes.
            l.ours = m_xInts.size() >= 2;
            if (!m_xStrings.empty())
                l.layer.title = Text(m_xStrings[0]);
            if (m_xInts.size() >= 2)
                l.layer.id = m_xInts[0], l.layer.pen = m_xInts[1];
        }
        // Without this the next layer or entity would inherit these values.
        ClearXData();
        // One more than the limit is let in, because CadWriteDxf adds a layer "0" to a drawing
        // that has none. A drawing with 1024 layers comes back as 1025, and CadReadDxf drops the
        // extra one.
        if (layers.size() >= size_t(CadLimits::kMaxLayers) + 1)
            return Fail(QStringLiteral("DXF ファイルのレイヤーの数が上限 %1 を超えています。")
                            .arg(CadLimits::kMaxLayers));
        layers.push_back(std::move(l));
    }
    void addLine(const DL_LineData& d) override {
        CadElement e;
        e.kind = CadKind::Line;
        e.pts = {{d.x1, d.y1}, {d.x2, d.y2}};
        Add(std::move(e));
    }
    void addArc(const DL_ArcData& d) override {
        CadElement e;
        e.kind = CadKind::Arc;
        e.cx = d.cx, e.cy = d.cy, e.r = d.radius, e.a0 = d.angle1 / kDeg, e.a1 = d.angle2 / kDeg;
        Add(std::move(e));
    }
    void addCircle(const DL_CircleData& d) override {
        CadElement e;
        e.kind = CadKind::Circle;
        e.cx = d.cx, e.cy = d.cy, e.r = d.radius;
        Add(std::move(e));
    }
    void addPolyline(const DL_PolylineData& d) override {
        CadElement e;
        e.kind = CadKind::Polyline;
        Add(std::move(e));
        if (m_inBlock || (d.flags & (16 | 64))) // meshes and faces are not drawings of ours
            return;
        // The vertices follow in calls of their own, so the polyline to fill is kept by index; a
        // pointer would dangle once the vector grows. For a mesh or face it stays -1, addVertex
        // ignores the points, and CadReadDxf skips the empty polyline.
        m_polyline = int(elements.size()) - 1;
        m_closed = d.flags & 1;
    }
    void addVertex(const DL_VertexData& d) override {
        if (m_polyline < 0)
            return;
        auto& pts = elements[size_t(m_polyline)].e.pts;
        if (pts.size() >= size_t(CadLimits::kMaxPointsPerElement))
            return Fail(QStringLiteral("DXF ファイルのポリラインの点の数が上限を超えています。"));
        pts.push_back({d.x, d.y});
    }
    void addText(const DL_TextData& d) override {
        CadElement e;
        e.kind = CadKind::Text;
        // With both justifications 0 the first point places the text; with any other the alignment
        // point does.
        const bool firstPoint = d.hJustification == 0 && d.vJustification == 0;
        e.cx = firstPoint ? d.ipx : d.apx;
        e.cy = firstPoint ? d.ipy : d.apy;
        e.height = d.height;
        // Undoes the factor of CadWriteDxf: height 5 and factor 0.8 give width 4.
        e.width = d.height * (d.xScaleFactor > 0 ? d.xScaleFactor : 1.0);
        e.angle = d.angle; // libdxflib turns the file's degrees into radians
        // 4 is the "middle" justification and is taken as centred; the values not named here fall
        // to left.
        const int h = d.hJustification == 1 || d.hJustification == 4 ? CAD_TA_CENTER
                      : d.hJustification == 2                        ? CAD_TA_RIGHT
                                                                     : CAD_TA_LEFT;
        // Baseline (0) and bottom (1) both become bottom, middle (2) and top (3) become top.
        // CadWriteDxf writes 1 and 3, so our own texts keep their alignment.
        e.align = h | (d.vJustification >= 2 ? CAD_TA_TOP : CAD_TA_BOTTOM);
        e.text = Text(d.text);
        Add(std::move(e));
    }
    // A long text arrives in pieces, which addMText joins with its last one.
    void addMTextChunk(const std::string& text) override { m_mtext += text; }
    void addMText(const DL_MTextData& d) override {
        CadElement e;
        e.kind = CadKind::Text;
        e.cx = d.ipx, e.cy = d.ipy;
        e.height = e.width = d.height;
        e.angle = d.angle; // libdxflib gives radians here
        // Attachment points 1 to 9 run row by row from the top left: 6 gives column 2 and row 1, a
        // right-aligned text. The middle and bottom rows both become bottom.
        const int col = (d.attachmentPoint - 1) % 3, row = (d.attachmentPoint - 1) / 3;
        e.align = (col == 1   ? CAD_TA_CENTER
                   : col == 2 ? CAD_TA_RIGHT
                              : CAD_TA_LEFT) |
                  (row == 0 ? CAD_TA_TOP : CAD_TA_BOTTOM);
        // The pieces are joined before decoding, because a cut may fall inside a double-byte
        // character. \P is replaced after decoding, because a backslash byte can be the second
        // half of such a character.
        QString t = Text(m_mtext + d.text);
        m_mtext.clear();
        t.replace(QStringLiteral("\\P"), QStringLiteral(" "));
        e.text = t;
        Add(std::move(e));
    }

private:
    static std::string Upper(std::string s) {
        // Linetype names from the table and from entities both pass through here, so they match
        // whatever their case. It works on plain bytes, and the result serves as a key.
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return s;
    }
    RawAttr Attr() const {
        RawAttr a;
        a.color = attributes.getColor();
        a.color24 = attributes.getColor24();
        a.width = attributes.getWidth();
        a.linetype = Upper(attributes.getLinetype());
        return a;
    }
    QString Text(const std::string& s) const {
        const QByteArray b = QByteArray::fromStdString(s);
        QString t = (m_utf8 && !m_cp932) ? QString::fromUtf8(b) : Cp932::ToUnicode(b);
        // \U+XXXX escapes of characters outside the code page
        qsizetype at = 0;
        // An escape takes seven characters, and at + 7 keeps a cut-off one at the end of the text
        // from being read. The replacement is one character, so the search moves on by one; with
        // bad digits it steps over the \U+ and leaves the text alone.
        while ((at = t.indexOf(QStringLiteral("\\U+"), at)) >= 0 && at + 7 <= t.size()) {
            bool ok = false;
            const uint u = t.mid(at + 3, 4).toUInt(&ok, 16);
            if (ok) {
                t.replace(at, 7, QChar(char16_t(u)));
                ++at;
            } else {
                at += 3;
            }
        }
        return t;
    }
    void Add(CadElement e) {
        // The previous polyline is closed first, before another element can take its place as the
        // current one.
        Flush();
        RawElement r;
        r.e = std::move(e);
        r.layerName = attributes.getLayer();
        r.layerText = Text(r.layerName);
        r.attr = Attr();
        // An integer from our XDATA marks the element as ours even when it is -1, which means that
        // the layer's pen applies.
        if (!m_xInts.empty()) {
            r.ours = true;
            r.e.pen = m_xInts[0];
        }
        // Cleared before the block test, so that the data of a dropped block entity does not reach
        // the next element.
        ClearXData();
        if (m_inBlock)
            return;
        if (elements.size() >= size_t(CadLimits::kMaxElements))
            return Fail(QStringLiteral("DXF ファイルの要素の数が上限 %1 を超えています。")
                            .arg(CadLimits::kMaxElements));
        elements.push_back(std::move(r));
    }
    void Flush() {
        // A CadElement has no closed flag, so the first point is repeated at the end: a closed
        // square of 4 points is kept as 5. Nothing is added when the ends already meet.
        if (m_polyline >= 0 && m_closed) {
            auto& pts = elements[size_t(m_polyline)].e.pts;
            if (pts.size() > 1 && !(pts.front() == pts.back()))
                pts.push_back(pts.front());
        }
        m_polyline = -1;
        m_closed = false;
    }
    void ClearXData() {
        m_xInts.clear();
        m_xStrings.clear();
        m_xOurs = false;
    }
    void Fail(const QString& message) {
        // The first message is kept, as later ones may follow from it.
        if (error.isEmpty())
            error = message;
    }
    void XRecord(const QByteArray& v) {
        const QList<QByteArray> f = v.split('\t');
        // split gives at least one field, so f[0] exists even for an empty string. Records with
        // another tag or field count are ignored.
        if (f[0] == "DVKPAPER" && f.size() == 5) {
            paperIndex = f[1].toInt(), paperW = f[2].toDouble(), paperH = f[3].toDouble(),
            margin = f[4].toDouble();
        } else if (f[0] == "DVKPEN" && f.size() >= 7) {
            pensSeen = true;
            // Pens are numbered by the order in which their records arrive, and the indices in the
            // XDATA rely on that order.
            if (pens.size() >= size_t(CadLimits::kMaxPens))
                return Fail(QStringLiteral("DXF ファイルのペンの数が上限 %1 を超えています。")
                                .arg(CadLimits::kMaxPens));
            // Seven fields are fixed and the rest are dashes: a record of 9 fields has 2.
            if (f.size() - 7 > CadLimits::kMaxDashes)
                return Fail(QStringLiteral("DXF ファイルのペンの線種が正しくありません。"));
            CadPen p;
            p.name = Cp932::ToUnicode(f[1]);
            // A field that is no number becomes 0 here; ranges are left to the CadValidate call at
            // the end of CadReadDxf.
            p.lineType = f[2].toInt();
            p.widthCode = f[3].toInt();
            p.width = f[4].toDouble();
            p.colour = COLORREF(f[5].toUInt(nullptr, 16));
            p.cadColour = COLORREF(f[6].toUInt(nullptr, 16));
            for (qsizetype i = 7; i < f.size(); ++i)
                p.dashes.push_back(f[i].toDouble());
            pens.push_back(std::move(p));
        }
    }

    bool m_cp932 = false, m_utf8 = false, m_inBlock = false, m_xOurs = false, m_closed = false;
    // The position in elements of the polyline that takes the vertices now, or -1 for none.
    int m_polyline = -1;
    std::string m_linetype, m_mtext;
    std::vector<int> m_xInts;
    std::vector<std::string> m_xStrings;
};

// Turns colour, lineweight and linetype of a layer or entity from elsewhere into a pen.
class ForeignPens {
public:
    // Holds references, so the drawing and the linetypes must outlive it. Its pens are appended to
    // the drawing's list, behind those already there.
    ForeignPens(CadDrawing& d, const std::map<std::string, std::vector<double>>& linetypes)
        : m_d(d), m_linetypes(linetypes) {}
    int PenOf(const Reader::RawAttr& a, const Reader::RawAttr* layer, const QString& name) {
        // True when colour, lineweight and linetype all defer to the layer; the default lineweight
        // -3 is let through as well. The element then needs no pen of its own.
        const bool byLayer = (a.color == 256 || a.color == -1) && a.color24 < 0 &&
                             (a.width == -1 || a.width == -3) &&
                             (a.linetype.empty() || a.linetype == "BYLAYER");
        if (layer && byLayer)
            return -1;
        Reader::RawAttr r = a;
        // What the entity leaves open is filled in from its layer. The two colour fields move
        // together, so that the layer's 24-bit colour is not lost.
        if (layer) {
            if (r.color == 256 && r.color24 < 0)
                r.color = layer->color, r.color24 = layer->color24;
            if (r.width == -1)
                r.width = layer->width;
            if (r.linetype.empty() || r.linetype == "BYLAYER")
                r.linetype = layer->linetype;
        }
        CadPen p;
        p.name = name;
        // A 24-bit colour wins over the number. A layer that is switched off has a negative
        // number, so -3 counts as 3, green; an unresolved 256 becomes 0, black.
        p.colour = p.cadColour = r.color24 >= 0 ? DxfToRgb(r.color24) : ColourOfAci(std::abs(r.color) % 256);
        // Lineweights are in hundredths of a millimetre. Negative values are special marks and
        // give 0.25 mm.
        p.width = r.width >= 0 ? r.width / 100.0 : 0.25;
        p.widthCode = 1;
        // Ends on the widest code that does not exceed the width, which relies on the widths
        // rising with the code: 0.30 mm gets code 3 (0.25). The small margin absorbs rounding from
        // the division by 100.
        for (int code = 1; code <= kCadWidthCodes; ++code)
            if (p.width >= CadWidthOfCode(code) - 1e-9)
                p.widthCode = code;
        auto it = m_linetypes.find(r.linetype);
        // A linetype that is unknown or has fewer than two lengths leaves the pen solid.
        if (it != m_linetypes.end() && it->second.size() >= 2) {
            p.dashes = it->second;
            // Two lengths are one dash and gap, four are taken as dash-dot, and other counts as
            // dash-dot-dot.
            p.lineType = p.dashes.size() == 2 ? 1 : p.dashes.size() == 4 ? 3 : 4;
        }
        // Layers and entities that look the same share one pen, which keeps the name of the first.
        // cadColour needs no place in the key, as it equals colour here.
        const QString key = QStringLiteral("%1/%2/%3/%4")
                                .arg(p.colour)
                                .arg(p.width)
                                .arg(p.lineType)
                                .arg(QString::fromStdString(r.linetype));
        auto found = m_keys.find(key);
        if (found != m_keys.end())
            return found->second;
        // With the list full the result is -1, no pen, and the file still reads.
        if (m_d.pens.size() >= size_t(CadLimits::kMaxPens))
            return -1;
        m_d.pens.push_back(p);
        return m_keys[key] = int(m_d.pens.size()) - 1;
    }

private:
    CadDrawing& m_d;
    const std::map<std::string, std::vector<double>>& m_linetypes;
    std::map<QString, int> m_keys;
};
} // namespace

QString CadWriteDxf(const CadDrawing& d, const QString& path) {
    // This must come first: the code below indexes layers and the two points of a Line without
    // testing.
    if (QString err = CadValidate(d); !err.isEmpty())
        return err;
    if (QString err = DxfWritable(d); !err.isEmpty())
        return err;
    // libdxflib writes by file name: it gets the name of our own temporary file's descriptor
    CAtomicFile file(path);
    if (!file.Open())
        return QStringLiteral("%1 に書き込めません (%2)。").arg(path, file.ErrorString());
    const QByteArray tmpName = QFile::encodeName(file.DevicePath());
    DL_Dxf dxf;
    // AC1015 is the R2000 format; the choice of text style records and the colour pairs depend on
    // it.
    std::unique_ptr<DL_WriterA> dw(dxf.out(tmpName.constData(), DL_Codes::AC1015));
    if (!dw || dw->openFailed())
        return QStringLiteral("%1 に書き込めません。").arg(path);

    // Linetypes: one per line type and dash list in use.
    std::map<std::pair<int, std::vector<double>>, std::string> ltNames;
    // The map finds a name by line type and dashes; this list keeps the order of first use for the
    // table.
    std::vector<std::pair<std::string, std::vector<double>>> ltList;
    for (const CadPen& p : d.pens) {
        // Solid pens and those with fewer than two lengths get no linetype; linetypeOf gives them
        // CONTINUOUS.
        if (p.lineType == 0 || p.dashes.size() < 2)
            continue;
        auto key = std::make_pair(p.lineType, p.dashes);
        if (ltNames.count(key))
            continue;
        std::string name = LinetypeBaseName(p.lineType);
        // Counts the names already given to this line type, so that a second dash list of type 1
        // becomes DASHED_2.
        int same = 0;
        for (auto& [k, n] : ltNames)
            same += k.first == p.lineType;
        if (same)
            name += "_" + std::to_string(same + 1);
        ltNames[key] = name;
        ltList.emplace_back(name, p.dashes);
    }
    auto linetypeOf = [&](const CadPen& p) -> std::string {
        auto it = ltNames.find(std::make_pair(p.lineType, p.dashes));
        return (p.lineType == 0 || it == ltNames.end()) ? std::string("CONTINUOUS") : it->second;
    };
    auto attrOfPen = [&](const std::string& layer, int pen) {
        // Without a pen, colour, lineweight and linetype are all left to the layer, the same state
        // that ForeignPens::PenOf reads back as -1.
        if (pen < 0 || pen >= int(d.pens.size()))
            return DL_Attributes(layer, 256, -1, -1, "BYLAYER");
        const CadPen& p = d.pens[size_t(pen)];
        // The colour goes out twice, as the nearest thing among the standard numbers and exactly
        // in 24 bits. A width of 0.13 mm is written as 13.
        return DL_Attributes(layer, AciOf(p.cadColour), RgbToDxf(p.cadColour),
                             int(std::lround(p.width * 100)), linetypeOf(p));
    };
    auto xdata = [&](std::initializer_list<int> ints, const QString* title = nullptr) {
        // The application name opens the group and must come before its values. The group belongs
        // to the record written just before, so xdata is called right after that record.
        dw->dxfString(1001, kApp);
        if (title)
            dw->dxfString(1000, ToFile(*title));
        for (int v : ints)
            dw->dxfInt(1070, v);
    };

    dxf.writeHeader(*dw);
    dw->dxfString(9, "$DWGCODEPAGE");
    dw->dxfString(3, "ANSI_932");
    dw->dxfString(9, "$INSUNITS");
    // 4 stands for millimetres, the unit of the drawing's coordinates.
    dw->dxfInt(70, 4);
    dw->dxfString(9, "$LIMMIN");
    dw->dxfReal(10, 0.0);
    dw->dxfReal(20, 0.0);
    dw->dxfString(9, "$LIMMAX");
    dw->dxfReal(10, d.paperWidth);
    dw->dxfReal(20, d.paperHeight);
    dw->sectionEnd();

    dw->sectionTables();
    dxf.writeVPort(*dw);
    // The count covers the three fixed linetypes written next and those in ltList.
    dw->tableLinetypes(int(3 + ltList.size()));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    for (auto& [name, dashes] : ltList) {
        std::vector<double> pattern;
        double total = 0;
        for (size_t i = 0; i < dashes.size(); ++i) {
            // DXF marks a gap by a negative length: dashes 3, 1 go out as 3, -1 with a total of 4.
            // addLinetypeDash drops the sign again.
            pattern.push_back(i % 2 ? -dashes[i] : dashes[i]);
            total += dashes[i];
        }
        dxf.writeLinetype(*dw, DL_LinetypeData(name, name, 0, int(pattern.size()), total, pattern.data()));
    }
    dw->tableEnd();

    // Elements without a layer go on "0", so the table must have it. The one added here gets no
    // XDATA, which lets CadReadDxf tell it from a layer of the drawing.
    const bool hasZero = d.LayerIndexByName(QStringLiteral("0")) >= 0;
    dw->tableLayers(int(d.layers.size() + (hasZero ? 0 : 1)));
    if (!hasZero)
        dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, -3, "CONTINUOUS"));
    for (const CadLayer& l : d.layers) {
        DL_Attributes a = attrOfPen("", l.pen);
        // A layer cannot defer to a layer, so one without a pen gets plain values. That it had
        // none is kept by the -1 in its XDATA.
        if (l.pen < 0)
            a = DL_Attributes("", 7, -1, -3, "CONTINUOUS");
        dxf.writeLayer(*dw, DL_LayerData(ToFile(l.name), 0), a);
        xdata({l.id, l.pen}, &l.title);
    }
    dw->tableEnd();
    // Japanese texts go in a TrueType style: the shape font of "Standard" has no kana or kanji. The
    // records are written here because libdxflib puts an R2000 style's font in XDATA only, where
    // readers take it for a family name and leave the font file empty.
    dw->tableStyle(2);
    WriteTextStyle(*dw, "Standard", "txt");
    WriteTextStyle(*dw, kJapaneseStyle, kJapaneseFont);
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    // An application name must be registered here before XDATA may use it.
    dw->tableAppid(2);
    dxf.writeAppid(*dw, "ACAD");
    dxf.writeAppid(*dw, kApp);
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(*dw);
    dw->tableEnd();
    dw->sectionEnd();

    dw->sectionBlocks();
    // The blocks stay empty, because the elements are written to the ENTITIES section.
    for (const char* b : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(*dw, DL_BlockData(b, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*dw, b);
    }
    dw->sectionEnd();

    dw->sectionEntities();
    for (const CadElement& e : d.elements) {
        const std::string layer = e.layer >= 0 ? ToFile(d.layers[size_t(e.layer)].name) : std::string("0");
        const DL_Attributes a = attrOfPen(layer, e.pen);
        switch (e.kind) {
        case CadKind::Polyline:
            // The count must equal the number of vertices written, or ScanDxf refuses the file.
            // The closed flag is 0, as a closed shape already repeats its first point.
            dxf.writePolyline(*dw, DL_PolylineData(int(e.pts.size()), 0, 0, 0), a);
            for (const CadPoint& p : e.pts)
                dxf.writeVertex(*dw, DL_VertexData(p.x, p.y));
            dxf.writePolylineEnd(*dw);
            break;
        case CadKind::Line:
            dxf.writeLine(*dw, DL_LineData(e.pts[0].x, e.pts[0].y, 0, e.pts[1].x, e.pts[1].y, 0), a);
            break;
        case CadKind::Arc:
            dxf.writeArc(*dw, DL_ArcData(e.cx, e.cy, 0, e.r, e.a0 * kDeg, e.a1 * kDeg), a);
            break;
        case CadKind::Circle:
            dxf.writeCircle(*dw, DL_CircleData(e.cx, e.cy, 0, e.r), a);
            break;
        case CadKind::Text: {
            const int h = e.align & CAD_TA_HMASK;
            // These numbers mirror addText: 1 centre and 2 right, 1 bottom and 3 top. A change
            // here needs the same change there.
            const int hj = h == CAD_TA_CENTER ? 1 : h == CAD_TA_RIGHT ? 2 : 0;
            const int vj = (e.align & CAD_TA_BOTTOM) ? 1 : 3;
            // Width is stored as a factor of the height, 4 / 5 = 0.8. A size of 0 or less gives
            // 1.0, which avoids a division by zero.
            const double factor = e.height > 0 && e.width > 0 ? e.width / e.height : 1.0;
            // libdxflib takes the angle in radians and writes degrees
            dxf.writeText(*dw,
                          DL_TextData(e.cx, e.cy, 0, e.cx, e.cy, 0, e.height, factor, 0, hj, vj,
                                      ToFile(e.text), IsAscii(e.text) ? "Standard" : kJapaneseStyle, e.angle),
                          a);
            break;
        }
        }
        // Written even for pen -1: without it the element would be read as one from elsewhere and
        // might be given a new pen.
        xdata({e.pen});
    }
    dw->sectionEnd();

    dxf.writeObjects(*dw, kApp);
    dxf.writeAppDictionary(*dw);
    {
        // Tag and four values make the five fields that Reader::XRecord asks for.
        const QString paper = QStringLiteral("DVKPAPER\t%1\t%2\t%3\t%4")
                                  .arg(d.paperIndex)
                                  .arg(Num(d.paperWidth), Num(d.paperHeight), Num(d.frameMargin));
        dxf.writeXRecord(*dw, dxf.writeDictionaryEntry(*dw, "PAPER"), paper.toStdString());
    }
    // Written in list order, since the reader numbers the pens as they come and layers and
    // elements refer to them by that number.
    for (size_t i = 0; i < d.pens.size(); ++i) {
        const QByteArray rec = PenRecord(d.pens[i]);
        char name[32];
        std::snprintf(name, sizeof name, "PEN%04zu", i);
        dxf.writeXRecord(*dw, dxf.writeDictionaryEntry(*dw, name), rec.toStdString());
    }
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    // The writer must be closed before Commit, so that its buffered output is in the file.
    dw->close();
    dw.reset();

    if (!file.Commit())
        return QStringLiteral("%1 に書き込めません (%2)。").arg(path, file.ErrorString());
    return {};
}

QString CadReadDxf(const QByteArray& bytes, CadDrawing& out) {
    // out is assigned at the very end, so a failed read leaves the caller's drawing as it was.
    if (bytes.size() > CadLimits::kMaxFileBytes)
        return QStringLiteral("DXF ファイルが大きすぎます。");
    std::string clean;
    if (QString err = ScanDxf(bytes, clean); !err.isEmpty())
        return err;
    Reader r;
    // A C++ exception thrown while parsing is turned into a message here and does not reach the
    // caller.
    try {
        std::istringstream in(clean);
        DL_Dxf dxf;
        if (!dxf.in(in, &r))
            return QStringLiteral("DXF ファイルを読み込めません。");
    } catch (const std::exception&) {
        return QStringLiteral("DXF ファイルが壊れています。");
    }
    if (!r.error.isEmpty())
        return r.error;

    CadDrawing d;
    if (r.paperIndex >= 0 && r.paperW > 0 && r.paperH > 0) {
        d.paperIndex = r.paperIndex, d.paperWidth = r.paperW, d.paperHeight = r.paperH,
        d.frameMargin = r.margin;
    } else {
        // a drawing from elsewhere: the paper that holds its extents, else A1
        d.paperIndex = -1;
    }
    // The file's own pens come first, so that the indices in its XDATA stay right; ForeignPens
    // adds behind them.
    d.pens = r.pens;
    // Indices from XDATA are held against this count and not the growing list, so they cannot land
    // on a pen made for a foreign layer.
    const int ownPens = int(d.pens.size());
    ForeignPens foreign(d, r.linetypes);

    // Layer "0" that carries nothing of ours and holds no element is the format's own.
    std::map<std::string, int> layerIndex;
    std::vector<bool> used(r.layers.size(), false);
    std::map<std::string, size_t> rawIndex;
    for (size_t i = 0; i < r.layers.size(); ++i)
        rawIndex[r.layers[i].raw] = i;
    for (const auto& e : r.elements) {
        auto it = rawIndex.find(e.layerName);
        if (it != rawIndex.end())
            used[it->second] = true;
    }
    for (size_t i = 0; i < r.layers.size(); ++i) {
        // A copy, because the attributes in r.layers are needed again below when elements resolve
        // their pens.
        Reader::RawLayer l = r.layers[i];
        if (!l.ours && !used[i] && l.layer.name == QStringLiteral("0"))
            continue;
        if (l.ours) {
            if (l.layer.pen < -1 || l.layer.pen >= ownPens)
                return QStringLiteral("DXF ファイルのレイヤー「%1」のペンがありません。").arg(l.layer.name);
        } else {
            // No parent layer is passed, so the layer always asks for a concrete pen and does not
            // defer.
            l.layer.pen = foreign.PenOf(l.attr, nullptr, l.layer.name);
        }
        // Positions shift when layer "0" is left out, so elements find their layer through this
        // map and not by the reader's order.
        layerIndex[l.raw] = int(d.layers.size());
        d.layers.push_back(l.layer);
        if (d.layers.size() > size_t(CadLimits::kMaxLayers))
            return QStringLiteral("DXF ファイルのレイヤーの数が上限 %1 を超えています。")
                .arg(CadLimits::kMaxLayers);
    }
    d.elements.reserve(r.elements.size());
    for (auto& re : r.elements) {
        CadElement e = std::move(re.e);
        if (e.kind == CadKind::Polyline && e.pts.empty())
            continue; // meshes, faces and empty polylines
        auto it = layerIndex.find(re.layerName);
        if (it == layerIndex.end()) {
            // an entity on a layer the table does not list: the layer is made
            CadLayer l;
            l.name = re.layerText;
            l.id = int(d.layers.size());
            if (d.layers.size() >= size_t(CadLimits::kMaxLayers))
                return QStringLiteral("DXF ファイルのレイヤーの数が上限 %1 を超えています。")
                    .arg(CadLimits::kMaxLayers);
            // The index is taken before the layer is added, so it is the new layer's position.
            // Later elements with the same name then find it.
            it = layerIndex.emplace(re.layerName, int(d.layers.size())).first;
            d.layers.push_back(l);
        }
        e.layer = it->second;
        if (re.ours) {
            if (e.pen < -1 || e.pen >= ownPens)
                return QStringLiteral("DXF ファイルの要素のペンがありません。");
        } else {
            // Stands in for the attributes of a layer that the table does not list. An element
            // that defers entirely still gets -1; a partly open one ends with black or 0.25 mm for
            // what is missing.
            static const Reader::RawAttr none;
            auto ri = rawIndex.find(re.layerName);
            const Reader::RawAttr* layerAttr = ri != rawIndex.end() ? &r.layers[ri->second].attr : &none;
            e.pen = foreign.PenOf(re.attr, layerAttr, d.layers[size_t(e.layer)].name);
        }
        d.elements.push_back(std::move(e));
    }
    if (d.paperIndex < 0) {
        d.paperIndex = 1;
        double x0, y0, x1, y1;
        // The paper starts at the origin, so only the upper right corner of the extents sets its
        // size: (-10,5) to (500,300) gives 500 by 300 mm. Without any part beyond zero in both
        // directions, A1 stays.
        if (d.Extents(x0, y0, x1, y1) && x1 > 0 && y1 > 0) {
            d.paperIndex = -1;
            // At least 1 mm, so that tiny drawings still get a usable paper.
            d.paperWidth = std::max(1.0, x1);
            d.paperHeight = std::max(1.0, y1);
        }
        if (d.paperIndex == 1) {
            const CadPaperSize p = CadPaperByIndex(1);
            d.paperWidth = p.width, d.paperHeight = p.height;
        }
    }
    // Catches what the callbacks let pass, such as coordinates out of range or bad pen values, for
    // files of our own and from elsewhere alike.
    if (QString err = CadValidate(d); !err.isEmpty())
        return QStringLiteral("DXF ファイルが正しくありません: ") + err;
    out = std::move(d);
    return {};
}
