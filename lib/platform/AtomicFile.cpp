#include "AtomicFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Errno() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
    // a /proc file shows size 0: read it whole rather than up to its size
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint v = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(v & 0777);
            }
    return 022;
}

void (*g_beforeRename)(const QString&) = nullptr;

bool IsTempSuffix(const char* s) {
    for (int i = 0; i < 6; ++i)
        if (!((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= '0' && s[i] <= '9')))
            return false;
    return s[6] == '\0';
}

// Removes the temporary files of this name that a killed writer left: regular files of ours that
// no writer holds locked. Links and other users' files are left alone.
void RemoveStaleTemporaries(const QFileInfo& target) {
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray prefix = "." + QFile::encodeName(target.fileName()) + ".";
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) != 0 ||
            !IsTempSuffix(e->d_name + prefix.size()))
            continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        }, now{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev)
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

void CAtomicFile::SetBeforeRenameHook(void (*hook)(const QString&)) {
    g_beforeRename = hook;
}

CAtomicFile::CAtomicFile(const QString& path) : m_strPath(path) {}

CAtomicFile::~CAtomicFile() {
    Cancel();
}

bool CAtomicFile::Open() {
    Cancel();
    m_strError.clear();
    const QFileInfo target(m_strPath);
    if (m_strPath.isEmpty() || target.fileName().isEmpty()) {
        m_strError = QStringLiteral("no file name");
        return false;
    }
    // The mode a new file would get; a regular file that is replaced keeps its own.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_strPath);
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;

    RemoveStaleTemporaries(target);
    QByteArray templ = QFile::encodeName(
        target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        m_strError = Errno();
        return false;
    }
    // held until the file is renamed or removed: a lock-free temporary file is a dead writer's
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fchmod(fd, mode);
    m_strTemp = QFile::decodeName(templ);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_strError = m_file.errorString();
        ::unlink(templ.constData());
        m_strTemp.clear();
        return false;
    }
    return true;
}

bool CAtomicFile::Commit() {
    if (m_strTemp.isEmpty() || !m_file.isOpen()) {
        if (m_strError.isEmpty())
            m_strError = QStringLiteral("the file is not open");
        return false;
    }
    bool ok = m_file.error() == QFileDevice::NoError && m_file.flush();
    if (!ok)
        m_strError = m_file.errorString();
    if (ok && ::fsync(m_file.handle()) != 0) {
        m_strError = Errno();
        ok = false;
    }
    if (ok && g_beforeRename)
        g_beforeRename(m_strPath);
    // rename replaces the directory entry itself: a link at the name is replaced, not followed.
    // The file stays open (and locked) until it has its name.
    if (ok &&
        ::rename(QFile::encodeName(m_strTemp).constData(), QFile::encodeName(m_strPath).constData()) != 0) {
        m_strError = Errno();
        ok = false;
    }
    m_file.close();
    if (ok)
        m_strTemp.clear();
    else
        Cancel();
    return ok;
}

void CAtomicFile::Cancel() {
    if (m_file.isOpen())
        m_file.close();
    if (!m_strTemp.isEmpty()) {
        ::unlink(QFile::encodeName(m_strTemp).constData());
        m_strTemp.clear();
    }
}

QString CAtomicFile::DevicePath() const {
    return m_file.isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(m_file.handle()) : QString();
}

QByteArray CAtomicFile::ReadBack() {
    QByteArray out;
    if (!m_file.isOpen())
        return out;
    struct stat st {};
    if (::fstat(m_file.handle(), &st) != 0)
        return out;
    out.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(m_file.handle(), out.data() + done, size_t(out.size() - done), off_t(done));
        if (n <= 0)
            break;
        done += n;
    }
    out.truncate(done);
    return out;
}

bool CAtomicFile::Rewrite(const QByteArray& data) {
    return m_file.isOpen() && m_file.flush() && m_file.seek(0) && m_file.resize(0) &&
           m_file.write(data) == data.size();
}

bool CAtomicFile::WriteAll(const QString& path, const QByteArray& data, QString* pError) {
    CAtomicFile f(path);
    const bool ok = f.Open() && f.Write(data) == data.size() && f.Commit();
    if (!ok && pError)
        *pError = f.ErrorString().isEmpty() ? f.m_file.errorString() : f.ErrorString();
    return ok;
}
