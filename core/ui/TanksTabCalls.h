#pragma once
// What other pages ask of the tank sheet (settings tab 4), and the ordered copies between a tank's
// record and the pages that the tank switch runs, to which the models and pages add their steps.
#include "core/StepList.h"

// The copies between the record of slot TI and the pages (TTanksModel runs them, through the
// functions of core/ui/PageContext.h), each a list of steps under the numbers that fix their order.
struct TTankCopies {
    TStepList<int> TankDataLocal2GUI, GUI2TankDataLocal, TankDataNimbo2GUI, GUI2TankDataNimbo;
};

class ITanksTab {
public:
    virtual ~ITanksTab() = default;
    // The copies between a tank's record and the pages.
    virtual TTankCopies& tankCopies() = 0;
    // The jump to the top-off water: the tab is shown with the tap water group and its values framed.
    virtual void showTapWater() = 0;
    // After a login to the sync service: tank TI is selected in the chooser (none: -1) and made
    // current with the tank switch.
    virtual void changeToTank(int TI) = 0;
    // The tank-data panel shown or hidden.
    virtual void paintAddTankButtons(bool TanksSaved) = 0;
    // The jump from a calculator page's tank volume: the tab is shown with the chosen tank.
    virtual void Change2MyTank() = 0;
    // A new tank: its form, and the tank added when confirmed.
    virtual void ImgTankAddClick() = 0;
    // The changed tanks uploaded when logged in (with AddNimboTanks also those the service lacks),
    // then the settings file saved.
    virtual void SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) = 0;
    // The tank list changed under the chooser (a merge with the sync service): the chooser shows
    // the slots anew with tank `selected`; switchTank: the tank switch runs for it.
    virtual void tankListMerged(int selected, bool switchTank) = 0;
    // The tank switch of the chooser's tank.
    virtual void changeTanks() = 0;
};
