/*
 * Holds the data of one slope section: site texts, grid, shapes by kind, stratum properties and
 * numbered C-phi records with copies of the cases they came from. Topography and stratum lines are
 * turned into polygons that refer to properties by position in the property list, so code that
 * removes or reorders properties must renumber the polygons and bind their pointers again. Case
 * copies are matched to open cases by name. Loading builds a separate list and swaps it in at the
 * end, so a failed read leaves the current data as it was.
 */
#include "ConditionList.h"

#include "SerialHelpers.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "PathUtil.h"
#include "UnitFilter.h"
#include "XmlNode.h"

#include <algorithm>
#include <cmath>

int CConditionList::s_nFitWtoG = 1;
int CConditionList::s_nHMax = 0;
// While this is null, CreateTisoPoly asks nothing and goes straight to recognition with the
// default bottom.
CConditionList::PolygonDialogFn CConditionList::s_pfnPolygonDialog = nullptr;
// A value of 0 or more makes CreateTisoPoly use that topography whatever index the caller passes;
// -1 leaves the choice to the caller.
int CConditionList::s_nFixedTopograph = -1;

namespace {
constexpr int32_t kListSchema = 1;
// This and the next three are upper limits for the element counts read on loading. Raising what a
// list may hold means raising its limit too, or the saved data may not load again.
constexpr int32_t kMaxShapes = 100000;
constexpr int32_t kMaxProps = 100000;
constexpr int32_t kMaxCF = 100000;
constexpr int32_t kMaxMembers = 10000;

using DvkSer::Double;
using DvkSer::Int;
using DvkSer::String;

// Indexed directly by shape kind, so the order has to follow the SHAPE_ enumerators. GetNewName
// decodes the entries with fromUtf8, which requires these literals to be UTF-8.
const char* const kKindNames[SHAPE_KIND_COUNT] = {"地形", "地層線", "水位", "すべり面", "荷重", "ボーリング"};
} // namespace

// --- SCF ---

SCF::SCF() {
    m_aCases.SetOwner(true);
}

// Leaves all copying to the assignment operator, so a new member needs adding only there. The
// owner flag is set first because the assignment fills the array with newly allocated cases.
SCF::SCF(const SCF& o) {
    m_aCases.SetOwner(true);
    *this = o;
}

// Deep copy: each case is duplicated, so the two records share none. The number is copied as well,
// which means a copy put into the same list needs a new one; AddCF assigns it.
SCF& SCF::operator=(const SCF& o) {
    if (this == &o)
        return *this;
    m_nNumber = o.m_nNumber;
    m_dC = o.m_dC;
    m_dFai = o.m_dFai;
    m_nMode = o.m_nMode;
    m_dGivenC = o.m_dGivenC;
    m_dGivenFai = o.m_dGivenFai;
    m_nCEntered = o.m_nCEntered;
    m_nCalcKind = o.m_nCalcKind;
    m_nPonding = o.m_nPonding;
    m_nJanbuType = o.m_nJanbuType;
    m_nShinJanbuType = o.m_nShinJanbuType;
    m_strRemark = o.m_strRemark;
    m_nQuakeMode = o.m_nQuakeMode;
    m_nTwoCase = o.m_nTwoCase;
    m_nEqualFs = o.m_nEqualFs;
    m_aCases.RemoveAll();
    // Null slots are copied as null so that a case keeps the same index in both records.
    for (int i = 0; i < o.m_aCases.GetSize(); ++i)
        m_aCases.Add(o.m_aCases.GetCase(i) ? new CCase(*o.m_aCases.GetCase(i)) : nullptr);
    return *this;
}

SCF::~SCF() = default;

// Makes the record describe a single case: the method settings are taken over and a private copy
// of the case replaces the previous ones. The number, C and phi stay untouched. Since the old
// cases are dropped before the copy is made, c has to come from outside this record.
void SCF::SetDataFromCase(const CCase* c) {
    if (!c)
        return;
    m_nCalcKind = c->m_nCalcKind;
    m_nPonding = c->m_nPonding;
    m_nJanbuType = c->m_nJanbuType;
    m_nShinJanbuType = c->m_nShinJanbuType;
    // Only quake mode 2 is carried over; a case with mode 1, for example, gives 0 here.
    m_nQuakeMode = c->GetQuake() == 2 ? 2 : 0;
    m_aCases.RemoveAll();
    m_aCases.Add(new CCase(*c));
    m_nMode = 0;
}

// Gives nothing for no cases, the case name for exactly one, and a count for more, so three cases
// read "3ケース". The argument has no effect.
QString SCF::GetCalcSourceText(int) const {
    const int n = m_aCases.GetSize();
    if (n == 0)
        return {};
    if (n == 1)
        return m_aCases.GetCase(0) ? m_aCases.GetCase(0)->GetCaseName() : QString();
    return QStringLiteral("%1ケース").arg(n);
}

// A record counts as empty only if it has neither cases nor a valid C or phi. One valid value is
// enough to keep it, but the given C and phi are not looked at. DisposeCFlist deletes records by
// this test.
bool SCF::IsEmpty() const {
    return m_aCases.GetSize() == 0 && !isvalids(m_dC) && !isvalids(m_dFai);
}

bool SCF::SameMethod(int kind, int ponding, int janbu, int shinJanbu) const {
    return m_nCalcKind == kind && m_nPonding == ponding && m_nJanbuType == janbu &&
           m_nShinJanbuType == shinJanbu;
}

