/*
 * Steps a check elevation from one end of the works to the other and lets the engine judge the
 * ground reached at each elevation. Run on the block's cases turns them into two calculation
 * models for the other Run, which per elevation shapes the ground, assembles the stage with
 * StageModel, prepares its section and calls CPlanTrialRunner::Compute, in that order. Rows and
 * stage records grow in local containers and enter the block's base together at the end, so a
 * refused or cancelled run leaves the old result standing. Conditions, Remark and NotJudgedText
 * turn the block and its rows into report texts.
 */
#include "PlanStages.h"

#include "PlanSlopeWorks.h"

#include "CalcDriver.h"
#include "Case.h"
#include "Shape.h"
#include "CaseSection.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>

namespace {

using Point = CPlanGeometry::Point;
using Polyline = CPlanGeometry::Polyline;

// A level line over both grounds' x range.
Polyline Level(const Polyline& a, const Polyline& b, double e) {
    // The first and last vertices serve as x limits, so neither line may be empty and both must
    // run left to right. The extra 1.0 on each side lets the level line reach past both grounds: x
    // ranges 0 to 40 and 5 to 50 give a line from -1 to 51.
    const double xl = std::min(a.front().x, b.front().x) - 1.0;
    const double xr = std::max(a.back().x, b.back().x) + 1.0;
    return {{xl, e}, {xr, e}};
}

std::vector<QPointF> ToPoints(const Polyline& line) {
    std::vector<QPointF> out;
    out.reserve(line.size());
    for (const Point& p : line)
        out.emplace_back(p.x, p.y);
    return out;
}

// The slip surface as a polyline; arcs in steps of at most 2 degrees.
std::vector<QPointF> SlipPoints(const CCalcSlipSurface& slip) {
    std::vector<QPointF> out;
    for (int i = 0; i < slip.GetPieceCount(); ++i) {
        const CCalcSlipPiece& p = slip.GetPiece(i);
        // Only the first piece writes its p1. For later pieces the p2 of the piece before stands
        // as their start, so the pieces have to join end to end.
        if (out.empty())
            out.emplace_back(p.p1.x, p.p1.y);
        if (p.bArc && p.dR > 0.0) {
            const double a1 = std::atan2(p.p1.y - p.dYc, p.p1.x - p.dXc);
            const double a2 = std::atan2(p.p2.y - p.dYc, p.p2.x - p.dXc);
            // A sweep of 45 degrees gives n = ceil(22.5) = 23, so the loop adds 22 points between
            // the ends. The max keeps n at 1 for a sweep of zero, where the division by n would
            // otherwise fail.
            const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a2 - a1) / (2.0 * M_PI / 180.0))));
            for (int k = 1; k < n; ++k) {
                const double a = a1 + (a2 - a1) * k / n;
                out.emplace_back(p.dXc + p.dR * std::cos(a), p.dYc + p.dR * std::sin(a));
            }
        }
        // The end comes from the stored coordinates rather than from the angle, so the joint with
        // the next piece carries no rounding.
        out.emplace_back(p.p2.x, p.p2.y);
    }
    return out;
}

// The stage ground, or the ground before (after) the works as it is where the stage equals it, so
// that those stages slice like the cases themselves.
Polyline SameGround(const Polyline& stage, const Polyline& before, const Polyline& after) {
    // Vertices are compared in both directions, since one is not enough: a stage (0,0), (10,0) has
    // both vertices on a ground (0,0), (5,3), (10,0), and only the ground's own vertex at x = 5
    // shows the difference. An x where the other line has no y counts as different.
    const auto same = [&](const Polyline& g) {
        const auto at = [](const Polyline& line, double x) { return CPlanGeometry::YAt(line, x); };
        for (const Point& p : stage)
            if (const auto y = at(g, p.x); !y || std::fabs(*y - p.y) > 1e-12)
                return false;
        for (const Point& p : g)
            if (const auto y = at(stage, p.x); !y || std::fabs(*y - p.y) > 1e-12)
                return false;
        return true;
    };
    // The given ground itself is returned, with its own vertices, instead of an envelope of the
    // same shape that may carry other ones.
    if (same(before))
        return before;
    return same(after) ? after : stage;
}

// The whole lower half of a circle (a trial circle): the engine cuts it where it leaves the ground,
// through a fill as well.
bool WholeCircle(const CCalcSlipSurface& slip) {
    if (!slip.IsSingleArc())
        return false;
    const CCalcSlipPiece& c = slip.GetPiece(0);
    // Both ends at the height of the centre mark the whole lower half. An arc that ends elsewhere
    // is not taken for a trial circle, and StageModel then sends it through ExtendThroughFill.
    return std::fabs(c.p1.y - c.dYc) <= 1e-9 && std::fabs(c.p2.y - c.dYc) <= 1e-9;
}

