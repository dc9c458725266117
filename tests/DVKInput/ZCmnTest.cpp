/*
 * Checks the exchange of terrain data through XML by going out to a file and back in. The first
 * test fills one CZCmnStructure, writes it to a temporary file and reads that file into a second
 * structure, so what is compared has passed through the text. Two tests feed hand-written
 * documents that must be refused, and the last one starts from a CConditionList and a CCase and
 * reads back what the case export wrote. Features are found again by the order in which they were
 * added, and shapes refer to coordinates by number through a vertex table that belongs to the
 * structure.
 */
#include "MessageBox.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "XmlNode.h"
#include "ZCmn.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Returns a raw heap pointer that the tests pass straight to a feature's AddNewShape and do not
// delete themselves. Only coordinates are given here; vertex numbers are looked at after a file
// has been read.
CZCmnShape* Shape(std::initializer_list<std::pair<double, double>> pts) {
    auto* s = new CZCmnShape;
    for (auto [x, y] : pts)
        s->SetVertexXY(x, y);
    return s;
}

// The answer Dialog gives to ReadXML. An empty string plays the part of a cancelled dialog.
QString g_dialogPath;
// Has the signature SetFileDialog takes, so ReadXML can run without a user. The arguments are
// ignored.
QString Dialog(bool, const QString&, QObject*) {
    return g_dialogPath;
}
} // namespace

TEST(CommonTerrainXml, EveryFeatureKindRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terrain.xml"));
    CZCmnStructure out;
    out.SetApp(QStringLiteral("Merolith"), QStringLiteral("7.02"), QStringLiteral("浸透流解析, 変形解析"));
    CZCmnJobSite site;
    site.SetSiteName(QStringLiteral("現場"));
    site.SetCaseName(QStringLiteral("ケース1"));
    // The order is left, right, bottom, top, so the area read back must give b = 10 and t = 60.
    site.SetSiteArea(0, 100, 10, 60);
    site.SetSiteGrid(10, 5, 20, 10);
    out.SetSite(site);
    auto* ground = new CZCmnFeature;
    ground->SetGround(QStringLiteral("地形"), 0);
    // These three points are also the first three of the stratum polygon below. The repetition is
    // deliberate: after reading, both shapes must name the same entry of the vertex table for (50,
    // 40).
    ground->AddNewShape(Shape({{0, 20}, {50, 40}, {100, 40}}));
    out.AddNewFeature(ground);
    auto* poly = new CZCmnFeature;
    poly->SetStratumPolygon(QStringLiteral("地層１"), QStringLiteral("砂"), 0, RGB(1, 2, 3));
    // The third value, C, is left unset to show that the DVK_NODATA marker survives the file and
    // does not turn into a number.
    poly->SetStratumProp(19.5, 20.0, DVK_NODATA, 30.0);
    poly->AddNewShape(Shape({{0, 20}, {50, 40}, {100, 40}, {100, 10}, {0, 10}}));
    out.AddNewFeature(poly);
    auto* slide = new CZCmnFeature;
    slide->SetSlide(QStringLiteral("すべり"), 0);
    CZCmnShape* s = Shape({{10, 24}, {50, 15}, {90, 40}});
    // Only segment 0 gets a style and a strength. Segment 1 stays untouched, and after reading its
    // style must be -1.
    s->SetType(0, 1, 4);
    // Centre (50, 60), then radius 45; the radius is the third value GetArc hands back.
    s->SetArc(0, 50, 60, 45);
    slide->AddNewShape(s);
    out.AddNewFeature(slide);
    auto* water = new CZCmnFeature;
    water->SetWater(QStringLiteral("水位"), 0, 9.81);
    water->AddNewShape(Shape({{0, 18}, {100, 30}}));
    out.AddNewFeature(water);
    auto* dist = new CZCmnFeature;
    // The second intensity is left unset and must come back as DVK_NODATA, as C does for the
    // stratum.
    dist->SetLoadDist(60, 80, 10, DVK_NODATA);
    dist->SetLoad(QStringLiteral("荷重"), 0);
    out.AddNewFeature(dist);
    auto* conc = new CZCmnFeature;
    conc->SetLoadConcent(70, 50, 15);
    conc->SetLoad(QStringLiteral("集中"), 0);
    out.AddNewFeature(conc);
    ASSERT_TRUE(out.WriteXMLDirect(path));
    EXPECT_EQ(out.GetXmlFile(), path);

    CZCmnStructure in;
    ASSERT_TRUE(in.ReadXMLDirect(path));
    // Fatal on a mismatch, because the checks below fetch features 0 to 5 by index in the order
    // they were added.
    ASSERT_EQ(in.GetSizeFeature(), 6);
    EXPECT_EQ(in.GetSite()->GetSiteName(), QStringLiteral("現場"));
    double l, r, b, t;
    in.GetSite()->GetSiteArea(l, r, b, t);
    EXPECT_EQ(b, 10.0);
    EXPECT_EQ(t, 60.0);
    EXPECT_TRUE(in.GetAtFeature(0)->IsGround());
    const CZCmnShape* g = in.GetAtFeature(0)->GetAtShape(0);
    ASSERT_EQ(g->GetSize(), 3);
    // vertices shared by the ground and the polygon share a number of the table
    EXPECT_EQ(in.GetAtFeature(1)->GetAtShape(0)->GetVertexNum(1), g->GetVertexNum(1));
    // A shape's vertex number is resolved through the structure that was read: the ground's point
    // 1 is (50, 40), so Y is 40.
    EXPECT_EQ(in.GetAtVertex(g->GetVertexNum(1))->GetY(), 40.0);
    QString name, soil;
    int word;
    COLORREF c;
    in.GetAtFeature(1)->GetStratumPolygon(name, soil, word, c);
    EXPECT_EQ(soil, QStringLiteral("砂"));
    EXPECT_EQ(c, RGB(1, 2, 3));
    double gt, gsat, C, phi;
    in.GetAtFeature(1)->GetStratumProp(gt, gsat, C, phi);
    EXPECT_EQ(gt, 19.5);
    EXPECT_EQ(C, DVK_NODATA);
    int style, strength;
    in.GetAtFeature(2)->GetAtShape(0)->GetType(0, style, strength);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(strength, 4);
    in.GetAtFeature(2)->GetAtShape(0)->GetType(1, style, strength);
    EXPECT_EQ(style, -1);
    double cx, cy, rr;
    in.GetAtFeature(2)->GetAtShape(0)->GetArc(0, cx, cy, rr);
    EXPECT_EQ(rr, 45.0);
    double gw;
    in.GetAtFeature(3)->GetWater(name, c, gw);
    EXPECT_EQ(gw, 9.81);
    EXPECT_TRUE(in.GetAtFeature(4)->IsLoadDist());
    double x1, x2, q1, q2;
    in.GetAtFeature(4)->GetLoadDist(x1, x2, q1, q2);
    EXPECT_EQ(q2, DVK_NODATA);
    EXPECT_TRUE(in.GetAtFeature(5)->IsLoadConcent());
    double x, f, a;
    in.GetAtFeature(5)->GetLoadConcent(x, f, a);
    EXPECT_EQ(a, 15.0);
}

