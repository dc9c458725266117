#include "AtomicFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

} // namespace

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

    QByteArray templ = QFile::encodeName(target.absoluteDir().filePath(QStringLiteral(".") +
                                                                        target.fileName() +
                                                                        QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        m_strError = Errno();
        return false;
    }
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
    m_file.close();
    // rename replaces the directory entry itself: a link at the name is replaced, not followed.
    if (ok && ::rename(QFile::encodeName(m_strTemp).constData(), QFile::encodeName(m_strPath).constData()) != 0) {
        m_strError = Errno();
        ok = false;
    }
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

bool CAtomicFile::WriteAll(const QString& path, const QByteArray& data, QString* pError) {
    CAtomicFile f(path);
    const bool ok = f.Open() && f.Write(data) == data.size() && f.Commit();
    if (!ok && pError)
        *pError = f.ErrorString().isEmpty() ? f.m_file.errorString() : f.ErrorString();
    return ok;
}
