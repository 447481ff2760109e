#pragma once
// The rules of settings tab 3, the proxy, made with the window: the tab is made on its first show
// and shows and edits what this holds. The values live in the settings model; CBUseProxyClick
// applies them to the one HTTP client, also before the tab exists.
#include <QObject>
#include <QString>

#include "core/ui/PageContext.h"
#include "online/ProxyAuth.h"

class TProxySettings : public QObject {
    Q_OBJECT
public:
    explicit TProxySettings(TPageContext& ctx);
    ~TProxySettings() override;

    // What the tab's box and edits hold: the values the settings file gave, as the last
    // application trimmed them, or as the user typed them.
    struct TShown {
        bool useProxy = false;
        QString server, port = QStringLiteral("8080"), user, password;
    };
    const TShown& shown() const { return shown_; }
    // Whether the panel of the proxy's address shows, the authentication the proxy asked for,
    // and whether the note of a change shows.
    bool panelShown() const { return panelShown_; }
    TProxyAuthScheme scheme() const { return scheme_; }
    bool changeNoteShown() const { return changeNoteShown_; }

    // Applies the proxy settings to the HTTP client: nothing during the first start or without
    // an internet connection; otherwise the four values are trimmed, the client gets the proxy
    // (when ticked, with server and port) or none, the panel follows the box and, once the
    // window is ready, the note of the change shows.
    void CBUseProxyClick();
    // An edit of the user on the tab: the values into the settings model, then the click.
    // passwordTyped: the password was typed in this run (it then goes into the secret store).
    void userEdit(const TShown& typed, bool passwordTyped);

Q_SIGNALS:
    // The values the edits show changed (the settings file applied, an application trimmed them).
    void shownChanged();
    // The panel, the authentication or the note changed.
    void stateChanged();

private:
    // The password of the settings model: what was typed in this run, else the secret store's.
    QString password() const;
    TPageContext& ctx_;
    TShown shown_;
    bool panelShown_ = false;
    TProxyAuthScheme scheme_ = TProxyAuthScheme::Unknown;
    bool changeNoteShown_ = false;
    bool passwordTyped_ = false;
    bool applying_ = false;
};
