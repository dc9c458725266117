/*
 * Calculates how rain and fixed side levels move the water in a case's ground, and how stable the
 * slope is with the water line of each output time. Prepare builds the model and the stability
 * data and must succeed before RunSteady or RunTransient, which work on the solver it leaves
 * behind. RunSimple needs no solver: it lifts the initial water line by the infiltrated rain. The
 * transient and the simple run both pass one line per output time to StepStability. Runs collect
 * their results locally and hand them over at the end, so a stopped or failed run leaves the
 * earlier results in place.
 */
#include "PlanSeepage.h"

#include "PlanGeometry.h"
#include "PlanLimits.h"
#include "PlanWaterTrials.h"
#include "SeepageDefaults.h"

#include "SeepSolver.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <RepMesh.h>
#include <RepeatEngine.h>
#include <RepeatList.h>

#include <algorithm>
#include <cmath>

namespace {

// The shape's points without repeats (a polygon is closed implicitly, so a closing point that
// repeats the first is dropped as well).
std::vector<dvkcalc::CDPoint2> WaterLine(const std::vector<QPointF>& line) {
    std::vector<dvkcalc::CDPoint2> water;
    for (const QPointF& p : line)
        water.push_back({p.x(), p.y()});
    return water;
}

std::vector<QPointF> Points(const CShape& s) {
    std::vector<QPointF> pts;
    for (const CDPoint& p : s.ValidPoints()) {
        // Drops a point equal to the one just before it; a point that returns later in the outline
        // stays. For example (0,0), (0,0), (5,0), (5,3), (0,0) becomes (0,0), (5,0), (5,3).
        if (pts.empty() || pts.back() != QPointF(p.x, p.y))
            pts.emplace_back(p.x, p.y);
    }
    if (pts.size() > 2 && pts.front() == pts.back())
        pts.pop_back();
    return pts;
}

// The material of a stratum property or drainage layer; empty message when complete, else what is
// missing and where to enter it (pitch: the mesh pitch offered for the section).
QString ToMaterial(const CStratumProp& p, const QString& name, bool drain, double pitch, Seep::Material& m) {
    m.name = name;
    const std::pair<double, const char*> values[] = {{p.m_dKx, "透水係数kx"},
                                                     {p.m_dKy, "透水係数ky"},
                                                     {p.m_dSs, "比貯留係数Ss"},
                                                     {p.m_dMeshX, "メッシュ間隔x"},
                                                     {p.m_dMeshY, "メッシュ間隔y"}};
    const QString table = drain ? QStringLiteral("「排水層」の表") : QStringLiteral("「地層の浸透特性」の表");
    // The first missing value ends the check, so the user is told of one value at a time. On a
    // message the material is incomplete, and the callers drop it.
    for (size_t k = 0; k < std::size(values); ++k) {
        const auto& [v, what] = values[k];
        if (IsValidValue(v) && std::isfinite(v))
            continue;
        QString hint = table + QStringLiteral("に入力してください。");
        // Indices 3 and 4 are the mesh intervals, for which a size can be suggested from the
        // section; the first three can come from a standard soil instead, but not for a drainage
        // layer.
        if (k >= 3 && IsValidValue(pitch))
            hint = table + QStringLiteral("に入力してください（断面の大きさからの目安：%1 m）。").arg(pitch);
        else if (!drain && k < 3)
            hint = table + QStringLiteral("に入力するか、標準の土質を選んで設定してください。");
        return QStringLiteral("「%1」の%2が入力されていません。\n").arg(name, QString::fromUtf8(what)) + hint;
    }
    m.kx = p.m_dKx;
    m.ky = p.m_dKy;
    m.ss = p.m_dSs;
    m.pitchX = p.m_dMeshX;
    m.pitchY = p.m_dMeshY;
    // The characteristic pair 2t, 2t + 1: theta-psi rows are (psi, theta), Kr-theta rows (theta,
    // Kr); with type 1 the Kr curve comes first.
    const int t = p.m_nSauType;
    // Type 0 gives theta-psi from set 0 and Kr from set 1; type 1 gives Kr from set 2 and
    // theta-psi from set 3; type 2 gives theta-psi from set 4 and Kr from set 5.
    const int krSet = t == 1 ? 2 * t : 2 * t + 1, thetaSet = t == 1 ? 2 * t + 1 : 2 * t;
    for (int i = 0; i < p.GetSauTokuseiSize(thetaSet); ++i) {
        const auto v = p.GetSauTokuseiData(thetaSet, i);
        m.thetaPsi.push_back({v.a, v.b});
    }
    for (int i = 0; i < p.GetSauTokuseiSize(krSet); ++i) {
        const auto v = p.GetSauTokuseiData(krSet, i);
        m.krTheta.push_back({v.a, v.b});
    }
    if (m.thetaPsi.empty() || m.krTheta.empty())
        return QStringLiteral("「%1」の不飽和浸透特性が入力されていません。\n").arg(name) +
               (drain ? QStringLiteral(
                            "「排水層」の表の不飽和特性に、特性を入力した地層の名前を入力してください。")
                      : QStringLiteral("「地層の浸透特性」で地層を選んで θ–ψ と Kr–θ "
                                       "を入力するか、標準の土質を選んで設定してください。"));
    return {};
}

// The ground segment a-b cut at the x ends of the faces; each piece marked by whether its middle
// lies over a non-infiltration or a non-seepage face.
void AddSurface(QPointF a, QPointF b, const CSauseDriver& d, std::vector<Seep::Boundary>& out) {
    // Unless the face set is 1 the faces are ignored: the segment stays whole and both takes rain
    // and lets water seep out.
    const bool faces = d.m_nFaceSet == 1;
    std::vector<double> cuts{a.x(), b.x()};
    for (const auto* list : {&d.m_aNoInfilFace, &d.m_aNoSeepFace}) {
        for (const CSauseDriver::Face& f : *list) {
            for (double x : {f.xs, f.xe}) {
                // Face ends strictly inside the segment cut it; one that falls on a or b would
                // only add a piece of no length.
                if (faces && x > std::min(a.x(), b.x()) && x < std::max(a.x(), b.x()))
                    cuts.push_back(x);
            }
        }
    }
    // Sorting gives ascending x, and the reversal restores the direction from a to b, so that the
    // pieces follow one another as the ground does.
    std::sort(cuts.begin(), cuts.end());
    if (a.x() > b.x())
        std::reverse(cuts.begin(), cuts.end());
    auto at = [&](double x) {
        // A vertical segment has no slope over x; returning a avoids the division by zero.
        return b.x() == a.x() ? a : QPointF(x, a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y()));
    };
    auto over = [&](const std::vector<CSauseDriver::Face>& list, double x) {
        return faces && std::any_of(list.begin(), list.end(), [&](const CSauseDriver::Face& f) {
                   // A face may be entered from right to left, hence min and max.
                   return x >= std::min(f.xs, f.xe) && x <= std::max(f.xs, f.xe);
               });
    };
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        // As the segment is cut at the face ends, the middle speaks for the whole piece. A segment
        // from x = 0 to 10 with a non-infiltration face from 4 to 6 gives middles 2, 5 and 8, and
        // the piece around 5 gets no rain.
        const double mid = 0.5 * (cuts[k] + cuts[k + 1]);
        // The outer pieces take a and b themselves, not interpolated values, so neighbouring
        // ground segments share exactly the same corner.
        const QPointF p = k == 0 ? a : at(cuts[k]), q = k + 2 == cuts.size() ? b : at(cuts[k + 1]);
        Seep::Boundary bd;
        bd.a = p;
        bd.b = q;
        bd.rain = !over(d.m_aNoInfilFace, mid);
        bd.seepage = !over(d.m_aNoSeepFace, mid);
        out.push_back(bd);
    }
}

