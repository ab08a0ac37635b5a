#pragma once
// The online check for a newer configurator: one GET to the maker's web server, whose answer
// is a version line such as "VER. 1.002". The request runs asynchronously; every failure
// (no network, refused connection, error status, time-out, oversize or unexpected answer)
// ends as "no newer version", silently.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace cfr {

// A version text as a whole number: the text after the first blank (the whole text when it
// has none), trimmed; its 1st, 3rd, 4th and 5th characters read as a decimal number.
// "1.000" gives 1000, "VER. 1.002" gives 1002; fewer than five characters, or characters
// that are not digits, give -1 (so "10.000" gives -1).
int Conv_Version(const QString& Ver_str);

// Decides on the server's answer: yes exactly when the answer is a known version greater
// than the local one. An empty answer and "VER. 0.000" (any letter case) mean no version
// is known.
bool isNewerVersion(const QString& answer, const QString& localVersion);

class VersionChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qint64 MaxBodyBytes = 64 * 1024;
    static constexpr const char* RequestPath = "/home/download/GetversionSW.asp";
    static constexpr const char* UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    static constexpr const char* AcceptHeader =
        "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

    explicit VersionChecker(QObject* parent = nullptr);
    ~VersionChecker() override;

    // Server base (scheme and host, no trailing slash). New checkers take the process-wide
    // default, which is the maker's host unless a test replaced it.
    void setServer(const QString& base) { m_server = base; }
    QString server() const { return m_server; }
    static void setDefaultServer(const QString& base);
    static QString defaultServer();

    // Whole-request limit in milliseconds (10 s unless a test shortens it).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }
    static void setDefaultTimeout(int ms);
    static int defaultTimeout();

    // <server>/home/download/GetversionSW.asp?nomesw=CFR4810
    QUrl requestUrl() const;

    // Starts the request; finished() follows once, later, from the event loop. Returns false
    // (and starts nothing) while a request is still running.
    bool Check_Version();
    bool isRunning() const { return m_reply != nullptr; }
    // Drops a running request without a finished() signal.
    void abort();

    // The raw answer of the last completed request (empty after a failure).
    QString lastAnswer() const { return m_lastAnswer; }

signals:
    void finished(bool newer);

private:
    void onReadyRead();
    void onFinished();
    void onTimeout();
    void fail();
    void dropReply();

    QNetworkAccessManager* m_nam = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
    QString m_server;
    QString m_lastAnswer;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace cfr
