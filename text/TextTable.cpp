#include "text/TextTable.h"

#include "base/ReadFile.h"

#include <QDir>
#include <QFileInfo>

namespace cfr {

TextTable& texts()
{
    // Filled from the start: a message built before the language is loaded (or by the command
    // line, which loads none) reads the built-in texts rather than empty entries.
    static TextTable t = [] {
        TextTable filled;
        filled.Fill_Default_Texts();
        return filled;
    }();
    return t;
}

void TextTable::Fill_Default_Texts()
{
    m_texts = defaultTexts();
    m_count = TextTableSize;
}

const QString& TextTable::at(int i) const
{
    static const QString empty;
    if (i < 0 || i >= m_texts.size())
        return empty;
    return m_texts[i];
}

bool TextTable::Read_Lng_File(const QString& path, FileError* error)
{
    const FileRead file = readFile(path);
    if (!file.ok()) {
        if (error)
            *error = file.error;
        return false;
    }
    bool ok = false;
    const QString text = decodeLanguageBytes(file.bytes, &ok);
    if (!ok) {
        if (error) {
            *error = FileError();
            error->kind = FileError::Kind::NotText;
            error->path = QDir::toNativeSeparators(path);
        }
        return false;
    }
    applyLines(text);
    return true;
}

QString TextTable::Load_Language(const QString& languageDir, const QString& name)
{
    Fill_Default_Texts();
    const QString sep = QDir::separator();
    // The language is a file inside LANGUAGE: a name with a folder separator, which would reach
    // another folder, counts as missing.
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QString chosen = languageDir + sep + name + QStringLiteral(".lng");
        // A file that cannot be read counts as missing; a failed read has changed nothing.
        if (QFileInfo(chosen).isFile() && Read_Lng_File(chosen))
            return name;
    }
    const QString english = languageDir + sep + QStringLiteral("English.lng");
    if (QFileInfo(english).isFile())
        Read_Lng_File(english);
    return QStringLiteral("English");
}

} // namespace cfr
