// The slice detail chapter of the stability report: every slice layer by layer with an aggregate row,
// then for each state the surcharge table with one row per load acting on a slice.
#include "PrnStableSliceDetail.h"

#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "InsAll3.h"
#include "Newmark.h"
#include "Shapes.h"
#include "Site.h"

#include <algorithm>
#include <cmath>

using namespace slicetext;

namespace {

const QString kDetailForm = QStringLiteral("SliceDetail.zfm");
const QString kKajuForm = QStringLiteral("SliceKaju.zfm");
const QString kDashWide = QStringLiteral("   －");

} // namespace

// Returns null without a finished Newmark result and its case, or when the arc after the movement
// can't be built. On the non-circle path the driver comes back even if no slice list was made, so
// a caller has to test the list as well as the pointer, as MakeSliceKajuTable does.
std::unique_ptr<CCalcDriver> CPrnStable::MakeNewmarkDriver() {
    // The slices after the movement need a Newmark result: a run on a circle gives the arc after the
    // movement (the mass turned by the rotation of the last step at rest), a run on the R/a surface of
    // a specified slip the case's own slices.
    if (!m_pNewmark || !m_pNewmark->HasResult() || !m_pNewmark->m_pCase)
        return nullptr;
    auto drv = std::make_unique<CCalcDriver>();
    if (m_pNewmark->m_result.m_bCircle) {
        CNewmarkTempData temp;
        if (!m_pNewmark->MakeCalcDriverAfterMoveEnko(*drv, m_pNewmark->m_result.m_steps.AfterMoveRotation(),
                                                     temp))
            return nullptr;
        return drv;
    }
    CCase* pCase = m_pNewmark->m_pCase;
    // The condition list held by the Newmark data wins over the site's, so the slices are rebuilt
    // under the conditions that belong to that data.
    CConditionList* list =
        m_pNewmark->m_pConditionList ? m_pNewmark->m_pConditionList : Site().pConditionList;
    drv->CreateCalc(pCase);
    drv->SetDataPtr(pCase, list);
    CSliceList* slices = drv->CreateSliceList();
    double fsN = kNoData, fsQ = kNoData, prN = kNoData, prQ = kNoData;
    // The safety factor calculation runs on the driver's slices, so it waits until the list
    // exists. The four results start as kNoData and are dropped here; what the caller gets is the
    // driver itself.
    if (slices)
        drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, pCase->m_dPlanFs, pCase->m_dPlanFsQuake, nullptr);
    return drv;
}

void CPrnStable::PrintSliceDetail() {
    if (!BeginSliceItem(*this, QStringLiteral("スライス詳細集計表")))
        return;
    if (m_pNewmark)
        PutSliceDetailNewmark();
    else
        PutSliceDetail();
    // The page with PutSlicePicExp follows only when at least one surcharge table was written; a
    // case whose states both lack a table ends after the detail table.
    if (ForEachKajuState(*m_pCase,
                         [this](int state, bool afterOther) { return PutSliceKaju(state, afterOther); })) {
        NewPage(0);
        PutSlicePicExp(false);
    }
}

// Quake value 0 asks for the ordinary table, 2 for the seismic one, 1 for both in that order;
// another value calls nothing and gives false. The second call receives what the first returned,
// not merely that it was tried: if the ordinary table was refused, the seismic one is told it
// comes first and starts its own page.
bool ForEachKajuState(const CCase& c, const std::function<bool(int, bool)>& table) {
    const long q = c.GetQuake();
    bool ordinary = false, seismic = false;
    if (q == 0 || q == 1)
        ordinary = table(0, false);
    if (q == 1 || q == 2)
        seismic = table(2, ordinary);
    return ordinary || seismic;
}

