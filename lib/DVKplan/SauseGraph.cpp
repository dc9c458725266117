#include "SauseGraph.h"

#include "PlanSeepage.h"
#include "SauseDriver.h"
#include "StratumProp.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SauseGraph {

namespace {

constexpr double kMmPerHour = 1000.0 * 3600.0; // m/s to mm/h

// A value range with a margin, never empty.
struct Range {
    double lo = 0, hi = 1;
    void Take(double v) {
        if (!std::isfinite(v) || v <= DVK_NODATA)
            return;
        if (!used)
            lo = hi = v, used = true;
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    void Finish(bool fromZero) {
        if (fromZero)
            lo = std::min(lo, 0.0);
        if (hi - lo < 1e-12)
            hi = lo + (lo == 0 ? 1.0 : std::abs(lo) * 0.1);
        const double pad = (hi - lo) * 0.05;
        hi += pad;
        if (!fromZero)
            lo -= pad;
    }
    double At(double v, double a, double b) const { return a + (v - lo) / (hi - lo) * (b - a); }
    bool used = false;
};

// The plot area of a graph: the rectangle less room for the axis texts, with the font sized to the
// rectangle (printed frames are in twips, dialogs and pictures in pixels).
struct Plot {
    QRectF area;
    double text;
    Plot(QPainter& p, const QRectF& r, bool rightAxis) {
        text = std::max(6.0, r.height() / 20.0);
        QFont f = p.font();
        f.setPixelSize(static_cast<int>(text));
        p.setFont(f);
        const double left = text * 4.5, right = rightAxis ? text * 4.5 : text, top = text * 2.2, bottom = text * 3.2;
        area = QRectF(r.left() + left, r.top() + top, r.width() - left - right, r.height() - top - bottom);
    }
    // The plot's frame and the axis titles: below the tick labels and above the plot, each clear of
    // the figure's border by a third of a line.
    void Frame(QPainter& p, const QString& xTitle, const QString& yTitle, const QString& y2Title) const {
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area);
        p.drawText(QRectF(area.left(), area.bottom() + text * 1.45, area.width(), text * 1.4), Qt::AlignCenter, xTitle);
        p.drawText(QRectF(area.left() - text * 4.2, area.top() - text * 1.85, text * 12, text * 1.4), Qt::AlignLeft, yTitle);
        if (!y2Title.isEmpty())
            p.drawText(QRectF(area.right() - text * 7.8, area.top() - text * 1.85, text * 12, text * 1.4), Qt::AlignRight,
                       y2Title);
    }
    // Ticks and labels: x along the bottom, y on the left (or right) side.
    void XTicks(QPainter& p, const Range& x, bool log = false) const { Ticks(p, x, true, false, log); }
    void YTicks(QPainter& p, const Range& y, bool right = false, bool log = false) const { Ticks(p, y, false, right, log); }

private:
    // A log axis (values are exponents of ten, its ends whole decades) is ticked at the decades and
    // labelled 10 with the exponent raised; a linear one at four equal steps.
    void Ticks(QPainter& p, const Range& v, bool horizontal, bool right, bool log) const {
        if (log) {
            const int e0 = static_cast<int>(std::ceil(v.lo - 1e-9)), e1 = static_cast<int>(std::floor(v.hi + 1e-9));
            const int step = std::max(1, (e1 - e0 + 5) / 6);
            for (int e = e0; e <= e1; e += step)
                Tick(p, (e - v.lo) / (v.hi - v.lo), QString::number(e), horizontal, right, true);
            return;
        }
        const int n = 4;
        for (int i = 0; i <= n; ++i)
            Tick(p, 1.0 * i / n, QString::number(v.lo + (v.hi - v.lo) * i / n, 'f', Decimals(v)), horizontal, right, false);
    }
    void Tick(QPainter& p, double at, const QString& label, bool horizontal, bool right, bool power) const {
        QRectF box;
        Qt::Alignment align;
        if (horizontal) {
            const double x = area.left() + area.width() * at;
            p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() - text * 0.4));
            box = QRectF(x - text * 3, area.bottom() + text * 0.1, text * 6, text * 1.2);
            align = Qt::AlignHCenter;
        } else {
            const double y = area.bottom() - area.height() * at;
            const double x0 = right ? area.right() : area.left();
            p.drawLine(QPointF(x0, y), QPointF(x0 + (right ? -1 : 1) * text * 0.4, y));
            box = right ? QRectF(area.right() + text * 0.2, y - text * 0.6, text * 4.2, text * 1.2)
                        : QRectF(area.left() - text * 4.4, y - text * 0.6, text * 4.2, text * 1.2);
            align = right ? Qt::AlignLeft : Qt::AlignRight;
        }
        if (!power) {
            p.drawText(box, align | Qt::AlignVCenter, label);
            return;
        }
        const QFont base = p.font();
        QFont small = base;
        small.setPixelSize(std::max(1, static_cast<int>(base.pixelSize() * 0.7)));
        const QString ten = QStringLiteral("10");
        const double wTen = QFontMetricsF(base).horizontalAdvance(ten), wExp = QFontMetricsF(small).horizontalAdvance(label);
        const double x = align == Qt::AlignLeft ? box.left()
                         : align == Qt::AlignRight ? box.right() - wTen - wExp
                                                   : box.center().x() - (wTen + wExp) / 2;
        p.drawText(QRectF(x, box.top(), wTen, box.height()), Qt::AlignLeft | Qt::AlignVCenter, ten);
        p.setFont(small);
        p.drawText(QRectF(x + wTen, box.top() - box.height() * 0.35, wExp + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   label);
        p.setFont(base);
    }
    static int Decimals(const Range& v) {
        const double span = v.hi - v.lo;
        return span >= 20 ? 0 : span >= 2 ? 1 : span >= 0.2 ? 2 : 3;
    }
};

