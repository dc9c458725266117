// Setting dialogs of the search key (CRepeateKey) that the search dialogs open:
// CCalcSelectRepeatDlg  formula, pore pressure, quake mode with Kh, planned Fs, the impounded-water
//                       elevation of formula 7 (and, for the back-calculation, the assumed Fs);
// CCalcSetSliderangeDlg the X and Y ranges the arcs must keep to;
// CCalcRepeatFilter     the display filters of the result list (Fs, Pr, T, depth, overhang, abnormal
//                       values); CCalcRepeatFilter2Dlg adds those of back-calculated arcs (C(phi=0),
//                       phi(C=0));
// CRepGridStyleDlg      the display style (0-3) and the contour kind.
// Formula, ranges and (for the caller) nothing else discard results; filters and style never do.
#pragma once

#include "CalcLibDlg.h"

#include "RepeateKey.h"

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;

class CCalcSelectRepeatDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    // Formula ids offered, in button order.
    static constexpr std::array<int, 5> kFormulas{0, 2, 8, 9, 7};

    // backCalc: the assumed Fs of the back-calculation is asked as well.
    explicit CCalcSelectRepeatDlg(QWidget* parent = nullptr, bool backCalc = false);
    void SetData(CRepeateKey* key);
    // The accepted values into a key (the caller's; the dialog's own key already has them).
    void GetData(CRepeateKey* key) const;
    void OnInitDialog() override;

    QRadioButton* FormulaButton(int formulaId) const;
    QRadioButton* QuakeButton(int quake) const { return m_pQuake[static_cast<size_t>(quake)]; }
    QCheckBox* PoreWater() const { return m_pPoreWater; }
    QCheckBox* Chebo() const { return m_pChebo; }
    CZ_Edit* KhEdit() const { return m_pKh; }
    CZ_Edit* PlanFsEdit(int quake) const { return quake ? m_pPlanQ : m_pPlanN; }
    CZ_Edit* CheboEdit() const { return m_pCheboElev; }
    CZ_Edit* AssumedFsEdit() const { return m_pAssumedFs; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return true; }
    void WriteBack() override;

private:
    void UpdateControls();

    bool m_bBackCalc;
    CRepeateKey* m_pKey = nullptr;
    CRepeateKey m_work;
    std::array<QRadioButton*, kFormulas.size()> m_pFormula{};
    std::array<QRadioButton*, 3> m_pQuake{};
    QCheckBox* m_pPoreWater = nullptr;
    QCheckBox* m_pChebo = nullptr;
    CZ_Edit* m_pKh = nullptr;
    CZ_Edit* m_pPlanN = nullptr;
    CZ_Edit* m_pPlanQ = nullptr;
    CZ_Edit* m_pCheboElev = nullptr;
    CZ_Edit* m_pAssumedFs = nullptr;
};

class CCalcSetSliderangeDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CCalcSetSliderangeDlg(QWidget* parent = nullptr);
    void SetData(CRepeateKey* key);
    void OnInitDialog() override;
    // axis 0 X, 1 Y.
    QCheckBox* RangeCheck(int axis) const { return m_pOn[static_cast<size_t>(axis)]; }
    CZ_Edit* StartEdit(int axis) const { return m_pStart[static_cast<size_t>(axis)]; }
    CZ_Edit* EndEdit(int axis) const { return m_pEnd[static_cast<size_t>(axis)]; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return true; }
    void WriteBack() override;

private:
    CRepeateKey* m_pKey = nullptr;
    std::array<int, 2> m_on{};
    std::array<double, 2> m_start{DVK_NODATA, DVK_NODATA}, m_end{DVK_NODATA, DVK_NODATA};
    std::array<QCheckBox*, 2> m_pOn{};
    std::array<CZ_Edit*, 2> m_pStart{}, m_pEnd{};
};

class CCalcRepeatFilter : public CCalcLibDlg {
    Q_OBJECT
public:
    // Filter rows: Fs, Pr, T, depth, then C(phi=0) and phi(C=0) of the back-calculation dialog.
    enum { rowFs = 0, rowPr, rowT, rowDepth, rowC0, rowFai0 };

    explicit CCalcRepeatFilter(QWidget* parent = nullptr) : CCalcRepeatFilter(parent, false) {}
    void SetData(CRepeateKey* key);
    // SI units: forces in kN/m, else tf/m.
    void SetSi(BOOL si) { m_bSI = si; }
    void OnInitDialog() override;

    int GetRowCount() const { return static_cast<int>(m_pOn.size()); }
    QCheckBox* FilterCheck(int row) const { return m_pOn[static_cast<size_t>(row)]; }
    CZ_Edit* MinEdit(int row) const { return m_pMin[static_cast<size_t>(row)]; }
    CZ_Edit* MaxEdit(int row) const { return m_pMax[static_cast<size_t>(row)]; }
    QLabel* RowLabel(int row) const { return m_pLabel[static_cast<size_t>(row)]; }
    QCheckBox* NoOverhang() const { return m_pNoOverhang; }
    QCheckBox* NoAbnormal() const { return m_pNoAbnormal; }

protected:
    CCalcRepeatFilter(QWidget* parent, bool backCalc);
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return false; }
    void WriteBack() override;

private:
    std::vector<CRepFilter*> Filters(CRepeateKey& key) const;
    QString Caption(int row) const;

    CRepeateKey* m_pKey = nullptr;
    CRepeateKey m_work;
    BOOL m_bSI = FALSE;
    std::vector<QCheckBox*> m_pOn;
    std::vector<CZ_Edit*> m_pMin, m_pMax;
    std::vector<QLabel*> m_pLabel;
    QCheckBox* m_pNoOverhang = nullptr;
    QCheckBox* m_pNoAbnormal = nullptr;
};

class CCalcRepeatFilter2Dlg : public CCalcRepeatFilter {
    Q_OBJECT
public:
    explicit CCalcRepeatFilter2Dlg(QWidget* parent = nullptr) : CCalcRepeatFilter(parent, true) {}
};

class CRepGridStyleDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CRepGridStyleDlg(QWidget* parent = nullptr);
    void SetData(CRepeateKey* key);
    void SetSi(BOOL si) { m_bSI = si; }
    // Two pass points make no centre mesh: the styles with typical values and the contours are not
    // offered (a key holding one of them is shown, and accepted, with style 1).
    void SetTwoPassPoints(BOOL on) { m_bTwoPoints = on; }
    // Results of several water levels: only least-Fs contours are offered.
    void SetFsContourOnly(BOOL on) { m_bFsOnly = on; }
    void OnInitDialog() override;
    QRadioButton* StyleButton(int style) const { return m_pStyle[static_cast<size_t>(style)]; }
    // 0 least Fs, 1 greatest Pr, 2 none.
    QRadioButton* ContourButton(int kind) const { return m_pContour[static_cast<size_t>(kind)]; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return false; }
    void WriteBack() override;

private:
    CRepeateKey* m_pKey = nullptr;
    int m_nStyle = 0, m_nContour = 0;
    BOOL m_bSI = FALSE, m_bTwoPoints = FALSE, m_bFsOnly = FALSE;
    std::array<QRadioButton*, 4> m_pStyle{};
    std::array<QRadioButton*, 3> m_pContour{};
};
