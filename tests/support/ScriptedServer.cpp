/*
 * Answers HTTP requests on loopback, plain or over TLS, from a fixed list of answers, and keeps
 * the head of each request for the test to read. Start() opens the listening socket and hands it
 * to one thread, where serve() polls it and the open connections, cuts whole requests out of the
 * received bytes and sends the next answer. The position in the script is shared by the
 * connections, so answers follow the order in which requests are handled. Stop() ends the thread
 * before the socket is closed.
 */
#include "support/ScriptedServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

#include "support/TestServer.h"

namespace {

// The length of the first whole request in buffer (head and body), 0 while it is not all there.
qsizetype WholeRequest(const QByteArray& buffer, QByteArray* head) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return 0;
    *head = buffer.left(end + 4);
    qsizetype body = 0;
    for (const QByteArray& line : head->split('\n'))
        if (line.toLower().startsWith("content-length:")) body = line.mid(15).trimmed().toLongLong();
    // A head of 100 bytes with Content-Length: 20 gives 0 until 120 bytes have arrived, then 120;
    // without that header the body counts as empty.
    return buffer.size() >= end + 4 + body ? end + 4 + body : 0;
}

// One connection's bytes, over TLS or not.
struct Wire {
    int fd = -1;
    SSL* ssl = nullptr;

    ssize_t read(char* buffer, size_t size) const {
        if (!ssl) return ::read(fd, buffer, size);
        const int n = SSL_read(ssl, buffer, static_cast<int>(size));
        return n > 0 ? n : -1;
    }
    bool send(const char* data, size_t size) const {
        if (ssl) return SSL_write(ssl, data, static_cast<int>(size)) == static_cast<int>(size);
        for (size_t at = 0; at < size;) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
            // SIGPIPE that could end the process.
            const ssize_t n = ::send(fd, data + at, size - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    bool send(const QByteArray& bytes) const { return bytes.isEmpty() || send(bytes.constData(), static_cast<size_t>(bytes.size())); }
    // Closes, over TLS with its close_notify unless abrupt.
    void close(bool abrupt) {
        if (ssl) {
            if (!abrupt) SSL_shutdown(ssl);
            // SSL_set_fd leaves the descriptor to its owner, so SSL_free does not close it.
            SSL_free(ssl);
        }
        ::close(fd);
        fd = -1;
        ssl = nullptr;
    }
};

} // namespace

ScriptedServer::~ScriptedServer() {
    // The thread makes its sessions from the context, so it must have ended before the context is
    // freed.
    Stop();
    if (tlsContext_) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

bool ScriptedServer::Start() {
    if (tls_) {
        const TestCertificates& certs = TestCertificates::Get();
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || !certs.error.isEmpty() || SSL_CTX_use_certificate_chain_file(ctx, certs.serverCert.toLocal8Bit().constData()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, certs.serverKey.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
            if (ctx) SSL_CTX_free(ctx);
            return false;
        }
        tlsContext_ = ctx;
    }
    listen_ = ListenOnLoopback(&port_);
    if (listen_ < 0) return false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void ScriptedServer::serve() {
    struct Peer {
        Wire wire;
        QByteArray in;
    };
    std::vector<Peer> peers;
    while (!stopping_) {
        // Entry 0 is the listener and entry i belongs to peers[i - 1]. Peers accepted below have
        // no entry until the next round, and closed ones are erased only after the loop, so the
        // indexes keep matching.
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (const Peer& p : peers) fds.push_back({p.wire.fd, POLLIN, 0});
        // The 20 ms limit lets an idle thread notice stopping_.
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c >= 0) {
                ++connections_;
                Wire w{c, nullptr};
                if (tls_) {
                    // The handshake waits at most a second for the client.
                    timeval wait{1, 0};
                    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                    w.ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
                    SSL_set_fd(w.ssl, c);
                    if (SSL_accept(w.ssl) != 1) {
                        ERR_clear_error();
                        w.close(true);
                    }
                }
                if (w.fd >= 0) peers.push_back({w, {}});
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Peer& p = peers[i - 1];
            char buffer[65536];
            const ssize_t n = p.wire.read(buffer, sizeof buffer);
            bool close = n <= 0, abrupt = n <= 0;
            if (n > 0) p.in.append(buffer, n);
            QByteArray head;
            // One read may bring several requests, answered in turn, or part of one, which stays
            // in p.in until the rest arrives.
            while (!close) {
                const qsizetype whole = WholeRequest(p.in, &head);
                if (whole == 0) break;
                p.in.remove(0, whole);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(head);
                }
                // The request is recorded but gets no answer, and the connection stays open.
                if (next_ >= script_.size() && past_ == PastTheScript::Silence) continue;
                const Answer answer = next_ < script_.size() ? script_[next_++] : Answer{"HTTP/1.1 500 Off Script\r\nContent-Length: 0\r\n\r\n", true};
                // Each byte is followed by the pause, so 100 bytes at 20 ms take about 2 seconds,
                // during which the other connections wait on this thread.
                if (answer.dripMs > 0) {
                    for (qsizetype at = 0; at < answer.bytes.size() && !stopping_; ++at) {
                        if (!p.wire.send(answer.bytes.constData() + at, 1)) break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(answer.dripMs));
                    }
                } else {
                    p.wire.send(answer.bytes);
                }
                if (!answer.trailing.isEmpty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    p.wire.send(answer.trailing);
                }
                close = answer.close;
                abrupt = answer.abrupt;
            }
            if (close) p.wire.close(abrupt);
        }
        std::erase_if(peers, [](const Peer& p) { return p.wire.fd < 0; });
    }
    for (Peer& p : peers) p.wire.close(true);
}

void ScriptedServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    // serve() polls this socket until it ends, hence the join first; -1 lets the destructor call
    // Stop() again.
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

QString ScriptedServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

QString ScriptedServer::HttpsUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(port_); }

std::vector<QByteArray> ScriptedServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}
