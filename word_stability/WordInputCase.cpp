// The input-data chapters of a case's Word reports: "入力座標･ボーリング" (slip surface with the
// topography and water level, stratum lines, borings) and "荷重･地質･指定強度" (loads, stratum
// properties, specified strengths). The merged coordinate rows come from the stability calculator,
// the load lists, depth rows and column sets from the printed twins (print_stability/PrnInputTables).
#include "WordStable.h"

#include "PrnInputTables.h"
#include "PrnStable.h"
#include "WordInputRows.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "WordOutputServer.h"
#include "Site.h"

#include <algorithm>
#include <vector>

using namespace prninput;
using namespace wordinput;

namespace {

// Asks the case for its active shapes of the kind and keeps those whose dynamic type is T, so null
// entries and shapes of another class drop out; a null case gives an empty vector. The result
// holds bare pointers, so it must not outlive the shapes themselves.
template <class T> std::vector<const T*> ActiveOf(CConditionList* list, const CCase* c, int kind) {
    std::vector<const T*> out;
    if (!c)
        return out;
    CShapeArray shapes;
    c->GetShapeActiveList(kind, list, &shapes);
    for (const CShape* s : shapes)
        if (const T* t = dynamic_cast<const T*>(s))
            out.push_back(t);
    return out;
}

} // namespace

// The slip-surface chapter starts where the report stands; the other two are tested before their
// page break, so a case without borings gets no empty page at the end.
void CWordStable::WordInpZahyo() {
    WordInpSuberi();
    CShapeArray* lines =
        Site().pConditionList ? Site().pConditionList->GetShapeArrayPtr(SHAPE_STRATUMLINE) : nullptr;
    // A lone stratum line needs at least two points to get the chapter. With two or more lines the
    // points are not looked at here; WordInpTisLine drops the empty ones. The lines are those of
    // the whole condition list, not the case's active shapes.
    if (lines && (lines->GetSize() > 1 ||
                  (lines->GetSize() == 1 && lines->GetAt(0) && lines->GetAt(0)->GetSize() > 1))) {
        WordPageBreak();
        WordInpTisLine();
    }
    // The same filter as in WordInpBoring, so the break is never followed by a chapter that
    // returns at once.
    if (!ActiveOf<CSpBoring>(Site().pConditionList, m_pCase, SHAPE_BORING).empty()) {
        WordPageBreak();
        WordInpBoring();
    }
}

