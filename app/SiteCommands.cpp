/*
 * Carries out the commands that act on a whole site or its list of cases: opening, saving,
 * exporting to older formats, starting anew, and adding, copying, re-registering and reordering
 * cases. File opens meet in OpenPath and ReadAndInstall, which read into a separate CSiteData
 * before InstallSite exchanges the open cases for it. Saves gather the open documents through
 * CollectSource and write them in SaveTo. The steps share m_site with its path and changed mark,
 * and m_strSitePath, the path last opened or saved. Callers of OpenPath must have gone through
 * SaveModifiedPrompt first, since it discards the open site without asking.
 */
#include "SiteCommands.h"

#include "Site.h"
#include "ArcCase.h"
#include "Archive.h"
#include "CalcResList.h"
#include "Case.h"
#include "CaseReplacementDlg.h"
#include "CalcResList.h"
#include "ChildFrm.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "MoridokouCheck.h"
#include "NewCaseDlg.h"
#include "Profile.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "UnitFilter.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

#include <algorithm>

namespace {
const QString kRecentSection = QStringLiteral("Recent File List");
const QString kUntitled = QStringLiteral("無題");
const QString kNotNow = QStringLiteral("現在この動作はできません。");

struct OldFormat {
    int version;
    const char* ext;
    const char* filter;
};
// Row n - 1 belongs to export command n, so the order has to match oldIds in the constructor and
// the range 1 to 6 checked by SaveOldFormat.
const OldFormat kOldFormats[] = {
    {104, "dkw", "Merolith Version1 DataFile (*.dkw)|*.dkw||"},
    {200, "dw2", "Merolith Version2 DataFile (*.dw2)|*.dw2||"},
    {302, "dw3", "Merolith Version3 DataFile (*.dw3)|*.dw3||"},
    {375, "dw4", "Merolith Version4 DataFile (*.dw4)|*.dw4||"},
    {412, "dw5", "Merolith Version5 DataFile (*.dw5)|*.dw5||"},
    {450, "dw6", "Merolith Version6 DataFile (*.dw6)|*.dw6||"},
};

// "text|pattern|text|pattern||" as the filter list of a Qt file dialog.
QString QtFilter(const QString& filter) {
    // Splitting without empty parts drops the closing bars and leaves text and pattern in pairs.
    // "Data (*.a, *.b)|*.a; *.b||" becomes "Data (*.a *.b)": the text is cut at " (", and the
    // pattern, with blanks for semicolons, goes into new brackets.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i].section(QStringLiteral(" ("), 0, 0),
                                             patterns.simplified());
    }
    return out.join(QStringLiteral(";;"));
}

QString FolderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

// The new-case dialog's choices written into a case: its active topography, slip surface and water
// level, whether it is a repeated-arc case, and which loads it considers.
void ApplyCaseChoices(CCase* pCase, const CNewCaseDlg& dlg, const CConditionList& list) {
    // The flags are reset before the choices are written, so a kind skipped below for a negative
    // index stays as the reset left it.
    pCase->ResetStatusFlags();
    const int choice[3][2] = {{SHAPE_TOPOGRAPH, dlg.GetTopographIndex()},
                              {SHAPE_SLIDEFACE, dlg.GetSlideIndex()},
                              {SHAPE_WATERLEVEL, dlg.GetWaterIndex()}};
    for (const auto& [kind, index] : choice) {
        if (index < 0)
            continue;
        pCase->SetActive(kind, index, TRUE);
        pCase->SetVisible(TRUE, kind, index);
    }
    // A negative slip surface index is the dialog's choice of a repeated-arc case.
    pCase->m_bRepeatCase = dlg.GetSlideIndex() < 0 ? 1 : 0;
    // Each load is decided on its own, so several can be active together; the ones not considered
    // are switched off and hidden explicitly.
    for (int i = 0; i < list.GetShapeSize(SHAPE_OVERLOAD); ++i) {
        if (dlg.IsLoadConsidered(i)) {
            pCase->SetActive(SHAPE_OVERLOAD, i, FALSE);
            pCase->SetVisible(TRUE, SHAPE_OVERLOAD, i);
        } else {
            pCase->SetInActive(SHAPE_OVERLOAD, i);
            pCase->SetVisible(FALSE, SHAPE_OVERLOAD, i);
        }
    }
}

} // namespace