// Writes and reads with the same statements, so the order of the members in these lists is the
// file layout. Inserting or moving one changes how existing data is read.
void SCF::Serialize(CArchive& ar) {
    Int(ar, m_nNumber);
    for (double* v : {&m_dC, &m_dFai, &m_dGivenC, &m_dGivenFai})
        Double(ar, *v);
    for (int* v : {&m_nMode, &m_nCEntered, &m_nCalcKind, &m_nPonding, &m_nJanbuType, &m_nShinJanbuType,
                   &m_nQuakeMode, &m_nTwoCase, &m_nEqualFs})
        Int(ar, *v);
    String(ar, m_strRemark);
    if (ar.IsStoring()) {
        ar.WriteCount(m_aCases.GetSize());
        for (int i = 0; i < m_aCases.GetSize(); ++i) {
            // The count already written includes null slots, so each must still produce a full
            // case block. A default case fills the gap, and such a slot comes back as a default
            // case instead of null.
            CCase empty;
            (m_aCases.GetCase(i) ? m_aCases.GetCase(i) : &empty)->Serialize(ar);
        }
    } else {
        // Numbers start at 1, and AddCF treats a replacement number below 1 as "append".
        CArchive::Check(m_nNumber >= 1, "bad C-phi record number");
        const int32_t n = ar.ReadCount(kMaxMembers);
        m_aCases.RemoveAll();
        for (int32_t i = 0; i < n; ++i) {
            // The unique_ptr keeps the case owned while its Serialize may throw; ownership passes
            // to the array only after a complete read.
            auto c = std::make_unique<CCase>();
            c->Serialize(ar);
            m_aCases.Add(c.release());
        }
    }
}

// --- CConditionList ---

CConditionList::CConditionList(BOOL newSite) {
    if (!newSite)
        return;
    // A new site: the first topography, slip surface and water level exist from the start so that
    // new cases and the batch modes have shapes to take. Stratum properties come with the strata.
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE, SHAPE_WATERLEVEL})
        CreateShape(kind);
}

// The shape arrays hold plain pointers and must be emptied by hand; properties and records are
// held by smart pointers and free themselves.
CConditionList::~CConditionList() {
    for (auto& a : m_aShapes)
        a.DeleteAll();
}

// Loading hands its result over through this function, so a new data member must be added here or
// its loaded value is lost with the temporary list. Editing and undo state are exchanged too, so
// they never refer to shapes of the replaced data. The static settings are shared by all lists and
// stay out.
void CConditionList::Swap(CConditionList& o) noexcept {
    std::swap(m_strSiteName, o.m_strSiteName);
    std::swap(m_strLineName, o.m_strLineName);
    std::swap(m_strNote, o.m_strNote);
    std::swap(m_dXmin, o.m_dXmin);
    std::swap(m_dXmax, o.m_dXmax);
    std::swap(m_dYmax, o.m_dYmax);
    std::swap(m_dYmin, o.m_dYmin);
    std::swap(m_nGridMode, o.m_nGridMode);
    std::swap(m_dGridX, o.m_dGridX);
    std::swap(m_dGridY, o.m_dGridY);
    std::swap(m_dLabelX, o.m_dLabelX);
    std::swap(m_dLabelY, o.m_dLabelY);
    std::swap(m_dSpecC, o.m_dSpecC);
    std::swap(m_dSpecFai, o.m_dSpecFai);
    std::swap(m_dCrackC, o.m_dCrackC);
    std::swap(m_dCrackFai, o.m_dCrackFai);
    std::swap(m_aShapes, o.m_aShapes);
    std::swap(m_aProps, o.m_aProps);
    std::swap(m_aCF, o.m_aCF);
    std::swap(m_nNextCF, o.m_nNextCF);
    std::swap(m_aCFAside, o.m_aCFAside);
    std::swap(m_nNextCFAside, o.m_nNextCFAside);
    std::swap(m_nNorimen, o.m_nNorimen);
    std::swap(m_nUndoTopo, o.m_nUndoTopo);
    std::swap(m_pUndoPolys, o.m_pUndoPolys);
    std::swap(m_nEditKind, o.m_nEditKind);
    std::swap(m_aEditIndex, o.m_aEditIndex);
    std::swap(m_nEditPoint, o.m_nEditPoint);
    std::swap(m_nEditPoint2, o.m_nEditPoint2);
    std::swap(m_pSpecialPoint, o.m_pSpecialPoint);
    std::swap(m_bHilight, o.m_bHilight);
}

// Repairs the settings instead of rejecting them: limits of 50 and 10 become 10 and 50, and a grid
// mode outside 0 to 2 becomes 1.
void CConditionList::ChangeValidGrid() {
    if (m_dXmin > m_dXmax)
        std::swap(m_dXmin, m_dXmax);
    if (m_dYmin > m_dYmax)
        std::swap(m_dYmin, m_dYmax);
    if (m_nGridMode < 0 || m_nGridMode > 2)
        m_nGridMode = 1;
    for (double* v : {&m_dGridX, &m_dGridY, &m_dLabelX, &m_dLabelY})
        if (!(*v > 0.0))
            *v = 0.0;
}

