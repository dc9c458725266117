/*
 * Lays out the method, ponding, Janbu, SHIN-Janbu, seismic and resisting-force choices, fills them
 * from the first case and writes them back into every case of the list. SetData has to come before
 * DoModalStep, because OnInitDialog reads that first case. A click in the groups that affect the
 * method or seismic mode runs UpdateControls, which reads the buttons, derives the calculation
 * kind and narrows the seismic modes. The buttons hold the real state: ReadChoices overwrites the
 * choice members from them, so a choice set only in a member is lost. Calculating and closing both
 * pass through ApplyToCases, and m_nNextStep carries the outcome to the caller's loop.
 */
#include "CalcSelectExpansionDlg.h"

#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "MessageBox.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
// Both captions are used twice, on a control and inside a message, so the message quotes the label
// exactly as the user sees it.
const QString kKhCaption = QStringLiteral("水平震度係数");
const QString kSpecialCaption = QStringLiteral("計算式固有の条件");
} // namespace

CCalcSelectExpansionDlg::CCalcSelectExpansionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("計算式の選択 (指定すべり計算)"));
    auto* layout = new QGridLayout(this);

    auto* formula = new QGroupBox(QStringLiteral("計算式の選択"), this);
    auto* formulaLayout = new QVBoxLayout(formula);
    // The order of this table is significant: a button's position becomes its index in
    // m_formulaGroup, which is the formula number that SetChoicesFromCase, DeriveSettings and the
    // enabling loops use. Inserting a method in the middle shifts all of them.
    const std::pair<int, const char*> methods[] = {{IDC_FELLENIUS, "Fellenius法"},
                                                   {IDC_FELLENIUS_LAND, "Fellenius法(土地改良基準）"},
                                                   {IDC_MOD_FELLENIUS, "修正Fellenius法"},
                                                   {IDC_MOD_FELLENIUS_ROAD, "修正Fellenius法(道路土工)"},
                                                   {IDC_FELLENIUS_RA, "Fellenius法（R/a補正）"},
                                                   {IDC_BISHOP, "簡易Bishop法"},
                                                   {IDC_JANBU, "簡易Janbu法"},
                                                   {IDC_SHIN_JANBU, "SHIN-Janbu法"}};
    for (const auto& [id, text] : methods)
        formulaLayout->addWidget(m_formulaGroup.emplace_back(AddRadio(id, QString::fromUtf8(text), formula)));
    layout->addWidget(formula, 0, 0, 3, 1);

    m_pTansuiFrame = new QGroupBox(QStringLiteral("解析タイプ (湛水)"), this);
    auto* tansuiLayout = new QVBoxLayout(m_pTansuiFrame);
    // Position is meaning here too: 0 without ponding, 1 standard water surface, 2 fill dam, as
    // DeriveSettings expects.
    const std::pair<int, const char*> tansui[] = {{IDC_TANSUI_NONE, "湛水なし"},
                                                  {IDC_TANSUI_STANDARD, "基準水面法"},
                                                  {IDC_TANSUI_FILLDAM, "フィルダム法"}};
    for (const auto& [id, text] : tansui)
        tansuiLayout->addWidget(
            m_tansuiGroup.emplace_back(AddRadio(id, QString::fromUtf8(text), m_pTansuiFrame)));
    m_controls[IDC_FRAME_TANSUI] = m_pTansuiFrame;
    layout->addWidget(m_pTansuiFrame, 0, 1);

    m_pJanbuFrame = new QGroupBox(QStringLiteral("解析タイプ (Janbu)"), this);
    auto* janbuLayout = new QVBoxLayout(m_pJanbuFrame);
    janbuLayout->addWidget(
        m_janbuGroup.emplace_back(AddRadio(IDC_JANBU_NORMAL, QStringLiteral("通常計算"), m_pJanbuFrame)));
    janbuLayout->addWidget(m_janbuGroup.emplace_back(
        AddRadio(IDC_JANBU_FREEWATER, QStringLiteral("自由地下水対応"), m_pJanbuFrame)));
    m_controls[IDC_FRAME_JANBU] = m_pJanbuFrame;
    layout->addWidget(m_pJanbuFrame, 1, 1);

    m_pShinFrame = new QGroupBox(QStringLiteral("解析タイプ (SHIN-Janbu)"), this);
    auto* shinLayout = new QVBoxLayout(m_pShinFrame);
    const char* shinTexts[] = {"初動すべり", "変則すべり", "単独すべり", "一体すべり"};
    // The ids must stay consecutive from IDC_SHIN_FIRST, and the position i is the SHIN-Janbu type
    // stored in the cases.
    for (int i = 0; i < 4; ++i)
        shinLayout->addWidget(m_shinGroup.emplace_back(
            AddRadio(IDC_SHIN_FIRST + i, QString::fromUtf8(shinTexts[i]), m_pShinFrame)));
    m_controls[IDC_FRAME_SHIN_JANBU] = m_pShinFrame;
    layout->addWidget(m_pShinFrame, 2, 1);

    auto* quake = new QGroupBox(this);
    auto* quakeLayout = new QGridLayout(quake);
    // Resource order: 常時, 地震時, 常時 + 地震時; the mode index is 常時 0, 常時 + 地震時 1, 地震時 2.
    QAbstractButton* normal = AddRadio(IDC_QUAKE_NORMAL, QStringLiteral("常時"), quake);
    QAbstractButton* seismic = AddRadio(IDC_QUAKE_SEISMIC, QStringLiteral("地震時"), quake);
    QAbstractButton* both = AddRadio(IDC_QUAKE_BOTH, QStringLiteral("常時 + 地震時"), quake);
    // Screen order and index order differ, so the vector is filled by hand instead of while the
    // buttons are added.
    m_quakeGroup = {normal, both, seismic};
    quakeLayout->addWidget(normal, 0, 0);
    quakeLayout->addWidget(seismic, 1, 0);
    quakeLayout->addWidget(both, 2, 0);
    m_pKhCaption = new QLabel(kKhCaption, quake);
    m_pKhLabel = new CZ_Label(QStringLiteral("Kh ="), quake);
    m_pKh = new CZ_Edit(quake);
    m_pKh->SetFormat(CZ_Edit::TypeReal, 3, 0.0, 1.0);
    m_controls[IDC_KH_CAPTION] = m_pKhCaption;
    m_controls[IDC_KH_LABEL] = m_pKhLabel;
    m_controls[IDC_KH] = m_pKh;
    quakeLayout->addWidget(m_pKhCaption, 3, 0, 1, 2);
    quakeLayout->addWidget(m_pKhLabel, 4, 0);
    quakeLayout->addWidget(m_pKh, 4, 1);
    layout->addWidget(quake, 3, 0);

    auto* bunbo = new QGroupBox(QStringLiteral("必要抑止力式の選択"), this);
    auto* bunboLayout = new QVBoxLayout(bunbo);
    bunboLayout->addWidget(
        m_bunboGroup.emplace_back(AddRadio(IDC_BUNBO_SUM, QStringLiteral("p .Fs = （ΣS + Pr) / ΣT"), bunbo)));
    bunboLayout->addWidget(m_bunboGroup.emplace_back(
        AddRadio(IDC_BUNBO_FRACTION, QStringLiteral("p .Fs = ΣS / （ΣT - Pr)"), bunbo)));
    layout->addWidget(bunbo, 3, 1);

    auto* buttons = new QHBoxLayout;
    m_pSpecial = new QPushButton(kSpecialCaption, this);
    // A push button in a QDialog is auto-default unless told otherwise and would take over the
    // default role when focused. Switching that off here and on the close button leaves the
    // calculation button as the default.
    m_pSpecial->setAutoDefault(false);
    m_pSpecial->setEnabled(false);
    m_controls[IDC_SPECIAL] = m_pSpecial;
    auto* calc = new QPushButton(QStringLiteral("安定計算"), this);
    calc->setDefault(true);
    m_controls[IDC_CALC] = calc;
    connect(calc, &QPushButton::clicked, this, [this] { OnCalc(); });
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    m_controls[IDCANCEL] = close;
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    buttons->addWidget(m_pSpecial);
    buttons->addStretch();
    buttons->addWidget(calc);
    buttons->addWidget(close);
    layout->addLayout(buttons, 4, 0, 1, 2);

    InstallEnterMovesFocus(this);
    // The buttons pass the keys they do not use up to the dialog; the Kh edit keeps them.
    m_pKh->installEventFilter(this);
}

