/*
 * Computes safety factor records with the plan's anchors and draws the plan on a section.
 * CAncOptionDriver::Calculate builds a calculation model and the list of searched arcs,
 * CAnchorOption::Run turns the mode into steps, and Steps and Record fill one record per step. An
 * empty arc list means throughout that the model's own slip surface is checked; otherwise each
 * step takes the arc with the least Fs. Drawing, DetailCase and RefreshCurrentAnchors work on the
 * current step, so they need a Calculate or a loaded archive first. Results flow back through
 * shared objects: the searched arcs and the anchors of the plan are written to as well as read.
 */
#include "AnchorOption.h"

#include "PlanArchive.h"

#include <ArcCase.h>
#include <Case.h>
#include <RepeatEngine.h>
#include <Shapes.h>
#include <ViewInf.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

// The pointers lead into data.m_aHeight, so they hold only while that list is neither changed nor
// destroyed. Stages with equal numbers keep their list order: numbers 2, 1, 2 give the second
// entry, then the first, then the third.
std::vector<const CConstructionHeight*> CAnchorOption::SortedHeights(const CAnchorData& data) {
    std::vector<const CConstructionHeight*> heights;
    for (const CConstructionHeight& h : data.m_aHeight)
        heights.push_back(&h);
    std::stable_sort(heights.begin(), heights.end(),
                     [](const auto* l, const auto* r) { return l->m_nStage < r->m_nStage; });
    return heights;
}

