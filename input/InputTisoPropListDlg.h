// CInputTisoPropListDlg: the soil properties of every stratum of the site in one grid, one row per
// stratum property: name, display colour, soil name, unit weights gamma_t and gamma_sat (kN/m3, or
// tf/m3 in gravitational units), friction angle phi (degrees), cohesion C (kN/m2 or tf/m2), the
// strength increase (considered, coefficient k, base elevation H in m) and the residual ratio (%).
// The rows can be reordered and take soil constants from the reference geology table. The dialog
// works on copies; OK writes them back in row order and records, for each old property index, its
// new index (m_aOrderMap) for the polygons that refer to the properties.
#pragma once

#include <DvkTypes.h>

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

class CConditionList;
class CGeologyArray;
class CSpreadSheet7;
class CStratumProp;
class QPushButton;

class CInputTisoPropListDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        COL_NAME = 1,
        COL_COLOR_CODE = 2,
        COL_COLOR = 3,
        COL_SOIL = 4,
        COL_GAMMA_T = 5,
        COL_GAMMA_SAT = 6,
        COL_FAI = 7,
        COL_C = 8,
        COL_USE_COEF = 9,
        COL_K = 10,
        COL_H = 11,
        COL_RESIDUAL = 12,
        kCols = 12,
        IDC_REFERENCE = 1025,
    };
    // The reference geology dialog on a table: the index of the entry chosen on OK, -1 on Cancel.
    using GeologyDialog = std::function<int(CGeologyArray* table)>;
    // The colour dialog: true on OK with the chosen colour in `color`.
    using ColorDialog = std::function<bool(QColor& color)>;

    explicit CInputTisoPropListDlg(QWidget* parent = nullptr);
    ~CInputTisoPropListDlg() override;

    // Copies every property of the list; the number of properties.
    int SetData(CConditionList* list);
    void OnInitDialog();
    int DoModal();

    // For each source index (the property's index before the dialog), its row - 1 after OK.
    std::vector<UINT> m_aOrderMap;

    static void SetGeologyDialog(GeologyDialog dlg) { s_geologyDialog = std::move(dlg); }
    static void SetColorDialog(ColorDialog dlg) { s_colorDialog = std::move(dlg); }

    // Grid events and buttons (public so that tests drive them).
    void OnCellMoved(long newCol, long newRow);
    void OnBlockSelected(long col, long row, long col2, long row2);
    void OnColorClicked(long row);
    void OnButtonClicked(long col, long row);
    void OnCellChanged(long col, long row);
    void OnDeleteKey();
    void OnReference();
    void OnUp();
    void OnDown();
    void accept() override;

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QPushButton* GetReferenceButton() const { return m_pReference; }
    QPushButton* GetUpButton() const { return m_pUp; }
    QPushButton* GetDownButton() const { return m_pDown; }
    int GetCurrentRow() const { return m_nCurRow; }
    int GetBlockExtent() const { return m_nBlock; }
    int GetRowCount() const { return static_cast<int>(m_aProps.size()); }
    const CStratumProp* GetRowProp(int row) const;

    static QColor LockedColor() { return QColor(208, 208, 208); }

private:
    void FillRow(int row);
    void ReadRow(int row);
    void FillAll();
    void ReadAll();
    // Columns 10-11 are locked and grey while column 9 is off.
    void ApplyLock(int row);
    void UpdateButtons();
    void MoveRow(int from, int to);

    CConditionList* m_pList = nullptr;
    std::vector<std::unique_ptr<CStratumProp>> m_aProps;
    std::vector<int> m_aSource;
    int m_nCurRow = 1;
    int m_nCurCol = 1;
    int m_nBlock = 0;
    bool m_bUpdating = false;
    CSpreadSheet7* m_pGrid;
    QPushButton* m_pReference;
    QPushButton* m_pUp;
    QPushButton* m_pDown;

    static GeologyDialog s_geologyDialog;
    static ColorDialog s_colorDialog;
};
