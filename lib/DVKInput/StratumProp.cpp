/*
 * Keeps the properties of a soil stratum and a table of preset soils. The stratum record travels
 * in two forms: a fixed 64-byte block, packed and unpacked by a mirrored pair of methods, and a
 * versioned archive stream in which one routine both reads and writes. The soil table is loaded
 * from an XML file in the user data folder and falls back to built-in rows when that file cannot
 * be read. Loading builds the new contents aside and swaps them in at the end.
 */
#include "StratumProp.h"

#include "SerialHelpers.h"
#include "PathUtil.h"
#include "UnitFilter.h"
#include "XmlNode.h"

#include <QtCore/QDir>

#include <cmath>
#include <cstring>

// Null at start-up, so it has to be set before anything dereferences it.
CGeologyArray* g_pGeologyArray = nullptr;

using DvkSer::Int;
using DvkSer::String;

// Assigning a fresh object first returns every other property to its default, so set further
// values only after this call. The name must not be a reference to this object's own m_strName,
// which is reset before it is read.
void CStratumProp::SetStraProp_BasicSet(const QString& name, COLORREF colour) {
    *this = CStratumProp();
    m_strName = name;
    m_color = colour;
}

int CStratumProp::GetSauTokuseiSize(int set) const {
    return set >= 0 && set < static_cast<int>(m_aSauTokusei.size())
               ? static_cast<int>(m_aSauTokusei[set].size())
               : 0;
}

CStratumProp::SAU_TOKUSEI CStratumProp::GetSauTokuseiData(int set, int row) const {
    // An invalid set has size 0, so this one test rejects a bad set as well as a bad row; the
    // result is then a default entry.
    if (row < 0 || row >= GetSauTokuseiSize(set))
        return {};
    return m_aSauTokusei[set][row];
}

// Layout: colour at byte 0, seven doubles from byte 4, the coefficient flag at byte 60. The last
// double starts at 4 + 8 * 6 = 52 and ends just before the flag, filling the 64 bytes exactly. The
// doubles are not 8-byte aligned, hence memcpy.
std::array<uint8_t, 64> CStratumProp::GetWords() const {
    std::array<uint8_t, 64> w{};
    auto put = [&w](int off, const void* src, size_t n) { std::memcpy(w.data() + off, src, n); };
    const uint32_t c = m_color;
    put(0, &c, 4);
    const double d[7] = {m_dGammaSat, m_dGammaT, m_dFai, m_dC, m_dK, m_dH, m_dC2};
    for (int i = 0; i < 7; ++i)
        put(4 + 8 * i, &d[i], 8);
    const int32_t use = m_bUseCoef;
    put(60, &use, 4);
    return w;
}

void CStratumProp::SetWords(const std::array<uint8_t, 64>& w) {
    auto get = [&w](int off, void* dst, size_t n) { std::memcpy(dst, w.data() + off, n); };
    uint32_t c;
    get(0, &c, 4);
    m_color = c;
    // Must keep the order used in GetWords, with m_dC2 last; Serialize uses a different order.
    double* d[7] = {&m_dGammaSat, &m_dGammaT, &m_dFai, &m_dC, &m_dK, &m_dH, &m_dC2};
    for (int i = 0; i < 7; ++i)
        get(4 + 8 * i, d[i], 8);
    int32_t use;
    get(60, &use, 4);
    m_bUseCoef = use;
}

// Angles and m_dH keep their numbers, and the second argument is ignored.
void CStratumProp::ConvertUnit(bool toSI, double) {
    for (double* v : {&m_dGammaSat, &m_dGammaT, &m_dC, &m_dC2, &m_dK, &m_dPeakC, &m_dResC})
        *v = CUnitFilter::ConvertValue(*v, toSI);
}

// The order of the calls is the file format. Later fields sit behind version tests, so on loading
// an older document they keep the values they had before the call.
void CStratumProp::Serialize(CArchive& ar) {
    const int ver = QuorGetDocVer();
    String(ar, m_strName);
    String(ar, m_strSoilName);
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(m_color);
    } else {
        uint32_t c;
        ar >> c;
        m_color = c;
    }
    for (double* v : {&m_dGammaSat, &m_dGammaT, &m_dFai, &m_dC, &m_dC2, &m_dK, &m_dH, &m_dResidualU})
        DvkSer::Double(ar, *v);
    Int(ar, m_bUseCoef);
    if (ver >= DocVer::seepage) {
        for (double* v : {&m_dKx, &m_dKy, &m_dSs, &m_dMeshX, &m_dMeshY})
            DvkSer::Double(ar, *v);
        String(ar, m_strSauName);
        Int(ar, m_nSauType);
        if (ar.IsStoring()) {
            ar.WriteCount(m_aSauTokusei.size());
            for (const auto& set : m_aSauTokusei) {
                ar.WriteCount(set.size());
                for (const auto& r : set)
                    ar << r.a << r.b;
            }
        } else {
            const int32_t nSets = ar.ReadCount(1000);
            // Read into a local table, so an exception part-way leaves the previous sets in place.
            std::vector<std::vector<SAU_TOKUSEI>> sets(nSets);
            for (auto& set : sets) {
                set.resize(ar.ReadCount(100000));
                for (auto& r : set) {
                    DvkSer::Double(ar, r.a);
                    DvkSer::Double(ar, r.b);
                }
            }
            m_aSauTokusei.swap(sets);
        }
    }
    if (ver >= DocVer::newmark)
        for (double* v : {&m_dPeakC, &m_dPeakFai, &m_dResC, &m_dResFai})
            DvkSer::Double(ar, *v);
    if (ver >= DocVer::frame)
        Int(ar, m_bFillLayer);
    if (ver >= DocVer::drainage) {
        String(ar, m_strDrainName);
        String(ar, m_strDrainGeoName);
        Int(ar, m_bDrainUse);
        for (double* v : {&m_dDrainX0, &m_dDrainY0, &m_dDrainX1, &m_dDrainY1, &m_dDrainWidth})
            DvkSer::Double(ar, *v);
    }
}

