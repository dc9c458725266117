// Runs an outside tool (a headless office program, the PDF tools, python) and returns its merged
// output; *ok is true when it finished within the time with exit code 0. A tool still running at
// the time limit is killed.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

inline QString RunTool(const QString& program, const QStringList& args, int timeoutMs, bool* ok) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    *ok = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAll());
}

// Converts a file with the headless office program into a format ("pdf") in outDir, with a profile
// of its own there. The converted file's path, or empty when the program is missing or wrote nothing.
inline QString ConvertWithOffice(const QString& file, const QString& outDir, const QString& format,
                                 int timeoutMs = 180000) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return {};
    const QString profile =
        QUrl::fromLocalFile(QDir(outDir).filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    bool ok = false;
    RunTool(office,
            {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
             QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
             QStringLiteral("--outdir"), outDir, file},
            timeoutMs, &ok);
    const QString out = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + format);
    return QFileInfo::exists(out) ? out : QString();
}
