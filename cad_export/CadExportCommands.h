// The section view's CAD export: command 32985 and the message UWM_CAD_EXPORT (the impounded-water
// dialog's water-level CAD output) open the CAD export dialog for the view's case. The last export
// folder ("LASTEXPORT") and the default CAD extension ("DEFAULTCAD") come from the system settings,
// which are written back when the dialog ends with OK.
#pragma once

class CAppSystemData;
class CDVKwinView;
class CSite;

// Installs the command and the message on every section view and the safety-section dialogs of the
// result list; settings may be null (no folder remembered).
void InstallCadExportCommands(CAppSystemData* settings);
// The export flow of a view on the site given (what the command and the message run).
void RunCadExport(const CSite& site, CDVKwinView* view, CAppSystemData* settings);
// The old entry: the view's site.
void RunCadExport(CDVKwinView* view, CAppSystemData* settings);
// The result list's safety-section dialogs: the sheet dialog and the safety-factor flow dialog.
void InstallSafetySectionDialogs(CAppSystemData* settings);
