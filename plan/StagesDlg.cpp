/*
 * Checks a planned cut or fill stage by stage in a single dialog class, with the method number
 * telling the two apart. ReadForm validates the inputs and writes them straight into the stored
 * project line data, Calculate runs the stages on that same data, and the grid functions read the
 * rows back from it. So ReadForm has to succeed before Calculate is called. Selecting a row
 * records the stage number in the data and passes its ground to CTaisakukou as a preview, which is
 * cleared on closing.
 */
#include "StagesDlg.h"

#include "Case.h"
#include "PlanStages.h"
#include "PlanViewHost.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

void RegisterStagesDialogs() {
    for (int method : {10, 11})
        CTaisakukou::SetMethodDialog(method, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
            // The lambda captures nothing and serves both methods, so it asks the current state
            // for the number. The state must already hold method 10 or 11 at this point.
            const int m = w.State().GetMethod();
            // The current case is the one after the works, without which there is nothing to
            // check.
            if (!w.m_pCurrentCase)
                return 0;
            auto* dlg = new CStagesDlg(&w, m, CPlanMethodDlg::HostOf(a), a.pCond);
            return dlg->Open();
        });
}

CStagesDlg::CStagesDlg(CTaisakukou* works, int method, CPlanViewHost* view, CConditionList* list)
    : CPlanMethodDlg(works, method, view), m_pList(list) {}

// Clears the preview if the dialog goes without having been closed; the base destructor could no
// longer reach this override.
CStagesDlg::~CStagesDlg() {
    if (!IsClosed())
        CStagesDlg::OnClosed();
}

void CStagesDlg::OnClosed() {
    m_pWorks->SetPreview({}, {});
}

void CStagesDlg::BuildForm(QGridLayout* form) {
    // Index 0 holds the data of the cut and index 1 that of the fill; the other functions pick the
    // block by the same rule.
    const CProjectLineData& d = *m_pWorks->GetProjectLineData(IsFill() ? 1 : 0);
    setWindowTitle(IsFill() ? QStringLiteral("盛土施工時の安定度照査")
                            : QStringLiteral("切土施工時の安定度照査"));
    form->addWidget(new QLabel(QStringLiteral("施工前のケース"), this), 0, 0);
    m_pBefore = new QComboBox(this);
    // Fills m_aCases and the combo together. ReadForm uses the combo's index to look into
    // m_aCases, so the two must stay in the same order.
    CPlanFormFields::OfferCasesBefore(m_pView, m_pWorks->m_pCurrentCase, d.GetBase()->m_pCaseBefore, m_aCases,
                                      m_pBefore);
    form->addWidget(m_pBefore, 0, 1, 1, 3);
    CPlanFormFields f;
    m_pEdit[0] = f.Add(form, 1, 0, QStringLiteral("計画安全率"), d.m_dPlanFs);
    // A cut runs from A down to B and a fill from B up to A, so A is the upper end in both and
    // just the labels swap.
    m_pEdit[1] =
        f.Add(form, 2, 0, IsFill() ? QStringLiteral("盛土終了標高 A") : QStringLiteral("切土開始標高 A"),
              d.m_dElevA);
    m_pEdit[2] =
        f.Add(form, 2, 1, IsFill() ? QStringLiteral("盛土開始標高 B") : QStringLiteral("切土終了標高 B"),
              d.m_dElevB);
    m_pEdit[3] = f.Add(form, 3, 0, QStringLiteral("照査標高の刻み"), m_dStep);
    const QStringList sources{QStringLiteral("施工前のケース"), QStringLiteral("施工後のケース")};
    form->addWidget(new QLabel(QStringLiteral("すべり面"), this), 4, 0);
    m_pSlip = new QComboBox(this);
    m_pSlip->addItems(sources);
    m_pSlip->setCurrentIndex(d.m_nSlipAfter != 0 ? 1 : 0);
    form->addWidget(m_pSlip, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("水位"), this), 4, 2);
    m_pWater = new QComboBox(this);
    m_pWater->addItems(sources);
    m_pWater->setCurrentIndex(d.m_nWaterAfter != 0 ? 1 : 0);
    form->addWidget(m_pWater, 4, 3);
}

