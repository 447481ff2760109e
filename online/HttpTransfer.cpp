#include "online/HttpTransfer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "i18n/TextTable.h"
#include "online/HttpClient.h"
#include "online/HttpDecoding.h"

namespace {

// Rows of the text table: what went wrong on the wire.
constexpr int kRowNotAnHttpAnswer = 4101, kRowClosedEarly = 4102, kRowDamagedBody = 4103;

// At most this many connections are kept open for the next requests.
constexpr long kMaxKeptConnections = 8;
// The codings the request offers, the ones THttpBodyDecoder undoes.
const QByteArray kAcceptEncoding = QByteArrayLiteral("gzip, deflate");
// The most a turn of the event loop decodes (in all the stages of a body's codings together).
constexpr qint64 kDecodeStepBytes = 1024 * 1024;

class TTransfer;

// What the file of the endpoint setting AdditionalCaFile is at a moment: its name, and for a
// file that exists its device, inode, size and times, so that a file rewritten under the same
// name is another file of roots.
struct TRootsFile {
    QString name;
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const TRootsFile&) const = default;
};

TRootsFile RootsFileNow(const QString& name) {
    TRootsFile f;
    f.name = name;
    struct stat st {};
    if (name.isEmpty() || ::stat(QFile::encodeName(name).constData(), &st) != 0) return f;
    f.exists = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return f;
}

// The trusted roots: the system's and those of the endpoint setting AdditionalCaFile, read once
// for the file as it is (and again when it is another file, or the same one changed), shared by
// every TLS connection.
class TRoots {
public:
    ~TRoots() {
        if (store_) X509_STORE_free(store_);
    }
    // The roots of the file given to Use, read at the first need.
    X509_STORE* Get() {
        if (store_) return store_;
        store_ = X509_STORE_new();
        X509_STORE_set_default_paths(store_);
        if (!file_.name.isEmpty()) X509_STORE_load_file(store_, QFile::encodeName(file_.name).constData());
        ERR_clear_error(); // a file that cannot be read adds nothing: its servers are refused
        return store_;
    }
    // The roots are to be those of file; those read for another are dropped.
    void Use(const TRootsFile& file) {
        if (store_ && file == file_) return;
        if (store_) X509_STORE_free(store_);
        store_ = nullptr;
        file_ = file;
    }

    // Whether roots were read, and of which file.
    bool Read() const { return store_ != nullptr; }
    const TRootsFile& File() const { return file_; }

private:
    X509_STORE* store_ = nullptr;
    TRootsFile file_;
};

// An easy handle and what the transfers before set on it: a transfer sets only what differs from
// that (a handle is used again as it stands: a reset would drop and make its buffers again, and
// setting everything anew costs every request).
struct THandle {
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    QUrl url;                                     // the address set, and as libcurl has it
    QByteArray encodedUrl;
    QList<QPair<QByteArray, QByteArray>> headers; // the headers the list was made of
    curl_slist* headerList = nullptr;
    bool headersSet = false;
    QString proxyServer, proxyUser, proxyPassword;
    int proxyPort = -1; // -1: nothing set yet
    bool plainGet = false; // the last request was a GET without a body
    long fresh = -1, noProgress = -1;
    ~THandle() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

// What a transfer waits with: the loop it turns (taking no user input), the timer of its time-outs
// and the timer of its next step of decoding; made once, for one transfer after another.
struct TWaiter {
    QEventLoop loop;
    QTimer deadline, decode;
    TTransfer* transfer = nullptr;
};

// libcurl of the process: one multi handle (its pool of connections), one share of cookies, name
// lookups and TLS sessions, the roots, and the socket notifiers and the timer that drive it.
class TCurl : public QObject {
public:
    explicit TCurl(QObject* parent);
    ~TCurl() override;

    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    TRoots roots;
    QSet<curl_socket_t> sockets; // every socket libcurl opened and has not closed
    QHash<const SSL*, TTransfer*> reading; // the TLS connection each transfer reads its answer from

