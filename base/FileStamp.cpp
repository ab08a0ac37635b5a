#include "base/FileStamp.h"

#include "base/ReadFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace cfr {

FileStamp FileStamp::of(const QString& path)
{
    FileStamp s;
    const QFileInfo info(path);
    s.exists = info.exists();
    if (!s.exists)
        return s;
    s.regular = info.isFile();
    s.size = info.size();
    s.modified = info.fileTime(QFileDevice::FileModificationTime);
    if (!s.regular)
        return s;
    // Through the one reading path: a file above the text limit is stamped by size and time.
    const FileRead r = readFile(path);
    if (r.ok())
        s.hash = QCryptographicHash::hash(r.bytes, QCryptographicHash::Sha256);
    return s;
}

DiskChange diskChange(const QString& path, const FileStamp& loaded)
{
    // Size and time first: a file that differs in either has changed without reading it again.
    const QFileInfo info(path);
    FileStamp now;
    now.exists = info.exists();
    if (now.exists && loaded.exists && info.isFile() == loaded.regular && info.size() == loaded.size
        && info.fileTime(QFileDevice::FileModificationTime) == loaded.modified)
        now = FileStamp::of(path);
    if (now == loaded)
        return DiskChange::Unchanged;
    if (!loaded.exists)
        return DiskChange::Created;
    if (!now.exists)
        return DiskChange::Deleted;
    return DiskChange::Changed;
}

} // namespace cfr