namespace {

std::vector<dvkcalc::CDPoint2> Line(const std::vector<QPointF>& pts) {
    std::vector<dvkcalc::CDPoint2> out;
    for (const QPointF& p : pts)
        out.push_back({p.x(), p.y()});
    return out;
}

// The model of an excavation stage: the stage's ground, slip surface (a specified slip only) and water
// level in place of the case's, each only when the stage gives it. false when the stage's section or
// slip surface cannot be built.
bool StageModel(const CCaseCalcModel& base, const CConstructionHeight& h, bool specifiedSlip,
                CCaseCalcModel& out) {
    out = base;
    // One point makes no line, so a shape with fewer than two points counts as not given and the
    // copied one stays.
    if (h.m_topography.size() >= 2)
        out.section.SetGround(Line(h.m_topography));
    if (h.m_water.size() >= 2)
        out.section.SetWaterLevel(Line(h.m_water));
    // With searched arcs the stage's slip is ignored, because the circle of each arc is set on the
    // model instead.
    if (specifiedSlip && h.m_slip.size() >= 2) {
        const std::vector<dvkcalc::CDPoint2> pts = Line(h.m_slip);
        CCalcSlipSurface slip;
        if (!slip.Build(pts, std::vector<int>(pts.size(), 0), std::vector<int>(pts.size(), 2)))
            return false;
        out.slip = std::move(slip);
    }
    // The section has to be prepared again after its ground or water was replaced; 0 means that
    // this failed.
    return out.section.Prepare() != 0;
}

// The anchor values of a searched arc: those of rec, or none (rec null); its search values stay.
void SetArcAnchorValues(CRepMeshPoint& arc, const CRepMeshPoint* rec) {
    arc.m_dAncFs = rec ? rec->m_dAncFs : DVK_NODATA;
    arc.m_dAncFsQ = rec ? rec->m_dAncFsQ : DVK_NODATA;
    arc.m_dFsNoAnc = rec ? rec->m_dFsNoAnc : DVK_NODATA;
    arc.m_dPCos = rec ? rec->m_dPCos : DVK_NODATA;
    arc.m_dPSinTan = rec ? rec->m_dPSinTan : DVK_NODATA;
}

// The record of a surface with the anchors of rows (null: every anchor in use): as
// CAnchorOption::Evaluate, on a surface computed once for every step.
bool Record(const CAnchorCalc::SSurface& surface, bool seismic, CAnchorData& data,
            const std::vector<int>* rows, CRepMeshPoint& out) {
    // The trailing 0 or 1 given to Terms picks the ordinary or the seismic state. When the
    // ordinary terms fail, out is left untouched.
    CAnchorCalc::STerms t;
    if (!CAnchorCalc::Terms(surface, data, 0, rows, t))
        return false;
    // The plain Fs goes to both fields. For a searched arc out is a copy of the arc, so the Fs of
    // the search is replaced in the record but not in the arc itself.
    out.m_dFs = out.m_dFsNoAnc = t.dFsPlain;
    out.m_dS = t.dSumS;
    out.m_dT = t.dSumT;
    out.m_dAncFs = t.dFs;
    out.m_dPCos = t.dt;
    out.m_dPSinTan = t.ds;
    // Cleared before the seismic pass, so a model without earthquake or a failed pass does not
    // keep seismic values copied from the arc. A failed seismic pass does not fail the record.
    out.m_dFsQ = out.m_dSQ = out.m_dTQ = out.m_dAncFsQ = DVK_NODATA;
    if (seismic) {
        CAnchorCalc::STerms q;
        if (CAnchorCalc::Terms(surface, data, 1, rows, q)) {
            out.m_dFsQ = q.dFsPlain;
            out.m_dSQ = q.dSumS;
            out.m_dTQ = q.dSumT;
            out.m_dAncFsQ = q.dFs;
        }
    }
    return true;
}

// The steps of one model: step j has the anchors of steps[j] (null: every anchor in use) on the model's
// slip surface or on every arc, whose slices are computed once for all the steps; its record is the least
// Fs with anchors of the state. found[j]: step j had a computable surface. writeArcs: every arc keeps
// its anchor values of the last step (none where it cannot be computed).
void Steps(const CCaseCalcModel& model, const std::vector<CRepMeshPoint*>& arcs, CAnchorData& data,
           const std::vector<const std::vector<int>*>& steps, int state, std::vector<CRepMeshPoint>& out,
           std::vector<bool>& found, bool writeArcs) {
    out.assign(steps.size(), CRepMeshPoint());
    found.assign(steps.size(), false);
    const bool seismic = model.params.nQuake != 0;
    CAnchorCalc::SSurface surface;
    // Without arcs there is nothing to choose between, so state plays no part and each step's
    // record is the one surface.
    if (arcs.empty()) {
        if (CAnchorCalc::Surface(model, data, surface))
            for (size_t j = 0; j < steps.size(); ++j)
                found[j] = Record(surface, seismic, data, steps[j], out[j]);
        return;
    }
    // Only the circle of this copy changes from arc to arc; section and parameters are shared by
    // all trials.
    CCaseCalcModel trial = model;
    CRepMeshPoint rec;
    for (CRepMeshPoint* arc : arcs) {
        if (!arc)
            continue;
        // Cleared before the checks that may skip the arc, so a skipped arc shows no anchor values
        // from an earlier run.
        if (writeArcs)
            SetArcAnchorValues(*arc, nullptr);
        if (!IsValidValue(arc->m_dR))
            continue;
        trial.slip.SetCircle(arc->m_dX, arc->m_dY, arc->m_dR);
        if (!CAnchorCalc::Surface(trial, data, surface))
            continue;
        for (size_t j = 0; j < steps.size(); ++j) {
            // Starting from the arc keeps its centre, radius and ends in the record, which drawing
            // and RefreshCurrentAnchors need later.
            rec = *arc;
            if (!Record(surface, seismic, data, steps[j], rec))
                continue;
            // Done before the Fs of the state is tested, so an arc that cannot compete in that
            // state still gets its values.
            if (writeArcs && j + 1 == steps.size())
                SetArcAnchorValues(*arc, &rec);
            const double fs = rec.GetAncFs(state);
            if (!IsValidValue(fs))
                continue;
            // The strict comparison keeps the first of equal arcs: with Fs 1.32, 1.18 and 1.18 the
            // second arc stays the record.
            if (!found[j] || fs < out[j].GetAncFs(state)) {
                out[j] = rec;
                found[j] = true;
            }
        }
    }
}

QString NoSurface() {
    return QStringLiteral("すべり面の安全率を計算できません。");
}

} // namespace

