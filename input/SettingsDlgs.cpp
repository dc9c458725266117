/*
 * Implements the settings dialogs: calculation conditions, units and precision, slice width, grid,
 * slice information and slip surface extension. A constructor builds its widgets in a content
 * widget and passes that to FinishLayout, which adds the buttons and routes OK through OnOK; a
 * false result keeps the dialog open. The widgets are the working copy, so Cancel discards what
 * they hold. On OK the values go to static settings of the calculation classes or to the site's
 * condition list, except for slice information, which the caller moves in and out with SetData and
 * GetData. Radio choices travel as indexes, with an offset where the first button does not stand
 * for zero.
 */
#include "SettingsDlgs.h"

#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "InputArcTypeDlg.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SliceList.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A group box of radio buttons in one exclusive group, stacked (or in one row).
QGroupBox* RadioGroup(const QString& title, std::initializer_list<QRadioButton**> radios,
                      std::initializer_list<const char*> captions, QWidget* parent, bool inRow = false) {
    // Each new button is written through its pointer, so the caller's members are filled on
    // return. Captions are read in step with the radios without a bounds check: both lists must
    // have the same length, and a caption still unknown is passed as "".
    auto* box = new QGroupBox(title, parent);
    QBoxLayout* layout = inRow ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    auto caption = captions.begin();
    for (QRadioButton** r : radios) {
        *r = new QRadioButton(QString::fromUtf8(*caption++), box);
        // The button group holds the exclusive choice together and is owned by the box, as are the
        // buttons, so nothing has to be deleted by hand.
        group->addButton(*r);
        layout->addWidget(*r);
    }
    return box;
}

// The index of the checked radio among n, -1 when none is checked.
int CheckedIndex(QRadioButton* const* radios, int n) {
    // Works on the order of the array, not on button group IDs. Callers that store the result wrap
    // it in std::max(0, ...), so a group with nothing checked is stored as its first choice.
    for (int i = 0; i < n; ++i)
        if (radios[i]->isChecked())
            return i;
    return -1;
}

void CheckIndex(QRadioButton* const* radios, int n, int index) {
    // An index out of range is pulled to the nearest button, so a stored value that fits no button
    // still checks one: with n = 3, -1 checks the first and 7 the last.
    radios[std::clamp(index, 0, n - 1)]->setChecked(true);
}

CZ_Edit* NumberEdit(int decimals, double min, double max, QWidget* parent) {
    auto* edit = new CZ_Edit(parent);
    edit->SetFormat(CZ_Edit::TypeReal, decimals, min, max);
    return edit;
}

