/*
 * Checks the reading and writing side of the input program: XML trees and their limits, the
 * geology table, path and number helpers, and the import of geometry into a site. The file tests
 * write into a temporary folder and read the result back through the same classes, while the
 * geology test uses the configuration folder and removes its file before and after. Invalid input
 * is expected to yield a false result or the missing value DVK_NODATA. The last test drives strata
 * recognition through a replaceable dialog function; that hook and the fixed topography number
 * belong to the class, not to a site, so the test has to reset them.
 */
#include "ConditionList.h"
#include "PathUtil.h"
#include "StratumProp.h"
#include "XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

TEST(XmlNode, SavedTreeReadsBackWithJapaneseTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SystemData.pxm"));
    CXmlNode root;
    root.SetTag(QStringLiteral("Merolith_SYSTEM"), 1);
    CXmlNode* app = root.AddChildNode(QStringLiteral("APP_PROPERTY"), 1, {});
    // The text mixes Japanese with <, & and >, so it comes back equal only if both the escaping
    // and the encoding survive the round trip.
    app->AddChildNode(QStringLiteral("FILE_COMMENT"), 0, QStringLiteral("設定 <&>"));
    app->AddChildNode(QStringLiteral("GAMMA_W"), 0, QStringLiteral("9.810"));
    ASSERT_TRUE(root.FileSave(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(raw.contains("\n  <APP_PROPERTY>"));

    CXmlNode back;
    ASSERT_TRUE(back.OpenXml(path));
    QString text;
    // The search starts at the root, yet FILE_COMMENT sits two levels down below APP_PROPERTY, so
    // FindData has to descend.
    ASSERT_NE(back.FindData(QStringLiteral("FILE_COMMENT"), text), nullptr);
    EXPECT_EQ(text, QStringLiteral("設定 <&>"));
    ASSERT_NE(back.FindData(QStringLiteral("GAMMA_W"), text), nullptr);
    EXPECT_EQ(ConvDbl(text, 3, DVK_NODATA), 9.81);
    EXPECT_EQ(back.FindData(QStringLiteral("NU0"), text), nullptr);

    QFile bad(dir.filePath(QStringLiteral("bad.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The end tag of b is missing, so </a> closes the wrong element and the whole file has to be
    // refused.
    bad.write("<a><b>text</a>");
    bad.close();
    CXmlNode broken;
    EXPECT_FALSE(broken.OpenXml(bad.fileName()));
    EXPECT_FALSE(broken.OpenXml(dir.filePath(QStringLiteral("missing.xml"))));
}

// Every XML the program reads is bounded while it is read: size, depth, element count, no document
// type or entity references. A file at the limits is still read.
TEST(XmlNode, FilesBeyondTheLimitsAreRefusedWhileReading) {
    QTemporaryDir dir;
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
    };
    // The root counts as an element too: n - 1 children plus <r> make exactly n, which puts the
    // two cases right at the limit and one above it.
    const auto elements = [](int n) { return "<r>" + QByteArray("<v/>").repeated(n - 1) + "</r>"; };
    // The file that is too large holds kMaxFileBytes blanks plus 7 bytes of tags, so it exceeds
    // the limit by 7 bytes while its depth and element count stay tiny. The error texts are
    // fragments of the message, which shows that the intended limit refused the file and not some
    // other one.
    const struct {
        const char* name;
        QByteArray text;
        const char* error; // null: read
    } cases[] = {
        {"deepest allowed", nested(CXmlNode::kMaxDepth), nullptr},
        {"too deep", nested(CXmlNode::kMaxDepth + 1), "deeper"},
        {"most elements", elements(CXmlNode::kMaxElements), nullptr},
        {"too many elements", elements(CXmlNode::kMaxElements + 1), "elements"},
        {"too large", "<r>" + QByteArray(CXmlNode::kMaxFileBytes, ' ') + "</r>", "larger"},
        {"entity", "<!DOCTYPE r [<!ENTITY e \"eeeeeeeeee\">]><r>&e;&e;</r>", "document type"},
        {"two roots", "<r/><s/>", "line"},
        {"empty", "", "line"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("limits.xml"));
        // All cases share one path, so the text of the previous case must be gone before the next
        // is written.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        CXmlNode node;
        QString error;
        EXPECT_EQ(node.OpenXml(path, &error), c.error == nullptr) << c.name << ": " << error.toStdString();
        if (c.error) {
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.name << ": " << error.toStdString();
        }
    }
}

TEST(GeologyTable, DefaultWhenMissingAndRoundTripOfTheUsersFile) {
    // the test main points the config folder at a private place
    const QString path = CGeologyArray::DataFilePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/7VEL/Merolith Version7/geology.xml")));
    // A file left by an earlier run would be read in place of the shipped table and make the first
    // ReadData return 1.
    QFile::remove(path);
    CGeologyArray table;
    EXPECT_EQ(table.ReadData(), 0); // no user's file: the shipped table
    ASSERT_GT(table.GetSize(), 0);
    CGeologyArray::Entry e;
    e.m_strName = QStringLiteral("関東ローム");
    e.m_dGammaT = 14.0;
    e.m_dFai = 20.0;
    // The shipped entries are dropped first, so that the size of 1 after reading back proves that
    // the user's file replaces the shipped table and is not merged with it.
    table.RemoveAll();
    table.Add(e);
    ASSERT_EQ(table.WriteData(), 1);
    CGeologyArray back;
    ASSERT_EQ(back.ReadData(), 1);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.GetAt(0)->m_strName, e.m_strName);
    EXPECT_EQ(back.GetAt(0)->m_dGammaT, 14.0);
    EXPECT_EQ(back.GetAt(0)->m_dC, DVK_NODATA); // not entered stays missing
    QFile::remove(path);
}

TEST(PathHelpers, NamesAndFolders) {
    // Besides the characters Windows reserves, the semicolon and the comma are refused as well.
    for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a;b", "a,b"})
        EXPECT_FALSE(IsValidNameFile(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(IsValidNameFile(QStringLiteral("現場 1.dw7")));
    EXPECT_EQ(GetFileDirectory(QStringLiteral("/home/u/site.dw7")), QStringLiteral("/home/u"));
    // A bare file name gives an empty folder, not "." or the current directory.
    EXPECT_EQ(GetFileDirectory(QStringLiteral("site.dw7")), QString());
    EXPECT_EQ(GetSingleFileNameNoExt(QStringLiteral("/home/u/現場.dw7")), QStringLiteral("現場"));
    // Without a trailing slash a caller has to put one in before appending a name.
    EXPECT_FALSE(GetAppPathFolder().endsWith(QLatin1Char('/')));
}

TEST(PathHelpers, NumberTexts) {
    // The text is padded on the left to the full width: 5 characters of 1.235 and 3 blanks make 8.
    // A missing value gives blanks of the same width, so columns stay aligned.
    EXPECT_EQ(GetFormatStr(1.2345, 8, 3), QStringLiteral("   1.235"));
    EXPECT_EQ(GetFormatStr(DVK_NODATA, 6, 2), QStringLiteral("      "));
    EXPECT_EQ(SameString(3, QStringLiteral("ab")), QStringLiteral("ababab"));
    EXPECT_EQ(TrimString(QStringLiteral("  x ")), QStringLiteral("x"));
    EXPECT_EQ(ConvDbl(QString(), 3, DVK_NODATA), DVK_NODATA);
    EXPECT_EQ(ConvDbl(QStringLiteral("abc"), 3, DVK_NODATA), DVK_NODATA);
    EXPECT_EQ(ConvDbl(QStringLiteral("1.23456"), 3, DVK_NODATA), 1.235);
    EXPECT_EQ(ConvInt(QStringLiteral(" 42 ")), 42);
    double m;
    int e;
    // Rounding keeps 4 significant digits, not 4 decimals: 0.000123456 becomes 0.0001235, which
    // splits into 1.235 and the exponent -4.
    GetExpValue(RoundExpValue(0.000123456, 4), m, e);
    EXPECT_NEAR(m, 1.235, 1e-12);
    EXPECT_EQ(e, -4);
    // Zero has no logarithm, so it needs its own result of 0 and 0.
    GetExpValue(0.0, m, e);
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(e, 0);
    EXPECT_NEAR(NormalizeAngle(MyAtan(-1.0, 0.0)), 1.5 * M_PI, 1e-12); // lower half circle in [pi, 2 pi]
    // 23 lies between the multiples 20 and 25 and is nearer to 25.
    EXPECT_DOUBLE_EQ(RoundValuePerAny(23.0, 5.0), 25.0);
    EXPECT_TRUE(IsRangeValue(2.0, 1.0, 2.0 + 1e-10, 1e-9));
}

TEST(GeometryImport, PlainGeometryFileFillsANewSite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gis.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GEOMETRY_DATA><SITE_NAME>現場A</SITE_NAME>"
            "<SHAPE><KIND>TOPOGRAPHY</KIND><NAME>地形</NAME><POINTS>0,10 20,10 40,20</POINTS></SHAPE>"
            "<SHAPE><KIND>WATER_LEVEL</KIND><NAME>水位</NAME><POINTS>0,8 40,12</POINTS></SHAPE>"
            "<SHAPE><KIND>SLIP_SURFACE</KIND><NAME>S1</NAME><POINTS>5,10 20,4 35,17.5</POINTS></SHAPE>"
            "<SHAPE><KIND>SLIP_SURFACE</KIND><NAME>S2</NAME><POINTS>8,10 20,2 38,19</POINTS></SHAPE>"
            "<SHAPE><KIND>SLIP_SURFACE</KIND><NAME>S3</NAME><POINTS>10,10 20,0 39,19.5</POINTS></SHAPE>"
            "</GEOMETRY_DATA>");
    f.close();
    CConditionList site(TRUE);
    ASSERT_TRUE(site.CreateDataFromGIS(path));
    EXPECT_EQ(site.m_strSiteName, QStringLiteral("現場A"));
    // the new site's empty first shapes give way to the imported ones
    ASSERT_EQ(site.GetShapeSize(SHAPE_TOPOGRAPH), 1);
    EXPECT_EQ(site.GetShape(SHAPE_TOPOGRAPH, 0)->GetName(), QStringLiteral("地形"));
    // x = 30 is halfway between the points (20, 10) and (40, 20), hence 15.
    EXPECT_DOUBLE_EQ(site.GetShape(SHAPE_TOPOGRAPH, 0)->GetY(30), 15.0);
    EXPECT_EQ(site.GetShapeSize(SHAPE_WATERLEVEL), 1);
    ASSERT_EQ(site.GetShapeSize(SHAPE_SLIDEFACE), 3);
    EXPECT_EQ(site.GetShape(SHAPE_SLIDEFACE, 2)->GetName(), QStringLiteral("S3"));
    // The drawing area follows the imported points: 40 is the largest x of the ground, and 0 is
    // the lowest y, found in the middle of S3.
    EXPECT_EQ(site.m_dXmax, 40.0);
    EXPECT_EQ(site.m_dYmin, 0.0);

    // One coordinate that is not a number fails the import, and the site keeps its own empty
    // topography.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<GEOMETRY_DATA><SHAPE><KIND>TOPOGRAPHY</KIND><POINTS>0,a</POINTS></SHAPE></GEOMETRY_DATA>");
    f.close();
    CConditionList other(TRUE);
    EXPECT_FALSE(other.CreateDataFromGIS(path));
    EXPECT_EQ(other.GetShapeSize(SHAPE_TOPOGRAPH), 1);
    EXPECT_EQ(other.GetShape(SHAPE_TOPOGRAPH, 0)->GetSize(), 0);
}

namespace {
// The hook is a plain function pointer without user data, so the bottom level the test wants to
// answer with travels through this variable.
double g_dialogBottom = 0.0;
// Plays a user who accepts: the level goes back through the reference and IDOK lets the
// recognition go on with it.
int DialogOk(CConditionList&, int&, double& bottom, bool) {
    bottom = g_dialogBottom;
    return IDOK;
}
int DialogCancel(CConditionList&, int&, double&, bool) {
    return IDCANCEL;
}
} // namespace

TEST(GeometryImport, StrataRecognitionThroughTheDialogHook) {
    CConditionList site(TRUE);
    site.m_dYmin = 50.0; // a drawing area whose bottom lies above the ground
    CShape* topo = site.GetShape(SHAPE_TOPOGRAPH, 0);
    topo->Add(0, 10);
    topo->Add(40, 20);
    int t = -1;
    // The bottom of 50 lies above the ground, which runs from 10 to 20. The call fails but still
    // replaces the -1 in t with the topography it chose, 0.
    EXPECT_EQ(site.CreateTisoPoly(t), -1); // nothing below the ground to build
    EXPECT_EQ(t, 0);
    g_dialogBottom = 0.0;
    CConditionList::SetPolygonDialog(&DialogOk);
    EXPECT_EQ(site.CreateTisoPoly(t), 1);
    CConditionList::SetPolygonDialog(&DialogCancel);
    // Cancelling gives the same -1 as a failed recognition.
    EXPECT_EQ(site.CreateTisoPoly(t), -1);
    // The hook outlives the site, so it is taken out before the next step and before other tests
    // run.
    CConditionList::SetPolygonDialog(nullptr);
    CConditionList::SetFixedNum(3);
    EXPECT_EQ(site.CreateTisoPoly(t), -1); // fixed to a topography that does not exist
    EXPECT_EQ(t, 3);
    // Left at 3, the setting would pin later tests in the same process to a topography they do not
    // have.
    CConditionList::SetFixedNum(-1);
}