CCalcSelectExpansionDlg::~CCalcSelectExpansionDlg() = default;

// Creates a radio button, registers it under its id and routes its clicks to ClickButton. The
// clicked signal is not emitted by setChecked, so CheckInGroup can rewrite a group without
// re-entering ClickButton.
QAbstractButton* CCalcSelectExpansionDlg::AddRadio(int id, const QString& text, QWidget* parent) {
    auto* b = new QRadioButton(text, parent);
    // The dialog keeps each group exclusive itself: disabled buttons keep their check otherwise.
    b->setAutoExclusive(false);
    m_controls[id] = b;
    connect(b, &QRadioButton::clicked, this, [this, id] { ClickButton(id); });
    return b;
}

// Gives null for an unknown id and also for a control that is no button, such as the Kh edit.
QAbstractButton* CCalcSelectExpansionDlg::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

QWidget* CCalcSelectExpansionDlg::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Reaches disabled buttons as well. Clearing a whole group with -1 works only because AddRadio
// switched auto-exclusivity off; Qt does not let the checked button of an exclusive group be
// unchecked this way.
void CCalcSelectExpansionDlg::CheckInGroup(const std::vector<QAbstractButton*>& group, int index) {
    for (int i = 0; i < static_cast<int>(group.size()); ++i)
        group[i]->setChecked(i == index);
}

