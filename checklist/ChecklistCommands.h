// The main frame's embankment check-list command: the dialog edits the site's check list in place
// and the site counts as modified when the list differs from a snapshot taken before.
#pragma once

class CMainFrame;
class CSite;

void InstallChecklistCommands(CMainFrame* frame);
// What the command runs: the check list of the frame's site.
void OnMoridokouCheckList(CSite& site, CMainFrame* frame);