// Walks the slices once from left to right and carries the sums of the merged range along, so the
// range's total can be added at its last slice. The list must keep its slices in this order,
// because the range is entered at crack.c and closed at crack.e.
std::vector<CSliceDetailSlice> MakeSliceDetailRows(const CSliceList& list, int calcKind) {
    const CSliceCrack crack(list, calcKind);
    std::vector<CSliceDetailSlice> slices;
    double rangeArea = 0, rangeWidth = 0, rangeWeight = 0, rangeLeft = 0;
    for (int t = 0; t < list.GetSize(); ++t) {
        const CSlice& s = *list.GetSlicePtr(t);
        CSliceDetailSlice out;
        out.index = t;
        out.number = crack.Number(t);
        out.inRange = crack.IsCrackSlice(t);
        out.numbered = !out.inRange || t == crack.c;
        const int layers = s.GetTisoCount();
        // The arc part takes the index after the last layer. With 3 layers and the arc flag set,
        // parts is 4: indexes 0 to 2 become Layer rows, index 3 the Arc row, and a Total row
        // follows unless the slice is inside the merged range before its end.
        out.parts = layers + (s.GetArcFlag() ? 1 : 0);
        for (int k = 0; k < out.parts; ++k) {
            CSliceDetailRow row;
            row.kind = k < layers ? CSliceDetailRow::Layer : CSliceDetailRow::Arc;
            row.part = k;
            row.hang = s.IsHang(k);
            if (row.kind == CSliceDetailRow::Layer) {
                row.name = s.GetTisoName(k);
                row.soil = s.GetTishituName(k);
                row.moist = s.IsMoist(k);
                row.h1 = s.GetTisoHtLeft(k);
                row.h2 = s.GetTisoHtRight(k);
            }
            row.area = s.GetArea(k);
            row.gamma = s.GetGanma(nullptr, k, 0);
            row.weight = s.GetWeight(nullptr, k);
            out.rows.push_back(row);
        }
        if (out.inRange) {
            // The sums start afresh at the range's first slice, whose left depth is kept too: the
            // range's total shows that depth beside the right depth of its last slice, as if the
            // range were one wide slice.
            if (t == crack.c)
                rangeArea = rangeWidth = rangeWeight = 0, rangeLeft = s.GetDepthLeft();
            rangeArea += s.GetArea(-1);
            rangeWidth += s.GetWidth();
            rangeWeight += s.GetWeight(nullptr, -1);
        }
        // Index -1 asks for the figures of the whole slice. A slice in the range adds them to the
        // running sums and gets no total of its own until crack.e is reached, where the sums are
        // written instead.
        if (!out.inRange || t == crack.e) {
            CSliceDetailRow total;
            total.kind = CSliceDetailRow::Total;
            total.rangeTotal = out.inRange;
            total.h1 = out.inRange ? rangeLeft : s.GetDepthLeft();
            total.h2 = s.GetDepthRight();
            total.area = out.inRange ? rangeArea : s.GetArea(-1);
            total.width = out.inRange ? rangeWidth : s.GetWidth();
            total.weight = out.inRange ? rangeWeight : s.GetWeight(nullptr, -1);
            out.rows.push_back(total);
        }
        slices.push_back(std::move(out));
    }
    return slices;
}

