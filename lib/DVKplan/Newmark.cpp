#include "Newmark.h"

#include "PlanArchive.h"

#include "CalcDriver.h"
#include "CaseSection.h"
#include "Case.h"
#include "SliceList.h"

using namespace PlanArchive;

bool PrintNewmarkSet::IsPrint() const {
    for (int i = 0; i <= 9; ++i)
        if (m_nItem[i])
            return true;
    return false;
}

bool CNewmarkCommon::IsNewmarkCaseChange(const QString& caseName) const {
    return HasResult() && caseName != m_strCaseName;
}

void CNewmarkCommon::ClearCurrentResult(int) {
    m_nResultState = 0;
    m_dRotation = 0.0;
    m_result = DatNewmarkCont();
    m_strWaveName.clear();
}

void CNewmarkCommon::SetData(CCmdTarget* view, CConditionList* pCond, CCase* pCase, CRepeatList* pRepeat,
                             CArcCase* pArcCase) {
    m_pView = view;
    m_pConditionList = pCond;
    m_pCase = pCase;
    m_pRepeatList = pRepeat;
    m_pArcCase = pArcCase;
}

void CNewmarkCommon::OnDialogClosed(int, int) {
    m_pView = nullptr;
}

bool CNewmarkCommon::IsSameData(const CNewmarkCommon& o) const {
    return m_strCaseName == o.m_strCaseName && m_nCalcKind == o.m_nCalcKind && m_nResidual == o.m_nResidual &&
           m_nSliceTreat == o.m_nSliceTreat && m_nFloatRemove == o.m_nFloatRemove && m_print == o.m_print;
}

void CNewmarkCommon::CopyData(const CNewmarkCommon& o) {
    m_strCaseName = o.m_strCaseName;
    m_nCalcKind = o.m_nCalcKind;
    m_nResidual = o.m_nResidual;
    m_nSliceTreat = o.m_nSliceTreat;
    m_nFloatRemove = o.m_nFloatRemove;
    m_print = o.m_print;
}

void CNewmarkCommon::SerialBody(CArchive& ar) {
    String(ar, m_strCaseName);
    IntIn(ar, m_nCalcKind, 0, 10);
    IntIn(ar, m_nResidual, 0, 1);
    IntIn(ar, m_nSliceTreat, 0, 1);
    IntIn(ar, m_nFloatRemove, 0, 1);
    for (int i = 0; i < PrintNewmarkSet::kItems; ++i)
        IntIn(ar, m_print.m_nItem[i], 0, 1);
}

namespace {

// The run's case with its circle, prepared and sliced; false when it cannot be made.
bool RunCircleModel(const CNewmarkCommon& d, CCaseCalcModel& model, CSliceList& slices) {
    if (!d.HasResult() || !d.m_result.m_bCircle || !d.m_pCase)
        return false;
    if (CCaseSection::BuildSection(*d.m_pCase, d.m_pConditionList, model.section) != 0 ||
        (!model.section.IsPrepared() && !model.section.Prepare()))
        return false;
    model.params = d.WhatNM() == 15 && d.m_pArcCase
                       ? NewmarkArcParams(*d.m_pCase, d.m_pConditionList, *d.m_pArcCase)
                       : CCaseSection::BuildParams(*d.m_pCase, d.m_pConditionList);
    const double* c = d.m_result.m_circle;
    model.slip = CCalcSlipSurface::Circle(c[0], c[1], c[2]);
    return slices.SetSliceArray(model.section, model.slip, model.params) == 0 && slices.IsBuilt();
}

} // namespace

bool CNewmarkCommon::MakeCalcDriverAfterMoveEnko(CCalcDriver& drv, double rotation, CNewmarkTempData& temp) const {
    CCaseCalcModel base;
    CSliceList slices;
    if (!RunCircleModel(*this, base, slices))
        return false;
    auto model = std::make_shared<CCaseCalcModel>();
    if (!NewmarkMovedModel(base, slices, rotation, m_nFloatRemove != 0, *model))
        return false;
    temp.m_pModel = model;
    drv.SetDataPtr(&model->section, &model->slip);
    drv.CreateCalc(model->params);
    drv.CreateSliceList()->KeepModel(model);
    double fsN, fsQ, prN, prQ;
    drv.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, m_pCase->m_dPlanFs, m_pCase->m_dPlanFsQuake, nullptr);
    return true;
}

std::vector<std::vector<dvkcalc::CDPoint2>> CNewmarkCommon::MovedMassOutlines(double rotation) const {
    CCaseCalcModel base;
    CSliceList slices;
    if (!RunCircleModel(*this, base, slices))
        return {};
    SNewmarkMove mv;
    mv.xc = m_result.m_circle[0];
    mv.yc = m_result.m_circle[1];
    mv.r = m_result.m_circle[2];
    mv.nDir = m_result.m_nDir;
    mv.dRot = rotation;
    if (m_nSliceTreat != 0 && m_nFloatRemove != 0)
        mv.dCutX = NewmarkFloatingCut(slices, mv);
    return NewmarkMovedMass(base.section, mv);
}
