#pragma once
// A plain HTTP/1.1 peer that answers from a script, byte for byte: a TCP listener on 127.0.0.1
// that reads each request whole (its head and a Content-Length body) and sends the next
// answer of the script, on whichever connection the request came. It keeps the requests' heads
// and counts the connections, so that a test sees what reached the wire and on how many
// connections.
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
    };

    explicit ScriptedServer(std::vector<Answer> script) : script_(std::move(script)) {}
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // Binds a free port and serves on a thread of its own; false when it cannot.
    bool Start();
    void Stop();
    // "http://127.0.0.1:port/".
    QString BaseUrl() const;
    int Connections() const { return connections_.load(); }
    // The heads of the requests read so far, in their order.
    std::vector<QByteArray> Requests() const;

private:
    void serve();
    std::vector<Answer> script_;
    size_t next_ = 0;
    int listen_ = -1, port_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<QByteArray> requests_;
};
