// The application's side of the XML exchange and of the safety-factor batch: a geometry file becomes
// a new site with one case window per slip surface; the active case's Fs goes to "FsResult.xml".
#include "DVKwinApp.h"

#include "AppSite.h"
#include "CalcResList.h"

#include "Site.h"
#include "ArcCase.h"
#include "Case.h"
#include "CommonTerrain.h"
#include "CommonXml.h"
#include "AppIdentity.h"
#include "MessageBox.h"
#include "ZCmn.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "SiteCommands.h"
#include "SiteFile.h"
#include "TansuiBatchRun.h"
#include "Messages.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

void CDVKwinApp::ResetSite() {
    if (m_pSiteCommands)
        m_pSiteCommands->ResetSite();
}

namespace {
// The imported geometry as a complete site, built aside: the input case, then one case per slip
// surface. False (error set) when the geometry makes no site.
bool MakeSiteFromGis(const CGisData& data, CSiteData& site, QString& error) {
    site.pConditionList = std::make_unique<CConditionList>(TRUE);
    site.pRepeatList = std::make_unique<CRepeatList>();
    site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    CConditionList* list = site.pConditionList.get();
    std::vector<int> slips;
    if (!CommonXml::BuildSite(data, *list, slips, error))
        return false;
    CSiteCase input = CSiteCase::Create(list, site.pRepeatList.get());
    input.pCase->SetInputScreen(1);
    input.pCase->SetCaseName(QStringLiteral("入力画面"));
    list->SetVisibleFlag(input.pCase.get());
    site.cases.push_back(std::move(input));
    for (int index : slips) {
        CSiteCase c = CSiteCase::Create(list, site.pRepeatList.get());
        CommonXml::SetupCase(data, *list, index, *c.pCase);
        site.cases.push_back(std::move(c));
    }
    site.nActiveCase = slips.empty() ? -1 : 1;
    return true;
}
} // namespace

int CDVKwinApp::ImportCommonXml(const QString& path) {
    m_strBatchError.clear();
    QString error;
    const QString root = CommonXml::ReadRootName(path, error);
    if (root.isEmpty()) {
        m_strBatchError = error;
        return 0;
    }
    if (root == CommonXml::TerrainRootName()) {
        // the terrain import asks for its file; a batch run has nobody to answer
        m_strBatchError =
            QStringLiteral("%1 is a common terrain data file; it is read with the terrain import "
                           "command, not in a batch run")
                .arg(path);
        return 0;
    }
    CGisData data;
    if (!CommonXml::ReadGisFile(path, data, error)) {
        m_strBatchError = error;
        return 0;
    }

    if (!m_pSiteCommands) {
        m_strBatchError = QStringLiteral("no main window to open the site in");
        return 0;
    }
    if (m_pSiteCommands->IsPlanningAtWork()) {
        m_strBatchError = QStringLiteral("a planning dialog is at work; the site cannot be replaced now");
        AfxMessageBox(QStringLiteral("現在この動作はできません。"), MB_OK);
        return 0;
    }
    // The whole site is built before the open one is touched: a file that makes no site leaves the
    // open site, its path, its modified flag and its γw as they were.
    const double gammaW = CCase::GetGanmaW();
    CSiteData site;
    if (!MakeSiteFromGis(data, site, error)) {
        CCase::SetGanmaW(gammaW);
        m_strBatchError = error;
        return 0;
    }
    // A new, untitled site; the system defaults that the reset applies give way to the file's γw.
    m_pSiteCommands->InstallNewSite(site);
    if (isvalids(data.dGammaW))
        CCase::SetGanmaW(data.dGammaW);
    m_systemData.m_strLastImport = QFileInfo(path).absoluteFilePath();
    m_systemData.Save();
    return 1;
}

QString CDVKwinApp::CalcFsToXml(const QString& path) {
    CSite& site = AppSite();
    CCase* c = m_pMainFrame ? m_pMainFrame->GetActiveCase() : nullptr;
    // On the input screen the first calculation case is computed.
    if ((!c || c->GetInputScreen()) && m_pMainFrame) {
        std::vector<CCase*> cases;
        if (m_pMainFrame->GetCaseList(&cases, 0) > 0)
            c = cases.front();
    }
    double fs = DVK_NODATA;
    if (c && site.pConditionList) {
        // a case without a calculation kind is computed by the modified Fellenius method (road)
        if (c->m_nCalcKind == CALC_NONE)
            c->SetSikiSelect(CALC_MOD_FELLENIUS_ROAD);
        fs = CommonXml::ComputeCaseFs(*c, *site.pConditionList);
    }
    BOOL written = FALSE;
    const CConditionList empty(TRUE);
    const QString text =
        CommonXml::WriteFsResult(path, site.pConditionList ? *site.pConditionList : empty, fs, &written);
    if (!written)
        m_strBatchError = QStringLiteral("cannot write %1").arg(path);
    return text;
}

int CDVKwinApp::RunFsBatch(const QString& path) {
    if (path.isEmpty()) {
        m_strBatchError = QStringLiteral("no input file named");
        return 0;
    }
    if (ImportCommonXml(path) != 1)
        return 0;
    m_strBatchError.clear();
    // The result goes to the folder the program was started in, not to the last folder of the
    // file dialogs that the main frame makes current.
    const QString folder = m_strStartFolder.isEmpty() ? QDir::currentPath() : m_strStartFolder;
    CalcFsToXml(QDir(folder).filePath(QStringLiteral("FsResult.xml")));
    return m_strBatchError.isEmpty() ? 1 : 0;
}