    std::unique_ptr<THandle> TakeHandle() {
        if (!free_.empty()) {
            std::unique_ptr<THandle> h = std::move(free_.back());
            free_.pop_back();
            return h;
        }
        return NewHandle();
    }
    void GiveBack(std::unique_ptr<THandle> h) {
        if (h && h->easy && free_.size() < 2) free_.push_back(std::move(h));
    }
    std::unique_ptr<TWaiter> TakeWaiter();
    void GiveBack(std::unique_ptr<TWaiter> w) {
        w->deadline.stop();
        w->decode.stop();
        w->transfer = nullptr;
        if (waiters_.size() < 2) waiters_.push_back(std::move(w));
    }
    // libcurl's work on socket s (CURL_SOCKET_TIMEOUT for its timer), then the transfers done.
    void Act(curl_socket_t s, int flags);
    // Adds a transfer, to be started by Act(CURL_SOCKET_TIMEOUT, 0) at once.
    bool Add(CURL* easy) {
        const bool outer = !acting_;
        acting_ = true; // what libcurl asks to do at once, that Act does
        const bool added = curl_multi_add_handle(multi, easy) == CURLM_OK;
        if (outer) acting_ = false;
        return added;
    }
    // Before a transfer, while none runs: when the roots are to change, the kept connections
    // and the TLS sessions, trusted by the old ones, are not used again.
    void UseRoots(const QString& extraCaFile);
    int running = 0; // transfers under way (one, but for a request made while another waits)
    // A transfer ends: no socket hears for it any more.
    void Forget(const TTransfer* t, const QList<curl_socket_t>& heard) {
        for (const curl_socket_t s : heard)
            if (Watch* w = watches_.value(s); w && w->transfer == t) w->transfer = nullptr;
    }
    // The socket whose local port is port (the connection a request goes out on), or none.
    curl_socket_t SocketOfPort(int port);

private:
    // A socket's notifiers. A kept connection's read notifier stays on between its transfers
    // (switching it costs the event loop a turn): what it hears while libcurl does not wait for
    // the socket switches it off.
    struct Watch {
        std::unique_ptr<QSocketNotifier> read, write;
        TTransfer* transfer = nullptr;
        bool reading = false; // libcurl waits for the socket to be readable
    };
    static int OnSocket(CURL* easy, curl_socket_t s, int what, void* self, void*);
    static int OnTimer(CURLM*, long ms, void* self);
    static int OnClose(void* self, curl_socket_t s);
    QSocketNotifier* notifier(curl_socket_t s, std::unique_ptr<QSocketNotifier>& n, QSocketNotifier::Type type);
    std::unique_ptr<THandle> NewHandle();
    void newMulti();
    void timerFired();

    QHash<curl_socket_t, Watch*> watches_;
    QHash<curl_socket_t, int> ports_; // the local port of each socket, once asked
    // libcurl's timer: when it is due, and when the timer was set to fire. A later deadline
    // leaves the timer as it is (it fires early, finds nothing due and is set again); an
    // immediate one asked for during libcurl's work is done at once after it.
    QTimer timer_;
    QDeadlineTimer curlDue_{QDeadlineTimer::Forever}, armed_{QDeadlineTimer::Forever};
    bool acting_ = false, again_ = false;
    std::vector<std::unique_ptr<THandle>> free_;
    std::vector<std::unique_ptr<TWaiter>> waiters_;

    friend class TTransfer;
};

TCurl& Curl() {
    static QPointer<TCurl> c;
    if (!c) c = new TCurl(QCoreApplication::instance());
    return *c;
}

bool SafeMethod(const QByteArray& method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

// One request on one connection of the pool, waiting in a nested event loop until it is done,
// failed, or timed out.
class TTransfer {
    friend class TCurl;

public:
    TTransfer(THttpExchange& x, TCurl& net, bool fresh);
    ~TTransfer();
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

    void Run();
    // The kept connection held bytes that nobody asked for: nothing was sent, and the request may
    // go again on a new connection.
    bool Stale() const { return stale_; }

    // Bytes from the peer arrived on the transfer's connection.
    void Heard() {
        if (x_.underway) setDue(Stop::Silence, x_.readMs);
    }
    void Done(CURLcode result) { end(result); }

private:
    // Why the transfer was given up on: one of its time-outs.
    enum class Stop { Bound, Connect, Headers, Silence, None };

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnPrerequest(void* self, char*, char*, int, int localPort);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
    static curl_socket_t OnOpen(void* self, curlsocktype, curl_sockaddr* address);
    static CURLcode OnTlsContext(CURL*, void* context, void* self);
    static void OnTlsInfo(const SSL* ssl, int where, int value);

    size_t header(QByteArrayView line);
    bool endOfHeaders();
    bool framingValid() const;
    size_t body(const char* data, size_t size);
    bool take(QByteArrayView piece);
    bool decode();
    void decodeTurn();
    int prerequest(int localPort);
    void end(CURLcode result);
    void timeOut(Stop why);
    void judge();

    void setOptions(bool fresh);

    THttpExchange& x_;
    TCurl& net_;
    std::unique_ptr<THandle> handle_;
    CURL* easy_;
    std::unique_ptr<TWaiter> wait_;
    // The time-outs, each a deadline (forever while it does not run), one timer for the nearest.
    // A deadline that moves later leaves the timer as it is: it fires, finds nothing due, and is
    // set for what is due next.
    QDeadlineTimer due_[int(Stop::None)] = {QDeadlineTimer::Forever, QDeadlineTimer::Forever, QDeadlineTimer::Forever, QDeadlineTimer::Forever};
    QDeadlineTimer armed_{QDeadlineTimer::Forever};
    void setDue(Stop which, int ms) {
        due_[int(which)] = ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms, Qt::PreciseTimer);
        arm();
    }
    void arm();
    void expire();
    QSet<curl_socket_t> opened_; // the sockets this transfer opened
    QList<curl_socket_t> heard_; // the sockets whose notifiers heard for it
    bool added_ = false, ended_ = false;
    CURLcode result_ = CURLE_OK;
    Stop stop_ = Stop::None;
    bool sending_ = false;    // the request is out on the connection (not one being opened)
    bool responded_ = false;  // a response's bytes came since the request last went out
    bool inHead_ = false;     // between a status line and its blank line
    bool answered_ = false;   // the final answer's head is in
    bool stale_ = false, resendRefused_ = false, piecesRefused_ = false;
    int responseStatus_ = 0;  // of the response whose head is being read
    QByteArray responseReason_, responseLocation_;
    QList<QByteArray> responseCodings_, responseLengths_, responseTransfer_;
    bool responseHttp10_ = false;
    bool framingLine_ = false; // the last field line read was Content-Length or Transfer-Encoding
    bool invalid_ = false;     // the answer is no HTTP/1.1 the client can read
    THttpBodyDecoder decoder_;
    bool paused_ = false;      // libcurl keeps bytes until the decoder has taken what came before
    bool endAwaitsDecoder_ = false; // libcurl is done, the decoder not yet
    bool undecodable_ = false, damaged_ = false;
    bool untilClose_ = false;  // the body ends with the connection's close
    const SSL* tls_ = nullptr; // the TLS connection of the answer, if any
    bool closeNotify_ = false; // it ended with TLS's close_notify
    qint64 received_ = 0;     // body bytes taken into memory or the sink
    curl_off_t sentBefore_ = 0;
};

// ---- TCurl ------------------------------------------------------------------------------------

TCurl::TCurl(QObject* parent) : QObject(parent) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    newMulti();
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    // libcurl's time-outs are never early: a precise timer keeps them so.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { timerFired(); });
}

