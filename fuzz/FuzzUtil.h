#pragma once
// Helpers shared by the fuzz targets: a scratch folder for the files a target feeds to a
// reader, and the split of one input into the two project files.
#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace cfr::fuzz {

// A fresh folder for the whole run, removed at exit. Run the fuzzers with TMPDIR on a tmpfs
// (/dev/shm) to keep file writes cheap.
inline const QString& scratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cfr-fuzz-XXXXXX"));
    static const QString path = [] {
        if (!dir.isValid()) {
            std::fprintf(stderr, "fuzz: cannot create a scratch folder in %s\n", qPrintable(QDir::tempPath()));
            std::abort();
        }
        return dir.path();
    }();
    return path;
}

// A trouble of the machine, not a finding: stop loudly.
[[noreturn]] inline void environmentFailure(const QString& what)
{
    std::fprintf(stderr, "fuzz: %s\n", qPrintable(what));
    std::abort();
}

// Writes bytes to path (replacing it), or stops the run.
inline void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        environmentFailure(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
}

// Removes path when present, or stops the run.
inline void removeFile(const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        environmentFailure(QStringLiteral("cannot remove %1").arg(path));
}

inline QByteArrayView bytesOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One input as two files: the bytes before the first NUL byte are the first file, the bytes
// after it the second. Without a NUL byte there is no second file (a project without it).
struct FilePair {
    QByteArrayView first;
    std::optional<QByteArrayView> second;
};
inline FilePair splitAtNul(QByteArrayView all)
{
    const qsizetype nul = all.indexOf('\0');
    if (nul < 0)
        return {all, std::nullopt};
    return {all.first(nul), all.sliced(nul + 1)};
}

// Writes one input as a project's ParGen.xml and rule file (see splitAtNul); without a second
// file the rule file is removed, so the project has none.
inline FilePair writeProjectFiles(const QString& parGen, const QString& rules, const uint8_t* data, size_t size)
{
    const FilePair files = splitAtNul(bytesOf(data, size));
    writeFile(parGen, files.first);
    if (files.second)
        writeFile(rules, *files.second);
    else
        removeFile(rules);
    return files;
}

// A violated invariant: report it and crash so that libFuzzer keeps the input.
#define CFR_FUZZ_CHECK(cond)                                                                      \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "fuzz: check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

} // namespace cfr::fuzz
