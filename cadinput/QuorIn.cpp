// The C interface of the model: test call, reset, case records, site loading, shape queries,
// polygon, node and link queries and the building operations.
#include "Z_QuorIn.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "QuorInModel.h"
#include "QuorInText.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SiteFile.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "MessageBox.h"

#include <QtCore/QFile>

#include <cstddef>
#include <cstring>

// Z_QuorIn_GetCasePac fills this record by byte offset, so its layout must not shift. Three
// 82-byte texts end at 246 and two bytes pad to 248; the last int at 320 ends at 324, which leaves
// no tail padding to a multiple of 8.
static_assert(sizeof(Z_QuorIn_CasePac) == 324 && offsetof(Z_QuorIn_CasePac, areaLeft) == 248 &&
              offsetof(Z_QuorIn_CasePac, gammaW) == 312 && offsetof(Z_QuorIn_CasePac, repeatCase) == 320);
// Two 42-byte names end at 84, and the 64 bytes copied from there run to 148, the full size.
// useCoef at 144 is thus the last four bytes of that block.
static_assert(sizeof(Z_QuorIn_TisoProperty) == 148 && offsetof(Z_QuorIn_TisoProperty, colour) == 84 &&
              offsetof(Z_QuorIn_TisoProperty, useCoef) == 144);