// Two layouts: normally one table merged by x, one row per entry of calc.m_inpZahyo; for
// overhanging ground separate tables for topography, slip surface and water level. The calculator
// gets site, view, case and mode before MakeInpZahyo fills the rows.
void CWordStable::WordInpSuberi() {
    CPrnStable calc;
    calc.Attach(Site(), GetView(), nullptr, nullptr);
    calc.SetCase(m_pCase);
    calc.SetPrintMode(m_nWordMode);
    calc.MakeInpZahyo();
    CShape* topo = m_pCase ? m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, Site().pConditionList) : nullptr;
    CShape* water = m_pCase ? m_pCase->GetActiveShape(SHAPE_WATERLEVEL, Site().pConditionList) : nullptr;
    auto* slide =
        m_pCase ? dynamic_cast<CSpSlideFace*>(m_pCase->GetActiveShape(SHAPE_SLIDEFACE, Site().pConditionList))
                : nullptr;
    if (topo && topo->IsVerticalOverhung()) {
        // one table per shape: the merge by x cannot show an overhanging ground
        WordInpShapeZahyo(topo);
        const int n = slide ? slide->GetSize() : 0;
        if (n == 0)
            return;
        const int c = SlideColumns(n);
        // Rows rounded up so that every point has a cell: 7 points in 3 column sets need (7 + 2) /
        // 3 = 3 rows.
        const int r = (n + c - 1) / c;
        // The table moves to a new page when its rows and 5 more lines would pass kPage. With 30
        // lines used, 6 rows still stay (30 + 6 + 5 = 41) and 7 do not.
        if (m_nWordLine + r + 5 > kPage)
            WordPageBreak();
        else
            WordBlock(kSpace2, 1);
        const QString family = QStringLiteral("ＺＰ＿ＩｄｖＳｕｂｅｒｉ＿");
        SetWordField(QStringLiteral("Ｓｈａｐｅ"), Name(slide->GetName()));
        // The first head is the block numbered c + 2 and counts 3 lines; the head repeated after a
        // page break is numbered c and counts 2. For c = 3 these are blocks 5 and 3.
        WordBlock(family + Z(c + 2) + QStringLiteral("＿ＨＥＡＤ"), 3);
        for (int k = 0; k < r; ++k) {
            if (m_nWordLine + 1 > kPage - 1) {
                NewPageUnder(m_job, family + Z(c) + QStringLiteral("＿ＨＥＡＤ"), 2);
            }
            SetPointRow(m_job, *slide, c, r, k, 33, true);
            WordBlock(family + Z(c) + QStringLiteral("＿ＤＡＴＡ"), 1);
        }
        if (water)
            WordInpShapeZahyo(water);
        return;
    }
    // The three shape names are set once, before the loop. The head repeated on later pages shows
    // them too, so no row may reuse these fields. A missing shape leaves its caption empty.
    SetWordField(QStringLiteral("ｓｔｒＹｔ"), topo ? Name(topo->GetName()) : QString());
    SetWordField(QStringLiteral("ｓｔｒＹｗ"), water ? Name(water->GetName()) : QString());
    SetWordField(QStringLiteral("ｓｔｒＹｓ"), slide ? Name(slide->GetName()) : QString());
    // the head: the title "■ 入力座標" and the two rows of column captions
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＺａｈｙｏ＿ＨＥＡＤ");
    WordBlock(head, 4);
    for (int i = 0; i < calc.m_inpZahyo.GetSize(); ++i) {
        const CPrnInpZahyoPoint* row = calc.m_inpZahyo.GetAt(i);
        SetWordField(QStringLiteral("Ｎｏ"), Whole(i + 1));
        // A height the merged row does not have at this x holds the missing value and comes out as
        // an empty cell.
        SetWordField(QStringLiteral("Ｘ"), Fixed(row->m_dX, 33));
        SetWordField(QStringLiteral("Ｙｔ"), Fixed(row->m_dYt, 34));
        SetWordField(QStringLiteral("Ｙｗ"), Fixed(row->m_dYw, 34));
        SetWordField(QStringLiteral("Ｙｓ"), Fixed(row->m_dYs, 34));
        // Emptied for each row, because they are filled further down only under a condition;
        // otherwise the text of an earlier slip-surface point could stay in the row.
        SetWordField(QStringLiteral("ａｒｃＴｙｐｅ"), QString());
        SetWordField(QStringLiteral("Ｓｔｒｅｎｇｔｈ"), QString());
        // Style and strength belong to a point of the slip surface, so the row must have a surface
        // height and a point index other than -1.
        if (row->m_dYs != kNone && row->m_nSlideIndex != -1 && slide) {
            SetWordField(QStringLiteral("ａｒｃＴｙｐｅ"), Name(slide->GetStyleString(row->m_nSlideIndex)));
            SetWordField(QStringLiteral("Ｓｔｒｅｎｇｔｈ"),
                         StrengthTypeText(slide->GetStrengthType(row->m_nSlideIndex)));
        }
        if (m_nWordLine + 1 > kPage - 1) {
            NewPageUnder(m_job, head, 4);
        }
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＺａｈｙｏ＿ＤＡＴＡ"), 1);
    }
}

