// Pages 38 to 42, the first-start wizard: its calls into the tank list and the backup restore,
// and its language flags.
#include <QLineEdit>

#include "app/PageSet.h"
#include "core/AppState.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/ui/UpdateLanguage.h"
#include "storage/ui/BackupTab.h"

namespace {
void wireWizard(TPageMaking& m, TFirstStartWizard& wizard) {
    TWizardHooks& h = wizard.Hooks;
    TPageRegistry& pages = m.Pages;
    AppState& state = m.Ctx.State;
    // The first tank goes through the new-tank form's add mode, with its name check.
    h.AddFirstTank = [&pages, &state](const TFirstTankRequest& r) {
        TanksTab& sheet = *pages.get<TanksTab>();
        TNewTankForm& f = sheet.NewTankForm();
        f.PresetInputFormatSalinity = r.SalinityForm;
        f.PresetSaltToolID = 0;
        sheet.AddATank(r.Name, r.Litres, r.WaterChangeLitres, 0);
        SetTag(f.BtnConfirmTankChange, 1);
        f.EMyTankName->setText(r.Name);
        f.BtnConfirmTankChangeClick();
        return state.TankCount > 0;
    };
    // The alkalinity unit chosen for the first tank: the tanks tab's list shows it, so the new tank
    // takes it from the page like every other setting.
    h.SetInputFormats = [&pages](int, int alkalinityItem) { pages.get<TUnitSettingsModel>()->chooseAlkalinityUnit(alkalinityItem + 1); };
    h.LoadBackupAtStartup = [&pages](const QString& file) { return pages.get<TBackupTab>()->LoadBackupAtStartup(file); };
}
} // namespace

template <>
void PageEntry<TFirstStartWizard>(TPageMaking& m) {
    m.Pages.add<TFirstStartWizard>(
        {.pages = {Page::WizardLanguage, Page::WizardTakeOver, 40, Page::WizardUnits, Page::WizardEnd}},
        [&m] { return new TFirstStartWizard(m.Ctx); },
        [&m](TFirstStartWizard& w) {
            wireWizard(m, w);
            TPageContext& ctx = m.Ctx;
            for (int n = 1; n <= 7; ++n) BindLanguageFlag(w.ImgFlag[static_cast<size_t>(n - 1)], n, [&ctx, n] { SetLanguage(ctx, n); });
            m.finishPages({Page::WizardLanguage, Page::WizardTakeOver, Page::WizardUnits, Page::WizardEnd});
        });
}
