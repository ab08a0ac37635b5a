// Start-up: the whole configurator, from process start to the main window shown with every
// window created, against a bare Qt window program built the same way. Both run as child
// processes on the same platform plugin, taking turns; the counter "ratio" is the median
// configurator time over the median bare time (target: at most 1.5). Run it on a display
// (xvfb-run -a bench/bench_startup): on the offscreen plugin the bare window never loads the
// font database, which any window with text does, so the ratio there is not a start-up
// figure a user would see.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

double runOnce(const QString& program, const QString& workDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CFR4810_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    // Each run starts on a settled machine: the display server and the disk have finished
    // with the previous program.
    QThread::msleep(150);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        p.kill();
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One iteration starts the bare program and then the configurator, so that a change in the
// machine's load reaches both alike; the figures are the medians of each.
void BM_StartUp(benchmark::State& state)
{
    const QString dir = QStringLiteral(CFR_BUILD_DIR);
    const QString bare = dir + QStringLiteral("/bench/bare_window");
    const QString ours = dir + QStringLiteral("/cfr4810");
    std::vector<double> bareTimes;
    std::vector<double> ourTimes;
    for (auto _ : state) {
        const double b = runOnce(bare, dir);
        const double c = runOnce(ours, dir);
        if (b < 0 || c < 0) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
        bareTimes.push_back(b);
        ourTimes.push_back(c);
        state.SetIterationTime(c);
    }
    const double bareMedian = median(bareTimes);
    const double ourMedian = median(ourTimes);
    state.counters["bare_ms"] = bareMedian * 1e3;
    state.counters["configurator_ms"] = ourMedian * 1e3;
    state.counters["ratio"] = ourMedian / bareMedian;
    state.SetLabel(qEnvironmentVariable("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb") : QStringLiteral("offscreen")).toStdString());
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