void TCurl::timerFired() {
    armed_ = QDeadlineTimer(QDeadlineTimer::Forever);
    if (curlDue_.isForever()) return;
    if (!curlDue_.hasExpired()) {
        armed_ = curlDue_;
        timer_.start(static_cast<int>(std::max<qint64>(0, curlDue_.remainingTime())));
        return;
    }
    Act(CURL_SOCKET_TIMEOUT, 0);
}

std::unique_ptr<TWaiter> TCurl::TakeWaiter() {
    if (!waiters_.empty()) {
        std::unique_ptr<TWaiter> w = std::move(waiters_.back());
        waiters_.pop_back();
        return w;
    }
    auto w = std::make_unique<TWaiter>();
    TWaiter* raw = w.get();
    w->deadline.setSingleShot(true);
    w->deadline.setTimerType(Qt::PreciseTimer); // never early
    QObject::connect(&w->deadline, &QTimer::timeout, &w->loop, [raw] {
        if (raw->transfer) raw->transfer->expire();
    });
    w->decode.setSingleShot(true);
    w->decode.setInterval(0);
    QObject::connect(&w->decode, &QTimer::timeout, &w->loop, [raw] {
        if (raw->transfer) raw->transfer->decodeTurn();
    });
    return w;
}

curl_socket_t TCurl::SocketOfPort(int port) {
    for (const curl_socket_t s : std::as_const(sockets)) {
        int& known = ports_[s];
        if (known == 0) {
            sockaddr_storage a{};
            socklen_t len = sizeof a;
            if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) continue;
            known = a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
        }
        if (known == port) return s;
    }
    return CURL_SOCKET_BAD;
}

void TCurl::newMulti() {
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &TCurl::OnSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &TCurl::OnTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
}

