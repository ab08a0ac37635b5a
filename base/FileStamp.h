#pragma once
// What a file was when a window loaded it: there or not, its size, its modification time and a
// hash of its content. Before the window writes the file back it compares the stamp with the
// file on disk, so that a change another program made meanwhile is not overwritten unnoticed.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace cfr {

struct FileStamp {
    bool exists = false;
    bool regular = false; // a regular file (after following links)
    qint64 size = -1;
    QDateTime modified;
    QByteArray hash; // of the content; empty when not a regular file or too large to hash

    // The file at path as it is now. The content is read only for a regular file of at most
    // 64 MiB.
    static FileStamp of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

// How the file at path differs from what was loaded: not at all, created or deleted meanwhile,
// or changed (size, time or content). A window asks before it overwrites a file that is no
// longer as loaded (changedOnDiskQuestion in text/Messages.h).
enum class DiskChange { Unchanged, Created, Deleted, Changed };
DiskChange diskChange(const QString& path, const FileStamp& loaded);

} // namespace cfr
