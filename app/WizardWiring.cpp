// The first-start wizard's calls into the tank list and the backup restore.
#include <QLineEdit>

#include "app/TForm1.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "storage/ui/BackupTab.h"

void TForm1::wireWizard() {
    TWizardHooks& h = Wizard->Hooks;
    // The first tank goes through the new-tank form's add mode, with its name check.
    h.AddFirstTank = [this](const TFirstTankRequest& r) {
        TNewTankForm& f = TankSheet->NewTankForm();
        f.PresetInputFormatSalinity = r.SalinityForm;
        f.PresetSaltToolID = 0;
        TankSheet->AddATank(r.Name, r.Litres, r.WaterChangeLitres, 0);
        SetTag(f.BtnConfirmTankChange, 1);
        f.EMyTankName->setText(r.Name);
        f.BtnConfirmTankChangeClick();
        return State.TankCount > 0;
    };
    // The alkalinity unit chosen for the first tank: the tanks tab's list shows it, so the new tank
    // takes it from the page like every other setting.
    h.SetInputFormats = [this](int, int alkalinityItem) { UnitChoice->chooseAlkalinityUnit(alkalinityItem + 1); };
    h.LoadBackupAtStartup = [this](const QString& file) { return BackupTab->LoadBackupAtStartup(file); };
}
