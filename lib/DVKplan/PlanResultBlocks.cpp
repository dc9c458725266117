/*
 * Lends a result or planned safety factors to an arc case for the length of a scope. The
 * constructors save what they replace, and the destructors put it back. With a null pointer both
 * ends do nothing, since they test the same members.
 */
#include "PlanResultBlocks.h"

#include "Case.h"

CPlanArcSwap::CPlanArcSwap(CArcCase* arcCase, CPlanArcResult* result)
    : m_pArcCase(arcCase), m_pResult(result) {
    if (!m_pArcCase || !m_pResult)
        return;
    m_aArcs = m_pArcCase->GetSerialList();
    m_pSelect = m_pArcCase->GetCurrentSelectPoint();
    m_pMesh = m_pArcCase->DetachResultMesh();
    m_pChildren = m_pArcCase->DetachChildReps();
    m_pArcCase->SetResultMesh(std::move(m_pResult->m_pMesh));
    m_pArcCase->SetChildReps(std::move(m_pResult->m_pChildren));
    // The list is copied, so the result keeps its arcs and the destructor has just the mesh and
    // child sets to hand back.
    m_pArcCase->GetSerialList() = m_pResult->m_aArcs;
}

CPlanArcSwap::~CPlanArcSwap() {
    if (!m_pArcCase || !m_pResult)
        return;
    // The lent mesh and child sets return to the result before the arc case's own take their
    // place.
    m_pResult->m_pChildren = m_pArcCase->DetachChildReps();
    m_pResult->m_pMesh = m_pArcCase->DetachResultMesh();
    m_pArcCase->SetResultMesh(std::move(m_pMesh));
    m_pArcCase->SetChildReps(std::move(m_pChildren));
    m_pArcCase->GetSerialList() = m_aArcs;
    m_pArcCase->SetCurrentSelectPoint(m_pSelect);
}

CPlanFsSwap::CPlanFsSwap(CCase* pCase, CArcCase* arcCase, Mode mode)
    : m_pCase(pCase), m_pArcCase(arcCase), m_mode(mode) {
    if (!m_pCase || !m_pArcCase)
        return;
    CRepeateKey& key = m_pArcCase->GetKey();
    m_dCaseN = m_pCase->m_dPlanFs;
    m_dCaseQ = m_pCase->m_dPlanFsQuake;
    m_dArcN = key.m_dPlanFsN;
    m_dArcQ = key.m_dPlanFsQ;
    m_pCase->m_dPlanFs = m_dArcN;
    m_pCase->m_dPlanFsQuake = m_dArcQ;
    if (m_mode == exchange) {
        key.m_dPlanFsN = m_dCaseN;
        key.m_dPlanFsQ = m_dCaseQ;
    }
}

CPlanFsSwap::~CPlanFsSwap() {
    if (!m_pCase || !m_pArcCase)
        return;
    CRepeateKey& key = m_pArcCase->GetKey();
    // Must read the case before its saved values return below; a factor changed from 1.20 to 1.25
    // reaches the key as 1.25.
    if (m_mode == handBack) {
        key.m_dPlanFsN = m_pCase->m_dPlanFs;
        key.m_dPlanFsQ = m_pCase->m_dPlanFsQuake;
    } else if (m_mode == exchange) {
        key.m_dPlanFsN = m_dArcN;
        key.m_dPlanFsQ = m_dArcQ;
    }
    m_pCase->m_dPlanFs = m_dCaseN;
    m_pCase->m_dPlanFsQuake = m_dCaseQ;
}
