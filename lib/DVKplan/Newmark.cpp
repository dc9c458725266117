/*
 * Holds the settings and the last run of a sliding-block earthquake calculation, stores both, and
 * rebuilds the slope of that run to show it after the movement. SerialBody carries the settings
 * and SerialRun the run; IsSameData compares two runs by the bytes SerialRun stores. The functions
 * for the moved mass rebuild section and slices from the bound case, so SetData must come first,
 * and they yield nothing without a stored run on a circle.
 */
#include "Newmark.h"

#include "PlanArchive.h"

#include "CalcDriver.h"
#include "CaseSection.h"
#include "Case.h"
#include "SliceList.h"

#include <QtCore/QBuffer>

#include <cmath>

using namespace PlanArchive;

// Entries 10 and 11 only adjust what is printed, so setting them alone does not count.
bool PrintNewmarkSet::IsPrint() const {
    for (int i = 0; i <= 9; ++i)
        if (m_nItem[i])
            return true;
    return false;
}

// Without a result nothing can be out of date, so the answer is false whatever the name.
bool CNewmarkCommon::IsNewmarkCaseChange(const QString& caseName) const {
    return HasResult() && caseName != m_strCaseName;
}

// Resets the fields SerialRun stores; the case name, settings and print choices stay.
void CNewmarkCommon::ClearCurrentResult(int) {
    m_nResultState = 0;
    m_dRotation = 0.0;
    m_result = DatNewmarkCont();
    m_strWaveName.clear();
    m_wave = CNewmarkWave();
    m_nReverse = 0;
}

// The pointers are kept without taking ownership, so the bound objects must outlive their use
// here.
void CNewmarkCommon::SetData(CCmdTarget* view, CConditionList* pCond, CCase* pCase, CRepeatList* pRepeat,
                             CArcCase* pArcCase) {
    m_pView = view;
    m_pConditionList = pCond;
    m_pCase = pCase;
    m_pRepeatList = pRepeat;
    m_pArcCase = pArcCase;
}

// Only the view is dropped; case and conditions stay bound, so the moved mass can still be built.
void CNewmarkCommon::OnDialogClosed(int, int) {
    m_pView = nullptr;
}

namespace {
// The bytes SerialRun stores; storing changes nothing.
QByteArray StoredRun(const CNewmarkCommon& d) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    const_cast<CNewmarkCommon&>(d).SerialRun(ar);
    return buf.data();
}
} // namespace

// The settings are compared first, and a difference there ends the test before either run,
// possibly a long one, is turned into bytes.
bool CNewmarkCommon::IsSameData(const CNewmarkCommon& o) const {
    return m_strCaseName == o.m_strCaseName && m_nCalcKind == o.m_nCalcKind && m_nResidual == o.m_nResidual &&
           m_nSliceTreat == o.m_nSliceTreat && m_nFloatRemove == o.m_nFloatRemove && m_print == o.m_print &&
           StoredRun(*this) == StoredRun(o);
}

// Leaves the pointers bound by SetData alone, so this block remains tied to its own case.
void CNewmarkCommon::CopyData(const CNewmarkCommon& o) {
    m_strCaseName = o.m_strCaseName;
    m_nCalcKind = o.m_nCalcKind;
    m_nResidual = o.m_nResidual;
    m_nSliceTreat = o.m_nSliceTreat;
    m_nFloatRemove = o.m_nFloatRemove;
    m_print = o.m_print;
    m_nResultState = o.m_nResultState;
    m_dRotation = o.m_dRotation;
    m_result = o.m_result;
    m_strWaveName = o.m_strWaveName;
    m_wave = o.m_wave;
    m_nReverse = o.m_nReverse;
}

namespace {
// A value of a run's time history: a value that is not finite is stored as missing, so that the
// block always reads back.
void RunValue(CArchive& ar, double& v) {
    double stored = ar.IsStoring() && !std::isfinite(v) ? DVK_NODATA : v;
    Double(ar, stored);
    v = stored;
}

// A list of records read one by one (a damaged count fails at the end of the data, not in one huge
// allocation).
template <typename T, typename F> void RunList(CArchive& ar, std::vector<T>& list, int maxCount, F&& each) {
    const int n = Count(ar, static_cast<qsizetype>(list.size()), maxCount);
    if (ar.IsStoring()) {
        for (T& v : list)
            each(v);
        return;
    }
    list.clear();
    for (int i = 0; i < n; ++i) {
        T v{};
        each(v);
        list.push_back(v);
    }
}

constexpr int kMaxRunSteps = 50000000;
} // namespace

