// Start-up and shutdown of the application object: settings files in a temporary config folder,
// their missing and damaged forms, the run modes and the command-line file.
#include "AppGlobals.h"
#include "DVKwinDoc.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "StratumProp.h"
#include "CalcResList.h"
#include "Case.h"
#include "DVKwinApp.h"
#include "MainFrm.h"
#include "Profile.h"
#include "MessageBox.h"
#include "SystemDataFolder.h"
#include "resource.h"

#include "Archive.h"
#include "TestSite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiArea>

#include <gtest/gtest.h>

namespace {

// Starts and ends application objects with both settings folders turned to a temporary directory,
// then compares the files, the messages and the shared state. The user's folder is
// config/SystemData and the shipped defaults lie in program/SystemData; start-up reads from them
// and shutdown writes the user's copy. InitInstance creates lists in the test site and in globals,
// and ExitInstance clears them, so a started application has to be ended before the next one
// starts. Several tests depend on this order, because one run leaves the files that the next one
// reads.
const QString kHanMissing =
    QStringLiteral("のり面工の設定ファイル dvkHan.sti が見つかりませんでした。\n初期設定値を使用します。");
const QString kBadFormat =
    QStringLiteral("ファイル形式が正しくありません。このファイルは読み込めませんでした。");

// The fixture sets folder paths without creating the folders. This gives a first run its missing
// files, and tests that need a file put it there themselves.
class AppStartup : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program/SystemData")),
                                     m_dir.filePath(QStringLiteral("config/SystemData")));
    }
    void TearDown() override { SystemDataFolder::SetFolders(QString(), QString()); }

    QString UserFile(const QString& name) const {
        return m_dir.filePath(QStringLiteral("config/SystemData/") + name);
    }
    QString ShippedFile(const QString& name) const {
        return m_dir.filePath(QStringLiteral("program/SystemData/") + name);
    }
    // The folder is created first because QFile::open does not do it. A fatal failure in here ends
    // this helper but not the test that called it.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file, so where existence
    // matters the tests ask QFile::exists.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One run of the program with the arguments; returns the start-up's result.
    BOOL Run(const QStringList& args, CDVKwinApp& app) {
        // InitInstance takes the argument list with the program name in front, as main receives
        // it, so the name is added here.
        return app.InitInstance(QStringList{QStringLiteral("Kalvex7")} + args);
    }

    QTemporaryDir m_dir;
};

