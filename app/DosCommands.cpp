/*
 * Connects the MS-DOS site file to the site commands. An import reads the file completely into a
 * DvkDosFile, builds a separate CSiteData from it and only then installs that in place of the open
 * site. An export collects the open site's cases, hands them to a DvkDosFile as slots and lets it
 * ask for the path and write. Both lend the file class a path dialog for the length of the
 * command, and InstallDosFileCommands has to run first so that the commands and the option dialog
 * are known.
 */
#include "DosCommands.h"

#include "Site.h"
#include "CalcResList.h"
#include "ConditionList.h"
#include "DosFile.h"
#include "MessageBox.h"
#include "RepeatList.h"
#include "MoridokouCheck.h"
#include "SaveDosFileDlg.h"
#include "SiteCommands.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtWidgets/QFileDialog>

namespace {

const QString kDosFilter = QStringLiteral("DVK(MS-DOS版)ﾌｧｲﾙ (*.dvk)|*.dvk|全てのﾌｧｲﾙ (*.*)|*.*||");

// The file dialogs of one command go through the site commands' dialog hook; the link ends with
// the command, so no later reader holds on to the site commands.
struct DosPathDialogScope {
    explicit DosPathDialogScope(CSiteCommands& cmds);
    ~DosPathDialogScope() { DvkDosFile::SetPathDialog(nullptr); }
    DosPathDialogScope(const DosPathDialogScope&) = delete;
    DosPathDialogScope& operator=(const DosPathDialogScope&) = delete;
};

DosPathDialogScope::DosPathDialogScope(CSiteCommands& cmds) {
    // The callback keeps a reference to cmds, so the destructor has to clear it. A fileDialog hook
    // replaces the Qt dialogs and gets the filter in the form separated by bars.
    DvkDosFile::SetPathDialog([&cmds](bool save, const QString& initial) {
        CSiteCommands::FileDialogRequest r;
        r.bSave = save;
        r.defaultExt = QStringLiteral("dvk");
        r.fileName = initial;
        r.filter = kDosFilter;
        if (cmds.GetHooks().fileDialog)
            return cmds.GetHooks().fileDialog(r);
        const QString qtFilter = QStringLiteral("DVK(MS-DOS版)ﾌｧｲﾙ (*.dvk);;全てのﾌｧｲﾙ (*)");
        return save ? QFileDialog::getSaveFileName(nullptr, QString(), initial, qtFilter)
                    : QFileDialog::getOpenFileName(nullptr, QString(), initial, qtFilter);
    });
}

} // namespace

void MakeSiteFromDosFile(DvkDosFile& file, CSiteData& site) {
    // The list leaves the file object here and the site owns it from now on; the cases below are
    // created against it, so this has to come first.
    site.pConditionList.reset(file.ReleaseConditionList());
    site.pRepeatList = std::make_unique<CRepeatList>();
    site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    CConditionList* list = site.pConditionList.get();

    CSiteCase input = CSiteCase::Create(list, site.pRepeatList.get());
    input.pCase->SetInputScreen(1);
    input.pCase->SetCaseName(QStringLiteral("入力画面"));
    list->SetVisibleFlag(input.pCase.get());
    site.cases.push_back(std::move(input));

    for (int s = 0; s < DvkDosFile::kSlots; ++s) {
        if (file.IsSlotEmpty(s))
            continue;
        CSiteCase c = CSiteCase::Create(list, site.pRepeatList.get());
        *c.pCase = file.GetSlot(s);
        // The assignment above replaced the whole created case, its input-screen flag included, so
        // the flag is set after it.
        c.pCase->SetInputScreen(0);
        // Only layout 1 carries stage data, and the file has one set of it, which each imported
        // case receives.
        if (file.GetLayout() == 1)
            c.pTaisakukou->CreateTansuiData()->SetDosStages(file.GetStages());
        site.cases.push_back(std::move(c));
    }
    site.nActiveCase = -1;
}

int ImportDosFile(CSiteCommands& cmds, const QString& path, bool bAskSave) {
    if (bAskSave && cmds.SaveModifiedPrompt() == IDCANCEL)
        return 0;
    const DosPathDialogScope dialogs(cmds);
    DvkDosFile file;
    // A cancelled or failed read returns before anything is installed.
    if (!file.ReadFile(path))
        return 0;
    CSiteData site;
    MakeSiteFromDosFile(file, site);
    cmds.Site().strFilePath = DvkDosFile::GetDosPath();
    cmds.InstallSite(site);
    // The file holds no results: none of the old site may pass to its cases.
    cmds.Site().ClearResults();
    cmds.Site().bModified = false;
    return 1;
}

int ExportDosFile(CSiteCommands& cmds) {
    const CSiteSource src = cmds.CollectSource();
    if (!src.pConditionList)
        return 0;
    // The input screen holds no calculation case and takes no slot.
    std::vector<CCase*> cases;
    for (const CSiteSource::Case& c : src.cases)
        if (c.pCase && !c.pCase->GetInputScreen())
            cases.push_back(c.pCase);
    if (cases.size() > DvkDosFile::kSlots)
        AfxMessageBox(
            QStringLiteral("DVKdx形式で保存できるｹｰｽは10個までです。\n\"%1\"以降のｹｰｽは保存されません。")
                .arg(cases[DvkDosFile::kSlots]->GetCaseName()),
            MB_OK | MB_ICONINFORMATION);
    DvkDosFile file;
    file.SetConditionList(src.pConditionList);
    for (int s = 0; s < DvkDosFile::kSlots; ++s)
        file.SetSlot(s, s < static_cast<int>(cases.size()) ? cases[s] : nullptr);
    // The file has room for one set of stages, so the active case supplies it.
    if (src.pActiveTaisakukou) {
        if (auto* t = const_cast<CTaisakukou*>(src.pActiveTaisakukou)->GetTansuiData())
            file.SetStages(t->GetDosStages());
    }
    const DosPathDialogScope dialogs(cmds);
    const int written = file.WriteFile();
    // A cancelled dialog also gives 0; the overfull name tells the two apart, so cancelling stays
    // silent.
    if (!written && !file.GetOverfullCase().isEmpty())
        AfxMessageBox(
            QStringLiteral("ｹｰｽ\"%1\"は点が200個を超えるため書き込めません。").arg(file.GetOverfullCase()),
            MB_OK | MB_ICONEXCLAMATION);
    return written;
}

void InstallDosFileCommands(CSiteCommands& cmds) {
    DvkDosFile::SetOptionDialog(&CSaveDosFileDlg::Run);
    cmds.SetCommandHandler(ID_DOS_IMPORT, [&cmds] { ImportDosFile(cmds, QString(), true); });
    cmds.SetCommandHandler(ID_DOS_EXPORT, [&cmds] { ExportDosFile(cmds); });
    cmds.GetHooks().importDosFile = [&cmds](const QString& path) {
        return ImportDosFile(cmds, path, false) == 1;
    };
}