// Surface runs first, and Record only when it succeeded; on failure out keeps what it held.
bool CAnchorOption::Evaluate(const CCaseCalcModel& model, CAnchorData& data, const std::vector<int>* rows,
                             CRepMeshPoint& out) {
    CAnchorCalc::SSurface surface;
    return CAnchorCalc::Surface(model, data, surface) &&
           Record(surface, model.params.nQuake != 0, data, rows, out);
}

QString CAnchorOption::Run(const CCaseCalcModel& model, const std::vector<CRepMeshPoint*>& arcs,
                           CAnchorData& data, int mode, int state, std::vector<CRepMeshPoint>& steps) {
    // Records gather here and reach steps only at the very end, which keeps the caller's steps on
    // an error. The arcs have no such protection: their anchor values may already be rewritten
    // when a later check fails.
    std::vector<CRepMeshPoint> out;
    // the steps of one model; the arcs keep the values of the last step (every anchor in use, on the
    // last stage's ground)
    auto add = [&](const CCaseCalcModel& m, CAnchorData& d, const std::vector<const std::vector<int>*>& rows,
                   bool last) {
        std::vector<CRepMeshPoint> recs;
        std::vector<bool> found;
        Steps(m, arcs, d, rows, state, recs, found, last);
        for (size_t j = 0; j < recs.size(); ++j) {
            if (!found[j])
                return false;
            // The number counts over all calls of add, not within one. The order mode makes one
            // call with all its rows, the stage mode one call per stage, and both number their
            // steps 0, 1, 2 and so on.
            recs[j].m_nStep = static_cast<int>(out.size());
            out.push_back(recs[j]);
        }
        return true;
    };
    switch (mode) {
    case modeCheck:
        if (!add(model, data, {nullptr}, true))
            return NoSurface();
        break;
    case modeOrder: {
        const std::vector<int> order = data.InstallOrder();
        if (order.empty())
            return QStringLiteral("アンカーが配置されていません。");
        // Sized once up front because stepRows keeps pointers to the elements, which would dangle
        // if the vector grew.
        std::vector<std::vector<int>> rows(order.size() + 1);
        std::vector<const std::vector<int>*> stepRows;
        for (size_t j = 0; j <= order.size(); ++j) {
            // Row j holds the first j entries: the order {3, 1} gives {}, {3} and {3, 1}. The
            // empty row 0 means no anchors, unlike a null pointer, which means every anchor in
            // use.
            rows[j].assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(j));
            stepRows.push_back(&rows[j]);
        }
        if (!add(model, data, stepRows, true))
            return NoSurface();
        break;
    }
    case modeSteps: {
        const std::vector<const CConstructionHeight*> heights = CAnchorOption::SortedHeights(data);
        if (heights.empty())
            return QStringLiteral("掘削段階が設定されていません。");
        for (const CConstructionHeight* h : heights) {
            const bool last = h == heights.back();
            CCaseCalcModel stage;
            // An empty arc list is what marks a specified slip, so only then may the stage bring
            // its own slip surface.
            if (!StageModel(model, *h, arcs.empty(), stage))
                return NoSurface();
            // the anchors 1..m_nAnchor of the list are installed by this stage
            CAnchorData installed = data;
            // Cutting a copy leaves the caller's plan whole. The smaller size is taken so that
            // resize never adds blank anchors: of 5 anchors a stage count of 3 keeps 3, and a
            // count of 8 keeps 5.
            installed.m_aAnchor.resize(std::min(installed.m_aAnchor.size(),
                                                static_cast<size_t>(h->GetAnchorRangeID(nullptr, nullptr))));
            if (!add(stage, installed, {nullptr}, last))
                return NoSurface();
        }
        break;
    }
    default:
        return QStringLiteral("アンカーの照査方法が正しくありません。");
    }
    // Reached only when every step of the mode has a record.
    steps = std::move(out);
    return {};
}

