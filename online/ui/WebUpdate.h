#pragma once
// The program update: the version part of the start's last stage (the announced version read
// and compared with the program's own), the notice on the main window, and the offer of the
// download page. The program never replaces itself and runs nothing it downloads: a newer
// version is announced, and its download page opened in the desktop's browser on request;
// installing it is left to the package manager or to the user.
#include <QObject>
#include <QString>
#include <functional>

#include "core/ui/PageContext.h"
#include "core/ui/WebUpdateCalls.h"

class QWidget;
class TImage;
class TLinkLabel;
class TLanguageApplication;
class TUpdateValues;

class TWebUpdate : public QObject, public IWebUpdate {
    Q_OBJECT
public:
    // The notice is placed on the main window's client area.
    TWebUpdate(TPageContext& ctx, const TLanguageApplication& language, QWidget* mainWindowClient);

    // The notice of the main window: shown while a newer version is announced.
    TLinkLabel* LAutoUpdateAvailable;
    TImage* ImgAutoUpdateAvailable;

    // The version part of the update stage, run by the start-up once: when the server check
    // passed, the own version is set again, the announced version read and compared, and, when a
    // settings file was loaded, the box of tab 9 is ticked and a newer version is announced, the
    // download page is offered. True when a newer version is announced.
    bool FormCreateWebUpdate();
    bool DoWebUpdate(bool ForceUpdate) override;
    // The notice's label and picture: the offer, and a warning when it could not be made.
    void LAutoUpdateAvailableClick();
    void LUnvealMyPasswordClick(const QString& NimboUsername) override;

    // The service's password reset of the account page (0 requested, -1 the ID is not an e-mail
    // address, -2 the service reported an error, its text in message). Until the account page
    // gives its own, the service counts as not reachable.
    std::function<int(const QString& NimboUsername, QString& message)> ResetNimboPW;

    // The hint of the notice: installed and new version and how to start the update.
    static QString UpdateHint(const TUpdateValues& update);

private:
    void paintNotice();
    TPageContext& ctx_;
};
