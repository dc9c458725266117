/*
 * Finds where along a slip surface piles can stand, checks the slides that may pass them, and
 * draws the result. Profile computes one case and returns its safety factor, Pr, slices and Ru
 * line; RangePr and then RangePr07 read the pile ranges off that line, and RunTeikou stores them.
 * RunKuihani instead tries a row of pile positions, each with a surface kicked up on the toe side
 * and another on the head side. The figures recompute the profile from the block's case on each
 * drawing, but their bands show the ranges RunTeikou last stored.
 */
#include "PlanPileRange.h"

#include "CalcDriver.h"
#include "Case.h"
#include "PlanKickUp.h"
#include "SliceList.h"
#include "Taisakukou.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

using Point = CPlanGeometry::Point;

namespace {

// The x where Ru is zero between two boundaries of opposite signs (or one of them zero).
double ZeroBetween(const std::pair<double, double>& a, const std::pair<double, double>& b) {
    // Linear interpolation to zero: from Ru -2 at x 10 to Ru 6 at x 14 the crossing is at 11.
    // Equal values would divide by zero, so the first x is returned.
    if (a.second == b.second)
        return a.first;
    return a.first + (b.first - a.first) * (0.0 - a.second) / (b.second - a.second);
}

// x where Ru crosses the level t between a (>= t) and b (< t), or the reverse.
double LevelBetween(const std::pair<double, double>& a, const std::pair<double, double>& b, double t) {
    if (a.second == b.second)
        return a.first;
    return a.first + (b.first - a.first) * (t - a.second) / (b.second - a.second);
}

// A walk from a toe on the right meets the larger x first, so the ends are sorted here.
CPlanPileRange::SRange Ordered(double a, double b) {
    return {std::min(a, b), std::max(a, b)};
}

// The strength type of a new segment: the stratum's values (2), the stratum's phi with c = 0 (3), or
// the own strength in a free specified slot written into the model's parameters (0: no slot free).
int OwnStrengthType(CCaseCalcModel& model, double c, double phi) {
    // Type 4 fills index 0 and type 5 index 1. The values must go into the same model whose
    // surface then gets the new segment.
    const int type = CPlanKickUp::FreeSpecifiedType(model.slip);
    if (type) {
        model.params.dSpecC[type - 4] = c;
        model.params.dSpecPhi[type - 4] = phi;
    }
    return type;
}

} // namespace

// Returns false when the section, the slices or the safety factor cannot be made. Without a
// positive planned Fs it still succeeds, but leaves the Ru line empty.
bool CPlanPileRange::Profile(const CCaseCalcModel& model, double planFs, bool seismic, SProfile& out) {
    out = SProfile();
    // Worked on a copy, because preparing the section changes it and the caller's model is const.
    CCaseCalcModel m = model;
    if (!m.section.IsPrepared() && m.section.Prepare() == 0)
        return false;
    CSliceList list;
    if (list.SetSliceArray(m.section, m.slip, m.params) != 0)
        return false;
    CCalcDriver driver;
    driver.SetDataPtr(&m.section, &m.slip);
    driver.CreateCalc(m.params);
    double fsN = DVK_NODATA, fsQ = DVK_NODATA, prN = DVK_NODATA, prQ = DVK_NODATA;
    // The planned Fs goes only to the case asked for, normal or seismic; the other is passed as
    // missing.
    driver.KeisanFsPr(&fsN, &fsQ, &prN, &prQ, seismic ? DVK_NODATA : planFs, seismic ? planFs : DVK_NODATA,
                      &list);
    out.dFs = seismic ? fsQ : fsN;
    out.dPr = seismic ? prQ : prN;
    if (!IsValidValue(out.dFs))
        return false;
    if (IsValidValue(planFs) && planFs > 0.0)
        driver.GetFullRu(&list, seismic ? 1 : 0, planFs, out.ru);
    out.nToeDir = list.Info().nDir > 0 ? 1 : -1;
    // Corners run bottom left, bottom right, top right, top left. The drawing code relies on this
    // order: 0 and 1 give the x extent, 2 and 3 the top edge.
    for (const CSliceCore& s : list.Cores())
        out.slices.push_back({{s.xL, s.yBotL}, {s.xR, s.yBotR}, {s.xR, s.yTopR}, {s.xL, s.yTopL}});
    return true;
}

