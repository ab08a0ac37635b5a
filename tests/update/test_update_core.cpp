// Device update without windows: the IP text parser, the update job, the echo probe (scripted
// and against 127.0.0.1 only), the program launcher and the stand-in updater.
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"
#include "update/EchoClient.h"
#include "update/EchoProbe.h"
#include "update/IpText.h"
#include "update/Launcher.h"
#include "update/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// A converter that answers as scripted: entry i is the reply to request i + 1 (its data
// length, or -1 for no reply); requests past the script go unanswered.
class ScriptedConverter : public EchoClient {
  public:
    // Each entry is the data length of the reply to the request of the same position; -1 gives no
    // reply at all.
    QList<int> replies;
    int failingRequest = 0; // 1-based; 0: sending never fails
    // Host and data of every call are recorded, a failed call included, so the tests can count
    // attempts and check what each request carried.
    QStringList hosts;
    QList<QByteArray> data;

    // The call is recorded before the failure check, so a failed send still counts as an attempt.
    bool send(const QString& host, const QByteArray& d, QString* error) override
    {
        hosts << host;
        data << d;
        // The count of calls already includes this one, so failingRequest is compared 1-based;
        // with 0 the count never matches and no send fails.
        if (hosts.size() == failingRequest) {
            *error = QStringLiteral("refused");
            return false;
        }
        // Zero-based position of this request in the script; requests past the end of the script
        // get -1, no reply.
        const qsizetype i = hosts.size() - 1;
        m_pending = i < replies.size() ? replies[i] : -1;
        return true;
    }
    // Returns the reply set by the last successful send; a failed send leaves the earlier value in
    // place.
    int reply() override { return m_pending; }

  private:
    int m_pending = -1;
};

// Short bounds so that silent converters cost little; the waits stay real.
ProbeBounds shortBounds()
{
    return ProbeBounds{30, 200, 5};
}

// Every probe in these tests goes to the local loopback address.
const QString Loopback = QStringLiteral("127.0.0.1");

} // namespace

class TestUpdateCore : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the first test and fills the shared table, so Txt gives the built-in texts
    // that the launcher tests compare against.
    void initTestCase() { texts().Fill_Default_Texts(); }
    void splitIpText_data();
    void splitIpText();
    void splitIpTextHandsOutFieldsAsFound();
    void dottedDecimal_data();
    void dottedDecimal();

    void jobFile_data();
    void jobFile();
    void jobThatCannotBeWrittenKeepsTheOldOne();

    void probeScripted_data();
    void probeScripted();
    void probeKeepsEventsFlowing();
    void probeLoopback();
    void icmpClientSendsNothingForAnUnusableAddress();

    void launcherScripts();
    void notStartedSaysWhyInWords_data();
    void notStartedSaysWhyInWords();
    void launcherHandsOverOutputAsItComes();
    void launcherLeavesALongProgramRunning();
    void standInUpdater_data();
    void standInUpdater();
    void launcherRunsTheStandIn();
};

void TestUpdateCore::splitIpText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("fields");

    // The fields column lists what Split_IP_Text hands out; an empty list skips that comparison.
    QTest::newRow("default") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around fields and dots") << "  10 . 0 .\t1 .  7 " << true << QStringList{"10", "0", "1", "7"};
    QTest::newRow("leading zeros kept") << "010.001.000.009" << true << QStringList{"010", "001", "000", "009"};
    QTest::newRow("limits") << "0.0.255.255" << true << QStringList{"0", "0", "255", "255"};
    QTest::newRow("three fields") << "192.168.2" << false << QStringList{};
    // Splitting stops at four fields, so the fourth field takes the rest of the text, 4.5, and the
    // text is invalid.
    QTest::newRow("five fields") << "1.2.3.4.5" << false << QStringList{"1", "2", "3", "4.5"};
    QTest::newRow("256") << "192.168.2.256" << false << QStringList{"192", "168", "2", "256"};
    QTest::newRow("ends in a dot") << "192.168.2." << false << QStringList{"192", "168", "2", ""};
    // A field that is not a number still appears among the fields handed out, but the text is
    // invalid.
    QTest::newRow("letters count as 1000") << "192.168.x.5" << false << QStringList{"192", "168", "x", "5"};
    QTest::newRow("empty field") << "192..2.5" << false << QStringList{"192", "", "2", "5"};
    QTest::newRow("sign") << "+1.2.3.4" << false << QStringList{"+1", "2", "3", "4"};
    QTest::newRow("negative") << "1.2.3.-0" << false << QStringList{"1", "2", "3", "-0"};
    QTest::newRow("blank inside a field") << "1 2.2.3.4" << false << QStringList{"1 2", "2", "3", "4"};
    QTest::newRow("huge number") << "99999999999.1.1.1" << false << QStringList{"99999999999", "1", "1", "1"};
    // An empty text is invalid.
    QTest::newRow("empty text") << "" << false << QStringList{};
}