// These four are defined here because unique_ptr needs the complete CCase to destroy it, and the
// header only declares that class.
CAncOptionDriver::CAncOptionDriver() = default;
CAncOptionDriver::~CAncOptionDriver() = default;
CAncOptionDriver::CAncOptionDriver(CAncOptionDriver&&) noexcept = default;
CAncOptionDriver& CAncOptionDriver::operator=(CAncOptionDriver&&) noexcept = default;

// A case set to repeated arcs but without an arc case counts as a specified slip.
bool CAncOptionDriver::IsRepeat() const {
    return m_pCase && m_pCase->IsRepeatCaseSetting() && m_pArcCase;
}

QString CAncOptionDriver::BuildModel(CCaseCalcModel& model, std::vector<CRepMeshPoint*>& arcs) const {
    if (!m_pCase)
        return QStringLiteral("ケースがありません。");
    if (IsRepeat()) {
        // Only the section is built here, not a slip surface, since every arc sets its own circle
        // later.
        if (CCaseSection::BuildSection(*m_pCase, m_pConditionList, model.section) != 0)
            return QStringLiteral("ケースの断面を作成できません。");
        model.params = CCaseSection::BuildParams(*m_pCase, m_pConditionList);
        // The key and then the arc case's crack are applied on top of the case's parameters, so
        // this has to follow BuildParams, which would overwrite them.
        ApplyKeyToParams(m_pArcCase->GetKey(), model.params);
        ApplyArcCaseCrack(*m_pArcCase, m_pConditionList, model.params);
        // These are pointers, not copies: Run writes the anchor values of the last step through
        // them.
        m_pArcCase->SerialResult(&arcs);
        // This must be an error, because Run would take an empty list for a specified slip, and
        // none was built on this path.
        if (arcs.empty())
            return QStringLiteral("繰り返し円弧の計算結果がありません。");
    } else if (CCaseSection::Build(*m_pCase, m_pConditionList, model) != 0) {
        return QStringLiteral("ケースの断面を作成できません。");
    }
    // Covers both paths: a section that comes back already prepared is not prepared twice.
    if (!model.section.IsPrepared() && model.section.Prepare() == 0)
        return QStringLiteral("ケースの断面を作成できません。");
    return {};
}

QString CAncOptionDriver::Calculate() {
    CCaseCalcModel model;
    std::vector<CRepMeshPoint*> arcs;
    if (QString err = BuildModel(model, arcs); !err.isEmpty())
        return err;
    std::vector<CRepMeshPoint> records;
    if (QString err = CAnchorOption::Run(model, arcs, m_data, m_nMode, m_nState, records); !err.isEmpty())
        return err;
    // The old steps go only after both the model and the run have succeeded.
    m_aStep.clear();
    for (CRepMeshPoint& r : records) {
        SAnchorStepResult step;
        step.m_result = r;
        // Step 0 of the installation order is the slope before any anchor, and its note says so.
        if (m_nMode == CAnchorOption::modeOrder && r.m_nStep == 0)
            step.m_strNote = QStringLiteral("当初状態");
        m_aStep.push_back(std::move(step));
    }
    // The last excavation stage is marked as the end of the cut.
    if (m_nMode == CAnchorOption::modeSteps && !m_aStep.empty())
        m_aStep.back().m_strNote = QStringLiteral("切土末端");
    SetCurrentStep(GetStepCount() - 1);
    return {};
}

// Sorts as Run does, so k means the same stage as the step number in the records. The result
// points into m_data and is lost when the list of stages changes.
const CConstructionHeight* CAncOptionDriver::HeightLine(int k) const {
    if (m_nMode != CAnchorOption::modeSteps)
        return nullptr;
    const std::vector<const CConstructionHeight*> heights = CAnchorOption::SortedHeights(m_data);
    return k >= 0 && k < static_cast<int>(heights.size()) ? heights[static_cast<size_t>(k)] : nullptr;
}

const CConstructionHeight* CAncOptionDriver::GetCurrentHeightLine() const {
    return HeightLine(GetCurrentStep());
}