QString NoCaseText() {
    return QStringLiteral("施工前のケースを選択してください。");
}

} // namespace

// Elevations and Run share this test, so whatever passes here also yields elevations. The step is
// checked before it is used as a divisor.
QString CPlanStages::StepError(double start, double end, double step) {
    if (!IsValidValue(start) || !IsValidValue(end) || !std::isfinite(start) || !std::isfinite(end))
        return QStringLiteral("照査標高A、Bを入力してください。");
    if (!IsValidValue(step) || !std::isfinite(step) || step <= 0.0)
        return QStringLiteral("照査標高の刻みには正の値を入力してください。");
    // The distance is taken without sign because a cut runs down and a fill runs up. A span of
    // 50000 with a step of 0.5 gives exactly 100000 and is already refused.
    if (std::fabs(end - start) / step >= CPlanTrialRunner::kMaxTrials)
        return QStringLiteral("計算の回数が多すぎます。刻みを大きくしてください。");
    return {};
}

std::vector<double> CPlanStages::Elevations(double start, double end, double step) {
    std::vector<double> out;
    if (!StepError(start, end, step).isEmpty())
        return out;
    // The step itself is positive; the direction comes from the order of start and end alone. From
    // 10 to 8.5 in steps of 1 the result is 10, 9, 8.5, with a shorter last step.
    const double dir = end >= start ? 1.0 : -1.0;
    const double span = std::fabs(end - start), tol = 1e-9 * step;
    // e_k = start ± k·step from k, so the steps do not accumulate rounding; one within the tolerance
    // of the end is the end itself
    for (int k = 0; k * step < span - tol; ++k)
        out.push_back(start + dir * k * step);
    // Added outside the loop, so the end is met exactly whether or not the step divides the span.
    // With start equal to end the loop adds nothing and this is the single elevation.
    out.push_back(end);
    return out;
}

Polyline CPlanStages::CutGround(const Polyline& before, const Polyline& after, double e) {
    // Level needs vertices to read its x range from, so without two usable lines the ground before
    // the works is handed back as it is.
    if (before.size() < 2 || after.size() < 2)
        return before;
    // With before = 10 and e = 8 the lower envelope gives 8; an after of 6 leaves 8, an after of 9
    // lifts it to 9, so the cut stops at the final ground. Where after lies above before, the
    // stage already has the after ground at every e.
    return CPlanGeometry::UpperEnvelope(CPlanGeometry::LowerEnvelope(before, Level(before, after, e)), after);
}

Polyline CPlanStages::FillGround(const Polyline& before, const Polyline& after, double e) {
    if (before.size() < 2 || after.size() < 2)
        return before;
    // The mirror of CutGround: with before = 4 and e = 6 the upper envelope gives 6, and an after
    // of 5 holds it at 5. Where after lies below before, the result is after at every e.
    return CPlanGeometry::LowerEnvelope(CPlanGeometry::UpperEnvelope(before, Level(before, after, e)), after);
}

bool CPlanStages::StageModel(const CCaseCalcModel& before, const CCaseCalcModel& after,
                             const Polyline& ground, bool slipAfter, bool waterAfter, CCaseCalcModel& out) {
    const CCaseCalcModel& slipCase = slipAfter ? after : before;
    const CCaseCalcModel& waterCase = waterAfter ? after : before;
    // Clears whatever out held, so out must not be the same object as before or after: both are
    // still read below.
    out = CCaseCalcModel();
    out.params = after.params;
    out.slip = slipCase.slip;
    CCalcSection& s = out.section;
    s.SetGround(ground);
    if (waterCase.section.HasWater()) {
        const Polyline& water = waterCase.section.GetWaterLevel();
        // Whether the water stands above the ground is asked of the case's own ground, not of the
        // stage ground. Such water keeps its level in every stage; any other line is pressed down
        // to the stage ground where the cut goes below it.
        s.SetWaterLevel(CPlanGeometry::StandsAbove(water, waterCase.section.GetGround())
                            ? water
                            : CPlanGeometry::LowerEnvelope(water, ground));
    }
    // the first polygon wins: below the ground before the works its strata, above it (the fill) the
    // strata of the case after the works, which only a ground above the one before needs
    for (int i = 0; i < before.section.GetStratumCount(); ++i)
        s.AddStratum(before.section.GetStratum(i));
    if (CPlanGeometry::Volumes(before.section.GetGround(), ground).dFill > 0.0)
        for (int i = 0; i < after.section.GetStratumCount(); ++i)
            s.AddStratum(after.section.GetStratum(i));
    for (int i = 0; i < slipCase.section.GetLoadCount(); ++i)
        s.AddLoad(slipCase.section.GetLoad(i));
    // a drawn surface reaches the ground its case was drawn for; where the stage ground covers an
    // exit it goes on to the stage ground as the engine prolongs a drawn surface (a whole circle goes
    // on by itself)
    if (WholeCircle(out.slip))
        return true;
    // Taken from the case the surface belongs to, and the same value goes to OwnExtension and
    // ExtendThroughFill, so both work towards the same toe.
    const int toe = CPlanSlopeWorks::Downhill(slipCase);
    return CPlanSlopeWorks::ExtendThroughFill(out, slipCase.section.GetGround(), ground,
                                              CPlanSlopeWorks::OwnExtension(slipCase.slip, toe), toe);
}

