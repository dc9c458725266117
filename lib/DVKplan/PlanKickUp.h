// Kick-up of the slip surface (method 4): the toe end of the slip surface leaves the surface at a
// point K and rises in a straight line to the ground, at the angle omega either from the horizontal
// or from the surface's tangent at K, rising in the direction of movement. By default omega is the
// passive-wedge angle 45° - phi/2 of the stratum above K.
#pragma once

#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <optional>
#include <vector>

class CPlanKickUp {
public:
    using Point = CPlanGeometry::Point;

    // +1 when the toe is the right end of the slip surface (the lower of its two ends), else -1.
    static int ToeDirection(const CCalcSlipSurface& slip);
    // The point of the surface at elevation y on the toe side of its lowest point.
    static std::optional<Point> PointAtElevation(const CCalcSlipSurface& slip, double y);
    // The surface's inclination at x, rising towards the toe (radians).
    static double TangentAngle(const CCalcSlipSurface& slip, double x);
    // phi (degrees) of the stratum just above p, missing when none.
    static double StratumPhi(const CCalcSection& section, Point p);
    // The passive-wedge angle 45° - phi/2 (degrees).
    static double DefaultAngle(double phiDeg) { return 45.0 - phiDeg / 2.0; }
    // A specified-strength slot (type 5, else 4) that neither the surface nor `taken` uses, for a
    // segment's own strength; 0 when there is none.
    static int FreeSpecifiedType(const CCalcSlipSurface& slip, int taken = 0);

    // Replaces the surface beyond K (on the toe side) by the straight line from K at omega (degrees,
    // from the horizontal, rising towards the toe) to the ground, with the given strength type.
    // uphill: the surface on the head side of K is replaced instead, the line rising towards the head.
    // False when K is not on the surface, omega is not between 0 and 90 degrees or the line does not
    // meet the ground.
    static bool KickUp(CCaseCalcModel& model, Point k, double omegaDeg, int strengthType,
                       bool uphill = false) {
        return KickUpRefusal(model, k, omegaDeg, strengthType, uphill).isEmpty();
    }
    // The same; empty when done, else why not (a text for the trial's row).
    static QString KickUpRefusal(CCaseCalcModel& model, Point k, double omegaDeg, int strengthType,
                                 bool uphill = false);

    // Whether the kick-up part of the block's current mode takes the strength of the strata: the
    // strength query answers that no own strength is set. The trials then use the stratum above K
    // whatever c and phi the block holds, so the reports show StratumStrengthText() for c, phi and
    // tan phi.
    static bool UsesStratumStrength(const CHaneageData& d);
    static QString StratumStrengthText() { return QStringLiteral("地層値"); }

    // Runs the trials of the block's current mode into its result list, with why each null trial
    // could not be built (CHaneageMode::m_aNullReason). Returns the text of why nothing ran, empty on
    // success.
    static QString Run(CHaneageData& d, const CPlanTrialRunner& runner,
                       const CPlanTrialRunner::Progress& progress = {});
    // The slip surface of a trial of the block's current mode (row i of its results) on the runner's
    // model, as a polyline for drawing (arcs in short chords); empty for a null or missing trial.
    static std::vector<QPointF> TrialSurface(const CHaneageData& d, const CPlanTrialRunner& runner, int i);
};
