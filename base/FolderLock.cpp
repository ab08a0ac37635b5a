#include "base/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

namespace cfr {

FolderLock::FolderLock(const QString& folder, const QString& fileName) : m_folder(folder), m_fileName(fileName) {}

FolderLock::~FolderLock() = default;

QString FolderLock::path() const
{
    return QDir::toNativeSeparators(QDir(m_folder).filePath(m_fileName));
}

FolderLock::Outcome FolderLock::tryLock()
{
    if (isLocked())
        return Outcome::Locked;
    m_holder = Holder();
    m_error = FileError();
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(m_fileName));
    // A lock is held as long as its process lives (an edit can take hours); only the end of that
    // process makes it stale.
    m_lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0))
            return Outcome::Locked;
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        qint64 pid = 0;
        QString host, program;
        if (m_lock->getLockInfo(&pid, &host, &program)) {
            const bool elsewhere = !host.isEmpty() && host != QSysInfo::machineHostName();
            m_holder = Holder{program, pid, elsewhere ? host : QString()};
            return Outcome::HeldElsewhere;
        }
        // A lock file that names no process (emptied, or made by hand) is stale unless a live
        // process still holds it open, which the removal checks.
        if (!m_lock->removeStaleLockFile())
            return Outcome::HeldElsewhere;
    }
    m_error.kind = FileError::Kind::WriteFailed;
    m_error.path = path();
    m_error.reason = systemReason(m_lock->error() == QLockFile::PermissionError ? EACCES : EIO);
    m_lock.reset();
    return Outcome::Failed;
}

bool FolderLock::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

void FolderLock::unlock()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool FolderLock::carryInto(const QString& replacement, FileError* error)
{
    const QString copy = QDir(replacement).filePath(m_fileName);
    QFile lockFile(QDir(m_folder).filePath(m_fileName));
    if (isLocked() && lockFile.copy(copy))
        return true;
    if (error) {
        *error = FileError();
        error->kind = FileError::Kind::WriteFailed;
        error->path = QDir::toNativeSeparators(copy);
        error->reason = isLocked() ? lockFile.errorString() : systemReason(ENOLCK);
    }
    return false;
}

} // namespace cfr