void TCurl::UseRoots(const QString& extraCaFile) {
    if (running > 0) return;
    const TRootsFile file = RootsFileNow(extraCaFile);
    if (file == roots.File()) return;
    if (roots.Read()) {
        free_.clear(); // the handles go: the share is free to change then
        curl_multi_cleanup(multi);
        newMulti();
        curl_share_setopt(share, CURLSHOPT_UNSHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    roots.Use(file);
}

TCurl::~TCurl() {
    free_.clear();
    waiters_.clear();
    curl_multi_cleanup(multi); // closes the kept connections
    curl_share_cleanup(share);
    qDeleteAll(watches_);
}

void TCurl::Act(curl_socket_t s, int flags) {
    if (s != CURL_SOCKET_TIMEOUT && (flags & CURL_CSELECT_IN)) {
        Watch* w = watches_.value(s);
        if (w && !w->reading) {
            // Bytes or the close of a kept connection: libcurl sees them when it uses it again.
            if (w->read) w->read->setEnabled(false);
            return;
        }
        if (w && w->transfer) w->transfer->Heard();
    }
    // What libcurl asks to be done at once while it works is done right after, not a turn of
    // the event loop later.
    const bool outer = !acting_;
    acting_ = true;
    if (outer && s == CURL_SOCKET_TIMEOUT) again_ = false; // done now
    int running = 0;
    curl_multi_socket_action(multi, s, flags, &running);
    for (int again = 0; outer && again_ && again < 16; ++again) {
        again_ = false;
        curlDue_ = QDeadlineTimer(QDeadlineTimer::Forever);
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    if (outer) {
        acting_ = false;
        if (again_) {
            again_ = false;
            armed_ = curlDue_;
            timer_.start(0);
        }
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        TTransfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) t->Done(m->data.result);
    }
}

QSocketNotifier* TCurl::notifier(curl_socket_t s, std::unique_ptr<QSocketNotifier>& n, QSocketNotifier::Type type) {
    if (!n) {
        n = std::make_unique<QSocketNotifier>(s, type);
        const int flags = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        connect(n.get(), &QSocketNotifier::activated, this, [this, s, flags] { Act(s, flags); });
    }
    return n.get();
}

int TCurl::OnSocket(CURL* easy, curl_socket_t s, int what, void* self, void*) {
    auto* net = static_cast<TCurl*>(self);
    Watch*& w = net->watches_[s];
    if (!w) w = new Watch;
    if (what == CURL_POLL_REMOVE) {
        // Kept for the socket's next transfer (or a later socket of the same number).
        if (w->write) w->write->setEnabled(false);
        w->reading = false;
        w->transfer = nullptr;
        return 0;
    }
    TTransfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    if (t && w->transfer != t) t->heard_.append(s);
    w->transfer = t;
    const bool in = what == CURL_POLL_IN || what == CURL_POLL_INOUT, out = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    w->reading = in;
    if (in) net->notifier(s, w->read, QSocketNotifier::Read)->setEnabled(true);
    if (out || w->write) net->notifier(s, w->write, QSocketNotifier::Write)->setEnabled(out);
    return 0;
}

int TCurl::OnTimer(CURLM*, long ms, void* self) {
    auto* net = static_cast<TCurl*>(self);
    if (ms < 0) {
        net->curlDue_ = QDeadlineTimer(QDeadlineTimer::Forever); // an armed timer finds nothing due
        return 0;
    }
    net->curlDue_ = QDeadlineTimer(ms, Qt::PreciseTimer);
    if (ms == 0 && net->acting_) {
        net->again_ = true;
        return 0;
    }
    if (net->timer_.isActive() && !net->armed_.isForever() && net->armed_ <= net->curlDue_) return 0;
    net->armed_ = net->curlDue_;
    net->timer_.start(static_cast<int>(ms));
    return 0;
}

int TCurl::OnClose(void* self, curl_socket_t s) {
    auto* net = static_cast<TCurl*>(self);
    net->sockets.remove(s);
    net->ports_.remove(s);
    if (Watch* w = net->watches_.take(s)) {
        // Its notifiers may be the ones whose signal runs now: they go later, and hear nothing of
        // the closed socket (or of a new one of the same number) meanwhile.
        for (std::unique_ptr<QSocketNotifier>* n : {&w->read, &w->write})
            if (*n) {
                (*n)->setEnabled(false);
                n->release()->deleteLater();
            }
        delete w;
    }
    return ::close(s);
}

// ---- TTransfer --------------------------------------------------------------------------------

// What every transfer of a handle has in common, set once when the handle is made.
std::unique_ptr<THandle> TCurl::NewHandle() {
    auto h = std::make_unique<THandle>();
    CURL* e = h->easy = curl_easy_init();
    if (!e) return h;
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, h->error);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // the client's own rules follow redirects
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""); // cookies in memory, for the process
    // The body's codings are THttpBodyDecoder's: libcurl as packaged takes a compressed body that
    // stops before its stream ends as whole.
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // Certificates verified, the host name too, TLS 1.2 or later, the roots of the process.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L); // the process's own roots, not libcurl's cache
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &TTransfer::OnTlsContext);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &TTransfer::OnPrerequest);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &TTransfer::OnOpen);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &TCurl::OnClose);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TTransfer::OnProgress);
    return h;
}

TTransfer::TTransfer(THttpExchange& x, TCurl& net, bool fresh)
    : x_(x), net_(net), handle_(net.TakeHandle()), easy_(handle_->easy), wait_(net.TakeWaiter()) {
    ++net.running;
    wait_->transfer = this;
    if (easy_) setOptions(fresh);
}

