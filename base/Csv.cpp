/*
 * Reads CSV text into records and writes single CSV lines. parseCsv decodes the bytes as strict
 * UTF-8, drops a byte order mark and picks comma or semicolon from the header row. It then splits
 * the text with splitDelimited, skips empty lines before the header and blank records after it.
 * Each failure fills the table's error kind, line and message and returns with ok still false.
 * csvLine is the writing side and quotes only the fields that need it.
 */
#include "base/Csv.h"

#include <QStringDecoder>

namespace cfr {

namespace {

constexpr QChar Quote(u'"');
constexpr QChar Comma(u',');
constexpr QChar Semicolon(u';');

// The separator that the header row, the first line that is not blank, holds more often
// outside quotes; null on a tie > 0.
QChar detectSeparator(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    bool started = false;
    for (const QChar c : text) {
        const bool lineBreak = c == u'\n' || c == u'\r';
        // Leading blank lines and spaces are skipped, so the first real line decides. A line break
        // ends the scan only outside quotes, so a quoted header field may span lines.
        if (!started && (lineBreak || c.isSpace()))
            continue;
        started = true;
        if (c == Quote)
            quoted = !quoted;
        else if (!quoted && lineBreak)
            break;
        else if (!quoted && c == Comma)
            ++commas;
        else if (!quoted && c == Semicolon)
            ++semicolons;
    }
    // For the header a,b;c,d there are 2 commas and 1 semicolon, so comma wins. A single-column
    // header counts 0 and 0 and falls back to comma rather than null.
    if (commas == semicolons)
        return commas == 0 ? Comma : QChar();
    return semicolons > commas ? Semicolon : Comma;
}

bool allBlank(const QStringList& fields)
{
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

bool splitDelimited(const QString& text, QChar separator, QList<CsvRecord>& records, bool quotes, int* openQuoteLine)
{
    records.clear();
    CsvRecord rec;
    rec.line = 1;
    QString field;
    int line = 1;
    int quoteLine = 0;      // line on which the open quote started
    bool quoted = false;    // inside a quoted field
    bool fieldStart = true; // nothing read yet for this field
    auto endField = [&] {
        rec.fields << field;
        field.clear();
        fieldStart = true;
    };
    auto endRecord = [&] {
        endField();
        records << rec;
        rec = CsvRecord{};
        // line has already moved past the break, so rec.line is the 1-based line on which the next
        // record begins.
        rec.line = line;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == u'\n' || c == u'\r';
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i; // CR LF is one line break
        if (quoted) {
            if (c == Quote) {
                // Inside quotes, a doubled quote stands for one literal quote and a single quote
                // closes the field. Characters after the closing quote are still appended, so
                // "ab"c reads as abc.
                if (i + 1 < n && text[i + 1] == Quote) {
                    field += Quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Breaks inside quotes become LF in the field but are still counted, so later
                // records keep their true line numbers.
                field += lineBreak ? QChar(u'\n') : c;
                if (lineBreak)
                    ++line;
            }
            continue;
        }
        if (lineBreak) {
            ++line;
            endRecord();
        } else if (c == separator) {
            endField();
        } else if (quotes && c == Quote && fieldStart) {
            quoted = true;
            quoteLine = line;
            fieldStart = false;
        } else {
            field += c;
            fieldStart = false;
        }
    }
    if (quoted) {
        if (openQuoteLine)
            *openQuoteLine = quoteLine;
        return false;
    }
    // The last line, unless the text ended with its line end (or is empty).
    const bool endedWithBreak = n == 0 || text.back() == u'\n' || text.back() == u'\r';
    // A trailing line break has already closed the last record, so no empty record is added; empty
    // text gives no record at all.
    if (!endedWithBreak || !rec.fields.isEmpty() || !field.isEmpty() || !fieldStart)
        endRecord();
    return true;
}

CsvTable parseCsv(const QByteArray& bytes)
{
    CsvTable t;
    auto fail = [&t](CsvTable::Error kind, int line, const QString& text) {
        t.errorKind = kind;
        t.errorLine = line;
        t.error = text;
        return t;
    };
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding with hasError refuses the whole file if any byte sequence is not valid
    // UTF-8.
    QString text = decode(bytes);
    if (decode.hasError())
        return fail(CsvTable::Error::NotUtf8, 0, QStringLiteral("the file is not UTF-8 text"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.trimmed().isEmpty())
        return fail(CsvTable::Error::Empty, 0, QStringLiteral("the file is empty; it needs a header row"));
    t.separator = detectSeparator(text);
    if (t.separator.isNull())
        return fail(CsvTable::Error::UnclearSeparator, 1,
                    QStringLiteral("line 1: the header row holds as many commas as semicolons, so the separator is unclear"));

    QList<CsvRecord> all;
    int quoteLine = 0;
    if (!splitDelimited(text, t.separator, all, true, &quoteLine))
        return fail(CsvTable::Error::OpenQuote, quoteLine,
                    QStringLiteral("line %1: a quoted field is not closed before the end of the file").arg(quoteLine));
    // Empty lines are no records; the header is the first line that is not empty.
    qsizetype first = 0;
    // An empty line splits into one record with a single empty field, and those records are
    // skipped. A line of spaces or of separators alone, such as ",,", becomes the header.
    while (first < all.size() && all[first].fields == QStringList{QString()})
        ++first;
    if (first == all.size())
        return fail(CsvTable::Error::NoHeader, 0, QStringLiteral("the file has no header row"));
    t.header = all[first];
    for (qsizetype i = first + 1; i < all.size(); ++i) {
        // After the header, records whose fields are all blank after trimming are dropped. Each
        // kept record keeps its own line number.
        if (!allBlank(all[i].fields))
            t.records << all[i];
    }
    t.ok = true;
    return t;
}

QString csvLine(const QStringList& fields, QChar separator, const QString& lineEnd)
{
    QStringList out;
    for (const QString& f : fields) {
        // With separator ; the field a;b is written as "a;b", say "x" as "say ""x""", and " x" as
        // " x" in quotes because of its leading space.
        const bool quote = f.contains(separator) || f.contains(Quote) || f.contains(u'\n') || f.contains(u'\r')
                           || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()));
        if (quote)
            out << Quote + QString(f).replace(Quote, QStringLiteral("\"\"")) + Quote;
        else
            out << f;
    }
    // The caller passes the line end, so the same function writes LF or CR LF lines.
    return out.join(separator) + lineEnd;
}

} // namespace cfr