// The engine's feedback told to progress as the share [from, to] of its whole.
Seep::Feedback Share(const CPlanSeepage::Progress& progress, double from, double to) {
    if (!progress)
        return {};
    // A share from 0.25 to 0.75 reports 500 of 1000 when the engine is half done. The answer of
    // progress goes back to the engine, which is how a cancel reaches it.
    return Seep::Feedback(
        [=](double f) { return progress(static_cast<int>(1000 * (from + (to - from) * f)), 1000); });
}

// The case's active water level, x increasing (empty without one).
std::vector<QPointF> ActiveWaterLine(const CCase& c, CConditionList* list) {
    const CShape* water = c.GetActiveShape(SHAPE_WATERLEVEL, list);
    std::vector<QPointF> line = water ? Points(*water) : std::vector<QPointF>{};
    // Callers take the front as the left end of the line, whichever way it was drawn.
    std::sort(line.begin(), line.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    return line;
}

} // namespace

CPlanSeepage::CPlanSeepage() : m_pSolver(std::make_unique<Seep::Solver>()) {}
CPlanSeepage::~CPlanSeepage() = default;

// Fills the model in the order ground, strata, drains, refinements, boundaries, and returns the
// text of the first thing missing. After a message the model is only partly filled and must not be
// used.
QString CPlanSeepage::BuildModel(const CCase& c, CConditionList* list, const CSauseDriver& d,
                                 Seep::Model& out) {
    out = Seep::Model();
    const auto* topo = dynamic_cast<const CSpTopograph*>(c.GetActiveShape(SHAPE_TOPOGRAPH, list));
    std::vector<QPointF> ground = topo ? Points(*topo) : std::vector<QPointF>{};
    // Two ground points prove that topo is not null, so it can be followed here and below.
    if (ground.size() < 2 || !topo->GetPolyArray())
        return QStringLiteral("地形と地層が登録されていないので浸透流解析はできません。");
    // From here on the front of the ground is its left end, on which the fixed sides below rely.
    if (ground.front().x() > ground.back().x())
        std::reverse(ground.begin(), ground.end());
    const double pitch = CSeepageDefaults::MeshPitch(c, list);
    // Becomes the lowest y of the strata taken over; the fixed sides reach down to it.
    double bottom = HUGE_VAL;
    for (const CShape* s : *topo->GetPolyArray()) {
        const auto* poly = dynamic_cast<const CSpStratum*>(s);
        if (!poly || poly->ValidPoints().size() < 3)
            continue;
        const CStratumProp* prop = poly->GetPropPtr();
        // Counts the strata taken so far, so shapes skipped above do not raise the number in the
        // message.
        const int index = static_cast<int>(out.regions.size());
        if (!prop)
            return QStringLiteral("地層%1に地層の定数が設定されていません。").arg(index + 1);
        Seep::Material m;
        if (QString err = ToMaterial(*prop, prop->m_strName, false, pitch, m); !err.isEmpty())
            return err;
        out.materials.push_back(std::move(m));
        // Each region has a material of its own, even when two strata carry equal values; the
        // index is that of the material just added.
        out.regions.push_back({prop->m_strName, Points(*poly), static_cast<int>(out.materials.size()) - 1});
        for (const QPointF& p : out.regions.back().polygon)
            bottom = std::min(bottom, p.y());
    }
    if (out.regions.empty())
        return QStringLiteral("地形と地層が登録されていないので浸透流解析はできません。");
    for (const auto& layer : d.m_aDrain) {
        if (!layer || !layer->m_bDrainUse)
            continue;
        const QString name = layer->m_strDrainName.isEmpty() ? layer->m_strName : layer->m_strDrainName;
        Seep::Material m;
        if (QString err = ToMaterial(*layer, name, true, pitch, m); !err.isEmpty())
            return err;
        // The position and width are checked here because ToMaterial looks at the hydraulic values
        // and mesh intervals alone.
        for (double v : {layer->m_dDrainX0, layer->m_dDrainY0, layer->m_dDrainX1, layer->m_dDrainY1,
                         layer->m_dDrainWidth}) {
            if (!IsValidValue(v) || !std::isfinite(v))
                return QStringLiteral("排水層「%1」の位置か幅が入力されていません。").arg(name);
        }
        out.materials.push_back(std::move(m));
        out.drains.push_back({name, QPointF(layer->m_dDrainX0, layer->m_dDrainY0),
                              QPointF(layer->m_dDrainX1, layer->m_dDrainY1), layer->m_dDrainWidth,
                              static_cast<int>(out.materials.size()) - 1});
    }
    for (const CSauseDriver::PartMesh& p : d.m_aPartMesh)
        out.refines.push_back({p.xs, p.ys, p.xe, p.ye, p.px, p.py});
    for (const CSauseDriver::AddPoint& p : d.m_aAddPoint)
        out.addedPoints.emplace_back(p.x, p.y);
    for (size_t k = 0; k + 1 < ground.size(); ++k)
        AddSurface(ground[k], ground[k + 1], d, out.boundaries);

    // The sides held at the initial water level's end heights.
    const CShape* water = c.GetActiveShape(SHAPE_WATERLEVEL, list);
    // The line is turned as a whole and not sorted, so its front and back stay the ends as drawn,
    // now left and right.
    std::vector<QPointF> line = water ? Points(*water) : std::vector<QPointF>{};
    if (line.size() >= 2 && line.front().x() > line.back().x())
        std::reverse(line.begin(), line.end());
    // Without this test the side calls below would read the ends of an empty line. A case with no
    // fixed side passes without a water level.
    if ((d.m_bFixLeft || d.m_bFixRight) && line.size() < 2)
        return QStringLiteral("このケースには水位が登録されていないので端部の水位を固定できません。");
    // Adds a vertical side from the lowest stratum level up to the ground end. With the ground end
    // at (0, 20), the lowest stratum point at y = -5 and the water end at 12, it runs from (0, -5)
    // to (0, 20) with head 12.
    auto fixSide = [&](QPointF top, double head) {
        Seep::Boundary bd;
        bd.a = QPointF(top.x(), bottom);
        bd.b = top;
        bd.head = head;
        out.boundaries.push_back(bd);
    };
    if (d.m_bFixLeft)
        fixSide(ground.front(), line.front().y());
    if (d.m_bFixRight)
        fixSide(ground.back(), line.back().y());
    return {};
}

