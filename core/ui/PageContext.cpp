#include "core/ui/PageContext.h"

#include <QLabel>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/SyncedRecord.h"
#include "core/Units.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "storage/TankSyncServices.h"

TNotices::TNotices() : Show([](const QString& text, TMsgDlgType type) { MessageDlg(text, type, mbOK); }) {}

void TNotices::Notify(const QString& text, TMsgDlgType type) {
    if (text.isEmpty()) return;
    if (!held_ && events_ == 0) {
        if (Show) Show(text, type);
        return;
    }
    for (const Waiting& w : waiting_)
        if (w.text == text) return;
    waiting_.push_back({text, type});
}

void TNotices::Hold() { held_ = true; }

void TNotices::Release() {
    held_ = false;
    if (events_ == 0) showWaiting();
}

void TNotices::showWaiting() {
    // A box may give notices of its own while it is open: those show after it, at once.
    const std::vector<Waiting> now = std::move(waiting_);
    waiting_.clear();
    for (const Waiting& w : now)
        if (Show) Show(w.text, w.type);
}

TNotices::Event::Event(TNotices& notices) : notices_(notices) { ++notices_.events_; }

TNotices::Event::~Event() {
    if (--notices_.events_ == 0 && !notices_.held_) notices_.showWaiting();
}

TankSyncServices& SyncServices(TPageContext& ctx) {
    TNotices& notices = ctx.Notices;
    ctx.Sync->NoticeSink = [&notices](const QString& text) { notices.Notify(text); };
    ctx.Sync->FailureSink = [&notices](const QString& text) { notices.Notify(text, mtError); };
    // The settings file is written by the one save of the program, unless the services have
    // their own.
    if (!ctx.Sync->SaveIniFile) ctx.Sync->SaveIniFile = [&services = ctx.Services] {
            if (services.SaveIniFile) services.SaveIniFile();
        };
    return *ctx.Sync;
}

namespace {
bool isSlot(int TI) { return TI >= 0 && TI < MaxTanks; }
} // namespace

void TankDataLocal2GUI(TPageContext& ctx, int TI) {
    if (isSlot(TI)) ctx.Host.tanksTab().tankCopies().TankDataLocal2GUI.run(TI);
}

void GUI2TankDataLocal(TPageContext& ctx, int TI) {
    if (isSlot(TI)) ctx.Host.tanksTab().tankCopies().GUI2TankDataLocal.run(TI);
}

// The painting steps also run without a tank (TI -1): the pages show that there is none.
void TankDataNimbo2GUI(TPageContext& ctx, int TI) { ctx.Host.tanksTab().tankCopies().TankDataNimbo2GUI.run(isSlot(TI) ? TI : -1); }

void GUI2TankDataNimbo(TPageContext& ctx, int TI) {
    if (!ctx.State.TankGuiReady || ctx.State.GuiUpdating || !isSlot(TI)) return;
    ctx.Host.tanksTab().tankCopies().GUI2TankDataNimbo.run(TI);
}

void MarkCurrentTankChanged(TPageContext& ctx) {
    AppState& s = ctx.State;
    const int i = s.SelectedTankIndex;
    if (s.TankCount == 0 || !isSlot(i)) return;
    // A user's edit moves the tank's stamp; the handlers the start runs while it paints the pages
    // are none and mark nothing, so that the stage's switch to the tank sends nobody's edit up.
    // Nor do the handlers rerun under a TNoTankEdit guard (the language applied again, a page
    // made): their marks are put back, and they take no stamp of the service's clock.
    TTAnkRec& t = s.TankList[static_cast<size_t>(i)];
    const bool userEdit = s.NoTankEditGuards == 0;
    if (userEdit && s.StartupDone) MarkEdited(t);
    else if (userEdit && !s.PaintStageRuns) t.HasChanged = true;
    GUI2TankDataNimbo(ctx, i);
}

void SaveSettingsAndTankLists(TPageContext& ctx) {
    if (ctx.Services.SaveIniFile) ctx.Services.SaveIniFile();
    if (ctx.State.CurrentTankIndex >= 0) ctx.Steps.SaveAtClose.run();
}

int VolumesTank(const AppState& state) {
    if (state.TankCount <= 0) return -1;
    const int i = state.SelectedTankIndex;
    return isSlot(i) ? i : -2;
}

QString TankVolumeHeader(double litres, int unitSystem) {
    return unitSystem == 2 ? FormatRealFixed(Liter2Gal(litres), 1) + QStringLiteral(" gal")
                           : FormatRealFixed(litres, 1) + QStringLiteral(" L");
}

void ShowTankVolumeLabels(QLabel* litres, QLabel* gallons, const AppState& state, int TI) {
    if (!isSlot(TI)) {
        litres->setText(QStringLiteral("---"));
        gallons->setText(QStringLiteral("---"));
        return;
    }
    const double vol = state.TankList[static_cast<size_t>(TI)].Vol;
    litres->setText(FormatRealFixed(vol, 0));
    gallons->setText(FormatRealFixed(Liter2Gal(vol), 1));
}

bool ShowTankVolumeEditors(TFloatSpinEdit* litres, TFloatSpinEdit* gallons, const AppState& state, int TI) {
    if (!isSlot(TI)) return false;
    const double vol = state.TankList[static_cast<size_t>(TI)].Vol;
    SetLinked(litres, vol);
    SetLinked(gallons, Liter2Gal(vol));
    return true;
}