// Evaluates the current step again on a freshly built model, for the sake of what the calculation
// leaves in the anchors of m_data; the record in out is thrown away.
bool CAncOptionDriver::RefreshCurrentAnchors() {
    const int k = GetCurrentStep();
    CCaseCalcModel model;
    std::vector<CRepMeshPoint*> arcs;
    if (k < 0 || !BuildModel(model, arcs).isEmpty())
        return false;
    const CRepMeshPoint& rec = m_aStep[static_cast<size_t>(k)].m_result;
    if (!arcs.empty()) {
        if (!IsValidValue(rec.m_dR))
            return false;
        // The record holds the centre and radius of the least arc, so that one circle is enough
        // and the search over all arcs is not repeated.
        model.slip.SetCircle(rec.m_dX, rec.m_dY, rec.m_dR);
    }
    CRepMeshPoint out;
    if (m_nMode == CAnchorOption::modeOrder) {
        const std::vector<int> order = m_data.InstallOrder();
        // Capped at the length of the order, in case it now has fewer rows than the step number.
        const std::vector<int> rows(order.begin(), order.begin() + std::min<std::ptrdiff_t>(k, order.size()));
        return CAnchorOption::Evaluate(model, m_data, &rows, out);
    }
    if (m_nMode == CAnchorOption::modeSteps) {
        const CConstructionHeight* h = GetCurrentHeightLine();
        CCaseCalcModel stage;
        // The stage copies the model with the circle already set, and a filled arc list keeps the
        // stage's own slip from replacing it.
        if (!h || !StageModel(model, *h, arcs.empty(), stage))
            return false;
        CAnchorData installed = m_data;
        const size_t n =
            std::min(installed.m_aAnchor.size(), static_cast<size_t>(h->GetAnchorRangeID(nullptr, nullptr)));
        installed.m_aAnchor.resize(n);
        if (!CAnchorOption::Evaluate(stage, installed, nullptr, out))
            return false;
        // The evaluation filled the shortened copy, so its anchors are copied back by index and
        // the rest are reset, or they would show the crossings of another step. With 5 anchors and
        // a stage count of 3, indexes 0 to 2 are copied and 3 and 4 are cleared.
        for (size_t i = 0; i < m_data.m_aAnchor.size(); ++i) {
            CAnchor& a = m_data.m_aAnchor[i];
            if (i < n) {
                a = installed.m_aAnchor[i];
            } else {
                a.m_cross = SAnchorCrossing();
                a.m_bActing = false;
                a.m_dPCos = a.m_dPSinTan = 0.0;
            }
        }
        return true;
    }
    return CAnchorOption::Evaluate(model, m_data, nullptr, out);
}

CCase* CAncOptionDriver::DetailCase() {
    const CRepMeshPoint* rec = GetCurrentResult();
    if (!IsRepeat() || !rec)
        return m_pCase;
    // A record that yields no slide face falls back to the checked case itself.
    std::unique_ptr<CSpSlideFace> face = rec->CreateSlideFace();
    if (!face)
        return m_pCase;
    // the copy computes as the search did: its method, seismic state and Kh
    // one copy for the driver's life: the result blocks keep pointing at it
    if (m_pDetailCase)
        *m_pDetailCase = *m_pCase;
    else
        m_pDetailCase = std::make_unique<CCase>(*m_pCase);
    const CRepeateKey& key = m_pArcCase->GetKey();
    m_pDetailCase->m_nCalcKind = key.m_nFormula;
    m_pDetailCase->SetQuake(key.GetQuake());
    // Without a valid Kh in the key, the copy keeps the Kh of the case.
    if (IsValidValue(key.m_dKh))
        m_pDetailCase->m_dKh = key.m_dKh;
    // release gives up ownership here, so face must not be used after this call.
    m_pDetailCase->SetRepSlideFace(face.release());
    m_pDetailCase->SetSearchArcCase(m_pArcCase);
    if (!m_pStepMesh)
        m_pStepMesh = std::make_unique<CRepMesh>();
    // The mark is the record itself and not a copy, so it holds only as long as that record lives.
    m_pStepMesh->m_pMarked = const_cast<CRepMeshPoint*>(rec);
    SetCurrentMesh(m_pStepMesh.get());
    return m_pDetailCase.get();
}