// The "not entered" warning of an empty edit with the dialog's caption; the edit takes the focus.
void WarnEmpty(QDialog* dlg, CZ_Edit* edit) {
    DvkMessageBox(QStringLiteral("値が未入力です。"), dlg->windowTitle(), MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CSettingsDlgBase

int CSettingsDlgBase::DoModal() {
    // Translates Qt's result into the IDOK and IDCANCEL that callers compare with.
    return RunModalDialog(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CSettingsDlgBase::FinishLayout(QWidget* content) {
    // Must be called once, after the content is filled: it creates the dialog's top layout, and a
    // QWidget accepts only one.
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // Push buttons in a QDialog are auto-default unless told otherwise, which lets Enter press
    // them while a user is still moving through the number fields.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // OnOK runs at the click, long after construction, so the derived dialog's own version
    // decides. It shows its own warning before returning false, and the dialog then stays open
    // with the entries kept.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (OnOK())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content);
    layout->addWidget(buttons);
    InstallEnterMovesFocus(this);
}

// ---------------------------------------------------------------------------------------------
// CSetCalcConditionDlg

QStringList CSetCalcConditionDlg::GalTexts() {
    // The leading blanks are part of the combo's texts, hence the trimming before each conversion
    // to a number. CSetCalcConditionDlg reads the value back from the text, so a text that is no
    // number would be stored as 0.
    return {QStringLiteral("1000"),   QStringLiteral(" 980"),    QStringLiteral(" 981"),
            QStringLiteral(" 980.7"), QStringLiteral(" 980.67"), QStringLiteral(" 980.665")};
}

int CSetCalcConditionDlg::GalIndex(double gal) {
    const QStringList texts = GalTexts();
    // Compares numbers with a small tolerance instead of texts: 980.665 matches the last entry and
    // gives 5. A value that is not in the list, such as 979, falls back to 1, the entry 980.
    for (int i = 0; i < texts.size(); ++i)
        if (std::fabs(texts[i].trimmed().toDouble() - gal) < 1e-9)
            return i;
    return 1;
}

CSetCalcConditionDlg::CSetCalcConditionDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("計算条件の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);

    auto* fellenius = new QGroupBox(QStringLiteral("Fellenius法"), content);
    auto* fl = new QVBoxLayout(fellenius);
    // The two radio pointers are filled by the helper, so OnInitDialog and OnOK can use them like
    // the ones created by hand below.
    fl->addWidget(RadioGroup(QStringLiteral("N - U < 0.0 の場合"), {&m_pNU0Keep, &m_pNU0Zero},
                             {"そのまま", "N - U = 0.0 とする"}, fellenius));
    layout->addWidget(fellenius, 0, 0);

    auto* water = new QGroupBox(QStringLiteral("水位線"), content);
    auto* wl = new QVBoxLayout(water);
    m_pFitLabel = new QLabel(QStringLiteral("自動計算で水位が地形より上にある場合"), water);
    wl->addWidget(m_pFitLabel);
    // A group of its own per box keeps this choice independent of the others in the dialog.
    auto* fitGroup = new QButtonGroup(water);
    m_pFitKeep = new QRadioButton(QStringLiteral("そのまま"), water);
    m_pFitTopo = new QRadioButton(QStringLiteral("水位を地形に合わせる"), water);
    fitGroup->addButton(m_pFitKeep);
    fitGroup->addButton(m_pFitTopo);
    wl->addWidget(m_pFitKeep);
    wl->addWidget(m_pFitTopo);
    m_pNoCalcU = new QCheckBox(QStringLiteral("地形より上にある水位区間の間隙水圧は無視する"), water);
    // Hidden, but still in use: OnInitDialog loads the stored flag into it and OnOK writes it
    // back, so the setting passes through the dialog unchanged.
    m_pNoCalcU->setVisible(false);
    wl->addWidget(m_pNoCalcU);
    layout->addWidget(water, 1, 0);

    auto* back = new QGroupBox(QStringLiteral("C,φ逆算値"), content);
    auto* bl = new QVBoxLayout(back);
    m_pHLabel = new QLabel(back);
    bl->addWidget(m_pHLabel);
    auto* hGroup = new QButtonGroup(back);
    m_pHMax = new QRadioButton(QStringLiteral("h = 最大層厚"), back);
    m_pHMean = new QRadioButton(QStringLiteral("h = 平均層厚"), back);
    hGroup->addButton(m_pHMax);
    hGroup->addButton(m_pHMean);
    bl->addWidget(m_pHMax);
    bl->addWidget(m_pHMean);
    layout->addWidget(back, 2, 0);

    auto* gw = new QHBoxLayout;
    gw->addWidget(new CZ_Label(QStringLiteral("γ{_w} = "), content));
    m_pGanmaW = NumberEdit(3, 0.0, 99.999, content);
    gw->addWidget(m_pGanmaW);
    m_pGanmaWUnit = new QLabel(content);
    gw->addWidget(m_pGanmaWUnit);
    layout->addLayout(gw, 3, 0);

    auto* gal = new QHBoxLayout;
    gal->addWidget(new QLabel(QStringLiteral("震度係数換算"), content));
    gal->addWidget(new QLabel(QStringLiteral("(Kh, Kv = 1.0)  ⇔"), content));
    m_pGal = new QComboBox(content);
    m_pGal->addItems(GalTexts());
    gal->addWidget(m_pGal);
    gal->addWidget(new QLabel(QStringLiteral("(gal)"), content));
    layout->addLayout(gal, 4, 0);

    auto* newmark = new QGroupBox(QStringLiteral("ニューマーク法の計算条件"), content);
    auto* nl = new QVBoxLayout(newmark);
    m_pKyMinusTo0 = new QCheckBox(QStringLiteral("降伏震度 Ky<0.0 のとき Ky=0.0 として計算する"), newmark);
    nl->addWidget(m_pKyMinusTo0);
    layout->addWidget(newmark, 5, 0);

    FinishLayout(content);
    // The values are loaded last, because OnInitDialog touches widgets from every section above.
    OnInitDialog();
}

void CSetCalcConditionDlg::OnInitDialog() {
    m_pGal->setCurrentIndex(GalIndex(CCase::GetGalUnit()));
    // The choice of water level fitting is shown but cannot be changed here. OnOK still writes
    // back whichever button is checked, which is the value loaded below.
    m_pFitLabel->setEnabled(false);
    m_pFitKeep->setEnabled(false);
    m_pFitTopo->setEnabled(false);
    (CCase::GetNU0() ? m_pNU0Zero : m_pNU0Keep)->setChecked(true);
    (CConditionList::GetFitWtoG() ? m_pFitTopo : m_pFitKeep)->setChecked(true);
    (CConditionList::GetHMax() ? m_pHMax : m_pHMean)->setChecked(true);
    m_pNoCalcU->setChecked(CCase::GetNoCalcUoverGeo() != 0);
    m_pKyMinusTo0->setChecked(CCase::GetKyMinusTo0() != 0);
    m_pGanmaW->SetValue(CCase::GetGanmaW());
    // Only the texts follow the unit system; the value of γw above is shown as it is stored,
    // without conversion.
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    m_pGanmaWUnit->setText(si ? QStringLiteral("(kN/m3)") : QStringLiteral("(tf/m3)"));
    m_pHLabel->setText(si ? QStringLiteral("\"C = h\"\n に設定するとき")
                          : QStringLiteral("\"C = 1/10h\"\n に設定するとき"));
}

bool CSetCalcConditionDlg::OnOK() {
    // The notice about a changed gal value is for information only and does not stop OK. It also
    // appears when the stored value was not in the list: 979 opened as 980, so OK finds a
    // difference of 1 and reports it.
    const double gal = m_pGal->currentText().trimmed().toDouble();
    if (std::fabs(gal - CCase::GetGalUnit()) > 1e-9)
        DvkMessageBox(QStringLiteral("震度係数の換算値を変更しました。必要に応じて再計算してください。"),
                      windowTitle(), MB_OK | MB_ICONINFORMATION);
    // Keeping negative N - U is allowed but must be confirmed. Any answer other than OK leaves the
    // dialog open, before a setting is written.
    if (m_pNU0Keep->isChecked() &&
        DvkMessageBox(QStringLiteral(" \"N-U < 0.0\" の場合、\"N-U = 0.0\" とすることが推奨されています。\n"
                                     "このまま進めてよろしいですか？\n\n"),
                      windowTitle(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    CCase::SetNU0(m_pNU0Zero->isChecked() ? 1 : 0);
    CConditionList::SetFitWtoG(m_pFitTopo->isChecked() ? 1 : 0);
    CConditionList::SetHMax(m_pHMax->isChecked() ? 1 : 0);
    const double gw = m_pGanmaW->GetValue();
    // The edit's range starts at 0.0, so a negative result can only stand for an empty field.
    if (gw < 0.0) {
        WarnEmpty(this, m_pGanmaW);
        return false;
    }
    CCase::SetGanmaW(gw);
    CCase::SetGalUnit(gal);
    CCase::SetKyMinusTo0(m_pKyMinusTo0->isChecked() ? 1 : 0);
    CCase::SetNoCalcUoverGeo(m_pNoCalcU->isChecked() ? 1 : 0);
    MarkSiteModified();
    return true;
}

// ---------------------------------------------------------------------------------------------
// CSetUnitDlg

QStringList CSetUnitDlg::CoefTexts() {
    // The position in this list is what gets stored: SetCoefDigit receives the combo's index and
    // GetCoefDigit gives it back. Reordering the texts or inserting one would change the meaning
    // of values already stored.
    return {QStringLiteral("10"),    QStringLiteral("9.8"),    QStringLiteral("9.81"),
            QStringLiteral("9.807"), QStringLiteral("9.8067"), QStringLiteral("9.80665")};
}

CSetUnitDlg::CSetUnitDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("単位系と精度の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);

    // The empty captions in the groups that follow are placeholders. OnUnitChanged sets them,
    // because the number of decimals a button stands for depends on the unit system.
    auto* units = RadioGroup(QStringLiteral("単位系"), {&m_pSI, &m_pGrav}, {"SI単位系", "旧単位系"}, content);
    layout->addWidget(units, 0, 0);
    auto* coef = new QHBoxLayout;
    m_pCoefLabels[0] = new QLabel(QStringLiteral("換算係数 1.0 (tf) = "), content);
    m_pCoef = new QComboBox(content);
    m_pCoef->addItems(CoefTexts());
    m_pCoefLabels[1] = new QLabel(QStringLiteral("(kN)"), content);
    coef->addWidget(m_pCoefLabels[0]);
    coef->addWidget(m_pCoef);
    coef->addWidget(m_pCoefLabels[1]);
    layout->addLayout(coef, 0, 1);

    m_pRound = new QCheckBox(QStringLiteral("途中計算に丸めを用いる"), content);
    layout->addWidget(m_pRound, 1, 0, 1, 2);

    m_pGroupST = new QGroupBox(content);
    auto* st = new QHBoxLayout(m_pGroupST);
    // The rounding groups are kept as members so that OnRoundChanged can disable them apart from
    // the digit groups next to them.
    m_pGroupRoundST =
        RadioGroup(QStringLiteral("計算の丸め"), {&m_pRoundST[0], &m_pRoundST[1], &m_pRoundST[2]},
                   {"切り上げ", "切り捨て", "四捨五入"}, m_pGroupST, true);
    st->addWidget(m_pGroupRoundST);
    st->addWidget(RadioGroup(QStringLiteral("小数点以下有効桁数"), {&m_pDigitST[0], &m_pDigitST[1]},
                             {"", "2桁"}, m_pGroupST, true));
    layout->addWidget(m_pGroupST, 2, 0, 1, 2);

    auto* fs = new QGroupBox(QStringLiteral("安全率 Fs"), content);
    auto* fsl = new QHBoxLayout(fs);
    fsl->addWidget(RadioGroup(QStringLiteral("小数点以下有効桁数"),
                              {&m_pDigitFs[0], &m_pDigitFs[1], &m_pDigitFs[2]}, {"2桁", "3桁", "4桁"}, fs,
                              true));
    m_pGroupRoundFs =
        RadioGroup(QStringLiteral("計算の丸め"), {&m_pRoundFs[0], &m_pRoundFs[1], &m_pRoundFs[2]},
                   {"切り上げ", "切り捨て", "四捨五入"}, fs, true);
    fsl->addWidget(m_pGroupRoundFs);
    layout->addWidget(fs, 3, 0, 1, 2);

    m_pGroupPr = new QGroupBox(content);
    auto* prl = new QHBoxLayout(m_pGroupPr);
    prl->addWidget(RadioGroup(QStringLiteral("小数点以下有効桁数"),
                              {&m_pDigitPr[0], &m_pDigitPr[1], &m_pDigitPr[2]}, {"", "", ""}, m_pGroupPr,
                              true));
    m_pGroupRoundPr =
        RadioGroup(QStringLiteral("計算の丸め"), {&m_pRoundPr[0], &m_pRoundPr[1], &m_pRoundPr[2]},
                   {"切り上げ", "切り捨て", "四捨五入"}, m_pGroupPr, true);
    prl->addWidget(m_pGroupRoundPr);
    layout->addWidget(m_pGroupPr, 4, 0, 1, 2);

    m_pGroupC =
        RadioGroup(QString(), {&m_pDigitC[0], &m_pDigitC[1], &m_pDigitC[2]}, {"", "", ""}, content, true);
    layout->addWidget(m_pGroupC, 5, 0);
    layout->addWidget(
        RadioGroup(QStringLiteral("内部摩擦角 φ (°) の小数点以下有効桁数"),
                   {&m_pDigitFai[0], &m_pDigitFai[1], &m_pDigitFai[2], &m_pDigitFai[3], &m_pDigitFai[4]},
                   {"0桁", "1桁", "2桁", "3桁", "4桁"}, content, true),
        5, 1);
    m_pCFaiRoundup = new QCheckBox(QStringLiteral("C、φ逆算の算出時は丸め切り上げする"), content);
    layout->addWidget(m_pCFaiRoundup, 6, 0, 1, 2);

    // clicked is emitted for the user's clicks but not for setChecked, so OnInitDialog has to call
    // OnUnitChanged itself.
    connect(m_pSI, &QRadioButton::clicked, this, &CSetUnitDlg::OnUnitChanged);
    connect(m_pGrav, &QRadioButton::clicked, this, &CSetUnitDlg::OnUnitChanged);
    connect(m_pRound, &QCheckBox::toggled, this, &CSetUnitDlg::OnRoundChanged);
    FinishLayout(content);
    OnInitDialog();
}

bool CSetUnitDlg::IsSIChosen() const {
    return m_pSI->isChecked();
}

void CSetUnitDlg::OnInitDialog() {
    // Reduced to 0 or 1, because OnUnitChanged and OnOK compare it with a 0 or 1 of their own to
    // see whether the unit system has been switched.
    m_bSIAtOpen = CUnitFilter::IsEnableSIUnit() ? 1 : 0;
    (m_bSIAtOpen ? m_pSI : m_pGrav)->setChecked(true);
    const int pr = CUnitFilter::ValidDigit(25);
    const int c = CUnitFilter::ValidDigit(3);
    // The offsets turn a number of decimals into a button index. Pr starts at 0 decimals in SI and
    // 1 otherwise, C at 1 and 2. A C of 3 decimals thus checks button 2 in SI but button 1 in the
    // old units. OnOK applies the same offsets in reverse, and the captions in OnUnitChanged must
    // agree with both.
    CheckIndex(m_pDigitPr, 3, m_bSIAtOpen ? pr : pr - 1);
    CheckIndex(m_pDigitC, 3, m_bSIAtOpen ? c - 1 : c - 2);
    // Fs starts at 2 decimals, so a stored 4 checks button 2. φ starts at 0, so its number of
    // decimals is the index itself.
    CheckIndex(m_pDigitFs, 3, CUnitFilter::ValidDigit(13) - 2);
    CheckIndex(m_pDigitFai, 5, CUnitFilter::ValidDigit(10));
    m_pCoef->setCurrentIndex(CUnitFilter::GetCoefDigit());
    m_pRound->setChecked(CUnitFilter::IsEnableRoundValue() != 0);
    CheckIndex(m_pRoundST, 3, CUnitFilter::GetRoundType());
    CheckIndex(m_pRoundFs, 3, CUnitFilter::GetRoundTypeFs());
    CheckIndex(m_pRoundPr, 3, CUnitFilter::GetRoundTypePr());
    // The second button is the 2-decimal choice in both unit systems. The first is the one whose
    // caption changes with the units.
    m_pDigitST[CUnitFilter::GetSameDigitRound() ? 1 : 0]->setChecked(true);
    m_pCFaiRoundup->setChecked(CUnitFilter::GetCFaiRoundup() != 0);
    // Called directly so that captions and enabling are right at once. OnRoundChanged in
    // particular would not run when the box starts out unchecked, since toggled fires only on a
    // change.
    OnUnitChanged();
    OnRoundChanged();
}

void CSetUnitDlg::OnUnitChanged() {
    const bool si = IsSIChosen();
    static const char* const prSI[3] = {"0桁", "1桁", "2桁"};
    static const char* const prGrav[3] = {"1桁", "2桁", "3桁"};
    static const char* const cGrav[3] = {"2桁", "3桁", "4桁"};
    // The checked button stays the same when the units change and only its meaning moves: button 1
    // of Pr reads 1 decimal in SI and 2 in the old units. C in SI has the same range as Pr in the
    // old units, 1 to 3, so it borrows those captions.
    for (int i = 0; i < 3; ++i) {
        m_pDigitPr[i]->setText(QString::fromUtf8(si ? prSI[i] : prGrav[i]));
        m_pDigitC[i]->setText(QString::fromUtf8(si ? prGrav[i] : cGrav[i]));
    }
    m_pDigitST[0]->setText(si ? QStringLiteral("3桁") : QStringLiteral("4桁"));
    m_pGroupST->setTitle(si ? QStringLiteral("スライスのすべり抵抗力 S (kN/m), すべり力 T (kN/m)")
                            : QStringLiteral("スライスのすべり抵抗力 S (tf/m), すべり力 T (tf/m)"));
    m_pGroupPr->setTitle(si ? QStringLiteral("抑止力 Pr (kN/m)") : QStringLiteral("抑止力 Pr (tf/m)"));
    m_pGroupC->setTitle(si ? QStringLiteral("粘着力 C (kN/㎡) の小数点以下有効桁数")
                           : QStringLiteral("粘着力 C (tf/㎡) の小数点以下有効桁数"));
    // The conversion coefficient can be edited only while the chosen system differs from the one
    // at opening. Switching back disables it again.
    const bool changed = (si ? 1 : 0) != m_bSIAtOpen;
    m_pCoef->setEnabled(changed);
    m_pCoefLabels[0]->setEnabled(changed);
    m_pCoefLabels[1]->setEnabled(changed);
}

void CSetUnitDlg::OnRoundChanged() {
    const bool on = m_pRound->isChecked();
    m_pGroupRoundST->setEnabled(on);
    m_pGroupRoundFs->setEnabled(on);
    m_pGroupRoundPr->setEnabled(on);
}

bool CSetUnitDlg::OnOK() {
    const int si = IsSIChosen() ? 1 : 0;
    // A switch of units needs a coefficient, so an empty combo stops OK here, before a setting is
    // written. Without a switch an empty combo is accepted, and the stored coefficient is left
    // alone further down.
    if (si != m_bSIAtOpen && m_pCoef->currentIndex() < 0) {
        DvkMessageBox(QStringLiteral("(t) <-> (kN) の変換係数が設定されていません。"), windowTitle(),
                      MB_OK | MB_ICONEXCLAMATION);
        m_pCoef->setFocus();
        return false;
    }
    CUnitFilter::EnableSIUnit(si);
    const int pr = std::max(0, CheckedIndex(m_pDigitPr, 3));
    const int c = std::max(0, CheckedIndex(m_pDigitC, 3));
    // Reverses the offsets of OnInitDialog. With button 2 checked, Pr is stored as 2 in SI and 3
    // otherwise, and C as 3 and 4.
    CUnitFilter::SetValidPr(si ? pr : pr + 1);
    CUnitFilter::SetValidC(si ? c + 1 : c + 2);
    CUnitFilter::SetValidFs(std::max(0, CheckedIndex(m_pDigitFs, 3)) + 2);
    CUnitFilter::SetValidFAI(std::max(0, CheckedIndex(m_pDigitFai, 5)));
    if (m_pCoef->currentIndex() >= 0)
        CUnitFilter::SetCoefDigit(m_pCoef->currentIndex());
    CUnitFilter::EnableRoundValue(m_pRound->isChecked() ? 1 : 0);
    CUnitFilter::SetRoundType(std::max(0, CheckedIndex(m_pRoundST, 3)));
    CUnitFilter::SetRoundTypeFs(std::max(0, CheckedIndex(m_pRoundFs, 3)));
    CUnitFilter::SetRoundTypePr(std::max(0, CheckedIndex(m_pRoundPr, 3)));
    CUnitFilter::SetCFaiRoundup(m_pCFaiRoundup->isChecked() ? 1 : 0);
    // No button index is stored here, only whether the 2-decimal choice is taken; which count the
    // other button stands for follows from the unit system.
    CUnitFilter::SetSameDigitRound(m_pDigitST[1]->isChecked() ? 1 : 0);
    MarkSiteModified();
    return true;
}

// ---------------------------------------------------------------------------------------------
// CSetSliceWidthDlg

CSetSliceWidthDlg::CSetSliceWidthDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("スライス幅の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_pEnable = new QCheckBox(QStringLiteral("スライス最大幅を有効にする"), content);
    layout->addWidget(m_pEnable);
    auto* row = new QHBoxLayout;
    row->addWidget(new CZ_Label(QStringLiteral("d{_max} = "), content));
    m_pWidth = NumberEdit(3, 0.0, 9999.999, content);
    row->addWidget(m_pWidth);
    row->addWidget(new QLabel(QStringLiteral("(m)"), content));
    layout->addLayout(row);
    m_pMinimum = new QCheckBox(QStringLiteral("1mm未満のスライス分割を行う"), content);
    m_pMinimum->setVisible(false);
    layout->addWidget(m_pMinimum);
    layout->addWidget(new QLabel(QStringLiteral("※すべり面の円弧区間に適用されます。"), content));
    connect(m_pEnable, &QCheckBox::toggled, this, &CSetSliceWidthDlg::OnEnableChanged);
    FinishLayout(content);

    // The current values are static members of CSliceList, so one setting serves every slice list.
    m_pEnable->setChecked(CSliceList::m_bEnRegDist != 0);
    m_pWidth->SetValue(CSliceList::m_regDist);
    // The stored minimum is a floating-point number, so it is recognised by a tolerance well below
    // its own size. The box itself is hidden.
    m_pMinimum->setChecked(std::fabs(CSliceList::m_regMinimumDist - 0.00001) < 1e-8);
    // Needed when the box starts out unchecked: setChecked then changes nothing, toggled is not
    // emitted, and the width would stay enabled.
    OnEnableChanged();
}

void CSetSliceWidthDlg::OnEnableChanged() {
    m_pWidth->setEnabled(m_pEnable->isChecked());
}

bool CSetSliceWidthDlg::OnOK() {
    // The width is checked and stored even when the limit is switched off, so it is still there
    // when the limit is switched on again. As the range starts at 0.0, a negative result stands
    // for an empty field.
    const double d = m_pWidth->GetValue();
    if (d < 0.0) {
        WarnEmpty(this, m_pWidth);
        return false;
    }
    CSliceList::m_regDist = d;
    CSliceList::m_bEnRegDist = m_pEnable->isChecked() ? 1 : 0;
    MarkSiteModified();
    return true;
}

// ---------------------------------------------------------------------------------------------
// CShowGridDlg

CShowGridDlg::CShowGridDlg(CConditionList* list, QWidget* parent) : CSettingsDlgBase(parent), m_pList(list) {
    setWindowTitle(QStringLiteral("グリッドの設定"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);
    layout->addWidget(RadioGroup(QStringLiteral("座標軸の表示"), {&m_pMode[0], &m_pMode[1], &m_pMode[2]},
                                 {"表示しない", "座標軸を表示", "座標軸とグリッドを表示"}, content),
                      0, 0, 1, 5);
    // Builds one coordinate range on two grid rows, the edits on row and the computed width on row
    // + 1. That is why the calls below use 1 and 3, and the intervals continue at 5. The edits are
    // handed back through the pointers before being connected, since OnRangeChanged reads the
    // members.
    auto range = [&](int row, const QString& label, CZ_Edit** a, CZ_Edit** b, QLabel** width,
                     const QString& widthLabel) {
        layout->addWidget(new QLabel(label, content), row, 0);
        *a = NumberEdit(3, -99999999.0, 99999999.0, content);
        *b = NumberEdit(3, -99999999.0, 99999999.0, content);
        (*a)->SetEmptyValue(DVK_NODATA);
        (*b)->SetEmptyValue(DVK_NODATA);
        layout->addWidget(*a, row, 1);
        layout->addWidget(new QLabel(QStringLiteral("～"), content), row, 2);
        layout->addWidget(*b, row, 3);
        layout->addWidget(new QLabel(widthLabel, content), row + 1, 0);
        *width = new QLabel(content);
        layout->addWidget(*width, row + 1, 1);
        connect(*a, &CZ_Edit::textChanged, this, &CShowGridDlg::OnRangeChanged);
        connect(*b, &CZ_Edit::textChanged, this, &CShowGridDlg::OnRangeChanged);
    };
    range(1, QStringLiteral("X 座標の範囲"), &m_pX1, &m_pX2, &m_pWidthX, QStringLiteral("X 座標の幅"));
    range(3, QStringLiteral("Y 座標の範囲"), &m_pY1, &m_pY2, &m_pWidthY, QStringLiteral("Y 座標の幅"));
    // The smallest interval offered is 0.001, so zero lies outside the edits' range. An empty
    // field gives DVK_NODATA, which OnOK refuses.
    auto intervals = [&](int row, const QString& title, CZ_Edit** x, CZ_Edit** y) {
        auto* box = new QGroupBox(title, content);
        auto* bl = new QHBoxLayout(box);
        bl->addWidget(new QLabel(QStringLiteral("X 間隔"), box));
        *x = NumberEdit(3, 0.001, 99999999.0, box);
        bl->addWidget(*x);
        bl->addWidget(new QLabel(QStringLiteral("Y 間隔"), box));
        *y = NumberEdit(3, 0.001, 99999999.0, box);
        bl->addWidget(*y);
        (*x)->SetEmptyValue(DVK_NODATA);
        (*y)->SetEmptyValue(DVK_NODATA);
        layout->addWidget(box, row, 0, 1, 5);
    };
    intervals(5, QStringLiteral("グリッドの間隔"), &m_pGridX, &m_pGridY);
    intervals(6, QStringLiteral("数値の間隔"), &m_pLabelX, &m_pLabelY);
    FinishLayout(content);

    // The edits are filled only after both ranges exist, because each change of text can run
    // OnRangeChanged, which reads all four. Without a list the dialog opens with nothing filled
    // in.
    const CConditionList* cl = m_pList;
    if (!cl)
        return;
    CheckIndex(m_pMode, 3, cl->m_nGridMode);
    m_pX1->SetValue(cl->m_dXmin);
    m_pX2->SetValue(cl->m_dXmax);
    m_pY2->SetValue(cl->m_dYmax);
    m_pY1->SetValue(cl->m_dYmin);
    m_pGridX->SetValue(cl->m_dGridX);
    m_pGridY->SetValue(cl->m_dGridY);
    m_pLabelX->SetValue(cl->m_dLabelX);
    m_pLabelY->SetValue(cl->m_dLabelY);
    OnRangeChanged();
}

void CShowGridDlg::OnRangeChanged() {
    // The difference is taken as an absolute value, so bounds typed in reverse show the same
    // width: 50 and -10 give 60.0. While either one is empty the text is blank.
    auto width = [](CZ_Edit* a, CZ_Edit* b) {
        const double x = a->GetValue();
        const double y = b->GetValue();
        return isvalids(x) && isvalids(y) ? QString::asprintf("%.1lf", std::fabs(x - y)) : QString();
    };
    m_pWidthX->setText(width(m_pX1, m_pX2));
    m_pWidthY->setText(width(m_pY1, m_pY2));
}

bool CShowGridDlg::OnOK() {
    CConditionList* cl = m_pList;
    // With no list there is nowhere to store anything, so OK simply closes the dialog.
    if (!cl)
        return true;
    // The order is shared by this array, by stored below and by the fixed indexes of the
    // assignments at the end; changing one means changing all three.
    CZ_Edit* const edits[8] = {m_pX1, m_pX2, m_pY1, m_pY2, m_pGridX, m_pGridY, m_pLabelX, m_pLabelY};
    double v[8];
    // All eight fields are read and checked before the first one is stored, so a refusal leaves
    // the list untouched. The first empty field gets the focus.
    for (int i = 0; i < 8; ++i) {
        v[i] = edits[i]->GetValue();
        // An empty number would leave the site without a drawing range or grid.
        if (!isvalids(v[i])) {
            DvkMessageBox(QStringLiteral("未入力の欄があります"), windowTitle(), MB_OK | MB_ICONEXCLAMATION);
            edits[i]->setFocus();
            return false;
        }
    }
    const double stored[8] = {cl->m_dXmin,  cl->m_dXmax,  cl->m_dYmin,   cl->m_dYmax,
                              cl->m_dGridX, cl->m_dGridY, cl->m_dLabelX, cl->m_dLabelY};
    // The site is marked at most once, and only when a number differs from the stored one. The
    // typed values are compared before they are sorted, so bounds entered in reverse count as a
    // change.
    for (int i = 0; i < 8; ++i)
        if (v[i] != stored[i]) {
            MarkSiteModified();
            break;
        }
    cl->m_dGridX = v[4];
    cl->m_dGridY = v[5];
    cl->m_dLabelX = v[6];
    cl->m_dLabelY = v[7];
    // The bounds are sorted here, so the list keeps minimum <= maximum whichever way they were
    // typed: 50 and -10 are stored as -10 and 50.
    cl->m_dXmin = std::min(v[0], v[1]);
    cl->m_dXmax = std::max(v[0], v[1]);
    cl->m_dYmax = std::max(v[2], v[3]);
    cl->m_dYmin = std::min(v[2], v[3]);
    cl->m_nGridMode = std::max(0, CheckedIndex(m_pMode, 3));
    return true;
}

// ---------------------------------------------------------------------------------------------
// CShowSliceInfoDlg

CShowSliceInfoDlg::CShowSliceInfoDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("スライス情報　表示設定"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);
    // The order is a contract with SHOWINFO: caption i belongs to flags[i + 1], as SetData and
    // GetData show.
    static const char* const captions[11] = {
        "A　地層面積",         "γ　単位体積重量", "W　地層重量",  "　　スライス番号",
        "α すべり面角度 (°）", "C　粘着力",       "φ 内部摩擦角", "・　重心位置",
        "L　すべり面長さ (m)", "U  間隙水圧",     "XY 座標"};
    for (int i = 0; i < 11; ++i) {
        m_pItems[i] = new QCheckBox(QString::fromUtf8(captions[i]), content);
        // Fills column by column, six to a column: item 5 lands in row 5 of column 0, item 6 in
        // row 0 of column 1. The two buttons below therefore start at row 6.
        layout->addWidget(m_pItems[i], i % 6, i / 6);
    }
    auto* allOn = new QPushButton(QStringLiteral("全ON"), content);
    auto* allOff = new QPushButton(QStringLiteral("全OFF"), content);
    allOn->setAutoDefault(false);
    allOff->setAutoDefault(false);
    connect(allOn, &QPushButton::clicked, this, &CShowSliceInfoDlg::OnAllOn);
    connect(allOff, &QPushButton::clicked, this, &CShowSliceInfoDlg::OnAllOff);
    layout->addWidget(allOn, 6, 0);
    layout->addWidget(allOff, 6, 1);
    FinishLayout(content);
}

void CShowSliceInfoDlg::SetAll(bool on) {
    for (QCheckBox* box : m_pItems)
        box->setChecked(on);
}

void CShowSliceInfoDlg::SetData(const SHOWINFO& info) {
    // flags[0] is skipped because it is the overall switch and has no box. The caller must run
    // this before DoModal, or all boxes start unchecked.
    for (int i = 0; i < 11; ++i)
        m_pItems[i]->setChecked(info.flags[i + 1] != 0);
}

void CShowSliceInfoDlg::GetData(SHOWINFO& info) const {
    int any = 0;
    for (int i = 0; i < 11; ++i) {
        info.flags[i + 1] = m_pItems[i]->isChecked() ? 1 : 0;
        // Collects whether at least one item is on. The overall switch follows from it: a single
        // checked item turns the slice display on, even if it was off before, and no item at all
        // turns it off.
        any |= info.flags[i + 1];
    }
    info.flags[0] = any;
}

// ---------------------------------------------------------------------------------------------
// CSlideStretchDlg

QString CSlideStretchDlg::StrengthText(int type) {
    static const char* const texts[6] = {"逆算",         "逆算 C = 0", "地層値",
                                         "地層値 C = 0", "指定値１",   "指定値２"};
    // A type out of range gives an empty text. This includes the negative value that stands for an
    // unchanged strength, so nothing is shown beside the button then.
    return type >= 0 && type <= 5 ? QString::fromUtf8(texts[type]) : QString();
}

CSlideStretchDlg::CSlideStretchDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("すべり面の延長方法"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);
    // Appends an angle field below the radio buttons of a group.
    auto angleRow = [&](QGroupBox* box, CZ_Edit** edit) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("指定角度"), box));
        *edit = NumberEdit(3, -180.0, 180.0, box);
        (*edit)->SetEmptyValue(0.0); // an empty angle means no extra angle
        row->addWidget(*edit);
        row->addWidget(new QLabel(QStringLiteral("(°)"), box));
        // The cast relies on RadioGroup having stacked the buttons. A group made with inRow has a
        // QHBoxLayout, and the cast would then be wrong.
        static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
    };
    QGroupBox* tail = RadioGroup(
        QStringLiteral("末端の延長方法"), {&m_pTail[0], &m_pTail[1], &m_pTail[2], &m_pTail[3]},
        {"形状を変更しないで延長", "直線", "直線 （指定角度）", "直線 （末端の角度+指定角度）"}, content);
    angleRow(tail, &m_pTailAngle);
    layout->addWidget(tail, 0, 0);
    QGroupBox* head = RadioGroup(QStringLiteral("頭部の延長方法"), {&m_pHead[0], &m_pHead[1], &m_pHead[2]},
                                 {"形状を変更しないで延長", "直線", "直線 （指定角度）"}, content);
    angleRow(head, &m_pHeadAngle);
    layout->addWidget(head, 0, 1);
    static const char* const titles[2] = {"延長した部分の強度（末端）", "延長した部分の強度（頭部）"};
    static const char* const buttons[2] = {"末端の強度", "頭部の強度"};
    // k selects the end of the slip surface throughout this class: 0 is the tail, 1 the head. It
    // is also the column in the layout.
    for (int k = 0; k < 2; ++k) {
        auto* box = new QGroupBox(QString::fromUtf8(titles[k]), content);
        auto* bl = new QGridLayout(box);
        m_pKeep[k] = new QCheckBox(QStringLiteral("強度を変更しないで延長"), box);
        m_pStrength[k] = new QPushButton(QString::fromUtf8(buttons[k]), box);
        m_pStrength[k]->setAutoDefault(false);
        m_pStrengthText[k] = new QLabel(box);
        bl->addWidget(m_pKeep[k], 0, 0, 1, 2);
        bl->addWidget(m_pStrength[k], 1, 0);
        bl->addWidget(m_pStrengthText[k], 1, 1);
        layout->addWidget(box, 1, k);
        connect(m_pKeep[k], &QCheckBox::toggled, this, &CSlideStretchDlg::UpdateEnabling);
        // k is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(m_pStrength[k], &QPushButton::clicked, this, [this, k] { OnStrengthButton(k); });
    }
    // toggled also fires when setChecked changes a button, so UpdateEnabling may already run while
    // the values are loaded below. All widgets it reads exist by then.
    for (QRadioButton* r : m_pTail)
        connect(r, &QRadioButton::toggled, this, &CSlideStretchDlg::UpdateEnabling);
    for (QRadioButton* r : m_pHead)
        connect(r, &QRadioButton::toggled, this, &CSlideStretchDlg::UpdateEnabling);
    FinishLayout(content);

    CheckIndex(m_pTail, 4, CSpSlideFace::stretchTypeTail);
    CheckIndex(m_pHead, 3, CSpSlideFace::stretchTypeHead);
    m_pTailAngle->SetValue(CSpSlideFace::stretchAngleTail);
    m_pHeadAngle->SetValue(CSpSlideFace::stretchAngleHead);
    // m_nStrength is the working copy of the two strength types. The strength buttons change only
    // this copy, and OnOK writes it back, so Cancel keeps the stored types.
    m_nStrength[0] = CSpSlideFace::stretchStrengthTail;
    m_nStrength[1] = CSpSlideFace::stretchStrengthHead;
    for (int k = 0; k < 2; ++k) {
        // A negative type means that the extension keeps the existing strength. It is shown as a
        // checked box instead of a text.
        m_pKeep[k]->setChecked(m_nStrength[k] < 0);
        ShowStrength(k);
    }
    // Covers the case in which no setChecked above changed the state that enabling depends on.
    UpdateEnabling();
}

void CSlideStretchDlg::ShowStrength(int head) {
    m_pStrengthText[head]->setText(StrengthText(m_nStrength[head]));
}

void CSlideStretchDlg::UpdateEnabling() {
    // The angle is used by the choices whose caption names a specified angle: the third and fourth
    // for the tail, only the third for the head.
    m_pTailAngle->setEnabled(m_pTail[2]->isChecked() || m_pTail[3]->isChecked());
    m_pHeadAngle->setEnabled(m_pHead[2]->isChecked());
    for (int k = 0; k < 2; ++k) {
        m_pStrength[k]->setEnabled(!m_pKeep[k]->isChecked());
        m_pStrengthText[k]->setEnabled(!m_pKeep[k]->isChecked());
    }
}

void CSlideStretchDlg::OnStrengthButton(int head) {
    CInputSlideFaceStrengthDlg dlg(this);
    // The type dialog starts from the working copy, so a second visit shows the choice made in the
    // first.
    dlg.SetType(m_nStrength[head]);
    dlg.SetSpecified(InputConditionList());
    if (dlg.DoModal() != IDOK)
        return;
    const int type = dlg.GetType();
    // Only 0 to 5 have a text in StrengthText. Refusing the rest keeps the negative "unchanged"
    // value under the control of the check box.
    if (type < 0 || type > 5)
        return;
    m_nStrength[head] = type;
    ShowStrength(head);
}

bool CSlideStretchDlg::OnOK() {
    // The settings are static members of CSpSlideFace, so they apply to slip surfaces in general
    // and not to a single one. The angles are stored even while their edits are disabled; an empty
    // one counts as 0.0.
    CSpSlideFace::stretchTypeTail = std::max(0, CheckedIndex(m_pTail, 4));
    CSpSlideFace::stretchTypeHead = std::max(0, CheckedIndex(m_pHead, 3));
    CSpSlideFace::stretchAngleTail = m_pTailAngle->GetValue();
    CSpSlideFace::stretchAngleHead = m_pHeadAngle->GetValue();
    // A checked box wins over a type chosen earlier: with type 4 picked and the box then checked,
    // -1 is stored, and the next opening shows the box checked again.
    CSpSlideFace::stretchStrengthTail = m_pKeep[0]->isChecked() ? -1 : m_nStrength[0];
    CSpSlideFace::stretchStrengthHead = m_pKeep[1]->isChecked() ? -1 : m_nStrength[1];
    return true;
}
