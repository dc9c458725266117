/*
 * Edits parts of an arc case, a colour list or a slip surface through working copies, so that
 * nothing typed reaches the target before it is accepted. SetData takes the target and copies its
 * values, OnInitDialog puts them into the controls, and ReadControls checks the controls and moves
 * them back into the copies, returning an error text or an empty string. Differs and WriteBack
 * then compare and store the copies, so they depend on a successful ReadControls. The targets are
 * borrowed pointers that must outlive the dialog's use of them. The back-calculation helper at the
 * end runs three such dialogs modally.
 */
#include "RepeatCaseDlgs.h"

#include "ArcCase.h"
#include "ConditionList.h"
#include "RepeatList.h"
#include "GridHelpers.h"
#include "RepeatKeyDlgs.h"
#include "Shapes.h"
#include "ViewPointPick.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Coordinates are compared exactly and in order: a line with the same points reversed, or with one
// moved by 0.001, counts as different.
bool SameLine(const RepPolyline& a, const RepPolyline& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// Makes the suffix of a radio button label. C 12.5 and φ 30 give "Ｃ=12.50" and "φ=30.0"; if either
// value is invalid the pair is shown as unset, because ReadControls refuses such a pair too.
QString StrengthValues(double c, double fai) {
    if (!IsValidValue(c) || !IsValidValue(fai))
        return QStringLiteral("（未設定）");
    return QStringLiteral("  Ｃ=%1　φ=%2").arg(c, 0, 'f', 2).arg(fai, 0, 'f', 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Strength of the slip surfaces

CRepeateStrengthDlg::CRepeateStrengthDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("すべり面強度"));
    auto* layout = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_pType[i] = new QRadioButton(this);
        group->addButton(m_pType[i]);
        layout->addWidget(m_pType[i], i, 0);
    }
    FinishLayout(layout, 4);
}

void CRepeateStrengthDlg::SetData(int type, const CConditionList* list) {
    m_pList = list;
    // The clamp keeps TypeButton from returning null in OnInitDialog. Both members get the clamped
    // value, so a type of 0 opens as 2 without counting as a change in Differs.
    m_nGiven = m_nType = std::clamp(type, 2, 5);
}

QRadioButton* CRepeateStrengthDlg::TypeButton(int type) const {
    return type >= 2 && type <= 5 ? m_pType[static_cast<size_t>(type - 2)] : nullptr;
}

void CRepeateStrengthDlg::OnInitDialog() {
    m_pType[0]->setText(QStringLiteral("地層値"));
    m_pType[1]->setText(QStringLiteral("地層値 C = 0"));
    // The specified strengths are types 4 and 5, held at button indexes 2 and 3. Their labels are
    // made here and not in the constructor because the condition list is known only after SetData.
    for (int i = 0; i < 2; ++i)
        m_pType[static_cast<size_t>(2 + i)]->setText(
            (i == 0 ? QStringLiteral("指定値１") : QStringLiteral("指定値２")) +
            (m_pList ? StrengthValues(m_pList->m_dSpecC[i], m_pList->m_dSpecFai[i]) : QString()));
    TypeButton(m_nType)->setChecked(true);
}

