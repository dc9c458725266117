// CAD files through the control's SaveFile and OpenFile: DXF and .orv round trips, the DXF as
// another reader sees it, formats we do not handle, and damaged files.
#include "CadFixture.h"

#include <CadFile.h>
#include <CadRender.h>
#include <Cp932.h>
#include <WriterSafety.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>

#include <map>
#include <set>

namespace {
// Pens, layers and texts must match exactly, while coordinates, radii, angles and sizes may differ
// by 1e-9, because a DXF holds its numbers as decimal text and its angles in degrees.
void ExpectSameDrawing(const CadDrawing& a, const CadDrawing& b) {
    EXPECT_EQ(a.paperIndex, b.paperIndex);
    EXPECT_DOUBLE_EQ(a.paperWidth, b.paperWidth);
    EXPECT_EQ(a.pens, b.pens);
    EXPECT_EQ(a.layers, b.layers);
    // An ASSERT in a helper leaves only the helper. It keeps the loop from indexing past the
    // shorter list, but the calling test goes on after it.
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (size_t i = 0; i < a.elements.size(); ++i) {
        SCOPED_TRACE(i);
        const CadElement &x = a.elements[i], &y = b.elements[i];
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.layer, y.layer);
        EXPECT_EQ(x.pen, y.pen);
        ASSERT_EQ(x.pts.size(), y.pts.size());
        for (size_t k = 0; k < x.pts.size(); ++k) {
            EXPECT_NEAR(x.pts[k].x, y.pts[k].x, 1e-9);
            EXPECT_NEAR(x.pts[k].y, y.pts[k].y, 1e-9);
        }
        // The element type is deduced from the first entry, so only that one has to spell out
        // std::pair.
        for (auto [u, v] : {std::pair{x.cx, y.cx},
                            {x.cy, y.cy},
                            {x.r, y.r},
                            {x.a0, y.a0},
                            {x.a1, y.a1},
                            {x.width, y.width},
                            {x.height, y.height},
                            {x.angle, y.angle}})
            EXPECT_NEAR(u, v, 1e-9);
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(Cp932::FromUnicode(x.text), Cp932::FromUnicode(y.text));
        EXPECT_EQ(x.align, y.align);
    }
}

// A file that cannot be opened reads as empty, just like a file of no bytes. A caller that needs
// content has to check for it.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// gtest builds a new fixture for each test, so every test starts with an empty directory and a
// freshly built sheet and may edit m_sheet freely.
class CadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test writes into a
        // directory that was never made.
        ASSERT_TRUE(m_dir.isValid());
        // With DVK_KEEP_DXF set to anything but an empty value the directory stays after the run,
        // so that the written files can be looked at in a CAD program.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("DVK_KEEP_DXF"));
        BuildSheet(m_sheet);
    }
    // Only joins the name to the directory and creates nothing, so a name with folders in it, such
    // as missing/dir/x.dxf, points to a place that does not exist.
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The bytes as a file are refused with a message and leave the control's drawing as it was.
    void ExpectRefused(CZ_Orv5Gen6& c, const char* name, const QByteArray& bytes) {
        SCOPED_TRACE(name);
        // This has to be a copy. Drawing() hands out a reference to the control's own drawing, and
        // comparing that with itself after the load would always succeed.
        const CadDrawing before = c.Drawing();
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // QFile buffers what is written, so the file must be closed before OpenFile reads it by
        // name.
        f.close();
        EXPECT_EQ(c.OpenFile(Path(name)), CAD_FILE_FAILED);
        EXPECT_FALSE(c.GetLastMessage().isEmpty());
        EXPECT_TRUE(c.Drawing() == before);
    }
    QTemporaryDir m_dir;
    CZ_Orv5Gen6 m_sheet;
};
} // namespace

