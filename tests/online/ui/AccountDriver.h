#pragma once
// Logs a test window in to the fake's account the way the user does it on the account tab, through
// the account service the tab hands its edits to (widget tests of the online subsystem only).
#include "app/TForm1.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "online/ui/AccountService.h"

// The account typed in, the data kept on the service, the tank chooser filled with the window's
// tanks, and the connection checked with the login: afterwards the window is logged in.
inline void LogInWithTheAccount(TForm1& form) {
    AppState& S = form.State;
    TAccountService& account = *form.pages.get<TAccountService>();
    account.userEditedUser(QStringLiteral("reef@example.org"));
    account.userEditedPassword(QStringLiteral("s3cret"));
    S.GuiUpdating = true;
    account.chooseStorage(1);
    S.GuiUpdating = false;
    S.Connection.UseNimboStorage = true;
    form.pages.get<TTanksModel>()->FillTankChooser(0);
    account.CheckConnectionStatus(false, true, false);
}
