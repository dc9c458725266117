#include "AnchorOption.h"

#include <algorithm>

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
bool StageModel(const CCaseCalcModel& base, const CConstructionHeight& h, bool specifiedSlip, CCaseCalcModel& out) {
    out = base;
    if (h.m_topography.size() >= 2)
        out.section.SetGround(Line(h.m_topography));
    if (h.m_water.size() >= 2)
        out.section.SetWaterLevel(Line(h.m_water));
    if (specifiedSlip && h.m_slip.size() >= 2) {
        const std::vector<dvkcalc::CDPoint2> pts = Line(h.m_slip);
        CCalcSlipSurface slip;
        if (!slip.Build(pts, std::vector<int>(pts.size(), 0), std::vector<int>(pts.size(), 2)))
            return false;
        out.slip = std::move(slip);
    }
    return out.section.Prepare() != 0;
}

// One step: the given anchors (rows null: every anchor in use) over the model's slip surface or over
// every arc; the record of the least Fs with anchors of the state. false when nothing was computable.
bool Step(const CCaseCalcModel& model, const std::vector<CRepMeshPoint*>& arcs, CAnchorData& data,
          const std::vector<int>* rows, int state, CRepMeshPoint& out) {
    if (arcs.empty())
        return CAnchorOption::Evaluate(model, data, rows, out);
    bool found = false;
    CCaseCalcModel trial = model;
    for (const CRepMeshPoint* arc : arcs) {
        if (!arc || !IsValidValue(arc->m_dR))
            continue;
        trial.slip.SetCircle(arc->m_dX, arc->m_dY, arc->m_dR);
        CRepMeshPoint rec = *arc;
        if (!CAnchorOption::Evaluate(trial, data, rows, rec))
            continue;
        const double fs = rec.GetAncFs(state);
        if (!IsValidValue(fs))
            continue;
        if (!found || fs < out.GetAncFs(state)) {
            out = rec;
            found = true;
        }
    }
    return found;
}

QString NoSurface() { return QStringLiteral("すべり面の安全率を計算できません。"); }

} // namespace

bool CAnchorOption::Evaluate(const CCaseCalcModel& model, CAnchorData& data, const std::vector<int>* rows,
                             CRepMeshPoint& out) {
    CAnchorCalc::STerms t;
    if (!CAnchorCalc::Terms(model, data, 0, rows, t))
        return false;
    out.m_dFs = out.m_dFsNoAnc = t.dFsPlain;
    out.m_dS = t.dSumS;
    out.m_dT = t.dSumT;
    out.m_dAncFs = t.dFs;
    out.m_dPCos = t.dt;
    out.m_dPSinTan = t.ds;
    out.m_dFsQ = out.m_dSQ = out.m_dTQ = out.m_dAncFsQ = DVK_NODATA;
    if (model.params.nQuake != 0) {
        CAnchorCalc::STerms q;
        if (CAnchorCalc::Terms(model, data, 1, rows, q)) {
            out.m_dFsQ = q.dFsPlain;
            out.m_dSQ = q.dSumS;
            out.m_dTQ = q.dSumT;
            out.m_dAncFsQ = q.dFs;
        }
    }
    return true;
}

QString CAnchorOption::Run(const CCaseCalcModel& model, const std::vector<CRepMeshPoint*>& arcs, CAnchorData& data,
                           int mode, int state, std::vector<CRepMeshPoint>& steps) {
    std::vector<CRepMeshPoint> out;
    auto add = [&](const CCaseCalcModel& m, CAnchorData& d, const std::vector<int>* rows) {
        CRepMeshPoint rec;
        if (!Step(m, arcs, d, rows, state, rec))
            return false;
        rec.m_nStep = static_cast<int>(out.size());
        out.push_back(rec);
        return true;
    };
    const std::vector<int> none;
    switch (mode) {
    case modeCheck:
        if (!add(model, data, nullptr))
            return NoSurface();
        break;
    case modeOrder: {
        const std::vector<int> order = data.InstallOrder();
        if (order.empty())
            return QStringLiteral("アンカーが配置されていません。");
        for (size_t j = 0; j <= order.size(); ++j) {
            const std::vector<int> rows(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(j));
            if (!add(model, data, &rows))
                return NoSurface();
        }
        break;
    }
    case modeSteps: {
        std::vector<const CConstructionHeight*> heights;
        for (const CConstructionHeight& h : data.m_aHeight)
            heights.push_back(&h);
        std::stable_sort(heights.begin(), heights.end(),
                         [](const auto* l, const auto* r) { return l->m_nStage < r->m_nStage; });
        if (heights.empty())
            return QStringLiteral("掘削段階が設定されていません。");
        if (!add(model, data, &none))
            return NoSurface();
        for (const CConstructionHeight* h : heights) {
            CCaseCalcModel stage;
            if (!StageModel(model, *h, arcs.empty(), stage))
                return NoSurface();
            // the anchors 1..m_nAnchor of the list are installed by this stage
            CAnchorData installed = data;
            installed.m_aAnchor.resize(std::min(installed.m_aAnchor.size(), static_cast<size_t>(h->GetAnchorRangeID(nullptr, nullptr))));
            if (!add(stage, installed, nullptr))
                return NoSurface();
        }
        break;
    }
    default:
        return QStringLiteral("アンカーの照査方法が正しくありません。");
    }
    steps = std::move(out);
    return {};
}