namespace {
CQuorInModel& M() {
    return QuorInModel();
}

// memcpy lets a value land at any offset without regard to alignment. The width written is that of
// T, which is why integers go through Put<int32_t>: it fixes four bytes whatever the getter
// returns.
template <typename T> void Put(void* rec, std::size_t offset, T value) {
    std::memcpy(static_cast<char*>(rec) + offset, &value, sizeof value);
}

// The range test relies on the enum values between SHAPE_TOPOGRAPH and SHAPE_SLIDEFACE; a kind
// inserted between them becomes queryable too.
bool IsQueryKind(int kind) {
    return (kind >= SHAPE_TOPOGRAPH && kind <= SHAPE_SLIDEFACE) || kind == SHAPE_STRATUM;
}

// The shapes a query of this kind sees in the selected case (not owned), false when refused.
bool QueryList(int kind, CShapeArray& out) {
    if (!IsQueryKind(kind))
        return false;
    CCase* cs = M().SelectedCase();
    if (!cs)
        return false;
    // Strata are the polygons of the active topography, not entries of the case's active list.
    // Without a polygon set the query is refused, which Z_QuorIn_GetShapeCount reports as -1
    // rather than 0.
    if (kind == SHAPE_STRATUM) {
        CShapeArray* polys = M().PolygonSet();
        if (!polys)
            return false;
        out = *polys;
        return true;
    }
    cs->GetShapeActiveList(kind, M().pConditionList.get(), &out);
    return true;
}

// The index is a position in the list QueryList gives, not a row of the condition list. The shape
// stays the model's, so the pointer outlives the local list and callers must not delete it.
CShape* QueryShape(int kind, int index) {
    CShapeArray list;
    if (!QueryList(kind, list) || index < 0 || index >= list.GetSize())
        return nullptr;
    return list.GetAt(index);
}

// Fills at most capacity entries but returns the shape's full point count, so a caller can detect
// a cut. With 10 points and capacity 4, four entries are written and 10 is returned. A capacity of
// 0 still needs non-null xs and ys.
int CopyCoordinates(int kind, int index, double* xs, double* ys, int* styles, int* strengthTypes,
                    int capacity) {
    CShape* s = QueryShape(kind, index);
    if (!s || !xs || !ys || capacity < 0)
        return -1;
    const int n = s->GetSize();
    const int m = std::min(n, capacity);
    for (int i = 0; i < m; ++i) {
        const CDPoint* p = s->GetAt(i);
        // A missing point is written as DVK_NODATA instead of being skipped, so entry i still
        // belongs to point i.
        xs[i] = p ? p->x : DVK_NODATA;
        ys[i] = p ? p->y : DVK_NODATA;
    }
    // Styles and strength types exist for slide faces alone; for other shapes both arrays are left
    // untouched. Either pointer may be null.
    if (auto* face = dynamic_cast<CSpSlideFace*>(s); face && face->WhatKind() == SHAPE_SLIDEFACE)
        for (int i = 0; i < m; ++i) {
            if (styles)
                styles[i] = static_cast<int>(face->GetStyle(i));
            if (strengthTypes)
                strengthTypes[i] = static_cast<int>(face->GetStrengthType(i));
        }
    return n;
}

// The node list: the distinct vertices of the reversed polygons, exact comparison, at most 500.
// -1 without condition list or case; 0 without active topography or polygon set.
int BuildNodes(std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    if (!M().SelectedCase())
        return -1;
    CShapeArray* polys = M().PolygonSet();
    if (!polys)
        return 0;
    for (CShape* poly : *polys) {
        if (!poly)
            continue;
        // RevCopy hands over a new shape that is freed here. Node numbers follow the reversed
        // vertex order, so changing the direction would renumber the nodes.
        std::unique_ptr<CShape> rev(poly->RevCopy());
        for (int i = 0; i < rev->GetSize(); ++i) {
            const CDPoint* p = rev->GetAt(i);
            if (!p)
                continue;
            bool found = false;
            // A corner shared by two polygons becomes one node only if both hold equal
            // coordinates. Two unit squares with a common side give 6 nodes from 8 vertices, but a
            // tiny rounding difference in one corner would make 7.
            for (std::size_t k = 0; k < xs.size() && !found; ++k)
                found = xs[k] == p->x && ys[k] == p->y;
            if (!found) {
                xs.push_back(p->x);
                ys.push_back(p->y);
                // The limit ends the whole walk, so vertices after the 500th node get no number
                // and LinkShape finds no match for them.
                if (static_cast<int>(xs.size()) == kQuorInNodeMax)
                    return kQuorInNodeMax;
            }
        }
    }
    return static_cast<int>(xs.size());
}

// Writes for each point of shape the index of the first node with the same coordinates; points
// without one are left as they are. Returns the shape's point count.
int LinkShape(const CShape& shape, int* nodeIndex) {
    // Nodes are rebuilt on each call, not taken from the model's node cache. The array must have
    // room for every point of the shape, and a caller who wants to recognise unmatched points must
    // fill it beforehand, as CachedLink does with -1.
    std::vector<double> xs, ys;
    BuildNodes(xs, ys);
    for (int i = 0; i < shape.GetSize(); ++i) {
        const CDPoint* p = shape.GetAt(i);
        if (!p)
            continue;
        for (std::size_t k = 0; k < xs.size(); ++k)
            if (xs[k] == p->x && ys[k] == p->y) {
                nodeIndex[i] = static_cast<int>(k);
                break;
            }
    }
    return shape.GetSize();
}

CShape* BlankShape(int row) {
    // SelectedCase is checked although the shape comes from the condition list, so blank queries
    // are refused until a case is selected.
    if (!M().pConditionList || !M().SelectedCase() || row < 0)
        return nullptr;
    return M().pConditionList->GetShape(SHAPE_SLIDEFACE, row);
}

// One row of a link cache: rebuilt while its count is 0; -1 for a row outside the cache.
int CachedLink(std::array<std::vector<int>, kQuorInLinkRows>& cache, int row, int col, int rows,
               int (*link)(int, int*)) {
    if (row < 0 || row >= rows || row >= kQuorInLinkRows)
        return -1;
    std::vector<int>& r = cache[row];
    // The link function is called twice: with null it returns the count, then it fills the row. A
    // five-point polygon gives five entries of -1, and those still -1 afterwards are points
    // without a node. A count of 0 or less leaves the row empty, so the next call tries again.
    if (r.empty()) {
        const int n = link(row, nullptr);
        if (n > 0) {
            r.assign(n, -1);
            link(row, r.data());
        }
    }
    return col >= 0 && col < static_cast<int>(r.size()) ? r[col] : -1;
}
} // namespace

