#include "online/ui/WebUpdate.h"

#include <QUrl>

#include "core/AppState.h"
#include "core/OwnVersion.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/Artwork.h"
#include "core/ui/LanguageApplication.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/UpdateCheck.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kRowInstalled = 1745, kRowNewVersion = 1746, kRowClickToUpdate = 1747, kRowUpdateFailed = 1750;
constexpr int kRowResetRequested = 713, kRowResetFailed = 714, kRowCompleteAddress = 715;
constexpr int kRowServerUnreachable = 1925;
constexpr int kRowOpenDownloadPage = 3601, kRowNoVersion = 3605;
// After the window's own values: line 1220 holds the number the update stage compared.
constexpr int kStepSettings = 40;
} // namespace

TWebUpdate::TWebUpdate(TPageContext& ctx, const TLanguageApplication& language, QWidget* client) : QObject(client), ctx_(ctx) {
    setObjectName(QStringLiteral("WebUpdate"));
    ImgAutoUpdateAvailable = named(new TImage(client), "ImgAutoUpdateAvailable");
    ImgAutoUpdateAvailable->setPicture(Artwork::SignPicture(Artwork::Sign::Info, 22));
    // At the bottom right of the main menu, across from the tank chooser.
    const int w = Artwork::kBackgroundWidth, h = Artwork::kBackgroundHeight;
    ImgAutoUpdateAvailable->setGeometry(w - 8 - 22, h - 30, 22, 22);
    ImgAutoUpdateAvailable->setCursor(Qt::PointingHandCursor);
    LAutoUpdateAvailable = named(new TLinkLabel({}, client), "LAutoUpdateAvailable");
    LAutoUpdateAvailable->setGeometry(w - 8 - 22 - 6 - 400, h - 30, 400, 22);
    LAutoUpdateAvailable->setAlignment(Qt::AlignCenter);
    // The notice lies over the main menu's picture and over the light pages alike: yellow on a
    // dark blue plate of its own reads on both.
    LAutoUpdateAvailable->setStyleSheet(QStringLiteral(
        "QLabel { color: #ffd66b; background-color: #1c4e80; font-weight: bold; border-radius: 4px; padding: 0px 8px; }"));
    connect(LAutoUpdateAvailable, &TLinkLabel::clicked, this, &TWebUpdate::LAutoUpdateAvailableClick);
    connect(ImgAutoUpdateAvailable, &TImage::clicked, this, &TWebUpdate::LAutoUpdateAvailableClick);

    ResetNimboPW = [](const QString&, QString& message) {
        message = UiText(kRowServerUnreachable);
        return -2;
    };
    ctx_.Services.CheckForUpdate = [this] { return FormCreateWebUpdate(); };
    connect(ctx_.State.Update.get(), &TUpdateValues::changed, this, &TWebUpdate::paintNotice);
    connect(&language, &TLanguageApplication::applied, this, &TWebUpdate::paintNotice);
    // Line 1220: the number of the own version as the update stage compared it; after a failed
    // server check the file's value stays.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        if (ctx_.State.Update->Checked()) m.OwnVersionInt64 = ctx_.State.Update->OwnNumber();
    });
    paintNotice();
}

QString TWebUpdate::UpdateHint(const TUpdateValues& u) {
    return UiText(kRowInstalled) + u.OwnVersion() + QStringLiteral("     ") + UiText(kRowNewVersion) + u.AnnouncedVersion() +
           QStringLiteral("\r\n\r\n") + UiText(kRowClickToUpdate);
}

void TWebUpdate::paintNotice() {
    const TUpdateValues& u = *ctx_.State.Update;
    const bool available = u.UpdateAvailable();
    // The plate as wide as the text of the current language, its right edge beside the picture.
    const int width = LAutoUpdateAvailable->sizeHint().width();
    const QRect g = LAutoUpdateAvailable->geometry();
    LAutoUpdateAvailable->setGeometry(ImgAutoUpdateAvailable->x() - 6 - width, g.y(), width, g.height());
    LAutoUpdateAvailable->setVisible(available);
    ImgAutoUpdateAvailable->setVisible(available);
    const QString hint = available ? UpdateHint(u) : QString();
    SetHint(LAutoUpdateAvailable, hint);
    SetHint(ImgAutoUpdateAvailable, hint);
}

bool TWebUpdate::FormCreateWebUpdate() {
    AppState& st = ctx_.State;
    if (!st.Connection.ServerCheckPassed) return false;
    // The same value the start set: the settings file never keeps an empty version.
    st.OwnVersionText = GetOwnVersionStr();
    st.Update->setChecked(st.OwnVersionText, GetRecentWebVersionIndy(st.Connection));
    const bool available = st.Update->UpdateAvailable();
    if (st.SettingsFileLoaded && ctx_.Settings.CBAutoUpdateAtStart && available) DoWebUpdate(false);
    return available;
}

bool TWebUpdate::DoWebUpdate(bool ForceUpdate) {
    const TUpdateValues& u = *ctx_.State.Update;
    if (!u.UpdateAvailable() && !ForceUpdate) return false;
    const QString page = Endpoints().DownloadPageUrl;
    const QString announced = u.AnnouncedVersion().isEmpty() ? UiText(kRowNoVersion) : u.AnnouncedVersion();
    const QString question = UiText(kRowInstalled) + GetOwnVersionStr() + QStringLiteral("\r\n") + UiText(kRowNewVersion) + announced +
                             QStringLiteral("\r\n\r\n") + UiText(kRowOpenDownloadPage) + QStringLiteral("\r\n") + page;
    if (MessageDlg(question, mtConfirmation, mbYes | mbNo) != mrYes) return true;
    // Only a configured https page goes to the desktop's browser.
    const QUrl url(page);
    if (url.scheme() != QLatin1String("https") || IsPlaceholderUrl(url)) return false;
    return OpenUrl(url);
}

void TWebUpdate::LAutoUpdateAvailableClick() {
    if (!DoWebUpdate(false)) MessageDlg(UiText(kRowUpdateFailed), mtWarning, mbOK);
}

void TWebUpdate::LUnvealMyPasswordClick(const QString& NimboUsername) {
    QString message;
    const int result = ResetNimboPW ? ResetNimboPW(NimboUsername, message) : -2;
    if (result == -2) MessageDlg(UiText(kRowResetFailed) + message, mtWarning, mbOK);
    else if (result == -1) MessageDlg(UiText(kRowCompleteAddress), mtWarning, mbOK);
    else MessageDlg(UiText(kRowResetRequested), mtInformation, mbOK);
}
