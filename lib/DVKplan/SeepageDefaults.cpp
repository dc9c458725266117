/*
 * Supplies starting values for a seepage analysis from a small soil table and from the size of the
 * section. Apply turns one table row into sampled θ–ψ and Kr–θ curves and fills gaps in the
 * property, while MeshPitch works independently on the bounding box of ground and strata.
 */
#include "SeepageDefaults.h"

#include "Case.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <algorithm>
#include <cmath>

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<CStandardSoil>& CSeepageDefaults::StandardSoils() {
    // widely used mean parameters of the soil texture classes
    static const std::vector<CStandardSoil> soils{
        {QStringLiteral("砂"), 0.045, 0.43, 14.5, 2.68, 8.25e-5},
        {QStringLiteral("砂質土"), 0.065, 0.41, 7.5, 1.89, 1.23e-5},
        {QStringLiteral("シルト質土"), 0.067, 0.45, 2.0, 1.41, 1.25e-6},
        {QStringLiteral("粘性土"), 0.095, 0.41, 1.9, 1.31, 7.22e-7},
    };
    return soils;
}

// The permeability is formatted beforehand to fix its digits: 8.25e-5 shows as 8.25e-05.
QString CSeepageDefaults::ParameterText(const CStandardSoil& s) {
    return QStringLiteral("θr=%1  θs=%2  α=%3(1/m)  n=%4  k=%5(m/s)  Ss=%6(1/m)")
        .arg(s.thetaR)
        .arg(s.thetaS)
        .arg(s.alpha)
        .arg(s.n)
        .arg(QString::number(s.ks, 'e', 2))
        .arg(QString::number(kSs, 'e', 0));
}

void CSeepageDefaults::Apply(const CStandardSoil& s, CStratumProp& p) {
    // n must be greater than 1: at n = 1, m would be 0 and the 1/m below would divide by zero.
    const double m = 1.0 - 1.0 / s.n;
    std::vector<CStratumProp::SAU_TOKUSEI> thetaPsi, krTheta;
    // ψ from -10 m to -0.01 m evenly on a log scale, then 0
    constexpr int kSteps = 30;
    for (int i = 0; i <= kSteps + 1; ++i) {
        // i = 0 gives -10 m, i = 10 gives -1 m and i = 30 gives -0.01 m. The extra row i = 31 is
        // the saturated end, where se = 1, θ = θs and Kr = 1.
        const double psi = i > kSteps ? 0.0 : -std::pow(10.0, 1.0 - 3.0 * i / kSteps);
        const double se = 1.0 / std::pow(1.0 + std::pow(s.alpha * std::abs(psi), s.n), m);
        const double theta = s.thetaR + (s.thetaS - s.thetaR) * se;
        const double kr = std::sqrt(se) * std::pow(1.0 - std::pow(1.0 - std::pow(se, 1.0 / m), m), 2.0);
        thetaPsi.push_back({psi, theta});
        krTheta.push_back({theta, kr});
    }
    p.m_strSauName = s.name;
    p.m_nSauType = 0;
    // θ comes first and Kr second, the order in which a type 0 pair is read. Curves already in the
    // property are replaced.
    p.m_aSauTokusei = {std::move(thetaPsi), std::move(krTheta)};
    // Each direction is tested on its own, so an entered Kx stays even when Ky is filled in.
    for (double* k : {&p.m_dKx, &p.m_dKy})
        if (!IsValidValue(*k))
            *k = s.ks;
    if (!IsValidValue(p.m_dSs))
        p.m_dSs = kSs;
}

double CSeepageDefaults::MeshPitch(const CCase& c, CConditionList* list) {
    const auto* topo = dynamic_cast<const CSpTopograph*>(c.GetActiveShape(SHAPE_TOPOGRAPH, list));
    if (!topo)
        return DVK_NODATA;
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    auto take = [&](const CShape& s) {
        for (const CDPoint& p : s.ValidPoints()) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    };
    take(*topo);
    if (const CShapeArray* polys = topo->GetPolyArray())
        for (const CShape* s : *polys)
            if (s)
                take(*s);
    const double extent = std::max(x1 - x0, y1 - y0);
    // Without a valid point the limits keep their infinite start values and the extent is
    // negative; the negated test also catches NaN.
    if (!(extent > 0.0) || !std::isfinite(extent))
        return DVK_NODATA;
    const double rough = extent / 25.0;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    const double lead = rough / decade;
    // An extent of 120 gives rough 4.8, decade 1 and pitch 2, thus 60 cells. Rounding down keeps
    // at least about 25 cells along the larger side.
    return decade * (lead >= 5.0 ? 5.0 : lead >= 2.0 ? 2.0 : 1.0);
}
