#pragma once
// What other pages ask of the tank sheet (settings tab 4).
class ITanksTab {
public:
    virtual ~ITanksTab() = default;
    // The jump to the top-off water: the tab is shown with the tap water group and its values framed.
    virtual void showTapWater() = 0;
};
