// The dialogs of the pile ranges: the range by the effective resistance (method 7, modal: the planned
// Fs, one result row of Fs, Pr and both ranges) and the range by the kick-up over the pile and the
// sliding below it (method 8, modeless: the pile positions and the three checks, a row per position).
#pragma once

#include "PlanMethodDlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// Registers both dialogs with CTaisakukou::SetMethodDialog.
void RegisterPileRangeDialogs();

class CTeikouDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    QLineEdit* m_pPlanFs = nullptr;
    CPlanTrialRunner m_runner;
    CConditionList* m_pConditionList = nullptr;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
};

class CKuihaniDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    QComboBox* m_pMode = nullptr;        // 0 horizontal distance, 1 elevation
    QComboBox* m_pLayout = nullptr;      // the report's condition variant
    QComboBox* m_pKickSource = nullptr;  // 0 the stratum's values, 1 own
    QComboBox* m_pBelowSource = nullptr; // 0 the stratum's phi with c = 0, 1 own, 2 the stratum's c and phi
    QCheckBox* m_pDiameter = nullptr;
    QCheckBox* m_pKickAngle = nullptr;
    QCheckBox* m_pBelowAngle = nullptr;
    // start, end, step, diameter; kick: Fs ordinary, seismic, angle, C, phi; below: the same; whole:
    // Fs ordinary, seismic
    QLineEdit* m_pEdit[16] = {};
    CPlanTrialRunner m_runner;
    CConditionList* m_pConditionList = nullptr;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
};
