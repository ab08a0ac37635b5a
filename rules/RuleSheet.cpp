/*
 * Moves cells of a TextGrid to and from tab-separated clipboard text. cellsAsText gathers the
 * selected cells into rows and columns, and clearCells resets them to new-row values.
 * planSheetPaste reads the whole block first and writes only into a copy of the table, so the
 * caller can ask about rowsInUse before it takes result.
 */
#include "rules/RuleSheet.h"

#include "base/Csv.h"

#include <QMap>

#include <algorithm>

namespace cfr {

namespace {

constexpr QChar Tab(u'\t');

} // namespace

std::optional<bool> readCheckText(const QString& text)
{
    // Blanks are trimmed and letters upper-cased first, so " x " is true and "no" gives nothing.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("X"))
        return true;
    if (t == QLatin1String("N") || t == QLatin1String("0") || t == QLatin1String("FALSE") || t.isEmpty())
        return false;
    return std::nullopt;
}

QString cellsAsText(const TextGrid& table, const QList<GridCell>& cells)
{
    // QMap keeps the rows sorted, and cols is sorted below. For the cells (3, 2) and (5, 4), cols
    // is [2, 4]: row 3 gives its text then an empty field, and row 5 gives an empty field then its
    // text.
    QMap<int, QMap<int, bool>> byRow; // row -> columns
    QList<int> cols;
    for (const GridCell& c : cells) {
        // Cells outside the table, and column 0, are skipped.
        if (c.row < 1 || c.row >= table.rows || c.col < 1 || c.col >= table.cols)
            continue;
        byRow[c.row][c.col] = true;
        if (!cols.contains(c.col))
            cols << c.col;
    }
    std::sort(cols.begin(), cols.end());
    QString out;
    for (auto it = byRow.cbegin(); it != byRow.cend(); ++it) {
        QStringList fields;
        for (int c : cols)
            fields << (it.value().contains(c) ? table.at(it.key(), c) : QString());
        out += csvLine(fields, Tab, QStringLiteral("\n"));
    }
    return out;
}

void clearCells(TextGrid& table, const QList<GridCell>& cells)
{
    for (const GridCell& c : cells) {
        if (c.row < 1 || c.row >= table.rows || c.col < 1 || c.col >= table.cols)
            continue;
        QString& cell = table.at(c.row, c.col);
        // Column 1 is tested first, so it becomes "Y" even if it is a check-box column.
        if (c.col == 1)
            cell = QStringLiteral("Y");
        else if (table.checkColumn.value(c.col))
            cell = QStringLiteral("N");
        else
            cell.clear();
    }
}

SheetPaste planSheetPaste(const TextGrid& table, int row, int col, const QString& text)
{
    SheetPaste p;
    // Column 0 is moved to column 1, so the numbering column is never written.
    col = std::max(col, 1);
    if (row < 1 || row >= table.rows || col >= table.cols)
        return p;
    QList<CsvRecord> lines;
    // When the strict split fails, the text is split again with the last argument false, the
    // reading that takes an open quote as an ordinary character.
    if (!splitDelimited(text, Tab, lines))
        splitDelimited(text, Tab, lines, false);

    // Everything is read before anything is written: a bad check-box text writes nothing.
    int lastRow = 0;
    int lastCol = 0;
    // First pass, with no writes: count the fields that fall outside, stop at the first bad
    // check-box text, and find the last landed cell. Pasting a 4-field line at column 7 of a
    // 9-column table lands columns 7 and 8 and cuts 2.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = row + int(i);
        const QStringList& fields = lines[i].fields;
        for (qsizetype j = 0; j < fields.size(); ++j) {
            const int c = col + int(j);
            if (r >= table.rows || c >= table.cols) {
                ++p.cutCells;
                continue;
            }
            if (table.checkColumn.value(c) && !readCheckText(fields[j])) {
                p.kind = SheetPaste::BadCheckText;
                p.badCell = {r, c};
                p.badText = fields[j];
                return p;
            }
            lastRow = std::max(lastRow, r);
            lastCol = std::max(lastCol, c);
        }
    }
    // No field landed inside the table, so the result stays Nothing.
    if (!lastRow)
        return p;

    p.kind = SheetPaste::Ready;
    p.firstRow = row;
    p.firstCol = col;
    p.lastRow = lastRow;
    p.lastCol = lastCol;
    p.result = table;
    // The bounds skip the cut fields, and the first pass already found a spelling for every landed
    // check-box field, so *readCheckText has a value.
    for (qsizetype i = 0; i < lines.size() && row + i < table.rows; ++i) {
        const int r = row + int(i);
        const QStringList& fields = lines[i].fields;
        bool written = false;
        for (qsizetype j = 0; j < fields.size() && col + j < table.cols; ++j) {
            const int c = col + int(j);
            p.result.at(r, c) = table.checkColumn.value(c) ? QString::fromLatin1(*readCheckText(fields[j]) ? "Y" : "N")
                                                           : fields[j];
            written = true;
        }
        // The original table is asked, so a row counts as in use by what it held before the paste.
        if (written && rowInUse(table, r))
            p.rowsInUse << r;
    }
    return p;
}

} // namespace cfr
