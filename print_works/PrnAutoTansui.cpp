/*
 * Fills numbered fields with SetItem or SetItems and then puts a numbered block of a form, which
 * is how both ponding reports are composed. A writer's Print runs the case memo, the conditions,
 * the result pages and a closing picture in that order. The shared base formats the tables, while
 * each writer turns its own records into a list of row pointers, where null marks a missing
 * record, and passes it to PrintResultTable. Paging relies on the running count m_dLine, which
 * restarts at zero after the result heading and is carried from the rising table into the falling
 * one.
 */
#include "PrnAutoTansui.h"

#include "Case.h"
#include "ConditionList.h"
#include "Site.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "WorksNumbers.h"

#include <algorithm>

namespace {

const QString kAuto = QStringLiteral("AutoTansui.zfm");
const QString kTiso = QStringLiteral("AutoTansuiTiso.zfm");
const QString kNewWater = QStringLiteral("AutoTansuiNewWater.zfm");
const QString kPicture = QStringLiteral("Picture.zfm");
const QString kDash = QStringLiteral("   －");

constexpr int kRowsBeforeBreak = 40;   // a row is printed while the line count is at most this
constexpr int kFallingTableStart = 25; // the falling table starts on a new page above this count

using worksprint::Num;
using worksprint::RNum;

// The rate is a fraction shown as a percentage, so 0.25 is formatted as 25. The negated test also
// catches NaN, because a comparison with NaN is false; such a rate, one above 1 or one that
// IsValidValue rejects shows a dash.
QString RateText(double rate) {
    if (!(rate <= 1) || !IsValidValue(rate))
        return QStringLiteral("   -  ");
    return RNum(rate * 100, 6, 40, 1) + QStringLiteral(" %");
}

QString ChoiceText(int choice) {
    return choice ? QStringLiteral("選択") : QString();
}

} // namespace

// An index outside the levels gives an empty text. The table holds five names, so kLevels must not
// grow beyond five without new entries here.
QString TansuiLevelName(int i) {
    static const QString names[] = {QStringLiteral("最高水位"), QStringLiteral("A水位"),
                                    QStringLiteral("B水位"), QStringLiteral("C水位"),
                                    QStringLiteral("最低水位")};
    return i >= 0 && i < CTansuiData::kLevels ? names[i] : QString();
}

