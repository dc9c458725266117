/*
 * Keeps the system settings in memory and moves them between an XML file and the static defaults
 * of the data-model library. Load overwrites just the fields whose keys it finds, and Save writes
 * the complete set from the fields. Neither touches the library: new values take effect there when
 * ApplyToLibrary is called after a load or a change.
 */
#include "AppSystemData.h"

#include "Case.h"
#include "ConditionList.h"
#include "PathUtil.h"
#include "XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {
const QString kRoot = QStringLiteral("Merolith_SYSTEM");
const QString kProperty = QStringLiteral("APP_PROPERTY");

QString BoolText(int value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
// Only the exact text "FALSE" means false.
int TextBool(const QString& text) {
    // The comparison is case-sensitive, so "false" or an empty text gives 1.
    return text == QLatin1String("FALSE") ? 0 : 1;
}
} // namespace

CAppSystemData::CAppSystemData() {
    SetDefault();
}

void CAppSystemData::SetDefault() {
    m_dGanmaW = 10.0;
    m_bNU0 = 1;
    m_bFitWtoG = 1;
    m_bHMax = 0;
    m_dGalUnit = 980.0;
    m_bKyMinusTo0 = 1;
}

void CAppSystemData::ApplyToLibrary() const {
    CCase::SetGanmaW(m_dGanmaW);
    CCase::SetNU0(m_bNU0);
    CConditionList::SetFitWtoG(m_bFitWtoG);
    CConditionList::SetHMax(m_bHMax);
    CCase::SetGalUnit(m_dGalUnit);
    CCase::SetKyMinusTo0(m_bKyMinusTo0);
}

void CAppSystemData::Load(const QString& path) {
    QString file = path.isEmpty() ? m_strPath : path;
    // The shipped defaults stand in only for the record's own file; an explicitly given path is
    // never replaced by them.
    if (path.isEmpty() && !QFileInfo::exists(file) && !m_strDefaultsPath.isEmpty() &&
        QFileInfo::exists(m_strDefaultsPath))
        file = m_strDefaultsPath;
    if (!QFile(file).open(QIODevice::ReadOnly)) {
        // Passes the caller's path, not `file`, which may point at the shipped defaults by now;
        // those are never written.
        Save(path);
        return;
    }
    // The whole tree is parsed first, so a damaged file changes nothing.
    CXmlNode root;
    if (!root.OpenXml(file))
        return;
    QString text;
    CXmlNode* system = root.FindData(kRoot, text);
    if (!system)
        return;

    auto dbl = [system, &text](const char* key, double& field) {
        // A key that is absent leaves its field alone, so a file with fewer keys keeps the current
        // values for the rest. All three lambdas share `text` as scratch space.
        if (system->FindData(QLatin1String(key), text))
            field = ConvDbl(text, 3, DVK_NODATA);
    };
    auto flag = [system, &text](const char* key, int& field) {
        if (system->FindData(QLatin1String(key), text))
            field = TextBool(text);
    };
    auto string = [system, &text](const char* key, QString& field) {
        if (system->FindData(QLatin1String(key), text))
            field = text;
    };
    dbl("GAMMA_W", m_dGanmaW);
    flag("NU0", m_bNU0);
    flag("FITWTOG", m_bFitWtoG);
    flag("HMAX", m_bHMax);
    dbl("UNIT_GAL", m_dGalUnit);
    flag("KYMINUSTO0", m_bKyMinusTo0);
    string("LASTDATA", m_strLastData);
    string("LASTIMPORT", m_strLastImport);
    string("LASTEXPORT", m_strLastExport);
    string("LASTWORK", m_strLastWork);
    string("DEFAULTCAD", m_strDefaultCad);
}

BOOL CAppSystemData::Save(const QString& path) const {
    const QString file = path.isEmpty() ? m_strPath : path;
    if (file.isEmpty())
        return FALSE;
    CXmlNode root;
    root.SetTag(kRoot, 1);
    CXmlNode* property = root.AddChildNode(kProperty, 1, QString());
    auto value = [property](const char* key, const QString& text) {
        property->AddChildNode(QLatin1String(key), 0, text);
    };
    value("FILE_VER", QStringLiteral("1"));
    value("FILE_COMMENT", QString());
    // Three decimals are kept, so 9.80665 is stored as 9.807 and comes back as that.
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
    // The folder may not exist yet, for instance when Load writes the first settings file.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return root.FileSave(file);
}