// Takes one application from a first start through shutdown, looks at what was made and cleared,
// and then starts a second one on the files left behind.
TEST_F(AppStartup, FirstRunUsesFactoryValuesAndWritesBothFiles) {
    CMessageBoxRecorder rec;
    {
        CDVKwinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        // The modified mark and the old version 104 are set on purpose: the checks after the start
        // show that start-up clears the one and raises the other to 452.
        testSite->bModified = true;
        QuorSetDocVer(104);
        ASSERT_TRUE(Run({QStringLiteral("-hide")}, app));
        EXPECT_FALSE(testSite->bModified);
        EXPECT_EQ(CSite::DocVersion(), 452);
        EXPECT_EQ(QuorGetDocVer(), 452);
        ASSERT_NE(testSite->pConditionList, nullptr);
        ASSERT_NE(testSite->pRepeatList, nullptr);
        ASSERT_NE(g_pGeologyArray, nullptr);
        ASSERT_NE(testSite->pCheckSet, nullptr);
        EXPECT_GT(g_pGeologyArray->GetSize(), 0); // the stored or shipped table was read
        CGeologyArray::Entry marker;
        // The table may already hold entries from elsewhere. The process id sets this name apart,
        // so finding it in the file later shows that this run wrote it.
        marker.m_strName = QStringLiteral("試験土 %1").arg(QCoreApplication::applicationPid());
        g_pGeologyArray->Add(marker);
        EXPECT_EQ(app.m_nRunMode, 0);
        EXPECT_FALSE(app.IsSimpleMode());
        EXPECT_EQ(rec.Texts(), QStringList{kHanMissing}); // SystemData.pxm is written without a word
        EXPECT_DOUBLE_EQ(app.m_systemData.m_dGanmaW, 10.0);
        EXPECT_TRUE(QFile::exists(UserFile(QStringLiteral("SystemData.pxm"))));
        EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("dvkHan.sti"))));
        // The change is made after start-up so that the file written at shutdown differs from the
        // factory values; the second run looks for this name.
        app.m_hanSettei.m_aSunpou[9].Set(1, 2, 3, QStringLiteral("登録"));
        CCase result;
        // The result goes through the temporary list into the site's results, which gives shutdown
        // something to clear. Without it the zero sizes below would hold from the start.
        AddCalcResTemp(*testSite, &result, nullptr);
        MergeCalcResTemp(*testSite, nullptr, FALSE);
        testSite->saftyDanmen.SetSize(1);
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(GetCalcResSize(*testSite), 0);
        EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0);
        EXPECT_EQ(testSite->saftyDanmen.GetSize(), 0);
        EXPECT_TRUE(QFile::exists(UserFile(QStringLiteral("dvkHan.sti"))));
        EXPECT_EQ(testSite->pConditionList, nullptr);
        EXPECT_EQ(testSite->pRepeatList, nullptr);
        EXPECT_EQ(g_pGeologyArray, nullptr);
        EXPECT_EQ(testSite->pCheckSet, nullptr);
        // The geology table wrote its data on the way out.
        CGeologyArray written;
        // Reading into a separate object checks the file itself. The marker was added last, so it
        // must be the last entry.
        ASSERT_TRUE(written.ReadFile(CGeologyArray::DataFilePath()));
        EXPECT_EQ(written.GetAt(written.GetSize() - 1)->m_strName, marker.m_strName);
    }
    // AfxGetApp gives the application object while it exists; the end of the block above has
    // destroyed it.
    EXPECT_EQ(AfxGetApp(), nullptr);

    // The second run reads what the first wrote.
    rec.Clear();
    CDVKwinApp app;
    ASSERT_TRUE(Run({QStringLiteral("-hide")}, app));
    // The missing dvkHan.sti caused the one message of the first run. Its shutdown wrote the file,
    // so this run starts without a message.
    EXPECT_TRUE(rec.Texts().isEmpty());
    EXPECT_EQ(app.m_hanSettei.m_aSunpou[9].m_strName, QStringLiteral("登録"));
    app.ExitInstance();
}