// Copies the geometry into point lists, because the stage model lives only for one pass of the
// loop in Run.
CProjectStage CPlanStages::StageRecord(const CCaseCalcModel& stage, double e) {
    CProjectStage r;
    r.m_dElevation = e;
    r.m_topography = ToPoints(stage.section.GetGround());
    r.m_water = ToPoints(stage.section.GetWaterLevel());
    r.m_slip = SlipPoints(stage.slip);
    for (int i = 0; i < stage.section.GetStratumCount(); ++i) {
        CProjectPolygon p;
        p.m_points = ToPoints(stage.section.GetStratum(i).aPolygon);
        r.m_polygons.push_back(std::move(p));
    }
    return r;
}

QString CPlanStages::Run(CProjectLineData& d, bool fill, const CCaseCalcModel& before,
                         const CCaseCalcModel& after, double step,
                         const CPlanTrialRunner::Progress& progress) {
    // cut: from A down to B; fill: from B up to A
    const double start = fill ? d.m_dElevB : d.m_dElevA, end = fill ? d.m_dElevA : d.m_dElevB;
    // Passing this test also means that Elevations returns at least one value below.
    if (const QString error = StepError(start, end, step); !error.isEmpty())
        return error;
    const Polyline& g0 = before.section.GetGround();
    const Polyline& g1 = after.section.GetGround();
    if (g0.size() < 2 || g1.size() < 2)
        return QStringLiteral("施工前後の地形がありません。");
    const std::vector<double> elevations = Elevations(start, end, step);
    // Both containers get one entry per elevation, also for a stage that could not be judged, so a
    // row and its record share the same index.
    CRowArray<CProjectStageRow> rows;
    std::vector<CProjectStage> stages;
    for (size_t k = 0; k < elevations.size(); ++k) {
        const double e = elevations[k];
        const Polyline ground = SameGround(fill ? FillGround(g0, g1, e) : CutGround(g0, g1, e), g0, g1);
        CCaseCalcModel stage;
        const bool prolonged =
            StageModel(before, after, ground, d.m_nSlipAfter != 0, d.m_nWaterAfter != 0, stage);
        // Without a required Fs in the block, the planned Fs of the case after the works stays in
        // force.
        if (IsValidValue(d.m_dPlanFs))
            stage.params.dPlanFsN = d.m_dPlanFs;
        auto row = std::make_unique<CProjectStageRow>();
        row->m_dElevation = e;
        // Measured from the ground before the works each time, so the volumes are running totals
        // and not the amount of a single step.
        const CPlanGeometry::SVolumes v = CPlanGeometry::Volumes(g0, ground);
        row->m_dCutVolume = v.dCut;
        row->m_dFillVolume = v.dFill;
        CPlanTrialRunner::SFsPr r;
        // The tests follow the order in which the stage is made, and the first failure ends them.
        // Compute writes the code itself when it returns false; when it returns true with only the
        // other state's Fs present, kNoFs is set here.
        int failure = 0;
        if (!prolonged)
            failure = kNoProlongation;
        else if (stage.section.Prepare() == 0)
            failure = CPlanTrialRunner::kNoSection;
        else if (CPlanTrialRunner::Compute(stage, r, nullptr, &failure) && !IsValidValue(r.dFsN))
            failure = CPlanTrialRunner::kNoFs; // the stages judge the ordinary state only
        // The judged flag holds 1 or a failure code. The codes start at 2 (kNoProlongation), so
        // they cannot be mistaken for 1.
        if (failure == 0) {
            row->m_nJudged = 1;
            row->m_dFs = r.dFsN;
            row->m_dPr = r.dPrN;
        } else {
            row->m_nJudged = failure;
        }
        stages.push_back(StageRecord(stage, e));
        rows.Add(std::move(row));
        // Asked after the last stage too, so a false there still discards the whole run.
        if (progress && !progress(static_cast<int>(k) + 1, static_cast<int>(elevations.size())))
            return CPlanTrialRunner::Cancelled();
    }
    // Nothing has been written to the block up to here. Rows and records are replaced together,
    // and the stage index goes back to -1 because an old index would refer to the old records.
    CProjectLineBase& base = *d.GetBase();
    base.m_aRow = std::move(rows);
    base.m_aStage = std::move(stages);
    base.m_nStage = -1;
    base.m_nSwitch = d.m_nSlipAfter != 0 ? 1 : 0;
    return {};
}

