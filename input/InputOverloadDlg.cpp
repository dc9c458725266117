/*
 * Edits the current overload in a pane without an OK button: changes reach the load as they are
 * made. Load looks the load up afresh for each operation; ShowLoad copies it into the controls,
 * and the handlers copy back, either everything through Commit or the one value that changed. The
 * main frame is then told, so that it can follow. m_bEnabled, the kind and the direction together
 * decide which controls can be used, by way of ApplyKindLabels and ApplyAngleRule. The second
 * class is a help dialog whose pictures are painted in code.
 */
#include "InputOverloadDlg.h"

#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "InputHost.h"
#include "InputOverloadWakuDlg.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <tuple>

namespace {

constexpr int kLoadDigits = 32; // value class of distributed loads

// Every number edit of the pane uses DVK_NODATA as its empty value. ShowEmpty sets that number to
// blank an edit, and OnWakuAid tests the stored range for missing values.
CZ_Edit* NewEdit(QWidget* parent, int decimals, double min, double max) {
    auto* edit = new CZ_Edit(parent);
    edit->SetFormat(CZ_Edit::TypeReal, decimals, min, max);
    edit->SetEmptyValue(DVK_NODATA);
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

CInputOverloadDlg::CInputOverloadDlg(QWidget* parent) : QWidget(parent) {
    InstallEnterMovesFocus(this);
    auto* top = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new CZ_Label(QStringLiteral("荷重名"), this));
    m_pNameEdit = new QLineEdit(this);
    nameRow->addWidget(m_pNameEdit);
    m_pHint = new QPushButton(this);
    m_pHint->setIcon(QIcon(CRefOverloadDlg::Picture(0)));
    // The picture is wide: at the default icon size it shrinks to an empty-looking square.
    m_pHint->setIconSize(QSize(66, 27));
    m_pHint->setToolTip(QStringLiteral("Hint"));
    nameRow->addWidget(m_pHint);
    top->addLayout(nameRow);

    auto* flags = new QHBoxLayout;
    auto* state = new QGroupBox(QStringLiteral("載荷条件"), this);
    auto* stateLayout = new QVBoxLayout(state);
    m_pOrdinary = new QCheckBox(QStringLiteral("常時"), state);
    m_pSeismic = new QCheckBox(QStringLiteral("地震時"), state);
    stateLayout->addWidget(m_pOrdinary);
    stateLayout->addWidget(m_pSeismic);
    auto* kind = new QGroupBox(QStringLiteral("種類選択"), this);
    auto* kindLayout = new QVBoxLayout(kind);
    m_pKind[0] = new QRadioButton(QStringLiteral("分布荷重"), kind);
    m_pKind[1] = new QRadioButton(QStringLiteral("集中荷重"), kind);
    kindLayout->addWidget(m_pKind[0]);
    kindLayout->addWidget(m_pKind[1]);
    auto* formula = new QGroupBox(QStringLiteral("算出式"), this);
    auto* formulaLayout = new QVBoxLayout(formula);
    m_pAddResisting = new QCheckBox(QStringLiteral("抵抗力に加算"), formula);
    m_pAddSliding = new QCheckBox(QStringLiteral("滑動力に加算"), formula);
    formulaLayout->addWidget(m_pAddResisting);
    formulaLayout->addWidget(m_pAddSliding);
    flags->addWidget(state);
    flags->addWidget(kind);
    flags->addWidget(formula);
    top->addLayout(flags);

    auto* values = new QGridLayout;
    m_pLabelX = new CZ_Label(this);
    m_pEditX1 = NewEdit(this, 3, -999.999, 9999.999);
    // This label has two uses: ApplyKindLabels makes it the tilde between the ends of a range, or
    // the unit behind the single X of a point load.
    m_pTilde1 = new CZ_Label(this);
    m_pEditX2 = NewEdit(this, 3, -9999999.9, 9999999.9);
    m_pUnitX2 = new CZ_Label(QStringLiteral("(m)"), this);
    m_pLabelQ = new CZ_Label(this);
    m_pEditQ1 = NewEdit(this, 2, 0.0, 99999.9);
    m_pTilde2 = new CZ_Label(QStringLiteral("～"), this);
    m_pEditQ2 = NewEdit(this, 2, -9999999.9, 9999999.9);
    m_pUnitQ = new CZ_Label(this);
    m_pUnitQc = new CZ_Label(this);
    values->addWidget(m_pLabelX, 0, 0);
    values->addWidget(m_pEditX1, 0, 1);
    values->addWidget(m_pTilde1, 0, 2);
    values->addWidget(m_pEditX2, 0, 3);
    values->addWidget(m_pUnitX2, 0, 4);
    values->addWidget(m_pLabelQ, 1, 0);
    values->addWidget(m_pEditQ1, 1, 1);
    values->addWidget(m_pTilde2, 1, 2);
    // Shares grid cell (1, 2) with the tilde above. ApplyKindLabels shows exactly one of the two,
    // depending on the kind.
    values->addWidget(m_pUnitQc, 1, 2);
    values->addWidget(m_pEditQ2, 1, 3);
    values->addWidget(m_pUnitQ, 1, 4);
    values->setColumnStretch(5, 1);
    top->addLayout(values);

    auto* angle = new QGroupBox(QStringLiteral("荷重角度"), this);
    auto* angleLayout = new QGridLayout(angle);
    const QString dirCaptions[4] = {QStringLiteral("鉛直"), QStringLiteral("右方向"),
                                    QStringLiteral("左方向"), QStringLiteral("角度入力")};
    auto* dirGroup = new QButtonGroup(this);
    // The loop index is also the button's group ID and the number stored in m_nDirection, so the
    // captions must keep this order. d / 2 and d % 2 give two rows of two: d = 3 lands at (1, 1),
    // next to the angle edit at (1, 2).
    for (int d = 0; d < 4; ++d) {
        m_pDirection[d] = new QRadioButton(dirCaptions[d], angle);
        dirGroup->addButton(m_pDirection[d], d);
        angleLayout->addWidget(m_pDirection[d], d / 2, d % 2);
    }
    m_pEditAngle = NewEdit(angle, 1, -180.0, 180.0);
    angleLayout->addWidget(m_pEditAngle, 1, 2);
    top->addWidget(angle);

    m_pAid = new QPushButton(QStringLiteral("のり枠重量の入力補助"), this);
    m_pAidNote = new QLabel(QStringLiteral("※現在選択されている地形に対して、のり枠重量を求めます。"), this);
    m_pAidNote->setWordWrap(true);
    top->addWidget(m_pAid);
    top->addWidget(m_pAidNote);
    top->addStretch();

    auto* kindGroup = new QButtonGroup(this);
    kindGroup->addButton(m_pKind[0], 0);
    kindGroup->addButton(m_pKind[1], 1);
    m_pKind[0]->setChecked(true);
    m_pDirection[0]->setChecked(true);

    // textEdited fires for typing only, not for setText, so m_bNameChanged marks a name the user
    // has typed but not yet committed.
    connect(m_pNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_strName = text;
        m_bNameChanged = true;
    });
    connect(m_pNameEdit, &QLineEdit::editingFinished, this, [this] { OnNameKillFocus(); });
    connect(m_pEditX1, &CZ_Edit::valueChanged, this, [this] { OnChangeX1(); });
    connect(m_pEditX2, &CZ_Edit::valueChanged, this, [this] { OnChangeX2(); });
    connect(m_pEditQ1, &CZ_Edit::valueChanged, this, [this] { OnChangeQ(); });
    connect(m_pEditQ2, &CZ_Edit::valueChanged, this, [this] { OnChangeQ(); });
    connect(m_pEditAngle, &CZ_Edit::valueChanged, this, [this] { OnChangeAngle(); });
    // The buttons use clicked, which setChecked does not emit. ShowLoad can therefore set them
    // without writing back to the load.
    connect(m_pKind[0], &QRadioButton::clicked, this, [this] { OnBunpu(); });
    connect(m_pKind[1], &QRadioButton::clicked, this, [this] { OnSyutyu(); });
    for (int d = 0; d < 4; ++d)
        connect(m_pDirection[d], &QRadioButton::clicked, this, [this, d] { OnDirection(d); });
    connect(m_pOrdinary, &QCheckBox::clicked, this, [this] { OnOrdinary(); });
    connect(m_pSeismic, &QCheckBox::clicked, this, [this] { OnSeismic(); });
    connect(m_pAddSliding, &QCheckBox::clicked, this, [this] { OnAddSliding(); });
    connect(m_pAddResisting, &QCheckBox::clicked, this, [this] { OnAddResisting(); });
    connect(m_pHint, &QPushButton::clicked, this, [this] { OnHint(); });
    connect(m_pAid, &QPushButton::clicked, this, [this] { OnWakuAid(); });
}

