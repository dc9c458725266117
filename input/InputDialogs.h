// The input dialogs that the main frame and the site commands open: the gradient dialog (modeless,
// one per main frame), the site settings and the borings of the site (modal).
#pragma once

class CConditionList;
class CInputSlopeDlg;
class CMainFrame;
class QWidget;

// Creates the frame's gradient dialog (a child of the frame, destroyed with it), connects it to the
// input host's gradient hooks and registers the frame's commands of the three dialogs.
CInputSlopeDlg* InstallInputDialogs(CMainFrame* frame);

// The site-settings dialog on a condition list: IDOK or IDCANCEL.
int RunSiteSettingsDialog(CConditionList* pList, QWidget* parent);
// The dialog of all borings of the site: IDOK or IDCANCEL.
int RunBoringDialog(QWidget* parent);
