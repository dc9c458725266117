// The small hand-checked section of the engine tests.
//
//  y
//  4  +-------+                 ground (0,4) (4,4) (8,0) (12,0)
//     |  A     \                stratum A above y = 2: gamma 18, C 10, phi 30
//  2  |----.----\               stratum B below y = 2: gamma 20, C 5,  phi 20
//     |  B  \    \              slip surface (2,4) -> (4,1) -> (8,0), straight pieces
//  0  |      `----+-------
//     0   2  4    8      12
//
// The surface cuts the A/B boundary at x = 10/3 and the boundary meets the ground at x = 6, so the slices
// are [2, 10/3], [10/3, 4], [4, 6], [6, 8].
#pragma once

#include "CalcDriver.h"
#include "SlipSurface.h"

#include <memory>

inline CCalcSection HandSection(bool withWater = false) {
    CCalcSection sec;
    sec.SetGround({{0, 4}, {4, 4}, {8, 0}, {12, 0}});
    CCalcStratum a;
    a.strName = QStringLiteral("A");
    a.aPolygon = {{0, 2}, {0, 4}, {4, 4}, {6, 2}};
    a.dGammaT = 18.0;
    a.dGammaSat = 19.0;
    a.dC = 10.0;
    a.dPhi = 30.0;
    sec.AddStratum(a);
    CCalcStratum b;
    b.strName = QStringLiteral("B");
    b.aPolygon = {{0, -5}, {12, -5}, {12, 0}, {8, 0}, {6, 2}, {0, 2}};
    b.dGammaT = 20.0;
    b.dGammaSat = 21.0;
    b.dC = 5.0;
    b.dPhi = 20.0;
    sec.AddStratum(b);
    if (withWater)
        sec.SetWaterLevel({{0, 3}, {12, 1}});
    sec.Prepare();
    return sec;
}

inline CCalcSlipSurface HandSlip(int strength0 = 2, int strength1 = 2) {
    CCalcSlipSurface s;
    s.Build({{2, 4}, {4, 1}, {8, 0}}, {0, 0}, {strength0, strength1});
    return s;
}

// A driver bound to a section and a surface with its calculation made.
inline std::unique_ptr<CCalcDriver> MakeDriver(const CCalcSection& sec, const CCalcSlipSurface& slip,
                                               const CCalcParams& p) {
    auto drv = std::make_unique<CCalcDriver>();
    drv->SetDataPtr(&sec, &slip);
    drv->CreateCalc(p);
    return drv;
}
