/*
 * Lets the stratum properties of a condition list be edited, reordered and filled from reference
 * soils, on private copies until OK. SetData makes the copies and has to run before DoModal, which
 * builds the grid from them. Grid row r shows m_aProps[r - 1]: FillRow writes a copy into the
 * grid, ReadRow reads it back, and actions that refill the whole grid read it first. m_bUpdating
 * keeps the dialog's own grid writes from being handled as user input. accept refuses duplicate
 * names, writes the copies to the list by position and leaves in m_aOrderMap where each stratum
 * went.
 */
#include "InputTisoPropListDlg.h"

#include "ConditionList.h"
#include "DialogKeys.h"
#include "GridHelpers.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <set>

// The two static hooks are shared by all instances: an installed function replaces the built-in
// picker, an empty one leaves the choice to PickGeology or PickColor.
CInputTisoPropListDlg::GeologyDialog CInputTisoPropListDlg::s_geologyDialog;
CInputTisoPropListDlg::ColorDialog CInputTisoPropListDlg::s_colorDialog;

namespace {
// One wide range serves the numeric columns other than the colour code; no narrower limit is set
// for a single column.
constexpr double kMin = -1.0e7, kMax = 1.0e7;

// COLORREF holds red in the low byte, so 0x0000FF becomes QColor(255, 0, 0); passing the number
// straight to QColor would swap red and blue.
QColor ToColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF ToColorref(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

// The pick of one entry of the reference geology table, used when no other dialog is installed.
int PickGeology(CGeologyArray* table) {
    // An absent or empty table gives the same -1 as Cancel, without showing a dialog.
    if (!table || table->GetSize() == 0)
        return -1;
    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("参考値"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* list = new QListWidget(&dlg);
    // The entries are listed in table order, so the list row returned at the end is also the index
    // into the table.
    for (int i = 0; i < table->GetSize(); ++i) {
        const CGeologyArray::Entry* e = table->GetAt(i);
        list->addItem(QStringLiteral("%1  γt=%2  γsat=%3  φ=%4  C=%5")
                          .arg(e->m_strName)
                          .arg(CUnitFilter::ValidValStr(e->m_dGammaT, 16))
                          .arg(CUnitFilter::ValidValStr(e->m_dGammaSat, 15))
                          .arg(CUnitFilter::ValidValStr(e->m_dFai, 10))
                          .arg(CUnitFilter::ValidValStr(e->m_dC, 3)));
    }
    // A row is preselected so that pressing OK at once returns index 0 and not the -1 that stands
    // for no choice.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (RunModalDialog(&dlg) != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

// color is both the initial choice and the result; on Cancel it keeps its value.
bool PickColor(QColor& color) {
    QColorDialog dlg(color);
    if (RunModalDialog(&dlg) != QDialog::Accepted)
        return false;
    color = dlg.currentColor();
    return true;
}
} // namespace

CInputTisoPropListDlg::CInputTisoPropListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("地層の設定"));
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CSpreadSheet7(this);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("※C0は強度増加係数を考慮するときの基準値"), this));
    layout->addWidget(new QLabel(QStringLiteral("※表示色をクリックすると変更することができます。"), this));
    auto* row = new QHBoxLayout;
    m_pReference = new QPushButton(QStringLiteral("参考値"), this);
    m_pUp = new QPushButton(QStringLiteral("▲ 上へ"), this);
    m_pDown = new QPushButton(QStringLiteral("▼ 下へ"), this);
    row->addWidget(m_pReference);
    row->addWidget(new QLabel(QStringLiteral("参考値は複数選択可"), this));
    row->addStretch(1);
    row->addWidget(m_pUp);
    row->addWidget(m_pDown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    row->addWidget(buttons);
    layout->addLayout(row);
    for (QPushButton* b : {m_pReference, m_pUp, m_pDown}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // the grid keeps its current cell
    }
    InstallEnterMovesFocus(this);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pReference, &QPushButton::clicked, this, [this] { OnReference(); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { OnUp(); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { OnDown(); });
    connect(m_pGrid, &CSpreadSheet7::leaveCell, this,
            [this](long, long, long newCol, long newRow, bool*) { OnCellMoved(newCol, newRow); });
    connect(m_pGrid, &CSpreadSheet7::blockSelected, this,
            [this](long col, long row, long col2, long row2) { OnBlockSelected(col, row, col2, row2); });
    connect(m_pGrid, &CSpreadSheet7::buttonClicked, this,
            [this](long col, long row, short) { OnButtonClicked(col, row); });
    connect(m_pGrid, &CSpreadSheet7::cellChanged, this,
            [this](long col, long row) { OnCellChanged(col, row); });
    connect(
        m_pGrid, &CSpreadSheet7::keyPressed, this, [this](int key, Qt::KeyboardModifiers, bool* pHandled) {
            // A cell editor has the focus while a cell is being edited: Delete is the editor's then.
            QWidget* focus = QApplication::focusWidget();
            const bool editing = focus && focus != m_pGrid->View() && m_pGrid->View()->isAncestorOf(focus);
            if (key == Qt::Key_Delete && !editing) {
                OnDeleteKey();
                *pHandled = true;
            }
        });
}

CInputTisoPropListDlg::~CInputTisoPropListDlg() = default;

int CInputTisoPropListDlg::SetData(CConditionList* list) {
    m_pList = list;
    m_aProps.clear();
    m_aSource.clear();
    const int n = list ? list->GetStratumPropSize() : 0;
    for (int i = 0; i < n; ++i) {
        auto copy = std::make_unique<CStratumProp>();
        copy->Copy(*list->GetStratumProp(i));
        m_aProps.push_back(std::move(copy));
        // m_aSource holds the index each copy had in the list. MoveRow swaps it along with the
        // copy, and accept turns it into the order map.
        m_aSource.push_back(i);
    }
    return n;
}

void CInputTisoPropListDlg::OnInitDialog() {
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    const QString weight = si ? QStringLiteral("(kN/m3)") : QStringLiteral("(tf/m3)");
    const QString stress = si ? QStringLiteral("(kN/m2)") : QStringLiteral("(tf/m2)");
    // Any cellChanged raised while cells and headers are set up is ignored by the handlers as long
    // as this flag is set.
    m_bUpdating = true;
    m_pGrid->SetMaxCols(kCols);
    // There is one row for each copy and no spare row: strata can be changed and reordered here,
    // but not added or removed.
    m_pGrid->SetMaxRows(GetRowCount());
    const QString headers[kCols] = {QStringLiteral("地層名"),
                                    QStringLiteral("色コード"),
                                    QStringLiteral("表示\n色"),
                                    QStringLiteral("土質名"),
                                    QStringLiteral("湿潤重量\nγt\n") + weight,
                                    QStringLiteral("飽和重量\nγsat\n") + weight,
                                    QStringLiteral("内部\n摩擦角\nφ(°)"),
                                    QStringLiteral("粘着力\nC、C0\n") + stress,
                                    QStringLiteral("考慮"),
                                    QStringLiteral("係数 k"),
                                    QStringLiteral("基準標高\nH(m)"),
                                    QStringLiteral("地層別\n残留率\n(%)")};
    for (int c = 0; c < kCols; ++c)
        m_pGrid->SetText(c + 1, 0, headers[c]);
    m_pGrid->SetTextCell(COL_NAME, CSpreadSheet7::All);
    // 16777215 is 0xFFFFFF, the largest COLORREF made of three colour bytes.
    m_pGrid->SetNumberCell(COL_COLOR_CODE, CSpreadSheet7::All, 0, 16777215, 0);
    m_pGrid->SetButtonCell(COL_COLOR, CSpreadSheet7::All, QString());
    m_pGrid->SetTextCell(COL_SOIL, CSpreadSheet7::All);
    // The value classes 16, 15, 10 and 3 are also the ones PickGeology formats its entries with,
    // so the two places have to be changed together.
    const std::pair<int, int> numbers[] = {{COL_GAMMA_T, CUnitFilter::ValidDigit(16)},
                                           {COL_GAMMA_SAT, CUnitFilter::ValidDigit(15)},
                                           {COL_FAI, CUnitFilter::ValidDigit(10)},
                                           {COL_C, CUnitFilter::ValidDigit(3)},
                                           {COL_K, 3},
                                           {COL_H, CUnitFilter::ValidDigit(34)},
                                           {COL_RESIDUAL, 1}};
    for (const auto& [col, digits] : numbers)
        m_pGrid->SetNumberCell(col, CSpreadSheet7::All, kMin, kMax, digits);
    m_pGrid->SetCheckBoxCell(COL_USE_COEF, CSpreadSheet7::All);
    // The hidden columns still take part in the exchange: FillRow fills both and ReadRow reads the
    // residual rate back from its cell, so they cannot simply be dropped.
    m_pGrid->SetColHidden(COL_COLOR_CODE, true);
    m_pGrid->SetColHidden(COL_RESIDUAL, true);
    // Narrow columns for the swatch and the flags, and a grid wide enough for every shown column.
    m_pGrid->SetColWidth(COL_COLOR, 4);
    m_pGrid->SetColWidth(COL_USE_COEF, 4);
    m_pGrid->SetColWidth(COL_K, 6);
    m_pGrid->FitWidthToColumns();
    m_pGrid->setMinimumHeight(220);
    m_bUpdating = false;
    // This comes after the flag is cleared because FillRow sets and clears m_bUpdating itself; a
    // flag held around it would be gone after the first row.
    FillAll();
    m_nCurRow = 1;
    m_nCurCol = 1;
    m_nBlock = 0;
    UpdateButtons();
}

int CInputTisoPropListDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(this);
}

