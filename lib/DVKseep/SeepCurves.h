// The unsaturated characteristic of one material as the solver uses it: theta(psi) linear between
// the points of the theta-psi curve, Kr(theta) linear in log Kr between the points of the Kr-theta
// curve; psi >= 0 is saturated (theta = theta_s, Kr = 1). Beyond the driest point the curves stay
// constant.
#pragma once

#include "SeepModel.h"

#include <QtCore/QString>

#include <vector>

namespace Seep {

class Curves {
public:
    // Empty when the curves are usable, else a message naming the fault; owner names the material.
    static QString Check(const Material& m);
    void Set(const Material& m); // after Check

    double Theta(double psi) const;
    double Kr(double psi) const;
    // theta, d theta / d psi (below the driest point: the slope of the first segment) and Kr.
    void Eval(double psi, double& theta, double& capacity, double& kr) const;
    double ThetaSat() const { return m_thetaSat; }
    double PsiMin() const { return m_psi.empty() ? 0.0 : m_psi.front(); }

private:
    double KrOfTheta(double theta) const;

    std::vector<double> m_psi, m_theta; // theta-psi points
    std::vector<double> m_krTh, m_lnKr; // Kr-theta points
    double m_thetaSat = 0.0;
};

} // namespace Seep
