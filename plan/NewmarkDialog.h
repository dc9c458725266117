// The Newmark sliding-displacement dialog (methods 15, an arc of the repeated-arc search, and 18, the
// case's specified slip): the input wave from a CSV file of time and acceleration (gal), its
// polarity and the residual-strength option. "計算開始" integrates the record; the grid lists the
// time history (time, seismic coefficient, acceleration, velocity, rotation, displacement, current
// Ky, J, MDK, MRK) and the graph below draws the seismic coefficient and the displacement over time.
#pragma once

#include "NewmarkCalc.h"
#include "PlanMethodDlg.h"

#include <array>

class CArcCase;
class CNewmarkCommon;
class CConditionList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class CNewmarkDialog : public CPlanMethodDlg {
    Q_OBJECT
public:
    // circle: the arc of method 15 (xc, yc, r), null for a specified slip; arcCase: the search it comes
    // from, whose calculation settings the run takes.
    CNewmarkDialog(CTaisakukou* works, int method, CPlanViewHost* view, CConditionList* list,
                   const double* circle, const CArcCase* arcCase = nullptr);

    // Registers the dialog as the one of methods 15 and 18.
    static void Install();

    // Reads the wave file; a refused file is reported with its line and column and the old wave stays.
    bool LoadWave(const QString& path);
    const CNewmarkWave& Wave() const { return m_wave; }

    QLineEdit* m_pWaveFile = nullptr;
    QLabel* m_pWaveInfo = nullptr;
    QCheckBox* m_pReverse = nullptr;
    QCheckBox* m_pResidual = nullptr;
    // Slices after the movement (the arc of a search): treated at all, and how (0 re-cut, 1 floating
    // slices removed).
    QCheckBox* m_pSliceTreat = nullptr;
    QComboBox* m_pSliceHow = nullptr;
    QWidget* m_pGraph = nullptr;
    // The note of the last run on a mass still moving when the record ended (DatNewmarkArray::RunOutText).
    QLabel* m_pRunOut = nullptr;
    // Ky of the mass at rest and the final displacement δ of the run.
    QLabel* m_pSummary = nullptr;
    // The print settings of the block: the sections 0-9 and the case name in the page heads (10),
    // and the state reported (entry 11: 0 before, 1 after the movement). Changes apply at once.
    std::array<QCheckBox*, 11> m_pPrintItem{};
    QComboBox* m_pPrintState = nullptr;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    // The view draws the mass turned by the chosen step's rotation.
    void OnRowSelected(int row) override;

private:
    CNewmarkCommon& Data() const;
    void OnBrowse();
    void ShowWaveInfo();
    void ShowSummary();

    CConditionList* m_pList;
    bool m_bCircle = false;
    double m_circle[3] = {0, 0, 0};
    const CArcCase* m_pArcCase = nullptr; // the search whose arc the circle is
    CNewmarkWave m_wave;
};
