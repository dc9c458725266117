// The two settings files: "SystemData.pxm" (system settings, XML) and "dvkHan.sti" (slope-frame
// reference data, archive); the application's last work folder as the impounded-water search uses it.
#include "AppSystemData.h"
#include "Archive.h"
#include "DVKwinApp.h"
#include "HanSettei.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "RepeatCommands.h"
#include "SystemDataFolder.h"
#include "WriterSafety.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the settings by what reaches storage and what comes back from it. The CAppSystemData
// tests give an object a path in a fresh temporary folder, call Load or Save and compare the
// fields, the file text or both; a value counts as saved once a second object has read it. The
// CHanSettei tests mostly work in memory: StoreHan turns an object into bytes, LoadHan reads them,
// whole, altered or cut short, and ExpectSame compares the results. The last test runs the whole
// application, so it sets the shared settings folders before the start and resets them at the end.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a caller that
    // needs the file to exist has to check for content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion leaves only this helper, so a caller goes on after a failed open. The file is
// closed when f goes out of scope, which puts the bytes on disk before the caller loads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The values of an object that was never changed. They must also hold after a load that found
// nothing usable, so the tests for a missing and for a damaged file share this check. The path
// strings are not compared.
void ExpectDefaults(const CAppSystemData& d) {
    EXPECT_DOUBLE_EQ(d.m_dGanmaW, 10.0);
    EXPECT_EQ(d.m_bNU0, 1);
    EXPECT_EQ(d.m_bFitWtoG, 1);
    EXPECT_EQ(d.m_bHMax, 0);
    EXPECT_DOUBLE_EQ(d.m_dGalUnit, 980.0);
    EXPECT_EQ(d.m_bKyMinusTo0, 1);
}

TEST(AppSystemData, MissingFileIsWrittenWithDefaultsInTheFixedOrder) {
    QTemporaryDir dir;
    CAppSystemData data;
    // The test does not create the SystemData subfolder, so the program has to make it before the
    // file can be written.
    data.SetPath(dir.filePath(QStringLiteral("SystemData/SystemData.pxm")));
    data.Load();
    ExpectDefaults(data);
    const QString xml = QString::fromUtf8(ReadAll(data.GetPath()));
    ASSERT_FALSE(xml.isEmpty());
    // Tags without a closing bracket match whether the element is written empty, with content or
    // with attributes. Where the value is part of the text, its format is fixed too: 10.0 must
    // appear as 10.000.
    const char* order[] = {"<Merolith_SYSTEM>",
                           "<APP_PROPERTY>",
                           "<FILE_VER>1</FILE_VER>",
                           "<FILE_COMMENT",
                           "<GAMMA_W>10.000</GAMMA_W>",
                           "<NU0>TRUE</NU0>",
                           "<FITWTOG>TRUE</FITWTOG>",
                           "<HMAX>FALSE</HMAX>",
                           "<UNIT_GAL>980.000</UNIT_GAL>",
                           "<KYMINUSTO0>TRUE</KYMINUSTO0>",
                           "<LASTDATA",
                           "<LASTIMPORT",
                           "<LASTEXPORT",
                           "<LASTWORK",
                           "<DEFAULTCAD"};
    qsizetype at = 0;
    for (const char* tag : order) {
        // The search starts at the previous hit, so a tag that stands only before it gives -1 and
        // fails just like a missing one.
        const qsizetype found = xml.indexOf(QString::fromUtf8(tag), at);
        EXPECT_GE(found, at) << tag << " missing or out of order in\n" << xml.toStdString();
        // After a miss found is -1 and the position stays at the last good hit, so the remaining
        // tags are still checked from there.
        at = std::max(at, found);
    }
}

