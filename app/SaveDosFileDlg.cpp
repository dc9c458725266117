/*
 * Lets the user pick the lower stratum and the two unit weights of a two-layer export. Run drives
 * it: DoModal calls OnInitDialog, then exec, and the OK button closes the dialog only once OnOK
 * accepts the entries. FillEdits turns stored weights into text and OnOK reads the text back into
 * the members that Run hands to its caller. A weight of -1.0 stands for "none" throughout and
 * appears as an empty field.
 */
#include "SaveDosFileDlg.h"

#include "ConditionList.h"
#include "MessageBox.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtGui/QValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The wet unit weight of a property in tf/m3, -1.0 when missing.
double GammaTonnes(const CStratumProp* p) {
    if (!p || !IsValidValue(p->m_dGammaT))
        return -1.0;
    // While SI units are on, the stored weight is divided by the unit coefficient; with a
    // coefficient of 10, a stored 18 would give 1.8.
    return CUnitFilter::IsEnableSIUnit() ? p->m_dGammaT / CUnitFilter::GetCoefValue() : p->m_dGammaT;
}

QString WeightText(double v) {
    return v == -1.0 ? QString() : QString::number(v);
}

double WeightValue(const QLineEdit* e) {
    bool ok = false;
    // Empty or unreadable text becomes -1.0, while a typed 0 is a valid entry and passes OnOK.
    const double v = e->text().trimmed().toDouble(&ok);
    return ok ? v : -1.0;
}

} // namespace

CSaveDosFileDlg::CSaveDosFileDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("DVK dx形式の設定"));
    m_pCombo = new QComboBox;
    m_pUpper = new QLineEdit;
    m_pLower = new QLineEdit;
    // The range starts at 0, so a minus sign cannot be typed and -1.0 stays free to mean "not
    // entered".
    for (QLineEdit* e : {m_pUpper, m_pLower}) {
        auto* v = new QDoubleValidator(0.0, 99.999, 3, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    // activated fires on a user's choice only, so filling the combo in OnInitDialog does not run
    // OnSelChange.
    connect(m_pCombo, &QComboBox::activated, this, &CSaveDosFileDlg::OnSelChange);

    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (OnOK())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* group = new QGroupBox(QStringLiteral("単位体積重量"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("「上層」　γ")), 0, 0);
    grid->addWidget(m_pUpper, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(tf/m3)")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("「下層」　γ")), 1, 0);
    grid->addWidget(m_pLower, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(tf/m3)")), 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("MS-DOS版には２層だけ渡せます （上層と下層）\n"
                                                "上層には地形データが使用されます。")));
    layout->addWidget(new QLabel(QStringLiteral("「下層」にする地層")));
    layout->addWidget(m_pCombo);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int CSaveDosFileDlg::DoModal() {
    OnInitDialog();
    return exec() == Accepted ? 1 : 2;
}

void CSaveDosFileDlg::OnInitDialog() {
    m_pCombo->clear();
    m_pCombo->addItem(QStringLiteral("( 地層なし )"));
    const int n = m_pList ? m_pList->GetStratumPropSize() : 0;
    for (int i = 0; i < n; ++i) {
        const CStratumProp* p = m_pList->GetStratumProp(i);
        m_pCombo->addItem(p ? p->m_strName : QString());
    }
    m_pCombo->setCurrentIndex(0);
    // Stratum 0 supplies the upper weight, so a choice of lower layer opens only from two strata
    // on.
    m_pCombo->setEnabled(n >= 2);
    m_pLowerProp = nullptr;
    FillEdits();
    m_pLower->setEnabled(false);
}

void CSaveDosFileDlg::OnSelChange(int index) {
    const int n = m_pList ? m_pList->GetStratumPropSize() : 0;
    // Entry 0 means no lower layer, which shifts the strata by one: entry 3 is stratum 2.
    if (index >= 1 && index <= n) {
        m_pLowerProp = m_pList->GetStratumProp(index - 1);
        m_pLower->setEnabled(true);
    } else {
        m_pLowerProp = nullptr;
        m_pLower->setEnabled(false);
    }
    FillEdits();
}

void CSaveDosFileDlg::FillEdits() {
    const CStratumProp* first =
        m_pList && m_pList->GetStratumPropSize() > 0 ? m_pList->GetStratumProp(0) : nullptr;
    m_dGammaUpper = GammaTonnes(first);
    m_dGammaLower = GammaTonnes(m_pLowerProp);
    m_pUpper->setText(WeightText(m_dGammaUpper));
    m_pLower->setText(WeightText(m_dGammaLower));
}

bool CSaveDosFileDlg::OnOK() {
    const int index = m_pCombo->currentIndex();
    const int n = m_pList ? m_pList->GetStratumPropSize() : 0;
    // The stratum is taken from the combo again, so the result fits the visible entry even if
    // OnSelChange never ran.
    m_pLowerProp = index >= 1 && index <= n ? m_pList->GetStratumProp(index - 1) : nullptr;
    m_dGammaUpper = WeightValue(m_pUpper);
    m_dGammaLower = WeightValue(m_pLower);
    if (m_dGammaUpper == -1.0) {
        AfxMessageBox(QStringLiteral("「上層」の単位体積重量を入力してください。"));
        m_pUpper->setFocus();
        return false;
    }
    if (m_pLowerProp && m_dGammaLower == -1.0) {
        AfxMessageBox(QStringLiteral("「下層」の単位体積重量を入力してください。"));
        m_pLower->setFocus();
        return false;
    }
    return true;
}

int CSaveDosFileDlg::Run(CConditionList& list, CStratumProp*& lowerLayer, double& gammaUpper,
                         double& gammaLower) {
    CSaveDosFileDlg dlg;
    dlg.SetData(&list);
    if (dlg.DoModal() != 1)
        return IDCANCEL;
    lowerLayer = dlg.m_pLowerProp;
    gammaUpper = dlg.m_dGammaUpper;
    // Without a lower layer the caller's gammaLower keeps its value; after a cancel none of the
    // three references is written.
    if (lowerLayer)
        gammaLower = dlg.m_dGammaLower;
    return IDOK;
}
