// The geometry XML of the batch modes: its reader refuses what it must, the example file computes the
// Fs that the engine computes on the same section, and the program run on it writes that Fs.
#include "CalcDriver.h"
#include "CaseSection.h"
#include "Case.h"
#include "CommonXml.h"
#include "ConditionList.h"
#include "XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kExample = QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml");

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// The example's Fs of its first slip surface through the import path (the example, or a copy of it).
double ExampleFs(CCase& c, CConditionList& list, const QString& path = kExample) {
    CGisData data;
    QString error;
    EXPECT_TRUE(CommonXml::ReadGisFile(path, data, error)) << error.toStdString();
    std::vector<int> slips;
    EXPECT_TRUE(CommonXml::BuildSite(data, list, slips, error)) << error.toStdString();
    EXPECT_EQ(slips.size(), 2u);
    CommonXml::SetupCase(data, list, slips.empty() ? 0 : slips[0], c);
    return CommonXml::ComputeCaseFs(c, list);
}

// Runs the program in workDir with its settings in configDir (workDir when empty).
std::string RunProgram(const QStringList& args, const QString& workDir, int& exitCode,
                       const QString& configDir = QString()) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.isEmpty() ? workDir : configDir);
    // a private runtime folder, so that standard error holds only what the program says
    static const QTemporaryDir runtime;
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(workDir);
    proc.setStandardInputFile(QProcess::nullDevice()); // nothing may wait for input
    proc.start(QStringLiteral(DVK_BINARY_DIR "/bin/Kalvex7"), args);
    EXPECT_TRUE(proc.waitForFinished(30000));
    exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    return proc.readAllStandardError().toStdString();
}

} // namespace

TEST(GisXml, ExampleComputesTheEngineFsOfTheSameSection) {
    auto list = std::make_unique<CConditionList>(TRUE);
    CCase c;
    const double fs = ExampleFs(c, *list);
    ASSERT_TRUE(std::isfinite(fs));
    ASSERT_NE(fs, DVK_NODATA);
    EXPECT_EQ(c.GetCaseName(), QStringLiteral("Circle 1"));
    EXPECT_EQ(c.m_nCalcKind, 2);
    EXPECT_EQ(c.GetQuake(), 1);
    EXPECT_NE(c.m_dFsQuake, DVK_NODATA);
    EXPECT_LT(c.m_dFsQuake, fs); // the seismic coefficient acts

    // the same section entered straight into the engine
    CCalcSection sec;
    sec.SetGround({{0, 10}, {20, 10}, {40, 20}, {60, 20}});
    CCalcStratum soil;
    soil.aPolygon = {{0, 0}, {60, 0}, {60, 20}, {40, 20}, {20, 10}, {0, 10}};
    soil.dGammaT = 18.0;
    soil.dGammaSat = 19.0;
    soil.dC = 10.0;
    soil.dPhi = 25.0;
    sec.AddStratum(soil);
    sec.SetWaterLevel({{0, 6}, {60, 14}});
    CCalcLoad dist;
    dist.dX1 = 44.0;
    dist.dX2 = 54.0;
    dist.dQ1 = dist.dQ2 = 10.0;
    sec.AddLoad(dist);
    CCalcLoad point;
    point.bPoint = true;
    point.dX1 = point.dX2 = 42.0;
    point.dQ1 = 20.0;
    sec.AddLoad(point);
    ASSERT_EQ(sec.Prepare(), 1);
    // circle (25, 35, 28): it leaves the ground at y = 10 on the left and y = 20 on the right
    const double xl = 25.0 - std::sqrt(28.0 * 28.0 - 25.0 * 25.0),
                 xr = 25.0 + std::sqrt(28.0 * 28.0 - 15.0 * 15.0);
    const double xm = 0.5 * (xl + xr), ym = 35.0 - std::sqrt(28.0 * 28.0 - (xm - 25.0) * (xm - 25.0));
    CCalcSlipSurface slip;
    ASSERT_EQ(slip.Build({{xl, 10.0}, {xm, ym}, {xr, 20.0}}, {1, 0, 0}, {2, 2, 2}), 1);
    const CCalcParams p = CCaseSection::BuildParams(c, list.get());
    EXPECT_EQ(p.nCalcKind, 2);
    EXPECT_DOUBLE_EQ(p.dKh, 0.15);
    EXPECT_DOUBLE_EQ(p.dGammaW, 9.81);
    CCalcDriver drv;
    drv.SetDataPtr(&sec, &slip);
    drv.CreateCalc(p);
    double r[4];
    drv.KeisanFsPr(&r[0], &r[1], &r[2], &r[3], p.dPlanFsN, p.dPlanFsQ, nullptr);
    EXPECT_NEAR(fs, r[0], 1e-9);
    EXPECT_NEAR(c.m_dFsQuake, r[1], 1e-9);
    EXPECT_NEAR(c.m_dPr, r[2], 1e-6);
}

