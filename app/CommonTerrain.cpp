/*
 * Converts between a site with its cases and the feature list of a CZCmnStructure. ExportCase
 * turns the active shapes of one case into features, with a single-vertex shape per point, and
 * ImportStructure gathers the vertices of each feature back into shapes of a condition list. The
 * import is one pass in feature order, so stratum polygons and loads use the ground that was read
 * before them. Gamma_w goes through static functions of CCase and is therefore shared by all
 * cases.
 */
#include "CommonTerrain.h"

#include "Case.h"
#include "ConditionList.h"
#include "DPoint.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "ZCmn.h"

#include <memory>

namespace {

// Caps the shapes read from one feature; as the export writes one vertex per shape, this is also a
// cap of 1000 points for a feature written that way.
constexpr int kMaxShapesPerFeature = 1000;

// One shape per point, each with that point as its only vertex.
void AddPointShapes(const CShape& shape, CZCmnFeature& f) {
    for (int i = 0; i < shape.GetSize(); ++i)
        if (const CDPoint* p = shape.GetAt(i)) {
            auto* s = new CZCmnShape;
            s->SetVertexXY(p->x, p->y);
            f.AddNewShape(s);
        }
}

// Every vertex of the feature's shapes (at most limit shapes) as a point of shape.
void TakePoints(const CZCmnFeature& f, CShape& shape, int limit) {
    for (int i = 0; i < f.GetSizeShape() && i < limit; ++i)
        for (const CZCmnShape::Vertex& v : f.GetAtShape(i)->Vertices())
            shape.Add(v.x, v.y);
}

} // namespace

