/*
 * Opens first and checks the type afterwards on the descriptor, so the file judged is the very one
 * that is read, even if the name changes meanwhile. Non-blocking mode lasts only until the check
 * has passed.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(QFile& file, const QString& path, QString* pError) {
    auto fail = [&](const QString& why) {
        if (pError)
            *pError = why;
        return false;
    };
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns fd and closes it; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}
