// The application's side of the XML exchange and of the safety-factor batch: a geometry file becomes
// a new site with one case window per slip surface; the active case's Fs goes to "FsResult.xml".
#include "DVKwinApp.h"

#include "CalcResList.h"

#include "AppGlobals.h"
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
#include "TansuiBatchRun.h"
#include "Messages.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

void CDVKwinApp::ResetSite() {
    if (m_pMainFrame)
        m_pMainFrame->CloseAllCases();
    m_aBatchCases.clear();
    m_aBatchArcCases.clear();
    delete g_pConditionList;
    g_pConditionList = new CConditionList(TRUE);
}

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

    // a new site: no case window, a fresh condition list, the input case
    SetSiteModified(false);
    ResetSite();
    std::vector<int> slips;
    if (!CommonXml::BuildSite(data, *g_pConditionList, slips, error)) {
        m_strBatchError = error;
        return 0;
    }
    m_systemData.m_strLastImport = QFileInfo(path).absoluteFilePath();
    m_systemData.Save();
    if (!m_pMainFrame)
        return 1;
    m_pMainFrame->OnCmdMsg(ID_OPEN_INPUT_SCREEN, nullptr);
    for (int index : slips) {
        auto c = std::make_unique<CCase>();
        CommonXml::SetupCase(data, *g_pConditionList, index, *c);
        auto arc = std::make_unique<CArcCase>();
        auto doc = std::make_unique<CDVKwinDoc>();
        doc->SetObjects(c.get(), arc.get(), nullptr, nullptr);
        doc->SetCaseName(c->GetCaseName());
        doc->SetTitle(c->GetCaseName());
        m_aBatchCases.push_back(std::move(c));
        m_aBatchArcCases.push_back(std::move(arc));
        m_pMainFrame->AddCaseDocument(std::move(doc));
    }
    if (!m_aBatchCases.empty())
        m_pMainFrame->ActivateCaseByIndex(1);
    return 1;
}

QString CDVKwinApp::CalcFsToXml(const QString& path) {
    CCase* c = m_pMainFrame ? m_pMainFrame->GetActiveCase() : nullptr;
    if ((!c || c->GetInputScreen()) && !m_aBatchCases.empty())
        c = m_aBatchCases.front().get();
    double fs = DVK_NODATA;
    if (c && g_pConditionList) {
        // a case without a calculation kind is computed by the modified Fellenius method (road)
        if (c->m_nCalcKind == CALC_NONE)
            c->SetSikiSelect(CALC_MOD_FELLENIUS_ROAD);
        fs = CommonXml::ComputeCaseFs(*c, *g_pConditionList);
    }
    BOOL written = FALSE;
    const CConditionList empty(TRUE);
    const QString text =
        CommonXml::WriteFsResult(path, g_pConditionList ? *g_pConditionList : empty, fs, &written);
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
    CalcFsToXml(QStringLiteral("FsResult.xml"));
    return m_strBatchError.isEmpty() ? 1 : 0;
}

int CDVKwinApp::RunTsaBatch(const QString& path, BOOL bHide) {
    m_strBatchError.clear();
    CTansuiBatchParams params;
    if (!params.ReadCsv(path)) {
        m_strBatchError = params.GetError();
        return 0;
    }
    if (!g_pConditionList)
        return 0;
    PrepareTansuiSite(params, *g_pConditionList);
    auto c = std::make_unique<CCase>();
    c->Init(g_pConditionList);
    c->SetCaseName(QStringLiteral("仮想湛水地すべり"));
    SetTansuiBatchKind(params, *c);
    int computed = 0;
    for (int j = 0; j < static_cast<int>(params.aRows.size()); ++j) {
        CTansuiBatchRow& row = params.aRows[j];
        if ((!bHide && j != params.nCurrent) || !row.bValid || row.HasBothResults())
            continue;
        computed += ComputeTansuiRow(params, row, *g_pConditionList, *c);
    }
    CCase* batchCase = c.get();
    m_aBatchCases.push_back(std::move(c));
    if (!params.WriteResults(CTansuiBatchParams::MakeResultPath(path))) {
        m_strBatchError = QStringLiteral("cannot write %1").arg(CTansuiBatchParams::MakeResultPath(path));
        return 0;
    }
    // A visible run keeps the case of the current row open, its result registered.
    if (!bHide && m_pMainFrame) {
        if (computed) {
            AddCalcResTemp(batchCase, g_pConditionList);
            MergeCalcResTemp(g_pConditionList, TRUE);
        }
        m_pMainFrame->OnCmdMsg(ID_OPEN_INPUT_SCREEN, nullptr);
        auto arc = std::make_unique<CArcCase>();
        auto doc = std::make_unique<CDVKwinDoc>();
        doc->SetObjects(batchCase, arc.get(), nullptr, nullptr);
        doc->SetCaseName(batchCase->GetCaseName());
        doc->SetTitle(batchCase->GetCaseName());
        m_aBatchArcCases.push_back(std::move(arc));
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
    const QString folder =
        m_systemData.m_strLastImport.isEmpty() ? QDir::currentPath() : m_systemData.m_strLastImport;
    CZCmnStructure in;
    if (!in.ReadXML(folder, GetMainWnd()))
        return 0;
    ResetSite();
    CommonTerrain::ImportStructure(in, *g_pConditionList);
    if (m_pMainFrame) {
        m_pMainFrame->OnCmdMsg(ID_OPEN_INPUT_SCREEN, nullptr);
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
    CDVKwinDoc* doc = m_pMainFrame ? m_pMainFrame->GetActiveCaseDoc() : nullptr;
    if (!doc || doc->IsInputScreen() || !doc->GetCase() || !g_pConditionList) {
        AfxMessageBox(
            QStringLiteral("[入力画面]タブでは、保存できません。\nケースを選択してから実行してください。"));
        return 0;
    }
    CZCmnStructure out;
    out.SetApp(GetProductName(), GetVersionText(2), GetOptionNames());
    CommonTerrain::ExportCase(*doc->GetCase(), *g_pConditionList, out);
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
    return c && c->DataExportFor7velCommon(path, g_pConditionList) ? 1 : 0;
}
