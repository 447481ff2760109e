#pragma once
// The handlers of models and pages that a change elsewhere reruns where the program fixes their
// order across pages: the settings loader's calls (storage/SettingsHooks.h) and what a unit change
// reruns (core/ui/UnitSettingsModel.cpp). Each is a typed call that its owner sets: a model when
// it is made with the window, a page when it is made on its first show (taking over from the
// model that answered for it until then). One that is not set does nothing: its page is not made
// yet, and paints itself from the models when it is made.
#include <array>
#include <functional>

#include "storage/SettingsHooks.h"

struct TPageReruns : TSettingsHooks {
    // The reduction page in the new units (the recipe in use is ComboR_CAMRecipeTypeChange).
    std::function<void()> SENoPoX_Amount_StocksolutionChange, ComboNoPoX_NLevelChange;
    // The Ca/Alk/Mg status page: the four-zone model and chart, the one-off display emptied, the
    // alkalinity editors of the unit.
    std::function<void()> FourZoneModell, RePaint4ZoneDiagram, Clear4ZoneDisplay, PaintBallingAlkalinityControls;
    // Continuous dosing: its results cleared.
    std::function<void()> BallingLiqClearCalc;
    // The measurement log: the chart, its filter, the documentation panes and the grid's unit row.
    std::function<void()> PaintWPChart, ColFilterWPChart, PaintDocuGUI, UpdateWPGridUnits;
    // The container sizes' handlers in millilitres and in fluid ounces: Ca, Alk, Mg, salt, trace.
    std::array<std::function<void()>, 5> SECanSizeChange, SECanSizeFractChange;
};

// Runs a call when it is set. A copy runs: the call may set another in its place (a page it makes).
inline void Rerun(const std::function<void()>& call) {
    if (const std::function<void()> run = call) run();
}
