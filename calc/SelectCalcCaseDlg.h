// The window of the choice of cases to recompute with one C-phi record ("選択計算"): the record's
// number, C and phi over a grid of the listed cases (column 1: used for the record, locked; column 2:
// compute Fs). The listing and the binding on confirmation are CSelectCalcCase's. Drivable without
// running it: OnInitDialog, the grid, OnOK.
#pragma once

#include "SelectCalcCase.h"

#include <QtWidgets/QDialog>

class CSpreadSheet7;
class QLabel;
class QPushButton;

class CSelectCalcCaseDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 253, IDC_NUMBER = 1249, IDC_C = 1250, IDC_FAI = 1251, IDC_GRID = 1411 };

    explicit CSelectCalcCaseDlg(QWidget* parent = nullptr);
    ~CSelectCalcCaseDlg() override;

    void SetData(CCaseArray* cases, SCF* cf, CConditionList* list);
    int exec() override;
    void OnInitDialog();
    // Confirms when the focus is on "計算" (or force): keeps the chosen cases bound to the record.
    // Otherwise the focus moves on and the dialog stays open; false then.
    bool OnOK(bool force = false);
    CCaseArray* GetSelectedCases() { return m_choice.GetSelectedCases(); }
    static int FindCaseByName(const CCaseArray* list, const CCase* c) {
        return CSelectCalcCase::FindCaseByName(list, c);
    }

    CSpreadSheet7* Grid() const { return m_pGrid; }
    QString NumberText() const;
    QString CText() const;
    QString FaiText() const;
    QPushButton* CalcButton() const { return m_pCalc; }

private:
    CSelectCalcCase m_choice;
    SCF* m_pCF = nullptr;
    QLabel* m_pNumber = nullptr;
    QLabel* m_pC = nullptr;
    QLabel* m_pFai = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
    QPushButton* m_pCalc = nullptr;
};
