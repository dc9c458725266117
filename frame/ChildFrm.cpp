/*
 * Hosts one case's view in an MDI sub-window and leaves decisions about activation and closing to
 * the main frame. ActivateFrame asks the active document before taking over, and a close request
 * only reaches the frame, so the window stays until the frame removes it.
 */
#include "ChildFrm.h"

#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QMdiArea>

CChildFrame::CChildFrame(CMainFrame* pMainFrame, CDVKwinDoc* pDoc)
    : m_pMainFrame(pMainFrame), m_pView(new CDVKwinView(pMainFrame->Site(), pDoc, this)) {
    setWidget(m_pView);
    setWindowTitle(pDoc->GetTitle());
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CChildFrame::~CChildFrame() = default;

CDVKwinDoc* CChildFrame::GetDocument() const {
    return m_pView->GetDocument();
}

bool CChildFrame::ActivateFrame() {
    const CDVKwinDoc* active = m_pMainFrame->GetActiveCaseDoc();
    // Re-activating the active case's own window passes; only a switch to another case can be
    // refused.
    if (active && active != GetDocument() && !active->CanEditCase()) {
        AfxMessageBox(QStringLiteral("現在この動作はできません。"), MB_OK);
        return false;
    }
    if (!isVisible())
        show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    m_pMainFrame->OnCaseFrameActivated(this);
    return true;
}

LRESULT CChildFrame::OnChildActivate() {
    return SendMessage(m_pMainFrame, UWM_CASE_ACTIVATED, static_cast<WPARAM>(GetWorksheetIndex()), 1);
}

int CChildFrame::GetWorksheetIndex() const {
    QMdiArea* area = mdiArea();
    if (!area)
        return -1;
    // The list holds non-const pointers, hence the cast; indexOf gives -1 for a window not in it.
    return static_cast<int>(
        area->subWindowList(QMdiArea::CreationOrder).indexOf(const_cast<CChildFrame*>(this)));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Closing a case window is the request to delete its case; the frame decides and removes it.
    event->ignore();
    m_pMainFrame->CloseCaseFrame(this);
}
