// The rule editor as a spreadsheet: selections, the clipboard as tab-separated text, the undo
// history, the context menu, CSV export and import, OK refusing rules below a blank row,
// Escape and closing with changes, resizing, and where the focus goes after a row button.
#include "base/Preferences.h"
#include "base/Project.h"
#include "rules/ExchangeMapPage.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleCsv.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTables.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// Rules 0 to 2 in use in the uplink table, rule 0 in the downlink table.
const QByteArray ThreeRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                              "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"60\" Mnemonic=\"temp\"/>"
                              "<row Enable=\"N\" StartByte=\"10\" NumByte=\"2\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"off\"/>"
                              "<row Enable=\"Y\" StartByte=\"12\" NumByte=\"4\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" Time=\"\" Mnemonic=\"level\"/>"
                              "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                              "<row Enable=\"Y\" StartByte=\"20\" NumByte=\"4\" Mnemonic=\"set\"/>"
                              "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";

// Three rows as a text editor holds them: tabs between the cells, LF after each row.
const QString ThreeRows = QStringLiteral("Y\t30\t2\tN\tY\tN\t\tpump\n"
                                         "N\t32\t1\tY\tN\tN\t\tvalve\n"
                                         "Y\t33\t8\tN\tN\tY\t120\tflow\n");

// Each value names one kind of edit for undoAndRedoRestoreEveryChange, which its data function
// feeds in one row per value so every edit runs the same undo and redo checks.
enum class Change { TypedCell, CheckBox, DeleteRow, InsertRow, PasteRow, Paste, Cut, Clear, Import };

} // namespace

// Lets QTest::addColumn<Change> and QFETCH carry the enum through the data table.
Q_DECLARE_METATYPE(Change)

class TestRuleEditing : public QObject {
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    // Created anew in init() and deleted in cleanup(), so no widget, selection or history passes
    // from one test function to the next.
    TFLoRa_Set_Access* w = nullptr;
    // The path chooser set in init() returns this for every file dialog, so a test sets it before
    // clicking Export or Import; init() clears it.
    QString m_chosenPath; // what the file dialogs answer

    // The project's rule file lies inside the temporary directory; open() writes the starting
    // rules there, and tests compare it byte for byte after OK, Cancel or closing.
    QString rulePath() const { return w->project().ruleFile; }
    RuleTableView* up() const { return w->ACG_LoRa_Uplink; }
    RuleTableView* down() const { return w->ACG_LoRa_Downlink; }
    // Reads the model's grid, not the view: grid row 1 is view row 0, so grid row 4 appears at
    // model index (3, col), and column 0 is the number column.
    QString cell(RuleTableView* t, int gridRow, int col) const { return t->ruleModel()->grid().at(gridRow, col); }
    // Texts of all boxes recorded since the last clearShown(), in order, so one comparison checks
    // both the wording and that no other box appeared.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const MsgBox::Shown& s : MsgBox::shown())
            out << s.text;
        return out;
    }
    // Shows the window as the main window does (without the modal loop), active, so that the
    // keyboard shortcuts reach it.
    void open(const QByteArray& rules = ThreeRules)
    {
        // Both files are written before the window is shown again, so each open() starts from the
        // rules given, as the repeated open() calls in the undo and history tests rely on.
        writeFile(w->project().parGenFile, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
        writeFile(rulePath(), rules);
        // Hiding first makes the following show() a new showing even when the test already opened
        // the window once.
        w->hide();
        // Cleared before showing, so the check below sees only boxes raised while the rules were
        // shown.
        MsgBox::clearShown();
        w->show();
        w->activateWindow();
        // Shortcuts such as Ctrl+V reach only the active window; this fails the test if activation
        // does not happen in time.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(MsgBox::shown().isEmpty());
    }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target, k, m); }
    // Table cell (grid numbering) made current and focused, as a click would.
    void goTo(RuleTableView* t, int gridRow, int col)
    {
        // The tab page is switched first so the table is the visible one when it takes the
        // selection and focus.
        w->PC_LoRa->setCurrentWidget(t == up() ? w->TS_LoRa_Uplink : w->TS_LoRa_Downlink);
        t->selectCell(gridRow, col);
        // Focus on the table makes the following key() calls act on it as typed keys would.
        t->setFocus();
    }

