#include "PrnReport.h"

#include "AnchorOption.h"
#include "AppGlobals.h"
#include "ArcCase.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "PrintFlags.h"
#include "PrnDVK.h"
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

std::array<CPrnReport::ChapterWriter, static_cast<size_t>(CPrnReport::Chapter::Count)>& ChapterWriters() {
    static std::array<CPrnReport::ChapterWriter, static_cast<size_t>(CPrnReport::Chapter::Count)> writers;
    return writers;
}

std::array<CPrnReport::WordWriter, static_cast<size_t>(CPrnReport::WordReport::Count)>& WordWriters() {
    static std::array<CPrnReport::WordWriter, static_cast<size_t>(CPrnReport::WordReport::Count)> writers;
    return writers;
}

std::array<CPrnReport::WordCheck, static_cast<size_t>(CPrnReport::WordReport::Count)>& WordChecks() {
    static std::array<CPrnReport::WordCheck, static_cast<size_t>(CPrnReport::WordReport::Count)> checks;
    return checks;
}

std::map<int, CPrnReport::KindLayout>& KindLayouts() {
    static std::map<int, CPrnReport::KindLayout> layouts;
    return layouts;
}

struct KindEntry {
    CPrnReport::KindWriter writer;
    CPrnReport::KindCheck check;
};

std::map<int, KindEntry>& KindWriters() {
    static std::map<int, KindEntry> writers;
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

const CPrnPageInfo* CPrnPageInfoArray::FindByPage(int page) const {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->m_nPage == page)
            return &*it;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CPrnReport::SetChapterWriter(Chapter chapter, ChapterWriter fn) {
    if (chapter < Chapter::Count)
        ChapterWriters()[static_cast<size_t>(chapter)] = std::move(fn);
}

void CPrnReport::SetWriterFactory(WriterFactory fn) {
    TheWriterFactory() = std::move(fn);
}

void CPrnReport::SetKindWriter(int printKind, KindWriter fn, KindCheck check) {
    if (fn)
        KindWriters()[printKind] = {std::move(fn), std::move(check)};
    else
        KindWriters().erase(printKind);
}

bool CPrnReport::HasKindWriter(int printKind) { return KindWriters().count(printKind) != 0; }

QString CPrnReport::CheckKind() {
    const auto it = KindWriters().find(m_nPrintKind);
    return it != KindWriters().end() && it->second.check ? it->second.check(*this) : QString();
}

bool CPrnReport::HasChapterWriter(Chapter chapter) {
    return chapter < Chapter::Count && ChapterWriters()[static_cast<size_t>(chapter)] != nullptr;
}

void CPrnReport::SetWordWriter(WordReport report, WordWriter fn, WordCheck canWrite) {
    if (report < WordReport::Count) {
        WordWriters()[static_cast<size_t>(report)] = std::move(fn);
        WordChecks()[static_cast<size_t>(report)] = std::move(canWrite);
    }
}

void CPrnReport::SetKindLayout(int kind, KindLayout fn) {
    if (fn)
        KindLayouts()[kind] = std::move(fn);
    else
        KindLayouts().erase(kind);
}

bool CPrnReport::HasKindLayout(int kind) {
    return KindLayouts().count(kind) != 0;
}

CPrnReport::CPrnReport() : m_strProgramFolder(QCoreApplication::applicationDirPath()) { Init(); }

CPrnReport::~CPrnReport() { Init(); }

void CPrnReport::Init() {
    m_pDoc = nullptr;
    m_pView = nullptr;
    m_pEngine = nullptr;
    m_pPrintInfo = nullptr;
    m_pCase = nullptr;
    m_strFormFolder.clear();
    m_aPageOrientation.clear();
    m_nOutputMode = 0;
    m_nCalcKind = m_nTansuiType = m_nBunbo = m_nJanbuType = m_nShinJanbuType = -1;
    m_pTaisakukou = nullptr;
    m_sliceInfoShow.Init();
    m_tansuiCase = {};
    m_pTansuiCaseList = nullptr;
}

void CPrnReport::SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind) {
    m_pDoc = pDoc;
    m_pView = pView;
    SetKind(printKind);
}