const CStratumProp* CInputTisoPropListDlg::GetRowProp(int row) const {
    // Rows count from 1 as in the grid, where row 0 holds the headers. A row outside the data
    // gives nullptr, on which FillRow and ApplyLock do nothing.
    return row >= 1 && row <= GetRowCount() ? m_aProps[static_cast<size_t>(row - 1)].get() : nullptr;
}

void CInputTisoPropListDlg::FillRow(int row) {
    const CStratumProp* p = GetRowProp(row);
    if (!p)
        return;
    m_bUpdating = true;
    m_pGrid->SetText(COL_NAME, row, p->m_strName);
    m_pGrid->SetValue(COL_COLOR_CODE, row, static_cast<double>(p->m_color));
    m_pGrid->SetButtonColor(COL_COLOR, row, ToColor(p->m_color));
    m_pGrid->SetText(COL_SOIL, row, p->m_strSoilName);
    SetText(m_pGrid, COL_GAMMA_T, row, p->m_dGammaT, 4);
    SetText(m_pGrid, COL_GAMMA_SAT, row, p->m_dGammaSat, 4);
    SetText(m_pGrid, COL_FAI, row, p->m_dFai, 4);
    SetText(m_pGrid, COL_C, row, p->m_dC, 4);
    m_pGrid->SetValue(COL_USE_COEF, row, p->m_bUseCoef ? 1.0 : 0.0);
    SetText(m_pGrid, COL_K, row, p->m_dK, 4);
    SetText(m_pGrid, COL_H, row, p->m_dH, 4);
    SetText(m_pGrid, COL_RESIDUAL, row, p->m_dResidualU, 1);
    m_bUpdating = false;
    // After a move the row may show a stratum with another flag, so the lock is set again with
    // each fill.
    ApplyLock(row);
}

