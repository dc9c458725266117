// A computed result of a case (name, method, C-phi number, Fs) for the result-list tests.
#pragma once

#include "Case.h"

inline CCase MakeResult(const QString& name, int kind, int cfid, double fs) {
    CCase c;
    c.SetCaseName(name);
    c.m_nCalcKind = kind;
    c.SetCFID(cfid);
    c.SetQuake(1);
    c.m_dKh = 0.15;
    c.m_dPlanFs = 1.2;
    c.m_dFs = fs;
    c.m_dFsQuake = fs * 0.8;
    c.m_dPr = 55.5;
    c.m_dPrQuake = DVK_NODATA;
    c.m_nJanbuType = kind == 5 ? 1 : -1;
    return c;
}
