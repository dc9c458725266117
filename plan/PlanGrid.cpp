/*
 * Sizes the tables of the planning dialogs and edits their rows, through functions that keep no
 * state and work on the table they are given. The buttons and the paste shortcut lead to the same
 * row functions, which take their place from the table's current cell or selection. A row inserted
 * here has no items in its cells until text is pasted or typed, so code that reads a table has to
 * accept a null item.
 */
#include "PlanGrid.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <set>

void CPlanGrid::ShowRows(QTableWidget* grid, int rows, int maxWidth) {
    const QHeaderView* top = grid->horizontalHeader();
    const QHeaderView* left = grid->verticalHeader();
    const int frame = 2 * grid->frameWidth();
    const int scroll = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // The default height comes first so that a grid without rows still gets room for them; a
    // taller existing row then raises the height for all.
    int rowHeight = left->defaultSectionSize();
    for (int r = 0; r < grid->rowCount(); ++r)
        rowHeight = std::max(rowHeight, grid->rowHeight(r));
    // The extent of a scroll bar is added in both directions, so a bar that appears does not cover
    // the last row or column.
    const int height = (top->isHidden() ? 0 : top->sizeHint().height()) + rows * rowHeight + frame + scroll;
    int width = (left->isHidden() ? 0 : left->sizeHint().width()) + frame + scroll;
    for (int c = 0; c < grid->columnCount(); ++c)
        width += std::max(grid->columnWidth(c), top->sectionSizeHint(c));
    grid->setMinimumSize(std::min(width, maxWidth), height);
}

QWidget* CPlanGrid::RowButtons(QTableWidget* grid, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setProperty("grid", QVariant::fromValue<QObject*>(grid)); // the grid whose rows it edits
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto add = [&](const QString& text, auto action) {
        auto* b = new QPushButton(text, row);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, grid, action);
        layout->addWidget(b);
    };
    add(QStringLiteral("行追加"), [grid] { AddRow(grid); });
    add(QStringLiteral("行削除"), [grid] { RemoveRows(grid); });
    const auto paste = [grid] { Paste(grid, QApplication::clipboard()->text()); };
    add(QStringLiteral("貼り付け"), paste);
    layout->addStretch();
    auto* key = new QShortcut(QKeySequence::Paste, grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, grid, paste);
    return row;
}

void CPlanGrid::AddRow(QTableWidget* grid) {
    // With row 2 current the new row is 3; with no current row (-1) in a grid of 5 it is 5, the
    // end.
    const int at = grid->currentRow() >= 0 ? grid->currentRow() + 1 : grid->rowCount();
    grid->insertRow(at);
    grid->setCurrentCell(at, 0);
}

void CPlanGrid::RemoveRows(QTableWidget* grid) {
    // Several selected cells of one row give the same row number, and the set keeps it once.
    std::set<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    if (rows.empty() && grid->currentRow() >= 0)
        rows.insert(grid->currentRow());
    // From the bottom up, since removing a row shifts those below it: with rows 1 and 3, removing
    // 1 first would turn 3 into 2.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)
        grid->removeRow(*r);
}

void CPlanGrid::Paste(QTableWidget* grid, const QString& text) {
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the line end after the last row
    const int row0 = std::max(grid->currentRow(), 0), col0 = std::max(grid->currentColumn(), 0);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines that end in CR LF keep the CR after the split at the line feed.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int r = row0 + i;
        if (r >= grid->rowCount())
            grid->insertRow(grid->rowCount());
        const QStringList cells = line.split(u'\t');
        for (int c = 0; c < cells.size() && col0 + c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* item = grid->item(r, col0 + c))
                item->setText(cells[c].trimmed());
            else
                grid->setItem(r, col0 + c, new QTableWidgetItem(cells[c].trimmed()));
        }
    }
}

bool CPlanGrid::IsEmptyRow(const QTableWidget* grid, int row, int from) {
    for (int c = from; c < grid->columnCount(); ++c)
        if (const QTableWidgetItem* item = grid->item(row, c); item && !item->text().trimmed().isEmpty())
            return false;
    return true;
}
