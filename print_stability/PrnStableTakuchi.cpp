// The residential-land report's own chapters: per slice the moment arms, the resisting and the
// sliding moments about the centre of the active result's circle with the safety factor, and the
// list of every computed result.
#include "DvkInputTypes.h"
#include "PrnStable.h"

#include "PrnInputTables.h"

#include "ConditionList.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "Site.h"

using namespace prninput;

namespace {
// Prints the moment chapters from two sources: PrintTakuchi recalculates the slices and walks them
// three times, once per table, then closes with the moments and factor stored in the active
// result; PrintTakuchiKekka lists the stored results without any new calculation. The tables share
// one set of numbered items, and items 0 and 1 serve both the centre box and some table columns.
// They therefore have to be set again wherever the box or a total follows table rows.
const QString kTakuchi = QStringLiteral("Takuchi.zfm");
const QString kSlideSum = QStringLiteral("SlideSumTakuchi.zfm");
const QString kKekka = QStringLiteral("TakuchiKekka.zfm");

// Slice angles are held in radians and printed in degrees: DVK_PI / 6 gives 30.
double Degrees(double alpha) {
    return alpha * 180.0 / DVK_PI;
}
} // namespace

void CPrnStable::PrintTakuchi() {
    const CTakuchiResult* res = m_pTakuchiData ? m_pTakuchiData->GetActiveRes(-1) : nullptr;
    if (!res)
        return;
    // the slices of the case about the result's centre, computed on a copy of the case
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    CSliceList& list = calc->m_list;
    // Runs before the query for loads on the next line, whose answer chooses the layout of the
    // sliding-moment table and the blocks of the closing page.
    list.CalcKaju(Site().pConditionList, &calc->m_case);
    const bool loads = list.IsKajuExist(2);
    const double kh = calc->m_case.m_dKh; // the seismic coefficient the moments were computed with

    PlaceBlock(kTakuchi, QStringLiteral("4"));
    ResetMidasi();
    PutGyokan(2);

    // Sets all four items each time, because the rows of the second and third tables write into
    // items 0 and 1.
    auto centreBox = [&] {
        SetItem(0, QString());
        SetItem(1, N(res->m_dXO, 9, 33));
        SetItem(2, N(res->m_dYO, 9, 34));
        SetItem(3, NB(kh, 5, 21));
        PlaceBlock(kTakuchi, QStringLiteral("3"));
    };
    const int n = list.GetSize();

    // 1. moment arms
    m_strTitle = QStringLiteral("各モーメントの腕の長さ");
    PutMidasi(0);
    SetItem(47, m_strForceUnit);
    centreBox();
    // The headings on the first page use up part of the row limit, so counting starts at 4 there
    // and at 0 on later pages. That leaves 32 rows and then 36: 40 slices split into 32 and 8.
    int r = 4;
    PlaceBlock(kSlideSum, QStringLiteral("0"));
    for (int j = 0; j < n; ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        if (r > 35) {
            PlaceBlock(kSlideSum, QStringLiteral("2"));
            NewPage(0, 0);
            // The box can be repeated without setting its items again, since the rows of this
            // table write to items 13 to 21 and 50 and leave the centre in place.
            PlaceBlock(kTakuchi, QStringLiteral("3"));
            r = 0;
            PlaceBlock(kSlideSum, QStringLiteral("0"));
        }
        const auto g = s.TotalJuushin(&calc->m_case, 0);
        const auto a = s.TotalJuushinBtm(&calc->m_case, 0);
        SetItem(50, N0(j + 1, 4));
        SetItem(13, R(g.x, 8, 33));
        SetItem(14, R(g.y, 8, 34));
        SetItem(15, R(a.x, 8, 33));
        SetItem(16, R(a.y, 8, 34));
        SetItem(17, R(Degrees(s.GetAlpha()), 9, 2));
        SetItem(18, R(s.m_dRw, 9, 51));
        SetItem(19, R(s.m_dRr, 9, 51));
        SetItem(20, R(s.m_dRe, 9, 51));
        SetItem(21, R(s.m_dRt, 9, 51));
        PlaceBlock(kSlideSum, QStringLiteral("1"));
        ++r;
    }
    PlaceBlock(kSlideSum, QStringLiteral("2"));

    // 2. resisting moments
    NewPage(0, 0);
    m_strTitle = QStringLiteral("抵抗モーメント");
    PutMidasi(0);
    centreBox();
    // Counting starts at 2 for this table and the next, so the first page takes 34 rows.
    r = 2;
    PlaceBlock(kSlideSum, QStringLiteral("4"));
    for (int j = 0; j < n; ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        const RESULTSLICE& v = s.GetResult();
        if (r > 35) {
            PlaceBlock(kSlideSum, QStringLiteral("6"));
            NewPage(0, 0);
            // The rows below have overwritten items 0 and 1, so both are restored before the box
            // is repeated; items 2 and 3 still hold their values from centreBox.
            SetItem(0, QString());
            SetItem(1, N(res->m_dXO, 9, 33));
            PlaceBlock(kTakuchi, QStringLiteral("3"));
            r = 0;
            PlaceBlock(kSlideSum, QStringLiteral("4"));
        }
        const double fai = s.GetPhi(), c = s.GetC();
        SetItem(50, N0(j + 1, 4));
        // The missing mark is passed on unchanged, because rounding it or taking its tangent would
        // turn it into an ordinary-looking number.
        SetItem(13, RB(fai == kNoData ? kNoData : CUnitFilter::RoundUnit(fai, 10), 8, 10));
        SetItem(14, RB(fai == kNoData ? kNoData : TanDeg(fai), 9, 11));
        SetItem(15, RB(c == kNoData ? kNoData : CUnitFilter::RoundUnit(c, 3), 7, 3));
        SetItem(16, N(s.GetLength(), 8, 22));
        SetItem(19, R(Degrees(s.GetAlpha()), 9, 2));
        SetItem(17, N(v.GetNNe(), 9, 24));
        SetItem(18, N(s.GetU(), 9, 31));
        SetItem(0, N(v.dSQ, 11, 28));
        SetItem(1, R(v.dMR, 11, 52));
        PlaceBlock(kSlideSum, QStringLiteral("5"));
        ++r;
    }
    PlaceBlock(kSlideSum, QStringLiteral("6"));
    // Item 1 still holds the last slice's resisting moment at this point, so the total must be set
    // after the foot and before the sum block.
    SetItem(1, R(list.GetTotalMR(), 11, 52));
    PlaceBlock(kSlideSum, QStringLiteral("7"));

    // 3. sliding moments
    NewPage(0, 0);
    m_strTitle = QStringLiteral("滑動モーメント");
    PutMidasi(0);
    centreBox();
    // The two layouts have the same four parts in the same order, 8 to 11 with loads and 12 to 15
    // without. The choice is made once, so head, rows, foot and sum stay in step across page
    // breaks.
    const QString head = loads ? QStringLiteral("8") : QStringLiteral("12");
    const QString row = loads ? QStringLiteral("9") : QStringLiteral("13");
    const QString foot = loads ? QStringLiteral("10") : QStringLiteral("14");
    const QString sum = loads ? QStringLiteral("11") : QStringLiteral("15");
    r = 2;
    PlaceBlock(kSlideSum, head);
    for (int j = 0; j < n; ++j) {
        const CSlice& s = *list.GetSlicePtr(j);
        const RESULTSLICE& v = s.GetResult();
        if (r > 35) {
            PlaceBlock(kSlideSum, foot);
            NewPage(0, 0);
            SetItem(0, QString());
            SetItem(1, N(res->m_dXO, 9, 33));
            PlaceBlock(kTakuchi, QStringLiteral("3"));
            r = 0;
            PlaceBlock(kSlideSum, head);
        }
        SetItem(50, N0(j + 1, 4));
        SetItem(13, RB(v.dW, 8, 32));
        SetItem(14, N(v.GetNNe(), 9, 24));
        SetItem(15, R(v.dH, 9, 50));
        SetItem(16, R(v.dWRw, 11, 53));
        SetItem(17, R(v.dNRr, 11, 53));
        SetItem(18, R(v.dHRe, 11, 53));
        if (loads)
            SetItem(0, R(v.dQtRt, 11, 53));
        SetItem(1, R(v.dMD, 11, 53));
        PlaceBlock(kSlideSum, row);
        ++r;
    }
    PlaceBlock(kSlideSum, foot);
    SetItem(1, R(list.GetTotalMD(), 11, 53));
    PlaceBlock(kSlideSum, sum);

    // 4. safety factor of the active result
    NewPage(0, 0);
    m_strTitle = QStringLiteral("安全率計算結果");
    PutMidasi(0);
    // These values come from the stored result, whereas the totals of the tables above come from
    // the slices calculated here.
    SetItem(1, R(res->m_dMD, 13, 53));
    SetItem(2, R(res->m_dMR, 13, 52));
    SetItem(7, N(res->m_dFs, 9, 13));
    PlaceBlock(kTakuchi, loads ? QStringLiteral("0,1") : QStringLiteral("0"));
}