TEST_F(CadFileTest, DxfAndOrvReadBackEqual) {
    // The counts pin down what the sheet holds, so the round trip is known to cover four element
    // kinds and six alignments. If BuildSheet changes, these numbers have to follow.
    const CadDrawing& d = m_sheet.Drawing();
    ASSERT_EQ(d.layers.size(), 17u);
    ASSERT_EQ(d.pens.size(), 14u);
    std::map<CadKind, int> kinds;
    std::set<int> aligns;
    for (const CadElement& e : d.elements) {
        ++kinds[e.kind];
        if (e.kind == CadKind::Text)
            aligns.insert(e.align);
    }
    // The extra parentheses keep the macro from taking the commas in the template arguments and
    // braces as its own. Map equality also fails on a kind that is not listed.
    ASSERT_EQ(kinds,
              (std::map<CadKind, int>{
                  {CadKind::Polyline, 16}, {CadKind::Arc, 2}, {CadKind::Circle, 2}, {CadKind::Text, 7}}));
    ASSERT_EQ(aligns, (std::set<int>{0, 2, 6, 8, 10, 14}));
    // The upper-case name shows that the writer is chosen by extension without regard to case.
    for (const char* name : {"sheet.dxf", "sheet.orv", "SHEET.DXF"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(m_sheet.SaveFile(Path(name)), CAD_FILE_OK) << m_sheet.GetLastMessage().toStdString();
        // A new control in each pass, so nothing from the file read before can stand in for what
        // this one lacks.
        CZ_Orv5Gen6 back;
        ASSERT_EQ(back.OpenFile(Path(name)), CAD_FILE_OK) << back.GetLastMessage().toStdString();
        ExpectSameDrawing(m_sheet.Drawing(), back.Drawing());
    }
    // .orv keeps every value to the bit
    CZ_Orv5Gen6 orv;
    // Reads the file the loop above has saved; the comparison after it allows no tolerance, unlike
    // ExpectSameDrawing.
    ASSERT_EQ(orv.OpenFile(Path("sheet.orv")), CAD_FILE_OK);
    EXPECT_TRUE(orv.Drawing() == m_sheet.Drawing());
}

// A version 1 file as docs/cad.md shows the layout: files users keep must go on reading.
TEST_F(CadFileTest, OrvVersionOneFileReads) {
    CZ_Orv5Gen6 c;
    // The file is stored with the tests and not written by SaveFile. A round trip would still pass
    // if reader and writer changed together, and this test would not.
    ASSERT_EQ(c.OpenFile(QStringLiteral(DVK_TEST_DATA_DIR "/cad/sheet-v1.orv")), CAD_FILE_OK)
        << c.GetLastMessage().toStdString();
    const CadDrawing& d = c.Drawing();
    EXPECT_EQ(d.paperIndex, 4);
    EXPECT_DOUBLE_EQ(d.paperWidth, 297);
    ASSERT_EQ(d.pens.size(), 2u);
    EXPECT_EQ(d.pens[1],
              (CadPen{QStringLiteral("0.13赤"), 2, 1, 0.13, CadRgb(255, 0, 0), CadRgb(255, 0, 0), {1, 1}}));
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[1], (CadLayer{3, QStringLiteral("すべり面"), QStringLiteral("SUBERIMEN"), 1}));
    ASSERT_EQ(d.elements.size(), 5u);
    const CadElement* e = d.elements.data();
    EXPECT_EQ(e[0].kind, CadKind::Polyline);
    EXPECT_EQ(e[0].pts, (std::vector<CadPoint>{{10, 20}, {110.5, 40}, {200, 45}}));
    EXPECT_EQ(e[1].kind, CadKind::Line);
    EXPECT_EQ(e[1].pen, 1);
    EXPECT_EQ(e[2].kind, CadKind::Arc);
    EXPECT_EQ(d.EffectivePen(e[2]), 1);
    EXPECT_DOUBLE_EQ(e[2].a0, std::numbers::pi);
    EXPECT_EQ(e[3].kind, CadKind::Circle);
    EXPECT_DOUBLE_EQ(e[3].r, 2.5);
    EXPECT_EQ(e[4].kind, CadKind::Text);
    EXPECT_EQ(e[4].text, QStringLiteral("安定解析断面図"));
    EXPECT_EQ(e[4].align, 6);
    EXPECT_DOUBLE_EQ(e[4].angle, std::numbers::pi / 2);
}

TEST_F(CadFileTest, DxfCarriesCodePage932TextsAndDegrees) {
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.dxf")), CAD_FILE_OK);
    const QByteArray bytes = ReadAll(Path("sheet.dxf"));
    // Line ends are not pinned: LF and CRLF both pass, and the last alternative accepts the code
    // page name wherever it stands.
    EXPECT_TRUE(bytes.contains("$DWGCODEPAGE\n  3\nANSI_932") ||
                bytes.contains("$DWGCODEPAGE\r\n  3\r\nANSI_932") ||
                QString::fromLatin1(bytes).contains(QStringLiteral("ANSI_932")));
    EXPECT_TRUE(bytes.contains(Cp932::FromUnicode(QStringLiteral("安定解析断面図"))));
    // Half-width katakana take one byte each in code page 932 and the other characters two, so
    // this text of five characters must appear as 2 + 6 = 8 bytes.
    EXPECT_TRUE(bytes.contains(Cp932::FromUnicode(QStringLiteral("ｶﾅ混じり"))));
    // Newer DXF versions hold UTF-8, so finding these bytes would mean the texts do not fit the
    // code page named in the header.
    EXPECT_FALSE(bytes.contains(QStringLiteral("安定").toUtf8()));
}