CInputOverloadDlg::~CInputOverloadDlg() = default;

// Gives null without a list, without an editable overload, or if the shape has another type.
// Callers have to check it, and they do not keep the pointer between operations.
CSpOverLoad* CInputOverloadDlg::Load() const {
    CConditionList* list = InputConditionList();
    return list ? dynamic_cast<CSpOverLoad*>(list->GetEditableShape(SHAPE_OVERLOAD)) : nullptr;
}

// Picks the ground the load is drawn on. With an active case outside the input screen it is that
// case's active topography; otherwise it is the one being edited in the list. The result may be
// null.
CShape* CInputOverloadDlg::DrawTopography() const {
    CConditionList* list = InputConditionList();
    if (!list)
        return nullptr;
    CCase* active = InputHost().activeCase ? InputHost().activeCase() : nullptr;
    const bool inputScreen = InputHost().inputScreenActive && InputHost().inputScreenActive();
    if (!active || inputScreen)
        return list->GetEditableShape(SHAPE_TOPOGRAPH);
    return active->GetActiveShape(SHAPE_TOPOGRAPH, list);
}

void CInputOverloadDlg::LayAlongTopography(CSpOverLoad* load) const {
    // A range is drawn along the ground, a point load at one point: the kind decides the shape.
    if (CShape* topography = DrawTopography())
        load->SetDrawingData(topography, 0);
}

