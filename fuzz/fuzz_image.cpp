// The image compiler on an arbitrary pair of project files in a project folder: the bytes
// before the first NUL are ParGen.xml, the bytes after it LoRaWAN_SetAccess.xml (none when the
// input holds no NUL).
#include "fuzz/FuzzUtil.h"
#include "image/ImageCompiler.h"
#include "image/ImageDump.h"

#include <QDir>
#include <QFile>

using namespace cfr;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString project = [] {
        const QString d = fuzz::scratchDir() + QStringLiteral("/project");
        if (!QDir().mkpath(d))
            fuzz::environmentFailure(QStringLiteral("cannot create %1").arg(d));
        return d;
    }();
    static const QString parGen = project + QStringLiteral("/ParGen.xml");
    static const QString rules = project + QStringLiteral("/LoRaWAN_SetAccess.xml");
    static const QString bank1 = project + QStringLiteral("/bin/bank1.bin");
    static const QString bank2 = project + QStringLiteral("/bin/bank2.bin");

    fuzz::writeProjectFiles(parGen, rules, data, size);
    fuzz::removeFile(bank1);
    fuzz::removeFile(bank2);

    const BuiltImages built = buildImages(parGen, rules);
    const CompileResult res = compileProject(project);
    // The same project compiles the same way in memory and to files.
    CFR_FUZZ_CHECK(res.ok == built.ok);
    CFR_FUZZ_CHECK(res.ok == res.error.isEmpty());
    if (res.ok) {
        CFR_FUZZ_CHECK(built.bank1.size() == 2048 && built.bank2.size() == 8192);
        CFR_FUZZ_CHECK(readAll(bank1) == built.bank1 && readAll(bank2) == built.bank2);
        // Both images read back as what they are, the parameter block with a good checksum.
        const image::ImageDump d1 = image::dumpImage(built.bank1);
        const image::ImageDump d2 = image::dumpImage(built.bank2);
        CFR_FUZZ_CHECK(d1.kind == image::ImageDump::ParameterBlock && d1.checksumOk);
        CFR_FUZZ_CHECK(d2.kind == image::ImageDump::LoRaWAN && !d2.text.isEmpty());
    } else {
        // Nothing is written for a project that cannot be compiled.
        CFR_FUZZ_CHECK(!QFile::exists(bank1) && !QFile::exists(bank2));
    }
    return 0;
}
