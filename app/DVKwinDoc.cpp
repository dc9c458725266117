/*
 * Links a case document to its case objects, forms its title and decides whether its window may
 * close.
 */
#include "DVKwinDoc.h"

#include "MessageBox.h"

bool g_bConfirmCaseDelete = true;

void CDVKwinDoc::SetObjects(CCase* pCase, CArcCase* pArcCase, CTansuiArc* pTansuiArc, CTaisakukou* pTaisakukou) {
    m_pCase = pCase;
    m_pArcCase = pArcCase;
    m_pTansuiArc = pTansuiArc;
    m_pTaisakukou = pTaisakukou;
}

void CDVKwinDoc::SetCaseTitle(const QString& name) {
    // For a repeated-arc case, name A gives the title *A; the case name itself is not changed, so
    // the title has to be set again after either flag changes.
    m_strTitle = (!m_bInputScreen && m_bRepeatCase) ? QStringLiteral("*") + name : name;
}

bool CDVKwinDoc::QueryCloseDocument() const {
    if (!g_bConfirmCaseDelete)
        return true;
    if (m_bInputScreen) {
        AfxMessageBox(QStringLiteral("入力画面は削除できません。"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!CanEditCase()) {
        AfxMessageBox(QStringLiteral("現在この動作はできません。"), MB_OK);
        return false;
    }
    const QString question = QStringLiteral("[ %1 ]を削除してもよいですか？").arg(m_strCaseName);
    return AfxMessageBox(question, MB_OKCANCEL) == IDOK;
}
