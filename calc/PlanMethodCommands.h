// The section view's commands of the countermeasure methods whose dialogs the planning library has:
// each sets the works' current case and method and opens the method's dialog through ShowDlg.
#pragma once

void InstallPlanMethodCommands();
