#pragma once
// The one reader and writer of delimited text: the CSV files of the batch command and of the
// rule lists (a header row, comma or semicolon separated) and the tab-separated text that
// spreadsheet programs put on the clipboard. A field in double quotes may hold the separator,
// a quote (doubled) and line breaks; line ends are LF, CR LF or CR.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace cfr {

struct CsvRecord {
    int line = 0;       // line of the text on which the record starts (the first line is 1)
    QStringList fields; // as read, quotes removed; a line break inside a quoted field reads as LF
};

// The records of text split at separator, in order. Every line is a record, an empty line
// included (one empty field); a line end at the very end adds none. With quotes off, a double
// quote is an ordinary character. Returns false and sets *openQuoteLine (when given) to the
// line of its start when a quoted field is not closed before the end of the text.
bool splitDelimited(const QString& text, QChar separator, QList<CsvRecord>& records, bool quotes = true,
                    int* openQuoteLine = nullptr);

struct CsvTable {
    // Why the bytes could not be read. The English sentence is in error; callers that show
    // their own words use the kind and errorLine.
    enum class Error { None, NotUtf8, Empty, UnclearSeparator, OpenQuote, NoHeader };

    bool ok = false;
    QString error;            // why the bytes could not be read, naming the line
    Error errorKind = Error::None;
    int errorLine = 0;        // the line the error names (0 when it names none)
    QChar separator;          // ',' or ';', taken from the header row
    CsvRecord header;
    QList<CsvRecord> records; // data records in file order; records whose fields are all empty are left out
};

// Parses UTF-8 bytes (a byte-order mark is skipped). The separator is the one of ',' and ';'
// that the header row holds more often outside quotes (',' when it holds neither). The header
// is the first line that is not empty. Fails for bytes that are not UTF-8, an empty file, a
// header holding both equally often, and a quote left open at the end.
CsvTable parseCsv(const QByteArray& bytes);

// One record with the given separator, ended by lineEnd; a field is quoted when it holds the
// separator, a quote, a line break or blanks at either end.
QString csvLine(const QStringList& fields, QChar separator, const QString& lineEnd = QStringLiteral("\r\n"));

} // namespace cfr
