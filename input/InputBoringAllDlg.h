// CInputBoringAllDlg: all borings of the site in one grid, one row per boring: name, drilling depth,
// X, collar elevation, water-level depth, slip-surface depth and ten stratum depths (m; an empty
// cell is a missing value). It edits the grid only; OK replaces the whole boring array of the
// condition list by the rows (every row, also an empty one, becomes a boring; an empty X gives 0),
// lets every case adapt to the new count and marks the site modified. Cancel changes nothing.
#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QDialog>

class CShapeArray;
class CSpreadSheet7;
class QCheckBox;

class CInputBoringAllDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 269, IDC_GRID = 1411, IDC_DELETE = 1540, IDC_ADD = 1541, IDC_STARTUP = 1560 };
    // Grid columns.
    enum {
        colName = 1,
        colDepth,
        colX,
        colCollar,
        colWater,
        colSlide,
        colStratum1,
        colCount = colStratum1 + 9
    };

    // Works on the boring array of the site's condition list.
    explicit CInputBoringAllDlg(QWidget* parent = nullptr);
    ~CInputBoringAllDlg() override;

    // Fills the grid (DoModal does it first).
    void InitDialog();
    int DoModal();

    // Buttons and keys (public so that tests can press them).
    void OnAdd();
    void OnDelete();
    // Clears the data of the selected cells.
    void OnDeleteKey();
    // Replaces the borings by the rows and ends with OK.
    void OnOK();

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QCheckBox* GetStartupCheck() const { return m_pStartup; }

    static QColor ColumnColor(int col);

private:
    // Backgrounds and decimals of every row.
    void ApplyFormat();

    CShapeArray* m_pBorings = nullptr;
    CSpreadSheet7* m_pGrid;
    QCheckBox* m_pStartup;
};
