// CSpreadSheet7: the spreadsheet grid of the dialogs.
//
// Cells are addressed (column, row), both 1-based; row 0 holds the column headers and column 0 the
// row headers. Where an operation takes a column or row, -1 (All) stands for every column or row;
// formats set for a whole column also apply to rows added later.
//
// Cell kinds: text, number (range and decimal places; the value is kept as a double, shown with the
// cell's decimals, an empty cell has no value), check box ("1"/"0"), combo (a choice list and the
// chosen index) and button (caption and colour). Every cell has a lock (no editing, no clicking), a
// background and a text colour. Numeric cells keep the input method closed.
//
// Only the user's actions raise the events, with one exception the dialogs rely on: a check box
// changed by the program is reported through buttonClicked like a click. Programmatic moves of the
// current cell raise no leaveCell. When the user leaves a cell being edited, leaveCell (and leaveRow)
// come first, then cellChanged of the cell left; a cancelled move still commits the edit.
//
// InsertRows and DeleteRows keep the row count: inserted rows push the last rows out, deleted rows
// are made up by empty rows at the end. Dialogs that want a row more set the count first.
// A program write into the cell being edited replaces the text in the editor (a refill wins).
#pragma once

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QTableWidget;
class QTableWidgetItem;
class CSpreadView;
class CSpreadDelegate;
class CSpreadSelectionModel;

class CSpreadSheet7 : public QWidget {
    Q_OBJECT
public:
    enum CellType { CellText = 0, CellNumber = 1, CellCheckBox = 2, CellCombo = 3, CellButton = 4 };
    static constexpr long All = -1;

    explicit CSpreadSheet7(QWidget* parent = nullptr);
    ~CSpreadSheet7() override;

    // Size.
    void SetMaxRows(long rows);
    long GetMaxRows() const;
    void SetMaxCols(long cols);
    long GetMaxCols() const;
    // The last row that holds any data (0 when none).
    long GetDataRowCount() const;

    // Cell kinds. A new kind resets the cell's data.
    void SetTextCell(long col, long row, int maxLength = 0);
    void SetNumberCell(long col, long row, double min, double max, int decimals);
    void SetCheckBoxCell(long col, long row, const QString& caption = QString());
    void SetComboCell(long col, long row, const QStringList& choices);
    void SetButtonCell(long col, long row, const QString& caption, const QColor& color = QColor());
    CellType GetCellType(long col, long row) const;

    // Data. Row 0 and column 0 address the header texts. SetText on a number cell reads the text as a
    // number (an empty or malformed text empties the cell); on a check box "1"/"0"; on a combo it
    // selects the choice with that text; on a button it sets the caption.
    void SetText(long col, long row, const QString& text);
    QString GetText(long col, long row) const;
    // A missing value (-9.0e32 or below) empties the cell. Check boxes: non-zero checks.
    void SetValue(long col, long row, double value);
    // The cell's number; `def` for an empty or non-numeric cell.
    double GetValue(long col, long row, double def) const;
    bool IsCellEmpty(long col, long row) const;

    // Buttons.
    void SetButtonText(long col, long row, const QString& caption);
    void SetButtonColor(long col, long row, const QColor& color);
    QColor GetButtonColor(long col, long row) const;

    // Combo choices; the chosen index is 0-based, -1 for none.
    void SetChoices(long col, long row, const QStringList& choices);
    QStringList GetChoices(long col, long row) const;
    void ClearChoices(long col, long row);
    // Puts one choice at `index` (-1 appends).
    void InsertChoice(long col, long row, const QString& text, int index = -1);
    void SetChoiceIndex(long col, long row, int index);
    int GetChoiceIndex(long col, long row) const;

    // Formats.
    void SetLock(long col, long row, bool lock);
    bool GetLock(long col, long row) const;
    void SetBackColor(long col, long row, const QColor& color);
    QColor GetBackColor(long col, long row) const;
    void SetForeColor(long col, long row, const QColor& color);
    QColor GetForeColor(long col, long row) const;
    void SetAlignment(long col, long row, Qt::Alignment align);
    // Decimal places of number cells (and of numbers written into text cells).
    void SetDecimals(long col, long row, int decimals);
    int GetDecimals(long col, long row) const;
    // Lock and background of a block (col..col2, row..row2).
    void SetBlockLock(long col, long row, long col2, long row2, bool lock);
    void SetBlockBackColor(long col, long row, long col2, long row2, const QColor& color);
    // Joins cells: the cell (col, row) covers cols × rows cells.
    void AddCellSpan(long col, long row, long cols, long rows);

    // Layout. Row heights in pixels (row 0: the header row); column widths in character widths of
    // the grid's font (column 0: the row headers).
    void SetRowHeight(long row, int pixels);
    int GetRowHeight(long row) const;
    void SetColWidth(long col, double chars);
    double GetColWidth(long col) const;
    void SetRowHidden(long row, bool hidden);
    bool IsRowHidden(long row) const;
    void SetColHidden(long col, bool hidden);
    bool IsColHidden(long col) const;
    void SetHeadersVisible(bool colHeaders, bool rowHeaders);

