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
QString fileInFolder(const QString& path, const QString& folder, QString* why)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) {
        *why = QStringLiteral("its folder %1 does not exist").arg(native(folder));
        return QString();
    }
    const QFileInfo file(path);
    const QString parent = file.absolutePath();
    const QString parentCanonical = QFileInfo(parent).canonicalFilePath();
    if (parentCanonical.isEmpty()) {
        *why = QStringLiteral("the folder %1 does not exist").arg(native(parent));
        return QString();
    }
    if (!inside(parentCanonical, root)) {
        // Name the linked folder on the way that leads out, when there is one.
        const QString top = QFileInfo(folder).absoluteFilePath();
        for (QString step = parent; step.size() > top.size(); step = QFileInfo(step).absolutePath()) {
            const QFileInfo s(step);
            if (s.isSymLink() && !inside(s.canonicalFilePath(), root)) {
                *why = QStringLiteral("%1 is a symbolic link to %2, outside %3")
                           .arg(native(step), native(s.symLinkTarget()), native(folder));
                return QString();
            }
        }
        *why = QStringLiteral("it lies outside %1").arg(native(folder));
        return QString();
    }
    if (!file.isSymLink())
        return file.absoluteFilePath();
    const QString target = file.symLinkTarget();
    const QString targetCanonical = file.canonicalFilePath();
    if (targetCanonical.isEmpty()) {
        *why = QStringLiteral("it is a symbolic link to %1, which does not exist").arg(native(target));
        return QString();
    }
    if (!inside(targetCanonical, root)) {
        *why = QStringLiteral("it is a symbolic link to %1, outside %2").arg(native(target), native(folder));
        return QString();
    }
    return targetCanonical;
}

} // namespace

bool saveFileAtomically(const QString& path, const QByteArray& data, const QString& folder, QString* error)
{
    QString why;
    const QString target = fileInFolder(path, folder, &why);
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2; nothing was written").arg(native(path), why);
        return false;
    }
    QSaveFile file(target);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(native(path), reason);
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