// A null or empty shape writes nothing, not even its name. The points run down each column set
// before the next one starts.
void CWordStable::WordInpShapeZahyo(CShape* shape) {
    const int n = shape ? shape->GetSize() : 0;
    if (n == 0)
        return;
    const int c = ShapeColumns(n);
    const int r = (n + c - 1) / c;
    // At the top of a page no gap is written; elsewhere the table gets 2 lines of gap, or a new
    // page when its rows and those 2 lines would pass kPage.
    if (m_nWordLine != 0) {
        if (m_nWordLine + r + 2 > kPage)
            WordPageBreak();
        else
            WordLineGap(2);
    }
    const QString name = QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿ＮＡＭＥ");
    const QString head = QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿") + Z(c) + QStringLiteral("＿ＨＥＡＤ");
    SetWordField(QStringLiteral("Ｓｈａｐｅ"), Name(shape->GetName()));
    WordBlock(name);
    WordBlock(head, 2);
    for (int k = 0; k < r; ++k) {
        SetPointRow(m_job, *shape, c, r, k, 34, false);
        // The row's fields are already set here, so they have to survive the break and the
        // repeated head. Name and head together count 2 lines, as at the start of the table.
        if (m_nWordLine + 1 > kPage - 1) {
            WordPageBreak();
            WordBlock(name);
            WordBlock(head);
            m_nWordLine = 2;
        }
        WordBlock(QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿") + Z(c) + QStringLiteral("＿ＤＡＴＡ"), 1);
    }
}

// Writes the stratum lines side by side, three to a table. Null and empty lines are left out
// first, so the groups have no gaps.
void CWordStable::WordInpTisLine() {
    std::vector<const CShape*> lines;
    if (CShapeArray* a =
            Site().pConditionList ? Site().pConditionList->GetShapeArrayPtr(SHAPE_STRATUMLINE) : nullptr)
        for (const CShape* s : *a)
            if (s && s->GetSize() > 0)
                lines.push_back(s);
    const int count = static_cast<int>(lines.size());
    // Seven lines give three tables of 3, 3 and 1 lines; m is the number in the current one.
    for (int k = 0; k * 3 < count; ++k) {
        const int m = std::min(3, count - 3 * k);
        if (k > 0) {
            WordLineGap(2);
            if (m_nWordLine + 1 > kPage - 1)
                WordPageBreak();
        }
        int rows = 0;
        for (int j = 0; j < m; ++j) {
            SetWordField(QStringLiteral("Ｎａｍｅ") + Z(j + 1), Name(lines[3 * k + j]->GetName()));
            // The longest line of the group decides the number of rows.
            rows = std::max(rows, lines[3 * k + j]->GetSize());
        }
        if (k == 0)
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿９"), 2);
        // The block numbers follow from the lines in the group: for m = 1, 2, 3 the heads are 0,
        // 3, 6 and the data rows 1, 4, 7.
        const QString head = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿ＨＥＡＤ＿") + Z(3 * m - 3);
        WordBlock(head, 2);
        for (int p = 0; p < rows; ++p) {
            if (m_nWordLine + 1 > kPage - 1) {
                NewPageUnder(m_job, head, 2);
            }
            SetWordField(QStringLiteral("Ｎｏ"), Whole(p + 1));
            for (int j = 0; j < m; ++j) {
                // A line shorter than the longest has no point p any more; its cells are set to
                // empty texts so that they do not keep the previous row's coordinates.
                const CDPoint* pt = p < lines[3 * k + j]->GetSize() ? lines[3 * k + j]->GetAt(p) : nullptr;
                SetWordField(QStringLiteral("Ｘ") + Z(j + 1), pt ? Cut(pt->x, 33) : QString());
                SetWordField(QStringLiteral("Ｙ") + Z(j + 1), pt ? Cut(pt->y, 34) : QString());
            }
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓＬｉｎｅ＿ＤＡＴＡ＿") + Z(3 * m - 2), 1);
        }
    }
}

void CWordStable::WordInpBoring() {
    const auto borings = ActiveOf<CSpBoring>(Site().pConditionList, m_pCase, SHAPE_BORING);
    if (borings.empty())
        return;
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＨＥＡＤ");
    WordBlock(head, 3);
    const auto row = [&](bool first) {
        if (m_nWordLine + 1 > kPage) {
            NewPageUnder(m_job, head, 3);
        }
        WordBlock(first ? QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ１")
                        : QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ２"),
                  1);
    };
    for (const CSpBoring* b : borings) {
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(b->GetName()));
        SetWordField(QStringLiteral("Ｘ"), Fixed(b->m_dX, 33));
        SetWordField(QStringLiteral("Ｙ"), Fixed(b->m_aValues[0], 34));
        SetWordField(QStringLiteral("Ｄｅｐｔｈ"), Fixed(b->m_dDepth, 34));
        // Emptied first for a boring without depth entries, which still gets one row with its name
        // and position.
        SetWordField(QStringLiteral("ｅｖ"), QString());
        SetWordField(QStringLiteral("Ｐｒｏｐ"), QString());
        const auto depths = BoringDepths(*b);
        bool first = true;
        for (const auto& [d, v] : depths) {
            SetWordField(QStringLiteral("ｅｖ"), Fixed(v, 34));
            SetWordField(QStringLiteral("Ｐｒｏｐ"), BoringDepthName(d));
            row(first);
            first = false;
        }
        if (depths.empty())
            row(true);
    }
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＦＯＯＴ"), 1);
}

