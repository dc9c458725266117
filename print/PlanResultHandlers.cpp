/*
 * Answers the view's requests to show or print planning results, delete a project, select a
 * document and start an automatic calculation. One installer run per process hands these functions
 * to the view class as plan answers, and to a view as command, update and message handlers. A
 * result handler fetches a block from the view's CTaisakukou, gives up with 0 when something it
 * tests for is absent, puts temporary swaps on the stack and runs a modal dialog. The swaps last
 * as long as the handler's scope, so they must be created before the dialog runs.
 */
#include "PlanResultHandlers.h"

#include "CalcDialogs.h"
#include "CalcResList.h"
#include "CalcSafetyRateAnchorDlg.h"
#include "CalcSafetyRateDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "Messages.h"
#include "PrintItemDlg.h"
#include "SelectBunkenDlg.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "TansuiPlanDlg.h"
#include "Site.h"
#include "resource.h"

#include <optional>

namespace {

// The view shows a result print of a block for the scope: its shown result and the flag that the
// print kind reads; both as they were afterwards.
class CShownResultScope {
public:
    // The initialiser list reads the view's two fields before the body overwrites them, so the
    // members hold the earlier values and nested scopes unwind correctly.
    CShownResultScope(CDVKwinView* view, CCase* shown)
        : m_pView(view), m_pShown(view->m_pShownResult), m_bOpen(view->m_bResultPrintOpen) {
        view->m_pShownResult = shown;
        view->m_bResultPrintOpen = true;
    }
    ~CShownResultScope() {
        m_pView->m_pShownResult = m_pShown;
        m_pView->m_bResultPrintOpen = m_bOpen;
    }
    // A copy would write the saved values back a second time when it is destroyed, possibly over a
    // newer state.
    CShownResultScope(const CShownResultScope&) = delete;
    CShownResultScope& operator=(const CShownResultScope&) = delete;

private:
    CDVKwinView* m_pView;
    CCase* m_pShown;
    bool m_bOpen;
};

// The callback runs after SetData and before the modal run, so it can add a mode to a dialog that
// already has its case. It is called before this function returns, which lets callers capture
// their locals by reference.
void ShowSafetyDlg(CDVKwinView* view, CCase* pCase, CConditionList* list,
                   const std::function<void(CCalcSafetyRateDlg&)>& mode) {
    CCalcSafetyRateDlg dlg(view);
    dlg.SetData(pCase, list);
    mode(dlg);
    RunCalcModal(&dlg);
}

} // namespace

LRESULT OnDeleteProject(CDVKwinView* view, bool fill) {
    CTaisakukou* works = view->GetTaisakukou();
    if (!works)
        return 0;
    CSite& site = view->Site();
    if (fill)
        works->DeleteProjectMorido(view, site.pConditionList, &site.aCalcRes);
    else
        works->DeleteProjectKirido(view, site.pConditionList, &site.aCalcRes);
    // The method index goes back to -1 after the deletion and before the redraw, so the view is
    // not redrawn with the old index.
    works->State().SetMethod(-1);
    view->Redraw();
    return 0;
}

LRESULT OnSelectBunken(CDVKwinView* view) {
    CSelectBunkenDlg dlg(view);
    RunCalcModal(&dlg);
    return 0;
}