QString CRepeateStrengthDlg::ReadControls() {
    int type = m_nType;
    for (int t = 2; t <= 5; ++t)
        if (TypeButton(t)->isChecked())
            type = t;
    // Types 4 and 5 read the specified pair at index 0 and 1. On a refusal m_nType keeps its old
    // value, since the choice has only reached the local variable.
    if (type >= 4) {
        const int i = type - 4;
        if (!m_pList || !IsValidValue(m_pList->m_dSpecC[i]) || !IsValidValue(m_pList->m_dSpecFai[i]))
            return QStringLiteral("%1のC,φが設定されていません。")
                .arg(i == 0 ? QStringLiteral("指定値１") : QStringLiteral("指定値２"));
    }
    m_nType = type;
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Cracks

CRepeateCrackDlg::CRepeateCrackDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("亀裂の設定"));
    auto* layout = new QGridLayout(this);
    m_pOn = new QCheckBox(QStringLiteral("亀裂を考慮する"), this);
    layout->addWidget(m_pOn, 0, 0, 1, 2);
    connect(m_pOn, &QCheckBox::toggled, this, [this] { UpdateControls(); });

    auto* strength = new QGroupBox(QStringLiteral("亀裂部の強度"), this);
    auto* strengthLayout = new QVBoxLayout(strength);
    auto* strengthGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_pStrength[i] = new QRadioButton(strength);
        strengthGroup->addButton(m_pStrength[i]);
        strengthLayout->addWidget(m_pStrength[i]);
    }
    layout->addWidget(strength, 1, 0, 1, 2);

    auto* modeGroup = new QButtonGroup(this);
    m_pDepthMode = new QRadioButton(QStringLiteral("地表面からの亀裂深さ (m)"), this);
    m_pLineMode = new QRadioButton(QStringLiteral("亀裂深度線"), this);
    modeGroup->addButton(m_pDepthMode);
    modeGroup->addButton(m_pLineMode);
    // Connecting one of the two buttons is enough: they exclude each other, so choosing the line
    // mode also toggles the depth mode off.
    connect(m_pDepthMode, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    m_pDepth = NewNumber();
    layout->addWidget(m_pDepthMode, 2, 0);
    layout->addWidget(m_pDepth, 2, 1);
    layout->addWidget(m_pLineMode, 3, 0, 1, 2);
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(2);
    m_pGrid->SetMaxRows(kMaxPoints);
    m_pGrid->SetText(1, 0, QStringLiteral("X"));
    m_pGrid->SetText(2, 0, QStringLiteral("Y"));
    for (long row = 1; row <= kMaxPoints; ++row)
        for (long col = 1; col <= 2; ++col)
            m_pGrid->SetNumberCell(col, row, -999999.0, 999999.0, 3);
    layout->addWidget(m_pGrid, 4, 0, 1, 2);
    FinishLayout(layout, 5);
    // Points are wanted only while the line grid can be edited. Both callbacks capture this, which
    // ties the registration to the dialog's lifetime.
    ViewPointPick::Register(
        this, [this] { return m_pLineMode->isChecked() && m_pGrid->isEnabled(); },
        [this](double x, double y) { return SetShapeMousePoint(x, y); });
}

CRepeateCrackDlg::~CRepeateCrackDlg() {
    // Must happen before the dialog is gone, or a later click in the view would call into a
    // destroyed object.
    ViewPointPick::Unregister(this);
}

void CRepeateCrackDlg::SetData(CArcCase* arcCase, const CShape* topo, const CConditionList* list, int mode) {
    m_pArcCase = arcCase;
    m_pTopo = topo;
    m_pList = list;
    m_nMode = mode;
    // Without an arc case the working values keep their defaults, and Differs and WriteBack do
    // nothing.
    if (!arcCase)
        return;
    m_nOn = arcCase->m_nCrackOn;
    // Keeps StrengthButton from returning null when OnInitDialog checks the button.
    m_nStrength = std::clamp(arcCase->m_nCrackStrength, 3, 5);
    m_nDepthMode = arcCase->m_nCrackDepthMode;
    m_dDepth = arcCase->m_dCrackDepth;
    m_line = arcCase->m_crackLine;
}

QRadioButton* CRepeateCrackDlg::StrengthButton(int type) const {
    return type >= 3 && type <= 5 ? m_pStrength[static_cast<size_t>(type - 3)] : nullptr;
}

void CRepeateCrackDlg::OnInitDialog() {
    m_pStrength[0]->setText(QStringLiteral("地層値 C = 0"));
    for (int i = 0; i < 2; ++i)
        m_pStrength[static_cast<size_t>(1 + i)]->setText(
            (i == 0 ? QStringLiteral("指定値１") : QStringLiteral("指定値２")) +
            (m_pList ? StrengthValues(m_pList->m_dCrackC[i], m_pList->m_dCrackFai[i]) : QString()));
    // The parent widget is the group box, so this hides the frame together with its three buttons.
    // The buttons stay in existence and ReadControls still reads them.
    m_pStrength[0]->parentWidget()->setVisible(m_nMode != 1);
    m_pOn->setChecked(m_nOn == 1);
    StrengthButton(m_nStrength)->setChecked(true);
    (m_nDepthMode != 0 ? m_pDepthMode : m_pLineMode)->setChecked(true);
    m_pDepth->SetValue(m_dDepth);
    // Old rows are cleared first, otherwise a shorter line would leave points of a longer one
    // below it. Row 0 holds the headings, so point i goes to row i + 1, and at most kMaxPoints
    // points are shown.
    m_pGrid->ClearRange(1, 1, 2, kMaxPoints);
    for (size_t i = 0; i < m_line.size() && i < static_cast<size_t>(kMaxPoints); ++i) {
        ::SetText(m_pGrid, 1, static_cast<long>(i) + 1, m_line[i].x, 3);
        ::SetText(m_pGrid, 2, static_cast<long>(i) + 1, m_line[i].y, 3);
    }
    // Needed although the toggled signals call it as well: setChecked emits nothing when a button
    // already has the requested state.
    UpdateControls();
}