// The handlers registered here keep the this pointer, so the object has to live as long as
// commands can arrive. A null frame is allowed; the methods test for it.
CSiteCommands::CSiteCommands(CMainFrame* pFrame) : m_pFrame(pFrame) {
    SetCommandHandler(ID_FILE_OPEN_SITE, [this] { OnFileOpen(); });
    // The framework's own open command, which the start-up uses for a file named on the command line.
    constexpr UINT kFrameworkFileOpen = 57601;
    SetCommandHandler(kFrameworkFileOpen, [this] { OnFileOpen(); });
    SetCommandHandler(ID_FILE_SAVE_SITE, [this] { OnFileSave(); });
    SetCommandHandler(ID_FILE_SAVE_AS_SITE, [this] { OnFileSaveAs(); });
    const UINT oldIds[] = {ID_SAVE_OLD_V1, ID_SAVE_OLD_V2, ID_SAVE_OLD_V3,
                           ID_SAVE_OLD_V4, ID_SAVE_OLD_V5, ID_SAVE_OLD_V6};
    // n is captured by value, so each command keeps its own number; the third one calls
    // SaveOldFormat(3) and writes a dw3 file.
    for (int n = 1; n <= 6; ++n)
        SetCommandHandler(oldIds[n - 1], [this, n] { SaveOldFormat(n); });
    SetCommandHandler(ID_NEW_SITE, [this] { NewSite(); });
    SetCommandHandler(ID_FILE_NEW, [this] { NewCase(); });
    SetCommandHandler(ID_NEW_CASE_COPY, [this] { NewCaseAsCopy(); });
    SetCommandHandler(ID_CHANGE_CASE_ENTRY, [this] { ChangeCaseEntry(); });
    SetCommandHandler(ID_REORDER_CASES, [this] { OnReorderCases(); });
    // The handler passes an index from 0, while the stored keys count from 1: the third menu entry
    // gives k = 2 and reads "File3".
    SetCommandRangeHandler(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE10,
                           [this](UINT id) { OnRecentFile(id - ID_FILE_MRU_FILE1); });
    // A recent-file entry without a stored file has nothing to open.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE10; ++id)
        SetUpdateHandler(id, [id](CCmdUI* ui) {
            ui->Enable(!Profile::GetProfileString(kRecentSection,
                                                  QStringLiteral("File%1").arg(id - ID_FILE_MRU_FILE1 + 1))
                            .isEmpty());
        });
    // The case commands work on a calculation case that is not being edited.
    for (UINT id : {ID_CHANGE_CASE_ENTRY, ID_REORDER_CASES})
        SetUpdateHandler(id, [this](CCmdUI* ui) {
            const CDVKwinDoc* doc = m_pFrame ? m_pFrame->GetActiveCaseDoc() : nullptr;
            ui->Enable(doc && !doc->IsInputScreen() && doc->CanEditCase());
        });
}

CSiteCommands::~CSiteCommands() = default;

// ---------------------------------------------------------------------------------------------
// Texts

QString CSiteCommands::MissingFileText(const QString& path) {
    return QStringLiteral("'%1'"
                          "を開くことができません。\nこのファイルが存在するか、ファイルのパスは正しいかを確認"
                          "してください。")
        .arg(path);
}

QString CSiteCommands::NotSiteFileText(const QString& path) {
    return QStringLiteral("'%1'を開くことができません。\nMerolithが読み込めるファイル形式ではありません。")
        .arg(path);
}

QString CSiteCommands::ReadErrorText(const QString& path) {
    return QStringLiteral(
               "'%1'の読み込み中にエラーが発生しました。\nファイルが壊れているか、途中で終わっています。")
        .arg(path);
}

QString CSiteCommands::WriteErrorText(const QString& path) {
    return QStringLiteral("'%1'"
                          "に保存できませんでした。\n保存先のフォルダーに書き込めるか、空き容量があるかを確認"
                          "してください。")
        .arg(path);
}

bool CSiteCommands::IsOldSiteExtension(const QString& path) {
    // The suffix is compared in lower case, so "Site.DW5" counts as old. Each listed extension has
    // three letters, which OnFileSaveAs relies on when it swaps the ending for dw7.
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    static const QStringList old = {QStringLiteral(".dw6"), QStringLiteral(".d55"), QStringLiteral(".dw5"),
                                    QStringLiteral(".d45"), QStringLiteral(".dw4"), QStringLiteral(".dw3"),
                                    QStringLiteral(".dw2"), QStringLiteral(".dkw"), QStringLiteral(".dvk")};
    return !QFileInfo(path).suffix().isEmpty() && old.contains(suffix);
}

// ---------------------------------------------------------------------------------------------
// Shared steps

QString CSiteCommands::GetMainTitle() const {
    // Only the last suffix is dropped: "a.b.dw7" is shown as "a.b".
    const QString name =
        m_site.strFilePath.isEmpty() ? kUntitled : QFileInfo(m_site.strFilePath).completeBaseName();
    return QStringLiteral("%1 - [%2]").arg(QStringLiteral("Merolith Version7"), name);
}

void CSiteCommands::SetTitle() {
    if (m_pFrame)
        m_pFrame->setWindowTitle(GetMainTitle());
}

int CSiteCommands::SaveModifiedPrompt() {
    // IDNO also stands for "nothing to save", so callers need to test for IDCANCEL alone.
    if (!m_site.bModified)
        return IDNO;
    const QString name = m_site.strFilePath.isEmpty() ? kUntitled : m_site.strFilePath;
    const int answer =
        AfxMessageBox(QStringLiteral("ファイル '%1'の内容は変更されています。\n保存しますか？").arg(name),
                      MB_YESNOCANCEL | MB_ICONQUESTION);
    // A save that fails or is cancelled in its own dialog counts as a cancel; otherwise the caller
    // would go on and drop the unsaved changes.
    if (answer == IDYES)
        return OnFileSave() ? IDYES : IDCANCEL;
    return answer == IDNO ? IDNO : IDCANCEL;
}

void CSiteCommands::CloseAllCases(bool bEndSession) {
    Q_UNUSED(bEndSession);
    // The flag is down only while the frame closes its cases and is set to true at the end,
    // whatever it was before. A caller that needs it down for longer has to lower it again after
    // this call, as InstallSite and ResetSite do.
    g_bConfirmCaseDelete = false;
    if (m_pFrame) {
        m_pFrame->CloseAllCases();
        m_pFrame->update();
    }
    g_bConfirmCaseDelete = true;
}