TEST_F(AppStartup, DamagedFilesStartWithFactoryValues) {
    CHanSettei han;
    // 999 differs from the factory width of 150. A width of 150 after a damaged start therefore
    // shows that nothing from the file was kept, not even a part that could still be read.
    han.m_aSunpou[0].m_dWidth = 999;
    CDVKwinApp writer;
    // The writer is never started; it serves to produce a sound file whose bytes the rows below
    // cut or replace.
    writer.m_hanSettei.Copy(han);
    ASSERT_TRUE(writer.WriteHanSettei());
    const QByteArray good = Read(UserFile(QStringLiteral("dvkHan.sti")));

    struct Case {
        const char* name;
        QByteArray han;
        QByteArray pxm;
    };
    // The rows cover a file cut in half, foreign content, no content and binary bytes. The binary
    // arrays state their length, because a QByteArray made from plain text would end at the first
    // zero byte.
    const Case cases[] = {
        {"short han, cut pxm", good.left(good.size() / 2),
         "<?xml version=\"1.0\"?><Merolith_SYSTEM><APP_PROPERTY><GAMMA_W>9"},
        {"foreign han, foreign pxm", QByteArray(1, 3) + "abc" + good.mid(55),
         "<?xml version=\"1.0\"?><X><GAMMA_W>9</GAMMA_W></X>"},
        {"empty han, empty pxm", QByteArray(), QByteArray()},
        {"huge length han, binary pxm", QByteArray("\xff\xff\xff\xff\xff\x7f", 6), QByteArray("\0\1\2", 3)},
    };
    for (const Case& c : cases) {
        Write(UserFile(QStringLiteral("dvkHan.sti")), c.han);
        Write(UserFile(QStringLiteral("SystemData.pxm")), c.pxm);
        CMessageBoxRecorder rec;
        CDVKwinApp app;
        ASSERT_TRUE(Run({QStringLiteral("-hide")}, app)) << c.name;
        // Two damaged files lead to a single message, so the comparison is with a list of one
        // text.
        EXPECT_EQ(rec.Texts(), QStringList{kBadFormat}) << c.name;
        EXPECT_EQ(app.m_hanSettei.m_aSunpou[0].m_dWidth, 150.0) << c.name;
        EXPECT_EQ(app.m_hanSettei.m_aJuuryo[1][3].m_dKN, 23.0) << c.name;
        EXPECT_DOUBLE_EQ(app.m_systemData.m_dGanmaW, 10.0) << c.name;
        // A missing SystemData.pxm is written at start-up, but a damaged one stays as it is, byte
        // for byte.
        EXPECT_EQ(Read(UserFile(QStringLiteral("SystemData.pxm"))), c.pxm) << c.name;
        app.ExitInstance();
        // Shutdown replaces the damaged file with a sound one.
        CHanSettei reread;
        QFile f(UserFile(QStringLiteral("dvkHan.sti")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Loading through the same archive class the program uses shows that the file written at
        // shutdown can be read again.
        CArchive ar(&f, CArchive::load);
        EXPECT_TRUE(reread.Serialize(ar)) << c.name;
    }
}

// Puts changed defaults into the program folder, starts without user files and checks that the
// changes arrive, then that the user's own changes land in the other folder.
TEST_F(AppStartup, ShippedCopiesAreTheDefaultsAndStayUntouched) {
    CAppSystemData shipped;
    shipped.m_dGalUnit = 1000.0;
    ASSERT_TRUE(shipped.Save(ShippedFile(QStringLiteral("SystemData.pxm"))));
    CDVKwinApp writer;
    writer.m_hanSettei.m_aJuuryo[0][9].Set(QStringLiteral("出荷"), 1, 10);
    ASSERT_TRUE(writer.WriteHanSettei());
    // WriteHanSettei writes to the user's folder, so the file is moved from there. Afterwards the
    // user has no copy and the application must fall back to the shipped one. The rename needs an
    // existing target folder, which is why the other file is saved there first.
    ASSERT_TRUE(
        QFile::rename(UserFile(QStringLiteral("dvkHan.sti")), ShippedFile(QStringLiteral("dvkHan.sti"))));
    const QByteArray shippedHan = Read(ShippedFile(QStringLiteral("dvkHan.sti")));

    CMessageBoxRecorder rec;
    CDVKwinApp app;
    ASSERT_TRUE(Run({QStringLiteral("-hide")}, app));
    EXPECT_TRUE(rec.Texts().isEmpty());
    EXPECT_DOUBLE_EQ(app.m_systemData.m_dGalUnit, 1000.0);
    EXPECT_EQ(app.m_hanSettei.m_aJuuryo[0][9].m_strName, QStringLiteral("出荷"));
    // Another change gives shutdown something new to write. The shipped bytes must stay the same
    // while a copy appears in the user's folder.
    app.m_hanSettei.m_aJuuryo[0][9].Set(QStringLiteral("利用者"), 2, 20);
    app.ExitInstance();
    EXPECT_EQ(Read(ShippedFile(QStringLiteral("dvkHan.sti"))), shippedHan);
    EXPECT_TRUE(QFile::exists(UserFile(QStringLiteral("dvkHan.sti"))));
}

TEST_F(AppStartup, MainFrameStartsFromTheSettingsAndIsShownUnlessHidden) {
    // The values differ from the factory ones, such as 9.81 against 10.0, so finding them in the
    // calculation classes shows that they came from the file.
    CAppSystemData settings;
    settings.m_dGanmaW = 9.81;
    settings.m_bHMax = 1;
    settings.m_dGalUnit = 1000.0;
    settings.m_bKyMinusTo0 = 0;
    ASSERT_TRUE(settings.Save(UserFile(QStringLiteral("SystemData.pxm"))));
    CMessageBoxRecorder rec;
    {
        CDVKwinApp app;
        ASSERT_TRUE(Run({QStringLiteral("-hide")}, app));
        ASSERT_NE(app.GetMainFrame(), nullptr);
        EXPECT_FALSE(app.GetMainFrame()->isVisible());
        // The frame offers its commands to the application object last.
        EXPECT_TRUE(app.GetMainFrame()->CommandState(ID_APP_ABOUT).m_bEnabled);
        EXPECT_TRUE(app.GetMainFrame()->CommandState(ID_NEW_SITE_CONDITIONS).m_bEnabled);
        // The settings are read back from the static functions of the calculation classes, not
        // from the application's record: start-up has to pass them on.
        EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), 9.81);
        EXPECT_EQ(CConditionList::GetHMax(), 1);
        EXPECT_DOUBLE_EQ(CCase::GetGalUnit(), 1000.0);
        EXPECT_EQ(CCase::GetKyMinusTo0(), 0);
        app.ExitInstance();
        EXPECT_EQ(app.GetMainFrame(), nullptr);
    }
    // The stored show command 3 makes the next frame start maximised. It is left unused by the
    // hidden run above, hence set here.
    Profile::WriteProfileInt(QStringLiteral("Merolith_Info"), QStringLiteral("ShowComand"), 3);
    {
        CDVKwinApp app;
        ASSERT_TRUE(Run({}, app));
        ASSERT_NE(app.GetMainFrame(), nullptr);
        EXPECT_TRUE(app.GetMainFrame()->isVisible());
        EXPECT_TRUE(app.GetMainFrame()->isMaximized());
        app.GetMainFrame()->close();
        app.ExitInstance();
    }
    Profile::RemoveProfile(QStringLiteral("Merolith_Info"), QStringLiteral("ShowComand"));
    // The calculation classes keep their settings after the application has ended, so the values
    // of a default record are applied again for later tests.
    CAppSystemData().ApplyToLibrary();
}

