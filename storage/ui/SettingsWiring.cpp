#include "storage/ui/SettingsWiring.h"
#include "storage/ui/BackupTab.h"

#include <algorithm>

#include <QObject>
#include <memory>

#include "core/ui/Dialogs.h"
#include "core/ui/TForm1.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"

namespace {
// Owns the model, the secret store and the file for the life of the window.
class SettingsHolder : public QObject {
public:
    explicit SettingsHolder(TForm1& form)
        : QObject(&form), file(model, form.State, secrets) {
        setObjectName(QStringLiteral("SettingsFileHolder"));
    }
    TSettingsModel model;
    KeychainSecretStore secrets;
    TSettingsFile file;
};

SettingsHolder* holderOf(TForm1& form) { return form.findChild<SettingsHolder*>(QStringLiteral("SettingsFileHolder"), Qt::FindDirectChildrenOnly); }

// The values the main window keeps itself, into the model and back.
void collectFromForm(TForm1& form, TSettingsModel& m) {
    m.DataFolder = form.State.DataFolder;
    m.LocalUserID = form.State.LocalUserID;
    m.TankChooser = form.TankNames();
    m.LastTankID = form.LastTankID;
    m.OwnVersionText = form.OwnVersionText;
    m.OwnVersionInt = form.OwnVersionInt;
    m.OwnVersionInt64 = form.OwnVersionInt;
    m.WindowLeft = form.x();
    m.WindowTop = form.y();
    form.TankSettingsToModel(m);
}

void applyToForm(TForm1& form, const TSettingsModel& m) {
    // Where the window was; the paint stage brings it back onto a screen when that one is gone.
    form.move(m.WindowLeft, m.WindowTop);
    form.State.DataFolder = m.DataFolder;
    form.State.LocalUserID = m.LocalUserID;
    form.State.TankCount = std::min<int>(static_cast<int>(m.TankChooser.size()), MaxTanks);
    form.LastTankID = m.LastTankID;
    form.LastRunVersionText = m.StoredVersionText;
    form.SelectedTankAtStart = m.SelectedTankAtStart;
    form.TankSettingsFromModel(m);
}
} // namespace

void WireSettingsFile(TForm1& form) {
    if (holderOf(form)) return;
    auto* holder = new SettingsHolder(form);
    TSettingsFile& file = holder->file;
    TSettingsHooks& h = file.Hooks;
    h.ShowMessage = [](const QString& text) { ShowMessage(text); };
    h.Switch2PageControls = [&form] { form.Switch2PageControls(); };
    h.ShowFirstStartPage = [&form] { form.ShowFirstStartWizard(); };
    h.UpdateLanguage = [&form] { if (form.Services.UpdateLanguage) form.Services.UpdateLanguage(); };
    h.CollectFromPages = [&form](TSettingsModel& m) { collectFromForm(form, m); };
    h.ApplyToPages = [&form](const TSettingsModel& m) { applyToForm(form, m); };
    // Line 161 has set the data folder: the backup tab's folder list follows it.
    h.MyDirListBoxChange = [&form] { form.BackupTab->ShowDataFolder(); };
    h.GUI2TankDataLocal = [&form](int slot) { form.GUI2TankDataLocal(slot); };
    h.RGFreshwaterClick = [&form] { form.RGFreshwaterClick(); };
    h.UpdateUnits = [&form] { form.UpdateUnits(); };
    // Run while the file is read, before the pages take the values: the list shows the unit read.
    h.CInputAlkalinityChange = [&form, &file] {
        const int item = file.model().CInputAlkalinity;
        if (item >= 0 && item <= 2) form.TankSheet->CInputAlkalinity->setItemIndex(item);
        form.CInputAlkalinityChange();
    };

    form.Services.LoadIniFile = [&form, &file] {
        file.Folders.DefaultDataFolder = form.DefaultDataFolder;
        file.Folders.StartFolder = form.StartFolder;
        const bool found = file.LoadIniFile();
        form.SettingsFolder = file.Folders.SettingsFolder;
        return found;
    };
    form.Services.SaveIniFile = [&form, &file] {
        file.Folders.DefaultDataFolder = form.DefaultDataFolder;
        file.Folders.StartFolder = form.StartFolder;
        file.Folders.SettingsFolder = form.SettingsFolder.isEmpty() ? form.DefaultDataFolder : form.SettingsFolder;
        file.SaveIniFile();
    };
}

TSettingsFile* SettingsFileOf(TForm1& form) {
    SettingsHolder* holder = holderOf(form);
    return holder ? &holder->file : nullptr;
}
