/*
 * Opens the embankment check-list dialog on the site's live data, and ties that command and a
 * save-file chooser for Excel output to the main frame.
 */
#include "ChecklistCommands.h"

#include "MainFrm.h"
#include "Messages.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouDlg.h"
#include "SheetrixApi.h"
#include "Site.h"
#include "resource.h"

#include <QtWidgets/QFileDialog>

void OnMoridokouCheckList(CSite& site, CMainFrame* frame) {
    if (!site.pCheckSet)
        return;
    CMoridokouKentouDlg dlg;
    CMoridokouCheckDataSet snapshot;
    // Must precede DoModal, because the dialog gets the site's own list; nothing here copies the
    // snapshot back, it only serves the comparison.
    snapshot.CopyData(site.pCheckSet);
    dlg.SetDataSet(site.pCheckSet);
    dlg.SetConditionList(site.pConditionList);
    dlg.DoModal();
    if (snapshot.Compare(site.pCheckSet) != 0)
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void InstallChecklistCommands(CMainFrame* frame) {
    // The Excel output asks where to save its workbook with the desktop's save dialog.
    SheetrixDesktop desktop = SetSheetrixDesktop({});
    // A savePath that the returned desktop already carries is kept; only an empty one gets the Qt
    // dialog.
    if (!desktop.savePath)
        desktop.savePath = [](QWidget* owner, const QString& caption, const QString& proposed) {
            // Qt returns an empty string when the user cancels.
            return QFileDialog::getSaveFileName(owner, caption, proposed,
                                                QStringLiteral("Excel ブック (*.xlsx)"));
        };
    SetSheetrixDesktop(std::move(desktop));
    if (frame)
        frame->SetCommandHandler(ID_MORIDO_CHECKLIST,
                                 [frame] { OnMoridokouCheckList(frame->Site(), frame); });
}
