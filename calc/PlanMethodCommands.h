// The section view's commands of the countermeasure methods whose dialogs the planning library has:
// each sets the works' current case and method and opens the method's dialog through ShowDlg.
#pragma once

class CDVKwinView;

void InstallPlanMethodCommands();
// The anchor option (method 22) on the view's case, as its command will start it.
void StartAnchorOptionFlow(CDVKwinView* view);
