/*
 * Composes a calculation report as printed pages or as a Word document. A caller sets the target
 * and kind, the engine and the case; LayoutPages then looks the kind up in the report catalogue
 * and runs its print function. The Layout functions for the separate reports hand an ordered
 * chapter list to LayoutItems, which tests each chapter's print flag, starts its page and calls
 * the writer registered for it. Page orientations collect in one array beside the engine's pages.
 * OutputWord takes the catalogue's word function instead and runs it against a Word server that
 * lives only for that call.
 */
#include "PrnReport.h"

#include "AnchorOption.h"
#include "ArcCase.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PrintFlags.h"
#include "PrnDVK.h"
#include "ReportCatalogue.h"
#include "RepeatList.h"
#include "Site.h"
#include "MessageBox.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "WordOutput.h"
#include "WordOutputServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <array>
#include <map>

namespace {

constexpr int kOrientationEntries = 1000;
constexpr int kFieldArraySize = 3000;
constexpr int kPortrait = 1, kLandscape = 2;

// The table is a function-local static, so it is built at the first call and a registration made
// during another unit's static initialisation still finds it. An entry without a registered writer
// compares equal to nullptr.
std::array<CPrnReport::ChapterWriter, static_cast<size_t>(CPrnReport::Chapter::Count)>& ChapterWriters() {
    static std::array<CPrnReport::ChapterWriter, static_cast<size_t>(CPrnReport::Chapter::Count)> writers;
    return writers;
}

CPrnReport::WriterFactory& TheWriterFactory() {
    static CPrnReport::WriterFactory factory;
    return factory;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Page records

void CPrnPageInfoArray::Add(double level1, double level2, bool down, int figure, int page) {
    m_records.push_back({level1, level2, down, figure, page});
}

// The search runs from the newest record back, so of two records added for page 3 the later one is
// returned. The result points into m_records; fetch it again after an Add rather than keeping it.
const CPrnPageInfo* CPrnPageInfoArray::FindByPage(int page) const {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->m_nPage == page)
            return &*it;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CPrnReport::SetChapterWriter(Chapter chapter, ChapterWriter fn) {
    // Chapter::Count is the size of the table and not a slot in it, so registering for it is
    // ignored.
    if (chapter < Chapter::Count)
        ChapterWriters()[static_cast<size_t>(chapter)] = std::move(fn);
}

void CPrnReport::SetWriterFactory(WriterFactory fn) {
    TheWriterFactory() = std::move(fn);
}

bool CPrnReport::HasChapterWriter(Chapter chapter) {
    return chapter < Chapter::Count && ChapterWriters()[static_cast<size_t>(chapter)] != nullptr;
}

// An empty string means there is no objection. A kind that the catalogue does not list, or lists
// without a refusal function, also gives one.
QString CPrnReport::CheckKind() {
    const CReportEntry* report = ReportCatalogue().Find(Kind());
    return report && report->refusal ? report->refusal(*this) : QString();
}

CPrnReport::CPrnReport(const CSite& site)
    : m_site(site), m_strProgramFolder(QCoreApplication::applicationDirPath()) {
    Init();
}

CPrnReport::~CPrnReport() {
    Init();
}

// Serves the constructor and the destructor alike. The pointers are only dropped, not deleted: the
// document, view, engine and case belong to the caller.
void CPrnReport::Init() {
    m_pDoc = nullptr;
    m_pView = nullptr;
    m_pEngine = nullptr;
    m_pPrintInfo = nullptr;
    m_pCase = nullptr;
    m_strFormFolder.clear();
    m_aPageOrientation.clear();
    m_nOutputMode = 0;
    // -1 marks values that no case has supplied yet; SetCase overwrites them.
    m_nCalcKind = m_nTansuiType = m_nBunbo = m_nJanbuType = m_nShinJanbuType = -1;
    m_pTaisakukou = nullptr;
    m_sliceInfoShow.Init();
    m_tansuiCase = {};
    m_pTansuiCaseList = nullptr;
}

void CPrnReport::SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind) {
    m_pDoc = pDoc;
    m_pView = pView;
    // SetKind reads m_pView, so the pointers have to be stored before it is called.
    SetKind(printKind);
}

void CPrnReport::SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, PrintKind printKind) {
    SetTarget(pDoc, pView, PrintKindNumber(printKind));
}

