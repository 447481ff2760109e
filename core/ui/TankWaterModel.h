#pragma once
// The rules of the tank sheet's water values, made with the window and kept apart from the
// sheet's editors: the top-off water choice, the tap water's calcium, magnesium and alkalinity
// (in its three units) and the reference temperature of relative-density readings in °C and °F;
// the twin mirrors, what an edit marks changed in the current tank, the copies between the values
// and a tank's record and the settings model, and the captions the reference temperature gives.
// Every value goes into the water model (AppState::Water), which the other pages read.
//
// Each value is held as its editor holds it: the exact value beside the value shown with the
// editor's decimals. A value put in whose shown value changes runs what an edit of the editor
// runs; one that shows as before is kept silently. The choice runs its click when it changes, as
// the radio group does. The sheet, once made, shows what this holds and hands its user's edits
// here (userEdit, chooseFreshwater).
#include <QObject>
#include <QString>
#include <array>

#include "core/ui/HeldValue.h"
#include "core/ui/PageContext.h"

class TLanguageApplication;
class TTanksModel;
class TUnitSettingsModel;
struct TTAnkRec;

class TTankWaterModel : public QObject {
    Q_OBJECT
public:
    // tanks: the tank list whose current tank the values belong to.
    TTankWaterModel(TPageContext& ctx, const TTanksModel& tanks, const TUnitSettingsModel& units, const TLanguageApplication& language);

    enum class TEditor { Ca, Mg, KH, MEq, AlkPPM, RelDensTemp, RelDensTempF, Count };
    // As an editor holds a value.
    using THeld = THeldValue;
    const THeld& held(TEditor e) const { return held_[index(e)]; }
    // The exact value while the shown value is the one shown for it; the shown value otherwise.
    double linked(TEditor e) const;
    double shown(TEditor e) const { return held_[index(e)].shown; }
    static int decimals(TEditor e);
    // Puts a value in as the sheet shows a stored or computed one.
    void put(TEditor e, double v);
    // The twin mirror: put unless it stands for v already.
    void mirror(TEditor e, double v);
    // The editor on the sheet changed what it shows: now is what it holds and shows.
    void userEdit(TEditor e, const THeld& now);

    // The top-off water: 0 purified water, 1 tap water, -1 none chosen.
    int Freshwater() const { return freshwater_; }
    // Sets the choice as the radio group does: its click runs when the choice changes.
    void chooseFreshwater(int index);
    // The choice as last shown by the click (what the sheet's panels show); -2 before the first.
    int FreshwaterShown() const { return freshwaterShown_; }

    // The captions of the reference temperature in the unit system in use (the language
    // bindings copy them onto the converter page).
    const QString& RelDensityUnit() const { return relDensityUnit_; }
    const QString& RelDensityUnitAt25() const { return relDensityUnitAt25_; }

    // What the editors' changes run.
    void SE_TapwaterKHChange();
    void SE_TapwatermEqChange();
    void SE_TapwaterAlkPPMChange();
    void SE_TapwaterCaChange();
    void SE_TapwaterMgChange();
    void RGFreshwaterClick();
    // The water model takes the top-off water's values.
    void UpdateDisplayFreshwater();
    void SERelDensTempChange();
    void SERelDensTempFChange();
    void PaintRelDensityHelp();

    // The copies between a tank's record and these values.
    void paintTankSettings(TTAnkRec& t);
    void takeTankSettings(TTAnkRec& t) const;

Q_SIGNALS:
    // What the value's editor holds or shows changed.
    void heldChanged(TTankWaterModel::TEditor e);
    // The top-off water's click ran: the choice and the panels it shows.
    void freshwaterClicked();
    void relDensityHelpChanged();

private:
    static size_t index(TEditor e) { return static_cast<size_t>(e); }
    void changed(TEditor e);
    void storeWater();
    void storeRelDensTemp();
    void paintRelDensTemp();
    void paintTapWater();

    TPageContext& ctx_;
    const TTanksModel& tanks_;
    std::array<THeld, static_cast<size_t>(TEditor::Count)> held_{};
    int freshwater_ = -1;
    int freshwaterShown_ = -2;
    QString relDensityUnit_, relDensityUnitAt25_;
};
