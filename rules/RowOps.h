#pragma once
// Row operations shared by the rule tables: delete with shift-up, insert with shift-down, copy
// into a row clipboard (owned by the rule editor) and paste from it, and the Enter jump. Column 0
// (the numbering) is never read or written; the row count never changes.
//
// Two variants: TextGrid tables, whose check-box columns keep their state as the text "Y"/"N",
// and CheckGrid tables, whose cells may carry a check box of their own and a read-only flag.
#include "rules/RuleTables.h"

#include <functional>

namespace cfr {

// A grid whose cells may each carry a check box and a read-only flag.
struct CheckCell {
    QString text;
    bool hasCheck = false;
    bool checked = false;
    bool readOnly = false;
    bool operator==(const CheckCell&) const = default;
};

struct CheckGrid {
    int rows = 0;
    int cols = 0;
    QList<CheckCell> cells; // row-major

    CheckGrid() = default;
    CheckGrid(int rowCount, int colCount) : rows(rowCount), cols(colCount), cells(rowCount * colCount) {}
    CheckCell& at(int r, int c) { return cells[r * cols + c]; }
    const CheckCell& at(int r, int c) const { return cells[r * cols + c]; }
    bool operator==(const CheckGrid&) const = default;
};

// The row clipboard: one text per data column of the copied row, and for a check-box grid's
// copy, which of those columns carried a check box.
struct RowClipboard {
    QStringList texts;
    QList<bool> checkMarkers;
};

// What a paste did.
struct PasteOutcome {
    enum Kind { Pasted, Refused, Declined };
    Kind kind = Refused;
    int entry = 0; // Refused: rowtext::NoCopy (no copy from this table) or rowtext::WrongCopyShape
};

// Asked with rowtext::OverwriteQuestion before a row in use is overwritten; true to overwrite.
using ConfirmOverwrite = std::function<bool(int entry)>;

// Removes row r (1 .. rows-1), shifting the rows below it up; the freed last row is emptied.
void Grid_Delete_Row(TextGrid& g, int r);
// Opens an empty row at r, shifting r and the rows below down (the last row's content is
// lost). Data column 1 of the new row receives "Y" when firstCell is set.
void Grid_Insert_Row(TextGrid& g, int r, bool firstCell);
// Replaces the row clipboard with the texts of data columns 1 .. cols-1 of row r.
void Grid_Copy_Row(RowClipboard& clip, const TextGrid& g, int r);
// Writes the row clipboard into row r. Refused with NoCopy when copyFlag is false and with
// WrongCopyShape when the clipboard does not hold one text per data column; when a
// non-check-box column of row r holds a text that is not blank, confirm(OverwriteQuestion)
// decides (entries of rowtext in rules/RuleTexts.h).
PasteOutcome Grid_Paste_Row(const RowClipboard& clip, TextGrid& g, int r, bool copyFlag,
                            const ConfirmOverwrite& confirm);

// The check-box variant. Delete and insert move check states (where the source cell carries a
// check box) or texts, and always the read-only flags. The freed last row (delete) or the new
// row (insert) is emptied with its check boxes cleared, data column 1's checked when firstCell
// is set; delete then locks the last row, insert makes the new row editable.
void CBGrid_Delete_Row(CheckGrid& g, int r, bool firstCell);
void CBGrid_Insert_Row(CheckGrid& g, int r, bool firstCell);
// Copies "Y"/"N" for cells with a check box and the text otherwise, and the markers.
void CBGrid_Copy_Row(RowClipboard& clip, const CheckGrid& g, int r);
// As Grid_Paste_Row; a row is in use when a cell without a check box holds any text (blanks
// count). Marked columns set the check box from "Y", the others receive the text.
PasteOutcome CBGrid_Paste_Row(const RowClipboard& clip, CheckGrid& g, int r, bool copyFlag,
                             const ConfirmOverwrite& confirm);

// Enter jump: with the preference on and the Enter key, moves (row, col) one column to the
// right, or from the last visible column to column 1 of the next row (row 1 after the last
// row), and returns true: the key is consumed, also when the current cell is in the header row
// or the numbering column (then nothing moves). Returns false and moves nothing otherwise.
bool Grid_Enter_Jump(int& row, int& col, int rowCount, int visibleCols, bool jumpPreference, bool enterKey);

} // namespace cfr
