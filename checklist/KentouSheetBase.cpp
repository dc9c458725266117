/*
 * Carries what the check-list pages share: placing controls from dialog units, building grids that
 * fill their rectangle, and moving answers between the item grid and the data set. Showing a page
 * runs ShowData and then Layout, so Layout works on refreshed controls. A click on an answer goes
 * through OnClickItemGrid to SelectAnswer, which writes the data set and calls the virtual
 * ShowData, so the derived page refreshes too. Without a data set nothing is filled or chosen.
 */
#include "KentouSheetBase.h"

#include "MoridokouCheck.h"
#include "SpreadSheet7.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

namespace {
const QColor kWhite(255, 255, 255);
const QColor kNotChosen(180, 180, 180);
const QColor kDisabled(220, 220, 220);
} // namespace

CKentouSheetBase::CKentouSheetBase(int dialogId, QWidget* parent) : QWidget(parent), m_nIDD(dialogId) {}

QRect CKentouSheetBase::Dlu(int x, int y, int cx, int cy) {
    // 9-point dialog font: a dialog unit is a quarter of the average character width and an eighth
    // of its height.
    auto px = [](int v) { return v * 7 / 4; };
    // Integer division drops fractions: Dlu(7, 7, 91, 12) gives x 12, y 13, width 159 and height
    // 22.
    auto py = [](int v) { return v * 15 / 8; };
    return QRect(px(x), py(y), px(cx), py(cy));
}

void CKentouSheetBase::ShowData(CSpreadSheet7* grid) {
    if (!grid || !m_pDataSet)
        return;
    // Row 1 holds the headings, so the page's first item lands in row 2. Rows follow the order of
    // the data set, which SelectAnswer relies on to find the item again.
    int row = 2;
    for (int i = 0; i < m_pDataSet->GetSize(); ++i) {
        const CMoridokouCheckItem* item = m_pDataSet->GetAt(i);
        if (item->m_nPageId != GetPageId())
            continue;
        grid->SetText(1, row, item->m_strQuestion);
        // The Qt view counts from 0 where the grid counts from 1, and it has no item object for a
        // cell that was never filled.
        if (QTableWidgetItem* cell = grid->View()->item(row - 1, 0))
            cell->setToolTip(item->m_strQuestion);
        for (int a = 0; a < 3; ++a) {
            grid->SetText(2 + a, row, item->m_strAnswer[a]);
            grid->SetBackColor(2 + a, row, item->m_nAnswer == a ? kWhite : kNotChosen);
        }
        ++row;
    }
}

// Nothing to do for the answers: SelectAnswer has already written them. Pages with further input
// override this.
void CKentouSheetBase::StoreData(CSpreadSheet7*) {}

void CKentouSheetBase::SelectAnswer(CSpreadSheet7* grid, int column, int row) {
    if (!m_pDataSet)
        return;
    const int first = m_pDataSet->FindIdOnPage(GetPageId());
    if (first < 0 || column < 2 || column > 4 || row < 2)
        return;
    // Maps the row back to an item: with the page's first item at index 5, row 4 means item 7.
    // This needs the items of a page to lie side by side in the data set. A row below the last
    // item meets another page's item or null and is ignored by the next test.
    CMoridokouCheckItem* item = m_pDataSet->GetAt(first + row - 2);
    if (!item || item->m_nPageId != GetPageId())
        return;
    item->m_nAnswer = column - 2;
    m_pDataSet->JuuyoudoHantei();
    ShowData(grid);
}

// Also moves the active cell to this one; GetComboCategory of the pages reads the active cell.
void CKentouSheetBase::SetCellChoices(CSpreadSheet7* grid, int column, int row, const QStringList& choices) {
    grid->ClearChoices(column, row);
    grid->SetActiveCell(column, row);
    for (const QString& text : choices)
        grid->InsertChoice(column, row, text, -1);
}

void CKentouSheetBase::SetCellText(CSpreadSheet7* grid, int column, int row, const QString& text) {
    grid->SetText(column, row, text);
}

QString CKentouSheetBase::GetCellText(CSpreadSheet7* grid, int column, int row) {
    return grid->GetText(column, row);
}

