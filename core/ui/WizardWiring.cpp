// The first-start wizard's calls into the tank list and the backup restore.
#include <QLineEdit>

#include "core/ui/TForm1.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "storage/ui/BackupTab.h"

void TForm1::wireWizard() {
    TWizardHooks& h = Wizard->Hooks;
    // The first tank goes through the new-tank form's add mode, with its name check.
    h.AddFirstTank = [this](const TFirstTankRequest& r) {
        NewTankForm->PresetInputFormatSalinity = r.SalinityForm;
        NewTankForm->PresetSaltToolID = 0;
        AddATank(r.Name, r.Litres, r.WaterChangeLitres, 0);
        SetTag(NewTankForm->BtnConfirmTankChange, 1);
        NewTankForm->EMyTankName->setText(r.Name);
        NewTankForm->BtnConfirmTankChangeClick();
        return State.TankCount > 0;
    };
    // The alkalinity unit chosen for the first tank: the tanks tab's list shows it, so the new tank
    // takes it from the page like every other setting.
    h.SetInputFormats = [this](int, int alkalinityItem) {
        if (alkalinityItem < 0 || alkalinityItem > 2) return;
        TankSheet->CInputAlkalinity->setItemIndex(alkalinityItem);
        CInputAlkalinityChange();
    };
    h.LoadBackupAtStartup = [this](const QString& file) { return BackupTab->LoadBackupAtStartup(file); };
}
