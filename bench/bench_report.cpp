// The commissioning report of a full configuration (256 uplink and 256 downlink rules, every
// one enabled, the uplinks on timers): rendered from the gathered data, and the whole path of the
// report step (gathering with the image build and the checks, rendering, the safe save).
#include "bench/BenchProject.h"
#include "report/Report.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Writes both project files into a temporary folder that is removed with the object; with 3600 the
// uplink timers run from 3600 to 3855 seconds.
struct Project {
    QTemporaryDir dir;
    Project()
    {
        QFile a(dir.filePath(QStringLiteral("ParGen.xml"))), b(dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")));
        // Aborts rather than skipping, since every benchmark here needs these files.
        if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
            std::abort();
        a.write(cfr::bench::ParGen);
        b.write(cfr::bench::fullRuleFile(3600));
    }
};

cfr::report::RenderOptions options()
{
    cfr::report::RenderOptions o;
    // Stamped at each call, so every render in the loop gets the current time.
    o.created = QDateTime::currentDateTime();
    o.version = QStringLiteral("1.0.0");
    return o;
}

void BM_RenderReport2x256(benchmark::State& state)
{
    Project p;
    // Gathered once before the loop, so only rendering is timed; the two 256 checks confirm that
    // every rule was read as enabled.
    const cfr::report::Collected c = cfr::report::collectReport(p.dir.path(), QStringLiteral("Full"));
    if (!c.ok || c.data.uplinkRules.enabledRows.size() != 256 || c.data.downlinkRules.enabledRows.size() != 256) {
        state.SkipWithError("the full configuration did not load with 2 x 256 rules");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        const cfr::report::Rendered r = cfr::report::renderReport(c.data, options());
        if (!r.ok())
            state.SkipWithError("not rendered");
        // Only the last iteration's page count is kept and reported.
        pages = r.pages;
        benchmark::DoNotOptimize(r.pdf.constData());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RenderReport2x256)->Unit(benchmark::kMillisecond);

void BM_WriteReport2x256(benchmark::State& state)
{
    Project p;
    const QString out = p.dir.filePath(QStringLiteral("Full_report.pdf"));
    for (auto _ : state) {
        // Each iteration runs the whole report step again, gathering included, and writes to the
        // same path each time.
        if (cfr::report::writeReport(p.dir.path(), QStringLiteral("Full"), out, options()).outcome !=
            cfr::report::WriteResult::Written)
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WriteReport2x256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is built, since Qt picks the platform plugin then;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The texts are filled once, before any benchmark runs.
    cfr::texts().Fill_Default_Texts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