// Returns the first checked position, or -1 when nothing is checked. Disabled buttons count, so a
// fixed choice is still read.
int CCalcSelectExpansionDlg::CheckedIndex(const std::vector<QAbstractButton*>& group) {
    for (int i = 0; i < static_cast<int>(group.size()); ++i)
        if (group[i]->isChecked())
            return i;
    return -1;
}

// Keeps plain pointers without taking ownership, so the list and its cases must outlive the
// dialog's use of them.
void CCalcSelectExpansionDlg::SetData(CCaseArray* cases, CConditionList* conditions) {
    m_pCases = cases;
    m_pConditionList = conditions;
}

// The next step is preset to -1, so only a successful OnCalc, which sets 1, lets the caller go on
// to the calculation.
int CCalcSelectExpansionDlg::DoModalStep() {
    m_nNextStep = -1;
    OnInitDialog();
    RunCalcModal(this);
    return m_nNextStep;
}

// Fills the controls in a fixed order: members from the first case, members to buttons, then
// UpdateControls. The seismic buttons must be set before UpdateControls, because it reads the mode
// back from them and would otherwise take 0 for an unchecked group.
void CCalcSelectExpansionDlg::OnInitDialog() {
    CCase* first = m_pCases ? m_pCases->GetCase(0) : nullptr;
    m_pKh->SetEmptyValue(DVK_NODATA);
    m_pKh->SetDecimals(CUnitFilter::ValidDigit(21));
    if (first) {
        m_nQuake = static_cast<int>(first->GetQuake());
        m_nBunbo = first->GetIsBunbo() != 0 ? 1 : 0;
        SetChoicesFromCase(first->m_nCalcKind, first->m_nPonding, first->m_nJanbuType,
                           first->m_nShinJanbuType);
    }
    WriteChoices();
    SetQuakeButtons(m_nQuake);
    m_pKh->SetValue(first ? first->m_dKh : DVK_NODATA);
    UpdateControls();
    DisableFixedControls();
    // The Janbu analysis-type group starts hidden unless the first case already uses type 1; the Q
    // key can bring it up later.
    if (!first || first->m_nJanbuType != 1)
        ShowJanbuTypeGroup(FALSE);
    if (m_bSimpleMode) {
        for (int i = 0; i <= 5; ++i) {
            m_formulaGroup[i]->setEnabled(false);
            m_formulaGroup[i]->setChecked(false);
        }
        // With the buttons of formulas 0 to 5 cleared, any other starting method falls back to 6,
        // simplified Janbu. UpdateControls has to run again so that the derived kind and the
        // seismic limits follow the new button.
        if (m_nFormula != 6 && m_nFormula != 7) {
            CheckInGroup(m_formulaGroup, 6);
            UpdateControls();
        }
    }
}

