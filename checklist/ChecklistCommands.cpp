#include "ChecklistCommands.h"

#include "AppGlobals.h"
#include "MainFrm.h"
#include "Messages.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouDlg.h"
#include "resource.h"

void OnMoridokouCheckList(CMainFrame* frame) {
    if (!g_pMoridokouCheckDataSet)
        return;
    CMoridokouKentouDlg dlg;
    CMoridokouCheckDataSet snapshot;
    snapshot.CopyData(g_pMoridokouCheckDataSet);
    dlg.SetDataSet(g_pMoridokouCheckDataSet);
    dlg.DoModal();
    if (snapshot.Compare(g_pMoridokouCheckDataSet) != 0)
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void InstallChecklistCommands(CMainFrame* frame) {
    if (frame)
        frame->SetCommandHandler(ID_MORIDO_CHECKLIST, [frame] { OnMoridokouCheckList(frame); });
}
