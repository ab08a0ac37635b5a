#include "update/EchoProbe.h"

#include "update/EchoClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace cfr {

void waitProcessingEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool EchoProbe::Send_Ping(const QString& host)
{
    ping_res = 0;
    error.clear();
    attempts = 0;
    if (!m_client)
        return false; // nothing to send with: the window shows its entry alone
    QElapsedTimer t0;
    t0.start();
    const QByteArray data = host.toUtf8();
    int replies = 0;
    // ping_res is not reset between attempts: it always holds the last reply event's status.
    do {
        QElapsedTimer t1;
        t1.start();
        ++attempts;
        if (!m_client->send(host, data, &error))
            return false;
        // Each attempt ends with its own reply event: the reply, or a time-out without data.
        int bytes = m_client->reply();
        while (bytes < 0 && t1.elapsed() <= bounds.replyTimeoutMs) {
            pause(bounds.pauseMs);
            bytes = m_client->reply();
        }
        PingReply(bytes < 0 ? 0 : bytes);
        if (ping_res == 1)
            ++replies;
    } while (replies < 2 && t0.elapsed() <= bounds.totalMs);
    return ping_res == 1;
}

} // namespace cfr
