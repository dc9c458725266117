// A small site for the back-calculation tests: a 20 m high slope of one soil without water, and three
// drawn slip surfaces whose every segment takes the back-calculated strength. Case A runs shallow,
// case B deep, case C in between; all are Fellenius cases of the ordinary state. Rounding of the unit
// filter is off while the fixture lives, so that results compare with the engine exactly.
#pragma once

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <memory>
#include <utility>
#include <vector>

struct BackCalcSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase a, b, c;
    int roundState = CUnitFilter::EnableRoundValue(0);

    BackCalcSite() {
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : {std::pair{0.0, 20.0}, {20.0, 20.0}, {40.0, 10.0}, {60.0, 10.0}})
            topo->Add(x, y);
        CShapeArray lines;
        lines.Add(topo);
        topo->SetPolyArray(lines.CreatePolygon(0.0));
        CStratumProp* soil = list->AddNewStratumProp();
        soil->m_strName = QStringLiteral("soil");
        soil->m_dGammaT = soil->m_dGammaSat = 18.0;
        soil->m_dC = 10.0;
        soil->m_dFai = 30.0;
        for (CShape* s : *topo->GetPolyArray()) {
            static_cast<CSpStratum*>(s)->SetPropID(0);
            static_cast<CSpStratum*>(s)->SetPropPtr(soil);
        }
        const std::vector<std::vector<std::pair<double, double>>> faces = {
            {{15, 20}, {25, 14}, {40, 9}, {50, 10}},
            {{6, 20}, {20, 8}, {40, 4}, {56, 10}},
            {{10, 20}, {22, 11}, {40, 7}, {53, 10}}};
        CCase* cases[] = {&a, &b, &c};
        const char* names[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            auto* face = static_cast<CSpSlideFace*>(k == 0 ? list->GetShape(SHAPE_SLIDEFACE, 0)
                                                           : list->CreateShape(SHAPE_SLIDEFACE));
            for (auto [x, y] : faces[k])
                face->Add(x, y);
            face->SetStrengthSize(face->GetSize());
            for (int i = 0; i < face->GetSize(); ++i)
                face->SetStrengthType(i, 0);
        }
        for (int k = 0; k < 3; ++k) {
            CCase* cs = cases[k];
            cs->Init(list.get());
            cs->SetCaseName(QString::fromLatin1(names[k]));
            cs->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
            cs->SetActive(SHAPE_SLIDEFACE, k, TRUE);
            cs->m_nCalcKind = CALC_FELLENIUS;
            cs->SetQuake(0);
            cs->m_dKh = 0.15;
            cs->m_dAssumeFs = 1.2;
        }
    }
    ~BackCalcSite() { CUnitFilter::EnableRoundValue(roundState); }
};

// The engine's ordinary Fs of the case with the back-calculated strength (C, phi in degrees) bound
// through a record of the site (the record is removed again).
inline double FsWith(const CCase& cs, CConditionList* list, double C, double phiDeg) {
    const int id = list->AddCF(C, phiDeg);
    CCase copy(cs);
    copy.SetCFID(id);
    CCalcDriver drv;
    drv.SetDataPtr(&copy, list);
    drv.CreateCalc(&copy);
    double fsN = DVK_NODATA, fsQ = DVK_NODATA;
    drv.KeisanFs(&fsN, &fsQ, nullptr);
    delete list->RemoveCF(id);
    return fsN;
}