// The first interval containing x decides, both ends included. Where two boundaries share an x,
// the earlier one's value is taken, which also avoids dividing by zero. Outside the line the value
// is missing.
double CPlanPileRange::RuAt(const RuLine& ru, double x) {
    for (size_t i = 1; i < ru.size(); ++i)
        if (x >= ru[i - 1].first && x <= ru[i].first) {
            const auto& a = ru[i - 1];
            const auto& b = ru[i];
            return b.first == a.first
                       ? a.second
                       : a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
        }
    return DVK_NODATA;
}

// Takes the first stretch of positive Ru met from the toe. With the toe on the left and Ru -1, -2,
// 3, 4, -1 at x 0, 5, 10, 15, 20, it starts at 7, between 5 and 10, and ends at 19, between 15 and
// 20.
CPlanPileRange::SRange CPlanPileRange::RangePr(const RuLine& ru, int toeDir) {
    // boundaries from the toe to the head
    RuLine w(ru);
    // The line runs by rising x, so a toe on the right needs it reversed.
    if (toeDir > 0)
        std::reverse(w.begin(), w.end());
    size_t k = 1;
    while (k < w.size() && !(w[k].second > 0.0))
        ++k;
    if (k >= w.size())
        return {};
    const double start = ZeroBetween(w[k - 1], w[k]);
    size_t j = k + 1;
    // A boundary where Ru only touches zero does not end the stretch; it takes a negative value.
    while (j < w.size() && w[j].second >= 0.0)
        ++j;
    // If Ru never turns negative again, the range reaches the last boundary at the head.
    const double end = j < w.size() ? ZeroBetween(w[j - 1], w[j]) : w.back().first;
    return Ordered(start, end);
}

// Narrows the range to the part around the highest Ru that keeps 70% of it. For the range 7 to 19
// with Ru 3 at x 10 and 4 at x 15, the level is 2.8; it is crossed at 9.8 on the left and 16.2 on
// the right.
CPlanPileRange::SRange CPlanPileRange::RangePr07(const RuLine& ru, const SRange& pr) {
    constexpr double kShare = 0.7;
    if (!pr.IsValid())
        return {};
    // boundaries inside the range, with the range's ends (Ru 0 there unless at the head)
    RuLine w;
    w.push_back({pr.x1, RuAt(ru, pr.x1)});
    for (const auto& b : ru)
        if (b.first > pr.x1 && b.first < pr.x2)
            w.push_back(b);
    w.push_back({pr.x2, RuAt(ru, pr.x2)});
    size_t top = 0;
    for (size_t i = 1; i < w.size(); ++i)
        if (w[i].second > w[top].second)
            top = i;
    const double t = kShare * w[top].second;
    // Grows outwards from the peak and stops at the first boundary below the level, so a second
    // peak beyond a dip is left out.
    size_t lo = top, hi = top;
    while (lo > 0 && w[lo - 1].second >= t)
        --lo;
    while (hi + 1 < w.size() && w[hi + 1].second >= t)
        ++hi;
    // Where the level still holds at the end of the range, that end is the limit and there is no
    // crossing to look for.
    const double x1 = lo > 0 ? LevelBetween(w[lo - 1], w[lo], t) : w[lo].first;
    const double x2 = hi + 1 < w.size() ? LevelBetween(w[hi], w[hi + 1], t) : w[hi].first;
    return Ordered(x1, x2);
}

QString CPlanPileRange::RunTeikou(CTeikouData& d, const CPlanTrialRunner& runner) {
    if (!IsValidValue(d.m_dPlanFs) || !(d.m_dPlanFs > 0.0))
        return QStringLiteral("計画安全率を入力してください。");
    const CCaseCalcModel& base = runner.GetModel();
    if (base.slip.IsEmpty())
        return QStringLiteral("すべり面がありません。");
    SProfile p;
    // nQuake 2 selects the seismic safety factor and Pr; any other value takes the normal ones.
    if (!Profile(base, d.m_dPlanFs, base.params.nQuake == 2, p))
        return QStringLiteral("安全率を計算できません。");
    const SRange pr = RangePr(p.ru, p.nToeDir);
    const SRange pr07 = RangePr07(p.ru, pr);
    // The block is written only after the profile succeeded, so a refusal above leaves its earlier
    // values in place.
    d.m_dFs = p.dFs;
    d.m_dPr = p.dPr;
    d.m_dX1Pr = pr.x1, d.m_dX2Pr = pr.x2;
    d.m_dX1Pr07 = pr07.x1, d.m_dX2Pr07 = pr07.x2;
    return {};
}

