// Writing the Word stability report of a case whose arc has about 200 slices: every chapter ticked,
// from opening the report template to the .docx written.
#include "SliceSite.h"

#include "CalcResList.h"
#include "ConditionList.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "WordOutputServer.h"
#include "WordStable.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

namespace {

// A slope of 40 m over five strata, an arc 220 m long: one-metre slices.
SliceSite LongArc() {
    return SliceSite({{0, 100}, {40, 100}, {200, 60}, {240, 60}}, {90, 80, 70, 55, 40},
                     {{10, 100}, {120, 15}, {230, 60}});
}

// The stability calculation runs once, before the timed loop, so an iteration measures the report
// alone: building the server and the job, filling the chapters, saving and closing.
void BM_WordStableReport(benchmark::State& state) {
    SliceSite site = LongArc();
    site.cs.m_nCalcKind = CALC_BISHOP;
    site.cs.SetQuake(1);
    site.AddWater({{0, 85}, {240, 50}});
    const int slices = SiteCalc(site, CPrnStable::calcFs)->m_list.GetSize();
    std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.docx"));
    CLentSite lent(site.list.get());
    qint64 size = 0;
    // Server and job are built anew in each iteration, so no report starts from the state of the
    // one before; the same path is written every time.
    for (auto _ : state) {
        CWordOutputServer server;
        CPrnReport job(*lent);
        job.SetTarget(nullptr, nullptr, 0);
        job.SetCase(&site.cs);
        job.SetFormFolder(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        job.m_pWordServer = &server;
        CWordStable(job).WordStable();
        // A report counts as whole when SaveAs returns 1 and the server lists no unknown blocks;
        // otherwise the benchmark is marked as failed.
        if (server.SaveAs(path) != 1 || !server.UnknownBlocks().isEmpty())
            state.SkipWithError("the report was not written whole");
        server.Close();
        // The job holds a plain pointer to the server, taken back here before both go out of
        // scope.
        job.m_pWordServer = nullptr;
        size = QFile(path).size();
    }
    state.counters["slices"] = slices;
    state.counters["bytes"] = static_cast<double>(size);
}
// Wall time, so that waiting for the disk counts too.
BENCHMARK(BM_WordStableReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first;
    // offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