QString CPlanSeepage::Prepare(const CCase& c, CConditionList* list, const CSauseDriver& d,
                              const Progress& progress) {
    // Cleared first, so that after a failed preparation the runs refuse to start instead of using
    // the solver of an earlier case.
    m_bPrepared = false;
    m_aLines.clear();
    const std::vector<QPointF> line = ActiveWaterLine(c, list);
    if (line.size() < 2)
        return QStringLiteral("このケースには水位が登録されていないので浸透流解析はできません。");
    Seep::Model model;
    if (QString err = BuildModel(c, list, d, model); !err.isEmpty())
        return err;
    // Done before the solver is set up, so a case whose stability cannot be calculated is refused
    // without that work.
    if (QString err = PrepareStability(c, list, d); !err.isEmpty())
        return err;
    model.maxNodes = PlanLimits::kMaxMeshNodes;
    // A new solver keeps the water state of an earlier run out of this one.
    m_pSolver = std::make_unique<Seep::Solver>();
    Seep::Feedback feedback = Share(progress, 0, 1);
    // Setup also returns a text when the user cancels; the feedback tells the two apart.
    if (QString err = m_pSolver->Setup(model, &feedback); !err.isEmpty())
        return feedback.Stopped() ? CPlanTrialRunner::Cancelled()
                                  : QStringLiteral("浸透流解析のモデルを作れません：%1。").arg(err);
    // The run starts from water at rest under the case's own water level. The flag follows last,
    // when the solver is ready to run.
    m_pSolver->SetHydrostatic(line);
    m_bPrepared = true;
    return {};
}

