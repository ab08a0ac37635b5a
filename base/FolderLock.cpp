#include "base/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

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
    m_holder.clear();
    m_error.clear();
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
            m_holder = elsewhere ? QStringLiteral("%1, process %2 on %3").arg(program, QString::number(pid), host)
                                 : QStringLiteral("%1, process %2").arg(program, QString::number(pid));
            return Outcome::HeldElsewhere;
        }
        // A lock file that names no process (emptied, or made by hand) is stale unless a live
        // process still holds it open, which the removal checks.
        if (!m_lock->removeStaleLockFile()) {
            m_holder = QStringLiteral("an unknown program");
            return Outcome::HeldElsewhere;
        }
    }
    switch (m_lock->error()) {
    case QLockFile::PermissionError:
        m_error = QStringLiteral("Cannot make the lock file %1: permission denied").arg(path());
        break;
    default:
        m_error = QStringLiteral("Cannot make the lock file %1").arg(path());
        break;
    }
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

bool FolderLock::carryInto(const QString& replacement, QString* error)
{
    const QString copy = QDir(replacement).filePath(m_fileName);
    if (isLocked() && QFile::copy(QDir(m_folder).filePath(m_fileName), copy))
        return true;
    if (error)
        *error = QStringLiteral("Cannot lock %1").arg(QDir::toNativeSeparators(replacement));
    return false;
}

QString configurationInUse(const FolderLock& lock, const QString& outcome)
{
    return QStringLiteral("The configuration %1 is in use by another program (%2); %3")
        .arg(QDir::toNativeSeparators(lock.folder()), lock.holder(), outcome);
}

QString windowRefusedMessage(const FolderLock& lock)
{
    return configurationInUse(lock, QStringLiteral("the window cannot be opened until that program has finished with it"));
}

} // namespace cfr
