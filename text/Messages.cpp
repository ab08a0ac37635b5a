/*
 * Turns what the foundation reports as values (a FileError, a file's change on disk, a folder
 * lock's holder) into sentences from the shared block of the text table. Each function picks an
 * entry by the reported kind and fills it with one QString::arg call; write refusals nest a second
 * sentence, their reason, inside WriteRefused. Txt reads the table when called, so each message
 * follows the language in force.
 */
#include "text/Messages.h"

#include "base/FileStamp.h"
#include "base/FolderLock.h"
#include "text/TextTable.h"

#include <QDir>
#include <QStringList>

namespace cfr {

namespace {

using namespace sharedtext;

int kindEntry(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::Folder: return KindFolder;
    case SpecialKind::NamedPipe: return KindNamedPipe;
    case SpecialKind::Device: return KindDevice;
    case SpecialKind::Socket: return KindSocket;
    // Other shares the fallback below with any value outside the listed kinds.
    case SpecialKind::Other: break;
    }
    return KindOther;
}

QString sizeLimit(const FileError& e)
{
    constexpr qint64 MiB = qint64(1) << 20;
    // A limit of 10485760 bytes is exactly 10 MiB and reads "10" with TooLargeMiB; 1000000 is no
    // whole MiB and stays in bytes, as does a limit of zero or less.
    if (e.limit > 0 && e.limit % MiB == 0)
        return Txt(TooLargeMiB).arg(e.path, QString::number(e.limit / MiB));
    return Txt(TooLargeBytes).arg(e.path, QString::number(e.limit));
}

// Why a write was refused before anything was written.
QString refusal(const FileError& e)
{
    switch (e.kind) {
    case FileError::Kind::NoFolder: return Txt(NoFolder).arg(e.folder);
    case FileError::Kind::LinkOutside: return Txt(LinkOutside).arg(e.link, e.target, e.folder);
    case FileError::Kind::Outside: return Txt(Outside).arg(e.path, e.folder);
    case FileError::Kind::WriteToDanglingLink: return Txt(DanglingLink).arg(e.path, e.target);
    // Reached only for kinds that are not refusals; fileErrorText calls this for the four refusal
    // kinds alone.
    default: return QString();
    }
}

} // namespace

QString fileErrorText(const FileError& e)
{
    using K = FileError::Kind;
    switch (e.kind) {
    case K::None: return QString();
    case K::Missing: return Txt(Missing).arg(e.path);
    case K::NotRegular: return Txt(NotRegular).arg(e.path, Txt(kindEntry(e.special)));
    case K::LinkToSpecial: return Txt(LinkToSpecial).arg(e.path, e.target, Txt(kindEntry(e.special)));
    case K::DanglingLink: return Txt(DanglingLink).arg(e.path, e.target);
    case K::UnreachableLink: return Txt(UnreachableLink).arg(e.path, e.target, e.reason);
    case K::TooLarge: return sizeLimit(e);
    case K::WrongSize: {
        QStringList sizes;
        for (qint64 s : e.sizes)
            sizes << QString::number(s);
        // The allowed sizes are listed in the order given, e.g. {512, 1024} becomes "512, 1024".
        return Txt(WrongSize).arg(e.path, QString::number(e.size), sizes.join(QStringLiteral(", ")));
    }
    case K::ReadFailed: return Txt(ReadFailed).arg(e.path, e.reason);
    case K::Malformed:
        return Txt(Malformed).arg(e.path, e.reason, QString::number(e.line), QString::number(e.column));
    case K::NotText: return Txt(NotText).arg(e.path);
    case K::WriteFailed: return Txt(WriteFailed).arg(e.path, e.reason);
    case K::NoFolder:
    case K::LinkOutside:
    case K::Outside:
    // WriteToDanglingLink has no reason entry of its own: refusal() fills it from the DanglingLink
    // sentence.
    case K::WriteToDanglingLink: return Txt(WriteRefused).arg(e.path, refusal(e));
    }
    // Reached only for a kind value outside the enumerators handled above.
    return QString();
}

QString changedOnDiskQuestion(const QString& path, const FileStamp& loaded)
{
    const QString file = QDir::toNativeSeparators(path);
    // diskChange compares the file as it is now with the stamp taken when the window loaded it.
    switch (diskChange(path, loaded)) {
    case DiskChange::Unchanged: return QString();
    case DiskChange::Created: return Txt(CreatedOnDisk).arg(file);
    case DiskChange::Deleted: return Txt(DeletedOnDisk).arg(file);
    case DiskChange::Changed: break;
    }
    return Txt(ChangedOnDisk).arg(file);
}

QString lockHolderText(const FolderLock& lock)
{
    const FolderLock::Holder h = lock.holder();
    // Only an empty program together with pid 0 counts as unknown; a pid without a program still
    // goes through Holder, with an empty %1.
    if (h.program.isEmpty() && h.pid == 0)
        return Txt(UnknownHolder);
    if (!h.host.isEmpty())
        return Txt(HolderOnHost).arg(h.program, QString::number(h.pid), h.host);
    return Txt(Holder).arg(h.program, QString::number(h.pid));
}

QString configurationInUse(const FolderLock& lock, const QString& outcome)
{
    return Txt(InUse).arg(QDir::toNativeSeparators(lock.folder()), lockHolderText(lock), outcome);
}

QString windowRefusedMessage(const FolderLock& lock)
{
    return configurationInUse(lock, Txt(WindowNotOpened));
}

} // namespace cfr
