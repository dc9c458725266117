// The summary chapter of the stability report: the section figure with the totals of the slices,
// the safety factors and required restraint forces, the method name and the result blocks, then on
// a new page the strength table of the slip surface and the sums per section.
//
// The section sums without the water-pressure column have their own form ("KaniReport3Sum.zfm"):
// "KaniReport3.zfm" keeps the result blocks of ponding, seismic-only and repeated-arc cases, whose
// numbers would otherwise coincide with those of the sums table.
#include "PrnStable.h"

#include "PrnInputTables.h"
#include "PrnStableSlice.h"

#include "ArcCase.h"
#include "InsAll3.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "RepMesh.h"
#include "Shapes.h"
#include "Takuchi.h"
#include "UnitFilter.h"

using namespace prninput;

namespace {

// Fills numbered form items and places the form blocks that print them, turning one slip case into
// the summary pages. PrintSoukatsu sets the order: head, figure with result blocks, new page, then
// the tables; residential cases branch off to their own result blocks and sums table. Each
// printing method below it makes its own calculation with MakeCalc and stops when it gets none.
// Items have to be set before the block that shows them, and one item number can carry different
// quantities in different forms. The row count runs on from the strength table into the section
// sums.
const QString kKani = QStringLiteral("KaniReport.zfm");
const QString kKani2 = QStringLiteral("KaniReport2.zfm");
const QString kKani3 = QStringLiteral("KaniReport3.zfm");
const QString kKani3Sum = QStringLiteral("KaniReport3Sum.zfm");
const QString kKaniRA = QStringLiteral("KaniReportRA.zfm");
const QString kKaniRv = QStringLiteral("KaniReportRv.zfm");
const QString kKaniTakuchi = QStringLiteral("KaniReportTakuchi.zfm");
const QString kPicture = QStringLiteral("Picture.zfm");
const QString kDash = QStringLiteral("  -");
const QString kDash3 = QStringLiteral("   -");

// A value equal to the no-data mark or below it counts as missing, so this test has to come before
// a value enters a formula such as the tangent in the strength table.
bool Present(double v) {
    return v > CPrnDVK::kNoData;
}

// Callers add 7 or 10 to this digit count to get an item width, so the width follows the unit
// setting: a count of 3 gives widths of 10 and 13.
int Vd(int cls) {
    return CUnitFilter::ValidDigit(cls);
}

QString Block(int n) {
    return QString::number(n);
}

// R/a of an arc section: width 7, five decimals, blank when missing.
QString RaText(double v) {
    QString s;
    CPrnDVK::FormatNumBlank(v, 7, 6, CPrnDVK::kNoData, s, 0);
    return s;
}

// Before the section sums: a gap of 2 (counted as 4 rows) after at most 30 rows, else a new page.
void RoomForSums(CPrnDVK& w, int& rows) {
    // The count is a reference because PutSummaryRow goes on with it. With 30 rows used it becomes
    // 34, and two more rows are placed before the limit of 35 brings a page break.
    if (rows <= 30) {
        w.PutGyokan(2);
        rows += 4;
    } else {
        w.NewPage(0, 0);
        rows = 0;
    }
}

} // namespace

// Measures how much room a name needs in the form, which counts in half-width units: "Fs値" gives 1
// + 1 + 2 = 4. SetMethodNameItems picks the item by this length.
int Cp932Length(const QString& text) {
    int bytes = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII and the half-width katakana take one byte, every other character two
        bytes += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return bytes;
}

// Three items stand for the same name at different lengths, and one of them gets it while the
// other two are cleared, so that no earlier name is left beside it. Up to 32 bytes go to item 20,
// 33 to 40 to item 120, longer ones to item 121. Names of 16, 17 and 21 full-width characters (32,
// 34 and 42 bytes) land in 20, 120 and 121.
void CPrnStable::SetMethodNameItems(const QString& name) {
    SetItem(121, QString());
    const int bytes = Cp932Length(name);
    if (bytes > 40) {
        SetItem(20, QString());
        SetItem(120, QString());
        SetItem(121, name);
    } else if (bytes >= 33) {
        SetItem(20, QString());
        SetItem(120, name);
    } else {
        SetItem(20, name);
        SetItem(120, QString());
    }
}

