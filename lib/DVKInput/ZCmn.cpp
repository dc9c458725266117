/*
 * Keeps the terrain data of a cross-section in memory and moves it to and from an XML file.
 * Writing numbers the vertices of all shapes into one shared table, builds a CXmlNode tree whose
 * points name table numbers instead of coordinates, and saves it. Reading parses that table before
 * the features, because a point finds its coordinates by number. It fills a scratch structure, so
 * the caller's data changes only once the whole file is accepted. The interactive calls get their
 * path from a dialog function in a static pointer and report failures; the direct calls just
 * return FALSE.
 */
#include "ZCmn.h"

#include "MessageBox.h"
#include "PathUtil.h"
#include "XmlNode.h"

#include <QtCore/QStringList>

#include <map>

// Shared by all structures; while it is null, ReadXML and WriteXML behave as if the user had
// cancelled.
CZCmnStructure::FileDialogFn CZCmnStructure::s_pfnFileDialog = nullptr;

namespace {
const char* const kRoot = "VELMO_APP_COMMON_DATASTRUCTURE";
// The position is the value of CZCmnFeature::Kind: WriteXMLDirect indexes this table by m_nKind
// and Parse turns the position back into the kind, so both orders must stay equal.
const char* const kKindNames[] = {"NONE",  "GROUND", "GROUND_HARA", "STRATUM_LINE", "STRATUM_POLYGON",
                                  "SLIDE", "WATER",  "LOAD_DIST",   "LOAD_CONCENT"};
constexpr int kMaxItems = 1000000;

// Seventeen significant digits let a double come back from text with the same value; fewer could
// shift coordinates over a save and load.
QString Num(double v) {
    return isvalids(v) ? QString::number(v, 'g', 17) : QStringLiteral("*");
}

QString Nums(std::initializer_list<double> vs) {
    QStringList l;
    for (double v : vs)
        l << Num(v);
    return l.join(QLatin1Char(' '));
}

// Exactly n numbers of a list ("*" for a missing value); false when the text holds another count.
bool ParseNums(const QString& text, double* out, int n) {
    // Repeated or trailing spaces add no entries. An empty text gives none at all, so a missing
    // element fails here.
    const QStringList l = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (l.size() != n)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = ConvDbl(l[i], -1, DVK_NODATA);
    return true;
}

void Get4(const double* src, double& a, double& b, double& c, double& d) {
    a = src[0];
    b = src[1];
    c = src[2];
    d = src[3];
}

void Set4(double* dst, double a, double b, double c, double d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}

// A whole number of a vertex entry within [lo, hi] (fractions cut toward zero); "*" gives none.
// false for a value outside the range, which no int conversion may see.
bool ToIndex(double v, int lo, int hi, int none, int& out) {
    if (!isvalids(v)) {
        out = none;
        return true;
    }
    // Written so that a NaN fails too. With lo -1 and hi 5, 5.9 becomes 5, while 6.0 and -1.2 are
    // refused.
    if (!(v >= lo && v < hi + 1.0))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Segment styles and strength types a slip surface holds (-1: none given).
constexpr int kMaxStyle = 5;
// Parse refuses a shape point whose style or strength lies outside -1 to 5, and with it the whole
// file.
constexpr int kMaxStrength = 5;

QString Child(const CXmlNode* n, const char* tag) {
    const CXmlNode* c = n ? n->FindChild(QLatin1String(tag)) : nullptr;
    return c ? c->GetText() : QString();
}
} // namespace

// --- CZCmnShape ---

void CZCmnShape::GetType(int i, int& style, int& strength) const {
    style = strength = -1;
    if (i >= 0 && i < GetSize()) {
        style = m_aVertex[i].style;
        strength = m_aVertex[i].strength;
    }
}

void CZCmnShape::SetType(int i, int style, int strength) {
    if (i >= 0 && i < GetSize()) {
        m_aVertex[i].style = style;
        m_aVertex[i].strength = strength;
    }
}

void CZCmnShape::GetArc(int i, double& cx, double& cy, double& r) const {
    cx = cy = r = DVK_NODATA;
    if (i >= 0 && i < GetSize()) {
        cx = m_aVertex[i].cx;
        cy = m_aVertex[i].cy;
        r = m_aVertex[i].r;
    }
}

void CZCmnShape::SetArc(int i, double cx, double cy, double r) {
    if (i >= 0 && i < GetSize()) {
        m_aVertex[i].cx = cx;
        m_aVertex[i].cy = cy;
        m_aVertex[i].r = r;
    }
}

// --- CZCmnFeature ---

void CZCmnFeature::GetNamed(QString& name, COLORREF& c) const {
    name = m_strName;
    c = m_color;
}

// Only kind, name and colour change; values, constants and shapes set earlier stay in the feature.
void CZCmnFeature::SetNamed(int kind, const QString& name, COLORREF c) {
    m_nKind = kind;
    m_strName = name;
    m_color = c;
}

void CZCmnFeature::GetStratumPolygon(QString& name, QString& soil, int& word, COLORREF& c) const {
    GetNamed(name, c);
    soil = m_strText2;
    word = m_nWord;
}

void CZCmnFeature::SetStratumPolygon(const QString& name, const QString& soil, int word, COLORREF c) {
    SetNamed(stratumPolygon, name, c);
    m_strText2 = soil;
    m_nWord = word;
}

void CZCmnFeature::GetWater(QString& name, COLORREF& c, double& gammaW) const {
    GetNamed(name, c);
    gammaW = m_dGammaW;
}

void CZCmnFeature::SetWater(const QString& name, COLORREF c, double gammaW) {
    SetNamed(water, name, c);
    m_dGammaW = gammaW;
}

// A feature that is already a concentrated load keeps that kind, any other becomes a distributed
// one. SetLoad may therefore come before or after SetLoadConcent with the same outcome.
void CZCmnFeature::SetLoad(const QString& name, COLORREF c) {
    m_strName = name;
    m_color = c;
    if (m_nKind != loadConcent)
        m_nKind = loadDist;
}

void CZCmnFeature::GetStratumProp(double& gt, double& gsat, double& C, double& phi) const {
    Get4(m_dProp, gt, gsat, C, phi);
}

void CZCmnFeature::SetStratumProp(double gt, double gsat, double C, double phi) {
    Set4(m_dProp, gt, gsat, C, phi);
}

void CZCmnFeature::GetLoadDist(double& x1, double& x2, double& q1, double& q2) const {
    Get4(m_dV, x1, x2, q1, q2);
}

void CZCmnFeature::SetLoadDist(double x1, double x2, double q1, double q2) {
    m_nKind = loadDist;
    Set4(m_dV, x1, x2, q1, q2);
}

// The array is shared with distributed loads, so the three values mean position, force and angle
// only when the kind is loadConcent.
void CZCmnFeature::GetLoadConcent(double& x, double& force, double& angle) const {
    x = m_dV[0];
    force = m_dV[1];
    angle = m_dV[2];
}

void CZCmnFeature::SetLoadConcent(double x, double force, double angle) {
    m_nKind = loadConcent;
    m_dV[0] = x;
    m_dV[1] = force;
    m_dV[2] = angle;
    // This kind has no fourth value; clearing the slot keeps a q2 left by SetLoadDist out of the
    // saved VALUES.
    m_dV[3] = DVK_NODATA;
}

// --- CZCmnJobSite ---

void CZCmnJobSite::GetSiteArea(double& left, double& right, double& bottom, double& top) const {
    Get4(m_dArea, left, right, bottom, top);
}

void CZCmnJobSite::GetSiteGrid(double& gx, double& gy, double& lx, double& ly) const {
    Get4(m_dGrid, gx, gy, lx, ly);
}

void CZCmnJobSite::SetSiteArea(double left, double right, double bottom, double top) {
    Set4(m_dArea, left, right, bottom, top);
}

void CZCmnJobSite::SetSiteGrid(double gx, double gy, double lx, double ly) {
    Set4(m_dGrid, gx, gy, lx, ly);
}

// --- CZCmnStructure ---

void CZCmnStructure::SetApp(const QString& product, const QString& version, const QString& options) {
    m_strProduct = product;
    m_strVersion = version;
    m_strOptions = options;
}

void CZCmnStructure::GetApp(QString& product, QString& version, QString& options) const {
    product = m_strProduct;
    version = m_strVersion;
    options = m_strOptions;
}

// Numbers follow the order in which a position is first met. Shapes (0,0),(10,5) and (10,5),(20,5)
// get 0, 1 and 1, 2, with three table entries.
void CZCmnStructure::MakeVertex() {
    m_aVertex.clear();
    std::map<std::pair<double, double>, int> index;
    for (auto& f : m_aFeatures)
        for (auto& s : f->m_aShapes)
            for (auto& v : s->Vertices()) {
                // Coordinates are compared exactly: two points that differ in the last bit get
                // separate numbers.
                const auto key = std::make_pair(v.x, v.y);
                auto it = index.find(key);
                if (it == index.end()) {
                    it = index.emplace(key, static_cast<int>(m_aVertex.size())).first;
                    m_aVertex.emplace_back(v.x, v.y);
                }
                v.num = it->second;
            }
}

// The pointer goes into m_aVertex, so MakeVertex, a save or a successful read makes it invalid.
const CZCmnVertex* CZCmnStructure::GetAtVertex(int number) const {
    return number >= 0 && number < static_cast<int>(m_aVertex.size()) ? &m_aVertex[number] : nullptr;
}

BOOL CZCmnStructure::WriteXMLDirect(const QString& path) {
    // Must come first: the points below are written by v.num, which may be stale or -1 until the
    // table is rebuilt from the present coordinates.
    MakeVertex();
    CXmlNode root;
    root.SetTag(QLatin1String(kRoot), 1);
    CXmlNode* app = root.AddChildNode(QStringLiteral("APPLICATION"), 1, {});
    app->AddChildNode(QStringLiteral("PRODUCT"), 0, m_strProduct);
    app->AddChildNode(QStringLiteral("VERSION"), 0, m_strVersion);
    app->AddChildNode(QStringLiteral("OPTIONS"), 0, m_strOptions);
    CXmlNode* site = root.AddChildNode(QStringLiteral("JOBSITE"), 1, {});
    site->AddChildNode(QStringLiteral("SITE_NAME"), 0, m_site.m_strSite);
    site->AddChildNode(QStringLiteral("CASE_NAME"), 0, m_site.m_strCase);
    site->AddChildNode(QStringLiteral("LINE_NAME"), 0, m_site.m_strLine);
    site->AddChildNode(QStringLiteral("NOTE"), 0, m_site.m_strNote);
    const double* a = m_site.m_dArea;
    const double* g = m_site.m_dGrid;
    site->AddChildNode(QStringLiteral("AREA"), 0, Nums({a[0], a[1], a[2], a[3]}));
    site->AddChildNode(QStringLiteral("GRID"), 0, Nums({g[0], g[1], g[2], g[3]}));
    CXmlNode* verts = root.AddChildNode(QStringLiteral("VERTICES"), 1, {});
    // The number stands in front of x and y, as in "3 12.5 40". Parse relies on it and not on the
    // order of the entries.
    for (size_t i = 0; i < m_aVertex.size(); ++i)
        verts->AddChildNode(QStringLiteral("V"), 0,
                            QString::number(i) + QLatin1Char(' ') +
                                Nums({m_aVertex[i].GetX(), m_aVertex[i].GetY()}));
    for (const auto& f : m_aFeatures) {
        CXmlNode* n = root.AddChildNode(QStringLiteral("FEATURE"), 1, {});
        n->AddChildNode(QStringLiteral("KIND"), 0, QLatin1String(kKindNames[f->m_nKind]));
        n->AddChildNode(QStringLiteral("NAME"), 0, f->m_strName);
        n->AddChildNode(QStringLiteral("TEXT2"), 0, f->m_strText2);
        n->AddChildNode(QStringLiteral("WORD"), 0, QString::number(f->m_nWord));
        n->AddChildNode(QStringLiteral("COLOR"), 0, QString::number(f->m_color));
        n->AddChildNode(QStringLiteral("VALUES"), 0, Nums({f->m_dV[0], f->m_dV[1], f->m_dV[2], f->m_dV[3]}));
        n->AddChildNode(QStringLiteral("PROP"), 0,
                        Nums({f->m_dProp[0], f->m_dProp[1], f->m_dProp[2], f->m_dProp[3]}));
        n->AddChildNode(QStringLiteral("GAMMA_W"), 0, Num(f->m_dGammaW));
        for (const auto& s : f->m_aShapes) {
            CXmlNode* sn = n->AddChildNode(QStringLiteral("SHAPE"), 1, {});
            // Six numbers per point: table number, style, strength, arc centre x and y, radius. A
            // vertex without style, strength or arc reads "7 -1 -1 * * *".
            for (const auto& v : s->Vertices())
                sn->AddChildNode(QStringLiteral("P"), 0,
                                 QStringLiteral("%1 %2 %3 ").arg(v.num).arg(v.style).arg(v.strength) +
                                     Nums({v.cx, v.cy, v.r}));
        }
    }
    if (!root.FileSave(path))
        return FALSE;
    m_strFile = path;
    return TRUE;
}

// Appends to m_aFeatures without clearing it and may stop halfway, so it must run on a fresh
// structure, as in ReadXMLDirect.
bool CZCmnStructure::Parse(const CXmlNode& root) {
    if (root.GetTag() != QLatin1String(kRoot))
        return false;
    // A missing APPLICATION is accepted with empty texts, while a missing JOBSITE fails below
    // because AREA then holds no numbers.
    const CXmlNode* app = root.FindChild(QStringLiteral("APPLICATION"));
    m_strProduct = Child(app, "PRODUCT");
    m_strVersion = Child(app, "VERSION");
    m_strOptions = Child(app, "OPTIONS");
    const CXmlNode* site = root.FindChild(QStringLiteral("JOBSITE"));
    m_site.m_strSite = Child(site, "SITE_NAME");
    m_site.m_strCase = Child(site, "CASE_NAME");
    m_site.m_strLine = Child(site, "LINE_NAME");
    m_site.m_strNote = Child(site, "NOTE");
    if (!ParseNums(Child(site, "AREA"), m_site.m_dArea, 4) ||
        !ParseNums(Child(site, "GRID"), m_site.m_dGrid, 4))
        return false;
    // The map sorts by number, so entries may stand in any order in the file; a number given twice
    // keeps the last position.
    std::map<int, CZCmnVertex> table;
    if (const CXmlNode* verts = root.FindChild(QStringLiteral("VERTICES"))) {
        if (verts->GetChildCount() > kMaxItems)
            return false;
        for (int i = 0; i < verts->GetChildCount(); ++i) {
            double v[3];
            int num = -1;
            // A "*" passes ToIndex with the result -1, so the number is also checked for being
            // present. x and y may be missing.
            if (!ParseNums(verts->GetChild(i)->GetText(), v, 3) || !isvalids(v[0]) ||
                !ToIndex(v[0], 0, kMaxItems, -1, num))
                return false;
            table[num] = CZCmnVertex(v[1], v[2]);
        }
    }
    m_aVertex.clear();
    for (const auto& [num, v] : table) {
        // With 0, 1 and 3 in the table, the size is 2 when 3 arrives and the file is refused.
        // Position and number thus agree, which GetAtVertex needs.
        if (num != static_cast<int>(m_aVertex.size()))
            return false; // numbers run from 0 without gaps
        m_aVertex.push_back(v);
    }
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CXmlNode* n = root.GetChild(i);
        if (n->GetTag() != QStringLiteral("FEATURE"))
            continue;
        auto f = std::make_unique<CZCmnFeature>();
        const QString kind = Child(n, "KIND");
        // The bound is the length of kKindNames and must grow with it. An unknown or missing kind
        // leaves the feature at none, and the file is still accepted.
        for (int k = 0; k < 9; ++k)
            if (kind == QLatin1String(kKindNames[k]))
                f->m_nKind = k;
        f->m_strName = Child(n, "NAME");
        f->m_strText2 = Child(n, "TEXT2");
        f->m_nWord = ConvInt(Child(n, "WORD"));
        f->m_color = static_cast<COLORREF>(Child(n, "COLOR").toUInt());
        if (!ParseNums(Child(n, "VALUES"), f->m_dV, 4) || !ParseNums(Child(n, "PROP"), f->m_dProp, 4))
            return false;
        f->m_dGammaW = ConvDbl(Child(n, "GAMMA_W"), -1, DVK_NODATA);
        for (int j = 0; j < n->GetChildCount(); ++j) {
            const CXmlNode* sn = n->GetChild(j);
            if (sn->GetTag() != QStringLiteral("SHAPE"))
                continue;
            auto s = std::make_unique<CZCmnShape>();
            for (int k = 0; k < sn->GetChildCount(); ++k) {
                double v[6];
                int num = -1, style = -1, strength = -1;
                if (!ParseNums(sn->GetChild(k)->GetText(), v, 6) || !ToIndex(v[0], 0, kMaxItems, -1, num) ||
                    !ToIndex(v[1], -1, kMaxStyle, -1, style) ||
                    !ToIndex(v[2], -1, kMaxStrength, -1, strength))
                    return false;
                // Coordinates come from the table, so a missing number or one beyond its end
                // refuses the file rather than leaving a point without a position.
                const CZCmnVertex* vx = num >= 0 ? GetAtVertex(num) : nullptr;
                if (!vx)
                    return false;
                CZCmnShape::Vertex vert{num, vx->GetX(), vx->GetY(), style, strength, v[3], v[4], v[5]};
                s->Vertices().push_back(vert);
            }
            f->m_aShapes.push_back(std::move(s));
        }
        m_aFeatures.push_back(std::move(f));
    }
    return true;
}

