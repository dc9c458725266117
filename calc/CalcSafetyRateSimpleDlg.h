// The simplified result dialog: step 1 of the specified-slip loop in the simple run mode. It computes
// every case of the list (safety factor Fs and required resisting force Pr, ordinary and seismic) and
// shows the results of the active case of the main window with the site's name, line name and note.
// A changed planned safety factor p.Fs recomputes the case at once. "閉じる" registers the computed
// results and ends the loop; Escape returns to the method dialog without registering.
// Everything is reachable without running it: OnInitDialog computes and fills, OnPlanFsChanged is
// the change of a p.Fs field, OnClose and OnPrint are its buttons.
#pragma once

#include "CalcCaseCompute.h"
#include "Case.h"
#include "DvkTypes.h"

#include <QtWidgets/QDialog>

#include <map>

class CConditionList;
class CZ_Edit;
class QLabel;
class QPushButton;

class CCalcSafetyRateSimpleDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 278 };
    enum {
        IDC_METHOD = 1351,
        IDC_SITE_NAME = 1344,
        IDC_LINE_NAME = 1345,
        IDC_NOTE = 1346,
        IDC_CASE_NAME = 1352,
        IDC_FS = 1337,
        IDC_PFS = 1341,
        IDC_PR = 1338,
        IDC_FS_QUAKE = 1339,
        IDC_PFS_QUAKE = 1349,
        IDC_PR_QUAKE = 1340,
        IDC_FS_QUAKE_CAPTION = 1347,
        IDC_PFS_QUAKE_CAPTION = 1350,
        IDC_PR_QUAKE_CAPTION = 1348,
        IDC_PR_UNIT = 1342,
        IDC_PR_QUAKE_UNIT = 1343,
        IDC_PRINT = 1214,
        IDC_CLOSE = 1025,
    };

    // The dialog registers its results in `site`.
    explicit CCalcSafetyRateSimpleDlg(CSite& site, QWidget* parent = nullptr);
    ~CCalcSafetyRateSimpleDlg() override;

    // Takes the cases; the method and the seismic mode shown come from the main window's active case.
    void SetData(CCaseArray* cases, CConditionList* conditions);
    // Runs the dialog: -1 after "閉じる", 0 otherwise (back to the method dialog).
    int DoModalStep();

    void OnInitDialog();
    void ShowResults();
    // The p.Fs field of the state (0 ordinary, 1 seismic) was changed.
    void OnPlanFsChanged(int state);
    void OnClose();
    void OnPrint();

    // Controls and state, for tests.
    QWidget* Control(int id) const;
    // The text of a field or caption.
    QString ControlText(int id) const;
    CZ_Edit* Edit(int id) const;
    const CCaseArray& Cases() const { return m_cases; }

    CSite& m_site;
    CCaseArray m_cases;
    CSliceListArray m_sliceLists;
    CConditionList* m_pConditionList = nullptr;
    int m_nNextStep = 0;
    int m_nCalcKind = -1;
    int m_nTansuiType = -1;
    int m_nJanbuType = -1;
    int m_nShinJanbuType = -1;
    int m_bQuake = 0;
    int m_nRoundState = 0;

protected:
    void done(int r) override;

private:
    void ComputeCase(CCase* pCase, CSliceList* slices);
    // Closing: the cases and slice lists go, the rounding switch is restored.
    void Cleanup();
    QLabel* AddLabel(int id, QWidget* parent);
    CZ_Edit* AddEdit(int id, QWidget* parent);

    CCase* m_pActiveCase = nullptr;
    bool m_bOpen = false;
    int m_nTypedState = -1; // the state whose p.Fs field is being typed in (-1 none)
    std::map<int, QWidget*> m_controls;
    QPushButton* m_pPrint = nullptr;
};
