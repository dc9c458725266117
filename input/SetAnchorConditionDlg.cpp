/*
 * Lets the user pick, check and register the path of an outside program, or drop that link. The
 * read-only edit is the working copy: it is filled from the registered path, changed by choosing
 * or unlinking, and written back only when OnOK succeeds. Cancel therefore leaves the registration
 * as it was.
 */
#include "SetAnchorConditionDlg.h"

#include "AnchorProgramLink.h"
#include "DialogKeys.h"
#include "MessageBox.h"
#include "PathUtil.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CSetAnchorConditionDlg::CSetAnchorConditionDlg(QWidget* parent) : QDialog(parent) {
    InstallEnterMovesFocus(this);
    setWindowTitle(QStringLiteral("PELTROリンク設定"));
    m_pPath = new QLineEdit;
    m_pPath->setReadOnly(true);
    m_pPath->setMinimumWidth(360);
    auto* select = new QPushButton(QStringLiteral("選択"));
    auto* unlink = new QPushButton(QStringLiteral("リンク解除"));
    connect(select, &QPushButton::clicked, this, &CSetAnchorConditionDlg::OnSelect);
    connect(unlink, &QPushButton::clicked, this, &CSetAnchorConditionDlg::OnUnlink);

    auto* buttons = new QDialogButtonBox;
    m_pOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    m_pOK->setAutoDefault(false);
    // Only a true result of OnOK closes the dialog. The button box's accepted signal stays
    // unconnected, because wiring it to accept() would close the dialog even when OnOK refuses.
    connect(m_pOK, &QPushButton::clicked, this, [this] {
        if (OnOK())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(m_pPath);
    row->addWidget(select);
    row->addWidget(unlink);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    OnInitDialog();
}

int CSetAnchorConditionDlg::DoModal() {
    // 1 and 2 are the Win32 values of IDOK and IDCANCEL.
    return exec() == Accepted ? 1 : 2;
}

void CSetAnchorConditionDlg::OnInitDialog() {
    m_pPath->setText(_GetRegistratedPeltroPath());
}

QString CSetAnchorConditionDlg::GetShownPath() const {
    return m_pPath->text();
}

void CSetAnchorConditionDlg::OnSelect() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("PELTRO プログラムのリンク先を指定"), GetShownPath(),
        QStringLiteral("PELTRO Program (Peltro*);;All Files (*)"));
    if (!path.isEmpty())
        ApplyChosenPath(path);
}

void CSetAnchorConditionDlg::ApplyChosenPath(const QString& path) {
    // A path refused here leaves the shown path as it was, whereas a program that fails the
    // version check below clears it.
    if (!IsLinkableProgramPath(path)) {
        AfxMessageBox(QStringLiteral("このリンク先は指定できません。"));
        return;
    }
    int major = 0;
    int minor = 0;
    // The order of the && matters: GetVersionInfo fills major and minor, which
    // IsValidAnchorProgram then judges.
    if (GetVersionInfo(path, &major, &minor) && IsValidAnchorProgram(path, major, minor)) {
        m_pPath->setText(path);
        m_bChanged = 1;
    } else {
        AfxMessageBox(QStringLiteral("PELTRO の有効なバージョンではありません。"));
        m_pPath->clear();
        m_bChanged = 0;
    }
}

void CSetAnchorConditionDlg::OnUnlink() {
    if (AfxMessageBox(QStringLiteral("PELTROプログラムへのリンクを解除します"), MB_OKCANCEL) != IDOK)
        return;
    // Only the shown text goes here. The registration changes when OK hands the empty path to
    // _RegisterPeltroPath.
    m_pPath->clear();
    m_bChanged = 0;
}

bool CSetAnchorConditionDlg::OnOK() {
    // A program started from here counts as well: this platform lists no other program's windows.
    if (IsExistSpecificWindow(QStringLiteral("DVK_3D (PELTRO Version")) || IsAnchorProgramRunning()) {
        AfxMessageBox(QStringLiteral("'PELTRO' が既に起動中です。\n\n( この画面を一旦終了させて Merolith "
                                     "の画面を最小化してみてください。)"));
        return false;
    }
    _RegisterPeltroPath(GetShownPath());
    return true;
}