// The same calls write and read, so their order is the stored layout, and a change to it breaks
// existing data.
void CAncOptionDriver::SerialBody(CArchive& ar) {
    using namespace PlanArchive;
    Layout(ar, 1);
    IntIn(ar, m_nMode, CAnchorOption::modeCheck, CAnchorOption::modeSteps);
    IntIn(ar, m_nState, 0, 1);
    IntIn(ar, m_nKeepLoads, 0, 1);
    m_data.SerialBody(ar);
    const int n = Count(ar, static_cast<qsizetype>(m_aStep.size()), kMaxRows);
    // On loading the steps must exist before the loop below can fill them.
    if (ar.IsLoading())
        m_aStep.assign(static_cast<size_t>(n), SAnchorStepResult());
    for (SAnchorStepResult& step : m_aStep) {
        step.m_result.Serialize(ar);
        String(ar, step.m_strNote);
        IntIn(ar, step.m_bNotJudged, 0, 1);
    }
    int current = GetCurrentStep();
    // Four steps allow 0 to 3; without steps the only value allowed is -1, meaning no current
    // step.
    IntIn(ar, current, n > 0 ? 0 : -1, n - 1);
    if (ar.IsLoading()) {
        // The mesh marks a record of the steps just replaced, so it is dropped before the new step
        // is set.
        SetCurrentMesh(nullptr);
        SetCurrentStep(current);
    }
}

std::vector<bool> CAncOptionDriver::InstalledAt(int k) const {
    const size_t n = m_data.m_aAnchor.size();
    std::vector<bool> installed(n, false);
    if (m_nMode == CAnchorOption::modeOrder) {
        const std::vector<int> order = m_data.InstallOrder();
        // The clamp lets a k below 0 give no anchors and a k past the end give the whole order.
        const auto rows =
            order.begin() + std::clamp<std::ptrdiff_t>(k, 0, static_cast<std::ptrdiff_t>(order.size()));
        // The order lists values of m_nStage, so anchors that share a number are installed
        // together. With order {1, 2, 3} and k = 2, every anchor numbered 1 or 2 counts.
        for (size_t i = 0; i < n; ++i)
            installed[i] = std::find(order.begin(), rows, m_data.m_aAnchor[i].m_nStage) != rows;
    } else if (m_nMode == CAnchorOption::modeSteps) {
        const std::vector<const CConstructionHeight*> heights = CAnchorOption::SortedHeights(m_data);
        const size_t count =
            k >= 0 && k < static_cast<int>(heights.size())
                ? static_cast<size_t>(heights[static_cast<size_t>(k)]->GetAnchorRangeID(nullptr, nullptr))
                : 0;
        for (size_t i = 0; i < std::min(n, count); ++i)
            installed[i] = true;
    } else {
        installed.assign(n, true);
    }
    // Applied last and for each mode, so an anchor not in use is never reported as installed.
    for (size_t i = 0; i < n; ++i)
        installed[i] = installed[i] && m_data.m_aAnchor[i].m_bUse;
    return installed;
}

