/*
 * Builds settings-file paths under two roots, the program folder and the user data folder. An
 * override string replaces the whole root of its side, and each lookup reads it afresh, so a
 * change takes effect at the next call.
 */
#include "SystemDataFolder.h"

#include "PathUtil.h"

#include <QtCore/QFileInfo>

namespace {
QString g_strShippedOverride;
QString g_strUserOverride;
const QString kFolderName = QStringLiteral("SystemData");
} // namespace

namespace SystemDataFolder {

QString GetProgramFolder() {
    return GetAppPathFolder();
}

QString GetShippedFolder() {
    if (!g_strShippedOverride.isEmpty())
        return g_strShippedOverride;
    return GetProgramFolder() + QLatin1Char('/') + kFolderName;
}

QString GetUserFolder() {
    if (!g_strUserOverride.isEmpty())
        return g_strUserOverride;
    return GetUserDataFolder() + QLatin1Char('/') + kFolderName;
}

QString GetUserFile(const QString& name) {
    return GetUserFolder() + QLatin1Char('/') + name;
}

QString GetShippedFile(const QString& name) {
    return GetShippedFolder() + QLatin1Char('/') + name;
}

QString FindFile(const QString& name) {
    const QString user = GetUserFile(name);
    // Only the user's copy is tested for existence; the shipped path is returned unchecked, so the
    // reader must cope with a failed open.
    if (QFileInfo::exists(user))
        return user;
    return GetShippedFile(name);
}

void SetFolders(const QString& shipped, const QString& user) {
    g_strShippedOverride = shipped;
    g_strUserOverride = user;
}

} // namespace SystemDataFolder