TEST(AppSystemData, SaveAndLoadKeepEveryValue) {
    QTemporaryDir dir;
    CAppSystemData data;
    data.SetPath(dir.filePath(QStringLiteral("SystemData.pxm")));
    // The numbers and flags differ from their defaults, so a key that is not written or not read
    // shows up as a default. 9.81 and 980.665 fit into the three decimals of the file and come
    // back unchanged.
    data.m_dGanmaW = 9.81;
    data.m_bNU0 = 0;
    data.m_bFitWtoG = 0;
    data.m_bHMax = 1;
    data.m_dGalUnit = 980.665;
    data.m_bKyMinusTo0 = 0;
    data.m_strLastData = QStringLiteral("/home/現場/データ");
    // The ampersand and the angle brackets must be escaped in the XML, or the file could not be
    // parsed again.
    data.m_strLastImport = QStringLiteral("/a & <b>");
    data.m_strLastExport = QStringLiteral("/x");
    data.m_strLastWork = QStringLiteral("/w");
    data.m_strDefaultCad = QStringLiteral("dxf");
    ASSERT_TRUE(data.Save());

    CAppSystemData read;
    read.SetPath(data.GetPath());
    read.Load();
    EXPECT_DOUBLE_EQ(read.m_dGanmaW, 9.81);
    EXPECT_EQ(read.m_bNU0, 0);
    EXPECT_EQ(read.m_bFitWtoG, 0);
    EXPECT_EQ(read.m_bHMax, 1);
    EXPECT_DOUBLE_EQ(read.m_dGalUnit, 980.665);
    EXPECT_EQ(read.m_bKyMinusTo0, 0);
    EXPECT_EQ(read.m_strLastData, data.m_strLastData);
    EXPECT_EQ(read.m_strLastImport, data.m_strLastImport);
    EXPECT_EQ(read.m_strLastExport, data.m_strLastExport);
    EXPECT_EQ(read.m_strLastWork, data.m_strLastWork);
    EXPECT_EQ(read.m_strDefaultCad, data.m_strDefaultCad);
}

TEST(AppSystemData, OnlyExactFalseIsFalseAndMissingKeysStay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SystemData.pxm"));
    WriteAll(path, "<?xml version=\"1.0\"?><Merolith_SYSTEM><APP_PROPERTY>"
                   "<NU0>false</NU0><FITWTOG>0</FITWTOG><HMAX></HMAX><KYMINUSTO0>FALSE</KYMINUSTO0>"
                   "<GAMMA_W>9.8126</GAMMA_W><LASTDATA>/d</LASTDATA></APP_PROPERTY></Merolith_SYSTEM>");
    CAppSystemData data;
    // Both flags default to 1, so they start at 0 here; a 1 after the load then comes from the
    // file's "false" and "0". The empty HMAX needs no such start, as its default is already 0.
    data.m_bNU0 = data.m_bFitWtoG = 0;
    data.m_strLastWork = QStringLiteral("/kept");
    data.SetPath(path);
    data.Load();
    EXPECT_EQ(data.m_bNU0, 1);
    EXPECT_EQ(data.m_bFitWtoG, 1);
    EXPECT_EQ(data.m_bHMax, 1);
    EXPECT_EQ(data.m_bKyMinusTo0, 0);
    // Numbers are rounded to three decimals on reading: 9.8126 becomes 9.813.
    EXPECT_DOUBLE_EQ(data.m_dGanmaW, 9.813);
    // The file has no UNIT_GAL and no LASTWORK, so the value the object held before the load
    // remains, be it a default or one set by the caller.
    EXPECT_DOUBLE_EQ(data.m_dGalUnit, 980.0);
    EXPECT_EQ(data.m_strLastData, QStringLiteral("/d"));
    EXPECT_EQ(data.m_strLastWork, QStringLiteral("/kept"));
}

TEST(AppSystemData, ForeignOrDamagedFileChangesNothingAndIsNotRewritten) {
    // A well-formed file with another root, one with the right root that breaks off, and one that
    // is no XML. The second holds a complete NU0 of FALSE before the break; m_bNU0 must still be 1
    // afterwards, so values may not be taken over while the parsing can still fail.
    const QByteArray files[] = {
        "<?xml version=\"1.0\"?><OTHER><APP_PROPERTY><NU0>FALSE</NU0></APP_PROPERTY></OTHER>",
        "<?xml version=\"1.0\"?><Merolith_SYSTEM><APP_PROPERTY><NU0>FALSE</NU0><HMAX>TRUE",
        "\x01\x02garbage",
    };
    for (const QByteArray& bytes : files) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SystemData.pxm"));
        WriteAll(path, bytes);
        CAppSystemData data;
        data.SetPath(path);
        data.Load();
        ExpectDefaults(data);
        // Unlike a missing file, which Load creates, an unreadable one must keep its bytes.
        EXPECT_EQ(ReadAll(path), bytes);
    }
}

