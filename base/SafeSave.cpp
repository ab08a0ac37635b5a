#include "base/SafeSave.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace cfr {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool inside(const QString& canonical, const QString& folder)
{
    if (canonical == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return canonical.startsWith(prefix);
}

// The file that saving path really replaces: path itself, or the target of a link in its place
// when that lies inside folder. Empty with *why set when saving would leave folder.
QString fileInFolder(const QString& path, const QString& folder, FileError* why)
{
    auto refuse = [&](FileError::Kind kind) {
        why->kind = kind;
        why->folder = native(folder);
        return QString();
    };
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return refuse(FileError::Kind::NoFolder);
    const QFileInfo file(path);
    const QString parent = file.absolutePath();
    const QString parentCanonical = QFileInfo(parent).canonicalFilePath();
    if (parentCanonical.isEmpty()) {
        refuse(FileError::Kind::NoFolder);
        why->folder = native(parent);
        return QString();
    }
    if (!inside(parentCanonical, root)) {
        // Name the linked folder on the way that leads out, when there is one.
        const QString top = QFileInfo(folder).absoluteFilePath();
        for (QString step = parent; step.size() > top.size(); step = QFileInfo(step).absolutePath()) {
            const QFileInfo s(step);
            if (s.isSymLink() && !inside(s.canonicalFilePath(), root)) {
                why->link = native(step);
                why->target = native(s.symLinkTarget());
                return refuse(FileError::Kind::LinkOutside);
            }
        }
        return refuse(FileError::Kind::Outside);
    }
    if (!file.isSymLink())
        return file.absoluteFilePath();
    const QString target = file.symLinkTarget();
    const QString targetCanonical = file.canonicalFilePath();
    why->target = native(target);
    if (targetCanonical.isEmpty())
        return refuse(FileError::Kind::WriteToDanglingLink);
    if (!inside(targetCanonical, root)) {
        why->link = native(path);
        return refuse(FileError::Kind::LinkOutside);
    }
    return targetCanonical;
}

} // namespace

bool saveFileAtomically(const QString& path, const QByteArray& data, const QString& folder, FileError* error)
{
    FileError why;
    why.path = native(path);
    const QString target = fileInFolder(path, folder, &why);
    if (target.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QSaveFile file(target);
    auto fail = [&](const QString& reason) {
        if (error) {
            *error = FileError();
            error->kind = FileError::Kind::WriteFailed;
            error->path = native(path);
            error->reason = reason;
        }
        file.cancelWriting();
        return false;
    };
    // Unbuffered: a buffered write that fails only when commit() flushes it (a full disk, a
    // file-size limit) would not stop commit() from replacing the file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // A short write (the disk filled up on the way) is followed by one for the rest, which then
    // fails with the reason.
    for (qsizetype done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(file.errorString());
        done += n;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace cfr
