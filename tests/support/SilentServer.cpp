/*
 * Accepts connections on a loopback port and drops whatever they send, all in one thread around
 * poll(). Start binds the listener and hands it to that thread. Stop raises an atomic flag that
 * the loop tests between polls, and joins the thread before closing the listener, which the thread
 * still uses until then.
 */
#include "support/SilentServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/TestServer.h"

SilentServer::~SilentServer() { Stop(); }

bool SilentServer::Start() {
    listen_ = ListenOnLoopback(&port_);
    if (listen_ < 0) return false;
    thread_ = std::thread([this] {
        // Entry 0 stays the listener and the clients follow from 1, so the loops over clients skip
        // it.
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        while (!stopping_) {
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(listen_, nullptr, nullptr);
                if (c >= 0) {
                    ++connections_;
                    fds.push_back({c, POLLIN, 0});
                }
            }
            // What the clients send is read and dropped; a client that closes is let go.
            for (size_t i = 1; i < fds.size();) {
                char buffer[4096];
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && ::read(fds[i].fd, buffer, sizeof buffer) <= 0) {
                    ::close(fds[i].fd);
                    // The next client moves into place i, so i must not advance here.
                    fds.erase(fds.begin() + static_cast<long>(i));
                    continue;
                }
                ++i;
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) ::close(fds[i].fd);
    });
    return true;
}

void SilentServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

QString SilentServer::HttpsUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(port_); }
