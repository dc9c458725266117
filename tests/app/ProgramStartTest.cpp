// Starts the real program as a process on the offscreen platform and ends it like a desktop would.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <csignal>

TEST(Program, StartsOffscreenAndClosesCleanly) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program writes its settings at close: keep them away from the user's own.
    QTemporaryDir config;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(DVK_BINARY_DIR "/bin/Kalvex7"), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    // Still running after a second: it started its event loop instead of failing.
    EXPECT_FALSE(proc.waitForFinished(1000)) << proc.readAllStandardError().constData();
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << proc.readAllStandardError().constData();
    EXPECT_EQ(proc.exitCode(), 0);
}

// A hidden batch run ends by itself and still runs the shutdown, which writes the user's
// "dvkHan.sti" into the config folder. A file on the command line that does not exist ends the start-up.
TEST(Program, HiddenBatchRunAndMissingFileEndOnTheirOwn) {
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const QString input = QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml");
    const QString systemData = config.filePath(QStringLiteral("7VEL/Merolith Version7/SystemData/"));
    const QStringList runs[] = {
        {QStringLiteral("-gis"), input, QStringLiteral("-hide")},
        {config.filePath(QStringLiteral("missing.dw7"))},
    };
    for (const QStringList& args : runs) {
        QFile::remove(systemData + QStringLiteral("dvkHan.sti"));
        QProcess proc;
        proc.setProcessEnvironment(env);
        proc.setWorkingDirectory(config.path());
        proc.start(QStringLiteral(DVK_BINARY_DIR "/bin/Kalvex7"), args);
        ASSERT_TRUE(proc.waitForFinished(20000)) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << proc.readAllStandardError().constData();
        EXPECT_EQ(proc.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(systemData + QStringLiteral("dvkHan.sti")));
    }
}
