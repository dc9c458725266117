/*
 * Keeps the system settings in an XML file. Load gathers the element texts in a map and copies
 * them to the fields only after the whole file has parsed, so a key missing from the file leaves
 * its field as it was. Save writes the keys that Load looks up, and two more that it does not
 * read. If Load cannot open its file, it writes one from the current values.
 */
#include "AppSystemData.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>

namespace {
const QString kRoot = QStringLiteral("Merolith_SYSTEM");
const QString kProperty = QStringLiteral("APP_PROPERTY");

QString BoolText(int value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
// Only the exact text "FALSE" means false.
int TextBool(const QString& text) { return text == QLatin1String("FALSE") ? 0 : 1; }
} // namespace

// Rounds to n decimals: "9.80665" with n = 3 becomes 9806.65, then 9807, then 9.807. Text that is
// no finite number gives the missing value.
double ConvSettingDbl(const QString& text, int n, double missing) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return missing;
    const double scale = std::pow(10.0, n);
    return std::round(value * scale) / scale;
}

CAppSystemData::CAppSystemData() { SetDefault(); }

// Resets the calculation conditions only; the remembered paths and the CAD default stay.
void CAppSystemData::SetDefault() {
    m_dGanmaW = 10.0;
    m_bNU0 = 1;
    m_bFitWtoG = 1;
    m_bHMax = 0;
    m_dGalUnit = 980.0;
    m_bKyMinusTo0 = 1;
}

void CAppSystemData::Load(const QString& path) {
    // The defaults file stands in only when no path was passed and the file at m_strPath does not
    // exist.
    QString file = path.isEmpty() ? m_strPath : path;
    if (path.isEmpty() && !QFileInfo::exists(file) && !m_strDefaultsPath.isEmpty() &&
        QFileInfo::exists(m_strDefaultsPath))
        file = m_strDefaultsPath;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        // Passes path, not file, so values that could not be read from the defaults file are saved
        // to m_strPath instead.
        Save(path);
        return;
    }

    // Collect the texts of every element below the root first, so a damaged file changes nothing.
    QMap<QString, QString> values;
    bool rootFound = false;
    // 0 is outside the root, 1 inside it and 2 inside APP_PROPERTY; settings are accepted at
    // either inner level.
    int depthInRoot = 0;
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString tag = xml.name().toString();
            if (depthInRoot == 0) {
                if (tag == kRoot) {
                    rootFound = true;
                    depthInRoot = 1;
                }
                continue;
            }
            if (tag == kProperty) {
                ++depthInRoot;
                continue;
            }
            // This also consumes the element's end tag, so the end tags counted down below belong
            // to APP_PROPERTY or the root.
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // The first of duplicate elements wins.
            if (!values.contains(tag))
                values.insert(tag, text);
        } else if (xml.isEndElement() && depthInRoot > 0) {
            --depthInRoot;
        }
    }
    if (xml.hasError() || !rootFound)
        return;

    // A key that is present but unreadable sets the field to DVK_NODATA, unlike an absent key.
    auto dbl = [&values](const char* key, double& field) {
        if (values.contains(QLatin1String(key)))
            field = ConvSettingDbl(values.value(QLatin1String(key)), 3, DVK_NODATA);
    };
    auto flag = [&values](const char* key, int& field) {
        if (values.contains(QLatin1String(key)))
            field = TextBool(values.value(QLatin1String(key)));
    };
    auto text = [&values](const char* key, QString& field) {
        if (values.contains(QLatin1String(key)))
            field = values.value(QLatin1String(key));
    };
    dbl("GAMMA_W", m_dGanmaW);
    flag("NU0", m_bNU0);
    flag("FITWTOG", m_bFitWtoG);
    flag("HMAX", m_bHMax);
    dbl("UNIT_GAL", m_dGalUnit);
    flag("KYMINUSTO0", m_bKyMinusTo0);
    text("LASTDATA", m_strLastData);
    text("LASTIMPORT", m_strLastImport);
    text("LASTEXPORT", m_strLastExport);
    text("LASTWORK", m_strLastWork);
    text("DEFAULTCAD", m_strDefaultCad);
}

BOOL CAppSystemData::Save(const QString& path) const {
    const QString file = path.isEmpty() ? m_strPath : path;
    if (file.isEmpty())
        return FALSE;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one in commit(), so a failure
    // before that leaves the old settings intact.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return FALSE;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeStartElement(kProperty);
    auto value = [&xml](const char* key, const QString& text) {
        xml.writeTextElement(QLatin1String(key), text);
    };
    value("FILE_VER", QStringLiteral("1"));
    value("FILE_COMMENT", QString());
    // Three decimals match the rounding in Load, so 980.665 comes back unchanged.
    value("GAMMA_W", QString::asprintf("%.3f", m_dGanmaW));
    value("NU0", BoolText(m_bNU0));
    value("FITWTOG", BoolText(m_bFitWtoG));
    value("HMAX", BoolText(m_bHMax));
    value("UNIT_GAL", QString::asprintf("%.3f", m_dGalUnit));
    value("KYMINUSTO0", BoolText(m_bKyMinusTo0));
    value("LASTDATA", m_strLastData);
    value("LASTIMPORT", m_strLastImport);
    value("LASTEXPORT", m_strLastExport);
    value("LASTWORK", m_strLastWork);
    value("DEFAULTCAD", m_strDefaultCad);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        return FALSE;
    return out.commit() ? TRUE : FALSE;
}