// The rain wave as steps from each rain row's time to the next output time (h, mm/h).
struct RainBar {
    double t0, t1, rate;
};
std::vector<RainBar> RainBars(const CSauseDriver& d) {
    std::vector<RainBar> bars;
    const std::vector<double> ends = CPlanSeepage::OutputTimes(d);
    for (size_t i = 0; i < d.m_aRain.size() && i < ends.size(); ++i)
        bars.push_back({d.m_aRain[i].time / 3600.0, ends[i] / 3600.0, d.m_aRain[i].rate * kMmPerHour});
    return bars;
}

void DrawBars(QPainter& p, const Plot& plot, const Range& x, const Range& rain, const std::vector<RainBar>& bars) {
    p.setPen(QPen(QColor(40, 80, 200), 0));
    p.setBrush(QColor(150, 180, 240));
    for (const RainBar& b : bars) {
        const double x0 = x.At(b.t0, plot.area.left(), plot.area.right());
        const double x1 = x.At(b.t1, plot.area.left(), plot.area.right());
        const double y = rain.At(b.rate, plot.area.bottom(), plot.area.top());
        p.drawRect(QRectF(QPointF(x0, y), QPointF(x1, plot.area.bottom())));
    }
}

} // namespace

double StepFs(const CSauseDriver& d, int i, bool repeatCase) {
    if (i < 0 || static_cast<size_t>(i) >= d.m_aResult.size() || !d.m_aResult[static_cast<size_t>(i)])
        return DVK_NODATA;
    const CSauseResultSuii& r = *d.m_aResult[static_cast<size_t>(i)];
    if (repeatCase) {
        const CRepMeshPoint* arc = r.GetAcceptData();
        return arc ? (d.m_bQuake ? arc->m_dFsQ : arc->m_dFs) : DVK_NODATA;
    }
    return d.m_bQuake ? r.m_dFsQ : r.m_dFs;
}

void DrawRainFs(QPainter& p, const QRectF& r, const CSauseDriver& d, bool repeatCase, bool markStep) {
    const std::vector<RainBar> bars = RainBars(d);
    if (bars.empty() && d.m_aTimeStep.empty())
        return;
    p.save();
    const Plot plot(p, r, true);
    Range x, rain, fs;
    x.Take(0);
    for (const RainBar& b : bars)
        x.Take(b.t1), rain.Take(b.rate);
    for (size_t i = 0; i < d.m_aTimeStep.size(); ++i) {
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
    if (markStep && v > DVK_NODATA && step < static_cast<int>(d.m_aTimeStep.size())) {
        const QPointF c(x.At(d.m_aTimeStep[static_cast<size_t>(step)].time, plot.area.left(), plot.area.right()),
                        fs.At(v, plot.area.bottom(), plot.area.top()));
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(c, plot.text * 0.4, plot.text * 0.4);
        p.setPen(QPen(QColor(200, 30, 30), 0, Qt::DashLine));
        p.drawLine(QPointF(c.x(), plot.area.top()), QPointF(c.x(), plot.area.bottom()));
    }
    p.restore();
}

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
    const int krSet = t == 1 ? 2 * t : 2 * t + 1, thetaSet = t == 1 ? 2 * t + 1 : 2 * t;
    struct Curve {
        int set;
        QString xTitle, yTitle;
        bool logY;
    };
    const Curve curves[] = {{thetaSet, QStringLiteral("圧力水頭 ψ(m)"), QStringLiteral("体積含水率 θ"), false},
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
            if (c.logY && v.b <= 0)
                continue;
            const double yv = c.logY ? std::log10(v.b) : v.b;
            points.emplace_back(v.a, yv);
            x.Take(v.a), y.Take(yv);
        }
        x.Finish(false), y.Finish(false);
        if (c.logY) { // whole decades, so that the axis is labelled in powers of ten
            y.lo = std::floor(y.lo);
            y.hi = std::max(std::ceil(y.hi), y.lo + 1);
        }
        plot.Frame(p, c.xTitle, c.yTitle, QString());
        plot.XTicks(p, x);
        plot.YTicks(p, y, false, c.logY);
        QPolygonF line;
        for (const QPointF& q : points)
            line << QPointF(x.At(q.x(), plot.area.left(), plot.area.right()), y.At(q.y(), plot.area.bottom(), plot.area.top()));
        p.setPen(QPen(QColor(30, 120, 30), plot.text * 0.15));
        p.drawPolyline(line);
        p.setPen(QPen(Qt::black, 0));
    }
    p.restore();
}

} // namespace SauseGraph
