// The dialog of the impounded-water calculation on the case's specified slip surface (method 5):
// the five characteristic water levels with their rising and falling choices and the residual
// percentage left in the slope after a drawdown, the water-pressure method, the residual option,
// Kh while rising and falling and the planned Fs. "計算開始" computes every chosen level in the
// rising then the falling state; the grid lists them with the direction. A double click on a row
// opens the result dialog of that level in its water state (the view's ShowSafetyResult).
#pragma once

#include "PlanMethodDlg.h"

#include <array>

class CTansuiData;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CTansuiPlanDlg : public CPlanMethodDlg {
    Q_OBJECT
public:
    using CPlanMethodDlg::CPlanMethodDlg;

    // Registers the dialog as the one of method 5.
    static void Install();

    // Opens the result dialog of grid row `row` (rising rows first).
    void OnResult(int row);

    std::array<QLineEdit*, 5> m_pElevation{}, m_pRest{};
    std::array<QCheckBox*, 5> m_pUp{}, m_pDown{};
    QComboBox* m_pMethodCode = nullptr;
    QComboBox* m_pCalcMethod = nullptr;
    QLineEdit* m_pKhUp = nullptr;
    QLineEdit* m_pKhDown = nullptr;
    QLineEdit* m_pPlanFsN = nullptr;
    QLineEdit* m_pPlanFsQ = nullptr;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowActivated(int row) override { OnResult(row); }

private:
    CTansuiData& Data() const;
};