// The written DXF as an independent reader sees it: no audit errors, the same layers, entity
// kinds and counts, texts, alignments, rotations, colours and arc angles in degrees; texts beyond
// ASCII in a style whose font has kanji.
TEST_F(CadFileTest, DxfOpensInEzdxfWithoutErrors) {
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.dxf")), CAD_FILE_OK);
    // The script prints one JSON object. ensure_ascii keeps the output plain ASCII, so Japanese
    // texts arrive intact whatever the locale of the child process. Layers 0 and Defpoints are
    // left out because DXF files carry them by convention, and the indexes used below count the
    // sheet's own layers.
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
out = {"errors": len(audit.errors), "encoding": doc.encoding, "layers": [], "entities": {}, "texts": [], "arcs": []}
for l in doc.layers:
    if l.dxf.name not in ("0", "Defpoints"):
        out["layers"].append([l.dxf.name, l.dxf.linetype, l.dxf.lineweight, l.rgb is not None and list(l.rgb)])
for e in doc.modelspace():
    key = e.dxf.layer + "/" + e.dxftype()
    out["entities"][key] = out["entities"].get(key, 0) + 1
    if e.dxftype() == "TEXT":
        style = doc.styles.get(e.dxf.style)
        font = style.dxf.font if style is not None else "<no style %s>" % e.dxf.style
        out["texts"].append([e.dxf.text, e.dxf.halign, e.dxf.valign, round(e.dxf.rotation, 6), font])
    if e.dxftype() == "ARC":
        out["arcs"].append([round(e.dxf.start_angle, 6), round(e.dxf.end_angle, 6)])
print(json.dumps(out, ensure_ascii=True))
)");
    QProcess py;
    // With -c the script's sys.argv[0] is "-c", so the path arrives as sys.argv[1].
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, Path("sheet.dxf")});
    // Also false when the process could not start, so a machine without this interpreter fails
    // here. A missing ezdxf module shows one line later, as a non-zero exit code with Python's
    // message.
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    // A missing key reads as 0, which is also the value expected here. The encoding and the layer
    // count that follow prove that a report arrived at all.
    EXPECT_EQ(o[QStringLiteral("errors")].toInt(), 0);
    EXPECT_EQ(o[QStringLiteral("encoding")].toString(), QStringLiteral("cp932"));
    const QJsonArray layers = o[QStringLiteral("layers")].toArray();
    ASSERT_EQ(layers.size(), 17);
    EXPECT_EQ(layers[0].toArray()[0].toString(), QStringLiteral("C-TTL"));
    // DXF gives line weights in hundredths of a millimetre, so a width of 1.40 becomes 140.
    EXPECT_EQ(layers[0].toArray()[2].toInt(), 140);                          // the layer's pen "1.40黄"
    EXPECT_EQ(layers[8].toArray()[1].toString(), QStringLiteral("DASHDOT")); // "0.13黄", line type 3
    const QJsonObject entities = o[QStringLiteral("entities")].toObject();
    // The keys are layer name, slash, entity type. Of the sheet's 16 polylines 14 lie on this
    // layer, and a key that is absent would read as 0.
    EXPECT_EQ(entities[QStringLiteral("C-BGD/LWPOLYLINE")].toInt(), 14);
    EXPECT_EQ(entities[QStringLiteral("C-STR/ARC")].toInt(), 2);
    EXPECT_EQ(entities[QStringLiteral("C-BGD-DIM/CIRCLE")].toInt(), 2);
    EXPECT_EQ(entities[QStringLiteral("C-STR-TXT/TEXT")].toInt(), 6);
    const QJsonArray texts = o[QStringLiteral("texts")].toArray();
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts[0].toArray()[0].toString(), QStringLiteral("安定解析断面図"));
    // the sheet's texts turn by 15° each, the section's label lies flat
    for (int i = 0; i < 7; ++i) {
        const QJsonArray t = texts[i].toArray();
        const QString text = t[0].toString();
        // ezdxf reports degrees while the drawing keeps radians. The text at i = 5, for example,
        // must come out at 75, and the seventh at 0.
        EXPECT_NEAR(t[3].toDouble(), i < 6 ? 15.0 * i : 0.0, 1e-6) << text.toStdString();
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        EXPECT_EQ(t[4].toString(), ascii ? QStringLiteral("txt") : QStringLiteral("msgothic.ttc"))
            << text.toStdString();
    }
    // alignments 0, 2, 6, 8, 10, 14: left/top, right/top, centre/top, left/bottom, right/bottom,
    // centre/bottom
    const int halign[6] = {0, 2, 1, 0, 2, 1}, valign[6] = {3, 3, 3, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(texts[i].toArray()[1].toInt(), halign[i]) << i;
        EXPECT_EQ(texts[i].toArray()[2].toInt(), valign[i]) << i;
    }
    const QJsonArray arcs = o[QStringLiteral("arcs")].toArray();
    ASSERT_EQ(arcs.size(), 2);
    // DXF arcs run counter-clockwise from start to end, so swapped angles would draw the other
    // part of the circle. From 198 to 342 is 144 degrees, evenly about the lowest point at 270.
    EXPECT_NEAR(arcs[0].toArray()[0].toDouble(), 198.0, 1e-6);
    EXPECT_NEAR(arcs[0].toArray()[1].toDouble(), 342.0, 1e-6);
    EXPECT_NEAR(arcs[1].toArray()[1].toDouble(), 90.0, 1e-6);
}

