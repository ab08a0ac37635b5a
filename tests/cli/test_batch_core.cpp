// The batch command's parts that touch no file: the unit list read into the units to
// provision, and the list written for the network server.
#include "cli/NetworkServerList.h"
#include "cli/UnitList.h"
#include "params/LoRaBands.h"
#include "text/TextTable.h"

#include <QTest>

using namespace cfr;
using namespace cfr::cli;

// Declared as a metatype so that QList<Unit> can serve as a QTest data column in
// networkServerList_data.
Q_DECLARE_METATYPE(cfr::cli::Unit)

namespace {

// The batch fixtures' template: ABP in EU868, 192.168.10.1, keys of zeros.
ParGen templateValues()
{
    // The template is loaded from disk on every call, so each plan and each expected value starts
    // from an unmodified copy.
    const ParGenLoad load = loadParGen(QStringLiteral(CFR_TEST_DATA "/fixtures/batch/template/ParGen.xml"));
    return load.values;
}

// Each row as the command reports it: "line: name: refusal" per refusal (no name part when the
// row has none), or "line: name: accepted".
QStringList describe(const UnitList& list)
{
    QStringList out;
    for (const UnitRow& row : list.rows) {
        const QString where = QStringLiteral("%1: ").arg(row.line) + (row.unit.name.isEmpty() ? QString() : row.unit.name + QStringLiteral(": "));
        if (row.accepted())
            out << where + QStringLiteral("accepted");
        // A row with several refusals produces one line per refusal, each with the same prefix, in
        // the order planUnits recorded them.
        for (const QString& why : row.refusals)
            out << where + why;
    }
    return out;
}

// Keys that can be told apart: the n-th call gives n right-aligned in 'C's.
struct CountingKeys {
    int calls = 0;
    // For 32 digits the first call gives 31 'C's followed by "1". 'C' is itself a hex digit, so
    // the generated keys pass the hex checks while still showing the order in which they were
    // made.
    QString operator()(int digits) { return QString::number(++calls).rightJustified(digits, QLatin1Char('C')); }
};

// The fixed outDir "/out" shows up in the existing-folder refusals, and force is passed straight
// through to the context.
UnitList plan(const QByteArray& csv, const QStringList& taken = {}, bool force = false)
{
    UnitListContext context;
    context.templateValues = templateValues();
    context.outDir = QStringLiteral("/out");
    context.force = force;
    // The lambda captures taken by value, so the context keeps its own copy after this function
    // returns.
    context.taken = [taken](const QString& name) { return taken.contains(name); };
    // A fresh CountingKeys is copied into each context, so every plan numbers its keys from 1.
    context.randomHex = CountingKeys();
    return planUnits(parseCsv(csv), context);
}

// Every unit carries the same fixed keys; only the name, activation method and DevEUI differ,
// which lets the expected rows show which keys each activation method puts on the list.
Unit unit(const QString& name, const QString& activation, const QString& devEui)
{
    Unit u;
    u.name = name;
    u.values.LoRa_DevEUI = devEui;
    u.values.LoRa_Activation_Method = activation;
    u.values.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    u.values.LoRa_Device_Address = QStringLiteral("26011B01");
    u.values.LoRa_Network_Session_Key = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
    u.values.LoRa_Application_Session_Key = QStringLiteral("1112131415161718191A1B1C1D1E1F20");
    u.values.LoRa_Application_Key = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");
    return u;
}

// The network server list's header: seven column names separated by semicolons, ending in CRLF.
const QString Header = QStringLiteral("dev_eui;join_eui;name;app_key;dev_addr;app_s_key;f_nwk_s_int_key\r\n");

} // namespace

class TestBatchCore : public QObject {
    Q_OBJECT
private slots:
    // Loads the default texts, so the Txt(n) calls in the expected messages match what planUnits
    // reports.
    void initTestCase() { texts().Fill_Default_Texts(); }

    // Which rows are provisioned and why the others are refused.
    void unitRows_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("taken"); // entries OUT_DIR holds already
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;