QString CPlanStages::Run(CProjectLineData& d, bool fill, double step,
                         const CPlanTrialRunner::Progress& progress) {
    CProjectLineBase& base = *d.GetBase();
    CCase* after = base.m_pCaseAfter ? base.m_pCaseAfter : d.m_pCase;
    if (!after)
        return QStringLiteral("施工後のケースがありません。");
    if (!base.m_pCaseBefore)
        return NoCaseText();
    // each case gives its section; the slip surface only the case the flag names
    CCaseCalcModel m0, m1;
    CConditionList* list = d.m_pConditionList;
    // The other model keeps an empty slip surface. That is enough, since StageModel chooses its
    // slip case by the same flag.
    CCaseCalcModel& slipModel = d.m_nSlipAfter != 0 ? m1 : m0;
    const CCase& slipCase = d.m_nSlipAfter != 0 ? *after : *base.m_pCaseBefore;
    // Both sections are built whichever flags are set, because the two grounds bound every stage
    // and the strata come from both cases.
    if (CCaseSection::BuildSection(*base.m_pCaseBefore, list, m0.section) != 0 ||
        CCaseSection::BuildSection(*after, list, m1.section) != 0)
        return QStringLiteral("施工前後のケースの地形と地層を確認してください。");
    if (CCaseSection::BuildSlip(slipCase, list, slipModel.slip) != 0)
        return QStringLiteral("すべり面が登録されていないか、すべり面を作成できません。");
    m0.params = CCaseSection::BuildParams(*base.m_pCaseBefore, list);
    m1.params = CCaseSection::BuildParams(*after, list);
    return Run(d, fill, m0, m1, step, progress);
}

CCase* CPlanStages::CaseAfter(const CProjectLineData& d) {
    const CProjectLineBase& base = *d.GetBase();
    return base.m_pCaseAfter ? base.m_pCaseAfter : d.m_pCase;
}

SStageConditions CPlanStages::Conditions(const CProjectLineData& d, bool fill) {
    // The fields start as nullopt, and only those assigned below print something other than "-".
    SStageConditions out;
    CCase* after = CaseAfter(d);
    const CCase* before = d.GetBase()->m_pCaseBefore;
    auto name = [&](const CCase* c, int kind) {
        const CShape* shape = c ? c->GetActiveShape(kind, d.m_pConditionList) : nullptr;
        return shape ? shape->GetName() : QString();
    };
    auto water = [&](const CCase* c) {
        const CShape* shape = c ? c->GetActiveShape(SHAPE_WATERLEVEL, d.m_pConditionList) : nullptr;
        return shape ? shape->GetName() : QStringLiteral("(水位なし)");
    };
    if (after)
        out.method = CCalcDriver::CalcNameFromCase(after);
    // Assigned even without a case after the works; the name is then empty, which is not the same
    // as nullopt.
    out.topoAfter = name(after, SHAPE_TOPOGRAPH);
    if (fill) {
        out.slip = name(after, SHAPE_SLIDEFACE);
        out.water = water(after);
    }
    // Overwrites the slip and water a fill took from the case after the works, so this block has
    // to come second.
    if (before) {
        out.topoBefore = name(before, SHAPE_TOPOGRAPH);
        out.slip = name(d.m_nSlipAfter != 0 ? after : before, SHAPE_SLIDEFACE);
        out.water = water(d.m_nWaterAfter != 0 ? after : before);
    }
    return out;
}

QString CPlanStages::NotJudgedText(const CProjectStageRow& row) {
    // Tested first because FailureText has no text for this code, and the stage would otherwise
    // show no reason.
    if (row.m_nJudged == kNoProlongation)
        return QStringLiteral("すべり面延長不可");
    return row.m_nJudged > 1 ? CPlanTrialRunner::FailureText(row.m_nJudged) : QString();
}

QString CPlanStages::Remark(const CProjectLineData& d, bool fill, const CProjectStageRow& row) {
    const double elevation = row.m_dElevation;
    // A row at 12.0004 still counts as lying at A = 12. A is asked before B, so a row near both
    // gets the text of A.
    auto near = [&](double ref) {
        return IsValidValue(elevation) && IsValidValue(ref) && std::fabs(elevation - ref) < 0.0005;
    };
    QString place;
    if (near(d.m_dElevA))
        place = fill ? QStringLiteral("盛土終了位置") : QStringLiteral("切土開始位置");
    else if (near(d.m_dElevB))
        place = fill ? QStringLiteral("盛土開始位置") : QStringLiteral("切土終了位置");
    const QString why = NotJudgedText(row);
    // With one part empty the sum is just the other part, so the space appears only between two
    // texts.
    if (why.isEmpty() || place.isEmpty())
        return place + why;
    return place + QStringLiteral(" ") + why;
}
