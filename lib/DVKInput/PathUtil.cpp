/*
 * Stateless helpers for folders, file names, number texts and the stored program path. Path
 * functions accept both separators by turning backslashes into slashes first. Number parsing never
 * fails loudly: unreadable text becomes 0 or the caller's missing value.
 */
#include "PathUtil.h"

#include "DvkInputTypes.h"
#include "Profile.h"
#include "UnitFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <cmath>

QString GetAppPathFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    // The length test keeps the root folder "/" from becoming empty.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString GetUserDataFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Fallback when the platform reports no configuration folder.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + QLatin1String(Profile::kOrganization) + QLatin1Char('/') +
           QLatin1String(Profile::kApplication);
}

QString GetAppPathFolderEx() {
    return GetUserDataFolder();
}

QString GetFileDirectory(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int i = p.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return {};
    // A file directly under the root, such as "/a.txt", has its only separator at 0; cutting there
    // would lose the root.
    return i == 0 ? QStringLiteral("/") : p.left(i);
}

QString GetSingleFileNameNoExt(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last suffix goes: "a.b.txt" gives "a.b".
    return QFileInfo(p).completeBaseName();
}

// Checks characters only, so an empty name passes.
BOOL IsValidNameFile(const QString& name) {
    static const QString bad = QStringLiteral("\\/:*?\"<>|;,");
    for (QChar c : name)
        if (bad.contains(c))
            return FALSE;
    return TRUE;
}

int ConvInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

double ConvDbl(const QString& text, int n, double missing) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return missing;
    if (n < 0)
        return v;
    // With n = 2, "1.256" scales to 125.6, rounds to 126 and gives 1.26.
    const double s = std::pow(10.0, n);
    return std::round(v * s) / s;
}

QString GetIntStr(int v, int) {
    return QString::number(v);
}

QString GetFormatStr(double v, int width, int decimals, const QString& suffix) {
    // The suffix is kept so that columns stay aligned.
    if (!isvalids(v))
        return QString(width, QLatin1Char(' ')) + suffix;
    return CUnitFilter::FormatFixed(v, decimals).rightJustified(width, QLatin1Char(' ')) + suffix;
}

QString SameString(int n, const QString& s) {
    return n > 0 ? s.repeated(n) : QString();
}

QString TrimString(const QString& s) {
    return s.trimmed();
}

QString _GetRegistratedPeltroPath() {
    return Profile::GetProfileString(QStringLiteral("Settings"), QStringLiteral("PeltroPath"));
}

void _RegisterPeltroPath(const QString& path) {
    if (path.isEmpty())
        Profile::RemoveProfile(QStringLiteral("Settings"), QStringLiteral("PeltroPath"));
    else
        Profile::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("PeltroPath"), path);
}

void DoEventsVC() {
    QCoreApplication::processEvents();
}
