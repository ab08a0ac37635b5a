// Compiling a full project (every parameter element, 256 uplink and 256 downlink rules) into
// the two device images: in memory, with the writes, and against merely reading the project
// files and writing two files of the images' sizes.
#include "base/SafeSave.h"
#include "bench/BenchProject.h"
#include "image/ImageCompiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Project {
    QTemporaryDir dir;
    QString parGen, rules;
    Project()
    {
        parGen = dir.filePath(QStringLiteral("ParGen.xml"));
        rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QFile a(parGen), b(rules);
        if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
            std::abort();
        a.write(cfr::bench::ParGen);
        b.write(cfr::bench::fullRuleFile(30));
    }
};

void BM_BuildImagesInMemory(benchmark::State& state)
{
    Project p;
    for (auto _ : state) {
        const cfr::BuiltImages built = cfr::buildImages(p.parGen, p.rules);
        if (!built.ok || built.bank2[0x50] != 0 || built.bank2[0x51] != 1)
            state.SkipWithError("the full project did not compile to 256 uplink rules");
        benchmark::DoNotOptimize(built.bank1.constData());
    }
}
BENCHMARK(BM_BuildImagesInMemory)->Unit(benchmark::kMicrosecond);

void BM_CompileProjectWithWrites(benchmark::State& state)
{
    Project p;
    for (auto _ : state) {
        if (!cfr::compileProject(p.dir.path()).ok)
            state.SkipWithError("compile failed");
    }
}
BENCHMARK(BM_CompileProjectWithWrites)->Unit(benchmark::kMicrosecond);

// The floor: read both project files and write two files of the images' sizes the same way.
void BM_ReadAndWriteSameFiles(benchmark::State& state)
{
    Project p;
    const QString bin = p.dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QByteArray bank1(2048, '\1'), bank2(8192, '\2');
    for (auto _ : state) {
        QFile a(p.parGen), b(p.rules);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(a.readAll().size() + b.readAll().size());
        if (!cfr::saveFileAtomically(bin + QStringLiteral("/bank1.bin"), bank1, bin)
            || !cfr::saveFileAtomically(bin + QStringLiteral("/bank2.bin"), bank2, bin))
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_ReadAndWriteSameFiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
