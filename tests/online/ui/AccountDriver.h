#pragma once
// Logs a test window in to the fake's account the way the user does it on the account tab
// (widget tests of the online subsystem only).
#include <QLineEdit>

#include "app/TForm1.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "online/ui/AccountTab.h"

// The account typed in, the data kept on the service, the tank chooser filled with the window's
// tanks, and the connection checked with the login: afterwards the window is logged in.
inline void LogInThroughTheAccountTab(TForm1& form) {
    AppState& S = form.State;
    AccountTab* tab = form.NimboTab;
    tab->ENimboUsername->setText(QStringLiteral("reef@example.org"));
    tab->ENimboPassword->setText(QStringLiteral("s3cret"));
    S.GuiUpdating = true;
    tab->RGSaveDataIn->setItemIndex(1);
    S.GuiUpdating = false;
    S.Connection.UseNimboStorage = true;
    form.Tanks->FillTankChooser(0);
    tab->CheckConnectionStatus(false, true, false);
}
