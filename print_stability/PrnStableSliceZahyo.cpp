// The slice coordinate list of the stability report: for every slice boundary from left to right its x,
// ground, water-level and slip-surface heights, the heights of the stratum boundaries on it, the shape
// and strength of the slip surface under the slice and the slice's centroid.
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

QString StrengthText(int type) {
    switch (type) {
    case 0: return QStringLiteral("逆算");
    case 1: return QStringLiteral("逆算C=0");
    case 2: return QStringLiteral("地層値");
    case 3: return QStringLiteral("地層値C=0");
    case 4: return QStringLiteral("指定1");
    case 5: return QStringLiteral("指定2");
    default: return QString();
    }
}

QString ShapeName(const CCase* c, int kind) {
    const CShape* shape = c ? c->GetActiveShape(kind) : nullptr;
    return shape ? shape->GetName() : QString();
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

// The table of a list; slipName heads the slip-surface column.
static void PutZahyoTable(CPrnStable& w, const CSliceList& list, const QString& slipName) {
    const auto place = [&w](const char* block) {
        if (CInsAll3* engine = w.GetEngine())
            engine->SetPage(kForm, QLatin1String(block) == QLatin1String("4") ? 0 : 1, QString::fromLatin1(block));
    };
    const bool ponding = w.m_nCalcKind == CALC_PONDING && w.GetPrintMode() == 1;
    const auto putHead = [&] {
        w.SetItem(12, ShapeName(w.m_pCase, SHAPE_TOPOGRAPH));
        w.SetItem(13, ponding ? QStringLiteral("湛水標高") : ShapeName(w.m_pCase, SHAPE_WATERLEVEL));
        w.SetItem(14, slipName);
        place("0");
    };
    const auto newPage = [&](const char* foot) {
        place(foot);
        w.NewPage(0);
        putHead();
    };
    const CSliceCrack crack(list, w.m_nCalcKind);
    const int n = list.GetSize();
    putHead();
    int r = 0;
    for (int j = 0; j <= n; ++j) {
        if (crack.on && j > crack.c && j <= crack.e)
            continue;
        const CSlice* left = j > 0 ? list.GetSlicePtr(j - 1) : nullptr;
        const CSlice* own = j < n ? list.GetSlicePtr(j) : nullptr;
        bool rightOfLeft = j == n;
        if (j > 0 && j < n) {
            const int count = left->GetTisoCount();
            rightOfLeft = count > 0 && f8_45(left->GetTisoHtRight(count - 1), 0.001) == 0.0;
        }
        const CSlice& side = rightOfLeft ? *left : *own;
        const double x = rightOfLeft ? side.GetRightX() : side.GetLeftX();
        const auto point = [&](int k) { return rightOfLeft ? side.GetPointRight(k) : side.GetPointLeft(k); };
        double water = rightOfLeft ? side.GetWaterLevRight() : side.GetWaterLevLeft();
        const double slip = rightOfLeft ? side.GetRightBottomY() : side.GetLeftBottomY();
        if (w.m_nCalcKind == CALC_PONDING && rightOfLeft && water < side.GetLeftBottomY() &&
            water < side.GetRightBottomY())
            water = CPrnDVK::kNoData;
        const int count = side.GetTisoCount();

        QString number;
        CPrnDVK::FormatNum(crack.on && j > crack.c ? j + 1 - (crack.e - crack.c) : j + 1, 4, 0, number, 0);
        w.SetItem(1, RoundPlus(x, 8, 33));
        w.SetItem(2, RoundPlus(point(0).y, 8, 34));
        w.SetItem(3, RoundBlank(water, 8, 34));
        w.SetItem(4, RoundPlus(slip, 8, 34));
        w.SetItem(7, QString());
        if (own) {
            const bool head = list.IsGroupHead(j);
            w.SetItem(0, number);
            w.SetItem(5, head ? (own->GetArcFlag() ? QStringLiteral("円弧") : QStringLiteral("直線"))
                              : QStringLiteral(" 〃 "));
            w.SetItem(6, head ? StrengthText(own->GetStrengthType()) : QStringLiteral("  〃   "));
            w.SetItem(8, QString());   // the slices keep no boring of their own
            const dvkcalc::CDPoint2 g = own->TotalJuushin();
            w.SetItem(10, RoundPlus(g.x, 8, 33));
            w.SetItem(11, RoundPlus(g.y, 8, 34));
        } else {
            for (int f : {0, 5, 6, 8, 10, 11})
                w.SetItem(f, QString());
        }
        if (r + count > kRows) {
            newPage("5");
            r = 0;
        }
        int l = 0;
        bool waterSkipped = false;
        for (int k = 1; k < count; ++k) {
            const double y = point(k).y;
            // the water level splits the layer it crosses; that point is no stratum boundary (a
            // height summed from the layers may differ from the level by rounding)
            if (!waterSkipped && PrnPresent(water) && std::abs(y - water) < 1e-6) {
                waterSkipped = true;
                continue;
            }
            ++l;
            w.SetItem(7, RoundPlus(y, 8, 34));
            if (r > kRows) {
                newPage(l == 1 ? "5" : "3");
                r = 0;
            }
            if (l == 1) {
                place("4");
                place("1");
            } else {
                place("2");
            }
            ++r;
        }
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
    PutZahyoTable(*this, *calc.list, ShapeName(m_pCase, SHAPE_SLIDEFACE));
}

void CPrnStable::PutSliceZahyoNewmark() {
    WithNewmarkSlices(*this, [this](CSliceList& list) { PutZahyoTable(*this, list, QStringLiteral("変化後円弧")); });
}