// The reverse of DeriveSettings: turns the kind and subtypes stored in a case into button
// positions. A kind or subtype outside the known range sets all four positions to -1, which leaves
// those groups unchecked.
void CCalcSelectExpansionDlg::SetChoicesFromCase(int kind, int tansuiType, int janbuType, int shinJanbuType) {
    // Zero is the default for the groups that do not belong to the kind, so they show their first
    // button.
    m_nFormula = m_nTansui = m_nShinJanbu = m_nJanbu = 0;
    auto none = [this] { m_nFormula = m_nTansui = m_nShinJanbu = m_nJanbu = -1; };
    switch (kind) {
    case CALC_FELLENIUS:
        m_nFormula = 0;
        break;
    case CALC_PONDING:
        if (tansuiType >= 0 && tansuiType <= 5) {
            // The six ponding types come in pairs per formula, even for the standard water surface
            // and odd for fill dam. Type 3 gives formula 2 and ponding choice 2, and
            // DeriveSettings turns that pair back into type 3.
            static const int formulas[6] = {0, 0, 2, 2, 3, 3};
            m_nFormula = formulas[tansuiType];
            m_nTansui = tansuiType % 2 == 0 ? 1 : 2;
        } else {
            none();
        }
        break;
    case CALC_MOD_FELLENIUS:
        m_nFormula = 2;
        break;
    case CALC_FELLENIUS_RA:
        m_nFormula = 4;
        break;
    case CALC_BISHOP:
        m_nFormula = 5;
        break;
    case CALC_JANBU:
        m_nFormula = 6;
        m_nJanbu = janbuType == 1 ? 1 : 0;
        break;
    case CALC_SHIN_JANBU:
        if (shinJanbuType >= 0 && shinJanbuType <= 3) {
            m_nFormula = 7;
            m_nShinJanbu = shinJanbuType;
        } else {
            none();
        }
        break;
    case CALC_MOD_FELLENIUS_ROAD:
        m_nFormula = 3;
        break;
    case CALC_FELLENIUS_LAND:
        m_nFormula = 1;
        break;
    default:
        none();
        break;
    }
}

void CCalcSelectExpansionDlg::WriteChoices() {
    CheckInGroup(m_formulaGroup, m_nFormula);
    CheckInGroup(m_tansuiGroup, m_nTansui);
    CheckInGroup(m_shinGroup, m_nShinJanbu);
    CheckInGroup(m_bunboGroup, m_nBunbo);
    CheckInGroup(m_janbuGroup, m_nJanbu);
}

// Maps button positions to the kind and subtypes stored in a case. All outputs start at -1, and a
// subtype is filled in only for the method that uses it, so formula 6 with janbu 1 yields
// CALC_JANBU, Janbu type 1 and -1 for the other two.
void CCalcSelectExpansionDlg::DeriveSettings(int formula, int tansui, int janbu, int shinJanbu, int* kind,
                                             int* tansuiType, int* janbuType, int* shinJanbuType) {
    *kind = *tansuiType = *janbuType = *shinJanbuType = -1;
    // Kinds of the three Fellenius forms that take a ponding method: without, standard water surface,
    // fill dam; the ponding variants of kind 1 for the latter two.
    struct Ponding {
        int plain, variantStandard, variantFillDam;
    };
    // A ponding choice replaces the kind itself: formula 3 with choice 1 gives CALC_PONDING with
    // type 4, while choice 0 gives the plain road kind. Any choice outside 0 to 2 leaves the kind
    // at -1.
    auto ponding = [&](const Ponding& p) {
        if (tansui == 0) {
            *kind = p.plain;
        } else if (tansui == 1 || tansui == 2) {
            *kind = CALC_PONDING;
            *tansuiType = tansui == 1 ? p.variantStandard : p.variantFillDam;
        }
    };
    switch (formula) {
    case 0:
        ponding({CALC_FELLENIUS, 0, 1});
        break;
    case 1:
        *kind = CALC_FELLENIUS_LAND;
        break;
    case 2:
        ponding({CALC_MOD_FELLENIUS, 2, 3});
        break;
    case 3:
        ponding({CALC_MOD_FELLENIUS_ROAD, 4, 5});
        break;
    case 4:
        *kind = CALC_FELLENIUS_RA;
        break;
    case 5:
        *kind = CALC_BISHOP;
        break;
    case 6:
        *kind = CALC_JANBU;
        if (janbu == 0 || janbu == 1)
            *janbuType = janbu;
        break;
    case 7:
        *kind = CALC_SHIN_JANBU;
        if (shinJanbu >= 0 && shinJanbu <= 3)
            *shinJanbuType = shinJanbu;
        break;
    default:
        break;
    }
}

