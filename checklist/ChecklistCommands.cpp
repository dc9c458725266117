#include "ChecklistCommands.h"

#include "MainFrm.h"
#include "Messages.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouDlg.h"
#include "Site.h"
#include "resource.h"

void OnMoridokouCheckList(CSite& site, CMainFrame* frame) {
    if (!site.pCheckSet)
        return;
    CMoridokouKentouDlg dlg;
    CMoridokouCheckDataSet snapshot;
    snapshot.CopyData(site.pCheckSet);
    dlg.SetDataSet(site.pCheckSet);
    dlg.SetConditionList(site.pConditionList);
    dlg.DoModal();
    if (snapshot.Compare(site.pCheckSet) != 0)
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void InstallChecklistCommands(CMainFrame* frame) {
    if (frame)
        frame->SetCommandHandler(ID_MORIDO_CHECKLIST, [frame] { OnMoridokouCheckList(frame->Site(), frame); });
}
