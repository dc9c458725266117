/*
 * Holds the slope-frame tables, fills them with built-in defaults and stores them in one binary
 * file. The constructor sets the defaults, so an object is usable before any file is read.
 * Serialize handles both directions, and WriteFile wraps its storing half in an atomic replacement
 * of the file.
 */
#include "HanSettei.h"

#include "Archive.h"
#include "AtomicFile.h"
#include "MessageBox.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

// Compared byte for byte on loading; with any change here, files already written are refused.
const char* const CHanSettei::kMagic = "MEROLITH_WAKUJUURYO_SETTEI_FILE_VELMO_DEVELOPMENT_CORP";

void CDataSunpou::Set(double width, double height, double effHeight, const QString& name) {
    m_dWidth = width;
    m_dHeight = height;
    m_dEffHeight = effHeight;
    m_strName = name;
}

void CDataSunpou::Serialize(CArchive& ar) {
    // The order of the fields is the file format, and both branches must match. Here the name
    // comes last, whereas CDataJuuryo puts it first.
    if (ar.IsStoring())
        ar << m_dWidth << m_dHeight << m_dEffHeight << m_strName;
    else
        ar >> m_dWidth >> m_dHeight >> m_dEffHeight >> m_strName;
}

void CDataJuuryo::Set(const QString& name, double tf, double kN) {
    m_strName = name;
    m_dTf = tf;
    m_dKN = kN;
}

void CDataJuuryo::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_strName << m_dTf << m_dKN;
    else
        ar >> m_strName >> m_dTf >> m_dKN;
}

CHanSettei::CHanSettei() {
    SetDefault();
}

void CHanSettei::SetDefault() {
    SetDefaultSections();
    SetDefaultWeights(0);
    SetDefaultWeights(1);
}

void CHanSettei::SetDefaultSections() {
    // Empties all ten entries first, so that 6 to 9, which get no default, lose earlier user input
    // as well.
    m_aSunpou.fill(CDataSunpou());
    m_aSunpou[0].Set(150, 150, 105, QStringLiteral("標準枠スパン　1.150m×1.150m"));
    m_aSunpou[1].Set(200, 200, 155, QStringLiteral("標準枠スパン　1.200m×1.200m"));
    m_aSunpou[2].Set(300, 300, 235, QStringLiteral("標準枠スパン　2.000m×2.000m"));
    m_aSunpou[3].Set(400, 400, 315, QStringLiteral("標準枠スパン　2.000m×2.000m"));
    m_aSunpou[4].Set(500, 500, 410, QStringLiteral("標準枠スパン　3.000m×3.000m"));
    m_aSunpou[5].Set(600, 600, 510, QStringLiteral("標準枠スパン　3.000m×3.000m"));
}

void CHanSettei::SetDefaultWeights(int table) {
    if (table < 0 || table > 1)
        return;
    // Only the chosen table is reset, and its entries 4 to 9 become empty. The default kN/m³
    // values are ten times the tf/m³ ones, as in 2.45 and 24.5; nothing here derives one from the
    // other.
    auto& t = m_aJuuryo[table];
    t.fill(CDataJuuryo());
    if (table == 0) {
        t[0].Set(QStringLiteral("モルタル"), 2.1, 21.0);
        t[1].Set(QStringLiteral("モルタル＋鉄筋"), 2.3, 23.0);
        t[2].Set(QStringLiteral("コンクリート"), 2.3, 23.0);
        t[3].Set(QStringLiteral("コンクリート＋鉄筋"), 2.45, 24.5);
    } else {
        t[0].Set(QStringLiteral("植生基材"), 1.4, 14.0);
        t[1].Set(QStringLiteral("植生土のう"), 1.8, 18.0);
        t[2].Set(QStringLiteral("モルタル"), 2.1, 21.0);
        t[3].Set(QStringLiteral("コンクリート"), 2.3, 23.0);
    }
}

BOOL CHanSettei::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteStringBytes(QByteArray(kMagic));
        ar << static_cast<int32_t>(kVersion);
        // No counts are written: the file is simply 10 sections followed by 2 × 10 weights.
        // Changing kCount would make existing files unreadable.
        for (auto& s : m_aSunpou)
            s.Serialize(ar);
        for (auto& table : m_aJuuryo)
            for (auto& j : table)
                j.Serialize(ar);
        return TRUE;
    }
    if (ar.ReadStringBytes() != QByteArray(kMagic)) {
        AfxMessageBox(QStringLiteral("ファイル形式が正しくありません。このファイルは読み込めませんでした。"));
        return FALSE;
    }
    int32_t version = 0;
    // The number must still be read, to bring the archive to the first section.
    ar >> version; // any version is read alike
    // Read into a copy: a file that ends early leaves this object untouched.
    CHanSettei read;
    for (auto& s : read.m_aSunpou)
        s.Serialize(ar);
    for (auto& table : read.m_aJuuryo)
        for (auto& j : table)
            j.Serialize(ar);
    // Reached only after the last entry was read; an exception before this leaves the members as
    // they were.
    Copy(read);
    return TRUE;
}

void CHanSettei::Copy(const CHanSettei& other) {
    for (int i = 0; i < kCount; ++i)
        m_aSunpou[i].Copy(other.m_aSunpou[i]);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kCount; ++i)
            m_aJuuryo[t][i].Copy(other.m_aJuuryo[t][i]);
}

BOOL CHanSettei::WriteFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    CAtomicFile file(path);
    if (!file.Open())
        return FALSE;
    try {
        // The archive lives inside the try block, so it is destroyed before Commit. After an
        // exception Commit is not reached.
        CArchive ar(file.Device(), CArchive::store);
        Serialize(ar);
    } catch (const CArchiveException&) {
        return FALSE;
    }
    return file.Commit() ? TRUE : FALSE;
}
