#include "AncOptionDlg.h"

#include "AnchorOption.h"
#include "PlanResultBlocks.h"
#include "PlanViewHost.h"
#include "Taisakukou.h"

#include <ArcCase.h>
#include <Case.h>
#include <MessageBox.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

CAncOptionDlg::CAncOptionDlg(CTaisakukou* works, CPlanViewHost* view, CConditionList* list, CArcCase* arcCase)
    : CAnchorWorksDlg(works, 22, view), m_pList(list), m_pArcCase(arcCase) {}

CAncOptionDlg::~CAncOptionDlg() {
    // a dialog that goes without being closed (its host gone first) still leaves no block behind
    if (!IsClosed())
        ReleaseBlocks();
}

void CAncOptionDlg::ReleaseBlocks() {
    // the results are shown while the option is open; the blocks borrow its cases
    for (int block = 0; m_pWorks && block <= kOptionBlock; ++block)
        m_pWorks->SetAncBlock(block, nullptr);
}

void CAncOptionDlg::OnClosed() {
    ReleaseBlocks();
    // without the option the search's result list is the plain one again
    if (m_pArcCase)
        m_pArcCase->m_nAnchor = 0;
    if (m_pView)
        m_pView->AnchorOptionClosed();
}

void CAncOptionDlg::BuildForm(QGridLayout* form) {
    CAnchorWorksDlg::BuildForm(form);
    setWindowTitle(QStringLiteral("アンカー照査 (オプション)"));
    const CAncOptionDriver* d = m_pWorks->GetAncOptionDriver();
    form->addWidget(new QLabel(QStringLiteral("照査方法"), this), 7, 0);
    m_pMode = new QComboBox(this);
    m_pMode->addItems({QStringLiteral("アンカー照査"), QStringLiteral("打設順序による照査"),
                       QStringLiteral("切土+アンカー施工時の照査")});
    m_pMode->setCurrentIndex(d ? std::clamp(d->m_nMode - CAnchorOption::modeCheck, 0, 2) : 0);
    form->addWidget(m_pMode, 7, 1);
}

bool CAncOptionDlg::Calculate(const CPlanTrialRunner::Progress&) {
    CAncOptionDriver* d = m_pWorks->GetAncOptionDriver(true);
    CAncOptionDriver trial;
    trial.m_data = *m_pWorks->GetAnchorData(12);
    // the excavation stages are the option's own
    trial.m_data.m_aHeight = d->m_data.m_aHeight;
    trial.m_pCase = m_pWorks->m_pCurrentCase;
    trial.m_pRefCase = d->m_pRefCase;
    trial.m_pConditionList = m_pList;
    trial.m_pArcCase = m_pArcCase;
    trial.m_nKeepLoads = d->m_nKeepLoads;
    trial.m_nMode = CAnchorOption::modeCheck + m_pMode->currentIndex();
    trial.m_nState = trial.m_pCase && trial.m_pCase->GetQuake() != 0 ? 1 : 0;
    const QString err = trial.Calculate();
    if (!err.isEmpty()) {
        AfxMessageBox(err, MB_OK | MB_ICONEXCLAMATION);
        return true; // the refusal is told; the results stay as they were
    }
    *d = std::move(trial);
    d->SetCurrentStep(d->GetStepCount() - 1);
    // the arc case carries anchor results now: the print of the view is the anchor report
    if (m_pArcCase)
        m_pArcCase->m_nAnchor = 1;
    PublishResult(kOptionBlock);
    MarkModified();
    return true;
}

void CAncOptionDlg::PublishResult(int block) {
    CAncOptionDriver* d = m_pWorks->GetAncOptionDriver();
    if (!d)
        return;
    auto b = std::make_unique<CPlanAncBlock>();
    b->m_pCase = d->DetailCase();
    b->m_pConditionList = m_pList;
    b->m_pArcCase = d->IsRepeat() ? m_pArcCase : nullptr; // the record of the planned Fs of a search
    b->m_pDriver = d;
    b->m_nPrintMode = d->m_nMode;
    b->m_nSteps = d->GetStepCount();
    m_pWorks->SetAncBlock(block, std::move(b));
}

void CAncOptionDlg::OnRowActivated(int row) {
    CAncOptionDriver* d = m_pWorks->GetAncOptionDriver();
    if (!d || row < 0 || row >= d->GetStepCount())
        return;
    // the view shows the step's result from the block of the driver's check mode
    d->SetCurrentStep(row);
    const int block = d->m_nMode - CAnchorOption::modeCheck;
    PublishResult(block);
    PublishResult(kOptionBlock);
    if (m_pView)
        m_pView->ShowAnchorResult(block);
}

QStringList CAncOptionDlg::Columns() const {
    return {QStringLiteral("段階"), QStringLiteral("備考"), QStringLiteral("Fs (アンカーなし)"),
            QStringLiteral("Fs (アンカーあり)"), QStringLiteral("判定")};
}

int CAncOptionDlg::RowCount() const {
    const CAncOptionDriver* d = m_pWorks->GetAncOptionDriver();
    return d ? d->GetStepCount() : 0;
}

QStringList CAncOptionDlg::Row(int i) const {
    const CAncOptionDriver* d = m_pWorks->GetAncOptionDriver();
    const SAnchorStepResult& s = d->m_aStep[static_cast<size_t>(i)];
    const int state = d->m_nState;
    const double fs = s.m_result.GetAncFs(state);
    const QString judge = !IsValidValue(fs)           ? QStringLiteral("-")
                          : fs >= d->m_data.m_dPlanFs ? QStringLiteral("OK")
                                                      : QStringLiteral("OUT");
    return {QString::number(i), s.m_strNote, CPlanFormFields::Num(s.m_result.GetFs(state)),
            CPlanFormFields::Num(fs), judge};
}

void RegisterAncOptionDialog() {
    CTaisakukou::SetMethodDialog(22, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        auto* dlg = new CAncOptionDlg(&w, CPlanMethodDlg::HostOf(a), a.pCond, a.pArcCase);
        return dlg->Open();
    });
}