// The detail table of a list; newmark: the limits of the Newmark variant.
static void PutDetailTable(CPrnStable& w, const CSliceList& list, bool newmark) {
    const auto place = [&w](const QString& block, int mode = 1) {
        if (CInsAll3* engine = w.GetEngine())
            engine->SetPage(kDetailForm, mode, block);
    };
    const int limit = newmark ? 40 : 38;
    const int extra = newmark ? 0 : 1;
    w.SetItem(9, w.m_strForceUnit);
    place(QStringLiteral("1"));
    int m = 0;
    for (const CSliceDetailSlice& slice : MakeSliceDetailRows(list, w.m_nCalcKind)) {
        const int k = slice.parts;
        const QString number = Int(slice.number, 3);
        // The number belongs on the row at half the part count. With 4 parts and a total, rows 0
        // to 4, that is row 2, the exact centre. With 3 parts, rows 0 to 3, it is row 1 and the
        // centre lies between rows 1 and 2, which is why odd counts are handled apart below.
        const int middle = k / 2;
        bool numberShown = !slice.numbered; // the merged range's later slices show none
        for (int e = 0; e < static_cast<int>(slice.rows.size()); ++e) {
            const CSliceDetailRow& row = slice.rows[static_cast<size_t>(e)];
            const bool aggregate = row.kind == CSliceDetailRow::Total;
            w.SetItem(0, e == middle && !numberShown ? number : QString());
            if (!aggregate) {
                const bool arc = row.kind == CSliceDetailRow::Arc;
                const QString moist =
                    arc ? QStringLiteral("円弧")
                        : (row.moist ? QStringLiteral("水位線より上") : QStringLiteral("水位線より下"));
                w.SetItem(1,
                          row.hang ? QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ") : (arc ? QStringLiteral("〃") : row.name));
                w.SetItem(2, arc ? kDashWide : Num(row.h1, 8, 19));
                w.SetItem(3, arc ? kDashWide : Num(row.h2, 8, 20));
                w.SetItem(4, NumBlank(row.area, 9, 1));
                w.SetItem(5, kDashWide);
                w.SetItem(6, NumBlank(row.gamma, 8, 15));
                w.SetItem(7, NumBlank(row.weight, 8, 32));
                w.SetItem(8, row.hang ? QString() : moist);
                w.SetItem(10, row.hang || arc ? QString() : row.soil);
            } else {
                w.SetItem(1, QStringLiteral("集計"));
                w.SetItem(2, Num(row.h1, 8, 19));
                w.SetItem(3, Num(row.h2, 8, 20));
                w.SetItem(4, Num(row.area, 9, 1));
                w.SetItem(5, newmark ? Num(row.width, 8, 5) : Round(row.width, 8, 5));
                w.SetItem(6, kDashWide);
                w.SetItem(7, Num(row.weight, 8, 32));
                w.SetItem(8, QString());
                w.SetItem(10, QString());
            }
            // A slice is moved whole to the next page if it doesn't fit. In the normal variant
            // with 3 parts, m = 34 gives 34 + 3 + 1 = 38 and it stays, while m = 35 gives 39 and
            // it moves. A slice with as many parts as the limit or more can't be kept together, so
            // it breaks only where m exceeds the limit.
            if (m > limit || (e == 0 && k < limit && m + k + extra > limit)) {
                place(QStringLiteral("6"));
                w.NewPage(0);
                w.SetItem(9, w.m_strForceUnit);
                place(QStringLiteral("1"));
                m = 0;
            }
            // For an odd part count the number goes out with block 3, and field 0 is emptied
            // afterwards so that block 2 doesn't print it a second time. numberShown has to be set
            // before the field is cleared, since the later test looks at the same field.
            if (k % 2 == 1 && m < limit) {
                if (!w.GetFields()->value(0).isEmpty())
                    numberShown = true;
                place(QStringLiteral("3"), 0);
                w.SetItem(0, QString());
            }
            if (aggregate)
                place(QStringLiteral("5"));
            // At m equal to the limit this is the last line of the page. If the slice's middle row
            // is still to come, the number is put here so that the slice isn't left unnumbered on
            // this page, and numberShown then keeps it from being repeated on the next one.
            if (m == limit && !numberShown && !slice.inRange)
                w.SetItem(0, number);
            if (!w.GetFields()->value(0).isEmpty())
                numberShown = true;
            place(QStringLiteral("2"));
            ++m;
            if (aggregate)
                place(QStringLiteral("4"));
        }
    }
    place(QStringLiteral("6"));
}

void CPrnStable::PutSliceDetail() {
    // calc has to stay alive until the table is written, because the rows are read through its
    // list pointer. When it tests false nothing is printed.
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, nullptr);
    if (calc)
        PutDetailTable(*this, *calc.list, false);
}

void CPrnStable::PutSliceDetailNewmark() {
    WithNewmarkSlices(*this, [this](CSliceList& list) { PutDetailTable(*this, list, true); });
}

