// The printed reports of the pile ranges: the range fixed by the effective resistance
// (CPrnTaisakuPr, print kind 8) and the range fixed by the kick-up over the pile and the sliding
// below it (CPrnTaisakuHane, print kind 9). The first prints its conditions and a block of three
// figure frames the print job paints; the second the case block, its conditions and slip checks, then
// one table row per pile position (a position without a record is left out).
//
// Forms: "TaisakuPr.zfm", "TaisakuHane.zfm".
#pragma once

#include "PrnAutoWater.h"

class CPrnTaisakuPr : public CPrnAutoRows {
public:
    void Print();
    void PrintJouken();
    virtual void PrintKekka();
    void SetJoukenItems();
};

class CPrnTaisakuHane : public CPrnAutoRows {
public:
    void Print();
    void PrintJouken();
    virtual void PrintKekka();
    void SetJoukenItems();
    void SetSlipItems();

    int m_nMode = 0; // 0 pile horizontal distance varied, 1 pile elevation varied

private:
    // 1 when the case computes both states, else 0; seismic only: the case computes the seismic state
    // alone.
    int Both() const;
    bool SeismicOnly() const;
};
