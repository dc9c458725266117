/*
 * Calculates how Fs and Pr react to a changed ground water line, and reads dated water surveys
 * from CSV. One Run lowers the case's line by a series of amounts, either parallel or as a wedge
 * through two points; the other draws one line per survey from its end points and gauges. Both
 * hand a builder to CPlanTrialRunner::RunValues, which puts the new line into a copy of the model,
 * and both store results only after the whole run has finished. A survey import likewise replaces
 * the stored surveys only when every row was accepted.
 */
#include "PlanWaterTrials.h"

#include "Cp932.h"
#include "PlanLimits.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

using Point = CPlanGeometry::Point;
using Polyline = CPlanGeometry::Polyline;

QString CPlanWaterTrials::NoWaterMessage() {
    return QStringLiteral("このケースには水位が登録されていないので\n地下水位変化の自動計算はできません。");
}

Polyline CPlanWaterTrials::ParallelLine(const Polyline& water, const Polyline& ground, double h) {
    // A positive h lowers the line and a negative one raises it, but no higher than the ground:
    // water at 5 with h = -3 and ground at 7 gives min(8, 7) = 7.
    return CPlanGeometry::LowerEnvelope(CPlanGeometry::OffsetY(water, -h), ground);
}

// Lowers the water to the straight line through two points, itself moved down by h, between those
// points; outside them the line either runs on straight or the water is shifted parallel. For
// water at 10 over x = 0 to 20, points (5,9) and (10,7) and h = 0, outside = 1 meets the water at
// x = 2.5 on the left and falls to 3 at x = 20. Otherwise the left part lies at 9 and the right
// part at 7.
Polyline CPlanWaterTrials::WedgeLine(const Polyline& water, double x1, double y1, double x2, double y2,
                                     double h, int outside) {
    // Equal x values would divide by zero in the slope. The empty line makes SetWater refuse the
    // trial.
    if (water.size() < 2 || x1 == x2 || !std::isfinite(x1) || !std::isfinite(x2))
        return {};
    // The y values change places together with the x values, so each point stays whole and a lies
    // left of b from here on.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double slope = (y2 - y1) / (x2 - x1);
    auto wedge = [&](double x) { return y1 + slope * (x - x1) - h; };
    // Reads the y without testing for one, so it may only be asked inside the water line's x
    // range. The clamped a and b and the xs collected below keep to that range.
    auto w = [&](double x) { return *CPlanGeometry::YAt(water, x); };
    const double xl = water.front().x, xr = water.back().x;
    const double a = std::clamp(x1, xl, xr), b = std::clamp(x2, xl, xr);

    // every kink of the result: the line's vertices, the two points and the crossings with the wedge
    std::vector<double> xs;
    for (const Point& p : water)
        xs.push_back(p.x);
    xs.push_back(a);
    xs.push_back(b);
    for (const Point& p : CPlanGeometry::Intersections(water, {{xl, wedge(xl)}, {xr, wedge(xr)}}))
        xs.push_back(p.x);
    // The line is rebuilt from left to right, and the two searches below rely on the ascending
    // order.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    // treatment 1: the straight line runs on from each point to its first meeting with the line
    double meetLeft = -HUGE_VAL, meetRight = HUGE_VAL;
    for (double x : xs)
        if (x <= a && wedge(x) >= w(x))
            meetLeft = x; // the last one left of a is the first met walking outwards
    for (auto it = xs.rbegin(); it != xs.rend(); ++it)
        if (*it >= b && wedge(*it) >= w(*it))
            meetRight = *it;
    // The min makes each drop zero or more, so the water outside is never raised. Being measured
    // at a and b, the drops also let the shifted parts join the middle without a jump.
    const double dropLeft = w(a) - std::min(w(a), wedge(a)), dropRight = w(b) - std::min(w(b), wedge(b));

    auto at = [&](double x) {
        // The lower of the two lines counts, so a wedge above the water leaves the water as it
        // was.
        if (x >= a && x <= b)
            return std::min(w(x), wedge(x));
        const bool left = x < a;
        if (outside == 1)
            return (left ? x > meetLeft : x < meetRight) ? std::min(w(x), wedge(x)) : w(x);
        return w(x) - (left ? dropLeft : dropRight);
    };
    Polyline out;
    for (double x : xs)
        out.push_back({x, at(x)});
    return out;
}