// The crack check box enables the whole set, then the chosen mode decides between the depth field
// and the grid. This also holds where the check box is hidden, so its state must still be right
// there.
void CRepeateCrackDlg::UpdateControls() {
    const bool on = m_pOn->isChecked();
    for (QRadioButton* b : m_pStrength)
        b->setEnabled(on);
    m_pDepthMode->setEnabled(on);
    m_pLineMode->setEnabled(on);
    m_pDepth->setEnabled(on && m_pDepthMode->isChecked());
    m_pGrid->setEnabled(on && m_pLineMode->isChecked());
}

bool CRepeateCrackDlg::SetShapeMousePoint(double x, double y) {
    if (!m_pLineMode->isChecked() || !m_pGrid->isEnabled())
        return false;
    for (long row = 1; row <= kMaxPoints; ++row) {
        // The point goes into the first row with both cells empty; a half-filled row is passed
        // over and left for the user to complete. With rows 1 and 2 filled, the point lands in row
        // 3 and row 4 becomes active. After row 50 is filled the active cell stays there, and
        // further points are refused with false.
        if (m_pGrid->IsCellEmpty(1, row) && m_pGrid->IsCellEmpty(2, row)) {
            ::SetText(m_pGrid, 1, row, x, 3);
            ::SetText(m_pGrid, 2, row, y, 3);
            m_pGrid->SetActiveCell(1, row + 1 <= kMaxPoints ? row + 1 : row);
            return true;
        }
    }
    return false;
}

// Everything is read into locals and copied to the members only after the last check, so a refused
// input leaves the earlier working values whole.
QString CRepeateCrackDlg::ReadControls() {
    const int on = m_pOn->isChecked() ? 1 : 0;
    int strength = m_nStrength;
    for (int t = 3; t <= 5; ++t)
        if (StrengthButton(t)->isChecked())
            strength = t;
    const int depthMode = m_pDepthMode->isChecked() ? 1 : 0;
    const double depth = m_pDepth->GetValue();
    RepPolyline line;
    for (long row = 1; row <= kMaxPoints; ++row) {
        const double x = ::GetText(m_pGrid, 1, row, DVK_NODATA);
        const double y = ::GetText(m_pGrid, 2, row, DVK_NODATA);
        // Blank rows are skipped, so the points around a gap join up into one line.
        if (!IsValidValue(x) && !IsValidValue(y))
            continue;
        // The number in the message counts points, not grid rows: with row 1 filled, row 2 blank
        // and row 3 half filled, it names point 2. This check applies even when the crack is
        // switched off.
        if (!IsValidValue(x) || !IsValidValue(y))
            return QStringLiteral("亀裂深度線の%1点目の座標を入力してください。").arg(line.size() + 1);
        line.push_back({x, y});
    }
    // Depth, line length and strength matter only for a crack that is considered. Of depth and
    // line, only the one in use is checked.
    if (on) {
        if (depthMode) {
            if (!IsValidValue(depth) || !(depth > 0.0))
                return QStringLiteral("亀裂深さには0より大きい値を入力してください。");
        } else if (line.size() < 2) {
            return QStringLiteral("亀裂深度線は2点以上入力してください。");
        }
        // In mode 1 the strength is not offered, so a missing specified pair must not block the
        // user. Otherwise strength 4 needs the crack pair at index 0 and strength 5 the one at
        // index 1.
        if (m_nMode != 1 && strength >= 4) {
            const int i = strength - 4;
            if (!m_pList || !IsValidValue(m_pList->m_dCrackC[i]) || !IsValidValue(m_pList->m_dCrackFai[i]))
                return QStringLiteral("亀裂部の%1のC,φが設定されていません。")
                    .arg(i == 0 ? QStringLiteral("指定値１") : QStringLiteral("指定値２"));
        }
    }
    m_nOn = on;
    m_nStrength = strength;
    m_nDepthMode = depthMode;
    m_dDepth = depth;
    m_line = line;
    return QString();
}