// Sets up one of two ways to get the stability of a step, and StepStability follows the same flag:
// a search over repeated arcs on a base section, or the runner with the specified slip surface.
QString CPlanSeepage::PrepareStability(const CCase& c, CConditionList* list, const CSauseDriver& d) {
    m_bRepeat = c.IsRepeatCaseSetting() != 0;
    if (m_bRepeat) {
        // SearchSteps follows these pointers without testing them again, so they are checked here.
        CArcCase* arcCase = d.m_pArcCase;
        if (!arcCase || !arcCase->GetRepeatList() || !arcCase->GetRepeatList()->GetActiveArcset(arcCase) ||
            !d.m_pCase)
            return QStringLiteral("繰り返し円弧の中心範囲が設定されていないので浸透流解析はできません。");
        if (const int code = CCaseSection::BuildSection(c, list, m_base); code != 0)
            return QStringLiteral("このケースはすべり面の安定計算ができません（コード%1）。").arg(code);
        // The section and parameters are built once for all steps. The crack settings of the arc
        // case go on top of the parameters, so they must come after BuildParams.
        m_params = CCaseSection::BuildParams(c, list);
        ApplyArcCaseCrack(*arcCase, list, m_params);
    } else if (const int code = m_runner.SetCase(c, list); code != 0) {
        return QStringLiteral("このケースはすべり面の安定計算ができません（コード%1）。").arg(code);
    }
    return {};
}

// Appends one result per line in the order of the lines. The full arc results come from the search
// alone; with a specified slip surface that list stays as it was.
QString CPlanSeepage::StepStability(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines,
                                    std::vector<std::unique_ptr<CSauseResultSuii>>& results,
                                    std::vector<std::unique_ptr<CPlanArcResult>>* full,
                                    const Progress& progress) {
    if (m_bRepeat)
        return SearchSteps(d, lines, results, full, progress);
    // Fs of the specified slip with each step's line as the water level.
    std::vector<double> index(lines.size());
    // The runner varies a number, so the number is the index of the step, and the callback fetches
    // the step's water line with it.
    for (size_t k = 0; k < index.size(); ++k)
        index[k] = static_cast<double>(k);
    std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> fs;
    bool stopped = false;
    const bool done = m_runner.RunValues(
        index,
        [&](double v, CCaseCalcModel& model) {
            model.section.SetWaterLevel(WaterLine(lines[static_cast<size_t>(v)]));
            // Remembers that the user stopped, because RunValues returns false for a cancel and
            // for a failure alike. Without a progress function the run goes on.
            return true;
        },
        fs, [&](int done, int total) { return !progress || !(stopped = !progress(done, total)); });
    if (!done)
        return stopped ? CPlanTrialRunner::Cancelled() : QStringLiteral("すべり面の安定計算ができません。");
    // A missing row becomes a null entry, which keeps result k with step k.
    for (const auto& row : fs) {
        std::unique_ptr<CSauseResultSuii> res;
        if (row) {
            res = std::make_unique<CSauseResultSuii>();
            res->m_dFs = row->dFsN;
            res->m_dFsQ = row->dFsQ;
        }
        results.push_back(std::move(res));
    }
    return {};
}

