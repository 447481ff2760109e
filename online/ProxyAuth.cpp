#include "online/ProxyAuth.h"

TProxyAuthScheme ChooseProxyAuthScheme(const QList<QByteArray>& offered) {
    const auto offers = [&offered](const char* scheme) {
        for (const QByteArray& o : offered) {
            const QByteArray word = o.trimmed().split(' ').value(0);
            if (word.compare(scheme, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    };
    // libcurl's own preference among the three (the client offers it just these): the label shows
    // what is really sent.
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
