/*
 * Edits the site's texts, coordinate range and slope direction on a copy held in the controls, and
 * writes them to the condition list only on OK. SetConditionList must come before InitDialog,
 * which fills the controls from the list; without a list the range members keep their previous
 * values and OK stores nothing in a list. While the dialog is open, edits of the four coordinates
 * renew the width labels and the mode buttons switch the direction group. OnOK checks the whole
 * range before it touches the list.
 */
#include "InputNewDataDlg.h"

#include "ConditionList.h"
#include "DialogKeys.h"
#include "DvkInputTypes.h"
#include "EditValue.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Z_Edit.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Coordinates have one decimal and lie between -1000 and 10000, the same for X and Y.
CZ_Edit* NewCoordEdit(QWidget* parent) {
    return NewRealEdit(parent, 1, -1000.0, 10000.0);
}

// Returns the distance between two edits whichever is larger: from 20.0 to -30.0 gives "50.0". If
// either edit has no usable value, the old text is returned, so the label keeps the last width
// while a number is being retyped.
QString WidthText(const CZ_Edit* from, const CZ_Edit* to, const QString& old) {
    double a, b;
    if (!GetEditValue(from, a) || !GetEditValue(to, b))
        return old;
    return QString::asprintf("%.1lf", std::fabs(b - a));
}

} // namespace

