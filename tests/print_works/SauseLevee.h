// A small levee shared by the seepage report tests: an embankment stratum over a foundation stratum
// and a water level from the riverside to the landside toe.
#pragma once

#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <QtCore/QString>

#include <utility>
#include <vector>

// Adds the levee's ground line, its two strata (embankment 0, foundation 1) and water level 0 to the
// site's conditions; the foundation's kx is 2.0 and the embankment's 1.5e-5 (both ky 1e-6).
inline void AddSauseLevee(CConditionList& list) {
    auto* topo = static_cast<CSpTopograph*>(list.GetShape(SHAPE_TOPOGRAPH, 0));
    for (auto [x, y] :
         {std::pair{0.0, 10.0}, {10.0, 10.0}, {20.0, 15.0}, {26.0, 15.0}, {36.0, 10.0}, {50.0, 10.0}})
        topo->Add(x, y);
    const char* names[] = {"盛土", "基礎"};
    const std::vector<std::vector<std::pair<double, double>>> outlines = {
        {{10, 10}, {20, 15}, {26, 15}, {36, 10}}, {{0, 10}, {50, 10}, {50, 0}, {0, 0}}};
    for (int i = 0; i < 2; ++i) {
        CStratumProp* p = list.AddNewStratumProp();
        p->m_strName = QString::fromUtf8(names[i]);
        p->m_strSoilName = i == 0 ? QStringLiteral("砂質土") : QStringLiteral("粘性土");
        p->m_dGammaT = 18.0 + i, p->m_dC = 5.0 * (i + 1), p->m_dFai = 30.0 - 5 * i;
        p->m_dKx = i == 0 ? 1.5e-5 : 2.0;
        p->m_dKy = 1e-6, p->m_dSs = 1e-4, p->m_dMeshX = 1.0, p->m_dMeshY = 0.5;
        p->m_strSauName = QStringLiteral("特性%1").arg(i + 1);
        CSpStratum* s = topo->AddNewStratum();
        for (auto [x, y] : outlines[static_cast<size_t>(i)])
            s->Add(x, y);
        s->SetPropID(i);
        s->SetPropPtr(p);
    }
    auto* water = static_cast<CSpWaterLevel*>(list.GetShape(SHAPE_WATERLEVEL, 0));
    for (auto [x, y] : {std::pair{0.0, 13.0}, {20.0, 12.0}, {50.0, 9.0}})
        water->Add(x, y);
}