void CNewmarkCommon::SerialRun(CArchive& ar) {
    Layout(ar, 1);
    IntIn(ar, m_nResultState, 0, 1);
    IntIn(ar, m_nReverse, 0, 1);
    RunValue(ar, m_dRotation);
    String(ar, m_strWaveName);
    RunList(ar, m_wave.aTime, kMaxRunSteps, [&](double& v) { Double(ar, v); });
    RunList(ar, m_wave.aGal, kMaxRunSteps, [&](double& v) { Double(ar, v); });
    // The columns are stored with separate counts but used sample by sample as pairs, so unequal
    // lengths are refused.
    CArchive::Check(m_wave.aTime.size() == m_wave.aGal.size(), "wave of a run with unequal columns");
    DatNewmarkCont& r = m_result;
    RunValue(ar, r.m_dRadius);
    // The flag passes through an int for IntIn; converting it back matters only when loading.
    int circle = r.m_bCircle ? 1 : 0;
    IntIn(ar, circle, 0, 1);
    r.m_bCircle = circle != 0;
    for (double& c : r.m_circle)
        RunValue(ar, c);
    IntIn(ar, r.m_nDir, -1, 1);
    RunList(ar, r.m_steps.m_a, kMaxRunSteps, [&](DatNewmark& s) {
        for (double* v :
             {&s.m_dTime, &s.m_dKh, &s.m_dAcc, &s.m_dVel, &s.m_dRot, &s.m_dKy, &s.m_dJ, &s.m_dMdk, &s.m_dMrk})
            RunValue(ar, *v);
    });
    // The bound is the size of the list just handled, so this must come after it. Steps computed
    // past the end of the record make the list longer: 1000 samples and 40 further rows give 1040
    // steps with m_nRecordSteps at 1000.
    IntIn(ar, r.m_steps.m_nRecordSteps, 0, static_cast<int>(r.m_steps.m_a.size()));
    IntIn(ar, r.m_steps.m_nRunOut, 0, 2);
    for (CNewmarkRaRecord& ra : r.m_ra) {
        int calc = ra.m_bCalc ? 1 : 0;
        IntIn(ar, calc, 0, 1);
        ra.m_bCalc = calc != 0;
        for (double* v : {&ra.m_dR, &ra.m_dA, &ra.m_dJ, &ra.m_dMdk, &ra.m_dMrk})
            RunValue(ar, *v);
    }
}

// Unlike SerialRun, this writes no layout number, so the block itself does not show a change of
// its fields.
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
    // BuildSection reports success as 0, while Prepare reports it as non-zero; a section already
    // prepared is not prepared again.
    if (CCaseSection::BuildSection(*d.m_pCase, d.m_pConditionList, model.section) != 0 ||
        (!model.section.IsPrepared() && !model.section.Prepare()))
        return false;
    // Makes the same choice as NewmarkRunCase: the parameters of the arc search for a repeated
    // arc, else those of the case.
    model.params = d.WhatNM() == 15 && d.m_pArcCase
                       ? NewmarkArcParams(*d.m_pCase, d.m_pConditionList, *d.m_pArcCase)
                       : CCaseSection::BuildParams(*d.m_pCase, d.m_pConditionList);
    // Uses the circle stored with the run, so the slip surface stays that of the run even if the
    // case has since been given another.
    const double* c = d.m_result.m_circle;
    model.slip = CCalcSlipSurface::Circle(c[0], c[1], c[2]);
    return slices.SetSliceArray(model.section, model.slip, model.params) == 0 && slices.IsBuilt();
}

} // namespace

bool CNewmarkCommon::MakeCalcDriverAfterMoveEnko(CCalcDriver& drv, double rotation,
                                                 CNewmarkTempData& temp) const {
    CCaseCalcModel base;
    CSliceList slices;
    if (!RunCircleModel(*this, base, slices))
        return false;
    auto model = std::make_shared<CCaseCalcModel>();
    // Every step that can fail comes before drv is first used, which is what leaves it untouched
    // on false.
    if (!NewmarkMovedModel(base, slices, rotation, m_nFloatRemove != 0, *model))
        return false;
    // The driver gets bare pointers into the model, so shared ownership has to keep it alive after
    // this function returns.
    temp.m_pModel = model;
    drv.SetDataPtr(&model->section, &model->slip);
    drv.CreateCalc(model->params);
    drv.CreateSliceList()->KeepModel(model);
    // The four figures are discarded; the call is made for the slices it computes inside the
    // driver.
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
    // The cut is needed only when slices are treated after the movement and floating ones are
    // removed; otherwise dCutX keeps its default.
    if (m_nSliceTreat != 0 && m_nFloatRemove != 0)
        mv.dCutX = NewmarkFloatingCut(slices, mv);
    return NewmarkMovedMass(base.section, mv);
}