// --- CGeologyArray ---

void CGeologyArray::RemoveAt(int i) {
    if (i >= 0 && i < GetSize())
        m_aEntries.erase(m_aEntries.begin() + i);
}

void CGeologyArray::SetDefault() {
    // Typical constants of common soils (SI: kN/m3, kN/m2; phi in degrees).
    struct Row {
        // Here gt comes before gsat, the reverse of the order in CStratumProp's lists.
        const char* name;
        double gt, gsat, phi, c;
    };
    static const Row rows[] = {
        {"礫", 20.0, 21.0, 40.0, 0.0},
        {"礫混じり砂", 19.0, 20.0, 35.0, 0.0},
        {"砂", 18.0, 19.0, 30.0, 0.0},
        {"粘性土混じり砂", 17.0, 18.0, 25.0, 10.0},
        {"シルト", 16.0, 17.0, 15.0, 20.0},
        {"粘性土", 15.0, 16.0, 10.0, 30.0},
        {"盛土（砂質土）", 19.0, 20.0, 30.0, 5.0},
        {"盛土（粘性土）", 18.0, 19.0, 20.0, 15.0},
        {"岩盤（風化）", 21.0, 22.0, 35.0, 50.0},
    };
    m_aEntries.clear();
    for (const Row& r : rows) {
        Entry e;
        e.m_strName = QString::fromUtf8(r.name);
        e.m_dGammaT = r.gt;
        e.m_dGammaSat = r.gsat;
        e.m_dFai = r.phi;
        e.m_dC = r.c;
        m_aEntries.push_back(e);
    }
}

QString CGeologyArray::DataFilePath() {
    return GetUserDataFolder() + QStringLiteral("/geology.xml");
}

// Returns 1 when the file was read and 0 when the defaults were used; the defaults are not written
// to disk.
int CGeologyArray::ReadData() {
    if (ReadFile(DataFilePath()))
        return 1;
    SetDefault();
    return 0;
}

int CGeologyArray::WriteData() const {
    QDir().mkpath(GetUserDataFolder());
    return WriteFile(DataFilePath());
}

namespace {
QString Num(double v) {
    // An unset value becomes empty text; 18.0 becomes "18".
    return isvalids(v) ? QString::number(v, 'g', 15) : QString();
}
double Parse(const QString& s) {
    return ConvDbl(s, -1, DVK_NODATA);
}
} // namespace

// On failure returns 0 and leaves the current entries untouched. A table without SOIL nodes still
// succeeds and empties the list, so ReadData does not then bring in the defaults.
int CGeologyArray::ReadFile(const QString& path) {
    CXmlNode doc;
    if (!doc.OpenXml(path) || doc.GetTag() != QStringLiteral("GEOLOGY_TABLE"))
        return 0;
    std::vector<Entry> entries;
    for (int i = 0; i < doc.GetChildCount(); ++i) {
        const CXmlNode* n = doc.GetChild(i);
        if (n->GetTag() != QStringLiteral("SOIL"))
            continue;
        Entry e;
        if (const CXmlNode* c = n->FindChild(QStringLiteral("NAME")))
            e.m_strName = c->GetText();
        if (const CXmlNode* c = n->FindChild(QStringLiteral("GAMMA_T")))
            e.m_dGammaT = Parse(c->GetText());
        if (const CXmlNode* c = n->FindChild(QStringLiteral("GAMMA_SAT")))
            e.m_dGammaSat = Parse(c->GetText());
        if (const CXmlNode* c = n->FindChild(QStringLiteral("PHI")))
            e.m_dFai = Parse(c->GetText());
        if (const CXmlNode* c = n->FindChild(QStringLiteral("C")))
            e.m_dC = Parse(c->GetText());
        entries.push_back(e);
        // The 100001st entry rejects the whole file.
        if (entries.size() > 100000)
            return 0;
    }
    m_aEntries.swap(entries);
    return 1;
}

// The tag names must match those ReadFile looks up.
int CGeologyArray::WriteFile(const QString& path) const {
    CXmlNode doc;
    doc.SetTag(QStringLiteral("GEOLOGY_TABLE"), 1);
    for (const Entry& e : m_aEntries) {
        CXmlNode* n = doc.AddChildNode(QStringLiteral("SOIL"), 1, {});
        n->AddChildNode(QStringLiteral("NAME"), 0, e.m_strName);
        n->AddChildNode(QStringLiteral("GAMMA_T"), 0, Num(e.m_dGammaT));
        n->AddChildNode(QStringLiteral("GAMMA_SAT"), 0, Num(e.m_dGammaSat));
        n->AddChildNode(QStringLiteral("PHI"), 0, Num(e.m_dFai));
        n->AddChildNode(QStringLiteral("C"), 0, Num(e.m_dC));
    }
    return doc.FileSave(path) ? 1 : 0;
}
