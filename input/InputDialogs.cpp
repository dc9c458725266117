/*
 * Connects the three input dialogs to the main frame's commands. The gradient dialog is created
 * once and reused, so its handlers capture a QPointer, which turns null when the dialog is
 * destroyed; the program-wide input host can outlive it. The two modal dialogs are built on the
 * stack for each run, and the views are redrawn only after IDOK.
 */
#include "InputDialogs.h"

#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "InputBoringAllDlg.h"
#include "InputHost.h"
#include "InputNewDataDlg.h"
#include "InputSlopeDlg.h"
#include "MainFrm.h"
#include "resource.h"

#include <QtCore/QPointer>

CInputSlopeDlg* InstallInputDialogs(CMainFrame* frame) {
    auto* dlg = new CInputSlopeDlg(frame);
    const QPointer<CInputSlopeDlg> slope(dlg);
    CInputHost& host = InputHost();
    host.hideSlopeDlg = [slope] {
        if (slope)
            slope->hide();
    };
    const auto refresh = [slope] {
        if (slope)
            slope->UpdateStartPoint();
    };
    host.updateSlopeStart = refresh;
    frame->SetAfterRedrawAll(refresh);

    frame->SetCommandHandler(ID_INPUT_SLOPE, [frame, slope] {
        if (!slope)
            return;
        // The dialog lives on between openings, so the active case is handed over again each time,
        // before the start point is refreshed.
        slope->SetCase(frame->GetActiveCase());
        slope->UpdateStartPoint();
        slope->show();
        slope->raise();
        slope->activateWindow();
    });
    // Beside the input screen, the frame's rule: only a topography is built with gradients.
    frame->SetUpdateHandler(ID_INPUT_SLOPE, [frame](CCmdUI* ui) {
        const CConditionList* list = frame->Site().pConditionList;
        ui->Enable(list && list->GetEditableType() == SHAPE_TOPOGRAPH);
    });
    frame->SetCommandHandler(ID_SITE_SETTINGS, [frame] {
        // The list is read when the command runs, not when the handler is registered.
        if (RunSiteSettingsDialog(frame->Site().pConditionList, frame) == IDOK)
            frame->RedrawAllViews();
    });
    frame->SetCommandHandler(ID_INPUT_BORING, [frame] {
        if (RunBoringDialog(frame) == IDOK)
            frame->RedrawAllViews();
    });
    return dlg;
}

int RunSiteSettingsDialog(CConditionList* pList, QWidget* parent) {
    CInputNewDataDlg dlg(parent);
    dlg.SetConditionList(pList);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

int RunBoringDialog(QWidget* parent) {
    CInputBoringAllDlg dlg(parent);
    // Cancel ends a QDialog with 0, so every result other than IDOK is mapped to IDCANCEL.
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}
