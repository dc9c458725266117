// The Word writers' base: the job's Word state under the names the chapters use, and method texts.
#include "WordWriter.h"

#include "CalcDriver.h"
#include "Case.h"

// Reads private members of the job, which CPrnReport allows by naming this class a friend.
// WriteWordReport keeps the writer on the stack for a single report, so the job outlives it.
CWordWriter::CWordWriter(CPrnReport& job)
    : m_job(job), m_pWordServer(job.m_pWordServer), m_nWordLine(job.m_nWordLine),
      m_nWordBlocks(job.m_nWordBlocks), m_aWordMissing(job.m_aWordMissing), m_nWordMode(job.m_nWordMode),
      m_pNewmark(job.m_pNewmark), m_pWordTansuiArc(job.m_pWordTansuiArc), m_pCase(job.m_pCase),
      m_pDoc(job.m_pDoc), m_pView(job.m_pView), m_pTaisakukou(job.m_pTaisakukou),
      m_nCalcKind(job.m_nCalcKind), m_nTansuiType(job.m_nTansuiType), m_nJanbuType(job.m_nJanbuType),
      m_nShinJanbuType(job.m_nShinJanbuType), m_nBunbo(job.m_nBunbo), m_pageInfo(job.m_pageInfo) {}

// Applies the same range check as the function of this name in CPrnReport; a new method number
// above CALC_RESIDENTIAL would have to be admitted in both.
QString CWordWriter::GetKeisanSikiName(int method, int waterVariant, int janbuVariant, int shinType) {
    if (method < 0 || method > CALC_RESIDENTIAL)
        return QString();
    return CCalcDriver::CalcNameFromID(method, waterVariant, janbuVariant, shinType);
}

// Gives an empty text while the method is -1, as in a job without a case.
QString CWordWriter::GetKeisanSikiName() const {
    return GetKeisanSikiName(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType);
}
