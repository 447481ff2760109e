#include "core/ui/PageContext.h"

#include "core/AppState.h"

void TNotices::Notify(const QString& text) const {
    if (!text.isEmpty() && Show) Show(text);
}

namespace {
bool isSlot(int TI) { return TI >= 0 && TI < MaxTanks; }
} // namespace

void TankDataLocal2GUI(TPageContext& ctx, int TI) {
    if (isSlot(TI)) ctx.Steps.TankDataLocal2GUI.run(TI);
}

void GUI2TankDataLocal(TPageContext& ctx, int TI) {
    if (isSlot(TI)) ctx.Steps.GUI2TankDataLocal.run(TI);
}

// The painting steps also run without a tank (TI -1): the pages show that there is none.
void TankDataNimbo2GUI(TPageContext& ctx, int TI) { ctx.Steps.TankDataNimbo2GUI.run(isSlot(TI) ? TI : -1); }

void GUI2TankDataNimbo(TPageContext& ctx, int TI) {
    if (!ctx.State.TankGuiReady || ctx.State.GuiUpdating || !isSlot(TI)) return;
    ctx.Steps.GUI2TankDataNimbo.run(TI);
}

void MarkCurrentTankChanged(TPageContext& ctx) {
    AppState& s = ctx.State;
    const int i = s.SelectedTankIndex;
    if (s.TankCount == 0 || !isSlot(i)) return;
    s.TankList[static_cast<size_t>(i)].HasChanged = true;
    GUI2TankDataNimbo(ctx, i);
}
