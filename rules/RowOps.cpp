/*
 * Moves, clears, copies and pastes whole rows of the two kinds of rule-table grid, over data
 * columns 1 to cols-1 and rows 1 to rows-1 only, so the header row and the numbering column stay
 * as they are. Delete and insert shift rows in place, copy fills the caller's clipboard, and paste
 * reads it back through one shared gate that decides whether anything is written. The check-box
 * variants move only the part of a cell that its source uses, and they carry the read-only flags
 * along.
 */
#include "rules/RowOps.h"

#include "rules/RuleTexts.h"

namespace cfr {

namespace {

// What both paste variants check before they write: this table's copy flag, the clipboard's
// shape, and the overwrite question for a row in use (rowInUse(), asked only when the rest
// passes). Pasted means the paste may go ahead.
template <typename RowInUse>
PasteOutcome pasteGate(const RowClipboard& clip, int rows, int cols, int r, bool copyFlag, RowInUse rowInUse,
                       const ConfirmOverwrite& confirm)
{
    // The checks run in this order, so a table without copy, or a clipboard of the wrong shape, is
    // refused with an entry even for a row outside the table; for example, a grid with 9 columns
    // needs exactly 8 texts.
    if (!copyFlag)
        return {PasteOutcome::Refused, rowtext::NoCopy};
    if (clip.texts.size() != cols - 1)
        return {PasteOutcome::Refused, rowtext::WrongCopyShape};
    // A row outside 1 to rows-1 is declined with entry 0, so the caller has nothing to show.
    if (r < 1 || r >= rows)
        return {PasteOutcome::Declined, 0};
    // rowInUse() is called only here, after the other checks pass; an empty confirm function
    // counts as a no, so a row in use is then never overwritten.
    if (rowInUse() && !(confirm && confirm(rowtext::OverwriteQuestion)))
        return {PasteOutcome::Declined, 0};
    return {PasteOutcome::Pasted, 0};
}

// The state one cell hands to another when rows shift: the check state where the source
// carries a check box, the text otherwise; the read-only flag always.
void shiftCell(CheckCell& to, const CheckCell& from)
{
    // hasCheck itself is not moved, so each cell keeps whether it carries a check box whatever its
    // neighbour had.
    if (from.hasCheck)
        to.checked = from.checked;
    else
        to.text = from.text;
    to.readOnly = from.readOnly;
}

void clearCheckRow(CheckGrid& g, int r, bool firstCell, bool readOnly)
{
    for (int c = 1; c < g.cols; ++c) {
        CheckCell& cell = g.at(r, c);
        if (cell.hasCheck)
            cell.checked = c == 1 && firstCell;
        else
            cell.text.clear();
        cell.readOnly = readOnly;
    }
}

} // namespace

void Grid_Delete_Row(TextGrid& g, int r)
{
    if (r < 1 || r >= g.rows)
        return;
    // Runs top-down with row i taking row i+1; with 257 rows and r = 5, rows 6..256 move up to
    // 5..255 and row 256 is emptied.
    for (int i = r; i <= g.rows - 2; ++i)
        for (int c = 1; c < g.cols; ++c)
            g.at(i, c) = g.at(i + 1, c);
    for (int c = 1; c < g.cols; ++c)
        g.at(g.rows - 1, c).clear();
}

void Grid_Insert_Row(TextGrid& g, int r, bool firstCell)
{
    if (r < 1 || r >= g.rows)
        return;
    // Runs bottom-up so that each row is copied before it is overwritten; going top-down would
    // repeat row r all the way down.
    for (int i = g.rows - 2; i >= r; --i)
        for (int c = 1; c < g.cols; ++c)
            g.at(i + 1, c) = g.at(i, c);
    for (int c = 1; c < g.cols; ++c)
        g.at(r, c).clear();
    if (firstCell && g.cols > 1)
        g.at(r, 1) = QStringLiteral("Y");
}

void Grid_Copy_Row(RowClipboard& clip, const TextGrid& g, int r)
{
    if (r < 1 || r >= g.rows)
        return;
    QStringList texts;
    for (int c = 1; c < g.cols; ++c)
        texts << g.at(r, c);
    clip.texts = std::move(texts);
    // Cleared so that a check-box paste of this copy treats every column as text.
    clip.checkMarkers.clear();
}

PasteOutcome Grid_Paste_Row(const RowClipboard& clip, TextGrid& g, int r, bool copyFlag,
                            const ConfirmOverwrite& confirm)
{
    const PasteOutcome gate =
        pasteGate(clip, g.rows, g.cols, r, copyFlag, [&] { return rowInUse(g, r); }, confirm);
    if (gate.kind != PasteOutcome::Pasted)
        return gate;
    for (int c = 1; c < g.cols; ++c)
        g.at(r, c) = clip.texts.at(c - 1);
    return {PasteOutcome::Pasted, 0};
}

void CBGrid_Delete_Row(CheckGrid& g, int r, bool firstCell)
{
    if (r < 1 || r >= g.rows)
        return;
    for (int i = r; i <= g.rows - 2; ++i)
        for (int c = 1; c < g.cols; ++c)
            shiftCell(g.at(i, c), g.at(i + 1, c));
    clearCheckRow(g, g.rows - 1, firstCell, true);
}

void CBGrid_Insert_Row(CheckGrid& g, int r, bool firstCell)
{
    if (r < 1 || r >= g.rows)
        return;
    for (int i = g.rows - 2; i >= r; --i)
        for (int c = 1; c < g.cols; ++c)
            shiftCell(g.at(i + 1, c), g.at(i, c));
    clearCheckRow(g, r, firstCell, false);
}

void CBGrid_Copy_Row(RowClipboard& clip, const CheckGrid& g, int r)
{
    if (r < 1 || r >= g.rows)
        return;
    QStringList texts;
    QList<bool> markers;
    for (int c = 1; c < g.cols; ++c) {
        const CheckCell& cell = g.at(r, c);
        markers << cell.hasCheck;
        texts << (cell.hasCheck ? QString::fromLatin1(cell.checked ? "Y" : "N") : cell.text);
    }
    clip.texts = std::move(texts);
    clip.checkMarkers = std::move(markers);
}

PasteOutcome CBGrid_Paste_Row(const RowClipboard& clip, CheckGrid& g, int r, bool copyFlag,
                             const ConfirmOverwrite& confirm)
{
    const PasteOutcome gate = pasteGate(
        clip, g.rows, g.cols, r, copyFlag,
        [&] {
            for (int c = 1; c < g.cols; ++c)
                if (!g.at(r, c).hasCheck && !g.at(r, c).text.isEmpty())
                    return true;
            return false;
        },
        confirm);
    if (gate.kind != PasteOutcome::Pasted)
        return gate;
    for (int c = 1; c < g.cols; ++c) {
        CheckCell& cell = g.at(r, c);
        // value() gives false past the end of the list, so a clipboard from Grid_Copy_Row writes
        // texts even into check-box cells; only the exact text "Y" checks a box, and the read-only
        // flags are not touched.
        if (clip.checkMarkers.value(c - 1))
            cell.checked = clip.texts.at(c - 1) == QLatin1String("Y");
        else
            cell.text = clip.texts.at(c - 1);
    }
    return {PasteOutcome::Pasted, 0};
}

bool Grid_Enter_Jump(int& row, int& col, int rowCount, int visibleCols, bool jumpPreference, bool enterKey)
{
    if (!jumpPreference || !enterKey)
        return false;
    if (row >= 1 && col >= 1) {
        if (col < visibleCols - 1) {
            ++col;
        } else {
            col = 1;
            // With rowCount 257 and visibleCols 9, (12, 8) goes to (13, 1) and (256, 8) wraps to
            // (1, 1).
            row = row < rowCount - 1 ? row + 1 : 1;
        }
    }
    return true;
}

} // namespace cfr
