/*
 * Connects the settings commands of the section view and the main frame to what carries them out.
 * The installers bind command IDs to handlers; apart from the slice display toggle, a handler runs
 * a modal dialog and then does what is left to do: store the result, mark the site as modified, or
 * redraw. Some dialogs store and mark by themselves in OnOK, so their handlers are shorter. Update
 * handlers decide from the document's state whether a command is enabled or ticked.
 */
#include "SettingsCommands.h"

#include "AppGlobals.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "InputHost.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "SetAnchorConditionDlg.h"
#include "SettingsDlgs.h"
#include "Shapes.h"
#include "SiteTableDlgs.h"
#include "resource.h"

namespace {

// A view without a document counts as an input screen, so the slice commands are disabled for it.
bool IsInputOrRepeatCase(const CDVKwinView* view) {
    const CDVKwinDoc* doc = view->GetDocument();
    return !doc || doc->IsInputScreen() || doc->IsRepeatCaseSetting();
}

// The stratum polygons of the case's active topography, or null.
CShapeArray* ActivePolygons(const CDVKwinView* view) {
    CCase* pCase = view->GetCase();
    if (!pCase)
        return nullptr;
    // The cast gives null for a missing shape as well as for one of another type, and an empty
    // polygon array is turned into null below, so the caller needs a single test.
    auto* topo =
        dynamic_cast<CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, view->Site().pConditionList));
    CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    return polys && polys->GetSize() > 0 ? polys : nullptr;
}

void OnSoilConstants(CDVKwinView* view) {
    CInputGeologyDlg dlg(view);
    dlg.EnableCombo(1);
    dlg.SetData(g_pGeologyArray);
    // Assigns into the existing global array, so pointers to it stay valid. Without an array the
    // dialog's data is dropped.
    if (dlg.DoModal() == IDOK && g_pGeologyArray)
        *g_pGeologyArray = dlg.GetData();
}

void OnSliceWidth(CDVKwinView* view) {
    CSetSliceWidthDlg dlg(view);
    // The dialog's OnOK has already stored the width in CSliceList and marked the site. What
    // remains is to tell the main frame, if there is one, that the input changed.
    if (dlg.DoModal() == IDOK)
        if (CCmdTarget* main = InputHost().pMain)
            PostMessage(main, WM_COMMAND, ID_INPUT_CHANGED, 0);
}

void OnSpecifiedStrength(CDVKwinView* view) {
    CConditionList* list = view->Site().pConditionList;
    if (!list)
        return;
    CReserevedCFaiDlg dlg(view);
    dlg.SetCF(list->m_dSpecC, list->m_dSpecFai);
    if (dlg.DoModal() != IDOK)
        return;
    MarkSiteModified();
    dlg.GetCF(list->m_dSpecC, list->m_dSpecFai);
}

void OnCalcConditions(CDVKwinView* view) {
    CSetCalcConditionDlg dlg(view);
    // CSetCalcConditionDlg::OnOK has stored the values and marked the site, so only the redraw
    // remains.
    if (dlg.DoModal() == IDOK)
        view->Redraw();
}

void OnAnchorLink(CDVKwinView* view) {
    CSetAnchorConditionDlg dlg(view);
    if (RunModalDialog(&dlg) == QDialog::Accepted)
        MarkSiteModified();
}

void OnNotpassStratum(CDVKwinView* view) {
    CShapeArray* polys = ActivePolygons(view);
    if (!polys) {
        AfxMessageBox(QStringLiteral("[地層の認識]がされていないため、[不通過層の設定]コマンドを\n"
                                     "実行することができません。"));
        return;
    }
    CNotpassStratumDlg dlg(view->GetArcCase(), polys, view);
    if (dlg.DoModal() != IDOK)
        return;
    MarkSiteModified();
    view->Redraw();
}

void OnSliceDisplay(CDVKwinView* view) {
    // flags[0] is the switch for the slice display as a whole; CShowSliceInfoDlg::GetData sets it
    // too, from its item boxes.
    int& shown = view->GetShowInfo().flags[0];
    shown = shown ? 0 : 1;
    view->Redraw();
}

void OnSliceInfo(CDVKwinView* view) {
    CShowSliceInfoDlg dlg(view);
    dlg.SetData(view->GetShowInfo());
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetData(view->GetShowInfo());
    view->Redraw();
}

} // namespace

void InstallSettingsViewCommands(CDVKwinView* view) {
    view->SetCommandHandler(ID_SOIL_CONSTANTS, [view] { OnSoilConstants(view); });
    view->SetCommandHandler(ID_SLICE_WIDTH, [view] { OnSliceWidth(view); });
    view->SetCommandHandler(ID_SPECIFIED_STRENGTH, [view] { OnSpecifiedStrength(view); });
    view->SetCommandHandler(ID_CALC_CONDITIONS, [view] { OnCalcConditions(view); });
    view->SetCommandHandler(ID_ANCHOR_LINK, [view] { OnAnchorLink(view); });
    view->SetCommandHandler(ID_EDIT_NOTPASS_STRATUM, [view] { OnNotpassStratum(view); });
    // Unlike the slice commands below, this one stays enabled during the repeat-case setting.
    view->SetUpdateHandler(ID_EDIT_NOTPASS_STRATUM, [view](CCmdUI* ui) {
        const CDVKwinDoc* doc = view->GetDocument();
        ui->Enable(doc && !doc->IsInputScreen());
    });
    view->SetCommandHandler(ID_VIEW_SLICE, [view] { OnSliceDisplay(view); });
    view->SetUpdateHandler(ID_VIEW_SLICE, [view](CCmdUI* ui) {
        ui->Enable(!IsInputOrRepeatCase(view));
        const CDVKwinDoc* doc = view->GetDocument();
        ui->SetCheck(doc && !doc->IsRepeatCaseSetting() && view->GetShowInfo().flags[0] ? 1 : 0);
    });
    view->SetCommandHandler(ID_SLICE_INFO, [view] { OnSliceInfo(view); });
    view->SetUpdateHandler(ID_SLICE_INFO, [view](CCmdUI* ui) { ui->Enable(!IsInputOrRepeatCase(view)); });
}

void InstallSettingsCommands(CMainFrame* frame) {
    static bool installed = false;
    // The view installer is shared by all views and must be added once only, however often this
    // function runs. The grid handler further down belongs to one frame and is set on each call.
    if (!installed) {
        installed = true;
        CDVKwinView::AddCommandInstaller(InstallSettingsViewCommands);
    }
    if (!frame)
        return;
    // The grid belongs to the site: every view draws it anew, whatever the answer.
    frame->SetCommandHandler(ID_GRID_SETTINGS, [frame] {
        CShowGridDlg dlg(frame->Site().pConditionList, frame);
        dlg.DoModal();
        frame->RedrawAllViews();
    });
}

int RunUnitSettingsDialog() {
    // A main target that is not a widget casts to null, and the dialog then opens without a
    // parent.
    CSetUnitDlg dlg(InputHost().pMain ? dynamic_cast<QWidget*>(InputHost().pMain) : nullptr);
    return dlg.DoModal() == IDOK ? 1 : 0;
}

int RunSlideStretchDialog() {
    CSlideStretchDlg dlg(InputHost().pMain ? dynamic_cast<QWidget*>(InputHost().pMain) : nullptr);
    return dlg.DoModal() == IDOK ? 1 : 0;
}
