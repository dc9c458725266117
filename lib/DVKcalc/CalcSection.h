// CCalcSection: the cross-section a stability calculation works on, in plain geometry.
//
// It holds the active topography (the ground line, x increasing), the stratum polygons with their
// constants (unit weights gamma_t above and gamma_sat below the water level in kN/m3, cohesion C in kN/m2,
// friction angle phi in degrees), one water level line and the surface loads (kN/m2 or kN/m). The unit
// weight of water is a case value (CCalcParams::dGammaW). Overlapping polygons: the first one counts.
// Coordinates are metres, y is the elevation.
//
// Prepare() cuts the section into vertical strips at every vertex and every crossing of the lines; inside a
// strip every boundary is one straight line and the material between two neighbouring lines is known. The
// slicer integrates slices strip by strip, so the weight of a slice is exact for straight boundaries. After
// Prepare() the section is read-only and may be shared by any number of threads.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <vector>

namespace dvkcalc {

struct CDPoint2 {
    double x = 0.0;
    double y = 0.0;
};

// A straight line y = a + b·x inside one strip.
struct CStripLine {
    double a = 0.0;
    double b = 0.0;
    double At(double x) const { return a + b * x; }
};

// The water line of a ponding state: the higher of the water line and the horizontal level `level` at
// every x of [x0, x1] (the water line continued at its end heights beyond its ends; no water line: the
// level alone), x increasing, with the crossings as vertices.
std::vector<CDPoint2> RaiseWaterLine(const std::vector<CDPoint2>& water, double level, double x0, double x1);

} // namespace dvkcalc

// One stratum: its polygon and the constants of its property. Missing constants are DVK_NODATA.
struct CCalcStratum {
    QString strName;                         // stratum name
    QString strSoilName;                     // soil name of its property
    std::vector<dvkcalc::CDPoint2> aPolygon; // closed implicitly, either orientation
    bool bHasProperty = true;                // false: the polygon has no stratum property bound
    double dGammaT = DVK_NODATA;             // kN/m3 above the water level
    double dGammaSat = DVK_NODATA;           // kN/m3 below the water level
    double dC = DVK_NODATA;                  // kN/m2
    double dPhi = DVK_NODATA;                // degrees
    double dResC = DVK_NODATA;   // residual strength (yield seismic coefficient with residual strength)
    double dResPhi = DVK_NODATA; // degrees
    bool bGyaku = false;         // strength is back-calculated (search: strata marked for back-calculation)
    // Strength increase with depth: below the base elevation dIncH (m) the cohesion of the stratum values
    // grows by dIncK per metre, C(z) = C + k·(H - z) at the base elevation z of a slice (C above H).
    bool bUseIncrease = false;
    double dIncK = DVK_NODATA;
    double dIncH = DVK_NODATA;
};

// One surface load. Distributed: q1 at x1 to q2 at x2 (kN/m2 per horizontal metre), linear between.
// Concentrated (bPoint): force q1 (kN/m) at x1. The direction angle is measured from the downward
// vertical, positive turning towards +x (degrees). A load acts in the ordinary and/or the seismic state and
// adds to the sliding side (its tangential and normal components both count) or to the resisting side only
// (only its normal component counts, through the resisting force).
struct CCalcLoad {
    QString strName;
    bool bPoint = false;
    double dX1 = DVK_NODATA;
    double dX2 = DVK_NODATA;
    double dQ1 = DVK_NODATA;
    double dQ2 = DVK_NODATA;
    double dAngle = 0.0;
    bool bOrdinary = true;
    bool bSeismic = true;
    bool bSliding = true; // false: resisting side only
    bool IsComplete() const;
};

class CCalcSection {
public:
    CCalcSection();

    // Input. Every setter invalidates the prepared strips; call Prepare() before slicing.
    void SetGround(std::vector<dvkcalc::CDPoint2> line);
    void SetWaterLevel(std::vector<dvkcalc::CDPoint2> line); // empty: no water
    int AddStratum(CCalcStratum stratum);                    // returns its index
    void AddLoad(CCalcLoad load);

