/*
 * Fills a two-column check grid from a CSelectCalcCase and hands the ticks back to it on
 * confirmation. SetData has to come before exec, because exec first runs OnInitDialog, which reads
 * the record and the case list, and only then enters the modal loop. OnOK collects column 2,
 * passes it to m_choice and closes the dialog. Grid cells are addressed as column, row, with
 * column 0 and row 0 used for the headings.
 */
#include "SelectCalcCaseDlg.h"

#include "ConditionList.h"
#include "ResultDetailDlg.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include "DialogKeys.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CSelectCalcCaseDlg::CSelectCalcCaseDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("選択計算"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    m_pNumber = new QLabel(this);
    m_pC = new QLabel(this);
    m_pFai = new QLabel(this);
    head->addWidget(m_pNumber);
    head->addWidget(m_pC);
    head->addWidget(m_pFai);
    head->addStretch(1);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("安全率を計算するケースの選択"), this));
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(2);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetCheckBoxCell(1, CSpreadSheet7::All);
    m_pGrid->SetCheckBoxCell(2, CSpreadSheet7::All);
    m_pGrid->SetText(1, 0, QStringLiteral("C,φ算出時に使用"));
    m_pGrid->SetText(2, 0, QStringLiteral("安全率計算対象"));
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QHBoxLayout;
    m_pCalc = new QPushButton(QStringLiteral("計算"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_pCalc->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_pCalc);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // A click passes force, so it confirms without depending on where the focus is.
    connect(m_pCalc, &QPushButton::clicked, this, [this] { OnOK(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // column 1 can never be entered
    connect(m_pGrid, &CSpreadSheet7::leaveCell, this,
            [](long, long, long newCol, long, bool* cancel) { *cancel = newCol == 1; });
    InstallEnterMovesFocus(this);
}

CSelectCalcCaseDlg::~CSelectCalcCaseDlg() = default;

void CSelectCalcCaseDlg::SetData(CCaseArray* cases, SCF* cf, CConditionList* list) {
    m_pCF = cf;
    m_choice.SetData(cases, cf, list);
}

int CSelectCalcCaseDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

QString CSelectCalcCaseDlg::NumberText() const {
    return m_pNumber->text();
}
QString CSelectCalcCaseDlg::CText() const {
    return m_pC->text();
}
QString CSelectCalcCaseDlg::FaiText() const {
    return m_pFai->text();
}

void CSelectCalcCaseDlg::OnInitDialog() {
    // Without a record the three labels stay empty, while the grid is still filled.
    if (m_pCF) {
        m_pNumber->setText(QStringLiteral("C,φ番号[%1] : ").arg(m_pCF->m_nNumber));
        m_pC->setText(QStringLiteral("C = ") +
                      CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(m_pCF->m_dC, 3), 3));
        m_pFai->setText(QStringLiteral("φ= ") +
                        CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(m_pCF->m_dFai, 10), 10));
    }
    m_pGrid->SetText(0, 0, QStringLiteral("ケース"));
    const int n = m_choice.GetCount();
    // Case i sits on row i + 1 because row 0 holds the headings; OnOK reads the rows back with the
    // same offset.
    m_pGrid->SetMaxRows(n);
    m_pGrid->SetLock(1, CSpreadSheet7::All, true);
    for (int i = 0; i < n; ++i) {
        m_pGrid->SetText(0, i + 1, m_choice.GetCase(i)->GetCaseName());
        m_pGrid->SetValue(1, i + 1, m_choice.IsUsedForCF(i) ? 1 : 0);
        m_pGrid->SetValue(2, i + 1, m_choice.IsInitiallyChosen(i) ? 1 : 0);
        if (!m_choice.IsChoosable(i))
            m_pGrid->SetBackColor(2, i + 1, QColor(210, 210, 210));
    }
    m_pGrid->SetColWidth(1, 16);
    m_pGrid->SetColWidth(2, 15);
    m_pGrid->FitWidthToColumns();
    // Start in column 2, since column 1 refuses entry; an empty list has no cell to activate.
    if (n > 0)
        m_pGrid->SetActiveCell(2, 1);
}

bool CSelectCalcCaseDlg::OnOK(bool force) {
    // An unforced call confirms only from the calculation button; from another widget it just
    // steps the focus on, so the user walks through the dialog first.
    if (!force && focusWidget() != m_pCalc) {
        focusNextChild();
        return false;
    }
    std::vector<bool> chosen;
    for (int i = 0; i < m_choice.GetCount(); ++i)
        chosen.push_back(m_pGrid->GetValue(2, i + 1, 0.0) != 0.0);
    // The flags are in the order of m_choice's cases, one for each. Confirm runs before accept so
    // that the selection is ready when exec returns.
    m_choice.Confirm(chosen);
    accept();
    return true;
}