TEST(GisXml, ReaderRefusesUnsafeMalformedAndIncompleteFiles) {
    QTemporaryDir dir;
    const QByteArray ground = "<SHAPE><KIND>TOPOGRAPHY</KIND><POINTS>0,0 10,5</POINTS></SHAPE>";
    const QByteArray slip = "<SHAPE><KIND>SLIP_SURFACE</KIND><POINTS>1,0 9,4</POINTS></SHAPE>";
    const struct {
        const char* name;
        QByteArray text;
        const char* errorPart;
    } cases[] = {
        {"truncated", "<GEOMETRY_DATA>" + ground, "line"},
        {"dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE GEOMETRY_DATA [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<GEOMETRY_DATA>&e;</GEOMETRY_DATA>",
         "document type"},
        {"wrong root", "<OTHER/>", "root element"},
        {"no ground", "<GEOMETRY_DATA>" + slip + "</GEOMETRY_DATA>", "TOPOGRAPHY"},
        {"no slip", "<GEOMETRY_DATA>" + ground + "</GEOMETRY_DATA>", "SLIP_SURFACE"},
        {"bad kind", "<GEOMETRY_DATA><SHAPE><KIND>HILL</KIND></SHAPE></GEOMETRY_DATA>", "HILL"},
        {"bad point",
         "<GEOMETRY_DATA><SHAPE><KIND>TOPOGRAPHY</KIND><POINTS>0,0 1;2</POINTS></SHAPE></GEOMETRY_DATA>",
         "POINTS"},
        {"stratum without phi",
         "<GEOMETRY_DATA>" + ground + slip +
             "<SHAPE><KIND>STRATUM</KIND><GAMMA_T>18</GAMMA_T><GAMMA_SAT>19</GAMMA_SAT><C>5</C>"
             "<POINTS>0,0 10,0 10,5</POINTS></SHAPE></GEOMETRY_DATA>",
         "PHI"},
        {"bad method",
         "<GEOMETRY_DATA><CALCULATION><METHOD>1</METHOD></CALCULATION>" + ground + slip + "</GEOMETRY_DATA>",
         "METHOD"},
        {"deep",
         QByteArray("<GEOMETRY_DATA>") + QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40) +
             "</GEOMETRY_DATA>",
         "deeper"},
    };
    for (const auto& tc : cases) {
        CGisData data;
        QString error;
        EXPECT_FALSE(CommonXml::ReadGisFile(WriteFile(dir, QStringLiteral("f.xml"), tc.text), data, error))
            << tc.name;
        EXPECT_TRUE(error.contains(QLatin1String(tc.errorPart))) << tc.name << ": " << error.toStdString();
    }
    // a circle that misses the ground makes no site
    CGisData data;
    QString error;
    ASSERT_TRUE(CommonXml::ReadGisFile(
        WriteFile(dir, QStringLiteral("c.xml"),
                  "<GEOMETRY_DATA>" + ground +
                      "<SHAPE><KIND>SLIP_SURFACE</KIND><CIRCLE><X>5</X><Y>100</Y><R>3</R></CIRCLE></SHAPE>"
                      "</GEOMETRY_DATA>"),
        data, error))
        << error.toStdString();
    CConditionList list(TRUE);
    std::vector<int> slips;
    EXPECT_FALSE(CommonXml::BuildSite(data, list, slips, error));
    EXPECT_TRUE(error.contains(QLatin1String("does not cut"))) << error.toStdString();
}

