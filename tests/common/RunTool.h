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
