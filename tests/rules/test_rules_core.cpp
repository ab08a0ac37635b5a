// Rule tables without windows: the data check, the rule file, the payload check and the row
// operations.
#include "rules/PayloadCheck.h"
#include "rules/RowOps.h"
#include "rules/RuleCheck.h"
#include "rules/RuleTables.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// A table whose rule rows 1, 2, ... hold the given data cells, '|' between columns.
TextGrid table(RuleKind kind, const QStringList& rows)
{
    // Row 0 of the table is the header and column 0 the rule numbering, so the data cells go from
    // (1,1) on. Cells missing from a short entry keep what makeRuleTable put there.
    TextGrid t = makeRuleTable(kind);
    for (int r = 0; r < rows.size(); ++r) {
        // Qt keeps empty parts when splitting by default, so "Y|0||N" gives an empty Num cell and
        // a trailing "||" gives empty Time and Mnemonic cells.
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            t.at(r + 1, c + 1) = cells[c];
    }
    return t;
}

// Every column is collected, column 0 included. Expected lists therefore start with the number
// column 0 shows, which is one less than the table row: rule row 1 shows "0".
QStringList rowTexts(const TextGrid& t, int r)
{
    QStringList out;
    for (int c = 0; c < t.cols; ++c)
        out << t.at(r, c);
    return out;
}

// The payload text is inserted unchecked, so tests can put words, signs, blanks or numbers beyond
// 64 bits into LoRa_Payload_Size.
QByteArray parGen(const QByteArray& payload)
{
    return "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_Payload_Size>" + payload
           + "</LoRa_Payload_Size></Par_Gen><!--SW_VERSION = 1.000-->";
}

} // namespace

