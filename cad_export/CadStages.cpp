// The construction stages of planned works on the case sheet: without a chosen stage the plan case's
// ground model; with one, that stage's ground, strata, slip surface and water line, the plan case's
// loads, cracks and borings, the existing ground the works change drawn dotted, and the stage's
// elevation line; the anchors of the plan in both. The anchor option's cut (check mode 21) draws the
// excavation stage of its current step the same way.
#include "CadExport.h"

#include "AnchorOption.h"
#include "Case.h"
#include "PlanBlocks.h"
#include "Shapes.h"
#include "Taisakukou.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr short kAlignCentreBottom = 14;
constexpr double kOnLine = 1.4142135623730951 * 0.001; // a point on the existing ground

// y of a polyline at x; false outside it.
bool YAt(const std::vector<QPointF>& line, double x, double& y) {
    for (size_t i = 1; i < line.size(); ++i) {
        const QPointF& a = line[i - 1];
        const QPointF& b = line[i];
        if (x < std::min(a.x(), b.x()) || x > std::max(a.x(), b.x()))
            continue;
        y = b.x() == a.x() ? a.y() : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        return true;
    }
    return false;
}

} // namespace

const CProjectLineData* CCadExport::StageData() const {
    if (!m_pTaisakukou)
        return nullptr;
    switch (m_pTaisakukou->GetMethod()) {
    case 10:
        return m_pTaisakukou->GetProjectLineData(0);
    case 11:
        return m_pTaisakukou->GetProjectLineData(1);
    case 13:
        return &m_pTaisakukou->GetProjectCutAncData()->m_line;
    default:
        return nullptr;
    }
}

void CCadExport::DrawPlannedStage() {
    if (m_pTaisakukou && m_pTaisakukou->GetMethod() == 22) {
        DrawAnchorStage();
        return;
    }
    const CProjectLineData* d = StageData();
    if (!d)
        return;
    const CProjectLineBase& base = *d->GetBase();
    CCase* plan = d->m_pCase ? d->m_pCase : m_pCase;
    CCase* const own = m_pCase;
    const std::vector<QPointF> existing = PolylineOf(ActiveShape(SHAPE_TOPOGRAPH));
    const int n = base.m_nStage;
    if (n < 0 || n >= static_cast<int>(base.m_aStage.size())) {
        if (!plan)
            return;
        m_pCase = plan;
        DrawGroundModel(true);
        DrawPlanAnchors();
        DrawExistingGround(existing, PolylineOf(ActiveShape(SHAPE_TOPOGRAPH)));
        DrawSoilTable();
        m_pCase = own;
        return;
    }
    const CProjectStage& stage = base.m_aStage[static_cast<size_t>(n)];
    DrawPoints(PartTopography, 1, stage.m_topography);
    for (const auto& line : stage.m_strataLines)
        DrawPoints(PartStratumLines, 1, line);
    for (const CProjectPolygon& p : stage.m_polygons) {
        std::vector<QPointF> closed = p.m_points;
        if (!closed.empty())
            closed.push_back(closed.front());
        DrawPoints(PartStratumPolygons, 1, closed);
    }
    DrawPoints(PartSlipSurface, 4, stage.m_slip);
    DrawPoints(PartWater, 8, stage.m_water);
    // the loads, cracks and borings of the case the data's switch names
    CCase* loads = base.m_nSwitch != 0 ? (base.m_pCaseAfter ? base.m_pCaseAfter : plan) : base.m_pCaseBefore;
    m_pCase = loads ? loads : plan;
    if (m_pCase) {
        DrawLoads();
        DrawCrack();
        DrawBorings();
    }
    m_pCase = own;
    DrawPlanAnchors();
    DrawExistingGround(existing, stage.m_topography);
    DrawElevationLine(stage.m_dElevation);
    DrawSoilTable();
}

