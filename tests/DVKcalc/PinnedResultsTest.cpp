// Every published slope problem's safety factors for every calculation kind, pinned to 1e-12 of the values
// the engine gave before its speed work, so that a faster slicer or iteration cannot change a result
// unnoticed. Each given circle is computed dry (as published) and wet (a water line that stands over the
// toe, a reservoir level, loads on both sides and a tension crack), on the search path (CCircleCalc, equal
// widths) and on the calculation path (CCalcDriver with the slice list, regular widths); the searches of
// the problems pin their critical circle. DVK_PIN_PRINT=1 prints the table from the current engine.
#include "BenchmarkSections.h"
#include "EngineFixture.h"
#include "HandSection.h"

#include "CircleCalc.h"
#include "RepeatEngine.h"
#include "RepeatSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Pinned {
    const char* name;
    double v[4]; // Fs ordinary, Fs seismic, Pr ordinary, Pr seismic (search rows: Fs, xc, yc, r)
};

// clang-format off
const Pinned kPinned[] = {
#include "PinnedResults.inc"
};
// clang-format on

struct KindRow {
    const char* tag;
    int kind, sub;
};
// Every calculation kind with each of its sub-types (kind 7 is not available).
const KindRow kKinds[] = {
    {"k0", 0, -1},  {"k1t0", 1, 0}, {"k1t1", 1, 1}, {"k1t2", 1, 2},  {"k1t3", 1, 3},
    {"k1t4", 1, 4}, {"k1t5", 1, 5}, {"k2", 2, -1},  {"k3", 3, -1},   {"k4", 4, -1},
    {"k5j0", 5, 0}, {"k5j1", 5, 1}, {"k6s0", 6, 0}, {"k6s1", 6, 1},  {"k6s2", 6, 2},
    {"k6s3", 6, 3}, {"k8", 8, -1},  {"k9", 9, -1},  {"k10", 10, -1},
};

CCalcParams ParamsOf(const KindRow& k, bool wet, int slices) {
    CCalcParams p;
    p.nCalcKind = k.kind;
    if (k.kind == 1)
        p.nTansuiType = k.sub;
    if (k.kind == 5)
        p.nJanbuType = k.sub;
    if (k.kind == 6)
        p.nShinJanbuType = k.sub;
    p.nQuake = 1;
    p.dKh = 0.15;
    p.dPlanFsN = 1.2;
    p.dPlanFsQ = 1.0;
    p.nSliceCount = slices;
    p.dCrackDepth = 1.5; // kind 6 needs a crack; the wet section gives one to every kind
    if (wet) {
        p.dCrackWater = 0.5;
    } else if (k.kind != 6) {
        p.dCrackDepth = DVK_NODATA;
    }
    return p;
}

// The published section with a water line from 60 % of the height under the crest to 0.5 m over the toe
// ground (standing water there), a distributed load on the crest side and a resisting point load.
CCalcSection WetSection(const std::string& id, double& pondWL) {
    CCalcSection sec = bench::MakeSection(id);
    const auto& g = sec.GetGround();
    double y0 = 1e300, y1 = -1e300;
    for (const auto& pt : g) {
        y0 = std::min(y0, pt.y);
        y1 = std::max(y1, pt.y);
    }
    const bool crestLeft = g.front().y > g.back().y;
    const double yCrest = y0 + 0.6 * (y1 - y0), yToe = y0 + 0.5;
    const double xl = g.front().x, xr = g.back().x;
    sec.SetWaterLevel({{xl, crestLeft ? yCrest : yToe}, {xr, crestLeft ? yToe : yCrest}});
    pondWL = yToe;
    CCalcLoad q;
    q.dX1 = crestLeft ? xl : xr - 0.25 * (xr - xl);
    q.dX2 = crestLeft ? xl + 0.25 * (xr - xl) : xr;
    q.dQ1 = 10.0;
    q.dQ2 = 20.0;
    q.dAngle = 10.0;
    sec.AddLoad(q);
    CCalcLoad f;
    f.bPoint = true;
    f.dX1 = 0.5 * (xl + xr);
    f.dQ1 = 30.0;
    f.bSliding = false;
    f.bOrdinary = false;
    sec.AddLoad(f);
    return sec;
}

struct Circle {
    std::string problem;
    double xc, yc, r;
    int slices;
};

std::vector<Circle> PublishedCircles() {
    std::vector<Circle> out;
    for (const QJsonValue& pv : bench::LoadProblems()) {
        const QJsonObject p = pv.toObject();
        for (const QJsonValue& cv : p.value(QStringLiteral("checks")).toArray()) {
            const QJsonObject c = cv.toObject();
            if (!c.contains(QStringLiteral("circle")))
                continue;
            const QJsonObject o = c.value(QStringLiteral("circle")).toObject();
            Circle ci{p.value(QStringLiteral("id")).toString().toStdString(),
                      o.value(QStringLiteral("xc")).toDouble(), o.value(QStringLiteral("yc")).toDouble(),
                      o.value(QStringLiteral("r")).toDouble(), c.value(QStringLiteral("slices")).toInt(100)};
            const bool seen = std::any_of(out.begin(), out.end(), [&](const Circle& e) {
                return e.problem == ci.problem && e.xc == ci.xc && e.yc == ci.yc && e.r == ci.r;
            });
            if (!seen)
                out.push_back(ci);
        }
    }
    return out;
}