// Gathers the valid loads of the case, picks the slices, and leaves early with ok still false as
// soon as a condition for the table fails. Only then does it build the rows, slice by slice and
// load by load, so PutSliceKaju can decide about the table before it touches the page.
CSliceKajuTable MakeSliceKajuTable(CPrnStable& w, int state) {
    CSliceKajuTable table;
    CCase* pCase = w.m_pCase;
    if (!pCase)
        return table;
    CConditionList* condList =
        pCase->GetConditionList() ? pCase->GetConditionList() : w.Site().pConditionList;
    CShapeArray shapes;
    pCase->GetShapeActiveList(SHAPE_OVERLOAD, condList, &shapes);
    std::vector<const CSpOverLoad*> loads;
    for (int i = 0; i < shapes.GetSize(); ++i) {
        const auto* load = dynamic_cast<const CSpOverLoad*>(shapes.GetAt(i));
        if (load && load->IsValidSettings())
            loads.push_back(load);
    }
    if (loads.empty())
        return table;

    // Both holders are declared outside the branch so that whichever one supplied the list still
    // exists while the loops below read it.
    std::unique_ptr<CCalcDriver> newmarkDrv;
    CSliceChapterCalc calc;
    CSliceList* list = nullptr;
    if (w.m_pNewmark) {
        newmarkDrv = w.MakeNewmarkDriver();
        list = newmarkDrv ? newmarkDrv->GetSliceList() : nullptr;
    } else {
        calc = MakeSliceChapterCalc(w, nullptr);
        list = calc.list;
    }
    if (!list || list->GetSize() == 0)
        return table;
    const int n = list->GetSize();
    // A concentrated load sitting right on the outer edge of the last slice is looked for in a
    // window of 1e-7 to either side of that edge. The row loop below repeats this window, so a
    // load accepted here can also get its row.
    const auto concentratedAtEnd = [](const CSpOverLoad* load, double xR) {
        return load->IsSyutyu() && load->IsInRange(xR - 1e-7, xR + 1e-7);
    };
    bool anyInRange = false;
    for (int l = 0; l < n && !anyInRange; ++l) {
        const CSlice& s = *list->GetSlicePtr(l);
        for (const CSpOverLoad* load : loads)
            anyInRange = anyInRange || load->IsInRange(s.GetLeftX(), s.GetRightX()) ||
                         (l == n - 1 && concentratedAtEnd(load, s.GetRightX()));
    }
    if (!anyInRange)
        return table;
    // CalcKaju has to run before IsKajuExist and GetKaju, which read the surcharge forces from the
    // list.
    list->CalcKaju(condList, pCase);
    if (!list->IsKajuExist(state))
        return table;
    table.ok = true;

    // GetKaju takes 0 or 1, while the tables use 0 and 2 for the state, so the seismic state 2
    // becomes 1 here.
    const int st = state == 0 ? 0 : 1;
    // the merged range as one slice: any merged range of the list counts here
    const CSliceCrack crack(*list, w.m_nCalcKind, false);
    double rangeSum[5] = {0, 0, 0, 0, 0};
    int numbered = -1;
    int rows = 0;
    const BOOL rightUpper = list->IsRightUpper();
    for (int l = 0; l < n; ++l) {
        const CSlice& s = *list->GetSlicePtr(l);
        CSliceKajuSlice out;
        out.index = l;
        out.number = crack.Number(l);
        out.width = s.GetWidth();
        const double theta = s.GetAlpha() / DVK_PI * 180.0;
        // The angle is turned from radians into degrees, so 0.5236 gives about 30. Values below
        // 0.0001 degrees become a plain zero, which keeps rounding residue and a stray minus sign
        // out of the table.
        out.thetaDeg = std::abs(theta) < 0.0001 ? 0.0 : theta;
        double own[5] = {0, 0, 0, 0, 0};
        s.GetKaju(st, own[0], own[1], own[2], own[3], own[4]);
        if (crack.IsCrackSlice(l)) {
            if (l == crack.c) {
                for (double& v : rangeSum)
                    v = 0;
                numbered = -1;
            }
            for (int f = 0; f < 5; ++f)
                rangeSum[f] += own[f];
            // The merged range shows its number at its first slice with a nonzero force, not
            // simply at crack.c, because a slice without load rows prints nothing and the number
            // would be lost with it.
            if (numbered < 0) {
                for (double v : own)
                    if (v != 0.0 && PrnPresent(v))
                        numbered = l;
            }
            out.numbered = l == numbered;
            out.unitEnd = l == crack.e;
        }
        for (const CSpOverLoad* load : loads) {
            if ((state == 0 && !load->m_bOrdinary) || (state != 0 && !load->m_bSeismic))
                continue;
            CSliceKajuRow row;
            row.distributed = load->IsBunpu();
            const bool onSlice =
                load->CalcQ(rightUpper, s.GetLeftX(), s.GetRightX(), s.GetWidth(), s.GetAlpha(), row.load);
            if (onSlice) {
                row.head = out.rows.empty();
                out.rows.push_back(row);
            }
            // a concentrated load at the end of the last slice, unless the slice's stretch has it already
            if (l == n - 1 && load->IsSyutyu() && !onSlice) {
                CSliceKajuRow end;
                end.pageTest = false;
                if (load->CalcQ(rightUpper, s.GetRightX() - 1e-7, s.GetRightX() + 1e-7, s.GetWidth(),
                                s.GetAlpha(), end.load)) {
                    end.head = out.rows.empty();
                    out.rows.push_back(end);
                }
            }
        }
        rows += static_cast<int>(out.rows.size());
        // The row count runs on through the merged range and is handed over at its end: three
        // merged slices with 1, 0 and 2 rows give unitRows 3 at the last. The sums come from
        // GetKaju, not from adding up the rows.
        if (out.unitEnd) {
            out.unitRows = rows;
            const double* sums = crack.IsCrackSlice(l) ? rangeSum : own;
            std::copy(sums, sums + 5, out.sums);
            rows = 0;
        }
        table.slices.push_back(std::move(out));
    }
    return table;
}

