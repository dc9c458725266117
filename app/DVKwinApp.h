// CDVKwinApp: the one application object. It parses the command line, creates the global model
// objects of the site, reads the two settings files, creates the main frame and starts the run
// mode's work; at the end it writes the slope-frame reference data and frees the globals. It also
// owns the run mode, the system settings record and the slope-frame reference data.
#pragma once

#include "AppSystemData.h"
#include "CmdTarget.h"
#include "CommandLineInfo.h"
#include "DvkTypes.h"
#include "HanSettei.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

class CArcCase;
class CIpcServer;
class CCase;
class CMainFrame;
class CSiteCommands;

class CDVKwinApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    static constexpr int kDocVersion = 452;
    static constexpr int kMaxRecentFiles = 10;

    CDVKwinApp();
    ~CDVKwinApp() override;

    // Start-up with the program's arguments (the first is the program's name). FALSE ends the
    // program (start-up failed, or a batch run is over).
    BOOL InitInstance(const QStringList& arguments);
    // Shutdown after the main frame was closed; returns the program's exit code.
    int ExitInstance();

    BOOL IsSimpleMode() const { return m_nRunMode == 1; }
    // Qt's own Japanese texts for the standard dialogs (file, message-box and print dialogs), from
    // the system's Qt translations; installed once. False when they are not installed.
    static bool InstallStandardDialogTranslations();
    QWidget* GetMainWnd() const;
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // The site-file commands (open, save, new site, new case, recent files...).
    CSiteCommands* GetSiteCommands() const { return m_pSiteCommands.get(); }
    // Commands the application object has no handler for go to the site commands.
    bool OnCmdMsg(UINT id, CCmdUI* pUI) override;
    bool HasCommandHandler(UINT id) const override;
    const CMyCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }

    // The settings files in the folder "SystemData".
    static QString SystemDataFileName() { return QStringLiteral("SystemData.pxm"); }
    static QString HanSetteiFileName() { return QStringLiteral("dvkHan.sti"); }
    // Reads "dvkHan.sti" into m_hanSettei: 1 read, 0 refused or damaged (factory values kept,
    // message shown), -1 missing (message shown).
    int ReadHanSettei();
    // Writes m_hanSettei to the user's "dvkHan.sti", replacing it in one step.
    BOOL WriteHanSettei();

    // Converts every value of the site (the cases and arc cases of every case window, the case
    // statics and the condition list) to SI (1) or gravitational (0) units, with the unit filter's
    // coefficient; the unit system is set to si first, the rounding switch is on meanwhile.
    void ConvertUnitSystem(int si);
    // The unit command after its dialog's OK (the dialog has set the new unit system): an unchanged
    // system only marks the site modified; a changed one is confirmed with the coefficient and then
    // converts the site, or puts the previous system back on Cancel.
    void ApplyUnitChange(int bSIBefore);

    // Command handlers.
    // "単位系と精度(&U)...": the unit dialog, then ApplyUnitChange.
    void OnUnitSettings();
    // "すべり面の延長方法(&S)...": the extension dialog (OK marks the site modified); every view is
    // redrawn afterwards.
    void OnSlideStretch();
    void OnAppAbout();
    void OnManual();
    // "現場新規作成時の計算条件": edits the defaults of new sites and writes them at once after OK.
    void OnNewSiteConditions();
    // "manual.pdf" of SystemData (the user's copy, else the one beside the program), else the one in
    // the install location "../share/Kalvex7/SystemData" beside the program's folder.
    static QString GetManualPath();

    // Batch modes and data exchange (AppCommonXml.cpp).
    // Reads a plain geometry XML file into a new site with one case per slip surface. 1 read; 0 on
    // failure (GetLastBatchError tells why), also for a common terrain file, which needs the
    // terrain import command.
    int ImportCommonXml(const QString& path);
    // Computes the ordinary-time Fs of the active case (the first imported case when the input
    // screen is active) and writes the result file; returns its text ("%.3lf" or "Error").
    QString CalcFsToXml(const QString& path);
    // Run modes 1 and 2: import the mode's file and write "FsResult.xml" into the folder the
    // program was started in. 1 when the result file was written.
    int RunFsBatch(const QString& path);
    // Run mode 3: the reservoir batch on a parameter file; hidden it computes every valid row not yet
    // computed, visible only the row marked current. Writes the result file and the detail files.
    // 1 when the batch ran to its end, 0 when the file could not be read (GetLastBatchError).
    int RunTsaBatch(const QString& path, BOOL bHide);
    QString GetLastBatchError() const { return m_strBatchError; }
    // Common terrain data: the read command (an import folder that names an ".xml" file is not used),
    // the import through the file dialog into a new site, and the export of the active case (an empty
    // path asks for the file). 1 done, 0 cancelled or refused.
    void OnReadCommonTerrain();
    // Adds the topography, stratum lines, water levels and slip surfaces of a CAD drawing to the site.
    void ImportCad();
    int ImportCommonTerrain();
    int ExportCommonTerrain(const QString& path);
    // Writes the active case's common data for the deformation option. 1 written.
    int ExportCommonData(const QString& path);

    // The local data-exchange server (IpcServer.h): started on a plain start-up, stopped at exit.
    // m_hDdeInst is 1 while it runs.
    DWORD StartDdeServer();
    void StopDdeServer();
    // "DDE_ENDPROCESS": a modified site is offered for saving when the window is shown, and kept
    // (refused) in a hidden run; otherwise the modified flag is cleared and the main window closes
    // once the answer has gone out. false when refused.
    bool EndProcessFromClient();
    CIpcServer* GetIpcServer() const { return m_pIpcServer.get(); }

    // Deformation-analysis option (DeformationOption.cpp).
    // The folder "fec" of the option's case files beside the site file (in the user's data folder
    // while the site is untitled), created when missing; empty when it cannot be created.
    static QString GetFecFolder();
    // The option program "option/kqp" in the program folder.
    static QString GetDeformationProgram();
    // Runs the option program with the arguments "/MEROLITH", the case name and the file (an empty
    // file stands for the case's ".fec" file) and waits for it with the main window hidden. 1 when
    // it ran; 0 with a message when it is missing or could not start.
    int RunDeformationOption(const QString& name, const QString& path);
    // Starts the program with the argument list (no shell), hides the window while waiting for it.
    static int RunOptionProgram(const QString& program, const QStringList& arguments, QWidget* wnd);
    // The deformation-option command (33067): the case-file dialog, then opening a case file or the
    // new-case dialog, the export of the active case and the start of the option program.
    void OnDeformationOption();
    // Runs the option's dialogs and returns QDialog's result; empty: exec. Tests answer them here.
    std::function<int(QDialog*)> m_runOptionDialog;

    int m_nRunMode = 0;
    DWORD m_hDdeInst = 0;
    CHanSettei m_hanSettei;
    CAppSystemData m_systemData;

protected:
    // Key and button presses while the splash window is up go no further.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMainWindow();
    void CreateSiteCommands();
    // A batch run that wrote no result: the reason on standard error, a non-zero exit status.
    void ReportBatchFailure(const QString& reason);
    // A new, untitled site holding only the input case (the site commands' reset).
    void ResetSite();

    CMyCommandLineInfo m_cmdInfo;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CSiteCommands> m_pSiteCommands;
    std::unique_ptr<CIpcServer> m_pIpcServer;
    QString m_strBatchError;
    // The current folder when the program started: batch files named relative to it are read from
    // it and "FsResult.xml" is written into it, whatever folder the main frame makes current.
    QString m_strStartFolder;
    int m_nExitCode = 0; // exit status of a batch run
};

// The one application object (null before it is constructed and after it is destroyed).
CDVKwinApp* AfxGetApp();