// Qt Test runs each private slot as a test function. A slot with a matching _data slot runs once
// per newRow, fetching that row's columns with QFETCH.
class TestRulesCore : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, so the Txt(n) entries used to build the expected messages hold
    // the default texts.
    void initTestCase() { texts().Fill_Default_Texts(); }

    void dataCheck_data()
    {
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("downlink");
        QTest::addColumn<int>("payload");
        // With 0, checkRuleTables must return no failure. Otherwise this is the text entry its one
        // failure must carry, and row is the 1-based rule row the message names.
        QTest::addColumn<int>("entry"); // 0: passes
        QTest::addColumn<int>("row");

        // Enable|Start|Num|OnChange|OnCMD|OnTimer|Time|Mnemonic  and  Enable|Start|Num|Mnemonic
        const QStringList none;
        // The start byte may go up to 1536 inclusive: 1536 passes and 1537, in rule row 2, fails
        // with 1244.
        QTest::newRow("start 0 and 1536") << QStringList{"Y|0|1|N|N|N||", "Y|1536|1|N|N|N||"} << none << 51 << 0 << 0;
        QTest::newRow("start 1537") << QStringList{"Y|0|1|N|N|N||", "Y|1537|1|N|N|N||"} << none << 51 << 1244 << 2;
        QTest::newRow("start -1") << QStringList{"Y|-1|1|N|N|N||"} << none << 51 << 1244 << 1;
        QTest::newRow("start not a number") << QStringList{"Y|x|1|N|N|N||"} << none << 51 << 1244 << 1;
        // Start bytes are trimmed before parsing, so " 12 " is read as 12.
        QTest::newRow("start with blanks around") << QStringList{"Y| 12 |1|N|N|N||"} << none << 51 << 0 << 0;
        // The Num limit is payload size - 2. With 51, a Num of 49 passes and 50 fails with 1245,
        // whose message ends in the limit 49.
        QTest::newRow("num 0 and payload-2") << QStringList{"Y|0|0|N|N|N||", "Y|0|49|N|N|N||"} << none << 51 << 0 << 0;
        QTest::newRow("num payload-1") << QStringList{"Y|0|50|N|N|N||"} << none << 51 << 1245 << 1;
        QTest::newRow("num empty") << QStringList{"Y|0||N|N|N||"} << none << 51 << 1245 << 1;
        // With payload 0 the limit is -2, so even a Num of 0 fails.
        QTest::newRow("payload 0 fails every enabled rule") << QStringList{"Y|0|0|N|N|N||"} << none << 0 << 1245 << 1;
        // The limit is payload size - 2 in 64 bits: the smallest int does not wrap round to a huge limit.
        QTest::newRow("payload INT_MIN") << QStringList{"Y|0|1000|N|N|N||"} << none << int(INT_MIN) << 1245 << 1;
        // The downlink Num check uses the same 64-bit limit. Here the message ends in -2147483650.
        QTest::newRow("payload INT_MIN, downlink") << none << QStringList{"Y|0|0|"} << int(INT_MIN) << 1248 << 1;
        // Time is checked only for timer rules and must lie in 30..86400, both ends allowed.
        QTest::newRow("time 30 and 86400") << QStringList{"Y|0|1|N|N|Y|30|", "Y|0|1|N|N|Y|86400|"} << none << 51 << 0 << 0;
        QTest::newRow("time 29") << QStringList{"Y|0|1|N|N|Y|29|"} << none << 51 << 1246 << 1;
        QTest::newRow("time 86401") << QStringList{"Y|0|1|N|N|Y|86401|"} << none << 51 << 1246 << 1;
        // OnTimer is trimmed, so " Y " makes the rule a timer rule and its Time of 5 fails.
        QTest::newRow("timer trimmed") << QStringList{"Y|0|1|N|N| Y |5|"} << none << 51 << 1246 << 1;
        // Only "Y" turns the timer on. Rule 1 has the timer off, so its Time of 29 is ignored;
        // rule 2's "y" is no timer either, so its "x" is never parsed.
        QTest::newRow("time ignored without timer") << QStringList{"Y|0|1|Y|Y|N|29|", "Y|0|1|N|N|y|x|"} << none << 51 << 0 << 0;
        // A rule whose Enable is not Y gets none of its cells checked, not even a start of 5000 or
        // a Time of 1.
        QTest::newRow("disabled rule skipped") << QStringList{"N|5000|999|N|N|Y|1|"} << none << 51 << 0 << 0;
        QTest::newRow("lower-case y is not enabled") << QStringList{"y|5000|1|N|N|N||"} << none << 51 << 0 << 0;
        // Enable is trimmed before comparing with "Y", so " Y " enables the rule and its start of
        // 5000 fails.
        QTest::newRow("enable trimmed") << QStringList{" Y |5000|1|N|N|N||"} << none << 51 << 1244 << 1;
        // Rule 2 fails on Num and rule 3 on start; checkRuleTables reports only rule 2's failure.
        QTest::newRow("first failure alone")
            << QStringList{"Y|0|1|N|N|N||", "Y|0|99|N|N|N||", "Y|9999|1|N|N|N||"} << none << 51 << 1245 << 2;
        // This rule breaks the start, Num and Time limits at once; the start check comes first, so
        // 1244 is reported.
        QTest::newRow("start checked before num") << QStringList{"Y|9999|99|N|N|Y|1|"} << none << 51 << 1244 << 1;
        // Uplink rule 2's timer Time of 1 fails (1246) before downlink rule 1's start of 9999 is
        // reached.
        QTest::newRow("uplink before downlink")
            << QStringList{"Y|0|1|N|N|N||", "Y|0|1|N|N|Y|1|"} << QStringList{"Y|9999|1|"} << 51 << 1246 << 2;
        // Downlink failures use their own entries: 1247 for the start and, in the next row, 1248
        // for Num.
        QTest::newRow("downlink start") << none << QStringList{"Y|0|1|", "Y|1537|1|"} << 51 << 1247 << 2;
        QTest::newRow("downlink num") << none << QStringList{"Y|0|50|"} << 51 << 1248 << 1;
        // Uplink rule 4's start is only blanks, which ends that table, so rule 5's 9999 is never
        // checked. The downlink's empty start in rule 1 ends it at once.
        QTest::newRow("blank start ends the table")
            << QStringList{"Y|0|1|N|N|N||", "Y|0|1|N|N|N||", "Y|0|1|N|N|N||", "Y|  |1|N|N|N||", "Y|9999|1|N|N|N||"}
            << QStringList{"Y||1|", "Y|9999|1|"} << 51 << 0 << 0;
    }

    void dataCheck()
    {
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, downlink);
        QFETCH(int, payload);
        QFETCH(int, entry);
        QFETCH(int, row);
        // An empty list leaves the table exactly as makeRuleTable made it.
        const TextGrid up = table(RuleKind::Uplink, uplink);
        const TextGrid down = table(RuleKind::Downlink, downlink);
        const std::optional<CheckFailure> f = checkRuleTables(up, down, payload);
        if (entry == 0) {
            // On an unexpected failure, its message is printed as the test's failure text.
            QVERIFY2(!f, f ? qPrintable(f->message) : "");
            // ruleFailures must agree with checkRuleTables and find nothing either.
            QVERIFY(ruleFailures(up, down, payload).isEmpty());
            return;
        }
        QVERIFY(f);
        QCOMPARE(f->entry, entry);
        // The message is Txt(1243), then the row number, then the failing entry's text. For the
        // two Num entries the limit is appended, computed in qint64, so INT_MIN gives -2147483650
        // rather than a wrapped positive value.
        QString expected = Txt(1243) + QString::number(row) + Txt(entry);
        if (entry == 1245 || entry == 1248)
            expected += QString::number(qint64(payload) - 2);
        QCOMPARE(f->message, expected);
        // The first of all the failures is the one checkRuleTables returns.
        QCOMPARE(ruleFailures(up, down, payload).first().message, expected);
    }

    void allFailuresInCheckOrder()
    {
        // Uplink rule 1 breaks Num (60 > 49), rule 2 is disabled, rule 3 has a negative start and
        // rule 4 a timer Time of 10. Downlink rule 2's Num "x" fails too.
        const TextGrid up = table(RuleKind::Uplink, {"Y|0|60|N|N|N||", "N|9999|1|N|N|N||", "Y|-5|1|N|N|N||", "Y|0|1|N|N|Y|10|"});
        const TextGrid down = table(RuleKind::Downlink, {"Y|0|1|", "Y|0|x|"});
        QList<int> entries;
        for (const CheckFailure& f : ruleFailures(up, down, 51))
            entries << f.entry;
        // Failures come in table row order, uplink rows before downlink rows, not grouped by kind
        // of check: 1245 from row 1 comes before 1244 from row 3.
        QCOMPARE(entries, (QList<int>{1245, 1244, 1246, 1248}));
        // checkRuleTables stops at the first failure, which is ruleFailures' first.
        QCOMPARE(checkRuleTables(up, down, 51)->entry, 1245);
    }

    void ruleIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // ruleInt accepts only an optional sign and ASCII decimal digits after trimming, and gives
        // -1 for anything else. A text of "-1" and a bad text therefore read the same, and both
        // fail the start check.
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("blanks") << "  7 " << 7;
        QTest::newRow("signs") << "-3" << -3;
        QTest::newRow("plus") << "+3" << 3;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign only") << "-" << -1;
        QTest::newRow("hex") << "0x10" << -1;
        QTest::newRow("decimal point") << "1.5" << -1;
        QTest::newRow("inner blank") << "1 2" << -1;
        // A value beyond int range is refused rather than wrapped.
        QTest::newRow("overflow") << "99999999999" << -1;
        // Digits from other scripts are refused, even though they are digits in Unicode.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << -1;
    }
    void ruleIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ruleInt(text), value);
    }

    void payloadSize_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<int>("size");
        // readPayloadSize gives 0 in each failing case: no file, a non-integer, a missing element
        // or broken XML.
        QTest::newRow("no file") << QByteArray() << 0;
        QTest::newRow("value") << parGen("51") << 51;
        QTest::newRow("not an integer") << parGen("fifty") << 0;
        QTest::newRow("element missing") << QByteArray("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen>") << 0;
        QTest::newRow("not well-formed") << QByteArray("<Par_Gen><LoRa_Payload_Size>51</Par_Gen>") << 0;
        // An XML declaration before the root element does not stop the value from being read.
        QTest::newRow("declaration first") << "<?xml version=\"1.0\"?>" + parGen("242") << 242;
    }
    void payloadSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, size);
        // Each data row gets a fresh temporary directory, removed at the end of the function, so
        // "no file" really finds none.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        if (!file.isEmpty())
            writeFile(path, file);
        QCOMPARE(readPayloadSize(path), size);
    }

    void writerFormat()
    {
        // Cells are written as they stand, without trimming or case changes (" Y", "0 ", "n"). The
        // disabled second rule is still written, since its start is not blank.
        const TextGrid up = table(RuleKind::Uplink, {" Y|0 |10|Y|N|N||Temp <&> \"hall\"", "N|5|1|n|N|Y|60|"});
        const TextGrid down = makeRuleTable(RuleKind::Downlink);
        // In attribute values, <, & and the double quote are escaped but > is not. An empty table
        // becomes a self-closing element, and the version comment follows the root. No XML
        // declaration is written.
        QCOMPARE(ruleFileBytes(up, down),
                 QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                            "<row Enable=\" Y\" StartByte=\"0 \" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" "
                            "Time=\"\" Mnemonic=\"Temp &lt;&amp;> &quot;hall&quot;\"/>"
                            "<row Enable=\"N\" StartByte=\"5\" NumByte=\"1\" OnChange=\"n\" OnCMD=\"N\" OnTimer=\"Y\" "
                            "Time=\"60\" Mnemonic=\"\"/>"
                            "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->"));
    }

    void writerStopsAtBlankStartByte()
    {
        const TextGrid up = makeRuleTable(RuleKind::Uplink);
        // Downlink rule 4's start is a single blank, so writing stops there and rule 5 ("e") never
        // reaches the file.
        const TextGrid down = table(RuleKind::Downlink, {"Y|1|1|a", "Y|2|1|b", "Y|3|1|c", "Y| |1|d", "Y|5|1|e"});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QVERIFY(writeRuleFile(path, up, down));
        TextGrid up2 = makeRuleTable(RuleKind::Uplink);
        TextGrid down2 = makeRuleTable(RuleKind::Downlink);
        QVERIFY(readRuleFile(path, up2, down2).problems.isEmpty());
        // Only the three written rules come back.
        QCOMPARE(ruleCount(down2), 3);
        // Rule row 3 shows "2" in its number column and holds the third rule as written.
        QCOMPARE(rowTexts(down2, 3), (QStringList{"2", "Y", "3", "1", "c"}));
        // Rule row 5 comes back with an empty Start and Num and "Y" in the Enable column, like the
        // rows of a fresh table.
        QCOMPARE(rowTexts(down2, 5), (QStringList{"4", "Y", "", "", ""}));
        QCOMPARE(up2, makeRuleTable(RuleKind::Uplink));
        // An uplink table with no rules is still written, as a self-closing element.
        QVERIFY(readFile(path).contains("<LoRaWAN_Uplink/>"));
    }

    void roundTripOfFullTables()
    {
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        const QStringList odd = {QStringLiteral(" lead"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak"),
                                 QStringLiteral("<&'\">"), QString::fromUtf8("Zähler ✓"), QString()};
        // Every row gets a start that is not blank, so all RuleRows rows of both tables are
        // written. Rules that would fail the data check, such as a downlink Num of "x", are
        // written anyway.
        for (int r = 1; r <= RuleRows; ++r) {
            up.at(r, 1) = r % 3 ? QStringLiteral("Y") : QStringLiteral("N");
            up.at(r, 2) = QString::number(r * 6);
            up.at(r, 3) = QString::number(r % 50);
            up.at(r, 4) = QStringLiteral("Y");
            up.at(r, 5) = QStringLiteral("N");
            up.at(r, 6) = r % 2 ? QStringLiteral("Y") : QStringLiteral("N");
            up.at(r, 7) = QString::number(30 + r);
            // Mnemonics cycle through leading blanks, a tab, a line break, markup characters,
            // non-ASCII text and an empty string, so each must survive the file unchanged.
            up.at(r, 8) = odd[r % odd.size()];
            down.at(r, 1) = QStringLiteral("N");
            // Blanks around the number are kept, and the start still counts as not blank.
            down.at(r, 2) = QStringLiteral(" %1 ").arg(r);
            down.at(r, 3) = QStringLiteral("x");
            down.at(r, 4) = odd[(r + 1) % odd.size()];
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QString error;
        // On a failed write, the error text writeRuleFile fills in is printed.
        QVERIFY2(writeRuleFile(path, up, down, &error), qPrintable(error));
        TextGrid up2 = makeRuleTable(RuleKind::Uplink);
        TextGrid down2 = makeRuleTable(RuleKind::Downlink);
        // The read must overwrite what the target already held; in the file, row 7's Mnemonic is
        // odd[1], the tab text.
        up2.at(7, 8) = QStringLiteral("stale");
        const RuleFileLoad load = readRuleFile(path, up2, down2);
        QCOMPARE(load.status, xml::LoadStatus::Ok);
        QVERIFY(load.problems.isEmpty());
        QCOMPARE(up2, up);
        QCOMPARE(down2, down);
        // Writing the tables read back must give the same bytes as the file, so the round trip
        // changes nothing.
        QCOMPARE(ruleFileBytes(up2, down2), readFile(path));
    }

    void readerFallbacks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        // This file puts the downlink before the uplink, has text between rows, and has an element
        // not named row. It also has attributes whose bytes do not decode and an attribute the
        // tables have no column for; the expected rows below show none of these is reported as a
        // problem.
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<LoRaWAN_Set_Access>\n"
                        "  <LoRaWAN_Downlink><row Enable=\"N\" StartByte=\"9\" NumByte=\"2\" Mnemonic=\"down\"/></LoRaWAN_Downlink>\n"
                        "  <LoRaWAN_Uplink>\n"
                        "    text between rows\n"
                        "    <row StartByte=\"1\"/>\n"
                        "    <other Enable=\"\xff\" StartByte=\"2\" OnChange=\"\xfe\" OnCMD=\"Y\" OnTimer=\"\xc3\" Time=\"\x80\" Mnemonic=\"\xff\" Extra=\"z\"/>\n"
                        "  </LoRaWAN_Uplink>\n"
                        "</LoRaWAN_Set_Access>\n");
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        const RuleFileLoad load = readRuleFile(path, up, down);
        QCOMPARE(load.status, xml::LoadStatus::Ok);
        QVERIFY(load.problems.isEmpty());
        // Missing attributes give empty cells (Enable too); undecodable values the fallbacks.
        QCOMPARE(rowTexts(up, 1), (QStringList{"0", "", "1", "", "", "", "", "", ""}));
        // The "other" element still counts as rule 2 and Extra is ignored. The undecodable Enable
        // gives "Y", OnChange and OnTimer give "N", and Time and Mnemonic give empty cells.
        QCOMPARE(rowTexts(up, 2), (QStringList{"1", "Y", "2", "", "N", "Y", "N", "", ""}));
        // Rule row 3 is not in the file and keeps the fresh table's contents.
        QCOMPARE(rowTexts(up, 3), (QStringList{"2", "Y", "", "", "", "", "", "", ""}));
        // The downlink table is read the same way whatever its place in the file.
        QCOMPARE(rowTexts(down, 1), (QStringList{"0", "N", "9", "2", "down"}));
    }

    void badRuleFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem"); // a piece of the one problem reported
        QTest::addColumn<int>("uplinkRules");
        QTest::addColumn<int>("downlinkRules");

        // 300 rows are more than the RuleRows the table holds. Only the first 256 are read, and
        // the problem names the count of 300.
        QByteArray many = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
        for (int i = 0; i < 300; ++i)
            many += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i) + "\"/>";
        many += "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
        QTest::newRow("300 rows") << many << "holds 300 rows" << 256 << 0;
        // The uplink rule is still read when the downlink element is missing.
        QTest::newRow("no downlink")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"1\"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>")
            << "LoRaWAN_Downlink is missing" << 1 << 0;
        // Another root gives no rules at all, and the problem names the first missing table.
        QTest::newRow("other root") << QByteArray("<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>")
                                    << "LoRaWAN_Uplink is missing" << 0 << 0;
        QTest::newRow("not well-formed")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"1\"/>\n<row Enable=\"Y\" StartByte=\"2\"/><row Enable=\"Y\" StartByte=\"3\"")
            << "line 2" << 3 << 0;
    }
    void badRuleFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QFETCH(int, uplinkRules);
        QFETCH(int, downlinkRules);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        writeFile(path, file);
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        const RuleFileLoad load = readRuleFile(path, up, down);
        QVERIFY(!load.problems.isEmpty());
        // The first problem must contain the expected piece and, on the next line, the file's
        // name.
        QVERIFY2(load.problems.first().contains(problem), qPrintable(load.problems.first()));
        QVERIFY2(load.problems.first().contains(QStringLiteral("LoRaWAN_SetAccess.xml")), qPrintable(load.problems.first()));
        QCOMPARE(ruleCount(up), uplinkRules);
        QCOMPARE(ruleCount(down), downlinkRules);
        // The number column's last row still reads "255", whatever the file held.
        QCOMPARE(up.at(RuleRows, 0), QStringLiteral("255"));

        // The file check reports the same problem first, with entry 0.
        const QList<CheckFailure> fails = checkRuleFile(path, dir.filePath(QStringLiteral("ParGen.xml")));
        QVERIFY(!fails.isEmpty());
        QCOMPARE(fails.first().entry, 0);
        QCOMPARE(fails.first().message, load.problems.first());
    }

    void checkRuleFileListsEveryFailure()
    {
        QTemporaryDir dir;
        const QString rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        const QString par = dir.filePath(QStringLiteral("ParGen.xml"));
        // A missing rule file gives no failures.
        QVERIFY(checkRuleFile(rules, par).isEmpty()); // no rule file, no rules
        // Uplink rule 2's Num of 50 is over the limit of 49, and the downlink start of 2000 is
        // over 1536. Unlike checkRuleTables, checkRuleFile lists both.
        writeRuleFile(rules, table(RuleKind::Uplink, {"Y|0|49|N|N|N||", "Y|0|50|N|N|N||"}),
                      table(RuleKind::Downlink, {"Y|2000|1|"}));
        writeFile(par, parGen("51"));
        const QList<CheckFailure> fails = checkRuleFile(rules, par);
        QCOMPARE(fails.size(), 2);
        // The payload size comes from ParGen.xml: 51 - 2 gives the 49 that ends the message.
        QCOMPARE(fails[0].message, Txt(1243) + QStringLiteral("2") + Txt(1245) + QStringLiteral("49"));
        QCOMPARE(fails[1].entry, 1247);
    }

    void payloadCheck_data()
    {
        QTest::addColumn<QByteArray>("parGen"); // empty: no file
        QTest::addColumn<QByteArray>("rules");  // empty: no file
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("named"); // the payload size the second line names
        // Or the rule the second line names: its number as column N shows it, its Num. Byte, the
        // bytes that fit and the payload size, joined by "|"; both empty: no second line.
        QTest::addColumn<QString>("rule");

        // The downlink always holds a 900-byte rule. "fits" still passes, which shows this check
        // looks at uplink rows only.
        auto uplink = [](const QByteArray& rows) {
            return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows
                   + "</LoRaWAN_Uplink><LoRaWAN_Downlink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"900\"/>"
                     "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
        };
        const QByteArray p51 = parGen("51");
        QTest::newRow("no rule file") << QByteArray() << QByteArray() << true << QString() << QString();
        // 49 is exactly 51 - 2, so it fits, and a rule of 0 bytes fits as well.
        QTest::newRow("fits") << p51 << uplink("<row Enable=\"Y\" NumByte=\"49\"/><row Enable=\"Y\" NumByte=\"0\"/>") << true << QString() << QString();
        // The second row is rule 1 in column N. Its 50 bytes are one over the 49 that fit.
        QTest::newRow("one too many") << p51 << uplink("<row Enable=\"Y\" NumByte=\"49\"/><row Enable=\"Y\" NumByte=\"50\"/>") << false << QString() << QStringLiteral("1|50|49|51");
        // A Num that is not a number fails, and the detail shows it as written.
        QTest::newRow("not a number") << p51 << uplink("<row Enable=\"Y\" NumByte=\"ten\"/>") << false << QString() << QStringLiteral("0|ten|49|51");
        QTest::newRow("no NumByte") << p51 << uplink("<row Enable=\"Y\"/>") << false << QString() << QStringLiteral("0||49|51");
        QTest::newRow("disabled ignored") << p51 << uplink("<row Enable=\"N\" NumByte=\"500\"/>") << true << QString() << QString();
        // Unlike the data check, Enable is not trimmed: "y", " Y" and a missing Enable all leave
        // the rule out.
        QTest::newRow("only exact Y") << p51 << uplink("<row Enable=\"y\" NumByte=\"500\"/><row Enable=\" Y\" NumByte=\"500\"/><row NumByte=\"500\"/>") << true << QString() << QString();
        // Only NumByte is looked at; the start and timer cells of this rule would fail the data
        // check.
        QTest::newRow("start and time not looked at") << p51 << uplink("<row Enable=\"Y\" StartByte=\"9999\" NumByte=\"1\" OnTimer=\"Y\" Time=\"1\"/>") << true << QString() << QString();
        // Without ParGen.xml the payload size reads as 0, and even a 0-byte enabled rule fails.
        // The detail shows 0 bytes that fit.
        QTest::newRow("no ParGen.xml") << QByteArray() << uplink("<row Enable=\"Y\" NumByte=\"0\"/>") << false << QString() << QStringLiteral("0|0|0|0");
        // With nothing enabled there is nothing to fail, even at payload size 0.
        QTest::newRow("no ParGen.xml, nothing enabled") << QByteArray() << uplink("<row Enable=\"N\" NumByte=\"0\"/>") << true << QString() << QString();
        QTest::newRow("declaration first") << p51 << "<?xml version=\"1.0\"?>" + uplink("<row Enable=\"Y\" NumByte=\"50\"/>") << false << QString() << QStringLiteral("0|50|49|51");
        // A broken or incomplete rule file fails with no second line in the message.
        QTest::newRow("not well-formed") << p51 << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>") << false << QString() << QString();
        QTest::newRow("no uplink table") << p51 << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>") << false << QString() << QString();

        // Payload sizes the image's one byte cannot hold fail with the value named, whatever
        // the rules; the limit never wraps round.
        const QByteArray rule1000 = uplink("<row Enable=\"Y\" NumByte=\"1000\"/>");
        // Each of these sizes is outside 0..255, so it fails with the value named whatever the
        // rules hold. A rule of 1000 bytes gives no rule line.
        QTest::newRow("INT_MIN, 1000-byte rule") << parGen("-2147483648") << rule1000 << false << "-2147483648" << QString();
        QTest::newRow("INT_MIN + 1") << parGen("-2147483647") << rule1000 << false << "-2147483647" << QString();
        // 300 - 256 gives the 44 a single byte would hold, which would let the 298-byte rule seem
        // to fit.
        QTest::newRow("300 would be stored as 44") << parGen("300") << uplink("<row Enable=\"Y\" NumByte=\"298\"/>") << false << "300" << QString();
        QTest::newRow("256") << parGen("256") << uplink("<row Enable=\"Y\" NumByte=\"0\"/>") << false << "256" << QString();
        // 255 is the largest size accepted, and 253 = 255 - 2 bytes fit.
        QTest::newRow("255 fits") << parGen("255") << uplink("<row Enable=\"Y\" NumByte=\"253\"/>") << true << QString() << QString();
        QTest::newRow("255, one byte more") << parGen("255") << uplink("<row Enable=\"Y\" NumByte=\"254\"/>") << false << QString() << QStringLiteral("0|254|253|255");
        // Here the only rule is disabled, and the size still fails.
        QTest::newRow("-1") << parGen("-1") << uplink("<row Enable=\"N\" NumByte=\"0\"/>") << false << "-1" << QString();
        // The size check fails even when there is no rule file at all.
        QTest::newRow("out of range without a rule file") << parGen("300") << QByteArray() << false << "300" << QString();
        QTest::newRow("INT_MAX") << parGen("2147483647") << rule1000 << false << "2147483647" << QString();
        QTest::newRow("beyond 32 bits") << parGen("4294967347") << rule1000 << false << "4294967347" << QString(); // 2^32 + 51
        // Even a value beyond 64 bits is named exactly as written.
        QTest::newRow("beyond 64 bits") << parGen("18446744073709551667") << rule1000 << false << "18446744073709551667" << QString();
        // Blanks and a plus sign are accepted, as in ruleInt.
        QTest::newRow("sign and blanks") << parGen(" +51 ") << uplink("<row Enable=\"Y\" NumByte=\"49\"/>") << true << QString() << QString();
        // "-0" reads as 0, which is in range; with no enabled rule it passes.
        QTest::newRow("zero") << parGen("-0") << uplink("<row Enable=\"N\" NumByte=\"1\"/>") << true << QString() << QString();
    }
    void payloadCheck()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, rules);
        QFETCH(bool, passes);
        QFETCH(QString, named);
        QFETCH(QString, rule);
        QTemporaryDir dir;
        const QString par = dir.filePath(QStringLiteral("ParGen.xml"));
        const QString rulePath = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        if (!parGen.isEmpty())
            writeFile(par, parGen);
        if (!rules.isEmpty())
            writeFile(rulePath, rules);
        // The result must be the same with and without the detail argument.
        QCOMPARE(Check_Config_LoraWAN(par, rulePath), passes);
        // The marker text checks that the detail is always written: cleared on a pass, replaced on
        // a failure.
        QString detail = QStringLiteral("(left as it was)");
        QCOMPARE(Check_Config_LoraWAN(par, rulePath, &detail), passes);
        const QString message = payloadCheckMessage(detail);
        // The rule column holds the four arguments for Txt(1140): number, Num. Byte, bytes that
        // fit and payload size.
        if (!rule.isEmpty()) { // entry 30, then a line naming the first rule that does not fit
            const QStringList r = rule.split(QLatin1Char('|'));
            QCOMPARE(detail, Txt(1140).arg(r[0], r[1], r[2], r[3]));
            QCOMPARE(message, Txt(30) + QLatin1Char('\n') + detail);
        } else if (named.isEmpty()) {
            QCOMPARE(detail, QString());
            QCOMPARE(message, Txt(30));
        } else { // entry 30, then a line naming the file and the value
            QCOMPARE(message.section(QLatin1Char('\n'), 0, 0), Txt(30));
            const QString second = message.section(QLatin1Char('\n'), 1);
            // The second line starts with the ParGen.xml path, then ": LoRa_Payload_Size ", then
            // the value exactly as written, then a blank.
            QVERIFY2(second.startsWith(par + QStringLiteral(": LoRa_Payload_Size ") + named + QLatin1Char(' ')), qPrintable(second));
            QVERIFY2(second.contains(QStringLiteral("0 to 255")), qPrintable(second));
        }
    }

    // The rules a payload size cannot carry, all of them in file order, numbered as column N
    // numbers them: what the parameter window names when a lower payload size is chosen.
    void uplinkRulesOverAPayloadSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        // A missing file gives no rules.
        QCOMPARE(uplinkRulesOver(path, 51).size(), 0); // no file
        // Rules are numbered by row element only, so the comment takes no number. The disabled
        // 90-byte rule keeps number 2 but is never listed.
        writeFile(path, "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" NumByte=\"49\"/>"
                        "<row Enable=\"Y\" NumByte=\"50\"/><!-- a comment is no rule --><row Enable=\"N\" NumByte=\"90\"/>"
                        "<row Enable=\"Y\" NumByte=\"x\"/><row Enable=\"Y\" NumByte=\"120\"/></LoRaWAN_Uplink>"
                        "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
        QStringList over;
        for (const UplinkRuleOver& r : uplinkRulesOver(path, 51))
            over << QStringLiteral("%1:%2").arg(r.rule).arg(r.numByte);
        // At payload 51, 49 bytes fit: rule 1 (50), rule 3 ("x") and rule 4 (120) are over.
        QCOMPARE(over, (QStringList{"1:50", "3:x", "4:120"}));
        // At 122, 120 bytes fit, so only the non-number remains.
        QCOMPARE(uplinkRulesOver(path, 122).size(), 1); // "x" fits no payload size
    }

    void deleteAndInsertRows()
    {
        const TextGrid start = table(RuleKind::Downlink, {"N|1|1|a", "Y|2|2|b", "N|3|3|c"});
        TextGrid g = start;
        // A mark in the last row shows where deletes and inserts move it.
        g.at(RuleRows, 2) = QStringLiteral("last");

        // Rows below row 1 move up one, while column 0 keeps numbering by position.
        Grid_Delete_Row(g, 1);
        QCOMPARE(rowTexts(g, 1), (QStringList{"0", "Y", "2", "2", "b"}));
        QCOMPARE(rowTexts(g, 2), (QStringList{"1", "N", "3", "3", "c"}));
        // The last row's content has moved to the row before it.
        QCOMPARE(rowTexts(g, RuleRows - 1), (QStringList{"254", "Y", "last", "", ""}));
        // The freed last row is emptied, Enable column included.
        QCOMPARE(rowTexts(g, RuleRows), (QStringList{"255", "", "", "", ""}));

        // Deleting the last row only empties it.
        TextGrid h = g;
        // With no rows below, deleting the last row only empties it and leaves the rest as they
        // were.
        Grid_Delete_Row(h, RuleRows);
        for (int r = 1; r < RuleRows; ++r)
            QCOMPARE(rowTexts(h, r), rowTexts(g, r));
        QCOMPARE(rowTexts(h, RuleRows), (QStringList{"255", "", "", "", ""}));

        // Insert pushes the last row out; the new row is blank, enabled with the first-cell flag.
        g = start;
        g.at(RuleRows, 2) = QStringLiteral("last");
        g.at(RuleRows - 1, 2) = QStringLiteral("before last");
        // Rows from 2 down move one row lower and the new row 2 gets "Y" in its first cell. The
        // row that held "before last" becomes the last one, so "last" is dropped.
        Grid_Insert_Row(g, 2, true);
        QCOMPARE(rowTexts(g, 1), (QStringList{"0", "N", "1", "1", "a"}));
        QCOMPARE(rowTexts(g, 2), (QStringList{"1", "Y", "", "", ""}));
        QCOMPARE(rowTexts(g, 3), (QStringList{"2", "Y", "2", "2", "b"}));
        QCOMPARE(rowTexts(g, RuleRows), (QStringList{"255", "Y", "before last", "", ""}));
        // With the flag false, the new row's first cell is empty.
        Grid_Insert_Row(g, 1, false);
        QCOMPARE(rowTexts(g, 1), (QStringList{"0", "", "", "", ""}));

        // Inserting at the last row only empties it.
        g = start;
        g.at(RuleRows, 2) = QStringLiteral("last");
        // Nothing moves: the last row is emptied and, with the flag true, shows "Y".
        Grid_Insert_Row(g, RuleRows, true);
        QCOMPARE(rowTexts(g, RuleRows), (QStringList{"255", "Y", "", "", ""}));
        QCOMPARE(rowTexts(g, 3), rowTexts(start, 3));

        // Out-of-range rows change nothing.
        g = start;
        // Row 0 is the header and RuleRows + 1 lies past the table, so both calls return without
        // changes.
        Grid_Delete_Row(g, 0);
        Grid_Insert_Row(g, RuleRows + 1, true);
        QCOMPARE(g, start);
    }

    void pasteChecks()
    {
        const TextGrid up = table(RuleKind::Uplink, {"Y|1|2|Y|N|Y|60|first", "Y|||||||"});
        TextGrid down = table(RuleKind::Downlink, {"Y|9|9|keep", "N|||", "Y| | |  ", "N|||x"});
        int asked = 0;
        // The yes callback agrees only to entry 1100, so every question the paste asks must use
        // that entry. Both callbacks count how often they are asked.
        auto yes = [&](int entry) { ++asked; return entry == 1100; };
        auto no = [&](int) { ++asked; return false; };
        RowClipboard clip;

        // A copy flag that is off refuses before anything else.
        QCOMPARE(Grid_Paste_Row(clip, down, 2, false, yes).entry, 1102);

        // An 8-column row does not fit a 4-column table.
        Grid_Copy_Row(clip, up, 1);
        // The copy takes the data columns only, not the number in column 0.
        QCOMPARE(clip.texts, (QStringList{"Y", "1", "2", "Y", "N", "Y", "60", "first"}));
        const TextGrid before = down;
        // Eight texts against four data columns refuse with 1101, before any question is asked or
        // any cell changes.
        const PasteOutcome wrong = Grid_Paste_Row(clip, down, 2, true, yes);
        QCOMPARE(wrong.kind, PasteOutcome::Refused);
        QCOMPARE(wrong.entry, 1101);
        QCOMPARE(down, before);
        QCOMPARE(asked, 0);

        // A row with empty cells still copies one text per column.
        Grid_Copy_Row(clip, down, 2);
        // The empty cells are still copied, so the clipboard keeps one text per column.
        QCOMPARE(clip.texts, (QStringList{"N", "", "", ""}));
        Grid_Copy_Row(clip, down, 1);

        // Rows holding only check-box texts or blanks are not in use: no question.
        QCOMPARE(Grid_Paste_Row(clip, down, 2, true, no).kind, PasteOutcome::Pasted);
        QCOMPARE(Grid_Paste_Row(clip, down, 3, true, no).kind, PasteOutcome::Pasted);
        QCOMPARE(asked, 0);
        // The pasted texts replace all four data cells, and column 0 keeps its number.
        QCOMPARE(rowTexts(down, 3), (QStringList{"2", "Y", "9", "9", "keep"}));

        // A row in use asks; No keeps it, Yes overwrites.
        const TextGrid used = down;
        // Row 4 holds "x", so a question is asked; the "no" answer leaves the table unchanged.
        QCOMPARE(Grid_Paste_Row(clip, down, 4, true, no).kind, PasteOutcome::Declined);
        QCOMPARE(down, used);
        QCOMPARE(Grid_Paste_Row(clip, down, 4, true, yes).kind, PasteOutcome::Pasted);
        // Only the two pastes into row 4 asked.
        QCOMPARE(asked, 2);
        QCOMPARE(rowTexts(down, 4), (QStringList{"3", "Y", "9", "9", "keep"}));
    }

    void checkBoxVariant()
    {
        // Columns: 1 check box, 2 text, 3 check box. Rows 1..4.
        CheckGrid g(5, 4);
        for (int r = 1; r < 5; ++r) {
            g.at(r, 0).text = QString::number(r);
            g.at(r, 1).hasCheck = g.at(r, 3).hasCheck = true;
            g.at(r, 1).checked = r % 2;
            g.at(r, 2).text = QStringLiteral("t%1").arg(r);
            g.at(r, 3).readOnly = r == 2;
        }
        const CheckGrid start = g;

        // Deleting row 2 moves rows 3 and 4 up with their box state, text and read-only flags. Row
        // 2 now holds row 3's checked box and editable column 3.
        CBGrid_Delete_Row(g, 2, true);
        QCOMPARE(g.at(2, 1).checked, true);
        QCOMPARE(g.at(2, 2).text, QStringLiteral("t3"));
        QCOMPARE(g.at(2, 3).readOnly, false);
        QCOMPARE(g.at(3, 2).text, QStringLiteral("t4"));
        // With the flag true, the freed last row has column 1 checked, column 3 unchecked, empty
        // text and every cell read-only. Its number in column 0 stays "4".
        QVERIFY(g.at(4, 1).checked && !g.at(4, 3).checked && g.at(4, 2).text.isEmpty());
        QVERIFY(g.at(4, 1).readOnly && g.at(4, 2).readOnly && g.at(4, 3).readOnly);
        QCOMPARE(g.at(4, 0).text, QStringLiteral("4"));

        g = start;
        // Inserting at row 1 with the flag false gives an unchecked, empty, editable row. The
        // other rows move down, carrying row 2's read-only column 3 to row 3, and row 4 is
        // dropped.
        CBGrid_Insert_Row(g, 1, false);
        QVERIFY(!g.at(1, 1).checked && g.at(1, 2).text.isEmpty() && !g.at(1, 1).readOnly && !g.at(1, 3).readOnly);
        QCOMPARE(g.at(2, 2).text, QStringLiteral("t1"));
        QVERIFY(g.at(3, 3).readOnly);
        QCOMPARE(g.at(4, 2).text, QStringLiteral("t3"));

        // Copy gives Y/N for boxes and marks them; paste sets the boxes from "Y".
        g = start;
        RowClipboard clip;
        CBGrid_Copy_Row(clip, g, 1);
        // Boxes are copied as "Y" or "N", and the markers show which copied texts came from boxes.
        // Column 0 is not copied.
        QCOMPARE(clip.texts, (QStringList{"Y", "t1", "N"}));
        QCOMPARE(clip.checkMarkers, (QList<bool>{true, false, true}));
        int asked = 0;
        auto no = [&](int) { ++asked; return false; };
        // As in the text table, an off copy flag refuses first, with 1102.
        QCOMPARE(CBGrid_Paste_Row(clip, g, 2, false, no).entry, 1102);
        // Unlike the text table, a text of only blanks makes the row count as in use, so the paste
        // asks.
        g.at(2, 2).text = QStringLiteral(" "); // blanks count in this variant
        QCOMPARE(CBGrid_Paste_Row(clip, g, 2, true, no).kind, PasteOutcome::Declined);
        QCOMPARE(asked, 1);
        g.at(2, 2).text.clear();
        // The boxes of rule row 2 are unchecked and its text is empty, so it pastes without a
        // question.
        QCOMPARE(CBGrid_Paste_Row(clip, g, 2, true, no).kind, PasteOutcome::Pasted);
        // A marked text sets its box: "Y" checks column 1 and "N" leaves column 3 unchecked.
        QVERIFY(g.at(2, 1).checked && !g.at(2, 3).checked);
        QCOMPARE(g.at(2, 2).text, QStringLiteral("t1"));

        CheckGrid narrow(3, 2);
        // Three texts do not fit two columns: 1101.
        QCOMPARE(CBGrid_Paste_Row(clip, narrow, 1, true, no).entry, 1101);

        // A text-table copy carries no check-box markers: pasted into this grid, every column
        // takes the text, none sets a box from a mark the earlier copy left behind.
        TextGrid texts(5, 4);
        texts.at(1, 1) = QStringLiteral("Y");
        texts.at(1, 2) = QStringLiteral("u");
        texts.at(1, 3) = QStringLiteral("N");
        Grid_Copy_Row(clip, texts, 1);
        // Copying from a text table clears the markers the earlier box copy left.
        QVERIFY(clip.checkMarkers.isEmpty());
        g = start;
        // Rule row 4 holds "t4", so the paste asks, and this callback agrees.
        QCOMPARE(CBGrid_Paste_Row(clip, g, 4, true, [](int) { return true; }).kind, PasteOutcome::Pasted);
        // Without a marker, column 1 takes "Y" as its text and its box stays as it was.
        QCOMPARE(g.at(4, 1).checked, start.at(4, 1).checked);
        QCOMPARE(g.at(4, 1).text, QStringLiteral("Y"));
        QCOMPARE(g.at(4, 2).text, QStringLiteral("u"));
    }

    void enterJump_data()
    {
        QTest::addColumn<bool>("pref");
        QTest::addColumn<bool>("enter");
        // QPoint holds the column in x and the row in y.
        QTest::addColumn<QPoint>("from"); // (column, row)
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("right") << true << true << QPoint(2, 5) << QPoint(3, 5) << true;
        // Column 8 is the last of nine, so the cursor goes to column 1 of the next row.
        QTest::newRow("next row") << true << true << QPoint(8, 5) << QPoint(1, 6) << true;
        // From the last row, 256 of 257, the cursor goes back to row 1.
        QTest::newRow("wrap to row 1") << true << true << QPoint(8, 256) << QPoint(1, 1) << true;
        // In the header row or the number column the key is consumed but the cursor does not move.
        QTest::newRow("header row") << true << true << QPoint(3, 0) << QPoint(3, 0) << true;
        QTest::newRow("numbering column") << true << true << QPoint(0, 7) << QPoint(0, 7) << true;
        // With the preference off or another key, the key is not consumed and the cursor stays.
        QTest::newRow("preference off") << false << true << QPoint(2, 5) << QPoint(2, 5) << false;
        QTest::newRow("other key") << true << false << QPoint(2, 5) << QPoint(2, 5) << false;
    }
    void enterJump()
    {
        QFETCH(bool, pref);
        QFETCH(bool, enter);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, consumed);
        int row = from.y(), col = from.x();
        // The call is passed 257 rows and 9 columns. It moves row and col in place and returns
        // whether the key was consumed.
        QCOMPARE(Grid_Enter_Jump(row, col, 257, 9, pref, enter), consumed);
        QCOMPARE(QPoint(col, row), to);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestRulesCore)
#include "test_rules_core.moc"
