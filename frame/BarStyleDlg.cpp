/*
 * Lets the user choose the style of the toolbar and the control bar by editing bits in three
 * integer words owned by the caller. The constructor copies the words, builds the controls and
 * lets OnInitDialog turn bits into flags, enabled states and ticks. Each click goes through
 * OnControl, which reads the controls back and enables or disables the boxes that depend on the
 * clicked one. The caller's words change only in OnOK, so cancelling leaves them as they were.
 */
#include "BarStyleDlg.h"

#include "resource.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The three pointers are read here and written in OnOK, so they must not be null and must stay
// valid as long as the dialog can be confirmed.
CBarStyleDlg::CBarStyleDlg(int* fixedWord, int* toolbarWord, int* barWord, QWidget* parent)
    : QDialog(parent), m_pFixedWord(fixedWord), m_pToolbarWord(toolbarWord), m_pBarWord(barWord),
      m_nFixedWord(*fixedWord), m_nToolbarWord(*toolbarWord), m_nBarWord(*barWord) {
    setWindowTitle(QStringLiteral("スタイル変更ダイアログ"));
    auto* layout = new QVBoxLayout(this);
    // Builds one box with the custom and standard radio buttons and its check boxes, and registers
    // each control in m_controls under its id. The other methods reach the controls only through
    // that map.
    auto addGroup = [&](const QString& title, int custom, int standard,
                        std::initializer_list<std::pair<int, const char*>> checks) {
        auto* box = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(box);
        auto* radios = new QButtonGroup(box);
        for (int id : {custom, standard}) {
            auto* r =
                new QRadioButton(id == custom ? QStringLiteral("カスタム") : QStringLiteral("標準"), box);
            radios->addButton(r);
            v->addWidget(r);
            m_controls[id] = r;
            // The clicked signal comes from the user and not from setChecked, so filling the
            // controls in ShowChecks does not run OnControl.
            connect(r, &QRadioButton::clicked, this, [this, id] { OnControl(id); });
        }
        for (const auto& [id, text] : checks) {
            auto* c = new QCheckBox(QString::fromUtf8(text), box);
            v->addWidget(c);
            m_controls[id] = c;
            // A structured binding cannot be captured by name in C++17, hence the copy made by id
            // = id.
            connect(c, &QCheckBox::clicked, this, [this, id = id] { OnControl(id); });
        }
        layout->addWidget(box);
    };
    addGroup(QStringLiteral("ツールバー"), IDC_TB_CUSTOM, IDC_TB_STANDARD,
             {{IDC_TB_FLAT, "フラットボタン"},
              {IDC_TB_GRIPPER, "グリップあり"},
              {IDC_TB_CLOSE, "グリップあり（クローズボタン付き）"},
              {IDC_TB_FIXED, "固定する"}});
    addGroup(QStringLiteral("コントロールバー"), IDC_CB_CUSTOM, IDC_CB_STANDARD,
             {{IDC_CB_FLAT, "フラットボタン"},
              {IDC_CB_GRIPPER, "グリップあり"},
              {IDC_CB_CLOSE, "グリップあり（クローズボタン付き）"},
              {IDC_CB_MAXIMIZE, "グリップあり（クローズ、最大ボタン付き）"}});
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    // With autoDefault on, Enter would press a focused button directly and never arrive in
    // keyPressEvent.
    m_pOk->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(m_pOk, &QPushButton::clicked, this, &CBarStyleDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Has to come last, because it works on the controls registered above.
    OnInitDialog();
}

// Returns null for an id that was not registered. Enable accepts that, but ShowChecks and
// ReadControls use the result directly, so every id named there must be created in the
// constructor.
QAbstractButton* CBarStyleDlg::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CBarStyleDlg::Enable(int id, bool on) {
    if (QAbstractButton* b = Control(id))
        b->setEnabled(on);
}

void CBarStyleDlg::OnInitDialog() {
    // All dependent boxes start disabled and are then opened along a chain: custom opens flat,
    // flat opens gripper, gripper opens the close button. A toolbar word with the flat bit alone
    // therefore leaves flat and gripper usable and the close box disabled.
    for (int id : {IDC_TB_FLAT, IDC_TB_GRIPPER, IDC_TB_CLOSE, IDC_CB_FLAT, IDC_CB_GRIPPER, IDC_CB_CLOSE,
                   IDC_CB_MAXIMIZE})
        Enable(id, false);
    m_bTbCustom = (m_nToolbarWord & (CBRS_EX_FLATSTYLE | CBRS_EX_GRIPPER | CBRS_EX_GRIPPER_CLOSE)) != 0;
    if (m_bTbCustom) {
        Enable(IDC_TB_FLAT, true);
        if (m_nToolbarWord & CBRS_EX_FLATSTYLE) {
            m_bTbFlat = 1;
            Enable(IDC_TB_GRIPPER, true);
            if (m_nToolbarWord & CBRS_EX_GRIPPER) {
                m_bTbGripper = 1;
                Enable(IDC_TB_CLOSE, true);
                if (m_nToolbarWord & CBRS_EX_GRIPPER_CLOSE)
                    m_bTbClose = 1;
            }
        }
    }
    // Being fixed is independent of the custom or standard choice and has its own word, so this
    // box is never disabled.
    m_bTbFixed = (m_nFixedWord & CBRS_SIZE_FIXED) ? 1 : 0;
    m_bCbCustom = (m_nBarWord & (CBRS_EX_FLATSTYLE | CBRS_EX_GRIPPER | CBRS_EX_GRIPPER_CLOSE)) != 0;
    if (m_bCbCustom) {
        Enable(IDC_CB_FLAT, true);
        if (m_nBarWord & CBRS_EX_FLATSTYLE) {
            // Same chain as for the toolbar, except that the gripper opens two boxes, close and
            // maximize.
            m_bCbFlat = 1;
            Enable(IDC_CB_GRIPPER, true);
            if (m_nBarWord & CBRS_EX_GRIPPER) {
                m_bCbGripper = 1;
                Enable(IDC_CB_CLOSE, true);
                Enable(IDC_CB_MAXIMIZE, true);
                if (m_nBarWord & CBRS_EX_GRIPPER_CLOSE)
                    m_bCbClose = 1;
                if (m_nBarWord & CBRS_EX_GRIPPER_MAXIMIZE)
                    m_bCbMaximize = 1;
            }
        }
    }
    ShowChecks();
}

void CBarStyleDlg::ShowChecks() {
    // Checking one radio button of a pair unchecks its partner, so only the chosen one is set.
    Control(m_bTbCustom ? IDC_TB_CUSTOM : IDC_TB_STANDARD)->setChecked(true);
    Control(m_bCbCustom ? IDC_CB_CUSTOM : IDC_CB_STANDARD)->setChecked(true);
    Control(IDC_TB_FLAT)->setChecked(m_bTbFlat);
    Control(IDC_TB_GRIPPER)->setChecked(m_bTbGripper);
    Control(IDC_TB_CLOSE)->setChecked(m_bTbClose);
    Control(IDC_TB_FIXED)->setChecked(m_bTbFixed);
    Control(IDC_CB_FLAT)->setChecked(m_bCbFlat);
    Control(IDC_CB_GRIPPER)->setChecked(m_bCbGripper);
    Control(IDC_CB_CLOSE)->setChecked(m_bCbClose);
    Control(IDC_CB_MAXIMIZE)->setChecked(m_bCbMaximize);
}

// Disabled boxes are read too. Disabling a box does not clear its tick, so going to standard and
// back to custom brings the earlier ticks back.
void CBarStyleDlg::ReadControls() {
    m_bTbCustom = Control(IDC_TB_CUSTOM)->isChecked();
    m_bCbCustom = Control(IDC_CB_CUSTOM)->isChecked();
    m_bTbFlat = Control(IDC_TB_FLAT)->isChecked();
    m_bTbGripper = Control(IDC_TB_GRIPPER)->isChecked();
    m_bTbClose = Control(IDC_TB_CLOSE)->isChecked();
    m_bTbFixed = Control(IDC_TB_FIXED)->isChecked();
    m_bCbFlat = Control(IDC_CB_FLAT)->isChecked();
    m_bCbGripper = Control(IDC_CB_GRIPPER)->isChecked();
    m_bCbClose = Control(IDC_CB_CLOSE)->isChecked();
    m_bCbMaximize = Control(IDC_CB_MAXIMIZE)->isChecked();
}

void CBarStyleDlg::OnControl(int id) {
    // Read first, so that the cases below see the state after the click.
    ReadControls();
    switch (id) {
    case IDC_TB_CUSTOM:
        Enable(IDC_TB_FLAT, true);
        // The boxes open only as far as the kept ticks allow: with flat ticked and gripper not,
        // the close box stays disabled.
        Enable(IDC_TB_GRIPPER, m_bTbFlat);
        Enable(IDC_TB_CLOSE, m_bTbFlat && m_bTbGripper);
        break;
    case IDC_TB_STANDARD:
        Enable(IDC_TB_FLAT, false);
        Enable(IDC_TB_GRIPPER, false);
        Enable(IDC_TB_CLOSE, false);
        break;
    case IDC_TB_FLAT:
        Enable(IDC_TB_GRIPPER, m_bTbFlat);
        Enable(IDC_TB_CLOSE, m_bTbFlat && m_bTbGripper);
        break;
    case IDC_TB_GRIPPER:
        // Flat need not be tested here, because the gripper box can be clicked only while flat is
        // ticked.
        Enable(IDC_TB_CLOSE, m_bTbGripper);
        break;
    case IDC_CB_CUSTOM:
        Enable(IDC_CB_FLAT, true);
        Enable(IDC_CB_GRIPPER, m_bCbFlat);
        Enable(IDC_CB_CLOSE, m_bCbFlat && m_bCbGripper);
        Enable(IDC_CB_MAXIMIZE, m_bCbFlat && m_bCbGripper);
        break;
    case IDC_CB_STANDARD:
        for (int c : {IDC_CB_FLAT, IDC_CB_GRIPPER, IDC_CB_CLOSE, IDC_CB_MAXIMIZE})
            Enable(c, false);
        break;
    case IDC_CB_FLAT:
        Enable(IDC_CB_GRIPPER, m_bCbFlat);
        Enable(IDC_CB_CLOSE, m_bCbFlat && m_bCbGripper);
        Enable(IDC_CB_MAXIMIZE, m_bCbFlat && m_bCbGripper);
        break;
    case IDC_CB_GRIPPER:
        Enable(IDC_CB_CLOSE, m_bCbGripper);
        Enable(IDC_CB_MAXIMIZE, m_bCbGripper);
        break;
    // The remaining boxes have nothing depending on them; their flags were already updated above.
    default:
        break;
    }
}

void CBarStyleDlg::OnOK() {
    ReadControls();
    auto setBit = [](int& word, int bit, bool on) { word = on ? (word | bit) : (word & ~bit); };
    // Each word starts from the copy taken at construction and only style bits are changed, so
    // unrelated bits in it survive.
    int tb = m_nToolbarWord;
    if (m_bTbCustom) {
        setBit(tb, CBRS_EX_FLATSTYLE, m_bTbFlat);
        setBit(tb, CBRS_EX_GRIPPER, m_bTbGripper);
        setBit(tb, CBRS_EX_GRIPPER_CLOSE, m_bTbClose);
    } else {
        // Standard means that none of the bits in CBRS_EX_BITS remain, whatever the disabled boxes
        // still show.
        tb &= ~CBRS_EX_BITS;
    }
    int fixed = m_nFixedWord;
    if (m_bTbFixed) {
        fixed |= CBRS_SIZE_FIXED;
    } else {
        // A bar that is not fixed is marked dynamic explicitly, besides losing the fixed bit.
        fixed |= CBRS_SIZE_DYNAMIC;
        fixed &= ~CBRS_SIZE_FIXED;
    }
    int cb = m_nBarWord;
    if (m_bCbCustom) {
        setBit(cb, CBRS_EX_FLATSTYLE, m_bCbFlat);
        setBit(cb, CBRS_EX_GRIPPER, m_bCbGripper);
        setBit(cb, CBRS_EX_GRIPPER_CLOSE, m_bCbClose);
        setBit(cb, CBRS_EX_GRIPPER_MAXIMIZE, m_bCbMaximize);
    } else {
        cb &= ~CBRS_EX_BITS;
    }
    *m_pToolbarWord = tb;
    *m_pFixedWord = fixed;
    *m_pBarWord = cb;
    accept();
}

void CBarStyleDlg::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next control; only Enter on OK (or a click on it) confirms.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Both Enter keys end here and are not passed on, because QDialog's own handler would look
        // for a default button to press.
        if (focusWidget() == m_pOk)
            OnOK();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
