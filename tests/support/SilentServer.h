#pragma once
// A peer that never answers: a TCP listener on 127.0.0.1 that takes every connection, reads what
// arrives and sends nothing back. The connections stay open until it stops; it counts them.
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class SilentServer {
public:
    SilentServer() = default;
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // Binds a free port and listens on a thread of its own; false when it cannot.
    bool Start();
    void Stop();
    int Port() const { return port_; }
    // "https://127.0.0.1:port/".
    QString HttpsUrl() const;
    // The connections taken so far.
    int Connections() const { return connections_.load(); }

private:
    int listen_ = -1, port_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
};
