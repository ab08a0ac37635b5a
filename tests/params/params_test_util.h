#pragma once
// Helpers shared by the parameter tests: small files, and a folder that refuses writes.
#include "tests/common/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace paramtest {

using cfr::test::readFile;
using cfr::test::writeFile;

// Makes a folder refuse new files while it lives: read-only permissions, and for a user whose
// rights ignore permissions, the immutable attribute. ok() is false when neither works.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path)
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (refusesWrites())
            return;
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~LockedFolder()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool ok() const { return refusesWrites(); }

private:
    bool refusesWrites() const
    {
        QFile probe(QDir(m_path).filePath(QStringLiteral("probe.tmp")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            return false;
        }
        return true;
    }
    QString m_path;
    bool m_immutable = false;
};

} // namespace paramtest