void CPrnReport::SetKind(int printKind) {
    if (m_pView) {
        m_sliceInfoShow.Copy(m_pView->GetShowInfo());
        m_viewInf = m_pView->GetViewInf();
        const CTaisakukou* works = m_pView->GetTaisakukou();
        m_bViewBusy = false; // the view is never busy while it hands out a print request
        (void)works;
    }
    // -1 asks for the kind to be derived from the state of the view; without a view that gives
    // PrintKind::Stable.
    if (printKind == -1)
        printKind = PrintKindNumber(GetViewPrintKind(m_pView));
    m_nPrintKind = printKind;
}

void CPrnReport::SetEngine(CInsAll3* pEngine, CPrintInfo* pInfo) {
    m_pEngine = pEngine;
    m_pPrintInfo = pInfo;
}

void CPrnReport::SetCase(CCase* pCase) {
    m_pCase = pCase;
    // Passing null detaches the case and empties the orientations, but the kind numbers copied
    // from the previous case stay as they were.
    if (!pCase) {
        m_aPageOrientation.clear();
        return;
    }
    // Every page starts as portrait. The 1000 entries are only a starting size, since
    // GrowOrientation and MarkLandscape lengthen the array when a report needs more.
    m_aPageOrientation.assign(kOrientationEntries, kPortrait);
    m_nCalcKind = pCase->m_nCalcKind;
    m_nTansuiType = pCase->m_nPonding;
    m_nBunbo = pCase->GetIsBunbo();
    m_nJanbuType = pCase->m_nJanbuType;
    m_nShinJanbuType = pCase->m_nShinJanbuType;
}