// Without slip points nothing is printed, not even the head. The page change before
// PrintKaniDetail matters because that method starts its row count at 0, which supposes an empty
// page.
void CPrnStable::PrintSoukatsu() {
    if (!HasSlipPoints(m_pCase))
        return;
    PutKaniReportHead(GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType));
    PutGyokan(2);
    if (m_nCalcKind == CALC_RESIDENTIAL)
        PrintKaniKekkaTakuchi();
    else
        PrintKaniKekka();
    NewPage(0, 0);
    PrintKaniDetail();
}

void CPrnStable::PutSummaryRow(const QString& form, const QString& head, const QString& row,
                               const QString& foot, int& rows) {
    // The test comes before the row is placed, so a page that starts at 0 takes rows 0 to 35,
    // which is 36 rows. The foot closes the table on the old page and the head opens it on the new
    // one; the foot after the last row is left to the caller. Foot and head are placed while the
    // items already hold the coming row.
    if (rows > 35) {
        PlaceBlock(form, foot);
        NewPage(0, 0);
        PlaceBlock(form, head);
        rows = 0;
    }
    PlaceBlock(form, row);
    ++rows;
}

// The ponding figure takes precedence over the view's slice setting, and a missing view counts as
// slices not shown. The page number is read straight after the figure is placed, before further
// output can start another page; without an engine it is -1.
void CPrnStable::PutSummaryFigure(bool pondingFigure) {
    const bool slices = m_pView && m_pView->GetShowInfo().flags[0] != 0;
    PlaceBlock(kPicture,
               pondingFigure ? QStringLiteral("15") : (slices ? QStringLiteral("3") : QStringLiteral("14")));
    m_nSummaryFigurePage = m_pEngine ? m_pEngine->GetPageCount() : -1;
    PutGyokan(2);
}