// Marks the site modified without comparing values, unlike Commit. It is meant for handlers that
// have just stored one particular change.
void CInputOverloadDlg::Changed() {
    MarkSiteModified();
    SendInputChanged();
}

// ---------------------------------------------------------------------------------------------
// Pane operations

void CInputOverloadDlg::OnInitDialog() {
    // The next point picked in the view goes to X1.
    m_bPick = 1;
    if (const CSpOverLoad* load = Load()) {
        ShowLoad(load);
        EnableInput(true);
    } else {
        ShowEmpty();
        EnableInput(false);
    }
    // EnableInput applies both rules only when enabling, so an empty pane needs them here to get
    // its captions and visibility.
    ApplyKindLabels();
    ApplyAngleRule();
}

void CInputOverloadDlg::UpdateGrid() {
    // The number of decimals for the load values comes from the unit filter, so it is renewed
    // before the values are shown.
    const int digits = CUnitFilter::ValidDigit(kLoadDigits);
    m_pEditQ1->SetDecimals(digits);
    m_pEditQ2->SetDecimals(digits);
    const CSpOverLoad* load = Load();
    if (!load) {
        ShowEmpty();
        EnableInput(false);
        return;
    }
    ShowLoad(load);
    const bool hasCase = InputHost().activeCase && InputHost().activeCase();
    // With a case open, the pane is editable on the input screen only. Without a case the enabled
    // state stays as it was and just the labels are renewed for the kind shown.
    if (hasCase)
        EnableInput(InputHost().inputScreenActive && InputHost().inputScreenActive());
    else
        ApplyKindLabels();
}

