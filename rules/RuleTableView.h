#pragma once
// The rule tables on screen: a table model over a TextGrid (rule rows only; the grid's header
// row is the view's header) whose every change can be a step of an undo history, a delegate
// that draws and toggles the check-box columns centred, and a view with the Enter jump, the
// header double-click auto-size and spreadsheet selections (cells, ranges, whole rows by their
// number column).
#include "rules/RuleSheet.h"
#include "rules/RuleTables.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class QUndoStack;

namespace cfr {

// Model row m is grid row m + 1; model column c is grid column c (column 0: rule number).
class RuleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RuleTableModel(RuleKind kind, QObject* parent = nullptr);

    RuleKind kind() const { return m_kind; }
    TextGrid& grid() { return m_grid; }
    const TextGrid& grid() const { return m_grid; }
    // Tells the views that grid rows first..last (grid numbering) changed.
    void gridChanged(int firstRow = 1, int lastRow = -1);

    // The history that records every change made through setData (a typed cell, a check box)
    // as a step; none by default.
    void setUndoStack(QUndoStack* history) { m_history = history; }
    QUndoStack* undoStack() const { return m_history; }
    // Replaces the whole grid (no history) and tells the views.
    void setGrid(const TextGrid& grid);
    // Sets one cell's text (no history) and tells the views.
    void setCellText(int row, int col, const QString& text);

    // Column captions and their tool tips (hints[0] belongs to column 1).
    void setHeaderTexts(const QStringList& captions, const QStringList& hints);

    static QColor columnColour(RuleKind kind, int column);
    static int columnWidth(RuleKind kind, int column);
    bool isCheckColumn(int column) const { return m_grid.checkColumn.value(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // An undo or redo changed this table; the first cell it changed (grid numbering).
    void changedByHistory(int row, int col);

private:
    QUndoStack* m_history = nullptr;
    RuleKind m_kind;
    TextGrid m_grid;
    QStringList m_captions;
    QStringList m_hints;
};

// One change of one or both tables, as a step of the history: each model with the grid it is
// to hold afterwards.
struct GridEdit {
    RuleTableModel* model = nullptr;
    TextGrid after;
};
// Applies the edits as one step of history (directly when history is null). Edits that change
// nothing are left out; nothing at all changing makes no step. True when something changed.
bool editGrids(QUndoStack* history, const QList<GridEdit>& edits);

// Check-box columns: the box drawn centred, toggled by a click on it or the space bar. Enter in
// an open editor takes part in the Enter jump.
class RuleCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect checkRect(const QStyleOptionViewItem& option);

signals:
    void enterJump();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// A header whose double-click reports the section under the mouse and nothing else (no
// built-in resize to contents).
class RuleHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit RuleHeaderView(QWidget* parent = nullptr);

signals:
    void doubleClicked(int section);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class RuleTableView : public QTableView {
    Q_OBJECT
public:
    explicit RuleTableView(RuleTableModel* model, QWidget* parent = nullptr);

    RuleTableModel* ruleModel() const { return m_model; }
    // The current row in grid numbering (rule number + 1); 1 when no cell is current.
    int currentGridRow() const;
    // The selected data cells in grid numbering (column 0 never), in no particular order.
    QList<GridCell> selectedCells() const;
    // Makes (row, col) in grid numbering the current cell and selects it alone.
    void selectCell(int row, int col);
    // Selects the block of cells (grid numbering), the first cell current.
    void selectBlock(int firstRow, int firstCol, int lastRow, int lastCol);
    // The Enter jump from the current cell; true when the key is consumed.
    bool Grid_Enter_Jump();
    // Header double-click: with the auto-size preference on, fits the column to its widest text.
    void Grid_Auto_Size(int column);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A press in the number column selects whole rows (Shift and Ctrl as for cells).
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event = nullptr) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

private:
    RuleTableModel* m_model;
};

} // namespace cfr