// A DXF of another program (R2010, UTF-8): lines, closed and open polylines, arcs, circles, texts
// and paragraph texts come in on their layers, colours and lineweights become pens, entities
// inside block definitions stay out.
TEST_F(CadFileTest, DxfFromElsewhereReadsWithItsColoursAsPens) {
    // The script adds only two layers to the layer table; SLIP is merely named by entities, and
    // the reader must still provide it. The line in block MARK is never inserted into the model
    // space.
    const QString script = QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.new("R2010", setup=True)
doc.layers.add("地形", color=1)
doc.layers.add("WATER", color=5, linetype="DASHED")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (10, 5), (20, 5)], dxfattribs={"layer": "地形"})
msp.add_lwpolyline([(0, 0), (4, 0), (4, 4)], close=True, dxfattribs={"layer": "地形", "color": 3, "lineweight": 50})
msp.add_line((0, 2), (20, 2), dxfattribs={"layer": "WATER"})
msp.add_arc((5, 5), 2, 0, 90, dxfattribs={"layer": "SLIP"})
msp.add_circle((1, 1), 0.5, dxfattribs={"layer": "SLIP", "true_color": 0x123456})
msp.add_text("すべり面", dxfattribs={"layer": "SLIP", "height": 2.5, "rotation": 90}).set_placement((3, 3), align=ezdxf.enums.TextEntityAlignment.TOP_CENTER)
msp.add_mtext("段落", dxfattribs={"layer": "SLIP", "char_height": 2})
blk = doc.blocks.new("MARK")
blk.add_line((0, 0), (1, 1))
doc.saveas(sys.argv[1])
)");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, Path("other.dxf")});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    CZ_Orv5Gen6 c;
    ASSERT_EQ(c.OpenFile(Path("other.dxf")), CAD_FILE_OK) << c.GetLastMessage().toStdString();
    const CadDrawing& d = c.Drawing();
    const int tikei = d.LayerIndexByName(QStringLiteral("地形")),
              water = d.LayerIndexByName(QStringLiteral("WATER")),
              slip = d.LayerIndexByName(QStringLiteral("SLIP"));
    // The indexes are used below to compare layers and to query them, so a name that was not found
    // has to stop the test here.
    ASSERT_GE(tikei, 0);
    ASSERT_GE(water, 0);
    ASSERT_GE(slip, 0);
    // Seven entities are added to the model space; the block's line would make it eight. The
    // checks below rely on the elements keeping the order in which the script adds them.
    ASSERT_EQ(d.elements.size(), 7u);
    const CadElement* e = d.elements.data();
    EXPECT_EQ(e[0].kind, CadKind::Polyline);
    EXPECT_EQ(e[0].layer, tikei);
    // The entity sets neither colour nor line weight, so it keeps -1 and takes the layer's pen.
    // That layer has colour index 1, which is red.
    EXPECT_EQ(e[0].pen, -1);
    EXPECT_EQ(d.pens[size_t(d.EffectivePen(e[0]))].colour, CadRgb(255, 0, 0));
    EXPECT_EQ(e[1].pts.size(), 4u); // closed: back to the first point
    EXPECT_EQ(e[1].pts.back(), e[1].pts.front());
    // This entity overrides its layer, so it carries a pen of its own: colour index 3 is green,
    // and a line weight of 50 hundredths is 0.5 mm.
    EXPECT_EQ(d.pens[size_t(e[1].pen)].colour, CadRgb(0, 255, 0));
    EXPECT_DOUBLE_EQ(d.pens[size_t(e[1].pen)].width, 0.5);
    EXPECT_EQ(e[2].kind, CadKind::Line);
    // Both colour and line type come from layer WATER: index 5 is blue, and DASHED needs at least
    // one dash and one gap, hence two entries or more.
    EXPECT_EQ(d.pens[size_t(d.EffectivePen(e[2]))].colour, CadRgb(0, 0, 255));
    EXPECT_GE(d.pens[size_t(d.EffectivePen(e[2]))].dashes.size(), 2u);
    EXPECT_EQ(e[3].kind, CadKind::Arc);
    EXPECT_NEAR(e[3].a1, std::numbers::pi / 2, 1e-12);
    // A true colour packs red in the high byte, so 0x123456 splits into 0x12, 0x34 and 0x56.
    EXPECT_EQ(d.pens[size_t(e[4].pen)].colour, CadRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(e[5].text, QStringLiteral("すべり面"));
    EXPECT_EQ(e[5].align, CAD_TA_CENTER | CAD_TA_TOP);
    EXPECT_NEAR(e[5].angle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(e[6].text, QStringLiteral("段落"));
    // the insert dialog's list: layers with elements
    long count = 0;
    EXPECT_EQ(c.GetLayerName(short(tikei), &count), QStringLiteral("地形"));
    EXPECT_EQ(count, 2);
}

TEST_F(CadFileTest, UnsupportedFormatsAnswerWithTheirNameAndWriteNothing) {
    for (const char* name : {"sheet.dwg", "sheet.sfc", "sheet.P21"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_sheet.SaveFile(Path(name)), CAD_FILE_UNSUPPORTED);
        // Everything after the first dot in upper case: sheet.dwg gives DWG. The message must name
        // the format that way even when the file name is in lower case.
        const QString ext = QString::fromLatin1(name).section(QLatin1Char('.'), 1).toUpper();
        EXPECT_TRUE(m_sheet.GetLastMessage().contains(ext)) << m_sheet.GetLastMessage().toStdString();
        // Has to come before the file is made by hand below. Not even an empty file may be left by
        // the refused save.
        EXPECT_FALSE(QFile::exists(Path(name)));
        // The file must exist for the opening half, or a missing file could be the reason for the
        // refusal.
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_EQ(m_sheet.OpenFile(Path(name)), CAD_FILE_UNSUPPORTED);
        EXPECT_TRUE(m_sheet.GetLastMessage().contains(ext));
    }
}

TEST_F(CadFileTest, FileOfAnyExtensionIsRecognisedByItsContent) {
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.dxf")), CAD_FILE_OK);
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.orv")), CAD_FILE_OK);
    // SaveFile picks the format by extension, so both files are saved under known names first and
    // then copied to names that tell OpenFile nothing.
    ASSERT_TRUE(QFile::copy(Path("sheet.dxf"), Path("drawing.cad1")));
    ASSERT_TRUE(QFile::copy(Path("sheet.orv"), Path("drawing.cad2")));
    for (const char* name : {"drawing.cad1", "drawing.cad2"}) {
        CZ_Orv5Gen6 c;
        EXPECT_EQ(c.OpenFile(Path(name)), CAD_FILE_OK) << name;
        EXPECT_EQ(c.Drawing().elements.size(), m_sheet.Drawing().elements.size());
    }
}

TEST_F(CadFileTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_EQ(m_sheet.SaveFile(Path("keep.orv")), CAD_FILE_OK);
    const QByteArray before = ReadAll(Path("keep.orv"));
    // An element's layer is an index into the layers, of which the sheet has 17, so 99 points at
    // none. The edit goes straight into the control's own drawing.
    m_sheet.Drawing().elements[0].layer = 99; // a drawing that cannot be written
    EXPECT_EQ(m_sheet.SaveFile(Path("keep.orv")), CAD_FILE_FAILED);
    EXPECT_FALSE(m_sheet.GetLastMessage().isEmpty());
    EXPECT_EQ(ReadAll(Path("keep.orv")), before);
    EXPECT_EQ(m_sheet.SaveFile(Path("missing/dir/x.dxf")), CAD_FILE_FAILED);
    EXPECT_FALSE(m_sheet.GetLastMessage().isEmpty());
}

// Damaged files: each is refused with a message and the open drawing stays as it was.
TEST_F(CadFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.dxf")), CAD_FILE_OK);
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.orv")), CAD_FILE_OK);
    const QByteArray dxf = ReadAll(Path("sheet.dxf")), orv = ReadAll(Path("sheet.orv"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray hugeCount = dxf;
    // Group code 90 is the vertex count of an LWPOLYLINE. The edit makes the four-vertex polylines
    // claim two thousand million vertices.
    hugeCount.replace("\n 90\n4\n", "\n 90\n2000000000\n");
    QByteArray badLayer = orv;
    // Layer 40 does not exist among the sheet's 17.
    badLayer.replace("layer=\"4\" pen=\"0\"", "layer=\"40\" pen=\"0\"");
    QByteArray newer = orv;
    newer.replace("<orv version=\"1\"", "<orv version=\"9\"");
    QByteArray nan = orv;
    // Put in front of the digits already there, this gives values such as nan12, which are not
    // numbers.
    nan.replace("cx=\"", "cx=\"nan");
    // The DXF cases cut the file in half, put a word where a group code belongs, claim more or
    // fewer vertices than follow (3 where there are 4), insert a spline with a huge knot count,
    // and pass off a binary DXF header as text. The .orv cases are a cut file, an unknown layer, a
    // later version, bad numbers and no content at all.
    const Case cases[] = {
        {"half.dxf", dxf.left(dxf.size() / 2)},
        {"nocode.dxf", QByteArray(dxf).replace("\n 10\n", "\nten\n")},
        {"huge.dxf", hugeCount},
        {"count.dxf", QByteArray(dxf).replace("\n 90\n4\n", "\n 90\n3\n")},
        {"knots.dxf", QByteArray(dxf).replace("  0\nARC\n", "  0\nSPLINE\n 72\n2000000000\n  0\nARC\n")},
        {"binary.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a") + QByteArray(40, '\0')},
        {"half.orv", orv.left(orv.size() / 2)},
        {"badlayer.orv", badLayer},
        {"newer.orv", newer},
        {"nan.orv", nan},
        {"empty.orv", QByteArray()},
    };
    // replace() leaves the bytes alone when the pattern is not found, and an undamaged file would
    // then be tested. These two patterns depend on particular numbers in the sheet.
    EXPECT_NE(hugeCount, dxf);
    EXPECT_NE(badLayer, orv);
    CZ_Orv5Gen6 c;
    // The control starts with a drawing from another builder, so a load that clears it or fills it
    // halfway would show.
    BuildRenderSheet(c);
    const CadDrawing before = c.Drawing();
    for (const Case& k : cases)
        ExpectRefused(c, k.name, k.bytes);
    EXPECT_EQ(c.OpenFile(Path("absent.dxf")), CAD_FILE_FAILED);
    EXPECT_TRUE(c.Drawing() == before);
}

// Truncation at many offsets and byte mutations at many places: no crash, every refusal comes
// with a message, and whatever is accepted is a sound drawing.
TEST_F(CadFileTest, TruncatedAndMutatedFilesNeverCrash) {
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.dxf")), CAD_FILE_OK);
    ASSERT_EQ(m_sheet.SaveFile(Path("sheet.orv")), CAD_FILE_OK);
    using Reader = QString (*)(const QByteArray&, CadDrawing&);
    // The readers are called directly on bytes, without files on disk. Both return a message,
    // which is empty when the drawing was accepted.
    const std::pair<QByteArray, Reader> files[] = {{ReadAll(Path("sheet.dxf")), &CadReadDxf},
                                                   {ReadAll(Path("sheet.orv")), &CadReadOrv}};
    // The fixed seed repeats the same mutations in every run, so a failure can be reproduced.
    QRandomGenerator rng(42);
    // Bytes that matter to one of the formats: line ends shift DXF's pairs of code and value,
    // brackets, quotes and ampersand break markup, minus, e and digits alter numbers, and 0x82 is
    // a lead byte in code page 932 that claims the byte after it.
    const char noise[] = {'\0', '\n', '\r', '-', '9',        'e',        '<',
                          '>',  '"',  '&',  ' ', char(0x82), char(0xff), '0'};
    for (const auto& [bytes, read] : files) {
        ASSERT_FALSE(bytes.isEmpty());
        // Truncation anywhere before the end marker is refused.
        const qsizetype end = bytes.lastIndexOf(read == &CadReadDxf ? "EOF" : "</orv>");
        for (int i = 0; i < 300; ++i) {
            // Spreads 300 cuts evenly from 0 to just before the end marker. With the marker at
            // 30000 the step is 100 and the last cut 29900, so the marker is never included.
            const qsizetype at = end * i / 300;
            CadDrawing d;
            const QString err = read(bytes.left(at), d);
            EXPECT_FALSE(err.isEmpty()) << "accepted a file cut at " << at;
        }
        for (int i = 0; i < 600; ++i) {
            QByteArray m = bytes;
            // One to three edits per copy, each applied to the result of the one before.
            const int edits = 1 + int(rng.bounded(3));
            for (int k = 0; k < edits; ++k) {
                // Taken afresh for each edit because the length changes; a position must lie
                // inside the array for the overwrite below.
                const qsizetype at = qsizetype(rng.bounded(quint32(m.size())));
                switch (rng.bounded(3)) {
                case 0:
                    m[at] = noise[rng.bounded(quint32(sizeof noise))];
                    break;
                case 1:
                    // Removes 1 to 12 bytes, or fewer where the array ends sooner.
                    m.remove(at, 1 + qsizetype(rng.bounded(12)));
                    break;
                default:
                    // Copies up to 16 bytes from elsewhere in the same file, so the damage is made
                    // of plausible pieces, such as a repeated group code or half an attribute.
                    m.insert(at, m.mid(qsizetype(rng.bounded(quint32(m.size()))), 16));
                    break;
                }
            }
            CadDrawing d;
            const QString err = read(m, d);
            // Acceptance is no failure: an edit may only change a letter in a text. In that case
            // the drawing has to pass validation.
            if (err.isEmpty()) {
                EXPECT_TRUE(CadValidate(d).isEmpty());
            }
        }
    }
}

// Counts libdxflib allocates by are held to the limits in whichever section the entity stands,
// and no line reaches the length libdxflib's reader cannot get past (it would spin for ever).
TEST_F(CadFileTest, DxfPreCheckHoldsInEverySectionAndRefusesLongLines) {
    CZ_Orv5Gen6 marked;
    BuildRenderSheet(marked);
    // MARK is a placeholder on a line of its own, which withText swaps for a line of any length.
    marked.DrawText(QStringLiteral("MARK"), 0, 0, 5, 5, 0, 0, 8);
    ASSERT_EQ(marked.SaveFile(Path("marked.dxf")), CAD_FILE_OK);
    const QByteArray dxf = ReadAll(Path("marked.dxf"));
    // Also proves that the file has plain LF line ends, on which all the patterns below depend.
    ASSERT_TRUE(dxf.contains("\nMARK\n"));
    auto withText = [&](qsizetype length) {
        return QByteArray(dxf).replace("\nMARK\n", "\n" + QByteArray(length, 'x') + "\n");
    };
    // Claims 2^30 + 1 vertices but gives one.
    const QByteArray blocksPolyline = "  0\nLWPOLYLINE\n  8\n0\n 90\n1073741825\n 70\n0\n 10\n0\n 20\n0\n";
    const QByteArray headerSpline = "  0\nSPLINE\n  8\n0\n 72\n1600000000\n 73\n4\n";
    // The polyline goes in before the end of each block and the spline into the header, both
    // outside the entities section. The line lengths are the first one over the limit of 1023 and
    // one far beyond it.
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"blocks.dxf", QByteArray(dxf).replace("  0\nENDBLK\n", blocksPolyline + "  0\nENDBLK\n")},
        {"header.dxf", QByteArray(dxf).replace("  9\n$INSUNITS\n", headerSpline + "  9\n$INSUNITS\n")},
        {"line1024.dxf", withText(1024)},
        {"line2049.dxf", withText(2049)},
    };
    CZ_Orv5Gen6 c;
    BuildRenderSheet(c);
    for (const auto& k : refused) {
        // Shows that the pattern was found; an unchanged file would be accepted and the refusal
        // below would fail for a misleading reason.
        ASSERT_NE(k.bytes, dxf) << k.name;
        ExpectRefused(c, k.name, k.bytes);
    }
    // the longest line libdxflib reads still reads
    CadDrawing d;
    // Together with line1024.dxf this fixes the limit from both sides. Comparing with an empty
    // string makes a failure print the reader's message.
    ASSERT_EQ(CadReadDxf(withText(1023), d), QString());
    EXPECT_TRUE(std::any_of(d.elements.begin(), d.elements.end(),
                            [](const CadElement& e) { return e.text.size() == 1023; }));
}

