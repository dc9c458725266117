// A site of two strata under a slope: the topography, one stratum line across the whole section
// splitting an upper from a lower stratum, a property per stratum, a case computed by simplified
// Bishop and a repeat list whose active centre range searches a coarse grid of centres with depths
// below the ground. Upper() and Lower() find the polygons by height, whatever order they come in.
#pragma once

#include "RepeatSite.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <CalcDriver.h>
#include <RepeatList.h>

#include <memory>
#include <utility>
#include <vector>

struct TwoLayerSoil {
    double c, phi, gamma;
};

struct TwoLayerSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;
    CRepeatList repeatList;
    CArcCase arcCase;
    CStratumProp* upperProp = nullptr;
    CStratumProp* lowerProp = nullptr;

    // ground: the topography's points; lineY: the stratum line's height; bottom: the section's.
    TwoLayerSite(const std::vector<std::pair<double, double>>& ground, double lineY, double bottom,
                 TwoLayerSoil upper, TwoLayerSoil lower) {
        CUnitFilter::EnableSIUnit(1);
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        topo->SetName(QStringLiteral("地形1"));
        for (const auto& [x, y] : ground)
            topo->Add(x, y);
        CShape* line = list->CreateShape(SHAPE_STRATUMLINE);
        line->Add(ground.front().first, lineY);
        line->Add(ground.back().first, lineY);
        CShapeArray lines;
        lines.Add(topo);
        lines.Add(line);
        topo->SetPolyArray(lines.CreatePolygon(bottom));
        auto prop = [this](const char* name, TwoLayerSoil s) {
            CStratumProp* p = list->AddNewStratumProp();
            p->m_strName = QString::fromUtf8(name);
            p->m_dGammaT = p->m_dGammaSat = s.gamma;
            p->m_dC = s.c;
            p->m_dFai = s.phi;
            return p;
        };
        upperProp = prop("上層", upper);
        lowerProp = prop("下層", lower);
        CShapeArray* polys = topo->GetPolyArray();
        for (int i = 0; i < polys->GetSize(); ++i) {
            auto* s = static_cast<CSpStratum*>(polys->GetAt(i));
            const bool up = s->Top().y > lineY + 1e-6;
            s->SetPropID(up ? 0 : 1);
            s->SetPropPtr(up ? upperProp : lowerProp);
        }

        InitBishopRepeatCase(list.get(), cs, QStringLiteral("二層"), arcCase, repeatList, bottom);
    }

    // The centre range: nx x ny centres from (xs, ys) to (xe, ye), depths 0..de by dp.
    void SetRange(double xs, double xe, double ys, double ye, int n, double de, double dp) {
        CArcSetRadius* set = repeatList.GetArcSet(0);
        set->SetName(QStringLiteral("中心範囲1"));
        set->m_dXs = xs, set->m_dXe = xe, set->m_dXp = (xe - xs) / n;
        set->m_dYs = ys, set->m_dYe = ye, set->m_dYp = (ye - ys) / n;
        set->m_dRs = 0.0, set->m_dRe = de, set->m_dRp = dp;
    }

    CShapeArray* Polygons() const {
        return static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0))->GetPolyArray();
    }
    // Index of the upper (or lower) stratum polygon.
    int Index(bool upper) const {
        CShapeArray* polys = Polygons();
        for (int i = 0; i < polys->GetSize(); ++i)
            if ((static_cast<CSpStratum*>(polys->GetAt(i))->GetPropPtr() == upperProp) == upper)
                return i;
        return -1;
    }
};