// Converts the stored numbers in place, in the direction given by the current unit setting.
// Nothing here records which unit a value is in, so call it once after each switch of the setting.
// New members that depend on the unit system have to be added to these lists.
void CConditionList::ConvertSiUnit() {
    const bool toSI = CUnitFilter::IsEnableSIUnit();
    for (auto& p : m_aProps)
        if (p)
            p->ConvertUnit(toSI, CUnitFilter::GetCoefValue());
    for (CShape* s : m_aShapes[SHAPE_OVERLOAD]) {
        auto* l = dynamic_cast<CSpOverLoad*>(s);
        if (!l)
            continue;
        for (double* v : {&l->m_dQ1, &l->m_dQ2, &l->m_dGammaC, &l->m_dGammaE})
            *v = CUnitFilter::ConvertValue(*v, toSI);
    }
    for (double* v : {&m_dSpecC[0], &m_dSpecC[1], &m_dCrackC[0], &m_dCrackC[1]})
        *v = CUnitFilter::ConvertValue(*v, toSI);
    for (auto& cf : m_aCF) {
        if (!cf)
            continue;
        for (double* v : {&cf->m_dC, &cf->m_dGivenC})
            *v = CUnitFilter::ConvertValue(*v, toSI);
        for (int i = 0; i < cf->GetCases().GetSize(); ++i)
            if (CCase* c = cf->GetCases().GetCase(i))
                c->ConvertSiUnit();
    }
}

// --- shapes ---

CShapeArray* CConditionList::GetShapeArrayPtr(int kind) {
    return kind >= 0 && kind < SHAPE_KIND_COUNT ? &m_aShapes[kind] : nullptr;
}

CShape* CConditionList::GetShape(int kind, int index) const {
    return kind >= 0 && kind < SHAPE_KIND_COUNT ? m_aShapes[kind].GetAt(index) : nullptr;
}

int CConditionList::GetShapeSize(int kind) const {
    return kind >= 0 && kind < SHAPE_KIND_COUNT ? m_aShapes[kind].GetSize() : 0;
}

// The name is chosen before the shape is added, because GetNewName starts at the current count
// plus one: the first shape gets 1, where adding first would make it 2. The list owns the shape;
// the returned pointer is for use only.
CShape* CConditionList::CreateShape(int kind) {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return nullptr;
    CShape* s = CreateShapeOfKind(kind);
    s->SetName(GetNewName(kind));
    m_aShapes[kind].Add(s);
    return s;
}

// Files the shape under the kind it reports itself and takes ownership. On -1 nothing was stored
// and the shape still belongs to the caller.
int CConditionList::Add(CShape* shape) {
    if (!shape)
        return -1;
    const int kind = shape->WhatKind();
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return -1;
    return m_aShapes[kind].Add(shape);
}

// Looks for another shape of the same kind with the same points in the same order and returns the
// first index, or -1. Coordinates are compared exactly, without tolerance. Two shapes without
// points count as equal.
int CConditionList::FindSameCoord(const CShape* shape) const {
    if (!shape)
        return -1;
    const int kind = shape->WhatKind();
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return -1;
    for (int i = 0; i < m_aShapes[kind].GetSize(); ++i) {
        const CShape* s = m_aShapes[kind].GetAt(i);
        if (!s || s == shape || s->GetSize() != shape->GetSize())
            continue;
        bool same = true;
        for (int j = 0; j < s->GetSize() && same; ++j)
            same = s->GetAt(j)->x == shape->GetAt(j)->x && s->GetAt(j)->y == shape->GetAt(j)->y;
        if (same)
            return i;
    }
    return -1;
}

void CConditionList::DeleteShape(int kind, int index) {
    CShapeArray* a = GetShapeArrayPtr(kind);
    if (!a || index < 0 || index >= a->GetSize())
        return;
    delete a->GetAt(index);
    a->RemoveAt(index);
    // Pulls the edit index back when it falls past the end: with three shapes and index 2, a
    // deletion leaves two and the index becomes 1. Deleting the last remaining shape gives -1,
    // meaning none.
    if (m_aEditIndex[kind] >= a->GetSize())
        m_aEditIndex[kind] = a->GetSize() - 1;
}

// Tries numbers from the count plus one upwards until one is free. With 地形1, 地形2 and 地形4 present
// the count is 3, so 地形4 is tried, found taken, and 地形5 is returned.
QString CConditionList::GetNewName(int kind) const {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return {};
    const QString base = QString::fromUtf8(kKindNames[kind]);
    for (int n = GetShapeSize(kind) + 1;; ++n) {
        const QString cand = base + QString::number(n);
        bool used = false;
        for (const CShape* s : m_aShapes[kind])
            used = used || (s && s->GetName() == cand);
        if (!used)
            return cand;
    }
}

// Makes the name unique within its kind, leaving a name that is already unique alone. The number
// is always put after the original name, not after the last attempt: if A and A2 are taken, a new
// A becomes A2, then A3.
void CConditionList::CorrectShapeName(CShape* shape) {
    if (!shape)
        return;
    const int kind = shape->WhatKind();
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return;
    auto taken = [&](const QString& name) {
        for (const CShape* s : m_aShapes[kind])
            if (s && s != shape && s->GetName() == name)
                return true;
        return false;
    };
    if (shape->GetName().isEmpty()) {
        shape->SetName(GetNewName(kind));
        return;
    }
    const QString base = shape->GetName();
    for (int n = 2; taken(shape->GetName()); ++n)
        shape->SetName(base + QString::number(n));
}

