/*
 * Edits two rule tables, uplink and downlink, each held in a RuleTableModel shown by a
 * RuleTableView, with a third read-only page for the exchange map. Both models share one
 * QUndoStack, and every edit follows the same path: copy the model's grid, change the copy with a
 * grid helper, then hand it to editGrids with the history. FormShow runs on each programmatic
 * show. It reads the payload size and the rule file, clears the history and snapshots both grids,
 * and hasUnsavedChanges compares against that snapshot. build must run before the widget members
 * exist, which is why several methods call ensureBuilt first, and the actions' enabled state is
 * recomputed by updateActions whenever the history, clipboard, selection or page changes.
 */
#include "rules/LoRaSetAccessWindow.h"

#include "base/FolderLock.h"
#include "base/ModelConst.h"
#include "base/Project.h"
#include "params/ParGenFile.h"
#include "rules/ExchangeMapPage.h"
#include "rules/RowOps.h"
#include "rules/RuleCsv.h"
#include "rules/RuleSheet.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using cfr::MsgBox;
using cfr::Txt;

namespace {

constexpr int ClientWidth = 900;
constexpr int ClientHeight = 640;
constexpr int ButtonsTop = 76;
// 112 is ButtonsTop 76 plus the 28-pixel button height plus an 8-pixel gap, so the tab pages start
// just below the row buttons.
constexpr int PagesTop = 112;
// The smallest client area: the six buttons of the row above the tables, and a few rows.
constexpr int MinWidth = 740;
constexpr int MinHeight = 400;
// Room left on the screen's available area for the window's frame and title bar.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 48;

// Every row button is 110 by 28 at the same top. Turning off auto-default keeps a focused button
// from becoming the dialog's default button that Enter would press.
QPushButton* rowButton(QWidget* parent, const char* name, int x)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, ButtonsTop, 110, 28);
    b->setAutoDefault(false);
    return b;
}

