// The rule tables editor as a user drives it: loading, the data check on OK, saving, the row
// buttons, the Enter jump and the header auto-size.
#include "base/Preferences.h"
#include "base/Project.h"
#include "rules/ExchangeMapPage.h"
#include "rules/LoRaSetAccessWindow.h"
#include "rules/RuleTableView.h"
#include "rules/RuleTables.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// Grid rows run one ahead of model rows, so model row 3 is grid row 4, and rule 0 sits in grid row
// 1. The grid holds the stored cell texts, such as "Y" or "N" for a check box column.
QString cell(RuleTableView* t, int gridRow, int col)
{
    return t->ruleModel()->grid().at(gridRow, col);
}

// Two uplink rules and one downlink rule. The second uplink rule is disabled and has Start Byte
// 5000 and an empty Time, so saving has to carry it through unchanged. The trailing version
// comment is part of the expected file text.
const QByteArray SampleRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                               "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"60\" Mnemonic=\"temp\"/>"
                               "<row Enable=\"N\" StartByte=\"5000\" NumByte=\"1\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"off\"/>"
                               "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                               "<row Enable=\"Y\" StartByte=\"20\" NumByte=\"4\" Mnemonic=\"set\"/>"
                               "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";

} // namespace

class TestRulesWindow : public QObject {
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    // Created fresh in init and deleted in cleanup, so each test starts with empty tables and
    // cleared copy flags.
    TFLoRa_Set_Access* w = nullptr;

