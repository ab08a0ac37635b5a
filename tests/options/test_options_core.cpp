// Version comparison, the version request against a local server, and the language list.
#include "TinyHttpServer.h"
#include "options/LanguageList.h"
#include "options/VersionCheck.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace cfr;

// Each slot builds its own VersionChecker and, where it needs a server, its own TinyHttpServer on
// a free loopback port. No check reuses a server or a socket from another slot, so the request
// counts asserted below belong to one slot alone.
class TestOptionsCore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void convVersion_data();
    void convVersion();

    void versionAnswer_data();
    void versionAnswer();
    void requestPathAndHeaders();
    void noCookieKept();
    void silentServerTimesOut();
    void refusedConnection();
    void oneRequestAtATime();

    void langList();
    void langList_missingFolder();
    void langPage_data();
    void langPage();

private:
    // Runs one check against base; returns the finished() arguments seen.
    static QList<bool> runCheck(VersionChecker& c);
};

void TestOptionsCore::initTestCase()
{
    // Loopback only, never through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Any checker that a slot does not point at its own TinyHttpServer goes to loopback port 1,
    // which no slot here opens, so a forgotten setServer cannot reach a real host.
    VersionChecker::setDefaultServer(QStringLiteral("http://127.0.0.1:1"));
}

// The rows pin Conv_Version's shape: one digit, any single character, then three digits, giving
// digit * 1000 + the three, e.g. "2.345" gives 2345. A "VER." prefix needs at least one blank
// after it. Leading blanks and text after the number are accepted; every other shape gives -1.
void TestOptionsCore::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "1.000" << 1000;
    QTest::newRow("answer") << "VER. 1.002" << 1002;
    QTest::newRow("several blanks") << "VER.   2.345  " << 2345;
    QTest::newRow("leading blank") << " 1.000" << 1000;
    QTest::newRow("text after the version") << "VER. 1.000 beta" << 1000;
    QTest::newRow("separator not checked") << "1x000" << 1000;
    // The major part is exactly one digit, so a second digit before the separator makes the text
    // invalid rather than 10000.
    QTest::newRow("two-digit major") << "10.000" << -1;
    QTest::newRow("too short") << "1.00" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("no blank") << "VER.1.001" << -1;
    QTest::newRow("not digits") << "VER. a.bcd" << -1;
    QTest::newRow("sign is not a digit") << "VER. -.001" << -1;
}

void TestOptionsCore::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Conv_Version(text), value);
}

// Returns an empty list when Check_Version refuses to start, so a caller comparing with a
// one-element list fails then too. The result of the wait is ignored, so a check that never
// finishes within 20 s also shows up as an empty list.
QList<bool> TestOptionsCore::runCheck(VersionChecker& c)
{
    QSignalSpy spy(&c, &VersionChecker::finished);
    if (!c.Check_Version())
        return {};
    spy.wait(20000);
    QList<bool> out;
    // Each recorded emission adds one element, so a second finished() recorded by the time the
    // wait returns makes the list longer than one and fails the caller's comparison.
    for (const QList<QVariant>& args : spy)
        out.append(args.at(0).toBool());
    return out;
}

void TestOptionsCore::versionAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("declareLength");
    QTest::addColumn<bool>("newer");

    // bigTail appends 70 * 1024 blanks after the version. atCap pads the 10 bytes of "VER. 1.001"
    // with blanks to exactly MaxBodyBytes, and its row is sent without Content-Length, so it
    // checks that a body of the cap's own length, read until close, still counts.
    const QByteArray bigTail(70 * 1024, ' ');
    QByteArray atCap = "VER. 1.001";
    atCap += QByteArray(VersionChecker::MaxBodyBytes - atCap.size(), ' ');

    QTest::newRow("same") << 200 << QByteArray("VER. 1.000") << true << false;
    QTest::newRow("newer") << 200 << QByteArray("VER. 1.001") << true << true;
    QTest::newRow("newer, line end") << 200 << QByteArray("VER. 1.002\r\n") << true << true;
    QTest::newRow("older") << 200 << QByteArray("VER. 0.999") << true << false;
    QTest::newRow("none known, lower case") << 200 << QByteArray("ver. 0.000") << true << false;
    QTest::newRow("no blank") << 200 << QByteArray("VER.1.001") << true << false;
    QTest::newRow("empty") << 200 << QByteArray() << true << false;
    QTest::newRow("html page")
        << 200 << QByteArray("<!DOCTYPE html><html><body>Server Error</body></html>") << true << false;
    // A status other than 200 must give "not newer" even when the body names a newer version.
    QTest::newRow("404 with a version body") << 404 << QByteArray("VER. 1.001") << true << false;
    QTest::newRow("500") << 500 << QByteArray("VER. 1.001") << true << false;
    QTest::newRow("body exactly at the cap") << 200 << atCap << false << true;
    QTest::newRow("oversize, declared") << 200 << QByteArray("VER. 1.001" + bigTail) << true << false;
    QTest::newRow("oversize, streamed") << 200 << QByteArray("VER. 1.001" + bigTail) << false << false;
}

