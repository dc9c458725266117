// The dialogs of groundwater lowering (method 3), the kick-up of the slip surface (method 4),
// groundwater by survey date (method 14), the anchor works by installation order (method 12) and the
// cut plus anchor works (method 13), on the frame of the countermeasure dialogs.
#pragma once

#include "PlanFormFields.h"
#include "PlanMethodDlg.h"

#include <QtCore/QString>

#include <functional>
#include <vector>

class QComboBox;
class QCheckBox;
class QPushButton;
class QLineEdit;
class QTableWidget;
class CPerDateGroundWaterData;
class CConditionList;
class CAnchorData;
class CAnchorHaitiArea;
class QPointF;
class CCase;

// Registers the dialogs with CTaisakukou::SetMethodDialog.
void RegisterWaterKickUpDialogs();

class CGroundWaterDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    QComboBox* m_pMode = nullptr;
    QComboBox* m_pOutside = nullptr;
    QLineEdit* m_pEdit[7] = {}; // min, max, step, X1, Y1, X2, Y2
    CPlanTrialRunner m_runner;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
};

class CHaneageDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    ~CHaneageDlg() override;
    QComboBox* m_pMode = nullptr;
    QComboBox* m_pPosType = nullptr;
    QCheckBox* m_pOwn = nullptr;
    QLineEdit* m_pEdit[8] = {}; // min, max, step, given angle, C, phi, X, Y
    CPlanTrialRunner m_runner;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    // The view draws the chosen trial's slip surface.
    void OnRowSelected(int row) override;
    void OnClosed() override;
};

class CPerDateGroundWaterDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    // The CSV file to import; empty when cancelled. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);
    // The gauges and the surveys; rows are added, removed and pasted with the buttons under each grid,
    // and the survey grid has a level column per gauge row.
    QTableWidget* m_pGauges = nullptr;  // name, position X, head elevation, pipe length
    QTableWidget* m_pSurveys = nullptr; // date, left X, left level, right X, right level, levels
    CPlanTrialRunner m_runner;
    void OnImport();

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;

private:
    // The survey grid's cells before the gauges' levels: date, left X and level, right X and level.
    static constexpr int kSurveyEndCells = 5;
    void ShowData(const CPerDateGroundWaterData& d);
    // The survey grid's titles of the gauges' level columns (a gauge without a name by its number).
    void ShowGaugeHeads();
    // The gauges of the grid's rows that are not empty into d; rows gets the grid rows they came from.
    QString ReadGauges(CPerDateGroundWaterData& d, std::vector<int>* rows = nullptr) const;
    // Warns once per text of those the site file cannot keep as they are.
    void WarnUnstorable(const CPerDateGroundWaterData& d);
    QStringList m_aWarned;
    bool m_bShowing = false; // while ShowData fills both grids
};

// Anchor works (method 12): the plan's values, its anchors entered one by one (one row per anchor:
// row number, head X and Y, inclination, free length, design force; an empty row is skipped) and its
// layout areas on the slope face (one row per area: start and end, reference end, count or spacing,
// distance from the reference end, inclination and free length of its anchors), and the stage rows of
// the ordinary state. While "画面で指定" is down, a point picked in the section view is put on the
// face (the ground at its x) and becomes the start, then the end, of the first area row lacking one.
class CAnchorWorksDlg : public CPlanMethodDlg {
public:
    using CPlanMethodDlg::CPlanMethodDlg;
    ~CAnchorWorksDlg() override;
    QComboBox* m_pCombo[4] = {}; // installation order, formula, restraint kind, anchor force kind
    QLineEdit* m_pEdit[11] = {}; // required Fs, a, La, margin, Tus, Tys, aTus, aTys, dA (mm), τ, fs
    QTableWidget* m_pAnchors = nullptr;
    QTableWidget* m_pAreas = nullptr;
    QPushButton* m_pPickArea = nullptr;
    CPlanTrialRunner m_runner;
    // A point picked in the view: false when no area row waits for one or x is off the ground.
    bool PickAreaPoint(double x, double y);

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    // The plan of the dialog's method (method 13's, otherwise method 12's).
    CAnchorData& Data() const;

private:
    // The layout areas of the area grid with each area's θ and free length (x, y); empty or the refusal.
    QString ReadAreas(std::vector<CAnchorHaitiArea>& areas, std::vector<QPointF>& thetaLf) const;
};

// Cut plus anchor works (method 13): the anchor works' form, the case before the works (one of the
// site's other cases) and the excavation stages (stage, elevation); each stage row also shows the cut
// elevation, Fs before the stage's anchors and the cut volume.
class CCutAnchorWorksDlg : public CAnchorWorksDlg {
public:
    using CAnchorWorksDlg::CAnchorWorksDlg;
    QComboBox* m_pBefore = nullptr;
    QTableWidget* m_pHeights = nullptr;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    QStringList Row(int i) const override;

private:
    std::vector<CCase*> m_aCases; // the choices of the case before the works
};