std::vector<std::array<QPointF, 3>> CPlanSeepage::MeshTriangles() const {
    std::vector<std::array<QPointF, 3>> out;
    // Before a successful Prepare the solver has no mesh that belongs to the current case.
    if (!m_bPrepared)
        return out;
    const Seep::Mesh& mesh = m_pSolver->GetMesh();
    out.reserve(mesh.tris.size());
    for (const auto& t : mesh.tris)
        out.push_back({mesh.nodes[static_cast<size_t>(t[0])], mesh.nodes[static_cast<size_t>(t[1])],
                       mesh.nodes[static_cast<size_t>(t[2])]});
    return out;
}

// Appends one row, or leaves the wave unchanged and sets column to the cell at fault: 1 for the
// time, 2 for the intensity. The first row must be at 0 and later ones must increase, as CheckRain
// asks again before a run.
QString CPlanSeepage::AddRainRow(std::vector<CSauseDriver::RainStep>& wave, double hours, double mmPerHour,
                                 int& column) {
    if (wave.size() >= static_cast<size_t>(PlanLimits::kMaxRows)) {
        column = 1;
        return QStringLiteral("降雨波形は%1行までです。").arg(PlanLimits::kMaxRows);
    }
    const double t = hours * 3600.0;
    // the wave starts at time 0 (the run needs the rain from its start on)
    if (!std::isfinite(hours) || (wave.empty() ? t != 0.0 : t <= wave.back().time)) {
        column = 1;
        return wave.empty() ? QStringLiteral("最初の行の時刻は0にしてください。")
                            : QStringLiteral("時刻は前の行より大きくしてください。");
    }
    if (!std::isfinite(mmPerHour) || mmPerHour < 0.0) {
        column = 2;
        return QStringLiteral("降雨強度は0以上にしてください。");
    }
    // From hours and mm/h to seconds and m/s: 2 h becomes 7200 s, and 36 mm/h becomes 0.036 m/h or
    // 0.00001 m/s.
    wave.push_back({t, mmPerHour / 1000.0 / 3600.0});
    return {};
}

QString CPlanSeepage::ImportRain(const QByteArray& csv, std::vector<CSauseDriver::RainStep>& wave) {
    // Rows go into a separate wave, so a refused row in the middle leaves the caller's wave as it
    // was.
    std::vector<CSauseDriver::RainStep> read;
    const QString refusal =
        CPlanWaterTrials::ForEachCsvRow(csv, [&](int lineNo, const QStringList& cells) -> QString {
            if (cells.size() != 2)
                return QStringLiteral("%1行目：列の数が%2です（2列必要です：時刻(h)、降雨強度(mm/h)）。")
                    .arg(lineNo)
                    .arg(cells.size());
            double v[2] = {};
            for (int c = 0; c < 2; ++c) {
                bool ok = false;
                v[c] = cells[c].toDouble(&ok);
                if (!ok || !std::isfinite(v[c]))
                    return QStringLiteral("%1行目%2列目：数値ではありません（%3）。")
                        .arg(lineNo)
                        .arg(c + 1)
                        .arg(cells[c]);
            }
            // AddRainRow applies the same rules as for single rows; its column joins the line
            // number in the message.
            int column = 0;
            const QString error = AddRainRow(read, v[0], v[1], column);
            return error.isEmpty() ? QString()
                                   : QStringLiteral("%1行目%2列目：%3").arg(lineNo).arg(column).arg(error);
        });
    if (!refusal.isEmpty())
        return refusal;
    if (read.empty())
        return QStringLiteral("降雨データがありません。");
    wave = std::move(read);
    return {};
}

QString CPlanSeepage::ImportRainFile(const QString& path, std::vector<CSauseDriver::RainStep>& wave) {
    QByteArray bytes;
    QString error;
    return CPlanWaterTrials::ReadFile(path, bytes, error) ? ImportRain(bytes, wave) : error;
}

// Gives the end of each rain step, one time per row, so time k belongs to row k; the runs index
// the rain by this. The last row has no end and is taken to last as long as the one before, or one
// hour when it stands alone. Rows at 0, 3600 and 10800 s give 3600, 10800 and 18000 s.
std::vector<double> CPlanSeepage::OutputTimes(const CSauseDriver& d) {
    std::vector<double> times;
    const auto& rain = d.m_aRain;
    for (size_t k = 1; k < rain.size(); ++k)
        times.push_back(rain[k].time);
    if (!rain.empty())
        times.push_back(rain.back().time +
                        (rain.size() > 1 ? rain.back().time - rain[rain.size() - 2].time : 3600.0));
    return times;
}