TEST(AppSystemData, ShippedDefaultsAreReadWhileTheUsersCopyIsMissing) {
    QTemporaryDir dir;
    CAppSystemData shipped;
    shipped.m_dGalUnit = 1000.0;
    shipped.m_strLastData = QStringLiteral("/shipped");
    // Save with an argument writes to that path; this object never gets one through SetPath.
    ASSERT_TRUE(shipped.Save(dir.filePath(QStringLiteral("shipped.pxm"))));

    CAppSystemData data;
    data.SetPath(dir.filePath(QStringLiteral("user/SystemData.pxm")));
    data.SetDefaultsPath(dir.filePath(QStringLiteral("shipped.pxm")));
    data.Load();
    EXPECT_DOUBLE_EQ(data.m_dGalUnit, 1000.0);
    EXPECT_EQ(data.m_strLastData, QStringLiteral("/shipped"));
    // A change goes to the user's copy; the shipped file stays as it was.
    data.m_strLastData = QStringLiteral("/mine");
    ASSERT_TRUE(data.Save());
    // Now both files exist, and "/mine" shows that the user's copy wins over the shipped one.
    CAppSystemData again;
    again.SetPath(data.GetPath());
    again.SetDefaultsPath(dir.filePath(QStringLiteral("shipped.pxm")));
    again.Load();
    EXPECT_EQ(again.m_strLastData, QStringLiteral("/mine"));
}

// Serialize works in both directions and so takes a non-const object. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
QByteArray StoreHan(CHanSettei& han) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    EXPECT_TRUE(han.Serialize(ar));
    return buffer.data();
}

// Loads bytes into han; returns the result, or -1 when the archive reported damage.
int LoadHan(CHanSettei& han, const QByteArray& bytes) {
    // QBuffer needs a byte array it may modify, and that array has to outlive the buffer, so the
    // copy is declared first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    try {
        // TRUE and FALSE pass through as 1 and 0, which keeps a refused file (0) apart from one
        // that breaks off (-1).
        return han.Serialize(ar);
    } catch (const CArchiveException&) {
        return -1;
    }
}

// Numbers are compared exactly, without a tolerance. In the second table the two indices are
// printed without a gap: "13" means t = 1, i = 3.
void ExpectSame(const CHanSettei& a, const CHanSettei& b) {
    for (int i = 0; i < CHanSettei::kCount; ++i) {
        EXPECT_EQ(a.m_aSunpou[i].m_dWidth, b.m_aSunpou[i].m_dWidth) << i;
        EXPECT_EQ(a.m_aSunpou[i].m_dHeight, b.m_aSunpou[i].m_dHeight) << i;
        EXPECT_EQ(a.m_aSunpou[i].m_dEffHeight, b.m_aSunpou[i].m_dEffHeight) << i;
        EXPECT_EQ(a.m_aSunpou[i].m_strName, b.m_aSunpou[i].m_strName) << i;
        for (int t = 0; t < 2; ++t) {
            EXPECT_EQ(a.m_aJuuryo[t][i].m_strName, b.m_aJuuryo[t][i].m_strName) << t << i;
            EXPECT_EQ(a.m_aJuuryo[t][i].m_dTf, b.m_aJuuryo[t][i].m_dTf) << t << i;
            EXPECT_EQ(a.m_aJuuryo[t][i].m_dKN, b.m_aJuuryo[t][i].m_dKN) << t << i;
        }
    }
}

TEST(HanSettei, FactoryValuesAndFileLayout) {
    CHanSettei han;
    EXPECT_EQ(han.m_aSunpou[2].m_dEffHeight, 235.0);
    EXPECT_EQ(han.m_aSunpou[5].m_strName, QStringLiteral("標準枠スパン　3.000m×3.000m"));
    EXPECT_EQ(han.m_aSunpou[6].m_dWidth, DVK_NODATA);
    EXPECT_EQ(han.m_aJuuryo[0][2].m_strName, QStringLiteral("コンクリート"));
    EXPECT_EQ(han.m_aJuuryo[0][3].m_dTf, 2.45);
    EXPECT_EQ(han.m_aJuuryo[1][1].m_dKN, 18.0);
    EXPECT_EQ(han.m_aJuuryo[1][4].m_dKN, DVK_NODATA);

    const QByteArray bytes = StoreHan(han);
    // One length byte, then the 54 characters at offsets 1 to 54, then the version in four bytes
    // from offset 55, lowest byte first: 0x64 is 100.
    EXPECT_EQ(bytes.at(0), 54);
    EXPECT_EQ(bytes.mid(1, 54), QByteArray(CHanSettei::kMagic));
    // The length is given because the text constructor would stop at the first zero byte.
    EXPECT_EQ(bytes.mid(55, 4), QByteArray("\x64\x00\x00\x00", 4));

    CHanSettei read;
    // These entries are spoiled first, so the comparison passes only if the load overwrites them.
    read.m_aSunpou[0].m_dWidth = 1.0;
    read.m_aJuuryo[1][9].Set(QStringLiteral("x"), 1, 2);
    EXPECT_EQ(LoadHan(read, bytes), TRUE);
    ExpectSame(read, han);
    // What was read is written back byte for byte.
    EXPECT_EQ(StoreHan(read), bytes);
}