    const std::vector<dvkcalc::CDPoint2>& GetGround() const { return m_aGround; }
    const std::vector<dvkcalc::CDPoint2>& GetWaterLevel() const { return m_aWater; }
    int GetStratumCount() const { return (int)m_aStrata.size(); }
    const CCalcStratum& GetStratum(int i) const { return m_aStrata[i]; }
    CCalcStratum& GetStratumRef(int i) {
        m_bPrepared = false;
        return m_aStrata[i];
    }
    int GetLoadCount() const { return (int)m_aLoads.size(); }
    const CCalcLoad& GetLoad(int i) const { return m_aLoads[i]; }
    // tan(phi) of a stratum (valid after Prepare; 0 when phi is missing).
    double GetTanPhi(int i) const { return m_aTanPhi[i]; }
    bool HasWater() const { return m_aWater.size() >= 2; }

    // The upper boundary of a polygon as a line with x increasing (the ground line of a section drawn as
    // one closed outline).
    static std::vector<dvkcalc::CDPoint2> UpperEnvelope(const std::vector<dvkcalc::CDPoint2>& polygon);
    // The same section mirrored in x (x -> -x); loads turn with it.
    CCalcSection Mirrored() const;

    // Builds the strips. Returns 1, or 0 when there is no ground line.
    int Prepare();
    bool IsPrepared() const { return m_bPrepared; }

    // Ground and water heights at x (DVK_NODATA outside the lines).
    double GroundY(double x) const;
    double WaterY(double x) const;
    double GroundLeft() const { return m_aGround.empty() ? 0.0 : m_aGround.front().x; }
    double GroundRight() const { return m_aGround.empty() ? 0.0 : m_aGround.back().x; }

    // ---- strips (valid after Prepare) ----
    // Band k of a strip lies between line k and line k+1 (lines sorted bottom to top).
    struct Band {
        int nStratum = -1; // -1: no stratum
        bool bWet = false; // below the water level
        // Unit weight of the band's soil (gamma_sat when wet, else gamma_t); DVK_NODATA when the stratum has
        // no property or that weight is missing (the slicer then reports which).
        double dGamma = DVK_NODATA;
    };
    struct Strip {
        double x0 = 0.0, x1 = 0.0;
        dvkcalc::CStripLine ground;
        dvkcalc::CStripLine water; // valid when bHasWater
        bool bHasWater = false;
        int nFirstLine = 0; // into m_aLines
        int nLineCount = 0; // lines of the strip, ground and water level among them
        int nFirstBand = 0; // its nLineCount - 1 bands, into m_aBands
    };
    int GetStripCount() const { return (int)m_aStrips.size(); }
    const Strip& GetStrip(int i) const { return m_aStrips[i]; }
    const dvkcalc::CStripLine& GetLine(int i) const { return m_aLines[i]; }
    const Band& GetBand(int i) const { return m_aBands[i]; }
    int FindStrip(double x) const; // strip containing x (clamped to the ends), -1 when none
    const std::vector<double>& GetBreakX() const { return m_aBreakX; }
    // Water standing above the ground somewhere (a pond or reservoir over the ground).
    bool HasStandingWater() const { return m_bStandingWater; }
    // A complete load, or a stratum whose strength is back-calculated.
    bool HasLoads() const { return m_bLoads; }
    bool HasGyakuStratum() const { return m_bGyaku; }

private:
    std::vector<dvkcalc::CDPoint2> m_aGround;
    std::vector<dvkcalc::CDPoint2> m_aWater;
    std::vector<CCalcStratum> m_aStrata;
    std::vector<CCalcLoad> m_aLoads;

    bool m_bPrepared = false;
    std::vector<double> m_aBreakX;
    std::vector<Strip> m_aStrips;
    std::vector<dvkcalc::CStripLine> m_aLines;
    std::vector<Band> m_aBands;
    std::vector<double> m_aTanPhi;
    bool m_bStandingWater = false;
    bool m_bLoads = false;
    bool m_bGyaku = false;
};
