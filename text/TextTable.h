#pragma once
// The text table: every caption, hint, column title, list item and message of the user
// interface, addressed by a fixed index 0..5799. Built-in English texts, overlaid entry by
// entry by a language file from the LANGUAGE folder.
#include "base/FileError.h"

#include <QString>
#include <QStringList>

namespace cfr {

inline constexpr int TextTableSize = 5800;

class TextTable {
public:
    // Clears the table and appends the 5800 built-in texts in index order.
    void Fill_Default_Texts();
    // Overlays the entries of a language file, in file order. Returns false (and changes
    // nothing, *error naming the file and the reason) when the file cannot be read (see
    // readFile: a regular file of at most MaxTextFileBytes) or decoded.
    bool Read_Lng_File(const QString& path, FileError* error = nullptr);
    // Built-in English, then <languageDir>/<name>.lng; when that file is missing (or cannot be
    // read or decoded, or the name holds a folder separator), "English" is in force and
    // <languageDir>/English.lng is overlaid when present. Returns the language in force.
    QString Load_Language(const QString& languageDir, const QString& name);

    // Entry i; an index outside the table gives an empty text.
    const QString& at(int i) const;
    int Text_Count() const { return m_count; }

    // Applies the line rules of a language file to already decoded text (used by Read_Lng_File).
    // A line whose text does not carry exactly the markers of its entry's built-in text (see
    // markersMatch), or a single blank over an entry that has a text (blankOverText), is
    // skipped: the entry keeps the text it had.
    void applyLines(const QString& text);

private:
    QStringList m_texts;
    int m_count = 0;
};

// The process's table, holding the built-in texts until a language is loaded.
TextTable& texts();
// Shorthand for texts().at(i).
inline const QString& Txt(int i) { return texts().at(i); }

// Decodes the bytes of a language file: UTF-8 / UTF-16 byte-order marks select that encoding;
// without one, UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252. *ok becomes false
// when the bytes cannot be decoded: invalid UTF-8 after a UTF-8 mark, or an odd number of bytes
// after a UTF-16 mark.
QString decodeLanguageBytes(const QByteArray& bytes, bool* ok = nullptr);

// One entry that a language file sets.
struct LanguageEntry {
    int index;
    QString text;
    bool operator==(const LanguageEntry&) const = default;
};
// The entries that decoded language-file text sets by the line rules, in file order (indexes
// outside 0..count-1 left out), before the marker check.
QList<LanguageEntry> languageEntries(const QString& text, int count = TextTableSize);

// The markers of a text, sorted, one per occurrence: the numbered markers %1 to %99 that
// QString::arg fills (%L1 counts as %1) and the printf markers %d, %i, %s and %n.
QStringList textMarkers(const QString& text);
// True when text may stand in for entry index: it carries the same markers as the built-in
// text, as many times each. A translation that drops %2, adds %3 or brings a %d, %s or %n the
// built-in text does not have would drop a value, show a raw marker or fill the wrong place.
bool markersMatch(int index, QStringView text);
// True when a single blank stands over an entry that has a text. A file written from an older
// table (an English.lng made by `cfr4810-cli texts`, which lists every reserved entry as a
// blank) holds such lines for the entries added since; taking them would blank new captions
// and messages, so such a line is skipped like one with other markers.
bool blankOverText(int index, QStringView text);
// markersMatch and not blankOverText: the file's text replaces the entry's.
bool languageTextApplies(int index, QStringView text);

// The built-in English text of entry i (a single blank for reserved entries, the empty text for
// entry 2592 and for an index outside the table).
QString defaultText(int i);
// All 5800 built-in texts in index order.
const QStringList& defaultTexts();

} // namespace cfr

// The messages built from the table's entries for what the foundation reports as values.
#include "text/Messages.h"