const CSite& CPrnReport::Site() const {
    if (m_pSite)
        return *m_pSite;
    return m_pView ? m_pView->Site() : AppSite();
}

void CPrnReport::SetKind(int printKind) {
    if (m_pView) {
        m_sliceInfoShow.Copy(m_pView->GetShowInfo());
        m_viewInf = m_pView->GetViewInf();
        const CTaisakukou* works = m_pView->GetTaisakukou();
        m_bViewBusy = false;   // the view is never busy while it hands out a print request
        (void)works;
    }
    if (printKind == -1)
        printKind = GetViewPrintKind(m_pView);
    m_nPrintKind = printKind;
}

void CPrnReport::SetEngine(CInsAll3* pEngine, CPrintInfo* pInfo) {
    m_pEngine = pEngine;
    m_pPrintInfo = pInfo;
}

void CPrnReport::SetCase(CCase* pCase) {
    m_pCase = pCase;
    if (!pCase) {
        m_aPageOrientation.clear();
        return;
    }
    m_aPageOrientation.assign(kOrientationEntries, kPortrait);
    m_nCalcKind = pCase->m_nCalcKind;
    m_nTansuiType = pCase->m_nPonding;
    m_nBunbo = pCase->GetIsBunbo();
    m_nJanbuType = pCase->m_nJanbuType;
    m_nShinJanbuType = pCase->m_nShinJanbuType;
}

void CPrnReport::SetFormFolder(const QString& folder) {
    m_strFormFolder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int CPrnReport::GetPageOrientation(int page) const {
    if (page < 0 || page >= static_cast<int>(m_aPageOrientation.size()))
        return kPortrait;
    return m_aPageOrientation[page] == kLandscape ? kLandscape : kPortrait;
}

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

int CPrnReport::IsItemChosen(int set, int item) {
    switch (set) {
    case 0: return GetStabPrintItem(item);
    case 2: return GetRepeatPrintItem(item);
    case 3: return GetArcReversePrintItem(item);
    default: return 0;
    }
}

CTaisakukou* CPrnReport::Works() const {
    if (m_pTaisakukou)
        return m_pTaisakukou;
    if (m_pDoc)
        return m_pDoc->GetTaisakukou();
    return m_pView ? m_pView->GetTaisakukou() : nullptr;
}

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
    for (int i = 0; i < kFieldArraySize; ++i)
        m_fields.append(QString());
    m_nLandFirst = m_nLandLast = -1;
    m_pEngine->SetSpace(1200, 900);
    if (auto own = KindLayouts().find(m_nPrintKind); own != KindLayouts().end() && own->second(*this)) {
        GrowOrientation();
        return;
    }
    bool endsItself = false;
    switch (m_nPrintKind) {
    case 0:
        LayoutStable();
        endsItself = true;
        break;
    case 10: {
        const int report = RepeatReport();
        if (report == 0) {
            // the repeated-arc anchor report is the anchor option's own layout (kind 10, print_works);
            // it comes here only without the option's result and places nothing
            m_pEngine->SetSpace(1200, 0);
            m_pEngine->SetStart(&m_fields, m_strFormFolder);
            m_pEngine->SetEnd();
        } else if (report == 1) {
            LayoutRepeatCFai();
        } else {
            LayoutRepeatArc(2, 2);
        }
        endsItself = true;
        break;
    }
    case 11:
        LayoutRepeatTansui();
        endsItself = true;
        break;
    case 19:
        LayoutTakuchi();
        break;
    default:
        // the single-writer kinds: a registered writer composes alone (the input data, the
        // earthworks reports); a kind without a writer or own layout places nothing
        m_pEngine->SetSpace(1200, 0);
        m_pEngine->SetStart(&m_fields, m_strFormFolder);
        if (const auto it = KindWriters().find(m_nPrintKind); it != KindWriters().end())
            it->second.writer(*this);
        break;
    }
    if (!endsItself) {
        m_pEngine->SetEnd();
        GrowOrientation();
        for (int p = m_nLandFirst; p >= 1 && p < m_nLandLast; ++p)
            MarkLandscape(p);
    }
}