// Refreshes the choice members from the buttons and then derives the kind and subtypes, so values
// placed in those members beforehand do not survive the call.
void CCalcSelectExpansionDlg::ReadChoices() {
    m_nFormula = CheckedIndex(m_formulaGroup);
    m_nTansui = CheckedIndex(m_tansuiGroup);
    m_nShinJanbu = CheckedIndex(m_shinGroup);
    m_nBunbo = CheckedIndex(m_bunboGroup);
    m_nJanbu = CheckedIndex(m_janbuGroup);
    m_nQuake = GetQuakeButtons();
    DeriveSettings(m_nFormula, m_nTansui, m_nJanbu, m_nShinJanbu, &m_nCalcKind, &m_nTansuiType, &m_nJanbuType,
                   &m_nShinJanbuType);
}

// An unchecked group counts as mode 0, ordinary only, so the result is a valid mode index.
int CCalcSelectExpansionDlg::GetQuakeButtons() const {
    const int q = CheckedIndex(m_quakeGroup);
    return q < 0 ? 0 : q;
}

void CCalcSelectExpansionDlg::SetQuakeButtons(int quake) {
    CheckInGroup(m_quakeGroup, quake);
}

void CCalcSelectExpansionDlg::EnableKh(BOOL enable) {
    m_pKhCaption->setEnabled(enable);
    m_pKhLabel->setEnabled(enable);
    m_pKh->Enable(enable);
}

// Brings the seismic choice in line with the method. The standard water surface allows only mode
// 0; fill dam and formulas 5 to 7 do not allow seismic only, so mode 2 becomes 1. For example,
// formula 6 with mode 2 ends up as ordinary and seismic, with Kh enabled. The mode is corrected
// before the buttons are rewritten, so no disabled mode stays checked.
void CCalcSelectExpansionDlg::UpdateControls() {
    ReadChoices();
    const bool standard =
        m_nCalcKind == CALC_PONDING && (m_nTansuiType == 0 || m_nTansuiType == 2 || m_nTansuiType == 4);
    const bool fillDam =
        m_nCalcKind == CALC_PONDING && (m_nTansuiType == 1 || m_nTansuiType == 3 || m_nTansuiType == 5);
    const bool nonLinear = m_nFormula >= 5 && m_nFormula <= 7;
    if (standard)
        m_nQuake = 0;
    if ((fillDam || nonLinear) && m_nQuake == 2)
        m_nQuake = 1;
    // Index 1 is ordinary and seismic, index 2 seismic only; mode 0 stays available for every
    // method.
    m_quakeGroup[1]->setEnabled(!standard);
    m_quakeGroup[2]->setEnabled(!standard && !fillDam && !nonLinear);
    SetQuakeButtons(m_nQuake);
    EnableKh(m_nQuake != 0);
    DisableFixedControls();
}

// Locks the Bishop, Janbu and SHIN-Janbu methods, the three analysis-type groups and the
// special-conditions button. Locking leaves the checks alone, so a locked method read from a case
// is still reported by ReadChoices.
void CCalcSelectExpansionDlg::DisableFixedControls() {
    for (int i = 5; i <= 7; ++i)
        m_formulaGroup[i]->setEnabled(false);
    // The buttons are disabled one by one besides their frame because Qt keeps an explicitly
    // disabled child disabled even if its parent is enabled again.
    for (QGroupBox* frame : {m_pTansuiFrame, m_pJanbuFrame, m_pShinFrame}) {
        frame->setEnabled(false);
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
            b->setEnabled(false);
    }
    m_pSpecial->setEnabled(false);
    // Ponding goes back to its first button, so the next ReadChoices derives a kind without
    // ponding. UpdateControls calls this last, after the seismic limits were worked out from the
    // ponding type it had read.
    CheckInGroup(m_tansuiGroup, 0);
    m_nTansuiType = -1;
}