        QTest::newRow("names only") << QByteArray("name\nunit-1\nunit-2\n") << none << false
                                    << QStringList{"2: unit-1: accepted", "3: unit-2: accepted"};
        // The header is matched after trimming and without regard to case, and the semicolon on
        // its line is taken as the separator.
        QTest::newRow("header in any case, with blanks; semicolons")
            << QByteArray(" Name ; IP \nunit-1;10.0.0.1\n") << none << false << QStringList{"2: unit-1: accepted"};
        QTest::newRow("fewer fields than the header")
            << QByteArray("name,ip,devaddr\nunit-1\n") << none << false << QStringList{"2: unit-1: accepted"};
        QTest::newRow("line numbers across quoted line breaks and blank rows")
            << QByteArray("name,generate\nunit-1,\"nwkskey\nappskey\"\n\nunit-2,\n") << none << false
            << QStringList{"2: unit-1: accepted", "5: unit-2: accepted"};

        // Names.
        QTest::newRow("same name in another case")
            << QByteArray("name\nunit-1\nUNIT-1\nUnit-1\n") << none << false
            << QStringList{"2: unit-1: accepted", "3: UNIT-1: the name is already used on line 2",
                           "4: Unit-1: the name is already used on line 2"};
        // Names that differ only in how a letter is composed, or in case beyond ASCII, are one name.
        QTest::newRow("same name, composed and decomposed")
            << QByteArray("name\ncaf\xC3\xA9\ncafe\xCC\x81\n") << none << false
            << QStringList{QString::fromUtf8("2: caf\u00E9: accepted"), QString::fromUtf8("3: cafe\u0301: the name is already used on line 2")};
        // Case folding, not lower-casing: final sigma and sigma are one letter.
        QTest::newRow("same name, case beyond ASCII")
            << QString::fromUtf8("name\n\u00C9COLE\n\u00E9cole\n\u039F\u0394\u039F\u03A3\n\u03BF\u03B4\u03BF\u03C2\n").toUtf8() << none << false
            << QStringList{QString::fromUtf8("2: \u00C9COLE: accepted"), QString::fromUtf8("3: \u00E9cole: the name is already used on line 2"),
                           QString::fromUtf8("4: \u039F\u0394\u039F\u03A3: accepted"),
                           QString::fromUtf8("5: \u03BF\u03B4\u03BF\u03C2: the name is already used on line 4")};
        // "E" followed by a combining acute accent, then "té", and "éTÉ" become one name once
        // normalized and case-folded.
        QTest::newRow("decomposed in another case")
            << QByteArray("name\nE\xCC\x81t\xC3\xA9\n\xC3\xA9T\xC3\x89\n") << none << false
            << QStringList{QString::fromUtf8("2: E\u0301t\u00E9: accepted"), QString::fromUtf8("3: \u00E9T\u00C9: the name is already used on line 2")};
        // A leading =, +, - or @ is a formula in a spreadsheet and an option on a command line;
        // anywhere else it is harmless.
        const QString formula = Txt(105) + " (a name beginning with \"%1\" is a formula in a spreadsheet and an option on a command line)";
        // Row 6 is quoted; the check applies to the unquoted value =HYPERLINK("x"). unit=1 and a@b
        // pass because the sign is not their first character.
        QTest::newRow("formula and option starts")
            << QByteArray("name\n=1+1\n+1\n-rf\n@SUM(A1)\n\"=HYPERLINK(\"\"x\"\")\"\nunit=1\nunit-1\na@b\n") << none << false
            << QStringList{"2: =1+1: " + formula.arg("="), "3: +1: " + formula.arg("+"), "4: -rf: " + formula.arg("-"),
                           "5: @SUM(A1): " + formula.arg("@"), "6: =HYPERLINK(\"x\"): " + formula.arg("="),
                           "7: unit=1: accepted", "8: unit-1: accepted", "9: a@b: accepted"};
        // The formula refusal holds even when force would otherwise let the row replace the
        // existing entry.
        QTest::newRow("formula start even with force on an existing entry")
            << QByteArray("name\n-x\n") << QStringList{"-x"} << true << QStringList{"2: -x: " + formula.arg("-")};
        // One DevEUI per converter, whatever the case it is written in.
        QTest::newRow("DevEUI used by an earlier row")
            << QByteArray("name,deveui\nunit-1,0004A30B001C0001\nunit-2,0004a30b001c0001\nunit-3,\nunit-4,\nunit-5,0004A30B001C0002\n"
                          "unit-6,0004A30B001C0002\n") << none << false
            << QStringList{"2: unit-1: accepted", "3: unit-2: the DevEUI 0004A30B001C0001 is already used on line 2",
                           "4: unit-3: accepted", "5: unit-4: accepted", "6: unit-5: accepted",
                           "7: unit-6: the DevEUI 0004A30B001C0002 is already used on line 6"};
        // The row that first gave a DevEUI keeps it even when refused for something else, so
        // that fixing that row never makes a later one a duplicate.
        QTest::newRow("DevEUI of a row refused for its values")
            << QByteArray("name,ip,deveui\nunit-1,10.0.0,0004A30B001C0001\nunit-2,,0004A30B001C0001\n") << none << false
            << QStringList{"2: unit-1: Error EtherNet/IP!! IP Address \"10.0.0\" must be four numbers between 0 and 255 joined by dots",
                           "3: unit-2: the DevEUI 0004A30B001C0001 is already used on line 2"};
        QTest::newRow("2000 rows, one DevEUI") << [] {
            QByteArray csv = "name,deveui\n";
            for (int i = 1; i <= 2000; ++i)
                csv += "unit-" + QByteArray::number(i) + ",0004A30B001C0001\n";
            return csv;
        }() << none << false << [] {
            QStringList out{"2: unit-1: accepted"};
            for (int i = 2; i <= 2000; ++i)
                out << QStringLiteral("%1: unit-%2: the DevEUI 0004A30B001C0001 is already used on line 2").arg(QString::number(i + 1), QString::number(i));
            return out;
        }();
        // A row refused for its values still holds its name.
        QTest::newRow("refused row keeps its name")
            << QByteArray("name,ip\nunit-1,10.0.0\nunit-1,10.0.0.1\n") << none << false
            << QStringList{"2: unit-1: Error EtherNet/IP!! IP Address \"10.0.0\" must be four numbers between 0 and 255 joined by dots",
                           "3: unit-1: the name is already used on line 2"};
        // A row refused for its name does not.
        QTest::newRow("bad name holds nothing")
            << QByteArray("name\n.\n..\n.\n") << none << false
            << QStringList{"2: .: " + Txt(105), "3: ..: " + Txt(105), "4: .: " + Txt(105)};
        // A name holding '/' or '\' is refused with the same text as "." and "..".
        QTest::newRow("path in the name") << QByteArray("name\n../escape\na\\b\n") << none << false
                                          << QStringList{"2: ../escape: " + Txt(105), "3: a\\b: " + Txt(105)};
        // An empty name leaves no name part in the prefix; only Txt(107) follows the line number.
        QTest::newRow("empty name") << QByteArray("name,ip\n,10.0.0.1\n") << none << false << QStringList{"2: " + Txt(107)};
        // The name is not trimmed, so its blanks appear in the prefix and in the accepted unit.
        QTest::newRow("name taken as written") << QByteArray("name\n unit-1 \n") << none << false << QStringList{"2:  unit-1 : accepted"};
        // The name is compared with the network server list's file name without regard to case, so
        // "Network-Server.CSV" is refused.
        QTest::newRow("the network server list's name")
            << QByteArray("name\nNetwork-Server.CSV\n") << none << false
            << QStringList{"2: Network-Server.CSV: " + Txt(105) + " (the name of the network server list)"};
        // The refusal names the existing entry as outDir joined with the name, here /out/unit-2.
        QTest::newRow("existing folder") << QByteArray("name\nunit-1\nunit-2\n") << QStringList{"unit-2"} << false
                                         << QStringList{"2: unit-1: accepted", "3: unit-2: " + Txt(106) + ": /out/unit-2 (--force replaces it)"};
        // With force, a name already present in the output folder is accepted.
        QTest::newRow("existing folder with force")
            << QByteArray("name\nunit-2\n") << QStringList{"unit-2"} << true << QStringList{"2: unit-2: accepted"};
        // The duplicate is named before the folder that exists.
        QTest::newRow("duplicate of an existing folder")
            << QByteArray("name\nunit-2\nunit-2\n") << QStringList{"unit-2"} << false
            << QStringList{"2: unit-2: " + Txt(106) + ": /out/unit-2 (--force replaces it)", "3: unit-2: the name is already used on line 2"};