void CInputTisoPropListDlg::ReadRow(int row) {
    if (row < 1 || row > GetRowCount())
        return;
    CStratumProp* p = m_aProps[static_cast<size_t>(row - 1)].get();
    p->m_strName = m_pGrid->GetText(COL_NAME, row);
    // The colour comes from the swatch and not from the code column, whose cell can be blanked by
    // OnDeleteKey and is then restored from the same swatch.
    p->m_color = ToColorref(m_pGrid->GetButtonColor(COL_COLOR, row));
    p->m_strSoilName = m_pGrid->GetText(COL_SOIL, row);
    // DVK_NODATA is passed as the fallback for the numeric cells, which keeps a cell without a
    // value apart from an entered 0.
    p->m_dGammaT = GetText(m_pGrid, COL_GAMMA_T, row, DVK_NODATA);
    p->m_dGammaSat = GetText(m_pGrid, COL_GAMMA_SAT, row, DVK_NODATA);
    p->m_dFai = GetText(m_pGrid, COL_FAI, row, DVK_NODATA);
    p->m_dC = GetText(m_pGrid, COL_C, row, DVK_NODATA);
    // The grid has one cohesion column, so m_dC2 is kept equal to m_dC, here and in OnReference.
    p->m_dC2 = p->m_dC;
    p->m_bUseCoef = m_pGrid->GetValue(COL_USE_COEF, row, 0.0) != 0.0 ? 1 : 0;
    p->m_dK = GetText(m_pGrid, COL_K, row, DVK_NODATA);
    p->m_dH = GetText(m_pGrid, COL_H, row, DVK_NODATA);
    p->m_dResidualU = GetText(m_pGrid, COL_RESIDUAL, row, DVK_NODATA);
}