// Hiding the group also returns its choice to the normal calculation, so no invisible type 1
// reaches the cases. Showing it leaves the choice as it is.
void CCalcSelectExpansionDlg::ShowJanbuTypeGroup(BOOL show) {
    m_pJanbuFrame->setVisible(show);
    if (!show) {
        m_nJanbuType = 0;
        CheckInGroup(m_janbuGroup, 0);
    }
}

bool CCalcSelectExpansionDlg::IsJanbuTypeGroupShown() const {
    // isHidden looks at the group's own flag; isVisible would also be false whenever the dialog
    // itself is not on screen.
    return !m_pJanbuFrame->isHidden();
}

// Does the work of a click and can be called directly with an id. An id that is unknown or belongs
// to none of the radio groups has no effect.
void CCalcSelectExpansionDlg::ClickButton(int id) {
    QAbstractButton* button = Button(id);
    if (!button)
        return;
    // A radio button that is not auto-exclusive toggles, so clicking the checked one would clear
    // it. Setting the whole group checks it again and leaves one choice.
    auto click = [button](const std::vector<QAbstractButton*>& group) {
        for (QAbstractButton* b : group)
            b->setChecked(b == button);
    };
    for (const auto* group : {&m_formulaGroup, &m_tansuiGroup, &m_janbuGroup, &m_shinGroup, &m_quakeGroup}) {
        if (std::find(group->begin(), group->end(), button) != group->end()) {
            // a method button also clears the disabled Bishop, Janbu and SHIN-Janbu buttons
            click(*group);
            UpdateControls();
            return;
        }
    }
    // The form of the resisting force affects no other control, so this group is switched without
    // UpdateControls.
    if (std::find(m_bunboGroup.begin(), m_bunboGroup.end(), button) != m_bunboGroup.end())
        click(m_bunboGroup);
}

// Writes the current choices into every case and returns 1, or returns 0 with a message before
// touching any case when Kh is unusable.
int CCalcSelectExpansionDlg::ApplyToCases() {
    const QString caption = windowTitle();
    ReadChoices();
    const double kh = m_pKh->GetValue();
    // Kh matters only when a seismic mode is chosen; in mode 0 it is stored unchecked. The negated
    // comparison also refuses a NaN, which a plain kh <= DVK_NODATA would let through.
    if (m_nQuake != 0 && !(kh > DVK_NODATA)) {
        DvkMessageBox(QStringLiteral("%1の値が不正です").arg(kKhCaption), caption, MB_OK | MB_ICONWARNING);
        m_pKh->setFocus();
        return 0;
    }
    for (int i = 0; m_pCases && i < m_pCases->GetSize(); ++i) {
        // The comparison has to come before the assignments. The flag is only ever raised here, so
        // one differing case is enough for the caller to mark the site as modified.
        CCase* c = m_pCases->GetCase(i);
        if (c->m_nCalcKind != m_nCalcKind || (c->GetIsBunbo() != 0) != (m_nBunbo != 0) ||
            c->GetQuake() != m_nQuake || c->m_dKh != kh || c->m_nPonding != m_nTansuiType ||
            c->m_nJanbuType != m_nJanbuType || c->m_nShinJanbuType != m_nShinJanbuType)
            m_bCasesChanged = true;
        c->m_nCalcKind = m_nCalcKind;
        c->SetIsBunbo(m_nBunbo != 0);
        c->SetQuake(m_nQuake);
        c->m_dKh = kh;
        c->m_nPonding = m_nTansuiType;
        c->m_nJanbuType = m_nJanbuType;
        c->m_nShinJanbuType = m_nShinJanbuType;
    }
    return 1;
}

