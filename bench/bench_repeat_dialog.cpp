// The repeated-arc search dialog on ACADS problem 1(a), from the search button to the filled result
// grid: 21 x 21 centres x 11 depths below the ground with simplified Bishop, the search on its worker
// thread (all cores), the grid filled and sorted, the typical values and contours built.
#include "RepeatSite.h"

#include "CalcRepeatedArcDlg.h"
#include "MessageBox.h"
#include "SpreadSheet7.h"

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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