extern "C" {

// The buffer needs 18 bytes: 17 characters and the terminator, which sizeof includes.
int Z_QuorIn_Test(char* out) {
    if (!out)
        return 0;
    static const char text[] = "Z_QuorIn.dll Test";
    std::memcpy(out, text, sizeof text);
    return 1;
}

// Must run before Z_QuorIn_AddShape or Z_QuorIn_AddPrePolygon can work on a fresh model, since it
// makes the condition list and the pre-polygon array they require.
void Z_QuorIn_Init(void) {
    M().Init();
}

void Z_QuorIn_Exit(void) {
    M().Reset();
}

// Leaves the record untouched when no case is selected. A selected case implies a condition list,
// so the dereference below needs no check of its own.
void Z_QuorIn_GetCasePac(Z_QuorIn_CasePac* out) {
    CCase* cs = M().SelectedCase();
    if (!out || !cs)
        return;
    const CConditionList& list = *M().pConditionList;
    char* rec = reinterpret_cast<char*>(out);
    QuorInCopyText(rec + 0, 82, cs->GetCaseName());
    QuorInCopyText(rec + 82, 82, list.m_strLineName);
    QuorInCopyText(rec + 164, 82, list.m_strNote);
    Put(rec, 248, list.m_dXmin);
    Put(rec, 256, list.m_dXmax);
    Put(rec, 264, list.m_dYmax);
    Put(rec, 272, list.m_dYmin);
    Put<int32_t>(rec, 280, CUnitFilter::IsEnableSIUnit());
    Put<int32_t>(rec, 284, CSliceList::m_bEnRegDist);
    Put(rec, 288, CSliceList::m_regDist);
    Put<int32_t>(rec, 296, CCase::GetNU0());
    Put<int32_t>(rec, 300, CConditionList::GetFitWtoG());
    Put<int32_t>(rec, 304, cs->GetIsBunbo());
    Put(rec, 312, CCase::GetGanmaW());
    Put<int32_t>(rec, 320, cs->IsRepeatCaseSetting());
}

void Z_QuorIn_GetMainName(char* out) {
    if (out && M().pConditionList)
        QuorInCopyText(out, Z_QUORIN_TEXT_MAX, M().pConditionList->m_strSiteName);
}

// The polygon number is the one Z_QuorIn_FindPolygon returns. Returns 0 on success and -1 on
// refusal, unlike the queries that answer 1 and 0; a polygon without a property is refused as
// well.
int Z_QuorIn_GetTisoProperty(Z_QuorIn_TisoProperty* out, int polygon) {
    CShapeArray* polys = M().PolygonSet();
    if (!out || !polys || polygon < 0 || polygon >= polys->GetSize())
        return -1;
    auto* st = dynamic_cast<CSpStratum*>(polys->GetAt(polygon));
    CStratumProp* prop = st ? st->GetPropPtr() : nullptr;
    if (!prop)
        return -1;
    char* rec = reinterpret_cast<char*>(out);
    QuorInCopyText(rec + 0, 42, prop->m_strName);
    QuorInCopyText(rec + 42, 42, prop->m_strSoilName);
    const std::array<uint8_t, 64> words = prop->GetWords();
    std::memcpy(rec + 84, words.data(), words.size());
    return 0;
}

int Z_QuorIn_Load(const char* path) {
    if (!path || !*path)
        return 0;
    const QString file = QFile::decodeName(QByteArray(path));
    CSiteReadRules rules;
    rules.bAcceptNewerVersion = true;
    rules.bApplySiteSettings = false;
    rules.bKeepStoredMinimumDist = true;
    CSiteData site;
    // The results of the file are not used; they go into a site of this library's own.
    CSite results;
    // The file is read into local objects first, so a failed load returns before the current model
    // is touched.
    if (!LoadSiteFile(file, site, results, nullptr, nullptr, rules))
        return 0;
    CQuorInModel& m = M();
    // The old cases refer to the condition list and must be gone before the move assignment below
    // frees it.
    m.cases.clear();
    m.arcCases.clear();
    m.pConditionList = std::move(site.pConditionList);
    m.pRepeatList = std::move(site.pRepeatList);
    for (CSiteCase& c : site.cases) {
        // The impounded-water and countermeasure objects of a case are dropped here.
        c.pTaisakukou.reset();
        c.pTansuiArc.reset();
        // Both vectors grow in the same step, so a case and its arc case keep the same index.
        m.cases.push_back(std::move(c.pCase));
        m.arcCases.push_back(std::move(c.pArcCase));
    }
    return 1;
}

int Z_QuorIn_GetShapeCount(int kind) {
    CShapeArray list;
    return QueryList(kind, list) ? list.GetSize() : -1;
}

int Z_QuorIn_GetShapeName(int kind, int index, char* out) {
    CShape* s = QueryShape(kind, index);
    if (!s || !out)
        return 0;
    QString name = s->GetName();
    // A stratum reports the soil name of its property; without a property it falls back to the
    // shape's own name.
    if (auto* st = dynamic_cast<CSpStratum*>(s); st && kind == SHAPE_STRATUM && st->GetPropPtr())
        name = st->GetPropPtr()->m_strSoilName;
    QuorInCopyText(out, Z_QUORIN_TEXT_MAX, name);
    return 1;
}

// No capacity is passed, so 1 << 30 stands in for unlimited and the arrays must hold all points.
// Z_QuorIn_GetShapeCount gives the number of shapes, not of points; the variant with a capacity of
// 0 returns the point count.
int Z_QuorIn_GetCoordinats(int kind, int index, double* xs, double* ys, int* styles) {
    return CopyCoordinates(kind, index, xs, ys, styles, nullptr, 1 << 30);
}

int Z_QuorIn_GetCoordinatsMax(int kind, int index, double* xs, double* ys, int* styles, int capacity) {
    return CopyCoordinates(kind, index, xs, ys, styles, nullptr, capacity);
}

int Z_QuorIn_GetSlideCoordinats(int kind, int index, double* xs, double* ys, int* styles,
                                int* strengthTypes) {
    return CopyCoordinates(kind, index, xs, ys, styles, strengthTypes, 1 << 30);
}

int Z_QuorIn_GetPolygonCount(void) {
    CShapeArray* polys = M().PolygonSet();
    return polys ? polys->GetSize() : 0;
}

int Z_QuorIn_GetPolyInner(int polygon, double* x, double* y) {
    CShapeArray* polys = M().PolygonSet();
    if (!polys || !x || !y || polygon < 0 || polygon >= polys->GetSize())
        return 0;
    CShape* s = polys->GetAt(polygon);
    // An area needs at least three points; with fewer, 0 is returned and x and y stay as they
    // were.
    if (!s || s->GetSize() <= 2)
        return 0;
    const CDPoint p = s->CalcInnerPoint();
    *x = p.x;
    *y = p.y;
    return 1;
}

int Z_QuorIn_FindPolygon(double x, double y) {
    CShapeArray* polys = M().PolygonSet();
    if (!polys)
        return -1;
    // The search runs from the last polygon to the first, so where polygons overlap the highest
    // index wins.
    for (int i = polys->GetSize() - 1; i >= 0; --i)
        if (CShape* s = polys->GetAt(i); s && s->PolyRgn(CDPoint(x, y)))
            return i;
    return -1;
}

int Z_QuorIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* xs, double* ys) {
    CShapeArray* polys = M().PolygonSet();
    if (!polys || !xs || !ys)
        return -1;
    // The segment starts with its two ends and collects the crossings with each polygon in turn. A
    // border shared by two polygons can yield the same crossing twice, hence the removal of points
    // closer than 0.00001. The caller must supply large enough arrays, as no capacity is passed.
    CShape seg;
    seg.Add(x1, y1);
    seg.Add(x2, y2);
    for (CShape* poly : *polys)
        if (poly)
            seg.InsCrossPoint(poly, false);
    seg.DelSamePoint(0.00001);
    for (int i = 0; i < seg.GetSize(); ++i) {
        xs[i] = seg.GetAt(i)->x;
        ys[i] = seg.GetAt(i)->y;
    }
    return seg.GetSize();
}

