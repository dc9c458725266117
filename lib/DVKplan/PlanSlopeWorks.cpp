/*
 * Works out how removing soil, adding a counterweight fill or building a road changes the ground
 * of a calculation model, and what that does to its stability. A run checks its parameters, builds
 * one profile per trial value, and merges each profile with the ground before the trial runner
 * starts. The runner then has Apply put the trial's ground into a model, which for a fill also
 * adds the fill stratum and prolongs the buried slip surface. Trials whose geometry cannot be
 * built stay in the result list as null rows, so row numbers keep matching the trial values.
 * SlopeTrial and RoadTrial later rebuild the shape of a stored row from its values and the current
 * parameters. Most steps take the ground to run with x increasing.
 */
#include "PlanSlopeWorks.h"

#include "PlanKickUp.h"

#include <algorithm>
#include <cmath>
#include <functional>

using Point = CPlanSlopeWorks::Point;
using Polyline = CPlanSlopeWorks::Polyline;
using SStage = CPlanSlopeWorks::SStage;

namespace {

constexpr double kEps = 1e-9;
constexpr double kDeg = M_PI / 180.0;
// More stages than any section needs: a walk that never ends is refused.
constexpr int kMaxStages = 10000;

// Optional inputs left unset count as 0: a stage without a berm width gets no berm, and a road
// side without a gradient is level.
double OrZero(double v) {
    return IsValidValue(v) ? v : 0.0;
}

// Walks slope stages from p horizontally towards sx (+1 or -1), rising (sy = +1) or falling (-1);
// a berm follows each slope and falls with it by its gradient. With a limit elevation the walk ends
// there (the last slope or berm cut short) and passes over the ground; without one it ends at the
// first crossing with the ground: the stages repeat (repeat) or the last slope is prolonged. Returns
// the points after p; nullopt when the ground is never met (or the walk leaves the ground's range).
std::optional<Polyline> Walk(Point p, int sx, int sy, const std::vector<SStage>& stages, bool repeat,
                             const Polyline& ground, std::optional<double> limitY) {
    // At least one stage is needed below, where the index is taken modulo the number of stages and
    // the last stage is prolonged.
    if (stages.empty() || ground.size() < 2)
        return std::nullopt;
    Polyline out;
    // 0 go on, 1 the ground is met, 2 the walk left the ground's range
    auto segment = [&](double dx, double dy) {
        // Without a limit the ground is looked for along the segment's direction, and a hit counts
        // only within the segment's own length. With gradient 1.5 and height 2 the segment is (3,
        // 2), about 3.606 long, so a hit 2 away ends the walk there, while one 5 away is left to a
        // later segment. The 1e-12 keeps a hit exactly at the segment's end.
        if (!limitY) {
            const auto hit = CPlanGeometry::Extend(p, dx, dy, ground);
            if (hit && std::hypot(hit->x - p.x, hit->y - p.y) <= std::hypot(dx, dy) + 1e-12) {
                p = *hit;
                out.push_back(p);
                return 1;
            }
        }
        p = {p.x + dx, p.y + dy};
        out.push_back(p);
        return !limitY && (p.x < ground.front().x || p.x > ground.back().x) ? 2 : 0;
    };
    // how far the limit lies ahead of p
    auto room = [&] { return sy > 0 ? *limitY - p.y : p.y - *limitY; };
    // Must follow a segment, as it changes the last point pushed. Setting that point's height to
    // exactly the limit removes the rounding left by the steps, so the level that continues from
    // it is truly horizontal.
    auto atLimit = [&] {
        if (!limitY || room() > kEps)
            return false;
        out.back().y = p.y = *limitY;
        return true;
    };
    for (size_t k = 0; k < static_cast<size_t>(kMaxStages); ++k) {
        // The listed stages are used up and may not repeat: from the end of the last berm the last
        // slope's gradient goes on in one straight line to the ground, with no further berm. The
        // gradient is the horizontal run per unit of height, hence the direction (n, 1) with its
        // signs.
        if (k >= stages.size() && !repeat) {
            const SStage& last = stages.back();
            const auto hit = CPlanGeometry::Extend(p, sx * last.n, sy, ground);
            if (!hit)
                return std::nullopt;
            out.push_back(*hit);
            return out;
        }
        const SStage& s = stages[k % stages.size()];
        double h = s.h;
        // A walk that starts at the limit returns an empty line, not nullopt: there is nothing to
        // build, but it is no failure. Otherwise the stage is cut to the height left, so 5 high
        // stages over a drop of 7 give heights of 5 and 2.
        if (limitY) {
            if (room() <= kEps)
                return out;
            h = std::min(h, room());
        }
        int r = segment(sx * s.n * h, sy * h);
        if (r == 1)
            return out;
        if (r == 2)
            return std::nullopt;
        if (atLimit())
            return out;
        if (s.bermWidth > 0.0) {
            double bx = s.bermWidth, by = s.bermGradient * s.bermWidth;
            // With 0.1 of height left, a berm 3 wide at gradient 0.05 would change height by 0.15,
            // so it is shortened to 0.1 / 0.05 = 2 wide. The gradient cannot be zero here, because
            // room() is above kEps after atLimit returned false and by exceeds it.
            if (limitY && by > room()) { // the berm ends at the limit
                by = room();
                bx = by / s.bermGradient;
            }
            r = segment(sx * bx, sy * by);
            if (r == 1)
                return out;
            if (r == 2)
                return std::nullopt;
            if (atLimit())
                return out;
        }
    }
    return std::nullopt;
}

// Walking along the ground towards dir: the first place where the ground passes the level y, rising
// to it (rising) or falling to it.
std::optional<Point> LevelCrossing(const Polyline& ground, double y, int dir, bool rising) {
    // The search starts from the end of the ground that lies behind the walker, so for dir = -1
    // the ground is reversed and the rightmost crossing of the wanted kind is found first.
    Polyline g = ground;
    if (dir < 0)
        std::reverse(g.begin(), g.end());
    for (size_t i = 1; i < g.size(); ++i) {
        const Point a = g[i - 1], b = g[i];
        // The start must lie strictly on one side of the level, while the end may lie on it, so a
        // vertex at the level is counted once and a horizontal stretch at the level never divides
        // by zero. Falling from (0, 10) to (10, 5), the level 8 is passed at x = 10 * 2 / 5 = 4.
        const bool passes = rising ? (a.y < y && b.y >= y) : (a.y > y && b.y <= y);
        if (passes)
            return Point{a.x + (b.x - a.x) * (a.y - y) / (a.y - b.y), y};
    }
    return std::nullopt;
}

// The line is turned round by comparing its two ends and is not sorted, so vertical faces keep the
// order of their points. A line that doubles back stays that way, which is why RoadProfile checks
// the order again afterwards.
Polyline Ascending(Polyline line) {
    if (line.size() > 1 && line.front().x > line.back().x)
        std::reverse(line.begin(), line.end());
    // repeated points (a road of zero width on one side) say nothing
    line.erase(std::unique(line.begin(), line.end(),
                           [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }),
               line.end());
    return line;
}

SStage StageOf(const CSlopeWorksParam& p) {
    return {p.m_dGradient, p.m_dHeight, OrZero(p.m_dBermWidth), OrZero(p.m_dBermGradient)};
}

// The direction (unit) of the surface at one of its ends, pointing out of the surface.
Point OutwardTangent(const CCalcSlipPiece& pc, bool rightEnd) {
    // For an arc the tangent is the radius turned by 90 degrees, which points right on the lower
    // half of the circle, so the left end takes it negated. With the centre at (0, 10) and radius
    // 10, the right end (6, 2) gives (0.8, 0.6) and the left end (-6, 2) gives (-0.8, 0.6), both
    // rising outwards. A straight piece is taken to run from p1 on the left to p2 on the right.
    double dx, dy;
    if (pc.bArc) {
        const Point q = rightEnd ? pc.p2 : pc.p1;
        dx = -(q.y - pc.dYc);
        dy = q.x - pc.dXc;
    } else {
        dx = pc.p2.x - pc.p1.x;
        dy = pc.p2.y - pc.p1.y;
    }
    const double n = std::hypot(dx, dy);
    return rightEnd ? Point{dx / n, dy / n} : Point{-dx / n, -dy / n};
}

// The direction of the slip-surface extension at an end: 0 the surface's own direction, 1 the given angle
// from the horizontal, 2 the passive-wedge angle 45° - phi/2 of the fill, 3 the given angle from the
// surface's direction; every angle rises away from the surface.
Point ExtensionDirection(int method, double angleDeg, double fillPhi, Point tangent, int outward) {
    // Angles are measured on the outward side at both ends: fabs makes the tangent's angle the
    // same for left and right, and outward puts the sign back at the end. For method 3, a tangent
    // of (0.8, 0.6) lies at 36.87 degrees, so a given angle of 10 makes 46.87 degrees. Method 0
    // uses the tangent as it is, even where it does not rise, and leaves that check to the caller.
    double omega;
    switch (method) {
    case 0:
        return tangent;
    case 2:
        omega = CPlanKickUp::DefaultAngle(fillPhi);
        break;
    case 3:
        omega = std::atan2(tangent.y, std::fabs(tangent.x)) / kDeg + angleDeg;
        break;
    default:
        omega = angleDeg;
        break;
    }
    return {outward * std::cos(omega * kDeg), std::sin(omega * kDeg)};
}

// The circle's crossings with the ground, x increasing.
std::vector<double> CircleCrossings(const CCalcSlipPiece& c, const Polyline& ground) {
    // Each ground segment is put into the circle's equation as a + t * (b - a), and the roots with
    // t from 0 to 1 are kept. Crossings above the centre are dropped, since the slip surface is
    // the lower half. A segment of no length has A = 0 and is skipped before the division. A
    // crossing on a vertex can be found from both neighbouring segments; the callers use just the
    // first and last values.
    std::vector<double> xs;
    for (size_t i = 1; i < ground.size(); ++i) {
        const Point a = ground[i - 1], b = ground[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double fx = a.x - c.dXc, fy = a.y - c.dYc;
        const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - c.dR * c.dR;
        const double disc = B * B - 4 * A * C;
        if (A <= 0.0 || disc < 0.0)
            continue;
        for (double t : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)})
            if (t >= 0.0 && t <= 1.0 && a.y + t * dy <= c.dYc)
                xs.push_back(a.x + t * dx);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

// Gives the side of the toe: 1 right, -1 left. A trial circle has no ends of its own, so its
// outermost crossings with the ground are compared and the lower one is the toe, with equal
// heights counting as right. A circle with fewer than two crossings, like any other surface, is
// left to ToeDirection. The answer depends on the model's present ground, so it has to be asked
// for before the works change it.
int CPlanSlopeWorks::Downhill(const CCaseCalcModel& model) {
    if (model.slip.IsSingleArc()) {
        const CCalcSlipPiece& c = model.slip.GetPiece(0);
        const std::vector<double> xs = CircleCrossings(c, model.section.GetGround());
        if (xs.size() >= 2)
            return c.YAt(xs.back()) <= c.YAt(xs.front()) ? 1 : -1;
    }
    return CPlanKickUp::ToeDirection(model.slip);
}

// In each pair index 0 is the toe and index 1 the head, the order ExtendThroughFill reads them in.
// The fill's friction angle serves method 2 alone.
CPlanSlopeWorks::SExtension CPlanSlopeWorks::FillExtension(const CFillWorks& fill, int toeType,
                                                           int headType) {
    SExtension e;
    e.method = {fill.m_nToeMethod, fill.m_nHeadMethod};
    e.angle = {fill.m_dToeAngle, fill.m_dHeadAngle};
    e.strengthType = {toeType, headType};
    e.fillPhi = fill.m_material.m_dPhi;
    return e;
}

// The surface keeps its stretch settings by side, tail for the left end and head for the right, so
// they are swapped into toe and head order by where the toe lies. With the toe on the right, the
// toe entries come from the head settings. Method 2 never results from the mapping, so fillPhi is
// left unset.
CPlanSlopeWorks::SExtension CPlanSlopeWorks::OwnExtension(const CCalcSlipSurface& slip, int toe) {
    // the engine's stretch types: 0, 1 along the end's direction, 2 at an angle from the horizontal,
    // 3 at an angle from the end's direction
    const auto method = [](int type) { return type == 2 ? 1 : type == 3 ? 3 : 0; };
    const bool toeRight = toe > 0;
    SExtension e;
    e.method = {method(toeRight ? slip.m_nStretchTypeHead : slip.m_nStretchTypeTail),
                method(toeRight ? slip.m_nStretchTypeTail : slip.m_nStretchTypeHead)};
    e.angle = {toeRight ? slip.m_dStretchAngleHead : slip.m_dStretchAngleTail,
               toeRight ? slip.m_dStretchAngleTail : slip.m_dStretchAngleHead};
    e.strengthType = {toeRight ? slip.m_nStretchStrengthHead : slip.m_nStretchStrengthTail,
                      toeRight ? slip.m_nStretchStrengthTail : slip.m_nStretchStrengthHead};
    return e;
}

// Prolongs each end that the new ground has buried in a straight line up to that ground. The
// model's slip surface is replaced only at the very end, so a false return leaves it as it was.
// False means that a trial circle does not cross the old ground twice, or that an extension does
// not rise outwards or finds no ground.
bool CPlanSlopeWorks::ExtendThroughFill(CCaseCalcModel& model, const Polyline& before, const Polyline& after,
                                        const SExtension& ext, int toe) {
    const CCalcSlipSurface& slip = model.slip;
    if (slip.IsEmpty())
        return false;
    CCalcSlipSurface s = slip;
    if (slip.IsSingleArc()) { // a trial circle: the arc between its exits on the ground before the works
        const CCalcSlipPiece& c = slip.GetPiece(0);
        const std::vector<double> xs = CircleCrossings(c, before);
        if (xs.size() < 2)
            return false;
        s.Clear();
        s.AddArc({xs.front(), c.YAt(xs.front())}, {xs.back(), c.YAt(xs.back())}, c.dXc, c.dYc, c.dR,
                 c.nStrengthType);
    }
    const Point ends[2] = {s.GetPiece(0).p1, s.GetPiece(s.GetPieceCount() - 1).p2};
    std::optional<Point> hit[2];
    int type[2] = {2, 2};
    bool any = false;
    for (int side = 0; side < 2; ++side) { // 0 left, 1 right
        const Point e = ends[side];
        // An end on or above the new ground, or outside its range, needs no extension. This is
        // decided for each end alone, so a fill at the toe leaves the head untouched.
        const auto y = CPlanGeometry::YAt(after, e.x);
        if (!y || *y <= e.y + kEps)
            continue;
        const size_t end = (side == 1) == (toe > 0) ? 0 : 1; // 0 the toe, 1 the head
        const CCalcSlipPiece& piece = side ? s.GetPiece(s.GetPieceCount() - 1) : s.GetPiece(0);
        const Point t = OutwardTangent(piece, side == 1);
        const Point dir = ExtensionDirection(ext.method[end], ext.angle[end], ext.fillPhi, t, side ? 1 : -1);
        if (!(dir.y > 0.0) || (side ? dir.x <= 0.0 : dir.x >= 0.0))
            return false; // the extension must rise out of the surface
        hit[side] = CPlanGeometry::Extend(e, dir.x, dir.y, after);
        if (!hit[side])
            return false;
        // A negative strength type stands for none given: the extension then takes the strength
        // type of the piece it continues.
        type[side] = ext.strengthType[end] >= 0 ? ext.strengthType[end] : piece.nStrengthType;
        any = true;
    }
    // With neither end buried the surface stays exactly as it was, and a trial circle remains a
    // single whole arc instead of being cut at its exits.
    if (!any)
        return true;
    CCalcSlipSurface out;
    // Pieces are stored from left to right, so the left extension goes in before the copied pieces
    // and runs from the ground down to the old end, and the right one follows them running
    // upwards.
    if (hit[0])
        out.AddLine(*hit[0], ends[0], type[0]);
    for (int i = 0; i < s.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = s.GetPiece(i);
        if (p.bArc)
            out.AddArc(p.p1, p.p2, p.dXc, p.dYc, p.dR, p.nStrengthType);
        else
            out.AddLine(p.p1, p.p2, p.nStrengthType);
    }
    if (hit[1])
        out.AddLine(ends[1], *hit[1], type[1]);
    // The rebuilt surface starts with none of the old one's settings, so the stretch settings are
    // carried over by hand; a later OwnExtension on this model reads them.
    out.m_nStretchTypeTail = slip.m_nStretchTypeTail;
    out.m_nStretchTypeHead = slip.m_nStretchTypeHead;
    out.m_dStretchAngleTail = slip.m_dStretchAngleTail;
    out.m_dStretchAngleHead = slip.m_dStretchAngleHead;
    out.m_nStretchStrengthTail = slip.m_nStretchStrengthTail;
    out.m_nStretchStrengthHead = slip.m_nStretchStrengthHead;
    model.slip = std::move(out);
    return true;
}

namespace {

// The trial rows of precomputed geometries: trial i is built by build(i, model).
bool RunIndexed(size_t count, const std::function<bool(size_t, CCaseCalcModel&)>& build,
                const CPlanTrialRunner& runner, const CPlanTrialRunner::Progress& progress,
                std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>>& rows) {
    // The runner varies a double, so the trial's index is passed as its value. Whole numbers of
    // this size are exact in a double, so the cast gives back the same index, and rows[i] belongs
    // to the geometry built for trial i.
    std::vector<double> index(count);
    for (size_t i = 0; i < count; ++i)
        index[i] = static_cast<double>(i);
    return runner.RunValues(
        index, [&](double v, CCaseCalcModel& m) { return build(static_cast<size_t>(v), m); }, rows, progress);
}

// The refusal of a parameter set: what the mode's construction needs besides the varied value.
QString CheckSlopeParam(const CSlopeWorksParam& p, int mode, bool fill) {
    // The modes vary base height (0), base width (1), slope height (2) and gradient (3). The
    // varied quantity is judged by the lower end of its range and the others by their own value. A
    // range from 0 is therefore accepted for the gradient, which gives a vertical face, but
    // refused for the height, which must be positive.
    const bool widthGiven = CPlanSlopeWorks::WidthGiven(p, mode);
    const QString range = CPlanTrialRunner::RangeError(p.m_dMin, p.m_dMax, p.m_dStep);
    if (!range.isEmpty())
        return range;
    if ((mode == 3 ? p.m_dMin : p.m_dGradient) < 0.0 || (mode != 3 && !IsValidValue(p.m_dGradient)))
        return QStringLiteral("法勾配には0以上の値を入力してください。");
    if ((mode == 2 ? p.m_dMin : p.m_dHeight) <= 0.0 || (mode != 2 && !IsValidValue(p.m_dHeight)))
        return QStringLiteral("法高には正の値を入力してください。");
    if (mode != 0 && !IsValidValue(p.m_dBaseHeight))
        return fill ? QStringLiteral("天端高を入力してください。")
                    : QStringLiteral("基面高を入力してください。");
    if (widthGiven &&
        ((mode == 1 ? p.m_dMin : p.m_dBaseWidth) < 0.0 || (mode != 1 && !IsValidValue(p.m_dBaseWidth))))
        return fill ? QStringLiteral("天端幅には0以上の値を入力してください。")
                    : QStringLiteral("基面幅には0以上の値を入力してください。");
    // Without a given width the slope is fixed by its point, so both coordinates are needed; with
    // a width its place follows from where the level meets the ground.
    if (!widthGiven && (!IsValidValue(p.m_dPointX) || !IsValidValue(p.m_dPointY)))
        return fill ? QStringLiteral("法尻の座標を入力してください。")
                    : QStringLiteral("法肩の座標を入力してください。");
    return {};
}

// The fill material as a stratum.
CCalcStratum FillStratum(const CFillMaterial& m) {
    CCalcStratum s;
    s.strName = m.m_strName;
    s.strSoilName = m.m_strSoilName;
    s.dGammaT = m.m_dGammaT;
    // A fill without a saturated unit weight uses its ordinary one.
    s.dGammaSat = IsValidValue(m.m_dGammaSat) ? m.m_dGammaSat : m.m_dGammaT;
    s.dC = m.m_dC;
    s.dPhi = m.m_dPhi;
    return s;
}

// Strength types from 4 upwards refer to the specified strengths in the parameters, so type 5
// writes entry 1. The types come from CheckFill, which gives 2 to an end without a strength of its
// own, and such an end writes nothing here.
void SetOwnStrengths(CCaseCalcModel& model, const CFillWorks& fill, int toeType, int headType) {
    double c, phi;
    if (toeType >= 4 && fill.GetMattanKyoudo(c, phi)) {
        model.params.dSpecC[toeType - 4] = c;
        model.params.dSpecPhi[toeType - 4] = phi;
    }
    if (headType >= 4 && fill.GetToubuKyoudo(c, phi)) {
        model.params.dSpecC[headType - 4] = c;
        model.params.dSpecPhi[headType - 4] = phi;
    }
}

} // namespace

// Works on a copy, so the entered parameters stay as they are for the next trial. The mode numbers
// must agree with those in CheckSlopeParam.
CSlopeWorksParam CPlanSlopeWorks::Varied(const CSlopeWorksParam& p, int mode, double v) {
    CSlopeWorksParam q = p;
    switch (mode) {
    case 0:
        q.m_dBaseHeight = v;
        break;
    case 1:
        q.m_dBaseWidth = v;
        break;
    case 2:
        q.m_dHeight = v;
        break;
    default:
        q.m_dGradient = v;
        break;
    }
    return q;
}

namespace {

// A cut (s = +1) or fill (s = -1) profile: the stages walk from the point towards the works' level
// (down towards the base for a cut, up towards the crest for a fill) and the level goes on away from
// the slope until the ground; or, with the width given, the level starts where it meets the ground,
// reaches the width towards the slope and the stages walk from there to the ground.
std::optional<CPlanSlopeWorks::SSlopeProfile> SlopeProfile(const Polyline& ground, const CSlopeWorksParam& p,
                                                           bool widthGiven, int downhill, int s) {
    const double level = p.m_dBaseHeight;
    if (ground.size() < 2 || !IsValidValue(level) || !(p.m_dGradient >= 0.0) || !(p.m_dHeight > 0.0))
        return std::nullopt;
    const std::vector<SStage> stage{StageOf(p)};
    // The sign s lets one routine serve both works, as height comparisons are multiplied by it.
    // With the downhill side on the right, a cut has sd = +1 and goes from its shoulder rightwards
    // and down to the base, while a fill has sd = -1 and goes from its toe leftwards and up to the
    // crest.
    const int sd = (downhill > 0 ? 1 : -1) * s; // the direction the stages fall in
    CPlanSlopeWorks::SSlopeProfile out;
    if (!widthGiven) {
        const Point pt{p.m_dPointX, p.m_dPointY};
        // A cut's shoulder may not lie under the base, nor a fill's toe above the crest, since the
        // stages could then never reach the level.
        if (!IsValidValue(pt.x) || !IsValidValue(pt.y) || s * (pt.y - level) < -kEps)
            return std::nullopt;
        // For a cut from (0, 20) to level 13 with height 5, gradient 1 and a flat berm of 1.5, the
        // walk gives (5, 15), (6.5, 15) and (8.5, 13): the second stage is cut to the 2 that
        // remain.
        const auto walk = Walk(pt, sd, -s, stage, true, ground, level);
        if (!walk)
            return std::nullopt;
        Polyline line{pt};
        line.insert(line.end(), walk->begin(), walk->end());
        const Point end = line.back();
        const auto gEnd = CPlanGeometry::YAt(ground, end.x);
        if (!gEnd)
            return std::nullopt;
        out.width = 0.0;
        // Where the slope ends under the ground (cut) or above it (fill), the level runs on in the
        // same direction until it meets the ground, and that length is the resulting width.
        // Otherwise the level has no length and the width stays 0.
        if (s * (*gEnd - level) > kEps) { // the level goes on until it leaves (meets) the ground
            const auto hit = CPlanGeometry::Extend(end, sd, 0.0, ground);
            if (!hit)
                return std::nullopt;
            line.push_back(*hit);
            out.width = std::fabs(hit->x - end.x);
        }
        out.point = pt;
        // The slope is prolonged backwards with its own gradient, upwards for a cut and downwards
        // for a fill, and the point reported becomes the place where it meets the ground, not the
        // point entered.
        const auto gPt = CPlanGeometry::YAt(ground, pt.x);
        if (gPt &&
            s * (*gPt - pt.y) > kEps) { // a shoulder under (a toe above) the ground: the slope goes on to it
            const auto top = CPlanGeometry::Extend(pt, -sd * p.m_dGradient, s, ground);
            if (!top)
                return std::nullopt;
            line.insert(line.begin(), *top);
            out.point = *top;
        }
        out.line = Ascending(std::move(line));
        return out;
    }
    const double b = p.m_dBaseWidth;
    if (!(b >= 0.0))
        return std::nullopt;
    // A cut looks for the ground falling to the base on the way downhill, a fill for the ground
    // rising to the crest on the way uphill. For a cut falling to the right whose base meets the
    // ground at x = 40, a width of 5 puts the foot of the slope at x = 35, and the stages climb
    // leftwards from there.
    const auto meet = LevelCrossing(ground, level, sd, s < 0);
    if (!meet)
        return std::nullopt;
    const Point start{meet->x - sd * b, level};
    const auto walk = Walk(start, -sd, s, stage, true, ground, std::nullopt);
    if (!walk)
        return std::nullopt;
    // The walk had no limit, so its last point lies on the ground and is the shoulder of a cut or
    // the toe of a fill. With a width of 0 the first two points coincide and Ascending drops one
    // of them.
    Polyline line{*meet, start};
    line.insert(line.end(), walk->begin(), walk->end());
    out.point = line.back();
    out.width = b;
    out.line = Ascending(std::move(line));
    return out;
}

} // namespace

std::optional<CPlanSlopeWorks::SSlopeProfile> CPlanSlopeWorks::CutProfile(const Polyline& ground,
                                                                          const CSlopeWorksParam& p,
                                                                          bool widthGiven, int downhill) {
    return SlopeProfile(ground, p, widthGiven, downhill, 1);
}

std::optional<CPlanSlopeWorks::SSlopeProfile> CPlanSlopeWorks::FillProfile(const Polyline& ground,
                                                                           const CSlopeWorksParam& p,
                                                                           bool widthGiven, int downhill) {
    return SlopeProfile(ground, p, widthGiven, downhill, -1);
}

std::optional<CPlanSlopeWorks::SRoadProfile> CPlanSlopeWorks::RoadProfile(const Polyline& ground,
                                                                          const CKiriMoriData& d,
                                                                          const CKiriMoriMode& m, double xc,
                                                                          double yc) {
    if (ground.size() < 2 || !IsValidValue(xc) || !IsValidValue(yc) || !(m.m_dLeftWidth >= 0.0) ||
        !(m.m_dRightWidth >= 0.0))
        return std::nullopt;
    const Point centre{xc, yc};
    // A positive gradient falls outwards from the centre on both sides: a width of 4 at 0.02 puts
    // the edge 0.08 below the centre.
    const Point edge[2] = {{xc - m.m_dLeftWidth, yc - OrZero(m.m_dLeftGradient) * m.m_dLeftWidth},
                           {xc + m.m_dRightWidth, yc - OrZero(m.m_dRightGradient) * m.m_dRightWidth}};
    // the records of each side, in order: left 1-3 and 7-9, right 4-6 and 10-12
    static constexpr int kSide[2][6] = {{0, 1, 2, 6, 7, 8}, {3, 4, 5, 9, 10, 11}};
    Polyline side[2];
    for (int s = 0; s < 2; ++s) {
        const auto g = CPlanGeometry::YAt(ground, edge[s].x);
        if (!g)
            return std::nullopt;
        if (std::fabs(*g - edge[s].y) <= kEps)
            continue; // the edge lies on the ground: no slope
        // Each side decides for itself whether it is cut or filled, by the ground at its edge, so
        // one trial can have a cut on the left and a fill on the right.
        const bool cut = *g > edge[s].y;
        std::vector<SStage> stages;
        for (int r : kSide[s]) {
            const CKiriMoriStage& st = d.m_stage[static_cast<size_t>(r)];
            // Records for the other kind of slope, and those without a usable gradient or height,
            // are passed over. If none is left, the walk has no stages and the whole trial has no
            // profile.
            if ((st.m_nDirection == 0) != cut || !(st.m_dGradient >= 0.0) || !(st.m_dHeight > 0.0))
                continue;
            // INT_MIN marks a repeat count that was not entered; it counts as 1, as do zero and
            // negative counts.
            const int times = st.m_nRepeat == INT_MIN ? 1 : std::max(1, st.m_nRepeat);
            for (int k = 0; k < times && stages.size() < static_cast<size_t>(kMaxStages); ++k)
                stages.push_back(
                    {st.m_dGradient, st.m_dHeight, OrZero(st.m_dBermWidth), OrZero(st.m_dBermGradient)});
        }
        const auto walk = Walk(edge[s], s == 0 ? -1 : 1, cut ? 1 : -1, stages, false, ground, std::nullopt);
        if (!walk)
            return std::nullopt;
        side[s] = *walk;
    }
    SRoadProfile out;
    // The left walk ran outwards from the edge, so it is reversed to make one line from left to
    // right through both edges and the centre. The outer ends are where each side meets the
    // ground, or the road's edge if that already lies on it.
    Polyline line(side[0].rbegin(), side[0].rend());
    line.insert(line.end(), {edge[0], centre, edge[1]});
    line.insert(line.end(), side[1].begin(), side[1].end());
    out.left = line.front();
    out.right = line.back();
    out.line = Ascending(std::move(line));
    for (size_t i = 1; i < out.line.size(); ++i)
        if (out.line[i].x < out.line[i - 1].x)
            return std::nullopt; // the two sides overlap
    return out;
}

// Replaces the ground between the profile's ends, cut and filled parts alike, where an envelope
// would keep just one of the two. Both lines must have x increasing. Ground points at exactly the
// x of an end are dropped in favour of the profile's own point.
Polyline CPlanSlopeWorks::Splice(const Polyline& ground, const Polyline& profile) {
    if (profile.empty())
        return ground;
    Polyline out;
    for (const Point& p : ground)
        if (p.x < profile.front().x)
            out.push_back(p);
    out.insert(out.end(), profile.begin(), profile.end());
    for (const Point& p : ground)
        if (p.x > profile.back().x)
            out.push_back(p);
    return out;
}

Polyline CPlanSlopeWorks::FillPolygon(const Polyline& before, const Polyline& after, double x0, double x1) {
    const Polyline top = CPlanGeometry::UpperEnvelope(before, after);
    // the polygon spans the vertices where the works lie above the ground (the crossings are
    // vertices of the envelope), so that it has no slivers along the ground beyond them
    size_t first = top.size(), last = 0;
    // On level ground at 0 with works through (3, 0), (5, 2) and (7, 0), the vertex at x = 5 alone
    // lies above the ground, so first and last both point to it. Its neighbours on the envelope
    // then give the span from 3 to 7.
    for (size_t i = 0; i < top.size(); ++i) {
        const auto y = CPlanGeometry::YAt(before, top[i].x);
        if (top[i].x >= x0 && top[i].x <= x1 && y && top[i].y > *y + kEps) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == top.size())
        return {};
    const double xa = std::max(x0, top[first > 0 ? first - 1 : first].x);
    const double xb = std::min(x1, top[last + 1 < top.size() ? last + 1 : last].x);
    const auto ta = CPlanGeometry::YAt(top, xa), tb = CPlanGeometry::YAt(top, xb);
    const auto ba = CPlanGeometry::YAt(before, xa), bb = CPlanGeometry::YAt(before, xb);
    if (!(xb > xa) || !ta || !tb || !ba || !bb)
        return {};
    // The outline follows the upper line from left to right and comes back along the old ground. A
    // vertical side is added just where the two lines differ at an end, so that no point is
    // repeated where they meet. An outline without area counts as no fill.
    Polyline poly{{xa, *ta}};
    for (const Point& p : top)
        if (p.x > xa && p.x < xb)
            poly.push_back(p);
    poly.push_back({xb, *tb});
    if (*bb != *tb)
        poly.push_back({xb, *bb});
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        if (it->x > xa && it->x < xb)
            poly.push_back(*it);
    if (*ba != *ta)
        poly.push_back({xa, *ba});
    return std::fabs(CPlanGeometry::Area(poly)) > 1e-12 ? poly : Polyline{};
}

bool CPlanSlopeWorks::Apply(CCaseCalcModel& model, const Polyline& newGround, const CFillWorks* fill,
                            int toeType, int headType) {
    // The toe side and the old ground are taken before anything changes. The name old refers to
    // the model's own section, which is overwritten further down, and from then on it would show
    // the new ground; the extension needs the old one.
    const int toe = Downhill(model);
    const CCalcSection& old = model.section;
    const Polyline before = old.GetGround();
    // The new section replaces the old one whole, so whatever is to survive the works must be
    // copied into it here.
    CCalcSection out;
    out.SetGround(newGround);
    // groundwater seeps out where the ground is cut below it; standing water (a pond) stays as it is
    if (old.HasWater())
        out.SetWaterLevel(CPlanGeometry::StandsAbove(old.GetWaterLevel(), before)
                              ? old.GetWaterLevel()
                              : CPlanGeometry::LowerEnvelope(old.GetWaterLevel(), newGround));
    Polyline body;
    if (fill)
        body = FillPolygon(before, newGround, newGround.front().x, newGround.back().x);
    if (!body.empty()) { // the first polygon wins: the fill lies in front of the strata
        CCalcStratum s = FillStratum(fill->m_material);
        s.aPolygon = body;
        out.AddStratum(std::move(s));
    }
    for (int i = 0; i < old.GetStratumCount(); ++i)
        out.AddStratum(old.GetStratum(i));
    for (int i = 0; i < old.GetLoadCount(); ++i)
        out.AddLoad(old.GetLoad(i));
    model.section = std::move(out);
    // Soil removal always leaves here, as does a fill that nowhere rises above the old ground; the
    // slip surface and strengths then stay unchanged. Past this point fill cannot be null, because
    // a body is made only when there is one.
    if (body.empty())
        return true;
    SetOwnStrengths(model, *fill, toeType, headType);
    return ExtendThroughFill(model, before, newGround, FillExtension(*fill, toeType, headType), toe);
}

QString CPlanSlopeWorks::CheckFill(const CFillWorks& fill, const CCalcSlipSurface& slip, int& toeType,
                                   int& headType) {
    const CFillMaterial& m = fill.m_material;
    if (!IsValidValue(m.m_dGammaT) || !IsValidValue(m.m_dC) || !IsValidValue(m.m_dPhi))
        return QStringLiteral("盛土材料の単位体積重量、粘着力、内部摩擦角を入力してください。");
    if (fill.m_nToeMethod < 0 || fill.m_nToeMethod > 3 || fill.m_nHeadMethod < 0 || fill.m_nHeadMethod > 3)
        return QStringLiteral("すべり面の延長方法を選択してください。");
    const auto needsAngle = [](int method) { return method == 1 || method == 3; };
    if ((needsAngle(fill.m_nToeMethod) && !IsValidValue(fill.m_dToeAngle)) ||
        (needsAngle(fill.m_nHeadMethod) && !IsValidValue(fill.m_dHeadAngle)))
        return QStringLiteral("すべり面を延長する角度を入力してください。");
    double c, phi;
    // An end without a strength of its own gets type 2, otherwise a specified type the surface
    // does not use yet. The toe's type is passed on when choosing the head's, so that the two do
    // not share an entry and overwrite each other in SetOwnStrengths. A type of 0 means that none
    // is free.
    toeType = fill.GetMattanKyoudo(c, phi) ? CPlanKickUp::FreeSpecifiedType(slip) : 2;
    headType = fill.GetToubuKyoudo(c, phi) ? CPlanKickUp::FreeSpecifiedType(slip, toeType) : 2;
    if (toeType == 0 || headType == 0)
        return QStringLiteral("指定強度がすべて使われているため、すべり面延長部の強度を指定できません。");
    return {};
}

// Rebuilds the shape of one result row, with the same steps as the run. False when the row is null
// or its profile cannot be made.
bool CPlanSlopeWorks::SlopeTrial(const CCaseCalcModel& base, const CSlopeWorksData& d, bool fill, int row,
                                 Polyline& newGround, Polyline& body) {
    const int mode = d.m_nMode >= 0 && d.m_nMode < CSlopeWorksData::kModes ? d.m_nMode : 0;
    const CSlopeWorksResult* r = d.GetResult(mode).GetAt(row);
    if (!r)
        return false;
    // The varied and derived sizes come from the row, while the berm and the entered point come
    // from the parameter set. The row's own point is not used, since it may have been moved along
    // the slope to the ground. The shape matches the run as long as those parameters have not
    // changed since.
    CSlopeWorksParam q = const_cast<CSlopeWorksData&>(d).GetParam(mode);
    q.m_dGradient = r->m_dGradient;
    q.m_dHeight = r->m_dHeight;
    q.m_dBaseHeight = r->m_dBaseHeight;
    q.m_dBaseWidth = r->m_dBaseWidth;
    const Polyline& ground = base.section.GetGround();
    const bool widthGiven = WidthGiven(q, mode);
    const auto prof = fill ? FillProfile(ground, q, widthGiven, Downhill(base))
                           : CutProfile(ground, q, widthGiven, Downhill(base));
    if (!prof)
        return false;
    newGround = fill ? CPlanGeometry::UpperEnvelope(ground, prof->line)
                     : CPlanGeometry::LowerEnvelope(ground, prof->line);
    body = fill ? FillPolygon(ground, newGround, newGround.front().x, newGround.back().x) : Polyline{};
    return true;
}

// Needs just the centre from the row; widths, gradients and stages are read from the current data.
// The body returned is the filled part alone and is empty for a road that is all in cut.
bool CPlanSlopeWorks::RoadTrial(const CCaseCalcModel& base, const CKiriMoriData& d, int row,
                                Polyline& newGround, Polyline& body) {
    const CKiriMoriMode& m = d.m_mode[d.m_nMode == 1 ? 1 : 0];
    const CKiriMoriResult* r = m.m_result.GetAt(row);
    if (!r)
        return false;
    const Polyline& ground = base.section.GetGround();
    const auto prof = RoadProfile(ground, d, m, r->m_dCentreX, r->m_dCentreY);
    if (!prof)
        return false;
    newGround = Splice(ground, prof->line);
    body = FillPolygon(ground, newGround, newGround.front().x, newGround.back().x);
    return true;
}

// Refuses the two methods that place fill, in which the slip surface can be prolonged by straight
// pieces; any other number gives an empty message.
QString CPlanSlopeWorks::KindRefusal(int method) {
    if (method == 1)
        return QStringLiteral("Fellenius法(Ra補正式) では、押さえ盛土工計算ができません。\n\n"
                              "すべり面の形状がRa補正式に必要な要件を満たせない可能性が\nあるためです。");
    if (method == 2)
        return QStringLiteral("Fellenius法(Ra補正式) では、道路切盛計算ができません。\n\n"
                              "すべり面の形状がRa補正式に必要な要件を満たせない可能性が\nあるためです。");
    return {};
}

namespace {

// Soil removal and counterweight fill share everything but the profile and the fill.
template <typename Data>
QString RunSlopeWorks(Data& d, const CFillWorks* fill, const CPlanTrialRunner& runner,
                      const CPlanTrialRunner::Progress& progress) {
    const int mode = d.m_nMode >= 0 && d.m_nMode < CSlopeWorksData::kModes ? d.m_nMode : 0;
    const CSlopeWorksParam p = d.GetParam(mode);
    if (const QString e = CheckSlopeParam(p, mode, fill != nullptr); !e.isEmpty())
        return e;
    const CCaseCalcModel& base = runner.GetModel();
    if (base.slip.IsEmpty())
        return QStringLiteral("すべり面がありません。");
    int toeType = 2, headType = 2;
    if (fill)
        if (const QString e = CPlanSlopeWorks::CheckFill(*fill, base.slip, toeType, headType); !e.isEmpty())
            return e;
    const int downhill = CPlanSlopeWorks::Downhill(base);
    const Polyline& ground = base.section.GetGround();
    const std::vector<double> values = CPlanTrialRunner::TrialValues(p.m_dMin, p.m_dMax, p.m_dStep);
    struct STrial {
        CSlopeWorksParam q;
        CPlanSlopeWorks::SSlopeProfile profile;
        Polyline ground;
    };
    // The geometries are worked out before the runner starts and just read during it. A trial
    // without a profile keeps its empty slot, which makes build return false.
    std::vector<std::optional<STrial>> trials(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const CSlopeWorksParam q = CPlanSlopeWorks::Varied(p, mode, values[i]);
        const bool widthGiven = CPlanSlopeWorks::WidthGiven(p, mode);
        const auto prof = fill ? CPlanSlopeWorks::FillProfile(ground, q, widthGiven, downhill)
                               : CPlanSlopeWorks::CutProfile(ground, q, widthGiven, downhill);
        if (prof)
            trials[i] = STrial{q, *prof,
                               fill ? CPlanGeometry::UpperEnvelope(ground, prof->line)
                                    : CPlanGeometry::LowerEnvelope(ground, prof->line)};
    }
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    const auto build = [&](size_t i, CCaseCalcModel& model) {
        return trials[i] && CPlanSlopeWorks::Apply(model, trials[i]->ground, fill, toeType, headType);
    };
    // The old results are cleared only after a finished run, so a refusal or a cancel leaves the
    // earlier list and mode in place.
    if (!RunIndexed(values.size(), build, runner, progress, rows))
        return CPlanTrialRunner::Cancelled();
    auto& list = d.GetResult(mode);
    list.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        // A null entry keeps the place of a trial that gave no result. A row that does exist was
        // built from its trial, so trials[i] has a value below.
        if (!rows[i]) {
            list.Add(nullptr);
            continue;
        }
        const STrial& t = *trials[i];
        auto r = std::make_unique<CSlopeWorksResult>();
        r->m_dFsN = rows[i]->dFsN;
        r->m_dFsQ = rows[i]->dFsQ;
        r->m_dPrN = rows[i]->dPrN;
        r->m_dPrQ = rows[i]->dPrQ;
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(ground, t.ground);
        r->m_dVolume = fill ? v.dFill : v.dCut;
        r->m_dGradient = t.q.m_dGradient;
        r->m_dHeight = t.q.m_dHeight;
        r->m_dBaseHeight = t.q.m_dBaseHeight;
        // The width stored is that of the profile: the given one, or the length over which the
        // level ran on to the ground. The point, too, is the one the profile ended up with.
        r->m_dBaseWidth = t.profile.width;
        r->m_dPointX = t.profile.point.x;
        r->m_dPointY = t.profile.point.y;
        list.Add(std::move(r));
    }
    d.m_nMode = mode;
    return {};
}

} // namespace

QString CPlanSlopeWorks::Run(CHaidoData& d, const CPlanTrialRunner& runner,
                             const CPlanTrialRunner::Progress& progress) {
    return RunSlopeWorks(d, nullptr, runner, progress);
}

QString CPlanSlopeWorks::Run(CMoridoData& d, const CPlanTrialRunner& runner,
                             const CPlanTrialRunner::Progress& progress) {
    // The data object is also the fill's description, so it is passed twice; soil removal passes
    // null, which selects the cut profile and skips the fill checks.
    return RunSlopeWorks(d, &d, runner, progress);
}

QString CPlanSlopeWorks::Run(CKiriMoriData& d, const CPlanTrialRunner& runner,
                             const CPlanTrialRunner::Progress& progress) {
    const int mode = d.m_nMode == 1 ? 1 : 0;
    CKiriMoriMode& m = d.m_mode[static_cast<size_t>(mode)];
    if (const QString e = CPlanTrialRunner::RangeError(m.m_dMin, m.m_dMax, m.m_dStep); !e.isEmpty())
        return e;
    if (!IsValidValue(m.m_dGiven))
        return mode == 0 ? QStringLiteral("道路センターの標高を入力してください。")
                         : QStringLiteral("道路センターの位置を入力してください。");
    // Written as a negated comparison so that NaN is refused along with negative widths.
    if (!(m.m_dLeftWidth >= 0.0) || !(m.m_dRightWidth >= 0.0))
        return QStringLiteral("道路の幅員には0以上の値を入力してください。");
    const CCaseCalcModel& base = runner.GetModel();
    if (base.slip.IsEmpty())
        return QStringLiteral("すべり面がありません。");
    int toeType = 2, headType = 2;
    if (const QString e = CheckFill(d, base.slip, toeType, headType); !e.isEmpty())
        return e;
    const Polyline& ground = base.section.GetGround();
    const std::vector<double> values = CPlanTrialRunner::TrialValues(m.m_dMin, m.m_dMax, m.m_dStep);
    struct STrial {
        double xc, yc;
        SRoadProfile profile;
        Polyline ground;
    };
    std::vector<std::optional<STrial>> trials(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Mode 0 moves the centre sideways at the given elevation, mode 1 raises or lowers it at
        // the given position. A range of 10 to 20 thus means x in the first case and elevation in
        // the second.
        const double xc = mode == 0 ? values[i] : m.m_dGiven, yc = mode == 0 ? m.m_dGiven : values[i];
        if (const auto prof = RoadProfile(ground, d, m, xc, yc))
            trials[i] = STrial{xc, yc, *prof, Splice(ground, prof->line)};
    }
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    const auto build = [&](size_t i, CCaseCalcModel& model) {
        return trials[i] && Apply(model, trials[i]->ground, &d, toeType, headType);
    };
    // As with the slope works, the earlier results are replaced only once the run has finished.
    if (!RunIndexed(values.size(), build, runner, progress, rows))
        return CPlanTrialRunner::Cancelled();
    m.m_result.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) {
            m.m_result.Add(nullptr);
            continue;
        }
        const STrial& t = *trials[i];
        auto r = std::make_unique<CKiriMoriResult>();
        r->m_dCentreX = t.xc;
        r->m_dCentreY = t.yc;
        r->m_dLeftX = t.profile.left.x;
        r->m_dLeftY = t.profile.left.y;
        r->m_dRightX = t.profile.right.x;
        r->m_dRightY = t.profile.right.y;
        r->m_dFsN = rows[i]->dFsN;
        r->m_dFsQ = rows[i]->dFsQ;
        r->m_dPrN = rows[i]->dPrN;
        r->m_dPrQ = rows[i]->dPrQ;
        // A road can cut and fill in the same trial, so both volumes are kept, measured between
        // the original ground and the trial's.
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(ground, t.ground);
        r->m_dCutVolume = v.dCut;
        r->m_dFillVolume = v.dFill;
        m.m_result.Add(std::move(r));
    }
    d.m_nMode = mode;
    return {};
}