Polyline CPlanWaterTrials::ChangedLine(const CGroundWaterData& d, const Polyline& water,
                                       const Polyline& ground, double h) {
    // Any mode other than 1 gives the parallel line, in agreement with how Run picks its range and
    // result slot.
    if (d.m_nMode == 1)
        return WedgeLine(water, d.m_dX1, d.m_dY1, d.m_dX2, d.m_dY2, h, d.m_nOutside);
    return ParallelLine(water, ground, h);
}

Polyline CPlanWaterTrials::SurveyLine(const CPerDateGroundWaterData& d, const CPerDateGroundWater& s) {
    // Both ends are required, which guarantees at least two points; a gauge without a position or
    // a reading is simply left out.
    if (!IsValidValue(s.m_dLeftX) || !IsValidValue(s.m_dLeftLevel) || !IsValidValue(s.m_dRightX) ||
        !IsValidValue(s.m_dRightLevel))
        return {};
    Polyline pts;
    for (int g = 0; g < d.GetGaugeCount(); ++g) {
        const double x = d.GetGaugePointer(g)->GetPositionX(), y = s.GetWaterLevel(g);
        if (IsValidValue(x) && IsValidValue(y))
            pts.push_back({x, y});
    }
    pts.push_back({s.m_dLeftX, s.m_dLeftLevel});
    pts.push_back({s.m_dRightX, s.m_dRightLevel});
    // Gauges were added before the ends, and the stable sort keeps that order for equal x, so a
    // gauge standing exactly at an end comes before it.
    std::stable_sort(pts.begin(), pts.end(), [](const Point& p, const Point& q) { return p.x < q.x; });
    return pts;
}

namespace {

// The cells of one CSV line; a cell may be quoted ("" inside stands for one quote). False when a
// quote is not closed.
bool SplitCsvLine(const QString& line, QStringList& cells) {
    cells.clear();
    QString cell;
    bool quoted = false, wasQuoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        // Inside quotes a comma is plain text. The line "a,b""c", 5 therefore gives two cells,
        // a,b"c and 5.
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                cell += ch, ++i;
            else if (ch == u'"')
                quoted = false;
            else
                cell += ch;
        } else if (ch == u'"' && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only while the cell is still blank; later in an unquoted
            // cell it is kept as a character. Blanks before the opening quote are dropped.
            quoted = wasQuoted = true;
            cell.clear();
        } else if (ch == u',') {
            cells << (wasQuoted ? cell : cell.trimmed());
            cell.clear();
            wasQuoted = false;
        } else {
            cell += ch;
        }
    }
    // No comma follows the last cell, so it is added here; a line ending in a comma thus gets an
    // empty last cell.
    cells << (wasQuoted ? cell : cell.trimmed());
    return !quoted;
}

// The trial's water line; false (no trial) when there is no line.
bool SetWater(CCaseCalcModel& model, Polyline line) {
    // A line needs two points. Refusing here leaves a null row for the trial while the run goes
    // on.
    if (line.size() < 2)
        return false;
    model.section.SetWaterLevel(std::move(line));
    return true;
}

} // namespace

