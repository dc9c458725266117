// The dialogs of the construction-stage checks of a planned cut (method 10) and fill (method 11) on
// the frame of the countermeasure dialogs. The view's case is the case after the works; the case
// before the works is chosen from the site's other cases (the view's SiteCases).
// The form takes the required safety factor, the check elevations A and B, the step between stages
// and the cases the slip surface and the water line come from; the grid shows one row per stage
// (elevation, Fs, Pr, volume, judgement, remark). Choosing a row shows that stage's ground in the view.
#pragma once

#include "PlanMethodDlg.h"

#include <vector>

class CCase;
class CConditionList;
class QComboBox;
class QLineEdit;

// Registers the dialogs of methods 10 and 11 with CTaisakukou::SetMethodDialog.
void RegisterStagesDialogs();

class CStagesDlg : public CPlanMethodDlg {
public:
    CStagesDlg(CTaisakukou* works, int method, CPlanViewHost* view, CConditionList* list);
    ~CStagesDlg() override;

    QComboBox* m_pBefore = nullptr; // the case before the works
    QLineEdit* m_pEdit[4] = {};     // required Fs, A, B, step
    QComboBox* m_pSlip = nullptr;   // 0 before the works, 1 after
    QComboBox* m_pWater = nullptr;
    // The step between stages is an input of the run only (not saved with the plan).
    double m_dStep = 1.0;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowSelected(int row) override;
    // The shown stage goes.
    void OnClosed() override;

private:
    bool IsFill() const { return m_nMethod == 11; }
    std::vector<CCase*> m_aCases; // the choices of the case before the works
    CConditionList* m_pList;
};