void CInputTisoPropListDlg::FillAll() {
    m_pGrid->SetRedraw(false);
    for (int r = 1; r <= GetRowCount(); ++r)
        FillRow(r);
    m_pGrid->SetRedraw(true);
}

void CInputTisoPropListDlg::ReadAll() {
    for (int r = 1; r <= GetRowCount(); ++r)
        ReadRow(r);
}

void CInputTisoPropListDlg::ApplyLock(int row) {
    const CStratumProp* p = GetRowProp(row);
    if (!p)
        return;
    const bool off = p->m_bUseCoef == 0;
    // With the flag off, k and H are locked and shaded but not cleared. ReadRow still reads them,
    // so the values are there again when the flag is switched on.
    m_pGrid->SetBlockLock(COL_K, row, COL_H, row, off);
    m_pGrid->SetBlockBackColor(COL_K, row, COL_H, row, off ? LockedColor() : QColor(255, 255, 255));
}

void CInputTisoPropListDlg::UpdateButtons() {
    // The button is enabled just in the columns that OnReference overwrites, from the soil name to
    // C.
    m_pReference->setEnabled(m_nCurCol >= COL_SOIL && m_nCurCol <= COL_C);
    m_pUp->setEnabled(m_nCurRow > 1);
    m_pDown->setEnabled(m_nCurRow < GetRowCount());
}

// ---------------------------------------------------------------------------------------------
// Grid events

void CInputTisoPropListDlg::OnCellMoved(long newCol, long newRow) {
    // A row or column of 0 or less leaves the stored coordinate alone. Moving to a data row also
    // ends the block, so a later reference value goes to that row only.
    if (newRow > 0) {
        m_nCurRow = static_cast<int>(newRow);
        m_nBlock = 0;
    }
    if (newCol > 0)
        m_nCurCol = static_cast<int>(newCol);
    m_pGrid->SetActiveCell(newCol, newRow);
    UpdateButtons();
}

void CInputTisoPropListDlg::OnBlockSelected(long, long row, long, long row2) {
    // Signed distance from the current row to the other end of the block. For a block of rows 4 to
    // 6 it is 6 - 4 = 2 when the current row is 4, and 4 - 6 = -2 when the current row is 6;
    // OnReference covers rows 4 to 6 in both cases.
    m_nBlock = static_cast<int>(row == m_nCurRow ? row2 - row : row - row2);
}