void CInputOverloadDlg::ShowLoad(const CSpOverLoad* load) {
    m_strName = load->GetName();
    m_pNameEdit->setText(m_strName);
    m_pEditX1->SetValue(load->m_dX1);
    m_pEditX2->SetValue(load->m_dX2);
    m_pEditQ1->SetValue(load->m_dQ1);
    m_pEditQ2->SetValue(load->m_dQ2);
    m_pEditAngle->SetValue(load->m_dAngle);
    // Unexpected numbers fall back to the first choice: a kind other than 1 shows as distributed,
    // and a direction outside 0 to 3, such as 5, as vertical. An index beyond the four buttons is
    // never used.
    m_pKind[load->m_nKind == 1 ? 1 : 0]->setChecked(true);
    m_pDirection[load->m_nDirection >= 0 && load->m_nDirection <= 3 ? load->m_nDirection : 0]->setChecked(
        true);
    m_pOrdinary->setChecked(load->m_bOrdinary != 0);
    m_pSeismic->setChecked(load->m_bSeismic != 0);
    m_pAddSliding->setChecked(load->m_bAddSliding != 0);
    m_pAddResisting->setChecked(load->m_bAddResisting != 0);
}

void CInputOverloadDlg::ShowEmpty() {
    m_strName.clear();
    m_pNameEdit->clear();
    for (CZ_Edit* edit : {m_pEditX1, m_pEditX2, m_pEditQ1, m_pEditQ2, m_pEditAngle})
        edit->SetValue(DVK_NODATA);
    // An exclusive group always keeps one button checked, so the radio buttons return to their
    // first choice, while the check boxes can all be cleared.
    m_pKind[0]->setChecked(true);
    m_pDirection[0]->setChecked(true);
    for (QCheckBox* check : {m_pOrdinary, m_pSeismic, m_pAddSliding, m_pAddResisting})
        check->setChecked(false);
}

// Takes a point picked in the view and uses its x only. For a distributed load the picks
// alternate: the first at x = 12.5 fills X1 and clears m_bPick, the next at x = 30 fills X2 and
// sets it again. A point load has a single position, so each pick goes to X1. Returns 0 when there
// is no load or no point.
int CInputOverloadDlg::SetPoint(const CDPoint* pt) {
    CSpOverLoad* load = Load();
    if (!load || !pt)
        return 0;
    if (m_bPick || m_pKind[1]->isChecked())
        m_pEditX1->SetValue(pt->x);
    else
        m_pEditX2->SetValue(pt->x);
    // Toggled after the value is set, because OnChangeX1 and OnChangeX2 assign m_bPick themselves
    // if the edit reports the change.
    m_bPick = !m_bPick;
    Commit();
    return 1;
}

// Stores the shape's kind and index, which OnNameKillFocus later passes to RenameShape. This
// m_nKind is the kind of shape, not the load's m_nKind of distributed or point. An index of -1
// keeps the present one.
void CInputOverloadDlg::SetShapeName(const QString& name, int kind, int index) {
    m_strName = name;
    m_pNameEdit->setText(name);
    m_nKind = kind;
    if (index != -1)
        m_nIndex = index;
}

void CInputOverloadDlg::EnableInput(bool enable) {
    // Must be set before the two rules run below, as both read it.
    m_bEnabled = enable;
    QWidget* controls[] = {m_pNameEdit,  m_pEditX1,  m_pEditX2,     m_pEditQ1,      m_pEditQ2,
                           m_pEditAngle, m_pAid,     m_pAidNote,    m_pKind[0],     m_pKind[1],
                           m_pOrdinary,  m_pSeismic, m_pAddSliding, m_pAddResisting};
    for (QWidget* w : controls)
        w->setEnabled(enable);
    for (QRadioButton* r : m_pDirection)
        r->setEnabled(enable);
    // The loops above switch everything on, including controls that do not suit the kind. The
    // rules then take back the direction buttons or the aid, and the angle edit. The hint button
    // is not in the list and stays usable in a disabled pane.
    if (enable) {
        ApplyKindLabels();
        ApplyAngleRule();
    }
}

