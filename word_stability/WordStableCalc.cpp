#include "WordStableCalc.h"

#include "Case.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "Taisakukou.h"
#include "UnitFilter.h"

std::unique_ptr<CPrnStable> MakeWordStable(CPrnReport& job) {
    auto stable = std::make_unique<CPrnStable>();
    stable->SetCase(job.GetCase());
    stable->SetPrintMode(job.m_nWordMode);
    const CWordTansuiCase& t = job.GetTansuiCase();
    stable->SetTansuiData(t.bFlag, t.dA, t.dB, t.dC, nullptr);
    CTaisakukou* works = job.GetView() ? job.GetView()->GetTaisakukou() : nullptr;
    stable->m_pTansuiData = works ? works->GetTansuiData() : nullptr;
    stable->m_pNewmark = job.m_pNewmark;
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
    CMainFrame* frame = job.GetView() ? job.GetView()->MainFrame() : CMainFrame::FindMainFrame();
    if (frame)
        frame->GetCaseList(&cases, 1);
    return cases;
}