void CInputTisoPropListDlg::OnColorClicked(long row) {
    if (row < 1 || row > GetRowCount())
        return;
    m_nBlock = 0;
    CStratumProp* p = m_aProps[static_cast<size_t>(row - 1)].get();
    QColor color = ToColor(p->m_color);
    const bool ok = s_colorDialog ? s_colorDialog(color) : PickColor(color);
    if (!ok)
        return;
    p->m_color = ToColorref(color);
    // Copy, swatch and code cell change together; the flag keeps the write of the code from coming
    // back through OnCellChanged.
    m_bUpdating = true;
    m_pGrid->SetButtonColor(COL_COLOR, row, ToColor(p->m_color));
    m_pGrid->SetValue(COL_COLOR_CODE, row, static_cast<double>(p->m_color));
    m_bUpdating = false;
}

// A click on the check box is passed on to OnCellChanged, so the flag follows whichever of the two
// signals arrives. If both do, the cell is read twice with the same result.
void CInputTisoPropListDlg::OnButtonClicked(long col, long row) {
    if (m_bUpdating)
        return;
    if (col == COL_COLOR)
        OnColorClicked(row);
    else if (col == COL_USE_COEF)
        OnCellChanged(col, row);
}

// Of the edited cells only the flag goes into the copy at once, because the lock depends on it. A
// colour code just repaints the swatch, from which ReadRow takes the colour, and the other columns
// stay in the grid until ReadAll fetches them.
void CInputTisoPropListDlg::OnCellChanged(long col, long row) {
    if (m_bUpdating || row < 1 || row > GetRowCount())
        return;
    CStratumProp* p = m_aProps[static_cast<size_t>(row - 1)].get();
    if (col == COL_USE_COEF) {
        p->m_bUseCoef = m_pGrid->GetValue(COL_USE_COEF, row, 0.0) != 0.0 ? 1 : 0;
        ApplyLock(static_cast<int>(row));
    } else if (col == COL_COLOR_CODE) {
        const double code = m_pGrid->GetValue(COL_COLOR_CODE, row, 0.0);
        m_pGrid->SetButtonColor(COL_COLOR, row, ToColor(static_cast<COLORREF>(code)));
    }
}