// The return value is 0 on every path, so a caller cannot tell a shown dialog from a refused
// request. A block other than 0, 1 or 2 does nothing.
LRESULT OnShowSafetyResult(CDVKwinView* view, LPARAM block) {
    CTaisakukou* works = view->GetTaisakukou();
    if (!works)
        return 0;
    switch (block) {
    case 0: { // the ponding data: the result case of its current row, rising or falling
        CTansuiData* data = works->GetTansuiData();
        if (!data)
            return 0;
        // Just the value 1 counts as falling; any other value takes the rising result.
        const bool falling = data->m_nFalling == 1;
        // GetResultCase fills this local case and the dialog gets its address, so it has to stay
        // in scope until ShowSafetyDlg returns.
        CCase caseResult;
        if (!data->GetResultCase(data->m_nResultIndex, &caseResult, falling))
            return 0;
        ShowSafetyDlg(view, &caseResult, data->m_pConditionList,
                      [&](CCalcSafetyRateDlg& dlg) { dlg.SetTansuiData(data, falling); });
        return 0;
    }
    case 1: { // seepage: the block case computed with the arc case's planned Fs
        CPlanArcResultBlock* b = works->GetSauseBlock();
        if (!b || !b->m_pCase)
            return 0;
        // The swap is a named local so that it lasts through the dialog and ends at the return.
        CPlanFsSwap fs(b->m_pCase, b->m_pArcCase, CPlanFsSwap::handBack);
        ShowSafetyDlg(view, b->m_pCase, b->m_pConditionList,
                      [](CCalcSafetyRateDlg& dlg) { dlg.m_bSeepage = true; });
        return 0;
    }
    case 2: { // residential land
        CTakuchiData* data = works->GetTakuchiData();
        if (!data->m_pCase)
            return 0;
        ShowSafetyDlg(view, data->m_pCase, data->m_pConditionList, [&](CCalcSafetyRateDlg& dlg) {
            dlg.m_bTakuchi = true;
            dlg.SetTakuchiData(data);
        });
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT OnShowRepeatResult(CDVKwinView* view) {
    CTaisakukou* works = view->GetTaisakukou();
    CPlanArcResultBlock* b = works ? works->GetSauseBlock() : nullptr;
    CPlanArcResult* result = b ? b->GetCurrentResult() : nullptr;
    if (!result || !b->m_pCase || !b->m_pArcCase)
        return 0;
    // The three scopes end in reverse order after the dialog: planned Fs, then the arcs, then the
    // view's shown result. Keep them above the dialog, which is then destroyed before any of them
    // is undone.
    CShownResultScope shown(view, b->m_pCase);
    CPlanArcSwap arcs(b->m_pArcCase, result);
    CPlanFsSwap fs(b->m_pCase, b->m_pArcCase, CPlanFsSwap::handBack);
    CCalcRepeatPrint dlg(view);
    dlg.SetRequest(view, b->m_pCase);
    dlg.SetData(result->m_nMesh, &result->m_aArcs, 0);
    RunCalcModal(&dlg);
    return 0;
}

// Blocks 0 to 2 are shown under a planned Fs swap. Block 3 reads block 0 again without it: 2 gives
// GetAncBlock(2) with the swap, 3 gives GetAncBlock(0) without.
LRESULT OnShowAncResult(CDVKwinView* view, LPARAM block) {
    CTaisakukou* works = view->GetTaisakukou();
    if (!works || block < 0 || block > 3)
        return 0;
    // 3 shows the first block's result as it is
    CPlanAncBlock* b = works->GetAncBlock(block == 3 ? 0 : static_cast<int>(block));
    if (!b || !b->m_pCase)
        return 0;
    // The optional lets a conditional swap outlive its if statement; a plain local inside the if
    // would end before the dialog opens.
    std::optional<CPlanFsSwap> fs;
    if (block != 3)
        fs.emplace(b->m_pCase, b->m_pArcCase, CPlanFsSwap::replace);
    CCalcSafetyRateAnchorDlg dlg(view);
    dlg.SetData(b->m_pCase, b->m_pConditionList, b->m_pDriver);
    RunCalcModal(&dlg);
    return 0;
}

// Unlike OnShowAncResult, block 3 here is a block of its own, fetched with GetAncBlock(3). An
// index outside 0 to 3 leaves b null and ends the call before kMode is indexed.
LRESULT OnPrintAncResult(CDVKwinView* view, WPARAM second, LPARAM block) {
    CTaisakukou* works = view->GetTaisakukou();
    CPlanAncBlock* b =
        works && block >= 0 && block <= 3 ? works->GetAncBlock(static_cast<int>(block)) : nullptr;
    if (!b || !b->m_pCase)
        return 0;
    CShownResultScope shown(view, b->m_pCase);
    CPlanArcResult* result = nullptr;
    std::optional<CPlanArcSwap> arcs;
    std::optional<CPlanFsSwap> fs;
    if (block <= 2) { // the construction-stage blocks lend their current result and exchange planned Fs
        // Without a current result the arcs are not swapped and the dialog gets a null arc list,
        // but the planned Fs is still exchanged.
        result = b->GetCurrentResult();
        if (result)
            arcs.emplace(b->m_pArcCase, result);
        fs.emplace(b->m_pCase, b->m_pArcCase, CPlanFsSwap::exchange);
    }
    static constexpr int kMode[] = {19, 20, 21};
    // The table covers blocks 0 to 2, so block 1 prints with mode 20, while block 3 brings its own
    // mode from m_nPrintMode.
    const int mode = block <= 2 ? kMode[block] : b->m_nPrintMode;
    const CAnchorPrintSource source{b->m_pDriver, b->m_pCase, mode, b->m_nSteps};
    // Block 0 uses the first dialog whatever second says; for blocks 1 to 3 a non-zero second
    // chooses the other one.
    if (block == 0 || second == 0) {
        CArcAnchorPrintDlg dlg(view);
        dlg.SetMode(-1, block <= 2 && result ? &result->m_aArcs : nullptr, mode);
        dlg.SetSource(source);
        RunCalcModal(&dlg);
    } else {
        CArcAnchorPrint2Dlg dlg(view);
        dlg.SetSource(source);
        RunCalcModal(&dlg);
    }
    return 0;
}

// An automatic calculation of the planning library: the view's case becomes the container's current
// case, the method is set and its dialog runs; afterwards the index is -1 again.
void OnAutoCalc(CDVKwinView* view, int method) {
    // When Start refuses the method, nothing has been changed yet, so the early return needs no
    // reset.
    CTaisakukou* works = view->GetTaisakukou();
    if (!works || !works->State().Start(method))
        return;
    // The current case must be in place before ShowDlg runs, and it stays set after this function
    // returns.
    works->m_pCurrentCase = view->GetCase();
    CSite& site = view->Site();
    if (method == 5)
        works->m_strSiteFile = site.strFilePath; // the ponding reports name the site file
    works->ShowDlg(view, site.pConditionList, &site.aCalcRes, nullptr, nullptr, nullptr, nullptr);
    works->State().SetMethod(-1);
    view->Redraw();
}

void InstallPlanResultHandlers() {
    // The flag makes repeated calls harmless: without it each call would add another command
    // installer.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CTansuiPlanDlg::Install();
    // the result dialogs the planning dialogs ask the view for
    CDVKwinView::PlanAnswers& answers = CDVKwinView::GetPlanAnswers();
    // These lambdas capture nothing; they turn the view reference into a pointer and drop the
    // handler's LRESULT.
    answers.showSafetyResult = [](CDVKwinView& view, int block) { OnShowSafetyResult(&view, block); };
    answers.showRepeatResult = [](CDVKwinView& view) { OnShowRepeatResult(&view); };
    answers.showAnchorResult = [](CDVKwinView& view, int block) { OnShowAncResult(&view, block); };
    // The inner lambdas keep the view's pointer and are registered with that same view, so each
    // view acts on its own data.
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_AUTO_TANSUI, [view] { OnAutoCalc(view, 5); });
        // The number 5 must match the one passed to OnAutoCalc above, or the command would be
        // enabled for a different method than it starts.
        view->SetUpdateHandler(ID_AUTO_TANSUI,
                               [](CCmdUI* ui) { ui->Enable(CTaisakukou::IsMethodAvailable(5)); });
        view->SetMessageHandler(UWM_DELETE_PROJECT_KIRIDO,
                                [view](WPARAM, LPARAM) { return OnDeleteProject(view, false); });
        view->SetMessageHandler(UWM_DELETE_PROJECT_MORIDO,
                                [view](WPARAM, LPARAM) { return OnDeleteProject(view, true); });
        view->SetMessageHandler(UWM_SELECT_BUNKEN, [view](WPARAM, LPARAM) { return OnSelectBunken(view); });
        // WPARAM arrives as second, the choice of dialog, and LPARAM as the block index.
        view->SetMessageHandler(UWM_PRINT_ANC_RESULT,
                                [view](WPARAM w, LPARAM l) { return OnPrintAncResult(view, w, l); });
    });
}