// Asks MakeCalc for calcFsPr because the restraint forces are printed too, while the other methods
// here need calcFs. All items are filled first and the blocks chosen afterwards, since the choice
// depends on method, seismic state, water and repeated arcs. A back-calculation places its own set
// of blocks and leaves early.
void CPrnStable::PrintKaniKekka() {
    auto calc = MakeCalc(nullptr, calcFsPr);
    if (!calc)
        return;
    const CCase& c = calc->m_case;
    const CSliceList& list = calc->m_list;
    const bool seismic = GetQuake() != 0;

    PutSummaryFigure(m_nCalcKind == CALC_PONDING && m_nPrintMode == 1 && m_bTansuiFlag);

    SetItem(13, N(list.GetTotalL(), 10, 22));
    SetItem(14, N(list.GetTotalA(), 9, 1));
    SetItem(15, N(list.GetTotalN(), Vd(24) + 10, 24));
    SetItem(16, N(list.GetTotalU(), Vd(31) + 10, 31));
    SetItem(17, N(list.GetTotalS(), Vd(28) + 10, 28));
    SetItem(18, N(list.GetTotalT(), Vd(29) + 10, 29));
    // safety factors and restraint forces as the result dialogs round them (the unit filter's rule)
    SetItem(22, N(CUnitFilter::RoundUnit(calc->m_dFsN, 13), Vd(13) + 7, 13));
    // An invalid planned factor gives an empty item, so that the mark for a missing value is not
    // printed as a number. The planned seismic factor below is handled the same way.
    SetItem(23, isvalids(c.m_dPlanFs) ? N(c.m_dPlanFs, Vd(13) + 7, 13) : QString());
    SetItem(24, NB(CUnitFilter::RoundUnit(calc->m_dPrN, 25), Vd(25) + 7, 25));
    SetItem(42, N(list.GetF0(), 11, 9));
    SetItem(43, NB(c.m_dWL, 10, 34));

    // crack water force and the water depth in the crack
    const bool janbuCrack = list.HasCrack() && (m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU);
    // Three outcomes: a crack in the slice list under either Janbu method prints force and depth;
    // plain Janbu with valid crack water but no crack in the list prints the force and a dash for
    // the depth; everything else prints two dashes. The depth comes from m_dZw2 for
    // CALC_SHIN_JANBU of type 2 or 3, otherwise from m_dCrackWater.
    if (janbuCrack) {
        const bool graben = m_nShinJanbuType == 2 || m_nShinJanbuType == 3;
        SetItem(19, N(list.GetQ(), Vd(26) + 7, 26));
        SetItem(44, NB(m_nCalcKind == CALC_SHIN_JANBU && graben ? c.m_dZw2 : c.m_dCrackWater, 10, 35));
    } else if (m_nCalcKind == CALC_JANBU && c.m_bCrackWater && isvalids(c.m_dCrackWater)) {
        SetItem(19, N(list.GetQ(), Vd(26) + 7, 26));
        SetItem(44, kDash);
    } else {
        SetItem(19, kDash);
        SetItem(44, kDash);
    }

    SetItem(27, N(list.GetTotalNNe(), Vd(24) + 10, 24));
    SetItem(29, N(list.GetTotalSe(), Vd(28) + 10, 28));
    SetItem(30, N(list.GetTotalTTe(), Vd(29) + 10, 29));
    SetItem(32, NB(c.m_dKh, 10, 21));
    SetItem(33, N(CUnitFilter::RoundUnit(calc->m_dFsQ, 13), Vd(13) + 7, 13));
    SetItem(34, isvalids(c.m_dPlanFsQuake) ? N(c.m_dPlanFsQuake, Vd(13) + 7, 13) : QString());
    SetItem(35, NB(CUnitFilter::RoundUnit(calc->m_dPrQ, 25), Vd(25) + 7, 25));
    SetItem(37, m_strForceUnit);
    SetMethodNameItems(GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType));

    const bool water = IsWaterShown();
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : nullptr;
    // The arc's centre and radius are set here, ahead of the branches below, because both the
    // back-calculation and the ordinary path can place block 15, which follows a repeated-arc
    // search. Without a selected point the three items are emptied.
    if (m_pCase->IsRepeatCaseSetting()) {
        const CRepMeshPoint* point = nullptr;
        if (arc)
            point = m_nCalcKind == CALC_PONDING ? arc->GetCurrentSelectPoint() : arc->GetSelMeshPoint();
        SetItem(60, point ? RB(point->m_dX, 10, 33) : QString());
        SetItem(61, point ? RB(point->m_dY, 10, 33) : QString());
        SetItem(62, point ? RB(point->m_dR, 10, 33) : QString());
    }

    // Quake state 2 is the seismic state alone, whereas the flag at the top of the method is true
    // for every state other than 0.
    const bool seismicOnly = m_pCase->GetQuake() == 2;
    const bool pondingSwitch =
        m_nCalcKind == CALC_PONDING || (m_nCalcKind == CALC_TSCHEBOTARIOFF && m_pCase->m_bImpound == 1);
    if (m_nPrintMode == 2 && arc && arc->m_nBackCalc) {
        const CRepMeshPoint* sel = arc->GetSelMeshPoint();
        // Reads one member of the selected mesh point through a member pointer and falls back to
        // the no-data mark, so no item below touches a null point.
        const auto val = [sel](double CRepMeshPoint::*m) { return sel ? sel->*m : kNoData; };
        SetItem(45, RB(val(&CRepMeshPoint::m_dFsRef), Vd(14) + 7, 14));
        SetItem(46, RB(val(&CRepMeshPoint::m_dC0), Vd(3) + 7, 3));
        SetItem(47, RB(val(&CRepMeshPoint::m_dFai0), Vd(10) + 7, 10));
        SetItem(48, RB(val(&CRepMeshPoint::m_dTanFai0), Vd(11) + 7, 11));
        SetItem(49, NB(arc->m_dDecC, Vd(3) + 7, 3));
        SetItem(50, NB(arc->m_dDecFai, Vd(10) + 7, 10));
        SetItem(51, NB(arc->m_dDecTanFai, Vd(11) + 7, 11));
        // An impounded CALC_TSCHEBOTARIOFF case is tested first and therefore gets block 8 even
        // when it is seismic only. The third block then depends on both water and seismic state: 4
        // or 5 with water, 14 or 15 without.
        PlaceBlock(kKaniRv, m_nCalcKind == CALC_TSCHEBOTARIOFF && m_pCase->m_bImpound == 1
                                ? QStringLiteral("8")
                            : seismicOnly ? QStringLiteral("11")
                                          : QStringLiteral("10"));
        PlaceBlock(kKani3, QStringLiteral("15"));
        PlaceBlock(kKaniRv, seismicOnly ? (water ? QStringLiteral("5") : QStringLiteral("15"))
                                        : (water ? QStringLiteral("4") : QStringLiteral("14")));
        PlaceBlock(kKaniRv, QStringLiteral("12"));
        return;
    }

    // The blocks come in pairs, the ordinary one first and the seismic one after it, so adding s
    // selects within a pair: Janbu uses 6 or 7 for the results and 12 or 13 for the sums.
    const int s = seismic ? 1 : 0;
    if (m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU) {
        PlaceBlock(kKani, Block(6 + s));
    } else if (pondingSwitch) {
        if (c.m_nWaterChange == 0) {
            PlaceBlock(kKani, Block(8 + s));
        } else {
            // Item 43 already holds the current water level. If it equals the starting level, item
            // 52 names the direction, rising for 1 and falling for 2; otherwise items 52 and 53
            // give the starting level and an arrow.
            if (c.m_dWL == c.m_dWL0) {
                SetItem(52, c.m_nWaterChange == 1
                                ? QStringLiteral("上昇時")
                                : (c.m_nWaterChange == 2 ? QStringLiteral("下降時") : QString()));
                SetItem(53, QString());
            } else {
                SetItem(52, NB(c.m_dWL0, 10, 34));
                SetItem(53, QStringLiteral("→"));
            }
            PlaceBlock(kKani3, Block(8 + s));
        }
    } else {
        PlaceBlock(seismicOnly ? kKani3 : kKani, Block(10 + s));
    }
    if (m_pCase->IsRepeatCaseSetting())
        PlaceBlock(kKani3, QStringLiteral("15"));

    // The order of the tests is the rule: Janbu and Bishop have their own sums blocks whatever the
    // water setting, seismic-only comes next, and water decides between the blocks of the
    // remaining methods.
    if (m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU)
        PlaceBlock(kKani, Block(12 + s));
    else if (m_nCalcKind == CALC_BISHOP)
        PlaceBlock(kKani2, Block(12 + s));
    else if (seismicOnly)
        PlaceBlock(kKani3, water ? QStringLiteral("12") : QStringLiteral("13"));
    else if (water)
        PlaceBlock(kKani, Block(4 + s));
    else
        PlaceBlock(kKani, Block(14 + s));
    if (m_nCalcKind == CALC_FELLENIUS_RA)
        PlaceBlock(kKaniRA, QStringLiteral("6"));
}