// Row numbers as column N shows them, runs of three or more joined: "0, 3, 5–9".
QString rowList(const QList<int>& gridRows)
{
    QStringList parts;
    for (qsizetype i = 0; i < gridRows.size();) {
        qsizetype j = i;
        while (j + 1 < gridRows.size() && gridRows[j + 1] == gridRows[j] + 1)
            ++j;
        const QString first = QString::number(gridRows[i] - 1);
        // j - i counts the steps in the run, so only runs of three or more rows are joined; a pair
        // such as {3, 4} is printed as "2, 3".
        if (j - i >= 2)
            parts << first + QChar(0x2013) + QString::number(gridRows[j] - 1);
        else
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(gridRows[k] - 1);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// The file dialogs of Export and Import.
QString askPath(QWidget* parent, bool forSaving, const QString& title, const QString& suggested)
{
    QFileDialog dialog(parent, title, suggested, Txt(cfr::ruletext::CsvFiles));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // A cancelled dialog or an empty selection gives an empty text, which both callers treat as
    // "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

// The models are children of this window and share the one history. The snapshots are taken here
// so that hasUnsavedChanges is false even before the first FormShow. The default chooser shows the
// real file dialog until setPathChooser replaces it.
TFLoRa_Set_Access::TFLoRa_Set_Access(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFLoRa_Set_Access"));
    m_uplink = new cfr::RuleTableModel(cfr::RuleKind::Uplink, this);
    m_downlink = new cfr::RuleTableModel(cfr::RuleKind::Downlink, this);
    m_history = new QUndoStack(this);
    m_uplink->setUndoStack(m_history);
    m_downlink->setUndoStack(m_history);
    m_loadedUplink = m_uplink->grid();
    m_loadedDownlink = m_downlink->grid();
    m_choosePath = [this](bool forSaving, const QString& title, const QString& suggested) {
        return askPath(this, forSaving, title, suggested);
    };
}

void TFLoRa_Set_Access::build()
{
    setClientSize(ClientWidth, ClientHeight, false);
    setMinimumSize(MinWidth, MinHeight);
    makeHeader();
    // These x positions are the same ones placeControls keeps relative to the right edge on every
    // resize.
    makeBottom(ClientWidth - 250, ClientWidth - 130);
    L_SW_Code->setText(QString::fromLatin1(cfr::model::SoftwareCode));
    cfr::look::fit(L_SW_Code);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    // Buttons step 118 pixels, which is 110 wide plus an 8 gap. Export starts at 498 after a wider
    // gap, and Import ends at 616 + 110 = 726, inside MinWidth 740.
    Btn_Delete_Row = rowButton(this, "Btn_Delete_Row", 8);
    Btn_Insert_Row = rowButton(this, "Btn_Insert_Row", 126);
    Btn_Copy_Row = rowButton(this, "Btn_Copy_Row", 244);
    Btn_Paste_Row = rowButton(this, "Btn_Paste_Row", 362);
    btnExport = rowButton(this, "btnExport", 498);
    btnImport = rowButton(this, "btnImport", 616);

    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));

    // tab and grid are taken by reference, so each call fills the member pointers for its page.
    // Pages are added in order, which fixes tab indices 0 uplink, 1 downlink and 2 map.
    auto page = [this](cfr::RuleTableModel* model, const char* pageName, const char* gridName, QWidget*& tab,
                       cfr::RuleTableView*& grid) {
        tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(pageName));
        grid = new cfr::RuleTableView(model, tab);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The table fills its page and grows with the window.
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        PC_LoRa->addTab(tab, QString());
    };
    page(m_uplink, "TS_LoRa_Uplink", "ACG_LoRa_Uplink", TS_LoRa_Uplink, ACG_LoRa_Uplink);
    page(m_downlink, "TS_LoRa_Downlink", "ACG_LoRa_Downlink", TS_LoRa_Downlink, ACG_LoRa_Downlink);
    // The map page reads both models directly; a click on one of its rules comes back through
    // selectRule.
    TS_LoRa_Map = new cfr::ExchangeMapPage(m_uplink, m_downlink);
    TS_LoRa_Map->setObjectName(QStringLiteral("TS_LoRa_Map"));
    PC_LoRa->addTab(TS_LoRa_Map, QString());
    connect(TS_LoRa_Map, &cfr::ExchangeMapPage::ruleClicked, this, &TFLoRa_Set_Access::selectRule);
    connect(PC_LoRa, &QTabWidget::currentChanged, this, &TFLoRa_Set_Access::PC_LoRaChange);
    placeControls();

    connect(Btn_OK, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_OKClick);
    // Cancel discards every edit without a question.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(Btn_Delete_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Delete_RowClick);
    connect(Btn_Insert_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Insert_RowClick);
    connect(Btn_Copy_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Copy_RowClick);
    connect(Btn_Paste_Row, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_Paste_RowClick);
    connect(btnExport, &QPushButton::clicked, this, &TFLoRa_Set_Access::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &TFLoRa_Set_Access::btnImportClick);
    // makeActions must come after the tables exist, because it adds actions to them and connects
    // to their selection models.
    makeActions();

    Set_Lang();
    fitScreen();
}