// Besides the result, every row expects exactly one request on the wire and the checker idle again
// once finished() has been seen.
void TestOptionsCore::versionAnswer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, declareLength);
    QFETCH(bool, newer);

    TinyHttpServer server;
    QVERIFY(server.listening());
    server.status = status;
    server.body = body;
    server.declareLength = declareLength;

    VersionChecker c;
    c.setServer(server.base());
    const QList<bool> results = runCheck(c);
    QCOMPARE(results, QList<bool>{newer});
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!c.isRunning());
}

void TestOptionsCore::requestPathAndHeaders()
{
    TinyHttpServer server;
    server.body = "VER. 1.000";
    VersionChecker c;
    c.setServer(server.base());
    QCOMPARE(c.requestUrl().toString(), server.base() + QStringLiteral("/home/download/GetversionSW.asp?nomesw=CFR4810"));
    QCOMPARE(runCheck(c), QList<bool>{false});
    QCOMPARE(server.requests.size(), 1);

    // Splitting on '\n' leaves the '\r' of each CRLF at the end of the line, which is why the
    // expected header lines below end in "\r".
    const QList<QByteArray> lines = server.requests.first().split('\n');
    QVERIFY(lines.first().startsWith("GET /home/download/GetversionSW.asp?nomesw=CFR4810 HTTP/"));
    QVERIFY(lines.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r"));
    QVERIFY(lines.contains("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r"));
    QVERIFY(lines.contains("Host: 127.0.0.1:" + QByteArray::number(QUrl(server.base()).port()) + "\r"));
}

// The first answer sets a cookie. The second request must carry no Cookie header, and the request
// head is lower-cased first so that any spelling of the header name is caught.
void TestOptionsCore::noCookieKept()
{
    TinyHttpServer server;
    server.body = "VER. 1.001";
    server.extraHeaders = "Set-Cookie: session=abc; Path=/\r\n";
    VersionChecker c;
    c.setServer(server.base());
    QCOMPARE(runCheck(c), QList<bool>{true});
    QCOMPARE(runCheck(c), QList<bool>{true});
    QCOMPARE(server.requests.size(), 2);
    QVERIFY2(!server.requests.at(1).toLower().contains("cookie:"), server.requests.at(1).constData());
}

void TestOptionsCore::silentServerTimesOut()
{
    TinyHttpServer server;
    server.silent = true;
    VersionChecker c;
    QCOMPARE(c.timeout(), VersionChecker::DefaultTimeoutMs);
    c.setServer(server.base());
    // The default is read before it is changed, and 300 ms keeps the test short. The silent server
    // takes the request and never answers, so only the timeout can end the check, and it must
    // report "not newer" and leave the checker idle.
    c.setTimeout(300);
    QCOMPARE(runCheck(c), QList<bool>{false});
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!c.isRunning());
}

void TestOptionsCore::refusedConnection()
{
    quint16 port = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The server closes at the end of this block, so the port was free a moment ago and
        // nothing listens on it. The check must still end with a single false.
        port = closed.serverPort();
    }
    VersionChecker c;
    c.setServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
    QCOMPARE(runCheck(c), QList<bool>{false});
}