        // Fields.
        QTest::newRow("too many fields") << QByteArray("name\nunit-1,x\nunit-2\n") << none << false
                                         << QStringList{"2: the row has 2 fields; the header has 1", "3: unit-2: accepted"};
        // A fourth part above 255 and a fourth part that is not a number get the same message.
        QTest::newRow("IP field out of range: the window's check")
            << QByteArray("name,ip\nunit-1,10.0.0.300\nunit-2,10.0.0.x\n") << none << false
            << QStringList{"2: unit-1: Error EtherNet/IP!! IP Address 4 must be between 0 and 255",
                           "3: unit-2: Error EtherNet/IP!! IP Address 4 must be between 0 and 255"};
        // Three parts give a different message from a part out of range, and it quotes the address
        // as written.
        QTest::newRow("IP without four fields")
            << QByteArray("name,ip\nunit-1,10.0.0\n") << none << false
            << QStringList{"2: unit-1: Error EtherNet/IP!! IP Address \"10.0.0\" must be four numbers between 0 and 255 joined by dots"};
        // Both bad fields are reported for the same row; checking does not stop at the first
        // problem.
        QTest::newRow("hex digits only")
            << QByteArray("name,nwkskey,deveui\nunit-1,G102030405060708090A0B0C0D0E0F10,0004A30B-01C0001\n") << none << false
            << QStringList{"2: unit-1: Error LoRa!! Network Session Key must hold hexadecimal digits only (0-9, A-F)",
                           "2: unit-1: Error LoRa!! DevEUI must hold hexadecimal digits only (0-9, A-F)"};
        // Each field that is too short gets its own refusal, so one row yields six lines.
        QTest::newRow("wrong lengths")
            << QByteArray("name,devaddr,joineui,nwkskey,appskey,appkey,deveui\nunit-1,26011B,70B3,00,00,00,0004\n") << none << false
            << QStringList{"2: unit-1: " + Txt(500), "2: unit-1: " + Txt(501), "2: unit-1: " + Txt(502),
                           "2: unit-1: " + Txt(503), "2: unit-1: " + Txt(504), "2: unit-1: " + Txt(992)};
        // generate accepts only the three key columns; every other name it lists is refused on its
        // own line.
        QTest::newRow("generate names key columns only")
            << QByteArray("name,generate\nunit-1,nwkskey devaddr deveui\n") << none << false
            << QStringList{"2: unit-1: generate: \"devaddr\" is not a key column (appkey, nwkskey or appskey)",
                           "2: unit-1: generate: \"deveui\" is not a key column (appkey, nwkskey or appskey)"};
        // The IP address, the generate list and the device address each add their own refusal to
        // the same row.
        QTest::newRow("every problem of the values")
            << QByteArray("name,ip,devaddr,generate\nunit-1,1.2.3,26,bogus\n") << none << false
            << QStringList{"2: unit-1: Error EtherNet/IP!! IP Address \"1.2.3\" must be four numbers between 0 and 255 joined by dots",
                           "2: unit-1: generate: \"bogus\" is not a key column (appkey, nwkskey or appskey)", "2: unit-1: " + Txt(500)};
    }
    void unitRows()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, taken);
        QFETCH(bool, force);
        QFETCH(QStringList, expected);
        const UnitList list = plan(csv, taken, force);
        // Each row's refusals are per row; the list-wide error stays empty for every case here.
        QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
        QCOMPARE(describe(list), expected);
    }

    // The values an accepted unit gets: the template's, overlaid by its row's.
    void unitValues_data()
    {
        // The header and a single data row describe one unit.
        QTest::addColumn<QByteArray>("csv");             // header and one row
        QTest::addColumn<QStringList>("changed");        // element=value of each value that differs from the template
        QTest::addColumn<QString>("devEui");
        // With only a name, every value equals the template's and the DevEUI stays empty, because
        // the template's DevEUI is not inherited.
        QTest::newRow("nothing but the name") << QByteArray("name\nunit-1\n") << QStringList{} << QString();
        // The IP address is trimmed and split into four fields, and hex values are stored
        // upper-cased.
        QTest::newRow("every column")
            << QByteArray("name,ip,devaddr,joineui,nwkskey,appskey,appkey,deveui\n"
                          "unit-1, 10.1.0.11 ,26011ba1,70b3d57ed00000a1,0102030405060708090a0b0c0d0e0f10,"
                          "1112131415161718191A1B1C1D1E1F20,2B7E151628AED2A6ABF7158809CF4F3C,0004a30b001c00a1\n")
            << QStringList{"EtherNetIP_IP1=10", "EtherNetIP_IP2=1", "EtherNetIP_IP3=0", "EtherNetIP_IP4=11",
                           "LoRa_Device_Address=26011BA1", "LoRa_JoinEUI=70B3D57ED00000A1",
                           "LoRa_Network_Session_Key=0102030405060708090A0B0C0D0E0F10",
                           "LoRa_Application_Session_Key=1112131415161718191A1B1C1D1E1F20",
                           "LoRa_Application_Key=2B7E151628AED2A6ABF7158809CF4F3C"}
            << QStringLiteral("0004A30B001C00A1");
        // Blank fields, including one made only of spaces, leave the template's value in place.
        QTest::newRow("blank values keep the template's")
            << QByteArray("name,ip,devaddr,nwkskey\nunit-1,  ,,\n") << QStringList{} << QString();
        // Keys are generated in column order; a key the row gives is kept.
        QTest::newRow("generated keys")
            << QByteArray("name,nwkskey,generate\nunit-1,,appkey|nwkskey  appskey\n")
            << QStringList{"LoRa_Network_Session_Key=" + QString(31, QLatin1Char('C')) + "1",
                           "LoRa_Application_Session_Key=" + QString(31, QLatin1Char('C')) + "2",
                           "LoRa_Application_Key=" + QString(31, QLatin1Char('C')) + "3"}
            << QString();
        // In the row above, appkey is listed first in generate yet receives the third key, because
        // nwkskey, appskey and appkey are filled in that order. Here the given appskey is kept,
        // and the upper-case "APPSKEY" is still accepted as a generate name.
        QTest::newRow("given key not generated")
            << QByteArray("name,appskey,generate\nunit-1,1112131415161718191A1B1C1D1E1F20,APPSKEY\n")
            << QStringList{"LoRa_Application_Session_Key=1112131415161718191A1B1C1D1E1F20"} << QString();
    }
    void unitValues()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, changed);
        QFETCH(QString, devEui);
        const UnitList list = plan(csv);
        QCOMPARE(list.rows.size(), 1);
        const UnitRow& row = list.rows.first();
        QVERIFY2(row.accepted(), qPrintable(row.refusals.join(QLatin1Char('\n'))));
        ParGen expected = templateValues();
        // Builds the expected values by applying each element=value pair to a copy of the template
        // through ParGen::fields() and its member pointers.
        for (const QString& c : changed) {
            const QString element = c.section(QLatin1Char('='), 0, 0);
            bool found = false;
            for (const ParGen::Field& f : ParGen::fields()) {
                if (element == QLatin1String(f.element)) {
                    expected.*f.member = c.section(QLatin1Char('='), 1);
                    found = true;
                }
            }
            // Fails on an element name that no field has, so a typo in the test data cannot
            // quietly pass.
            QVERIFY2(found, qPrintable(element));
        }
        // Compares every field, so a value changed without being listed in changed fails too.
        for (const ParGen::Field& f : ParGen::fields())
            QCOMPARE(row.unit.values.*f.member, expected.*f.member);
        // The DevEUI is checked on its own against the row's column, not against the template.
        QCOMPARE(row.unit.values.LoRa_DevEUI, devEui);
        // The DevEUI is the unit's own: ParGen.xml records it, network-server.csv lists it.
        QCOMPARE(networkServerRecord(row.unit).value(0), devEui);
    }

    // A template's DevEUI names the template's converter: no unit gets it, with or without a
    // deveui column, and a DevEUI given by a row is that unit's alone.
    void templateDevEuiIsNotTheUnits()
    {
        // The context is built by hand so the template can carry a DevEUI of its own; no taken
        // function is set here.
        UnitListContext context;
        context.templateValues = templateValues();
        context.templateValues.LoRa_DevEUI = QStringLiteral("0004A30B00000001");
        context.outDir = QStringLiteral("/out");
        context.randomHex = CountingKeys();
        // unit-1 leaves its deveui blank, unit-2 gives one in lower case, and unit-3 gives exactly
        // the template's DevEUI.
        const UnitList list = planUnits(parseCsv("name,deveui\nunit-1,\nunit-2,0004a30b001c0002\nunit-3,0004A30B00000001\n"), context);
        QCOMPARE(describe(list), (QStringList{"2: unit-1: accepted", "3: unit-2: accepted", "4: unit-3: accepted"}));
        // The blank deveui stays empty rather than taking the template's value.
        QCOMPARE(list.rows[0].unit.values.LoRa_DevEUI, QString());
        QCOMPARE(list.rows[1].unit.values.LoRa_DevEUI, QStringLiteral("0004A30B001C0002"));
        QCOMPARE(list.rows[2].unit.values.LoRa_DevEUI, QStringLiteral("0004A30B00000001")); // given by its row
        // A unit without a DevEUI goes onto the network server list with an empty first field.
        QCOMPARE(networkServerRecord(list.rows[0].unit).value(0), QString());
    }

    // A list the run cannot use at all: nothing is provisioned.
    void unusableList_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        // The error lists every column the list accepts, so the user can see the right spelling.
        QTest::newRow("unknown column")
            << QByteArray("name,ip,app_key\nunit-1,10.0.0.1,00\n")
            << "line 1: unknown column \"app_key\"; the columns are name, ip, generate, devaddr, joineui, nwkskey, appskey, appkey, deveui";
        // "IP" and " ip " count as the same column once case and blanks are ignored.
        QTest::newRow("column twice, ignoring case") << QByteArray("name;IP; ip \nu;1.2.3.4;1.2.3.4\n")
                                                     << "line 1: the column \"ip\" appears twice";
        QTest::newRow("no name column") << QByteArray("ip\n10.0.0.1\n") << "line 1: the header has no \"name\" column";
        // A list with only a header still needs a name column.
        QTest::newRow("header only, no name column") << QByteArray("devaddr\n") << "line 1: the header has no \"name\" column";
        QTest::newRow("quote left open") << QByteArray("name\nunit-1\n\"unit-2\n") << "line 3: a quoted field is not closed";
    }
    void unusableList()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        const UnitList list = plan(csv);
        // startsWith leaves room for text that follows the expected message.
        QVERIFY2(list.error.startsWith(error), qPrintable(list.error));
        // A list-wide error leaves no rows at all, so not even the valid unit-1 is provisioned.
        QVERIFY(list.rows.isEmpty());
    }

    void headerOnlyListHasNoUnits()
    {
        // A header with a name column and no rows is not an error; there is simply nothing to
        // provision.
        const UnitList list = plan("name,ip\n");
        QVERIFY(list.error.isEmpty());
        QVERIFY(list.rows.isEmpty());
    }

    // The exact bytes of network-server.csv.
    void networkServerList_data()
    {
        // earlier holds the records a previous run left in the list, each one a parsed row of
        // seven fields.
        QTest::addColumn<QList<QStringList>>("earlier");
        QTest::addColumn<QList<Unit>>("units");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("records");
        // Index 0 of activationMethods is used for the ABP rows and index 1 for the OTAA rows.
        const QString abp = lora::activationMethods().value(0);
        const QString otaa = lora::activationMethods().value(1);
        // With no units and no earlier records, the list is just the header and the count is 0.
        QTest::newRow("no units") << QList<QStringList>{} << QList<Unit>{} << Header << 0;
        // The ABP record leaves app_key empty, then fills dev_addr, app_s_key with the application
        // session key, and f_nwk_s_int_key with the network session key.
        QTest::newRow("ABP unit: its session, no root key")
            << QList<QStringList>{} << QList<Unit>{unit(QStringLiteral("unit-a"), abp, QStringLiteral("0004A30B001C0001"))}
            << Header + "0004A30B001C0001;70B3D57ED0000001;unit-a;;26011B01;1112131415161718191A1B1C1D1E1F20;0102030405060708090A0B0C0D0E0F10\r\n"
            << 1;
        // The OTAA record holds the application key and leaves dev_addr and both session fields
        // empty; its DevEUI is empty as given.
        QTest::newRow("OTAA unit: its root key, no session")
            << QList<QStringList>{} << QList<Unit>{unit(QStringLiteral("unit-o"), otaa, QString())}
            << Header + ";70B3D57ED0000001;unit-o;2B7E151628AED2A6ABF7158809CF4F3C;;;\r\n" << 1;
        // A field holding ';' or '"' is wrapped in quotes, and every quote inside it is doubled.
        QTest::newRow("name with separator and quotes")
            << QList<QStringList>{} << QList<Unit>{unit(QStringLiteral("hall;\"b\""), otaa, QString())}
            << Header + ";70B3D57ED0000001;\"hall;\"\"b\"\"\";2B7E151628AED2A6ABF7158809CF4F3C;;;\r\n" << 1;
        // Earlier records stay first; the one written again moves to the end with its new keys.
        QTest::newRow("earlier records")
            << QList<QStringList>{{"E1", "J1", "old-1", "K1", "", "", ""}, {"E2", "J2", "unit-o", "K2", "", "", ""},
                                  {"E3", "J3", "Unit-O", "K3", "", "", ""}}
            << QList<Unit>{unit(QStringLiteral("unit-o"), otaa, QStringLiteral("0004A30B001C0002"))}
            << Header + "E1;J1;old-1;K1;;;\r\nE3;J3;Unit-O;K3;;;\r\n"
                        "0004A30B001C0002;70B3D57ED0000001;unit-o;2B7E151628AED2A6ABF7158809CF4F3C;;;\r\n"
            << 3;
    }
    void networkServerList()
    {
        QFETCH(QList<QStringList>, earlier);
        QFETCH(QList<Unit>, units);
        QFETCH(QString, expected);
        QFETCH(int, records);
        // Starting at -1 proves networkServerListBytes actually sets the count.
        int count = -1;
        const QByteArray bytes = networkServerListBytes(earlier, units, &count);
        QCOMPARE(QString::fromUtf8(bytes), expected);
        QCOMPARE(count, records);
        // What a run writes, the next run reads back as its earlier records.
        const std::optional<QList<QStringList>> back = readNetworkServerList(bytes);
        QVERIFY(back);
        QCOMPARE(back->size(), records);
        if (!units.isEmpty())
            QCOMPARE(back->last(), networkServerRecord(units.last()));
    }

    // A list counts as one of ours only if its header has the seven names separated by semicolons;
    // case and blanks are ignored.
    void foreignNetworkServerList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("records"); // -1: not one of ours
        QTest::newRow("header in another case, with blanks")
            << QByteArray("DEV_EUI; join_eui ;Name;app_key;dev_addr;app_s_key;f_nwk_s_int_key\r\nE;J;n;K;;;\r\n") << 1;
        QTest::newRow("comma separated") << QByteArray("dev_eui,join_eui,name,app_key,dev_addr,app_s_key,f_nwk_s_int_key\n") << -1;
        QTest::newRow("other columns") << QByteArray("DevEUI;AppKey\n") << -1;
        QTest::newRow("a column short") << QByteArray("dev_eui;join_eui;name;app_key;dev_addr;app_s_key\n") << -1;
        // Empty bytes give no header, so the result is empty rather than a list of zero records.
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void foreignNetworkServerList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        const std::optional<QList<QStringList>> got = readNetworkServerList(bytes);
        // A foreign list yields no value, while a list that is ours yields exactly the expected
        // number of records.
        QCOMPARE(got.has_value(), records >= 0);
        if (got)
            QCOMPARE(got->size(), records);
    }
};

// QTEST_MAIN creates the application and runs every private slot of TestBatchCore in order.
QTEST_MAIN(TestBatchCore)
#include "test_batch_core.moc"
