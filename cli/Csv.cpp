#include "cli/Csv.h"

#include <QStringDecoder>

namespace cfr::cli {

namespace {

constexpr QChar Quote(u'"');
constexpr QChar Comma(u',');
constexpr QChar Semicolon(u';');

// The separator that the first line (outside quotes) holds more often; null on a tie > 0.
QChar detectSeparator(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == Quote)
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == Comma)
            ++commas;
        else if (!quoted && c == Semicolon)
            ++semicolons;
    }
    if (commas == semicolons)
        return commas == 0 ? Comma : QChar();
    return semicolons > commas ? Semicolon : Comma;
}

} // namespace

CsvTable parseCsv(const QByteArray& bytes)
{
    CsvTable t;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        t.error = QStringLiteral("the file is not UTF-8 text");
        return t;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.trimmed().isEmpty()) {
        t.error = QStringLiteral("the file is empty; it needs a header row");
        return t;
    }
    t.separator = detectSeparator(text);
    if (t.separator.isNull()) {
        t.error = QStringLiteral("line 1: the header row holds as many commas as semicolons, so the separator is unclear");
        return t;
    }

    QList<CsvRecord> all;
    CsvRecord rec;
    QString field;
    int line = 1;
    int quoteLine = 0;       // line on which the open quote started
    bool quoted = false;     // inside a quoted field
    bool fieldStart = true;  // nothing read yet for this field
    bool recordEmpty = true; // nothing at all read for this record
    rec.line = 1;
    auto endField = [&] {
        rec.fields << field;
        field.clear();
        fieldStart = true;
    };
    auto endRecord = [&] {
        endField();
        if (!recordEmpty)
            all << rec;
        rec = CsvRecord{};
        rec.line = line;
        recordEmpty = true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == u'\n' || c == u'\r';
        if (lineBreak && c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i; // CR LF is one line break
        if (quoted) {
            if (c == Quote) {
                if (i + 1 < text.size() && text[i + 1] == Quote) {
                    field += Quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += lineBreak ? QChar(u'\n') : c;
                if (lineBreak)
                    ++line;
            }
            continue;
        }
        if (lineBreak) {
            ++line;
            endRecord();
        } else if (c == t.separator) {
            recordEmpty = false;
            endField();
        } else if (c == Quote && fieldStart) {
            quoted = true;
            quoteLine = line;
            fieldStart = false;
            recordEmpty = false;
        } else {
            field += c;
            fieldStart = false;
            recordEmpty = false;
        }
    }
    if (quoted) {
        t.error = QStringLiteral("line %1: a quoted field is not closed before the end of the file").arg(quoteLine);
        return t;
    }
    endRecord();

    if (all.isEmpty()) {
        t.error = QStringLiteral("the file has no header row");
        return t;
    }
    t.header = all.takeFirst();
    for (const CsvRecord& r : all) {
        bool blank = true;
        for (const QString& f : r.fields)
            blank = blank && f.trimmed().isEmpty();
        if (!blank)
            t.records << r;
    }
    t.ok = true;
    return t;
}

QString csvLine(const QStringList& fields, QChar separator)
{
    QStringList out;
    for (const QString& f : fields) {
        const bool quote = f.contains(separator) || f.contains(Quote) || f.contains(u'\n') || f.contains(u'\r')
                           || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()));
        if (quote)
            out << Quote + QString(f).replace(Quote, QStringLiteral("\"\"")) + Quote;
        else
            out << f;
    }
    return out.join(separator) + QStringLiteral("\r\n");
}

} // namespace cfr::cli
