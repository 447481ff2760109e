#pragma once
// The authentication a proxy asks for: which of the schemes it offers the client answers with,
// and the text of the proxy tab's label that shows it.
#include <QByteArray>
#include <QList>
#include <QString>

enum class TProxyAuthScheme { Unknown, Ntlm, Digest, Basic };

// The scheme the client answers a proxy's offer with (the values of its Proxy-Authenticate
// headers): Digest, else NTLM, else Basic; Unknown when none of them is offered. Basic is never
// used while the proxy offers Digest or NTLM.
TProxyAuthScheme ChooseProxyAuthScheme(const QList<QByteArray>& offered);
// "Proxy-Authentification: Unkown" before a choice, then the scheme chosen.
QString ProxyAuthLabelText(TProxyAuthScheme scheme);