// Drops shapes without points, such as the empty ones a new site starts with, but only for a kind
// where some shape has points. If all of a kind are empty they all stay, so the kind does not lose
// its placeholder. Loads and borings are not touched.
void CConditionList::ChangeValidShape() {
    for (int k : {SHAPE_TOPOGRAPH, SHAPE_STRATUMLINE, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE}) {
        CShapeArray& arr = m_aShapes[k];
        const bool anyFilled =
            std::any_of(arr.begin(), arr.end(), [](const CShape* s) { return s && s->GetSize(); });
        if (!anyFilled)
            continue;
        // Runs backwards because DeleteShape moves the later shapes down by one. A topography
        // without points is still kept if it carries stratum polygons.
        for (int i = arr.GetSize() - 1; i >= 0; --i) {
            const auto* topo = dynamic_cast<const CSpTopograph*>(arr.GetAt(i));
            if (arr.GetAt(i) && arr.GetAt(i)->GetSize() == 0 && !(topo && topo->GetPolyArray()))
                DeleteShape(k, i);
        }
    }
    BindStratumProps();
}

// Works in two stages: the whole document is parsed into items first, and the list is changed only
// after every shape proved readable. A return of FALSE therefore leaves the list as it was.
// Imported shapes are added to those already present.
BOOL CConditionList::CreateDataFromGIS(const QString& path) {
    CXmlNode doc;
    if (!doc.OpenXml(path) || doc.GetTag() != QStringLiteral("GEOMETRY_DATA"))
        return FALSE;
    struct Item {
        int kind;
        QString name;
        std::vector<CDPoint> pts;
    };
    std::vector<Item> items;
    const std::pair<const char*, int> kinds[] = {{"TOPOGRAPHY", SHAPE_TOPOGRAPH},
                                                 {"STRATUM_LINE", SHAPE_STRATUMLINE},
                                                 {"WATER_LEVEL", SHAPE_WATERLEVEL},
                                                 {"SLIP_SURFACE", SHAPE_SLIDEFACE}};
    for (int i = 0; i < doc.GetChildCount(); ++i) {
        const CXmlNode* n = doc.GetChild(i);
        if (n->GetTag() != QStringLiteral("SHAPE"))
            continue;
        const CXmlNode* kind = n->FindChild(QStringLiteral("KIND"));
        const CXmlNode* name = n->FindChild(QStringLiteral("NAME"));
        const CXmlNode* pts = n->FindChild(QStringLiteral("POINTS"));
        Item item{-1, name ? name->GetText() : QString(), {}};
        for (const auto& [text, k] : kinds)
            if (kind && kind->GetText().trimmed() == QLatin1String(text))
                item.kind = k;
        if (item.kind < 0 || !pts)
            return FALSE;
        // Points are "x,y" pairs separated by spaces, so "0,10 5,12" gives two points. A pair
        // without exactly two valid numbers rejects the whole document.
        for (const QString& pair : pts->GetText().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(QLatin1Char(','));
            const double x = xy.size() == 2 ? ConvDbl(xy[0], -1, DVK_NODATA) : DVK_NODATA;
            const double y = xy.size() == 2 ? ConvDbl(xy[1], -1, DVK_NODATA) : DVK_NODATA;
            if (!isvalids(x) || !isvalids(y))
                return FALSE;
            item.pts.emplace_back(x, y);
        }
        items.push_back(std::move(item));
    }
    if (const CXmlNode* n = doc.FindChild(QStringLiteral("SITE_NAME")))
        m_strSiteName = n->GetText();
    if (const CXmlNode* n = doc.FindChild(QStringLiteral("LINE_NAME")))
        m_strLineName = n->GetText();
    if (const CXmlNode* n = doc.FindChild(QStringLiteral("NOTE")))
        m_strNote = n->GetText();
    // The extremes start reversed so that the first point replaces them all. If no point is read,
    // the maximum stays below the minimum and the range test further down fails.
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const Item& item : items) {
        CShape* s = CreateShape(item.kind);
        if (!item.name.isEmpty())
            s->SetName(item.name);
        for (const CDPoint& p : item.pts) {
            s->Add(p.x, p.y);
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }
    // The section limits are replaced only if the points span both directions. A single level
    // line, with every y at 10, has no height, so the previous limits stay.
    if (xmax > xmin && ymax > ymin) {
        m_dXmin = xmin;
        m_dXmax = xmax;
        m_dYmin = ymin;
        m_dYmax = ymax;
    }
    // Clears away the empty starting shapes now that imported ones of the same kind have points.
    ChangeValidShape();
    return TRUE;
}

void CConditionList::SetVisibleFlag(CCase* inputCase) {
    if (!inputCase)
        return;
    // The case is fitted to this list's shapes before its visibility flags are set.
    inputCase->AdjustDatasize(this);
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
        inputCase->SetVisible(TRUE, k, -1);
}

CShapeArray* CConditionList::CreateStratumlinesFromStratumpoly(int topographyIndex) const {
    const auto* topo = dynamic_cast<const CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, topographyIndex));
    if (!topo || !topo->GetPolyArray())
        return nullptr;
    return topo->GetPolyArray()->CreateStratumlinesFromStratumpoly(1);
}

// --- editing state ---

void CConditionList::SetEditable(int kind) {
    if (kind >= 0 && kind < SHAPE_KIND_COUNT)
        m_nEditKind = kind;
}

