// The modal dialogs of the site-wide and display settings.
//
// CSetCalcConditionDlg   calculation conditions: γw, N - U < 0 taken as 0, h of C = h/10, gal value of
//                        the seismic coefficient 1.0, Ky < 0 taken as 0 (statics of CCase and
//                        CConditionList).
// CSetUnitDlg            unit system, display digits of Fs, Pr, C and φ, the tf <-> kN coefficient and
//                        the rounding during the calculation (statics of CUnitFilter).
// CSetSliceWidthDlg      greatest slice width on the arc pieces of a slip surface (CSliceList).
// CShowGridDlg           drawing range, grid and label intervals and axes display of a condition list.
// CShowSliceInfoDlg      which slice items the section view shows (SHOWINFO).
// CSlideStretchDlg       how a slip surface is extended at its tail and head (CSpSlideFace statics).
//
// Each dialog fills its controls when it is made; OnOK checks and stores and returns false while the
// dialog must stay open. Cancel stores nothing.
#pragma once

#include "ShowInfo.h"

#include <QtWidgets/QDialog>

class CConditionList;
class CZ_Edit;
class CZ_Label;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The OK / Cancel row of the settings dialogs: OK runs OnOK and closes when it answers true.
class CSettingsDlgBase : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // IDOK or IDCANCEL, through the input host's modal run.
    int DoModal();
    virtual bool OnOK() { return true; }

protected:
    // Adds the button row below the content and the Enter-moves-focus rule.
    void FinishLayout(QWidget* content);
};

class CSetCalcConditionDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 245 };
    explicit CSetCalcConditionDlg(QWidget* parent = nullptr);
    bool OnOK() override;

    // The entries of the gal list and the index that a gal value selects (" 980" when none matches).
    static QStringList GalTexts();
    static int GalIndex(double gal);

    QRadioButton* m_pNU0Keep; // 1088
    QRadioButton* m_pNU0Zero; // 1089
    QRadioButton* m_pFitKeep; // 1090
    QRadioButton* m_pFitTopo; // 1091
    QCheckBox* m_pNoCalcU;    // 1561, hidden
    QRadioButton* m_pHMax;    // 1092
    QRadioButton* m_pHMean;   // 1093
    CZ_Edit* m_pGanmaW;       // 1254
    QLabel* m_pGanmaWUnit;    // 1255
    QComboBox* m_pGal;        // 1466
    QCheckBox* m_pKyMinusTo0; // 1479
    QLabel* m_pFitLabel;      // 1334
    QLabel* m_pHLabel;        // 1332

private:
    void OnInitDialog();
};

class CSetUnitDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 238 };
    explicit CSetUnitDlg(QWidget* parent = nullptr);
    bool OnOK() override;

    // The unit radios were clicked: texts of the unit system, and the coefficient list enabled only
    // when the system differs from the one at opening.
    void OnUnitChanged();
    // The rounding check box: the round-type groups follow it.
    void OnRoundChanged();
    bool IsSIChosen() const;

    static QStringList CoefTexts();

    QRadioButton* m_pSI;          // 1197
    QRadioButton* m_pGrav;        // 1198
    QComboBox* m_pCoef;           // 1000
    QLabel* m_pCoefLabels[2];     // before and after the list
    QCheckBox* m_pRound;          // 1218
    QRadioButton* m_pRoundST[3];  // 1088-1090
    QRadioButton* m_pDigitST[2];  // 1582, 1583
    QRadioButton* m_pDigitFs[3];  // 1194-1196
    QRadioButton* m_pRoundFs[3];  // 1091-1093
    QRadioButton* m_pDigitPr[3];  // 1200-1202
    QRadioButton* m_pRoundPr[3];  // 1097-1099
    QRadioButton* m_pDigitC[3];   // 1203-1205
    QRadioButton* m_pDigitFai[5]; // 1206, 1211-1214
    QCheckBox* m_pCFaiRoundup;    // 1477
    QGroupBox* m_pGroupST;        // 1573
    QGroupBox* m_pGroupRoundST;
    QGroupBox* m_pGroupRoundFs; // 1325
    QGroupBox* m_pGroupRoundPr; // 1324
    QGroupBox* m_pGroupPr;      // 1171
    QGroupBox* m_pGroupC;       // 1302

private:
    void OnInitDialog();
    int m_bSIAtOpen = 1;
};

class CSetSliceWidthDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 243 };
    explicit CSetSliceWidthDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    void OnEnableChanged();

    QCheckBox* m_pEnable;  // 1218
    CZ_Edit* m_pWidth;     // 1219
    QCheckBox* m_pMinimum; // 1579, hidden
};

class CShowGridDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 250 };
    // The dialog shows and edits the settings of `list` (none: nothing is shown or stored).
    explicit CShowGridDlg(CConditionList* list, QWidget* parent = nullptr);
    bool OnOK() override;
    // One of the four range edits changed: the widths are shown anew.
    void OnRangeChanged();

    QRadioButton* m_pMode[3]; // 1088-1090
    CZ_Edit* m_pX1;           // 1310
    CZ_Edit* m_pX2;           // 1311
    CZ_Edit* m_pY1;           // 1293
    CZ_Edit* m_pY2;           // 1294
    QLabel* m_pWidthX;        // 1270
    QLabel* m_pWidthY;        // 1271
    CZ_Edit* m_pGridX;        // 1295
    CZ_Edit* m_pGridY;        // 1296
    CZ_Edit* m_pLabelX;       // 1297
    CZ_Edit* m_pLabelY;       // 1298

private:
    CConditionList* m_pList;
};

class CShowSliceInfoDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 225 };
    explicit CShowSliceInfoDlg(QWidget* parent = nullptr);
    void SetData(const SHOWINFO& info);
    // The eleven items back into the record; its first flag tells whether any item is on.
    void GetData(SHOWINFO& info) const;
    void OnAllOn() { SetAll(true); }
    void OnAllOff() { SetAll(false); }

    QCheckBox* m_pItems[11]; // in the order of the record's flags 1-11

private:
    void SetAll(bool on);
};

class CSlideStretchDlg : public CSettingsDlgBase {
    Q_OBJECT
public:
    enum { IDD = 258 };
    explicit CSlideStretchDlg(QWidget* parent = nullptr);
    bool OnOK() override;

    // The angle edits and strength buttons follow the kinds and the "unchanged" boxes.
    void UpdateEnabling();
    // A strength button: the strength dialog with the current type; its choice after OK.
    void OnStrengthButton(int head);
    int GetStrength(int head) const { return m_nStrength[head]; }
    static QString StrengthText(int type);

    QRadioButton* m_pTail[4];    // 1088, 1262, 1263, 1264
    CZ_Edit* m_pTailAngle;       // 1267
    QRadioButton* m_pHead[3];    // 1092, 1093, 1268
    CZ_Edit* m_pHeadAngle;       // 1269
    QCheckBox* m_pKeep[2];       // 1218 tail, 1219 head
    QPushButton* m_pStrength[2]; // 1025, 1026
    QLabel* m_pStrengthText[2];  // 1265, 1266

private:
    void ShowStrength(int head);
    int m_nStrength[2] = {-1, -1}; // the type shown (tail, head)
};
