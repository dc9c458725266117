/*
 * Prints three automatic calculations: groundwater-level change, kick-up of the slip surface and
 * stability by survey date. Each Print fetches its data block from the works, lets Begin settle
 * the case, the quake flag and the title, and then prints conditions and results. The result
 * tables share the paging of CPrnAutoRows: StartRows sets the limits, and BeforeRow must be called
 * once ahead of each row that is put. Fields are filled before the block that shows them, and the
 * quake setting decides which three consecutive blocks serve as head, row and foot.
 */
#include "PrnAutoWater.h"

#include "Case.h"
#include "PlanBlocks.h"
#include "PlanKickUp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

#include <algorithm>

namespace {

const QString kUnderWater = QStringLiteral("UnderWater.zfm");
const QString kHaneage = QStringLiteral("Haneage.zfm");
const QString kPerDate = QStringLiteral("PerDateWater.zfm");

using worksprint::Num;
using worksprint::RNum;

// Turns a 0-based list index into the printed 1-based number.
QString RowNo(int k) {
    QString out;
    CPrnDVK::FormatNum(static_cast<double>(k + 1), 4, 0, out, 0);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CPrnAutoRows::CPrnAutoRows() {
    SetUnit();
}

// The order matters: the quake flag is read from the case, so a case belonging to the data block
// has to be set first. With a null blockCase the current case stays, and with no case at all the
// flag is 0. The title is set before the case memo is put.
void CPrnAutoRows::Begin(CCase* blockCase, const QString& title) {
    if (blockCase)
        SetCase(blockCase);
    SetQuake(m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0);
    m_strTitle = title;
    PutCaseMemo(0);
}

// Must be called after the head is put and before the first BeforeRow. The limits are compared
// with "greater than", so a page takes one row more than the number given: 25 allows 26 rows.
void CPrnAutoRows::StartRows(int first, int later) {
    m_nFirst = first, m_nLater = later, m_nRows = 0;
    m_bFirstPage = true;
}

// Call it directly before the row block is put. On a full page it closes the table, starts a page
// and repeats the head; refresh runs before that head so that the fields it shows can be filled
// again.
void CPrnAutoRows::BeforeRow(const QString& form, const QString& head, const QString& foot,
                             const std::function<void()>& refresh) {
    if (m_nRows > (m_bFirstPage ? m_nFirst : m_nLater)) {
        Put(form, foot);
        NewPage(0, 0);
        if (refresh)
            refresh();
        Put(form, head);
        // The count restarts at zero and the increment below then covers the row about to be put,
        // so a row that causes a break counts on the new page.
        m_nRows = 0;
        m_bFirstPage = false;
    }
    ++m_nRows;
}

// ---------------------------------------------------------------------------------------------
// Groundwater lowering

void CPrnAutoTika::Print() {
    CGroundWaterData* d = m_pTaisakukou ? m_pTaisakukou->GetGroundWaterData() : nullptr;
    if (!d)
        return;
    Begin(d->m_pCase, QStringLiteral("地下水位変化計算"));
    // The mode is reduced to 0 or 1 because it indexes the range arrays and the result lists; any
    // value other than 1 is treated as 0.
    m_nMode = d->m_nMode == 1 ? 1 : 0;
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

void CPrnAutoTika::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
    SetJoukenItems();
    Put(kUnderWater, m_nMode == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

void CPrnAutoTika::SetJoukenItems() {
    const CGroundWaterData& d = *m_pTaisakukou->GetGroundWaterData();
    const size_t m = static_cast<size_t>(m_nMode);
    // Mode 0 needs just the range and the step in fields 0 to 2. Mode 1 uses fields 3 to 10, with
    // two points ahead of the range, and belongs to a different condition block.
    if (m_nMode == 0) {
        SetItems(0, 1, RNum(d.m_dMin[m], 8, 4, 0), RNum(d.m_dMax[m], 8, 4, 0));
        SetItem(2, RNum(d.m_dStep[m], 8, 4, 0));
        return;
    }
    SetItems(3, 4, RNum(d.m_dX1, 8, 33, 1), RNum(d.m_dY1, 8, 34, 1));
    SetItems(5, 6, RNum(d.m_dX2, 8, 33, 1), RNum(d.m_dY2, 8, 34, 1));
    SetItems(7, 8, RNum(d.m_dMin[m], 8, 34, 1), RNum(d.m_dMax[m], 8, 34, 1));
    SetItem(9, RNum(d.m_dStep[m], 8, 34, 1));
    // Any other value of m_nOutside leaves field 10 as it was.
    if (d.m_nOutside == 0 || d.m_nOutside == 1)
        SetItem(10, d.m_nOutside == 0 ? QStringLiteral("平行") : QStringLiteral("延長"));
}

void CPrnAutoTika::PrintKekka() {
    PutKekkaMidasi();
    // Blocks 2, 3 and 4 are head, row and foot without quake; with quake the base is 3 + 2 = 5 and
    // they are 5, 6 and 7.
    const int base = 3 * (m_nQuake ? 1 : 0) + 2;
    const QString head = QString::number(base), row = QString::number(base + 1),
                  foot = QString::number(base + 2);
    SetItem(15, worksprint::ForcePerMetre(*this));
    Put(kUnderWater, head);
    // These limits give 26 rows on the first page, which also holds the conditions, and 36 on
    // later ones.
    StartRows(25, 35);
    const auto& list = m_pTaisakukou->GetGroundWaterData()->m_result[static_cast<size_t>(m_nMode)];
    for (int k = 0; k < list.GetSize(); ++k) {
        SetItem(11, RowNo(k));
        const CWaterChangeResult* r = list.GetAt(k);
        // A missing result is skipped before BeforeRow, so it takes no room on the page, but the
        // numbering still counts it.
        if (!r)
            continue;
        SetItems(12, 13, RNum(r->m_dChange, 8, 34, 1), Num(r->m_dFsN, 8, 13, 1));
        SetItems(14, 16, Num(r->m_dPrN, 9, 25, 1), Num(r->m_dFsQ, 8, 13, 1));
        SetItem(17, Num(r->m_dPrQ, 9, 25, 1));
        BeforeRow(kUnderWater, head, foot, [this] { SetItem(15, worksprint::ForcePerMetre(*this)); });
        Put(kUnderWater, row);
    }
    Put(kUnderWater, foot);
}

// ---------------------------------------------------------------------------------------------
// Kick-up of the slip surface

void CPrnAutoHane::Print() {
    CHaneageData* d = m_pTaisakukou ? m_pTaisakukou->GetHaneageData() : nullptr;
    if (!d)
        return;
    Begin(d->m_pCase, QStringLiteral("はね上げ計算"));
    m_nMode = d->m_nMode;
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

void CPrnAutoHane::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
    SetJoukenItems();
    // Mode 2 has its own condition block, 7, which lies after the result blocks 1 to 6 of the same
    // form.
    Put(kHaneage, m_nMode == 2 ? QStringLiteral("7") : QStringLiteral("0"));
}

void CPrnAutoHane::SetJoukenItems() {
    SetItem(9, worksprint::ForcePerMetre(*this));
    // The mode indexes both the three texts below and the mode data, so for a value outside the
    // range nothing but the force unit is filled in.
    if (m_nMode < 0 || m_nMode >= CHaneageData::kModes)
        return;
    const CHaneageData& d = *m_pTaisakukou->GetHaneageData();
    const CHaneageMode& md = d.GetMode(m_nMode);
    static const QString kChange[] = {QStringLiteral("標高変化"), QStringLiteral("水平距離変化"),
                                      QStringLiteral("はね上げ角度変化")};
    SetItem(0, kChange[m_nMode]);
    if (m_nMode == 2)
        SetItems(18, 19, RNum(md.m_dX, 8, 33, 1), RNum(md.m_dY, 8, 34, 1));
    // Position type and angle text combine as follows: type 0 prints 水平 with the 45-(地層φ/2) text,
    // type 1 prints 水平 with the entered angle, and type 2 prints 接線 with the 45-(地層φ/2) text. With
    // type 1 and no plan data the angle stays blank.
    SetItem(1, md.m_nPosType > 1 ? QStringLiteral("接線") : QStringLiteral("水平"));
    if (md.m_nPosType == 1) {
        const CPlanData* given = md.m_plan.GetFirstData();
        SetItem(2, given ? RNum(given->m_dAngle, 8, 3, 0) : QString());
    } else {
        SetItem(2, QStringLiteral("45-(地層φ/2)"));
    }
    double c = DVK_NODATA, phi = DVK_NODATA;
    d.GetKyoudo(c, phi);
    // When the strength comes from the strata there is no single c or φ to show, so the same text
    // stands in for c, φ and tan φ.
    if (CPlanKickUp::UsesStratumStrength(d)) {
        const QString text = QStringLiteral("  ") + CPlanKickUp::StratumStrengthText();
        SetItems(3, 4, text, text);
        SetItem(5, text);
    } else {
        SetItems(3, 4, RNum(CUnitFilter::RoundUnit(c, 3), 8, 3, 1),
                 RNum(CUnitFilter::RoundUnit(phi, 10), 8, 10, 1));
        // The tangent is taken from φ before rounding, so it can differ slightly from the tangent
        // of the printed angle. An invalid φ is passed on as no data instead of being put through
        // TanDeg.
        SetItem(5, RNum(IsValidValue(phi) ? TanDeg(phi) : kNoData, 8, 11, 1));
    }
    // The range is formatted like the quantity that varies: as a y value in mode 0, as an x value
    // in mode 1 and as an angle in mode 2.
    const int rangeDigits = m_nMode == 0 ? 34 : (m_nMode == 1 ? 33 : 3);
    const int isClass = m_nMode == 2 ? 0 : 1;
    SetItems(6, 7, RNum(md.m_dMin, 8, rangeDigits, isClass), RNum(md.m_dMax, 8, rangeDigits, isClass));
    SetItem(8, RNum(md.m_dStep, 8, rangeDigits, isClass));
}

void CPrnAutoHane::PrintKekka() {
    PutKekkaMidasi();
    // The quake setting is read from the case again because the flag set in Begin is 1 for both 1
    // and 2. Here 1 means normal and seismic results together, and 2 means seismic alone.
    const int quake = m_pCase ? m_pCase->GetQuake() : 0;
    const int both = quake == 1 ? 1 : 0;
    const bool seismicOnly = quake == 2;
    // With both results the blocks are 4, 5 and 6; otherwise they are 1, 2 and 3, and field 20
    // tells which condition the single pair of columns is for.
    const int base = 3 * both + 1;
    const QString head = QString::number(base), row = QString::number(base + 1),
                  foot = QString::number(base + 2);
    SetItem(9, worksprint::ForcePerMetre(*this));
    if (!both)
        SetItem(20, seismicOnly ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
    Put(kHaneage, head);
    StartRows(23, 35);
    const auto& list = m_pTaisakukou->GetHaneageData()->GetMode(m_nMode).m_result;
    for (int k = 0; k < list.GetSize(); ++k) {
        SetItem(10, RowNo(k));
        const CHaneageResult* r = list.GetAt(k);
        if (!r)
            continue;
        SetItems(11, 14, RNum(r->m_dX, 8, 33, 1), RNum(r->m_dY, 8, 34, 1));
        SetItem(15, RNum(r->m_dAngle, 8, 3, 0));
        // Fields 12 and 13 carry the leading pair of values. For a quake setting of 2 they take
        // the seismic Fs and Pr, so the single-condition blocks can serve either case.
        SetItems(12, 16, Num(seismicOnly ? r->m_dFsQ : r->m_dFsN, 8, 13, 1), Num(r->m_dFsQ, 8, 13, 1));
        SetItems(13, 17, Num(seismicOnly ? r->m_dPrQ : r->m_dPrN, 9, 25, 1), Num(r->m_dPrQ, 9, 25, 1));
        BeforeRow(kHaneage, head, foot, [this] { SetItem(9, worksprint::ForcePerMetre(*this)); });
        Put(kHaneage, row);
    }
    Put(kHaneage, foot);
}

// ---------------------------------------------------------------------------------------------
// Groundwater by survey date

void CPrnAutoPerDateWater::Print() {
    if (!m_pTaisakukou)
        return;
    m_pData = m_pTaisakukou->GetPerDateDataInUse();
    Begin(m_pData->m_pCase, QStringLiteral("観測日時別地下水位安定計算"));
    PrintJouken();
    PutGyokan(1);
    PrintSurveyTable();
    // Without calculated results the report ends after the survey table, and no further page is
    // started.
    if (m_pData->IsExistCalcResult()) {
        NewPage(0, 0);
        PrintSummary();
        PrintKekka();
    }
}

void CPrnAutoPerDateWater::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
}

void CPrnAutoPerDateWater::PrintSurveyTable() {
    const CPerDateGroundWaterData& d = *m_pData;
    Put(kPerDate, QStringLiteral("0"));
    const int gauges = d.GetGaugeCount();
    const CPerDateGroundWater* first = d.GetSurveyDataPointer(0);
    // A page is six columns wide. The first group gives two of them to the left and right ends and
    // has room for four gauges; later groups take six. Eleven gauges are split into 0 to 3, 4 to 9
    // and 10, each later group on a new page.
    for (int start = 0; start < gauges; start = start == 0 ? 4 : start + 6) {
        const bool firstGroup = start == 0;
        if (!firstGroup)
            NewPage(0, 0);
        const int end = std::min(gauges, firstGroup ? 4 : start + 6);
        const int col0 = firstGroup ? 2 : 0; // the ends take the first two columns of the first group
        // column heads
        for (int i = 2; i <= 19; ++i)
            SetItem(i, QString());
        // A column has three fields, so this puts a dash in the first field of each of the six
        // columns; the columns in use are overwritten below, and the unused ones keep the dash.
        for (int i = 2; i <= 17; i += 3)
            SetItem(i, QStringLiteral("-"));
        if (firstGroup) {
            SetItems(2, 3, QStringLiteral("左端水位"), QStringLiteral("標高"));
            SetItems(4, 5, QStringLiteral("(m)"), QStringLiteral("右端水位"));
            SetItems(6, 7, QStringLiteral("標高"), QStringLiteral("(m)"));
        }
        for (int g = start; g < end; ++g) {
            // The column is counted from the start of the group: gauge 0 lands in column 2 and
            // fields 8 to 10, while gauge 4, the first of the second group, lands in column 0 and
            // fields 2 to 4.
            const int c = col0 + g - start;
            QString line1, line2;
            CPerDateGroundWaterData::StringDivision(d.GetGaugeName(g), line1, line2, 10);
            SetItems(3 * c + 2, 3 * c + 3, line1, line2);
            SetItem(3 * c + 4, QStringLiteral("(m)"));
        }
        Put(kPerDate, QStringLiteral("1"));
        // gauge rows
        for (int i = 28; i <= 45; ++i)
            SetItem(i, QString());
        if (firstGroup) {
            SetItems(28, 29, QStringLiteral("-"), QStringLiteral("-"));
            SetItems(31, 32, QStringLiteral("-"), QStringLiteral("-"));
            // The positions of the ends are taken from the first survey and stand for the whole
            // table; if there is none, they are passed as no data.
            SetItems(30, 33, RNum(first ? first->m_dLeftX : kNoData, 10, 33, 1),
                     RNum(first ? first->m_dRightX : kNoData, 10, 33, 1));
        }
        for (int g = start; g < end; ++g) {
            const int c = col0 + g - start;
            const CPerDateGroundWaterGauge* gauge = d.GetGaugePointer(g);
            SetItems(3 * c + 28, 3 * c + 29, RNum(gauge->GetHeadHigh(), 10, 33, 1),
                     RNum(gauge->GetPipeLength(), 10, 33, 1));
            SetItem(3 * c + 30, RNum(gauge->GetPositionX(), 10, 33, 1));
        }
        Put(kPerDate, QStringLiteral("10"));
        // one row per survey
        int rows = 0;
        bool firstPage = true;
        for (int m = 0; m < d.GetSurveyCount(); ++m) {
            // Cleared for each survey, because a survey without a record still prints its row with
            // number and time, and must not show the levels of the row before.
            for (int i = 20; i <= 27; ++i)
                SetItem(i, QString());
            SetItems(20, 21, QString::asprintf("%d", m + 1), d.GetSurveyTimeText(m));
            if (const CPerDateGroundWater* s = d.GetSurveyDataPointer(m)) {
                if (firstGroup)
                    SetItems(22, 23, RNum(s->m_dLeftLevel, 10, 33, 1), RNum(s->m_dRightLevel, 10, 33, 1));
                for (int g = start; g < end; ++g)
                    SetItem(22 + col0 + g - start, RNum(s->GetWaterLevel(g), 10, 34, 1));
            }
            // The limit is the exact number of rows on a page: 27 below the conditions in the
            // first group, 38 on the first page of a later group, and 42 on continuation pages,
            // which repeat the column heads but not the gauge rows.
            if (rows >= (firstPage ? (firstGroup ? 27 : 38) : 42)) {
                Put(kPerDate, QStringLiteral("9"));
                NewPage(0, 0);
                Put(kPerDate, QStringLiteral("1"));
                rows = 0;
                firstPage = false;
            }
            Put(kPerDate, QStringLiteral("8"));
            ++rows;
        }
        Put(kPerDate, QStringLiteral("9"));
    }
}

void CPrnAutoPerDateWater::PrintSummary() {
    for (int part = 0; part < (m_nQuake ? 2 : 1); ++part) {
        // The second pass uses the same fields, so they are emptied first; otherwise a missing
        // seismic entry would still show the normal one.
        for (int i = 53; i <= 61; ++i)
            SetItem(i, QString());
        SetItem(46, worksprint::ForcePerMetre(*this));
        SetItem(53, part ? QStringLiteral("地震時安全率 結果概略") : QStringLiteral("常時安全率 結果概略"));
        for (int high = 0; high < 2; ++high) {
            int survey = -1;
            double value = kNoData;
            // The index runs 0 and 1 for the normal part and 2 and 3 for the seismic part. The
            // same offset picks the field within each pair, for example 58 or 59 for the safety
            // factor.
            m_pData->GetMinMaxFsRating(2 * part + high, survey, value);
            // a missing survey leaves its number blank too (no survey is numbered 0)
            if (const CPerDateGroundWater* s = m_pData->GetSurveyDataPointer(survey)) {
                SetItem(54 + high, QString::asprintf("%d", survey + 1));
                SetItem(56 + high, m_pData->GetSurveyTimeText(survey));
                SetItem(58 + high, Num(part ? s->m_dFsQ : s->m_dFsN, 8, 13, 1));
                SetItem(60 + high, Num(part ? s->m_dPrQ : s->m_dPrN, 9, 25, 1));
            }
        }
        Put(kPerDate, QStringLiteral("11"));
    }
}

void CPrnAutoPerDateWater::PrintKekka() {
    PutKekkaMidasi();
    const int base = 3 * (m_nQuake ? 1 : 0) + 2;
    const QString head = QString::number(base), row = QString::number(base + 1),
                  foot = QString::number(base + 2);
    SetItem(46, worksprint::ForcePerMetre(*this));
    Put(kPerDate, head);
    StartRows(24, 34); // a break when 25 rows (35 on later pages) are on the page
    for (int k = 0; k < m_pData->GetSurveyCount(); ++k) {
        SetItem(47, QString::asprintf("%d", k + 1));
        const CPerDateGroundWater* s = m_pData->GetSurveyDataPointer(k);
        // Unlike the survey table, which keeps a row for a survey without a record, the result
        // table leaves it out; its number is missing from the sequence.
        if (!s)
            continue;
        SetItems(48, 49, m_pData->GetSurveyTimeText(k), Num(s->m_dFsN, 8, 13, 1));
        SetItems(50, 51, Num(s->m_dPrN, 9, 25, 1), Num(s->m_dFsQ, 8, 13, 1));
        SetItem(52, Num(s->m_dPrQ, 9, 25, 1));
        BeforeRow(kPerDate, head, foot, [this] { SetItem(46, worksprint::ForcePerMetre(*this)); });
        Put(kPerDate, row);
    }
    Put(kPerDate, foot);
}
