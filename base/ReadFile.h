#pragma once
// The one way the program reads a file. Whatever is not a regular file (a folder, a named pipe,
// a device, a socket, a symbolic link whose target is one of these or does not exist) is refused
// at once, before anything is opened, so a named pipe never blocks and a device never fills the
// memory. A file above its size limit is refused before it is read. A symbolic link to a regular
// file is read as that file.
#include "base/FileError.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace cfr {

// The limit for the text formats: settings, language files, project files, unit lists.
inline constexpr qint64 MaxTextFileBytes = qint64(64) << 20;

enum class ReadStatus {
    Ok,
    Missing,    // no file and no link of that name (no message)
    NotRegular, // a folder, named pipe, device, socket, or a link to one or to nothing
    TooLarge,   // above the size limit
    WrongSize,  // not one of the sizes the file must have
    Failed,     // the system refused to open or read it
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    qint64 size = 0; // the file's size as found (also when refused for its size)
    FileError error; // for every status but Ok: the file and why (Missing included)
    bool ok() const { return status == ReadStatus::Ok; }
};

// The whole file at path, when it is a regular file of at most maxBytes.
FileRead readFile(const QString& path, qint64 maxBytes = MaxTextFileBytes);

// The whole file at path, when it is a regular file of exactly one of sizes (an image).
FileRead readFileOfSize(const QString& path, const QList<qint64>& sizes);

} // namespace cfr
