// Starts the real program as a process on the offscreen platform and ends it like a desktop would.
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
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}
