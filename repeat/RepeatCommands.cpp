/*
 * Binds the section view's commands for the repeated-arc search, the impounded-water search and
 * the pass-line colours, and runs their dialogs. InstallRepeatCommands registers an installer that
 * gives a view its handlers. The repeated-arc command goes through PrepareArcSearch, which checks,
 * asks, clears and switches the case to the search's flags before the dialog opens; on return the
 * results are copied back into the stored slot of the same kind. The impounded-water command has
 * its own shorter path and shares the work folder held by GetTansuiWorkFolder.
 */
#include "RepeatCommands.h"

#include "Site.h"
#include "CalcArcTansuiDlg.h"
#include "CalcDialogs.h"
#include "CalcRepeatedArcDlg.h"
#include "TansuiDlgs.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "RepeatCaseDlgs.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "resource.h"
#include "SearchModeCommands.h"

#include <ArcCase.h>
#include <Case.h>
#include <RepeatList.h>

// The three leading zeros are the flags PrepareArcSearch compares and writes. A case with all
// three at zero and m_nAnchor at zero therefore counts as already belonging to this search.
const ArcSearchKind kPlainSearch{0,
                                 0,
                                 0,
                                 CArcCase::storedPlain,
                                 "「繰り返し円弧計算」に変更すると計算結果がクリアされますがよろしいですか？",
                                 "「繰り返し円弧計算」を開始できません。",
                                 false,
                                 "「湛水自動計算（繰り返し円弧）」で計算されているケースです。\n"};
// The one kind of the three that sets bStrengthsMayLack, so readiness code 6 does not stop it in
// CheckArcSearchData.
const ArcSearchKind kBackCalcSearch{
    1,
    0,
    0,
    CArcCase::storedBack,
    "「繰り返し円弧によるCφ逆算」に変更すると計算結果がクリアされますがよろしいですか？",
    "「繰り返し円弧によるCφ逆算」を開始できません。",
    true,
    "「湛水自動計算（繰り返し円弧）」で計算されているケースです。\n"};
const ArcSearchKind kCrackSearch{
    0,
    1,
    0,
    CArcCase::storedCrack,
    "「軟弱地盤の盛土亀裂計算」に変更すると計算結果がクリアされますがよろしいですか？",
    "「繰り返し円弧計算」を開始できません。",
    false,
    "「湛水自動計算 (繰り返し円弧)」で計算されているケースです。\n"};

