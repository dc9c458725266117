// The slice coordinate list of the stability report: for every slice boundary from left to right its x,
// ground, water-level and slip-surface heights, the heights of the stratum boundaries on it, the shape
// and strength of the slip surface under the slice and the slice's centroid. The boundaries
// (MakeSliceZahyoRows) serve the Word table too (word_stability/WordSliceZahyo.cpp).
#include "PrnInputTables.h"
#include "PrnStableSlice.h"

#include "ConditionList.h"
#include "Henkan.h"
#include "InsAll3.h"
#include "Shapes.h"

#include <cmath>

using slicetext::RoundBlank;

namespace {

const QString kForm = QStringLiteral("SliceZahyo.zfm");
constexpr int kRows = 35;

QString RoundPlus(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatRoundBlank(v, width, cls, -CPrnDVK::kNoData, s, 1);
    return s;
}

} // namespace

void CPrnStable::PrintSliceZahyo() {
    if (!BeginSliceItem(*this, QStringLiteral("スライス座標一覧")))
        return;
    if (m_pNewmark)
        PutSliceZahyoNewmark();
    else
        PutSliceZahyo();
}

// Yields one row per boundary, so n slices give n + 1 rows less those inside the merged range.
// With n = 10, crack.c = 3 and crack.e = 5, boundaries 4 and 5 are left out and 9 rows remain.
// groupHead is called with the index of the slice to the right of the boundary.
std::vector<CSliceZahyoRow> MakeSliceZahyoRows(const CSliceList& list, int calcKind,
                                               const std::function<bool(int)>& groupHead) {
    std::vector<CSliceZahyoRow> rows;
    const CSliceCrack crack(list, calcKind);
    const int n = list.GetSize();
    if (n == 0)
        return rows; // no slice, no boundary (a slip surface that cuts no ground)
    for (int j = 0; j <= n; ++j) {
        if (crack.on && j > crack.c && j <= crack.e)
            continue;
        const CSlice* left = j > 0 ? list.GetSlicePtr(j - 1) : nullptr;
        const CSlice* own = j < n ? list.GetSlicePtr(j) : nullptr;
        // A boundary can be read from the slice on its left or on its right. The last one has no
        // slice on its right. An inner one is read from the left slice when that slice's lowest
        // layer thins out to zero height there, at the 0.001 step of f8_45.
        bool rightOfLeft = j == n;
        if (j > 0 && j < n) {
            const int count = left->GetTisoCount();
            rightOfLeft = count > 0 && f8_45(left->GetTisoHtRight(count - 1), 0.001) == 0.0;
        }
        // own is null just at j == n, where rightOfLeft is true, so the reference is bound to an
        // existing slice in both cases.
        const CSlice& side = rightOfLeft ? *left : *own;
        const auto point = [&](int k) { return rightOfLeft ? side.GetPointRight(k) : side.GetPointLeft(k); };
        CSliceZahyoRow row;
        row.boundary = j;
        row.x = rightOfLeft ? side.GetRightX() : side.GetLeftX();
        row.top = point(0).y;
        row.water = rightOfLeft ? side.GetWaterLevRight() : side.GetWaterLevLeft();
        row.bottom = rightOfLeft ? side.GetRightBottomY() : side.GetLeftBottomY();
        // For ponding, a water level beneath both ends of the slice's base is turned into no data,
        // which also switches off the water test in the loop below.
        if (calcKind == CALC_PONDING && rightOfLeft && row.water < side.GetLeftBottomY() &&
            row.water < side.GetRightBottomY())
            row.water = CPrnDVK::kNoData;
        row.layers = side.GetTisoCount();
        bool waterSkipped = false;
        // Point 0 is the ground, so the strata start at 1. With 4 layers the points 1 to 3 are
        // looked at, and if one of them is the water level two heights remain. Only the first
        // match is dropped, so a stratum boundary at the same height as the water still gets its
        // line.
        for (int k = 1; k < row.layers; ++k) {
            const double y = point(k).y;
            // the water level splits the layer it crosses; that point is no stratum boundary
            if (!waterSkipped && PrnPresent(row.water) && std::abs(y - row.water) < 1e-6) {
                waterSkipped = true;
                continue;
            }
            row.strata.push_back(y);
        }
        // The last boundary has no slice to its right. It keeps hasSlice at its default, and the
        // writer blanks the slice columns for it.
        if (own) {
            row.hasSlice = true;
            row.number = crack.Number(j);
            row.afterCrack = crack.on && j > crack.e;
            row.groupHead = groupHead(j);
            row.arc = own->GetArcFlag() != 0;
            row.strengthType = own->GetStrengthType();
            row.boring = QString(); // the slices keep no boring of their own
            row.centroid = own->TotalJuushin();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Without a case, or without an active shape of the kind, a heading is empty. For ponding in print
// mode 1 the water column gets a fixed heading instead of the water level shape's name.
CSliceZahyoNames SliceZahyoNames(const CCase* c, int calcKind, int printMode) {
    const auto name = [c](int kind) {
        const CShape* shape = c ? c->GetActiveShape(kind) : nullptr;
        return shape ? shape->GetName() : QString();
    };
    const bool ponding = calcKind == CALC_PONDING && printMode == 1;
    return {name(SHAPE_TOPOGRAPH), ponding ? QStringLiteral("湛水標高") : name(SHAPE_WATERLEVEL),
            name(SHAPE_SLIDEFACE)};
}

// The table of a list; slipName heads the slip-surface column.
static void PutZahyoTable(CPrnStable& w, const CSliceList& list, const QString& slipName) {
    const auto place = [&w](const char* block) {
        if (CInsAll3* engine = w.GetEngine())
            engine->SetPage(kForm, QLatin1String(block) == QLatin1String("4") ? 0 : 1,
                            QString::fromLatin1(block));
    };
    const CSliceZahyoNames names = SliceZahyoNames(w.m_pCase, w.m_nCalcKind, w.GetPrintMode());
    const auto putHead = [&] {
        w.SetItem(12, names.ground);
        w.SetItem(13, names.water);
        w.SetItem(14, slipName);
        place("0");
    };
    // The caller chooses the foot block according to where the break falls, and the headings are
    // set again because the new page opens with block 0.
    const auto newPage = [&](const char* foot) {
        place(foot);
        w.NewPage(0);
        putHead();
    };
    const auto rows =
        MakeSliceZahyoRows(list, w.m_nCalcKind, [&list](int j) { return list.IsGroupHead(j) != 0; });
    putHead();
    int r = 0;
    for (const CSliceZahyoRow& row : rows) {
        QString number;
        CPrnDVK::FormatNum(row.number, 4, 0, number, 0);
        w.SetItem(1, RoundPlus(row.x, 8, 33));
        w.SetItem(2, RoundPlus(row.top, 8, 34));
        w.SetItem(3, RoundBlank(row.water, 8, 34));
        // The water height can be kNoData, so it goes through RoundBlank, unlike the other heights
        // here.
        w.SetItem(4, RoundPlus(row.bottom, 8, 34));
        w.SetItem(7, QString());
        if (row.hasSlice) {
            w.SetItem(0, number);
            w.SetItem(5, row.groupHead ? (row.arc ? QStringLiteral("円弧") : QStringLiteral("直線"))
                                       : QStringLiteral(" 〃 "));
            w.SetItem(6, row.groupHead ? prninput::StrengthTypeText(row.strengthType)
                                       : QStringLiteral("  〃   "));
            w.SetItem(8, row.boring);
            w.SetItem(10, RoundPlus(row.centroid.x, 8, 33));
            w.SetItem(11, RoundPlus(row.centroid.y, 8, 34));
        } else {
            // The slice columns are blanked explicitly, so that the values set for the preceding
            // slice don't stand beside the last boundary.
            for (int f : {0, 5, 6, 8, 10, 11})
                w.SetItem(f, QString());
        }
        // Keeps a boundary's lines together: with r = 32 and 4 layers the sum is 36, over the 35
        // allowed, and a new page starts; with r = 31 it still fits.
        if (r + row.layers > kRows) {
            newPage("5");
            r = 0;
        }
        int l = 0;
        for (double y : row.strata) {
            ++l;
            w.SetItem(7, RoundPlus(y, 8, 34));
            if (r > kRows) {
                newPage(l == 1 ? "5" : "3");
                r = 0;
            }
            // The first stratum shares its line with the boundary's own values, through blocks 4
            // and 1. Later strata add a line with block 2. A break before the first closes the
            // page with block 5, one in the middle of the strata with block 3.
            if (l == 1) {
                place("4");
                place("1");
            } else {
                place("2");
            }
            ++r;
        }
        // A boundary without strata still needs its one line, with field 7 left empty from above;
        // otherwise its coordinates would be missing from the list.
        if (l == 0) {
            if (r > kRows) {
                newPage("5");
                r = 0;
            }
            place("4");
            place("1");
            ++r;
        }
    }
    place("3");
}

void CPrnStable::PutSliceZahyo() {
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, nullptr);
    if (!calc)
        return;
    PutZahyoTable(*this, *calc.list, SliceZahyoNames(m_pCase, m_nCalcKind, m_nPrintMode).slip);
}

void CPrnStable::PutSliceZahyoNewmark() {
    // The slip column gets a fixed heading here, where PutSliceZahyo takes the name of the case's
    // slip surface.
    WithNewmarkSlices(*this,
                      [this](CSliceList& list) { PutZahyoTable(*this, list, QStringLiteral("変化後円弧")); });
}
