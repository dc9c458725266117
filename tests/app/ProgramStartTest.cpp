// Starts the real program as a process on the offscreen platform and ends it like a desktop would.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// True once the process catches SIGTERM (its SigCgt mask in /proc): before that, on a loaded machine
// still loading the program, a terminate would kill it whatever the program does.
bool WaitForTerminateHandler(qint64 pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:") &&
                    (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1)
                    return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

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
    ASSERT_TRUE(WaitForTerminateHandler(proc.processId(), 60000));
    // Still running after a second: it started its event loop instead of failing.
    EXPECT_FALSE(proc.waitForFinished(1000)) << proc.readAllStandardError().constData();
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << proc.readAllStandardError().constData();
    EXPECT_EQ(proc.exitCode(), 0);
}

// A hidden batch run ends by itself and still runs the shutdown, which writes the user's
// "dvkHan.sti" into the config folder. A site file on the command line that does not exist is
// reported and the program stays with the input case of a new site, so the user can go on.
TEST(Program, HiddenBatchRunEndsAndMissingFileLeavesTheProgramRunning) {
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
        if (args.size() == 1) {
            ASSERT_TRUE(proc.waitForStarted(10000));
            ASSERT_TRUE(WaitForTerminateHandler(proc.processId(), 60000));
            EXPECT_FALSE(proc.waitForFinished(1500)) << "a missing file ended the program";
            proc.terminate();
        }
        ASSERT_TRUE(proc.waitForFinished(20000)) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << proc.readAllStandardError().constData();
        EXPECT_EQ(proc.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(systemData + QStringLiteral("dvkHan.sti")));
    }
}

// A hidden run has nobody to answer a message box: a damaged settings file is reported on standard
// error and the run goes on instead of waiting.
TEST(Program, HiddenRunReportsMessagesWithoutWaiting) {
    QTemporaryDir config;
    const QString systemData = config.filePath(QStringLiteral("7VEL/Merolith Version7/SystemData"));
    ASSERT_TRUE(QDir().mkpath(systemData));
    QFile damaged(systemData + QStringLiteral("/dvkHan.sti"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x05\x00", 2);
    damaged.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(config.path());
    proc.start(QStringLiteral(DVK_BINARY_DIR "/bin/Kalvex7"),
               {QStringLiteral("-gis"), QStringLiteral(DVK_SOURCE_DIR "/examples/gis-example.xml"),
                QStringLiteral("-hide")});
    ASSERT_TRUE(proc.waitForFinished(20000));
    EXPECT_EQ(proc.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proc.readAllStandardError())
                    .contains(QStringLiteral("Kalvex7: ファイル形式が正しくありません。")));
}
