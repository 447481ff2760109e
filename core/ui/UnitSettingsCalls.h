#pragma once
// What other pages ask of the unit settings (settings tab 4): a unit chosen as the user chooses it
// there, with everything that choice reruns, and the ordered lists of what a unit change reruns,
// to which the models and pages add their steps.
#include "core/StepList.h"

// The runs of a unit change that other pages and models take part in (TUnitSettingsModel runs
// them), each a list of steps under the numbers below, which fix their order (a step that joins
// may take a free number between two of them in its own file).
enum class TUnitRun {
    // A new unit system or dosing unit: what shows in the dosing units is computed again (before
    // the unit pass of a new unit system, after that of a new dosing unit).
    DosingUnits,
    // After the unit pass of a new unit system.
    SystemChanged,
    // The unit pass, after the captions and fields of the units are applied.
    Pass,
    // The container sizes shown in millilitres, or in fluid ounces (steps of the unit pass).
    ContainerSizesMl,
    ContainerSizesFlOz,
    // A new alkalinity unit, after its unit pass.
    AlkalinityUnit,
};

namespace UnitSteps {
namespace DosingUnits {
constexpr int Recipe = 10;            // the recipe in use applied again
constexpr int NoPoXAmount = 20;       // the reduction page's stock solution amount
constexpr int NoPoXNitrateLevel = 30; // and its nitrate level
} // namespace DosingUnits
namespace SystemChanged {
constexpr int FourZoneModel = 10;     // the Ca/Alk/Mg status page's four-zone model
constexpr int LiquidResults = 20;     // continuous dosing's results cleared
} // namespace SystemChanged
namespace Pass {
constexpr int SizesOfDosingUnit = 10; // (the unit settings: the container sizes in the dosing unit)
constexpr int Correction = 20;        // the one-off correction's display emptied
constexpr int LiquidResults = 30;     // continuous dosing's results cleared
constexpr int SizesInMl = 40;         // (the unit settings: the millilitre sizes again)
constexpr int GridUnits = 50;         // the measurement grid's unit row
constexpr int SalinityFormat = 60;    // the salinity input format
} // namespace Pass
namespace ContainerSizes {
constexpr int Recipe = 10;            // the recipe settings' five containers
} // namespace ContainerSizes
namespace AlkalinityUnit {
constexpr int Chart = 10;             // the measurement log's chart, its filter and documentation
constexpr int ChartFilter = 20;
constexpr int Documentation = 30;
constexpr int FourZoneChart = 40;     // the Ca/Alk/Mg status page's four-zone chart and model
constexpr int FourZoneModel = 50;
constexpr int AlkalinityEditors = 60; // the Balling alkalinity editors
} // namespace AlkalinityUnit
} // namespace UnitSteps

class IUnitSettings {
public:
    virtual ~IUnitSettings() = default;
    // 1 SI, 2 US customary: as a click of its button.
    virtual void chooseUnitSystem(int system) = 0;
    // 1 dKH, 2 meq/l, 3 ppm: as a choice in its list.
    virtual void chooseAlkalinityUnit(int unit) = 0;
    // The list of that run: a model adds its steps when it is made, a page when it is made.
    virtual TStepList<>& steps(TUnitRun run) = 0;
};