CInputNewDataDlg::CInputNewDataDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("現場の設定"));
    auto* layout = new QVBoxLayout(this);

    auto* texts = new QGridLayout;
    m_pSiteName = new QLineEdit(this);
    m_pLineName = new QLineEdit(this);
    m_pNote = new QLineEdit(this);
    const QString captions[3] = {QStringLiteral("現場名："), QStringLiteral("測線名："),
                                 QStringLiteral("備考：")};
    QLineEdit* edits[3] = {m_pSiteName, m_pLineName, m_pNote};
    for (int i = 0; i < 3; ++i) {
        texts->addWidget(new QLabel(captions[i], this), i, 0);
        texts->addWidget(edits[i], i, 1);
    }
    layout->addLayout(texts);

    auto* range = new QGridLayout;
    m_pXFrom = NewCoordEdit(this);
    m_pXTo = NewCoordEdit(this);
    m_pYFrom = NewCoordEdit(this);
    m_pYTo = NewCoordEdit(this);
    m_pXWidth = new QLabel(this);
    m_pYWidth = new QLabel(this);
    range->addWidget(new QLabel(QStringLiteral("X 座標の範囲"), this), 0, 0);
    range->addWidget(m_pXFrom, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("～"), this), 0, 2);
    range->addWidget(m_pXTo, 0, 3);
    range->addWidget(new QLabel(QStringLiteral("X 座標の幅"), this), 0, 4);
    range->addWidget(m_pXWidth, 0, 5);
    range->addWidget(new QLabel(QStringLiteral("Y 座標の範囲"), this), 1, 0);
    range->addWidget(m_pYFrom, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("～"), this), 1, 2);
    range->addWidget(m_pYTo, 1, 3);
    range->addWidget(new QLabel(QStringLiteral("Y 座標の幅"), this), 1, 4);
    range->addWidget(m_pYWidth, 1, 5);
    layout->addLayout(range);
    // One handler serves all four edits, since UpdateWidths recomputes both labels anyway.
    for (CZ_Edit* e : {m_pXFrom, m_pXTo, m_pYFrom, m_pYTo})
        connect(e, &CZ_Edit::valueChanged, this, [this] { UpdateWidths(); });

    auto* mode = new QGroupBox(QStringLiteral("斜面の方向"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    m_pAuto = new QRadioButton(QStringLiteral("自動設定 (開始点と最終点の標高差で設定)"), mode);
    m_pManual = new QRadioButton(QStringLiteral("マニュアル設定"), mode);
    m_pDirection = new QGroupBox(QStringLiteral("設定方向"), mode);
    auto* dirLayout = new QVBoxLayout(m_pDirection);
    m_pRisingRight = new QRadioButton(QStringLiteral("右上がり斜面"), m_pDirection);
    m_pRisingLeft = new QRadioButton(QStringLiteral("左上がり斜面"), m_pDirection);
    dirLayout->addWidget(m_pRisingRight);
    dirLayout->addWidget(m_pRisingLeft);
    modeLayout->addWidget(m_pAuto);
    modeLayout->addWidget(m_pManual);
    modeLayout->addWidget(m_pDirection);
    modeLayout->addWidget(
        new QLabel(QStringLiteral("※ 通常は「自動設定」のまま変更する必要はありません。"), mode));
    layout->addWidget(mode);
    // The mode and direction buttons need separate exclusive groups: choosing a direction must not
    // uncheck the manual setting.
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_pAuto);
    modeGroup->addButton(m_pManual);
    auto* dirGroup = new QButtonGroup(this);
    dirGroup->addButton(m_pRisingRight);
    dirGroup->addButton(m_pRisingLeft);
    // clicked reports user action only. Code that calls setChecked, as InitDialog does, has to
    // call UpdateDirectionGroup itself.
    for (QRadioButton* r : {m_pAuto, m_pManual})
        connect(r, &QRadioButton::clicked, this, [this] { UpdateDirectionGroup(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallEnterMovesFocus(this);
}

CInputNewDataDlg::~CInputNewDataDlg() = default;

// Maps a control ID to its edit; an ID that is not one of the four coordinates gives null.
// GetTextEdit and GetRadio follow the same rule.
CZ_Edit* CInputNewDataDlg::GetCoordEdit(int id) const {
    switch (id) {
    case IDC_X_FROM:
        return m_pXFrom;
    case IDC_X_TO:
        return m_pXTo;
    case IDC_Y_FROM:
        return m_pYFrom;
    case IDC_Y_TO:
        return m_pYTo;
    default:
        return nullptr;
    }
}

QLineEdit* CInputNewDataDlg::GetTextEdit(int id) const {
    switch (id) {
    case IDC_SITE_NAME:
        return m_pSiteName;
    case IDC_LINE_NAME:
        return m_pLineName;
    case IDC_NOTE:
        return m_pNote;
    default:
        return nullptr;
    }
}

QRadioButton* CInputNewDataDlg::GetRadio(int id) const {
    switch (id) {
    case IDC_AUTO:
        return m_pAuto;
    case IDC_MANUAL:
        return m_pManual;
    case IDC_RISING_RIGHT:
        return m_pRisingRight;
    case IDC_RISING_LEFT:
        return m_pRisingLeft;
    default:
        return nullptr;
    }
}

// direction stays 0, which means automatic, when there is no list.
void CInputNewDataDlg::InitDialog() {
    int direction = 0;
    if (m_pList) {
        m_pSiteName->setText(m_pList->m_strSiteName);
        m_pLineName->setText(m_pList->m_strLineName);
        m_pNote->setText(m_pList->m_strNote);
        m_dXFrom = m_pList->m_dXmin;
        m_dXTo = m_pList->m_dXmax;
        m_dYFrom = m_pList->m_dYmin;
        m_dYTo = m_pList->m_dYmax;
        direction = m_pList->GetNorimenProperty();
    }
    m_pXFrom->SetValue(m_dXFrom);
    m_pXTo->SetValue(m_dXTo);
    m_pYFrom->SetValue(m_dYFrom);
    m_pYTo->SetValue(m_dYTo);
    // Called explicitly so that the labels are right even if setting a value does not report a
    // change. The two choices below it turn the stored number into buttons: 0 checks automatic and
    // preselects rising right, 1 checks manual and rising right, 2 checks manual and rising left.
    UpdateWidths();
    (direction == 0 ? m_pAuto : m_pManual)->setChecked(true);
    (direction == 2 ? m_pRisingLeft : m_pRisingRight)->setChecked(true);
    // Has to follow the choice of mode, because it reads the manual button.
    UpdateDirectionGroup();
}

int CInputNewDataDlg::DoModal() {
    InitDialog();
    return RunModalDialog(this);
}

// Each label passes in its own current text, which is what WidthText returns for an incomplete
// pair.
void CInputNewDataDlg::UpdateWidths() {
    m_pXWidth->setText(WidthText(m_pXFrom, m_pXTo, m_pXWidth->text()));
    m_pYWidth->setText(WidthText(m_pYFrom, m_pYTo, m_pYWidth->text()));
}

// Runs after each change of mode. The direction stays checked while disabled, so switching back to
// manual brings the earlier choice back.
void CInputNewDataDlg::UpdateDirectionGroup() {
    const bool manual = m_pManual->isChecked();
    m_pDirection->setEnabled(manual);
    m_pRisingRight->setEnabled(manual);
    m_pRisingLeft->setEnabled(manual);
}

bool CInputNewDataDlg::OnOK() {
    // Each GetEditValue writes its member as it succeeds, and the chain stops at the first
    // failure. Members may then be partly updated, but the list is still unchanged and the dialog
    // stays open.
    if (!GetEditValue(m_pXFrom, m_dXFrom) || !GetEditValue(m_pXTo, m_dXTo) ||
        !GetEditValue(m_pYFrom, m_dYFrom) || !GetEditValue(m_pYTo, m_dYTo)) {
        AfxMessageBox(MissingRangeText(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_pList) {
        // The comparison has to come before the assignments below, which make both sides agree.
        CConditionList& l = *m_pList;
        // The slope direction alone does not make the site modified.
        if (m_dXFrom != l.m_dXmin || m_dXTo != l.m_dXmax || m_dYFrom != l.m_dYmin || m_dYTo != l.m_dYmax ||
            m_pSiteName->text() != l.m_strSiteName || m_pLineName->text() != l.m_strLineName ||
            m_pNote->text() != l.m_strNote)
            MarkSiteModified();
        // The ends may be typed in either order: 80 to 20 is stored as minimum 20 and maximum 80.
        // Code that reads the list can rely on min not exceeding max after an OK.
        l.m_dXmin = std::min(m_dXFrom, m_dXTo);
        l.m_dXmax = std::max(m_dXFrom, m_dXTo);
        l.m_dYmin = std::min(m_dYFrom, m_dYTo);
        l.m_dYmax = std::max(m_dYFrom, m_dYTo);
        l.m_strSiteName = m_pSiteName->text();
        l.m_strLineName = m_pLineName->text();
        l.m_strNote = m_pNote->text();
        // Automatic wins over the direction buttons, one of which is checked even then. The
        // numbers match those InitDialog reads: 0, 1 for rising right, 2 for rising left.
        l.SetNorimenProperty(m_pAuto->isChecked() ? 0 : m_pRisingRight->isChecked() ? 1 : 2);
    }
    // DoModal's callers recognise success by IDOK, so this comes only after everything is stored.
    done(IDOK);
    return true;
}
