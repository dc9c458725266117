#include "SystemDataFolder.h"

#include "Profile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace {
QString g_strShippedOverride;
QString g_strUserOverride;
const QString kFolderName = QStringLiteral("SystemData");
} // namespace

namespace SystemDataFolder {

QString GetProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString GetShippedFolder() {
    if (!g_strShippedOverride.isEmpty())
        return g_strShippedOverride;
    return GetProgramFolder() + QLatin1Char('/') + kFolderName;
}

QString GetUserFolder() {
    if (!g_strUserOverride.isEmpty())
        return g_strUserOverride;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QLatin1Char('/') + QLatin1String(Profile::kOrganization) + QLatin1Char('/') +
           QLatin1String(Profile::kApplication) + QLatin1Char('/') + kFolderName;
}

QString GetUserFile(const QString& name) { return GetUserFolder() + QLatin1Char('/') + name; }

QString GetShippedFile(const QString& name) { return GetShippedFolder() + QLatin1Char('/') + name; }

QString FindFile(const QString& name) {
    const QString user = GetUserFile(name);
    if (QFileInfo::exists(user))
        return user;
    return GetShippedFile(name);
}

void SetFolders(const QString& shipped, const QString& user) {
    g_strShippedOverride = shipped;
    g_strUserOverride = user;
}

} // namespace SystemDataFolder
