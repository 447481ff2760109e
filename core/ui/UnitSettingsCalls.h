#pragma once
// What other pages ask of the unit settings (settings tab 4): a unit chosen as the user chooses it
// there, with everything that choice reruns.
class IUnitSettings {
public:
    virtual ~IUnitSettings() = default;
    // 1 SI, 2 US customary: as a click of its button.
    virtual void chooseUnitSystem(int system) = 0;
    // 1 dKH, 2 meq/l, 3 ppm: as a choice in its list.
    virtual void chooseAlkalinityUnit(int unit) = 0;
};
