/*
 * Answers whether the machine has a connection, first from what the system reports and otherwise
 * by opening a socket. Reach and Kinds both read one shared Qt backend through Information and
 * fall back to Unknown or unset flags without it. TcpProbe stands apart and blocks its caller
 * while it waits.
 */
#include "online/NetworkState.h"

#include <QElapsedTimer>
#include <QNetworkInformation>
#include <QTcpSocket>

#include "online/Endpoints.h"
#include "online/HttpClient.h"

namespace {
QNetworkInformation* Information() {
    // The backend is loaded on first use; if none can be loaded, the result is null and the next
    // call tries again.
    if (!QNetworkInformation::instance()) QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::instance();
}
} // namespace

TSystemReach TSystemNetworkState::Reach() {
    const QNetworkInformation* info = Information();
    if (!info) return TSystemReach::Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online: return TSystemReach::Connected;
    case QNetworkInformation::Reachability::Disconnected: return TSystemReach::NotConnected;
    default: return TSystemReach::Unknown;
    }
}

TConnectionKinds TSystemNetworkState::Kinds() {
    TConnectionKinds k;
    k.Proxy = HttpClient::Instance().ProxyInUse();
    const QNetworkInformation* info = Information();
    if (!info) return k;
    const auto reach = info->reachability();
    k.Offline = reach == QNetworkInformation::Reachability::Disconnected;
    // Site and Local count as configured although Reach gives Unknown for them: a machine with
    // only a local network shows Configured true and Offline false.
    k.Configured = reach == QNetworkInformation::Reachability::Online || reach == QNetworkInformation::Reachability::Site ||
                   reach == QNetworkInformation::Reachability::Local;
    if (info->supports(QNetworkInformation::Feature::TransportMedium)) {
        const auto medium = info->transportMedium();
        k.Lan = k.Configured && (medium == QNetworkInformation::TransportMedium::Ethernet ||
                                 medium == QNetworkInformation::TransportMedium::WiFi);
        k.Modem = k.Configured && medium == QNetworkInformation::TransportMedium::Cellular;
    }
    return k;
}

bool TcpProbe(const QString& host, int port, int timeoutMs, int* elapsedMs) {
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    if (!host.isEmpty() && !IsPlaceholderHost(host) && port > 0) {
        QTcpSocket socket;
        socket.connectToHost(host, static_cast<quint16>(port));
        ok = socket.waitForConnected(timeoutMs);
        if (ok) {
            socket.disconnectFromHost();
            // Without pending data the socket may be closed already, and waiting in the
            // unconnected state is an error in Qt.
            if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
        }
    }
    if (elapsedMs) *elapsedMs = static_cast<int>(clock.elapsed());
    return ok;
}
