// The common part of the detail dialogs of one calculated slip surface (the calculation result dialog
// and its anchor variant): a case grid and a value grid on page 0, the slice-division and
// effective-resistance diagrams on page 1, the state buttons "常時"/"地震時" of the diagram, the copy
// buttons and "閉じる". Rows of the value grid are described once (CResultRow) and written both
// into the grid and into the clipboard text, so both always show the same values.
#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <vector>

class CCase;
class CCalcDriver;
class CConditionList;
class CSliceRuGraph;
class CSliceList;
class CSpreadSheet7;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

// One row of the value grid: the clipboard's group text, description, symbol, unit kind, value
// class, the values of the ordinary and the seismic column and whether a column does not apply
// ("---" in the grid, " - " on the clipboard).
struct CResultRow {
    enum Unit { None, Force, Stress, Length, Area, Degree, Moment };
    QString group;
    QString desc;
    QString sym;
    Unit unit = None;
    int cls = 0;
    double v[2] = {0.0, 0.0};
    bool na[2] = {false, false};
};

class CResultDetailDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDC_COPY_VALUES = 1564,
        IDC_COPY_SLICES = 1416,
        IDC_TAB = 1002,
        IDC_DIAGRAM = 1124,
        IDC_GRID_CASE = 1411,
        IDC_GRID_VALUES = 1412,
        IDC_NORMAL = 1502,
        IDC_QUAKE = 1503
    };

    explicit CResultDetailDlg(QWidget* parent, int valueRows);
    ~CResultDetailDlg() override;

    // Fills the dialog (title, grids, pages); exec runs it first when the caller has not.
    virtual void InitDialog() = 0;
    int exec() override;

    CSpreadSheet7* CaseGrid() const { return m_gridCase; }
    CSpreadSheet7* ValueGrid() const { return m_gridValues; }
    QPushButton* CopyValuesButton() const { return m_btnCopyValues; }
    QPushButton* CopySlicesButton() const { return m_btnCopySlices; }
    QRadioButton* NormalButton() const { return m_rbNormal; }
    QRadioButton* QuakeButton() const { return m_rbQuake; }
    QTabBar* Tab() const { return m_tab; }
    QWidget* DiagramFrame() const { return m_stcDiagram; }

    // Page 0 values, page 1 diagrams.
    void SelectPage(int page);
    void OnSelchangeTab();
    // The state buttons: shown for a case of seismic mode 1 that computes neither by Bishop nor by
    // Janbu and is not in the ponding mode, on page 1, outside the residential-land mode. reset: the
    // button of the case's state is checked.
    void UpdateStateButtons(bool reset);
    void OnStateButton();
    // Draws page 1 into the rectangle of the diagram frame (only while page 1 is selected): the
    // diagrams of the state that "地震時" chooses.
    void DrawDiagram(QPainter* dc, const QRect& rc);
    // The clipboard texts of the two copy buttons; a null text when there is nothing to copy.
    virtual QString ValuesText() = 0;
    virtual QString SliceInfoText() = 0;
    // The copy buttons: the text on the clipboard, the clipboard untouched for a null text.
    void OnCopyValues();
    void OnCopySliceInfo();

    // Unit texts of the grid (gravitational / SI) and of the clipboard.
    static QString GridUnit(CResultRow::Unit u);
    static QString ClipUnit(CResultRow::Unit u);
    // A value cell: missing values are centred "---" (C, phi, tan phi) or "########", others as
    // ResultValueText.
    static void SetValueCell(CSpreadSheet7* grid, long col, long row, double value, int cls, bool missing);
    static void SetDashCell(CSpreadSheet7* grid, long col, long row);
    // The clipboard line of a row: group, description, symbol, unit, then the columns given.
    static QString RowLead(const CResultRow& r);
    static QString RowValue(const CResultRow& r, int column);
    // The rows Fs, p.Fs and Pr; planMissing tells a planned Fs that gives "---" in p.Fs and Pr.
    static std::vector<CResultRow> SafetyRows(const CCase* c, double FsN, double FsQ, double PrN, double PrQ,
                                              bool (*planMissing)(double));
    // The sums over the slices: L, A, T, S, N (f0 for the Janbu kinds), U (P for the simplified Janbu
    // method with free groundwater); the first carries the group "合計参考値".
    static void AppendSumRows(std::vector<CResultRow>& rows, const CSliceList& list, const CCase* c);
    // The columns of a state the case's seismic mode does not compute do not apply.
    static void ApplyQuake(std::vector<CResultRow>& rows, const CCase* c);

protected:
    // Title and case row: "詳細情報 (...)" is set by the dialog; the case grid's row 1 here.
    void FillCaseGrid();
    // Columns 2-6 of a row; isMissing decides which values are missing.
    void WriteRow(long row, const CResultRow& r, bool (*isMissing)(double));
    // Column backgrounds by the seismic mode (grey where the state is not computed).
    void ShadeColumns(bool ordinaryOff, bool seismicOff);
    void SetPages(const QString& page1);
    virtual bool IsStateButtonMode() const;
    // The drawing of the diagrams with a driver bound to the case; by default of the case's slices.
    virtual void DrawGraph(CSliceRuGraph& graph, CCalcDriver& drv);

    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    bool m_bInitDone = false;

    QPushButton* m_btnCopyValues = nullptr;
    QPushButton* m_btnCopySlices = nullptr;
    QTabBar* m_tab = nullptr;
    QWidget* m_stcDiagram = nullptr;
    CSpreadSheet7* m_gridCase = nullptr;
    CSpreadSheet7* m_gridValues = nullptr;
    QLabel* m_lblCase = nullptr;
    QLabel* m_lblValues = nullptr;
    QRadioButton* m_rbNormal = nullptr;
    QRadioButton* m_rbQuake = nullptr;
    QPushButton* m_btnClose = nullptr;
};
