#include "support/ScriptedServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    return buffer.size() >= end + 4 + body ? end + 4 + body : 0;
}

void SendAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at), MSG_NOSIGNAL);
        if (n <= 0) return;
        at += n;
    }
}

} // namespace

ScriptedServer::~ScriptedServer() { Stop(); }

bool ScriptedServer::Start() {
    listen_ = ListenOnLoopback(&port_);
    if (listen_ < 0) return false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void ScriptedServer::serve() {
    struct Peer {
        int fd;
        QByteArray in;
    };
    std::vector<Peer> peers;
    while (!stopping_) {
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c >= 0) {
                ++connections_;
                peers.push_back({c, {}});
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Peer& p = peers[i - 1];
            char buffer[65536];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            bool close = n <= 0;
            if (n > 0) p.in.append(buffer, n);
            QByteArray head;
            while (!close) {
                const qsizetype whole = WholeRequest(p.in, &head);
                if (whole == 0) break;
                p.in.remove(0, whole);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(head);
                }
                if (next_ >= script_.size() && past_ == PastTheScript::Silence) continue;
                const Answer answer = next_ < script_.size() ? script_[next_++] : Answer{"HTTP/1.1 500 Off Script\r\nContent-Length: 0\r\n\r\n", true};
                SendAll(p.fd, answer.bytes);
                close = answer.close;
            }
            if (close) {
                ::close(p.fd);
                p.fd = -1;
            }
        }
        std::erase_if(peers, [](const Peer& p) { return p.fd < 0; });
    }
    for (const Peer& p : peers) ::close(p.fd);
}

void ScriptedServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

QString ScriptedServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

QString ScriptedServer::HttpsUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(port_); }

std::vector<QByteArray> ScriptedServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}
