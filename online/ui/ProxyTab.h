#pragma once
// Settings tab 3, the proxy: whether requests go through a proxy server, its address, port and
// credentials, the authentication the proxy asked for, and the note that a change was made.
// Made on its first show, it shows and edits the proxy settings (online/ui/ProxySettings.h).
#include <QObject>

#include "core/ui/PageContext.h"
#include "online/ui/ProxySettings.h"
#include "core/ui/Page.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

class ProxyTab : public QObject, public TPage {
    Q_OBJECT
public:
    ProxyTab(TPageContext& ctx, TProxySettings& settings, QWidget* tab);

    QLabel* LProxyHeader;
    QLabel* LProxyInfo;
    QCheckBox* CBUseProxy;
    QFrame* PanProxy;
    QLabel *LProxyServer, *LProxyPort, *LProxyUsername, *LProxyPassword;
    QLineEdit *EProxyServer, *EProxyPort, *EProxyUsername, *EProxyPassword;
    QLabel* LProxyAutent;
    QLabel* LProxySettingsChanged;

private:
    void build(QWidget* tab);
    void join();
    void retranslate() override;
    // The settings' values into the box and the edits (an edit that holds them already keeps its cursor).
    void showValues();
    void showState();
    // An edit of the user: the values to the settings.
    void edited(bool passwordTyped);
    TPageContext& ctx_;
    TProxySettings& settings_;
    bool applying_ = false;
};
