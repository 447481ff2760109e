#include "online/ProxyAuth.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

TProxyAuthScheme ChooseProxyAuthScheme(const QList<QByteArray>& offered) {
    const auto offers = [&offered](const char* scheme) {
        for (const QByteArray& o : offered) {
            const QByteArray word = o.trimmed().split(' ').value(0);
            if (word.compare(scheme, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    };
    // Qt Network's own preference among the three; the label shows what is really sent.
    if (offers("Digest")) return TProxyAuthScheme::Digest;
    if (offers("NTLM")) return TProxyAuthScheme::Ntlm;
    if (offers("Basic")) return TProxyAuthScheme::Basic;
    return TProxyAuthScheme::Unknown;
}

QString ProxyAuthLabelText(TProxyAuthScheme scheme) {
    switch (scheme) {
    case TProxyAuthScheme::Unknown: return QStringLiteral("Proxy-Authentification: Unkown");
    // NTLM answers with the user name and password of the tab: there is no logon to take them from.
    case TProxyAuthScheme::Ntlm: return QStringLiteral("Proxy-Authentification: NTLM");
    case TProxyAuthScheme::Digest: return QStringLiteral("Proxy-Authentification: Digest");
    case TProxyAuthScheme::Basic: return QStringLiteral("Proxy-Authentification: Basic");
    }
    return {};
}

QList<QByteArray> ProbeProxyAuthSchemes(const QString& server, int port, const QString& target, int timeoutMs) {
    QList<QByteArray> offered;
    QTcpSocket socket;
    const QDeadlineTimer deadline(timeoutMs);
    socket.connectToHost(server, static_cast<quint16>(port));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return offered;
    const QByteArray t = target.toLatin1();
    socket.write("CONNECT " + t + " HTTP/1.1\r\nHost: " + t + "\r\nProxy-Connection: close\r\n\r\n");
    QByteArray head;
    while (!head.contains("\r\n\r\n") && head.size() < 65536 && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
        head += socket.readAll();
    }
    socket.abort();
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    if (lines.isEmpty() || !lines.first().contains(" 407")) return offered;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("Proxy-Authenticate", Qt::CaseInsensitive) == 0)
            offered << line.mid(colon + 1).trimmed();
    }
    return offered;
}
