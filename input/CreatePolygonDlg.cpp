/*
 * Asks for a topography and a bottom elevation and hands both back to the caller. Run drives the
 * sequence: SetData fills the controls, DoModal shows them, and accept moves the input into the
 * members that the getters read. Because the members change only in accept and Run copies them
 * only after OK, a cancelled dialog leaves the caller's values as they were.
 */
#include "CreatePolygonDlg.h"

#include "ConditionList.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Shape.h"
#include "UnitFilter.h"
#include "Z_Edit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CCreatePolygonDlg::CCreatePolygonDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("地層の認識"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pCombo = new QComboBox(this);
    form->addRow(QStringLiteral("地形"), m_pCombo);
    m_pBottom = new CZ_Edit(this);
    m_pBottom->SetFormat(CZ_Edit::TypeReal, CUnitFilter::ValidDigit(34), -1.0e5, 1.0e5);
    // The value that stands for an empty field; accept relies on it to tell a missing elevation
    // from a typed 0.
    m_pBottom->SetEmptyValue(DVK_NODATA);
    form->addRow(QStringLiteral("下端標高 (m)"), m_pBottom);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CCreatePolygonDlg::SetData(const CConditionList& list, int topographyIndex, double bottom, bool fixed) {
    m_pCombo->clear();
    for (int i = 0; i < list.GetShapeSize(SHAPE_TOPOGRAPH); ++i) {
        const CShape* s = list.GetShape(SHAPE_TOPOGRAPH, i);
        // A missing shape still gets an item with an empty name, so that the combo index stays
        // equal to the shape index in the list.
        m_pCombo->addItem(s ? s->GetName() : QString());
    }
    m_nTopograph = topographyIndex;
    m_pCombo->setCurrentIndex(topographyIndex);
    m_pCombo->setEnabled(!fixed);
    m_dBottom = bottom;
    m_pBottom->SetValue(bottom);
}

int CCreatePolygonDlg::DoModal() {
    return RunModalDialog(this);
}

void CCreatePolygonDlg::accept() {
    const double bottom = m_pBottom->GetValue();
    // Returning without the base accept keeps the dialog open, with the focus on the field to
    // fill.
    if (!IsValidValue(bottom)) {
        AfxMessageBox(QStringLiteral("値が未入力です。"));
        m_pBottom->setFocus();
        return;
    }
    m_dBottom = bottom;
    m_nTopograph = m_pCombo->currentIndex();
    QDialog::accept();
}

int CCreatePolygonDlg::Run(CConditionList& list, int& topographyIndex, double& bottom, bool fixed) {
    CCreatePolygonDlg dlg;
    dlg.SetData(list, topographyIndex, bottom, fixed);
    if (dlg.DoModal() != QDialog::Accepted)
        return IDCANCEL;
    topographyIndex = dlg.GetTopograph();
    bottom = dlg.GetBottom();
    return IDOK;
}
