/*
 * Builds and repaints the bottom left corner of a page: the tank picture, the tank's name or a
 * label for having none, the tank count, and a column of status pictures above. The constructor
 * creates the controls on the given widget, at fixed positions counted up from the height of the
 * background artwork. Paint derives the tank controls from the tank count and current index in
 * AppState and remembers neither, so it has to run again after a change. The status controls start
 * hidden and Paint leaves them alone; other code reaches them through the public pointers.
 */
#include "app/TankMenu.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr QSize kStatusSize(22, 22);
constexpr int kRowTanksSaved1 = 1936;
constexpr int kRowTanksSaved2 = 1937;
} // namespace

TTankMenu::TTankMenu(QWidget* client) : QObject(client) {
    // The tank chooser at the bottom left, the status pictures above it.
    const int h = Artwork::kBackgroundHeight;
    ImgTankChanger = named(new TImage(client), QStringLiteral("ImgTankChanger"));
    ImgTankChanger->setPicture(Artwork::Tank(true));
    ImgTankOnly = named(new TImage(client), QStringLiteral("ImgTankOnly"));
    ImgTankOnly->setPicture(Artwork::Tank(false));
    // Both pictures share one rectangle, so swapping one for the other moves nothing.
    for (TImage* t : {ImgTankChanger, ImgTankOnly}) t->setGeometry(4, h - 44, 44, 44);
    ImgTankChanger->hide();
    LTanknameChoosen = named(new TLinkLabel({}, client), QStringLiteral("LTanknameChoosen"));
    LNoTankYet = named(new TLinkLabel({}, client), QStringLiteral("LNoTankYet"));
    for (QLabel* l : {static_cast<QLabel*>(LTanknameChoosen), static_cast<QLabel*>(LNoTankYet)}) {
        l->setGeometry(54, h - 26, 330, 22);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        SetTextStyle(l, u"color: white; font-size: 14px;");
    }
    LTanknameChoosen->hide();
    SINrOfTanksMainpage = named(new TBadge(client), QStringLiteral("SINrOfTanksMainpage"));
    SINrOfTanksMainpage->move(34, h - 48);
    ImgNimboIconMainscreen = named(new TImage(client), QStringLiteral("ImgNimboIconMainscreen"));
    ImgNimboIconMainscreen->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NimboOnline); }, kStatusSize);
    ImgNoNimboConnection = named(new TImage(client), QStringLiteral("ImgNoNimboConnection"));
    ImgNoNimboConnection->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NimboOffline); }, kStatusSize);
    for (TImage* t : {ImgNimboIconMainscreen, ImgNoNimboConnection}) t->setGeometry(4, h - 44 - 10 - 22, 22, 22);
    ImgNimbo = named(new TImage(client), QStringLiteral("ImgNimbo"));
    ImgNimbo->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NimboOnline); }, kStatusSize);
    ImgNimbo->setGeometry(30, h - 44 - 10 - 22, 22, 22);
    ImgNimbo->setCursor(Qt::PointingHandCursor);
    LAsk2ActivateNimbo = named(new TLinkLabel({}, client), QStringLiteral("LAsk2ActivateNimbo"));
    LAsk2ActivateNimbo->setGeometry(56, h - 44 - 10 - 22, 330, 22);
    LAsk2ActivateNimbo->setHoverColors(QColor(255, 255, 255), QColor(135, 206, 250));
    // Starts at x = 30 like ImgNimbo and runs across LAsk2ActivateNimbo, so whoever shows this
    // text has to hide those two, and the reverse.
    LNimboStatusText = named(new QLabel(client), QStringLiteral("LNimboStatusText"));
    LNimboStatusText->setGeometry(30, h - 44 - 10 - 22, 360, 22);
    SetTextStyle(LNimboStatusText, u"color: white;");
    ImgNoInternetConnection = named(new TImage(client), QStringLiteral("ImgNoInternetConnection"));
    ImgNoInternetConnection->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NoConnection); }, kStatusSize);
    ImgNoInternetConnection->setCursor(Qt::PointingHandCursor);
    ImgNoDownloadConnection = named(new TImage(client), QStringLiteral("ImgNoDownloadConnection"));
    ImgNoDownloadConnection->setPicture([] { return Artwork::StatusPicture(Artwork::Status::NoConnection); }, kStatusSize);
    // Status rows are 22 high with 1 pixel between them: their tops lie at h - 76, h - 99 and h -
    // 122.
    ImgNoInternetConnection->setGeometry(4, h - 44 - 10 - 22 - 1 - 22, 22, 22);
    ImgNoDownloadConnection->setGeometry(4, h - 44 - 10 - 22 - 2 - 44, 22, 22);
    for (QWidget* w : std::initializer_list<QWidget*>{ImgNimboIconMainscreen, ImgNoNimboConnection, ImgNimbo, LAsk2ActivateNimbo,
                                                      LNimboStatusText, ImgNoInternetConnection, ImgNoDownloadConnection})
        w->hide();
}

void TTankMenu::Paint(const AppState& state) {
    const int n = state.TankCount;
    const int TI = state.CurrentTankIndex;
    // An index outside the list counts as no tank. This also guards the access below, where the
    // cast would turn -1 into a huge position.
    const bool shown = n > 0 && TI >= 0 && TI < n;
    LTanknameChoosen->setVisible(shown);
    LNoTankYet->setVisible(!shown);
    if (shown) {
        const TTAnkRec& t = state.TankList[static_cast<size_t>(TI)];
        // Vol is in litres and converted for display only; a tank "Riff" of 200 reads "Riff [200
        // l]" unless System is 2.
        LTanknameChoosen->setText(state.Units.System == 2
                                      ? t.name + QStringLiteral(" [") + FormatRealFixed(Liter2Gal(t.Vol), 0) + QStringLiteral(" gal]")
                                      : t.name + QStringLiteral(" [") + FormatRealFixed(t.Vol, 0) + QStringLiteral(" l]"));
    }
    ImgTankOnly->setVisible(!shown || n < 2);
    ImgTankChanger->setVisible(n >= 2);
    SINrOfTanksMainpage->setVisible(n >= 2);
    SINrOfTanksMainpage->setValue(n);
    // The number is joined directly to both texts, so any spaces around it must come from the text
    // rows.
    SetHint(SINrOfTanksMainpage, UiText(kRowTanksSaved1) + QString::number(n) + UiText(kRowTanksSaved2));
    // Matters when n >= 2 but the index is invalid: ImgTankOnly is then visible along with the
    // chooser.
    ImgTankOnly->setCursor(n >= 2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

