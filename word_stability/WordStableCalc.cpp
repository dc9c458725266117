/*
 * Prepares what the Word chapters compute and print from: a calculator loaded with the job's site,
 * case, print mode, ponding values and Newmark data, plus number texts and lookups. MakeWordStable
 * only configures the calculator; the chapter that receives it owns it and runs the calculation
 * itself. Lookups through the view or the works check for null first, so a job without them gets
 * null data or the plain section figure.
 */
#include "WordStableCalc.h"

#include "Case.h"
#include "DvkInputTypes.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "Takuchi.h"
#include "Taisakukou.h"
#include "UnitFilter.h"

#include <climits>

std::unique_ptr<CPrnStable> MakeWordStable(CPrnReport& job) {
    auto stable = std::make_unique<CPrnStable>();
    stable->SetSite(job.Site());
    stable->SetCase(job.GetCase());
    stable->SetPrintMode(job.m_nWordMode);
    const CWordTansuiCase& t = job.GetTansuiCase();
    stable->SetTansuiData(t.bFlag, t.dA, t.dB, t.dC, nullptr);
    CTaisakukou* works = job.GetView() ? job.GetView()->GetTaisakukou() : nullptr;
    stable->m_pTansuiData = works ? works->GetTansuiData() : nullptr;
    stable->m_pNewmark = job.m_pNewmark;
    // a case computed by the residential-land method takes the centre of the data's active result
    CTaisakukou* own = job.GetWorks();
    stable->m_pTakuchiData = own ? own->GetTakuchiData() : nullptr;
    return stable;
}

QString WordPr(double v) {
    return isvalids(v) ? WordF(CUnitFilter::RoundUnit(v, 25), 25) : QString();
}

bool IsPureSeismicCase(const CCase* pCase) {
    return pCase && pCase->GetQuake() == 2 && !pCase->IsTansuiKeisanModeNow() && !pCase->IsCalcBishopJanbu();
}

std::vector<CCase*> OpenCases(CPrnReport& job) {
    std::vector<CCase*> cases;
    // Without a view the main frame is searched for globally; if there is none either, the list
    // stays empty.
    CMainFrame* frame = job.GetView() ? job.GetView()->MainFrame() : CMainFrame::FindMainFrame();
    if (frame)
        frame->GetCaseList(&cases, 1);
    return cases;
}

void WordSummaryPicture(CPrnReport& job) {
    if (job.GetView() && job.GetSliceInfoShow().flags[0]) {
        job.WordPicture(QStringLiteral("SLICE_DANMEN"), QSize(975, 500));
        job.WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿３"), 15);
    } else {
        job.WordPicture(QStringLiteral("DANMEN"), QSize(900, 450));
        job.WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１４"), 15);
    }
}

QString WordNo(int i) {
    return CWordReportBase::FormatInt(i, INT_MIN, QString());
}

double Degrees(double alpha) {
    // For example, an alpha of about 0.5236 gives 30.
    return alpha * 180.0 / DVK_PI;
}

CTakuchiData* TakuchiData(const CPrnReport& job) {
    CTaisakukou* works = job.GetWorks();
    return works ? works->GetTakuchiData() : nullptr;
}
