// The seepage analysis dialog (method 16), on the frame of the countermeasure dialogs: the kind of
// run (unsteady under the rain wave with the stability per time step, or steady under a constant
// rain), the flow unit, the sides held at the initial water level (the case's active water level),
// the rain wave (entered, or read from a CSV file of hours and mm/h), per stratum the permeabilities,
// specific storage, mesh pitches and the unsaturated characteristic in use, the non-seepage and
// non-infiltration faces, the partial meshes and the drainage layers. "計算開始" runs the analysis
// with progress and cancel; the grid shows per time step the time, the flows and Fs (the specified
// slip's, or the accepted arc's of a repeated-arc case), and the view draws the water line of the
// step chosen in the grid.
#pragma once

#include "PlanMethodDlg.h"
#include "PlanSeepage.h"
#include "SauseDriver.h"
#include "StratumProp.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Registers the dialog of method 16 with CTaisakukou::SetMethodDialog.
void RegisterSauseDialog();
// Registers the dialog of method 17 (the simplified method).
void RegisterSauseSimpleDialog();

class CSauseDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    // The CSV file of the rain wave; empty when cancelled. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    QComboBox* m_pKind = nullptr;       // 0 unsteady, 1 steady
    QComboBox* m_pUnit = nullptr;       // per minute, hour, day
    QLineEdit* m_pSteadyRain = nullptr; // mm/h
    QCheckBox* m_pFix[2] = {};          // left, right
    QCheckBox* m_pQuake = nullptr;      // seismic Fs decides the accepted arc
    QCheckBox* m_pShowMesh = nullptr;   // the view draws the mesh
    QCheckBox* m_pPrint[4] = {};        // printed sections: summary, conditions, result list, characteristics
    QLineEdit* m_pRainName = nullptr;
    QTableWidget* m_pRain = nullptr;   // time (h), rainfall (mm/h)
    QTableWidget* m_pStrata = nullptr; // name, kx, ky, Ss, pitch x, pitch y, characteristic (shown)
    QCheckBox* m_pFaceSet = nullptr;
    QTableWidget* m_pFaces[2] = {};      // non-seepage, non-infiltration: xs, ys, xe, ye, area
    QTableWidget* m_pPartMesh = nullptr; // xs, ys, xe, ye, px, py
    QTableWidget* m_pDrain = nullptr;    // in use, x0, y0, x1, y1, width, kx, ky, Ss, pitch x, pitch y
    QTableWidget* m_pCurves = nullptr; // the chosen stratum's psi, theta (theta-psi) and theta, Kr (Kr-theta)
    QLabel* m_pWater = nullptr;
    // The standard soils offered for the stratum chosen in the strata table, with their parameters;
    // "選択した地層に設定" gives it the soil's curves (and its permeabilities and Ss where missing).
    // Empty mesh pitches are offered one from the size of the section.
    QComboBox* m_pSoil = nullptr;
    QLabel* m_pSoilText = nullptr;
    void OnStandardSoil();
    QWidget* m_pGraph = nullptr; // rain and Fs of the steps, the chosen stratum's curves
    // The chosen step's results in the view's result dialogs: the detail of the specified slip with
    // the step's water line, and the step's repeated-arc result print.
    QPushButton* m_pDetail = nullptr;
    QPushButton* m_pArcResult = nullptr;
    void OnDetail();
    void OnArcResult();
    void OnImport();
    // Reads the form and meshes the case without running: the view draws the mesh.
    void OnMesh();

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowActivated(int row) override;

private:
    void ShowCurves(int row);
    // The curve table into the working copy of stratum row; empty when done, else the refusal.
    QString ReadCurves(int row);
    void SwitchCurves(int from, int to);
    CSauseDriver& Driver() const;
    // The seepage block takes the driver's current step; the result buttons follow it.
    void SelectStepResult();

    std::vector<CStratumProp> m_work; // the strata as edited; written back when the form is accepted
    int m_nCurveRow = -1;             // the stratum whose curves the curve table shows
};

// The simplified seepage dialog (method 17): the infiltration ratio alpha, the effective porosity ne
// and the rain wave (the seepage analysis' own, entered or read from CSV). "計算開始" raises the
// case's active water level at the end of each rain step by alpha times the rain fallen over ne,
// no higher than the ground, and computes Fs with it (or the accepted arc of a repeated-arc case);
// the grid shows per step the time, the rain fallen, the rise and Fs, and the view draws the water
// line of the step chosen in the grid. The method has no report of its own.
class CSauseSimpleDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    ~CSauseSimpleDlg() override;

    QLineEdit* m_pAlpha = nullptr;
    QLineEdit* m_pPorosity = nullptr;
    QCheckBox* m_pQuake = nullptr;
    QLineEdit* m_pRainName = nullptr;
    QTableWidget* m_pRain = nullptr; // time (h), rainfall (mm/h)
    void OnImport();
    const std::vector<CPlanSeepage::SSimpleStep>& Steps() const { return m_steps; }

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowSelected(int row) override;
    // The view draws the steps of an open dialog only.
    void OnClosed() override;
    bool HasReport() const override { return false; }

private:
    CSauseDriver& Driver() const;
    std::vector<CPlanSeepage::SSimpleStep> m_steps;
};
