#pragma once
// What went wrong with a file, as a value: what happened, to which file, and the values a
// message about it needs. The foundation writes no sentence of its own; the layers above turn a
// FileError into a text of the table in the language in force (fileErrorText in text/Messages.h),
// when the message is shown.
#include <QList>
#include <QString>

namespace cfr {

// What a path is when it is not a regular file.
enum class SpecialKind { Folder, NamedPipe, Device, Socket, Other };

struct FileError {
    enum class Kind {
        None,
        // Reading (path is the file asked for).
        Missing,         // it does not exist
        NotRegular,      // it is special
        LinkToSpecial,   // it is a symbolic link to target, which is special
        DanglingLink,    // it is a symbolic link to target, which does not exist
        UnreachableLink, // it is a symbolic link to target, which cannot be reached: reason
        TooLarge,        // it is larger than limit bytes
        WrongSize,       // it is size bytes, none of sizes
        ReadFailed,      // the system refused to open or read it: reason
        Malformed,       // it is not well-formed XML: reason (the parser's) at line, column
        NotText,         // it is neither UTF-8 nor UTF-16 text
        // Writing (path is the file to write; nothing was written).
        WriteFailed,        // the system refused the write: reason
        NoFolder,           // folder, the folder the file goes into, does not exist
        LinkOutside,        // link, a symbolic link on the way or in the file's place, leads to
                            // target, outside folder
        Outside,            // the file lies outside folder
        WriteToDanglingLink // the file is a symbolic link to target, which does not exist
    };

    Kind kind = Kind::None;
    QString path;   // with the platform's separators
    QString target; // a link's target
    QString link;   // LinkOutside: the link that leads out (the file itself or a folder on the way)
    QString folder; // the folder the file belongs to
    QString reason; // the system's or the parser's own words
    SpecialKind special = SpecialKind::Other;
    qint64 size = 0;
    qint64 limit = 0;
    QList<qint64> sizes;
    int line = 0;
    int column = 0;

    bool isError() const { return kind != Kind::None; }
    explicit operator bool() const { return isError(); }
    bool operator==(const FileError&) const = default;

    // A write refused before anything was written (a folder check), rather than one the
    // system refused on the way.
    bool refusedBeforeWriting() const
    {
        return kind == Kind::NoFolder || kind == Kind::LinkOutside || kind == Kind::Outside
               || kind == Kind::WriteToDanglingLink;
    }
};

// The system's words for an errno value (strerror), for FileError::reason.
QString systemReason(int errnoValue);

} // namespace cfr