TEST(HanSettei, EditedValuesSurviveAndAnyVersionIsRead) {
    CHanSettei han;
    han.m_aSunpou[9].Set(700, 710, 720, QStringLiteral("特注"));
    han.m_aJuuryo[1][9].Set(QStringLiteral("砕石"), 1.9, 19.0);
    QByteArray bytes = StoreHan(han);
    CHanSettei same;
    EXPECT_EQ(LoadHan(same, bytes), TRUE);
    EXPECT_EQ(StoreHan(same), bytes);
    bytes[55] = 0x2A; // version 42
    CHanSettei read;
    EXPECT_EQ(LoadHan(read, bytes), TRUE);
    ExpectSame(read, han);
}

TEST(HanSettei, ForeignOrShortFileLeavesTheValuesAsTheyWere) {
    CHanSettei han;
    han.m_aSunpou[9].Set(700, 710, 720, QStringLiteral("特注"));
    const QByteArray good = StoreHan(han);

    QByteArray foreign = good;
    // Offset 10 lies inside the identifying text while the length byte before it stays valid, so
    // the file is refused for its text and not for being short.
    foreign[10] = 'X';
    CHanSettei read;
    {
        CMessageBoxRecorder rec;
        EXPECT_EQ(LoadHan(read, foreign), FALSE);
        EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral(
                                   "ファイル形式が正しくありません。このファイルは読み込めませんでした。")});
    }
    // The file holds an edited entry 9, so a partly accepted file would differ from a fresh
    // object.
    ExpectSame(read, CHanSettei());

    // The cuts fall before the length byte, inside the identifying text, inside the version at
    // offsets 55 to 58, at half the size and just before the last byte. Even the last one must
    // leave the object unchanged, so nothing may be taken over until everything is read.
    for (qsizetype cut : {qsizetype(0), qsizetype(30), qsizetype(57), good.size() / 2, good.size() - 1}) {
        CHanSettei shortRead;
        EXPECT_EQ(LoadHan(shortRead, good.left(cut)), -1) << cut;
        ExpectSame(shortRead, CHanSettei());
    }
}

// "dvkHan.sti" replaces the old file in one step: a kill keeps it, a link is replaced.
TEST(HanSettei, WriteSurvivesAKillAndNeverFollowsALink) {
    CHanSettei han;
    writer_safety::ExpectWriterSafe(QStringLiteral("dvkHan.sti"),
                                    [&](const QString& p) { return han.WriteFile(p) == TRUE; });
}

// The impounded-water search's result files start in the settings' last work folder ("LASTWORK"),
// and the folder used last is saved in the settings file.
TEST(AppSystemData, LastWorkFolderReachesTheImpoundedWaterSearch) {
    QTemporaryDir dir;
    SystemDataFolder::SetFolders(dir.filePath(QStringLiteral("program")),
                                 dir.filePath(QStringLiteral("config")));
    CMessageBoxRecorder rec; // the missing settings files
    {
        // The inner block destroys the application before the check that the folder functions are
        // gone.
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        // Set only in memory, so the getter has to read the running application's settings and not
        // the file.
        app.m_systemData.m_strLastWork = dir.filePath(QStringLiteral("last"));
        ASSERT_TRUE(GetTansuiWorkFolder().get && GetTansuiWorkFolder().set);
        EXPECT_EQ(GetTansuiWorkFolder().get(), dir.filePath(QStringLiteral("last")));
        const QString used = dir.filePath(QStringLiteral("results"));
        GetTansuiWorkFolder().set(used);
        // Read while the application still runs, so the setter itself must have saved the file and
        // not the shutdown.
        CAppSystemData read;
        read.SetPath(app.m_systemData.GetPath());
        read.Load();
        EXPECT_EQ(read.m_strLastWork, used);
        app.GetMainFrame()->close();
        app.ExitInstance();
    }
    EXPECT_FALSE(GetTansuiWorkFolder().get) << "the folder goes with the application";
    // The folders are shared by the whole process and would otherwise still point into the deleted
    // temporary directory in the next test.
    SystemDataFolder::SetFolders(QString(), QString());
}

} // namespace
