// A small site with every shape kind that the section view draws, the condition list of the
// program's site for the life of the fixture (lent to it, not given), and a case that shows all of it.
#pragma once

#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "TestSite.h"

#include <memory>

struct SectionSite {
    CTestSite testSite;
    std::unique_ptr<CConditionList> site = std::make_unique<CConditionList>(TRUE);
    std::unique_ptr<CCase> cs = std::make_unique<CCase>();
    CSpTopograph* topo = nullptr;
    CSpSlideFace* face = nullptr;

    // Ground from (20,25) up to (70,35), one stratum line, water at 23, a slip surface with an arc
    // from (28,25) through (45,19) to (66,35); two strata (yellow over cyan) down to 17.
    SectionSite() {
        site->m_dXmin = 15;
        site->m_dXmax = 75;
        site->m_dYmin = 15;
        site->m_dYmax = 40;
        site->m_nGridMode = 2;
        topo = static_cast<CSpTopograph*>(site->GetShape(SHAPE_TOPOGRAPH, 0));
        for (auto [x, y] : {std::pair{20.0, 25.0}, {30.0, 25.0}, {50.0, 35.0}, {70.0, 35.0}})
            topo->Add(x, y);
        CShape* line = site->CreateShape(SHAPE_STRATUMLINE);
        line->Add(20, 21);
        line->Add(70, 31);
        CShape* water = site->GetShape(SHAPE_WATERLEVEL, 0);
        water->Add(20, 23);
        water->Add(70, 23);
        face = static_cast<CSpSlideFace*>(site->GetShape(SHAPE_SLIDEFACE, 0));
        face->Add(28, 25);
        face->Add(45, 19);
        face->Add(66, 35);
        face->SetStyle(0, 1);
        site->AddNewStratumProp()->m_color = RGB(255, 255, 0);
        site->AddNewStratumProp()->m_color = RGB(0, 255, 255);
        site->RecognizeStrata(0, 17.0);
        static_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(0))->SetPropID(0);
        static_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(1))->SetPropID(1);
        site->BindStratumProps();
        CSpStratum::m_bShowName = FALSE;
        cs->Init(site.get());
        for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
            for (int i = 0; i < site->GetShapeSize(k); ++i)
                cs->SetActive(k, i, TRUE);
        testSite->pConditionList = site.get();
    }
    ~SectionSite() {
        testSite->pConditionList = nullptr;
        CSpStratum::m_bShowName = TRUE;
    }
};
