#pragma once
// A lock file in a folder, held by one process at a time: a configuration folder while a window
// edits it, a compile writes its images or a batch run replaces it, and the program folder
// while a configurator runs on it. A lock left by a process that has ended is taken over; a
// lock held by a live process is never broken, however long it has been held.
#include "base/FileError.h"

#include <QString>

#include <memory>

class QLockFile;

namespace cfr {

// The lock file in a configuration folder.
inline constexpr const char* ConfigLockFileName = ".cfr4810.lock";

class FolderLock {
public:
    enum class Outcome {
        Locked,        // this object holds the lock now
        HeldElsewhere, // another live process holds it; holder() names it
        Failed,        // no lock file can be made there (no folder, no permission); error()
    };

    // The process that holds a lock, as its lock file names it.
    struct Holder {
        QString program; // empty: the lock file names no process
        qint64 pid = 0;
        QString host; // empty, or the machine's own name: this machine
        bool operator==(const Holder&) const = default;
    };

    // The lock file fileName in folder (nothing is created yet).
    explicit FolderLock(const QString& folder, const QString& fileName = QString::fromLatin1(ConfigLockFileName));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock at once, taking over one left by a process that has ended; never waits.
    Outcome tryLock();
    bool isLocked() const;
    void unlock();

    QString folder() const { return m_folder; }
    // The lock file's path, with the platform's separators.
    QString path() const;
    // After HeldElsewhere: who holds it (lockHolderText in text/Messages.h says it in words).
    Holder holder() const { return m_holder; }
    // After Failed: the lock file that could not be made, and why.
    FileError error() const { return m_error; }

    // For a locked folder that is about to be replaced by renaming replacement into its place:
    // gives replacement a copy of this lock, so that the new folder arrives locked and unlock()
    // then releases it (the old lock file leaves with the old folder). False, with *error naming
    // the file, when the copy cannot be made; the folder must then not be replaced.
    bool carryInto(const QString& replacement, FileError* error = nullptr);

private:
    QString m_folder;
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    Holder m_holder;
    FileError m_error;
};

} // namespace cfr
