#pragma once
// ICMP echo (ping) over IPv4, behind a small interface so that the reachability probe can run
// against a scripted fake as well as against the network.
#include <QByteArray>
#include <QString>

namespace cfr {

class EchoClient {
  public:
    virtual ~EchoClient() = default;

    // Sends one echo request carrying data to host, a dotted IPv4 address text (no name
    // lookup is ever made). False, with *error saying why, when nothing could be sent.
    virtual bool send(const QString& host, const QByteArray& data, QString* error) = 0;
    // Never blocks: the number of data bytes of the reply to the last request when that
    // reply has arrived, -1 while it has not.
    virtual int reply() = 0;
};

// The real client over POSIX sockets. It asks first for an unprivileged ICMP datagram socket
// (Linux grants it to the groups in net.ipv4.ping_group_range), then for a
// raw ICMP socket (root or CAP_NET_RAW). Where the system refuses both, send() fails and says
// so. Replies are matched to the request by identifier, sequence number and source address.
class IcmpEchoClient : public EchoClient {
  public:
    static constexpr int ReceiveTimeoutMs = 400;
    static constexpr int ReceiveBufferSize = 1024; // one reply, IP header included

    IcmpEchoClient();
    ~IcmpEchoClient() override;
    IcmpEchoClient(const IcmpEchoClient&) = delete;
    IcmpEchoClient& operator=(const IcmpEchoClient&) = delete;

    bool send(const QString& host, const QByteArray& data, QString* error) override;
    int reply() override;

    // Opens the socket now (send() does it when needed). False, with the reasons both socket
    // kinds were refused, when neither is available.
    bool open(QString* error);
    // Which kind the client got: "datagram", "raw", or empty before open() succeeded.
    QString socketKind() const;

  private:
    int m_fd = -1;
    bool m_raw = false;
    quint16 m_id = 0;
    quint16 m_seq = 0;
    quint32 m_peer = 0; // host byte order
    bool m_waiting = false;
};

} // namespace cfr
