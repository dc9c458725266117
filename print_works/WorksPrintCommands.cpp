#include "WorksPrintCommands.h"

#include "ArcCase.h"
#include "CalcArcTansuiDlg.h"
#include "CalcDialogs.h"
#include "CalcRepeatedArcDlg.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PrintItemDlg.h"
#include "PrnAnchor.h"
#include "PrnArcAnchor.h"
#include "PrnAutoTansui.h"
#include "PrnAutoWorks.h"
#include "PrnAutoWater.h"
#include "PrnNewmark.h"
#include "PrnPileRange.h"
#include "PrnReport.h"
#include "PrnRepeatArc.h"
#include "PrnSauseOp.h"
#include "PrnStable.h"
#include "PrnStages.h"
#include "Taisakukou.h"
#include "Tansui.h"

#include <memory>

namespace {

CDVKwinDoc* DocOf(CPrnReport& job) {
    return job.GetView() ? job.GetView()->GetDocument() : nullptr;
}

// The repeated-arc result list, item 4 of the repeated-arc layouts; for the impounded-water arcs
// (print kind 11: the arcs of one level) with the document's ponding arc.
void RepeatResultChapter(CPrnDVK& /*layoutWriter*/, CPrnReport& job) {
    CPrnRepeatArc writer;
    writer.Attach(job);
    writer.SetCase(job.GetCase());
    CDVKwinDoc* doc = DocOf(job);
    if (job.GetPrintKind() == 11 && doc && doc->GetTansuiArc())
        writer.SetTansuiArc(doc->GetTansuiArc());
    writer.SetPrintCaseName(CCase::GetPrintCaseName());
    writer.Print();
}

// Item 2 of the repeated-arc C–φ report: the back-calculated strength on the arc of minimum Fs. The
// case's slip face is that arc's for the time of the chapter; the face the case had before is put back
// afterwards, so printing leaves the case as it was.
void CFaiEnkoMinFsChapter(CPrnDVK& writer, CPrnReport& job) {
    auto* stable = dynamic_cast<CPrnStable*>(&writer);
    CCase* pCase = job.GetCase();
    CDVKwinDoc* doc = DocOf(job);
    CArcCase* arc = doc ? doc->GetArcCase() : nullptr;
    const CRepMeshPoint* minFs = arc ? arc->GetMinFsMeshPoint() : nullptr;
    if (!stable || !pCase || !minFs)
        return;
    CSpSlideFace* before = pCase->GetRepSlideFace();
    std::unique_ptr<CSpSlideFace> saved(before ? static_cast<CSpSlideFace*>(before->Clone()) : nullptr);
    const CArcCase* savedSearch = pCase->GetSearchArcCase();
    SetSearchedArcFace(*pCase, *minFs, arc);
    stable->PrintCFaiEnko(true);
    pCase->SetRepSlideFace(saved.release());
    pCase->SetSearchArcCase(savedSearch);
}

} // namespace

// Print kind 11 with the ponding result table chosen: that table is the whole document.
bool LayoutTansuiTable(CPrnReport& job) {
    CDVKwinDoc* doc = DocOf(job);
    CTansuiArc* arc = doc ? doc->GetTansuiArc() : nullptr;
    if (!GetTansuiTablePrintItem(5) || !arc)
        return false;
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    CPrnAutoTansuiEnko writer;
    writer.Attach(job);
    CCase* pCase = arc->GetTansuiData()->m_pCase ? arc->GetTansuiData()->m_pCase : job.GetCase();
    writer.SetCase(pCase);
    if (job.IsAnyPrintBefore(4, 5))
        writer.NewPage(0, 0);
    else
        writer.PutPageHead(0, 0);
    writer.SetTansuiArc(arc);
    if (pCase)
        job.SetCase(pCase);
    writer.Print();
    engine->SetEnd();
    return true;
}

namespace {

// One print case of print kind 7: the chosen stability items of the case in the print case's water
// state, with the page records the figure painter finds the state of a page by. `printed`: whether
// anything was printed before; true afterwards when this case printed anything.
void TansuiPrintCase(CPrnReport& job, CTansuiData& data, CCase& work, BOOL falling, double a, double b,
                     double c, std::vector<double>& levels, bool& printed) {
    CInsAll3* engine = job.GetEngine();
    CPrnStable writer;
    writer.Attach(job);
    writer.SetCase(&work);
    writer.SetPrintMode(1);
    writer.SetTansuiData(falling != 0, a, b, c, &levels);
    writer.SetPrintCaseName(CCase::GetPrintCaseName());
    writer.m_pTansuiData = &data;
    job.SetWorkCase(&work);
    CPrnPageInfoArray& records = job.GetPageInfo();
    auto record = [&](int figure, int page) {
        records.Add(work.m_dPondWL1, work.m_dPondWL2, falling != 0, figure, page);
    };
    int first = -1, last = -1;
    for (int item : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        if (!data.IsPrint(item))
            continue;
        const int landscape = item == 8 ? 1 : 0;
        if (printed)
            writer.NewPage(landscape, 0);
        else
            writer.PutPageHead(landscape, 0);
        printed = true;
        switch (item) {
        case 1:
            writer.PrintSoukatsu();
            if (writer.m_nSummaryFigurePage >= 1)
                record(0, writer.m_nSummaryFigurePage);
            break;
        case 2:
            writer.PrintKeisanJouken();
            break;
        case 3:
            writer.PrintFsPr();
            break;
        case 4:
            record(1, engine->GetPageCount() + 1);
            writer.PrintYuukouTeikou();
            break;
        case 6:
            writer.PrintInpZahyo();
            break;
        case 7:
            writer.PrintInpKajyuTisou();
            break;
        case 8:
            first = engine->GetPageCount();
            writer.PrintSliceSyuukei();
            last = engine->GetPageCount();
            record(0, last - 1); // the last landscape page: the summary ends with a portrait page
            break;
        case 9:
            writer.PrintSliceDetail();
            break;
        case 10:
            writer.PrintSliceZahyo();
            break;
        }
    }
    // the slice summary's pages are landscape before the next print case starts
    if (first >= 1) {
        job.GrowOrientation();
        for (int p = first; p < last; ++p)
            job.MarkLandscape(p);
    }
}

} // namespace

