/*
 * Replaces the toe end of a slip surface by a straight rising line and computes the stability of
 * one such surface per value of a range. The cutting is written for an end on the right only;
 * other cases are mirrored in x, cut and mirrored back. Run checks the input, finds a point and an
 * angle for each value on the unchanged base surface, then has the runner call back to rebuild
 * each trial's model. A trial that cannot be built stays in the list as a null row with its
 * reason, so rows keep matching the values. TrialSurface repeats the cut from a stored row.
 */
#include "PlanKickUp.h"

#include <cmath>

using Point = CPlanGeometry::Point;
using Polyline = CPlanGeometry::Polyline;

namespace {

constexpr double kDeg = M_PI / 180.0;
// How far a fixed kick-up point may lie off the slip surface (m).
constexpr double kOnSurface = 1e-3;

// The order is reversed as well as the sign, so x stays non-decreasing: 0, 4, 10 becomes -10, -4,
// 0.
Polyline MirroredLine(const Polyline& line) {
    Polyline out(line.rbegin(), line.rend());
    for (Point& p : out)
        p.x = -p.x;
    return out;
}

// Even-odd rule: each edge crossed to the right of p flips the answer. The one-sided test on y
// skips horizontal edges, so the division never meets a zero height.
bool InPolygon(const std::vector<Point>& poly, Point p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The lowest point's x of the surface: piece ends and the bottoms of arcs.
double LowestX(const CCalcSlipSurface& slip) {
    double x = slip.Left(), y = HUGE_VAL;
    for (int i = 0; i < slip.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = slip.GetPiece(i);
        for (const Point q : {p.p1, p.p2})
            if (q.y < y)
                x = q.x, y = q.y;
        // The bottom of an arc counts only when its centre lies strictly between the piece ends;
        // otherwise one of the ends, already tested, is the lowest point.
        if (p.bArc && p.dXc > p.p1.x && p.dXc < p.p2.x && p.dYc - p.dR < y)
            x = p.dXc, y = p.dYc - p.dR;
    }
    return x;
}

// The point at elevation y walking right from the lowest point (the toe to the right).
std::optional<Point> RightOfLowest(const CCalcSlipSurface& slip, double y) {
    const double x0 = LowestX(slip);
    for (int i = 0; i < slip.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = slip.GetPiece(i);
        // Clipping at the lowest point leaves out the descending side, which passes the same
        // elevation too.
        const double lo = std::max(p.p1.x, x0), hi = p.p2.x;
        if (hi < lo)
            continue;
        if (p.bArc) {
            // h is the squared half chord at y: with the centre at elevation 20, R 13 and y 8, dy
            // is 12 and h 25, so x is 5 right of the centre. A negative h means y is out of the
            // circle's reach, a negative dy that it is above the centre.
            const double dy = p.dYc - y, h = p.dR * p.dR - dy * dy;
            if (h < 0.0 || dy < 0.0)
                continue;
            const double x = p.dXc + std::sqrt(h); // the rising half of the arc
            if (x >= lo && x <= hi)
                return Point{x, y};
            continue;
        }
        // A straight piece holds y when its ends lie on both sides of it or touch it. A level
        // piece would divide by zero, so it is handled below and gives its left end.
        const double ya = p.YAt(lo), yb = p.YAt(hi);
        if ((ya - y) * (yb - y) <= 0.0 && ya != yb)
            return Point{lo + (hi - lo) * (y - ya) / (yb - ya), y};
        if (ya == y)
            return Point{lo, y};
    }
    return std::nullopt;
}

double RisingAngle(const CCalcSlipSurface& slip, double x) {
    const int i = slip.FindPiece(x);
    if (i < 0)
        return 0.0;
    const CCalcSlipPiece& p = slip.GetPiece(i);
    if (p.bArc) {
        // The tangent of a lower arc at dx from its centre: dx 5 with R 10 gives 30°. The clamp
        // keeps rounding at the arc's edge from making the root negative.
        const double dx = x - p.dXc;
        return std::atan2(dx, std::sqrt(std::max(0.0, p.dR * p.dR - dx * dx)));
    }
    return std::atan2(p.p2.y - p.p1.y, p.p2.x - p.p1.x);
}

QString AngleRefusal() {
    return QStringLiteral("はね上げ角度が0°～90°の範囲外です");
}

// The kick-up with the toe to the right; empty when done, else why not.
QString KickUpRight(CCalcSlipSurface& slip, const Polyline& ground, Point k, double omegaDeg,
                    int strengthType) {
    // Written as a negated range so that NaN is refused too.
    if (!(omegaDeg > 0.0 && omegaDeg < 90.0))
        return AngleRefusal();
    const auto g = CPlanGeometry::Extend(k, std::cos(omegaDeg * kDeg), std::sin(omegaDeg * kDeg), ground);
    if (!g || g->x <= k.x)
        return QStringLiteral("はね上げ線が地表面と交わりません");
    CCalcSlipSurface out;
    for (int i = 0; i < slip.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = slip.GetPiece(i);
        if (p.p1.x >= k.x)
            break;
        // The piece containing K is cut there but keeps its centre, radius and strength type. With
        // pieces 0-10, 10-25 and 25-40 and K at 18, the result is 0-10, 10-18 and the new line.
        const Point end = p.p2.x < k.x ? p.p2 : k;
        if (p.bArc)
            out.AddArc(p.p1, end, p.dXc, p.dYc, p.dR, p.nStrengthType);
        else
            out.AddLine(p.p1, end, p.nStrengthType);
    }
    out.AddLine(k, *g, strengthType);
    out.m_nStretchTypeTail = slip.m_nStretchTypeTail;
    out.m_dStretchAngleTail = slip.m_dStretchAngleTail;
    out.m_nStretchStrengthTail = slip.m_nStretchStrengthTail;
    slip = std::move(out);
    return {};
}

} // namespace

// Besides the pieces, the stretch strengths at both ends occupy a slot. Callers turn the type into
// a parameter index by subtracting 4, so they must test for 0 first.
int CPlanKickUp::FreeSpecifiedType(const CCalcSlipSurface& slip, int taken) {
    for (int type : {5, 4}) {
        bool used =
            type == taken || slip.m_nStretchStrengthTail == type || slip.m_nStretchStrengthHead == type;
        for (int i = 0; i < slip.GetPieceCount() && !used; ++i)
            used = slip.GetPiece(i).nStrengthType == type;
        if (!used)
            return type;
    }
    return 0;
}

// Ends of equal height, and an empty surface, count as toe to the right.
int CPlanKickUp::ToeDirection(const CCalcSlipSurface& slip) {
    if (slip.IsEmpty())
        return 1;
    const double yl = slip.GetPiece(0).p1.y, yr = slip.GetPiece(slip.GetPieceCount() - 1).p2.y;
    return yr <= yl ? 1 : -1;
}

std::optional<Point> CPlanKickUp::PointAtElevation(const CCalcSlipSurface& slip, double y) {
    if (slip.IsEmpty())
        return std::nullopt;
    if (ToeDirection(slip) > 0)
        return RightOfLowest(slip, y);
    auto p = RightOfLowest(slip.Mirrored(), y);
    if (p)
        p->x = -p->x;
    return p;
}

// Mirroring needs x negated with it; the angle is then positive when the surface rises towards the
// toe, whichever side that is.
double CPlanKickUp::TangentAngle(const CCalcSlipSurface& slip, double x) {
    return ToeDirection(slip) > 0 ? RisingAngle(slip, x) : RisingAngle(slip.Mirrored(), -x);
}

double CPlanKickUp::StratumPhi(const CCalcSection& section, Point p) {
    // The small lift puts a point lying on a stratum boundary inside the stratum above it.
    const Point above{p.x, p.y + 1e-6};
    for (int i = 0; i < section.GetStratumCount(); ++i) // the first polygon wins
        if (InPolygon(section.GetStratum(i).aPolygon, above))
            return section.GetStratum(i).bHasProperty ? section.GetStratum(i).dPhi : DVK_NODATA;
    return DVK_NODATA;
}

QString CPlanKickUp::KickUpRefusal(CCaseCalcModel& model, Point k, double omegaDeg, int strengthType,
                                   bool uphill) {
    CCalcSlipSurface& slip = model.slip;
    // K must lie strictly inside the surface: at an end there would be nothing to keep or nothing
    // to replace.
    if (slip.IsEmpty() || k.x <= slip.Left() || k.x >= slip.Right() ||
        std::fabs(slip.YAt(k.x) - k.y) > kOnSurface)
        return QStringLiteral("はね上げ点がすべり面上にありません");
    if (!std::isfinite(omegaDeg))
        return AngleRefusal();
    // K is snapped to the surface, so the cut piece and the new line join without the gap the
    // tolerance allows.
    k.y = slip.YAt(k.x);
    // The part to replace is on the right when the toe is there, or when the toe is on the left
    // and the head side is wanted. The other two cases go through the mirror.
    if ((ToeDirection(slip) > 0) != uphill)
        return KickUpRight(slip, model.section.GetGround(), k, omegaDeg, strengthType);
    // The work is done on a mirrored copy, so a refusal leaves the model's surface as it was.
    CCalcSlipSurface m = slip.Mirrored();
    if (QString why =
            KickUpRight(m, MirroredLine(model.section.GetGround()), {-k.x, k.y}, omegaDeg, strengthType);
        !why.isEmpty())
        return why;
    slip = m.Mirrored();
    return {};
}

bool CPlanKickUp::UsesStratumStrength(const CHaneageData& d) {
    double c = DVK_NODATA, phi = DVK_NODATA;
    return d.GetKyoudo(c, phi) == 0;
}

QString CPlanKickUp::Run(CHaneageData& d, const CPlanTrialRunner& runner,
                         const CPlanTrialRunner::Progress& progress) {
    const int mode = d.m_nMode >= 0 && d.m_nMode < CHaneageData::kModes ? d.m_nMode : 0;
    CHaneageMode& md = d.GetMode(mode);
    const QString range = CPlanTrialRunner::RangeError(md.m_dMin, md.m_dMax, md.m_dStep);
    if (!range.isEmpty())
        return range;
    const CCaseCalcModel& base = runner.GetModel();
    if (base.slip.IsEmpty())
        return QStringLiteral("すべり面がありません。");
    double ownC = DVK_NODATA, ownPhi = DVK_NODATA;
    const bool own = d.GetKyoudo(ownC, ownPhi) != 0;
    if (own && (!IsValidValue(ownC) || !IsValidValue(ownPhi)))
        return QStringLiteral("はね上げ部の強度を入力してください。");
    // Type 2 takes the stratum's values; an own strength needs a slot that the base surface leaves
    // free.
    const int ownType = own ? FreeSpecifiedType(base.slip) : 2;
    if (ownType == 0)
        return QStringLiteral("指定強度がすべて使われているため、はね上げ部の強度を指定できません。");
    if (mode == 2 && (!IsValidValue(md.m_dX) || !IsValidValue(md.m_dY)))
        return QStringLiteral("はね上げ点の座標を入力してください。");
    const CPlanData* given = md.m_plan.GetFirstData();
    if (mode < 2 && md.m_nPosType == 1 && (!given || !IsValidValue(given->m_dAngle)))
        return QStringLiteral("はね上げ角度を入力してください。");

    // The vectors below run parallel to values: entry i of each belongs to trial i.
    const std::vector<double> values = CPlanTrialRunner::TrialValues(md.m_dMin, md.m_dMax, md.m_dStep);
    std::vector<std::optional<Point>> points(values.size());
    std::vector<double> angles(values.size(), DVK_NODATA);
    std::vector<QString> why(values.size()); // why a trial cannot be built
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        std::optional<Point> k;
        if (mode == 0)
            k = PointAtElevation(base.slip, v);
        else if (mode == 1 && v > base.slip.Left() && v < base.slip.Right())
            k = Point{v, base.slip.YAt(v)};
        else if (mode == 2)
            k = Point{md.m_dX, md.m_dY};
        if (!k) {
            why[i] = mode == 0 ? QStringLiteral("この標高のすべり面が末端側にありません")
                               : QStringLiteral("この位置はすべり面の範囲外です");
            continue;
        }
        double omega;
        if (mode == 2)
            omega = v;
        else if (md.m_nPosType == 1)
            omega = given->m_dAngle;
        else {
            const double phi = own ? ownPhi : StratumPhi(base.section, *k);
            if (!IsValidValue(phi)) {
                why[i] = QStringLiteral("はね上げ点の上の地層にφがありません");
                continue;
            }
            // phi 30° gives 30° from the horizontal; where the angle is measured from a tangent
            // rising at 12°, it becomes 42°.
            omega = DefaultAngle(phi);
            if (md.m_nPosType > 1) // measured from the surface's tangent
                omega += TangentAngle(base.slip, k->x) / kDeg;
        }
        points[i] = k;
        angles[i] = omega;
    }
    // The runner hands build a plain number, so it gets positions instead of trial values, and
    // build looks up the prepared point and angle by them.
    std::vector<double> index(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        index[i] = static_cast<double>(i);
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    const auto build = [&](double v, CCaseCalcModel& model) {
        const size_t i = static_cast<size_t>(v);
        if (!points[i])
            return false;
        if (own) {
            model.params.dSpecC[ownType - 4] = ownC;
            model.params.dSpecPhi[ownType - 4] = ownPhi;
        }
        why[i] = KickUpRefusal(model, *points[i], angles[i], ownType);
        return why[i].isEmpty();
    };
    std::vector<int> failures;
    if (!runner.RunValues(index, build, rows, progress, &failures))
        return CPlanTrialRunner::Cancelled();
    // Cleared only after a complete run, so cancelling keeps the previous results.
    md.m_result.Clear();
    md.m_aNullReason.assign(rows.size(), QString());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) {
            md.m_result.Add(nullptr);
            // A reason found while building takes precedence; without one the calculation itself
            // failed, and the runner's code gives the text.
            md.m_aNullReason[i] = why[i].isEmpty() ? CPlanTrialRunner::FailureText(failures[i]) : why[i];
            continue;
        }
        auto r = std::make_unique<CHaneageResult>();
        r->m_dX = points[i]->x;
        // Taken from the surface, since a fixed point may have been typed up to a millimetre off
        // it.
        r->m_dY = base.slip.YAt(points[i]->x);
        r->m_dAngle = angles[i];
        r->m_dFsN = rows[i]->dFsN;
        r->m_dFsQ = rows[i]->dFsQ;
        r->m_dPrN = rows[i]->dPrN;
        r->m_dPrQ = rows[i]->dPrQ;
        md.m_result.Add(std::move(r));
    }
    return {};
}

std::vector<QPointF> CPlanKickUp::TrialSurface(const CHaneageData& d, const CPlanTrialRunner& runner, int i) {
    const CHaneageResult* r = d.GetMode(d.m_nMode).m_result.GetAt(i);
    if (!r)
        return {};
    CCaseCalcModel model = runner.GetModel();
    // The strength type has no effect on the shape, so 2 serves whatever strength the trial used.
    if (!KickUp(model, Point{r->m_dX, r->m_dY}, r->m_dAngle, 2))
        return {};
    std::vector<QPointF> out;
    const CCalcSlipSurface& slip = model.slip;
    for (int k = 0; k < slip.GetPieceCount(); ++k) {
        const CCalcSlipPiece& piece = slip.GetPiece(k);
        const int chords = piece.bArc ? 32 : 1;
        // Later pieces start at their second point, because their first is the last point of the
        // piece before.
        for (int j = out.empty() ? 0 : 1; j <= chords; ++j) {
            const double x = piece.p1.x + (piece.p2.x - piece.p1.x) * j / chords;
            out.emplace_back(x, j == 0 ? piece.p1.y : j == chords ? piece.p2.y : piece.YAt(x));
        }
    }
    return out;
}
