// CInputOverloadDlg: the editing surface of the load pane. It shows the editable load of the
// condition list (name; acting in the ordinary and the seismic state; distributed over X1-X2 with the
// intensities q1 and q2, or concentrated at X1 with Q = q1 in a direction: vertical, rightwards,
// leftwards or at an angle in degrees from the vertical, clockwise positive; added to the resisting
// and/or the sliding force) and writes every change into the load at once. Each change marks the
// site modified and ends with one ID_INPUT_CHANGED to the main frame. From here the slope-frame load
// aid (CInputOverloadWakuDlg) and the explanation pictures (CRefOverloadDlg) open.
#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class CDPoint;
class CShape;
class CSpOverLoad;
class CZ_Edit;
class CZ_Label;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CInputOverloadDlg : public QWidget {
    Q_OBJECT
public:
    explicit CInputOverloadDlg(QWidget* parent = nullptr);
    ~CInputOverloadDlg() override;

    // Pane operations.
    void OnInitDialog();
    // Fills the controls from the editable load (decimals of q1/q2 from the unit filter); with an
    // active case editing is on exactly on the input screen. Without a load: empty and disabled.
    void UpdateGrid();
    // A point picked in the drawing: X1 when the pick flag is set or the load is concentrated, else
    // X2; the flag flips. 0 without an editable load, else 1.
    int SetPoint(const CDPoint* pt);
    void SetShapeName(const QString& name, int kind, int index);
    void EnableInput(bool enable);
    // The next pick goes to X1 again.
    void ClearInput();
    void SetUnit(bool bSI);

    // Control handlers (public so that tests can drive them).
    void OnChangeX1();
    void OnChangeX2();
    void OnChangeQ();
    void OnNameKillFocus();
    void OnBunpu();
    void OnSyutyu();
    void OnDirection(int direction);
    void OnChangeAngle();
    void OnOrdinary();
    void OnSeismic();
    void OnAddSliding();
    void OnAddResisting();
    void OnHint();
    void OnWakuAid();
    // Writes the controls into the load, lays it along the topography and tells the frame.
    void Commit();

    CZ_Edit* GetEditX1() const { return m_pEditX1; }
    CZ_Edit* GetEditX2() const { return m_pEditX2; }
    CZ_Edit* GetEditQ1() const { return m_pEditQ1; }
    CZ_Edit* GetEditQ2() const { return m_pEditQ2; }
    CZ_Edit* GetEditAngle() const { return m_pEditAngle; }
    QLineEdit* GetNameEdit() const { return m_pNameEdit; }
    QRadioButton* GetKindRadio(int kind) const { return m_pKind[kind]; }
    QRadioButton* GetDirectionRadio(int direction) const { return m_pDirection[direction]; }
    QCheckBox* GetOrdinaryCheck() const { return m_pOrdinary; }
    QCheckBox* GetSeismicCheck() const { return m_pSeismic; }
    QCheckBox* GetSlidingCheck() const { return m_pAddSliding; }
    QCheckBox* GetResistingCheck() const { return m_pAddResisting; }
    QPushButton* GetAidButton() const { return m_pAid; }
    CZ_Label* GetUnitLabel() const { return m_pUnitQ; }
    CZ_Label* GetConcentratedUnitLabel() const { return m_pUnitQc; }
    CZ_Label* GetXLabel() const { return m_pLabelX; }
    CZ_Label* GetQLabel() const { return m_pLabelQ; }

    QString m_strName;
    bool m_bNameChanged = false;
    int m_bPick = 1;
    int m_nKind = 4;
    int m_nIndex = 0;

private:
    CSpOverLoad* Load() const;
    // The topography the load is laid along: the editable one on the input screen (or without an
    // active case), else the active case's.
    CShape* DrawTopography() const;
    // The load's drawing along the topography it is drawn on (none without one).
    void LayAlongTopography(CSpOverLoad* load) const;
    void ShowLoad(const CSpOverLoad* load);
    void ShowEmpty();
    // Captions and visibility for a distributed or a concentrated load.
    void ApplyKindLabels();
    void ApplyAngleRule();
    int CheckedDirection() const;
    void Changed();
    // One of two flags that must not both be off: switching one off switches the other on.
    static void KeepOneOn(QCheckBox* changed, QCheckBox* other, int& changedFlag, int& otherFlag);

    bool m_bEnabled = true;
    QLineEdit* m_pNameEdit;
    QCheckBox* m_pOrdinary;
    QCheckBox* m_pSeismic;
    QRadioButton* m_pKind[2] = {};
    QCheckBox* m_pAddResisting;
    QCheckBox* m_pAddSliding;
    CZ_Label* m_pLabelX;
    CZ_Edit* m_pEditX1;
    CZ_Label* m_pTilde1; // "～" between X1 and X2, "(m)" for a concentrated load
    CZ_Edit* m_pEditX2;
    CZ_Label* m_pUnitX2; // "(m)" after X2
    CZ_Label* m_pLabelQ;
    CZ_Edit* m_pEditQ1;
    CZ_Label* m_pTilde2; // "～" between q1 and q2
    CZ_Edit* m_pEditQ2;
    CZ_Label* m_pUnitQ;  // 1359, distributed load unit
    CZ_Label* m_pUnitQc; // 1535, concentrated load unit
    QRadioButton* m_pDirection[4] = {};
    CZ_Edit* m_pEditAngle;
    QPushButton* m_pAid;
    QLabel* m_pAidNote;
    QPushButton* m_pHint;
};

// The explanation pictures of the load input: a distributed load over its range on a slope, a
// concentrated load, and the four directions of a concentrated load.
class CRefOverloadDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRefOverloadDlg(QWidget* parent = nullptr);
    // One of the five pictures (0 distributed, 1 concentrated, 2-5 the directions).
    static QPixmap Picture(int which);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
