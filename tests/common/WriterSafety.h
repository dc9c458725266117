// Checks every file writer of the program must pass: a process killed while writing leaves the old
// file whole (and the next write clears what the dead one left), and a link planted at the
// target's name or at a name a temporary file might have is replaced, never written through.
// `write(path)` runs the writer to the path and returns whether it reported success.
#pragma once

#include <AtomicFile.h>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace writer_safety {

inline QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Writes once to the path (which already holds a file), killed just before the new file takes
// the name: the old bytes stay, then a normal write succeeds and leaves no temporary file.
inline void ExpectKillKeepsOldFile(const QString& path, const std::function<bool(const QString&)>& write) {
    const QByteArray old = Contents(path);
    ASSERT_NE(old, QByteArray("<missing>")) << "the test needs an old file at " << path.toStdString();
    const QString dir = QFileInfo(path).absolutePath();
    const QStringList before = Entries(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60); // a writer that hangs in the child ends the child, not the test
        CAtomicFile::SetBeforeRenameHook([](const QString&) { ::raise(SIGKILL); });
        write(path);
        ::_exit(0); // not killed: the writer did not write in one step
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer finished without going through its one-step write";
    EXPECT_EQ(Contents(path), old);
    EXPECT_GT(Entries(dir).size(), before.size()) << "the killed writer left no temporary file";
    ASSERT_TRUE(write(path));
    EXPECT_NE(Contents(path), old);
    EXPECT_EQ(Entries(dir), before) << "a temporary file was left behind";
}

// Links at the target and at the names a temporary file used to have: none is written through,
// the one at the target is replaced by the written file.
inline void ExpectLinksNotFollowed(const QString& path, const std::function<bool(const QString&)>& write) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    const QString victim = QDir(dir).filePath(QStringLiteral("victim-private.txt"));
    Put(victim, "private");
    ASSERT_TRUE(QFile::link(victim, path));
    const QString planted[] = {path + QStringLiteral(".%1.tmp").arg(::getpid()),
                               path + QStringLiteral(".tmp"), path + QLatin1Char('~')};
    for (const QString& p : planted)
        ASSERT_TRUE(QFile::link(victim, p));
    ASSERT_TRUE(write(path));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Contents(victim), QByteArray("private"));
    for (const QString& p : planted)
        EXPECT_TRUE(QFileInfo(p).isSymLink()) << p.toStdString();
}

// Both checks for a writer of files named `name`, each in a folder of its own.
inline void ExpectWriterSafe(const QString& name, const std::function<bool(const QString&)>& write) {
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    Put(path, "old file");
    ExpectKillKeepsOldFile(path, write);
    QTemporaryDir other;
    ExpectLinksNotFollowed(other.filePath(name), write);
}

} // namespace writer_safety
