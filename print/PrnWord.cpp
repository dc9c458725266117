// The Word conventions of the print job: method texts, fields and blocks with the page line counter,
// case titles and numbered headings.
#include "PrnReport.h"

#include "CalcDriver.h"
#include "Case.h"
#include "WordOutputServer.h"

// Method numbers run from 0 to CALC_RESIDENTIAL; for anything else, such as the -1 of a job
// without a case, the text is empty and CCalcDriver is not asked.
QString CPrnReport::GetKeisanSikiName(int method, int waterVariant, int janbuVariant, int shinType) {
    if (method < 0 || method > CALC_RESIDENTIAL)
        return QString();
    return CCalcDriver::CalcNameFromID(method, waterVariant, janbuVariant, shinType);
}

// The method is the one SetCalcKind may have replaced, not necessarily the method of the case.
QString CPrnReport::GetKeisanSikiName() const {
    return GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType);
}

void CPrnReport::SetWordField(const QString& name, const QString& text) {
    if (m_pWordServer)
        m_pWordServer->SetField(name, text);
}

// Both counters advance even without a Word server, so the line position does not depend on a
// connection. The caller states the height in lines; nothing is measured here.
void CPrnReport::WordBlock(const QString& name, int lines) {
    if (m_pWordServer)
        m_pWordServer->InsertBlock(name);
    ++m_nWordBlocks;
    m_nWordLine += lines;
}

void CPrnReport::WordCaseTitle(const QString& title, bool landscape) {
    SetWordField(QStringLiteral("Ｔｉｔｌｅ"), title);
    WordBlock(landscape ? QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１") : QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
    ResetHeadings();
    // This replaces what WordBlock has just added: the count stands at 2 after a case title,
    // whatever it was before.
    m_nWordLine = 2;
}

// With chapter 2, section 3 and subsection 1 reached, levels 0, 1 and 2 give "2.", "2.3" and
// "2.3.1"; only the chapter number ends in a dot. Another level advances no counter and leaves the
// number empty, but its block is still requested.
void CPrnReport::WordHeading(const QString& title, int level, bool gapAfter) {
    QString number;
    switch (level) {
    case 0:
        NextChapter();
        number = QStringLiteral("%1.").arg(m_nChapter);
        break;
    case 1:
        NextSection();
        number = QStringLiteral("%1.%2").arg(m_nChapter).arg(m_nSection);
        break;
    case 2:
        NextSubsection();
        number = QStringLiteral("%1.%2.%3").arg(m_nChapter).arg(m_nSection).arg(m_nSubsection);
        break;
    default:
        break;
    }
    SetWordField(QStringLiteral("Ｍｉｄａｓｉ"), number);
    SetWordField(QStringLiteral("Ｔｉｔｌｅ"), title);
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿") + ToZenkakuNo(level), 1);
    if (gapAfter)
        WordLineGap(3);
}

void CPrnReport::WordEnkoJoukenHeading() {
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０"));
    WordLineGap(3);
}

void CPrnReport::WordEnkoKekkaHeading() {
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１１"));
    WordLineGap(3);
}