// Every check comes before the first write, so a rejected input leaves the stored data as it was.
QString CStagesDlg::ReadForm() {
    const int before = m_pBefore->currentIndex();
    // Index -1 means that no case is selected, for instance when there was none to offer.
    if (before < 0 || before >= static_cast<int>(m_aCases.size()))
        return QStringLiteral("施工前のケースを選択してください。");
    QString error;
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    // The two elevations and the step are checked together, as they determine the stages between
    // them.
    if (const QString range = CPlanStages::StepError(v[1], v[2], v[3]); !range.isEmpty())
        return range;
    // From here on the stored data changes, before the calculation and whether or not it succeeds
    // later.
    CProjectLineData& d = *m_pWorks->GetProjectLineData(IsFill() ? 1 : 0);
    d.m_pCase = m_pWorks->m_pCurrentCase;
    d.m_pConditionList = m_pList;
    d.m_dPlanFs = v[0], d.m_dElevA = v[1], d.m_dElevB = v[2];
    m_dStep = v[3];
    d.m_nSlipAfter = m_pSlip->currentIndex() == 1 ? 1 : 0;
    d.m_nWaterAfter = m_pWater->currentIndex() == 1 ? 1 : 0;
    CProjectLineBase& base = *d.GetBase();
    base.m_pCaseAfter = m_pWorks->m_pCurrentCase;
    base.m_pCaseBefore = m_aCases[static_cast<size_t>(before)];
    // The name is stored beside the pointer, so both must be set together.
    base.m_strCaseBefore = base.m_pCaseBefore->GetCaseName();
    return {};
}

bool CStagesDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    // The step is passed separately because it is held by the dialog and not by the project line
    // data.
    return CPlanFormFields::Succeeded(
        CPlanStages::Run(*m_pWorks->GetProjectLineData(IsFill() ? 1 : 0), IsFill(), m_dStep, progress));
}

QStringList CStagesDlg::Columns() const {
    return {IsFill() ? QStringLiteral("盛土照査標高") : QStringLiteral("切土照査標高"),
            QStringLiteral("Fs"),
            QStringLiteral("Pr"),
            IsFill() ? QStringLiteral("盛土量") : QStringLiteral("切土量"),
            QStringLiteral("判定"),
            QStringLiteral("備考")};
}

int CStagesDlg::RowCount() const {
    return m_pWorks->GetProjectLineData(IsFill() ? 1 : 0)->GetBase()->m_aRow.GetSize();
}

// The volume follows the kind of work, as its title in Columns does: fill volume for method 11,
// cut volume for method 10.
QStringList CStagesDlg::Row(int i) const {
    const CProjectLineData& d = *m_pWorks->GetProjectLineData(IsFill() ? 1 : 0);
    const CProjectStageRow* r = d.GetBase()->m_aRow.GetAt(i);
    if (!r)
        return {};
    return {CPlanFormFields::Num(r->m_dElevation, 3),
            CPlanFormFields::Num(r->m_dFs, 3),
            CPlanFormFields::Num(r->m_dPr, 2),
            CPlanFormFields::Num(IsFill() ? r->m_dFillVolume : r->m_dCutVolume, 3),
            d.Judge(*r),
            CPlanStages::Remark(d, IsFill(), *r)};
}

void CStagesDlg::OnRowSelected(int row) {
    CProjectLineBase& base = *m_pWorks->GetProjectLineData(IsFill() ? 1 : 0)->GetBase();
    // The grid lists m_aRow, but the ground comes from m_aStage, so the index is checked against
    // the latter. Without a matching stage, m_nStage becomes -1 and the preview is emptied.
    const bool has = row >= 0 && row < static_cast<int>(base.m_aStage.size());
    base.m_nStage = has ? row : -1;
    m_pWorks->SetPreview(has ? base.m_aStage[static_cast<size_t>(row)].m_topography : std::vector<QPointF>{},
                         {});
    if (m_pView)
        m_pView->RedrawWorks();
}