// What this request sets on the handle: what is the transfer's own every time, the rest where it
// differs from what the handle holds.
void TTransfer::setOptions(bool fresh) {
    THandle& h = *handle_;
    CURL* e = easy_;
    const THttpExchange& x = x_;
    for (const CURLoption data : {CURLOPT_PRIVATE, CURLOPT_SSL_CTX_DATA, CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_PREREQDATA,
                                  CURLOPT_OPENSOCKETDATA, CURLOPT_XFERINFODATA})
        curl_easy_setopt(e, data, this);
    h.error[0] = 0;
    if (h.encodedUrl.isEmpty() || h.url != x.url) {
        h.url = x.url;
        h.encodedUrl = x.url.toEncoded();
        curl_easy_setopt(e, CURLOPT_URL, h.encodedUrl.constData());
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, x.boundMs))); // the client's own timers come first
    if (h.fresh != (fresh ? 1L : 0L)) {
        h.fresh = fresh ? 1L : 0L;
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, h.fresh);
    }

    // The proxy of the settings for http and https, else none (not one of the environment).
    if (h.proxyPort != x.proxyPort || h.proxyServer != x.proxyServer || h.proxyUser != x.proxyUser || h.proxyPassword != x.proxyPassword) {
        h.proxyServer = x.proxyServer;
        h.proxyPort = x.proxyPort;
        h.proxyUser = x.proxyUser;
        h.proxyPassword = x.proxyPassword;
        if (x.proxyServer.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_PROXY, "");
        } else {
            QUrl proxy;
            proxy.setScheme(QStringLiteral("http"));
            proxy.setHost(x.proxyServer);
            proxy.setPort(x.proxyPort);
            curl_easy_setopt(e, CURLOPT_PROXY, proxy.toEncoded().constData());
            curl_easy_setopt(e, CURLOPT_NOPROXY, "");
            curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_DIGEST | CURLAUTH_NTLM | CURLAUTH_BASIC));
        }
        const bool credentials = !x.proxyServer.isEmpty() && !x.proxyUser.isEmpty();
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, credentials ? x.proxyUser.toUtf8().constData() : nullptr);
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, credentials ? x.proxyPassword.toUtf8().constData() : nullptr);
    }

    const QByteArray& m = x.method;
    const bool plainGet = m == "GET" && x.body.isEmpty();
    if (!(plainGet && h.plainGet)) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); // after the body: it makes any request a GET again
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
        if (m == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (m != "GET") {
            if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.constData());
            if (m == "POST" || m == "PUT" || m == "PATCH" || !x.body.isEmpty()) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(x.body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, x.body.constData());
            }
        }
        h.plainGet = plainGet;
    }
    if (!h.headersSet || h.headers != x.headers) {
        curl_slist* list = nullptr;
        bool contentType = false;
        for (const auto& header : x.headers) {
            contentType = contentType || header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            list = curl_slist_append(list, (header.first + ": " + header.second).constData());
        }
        if (!contentType) list = curl_slist_append(list, "Content-Type:"); // none of libcurl's own
        list = curl_slist_append(list, QByteArray("Accept-Encoding: " + kAcceptEncoding).constData());
        list = curl_slist_append(list, QByteArray(QByteArrayLiteral("Connection: ") + "keep-alive").constData());
        list = curl_slist_append(list, "Expect:"); // the body goes with the request, unasked
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        curl_slist_free_all(h.headerList);
        h.headerList = list;
        h.headers = x.headers;
        h.headersSet = true;
    }
    // An upload in progress is no silence of the peer.
    const long noProgress = x.body.isEmpty() ? 1L : 0L;
    if (h.noProgress != noProgress) {
        h.noProgress = noProgress;
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, noProgress);
    }
}

TTransfer::~TTransfer() {
    if (added_) curl_multi_remove_handle(net_.multi, easy_);
    net_.Forget(this, heard_);
    --net_.running;
    if (tls_) net_.reading.remove(tls_);
    net_.GiveBack(std::move(handle_));
    net_.GiveBack(std::move(wait_));
}

void TTransfer::Run() {
    due_[int(Stop::Connect)] = QDeadlineTimer(x_.connectMs, Qt::PreciseTimer);
    setDue(Stop::Bound, x_.boundMs);
    added_ = easy_ && net_.Add(easy_);
    if (!added_) {
        x_.failed = true;
        x_.errorText = QString::fromUtf8(curl_multi_strerror(CURLM_INTERNAL_ERROR));
        return;
    }
    net_.Act(CURL_SOCKET_TIMEOUT, 0); // under way at once, not at the next turn of the loop
    // The nested loop: each turn handles what is ready (no user input) and returns, until the
    // transfer has ended (a flag, not an exit of the loop, which would wake it once more).
    while (!ended_ || endAwaitsDecoder_) wait_->loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    wait_->deadline.stop();
    wait_->decode.stop();
    curl_multi_remove_handle(net_.multi, easy_); // a transfer given up on closes its connection
    added_ = false;
    judge();
}

void TTransfer::end(CURLcode result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    // A body still being decoded ends once it is decoded (decodeTurn).
    if (result == CURLE_OK && decoder_.Active() && !decoder_.Drained()) endAwaitsDecoder_ = true;
}

void TTransfer::arm() {
    QDeadlineTimer next(QDeadlineTimer::Forever);
    for (const QDeadlineTimer& d : due_)
        if (!d.isForever() && (next.isForever() || d < next)) next = d;
    if (next.isForever()) return; // an armed timer finds nothing due
    if (wait_->deadline.isActive() && !armed_.isForever() && armed_ <= next) return;
    armed_ = next;
    wait_->deadline.start(static_cast<int>(std::max<qint64>(0, next.remainingTime())));
}

void TTransfer::expire() {
    armed_ = QDeadlineTimer(QDeadlineTimer::Forever);
    for (int i = 0; i < int(Stop::None); ++i)
        if (!due_[i].isForever() && due_[i].hasExpired()) return timeOut(Stop(i));
    arm();
}

void TTransfer::timeOut(Stop why) {
    if (ended_ && !endAwaitsDecoder_) return;
    stop_ = why;
    ended_ = true;
    endAwaitsDecoder_ = false;
    result_ = CURLE_OPERATION_TIMEDOUT;
    wait_->decode.stop();
}

curl_socket_t TTransfer::OnOpen(void* self, curlsocktype, curl_sockaddr* a) {
    auto* t = static_cast<TTransfer*>(self);
    const curl_socket_t s = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
    if (s == CURL_SOCKET_BAD) return s;
    t->opened_.insert(s);
    t->net_.sockets.insert(s);
    t->sending_ = false;
    return s;
}

CURLcode TTransfer::OnTlsContext(CURL*, void* context, void* self) {
    auto* t = static_cast<TTransfer*>(self);
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set1_cert_store(ctx, t->net_.roots.Get());
    // Whether a connection ends with TLS's close_notify, where a body runs until the close.
    SSL_CTX_set_info_callback(ctx, &TTransfer::OnTlsInfo);
    return CURLE_OK;
}

