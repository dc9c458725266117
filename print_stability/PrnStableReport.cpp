// The stability report in the print job: the job's writer is a CPrnStable in the report mode of the
// print kind, and each chapter that exists is registered as a member function of it. A chapter
// adds one line to the table below.
#include "PrnStable.h"

#include "PrnAllInput.h"
#include "PrnReport.h"

#include "ConditionList.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "Shapes.h"
#include "Taisakukou.h"
#include "Site.h"

namespace {

using Chapter = CPrnReport::Chapter;
using Member = void (CPrnStable::*)();

struct ChapterEntry {
    Chapter chapter;
    Member member;
};

// Report mode of a print kind: ponding print cases 1, search results 2, the residential-land
// report none (-1), every other stability print 0.
int PrintModeOf(int printKind) {
    switch (printKind) {
    case 7:
    case 11:
        return 1;
    case 10:
    case 17:
        return 2;
    case 19:
        return -1;
    default:
        return 0;
    }
}

} // namespace

void RegisterStableChapters() {
    CPrnReport::SetWriterFactory([](CPrnReport& job) -> std::unique_ptr<CPrnDVK> {
        auto writer = std::make_unique<CPrnStable>();
        writer->SetPrintMode(PrintModeOf(job.GetPrintKind()));
        // the residential-land report reads the countermeasure's residential-land data
        if (job.GetPrintKind() == 19 && job.GetView() && job.GetView()->GetTaisakukou())
            writer->m_pTakuchiData = job.GetView()->GetTaisakukou()->GetTakuchiData();
        return writer;
    });
    static const ChapterEntry chapters[] = {
        {Chapter::Soukatsu, &CPrnStable::PrintSoukatsu},
        {Chapter::KeisanJouken, &CPrnStable::PrintKeisanJouken},
        {Chapter::CFaiGyaku, &CPrnStable::PrintCFaiGyaku},
        {Chapter::YuukouTeikou, &CPrnStable::PrintYuukouTeikou},
        {Chapter::CaseItiran, &CPrnStable::PrintCaseItiran},
        {Chapter::FsPr, &CPrnStable::PrintFsPr},
        {Chapter::SliceSyuukei, &CPrnStable::PrintSliceSyuukei},
        {Chapter::SliceDetail, &CPrnStable::PrintSliceDetail},
        {Chapter::SliceZahyo, &CPrnStable::PrintSliceZahyo},
        {Chapter::InpZahyo, &CPrnStable::PrintInpZahyo},
        {Chapter::InpKajyuTisou, &CPrnStable::PrintInpKajyuTisou},
        {Chapter::Takuchi, &CPrnStable::PrintTakuchi},
        {Chapter::TakuchiKekka, &CPrnStable::PrintTakuchiKekka},
        {Chapter::Count, nullptr},
    };
    for (const ChapterEntry& entry : chapters) {
        if (entry.chapter == Chapter::Count)
            continue;
        const Member member = entry.member;
        CPrnReport::SetChapterWriter(entry.chapter, [member](CPrnDVK& writer, CPrnReport&) {
            if (auto* stable = dynamic_cast<CPrnStable*>(&writer))
                (stable->*member)();
        });
    }
    // the selected arc of the repeated-arc C–φ report
    CPrnReport::SetChapterWriter(Chapter::CFaiEnko, [](CPrnDVK& writer, CPrnReport&) {
        if (auto* stable = dynamic_cast<CPrnStable*>(&writer))
            stable->PrintCFaiEnko(false);
    });
}

namespace {

// The input-data writer on the job's engine; its page heads carry the site name, not a case name.
bool LayoutInput(CPrnReport& job, void (CPrnAllInput::*entry)()) {
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    CPrnAllInput writer;
    writer.Attach(job);
    writer.SetPrintCaseName(0);
    if (const CConditionList* list = job.Site().pConditionList)
        writer.m_strPageHead = list->m_strSiteName;
    (writer.*entry)();
    engine->SetEnd();
    return true;
}

} // namespace

bool LayoutAllInput(CPrnReport& job) {
    return LayoutInput(job, &CPrnAllInput::PrintAllInput);
}

bool LayoutWakuKajyu(CPrnReport& job) {
    return LayoutInput(job, &CPrnAllInput::PrintWakuKajyu);
}

QString WakuKajyuRefusalOf(CPrnReport& job) {
    const CConditionList* list = job.Site().pConditionList;
    const auto* load =
        list ? dynamic_cast<const CSpOverLoad*>(list->GetEditableShape(SHAPE_OVERLOAD)) : nullptr;
    return load ? CPrnAllInput::WakuKajyuRefusal(*load) : QStringLiteral("編集中の荷重がありません。");
}
