// The window of one case: one worksheet tab of the main window, holding the case's section view.
// It refuses activation while countermeasure works of the active case are being shape-edited and
// tells the main frame whenever it becomes active.
#pragma once

#include "DvkTypes.h"

#include <QtWidgets/QMdiSubWindow>

class CMainFrame;
class CDVKwinDoc;
class CDVKwinView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CMainFrame* pMainFrame, CDVKwinDoc* pDoc);
    ~CChildFrame() override;

    CDVKwinView* GetView() const { return m_pView; }
    CDVKwinDoc* GetDocument() const;

    // Guarded activation: refused with a message while the active case's countermeasure works are
    // in shape editing; otherwise the window becomes active and the frame's activation step runs.
    // Returns false when refused.
    bool ActivateFrame();
    // Every activation, a tab click included: UWM_CASE_ACTIVATED (worksheet index, 1) to the frame.
    LRESULT OnChildActivate();
    // 0-based position of this window in the tab order.
    int GetWorksheetIndex() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame* m_pMainFrame;
    CDVKwinView* m_pView;
};
