// A calculated site for the detail-dialog tests: a slope of one soil with a water level and a
// circular slip surface drawn as a three-point arc, a C-phi record bound to the case, Fellenius with
// both states and planned safety factors. Engine() computes the case directly with the library.
#pragma once

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <memory>

struct ResultDetailSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;

    ResultDetailSite() {
        CUnitFilter::SetDefault();
        CUnitFilter::EnableSIUnit(1);
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : {std::pair{0.0, 10.0}, {10.0, 10.0}, {30.0, 20.0}, {50.0, 20.0}})
            topo->Add(x, y);
        topo->SetName(QStringLiteral("地形A"));
        CShapeArray lines;
        lines.Add(topo);
        topo->SetPolyArray(lines.CreatePolygon(0.0));
        CStratumProp* soil = list->AddNewStratumProp();
        soil->m_strName = QStringLiteral("soil");
        soil->m_dGammaT = 18.0;
        soil->m_dGammaSat = 19.0;
        soil->m_dC = 10.0;
        soil->m_dFai = 25.0;
        for (CShape* s : *topo->GetPolyArray()) {
            static_cast<CSpStratum*>(s)->SetPropID(0);
            static_cast<CSpStratum*>(s)->SetPropPtr(soil);
        }
        CShape* water = list->CreateShape(SHAPE_WATERLEVEL);
        water->Add(0.0, 7.0);
        water->Add(50.0, 14.0);
        water->SetName(QStringLiteral("水位1"));

        auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
        for (auto [x, y] : {std::pair{5.0, 10.0}, {20.0, 5.0}, {42.91287847, 20.0}})
            face->Add(x, y);
        face->SetStrengthSize(3);
        face->SetStyle(0, 1);
        face->SetName(QStringLiteral("すべり1"));

        cs.Init(list.get());
        cs.SetCaseName(QStringLiteral("ケース1"));
        cs.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        cs.SetActive(SHAPE_SLIDEFACE, 0, TRUE);
        cs.SetActive(SHAPE_WATERLEVEL, list->GetShapeSize(SHAPE_WATERLEVEL) - 1, TRUE);
        cs.m_nCalcKind = CALC_FELLENIUS;
        cs.SetQuake(1);
        cs.m_dKh = 0.15;
        cs.m_dPlanFs = 1.2;
        cs.m_dPlanFsQuake = 1.0;
        cs.SetCFID(list->AddCF(12.5, 27.0));
    }

    // The case computed by the library as the dialogs compute it.
    struct Result {
        double FsN = DVK_NODATA, FsQ = DVK_NODATA, PrN = DVK_NODATA, PrQ = DVK_NODATA;
        std::unique_ptr<CSliceList> slices = std::make_unique<CSliceList>();
    };
    Result Engine() {
        Result r;
        CCalcDriver drv;
        drv.SetDataPtr(&cs, list.get());
        drv.CreateCalc(&cs);
        r.slices->SetSliceArray(list.get(), &cs, nullptr, nullptr, nullptr);
        drv.KeisanFsPr(&r.FsN, &r.FsQ, &r.PrN, &r.PrQ, cs.m_dPlanFs, cs.m_dPlanFsQuake, r.slices.get());
        return r;
    }
};
