/*
 * Edits the frame cross-sections and unit weights in a ten-row grid, with a private copy standing
 * between the grid and the source. The base class drives the sequence: source to copy, copy to
 * grid, and on OK grid to copy and copy to source. The two derived dialogs supply the columns, the
 * mapping between rows and records, and the reset of their own table. SetData must come before
 * OnInitDialog, which must come before the dialog is run.
 */
#include "HanSetteiDlg.h"

#include "AppIdentity.h"
#include "DialogKeys.h"
#include "GridHelpers.h"
#include "MessageBox.h"
#include "SpreadSheet7.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

// A function-local static is built on first use, so a runner can be installed from another file's
// static initialisation.
std::function<int(QDialog*)>& HanDialogRunner() {
    static std::function<int(QDialog*)> runner;
    return runner;
}

// Does not call OnInitDialog: the caller has to fill the grid first, as the two Show functions do.
// With a runner installed, its return value is the result as it stands.
int RunHanDialog(QDialog* dlg) {
    if (HanDialogRunner())
        return HanDialogRunner()(dlg);
    return dlg->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CHanSettei::ShowSunpouDlg(QWidget* parent) {
    CHanSunpouDlg dlg(parent);
    // FALSE selects edit mode, so OK writes the edited copy back into this object.
    dlg.SetData(this, FALSE);
    dlg.OnInitDialog();
    return RunHanDialog(&dlg);
}

int CHanSettei::ShowJuuryoDlg(int table, QWidget* parent) {
    CHanJuuryoDlg dlg(parent);
    dlg.SetData(this, table, FALSE);
    dlg.OnInitDialog();
    return RunHanDialog(&dlg);
}

// ---------------------------------------------------------------------------------------------
// CHanBaseDlg

CHanBaseDlg::CHanBaseDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    InstallEnterMovesFocus(this);
    m_pGrid = new CSpreadSheet7(this);
    m_pReset = new QPushButton(QStringLiteral("初期値に戻す"), this);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pReset);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
    layout->addLayout(buttons);
    // The buttons go through OnReset and OnOK, so the grid is stored before the dialog closes.
    // Cancel goes straight to reject and the copy is dropped.
    connect(m_pReset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

// Calls virtual functions of the derived dialogs and therefore cannot be part of the base
// constructor. The columns are set up before the cells are filled. Without a source the copy keeps
// its initial contents.
void CHanBaseDlg::OnInitDialog() {
    if (m_pSource)
        m_copy.Copy(*m_pSource);
    m_pGrid->SetMaxRows(kRows);
    SetUpGrid();
    FillGrid();
    if (m_bPick) {
        m_pGrid->SetRowSelectMode(true);
        // Makes row 1 the active row, so that OK has a record to choose even if the user clicks
        // nothing.
        m_pGrid->SetActiveCell(1, 1);
        m_pReset->hide();
        m_pOk->setText(QStringLiteral("代入"));
    }
}

void CHanBaseDlg::OnReset() {
    if (DvkMessageBox(ResetQuestion(), GetAppName(), MB_OKCANCEL) != IDOK)
        return;
    // Just the copy is reset; the source stays as it was until OK, so Cancel still undoes a reset.
    // Refilling the grid discards what was typed there.
    ResetCopy();
    FillGrid();
}

void CHanBaseDlg::OnOK() {
    if (m_bPick) {
        // Row 0 holds the headings, so records start at row 1: active row 3 chooses index 2. A row
        // outside 1 to kRows leaves the chosen record unchanged.
        const long row = m_pGrid->GetActiveRow();
        if (row >= 1 && row <= kRows)
            Choose(static_cast<int>(row) - 1);
    } else {
        ReadGrid();
        // The whole copy goes back, including data this dialog does not show; that part came from
        // the source in OnInitDialog.
        if (m_pSource)
            m_pSource->Copy(m_copy);
    }
    accept();
}

int CHanBaseDlg::DoModal() {
    OnInitDialog();
    return exec() == Accepted ? IDOK : IDCANCEL;
}

// ---------------------------------------------------------------------------------------------
// CHanSunpouDlg

CHanSunpouDlg::CHanSunpouDlg(QWidget* parent) : CHanBaseDlg(QStringLiteral("標準枠断面の登録"), parent) {}

void CHanSunpouDlg::SetUpGrid() {
    m_pGrid->SetMaxCols(4);
    m_pGrid->SetText(1, 0, QStringLiteral("枠幅\n(mm)"));
    m_pGrid->SetText(2, 0, QStringLiteral("枠高\n(mm)"));
    m_pGrid->SetText(3, 0, QStringLiteral("有効高\n(mm)"));
    m_pGrid->SetText(4, 0, QStringLiteral("備考"));
    for (long col = 1; col <= 3; ++col) {
        m_pGrid->SetNumberCell(col, CSpreadSheet7::All, 1, 9999, 0);
        m_pGrid->SetColWidth(col, 8);
    }
    m_pGrid->SetTextCell(4, CSpreadSheet7::All);
    m_pGrid->SetColWidth(4, 30);
}

void CHanSunpouDlg::FillGrid() {
    for (int i = 0; i < kRows; ++i) {
        const CDataSunpou& s = m_copy.m_aSunpou[i];
        const long row = i + 1;
        SetText(m_pGrid, 1, row, s.m_dWidth, 4);
        SetText(m_pGrid, 2, row, s.m_dHeight, 4);
        SetText(m_pGrid, 3, row, s.m_dEffHeight, 4);
        m_pGrid->SetText(4, row, s.m_strName);
    }
}

void CHanSunpouDlg::ReadGrid() {
    // Must use the same column order as FillGrid, since the two are the only link between cells
    // and record fields.
    for (int i = 0; i < kRows; ++i) {
        const long row = i + 1;
        m_copy.m_aSunpou[i].Set(GetText(m_pGrid, 1, row, DVK_NODATA), GetText(m_pGrid, 2, row, DVK_NODATA),
                                GetText(m_pGrid, 3, row, DVK_NODATA), m_pGrid->GetText(4, row));
    }
}

QString CHanSunpouDlg::ResetQuestion() const {
    return QStringLiteral("標準枠断面を出荷時の初期値に戻します。\nよろしいですか？");
}

// ---------------------------------------------------------------------------------------------
// CHanJuuryoDlg

CHanJuuryoDlg::CHanJuuryoDlg(QWidget* parent) : CHanBaseDlg(QStringLiteral("単位体積重量"), parent) {}

void CHanJuuryoDlg::SetUpGrid() {
    m_pGrid->SetMaxCols(3);
    m_pGrid->SetText(1, 0, QStringLiteral("材料名"));
    m_pGrid->SetText(2, 0, QStringLiteral("単位体積重量\n(kN/m3)"));
    m_pGrid->SetText(3, 0, QStringLiteral("単位体積重量\n(tf/m3)"));
    m_pGrid->SetTextCell(1, CSpreadSheet7::All);
    m_pGrid->SetColWidth(1, 24);
    // The two unit columns are independent entries: neither is converted into the other, and each
    // has its own range and decimals.
    m_pGrid->SetNumberCell(2, CSpreadSheet7::All, 0.1, 99.9, 1);
    m_pGrid->SetNumberCell(3, CSpreadSheet7::All, 0.01, 9.99, 2);
    m_pGrid->SetColWidth(2, 12);
    m_pGrid->SetColWidth(3, 12);
}

void CHanJuuryoDlg::FillGrid() {
    for (int i = 0; i < kRows; ++i) {
        const CDataJuuryo& j = m_copy.m_aJuuryo[m_nTable][i];
        const long row = i + 1;
        m_pGrid->SetText(1, row, j.m_strName);
        SetText(m_pGrid, 2, row, j.m_dKN, 1);
        SetText(m_pGrid, 3, row, j.m_dTf, 2);
    }
}

void CHanJuuryoDlg::ReadGrid() {
    for (int i = 0; i < kRows; ++i) {
        const long row = i + 1;
        // Set is given column 3 (tf) before column 2 (kN), the reverse of the grid order. Keep
        // this in mind when changing columns.
        m_copy.m_aJuuryo[m_nTable][i].Set(m_pGrid->GetText(1, row), GetText(m_pGrid, 3, row, DVK_NODATA),
                                          GetText(m_pGrid, 2, row, DVK_NODATA));
    }
}

QString CHanJuuryoDlg::ResetQuestion() const {
    return QStringLiteral("単位体積重量を出荷時の初期値に戻します。\nよろしいですか？");
}
