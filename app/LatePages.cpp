#include "app/LatePages.h"

#include <QStringList>
#include <QWidget>

#include "core/AppState.h"
#include "core/SyncedRecord.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "i18n/ui/UpdateLanguage.h"
#include "storage/SettingsLoader.h"

namespace {
// A page made while it is on the screen (the settings page's tank tab, where the start leaves it
// behind the main menu) shows what was made on it, as its own show would have: the controls
// neither shown nor hidden by its code.
void showMadeOn(QWidget* root) {
    if (!root->isVisible()) return;
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
}
} // namespace

void TLatePages::finishPages(std::initializer_list<int> pages) {
    // In the order of a language application, whose unit handler runs after these pages' entries.
    QStringList bindingPages;
    QList<QWidget*> roots;
    for (int page : pages) {
        bindingPages << QString::number(page);
        roots << pages_[static_cast<size_t>(page)];
    }
    UpdateLanguageOfPages(Ctx, bindingPages, roots);
    for (int page : pages) {
        ApplyUnits(pages_[static_cast<size_t>(page)], Ctx.State.Units);
        showMadeOn(pages_[static_cast<size_t>(page)]);
    }
}

void TLatePages::joinSettings(const std::function<void(TSettingsLoader&)>& join) {
    // Until the page is made the model keeps what the settings file gave it (or its start values);
    // the page takes that now, as it would have after the file was read.
    const auto apply = Ctx.Loader.ApplySettings.mark();
    join(Ctx.Loader);
    if (settingsApplied_) Ctx.Loader.ApplySettings.addedSince(apply).run(Ctx.Settings);
}

void TLatePages::joinSteps(const std::function<void()>& make) {
    TTankCopies& copies = Ctx.Host.tanksTab().tankCopies();
    const auto apply = Ctx.Loader.ApplySettings.mark();
    const auto local = copies.TankDataLocal2GUI.mark();
    const auto nimbo = copies.TankDataNimbo2GUI.mark();
    const auto paint = Ctx.Steps.PaintStage.mark();
    // Its making is no edit of a tank: a handler its constructor runs that marks the tank would
    // copy the page's start values into the tank's record before the page took the record's.
    AppState& s = Ctx.State;
    const auto tanks = s.TankList;
    make();
    s.TankList = tanks;
    // Its taking of the tank marks no edit, as the paint stage's does not.
    const int TI = tankOnShow();
    TNoTankEdit noEdit(s);
    if (settingsApplied_) Ctx.Loader.ApplySettings.addedSince(apply).run(Ctx.Settings);
    if (TI >= 0) copies.TankDataLocal2GUI.addedSince(local).run(TI);
    copies.TankDataNimbo2GUI.addedSince(nimbo).run(TI);
    if (paintStageDone_) Ctx.Steps.PaintStage.addedSince(paint).run();
}

int TLatePages::tankOnShow() const {
    const AppState& s = Ctx.State;
    const int TI = s.MainGuiReady && s.TankCount > 0 ? s.CurrentTankIndex : -1;
    return TI >= 0 && TI < MaxTanks ? TI : -1;
}

void TLatePages::finishTab(int tab) { finishTabOf(tab, {QStringLiteral("tab%1").arg(tab)}); }

void TLatePages::finishTabControls(int tab) { finishTabOf(tab, {}); }

void TLatePages::finishTabOf(int tab, const QStringList& bindingPages) {
    QWidget* root = tabs_[static_cast<size_t>(tab)];
    UpdateLanguageOfPages(Ctx, bindingPages, {root});
    ApplyUnits(root, Ctx.State.Units);
    showMadeOn(root);
}
