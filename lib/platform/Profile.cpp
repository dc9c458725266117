/*
 * Reads and writes single settings under section/entry keys. Each read opens a short-lived
 * QSettings, while the write functions go through a CWriter, whose Save reports whether the values
 * reached the store.
 */
#include "Profile.h"

#include <QtCore/QSettings>

namespace {
QSettings Settings() {
    return QSettings(QString::fromLatin1(Profile::kOrganization), QString::fromLatin1(Profile::kApplication));
}
// The slash makes the section a QSettings group, which lets RemoveProfile drop a whole section by
// its name.
QString Key(const QString& section, const QString& entry) {
    return section + QLatin1Char('/') + entry;
}
} // namespace

namespace Profile {

int GetProfileInt(const QString& section, const QString& entry, int defaultValue) {
    bool ok = false;
    // ok stays false for a missing value as well as for one that is not an integer, and both give
    // the default.
    int v = Settings().value(Key(section, entry)).toInt(&ok);
    return ok ? v : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& entry, int value) {
    CWriter w;
    w.Set(section, entry, value);
    return w.Save();
}

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue) {
    QVariant v = Settings().value(Key(section, entry));
    // Only a missing entry gives the default; a stored empty string comes back as empty.
    return v.isValid() ? v.toString() : defaultValue;
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value) {
    CWriter w;
    w.Set(section, entry, value);
    return w.Save();
}

QByteArray GetProfileBinary(const QString& section, const QString& entry) {
    // A missing entry gives an empty array.
    return Settings().value(Key(section, entry)).toByteArray();
}

bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value) {
    CWriter w;
    w.Set(section, entry, value);
    return w.Save();
}

CWriter::CWriter()
    : m_settings(std::make_unique<QSettings>(QString::fromLatin1(kOrganization),
                                             QString::fromLatin1(kApplication))) {}

CWriter::~CWriter() = default;

void CWriter::Set(const QString& section, const QString& entry, const QVariant& value) {
    m_settings->setValue(Key(section, entry), value);
}

bool CWriter::Save() {
    // Must come before status(): setValue only changes memory, and write errors show up once sync
    // has run.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void RemoveProfile(const QString& section, const QString& entry) {
    QSettings s = Settings();
    // Removing a group name takes all the keys below it. With section empty too, QSettings would
    // remove every setting, so callers must name a section.
    s.remove(entry.isEmpty() ? section : Key(section, entry));
}

} // namespace Profile