void CPrnStable::PrintTakuchiKekka() {
    if (!m_pTakuchiData || m_pTakuchiData->GetResultCount() == 0)
        return;
    m_strTitle = QStringLiteral("計算結果一覧表");
    PutCaseMemo(0);
    int r = 2;
    // the results were computed with the data's seismic coefficient where it has one
    const double kh = m_pTakuchiData->GetSeismicCoef() != kNoData ? m_pTakuchiData->GetSeismicCoef()
                                                                  : (m_pCase ? m_pCase->m_dKh : kNoData);
    SetItem(1, NB(kh, 5, 21));
    SetItem(2, QStringLiteral("(地震時)"));
    PlaceBlock(kKekka, QStringLiteral("0"));
    // The condition block counts as a row, so the first row is placed at 3 and the first page
    // holds 35 results; later pages start at 1 and hold 37.
    ++r;
    SetItem(37, m_strForceUnit);
    PlaceBlock(kKekka, QStringLiteral("3"));
    for (int j = 0; j < m_pTakuchiData->GetResultCount(); ++j) {
        const CTakuchiResult* res = m_pTakuchiData->GetResult(j);
        // A missing result is skipped while its number stays used, so the printed numbers match
        // the positions in the data.
        if (!res)
            continue;
        if (r > 37) {
            PlaceBlock(kKekka, QStringLiteral("5"));
            NewPage(0, 0);
            r = 0;
            // The condition block can be repeated as it is, because the result rows write to items
            // 14 to 19 and leave items 1, 2 and 37 alone.
            PlaceBlock(kKekka, QStringLiteral("0"));
            ++r;
            PlaceBlock(kKekka, QStringLiteral("3"));
        }
        SetItem(14, N0(j + 1, 4));
        SetItem(15, N(res->m_dXO, 8, 33));
        SetItem(16, N(res->m_dYO, 8, 34));
        SetItem(17, N(res->m_dMR, 13, 52));
        SetItem(18, N(res->m_dMD, 13, 53));
        SetItem(19, N(res->m_dFs, 8, 13));
        PlaceBlock(kKekka, QStringLiteral("4"));
        ++r;
    }
    PlaceBlock(kKekka, QStringLiteral("5"));
}