void TFLoRa_Set_Access::makeActions()
{
    // Every action shows its shortcut in the context menu. The context decides where the keys
    // work: WidgetShortcut only while the owning table has the focus, and WindowShortcut anywhere
    // in the window.
    auto action = [this](const char* name, std::initializer_list<QKeySequence> keys, Qt::ShortcutContext context) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(QList<QKeySequence>(keys));
        a->setShortcutContext(context);
        a->setShortcutVisibleInContextMenu(true);
        return a;
    };
    // While a cell editor is open it has the focus, and these keys act on its text instead.
    actCut = action("actCut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, Qt::WidgetShortcut);
    actCopy = action("actCopy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, Qt::WidgetShortcut);
    actPaste = action("actPaste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, Qt::WidgetShortcut);
    actClear = action("actClear", {QKeySequence(Qt::Key_Delete)}, Qt::WidgetShortcut);
    actInsertRow = action("actInsertRow", {QKeySequence(Qt::CTRL | Qt::Key_Plus)}, Qt::WidgetShortcut);
    actDeleteRow = action("actDeleteRow", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, Qt::WidgetShortcut);
    // Undo and Redo are added to the window itself rather than to the tables, so their keys also
    // work on the map page.
    actUndo = action("actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, Qt::WindowShortcut);
    actRedo = action("actRedo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                     Qt::WindowShortcut);
    const QList<QAction*> tableActions = {actCut, actCopy, actPaste, actClear, actInsertRow, actDeleteRow};
    for (cfr::RuleTableView* t : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        t->addActions(tableActions);
    addAction(actUndo);
    addAction(actRedo);

    tableMenu = new QMenu(this);
    tableMenu->setObjectName(QStringLiteral("tableMenu"));
    tableMenu->addActions({actCut, actCopy, actPaste, actClear});
    tableMenu->addSeparator();
    tableMenu->addActions({actInsertRow, actDeleteRow});
    tableMenu->addSeparator();
    tableMenu->addActions({actUndo, actRedo});

    connect(actCut, &QAction::triggered, this, &TFLoRa_Set_Access::cutCells);
    connect(actCopy, &QAction::triggered, this, &TFLoRa_Set_Access::copyCells);
    connect(actPaste, &QAction::triggered, this, &TFLoRa_Set_Access::pasteCells);
    connect(actClear, &QAction::triggered, this, &TFLoRa_Set_Access::clearCells);
    connect(actInsertRow, &QAction::triggered, this, &TFLoRa_Set_Access::Btn_Insert_RowClick);
    connect(actDeleteRow, &QAction::triggered, this, &TFLoRa_Set_Access::Btn_Delete_RowClick);
    // The history performs undo and redo itself, and each model reports the cells it changed
    // through changedByHistory.
    connect(actUndo, &QAction::triggered, m_history, &QUndoStack::undo);
    connect(actRedo, &QAction::triggered, m_history, &QUndoStack::redo);

    // The actions follow what they could act on.
    connect(m_history, &QUndoStack::indexChanged, this, &TFLoRa_Set_Access::updateActions);
    connect(m_history, &QUndoStack::cleanChanged, this, &TFLoRa_Set_Access::updateActions);
    // A change of clipboard text can enable or disable Paste.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TFLoRa_Set_Access::updateActions);
    for (cfr::RuleTableView* t : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFLoRa_Set_Access::updateActions);
        connect(t->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFLoRa_Set_Access::updateActions);
        connect(t, &QWidget::customContextMenuRequested, this, &TFLoRa_Set_Access::showTableMenu);
        // The table is captured so that showHistoryChange knows which page to bring forward for an
        // undone or redone change.
        connect(t->ruleModel(), &cfr::RuleTableModel::changedByHistory, this,
                [this, t](int row, int col) { showHistoryChange(t, row, col); });
    }
    // Sets the first state right away, because no signal has fired yet.
    updateActions();
}

void TFLoRa_Set_Access::updateActions()
{
    // Returns early when the actions do not exist yet, so the signals that call this are harmless
    // before makeActions has run.
    if (!actCut)
        return;
    // On the map page every table action is disabled, and only Undo and Redo follow the history.
    const bool onTable = PC_LoRa->currentWidget() != TS_LoRa_Map;
    cfr::RuleTableView* t = activeTable();
    const bool cells = onTable && !t->selectedCells().isEmpty();
    actCut->setEnabled(cells);
    actCopy->setEnabled(cells);
    actClear->setEnabled(cells);
    // These are the same conditions under which pasteCells returns without doing anything.
    actPaste->setEnabled(onTable && t->currentIndex().isValid() && !QGuiApplication::clipboard()->text().isEmpty());
    actInsertRow->setEnabled(onTable);
    actDeleteRow->setEnabled(onTable);
    actUndo->setEnabled(m_history->canUndo());
    actRedo->setEnabled(m_history->canRedo());
}

void TFLoRa_Set_Access::showTableMenu(const QPoint& pos)
{
    // The slot is connected only to the two tables' menu requests, so any other sender is ignored.
    auto* t = qobject_cast<cfr::RuleTableView*>(sender());
    if (!t)
        return;
    // The menu shares the actions, so their enabled state is refreshed just before it pops up.
    updateActions();
    tableMenu->popup(t->viewport()->mapToGlobal(pos));
}

void TFLoRa_Set_Access::showHistoryChange(cfr::RuleTableView* table, int row, int col)
{
    // Changes the history reports at a row below 1 leave the selection and the focus where they
    // are.
    if (row >= 1)
        focusCell(table, row, col);
}

void TFLoRa_Set_Access::resizeEvent(QResizeEvent* e)
{
    cfr::Dialog::resizeEvent(e);
    // The tab widget and the OK and Cancel buttons are placed by hand, so they must follow every
    // change of size.
    placeControls();
}

void TFLoRa_Set_Access::placeControls()
{
    // Resize events can arrive before build has created the controls.
    if (!PC_LoRa)
        return;
    // The pages fill the width with a 4-pixel margin. At a height of 640, the tab widget is 640 −
    // 40 − 112 − 6 = 482 high, ending at y 594 and leaving 46 pixels for the OK and Cancel row.
    PC_LoRa->setGeometry(4, PagesTop, width() - 8, height() - 40 - PagesTop - 6);
    Btn_OK->move(width() - 250, Btn_OK->y());
    Btn_Cancel->move(width() - 130, Btn_Cancel->y());
}

// The room is the screen's available area minus the frame allowance. On an 800 by 600 area the
// room is 784 by 552: the minimum of 740 by 400 still fits, and a 900 by 640 window is shrunk to
// 784 by 552 and centred.
void TFLoRa_Set_Access::fitScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QSize room = s->availableGeometry().size() - QSize(FrameWidth, FrameHeight);
    // The minimum size is bounded too, so that a small screen cannot force the window to be larger
    // than the room.
    setMinimumSize(QSize(MinWidth, MinHeight).boundedTo(room));
    if (width() > room.width() || height() > room.height()) {
        resize(size().boundedTo(room));
        centre();
    }
}

TFLoRa_Set_Access::~TFLoRa_Set_Access()
{
    // The history clears itself while it is destroyed and reports its index then; it must go
    // while this window is still whole, not later among the children of its base class.
    m_history->disconnect(this);
    // Disconnecting first means the index reports sent while the history clears reach no slot
    // here, so updateActions never runs on a half-destroyed window.
    delete m_history;
}

void TFLoRa_Set_Access::Set_Lang()
{
    // Language changes can arrive before the widgets exist; texts are set once build calls this.
    if (!isBuilt())
        return;
    setWindowTitle(Txt(cfr::ruletext::Title));
    L_SW_Desc->setText(Txt(cfr::ruletext::Description));
    cfr::look::fit(L_SW_Desc);
    const QList<QPushButton*> buttons = {Btn_OK, Btn_Cancel, Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row};
    for (int i = 0; i < buttons.size(); ++i) {
        // Captions and hints are indexed in the list's order: OK 0, Cancel 1, Delete 2, Insert 3,
        // Copy 4, Paste 5. That is why the Insert and Delete actions below reuse ButtonCaptions +
        // 3 and + 2.
        buttons[i]->setText(Txt(cfr::ruletext::ButtonCaptions + i));
        buttons[i]->setToolTip(cfr::look::plainTip(Txt(cfr::ruletext::ButtonHints + i)));
    }
    btnExport->setText(Txt(cfr::ruletext::ExportButton));
    btnExport->setToolTip(cfr::look::plainTip(Txt(cfr::ruletext::ExportHint)));
    btnImport->setText(Txt(cfr::ruletext::ImportButton));
    btnImport->setToolTip(cfr::look::plainTip(Txt(cfr::ruletext::ImportHint)));
    const std::pair<QAction*, int> actions[] = {
        {actCut, cfr::ruletext::MenuCut},       {actCopy, cfr::ruletext::MenuCopy},
        {actPaste, cfr::ruletext::MenuPaste},   {actClear, cfr::ruletext::MenuClear},
        {actInsertRow, cfr::ruletext::ButtonCaptions + 3}, {actDeleteRow, cfr::ruletext::ButtonCaptions + 2},
        {actUndo, cfr::ruletext::MenuUndo},     {actRedo, cfr::ruletext::MenuRedo}};
    for (const auto& [a, entry] : actions)
        a->setText(Txt(entry));
    // The tab indices follow the order in which build added the pages.
    PC_LoRa->setTabText(0, Txt(cfr::ruletext::UplinkPage));
    PC_LoRa->setTabText(1, Txt(cfr::ruletext::DownlinkPage));
    PC_LoRa->setTabText(2, Txt(cfr::maptext::PageCaption));
    TS_LoRa_Map->Set_Lang();

    // One caption per column and one hint per data column of each table.
    QStringList upCaptions;
    Hint_UpLink.clear();
    // Column 0 gets a caption but no hint, and the hint of column c is entry c − 1, so a table of
    // Count columns has Count − 1 hints.
    for (int c = 0; c < cfr::up::Count; ++c) {
        upCaptions << Txt(cfr::ruletext::UplinkCaptions + c);
        if (c > 0)
            Hint_UpLink << Txt(cfr::ruletext::UplinkHints + c - 1);
    }
    QStringList downCaptions;
    Hint_DownLink.clear();
    for (int c = 0; c < cfr::down::Count; ++c) {
        downCaptions << Txt(cfr::ruletext::DownlinkCaptions + c);
        if (c > 0)
            Hint_DownLink << Txt(cfr::ruletext::DownlinkHints + c - 1);
    }
    m_uplink->setHeaderTexts(upCaptions, Hint_UpLink);
    m_downlink->setHeaderTexts(downCaptions, Hint_DownLink);
}

void TFLoRa_Set_Access::showEvent(QShowEvent* e)
{
    cfr::Dialog::showEvent(e);
    // Spontaneous shows, such as restoring from minimised, keep the edits. Only a show made by the
    // program reloads the tables, and with them the history.
    if (!e->spontaneous()) {
        fitScreen();
        FormShow();
    }
}

int TFLoRa_Set_Access::exec()
{
    // The lock is a local held across the whole modal loop. Only HeldElsewhere refuses; every
    // other outcome of tryLock goes on to show the window.
    cfr::FolderLock lock(m_project.Project_Dir);
    if (lock.tryLock() == cfr::FolderLock::Outcome::HeldElsewhere) {
        MsgBox::error(this, cfr::windowRefusedMessage(lock));
        return QDialog::Rejected;
    }
    return Dialog::exec();
}

void TFLoRa_Set_Access::FormShow()
{
    // FormShow may run before the window has been shown, so it builds first if needed.
    ensureBuilt();
    const cfr::Project& st = m_project;
    // Stamped before it is read: a change between the two is then seen as one on OK.
    m_loaded = cfr::FileStamp::of(st.ruleFile);
    PC_LoRa->setCurrentIndex(0);
    // A payload size of 0 is reported only after the tables are filled, with the NoPayloadSize
    // warning below.
    MaxPayloadSize = cfr::readPayloadSize(st.parGenFile);
    // The map page's estimate uses the band and data rate as the parameter window shows them.
    const cfr::ParGenLoad parGen = cfr::loadParGen(st.parGenFile);
    TS_LoRa_Map->setParameters(parGen.result.ok(), parGen.values.LoRa_RF_Band, parGen.values.LoRa_DataRate);
    // The rule file is read into the models' grids. refreshTables then makes both models report a
    // grid change so that the views redraw.
    const cfr::RuleFileLoad load = cfr::readRuleFile(st.ruleFile, m_uplink->grid(), m_downlink->grid());
    refreshTables();
    // Each showing starts with an empty history and the tables as loaded.
    m_history->clear();
    m_loadedUplink = m_uplink->grid();
    m_loadedDownlink = m_downlink->grid();
    for (cfr::RuleTableView* g : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        // Model row r shows grid row r + 1; the current cell starts at the first rule's column 1.
        g->setCurrentIndex(g->ruleModel()->index(0, 1));
        g->scrollToTop();
    }
    ACG_LoRa_Uplink->setFocus();
    updateActions();
    // m_rowClipboard survives between showings, but these flags do not, so a row copied in an
    // earlier showing is pasted with the flag false.
    Do_Copy_Uplink = false;
    Do_Copy_Downlink = false;
    if (MaxPayloadSize == 0)
        MsgBox::warning(this, Txt(cfr::ruletext::NoPayloadSize));
    // Each problem the read reported gets its own warning, after the payload-size warning.
    for (const QString& problem : load.problems)
        MsgBox::warning(this, problem);
}

bool TFLoRa_Set_Access::Controllo_dati()
{
    // The check uses the MaxPayloadSize that FormShow read from ParGen.xml.
    const std::optional<cfr::CheckFailure> f = cfr::checkRuleTables(m_uplink->grid(), m_downlink->grid(), MaxPayloadSize);
    if (!f)
        return true;
    MsgBox::error(this, f->message);
    return false;
}

bool TFLoRa_Set_Access::checkLostRules()
{
    // The uplink table is checked first, and only the first table with lost rules is reported;
    // column 2 of its blank row is selected.
    for (cfr::RuleTableView* t : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        if (const std::optional<cfr::LostRules> lost = cfr::lostRules(t->ruleModel()->grid())) {
            focusCell(t, lost->blankRow, 2);
            MsgBox::error(this, cfr::lostRulesMessage(t->ruleModel()->kind(), *lost));
            return false;
        }
    }
    return true;
}

bool TFLoRa_Set_Access::hasUnsavedChanges() const
{
    // Compares contents, not history, so undoing back to the loaded state counts as unchanged even
    // though the history is not empty.
    return m_uplink->grid() != m_loadedUplink || m_downlink->grid() != m_loadedDownlink;
}

void TFLoRa_Set_Access::reject()
{
    // A hidden window closes without the question.
    if (isVisible() && hasUnsavedChanges() && !MsgBox::question(this, Txt(cfr::ruletext::DiscardQuestion)))
        return;
    cfr::Dialog::reject();
}

void TFLoRa_Set_Access::Btn_OKClick()
{
    // Nothing is written unless both checks pass, and the lost-rule check comes first.
    if (!checkLostRules() || !Controllo_dati())
        return;
    const QString changed = cfr::changedOnDiskQuestion(m_project.ruleFile, m_loaded);
    // An empty text means the file is as FormShow stamped it, so no question is needed.
    if (!changed.isEmpty() && !MsgBox::question(this, changed))
        return;
    QString error;
    // A failed write shows the error and leaves the window open with every edit kept.
    if (!cfr::writeRuleFile(m_project.ruleFile, m_uplink->grid(), m_downlink->grid(), &error)) {
        MsgBox::error(this, error);
        return;
    }
    accept();
}

cfr::RuleTableView* TFLoRa_Set_Access::activeTable() const
{
    // The const_cast lets const callers trigger the lazy build. Index 1 gives the downlink table,
    // and both the uplink page and the map page give the uplink table.
    const_cast<TFLoRa_Set_Access*>(this)->ensureBuilt();
    return PC_LoRa->currentIndex() == 1 ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

void TFLoRa_Set_Access::selectRule(cfr::RuleKind kind, int gridRow)
{
    ensureBuilt();
    cfr::RuleTableView* g = kind == cfr::RuleKind::Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
    PC_LoRa->setCurrentWidget(kind == cfr::RuleKind::Uplink ? TS_LoRa_Uplink : TS_LoRa_Downlink);
    // The map reports grid rows; model row gridRow − 1 shows that grid row.
    const QModelIndex i = g->ruleModel()->index(gridRow - 1, 1);
    g->setCurrentIndex(i);
    g->scrollTo(i, QAbstractItemView::PositionAtCenter);
    g->setFocus();
}

void TFLoRa_Set_Access::PC_LoRaChange()
{
    // The row buttons act on a table page; on the map page there is no row to act on.
    const bool table = PC_LoRa->currentWidget() != TS_LoRa_Map;
    // Only the buttons are toggled here; updateActions handles the menu actions and their
    // shortcuts.
    for (QPushButton* b : {Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row})
        b->setEnabled(table);
    updateActions();
}

void TFLoRa_Set_Access::refreshTables()
{
    // Both models are told their grids changed, after FormShow's read.
    m_uplink->gridChanged();
    m_downlink->gridChanged();
}

void TFLoRa_Set_Access::focusCell(cfr::RuleTableView* table, int row, int col)
{
    PC_LoRa->setCurrentWidget(table == ACG_LoRa_Uplink ? TS_LoRa_Uplink : TS_LoRa_Downlink);
    // row and col are passed through unchanged; callers give the same kind of row they took from
    // currentGridRow.
    table->selectCell(row, col);
    table->setFocus();
}

QString TFLoRa_Set_Access::columnCaption(const cfr::RuleTableView* table, int col) const
{
    // Returns the header text that Set_Lang gave the model, in the current language.
    return table->model()->headerData(col, Qt::Horizontal).toString();
}

namespace {
// The column of the current cell; 1 when no cell is current.
int currentColumn(const cfr::RuleTableView* t)
{
    const QModelIndex i = t->currentIndex();
    return i.isValid() ? i.column() : 1;
}
} // namespace

void TFLoRa_Set_Access::Btn_Delete_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    const int col = currentColumn(t);
    // The rule is named by the number its column N shows.
    const QString number = t->ruleModel()->grid().at(row, 0);
    QString question = Txt(cfr::ruletext::DeleteRowQuestion);
    // The translated question either holds a %d placeholder, which the number replaces, or has the
    // number appended.
    if (question.contains(QLatin1String("%d")))
        question.replace(QLatin1String("%d"), number);
    else
        question += number;
    if (MsgBox::question(this, question)) {
        cfr::TextGrid g = t->ruleModel()->grid();
        cfr::Grid_Delete_Row(g, row);
        // The edited copy goes to the history as one step, and the model takes its new grid from
        // there.
        cfr::editGrids(m_history, {{t->ruleModel(), g}});
    }
    // The row and column are focused again whether or not the answer was Yes.
    focusCell(t, row, col);
}

void TFLoRa_Set_Access::Btn_Insert_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    const int col = currentColumn(t);
    cfr::TextGrid g = t->ruleModel()->grid();
    cfr::Grid_Insert_Row(g, row, true);
    cfr::editGrids(m_history, {{t->ruleModel(), g}});
    focusCell(t, row, col);
}

// Copying changes no table, so it adds nothing to the history.
void TFLoRa_Set_Access::Btn_Copy_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    cfr::Grid_Copy_Row(m_rowClipboard, t->ruleModel()->grid(), row);
    // Exactly one flag ends up true: the one for the table the row was copied from.
    Do_Copy_Uplink = t == ACG_LoRa_Uplink;
    Do_Copy_Downlink = t == ACG_LoRa_Downlink;
    focusCell(t, row, currentColumn(t));
}

void TFLoRa_Set_Access::Btn_Paste_RowClick()
{
    cfr::RuleTableView* t = activeTable();
    const int row = t->currentGridRow();
    const int col = currentColumn(t);
    // The flag is true only when the row last copied came from this same table.
    const bool flag = t == ACG_LoRa_Uplink ? Do_Copy_Uplink : Do_Copy_Downlink;
    cfr::TextGrid g = t->ruleModel()->grid();
    // Grid_Paste_Row may ask questions through the callback, each one given as a text entry.
    const cfr::PasteOutcome out = cfr::Grid_Paste_Row(m_rowClipboard, g, row, flag,
                                                      [this](int entry) { return MsgBox::question(this, Txt(entry)); });
    // Refused shows its own text, and Pasted commits the copy; any other outcome leaves the table
    // as it is.
    if (out.kind == cfr::PasteOutcome::Refused)
        MsgBox::error(this, Txt(out.entry));
    else if (out.kind == cfr::PasteOutcome::Pasted)
        cfr::editGrids(m_history, {{t->ruleModel(), g}});
    focusCell(t, row, col);
}

void TFLoRa_Set_Access::copyCells()
{
    cfr::RuleTableView* t = activeTable();
    const QList<cfr::GridCell> cells = t->selectedCells();
    // An empty selection leaves the clipboard untouched.
    if (!cells.isEmpty())
        QGuiApplication::clipboard()->setText(cfr::cellsAsText(t->ruleModel()->grid(), cells));
}

void TFLoRa_Set_Access::clearCells()
{
    cfr::RuleTableView* t = activeTable();
    cfr::TextGrid g = t->ruleModel()->grid();
    // All selected cells are cleared in one copy, so undo restores them together.
    cfr::clearCells(g, t->selectedCells());
    cfr::editGrids(m_history, {{t->ruleModel(), g}});
}

void TFLoRa_Set_Access::cutCells()
{
    // The copy has to come first, while the cells still hold their text. Only the clearing enters
    // the history.
    copyCells();
    clearCells();
}

void TFLoRa_Set_Access::pasteCells()
{
    cfr::RuleTableView* t = activeTable();
    const QModelIndex at = t->currentIndex();
    const QString text = QGuiApplication::clipboard()->text();
    if (!at.isValid() || text.isEmpty())
        return;
    const cfr::TextGrid& grid = t->ruleModel()->grid();
    // at.row() + 1 turns the model row into a grid row. The plan is built without touching the
    // table, so a refused plan changes nothing.
    const cfr::SheetPaste p = cfr::planSheetPaste(grid, at.row() + 1, at.column(), text);
    if (p.kind == cfr::SheetPaste::BadCheckText) {
        // The message names the rule by its column-0 number, then the column's caption and the
        // text that failed.
        MsgBox::error(this, Txt(cfr::ruletext::PasteBadCheck)
                                .arg(grid.at(p.badCell.row, 0), columnCaption(t, p.badCell.col), p.badText));
        return;
    }
    if (p.kind == cfr::SheetPaste::Ready) {
        // When the paste would overwrite rules, the listed rows are shown in column N numbering,
        // and No cancels the whole paste.
        if (!p.rowsInUse.isEmpty() && !MsgBox::question(this, Txt(cfr::ruletext::PasteOverwrite).arg(rowList(p.rowsInUse))))
            return;
        cfr::editGrids(m_history, {{t->ruleModel(), p.result}});
        // The pasted block is left selected.
        t->selectBlock(p.firstRow, p.firstCol, p.lastRow, p.lastCol);
        t->setFocus();
    }
    // This count is reported after a paste that went ahead, and also for plans that are neither
    // Ready nor BadCheckText.
    if (p.cutCells > 0)
        MsgBox::information(this, Txt(cfr::ruletext::PasteCut).arg(p.cutCells));
}

void TFLoRa_Set_Access::btnExportClick()
{
    // Checked before the dialog opens, so no path is asked for an export that would fail;
    // exportRules checks again for direct callers.
    if (!checkLostRules())
        return;
    // The suggested file goes in the project folder under the project's name. For a project named
    // Plant the name is Plant_rules.csv.
    const QString suggested = QDir(m_project.Project_Dir).filePath(m_project.Project_Name + QStringLiteral("_rules.csv"));
    const QString path = m_choosePath(true, Txt(cfr::ruletext::ExportTitle), suggested);
    if (!path.isEmpty())
        exportRules(path);
}

void TFLoRa_Set_Access::btnImportClick()
{
    // Import opens in the project folder and, unlike Export, has no lost-rule check first.
    const QString path = m_choosePath(false, Txt(cfr::ruletext::ImportTitle), m_project.Project_Dir);
    if (!path.isEmpty())
        importRules(path);
}

bool TFLoRa_Set_Access::exportRules(const QString& path)
{
    ensureBuilt();
    if (!checkLostRules())
        return false;
    QString error;
    // Both tables go into one file.
    if (!cfr::writeRuleCsv(path, m_uplink->grid(), m_downlink->grid(), &error)) {
        MsgBox::error(this, error);
        return false;
    }
    return true;
}

bool TFLoRa_Set_Access::importRules(const QString& path)
{
    ensureBuilt();
    const cfr::RuleCsvRead read = cfr::readRuleCsv(path);
    if (!read.ok) {
        MsgBox::error(this, read.error);
        return false;
    }
    // The question shows how many rules each table would receive and the path in the platform's
    // separators.
    const QString question = Txt(cfr::ruletext::ImportQuestion)
                                 .arg(QString::number(read.uplinkRules), QString::number(read.downlinkRules),
                                      QDir::toNativeSeparators(path));
    if (!MsgBox::question(this, question))
        return false;
    // Both tables are replaced in one history step, so a single undo restores both.
    cfr::editGrids(m_history, {{m_uplink, read.uplink}, {m_downlink, read.downlink}});
    cfr::RuleTableView* t = activeTable();
    // On the map page activeTable gives the uplink table, and focusCell then shows its page.
    focusCell(t, 1, 1);
    return true;
}