TEST(CommonTerrainXml, DamagedFilesAreRefusedWithAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The document has no VERTICES element, so the point's vertex number 7 has nothing to refer
    // to. The rest is filled in so that the reference is what is being tried.
    f.write("<VELMO_APP_COMMON_DATASTRUCTURE><JOBSITE><AREA>0 1 2 3</AREA><GRID>1 1 1 1</GRID></JOBSITE>"
            "<FEATURE><KIND>GROUND</KIND><VALUES>* * * *</VALUES><PROP>* * * *</PROP>"
            "<SHAPE><P>7 -1 -1 * * *</P></SHAPE></FEATURE></VELMO_APP_COMMON_DATASTRUCTURE>");
    // Closing flushes the buffered text to disk before the structure opens the same path.
    f.close();
    CZCmnStructure s;
    EXPECT_FALSE(s.ReadXMLDirect(path)); // vertex 7 is not in the table
    EXPECT_EQ(s.GetSizeFeature(), 0);

    // Created after the direct read above, so the counts below concern ReadXML alone. They are
    // cumulative: 0 without a dialog, 1 after the damaged file, still 1 after the cancelled
    // choice.
    CMessageBoxRecorder rec;
    EXPECT_FALSE(s.ReadXML(dir.path(), nullptr)); // no dialog: nothing chosen, no message
    EXPECT_TRUE(rec.Texts().isEmpty());
    // The dialog function is static and thus shared by every CZCmnStructure, which is why it is
    // set back to null at the end of the test.
    CZCmnStructure::SetFileDialog(&Dialog);
    g_dialogPath = path;
    EXPECT_FALSE(s.ReadXML(dir.path(), nullptr));
    EXPECT_EQ(rec.Texts().size(), 1);
    g_dialogPath.clear();
    EXPECT_FALSE(s.ReadXML(dir.path(), nullptr)); // cancelled
    EXPECT_EQ(rec.Texts().size(), 1);
    CZCmnStructure::SetFileDialog(nullptr);
}