QString CPlanSeepage::RunSteady(CSauseDriver& d, const Progress& progress) {
    if (!m_bPrepared)
        return QStringLiteral("浸透流解析の準備ができていません。");
    Seep::Feedback feedback = Share(progress, 0, 1);
    const Seep::SteadyResult r = m_pSolver->SolveSteady(d.m_dSteadyRain, 1e-6, 2000, &feedback);
    if (r.stopped)
        return CPlanTrialRunner::Cancelled();
    if (!r.converged)
        return QStringLiteral("定常流解析が収束しません：%1。").arg(r.message);
    // A steady state has no time step, so the table gets a single row at time 0 and the flows are
    // converted with a length of 0.
    d.m_aTimeStep = {{0.0, d.ToFlowUnit(r.qin, 0.0), d.ToFlowUnit(r.qout, 0.0)}};
    d.m_aResult.clear();
    // The steady run calculates no stability; the null entry keeps the results as long as the
    // table.
    d.m_aResult.push_back(nullptr);
    d.m_nCurrentStep = 0;
    m_aLines = {m_pSolver->PhreaticLine()};
    return {};
}

QString CPlanSeepage::RunTransient(CSauseDriver& d, const Progress& progress) {
    if (!m_bPrepared)
        return QStringLiteral("浸透流解析の準備ができていません。");
    // Also ensures that the rain is not empty and its times increase, so there is at least one
    // output time and each interval has a positive length.
    if (QString err = CheckRain(d); !err.isEmpty())
        return err;
    const std::vector<double> times = OutputTimes(d);
    // One output interval at a time, each with its share of the progress (the run 80 %, the
    // stability per step the rest).
    std::vector<CSauseDriver::TimeStep> table;
    std::vector<std::vector<QPointF>> lines;
    double t = 0.0;
    // The solver carries its water state from one interval to the next, while the times passed to
    // it start at 0 in each. The intervals must therefore run in order.
    for (size_t k = 0; k < times.size(); ++k) {
        // The output times are the ends of the wave's steps: within interval k only step k rains.
        const Seep::RainSeries rain{{0.0}, {d.m_aRain[k].rate}};
        Seep::TransientOptions opt;
        opt.dtMax = times[k] - t;
        // The first time step is at most 600 s, and shorter when the whole interval is: an
        // interval of 300 s starts with 300 s.
        opt.dt0 = std::min(opt.dtMax, 600.0);
        const double n = static_cast<double>(times.size());
        // With 4 intervals the second one reports from 200 to 400 of 1000.
        Seep::Feedback feedback = Share(progress, 0.8 * k / n, 0.8 * (k + 1) / n);
        const Seep::TransientResult r = m_pSolver->RunTransient(rain, {times[k] - t}, opt, &feedback);
        if (r.stopped)
            return CPlanTrialRunner::Cancelled();
        if (!r.ok)
            return QStringLiteral("非定常流解析が止まりました：%1。").arg(r.message);
        const Seep::StepResult& out = r.outputs.back();
        const double dt = times[k] - t;
        // The table shows hours, while the conversion of the flows needs the length of this
        // interval in seconds.
        table.push_back({times[k] / 3600.0, d.ToFlowUnit(out.qin, dt), d.ToFlowUnit(out.qout, dt)});
        lines.push_back(out.phreatic);
        t = times[k];
        if (progress && !progress(static_cast<int>(800 * (k + 1) / times.size()), 1000))
            return CPlanTrialRunner::Cancelled();
    }
    std::vector<std::unique_ptr<CSauseResultSuii>> results;
    std::vector<std::unique_ptr<CPlanArcResult>> arcResults;
    const auto stability = [&](int done, int total) {
        // Maps the stability steps to the last 200 parts: 1 of 4 reports 850. The max avoids a
        // division by zero.
        return !progress || progress(800 + 200 * done / std::max(total, 1), 1000);
    };
    if (QString err = StepStability(d, lines, results, &arcResults, stability); !err.isEmpty())
        return err;
    // Nothing returns early from here on, so the table, results, lines and arc results change
    // together.
    d.m_aTimeStep = std::move(table);
    d.m_aResult = std::move(results);
    d.m_nCurrentStep = static_cast<int>(d.m_aTimeStep.size()) - 1;
    m_aLines = std::move(lines);
    m_aArcResults = std::move(arcResults);
    return {};
}

