/*
 * Turns a material's soil curves into the values needed at a pressure head psi, and reads rainfall
 * as a step function of time. A material has to pass Check before Set loads it, because Set takes
 * logarithms and the lookups divide by the intervals between points without testing them. Theta,
 * Kr and Eval find the segment around psi, interpolate theta there, and reach Kr through theta
 * rather than from psi directly.
 */
#include "SeepCurves.h"

#include <algorithm>
#include <cmath>

namespace Seep {

// The last listed time that t has reached gives the rate; before the first time it is 0. The
// tolerance accepts a t that rounding left just short: t = 3600 - 1e-7 already takes the rate
// listed at 3600.
double RainSeries::RateAt(double t) const {
    double r = 0.0;
    for (size_t i = 0; i < time.size() && i < rate.size(); ++i) {
        if (time[i] <= t + 1e-9 * std::max(1.0, std::abs(t)))
            r = rate[i];
    }
    return r;
}

// Shares RateAt's tolerance, so a change already in force at t is not returned again as the next
// one. Relies on ascending times; infinity means that no change follows.
double RainSeries::NextChange(double t) const {
    for (double ti : time) {
        if (ti > t + 1e-9 * std::max(1.0, std::abs(t)))
            return ti;
    }
    return std::numeric_limits<double>::infinity();
}

QString Curves::Check(const Material& m) {
    const QString who = QStringLiteral("材料「%1」：").arg(m.name);
    auto finite = [](const std::vector<CurvePoint>& c) {
        return std::all_of(c.begin(), c.end(),
                           [](const CurvePoint& p) { return std::isfinite(p.a) && std::isfinite(p.b); });
    };
    if (m.thetaPsi.empty())
        return who + QStringLiteral("θ–ψ曲線に点がありません");
    if (m.krTheta.empty())
        return who + QStringLiteral("Kr–θ曲線に点がありません");
    // Has to precede the range and order tests: comparisons with NaN are false, so those would let
    // it pass.
    if (!finite(m.thetaPsi) || !finite(m.krTheta))
        return who + QStringLiteral("曲線に数値でない値があります");
    for (size_t i = 0; i < m.thetaPsi.size(); ++i) {
        const CurvePoint& p = m.thetaPsi[i];
        if (p.a > 0.0)
            return who + QStringLiteral("θ–ψ曲線の%1点目の圧力水頭が正です").arg(i + 1);
        if (p.b < 0.0 || p.b > 1.0)
            return who + QStringLiteral("θ–ψ曲線の%1点目の体積含水率が0～1の外にあります").arg(i + 1);
        // Heads must rise strictly because the lookups divide by their difference; theta may stay
        // level.
        if (i > 0 && (p.a <= m.thetaPsi[i - 1].a || p.b < m.thetaPsi[i - 1].b))
            return who + QStringLiteral("θ–ψ曲線が%1点目で単調に増加していません").arg(i + 1);
    }
    for (size_t i = 0; i < m.krTheta.size(); ++i) {
        const CurvePoint& p = m.krTheta[i];
        if (p.b <= 0.0 || p.b > 1.0)
            return who +
                   QStringLiteral("Kr–θ曲線の%1点目のKrが0より大きく1以下の範囲の外にあります").arg(i + 1);
        if (i > 0 && (p.a <= m.krTheta[i - 1].a || p.b < m.krTheta[i - 1].b))
            return who + QStringLiteral("Kr–θ曲線が%1点目で単調に増加していません").arg(i + 1);
    }
    return {};
}

void Curves::Set(const Material& m) {
    m_psi.clear();
    m_theta.clear();
    m_krTh.clear();
    m_lnKr.clear();
    for (const CurvePoint& p : m.thetaPsi) {
        m_psi.push_back(p.a);
        m_theta.push_back(p.b);
    }
    for (const CurvePoint& p : m.krTheta) {
        m_krTh.push_back(p.a);
        m_lnKr.push_back(std::log(p.b));
    }
    m_thetaSat = m_theta.back();
}

namespace {
// Index i with x[i] <= v < x[i+1], clamped to [0, n-2]; n >= 2.
size_t Segment(const std::vector<double>& x, double v) {
    // For x = {-10, -5, 0}, v = -5 gives k = 2 and so segment 1, while v = -20 gives k = 0 and
    // stays in segment 0.
    const auto it = std::upper_bound(x.begin(), x.end(), v);
    const size_t k = static_cast<size_t>(it - x.begin());
    return std::clamp<size_t>(k == 0 ? 0 : k - 1, 0, x.size() - 2);
}
} // namespace

double Curves::Theta(double psi) const {
    if (psi >= 0.0 || psi >= m_psi.back())
        return m_thetaSat;
    if (psi <= m_psi.front() || m_psi.size() < 2)
        return m_theta.front();
    const size_t i = Segment(m_psi, psi);
    return m_theta[i] + (psi - m_psi[i]) * ((m_theta[i + 1] - m_theta[i]) / (m_psi[i + 1] - m_psi[i]));
}

void Curves::Eval(double psi, double& theta, double& capacity, double& kr) const {
    if (psi >= 0.0 || psi >= m_psi.back()) {
        theta = m_thetaSat;
        capacity = 0.0;
        // If the curve ends below psi = 0, heads between its last point and 0 keep the curve's own
        // Kr.
        kr = psi >= 0.0 ? 1.0 : KrOfTheta(theta);
        return;
    }
    if (m_psi.size() < 2) {
        theta = m_theta.front();
        capacity = 0.0;
    } else if (psi <= m_psi.front()) {
        // Drier than the curve reaches: theta stays, but the iteration still needs the slope that
        // brings the node back into the curve when water arrives.
        theta = m_theta.front();
        capacity = (m_theta[1] - m_theta[0]) / (m_psi[1] - m_psi[0]);
    } else {
        const size_t i = Segment(m_psi, psi);
        capacity = (m_theta[i + 1] - m_theta[i]) / (m_psi[i + 1] - m_psi[i]);
        theta = m_theta[i] + (psi - m_psi[i]) * capacity;
    }
    kr = KrOfTheta(theta);
}

double Curves::Kr(double psi) const {
    return psi >= 0.0 ? 1.0 : KrOfTheta(Theta(psi));
}

double Curves::KrOfTheta(double th) const {
    if (th >= m_krTh.back() || m_krTh.size() < 2)
        return std::exp(th >= m_krTh.back() ? m_lnKr.back() : m_lnKr.front());
    if (th <= m_krTh.front())
        return std::exp(m_lnKr.front());
    const size_t i = Segment(m_krTh, th);
    const double s = (th - m_krTh[i]) / (m_krTh[i + 1] - m_krTh[i]);
    // Halfway between Kr = 1e-4 and Kr = 1 this gives 1e-2, not about 0.5.
    return std::exp(m_lnKr[i] + s * (m_lnKr[i + 1] - m_lnKr[i]));
}

} // namespace Seep
