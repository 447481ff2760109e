#include "app/AccountWiring.h"

#include <memory>
#include <utility>

#include "app/TForm1.h"
#include "app/MainMenu.h"
#include "app/TankMenu.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTabCalls.h"
#include "online/NimboAccount.h"
#include "online/ui/AccountService.h"
#include "online/ui/WebUpdate.h"

void WireAccount(TForm1& form) {
    // The account of the sync service is the program's sync services from now on; the account
    // service paints the connection state on the main window (and its tab, once made).
    auto account = std::make_unique<TNimboAccount>(form.State, form.Settings);
    account->Transport.NimboServerRoot = form.NimboServerRoot;
    TStartupServices& services = form.Ctx.Services;
    account->SaveIniFile = [&services] {
        if (services.SaveIniFile) services.SaveIniFile();
    };
    form.Account = account.get();
    // The update tab's password label asks the account for the reset mail.
    form.pages.get<TWebUpdate>()->ResetNimboPW = [&form](const QString& user, QString& message) {
        if (!form.Account) return -2;
        const int result = form.Account->ResetNimboPW(user);
        message = form.Account->ResetMessage;
        return result;
    };
    account->PaintJournalPages = [&services] {
        if (services.PaintJournalPages) services.PaintJournalPages();
    };
    form.pages.own(std::make_unique<TAccountService>(form.Ctx, *form.pages.get<TTanksModel>(), *form.pages.get<TLanguageApplication>(), *account));
    TAccountService& service = *form.pages.get<TAccountService>();
    form.Sync = std::move(account);
    const TTankMenu& m = *form.MainMenu->TankMenu;
    service.SetConnectionPictures({m.ImgNoInternetConnection, m.ImgNoNimboConnection, m.ImgNoDownloadConnection, m.LAsk2ActivateNimbo,
                                   m.ImgNimbo, m.ImgNimboIconMainscreen, m.LNimboStatusText});
    services.CheckConnectionStatus = [&form](bool DLcheck, bool NimboCheck, bool SyncTanks) {
        if (form.Account) form.pages.get<TAccountService>()->CheckConnectionStatus(DLcheck, NimboCheck, SyncTanks);
    };
    services.PaintConnectionStatus = [&form] { form.pages.get<TAccountService>()->PaintConnectionStatus(); };
    services.NimboStageWork = [&form] {
        if (form.Account) form.pages.get<TAccountService>()->FormCreateNimboCheck();
    };
    // The tank merge shows its tanks in the chooser; the full synchronisation ends in the switch.
    form.Account->TankListChanged = [&form](int selected, bool switchTank) { form.tanksTab().tankListMerged(selected, switchTank); };
    form.Account->ChangeTanks = [&form] { form.tanksTab().changeTanks(); };
}
