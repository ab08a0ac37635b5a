// cfr4810-cli run as a separate program: exit status, standard output and standard error of
// each command.
#include "tests/cli/CliRun.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

using Run = cfr::test::CliRun;

Run cli(const QStringList& args)
{
    return cfr::test::runCli(args);
}

// Project files of a fixture folder (tests/cli/fixtures or the image fixtures) copied into dir.
void copyProject(const QString& name, const QString& dir)
{
    QDir src(QStringLiteral(CFR_TEST_DATA "/fixtures/") + name);
    if (!src.exists())
        src.setPath(QStringLiteral(CFR_IMAGE_FIXTURES "/") + name);
    QVERIFY2(src.exists(), qPrintable(name));
    for (const QString& f : src.entryList(QDir::Files)) {
        if (f != QLatin1String("expected.txt"))
            QVERIFY(QFile::copy(src.filePath(f), QDir(dir).filePath(f)));
    }
}

// A table whose every entry differs from any real text, so that reading a language file over
// it shows exactly what the file sets.
TextTable scrambledTable()
{
    TextTable t;
    t.Fill_Default_Texts();
    QString lines;
    for (int i = 0; i < t.Text_Count(); ++i)
        lines += QStringLiteral("STR%1 = #scrambled#\n").arg(i);
    t.applyLines(lines);
    return t;
}

const QString BatchFixtures = QStringLiteral(CFR_TEST_DATA "/fixtures/batch");

// Runs the program as a machine without a display does: no display, no platform named.
Run cliWithoutDisplay(const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return cfr::test::runCli(args, env);
}

// The text of a PDF (pdftotext from poppler-utils), blanks collapsed.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// ParGen.xml elements of whole keys for each activation method.
#define AbpKeys                                                                                              \
    "<LoRa_Device_Address>26011B01</LoRa_Device_Address>"                                                    \
    "<LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>"                  \
    "<LoRa_Application_Session_Key>101112131415161718191A1B1C1D1E1F</LoRa_Application_Session_Key>"
#define OtaaKeys                                                                                             \
    "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>"                        \
    "<LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI><LoRa_Application_Key>202122232425262728292A2B2C2D2E2F</LoRa_Application_Key>"

Run batch(const QStringList& args)
{
    return cli(QStringList{QStringLiteral("batch")} + args);
}

// The value that `dump` lists for a field: the last word of its line.
QString dumpedField(const QString& image, const QString& field)
{
    const Run r = cli({QStringLiteral("dump"), image});
    for (const QString& line : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.value(1) == field)
            return words.last();
    }
    return QStringLiteral("(no field %1 in the listing of %2)").arg(field, image);
}

// Lines of standard error that report refused rows of csv (the path as passed), without the path.
QStringList refusals(const Run& r, const QString& csv)
{
    QStringList out;
    for (const QString& line : r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(csv + QLatin1Char(':')))
            out << line.mid(csv.size() + 1);
    }
    return out;
}

// Every entry under dir by its path relative to dir: a file's bytes, "dir" for a folder,
// "-> target" for a link (links are not followed).
QMap<QString, QByteArray> tree(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString rel = QDir(dir).relativeFilePath(f.filePath());
        if (f.isSymLink())
            out.insert(rel, "-> " + f.symLinkTarget().toUtf8());
        else if (f.isDir())
            out.insert(rel, "dir");
        else
            out.insert(rel, readFile(f.filePath()));
    }
    return out;
}

// The unit folders in dir (hidden working folders left out).
QSet<QString> unitFolders(const QString& dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

// The names that network-server.csv in dir lists (simple names: no quotes to undo).
QSet<QString> listedNames(const QString& dir)
{
    QSet<QString> names;
    const QStringList lines = QString::fromUtf8(readFile(QDir(dir).filePath(QStringLiteral("network-server.csv")))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1))
        names.insert(line.section(QLatin1Char(';'), 2, 2));
    return names;
}

