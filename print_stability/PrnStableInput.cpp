// The input chapters of the stability report: the coordinates of the case's topography, water
// level and slip surface (merged by x, or one table per shape where the ground overhangs), the
// site's stratum lines and the case's borings; then the case's loads, the soil constants of the
// topography's strata and the specified strengths.
#include "PrnStable.h"

#include "PrnInputTables.h"

#include "ConditionList.h"
#include "Shapes.h"
#include "Site.h"

#include <algorithm>

using namespace prninput;

namespace {

const QString kInpZahyo = QStringLiteral("InpZahyo.zfm");
const QString kInpTisLine = QStringLiteral("InpTisLine.zfm");
const QString kInpBoring = QStringLiteral("InpBoring.zfm");
const QString kInpKajyu = QStringLiteral("InpKajyu.zfm");
const QString kInpTisou = QStringLiteral("InpTisou.zfm");

// The case's own condition list, else that of the report's site.
CConditionList* SiteList(const CCase* c, const CSite& site) {
    return c && c->GetConditionList() ? c->GetConditionList() : site.pConditionList;
}

// Gives null for a null case, so callers test the result before use.
CShape* Active(const CCase* c, int kind, const CSite& site) {
    return c ? c->GetActiveShape(kind, SiteList(c, site)) : nullptr;
}

// Collects the case's active shapes of one kind as type T. Entries that are null or of another
// class fail the cast and are dropped; a null case gives an empty list, which callers take as
// nothing to print.
template <class T> std::vector<const T*> ActiveList(const CCase* c, int kind, const CSite& site) {
    std::vector<const T*> out;
    CShapeArray shapes;
    if (c)
        c->GetShapeActiveList(kind, SiteList(c, site), &shapes);
    for (const CShape* s : shapes)
        if (const T* t = dynamic_cast<const T*>(s))
            out.push_back(t);
    return out;
}

// The stratum lines of the site that have at least one point.
std::vector<const CShape*> StratumLines(CConditionList* list) {
    std::vector<const CShape*> out;
    if (CShapeArray* lines = list ? list->GetShapeArrayPtr(SHAPE_STRATUMLINE) : nullptr)
        for (const CShape* s : *lines)
            if (s && s->GetSize() > 0)
                out.push_back(s);
    return out;
}

} // namespace

// The coordinate table comes first; stratum lines and borings follow on pages of their own, and
// the page is turned after the check so that a case without them gets no empty page.
void CPrnStable::PrintInpZahyo() {
    PutInpZahyo();
    CConditionList* list = SiteList(m_pCase, Site());
    CShapeArray* lines = list ? list->GetShapeArrayPtr(SHAPE_STRATUMLINE) : nullptr;
    // A single line needs two points to count as a line, while two or more lines pass whatever
    // their size.
    if (lines && (lines->GetSize() >= 2 ||
                  (lines->GetSize() == 1 && lines->GetAt(0) && lines->GetAt(0)->GetSize() >= 2))) {
        NewPage(0, 0);
        PutGyokan(1);
        PutInpTisLine();
    }
    if (!ActiveList<CSpBoring>(m_pCase, SHAPE_BORING, Site()).empty()) {
        NewPage(0, 0);
        PutGyokan(1);
        PutInpBoring();
    }
}

