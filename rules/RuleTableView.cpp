/*
 * Puts the rule tables on screen and routes their edits through an optional undo history.
 * RuleTableModel shows a TextGrid without its header row: setData turns typed text or a check
 * state into cell text and, when a history is set, pushes a CellEditCommand whose first redo
 * writes the cell. editGrids packs whole-grid replacements for one or more models into one
 * TableEditCommand. Both commands emit changedByHistory only on later undos and redos, never on
 * their first application. RuleCellDelegate draws and toggles check cells, and with the jump
 * preference on turns Enter in an open editor into the view's Enter jump. RuleTableView wires the
 * delegate and header signals to its handlers and turns presses in the number column into
 * whole-row selections.
 */
#include "rules/RuleTableView.h"

#include "base/Preferences.h"
#include "rules/RowOps.h"
#include "widgets/Dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <algorithm>

namespace cfr {

namespace {

// Initial pixel widths by grid column; columnWidth reads an entry only for a column below
// up::Count or down::Count.
const int UplinkWidths[] = {40, 50, 80, 80, 70, 55, 65, 80, 340};
const int DownlinkWidths[] = {40, 50, 80, 80, 610};

bool isEnter(const QKeyEvent* k)
{
    // Both the main Return key and the keypad Enter count as Enter.
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// The first cell in which two grids of one shape differ; (0, 0) when none does.
std::pair<int, int> firstDifference(const TextGrid& a, const TextGrid& b)
{
    // Row 0 (captions) and column 0 (rule numbers) are skipped, so grids that differ only there
    // also give (0, 0); rows are scanned first, so differences at (3, 2) and (5, 1) give (3, 2).
    for (int r = 1; r < a.rows; ++r)
        for (int c = 1; c < a.cols; ++c)
            if (a.at(r, c) != b.at(r, c))
                return {r, c};
    return {0, 0};
}

// A typed cell or a check box: one cell's text before and after.
class CellEditCommand : public QUndoCommand {
public:
    CellEditCommand(RuleTableModel* model, int row, int col, QString before, QString after)
        : m_model(model), m_row(row), m_col(col), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    // QUndoStack::push calls redo at once, so the first call writes the edit itself; only later
    // undos and redos announce themselves through changedByHistory.
    void apply(const QString& text)
    {
        m_model->setCellText(m_row, m_col, text);
        if (m_done)
            emit m_model->changedByHistory(m_row, m_col);
        m_done = true;
    }
    RuleTableModel* m_model;
    int m_row;
    int m_col;
    QString m_before;
    QString m_after;
    bool m_done = false; // the first redo is the change itself, not a step through the history
};

// Row operations, pastes, cuts, clears and imports: whole grids before and after (the texts
// are shared, so a step costs one list of references per table).
class TableEditCommand : public QUndoCommand {
public:
    // One model with the whole grid it held before the step and the one it holds after it.
    struct Side {
        RuleTableModel* model;
        TextGrid before;
        TextGrid after;
    };
    explicit TableEditCommand(QList<Side> sides) : m_sides(std::move(sides)) {}
    void redo() override { apply(false); }
    void undo() override { apply(true); }

private:
    void apply(bool back)
    {
        // Every table is set first and a single signal follows, so listeners see all tables
        // already in their new state.
        for (const Side& s : m_sides)
            s.model->setGrid(back ? s.before : s.after);
        if (m_done) {
            // The first table that changes shows where.
            const Side& s = m_sides.first();
            // Before and after are compared in the same order for undo and redo, so both steps
            // report the same cell.
            const auto [r, c] = firstDifference(s.before, s.after);
            emit s.model->changedByHistory(r, c);
        }
        m_done = true;
    }
    QList<Side> m_sides;
    bool m_done = false;
};

} // namespace

// Before is taken from each model's grid at call time. Null models and grids already equal to
// after are dropped, so an all-unchanged list returns false and makes no step. With a history,
// push runs redo, which sets the grids; without one, they are set here with no signal to
// changedByHistory.
bool editGrids(QUndoStack* history, const QList<GridEdit>& edits)
{
    QList<TableEditCommand::Side> sides;
    for (const GridEdit& e : edits) {
        if (e.model && e.model->grid() != e.after)
            sides.append({e.model, e.model->grid(), e.after});
    }
    if (sides.isEmpty())
        return false;
    if (history) {
        history->push(new TableEditCommand(std::move(sides)));
    } else {
        for (const TableEditCommand::Side& s : sides)
            s.model->setGrid(s.after);
    }
    return true;
}

// --- model -----------------------------------------------------------------------------------

RuleTableModel::RuleTableModel(RuleKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_kind(kind), m_grid(makeRuleTable(kind))
{
}

// Converts grid rows to model rows by subtracting 1. firstRow is raised to 1 so the header row is
// never addressed, and lastRow -1 means the last grid row: gridChanged(0, 3) reports model rows 0
// to 2 over all columns. A grid with only its header row reports nothing.
void RuleTableModel::gridChanged(int firstRow, int lastRow)
{
    if (lastRow < 0)
        lastRow = m_grid.rows - 1;
    firstRow = qMax(firstRow, 1);
    if (firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow - 1, 0), index(lastRow - 1, m_grid.cols - 1));
}

// Tells the views only through dataChanged over every row, not through a model reset.
void RuleTableModel::setGrid(const TextGrid& grid)
{
    m_grid = grid;
    gridChanged();
}

void RuleTableModel::setCellText(int row, int col, const QString& text)
{
    // The header row, the number column and positions outside the grid are ignored without a
    // signal.
    if (row < 1 || row >= m_grid.rows || col < 1 || col >= m_grid.cols)
        return;
    m_grid.at(row, col) = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
}

void RuleTableModel::setHeaderTexts(const QStringList& captions, const QStringList& hints)
{
    m_captions = captions;
    m_hints = hints;
    // Tells the views that every column's header changed.
    emit headerDataChanged(Qt::Horizontal, 0, m_grid.cols - 1);
}

QColor RuleTableModel::columnColour(RuleKind kind, int column)
{
    // The number column takes the palette's button colour, so it looks like part of the header.
    if (column == 0)
        return QApplication::palette().color(QPalette::Button);
    if (column == 1)
        return QColor(255, 216, 176);
    if (column == 2 || column == 3)
        return QColor(224, 250, 254);
    if (kind == RuleKind::Uplink && column >= up::OnChange && column <= up::Time)
        return QColor(168, 255, 168);
    return QColor(Qt::white);
}

int RuleTableModel::columnWidth(RuleKind kind, int column)
{
    if (kind == RuleKind::Uplink)
        return column >= 0 && column < up::Count ? UplinkWidths[column] : 0;
    return column >= 0 && column < down::Count ? DownlinkWidths[column] : 0;
}

int RuleTableModel::rowCount(const QModelIndex& parent) const
{
    // One row fewer than the grid, because grid row 0 is shown by the header view; a valid parent
    // has no children, which keeps the model flat.
    return parent.isValid() ? 0 : m_grid.rows - 1;
}

int RuleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.cols;
}

QVariant RuleTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int c = index.column();
    // Model row r reads grid row r + 1 at the same column.
    const QString& text = m_grid.at(index.row() + 1, c);
    switch (role) {
    case Qt::DisplayRole:
        // Check columns give no display text, so only the box the delegate draws appears; EditRole
        // below still returns the raw text.
        if (isCheckColumn(c))
            return QVariant();
        return text;
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (!isCheckColumn(c))
            return QVariant();
        // Only "Y" after trimming is checked; "N", an empty cell or a lowercase "y" are unchecked.
        return text.trimmed() == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return columnColour(m_kind, c);
    case Qt::TextAlignmentRole:
        if (c == 0)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool RuleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Rule numbers cannot be written.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || index.column() == 0)
        return false;
    QString text;
    // A check state becomes "Y" or "N", and only on a check column; any other role is refused.
    if (role == Qt::CheckStateRole && isCheckColumn(index.column()))
        text = QString::fromLatin1(value.value<Qt::CheckState>() == Qt::Checked ? "Y" : "N");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    const int row = index.row() + 1;
    QString& cell = m_grid.at(row, index.column());
    // Unchanged text reports success without making an empty history step.
    if (cell == text)
        return true;
    if (m_history) {
        // The old text is copied into the command before push, and its redo then writes the cell
        // and emits dataChanged through setCellText.
        m_history->push(new CellEditCommand(this, row, index.column(), cell, text));
    } else {
        cell = text;
        emit dataChanged(index, index, {role, Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
    }
    return true;
}

Qt::ItemFlags RuleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The number column is enabled but not selectable, which is why the view maps presses there to
    // row selections.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    // Check cells are not editable, so no text editor opens on them; the delegate toggles them
    // instead.
    if (isCheckColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_captions.value(section);
    // Hints are shifted by one column, so column 0 has no tool tip; missing captions show as empty
    // text.
    if (role == Qt::ToolTipRole && section >= 1 && section - 1 < m_hints.size())
        return look::plainTip(m_hints.at(section - 1));
    return QVariant();
}

// --- delegate --------------------------------------------------------------------------------

QRect RuleCellDelegate::checkRect(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton b;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &b, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &b, option.widget);
    // Centres the style's indicator size in the cell: a cell at x 100 and 80 wide with a 13-pixel
    // indicator gives x = 100 + (80 - 13) / 2 = 133.
    return QRect(option.rect.x() + (option.rect.width() - w) / 2, option.rect.y() + (option.rect.height() - h) / 2, w, h);
}

void RuleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell background and selection are drawn first, with the style's own left-aligned check
    // indicator and any text removed. The box is then drawn alone at checkRect, without the focus
    // frame and with its state taken from the model.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