int CDVKwinApp::RunTsaBatch(const QString& path, BOOL bHide) {
    CSite& site = AppSite();
    m_strBatchError.clear();
    CTansuiBatchParams params;
    if (!params.ReadCsv(path)) {
        m_strBatchError = params.GetError();
        return 0;
    }
    if (!site.pConditionList || !site.pRepeatList) {
        m_strBatchError = QStringLiteral("no site to run the batch in");
        return 0;
    }
    PrepareTansuiSite(params, *site.pConditionList);
    // The batch case is a complete case document, so that a visible run can be saved.
    std::unique_ptr<CDVKwinDoc> doc = CDVKwinDoc::Create(site.pConditionList, site.pRepeatList);
    CCase* c = doc->GetCase();
    doc->SetCaseName(QStringLiteral("仮想湛水地すべり"));
    doc->SetCaseTitle(doc->GetCaseName());
    SetTansuiBatchKind(params, *c);
    int computed = 0;
    for (int j = 0; j < static_cast<int>(params.aRows.size()); ++j) {
        CTansuiBatchRow& row = params.aRows[j];
        if ((!bHide && j != params.nCurrent) || !row.bValid || row.HasBothResults())
            continue;
        computed += ComputeTansuiRow(params, row, *site.pConditionList, *c);
    }
    if (!params.WriteResults(CTansuiBatchParams::MakeResultPath(path))) {
        m_strBatchError = QStringLiteral("cannot write %1").arg(CTansuiBatchParams::MakeResultPath(path));
        return 0;
    }
    // A visible run keeps the case of the current row open, its result registered.
    if (!bHide && m_pMainFrame) {
        if (computed) {
            AddCalcResTemp(site, c, site.pConditionList);
            MergeCalcResTemp(site, site.pConditionList, TRUE);
        }
        m_pMainFrame->OnCmdMsg(ID_OPEN_INPUT_SCREEN, nullptr);
        m_pMainFrame->AddCaseDocument(std::move(doc));
        m_pMainFrame->ActivateCaseByIndex(1);
    }
    return 1;
}

void CDVKwinApp::OnReadCommonTerrain() {
    // a path left by the batch or DDE import is not a folder to start in
    if (m_systemData.m_strLastImport.toLower().endsWith(QLatin1String(".xml")))
        m_systemData.m_strLastImport.clear();
    ImportCommonTerrain();
}

int CDVKwinApp::ImportCommonTerrain() {
    CSite& site = AppSite();
    // the import replaces the open site: unsaved changes are offered for saving first, as by Open
    if (m_pSiteCommands && m_pSiteCommands->SaveModifiedPrompt() == IDCANCEL)
        return 0;
    const QString folder =
        m_systemData.m_strLastImport.isEmpty() ? QDir::currentPath() : m_systemData.m_strLastImport;
    CZCmnStructure in;
    if (!in.ReadXML(folder, GetMainWnd()))
        return 0;
    // A new, untitled site with its input case; the file's shapes go into it.
    ResetSite();
    CommonTerrain::ImportStructure(in, *site.pConditionList);
    if (m_pMainFrame) {
        m_pMainFrame->OnCmdMsg(ID_OPEN_INPUT_SCREEN, nullptr);
        std::vector<CDVKwinDoc*> docs;
        m_pMainFrame->GetDocList(&docs, 1);
        for (CDVKwinDoc* doc : docs)
            if (doc->IsInputScreen() && doc->GetCase())
                site.pConditionList->SetVisibleFlag(doc->GetCase());
        m_pMainFrame->RefreshWorkspaceTrees();
        m_pMainFrame->RedrawAllViews();
    }
    if (!in.GetXmlFile().isEmpty()) {
        m_systemData.m_strLastImport = QFileInfo(in.GetXmlFile()).absolutePath();
        m_systemData.Save();
    }
    return 1;
}

int CDVKwinApp::ExportCommonTerrain(const QString& path) {
    CSite& site = AppSite();
    CDVKwinDoc* doc = m_pMainFrame ? m_pMainFrame->GetActiveCaseDoc() : nullptr;
    if (!doc || doc->IsInputScreen() || !doc->GetCase() || !site.pConditionList) {
        AfxMessageBox(
            QStringLiteral("[入力画面]タブでは、保存できません。\nケースを選択してから実行してください。"));
        return 0;
    }
    CZCmnStructure out;
    out.SetApp(GetProductName(), GetVersionText(2), GetOptionNames());
    CommonTerrain::ExportCase(*doc->GetCase(), *site.pConditionList, out);
    const QString folder =
        m_systemData.m_strLastExport.isEmpty() ? QDir::currentPath() : m_systemData.m_strLastExport;
    const BOOL written = path.isEmpty() ? out.WriteXML(folder, GetMainWnd()) : out.WriteXMLDirect(path);
    if (!written || out.GetXmlFile().isEmpty())
        return 0;
    m_systemData.m_strLastExport = QFileInfo(out.GetXmlFile()).absolutePath();
    m_systemData.Save();
    return 1;
}

int CDVKwinApp::ExportCommonData(const QString& path) {
    CCase* c = m_pMainFrame ? m_pMainFrame->GetActiveCase() : nullptr;
    return c && c->DataExportFor7velCommon(path, AppSite().pConditionList) ? 1 : 0;
}