std::optional<Point> CPlanPileRange::PilePoint(const CCalcSlipSurface& slip, int mode, double v) {
    if (slip.IsEmpty())
        return std::nullopt;
    if (mode == 1)
        return CPlanKickUp::PointAtElevation(slip, v);
    // The ends are excluded because a surface cannot be cut there: KickUp refuses such a point.
    if (v > slip.Left() && v < slip.Right())
        return Point{v, slip.YAt(v)};
    return std::nullopt;
}

QString CPlanPileRange::RunKuihani(CKuihaniData& d, const CPlanTrialRunner& runner,
                                   const CPlanTrialRunner::Progress& progress) {
    // Any mode but 1 counts as 0, which keeps the index inside the mode array.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    CKuihaniMode& md = d.m_mode[static_cast<size_t>(mode)];
    const QString range = CPlanTrialRunner::RangeError(md.m_dStart, md.m_dEnd, md.m_dStep);
    if (!range.isEmpty())
        return range;
    const CCaseCalcModel& base = runner.GetModel();
    if (base.slip.IsEmpty())
        return QStringLiteral("すべり面がありません。");
    double kickC = DVK_NODATA, kickPhi = DVK_NODATA, belowC = DVK_NODATA, belowPhi = DVK_NODATA;
    const bool kickOwn = d.GetHaneageKyoudo(kickC, kickPhi) != 0;
    const bool belowOwn = d.GetKahouKyoudo(belowC, belowPhi) != 0;
    if ((kickOwn && (!IsValidValue(kickC) || !IsValidValue(kickPhi))) ||
        (belowOwn && (!IsValidValue(belowC) || !IsValidValue(belowPhi))))
        return QStringLiteral("杭はね上げ、杭下方すべりの強度を入力してください。");
    if (d.m_kick.m_nAngleFlag && !IsValidValue(d.m_kick.m_dAngle))
        return QStringLiteral("はね上げ角度を入力してください。");
    if (d.m_below.m_nAngleFlag && !IsValidValue(d.m_below.m_dAngle))
        return QStringLiteral("下方すべり角度を入力してください。");
    // One free slot is enough for both strengths, since the kicked-up and the lower slide are
    // built in separate runs.
    if ((kickOwn || belowOwn) && CPlanKickUp::FreeSpecifiedType(base.slip) == 0)
        return QStringLiteral(
            "指定強度がすべて使われているため、杭はね上げ、杭下方すべりの強度を指定できません。");

    // check 3: Pr of the whole surface at its planned Fs, the same for every pile position
    CPlanTrialRunner::SFsPr whole;
    {
        // The planned safety factors of this check go into a copy; the trials below keep those of
        // the runner's model.
        CCaseCalcModel m = base;
        m.params.dPlanFsN = d.m_whole.m_dPlanFsN;
        m.params.dPlanFsQ = d.m_whole.m_dPlanFsQ;
        if (!m.section.IsPrepared())
            m.section.Prepare();
        CPlanTrialRunner::Compute(m, whole);
    }

    // The angle of a check at P: the given one, else 45 - phi/2 with the own phi or the stratum's.
    const auto angleAt = [&](const CKuihaniCheck& chk, bool own, double ownPhi, Point p) {
        if (chk.m_nAngleFlag)
            return chk.m_dAngle;
        // An own phi of 20° gives 35°. When the stratum has no phi the angle is missing, and build
        // then drops the trial.
        const double phi = own ? ownPhi : CPlanKickUp::StratumPhi(base.section, p);
        return IsValidValue(phi) ? CPlanKickUp::DefaultAngle(phi) : DVK_NODATA;
    };
    const auto build = [&](const CKuihaniCheck& chk, bool own, double c, double phi, int stratumType,
                           bool below, Point p, CCaseCalcModel& model) {
        const double omega = angleAt(chk, own, phi, p);
        if (!IsValidValue(omega))
            return false;
        const int type = own ? OwnStrengthType(model, c, phi) : stratumType;
        // The flag below is passed as uphill: the kick-up check replaces the surface on the toe
        // side of the pile, the other check the surface on its head side.
        return CPlanKickUp::KickUp(model, p, omega, type, below);
    };
    const int belowStratumType = d.m_below.m_nSource == 0 ? 3 : 2; // 0: the stratum's phi with c = 0

    const std::vector<double> values = CPlanTrialRunner::TrialValues(md.m_dStart, md.m_dEnd, md.m_dStep);
    std::vector<std::optional<Point>> points(values.size());
    // Found once on the base surface and shared by both runs, so row i of each stands for the same
    // pile.
    for (size_t i = 0; i < values.size(); ++i)
        points[i] = PilePoint(base.slip, mode, values[i]);
    // Positions are passed to the runner instead of trial values, so the builders can look up the
    // point of their row.
    std::vector<double> index(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        index[i] = static_cast<double>(i);
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> kick, below;
    const auto kickBuild = [&](double v, CCaseCalcModel& model) {
        const auto& p = points[static_cast<size_t>(v)];
        return p && build(d.m_kick, kickOwn, kickC, kickPhi, 2, false, *p, model);
    };
    const auto belowBuild = [&](double v, CCaseCalcModel& model) {
        const auto& p = points[static_cast<size_t>(v)];
        return p && build(d.m_below, belowOwn, belowC, belowPhi, belowStratumType, true, *p, model);
    };
    // Both runs report to one progress count: with 20 positions, the third step of the second run
    // shows as 23 of 40.
    const int total = 2 * static_cast<int>(values.size());
    const auto half = [&](int offset) -> CPlanTrialRunner::Progress {
        // An empty callback stays empty; wrapping it would make the runner call a function that is
        // not there.
        if (!progress)
            return {};
        return [&progress, offset, total](int done, int) { return progress(offset + done, total); };
    };
    // Cancelling the first run skips the second, and the old results remain because they are
    // cleared only afterwards.
    if (!runner.RunValues(index, kickBuild, kick, half(0)) ||
        !runner.RunValues(index, belowBuild, below, half(static_cast<int>(values.size()))))
        return CPlanTrialRunner::Cancelled();
    md.m_result.Clear();
    for (size_t i = 0; i < values.size(); ++i) {
        // A row is null only when the position is off the surface or both checks failed. If one
        // check succeeded, the other's safety factors keep their initial values.
        if (!points[i] || (!kick[i] && !below[i])) {
            md.m_result.Add(nullptr);
            continue;
        }
        auto r = std::make_unique<CKuihaniResult>();
        r->m_dX = points[i]->x;
        r->m_dY = points[i]->y;
        if (kick[i])
            r->m_dKickFsN = kick[i]->dFsN, r->m_dKickFsQ = kick[i]->dFsQ;
        if (below[i])
            r->m_dBelowFsN = below[i]->dFsN, r->m_dBelowFsQ = below[i]->dFsQ;
        // The whole-surface Pr does not depend on the pile, so each row repeats it.
        r->m_dPrN = whole.dPrN;
        r->m_dPrQ = whole.dPrQ;
        md.m_result.Add(std::move(r));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The figures of method 7

namespace {

// Shared by the graph and the legend, so the two always show the same colours.
const QColor kRangePr(255, 220, 150);
const QColor kRangePr07(240, 150, 60);
const QColor kRuLine(0, 0, 200);

// The profile of the block's case at its planned Fs; false without one.
bool BlockProfile(const CTeikouData& d, CPlanPileRange::SProfile& p) {
    if (!d.m_pCase)
        return false;
    CPlanTrialRunner runner;
    if (runner.SetCase(*d.m_pCase, d.m_pConditionList) != 0 || runner.GetModel().slip.IsEmpty())
        return false;
    const CCaseCalcModel& m = runner.GetModel();
    // At least one slice is required because the x scale reads the first and the last one.
    return CPlanPileRange::Profile(m, d.m_dPlanFs, m.params.nQuake == 2, p) && !p.slices.empty();
}

// The text size of a figure: a tenth of a short rectangle, at most a sixtieth of its width.
double FontSize(const QRectF& r) {
    // A rectangle 600 wide and 200 high gives 10, limited by the width; the size never falls below
    // 8.
    return std::max(8.0, std::min(r.height() / 10.0, r.width() / 60.0));
}

// Changes the painter's font for good, so the callers wrap their drawing in save and restore.
void SetFont(QPainter& p, double size) {
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(size));
    p.setFont(f);
}

// The x scale of the slice figure: the slices fill the rectangle's width inside a margin.
struct XScale {
    double x0 = 0, x1 = 1, left = 0, width = 1;
    XScale(const CPlanPileRange::SProfile& p, const QRectF& r) {
        x0 = p.slices.front()[0].x, x1 = p.slices.back()[1].x;
        const double margin = FontSize(r) * 4;
        left = r.left() + margin;
        // The lower bound keeps the scale positive in a rectangle narrower than its two margins.
        width = std::max(1.0, r.width() - 2 * margin);
    }
    double operator()(double x) const { return left + width * (x - x0) / (x1 - x0); }
};

// A band of an x-range over the height of a rectangle.
void Band(QPainter& p, const XScale& sx, const CPlanPileRange::SRange& r, const QRectF& rect,
          const QColor& c) {
    if (!r.IsValid())
        return;
    p.fillRect(QRectF(QPointF(sx(r.x1), rect.top()), QPointF(sx(r.x2), rect.bottom())), c);
}

} // namespace

void CTeikouData::DrawSlice(QPainter* dc, const QRectF& rect, int /*mode*/) const {
    CPlanPileRange::SProfile p;
    if (!dc || !BlockProfile(*this, p))
        return;
    dc->save();
    const XScale sx(p, rect);
    double y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& s : p.slices)
        for (const Point& q : s)
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    // one scale for both axes so the section keeps its shape, unless it would not fit the height
    const double font = FontSize(rect);
    double scale = sx.width / (sx.x1 - sx.x0);
    const double room = rect.height() - 2 * font;
    // Only the height is reduced here, as x keeps filling the width. At 5 pixels per metre a
    // section 30 m high needs 150; with room for 120 its vertical scale drops to 4.
    if ((y1 - y0) * scale > room)
        scale = room / std::max(1e-9, y1 - y0);
    const double base = rect.top() + font + ((room - (y1 - y0) * scale) / 2);
    // Painter coordinates grow downwards, so heights are measured from the highest point.
    const auto at = [&](const Point& q) { return QPointF(sx(q.x), base + (y1 - q.y) * scale); };
    SetFont(*dc, font);
    dc->setPen(QPen(Qt::black, font / 10));
    dc->setBrush(QColor(235, 235, 235));
    for (size_t i = 0; i < p.slices.size(); ++i) {
        QPolygonF poly;
        for (const Point& q : p.slices[i])
            poly << at(q);
        dc->drawPolygon(poly);
    }
    dc->setPen(Qt::black);
    const int n = static_cast<int>(p.slices.size());
    // Thins the numbers out on long surfaces: with 50 slices every second one is labelled, 1, 3, 5
    // and so on.
    const int every = std::max(1, n / 20);
    for (int i = 0; i < n; i += every) {
        const auto& s = p.slices[static_cast<size_t>(i)];
        // Centred on the slice's top edge and placed above its higher corner, so the number clears
        // a sloping ground line.
        const QPointF top = at({0.5 * (s[2].x + s[3].x), std::max(s[2].y, s[3].y)});
        dc->drawText(QRectF(top.x() - font * 2, top.y() - font * 1.3, font * 4, font * 1.2), Qt::AlignCenter,
                     QString::number(i + 1));
    }
    dc->restore();
}

void CTeikouData::DrawKuihanni(QPainter* dc, const QRectF& sliceRect, const QRectF& pileRect,
                               int /*mode*/) const {
    CPlanPileRange::SProfile p;
    if (!dc || !BlockProfile(*this, p) || p.ru.empty())
        return;
    dc->save();
    // the x scale of the slice figure, moved onto the graph's rectangle
    XScale sx(p, sliceRect.isEmpty() ? pileRect : sliceRect);
    // Moves the scale by the distance between the two left edges, so an x stands at the same
    // offset in both figures. Without a slice rectangle the shift is zero.
    sx.left += pileRect.left() - (sliceRect.isEmpty() ? pileRect : sliceRect).left();
    const double font = FontSize(pileRect);
    SetFont(*dc, font);
    // Leaves one text line above the plot for the maximum and two below for the ends of the
    // ranges.
    const QRectF plot(pileRect.left(), pileRect.top() + font, pileRect.width(), pileRect.height() - 3 * font);
    // Starting both at 0 keeps the zero line inside the plot even when Ru has one sign throughout.
    double lo = 0, hi = 0;
    for (const auto& [x, v] : p.ru)
        lo = std::min(lo, v), hi = std::max(hi, v);
    // A line that is zero everywhere would otherwise divide by zero in the scale below.
    if (hi - lo < 1e-9)
        hi = lo + 1;
    const auto y = [&](double v) { return plot.bottom() - plot.height() * (v - lo) / (hi - lo); };
    const CPlanPileRange::SRange pr{m_dX1Pr, m_dX2Pr}, pr07{m_dX1Pr07, m_dX2Pr07};
    // The wider band goes first, since the narrower one lies within it and would be covered; the
    // axis and the Ru line follow on top.
    Band(*dc, sx, pr, plot, kRangePr);
    Band(*dc, sx, pr07, plot, kRangePr07);
    dc->setPen(QPen(Qt::black, font / 10));
    dc->drawLine(QPointF(sx(sx.x0), y(0)), QPointF(sx(sx.x1), y(0)));
    QPainterPath path;
    for (size_t i = 0; i < p.ru.size(); ++i) {
        const QPointF q(sx(p.ru[i].first), y(p.ru[i].second));
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    dc->setPen(QPen(kRuLine, font / 5));
    // drawPath also fills with the current brush, which would colour the area under the line.
    dc->setBrush(Qt::NoBrush);
    dc->drawPath(path);
    dc->setPen(Qt::black);
    dc->drawText(QRectF(pileRect.left(), pileRect.top(), pileRect.width() / 2, font * 1.2), Qt::AlignLeft,
                 QStringLiteral("Ru max %1").arg(hi, 0, 'f', 2));
    // The ends of the Pr range go on the first text line under the plot, those of the narrower
    // range on the second, so that close values do not overlap.
    for (const CPlanPileRange::SRange* r : {&pr, &pr07})
        if (r->IsValid())
            for (double x : {r->x1, r->x2})
                dc->drawText(
                    QRectF(sx(x) - font * 3, plot.bottom() + font * (r == &pr ? 0.2 : 1.2), font * 6, font),
                    Qt::AlignCenter, QString::number(x, 'f', 2));
    dc->restore();
}

void CTeikouData::DrawHanrei(QPainter* dc, const QRectF& rect, int /*mode*/) const {
    if (!dc)
        return;
    dc->save();
    const double font = std::max(8.0, std::min(rect.height() / 5.0, rect.width() / 60.0));
    SetFont(*dc, font);
    const double yc = rect.top() + rect.height() / 2;
    // Three equal columns, one for each sample. A sample ends 3 text sizes into its column and the
    // text starts at 3.5.
    const double w = rect.width() / 3;
    dc->setPen(QPen(kRuLine, font / 5));
    dc->drawLine(QPointF(rect.left() + font, yc), QPointF(rect.left() + font * 3, yc));
    dc->fillRect(QRectF(rect.left() + w + font, yc - font / 2, font * 2, font), kRangePr);
    dc->fillRect(QRectF(rect.left() + 2 * w + font, yc - font / 2, font * 2, font), kRangePr07);
    dc->setPen(Qt::black);
    const QString texts[] = {QStringLiteral("有効抵抗力 Ru"), QStringLiteral("杭範囲(Pr)"),
                             QStringLiteral("杭範囲(Pr07)")};
    for (int i = 0; i < 3; ++i)
        dc->drawText(QRectF(rect.left() + i * w + font * 3.5, yc - font, w - font * 3.5, font * 2),
                     Qt::AlignVCenter, texts[i]);
    dc->restore();
}

void CTaisakukou::DrawTeikouGraph(QPainter* sliceDc, const QRectF& sliceRect, QPainter* pileDc,
                                  const QRectF& pileRect, QPainter* legendDc, const QRectF& legendRect,
                                  int mode) const {
    // A null painter skips just its own figure. The graph also gets the slice rectangle, to line
    // its x axis up with the slices.
    const CTeikouData& d = m_blocks.m_teikou;
    d.DrawSlice(sliceDc, sliceRect, mode);
    d.DrawKuihanni(pileDc, sliceRect, pileRect, mode);
    d.DrawHanrei(legendDc, legendRect, mode);
}