// The stored folder ends in a slash so that file names can be appended directly: "forms" becomes
// "forms/". An empty folder stays empty, because a lone slash would mean the root.
void CPrnReport::SetFormFolder(const QString& folder) {
    m_strFormFolder =
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int CPrnReport::GetPageOrientation(int page) const {
    if (page < 0 || page >= static_cast<int>(m_aPageOrientation.size()))
        return kPortrait;
    // Entries added by a resize hold 0, and anything other than the landscape value reads as
    // portrait, as does a page outside the array.
    return m_aPageOrientation[page] == kLandscape ? kLandscape : kPortrait;
}

// Moves the settings out: the report's own copy is reset even when out is null.
// RestoreSliceInfoShow puts a saved copy back.
void CPrnReport::SaveSliceInfoShow(sSliceInfoShow* out) {
    if (out)
        out->Copy(m_sliceInfoShow);
    m_sliceInfoShow.Init();
}

void CPrnReport::RestoreSliceInfoShow(const sSliceInfoShow* in) {
    if (in)
        m_sliceInfoShow.Copy(*in);
}

void CPrnReport::Release() {
    m_fields.clear();
    m_pDoc = nullptr;
    m_pView = nullptr;
}

// Covers the sets whose flags are read through global functions. Sets 1 and 5 keep theirs in the
// countermeasure's data, which the callers ask directly, so here they give 0.
int CPrnReport::IsItemChosen(int set, int item) {
    switch (set) {
    case 0:
        return GetStabPrintItem(item);
    case 2:
        return GetRepeatPrintItem(item);
    case 3:
        return GetArcReversePrintItem(item);
    default:
        return 0;
    }
}

// The countermeasure cached by LayoutPages or OutputWord comes first. The view is asked only when
// there is no document; a document that has none yields null.
CTaisakukou* CPrnReport::Works() const {
    if (m_pTaisakukou)
        return m_pTaisakukou;
    if (m_pDoc)
        return m_pDoc->GetTaisakukou();
    return m_pView ? m_pView->GetTaisakukou() : nullptr;
}

// Acts only for an arc case with anchors under method 22 whose driver has a current step of 0 or
// more; in every other state nothing is touched.
void CPrnReport::RefreshAnchorResult() {
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : (m_pView ? m_pView->GetArcCase() : nullptr);
    CTaisakukou* works = Works();
    if (!arc || !arc->m_nAnchor || !works || works->GetMethod() != 22)
        return;
    CAncOptionDriver* driver = works->GetAncOptionDriver();
    if (!driver || driver->GetCurrentStep() < 0)
        return;
    driver->m_data.SetCalcArrayAnchorHaiti();
    driver->RefreshCurrentAnchors();
}

// Tells whether an item with an index below n is chosen, which LayoutItems uses to decide between
// a new page and the head of the first one. For n = 0 the answer is false.
bool CPrnReport::IsAnyPrintBefore(int set, int n) const {
    CTaisakukou* works = Works();
    CTansuiData* ponding = works ? works->GetTansuiData() : nullptr;
    bool any = false;
    for (int i = 0; i < n && !any; ++i) {
        int chosen = 0;
        if (set == 1)
            chosen = ponding ? ponding->IsPrint(i) : 0;
        else if (set == 5)
            chosen = works ? works->GetTakuchiData()->IsPrint(i) : 0;
        else
            chosen = IsItemChosen(set, i);
        any = chosen != 0;
    }
    // Past this line set is 1 and an item was chosen, which needs ponding data, so the loops below
    // can use ponding without a null test.
    if (!any || set != 1 || n != 5)
        return any;
    // the ponding items up to the fifth count only when there is a print case to print them for:
    // a level record of the rising, then of the falling water
    for (int k = 0; k < ponding->GetArrayUpNum(); ++k)
        if (ponding->GetTansuiUp(k))
            return true;
    for (int k = 0; k < ponding->GetArrayDownNum(); ++k)
        if (ponding->GetTansuiDown(k))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Layout

void CPrnReport::GrowOrientation() {
    // One entry more than the page count keeps the count itself a valid index: 7 pages need
    // entries 0 to 7.
    const int pages = m_pEngine->GetPageCount();
    if (static_cast<int>(m_aPageOrientation.size()) < pages + 1)
        m_aPageOrientation.resize(pages + 1, 0);
}

void CPrnReport::MarkLandscape(int page) {
    if (page < 0)
        return;
    if (page >= static_cast<int>(m_aPageOrientation.size()))
        m_aPageOrientation.resize(page + 1, 0);
    m_aPageOrientation[page] = kLandscape;
}

void CPrnReport::LayoutPages() {
    if (!m_pEngine)
        return;
    m_pTaisakukou = m_pDoc ? m_pDoc->GetTaisakukou() : (m_pView ? m_pView->GetTaisakukou() : nullptr);
    m_fields.clear();
    // The engine receives the address of m_fields, and filling it with empty strings first makes
    // every index from 0 to 2999 exist before a writer runs.
    for (int i = 0; i < kFieldArraySize; ++i)
        m_fields.append(QString());
    m_pEngine->SetSpace(1200, 900);
    const CReportEntry* report = ReportCatalogue().Find(Kind());
    // A print function that returns false, as LayoutRepeatSearch does for the anchor state, is
    // treated like a missing one, so it must not have started a document of its own.
    if (!report || !report->print || !report->print(*this)) {
        // a kind without a printed writer composes an empty document
        m_pEngine->SetSpace(1200, 0);
        m_pEngine->SetStart(&m_fields, m_strFormFolder);
        m_pEngine->SetEnd();
    }
    // Has to follow the layout, because only then is the final page count known.
    GrowOrientation();
}

// The report of print kind 10 by the document's repeated-arc state: 0 anchor results, 1 the
// back-calculation without soft-ground crack, 2 plain repeated arcs. The state's flags count as not
// set while the countermeasure's method is 16.
int CPrnReport::RepeatReport() const {
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : (m_pView ? m_pView->GetArcCase() : nullptr);
    CTaisakukou* works = Works();
    const bool mainsFlags = !(works && works->GetMethod() == 16);
    // Anchors take precedence: a case with both m_nAnchor and m_nBackCalc set gives 0. Without an
    // arc case the result is 2.
    if (arc && mainsFlags && arc->m_nAnchor)
        return 0;
    if (arc && mainsFlags && arc->m_nBackCalc && !arc->m_nCrack)
        return 1;
    return 2;
}

// False means nothing was laid out for this state, and LayoutPages then composes the empty
// document.
bool CPrnReport::LayoutRepeatSearch() {
    switch (RepeatReport()) {
    case 0:
        return false;
    case 1:
        LayoutRepeatCFai();
        return true;
    default:
        LayoutRepeatArc(2, 2);
        return true;
    }
}

void CPrnReport::StartWriter(CPrnDVK& writer, bool landscapeFirst) {
    m_pEngine->SetSpace(landscapeFirst ? 600 : 1200, 0);
    m_pEngine->SetStart(&m_fields, m_strFormFolder);
    writer.Attach(*this);
    writer.SetCase(m_pCase);
}

// Without a registered writer the chapter adds nothing to the page already begun. The index is not
// checked here; LayoutItems has skipped Chapter::Count beforehand.
void CPrnReport::RunChapter(Chapter chapter, CPrnDVK& writer) {
    if (const ChapterWriter& fn = ChapterWriters()[static_cast<size_t>(chapter)])
        fn(writer, *this);
}

// An item's position in the list is also its print flag number within the set, so inserting or
// moving an entry changes which flag controls every chapter after it.
void CPrnReport::LayoutItems(int set, int /*mode*/, const std::vector<Item>& items) {
    int landscapeItem = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].landscape)
            landscapeItem = i;
    // If no factory is installed, or it returns null, a plain CPrnDVK does the writing.
    std::unique_ptr<CPrnDVK> owned = TheWriterFactory() ? TheWriterFactory()(*this) : nullptr;
    if (!owned)
        owned = std::make_unique<CPrnDVK>();
    CPrnDVK& writer = *owned;
    // Spacing for the first page is fixed before the document starts, so it must be known now
    // whether the landscape item opens the report. In the stable list, choosing only item 8 gives
    // true; choosing item 0 as well gives false.
    const bool landscapeFirst =
        landscapeItem >= 0 && IsItemChosen(set, landscapeItem) == 1 && !IsAnyPrintBefore(set, landscapeItem);
    StartWriter(writer, landscapeFirst);
    // In set 5 flag 10 lies beyond the list's positions 0 to 9 and switches the case name instead
    // of a chapter.
    writer.SetPrintCaseName(set == 5 ? (m_pTaisakukou ? m_pTaisakukou->GetTakuchiData()->IsPrint(10) : 0)
                                     : CCase::GetPrintCaseName());
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const Item& item = items[i];
        if (item.chapter == Chapter::Count)
            continue;
        const int chosen = set == 5 ? (m_pTaisakukou ? m_pTaisakukou->GetTakuchiData()->IsPrint(i) : 0)
                                    : IsItemChosen(set, i);
        if (chosen != 1)
            continue;
        // the back-calculation summary of a case without a C-phi record has nothing to show
        if (item.chapter == Chapter::CFaiGyaku && (!m_pCase || m_pCase->GetCFID(Site().pConditionList) == -1))
            continue;
        if (item.chapter == Chapter::CaseItiran)
            writer.SetPrintCaseName(0); // the case list and the items after it carry no case name
        if (item.landscape)
            m_pEngine->SetSpace(600, 0);
        const int landscape = item.landscape ? 1 : 0;
        if (IsAnyPrintBefore(set, i))
            writer.NewPage(landscape, 0);
        else
            writer.PutPageHead(landscape, 0);
        if (item.landscape)
            first = m_pEngine->GetPageCount();
        RunChapter(item.chapter, writer);
        if (item.landscape)
            last = m_pEngine->GetPageCount();
    }
    m_pEngine->SetEnd();
    GrowOrientation();
    // The upper bound is exclusive: first 4 and last 6 mark entries 4 and 5. When no landscape
    // item was printed, first is still -1 and the loop does not run.
    for (int p = first; p >= 1 && p < last; ++p)
        MarkLandscape(p);
}

