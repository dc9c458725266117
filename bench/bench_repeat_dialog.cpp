// The repeated-arc search dialog on ACADS problem 1(a), from the search button to the filled result
// grid: 21 x 21 centres x 11 depths below the ground with simplified Bishop, the search on its worker
// thread (all cores), the grid filled and sorted, the typical values and contours built.
// And a fine mesh (0.2 m pitch of the centres, a few hundred thousand listed arcs): from the end of
// its search (run once, untimed) to the grid shown with its rows painted.
#include "RepeatSite.h"

#include "CalcRepeatedArcDlg.h"
#include "MessageBox.h"
#include "RepeatSearchRun.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_RepeatDialogSearch(benchmark::State& state) {
    RepeatAcadsSite site;
    CMessageBoxRecorder messages;
    CCalcRepeatedArcDlg dlg;
    dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
    dlg.SetSIUnit(TRUE);
    dlg.OnInitDialog();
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
    set->m_dRp = 15.0 / 71.0;   // 72 depths below the ground
    CMessageBoxRecorder messages;
    CCalcRepeatedArcDlg dlg;
    dlg.SetData(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
    dlg.SetSIUnit(TRUE);
    dlg.OnInitDialog();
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