int Z_QuorIn_GetPolygonNodes(double* xs, double* ys) {
    if (!xs || !ys)
        return -1;
    std::vector<double> nx, ny;
    const int n = BuildNodes(nx, ny);
    // A result of -1 skips the loop and is passed on. The arrays should hold kQuorInNodeMax
    // entries, the most BuildNodes can give.
    for (int i = 0; i < n; ++i) {
        xs[i] = nx[i];
        ys[i] = ny[i];
    }
    return n;
}

int Z_QuorIn_GetNodeCount(void) {
    std::vector<double> nx, ny;
    return std::max(0, BuildNodes(nx, ny));
}

int Z_QuorIn_GetNode(int index, double* x, double* y) {
    CQuorInModel& m = M();
    // The first call fills the cache, even if its other arguments are then refused; later calls
    // reuse it until Reset clears the flag.
    if (!m.bNodeCache) {
        BuildNodes(m.nodeX, m.nodeY);
        m.bNodeCache = true;
    }
    if (!x || !y || index < 0 || index >= static_cast<int>(m.nodeX.size()))
        return 0;
    *x = m.nodeX[index];
    *y = m.nodeY[index];
    return 1;
}

int Z_QuorIn_GetPolygonLink(int polygon, int* nodeIndex) {
    CShapeArray* polys = M().PolygonSet();
    if (!polys || polygon < 0 || polygon >= polys->GetSize() || !polys->GetAt(polygon))
        return -1;
    // The indices follow the reversed polygon, the direction BuildNodes walks. With a null
    // nodeIndex just the count is returned, which is how CachedLink sizes its row.
    std::unique_ptr<CShape> rev(polys->GetAt(polygon)->RevCopy());
    if (!nodeIndex)
        return rev->GetSize();
    return LinkShape(*rev, nodeIndex);
}