// Runs the start-up once for each mode and compares the result, the run mode and the commands it
// carried out. In the batch runs here FALSE means that there is nothing to go on with, not that
// the start-up failed.
TEST_F(AppStartup, RunModesAndTheFileOfTheCommandLine) {
    CMessageBoxRecorder rec;
    const QString xml = m_dir.filePath(QStringLiteral("site.xml"));
    Write(xml, "<x/>");
    {
        CDVKwinApp app;
        EXPECT_TRUE(Run({QStringLiteral("-simple"), QStringLiteral("-hide"), QStringLiteral("-HIDE")}, app) ==
                    FALSE);
        EXPECT_EQ(app.m_nRunMode, 1);
        EXPECT_TRUE(app.IsSimpleMode());
        app.ExitInstance();
    }
    {
        CDVKwinApp app;
        // Set to true first, so that the false found afterwards shows that the batch mode switched
        // the question off.
        g_bConfirmCaseDelete = true;
        EXPECT_TRUE(Run({QStringLiteral("-gis"), xml, QStringLiteral("-hide")}, app) == FALSE);
        EXPECT_EQ(app.m_nRunMode, 2);
        EXPECT_FALSE(g_bConfirmCaseDelete);
        EXPECT_EQ(app.GetCommandLineInfo().m_strModeFile, xml);
        app.ExitInstance();
    }
    {
        // A file that does not exist ends the start-up before any batch runs.
        CDVKwinApp app;
        EXPECT_TRUE(Run({QStringLiteral("-tsa"), m_dir.filePath(QStringLiteral("none.csv"))}, app) == FALSE);
        // The mode stays 0 although -tsa was given, as the missing file stops the start-up first.
        EXPECT_EQ(app.m_nRunMode, 0);
        app.ExitInstance();
    }
    {
        // A site file in the normal mode is opened by the open command with its path; the
        // new-case command makes the input case first in either case.
        for (bool withFile : {true, false}) {
            CDVKwinApp app;
            QString seen;
            // -1 is neither of the values the site's flag takes here, so it shows that the open
            // handler never ran.
            int fromPath = -1;
            int newCase = 0;
            // The path and the flag are copied while the command runs, because bOpenFromPath is
            // back at 0 once the start-up has returned.
            app.SetCommandHandler(ID_FILE_OPEN_SITE, [&] {
                seen = testSite->strFilePath;
                fromPath = testSite->bOpenFromPath;
            });
            app.SetCommandHandler(ID_FILE_NEW, [&] { ++newCase; });
            EXPECT_TRUE(Run(withFile ? QStringList{xml, QStringLiteral("-hide")}
                                     : QStringList{QStringLiteral("-hide")},
                            app));
            EXPECT_EQ(seen, withFile ? xml : QString());
            EXPECT_EQ(fromPath, withFile ? 1 : -1);
            EXPECT_EQ(newCase, 1);
            EXPECT_EQ(testSite->bOpenFromPath, 0);
            app.ExitInstance();
        }
    }
}

