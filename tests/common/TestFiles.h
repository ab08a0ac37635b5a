#pragma once
// Small files for the tests: read whole, written whole. A file that cannot be written fails the
// running test on the spot, so a broken fixture never passes as "nothing happened".
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace cfr::test {

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the whole file (extra permissions added afterwards, e.g. QFile::ExeOwner for a script).
inline bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions extra = {})
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) {
        f.close();
        if (!extra || f.setPermissions(f.permissions() | extra))
            return true;
    }
    QTest::qFail(qPrintable(QStringLiteral("cannot write the test file %1: %2").arg(path, f.errorString())),
                 __FILE__, __LINE__);
    return false;
}

} // namespace cfr::test