// The line is compared point by point without tolerance, the depth through SameValue. Both count
// even when the other mode is in use.
bool CRepeateCrackDlg::Differs() const {
    if (!m_pArcCase)
        return false;
    const CArcCase& a = *m_pArcCase;
    return a.m_nCrackOn != m_nOn || a.m_nCrackStrength != m_nStrength ||
           a.m_nCrackDepthMode != m_nDepthMode || !SameValue(a.m_dCrackDepth, m_dDepth) ||
           !SameLine(a.m_crackLine, m_line);
}

void CRepeateCrackDlg::WriteBack() {
    if (!m_pArcCase)
        return;
    m_pArcCase->m_nCrackOn = m_nOn;
    // Depth and line are both stored whatever the mode, so switching the mode later finds the
    // other setting again.
    m_pArcCase->m_nCrackStrength = m_nStrength;
    m_pArcCase->m_nCrackDepthMode = m_nDepthMode;
    m_pArcCase->m_dCrackDepth = m_dDepth;
    m_pArcCase->m_crackLine = m_line;
}

CRepeatWeakStratumDlg::CRepeatWeakStratumDlg(QWidget* parent) : CRepeateCrackDlg(parent) {
    setWindowTitle(QStringLiteral("亀裂の設定 (軟弱地盤)"));
    setModal(false);
    // a tool window of the view: it stays over it while points are picked there
    setWindowFlag(Qt::Tool);
    // The check box is hidden but still used: the base class reads its state to enable the
    // controls and to store the crack flag.
    CrackOn()->hide();
    for (int t = 3; t <= 5; ++t)
        StrengthButton(t)->parentWidget()->hide();
    // Both ways of finishing pass through here, so the owner gets one signal with 1 for accepted
    // and 0 for anything else.
    connect(this, &QDialog::finished, this,
            [this](int result) { emit closed(result == QDialog::Accepted ? 1 : 0); });
}

void CRepeatWeakStratumDlg::SetData(CArcCase* arcCase, const CShape* topo, const CConditionList* list) {
    // the soft-ground search always has its crack
    if (arcCase)
        arcCase->m_nCrackOn = 1;
    CRepeateCrackDlg::SetData(arcCase, topo, list, 1);
}

void CRepeatWeakStratumDlg::Create() {
    OnInitDialog();
    show();
}

// ---------------------------------------------------------------------------------------------
// Name of a slip surface

namespace {
// One chooser is shared by all instances of the colour dialog. As a local static it is created on
// first use, and it stays empty until SetColorChooser fills it.
CColorPassLineNotLineDlg::ColorChooser& ColorChooserSlot() {
    static CColorPassLineNotLineDlg::ColorChooser chooser;
    return chooser;
}
} // namespace

CColorPassLineNotLineDlg::ColorChooser CColorPassLineNotLineDlg::SetColorChooser(ColorChooser chooser) {
    // The old chooser is moved out before the slot is overwritten. A caller that replaces it for a
    // while can pass the returned one back to restore it.
    ColorChooser previous = std::move(ColorChooserSlot());
    ColorChooserSlot() = std::move(chooser);
    return previous;
}

CColorPassLineNotLineDlg::CColorPassLineNotLineDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("通過線･不通過線の色設定"));
    auto* layout = new QGridLayout(this);
    const char* labels[2] = {"通過線の色", "不通過線の色"};
    for (int i = 0; i < 2; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        m_pButtons[static_cast<size_t>(i)] = new QPushButton(this);
        m_pButtons[static_cast<size_t>(i)]->setMinimumWidth(80);
        // The index is captured by value because the loop variable is gone when the button is
        // clicked; 0 is the pass line and 1 the no-pass line.
        connect(m_pButtons[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { ChooseColor(i); });
        layout->addWidget(m_pButtons[static_cast<size_t>(i)], i, 1);
    }
    FinishLayout(layout, 2);
}

void CColorPassLineNotLineDlg::SetData(CRepeatList* list) {
    m_pList = list;
    // With no list the standard colours are shown, and the later write does nothing.
    m_colors = {list ? list->m_crPassLine : CRepeatList::kPassLineColor,
                list ? list->m_crNotLine : CRepeatList::kNotLineColor};
}

void CColorPassLineNotLineDlg::OnInitDialog() {
    ShowColors();
}

void CColorPassLineNotLineDlg::ShowColors() {
    // The name is the "#rrggbb" form, so pure red gives "background-color: #ff0000;".
    for (size_t i = 0; i < 2; ++i)
        m_pButtons[i]->setStyleSheet(QStringLiteral("background-color: %1;").arg(m_colors[i].name()));
}

