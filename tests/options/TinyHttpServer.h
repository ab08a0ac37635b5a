#pragma once
// A tiny HTTP server on 127.0.0.1 for the version check tests: answers every request with one
// scripted response (or stays silent) and records the request head it received.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class TinyHttpServer : public QObject {
public:
    int status = 200;
    QByteArray body;
    QByteArray extraHeaders;      // e.g. "Set-Cookie: a=1\r\n"
    bool declareLength = true;    // send Content-Length (else the body ends at close)
    bool silent = false;          // read the request, never answer
    QList<QByteArray> requests;   // request heads received, in order

    TinyHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                auto* buf = new QByteArray;
                connect(s, &QTcpSocket::disconnected, s, [s, buf] {
                    delete buf;
                    s->deleteLater();
                });
                connect(s, &QTcpSocket::readyRead, this, [this, s, buf] {
                    *buf += s->readAll();
                    const qsizetype end = buf->indexOf("\r\n\r\n");
                    if (end < 0 || buf->isEmpty())
                        return;
                    requests.append(buf->left(end + 4));
                    buf->clear();
                    if (!silent)
                        answer(s);
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    bool listening() const { return m_server.isListening(); }

private:
    void answer(QTcpSocket* s)
    {
        QByteArray head = "HTTP/1.0 " + QByteArray::number(status) + " X\r\nContent-Type: text/html\r\n";
        if (declareLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        head += extraHeaders + "Connection: close\r\n\r\n";
        s->write(head + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
};
