// The application's side of the XML exchange and of the safety-factor batch: a geometry file becomes
// a new site with one case window per slip surface; the active case's Fs goes to "FsResult.xml".
#include "DVKwinApp.h"

#include "AppGlobals.h"
#include "ArcCase.h"
#include "Case.h"
#include "CommonXml.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "Messages.h"
#include "resource.h"

#include <QtCore/QFileInfo>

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
        m_strBatchError = QStringLiteral("%1 is a common terrain data file; it is read with the terrain import "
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
    if (m_pMainFrame)
        m_pMainFrame->CloseAllCases();
    m_aBatchCases.clear();
    m_aBatchArcCases.clear();
    delete g_pConditionList;
    g_pConditionList = new CConditionList(TRUE);
    std::vector<int> slips;
    if (!CommonXml::BuildSite(data, *g_pConditionList, slips, error)) {
        m_strBatchError = error;
        return 0;
    }
    m_systemData.m_strLastImport = QFileInfo(path).absoluteFilePath();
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
    const QString text = CommonXml::WriteFsResult(path, g_pConditionList ? *g_pConditionList : empty, fs, &written);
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
