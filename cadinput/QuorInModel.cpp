/*
 * Holds the lifetime and selection rules of the shared model behind the C interface. One static
 * instance serves all callers; Init makes it usable and Reset empties it. Lookups run from
 * selected case to active topography to its polygon set, and each step passes null on, so callers
 * test only the last result.
 */
#include "QuorInModel.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "RepeatList.h"
#include "Shapes.h"

CQuorInModel::CQuorInModel() = default;
CQuorInModel::~CQuorInModel() {
    Reset();
}

CQuorInModel& QuorInModel() {
    static CQuorInModel model;
    return model;
}

void CQuorInModel::Reset() {
    // The cases refer to the condition list and the arc cases to the repeated-arc list: they go first.
    cases.clear();
    arcCases.clear();
    try {
        // The draw object is made from the slip surface, so it is released first.
        pSlideDrawObj.reset();
        pSlideFace.reset();
        pPrePolygons.reset();
        pRepeatList.reset();
        pConditionList.reset();
    } catch (...) {
        // A failure while freeing leaves nothing to recover; the pointers are null either way.
    }
    nSelectedCase = -1;
    bNodeCache = false;
    nodeX.clear();
    nodeY.clear();
    for (auto& row : polyLinks)
        row.clear();
    for (auto& row : blankLinks)
        row.clear();
}

void CQuorInModel::Init() {
    Reset();
    pConditionList = std::make_unique<CConditionList>(FALSE);
    pRepeatList = std::make_unique<CRepeatList>();
    pPrePolygons.reset(new CShapeArray);
}

CCase* CQuorInModel::SelectedCase() const {
    // A stale or unset index yields null, never an out-of-range access.
    if (!pConditionList || nSelectedCase < 0 || nSelectedCase >= static_cast<int>(cases.size()))
        return nullptr;
    return cases[nSelectedCase].get();
}

CSpTopograph* CQuorInModel::ActiveTopograph() const {
    CCase* cs = SelectedCase();
    return cs ? dynamic_cast<CSpTopograph*>(cs->GetActiveShape(SHAPE_TOPOGRAPH, pConditionList.get()))
              : nullptr;
}

CShapeArray* CQuorInModel::PolygonSet() const {
    CSpTopograph* t = ActiveTopograph();
    return t ? t->GetPolyArray() : nullptr;
}

void CQuorInModel::EnsureCase() {
    // An existing case is left alone, along with the current selection, even if that is -1.
    if (!cases.empty())
        return;
    auto cs = std::make_unique<CCase>();
    cs->Init(pConditionList.get());
    cs->SetInputScreen(0);
    cases.push_back(std::move(cs));
    nSelectedCase = 0;
}

void CQuorInModel::SetSlideFace(std::unique_ptr<CSpSlideFace> face) {
    // The old draw object goes before the face it came from.
    pSlideDrawObj.reset();
    pSlideFace = std::move(face);
    if (pSlideFace)
        pSlideDrawObj.reset(pSlideFace->CreateDrawObj());
}