int Z_QuorIn_GetPolygonLink_Blank(int row, int* nodeIndex) {
    CShape* s = BlankShape(row);
    if (!s)
        return -1;
    // The sign of the area decides the direction: an area of 12 is reversed, while -12 or 0 keeps
    // its order. All blanks are thus linked in the same sense.
    std::unique_ptr<CShape> copy(s->GetArea() > 0 ? s->RevCopy() : s->Clone());
    if (!nodeIndex)
        return copy->GetSize();
    return LinkShape(*copy, nodeIndex);
}

int Z_QuorIn_GetPolygonLink_Waterline(int* nodeIndex) {
    CCase* cs = M().SelectedCase();
    CShape* w = cs ? cs->GetActiveShape(SHAPE_WATERLEVEL, M().pConditionList.get()) : nullptr;
    if (!w)
        return -1;
    return nodeIndex ? LinkShape(*w, nodeIndex) : w->GetSize();
}

int Z_QuorIn_GetTikeiLink(int* nodeIndex) {
    CSpTopograph* t = M().ActiveTopograph();
    if (!t)
        return -1;
    std::vector<double> nx, ny;
    // Having a topography means a case is selected, so a result of 0 or less here means no
    // polygons yet. They are then built silently down to the stored model bottom and the nodes
    // counted again before linking.
    if (BuildNodes(nx, ny) <= 0) {
        Z_QuorIn_CreatePolygon(M().dModelBottom, 0);
        if (BuildNodes(nx, ny) <= 0)
            return 0;
    }
    return nodeIndex ? LinkShape(*t, nodeIndex) : t->GetSize();
}

int Z_QuorIn_GetLinkCount_Poly(int polygon) {
    return polygon >= 0 && polygon < Z_QuorIn_GetPolygonCount() ? Z_QuorIn_GetPolygonLink(polygon, nullptr)
                                                                : 0;
}

int Z_QuorIn_GetLink_Poly(int polygon, int col) {
    // The cache has kQuorInLinkRows rows, so polygon 50 and above give -1 here, while
    // Z_QuorIn_GetPolygonLink still serves them.
    return CachedLink(M().polyLinks, polygon, col, Z_QuorIn_GetPolygonCount(), Z_QuorIn_GetPolygonLink);
}

int Z_QuorIn_GetBlankCount(void) {
    if (!M().SelectedCase())
        return 0;
    return M().pConditionList->GetShapeSize(SHAPE_SLIDEFACE);
}