// What a DXF cannot hold is refused with a message and the old file kept: a text longer than a
// line (it could not be read back) and a layer without a name (libdxflib leaves it out). A long
// text that fits is written and reads back.
TEST_F(CadFileTest, DxfSaveRefusesTextsAndLayersItCannotWriteBack) {
    ASSERT_EQ(m_sheet.SaveFile(Path("out.dxf")), CAD_FILE_OK);
    const QByteArray old = ReadAll(Path("out.dxf"));
    // Copying an existing element gives a valid layer and pen. The kind and sizes are then set so
    // that it is a proper text whatever the last element was.
    CadElement text = m_sheet.Drawing().elements.back();
    text.kind = CadKind::Text;
    text.height = text.width = 5;
    // One more character would make 1024 bytes, over the limit of 1023. The limit counts encoded
    // bytes, not characters.
    text.text = QString(511, QChar(0x5730)); // 1022 bytes in code page 932
    m_sheet.Drawing().elements.push_back(text);
    ASSERT_EQ(m_sheet.SaveFile(Path("fits.dxf")), CAD_FILE_OK) << m_sheet.GetLastMessage().toStdString();
    CZ_Orv5Gen6 back;
    ASSERT_EQ(back.OpenFile(Path("fits.dxf")), CAD_FILE_OK) << back.GetLastMessage().toStdString();
    EXPECT_EQ(back.Drawing().elements.back().text, text.text);

    // Taken with the long but valid text already added, so that putting it back undoes only the
    // edit on the next line.
    const CadDrawing good = m_sheet.Drawing();
    m_sheet.Drawing().elements.back().text = QString(1100, QLatin1Char('a'));
    EXPECT_EQ(m_sheet.SaveFile(Path("out.dxf")), CAD_FILE_FAILED);
    // The message must quote the text, so that the user can find it in the drawing.
    EXPECT_TRUE(m_sheet.GetLastMessage().contains(QStringLiteral("aaaa")))
        << m_sheet.GetLastMessage().toStdString();
    EXPECT_EQ(ReadAll(Path("out.dxf")), old);

    // Without this the overlong text would still cause the refusal, and the nameless layer would
    // go untested.
    m_sheet.Drawing() = good;
    m_sheet.Drawing().layers[2].name.clear();
    EXPECT_EQ(m_sheet.SaveFile(Path("out.dxf")), CAD_FILE_FAILED);
    EXPECT_FALSE(m_sheet.GetLastMessage().isEmpty());
    EXPECT_EQ(ReadAll(Path("out.dxf")), old);
}

