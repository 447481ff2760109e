#pragma once
// A small HTTP CONNECT proxy on 127.0.0.1 for tests: it asks for credentials with the schemes it
// is given (Basic, Digest, and NTLM offered but never accepted), checks Basic and Digest
// answers, and tunnels an authorised CONNECT to a port of 127.0.0.1. One request per connection.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestProxy {
public:
    enum class Scheme { Basic, Digest, Ntlm };
    TestProxy(std::vector<Scheme> offered, std::string user, std::string password);
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    bool Start();
    void Stop();
    int Port() const { return port_; }
    // The schemes of the Proxy-Authorization headers of the tunnels opened ("Basic", "Digest").
    std::vector<std::string> TunnelSchemes() const;
    // CONNECT requests refused with 407.
    int Challenges() const { return challenges_.load(); }

private:
    void serve(int client);
    bool authorised(const std::string& method, const std::string& header, std::string* scheme) const;

    std::vector<Scheme> offered_;
    std::string user_, password_;
    std::string nonce_ = "b4d1f00d5eed0123";
    int listen_ = -1, port_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> challenges_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> schemes_;
    std::vector<std::thread> workers_;
};
