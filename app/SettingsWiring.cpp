#include "app/SettingsWiring.h"

#include <QObject>
#include <utility>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"
#include "storage/UnreadCopy.h"

namespace {
// Owns the secret store and the file for the life of the window; the model is the window's.
class SettingsHolder : public QObject {
public:
    explicit SettingsHolder(TForm1& form) : QObject(&form), file(form.Settings, form.State, secrets, form.Ctx.Loader) {
        setObjectName(QStringLiteral("SettingsFileHolder"));
        // A damaged list found by any load is told like the other notices of loads.
        SetDamagedFileNotices([&notices = form.Ctx.Notices](const QString& text) { notices.Notify(text); });
    }
    ~SettingsHolder() override { SetDamagedFileNotices({}); }
    KeychainSecretStore secrets;
    TSettingsFile file;
};

SettingsHolder* holderOf(TForm1& form) {
    return form.findChild<SettingsHolder*>(QStringLiteral("SettingsFileHolder"), Qt::FindDirectChildrenOnly);
}
} // namespace

void WireSettingsFile(TForm1& form) {
    if (holderOf(form)) return;
    auto* holder = new SettingsHolder(form);
    TSettingsFile& file = holder->file;
    // The window's part of what reading sets going (storage/SettingsLoader.h): the notices, the
    // copies into the tank slots and the loader's own language application.
    TSettingsLoader& loader = form.Ctx.Loader;
    TPageContext& ctx = form.Ctx;
    QObject::connect(&loader, &TSettingsLoader::notice, holder, [&ctx](const QString& text) { ctx.Notices.Notify(text, mtCustom); });
    QObject::connect(&loader, &TSettingsLoader::tankSlotDue, holder, [&ctx](int slot) {
        GUI2TankDataLocal(ctx, slot);
        GUI2TankDataNimbo(ctx, slot);
    });
    // The requests of the pages that took the file's values waited for it.
    const auto applyLanguage = [&form] {
        form.LanguageWaitsForLoader = false;
        form.LanguageRequested = false;
        form.ApplyLanguage();
    };
    loader.AfterReading.add(ReadSteps::Language, applyLanguage);
    loader.FirstStart.add(FirstStartSteps::Language, applyLanguage);

    TFolders& folders = form.State.Folders;
    form.Ctx.Services.LoadIniFile = [&form, &file, &folders] {
        file.Folders.DefaultDataFolder = folders.DefaultDataFolder;
        file.Folders.StartFolder = folders.StartFolder;
        form.LanguageWaitsForLoader = true;
        bool found = false;
        {
            // The pages' refreshes that taking the file's values calls wait for its end and run once.
            THeldRefreshes held(form.Ctx.Steps.Refreshes);
            found = file.LoadIniFile();
        }
        form.LanguageWaitsForLoader = false;
        // A request that no application of the loader served is served now.
        if (std::exchange(form.LanguageRequested, false)) form.ApplyLanguage();
        folders.SettingsFolder = file.Folders.SettingsFolder;
        if (found) Q_EMIT form.Settings.Notifier.settingsLoaded();
        return found;
    };
    form.Ctx.Services.SaveIniFile = [&form, &file, &folders] {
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