void CKentouSheetBase::SetBlockEnabled(CSpreadSheet7* grid, int column, int row, int endColumn, int endRow,
                                       bool enabled) {
    grid->SetBlockBackColor(column, row, endColumn, endRow, enabled ? kWhite : kDisabled);
    grid->SetBlockLock(column, row, endColumn, endRow, !enabled);
}

// The rectangle is already in pixels here, since callers pass the result of Dlu.
QLabel* CKentouSheetBase::AddTitle(const QString& text, QRect dlu) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(dlu);
    return label;
}

QLabel* CKentouSheetBase::AddNote(const QString& text, QRect dlu) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    label->setGeometry(dlu);
    return label;
}

CSpreadSheet7* CKentouSheetBase::AddGrid(QRect dlu, int cols, int rows, std::initializer_list<int> weights) {
    auto* grid = new CSpreadSheet7(this);
    grid->SetMaxCols(cols);
    grid->SetMaxRows(rows);
    grid->SetHeadersVisible(false, false);
    grid->setGeometry(dlu);
    QTableWidget* view = grid->View();
    view->setWordWrap(true);
    // Rows share the height and columns the width, so that the whole table is in view.
    const int inner = 2 * view->frameWidth();
    // Rounded down, so a few pixels may stay free below the last row, but the rows never exceed
    // the height unless the one-pixel minimum applies.
    const int rowHeight = std::max(1, (dlu.height() - inner) / rows);
    grid->SetRowHeight(CSpreadSheet7::All, rowHeight);
    int total = 0;
    for (int w : weights)
        total += w;
    const int width = dlu.width() - inner;
    int used = 0, col = 1;
    for (int w : weights) {
        // The last column takes what rounding left over. Weights 10, 4, 4, 4 on 430 pixels give
        // 195, 78, 78 and 79. This works only with as many weights as columns.
        const int px = col == cols ? width - used : width * w / std::max(1, total);
        view->horizontalHeader()->resizeSection(col - 1, px);
        used += px;
        ++col;
    }
    return grid;
}

void CKentouSheetBase::AddItemGrid(QRect dlu, int itemRows) {
    m_pItemGrid = AddGrid(dlu, 4, itemRows + 1, {10, 4, 4, 4});
    // All cells are locked against typing; an answer changes only through the click connected
    // below.
    m_pItemGrid->SetBlockLock(1, 1, 4, itemRows + 1, true);
    SetFixed(m_pItemGrid, 1, 1, QStringLiteral("項　　目"));
    SetFixed(m_pItemGrid, 2, 1, QStringLiteral("判　　定"));
    m_pItemGrid->AddCellSpan(2, 1, 3, 1);
    for (int col = 1; col <= 4; ++col)
        m_pItemGrid->SetAlignment(col, CSpreadSheet7::All,
                                  col == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    connect(m_pItemGrid, &CSpreadSheet7::cellClicked, this,
            [this](long col, long row) { OnClickItemGrid(int(col), int(row)); });
}

QCheckBox* CKentouSheetBase::AddCheckBox(const QString& text, QRect dlu) {
    m_pCheck = new QCheckBox(text, this);
    m_pCheck->setGeometry(dlu);
    return m_pCheck;
}

void CKentouSheetBase::SetFixed(CSpreadSheet7* grid, int column, int row, const QString& text) {
    grid->SetText(column, row, text);
    grid->SetLock(column, row, true);
    grid->SetAlignment(column, row, Qt::AlignCenter);
}

// Pages without a check box keep m_nCheck as it is.
void CKentouSheetBase::UpdateData(bool save) {
    if (!m_pCheck)
        return;
    if (save)
        m_nCheck = m_pCheck->isChecked() ? 1 : 0;
    else
        m_pCheck->setChecked(m_nCheck != 0);
}

void CKentouSheetBase::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ShowData(m_pItemGrid);
    Layout();
}

void CKentouSheetBase::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Only a page put away by the dialog stores; closing the dialog hides it without storing.
    if (isHidden())
        StoreData(m_pItemGrid);
}

void CKentouSheetBase::keyPressEvent(QKeyEvent* e) {
    // Return is used up here, so it does not travel on to a parent QDialog, which would press its
    // default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}
