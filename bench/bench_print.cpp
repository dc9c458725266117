// Composing and rendering a 100-page report: a page head and 40 table rows of three fields per
// portrait page, every fifth page landscape with a picture frame. Rendered to PDF (in memory) and
// to a preview image of every page.
#include "InsAll3.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cstdlib>

namespace {

// Both the number of pages composed and the count that the compose benchmark checks against.
constexpr int kPages = 100;
const QString kForms = QStringLiteral(DVK_TEST_FORMS);

// The engine gets the address of fields once, in SetStart. After that the values of each form are
// written into fields just before its SetPage call, so the list has to live as long as the
// composing goes on.
void Compose(CInsAll3& engine, QStringList& fields) {
    engine.SetSoejiFlag(1);
    engine.SetPrintPageNum(1);
    engine.BeginPrinting();
    engine.SetSpace(1200, 900);
    engine.SetSpace(1200, 0);
    engine.SetStart(&fields, kForms);
    int row = 0;
    for (int page = 1; page <= kPages; ++page) {
        const bool landscape = page % 5 == 0;
        // The first page needs no break before it, so SetReturn runs 99 times for 100 pages.
        if (page > 1) {
            engine.SetSpace(landscape ? 600 : 1200, 0);
            engine.SetReturn();
        }
        // The rows reuse fields[0] for their number, so the heading has to be written again for
        // every page.
        fields[0] = QStringLiteral("現場Ａ 測線No.%1").arg(page);
        engine.SetPage(QStringLiteral("TestHead.zfm"), 1, QStringLiteral("0"));
        if (landscape) {
            engine.SetPage(QStringLiteral("TestBody.zfm"), 1, QStringLiteral("2"));
            continue;
        }
        // row runs on across pages: page 2 starts at row 40 and prints 41, 50.00 and 地層5. The 80
        // portrait pages give 3,200 rows.
        for (int r = 0; r < 40; ++r, ++row) {
            fields[0] = QString::number(row + 1);
            fields[1] = QString::number(row * 1.25, 'f', 2);
            fields[2] = QStringLiteral("地層%1").arg(row % 7);
            engine.SetPage(QStringLiteral("TestBody.zfm"), 1, QStringLiteral("0"));
        }
    }
    engine.SetEnd();
}

void BM_Compose100Pages(benchmark::State& state) {
    for (auto _ : state) {
        // Declared before the engine, so it is destroyed after the engine that was given its
        // address.
        QStringList fields(256);
        CInsAll3 engine;
        Compose(engine, fields);
        if (engine.GetPageCount() != kPages)
            state.SkipWithError("unexpected page count");
        benchmark::DoNotOptimize(engine.GetPageCount());
    }
}
BENCHMARK(BM_Compose100Pages)->Unit(benchmark::kMillisecond);

void BM_ComposeAndWritePdf100Pages(benchmark::State& state) {
    for (auto _ : state) {
        QStringList fields(256);
        CInsAll3 engine;
        Compose(engine, fields);
        QByteArray pdf;
        {
            // The scope closes the writer and then the buffer, which writes into pdf, before
            // MendPdfText changes those bytes.
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            // The figure painter's share: fill each frame of the page.
            engine.PrintPages(writer, [&engine](QPainter& p, int) {
                for (const auto& frame : engine.GetFrames())
                    p.fillRect(frame.m_rect, Qt::lightGray);
            });
        }
        CInsAll3::MendPdfText(pdf);
        state.counters["bytes"] = static_cast<double>(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_ComposeAndWritePdf100Pages)->Unit(benchmark::kMillisecond);

void BM_Preview100Pages(benchmark::State& state) {
    QStringList fields(256);
    CInsAll3 engine;
    // Composed once outside the loop, so only the drawing is timed.
    Compose(engine, fields);
    QImage image(595, 842, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int page = 1; page <= kPages; ++page) {
            engine.SetDrawOrientation(engine.GetPageOrientation(page));
            image.fill(Qt::white);
            QPainter p(&image);
            // The negative factor turns the y axis upwards: y from 0 down to -16840 lands on image
            // rows 0 to 842.
            p.scale(0.05, -0.05);
            engine.DrawPage(&p, page, page);
            // value(0) gives a default frame when the list is empty, where indexing would fail.
            p.fillRect(engine.GetFrames().value(0).m_rect, Qt::gray);
        }
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_Preview100Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object, which picks its platform when constructed; the final 0
    // keeps a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