// The real program, started in the caller's folder while its last dialog folder is another one:
// "-gis <file> -hide" reads a relative file from the caller's folder, writes FsResult.xml with the Fs
// above there and exits 0; a missing, broken or terrain file ends non-zero with one line on standard
// error and no result file anywhere.
TEST(GisXml, ProgramWritesFsResultInTheCallersFolderOrFailsWithoutOne) {
    auto list = std::make_unique<CConditionList>(TRUE);
    CCase c;
    const double fs = ExampleFs(c, *list);

    QTemporaryDir dir;
    const QDir caller(dir.filePath(QStringLiteral("caller")));
    const QDir elsewhere(dir.filePath(QStringLiteral("elsewhere")));
    const QString config = dir.filePath(QStringLiteral("config"));
    for (const QString& folder : {caller.path(), elsewhere.path(), config})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(kExample, caller.filePath(QStringLiteral("site.xml"))));
    // a file of the same name in the dialog folder must not be the one read
    WriteFile(dir, QStringLiteral("elsewhere/site.xml"), "<GEOMETRY_DATA><SHAPE>");
    WriteFile(dir, QStringLiteral("caller/broken.xml"), "<GEOMETRY_DATA><SHAPE>");
    WriteFile(dir, QStringLiteral("caller/terrain.xml"), "<VELMO_APP_COMMON_DATASTRUCTURE/>");
    const struct {
        const char* name;
        QString input;
        bool written;
    } runs[] = {
        {"relative", QStringLiteral("site.xml"), true},
        {"absolute", kExample, true},
        {"missing", QStringLiteral("missing.xml"), false},
        {"broken", QStringLiteral("broken.xml"), false},
        {"terrain", caller.filePath(QStringLiteral("terrain.xml")), false},
    };
    const QString result = QStringLiteral("FsResult.xml");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        {
            QSettings profile(config + QStringLiteral("/7VEL/Merolith Version7.conf"), QSettings::IniFormat);
            profile.setValue(QStringLiteral("Merolith_Info/LasDirectry"), elsewhere.path());
        }
        QFile::remove(caller.filePath(result));
        QFile::remove(elsewhere.filePath(result));
        int exitCode = -1;
        const std::string err = RunProgram({QStringLiteral("-gis"), run.input, QStringLiteral("-hide")},
                                           caller.path(), exitCode, config);
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(result)));
        if (!run.written) {
            EXPECT_NE(exitCode, 0);
            EXPECT_EQ(err.rfind("Kalvex7: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_FALSE(QFile::exists(caller.filePath(result)));
            continue;
        }
        EXPECT_EQ(exitCode, 0) << err;
        CXmlNode xml;
        ASSERT_TRUE(xml.OpenXml(caller.filePath(result)));
        EXPECT_EQ(xml.GetTag(), QStringLiteral("MEROLITHDATASTRUCTURE"));
        QString text;
        ASSERT_TRUE(xml.FindData(QStringLiteral("SAFETY_FACTOR"), text));
        // three decimals, rounded by the program's own settings (the texts of one rule are compared
        // in the stability report's test)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(text).hasMatch())
            << text.toStdString();
        EXPECT_NEAR(text.toDouble(), fs, 0.001);
        ASSERT_TRUE(xml.FindData(QStringLiteral("SITE_NAME"), text));
        EXPECT_EQ(text, QStringLiteral("Example site"));
    }
}

// Calculation kind 7 through the batch: the program writes the Fs the engine computes for it.
TEST(GisXml, ProgramWritesTheFsOfKind7) {
    QTemporaryDir dir;
    QFile example(kExample);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    ASSERT_TRUE(text.contains("<METHOD>2</METHOD>"));
    text.replace("<METHOD>2</METHOD>", "<METHOD>7</METHOD>");
    const QString path = WriteFile(dir, QStringLiteral("site.xml"), text);
    auto list = std::make_unique<CConditionList>(TRUE);
    CCase c;
    const double fs = ExampleFs(c, *list, path);
    EXPECT_EQ(c.m_nCalcKind, 7);
    ASSERT_NE(fs, DVK_NODATA);
    ASSERT_GT(fs, 0.0);

    int exitCode = -1;
    const std::string err =
        RunProgram({QStringLiteral("-gis"), path, QStringLiteral("-hide")}, dir.path(), exitCode);
    ASSERT_EQ(exitCode, 0) << err;
    CXmlNode xml;
    ASSERT_TRUE(xml.OpenXml(dir.filePath(QStringLiteral("FsResult.xml"))));
    QString value;
    ASSERT_TRUE(xml.FindData(QStringLiteral("SAFETY_FACTOR"), value));
    EXPECT_EQ(value, QString::asprintf("%.3lf", fs));
}

// A link standing at "FsResult.xml" is replaced by the result file; the file it points to stays.
TEST(GisXml, ProgramReplacesALinkAtTheResultNameInsteadOfWritingThroughIt) {
    QTemporaryDir dir;
    const QString victim = WriteFile(dir, QStringLiteral("victim.txt"), "keep me");
    const QString result = dir.filePath(QStringLiteral("FsResult.xml"));
    ASSERT_TRUE(QFile::link(victim, result));
    int exitCode = -1;
    const std::string err =
        RunProgram({QStringLiteral("-gis"), kExample, QStringLiteral("-hide")}, dir.path(), exitCode);
    EXPECT_EQ(exitCode, 0) << err;
    EXPECT_FALSE(QFileInfo(result).isSymLink());
    CXmlNode node;
    ASSERT_TRUE(node.OpenXml(result));
    EXPECT_EQ(node.GetTag(), QStringLiteral("MEROLITHDATASTRUCTURE"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "keep me");
}
