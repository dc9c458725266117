// The figures of the seepage report, on printed pages and in Word pictures: the graphs come from the
// planning library's seepage graphs, the sections from the section figure with the water line of the
// chosen step (the result figures), without it (the initial state) or with the mesh (mesh figures).
#include "PrnSauseOp.h"

#include "PrnReport.h"

#include "Case.h"
#include "ConditionList.h"
#include "SauseDriver.h"
#include "SauseGraph.h"
#include "Shapes.h"
#include "Site.h"
#include "StratumProp.h"
#include "Taisakukou.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

namespace {

// The number a figure name ends with ("不飽和浸透特性グラフ図2", "DRAINAGE_GRAPH_2"), -1 without one.
int TrailingNumber(const QString& name) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch m = digits.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

void DrawSauseFigure(CPrnReport& job, CPrnReport::Figure figure, const QString& name,
                     const CPrnReport::FigureArea& area) {
    using Figure = CPrnReport::Figure;
    CTaisakukou* works = job.GetWorks();
    CSauseDriver* d = works ? works->GetSauseDriver() : nullptr;
    QPainter* dc = area.dc;
    if (!d || !dc)
        return;
    CCase* seepCase = d->m_pCase ? d->m_pCase : job.GetCase();
    const bool repeat = seepCase && seepCase->IsRepeatCaseSetting() != 0;
    if (figure == Figure::SeepageSection || figure == Figure::SeepageResult) {
        // the section figure draws the works' water line of the chosen step and, while its display is
        // on, the mesh; each figure switches them for its own drawing
        const bool mesh =
            name.contains(QStringLiteral("メッシュ")) || name.startsWith(QStringLiteral("MESH_"));
        const bool initial = name == QStringLiteral("浸透流初期画面") || name == QStringLiteral("SAUSE_INIT");
        int show = 0, value = 0, other = 0;
        d->GetShowMesh(show, value, other);
        d->SetShowMesh(mesh ? 1 : 0, value, other);
        std::vector<std::vector<QPointF>> lines;
        if (initial || mesh)
            lines.swap(works->m_aSauseLines);
        job.DrawSectionFigure(area, -1);
        if (initial || mesh)
            lines.swap(works->m_aSauseLines);
        d->SetShowMesh(show, value, other);
        return;
    }
    dc->save();
    CPrnReport::GraphTopDown(area);
    const QRectF r(0, 0, area.rect.width(), area.rect.height());
    if (figure == Figure::Rain) {
        if (name == QStringLiteral("降雨波形") || name == QStringLiteral("RAIN_WAVE"))
            SauseGraph::DrawRainWave(*dc, r, *d);
        else
            SauseGraph::DrawRainFs(*dc, r, *d, repeat,
                                   name == QStringLiteral("安全率と降雨の選択") ||
                                       name == QStringLiteral("FS_RAIN_SEL"));
    } else {
        const int i = TrailingNumber(name);
        const CStratumProp* prop = nullptr;
        if (figure == Figure::DrainageGraph) {
            if (i >= 0 && static_cast<size_t>(i) < d->m_aDrain.size())
                prop = d->m_aDrain[static_cast<size_t>(i)].get();
        } else if (seepCase) {
            CConditionList* list = d->m_pConditionList ? d->m_pConditionList : job.Site().pConditionList;
            auto* topo = dynamic_cast<CSpTopograph*>(seepCase->GetActiveShape(SHAPE_TOPOGRAPH, list));
            CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
            if (polys && i >= 0 && i < polys->GetSize())
                if (auto* s = dynamic_cast<CSpStratum*>(polys->GetAt(i)))
                    prop = s->GetPropPtr();
        }
        if (prop)
            SauseGraph::DrawCurves(*dc, r, *prop);
    }
    dc->restore();
}