// Computes every row of the table: name -> values.
std::map<std::string, std::array<double, 4>> ComputeAll() {
    std::map<std::string, std::array<double, 4>> out;
    int n = 0;
    for (const Circle& c : PublishedCircles()) {
        const std::string cname = c.problem + "/c" + std::to_string(n++);
        for (bool wet : {false, true}) {
            double pondWL = DVK_NODATA;
            CCalcSection sec = wet ? WetSection(c.problem, pondWL) : bench::MakeSection(c.problem);
            EXPECT_EQ(sec.Prepare(), 1);
            for (const KindRow& k : kKinds) {
                CCalcParams p = ParamsOf(k, wet, c.slices);
                if (k.kind == 1)
                    p.dPondWL = pondWL;
                const std::string base = cname + (wet ? "/wet/" : "/dry/") + k.tag;
                CCircleCalc calc(sec, p);
                CCircleResult r;
                calc.Evaluate(c.xc, c.yc, c.r, r);
                out[base + "/circle"] = {r.dFsN, r.dFsQ, r.dPrN, r.dPrQ};

                CCalcParams pl = p;
                pl.nSliceCount = 0;
                const CCalcSlipSurface slip = CCalcSlipSurface::Circle(c.xc, c.yc, c.r);
                auto drv = MakeDriver(sec, slip, pl);
                std::array<double, 4> v{DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};
                CSliceList* list = drv->CreateSliceList();
                if (list && list->IsBuilt())
                    drv->KeisanFsPr(&v[0], &v[1], &v[2], &v[3], pl.dPlanFsN, pl.dPlanFsQ, list);
                out[base + "/list"] = v;
            }
        }
    }
    return out;
}

struct SearchRow {
    const char* id;
    double x0, y0, x1, y1, base;
};
// The searches of the published problems (simplified Bishop, 25 slices, 21 x 21 centres, 11 depths).
const SearchRow kSearches[] = {
    {"acads-1a", 22.8, 42.3, 43.7, 62.6, 20.0},
    {"acads-1c", 25.0, 35.0, 50.0, 60.0, 20.0},
    {"arai-tagyo-1", 10.0, 30.0, 40.0, 60.0, 0.0},
};

SearchOutcome RunPinnedSearch(const SearchRow& s, int threads) {
    auto sec = std::make_shared<CCalcSection>(bench::MakeSection(s.id));
    EXPECT_EQ(sec->Prepare(), 1);
    CCalcParams p;
    p.nCalcKind = 4;
    p.nSliceCount = 25;
    auto ctx = MakeSearchContext(sec, p, 2, threads);
    ArcSetSpec a;
    a.nKind = 1;
    a.xs = s.x0, a.xe = s.x1, a.xp = (s.x1 - s.x0) / 20.0;
    a.ys = s.y0, a.ye = s.y1, a.yp = (s.y1 - s.y0) / 20.0;
    a.ss = 0.0, a.se = 15.0, a.sp = 1.5;
    SearchConstraints k;
    k.ground = ctx->ground;
    k.bRangeY = true;
    k.yMin = s.base;
    k.yMax = 1e6;
    SearchOptions opt;
    opt.nThreads = threads;
    return RunSearch(a, k, ctx->factory, opt, nullptr);
}

bool PrintMode() {
    const char* e = std::getenv("DVK_PIN_PRINT");
    return e && *e == '1';
}

void PrintRow(const std::string& name, const std::array<double, 4>& v) {
    std::printf("{\"%s\", {%.17g, %.17g, %.17g, %.17g}},\n", name.c_str(), v[0], v[1], v[2], v[3]);
}

void ExpectPinned(const std::string& name, const std::array<double, 4>& v, const double* pinned) {
    for (int i = 0; i < 4; ++i) {
        const double tol = 1e-12 * std::max(1.0, std::abs(pinned[i]));
        EXPECT_NEAR(v[i], pinned[i], tol) << name << " value " << i;
    }
}

std::map<std::string, const double*> PinnedByName() {
    std::map<std::string, const double*> m;
    for (const Pinned& p : kPinned)
        m[p.name] = p.v;
    return m;
}

class PinnedResults : public EngineTest {};

// Every kind, both sections, both paths: the same Fs and Pr as before, and no row lost or added.
TEST_F(PinnedResults, EveryKindOfEveryPublishedCircle) {
    const auto all = ComputeAll();
    if (PrintMode()) {
        for (const auto& [name, v] : all)
            PrintRow(name, v);
        return;
    }
    const auto pinned = PinnedByName();
    int rows = 0;
    for (const auto& [name, v] : all) {
        const auto it = pinned.find(name);
        if (it == pinned.end()) {
            ADD_FAILURE() << "no pinned values for " << name;
            continue;
        }
        ExpectPinned(name, v, it->second);
        ++rows;
    }
    EXPECT_EQ(rows + (int)std::size(kSearches), (int)std::size(kPinned));
    // The table is not vacuous: most kinds give an Fs on the wet section too.
    int computed = 0;
    for (const auto& [name, v] : all)
        computed += IsValidValue(v[0]) && v[0] > 0.0;
    EXPECT_GT(computed, (int)all.size() * 3 / 4);
}

// The critical circle of each search, with one thread and with four.
TEST_F(PinnedResults, SearchesOfThePublishedProblems) {
    const auto pinned = PinnedByName();
    for (const SearchRow& s : kSearches) {
        for (int threads : {1, 4}) {
            const SearchOutcome o = RunPinnedSearch(s, threads);
            ASSERT_EQ(o.nStatus, 0);
            ASSERT_TRUE(o.bRefined);
            const std::array<double, 4> v{o.refined.v.fs, o.refined.circle.xc, o.refined.circle.yc,
                                          o.refined.circle.r};
            const std::string name = std::string("search/") + s.id;
            if (PrintMode()) {
                if (threads == 1)
                    PrintRow(name, v);
                continue;
            }
            const auto it = pinned.find(name);
            ASSERT_NE(it, pinned.end()) << name;
            SCOPED_TRACE(threads);
            ExpectPinned(name, v, it->second);
        }
    }
}

} // namespace