// Whatever the command line brought, an interactive run ends its start-up with the input case and
// the commands that lead on: a missing or damaged site file, a broken geometry file, a reservoir
// batch file that cannot be used.
TEST_F(AppStartup, RefusedFilesAndFailedBatchesLeaveTheInputCase) {
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.dw7"));
    Write(damaged, "not a site file at all");
    const QString brokenXml = m_dir.filePath(QStringLiteral("broken.xml"));
    Write(brokenXml, "<GEOMETRY_DATA><SHAPE>");
    const QString brokenCsv = m_dir.filePath(QStringLiteral("broken.csv"));
    Write(brokenCsv, "\x01\x02");
    // The first two rows are plain site files and the last two a batch mode with its file. None
    // has -hide, which makes the runs interactive and the expected result TRUE.
    const QStringList runs[] = {
        {m_dir.filePath(QStringLiteral("missing.dw7"))},
        {damaged},
        {QStringLiteral("-gis"), brokenXml},
        {QStringLiteral("-tsa"), brokenCsv},
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        CMessageBoxRecorder rec;
        CDVKwinApp app;
        ASSERT_TRUE(Run(args, app));
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        // Lets events queued during the start-up run before the documents are counted.
        QCoreApplication::processEvents();
        std::vector<CDVKwinDoc*> docs;
        frame->GetDocList(&docs, 1);
        // Exactly one document is expected, so a refused file may not leave a second, half-loaded
        // one. The check is fatal because the lines below use docs[0].
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_TRUE(docs[0]->IsInputScreen());
        EXPECT_EQ(docs[0]->GetCaseName(), QStringLiteral("入力画面"));
        for (UINT id : {ID_FILE_OPEN_SITE, ID_NEW_SITE, ID_FILE_NEW})
            EXPECT_TRUE(frame->CommandState(id).m_bEnabled) << "command " << id;
        // One argument means a plain site file, and for these the message must name the file. The
        // batch rows have two arguments and make no demand on the message.
        if (args.size() == 1) {
            EXPECT_TRUE(rec.Texts().join(QLatin1Char('\n')).contains(QFileInfo(args[0]).fileName()))
                << "the refused file is reported";
        }
        // Clearing the mark leaves close() no unsaved changes to ask about.
        testSite->bModified = false;
        frame->close();
        app.ExitInstance();
    }
}

// There are ten key names and the last is File10, so the numbering starts at 1, not 0. The magic
// text is compared with EXPECT_STREQ because EXPECT_EQ would compare two pointers instead of the
// characters.
TEST(AppGlobals, RecentFileNamesAndSiteMagic) {
    EXPECT_EQ(RecentFileKeyNames().size(), 10);
    EXPECT_EQ(RecentFileKeyNames().last(), QStringLiteral("File10"));
    EXPECT_STREQ(g_szSiteMagic, "MEROLITH_DOC");
}

} // namespace
