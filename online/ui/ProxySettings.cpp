/*
 * Keeps the proxy values of the settings tab and passes them to the HTTP client. Values come in by
 * two ways: the loader's ApplySettings step copies them out of the settings model, and userEdit
 * takes them from the tab and writes them into the model. CBUseProxyClick then trims the shown
 * values, sets or clears the client's proxy and reports through the signals. The applying_ flag
 * keeps the echo of that trimming from coming back as a user's edit.
 */
#include "online/ui/ProxySettings.h"

#include "core/AppState.h"
#include "online/HttpClient.h"
#include "storage/SettingsModel.h"
#include "storage/SettingsLoader.h"

namespace {
constexpr int kStepSettings = 30;
// Paint stage step 9 of the start (after the picture-size limit): the note of a change is hidden.
constexpr int kPaintHideChangeNote = 191;
} // namespace

TProxySettings::TProxySettings(TPageContext& ctx) : ctx_(ctx) {
    // The settings loader's step after reading.
    ctx_.Loader.AfterReading.add(ReadSteps::Proxy, [this] { CBUseProxyClick(); });
    HttpClient::Instance().ProxySchemeChosen = [this](TProxyAuthScheme s) {
        scheme_ = s;
        Q_EMIT stateChanged();
    };
    TPageSteps& s = ctx_.Steps;
    s.PaintStage.add(kPaintHideChangeNote, [this] {
        changeNoteShown_ = false;
        Q_EMIT stateChanged();
    });
    // The settings file's values; the password stays in the store until applied.
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        shown_ = {m.CBUseProxy, m.EProxyServer, m.EProxyPort, m.EProxyUsername, m.EProxyPassword.known ? m.EProxyPassword.value : QString()};
        // Values from the file replace anything typed before, so password() reads the model again.
        passwordTyped_ = false;
        panelShown_ = shown_.useProxy;
        Q_EMIT shownChanged();
        Q_EMIT stateChanged();
    });
}

// The callback captures this object, and the client can still call it after the object is gone
// unless it is cleared here.
TProxySettings::~TProxySettings() { HttpClient::Instance().ProxySchemeChosen = nullptr; }

void TProxySettings::userEdit(const TShown& typed, bool passwordTyped) {
    if (applying_) return;
    shown_ = typed;
    // Stays set through later edits of other fields, until settings are applied again; password()
    // keeps using the typed text meanwhile.
    if (passwordTyped) passwordTyped_ = true;
    TSettingsModel& m = ctx_.Settings;
    m.CBUseProxy = shown_.useProxy;
    m.EProxyServer = shown_.server.trimmed();
    m.EProxyPort = shown_.port.trimmed();
    m.EProxyUsername = shown_.user.trimmed();
    if (passwordTyped_ && m.StorePassword) m.StorePassword(m.EProxyPassword, shown_.password);
    CBUseProxyClick();
}

QString TProxySettings::password() const {
    TSettingsModel& m = ctx_.Settings;
    if (passwordTyped_) return shown_.password.trimmed();
    if (m.EProxyPassword.known) return m.EProxyPassword.value;
    return m.RevealPassword ? m.RevealPassword(m.EProxyPassword) : QString();
}

void TProxySettings::CBUseProxyClick() {
    const AppState& st = ctx_.State;
    if (st.IsFirstStart || !st.Connection.InternetConnected || applying_) return;
    // Trimmed in place: the edits follow, while no edit of theirs counts as the user's.
    applying_ = true;
    // Works on a copy, so that the untrimmed values remain for the comparison that decides on
    // shownChanged.
    TShown trimmed = shown_;
    for (QString* v : {&trimmed.server, &trimmed.port, &trimmed.user, &trimmed.password}) *v = v->trimmed();
    const bool changed = trimmed.server != shown_.server || trimmed.port != shown_.port || trimmed.user != shown_.user ||
                         trimmed.password != shown_.password;
    shown_ = trimmed;
    if (changed) Q_EMIT shownChanged();
    applying_ = false;
    // A ticked box with an empty server or port still means no proxy.
    if (shown_.useProxy && !shown_.server.isEmpty() && !shown_.port.isEmpty())
        HttpClient::Instance().SetProxy({true, shown_.server, shown_.port, shown_.user, password()});
    else
        HttpClient::Instance().SetProxy({});
    scheme_ = HttpClient::Instance().ProxyScheme();
    panelShown_ = shown_.useProxy;
    if (st.MainGuiReady) changeNoteShown_ = true;
    Q_EMIT stateChanged();
}
