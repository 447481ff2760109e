#include "app/SettingsWiring.h"

#include <QObject>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/ui/BackupTab.h"
#include "core/ui/UnitSettingsModel.h"

namespace {
// Owns the secret store and the file for the life of the window; the model is the window's.
class SettingsHolder : public QObject {
public:
    explicit SettingsHolder(TForm1& form) : QObject(&form), file(form.Settings, form.State, secrets) {
        setObjectName(QStringLiteral("SettingsFileHolder"));
    }
    KeychainSecretStore secrets;
    TSettingsFile file;
};

SettingsHolder* holderOf(TForm1& form) {
    return form.findChild<SettingsHolder*>(QStringLiteral("SettingsFileHolder"), Qt::FindDirectChildrenOnly);
}

// The settings loader's handlers, each run by its name (the pages register what they own), but
// for those the window answers with a typed call (below).
const char* const kTypedHooks[] = {"CInputAlkalinityChange", "UpdateLanguage", "MyDirListBoxChange"};
std::vector<QString> hooksRunByName() {
#define ORLO_SETTINGS_HOOK_NAME(name) #name,
    const char* const all[] = {ORLO_SETTINGS_APPLY_HANDLERS(ORLO_SETTINGS_HOOK_NAME) ORLO_SETTINGS_OTHER_HANDLERS(ORLO_SETTINGS_HOOK_NAME)};
#undef ORLO_SETTINGS_HOOK_NAME
    std::vector<QString> names;
    for (const char* n : all)
        if (std::find_if(std::begin(kTypedHooks), std::end(kTypedHooks), [n](const char* t) { return qstrcmp(n, t) == 0; }) ==
            std::end(kTypedHooks))
            names.push_back(QString::fromLatin1(n));
    return names;
}
const TNameTable kSettingsHooks(TNameKind::Handler, "the settings loader", hooksRunByName());
} // namespace

void WireSettingsFile(TForm1& form) {
    if (holderOf(form)) return;
    auto* holder = new SettingsHolder(form);
    TSettingsFile& file = holder->file;
    TSettingsHooks& h = file.Hooks;
    TPageContext& ctx = form.Ctx;
    h.ShowMessage = [&ctx](const QString& text) { ctx.Notices.Notify(text, mtCustom); };
#define ORLO_SETTINGS_HOOK_BY_NAME(name) h.name = [&ctx] { ctx.Handlers.run(QStringLiteral(#name)); };
    ORLO_SETTINGS_APPLY_HANDLERS(ORLO_SETTINGS_HOOK_BY_NAME)
    ORLO_SETTINGS_OTHER_HANDLERS(ORLO_SETTINGS_HOOK_BY_NAME)
#undef ORLO_SETTINGS_HOOK_BY_NAME
    // Run while the file is read, before the pages take the values: the list shows the unit read.
    h.CInputAlkalinityChange = [&form] { form.pages.get<TUnitSettingsModel>()->SettingsCInputAlkalinityChange(); };
    // The loader's own language application: the requests of the pages that took the file's
    // values waited for it.
    h.UpdateLanguage = [&form] {
        form.LanguageWaitsForLoader = false;
        form.LanguageRequested = false;
        form.ApplyLanguage();
    };
    // The backup tab shows the data folder when it is made; made, it shows it again.
    h.MyDirListBoxChange = [&form] {
        if (TBackupTab* tab = form.pages.ifBuilt<TBackupTab>()) tab->ShowDataFolder();
    };
    h.CollectFromPages = [&ctx](TSettingsModel& m) { ctx.Steps.CollectSettings.run(m); };
    h.ApplyToPages = [&ctx](const TSettingsModel& m) { ctx.Steps.ApplySettings.run(m); };
    h.GUI2TankDataLocal = [&ctx](int slot) { GUI2TankDataLocal(ctx, slot); };
    h.GUI2TankDataNimbo = [&ctx](int slot) { GUI2TankDataNimbo(ctx, slot); };
    // Only a first start hides the chart button this way, when there is no measurement yet; a
    // journal made later hides it then as well.
    h.PaintWPButtons = [&form](bool show) {
        if (WaterParamsPage* journal = form.pages.ifBuilt<WaterParamsPage>()) journal->PaintWPButtons(show);
    };

    TFolders& folders = form.State.Folders;
    form.Services.LoadIniFile = [&form, &file, &folders] {
        file.Folders.DefaultDataFolder = folders.DefaultDataFolder;
        file.Folders.StartFolder = folders.StartFolder;
        form.LanguageWaitsForLoader = true;
        bool found = false;
        {
            // The pages' refreshes that taking the file's values calls wait for its end and run once.
            THeldRefreshes held(form.Handlers);
            found = file.LoadIniFile();
        }
        form.LanguageWaitsForLoader = false;
        // A request that no application of the loader served is served now.
        if (std::exchange(form.LanguageRequested, false)) form.ApplyLanguage();
        folders.SettingsFolder = file.Folders.SettingsFolder;
        if (found) Q_EMIT form.Events.settingsLoaded();
        return found;
    };
    form.Services.SaveIniFile = [&form, &file, &folders] {
        Q_EMIT form.Events.settingsAboutToBeSaved();
        file.Folders.DefaultDataFolder = folders.DefaultDataFolder;
        file.Folders.StartFolder = folders.StartFolder;
        file.Folders.SettingsFolder = folders.SettingsFolder.isEmpty() ? folders.DefaultDataFolder : folders.SettingsFolder;
        file.SaveIniFile();
    };
}

TSettingsFile* SettingsFileOf(TForm1& form) {
    SettingsHolder* holder = holderOf(form);
    return holder ? &holder->file : nullptr;
}
