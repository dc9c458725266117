// What a first seepage analysis is offered: a mesh pitch from the size of the section, and the
// unsaturated characteristics of standard soils (van Genuchten–Mualem curves of each soil type's
// standard parameters) with their permeability and a specific storage.
#pragma once

#include <QtCore/QString>

#include <vector>

class CCase;
class CConditionList;
class CStratumProp;

struct CStandardSoil {
    QString name;
    double thetaR, thetaS; // residual and saturated volumetric water content
    double alpha;          // 1/m
    double n;
    double ks; // saturated permeability (m/s)
};

class CSeepageDefaults {
public:
    // The specific storage offered with a standard soil (1/m).
    static constexpr double kSs = 1e-4;

    static const std::vector<CStandardSoil>& StandardSoils();
    // The parameters as the dialog shows them.
    static QString ParameterText(const CStandardSoil& s);
    // The soil's characteristic pair into the property as type 0 (θ–ψ rows (ψ, θ) from ψ = -10 m up
    // to 0, Kr–θ rows (θ, Kr) with θ rising) under the soil's name; the permeabilities and the
    // specific storage only where they are missing.
    static void Apply(const CStandardSoil& s, CStratumProp& p);
    // About a 25th of the larger extent of the case's ground and strata, rounded down to 1, 2 or 5
    // times a power of ten; missing without an active ground.
    static double MeshPitch(const CCase& c, CConditionList* list);
};