// Needs an active result, although the numbers come from a new calculation. Crack items are dashes
// in every case, as this method has no crack branch.
void CPrnStable::PrintKaniKekkaTakuchi() {
    if (!m_pTakuchiData || !m_pTakuchiData->GetActiveRes(-1))
        return;
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    PutSummaryFigure(false);
    SetItem(13, N(list.GetTotalL(), 10, 22));
    SetItem(14, N(list.GetTotalA(), 9, 1));
    SetItem(15, N(list.GetTotalN(), Vd(24) + 10, 24));
    SetItem(16, N(list.GetTotalU(), Vd(31) + 10, 31));
    SetItem(19, kDash);
    SetItem(44, kDash);
    SetItem(27, N(list.GetTotalNNe(), Vd(24) + 10, 24));
    SetItem(29, N(list.GetTotalSe(), Vd(28) + 10, 28));
    SetItem(32, NB(calc->m_case.m_dKh, 10, 21));
    SetItem(33, N(CUnitFilter::RoundUnit(calc->m_dFsQ, 13), Vd(13) + 7, 13));
    // Items 34 and 35 carry total H and the total resisting moment here, while PrintKaniKekka puts
    // the planned seismic factor and a restraint force into them; the form decides what they mean.
    SetItem(34, R(list.GetTotalH(), Vd(50) + 10, 50));
    SetItem(35, R(list.GetTotalMR(), Vd(52) + 10, 52));
    SetItem(36, R(list.GetTotalMD(), Vd(53) + 10, 53));
    SetItem(37, m_strForceUnit);
    SetMethodNameItems(GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType));
    PlaceBlock(kKaniTakuchi, QStringLiteral("11"));
    PlaceBlock(kKaniTakuchi, QStringLiteral("12"));
}

