// The stability report in the print job: the job's writer is a CPrnStable in the report mode of the
// print kind, and each chapter that exists is registered as a member function of it. A chapter
// adds one line to the table below.
#include "PrnStable.h"

#include "PrnReport.h"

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
    case 11: return 1;
    case 10:
    case 17: return 2;
    case 19: return -1;
    default: return 0;
    }
}

} // namespace

void RegisterStableReport() {
    CPrnReport::SetWriterFactory([](CPrnReport& job) -> std::unique_ptr<CPrnDVK> {
        auto writer = std::make_unique<CPrnStable>();
        writer->SetPrintMode(PrintModeOf(job.GetPrintKind()));
        return writer;
    });
    static const ChapterEntry chapters[] = {
        {Chapter::SliceSyuukei, &CPrnStable::PrintSliceSyuukei},
        {Chapter::SliceDetail, &CPrnStable::PrintSliceDetail},
        {Chapter::SliceZahyo, &CPrnStable::PrintSliceZahyo},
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
}
