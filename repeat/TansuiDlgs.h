// The impounded-water object's own dialogs, installed into the planning library at start-up
// (InstallTansuiDialogs): the calculation conditions CTansuiKeisanJoukenDlg (water-pressure variant,
// calculation method, the five characteristic water levels with their residual percentages, planned
// Fs and Kh) and the correlation diagram CTansuiZuDlg (least Fs against the water level, rising and
// falling).
#pragma once

#include "CalcLibDlg.h"

#include <Tansui.h>

#include <array>

class CZ_Edit;
class QComboBox;

class CTansuiKeisanJoukenDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CTansuiKeisanJoukenDlg(QWidget* parent = nullptr);
    void SetData(CTansuiData* data);
    void OnInitDialog() override;

    QComboBox* MethodCombo() const { return m_pMethod; }
    QComboBox* CalcCombo() const { return m_pCalc; }
    CZ_Edit* LevelEdit(int i) const { return m_pLevel[static_cast<size_t>(i)]; }
    CZ_Edit* RestEdit(int i) const { return m_pRest[static_cast<size_t>(i)]; }
    CZ_Edit* PlannedFsEdit(int seismic) const { return m_pFs[static_cast<size_t>(seismic)]; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return true; }
    void WriteBack() override;

private:
    struct Values {
        int method = 0, calc = 0;
        std::array<double, CTansuiData::kLevels> level{}, rest{};
        std::array<double, 2> fs{}, kh{};
        bool operator==(const Values&) const;
    };
    static Values From(const CTansuiData& d);

    CTansuiData* m_pData = nullptr;
    Values m_v;
    QComboBox* m_pMethod = nullptr;
    QComboBox* m_pCalc = nullptr;
    std::array<CZ_Edit*, CTansuiData::kLevels> m_pLevel{}, m_pRest{};
    std::array<CZ_Edit*, 2> m_pFs{}, m_pKh{};
};

// Installs the condition dialog (asking before it discards results) and the correlation diagram.
void InstallTansuiDialogs();
