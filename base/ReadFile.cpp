#include "base/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cfr {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

QString bytesText(qint64 n)
{
    if (n > 0 && n % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(n >> 20);
    return QStringLiteral("%1 bytes").arg(n);
}

struct Limits {
    qint64 maxBytes = MaxTextFileBytes; // with sizes: the largest of them
    QList<qint64> sizes;                // empty: any size up to maxBytes
};

// Refuses by the size found; true when the size is one the caller takes.
bool sizeAccepted(const QString& path, qint64 size, const Limits& limits, FileRead& r)
{
    r.size = size;
    if (!limits.sizes.isEmpty()) {
        if (limits.sizes.contains(size))
            return true;
        QStringList wanted;
        for (qint64 s : limits.sizes)
            wanted << QString::number(s);
        r.status = ReadStatus::WrongSize;
        r.message = QStringLiteral("%1 is %2 bytes; it must be %3 bytes")
                        .arg(native(path), QString::number(size), wanted.join(QStringLiteral(" or ")));
        return false;
    }
    if (size <= limits.maxBytes)
        return true;
    r.status = ReadStatus::TooLarge;
    r.message = QStringLiteral("%1 is larger than %2").arg(native(path), bytesText(limits.maxBytes));
    return false;
}

FileRead failed(const QString& path, int error)
{
    FileRead r;
    r.status = ReadStatus::Failed;
    r.message = QStringLiteral("Cannot read %1: %2").arg(native(path), qt_error_string(error));
    return r;
}

FileRead readWithin(const QString& path, const Limits& limits)
{
    FileRead r;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return r; // Missing

    // What the name is, without opening it: opening a named pipe waits for a writer.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return r; // Missing
        return failed(path, errno);
    }
    if (S_ISLNK(st.st_mode)) {
        const QString target = native(QFileInfo(path).symLinkTarget());
        if (::stat(name.constData(), &st) != 0) {
            const int e = errno;
            r.status = ReadStatus::NotRegular;
            r.message = e == ENOENT ? QStringLiteral("%1 is a symbolic link to %2, which does not exist").arg(native(path), target)
                                    : QStringLiteral("%1 is a symbolic link to %2, which cannot be reached: %3")
                                          .arg(native(path), target, qt_error_string(e));
            return r;
        }
        if (!S_ISREG(st.st_mode)) {
            r.status = ReadStatus::NotRegular;
            r.message = QStringLiteral("%1 is not a regular file: it is a symbolic link to %2, %3")
                            .arg(native(path), target, kindOf(st.st_mode));
            return r;
        }
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.message = QStringLiteral("%1 is not a regular file: it is %2").arg(native(path), kindOf(st.st_mode));
        return r;
    }
    if (!sizeAccepted(path, qint64(st.st_size), limits, r))
        return r;

    // Not blocking, in case the name was replaced by a named pipe since the look above; the
    // open file is then checked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0)
        return failed(path, errno);
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.message = QStringLiteral("%1 is not a regular file: it is %2").arg(native(path), kindOf(st.st_mode));
        return r;
    }
    if (!sizeAccepted(path, qint64(st.st_size), limits, r))
        return r;

    // Read to the end, but never past the limit: a file that grows meanwhile is refused too.
    const qint64 limit = limits.maxBytes;
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(qint64(st.st_size), limit) + 1));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit)
                break;
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, done + 65536)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(path, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(qsizetype(std::min(done, limit + 1)));
    if (!sizeAccepted(path, done, limits, r))
        return r;
    r.status = ReadStatus::Ok;
    r.bytes = std::move(bytes);
    return r;
}

} // namespace

FileRead readFile(const QString& path, qint64 maxBytes)
{
    Limits l;
    l.maxBytes = maxBytes;
    return readWithin(path, l);
}

FileRead readFileOfSize(const QString& path, const QList<qint64>& sizes)
{
    Limits l;
    l.sizes = sizes;
    l.maxBytes = 0;
    for (qint64 s : sizes)
        l.maxBytes = std::max(l.maxBytes, s);
    return readWithin(path, l);
}

} // namespace cfr
