// CInputSlopeDlg: the modeless gradient dialog of the main frame. It builds a designed topography
// point by point from slopes and berms: from the start point S (the point before the current point
// of the editable topography, or typed when there is none) a slope of gradient 1 : n and height H
// ends at (S.x + H n, S.y + H); a berm of width w and gradient g % ends at (S.x + w, S.y + w g / 100),
// g taken with the sign of w. Each new point goes to the main frame as a picked point, exactly as a
// click in the drawing, so the input bar writes it into the grid. A new segment that reaches another
// visible topography may end at the crossing instead (the user is asked). Coordinates in metres.
#pragma once

#include "DPoint.h"

#include <QtWidgets/QDialog>

class CCase;
class CZ_Edit;
class QPushButton;

class CInputSlopeDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 159,
        IDC_SLOPE = 1025,
        IDC_BERM = 1026,
        IDC_DELETE = 1241,
        IDC_GRADIENT = 1293,
        IDC_HEIGHT = 1294,
        IDC_BERM_WIDTH = 1295,
        IDC_BERM_GRADIENT = 1296,
        IDC_START_X = 1313,
        IDC_START_Y = 1314,
    };

    explicit CInputSlopeDlg(QWidget* parent = nullptr);
    ~CInputSlopeDlg() override;

    // The case whose visible topographies stop a new segment (not owned).
    void SetCase(CCase* pCase) { m_pCase = pCase; }
    CCase* GetCase() const { return m_pCase; }
    // The editable shape kind; with a topography editable the start point is refreshed.
    int UpdateStartPoint();
    bool IsStartTyped() const { return m_bStartTyped; }

    // Buttons (public so that tests can press them).
    void OnSlope();
    void OnBerm();
    void OnDelete();

    // The new points of a slope and a berm from a start point.
    static CDPoint SlopeEnd(const CDPoint& start, double n, double h);
    static CDPoint BermEnd(const CDPoint& start, double w, double g);
    static QString CrossingQuestion(const QString& name);

    CZ_Edit* GetEdit(int id) const;

private:
    // The start point from the edits; false when one of them is empty.
    bool StartPoint(CDPoint& s) const;
    // Sends the start (when typed), then p, then lets crossings with visible topographies end it.
    void AddPoint(const CDPoint& s, CDPoint p);
    void SendPoint(CDPoint p);
    // The point placed last is taken away again.
    void DeleteLastPoint();

    CCase* m_pCase = nullptr;
    bool m_bStartTyped = false;
    CZ_Edit* m_pStartX;
    CZ_Edit* m_pStartY;
    CZ_Edit* m_pGradient;
    CZ_Edit* m_pHeight;
    CZ_Edit* m_pBermWidth;
    CZ_Edit* m_pBermGradient;
};
