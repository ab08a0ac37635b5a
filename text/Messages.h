#pragma once
// Messages built from entries of the text table for what the foundation reports as values: a
// file that cannot be read or written, a file changed on disk since a window loaded it, a
// configuration locked by another program. Each is built when it is shown, so it follows the
// language in force, and fills its values with one QString::arg call.
#include "base/FileError.h"

#include <QString>

namespace cfr {

class FolderLock;
struct FileStamp;

// The shared block of the table (1106-1139): messages that several windows show.
namespace sharedtext {
enum : int {
    NotRegular = 1106,       // %1 file, %2 one of the five kinds below
    LinkToSpecial = 1107,    // %1 link, %2 target, %3 one of the five kinds below
    KindFolder = 1108,       // "a folder", "a named pipe", "a device", "a socket", "a special file"
    KindNamedPipe = 1109,
    KindDevice = 1110,
    KindSocket = 1111,
    KindOther = 1112,
    DanglingLink = 1113,     // %1 link, %2 target
    UnreachableLink = 1114,  // %1 link, %2 target, %3 the system's reason
    TooLargeBytes = 1115,    // %1 file, %2 limit in bytes
    TooLargeMiB = 1116,      // %1 file, %2 limit in MiB
    WrongSize = 1117,        // %1 file, %2 its size, %3 the sizes it may have
    ReadFailed = 1118,       // %1 file, %2 the system's reason
    Malformed = 1119,        // %1 file, %2 the parser's words, %3 line, %4 column
    Missing = 1120,          // %1 file or folder
    NotText = 1121,          // %1 file
    WriteFailed = 1122,      // %1 file, %2 the system's reason
    WriteRefused = 1123,     // %1 file, %2 one of the three reasons below or DanglingLink
    NoFolder = 1124,         // %1 folder
    LinkOutside = 1125,      // %1 link, %2 target, %3 folder
    Outside = 1126,          // %1 file, %2 folder
    CreatedOnDisk = 1127,    // %1 file; the questions before a window overwrites a file
    DeletedOnDisk = 1128,
    ChangedOnDisk = 1129,
    InUse = 1130,            // %1 folder, %2 holder, %3 outcome
    WindowNotOpened = 1131,  // outcome: the window does not open
    Holder = 1132,           // %1 program, %2 process id
    HolderOnHost = 1133,     // %1 program, %2 process id, %3 machine
    UnknownHolder = 1134,
    ImagePutBack = 1135,     // %1 why the image was not written, %2 bank1.bin
    ImagesMixed = 1136,      // %1 why, %2 bank1.bin, %3 bank2.bin
    NoIcmpSocket = 1137,     // %1, %2 the system's reasons for each kind of socket
    NotIpv4 = 1138,          // %1 the text given
    EchoNotSent = 1139,      // %1 address, %2 the system's reason
};
}

// What went wrong with a file, as a sentence of the table naming the file (empty for no error).
QString fileErrorText(const FileError& error);

// The question a window asks before it overwrites path when the file is no longer as it was
// loaded (created, deleted or changed meanwhile); empty when it is unchanged.
QString changedOnDiskQuestion(const QString& path, const FileStamp& loaded);

// The process that holds a lock, in words: "<program>, process <id>" (" on <host>" when it runs
// on another machine), or an unknown program when the lock file names none.
QString lockHolderText(const FolderLock& lock);

// "The configuration <folder> is in use by another program (<holder>); <outcome>", for a lock
// that tryLock() found held elsewhere.
QString configurationInUse(const FolderLock& lock, const QString& outcome);

// What a window says when its configuration is locked by another program: it does not open.
QString windowRefusedMessage(const FolderLock& lock);

} // namespace cfr
