// Start-up: the whole configurator, from process start to the main window shown with every
// window created, against a bare Qt window program built the same way. Both run as child
// processes on the same platform plugin; the counter "ratio" is configurator / bare (target:
// at most 1.5). Run it on a display (xvfb-run -a bench/bench_startup): on the offscreen
// plugin the bare window never loads the font database, which any window with text does, so
// the ratio there is not a start-up figure a user would see.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

double g_bareSeconds = 0;

double runOnce(const QString& program, const QString& workDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CFR4810_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        p.kill();
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

void run(benchmark::State& state, const char* program, bool isBare)
{
    const QString dir = QStringLiteral(CFR_BUILD_DIR);
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(program);
    double total = 0;
    for (auto _ : state) {
        const double s = runOnce(path, dir);
        if (s < 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    const double mean = total / double(state.iterations());
    state.SetLabel(qEnvironmentVariable("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb") : QStringLiteral("offscreen")).toStdString());
    if (isBare)
        g_bareSeconds = mean;
    else if (g_bareSeconds > 0)
        state.counters["ratio"] = mean / g_bareSeconds;
}

void BM_BareQtWindow(benchmark::State& state) { run(state, "bench/bare_window", true); }
void BM_ConfiguratorStartUp(benchmark::State& state) { run(state, "cfr4810", false); }

} // namespace

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ConfiguratorStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
