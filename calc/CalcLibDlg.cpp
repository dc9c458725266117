/*
 * Implements the OK and Cancel protocol shared by the setting dialogs. DoModal fills the controls
 * and runs the dialog, OnOK reads, asks and writes back through the virtual methods of the derived
 * dialog, and both Qt's accept and the OK button end in OnOK. The modal runner is one static
 * shared by every dialog of this base.
 */
#include "CalcLibDlg.h"

#include "DialogKeys.h"
#include "MessageBox.h"
#include "Z_Edit.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>

namespace {
CCalcLibDlg::ModalRunner& Runner() {
    static CCalcLibDlg::ModalRunner runner;
    return runner;
}
} // namespace

CCalcLibDlg::CCalcLibDlg(QWidget* parent) : QDialog(parent) {}

void CCalcLibDlg::SetConfirmMessage(BOOL bResultExist, const QString& text) {
    m_bResultExist = bResultExist;
    m_strConfirm = text.isEmpty() ? DefaultConfirmMessage() : text;
}

QString CCalcLibDlg::DefaultConfirmMessage() {
    return QStringLiteral("設定を有効にすると、古い計算結果を消去します。\nよろしいですか？");
}

CCalcLibDlg::ModalRunner CCalcLibDlg::SetModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int CCalcLibDlg::DoModal() {
    m_bChanged = false;
    // Clears the acceptance of an earlier run, so that result() does not still report it when the
    // same dialog object is run again.
    setResult(QDialog::Rejected);
    OnInitDialog();
    const int result = Runner() ? Runner()(*this) : exec();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CCalcLibDlg::OnOK() {
    const QString refusal = ReadControls();
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // ReadControls must have run before this, since DiscardsResults by default compares the
    // working values it read with the data.
    if (m_bResultExist && DiscardsResults() &&
        AfxMessageBox(m_strConfirm.isEmpty() ? DefaultConfirmMessage() : m_strConfirm,
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // Taken before WriteBack: once the values are written, the working values and the data would
    // no longer differ.
    m_bChanged = Differs();
    WriteBack();
    // Called by its qualified name, because accept() is overridden to call OnOK and would recurse.
    QDialog::accept();
    return true;
}

void CCalcLibDlg::OnCancel() {
    m_bChanged = false;
    QDialog::reject();
}

CZ_Edit* CCalcLibDlg::NewNumber(int decimals) {
    auto* edit = new CZ_Edit(this);
    edit->SetFormat(CZ_Edit::TypeReal, decimals, -999999.0, 999999.0);
    edit->SetEmptyValue(DVK_NODATA);
    return edit;
}

void CCalcLibDlg::FinishLayout(QGridLayout* layout, int row) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons, row, 0, 1, layout->columnCount() > 0 ? layout->columnCount() : 1);
    InstallEnterMovesFocus(this);
}
