/*
 * Reads a whole file through POSIX calls, checked three times: lstat and stat look at the name
 * without opening it, fstat looks again at what was actually opened, and the count of bytes read
 * is checked once more. Limits holds either one maximum or a list of exact sizes whose largest is
 * the maximum. sizeAccepted applies it at each check and fills FileRead's status and FileError.
 * The two public functions only build a Limits and call readWithin.
 */
#include "base/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

SpecialKind kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return SpecialKind::Folder;
    if (S_ISFIFO(mode))
        return SpecialKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return SpecialKind::Device;
    if (S_ISSOCK(mode))
        return SpecialKind::Socket;
    return SpecialKind::Other;
}

FileError errorAt(const QString& path, FileError::Kind kind)
{
    FileError e;
    e.kind = kind;
    e.path = native(path);
    return e;
}

struct Limits {
    qint64 maxBytes = MaxTextFileBytes; // with sizes: the largest of them
    QList<qint64> sizes;                // empty: any size up to maxBytes
};

// Refuses by the size found; true when the size is one the caller takes.
bool sizeAccepted(const QString& path, qint64 size, const Limits& limits, FileRead& r)
{
    r.size = size;
    // An exact list is strict: with sizes {1024, 2048} a file of 1500 bytes is WrongSize, although
    // it is below the largest.
    if (!limits.sizes.isEmpty()) {
        if (limits.sizes.contains(size))
            return true;
        r.status = ReadStatus::WrongSize;
        r.error = errorAt(path, FileError::Kind::WrongSize);
        r.error.size = size;
        r.error.sizes = limits.sizes;
        return false;
    }
    if (size <= limits.maxBytes)
        return true;
    r.status = ReadStatus::TooLarge;
    r.error = errorAt(path, FileError::Kind::TooLarge);
    r.error.size = size;
    r.error.limit = limits.maxBytes;
    return false;
}

FileRead failed(const QString& path, int error)
{
    FileRead r;
    r.status = ReadStatus::Failed;
    r.error = errorAt(path, FileError::Kind::ReadFailed);
    r.error.reason = systemReason(error);
    return r;
}

FileRead missing(const QString& path)
{
    // The status stays at its default, Missing.
    FileRead r;
    r.error = errorAt(path, FileError::Kind::Missing);
    return r;
}

FileRead notRegular(const QString& path, mode_t mode)
{
    FileRead r;
    r.status = ReadStatus::NotRegular;
    r.error = errorAt(path, FileError::Kind::NotRegular);
    r.error.special = kindOf(mode);
    return r;
}

FileRead readWithin(const QString& path, const Limits& limits)
{
    FileRead r;
    const QByteArray name = QFile::encodeName(path);
    // An empty path is reported as missing without any system call.
    if (name.isEmpty())
        return missing(path);

    // What the name is, without opening it: opening a named pipe waits for a writer.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        // ENOTDIR means a part of the path is a file, so the name cannot exist: Missing, not
        // Failed.
        if (errno == ENOENT || errno == ENOTDIR)
            return missing(path);
        return failed(path, errno);
    }
    if (S_ISLNK(st.st_mode)) {
        // The target is read first so that every link error below can name it.
        const QString target = native(QFileInfo(path).symLinkTarget());
        if (::stat(name.constData(), &st) != 0) {
            const int e = errno;
            r.status = ReadStatus::NotRegular;
            // ENOENT from stat means the link's target is absent; any other errno, such as EACCES
            // on a folder on the way, means it cannot be reached, and the system's words go with
            // it.
            r.error = errorAt(path, e == ENOENT ? FileError::Kind::DanglingLink : FileError::Kind::UnreachableLink);
            r.error.target = target;
            if (e != ENOENT)
                r.error.reason = systemReason(e);
            return r;
        }
        if (!S_ISREG(st.st_mode)) {
            r.status = ReadStatus::NotRegular;
            r.error = errorAt(path, FileError::Kind::LinkToSpecial);
            r.error.target = target;
            r.error.special = kindOf(st.st_mode);
            return r;
        }
    } else if (!S_ISREG(st.st_mode)) {
        return notRegular(path, st.st_mode);
    }
    // First size check, on the size stat gave (for a link, the target's), before anything is
    // opened.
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
    // fstat describes the file actually opened, so a name swapped after the stat above is caught
    // here.
    if (::fstat(fd, &st) != 0)
        return failed(path, errno);
    if (!S_ISREG(st.st_mode))
        return notRegular(path, st.st_mode);
    if (!sizeAccepted(path, qint64(st.st_size), limits, r))
        return r;

    // Read to the end, but never past the limit: a file that grows meanwhile is refused too.
    const qint64 limit = limits.maxBytes;
    QByteArray bytes;
    // One byte more than expected: reading limit+1 bytes proves the file is over the limit. A file
    // of 100 bytes gets a buffer of 101, and the read after the 100th byte returns 0.
    bytes.resize(qsizetype(std::min<qint64>(qint64(st.st_size), limit) + 1));
    qint64 done = 0;
    for (;;) {
        // A full buffer is stopped once it holds more than the limit; otherwise it grows by at
        // most 64 KiB, never beyond limit+1.
        if (done == bytes.size()) {
            if (done > limit)
                break;
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, done + 65536)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A read cut short by a signal is simply repeated.
            if (errno == EINTR)
                continue;
            return failed(path, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(qsizetype(std::min(done, limit + 1)));
    // Third check, on the bytes actually read: a file that grew past the limit has limit+1 bytes
    // here and is TooLarge, and one whose size changed away from the list is WrongSize.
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
    // The maximum is the largest of sizes; an empty list leaves it at 0, so only a file of zero
    // bytes is accepted.
    l.maxBytes = 0;
    for (qint64 s : sizes)
        l.maxBytes = std::max(l.maxBytes, s);
    return readWithin(path, l);
}

} // namespace cfr
