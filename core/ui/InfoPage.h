#pragma once
// The info page (page 28): the maker's contact block with the mail and web links, the version
// with the way to its history and the disclaimer, the credits in the user's language, and two
// lines about this installation.
#include <QObject>
#include <QUrl>
#include <array>
#include <functional>

#include "core/ui/Page.h"

class QLabel;
class QPlainTextEdit;
class QWidget;
class TImage;
class IInfoForm;
class TLinkLabel;
struct AppState;

class InfoPage : public QObject, public TPage {
    Q_OBJECT
public:
    InfoPage(QWidget* page, AppState& state, IInfoForm* infoForm);

    QLabel* LVersion;
    TLinkLabel* LVersionNr;
    QLabel* LVersionDate;
    QLabel* LContactNameAdress;
    TLinkLabel* LMyEmailAdress;
    TLinkLabel* LMyWebpage;
    QLabel* LAppPath;
    QLabel* LResolution;
    std::array<QPlainTextEdit*, 5> CreditsMemos{};
    TImage* ImgQuenloInfo;
    TImage* Image97;  // the mail link's icon
    TImage* Image171; // the web link's icon

    // The registered mail program (the desktop's handler of "mailto:"), empty when none.
    std::function<QString()> DefaultEmailClient;

    // The program's path and the screen's sizes.
    void ShowInstallation();
    // The running version and the maker's addresses of this installation. An address nobody has
    // configured (a placeholder of the endpoint settings) is shown as no address and opens nothing.
    void ShowVersionAndContact();
    // Hides what has nothing to show: a credits memo without text, the forum's logo while the
    // forum has no address. Run after the language has chosen the memo of the language.
    void HideEmptyParts();
    void retranslate() override { HideEmptyParts(); }
    // The "mailto:" address of the mail link: the contact address, the subject with the running
    // version and an empty body, encoded as an address must be.
    QUrl ContactMailUrl() const;
    void LMyEmailAdressClick();
    void LMyWebpageClick();
    void ImgQuenloClick();

Q_SIGNALS:
    // The picture or the link of the terms of use was clicked.
    void disclaimerRequested();

private:
    void build(QWidget* page);

    AppState& state_;
    IInfoForm* infoForm_;
};