bool CSiteCommands::IsTaisakuBusy() const {
    const CTaisakukou* t = m_pFrame ? m_pFrame->GetActiveTaisakukou() : nullptr;
    return (t && t->IsUseTaisaku()) || IsPlanningAtWork();
}

bool CSiteCommands::IsPlanningAtWork() const {
    return m_pFrame && m_pFrame->IsPlanningAtWork();
}

QString CSiteCommands::RunFileDialog(const FileDialogRequest& r) const {
    // An installed hook replaces the whole dialog. Either way an empty string means cancelled, and
    // callers stop on it.
    if (m_hooks.fileDialog)
        return m_hooks.fileDialog(r);
    // A bare name is placed in the remembered folder, so "x.dw7" with folder "D:/sites" starts as
    // "D:/sites/x.dw7"; an absolute name is used unchanged.
    const QString start = r.fileName.isEmpty() || QFileInfo(r.fileName).isRelative()
                              ? QDir(r.folder).filePath(r.fileName)
                              : r.fileName;
    QFileDialog dlg(m_pFrame, QString(), start, QtFilter(r.filter));
    dlg.setAcceptMode(r.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(r.defaultExt);
    if (!r.folder.isEmpty())
        dlg.setDirectory(r.folder);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

CSiteSource CSiteCommands::CollectSource() const {
    // The source only borrows pointers: it has to be used up before a document closes or the site
    // objects are replaced. Without a frame it carries the shared objects and no cases.
    CSiteSource src;
    src.pConditionList = m_site.pConditionList;
    src.pRepeatList = m_site.pRepeatList;
    src.pCheckSet = m_site.pCheckSet;
    src.pSite = &m_site;
    if (!m_pFrame)
        return src;
    std::vector<CDVKwinDoc*> docs;
    m_pFrame->GetDocList(&docs, 1);
    // The cases enter the source in the frame's document order, which is why ReorderCases
    // rearranges the documents before it writes.
    for (CDVKwinDoc* d : docs)
        src.cases.push_back({d->GetCase(), d->GetArcCase(), d->GetTansuiArc(), d->GetTaisakukou()});
    src.pActiveTaisakukou = m_pFrame->GetActiveTaisakukou();
    src.nActiveCase = m_pFrame->GetActiveCaseNumber();
    return src;
}

// ---------------------------------------------------------------------------------------------
// Reading

void CSiteCommands::InstallSite(CSiteData& site) {
    // Redrawing stays off until trees and documents match the new site, so no view paints a
    // half-exchanged state.
    SendMessage(m_pFrame, UWM_ENABLE_REDRAW, 0, 0);
    CSpSlideFace::m_bDrawCorrect = FALSE;

    // The old cases go while their condition list still exists; then the new objects take over.
    CloseAllCases();
    m_site.TakeObjects(site);

    // Lowered once more because CloseAllCases has just raised it.
    g_bConfirmCaseDelete = false;
    std::vector<CSiteCase> cases = std::move(site.cases);
    site.cases.clear();
    for (CSiteCase& c : cases) {
        // Each case is moved into its document, and the frame then owns the document. With no
        // frame the document ends with this pass of the loop.
        auto doc = std::make_unique<CDVKwinDoc>(std::move(c));
        doc->SetInputScreen(doc->GetCase()->GetInputScreen());
        doc->SetCaseTitle(doc->GetCaseName());
        if (m_pFrame)
            m_pFrame->AddCaseDocument(std::move(doc));
    }
    g_bConfirmCaseDelete = true;
    CSite::SetDocVersion(site.nVersion);

    if (m_pFrame) {
        m_pFrame->RefreshWorkspaceTrees();
        SendMessage(m_pFrame, UWM_SET_EDITABLE, 0, 0);
        SendMessage(m_pFrame, UWM_SELECT_PANE_ROW, 0, 0);
        SendMessage(m_pFrame, UWM_ENABLE_REDRAW, 1, 0);
        m_pFrame->RedrawAllViews();
    }
    // The title is built from the path held at this moment; callers that set the path afterwards
    // call SetTitle again.
    SetTitle();
    // -1 means that the site names no active case. The activation comes last, when the documents
    // exist and redrawing is on again.
    if (m_pFrame && site.nActiveCase != -1)
        m_pFrame->ActivateCaseByIndex(site.nActiveCase);
    CSpSlideFace::m_bDrawCorrect = TRUE;
}

CSiteCommands::OpenResult CSiteCommands::ReadAndInstall(const QString& path, bool bAddRecent) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be opened gets the read error, and only an absent one the
        // text about a missing file.
        AfxMessageBox(file.exists() ? ReadErrorText(path) : MissingFileText(path),
                      MB_OK | MB_ICONEXCLAMATION);
        return OpenResult::refused;
    }
    // An empty file is reported without a message because the callers differ: OpenPath starts a
    // new site from it, ReloadSiteFile counts it as a failure.
    if (file.size() == 0)
        return OpenResult::empty;
    // The header is read on its own first, so that a foreign file gets a different message from a
    // site file that breaks off further on.
    try {
        CArchive head(&file, CArchive::load);
        if (!ReadSiteHeader(head, nullptr)) {
            AfxMessageBox(NotSiteFileText(path), MB_OK | MB_ICONEXCLAMATION);
            return OpenResult::refused;
        }
    } catch (const CArchiveException&) {
        AfxMessageBox(NotSiteFileText(path), MB_OK | MB_ICONEXCLAMATION);
        return OpenResult::refused;
    }
    // The header check has consumed the start of the file, and the full read needs it again.
    file.seek(0);
    // The file is read into this separate object. The open cases are closed only in InstallSite,
    // which is not reached when the read throws.
    CSiteData site;
    try {
        CArchive ar(&file, CArchive::load);
        ReadSiteFile(ar, site, m_site);
    } catch (const std::exception&) {
        AfxMessageBox(ReadErrorText(path), MB_OK | MB_ICONEXCLAMATION);
        return OpenResult::refused;
    }
    if (bAddRecent)
        AddToRecentFileList(path);
    // The notes are copied before InstallSite takes the site apart, and shown once the new site is
    // on the screen.
    const QStringList notes = site.notes;
    InstallSite(site);
    if (!notes.isEmpty())
        AfxMessageBox(notes.join(u'\n'), MB_OK | MB_ICONEXCLAMATION);
    return OpenResult::done;
}

