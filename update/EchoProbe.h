#pragma once
// The reachability probe of the update window: echo requests until the converter has answered
// twice or the overall bound has passed.
#include <QString>

#include <functional>

namespace cfr {

class EchoClient;

struct ProbeBounds {
    int replyTimeoutMs = 400; // wait for each reply
    int totalMs = 5000;       // no new attempt once this much time has passed
    int pauseMs = 10;         // one wait step; events are processed meanwhile
};

// Waits about ms milliseconds while the event loop runs (windows keep painting).
void waitProcessingEvents(int ms);

class EchoProbe {
  public:
    explicit EchoProbe(EchoClient* client) : m_client(client) {}
    void setClient(EchoClient* client) { m_client = client; }
    EchoClient* client() const { return m_client; }

    ProbeBounds bounds;
    // One wait step; waitProcessingEvents unless a test puts something else here.
    std::function<void(int ms)> pause = waitProcessingEvents;

    // Status of the last reply event: 0 none yet, 1 a reply that carried data, 2 a reply event
    // without data (time-out).
    int ping_res = 0;
    // Why the last probe stopped at a send failure (empty otherwise).
    QString error;
    // Requests sent by the last probe.
    int attempts = 0;

    // Probes host (the address text, also sent as each request's data). True when the last
    // reply event carried data after two replies were counted.
    bool Send_Ping(const QString& host);
    // The reply event of one request: bytes of data it carried (0 for a time-out).
    void PingReply(int bytes) { ping_res = bytes > 0 ? 1 : 2; }

  private:
    EchoClient* m_client = nullptr;
};

} // namespace cfr
