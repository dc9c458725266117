// Runs an outside tool (a headless office program, the PDF tools, python) and returns its merged
// output; *ok is true when it finished within the time with exit code 0. A tool still running at
// the time limit is killed.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

inline QString RunTool(const QString& program, const QStringList& args, int timeoutMs, bool* ok) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    *ok = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAll());
}

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

// Converts a document (.docx, .xlsx) to PDF with the headless word processor, with a user profile of
// its own in outDir; returns the path the PDF is written to (empty when the word processor is not
// installed). The file is there only when the conversion worked.
inline QString ConvertToPdf(const QString& document, const QString& outDir, int timeoutMs = 180000) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return {};
    const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    bool ok = false;
    RunTool(office,
            {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir, document},
            timeoutMs, &ok);
    return QDir(outDir).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf"));
}
