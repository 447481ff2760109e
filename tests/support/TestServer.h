#pragma once
// Loopback servers for tests: plain HTTP or HTTPS on 127.0.0.1 with a certificate of a test
// CA made at test time with the openssl command. Handlers run on the server's own thread.
// (cpp-httplib comes with TLS support as built by its package; see tests/CMakeLists.txt.)
#include <httplib.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A QCoreApplication for model tests that need an event loop (made once, kept to the end).
void EnsureCoreApplication();

// A listening TCP socket on a free port of 127.0.0.1 (the port in *port), or -1.
int ListenOnLoopback(int* port);

// The test CAs and server certificates, made once per process in a temporary folder.
struct TestCertificates {
    QString caFile;          // the CA tests trust (the endpoint setting AdditionalCaFile)
    QString serverCert;      // 127.0.0.1 and localhost, signed by that CA
    QString serverKey;
    QString unknownCaFile;   // a CA nobody trusts
    QString unknownServerCert; // 127.0.0.1 and localhost, signed by the unknown CA
    QString unknownServerKey;
    QString error;           // why they could not be made; empty when all is well

    static const TestCertificates& Get();
};

class TestServer {
public:
    enum class Tls { None, TrustedCa, UnknownCa };
    explicit TestServer(Tls tls = Tls::None);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Add handlers before Start.
    httplib::Server& Http() { return *server_; }
    // Binds a free port of 127.0.0.1 and serves on a thread; false (with Error()) on failure.
    bool Start();
    void Stop();
    QString Error() const { return error_; }

    int Port() const { return port_; }
    // "http://127.0.0.1:port/" or "https://127.0.0.1:port/".
    QString BaseUrl() const;
    // Requests that reached the server, handled or not.
    int RequestCount() const { return requests_.load(); }
    // Called on the server's thread for every request before it is routed (set before Start).
    void OnRequest(std::function<void(const httplib::Request&)> seen) { seen_ = std::move(seen); }
    // Called on the server's thread for every request once it was read whole and answered
    // (its body and multipart parts are there), before the answer is sent (set before Start).
    void OnAnswered(std::function<void(const httplib::Request&, const httplib::Response&)> answered);

private:
    bool tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<int> requests_{0};
    std::function<void(const httplib::Request&)> seen_;
    QString error_;
};