void CPrnReport::LayoutStable() {
    using C = Chapter;
    LayoutItems(0, 0,
                {{C::Soukatsu},
                 {C::KeisanJouken},
                 {C::CFaiGyaku},
                 {C::FsPr},
                 {C::YuukouTeikou},
                 {C::CaseItiran},
                 {C::InpZahyo},
                 {C::InpKajyuTisou},
                 {C::SliceSyuukei, true},
                 {C::SliceDetail},
                 {C::SliceZahyo}});
}

void CPrnReport::LayoutRepeatArc(int set, int mode) {
    using C = Chapter;
    LayoutItems(set, mode,
                {{C::Soukatsu},
                 {C::KeisanJouken},
                 {C::FsPr},
                 {C::YuukouTeikou},
                 {C::RepeatResult},
                 {C::InpZahyo},
                 {C::InpKajyuTisou},
                 {C::SliceSyuukei, true},
                 {C::SliceDetail},
                 {C::SliceZahyo}});
}

void CPrnReport::LayoutRepeatCFai() {
    using C = Chapter;
    LayoutItems(3, 2,
                {{C::Soukatsu},
                 {C::KeisanJouken},
                 {C::CFaiEnkoMinFs},
                 {C::CFaiEnko},
                 {C::RepeatResult},
                 {C::InpZahyo},
                 {C::InpKajyuTisou},
                 {C::SliceSyuukei, true},
                 {C::SliceDetail},
                 {C::SliceZahyo}});
}