// Names, titles and texts with control characters (as a DXF from elsewhere may carry) come back
// from .orv exactly.
TEST_F(CadFileTest, OrvKeepsControlCharactersInNamesAndTexts) {
    CadDrawing& d = m_sheet.Drawing();
    // The literal is split because \x takes every hex digit that follows: written together, \x01B
    // would be the single character 0x1B.
    d.layers[0].name = QStringLiteral("A\x01"
                                      "B\tC");
    // XML parsers turn \r into \n, so the break has to be escaped to survive. The %41 must stay as
    // it is and not be decoded to the letter A.
    d.layers[0].title = QStringLiteral("line\nbreak\r%41");
    d.pens[0].name = QStringLiteral("pen\x1f");
    for (CadElement& e : d.elements)
        if (e.kind == CadKind::Text) {
            e.text = QStringLiteral("x\x02y\r\nz");
            break;
        }
    ASSERT_EQ(m_sheet.SaveFile(Path("ctl.orv")), CAD_FILE_OK) << m_sheet.GetLastMessage().toStdString();
    CZ_Orv5Gen6 back;
    ASSERT_EQ(back.OpenFile(Path("ctl.orv")), CAD_FILE_OK) << back.GetLastMessage().toStdString();
    // Names and titles are covered through the exact comparison of pens and layers, the texts
    // element by element.
    ExpectSameDrawing(back.Drawing(), d);
}

// Every writer of the CAD layer: a kill mid-save keeps the old file, a planted link is replaced.
TEST_F(CadFileTest, SavesSurviveAKillAndNeverFollowALink) {
    // Each row pairs a file name with a function that writes to the path it is given and returns
    // true on success. CadWritePdf reports by message, so an empty one counts as success. All rows
    // write the same sheet.
    const std::pair<const char*, std::function<bool(const QString&)>> writers[] = {
        {"kill.dxf", [&](const QString& p) { return m_sheet.SaveFile(p) == CAD_FILE_OK; }},
        {"kill.orv", [&](const QString& p) { return m_sheet.SaveFile(p) == CAD_FILE_OK; }},
        {"kill.pdf", [&](const QString& p) { return CadWritePdf(m_sheet.Drawing(), p).isEmpty(); }},
    };
    for (const auto& [name, write] : writers)
        writer_safety::ExpectWriterSafe(QLatin1String(name), write);
}