// Rebuilds m_inpZahyo from the topography, then the water level, then the slip surface. With
// ground at x = 0, 5, 10, water at 0, 10 and slip points at 5, 7, the first four points of water
// and slip but the last fill existing rows, x = 7 opens a new one, and the sort puts it between 5
// and 10.
void CPrnStable::MakeInpZahyo() {
    std::vector<std::unique_ptr<CPrnInpZahyoPoint>> rows;
    if (const CShape* topo = Active(m_pCase, SHAPE_TOPOGRAPH, Site()))
        for (int i = 0; i < topo->GetSize(); ++i)
            if (const CDPoint* p = topo->GetAt(i))
                rows.push_back(std::make_unique<CPrnInpZahyoPoint>(p->x, p->y, kNoData, kNoData, -1));
    // A point joins the first row of exactly its x that has no value of its shape yet; else it
    // opens a row of its own.
    auto merge = [&rows](const CShape* shape, bool slide) {
        if (!shape)
            return;
        for (int i = 0; i < shape->GetSize(); ++i) {
            const CDPoint* p = shape->GetAt(i);
            if (!p)
                continue;
            auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                // The comparison is exact, so points that differ by a rounding error get separate
                // rows. Asking for a free cell lets two points of equal x, as on a vertical step,
                // fill two rows instead of the second overwriting the first.
                return r->m_dX == p->x && (slide ? r->m_dYs : r->m_dYw) == kNoData;
            });
            if (it == rows.end()) {
                rows.push_back(std::make_unique<CPrnInpZahyoPoint>(p->x, kNoData, kNoData, kNoData, -1));
                // push_back may move the array and invalidate the old iterator, so it is taken
                // again from the end.
                it = rows.end() - 1;
            }
            if (slide) {
                (*it)->m_dYs = p->y;
                (*it)->m_nSlideIndex = i;
            } else {
                (*it)->m_dYw = p->y;
            }
        }
    };
    merge(Active(m_pCase, SHAPE_WATERLEVEL, Site()), false);
    merge(Active(m_pCase, SHAPE_SLIDEFACE, Site()), true);
    // by x; rows of equal x keep the order they were made in
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->m_dX < b->m_dX; });
    m_inpZahyo.RemoveAll();
    for (auto& row : rows)
        m_inpZahyo.Add(std::move(row));
}

// Prints the merged table, or separate tables for an overhanging ground. m_inpZahyo is refilled in
// both cases.
void CPrnStable::PutInpZahyo() {
    CShape* topo = Active(m_pCase, SHAPE_TOPOGRAPH, Site());
    CShape* water = Active(m_pCase, SHAPE_WATERLEVEL, Site());
    auto* slide = dynamic_cast<CSpSlideFace*>(Active(m_pCase, SHAPE_SLIDEFACE, Site()));
    MakeInpZahyo();
    if (topo && topo->IsVerticalOverhung()) {
        // one table per shape: the merge by x cannot show an overhanging ground
        PutIdvZahyo(topo);
        if (!slide || slide->GetSize() == 0)
            return;
        PutSlideTable(*this, slide);
        if (water)
            PutIdvZahyo(water);
        return;
    }
    SetItem(0, topo ? topo->GetName() : QString());
    SetItem(1, water ? water->GetName() : QString());
    SetItem(2, slide ? slide->GetName() : QString());
    PlaceBlock(kInpZahyo, QStringLiteral("0"));
    int k = 0;
    for (int j = 0; j < m_inpZahyo.GetSize(); ++j) {
        const CPrnInpZahyoPoint* row = m_inpZahyo.GetAt(j);
        SetItem(3, R0(j + 1, 5));
        SetItem(4, RB(row->m_dX, 8, 33));
        SetItem(5, RB(row->m_dYt, 12, 34));
        SetItem(6, RB(row->m_dYw, 12, 34));
        SetItem(7, RB(row->m_dYs, 12, 34));
        // Both texts are emptied for every row, since a row without a slip point would otherwise
        // keep those of the row before.
        SetItem(8, QString());
        SetItem(9, QString());
        // The index saved during the merge leads back to the slip surface, because the row's place
        // after sorting no longer matches the point's.
        if (row->m_dYs != kNoData && row->m_nSlideIndex != -1 && slide) {
            SetItem(8, slide->GetStyleString(row->m_nSlideIndex));
            SetItem(9, StrengthTypeText(slide->GetStrengthType(row->m_nSlideIndex)));
        }
        // k counts the rows on this page, so the break comes before the 37th. The head uses items
        // 0 to 2 and the row items 3 to 9, which is why the head can be repeated without setting
        // the row again.
        if (k > 35) {
            PlaceBlock(kInpZahyo, QStringLiteral("2"));
            NewPage(0, 0);
            PlaceBlock(kInpZahyo, QStringLiteral("0"));
            k = 0;
        }
        PlaceBlock(kInpZahyo, QStringLiteral("1"));
        ++k;
    }
    PlaceBlock(kInpZahyo, QStringLiteral("2"));
}

void CPrnStable::PutIdvZahyo(CShape* pShape) {
    PutShapeTable(*this, pShape);
}

