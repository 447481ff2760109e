#pragma once
// The tank corner of the main menu, bottom left: the tank picture (a chooser when there are two
// tanks or more), the current tank's name and volume or the offer to create the first tank, the
// number of tanks, and above them the pictures of the service and connection state.
#include <QObject>

struct AppState;
class QLabel;
class QWidget;
class TBadge;
class TImage;
class TLinkLabel;

class TTankMenu : public QObject {
    Q_OBJECT
public:
    explicit TTankMenu(QWidget* client);
    // Shows the controls for the tank list and the current tank, in the units of the state.
    void Paint(const AppState& state);

    TImage* ImgTankChanger;
    TImage* ImgTankOnly;
    TLinkLabel* LTanknameChoosen;
    TLinkLabel* LNoTankYet;
    TBadge* SINrOfTanksMainpage;
    // The connection state (painted by the account tab): logged in, or not logged in while the
    // data are kept in the service; above them no internet and no update server; beside them the
    // invitation to the service.
    TImage* ImgNimboIconMainscreen;
    TImage* ImgNoNimboConnection;
    TImage* ImgNoInternetConnection;
    TImage* ImgNoDownloadConnection;
    TImage* ImgNimbo;
    TLinkLabel* LAsk2ActivateNimbo;
    QLabel* LNimboStatusText;
};