// Print kind 7: the impounded-water report on the case's slip surface. Every rising, then every
// falling print case of the ponding data gets the chosen stability items in its water state; then,
// when chosen, the impounded-water tables and graphs. The job's case is put back afterwards.
bool LayoutAutoTansui(CPrnReport& job) {
    CDVKwinDoc* doc = DocOf(job);
    CTaisakukou* works = doc ? doc->GetTaisakukou() : nullptr;
    CTansuiData* data = works ? works->GetTansuiData() : nullptr;
    CInsAll3* engine = job.GetEngine();
    // the first page is landscape when the slice summary is the first chosen item
    bool landscapeFirst = data && data->IsPrint(8);
    for (int item : {1, 2, 3, 4, 6, 7})
        landscapeFirst = landscapeFirst && data && !data->IsPrint(item);
    engine->SetSpace(landscapeFirst ? 600 : 1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    job.GetPageInfo().RemoveAll();
    CCase* saved = job.GetCase();
    bool printed = false;
    // the print cases stay alive until the end of the layout: the job's case points at the last one
    std::vector<std::unique_ptr<CCase>> cases;
    std::vector<std::unique_ptr<std::vector<double>>> caseLevels;
    for (BOOL falling : {FALSE, TRUE})
        for (int k = 0; data; ++k) {
            auto work = std::make_unique<CCase>();
            auto levels = std::make_unique<std::vector<double>>();
            double a = 0, b = 0, c = 0;
            BOOL flag = falling;
            if (!(falling ? data->GetPrintCaseDown(k, work.get(), a, flag, b, c, *levels)
                          : data->GetPrintCaseUp(k, work.get(), a, flag, b, c, *levels)))
                break;
            TansuiPrintCase(job, *data, *work, flag, a, b, c, *levels, printed);
            cases.push_back(std::move(work));
            caseLevels.push_back(std::move(levels));
        }
    if (data && data->IsPrint(5)) {
        job.SetWorkCase(data->m_pCase ? data->m_pCase : saved);
        CPrnAutoTansui writer;
        writer.Attach(job);
        writer.SetCase(job.GetCase());
        if (printed || job.IsAnyPrintBefore(1, 5))
            writer.NewPage(0, 0);
        else
            writer.PutPageHead(0, 0);
        writer.Print();
    }
    job.SetWorkCase(saved);
    engine->SetEnd();
    job.GrowOrientation();
    return true;
}

// Print kinds 14 and 15: the construction-stage anchor report; its results table and its cross-section
// page are landscape.
bool LayoutAnchor(CPrnReport& job) {
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    CPrnAutoProjectAnchor writer;
    writer.Attach(job);
    writer.SetCase(job.GetCase());
    writer.Print();
    engine->SetEnd();
    job.GrowOrientation();
    for (const auto& [from, to] : {std::pair{writer.m_nLandFrom1, writer.m_nLandTo1},
                                   std::pair{writer.m_nLandFrom2, writer.m_nLandTo2}})
        for (int p = from; p >= 1 && p <= to; ++p)
            job.MarkLandscape(p);
    return true;
}

namespace {

// The print buttons of the search dialogs: the print-item dialog of the arc in the cursor row.
void OpenPrintItems(QWidget* parent, CCmdTarget* target, CCase* printCase, int cursor,
                    std::vector<CRepMeshPoint*>* results, int kind) {
    if (kind == 2) {
        CArcReversePrintDlg dlg(parent);
        dlg.SetArc(cursor, results);
        dlg.SetRequest(target, printCase);
        dlg.InitDialog();
        RunCalcModal(&dlg);
        return;
    }
    CCalcRepeatPrint dlg(parent);
    dlg.SetData(cursor, results, kind == 1 ? 1 : 0);
    dlg.SetRequest(target, printCase);
    dlg.InitDialog();
    RunCalcModal(&dlg);
}

} // namespace

void InstallWorksPrinters() {
    CPrnReport::SetChapterWriter(CPrnReport::Chapter::RepeatResult, RepeatResultChapter);
    CPrnReport::SetChapterWriter(CPrnReport::Chapter::CFaiEnkoMinFs, CFaiEnkoMinFsChapter);
    RepeatPrintItems() = OpenPrintItems;
}
