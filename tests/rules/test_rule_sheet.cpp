// Rule tables as a spreadsheet handles them, without windows: the delimited-text reader that the
// batch command shares, the clipboard's tab-separated text (copy, clear, paste), both tables as
// one CSV file, and the rules that a blank Start Byte row would drop.
#include "base/Csv.h"
#include "rules/RuleCheck.h"
#include "rules/RuleCsv.h"
#include "rules/RuleSheet.h"
#include "rules/RuleTables.h"
#include "rules/RuleTexts.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

// Registers SheetPaste::Kind with the meta-type system, which QTest::addColumn and QFETCH need
// before paste_data and paste can carry it as a data column.
Q_DECLARE_METATYPE(cfr::SheetPaste::Kind)

namespace {

// Each record's fields joined by '|'.
QStringList joined(const QList<CsvRecord>& records)
{
    // Joining fields with '|' lets a whole record be compared as one string; for example the
    // fields "", "" and "x" become "||x".
    QStringList out;
    for (const CsvRecord& r : records)
        out << r.fields.join(u'|');
    return out;
}

// A fresh table with cell edits "row,col=text" (table rows and columns) applied.
TextGrid edited(RuleKind kind, const QStringList& edits, TextGrid t = TextGrid())
{
    // A default TextGrid has no rows, so a caller that passes no base grid gets a fresh table of
    // the kind; paste() passes its starting grid here so that the expected edits are laid over it.
    if (t.rows == 0)
        t = makeRuleTable(kind);
    for (const QString& e : edits) {
        // The split is at the first '=', so the text after it may hold '=' or be empty; "1,7="
        // sets cell (1,7) to an empty string.
        const qsizetype eq = e.indexOf(u'=');
        const QStringList at = e.left(eq).split(u',');
        t.at(at[0].toInt(), at[1].toInt()) = e.mid(eq + 1);
    }
    return t;
}

// A table whose rule rows 1, 2, ... hold the given data cells, '|' between columns.
TextGrid table(RuleKind kind, const QStringList& rows)
{
    // Data cell c of entry r goes to table row r + 1 and column c + 1, so column 0 is never
    // written; "Y|0|4" as the first entry fills cells (1,1), (1,2) and (1,3).
    TextGrid t = makeRuleTable(kind);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            t.at(r + 1, c + 1) = cells[c];
    }
    return t;
}

// Only passed to parseRuleCsv as the file name, and used in the expected messages after
// QDir::toNativeSeparators.
const QString CsvPath = QStringLiteral("/plant/rules.csv");

QString header()
{
    // Nine column names in the order ruleCsvBytes writes them; csvErrors also expects this text
    // inside messages 1151 and 1153.
    return QStringLiteral("Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Mnemonic");
}

} // namespace

class TestRuleSheet : public QObject {
    Q_OBJECT
private slots:
    // The expected messages below are built with Txt(n), so the texts must be filled before any
    // test compares them with what the code under test builds.
    void initTestCase() { texts().Fill_Default_Texts(); }

    // --- the shared reader -------------------------------------------------------------------

