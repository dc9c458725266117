// The calculation-method dialog of the specified-slip calculation (step 0 of its loop): the stability
// method, the seismic mode with the horizontal seismic coefficient Kh and the form of the required
// resisting force. The choices are written into every case of the list on "安定計算" and on closing;
// "安定計算" also checks that at least one case can be calculated by the method and then hands over
// to step 1. Everything the dialog does is reachable without running it: OnInitDialog fills it,
// ClickButton is a click on a radio button, OnCalc and OnCancel are its two buttons.
#pragma once

#include "DvkTypes.h"

#include <QtWidgets/QDialog>

#include <map>

class CCaseArray;
class CConditionList;
class CZ_Edit;
class CZ_Label;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;

class CCalcSelectExpansionDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 145 };
    enum {
        IDC_FELLENIUS = 1022,
        IDC_FELLENIUS_LAND = 1024,
        IDC_MOD_FELLENIUS = 1017,
        IDC_MOD_FELLENIUS_ROAD = 1021,
        IDC_FELLENIUS_RA = 1018,
        IDC_BISHOP = 1019,
        IDC_JANBU = 1020,
        IDC_SHIN_JANBU = 1128,
        IDC_TANSUI_NONE = 1091,
        IDC_TANSUI_STANDARD = 1023,
        IDC_TANSUI_FILLDAM = 1035,
        IDC_FRAME_TANSUI = 1247,
        IDC_JANBU_NORMAL = 1123,
        IDC_JANBU_FREEWATER = 1124,
        IDC_FRAME_JANBU = 1511,
        IDC_SHIN_FIRST = 1118, // 1118-1121
        IDC_FRAME_SHIN_JANBU = 1248,
        IDC_QUAKE_NORMAL = 1500,
        IDC_QUAKE_SEISMIC = 1502,
        IDC_QUAKE_BOTH = 1501,
        IDC_KH_CAPTION = 1039,
        IDC_KH_LABEL = 1040,
        IDC_KH = 1122,
        IDC_BUNBO_SUM = 1126,
        IDC_BUNBO_FRACTION = 1127,
        IDC_SPECIAL = 1125,
        IDC_CALC = 1129,
    };

    explicit CCalcSelectExpansionDlg(QWidget* parent = nullptr);
    ~CCalcSelectExpansionDlg() override;

    // The list must hold at least one case; the dialog shows the settings of its first case.
    void SetData(CCaseArray* cases, CConditionList* conditions);
    // In the simple run mode only the Janbu methods can be chosen.
    void SetSimpleMode(BOOL simple) { m_bSimpleMode = simple; }
    // Runs the dialog; 1 after "安定計算", -1 after closing.
    int DoModalStep();
    // True once the dialog wrote settings into the cases that differ from theirs.
    bool HasChangedCases() const { return m_bCasesChanged; }

    void OnInitDialog();
    // A click on a radio button of the method, ponding, Janbu, SHIN-Janbu or seismic groups.
    void ClickButton(int id);
    // "安定計算".
    void OnCalc();
    // "閉じる", Escape and the close box: closes only when the settings could be written.
    void OnCancel();
    // A key that reaches the dialog (Q toggles the Janbu analysis-type group); true when consumed.
    bool PreTranslateKey(int key);
    void ShowJanbuTypeGroup(BOOL show);

    // Controls, for the caller and tests.
    QAbstractButton* Button(int id) const;
    QWidget* Control(int id) const;
    CZ_Edit* KhEdit() const { return m_pKh; }
    bool IsJanbuTypeGroupShown() const;

    // The choices as last read from the controls.
    int m_nFormula = -1;
    int m_nTansui = -1;
    int m_nShinJanbu = -1;
    int m_nBunbo = -1;
    int m_nJanbu = -1;
    int m_nNextStep = -1;
    bool m_bCasesChanged = false;
    CCaseArray* m_pCases = nullptr;
    CConditionList* m_pConditionList = nullptr;
    int m_nQuake = -1; // 0 ordinary, 1 ordinary and seismic, 2 seismic only
    int m_nCalcKind = -1;
    int m_nTansuiType = -1;
    int m_nShinJanbuType = -1;
    int m_nJanbuType = -1;

    // Settings derived from the method buttons (the method table of ReadChoices).
    static void DeriveSettings(int formula, int tansui, int janbu, int shinJanbu, int* kind, int* tansuiType,
                               int* janbuType, int* shinJanbuType);

    // Escape and the close box: as "閉じる".
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetChoicesFromCase(int kind, int tansuiType, int janbuType, int shinJanbuType);
    void ReadChoices();
    // Data exchange towards the controls.
    void WriteChoices();
    void UpdateControls();
    void DisableFixedControls();
    int GetQuakeButtons() const;
    void SetQuakeButtons(int quake);
    void EnableKh(BOOL enable);
    int ApplyToCases();
    int CheckCalculable();
    QAbstractButton* AddRadio(int id, const QString& text, QWidget* parent);
    // Checks one button of a group and clears the others (-1: none).
    static void CheckInGroup(const std::vector<QAbstractButton*>& group, int index);
    static int CheckedIndex(const std::vector<QAbstractButton*>& group);

    BOOL m_bSimpleMode = FALSE;
    std::map<int, QWidget*> m_controls;
    std::vector<QAbstractButton*> m_formulaGroup, m_tansuiGroup, m_janbuGroup, m_shinGroup, m_bunboGroup;
    std::vector<QAbstractButton*> m_quakeGroup; // by mode index: ordinary, both, seismic
    QGroupBox* m_pTansuiFrame = nullptr;
    QGroupBox* m_pJanbuFrame = nullptr;
    QGroupBox* m_pShinFrame = nullptr;
    QLabel* m_pKhCaption = nullptr;
    CZ_Label* m_pKhLabel = nullptr;
    CZ_Edit* m_pKh = nullptr;
    QPushButton* m_pSpecial = nullptr;
};