void CConditionList::SetEditable(int kind, int index) {
    if (kind < 0 || kind >= SHAPE_KIND_COUNT)
        return;
    m_nEditKind = kind;
    m_aEditIndex[kind] = index;
}

// A kind of -1 stands for the kind being edited now; any other kind out of range gives -1.
int CConditionList::GetEditableIndex(int kind) const {
    if (kind == -1)
        kind = m_nEditKind;
    return kind >= 0 && kind < SHAPE_KIND_COUNT ? m_aEditIndex[kind] : -1;
}

CShape* CConditionList::GetEditableShape(int kind) const {
    if (kind == -1)
        kind = m_nEditKind;
    return GetShape(kind, GetEditableIndex(kind));
}

// --- picking ---

double CConditionList::FindNearPoint(CDPoint p, const CCase* cs, CDPoint& nearest) const {
    double best = -1.0;
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k) {
        for (int i = 0; i < GetShapeSize(k); ++i) {
            const CShape* s = GetShape(k, i);
            if (!s || (cs && !cs->IsVisible(k, i)))
                continue;
            CDPoint q;
            const double d = s->FindNearPoint(p, q);
            if (d >= 0.0 && (best < 0.0 || d < best)) {
                best = d;
                nearest = q;
            }
        }
    }
    return best;
}

void CConditionList::Activate(CDPoint p, const CCase* cs) {
    const int t = cs ? cs->GetActive(SHAPE_TOPOGRAPH) : GetEditableIndex(SHAPE_TOPOGRAPH);
    // A negative index, meaning no topography is chosen, falls back to the first one.
    auto* topo = dynamic_cast<CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, std::max(t, 0)));
    if (topo && topo->GetPolyArray())
        topo->GetPolyArray()->Activate(p);
}

CSpStratum* CConditionList::GetPointedStratum(int topographyIndex, CDPoint p) const {
    const auto* topo = dynamic_cast<const CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, topographyIndex));
    if (!topo || !topo->GetPolyArray())
        return nullptr;
    for (CShape* s : *topo->GetPolyArray())
        if (auto* poly = dynamic_cast<CSpStratum*>(s); poly && poly->PolyRgn(p))
            return poly;
    return nullptr;
}

// --- strata ---

int CConditionList::RecognizeStrata(int topographyIndex, double bottom) {
    auto* topo = dynamic_cast<CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, topographyIndex));
    if (!topo)
        return -1;
    if (!isvalids(bottom))
        bottom = m_dYmin;
    // This array only borrows the shapes, which remain owned by the list, so it must not be
    // emptied with DeleteAll. The topography goes in first, ahead of the stratum lines.
    CShapeArray lines;
    lines.Add(topo);
    for (CShape* s : m_aShapes[SHAPE_STRATUMLINE])
        if (s)
            lines.Add(s);
    OwnedShapeArray polys(lines.CreatePolygon(bottom));
    if (!polys)
        return -1;
    // Has to run while the topography still holds its old polygons, since the property assignments
    // are taken from them; after the detach below there would be nothing to copy.
    polys->CopyStratumProp(topo->GetPolyArray(), false);
    m_nUndoTopo = topographyIndex;
    m_pUndoPolys.reset(topo->DetachPolyArray());
    const int n = polys->GetSize();
    topo->SetPolyArray(polys.release());
    return n;
}

// Settles which topography to use, lets the dialog confirm if one is installed, then runs the
// recognition. A fixed topography wins over the argument; otherwise a negative argument means the
// edited one, so -1 with edit index 2 becomes 2. The chosen index is written back to the caller.
// Any answer but IDOK returns -1 with no polygons changed.
int CConditionList::CreateTisoPoly(int& topographyIndex) {
    const bool fixed = s_nFixedTopograph >= 0;
    if (fixed)
        topographyIndex = s_nFixedTopograph;
    else if (topographyIndex < 0)
        topographyIndex = std::max(0, GetEditableIndex(SHAPE_TOPOGRAPH));
    double bottom = m_dYmin;
    if (s_pfnPolygonDialog && s_pfnPolygonDialog(*this, topographyIndex, bottom, fixed) != IDOK)
        return -1;
    return RecognizeStrata(topographyIndex, bottom);
}

// Puts back the polygons from before the last recognition and returns the index of their
// topography. If there were none before, null is set and the topography is without polygons again.
int CConditionList::UndoTisoPoly(CCase*) {
    auto* topo = dynamic_cast<CSpTopograph*>(GetShape(SHAPE_TOPOGRAPH, m_nUndoTopo));
    if (!topo)
        return -1;
    topo->SetPolyArray(m_pUndoPolys.release());
    // The property list may have changed while these polygons were set aside, so their pointers
    // are taken afresh from their IDs.
    BindStratumProps();
    const int t = m_nUndoTopo;
    m_nUndoTopo = -1;
    return t;
}

CStratumProp* CConditionList::GetStratumProp(int i) const {
    return i >= 0 && i < GetStratumPropSize() ? m_aProps[i].get() : nullptr;
}

// Takes ownership and returns the position, which is the ID polygons use. Properties are allocated
// singly, so pointers already held by polygons stay valid when the vector grows.
int CConditionList::AddStratumProp(CStratumProp* p) {
    m_aProps.emplace_back(p);
    return GetStratumPropSize() - 1;
}