void TTransfer::OnTlsInfo(const SSL* ssl, int where, int value) {
    if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (value & 0xff) != SSL_AD_CLOSE_NOTIFY) return;
    if (TTransfer* t = Curl().reading.value(ssl)) t->closeNotify_ = true;
}

int TTransfer::OnPrerequest(void* self, char*, char*, int, int localPort) { return static_cast<TTransfer*>(self)->prerequest(localPort); }

int TTransfer::prerequest(int localPort) {
    // The connection the request goes out on: one this transfer opened, or a kept one.
    const curl_socket_t socket = net_.SocketOfPort(localPort);
    int unread = 0;
    if (socket != CURL_SOCKET_BAD && !opened_.contains(socket) && ::ioctl(socket, FIONREAD, &unread) == 0 && unread > 0) {
        // A kept connection with bytes nobody asked for: they would be read as this request's
        // answer. It is closed, and the request goes on a new one.
        char drain[4096];
        while (::recv(socket, drain, sizeof drain, MSG_DONTWAIT) > 0) {
        }
        ::shutdown(socket, SHUT_RDWR);
        stale_ = true;
        return CURL_PREREQFUNC_ABORT;
    }
    // libcurl sends a request again when a kept connection closed before any answer: a request
    // that may create something goes only once, and that close is its failure.
    if (x_.underway && !responded_ && !SafeMethod(x_.method)) {
        resendRefused_ = true;
        return CURL_PREREQFUNC_ABORT;
    }
    x_.underway = true;
    sending_ = true;
    responded_ = false;
    due_[int(Stop::Connect)] = QDeadlineTimer(QDeadlineTimer::Forever);
    due_[int(Stop::Silence)] = QDeadlineTimer(x_.readMs, Qt::PreciseTimer);
    setDue(Stop::Headers, x_.readMs); // the status line and the headers come within the read time-out
    return CURL_PREREQFUNC_OK;
}

int TTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* t = static_cast<TTransfer*>(self);
    if (sent > t->sentBefore_ && t->x_.underway) t->setDue(Stop::Silence, t->x_.readMs);
    t->sentBefore_ = sent;
    return 0;
}

size_t TTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    return static_cast<TTransfer*>(self)->header(QByteArrayView(data, static_cast<qsizetype>(size * count)));
}

// The status line of HTTP/1.x: the version, a blank, three digits, and a reason phrase after a
// blank or none ("HTTP/1.1 200 OK", "HTTP/1.1 204"). Nothing else speaks HTTP/1.1.
bool ValidStatusLine(QByteArrayView line) {
    if (line.endsWith("\r\n")) line.chop(2);
    else if (line.endsWith("\n")) line.chop(1);
    if (line.size() < 12 || !(line.startsWith("HTTP/1.1 ") || line.startsWith("HTTP/1.0 "))) return false;
    for (int i = 9; i < 12; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return line.size() == 12 || line[12] == ' ';
}

// A field name: one or more of the token characters, nothing else (no blank before the colon).
bool IsToken(QByteArrayView name) {
    static const auto kToken = [] {
        std::array<bool, 256> t{};
        for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = true;
        for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 'a' + 'A')] = true;
        for (const char c : QByteArrayView("!#$%&'*+-.^_`|~")) t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    if (name.isEmpty()) return false;
    for (const char c : name)
        if (!kToken[static_cast<unsigned char>(c)]) return false;
    return true;
}

// Whether name is the field name field (of its length, in any case).
bool IsField(QByteArrayView name, QByteArrayView field) { return name.size() == field.size() && name.compare(field, Qt::CaseInsensitive) == 0; }

// The elements of the values of a list field ("a, b" and "c" give a, b, c), as they stand.
QList<QByteArray> ListElements(const QList<QByteArray>& values) {
    QList<QByteArray> out;
    for (const QByteArray& v : values)
        for (const QByteArray& element : v.split(',')) out.append(element.trimmed());
    return out;
}

size_t TTransfer::header(QByteArrayView line) {
    if (sending_) responded_ = true;
    if (line.startsWith("HTTP/")) {
        // A new response: "HTTP/1.1 200 OK". Anything kept of one before it is dropped.
        inHead_ = true;
        if (sending_ && !ValidStatusLine(line)) {
            invalid_ = true;
            return 0;
        }
        const QByteArrayView text = line.trimmed();
        const qsizetype blank = text.indexOf(' ');
        responseStatus_ = blank > 0 ? text.sliced(blank + 1).first(std::min<qsizetype>(3, text.size() - blank - 1)).toInt() : 0;
        responseReason_ = blank > 0 && text.size() > blank + 5 ? text.sliced(blank + 5).toByteArray() : QByteArray();
        responseHttp10_ = text.startsWith("HTTP/1.0");
        responseLocation_.clear();
        responseCodings_.clear();
        responseLengths_.clear();
        responseTransfer_.clear();
        framingLine_ = false;
        x_.replyBody.clear();
        received_ = 0;
        return line.size();
    }
    if (!inHead_) return line.size(); // trailers
    if (line == "\r\n" || line == "\n") {
        inHead_ = false;
        return endOfHeaders() ? line.size() : 0;
    }
    if (sending_ && (line.startsWith(' ') || line.startsWith('\t'))) {
        // A value folded onto the next line: read as one blank, but never in the fields that
        // say where the body ends.
        if (!framingLine_) return line.size();
        invalid_ = true;
        return 0;
    }
    const qsizetype colon = line.indexOf(':');
    if (sending_ && (colon <= 0 || !IsToken(line.first(colon)))) {
        invalid_ = true;
        return 0;
    }
    if (colon <= 0) return line.size();
    const QByteArrayView name = line.first(colon).trimmed();
    const auto value = [&line, colon] { return line.sliced(colon + 1).trimmed().toByteArray(); };
    framingLine_ = false;
    if (IsField(name, "Location")) responseLocation_ = value();
    else if (IsField(name, "Content-Encoding")) responseCodings_.append(value());
    else if (IsField(name, "Content-Length")) {
        responseLengths_.append(value());
        framingLine_ = true;
    } else if (IsField(name, "Transfer-Encoding")) {
        responseTransfer_.append(value());
        framingLine_ = true;
    }
    return line.size();
}

