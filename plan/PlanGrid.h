// CPlanGrid: the grids of the planning dialogs. An input grid gets buttons to add, remove and paste
// rows; any grid can be given a minimum size that shows a number of its rows and its columns, so a
// dialog opens at a size where its grids can be read.
#pragma once

class QString;
class QTableWidget;
class QWidget;

class CPlanGrid {
public:
    // The grid at least as tall as its header and `rows` rows, and as wide as its columns (at most
    // maxWidth; the rest scrolls).
    static void ShowRows(QTableWidget* grid, int rows, int maxWidth = 960);
    // A row of buttons for an input grid: "行追加" (a row after the current one, else at the end),
    // "行削除" (the rows of the selected cells, else the current row) and "貼り付け" (the clipboard
    // from the current cell); Ctrl+V on the grid pastes too. The row's property "grid" is the grid.
    static QWidget* RowButtons(QTableWidget* grid, QWidget* parent);
    static void AddRow(QTableWidget* grid);
    static void RemoveRows(QTableWidget* grid);
    // Lines of tab-separated cells (as a spreadsheet copies them) into the grid from its current
    // cell (the first cell when none is current); rows are added as needed and cells beyond the last
    // column are dropped.
    static void Paste(QTableWidget* grid, const QString& text);
    // Whether every cell of the row from column `from` on is empty (blanks count as empty).
    static bool IsEmptyRow(const QTableWidget* grid, int row, int from = 0);
};