CStratumProp* CConditionList::AddNewStratumProp() {
    m_aProps.push_back(std::make_unique<CStratumProp>());
    return m_aProps.back().get();
}

// Polygons are detached from their properties before the properties are destroyed, so that none of
// them keeps a pointer to a deleted object.
void CConditionList::RemoveAllStratumProp() {
    for (CShape* s : m_aShapes[SHAPE_TOPOGRAPH])
        if (auto* t = dynamic_cast<CSpTopograph*>(s); t && t->GetPolyArray())
            for (CShape* p : *t->GetPolyArray())
                if (auto* poly = dynamic_cast<CSpStratum*>(p)) {
                    poly->SetPropID(-1);
                    poly->SetPropPtr(nullptr);
                }
    m_aProps.clear();
}

// Keeps only properties used by some topography's polygons and closes the gaps. With four
// properties of which 0 and 2 are used, the map is 0, -1, 1, -1, so a polygon with ID 2 gets ID 1
// and an ID of 1 would become -1.
void CConditionList::RemoveStratumPropNotUse() {
    std::vector<bool> used(m_aProps.size(), false);
    for (CShape* s : m_aShapes[SHAPE_TOPOGRAPH])
        if (auto* t = dynamic_cast<CSpTopograph*>(s); t && t->GetPolyArray())
            for (CShape* p : *t->GetPolyArray())
                if (auto* poly = dynamic_cast<CSpStratum*>(p))
                    if (poly->GetPropID() >= 0 && poly->GetPropID() < static_cast<int>(used.size()))
                        used[poly->GetPropID()] = true;
    std::vector<UINT> map(m_aProps.size());
    std::vector<std::unique_ptr<CStratumProp>> kept;
    for (size_t i = 0; i < m_aProps.size(); ++i) {
        if (used[i]) {
            map[i] = static_cast<UINT>(kept.size());
            kept.push_back(std::move(m_aProps[i]));
        } else {
            map[i] = static_cast<UINT>(-1);
        }
    }
    // The shortened list must be in place before the remapping, which ends by binding pointers
    // from m_aProps. The unused properties now sit in the local vector and are destroyed on
    // return, after the polygons were bound to the new list.
    m_aProps.swap(kept);
    SetStratumPropOfTopograph(map, TRUE);
}

// Expects orderMap[old ID] to be the new ID, and m_aProps to be in the new order already. Run it
// once per reordering, because a second pass would map the new IDs again.
void CConditionList::SetStratumPropOfTopograph(const std::vector<UINT>& orderMap, BOOL) {
    auto remap = [&orderMap](CShapeArray* polys) {
        for (CShape* p : *polys)
            if (auto* poly = dynamic_cast<CSpStratum*>(p)) {
                const int id = poly->GetPropID();
                // IDs outside the map, including -1 for none, stay as they are. An entry of
                // UINT(-1) marks a removed property and turns back into -1 through the signed
                // casts.
                if (id >= 0 && id < static_cast<int>(orderMap.size()))
                    poly->SetPropID(static_cast<int>(static_cast<int32_t>(orderMap[id])));
            }
    };
    for (CShape* s : m_aShapes[SHAPE_TOPOGRAPH])
        if (auto* t = dynamic_cast<CSpTopograph*>(s); t && t->GetPolyArray())
            remap(t->GetPolyArray());
    // The polygons kept for the undo of the last recognition follow the same numbering.
    if (m_pUndoPolys)
        remap(m_pUndoPolys.get());
    BindStratumProps();
}

// Sets each polygon's property pointer from its ID, which is the lasting reference; the pointer is
// only a shortcut. Call it after any change that destroys or moves properties. For the undo
// polygons, an ID outside the list gives null.
void CConditionList::BindStratumProps() {
    std::vector<CStratumProp*> props;
    for (auto& p : m_aProps)
        props.push_back(p.get());
    for (CShape* s : m_aShapes[SHAPE_TOPOGRAPH])
        if (auto* t = dynamic_cast<CSpTopograph*>(s))
            t->BindStratumProps(props);
    if (m_pUndoPolys)
        for (CShape* s : *m_pUndoPolys)
            if (auto* poly = dynamic_cast<CSpStratum*>(s)) {
                const int id = poly->GetPropID();
                poly->SetPropPtr(id >= 0 && id < static_cast<int>(props.size()) ? props[id] : nullptr);
            }
}

// --- cases ---

void CConditionList::DeleteCase(const QString& name) {
    for (auto& cf : m_aCF) {
        CCaseArray& cases = cf->GetCases();
        for (int i = cases.GetSize() - 1; i >= 0; --i)
            if (cases.GetCase(i) && cases.GetCase(i)->GetCaseName() == name)
                cases.RemoveAt(i);
    }
}

void CConditionList::ChangeCasename(const QString& oldName, const QString& newName) {
    RevInfoCasename(oldName, newName);
}

// Records hold copies of cases and know the originals only by name. A rename has to reach these
// copies, or GetRevCasePtr no longer finds the open case.
void CConditionList::RevInfoCasename(const QString& oldName, const QString& newName) {
    for (auto& cf : m_aCF)
        for (int i = 0; i < cf->GetCases().GetSize(); ++i)
            if (CCase* c = cf->GetCases().GetCase(i); c && c->GetCaseName() == oldName)
                c->SetCaseName(newName);
}

