// The slope of problem 1(a) as a site case with a reservoir in front of its toe, shared by the
// impounded-water tests of the planning library and of the search dialogs.
#pragma once

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Tansui.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <RepeatList.h>

#include <cmath>
#include <memory>
#include <utility>

// The slope of problem 1(a) as a site case with a reservoir in front of its toe (toe at 25 m, crest at
// 35 m) and a circle through the toe flat and the crest drawn as a three-point arc.
struct ReservoirSite {
    std::unique_ptr<CConditionList> list = std::make_unique<CConditionList>(TRUE);
    CCase cs;
    ReservoirSite() {
        auto* topo = static_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
            topo->Add(x, y);
        CShapeArray lines;
        lines.Add(topo);
        topo->SetPolyArray(lines.CreatePolygon(20.0));
        CStratumProp* soil = list->AddNewStratumProp();
        soil->m_strName = QStringLiteral("soil");
        soil->m_dGammaT = 19.0;
        soil->m_dGammaSat = 20.0;
        soil->m_dC = 3.0;
        soil->m_dFai = 19.6;
        for (CShape* s : *topo->GetPolyArray()) {
            static_cast<CSpStratum*>(s)->SetPropID(0);
            static_cast<CSpStratum*>(s)->SetPropPtr(soil);
        }
        auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
        const double xc = 35.0, yc = 50.0, r = 27.0;
        for (double y : {25.0, yc - r, 35.0}) {
            const double dx = y == yc - r ? 0.0 : std::sqrt(r * r - (y - yc) * (y - yc));
            face->Add(xc + (y == 25.0 ? -dx : dx), y);
        }
        face->SetStrengthSize(3);
        face->SetStyle(0, 1);
        cs.Init(list.get());
        for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE})
            cs.SetActive(kind, 0, TRUE);
        cs.m_nCalcKind = 1;
        cs.m_nPonding = 0;
        cs.SetQuake(0);
    }
};

// An arc – straight – arc slip on the slope from the toe flat (23 m) to the crest (60 m): a toe arc and a
// head arc of three points each, joined by a straight part.
inline void SetArcStraightArcSlip(CSpSlideFace& face) {
    face.RemoveAll();
    const std::pair<double, double> points[] = {{23, 25}, {27, 22.6}, {32, 21.5},
                                                {46, 24}, {54, 28.5}, {60, 35}};
    for (auto [x, y] : points)
        face.Add(x, y);
    face.SetStrengthSize(6);
    for (int i = 0; i < 6; ++i)
        face.SetStyle(i, i == 0 || i == 3 ? 1 : 0);
}

// The reservoir slope with a repeat list whose active centre range searches 4 x 4 centres over the
// slope with 4 depths below the ground, and the case's impounded-water object with the levels 26, 28,
// 30, 32 and 34 m, 50 % residual water while falling and the planned Fs 1.2.
struct ReservoirArcSite : ReservoirSite {
    CRepeatList repeatList;
    CArcCase arcCase;
    CTansuiArc tansui;

    ReservoirArcSite() {
        arcCase.Init(&repeatList);
        repeatList.AddArc(1);
        arcCase.Add(CArcSet::kindArc);
        arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
        CArcSetRadius* set = repeatList.GetArcSet(0);
        set->SetName(QStringLiteral("中心範囲1"));
        set->m_dXs = 30.0, set->m_dXe = 45.0, set->m_dXp = 5.0;
        set->m_dYs = 40.0, set->m_dYe = 52.0, set->m_dYp = 4.0;
        set->m_dRs = 2.0, set->m_dRe = 8.0, set->m_dRp = 2.0;
        CRepeateKey& key = arcCase.GetKey();
        key.m_nFormula = CALC_FELLENIUS;
        key.m_nQuake = 0;
        key.m_dPlanFsN = 1.2;
        cs.SetActive(SHAPE_SLIDEFACE, 0, FALSE);
        CTansuiData& d = *tansui.GetTansuiData();
        const double levels[] = {34.0, 32.0, 30.0, 28.0, 26.0}; // highest, A, B, C, lowest
        for (int i = 0; i < CTansuiData::kLevels; ++i) {
            d.GetLevel(i).dElevation = levels[i];
            d.GetLevel(i).dDownRest = 50.0;
        }
        d.GetTansuiBase()->m_dPlannedFsN = 1.2;
        tansui.m_pArcCase = &arcCase;
        tansui.m_pCase = &cs;
        tansui.m_pConditionList = list.get();
    }
    CArcSetRadius* Set() { return repeatList.GetActiveArcset(&arcCase); }
};