// The report of print kind 10 by the document's repeated-arc state: 0 anchor results, 1 the
// back-calculation without soft-ground crack, 2 plain repeated arcs. The state's flags count as not
// set while the countermeasure's method is 16.
int CPrnReport::RepeatReport() const {
    CArcCase* arc = m_pDoc ? m_pDoc->GetArcCase() : (m_pView ? m_pView->GetArcCase() : nullptr);
    CTaisakukou* works = Works();
    const bool mainsFlags = !(works && works->GetMethod() == 16);
    if (arc && mainsFlags && arc->m_nAnchor)
        return 0;
    if (arc && mainsFlags && arc->m_nBackCalc && !arc->m_nCrack)
        return 1;
    return 2;
}

void CPrnReport::StartWriter(CPrnDVK& writer, bool landscapeFirst) {
    m_pEngine->SetSpace(landscapeFirst ? 600 : 1200, 0);
    m_pEngine->SetStart(&m_fields, m_strFormFolder);
    writer.Attach(m_pView, m_pEngine, &m_fields);
    writer.SetSite(Site());
    writer.m_strFormFolder = m_strFormFolder.endsWith(QLatin1Char('/')) ? m_strFormFolder.chopped(1) : m_strFormFolder;
    writer.SetCase(m_pCase);
}

void CPrnReport::RunChapter(Chapter chapter, CPrnDVK& writer) {
    if (const ChapterWriter& fn = ChapterWriters()[static_cast<size_t>(chapter)])
        fn(writer, *this);
}

void CPrnReport::LayoutItems(int set, int /*mode*/, const std::vector<Item>& items, bool endHere) {
    int landscapeItem = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].landscape)
            landscapeItem = i;
    std::unique_ptr<CPrnDVK> owned = TheWriterFactory() ? TheWriterFactory()(*this) : nullptr;
    if (!owned)
        owned = std::make_unique<CPrnDVK>();
    CPrnDVK& writer = *owned;
    const bool landscapeFirst =
        landscapeItem >= 0 && IsItemChosen(set, landscapeItem) == 1 && !IsAnyPrintBefore(set, landscapeItem);
    StartWriter(writer, landscapeFirst);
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
            writer.SetPrintCaseName(0);   // the case list and the items after it carry no case name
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
    m_nLandFirst = first;
    m_nLandLast = last;
    if (endHere) {
        m_pEngine->SetEnd();
        GrowOrientation();
        for (int p = first; p >= 1 && p < last; ++p)
            MarkLandscape(p);
    }
}

void CPrnReport::LayoutStable() {
    using C = Chapter;
    LayoutItems(0, 0,
                {{C::Soukatsu}, {C::KeisanJouken}, {C::CFaiGyaku}, {C::FsPr}, {C::YuukouTeikou}, {C::CaseItiran},
                 {C::InpZahyo}, {C::InpKajyuTisou}, {C::SliceSyuukei, true}, {C::SliceDetail}, {C::SliceZahyo}},
                true);
}

void CPrnReport::LayoutRepeatArc(int set, int mode) {
    using C = Chapter;
    LayoutItems(set, mode,
                {{C::Soukatsu}, {C::KeisanJouken}, {C::FsPr}, {C::YuukouTeikou}, {C::RepeatResult}, {C::InpZahyo},
                 {C::InpKajyuTisou}, {C::SliceSyuukei, true}, {C::SliceDetail}, {C::SliceZahyo}},
                true);
}