void TestUpdateCore::splitIpText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QStringList, fields);
    IpFields f;
    // Split_IP_Text and ipv4Address must agree on validity for every row.
    QCOMPARE(Split_IP_Text(text, f), valid);
    if (!fields.isEmpty())
        QCOMPARE((QStringList{f[0], f[1], f[2], f[3]}), fields);
    quint32 address = 0;
    QCOMPARE(ipv4Address(text, &address), valid);
}

void TestUpdateCore::splitIpTextHandsOutFieldsAsFound()
{
    // The fields are prefilled so the test can see which of them a failing split overwrites.
    IpFields f{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    QVERIFY(!Split_IP_Text(QStringLiteral(" 7 .8"), f));
    // On this input only the first field is written, trimmed to 7; the other three keep their
    // earlier values and the 8 is not handed out.
    QCOMPARE((QStringList{f[0], f[1], f[2], f[3]}), (QStringList{"7", "b", "c", "d"}));

    quint32 a = 0;
    QVERIFY(ipv4Address(QStringLiteral("010.1.2.255"), &a));
    // The first field fills the highest byte: 010 is read as 10, which gives 0x0A, then 1, 2 and
    // 255, which gives 0xFF, so the whole is 0x0A0102FF.
    QCOMPARE(a, 0x0A0102FFu); // leading zeros are decimal, not octal
}

void TestUpdateCore::dottedDecimal_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("address"); // empty: the fields name no address
    QTest::newRow("plain") << QStringList{"192", "168", "2", "205"} << "192.168.2.205";
    // An updater that reads a leading zero as octal would go to 87.0.0.1 or 192.168.1.8.
    QTest::newRow("leading zeros") << QStringList{"0127", "0", "0", "01"} << "127.0.0.1";
    QTest::newRow("leading zeros, octal-looking") << QStringList{"192", "168", "001", "010"} << "192.168.1.10";
    QTest::newRow("zeros only") << QStringList{"000", "00", "0", "0000"} << "0.0.0.0";
    // Blanks at either end of a field are trimmed, and leading zeros are dropped from the result.
    QTest::newRow("blanks around") << QStringList{" 10", "1 ", "\t2", " 3 "} << "10.1.2.3";
    QTest::newRow("255 with zeros") << QStringList{"000000255", "0", "0", "1"} << "255.0.0.1";
    // Each field must be 0 to 255 and written with plain ASCII digits only, with no sign, blank,
    // dot or hex prefix; otherwise the result is empty.
    QTest::newRow("256") << QStringList{"10", "0", "0", "256"} << "";
    QTest::newRow("empty field") << QStringList{"10", "", "0", "1"} << "";
    QTest::newRow("blank inside") << QStringList{"1 0", "0", "0", "1"} << "";
    QTest::newRow("sign") << QStringList{"+10", "0", "0", "1"} << "";
    QTest::newRow("minus zero") << QStringList{"10", "0", "0", "-0"} << "";
    QTest::newRow("dot inside a field") << QStringList{"10.0", "0", "1", ""} << "";
    QTest::newRow("hex") << QStringList{"0x7F", "0", "0", "1"} << "";
    QTest::newRow("other digits") << QStringList{QString::fromUtf8("\u0661\u0662\u0667"), "0", "0", "1"} << "";
    // Exactly four fields are needed.
    QTest::newRow("three fields") << QStringList{"127", "0", "1"} << "";
    QTest::newRow("five fields") << QStringList{"127", "0", "0", "1", "1"} << "";
}