// Writes up to three chapters, each only when it has data: loads, stratum properties, specified
// strengths. The gap comes after the test, so a skipped chapter leaves no blank line.
void CWordStable::WordInpKajyu() {
    const auto gap = [this] {
        // With 34 lines used a one-line gap is written (34 + 6 = 40); from 35 on the chapter
        // starts a new page.
        if (m_nWordLine + 6 < kPage)
            WordLineGap(1);
        else
            WordPageBreak();
    };
    if (!ActiveOf<CSpOverLoad>(Site().pConditionList, m_pCase, SHAPE_OVERLOAD).empty()) {
        gap();
        WordInpKajyuModes();
    }
    const auto* topo =
        m_pCase ? dynamic_cast<CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, Site().pConditionList))
                : nullptr;
    // WordInpTisou writes its head before it looks at the number of polygons, so an empty polygon
    // list has to be stopped here.
    if (topo && topo->GetPolyArray() && topo->GetPolyArray()->GetSize() > 0) {
        gap();
        WordInpTisou();
    }
    const CConditionList* list = Site().pConditionList;
    // One entered value out of the four is enough; the others appear as empty fields.
    if (list && (list->m_dSpecC[0] != kNone || list->m_dSpecFai[0] != kNone || list->m_dSpecC[1] != kNone ||
                 list->m_dSpecFai[1] != kNone)) {
        gap();
        WordInpStrength();
    }
}

// Quake 0 writes the ordinary tables, 2 the seismic ones and 1 both, distributed loads before
// concentrated ones. For quake 1 the order is distributed ordinary, distributed seismic,
// concentrated ordinary, concentrated seismic.
void CWordStable::WordInpKajyuModes() {
    const long g = m_pCase ? m_pCase->GetQuake() : 0;
    for (int kind : {0, 1}) {
        if (g == 0 || g == 1)
            WordInpKajyuTable(kind, 0);
        if (g == 1 || g == 2)
            WordInpKajyuTable(kind, 1);
    }
}

void CWordStable::WordInpKajyuTable(int kind, int seismic) {
    WordLoadTable(
        m_job,
        ListLoads(ActiveOf<CSpOverLoad>(Site().pConditionList, m_pCase, SHAPE_OVERLOAD), kind, seismic), kind,
        seismic, false);
}

