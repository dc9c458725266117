/*
 * Paints the graphs of a seepage run: rain bars with the Fs line, the rain bars alone, and the two
 * characteristic curves of a stratum. The time graphs first convert the rain rows to bars, feed
 * the values into their ranges and finish these, and only then map values to painter coordinates;
 * drawing depends on finished ranges because bars, ticks and line share them. StepFs supplies the
 * value for both the Fs line and the step marker, so the two agree. Each graph saves the painter's
 * state and restores it at the end.
 */
#include "SauseGraph.h"

#include "GraphAxes.h"
#include "PlanSeepage.h"
#include "SauseDriver.h"
#include "StratumProp.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SauseGraph {

namespace {

// A rate of 1e-5 m/s, for example, becomes 36 mm/h.
constexpr double kMmPerHour = 1000.0 * 3600.0; // m/s to mm/h

using GraphAxes::Plot;
using GraphAxes::Range;

// The rain wave as steps from each rain row's time to the next output time (h, mm/h).
struct RainBar {
    double t0, t1, rate;
};
// Row i ends at output time i. The loop stops at the shorter of the two lists, so a rain row
// without an end time gives no bar.
std::vector<RainBar> RainBars(const CSauseDriver& d) {
    std::vector<RainBar> bars;
    const std::vector<double> ends = CPlanSeepage::OutputTimes(d);
    for (size_t i = 0; i < d.m_aRain.size() && i < ends.size(); ++i)
        bars.push_back({d.m_aRain[i].time / 3600.0, ends[i] / 3600.0, d.m_aRain[i].rate * kMmPerHour});
    return bars;
}

void DrawBars(QPainter& p, const Plot& plot, const Range& x, const Range& rain,
              const std::vector<RainBar>& bars) {
    p.setPen(QPen(QColor(40, 80, 200), 0));
    p.setBrush(QColor(150, 180, 240));
    for (const RainBar& b : bars) {
        const double x0 = x.At(b.t0, plot.area.left(), plot.area.right());
        const double x1 = x.At(b.t1, plot.area.left(), plot.area.right());
        // The axis runs from the bottom edge to the top one because y points down: a larger rate
        // gives a smaller y, and the bar stands on the bottom edge.
        const double y = rain.At(b.rate, plot.area.bottom(), plot.area.top());
        p.drawRect(QRectF(QPointF(x0, y), QPointF(x1, plot.area.bottom())));
    }
}

} // namespace

// The range test comes before the indexing and a null result counts as missing, so a caller may
// pass any step number, a negative one included.
double StepFs(const CSauseDriver& d, int i, bool repeatCase) {
    if (i < 0 || static_cast<size_t>(i) >= d.m_aResult.size() || !d.m_aResult[static_cast<size_t>(i)])
        return DVK_NODATA;
    const CSauseResultSuii& r = *d.m_aResult[static_cast<size_t>(i)];
    if (repeatCase) {
        // A step can have a result but no accepted arc; it then counts as missing, like a step
        // without a result.
        const CRepMeshPoint* arc = r.GetAcceptData();
        return arc ? (d.m_bQuake ? arc->m_dFsQ : arc->m_dFs) : DVK_NODATA;
    }
    return d.m_bQuake ? r.m_dFsQ : r.m_dFs;
}

void DrawRainFs(QPainter& p, const QRectF& r, const CSauseDriver& d, bool repeatCase, bool markStep) {
    const std::vector<RainBar> bars = RainBars(d);
    // Leaving before the save keeps save and restore paired. One of the two lists is enough to go
    // on: steps without rain still give the Fs line, rain without steps still gives the bars.
    if (bars.empty() && d.m_aTimeStep.empty())
        return;
    p.save();
    const Plot plot(p, r, true);
    Range x, rain, fs;
    x.Take(0);
    for (const RainBar& b : bars)
        x.Take(b.t1), rain.Take(b.rate);
    for (size_t i = 0; i < d.m_aTimeStep.size(); ++i) {
        // Step times go in as they are, in hours, while RainBars has divided the rain times by
        // 3600. Both share the x range, so their units must stay the same.
        x.Take(d.m_aTimeStep[i].time);
        fs.Take(StepFs(d, static_cast<int>(i), repeatCase));
    }
    x.Finish(true), rain.Finish(true), fs.Finish(false);
    DrawBars(p, plot, x, rain, bars);
    plot.Frame(p, QStringLiteral("時間(h)"), QStringLiteral("降雨強度(mm/h)"), QStringLiteral("安全率 Fs"));
    plot.XTicks(p, x);
    plot.YTicks(p, rain);
    plot.YTicks(p, fs, true);
    QPolygonF line;
    for (size_t i = 0; i < d.m_aTimeStep.size(); ++i) {
        const double v = StepFs(d, static_cast<int>(i), repeatCase);
        // A step without Fs adds no point and the line joins its neighbours: with values at 1 h
        // and 3 h but none at 2 h, one straight segment spans the gap.
        if (v <= DVK_NODATA)
            continue;
        line << QPointF(x.At(d.m_aTimeStep[i].time, plot.area.left(), plot.area.right()),
                        fs.At(v, plot.area.bottom(), plot.area.top()));
    }
    p.setPen(QPen(QColor(200, 30, 30), plot.text * 0.15));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    const int step = d.m_nCurrentStep;
    const double v = StepFs(d, step, repeatCase);
    // StepFs has already turned a negative step into the no-data value, so only the upper bound is
    // tested here. The test is needed because results and time steps are separate lists.
    if (markStep && v > DVK_NODATA && step < static_cast<int>(d.m_aTimeStep.size())) {
        const QPointF c(
            x.At(d.m_aTimeStep[static_cast<size_t>(step)].time, plot.area.left(), plot.area.right()),
            fs.At(v, plot.area.bottom(), plot.area.top()));
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(c, plot.text * 0.4, plot.text * 0.4);
        p.setPen(QPen(QColor(200, 30, 30), 0, Qt::DashLine));
        p.drawLine(QPointF(c.x(), plot.area.top()), QPointF(c.x(), plot.area.bottom()));
    }
    p.restore();
}

