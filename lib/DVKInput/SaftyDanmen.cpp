/*
 * Keeps the steps of a safety-factor flow and its sheet layout, and moves both through an archive.
 * SetSize makes the steps, after which SetCaseParam binds them to results. Loading restores the
 * texts and numbers but no case pointers, so steps must be bound again afterwards.
 */
#include "SaftyDanmen.h"

#include "Case.h"
#include "SerialHelpers.h"

namespace {
// Upper limit on the step count accepted when reading, which bounds the allocation.
constexpr int32_t kMaxSteps = 10000;
}

void CSaftyDanmen::SetSize(int n) {
    m_aSteps.resize(std::max(0, n));
}

void CSaftyDanmen::SetCaseParam(int i, CCase* result, CConditionList* list) {
    sKaiseki* s = GetAt(i);
    if (!s)
        return;
    // Set before the null test, so passing null clears the binding while the name and numbers
    // remain.
    s->m_pCase = result;
    if (!result)
        return;
    s->m_strCaseName = result->GetCaseName();
    s->m_nCalcKind = result->m_nCalcKind;
    s->m_nCFID = result->GetCFID(list);
}

BOOL CSaftyDanmen::IsCFai() const {
    for (const sKaiseki& s : m_aSteps)
        if (s.m_nCFID >= 1)
            return TRUE;
    return FALSE;
}

void CSaftyDanmen::RemoveAll() {
    m_aSteps.clear();
    m_bRemark = 0;
    m_strRemarkName.clear();
    m_strRemarkArrow.clear();
    m_strRemarkLine1.clear();
    m_strRemarkLine2.clear();
    m_nPaper = 2;
    m_nScale = 100;
    m_pos = sCadDanmenPos();
}

void CSaftyDanmen::Serialize(CArchive& ar) {
    // Reading fills this temporary and moves it over at the end, so a failure part-way leaves the
    // current object untouched.
    CSaftyDanmen t;
    CSaftyDanmen& d = ar.IsStoring() ? *this : t;
    if (ar.IsStoring()) {
        ar.WriteCount(m_aSteps.size());
    } else {
        d.m_aSteps.resize(ar.ReadCount(kMaxSteps));
    }
    // The order of the fields here is the file format; storing and loading share the loop.
    for (sKaiseki& s : d.m_aSteps) {
        DvkSer::String(ar, s.m_strCaseName);
        DvkSer::Int(ar, s.m_nCalcKind);
        DvkSer::Int(ar, s.m_nCFID);
        DvkSer::String(ar, s.m_strComment);
    }
    DvkSer::Int(ar, d.m_bRemark);
    for (QString* str : {&d.m_strRemarkName, &d.m_strRemarkArrow, &d.m_strRemarkLine1, &d.m_strRemarkLine2})
        DvkSer::String(ar, *str);
    DvkSer::Int(ar, d.m_nPaper);
    DvkSer::Int(ar, d.m_nScale);
    sCadDanmenPos& p = d.m_pos;
    for (int* v : {&p.m_nPattern, &p.m_bMoveDanmen, &p.m_bMoveFlow, &p.m_bMoveTable, &p.m_bMoveCFai})
        DvkSer::Int(ar, *v);
    for (CDPoint* pt : {&p.m_ptDanmen, &p.m_ptFlow, &p.m_ptTable, &p.m_ptCFai}) {
        DvkSer::Double(ar, pt->x);
        DvkSer::Double(ar, pt->y);
    }
    if (ar.IsLoading()) {
        // Checked before the move, so out-of-range settings are not taken over.
        CArchive::Check(d.m_nPaper >= 0 && d.m_nPaper <= 4 && d.m_nScale >= 1, "bad sheet settings");
        CArchive::Check(p.m_nPattern >= 0 && p.m_nPattern <= 3, "bad layout pattern");
        *this = std::move(t);
    }
}