void CConditionList::AdjustScfCaseParam() {
    for (auto& cf : m_aCF)
        for (int i = 0; i < cf->GetCases().GetSize(); ++i)
            if (CCase* c = cf->GetCases().GetCase(i))
                c->AdjustDatasize(this);
}

// --- C-phi records ---

SCF* CConditionList::GetCF(int number) const {
    for (const auto& cf : m_aCF)
        if (cf->m_nNumber == number)
            return cf.get();
    return nullptr;
}

SCF* CConditionList::GetCFbyIndex(int i) const {
    return i >= 0 && i < GetCFSize() ? m_aCF[i].get() : nullptr;
}

int CConditionList::GetCountSameCalcInCFList(int kind, int ponding, int janbu, int shinJanbu) const {
    return static_cast<int>(std::count_if(m_aCF.begin(), m_aCF.end(), [&](const auto& cf) {
        return cf->SameMethod(kind, ponding, janbu, shinJanbu);
    }));
}

// Here row counts from 1 among the records with this method only: row 2 is the second match. The
// count goes up only on a match, since && skips the increment otherwise. Row 0 finds nothing.
SCF* CConditionList::GetCFbyCalcType(int kind, int ponding, int janbu, int shinJanbu, int row) const {
    int n = 0;
    for (const auto& cf : m_aCF)
        if (cf->SameMethod(kind, ponding, janbu, shinJanbu) && ++n == row)
            return cf.get();
    return nullptr;
}

// Finds a different record with the same method and the same case names in the same order,
// ignoring numbers below firstNumber. The C and phi values are not compared. Two records without
// cases match if their methods agree, while a null case prevents a match.
SCF* CConditionList::GetSameParamCF(const SCF* rec, int firstNumber) const {
    if (!rec)
        return nullptr;
    for (const auto& cf : m_aCF) {
        if (cf.get() == rec || cf->m_nNumber < firstNumber ||
            !cf->SameMethod(rec->m_nCalcKind, rec->m_nPonding, rec->m_nJanbuType, rec->m_nShinJanbuType) ||
            cf->GetCases().GetSize() != rec->GetCases().GetSize())
            continue;
        bool same = true;
        for (int i = 0; i < rec->GetCases().GetSize() && same; ++i) {
            const CCase* a = cf->GetCases().GetCase(i);
            const CCase* b = rec->GetCases().GetCase(i);
            same = a && b && a->GetCaseName() == b->GetCaseName();
        }
        if (same)
            return cf.get();
    }
    return nullptr;
}

// Takes ownership of rec. If a record with replaceNumber exists it is deleted and rec takes its
// number and place; otherwise rec is appended under the next free number, not under replaceNumber.
// Numbers of removed records are not given out again: with the counter at 4, removing record 2 and
// adding one yields 4.
int CConditionList::AddCF(SCF* rec, int, int replaceNumber) {
    if (!rec)
        return -1;
    if (replaceNumber >= 1) {
        for (auto& cf : m_aCF) {
            if (cf->m_nNumber == replaceNumber) {
                rec->m_nNumber = replaceNumber;
                cf.reset(rec);
                return replaceNumber;
            }
        }
    }
    rec->m_nNumber = m_nNextCF++;
    m_aCF.emplace_back(rec);
    return rec->m_nNumber;
}

int CConditionList::AddCF(double C, double phi) {
    auto* rec = new SCF;
    rec->m_dC = C;
    rec->m_dFai = phi;
    return AddCF(rec, 2, -1);
}

// Passes ownership to the caller, who must delete the record or add it again. RemoveCFbyIndex does
// the same.
SCF* CConditionList::RemoveCF(int number) {
    for (size_t i = 0; i < m_aCF.size(); ++i)
        if (m_aCF[i]->m_nNumber == number)
            return RemoveCFbyIndex(static_cast<int>(i));
    return nullptr;
}

SCF* CConditionList::RemoveCFbyIndex(int i) {
    if (i < 0 || i >= GetCFSize())
        return nullptr;
    SCF* rec = m_aCF[i].release();
    m_aCF.erase(m_aCF.begin() + i);
    return rec;
}

// The remaining records keep their numbers and the counter is not set back, so references by
// number stay good.
void CConditionList::DisposeCFlist() {
    m_aCF.erase(
        std::remove_if(m_aCF.begin(), m_aCF.end(), [](const auto& cf) { return !cf || cf->IsEmpty(); }),
        m_aCF.end());
}

void CConditionList::DeleteAllCF() {
    m_aCF.clear();
    m_nNextCF = 1;
}

double CConditionList::GetC(int number) const {
    const SCF* cf = GetCF(number);
    return cf ? cf->m_dC : DVK_NODATA;
}

double CConditionList::GetF(int number) const {
    const SCF* cf = GetCF(number);
    return cf ? cf->m_dFai : DVK_NODATA;
}

int CConditionList::GetRevCaseCount(int id) const {
    const SCF* cf = GetCF(id);
    return cf ? cf->GetCases().GetSize() : 0;
}

QString CConditionList::GetRevCaseName(int id, int i) const {
    const SCF* cf = GetCF(id);
    const CCase* c = cf ? cf->GetCases().GetCase(i) : nullptr;
    return c ? c->GetCaseName() : QString();
}

// Turns a stored case name back into one of the open cases. Null means the record or case is
// missing, has no name, or is not open.
CCase* CConditionList::GetRevCasePtr(int id, int i, const std::vector<CCase*>& openCases) const {
    const QString name = GetRevCaseName(id, i);
    if (name.isEmpty())
        return nullptr;
    for (CCase* c : openCases)
        if (c && c->GetCaseName() == name)
            return c;
    return nullptr;
}