namespace CommonTerrain {

void ExportCase(const CCase& c, CConditionList& list, CZCmnStructure& out) {
    CZCmnJobSite site;
    site.SetSiteName(list.m_strSiteName);
    site.SetCaseName(c.GetCaseName());
    site.SetLineName(list.m_strLineName);
    site.SetSiteNote(list.m_strNote);
    site.SetSiteArea(list.m_dXmin, list.m_dXmax, list.m_dYmin, list.m_dYmax);
    site.SetSiteGrid(list.m_dGridX, list.m_dGridY, list.m_dLabelX, list.m_dLabelY);
    out.SetSite(site);

    // Stratum lines and polygons hang on the topography, so a case without an active one exports
    // neither ground nor strata.
    auto* topo = dynamic_cast<CSpTopograph*>(c.GetActiveShape(SHAPE_TOPOGRAPH, &list));
    if (topo) {
        auto* f = new CZCmnFeature;
        f->SetGround(topo->GetName(), 0);
        AddPointShapes(*topo, *f);
        out.AddNewFeature(f);
        if (CShapeArray* polys = topo->GetPolyArray()) {
            std::unique_ptr<CShapeArray> lines(polys->CreateStratumlinesFromStratumpoly(1));
            for (int i = 0; lines && i < lines->GetSize(); ++i) {
                auto* lf = new CZCmnFeature;
                lf->SetStratumLine(lines->GetAt(i)->GetName(), 0);
                AddPointShapes(*lines->GetAt(i), *lf);
                out.AddNewFeature(lf);
            }
            // Only after the loop, because the names and points are read from these lines; the
            // unique_ptr then frees the array itself.
            if (lines)
                lines->DeleteAll();
            for (int i = 0; i < polys->GetSize(); ++i) {
                auto* poly = dynamic_cast<CSpStratum*>(polys->GetAt(i));
                if (!poly)
                    continue;
                auto* pf = new CZCmnFeature;
                pf->SetStratumPolygon(poly->GetPropString(0), poly->GetPropString(1), 0,
                                      poly->GetPropColor());
                // The property values go out in the order 3, 2, 5, 4, not ascending.
                // ImportStructure takes the four values back as GammaT, GammaSat, C and Fai, so
                // both sides must be changed together.
                pf->SetStratumProp(poly->GetPropValue(3), poly->GetPropValue(2), poly->GetPropValue(5),
                                   poly->GetPropValue(4));
                AddPointShapes(*poly, *pf);
                out.AddNewFeature(pf);
            }
        }
    }
    if (auto* face = dynamic_cast<CSpSlideFace*>(c.GetActiveShape(SHAPE_SLIDEFACE, &list))) {
        auto* f = new CZCmnFeature;
        f->SetSlide(face->GetName(), RGB(255, 0, 0));
        double xo, yo, r;
        face->GetOR(xo, yo, r);
        for (int i = 0; i < face->GetSize(); ++i) {
            const CDPoint* p = face->GetAt(i);
            if (!p)
                continue;
            auto* s = new CZCmnShape;
            s->SetVertexXY(p->x, p->y);
            s->SetType(0, static_cast<int>(face->GetStyle(i)), face->GetStrengthType(i));
            // The circle belongs to the whole face, so it is written once, on the first point, and
            // only when centre and radius are all valid. A polygonal slip surface thus carries no
            // arc.
            if (i == 0 && isvalids(xo) && isvalids(yo) && isvalids(r))
                s->SetArc(0, xo, yo, r);
            f->AddNewShape(s);
        }
        out.AddNewFeature(f);
    }
    if (CShape* water = c.GetActiveShape(SHAPE_WATERLEVEL, &list)) {
        auto* f = new CZCmnFeature;
        f->SetWater(water->GetName(), RGB(0, 0, 255), CCase::GetGanmaW());
        AddPointShapes(*water, *f);
        out.AddNewFeature(f);
    }
    CShapeArray loads;
    c.GetShapeActiveList(SHAPE_OVERLOAD, &list, &loads);
    for (int i = 0; i < loads.GetSize(); ++i) {
        auto* load = dynamic_cast<CSpOverLoad*>(loads.GetAt(i));
        if (!load || !load->IsValidSettings())
            continue;
        auto* f = new CZCmnFeature;
        f->SetLoad(load->GetName(), RGB(0, 180, 0));
        if (load->IsBunpu())
            f->SetLoadDist(load->m_dX1, load->m_dX2, load->m_dQ1, load->m_dQ2);
        else
            f->SetLoadConcent(load->m_dX1, load->m_dQ1, load->GetSyutyuAngle());
        // SetDrawingData works on a copy, so the load of the site keeps its own points. The copy
        // gives only the outline; the positions and intensities above come from the original.
        std::unique_ptr<CSpOverLoad> drawn(load->CopyKaju());
        drawn->SetDrawingData(topo, 0.5);
        AddPointShapes(*drawn, *f);
        out.AddNewFeature(f);
    }
    // Comes last, when all features and their shapes have been added to out.
    out.MakeVertex();
}

double ImportStructure(const CZCmnStructure& in, CConditionList& list) {
    CZCmnJobSite site = *const_cast<CZCmnStructure&>(in).GetSite();
    list.m_strSiteName = site.GetSiteName();
    list.m_strLineName = site.GetLineName();
    list.m_strNote = site.GetSiteNote();
    double a[4], g[4];
    site.GetSiteArea(a[0], a[1], a[2], a[3]);
    // The area is taken as a whole or not at all: if one of the four limits is missing, the list
    // keeps all its present limits. The grid below follows the same rule.
    if (isvalids(a[0]) && isvalids(a[1]) && isvalids(a[2]) && isvalids(a[3])) {
        list.m_dXmin = a[0];
        list.m_dXmax = a[1];
        list.m_dYmin = a[2];
        list.m_dYmax = a[3];
    }
    site.GetSiteGrid(g[0], g[1], g[2], g[3]);
    if (isvalids(g[0]) && isvalids(g[1]) && isvalids(g[2]) && isvalids(g[3])) {
        list.m_dGridX = g[0];
        list.m_dGridY = g[1];
        list.m_dLabelX = g[2];
        list.m_dLabelY = g[3];
    }
    list.ChangeValidGrid();

    // Both carry state from feature to feature: gammaW holds the value for the return, and ground
    // the latest feature for which IsGround is true. A topography that is only IsGroundHara gets
    // its shape but never becomes ground.
    double gammaW = DVK_NODATA;
    CSpTopograph* ground = nullptr;
    QString name;
    COLORREF color;
    for (int i = 0; i < in.GetSizeFeature(); ++i) {
        const CZCmnFeature& f = *in.GetAtFeature(i);
        if (f.IsGround() || f.IsGroundHara()) {
            f.GetGround(name, color);
            auto* topo = static_cast<CSpTopograph*>(list.CreateShape(SHAPE_TOPOGRAPH));
            topo->SetName(name);
            TakePoints(f, *topo, kMaxShapesPerFeature);
            if (f.IsGround())
                ground = topo;
        } else if (f.IsStratumLine()) {
            f.GetStratumLine(name, color);
            CShape* line = list.CreateShape(SHAPE_STRATUMLINE);
            line->SetName(name);
            TakePoints(f, *line, kMaxShapesPerFeature);
        } else if (f.IsStratumPolygon()) {
            // A polygon without shapes, or one that comes before the first ground, is dropped
            // here, before a property is created for it, so no unused property stays in the list.
            if (f.GetSizeShape() == 0 || !ground)
                continue;
            QString soil;
            int word;
            f.GetStratumPolygon(name, soil, word, color);
            CStratumProp* prop = list.AddNewStratumProp();
            prop->m_strName = name;
            prop->m_strSoilName = soil;
            prop->m_color = color;
            f.GetStratumProp(prop->m_dGammaT, prop->m_dGammaSat, prop->m_dC, prop->m_dFai);
            // The structure carries a single C, so both C values of the property start equal.
            prop->m_dC2 = prop->m_dC;
            CSpStratum* poly = ground->AddNewStratum();
            poly->SetPropPtr(prop);
            // The property was just appended, so its index is the size less one: the third
            // property gets ID 2.
            poly->SetPropID(list.GetStratumPropSize() - 1);
            // The limit is the feature's own size, so a polygon is never cut short.
            TakePoints(f, *poly, f.GetSizeShape());
        } else if (f.IsSlide()) {
            f.GetSlide(name, color);
            auto* face = static_cast<CSpSlideFace*>(list.CreateShape(SHAPE_SLIDEFACE));
            face->SetName(name);
            for (int s = 0; s < f.GetSizeShape() && s < kMaxShapesPerFeature; ++s)
                for (const CZCmnShape::Vertex& v : f.GetAtShape(s)->Vertices()) {
                    face->Add(v.x, v.y);
                    const int k = face->GetSize() - 1;
                    // The strength entries must grow with the points before style and type are set
                    // at k. A style or strength of -1 means none was given and leaves the entry as
                    // it is.
                    face->SetStrengthSize(face->GetSize());
                    if (v.style != -1)
                        face->SetStyle(k, v.style);
                    if (v.strength != -1)
                        face->SetStrengthType(k, v.strength);
                    if (isvalids(v.cx) && isvalids(v.cy) && isvalids(v.r))
                        face->SetOR(v.cx, v.cy, v.r);
                }
        } else if (f.IsWater()) {
            f.GetWater(name, color, gammaW);
            CShape* water = list.CreateShape(SHAPE_WATERLEVEL);
            water->SetName(name);
            TakePoints(f, *water, kMaxShapesPerFeature);
            if (isvalids(gammaW))
                CCase::SetGanmaW(gammaW);
        } else if (f.IsLoadDist() || f.IsLoadConcent()) {
            f.GetLoad(name, color);
            auto* load = static_cast<CSpOverLoad*>(list.CreateShape(SHAPE_OVERLOAD));
            load->SetName(name);
            if (f.IsLoadDist()) {
                load->m_nKind = 0;
                f.GetLoadDist(load->m_dX1, load->m_dX2, load->m_dQ1, load->m_dQ2);
                // Without a second intensity the load is uniform: Q1 = 10 and no Q2 gives 10 at
                // both ends.
                if (load->m_dQ2 == DVK_NODATA)
                    load->m_dQ2 = load->m_dQ1;
            } else {
                double angle;
                load->m_nKind = 1;
                load->m_nSecondWord = 3;
                f.GetLoadConcent(load->m_dX1, load->m_dQ1, angle);
                load->m_dX2 = load->m_dX1;
                // An angle of 0 or a missing one gives direction 0; another angle, such as 30,
                // gives direction 3 and is used through m_dAngle.
                load->m_nDirection = angle == 0.0 || !isvalids(angle) ? 0 : 3;
                load->m_dAngle = angle;
            }
            // Needs the kind, positions and intensities set above, and lays the load on the ground
            // read so far, not on one that follows later in the structure.
            load->SetDrawingData(ground, 0.0);
        }
    }
    list.ChangeValidShape();
    return gammaW;
}

} // namespace CommonTerrain