    // Current cell and selection. A selection of one cell reports the current cell.
    void SetActiveCell(long col, long row);
    long GetActiveCol() const;
    long GetActiveRow() const;
    void SetSelection(long col, long row, long col2, long row2);
    void GetSelection(long* pCol, long* pRow, long* pCol2, long* pRow2) const;
    bool IsBlockSelected() const;

    // Tab-separated block text: "\t" between cells, "\n" after each row. SetBlockText writes from
    // (col, row) on, within the block (col2/row2 of -1: up to the grid's edge); no events.
    QString GetBlockText(long col, long row, long col2, long row2) const;
    void SetBlockText(long col, long row, long col2, long row2, const QString& text);
    // Empties the data of a block (kinds, formats and button captions stay); check boxes become 0.
    void ClearRange(long col, long row, long col2, long row2);

    void InsertRows(long row, long count);
    void DeleteRows(long row, long count);

    // Clipboard. Copy puts the selected block's text; cut copies, then empties the unlocked cells;
    // paste writes the clipboard's block at the selection (clipped to a block selection, otherwise
    // from the current cell on) into unlocked cells. Cut and paste report each changed cell.
    void ClipboardCopy();
    void ClipboardCut();
    void ClipboardPaste();

    // Read-only row selection: whole rows are selected, nothing can be edited or clicked.
    void SetRowSelectMode(bool on);
    bool GetRowSelectMode() const { return m_bRowSelect; }
    // Painting off during refills; on again repaints.
    void SetRedraw(bool on);

    // The item view inside (for tests and focus handling).
    QTableWidget* View() const;
    // The grid's minimum width becomes that of its row headings and shown columns, so that every
    // shown column is in view without scrolling sideways.
    void FitWidthToColumns();
    // The grid's minimum height becomes that of its column headings and its rows (a short list),
    // so that every row is in view without scrolling.
    void FitHeightToRows();

signals:
    // The user changed the cell's data (typing, choice, check box, cut, paste).
    void cellChanged(long col, long row);
    // The user is about to move the current cell; set *pCancel to keep it.
    void leaveCell(long col, long row, long newCol, long newRow, bool* pCancel);
    // The current cell is about to move to another row (after leaveCell). rowWasLast / newRowIsLast:
    // the row is the last that holds data; rowChanged: a cell of the row was changed while it was
    // current; allCellsHaveData: no visible cell of the row is empty.
    void leaveRow(long row, bool rowWasLast, bool rowChanged, bool allCellsHaveData, long newRow,
                  bool newRowIsLast, bool* pCancel);
    // The user selected a block of more than one cell.
    void blockSelected(long col, long row, long col2, long row2);
    // A button was clicked (state 1) or a check box changed (state = its new value).
    void buttonClicked(long col, long row, short state);
    // The user clicked a cell (after the click's own effects).
    void cellClicked(long col, long row);
    // The cell editor of the user closed (after cellChanged when the data changed; also without a change).
    void editEnded(long col, long row);
    // The user picked another choice of a combo cell (followed by cellChanged).
    void choiceChanged(long col, long row);
    // A mouse button went down over the grid (row/col 0 on headers, -1 outside cells).
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, long col, long row);
    // A key went down in the grid or its cell editor, before the grid acts on it; set *pHandled to
    // keep the grid from acting. Enter not handled moves the focus to the next control.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, bool* pHandled);

private:
    friend class CSpreadView;
    friend class CSpreadDelegate;
    friend class CSpreadSelectionModel;

    QTableWidgetItem* Cell(long col, long row) const;
    QTableWidgetItem* NewCell(long col) const;
    // Calls fn on every cell that (col, row) addresses; with row All also on the column's format.
    template <typename Fn> void ForCells(long col, long row, Fn fn);
    void FillRows(long fromRow, long toRow);
    void ShiftRows(long row, long count, bool insert);
    void UpdateFlags(QTableWidgetItem* item) const;
    // Background or text colour (an invalid colour: the palette's).
    void SetColorRole(long col, long row, int role, const QColor& color);
    QColor GetColorRole(long col, long row, int role, QPalette::ColorRole unset) const;
    // Writes a text as the program does; returns true when the cell's data changed.
    bool WriteCell(QTableWidgetItem* item, const QString& text);
    void WriteNumber(QTableWidgetItem* item, double value);
    void ReportCheck(long col, long row, bool before, QTableWidgetItem* item);
    // A user's edit of a cell: validated, written, reported.
    void CommitUserText(long col, long row, const QString& text);
    void CommitUserChoice(long col, long row, int index);
    void UserToggle(long col, long row);
    void UserPressButton(long col, long row);
    // Asks whether the user may move the current cell; raises leaveCell and leaveRow.
    bool AllowMove(long col, long row, long newCol, long newRow);
    bool RowHasAllData(long row) const;
    void MarkRowChanged(long row);
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void WriteClipText(long col, long row, long col2, long row2, const QString& text, bool byUser);
    void ReportBlock();

    CSpreadView* m_pView;                                        // child widget
    CSpreadDelegate* m_pDelegate;                                // owned by the view
    std::vector<std::unique_ptr<QTableWidgetItem>> m_colFormats; // format of new cells per column
    bool m_bRowSelect = false;
    int m_nProgramMove = 0; // >0 while the program moves the current cell
    long m_nChangedRow = 0; // row whose cells changed while it was current
    QRect m_lastBlock;      // last block reported by blockSelected
};
