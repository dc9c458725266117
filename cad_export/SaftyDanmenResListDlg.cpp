/*
 * Lists calculation results one per grid row and hands back the one in the active row. SetData
 * only stores the pointers; DoModal runs OnInitDialog, which clears the earlier choice and fills
 * the grid, and OnOK turns the active row back into a list index. That works because row r + 1
 * always stands for result r. FillValueCells is static and writes the four value columns for the
 * flow dialog's grid as well.
 */
#include "SaftyDanmenResListDlg.h"

#include "CalcDialogs.h"
#include "CalcResArray.h"
#include "Case.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kGrey(208, 208, 208);
const QColor kOpen(255, 255, 208);

// Rounding and formatting use the same value class, so the digits shown fit the rounded value.
QString ValueText(double v, int valueClass) {
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, valueClass), valueClass);
}

} // namespace

CSaftyDanmenResListDlg::CSaftyDanmenResListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("結果一覧"));
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->setObjectName(QStringLiteral("grid1440"));
    m_pGrid->SetMaxCols(6);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetRowSelectMode(true);
    const char16_t* heads[] = {u"Cφ 番号",        u"ケース名",         u"安全率\n常時",
                               u"安全率\n地震時", u"必要抑止力\n常時", u"必要抑止力\n地震時"};
    for (long col = 1; col <= 6; ++col)
        m_pGrid->SetText(col, 0, QString::fromUtf16(heads[col - 1]));
    m_pGrid->SetRowHeight(0, 36);
    m_pGrid->SetColWidth(2, 16);
    m_pGrid->setMinimumSize(520, 220);
    layout->addWidget(m_pGrid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CSaftyDanmenResListDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is not touched here; new data shows up at the next OnInitDialog.
void CSaftyDanmenResListDlg::SetData(CCalcResArray* results, CConditionList* list) {
    m_pResults = results;
    m_pConditionList = list;
}

int CSaftyDanmenResListDlg::DoModal() {
    OnInitDialog();
    return RunCalcModal(this);
}

void CSaftyDanmenResListDlg::OnInitDialog() {
    m_pGrid->SetText(1, 0, QStringLiteral("Cφ\n番号"));
    // The list is for choosing only, so every cell is locked.
    m_pGrid->SetBlockLock(CSpreadSheet7::All, CSpreadSheet7::All, CSpreadSheet7::All, CSpreadSheet7::All,
                          true);
    // OnOK leaves this member alone when no data row is active, so without the reset a reused
    // dialog could return the previous pick.
    m_pSelCase = nullptr;
    FillResultGrid();
}

// c must not be null. GetQuake decides what is written: 0 leaves the seismic cells at dashes, 2
// leaves the ordinary ones, and any other value fills both.
void CSaftyDanmenResListDlg::FillValueCells(CSpreadSheet7* grid, long row, long firstCol, const CCase* c,
                                            const QColor& open) {
    for (long col = firstCol; col < firstCol + 4; ++col)
        grid->SetText(col, row, QStringLiteral("---   "));
    const long quake = c->GetQuake();
    if (quake != 2) {
        grid->SetText(firstCol, row, ValueText(c->m_dFs, 13));
        // The Pr value is shown only with a valid planned Fs; otherwise the dashes written above
        // remain.
        if (isvalids(c->m_dPlanFs))
            grid->SetText(firstCol + 2, row, ValueText(c->m_dPr, 25));
    }
    if (quake != 0) {
        grid->SetText(firstCol + 1, row, ValueText(c->m_dFsQuake, 13));
        if (isvalids(c->m_dPlanFsQuake))
            grid->SetText(firstCol + 3, row, ValueText(c->m_dPrQuake, 25));
    }
    for (long col = firstCol; col < firstCol + 4; ++col) {
        // Odd offsets are seismic: with firstCol 5 these are columns 6 and 8, which turn grey when
        // quake is 0. Grey depends on quake alone, so a Pr cell left at dashes for want of a
        // planned Fs keeps the open colour.
        const bool seismicColumn = (col - firstCol) % 2 == 1;
        const bool off = seismicColumn ? quake == 0 : quake == 2;
        grid->SetBackColor(col, row, off ? kGrey : open);
        grid->SetAlignment(col, row, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void CSaftyDanmenResListDlg::FillResultGrid() {
    const int n = m_pResults ? m_pResults->GetSize() : 0;
    m_pGrid->SetMaxRows(n);
    m_pGrid->SetBlockBackColor(CSpreadSheet7::All, CSpreadSheet7::All, CSpreadSheet7::All, CSpreadSheet7::All,
                               kOpen);
    for (int r = 0; r < n; ++r) {
        const CCase* c = m_pResults->GetAt(r);
        // A null entry keeps its empty row; closing the gap would shift later rows against the
        // indexes OnOK uses.
        if (!c)
            continue;
        const long row = r + 1;
        const int cf = c->GetCFID(m_pConditionList);
        m_pGrid->SetText(1, row, cf >= 1 ? QString::asprintf("%d", cf) : QString());
        m_pGrid->SetText(2, row, c->GetCaseName());
        FillValueCells(m_pGrid, row, 3, c, kOpen);
    }
}

void CSaftyDanmenResListDlg::OnOK() {
    // Row 1 gives index 0 and the heading row -1, which the range test rejects. The dialog is
    // accepted even then, so callers can get an accepted dialog with a null m_pSelCase.
    const int i = static_cast<int>(m_pGrid->GetActiveRow()) - 1;
    if (m_pResults && i >= 0 && i < m_pResults->GetSize())
        m_pSelCase = m_pResults->GetAt(i);
    accept();
}
