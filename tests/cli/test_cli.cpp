// cfr4810-cli run as a separate program: exit status, standard output and standard error of
// each command.
#include "text/TextTable.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CFR_CLI), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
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
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // on standard error
        QTest::newRow("full project") << "window_otaa" << 0 << "";
        QTest::newRow("empty project") << "no_files" << 0 << "";
        QTest::newRow("payload check fails") << "payload_too_big" << 1 << "";
        QTest::newRow("malformed rule file") << "malformed_rules" << 2 << "LoRaWAN_SetAccess.xml is not well-formed XML";
        QTest::newRow("malformed parameter file") << "malformed_pargen" << 2 << "line 3, column";
        QTest::newRow("key too long") << "long_key" << 2 << "LoRa_JoinEUI";
        QTest::newRow("missing folder") << "" << 2 << "does not exist";
    }
    void compile()
    {
        QFETCH(QString, project);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QString dir = tmp.filePath(QStringLiteral("missing"));
        if (!project.isEmpty()) {
            dir = tmp.path();
            copyProject(project, dir);
        }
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
            // The payload check's message, as the update step shows it.
            texts().Fill_Default_Texts();
            QCOMPARE(r.err.trimmed(), Txt(30).trimmed());
            QVERIFY(!Txt(30).trimmed().isEmpty());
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
                QFAIL(qPrintable(QStringLiteral("entry %1: \"%2\" read back as \"%3\"").arg(i).arg(expected.at(i), back.at(i))));
        }
        if (!languageFile.isEmpty()) {
            for (const char* line : {"STR0017 = Aggiorna dispositivo", "STR0009 = ¶Nessuna configurazione aperta ¶", "STR0011 = ¶\tTab davanti¶",
                                     "STR0012 = ¶¶", "STR0013 = a = b", "STR0014 = Opzioni", "STR0100 = Café €", "STR5799 = ¶  ultima¶"})
                QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        }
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