std::vector<const CTansuiResult*> TansuiLevelRows(const CTansuiData& data, bool falling,
                                                  std::vector<CTansuiResult>& levels) {
    const int n = falling ? data.GetArrayDownNum() : data.GetArrayUpNum();
    // The vector gets its full size before the loop because the rows point into it; growing it
    // later could move the records and leave the pointers dangling. The caller must keep levels
    // alive and unchanged for as long as it uses the rows.
    levels.assign(static_cast<size_t>(std::max(n, 0)), CTansuiResult());
    std::vector<const CTansuiResult*> rows;
    for (int i = 0; i < n; ++i) {
        const CTansui* level = falling ? data.GetTansuiDown(i) : data.GetTansuiUp(i);
        if (!level) {
            // The null keeps the place of the missing level, so the levels after it hold their own
            // row numbers.
            rows.push_back(nullptr);
            continue;
        }
        CTansuiResult& r = levels[static_cast<size_t>(i)];
        r.dWL = level->m_dWL;
        // The minimum Fs and maximum Pr of the level go into the plain Fs and Pr members, which
        // lets a level share the row layout of an ordinary result.
        r.dFsN = level->m_dMinFsN, r.dPrN = level->m_dMaxPrN;
        r.dFsQ = level->m_dMinFsQ, r.dPrQ = level->m_dMaxPrQ;
        rows.push_back(&r);
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Shared parts

CPrnTansuiBase::CPrnTansuiBase() {
    SetUnit();
}

// A null correction means that the number from the base data is printed in field 5; a text that is
// not null replaces it, as the repeated-arc writer does. With neither method set, fields 4 and 5
// are left untouched.
void CPrnTansuiBase::SetJoukenFields(const CTansuiData& data, bool standard, bool filldam, int backCalcClass,
                                     const QString& correction) {
    const CTansuiBase& base = *data.GetTansuiBase();
    SetItems(0, 1, RNum(base.m_dPlannedFsN, 8, 14, 1), RNum(base.m_dPlannedFsQ, 8, 14, 1));
    SetItems(2, 3, RNum(base.m_dKhUp, 8, 21, 1), RNum(base.m_dKhDown, 8, 21, 1));
    if (standard)
        SetItems(4, 5, RNum(base.m_dBackCalc, 8, backCalcClass, 1),
                 correction.isNull() ? RNum(base.m_dCorrection, 8, 34, 1) : correction);
    else if (filldam)
        SetItems(4, 5, QStringLiteral("   -"), QStringLiteral("-"));
}

void CPrnTansuiBase::PrintLevelTable(const CTansuiData& data) {
    // The new-water form takes precedence over the strata form. Head, rows and foot must come from
    // the same form, so the choice is made once for the whole table.
    const QString form =
        data.m_nNewWater == 1 ? kNewWater : (data.GetTansuiBase()->m_nStrataFlag ? kTiso : kAuto);
    Put(form, QStringLiteral("2"));
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        const CTansuiLevel& level = data.m_aLevel[static_cast<size_t>(i)];
        // The end levels have no neighbour on one side: the highest shows dashes for the rising
        // value and the rest-clear choice, the lowest for the falling value and the falling rest.
        const bool highest = i == 0, lowest = i == CTansuiData::kLevels - 1;
        SetItems(6, 7, TansuiLevelName(i), Num(level.dElevation, 8, 34, 1));
        SetItems(8, 9, ChoiceText(level.nUpChoice), highest ? kDash : Num(level.dUpValue, 8, 34, 1));
        SetItems(10, 11, ChoiceText(level.nDownChoice), lowest ? kDash : Num(level.dDownValue, 8, 34, 1));
        SetItems(12, 13, lowest ? kDash : Num(level.dDownRest, 8, 3, 0),
                 highest ? kDash : ChoiceText(level.nRestClear));
        Put(form, QStringLiteral("3"));
    }
    Put(form, QStringLiteral("4"));
}

int CPrnTansuiBase::PrintStrataTable() {
    PutGyokan(2);
    Put(kTiso, QStringLiteral("5"));
    const CConditionList* list = Site().pConditionList;
    // Without a condition list the count is 0, and the table consists of its head and foot alone.
    const int n = list ? list->GetStratumPropSize() : 0;
    for (int i = 0; i < n; ++i) {
        const CStratumProp* prop = list->GetStratumProp(i);
        if (!prop)
            continue;
        SetItems(98, 99, prop->m_strName, Num(prop->m_dResidualU, 8, 38, 1));
        Put(kTiso, QStringLiteral("6"));
    }
    Put(kTiso, QStringLiteral("7"));
    return n;
}

void CPrnTansuiBase::SetRateFields(const CTansuiData& data) {
    SetItems(105, 106, RateText(data.m_dRate2), RateText(data.m_dRate1));
}

// The rising table, the falling table and the page of result graphs.
void CPrnTansuiBase::PrintKekka() {
    PutKekkaMidasi();
    m_dLine = 0;
    PrintKekkaTable(0);
    PutGyokan(2);
    PrintKekkaTable(1);
    NewPage(0, 0);
    Put(kAuto, QStringLiteral("11"));
}

// An empty list prints nothing, not even a head. The three blocks of the table are consecutive:
// head 5 means rows with block 6 and the end with block 7.
void CPrnTansuiBase::PrintResultTable(const std::vector<const CTansuiResult*>& rows, bool falling, int head) {
    if (rows.empty())
        return;
    if (falling && m_dLine > kFallingTableStart)
        NewPage(0, 0);
    const QString headBlock = QString::number(head), rowBlock = QString::number(head + 1),
                  endBlock = QString::number(head + 2);
    SetItem(21, falling ? QStringLiteral("下降時") : QStringLiteral("上昇時"));
    SetItem(17, worksprint::ForcePerMetre(*this));
    Put(kAuto, headBlock);
    m_dLine += 5;
    for (size_t j = 0; j < rows.size(); ++j) {
        QString no;
        FormatNum(static_cast<double>(j + 1), 4, 0, no, 0);
        // The number comes from the list position and is set before the null test, so a missing
        // third record gives the printed numbers 1, 2, 4.
        SetItem(18, no);
        const CTansuiResult* r = rows[j];
        if (!r)
            continue;
        SetItems(14, 15, Num(r->dWL, 8, 34, 1), Num(r->dFsN, 8, 13, 1));
        SetItems(16, 19, Num(r->dPrN, 9, 25, 1), Num(r->dFsQ, 8, 13, 1));
        SetItem(20, Num(r->dPrQ, 9, 25, 1));
        // The test precedes the row. Counting just the additions made here, a table that starts at
        // 0 stands at 5 after its head, prints its 36th row at count 40 and breaks before the 37th
        // at 41. The fields of the waiting row are already filled at that point, so only the unit
        // for the new head is set again.
        if (m_dLine > kRowsBeforeBreak) {
            Put(kAuto, endBlock);
            NewPage(0, 0);
            SetItem(17, worksprint::ForcePerMetre(*this));
            Put(kAuto, headBlock);
            m_dLine += 5;
        }
        Put(kAuto, rowBlock);
        m_dLine += 1;
    }
    Put(kAuto, endBlock);
}

// ---------------------------------------------------------------------------------------------
// On the specified slip surface

void CPrnAutoTansui::Print() {
    if (!m_pTaisakukou || !m_pTaisakukou->GetTansuiData())
        return;
    m_pData = m_pTaisakukou->GetTansuiData();
    // The case of the ponding data replaces the writer's own case if there is one. This has to
    // come before the seismic flag is taken from the case and before the case memo is put.
    if (m_pData->m_pCase)
        m_pCase = m_pData->m_pCase;
    // Each non-zero quake setting counts as seismic. The flag selects the block of the conditions
    // and, in PrintKekkaTable, the blocks of the result table, so it must be set before either is
    // printed.
    m_nSeismic = m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0;
    m_strTitle =
        QStringLiteral("湛水計算") + (m_pData->IsTansuiStandardWater() ? QStringLiteral("(基準水面法)")
                                                                       : QStringLiteral("(フィルダム法)"));
    PutCaseMemo(0);
    PrintJouken();
    NewPage(0, 0);
    PrintKekka();
    NewPage(0, 0);
    Put(kPicture, QStringLiteral("14"));
}

void CPrnAutoTansui::SetJoukenItems() {
    SetJoukenFields(*m_pData, m_pData->IsTansuiStandardWater(), m_pData->IsTansuiFilldam(), 13, QString());
}

void CPrnAutoTansui::PrintJouken() {
    PutJoukenMidasi();
    SetJoukenItems();
    Put(kAuto, m_nSeismic == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    PutGyokan(2);
    // The two methods write their names into different fields, 22 or 23, and the other one is not
    // touched. The fields are filled before PrintLevelTable puts its first block.
    if (m_pData->IsTansuiStandardWater())
        SetItem(22, QStringLiteral("基準水面法"));
    else
        SetItem(23, QStringLiteral("フィルダム法"));
    SetItem(15, m_strForceUnit);
    PrintLevelTable(*m_pData);
    if (m_pData->GetTansuiBase()->m_nStrataFlag)
        PrintStrataTable();
    if (m_pData->m_nNewWater == 1) {
        PutGyokan(2);
        SetRateFields(*m_pData);
        Put(kTiso, QStringLiteral("12"));
        const CTansuiLine& line = m_pData->m_aResidualLine[0];
        // Only the first residual line is printed here, and without points its table is left out
        // altogether, head included.
        if (!line.aPoints.empty()) {
            SetItem(96, line.strName);
            Put(kTiso, QStringLiteral("9"));
            for (size_t j = 0; j < line.aPoints.size(); ++j) {
                // The room is checked before each point, so a break closes the table on the old
                // page and opens it again with its head on the new one, and the point then follows
                // there.
                if (IsShortOfSpace(900)) {
                    Put(kTiso, QStringLiteral("11"));
                    NewPage(0, 0);
                    Put(kTiso, QStringLiteral("9"));
                }
                SetItem(97, QString::asprintf("%4d", static_cast<int>(j) + 1));
                SetItems(98, 99, Num(line.aPoints[j].x(), 8, 33, 1), Num(line.aPoints[j].y(), 8, 34, 1));
                Put(kTiso, QStringLiteral("10"));
            }
            Put(kTiso, QStringLiteral("11"));
        }
    }
}

void CPrnAutoTansui::PrintKekkaTable(int falling) {
    const CTansuiBase& base = *m_pData->GetTansuiBase();
    const auto& list = falling ? base.m_aDown : base.m_aUp;
    std::vector<const CTansuiResult*> rows;
    // The rows borrow the records from the base data, which keeps ownership; an empty pointer
    // becomes a null row and is skipped in the table.
    for (const auto& r : list)
        rows.push_back(r.get());
    // Without quake the head is block 5 and the table uses 5 to 7; with quake it is 3 + 5 = 8 and
    // the table uses 8 to 10.
    PrintResultTable(rows, falling != 0, 3 * m_nSeismic + 5);
}

// ---------------------------------------------------------------------------------------------
// On repeated arcs

void CPrnAutoTansuiEnko::Print() {
    if (!m_pTansuiArc)
        return;
    const CTansuiData& data = *m_pTansuiArc->GetTansuiData();
    m_strTitle =
        QStringLiteral("湛水計算") +
        (data.IsTansuiStandardWater() ? QStringLiteral("(基準水面法)") : QStringLiteral("(フィルダム法)"));
    PutCaseMemo(0);
    const int lines = PrintJouken();
    // The results follow on the same page only if they fit below the conditions. With four strata
    // and no residual lines, lines is 4 + 3 = 7 and the limit is 9, so a value of 10 starts a new
    // page.
    if (m_pTansuiArc->IsResult() > 16 - lines)
        NewPage(0, 0);
    else
        PutGyokan(0);
    PrintKekka();
    NewPage(0, 0);
    Put(kPicture, QStringLiteral("14"));
}

void CPrnAutoTansuiEnko::SetJoukenItems() {
    const CTansuiData& data = *m_pTansuiArc->GetTansuiData();
    SetJoukenFields(data, data.IsTansuiStandardWater(), data.IsTansuiFilldam(), 14,
                    QStringLiteral("個々に計算"));
}

int CPrnAutoTansuiEnko::PrintJouken() {
    const CTansuiData& data = *m_pTansuiArc->GetTansuiData();
    int lines = 0;
    PutJoukenMidasi();
    SetJoukenItems();
    Put(kAuto, data.IsQuake() ? QStringLiteral("1") : QStringLiteral("0"));
    PutGyokan(2);
    PrintLevelTable(data);
    if (data.GetTansuiBase()->m_nStrataFlag)
        lines = PrintStrataTable() + 3;
    if (data.m_nNewWater == 1) {
        PutGyokan(2);
        SetRateFields(data);
        Put(kTiso, QStringLiteral("12"));
        lines += 2;
        const CTansuiLine& first = data.m_aResidualLine[0];
        const CTansuiLine& second = data.m_aResidualLine[1];
        SetItems(96, 101, first.strName, second.strName);
        Put(kTiso, QStringLiteral("13"));
        const size_t n = std::max(first.aPoints.size(), second.aPoints.size());
        for (size_t j = 0; j < n; ++j) {
            if (IsShortOfSpace(900)) {
                Put(kTiso, QStringLiteral("15"));
                NewPage(0, 0);
                Put(kTiso, QStringLiteral("13"));
                // After a break the conditions above no longer take up room, so the count restarts
                // below zero. Five rows on the new page bring it to -9, and the limit in Print
                // becomes 16 + 9 = 25.
                lines = -14;
            }
            // The two lines stand side by side and may differ in length. Clearing the fields first
            // keeps the last point of the shorter line from repeating: with 5 and 3 points, rows 4
            // and 5 have an empty right half.
            for (int f : {97, 98, 99, 102, 103, 104})
                SetItem(f, QString());
            SetItem(97, QString::asprintf("%4d", static_cast<int>(j) + 1));
            if (j < first.aPoints.size())
                SetItems(98, 99, Num(first.aPoints[j].x(), 8, 33, 1), Num(first.aPoints[j].y(), 8, 34, 1));
            if (j < second.aPoints.size())
                SetItems(103, 104, Num(second.aPoints[j].x(), 8, 33, 1),
                         Num(second.aPoints[j].y(), 8, 34, 1));
            Put(kTiso, QStringLiteral("14"));
            ++lines;
        }
        Put(kTiso, QStringLiteral("15"));
    }
    return lines;
}

void CPrnAutoTansuiEnko::PrintKekkaTable(int falling) {
    const CTansuiData& data = *m_pTansuiArc->GetTansuiData();
    // The rows point into this local vector, so it has to outlive the PrintResultTable call below.
    std::vector<CTansuiResult> levels;
    const std::vector<const CTansuiResult*> rows = TansuiLevelRows(data, falling != 0, levels);
    PrintResultTable(rows, falling != 0, data.IsQuake() ? 8 : 5);
}
