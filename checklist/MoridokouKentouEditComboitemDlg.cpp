/*
 * Lets the user edit the registered texts of the check list, one category at a time, in a single
 * edit box. OnInitDialog copies the categories into the working texts m_strWork, ShowCategory
 * swaps them through the box, and StoreTexts splits them back into the data set and saves them on
 * OK. m_nShown records whose text the box holds, which keeps text from being filed under the wrong
 * category. The last category is remembered outside the dialog, so the next one can open there.
 */
#include "MoridokouKentouEditComboitemDlg.h"

#include "DvkTypes.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"

#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {
// Shared by all instances and kept after a dialog is gone; the check list dialog sets it before
// opening this one.
int s_nLastCategory = 0;

QRect Dlu(int x, int y, int cx, int cy) {
    // Multiplying before dividing matters in integer arithmetic, since 7 / 4 alone would be 1. The
    // dialog's 183 x 161 units become 320 x 301 pixels.
    return QRect(x * 7 / 4, y * 15 / 8, cx * 7 / 4, cy * 15 / 8);
}

// The edit box shows one text per line; the working texts end each text with "\r\n".
QString ToEdit(const QString& work) {
    QString s = work;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString FromEdit(const QString& text) {
    QString s = text;
    // Existing "\r\n" pairs are reduced first; otherwise the next step would turn them into
    // "\r\r\n".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
} // namespace

void CMoridokouKentouEditComboitemDlg::SetLastCategory(int category) {
    // No range check here; OnInitDialog falls back to category 0 for a value it cannot use.
    s_nLastCategory = category;
}
int CMoridokouKentouEditComboitemDlg::GetLastCategory() {
    return s_nLastCategory;
}

QStringList CMoridokouKentouEditComboitemDlg::CategoryNames() {
    // The position of a name is its category number, the index into m_strWork and m_aRegistered,
    // so reordering names would attach them to other texts.
    return {QStringLiteral("安定計算式"),
            QStringLiteral("荷重の組合せ"),
            QStringLiteral("変形計算式"),
            QStringLiteral("間隙水圧の推定法"),
            QStringLiteral("地震時計算式（レベル１）"),
            QStringLiteral("地震時計算式（レベル２）")};
}

CMoridokouKentouEditComboitemDlg::CMoridokouKentouEditComboitemDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("登録文字編集"));
    setFixedSize(Dlu(0, 0, 183, 161).size());
    (new QLabel(QStringLiteral("項目名"), this))->setGeometry(Dlu(6, 7, 28, 8));
    m_pCategory = new QComboBox(this);
    m_pCategory->setGeometry(Dlu(36, 5, 142, 12));
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setGeometry(Dlu(5, 23, 173, 110));
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no signal for losing the focus, so eventFilter watches for it.
    m_pEdit->installEventFilter(this);
    m_pDefault = new QPushButton(QStringLiteral("初期値に戻す"), this);
    m_pDefault->setGeometry(Dlu(5, 139, 50, 14));
    m_pDefault->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(Dlu(94, 139, 40, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(Dlu(139, 139, 40, 14));
    cancel->setAutoDefault(false);
    connect(m_pCategory, &QComboBox::currentIndexChanged, this, [this] { ShowCategory(); });
    connect(m_pDefault, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(ok, &QPushButton::clicked, this, &CMoridokouKentouEditComboitemDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CMoridokouKentouEditComboitemDlg::OnInitDialog() {
    // Filling the empty box selects entry 0 and would signal ShowCategory, which would overwrite
    // s_nLastCategory before it is read below. With signals blocked, ShowCategory has to be called
    // by hand at the end.
    const QSignalBlocker block(m_pCategory);
    m_pCategory->clear();
    m_pCategory->addItems(CategoryNames());
    for (int i = 0; i < kCategories; ++i)
        m_strWork[i] = m_pDataSet ? CMoridokouCheckDataSet::JoinRegisteredTexts(m_pDataSet->m_aRegistered[i])
                                  : QString();
    // Marks the box as holding no category, so ShowCategory does not save leftover text from an
    // earlier run.
    m_nShown = -1;
    m_pCategory->setCurrentIndex(s_nLastCategory >= 0 && s_nLastCategory < kCategories ? s_nLastCategory : 0);
    ShowCategory();
}

int CMoridokouKentouEditComboitemDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CMoridokouKentouEditComboitemDlg::ShowCategory() {
    const int s = m_pCategory->currentIndex();
    if (s < 0 || s >= kCategories)
        return;
    // The text typed for the category shown so far is kept even when the edit box kept the focus.
    if (m_nShown >= 0 && m_nShown != s)
        m_strWork[m_nShown] = FromEdit(m_pEdit->toPlainText());
    m_pEdit->setPlainText(ToEdit(m_strWork[s]));
    m_nShown = s;
    s_nLastCategory = s;
}

void CMoridokouKentouEditComboitemDlg::OnKillFocusEdit() {
    const int s = m_pCategory->currentIndex();
    // While the selection is changing, the combo box can already be on the new category with the
    // old text still in the edit box; the comparison with m_nShown skips that case.
    if (s >= 0 && s < kCategories && s == m_nShown)
        m_strWork[s] = FromEdit(m_pEdit->toPlainText());
}

void CMoridokouKentouEditComboitemDlg::OnDefault() {
    const int s = m_pCategory->currentIndex();
    if (s < 0 || s >= kCategories || !m_pDataSet)
        return;
    m_pDataSet->SetComboboxItemDefault(s);
    m_strWork[s] = CMoridokouCheckDataSet::JoinRegisteredTexts(m_pDataSet->m_aRegistered[s]);
    // With -1 ShowCategory reloads the box without saving the text it replaces.
    m_nShown = -1;
    ShowCategory();
}

void CMoridokouKentouEditComboitemDlg::StoreTexts() {
    if (!m_pDataSet)
        return;
    // The edit box may still have the focus, for instance when Enter presses OK from elsewhere or
    // the dialog is accepted by code, so its text is fetched here.
    OnKillFocusEdit();
    for (int i = 0; i < kCategories; ++i)
        m_pDataSet->m_aRegistered[i] = CMoridokouCheckDataSet::SplitRegisteredTexts(m_strWork[i]);
    // A failed save brings up a message, but the data set keeps the new texts and accept still
    // closes the dialog.
    if (!m_pDataSet->SaveComboboxItemConfig())
        AfxMessageBox(QStringLiteral("登録文字を保存できませんでした。\n%1")
                          .arg(CMoridokouCheckDataSet::ComboboxItemConfigPath()),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CMoridokouKentouEditComboitemDlg::accept() {
    StoreTexts();
    QDialog::accept();
}

bool CMoridokouKentouEditComboitemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pEdit && event->type() == QEvent::FocusOut)
        OnKillFocusEdit();
    // The event is passed on, so the edit box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
