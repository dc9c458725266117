// One-step file writes: new files, replaced files and links, failures that leave the old file.
#include "AtomicFile.h"
#include "RegularFile.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

namespace {

// A file that cannot be opened yields a marker text, which keeps it apart from an empty file and
// shows up readably in a failed comparison.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT leaves only this helper, not the test that calls it. The file is closed on return, so the
// bytes are on disk for the next step.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// lstat looks at the name itself and does not follow a link. The mask drops the file type and
// keeps the permission bits.
mode_t Mode(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFile, WritesNewFilesAndKeepsTheModeOfReplacedOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    // The umask belongs to the whole process, so it is set only for the first write and then
    // restored. With 022 a new file gets 0666 less 022, which is 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(CAtomicFile::WriteAll(path, "first"));
    EXPECT_EQ(Contents(path), "first");
    EXPECT_EQ(Mode(path), 0644u);
    ::umask(mask);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(CAtomicFile::WriteAll(path, "second"));
    EXPECT_EQ(Contents(path), "second");
    // 0600 differs from the 0644 of a new file, so the mode must have been taken over from the
    // file replaced.
    EXPECT_EQ(Mode(path), 0600u);
    // no temporary file is left behind
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xml")});
}

TEST(AtomicFile, ALinkAtTheNameIsReplacedNotWrittenThrough) {
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    Put(victim, "keep me");
    // One link leads to an existing file, the other into a folder that does not exist. Writing
    // through the first would destroy the victim, and through the second would fail; replacing the
    // link works for both.
    for (const char* name : {"FsResult.xml", "dangling.xml"}) {
        const QString path = dir.filePath(QLatin1String(name));
        const QString target = QLatin1String(name) == QLatin1String("FsResult.xml")
                                   ? victim
                                   : dir.filePath(QStringLiteral("nowhere/new.txt"));
        ASSERT_TRUE(QFile::link(target, path));
        ASSERT_TRUE(CAtomicFile::WriteAll(path, "result")) << name;
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << name;
        EXPECT_EQ(Contents(path), "result") << name;
    }
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nowhere"))));
}

TEST(AtomicFile, FailedOrCancelledWritesLeaveTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.dvk"));
    Put(path, "old");
    {
        // The block ends the writer's life without a Commit, which must drop the new text together
        // with its temporary file.
        CAtomicFile f(path);
        ASSERT_TRUE(f.Open());
        f.Write("half written");
        // goes out of scope without Commit
    }
    EXPECT_EQ(Contents(path), "old");
    // Hidden entries are listed too, because the temporary names begin with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("site.dvk")});

    // a missing folder and a directory standing at the name
    QString error;
    EXPECT_FALSE(CAtomicFile::WriteAll(dir.filePath(QStringLiteral("no/such/file")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A folder cannot be replaced by a file, so the write fails at the name itself; the folder
    // stays and the listing below shows no leftover.
    EXPECT_FALSE(CAtomicFile::WriteAll(dir.filePath(QStringLiteral("sub")), "x", &error));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("site.dvk")});
}

} // namespace

namespace {

// A killed writer's temporary file (ours, unlocked) goes with the next write of the name; one a
// live writer holds, another user's and a link of that pattern stay.
TEST(AtomicFile, NextWriteClearsWhatAKilledWriterLeft) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.dvk"));
    Put(path, "old");
    // The pattern is a dot, the file name, a dot and six characters. This name fits, and no one
    // holds a lock on it.
    const QString stale = dir.filePath(QStringLiteral(".site.dvk.a1B2c3"));
    Put(stale, "half");
    const QString victim = dir.filePath(QStringLiteral("victim"));
    Put(victim, "keep");
    // Fits the pattern as well, but is a link, so neither it nor its target may be touched.
    const QString link = dir.filePath(QStringLiteral(".site.dvk.LiNk00"));
    ASSERT_TRUE(QFile::link(victim, link));
    // Eleven characters after the last dot instead of six, so this is not taken for a temporary
    // file.
    const QString unrelated = dir.filePath(QStringLiteral(".site.dvk.toolongname"));
    Put(unrelated, "other");

    // Kept open across the next write, so its own temporary file stands in the folder while the
    // leftovers are cleared.
    CAtomicFile live(path);
    ASSERT_TRUE(live.Open());
    live.Write("in progress");
    ASSERT_TRUE(CAtomicFile::WriteAll(path, "new"));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(victim), "keep");
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    ASSERT_TRUE(live.Commit()); // the live writer was left alone
    // The live writer commits after "new" was written, and the last commit wins.
    EXPECT_EQ(Contents(path), "in progress");
}

// Reading never blocks on a FIFO or a folder at the name; a link to a file is read.
TEST(RegularFile, OnlyRegularFilesOpen) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    // A plain open of a FIFO for reading waits until a writer appears, so without the refusal the
    // test would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.filePath(QStringLiteral("plain.xml"));
    Put(file, "<a/>");
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString& refused : {fifo, dir.path(), dir.filePath(QStringLiteral("absent.xml"))}) {
        QFile f;
        QString why;
        EXPECT_FALSE(OpenRegularFile(f, refused, &why)) << refused.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
    QFile f;
    // The link is followed and what counts is its target, a regular file.
    ASSERT_TRUE(OpenRegularFile(f, link));
    EXPECT_EQ(f.readAll(), "<a/>");
}

} // namespace
