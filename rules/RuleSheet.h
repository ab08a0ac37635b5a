#pragma once
// The rule tables' cells as a spreadsheet handles them, without a window: the tab-separated
// text of a block of cells (what spreadsheet programs put on the clipboard and read from it),
// clearing cells, and pasting such text into a table. Column 0 (the numbering) is never
// written; rows are table rows (1 to 256).
#include "rules/RuleTables.h"

#include <QList>
#include <QString>

#include <optional>

namespace cfr {

struct GridCell {
    int row = 0;
    int col = 0;
    bool operator==(const GridCell&) const = default;
};

// A check-box cell's text as spreadsheets and people write it: Y/N, 1/0, TRUE/FALSE, X/empty,
// in any letter case, blanks around ignored. True for checked; nothing for any other text.
std::optional<bool> readCheckText(const QString& text);

// The cells as tab-separated text: one line per row holding one of them, one field per column
// holding one of them, both in table order; a field whose cell is not among them is empty.
// Fields are quoted as spreadsheets quote them; every line ends with LF. Column 0 is left out.
QString cellsAsText(const TextGrid& table, const QList<GridCell>& cells);

// Clears the cells as a new row has them: a check-box cell unchecked ("N"), the Enable column
// checked ("Y"), any other cell empty. Column 0 is left alone.
void clearCells(TextGrid& table, const QList<GridCell>& cells);

// A paste of tab-separated text at one cell, going right and down.
struct SheetPaste {
    enum Kind {
        Ready,        // result holds the table with the block written
        Nothing,      // the text holds no cell, or none that lands inside the table
        BadCheckText, // a field for a check-box column is no check-box spelling; nothing written
    };
    Kind kind = Nothing;
    TextGrid result;
    // The block written, in table rows and columns.
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
    int cutCells = 0;        // fields past the last column or the last row, left out
    QList<int> rowsInUse;    // rows written that were in use (rowInUse) before, in order
    GridCell badCell;        // BadCheckText: the cell and its text
    QString badText;
};

// Plans the paste of text (LF or CR LF line ends, a line end at the end adds no row, quoted
// fields as spreadsheets write them; a quote left open is read as an ordinary character) at
// row, col (column 0 counts as column 1). Check-box columns take readCheckText() spellings
// as "Y"/"N"; the other columns take each field as it is.
SheetPaste planSheetPaste(const TextGrid& table, int row, int col, const QString& text);

} // namespace cfr