// Whether the answer says plainly where its body ends: a Content-Length of digits alone (the same
// length where it is given more than once), or the transfer coding chunked alone and no length
// beside it (in HTTP/1.1), or neither (the body runs until the close).
bool TTransfer::framingValid() const {
    qint64 length = -1;
    for (const QByteArray& element : ListElements(responseLengths_)) {
        if (element.isEmpty() || element.size() > 18) return false; // more digits than any body
        for (const char c : element)
            if (c < '0' || c > '9') return false;
        const qint64 n = element.toLongLong();
        if (length >= 0 && n != length) return false;
        length = n;
    }
    if (responseTransfer_.isEmpty()) return true;
    const QList<QByteArray> codings = ListElements(responseTransfer_);
    return !responseHttp10_ && length < 0 && codings.size() == 1 && codings.front().compare("chunked", Qt::CaseInsensitive) == 0;
}

// The head of a response is in: a proxy's answer to the tunnel's request, an interim answer, or an
// answer to the request. False ends the transfer.
bool TTransfer::endOfHeaders() {
    if (!sending_ || responseStatus_ < 200) return true;
    if (!framingValid()) {
        invalid_ = true;
        return false;
    }
    answered_ = true;
    setDue(Stop::Headers, -1);
    x_.status = responseStatus_;
    x_.reason = responseReason_;
    x_.location = responseLocation_.isEmpty() ? QUrl() : QUrl::fromEncoded(responseLocation_);
    // A body announced larger than the bound is not read at all (a HEAD, 204 and 304 have none).
    const bool bodyless = x_.method == "HEAD" || x_.status == 204 || x_.status == 304;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (!bodyless && length > x_.maxReplyBytes) x_.tooLarge = true;
    if (!bodyless && !decoder_.Set(responseCodings_, x_.maxReplyBytes)) undecodable_ = true;
    untilClose_ = !bodyless && responseLengths_.isEmpty() && responseTransfer_.isEmpty();
    if (untilClose_ && IsHttpsUrl(x_.url)) {
        // Only TLS's close_notify tells that such a body is whole.
        curl_tlssessioninfo* info = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_TLS_SSL_PTR, &info);
        if (info && info->backend == CURLSSLBACKEND_OPENSSL && info->internals) {
            tls_ = static_cast<const SSL*>(info->internals);
            net_.reading.insert(tls_, this);
        }
    }
    return !x_.tooLarge && !undecodable_;
}

size_t TTransfer::OnBody(char* data, size_t size, size_t count, void* self) { return static_cast<TTransfer*>(self)->body(data, size * count); }