    // The rule file path comes from the project set in init, so it lies inside that test's
    // temporary directory.
    QString rulePath() const { return w->project().ruleFile; }
    // Writes a minimal ParGen file holding only the payload size element. The tests use "51",
    // which gives a reported length limit of 49.
    void writeParGen(const QByteArray& payload)
    {
        writeFile(w->project().parGenFile, "<Par_Gen><LoRa_Payload_Size>" + payload + "</LoRa_Payload_Size></Par_Gen>");
    }
    // Shows the window as the main window does (without the modal loop).
    void open()
    {
        // Hiding first turns each call into a fresh show. The tests rely on that show to reload
        // both files, drop unsaved edits and clear the copy flags.
        w->hide();
        // Clearing here leaves only the boxes raised by this load in MsgBox::shown().
        MsgBox::clearShown();
        w->show();
    }
    // Texts of the recorded message boxes in the order they were raised, so a test can compare the
    // whole sequence at once.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const MsgBox::Shown& s : MsgBox::shown())
            out << s.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The expected strings in the tests are built with Txt, so the default texts must be
        // filled before any comparison.
        texts().Fill_Default_Texts();
        MsgBox::setRecording(true);
    }
    void init()
    {
        // Preferences are reset before each test, so jumpField and autoSize start off unless a
        // test turns them on.
        cfr::preferences().setValues({});
        MsgBox::setRecording(true);
        // Each test gets its own directory, so the files written by one test never reach another.
        m_dir = new QTemporaryDir;
        w = new TFLoRa_Set_Access;
        // The project is rooted at the temporary path, and its ruleFile and parGenFile paths point
        // into it.
        w->setProject(cfr::Project::at(QStringLiteral("Plant"), m_dir->path()));
    }
    void cleanup()
    {
        // The object is deleted before the directory it may still write into.
        delete w;
        delete m_dir;
    }

    void newConfigurationShowsBlankEnabledRows()
    {
        open();
        QCOMPARE(shownTexts(), QStringList{Txt(1242)}); // no ParGen.xml: payload size 0
        QCOMPARE(w->MaxPayloadSize, 0);
        QCOMPARE(w->PC_LoRa->currentWidget(), w->TS_LoRa_Uplink);
        for (RuleTableView* t : {w->ACG_LoRa_Uplink, w->ACG_LoRa_Downlink}) {
            QAbstractItemModel* m = t->model();
            // Each table always has 256 rows, and column 0 numbers them from 0 to 255.
            QCOMPARE(m->rowCount(), 256);
            QCOMPARE(m->index(255, 0).data().toString(), QStringLiteral("255"));
            // A blank rule starts enabled but has no Start Byte text.
            QCOMPARE(m->index(0, 1).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
            QCOMPARE(m->index(0, 2).data().toString(), QString());
        }
        QCOMPARE(w->ACG_LoRa_Uplink->model()->columnCount(), 9);
        QCOMPARE(w->ACG_LoRa_Downlink->model()->columnCount(), 5);
        // The last column of each table gets the remaining width: 340 in the 9-column uplink table
        // and 610 in the 5-column downlink table.
        QCOMPARE(w->ACG_LoRa_Uplink->columnWidth(8), 340);
        QCOMPARE(w->ACG_LoRa_Downlink->columnWidth(4), 610);
        QCOMPARE(w->ACG_LoRa_Uplink->model()->headerData(2, Qt::Horizontal).toString(), Txt(1218));
        QCOMPARE(w->ACG_LoRa_Uplink->model()->headerData(7, Qt::Horizontal, Qt::ToolTipRole).toString(), Txt(1231));
        QCOMPARE(w->ACG_LoRa_Downlink->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), Txt(1241));
        QCOMPARE(w->ACG_LoRa_Uplink->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(168, 255, 168));
        QCOMPARE(w->Btn_Paste_Row->toolTip(), Txt(1213));

        // OK saves both tables, empty.
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        // With no rule in use, the saved file holds only self-closing table elements and the
        // version comment.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(readFile(rulePath()),
                 QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->"));
    }

    void modelsPassTheTester()
    {
        writeParGen("51");
        writeFile(rulePath(), SampleRules);
        open();
        QVERIFY(MsgBox::shown().isEmpty());
        for (RuleTableView* t : {w->ACG_LoRa_Uplink, w->ACG_LoRa_Downlink}) {
            // In QtTest mode the tester checks the model's signals and indexes during the edits
            // below and reports any breach as a test failure.
            QAbstractItemModelTester tester(t->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            QAbstractItemModel* m = t->model();
            QVERIFY(m->setData(m->index(3, 2), QStringLiteral("7")));
            QVERIFY(m->setData(m->index(3, 1), Qt::Unchecked, Qt::CheckStateRole));
            // Column 0, the rule number, refuses edits. The next checks show that the grid kept
            // "3" there for model row 3.
            QVERIFY(!m->setData(m->index(3, 0), QStringLiteral("9")));
            // Unchecking the Enable box stores "N" in the grid row that matches model row 3.
            QCOMPARE(cell(t, 4, 1), QStringLiteral("N"));
            QCOMPARE(cell(t, 4, 0), QStringLiteral("3"));
            QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        }
    }

    void okRunsTheDataCheckAndWrites()
    {
        writeParGen("51");
        writeFile(rulePath(), SampleRules);
        open();
        RuleTableView* up = w->ACG_LoRa_Uplink;
        QCOMPARE(cell(up, 1, 8), QStringLiteral("temp"));
        QCOMPARE(cell(w->ACG_LoRa_Downlink, 1, 2), QStringLiteral("20"));

        // Rule N = 0 too long: reported as row 1 with the limit 49; nothing written.
        up->model()->setData(up->model()->index(0, 3), QStringLiteral("50"));
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        // The message numbers the row from 1, so rule 0 appears as "1", followed by the limit 49.
        // The file is left untouched and the window stays open.
        QCOMPARE(shownTexts(), QStringList{Txt(1243) + QStringLiteral("1") + Txt(1245) + QStringLiteral("49")});
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Error);
        QCOMPARE(readFile(rulePath()), SampleRules);
        QVERIFY(w->isVisible());

        // Fixed: written whole; the disabled rule with Start Byte 5000 is kept as it stands.
        up->model()->setData(up->model()->index(0, 3), QStringLiteral("49"));
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QByteArray expected = SampleRules;
        // Only the edited NumByte changes; every other attribute, including the disabled row, is
        // written back byte for byte.
        expected.replace("NumByte=\"10\"", "NumByte=\"49\"");
        QCOMPARE(readFile(rulePath()), expected);
    }

    void cancelWritesNothingAndShowDiscardsEdits()
    {
        writeParGen("51");
        writeFile(rulePath(), SampleRules);
        open();
        QAbstractItemModel* m = w->ACG_LoRa_Uplink->model();
        // The Mnemonic of rule 0 changes from "temp" to "edited" in memory only.
        m->setData(m->index(0, 8), QStringLiteral("edited"));
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(readFile(rulePath()), SampleRules);
        open();
        // The same model object is read again after the second show, which reloaded it from the
        // unchanged file.
        QCOMPARE(m->index(0, 8).data().toString(), QStringLiteral("temp"));
    }

    void badFileIsReportedNotRewritten()
    {
        writeParGen("51");
        // The file has no LoRaWAN_Downlink element. The single uplink row is still expected to
        // load, and the file must stay as it is.
        const QByteArray bad = "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"N\" StartByte=\"3\"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>";
        writeFile(rulePath(), bad);
        open();
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Warning);
        // One warning names the missing element, and loading goes on. Start Byte 3 still shows in
        // rule 0.
        QVERIFY(MsgBox::shown().first().text.contains(QStringLiteral("LoRaWAN_Downlink")));
        QCOMPARE(cell(w->ACG_LoRa_Uplink, 1, 2), QStringLiteral("3"));
        QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        // Cancel after a bad load leaves the broken file exactly as it was.
        QCOMPARE(readFile(rulePath()), bad);
    }

    void failedWriteKeepsTheOldFile()
    {
        writeParGen("51");
        writeFile(rulePath(), SampleRules);
        open();
        QAbstractItemModel* m = w->ACG_LoRa_Uplink->model();
        // All 256 uplink rules get a number, a length and a 60-character mnemonic. That makes the
        // output far larger than the 4096-byte limit set below.
        for (int r = 0; r < 256; ++r) {
            m->setData(m->index(r, 2), QString::number(r));
            m->setData(m->index(r, 3), QStringLiteral("1"));
            m->setData(m->index(r, 8), QString(60, u'x'));
        }
        // The new file (about 30 KB) cannot grow past the size limit of this process.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Past RLIMIT_FSIZE the process would receive SIGXFSZ, which ends it by default. Ignoring
        // the signal turns the oversized write into a failed write call instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered, so the old limit can be put back below without extra
        // rights.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        // The limit and the signal handler are restored right after the save attempt and before
        // the test reads any file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Error);
        // The error names the rule file. The window stays open and the old content survives.
        QVERIFY2(MsgBox::shown().first().text.contains(QStringLiteral("LoRaWAN_SetAccess.xml")), qPrintable(MsgBox::shown().first().text));
        QVERIFY(w->isVisible());
        QCOMPARE(readFile(rulePath()), SampleRules);
        // Only the two files this test wrote remain. Hidden entries are listed too, so a leftover
        // temporary file would raise the count.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
    }

    void rowButtonsActOnTheActivePage()
    {
        writeParGen("51");
        writeFile(rulePath(), SampleRules);
        open();
        RuleTableView* up = w->ACG_LoRa_Uplink;
        RuleTableView* down = w->ACG_LoRa_Downlink;
        // The uplink grid is copied so that later checks can show that row buttons on the downlink
        // page leave the uplink table alone.
        const TextGrid upBefore = up->ruleModel()->grid();

        // Insert on the downlink page at rule 0: a new enabled blank row.
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Downlink);
        down->setCurrentIndex(down->model()->index(0, 2));
        // Inserting at rule 0 pushes the old rule down: Start Byte "20" moves to grid row 2, and
        // its number column is renumbered to "1".
        QTest::mouseClick(w->Btn_Insert_Row, Qt::LeftButton);
        QCOMPARE(cell(down, 1, 1), QStringLiteral("Y"));
        QCOMPARE(cell(down, 1, 2), QString());
        QCOMPARE(cell(down, 2, 2), QStringLiteral("20"));
        QCOMPARE(cell(down, 2, 0), QStringLiteral("1"));
        QCOMPARE(up->ruleModel()->grid(), upBefore);

        // Delete asks first, naming the rule by the number column N shows (1 in table row 2);
        // No keeps it.
        down->setCurrentIndex(down->model()->index(1, 3));
        MsgBox::clearShown();
        MsgBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(w->Btn_Delete_Row, Qt::LeftButton);
        QCOMPARE(MsgBox::shown().size(), 1);
        QCOMPARE(MsgBox::shown().first().kind, MsgBox::Kind::Question);
        // Txt(1249) carries a %d that is filled with the number from column N. Here that is "1",
        // although the row sits in grid row 2.
        QCOMPARE(MsgBox::shown().first().text, QString(Txt(1249)).replace(QStringLiteral("%d"), QStringLiteral("1")));
        QCOMPARE(cell(down, 2, 2), QStringLiteral("20"));
        QTest::mouseClick(w->Btn_Delete_Row, Qt::LeftButton); // Yes
        // After the delete, grid row 2 is blank and the rule with Start Byte "20" is gone.
        QCOMPARE(cell(down, 2, 2), QString());

        // A row copied from the uplink table cannot be pasted into the downlink table.
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Uplink);
        up->setCurrentIndex(up->model()->index(0, 8));
        QTest::mouseClick(w->Btn_Copy_Row, Qt::LeftButton);
        // Copying sets only the flag of the page it was taken from, and that flag decides where a
        // paste is allowed.
        QVERIFY(w->Do_Copy_Uplink && !w->Do_Copy_Downlink);
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Downlink);
        MsgBox::clearShown();
        QTest::mouseClick(w->Btn_Paste_Row, Qt::LeftButton);
        // Pasting into the other table shows Txt(1102) and changes nothing.
        QCOMPARE(shownTexts(), QStringList{Txt(1102)});

        // Into the uplink table: rule 1 is in use, so it asks; No leaves it, Yes overwrites.
        w->PC_LoRa->setCurrentWidget(w->TS_LoRa_Uplink);
        up->setCurrentIndex(up->model()->index(1, 1));
        MsgBox::clearShown();
        MsgBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(w->Btn_Paste_Row, Qt::LeftButton);
        // Model row 1 already holds the "off" rule, so the paste first asks with Txt(1100), and No
        // keeps "off".
        QCOMPARE(shownTexts(), QStringList{Txt(1100)});
        QCOMPARE(cell(up, 2, 8), QStringLiteral("off"));
        MsgBox::setNextAnswer(QMessageBox::Yes);
        QTest::mouseClick(w->Btn_Paste_Row, Qt::LeftButton);
        QCOMPARE(cell(up, 2, 8), QStringLiteral("temp"));
        // The pasted row brings the texts "temp" and so on, but the number column keeps "1". That
        // matches the 8 stored texts for the 9 uplink columns seen below.
        QCOMPARE(cell(up, 2, 0), QStringLiteral("1"));

        // Showing again clears the copy flags though the clipboard still holds the row.
        open();
        QVERIFY(!w->Do_Copy_Uplink);
        // The row clipboard survives the show, but with both flags cleared a paste is refused
        // again with Txt(1102).
        QCOMPARE(w->rowClipboard().texts.size(), 8);
        up->setCurrentIndex(up->model()->index(5, 1));
        MsgBox::clearShown();
        QTest::mouseClick(w->Btn_Paste_Row, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{Txt(1102)});
    }

    void enterJump()
    {
        open();
        RuleTableView* up = w->ACG_LoRa_Uplink;
        QAbstractItemModel* m = up->model();
        up->setFocus();

        // Preference off: Enter moves nothing.
        up->setCurrentIndex(m->index(255, 8));
        // The cursor starts in the last cell, so with the preference on the next Enter has to wrap
        // around.
        QTest::keyClick(up, Qt::Key_Return);
        QCOMPARE(up->currentIndex(), m->index(255, 8));
        QVERIFY(w->isVisible()); // Enter presses no button of the window

        cfr::PreferenceValues on = cfr::prefs();
        on.jumpField = true;
        cfr::preferences().setValues(on);
        QTest::keyClick(up, Qt::Key_Return);
        // From the last cell, Enter wraps to rule 0 and skips the number column: (255,8) goes to
        // (0,1).
        QCOMPARE(up->currentIndex(), m->index(0, 1));
        // Key_Enter on the keypad moves the cursor just like Return.
        QTest::keyClick(up, Qt::Key_Enter);
        QCOMPARE(up->currentIndex(), m->index(0, 2));

        // While a cell is being edited, Enter keeps the text and moves on.
        QTest::keyClick(up, Qt::Key_1);
        auto* editor = up->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClick(editor, Qt::Key_2);
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(cell(up, 1, 2), QStringLiteral("12"));
        // Return in the editor commits "12" to grid row 1 and moves on to column 3.
        QCOMPARE(up->currentIndex(), m->index(0, 3));
    }

    void headerDoubleClickAutoSizes()
    {
        open();
        RuleTableView* up = w->ACG_LoRa_Uplink;
        QAbstractItemModel* m = up->model();
        // A 40-character text of wide letters in column 2 needs far more room than the default
        // width of 80.
        m->setData(m->index(10, 2), QString(40, u'W'));
        QHeaderView* header = up->horizontalHeader();
        // The point lies 30 pixels into section 2, inside its default width of 80, so the double
        // click lands on the section and not on a border.
        const QPoint onHeader(header->sectionViewportPosition(2) + 30, header->height() / 2);

        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
        QCOMPARE(up->columnWidth(2), 80); // preference off

        cfr::PreferenceValues on = cfr::prefs();
        on.autoSize = true;
        cfr::preferences().setValues(on);
        const QRect cellRect = up->visualRect(m->index(0, 2));
        QTest::mouseDClick(up->viewport(), Qt::LeftButton, {}, cellRect.center());
        // With autoSize on, a double click on a data cell still leaves the width at 80, while the
        // same double click on the header then widens the column past 200.
        QCOMPARE(up->columnWidth(2), 80); // a data cell never sizes its column

        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
        QVERIFY2(up->columnWidth(2) > 200, qPrintable(QString::number(up->columnWidth(2))));
    }

    void checkBoxCellsToggleTheirText()
    {
        open();
        RuleTableView* up = w->ACG_LoRa_Uplink;
        // Column 4 is a check box column, and its stored text starts empty for a blank rule.
        const QRect r = up->visualRect(up->model()->index(0, 4));
        QCOMPARE(cell(up, 1, 4), QString());
        QTest::mouseClick(up->viewport(), Qt::LeftButton, {}, r.center());
        // Clicks on the box cycle the text from empty to "Y", then to "N".
        QCOMPARE(cell(up, 1, 4), QStringLiteral("Y"));
        QTest::mouseClick(up->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(cell(up, 1, 4), QStringLiteral("N"));
        // A click near the corner lands in the cell but outside the box, so the text stays "N".
        QTest::mouseClick(up->viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(2, 2));
        QCOMPARE(cell(up, 1, 4), QStringLiteral("N")); // beside the box: no change
        // The space key toggles the current cell, which the clicks above moved to (0,4), from "N"
        // back to "Y".
        QTest::keyClick(up, Qt::Key_Space);
        QCOMPARE(cell(up, 1, 4), QStringLiteral("Y"));
    }

    void mapShowsOverlapsAsTheTablesChange()
    {
        // Uplink rules cover bytes 0 to 9 and 600 to 639. Downlink rule 0 covers 20 to 23,
        // disabled rule 1 covers 20 to 23, and rule 2 covers 22 to 29. So only rules 0 and 2
        // overlap, on bytes 22 and 23.
        writeFile(rulePath(), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                              "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"\"/>"
                              "<row Enable=\"Y\" StartByte=\"600\" NumByte=\"40\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"\"/>"
                              "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                              "<row Enable=\"Y\" StartByte=\"20\" NumByte=\"4\" Mnemonic=\"\"/>"
                              "<row Enable=\"N\" StartByte=\"20\" NumByte=\"4\" Mnemonic=\"off\"/>"
                              "<row Enable=\"Y\" StartByte=\"22\" NumByte=\"8\" Mnemonic=\"\"/>"
                              "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
        writeParGen("51");
        open();
        ExchangeMapPage* page = w->TS_LoRa_Map;
        QCOMPARE(w->PC_LoRa->count(), 3);
        QCOMPARE(w->PC_LoRa->tabText(2), Txt(maptext::PageCaption));
        w->PC_LoRa->setCurrentWidget(page);
        // The map page has no table row, so Delete is disabled while it is shown.
        QVERIFY(!w->Btn_Delete_Row->isEnabled()); // no row to act on here

        // Downlink rules 0 and 2 share bytes 22 and 23; the disabled rule 1 does not count.
        QCOMPARE(page->LB_Map_Overlaps->count(), 1);
        QCOMPARE(page->LB_Map_Overlaps->item(0)->text(),
                 QStringLiteral("Downlink rules 0 and 2 write the same bytes 22 to 23"));
        QCOMPARE(page->LB_Map_Overlaps->item(0)->foreground().color(), ExchangeMapPage::warningColour());
        // isWarned takes grid rows: grid rows 1 and 3 are downlink rules 0 and 2, and the disabled
        // rule in grid row 2 has no bar.
        QVERIFY(page->P_Map->isWarned(RuleKind::Downlink, 1));
        QVERIFY(page->P_Map->isWarned(RuleKind::Downlink, 3));
        QVERIFY(page->P_Map->barRect(RuleKind::Downlink, 2).isEmpty());
        QVERIFY(!page->P_Map->isWarned(RuleKind::Uplink, 1));
        // Bars lie in byte order along the strip.
        QVERIFY(page->P_Map->barRect(RuleKind::Uplink, 1).left() < page->P_Map->barRect(RuleKind::Uplink, 2).left());

        // An edit in the downlink table shows at once.
        RuleTableModel* dm = w->ACG_LoRa_Downlink->ruleModel();
        // Rule 2 now spans 24 to 31, which no longer meets rule 0 at 20 to 23, so the list shows
        // the no-overlap text.
        QVERIFY(dm->setData(dm->index(2, down::StartByte), QStringLiteral("24")));
        QCOMPARE(page->LB_Map_Overlaps->item(0)->text(), Txt(maptext::NoOverlap));
        QVERIFY(!page->P_Map->isWarned(RuleKind::Downlink, 1));
        // Enabling rule 1 brings a new overlap with rule 0.
        QVERIFY(dm->setData(dm->index(1, down::Enable), Qt::Checked, Qt::CheckStateRole));
        // Once enabled, rule 1 spans bytes 20 to 23, exactly like rule 0. That gives one overlap,
        // {0, 1, 20, 23}.
        QCOMPARE(page->overlaps(), (QList<SpanOverlap>{{0, 1, 20, 23}}));

        // A click on the second uplink bar selects that rule on the uplink page.
        const QRect bar = page->P_Map->barRect(RuleKind::Uplink, 2);
        QVERIFY(!bar.isEmpty());
        // A bar click switches to the matching table page and selects that grid row, which enables
        // Delete again.
        QTest::mouseClick(page->P_Map, Qt::LeftButton, {}, bar.center());
        QCOMPARE(w->PC_LoRa->currentWidget(), w->TS_LoRa_Uplink);
        QCOMPARE(w->ACG_LoRa_Uplink->currentGridRow(), 2);
        QVERIFY(w->Btn_Delete_Row->isEnabled());

        // A click on a warned downlink bar selects that rule on the downlink page.
        w->PC_LoRa->setCurrentWidget(page);
        QTest::mouseClick(page->P_Map, Qt::LeftButton, {}, page->P_Map->barRect(RuleKind::Downlink, 3).center());
        QCOMPARE(w->PC_LoRa->currentWidget(), w->TS_LoRa_Downlink);
        QCOMPARE(w->ACG_LoRa_Downlink->currentGridRow(), 3);
    }

    // Each row gives the band and data rate written to ParGen, the timer of the first uplink rule,
    // the expected airtime in ms, and whether the duty and daily figures must be marked.
    void estimateMarksFiguresOverTheLimit_data()
    {
        QTest::addColumn<QByteArray>("band");
        QTest::addColumn<QByteArray>("dataRate");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<QString>("airtime");
        QTest::addColumn<bool>("overDuty");
        QTest::addColumn<bool>("overDaily");
        // 10 bytes: 23 on air. SF12/125: 1482.752 ms, 120 an hour, 4.9 % of the hour.
        QTest::newRow("30 s timer at SF12 in EU868")
            << QByteArray("EU868") << QByteArray("0 -\tLoRa: SF12/125kHz 250 [bit/s]") << QByteArray("30")
            << QStringLiteral("1482.8") << true << true;
        // SF7/125: 61.696 ms, 60 an hour: 0.1 % of the hour, but 88.8 s a day.
        QTest::newRow("60 s timer at SF7 in EU868")
            << QByteArray("EU868") << QByteArray("5 -\tLoRa: SF7/125kHz 5470 [bit/s]") << QByteArray("60")
            << QStringLiteral("61.7") << false << true;
        // At one send every 7200 s there are 12 sends a day at 1482.752 ms, about 17.8 s a day and
        // under 0.1 % of the hour, so neither figure is marked.
        QTest::newRow("2 h timer at SF12 in EU868")
            << QByteArray("EU868") << QByteArray("0 -\tLoRa: SF12/125kHz 250 [bit/s]") << QByteArray("7200")
            << QStringLiteral("1482.8") << false << false;
    }

    void estimateMarksFiguresOverTheLimit()
    {
        QFETCH(QByteArray, band);
        QFETCH(QByteArray, dataRate);
        QFETCH(QByteArray, time);
        QFETCH(QString, airtime);
        QFETCH(bool, overDuty);
        QFETCH(bool, overDaily);
        writeFile(w->project().parGenFile, "<Par_Gen><LoRa_RF_Band>" + band + "</LoRa_RF_Band><LoRa_DataRate>" + dataRate
                                                + "</LoRa_DataRate><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
        // Both rules cover the same 10 bytes, but only the first has On Timer set. The second
        // rule's Time of 30 must not be counted.
        writeFile(rulePath(), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                              "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\""
                                  + time + "\" Mnemonic=\"\"/>"
                              "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"30\" Mnemonic=\"\"/>"
                              "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
        open();
        ExchangeMapPage* page = w->TS_LoRa_Map;
        w->PC_LoRa->setCurrentWidget(page);
        QVERIFY(MsgBox::shown().isEmpty());
        QCOMPARE(page->L_Airtime_Title->text(),
                 Txt(maptext::AirtimeTitle).arg(QString::fromLatin1(band), QString::fromLatin1(dataRate).simplified()));
        QCOMPARE(page->ACG_Airtime->rowCount(), 1); // the rule without On Timer is not counted
        QCOMPARE(page->ACG_Airtime->item(0, 0)->text(), QStringLiteral("0"));
        // Column 3 shows the airtime in ms with one decimal, for example 1482.752 becomes
        // "1482.8".
        QCOMPARE(page->ACG_Airtime->item(0, 3)->text(), airtime);

        // A figure is marked three ways at once: the cfrWarning property, the OverLimit suffix and
        // the warning text colour. Each must match the row's flag, and the label must stay wide
        // enough for its text.
        const std::pair<QLabel*, bool> figures[] = {{page->L_Airtime_Duty, overDuty}, {page->L_Airtime_Daily, overDaily}};
        for (const auto& [label, over] : figures) {
            QCOMPARE(label->property("cfrWarning").toBool(), over);
            QCOMPARE(label->text().endsWith(Txt(maptext::OverLimit)), over);
            QCOMPARE(label->palette().color(QPalette::WindowText) == ExchangeMapPage::warningColour(), over);
            QVERIFY(label->width() >= label->sizeHint().width()); // never cut
        }
        QVERIFY(page->L_Airtime_Duty->text().contains(QStringLiteral("1 % allowed in EU868")));

        // Clearing On Timer in the table takes the rule out of the estimate at once.
        RuleTableModel* um = w->ACG_LoRa_Uplink->ruleModel();
        QVERIFY(um->setData(um->index(0, up::OnTimer), Qt::Unchecked, Qt::CheckStateRole));
        // With no timed rule left, the table empties, the total shows NoTimedUplink and the duty
        // mark clears.
        QCOMPARE(page->ACG_Airtime->rowCount(), 0);
        QCOMPARE(page->L_Airtime_Total->text(), Txt(maptext::NoTimedUplink));
        QVERIFY(!page->L_Airtime_Duty->property("cfrWarning").toBool());
    }

    void estimateWithoutParameterFile()
    {
        // A timed rule exists, but without a ParGen file there is no data rate. So the title shows
        // NoDataRate, no airtime row appears and nothing is marked.
        writeFile(rulePath(), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                              "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"30\" Mnemonic=\"\"/>"
                              "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
        open();
        ExchangeMapPage* page = w->TS_LoRa_Map;
        w->PC_LoRa->setCurrentWidget(page);
        QCOMPARE(page->L_Airtime_Title->text(), Txt(maptext::NoDataRate));
        QCOMPARE(page->ACG_Airtime->rowCount(), 0);
        QVERIFY(!page->L_Airtime_Duty->property("cfrWarning").toBool());
    }
};

QTEST_MAIN(TestRulesWindow)
#include "test_rules_window.moc"
