#pragma once

#include <QByteArray>
#include <QString>

namespace cfr {

class FolderLock;

// Outcome of building the two device images of a project.
struct CompileResult {
    bool ok = false;
    QString error; // names the file and the reason when ok is false
};

// Builds bank1.bin (parameter block) and bank2.bin (LoRaWAN image) from the project's
// ParGen.xml and LoRaWAN_SetAccess.xml and writes them to <projectDir>/bin, creating the folder
// when missing. Shows no window. Nothing is written when a project file cannot be used, and
// the two files are replaced together or not at all.
// The whole compile runs under the configuration's lock, so that both images come from one
// run: held is the caller's lock on projectDir when it holds one; otherwise the compile takes
// the lock itself, and refuses (writing nothing) when another process holds it.
CompileResult compileProject(const QString& projectDir, const FolderLock* held = nullptr);

// The two images built in memory, without writing anything.
struct BuiltImages {
    bool ok = false;
    QString error;
    QByteArray bank1; // 2048 bytes
    QByteArray bank2; // 8192 bytes
};
BuiltImages buildImages(const QString& parGenPath, const QString& rulePath);

// Writes both images into binDir (created when missing), the bin folder of a configuration
// folder: they are never written out of that configuration folder (see saveFileAtomically).
// When bank2.bin cannot be written,
// bank1.bin is put back as it was, so the folder never holds a new and an old image together.
CompileResult writeImages(const QString& binDir, const QByteArray& bank1, const QByteArray& bank2);

} // namespace cfr