void TestUpdateCore::dottedDecimal()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, address);
    // The qualified name is needed, because inside this slot the bare name dottedDecimal means the
    // slot itself.
    const QString got = cfr::dottedDecimal(fields);
    QCOMPARE(got, address);
    if (!got.isEmpty()) { // the text reads back as the same fields, with no room for another reading
        quint32 a = 0;
        QVERIFY(ipv4Address(got, &a));
        IpFields f;
        QVERIFY(Split_IP_Text(got, f));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f[i], QString::number(ipFieldValue(fields[i].trimmed())));
    }
}

void TestUpdateCore::jobFile_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("option");
    // The expected files under the test data folder hold the job as it should be written for each
    // combination.
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QString>("expected");
    QTest::newRow("firmware + configuration")
        << "192.168.2.205" << int(FirmwareAndConfiguration) << true << "firmware_configuration.xml";
    QTest::newRow("firmware, no read-back") << "10.0.0.7" << int(FirmwareOnly) << false << "firmware_no_read_back.xml";
    QTest::newRow("configuration, blank as typed")
        << " 127.0.0.1" << int(ConfigurationOnly) << true << "configuration.xml";
}

void TestUpdateCore::jobFile()
{
    QFETCH(QString, ip);
    QFETCH(int, option);
    QFETCH(bool, readBack);
    QFETCH(QString, expected);
    QTemporaryDir program;
    QVERIFY(program.isValid());
    const QString project = program.filePath(QStringLiteral("PROJECTS/Plant 1"));
    // The positional fields are address, option, read-back, master folder and project folder; here
    // the project folder ends with a slash.
    UpdateJob job{ip, option, readBack, program.filePath(QStringLiteral("MASTER")), project + QLatin1Char('/')};
    QString error;
    QVERIFY2(writeUpdateJob(job, program.path(), &error), qPrintable(error));

    // CFR_TEST_DATA is a string literal, so it joins the literal after it into one path at compile
    // time.
    QString want = QString::fromUtf8(readFile(QStringLiteral(CFR_TEST_DATA "/jobs/") + expected));
    QVERIFY(!want.isEmpty());
    // Removing each line end with the indent after it lets the expected file be laid out on lines,
    // while the written job must have no line ends at all.
    want.remove(QRegularExpression(QStringLiteral("\n *")));
    // The placeholders become the paths inside this temporary folder, so the comparison holds
    // wherever the folder was made.
    want.replace(QStringLiteral("@MASTER@"), program.filePath(QStringLiteral("MASTER")));
    want.replace(QStringLiteral("@PROJECT@"), project);
    QCOMPARE(QString::fromUtf8(readFile(program.filePath(QStringLiteral("Ethernet_Update.xml")))), want);
}

void TestUpdateCore::jobThatCannotBeWrittenKeepsTheOldOne()
{
    // A folder where the job file should be: no write can replace it, not even as root.
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Ethernet_Update.xml")));
    QString error;
    // A job with only an address set is enough, because writing has to fail whatever the job
    // holds.
    UpdateJob job;
    job.ipAddress = QStringLiteral("127.0.0.1");
    QVERIFY(!writeUpdateJob(job, program.path(), &error));
    // The error names the job file, so a user can see which file could not be written.
    QVERIFY2(error.contains(QStringLiteral("Ethernet_Update.xml")), qPrintable(error));

    // A program folder that is gone.
    error.clear();
    // A missing program folder fails too, and some error text is given.
    QVERIFY(!writeUpdateJob(UpdateJob{}, program.filePath(QStringLiteral("missing")), &error));
    QVERIFY(!error.isEmpty());
}