    void splitDelimited_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("records");
        // The line each record starts on, counted from 1; a quoted line break inside a record
        // moves the next record's line on by one.
        QTest::addColumn<QList<int>>("lines");
        const QString tab = QStringLiteral("\t");
        QTest::newRow("LF") << "a\tb\nc\td" << tab << QStringList{"a|b", "c|d"} << QList<int>{1, 2};
        // A line end at the end of the text closes the last record and does not add an empty one.
        QTest::newRow("CR LF with a line end at the end") << "a\tb\r\nc\td\r\n" << tab << QStringList{"a|b", "c|d"}
                                                            << QList<int>{1, 2};
        QTest::newRow("CR alone") << "a\rb" << tab << QStringList{"a", "b"} << QList<int>{1, 2};
        // An empty line between records is kept as a record of one empty field.
        QTest::newRow("an empty line inside is a record") << "a\n\nb\n" << tab << QStringList{"a", "", "b"}
                                                          << QList<int>{1, 2, 3};
        QTest::newRow("empty cells") << "\t\tx\n" << tab << QStringList{"||x"} << QList<int>{1};
        QTest::newRow("quoted tab") << "\"a\tb\"\tc\n" << tab << QStringList{"a\tb|c"} << QList<int>{1};
        QTest::newRow("quoted line break, CR LF read as LF")
            << "\"one\r\ntwo\"\tx\nnext" << tab << QStringList{"one\ntwo|x", "next"} << QList<int>{1, 3};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"\n" << tab << QStringList{"say \"hi\""} << QList<int>{1};
        QTest::newRow("quote inside a field is a character") << "5\"\tx\n" << tab << QStringList{"5\"|x"} << QList<int>{1};
        QTest::newRow("comma separated, semicolon quoted") << "\"a;b\",c\n" << "," << QStringList{"a;b|c"} << QList<int>{1};
        // Empty text gives no records, and the call still succeeds.
        QTest::newRow("nothing") << "" << tab << QStringList{} << QList<int>{};
    }
    void splitDelimited()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, records);
        QFETCH(QList<int>, lines);
        QList<CsvRecord> got;
        // Only the first character of the separator column is used.
        QVERIFY(cfr::splitDelimited(text, separator.at(0), got));
        QCOMPARE(joined(got), records);
        QList<int> gotLines;
        for (const CsvRecord& r : got)
            gotLines << r.line;
        QCOMPARE(gotLines, lines);
    }

    void splitDelimitedOpenQuote()
    {
        QList<CsvRecord> got;
        int line = 0;
        QVERIFY(!cfr::splitDelimited(QStringLiteral("a\n\"b\tc\nd"), u'\t', got, true, &line));
        QCOMPARE(line, 2);
        // Without quotes the same text is plain fields.
        QVERIFY(cfr::splitDelimited(QStringLiteral("a\n\"b\tc\nd"), u'\t', got, false));
        QCOMPARE(joined(got), (QStringList{"a", "\"b|c", "d"}));
    }

    void parseCsvErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::newRow("not UTF-8") << QByteArray("a,b\n\xff\xfe\n") << int(CsvTable::Error::NotUtf8) << 0;
        QTest::newRow("only blank lines") << QByteArray("\n  \r\n") << int(CsvTable::Error::Empty) << 0;
        QTest::newRow("separator unclear") << QByteArray("a,b;c\n1,2;3\n") << int(CsvTable::Error::UnclearSeparator) << 1;
        QTest::newRow("quote left open") << QByteArray("h\n1\n\"x\n") << int(CsvTable::Error::OpenQuote) << 3;
    }
    void parseCsvErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, line);
        const CsvTable t = parseCsv(bytes);
        QVERIFY(!t.ok);
        QCOMPARE(int(t.errorKind), kind);
        QCOMPARE(t.errorLine, line);
        QVERIFY(!t.error.isEmpty());
    }

    void parseCsvSkipsMarkAndBlankLines()
    {
        const CsvTable t = parseCsv("\xEF\xBB\xBF\n\nh1;h2\n1;2\n;\n\n3;\"4;5\"\n");
        QVERIFY2(t.ok, qPrintable(t.error));
        QCOMPARE(t.separator, QChar(u';'));
        QCOMPARE(t.header.line, 3);
        QCOMPARE(t.header.fields, (QStringList{"h1", "h2"}));
        QCOMPARE(joined(t.records), (QStringList{"1|2", "3|4;5"}));
        QCOMPARE(t.records.last().line, 7);
    }

    // --- the clipboard's text ----------------------------------------------------------------

    void checkSpellings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("checked"); // 1, 0, or -1 for no check-box text
        // Checked spellings are matched without regard to letter case, and surrounding blanks are
        // ignored, as " X " shows.
        for (const char* t : {"Y", "y", "1", "TRUE", "True", "x", " X "})
            QTest::addRow("checked %s", t) << QString::fromLatin1(t) << 1;
        // Empty or all-blank text reads as unchecked, not as an unknown spelling.
        for (const char* t : {"N", "n", "0", "FALSE", "false", "", "  "})
            QTest::addRow("unchecked '%s'", t) << QString::fromLatin1(t) << 0;
        // Words like "yes", other digits and two letters with a space between are rejected.
        for (const char* t : {"yes", "2", "-", "checked", "Y N"})
            QTest::addRow("not a spelling '%s'", t) << QString::fromLatin1(t) << -1;
    }
    void checkSpellings()
    {
        QFETCH(QString, text);
        QFETCH(int, checked);
        const std::optional<bool> got = readCheckText(text);
        // An empty optional maps to -1, so all three outcomes compare as one int.
        QCOMPARE(got ? int(*got) : -1, checked);
    }

    void paste_data()
    {
        QTest::addColumn<QStringList>("before"); // cell edits of a fresh uplink table
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<SheetPaste::Kind>("kind");
        // Applied over the "before" grid, so cells the paste does not reach must keep their
        // starting text.
        QTest::addColumn<QStringList>("after"); // cell edits on top of before (Ready only)
        // Number of pasted fields that fell outside the table, past column 8 or row 256.
        QTest::addColumn<int>("cut");
        // Rows the paste writes into that already held a non-blank text in a column without a
        // check box.
        QTest::addColumn<QList<int>>("inUse");

        QTest::newRow("rows as a spreadsheet writes them: CR LF, line end at the end")
            << QStringList{} << 1 << 1 << "Y\t0\t4\tY\tN\tN\t\ttemp\r\nn\t4\t2\tN\tN\tY\t60\tflow\r\n" << SheetPaste::Ready
            << QStringList{"1,1=Y", "1,2=0", "1,3=4", "1,4=Y", "1,5=N", "1,6=N", "1,7=", "1,8=temp",
                           "2,1=N", "2,2=4", "2,3=2", "2,4=N", "2,5=N", "2,6=Y", "2,7=60", "2,8=flow"}
            << 0 << QList<int>{};
        QTest::newRow("quoted fields holding a tab and a line break")
            << QStringList{} << 1 << 8 << "\"a\tb\"\n\"two\r\nlines\"\n" << SheetPaste::Ready
            << QStringList{"1,8=a\tb", "2,8=two\nlines"} << 0 << QList<int>{};
        QTest::newRow("check-box spellings in any case")
            << QStringList{} << 1 << 4 << "y\t0\tTRUE\nFALSE\tx\t\n" << SheetPaste::Ready
            << QStringList{"1,4=Y", "1,5=N", "1,6=Y", "2,4=N", "2,5=Y", "2,6=N"} << 0 << QList<int>{};
        QTest::newRow("past the last column")
            << QStringList{} << 1 << 7 << "60\tname\textra\tmore\n" << SheetPaste::Ready
            << QStringList{"1,7=60", "1,8=name"} << 2 << QList<int>{};
        QTest::newRow("past row 256")
            << QStringList{} << 255 << 2 << "1\n2\n3\n4\n" << SheetPaste::Ready << QStringList{"255,2=1", "256,2=2"}
            << 2 << QList<int>{};
        QTest::newRow("past both") << QStringList{} << 256 << 8 << "a\tb\nc\td" << SheetPaste::Ready
                                   << QStringList{"256,8=a"} << 3 << QList<int>{};
        QTest::newRow("one cell, no line end") << QStringList{} << 3 << 2 << "5" << SheetPaste::Ready
                                               << QStringList{"3,2=5"} << 0 << QList<int>{};
        QTest::newRow("column 0 pastes from column 1") << QStringList{} << 2 << 0 << "N\t7" << SheetPaste::Ready
                                                       << QStringList{"2,1=N", "2,2=7"} << 0 << QList<int>{};
        QTest::newRow("empty cells clear") << QStringList{"1,2=9", "1,8=old"} << 1 << 7 << "\t\n" << SheetPaste::Ready
                                           << QStringList{"1,7=", "1,8="} << 0 << QList<int>{1};
        // In use as the row operations judge it: a text in a column without a check box.
        QTest::newRow("rows in use are listed")
            << QStringList{"1,2=0", "2,8=name", "3,4=Y", "4,7= "} << 1 << 8 << "a\nb\nc\nd\n" << SheetPaste::Ready
            << QStringList{"1,8=a", "2,8=b", "3,8=c", "4,8=d"} << 0 << QList<int>{1, 2};
        QTest::newRow("a check-box text it cannot read") << QStringList{"1,2=3"} << 1 << 1 << "Y\t5\nmaybe\t6\n"
                                                         << SheetPaste::BadCheckText << QStringList{} << 0 << QList<int>{};
        QTest::newRow("a field cut off is not judged") << QStringList{} << 1 << 8 << "x\tmaybe" << SheetPaste::Ready
                                                       << QStringList{"1,8=x"} << 1 << QList<int>{};
        QTest::newRow("a quote left open is a character")
            << QStringList{} << 1 << 7 << "\"60\tabc\n" << SheetPaste::Ready << QStringList{"1,7=\"60", "1,8=abc"} << 0
            << QList<int>{};
        QTest::newRow("nothing to paste") << QStringList{} << 1 << 1 << "" << SheetPaste::Nothing << QStringList{} << 0
                                          << QList<int>{};
    }
    void paste()
    {
        QFETCH(QStringList, before);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(SheetPaste::Kind, kind);
        QFETCH(QStringList, after);
        QFETCH(int, cut);
        QFETCH(QList<int>, inUse);
        const TextGrid start = edited(RuleKind::Uplink, before);
        const SheetPaste p = planSheetPaste(start, row, col, text);
        QCOMPARE(p.kind, kind);
        if (kind == SheetPaste::BadCheckText) {
            // Only one data row has this kind, so its expected cell and text are written here
            // rather than as columns.
            QCOMPARE(p.badCell, (GridCell{2, 1}));
            QCOMPARE(p.badText, QStringLiteral("maybe"));
            return;
        }
        if (kind != SheetPaste::Ready)
            return;
        QCOMPARE(p.result, edited(RuleKind::Uplink, after, start));
        QCOMPARE(p.cutCells, cut);
        QCOMPARE(p.rowsInUse, inUse);
        QCOMPARE(p.firstRow, row);
        // A paste asked at column 0 reports column 1 as its first column.
        QCOMPARE(p.firstCol, std::max(col, 1));
    }

    void copyGivesTextThatPastesBack()
    {
        // The second row's Mnemonic holds a tab and quotes, so copying must quote it.
        const TextGrid t = table(RuleKind::Uplink, {"Y|0|4|Y|N|N||temp", "N|10|2|N|Y|Y|60|a\tb \"q\"", "Y|20|1|N|N|N||x"});
        // Cells of rows 1 and 3 in columns 2, 3 and 8: one line per row, one field per column.
        QCOMPARE(cellsAsText(t, {{1, 2}, {1, 3}, {3, 3}, {3, 8}, {1, 0}}), QStringLiteral("0\t4\t\n\t1\tx\n"));
        // Whole rows copied and pasted elsewhere arrive unchanged, quoted texts included.
        QList<GridCell> rows;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c < t.cols; ++c)
                rows.append({r, c});
        const QString text = cellsAsText(t, rows);
        // The copied field is quoted and its inner quotes doubled.
        QVERIFY(text.contains(QStringLiteral("\"a\tb \"\"q\"\"\"")));
        // Pasted at row 10 column 1, the three rows and eight columns end at row 12 and column 8.
        const SheetPaste p = planSheetPaste(t, 10, 1, text);
        QCOMPARE(p.kind, SheetPaste::Ready);
        QCOMPARE(p.lastRow, 12);
        QCOMPARE(p.lastCol, 8);
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < t.cols; ++c)
                QCOMPARE(p.result.at(r + 9, c == 0 ? 0 : c), c == 0 ? QString::number(r + 8) : t.at(r, c));
    }

    void clearGivesNewRowCells()
    {
        TextGrid t = table(RuleKind::Uplink, {"N|5|4|Y|Y|Y|60|name"});
        // Cleared cells take the values a new row has, not blank text in every case.
        cfr::clearCells(t, {{1, 0}, {1, 1}, {1, 2}, {1, 4}, {1, 7}, {1, 8}});
        // The column 0 cell keeps "0", the number row 1 already showed.
        QCOMPARE(t.at(1, 0), QStringLiteral("0"));
        QCOMPARE(t.at(1, 1), QStringLiteral("Y")); // Enable: checked, as in a new row
        QCOMPARE(t.at(1, 2), QString());
        QCOMPARE(t.at(1, 3), QStringLiteral("4")); // not among the cells
        // OnChange, a check box, goes back to unchecked.
        QCOMPARE(t.at(1, 4), QStringLiteral("N"));
        // Column 5 was not among the cells and keeps its "Y".
        QCOMPARE(t.at(1, 5), QStringLiteral("Y"));
        QCOMPARE(t.at(1, 7), QString());
        QCOMPARE(t.at(1, 8), QString());
    }

    // --- the rule list as a CSV file ---------------------------------------------------------

    void csvFormat()
    {
        const TextGrid up = table(RuleKind::Uplink, {"Y|0|10|Y|N|Y|60|temp, \"outside\"", "N| 5|1|N|N|N||"});
        const TextGrid down = table(RuleKind::Downlink, {"Y|20|4|set"});
        QCOMPARE(ruleCsvBytes(up, down),
                 QByteArray("Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Mnemonic\r\n"
                            "Uplink,Y,0,10,Y,N,Y,60,\"temp, \"\"outside\"\"\"\r\n"
                            "Uplink,N,\" 5\",1,N,N,N,,\r\n"
                            "Downlink,Y,20,4,,,,,set\r\n"));
        QCOMPARE(ruleCsvBytes(makeRuleTable(RuleKind::Uplink), makeRuleTable(RuleKind::Downlink)), (header() + "\r\n").toUtf8());
    }

    // A rule file exported and imported again gives the same rule file, byte for byte.
    void csvRoundTripKeepsTheRuleFile()
    {
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        const QStringList mnemonics = {QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("x;y"),
                                       QStringLiteral("two\nlines"), QStringLiteral(" blank ends "),
                                       QStringLiteral("Grüße € \t tab"), QString()};
        // Rows vary by index: row 5 gets "Y", "30", "5", "Y", "N", "Y", "150" and mnemonics[5],
        // the text with accents, the euro sign and a tab.
        for (int r = 1; r <= RuleRows; ++r) {
            const QStringList cells = {r % 3 ? "Y" : "N", QString::number(r * 6), QString::number(r % 40), r % 2 ? "Y" : "N",
                                       "N", r % 5 ? "N" : "Y", r % 5 ? QString() : QString::number(30 * r),
                                       mnemonics[r % mnemonics.size()]};
            for (int c = 1; c <= 8; ++c)
                up.at(r, c) = cells[c - 1];
        }
        // Start and NumByte texts that are not numbers, and a large Start Byte, must come through
        // as written.
        const TextGrid down = table(RuleKind::Downlink, {"Y|20|4|set", "N|x|y|not numbers", "Y|1536|0|"});
        QTemporaryDir dir;
        const QString xmlPath = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QVERIFY(writeRuleFile(xmlPath, up, down));
        // The XML bytes written from the tables are the reference the round trip must reproduce.
        const QByteArray original = readFile(xmlPath);

        TextGrid upRead = makeRuleTable(RuleKind::Uplink);
        TextGrid downRead = makeRuleTable(RuleKind::Downlink);
        // The CSV is written from what readRuleFile loads, the same tables an editor would hold.
        QVERIFY(readRuleFile(xmlPath, upRead, downRead).problems.isEmpty());
        const QString csvPath = dir.filePath(QStringLiteral("rules.csv"));
        QString error;
        QVERIFY2(writeRuleCsv(csvPath, upRead, downRead, &error), qPrintable(error));
        const RuleCsvRead back = readRuleCsv(csvPath);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.uplinkRules, RuleRows);
        QCOMPARE(back.downlinkRules, 3);
        // Writing the XML again from the CSV's tables must give the very same bytes.
        QCOMPARE(ruleFileBytes(back.uplink, back.downlink), original);
    }

    void csvReadsWhatSpreadsheetsWrite()
    {
        // Semicolons, a byte-order mark, columns in another order and letter case, blank lines,
        // check-box spellings.
        const QByteArray bytes = "\xEF\xBB\xBF"
                                 "mnemonic;DIRECTION;enable;StartByte;NumByte;OnChange;OnCMD;OnTimer;Time\r\n"
                                 "flow;uplink;1;0;4;x;;TRUE;60\r\n"
                                 ";;;;;;;;\r\n"
                                 "\r\n"
                                 "\"set; now\";Downlink;false;20;2;;;;\r\n"
                                 "level;Uplink;n;4;2;0;1;false;\r\n";
        // Each direction's rules fill its table from row 1 in file order; the row of empty fields
        // and the blank line are skipped.
        const RuleCsvRead r = parseRuleCsv(bytes, CsvPath);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.uplinkRules, 2);
        QCOMPARE(r.downlinkRules, 1);
        QCOMPARE(r.uplink, table(RuleKind::Uplink, {"Y|0|4|Y|N|Y|60|flow", "N|4|2|N|Y|N||level"}));
        QCOMPARE(r.downlink, table(RuleKind::Downlink, {"N|20|2|set; now"}));
    }

    void csvErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Messages name the file with the platform's native separators.
        const QString f = QDir::toNativeSeparators(CsvPath);
        const QByteArray h = header().toUtf8() + "\n";
        QTest::newRow("not UTF-8") << QByteArray(h + "Uplink,Y,0,1,N,N,N,,\xe9t\xe9\n") << Txt(1150).arg(f);
        QTest::newRow("empty") << QByteArray("\n\n") << Txt(1151).arg(f, header());
        QTest::newRow("a column missing") << QByteArray("Direction,Enable,StartByte,NumByte\nUplink,Y,0,1\n")
                                          << Txt(1153).arg(f, "1", header());
        QTest::newRow("a column twice") << QByteArray("Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Time\n")
                                        << Txt(1153).arg(f, "1", header());
        QTest::newRow("separator unclear") << QByteArray("Direction,Enable;StartByte\n") << Txt(1153).arg(f, "1", header());
        QTest::newRow("too few fields") << QByteArray(h + "Uplink,Y,0,1,N,N,N,,a\nUplink,Y,0,1,N,N,N,\n")
                                        << Txt(1154).arg(f, "3", "8", "9");
        QTest::newRow("unknown direction") << QByteArray(h + "Sideways,Y,0,1,N,N,N,,\n") << Txt(1155).arg(f, "2", "Sideways");
        QTest::newRow("check box") << QByteArray(h + "Uplink,Y,0,1,N,N,maybe,,\n") << Txt(1156).arg(f, "2", "OnTimer", "maybe");
        // A Start Byte of only a blank counts as missing.
        QTest::newRow("no Start Byte") << QByteArray(h + "Downlink,Y, ,1,,,,,\n") << Txt(1157).arg(f, "2");
        QTest::newRow("downlink with an uplink field") << QByteArray(h + "\nDownlink,Y,0,1,N,,,,\n") << Txt(1158).arg(f, "3");
        QTest::newRow("quote left open") << QByteArray(h + "Uplink,Y,0,1,N,N,N,,\"open\n") << Txt(1152).arg(f, "2");
        QByteArray many = h;
        for (int i = 0; i <= RuleRows; ++i)
            many += "Uplink,Y," + QByteArray::number(i) + ",1,N,N,N,,\nDownlink,Y,0,1,,,,,\n";
        QTest::newRow("257 uplink rules") << many << Txt(1159).arg(f, QString::number(2 + 2 * RuleRows), "Uplink", "256");
    }
    void csvErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const RuleCsvRead r = parseRuleCsv(bytes, CsvPath);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
    }

    void csvFilesThatCannotBeRead()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.csv"));
        // A file that does not exist gives message 1298 with its native path.
        QCOMPARE(readRuleCsv(missing).error, Txt(1298).arg(QDir::toNativeSeparators(missing)));
        // A named pipe is refused at once, naming it (a read would block).
        const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
        // mkfifo makes a named pipe with owner read and write only; the test needs it to exist
        // before readRuleCsv is called.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const RuleCsvRead r = readRuleCsv(fifo);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QDir::toNativeSeparators(fifo)), qPrintable(r.error));
        // A file that cannot be written names itself and leaves nothing behind.
        QString error;
        const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/rules.csv"));
        // The folders "no/such" do not exist, so the write fails and fills the error text.
        QVERIFY(!writeRuleCsv(inMissingFolder, makeRuleTable(RuleKind::Uplink), makeRuleTable(RuleKind::Downlink), &error));
        QVERIFY2(error.contains(QStringLiteral("rules.csv")), qPrintable(error));
    }

    // --- rules a blank Start Byte row cuts off ------------------------------------------------

    void lostRules_data()
    {
        QTest::addColumn<QStringList>("rows"); // uplink data cells, '|' between columns
        // Message 1281 covers several lost rows, 1282 one, each after the uplink table's name; the
        // numbers in them count rows from 0.
        QTest::addColumn<QString>("message");  // empty: nothing is lost
        const QString up = Txt(1214) + QStringLiteral(": ");
        QTest::newRow("no gap") << QStringList{"Y|0|1", "Y|1|1"} << QString();
        QTest::newRow("blank row with rules below")
            << QStringList{"Y|0|1", "Y||", "Y|2|1", "Y|3|1", "N|4|1"} << up + Txt(1281).arg("1", "2", "4");
        QTest::newRow("one rule below") << QStringList{"Y||", "Y|2|1"} << up + Txt(1282).arg("0", "1");
        // Row 2 has only a Mnemonic, yet it still counts as a rule that is lost.
        QTest::newRow("a mnemonic alone counts") << QStringList{"Y|0|1", "Y||", "Y||||||x"} << up + Txt(1282).arg("1", "2");
        QTest::newRow("empty rows below the last rule do not count")
            << QStringList{"Y|0|1", "Y||", "N|||Y|Y|Y| |"} << QString();
        QTest::newRow("the first gap, up to the last rule")
            << QStringList{"Y|0|1", "Y||", "Y|2|1", "Y||", "Y||", "Y|5|1"} << up + Txt(1281).arg("1", "2", "5");
        QStringList full;
        for (int r = 0; r < RuleRows; ++r)
            full << QStringLiteral("Y|%1|1").arg(r);
        QTest::newRow("all 256 rows") << full << QString();
        QStringList last(RuleRows - 1, QStringLiteral("Y||"));
        last << QStringLiteral("Y|9|1");
        // 255 blank rows come before the single rule, so blank row 0 cuts off row 255.
        QTest::newRow("only the last row") << last << up + Txt(1282).arg("0", "255");
    }
    void lostRules()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        const TextGrid t = table(RuleKind::Uplink, rows);
        const TextGrid empty = makeRuleTable(RuleKind::Downlink);
        const QList<CheckFailure> got = lostRuleFailures(t, empty);
        if (message.isEmpty()) {
            // With nothing lost, lostRules must agree that the table loses no rule.
            QVERIFY(!cfr::lostRules(t));
            QVERIFY(got.isEmpty());
            return;
        }
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().message, message);
        // The plural message is told from the singular by its " rows " text and must carry entry
        // 1281.
        QCOMPARE(got.first().entry, message.contains(QStringLiteral(" rows ")) ? 1281 : 1282);
    }

    // The command line's check reads the rule file as the editor does and names lost rules of
    // both tables before the failing rules.
    void checkRuleFileNamesLostRules()
    {
        QTemporaryDir dir;
        const QString rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        const QString parGen = dir.filePath(QStringLiteral("ParGen.xml"));
        // The ParGen file gives a payload size of 51 bytes, read alongside the rule file by
        // checkRuleFile.
        writeFile(parGen, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
        writeFile(rules, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                         "<row Enable=\"Y\" StartByte=\"9999\" NumByte=\"1\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"\"/>"
                         "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                         "<row Enable=\"Y\" StartByte=\"\" NumByte=\"\" Mnemonic=\"\"/>"
                         "<row Enable=\"Y\" StartByte=\"4\" NumByte=\"1\" Mnemonic=\"a\"/>"
                         "<row Enable=\"Y\" StartByte=\"5\" NumByte=\"1\" Mnemonic=\"b\"/>"
                         "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
        const QList<CheckFailure> f = checkRuleFile(rules, parGen);
        QCOMPARE(f.size(), 2);
        // The downlink table's name (1215) prefixes the lost-rules message, which comes first
        // although the failing rule is an uplink one.
        QCOMPARE(f[0].message, Txt(1215) + QStringLiteral(": ") + Txt(1281).arg("0", "1", "2"));
        QCOMPARE(f[1].entry, 1244);
    }
};

// Runs the tests with a core application and no windowing system.
QTEST_GUILESS_MAIN(TestRuleSheet)
#include "test_rule_sheet.moc"
