#pragma once
// Drives the tank sheet of a test window the way a user does (widget tests only).
#include <QString>

#include <functional>

#include "app/TForm1.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"

#include <QLineEdit>

// Adds a tank through the new-tank form, typed as a user types it.
inline void AddTankAsUser(TForm1& form, const QString& name, double litres = 500) {
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        f.FormShow();
        f.EMyTankName->setText(name);
        f.SEMytankVol->setValue(litres);
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->ImgTankAddClick();
    SetFormResponder({});
}

// Chooses tank `index` as the tank chooser's change does (on the tank sheet, made or not).
inline void SelectTankAsUser(TForm1& form, int index) { form.pages.get<TTanksModel>()->chooseTank(index); }

// Gives the window n tanks made as a new tank is made (start slot and defaults), each edited by
// `edit` (tank, its index), and shows the first as the start-up would.
inline void GiveTanks(TForm1& form, int n, const std::function<void(TTAnkRec&, int)>& edit) {
    for (int i = 0; i < n; ++i) {
        TTAnkRec& t = form.State.TankList[static_cast<size_t>(i)];
        t = StartSlot();
        SetNewTankDefaults(t);
        edit(t, i);
    }
    form.State.TankCount = n;
    form.pages.get<TTanksModel>()->FillTankChooser(0);
    form.pages.get<TTanksModel>()->ChangeTanks();
}