// Moves the records and their counter away and starts an empty list numbered from 1. With the
// counter at 8, new records get 1, 2 and so on until RestoreCFlist brings 8 back. Only one list is
// held aside; records left there earlier are deleted.
void CConditionList::SetAsideCFlist() {
    m_aCFAside.swap(m_aCF);
    m_aCF.clear();
    m_nNextCFAside = m_nNextCF;
    m_nNextCF = 1;
}

// Deletes the records made since SetAsideCFlist and returns to the earlier ones with their
// numbering.
void CConditionList::RestoreCFlist() {
    m_aCF.swap(m_aCFAside);
    m_aCFAside.clear();
    m_nNextCF = m_nNextCFAside;
}

// --- serialisation ---

void CConditionList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeBody(ar);
        return;
    }
    // read into a fresh list; this one changes only when the whole block was read
    CConditionList fresh(FALSE);
    fresh.SerializeBody(ar);
    // Polygon pointers are set from the property IDs here, once the whole property list has been
    // read.
    fresh.BindStratumProps();
    Swap(fresh);
}

// One routine writes and reads, so the two directions cannot drift apart.
void CConditionList::SerializeBody(CArchive& ar) {
    // The document version decides which blocks below exist, so it must be set before this call,
    // both when reading and when writing.
    const int ver = QuorGetDocVer();
    int schema = kListSchema;
    Int(ar, schema);
    if (schema != kListSchema)
        throw CArchiveException(CArchiveException::badSchema, "unknown condition-list layout");
    String(ar, m_strSiteName);
    String(ar, m_strLineName);
    String(ar, m_strNote);
    for (double* v : {&m_dXmin, &m_dXmax, &m_dYmax, &m_dYmin, &m_dGridX, &m_dGridY, &m_dLabelX, &m_dLabelY})
        Double(ar, *v);
    Int(ar, m_nGridMode);
    // Shapes carry no kind in the stream; the array they are read into determines it. The order of
    // the shape kinds is therefore part of the format.
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k) {
        CShapeArray& arr = m_aShapes[k];
        if (ar.IsStoring()) {
            ar.WriteCount(arr.GetSize());
            // A null entry is stored as a presence flag alone, so later shapes keep their indices
            // after loading.
            for (CShape* s : arr)
                if (DvkSer::Presence(ar, s != nullptr))
                    s->Serialize(ar);
        } else {
            const int32_t n = ar.ReadCount(kMaxShapes);
            for (int32_t i = 0; i < n; ++i) {
                std::unique_ptr<CShape> s(DvkSer::Presence(ar, false) ? CreateShapeOfKind(k) : nullptr);
                if (s)
                    s->Serialize(ar);
                arr.Add(s.release());
            }
        }
    }
    if (ar.IsStoring()) {
        ar.WriteCount(m_aProps.size());
        for (const auto& p : m_aProps)
            if (DvkSer::Presence(ar, p != nullptr))
                p->Serialize(ar);
    } else {
        const int32_t n = ar.ReadCount(kMaxProps);
        // Null properties are kept as well, because polygons refer to properties by position and a
        // skipped entry would shift all later IDs.
        for (int32_t i = 0; i < n; ++i) {
            std::unique_ptr<CStratumProp> p(DvkSer::Presence(ar, false) ? new CStratumProp : nullptr);
            if (p)
                p->Serialize(ar);
            m_aProps.push_back(std::move(p));
        }
    }
    // Data older than this version lacks the block, and the members keep the values the fresh list
    // was constructed with.
    if (ver >= DocVer::strength) {
        for (int i = 0; i < 2; ++i) {
            Double(ar, m_dSpecC[i]);
            Double(ar, m_dSpecFai[i]);
        }
        Int(ar, m_nNextCF);
        if (ar.IsStoring()) {
            ar.WriteCount(m_aCF.size());
            for (const auto& cf : m_aCF)
                cf->Serialize(ar);
        } else {
            const int32_t n = ar.ReadCount(kMaxCF);
            for (int32_t i = 0; i < n; ++i) {
                auto cf = std::make_unique<SCF>();
                cf->Serialize(ar);
                // The counter was read before the records, so each number can be checked against
                // it. With a counter of 5, numbers 1 to 4 are accepted, each once; a number at or
                // above the counter would later be given out a second time.
                CArchive::Check(cf->m_nNumber < m_nNextCF && !GetCF(cf->m_nNumber),
                                "bad C-phi record number");
                m_aCF.push_back(std::move(cf));
            }
        }
    }
    if (ver >= DocVer::crackStrength) {
        for (int i = 0; i < 2; ++i) {
            Double(ar, m_dCrackC[i]);
            Double(ar, m_dCrackFai[i]);
        }
        Int(ar, m_nNorimen);
    }
    // These checks throw while the values are still in the temporary list, so a bad value does not
    // reach the current one.
    if (ar.IsLoading()) {
        CArchive::Check(m_nGridMode >= 0 && m_nGridMode <= 2, "bad grid mode");
        CArchive::Check(m_nNorimen >= 0 && m_nNorimen <= 2, "bad slope direction");
        CArchive::Check(m_nNextCF >= 1, "bad C-phi numbering");
    }
}
