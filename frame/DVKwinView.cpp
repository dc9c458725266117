#include "DVKwinView.h"

#include "DVKwinDoc.h"
#include "Messages.h"

#include <QtGui/QPainter>

CDVKwinView::CDVKwinView(CDVKwinDoc* pDoc, QWidget* parent) : QAbstractScrollArea(parent), m_pDoc(pDoc) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Sent by other windows to check that the view answers; it has no effect.
    SetMessageHandler(UWM_VIEW_NOOP, [](WPARAM, LPARAM) -> LRESULT { return 0; });
}

CDVKwinView::~CDVKwinView() = default;

CCase* CDVKwinView::GetCase() const { return m_pDoc ? m_pDoc->GetCase() : nullptr; }
CArcCase* CDVKwinView::GetArcCase() const { return m_pDoc ? m_pDoc->GetArcCase() : nullptr; }
CTaisakukou* CDVKwinView::GetTaisakukou() const { return m_pDoc ? m_pDoc->GetTaisakukou() : nullptr; }

void CDVKwinView::Redraw() {
    ++m_nRedrawCount;
    viewport()->update();
}

void CDVKwinView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!m_pDoc)
        return;
    painter.setPen(Qt::darkGray);
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                     m_pDoc->GetCaseName());
}
