#pragma once
// A plain HTTP/1.1 peer that answers from a script, byte for byte: a TCP listener on 127.0.0.1
// that reads each request whole (its head and a Content-Length body) and sends the next
// answer of the script, on whichever connection the request came. It keeps the requests' heads
// and counts the connections, so that a test sees what reached the wire and on how many
// connections. Past the end of its script it refuses (500, and closes) or stays silent: what
// arrives is read and dropped, nothing is sent, the connections stay open until it stops (a
// peer that never answers, of http or https, when its script is empty). Made with Transport::Tls
// it speaks TLS with the test CA's certificate (TestCertificates) on every connection.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    struct Answer {
        QByteArray bytes;       // sent as they stand (nothing at all for a close without answer)
        bool close = false;     // the connection is closed once they are sent
        bool abrupt = false;    // over TLS: closed without TLS's close_notify
        int dripMs = 0;         // sent one byte at a time, this long apart
        QByteArray trailing = {}; // sent unasked 50 ms after the answer
    };

    enum class PastTheScript { Refuse, Silence };
    enum class Transport { Plain, Tls };

    explicit ScriptedServer(std::vector<Answer> script, PastTheScript past = PastTheScript::Refuse, Transport transport = Transport::Plain)
        : script_(std::move(script)), past_(past), tls_(transport == Transport::Tls) {}
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // Binds a free port and serves on a thread of its own; false when it cannot.
    bool Start();
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:port/" and "https://127.0.0.1:port/"; Url() the one of its transport.
    QString BaseUrl() const;
    QString HttpsUrl() const;
    QString Url() const { return tls_ ? HttpsUrl() : BaseUrl(); }
    int Connections() const { return connections_.load(); }
    // The heads of the requests read so far, in their order.
    std::vector<QByteArray> Requests() const;

private:
    void serve();
    std::vector<Answer> script_;
    PastTheScript past_;
    bool tls_;
    void* tlsContext_ = nullptr; // SSL_CTX
    size_t next_ = 0;
    int listen_ = -1, port_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<QByteArray> requests_;
};
