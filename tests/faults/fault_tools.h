#pragma once
// Faults of the file system for the write tests: a file-size limit, a small full disk, and a
// snapshot of a folder tree to show that nothing in it changed.
#include "tests/common/TestFiles.h"
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace faulttest {

using cfr::test::readFile;
using cfr::test::writeFile;

// Every file and folder under root (relative path -> bytes), hidden ones included, so that a
// left-over temporary file shows as a difference too. Folders map to "<dir>", links to their
// target, special files (named pipes, devices, sockets) to "<special>": nothing here blocks.
inline QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi = it.fileInfo();
        QByteArray what;
        if (fi.isSymLink())
            what = "link to " + QFile::encodeName(fi.symLinkTarget());
        else if (fi.isDir())
            what = "<dir>";
        else if (fi.isFile())
            what = readFile(path);
        else
            what = "<special>";
        out.insert(base.relativeFilePath(path), what);
    }
    return out;
}

// While it lives, a write that would take any file of this process past `bytes` fails with
// EFBIG ("File too large") instead of raising SIGXFSZ: the disk seems full to the writer.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

// A tmpfs of `size` (mount's notation, "512k") mounted on dir while it lives. ok() is false
// where mounting is refused (no privilege, a container without it).
class SmallDisk {
public:
    SmallDisk(const QString& dir, const QString& size) : m_dir(dir)
    {
        QDir().mkpath(dir);
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir});
        m_mounted = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir});
    }
    bool ok() const { return m_mounted; }
    QString path() const { return m_dir; }

    // Takes every free block with one file; true when the disk then refuses even one byte.
    bool fill() const
    {
        const QByteArray name = QFile::encodeName(QDir(m_dir).filePath(QStringLiteral("filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'f');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        while (::write(fd, chunk.constData(), 1) > 0) {
        }
        const bool full = ::write(fd, chunk.constData(), 1) < 0;
        ::close(fd);
        return full;
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

} // namespace faulttest
