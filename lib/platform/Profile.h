// The user's profile: sections and values of the program's settings, kept with QSettings under
// organisation "7VEL" and application "Merolith Version7".
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace Profile {
inline constexpr const char* kOrganization = "7VEL";
inline constexpr const char* kApplication = "Merolith Version7";

int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
bool WriteProfileInt(const QString& section, const QString& entry, int value);
QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {});
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
QByteArray GetProfileBinary(const QString& section, const QString& entry);
bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
// Removes one value (entry non-empty) or a whole section.
void RemoveProfile(const QString& section, const QString& entry = {});
} // namespace Profile
