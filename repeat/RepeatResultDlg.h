// CRepeatResultDlg: the common part of the repeated-arc result dialogs. A dialog describes its result
// grid by a table of columns (headers, value key, how the value is written, which quake state it
// belongs to); the base lays out the grid, fills it from the filtered result list, sorts it by a
// header click (each column keeps its own direction), keeps the display flag of a result and its
// check cell together, marks the extremes red and keeps the marked arc of the result mesh on the
// cursor row. The grid asks for the cells of the rows in view (CRepeatResultGrid): filling it
// costs the same for five arcs and for hundreds of thousands.
#pragma once

#include "RepeatResultGrid.h"

#include <DvkTypes.h>

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

class CRepMesh;
class CRepMeshPoint;

struct RepGridColumn {
    enum Kind {
        flag,   // display flag, a check cell
        number, // the value with the decimals of its class
        force,  // the unit filter's text of the value
        fsMin,  // a safety factor: "########" outside (0, 100000), red at the least
        prMax,  // a restraint force: "---" when not computed (no planned Fs), "########" outside
                // (-100000, 100000), red at the greatest
        khMin,  // a coefficient: "########" when missing, red at the least
    };
    enum State { always = 0, ordinary = 1, seismic = 2, hidden = 3 };
    const char* header;
    const char* headerSI; // null: as header
    int key;              // value key of CRepMeshPoint (value and sort key)
    Kind kind;
    int valueClass; // -1: the fixed decimals below
    int decimals;
    State state;
};

class CRepeatResultDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRepeatResultDlg(const std::vector<RepGridColumn>& columns, QWidget* parent = nullptr);
    ~CRepeatResultDlg() override;

    // The grid's columns are 1-based; row r shows result r - 1.
    void InitResultGrid();
    void FillResultGrid();
    // The list was put in another order: the grid shows it (the extremes stay).
    void RefreshResultGrid();
    // A click: on the header row sorts by the column, the direction of that column turning over.
    void OnGridClick(long col, long row);
    // The check cell of a data row changed: the result's display flag follows it.
    void OnGridButtonClicked(long col, long row, short state);
    void OnGridLeaveRow(long newRow);
    void OnAllOn() { SetAllFlags(1); }
    void OnAllOff() { SetAllFlags(0); }
    // Marks result i in the mesh (null outside the list) and repaints the view.
    void MarkResult(int i);
    // The grid's active row - 1, or -1.
    int GetCursorIndex() const;
    int IndexOfResult(const CRepMeshPoint* p) const;
    int SortKeyOfColumn(int col) const;
    // Sorts the list by a value key; missing values last.
    virtual void SortResults(int key, bool descending);

    CRepeatResultGrid* ResultGrid() const { return m_pResultGrid; }
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSIUnit(BOOL si) { m_bSIUnit = si; }
    // The text of a cell value as the grid writes it (for the clipboard texts of the dialogs).
    static QString CellText(const RepGridColumn& c, double v);

protected:
    // The quake mode that decides the shown columns: 0 ordinary, 1 both, 2 seismic only.
    virtual int Quake() const = 0;
    // Repaints the section view behind the dialog.
    virtual void RepaintView() {}
    // Whether a cell of a column without an extreme to mark is written red (column: 0-based).
    virtual bool CellRed(size_t column, const CRepMeshPoint& p) const {
        Q_UNUSED(column);
        Q_UNUSED(p);
        return false;
    }

    const std::vector<RepGridColumn> m_columns;
    CRepeatResultGrid* m_pResultGrid = nullptr;
    bool m_bGridReady = true;
    CRepMesh* m_pResultMesh = nullptr;
    std::vector<CRepMeshPoint*>* m_pResults = nullptr;
    std::vector<bool> m_abSortDescending;
    int m_nSortColumn = 7;
    BOOL m_bSIUnit = FALSE;

private:
    void SetAllFlags(int on);
    // The cell texts and marks of the grid's source (col and row 1-based).
    QString GridText(long col, long row) const;
    bool GridRed(long col, long row) const;
    QColor GridBack(long col) const;
    std::vector<double> m_extremes; // per column: the value marked red, DVK_NODATA for none
    int m_nFillQuake = 0;           // the quake mode of the last fill
    int ResultCount() const { return m_pResults ? static_cast<int>(m_pResults->size()) : 0; }
};