void TestOptionsCore::oneRequestAtATime()
{
    TinyHttpServer server;
    server.body = "VER. 1.001";
    VersionChecker c;
    c.setServer(server.base());
    QSignalSpy spy(&c, &VersionChecker::finished);
    QVERIFY(c.Check_Version());
    QVERIFY(c.isRunning());
    // A second start while the first request runs is refused. The request count below confirms
    // that the refused start sent nothing.
    QVERIFY(!c.Check_Version());
    QVERIFY(spy.wait(20000));
    // The 50 ms wait gives a duplicate finished() time to reach the spy before the count is
    // checked.
    QTest::qWait(50); // a second answer would arrive here
    QCOMPARE(spy.size(), 1);
    QCOMPARE(server.requests.size(), 1);

    // A dropped request never answers.
    QVERIFY(c.Check_Version());
    // After abort the checker is idle at once, and no finished() may follow within 300 ms: the spy
    // count stays at the one from the first check.
    c.abort();
    QVERIFY(!c.isRunning());
    QVERIFY(!spy.wait(300));
    QCOMPARE(spy.size(), 1);
}

void TestOptionsCore::langList()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir d(tmp.path());
    auto touch = [&](const QString& name) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("STR0001 = x\n");
    };
    // The fixture mixes the kinds that should be dropped: a file without the .lng extension, an
    // upper-case extension, a read-only file, a folder, a symlink and a FIFO. The expected list
    // keeps only the hidden file and A, b and c, sorted without regard to case, with names kept
    // whole.
    for (const char* n : {"b.lng", "A.lng", "c.lng", ".hidden.lng", "readonly.lng", "notes.txt", "Upper.LNG"})
        touch(QString::fromLatin1(n));
    QVERIFY(QFile::setPermissions(d.filePath(QStringLiteral("readonly.lng")), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(d.mkdir(QStringLiteral("folder.lng")));
    QVERIFY(QFile::link(d.filePath(QStringLiteral("A.lng")), d.filePath(QStringLiteral("link.lng"))));
    // mkfifo comes from sys/stat.h and returns 0 on success; the pipe must not be listed.
    QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("pipe.lng"))).constData(), 0644), 0);

    const QStringList list = Create_Lang_List(tmp.path());
    QCOMPARE(list, (QStringList{QStringLiteral(".hidden.lng"), QStringLiteral("A.lng"), QStringLiteral("b.lng"),
                                QStringLiteral("c.lng")}));
    QCOMPARE(languageNameOf(list.at(1)), QStringLiteral("A"));
}

void TestOptionsCore::langList_missingFolder()
{
    QTemporaryDir tmp;
    // An empty folder and a folder that does not exist both give an empty list rather than an
    // error.
    QVERIFY(Create_Lang_List(tmp.path()).isEmpty());
    QVERIFY(Create_Lang_List(tmp.filePath(QStringLiteral("gone"))).isEmpty());
}

// The rows fit six languages per page: pages is the number of pages of six, and at least one.
// first = (page - 1) * 6 and shown = min(6, count - first); for 7 languages on page 2 that gives
// first 6 and shown 1. Prev shows after page 1, and Next shows before the last page.
void TestOptionsCore::langPage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::newRow("7, page 1") << 7 << 1 << 2 << 0 << 6 << false << true;
    QTest::newRow("7, page 2") << 7 << 2 << 2 << 6 << 1 << true << false;
    QTest::newRow("6, one page") << 6 << 1 << 1 << 0 << 6 << false << false;
    QTest::newRow("12, page 2") << 12 << 2 << 2 << 6 << 6 << true << false;
    QTest::newRow("13, middle page") << 13 << 2 << 3 << 6 << 6 << true << true;
    // With no languages there is still one page, with nothing shown and neither button visible.
    QTest::newRow("none") << 0 << 1 << 1 << 0 << 0 << false << false;
}

void TestOptionsCore::langPage()
{
    QFETCH(int, count);
    QFETCH(int, page);
    const LangPage p = cfr::langPage(count, page);
    QTEST(p.pages, "pages");
    QTEST(p.first, "first");
    QTEST(p.shown, "shown");
    QTEST(p.prevVisible, "prev");
    QTEST(p.nextVisible, "next");
}

QTEST_MAIN(TestOptionsCore)
#include "test_options_core.moc"