void CColorPassLineNotLineDlg::ChooseColor(int which) {
    const size_t i = which ? 1 : 0;
    const QString title = i ? QStringLiteral("不通過線の色") : QStringLiteral("通過線の色");
    const QColor chosen = ColorChooserSlot() ? ColorChooserSlot()(m_colors[i], title)
                                             : QColorDialog::getColor(m_colors[i], this, title);
    // The system dialog returns an invalid colour when cancelled; the working colour then stays as
    // it was.
    if (!chosen.isValid())
        return;
    m_colors[i] = chosen;
    ShowColors();
}

bool CColorPassLineNotLineDlg::Differs() const {
    return m_pList && (m_pList->m_crPassLine != m_colors[0] || m_pList->m_crNotLine != m_colors[1]);
}

void CColorPassLineNotLineDlg::WriteBack() {
    if (!m_pList)
        return;
    // The list sees the new colours only here, not while they are being chosen.
    m_pList->m_crPassLine = m_colors[0];
    m_pList->m_crNotLine = m_colors[1];
}

CSlideNameDlg::CSlideNameDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("すべり面登録"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("データ名"), this), 0, 0);
    m_pName = new QLineEdit(this);
    layout->addWidget(m_pName, 0, 1);
    FinishLayout(layout, 1);
}

void CSlideNameDlg::SetData(CSpSlideFace* face) {
    m_pFace = face;
    m_strName = face ? face->GetName() : QString();
}

void CSlideNameDlg::OnInitDialog() {
    m_pName->setText(m_strName);
    // With the old name selected, typing replaces it at once.
    m_pName->selectAll();
    m_pName->setFocus();
}

QString CSlideNameDlg::ReadControls() {
    // Surrounding blanks are dropped before the test, so a name of spaces alone is refused and "
    // A1 " is kept as "A1".
    const QString name = m_pName->text().trimmed();
    if (name.isEmpty())
        return QStringLiteral("データ名を入力してください。");
    m_strName = name;
    return QString();
}

bool CSlideNameDlg::Differs() const {
    return m_pFace && m_pFace->GetName() != m_strName;
}

void CSlideNameDlg::WriteBack() {
    if (m_pFace)
        m_pFace->SetName(m_strName);
}

// ---------------------------------------------------------------------------------------------
// Back-calculation

CFumeiSouDlg::CFumeiSouDlg(QWidget* parent) : CStrataChoiceDlg(parent, QStringLiteral("不明層の設定")) {}

// Names and marks are built in the order of the polygons, because WriteBack uses the row number as
// the polygon index. A shape that is not a stratum therefore gets an empty name and keeps its row;
// skipping it would shift the later marks. Without polygons the lists are empty.
void CFumeiSouDlg::SetData(CArcCase* arcCase, const CShapeArray* polys) {
    m_pArcCase = arcCase;
    QStringList names;
    std::vector<bool> given;
    for (int i = 0; polys && i < polys->GetSize(); ++i) {
        const auto* stratum = dynamic_cast<const CSpStratum*>(polys->GetAt(i));
        names << (stratum ? stratum->GetPropString(0) : QString());
        given.push_back(arcCase && arcCase->GetGyaku(i) != 0);
    }
    Build(QStringLiteral("逆算する層（不明層）："), names, given,
          QStringLiteral("逆算する層を選択してください。"));
}

void CFumeiSouDlg::WriteBack() {
    // Row i sets the flag of polygon i to 1 or 0, so strata that were unmarked are reset as well.
    for (int i = 0; m_pArcCase && i < GetCount(); ++i)
        m_pArcCase->SetGyaku(i, Chosen()[static_cast<size_t>(i)] ? 1 : 0);
}

CCFaiSettingDlg::CCFaiSettingDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("C,φの設定"));
    auto* layout = new QGridLayout(this);
    m_pLayers = new QLabel(this);
    layout->addWidget(m_pLayers, 0, 0, 1, 2);
    auto* group = new QButtonGroup(this);
    m_pC = new QRadioButton(QStringLiteral("Cを設定してφを求める"), this);
    m_pFai = new QRadioButton(QStringLiteral("φを設定してCを求める"), this);
    group->addButton(m_pC);
    group->addButton(m_pFai);
    layout->addWidget(m_pC, 1, 0, 1, 2);
    layout->addWidget(m_pFai, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("設定値"), this), 3, 0);
    m_pValue = NewNumber();
    layout->addWidget(m_pValue, 3, 1);
    // The two quantities share one edit field. Switching the button loads the value the case holds
    // for the newly chosen one, which replaces a number typed for the other.
    connect(m_pC, &QRadioButton::toggled, this, [this](bool c) {
        if (!m_pArcCase)
            return;
        m_pValue->SetValue(c ? m_pArcCase->m_dRegC : m_pArcCase->m_dRegFai);
    });
    FinishLayout(layout, 4);
}

