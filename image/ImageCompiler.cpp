#include "image/ImageCompiler.h"

#include "base/FolderLock.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "base/Xml.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cfr {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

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
        out.error = par.message;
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
        out.error = rules.message;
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
        r.error = QStringLiteral("Cannot create the folder %1: a file of that name is in the way").arg(native(binDir));
        return r;
    }
    if (!QDir().mkpath(binDir)) {
        r.error = QStringLiteral("Cannot create the folder %1").arg(native(binDir));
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

    if (!saveFileAtomically(path1, bank1, folder, &r.error))
        return r;
    if (saveFileAtomically(path2, bank2, folder, &r.error)) {
        r.ok = true;
        r.error.clear();
        return r;
    }

    QString restoreError;
    bool restored = false;
    if (!hadOld1)
        restored = QFile::remove(path1);
    else if (oldReadable)
        restored = saveFileAtomically(path1, oldBytes1, folder, &restoreError);
    if (restored) {
        r.error += hadOld1 ? QStringLiteral("; %1 was put back as it was").arg(native(path1))
                           : QStringLiteral("; %1 was removed again").arg(native(path1));
    } else {
        r.error += QStringLiteral("; %1 now holds the new image while %2 does not").arg(native(path1), native(path2));
        if (!restoreError.isEmpty())
            r.error += QStringLiteral(" (%1)").arg(restoreError);
    }
    return r;
}

CompileResult compileProject(const QString& projectDir, const FolderLock* held)
{
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir()) {
        CompileResult r;
        r.error = QStringLiteral("The project folder %1 does not exist").arg(native(projectDir));
        return r;
    }
    // A folder where no lock file can be made (read-only) is compiled unlocked: the images
    // then fail on their own if bin cannot be written either.
    FolderLock own(projectDir);
    const bool holding = held && held->isLocked() && QDir(held->folder()) == QDir(projectDir);
    if (!holding && own.tryLock() == FolderLock::Outcome::HeldElsewhere) {
        CompileResult r;
        r.error = configurationInUse(own, QStringLiteral("the images were not written"));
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
