// The dialog of the residential-land method (method 23) on the frame of the countermeasure dialogs:
// the seismic coefficient and the centres (points entered in a table, or a grid of X and Y ranges);
// "計算開始" computes Fs, MR and MD about every centre in entry order and makes the least Fs the
// active result; a double click on a row with a safety factor makes that row the active one and shows
// the view's result dialog of it (ShowSafetyResult with block 2).
#pragma once

#include "PlanMethodDlg.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

// Registers the dialog with CTaisakukou::SetMethodDialog.
void RegisterTakuchiDialog();

class CTakuchiDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    QLineEdit* m_pKh = nullptr;
    QComboBox* m_pMode = nullptr;
    QTableWidget* m_pPoints = nullptr; // X, Y of the entered centres
    QLineEdit* m_pGrid[6] = {};        // X min, max, pitch, Y min, max, pitch
    CPlanTrialRunner m_runner;

    void OnRowActivated(int row) override;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
};