// Writes all strata in one table, closes it with the γw line, and then repeats those with UseCoef
// in a second table for their coefficient and height.
void CWordStable::WordInpTisou() {
    const auto* topo =
        m_pCase ? dynamic_cast<CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, Site().pConditionList))
                : nullptr;
    CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    if (!polys)
        return;
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿０");
    WordBlock(head, 3);
    const int n = polys->GetSize();
    std::vector<const CSpStratum*> coef;
    std::vector<int> coefIndex;
    for (int i = 0; i < n; ++i) {
        const auto* st = dynamic_cast<const CSpStratum*>(polys->GetAt(i));
        if (!st)
            continue;
        // the last row stays on the page of the γw line
        if (m_nWordLine + 1 > kPage - 1 || (i == n - 1 && m_nWordLine + 2 > kPage - 1)) {
            // Reached at 40 used lines for any row and at 39 for the last polygon, whose row and
            // γw line would otherwise be parted.
            NewPageUnder(m_job, head, 3);
        }
        // The number is the polygon's position, so a skipped entry leaves a gap in the numbering
        // instead of shifting the strata after it.
        SetWordField(QStringLiteral("Ｎｏ"), Whole(i + 1));
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(st->GetPropString(0)));
        SetWordField(QStringLiteral("Ｇｅｏｌｏｇｙ"), Name(st->GetPropString(1)));
        SetWordField(QStringLiteral("γｔ"), Cut(st->GetPropValue(3), 16));
        SetWordField(QStringLiteral("γｓａｔ"), Cut(st->GetPropValue(2), 15));
        SetWordField(QStringLiteral("Ｃ"), Fixed(st->GetPropValue(5), 3));
        SetWordField(QStringLiteral("φ"), Fixed(st->GetPropValue(4), 10));
        // tanφ is worked out from the same property value 4 as φ; it is not a property of its own.
        SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(st->GetPropValue(4), true));
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿１"), 1);
        if (st->UseCoef()) {
            coef.push_back(st);
            // The position is kept so that the second table shows the stratum under the number it
            // has in the first.
            coefIndex.push_back(i);
        }
    }
    SetWordField(QStringLiteral("γｗ"), Cut(CCase::GetGanmaW(), 38));
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿７"), 1);
    if (coef.empty())
        return;
    if (m_nWordLine + 6 < kPage)
        WordLineGap(2);
    else
        WordPageBreak();
    const QString coefHead = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿９");
    WordBlock(coefHead, 3);
    for (size_t k = 0; k < coef.size(); ++k) {
        if (m_nWordLine + 1 > kPage - 1) {
            NewPageUnder(m_job, coefHead, 3);
        }
        SetWordField(QStringLiteral("Ｎｏ"), Whole(coefIndex[k] + 1));
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(coef[k]->GetPropString(0)));
        SetWordField(QStringLiteral("Ｇｅｏｌｏｇｙ"), Name(coef[k]->GetPropString(1)));
        SetWordField(QStringLiteral("Ｃｏｅｆ"), Cut(coef[k]->GetPropValue(6), 39));
        SetWordField(QStringLiteral("Ｈｅｉｇｈｔ"), Cut(coef[k]->GetPropValue(7), 38));
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿１０"), 1);
    }
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿１２"), 1);
}

// Without a condition list all four values are the missing value, so the block is written with
// empty fields.
void CWordStable::WordInpStrength() {
    const CConditionList* list = Site().pConditionList;
    SetWordField(QStringLiteral("Ｃ１"), Fixed(list ? list->m_dSpecC[0] : kNone, 3));
    SetWordField(QStringLiteral("φ１"), Fixed(list ? list->m_dSpecFai[0] : kNone, 10));
    SetWordField(QStringLiteral("Ｃ２"), Fixed(list ? list->m_dSpecC[1] : kNone, 3));
    SetWordField(QStringLiteral("φ２"), Fixed(list ? list->m_dSpecFai[1] : kNone, 10));
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿３"), 4);
}