void CInputTisoPropListDlg::OnDeleteKey() {
    long col = 0, row = 0, col2 = 0, row2 = 0;
    m_pGrid->GetSelection(&col, &row, &col2, &row2);
    // With the handlers silenced, OnCellChanged cannot turn a blanked colour code into black (0).
    // It does not see the cleared check boxes either, so codes and flags are both brought into
    // line by hand below.
    m_bUpdating = true;
    m_pGrid->ClearRange(col, row, col2, row2);
    // The colour stays: its code is taken again from the swatch.
    for (int r = 1; r <= GetRowCount(); ++r)
        m_pGrid->SetValue(COL_COLOR_CODE, r,
                          static_cast<double>(ToColorref(m_pGrid->GetButtonColor(COL_COLOR, r))));
    m_bUpdating = false;
    // The flags of the rows cleared (every row for the whole sheet) are off.
    if (col > COL_USE_COEF || col2 < COL_USE_COEF)
        return;
    // The ends of the selection may come in either order and may lie outside the data rows, so
    // they are sorted and then clamped to 1 and the row count.
    const int first = static_cast<int>(std::min(row, row2)), last = static_cast<int>(std::max(row, row2));
    for (int r = std::max(first, 1); r <= std::min(last, GetRowCount()); ++r) {
        m_aProps[static_cast<size_t>(r - 1)]->m_bUseCoef = 0;
        ApplyLock(r);
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CInputTisoPropListDlg::OnReference() {
    CGeologyArray* table = g_pGeologyArray;
    const int chosen = s_geologyDialog ? s_geologyDialog(table) : PickGeology(table);
    const CGeologyArray::Entry* entry = table ? table->GetAt(chosen) : nullptr;
    if (!entry)
        return;
    // FillAll at the end rewrites the grid from the copies, so typed values that are only in the
    // cells are fetched first; they would be lost otherwise.
    ReadAll();
    // With current row 6 and m_nBlock = -2, a is 6 and b is 4, and rows 4 to 6 are filled. Without
    // a block a equals b and only the current row is. The loop clamps both ends to the data rows.
    const int a = m_nCurRow, b = m_nCurRow + m_nBlock;
    for (int r = std::max(1, std::min(a, b)); r <= std::min(GetRowCount(), std::max(a, b)); ++r) {
        CStratumProp* p = m_aProps[static_cast<size_t>(r - 1)].get();
        // the reference table holds SI values; a gravitational site takes them converted
        const bool si = CUnitFilter::IsEnableSIUnit() != 0;
        p->m_strSoilName = entry->m_strName;
        p->m_dGammaT = si ? entry->m_dGammaT : CUnitFilter::ConvertValue(entry->m_dGammaT, false);
        p->m_dGammaSat = si ? entry->m_dGammaSat : CUnitFilter::ConvertValue(entry->m_dGammaSat, false);
        // An angle has the same number in both unit systems, so it is the one value taken without
        // conversion.
        p->m_dFai = entry->m_dFai;
        p->m_dC = si ? entry->m_dC : CUnitFilter::ConvertValue(entry->m_dC, false);
        p->m_dC2 = p->m_dC;
    }
    FillAll();
}

// A row out of range ends the call with nothing changed, which covers OnUp in the first row (to =
// 0) and OnDown in the last.
void CInputTisoPropListDlg::MoveRow(int from, int to) {
    if (from < 1 || to < 1 || from > GetRowCount() || to > GetRowCount())
        return;
    ReadAll();
    // Copy and source index have to change places together: accept relies on m_aSource[i]
    // describing m_aProps[i].
    std::swap(m_aProps[static_cast<size_t>(from - 1)], m_aProps[static_cast<size_t>(to - 1)]);
    std::swap(m_aSource[static_cast<size_t>(from - 1)], m_aSource[static_cast<size_t>(to - 1)]);
    FillAll();
    // The current row follows the moved stratum, so pressing the button repeatedly carries the
    // same one further.
    m_nCurRow = to;
    m_nBlock = 0;
    m_pGrid->SetActiveCell(m_nCurCol, to);
    UpdateButtons();
}

void CInputTisoPropListDlg::OnUp() {
    MoveRow(m_nCurRow, m_nCurRow - 1);
}

void CInputTisoPropListDlg::OnDown() {
    MoveRow(m_nCurRow, m_nCurRow + 1);
}

void CInputTisoPropListDlg::accept() {
    // The copies are brought up to date before the check. A refusal below returns before the list
    // is touched, and the dialog stays open with the entries as typed.
    ReadAll();
    // Every stratum is known by its name: two rows of one name are refused.
    std::set<QString> names;
    for (const auto& p : m_aProps) {
        // insert reports false when the name is already in the set. The comparison is
        // case-sensitive, and two blank names count as duplicates too.
        if (!names.insert(p->m_strName).second) {
            AfxMessageBox(QStringLiteral("地層名\"%1\"は重複しています。\n別の地層名を入力してください。")
                              .arg(p->m_strName),
                          MB_ICONEXCLAMATION);
            return;
        }
    }
    // The copies are written by position: row i + 1 overwrites list entry i, whichever stratum
    // stood there before. References by the old index have to be translated with m_aOrderMap.
    if (m_pList) {
        const int n = std::min(GetRowCount(), m_pList->GetStratumPropSize());
        for (int i = 0; i < n; ++i)
            m_pList->GetStratumProp(i)->Copy(*m_aProps[static_cast<size_t>(i)]);
    }
    // The map is indexed by the old position and holds the new one, both from 0. Moving the third
    // of three strata to the top gives m_aSource {2, 0, 1} and the map {1, 2, 0}. Each slot gets
    // its value because MoveRow only swaps the indices that SetData numbered from 0.
    m_aOrderMap.assign(m_aProps.size(), 0);
    for (size_t i = 0; i < m_aSource.size(); ++i)
        m_aOrderMap[static_cast<size_t>(m_aSource[i])] = static_cast<UINT>(i);
    // OK marks the site as modified even when no value was changed.
    MarkSiteModified();
    QDialog::accept();
}