void TestUpdateCore::probeScripted_data()
{
    QTest::addColumn<QList<int>>("replies");
    QTest::addColumn<int>("failingRequest");
    QTest::addColumn<bool>("result");
    // ping_res is set on each attempt: 1 after a reply with data and 2 after a time-out or a reply
    // with no data. A failed send stops the probe and leaves the value from the attempt before, or
    // 0 when the very first send fails.
    QTest::addColumn<int>("pingRes");
    QTest::addColumn<int>("attempts"); // -1: more than two, as many as the bound allows

    // In these rows the probe ends with true right after its second reply with data, after a
    // time-out before them as well.
    QTest::newRow("answers") << QList<int>{9, 9} << 0 << true << 1 << 2;
    QTest::newRow("silent") << QList<int>{} << 0 << false << 2 << -1;
    QTest::newRow("answers once, then silent") << QList<int>{9} << 0 << false << 2 << -1;
    QTest::newRow("one time-out, then answers") << QList<int>{-1, 9, 9} << 0 << true << 1 << 3;
    // A reply with no data counts as no answer, so the probe goes on until its bound runs out.
    QTest::newRow("replies without data") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << false << 2 << -1;
    QTest::newRow("send fails") << QList<int>{9, 9} << 1 << false << 0 << 1;
    QTest::newRow("send fails after a reply") << QList<int>{9, 9} << 2 << false << 1 << 2;
}

void TestUpdateCore::probeScripted()
{
    QFETCH(QList<int>, replies);
    QFETCH(int, failingRequest);
    QFETCH(bool, result);
    QFETCH(int, pingRes);
    QFETCH(int, attempts);

    ScriptedConverter converter;
    converter.replies = replies;
    converter.failingRequest = failingRequest;
    EchoProbe probe(&converter);
    probe.bounds = shortBounds();
    // The value 5 is overwritten whatever the outcome, which shows that the probe does not keep a
    // result left by an earlier probe.
    probe.ping_res = 5; // whatever an earlier probe left

    const QString host = QStringLiteral("127.0.0.1");
    QCOMPARE(probe.Send_Ping(host), result);
    QCOMPARE(probe.ping_res, pingRes);
    if (attempts >= 0)
        QCOMPARE(probe.attempts, attempts);
    else
        QVERIFY2(probe.attempts > 2, qPrintable(QString::number(probe.attempts)));
    // Every attempt is exactly one send, the failed one included.
    QCOMPARE(probe.attempts, int(converter.hosts.size()));
    // An error text is given only when a send fails; time-outs leave it empty.
    QCOMPARE(probe.error.isEmpty(), failingRequest == 0);
    for (int i = 0; i < converter.hosts.size(); ++i) {
        QCOMPARE(converter.hosts[i], host);
        QCOMPARE(converter.data[i], host.toUtf8()); // the request carries the address text
    }
}

void TestUpdateCore::probeKeepsEventsFlowing()
{
    ScriptedConverter converter; // silent: every attempt waits its whole time-out
    EchoProbe probe(&converter);
    probe.bounds = ProbeBounds{40, 100, 10}; // the real pause, which runs the event loop
    qsizetype sentWhenTimerRan = -1;
    // A zero-delay timer fires only when the event loop runs, so its count of sends shows when the
    // probe let events through.
    QTimer::singleShot(0, this, [&] { sentWhenTimerRan = converter.hosts.size(); });
    QVERIFY(!probe.Send_Ping(Loopback));
    QCOMPARE(sentWhenTimerRan, 1); // handled inside the first wait, not after the probe
}

void TestUpdateCore::probeLoopback()
{
    IcmpEchoClient client;
    QString why;
    // Opening a raw or datagram ICMP socket can be denied to the user running the test, and open
    // then reports why; the test is skipped in that case.
    if (!client.open(&why))
        QSKIP(qPrintable(why));
    EchoProbe probe(&client);
    QVERIFY2(probe.Send_Ping(Loopback), qPrintable(probe.error));
    QCOMPARE(probe.ping_res, 1);
    // The loopback address answers every request, so two attempts end the probe.
    QCOMPARE(probe.attempts, 2);
    qInfo("ICMP socket kind: %s", qPrintable(client.socketKind()));
}

