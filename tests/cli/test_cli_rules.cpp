// `cfr4810-cli rules export|import` and the rule part of `check`, run as a separate program:
// exit status, messages, and the files written or left alone.
#include "base/FolderLock.h"
#include "rules/RuleTables.h"
#include "tests/cli/CliRun.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

using Run = cfr::test::CliRun;

// Forwards to the shared runner; the returned Run carries the exit status and the captured
// standard output and error that every test below checks.
Run cli(const QStringList& args)
{
    return cfr::test::runCli(args);
}

// Column names of the rule CSV. Input files here end lines with "\n", but the export test expects
// the header to end in "\r\n", so the tool writes CRLF line ends.
const QByteArray Header = "Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Mnemonic\n";

// A configuration folder with a payload size of 51 and, when given, a rule file.
struct Project {
    // Removed with its contents when the Project goes out of scope, so each test starts from an
    // empty folder.
    QTemporaryDir dir;
    explicit Project(const QByteArray& rules = QByteArray())
    {
        // Whole ABP keys: the parameter check has nothing to say about this configuration.
        writeFile(parGen(), "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                            "<LoRa_Device_Address>26011B01</LoRa_Device_Address>"
                            "<LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>"
                            "<LoRa_Application_Session_Key>101112131415161718191A1B1C1D1E1F</LoRa_Application_Session_Key>"
                            "</Par_Gen>");
        // With no rules given, no rule file is written, so tests can prove a failed command did
        // not create one.
        if (!rules.isEmpty())
            writeFile(ruleFile(), rules);
    }
    QString path() const { return dir.path(); }
    QString parGen() const { return dir.filePath(QStringLiteral("ParGen.xml")); }
    QString ruleFile() const { return dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// A rule file with a blank Start Byte row between rules of the downlink table.
const QByteArray LostDownlinkRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink>"
                                     "<row Enable=\"Y\" StartByte=\"1\" NumByte=\"1\" Mnemonic=\"\"/>"
                                     "<row Enable=\"Y\" StartByte=\"\" NumByte=\"\" Mnemonic=\"\"/>"
                                     "<row Enable=\"Y\" StartByte=\"4\" NumByte=\"1\" Mnemonic=\"a\"/>"
                                     "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";

} // namespace

class TestCliRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test runs the program at CFR_CLI, so the whole case stops here if that path is not
        // executable.
        QVERIFY2(QFileInfo(QStringLiteral(CFR_CLI)).isExecutable(), CFR_CLI);
        // Loads the default texts so that Txt(n) builds the same messages the program prints.
        texts().Fill_Default_Texts();
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("rules alone") << QStringList{"rules"};
        QTest::newRow("unknown action") << QStringList{"rules", "merge", "p", "x.csv"};
        QTest::newRow("export without file") << QStringList{"rules", "export", "p"};
        QTest::newRow("import with an extra argument") << QStringList{"rules", "import", "p", "x.csv", "y"};
    }
    // Each malformed command line must exit with status 2, print nothing to stdout and show the
    // usage line on stderr.
    void usage()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("rules export PROJECT_DIR OUT.csv")), qPrintable(r.err));
    }

    // A rule file exported and imported again into another configuration is the same file,
    // byte for byte.
    void exportThenImportKeepsTheRuleFile()
    {
        TextGrid up = makeRuleTable(RuleKind::Uplink);
        TextGrid down = makeRuleTable(RuleKind::Downlink);
        // Forty uplink rows vary by r modulo 4, 2 and 7. For example, r = 7 gives Enable Y,
        // StartByte 21, OnChange Y, OnTimer Y and Time 3600, while r = 4 gives Enable N. Every
        // mnemonic holds a comma, quotes, a semicolon and a newline, so the CSV quoting is
        // exercised.
        for (int r = 1; r <= 40; ++r) {
            const QStringList cells = {r % 4 ? "Y" : "N", QString::number(r * 3), "2", r % 2 ? "Y" : "N", "N", r % 7 ? "N" : "Y",
                                       r % 7 ? QString() : QStringLiteral("3600"), QStringLiteral("rule %1, \"quoted\";\nnext").arg(r)};
            // Only columns 1 to 8 are filled; column 0 of the grid is left as built.
            for (int c = 1; c <= 8; ++c)
                up.at(r, c) = cells[c - 1];
        }
        // Fills three cells of the first downlink row, one holding a non-ASCII character, so the
        // round trip also covers text encoding.
        down.at(1, 2) = QStringLiteral("100");
        down.at(1, 3) = QStringLiteral("4");
        down.at(1, 4) = QStringLiteral("Sollwert °C");
        Project from;
        QVERIFY(writeRuleFile(from.ruleFile(), up, down));
        const QString csv = from.file("rules.csv");
        Run r = cli({"rules", "export", from.path(), csv});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.outText().contains(QStringLiteral("40 uplink and 1 downlink rules")));
        QVERIFY(readFile(csv).startsWith(Header.trimmed() + "\r\n"));

        Project to;
        r = cli({"rules", "import", to.path(), csv});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // The imported rule file must equal the source file byte for byte, not just hold the same
        // rules.
        QCOMPARE(readFile(to.ruleFile()), readFile(from.ruleFile()));
    }

    void exportRefusesLostRules()
    {
        Project p(LostDownlinkRules);
        const QString csv = p.file("rules.csv");
        const Run r = cli({"rules", "export", p.path(), csv});
        QCOMPARE(r.status, 1);
        // The message is built from the same texts the program uses, joined by ": ".
        QVERIFY2(r.err.contains(Txt(1215) + QStringLiteral(": ") + Txt(1282).arg("1", "2")), qPrintable(r.err));
        // A refused export must leave no CSV behind.
        QVERIFY(!QFileInfo::exists(csv));
    }

    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("the data check fails")
            << QByteArray(Header + "Uplink,Y,0,4,N,N,N,,\nUplink,Y,0,60,N,N,N,,too long\n") << 1
            << Txt(1243) + QStringLiteral("2") + Txt(1245) + QStringLiteral("49");
        QTest::newRow("the timer is out of range") << QByteArray(Header + "Uplink,Y,0,4,N,N,Y,5,\n") << 1
                                                   << Txt(1243) + QStringLiteral("1") + Txt(1246);
        QTest::newRow("a line it cannot use") << QByteArray(Header + "Uplink,Y,0,4,N,N,N,,\nDownlink,Y,0,4,N,N,N,,\n") << 2
                                              << QStringLiteral(", line 3: ");
        QTest::newRow("no header row") << QByteArray("Uplink,Y,0,4,N,N,N,,\n") << 2 << QStringLiteral(", line 1: ");
    }
    // Nothing is written: the rule file keeps its bytes.
    void importFailures()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Starts from a known rule file so the last check can show that a failed import left it
        // unchanged.
        Project p(LostDownlinkRules);
        const QString in = p.file("in.csv");
        writeFile(in, csv);
        const Run r = cli({"rules", "import", p.path(), in});
        QCOMPARE(r.status, status);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Only unreadable-line errors are required to name the input file, in the platform's path
        // separators.
        if (status == 2)
            QVERIFY2(r.err.contains(QDir::toNativeSeparators(in)), qPrintable(r.err));
        QCOMPARE(readFile(p.ruleFile()), LostDownlinkRules);
    }

    void importWaitsForNoWindow()
    {
        Project p;
        const QString in = p.file("in.csv");
        writeFile(in, Header + "Uplink,Y,0,4,N,N,N,,\n");
        // This process holds the configuration as an open rule editor would.
        FolderLock lock(p.path());
        QCOMPARE(lock.tryLock(), FolderLock::Outcome::Locked);
        Run r = cli({"rules", "import", p.path(), in});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("in use by another program")), qPrintable(r.err));
        // The refused import must not create a rule file in a project that had none.
        QVERIFY(!QFileInfo::exists(p.ruleFile()));
        // Once the lock is released, the same command succeeds and writes the CSV row's StartByte
        // 0 and NumByte 4.
        lock.unlock();
        r = cli({"rules", "import", p.path(), in});
        QCOMPARE(r.status, 0);
        QVERIFY(readFile(p.ruleFile()).contains("StartByte=\"0\" NumByte=\"4\""));
    }

    void missingInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("export from a missing folder") << QStringList{"rules", "export", "/nonexistent/plant", "/tmp/x.csv"}
                                                      << "does not exist";
        QTest::newRow("import a missing file") << QStringList{"rules", "import", ".", "/nonexistent/in.csv"}
                                               << Txt(1298).arg("/nonexistent/in.csv");
    }
    void missingInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Project p;
        // "." stands for the test's own project folder, so only the input file is missing in that
        // row.
        if (args[2] == QLatin1String("."))
            args[2] = p.path();
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A missing input must not cause a rule file to be written.
        QVERIFY(!QFileInfo::exists(p.ruleFile()));
    }

    // `check` names rules below a blank row, as OK in the rule editor does.
    void checkNamesLostRules()
    {
        Project p(LostDownlinkRules);
        const Run r = cli({"check", p.path()});
        QCOMPARE(r.status, 1);
        // stdout must hold exactly one non-empty line: the rule file name followed by the same
        // message that export gives for this file.
        QCOMPARE(r.outText().split(u'\n', Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("LoRaWAN_SetAccess.xml: ") + Txt(1215) + QStringLiteral(": ") + Txt(1282).arg("1", "2")});
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCliRules)
#include "test_cli_rules.moc"