void DrawPlanAnchors(QPainter* dc, const ViewInf& view, const CAnchorData& data,
                     const std::vector<bool>& installed, int d) {
    if (!dc)
        return;
    auto point = [&](const QPointF& p) { return view.LPtoDPF(CDPoint(p.x(), p.y())); };
    auto polyline = [&](const std::vector<QPointF>& pts) {
        QPolygonF line;
        for (const QPointF& p : pts)
            line << point(p);
        dc->drawPolyline(line);
    };
    // A missing or non-positive m_dDA would give the body no width, so 0.1 stands in.
    const double width = IsValidValue(data.m_dDA) && data.m_dDA > 0 ? data.m_dDA : 0.1;
    dc->save();
    dc->setBrush(Qt::NoBrush);
    for (size_t i = 0; i < data.m_aAnchor.size(); ++i) {
        const CAnchor& a = data.m_aAnchor[i];
        if (!a.m_bUse)
            continue;
        // An index beyond the end of installed counts as not installed and is drawn dotted.
        const bool solid = i < installed.size() && installed[i];
        dc->setPen(QPen(QColor(200, 0, 200), 2, solid ? Qt::SolidLine : Qt::DotLine));
        polyline({a.m_head, a.AxisPoint(a.GetL(), d)});
        std::vector<QPointF> body = a.GetAnchorTaicyoPolygon(d, width);
        if (!body.empty()) {
            // drawPolyline does not close a figure, so the first point is repeated at the end.
            body.push_back(body.front());
            polyline(body);
        }
    }
    dc->restore();
}

// k picks the ground and the installed anchors, but the arc is that of the current step whatever k
// is. A call with anchors should therefore pass the current step, as DrawStep does.
void CAncOptionDriver::DrawStage(QPainter* dc, const ViewInf& view, int k, bool anchors) const {
    if (!dc)
        return;
    auto point = [&](double x, double y) { return view.LPtoDPF(CDPoint(x, y)); };
    dc->save();
    dc->setBrush(Qt::NoBrush);
    if (const CConstructionHeight* h = HeightLine(k); h && h->m_topography.size() >= 2) {
        QPolygonF ground;
        for (const QPointF& p : h->m_topography)
            ground << point(p.x(), p.y());
        dc->setPen(QPen(QColor(150, 75, 0), 2));
        dc->drawPolyline(ground);
    }
    const CRepMeshPoint* r = anchors ? GetCurrentResult() : nullptr;
    if (r && IsValidValue(r->m_dR) && IsValidValue(r->m_dXl) && IsValidValue(r->m_dXr)) {
        // the step's arc between its ground ends, below its centre
        QPolygonF arc;
        constexpr int kSegments = 64;
        for (int i = 0; i <= kSegments; ++i) {
            const double x = r->m_dXl + (r->m_dXr - r->m_dXl) * i / kSegments;
            // The lower half of the circle: with centre (0, 10) and radius 10, x = 6 gives 10 -
            // sqrt(100 - 36) = 2. The max stops rounding at the ends from putting a negative
            // number under the root.
            arc << point(x, r->m_dY -
                                std::sqrt(std::max(0.0, r->m_dR * r->m_dR - (x - r->m_dX) * (x - r->m_dX))));
        }
        dc->setPen(QPen(QColor(230, 0, 0), 2));
        dc->drawPolyline(arc);
    }
    dc->restore();
    if (!anchors)
        return;
    // anchors point into the slope against the movement, as the check takes them
    const int d = m_pCase && m_pCase->IsRightUpper(m_pConditionList) ? -1 : 1;
    DrawPlanAnchors(dc, view, m_data, InstalledAt(k), d);
}

void CAncOptionDriver::DrawStep(QPainter* dc, const ViewInf& view) const {
    DrawStage(dc, view, GetCurrentStep(), true);
}

// The last step is the last excavation stage. Without steps, or in the other modes, HeightLine
// gives null and no ground is drawn.
void CAncOptionDriver::DrawBase(QPainter* dc, const ViewInf& view) const {
    DrawStage(dc, view, GetStepCount() - 1, false);
}

void CAncOptionDriver::DrawAnchors(QPainter* dc, const ViewInf& view, const CAnchorData& data,
                                   const CCase* pCase, CConditionList* pList,
                                   const std::vector<bool>& installed) {
    // anchors point into the slope against the movement, as the check takes them
    const int d = pCase && pCase->IsRightUpper(pList) ? -1 : 1;
    // An empty list has to be filled with true here, because DrawPlanAnchors would draw every
    // anchor dotted for it.
    DrawPlanAnchors(dc, view, data,
                    installed.empty() ? std::vector<bool>(data.m_aAnchor.size(), true) : installed, d);
}