void CPrnReport::LayoutRepeatTansui() {
    // without the result table chosen (its own layout) the arcs of a level print as the repeated-arc
    // report, whose result list takes the ponding variant
    LayoutRepeatArc(2, 1);
}

void CPrnReport::LayoutTakuchi() {
    using C = Chapter;
    // The blank first entry takes position 0, so Soukatsu answers to flag 1 and the chapters after
    // it follow from 2.
    LayoutItems(5, -1,
                {{},
                 {C::Soukatsu},
                 {C::KeisanJouken},
                 {C::Takuchi},
                 {C::TakuchiKekka},
                 {C::InpZahyo},
                 {C::InpKajyuTisou},
                 {C::SliceSyuukei, true},
                 {C::SliceDetail},
                 {C::SliceZahyo}});
}

// ---------------------------------------------------------------------------------------------
// Word output

bool CPrnReport::HasWordWriter() const {
    const CReportEntry* report = ReportCatalogue().Find(Kind());
    // A word function without a canWriteWord test is available unconditionally.
    return report && report->word && (!report->canWriteWord || report->canWriteWord(*this));
}

// Returns 0 only when the form folder is not found, before any output begins. The 1 at the end
// does not say that the document is complete; m_aWordMissing is handed to the run for what was
// missing.
int CPrnReport::OutputWord(const QString& path) {
    const QString folder = CInsAll3::FindFormFolder(m_strProgramFolder);
    if (folder.isEmpty()) {
        AfxMessageBox(QStringLiteral("印刷用データ zfm フォルダが見つかりません。"), MB_OK);
        return 0;
    }
    SetFormFolder(folder);
    CWordOutputServer server;
    // The server is a local object, so the member may be used only while the run lasts and is
    // cleared before returning.
    m_pWordServer = &server;
    if (m_pDoc)
        m_pTaisakukou = m_pDoc->GetTaisakukou();
    const CReportEntry* report = ReportCatalogue().Find(Kind());
    void (*writer)(CPrnReport&) = report ? report->word : nullptr;
    m_aWordMissing.clear();
    RunWordOutput(
        server, path, CUnitFilter::IsEnableSIUnit(),
        [&](CWordOutputServer&) {
            if (writer)
                writer(*this);
        },
        &m_aWordMissing);
    m_pWordServer = nullptr;
    return 1;
}

void CPrnReport::SetTansuiCase(bool flag, double a, double b, double c, std::vector<CTansui*>* levels) {
    // The level list is kept as a pointer, so the caller's vector must outlive its use by the
    // report.
    m_tansuiCase = {flag, a, b, c};
    m_pTansuiCaseList = levels;
}

// ---------------------------------------------------------------------------------------------

PrintKind GetViewPrintKind(CDVKwinView* pView) {
    if (!pView)
        return PrintKind::Stable;
    const PrintKind own = ToPrintKind(pView->GetPrintKind());
    // These two kinds are taken from the view as they are, ahead of any result that is showing.
    if (own == PrintKind::AllInput || own == PrintKind::WakuLoad)
        return own;
    const CRepeatList* repeat = pView->Site().pRepeatList;
    const bool repeatShows = repeat && repeat->IsShowResult();
    CDVKwinDoc* doc = pView->GetDocument();
    CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr;
    const int pondShows = pond ? pond->m_nDialogOpen : 0;
    // With a countermeasure present the choice is left to it. Otherwise the repeated-arc result
    // outranks the ponding dialog: if both are open, RepeatArc is returned, and with neither,
    // Stable.
    if (const CTaisakukou* works = pView->GetTaisakukou())
        return works->GetPrintKind(repeatShows, pondShows, pView->m_bResultPrintOpen);
    return repeatShows ? PrintKind::RepeatArc : (pondShows ? PrintKind::RepeatTansui : PrintKind::Stable);
}