void CPrnStable::PrintKaniDetail() {
    int rows = 0;
    const bool seismicOnlyTable = IsPureSeismic();
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    CSliceList& list = calc->m_list;
    const CSliceCrack crack(list, m_nCalcKind);

    // strength table
    SetItem(37, m_strForceUnit);
    PlaceBlock(kKani, QStringLiteral("1"));
    for (int k = 0; k < list.GetKukanSize(); ++k) {
        CSliceSection s;
        // A section without slice data is left out but keeps its number, so the printed numbers
        // still match the section order: if the second of three is missing, 1 and 3 appear.
        if (!GetSliceSection(list, k, s))
            continue;
        CDPoint p0(s.start.x, s.start.y), p1(s.end.x, s.end.y);
        p0.SetDigit(3);
        p1.SetDigit(3);
        for (const CSliceStrengthRow& row : SliceStrengthRows(list, crack, s)) {
            const double c = row.c, fai = row.fai;
            // One section can give several strength rows. Number and end points go on the row of
            // its first slice, and the others get a ditto mark and dashes, which also overwrite
            // the items left from the row before.
            if (row.slice == s.first) {
                SetItem(4, N0(k + 1, 4));
                SetItem(5, N(p0.x, 8, 33));
                SetItem(6, N(p0.y, 8, 34));
                SetItem(7, N(p1.x, 8, 33));
                SetItem(8, N(p1.y, 8, 34));
            } else {
                SetItem(4, QStringLiteral("〃"));
                for (int f = 5; f <= 8; ++f)
                    SetItem(f, kDash3);
            }
            SetItem(9, RB(CUnitFilter::RoundUnit(c, 3), 8, 3));
            SetItem(10, RB(CUnitFilter::RoundUnit(fai, 10), 8, 10));
            // The missing mark must skip TanDeg, otherwise its tangent would look like a real
            // value. The tangent is taken from the unrounded angle, not from the figure printed in
            // item 10.
            SetItem(11, RB(Present(fai) ? TanDeg(fai) : kNoData, 8, 11));
            const CSlice* slice = list.GetSlicePtr(row.slice);
            SetItem(12,
                    slice->IsGyaku() ? QStringLiteral("逆算") : StrengthTypeText(slice->GetStrengthType()));
            SetItem(40, s.isArc ? QStringLiteral("円弧") : QStringLiteral("直線"));
            PutSummaryRow(kKani, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), rows);
        }
    }
    PlaceBlock(kKani, QStringLiteral("3"));

    if (m_nCalcKind == CALC_RESIDENTIAL) {
        PrintKaniKukanTakuchi(rows);
        return;
    }
    // The result array may hold records from before, so the old size marks where this table's
    // records begin, and an unchanged size means there is nothing to print.
    const size_t from = m_aKukanResult.size();
    MakeKukanResult();
    if (m_aKukanResult.size() == from)
        return;
    RoomForSums(*this, rows);

    const QString form = m_nCalcKind == CALC_FELLENIUS_RA ? kKaniRA : (IsWaterShown() ? kKani2 : kKani3Sum);
    const int janbuLike =
        (m_nCalcKind == CALC_BISHOP || m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU) ? 1 : 0;
    // Each layout takes three blocks in a row: head, row and foot. Bishop with a seismic state
    // gives 6 + 3 = 9, so blocks 9, 10 and 11. A purely seismic table keeps the ordinary layout, 0
    // or 6, and putRow puts the seismic values into its columns.
    const int head = seismicOnlyTable ? 6 * janbuLike : 6 * janbuLike + 3 * (GetQuake() != 0 ? 1 : 0);
    const QString headBlock = Block(head), rowBlock = Block(head + 1), footBlock = Block(head + 2);

    PlaceBlock(form, headBlock);
    RESULTSLICE total;
    double totalWidth = 0;
    const auto putRow = [&](const RESULTSLICE& rec, double width, const QString& number, const QString& ra) {
        SetItem(4, number);
        SetItem(5, N(width, 8, 5));
        SetItem(6, N(rec.dL, 8, 22));
        SetItem(7, N(rec.dW, 9, 32));
        SetItem(8, N(rec.GetN(false), 9, 24));
        SetItem(9, N(rec.dU, 9, 31));
        SetItem(10, N(rec.dSN, 11, 28));
        SetItem(11, N(rec.GetT(false), 11, 29));
        const QString nq = N(rec.GetNNe(), 9, 24), sq = N(rec.dSQ, 11, 28), tq = N(rec.GetTTe(), 11, 29);
        // The layout has a single set of force columns in this case, so the seismic values replace
        // the ordinary ones just set in items 8, 10 and 11.
        if (seismicOnlyTable) {
            SetItem(8, nq);
            SetItem(10, sq);
            SetItem(11, tq);
        } else {
            SetItem(12, nq);
            SetItem(40, sq);
            SetItem(44, tq);
        }
        SetItem(45, ra);
        PutSummaryRow(form, headBlock, rowBlock, footBlock, rows);
    };
    for (size_t i = from; i < m_aKukanResult.size(); ++i) {
        // Record and section are matched by position, which relies on one new record per section
        // in section order. The width is summed from the section's slices, and R/a is given for
        // arcs while straight sections get a dash.
        const int k = static_cast<int>(i - from);
        int first = 0, last = 0;
        dvkcalc::CDPoint2 start, end;
        BOOL isArc = FALSE;
        double xc = 0, yc = 0, r = 0;
        list.GetKukanInfo(k, first, last, start, end, isArc, xc, yc, r);
        double width = 0;
        for (int j = first; j <= last; ++j)
            width += list.GetSlicePtr(j)->GetWidth();
        const RESULTSLICE& rec = m_aKukanResult[i];
        putRow(rec, width, N0(k + 1, 4), isArc ? RaText(list.GetKukanRa(k)) : kDash);
        totalWidth += width;
        total.PlusData(rec, 1);
        total.PlusData(rec, 2);
    }
    // The total goes through the same lambda as the sections, so it too can move to a new page
    // with a repeated head.
    putRow(total, totalWidth, QStringLiteral("合計"), kDash);
    PlaceBlock(form, footBlock);
}

