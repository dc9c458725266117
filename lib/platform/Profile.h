// The user's profile: sections and values of the program's settings, kept with QSettings under
// organisation "7VEL" and application "Merolith Version7".
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QSettings;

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

// Several values written with one save of the settings file: Set collects them, Save writes them.
class CWriter {
public:
    CWriter();
    ~CWriter();
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;
    void Set(const QString& section, const QString& entry, const QVariant& value);
    bool Save();

private:
    std::unique_ptr<QSettings> m_settings;
};
} // namespace Profile
