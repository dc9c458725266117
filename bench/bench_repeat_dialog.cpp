// The repeated-arc search dialog on ACADS problem 1(a), from the search button to the filled result
// grid: 21 x 21 centres x 11 depths below the ground with simplified Bishop, the search on its worker
// thread (all cores), the grid filled and sorted, the typical values and contours built.
// And a fine mesh (0.2 m pitch of the centres, a few hundred thousand listed arcs): from the end of
// its search (run once, untimed) to the grid shown with its rows painted.
// BM_DialogOverEngine gives the ratio of the dialog's search to the engine's search of the same grid on the
// same threads (RunSearch), the two alternated in one run.
#include "RepeatSite.h"

#include "CalcRepeatedArcDlg.h"
#include "MessageBox.h"
#include "RepeatSearchRun.h"

#include <ArcSet.h>
#include <RepeatSearch.h>

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// The dialog on the site's arc case, as the search command opens it.
void OpenDialog(CCalcRepeatedArcDlg& dlg, RepeatAcadsSite& site) {
    dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
    dlg.SetSIUnit(TRUE);
    dlg.OnInitDialog();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One iteration is one round: the dialog's search button and the engine's search of the dialog's grid with
// its settings and threads, which one goes first alternating (wall time); the counters give the medians.
void BM_DialogOverEngine(benchmark::State& state) {
    RepeatAcadsSite site;
    CMessageBoxRecorder messages;
    CCalcRepeatedArcDlg dlg;
    OpenDialog(dlg, site);
    // the engine's side: the search context, grid and constraints the dialog's search takes
    CArcSetRadius* set = site.repeatList.GetActiveArcset(&site.arcCase);
    std::shared_ptr<CSearchContext> ctx = MakeCaseSearchContext(&site.cs, site.list.get(), site.arcCase);
    if (!set || !ctx) {
        state.SkipWithError("no search context");
        return;
    }
    set->SetSearchContext(ctx);
    set->SetDataPtr(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
    const ArcSetSpec grid = set->ToSpec();
    const SearchConstraints k = set->BuildConstraints();
    set->SetSearchContext(nullptr);
    SearchOptions opt;
    opt.nThreads = ctx->nThreads;
    opt.bSeismic = site.arcCase.GetKey().IsSeismicTarget();
    opt.bRefine = ctx->bRefine;
    std::vector<double> dialog, engine, ratio;
    SearchOutcome o;
    auto timed = [](std::vector<double>& times, auto&& fn) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    auto runDialog = [&] { timed(dialog, [&] { dlg.OnCalcStart(); }); };
    auto runEngine = [&] { timed(engine, [&] { o = RunSearch(grid, k, ctx->factory, opt, nullptr); }); };
    bool first = true;
    for (auto _ : state) {
        if (first) {
            runDialog();
            runEngine();
        } else {
            runEngine();
            runDialog();
        }
        first = !first;
        ratio.push_back(dialog.back() / engine.back());
    }
    if (!messages.Texts().isEmpty() || !dlg.HasResultRows() || o.nStatus != 0)
        state.SkipWithError("the search filled no grid");
    state.counters["dialog_ms"] = Median(dialog);
    state.counters["engine_ms"] = Median(engine);
    state.counters["ratio"] = Median(ratio);
    state.counters["arcs"] = static_cast<double>(dlg.GetResults() ? dlg.GetResults()->size() : 0);
    state.counters["computed"] = o.nEvaluated;
}
BENCHMARK(BM_DialogOverEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(41);

void BM_RepeatDialogSearch(benchmark::State& state) {
    RepeatAcadsSite site;
    CMessageBoxRecorder messages;
    CCalcRepeatedArcDlg dlg;
    OpenDialog(dlg, site);
    for (auto _ : state) {
        dlg.OnCalcStart();
        benchmark::DoNotOptimize(dlg.ResultGrid()->GetMaxRows());
    }
    if (!messages.Texts().isEmpty() || !dlg.HasResultRows())
        state.SkipWithError("the search filled no grid");
    state.counters["arcs"] = static_cast<double>(dlg.GetResults() ? dlg.GetResults()->size() : 0);
}
BENCHMARK(BM_RepeatDialogSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepeatDialogFineMeshToShownGrid(benchmark::State& state) {
    RepeatAcadsSite site;
    CArcSetRadius* set = site.repeatList.GetArcSet(0);
    set->m_dXp = set->m_dYp = 0.2;
    set->m_dRp = 15.0 / 71.0; // 72 depths below the ground
    CMessageBoxRecorder messages;
    CCalcRepeatedArcDlg dlg;
    OpenDialog(dlg, site);
    RepeatSearchRequest req;
    req.pCase = dlg.GetCaseCopy();
    req.pCondList = site.list.get();
    req.pArcCase = &site.arcCase;
    req.pRepeatList = &site.repeatList;
    req.pSet = set;
    const RepeatSearchOutcome out = RunRepeatSearch(req, nullptr);
    if (!out.pMesh) {
        state.SkipWithError("the fine search computed nothing");
        return;
    }
    dlg.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // the list as the search leaves it, in the mesh's order
        state.PauseTiming();
        site.arcCase.SerialResult(nullptr);
        state.ResumeTiming();
        dlg.ShowSearchResults(out.pMesh);
        dlg.ResultGrid()->viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.ResultGrid()->GetText(7, 1));
    }
    if (!messages.Texts().isEmpty() || !dlg.HasResultRows() || dlg.ResultGrid()->isHidden())
        state.SkipWithError("the search filled no grid");
    state.counters["arcs"] = static_cast<double>(dlg.GetResults() ? dlg.GetResults()->size() : 0);
    state.counters["evaluated"] = static_cast<double>(out.nEvaluated);
}
BENCHMARK(BM_RepeatDialogFineMeshToShownGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
