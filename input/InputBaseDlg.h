// CInputBaseDlg: the point grid of one input pane. It shows the editable shape of the condition list
// (its name and one row per point: x and y in metres, and for a slip surface the style of the segment
// that starts at the point and the strength type of that section) and writes every edit straight
// into the shape. Each edit that changes the site marks it modified and ends with one
// ID_INPUT_CHANGED to the main frame, which repaints the section views.
//
// CInputCorrectPointDlg asks for the increments dX and dY (m) of a coordinate correction.
#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class CDPoint;
class CShape;
class CSpSlideFace;
class CSpreadSheet7;
class CZ_Edit;
class CZ_Label;
class QLineEdit;

class CInputBaseDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 1000;

    explicit CInputBaseDlg(QWidget* parent = nullptr);
    ~CInputBaseDlg() override;

    // Pane operations (rows and columns 1-based).
    void SetShapeName(const QString& name, int kind, int index);
    int SetPoint(const CDPoint* pt);
    void OnCellChange(int col, int row);
    void UpdateGrid(int row = -1);
    void InsertPointAt(int col, int row);
    void DeletePointAt(int col, int row);
    int InsertRows();
    int DeleteRows();
    void CutRows();
    void CopyRows();
    void PasteRows();
    void CorrectPoints();
    void ClearInput();
    void InterpolateCell();
    // Grey for locked, "円弧" red for an arc, "直線" blue for a straight segment in column 3.
    void RefreshSegmentLocks();

    // Grid events.
    void OnLeaveCell(int col, int row, int newCol, int newRow, bool* pCancel);
    void OnBlockSelected(int col, int row, int col2, int row2);
    void OnGridMousePressed();
    bool OnGridKey(int key, Qt::KeyboardModifiers modifiers);
    void OnButtonClicked(int col, int row);
    void OnSegmentButton(int row);
    void OnStrengthButton(int row);
    // Leaving the name edit.
    void OnNameKillFocus();

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QLineEdit* GetNameEdit() const { return m_pNameEdit; }
    CZ_Label* GetNameLabel() const { return m_pNameLabel; }
    void SetColumnCount(int cols);
    void SetGridColor(const QColor& color);
    QColor GetGridColor() const { return m_gridColor; }
    void EnableEditing(bool enable);

    // Captions and colours of the segment and strength buttons.
    static QColor StrengthColor(int type);
    static QColor ArcColor() { return QColor(255, 0, 0); }
    static QColor StraightColor() { return QColor(0, 0, 255); }
    static QColor LockedColor() { return QColor(128, 128, 128); }

    QString m_strName;
    bool m_bNameChanged = false;
    int m_nKind = 0;
    int m_nIndex = 0;
    int m_nCurRow = 1;
    int m_bSkipChange = 0;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CShape* Shape() const;
    CSpSlideFace* Slide() const;
    void SetRowHeights(int fromRow, int toRow);
    void WritePointRow(int row, const CDPoint& p);
    // Inserts or deletes one row and its point without telling anyone; true when the shape changed.
    bool InsertPointRow(int row);
    bool DeletePointRow(int row);
    // Inserts before or deletes the rows of the block selection (the current row without one).
    int EditRowBlock(bool insert);
    // The site changed: marked modified, and the frame is told at once or when the batch ends.
    void Changed();
    void BeginBatch() { ++m_nBatch; }
    void EndBatch();
    void ClearRange();
    // Empties every cell; the button columns show straight segments and back-calculated strength.
    void ClearGrid();
    void ShowSegmentButton(int row, int style, bool locked);

    CZ_Label* m_pNameLabel;
    QLineEdit* m_pNameEdit;
    CSpreadSheet7* m_pGrid;
    QColor m_gridColor;
    int m_nBatch = 0;
    bool m_bPending = false;
};

class CInputCorrectPointDlg : public QDialog {
    Q_OBJECT
public:
    CInputCorrectPointDlg(bool enableX, bool enableY, QWidget* parent = nullptr);
    double m_dX = 0.0;
    double m_dY = 0.0;
    CZ_Edit* GetEditX() const { return m_pEditX; }
    CZ_Edit* GetEditY() const { return m_pEditY; }
    void SetValues(double dx, double dy);
    // OK: an increment that may be entered must not be empty.
    void accept() override;

private:
    CZ_Edit* m_pEditX;
    CZ_Edit* m_pEditY;
};