int Z_QuorIn_GetLinkCount_Blank(int row) {
    return row >= 0 && row < Z_QuorIn_GetBlankCount() ? Z_QuorIn_GetPolygonLink_Blank(row, nullptr) : 0;
}

int Z_QuorIn_GetLink_Blank(int row, int col) {
    return CachedLink(M().blankLinks, row, col, Z_QuorIn_GetBlankCount(), Z_QuorIn_GetPolygonLink_Blank);
}

int Z_QuorIn_GetLinkCount_Waterline(void) {
    const int n = Z_QuorIn_GetPolygonLink_Waterline(nullptr);
    return n < 0 ? 0 : n;
}

// Gives coordinates and returns the index itself, not a node number as the polygon and blank forms
// do.
int Z_QuorIn_GetLink_Waterline(int index, double* x, double* y) {
    CCase* cs = M().SelectedCase();
    CShape* w = cs ? cs->GetActiveShape(SHAPE_WATERLEVEL, M().pConditionList.get()) : nullptr;
    if (!w || !x || !y || index < 0 || index >= w->GetSize() || !w->GetAt(index))
        return -1;
    *x = w->GetAt(index)->x;
    *y = w->GetAt(index)->y;
    return index;
}

int Z_QuorIn_AddShape(int kind, int n, double* xs, double* ys) {
    CQuorInModel& m = M();
    if (!m.pConditionList || n < 0 || (n > 0 && (!xs || !ys)))
        return -1;
    std::unique_ptr<CShape> shape;
    switch (kind) {
    case SHAPE_TOPOGRAPH:
        shape = std::make_unique<CSpTopograph>();
        break;
    case SHAPE_STRATUMLINE:
        shape = std::make_unique<CSpStratumLine>();
        shape->SetName(QStringLiteral("地層境界"));
        break;
    case SHAPE_WATERLEVEL:
        shape = std::make_unique<CSpWaterLevel>();
        break;
    case SHAPE_STRATUM:
        shape = std::make_unique<CSpStratum>();
        break;
    default:
        return -1;
    }
    shape->SetSize(n);
    for (int i = 0; i < n; ++i)
        shape->SetAt(i, new CDPoint(xs[i], ys[i]));
    CConditionList& list = *m.pConditionList;
    int result;
    // A stratum polygon goes into the polygon set of topography 0, which is created empty if
    // absent. The result is then an index in that set, not a condition list row, so topography 0
    // is what gets activated below.
    if (kind == SHAPE_STRATUM) {
        auto* topo = dynamic_cast<CSpTopograph*>(list.GetShape(SHAPE_TOPOGRAPH, 0));
        if (!topo) {
            topo = new CSpTopograph;
            list.Add(topo);
        }
        if (!topo->GetPolyArray())
            topo->SetPolyArray(new CShapeArray);
        result = topo->GetPolyArray()->Add(shape.release());
    } else {
        result = list.Add(shape.release());
    }
    m.EnsureCase();
    // The case must first be resized to the enlarged condition list, so that it has an entry for
    // the new shape before SetActive addresses it. If cases exist but none is selected, the shape
    // is added without being activated.
    CCase* cs = m.SelectedCase();
    if (cs) {
        cs->AdjustDatasize(&list);
        // A case uses one topography and one water level, and every stratum line it is given.
        if (kind == SHAPE_STRATUM)
            cs->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        else
            cs->SetActive(kind, result, kind != SHAPE_STRATUMLINE);
    }
    return result;
}

int Z_QuorIn_AddPrePolygon(int n, double* xs, double* ys, Z_QuorIn_TisoProperty* property) {
    CQuorInModel& m = M();
    if (!m.pConditionList || !m.pPrePolygons || !property || n < 0 || (n > 0 && (!xs || !ys)))
        return -1;
    auto* poly = new CSpStratum;
    for (int i = 0; i < n; ++i)
        poly->Add(xs[i], ys[i]);
    auto* prop = new CStratumProp;
    const char* rec = reinterpret_cast<const char*>(property);
    prop->m_strName = QuorInReadText(rec, 42);
    prop->m_strSoilName = QuorInReadText(rec + 42, 42);
    std::array<uint8_t, 64> words;
    std::memcpy(words.data(), rec + 84, words.size());
    prop->SetWords(words);
    // The polygon and the condition list refer to the same property object, so a change to it
    // shows in both.
    poly->SetPropPtr(prop);
    m.pConditionList->AddStratumProp(prop);
    return m.pPrePolygons->Add(poly);
}

