#pragma once
// Settings tab 3, the proxy: whether requests go through a proxy server, its address, port and
// credentials, the authentication the proxy asked for, and the note that a change was made.
// The values live in the settings model; CBUseProxyClick applies them to the one HTTP client.
#include <QObject>

#include "core/ui/PageContext.h"
#include "online/ProxyAuth.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

class ProxyTab : public QObject {
    Q_OBJECT
public:
    ProxyTab(TPageContext& ctx, QWidget* tab);
    ~ProxyTab() override;

    QLabel* LProxyHeader;
    QLabel* LProxyInfo;
    QCheckBox* CBUseProxy;
    QFrame* PanProxy;
    QLabel *LProxyServer, *LProxyPort, *LProxyUsername, *LProxyPassword;
    QLineEdit *EProxyServer, *EProxyPort, *EProxyUsername, *EProxyPassword;
    QLabel* LProxyAutent;
    QLabel* LProxySettingsChanged;

    // Applies the proxy settings to the HTTP client: nothing during the first start or without
    // an internet connection; otherwise the four edits are trimmed, the client gets the proxy
    // (when ticked, with server and port) or none, the panel follows the box and, once the
    // window is ready, the note of the change shows.
    void CBUseProxyClick();
    // The label of the proxy's authentication.
    void ShowProxyScheme(TProxyAuthScheme scheme);

private:
    void build(QWidget* tab);
    void join();
    void retranslate();
    // An edit of the user: the value into the model, then the click handler.
    void edited();
    // The password of the model: what was typed in this run, else the secret store's.
    QString password() const;
    TPageContext& ctx_;
    bool applying_ = false;
    bool passwordTyped_ = false;
};
