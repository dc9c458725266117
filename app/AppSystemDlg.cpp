/*
 * Edits the calculation conditions that a new site starts with. OnInitDialog copies the record to
 * m_backup and ShowRecord brings the record into the controls; OnOK carries the controls back.
 * OnDefault changes the record at once, before the user confirms, so done() must restore the copy
 * for any result but Accepted. The record belongs to the caller and has to outlive the dialog.
 */
#include "AppSystemDlg.h"

#include "DialogKeys.h"
#include "MessageBox.h"
#include "UnitFilter.h"

#include <QtGui/QDoubleValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {
// Stacks two radios under an optional label; a null label is left out.
QGroupBox* RadioGroup(const QString& title, QLabel* label, QRadioButton* a, QRadioButton* b) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    if (label)
        layout->addWidget(label);
    layout->addWidget(a);
    layout->addWidget(b);
    return box; // the group box keeps its two radios exclusive
}
} // namespace

// The leading blanks are for display and are trimmed before conversion. The order matters, as
// ShowRecord falls back to index 1.
QStringList CAppSystemDlg::GalUnitTexts() {
    return {QStringLiteral("1000"),   QStringLiteral(" 980"),    QStringLiteral(" 981"),
            QStringLiteral(" 980.7"), QStringLiteral(" 980.67"), QStringLiteral(" 980.665")};
}

CAppSystemDlg::CAppSystemDlg(CAppSystemData* pData, QWidget* parent) : QDialog(parent), m_pData(pData) {
    InstallEnterMovesFocus(this);
    setWindowTitle(QStringLiteral("現場新規作成時の計算条件"));

    m_pEditGanmaW = new QLineEdit;
    auto* validator = new QDoubleValidator(0.0, 99.999, 3, m_pEditGanmaW);
    // The C locale makes the validator expect a decimal point, as the conversion in GanmaWValue
    // does.
    validator->setLocale(QLocale::c());
    m_pEditGanmaW->setValidator(validator);
    m_pLabelUnit = new QLabel;
    auto* gammaRow = new QHBoxLayout;
    gammaRow->addWidget(new QLabel(QStringLiteral("γ<sub>w</sub> = ")));
    gammaRow->addWidget(m_pEditGanmaW);
    gammaRow->addWidget(m_pLabelUnit);
    gammaRow->addStretch();

    m_pRadioNU0Keep = new QRadioButton(QStringLiteral("そのまま"));
    m_pRadioNU0Zero = new QRadioButton(QStringLiteral("N - U = 0.0 とする"));
    auto* nu0 = RadioGroup(QStringLiteral("Fellenius法"), new QLabel(QStringLiteral("N - U < 0.0 の場合")),
                           m_pRadioNU0Keep, m_pRadioNU0Zero);

    m_pLabelFit = new QLabel;
    m_pRadioFitKeep = new QRadioButton(QStringLiteral("そのまま"));
    m_pRadioFitToG = new QRadioButton(QStringLiteral("水位を地形に合わせる"));
    auto* fit = RadioGroup(QStringLiteral("水位線"), m_pLabelFit, m_pRadioFitKeep, m_pRadioFitToG);

    m_pLabelHMax = new QLabel;
    m_pRadioHMax = new QRadioButton(QStringLiteral("h = 最大層厚"));
    m_pRadioHMean = new QRadioButton(QStringLiteral("h = 平均層厚"));
    auto* hmax = RadioGroup(QStringLiteral("C,φ逆算値"), m_pLabelHMax, m_pRadioHMax, m_pRadioHMean);

    m_pComboGal = new QComboBox;
    auto* galBox = new QGroupBox(QStringLiteral("震度係数換算"));
    auto* galRow = new QHBoxLayout(galBox);
    galRow->addWidget(new QLabel(QStringLiteral("(Kh, Kv = 1.0)  ⇔")));
    galRow->addWidget(m_pComboGal);
    galRow->addWidget(new QLabel(QStringLiteral("(gal)")));

    m_pCheckKyMinusTo0 = new QCheckBox(QStringLiteral("降伏震度 Ky<0.0 のとき Ky=0.0 として計算する"));
    auto* newmark = new QGroupBox(QStringLiteral("ニューマーク法の計算条件"));
    (new QVBoxLayout(newmark))->addWidget(m_pCheckKyMinusTo0);

    auto* buttons = new QDialogButtonBox;
    m_pOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* reset = buttons->addButton(QStringLiteral("初期状態に戻す"), QDialogButtonBox::ResetRole);
    m_pOK->setAutoDefault(false);
    // OK is handled through clicked, not through the box's accepted signal, so that a refusal by
    // OnOK leaves the dialog open.
    connect(m_pOK, &QPushButton::clicked, this, [this] {
        if (OnOK())
            QDialog::done(Accepted);
    });
    // Reaches the virtual done() with Rejected, which puts the copy back.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CAppSystemDlg::OnDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gammaRow);
    layout->addWidget(nu0);
    layout->addWidget(fit);
    layout->addWidget(hmax);
    layout->addWidget(galBox);
    layout->addWidget(newmark);
    layout->addWidget(buttons);

    // Runs at construction, so the copy for Cancel holds the record as it was then, not as it is
    // when DoModal starts.
    OnInitDialog();
}