namespace {
int BuildPolygons(bool roundEdge, double bottom, int showMessage) {
    CQuorInModel& m = M();
    CSpTopograph* topo = m.ActiveTopograph();
    if (!topo)
        return -1;
    CShapeArray lines;
    lines.Add(topo);
    if (CShapeArray* strata = m.pConditionList->GetShapeArrayPtr(SHAPE_STRATUMLINE))
        for (CShape* s : *strata)
            lines.Add(s);
    // This is a static member, so the value also holds for later shape operations in the process.
    CShape::small_limit = 0.0;
    // The rounded-edge form closes the region at the drawing area's bottom.
    CShapeArray* polys = lines.CreatePolygon(roundEdge ? m.pConditionList->m_dYmin : bottom);
    // The result is stored even when it is null, so a failed build also removes the topography's
    // previous polygon set.
    topo->SetPolyArray(polys);
    if (!polys) {
        // Only the low byte of showMessage counts: 1 shows the message, 256 does not.
        if (!roundEdge && (showMessage & 0xFF))
            AfxMessageBox(QStringLiteral("CADデータからの地形取り込みができません"), MB_OK);
        return -1;
    }
    // Polygons built from lines carry no soil data; it is taken over from the pre-polygons, which
    // must therefore be added before this call.
    if (m.pPrePolygons && m.pPrePolygons->GetSize() > 0)
        polys->CopyStratumProp(m.pPrePolygons.get(), false);
    return polys->GetSize();
}
} // namespace

int Z_QuorIn_CreatePolygon(double bottom, int showMessage) {
    return BuildPolygons(false, bottom, showMessage);
}

int Z_QuorIn_CreatePolygon_RoundEdge(void) {
    return BuildPolygons(true, 0.0, 0);
}

// The returned draw object belongs to the model and is valid until the next call of this function
// or a reset.
void* Z_QuorIn_SetSlideShape(int n, double* xs, double* ys, int* styles) {
    if (n < 0 || (n > 0 && (!xs || !ys || !styles)))
        return nullptr;
    auto face = std::make_unique<CSpSlideFace>();
    face->SetSize(n);
    for (int i = 0; i < n; ++i) {
        face->SetAt(i, new CDPoint(xs[i], ys[i]));
        face->SetStyle(i, styles[i]);
    }
    M().SetSlideFace(std::move(face));
    return M().pSlideDrawObj.get();
}

int Z_QuorIn_GetSlidePointsCount(void) {
    return M().pSlideDrawObj ? M().pSlideDrawObj->GetSize() : -1;
}

int Z_QuorIn_GetSlidePoint(int index, double* x, double* y, int* isArc, double* arc) {
    CSlideDrawObj* obj = M().pSlideDrawObj.get();
    if (!obj || !x || !y || !isArc || index < 0 || index >= obj->GetSize() || !obj->GetAt(index))
        return 0;
    *x = obj->GetAt(index)->x;
    *y = obj->GetAt(index)->y;
    // isArc is required, arc is optional. When given, arc needs room for five doubles and is
    // written only for a point that lies on an arc.
    CArc* a = obj->GetArcFromPointIndex(index);
    *isArc = a ? 1 : 0;
    if (a && arc) {
        arc[0] = a->m_cx;
        arc[1] = a->m_cy;
        arc[2] = a->m_r;
        arc[3] = a->m_a0;
        arc[4] = a->m_a1;
    }
    return 1;
}

void Z_QuorIn_SetDefaultExt(const char* ext) {
    // A null ext clears the setting; otherwise reading stops at the terminator or after 256 bytes.
    M().strDefaultExt = ext ? QuorInReadText(ext, 256) : QString();
}

double Z_QuorIn_GetModelBottom(void) {
    return M().dModelBottom;
}

} // extern "C"