void CInputOverloadDlg::ClearInput() {
    // Resets only the pick order; the values in the controls stay.
    m_bPick = 1;
}

void CInputOverloadDlg::SetUnit(bool bSI) {
    m_pUnitQ->SetCaption(bSI ? QStringLiteral("(kN/m{^2})") : QStringLiteral("(tf/m{^2})"));
    m_pUnitQc->SetCaption(bSI ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)"));
    // A change of unit can change the decimals and the values shown, so the load is displayed
    // again.
    UpdateGrid();
}

void CInputOverloadDlg::ApplyKindLabels() {
    // Reads the radio button rather than the load, so it also works with no load and before a
    // handler has stored the new kind.
    const bool bunpu = !m_pKind[1]->isChecked();
    m_pLabelX->SetCaption(bunpu ? QStringLiteral("作用範囲  X =") : QStringLiteral("作用点     X ="));
    m_pTilde1->SetCaption(bunpu ? QStringLiteral("～") : QStringLiteral("(m)"));
    m_pLabelQ->SetCaption(bunpu ? QStringLiteral("分布荷重  q =") : QStringLiteral("集中荷重  Q ="));
    for (QWidget* w : std::initializer_list<QWidget*>{m_pEditX2, m_pUnitX2, m_pTilde2, m_pEditQ2, m_pUnitQ})
        w->setVisible(bunpu);
    m_pUnitQc->setVisible(!bunpu);
    // A distributed load has no choice of direction, and the aid computes a distributed load, so
    // the two are enabled for opposite kinds.
    for (QRadioButton* r : m_pDirection)
        r->setEnabled(m_bEnabled && !bunpu);
    m_pAid->setEnabled(m_bEnabled && bunpu);
    m_pAidNote->setEnabled(m_bEnabled && bunpu);
}

void CInputOverloadDlg::ApplyAngleRule() {
    // The angle can be typed only with the fourth direction, angle input. Call this after the
    // checked direction or m_bEnabled changes.
    m_pEditAngle->setEnabled(m_bEnabled && m_pDirection[3]->isChecked());
}