// Sets the lines side by side in groups of up to three; seven lines give tables of three, three
// and one. A group is as long as its longest line.
void CPrnStable::PutInpTisLine() {
    // copies: the table works on its own lines whatever the site does meanwhile
    std::vector<CShape> lines;
    for (const CShape* s : StratumLines(SiteList(m_pCase, Site())))
        lines.emplace_back(*s);
    const int count = static_cast<int>(lines.size());
    for (int first = 0, s = 0; first < count; first += 3, ++s) {
        const int k = std::min(3, count - first);
        const QString head = QString::number(3 * (k - 1)), row = QString::number(3 * (k - 1) + 1),
                      foot = QString::number(3 * (k - 1) + 2);
        if (s > 0) {
            PutGyokan(2);
            if (IsShortOfSpace(2500))
                NewPage(0, 0);
        }
        int rows = 0;
        for (int r = 0; r < k; ++r) {
            SetItem(3 * r + 1, lines[first + r].GetName());
            rows = std::max(rows, lines[first + r].GetSize());
        }
        if (s == 0)
            PlaceBlock(kInpTisLine, QStringLiteral("9"));
        PlaceBlock(kInpTisLine, head);
        for (int j = 0; j < rows; ++j) {
            if (IsShortOfSpace(900)) {
                PlaceBlock(kInpTisLine, foot);
                NewPage(0, 0);
                PlaceBlock(kInpTisLine, head);
            }
            SetItem(0, N0(j + 1, 5));
            for (int r = 0; r < k; ++r) {
                const CShape& line = lines[first + r];
                // A line that has run out of points gives empty cells, which also clears the texts
                // left from the row above.
                const CDPoint* p = j < line.GetSize() ? line.GetAt(j) : nullptr;
                SetItem(3 * r + 2, p ? N(p->x, 8, 33) : QString());
                SetItem(3 * r + 3, p ? N(p->y, 8, 34) : QString());
            }
            PlaceBlock(kInpTisLine, row);
        }
        PlaceBlock(kInpTisLine, foot);
    }
}

void CPrnStable::PutInpBoring() {
    const auto borings = ActiveList<CSpBoring>(m_pCase, SHAPE_BORING, Site());
    if (borings.empty())
        return;
    // 36 rows to a page, counted from the head
    double top = m_dLine;
    // The callback shares top by reference and moves it after the repeated head; without that the
    // difference would stay above 35 and the page would turn again at the next call.
    PutBoringTable(
        *this, borings,
        [&] {
            if (m_dLine - top > 35) {
                NewPage(0, 0);
                PlaceBlock(kInpBoring, QStringLiteral("0"));
                top = m_dLine;
            }
        },
        true);
}

// Each part is printed just when it has content: active loads, strata in the topography's polygon
// array, and at least one of the four specified strengths.
void CPrnStable::PrintInpKajyuTisou() {
    if (!ActiveList<CSpOverLoad>(m_pCase, SHAPE_OVERLOAD, Site()).empty()) {
        PutGyokan(1);
        PutInpKajyu();
    }
    const auto* topo = dynamic_cast<const CSpTopograph*>(Active(m_pCase, SHAPE_TOPOGRAPH, Site()));
    if (topo && topo->GetPolyArray() && topo->GetPolyArray()->GetSize() > 0) {
        PutGyokan(1);
        PutInpTisou();
    }
    const CConditionList* list = SiteList(m_pCase, Site());
    if (list && (list->m_dSpecC[0] != kNoData || list->m_dSpecFai[0] != kNoData ||
                 list->m_dSpecC[1] != kNoData || list->m_dSpecFai[1] != kNoData)) {
        PutGyokan(1);
        PutInpStrength();
    }
}

// Orders the tables by load kind first and state second, so quake state 1 can give up to four.
// They share one row count, which lets a short table follow the last on the same page.
void CPrnStable::PutInpKajyu() {
    const long quake = m_pCase ? m_pCase->GetQuake() : 0;
    const bool ordinary = quake == 0 || quake == 1, seismic = quake == 1 || quake == 2;
    int rows = 0;
    for (int kind = 0; kind < 2; ++kind) {
        if (ordinary)
            PutInpKajyuTable(kind, 0, &rows);
        if (seismic)
            PutInpKajyuTable(kind, 1, &rows);
    }
}

