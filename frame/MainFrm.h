// The one top-level window of the program: a workbook of case windows (one tab per case, in the
// order of the case documents) with the menus, toolbars, status bar and the two docking bars.
//
// It is a command target: menu and toolbar commands (QActions carrying the command ids) go to the
// active view, then the frame, then the application, and their enabled and checked states come
// from the rules of CommandTable. Window messages (UWM_...) reach it through SendMessage.
// It owns the case documents; every case window is a CChildFrame holding a CDVKwinView.
#pragma once

#include "CmdTarget.h"
#include "CommandTable.h"
#include "Site.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QToolBar;

class CCase;
class CArcCase;
class CShape;
class CTansuiArc;
class CTaisakukou;
class CDVKwinDoc;
class CDVKwinView;
class CChildFrame;
class CWorkspaceWnd;
namespace Profile {
class CWriter;
}

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // The program's main frame among the top-level windows, null when there is none.
    static CMainFrame* FindMainFrame();

    // What the frame asks of the application object; unset entries fall back to the behaviour of
    // a plain interactive run with an unmodified, untitled site.
    struct AppLink {
        CCmdTarget* target = nullptr;       // last target of the command chain
        std::function<bool()> isSimpleMode; // simplified run mode
        std::function<void(bool)> setSiteModified;
        std::function<int()> saveModifiedPrompt; // IDYES, IDNO or IDCANCEL
        std::function<QString()> mainTitle;      // the main window's title
        // The first dropped file: path, whether it is an MS-DOS file, drop point in client coordinates.
        std::function<void(const QString&, bool, const QPoint&)> openDroppedFile;
    };

    // What the workspace trees were last filled with (the trees themselves live in the workspace bar).
    struct TreeFill {
        const CDVKwinDoc* pDoc = nullptr; // the case they show; null: empty or folder nodes only
        int nInputScreen = 0;             // composition tree: filled with the input-screen flag
        bool bEmpty = true;               // emptied (no case window)
        int nFills = 0;                   // how many times it was filled
    };

    // The frame of the site given.
    explicit CMainFrame(CSite& site, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The site whose cases the frame shows.
    CSite& Site() const { return m_site; }

    // Builds bars, menus and status bar, restores the saved layout and reads the profile; 0 or -1.
    int OnCreate();
    void SetAppLink(AppLink link) { m_app = std::move(link); }

    // Status bar: pane 1 the active case, pane 2 the mouse position.
    void SetPaneText(const QString& text);
    void SetCoordText(const QString& text);
    QString GetPaneText(int pane) const;
    QStatusBar* GetStatusBar() const;

    void ResetActiveCaseIndex();
    int GetLastSheet() const { return m_nLastSheet; }
    CCase* GetLastCase() const { return m_pLastCase; }
    bool IsRedrawOnChange() const { return m_bRedrawOnChange != 0; }

    // Update check of the program: starts the update program beside the program, if it is there.
    int RunUpdateCheck(bool bFromUser);
    int RunNewsCheck(bool bFromUser);
    // Folder in which the update program is looked for (the program's own folder by default).
    void SetUpdateProgramFolder(const QString& folder) { m_strUpdateFolder = folder; }

    // The program runs in the simplified mode (the application's run mode).
    bool IsSimpleMode() const;
    // Enabling rules shared by the commands.
    void EnableForInputScreen(CCmdUI* pUI) const;
    void EnableForCalcCase(CCmdUI* pUI, bool bAnyKind) const;
    void EnableForAnyCase(CCmdUI* pUI) const;
    // State of a command by the frame's rule alone (enabled when the table has no rule for it).
    CCmdUI RuleState(UINT id);
    // Effective state: the rule, and disabled while no target of the chain handles the command.
    CCmdUI CommandState(UINT id);
    // Applies the effective states to every action (Qt has no idle update).
    void UpdateCommandStates();
    QAction* GetCommandAction(UINT id) const;
    // Some target of the chain can run the command (not only report its state).
    bool IsCommandAvailable(UINT id);
    // Status-bar text of a command whose work this version does not have.
    static QString UnavailableCommandText();
    // Runs a command through the chain (view, frame, application) as a menu click would.
    bool ExecuteCommand(UINT id);

    // Case windows.
    // Takes the document, creates its window at the end of the tabs, shows and activates it.
    CChildFrame* AddCaseDocument(std::unique_ptr<CDVKwinDoc> doc);
    CChildFrame* GetCaseFrame(const CDVKwinDoc* pDoc) const;
    // Closing a case window: the document is asked and, when it agrees, removed with its window.
    bool CloseCaseFrame(CChildFrame* pFrame);
    // Closes every case without questions (program end, new site).
    void CloseAllCases();
    // A planning dialog of some case is at work (CTaisakuState::IsWorking): the cases must stay; the
    // site open, new site and program end are refused meanwhile.
    bool IsPlanningAtWork() const;
    // Gives the case a new name everywhere it is recorded: the case, the C-phi records and the
    // information texts of the condition list, the registered results, its countermeasure object and
    // the window's title. The site is marked modified. False for an empty name or one another case
    // already has.
    bool RenameCase(CDVKwinDoc* pDoc, const QString& newName);
    void OnCaseFrameActivated(CChildFrame* pFrame);

    // Accessors of the active case; null when no case window is open.
    CDVKwinView* GetActiveCaseView() const;
    CDVKwinDoc* GetActiveCaseDoc() const;
    CCase* GetActiveCase() const;
    CArcCase* GetActiveArcCase() const;
    CTaisakukou* GetActiveTaisakukou() const;
    CTansuiArc* GetActiveTansuiArc() const;
    int GetActiveCaseNumber() const;

    // Lists in tab order; bAll 1 every document, 0 all but the input screen. Return the count.
    int GetDocList(std::vector<CDVKwinDoc*>* out, int bAll) const;
    int GetCaseList(std::vector<CCase*>* out, int bAll) const;
    int GetArcCaseList(std::vector<CArcCase*>* out, int bAll) const;
    int GetTansuiArcList(std::vector<CTansuiArc*>* out, int bAll) const;
    int GetTaisakukouList(std::vector<CTaisakukou*>* out, int bAll) const;

    // 1 when the active case's active topography holds stratum polygons.
    int HasStratumPolygons() const;
    void ActivateCaseByIndex(int n);
    void ReorderDocs(const std::vector<CDVKwinDoc*>* docs);
    void RedrawAllViews();
    // Runs at the end of every RedrawAllViews (the gradient dialog refreshes its start point there).
    void SetAfterRedrawAll(std::function<void()> fn) { m_afterRedrawAll = std::move(fn); }
    void RefreshWorkspaceTrees();
    const TreeFill& GetCompositionTreeFill() const { return m_compTree; }
    const TreeFill& GetArcTreeFill() const { return m_arcTree; }
    bool IsInputEditingEnabled() const { return m_bInputEditing; }

    // Message handlers that the frame's own code calls as well.
    LRESULT OnActivateCase(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectWorkspaceTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaseActivated(WPARAM wParam, LPARAM lParam);

    // Dropped files: only the first counts.
    void OnDropFiles(const QStringList& files, const QPoint& point);
    // The user closes the window: false when the save prompt was cancelled or a planning dialog is at
    // work.
    bool OnClose();
    void OnQueryEndSession();

    // Bar styles: collected from the bars, applied to them.
    void CollectBarStyles(int* fixedWord, int* toolbarWord, int* barWord) const;
    // The bar-style command's result: marks the site modified and restyles every bar.
    void ApplyBarStyles(int fixedWord, int toolbarWord, int barWord);
    bool IsToolbarFlatLook() const { return m_bFlatLook; }

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    QDockWidget* GetWorkspaceBar() const { return m_pWorkspaceBar; }
    QDockWidget* GetInputBar() const { return m_pInputBar; }
    // The input bar's contents (built by the input library) take the placeholder's place; enableInput
    // follows the editing state that case activation decides.
    void SetInputWnd(QWidget* wnd, std::function<void(bool)> enableInput);
    // What the frame asks of the input bar; unset entries do nothing.
    struct InputBarHooks {
        std::function<void(int, int)> showEditable; // shows the shape (kind, index or -1) in its pane
        std::function<void(bool)> setUnit;          // the unit system shown (SI when true)
        std::function<void(int)> clearPanes;        // -1 every pane
        std::function<void()> hideSlopeDlg;         // the modeless gradient dialog
    };
    void SetInputBarHooks(InputBarHooks hooks) { m_inputBar = std::move(hooks); }
    const InputBarHooks& GetInputBarHooks() const { return m_inputBar; }

    // New shape of a kind (0-4) on the site: an unfinished shape of the kind (fewer than two points,
    // a load without valid settings) is made editable and reused (null returned); otherwise a new
    // one is appended, every case gets its state entry, the tree its item and the bar shows it.
    CShape* CreateNewShape(int kind);
    // A copy of the active case under a new name (the outside libraries' request); slideIndex >= 0
    // also makes that slip surface active in the copy. The new case, or null.
    CCase* AddCaseCopy(const QString& name, int slideIndex);
    LRESULT OnEditableChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseTaisakuDialogs(WPARAM wParam, LPARAM lParam);
    QTabWidget* GetWorkspaceTabs() const { return m_pWorkspaceTabs; }
    CWorkspaceWnd* GetWorkspaceWnd() const { return m_pWorkspace; }
    QToolBar* GetToolBar(UINT id) const;
    std::vector<QToolBar*> GetToolBars() const;
    // Toolbar buttons: the default entries of a toolbar (0 a separator) and which of them it shows.
    std::vector<UINT> GetDefaultToolBarEntries(UINT barId) const;
    bool IsButtonOnToolBar(UINT barId, UINT id) const;
    void SetToolBarButton(UINT barId, UINT id, bool on);
    // Menus of the menu bar: without a case window (false) or with one (true).
    const std::vector<QMenu*>& GetMenus(bool bCaseOpen) const {
        return bCaseOpen ? m_caseMenus : m_noCaseMenus;
    }

    bool OnCmdMsg(UINT id, CCmdUI* pUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled = nullptr) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CSite& m_site;
    void CreateActions();
    void CreateToolBars();
    void FillToolBar(UINT barId);
    bool CreateStatusBar();
    bool CreateDockingBars();
    void CreateMenus();
    void SetBarStyles(int fixedWord, int toolbarWord, int barWord);
    void LoadBarState();
    void SaveBarState(Profile::CWriter& w);
    void SaveToolbarState(Profile::CWriter& w);
    void RegisterHandlers();
    // Messages and commands of the workspace trees.
    void RegisterTreeHandlers();
    // New-shape commands, stratum names, case copies and countermeasure messages.
    void RegisterShapeAndCaseHandlers();
    void ShowInputEditable(int kind, int index);
    void SetEditableShape(int kind, int index);
    LRESULT OnShapeVisible(int kind, int index, bool visible);
    LRESULT OnAddArcSet(int kind, int method);
    LRESULT OnDeleteShape(int kind, int index);
    void UpdateMenuBar();
    void AddRecentFileEntries(QMenu* fileMenu);
    void RefreshRecentFileEntries();
    void ScheduleCommandUpdate();
    QAction* Action(UINT id);
    QMenu* NewMenu(const QString& title, std::initializer_list<UINT> ids);
    bool StartUpdateProgram(const QStringList& arguments, bool bFromUser);
    void ShowSplash();
    QString MainTitle() const;
    void SetSiteModified(bool on);
    void RemoveCaseFrame(CChildFrame* pFrame);
    // Every case's planning data finds its links to the site's other cases again
    // (CTaisakukou::BindSiteCases).
    void BindPlanCaseLinks();
    void FillCompositionTree(const CDVKwinDoc* pDoc, int nInputScreen);
    void FillArcTree(const CDVKwinDoc* pDoc);
    void ClearTrees();
    void EnableInput(bool on) {
        m_bInputEditing = on;
        if (m_enableInput)
            m_enableInput(on);
    }
    void OpenWebPage(const QString& key);
    std::vector<CChildFrame*> CaseFrames() const;
    CChildFrame* ActiveCaseFrame() const;

    // State of the frame.
    int m_nLastSheet = -1;
    CCase* m_pLastCase = nullptr;
    const CDVKwinDoc* m_pLastCaseDoc = nullptr;          // the document of m_pLastCase
    const CDVKwinDoc* m_pLastCaseDocActivated = nullptr; // the case of the last processed activation
    int m_bRedrawOnChange = 1;
    bool m_bFlatLook = true;

    AppLink m_app;
    std::vector<std::unique_ptr<CDVKwinDoc>> m_docs;
    std::map<const CDVKwinDoc*, CChildFrame*> m_frames;
    TreeFill m_compTree;
    TreeFill m_arcTree;
    bool m_bInputEditing = false;
    std::function<void(bool)> m_enableInput; // the input bar's editing switch
    InputBarHooks m_inputBar;
    std::function<void()> m_afterRedrawAll;
    bool m_bUpdatePending = false;
    bool m_bClosing = false;
    QString m_strUpdateFolder;

    QMdiArea* m_pMdiArea = nullptr;
    QDockWidget* m_pWorkspaceBar = nullptr;
    QDockWidget* m_pInputBar = nullptr;
    QTabWidget* m_pWorkspaceTabs = nullptr;
    CWorkspaceWnd* m_pWorkspace = nullptr;
    QLabel* m_pPanes[7] = {};
    std::map<UINT, QToolBar*> m_toolBars;
    std::map<UINT, std::set<UINT>> m_removedButtons; // buttons taken off a toolbar by the user
    std::map<UINT, QAction*> m_actions;
    std::vector<QAction*> m_aliasActions; // second captions of a command (the menu without a case)
    std::vector<QMenu*> m_noCaseMenus;
    std::vector<QMenu*> m_caseMenus;
};

// Keeps the main window disabled from Disable() on while a dialog serves requests in front of it, and
// enables it again when the scope ends (or at Restore), whichever way the dialog is left. A main
// window that was already disabled at the first Disable() stays as it was.
class CFrameDisableScope {
public:
    CFrameDisableScope() = default;
    ~CFrameDisableScope() { Restore(); }
    CFrameDisableScope(const CFrameDisableScope&) = delete;
    CFrameDisableScope& operator=(const CFrameDisableScope&) = delete;

    void Disable();
    void Restore();

private:
    QPointer<CMainFrame> m_pFrame; // set while this scope holds the window disabled
};
