#include "options/VersionCheck.h"

#include "base/ModelConst.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cfr {

namespace {
QString& defaultServerRef()
{
    static QString s = QString::fromLatin1(model::MakerHost);
    return s;
}
int g_defaultTimeout = VersionChecker::DefaultTimeoutMs;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

int Conv_Version(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString t = (blank < 0 ? Ver_str : Ver_str.mid(blank + 1)).trimmed();
    if (t.size() < 5)
        return -1;
    const QChar digits[4] = {t.at(0), t.at(2), t.at(3), t.at(4)};
    int value = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isNewerVersion(const QString& answer, const QString& localVersion)
{
    const QString trimmed = answer.trimmed();
    const QString upper = trimmed.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int local = Conv_Version(localVersion);
    const int remote = Conv_Version(trimmed);
    return local != -1 && remote != -1 && remote > local;
}

VersionChecker::VersionChecker(QObject* parent)
    : QObject(parent), m_server(defaultServerRef()), m_timeoutMs(g_defaultTimeout)
{
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &VersionChecker::onTimeout);
}

VersionChecker::~VersionChecker()
{
    dropReply();
}

void VersionChecker::setDefaultServer(const QString& base)
{
    defaultServerRef() = base;
}

QString VersionChecker::defaultServer()
{
    return defaultServerRef();
}

void VersionChecker::setDefaultTimeout(int ms)
{
    g_defaultTimeout = ms;
}

int VersionChecker::defaultTimeout()
{
    return g_defaultTimeout;
}

QUrl VersionChecker::requestUrl() const
{
    return QUrl(m_server + QLatin1String(RequestPath) + QStringLiteral("?nomesw=")
                + QLatin1String(model::VersionCheckCode));
}

bool VersionChecker::Check_Version()
{
    if (isRunning())
        return false;
    m_body.clear();
    m_lastAnswer.clear();

    // Made on first use: most runs never check.
    if (!m_nam)
        m_nam = new QNetworkAccessManager(this);
    QNetworkRequest req(requestUrl());
    req.setRawHeader("User-Agent", UserAgent);
    req.setRawHeader("Accept", AcceptHeader);
    req.setRawHeader("Connection", "close");
    // Each request stands alone: no cookie is sent or kept.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The answer must come from the server asked; a redirect counts as no answer.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    m_reply = m_nam->get(req);
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionChecker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &VersionChecker::onFinished);
    m_deadline->start(m_timeoutMs);
    return true;
}

void VersionChecker::onReadyRead()
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > MaxBodyBytes) {
        fail();
        return;
    }
    m_body += m_reply->read(MaxBodyBytes + 1 - m_body.size());
    if (m_body.size() > MaxBodyBytes)
        fail();
}

void VersionChecker::onFinished()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        fail();
        return;
    }
    onReadyRead();
    if (!m_reply)
        return; // oversize: already reported
    dropReply();
    m_lastAnswer = QString::fromUtf8(m_body);
    m_body.clear();
    emit finished(isNewerVersion(m_lastAnswer, QString::fromLatin1(model::ConfiguratorVersion)));
}

void VersionChecker::onTimeout()
{
    if (isRunning())
        fail();
}

void VersionChecker::fail()
{
    dropReply();
    m_body.clear();
    m_lastAnswer.clear();
    emit finished(false);
}

void VersionChecker::abort()
{
    dropReply();
    m_body.clear();
}

void VersionChecker::dropReply()
{
    m_deadline->stop();
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

} // namespace cfr