private slots:
    void initTestCase()
    {
        // Done once: Txt(n) then returns the texts the window shows, so expected messages are
        // built from the same strings.
        texts().Fill_Default_Texts();
        // Recording lets each test read back every box with its kind and answer a question in
        // advance with setNextAnswer.
        MsgBox::setRecording(true);
    }
    void init()
    {
        cfr::preferences().setValues({});
        MsgBox::setRecording(true);
        // An empty clipboard at the start of each test is what makes Paste disabled right after
        // showing in the context-menu test.
        QGuiApplication::clipboard()->clear();
        m_dir = new QTemporaryDir;
        w = new TFLoRa_Set_Access;
        w->setProject(cfr::Project::at(QStringLiteral("Plant"), m_dir->path()));
        m_chosenPath.clear();
        // The lambda ignores its arguments and answers every dialog with m_chosenPath, so Export
        // writes and Import reads the file the test chose.
        w->setPathChooser([this](bool, const QString&, const QString&) { return m_chosenPath; });
    }
    void cleanup()
    {
        // The window is deleted before the temporary directory, which removes the rule file and
        // every CSV the test wrote.
        delete w;
        delete m_dir;
    }

    void selectionsOfCellsRangesAndRows()
    {
        open();
        RuleTableView* t = up();
        // Converts grid numbering to the centre of the view cell: grid row 2 is model row 1.
        auto at = [t](int gridRow, int col) { return t->visualRect(t->model()->index(gridRow - 1, col)).center(); };
        // A click in the number column selects the whole row, Shift extends it to more rows.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at(2, 0));
        // A whole row counts 8 cells: columns 1 to 8, without the number column, as the loop below
        // checks with col >= 1.
        QCOMPARE(t->selectedCells().size(), 8);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(4, 0));
        QList<GridCell> cells = t->selectedCells();
        // Shift from grid row 2 to row 4 selects three rows of 8 cells: 24.
        QCOMPARE(cells.size(), 3 * 8);
        for (const GridCell& c : cells)
            QVERIFY(c.row >= 2 && c.row <= 4 && c.col >= 1);
        // Ctrl adds a cell; a plain click selects one cell; Shift makes a range.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, at(7, 3));
        QCOMPARE(t->selectedCells().size(), 3 * 8 + 1);
        QVERIFY(t->selectedCells().contains(GridCell{7, 3}));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at(5, 2));
        QCOMPARE(t->selectedCells(), (QList<GridCell>{{5, 2}}));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(6, 3));
        // From cell (5, 2) to (6, 3) the range is 2 rows by 2 columns: 4 cells.
        QCOMPARE(t->selectedCells().size(), 4);
    }

    // Three rows copied from a text editor paste into the uplink table and OK saves them;
    // Ctrl+Z and OK save the table as it was.
    void pastedRowsAreSavedAndUndone()
    {
        open();
        const QByteArray before = readFile(rulePath());
        QGuiApplication::clipboard()->setText(ThreeRows);
        // Grid row 4 is rule 3, the first row after rules 0 to 2, so the three pasted lines land
        // on rules 3 to 5.
        goTo(up(), 4, 1);
        key(up(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(MsgBox::shown().isEmpty()); // rows 3 to 5 were not in use
        QCOMPARE(cell(up(), 4, 8), QStringLiteral("pump"));
        // The second line is N, 32, 1, Y, ...: its fourth field, OnChange, lands in column 4.
        QCOMPARE(cell(up(), 5, 4), QStringLiteral("Y"));
        QCOMPARE(cell(up(), 6, 7), QStringLiteral("120"));
        // The pasted block is selected.
        QCOMPARE(up()->selectedCells().size(), 3 * 8);
        // The current cell moves to the top-left of the pasted block, model index (3, 1).
        QCOMPARE(up()->currentIndex(), up()->model()->index(3, 1));

        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QByteArray expected = before;
        // The saved file is the old one with exactly the three rows added before the closing
        // uplink tag; the attribute order shows how columns 1 to 8 map to Enable, StartByte,
        // NumByte, OnChange, OnCMD, OnTimer, Time and Mnemonic.
        expected.replace("</LoRaWAN_Uplink>",
                         "<row Enable=\"Y\" StartByte=\"30\" NumByte=\"2\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" Time=\"\" Mnemonic=\"pump\"/>"
                         "<row Enable=\"N\" StartByte=\"32\" NumByte=\"1\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"valve\"/>"
                         "<row Enable=\"Y\" StartByte=\"33\" NumByte=\"8\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"120\" Mnemonic=\"flow\"/>"
                         "</LoRaWAN_Uplink>");
        QCOMPARE(readFile(rulePath()), expected);

        // Again, undone before OK: the file is saved as it was.
        open(before);
        goTo(up(), 4, 1);
        key(up(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(up(), 4, 8), QStringLiteral("pump"));
        // One Ctrl+Z undoes the whole three-row paste, since the paste is a single history step.
        key(up(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(up(), 4, 8), QString());
        // Undoing back to the loaded state leaves nothing unsaved, and OK then writes a file equal
        // to the one read.
        QVERIFY(!w->hasUnsavedChanges());
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(readFile(rulePath()), before);
    }

    void pasteTellsWhatWasLeftOut()
    {
        open();
        QGuiApplication::clipboard()->setText(ThreeRows);
        // From grid row 255 only rows 255 and 256 exist, and from column Time only Time and
        // Mnemonic: each of the first two lines keeps 2 of its 8 fields.
        goTo(up(), 255, 7); // two rows fit, from column Time: 2 of 8 fields each
        key(up(), Qt::Key_V, Qt::ControlModifier);
        // Left out: 6 fields of line one, 6 of line two and all 8 of line three, so the message
        // carries 20.
        QCOMPARE(shownTexts(), QStringList{Txt(1289).arg(6 + 6 + 8)});
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Information);
        // The second line lands on grid row 256: its first two fields, N and 32, go into columns 7
        // and 8.
        QCOMPARE(cell(up(), 256, 7), QStringLiteral("N"));
        QCOMPARE(cell(up(), 256, 8), QStringLiteral("32"));
    }

    // One question lists the rows in use first; No pastes nothing.
    void pasteAsksBeforeOverwritingRowsInUse()
    {
        QByteArray five = ThreeRules;
        five.replace("</LoRaWAN_Uplink>", "<row Enable=\"Y\" StartByte=\"20\" NumByte=\"1\"/>"
                                          "<row Enable=\"Y\" StartByte=\"21\" NumByte=\"1\"/></LoRaWAN_Uplink>");
        open(five);
        const TextGrid before = up()->ruleModel()->grid();
        QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\nc\nd\ne\nf\n"));
        // Six lines from grid row 1 cover rules 0 to 5; rules 0 to 4 are in use, so the question
        // names them as one range with an en dash.
        goTo(up(), 1, 8);
        MsgBox::setNextAnswer(QMessageBox::No);
        key(up(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{Txt(1290).arg(QStringLiteral("0\u20134"))});
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Question);
        // Answering No leaves the grid as it was and adds no history step.
        QCOMPARE(up()->ruleModel()->grid(), before);
        QCOMPARE(w->history()->count(), 0);

        // With no answer set this time the paste goes ahead, writing a to f into rows 2 to 7.
        goTo(up(), 2, 8); // rows 1 to 4 in use, 5 and 6 free
        key(up(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(MsgBox::shown().last().text, Txt(1290).arg(QStringLiteral("1\u20134")));
        QCOMPARE(cell(up(), 2, 8), QStringLiteral("a"));
        QCOMPARE(cell(up(), 7, 8), QStringLiteral("f"));

        // Two rows in use are listed one by one.
        MsgBox::clearShown();
        MsgBox::setNextAnswer(QMessageBox::No);
        // Rules 5 and 6 now hold only the mnemonics e and f from the last paste, yet count as in
        // use; two rules are listed with a comma, not as a range.
        goTo(up(), 6, 8);
        key(up(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{Txt(1290).arg(QStringLiteral("5, 6"))});
    }

    void pasteRefusesATextNoCheckBoxTakes()
    {
        open();
        const TextGrid before = up()->ruleModel()->grid();
        QGuiApplication::clipboard()->setText(QStringLiteral("Y\t40\nmaybe\t41\n"));
        goTo(up(), 5, 1);
        key(up(), Qt::Key_V, Qt::ControlModifier);
        // One field no check box can take refuses the whole paste, including the valid first line;
        // the message names rule 5, the rule of the second line from grid row 5.
        QCOMPARE(shownTexts(), QStringList{Txt(1291).arg(QStringLiteral("5"), Txt(1217), QStringLiteral("maybe"))});
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Error);
        QCOMPARE(up()->ruleModel()->grid(), before);
    }

    void copyCutAndClearKeys()
    {
        open();
        RuleTableView* t = up();
        t->setFocus();
        t->selectBlock(1, 2, 2, 4);
        key(t, Qt::Key_C, Qt::ControlModifier);
        // Rows 1 to 2, columns 2 to 4, copy as tab-separated fields with LF after each row;
        // copying leaves the cells as they were.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0\t10\tY\n10\t2\tN\n"));
        QCOMPARE(cell(t, 1, 2), QStringLiteral("0"));

        t->selectBlock(3, 1, 3, 8);
        key(t, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Y\t12\t4\tN\tY\tN\t\tlevel\n"));
        // Expected cells of a cleared grid row 3: column 0 keeps the rule number 2, Enable becomes
        // Y, check boxes N, texts empty.
        const QStringList cleared = {QStringLiteral("2"), "Y", "", "", "N", "N", "N", "", ""};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(cell(t, 3, c), cleared[c]);

        // Delete clears: check boxes unchecked, Enable checked, texts empty.
        t->selectBlock(2, 1, 2, 8);
        key(t, Qt::Key_Delete);
        // Column 0 is skipped because row 2 shows its own rule number, 1, not 2.
        for (int c = 1; c < 9; ++c)
            QCOMPARE(cell(t, 2, c), cleared[c]);
        // The cut row pastes back where it came from.
        t->selectCell(3, 1);
        // Pasting the cut line from grid row 3, column 1 puts every field back in its own column.
        key(t, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(t, 3, 8), QStringLiteral("level"));
        QCOMPARE(cell(t, 3, 5), QStringLiteral("Y"));
    }

    void undoAndRedoRestoreEveryChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("typed cell") << Change::TypedCell;
        QTest::newRow("check box") << Change::CheckBox;
        QTest::newRow("Delete Row") << Change::DeleteRow;
        QTest::newRow("Insert Row") << Change::InsertRow;
        QTest::newRow("Paste Row") << Change::PasteRow;
        QTest::newRow("paste") << Change::Paste;
        QTest::newRow("cut") << Change::Cut;
        QTest::newRow("clear") << Change::Clear;
        QTest::newRow("import") << Change::Import;
    }
    void undoAndRedoRestoreEveryChange()
    {
        QFETCH(Change, change);
        open();
        RuleTableView* t = up();
        // An earlier change in the other table stays through the undo and redo of this one.
        goTo(down(), 1, 4);
        key(down(), Qt::Key_Delete);
        QCOMPARE(w->history()->count(), 1);
        const TextGrid upBefore = t->ruleModel()->grid();
        const TextGrid downBefore = down()->ruleModel()->grid();

        goTo(t, 2, 2);
        switch (change) {
        case Change::TypedCell: {
            key(t, Qt::Key_7);
            // Typing a digit on a current cell opens a line editor inside the viewport; Return
            // commits it.
            auto* editor = t->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor && editor->isVisible());
            key(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor hands its text over queued
            break;
        }
        case Change::CheckBox:
            // Column 5 is OnCMD, a check box cell, which Space toggles.
            t->selectCell(2, 5);
            key(t, Qt::Key_Space);
            break;
        case Change::DeleteRow:
            QTest::mouseClick(w->Btn_Delete_Row, Qt::LeftButton);
            break;
        case Change::InsertRow:
            QTest::mouseClick(w->Btn_Insert_Row, Qt::LeftButton);
            break;
        case Change::PasteRow:
            // Copy Row takes grid row 2, the current row after goTo; Paste Row then writes it over
            // row 3.
            QTest::mouseClick(w->Btn_Copy_Row, Qt::LeftButton);
            t->selectCell(3, 1);
            QTest::mouseClick(w->Btn_Paste_Row, Qt::LeftButton);
            break;
        case Change::Paste:
            QGuiApplication::clipboard()->setText(ThreeRows);
            t->selectCell(2, 1);
            key(t, Qt::Key_V, Qt::ControlModifier);
            break;
        case Change::Cut:
            t->selectBlock(1, 1, 3, 8);
            key(t, Qt::Key_X, Qt::ControlModifier);
            break;
        case Change::Clear:
            t->selectBlock(2, 3, 3, 8);
            key(t, Qt::Key_Delete);
            break;
        case Change::Import: {
            m_chosenPath = m_dir->filePath(QStringLiteral("in.csv"));
            // One uplink and one downlink rule replace both tables; no answer is set, so the
            // import question gets the recorder's answer and the import goes ahead, as the step
            // count below shows.
            writeFile(m_chosenPath, "Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Mnemonic\n"
                                    "Uplink,Y,1,1,Y,N,N,,new\nDownlink,N,2,2,,,,,other\n");
            QTest::mouseClick(w->btnImport, Qt::LeftButton);
            break;
        }
        }
        // Two steps: the downlink delete plus this change, whatever it touched, as one step.
        QCOMPARE(w->history()->count(), 2); // one step, whatever the change
        const TextGrid upAfter = t->ruleModel()->grid();
        const TextGrid downAfter = down()->ruleModel()->grid();
        QVERIFY(upAfter != upBefore || downAfter != downBefore);

        // Each redo key and each undo restores both tables exactly, every cell's text.
        for (const QKeyCombination redo : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
            key(t, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(t->ruleModel()->grid(), upBefore);
            QCOMPARE(down()->ruleModel()->grid(), downBefore);
            // The page and focus are set back to the uplink table so the redo key reaches it
            // whichever widget the change left focused.
            w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Uplink);
            t->setFocus();
            key(t, redo.key(), redo.keyboardModifiers());
            QCOMPARE(t->ruleModel()->grid(), upAfter);
            QCOMPARE(down()->ruleModel()->grid(), downAfter);
        }
        // Back to the file as loaded: nothing is left to save.
        key(w->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        key(w->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w->hasUnsavedChanges());
        QVERIFY(!w->actUndo->isEnabled());
    }

    // The history starts empty each time the window is shown; Cancel discards every change.
    void historyStartsEmptyEachShowing()
    {
        open();
        goTo(up(), 1, 8);
        key(up(), Qt::Key_Delete);
        QVERIFY(w->actUndo->isEnabled());
        // Cancel rejects without a question even with a change pending, and the rule file keeps
        // its loaded bytes.
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        QVERIFY(MsgBox::shown().isEmpty()); // Cancel asks nothing
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(readFile(rulePath()), ThreeRules);
        // Showing again starts with an empty history and the rules from the file, so the deleted
        // mnemonic is back.
        open();
        QCOMPARE(w->history()->count(), 0);
        QVERIFY(!w->actUndo->isEnabled());
        QCOMPARE(cell(up(), 1, 8), QStringLiteral("temp"));
    }

    void contextMenuShowsShortcutsAndGreysOut()
    {
        open();
        QMenu* menu = w->tableMenu;
        QStringList texts;
        QStringList keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            texts << a->text();
            keys << a->shortcut().toString(QKeySequence::PortableText);
            // Each action's shortcut also appears in the context menu.
            QVERIFY(a->isShortcutVisibleInContextMenu());
        }
        QCOMPARE(texts, (QStringList{Txt(1283), Txt(1284), Txt(1285), Txt(1286), Txt(1205), Txt(1204), Txt(1287), Txt(1288)}));
        QCOMPARE(keys, (QStringList{"Ctrl+X", "Ctrl+C", "Ctrl+V", "Del", "Ctrl++", "Ctrl+-", "Ctrl+Z", "Ctrl+Shift+Z"}));
        // Redo has Ctrl+Y as its second shortcut; the first, Ctrl+Shift+Z, is the one the menu
        // shows.
        QCOMPARE(w->actRedo->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_Y));

        // One digit per action in the order cut, copy, paste, clear, insert row, delete row, undo,
        // redo: 1 enabled, 0 disabled.
        auto enabled = [&] {
            QString s;
            for (QAction* a : {w->actCut, w->actCopy, w->actPaste, w->actClear, w->actInsertRow, w->actDeleteRow, w->actUndo, w->actRedo})
                s += a->isEnabled() ? u'1' : u'0';
            return s;
        };
        // Right after showing: a cell is current and selected; the clipboard is empty; no history.
        const QRect r = up()->visualRect(up()->model()->index(1, 8));
        emit up()->customContextMenuRequested(r.center());
        QVERIFY(menu->isVisible());
        // 11011100: a cell is selected, so cut, copy and clear work; paste is off while the
        // clipboard is empty; no history, so undo and redo are off.
        QCOMPARE(enabled(), QStringLiteral("11011100"));
        menu->hide();
        up()->clearSelection();
        // Insert Row and Delete Row stay enabled without a selection.
        QCOMPARE(enabled(), QStringLiteral("00001100")); // nothing selected
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QCOMPARE(enabled(), QStringLiteral("00101100"));
        up()->selectCell(2, 8);
        w->actPaste->trigger();
        QCOMPARE(cell(up(), 2, 8), QStringLiteral("x"));
        // After the paste only redo is off.
        QCOMPARE(enabled(), QStringLiteral("11111110"));
        w->actUndo->trigger();
        QCOMPARE(enabled(), QStringLiteral("11111101"));
        // The map page has no cells to act on.
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Map);
        // On the map page only redo stays enabled: the undone paste is still on the history.
        QCOMPARE(enabled(), QStringLiteral("00000001"));
    }

    void exportAndImportButtons()
    {
        open();
        // The two buttons sit beside the row buttons, whole, inside the window.
        QVERIFY(w->btnExport->geometry().left() > w->Btn_Paste_Row->geometry().right());
        QVERIFY(w->btnImport->geometry().left() > w->btnExport->geometry().right());
        for (QPushButton* b : {w->btnExport, w->btnImport}) {
            QVERIFY(w->rect().contains(b->geometry()));
            QVERIFY(b->width() >= b->sizeHint().width());
        }
        QCOMPARE(w->btnExport->text(), Txt(1255));
        QCOMPARE(w->btnImport->toolTip(), Txt(1258));

        m_chosenPath = m_dir->filePath(QStringLiteral("out.csv"));
        QTest::mouseClick(w->btnExport, Qt::LeftButton);
        QVERIFY(MsgBox::shown().isEmpty());
        // Export writes the same bytes ruleCsvBytes gives for both grids.
        QCOMPARE(readFile(m_chosenPath), ruleCsvBytes(up()->ruleModel()->grid(), down()->ruleModel()->grid()));

        // A file it cannot use: its line and what is wrong; nothing changes.
        const QString bad = m_dir->filePath(QStringLiteral("bad.csv"));
        writeFile(bad, readFile(m_chosenPath) + "Uplink,Y,7,1,N,N,perhaps,,x\r\n");
        m_chosenPath = bad;
        const TextGrid before = up()->ruleModel()->grid();
        QTest::mouseClick(w->btnImport, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{Txt(1156).arg(QDir::toNativeSeparators(bad), "6", "OnTimer", "perhaps")});
        QCOMPARE(up()->ruleModel()->grid(), before);
        QCOMPARE(w->history()->count(), 0);

        // A good file: one question naming what it holds; No changes nothing, Yes replaces both.
        const QString good = m_dir->filePath(QStringLiteral("good.csv"));
        // Semicolons and 1/0 for Y/N are read as well; 1 uplink and 2 downlink rules give the
        // numbers in the question.
        writeFile(good, "Direction;Enable;StartByte;NumByte;OnChange;OnCMD;OnTimer;Time;Mnemonic\n"
                        "Uplink;1;100;4;0;0;1;300;a\nDownlink;1;200;2;;;;;b\nDownlink;0;202;2;;;;;c\n");
        m_chosenPath = good;
        MsgBox::clearShown();
        MsgBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(w->btnImport, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{Txt(1259).arg("1", "2", QDir::toNativeSeparators(good))});
        QCOMPARE(up()->ruleModel()->grid(), before);
        // No answer set: the import replaces both tables, including the disabled downlink rule c.
        QTest::mouseClick(w->btnImport, Qt::LeftButton);
        QCOMPARE(ruleCount(up()->ruleModel()->grid()), 1);
        // Column 6, OnTimer, turns the 1 from the file into Y.
        QCOMPARE(cell(up(), 1, 6), QStringLiteral("Y"));
        QCOMPARE(cell(down(), 2, 4), QStringLiteral("c"));
        QCOMPARE(cell(down(), 2, 1), QStringLiteral("N"));
        // Replacing both tables is one history step.
        QCOMPARE(w->history()->count(), 1);
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(readFile(rulePath()).contains("StartByte=\"202\""));
    }

    // OK refuses a table holding rules below its first blank Start Byte row (Insert Row makes
    // one), naming the rows as column N shows them, and selects the blank row.
    void okRefusesRulesBelowABlankRow()
    {
        open();
        goTo(up(), 2, 8);
        // Insert Row at grid row 2 pushes rules 1 and 2 down to rules 2 and 3, leaving blank rule
        // 1 above them.
        QTest::mouseClick(w->Btn_Insert_Row, Qt::LeftButton);
        MsgBox::clearShown();
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{Txt(1214) + ": " + Txt(1281).arg("1", "2", "3")});
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Error);
        QVERIFY(w->isVisible());
        QCOMPARE(readFile(rulePath()), ThreeRules);
        // OK makes the blank row's Start Byte cell current: model index (1, 2), grid row 2.
        QCOMPARE(up()->currentIndex(), up()->model()->index(1, 2));
        // Exporting would lose them as well.
        m_chosenPath = m_dir->filePath(QStringLiteral("out.csv"));
        MsgBox::clearShown();
        QTest::mouseClick(w->btnExport, Qt::LeftButton);
        QCOMPARE(shownTexts().size(), 1);
        // Export refuses the same tables with one box and creates no file.
        QVERIFY(!QFileInfo::exists(m_chosenPath));
        // The map names them as not saved.
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Map);
        QListWidget* list = w->TS_LoRa_Map->LB_Map_Overlaps;
        QCOMPARE(list->item(0)->text(), Txt(1296).arg(Txt(1262), "2", "3", "1"));
        // The map's first line names the rules that would not be saved and is drawn in the warning
        // colour.
        QCOMPARE(list->item(0)->foreground().color(), ExchangeMapPage::warningColour());

        // Filled, it saves; rows that only hold check boxes below the last rule do not count.
        for (int col : {2, 3}) {
            goTo(up(), 2, col);
            key(up(), Qt::Key_9);
            key(up()->viewport()->findChild<QLineEdit*>(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        // A check box ticked on grid row 9, below the last rule, does not stop OK.
        goTo(up(), 9, 4);
        key(up(), Qt::Key_Space);
        QCOMPARE(cell(up(), 9, 4), QStringLiteral("Y"));
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Map);
        QCOMPARE(list->item(0)->text(), Txt(1266));
        MsgBox::clearShown();
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QVERIFY(MsgBox::shown().isEmpty());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(readFile(rulePath()).contains("Mnemonic=\"level\""));
    }

    void okNamesTheDownlinkTable()
    {
        open();
        goTo(down(), 1, 1);
        // Insert Row at downlink grid row 1 leaves blank rule 0 with rule 1 below it.
        QTest::mouseClick(w->Btn_Insert_Row, Qt::LeftButton);
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Uplink);
        MsgBox::clearShown();
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{Txt(1215) + ": " + Txt(1282).arg("0", "1")});
        // OK shows the downlink page, though the uplink page was current, and makes the blank
        // row's Start Byte cell current.
        QCOMPARE(w->PC_LoRa->currentWidget(), w->TS_LoRa_Downlink);
        QCOMPARE(down()->currentIndex(), down()->model()->index(0, 2));
    }

    void escapeInACellEditorCancelsOnlyThatEdit()
    {
        open();
        goTo(up(), 1, 8);
        key(up(), Qt::Key_A);
        // QPointer becomes null if the editor is deleted when it closes, which the check after
        // Escape allows.
        QPointer<QLineEdit> editor = up()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        // Escape here ends only the cell edit: the cell keeps its text and the window stays open
        // without a question.
        key(editor, Qt::Key_Escape);
        QVERIFY(!editor || !editor->isVisible());
        QCOMPARE(cell(up(), 1, 8), QStringLiteral("temp"));
        QVERIFY(w->isVisible());
        QVERIFY(MsgBox::shown().isEmpty());
        // Without changes a second Escape closes at once.
        key(up(), Qt::Key_Escape);
        QVERIFY(MsgBox::shown().isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<bool>("escape"); // else the title bar's close button
        QTest::newRow("Escape") << true;
        QTest::newRow("title bar") << false;
    }
    void closingWithChangesAsks()
    {
        QFETCH(bool, escape);
        open();
        goTo(up(), 1, 8);
        // Clearing the mnemonic of rule 0 leaves a change to ask about.
        key(up(), Qt::Key_Delete);
        auto close = [&] {
            if (escape)
                key(up(), Qt::Key_Escape);
            else
                w->close();
        };
        // The No answers only the first question.
        MsgBox::setNextAnswer(QMessageBox::No);
        close();
        QCOMPARE(shownTexts(), QStringList{Txt(1292)});
        QVERIFY(w->isVisible());
        QCOMPARE(cell(up(), 1, 8), QString()); // the change is kept
        // This second close is answered Yes: the window closes rejected and the file keeps its
        // loaded bytes.
        close();                               // Yes
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(readFile(rulePath()), ThreeRules);
    }

    void resizesAndFitsTheScreen()
    {
        open();
        // The maximum width above the minimum shows the window can be resized.
        QVERIFY(w->maximumSize().width() > w->minimumSize().width());
        const QRect room = w->screen()->availableGeometry();
        QVERIFY2(w->width() <= room.width() && w->height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(w->width()).arg(w->height()).arg(room.width()).arg(room.height())));
        const QSize table = up()->size();
        w->resize(w->width() + 300, w->height() + 200);
        // QTRY_COMPARE waits until the layout has applied the new size; the table grows by exactly
        // what the window grew.
        QTRY_COMPARE(up()->size(), table + QSize(300, 200));
        // OK and Cancel keep fixed distances from the right edge, while the Import button keeps
        // its place at the top left.
        QCOMPARE(w->Btn_OK->mapTo(w, QPoint()).x(), w->width() - 250);
        QCOMPARE(w->Btn_Cancel->mapTo(w, QPoint()).x(), w->width() - 130);
        QCOMPARE(w->btnImport->geometry(), QRect(616, 76, 110, 28));
        QVERIFY(w->PC_LoRa->geometry().bottom() < w->P_Bottom->geometry().top());
    }

    // After a row button the focus is back on the table cell it acted on.
    void rowButtonsGiveTheFocusBack_data()
    {
        QTest::addColumn<QString>("button");
        for (const char* b : {"Btn_Delete_Row", "Btn_Insert_Row", "Btn_Copy_Row", "Btn_Paste_Row"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void rowButtonsGiveTheFocusBack()
    {
        QFETCH(QString, button);
        open();
        goTo(down(), 1, 1);
        // A copied row is needed first so that Paste Row has something to paste.
        QTest::mouseClick(w->Btn_Copy_Row, Qt::LeftButton);
        goTo(down(), 4, 3);
        auto* b = w->findChild<QPushButton*>(button);
        // Focus is put on the button explicitly, so the test shows the window handing it back to
        // the table.
        b->setFocus();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), down());
        // The current cell stays grid row 4, column 3, on the downlink page.
        QCOMPARE(down()->currentIndex(), down()->model()->index(3, 3));
        QCOMPARE(w->PC_LoRa->currentWidget(), w->TS_LoRa_Downlink);
    }
};

QTEST_MAIN(TestRuleEditing)
#include "test_rule_editing.moc"
