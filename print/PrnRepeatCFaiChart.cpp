// The C–tanφ relation figure of the repeated arcs' back-calculation ("繰円-Cφ関係図", Word "ARC_C_PHI"):
// the line C/C0 + tanφ/tanφ0 = 1 of the arc of the least Fs and the decided pair with its guide lines,
// drawn by the chart of the specified-slip back-calculation into a page frame or a Word picture.
#include "PrnReport.h"

#include "ArcCase.h"
#include "CFaiChart.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "RepMesh.h"

#include <QtGui/QPainter>

void CPrnReport::DrawRepeatCFaiChart(const FigureArea& area) {
    CDVKwinDoc* doc = m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
    CArcCase* arc = doc ? doc->GetArcCase() : nullptr;
    const CRepMeshPoint* minFs = arc ? arc->GetMinFsMeshPoint() : nullptr;
    if (!area.dc || !minFs)
        return;
    CCFaiChart chart;
    chart.SetAdoptedCF(arc->m_dDecC, arc->m_dDecTanFai);
    chart.SetFromIntercepts({{minFs->m_dC0, minFs->m_dTanFai0}});
    area.dc->save();
    const QRect& r = area.rect;
    // a Word picture has its y axis down, a page frame up
    if (area.word)
        chart.SetDrawArea(area.dc, r.left(), r.top(), r.right(), r.bottom(), 0, 0);
    else
        chart.SetDrawArea(area.dc, r.left(), r.bottom(), r.right(), r.top(), 0, 0);
    chart.Draw();
    area.dc->restore();
}