// Searches the critical circle anew for the water line of each step. It borrows the arc set of the
// real arc case, so every way out of the loop passes the lines below that give it back.
QString CPlanSeepage::SearchSteps(const CSauseDriver& d, const std::vector<std::vector<QPointF>>& lines,
                                  std::vector<std::unique_ptr<CSauseResultSuii>>& out,
                                  std::vector<std::unique_ptr<CPlanArcResult>>* full,
                                  const Progress& progress) const {
    CArcCase* arcCase = d.m_pArcCase;
    CRepeatList* repeatList = arcCase->GetRepeatList();
    CArcSetRadius* set = repeatList->GetActiveArcset(arcCase);
    // Both the arc case and the driver must ask for the earthquake; otherwise the circle with the
    // smallest ordinary Fs is accepted.
    const bool seismic = arcCase->GetKey().GetQuake() != 0 && d.m_bQuake != 0;
    // The searches run on a scratch arc case with the same settings: the real one keeps its results.
    CArcCase scratch;
    scratch.CopyAll(arcCase);
    scratch.ClearOldResult();
    scratch.m_nBackCalc = 0;
    QString err;
    for (const std::vector<QPointF>& line : lines) {
        if (progress && !progress(static_cast<int>(out.size()), static_cast<int>(lines.size()))) {
            err = CPlanTrialRunner::Cancelled();
            break;
        }
        // A fresh copy of the base section per step keeps the water level of one step out of the
        // next.
        CCalcSection section = m_base;
        section.SetWaterLevel(WaterLine(line));
        // The context holds this step's section, so it is made again for each line before the
        // calculation.
        set->SetSearchContext(MakeArcCaseContext(section, m_params, scratch));
        set->SetDataPtr(d.m_pCase, d.m_pConditionList, &scratch, repeatList);
        auto res = std::make_unique<CSauseResultSuii>();
        std::unique_ptr<CPlanArcResult> whole;
        if (set->Keisan()) {
            std::vector<CRepMeshPoint*> arcs;
            scratch.SerialResult(&arcs);
            sMeshDataMinMaxInfo info;
            info.Find(arcs);
            const CRepMeshPoint* best = seismic ? info.pMinFsQ : info.pMinFs;
            // The accepted arc is a copy, because the points found belong to the mesh and child
            // sets that are detached or cleared below.
            if (best)
                res->SetAcceptData(std::make_unique<CRepMeshPoint>(*best));
            if (full) {
                whole = std::make_unique<CPlanArcResult>();
                const auto at = std::find(arcs.begin(), arcs.end(), best);
                // The place must be found before the list is moved away in the next line; -1 means
                // that no arc was accepted.
                whole->m_nMesh = best && at != arcs.end() ? static_cast<int>(at - arcs.begin()) : -1;
                whole->m_aArcs = std::move(arcs);
                // The result takes over the objects its arcs point into. This must happen before
                // ClearOldResult on the scratch case, or the arcs would be left without their
                // points.
                whole->m_pChildren = scratch.DetachChildReps();
                whole->m_pMesh = scratch.DetachResultMesh();
            }
        } else if (set->GetLastStatus() != 4) { // no computable circle: the step has no accepted arc
            err = QStringLiteral("繰り返し円弧の計算ができません（状態%1）。").arg(set->GetLastStatus());
            break;
        }
        scratch.ClearOldResult();
        // A step without a computable circle still gets an entry, with no accepted arc and a null
        // full result, so the lists stay in step with the lines.
        out.push_back(std::move(res));
        if (full)
            full->push_back(std::move(whole));
    }
    // Needed after a cancel or an error too: the arc set still refers to the scratch case, which
    // ends with this method.
    set->SetDataPtr(d.m_pCase, d.m_pConditionList, arcCase, repeatList);
    set->SetSearchContext(nullptr);
    // A search that broke off returns no partial lists.
    if (!err.isEmpty()) {
        out.clear();
        if (full)
            full->clear();
    }
    return err;
}

QString CPlanSeepage::CheckRain(const CSauseDriver& d) {
    if (d.m_aRain.empty())
        return QStringLiteral("降雨波形が入力されていません。");
    if (d.m_aRain.size() > static_cast<size_t>(PlanLimits::kMaxRows))
        return QStringLiteral("降雨波形は%1行までです。").arg(PlanLimits::kMaxRows);
    for (size_t k = 0; k < d.m_aRain.size(); ++k) {
        const auto& step = d.m_aRain[k];
        // The first row must be at 0 and each later one after the row before it. Rows at 0, 3600,
        // 3600 are refused at row 3, as an interval of no length cannot be run.
        if (!std::isfinite(step.time) || !std::isfinite(step.rate) || step.rate < 0 ||
            (k > 0 ? step.time <= d.m_aRain[k - 1].time : step.time != 0.0))
            return QStringLiteral("降雨波形の%1行目が正しくありません（時刻は0から増加、降雨強度は0以上）。")
                .arg(k + 1);
    }
    return {};
}

