#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace cfr {

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
const QByteArray RaiseAnswer = QByteArrayLiteral("raised\n");
constexpr qint64 LongestLine = 64;
// A connection that has not asked within this time is dropped.
constexpr int ConnectionLifeMs = 5000;

#ifdef Q_OS_LINUX
// A name in the abstract namespace: no socket file to be left behind or taken over.
constexpr QLocalServer::SocketOptions ServerOptions = QLocalServer::AbstractNamespaceOption;
constexpr QLocalSocket::SocketOptions ClientOptions = QLocalSocket::AbstractNamespaceOption;
#else
constexpr QLocalServer::SocketOptions ServerOptions = QLocalServer::UserAccessOption;
constexpr QLocalSocket::SocketOptions ClientOptions = QLocalSocket::NoOptions;
#endif

} // namespace

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent), m_programDir(programDir), m_lock(programDir, QString::fromLatin1(InstanceLockFileName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& programDir)
{
    const QFileInfo info(programDir);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("cfr4810-") + QString::fromLatin1(hash);
}

SingleInstance::Start SingleInstance::start(int answerMs)
{
    const QDeadlineTimer deadline(answerMs);
    for (;;) {
        switch (m_lock.tryLock()) {
        case FolderLock::Outcome::Locked:
            listen();
            return Start::First;
        case FolderLock::Outcome::Failed:
            return Start::First;
        case FolderLock::Outcome::HeldElsewhere:
            break;
        }
        // The holder may still be on its way to listening, or have just ended (its lock is then
        // taken over on the next round).
        if (requestRaise(m_programDir, int(qMax<qint64>(deadline.remainingTime(), 0))))
            return Start::HandedOver;
        if (deadline.hasExpired())
            return Start::NoAnswer;
        QThread::msleep(50);
    }
}

bool SingleInstance::requestRaise(const QString& programDir, int answerMs)
{
    const QDeadlineTimer deadline(answerMs);
    QLocalSocket socket;
    socket.setSocketOptions(ClientOptions);
    socket.connectToServer(serverName(programDir));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.bytesAvailable() > LongestLine
            || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine(LongestLine + 1) == RaiseAnswer;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(ServerOptions);
    const QString name = serverName(m_programDir);
    // A socket file left by a start that crashed: this process holds the lock, so no live
    // instance of this program folder owns it.
    if (!m_server->listen(name) && QLocalServer::removeServer(name))
        m_server->listen(name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = m_server->nextPendingConnection()) {
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->canReadLine()) {
                    if (c->readLine(LongestLine + 1) == RaiseRequest) {
                        emit raiseRequested();
                        c->write(RaiseAnswer);
                        c->flush();
                    }
                    c->disconnectFromServer();
                } else if (c->bytesAvailable() > LongestLine) {
                    c->abort();
                }
            });
            QTimer::singleShot(ConnectionLifeMs, c, [c] { c->abort(); });
        }
    });
}

} // namespace cfr