bool CPrnStable::PutSliceKaju(int state, bool afterOther) {
    const CSliceKajuTable table = MakeSliceKajuTable(*this, state);
    if (!table.ok)
        return false;
    m_strTitle = QStringLiteral("上載荷重集計表") +
                 (state == 0 ? QStringLiteral(" (常時)") : QStringLiteral(" (地震時)"));
    if (!afterOther) {
        NewPage(0);
    } else if (IsShortOfSpace(4200)) {
        NewPage(0);
    } else {
        // The second table continues on the same page when there is room. The case name setting is
        // switched to 0 for this one head and put back at once, so that later pages keep it.
        const int saved = m_nPrintCaseName;
        m_nPrintCaseName = 0;
        PutPageHead(0);
        m_nPrintCaseName = saved;
    }
    PutCaseMemo(0);
    SetItem(9, m_strForceUnit);
    PlaceBlock(kKajuForm, QStringLiteral("0"));
    for (const CSliceKajuSlice& slice : table.slices) {
        for (const CSliceKajuRow& row : slice.rows) {
            if (row.pageTest && IsShortOfSpace(1260)) {
                PlaceBlock(kKajuForm, QStringLiteral("5"));
                NewPage(0);
                PutGyokan(5);
                SetItem(9, m_strForceUnit);
                PlaceBlock(kKajuForm, QStringLiteral("0"));
            }
            SetItem(0, row.head && slice.numbered ? Int(slice.number, 3) : QString());
            SetItem(1, row.head ? RoundBlank(slice.width, 8, 5) : QString());
            SetItem(2, row.head ? RoundBlank(slice.thetaDeg, 7, 2) : QString());
            // The dashes go in first, then the fields that fit the load replace them: a
            // distributed load fills 4 and 5 and leaves 3 and 6 dashed, a concentrated one the
            // reverse. Fields 7 to 11 take the five forces in both cases.
            for (int f = 3; f <= 10; ++f)
                SetItem(f, kDashWide);
            const sKaju& k = row.load;
            if (row.distributed) {
                SetItem(4, Num(k.q1, 7, 39));
                SetItem(5, Num(k.q2, 7, 39));
            } else {
                SetItem(3, Num(k.Q, 7, 39));
                SetItem(6, Num(k.alpha, 7, 40));
            }
            const double v[5] = {k.Qh, k.QvN, k.QvT, k.QN, k.QT};
            for (int f = 0; f < 5; ++f)
                SetItem(7 + f, Num(v[f], 8, 32));
            PlaceBlock(kKajuForm, QStringLiteral("1"));
        }
        if (!slice.unitEnd)
            continue;
        // A total is worth a line only from two load rows on, since a single row already shows the
        // unit's load. One row gets just the closing block 3, and a unit without rows leaves no
        // trace.
        if (slice.unitRows >= 2) {
            PlaceBlock(kKajuForm, QStringLiteral("4"));
            SetItem(0, QString());
            SetItem(1, QStringLiteral("集計"));
            for (int f = 2; f <= 6; ++f)
                SetItem(f, QString());
            for (int f = 0; f < 5; ++f)
                SetItem(7 + f, Num(slice.sums[f], 8, 32));
            PlaceBlock(kKajuForm, QStringLiteral("2"));
            PlaceBlock(kKajuForm, QStringLiteral("3"));
        } else if (slice.unitRows == 1) {
            PlaceBlock(kKajuForm, QStringLiteral("3"));
        }
    }
    PlaceBlock(kKajuForm, QStringLiteral("5"));
    return true;
}