int CAppSystemDlg::DoModal() {
    return exec() == Accepted ? IDOK : IDCANCEL;
}

void CAppSystemDlg::OnInitDialog() {
    m_backup = *m_pData;
    // The unit system changes only the texts here; the γw value is not converted.
    if (CUnitFilter::IsEnableSIUnit()) {
        m_pLabelUnit->setText(QStringLiteral("(kN/m<sup>3</sup>)"));
        m_pLabelHMax->setText(QStringLiteral("\"C = h\"\n に設定するとき"));
    } else {
        m_pLabelUnit->setText(QStringLiteral("(tf/m<sup>3</sup>)"));
        m_pLabelHMax->setText(QStringLiteral("\"C = 1/10h\"\n に設定するとき"));
    }
    // Emptied first so that another call of OnInitDialog does not double the entries.
    m_pComboGal->clear();
    m_pComboGal->addItems(GalUnitTexts());
    // The water level choice is shown but cannot be changed by hand. OnOK still reads its radios,
    // which hand back the value that ShowRecord set.
    m_pLabelFit->setEnabled(false);
    m_pRadioFitKeep->setEnabled(false);
    m_pRadioFitToG->setEnabled(false);
    ShowRecord();
}

void CAppSystemDlg::ShowRecord() {
    // A negative value is shown as an empty edit, which OnOK then refuses until a number is
    // entered.
    m_pEditGanmaW->setText(m_pData->m_dGanmaW >= 0.0 ? QString::asprintf("%.3f", m_pData->m_dGanmaW)
                                                     : QString());
    (m_pData->m_bNU0 ? m_pRadioNU0Zero : m_pRadioNU0Keep)->setChecked(true);
    (m_pData->m_bFitWtoG ? m_pRadioFitToG : m_pRadioFitKeep)->setChecked(true);
    (m_pData->m_bHMax ? m_pRadioHMax : m_pRadioHMean)->setChecked(true);
    int index = 1; // " 980" when no entry matches
    const QStringList texts = GalUnitTexts();
    for (int i = 0; i < texts.size(); ++i) {
        // Compares numbers, not texts, with a small tolerance: a record of 980.665 selects index
        // 5.
        if (std::fabs(texts[i].trimmed().toDouble() - m_pData->m_dGalUnit) < 1e-9) {
            index = i;
            break;
        }
    }
    m_pComboGal->setCurrentIndex(index);
    m_pCheckKyMinusTo0->setChecked(m_pData->m_bKyMinusTo0 != 0);
}

double CAppSystemDlg::GanmaWValue() const {
    bool ok = false;
    const double value = m_pEditGanmaW->text().trimmed().toDouble(&ok);
    return ok ? value : -1.0;
}

void CAppSystemDlg::OnDefault() {
    // Overwrites the caller's record right away; Cancel can still undo it, because m_backup is not
    // touched.
    m_pData->SetDefault();
    ShowRecord();
}

bool CAppSystemDlg::OnOK() {
    const double ganmaW = GanmaWValue();
    // GanmaWValue gives -1 for an empty or unreadable edit, while 0 is accepted. The check comes
    // before the first assignment, so a refusal leaves the record unchanged.
    if (ganmaW < 0.0) {
        AfxMessageBox(QStringLiteral("未入力の欄があります"));
        return false;
    }
    m_pData->m_dGanmaW = ganmaW;
    m_pData->m_bNU0 = m_pRadioNU0Zero->isChecked() ? 1 : 0;
    m_pData->m_bFitWtoG = m_pRadioFitToG->isChecked() ? 1 : 0;
    m_pData->m_bHMax = m_pRadioHMax->isChecked() ? 1 : 0;
    m_pData->m_dGalUnit = m_pComboGal->currentText().trimmed().toDouble();
    m_pData->m_bKyMinusTo0 = m_pCheckKyMinusTo0->isChecked() ? 1 : 0;
    return true;
}

void CAppSystemDlg::OnCancel() {
    *m_pData = m_backup;
}

void CAppSystemDlg::done(int result) {
    // Covers Cancel and closing the window alike. The OK handler calls QDialog::done directly and
    // does not pass through here.
    if (result != Accepted)
        OnCancel();
    QDialog::done(result);
}
