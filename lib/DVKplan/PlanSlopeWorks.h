// Earthworks on the section: soil removal at the head (method 0), a counterweight fill at the toe
// (method 1) and a road with its cut and fill slopes (method 2). Each trial builds a profile of
// slope stages (1:n over one stage height, a berm of its width between stages, falling with the
// slope by its gradient), makes it the new ground of a private model copy (a fill becomes a stratum
// in front of the others, with the fill material), prolongs the slip surface through a fill that
// covers one of its exits and hands the model to the engine.
//
// "Downhill" is the direction the mass moves (towards the toe, the lower end of the slip surface).
#pragma once

#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

class CPlanSlopeWorks {
public:
    using Point = CPlanGeometry::Point;
    using Polyline = CPlanGeometry::Polyline;

    // One slope stage: gradient n (1:n), height, berm width and berm gradient (missing berm values
    // count as 0).
    struct SStage {
        double n = 0.0, h = 0.0, bermWidth = 0.0, bermGradient = 0.0;
    };

    // A soil-removal or fill profile with the geometry it actually used.
    struct SSlopeProfile {
        Polyline line;      // x increasing
        Point point;        // shoulder (fill: toe) point
        double width = 0.0; // base (fill: crest) width
    };

    // A road profile from the left to the right slope end.
    struct SRoadProfile {
        Polyline line;
        Point left, right;
    };

    // The parameter set with the value a trial of the mode varies: 0 base (crest) height, 1 base
    // (crest) width, 2 stage height, 3 gradient.
    static CSlopeWorksParam Varied(const CSlopeWorksParam& p, int mode, double v);
    // Whether the trials of the mode build from the base (crest) width: mode 1 always, the others by
    // the fixing choice.
    static bool WidthGiven(const CSlopeWorksParam& p, int mode) { return mode == 1 || p.m_nFix == 1; }

    // The cut profile. Point fixed: from the shoulder down stage by stage to the base height, then the
    // base level downhill to the ground (a shoulder under the ground is first prolonged uphill at 1:n).
    // Width given: the base ends downhill where its level meets the ground and reaches the width uphill;
    // the stages rise from there to the ground, where the shoulder is. nullopt when it cannot be built.
    static std::optional<SSlopeProfile> CutProfile(const Polyline& ground, const CSlopeWorksParam& p,
                                                   bool widthGiven, int downhill);
    // The fill profile, mirrored: from the toe up to the crest height, then the crest uphill to the
    // ground (a toe above the ground is first prolonged downhill); or the crest from where its level
    // meets the ground downhill by the width, the stages falling from there to the ground (the toe).
    static std::optional<SSlopeProfile> FillProfile(const Polyline& ground, const CSlopeWorksParam& p,
                                                    bool widthGiven, int downhill);
    // The road: the surface from the centre by the widths at the cross-falls; from each edge below the
    // ground the side's upward (cut) stages rise outward, from an edge above it the downward (fill)
    // stages fall, each record repeated by its count, until the ground; the last slope is prolonged
    // when the records run out. nullopt when a side has no stages of its kind or never meets the ground.
    static std::optional<SRoadProfile> RoadProfile(const Polyline& ground, const CKiriMoriData& d,
                                                   const CKiriMoriMode& m, double xc, double yc);

    // The ground with the profile in place of the ground between the profile's ends.
    static Polyline Splice(const Polyline& ground, const Polyline& profile);
    // The region between the ground before and after the works where the new ground is higher, as one
    // polygon over [x0, x1]; empty when it has no area.
    static Polyline FillPolygon(const Polyline& before, const Polyline& after, double x0, double x1);

    // Puts the new ground into the model: the water line is held at the new ground, a fill region
    // becomes a stratum of the material in front of the others, and the slip surface is prolonged
    // through the fill where the fill covers one of its exits (fill may be null: no fill). False when
    // the slip surface cannot be prolonged.
    static bool Apply(CCaseCalcModel& model, const Polyline& newGround, const CFillWorks* fill, int toeType,
                      int headType);

    // +1 when the mass moves towards +x (the toe is the right end of the slip surface), else -1. A
    // circle's ends are where it leaves the model's ground.
    static int Downhill(const CCaseCalcModel& model);

    // How a slip surface is prolonged from an exit that new ground covers, at the toe [0] and at the
    // head [1]: method 0 along the surface's own direction, 1 at the given angle from the horizontal,
    // 2 at the passive-wedge angle 45° - phi/2 of the fill, 3 at the given angle from the surface's
    // direction; the strength type of the prolongation (-1: that of the surface's end).
    struct SExtension {
        std::array<int, 2> method{0, 0};
        std::array<double, 2> angle{DVK_NODATA, DVK_NODATA};
        std::array<int, 2> strengthType{2, 2};
        double fillPhi = DVK_NODATA;
    };
    // The fill's toe and head treatment with the strength types CheckFill gave.
    static SExtension FillExtension(const CFillWorks& fill, int toeType, int headType);
    // The surface's own prolongation settings (those the engine uses for a drawn surface whose end
    // lies below the ground), for the toe on the side toe (+1 right, -1 left).
    static SExtension OwnExtension(const CCalcSlipSurface& slip, int toe);
    // Prolongs the slip surface of the model from each exit that the ground `after` covers, in a
    // straight line to that ground; a circle first becomes the arc between its exits on the ground
    // `before`. A surface whose exits stay free is left as it is. False when an exit cannot be
    // prolonged (the line would not rise out of the surface or never meets the ground).
    static bool ExtendThroughFill(CCaseCalcModel& model, const Polyline& before, const Polyline& after,
                                  const SExtension& ext, int toe);

    // The text of why a fill's material or slip-surface treatment cannot be used; empty when usable.
    // toeType and headType get the strength types of the extensions (2 the stratum values, 4/5 own).
    static QString CheckFill(const CFillWorks& fill, const CCalcSlipSurface& slip, int& toeType,
                             int& headType);

    // Runs the trials of the block's current mode into its result list. Returns the text of why
    // nothing ran, empty on success (the block is unchanged unless it succeeded).
    static QString Run(CHaidoData& d, const CPlanTrialRunner& runner,
                       const CPlanTrialRunner::Progress& progress = {});
    static QString Run(CMoridoData& d, const CPlanTrialRunner& runner,
                       const CPlanTrialRunner::Progress& progress = {});
    static QString Run(CKiriMoriData& d, const CPlanTrialRunner& runner,
                       const CPlanTrialRunner::Progress& progress = {});

    // The new ground and the fill body (empty for a cut) of a stored trial row, rebuilt for showing it;
    // false when the row is null or cannot be rebuilt.
    static bool SlopeTrial(const CCaseCalcModel& base, const CSlopeWorksData& d, bool fill, int row,
                           Polyline& newGround, Polyline& body);
    static bool RoadTrial(const CCaseCalcModel& base, const CKiriMoriData& d, int row, Polyline& newGround,
                          Polyline& body);

    // The refusals of calculation kind 3 (the R/a correction needs a slip surface the works may not
    // leave): method 1 and method 2; empty for the other methods.
    static QString KindRefusal(int method);
};