void CPrnReport::LayoutRepeatCFai() {
    using C = Chapter;
    LayoutItems(3, 2,
                {{C::Soukatsu}, {C::KeisanJouken}, {C::CFaiEnkoMinFs}, {C::CFaiEnko}, {C::RepeatResult},
                 {C::InpZahyo}, {C::InpKajyuTisou}, {C::SliceSyuukei, true}, {C::SliceDetail}, {C::SliceZahyo}},
                true);
}

void CPrnReport::LayoutRepeatTansui() {
    // without the result table chosen (its own layout) the arcs of a level print as the repeated-arc
    // report, whose result list takes the ponding variant
    LayoutRepeatArc(2, 1);
}

void CPrnReport::LayoutTakuchi() {
    using C = Chapter;
    LayoutItems(5, -1,
                {{}, {C::Soukatsu}, {C::KeisanJouken}, {C::Takuchi}, {C::TakuchiKekka}, {C::InpZahyo},
                 {C::InpKajyuTisou}, {C::SliceSyuukei, true}, {C::SliceDetail}, {C::SliceZahyo}},
                false);
}

// ---------------------------------------------------------------------------------------------
// Word output

CPrnReport::WordReport CPrnReport::GetWordReport() const {
    using W = WordReport;
    switch (m_nPrintKind) {
    case 0: return W::Stable;
    case 10: {
        static const W repeat[] = {W::RepeatAnchor, W::RepeatCFai, W::RepeatArc};
        return repeat[RepeatReport()];
    }
    case 11: return W::RepeatTansui;
    case 7: return W::AutoTansui;
    case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 12: case 13: case 14: case 15: case 16:
        return W::Taisaku;
    case 17: return W::Newmark;
    case 18: return W::Sause;
    case 19: return W::Takuchi;
    case 100: return W::Input;
    case 101: return W::WakuLoad;
    default: return W::Count;
    }
}

bool CPrnReport::HasWordWriter() const {
    const WordReport report = GetWordReport();
    if (report >= WordReport::Count || WordWriters()[static_cast<size_t>(report)] == nullptr)
        return false;
    const WordCheck& canWrite = WordChecks()[static_cast<size_t>(report)];
    return !canWrite || canWrite(*this);
}

int CPrnReport::OutputWord(const QString& path) {
    const QString folder = CInsAll3::FindFormFolder(m_strProgramFolder);
    if (folder.isEmpty()) {
        AfxMessageBox(QStringLiteral("印刷用データ zfm フォルダが見つかりません。"), MB_OK);
        return 0;
    }
    SetFormFolder(folder);
    CWordOutputServer server;
    m_pWordServer = &server;
    if (m_pDoc)
        m_pTaisakukou = m_pDoc->GetTaisakukou();
    const WordReport report = GetWordReport();
    const WordWriter writer = report < WordReport::Count ? WordWriters()[static_cast<size_t>(report)] : WordWriter();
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
    m_tansuiCase = {flag, a, b, c};
    m_pTansuiCaseList = levels;
}

// ---------------------------------------------------------------------------------------------

int GetViewPrintKind(CDVKwinView* pView) {
    if (!pView)
        return 0;
    const int own = pView->GetPrintKind();
    if (own == 100 || own == 101)
        return own;
    const CRepeatList* repeat = pView->Site().pRepeatList;
    const bool repeatShows = repeat && repeat->IsShowResult();
    CDVKwinDoc* doc = pView->GetDocument();
    CTansuiArc* pond = doc ? doc->GetTansuiArc() : nullptr;
    const int pondShows = pond ? pond->m_nDialogOpen : 0;
    if (const CTaisakukou* works = pView->GetTaisakukou())
        return works->GetPrintKind(repeatShows, pondShows, pView->m_bResultPrintOpen);
    return repeatShows ? 10 : (pondShows ? 11 : 0);
}
