#include "cli/Commands.h"

#include "base/ReadFile.h"
#include "base/Xml.h"
#include "image/ImageCompiler.h"
#include "image/ImageDump.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"
#include "params/ParGenCheck.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleCheck.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFileInfo>

namespace cfr::cli {

namespace {

constexpr QChar Pilcrow(0x00B6);

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool projectFolderExists(const QString& dir, QTextStream& err)
{
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return true;
    err << QStringLiteral("cfr4810-cli: the project folder %1 does not exist\n").arg(native(dir));
    return false;
}

// A project file that exists must be well-formed XML; false (with the reason on err) otherwise.
// A missing file is fine: the readers give their defaults.
bool usableXml(const QString& path, QTextStream& err)
{
    pugi::xml_document doc;
    const xml::LoadResult r = xml::loadFile(path, doc);
    if (r.status == xml::LoadStatus::Unreadable || r.status == xml::LoadStatus::Malformed) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(fileErrorText(r.error));
        return false;
    }
    return true;
}

QString parGenPath(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("ParGen.xml"));
}
QString rulePath(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
}

} // namespace

int compile(const QString& projectDir, QTextStream& out, QTextStream& err)
{
    if (!projectFolderExists(projectDir, err))
        return UnusableInput;
    const QString parGen = parGenPath(projectDir);
    const QString rules = rulePath(projectDir);
    if (!usableXml(parGen, err) || !usableXml(rules, err))
        return UnusableInput;
    // The same order as the device update: payload check first, then the images.
    cfr::texts().Fill_Default_Texts();
    QString detail;
    if (!Check_Config_LoraWAN(parGen, rules, &detail)) {
        err << payloadCheckMessage(detail) << '\n';
        return CheckFailed;
    }
    const CompileResult r = compileProject(projectDir);
    if (!r.ok) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(r.error);
        return UnusableInput;
    }
    const QString bin = QDir(projectDir).filePath(QStringLiteral("bin"));
    out << QStringLiteral("%1\n%2\n")
               .arg(native(QDir(bin).filePath(QStringLiteral("bank1.bin"))), native(QDir(bin).filePath(QStringLiteral("bank2.bin"))));
    return Ok;
}

int check(const QString& projectDir, QTextStream& out, QTextStream& err)
{
    if (!projectFolderExists(projectDir, err))
        return UnusableInput;
    const QString parGen = parGenPath(projectDir);
    const QString rules = rulePath(projectDir);
    const bool parGenOk = usableXml(parGen, err);
    const bool rulesOk = usableXml(rules, err);
    if (!parGenOk || !rulesOk)
        return UnusableInput;
    cfr::texts().Fill_Default_Texts();

    int failures = 0;
    // A project without ParGen.xml shows the window's defaults, which pass; without a rule
    // file the tables are empty.
    if (QFileInfo::exists(parGen)) {
        for (const CheckFailure& f : checkParGenFile(parGen)) {
            out << QStringLiteral("ParGen.xml: %1\n").arg(f.message);
            ++failures;
        }
    }
    if (QFileInfo::exists(rules)) {
        for (const CheckFailure& f : checkRuleFile(rules, parGen)) {
            out << QStringLiteral("LoRaWAN_SetAccess.xml: %1\n").arg(f.message);
            ++failures;
        }
    }
    return failures ? CheckFailed : Ok;
}

bool readImage(const QString& imagePath, image::ImageDump& d, QTextStream& err)
{
    // Only the two image sizes are read at all.
    const FileRead file = readFileOfSize(imagePath, {image::ParamBlockSize, image::LoRaImageSize});
    if (file.status == ReadStatus::Missing) {
        err << QStringLiteral("cfr4810-cli: cannot read %1: it does not exist\n").arg(native(imagePath));
        return false;
    }
    if (file.status == ReadStatus::WrongSize) {
        err << QStringLiteral("cfr4810-cli: %1 has %2 bytes; a bank1 image has 2048 and a bank2 image 8192\n")
                   .arg(native(imagePath), QString::number(file.size));
        return false;
    }
    if (!file.ok()) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(fileErrorText(file.error));
        return false;
    }
    d = image::dumpImage(file.bytes);
    return true;
}

int dump(const QString& imagePath, QTextStream& out, QTextStream& err)
{
    image::ImageDump d;
    if (!readImage(imagePath, d, err))
        return UnusableInput;
    out << d.text;
    if (!d.checksumOk) {
        err << QStringLiteral("cfr4810-cli: the checksum of %1 is wrong\n").arg(native(imagePath));
        return CheckFailed;
    }
    return Ok;
}

