#include "PlanMethodCommands.h"

#include "AncOptionDlg.h"
#include "AppGlobals.h"
#include "CalcDialogs.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Newmark.h"
#include "NewmarkDialog.h"
#include "PileRangeDlgs.h"
#include "SlopeWorksDlgs.h"
#include "StagesDlg.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "TakuchiDlg.h"
#include "UnitFilter.h"
#include "SauseDlg.h"
#include "WaterKickUpDlgs.h"
#include "resource.h"

#include <utility>

namespace {

// The commands and the methods they start.
constexpr std::pair<UINT, int> kMethodCommands[] = {
    {ID_AUTO_HAIDO, 0},        {ID_AUTO_OSAE, 1},
    {ID_AUTO_ROAD, 2},         {ID_AUTO_WATER, 3},
    {ID_AUTO_HANEAGE, 4},      {ID_AUTO_WATER_LINK, 14},
    {ID_ANCHOR_ORDER, 12},     {ID_ANCHOR_REVERSE, 13},
    {ID_SEEPAGE_OPTION, 16},   {ID_SIMPLE_SEEPAGE_OPTION, 17},
    {ID_PILE_RANGE_RESIST, 7}, {ID_PILE_RANGE_HANEAGE, 8},
    {ID_CHECK_KIRIDO, 10},     {ID_CHECK_MORIDO, 11},
};

bool CanStart(const CDVKwinView* view, int method) {
    const CDVKwinDoc* doc = view->GetDocument();
    return CTaisakukou::IsMethodAvailable(method) && doc && !doc->IsUseTaisaku() && view->GetTaisakukou() &&
           view->GetCase();
}

// Whether the program computes in SI units; otherwise the refusal of the calculations that need them.
bool RequireSIUnit() {
    if (CUnitFilter::IsEnableSIUnit())
        return true;
    AfxMessageBox(
        QStringLiteral("この計算は SI単位系のみ計算できます。\n計算単位系を \"SI単位\" に設定してください。"),
        MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void StartMethod(CDVKwinView* view, int method, CGeologyArray* geology, CArcCase* arcCase) {
    if (!CanStart(view, method))
        return;
    CTaisakukou* works = view->GetTaisakukou();
    if (!works->State().CanStart(method))
        return;
    // the anchor works compute in SI units only
    if ((method == 12 || method == 13) && !RequireSIUnit())
        return;
    // the checks of the construction stages and of the anchor works take the view's case as the
    // ground after the works
    if (method >= 10 && method <= 13 &&
        AfxMessageBox(
            QStringLiteral("現在選択のケースを施工後地形として、安定度照査を行います。\nよろしいですか？"),
            MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    // the simplified seepage method raises the case's water level
    if (method == 17 && !view->GetCase()->GetActiveShape(SHAPE_WATERLEVEL, view->Site().pConditionList)) {
        AfxMessageBox(QStringLiteral("ケースにアクティブな水位線がないと、このコマンドは実行できません。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    works->m_pCurrentCase = view->GetCase();
    if (!works->State().Start(method))
        return;
    works->ShowDlg(view, view->Site().pConditionList, &view->Site().aCalcRes, geology, arcCase, nullptr,
                   nullptr);
    view->Redraw();
}

// Newmark: on an arc of the repeated-arc search (15) or on the case's specified slip (18).
// On the arcs, the search must be ready first, and the results of a run of another case (a copied
// case keeps them) are cleared when the user says so.
void StartNewmark(CDVKwinView* view) {
    const CDVKwinDoc* doc = view->GetDocument();
    if (!doc || !doc->IsRepeatCaseSetting()) {
        StartMethod(view, 18, nullptr, view->GetArcCase());
        return;
    }
    if (!CanStart(view, 15) || !view->GetTaisakukou()->State().CanStart(15))
        return;
    CCase* pCase = view->GetCase();
    if (CalcDialogs().newmarkArcsReady &&
        !CalcDialogs().newmarkArcsReady(view->Site(), pCase, view->GetArcCase()))
        return;
    CNewmark* block = view->GetTaisakukou()->GetNewmarkBlock();
    if (block->IsNewmarkCaseChange(pCase->GetCaseName()) &&
        AfxMessageBox(QStringLiteral("異なる条件でニューマーク法計算をしようとしています。\nケース名 '") +
                          block->m_strCaseName +
                          QStringLiteral("' のニューマーク法計算結果をクリアしますか？"),
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        block->ClearCurrentResult(-1);
    StartMethod(view, 15, nullptr, view->GetArcCase());
}

// The anchor option: only while no method is set and in SI units; the flow's dialog checks the case
// (a repeated-arc case needs the results of its search) when it calculates.
void StartAnchorOption(CDVKwinView* view) {
    if (!CanStart(view, 22) || view->GetTaisakukou()->GetMethod() != -1 || !RequireSIUnit())
        return;
    CTaisakukou* works = view->GetTaisakukou();
    works->m_pCurrentCase = view->GetCase();
    CSite& site = view->Site();
    works->CreateAncOpitonDialogFlow(view, site.pConditionList, nullptr, &site.aCalcRes, view->GetArcCase(),
                                     site.pRepeatList, nullptr);
    view->Redraw();
}

} // namespace

void StartAnchorOptionFlow(CDVKwinView* view) {
    StartAnchorOption(view);
}

void InstallPlanMethodCommands() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RegisterWaterKickUpDialogs();
    RegisterSlopeWorksDialogs();
    RegisterTakuchiDialog();
    CNewmarkDialog::Install();
    RegisterSauseDialog();
    RegisterSauseSimpleDialog();
    RegisterPileRangeDialogs();
    RegisterStagesDialogs();
    RegisterAncOptionDialog();
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        for (const auto& [id, method] : kMethodCommands) {
            view->SetUpdateHandler(
                id, [view, method = method](CCmdUI* ui) { ui->Enable(CanStart(view, method)); });
            view->SetCommandHandler(id, [view, method = method] {
                StartMethod(view, method, g_pGeologyArray, view->GetArcCase());
            });
        }
        view->SetCommandHandler(ID_CALC_NEWMARK, [view] { StartNewmark(view); });
        view->SetUpdateHandler(ID_ANCHOR_OPTION, [view](CCmdUI* ui) {
            ui->Enable(CanStart(view, 22) && view->GetTaisakukou()->GetMethod() == -1);
        });
        view->SetCommandHandler(ID_ANCHOR_OPTION, [view] { StartAnchorOption(view); });
    });
}
