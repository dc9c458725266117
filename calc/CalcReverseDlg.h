// The calculation dialog with back-calculation (step 1 of the specified-slip loop). It computes Fs,
// p.Fs and Pr of every case of the list in the ordinary and the seismic state, back-calculates C and
// phi from the cases the user marks for use (the C–tan(phi) chart shows their lines), registers the
// adopted pair as a C-phi record of the site and applies a record to the cases whose slip-surface
// strength is back-calculated, which are then recomputed.
//
// Every handler is public so that tests drive the dialog without running it: OnInitDialog and
// OnFirstPaint prepare it as DoModalStep does before it shows the window.
#pragma once

#include "CFaiChart.h"
#include "Case.h"

#include <QtWidgets/QDialog>

#include <array>
#include <memory>
#include <vector>

class CConditionList;
class CSliceList;
class CSite;
class CSpreadSheet7;
class CZ_Edit;
class CZ_Label;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class CCalcReverseDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 184,
        IDC_ONE_CASE = 1088,
        IDC_MULTI_CASE = 1089,
        IDC_TWO_CASES = 1575,
        IDC_C_FROM_H = 1138,
        IDC_REGISTER = 1026,
        IDC_CALC_ALL = 1028,
        IDC_CALC_SELECTED = 1027,
        IDC_DELETE_RECORD = 1025,
        IDC_RESULT_LIST = 1209,
        IDC_BACK = 1571
    };
    // The use table has one entry per grid row: the dialog takes at most this many cases.
    static constexpr int kMaxCases = 100;

    // The dialog registers its results in `site`.
    explicit CCalcReverseDlg(CSite& site, QWidget* parent = nullptr);
    ~CCalcReverseDlg() override;

    // The cases of the list (borrowed) and the site's condition list. Cases beyond kMaxCases are
    // refused with a message.
    void SetData(CCaseArray* cases, CConditionList* list);
    // Runs the dialog; the next step of the loop (always 0: back to the method dialog).
    int DoModalStep();

    void OnInitDialog();
    // What the first paint does: slice lists, results, both grids.
    void OnFirstPaint();
    // Closing: the slice lists go and the rounding switch is restored.
    void OnDestroy();

    // Upper grid.
    void OnUseClicked(int row, int checked);
    void OnCaseCellChanged(int col, int row);
    bool CanMoveTo(int col, int row) const;
    void OnModeChanged();
    // Value fields.
    void OnCValue();
    void OnTanFaiValue();
    void OnFaiValue();
    void OnAdoptedTanFaiValue();
    void OnAdoptedFaiValue();
    void OnCFromHeight();
    // Record list.
    void OnRegister();
    void OnDeleteRecord();
    void OnCalcAll();
    void OnCalcSelected();
    void SelectRecord(int row);
    void ApplyRecord(int row, bool recomputeIntercepts);
    void OnRecordEditEnded(int col, int row);
    // Chart.
    void OnChartContextMenu();
    void PickCrossPoint();
    void CheckAdoptedValues();
    // Buttons at the bottom.
    void OnResultList();
    void OnBack();

    // Draws the chart into a painter over the rectangle (the chart frame's paint does this).
    void DrawChart(QPainter* painter, const QRect& rect);

    // State for the caller and tests.
    int GetCaseCount() const { return m_cases.GetSize(); }
    CCase* GetCase(int i) const { return m_cases.GetCase(i); }
    CSliceList* GetSliceList(int i) const;
    int GetUseFlag(int row) const; // row 1..n, low half of the use entry
    int GetMode() const { return m_nMode; }
    int IsTwoCases() const { return m_bTwoCases; }
    int IsCGiven() const { return m_bCGiven; }
    int IsFaiGiven() const { return m_bFaiGiven; }
    int IsSeismicBackCalc() const { return m_bSeismicBackCalc; }
    CCFaiChart& Chart() { return m_chart; }
    CSpreadSheet7* CaseGrid() const { return m_pCaseGrid; }
    CSpreadSheet7* RecordGrid() const { return m_pRecordGrid; }
    CZ_Edit* EditC() const { return m_pEditC; }
    CZ_Edit* EditTan() const { return m_pEditTan; }
    CZ_Edit* EditFai() const { return m_pEditFai; }
    CZ_Edit* EditAdoptedC() const { return m_pEditAdoptC; }
    CZ_Edit* EditAdoptedTan() const { return m_pEditAdoptTan; }
    CZ_Edit* EditAdoptedFai() const { return m_pEditAdoptFai; }
    CZ_Label* VerdictLabel() const { return m_pVerdict; }
    QLabel* BackCalcStateLabel() const { return m_pBackState; }
    QPushButton* Button(int id) const;
    QRadioButton* OneCaseRadio() const { return m_pOneCase; }
    QRadioButton* MultiCaseRadio() const { return m_pMultiCase; }
    QCheckBox* TwoCasesCheck() const { return m_pTwoCases; }

    static int s_nLastMode;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareSliceLists();
    void ComputeCase(CCase* pCase, CSliceList* slices);
    void FillCaseGrid();
    void FillRecordGrid();
    QString FormatResult(const CCase* pCase, double value, int valueClass) const;
    void ClearOtherUses(int exceptRow);
    void SetUse(int row, int use);
    int FirstUsedRow() const;
    int CountUsed() const;
    void UpdateUseDependents();
    void ShowBackCalcState();
    void CalcReverseForCase(CCase* pCase);
    void RebuildChart();
    void RedrawChart();
    void ClearValueFields();
    // The case whose line the value fields follow: the first in use in the one-case mode, else null.
    CCase* LineCase() const;
    // After an angle entered into `source`: both tan phi fields = t, both phi fields = phi (missing
    // unless valid) and, with a line, both C fields at t; `source` itself is left as typed.
    void FollowAngle(double t, double phi, bool valid, CZ_Edit* source);
    double LineTanFromC(CCase* lineCase, double C, int* ok);
    double LineCFromTan(CCase* lineCase, double t, int* ok);
    void ReadModeControls();
    SCF* RecordOfRow(int row) const;
    // The record of the lower grid's current row; null (with the message) when it has no member cases.
    SCF* CurrentRecordToCompute() const;
    int RowOfRecord(int number) const;
    int SliceIndexOf(const CCase* pCase) const;
    void MarkModified();
    void EnableRecordButtons(bool on);

    int m_nMode = 0;
    int m_bTwoCases = 0;
    int m_nNextStep = 0;
    CSite& m_site;
    CCaseArray m_cases; // borrowed
    std::vector<std::unique_ptr<CSliceList>> m_sliceLists;
    CConditionList* m_pConditionList = nullptr;
    int m_nCalcKind = CALC_NONE, m_nTansuiType = -1, m_nJanbuType = -1, m_nShinJanbuType = -1;
    int m_bQuake = 0;
    int m_bCGiven = 1;
    int m_bFirstPaint = 0;
    int m_bUpdating = 1;
    int m_bSeismicBackCalc = 0;
    CCFaiChart m_chart;
    double m_dLastC = DVK_NODATA, m_dLastTan = DVK_NODATA, m_dLastFai = DVK_NODATA;
    double m_dLastAdoptedTan = DVK_NODATA, m_dLastAdoptedFai = DVK_NODATA;
    int m_bFaiGiven = 0;
    int m_nRoundState = 1;
    bool m_bDestroyed = true; // nothing to undo until the dialog opens
    int m_nRefused = 0;       // cases beyond the table

    QRadioButton* m_pOneCase = nullptr;
    QRadioButton* m_pMultiCase = nullptr;
    QCheckBox* m_pTwoCases = nullptr;
    QLabel* m_pModeCaption = nullptr;
    QLabel* m_pBackState = nullptr;
    CSpreadSheet7* m_pCaseGrid = nullptr;
    CSpreadSheet7* m_pRecordGrid = nullptr;
    CZ_Edit* m_pEditC = nullptr;
    CZ_Edit* m_pEditTan = nullptr;
    CZ_Edit* m_pEditFai = nullptr;
    CZ_Edit* m_pEditAdoptC = nullptr;
    CZ_Edit* m_pEditAdoptTan = nullptr;
    CZ_Edit* m_pEditAdoptFai = nullptr;
    CZ_Label* m_pUnitC = nullptr;
    CZ_Label* m_pUnitAdoptC = nullptr;
    CZ_Label* m_pVerdict = nullptr;
    QLabel* m_pArrow = nullptr;
    QWidget* m_pChartFrame = nullptr;
    QPushButton* m_pCFromH = nullptr;
    QPushButton* m_pRegister = nullptr;
    QPushButton* m_pCalcAll = nullptr;
    QPushButton* m_pCalcSelected = nullptr;
    QPushButton* m_pDeleteRecord = nullptr;
    QPushButton* m_pResultList = nullptr;
    QPushButton* m_pBack = nullptr;
};