void TestUpdateCore::icmpClientSendsNothingForAnUnusableAddress()
{
    IcmpEchoClient client;
    QString error;
    // Each address is unusable: a letter, an empty field, a trailing dot, or no text at all.
    for (const char* host : {"127.0.0.a", "127..0.1", "127.0.0.1.", ""}) {
        error.clear();
        QVERIFY(!client.send(QString::fromLatin1(host), "x", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(client.socketKind(), QString()); // refused before any socket was opened
        // After a refused send there is no reply to read.
        QCOMPARE(client.reply(), -1);
    }
}

void TestUpdateCore::launcherScripts()
{
    QTemporaryDir dir;
    const QString quick = dir.filePath(QStringLiteral("quick.sh"));
    QVERIFY(writeFile(quick, "#!/bin/sh\nexit 3\n", QFile::ExeOwner));
    const QString args = dir.filePath(QStringLiteral("args.sh"));
    // The script writes its argument count and first two arguments next to itself, to args.sh.out.
    QVERIFY(writeFile(args, "#!/bin/sh\necho \"$#:$1:$2\" > \"$0.out\"\n", QFile::ExeOwner));
    const QString notExecutable = dir.filePath(QStringLiteral("plain.txt"));
    QVERIFY(writeFile(notExecutable, "text"));

    ProcessLauncher launcher;
    int waits = 0;
    // The wait callback has to be given, but this test does not check its count.
    launcher.onWait = [&waits](qint64) { ++waits; };

    ProgramOutcome out = launcher.Start_Program(quick, QString(), false);
    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(out.exitCode, 3);

    // Quotes group words into one argument: one and two words arrive as two arguments, written as
    // 2:one:two words.
    out = launcher.Start_Program(args, QStringLiteral("one \"two words\""), false);
    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(readFile(args + QStringLiteral(".out")), QByteArray("2:one:two words\n"));

    // A missing file and a file without the right to run both come back as not started, with the
    // path named in the error.
    for (const QString& bad : {dir.filePath(QStringLiteral("no_such_program")), notExecutable}) {
        out = launcher.Start_Program(bad, QString(), false);
        QCOMPARE(out.status, ProgramOutcome::Status::NotStarted);
        QVERIFY2(out.error.contains(bad), qPrintable(out.error));
    }
}

void TestUpdateCore::notStartedSaysWhyInWords_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("reason"); // its entry
    QTest::newRow("missing") << "missing" << 1058;
    // A link to nothing gives the same reason as a missing file.
    QTest::newRow("link to nothing") << "dangling link" << 1058;
    QTest::newRow("folder") << "folder" << 1059;
    QTest::newRow("not executable") << "not executable" << 1060;
    QTest::newRow("not a program") << "not a program" << 1061;
}

// An updater that cannot be started is named with the reason in words, not a system call's.
void TestUpdateCore::notStartedSaysWhyInWords()
{
    QFETCH(QString, what);
    QFETCH(int, reason);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Ethernet_Update"));
    if (what == QLatin1String("dangling link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), program));
    else if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(program));
    else if (what == QLatin1String("not executable"))
        QVERIFY(writeFile(program, "#!/bin/sh\nexit 0\n"));
    else if (what == QLatin1String("not a program"))
        QVERIFY(writeFile(program, QByteArray(64, '\x01'), QFile::ExeOwner));

    ProcessLauncher launcher;
    const ProgramOutcome out = launcher.Start_Program(program, QString(), false);
    QCOMPARE(out.status, ProgramOutcome::Status::NotStarted);
    // Text 1057 gets the program path as its first marker and the reason text as its second.
    QCOMPARE(out.error, Txt(1057).arg(program, Txt(reason)));
    QCOMPARE(notStartedReason(program), Txt(reason));
}

// With onOutput, standard output and error arrive in the order written, piece by piece while
// the program runs, and the rest at its end.
void TestUpdateCore::launcherHandsOverOutputAsItComes()
{
    ProcessLauncher launcher;
    QByteArray all;
    int pieces = 0;
    int waitsBeforeFirstPiece = -1;
    int waits = 0;
    launcher.onWait = [&](qint64) { ++waits; };
    launcher.onOutput = [&](const QByteArray& b) {
        if (pieces++ == 0)
            waitsBeforeFirstPiece = waits;
        all += b;
    };
    // The program at CFR_UPDATER_PATH writes the lines that its arguments ask for, pausing between
    // them, and then exits with the code it was given.
    const ProgramOutcome out = launcher.Start_Program(QStringLiteral(CFR_UPDATER_PATH),
                                                      QStringLiteral("--say 6 --pause-ms 60 --exit 3"), false);
    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(out.exitCode, 3);
    QByteArray expected;
    for (int k = 1; k <= 6; ++k)
        expected += "line " + QByteArray::number(k) + " of 6" + (k % 2 ? " (standard output)\n" : " (standard error)\n");
    QCOMPARE(all, expected);
    QVERIFY2(pieces >= 3, qPrintable(QString::number(pieces))); // not all at the end
    // The first piece arrived before the last wait, so output was handed over while the program
    // was still running, not only at its end.
    QVERIFY(waitsBeforeFirstPiece < waits);
}

void TestUpdateCore::launcherLeavesALongProgramRunning()
{
    QTemporaryDir dir;
    const QString sleeper = dir.filePath(QStringLiteral("sleeper.sh"));
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // The script writes its process ID to sleeper.sh.pid and then replaces itself with sleep
    // through exec, so that ID is the one of the sleeping process.
    QVERIFY(writeFile(sleeper, "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 30\n", QFile::ExeOwner));

    ProcessLauncher launcher;
    // A 300 ms limit against a 30 second sleep makes the launcher give up waiting and report the
    // program as still running.
    launcher.limitMs = 300;
    qint64 lastWait = 0;
    launcher.onWait = [&lastWait](qint64 ms) { lastWait = ms; };
    const ProgramOutcome out = launcher.Start_Program(sleeper, QString(), false);
    QCOMPARE(out.status, ProgramOutcome::Status::StillRunning);
    QVERIFY(lastWait > 0);

    // QTRY_VERIFY keeps processing events and polls until the script has written its ID.
    QTRY_VERIFY(!readFile(sleeper + QStringLiteral(".pid")).trimmed().isEmpty());
    const pid_t pid = pid_t(readFile(sleeper + QStringLiteral(".pid")).trimmed().toLongLong());
    QVERIFY(pid > 0);
    QThread::msleep(50);
    // Signal 0 sends nothing; kill only reports whether the process still exists.
    QCOMPARE(::kill(pid, 0), 0); // neither killed when the wait ended ...
    QCoreApplication::processEvents();
    QCOMPARE(::kill(pid, 0), 0); // ... nor afterwards
    // The launcher keeps count of programs it has left running and names the one it holds by file
    // name and process ID.
    QCOMPARE(ProcessLauncher::lingering(), 1);
    QCOMPARE(ProcessLauncher::lingeringProgram(), QStringLiteral("sleeper.sh, process %1").arg(pid));
    QCOMPARE(::kill(pid, SIGTERM), 0);             // our own script: end it
    QTRY_COMPARE(ProcessLauncher::lingering(), 0); // and the launcher lets go of it
    QCOMPARE(ProcessLauncher::lingeringProgram(), QString());
}

namespace {
// A program folder laid out as the updater expects it: a project with a bin folder, a MASTER
// folder, and the updater copied in as Ethernet_Update.
struct UpdaterFolder {
    QTemporaryDir dir;
    QString program;
    QString project;
    QString updater;

    explicit UpdaterFolder()
    {
        program = dir.path();
        project = dir.filePath(QStringLiteral("PROJECTS/p"));
        QDir().mkpath(project + QStringLiteral("/bin"));
        QDir().mkpath(dir.filePath(QStringLiteral("MASTER")));
        updater = dir.filePath(QStringLiteral("Ethernet_Update"));
        QFile::copy(QStringLiteral(CFR_UPDATER_PATH), updater);
    }
    // A negative size writes no file, so a test can leave out the firmware or either bank; any
    // other size writes a file of that many bytes.
    void files(qint64 firmware, qint64 bank1, qint64 bank2)
    {
        const auto put = [](const QString& path, qint64 size) {
            if (size >= 0)
                writeFile(path, QByteArray(size, '\x5A'));
        };
        put(dir.filePath(QStringLiteral("MASTER/SimR4810.sim")), firmware);
        put(project + QStringLiteral("/bin/bank1.bin"), bank1);
        put(project + QStringLiteral("/bin/bank2.bin"), bank2);
    }
    bool job(int option, const QString& ip = QStringLiteral("127.0.0.1"))
    {
        // The job always asks for read-back and points at this folder's MASTER and project paths.
        return writeUpdateJob(UpdateJob{ip, option, true, dir.filePath(QStringLiteral("MASTER")), project}, program);
    }
};
} // namespace

void TestUpdateCore::standInUpdater_data()
{
    // Option 0 needs the firmware and both banks, option 1 only the firmware, and option 2 only
    // the two banks; -1 writes no job at all.
    QTest::addColumn<int>("option");
    QTest::addColumn<qint64>("firmware"); // -1: no file
    QTest::addColumn<qint64>("bank1");
    QTest::addColumn<qint64>("bank2");
    QTest::addColumn<QString>("ip");
    // In these rows exit code 1 marks a missing, short or empty file and 2 an unusable address or
    // a missing job; the report must name what was wrong.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named"); // in the report

    QTest::newRow("all present") << 0 << qint64(4000) << qint64(2048) << qint64(8192) << "127.0.0.1" << 0
                                 << "bank2.bin";
    QTest::newRow("configuration without firmware")
        << 2 << qint64(-1) << qint64(2048) << qint64(8192) << "127.0.0.1" << 0 << "bank1.bin";
    QTest::newRow("firmware missing") << 0 << qint64(-1) << qint64(2048) << qint64(8192) << "127.0.0.1" << 1
                                      << "SimR4810.sim";
    // bank1 of 2048 bytes passes in the other rows, while 2047 fails, and the report gives that
    // size.
    QTest::newRow("bank1 short") << 2 << qint64(-1) << qint64(2047) << qint64(8192) << "127.0.0.1" << 1 << "2047";
    QTest::newRow("bank2 missing") << 2 << qint64(-1) << qint64(2048) << qint64(-1) << "127.0.0.1" << 1 << "bank2.bin";
    QTest::newRow("empty firmware") << 1 << qint64(0) << qint64(-1) << qint64(-1) << "127.0.0.1" << 1 << "SimR4810.sim";
    QTest::newRow("address not usable") << 1 << qint64(10) << qint64(-1) << qint64(-1) << "127.0.x.1" << 2
                                        << "127.0.x.1";
    QTest::newRow("no job") << -1 << qint64(10) << qint64(-1) << qint64(-1) << "" << 2 << "Ethernet_Update.xml";
}

void TestUpdateCore::standInUpdater()
{
    QFETCH(int, option);
    QFETCH(qint64, firmware);
    QFETCH(qint64, bank1);
    QFETCH(qint64, bank2);
    QFETCH(QString, ip);
    QFETCH(int, exitCode);
    QFETCH(QString, named);

    UpdaterFolder f;
    QVERIFY(QFileInfo(f.updater).isExecutable());
    f.files(firmware, bank1, bank2);
    if (option >= 0)
        QVERIFY(f.job(option, ip));

    // The updater is run directly here, without the launcher, so only its own behaviour is
    // checked.
    QProcess p;
    p.start(f.updater, {});
    QVERIFY(p.waitForFinished(20000));
    // Both streams are joined, because the name may be reported on either one.
    const QString output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(output.contains(named), qPrintable(output));
    if (exitCode == 0) // one progress line per operation
        QCOMPARE(output.count(QStringLiteral("would write")), option == 0 ? 3 : option == 1 ? 1 : 2);
}

void TestUpdateCore::launcherRunsTheStandIn()
{
    UpdaterFolder f;
    f.files(4000, 2048, 8192);
    QVERIFY(f.job(FirmwareAndConfiguration));
    ProcessLauncher launcher;
    // updaterPath gives the Ethernet_Update program inside the program folder.
    QCOMPARE(updaterPath(f.program), f.updater);
    ProgramOutcome out = launcher.Start_Program(updaterPath(f.program), QString(), false);
    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(out.exitCode, 0);

    // With the firmware removed, the same job now fails with exit code 1, and the launcher still
    // reports the program as finished.
    QVERIFY(QFile::remove(f.dir.filePath(QStringLiteral("MASTER/SimR4810.sim"))));
    out = launcher.Start_Program(updaterPath(f.program), QString(), false);
    QCOMPARE(out.status, ProgramOutcome::Status::Finished);
    QCOMPARE(out.exitCode, 1);
}

// QTEST_MAIN builds the Qt application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestUpdateCore)
#include "test_update_core.moc"