// The working folders a batch run keeps in dir.
QStringList workingFolders(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral(".cfr4810-batch-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Image bytes with one byte changed; for a parameter block with fixChecksum, the checksum is
// made right again.
QByteArray patched(QByteArray bytes, int offset, char value, bool fixChecksum)
{
    bytes[offset] = value;
    if (bytes.size() == 2048 && fixChecksum) {
        quint32 sum = 0;
        for (int i = 0; i < 0x7FC; ++i)
            sum += quint8(bytes[i]);
        for (int k = 0; k < 4; ++k)
            bytes[0x7FC + k] = char((sum >> (8 * k)) & 0xFF);
    }
    return bytes;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo(QStringLiteral(CFR_CLI)).isExecutable(), CFR_CLI); }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("build"), QStringLiteral("x")};
        QTest::newRow("compile without folder") << QStringList{QStringLiteral("compile")};
        QTest::newRow("dump with two files") << QStringList{QStringLiteral("dump"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("diff with one file") << QStringList{QStringLiteral("diff"), QStringLiteral("a")};
        QTest::newRow("batch without output folder") << QStringList{QStringLiteral("batch"), QStringLiteral("t"), QStringLiteral("u.csv")};
        QTest::newRow("report without output file") << QStringList{QStringLiteral("report"), QStringLiteral("p")};
        QTest::newRow("report with an unknown option")
            << QStringList{QStringLiteral("report"), QStringLiteral("--all-keys"), QStringLiteral("p"), QStringLiteral("o.pdf")};
        QTest::newRow("batch with an unknown option")
            << QStringList{QStringLiteral("batch"), QStringLiteral("--dry-run"), QStringLiteral("t"), QStringLiteral("u.csv"), QStringLiteral("o")};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("Usage")), qPrintable(r.err));
    }

    void compile_data()
    {
        QTest::addColumn<QString>("project"); // fixture name; empty: a folder that does not exist
        QTest::addColumn<QByteArray>("parGen"); // replaces the fixture's ParGen.xml when not empty
        QTest::addColumn<int>("status");
        // On standard error; for status 1 the payload size named on the second line, or "rule "
        // and the rule line's values joined by "|".
        QTest::addColumn<QString>("message");
        QTest::newRow("full project") << "window_otaa" << QByteArray() << 0 << "";
        QTest::newRow("empty project") << "no_files" << QByteArray() << 0 << "";
        QTest::newRow("payload check fails") << "payload_too_big" << QByteArray() << 1 << "rule 1|10|9|11";
        // Sizes the image's one byte cannot hold: the smallest int once made the limit wrap
        // round so that the 10-byte rule passed, and 300 was stored as 44.
        QTest::newRow("payload size INT_MIN")
            << "payload_too_big" << QByteArray("<Par_Gen><LoRa_Payload_Size>-2147483648</LoRa_Payload_Size></Par_Gen>") << 1 << "-2147483648";
        QTest::newRow("payload size 300")
            << "payload_too_big" << QByteArray("<Par_Gen><LoRa_Payload_Size>300</LoRa_Payload_Size></Par_Gen>") << 1 << "300";
        QTest::newRow("payload size 300, no rules")
            << "no_files" << QByteArray("<Par_Gen><LoRa_Payload_Size>300</LoRa_Payload_Size></Par_Gen>") << 1 << "300";
        QTest::newRow("malformed rule file") << "malformed_rules" << QByteArray() << 2 << "LoRaWAN_SetAccess.xml is not well-formed XML";
        QTest::newRow("malformed parameter file") << "malformed_pargen" << QByteArray() << 2 << "line 3, column";
        QTest::newRow("key too long") << "long_key" << QByteArray() << 2 << "LoRa_JoinEUI";
        QTest::newRow("missing folder") << "" << QByteArray() << 2 << "does not exist";
    }
    void compile()
    {
        QFETCH(QString, project);
        QFETCH(QByteArray, parGen);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QString dir = tmp.filePath(QStringLiteral("missing"));
        if (!project.isEmpty()) {
            dir = tmp.path();
            copyProject(project, dir);
        }
        if (!parGen.isEmpty())
            QVERIFY(writeFile(QDir(dir).filePath(QStringLiteral("ParGen.xml")), parGen));
        const Run r = cli({QStringLiteral("compile"), dir});
        QCOMPARE(r.status, status);
        const QString bank1 = QDir(dir).filePath(QStringLiteral("bin/bank1.bin"));
        const QString bank2 = QDir(dir).filePath(QStringLiteral("bin/bank2.bin"));
        if (status == 0) {
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
            QCOMPARE(readFile(bank1).size(), 2048);
            QCOMPARE(readFile(bank2).size(), 8192);
            QVERIFY(r.out.contains("bank1.bin") && r.out.contains("bank2.bin"));
            return;
        }
        QVERIFY(!QFileInfo::exists(bank1) && !QFileInfo::exists(bank2));
        if (status == 1) {
            // The payload check's message, as the update step shows it: entry 30, and a second
            // line naming the payload size or the first rule that does not fit.
            texts().Fill_Default_Texts();
            QVERIFY(!Txt(30).trimmed().isEmpty());
            const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
            QCOMPARE(lines.value(0).trimmed(), Txt(30).trimmed());
            if (message.startsWith(QLatin1String("rule "))) {
                const QStringList v = message.mid(5).split(QLatin1Char('|'));
                QCOMPARE(lines.size(), 2);
                QCOMPARE(lines[1], Txt(1140).arg(v[0], v[1], v[2], v[3]));
            } else {
                QCOMPARE(lines.size(), 2);
                QVERIFY2(lines[1].contains(QStringLiteral("ParGen.xml: LoRa_Payload_Size %1 ").arg(message)), qPrintable(lines[1]));
            }
        } else {
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        }
    }

    void check_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines"); // standard output, or a part of standard error
        QTest::newRow("no project files") << "no_files" << 0 << QStringList{};
        QTest::newRow("failures in both files")
            << "check_failures" << 1
            << QStringList{QStringLiteral("ParGen.xml: Error EtherNet/IP!! IP Address 1 must be between 0 and 255"),
                           QStringLiteral("ParGen.xml: Error EtherNet/IP!! Number Byte Input must be between 0 and 496"),
                           QStringLiteral("ParGen.xml: Error LoRa!! Device Address must have 4 bytes"),
                           QStringLiteral("ParGen.xml: Error LoRa!! Network Session Key must have 16 bytes"),
                           QStringLiteral("ParGen.xml: Error LoRa!! Application Session Key must have 16 bytes"),
                           QStringLiteral("LoRaWAN_SetAccess.xml: Error row 1!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"),
                           QStringLiteral("LoRaWAN_SetAccess.xml: Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 49")};
        QTest::newRow("malformed") << "malformed_rules" << 2 << QStringList{QStringLiteral("line 4")};
        QTest::newRow("missing folder") << "" << 2 << QStringList{QStringLiteral("does not exist")};
    }
    void check()
    {
        QFETCH(QString, project);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QTemporaryDir tmp;
        QString dir = tmp.filePath(QStringLiteral("missing"));
        if (!project.isEmpty()) {
            dir = tmp.path();
            copyProject(project, dir);
        }
        const Run r = cli({QStringLiteral("check"), dir});
        QCOMPARE(r.status, status);
        if (status == 2) {
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.contains(lines.value(0)), qPrintable(r.err));
            return;
        }
        const QStringList got = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(got, lines);
    }

    // report: exit 0 written, 1 written but a check failed, 2 nothing written; on a machine
    // without a display and with no platform named.
    void report_data()
    {
        QTest::addColumn<QString>("project"); // fixture name; empty: a folder that does not exist
        QTest::addColumn<bool>("withKeys");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // in the PDF's text, or on standard error for status 2
        QTest::newRow("good, keys masked") << "batch/template" << false << 0 << QStringLiteral("Network Session Key 0000") + QString(24, QChar(0x2022)) + QStringLiteral("0000");
        QTest::newRow("good, keys in full") << "batch/template" << true << 0 << QStringLiteral("Network Session Key ") + QString(32, QLatin1Char('0'));
        QTest::newRow("a check fails") << "check_failures" << false << 1 << "IP Address 1 must be between 0 and 255";
        QTest::newRow("payload check fails") << "payload_too_big" << false << 1 << "Payload check failed";
        QTest::newRow("malformed parameter file") << "malformed_pargen" << false << 2 << "line 3, column";
        QTest::newRow("missing folder") << "" << false << 2 << "does not exist";
    }
    void report()
    {
        QFETCH(QString, project);
        QFETCH(bool, withKeys);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QTemporaryDir tmp;
        QString dir = tmp.filePath(QStringLiteral("missing"));
        if (!project.isEmpty()) {
            dir = tmp.filePath(QStringLiteral("Plant 7"));
            QVERIFY(QDir().mkpath(dir));
            copyProject(project, dir);
        }
        const QString pdf = tmp.filePath(QStringLiteral("out.pdf"));
        QStringList args{QStringLiteral("report"), dir, pdf};
        if (withKeys)
            args.insert(1, QStringLiteral("--with-keys"));
        const Run r = cliWithoutDisplay(args);
        QCOMPARE(r.status, status);
        if (status == 2) {
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.contains(shown), qPrintable(r.err));
            QVERIFY(!QFileInfo::exists(pdf));
            return;
        }
        QVERIFY2(r.out.startsWith(pdf.toUtf8() + " ("), r.out.constData());
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(shown), qPrintable(text));
        // Named after its folder.
        QVERIFY(text.contains(QStringLiteral("Configuration: Plant 7")));
        if (status == 1)
            QVERIFY2(r.err.contains(QStringLiteral("fails a check")), qPrintable(r.err));
    }

    void dump()
    {
        QTemporaryDir tmp;
        copyProject(QStringLiteral("window_otaa"), tmp.path());
        QCOMPARE(cli({QStringLiteral("compile"), tmp.path()}).status, 0);
        const QString bank1 = tmp.filePath(QStringLiteral("bin/bank1.bin"));
        const QString bank2 = tmp.filePath(QStringLiteral("bin/bank2.bin"));

        Run r = cli({QStringLiteral("dump"), bank1});
        QCOMPARE(r.status, 0);
        for (const char* part : {"ip_address", "10.0.0.20", "port", "2000", "lorawan_image_base", "0x80000", "(correct)"})
            QVERIFY2(r.out.contains(part), part);

        r = cli({QStringLiteral("dump"), bank2});
        QCOMPARE(r.status, 0);
        for (const char* part : {"application_key", "2B7E151628AED2A6ABF7158809CF4F3C", "uplink_rule_count", "uplink[0]",
                                 "flags OnTimer, period 60 s", "downlink[0]", "start 20, bytes 4"})
            QVERIFY2(r.out.contains(part), part);

        // One changed byte: the checksum no longer matches.
        QByteArray bytes = readFile(bank1);
        bytes[0x200] = char(bytes[0x200] + 1);
        QVERIFY(writeFile(bank1, bytes));
        r = cli({QStringLiteral("dump"), bank1});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains("(wrong"));
        QVERIFY2(r.err.contains(QStringLiteral("checksum")), qPrintable(r.err));

        const QString shortFile = tmp.filePath(QStringLiteral("short.bin"));
        QVERIFY(writeFile(shortFile, QByteArray(2047, '\0')));
        r = cli({QStringLiteral("dump"), shortFile});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("2047 bytes")), qPrintable(r.err));

        r = cli({QStringLiteral("dump"), tmp.filePath(QStringLiteral("none.bin"))});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("none.bin")), qPrintable(r.err));
    }

    // The listing reads back through the language-file reader to exactly the table it shows.
    void textsReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("languageFile"); // empty: built-in English only
        QTest::newRow("built-in English") << QString();
        QTest::newRow("with a language file") << QStringLiteral(CFR_TEST_DATA "/fixtures/italiano.lng");
    }
    void textsReadBackUnchanged()
    {
        QFETCH(QString, languageFile);
        QStringList args{QStringLiteral("texts")};
        if (!languageFile.isEmpty())
            args << languageFile;
        const Run r = cli(args);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
        const QString text = decodeLanguageBytes(r.out);
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), TextTableSize);
        QVERIFY(lines.first().startsWith(QStringLiteral("STR0000 = ")));
        QVERIFY(lines.last().startsWith(QStringLiteral("STR5799 = ")));

        TextTable expected;
        expected.Fill_Default_Texts();
        if (!languageFile.isEmpty())
            QVERIFY(expected.Read_Lng_File(languageFile));
        TextTable back = scrambledTable();
        back.applyLines(text);
        for (int i = 0; i < TextTableSize; ++i) {
            if (back.at(i) != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("entry %1: \"%2\" read back as \"%3\"").arg(QString::number(i), expected.at(i), back.at(i))));
        }
        if (!languageFile.isEmpty()) {
            for (const char* line : {"STR0017 = Aggiorna dispositivo", "STR0009 = ¶Nessuna configurazione aperta ¶", "STR0011 = ¶\tTab davanti¶",
                                     "STR0012 = ¶¶", "STR0013 = a = b", "STR0014 = Opzioni", "STR0100 = Café €", "STR5799 = ¶  ultima¶"})
                QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        }
    }

    // Good rows become complete folders whose images hold the row's values; each bad row is
    // refused with its line and the failed check's message and leaves nothing behind.
    void batchWritesGoodRowsAndRefusesBadOnes()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString csv = BatchFixtures + QStringLiteral("/units.csv");
        const Run r = batch({BatchFixtures + QStringLiteral("/template"), csv, out});
        QCOMPARE(r.status, 1);

        texts().Fill_Default_Texts();
        const QStringList expected{
            QStringLiteral("5: unit-c: Error EtherNet/IP!! IP Address 4 must be between 0 and 255"),
            QStringLiteral("6: unit-d: Error LoRa!! Network Session Key must hold hexadecimal digits only (0-9, A-F)"),
            QStringLiteral("8: UNIT-A: the name is already used on line 2"),
            QStringLiteral("9: ../escape: ") + Txt(105),
            QStringLiteral("10: unit-g: ") + Txt(500),
            QStringLiteral("11: the row has 10 fields; the header has 9"),
        };
        QCOMPARE(refusals(r, csv), expected);
        QVERIFY2(r.out.contains("Units written: 2, refused: 6, output folder: "), r.out.constData());

        // Nothing for the refused rows, no working folder left, nothing outside OUT_DIR.
        const QString hall = QStringLiteral("hall;\"b\"");
        QCOMPARE(entries(out), (QStringList{hall, QStringLiteral("network-server.csv"), QStringLiteral("unit-a")}));
        QCOMPARE(entries(tmp.path()), QStringList{QStringLiteral("out")});

        // unit-a: every value from its row.
        const QString a = QDir(out).filePath(QStringLiteral("unit-a"));
        QCOMPARE(dumpedField(a + QStringLiteral("/bin/bank1.bin"), QStringLiteral("ip_address")), QStringLiteral("10.1.0.11"));
        const QString a2 = a + QStringLiteral("/bin/bank2.bin");
        QCOMPARE(dumpedField(a2, QStringLiteral("device_address")), QStringLiteral("26011BA1"));
        QCOMPARE(dumpedField(a2, QStringLiteral("join_eui")), QStringLiteral("70B3D57ED00000A1"));
        QCOMPARE(dumpedField(a2, QStringLiteral("network_session_key")), QStringLiteral("0102030405060708090A0B0C0D0E0F10"));
        QCOMPARE(dumpedField(a2, QStringLiteral("application_session_key")), QStringLiteral("1112131415161718191A1B1C1D1E1F20"));
        // The rest comes from the template, rules included.
        QCOMPARE(dumpedField(a2, QStringLiteral("band")), QStringLiteral("(EU868)"));
        QCOMPARE(dumpedField(a2, QStringLiteral("uplink_rule_count")), QStringLiteral("2"));
        QCOMPARE(readFile(a + QStringLiteral("/LoRaWAN_SetAccess.xml")), readFile(BatchFixtures + QStringLiteral("/template/LoRaWAN_SetAccess.xml")));
        QCOMPARE(cli({QStringLiteral("check"), a}).status, 0);

        // hall;"b": quoted name, lower-case address taken as upper case, session keys generated.
        const QString h2 = QDir(out).filePath(hall + QStringLiteral("/bin/bank2.bin"));
        QCOMPARE(dumpedField(h2, QStringLiteral("device_address")), QStringLiteral("26011BA2"));
        const QString nwk = dumpedField(h2, QStringLiteral("network_session_key"));
        const QString app = dumpedField(h2, QStringLiteral("application_session_key"));
        const QRegularExpression key(QStringLiteral("^[0-9A-F]{32}$"));
        QVERIFY2(key.match(nwk).hasMatch() && key.match(app).hasMatch(), qPrintable(nwk + QLatin1Char(' ') + app));
        QVERIFY(nwk != app && nwk != QString(32, QLatin1Char('0')));

        // The network server list: the keys of the ABP template, as the images hold them.
        const QString list = QString::fromUtf8(readFile(QDir(out).filePath(QStringLiteral("network-server.csv"))));
        QCOMPARE(list, QStringLiteral("dev_eui;join_eui;name;app_key;dev_addr;app_s_key;f_nwk_s_int_key\r\n"
                                      "0004A30B001C00A1;70B3D57ED00000A1;unit-a;;26011BA1;1112131415161718191A1B1C1D1E1F20;0102030405060708090A0B0C0D0E0F10\r\n"
                                      ";70B3D57ED0000000;\"hall;\"\"b\"\"\";;26011BA2;%1;%2\r\n")
                           .arg(app, nwk));
        QVERIFY2(r.err.contains(QStringLiteral("1 of the units written have no deveui")), qPrintable(r.err));
    }

    // --report: each unit arrives with its own report, which shows its values and that the images
    // in its folder are those of its configuration.
    void batchWritesAReportPerUnit()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const Run r = cliWithoutDisplay({QStringLiteral("batch"), QStringLiteral("--report"), BatchFixtures + QStringLiteral("/template"),
                                         BatchFixtures + QStringLiteral("/site.csv"), out});
        QCOMPARE(r.status, 0);
        texts().Fill_Default_Texts();
        for (int unit = 1; unit <= 3; ++unit) {
            const QString name = QStringLiteral("pump-station-%1").arg(unit);
            const QString pdf = QDir(out).filePath(name + QLatin1Char('/') + name + QStringLiteral("_report.pdf"));
            const QString text = pdfText(pdf);
            QVERIFY2(text.contains(QStringLiteral("Configuration: ") + name), qPrintable(pdf));
            QVERIFY(text.contains(QStringLiteral("IP Address 192.168.10.1%1").arg(unit)));
            QVERIFY(text.contains(QStringLiteral("Device Address 26011B0%1").arg(unit)));
            QVERIFY(text.contains(QStringLiteral("The images in the bin folder are those of this configuration")));
        }
        // Without the option, no report.
        const QString plain = tmp.filePath(QStringLiteral("plain"));
        QCOMPARE(batch({BatchFixtures + QStringLiteral("/template"), BatchFixtures + QStringLiteral("/site.csv"), plain}).status, 0);
        QVERIFY(!QFileInfo::exists(QDir(plain).filePath(QStringLiteral("pump-station-1/pump-station-1_report.pdf"))));
        QVERIFY(QFileInfo::exists(QDir(plain).filePath(QStringLiteral("pump-station-1/bin/bank1.bin"))));
    }

    // An existing unit folder stays as it is unless --force, which replaces it whole.
    void batchForce()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString csv = BatchFixtures + QStringLiteral("/site.csv");
        const QStringList args{BatchFixtures + QStringLiteral("/template"), csv, out};
        QCOMPARE(batch(args).status, 0);
        const QString unit = QDir(out).filePath(QStringLiteral("pump-station-1"));
        const QString bank2 = unit + QStringLiteral("/bin/bank2.bin");
        const QString list = QDir(out).filePath(QStringLiteral("network-server.csv"));
        QVERIFY(writeFile(unit + QStringLiteral("/notes.txt"), "kept by the installer"));
        const QByteArray firstImage = readFile(bank2);
        const QByteArray firstList = readFile(list);

        Run r = batch(args);
        QCOMPARE(r.status, 1);
        const QStringList refused = refusals(r, csv);
        QCOMPARE(refused.size(), 3);
        texts().Fill_Default_Texts();
        QVERIFY2(refused[0].startsWith(QStringLiteral("2: pump-station-1: ") + Txt(106)), qPrintable(refused[0]));
        QVERIFY(refused[0].contains(QStringLiteral("--force")));
        QVERIFY(QFileInfo::exists(unit + QStringLiteral("/notes.txt")));
        QCOMPARE(readFile(bank2), firstImage);
        QCOMPARE(readFile(list), firstList);

        r = batch(QStringList{QStringLiteral("--force")} + args);
        QCOMPARE(r.status, 0);
        QVERIFY2(refusals(r, csv).isEmpty(), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(unit + QStringLiteral("/notes.txt")));
        const QString nwk = dumpedField(bank2, QStringLiteral("network_session_key"));
        QVERIFY(readFile(bank2) != firstImage); // keys generated anew
        // Each unit listed once, with the keys it now holds.
        const QStringList lines = QString::fromUtf8(readFile(list)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].startsWith(QStringLiteral("0004A30B001C0001;70B3D57ED0000000;pump-station-1;;26011B01;")), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith(nwk), qPrintable(lines[1]));
        QCOMPARE(entries(out).size(), 4);

        // A later run into the same folder adds its units to the list and keeps the others.
        const QString more = tmp.filePath(QStringLiteral("more.csv"));
        QVERIFY(writeFile(more, "name;devaddr\npump-station-4;26011B04\n"));
        QCOMPARE(batch({BatchFixtures + QStringLiteral("/template"), more, out}).status, 0);
        const QStringList after = QString::fromUtf8(readFile(list)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(after.mid(0, 4), lines);
        QCOMPARE(after.value(4), QStringLiteral(";70B3D57ED0000000;pump-station-4;;26011B04;00000000000000000000000000000000;00000000000000000000000000000000"));
    }

    // A real run killed in its middle. While it runs, every unit folder in OUT_DIR is listed
    // whenever one looks; a second run meanwhile stops at once, naming the first; after the
    // kill the working folder stays behind, and the next run removes it, names it, and brings
    // the list and the folders together.
    void batchInterruptedAndRunAgain()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString csv = tmp.filePath(QStringLiteral("units.csv"));
        // More units than any machine makes before the kill; the run again takes only those
        // that the first one reached.
        constexpr int Units = 2000;
        QByteArray list = "name,generate\n";
        for (int i = 1; i <= Units; ++i)
            list += "unit-" + QByteArray::number(i) + ",nwkskey appskey\n";
        QVERIFY(writeFile(csv, list));
        const QString templateDir = BatchFixtures + QStringLiteral("/template");

        QProcess first;
        first.start(QStringLiteral(CFR_CLI), {QStringLiteral("batch"), templateDir, csv, out});
        QVERIFY(first.waitForStarted());
        const qint64 firstPid = first.processId();
        int looks = 0;
        bool secondTried = false;
        while (first.state() == QProcess::Running) {
            const QSet<QString> folders = unitFolders(out); // first the folders, then the list
            const QSet<QString> listed = listedNames(out);
            QVERIFY2(listed.contains(folders), qPrintable(QStringList((folders - listed).values()).join(QLatin1Char(' '))));
            ++looks;
            if (!secondTried && folders.size() >= 5) {
                secondTried = true;
                const QString other = tmp.filePath(QStringLiteral("other.csv"));
                QVERIFY(writeFile(other, "name\nother-1\n"));
                const Run second = batch({templateDir, other, out});
                QCOMPARE(second.status, 2);
                QVERIFY2(second.err.contains(QStringLiteral("another batch run is writing into %1: process %2 (working folder ")
                                                 .arg(QDir::toNativeSeparators(out), QString::number(firstPid))),
                         qPrintable(second.err));
                QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("other-1"))));
            }
            if (secondTried && folders.size() >= 30)
                first.kill();
            first.waitForFinished(2);
        }
        QVERIFY2(first.exitStatus() == QProcess::CrashExit, "the run ended before it could be stopped");
        QVERIFY(looks > 10);
        const QSet<QString> folders = unitFolders(out);
        const QSet<QString> listed = listedNames(out);
        QVERIFY(listed.contains(folders));
        QVERIFY(!folders.contains(QStringLiteral("other-1")));
        const QStringList left = workingFolders(out);
        QCOMPARE(left.size(), 1);

        // Run again over the units the first run reached (a unit it listed but had not yet
        // moved into place included).
        int reached = 0;
        for (const QString& name : listed)
            reached = std::max(reached, name.mid(5).toInt());
        QByteArray again = "name,generate\n";
        QSet<QString> all;
        for (int i = 1; i <= reached; ++i) {
            again += "unit-" + QByteArray::number(i) + ",nwkskey appskey\n";
            all.insert(QStringLiteral("unit-%1").arg(i));
        }
        const QString againCsv = tmp.filePath(QStringLiteral("again.csv"));
        QVERIFY(writeFile(againCsv, again));
        const Run r = batch({QStringLiteral("--force"), templateDir, againCsv, out});
        QCOMPARE(r.status, 0);
        const QString removed = QStringLiteral("Removed the working folder %1 left by an interrupted run\n")
                                    .arg(QDir::toNativeSeparators(QDir(out).filePath(left.first())));
        QVERIFY2(QString::fromUtf8(r.out).startsWith(removed), r.out.constData());
        QVERIFY(workingFolders(out).isEmpty());
        QCOMPARE(unitFolders(out), all);
        QCOMPARE(listedNames(out), all);
    }

    // A template that the project checks or the compiler refuse gives no unit folder at all.
    void batchRefusesWhatTheProjectRefuses_data()
    {
        QTest::addColumn<QString>("templateFixture");
        QTest::addColumn<QByteArray>("parGen"); // replaces the fixture's ParGen.xml when not empty
        QTest::addColumn<QString>("message");   // 0: the payload check's message (entry 30)
        QTest::newRow("parameter check") << "check_failures" << QByteArray() << "Error EtherNet/IP!! IP Address 1 must be between 0 and 255";
        // US915 entry 0 carries 11 bytes: the 10-byte uplink rule does not fit.
        QTest::newRow("rule check and payload check")
            << "payload_too_big"
            << QByteArray("<Par_Gen><LoRa_RF_Band>US915</LoRa_RF_Band>" OtaaKeys "</Par_Gen>") << "0";
        // ABP does not hold the JoinEUI to its length, but the image has no room for more
        // digits than it has bytes.
        QTest::newRow("compiler") << "long_key"
                                  << QByteArray("<Par_Gen>" AbpKeys "<LoRa_JoinEUI>70B3D57ED00000011</LoRa_JoinEUI></Par_Gen>")
                                  << "LoRa_JoinEUI";
        QTest::newRow("key length") << "long_key" << QByteArray() << "Error LoRa!! Application Identifier must have 8 bytes";
    }
    void batchRefusesWhatTheProjectRefuses()
    {
        QFETCH(QString, templateFixture);
        QFETCH(QByteArray, parGen);
        QFETCH(QString, message);
        texts().Fill_Default_Texts();
        if (message == QLatin1String("0"))
            message = Txt(30);
        QTemporaryDir tmp;
        const QString project = tmp.filePath(QStringLiteral("template"));
        QVERIFY(QDir().mkpath(project));
        copyProject(templateFixture, project);
        if (!parGen.isEmpty())
            QVERIFY(writeFile(QDir(project).filePath(QStringLiteral("ParGen.xml")), parGen));
        const QString units = tmp.filePath(QStringLiteral("units.csv"));
        QVERIFY(writeFile(units, "name\nunit-1\n"));
        const QString out = tmp.filePath(QStringLiteral("out"));
        const Run r = batch({project, units, out});
        QCOMPARE(r.status, 1);
        const QStringList refused = refusals(r, units);
        QVERIFY2(!refused.isEmpty() && refused.first().startsWith(QStringLiteral("2: unit-1: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(entries(out), QStringList{});
        QVERIFY(r.out.contains("Units written: 0, refused: 1"));
    }

    // The template is never written: an output folder that is the template or lies inside it,
    // or a unit whose folder would be the template or hold it, stops the run before anything
    // is written (links resolved).
    void batchKeepsAwayFromTheTemplate_data()
    {
        QTest::addColumn<QString>("templateDir"); // under the test's folder
        QTest::addColumn<QString>("outDir");
        QTest::addColumn<QStringList>("links"); // "link=target" made first, both under the test's folder
        QTest::addColumn<QByteArray>("names");  // the units' names, one a line
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // on standard error for status 2
        const QString isTemplate = QStringLiteral("is the template");
        const QString wouldBe = QStringLiteral("would be the template");
        const QStringList none;
        QTest::newRow("out is the template, unit bin") << "site/tpl" << "site/tpl" << none << QByteArray("bin") << true << 2 << isTemplate;
        QTest::newRow("out is the template") << "site/tpl" << "site/tpl" << none << QByteArray("unit-1") << false << 2 << isTemplate;
        QTest::newRow("out inside the template, not there yet") << "site/tpl" << "site/tpl/out/a" << none << QByteArray("unit-1") << false << 2 << isTemplate;
        QTest::newRow("out through a folder that is not there and ..")
            << "site/tpl" << "site/new/../tpl" << none << QByteArray("unit-1") << false << 2 << isTemplate;
        QTest::newRow("out is a link to the template") << "site/tpl" << "link" << QStringList{"link=site/tpl"} << QByteArray("unit-1") << true << 2 << isTemplate;
        QTest::newRow("out is a link into the template")
            << "site/tpl" << "link/new" << QStringList{"link=site/tpl/bin"} << QByteArray("unit-1") << true << 2 << isTemplate;
        QTest::newRow("unit named like the template in its parent") << "site/tpl" << "site" << none << QByteArray("unit-1\ntpl") << true << 2 << wouldBe;
        QTest::newRow("the same without force") << "site/tpl" << "site" << none << QByteArray("tpl") << false << 2 << wouldBe;
        QTest::newRow("unit folder holds the template") << "site/unit-2/tpl" << "site" << none << QByteArray("unit-1\nunit-2") << true << 2 << wouldBe;
        QTest::newRow("unit folder is a link to the template")
            << "site/tpl" << "out" << QStringList{"out/unit-1=site/tpl"} << QByteArray("unit-1") << true << 2 << wouldBe;
        QTest::newRow("template given through a link")
            << "link" << "site" << QStringList{"link=site/tpl"} << QByteArray("tpl") << true << 2 << wouldBe;
        // Beside the template is fine, a name that only begins like it too.
        QTest::newRow("out beside the template, named like it") << "site/tpl" << "site/tpl-out" << none << QByteArray("tpl") << false << 0 << "";
        QTest::newRow("out holds the template") << "site/tpl" << "site" << none << QByteArray("tplx\nunit-1") << false << 0 << "";
        // A name refused for itself makes no folder, whatever it would point at.
        QTest::newRow("dot-dot is only a bad name") << "site/tpl" << "site/out" << none << QByteArray("..") << true << 1 << "";
    }
    void batchKeepsAwayFromTheTemplate()
    {
        QFETCH(QString, templateDir);
        QFETCH(QString, outDir);
        QFETCH(QStringList, links);
        QFETCH(QByteArray, names);
        QFETCH(bool, force);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        const QString real = templateDir == QLatin1String("link") ? QStringLiteral("site/tpl") : templateDir;
        QVERIFY(root.mkpath(real + QStringLiteral("/bin")));
        copyProject(QStringLiteral("batch/template"), root.filePath(real));
        QVERIFY(writeFile(root.filePath(real + QStringLiteral("/bin/keep.bin")), "the template's own"));
        for (const QString& l : links) {
            const QString link = root.filePath(l.section(QLatin1Char('='), 0, 0));
            QVERIFY(root.mkpath(QFileInfo(link).path()));
            QVERIFY(QFile::link(root.filePath(l.section(QLatin1Char('='), 1)), link));
        }
        const QString units = tmp.filePath(QStringLiteral("units.csv"));
        QVERIFY(writeFile(units, "name\n" + names + "\n"));
        const QMap<QString, QByteArray> before = tree(tmp.path());
        const QMap<QString, QByteArray> templateBefore = tree(root.filePath(real));
        QVERIFY(templateBefore.contains(QStringLiteral("bin/keep.bin")));

        QStringList args{root.filePath(templateDir), units, root.filePath(outDir)};
        if (force)
            args.prepend(QStringLiteral("--force"));
        const Run r = batch(args);
        QCOMPARE(r.status, status);
        if (status == 2) {
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(tree(tmp.path()), before); // nothing written anywhere
            return;
        }
        QCOMPARE(tree(root.filePath(real)), templateBefore); // the template as it was
        if (status == 0)
            QVERIFY2(r.out.contains("Units written: "), r.out.constData());
    }

    void batchUnusableInput_data()
    {
        QTest::addColumn<QString>("templateFixture"); // under tests/cli/fixtures or the image fixtures
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("networkServerCsv"); // already in OUT_DIR when not empty
        QTest::addColumn<QString>("message");
        const QByteArray good = "name,ip\nunit-1,10.0.0.1\n";
        QTest::newRow("no template folder") << "" << good << QByteArray() << "does not exist";
        QTest::newRow("malformed template rules") << "malformed_rules" << good << QByteArray() << "LoRaWAN_SetAccess.xml is not well-formed XML";
        QTest::newRow("unknown column") << "window_otaa" << QByteArray("name,ip,app_key\nunit-1,10.0.0.1,00\n") << QByteArray()
                                        << "line 1: unknown column \"app_key\"";
        QTest::newRow("no name column") << "window_otaa" << QByteArray("ip\n10.0.0.1\n") << QByteArray() << "no \"name\" column";
        QTest::newRow("column twice") << "window_otaa" << QByteArray("name;IP;ip\nu;1.2.3.4;1.2.3.4\n") << QByteArray() << "\"ip\" appears twice";
        QTest::newRow("quote left open") << "window_otaa" << QByteArray("name,ip\nunit-1,10.0.0.1\n\"unit-2,10.0.0.2\n") << QByteArray()
                                         << "line 3: a quoted field is not closed";
        QTest::newRow("not UTF-8") << "window_otaa" << QByteArray("name,ip\nunit-\xE9,10.0.0.1\n") << QByteArray() << "not UTF-8";
        QTest::newRow("foreign network-server.csv") << "window_otaa" << good << QByteArray("DevEUI,AppKey\n") << "was not written by a batch run";
    }
    void batchUnusableInput()
    {
        QFETCH(QString, templateFixture);
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, networkServerCsv);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString project = tmp.filePath(QStringLiteral("template"));
        QVERIFY(QDir().mkpath(project));
        if (templateFixture.isEmpty())
            QVERIFY(QDir(project).removeRecursively());
        else
            copyProject(templateFixture, project);
        const QString units = tmp.filePath(QStringLiteral("units.csv"));
        QVERIFY(writeFile(units, csv));
        const QString out = tmp.filePath(QStringLiteral("out"));
        if (!networkServerCsv.isEmpty()) {
            QVERIFY(QDir().mkpath(out));
            QVERIFY(writeFile(QDir(out).filePath(QStringLiteral("network-server.csv")), networkServerCsv));
        }
        const Run r = batch({project, units, out});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("unit-1"))));
        if (!networkServerCsv.isEmpty())
            QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("network-server.csv"))), networkServerCsv);
    }

    void diff_data()
    {
        QTest::addColumn<QString>("first");  // bank1 or bank2 of a compiled project
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<int>>("patch"); // offset, byte value pairs applied to the second image
        QTest::addColumn<bool>("fixChecksum");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // standard output, or for status 2 a part of standard error
        QTest::newRow("same image") << "bank2" << "bank2" << QList<int>{} << true << 0 << "";
        QTest::newRow("one LoRaWAN field") << "bank2" << "bank2" << QList<int>{0x05, 0x1B} << true << 1
                                           << "device_address: 00000000 -> 001B0000\n";
        QTest::newRow("one parameter field") << "bank1" << "bank1" << QList<int>{0x2B, 21} << true << 1
                                             << "ip_address: 10.0.0.20 -> 10.0.0.21\n";
        QTest::newRow("one more rule") << "bank2" << "bank2" << QList<int>{0x50, 3, 0x418, 7, 0x41A, 2} << true << 1
                                       << "uplink_rule_count: 2 -> 3\nuplink[2]: all zero -> start 7, bytes 2, flags none, period 0 s\n";
        QTest::newRow("reserved bytes, by offset") << "bank2" << "bank2" << QList<int>{0x60, 7, 0x1C10, 1} << true << 1
                                                   << "reserved[0x0060]: 00 -> 07\nreserved[0x1C10]: 00 -> 01\n";
        QTest::newRow("wrong checksum") << "bank1" << "bank1" << QList<int>{0x2B, 21} << false << 2 << "checksum";
        QTest::newRow("different kinds") << "bank1" << "bank2" << QList<int>{} << true << 2 << "different kinds";
        QTest::newRow("no image") << "bank1" << "short" << QList<int>{} << true << 2 << "2047 bytes";
    }
    void diff()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<int>, patch);
        QFETCH(bool, fixChecksum);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir tmp;
        copyProject(QStringLiteral("window_otaa"), tmp.path());
        QCOMPARE(cli({QStringLiteral("compile"), tmp.path()}).status, 0);
        const QString a = tmp.filePath(QStringLiteral("bin/%1.bin").arg(first));
        const QString b = tmp.filePath(QStringLiteral("other.bin"));
        QByteArray bytes = second == QLatin1String("short") ? QByteArray(2047, '\0') : readFile(tmp.filePath(QStringLiteral("bin/%1.bin").arg(second)));
        for (int i = 0; i + 1 < patch.size(); i += 2)
            bytes = patched(bytes, patch[i], char(patch[i + 1]), fixChecksum);
        QVERIFY(writeFile(b, bytes));

        const Run r = cli({QStringLiteral("diff"), a, b});
        QCOMPARE(r.status, status);
        if (status == 2) {
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.contains(output), qPrintable(r.err));
        } else {
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
            QCOMPARE(QString::fromUtf8(r.out), output);
        }
    }

    // texts --check lists every entry whose markers differ from its built-in text's (index,
    // built-in text, file's text) and fails; a clean file passes; a file that cannot be read
    // or decoded is unusable input.
    void textsCheck_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("listed"); // the indexes listed, in file order
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("clean") << bom + "; header\nSTR0017 = Aggiorna\nSTR0984 = %2 cifre, %1 inserite\nSTR0497 = Da 1 a %d\n" << 0
                               << QStringList{};
        QTest::newRow("three faults")
            << bom + "STR0017 = Aggiorna %s\nSTR0984 = %1 cifre\nSTR0018 = Errore\nSTR1249 = Riga %1?\n" << 1
            << QStringList{QStringLiteral("STR0017"), QStringLiteral("STR0984"), QStringLiteral("STR1249")};
        QTest::newRow("blank over a text, from an older table")
            << bom + "STR0017 = Aggiorna\nSTR1160 = \xC2\xB6 \xC2\xB6\nSTR4000 = \xC2\xB6 \xC2\xB6\n" << 1 << QStringList{QStringLiteral("STR1160")};
        QTest::newRow("not decodable") << QByteArray("\xEF\xBB\xBFSTR0017 = \xB6x") << 2 << QStringList{};
        QTest::newRow("no file") << QByteArray() << 2 << QStringList{};
    }
    void textsCheck()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QStringList, listed);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("Prova.lng"));
        if (!file.isEmpty())
            QVERIFY(writeFile(path, file));
        const Run r = cli({QStringLiteral("texts"), QStringLiteral("--check"), path});
        QCOMPARE(r.status, status);
        const QString out = QString::fromUtf8(r.out);
        QStringList found;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("STR")))
                found << line.left(7);
        }
        QCOMPARE(found, listed);
        if (status == 2)
            QVERIFY2(r.err.contains(QStringLiteral("Prova.lng")), qPrintable(r.err));
        else if (status == 0)
            QVERIFY2(out.isEmpty() && r.err.isEmpty(), qPrintable(out + r.err));
        if (listed.contains(QStringLiteral("STR0984"))) {
            // Both texts stand under the entry, so the translator sees what to mend.
            QVERIFY2(out.contains(QStringLiteral("built-in: %1 of %2 hex digits entered\n  file:     %1 cifre\n")), qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("file:     Riga %1?")), qPrintable(out));
        }
    }

    // texts --missing lists, in the language file's own line format, exactly the entries with
    // an English text that the file leaves to English: the file and the list together set every
    // such entry once, and the list read back gives the built-in texts.
    void textsMissing()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("Prova.lng"));
        // 984 with a marker dropped sets nothing and so is still to do.
        QVERIFY(writeFile(path, "\xEF\xBB\xBFSTR0000 = Inizio\nSTR0009 = \xC2\xB6Nessuna \xC2\xB6\nSTR0984 = %1 cifre\nSTR4000 = altro modello\n"));
        const Run r = cli({QStringLiteral("texts"), QStringLiteral("--missing"), path});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(!r.out.startsWith("\xEF\xBB\xBF")); // lines to append, not a file of their own
        const QString out = QString::fromUtf8(r.out);
        const QList<LanguageEntry> listed = languageEntries(out);
        QSet<int> todo;
        for (const LanguageEntry& e : listed) {
            QCOMPARE(e.text, defaultText(e.index));
            QVERIFY2(!todo.contains(e.index), qPrintable(QString::number(e.index)));
            todo.insert(e.index);
        }
        for (int i = 0; i < TextTableSize; ++i) {
            const bool english = !defaultText(i).trimmed().isEmpty();
            const bool setByFile = i == 0 || i == 9;
            QVERIFY2(todo.contains(i) == (english && !setByFile), qPrintable(QString::number(i)));
        }
        QVERIFY(out.contains(QStringLiteral("STR0984 = %1 of %2 hex digits entered\n")));
        QVERIFY(out.contains(QStringLiteral("STR0011 = \u00B6Opened Configuration of the Converter : \u00B6\n")));
    }

    void textsOptionsNeedAFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--check alone") << QStringList{QStringLiteral("texts"), QStringLiteral("--check")};
        QTest::newRow("--missing alone") << QStringList{QStringLiteral("texts"), QStringLiteral("--missing")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("texts"), QStringLiteral("--all"), QStringLiteral("x.lng")};
    }
    void textsOptionsNeedAFile()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("texts --check LANGUAGE_FILE")), qPrintable(r.err));
    }

    void textsWithMissingLanguageFile()
    {
        QTemporaryDir tmp;
        const Run r = cli({QStringLiteral("texts"), tmp.filePath(QStringLiteral("Nothing.lng"))});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("Nothing.lng")), qPrintable(r.err));
    }
};

QTEST_MAIN(TestCli)
#include "test_cli.moc"