// The row count arrives by value, because the caller returns straight afterwards and has no more
// use for it.
void CPrnStable::PrintKaniKukanTakuchi(int rows) {
    if (!m_pTakuchiData || !m_pTakuchiData->GetActiveRes(-1))
        return;
    auto calc = MakeCalc(nullptr, calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    const size_t from = m_aKukanResult.size();
    MakeTakuchiKukanResult();
    if (m_aKukanResult.size() == from)
        return;
    RoomForSums(*this, rows);
    PlaceBlock(kKaniTakuchi, QStringLiteral("0"));
    RESULTSLICE total;
    double totalWidth = 0;
    const auto putRow = [&](const RESULTSLICE& rec, double width, const QString& number) {
        SetItem(4, number);
        SetItem(5, N(width, 8, 5));
        SetItem(6, N(rec.dL, 8, 22));
        SetItem(7, N(rec.dW, 9, 32));
        SetItem(8, N(rec.GetNNe(), 9, 24));
        SetItem(9, N(rec.dSQ, 11, 28));
        SetItem(10, N(rec.dU, 9, 31));
        SetItem(11, R(rec.dH, 9, 50));
        SetItem(12, R(rec.dMR, 11, 52));
        SetItem(13, R(rec.dMD, 11, 53));
        SetItem(45, kDash);
        PutSummaryRow(kKaniTakuchi, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), rows);
    };
    for (size_t i = from; i < m_aKukanResult.size(); ++i) {
        const int k = static_cast<int>(i - from);
        int first = 0, last = 0;
        double width = 0;
        // If the section's slices cannot be found, the width stays 0 and the record is still
        // printed and added to the total.
        if (SectionSlices(list, k, first, last))
            for (int j = first; j <= last; ++j)
                width += list.GetSlicePtr(j)->GetWidth();
        putRow(m_aKukanResult[i], width, N0(k + 1, 4));
        totalWidth += width;
        total.PlusData(m_aKukanResult[i], 1);
        total.PlusData(m_aKukanResult[i], 2);
        total.PlusData(m_aKukanResult[i], 3);
    }
    putRow(total, totalWidth, QStringLiteral("合計"));
    PlaceBlock(kKaniTakuchi, QStringLiteral("2"));
}