int CInputOverloadDlg::CheckedDirection() const {
    for (int d = 0; d < 4; ++d)
        if (m_pDirection[d]->isChecked())
            return d;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Changes

void CInputOverloadDlg::Commit() {
    // Copies all controls into the load, whichever of them changed. The handlers of X and q, a
    // picked point and leaving the name edit all end here.
    CSpOverLoad* load = Load();
    if (!load)
        return;
    // Leaving the name edit commits too: only a real change makes the site modified.
    const auto state = [load] {
        return std::make_tuple(load->GetName(), load->m_dX1, load->m_dX2, load->m_dQ1, load->m_dQ2,
                               load->m_nKind, load->m_nDirection, load->m_dAngle, load->m_bOrdinary,
                               load->m_bSeismic, load->m_bAddSliding, load->m_bAddResisting);
    };
    // The snapshot holds copies of the values, so it can be compared after the load has been
    // overwritten. A field added to the load and edited here must join the tuple, or its change
    // will not mark the site modified.
    const auto before = state();
    // A name being typed is stored only by the rename when the edit is left, so that an empty or
    // duplicate name never reaches the load.
    if (!m_bNameChanged && !m_pNameEdit->text().isEmpty())
        load->SetName(m_pNameEdit->text());
    load->m_dX1 = m_pEditX1->GetValue();
    load->m_dX2 = m_pEditX2->GetValue();
    load->m_dQ1 = m_pEditQ1->GetValue();
    load->m_dQ2 = m_pEditQ2->GetValue();
    load->m_nKind = m_pKind[1]->isChecked() ? 1 : 0;
    load->m_nDirection = CheckedDirection();
    load->m_dAngle = m_pEditAngle->GetValue();
    load->m_bOrdinary = m_pOrdinary->isChecked() ? 1 : 0;
    load->m_bSeismic = m_pSeismic->isChecked() ? 1 : 0;
    load->m_bAddSliding = m_pAddSliding->isChecked() ? 1 : 0;
    load->m_bAddResisting = m_pAddResisting->isChecked() ? 1 : 0;
    // Comes after the new range and kind are stored, because the drawing data depends on them.
    LayAlongTopography(load);
    if (state() != before)
        MarkSiteModified();
    // Sent even if nothing differs; only the modified mark depends on the comparison.
    SendInputChanged();
}

void CInputOverloadDlg::OnChangeX1() {
    // Typing in an X edit also directs the next picked point: after X1 it goes to X1, after X2 to
    // X2.
    m_bPick = 1;
    Commit();
}

void CInputOverloadDlg::OnChangeX2() {
    m_bPick = 0;
    Commit();
}

void CInputOverloadDlg::OnChangeQ() {
    Commit();
}

// With no typed name this is an ordinary Commit. Otherwise the name takes the separate way through
// RenameShape, which lets the list correct it and informs the main frame.
void CInputOverloadDlg::OnNameKillFocus() {
    if (!m_bNameChanged) {
        Commit();
        return;
    }
    CSpOverLoad* load = Load();
    if (!load || !DrawTopography())
        return;
    m_strName = m_pNameEdit->text();
    // m_bNameChanged stays set after the message, so Commit goes on ignoring the edit and the load
    // keeps its former name until a usable one is entered.
    if (m_strName.isEmpty()) {
        AfxMessageBox(QStringLiteral("荷重名を入力してください"));
        return;
    }
    m_strName = RenameShape(load, m_strName, m_nKind, m_nIndex);
    // Shows the name the list settled on, which may differ from the typed one.
    m_pNameEdit->setText(m_strName);
    m_bNameChanged = false;
}

void CInputOverloadDlg::OnBunpu() {
    CSpOverLoad* load = Load();
    if (!load)
        return;
    load->m_nKind = 0;
    // Direction goes back to vertical, as its buttons are disabled for this kind. It has to happen
    // before ApplyAngleRule, which would otherwise leave the angle edit enabled after angle input.
    m_pDirection[0]->setChecked(true);
    load->m_nDirection = 0;
    ApplyKindLabels();
    ApplyAngleRule();
    LayAlongTopography(load);
    Changed();
}

void CInputOverloadDlg::OnSyutyu() {
    CSpOverLoad* load = Load();
    if (!load)
        return;
    ApplyKindLabels();
    // Stored before the drawing data is renewed, because the kind decides the shape drawn. The
    // direction is left as it is and becomes selectable.
    load->m_nKind = 1;
    LayAlongTopography(load);
    Changed();
}

void CInputOverloadDlg::OnDirection(int direction) {
    CSpOverLoad* load = Load();
    if (!load)
        return;
    ApplyAngleRule();
    // The direction is the button's index, 0 to 3. The drawing data is not renewed here, only the
    // stored number.
    load->m_nDirection = direction;
    Changed();
}

void CInputOverloadDlg::OnChangeAngle() {
    CSpOverLoad* load = Load();
    if (!load)
        return;
    // Writes the angle alone, so typing it does not touch the other values.
    load->m_dAngle = m_pEditAngle->GetValue();
    Changed();
}

// Keeps at least one of two flags on. With ordinary on and seismic off, unticking ordinary sets
// its flag to 0, finds the other box off, and so sets the seismic flag to 1 and ticks its box. If
// the other box is already on, only the changed flag is written. setChecked emits no clicked, so
// the partner's handler does not run in turn.
void CInputOverloadDlg::KeepOneOn(QCheckBox* changed, QCheckBox* other, int& changedFlag, int& otherFlag) {
    changedFlag = changed->isChecked() ? 1 : 0;
    if (!changedFlag && !other->isChecked()) {
        otherFlag = 1;
        other->setChecked(true);
    }
}

void CInputOverloadDlg::OnOrdinary() {
    if (CSpOverLoad* load = Load()) {
        KeepOneOn(m_pOrdinary, m_pSeismic, load->m_bOrdinary, load->m_bSeismic);
        Changed();
    }
}

void CInputOverloadDlg::OnSeismic() {
    if (CSpOverLoad* load = Load()) {
        // The same pair as in OnOrdinary with the roles swapped: the box that was clicked always
        // comes first, in both the boxes and the flags.
        KeepOneOn(m_pSeismic, m_pOrdinary, load->m_bSeismic, load->m_bOrdinary);
        Changed();
    }
}

void CInputOverloadDlg::OnAddSliding() {
    if (CSpOverLoad* load = Load()) {
        // The two formula flags form a pair of their own, so a load always counts on at least one
        // side after a click.
        KeepOneOn(m_pAddSliding, m_pAddResisting, load->m_bAddSliding, load->m_bAddResisting);
        Changed();
    }
}

void CInputOverloadDlg::OnAddResisting() {
    if (CSpOverLoad* load = Load()) {
        KeepOneOn(m_pAddResisting, m_pAddSliding, load->m_bAddResisting, load->m_bAddSliding);
        Changed();
    }
}

void CInputOverloadDlg::OnHint() {
    CRefOverloadDlg dlg(this);
    // Goes through the host's hook, so a test can answer it without a window.
    RunModalDialog(&dlg);
}

void CInputOverloadDlg::OnWakuAid() {
    CSpOverLoad* load = Load();
    if (!load)
        return;
    // Brings the load up to date with the edits, since the checks below and the aid dialog read
    // the load and not the controls.
    Commit();
    if (!isvalids(load->m_dX1) || !isvalids(load->m_dX2)) {
        AfxMessageBox(QStringLiteral("のり枠荷重のかかる作用範囲 X をあらかじめ入力してください。"));
        return;
    }
    // The aid divides by the width of the range: a range of no width has no load per slice width.
    if (load->m_dX1 == load->m_dX2) {
        AfxMessageBox(QStringLiteral("のり枠荷重のかかる作用範囲 X の始点と終点が同じです。"));
        return;
    }
    // The list cannot be null here, as Load has just found the load in it. The aid uses the
    // topography being edited, even where the load is drawn on a case's topography. It may be
    // missing, and then an empty name is passed.
    CShape* topography = InputConditionList()->GetEditableShape(SHAPE_TOPOGRAPH);
    CInputOverloadWakuDlg dlg(this);
    dlg.SetView(InputHost().activeCaseView ? InputHost().activeCaseView() : nullptr);
    dlg.SetLoad(load, topography ? topography->GetName() : QString());
    // The base shape is set only while the dialog runs and cleared on either result, so the load
    // keeps no pointer to the topography afterwards.
    load->m_pBaseShape = topography;
    const int result = dlg.DoModal();
    load->m_pBaseShape = nullptr;
    // The edits must take over the load's new values before the final Commit, which copies the
    // edits into the load and would otherwise restore the old ones. After a cancel that same
    // Commit puts back the values shown in the pane.
    if (result == IDOK && isvalids(dlg.GetQ())) {
        m_pEditQ1->SetValue(load->m_dQ1);
        m_pEditQ2->SetValue(load->m_dQ2);
    }
    Commit();
}

// ---------------------------------------------------------------------------------------------
// CRefOverloadDlg

CRefOverloadDlg::CRefOverloadDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("荷重の説明"));
    InstallEnterMovesFocus(this);
    auto* layout = new QVBoxLayout(this);
    // Builds a picture with an optional centred caption below it. Pictures 0 and 1 are the wide
    // ones without a caption, and 2 + d is the small one for direction d.
    auto picture = [this](int which, const QString& caption) {
        auto* box = new QWidget(this);
        auto* v = new QVBoxLayout(box);
        auto* pic = new QLabel(box);
        pic->setPixmap(Picture(which));
        v->addWidget(pic);
        if (!caption.isEmpty())
            v->addWidget(new QLabel(caption, box), 0, Qt::AlignHCenter);
        return box;
    };
    auto* bunpu = new QGroupBox(QStringLiteral("分布荷重"), this);
    auto* bunpuLayout = new QHBoxLayout(bunpu);
    bunpuLayout->addWidget(picture(0, QString()));
    auto* syutyu = new QGroupBox(QStringLiteral("集中荷重"), this);
    auto* syutyuLayout = new QGridLayout(syutyu);
    syutyuLayout->addWidget(picture(1, QString()), 0, 0, 1, 4);
    const QString captions[4] = {QStringLiteral("鉛直"), QStringLiteral("右方向"), QStringLiteral("左方向"),
                                 QStringLiteral("角度入力")};
    for (int d = 0; d < 4; ++d)
        syutyuLayout->addWidget(picture(2 + d, captions[d]), 1, d);
    layout->addWidget(bunpu);
    layout->addWidget(syutyu);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void CRefOverloadDlg::keyPressEvent(QKeyEvent* e) {
    // Escape is swallowed here, because QDialog would close the dialog on it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Paints one of six pictures: 0 the distributed load, 1 the point load, 2 to 5 the four
// directions. The first two measure 220 by 90 pixels, the others 70 by 70. Being static, it also
// serves the pane's hint button. It needs a running GUI application, as QPixmap does.
QPixmap CRefOverloadDlg::Picture(int which) {
    const bool wide = which <= 1;
    QPixmap pix(wide ? 220 : 70, wide ? 90 : 70);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        // This line runs from the tip back to the tail, so turning it by 25 degrees to each side
        // gives the two strokes of the arrow head, 7 pixels long.
        const QLineF line(to, from);
        for (double turn : {25.0, -25.0}) {
            QLineF head(to, from);
            head.setLength(7);
            head.setAngle(line.angle() + turn);
            p.drawLine(head);
        }
    };
    p.setPen(QPen(QColor(0, 128, 0), 2));
    if (wide) {
        // ground: a slope rising to the right between two flats
        const QPolygonF ground{{0, 80}, {60, 80}, {150, 40}, {220, 40}};
        p.drawPolyline(ground);
        p.setPen(QPen(Qt::red, 1.5));
        if (which == 0) {
            // a distributed load over its range on the slope
            for (double x = 70; x <= 140; x += 14) {
                // Height of the ground under x. The slope rises 40 pixels over the 90 from x = 60
                // to 150, so x = 70 gives about 75.6. y grows downwards, hence the subtraction.
                // The arrow starts 25 pixels above the ground and stops 2 short of it.
                const double y = 80 - (x - 60) * 40.0 / 90.0;
                arrow(QPointF(x, y - 25), QPointF(x, y - 2));
            }
            // Joins the tails of the first and last arrow with the same formula, using 70 - 60 =
            // 10 and 140 - 60 = 80.
            p.drawLine(QPointF(70, 80 - 10 * 40.0 / 90.0 - 25), QPointF(140, 80 - 80 * 40.0 / 90.0 - 25));
        } else {
            // At x = 105 the ground lies at 80 - 45 * 40 / 90 = 60, so the tip at 58 ends just
            // above it.
            arrow(QPointF(105, 20), QPointF(105, 58));
        }
        return pix;
    }
    p.drawLine(QPointF(0, 60), QPointF(70, 60));
    p.setPen(QPen(Qt::red, 1.5));
    // The common tip of the vertical and the inclined arrow, 2 pixels above the ground line at 60.
    const QPointF at(35, 58);
    switch (which) {
    case 2:
        arrow(QPointF(35, 10), at);
        break;
    case 3:
        arrow(QPointF(5, 58), QPointF(33, 58));
        break;
    case 4:
        arrow(QPointF(65, 58), QPointF(37, 58));
        break;
    // Direction 3, angle input: a dashed vertical serves as the reference line from which the red
    // arrow is inclined. Numbers above 5 would get this picture too.
    default:
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawLine(QPointF(35, 10), at);
        p.setPen(QPen(Qt::red, 1.5));
        arrow(QPointF(60, 15), at); // clockwise from the vertical: towards the left
        break;
    }
    return pix;
}