int CSiteCommands::OpenPath(const QString& path, bool bAddRecent) {
    if (!QFileInfo::exists(path)) {
        AfxMessageBox(MissingFileText(path), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // MS-DOS files, in either letter case, go to the import hook alone. Neither the site path nor
    // the recent list is touched here, and without a hook the open fails.
    if (QFileInfo(path).suffix().toUpper() == QLatin1String("DVK")) {
        if (!m_hooks.importDosFile)
            return 0;
        if (!m_hooks.importDosFile(path))
            return 0;
        return 1;
    }
    if (m_pFrame)
        m_pFrame->update();
    switch (ReadAndInstall(path, bAddRecent)) {
    case OpenResult::refused:
        return 0;
    case OpenResult::empty:
        // An empty file starts a new site; its path is not kept and the site counts as changed.
        ResetSiteAndAsk();
        // Set here because ResetSiteAndAsk leaves the mark cleared when its settings dialog is
        // cancelled.
        m_site.bModified = true;
        return 1;
    case OpenResult::done:
        break;
    }
    // Both paths are set only after a successful read. m_strSitePath is the one OpenSiteFile falls
    // back to when a later open fails.
    m_site.strFilePath = path;
    m_strSitePath = path;
    SetTitle();
    // Cleared before the unit conversion below, which has to be able to raise the mark again.
    m_site.bModified = false;
    // The program works in SI units: a site saved in gravitational units is converted once it is
    // open, and then differs from its file.
    if (!CUnitFilter::IsEnableSIUnit() && m_hooks.convertUnitSystem) {
        m_hooks.convertUnitSystem(1);
        m_site.bModified = true;
    }
    return 1;
}

int CSiteCommands::OpenSiteFile(int nMode) {
    if (IsTaisakuBusy()) {
        AfxMessageBox(kNotNow, MB_OK);
        return 0;
    }
    if (SaveModifiedPrompt() == IDCANCEL)
        return 0;
    QString path;
    // In mode 1, or with bOpenFromPath set, the caller has already put the path into
    // m_site.strFilePath and no dialog appears.
    if (nMode == 1 || m_site.bOpenFromPath) {
        path = m_site.strFilePath;
    } else {
        FileDialogRequest r;
        r.defaultExt = QStringLiteral("dw7");
        r.fileName = m_site.strFilePath;
        r.folder = m_hooks.getLastData ? m_hooks.getLastData() : QString();
        r.filter = QStringLiteral(
            "Merolith Version7 DataFile (*.dw7)|*.dw7|Merolith Version6 DataFile (*.dw6)|*.dw6|"
            "Merolith Datas (*.d55, *.dw5, *.d45, *.dw4, *.dw3, *.dw2, *.dkw)|*.d55; *.dw5; "
            "*.d45; *.dw4; *.dw3; *.dw2; *.dkw|DVK(MS-DOS) DataFile (*.dvk)|*.dvk||");
        path = RunFileDialog(r);
        if (path.isEmpty())
            return 0;
        if (m_hooks.setLastData)
            m_hooks.setLastData(FolderOf(path));
    }
    if (path.isEmpty())
        return 0;
    // Only mode 0 enters the file in the recent list. If the open fails, a path handed in is
    // withdrawn: with A.dw7 open and B.dw7 missing, strFilePath returns to A.dw7.
    const int result = OpenPath(path, nMode == 0);
    // A path handed in for an open that did not happen is not the open site's path.
    if (!result && m_site.strFilePath == path && path != m_strSitePath)
        m_site.strFilePath = m_strSitePath;
    return result;
}

int CSiteCommands::ReloadSiteFile(const QString& path) {
    // The site stays the open site under its own path; only its order changed.
    const QString keep = m_site.strFilePath;
    const bool modified = m_site.bModified;
    // An empty file counts as a failure as well. Path and changed mark are put back whatever the
    // read gave.
    const int result = ReadAndInstall(path, false) == OpenResult::done ? 1 : 0;
    m_site.strFilePath = keep;
    m_site.bModified = modified;
    SetTitle();
    return result;
}

int CSiteCommands::ReorderCases(const std::vector<CDVKwinDoc*>& order) {
    if (!m_pFrame)
        return 0;
    // The new order takes effect by a round trip: the frame sorts its documents, the whole site is
    // written to a temporary file in the current format, and that file is read back as if opened.
    // order has to hold every document of the list.
    m_pFrame->ReorderDocs(&order);
    // The temporary file is deleted when work goes out of scope, which is after ReloadSiteFile has
    // read it.
    QTemporaryFile work(QDir(QDir::tempPath()).filePath(QStringLiteral("merolith_order_XXXXXX.dw7")));
    if (!work.open()) {
        AfxMessageBox(WriteErrorText(work.fileTemplate()), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The archive has to end with this block, before the flush, so that it holds nothing back when
    // the file is read again by name.
    try {
        CDocVersionScope version(SiteFile::kCurrentVersion);
        CArchive ar(&work, CArchive::store);
        WriteSiteFile(ar, SiteFile::kCurrentVersion, CollectSource());
    } catch (const std::exception&) {
        AfxMessageBox(WriteErrorText(work.fileName()), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The reload opens the file a second time, so bytes still buffered in work would be missing
    // there. A failed flush, as on a full disk, stops before the open cases are replaced.
    if (!work.flush()) {
        AfxMessageBox(WriteErrorText(work.fileName()), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return ReloadSiteFile(work.fileName());
}

// ---------------------------------------------------------------------------------------------
// Saving

bool CSiteCommands::SaveTo(const QString& path, int nVersion) {
    QString error;
    const bool ok = SaveSiteFile(path, nVersion, CollectSource(), &error);
    // Set back after every save, failed ones included, because the save may have been made for an
    // older format version.
    CSite::SetDocVersion(SiteFile::kCurrentVersion);
    if (!ok)
        AfxMessageBox(WriteErrorText(path), MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

bool CSiteCommands::OnFileSave() {
    CSite::SetDocVersion(SiteFile::kCurrentVersion);
    // A site from an older format is not overwritten in the current one: "a.dw5" leads to the
    // save-as dialog, which proposes "a.dw7".
    if (m_site.strFilePath.isEmpty() || IsOldSiteExtension(m_site.strFilePath))
        return OnFileSaveAs();
    if (!SaveTo(m_site.strFilePath, SiteFile::kCurrentVersion))
        return false;
    m_site.bModified = false;
    return true;
}

bool CSiteCommands::OnFileSaveAs() {
    CSite::SetDocVersion(SiteFile::kCurrentVersion);
    FileDialogRequest r;
    r.bSave = true;
    r.defaultExt = QStringLiteral("dw7");
    r.fileName = m_site.strFilePath.isEmpty() ? kUntitled : m_site.strFilePath;
    // Cuts exactly three characters and keeps the dot: "a.dw5" becomes "a.dw7".
    if (IsOldSiteExtension(r.fileName))
        r.fileName = r.fileName.left(r.fileName.size() - 3) + QStringLiteral("dw7");
    r.folder = m_hooks.getLastData ? m_hooks.getLastData() : QString();
    r.filter = QStringLiteral("Merolith Version7 DataFile (*.dw7)|*.dw7||");
    const QString path = RunFileDialog(r);
    if (path.isEmpty())
        return false;
    if (!SaveTo(path, SiteFile::kCurrentVersion))
        return false;
    // Path, recent list, folder and changed mark follow only after the file is written, so a
    // cancelled or failed save leaves the site as it was.
    AddToRecentFileList(path);
    m_site.strFilePath = path;
    m_strSitePath = path;
    if (m_hooks.setLastData)
        m_hooks.setLastData(FolderOf(path));
    m_site.bModified = false;
    SetTitle();
    return true;
}

bool CSiteCommands::SaveOldFormat(int n) {
    if (n < 1 || n > 6)
        return false;
    const OldFormat& f = kOldFormats[n - 1];
    FileDialogRequest r;
    r.bSave = true;
    r.defaultExt = QString::fromLatin1(f.ext);
    r.fileName = kUntitled;
    r.folder = m_hooks.getLastExport ? m_hooks.getLastExport() : QString();
    r.filter = QString::fromLatin1(f.filter);
    const QString path = RunFileDialog(r);
    if (path.isEmpty())
        return false;
    // An export is no save of the site: path, title and changed mark stay, and the folder is
    // remembered apart from that of the site files.
    const bool ok = SaveTo(path, f.version);
    if (ok && m_hooks.setLastExport)
        m_hooks.setLastExport(FolderOf(path));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// New site and new case

void CSiteCommands::ResetSite() {
    g_bConfirmCaseDelete = false;
    CloseAllCases();
    // CloseAllCases ends by raising the flag, so it is lowered again for the steps that follow.
    g_bConfirmCaseDelete = false;
    // The objects are created anew only after the old cases, which use the old ones, are closed.
    m_site.CreateObjects();
    // No result of the old site may be attributed to a case of the new one.
    m_site.ClearResults();
    if (m_pFrame)
        m_pFrame->RefreshWorkspaceTrees();
    // With no case left, NewCase skips its dialog and adds the input case that a site starts with.
    NewCase();
    m_site.strFilePath.clear();
    m_strSitePath.clear();
    SetTitle();
    g_bConfirmCaseDelete = true;
    if (m_pFrame) {
        SendMessage(m_pFrame, UWM_SELECT_WORKSPACE_TAB, 0, 0);
        m_pFrame->RedrawAllViews();
    }
    if (m_hooks.applySystemDefaults)
        m_hooks.applySystemDefaults();
    // Cleared after the steps above; callers that want the new site to count as changed set the
    // mark afterwards.
    m_site.bModified = false;
    // A new site is always in SI units.
    if (!CUnitFilter::IsEnableSIUnit() && m_hooks.convertUnitSystem)
        m_hooks.convertUnitSystem(1);
    CUnitFilter::SetDefault();
    CSliceList::SetDefault();
    CSite::SetDocVersion(SiteFile::kCurrentVersion);
    ShowNewSite();
}

void CSiteCommands::ShowNewSite() {
    if (!m_pFrame)
        return;
    // The input bar still holds the old site's points, and a value typed below them would find no
    // point to go to: the bar shows the new site's topography instead.
    SendMessage(m_pFrame, UWM_SET_EDITABLE, SHAPE_TOPOGRAPH, 0);
    SendMessage(m_pFrame, UWM_SELECT_PANE_ROW, SHAPE_TOPOGRAPH, 0);
    m_pFrame->RedrawAllViews();
}

void CSiteCommands::InstallNewSite(CSiteData& site) {
    // For a site built in memory rather than opened from a path. The reset clears the old path and
    // adds an input case, which InstallSite then closes again in favour of the site's own cases.
    // The result is untitled and unchanged.
    ResetSite();
    InstallSite(site);
    SetTitle();
    m_site.bModified = false;
}

void CSiteCommands::ResetSiteAndAsk() {
    ResetSite();
    // Without a settings hook the answer counts as OK. After a cancel the new site stays, with its
    // defaults and still unchanged.
    const int answer = m_hooks.siteSettingsDialog ? m_hooks.siteSettingsDialog(m_site.pConditionList) : IDOK;
    if (answer != IDOK)
        return;
    // The settings give the new site its range: the view, fitted before, fits it now.
    if (m_pFrame)
        if (CDVKwinView* view = m_pFrame->GetActiveCaseView()) {
            view->OnZoomOut();
            view->Redraw();
        }
    m_site.bModified = true;
    // The conditions are tested from left to right, so the boring dialog opens only if the
    // start-up option is on, and the borings are shown only after its OK.
    if (m_hooks.boringAtStartup && m_hooks.boringAtStartup() && m_hooks.boringDialog &&
        m_hooks.boringDialog() == IDOK && m_pFrame)
        SendMessage(m_pFrame, UWM_SHOW_ALL_BORINGS, 0, 0);
}

void CSiteCommands::NewSite() {
    if (IsPlanningAtWork()) {
        AfxMessageBox(kNotNow, MB_OK);
        return;
    }
    if (SaveModifiedPrompt() == IDCANCEL)
        return;
    ResetSiteAndAsk();
}

CCase* CSiteCommands::NewCase() {
    if (!m_pFrame)
        return nullptr;
    // Every way out below has to raise the flag again, the cancelled dialog included.
    g_bConfirmCaseDelete = false;
    std::vector<CCase*> cases;
    m_pFrame->GetCaseList(&cases, 1);
    // An empty list means a new site: its first case becomes the input case, with a fixed name and
    // no dialog.
    const bool first = cases.empty();
    CNewCaseDlg dlg(m_pFrame);
    if (!first) {
        // The array lives only to the end of this block. Afterwards only the dialog's stored
        // results are read, nothing that reaches for the cases.
        CCaseArray list;
        for (CCase* c : cases)
            list.Add(c);
        dlg.SetData(m_site.pConditionList, &list, nullptr);
        const int answer = m_hooks.newCaseDialog ? m_hooks.newCaseDialog(dlg) : dlg.exec();
        if (answer != IDOK && answer != QDialog::Accepted) {
            g_bConfirmCaseDelete = true;
            return nullptr;
        }
    }

    std::unique_ptr<CDVKwinDoc> doc = CDVKwinDoc::Create(m_site.pConditionList, m_site.pRepeatList);
    CCase* pCase = doc->GetCase();
    QString name;
    if (!first) {
        ApplyCaseChoices(pCase, dlg, *m_site.pConditionList);
        // Cutting and fitting work on the case's active shapes, so they follow ApplyCaseChoices. A
        // repeated-arc case has no slip surface chosen and a case may have no water level; the
        // step is then skipped.
        if (pCase->GetActiveShape(SHAPE_SLIDEFACE))
            m_site.pConditionList->EntryCutSlide(pCase);
        if (pCase->GetActiveShape(SHAPE_WATERLEVEL))
            m_site.pConditionList->EntryFitWater(pCase);
        name = dlg.GetCaseName();
    } else {
        name = QStringLiteral("入力画面");
        doc->SetInputScreen(1);
    }
    doc->SetCaseName(name);
    doc->SetCaseTitle(name);
    // The frame takes over the document and with it the case; pCase is returned as a borrowed
    // pointer.
    m_pFrame->AddCaseDocument(std::move(doc));
    // Tab 1 is the one for repeated-arc cases, as in ChangeCaseEntry.
    if (!first && dlg.GetSlideIndex() < 0)
        SendMessage(m_pFrame, UWM_SELECT_WORKSPACE_TAB, 1, 0);
    SendMessage(m_pFrame, UWM_REFRESH_TREES, 0, 0);
    SendMessage(m_pFrame, UWM_CASE_ACTIVATED, 0, 0);
    g_bConfirmCaseDelete = true;
    // The input case of a new site has no ground yet to recognise.
    if (!first && m_hooks.askStrataRecognition)
        m_hooks.askStrataRecognition();
    return pCase;
}

void CSiteCommands::NewCaseAsCopy() {
    CDVKwinDoc* active = m_pFrame ? m_pFrame->GetActiveCaseDoc() : nullptr;
    if (!active || !active->GetCase())
        return;
    // The input case holds no calculation case to copy.
    if (active->IsInputScreen()) {
        AfxMessageBox(QStringLiteral("入力画面では実行できません"), MB_OK);
        return;
    }
    std::vector<CCase*> cases;
    m_pFrame->GetCaseList(&cases, 1);
    CCaseArray list;
    for (CCase* c : cases)
        list.Add(c);
    CNewCaseDlg dlg(m_pFrame);
    dlg.SetData(m_site.pConditionList, &list, active->GetCase());
    dlg.SetCopyFlag(true);
    dlg.SetProposedName(list.GetCorrectCaseName(active->GetCaseName()));
    const int answer = m_hooks.newCaseDialog ? m_hooks.newCaseDialog(dlg) : dlg.exec();
    if (answer != IDOK && answer != QDialog::Accepted)
        return;

    // The copy takes every setting and result of the case under the new name.
    std::unique_ptr<CDVKwinDoc> doc = CDVKwinDoc::Create(m_site.pConditionList, m_site.pRepeatList);
    // A case of an import may come without the per-case objects: the copy keeps fresh ones then.
    doc->GetCase()->Copy(active->GetCase());
    // Set after Copy, so the new case is a calculation case whatever the copied flag says.
    doc->GetCase()->SetInputScreen(0);
    if (active->GetArcCase())
        doc->GetArcCase()->CopyAll(active->GetArcCase());
    if (active->GetTansuiArc())
        doc->GetTansuiArc()->Copy(active->GetTansuiArc());
    if (active->GetTaisakukou())
        doc->GetTaisakukou()->CopyAll(active->GetTaisakukou());
    // Runs after CopyAll, since the copied data still carries the source's name; without data to
    // copy it acts on the fresh object.
    doc->GetTaisakukou()->OnCaseRenamed(active->GetCaseName(), dlg.GetCaseName());
    doc->SetCaseName(dlg.GetCaseName());
    doc->SetCaseTitle(dlg.GetCaseName());
    m_pFrame->AddCaseDocument(std::move(doc));
    SendMessage(m_pFrame, UWM_REFRESH_TREES, 0, 0);
    SendMessage(m_pFrame, UWM_CASE_ACTIVATED, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Recent files and drops

QStringList CSiteCommands::GetRecentFileList() const {
    QStringList list;
    // Keys without a value are skipped, so the list is free of gaps even where the stored entries
    // are not.
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString p = Profile::GetProfileString(kRecentSection, QStringLiteral("File%1").arg(i));
        if (!p.isEmpty())
            list << p;
    }
    return list;
}

namespace {
void WriteRecentList(const QStringList& list) {
    // All keys are gone through, not only the filled ones: with three paths File1 to File3 are
    // written and the later keys removed, so no stale entry remains.
    for (int i = 1; i <= CSiteCommands::kMaxRecentFiles; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= list.size())
            Profile::WriteProfileString(kRecentSection, key, list[i - 1]);
        else
            Profile::RemoveProfile(kRecentSection, key);
    }
}
} // namespace

void CSiteCommands::AddToRecentFileList(const QString& path) {
    // The absolute form lets the same file match its earlier entry. Opening B with A, B, C stored
    // gives B, A, C: the old entry goes, the new one leads, and the list is cut at its limit.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = GetRecentFileList();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kMaxRecentFiles)
        list.removeLast();
    WriteRecentList(list);
}

void CSiteCommands::OnRecentFile(int k) {
    if (IsTaisakuBusy()) {
        AfxMessageBox(kNotNow, MB_OK);
        return;
    }
    const QString path = Profile::GetProfileString(kRecentSection, QStringLiteral("File%1").arg(k + 1));
    if (path.isEmpty())
        return;
    // Checked before the question about saving, so a vanished file costs the user no prompt; its
    // entry is dropped from the list.
    if (!QFileInfo::exists(path)) {
        AfxMessageBox(MissingFileText(path), MB_OK | MB_ICONEXCLAMATION);
        QStringList list = GetRecentFileList();
        list.removeAll(path);
        WriteRecentList(list);
        return;
    }
    if (SaveModifiedPrompt() == IDCANCEL)
        return;
    OpenPath(path, true);
}

void CSiteCommands::OpenDroppedFile(const QString& path, int bDos) {
    // Drops marked as MS-DOS files are ignored here; others pass the same checks as a recent file.
    if (bDos || path.isEmpty())
        return;
    if (IsTaisakuBusy()) {
        AfxMessageBox(kNotNow, MB_OK);
        return;
    }
    if (SaveModifiedPrompt() == IDCANCEL)
        return;
    OpenPath(path, true);
}

// ---------------------------------------------------------------------------------------------
// Registration change and case order

int CSiteCommands::ChangeCaseEntry() {
    CDVKwinDoc* doc = m_pFrame ? m_pFrame->GetActiveCaseDoc() : nullptr;
    CCase* pCase = doc ? doc->GetCase() : nullptr;
    if (!pCase || doc->IsInputScreen() || !m_site.pConditionList)
        return IDCANCEL;
    std::vector<CCase*> cases;
    m_pFrame->GetCaseList(&cases, 0);
    CCaseArray list;
    for (CCase* c : cases)
        list.Add(c);
    CNewCaseDlg dlg(m_pFrame);
    dlg.SetData(m_site.pConditionList, &list, pCase);
    const int answer = m_hooks.newCaseDialog ? m_hooks.newCaseDialog(dlg) : dlg.exec();
    if (answer != IDOK && answer != QDialog::Accepted)
        return IDCANCEL;

    const QString newName = dlg.GetCaseName();
    // The former choices are read now because ApplyCaseChoices overwrites them, and the tests
    // below compare old with new.
    const int topo = pCase->GetActive(SHAPE_TOPOGRAPH);
    const int slide = pCase->GetActive(SHAPE_SLIDEFACE);
    const int water = pCase->GetActive(SHAPE_WATERLEVEL);
    // A new topography calls for both cutting and fitting. With the topography kept, going from
    // slip surface 1 to 2 cuts again, and a different water level fits again.
    const bool cutSlide = dlg.GetTopographIndex() != topo || (dlg.GetSlideIndex() != slide && slide >= 0);
    const bool fitWater = dlg.GetTopographIndex() != topo || dlg.GetWaterIndex() != water;

    // the case, its records, registered results, countermeasures and window take the new name
    if (!m_pFrame->RenameCase(doc, newName))
        return IDCANCEL;

    // Reached only after the rename succeeded, so a refused name leaves the case's choices
    // untouched.
    ApplyCaseChoices(pCase, dlg, *m_site.pConditionList);
    const bool repeat = pCase->IsRepeatCaseSetting() != 0;
    m_pFrame->SetPaneText(repeat ? newName + QStringLiteral(" (繰返し円弧計算)") : newName);
    if (cutSlide)
        m_site.pConditionList->EntryCutSlide(pCase);
    if (fitWater)
        m_site.pConditionList->EntryFitWater(pCase);

    // The editable shapes follow the case's active ones; the editable kind stays.
    const int editKind = m_site.pConditionList->GetEditableType();
    // SetEditable with a shape index may move the editable kind along, which is why the kind was
    // noted before the loop and is put back after it. Kinds with no active shape are passed over.
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE, SHAPE_OVERLOAD})
        if (pCase->GetActive(kind) >= 0)
            m_site.pConditionList->SetEditable(kind, pCase->GetActive(kind));
    if (editKind >= 0) {
        m_site.pConditionList->SetEditable(editKind);
        // Asked for after the loop, which may have changed the index of this kind.
        const int editIndex = m_site.pConditionList->GetEditableIndex(editKind);
        if (m_pFrame->GetInputBarHooks().showEditable)
            m_pFrame->GetInputBarHooks().showEditable(editKind, editIndex);
        m_pFrame->OnEditableChanged(static_cast<WPARAM>(editKind), editIndex);
    }
    m_pFrame->RefreshWorkspaceTrees();

    m_site.bModified = true;
    m_pFrame->OnSelectWorkspaceTab(repeat ? 1 : 0, 0);
    // A case that is no repeated-arc case keeps no status flags on its arc calculation.
    if (!repeat && doc->GetArcCase())
        doc->GetArcCase()->ResetStatusFlags();
    m_pFrame->RefreshWorkspaceTrees();
    m_pFrame->RedrawAllViews();
    return IDOK;
}

int CSiteCommands::OnReorderCases() {
    if (!m_pFrame)
        return 0;
    std::vector<CDVKwinDoc*> docs;
    const int count = m_pFrame->GetDocList(&docs, 0);
    if (count <= 1) {
        DvkMessageBox(QStringLiteral("登録されているケースが %1個です。").arg(count),
                      QStringLiteral("ケース順番入れ替え"), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    std::vector<CCase*> cases;
    m_pFrame->GetCaseList(&cases, 0);
    CCaseReplacementDlg dlg(m_pFrame);
    // The dialog answers with one position per case, used below as an index into docs, so both
    // lists have to come in the same order.
    dlg.SetData(cases, m_site.pConditionList);
    if (CDVKwinView* view = m_pFrame->GetActiveCaseView())
        dlg.m_viewInf = view->GetViewInf();
    const int answer = m_hooks.caseOrderDialog ? m_hooks.caseOrderDialog(dlg) : dlg.exec();
    if (answer != IDOK && answer != QDialog::Accepted)
        return 0;
    // Every case goes to its new position; the input case stays in front.
    const std::vector<int>& positions = dlg.GetNewPositions();
    // positions[i] is the new place of document i: with A, B, C and positions 2, 0, 1 the order
    // becomes B, C, A.
    std::vector<CDVKwinDoc*> order(docs.size(), nullptr);
    for (size_t i = 0; i < docs.size() && i < positions.size(); ++i) {
        const int to = positions[i];
        // A position out of range or given twice ends the command before anything has moved.
        if (to < 0 || to >= static_cast<int>(order.size()) || order[static_cast<size_t>(to)])
            return 0;
        order[static_cast<size_t>(to)] = docs[i];
    }
    // A place left empty means that there were fewer positions than documents; the order is then
    // given up as well.
    if (std::find(order.begin(), order.end(), nullptr) != order.end())
        return 0;
    if (!ReorderCases(order))
        return 0;
    // The reload has built new documents, so the case is activated by its row; docs and order must
    // not be used any more.
    m_pFrame->ActivateCaseByIndex(dlg.GetSelectedRow());
    // ReloadSiteFile restored the former mark, so the changed order is recorded here.
    m_site.bModified = true;
    return 1;
}
