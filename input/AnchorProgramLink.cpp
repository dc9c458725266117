/*
 * Checks a program path and its version, starts the registered program and tells whether it still
 * runs. A start fetches the registered path anew and repeats the path checks but not the version
 * checks, so those must be done before a path is registered. The shared state is one pointer to
 * the process of the latest successful start, which the running query reads.
 */
#include "AnchorProgramLink.h"

#include "MessageBox.h"
#include "PathUtil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <sys/vfs.h>

#include <cmath>

namespace {
// Becomes null by itself once the finished process object is deleted, so the running query needs
// no cleanup step.
QPointer<QProcess> g_pAnchorProcess;

bool ReportMissingProgram(const QString& path) {
    AfxMessageBox(QStringLiteral("PELTRO プログラムが見つかりません。\n") + path);
    return false;
}

// File systems served over the network: a link there may vanish with the connection.
bool IsNetworkFileSystem(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return true; // a file system that cannot be asked about is not usable either
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x564C0000UL: // NCP
    case 0x73757245UL: // Coda
    case 0x5346414FUL: // AFS
        return true;
    default:
        return false;
    }
}
} // namespace

bool IsLinkableProgramPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return !IsNetworkFileSystem(path);
}

bool GetVersionInfo(const QString& path, int* major, int* minor) {
    QFile file(path + QStringLiteral(".version"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.read(256)).trimmed();
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    *major = m.captured(1).toInt();
    *minor = m.captured(2).toInt();
    return true;
}

bool IsValidAnchorProgram(const QString& path, int major, int minor) {
    // The second number counts hundredths: 6 and 3 give 6.03, 6 and 10 give 6.10. The 1e-8 below
    // keeps rounding from rejecting the minimum version itself.
    const double version = major + minor / 100.0;
    return version >= kAnchorProgramMinVersion - 1e-8 && path.contains(QLatin1String(kAnchorProgramName));
}

bool StartAnchorProgram(const QStringList& arguments) {
    const QString path = _GetRegistratedPeltroPath();
    if (!IsLinkableProgramPath(path))
        return ReportMissingProgram(path);
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(path, arguments);
    if (!process->waitForStarted(10000)) {
        // A process that failed to start emits no finished signal, so the connection above would
        // not delete it.
        process->deleteLater();
        return ReportMissingProgram(path);
    }
    g_pAnchorProcess = process;
    return true;
}

bool IsAnchorProgramRunning() {
    return g_pAnchorProcess && g_pAnchorProcess->state() != QProcess::NotRunning;
}
