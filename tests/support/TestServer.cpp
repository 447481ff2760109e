#include "support/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

void EnsureCoreApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "orlo-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: it must outlive every static of the test program that uses Qt.
    new QCoreApplication(argc, argv);
}

// The address leaves the port at 0, which lets the system choose a free one, and getsockname then
// tells which. *port is written only on success; on failure an opened socket is closed again.
int ListenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

namespace {

bool RunOpenssl(const QStringList& args, QString* error) {
    QProcess p;
    // Puts the standard error of openssl into the text read for the message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // Also false when openssl cannot be started at all, so a missing program is reported the same
    // way.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2").arg(args.join(' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// A CA and a server certificate for 127.0.0.1 and localhost signed by it, as PEM files.
bool MakeCa(const QString& dir, const QString& name, QString* caFile, QString* cert, QString* key, QString* error) {
    const QString caKey = dir + "/" + name + "-ca.key";
    *caFile = dir + "/" + name + "-ca.pem";
    *key = dir + "/" + name + "-server.key";
    *cert = dir + "/" + name + "-server.pem";
    const QString csr = dir + "/" + name + "-server.csr";
    const QString ext = dir + "/" + name + "-server.ext";
    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly)) { *error = "cannot write " + ext; return false; }
    // Clients compare the host they connect to with these names, so the address is listed as an IP
    // and localhost as a DNS name.
    extFile.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    // Closed before openssl reads it, so that the buffered text is in the file.
    extFile.close();
    // -nodes leaves the keys unencrypted; otherwise openssl would ask for a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Each step needs the files of the one before: the CA, then the server's key and request, then
    // the signed certificate. The chain stops at the first failure and keeps its message.
    return RunOpenssl(QStringList{"req", "-x509"} + ec +
                          QStringList{"-keyout", caKey, "-out", *caFile, "-days", "2", "-subj", "/CN=Orlo test CA " + name,
                                      "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                      error) &&
           RunOpenssl(QStringList{"req"} + ec + QStringList{"-keyout", *key, "-out", csr, "-subj", "/CN=127.0.0.1"}, error) &&
           RunOpenssl({"x509", "-req", "-in", csr, "-CA", *caFile, "-CAkey", caKey, "-CAcreateserial", "-out", *cert,
                       "-days", "2", "-extfile", ext},
                      error);
}

} // namespace

const TestCertificates& TestCertificates::Get() {
    // The folder removes its files when the process ends, so the paths stay valid until then.
    static QTemporaryDir dir;
    static const TestCertificates certs = [] {
        TestCertificates c;
        if (!dir.isValid()) { c.error = "no temporary folder"; return c; }
        // The second set is tried only after the first succeeded, so the error of the first is not
        // overwritten.
        if (MakeCa(dir.path(), "trusted", &c.caFile, &c.serverCert, &c.serverKey, &c.error))
            MakeCa(dir.path(), "unknown", &c.unknownCaFile, &c.unknownServerCert, &c.unknownServerKey, &c.error);
        return c;
    }();
    return certs;
}

TestServer::TestServer(Tls tls) : tls_(tls != Tls::None) {
    if (tls == Tls::None) {
        server_ = std::make_unique<httplib::Server>();
    } else {
        const TestCertificates& c = TestCertificates::Get();
        error_ = c.error;
        const QString cert = tls == Tls::TrustedCa ? c.serverCert : c.unknownServerCert;
        const QString key = tls == Tls::TrustedCa ? c.serverKey : c.unknownServerKey;
        // After a certificate error these paths may be unusable; Start looks at error_ first and
        // so reports the real cause.
        server_ = std::make_unique<httplib::SSLServer>(QFile::encodeName(cert).constData(), QFile::encodeName(key).constData());
    }
    // One request per connection: stopping never waits for an idle kept-alive connection.
    server_->set_keep_alive_max_count(1);
    // Small replies leave at once, not after the peer's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // Unhandled lets routing go on, so this hook only counts and observes. seen_ is read at
    // request time and can therefore be set after construction.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        ++requests_;
        if (seen_) seen_(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

TestServer::~TestServer() { Stop(); }

void TestServer::OnAnswered(std::function<void(const httplib::Request&, const httplib::Response&)> answered) {
    server_->set_post_routing_handler(std::move(answered));
}

bool TestServer::Start() {
    if (!error_.isEmpty()) return false;
    if (!server_->is_valid()) { error_ = "the server could not be set up (certificate?)"; return false; }
    // Binding apart from listening makes the port known before the thread starts.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) { error_ = "no free port on 127.0.0.1"; return false; }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 2 ms for up to 5 s, so a true result means the accept loop is running.
    while (!server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!server_->is_running()) { error_ = "the server did not start"; return false; }
    return true;
}

void TestServer::Stop() {
    // Makes Stop harmless before Start and on a second call, such as the destructor's.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

QString TestServer::BaseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? "https" : "http").arg(port_);
}
