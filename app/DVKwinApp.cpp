#include "InputWnd.h"
#include "AppSite.h"
#include "InputDialogs.h"
#include "DVKwinApp.h"

#include "AboutDlg.h"
#include "AppGlobals.h"
#include "AppIdentity.h"
#include "CalcCommands.h"
#include "RepeatCommands.h"
#include "ChecklistCommands.h"
#include "PrintCommands.h"
#include "ReportCatalogue.h"
#include "Reports.h"
#include "WorksPrintCommands.h"
#include "CadExportCommands.h"
#include "CalcResList.h"
#include "AppSystemDlg.h"
#include "ArcCase.h"
#include "FrameGlobals.h"
#include "InputHost.h"
#include "IpcServer.h"
#include "Archive.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DvkInputTypes.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Profile.h"
#include "RepeatSetDlgs.h"
#include "SettingsCommands.h"
#include "SiteCommands.h"
#include "DosCommands.h"
#include "SplashWnd.h"
#include "StrataCommands.h"
#include "SystemDataFolder.h"
#include "UnitFilter.h"
#include "ZCmn.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {
CDVKwinApp* g_pTheApp = nullptr;

// The file dialog of the common terrain data's read and save commands.
QString TerrainFileDialog(bool save, const QString& folder, QObject* owner) {
    auto* parent = qobject_cast<QWidget*>(owner);
    const QString filter = QStringLiteral("翠嶺共通地形データ (*.xml)");
    return save ? QFileDialog::getSaveFileName(parent, QString(), folder, filter)
                : QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}
} // namespace

CDVKwinApp* AfxGetApp() {
    return g_pTheApp;
}

CDVKwinApp::CDVKwinApp() {
    g_pTheApp = this;
    SetCommandHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
    SetCommandHandler(ID_MANUAL_PDF, [this] { OnManual(); });
    SetCommandHandler(ID_NEW_SITE_CONDITIONS, [this] { OnNewSiteConditions(); });
    SetCommandHandler(ID_READ_COMMON_TERRAIN, [this] { OnReadCommonTerrain(); });
    SetCommandHandler(ID_CAD_IMPORT, [this] { ImportCad(); });
    SetCommandHandler(ID_SAVE_COMMON_TERRAIN, [this] { ExportCommonTerrain(QString()); });
    SetCommandHandler(ID_UNIT_SETTINGS, [this] { OnUnitSettings(); });
    SetCommandHandler(ID_SLIDE_STRETCH, [this] { OnSlideStretch(); });
    SetCommandHandler(ID_HAN_SUNPOU, [this] { m_hanSettei.ShowSunpouDlg(GetMainWnd()); });
    SetCommandHandler(ID_HAN_JUURYO_FRAME, [this] { m_hanSettei.ShowJuuryoDlg(0, GetMainWnd()); });
    SetCommandHandler(ID_HAN_JUURYO_FILL, [this] { m_hanSettei.ShowJuuryoDlg(1, GetMainWnd()); });
    SetCommandHandler(ID_DEFORMATION_OPTION, [this] { OnDeformationOption(); });
}