BOOL CZCmnStructure::ReadXMLDirect(const QString& path) {
    CXmlNode root;
    CZCmnStructure read;
    if (!root.OpenXml(path) || !read.Parse(root))
        return FALSE;
    read.m_strFile = path;
    m_strFile = read.m_strFile;
    m_strProduct = read.m_strProduct;
    m_strVersion = read.m_strVersion;
    m_strOptions = read.m_strOptions;
    m_site = read.m_site;
    // Features are held by unique_ptr and cannot be copied, so the vectors change places. The
    // former features die with read, and pointers from GetAtFeature with them.
    m_aFeatures.swap(read.m_aFeatures);
    m_aVertex.swap(read.m_aVertex);
    return TRUE;
}

BOOL CZCmnStructure::ReadXML(const QString& initialFolder, QObject* owner) {
    const QString path = s_pfnFileDialog ? s_pfnFileDialog(false, initialFolder, owner) : QString();
    // A cancel ends here without a message, unlike a failed read.
    if (path.isEmpty())
        return FALSE;
    if (!ReadXMLDirect(path)) {
        AfxMessageBox(QStringLiteral("共通地形データを読み込めませんでした。\n%1").arg(path),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CZCmnStructure::WriteXML(const QString& initialFolder, QObject* owner) {
    const QString path = s_pfnFileDialog ? s_pfnFileDialog(true, initialFolder, owner) : QString();
    if (path.isEmpty())
        return FALSE;
    if (!WriteXMLDirect(path)) {
        AfxMessageBox(QStringLiteral("共通地形データを保存できませんでした。\n%1").arg(path),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
