// The planned cut and fill sections of the countermeasure Word report (print kinds 12 and 13): the
// case title, the conditions with the section picture and the planned line, and one row per
// construction stage. The results always start on a page of their own; their first page holds 30
// rows, every later page 35, each page's rows under the table head.
#include "Case.h"
#include "PlanStages.h"
#include "WordTaisaku.h"
#include "Taisakukou.h"
#include "WordTaisakuText.h"

#include <QtCore/QSize>

#include <climits>

namespace {

constexpr int kPageLines = 35, kTitleLines = 5, kNewPageAfter = 29;

using wordtaisaku::FD;
using wordtaisaku::FDD;
using wordtaisaku::Z;

QString Jouken(const char* suffix) {
    return Z("ZP_KeikakuKiridoJouken_") + Z(suffix);
}

QString Kekka(const char* suffix) {
    return Z("ZP_KeikakuKiridoKekka_") + Z(suffix);
}

// The section of the planned cut or fill: the plan's case becomes the report case, then the title and
// the two chapters.
void ProjectSection(CWordTaisaku& job, CTaisakukou* works, bool fill) {
    if (!works)
        return;
    if (CCase* c = works->GetProjectLineData(fill ? 1 : 0)->m_pCase)
        job.SetCase(c);
    job.WordCaseTitle(
        fill ? QStringLiteral("盛土施工時の安定度照査") : QStringLiteral("切土施工時の安定度照査"), false);
    job.WordProjectJouken(fill);
    job.WordProjectKekka(fill);
}

} // namespace

void CWordTaisaku::WordProjectKirido() {
    ProjectSection(*this, m_pTaisakukou, false);
}

void CWordTaisaku::WordProjectMorido() {
    ProjectSection(*this, m_pTaisakukou, true);
}

void CWordTaisaku::WordProjectJouken(bool fill) {
    const CProjectLineData& d = *m_pTaisakukou->GetProjectLineData(fill ? 1 : 0);
    WordBlock(Jouken(fill ? "10" : "9"), 1);
    SetWordField(Z("PicTitle"), fill ? QStringLiteral("盛土断面図") : QStringLiteral("切土断面図"));
    WordPicture(QStringLiteral("PLAN_TERRAIN_LINE_DISP"), QSize(960, 650));
    WordBlock(Jouken("11"), 20);
    const char* const reset[] = {"strSiki",
                                 "Fs",
                                 "BefTikei",
                                 "AftTikei",
                                 "SuberiData",
                                 "WLData",
                                 fill ? "MoridoStart" : "KiridoStart",
                                 fill ? "MoridoEnd" : "KiridoEnd"};
    for (const char* name : reset)
        SetWordField(Z(name), QStringLiteral("-"));
    const SStageConditions c = CPlanStages::Conditions(d, fill);
    const auto set = [this](const char* name, const std::optional<QString>& text) {
        if (text)
            SetWordField(Z(name), EscapeXml(*text));
    };
    set("strSiki", c.method);
    SetWordField(Z("Fs"), FD(d.m_dPlanFs, 13));
    set("AftTikei", c.topoAfter);
    // the fill names its range from where it starts (B) to where it ends (A)
    SetWordField(Z(fill ? "MoridoStart" : "KiridoStart"), FD(fill ? d.m_dElevB : d.m_dElevA, 34));
    SetWordField(Z(fill ? "MoridoEnd" : "KiridoEnd"), FD(fill ? d.m_dElevA : d.m_dElevB, 34));
    set("BefTikei", c.topoBefore);
    set("SuberiData", c.slip);
    set("WLData", c.water);
    WordHeading(QStringLiteral("計算条件"), 0, false);
    WordBlock(Jouken(fill ? "13" : "12"), 8);
    m_nWordLine = 36; // the results start on a new page
}

void CWordTaisaku::WordProjectKekka(bool fill) {
    const CProjectLineData& d = *m_pTaisakukou->GetProjectLineData(fill ? 1 : 0);
    int lines = m_nWordLine;
    if (lines > kNewPageAfter) {
        WordPageBreak();
        lines = 0;
    }
    SetWordField(Z("strCutW"), fill ? QStringLiteral("盛土量") : QStringLiteral("切土量"));
    SetWordField(Z("strY"), fill ? QStringLiteral("盛土照査標高") : QStringLiteral("切土照査標高"));
    SetWordField(Z("strKirido"), fill ? QStringLiteral("盛土") : QStringLiteral("切土"));
    WordHeading(QStringLiteral("計算結果"), 0, false);
    WordBlock(Kekka("7"));
    lines += kTitleLines;
    const auto& rows = d.GetBase()->m_aRow;
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (i == 0 || lines % kPageLines == 0) {
            if (i > 0) {
                WordPageBreak();
                lines = 0;
            }
            WordBlock(Kekka("HEAD"));
        }
        for (const char* name : {"Y", "Fs", "Pr", "CutW"})
            SetWordField(Z(name), QStringLiteral("-"));
        SetWordField(Z("No"), FormatInt(i + 1, INT_MIN, QString()));
        const CProjectStageRow* r = rows.GetAt(i);
        const CProjectStageRow row = r ? *r : CProjectStageRow();
        const double volume = fill ? row.m_dFillVolume : row.m_dCutVolume;
        if (IsValidValue(row.m_dElevation))
            SetWordField(Z("Y"), FD(row.m_dElevation, 34));
        if (IsValidValue(row.m_dFs))
            SetWordField(Z("Fs"), FDD(row.m_dFs, 13));
        if (IsValidValue(row.m_dPr))
            SetWordField(Z("Pr"), FDD(row.m_dPr, 25));
        if (IsValidValue(volume))
            SetWordField(Z("CutW"), FDD(volume, 33));
        SetWordField(Z("strBikou"), CPlanStages::Remark(d, fill, row));
        SetWordField(QStringLiteral("判定"), d.Judge(row));
        WordBlock(Kekka("DATA"));
        ++lines;
    }
    WordBlock(Kekka(fill ? "9" : "8"));
}