void CCadExport::DrawAnchorStage() {
    CAncOptionDriver* option = m_pTaisakukou->GetAncOptionDriver();
    if (!option)
        return;
    CCase* const own = m_pCase;
    const std::vector<QPointF> existing = PolylineOf(ActiveShape(SHAPE_TOPOGRAPH));
    if (option->m_data.m_nBoundary < 0) {
        if (option->m_pCase)
            m_pCase = option->m_pCase;
        DrawTopography();
        DrawCaseWaterLevel();
        DrawLoads();
        DrawCrack();
        DrawBorings();
        DrawPlanAnchors();
        DrawExistingGround(existing, PolylineOf(ActiveShape(SHAPE_TOPOGRAPH)));
        DrawSoilTable();
        m_pCase = own;
        return;
    }
    const CConstructionHeight* h = option->GetCurrentHeightLine();
    if (!h)
        return;
    DrawPoints(PartTopography, 1, h->m_topography);
    // the slip surface of the current result, else the stage's own
    std::unique_ptr<CSlideDrawObj> slip(
        option->GetCurrentResult() ? option->GetCurrentResult()->CreateDrawObj() : nullptr);
    if (slip && PartOn(PartSlipSurface)) {
        StartPart(PartSlipSurface);
        DrawSlipObject(slip.get());
    } else if (!slip) {
        DrawPoints(PartSlipSurface, 4, h->m_slip);
    }
    DrawPoints(PartWater, 8, h->m_water);
    DrawLoads();
    DrawCrack();
    DrawBorings();
    DrawPlanAnchors();
    DrawExistingGround(existing, h->m_topography);
    DrawElevationLine(h->m_dHeight);
    DrawSoilTable();
}

std::vector<QPointF> CCadExport::PolylineOf(const CShape* shape) {
    std::vector<QPointF> out;
    if (shape)
        for (const CDPoint& p : shape->ValidPoints())
            out.emplace_back(p.x, p.y);
    return out;
}

void CCadExport::DrawPoints(int part, int pen, const std::vector<QPointF>& points) {
    if (!PartOn(part) || points.size() < 2)
        return;
    StartPart(part);
    SelectPen(pen);
    for (const QPointF& p : points)
        AddPolyPoint(p.x(), p.y());
    PutPolyline();
    ClearPolyPoints();
}

void CCadExport::DrawExistingGround(const std::vector<QPointF>& existing, const std::vector<QPointF>& works) {
    if (!PartOn(PartTopography) || existing.size() < 2 || works.size() < 2)
        return;
    // the range of the existing ground the works leave: its vertices and the works' vertices off it
    double x0 = 0.0, x1 = 0.0;
    bool any = false;
    auto off = [](const std::vector<QPointF>& line, const QPointF& p) {
        double y = 0.0;
        return YAt(line, p.x(), y) && std::fabs(y - p.y()) > kOnLine;
    };
    for (const auto* pair : {&existing, &works})
        for (const QPointF& p : *pair)
            if (off(pair == &existing ? works : existing, p)) {
                x0 = any ? std::min(x0, p.x()) : p.x();
                x1 = any ? std::max(x1, p.x()) : p.x();
                any = true;
            }
    if (!any)
        return;
    // widen to the neighbouring vertices of the works so the dotted piece meets the ground
    for (size_t i = 0; i < works.size(); ++i) {
        if (works[i].x() >= x0 && i > 0 && works[i - 1].x() < x0)
            x0 = works[i - 1].x();
        if (works[i].x() <= x1 && i + 1 < works.size() && works[i + 1].x() > x1)
            x1 = works[i + 1].x();
    }
    std::vector<QPointF> piece;
    double y = 0.0;
    if (YAt(existing, x0, y))
        piece.emplace_back(x0, y);
    for (const QPointF& p : existing)
        if (p.x() > x0 && p.x() < x1)
            piece.push_back(p);
    if (YAt(existing, x1, y))
        piece.emplace_back(x1, y);
    DrawPoints(PartTopography, 3, piece);
}

void CCadExport::DrawElevationLine(double elevation) {
    if (!PartOn(PartCountermeasure) || !isvalids(elevation))
        return;
    StartPart(PartCountermeasure);
    SelectPen(2);
    const double h = GetMediumText() / 2;
    const QString text = QString::asprintf("EL＝%.3f", elevation);
    for (const double end : {ModelLeft(), ModelRight()}) {
        const double dir = end == ModelLeft() ? 1.0 : -1.0;
        Segment(end, elevation, end + dir * 6 * h / m_dK, elevation);
        PutText(text, end + dir * 3 * h / m_dK, elevation, h, h, 0, 0, kAlignCentreBottom);
    }
}
