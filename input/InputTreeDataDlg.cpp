/*
 * Asks for data names in two modal dialogs and plugs them into the workspace trees. In both
 * classes the edit field holds the text being typed and m_strName the confirmed name: accept()
 * copies the first into the second, so after a cancel GetName() still gives the name the dialog
 * opened with. The first dialog needs SetName or SetDefaultName before DoModal, while the second
 * fills itself in at each DoModal. InstallTreeNameDialogs wraps them in callbacks that build a
 * fresh dialog per call and write to the tree's variables on OK only.
 */
#include "InputTreeDataDlg.h"

#include "DialogKeys.h"
#include "InputHost.h"
#include "RepeatList.h"
#include "Site.h"
#include "WsComposView.h"
#include "WsRepeatedArcView.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The connections name QDialog::accept, but it is virtual, so OK runs the accept() override of the
// dialog passed in and the typed values are taken over.
QDialogButtonBox* AddOkCancel(QDialog* dlg, QLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CInputTreeDataDlg

CInputTreeDataDlg::CInputTreeDataDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("データ名入力"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("データ名を入力してください"), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1539"));
    layout->addWidget(m_pEdit);
    // Enter in the name confirms: the OK button is the default.
    AddOkCancel(this, layout)->button(QDialogButtonBox::Ok)->setDefault(true);
}

void CInputTreeDataDlg::SetName(const QString& name) {
    m_strName = name;
    m_pEdit->setText(name);
}

// The limits 6 and 2 are the lengths of the two tables and must change with them. For example,
// tree 1 with kind 0 gives 中心範囲データ, while tree 0 with kind 6 changes nothing.
void CInputTreeDataDlg::SetDefaultName(int tree, int kind) {
    static const char16_t* const kShapes[] = {u"新規地形データ", u"新規地層線データ",
                                              u"新規水位データ", u"新規すべり面データ",
                                              u"新規荷重データ", u"新規ボーリングデータ"};
    static const char16_t* const kArcs[] = {u"中心範囲データ", u"不通過線データ"};
    if (tree == 0 && kind >= 0 && kind < 6)
        SetName(QString::fromUtf16(kShapes[kind]));
    else if (tree == 1 && kind >= 0 && kind < 2)
        SetName(QString::fromUtf16(kArcs[kind]));
}

int CInputTreeDataDlg::DoModal() {
    // The edit is reloaded from the stored name, so text left from a cancelled run does not come
    // back. With all of it selected, the first key typed replaces the name.
    m_pEdit->setText(m_strName);
    m_pEdit->selectAll();
    return RunModalDialog(this);
}

void CInputTreeDataDlg::accept() {
    // The text is stored before the base call ends the modal loop, so GetName() is already up to
    // date when DoModal returns.
    m_strName = m_pEdit->text();
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------
// CInputTreeDataDlg2

CInputTreeDataDlg2::CInputTreeDataDlg2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("新規－中心範囲の設定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("中心範囲のデータ名"), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1183"));
    layout->addWidget(m_pEdit);
    auto* group = new QGroupBox(QStringLiteral("中心範囲と半径の指定方法"), this);
    auto* radios = new QVBoxLayout(group);
    static const char16_t* const kCaptions[kMethods] = {
        u"中心範囲　　＋　円弧の半径", u"中心範囲　　＋　深度", u"中心範囲　　＋　通過点１つ",
        u"通過点２つ　＋　円弧の半径", u"中心範囲    ＋　円弧の通過範囲"};
    // The loop index is the method number that accept() reports, so the captions must stay in the
    // order of those numbers. The common parent group makes the buttons exclude each other.
    for (int i = 0; i < kMethods; ++i) {
        m_pMethods[i] = new QRadioButton(QString::fromUtf16(kCaptions[i]), group);
        radios->addWidget(m_pMethods[i]);
    }
    layout->addWidget(group);
    // Only the OK button itself confirms; Enter elsewhere moves on.
    QDialogButtonBox* buttons = AddOkCancel(this, layout);
    for (QAbstractButton* b : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    InstallEnterMovesFocus(this);
}

void CInputTreeDataDlg2::OnInitDialog() {
    m_nMethod = 0;
    m_pMethods[0]->setChecked(true);
    // Without a site or a repeat list the count is 0 and the proposal is 中心範囲 1; with two sets it
    // is 中心範囲 3.
    const CRepeatList* repeat = InputHost().pSite ? InputHost().pSite->pRepeatList : nullptr;
    const int ranges = repeat ? repeat->GetArcSetCount() : 0;
    m_strName = QStringLiteral("中心範囲 %1").arg(ranges + 1);
    m_pEdit->setText(m_strName);
}

int CInputTreeDataDlg2::DoModal() {
    OnInitDialog();
    return RunModalDialog(this);
}

QRadioButton* CInputTreeDataDlg2::GetMethodButton(int method) const {
    return method >= 0 && method < kMethods ? m_pMethods[method] : nullptr;
}

void CInputTreeDataDlg2::accept() {
    m_strName = m_pEdit->text();
    for (int i = 0; i < kMethods; ++i)
        if (m_pMethods[i]->isChecked())
            m_nMethod = i;
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

void InstallTreeNameDialogs() {
    auto nameDialog = [](QString& name) {
        CInputTreeDataDlg dlg;
        dlg.SetName(name);
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        name = dlg.GetName();
        return true;
    };
    CWsComposView::SetNameDialog(nameDialog);
    CWsRepeatedArcView::SetNameDialog(nameDialog);
    // The name passed in is not used here, because the dialog proposes its own; name and method
    // are both left alone on cancel.
    CWsRepeatedArcView::SetNameMethodDialog([](QString& name, int& method) {
        CInputTreeDataDlg2 dlg;
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        name = dlg.GetName();
        method = dlg.GetMethod();
        return true;
    });
}