namespace {

// The name of the search that made the arc case's results; empty for a mix no search makes.
QString ResultKindName(const CArcCase& a) {
    if (a.m_nBackCalc && a.m_nCrack)
        return {};
    if (a.m_nBackCalc)
        return QStringLiteral("「繰り返し円弧によるCφ逆算」");
    if (a.m_nCrack)
        return QStringLiteral("「軟弱地盤の盛土亀裂計算」");
    // Tested last, so a case with both m_nBackCalc and m_nNewmark set is named after the
    // back-calculation.
    if (a.m_nNewmark)
        return QStringLiteral("「繰り返し円弧計算(ニューマーク法)」");
    return QStringLiteral("「繰り返し円弧計算」");
}

bool Ask(const QString& text) {
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

// Turns the readiness code into at most one message. Code 0 passes silently, 3 to 6 have fixed
// texts, and whatever remains, 1 and 2 included, shows the text of the search kind.
bool CheckArcSearchData(CSite& site, CCase* pCase, const ArcSearchKind& k) {
    switch (pCase->CheckValidDataSetting2(site.pConditionList)) {
    case 0:
        return true;
    case 3:
        AfxMessageBox(QStringLiteral("[地層認識]を行ってから計算をはじめてください。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    case 4:
        AfxMessageBox(QStringLiteral("地層の属性をすべて入力してください。"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    case 5:
        AfxMessageBox(QStringLiteral("地層の 湿潤重量、飽和重量 をすべて入力してください。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    case 6:
        // the back-calculation finds the strengths that are missing
        if (k.bStrengthsMayLack)
            return true;
        AfxMessageBox(QStringLiteral("地層の すべり面強度 C、φ をすべて入力してください。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    default:
        AfxMessageBox(QString::fromUtf8(k.cannotStart), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

// The tests run from left to right and stop at the first failure: the pointers are checked before
// GetActiveArcset uses them, and RepeatCheckCase runs only once the strata have passed.
bool CheckNewmarkArcs(CSite& site, CCase* pCase, CArcCase* arcCase) {
    if (!arcCase || !site.pRepeatList || !site.pRepeatList->GetActiveArcset(arcCase)) {
        AfxMessageBox(QStringLiteral("繰り返し円弧計算の設定が行われていません"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return CheckArcSearchData(site, pCase, kPlainSearch) &&
           RepeatCheckCase(pCase, site.pConditionList, arcCase, site.pRepeatList);
}

// The caller must make sure that pCase, arcCase and site.pRepeatList are not null, while pond may
// be null. Each clearing waits for its Yes, and the flags are written after the last question, so
// a return of false leaves the results and flags untouched.
bool PrepareArcSearch(CSite& site, CCase* pCase, CArcCase* arcCase, CTansuiArc* pond,
                      const ArcSearchKind& k) {
    if (!site.pRepeatList->GetActiveArcset(arcCase)) {
        AfxMessageBox(
            QStringLiteral("繰り返し円弧の中心範囲が設定されていません。\n") +
                QStringLiteral("または、【設定】になっている中心範囲がありません。\n\n") +
                QStringLiteral(
                    "中心範囲を新たに設定するには [作成]-[円弧中心範囲の設定] メニューを使います。"),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!CheckArcSearchData(site, pCase, k))
        return false;
    const QString change = QString::fromUtf8(k.changeText);
    // All four flags must match. A case with m_nCrack = 1 opened for the plain search, whose
    // nCrack is 0, is not its own and goes to the question about another search's results.
    const bool own = arcCase->m_nBackCalc == k.nBackCalc && arcCase->m_nCrack == k.nCrack &&
                     arcCase->m_nNewmark == k.nNewmark && arcCase->m_nAnchor == 0;
    std::vector<CRepMeshPoint*> computed;
    // Either the results already belong to this search or there are none to lose, so only
    // impounded-water results call for a question. Just the returned count matters here; the
    // collected points are not used.
    if (own || arcCase->SerialResult(&computed) == 0) {
        if (pond && pond->IsResult() > 0) {
            if (!Ask(QString::fromUtf8(k.pondText) + change))
                return false;
            pond->ClearResult();
        }
    } else {
        // The question names the earlier search from the flags the case still carries, so it has
        // to be asked before they are overwritten below.
        if (!Ask(ResultKindName(*arcCase) + QStringLiteral("で計算されているケースです。\n") + change))
            return false;
        arcCase->ClearOldResult();
        arcCase->ClearOtherResult();
    }
    // the search works on its own kind's stored result
    arcCase->m_nBackCalc = k.nBackCalc;
    arcCase->m_nCrack = k.nCrack;
    arcCase->m_nNewmark = k.nNewmark;
    arcCase->m_nAnchor = 0;
    // After the question about another search the pond still holds its results; on the other path
    // this finds them already cleared or absent.
    if (pond)
        pond->ClearResult();
    EnterSearchMode(arcCase, k.nStored);
    return true;
}

// The static object is created at the first call and shared from then on. Both functions stay
// empty until the application assigns them through the returned reference, so callers test them
// before use.
TansuiWorkFolder& GetTansuiWorkFolder() {
    static TansuiWorkFolder folder;
    return folder;
}

void OnCalcRepeatedArc(CDVKwinView* view) {
    CDVKwinDoc* doc = view->GetDocument();
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    CSite& site = view->Site();
    if (!doc || !pCase || !arcCase || !site.pRepeatList)
        return;
    arcCase->Init(site.pRepeatList);
    if (!PrepareArcSearch(site, pCase, arcCase, doc->GetTansuiArc(), kPlainSearch))
        return;
    // Earlier results may just have been cleared, so the view is drawn anew before the modal
    // dialog covers it.
    view->Redraw();
    CCalcRepeatedArcDlg dlg(view);
    dlg.SetData(pCase, site.pConditionList, arcCase, site.pRepeatList, view->viewport(), view);
    dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
    if (dlg.CheckCalcData())
        dlg.DoModal();
    // Runs however the dialog closed, and also when CheckCalcData kept it from opening. The slot
    // is the one PrepareArcSearch passed to EnterSearchMode, so a different index here would put
    // the results under another search.
    arcCase->GetStoredResult(kPlainSearch.nStored).Copy(arcCase->GetResultMesh(), arcCase->GetChildReps());
    view->Redraw();
}

void OnCalcRepeatTansui(CDVKwinView* view) {
    CDVKwinDoc* doc = view->GetDocument();
    CCase* pCase = view->GetCase();
    CArcCase* arcCase = view->GetArcCase();
    // A missing document gives a null pond, which the test below treats like any other missing
    // part.
    CTansuiArc* tansui = doc ? doc->GetTansuiArc() : nullptr;
    CSite& site = view->Site();
    if (!pCase || !arcCase || !tansui || !site.pRepeatList)
        return;
    arcCase->Init(site.pRepeatList);
    // This command does not go through PrepareArcSearch, so it resets the back-calculation flag
    // itself.
    arcCase->m_nBackCalc = 0;
    tansui->m_pArcCase = arcCase;
    CCalcArcTansuiDlg dlg;
    dlg.SetData(pCase, site.pConditionList, tansui, site.pRepeatList, view->viewport(), view);
    const TansuiWorkFolder& work = GetTansuiWorkFolder();
    // Calling an empty std::function throws, hence the test; without a getter the dialog starts
    // with an empty folder.
    const QString folder = work.get ? work.get() : QString();
    dlg.SetResultFolder(folder);
    dlg.SetSIUnit(CUnitFilter::IsEnableSIUnit());
    dlg.DoModal();
    // The folder is kept even when the dialog was cancelled, but only if it differs, because the
    // setter also saves the settings.
    if (dlg.GetResultFolder() != folder && work.set)
        work.set(dlg.GetResultFolder());
    view->Redraw();
}

// The colours of the pass and no-pass lines; every view draws anew, whatever the answer.
void OnPassLineColors(CDVKwinView* view) {
    CRepeatList* repeat = view->Site().pRepeatList;
    if (!repeat)
        return;
    CColorPassLineNotLineDlg dlg(view);
    dlg.SetData(repeat);
    // IsChanged is asked only after OK, so Cancel, or OK without a change, does not mark the
    // document as modified.
    const bool changed = dlg.DoModal() == IDOK && dlg.IsChanged();
    CMainFrame* frame = CMainFrame::FindMainFrame();
    if (changed && frame)
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
    if (frame)
        frame->RedrawAllViews();
    else
        view->Redraw();
}

// The guard makes repeated calls harmless: a second pass would register the installer again.
void InstallRepeatCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallTansuiDialogs();
    CalcDialogs().newmarkArcsReady = CheckNewmarkArcs;
    // The handlers capture the view's pointer and are registered on that same view, so each one
    // acts on the view that received the command.
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_CALC_REPEAT_ARC, [view] { OnCalcRepeatedArc(view); });
        InstallSearchModeCommands(view);
        view->SetCommandHandler(ID_CALC_REPEAT_TANSUI, [view] { OnCalcRepeatTansui(view); });
        view->SetCommandHandler(ID_PASSLINE_COLORS, [view] { OnPassLineColors(view); });
        // A view without the print commands answers a print request of the searches by saying the
        // report is not available; the print commands, installed after, replace this answer.
        if (!view->HasMessageHandler(UWM_PRINT_REQUEST))
            view->SetMessageHandler(UWM_PRINT_REQUEST, [](WPARAM, LPARAM) -> LRESULT {
                AfxMessageBox(RepeatReportNotAvailableText(), MB_OK | MB_ICONINFORMATION);
                return 0;
            });
    });
}
