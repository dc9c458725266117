// The two modal dialogs of a slip-surface section.
//
// CInputArcTypeDlg chooses the style of the segment that starts at one point (0 straight, 1 arc
// through three points, 2 point + tangent, 3 tangent + point, 4 and 5 tangent + tangent with the end
// or the start sliding), replaces a tangent arc by an explicit three-point arc, or builds a whole new
// slip surface as one circular arc from a centre (X, Y) and a radius R in metres (the lower half
// circle cut by the topography, closed up to the ground where an end lies below it).
//
// CInputSlideFaceStrengthDlg chooses the strength type of a section (0 back-calculated, 1 the same
// with C = 0, 2 stratum values, 3 the same with C = 0, 4 and 5 the site's specified values 1 and 2).
#pragma once

#include <QtCore/QRect>
#include <QtWidgets/QDialog>

class CConditionList;
class CShape;
class CSpSlideFace;
class CZ_Edit;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CInputArcTypeDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDC_ARC_POINT_TANGENT = 1025, // style 2
        IDC_ARC_TANGENT_POINT = 1026, // style 3
        IDC_ARC_TANGENT_END = 1027,   // style 4
        IDC_ARC_TANGENT_START = 1028, // style 5
        IDC_ARC_THREE_POINTS = 1029,  // style 1
        IDC_ARC_STRAIGHT = 1030,      // style 0
        IDC_SINGLE_ARC = 1080,
        IDC_REPLACE_THREE = 1105,
    };

    explicit CInputArcTypeDlg(QWidget* parent = nullptr);
    ~CInputArcTypeDlg() override;

    void SetShapes(CSpSlideFace* slide, CShape* topography);
    // A style outside 0-5 is taken as 5.
    void SetSegment(int style, int pointIndex);
    // Fills the controls from the slip surface; DoModal runs it first.
    void OnInitDialog();
    // 2 cancel, the id of the button that ended it, or 1.
    int DoModal();

    // The single arc of the centre and radius entered (new, caller owns); null when the circle gives
    // no slip surface with the topography.
    CSpSlideFace* BuildSingleArc() const;
    bool CanReplaceByThreePoints() const;

    // Button handlers (public so that the grid's tests can press them).
    void OnStyleButton(int id);
    void OnSingleArc();
    void OnReplaceByThreePoints();
    void SetCircle(double x, double y, double r);
    static int StyleOfButton(int id);
    static int ButtonOfStyle(int style);

private:
    QPushButton* AddStyleButton(int id, int style);

    CShape* m_pTopograph = nullptr;
    CSpSlideFace* m_pSlide = nullptr;
    int m_nStyle = 0;
    int m_nPoint = 0;
    double m_dX = 0.0, m_dY = 0.0, m_dR = 0.0;
    CZ_Edit* m_pEditX;
    CZ_Edit* m_pEditY;
    CZ_Edit* m_pEditR;
    QPushButton* m_pReplace;
    QPushButton* m_pStyleButtons[6] = {};
};

class CInputSlideFaceStrengthDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInputSlideFaceStrengthDlg(QWidget* parent = nullptr);
    ~CInputSlideFaceStrengthDlg() override;

    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    // The site's two specified strengths (C and phi of values 1 and 2).
    void SetSpecified(const CConditionList* list) { m_pSpecified = list; }
    int GetApplyToAll() const { return m_nApplyAll; }
    void SetApplyToAll(int on);
    void OnInitDialog();
    int DoModal();
    // The button of a type was pressed: stores it and closes with OK.
    void OnTypeButton(int type);
    bool IsTypeEnabled(int type) const;
    QString GetSpecifiedText(int edit) const;

    static QString TypeCaption(int type);

protected:
    void done(int r) override;

private:
    int m_nType = -1;
    int m_nApplyAll = 0;
    const CConditionList* m_pSpecified = nullptr;
    QPushButton* m_pButtons[6] = {};
    QLineEdit* m_pEdits[4] = {}; // C1, phi1, C2, phi2
    QCheckBox* m_pApplyAll;
    static QRect s_lastRect;
};
