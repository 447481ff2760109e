/*
 * Fetches the update control file and picks the announced version out of its lines.
 */
#include "online/UpdateCheck.h"

#include <QList>
#include <QUrl>

#include "core/AppState.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"

QString AnnouncedVersion(const QByteArray& controlFile) {
    static const QByteArray key = QByteArrayLiteral("newversion=");
    QString version;
    for (const QByteArray& line : controlFile.split('\n')) {
        const qsizetype at = line.indexOf(key);
        if (at >= 0) version = QString::fromUtf8(line.mid(at + key.size())).trimmed();
    }
    return version;
}

QString GetRecentWebVersionIndy(const TConnectionState& connection) {
    if (!connection.InternetConnected) return {};
    const HttpReply reply = HttpClient::Instance().Get(QUrl(UpdateControlUrl()));
    return reply.ok ? AnnouncedVersion(reply.body) : QString();
}