// The porosity must be above 0 because RunSimple divides by it, whereas a rate of 0 is allowed and
// leaves the water line where it is.
QString CPlanSeepage::CheckSimple(const CSauseDriver& d) {
    const double a = d.m_dSimpleAlpha, ne = d.m_dSimplePorosity;
    if (!IsValidValue(a) || !std::isfinite(a) || a < 0.0 || a > 1.0)
        return QStringLiteral("浸透率αは0以上1以下にしてください。");
    if (!IsValidValue(ne) || !std::isfinite(ne) || ne <= 0.0 || ne > 1.0)
        return QStringLiteral("有効間隙率neは0より大きく1以下にしてください。");
    return CheckRain(d);
}

std::vector<QPointF> CPlanSeepage::RaisedLine(const std::vector<QPointF>& initial,
                                              std::vector<QPointF> ground, double rise) {
    if (rise == 0.0)
        return initial; // no extra vertices: the line is the case's own
    using Line = CPlanGeometry::Polyline;
    auto toLine = [](const std::vector<QPointF>& pts) {
        Line out;
        for (const QPointF& p : pts)
            out.push_back({p.x(), p.y()});
        return out;
    };
    if (ground.size() >= 2 && ground.front().x() > ground.back().x())
        std::reverse(ground.begin(), ground.end());
    const Line w0 = toLine(initial);
    // the cap: the ground, or the initial level where that stands above it
    const Line cap = CPlanGeometry::UpperEnvelope(w0, toLine(ground));
    // Lifts the line but holds it at the cap. With the level at 10, the ground at 12 and a rise of
    // 3 the result is 12; where the initial level stands at 13 over ground at 12 it stays 13, so
    // rain never lowers the line.
    const Line raised = CPlanGeometry::LowerEnvelope(CPlanGeometry::OffsetY(w0, rise), cap);
    std::vector<QPointF> out;
    for (const auto& p : raised)
        if (out.empty() || out.back() != QPointF(p.x, p.y))
            out.emplace_back(p.x, p.y);
    return out;
}

// Works without Prepare: it sets up the stability itself and gets the water lines from the rain
// balance instead of the solver. The output is emptied first and filled at the end, so after a
// message it holds no steps.
QString CPlanSeepage::RunSimple(const CCase& c, CConditionList* list, const CSauseDriver& d,
                                std::vector<SSimpleStep>& out) {
    out.clear();
    const std::vector<QPointF> initial = ActiveWaterLine(c, list);
    if (initial.size() < 2)
        return QStringLiteral("ケースにアクティブな水位線がないと、このコマンドは実行できません。");
    const auto* topo = c.GetActiveShape(SHAPE_TOPOGRAPH, list);
    const std::vector<QPointF> ground = topo ? Points(*topo) : std::vector<QPointF>{};
    if (ground.size() < 2)
        return QStringLiteral("地形が登録されていないので計算できません。");
    if (QString err = CheckSimple(d); !err.isEmpty())
        return err;
    if (QString err = PrepareStability(c, list, d); !err.isEmpty())
        return err;
    const std::vector<double> times = OutputTimes(d);
    std::vector<SSimpleStep> steps(times.size());
    std::vector<std::vector<QPointF>> lines;
    double fallen = 0.0;
    for (size_t k = 0; k < times.size(); ++k) {
        // Adds rate times duration, in metres of rain since the start. Two hours at 36 mm/h give
        // 0.072 m; with a rate of 0.5 and a porosity of 0.1 the line rises by 0.5 · 0.072 / 0.1 =
        // 0.36 m.
        fallen += d.m_aRain[k].rate * (times[k] - d.m_aRain[k].time);
        SSimpleStep& s = steps[k];
        s.time = times[k] / 3600.0;
        s.rain = fallen;
        s.rise = d.m_dSimpleAlpha * fallen / d.m_dSimplePorosity;
        s.line = RaisedLine(initial, ground, s.rise);
        lines.push_back(s.line);
    }
    std::vector<std::unique_ptr<CSauseResultSuii>> results;
    if (QString err = StepStability(d, lines, results); !err.isEmpty())
        return err;
    // Result k belongs to line k, so the results are handed out by index; an entry may be null
    // when its Fs could not be found.
    for (size_t k = 0; k < steps.size() && k < results.size(); ++k)
        steps[k].result = std::move(results[k]);
    out = std::move(steps);
    return {};
}