void CCFaiSettingDlg::SetData(CArcCase* arcCase, const QString& unknownLayers) {
    m_pArcCase = arcCase;
    m_strLayers = unknownLayers;
    if (!arcCase)
        return;
    // Any stored value other than 1 is taken as φ registered, and the matching value is loaded
    // with it.
    m_nRegistered = arcCase->m_nCFaiRegistered == 1 ? 1 : 0;
    m_dValue = m_nRegistered ? arcCase->m_dRegC : arcCase->m_dRegFai;
}

void CCFaiSettingDlg::OnInitDialog() {
    m_pLayers->setText(QStringLiteral("不明層：") + m_strLayers);
    RegisterButton(m_nRegistered)->setChecked(true);
    // Set after the button, because checking it can fire the toggled handler, which fills the
    // field from the case.
    m_pValue->SetValue(m_dValue);
}

QString CCFaiSettingDlg::ReadControls() {
    const int registered = m_pC->isChecked() ? 1 : 0;
    const double v = m_pValue->GetValue();
    // Zero is allowed for both quantities. For φ the next check adds an upper limit: 89.9 passes
    // and 90 is refused, while C has none.
    if (!IsValidValue(v) || v < 0.0)
        return registered ? QStringLiteral("Cの値を入力してください。")
                          : QStringLiteral("φの値を入力してください。");
    if (!registered && v >= 90.0)
        return QStringLiteral("φには90度未満の値を入力してください。");
    m_nRegistered = registered;
    m_dValue = v;
    return QString();
}

bool CCFaiSettingDlg::Differs() const {
    if (!m_pArcCase)
        return false;
    // Only the value of the chosen quantity is compared. The stored flag is reduced to 0 or 1 as
    // in SetData, so an unusual flag value alone does not count as a change.
    const double given = m_nRegistered ? m_pArcCase->m_dRegC : m_pArcCase->m_dRegFai;
    return (m_pArcCase->m_nCFaiRegistered == 1 ? 1 : 0) != m_nRegistered || !SameValue(given, m_dValue);
}

void CCFaiSettingDlg::WriteBack() {
    if (!m_pArcCase)
        return;
    // Only the chosen quantity is overwritten; the other keeps its stored value and reappears when
    // the user switches back.
    m_pArcCase->m_nCFaiRegistered = m_nRegistered;
    (m_nRegistered ? m_pArcCase->m_dRegC : m_pArcCase->m_dRegFai) = m_dValue;
}

// Shared last step of the three dialogs. The confirm data comes from SetConfirmMessage, which must
// be called before them if results exist. The dialog is the caller's local object, which works
// because DoModal returns only after it has closed.
int CCalcSelectReverse::Run(CCalcLibDlg& dlg) {
    dlg.SetConfirmMessage(m_bResultExist, m_strConfirm);
    return dlg.DoModal() == IDOK ? 1 : 0;
}

int CCalcSelectReverse::FumeiSouDlgShow(CArcCase* arcCase, const CShapeArray* polys) {
    CFumeiSouDlg dlg;
    dlg.SetData(arcCase, polys);
    return Run(dlg);
}

// The dialog edits the key alone; the arc case is not changed here.
int CCalcSelectReverse::SelectSikiDlgShow(CRepeateKey* key, CArcCase* arcCase) {
    CCalcSelectRepeatDlg dlg(nullptr, true);
    dlg.SetData(key);
    Q_UNUSED(arcCase);
    return Run(dlg);
}

// The layer names arrive as finished text in unknownLayers, so the polygons are not consulted.
int CCalcSelectReverse::CFaiDlgShow(CArcCase* arcCase, const CShapeArray* polys,
                                    const QString& unknownLayers) {
    Q_UNUSED(polys);
    CCFaiSettingDlg dlg;
    dlg.SetData(arcCase, unknownLayers);
    return Run(dlg);
}