    QStyleOptionViewItem box = option;
    box.rect = checkRect(option);
    box.state = option.state & ~QStyle::State_HasFocus;
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
}

bool RuleCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Only enabled checkable cells are handled here; every other cell gets the default behaviour.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The hit area is the box grown by 2 pixels on each side. A release with another button,
        // or outside that area, is left to the view, for example for selection.
        if (me->button() != Qt::LeftButton || !checkRect(option).adjusted(-2, -2, 2, 2).contains(me->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Swallow presses on the box so that a double-click toggles twice, not edits.
        auto* me = static_cast<QMouseEvent*>(event);
        // A press outside the box returns false, so the view still makes the cell current and
        // selected.
        return checkRect(option).adjusted(-2, -2, 2, 2).contains(me->position().toPoint());
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // The toggle goes through the model's setData, so it becomes a history step when the model has
    // a history.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool RuleCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Handles Enter only when the jumpField preference is on; otherwise the base filter gives the
    // usual commit on Enter.
    if (event->type() == QEvent::KeyPress && prefs().jumpField && isEnter(static_cast<QKeyEvent*>(event))) {
        if (auto* editor = qobject_cast<QWidget*>(object)) {
            // The data is committed before the editor closes, so the text is in the model when the
            // jump moves the current cell. NoHint leaves the move to the jump. Returning true
            // keeps the key from the editor.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit enterJump();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- header ----------------------------------------------------------------------------------

RuleHeaderView::RuleHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Clicks on the header neither select nor highlight columns.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RuleHeaderView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int section = logicalIndexAt(e->position().toPoint());
    if (section >= 0)
        emit doubleClicked(section);
    // Accepted even off any section, so the double-click does not reach the parent widget.
    e->accept();
}

// --- view ------------------------------------------------------------------------------------

RuleTableView::RuleTableView(RuleTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    auto* header = new RuleHeaderView(this);
    setHorizontalHeader(header);
    // Row heights are fixed before the rows arrive, so the header never measures 256 rows.
    verticalHeader()->hide();
    // Fixed mode with a default size of 22 pixels gives every row the same height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    setModel(model);
    auto* delegate = new RuleCellDelegate(this);
    setItemDelegate(delegate);
    header->setMinimumSectionSize(10);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Widths are set after setModel, because the header has no sections until the model is
    // attached.
    for (int c = 0; c < model->columnCount(); ++c)
        setColumnWidth(c, RuleTableModel::columnWidth(model->kind(), c));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key press starts editing text cells; check cells never open an editor, because their
    // flags exclude editing.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    connect(delegate, &RuleCellDelegate::enterJump, this, &RuleTableView::Grid_Enter_Jump);
    connect(header, &RuleHeaderView::doubleClicked, this, &RuleTableView::Grid_Auto_Size);
}

int RuleTableView::currentGridRow() const
{
    const QModelIndex i = currentIndex();
    // Model row r is grid row r + 1.
    return i.isValid() ? i.row() + 1 : 1;
}

QList<GridCell> RuleTableView::selectedCells() const
{
    QList<GridCell> out;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        // The number column is filtered out, so only data cells are returned.
        if (i.column() >= 1)
            out.append({i.row() + 1, i.column()});
    }
    return out;
}

void RuleTableView::selectCell(int row, int col)
{
    // Row 0 or any other out-of-range position gives an invalid index and leaves the selection as
    // it was.
    const QModelIndex i = m_model->index(row - 1, col);
    if (!i.isValid())
        return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void RuleTableView::selectBlock(int firstRow, int firstCol, int lastRow, int lastCol)
{
    const QModelIndex first = m_model->index(firstRow - 1, firstCol);
    const QModelIndex last = m_model->index(lastRow - 1, lastCol);
    if (!first.isValid() || !last.isValid())
        return;
    // The first cell becomes current with NoUpdate before the block is selected; ClearAndSelect on
    // the current index would reduce the selection to that one cell.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

QItemSelectionModel::SelectionFlags RuleTableView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // Only mouse events change the flags; keyboard moves in column 0 keep the flags of the base
    // class.
    const bool mouse = event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                                 || event->type() == QEvent::MouseButtonRelease);
    // Adding Rows keeps the base flags, so Shift extends and Ctrl toggles whole rows as they do
    // cells.
    if (mouse && index.isValid() && index.column() == 0 && flags != QItemSelectionModel::NoUpdate)
        flags |= QItemSelectionModel::Rows;
    return flags;
}

void RuleTableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The number column cannot be selected itself, so a range there would select nothing:
    // whole rows are selected from their data cells.
    const QRect r = rect.normalized();
    const QModelIndex top = indexAt(r.topLeft());
    const QModelIndex bottom = indexAt(r.bottomLeft());
    if (!(command & QItemSelectionModel::Rows) || !top.isValid() || !bottom.isValid()) {
        QTableView::setSelection(rect, command);
        return;
    }
    // Selects from column 1 to the last column, because the number column cannot be selected. A
    // drag down the number column from model row 2 to row 5 selects cells (2, 1) to (5, last
    // column).
    const QItemSelection rows(m_model->index(std::min(top.row(), bottom.row()), 1),
                              m_model->index(std::max(top.row(), bottom.row()), m_model->columnCount() - 1));
    selectionModel()->select(rows, command);
}

bool RuleTableView::Grid_Enter_Jump()
{
    const QModelIndex cur = currentIndex();
    // Grid numbering; with no current cell the jump starts from (0, 0).
    int row = cur.isValid() ? cur.row() + 1 : 0;
    int col = cur.isValid() ? cur.column() : 0;
    int visible = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        visible += isColumnHidden(c) ? 0 : 1;
    // Only visible columns are counted for the jump. The free function of the same name decides
    // whether Enter is consumed; row and col then hold the target.
    if (!cfr::Grid_Enter_Jump(row, col, m_model->grid().rows, visible, cfr::prefs().jumpField, true))
        return false;
    // Moves only to a rule row different from the current cell.
    if (row >= 1 && (row != cur.row() + 1 || col != cur.column()))
        setCurrentIndex(m_model->index(row - 1, col));
    return true;
}

void RuleTableView::Grid_Auto_Size(int column)
{
    if (cfr::prefs().autoSize)
        resizeColumnToContents(column);
}

void RuleTableView::keyPressEvent(QKeyEvent* e)
{
    // Enter pressed with no editor open; Enter inside an editor goes through the delegate's
    // filter. When the jump declines, QTableView handles the key.
    if (isEnter(e) && Grid_Enter_Jump()) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace cfr