QString
CPlanWaterTrials::ForEachCsvRow(const QByteArray& csv,
                                const std::function<QString(int lineNo, const QStringList& cells)>& row) {
    // The bytes are read as UTF-8. A byte order mark left at the front would become part of the
    // first cell.
    QString text = QString::fromUtf8(csv);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines are split before quotes are looked at, so a quoted cell cannot span lines; a line
    // break inside one is reported as an unclosed quote.
    const QStringList lines = text.split(u'\n');
    QStringList cells;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Blank lines are skipped but still counted, so n + 1 is the line number an editor shows.
        if (!SplitCsvLine(line, cells))
            return QStringLiteral("%1行目：引用符が閉じていません。").arg(n + 1);
        // The first text returned by the row function ends the reading and becomes the result.
        if (QString refusal = row(n + 1, cells); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

bool CPlanWaterTrials::ReadFile(const QString& path, QByteArray& bytes, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("ファイル %1 を開けません。").arg(path);
        return false;
    }
    // Read without text translation, so CR LF endings arrive intact and ForEachCsvRow takes off
    // the CR.
    bytes = f.readAll();
    return true;
}

QString CPlanWaterTrials::ImportSurveys(const QByteArray& csv, CPerDateGroundWaterData& d) {
    // Time, four values for the two ends, then one column per gauge: with 3 gauges a row has 8
    // cells, and cells 5 to 7 hold the levels.
    const int columns = 5 + d.GetGaugeCount();
    CRowArray<CPerDateGroundWater> surveys;
    const QString refusal = ForEachCsvRow(csv, [&](int lineNo, const QStringList& cells) -> QString {
        if (cells.size() != columns)
            return QStringLiteral("%1行目：列の数が%2です（%"
                                  "3列必要です：日時、左端X、左端水位、右端X、右端水位、観測孔ごとの水位）。")
                .arg(lineNo)
                .arg(cells.size())
                .arg(columns);
        // Checked before the row is added, so exactly kMaxRows surveys are accepted and the next
        // one is refused.
        if (surveys.GetSize() >= PlanLimits::kMaxRows)
            return QStringLiteral("%1行目：観測データは%2件までです。").arg(lineNo).arg(PlanLimits::kMaxRows);
        auto s = std::make_unique<CPerDateGroundWater>();
        s->m_strTime = cells[0];
        if (s->m_strTime.isEmpty())
            return QStringLiteral("%1行目%2列目：日時がありません。").arg(lineNo).arg(1);
        double* ends[] = {&s->m_dLeftX, &s->m_dLeftLevel, &s->m_dRightX, &s->m_dRightLevel};
        // Each gauge starts without a value, so an empty cell can be skipped below and still
        // leaves its slot in place.
        s->m_aLevel.assign(static_cast<size_t>(d.GetGaugeCount()), DVK_NODATA);
        for (int c = 1; c < columns; ++c) {
            const QString& cell = cells[c];
            // Only gauge cells may be empty. An empty end cell goes on to the number test and is
            // refused there.
            if (c > 4 && cell.isEmpty())
                continue; // a gauge not read on that date
            bool ok = false;
            const double v = cell.toDouble(&ok);
            if (!ok || !std::isfinite(v))
                return QStringLiteral("%1行目%2列目：数値ではありません（%3）。")
                    .arg(lineNo)
                    .arg(c + 1)
                    .arg(cell);
            if (c <= 4)
                *ends[c - 1] = v;
            else
                s->m_aLevel[static_cast<size_t>(c - 5)] = v;
        }
        // Column 4 is the right X, the cell named in the message. Equal values are refused too, as
        // the line would have no width.
        if (s->m_dLeftX >= s->m_dRightX)
            return QStringLiteral("%1行目%2列目：右端Xは左端Xより大きくしてください。").arg(lineNo).arg(4);
        surveys.Add(std::move(s));
        return {};
    });
    if (!refusal.isEmpty())
        return refusal;
    if (surveys.GetSize() == 0)
        return QStringLiteral("観測データがありません。");
    // Replaces the former surveys in one go; the result flag is cleared because the new ones have
    // no Fs or Pr yet.
    d.m_aSurvey = std::move(surveys);
    d.m_nCalcResult = 0;
    return {};
}

QStringList CPlanWaterTrials::UnstorableTexts(const CPerDateGroundWaterData& d) {
    QStringList out;
    for (int g = 0; g < d.GetGaugeCount(); ++g)
        if (const QString& name = d.m_aGauge[static_cast<size_t>(g)].m_strName; !Cp932::RoundTrips(name))
            out << QStringLiteral("観測孔%1の名称「%2」").arg(g + 1).arg(name);
    // The number counts surveys from 1, not lines of a CSV, whose blank lines are not stored.
    for (int s = 0; s < d.GetSurveyCount(); ++s)
        if (const CPerDateGroundWater* p = d.GetSurveyDataPointer(s); p && !Cp932::RoundTrips(p->m_strTime))
            out << QStringLiteral("%1行目の日時「%2」").arg(s + 1).arg(p->m_strTime);
    return out;
}

QString CPlanWaterTrials::UnstorableWarning(const QStringList& texts) {
    if (texts.isEmpty())
        return {};
    constexpr int kShown = 10;
    QString out = QStringLiteral("次の文字列にはサイトファイルに保存できない文字が含まれています。\n"
                                 "保存すると、その文字は「?」に置き換わります。\n");
    // At most 10 texts are listed and the rest only counted: 13 texts show 10 and a closing line
    // for the other 3.
    for (int i = 0; i < texts.size() && i < kShown; ++i)
        out += QStringLiteral("\n") + texts[i];
    if (texts.size() > kShown)
        out += QStringLiteral("\nほか%1件").arg(texts.size() - kShown);
    return out;
}

QString CPlanWaterTrials::ImportSurveyFile(const QString& path, CPerDateGroundWaterData& d) {
    QByteArray bytes;
    QString error;
    return ReadFile(path, bytes, error) ? ImportSurveys(bytes, d) : error;
}

QString CPlanWaterTrials::Run(CGroundWaterData& d, const CPlanTrialRunner& runner,
                              const CPlanTrialRunner::Progress& progress) {
    const Polyline water = runner.GetModel().section.GetWaterLevel();
    if (water.size() < 2)
        return NoWaterMessage();
    // Each mode has its own range and result slot, so a run in one mode leaves the results of the
    // other alone.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const size_t m = static_cast<size_t>(mode);
    const QString range = CPlanTrialRunner::RangeError(d.m_dMin[m], d.m_dMax[m], d.m_dStep[m]);
    if (!range.isEmpty())
        return range;
    // Without this test WedgeLine would return an empty line for every h, and the run would end
    // with nothing but null rows.
    if (mode == 1 && (!IsValidValue(d.m_dX1) || !IsValidValue(d.m_dY1) || !IsValidValue(d.m_dX2) ||
                      !IsValidValue(d.m_dY2) || d.m_dX1 == d.m_dX2))
        return QStringLiteral("２点の座標を入力してください。２点のＸは異なる値にしてください。");
    const Polyline ground = runner.GetModel().section.GetGround();
    const std::vector<double> values = CPlanTrialRunner::TrialValues(d.m_dMin[m], d.m_dMax[m], d.m_dStep[m]);
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    // Each trial changes the line taken from the runner's model above, so h is the total change
    // and not a step from the trial before.
    const auto build = [&](double h, CCaseCalcModel& model) {
        return SetWater(model, ChangedLine(d, water, ground, h));
    };
    if (!runner.RunValues(values, build, rows, progress))
        return CPlanTrialRunner::Cancelled();
    CRowArray<CWaterChangeResult>& result = d.m_result[m];
    result.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) {
            // Keeps the position of a trial that gave no result, so the index still leads to its
            // value of h.
            result.Add(nullptr);
            continue;
        }
        auto r = std::make_unique<CWaterChangeResult>();
        r->m_dChange = values[i];
        r->m_dFsN = rows[i]->dFsN;
        r->m_dFsQ = rows[i]->dFsQ;
        r->m_dPrN = rows[i]->dPrN;
        r->m_dPrQ = rows[i]->dPrQ;
        result.Add(std::move(r));
    }
    return {};
}

