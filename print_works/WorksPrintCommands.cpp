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
#include "PrnAutoTansui.h"
#include "PrnReport.h"
#include "PrnRepeatArc.h"
#include "PrnStable.h"
#include "Taisakukou.h"
#include "Tansui.h"

#include <memory>

namespace {

CDVKwinDoc* DocOf(CPrnReport& job) {
    return job.GetView() ? job.GetView()->GetDocument() : nullptr;
}

// Binds a writer of its own to the job's view, engine, field array and form folder.
void Bind(CPrnDVK& writer, CPrnReport& job, const QString& formFolder) {
    writer.Attach(job.GetView(), job.GetEngine(), job.GetFieldArray());
    writer.m_strFormFolder = formFolder;
}

QString FolderOf(const CPrnReport& job) {
    QString folder = job.GetFormFolder();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The repeated-arc result list, item 4 of the repeated-arc layouts; for the impounded-water arcs
// (print kind 11: the arcs of one level) with the document's ponding arc.
void RepeatResultChapter(CPrnDVK& layoutWriter, CPrnReport& job) {
    CPrnRepeatArc writer;
    Bind(writer, job, layoutWriter.m_strFormFolder);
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
    pCase->SetRepSlideFace(RepeatArcFace(*minFs).release());
    stable->PrintCFaiEnko(true);
    pCase->SetRepSlideFace(saved.release());
}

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
    Bind(writer, job, FolderOf(job));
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

// Print kind 7: the impounded-water report on the case's slip surface, when its item is chosen.
bool LayoutAutoTansui(CPrnReport& job) {
    CDVKwinDoc* doc = DocOf(job);
    CTaisakukou* works = doc ? doc->GetTaisakukou() : nullptr;
    CTansuiData* data = works ? works->GetTansuiData() : nullptr;
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    if (data && data->IsPrint(5)) {
        CCase* saved = job.GetCase();
        if (data->m_pCase)
            job.SetCase(data->m_pCase);
        CPrnAutoTansui writer;
        Bind(writer, job, FolderOf(job));
        writer.SetCase(job.GetCase());
        if (job.IsAnyPrintBefore(1, 5))
            writer.NewPage(0, 0);
        else
            writer.PutPageHead(0, 0);
        writer.Print();
        job.SetCase(saved);
    }
    engine->SetEnd();
    return true;
}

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
    CPrnReport::SetKindLayout(7, LayoutAutoTansui);
    CPrnReport::SetKindLayout(11, LayoutTansuiTable);
    RepeatPrintItems() = OpenPrintItems;
}
