// Pile ranges: where restraining piles may stand on the slip surface.
//
// Method 7 (effective resistance): Ru at a slice boundary is the sum over the slices between the
// boundary and the toe of S - Fp·(T + Te) at the planned Fs Fp (the engine's GetFullRu); it is 0 at
// the toe and -Pr (form 0) at the head. The mass below a pile at x stands by itself at Fp where
// Ru(x) >= 0, so the range "Pr" is the stretch of positive Ru next to the toe, and the range "Pr07"
// the part of it where Ru comes near its greatest value (RangePr07).
//
// Method 8 (kick-up over the pile and sliding below it), for each pile position P on the surface:
// check 1 the surface from the head to P, then a line from P rising towards the toe to the ground;
// check 2 the surface from P to the toe, with a line from P rising towards the head to the ground;
// check 3 Pr of the whole surface at its own planned Fs.
#pragma once

#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

class CPlanPileRange {
public:
    using Point = CPlanGeometry::Point;
    // (x, Ru) at the slice boundaries, x ascending.
    using RuLine = std::vector<std::pair<double, double>>;
    struct SRange {
        double x1 = DVK_NODATA, x2 = DVK_NODATA; // x1 <= x2; both missing when there is no range
        bool IsValid() const { return IsValidValue(x1) && IsValidValue(x2); }
    };

    // The slices and Ru of a model at the planned Fs of the state (seismic: the seismic state).
    struct SProfile {
        double dFs = DVK_NODATA, dPr = DVK_NODATA;
        RuLine ru;
        int nToeDir = 1;                        // +1 the toe is the right end, -1 the left
        std::vector<std::vector<Point>> slices; // the outline of every slice, left to right
    };
    // False when the slices cannot be built or the state's Fs is missing.
    static bool Profile(const CCaseCalcModel& model, double planFs, bool seismic, SProfile& out);

    // Ru between boundaries, linear; missing outside the line.
    static double RuAt(const RuLine& ru, double x);
    // The range "Pr": walking from the toe, the first stretch where Ru > 0, from the zero before it
    // to the zero after it (or the head when Ru stays positive). Zeros by linear interpolation.
    static SRange RangePr(const RuLine& ru, int toeDir);
    // The range "Pr07". Rule: within the range "Pr", the contiguous stretch around the greatest Ru
    // where Ru >= 0.7·max Ru (ends by linear interpolation). Change the rule here only.
    static SRange RangePr07(const RuLine& ru, const SRange& pr);

    // Method 7 on the runner's model: Fs, Pr and both ranges into the block. Returns the text of why
    // nothing ran, empty on success.
    static QString RunTeikou(CTeikouData& d, const CPlanTrialRunner& runner);

    // The pile position of a trial value: mode 0 x, mode 1 the elevation on the toe side.
    static std::optional<Point> PilePoint(const CCalcSlipSurface& slip, int mode, double v);
    // Method 8: the trials of the block's current mode. Returns the text of why nothing ran.
    static QString RunKuihani(CKuihaniData& d, const CPlanTrialRunner& runner,
                              const CPlanTrialRunner::Progress& progress = {});
};
