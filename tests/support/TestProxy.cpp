#include "support/TestProxy.h"
#include "support/TestServer.h"

#include <QCryptographicHash>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace {

// Sent in the 407 challenges and hashed again when a Digest answer is checked, so both uses must
// take the same text.
const char* const kRealm = "orlo test proxy";

std::string Md5Hex(const std::string& s) {
    return QCryptographicHash::hash(QByteArray::fromStdString(s), QCryptographicHash::Md5).toHex().toStdString();
}

// key=value and key="value" pairs of a Digest answer.
std::map<std::string, std::string> DigestParams(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    // A comma inside quotes does not split a pair, because a quoted value is cut at its closing
    // quote: qop="auth,x", nc=1 gives auth,x and 1. Text with no further '=' ends the scan and
    // keeps the pairs found so far.
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
        const size_t eq = text.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = text.substr(i, eq - i);
        std::string value;
        i = eq + 1;
        if (i < text.size() && text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            // Without a closing quote the length wraps to a huge count, and substr then takes the
            // rest of the text.
            value = text.substr(i + 1, end - i - 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            const size_t end = text.find(',', i);
            value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        out[key] = value;
    }
    return out;
}

// Repeats because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE that would end the test program. A failure is not
// reported to the caller.
void SendAll(int fd, const std::string& s) {
    size_t sent = 0;
    while (sent < s.size()) {
        const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

TestProxy::TestProxy(std::vector<Scheme> offered, std::string user, std::string password)
    : offered_(std::move(offered)), user_(std::move(user)), password_(std::move(password)) {}

TestProxy::~TestProxy() { Stop(); }

bool TestProxy::Start() {
    // The port is written before the thread exists, so Port() is valid as soon as Start returns
    // true.
    listen_ = ListenOnLoopback(&port_);
    if (listen_ < 0) return false;
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            // Waits 50 ms at most, so the stop flag is noticed even when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, c] { serve(c); });
        }
    });
    return true;
}

// The accepting thread is joined first, so no worker can be added after the list is taken. The
// flag is not reset, so an object serves for one Start only; a second Stop finds nothing left to
// do.
void TestProxy::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Joined outside the lock: a worker takes the same mutex to record its scheme, and waiting
        // for it while holding the mutex would deadlock.
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

std::vector<std::string> TestProxy::TunnelSchemes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return schemes_;
}

// Splits "Basic abc" into scheme and answer at the first blank. A request without the header
// arrives here as an empty string and fails for want of that blank. A scheme counts only if it was
// offered, and NTLM has no branch, so it ends at the final false.
bool TestProxy::authorised(const std::string& method, const std::string& header, std::string* scheme) const {
    const size_t blank = header.find(' ');
    if (blank == std::string::npos) return false;
    *scheme = header.substr(0, blank);
    const std::string rest = header.substr(blank + 1);
    for (const Scheme offered : offered_) {
        if (offered == Scheme::Basic && *scheme == "Basic")
            return QByteArray::fromBase64(QByteArray::fromStdString(rest)).toStdString() == user_ + ":" + password_;
        if (offered == Scheme::Digest && *scheme == "Digest") {
            auto p = DigestParams(rest);
            // operator[] gives an empty string for a missing field, so an incomplete answer fails
            // the comparison.
            if (p["username"] != user_ || p["nonce"] != nonce_ || p["realm"] != kRealm) return false;
            const std::string ha1 = Md5Hex(user_ + ":" + kRealm + ":" + password_);
            const std::string ha2 = Md5Hex(method + ":" + p["uri"]);
            // The client's qop picks the formula: without it only the nonce stands between the two
            // hashes, with it the client's nc, cnonce and qop are hashed too.
            const std::string expected = p["qop"].empty() ? Md5Hex(ha1 + ":" + nonce_ + ":" + ha2)
                                                          : Md5Hex(ha1 + ":" + nonce_ + ":" + p["nc"] + ":" + p["cnonce"] + ":" + p["qop"] + ":" + ha2);
            return p["response"] == expected;
        }
    }
    return false;
}

void TestProxy::serve(int client) {
    std::string head;
    char buf[4096];
    // Ends at the blank line, once 64 KiB are held, after 5 s of silence or when the client
    // closes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    const std::string firstLine = head.substr(0, head.find("\r\n"));
    const size_t s1 = firstLine.find(' '), s2 = firstLine.find(' ', s1 + 1);
    const std::string method = firstLine.substr(0, s1);
    const std::string target = s1 == std::string::npos ? std::string() : firstLine.substr(s1 + 1, s2 - s1 - 1);
    std::string auth;
    // at stands on the line break before the header being read, so the request line itself is
    // skipped.
    for (size_t at = head.find("\r\n"); at != std::string::npos && at + 2 < head.size();) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            // Header names are case-insensitive. The cast to unsigned char is needed because
            // tolower is undefined for negative values.
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (name == "proxy-authorization") auth = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        at = end;
    }
    std::string scheme;
    const size_t colon = target.rfind(':');
    const std::string host = target.substr(0, colon);
    const int port = colon == std::string::npos ? 0 : std::atoi(target.c_str() + colon + 1);
    // Comes before the credentials, so such a refusal is not counted as a challenge. A target
    // without a port has port 0 and ends here.
    if (method != "CONNECT" || (host != "127.0.0.1" && host != "localhost") || port <= 0) {
        SendAll(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::close(client);
        return;
    }
    if (!authorised(method, auth, &scheme)) {
        // Counts missing and wrong credentials alike; a client that answers the first challenge
        // correctly leaves 1.
        ++challenges_;
        std::string reply = "HTTP/1.1 407 Proxy Authentication Required\r\n";
        for (const Scheme offered : offered_) {
            if (offered == Scheme::Basic) reply += std::string("Proxy-Authenticate: Basic realm=\"") + kRealm + "\"\r\n";
            if (offered == Scheme::Digest)
                reply += std::string("Proxy-Authenticate: Digest realm=\"") + kRealm + "\", nonce=\"" + nonce_ + "\", qop=\"auth\", algorithm=MD5\r\n";
            if (offered == Scheme::Ntlm) reply += "Proxy-Authenticate: NTLM\r\n";
        }
        // The connection closes after the challenge, so the client answers on a new one. That
        // works for Digest because the nonce belongs to the proxy object, not to the connection.
        reply += "Content-Length: 0\r\nProxy-Connection: close\r\nConnection: close\r\n\r\n";
        SendAll(client, reply);
        ::close(client);
        return;
    }
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        if (upstream >= 0) ::close(upstream);
        ::close(client);
        return;
    }
    {
        // Recorded before the 200 goes out, so a client that sees its tunnel open already finds
        // the scheme in TunnelSchemes.
        std::lock_guard<std::mutex> lock(mutex_);
        schemes_.push_back(scheme);
    }
    SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n");
    // Bytes that came after the request's head belong to the tunnel.
    const std::string early = head.substr(head.find("\r\n\r\n") + 4);
    if (!early.empty()) SendAll(upstream, early);
    pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    while (!stopping_) {
        // The 100 ms limit lets the loop see the stop flag while the tunnel is idle; after a
        // timeout no revents are set and both sides are skipped.
        if (::poll(fds, 2, 100) < 0) break;
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            // A hang-up or error also goes to recv, so bytes still waiting are passed on before
            // the 0 or the error ends the tunnel.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n <= 0) closed = true;
            else SendAll(fds[1 - i].fd, std::string(buf, static_cast<size_t>(n)));
        }
        if (closed) break;
    }
    ::close(upstream);
    ::close(client);
}
