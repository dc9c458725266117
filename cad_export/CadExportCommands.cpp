/*
 * Opens the CAD export dialog for a section view and plugs it, with the safety-section dialogs,
 * into the program's commands. InstallCadExportCommands registers an installer that gives a view
 * one command handler and one message handler; both end in RunCadExport, which gathers data from
 * the site and the view's document, runs the dialog and keeps the folder it leaves behind. The
 * handlers share one settings pointer, which must outlive them.
 */
#include "CadExportCommands.h"

#include "AppSystemData.h"
#include "CadExportDlg.h"
#include "CalcDialogs.h"
#include "SaftyDanmenCadDlg.h"
#include "SaftyDanmenDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "Messages.h"
#include "RepeatList.h"
#include "Site.h"
#include "resource.h"

void RunCadExport(CDVKwinView* view, CAppSystemData* settings) {
    if (view)
        RunCadExport(view->Site(), view, settings);
}

void RunCadExport(const CSite& site, CDVKwinView* view, CAppSystemData* settings) {
    // Without a view, a document or a condition list nothing opens; without settings the dialog
    // still runs, but no folder is kept.
    CDVKwinDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !site.pConditionList)
        return;
    CCadExportDlg dlg;
    dlg.SetData(site.pConditionList, doc->GetCase());
    dlg.SetRepeatData(site.pRepeatList, doc->GetArcCase());
    dlg.SetTansuiArc(doc->GetTansuiArc());
    dlg.SetTaisakukou(doc->GetTaisakukou());
    dlg.SetSliceInfoFlags(&view->GetShowInfo());
    dlg.m_pSaveOwner = view->MainFrame();
    dlg.m_strSitePath = site.strFilePath;
    if (settings) {
        dlg.m_strFolder = settings->m_strLastExport;
        dlg.m_strDefaultCad = settings->m_strDefaultCad;
    }
    if (dlg.DoModal() == QDialog::Accepted && settings) {
        settings->m_strLastExport = dlg.m_strFolder;
        settings->Save();
    }
}

void InstallSafetySectionDialogs(CAppSystemData* settings) {
    CSaftyDanmenCadDlg::SetSettings(settings);
    CalcDialogs().safetySheet = [](CConditionList* list, CCase* result, CSaftyDanmen* set) {
        CSaftyDanmenCadDlg dlg(CMainFrame::FindMainFrame());
        dlg.SetData(list, result, set);
        dlg.DoModal();
    };
    CalcDialogs().safetyFlow = [](CCalcResArray* results, CSaftyDanmen* set, CConditionList* list) {
        CSaftyDanmenDlg dlg(CMainFrame::FindMainFrame());
        dlg.SetData(results, set, list);
        return dlg.DoModal() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
}

void InstallCadExportCommands(CAppSystemData* settings) {
    // The handlers read this static when they run, so a repeated call switches the settings for
    // handlers already in place, while the flag below keeps the installer from being added twice.
    static CAppSystemData* s_settings = nullptr;
    s_settings = settings;
    InstallSafetySectionDialogs(settings);
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        view->SetCommandHandler(ID_CAD_EXPORT, [view] { RunCadExport(view->Site(), view, s_settings); });
        view->SetMessageHandler(UWM_CAD_EXPORT, [view](WPARAM, LPARAM) -> LRESULT {
            RunCadExport(view->Site(), view, s_settings);
            return 0;
        });
    });
}