QString CPlanWaterTrials::Run(const CPerDateGroundWaterData& entered, CPerDateGroundWaterData& out,
                              const CPlanTrialRunner& runner, const CPlanTrialRunner::Progress& progress) {
    const int n = entered.GetSurveyCount();
    if (n == 0)
        return QStringLiteral("観測データがありません。");
    // The trial parameter is the survey's index, stored as a double to fit RunValues and cast back
    // in the builder without loss.
    std::vector<double> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        index[static_cast<size_t>(i)] = i;
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
    const auto build = [&](double v, CCaseCalcModel& model) {
        const CPerDateGroundWater* s = entered.GetSurveyDataPointer(static_cast<int>(v));
        return SetWater(model, s ? SurveyLine(entered, *s) : Polyline{});
    };
    if (!runner.RunValues(index, build, rows, progress))
        return CPlanTrialRunner::Cancelled();
    // Works on a copy, so out changes only in the last step and entered may even be the same
    // object as out.
    CPerDateGroundWaterData calc = entered;
    for (int i = 0; i < n; ++i) {
        CPerDateGroundWater* s = calc.m_aSurvey.GetAt(i);
        if (!s)
            continue;
        const CPlanTrialRunner::SFsPr* r = rows[static_cast<size_t>(i)].get();
        // Missing results are written as DVK_NODATA, so values from an earlier calculation do not
        // remain in the copy.
        s->m_dFsN = r ? r->dFsN : DVK_NODATA;
        s->m_dFsQ = r ? r->dFsQ : DVK_NODATA;
        s->m_dPrN = r ? r->dPrN : DVK_NODATA;
        s->m_dPrQ = r ? r->dPrQ : DVK_NODATA;
    }
    calc.m_nCalcResult = 1;
    // The case and condition list stay those of out; only the surveys, gauges and results come
    // from the entered data.
    calc.m_pCase = out.m_pCase;
    calc.m_pConditionList = out.m_pConditionList;
    out = std::move(calc);
    return {};
}