// Prints the loads of one kind and state, or nothing at all when there are none. Without a shared
// counter the count starts at 0, as on a fresh page.
void CPrnStable::PutInpKajyuTable(int kind, int seismic, int* rows) {
    const auto listed = ListLoads(ActiveList<CSpOverLoad>(m_pCase, SHAPE_OVERLOAD, Site()), kind, seismic);
    const int n = static_cast<int>(listed.size());
    if (n == 0)
        return;
    int local = 0;
    int& counter = rows ? *rows : local;
    // A table that would not fit whole moves to a new page, counting two lines for its head. After
    // 20 lines, 13 loads give 35 and stay, 14 give 36 and move.
    if (counter > 0 && counter + n + 2 > 35) {
        NewPage(0, 0);
        counter = 0;
    } else if (counter > 0) {
        PutGyokan(2);
    }
    SetLoadHead(*this, seismic);
    PlaceBlock(kInpKajyu, LoadHeadBlock(kind));
    counter += 2;
    for (const CSpOverLoad* load : listed) {
        SetLoadRow(*this, *load);
        // A table longer than a page is still split here: the head counts 2, so 34 loads fill the
        // page and the 35th opens the next.
        if (counter >= 36) {
            PlaceBlock(kInpKajyu, LoadFootBlock(kind));
            NewPage(0, 0);
            // the repeated head shows the table's state and unit, then the row gets its own texts back
            SetLoadHead(*this, seismic);
            PlaceBlock(kInpKajyu, LoadHeadBlock(kind));
            SetLoadRow(*this, *load);
            counter = 2;
        }
        PlaceBlock(kInpKajyu, LoadRowBlock(kind));
        ++counter;
    }
    PlaceBlock(kInpKajyu, LoadFootBlock(kind));
    if (kind == 1)
        ++counter;
}

// Prints the soil constants and collects the strata with coefficients on the way, as their table
// can start after this one is closed.
void CPrnStable::PutInpTisou() {
    const auto* topo = dynamic_cast<const CSpTopograph*>(Active(m_pCase, SHAPE_TOPOGRAPH, Site()));
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    if (!polys)
        return;
    SetItem(8, m_strForceUnit);
    PlaceBlock(kInpTisou, QStringLiteral("0"));
    std::vector<CoefRow> coefRows;
    for (int i = 0; i < polys->GetSize(); ++i) {
        const auto* st = dynamic_cast<const CSpStratum*>(polys->GetAt(i));
        if (!st)
            continue;
        if (IsShortOfSpace(900)) {
            PlaceBlock(kInpTisou, QStringLiteral("2"));
            NewPage(0, 0);
            PlaceBlock(kInpTisou, QStringLiteral("0"));
        }
        // i is the polygon's index, so entries that are not strata leave a gap in the numbers
        // passed. The values go over in the order 3, 2, 5, 4, not by index, and must keep it to
        // land in their columns.
        SetTisouRow(*this, i, st->GetPropString(0), st->GetPropString(1), st->GetPropValue(3),
                    st->GetPropValue(2), st->GetPropValue(5), st->GetPropValue(4));
        PlaceBlock(kInpTisou, QStringLiteral("1"));
        if (st->UseCoef())
            coefRows.push_back(
                {i, st->GetPropString(0), st->GetPropString(1), st->GetPropValue(6), st->GetPropValue(7)});
    }
    PlaceBlock(kInpTisou, QStringLiteral("2"));
    // This value belongs to CCase as a whole and not to a stratum, so it stands once below the
    // table.
    SetItem(9, NB(CCase::GetGanmaW(), 6, 38));
    PlaceBlock(kInpTisou, QStringLiteral("7"));
    PutCoefTable(*this, coefRows);
}

// The two array places are printed as pairs of C and φ. Places without a value are passed on as
// kNoData, since one set value is enough for PrintInpKajyuTisou to call this; the block lies in
// the form of the loads.
void CPrnStable::PutInpStrength() {
    const CConditionList* list = SiteList(m_pCase, Site());
    SetItem(0, m_strForceUnit);
    SetItem(1, RB(list ? list->m_dSpecC[0] : kNoData, 8, 3));
    SetItem(2, RB(list ? list->m_dSpecFai[0] : kNoData, 8, 10));
    SetItem(3, RB(list ? list->m_dSpecC[1] : kNoData, 8, 3));
    SetItem(4, RB(list ? list->m_dSpecFai[1] : kNoData, 8, 10));
    PlaceBlock(kInpKajyu, QStringLiteral("3"));
}