// Returns 1 at the first case the driver accepts; the others may still be uncalculable. The driver
// is built from the case itself, so ApplyToCases must have written the new settings first. If no
// case passes, a message chosen by the kind names the missing condition and 0 is returned.
int CCalcSelectExpansionDlg::CheckCalculable() {
    for (int i = 0; m_pCases && i < m_pCases->GetSize(); ++i) {
        auto driver = std::make_unique<CCalcDriver>();
        driver->CreateCalc(m_pCases->GetCase(i));
        driver->SetDataPtr(m_pCases->GetCase(i), m_pConditionList);
        if (driver->CheckCaseParams() != 0)
            return 1;
    }
    const QString caption =
        CCalcDriver::CalcNameFromID(m_nCalcKind, m_nTansuiType, m_nJanbuType, m_nShinJanbuType);
    QString text;
    switch (m_nCalcKind) {
    case CALC_FELLENIUS_RA:
        text = QStringLiteral(
                   "計算可能なケースがありません。\n%1ではすべり面が「円弧－直線－円弧」で構成されているケー"
                   "スのみが計算対象となります。")
                   .arg(QStringLiteral("Fellenius法(R/a補正)"));
        break;
    case CALC_BISHOP:
        text = QStringLiteral(
                   "計算可能なケースがありません。\n%1ではすべり面が「単円弧」で構成されているケースのみが計"
                   "算対象となります。")
                   .arg(QStringLiteral("簡易Bishop法"));
        break;
    case CALC_SHIN_JANBU:
        // Types 2 and 3 ask for the wall setting of the depression zone, types 0 and 1 for the
        // head crack.
        text = (m_nShinJanbuType == 2 || m_nShinJanbuType == 3
                    ? QStringLiteral(
                          "陥没帯下流壁の設定がされているケースがありません。\n設定を行うには[%1]ボタンをク"
                          "リックします。")
                    : QStringLiteral(
                          "冠頭部亀裂の設定がされているケースがありません。\n設定を行うには[%1]ボタンをクリ"
                          "ックします。"))
                   .arg(kSpecialCaption);
        break;
    default:
        text = QStringLiteral("計算可能なケースがありません。");
        break;
    }
    DvkMessageBox(text, caption, MB_OK | MB_ICONWARNING);
    return 0;
}

// Each check can stop the calculation and leave the dialog open, but the settings already written
// by ApplyToCases stay in the cases.
void CCalcSelectExpansionDlg::OnCalc() {
    if (!ApplyToCases())
        return;
    if (!CheckCalculable())
        return;
    const double gammaW = CCase::GetGanmaW();
    // In SI units water weighs about 9.8 kN/m3, so a value such as 1.0 points to the older tf/m3
    // figure and is refused. Both limits are exclusive: 0.0 and 2.0 pass.
    if (CUnitFilter::m_bSIUnit && gammaW > 0.0 && gammaW < 2.0) {
        AfxMessageBox(
            QStringLiteral("水の単位体積重量が γw=%1(kN/m3) と設定されています。\n")
                    .arg(QString::number(gammaW, 'f', 3)) +
                QStringLiteral("設定を変更するには、メニューの「設定」-「計算条件」を選択してください。"),
            MB_OK | MB_ICONWARNING);
        return;
    }
    // Reset only after all checks have passed, so a refused calculation leaves these ids alone.
    for (int i = 0; m_pCases && i < m_pCases->GetSize(); ++i)
        m_pCases->GetCase(i)->SetCFID(-1);
    // Must be set before done, since DoModalStep returns this member and not the dialog's result
    // code.
    m_nNextStep = 1;
    done(IDOK);
}

// Closing keeps the choices: they are written into the cases as for a calculation, and an invalid
// Kh in a seismic mode keeps the dialog open.
void CCalcSelectExpansionDlg::OnCancel() {
    if (!ApplyToCases())
        return;
    m_nNextStep = -1;
    // The base version is named explicitly because the override of reject calls OnCancel, and a
    // plain reject() would recurse without end.
    QDialog::reject();
}

void CCalcSelectExpansionDlg::reject() {
    OnCancel();
}

// Returns false for Q as well, so keyPressEvent still passes every key on to QDialog, which
// handles Escape.
bool CCalcSelectExpansionDlg::PreTranslateKey(int key) {
    if (key == Qt::Key_Q)
        ShowJanbuTypeGroup(!IsJanbuTypeGroupShown());
    return false;
}

void CCalcSelectExpansionDlg::keyPressEvent(QKeyEvent* event) {
    if (!PreTranslateKey(event->key()))
        QDialog::keyPressEvent(event);
}

bool CCalcSelectExpansionDlg::eventFilter(QObject* watched, QEvent* event) {
    // Q typed into the Kh edit is no number: it only toggles the group there.
    if (watched == m_pKh && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Q) {
        // Swallowing the event keeps it from reaching keyPressEvent, so the toggle is called here
        // and happens once per key press.
        PreTranslateKey(Qt::Key_Q);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
