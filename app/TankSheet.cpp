// Settings tab 4, the tank sheet: made on its first show together with the unit groups and the
// salinity measuring method that sit on it (parts of two subsystems); what it shows lives in the
// tanks, tank water, unit and salting models.
#include "app/PageSet.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/UnitSettingsPage.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"

template <>
void PageEntry<TanksTab>(TPageMaking& m) {
    TPageRegistry& pages = m.Pages;
    pages.add<TanksTab>(
        {.tabs = {SettingsTab::Tanks}}, m.madeLate<TanksTab>([&m, &pages] {
            QWidget* tab = m.Ctx.Host.settingsTab(SettingsTab::Tanks);
            auto* sheet = new TanksTab(m.Ctx, *pages.get<TTanksModel>(), *pages.get<TTankWaterModel>(), tab);
            pages.hold(new UnitSettingsPage(m.Ctx, *pages.get<TUnitSettingsModel>(), *pages.get<TTanksModel>(), tab));
            pages.hold(new TSalinityMeasurementPanel(m.Ctx, *pages.get<TSaltingModel>(), tab, m.Images));
            return sheet;
        }),
        [&m, &pages](TanksTab&) {
            // The two parts made with it count as made from now on.
            pages.get<UnitSettingsPage>();
            pages.get<TSalinityMeasurementPanel>();
            m.finishTabControls(SettingsTab::Tanks);
        });
    // Either part asked for first makes the sheet, which makes it.
    pages.add<UnitSettingsPage>({.tabs = {SettingsTab::Tanks}}, [&pages] {
        pages.get<TanksTab>();
        return pages.ifBuilt<UnitSettingsPage>();
    });
    pages.add<TSalinityMeasurementPanel>({.tabs = {SettingsTab::Tanks}}, [&pages] {
        pages.get<TanksTab>();
        return pages.ifBuilt<TSalinityMeasurementPanel>();
    });
}
