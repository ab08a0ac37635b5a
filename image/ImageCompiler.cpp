#include "image/ImageCompiler.h"

#include "base/FolderLock.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "base/Xml.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace cfr {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The main window's entries for the update step's compile.
constexpr int ImagesNotWritten = 78; // the outcome when another program holds the configuration
constexpr int NoFolderMade = 79;     // %1 folder, %2 why

} // namespace

BuiltImages buildImages(const QString& parGenPath, const QString& rulePath)
{
    BuiltImages out;
    image::ParamBlock block;
    image::LoRaImage lora;
    QString why;

    pugi::xml_document doc;
    const xml::LoadResult par = xml::loadFile(parGenPath, doc);
    if (par.status == xml::LoadStatus::Unreadable || par.status == xml::LoadStatus::Malformed) {
        out.error = fileErrorText(par.error);
        return out;
    }
    if (par.ok()) {
        const pugi::xml_node root = xml::root(doc);
        if (!lora.applyParGen(root, &why)) {
            out.error = QStringLiteral("%1: %2").arg(native(parGenPath), why);
            return out;
        }
        block.applyParGen(root);
    }

    block.recordLoRaImageBase(image::LoRaImageBase);

    lora.setTableAddresses(image::LoRaImageBase);
    const xml::LoadResult rules = xml::loadFile(rulePath, doc);
    if (rules.status == xml::LoadStatus::Unreadable || rules.status == xml::LoadStatus::Malformed) {
        out.error = fileErrorText(rules.error);
        return out;
    }
    if (rules.ok() && !lora.loadRules(xml::root(doc), &why)) {
        out.error = QStringLiteral("%1: %2").arg(native(rulePath), why);
        return out;
    }

    out.bank1 = block.seal();
    out.bank2 = lora.serialize();
    out.ok = true;
    return out;
}

CompileResult writeImages(const QString& binDir, const QByteArray& bank1, const QByteArray& bank2)
{
    CompileResult r;
    const QFileInfo dirInfo(binDir);
    if (dirInfo.exists() && !dirInfo.isDir()) {
        r.error = Txt(NoFolderMade).arg(native(binDir), systemReason(EEXIST));
        return r;
    }
    errno = 0;
    if (!QDir().mkpath(binDir)) {
        r.error = Txt(NoFolderMade).arg(native(binDir), systemReason(errno ? errno : EIO));
        return r;
    }
    const QString path1 = QDir(binDir).filePath(QStringLiteral("bank1.bin"));
    const QString path2 = QDir(binDir).filePath(QStringLiteral("bank2.bin"));

    // The images belong to the configuration folder that holds bin.
    const QString folder = QFileInfo(binDir).absolutePath();

    // Keep the previous bank1.bin so that it can be put back if bank2.bin fails.
    const FileRead old1 = readFile(path1);
    const bool hadOld1 = old1.status != ReadStatus::Missing;
    const bool oldReadable = old1.ok();
    const QByteArray& oldBytes1 = old1.bytes;

    FileError why;
    if (!saveFileAtomically(path1, bank1, folder, &why)) {
        r.error = fileErrorText(why);
        return r;
    }
    if (saveFileAtomically(path2, bank2, folder, &why)) {
        r.ok = true;
        return r;
    }

    // bank1.bin is put back as it was (removed when there was none), so that the folder never
    // holds a new and an old image together.
    const QString failed = fileErrorText(why);
    FileError restoreError;
    bool restored = false;
    if (!hadOld1)
        restored = QFile::remove(path1);
    else if (oldReadable)
        restored = saveFileAtomically(path1, oldBytes1, folder, &restoreError);
    if (restored) {
        r.error = Txt(sharedtext::ImagePutBack).arg(failed, native(path1));
    } else {
        r.error = Txt(sharedtext::ImagesMixed).arg(failed, native(path1), native(path2));
        if (restoreError)
            r.error += QStringLiteral(" (%1)").arg(fileErrorText(restoreError));
    }
    return r;
}

CompileResult compileProject(const QString& projectDir, const FolderLock* held)
{
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir()) {
        CompileResult r;
        FileError missing;
        missing.kind = FileError::Kind::Missing;
        missing.path = native(projectDir);
        r.error = fileErrorText(missing);
        return r;
    }
    // A folder where no lock file can be made (read-only) is compiled unlocked: the images
    // then fail on their own if bin cannot be written either.
    FolderLock own(projectDir);
    const bool holding = held && held->isLocked() && QDir(held->folder()) == QDir(projectDir);
    if (!holding && own.tryLock() == FolderLock::Outcome::HeldElsewhere) {
        CompileResult r;
        r.error = configurationInUse(own, Txt(ImagesNotWritten));
        return r;
    }
    const QDir dir(projectDir);
    const BuiltImages built =
        buildImages(dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")));
    if (!built.ok) {
        CompileResult r;
        r.error = built.error;
        return r;
    }
    return writeImages(dir.filePath(QStringLiteral("bin")), built.bank1, built.bank2);
}

} // namespace cfr