CDVKwinApp::~CDVKwinApp() {
    m_pMainFrame.reset();
    if (InputHost().pHanSettei == &m_hanSettei)
        InputHost().pHanSettei = nullptr;
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

BOOL CDVKwinApp::InitInstance(const QStringList& arguments) {
    // 1. Command line and splash; the standard dialogs speak the program's language. Files named
    // relative to the caller's folder are taken from it: creating the main frame makes the last
    // folder of the file dialogs current.
    InstallStandardDialogTranslations();
    ParseCommandLine(arguments, m_cmdInfo);
    m_strStartFolder = QDir::currentPath();
    for (QString* file : {&m_cmdInfo.m_strFileName, &m_cmdInfo.m_strModeFile})
        if (!file->isEmpty())
            *file = QDir(m_strStartFolder).absoluteFilePath(*file);
    CSplashWnd::EnableSplash(m_cmdInfo.m_bShowSplash);
    qApp->installEventFilter(this);

    // 2. Site state and document version.
    AppSite().bModified = false;
    CSite::SetDocVersion(kDocVersion);

    // 3. The model objects of the site.
    CreateSiteGlobals(AppSite());
    CZCmnStructure::SetFileDialog(&TerrainFileDialog);

    // 5, 6. Application name and profile key.
    QCoreApplication::setOrganizationName(QLatin1String(Profile::kOrganization));
    QCoreApplication::setApplicationName(GetAppName());

    // 7. System settings: the user's copy, or the shipped defaults until the user has one.
    m_systemData.SetPath(SystemDataFolder::GetUserFile(SystemDataFileName()));
    m_systemData.SetDefaultsPath(SystemDataFolder::GetShippedFile(SystemDataFileName()));
    m_systemData.Load();

    // 8. Slope-frame reference data.
    ReadHanSettei();

    // 10. The main frame; it starts from the system settings' calculation defaults.
    m_systemData.ApplyToLibrary();
    auto frame = std::make_unique<CMainFrame>(AppSite());
    CMainFrame::AppLink link;
    link.target = this;
    link.isSimpleMode = [this] { return IsSimpleMode() != 0; };
    link.setSiteModified = [](bool on) { AppSite().bModified = on; };
    frame->SetAppLink(std::move(link));
    frame->resize(1024, 768);
    if (frame->OnCreate() != 0)
        return FALSE;
    // A hidden run never shows the input bar: its grids are not built.
    if (m_cmdInfo.m_bHide)
        InstallInputHost(frame.get());
    else
        InstallInputWnd(frame.get());
    InstallInputDialogs(frame.get());
    InstallSettingsCommands(frame.get());
    InputHost().pHanSettei = &m_hanSettei;
    InstallStrataCommands(frame.get(), [this] { return IsSimpleMode() != 0; });
    InstallCalcCommands();
    InstallRepeatCommands();
    GetTansuiWorkFolder().get = [this] { return m_systemData.m_strLastWork; };
    GetTansuiWorkFolder().set = [this](const QString& folder) {
        m_systemData.m_strLastWork = folder;
        m_systemData.Save();
    };
    InstallChecklistCommands(frame.get());
    InstallPrintCommands(); // after the searches: it replaces their stand-in print answer
    GetPrintExportFolder().get = [this] { return m_systemData.m_strLastExport; };
    GetPrintExportFolder().set = [this](const QString& folder) {
        m_systemData.m_strLastExport = folder;
        m_systemData.Save();
    };
    InstallWorksPrinters();
    // every report once in the catalogue the print jobs read; a second report of a print kind is a
    // fault of the program and stops the start
    if (!RegisterReports(ReportCatalogue())) {
        AfxMessageBox(QStringLiteral("帳票の登録に重複があります。\n") +
                          ReportCatalogue().Refused().join(QLatin1Char('\n')),
                      MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    InstallCadExportCommands(&m_systemData);
    InstallRepeatSetDialogs();
    frame->setAcceptDrops(true);
    m_pMainFrame = std::move(frame);
    CreateSiteCommands();

    // 11. The shell command. The new-case command makes the input case of a new site also when a
    // file is named, so that a refused file or a failed batch still leaves the user a case to go on
    // from. A batch or hidden run needs its file readable; an interactive open reports it itself.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
        (m_cmdInfo.m_nRunMode != 0 || m_cmdInfo.m_bHide)) {
        QFile file(m_cmdInfo.m_strFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            // a batch run that cannot read its file has written no result: the caller is told
            if (m_cmdInfo.m_nRunMode >= 1 && m_cmdInfo.m_nRunMode <= 3)
                ReportBatchFailure(
                    QStringLiteral("cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(m_cmdInfo.m_strFileName), file.errorString()));
            return FALSE;
        }
    }
    // 12. The main window, shown before its first case window so that the workbook activates it.
    if (!m_cmdInfo.m_bHide)
        ShowMainWindow();
    OnCmdMsg(ID_FILE_NEW, nullptr);

    // 13. The run mode.
    m_nRunMode = m_cmdInfo.m_nRunMode;

    // 14. Batch and simplified modes.
    if (m_nRunMode >= 1 && m_nRunMode <= 3) {
        const int ok = m_nRunMode <= 2 ? RunFsBatch(m_cmdInfo.m_strModeFile)
                                       : RunTsaBatch(m_cmdInfo.m_strModeFile, m_cmdInfo.m_bHide);
        // after the batch, whose import resets the site: the case windows then close without questions
        g_bConfirmCaseDelete = false;
        if (!ok)
            ReportBatchFailure(m_strBatchError.isEmpty() ? QStringLiteral("the batch wrote no result")
                                                         : m_strBatchError);
        return m_cmdInfo.m_bHide ? FALSE : TRUE;
    }

    // 15. A site file named on the command line is opened without a dialog.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
        AppSite().strFilePath = m_cmdInfo.m_strFileName;
        AppSite().bOpenFromPath = 1;
        OnCmdMsg(ID_FILE_OPEN_SITE, nullptr);
        AppSite().bOpenFromPath = 0;
        return TRUE;
    }

    // 16. The input bar shows the unit system; other programs of the user may drive this one.
    if (m_pMainFrame && m_pMainFrame->GetInputBarHooks().setUnit)
        m_pMainFrame->GetInputBarHooks().setUnit(CUnitFilter::m_bSIUnit != 0);
    m_hDdeInst = StartDdeServer();
    return TRUE;
}

void CDVKwinApp::ReportBatchFailure(const QString& reason) {
    // one line on standard error, whatever line breaks the reason holds
    std::fprintf(stderr, "Kalvex7: %s\n", qUtf8Printable(reason.simplified()));
    m_nExitCode = 1;
}

bool CDVKwinApp::InstallStandardDialogTranslations() {
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

DWORD CDVKwinApp::StartDdeServer() {
    auto server = std::make_unique<CIpcServer>();
    CIpcServer::Hooks& hooks = server->GetHooks();
    hooks.importCommonXml = [this](const QString& path) { return ImportCommonXml(path); };
    hooks.calcFsToXml = [this](const QString& path) { return CalcFsToXml(path); };
    hooks.endProcess = [this] { return EndProcessFromClient(); };
    // Without a server (another instance owns it, or no runtime folder) the program runs on.
    if (!server->Start())
        return 0;
    m_pIpcServer = std::move(server);
    return 1;
}

void CDVKwinApp::StopDdeServer() {
    m_pIpcServer.reset();
    m_hDdeInst = 0;
}

bool CDVKwinApp::EndProcessFromClient() {
    // the program does not end under a planning dialog at work
    if (m_pMainFrame && m_pMainFrame->IsPlanningAtWork())
        return false;
    QWidget* wnd = GetMainWnd();
    if (AppSite().bModified) {
        const bool interactive = wnd && wnd->isVisible() && !m_cmdInfo.m_bHide;
        if (!interactive || !m_pSiteCommands || m_pSiteCommands->SaveModifiedPrompt() == IDCANCEL)
            return false;
    }
    AppSite().bModified = false;
    // Queued, so that the client's answer is written before the window closes.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* frame = GetMainWnd())
            frame->close();
        QCoreApplication::quit();
    });
    return true;
}

QWidget* CDVKwinApp::GetMainWnd() const {
    return m_pMainFrame.get();
}

void CDVKwinApp::CreateSiteCommands() {
    m_pSiteCommands = std::make_unique<CSiteCommands>(m_pMainFrame.get());
    CSiteCommands* site = m_pSiteCommands.get();
    CSiteCommands::Hooks& hooks = site->GetHooks();
    hooks.getLastData = [this] { return m_systemData.m_strLastData; };
    hooks.getLastExport = [this] { return m_systemData.m_strLastExport; };
    hooks.setLastData = [this](const QString& folder) {
        m_systemData.m_strLastData = folder;
        m_systemData.Save();
    };
    hooks.setLastExport = [this](const QString& folder) {
        m_systemData.m_strLastExport = folder;
        m_systemData.Save();
    };
    hooks.applySystemDefaults = [this] { m_systemData.ApplyToLibrary(); };
    hooks.boringAtStartup = [] { return g_bBoringStartup != 0; };
    hooks.siteSettingsDialog = [this](CConditionList* list) {
        return RunSiteSettingsDialog(list, GetMainWnd());
    };
    hooks.boringDialog = [this] { return RunBoringDialog(GetMainWnd()); };
    hooks.convertUnitSystem = [this](int si) { ConvertUnitSystem(si); };
    hooks.askStrataRecognition = [this] {
        if (CDVKwinView* view = m_pMainFrame ? m_pMainFrame->GetActiveCaseView() : nullptr)
            AskStrataRecognition(view);
    };
    InstallDosFileCommands(*site);
    CMainFrame::AppLink link;
    link.target = this;
    link.isSimpleMode = [this] { return IsSimpleMode() != 0; };
    link.setSiteModified = [](bool on) { AppSite().bModified = on; };
    link.saveModifiedPrompt = [site] { return site->SaveModifiedPrompt(); };
    link.mainTitle = [site] { return site->GetMainTitle(); };
    link.openDroppedFile = [site](const QString& path, bool dos, const QPoint&) {
        site->OpenDroppedFile(path, dos);
    };
    m_pMainFrame->SetAppLink(std::move(link));
}

bool CDVKwinApp::OnCmdMsg(UINT id, CCmdUI* pUI) {
    if (CCmdTarget::OnCmdMsg(id, pUI))
        return true;
    return m_pSiteCommands && m_pSiteCommands->OnCmdMsg(id, pUI);
}

bool CDVKwinApp::HasCommandHandler(UINT id) const {
    return CCmdTarget::HasCommandHandler(id) || (m_pSiteCommands && m_pSiteCommands->HasCommandHandler(id));
}

void CDVKwinApp::ShowMainWindow() {
    QWidget* wnd = GetMainWnd();
    if (!wnd)
        return;
    switch (Profile::GetProfileInt(QStringLiteral("Merolith_Info"), QStringLiteral("ShowComand"), 1)) {
    case 0:
        wnd->hide();
        break;
    case 2:
    case 6:
    case 7:
        wnd->showMinimized();
        break;
    case 3:
        wnd->showMaximized();
        break;
    default:
        wnd->show();
        break;
    }
    wnd->update();
}

int CDVKwinApp::ExitInstance() {
    // The main frame has been closed by now; its case windows go before the model objects.
    m_pSiteCommands.reset();
    m_pMainFrame.reset();
    GetTansuiWorkFolder() = {}; // it reads this object's settings
    // 1. Slope-frame reference data.
    WriteHanSettei();
    // 2-4. The model objects of the site.
    DeleteSiteGlobals(AppSite());
    // 5. The data-exchange server.
    StopDdeServer();
    // 6. The calculation result lists and the safety sections.
    AppSite().ClearResults();
    qApp->removeEventFilter(this);
    CSplashWnd::HideSplash();
    return m_nExitCode;
}

int CDVKwinApp::ReadHanSettei() {
    const QString missing = QStringLiteral(
        "のり面工の設定ファイル dvkHan.sti が見つかりませんでした。\n初期設定値を使用します。");
    QFile file(SystemDataFolder::FindFile(HanSetteiFileName()));
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(missing);
        return -1;
    }
    CArchive ar(&file, CArchive::load);
    try {
        return m_hanSettei.Serialize(ar) ? 1 : 0;
    } catch (const CArchiveException&) {
        // A damaged or short file: the values stay as they were.
        AfxMessageBox(QStringLiteral("ファイル形式が正しくありません。このファイルは読み込めませんでした。"));
        return 0;
    }
}

BOOL CDVKwinApp::WriteHanSettei() {
    return m_hanSettei.WriteFile(SystemDataFolder::GetUserFile(HanSetteiFileName()));
}

void CDVKwinApp::ConvertUnitSystem(int si) {
    const int bRound = CUnitFilter::EnableRoundValue(1);
    CUnitFilter::m_bSIUnit = si;
    const double coef = CUnitFilter::GetCoefValue();
    if (m_pMainFrame) {
        std::vector<CDVKwinDoc*> docs;
        m_pMainFrame->GetDocList(&docs, 1);
        for (CDVKwinDoc* doc : docs) {
            if (CCase* pCase = doc->GetCase())
                pCase->ConvertSiUnit();
            if (CArcCase* pArcCase = doc->GetArcCase())
                pArcCase->ConvertSiUnit(si ? coef : 1.0 / coef);
        }
    }
    CCase::ConvertSiUnitStatic();
    if (AppSite().pConditionList)
        AppSite().pConditionList->ConvertSiUnit();
    ConvertCalcResSiUnit(AppSite());
    if (m_pMainFrame)
        if (auto* inputWnd = m_pMainFrame->findChild<CInputWnd*>())
            inputWnd->SetUnit(si != 0);
    CUnitFilter::EnableRoundValue(bRound);
}

void CDVKwinApp::ApplyUnitChange(int bSIBefore) {
    const int bSI = CUnitFilter::IsEnableSIUnit();
    if (bSI == bSIBefore) {
        AppSite().bModified = true;
        return;
    }
    const QString coef = CUnitFilter::DblToStr(CUnitFilter::GetCoefValue());
    const QString question =
        bSI ? QStringLiteral(
                  "換算係数 %1 によって (tf)から (N)に値を換算します。\n※この操作のあと再び(tf)に戻しても\n"
                  "　元の値を完全には復元できない可能性があります。\n\nよろしいですか？")
            : QStringLiteral(
                  "換算係数 %1 によって (N)から (tf)に値を換算します。\n※この操作のあと再び(N)に戻しても\n"
                  "　元の値を完全には復元できない可能性があります。\n\nよろしいですか？");
    if (AfxMessageBox(question.arg(coef), MB_OKCANCEL) == IDOK) {
        ConvertUnitSystem(bSI);
        AppSite().bModified = true;
    } else {
        CUnitFilter::EnableSIUnit(bSIBefore);
    }
}

void CDVKwinApp::OnUnitSettings() {
    const int bSI = CUnitFilter::IsEnableSIUnit();
    if (RunUnitSettingsDialog())
        ApplyUnitChange(bSI);
}

void CDVKwinApp::OnSlideStretch() {
    // The extension settings are written with the site, so a change must not be lost on closing.
    if (RunSlideStretchDialog())
        AppSite().bModified = true;
    if (m_pMainFrame)
        m_pMainFrame->RedrawAllViews();
}

void CDVKwinApp::OnAppAbout() {
    CAboutDlg dlg(GetMainWnd());
    dlg.DoModal();
}

void CDVKwinApp::OnNewSiteConditions() {
    CAppSystemDlg dlg(&m_systemData, GetMainWnd());
    if (dlg.DoModal() == IDOK)
        m_systemData.Save();
}

QString CDVKwinApp::GetManualPath() {
    const QString beside = SystemDataFolder::FindFile(QStringLiteral("manual.pdf"));
    if (QFileInfo::exists(beside))
        return beside;
    // An installed program finds it in the shared data folder.
    const QString installed = QDir::cleanPath(SystemDataFolder::GetProgramFolder() +
                                              QStringLiteral("/../share/Kalvex7/SystemData/manual.pdf"));
    return QFileInfo::exists(installed) ? installed : beside;
}

void CDVKwinApp::OnManual() {
    const QString path = GetManualPath();
    if (!QFileInfo(path).isFile()) {
        AfxMessageBox(QStringLiteral("取り扱い説明書 (manual.pdf) が見つかりませんでした。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        AfxMessageBox(QStringLiteral("取り扱い説明書 (%1) を開けませんでした。").arg(path),
                      MB_OK | MB_ICONEXCLAMATION);
}

bool CDVKwinApp::eventFilter(QObject* watched, QEvent* event) {
    if (CSplashWnd::FilterAppMessage(event))
        return true;
    return QObject::eventFilter(watched, event);
}
