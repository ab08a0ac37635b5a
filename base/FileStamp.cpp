#include "base/FileStamp.h"

#include "base/ReadFile.h"

#include <QCryptographicHash>
#include <QDir>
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

QString changedOnDiskQuestion(const QString& path, const FileStamp& loaded)
{
    // Size and time first: a file that differs in either has changed without reading it again.
    const QFileInfo info(path);
    FileStamp now;
    now.exists = info.exists();
    if (now.exists && loaded.exists && info.isFile() == loaded.regular && info.size() == loaded.size
        && info.fileTime(QFileDevice::FileModificationTime) == loaded.modified)
        now = FileStamp::of(path);
    if (now == loaded)
        return QString();
    const QString file = QDir::toNativeSeparators(path);
    if (!loaded.exists)
        return QStringLiteral("%1 was created by another program since the window opened. Overwrite it?").arg(file);
    if (!now.exists)
        return QStringLiteral("%1 was deleted by another program since the window opened. Write it again?").arg(file);
    return QStringLiteral("%1 was changed by another program since the window opened. Overwrite it?").arg(file);
}

} // namespace cfr
