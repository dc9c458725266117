// ACADS problem 1(a) of the published slope problems as a site of the program: the ground of the
// problem as the topography, its one soil as the stratum property of the polygons recognised down to
// the bottom of the section, a case computed by simplified Bishop, and a repeat list whose active
// centre range searches 21 x 21 centres with 11 depths below the ground (0 to 15 m).
#pragma once

#include "BenchmarkSections.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <RepeatList.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <memory>

// A case computed by simplified Bishop on the site's topography, and an arc case with one centre range
// (the caller sets it) whose arcs stay above the section's bottom.
inline void InitBishopRepeatCase(CConditionList* list, CCase& cs, const QString& name, CArcCase& arcCase,
                                 CRepeatList& repeatList, double bottom) {
    cs.Init(list);
    cs.SetCaseName(name);
    cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    cs.m_nCalcKind = CALC_BISHOP;
    cs.SetQuake(0);
    arcCase.Init(&repeatList);
    repeatList.AddArc(1);
    arcCase.Add(CArcSet::kindArc);
    arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
    CRepeateKey& key = arcCase.GetKey();
    key.m_nFormula = CALC_BISHOP;
    key.m_nQuake = 0;
    key.m_bRangeY = 1;
    key.m_dRangeYs = bottom;
    key.m_dRangeYe = 1000.0;
}

struct RepeatAcadsSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;
    CRepeatList repeatList;
    CArcCase arcCase;
    double reference = 0.0, tolerance = 0.0;

    RepeatAcadsSite() {
        CUnitFilter::EnableSIUnit(1);
        QJsonObject problem, soil;
        for (const QJsonValue& v : bench::LoadProblems())
            if (v.toObject().value(QStringLiteral("id")).toString() == QStringLiteral("acads-1a"))
                problem = v.toObject();
        soil = problem.value(QStringLiteral("strata")).toArray().at(0).toObject();
        for (const QJsonValue& c : problem.value(QStringLiteral("checks")).toArray())
            if (c.toObject().contains(QStringLiteral("search"))) {
                reference = c.toObject().value(QStringLiteral("reference")).toDouble();
                tolerance = c.toObject().value(QStringLiteral("tol")).toDouble();
            }
        const auto outline = bench::Points(problem.value(QStringLiteral("ground_polygon")).toArray());
        double bottom = outline.front().y;
        for (const auto& p : outline)
            bottom = std::min(bottom, p.y);

        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        topo->SetName(QStringLiteral("地形1"));
        for (const auto& p : CCalcSection::UpperEnvelope(outline))
            topo->Add(p.x, p.y);
        CShapeArray lines;
        lines.Add(topo);
        topo->SetPolyArray(lines.CreatePolygon(bottom));
        CStratumProp* prop = list->AddNewStratumProp();
        prop->m_strName = soil.value(QStringLiteral("name")).toString();
        prop->m_dGammaT = prop->m_dGammaSat = soil.value(QStringLiteral("gamma")).toDouble();
        prop->m_dC = soil.value(QStringLiteral("c")).toDouble();
        prop->m_dFai = soil.value(QStringLiteral("phi")).toDouble();
        for (CShape* s : *topo->GetPolyArray()) {
            static_cast<CSpStratum*>(s)->SetPropID(0);
            static_cast<CSpStratum*>(s)->SetPropPtr(prop);
        }

        InitBishopRepeatCase(list.get(), cs, QStringLiteral("1(a)"), arcCase, repeatList, bottom);
        CArcSetRadius* set = repeatList.GetArcSet(0);
        set->SetName(QStringLiteral("中心範囲1"));
        set->m_dXs = 22.8, set->m_dXe = 43.7, set->m_dXp = (43.7 - 22.8) / 20.0;
        set->m_dYs = 42.3, set->m_dYe = 62.6, set->m_dYp = (62.6 - 42.3) / 20.0;
        set->m_dRs = 0.0, set->m_dRe = 15.0, set->m_dRp = 1.5;
    }
};
