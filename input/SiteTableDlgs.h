// Editors of site tables that the section view's settings commands open.
//
// CReserevedCFaiDlg    the site's two specified strengths (C in kN/m2 or tf/m2, φ in degrees), used by
//                      the strength types "指定値１" and "指定値２"; an empty edit leaves a value unset.
// CNotpassStratumDlg   which stratum polygons of the active topography a repeated-arc case's circles
//                      must not pass (one check box per polygon, named by its stratum).
// CInputGeologyDlg     the reference table of soils (name, γt, γsat, φ, C) that the stratum
//                      properties pick from; works on a copy, GetData hands the edited table back.
#pragma once

#include "SettingsDlgs.h"
#include "StratumProp.h"

#include <vector>

class CArcCase;
class CShapeArray;
class CSpreadSheet7;
class QComboBox;

class CReserevedCFaiDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    explicit CReserevedCFaiDlg(QWidget* parent = nullptr);
    void SetCF(const double c[2], const double fai[2]);
    void GetCF(double c[2], double fai[2]) const;

    CZ_Edit* m_pC[2];
    CZ_Edit* m_pFai[2];
};

class CNotpassStratumDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    // One check box per polygon of the array, ticked when the arc case has it as a non-passing stratum.
    CNotpassStratumDlg(CArcCase* arcCase, const CShapeArray* polygons, QWidget* parent = nullptr);
    // Writes the ticks into the arc case.
    bool OnOK() override;

    std::vector<QCheckBox*> m_aBoxes;

private:
    CArcCase* m_pArcCase;
};

class CInputGeologyDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { kColName = 1, kColGammaT, kColGammaSat, kColFai, kColC, kColCount = kColC };

    explicit CInputGeologyDlg(QWidget* parent = nullptr);
    // The soil names are also offered as a choice list above the table.
    void EnableCombo(int on);
    void SetData(const CGeologyArray* table);
    const CGeologyArray& GetData() const { return m_data; }
    // Rows with an empty name are dropped.
    bool OnOK() override;
    void OnAddRow();
    void OnDeleteRow();

    CSpreadSheet7* GetGrid() const { return m_pGrid; }
    QComboBox* GetCombo() const { return m_pCombo; }

private:
    void FillGrid();
    void FillCombo();

    CGeologyArray m_data;
    CSpreadSheet7* m_pGrid;
    QComboBox* m_pCombo;
};
