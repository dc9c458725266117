/*
 * Adds crack settings and modeless operation to the repeated-arc search dialog. The settings live
 * in the arc case, which is shared with a second modeless dialog: OnCrack opens that one and hides
 * this window, clicks in the view are handed on to it, and its closed signal leads to
 * OnWeakStratumClosed, which shows this window again. A change accepted there clears existing
 * results. The arc case must be set before the crack checks or OnCrack run, since they use its
 * pointer without testing it.
 */
#include "CalcWeakSoilDlg.h"

#include "Case.h"
#include "CmdTarget.h"
#include "ConditionList.h"
#include "MessageBox.h"
#include "Messages.h"
#include "RepeatCaseDlgs.h"

#include <ArcCase.h>
#include <RepeatList.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

const std::vector<RepGridColumn>& CCalcWeakSoilDlg::Columns() {
    // the plain search's columns without the back-calculated horizontal coefficient
    static const std::vector<RepGridColumn> columns(CCalcRepeatedArcDlg::Columns().begin(),
                                                    CCalcRepeatedArcDlg::Columns().begin() + 13);
    return columns;
}

CCalcWeakSoilDlg::CCalcWeakSoilDlg(QWidget* parent) : CCalcRepeatedArcDlg(Columns(), -1, parent) {
    setWindowTitle(QStringLiteral("軟弱地盤における盛土亀裂"));
    setModal(false);
    Button("graph")->hide();
    Button("drawStyle")->setText(QStringLiteral("作図設定"));
}

CCalcWeakSoilDlg::~CCalcWeakSoilDlg() {
    // The crack dialog is a child of the view, not of this dialog, so it has to be deleted here.
    // If the view has already destroyed it, the QPointer is null and the delete does nothing.
    delete m_pCrackDlg.data();
}

void CCalcWeakSoilDlg::Create() {
    if (m_pRepeatList)
        m_pRepeatList->SetShowResult(TRUE);
    OnInitDialog();
    show();
}

void CCalcWeakSoilDlg::StepAside(bool away) {
    setVisible(!away);
}

// Only the setting that the depth mode selects is checked, so an unset depth does not matter while
// the line is used.
bool CCalcWeakSoilDlg::CheckCrackData() {
    auto refuse = [](const QString& text) {
        AfxMessageBox(text, MB_OK);
        return false;
    };
    if (m_pArcCase->m_nCrackDepthMode != 0) {
        if (!isvalids(m_pArcCase->m_dCrackDepth))
            return refuse(QStringLiteral("亀裂の深さが指定されていません。"));
        if (m_pArcCase->m_dCrackDepth == 0.0)
            return refuse(QStringLiteral("亀裂の深さは 0.0m にできません。"));
    } else if (m_pArcCase->m_crackLine.size() < 2) {
        return refuse(QStringLiteral("亀裂深さラインが設定されていません。"));
    }
    return true;
}

QString CCalcWeakSoilDlg::GetCrackText() const {
    if (m_pArcCase->m_nCrackDepthMode != 0)
        return QStringLiteral("( 地表からの深さ %1 m )").arg(m_pArcCase->m_dCrackDepth, 0, 'f', 3);
    return m_pArcCase->m_crackLine.size() >= 2 ? QStringLiteral("( 亀裂深さラインを使用 )")
                                               : QStringLiteral("(未設定)");
}

void CCalcWeakSoilDlg::OnCrack() {
    if (m_pCrackDlg)
        return;
    auto* dlg = new CRepeatWeakStratumDlg(m_pView);
    dlg->SetData(m_pArcCase, m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pCondList), m_pCondList);
    dlg->SetConfirmMessage(m_pArcCase->GetResultMesh() != nullptr, m_strConfirm);
    // queued: the crack dialog is deleted after its own close has returned
    connect(
        dlg, &CRepeatWeakStratumDlg::closed, this, [this](int accepted) { OnWeakStratumClosed(accepted); },
        Qt::QueuedConnection);
    m_pCrackDlg = dlg;
    dlg->Create();
    hide();
}

void CCalcWeakSoilDlg::OnWeakStratumClosed(int accepted) {
    if (!m_pCrackDlg)
        return;
    if (accepted == 1) {
        m_strCrack = GetCrackText();
        m_pTexts[1]->setText(m_strCrack);
        // Pressing OK without a change keeps the results, as they still match the crack.
        if (m_pCrackDlg->IsChanged() && m_pArcCase->GetResultMesh())
            ClearResults();
    }
    m_pCrackDlg->deleteLater();
    // Clearing the pointer at once lets OnCrack open a new dialog even before the deferred
    // deletion has run.
    m_pCrackDlg = nullptr;
    show();
    RepaintView();
}

bool CCalcWeakSoilDlg::OnViewLButtonDown(double x, double y) {
    if (!m_pCrackDlg)
        return false;
    m_pCrackDlg->SetShapeMousePoint(x, y);
    return true;
}

void CCalcWeakSoilDlg::reject() {
    QDialog::reject(); // hides the window
    m_pKeyScope.reset();
    if (m_pRepeatList)
        m_pRepeatList->SetShowResult(FALSE);
    if (m_pResultMesh)
        m_pResultMesh->m_pMarked = nullptr;
    // the view stores the results and deletes this dialog later; nothing here is touched afterwards
    SendMessage(m_pTarget, UWM_WEAKSOIL_CLOSED, 0, 0);
}
