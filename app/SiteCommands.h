// The commands that concern the site file as a whole: open, save, save as, the six old-format
// saves, new site, new case, new case as a copy, the recent-file list, dropped files and the reload
// after a reorder of the cases; and their shared steps: the prompt to save a modified site, closing
// all case windows without questions, resetting the site and the main window's title.
//
// A site is read completely into fresh objects before anything of the open site changes; a refused
// or damaged file leaves the open site, its path and its modified flag as they were. A save writes
// a temporary file beside the target and renames it over the target only when it is complete.
// The file dialogs and the other dialogs go through replaceable hooks (tests answer them).
#pragma once

#include "AppSite.h"
#include "CmdTarget.h"
#include "SiteFile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

class CCase;
class CConditionList;
class CDVKwinDoc;
class CMainFrame;
class CNewCaseDlg;
class CCaseReplacementDlg;

class CSiteCommands : public CCmdTarget {
public:
    // One file dialog: open or save, default extension, initial file name and folder, filter in the
    // form "text|pattern|text|pattern||". The answer is the chosen path, empty when cancelled.
    struct FileDialogRequest {
        bool bSave = false;
        QString defaultExt;
        QString fileName;
        QString folder;
        QString filter;
    };
    struct Hooks {
        std::function<QString(const FileDialogRequest&)> fileDialog;
        // The site-settings dialog of a new site on the condition list: IDOK or IDCANCEL.
        std::function<int(CConditionList*)> siteSettingsDialog;
        // The dialog of all borings at a new site: IDOK shows them all.
        std::function<int()> boringDialog;
        // Runs the new-case dialog (set up by the caller): IDOK or IDCANCEL.
        std::function<int(CNewCaseDlg&)> newCaseDialog;
        // Runs the case-order dialog (set up by the caller): IDOK or IDCANCEL.
        std::function<int(CCaseReplacementDlg&)> caseOrderDialog;
        // Imports an MS-DOS site file: true when read.
        std::function<bool(const QString&)> importDosFile;
        // The last-used folders of site files (LASTDATA) and of old-format saves (LASTEXPORT); the
        // setters also write the system settings.
        std::function<QString()> getLastData, getLastExport;
        std::function<void(const QString&)> setLastData, setLastExport;
        // The system settings' defaults of the case and condition statics for a new site.
        std::function<void()> applySystemDefaults;
        // Boring input opens with a new site.
        std::function<bool()> boringAtStartup;
        // Converts the whole open site to SI (1) or gravitational (0) units.
        std::function<void(int)> convertUnitSystem;
        // The active section view offers the strata recognition of a new case's topography.
        std::function<void()> askStrataRecognition;
    };

    explicit CSiteCommands(CMainFrame* pFrame);
    ~CSiteCommands() override;

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks& GetHooks() { return m_hooks; }
    CMainFrame* GetFrame() const { return m_pFrame; }
    // The site these commands open, save and reset: the program's.
    CSite& Site() const { return m_site; }

    // Shared steps.
    // IDNO at once for an unmodified site; else asks; Yes saves and answers IDYES only when the
    // save was done (a cancelled or failed save answers IDCANCEL, so nothing is discarded).
    int SaveModifiedPrompt();
    void CloseAllCases(bool bEndSession = false);
    QString GetMainTitle() const;
    void ResetSite();

    // Commands. The results: 1 done, 0 not done.
    int OpenSiteFile(int nMode);
    void OnFileOpen() { OpenSiteFile(0); }
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveOldFormat(int n);
    void NewSite();
    CCase* NewCase();
    // A copy of the active calculation case under a name from the new-case dialog (copy flag set).
    void NewCaseAsCopy();
    void OnRecentFile(int k);
    // "ケース登録変更...": the new-case dialog on the active calculation case; on OK the case takes
    // the new name, shapes and loads. IDOK or IDCANCEL.
    int ChangeCaseEntry();
    // "ケース順番の入れ替え": the case-order dialog, then the cases in their new order. 1 reordered.
    int OnReorderCases();
    // The first dropped file: a site file is opened as by the open command; an MS-DOS file is left
    // alone (nothing is imported and the current path stays).
    void OpenDroppedFile(const QString& path, int bDos);
    int ReloadSiteFile(const QString& path);
    // Puts the case documents in the given order (input case first) and reads the site back
    // through a work file with a unique name in the user's temporary folder.
    int ReorderCases(const std::vector<CDVKwinDoc*>& order);

    // Recent files: the stored list (profile "Recent File List", "File1" … "File10").
    void AddToRecentFileList(const QString& path);
    QStringList GetRecentFileList() const;
    static constexpr int kMaxRecentFiles = 10;

    // The open site as the writer takes it (cases in tab order, input case first).
    CSiteSource CollectSource() const;
    // Replaces the open site by a completely read one: closes the case windows, puts the model
    // objects in place, creates a document and a window per case and refreshes the frame.
    void InstallSite(CSiteData& site);
    // An imported site (complete, read aside) becomes the open site as a new one: the open site is
    // reset (untitled, no results, the system defaults), then the imported one takes its place,
    // unmodified; Save then asks for a name.
    void InstallNewSite(CSiteData& site);
    // The input bar shows the new site's topography.
    void ShowNewSite();

    // Old site extensions (with the dot, any case).
    static bool IsOldSiteExtension(const QString& path);
    // The two refusal texts and the file-error texts.
    static QString MissingFileText(const QString& path);
    static QString NotSiteFileText(const QString& path);
    static QString ReadErrorText(const QString& path);
    static QString WriteErrorText(const QString& path);
    // A planning dialog of some case is at work: the cases cannot be closed now.
    bool IsPlanningAtWork() const;

private:
    enum class OpenResult { done, refused, empty };
    OpenResult ReadAndInstall(const QString& path, bool bAddRecent);
    int OpenPath(const QString& path, bool bAddRecent);
    // The active case's works are in use, or a planning dialog of any case is at work.
    bool IsTaisakuBusy() const;
    QString RunFileDialog(const FileDialogRequest& request) const;
    bool SaveTo(const QString& path, int nVersion);
    void SetTitle();
    void ResetSiteAndAsk();

    CMainFrame* m_pFrame;
    CSite& m_site = AppSite();
    Hooks m_hooks;
    QString m_strSitePath; // the file the open site was read from or saved as (empty: untitled)
};