// The time axis is scaled by the bars alone, so it can be shorter here than in DrawRainFs, where
// the step times widen it.
void DrawRainWave(QPainter& p, const QRectF& r, const CSauseDriver& d) {
    const std::vector<RainBar> bars = RainBars(d);
    if (bars.empty())
        return;
    p.save();
    const Plot plot(p, r, false);
    Range x, rain;
    x.Take(0);
    for (const RainBar& b : bars)
        x.Take(b.t1), rain.Take(b.rate);
    x.Finish(true), rain.Finish(true);
    DrawBars(p, plot, x, rain, bars);
    plot.Frame(p, QStringLiteral("時間(h)"), QStringLiteral("降雨強度(mm/h)"), QString());
    plot.XTicks(p, x);
    plot.YTicks(p, rain);
    p.restore();
}

void DrawCurves(QPainter& p, const QRectF& r, const CStratumProp& prop) {
    const int t = prop.m_nSauType;
    // Type 0 reads θ from set 0 and Kr from set 1, type 2 from sets 4 and 5; type 1 is swapped,
    // with Kr in set 2 and θ in set 3.
    const int krSet = t == 1 ? 2 * t : 2 * t + 1, thetaSet = t == 1 ? 2 * t + 1 : 2 * t;
    struct Curve {
        int set;
        QString xTitle, yTitle;
        bool logY;
    };
    const Curve curves[] = {
        {thetaSet, QStringLiteral("圧力水頭 ψ(m)"), QStringLiteral("体積含水率 θ"), false},
        {krSet, QStringLiteral("体積含水率 θ"), QStringLiteral("比透水係数 Kr"), true}};
    p.save();
    for (int k = 0; k < 2; ++k) {
        const Curve& c = curves[k];
        const QRectF half(r.left() + r.width() / 2 * k, r.top(), r.width() / 2, r.height());
        const Plot plot(p, half, false);
        Range x, y;
        std::vector<QPointF> points;
        for (int i = 0; i < prop.GetSauTokuseiSize(c.set); ++i) {
            const CStratumProp::SAU_TOKUSEI v = prop.GetSauTokuseiData(c.set, i);
            // The logarithm needs a positive Kr, so other rows are kept out of both the line and
            // the ranges.
            if (c.logY && v.b <= 0)
                continue;
            const double yv = c.logY ? std::log10(v.b) : v.b;
            points.emplace_back(v.a, yv);
            x.Take(v.a), y.Take(yv);
        }
        x.Finish(false), y.Finish(false);
        if (c.logY) { // whole decades, so that the axis is labelled in powers of ten
            y.lo = std::floor(y.lo);
            // Limits of -2.5 and -0.3 become -3 and 0. If both land on the same power, the upper
            // one moves a decade up so that the range keeps a height.
            y.hi = std::max(std::ceil(y.hi), y.lo + 1);
        }
        plot.Frame(p, c.xTitle, c.yTitle, QString());
        plot.XTicks(p, x);
        plot.YTicks(p, y, false, c.logY);
        QPolygonF line;
        for (const QPointF& q : points)
            line << QPointF(x.At(q.x(), plot.area.left(), plot.area.right()),
                            y.At(q.y(), plot.area.bottom(), plot.area.top()));
        p.setPen(QPen(QColor(30, 120, 30), plot.text * 0.15));
        p.drawPolyline(line);
        p.setPen(QPen(Qt::black, 0));
    }
    p.restore();
}

} // namespace SauseGraph
