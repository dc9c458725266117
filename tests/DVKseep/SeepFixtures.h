// Small seepage models shared by the engine's tests.
#pragma once

#include "SeepModel.h"

#include <cmath>

namespace SeepTest {

// Gardner's exponential soil: theta = theta_r + (theta_s - theta_r) e^(alpha psi), Kr = e^(alpha psi),
// tabulated at points spaced dpsi down to psiMin. Both tables share the theta values, so Kr(psi)
// interpolated through theta is exactly e^(alpha psi) between the points.
inline Seep::Material Gardner(double ks, double alpha, double thetaR, double thetaS, double psiMin,
                              double dpsi) {
    Seep::Material m;
    m.name = QStringLiteral("gardner");
    m.kx = m.ky = ks;
    const int n = static_cast<int>(std::ceil(-psiMin / dpsi));
    for (int i = n; i >= 0; --i) {
        const double psi = -i * dpsi;
        const double th = thetaR + (thetaS - thetaR) * std::exp(alpha * psi);
        m.thetaPsi.push_back({psi, th});
        m.krTheta.push_back({th, std::exp(alpha * psi)});
    }
    return m;
}

inline std::vector<QPointF> Rect(double x0, double y0, double x1, double y1) {
    return {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
}

inline Seep::Material WithPitch(Seep::Material m, double px, double py) {
    m.pitchX = px;
    m.pitchY = py;
    return m;
}

} // namespace SeepTest
