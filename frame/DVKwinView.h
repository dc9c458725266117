// The section view of one case: the client of a case window. It draws the case's cross-section
// and is the first target of every command of the main window while its case is active.
#pragma once

#include "CmdTarget.h"

#include <QtWidgets/QAbstractScrollArea>

class CDVKwinDoc;
class CCase;
class CArcCase;
class CTaisakukou;

class CDVKwinView : public QAbstractScrollArea, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDVKwinView(CDVKwinDoc* pDoc, QWidget* parent = nullptr);
    ~CDVKwinView() override;

    CDVKwinDoc* GetDocument() const { return m_pDoc; }
    // Null once the document is gone (the window is closing).
    void DetachDocument() { m_pDoc = nullptr; }
    CCase* GetCase() const;
    CArcCase* GetArcCase() const;
    CTaisakukou* GetTaisakukou() const;
    // The report a print request of this view means; 0 is the case's own report.
    int GetPrintKind() const { return m_nPrintKind; }

    // Repaints the whole view (the frame's common repaint after a data change).
    void Redraw();
    int GetRedrawCount() const { return m_nRedrawCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDVKwinDoc* m_pDoc;
    int m_nPrintKind = 0;
    int m_nRedrawCount = 0;
};
