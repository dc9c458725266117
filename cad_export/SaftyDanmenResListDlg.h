// CSaftyDanmenResListDlg ("結果一覧"): the registered results of the site in a grid; OK returns the
// result of the active row (m_pSelCase, null when no data row is active). The safety-factor flow
// dialog opens it to bind a flow step to a result.
#pragma once

#include <QtWidgets/QDialog>

class CCalcResArray;
class CCase;
class CConditionList;
class CSpreadSheet7;
class QColor;

class CSaftyDanmenResListDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 331, IDC_GRID = 1440 };

    explicit CSaftyDanmenResListDlg(QWidget* parent = nullptr);

    void SetData(CCalcResArray* results, CConditionList* list);
    void OnInitDialog();
    int DoModal();
    void OnOK();

    CSpreadSheet7* Grid() const { return m_pGrid; }
    CCase* m_pSelCase = nullptr; // the picked result, not owned

    // The Fs and Pr cells of a result in four columns from firstCol (Fs ordinary, Fs seismic,
    // Pr ordinary, Pr seismic): "---   " for a state the result was not computed in or a Pr
    // without its planned Fs; the cells of a state that does not apply grey, the others in open.
    static void FillValueCells(CSpreadSheet7* grid, long row, long firstCol, const CCase* result,
                               const QColor& open);

private:
    void FillResultGrid();

    CCalcResArray* m_pResults = nullptr;
    CConditionList* m_pConditionList = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
};