QString languageLine(int index, const QString& text, bool* exact)
{
    const bool blankAtEnd = text.isEmpty() || text.front().unicode() <= 32 || text.back().unicode() <= 32;
    if (exact) {
        *exact = !text.contains(Pilcrow) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
                 && !text.contains(QLatin1String("/#/"));
    }
    const QString body = blankAtEnd ? Pilcrow + text + Pilcrow : text;
    return QStringLiteral("STR%1 = %2").arg(QString::number(index).rightJustified(4, QLatin1Char('0')), body);
}

int texts(const QString& languageFile, QByteArray& outBytes, QTextStream& err)
{
    TextTable& table = cfr::texts();
    table.Fill_Default_Texts();
    if (!languageFile.isEmpty()) {
        FileError why;
        if (!table.Read_Lng_File(languageFile, &why)) {
            err << QStringLiteral("cfr4810-cli: cannot read the language file: %1\n").arg(fileErrorText(why));
            return UnusableInput;
        }
    }
    QString all;
    all.reserve(table.Text_Count() * 24);
    for (int i = 0; i < table.Text_Count(); ++i) {
        bool exact = true;
        all += languageLine(i, table.at(i), &exact);
        all += QLatin1Char('\n');
        if (!exact)
            err << QStringLiteral("cfr4810-cli: entry %1 holds a line break, a pilcrow or \"/#/\" and does not read back unchanged\n").arg(i);
    }
    outBytes = QByteArray("\xEF\xBB\xBF") + all.toUtf8();
    return Ok;
}

namespace {

// The entries a language file sets, before the marker check; false (the reason on err) when the
// file cannot be read or decoded.
bool readLanguageEntries(const QString& languageFile, QList<LanguageEntry>& entries, QTextStream& err)
{
    FileError why;
    const FileRead file = readFile(languageFile);
    bool decoded = false;
    QString text;
    if (file.ok()) {
        text = decodeLanguageBytes(file.bytes, &decoded);
        if (!decoded) {
            why.kind = FileError::Kind::NotText;
            why.path = native(languageFile);
        }
    } else {
        why = file.error;
    }
    if (why) {
        err << QStringLiteral("cfr4810-cli: cannot read the language file: %1\n").arg(fileErrorText(why));
        return false;
    }
    entries = languageEntries(text);
    return true;
}

// An entry that has an English text of its own: not a reserved blank, not the empty entry.
bool hasEnglishText(int index)
{
    const QString t = defaultText(index);
    return !t.trimmed().isEmpty();
}

} // namespace

int textsCheck(const QString& languageFile, QTextStream& out, QTextStream& err)
{
    QList<LanguageEntry> entries;
    if (!readLanguageEntries(languageFile, entries, err))
        return UnusableInput;
    int found = 0;
    for (const LanguageEntry& e : entries) {
        if (languageTextApplies(e.index, e.text))
            continue;
        ++found;
        const QString builtIn = defaultText(e.index);
        const QString why = blankOverText(e.index, e.text) ? QStringLiteral("a blank over a text (a file from an older table?)")
                                                           : QStringLiteral("the markers differ");
        out << QStringLiteral("STR%1: %2; the built-in text is kept\n  built-in: %3\n  file:     %4\n")
                   .arg(QString::number(e.index).rightJustified(4, QLatin1Char('0')), why, builtIn, e.text);
    }
    if (found)
        err << QStringLiteral("cfr4810-cli: %1 entries of %2 are not taken: other markers than their built-in texts, or a blank over a text\n")
                   .arg(QString::number(found), native(languageFile));
    return found ? CheckFailed : Ok;
}

int textsMissing(const QString& languageFile, QByteArray& outBytes, QTextStream& err)
{
    QList<LanguageEntry> entries;
    if (!readLanguageEntries(languageFile, entries, err))
        return UnusableInput;
    QList<bool> set(TextTableSize, false);
    for (const LanguageEntry& e : entries) {
        if (languageTextApplies(e.index, e.text))
            set[e.index] = true;
    }
    QString all;
    for (int i = 0; i < TextTableSize; ++i) {
        if (set[i] || !hasEnglishText(i))
            continue;
        all += languageLine(i, defaultText(i), nullptr);
        all += QLatin1Char('\n');
    }
    outBytes = all.toUtf8();
    return Ok;
}

} // namespace cfr::cli
