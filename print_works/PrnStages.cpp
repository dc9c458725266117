/*
 * Fills the forms for the stage-by-stage stability of a planned cut or fill; one flag, m_bFill,
 * picks the data, the block numbers and the wording. Print sets the case, the state and the title,
 * then runs PrintJouken and PrintKekka, which dereference Data() and so rely on Print having found
 * it non-null. m_nLine carries the line count from the conditions into the results and decides the
 * page breaks.
 */
#include "PrnStages.h"

#include "PlanStages.h"
#include "Taisakukou.h"
#include "WorksNumbers.h"

namespace {

const QString kJouken = QStringLiteral("KeikakuKiridoJouken.zfm");
const QString kKekka = QStringLiteral("KeikakuKiridoKekka.zfm");

using worksprint::Num;
using worksprint::RNum;

// A results page holds 35 lines; the table title takes 5 of the first.
constexpr int kPageLines = 35, kTitleLines = 5, kNewPageAfter = 29;

} // namespace

CPrnAutoProject::CPrnAutoProject(bool fill) : m_bFill(fill) {
    SetUnit();
}

// Index 1 is the fill's line data and 0 the cut's; without m_pTaisakukou the result is null and
// Print leaves without output.
CProjectLineData* CPrnAutoProject::Data() const {
    return m_pTaisakukou ? m_pTaisakukou->GetProjectLineData(m_bFill ? 1 : 0) : nullptr;
}

void CPrnAutoProject::Print() {
    CProjectLineData* d = Data();
    if (!d)
        return;
    if (d->m_pCase)
        SetCase(d->m_pCase);
    SetQuake(0);
    m_strTitle =
        m_bFill ? QStringLiteral("盛土施工時の安定度照査") : QStringLiteral("切土施工時の安定度照査");
    PutCaseMemo(0);
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

void CPrnAutoProject::PrintJouken() {
    const CProjectLineData& d = *Data();
    SetJoukenItems();
    Put(kJouken, m_bFill ? QStringLiteral("10") : QStringLiteral("9"));
    SetItem(21, m_bFill ? QStringLiteral("盛土断面図") : QStringLiteral("切土断面図"));
    Put(kJouken, QStringLiteral("11"));
    // The optional texts of Conditions replace a dash only when they hold a value, so the dashes
    // have to go in first.
    for (int i = 90; i <= 97; ++i)
        SetItem(i, QStringLiteral("-"));
    const SStageConditions c = CPlanStages::Conditions(d, m_bFill);
    const auto set = [this](int field, const std::optional<QString>& text) {
        if (text)
            SetItem(field, *text);
    };
    set(90, c.method);
    SetItem(91, RNum(d.m_dPlanFs, 10, 13, 1));
    set(93, c.topoAfter);
    SetItem(95, RNum(d.m_dElevA, 10, 34, 1));
    SetItem(96, RNum(d.m_dElevB, 10, 34, 1));
    set(92, c.topoBefore);
    set(97, c.slip);
    set(94, c.water);
    Put(kJouken, m_bFill ? QStringLiteral("13") : QStringLiteral("12"));
    // 36 is above kNewPageAfter, so in Print the results start on a new page with the count back
    // at 0.
    m_nLine = 36;
}

void CPrnAutoProject::PrintKekka() {
    const CProjectLineData& d = *Data();
    if (m_nLine > kNewPageAfter) { // the results begin on a new page
        NewPage(0, 0);
        m_nLine = 0;
    }
    SetItem(2, worksprint::ForcePerMetre(*this));
    SetItem(3, m_bFill ? QStringLiteral("盛土量") : QStringLiteral("切土量"));
    SetItem(4, m_bFill ? QStringLiteral("盛土照査標高") : QStringLiteral("切土照査標高"));
    SetItem(5, m_bFill ? QStringLiteral("盛土") : QStringLiteral("切土"));
    Put(kKekka, QStringLiteral("7"));
    m_nLine += kTitleLines;
    const auto& rows = d.GetBase()->m_aRow;
    for (int i = 0; i < rows.GetSize(); ++i) {
        // The title's 5 lines count on the first page, so it takes 30 rows (5 + 30 = 35); row 31
        // first closes the table, turns the page and repeats the head. Later pages take 35 rows.
        if (i == 0 || m_nLine % kPageLines == 0) {
            if (i != 0) {
                Put(kKekka, QStringLiteral("5"));
                NewPage(0, 0);
                m_nLine = 0;
            }
            Put(kKekka, QStringLiteral("3"));
        }
        SetItems(12, 13, QStringLiteral("    -"), QStringLiteral("    -"));
        SetItems(14, 15, QStringLiteral("      -"), QStringLiteral("      -"));
        SetItem(11, QString::asprintf("%4d", i + 1));
        const CProjectStageRow* r = rows.GetAt(i);
        // A null entry prints as a default row, so the stage numbers stay in step with the array
        // index.
        const CProjectStageRow row = r ? *r : CProjectStageRow();
        if (IsValidValue(row.m_dElevation))
            SetItem(12, RNum(row.m_dElevation, 8, 34, 1));
        if (IsValidValue(row.m_dFs))
            SetItem(13, Num(row.m_dFs, 8, 13, 1));
        if (IsValidValue(row.m_dPr))
            SetItem(14, Num(row.m_dPr, 8, 25, 1));
        const double volume = m_bFill ? row.m_dFillVolume : row.m_dCutVolume;
        if (IsValidValue(volume))
            SetItem(15, Num(volume, 10, 33, 1));
        SetItem(17, CPlanStages::Remark(d, m_bFill, row));
        SetItem(16, d.Judge(row));
        Put(kKekka, QStringLiteral("4"));
        ++m_nLine;
    }
    // Without rows no head was put, so the foot is left out too.
    if (rows.GetSize() > 0)
        Put(kKekka, QStringLiteral("5"));
    Put(kKekka, m_bFill ? QStringLiteral("9") : QStringLiteral("8"));
}
