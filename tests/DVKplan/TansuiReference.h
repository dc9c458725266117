// The specified-slip calculation of a case in a ponding water state, set up by hand: the reference
// of the impounded-water runs on a slip surface.
#pragma once

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "SliceList.h"
#include "Tansui.h"

struct PondingValues {
    double fsN = DVK_NODATA, fsQ = DVK_NODATA, prN = DVK_NODATA, prQ = DVK_NODATA;
};

// The case at reservoir level wl: while rising (init == wl) the engine's own ponding case; falling
// from init, the slices of the drawn-down state with residual % of the drawdown in the slope.
inline PondingValues PondingReference(const CCase& c, CConditionList* list, int code, double wl, double init,
                                      double residual, double kh, double planN, double planQ) {
    CCase work;
    work.Copy(&c);
    work.m_nCalcKind = CALC_PONDING;
    work.m_nPonding = code;
    work.m_aTansui.assign(1, wl);
    work.m_dKh = kh;
    work.m_dPlanFs = planN;
    work.m_dPlanFsQuake = planQ;
    CSliceList slices;
    if (init == wl) {
        if (slices.SetSliceArray(list, &work) != 0)
            return {};
    } else {
        work.m_dWL = wl;
        work.m_dWL0 = init;
        work.m_dResidualRatio = residual;
        if (CTansuiData().CreatePeculiarData(TRUE, &slices, list, &work) != 0)
            return {};
    }
    CCalcDriver drv;
    drv.CreateCalc(&work);
    drv.SetDataPtr(&work, list);
    PondingValues v;
    drv.KeisanFsPr(&v.fsN, &v.fsQ, &v.prN, &v.prQ, planN, planQ, &slices);
    return v;
}
