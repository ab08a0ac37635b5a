#pragma once
// The rule tables editor: the uplink and downlink rules of the open configuration, loaded from
// and saved to its LoRaWAN_SetAccess.xml, their byte counts bounded by the payload size of its
// ParGen.xml. The tables work like a spreadsheet's: selections, the clipboard as tab-separated
// text, an undo history of every change, a context menu, and CSV export and import of both
// tables. The window can be resized; its tables grow with it.
#include "base/FileStamp.h"
#include "base/Project.h"
#include "rules/RowOps.h"
#include "rules/RuleTables.h"
#include "widgets/Dialog.h"

#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QShowEvent;
class QUndoStack;

namespace cfr {
class ExchangeMapPage;
class RuleTableModel;
class RuleTableView;
enum class RuleKind;
} // namespace cfr

class TFLoRa_Set_Access : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFLoRa_Set_Access(QWidget* parent = nullptr);
    ~TFLoRa_Set_Access() override;

    void Set_Lang() override;
    // The configuration whose rule file the window edits (and whose ParGen.xml bounds it).
    void setProject(const cfr::Project& project) { m_project = project; }
    const cfr::Project& project() const { return m_project; }
    // Locks the configuration and shows the window modally; the lock is released when the
    // window closes. A configuration locked by another program is reported and the window does
    // not open (result Rejected).
    int exec() override;
    // Rebuilds both tables from the project's files; runs each time the window is shown.
    // Remembers the rule file as loaded (loadedStamp()).
    void FormShow();
    // The rule file as FormShow found it; OK asks before overwriting a file that differs.
    const cfr::FileStamp& loadedStamp() const { return m_loaded; }
    // The data check: shows the first failing rule's message and returns false, or true.
    bool Controllo_dati();
    // Rules below a blank Start Byte row would not be saved: shows the first such table's
    // message with its blank row selected and returns false, or true when there are none.
    bool checkLostRules();
    // The tables differ from what FormShow loaded.
    bool hasUnsavedChanges() const;
    // Escape and the title bar's close button: with unsaved changes, asks whether to discard
    // them (No keeps the window open). The Cancel button discards without asking.
    void reject() override;

    // The file dialogs of Export and Import: forSaving, the dialog's title and the suggested
    // path; returns the chosen path or an empty text. Tests replace it.
    using PathChooser = std::function<QString(bool forSaving, const QString& title, const QString& suggested)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // Export and import without the file dialog (the buttons call them with the chosen path).
    bool exportRules(const QString& path);
    bool importRules(const QString& path);

    QPushButton* Btn_Delete_Row = nullptr;
    QPushButton* Btn_Insert_Row = nullptr;
    QPushButton* Btn_Copy_Row = nullptr;
    QPushButton* Btn_Paste_Row = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnImport = nullptr;
    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    // Third page: the exchange map and the airtime estimate (shows only, edits nothing).
    cfr::ExchangeMapPage* TS_LoRa_Map = nullptr;
    cfr::RuleTableView* ACG_LoRa_Uplink = nullptr;
    cfr::RuleTableView* ACG_LoRa_Downlink = nullptr;

    int MaxPayloadSize = 0;
    bool Do_Copy_Uplink = false;
    bool Do_Copy_Downlink = false;
    // The row last copied with Btn_Copy_Row (kept while the program runs).
    const cfr::RowClipboard& rowClipboard() const { return m_rowClipboard; }
    QStringList Hint_UpLink;
    QStringList Hint_DownLink;

    // The history of every change to either table; empty each time the window is shown.
    QUndoStack* history() const { return m_history; }
    // The tables' context menu and its actions (also their keyboard shortcuts while a table
    // has the focus; Undo and Redo anywhere in the window).
    QMenu* tableMenu = nullptr;
    QAction* actCut = nullptr;
    QAction* actCopy = nullptr;
    QAction* actPaste = nullptr;
    QAction* actClear = nullptr;
    QAction* actInsertRow = nullptr;
    QAction* actDeleteRow = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    // Greys out the actions that cannot act now.
    void updateActions();
    // The clipboard operations on the active table.
    void copyCells();
    void cutCells();
    void clearCells();
    void pasteCells();

    // The table on the active page.
    cfr::RuleTableView* activeTable() const;
    // Shows a rule's page and makes its row current (a click on its bar in the map).
    void selectRule(cfr::RuleKind kind, int gridRow);

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Btn_OKClick();
    void Btn_Delete_RowClick();
    void Btn_Insert_RowClick();
    void Btn_Copy_RowClick();
    void Btn_Paste_RowClick();
    void btnExportClick();
    void btnImportClick();
    void refreshTables();
    void PC_LoRaChange();
    void makeActions();
    void showTableMenu(const QPoint& pos);
    void showHistoryChange(cfr::RuleTableView* table, int row, int col);
    void placeControls();
    void fitScreen();
    // The table's page shown, the cell current and the table focused.
    void focusCell(cfr::RuleTableView* table, int row, int col);
    QString columnCaption(const cfr::RuleTableView* table, int col) const;

    cfr::Project m_project;
    cfr::FileStamp m_loaded;
    cfr::RowClipboard m_rowClipboard;
    cfr::RuleTableModel* m_uplink = nullptr;
    cfr::RuleTableModel* m_downlink = nullptr;
    QUndoStack* m_history = nullptr;
    // The tables as FormShow loaded them.
    cfr::TextGrid m_loadedUplink;
    cfr::TextGrid m_loadedDownlink;
    PathChooser m_choosePath;
};
