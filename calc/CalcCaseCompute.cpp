/*
 * Prepares slice lists for a set of cases, then computes one case's safety factors and Pr values
 * and registers them as a temporary result. After PrepareSliceLists, lists[i] belongs to cases[i],
 * because cases that fail the checks are removed from the array.
 */
#include "CalcCaseCompute.h"

#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "SliceList.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

CWaitCursor::CWaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void PrepareSliceLists(CCaseArray& cases, CSliceListArray& lists, CConditionList* conditions) {
    lists.clear();
    // The index moves on only for a case that is kept; a removal brings the next case to the same
    // position.
    for (int i = 0; i < cases.GetSize();) {
        CCase* c = cases.GetCase(i);
        auto slices = std::make_unique<CSliceList>();
        bool keep = slices->SetSliceArray(conditions, c) == 0;
        if (keep) {
            CCalcDriver driver;
            driver.CreateCalc(c);
            driver.SetDataPtr(c, conditions);
            keep = driver.CheckCaseParams() != 0;
        }
        if (keep) {
            lists.push_back(std::move(slices));
            ++i;
        } else {
            cases.RemoveAt(i);
        }
    }
}

void TakeBoundRecord(CCase* pCase, CConditionList* conditions) {
    const int id = pCase->GetCFID();
    if (id <= 0 || !conditions)
        return;
    if (const SCF* cf = conditions->GetCF(id)) {
        pCase->m_dC = cf->m_dC;
        pCase->m_dFai = cf->m_dFai;
    }
}

bool ComputeCaseFsPr(CSite& site, CCase* pCase, CSliceList* slices, CConditionList* conditions,
                     int registerQuake) {
    CWaitCursor wait;
    // Such a case has no bound record to take strengths from, so its old results are cleared and
    // nothing is registered.
    if (pCase->GetCFID() < 0 && pCase->IsIncludeRev(conditions)) {
        pCase->m_dFs = pCase->m_dFsQuake = pCase->m_dPr = pCase->m_dPrQuake = DVK_NODATA;
        return false;
    }
    // Written as a negation so that zero, negative and NaN targets all become missing.
    if (!(pCase->m_dPlanFs > 0.0))
        pCase->m_dPlanFs = DVK_NODATA;
    if (!(pCase->m_dPlanFsQuake > 0.0))
        pCase->m_dPlanFsQuake = DVK_NODATA;
    slices->SetSliceArray(conditions, pCase);
    CCalcDriver driver;
    driver.CreateCalc(pCase);
    driver.SetDataPtr(pCase, conditions);
    driver.KeisanFsPr(&pCase->m_dFs, &pCase->m_dFsQuake, &pCase->m_dPr, &pCase->m_dPrQuake, pCase->m_dPlanFs,
                      pCase->m_dPlanFsQuake, slices);
    const long quake = pCase->GetQuake();
    // The case carries the requested seismic state only while the result is registered; a negative
    // value registers it under its own.
    if (registerQuake >= 0)
        pCase->SetQuake(registerQuake);
    AddCalcResTemp(site, pCase, conditions);
    pCase->SetQuake(quake);
    return true;
}
