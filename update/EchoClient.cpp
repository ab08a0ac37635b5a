/*
 * Implements the IPv4 ICMP echo client over a non-blocking POSIX socket. open() tries an ICMP
 * datagram socket first, then a raw one, and records which it got. send() opens the socket on
 * demand, drains stale replies and builds an echo request: an 8-byte header with the pid-based
 * identifier and a new sequence number, then the data and a checksum. It also records the peer.
 * reply() then polls for the matching echo reply, stripping the IP header on raw sockets;
 * m_waiting ties each reply() to the last successful send().
 */
#include "update/EchoClient.h"

#include "text/Messages.h"
#include "text/TextTable.h"
#include "update/IpText.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cfr {

namespace {

constexpr quint8 EchoRequest = 8;
constexpr quint8 EchoReply = 0;
constexpr int IcmpHeaderSize = 8;

// Internet checksum over big-endian 16-bit words; an odd last byte is padded with a zero low byte,
// and carries are folded back into 16 bits before the complement. Example: 0x0800 + 0xFFFF =
// 0x107FF, folds to 0x0800, giving 0xF7FF.
quint16 checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    qsizetype n = bytes.size();
    for (; n > 1; p += 2, n -= 2)
        sum += quint32(p[0]) << 8 | p[1];
    if (n == 1)
        sum += quint32(p[0]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

// Only the low 16 bits of the process id fit the header's identifier field.
IcmpEchoClient::IcmpEchoClient() : m_id(quint16(QCoreApplication::applicationPid() & 0xFFFF)) {}

IcmpEchoClient::~IcmpEchoClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString IcmpEchoClient::socketKind() const
{
    if (m_fd < 0)
        return {};
    return m_raw ? QStringLiteral("raw") : QStringLiteral("datagram");
}

bool IcmpEchoClient::open(QString* error)
{
    if (m_fd >= 0)
        return true;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // Saved before the raw attempt overwrites errno, so the error message can give both reasons.
    const int dgramErrno = fd < 0 ? errno : 0;
    bool raw = false;
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0) {
        const int rawErrno = errno;
        if (error)
            *error = Txt(sharedtext::NoIcmpSocket).arg(errnoText(dgramErrno), errnoText(rawErrno));
        return false;
    }
    // With O_NONBLOCK, recv returns -1 at once when nothing is queued; both the drain loop and
    // reply() rely on this to end.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    m_fd = fd;
    m_raw = raw;
    return true;
}

bool IcmpEchoClient::send(const QString& host, const QByteArray& data, QString* error)
{
    // Cleared first, so a failed send leaves reply() returning -1 instead of matching an older
    // request.
    m_waiting = false;
    quint32 address = 0;
    if (!ipv4Address(host, &address)) {
        if (error)
            *error = Txt(sharedtext::NotIpv4).arg(host);
        return false;
    }
    if (!open(error))
        return false;

    // Drop replies left over from earlier requests.
    char drain[ReceiveBufferSize];
    while (::recv(m_fd, drain, sizeof drain, 0) > 0) {
    }

    // A quint16, so the sequence wraps from 65535 to 0.
    ++m_seq;
    // Header layout: type at byte 0, code 0 at byte 1, checksum at bytes 2-3 (zero while summing),
    // identifier at 4-5, sequence at 6-7, all big-endian, with the data appended.
    QByteArray packet(IcmpHeaderSize, '\0');
    packet[0] = char(EchoRequest);
    packet[4] = char(m_id >> 8);
    packet[5] = char(m_id & 0xFF);
    packet[6] = char(m_seq >> 8);
    packet[7] = char(m_seq & 0xFF);
    packet += data;
    const quint16 sum = checksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    const ssize_t sent =
        ::sendto(m_fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A partial send counts as a failure, just like -1.
    if (sent != packet.size()) {
        const QString why = errnoText(errno);
        if (error)
            *error = Txt(sharedtext::EchoNotSent).arg(host, why);
        return false;
    }
    // Kept in host order, because reply() compares it with ntohl of each source address.
    m_peer = address;
    m_waiting = true;
    return true;
}

int IcmpEchoClient::reply()
{
    // No outstanding request, or a socket that was never opened, gives -1 without reading.
    if (!m_waiting || m_fd < 0)
        return -1;
    char buf[ReceiveBufferSize];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
            return -1; // nothing (more) waiting
        if (ntohl(from.sin_addr.s_addr) != m_peer)
            continue;
        const auto* p = reinterpret_cast<const quint8*>(buf);
        qsizetype len = n;
        if (m_raw) {
            // A raw socket hands over the IP header too.
            if (len < 20)
                continue;
            // The low nibble counts 32-bit words: a first byte of 0x45 gives a 20-byte header.
            const int ipHeader = (p[0] & 0x0F) * 4;
            if (len < ipHeader)
                continue;
            p += ipHeader;
            len -= ipHeader;
        }
        // Anything that is not type 0, code 0 with a full header is skipped, and the loop reads
        // the next datagram.
        if (len < IcmpHeaderSize || p[0] != EchoReply || p[1] != 0)
            continue;
        const quint16 id = quint16(p[4] << 8 | p[5]);
        const quint16 seq = quint16(p[6] << 8 | p[7]);
        // The kernel chooses the identifier of a datagram ICMP socket and filters for it.
        if ((m_raw && id != m_id) || seq != m_seq)
            continue;
        m_waiting = false;
        // Only the data length is returned, so a reply without data gives 0.
        return int(len - IcmpHeaderSize);
    }
}

} // namespace cfr
