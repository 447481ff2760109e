#pragma once
// The rules of the targets sheet (settings tab 5), made with the window and kept apart from the
// tab's editors, which are made on the tab's first show: the values as the sheet holds them, the
// copies between them and a tank's record and the settings model, the alkalinity and temperature
// twins, what an edit stores into the chosen tank, the limit lines it tells the entry form of,
// and the start values. Every value goes into the targets model (AppState::Targets), which the
// other pages read.
//
// Each value is held as its editor holds it: the exact value beside the value shown with the
// editor's decimals. A value put in whose shown value changes runs what an edit of the editor
// runs; one that shows as before is kept silently. The tab, once made, shows what this holds
// and hands its user's edits here (userEdit).
#include <QObject>
#include <array>
#include <utility>
#include <vector>

#include "core/TargetValues.h"
#include "core/ui/HeldValue.h"
#include "core/ui/PageContext.h"

struct TSettingsModel;
struct TTAnkRec;

class TTargetsSheetModel : public QObject {
    Q_OBJECT
public:
    explicit TTargetsSheetModel(TPageContext& ctx);

    // As an editor holds a value.
    using THeld = THeldValue;
    const THeld& held(TTargetParam p) const { return held_[index(p)]; }
    // The exact value while the shown value is the one shown for it; the shown value otherwise.
    double linked(TTargetParam p) const;
    double shown(TTargetParam p) const { return held_[index(p)].shown; }
    // The decimals of the value's editor.
    static int decimals(TTargetParam p);
    // What an editor with those decimals shows for v.
    static double shownFor(TTargetParam p, double v);

    // Puts a value in as the sheet shows a stored or computed one.
    void put(TTargetParam p, double v);
    // The twin mirror of an alkalinity or temperature value: put unless it stands for v already.
    void mirror(TTargetParam p, double v);
    // The value's editor on the tab changed what it shows (the user typed or stepped, an edit
    // was refused back): now is what the editor holds and shows.
    void userEdit(TTargetParam p, const THeld& now);

    void MyStdKhChange();
    void MyStdALkChange();
    void MyStdAlkPPMChange();
    void MinKhChange();
    void MaxKhChange();
    void MinAlkChange();
    void MaxAlkChange();
    void MinAlkPPMChange();
    void MaxAlkPPMChange();
    void MyStdCaChange();
    void MyStdMgChange();
    void MyStdTempChange();
    void MyStdTempFChange();
    // The calcium and magnesium limits draw their lines and go into the chosen tank; the density
    // range goes into the chosen tank at any time.
    void MinCaChange();
    void MaxCaChange();
    void MinMgChange();
    void MaxMgChange();
    void MinDensChange();
    void MaxDensChange();
    // The targets sheet's start values.
    void ResetWPTargets();

Q_SIGNALS:
    // What the value's editor holds or shows changed.
    void heldChanged(TTargetParam p);
    // A minimum (upper false) or maximum changed once the window was ready: the entry form's
    // gauge of the water-parameter slot draws its limit line at value.
    void targetLimitChanged(int slot, bool upper, double value);

private:
    static size_t index(TTargetParam p) { return static_cast<size_t>(p); }
    // The shown value changed: what the editor's change runs.
    void changed(TTargetParam p);
    void keep(TTargetParam p);
    TTargetValues& targets();
    TTAnkRec* selectedTank();
    static const std::vector<std::pair<double TSettingsModel::*, TTargetParam>>& settingsFields();
    void tankToPage(int TI);
    void pageToTank(int TI);
    // Tells the entry form's gauges of the slots about a new limit, once the window is ready.
    void limitLines(const std::vector<int>& gauges, bool upper, TTargetParam p);

    TPageContext& ctx_;
    std::array<THeld, kTargetParamCount> held_{};
};