// Numbers that must become whole numbers are checked before they are converted: a vertex number,
// segment style or strength type far out of range refuses the file, and so does a style or
// strength a slip surface cannot hold. The terrain file is read under the common XML limits.
TEST(CommonTerrainXml, OutOfRangeNumbersAndOversizedFilesAreRefused) {
    QTemporaryDir dir;
    // Builds a document with two vertices and one SLIDE feature of two points. Only the second
    // vertex and the second point vary, so a refusal can be traced to them. A point begins with
    // vertex number, style and strength, and an asterisk stands for a value not given.
    const auto terrain = [](const QByteArray& vertex, const QByteArray& point) {
        return "<VELMO_APP_COMMON_DATASTRUCTURE><JOBSITE><AREA>0 1 2 3</AREA><GRID>1 1 1 1</GRID></JOBSITE>"
               "<VERTICES><V>0 0 10</V><V>" +
               vertex +
               "</V></VERTICES><FEATURE><KIND>SLIDE</KIND><VALUES>* * * *</VALUES><PROP>* * * *</PROP>"
               "<SHAPE><P>0 0 0 * * *</P><P>" +
               point + "</P></SHAPE></FEATURE></VELMO_APP_COMMON_DATASTRUCTURE>";
    };
    // The plain row uses style 5 and strength 5, which are accepted, while style 6 lies just past
    // the accepted styles. In the last row the V elements alone number kMaxElements, and the root
    // and VERTICES come on top of them.
    const struct {
        const char* name;
        QByteArray text;
        bool read;
    } cases[] = {
        {"plain", terrain("1 5 5", "1 5 5 * * *"), true},
        {"no style or strength", terrain("1 5 5", "1 * * * * *"), true},
        {"vertex number 1e30 in the table", terrain("1e30 5 5", "1 0 0 * * *"), false},
        {"vertex number 1e30 in a shape", terrain("1 5 5", "1e30 0 0 * * *"), false},
        {"vertex number -1e30 in a shape", terrain("1 5 5", "-1e30 0 0 * * *"), false},
        {"style 1e30", terrain("1 5 5", "1 1e30 0 * * *"), false},
        {"strength 1e30", terrain("1 5 5", "1 0 1e30 * * *"), false},
        {"style 6", terrain("1 5 5", "1 6 0 * * *"), false},
        {"strength -2", terrain("1 5 5", "1 0 -2 * * *"), false},
        {"too many vertices",
         "<VELMO_APP_COMMON_DATASTRUCTURE><VERTICES>" +
             QByteArray("<V>0 0 0</V>").repeated(CXmlNode::kMaxElements) +
             "</VERTICES></VELMO_APP_COMMON_DATASTRUCTURE>",
         false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        CZCmnStructure s;
        // The comparison with FALSE turns the integer result into a bool that can be compared with
        // the expected one.
        EXPECT_EQ(s.ReadXMLDirect(path) != FALSE, c.read) << c.name;
        EXPECT_EQ(s.GetSizeFeature(), c.read ? 1 : 0) << c.name;
    }
}

// Starts from the site data model instead of a hand-filled structure: ground, one recognised
// stratum with its property and a slip surface are activated in a case, exported, and read back as
// features.
TEST(CommonTerrainXml, CaseExportForTheDeformationOption) {
    QTemporaryDir dir;
    CConditionList site(TRUE);
    CShape* topo = site.GetShape(SHAPE_TOPOGRAPH, 0);
    for (auto [x, y] : {std::pair{0.0, 10.0}, {20.0, 10.0}, {40.0, 20.0}})
        topo->Add(x, y);
    // Must give exactly one polygon, since the next line fetches number 0 without checking.
    ASSERT_EQ(site.RecognizeStrata(0, 0.0), 1);
    static_cast<CSpStratum*>(static_cast<CSpTopograph*>(topo)->GetPolyArray()->GetAt(0))->SetPropID(0);
    site.AddNewStratumProp()->m_bFillLayer = 1;
    site.GetStratumProp(0)->m_dGammaT = 18.0;
    // Called once both sides exist: the polygon carries property ID 0 and the list holds property
    // 0. The unit weight 18 checked below reaches the exported polygon by way of this link.
    site.BindStratumProps();
    auto* face = static_cast<CSpSlideFace*>(site.GetShape(SHAPE_SLIDEFACE, 0));
    // Both ends lie on the ground line. On the slope from (20, 10) to (40, 20) the height at x =
    // 35 is 10 + 15 * 0.5 = 17.5, and the middle point is 7 below the ground.
    face->Add(5, 10);
    face->Add(20, 3);
    face->Add(35, 17.5);
    face->SetStyle(0, 1);
    CCase cs;
    cs.Init(&site);
    cs.SetCaseName(QStringLiteral("C1"));
    cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
    const QString path = dir.filePath(QStringLiteral("7vel_common.xml"));
    ASSERT_TRUE(cs.DataExportFor7velCommon(path, &site));
    CZCmnStructure in;
    ASSERT_TRUE(in.ReadXMLDirect(path));
    EXPECT_EQ(in.GetSite()->GetCaseName(), QStringLiteral("C1"));
    ASSERT_EQ(in.GetSizeFeature(), 3); // ground, one stratum polygon, slip surface (no water level active)
    QString name, soil;
    int word;
    COLORREF c;
    in.GetAtFeature(1)->GetStratumPolygon(name, soil, word, c);
    // Comes from m_bFillLayer = 1 of the stratum property.
    EXPECT_EQ(word, 1);
    double gt, gsat, C, phi;
    in.GetAtFeature(1)->GetStratumProp(gt, gsat, C, phi);
    EXPECT_EQ(gt, 18.0);
    int style, strength;
    in.GetAtFeature(2)->GetAtShape(0)->GetType(0, style, strength);
    EXPECT_EQ(style, 1);
    // No strength type is set on the face in this test, so 2 is what the export gives for a
    // segment left as it was created.
    EXPECT_EQ(strength, 2);
}