size_t TTransfer::body(const char* data, size_t size) {
    responded_ = true;
    const QByteArrayView piece(data, static_cast<qsizetype>(size));
    if (decoder_.Active()) {
        // What came before is still being decoded: libcurl keeps these bytes until it is done.
        if (!decoder_.Drained()) {
            paused_ = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        decoder_.Feed(piece);
        return decode() ? size : 0;
    }
    received_ += piece.size();
    if (received_ > x_.maxReplyBytes) {
        x_.tooLarge = true;
        return 0;
    }
    return take(piece) ? size : 0;
}

// Hands a piece of the body on: to the receiver of pieces or the sink (a 2xx body), else into
// the reply. False ends the transfer.
bool TTransfer::take(QByteArrayView piece) {
    if (piece.isEmpty()) return true;
    const bool success = x_.status >= 200 && x_.status < 300;
    if (success && x_.pieces) {
        if (x_.pieces(piece)) return true;
        piecesRefused_ = true;
        return false;
    }
    if (success && x_.sink) {
        if (x_.sink->write(piece.constData(), piece.size()) == piece.size()) return true;
        x_.sinkFailed = true;
        return false;
    }
    // The reply grows as Qt grows it, but never beyond the room it may fill.
    QByteArray& reply = x_.replyBody;
    if (reply.size() + piece.size() > reply.capacity())
        reply.reserve(std::min(x_.maxReplyBytes, std::max(2 * reply.capacity(), reply.size() + piece.size())));
    reply.append(piece);
    return true;
}

// One step of decoding, as much as a turn of the event loop may take; what is left waits for the
// next turn, so that the windows paint meanwhile however far a small body inflates. False once
// the body failed.
bool TTransfer::decode() {
    const auto r = decoder_.Pump(kDecodeStepBytes, [this](QByteArrayView block) { return take(block); });
    if (r == THttpBodyDecoder::Result::TooLarge) x_.tooLarge = true;
    else if (r == THttpBodyDecoder::Result::Damaged) damaged_ = true;
    if (r != THttpBodyDecoder::Result::Ok) return false;
    if (!decoder_.Drained()) wait_->decode.start();
    return true;
}

void TTransfer::decodeTurn() {
    if (ended_ && !endAwaitsDecoder_) return;
    // The client is the slow one now, not the peer.
    if (x_.underway) setDue(Stop::Silence, x_.readMs);
    if (!decode()) {
        // The body failed while libcurl waits (or was done): the transfer ends here.
        if (endAwaitsDecoder_) endAwaitsDecoder_ = false;
        else end(CURLE_WRITE_ERROR);
        return;
    }
    if (!decoder_.Drained()) return;
    if (endAwaitsDecoder_) {
        endAwaitsDecoder_ = false;
    } else if (paused_) {
        paused_ = false;
        // The bytes libcurl kept come now; when they fail the body, libcurl says so here alone.
        if (curl_easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) end(CURLE_WRITE_ERROR);
    }
}

// What the transfer's end means for the client.
void TTransfer::judge() {
    long offered = 0;
    curl_easy_getinfo(easy_, CURLINFO_PROXYAUTH_AVAIL, &offered);
    if (offered & CURLAUTH_DIGEST) x_.proxyOffered << "Digest";
    if (offered & CURLAUTH_NTLM) x_.proxyOffered << "NTLM";
    if (offered & CURLAUTH_BASIC) x_.proxyOffered << "Basic";
    if (stale_) return;
    long tunnel = 0;
    curl_easy_getinfo(easy_, CURLINFO_HTTP_CONNECTCODE, &tunnel);
    if (result_ != CURLE_OK && tunnel >= 300 && stop_ == Stop::None) {
        // The proxy answered the tunnel's request, and not with the tunnel.
        x_.proxyStatus = static_cast<int>(tunnel);
        x_.failed = true;
        return;
    }
    if (result_ == CURLE_OK) {
        // A compressed body that stops before its stream ends is damaged, not short; one that
        // runs until the close over TLS is whole only with TLS's close_notify.
        if (decoder_.Active() && !decoder_.Finished()) damaged_ = true;
        else if (tls_ && !closeNotify_) result_ = CURLE_PARTIAL_FILE;
        else return;
    }

    // Nothing of an answer that failed is handed on.
    x_.replyBody.clear();
    const QString host = x_.url.host();
    const auto fail = [this](const QString& text) {
        x_.failed = true;
        x_.errorText = text;
    };
    // curl's own connect bound is the whole request's, a backstop behind the client's timers: when
    // it fires first (the two run out at the same moment) the request has timed out all the same.
    if (stop_ != Stop::None || result_ == CURLE_OPERATION_TIMEDOUT) {
        x_.timedOut = true;
        x_.boundReached = stop_ == Stop::Bound || stop_ == Stop::None;
        return;
    }
    if (x_.tooLarge || x_.sinkFailed) return;
    if (invalid_) return fail(UiText(kRowNotAnHttpAnswer).arg(host));
    if (piecesRefused_) {
        x_.sinkFailed = true;
        return;
    }
    if (resendRefused_) return fail(UiText(kRowClosedEarly).arg(host));
    if (damaged_ || undecodable_) return fail(UiText(kRowDamagedBody).arg(host));
    const QString detail = handle_->error[0] ? QString::fromUtf8(handle_->error) : QString::fromUtf8(curl_easy_strerror(result_));
    switch (result_) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        x_.tlsFailed = true;
        return fail(detail);
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return fail(UiText(kRowClosedEarly).arg(host));
    case CURLE_BAD_CONTENT_ENCODING: return fail(UiText(kRowDamagedBody).arg(host));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT: return fail(UiText(kRowNotAnHttpAnswer).arg(host));
    default: return fail(responded_ || answered_ ? UiText(kRowNotAnHttpAnswer).arg(host) : detail);
    }
}

} // namespace

bool IsHttpsUrl(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

quint16 HttpPortOf(const QUrl& url) { return static_cast<quint16>(url.port(IsHttpsUrl(url) ? 443 : 80)); }

bool IsHttpRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

bool TlsAvailable() {
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && (v->features & CURL_VERSION_SSL) != 0;
}

void HttpExchange(THttpExchange& x) {
    TCurl& net = Curl();
    net.UseRoots(x.extraCaFile);
    for (int attempt = 0;; ++attempt) {
        TTransfer t(x, net, attempt > 0);
        t.Run();
        if (!t.Stale() || attempt > 0) {
            if (t.Stale()) {
                x.failed = true;
                x.errorText = UiText(kRowNotAnHttpAnswer).arg(x.url.host());
            }
            return;
        }
        x.underway = false;
        x.proxyOffered.clear();
    }
}
