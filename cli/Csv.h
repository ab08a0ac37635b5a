#pragma once
// Reading and writing the small CSV files of the batch command: a header row, comma or
// semicolon separated, fields in double quotes where they hold a separator, a quote or a line
// break (a quote inside doubled).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace cfr::cli {

struct CsvRecord {
    int line = 0;       // line of the file on which the record starts (the header is line 1)
    QStringList fields; // as read, quotes removed
};

struct CsvTable {
    bool ok = false;
    QString error;            // why the bytes could not be read, naming the line
    QChar separator;          // ',' or ';', taken from the header row
    CsvRecord header;
    QList<CsvRecord> records; // data records in file order; records whose fields are all empty are left out
};

// Parses UTF-8 bytes (a byte-order mark is skipped). The separator is the one of ',' and ';'
// that the header row holds more often outside quotes (',' when it holds neither). Fails for
// bytes that are not UTF-8, an empty file, a header holding both equally often, and a quote
// left open at the end.
CsvTable parseCsv(const QByteArray& bytes);

// One record for a file with the given separator, ended by "\r\n"; a field is quoted when it
// holds the separator, a quote, a line break or blanks at either end.
QString csvLine(const QStringList& fields, QChar separator);

} // namespace cfr::cli
