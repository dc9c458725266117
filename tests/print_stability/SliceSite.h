// A small built site for the report tests: horizontal strata under a ground line, a slip surface,
// optionally a water level and loads, and one case on them.
#pragma once

#include "Case.h"
#include "ConditionList.h"
#include "PrnStable.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "TestSite.h"
#include "UnitFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<double, double>>;

// A section of horizontal strata under the ground, a slip surface, a water level and loads.
struct SliceSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;

    // ground: the topography; strata: heights of horizontal stratum lines; slip: three points of an
    // arc (style 1) or a polyline (arc false).
    SliceSite(const Points& ground, const std::vector<double>& strata, const Points& slip, bool arc = true) {
        CUnitFilter::SetDefault();
        CUnitFilter::EnableSIUnit(1);
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : ground)
            topo->Add(x, y);
        topo->SetName(QStringLiteral("地形1"));
        for (double h : strata) {
            CShape* line = list->CreateShape(SHAPE_STRATUMLINE);
            line->Add(ground.front().first, h);
            line->Add(ground.back().first, h);
        }
        for (int i = 0; i < 2; ++i) {
            CStratumProp* p = list->AddNewStratumProp();
            p->m_strName = i == 0 ? QStringLiteral("砂") : QStringLiteral("粘土");
            p->m_dGammaT = 18.0 + i;
            p->m_dGammaSat = 19.0 + i;
            p->m_dC = 10.0 + 5 * i;
            p->m_dFai = 25.0 + 5 * i;
        }
        EXPECT_GT(list->RecognizeStrata(0, 0.0), 0);
        int i = 0;
        for (CShape* s : *topo->GetPolyArray())
            static_cast<CSpStratum*>(s)->SetPropID(i++ % 2);
        list->BindStratumProps();
        auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
        for (auto [x, y] : slip)
            face->Add(x, y);
        face->SetStrengthSize(face->GetSize());
        if (arc)
            face->SetStyle(0, 1);
        face->SetName(QStringLiteral("すべり1"));
        cs.Init(list.get());
        cs.SetCaseName(QStringLiteral("ケース1"));
        cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
        cs.m_nCalcKind = CALC_FELLENIUS;
        cs.m_dKh = 0.15;
        cs.m_dPlanFs = 1.2;
        cs.m_dPlanFsQuake = 1.0;
    }
    void AddWater(const Points& points) {
        CShape* water = list->CreateShape(SHAPE_WATERLEVEL);
        for (auto [x, y] : points)
            water->Add(x, y);
        water->SetName(QStringLiteral("水位1"));
        cs.SetActive(SHAPE_WATERLEVEL, list->GetShapeSize(SHAPE_WATERLEVEL) - 1, TRUE);
    }
    CSpOverLoad* AddLoad(double x1, double x2, double q, bool ordinary, bool seismic) {
        auto* load = static_cast<CSpOverLoad*>(list->CreateShape(SHAPE_OVERLOAD));
        load->m_dX1 = x1;
        load->m_dX2 = x2;
        load->m_dQ1 = load->m_dQ2 = q;
        load->m_bOrdinary = ordinary;
        load->m_bSeismic = seismic;
        load->SetName(QStringLiteral("荷重"));
        cs.SetActive(SHAPE_OVERLOAD, list->GetShapeSize(SHAPE_OVERLOAD) - 1, FALSE);
        return load;
    }
};

// The calculation the stability chapters print for the site's case, for the expected values.
inline std::unique_ptr<CStableCalc> SiteCalc(SliceSite& site, int level) {
    CLentSite lent(site.list.get());
    CPrnStable w;
    w.SetSite(*lent);
    w.SetCase(&site.cs);
    return w.MakeCalc(nullptr, level);
}
