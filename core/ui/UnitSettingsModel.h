#pragma once
// The unit choice of the unit settings (settings tab 4), made with the window: the unit system as
// its two buttons show it, the item of the liquid dosage's unit list and of the alkalinity unit's
// list, and what a change reruns on every page (its ordered lists, to which the pages and models
// add their steps). A change relabels and shows the fields of the new
// unit on every page; it never converts a stored value. The tab's groups show and set it.
#include <QObject>
#include <array>
#include <functional>

#include "core/ui/PageContext.h"
#include "core/ui/UnitSettingsCalls.h"

struct TTAnkRec;

class TUnitSettingsModel : public QObject, public IUnitSettings {
    Q_OBJECT
public:
    explicit TUnitSettingsModel(TPageContext& ctx);

    // The unit system whose button is checked: 1 SI, 2 US customary.
    int UnitSystemChoice() const { return systemChoice_; }
    // The items of the two lists (0..2; -1 none), as the lists select them.
    int DosingUnitItem() const { return dosingItem_; }
    int AlkalinityItem() const { return alkalinityItem_; }
    // An item selected in a list without its handler.
    void setDosingUnitItem(int item);
    void setAlkalinityItem(int item);

    // --- IUnitSettings ---
    // As a click of its button: a button already checked runs nothing.
    void chooseUnitSystem(int system) override;
    void chooseAlkalinityUnit(int unit) override;
    // What a unit change reruns on the pages, in the order of the numbers of
    // core/ui/UnitSettingsCalls.h.
    TStepList<>& steps(TUnitRun run) override { return runs_[static_cast<size_t>(run)]; }

    // The lists' handlers: the units of the selected item, with what they rerun.
    void CBUnitySystemBalLiqChange();
    void CInputAlkalinityChange();
    // The settings loader's call while the file is read: the list shows the unit read first.
    void SettingsCInputAlkalinityChange();
    // Applies the unit captions and fields of the current units to the window, reruns what
    // depends on them and tells the pages (unitsChanged). A refresh
    // (core/ui/Refreshes.h): the unit changes of a start-up step share one pass.
    void UpdateUnits();

    // The window's focus is let go when the alkalinity unit changes (set by the window).
    std::function<void()> ClearFocus;

Q_SIGNALS:
    // The button or an item changed.
    void choiceChanged();
    // The unit system, the alkalinity unit or the dosing unit changed and the unit captions are
    // applied; values stay as stored.
    void unitsChanged();

private:
    void unitSystemClick(int system);
    void unitPass();
    void paintTank(TTAnkRec& t);
    void run(TUnitRun r) { steps(r).run(); }

    TPageContext& ctx_;
    int systemChoice_ = 1;
    int dosingItem_ = 0;
    int alkalinityItem_ = 0;
    std::array<TStepList<>, 6> runs_; // by TUnitRun
};
