#pragma once
// The tank list and the tank switch, made with the window: the tank chooser's items and its
// selection (which the tank sheet's chooser shows and sets), the switch of the current tank (the
// save of the old tank's data, the load of the new one and the signals it emits), the copies of
// the tank's own fields, the tank list of the settings file and the tank the paint stage makes
// current. It holds the ordered copies between a tank's record and the pages (TTankCopies), which
// its switch runs (core/ui/PageContext.h). It answers what other pages ask of the tank sheet;
// what only the sheet can do (the jumps onto it, the new-tank form) it hands to the sheet through
// the hooks below.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/DateTime.h"
#include "core/ui/PageContext.h"
#include "core/ui/TanksTabCalls.h"

class TTanksModel : public QObject, public ITanksTab {
    Q_OBJECT
public:
    explicit TTanksModel(TPageContext& ctx);

    // --- The chooser --------------------------------------------------------------------------
    // The tank names in chooser order.
    QStringList TankNames() const { return names_; }
    int count() const { return static_cast<int>(names_.size()); }
    // The chooser's selection (-1: none).
    int ItemIndex() const { return index_; }
    // Fills the chooser from the TankCount slots and selects tank `selected` (the first when that
    // names no tank).
    void FillTankChooser(int selected);
    // Selects the chooser's tank without running its handler (-1: none, as a list selects it).
    void SelectTank(int index);
    // A tank appended, renamed or removed in the chooser (no handler runs); the selection follows
    // as a list's does.
    void appendTank(const QString& name);
    void renameTank(int index, const QString& name);
    void removeTank(int index);

    // --- State ------------------------------------------------------------------------------
    int StatusTankNumber = -1;   // the chooser's index at its latest change
    bool TankSelectLock = false; // the quick selector ignores selections while set
    // Whether the tank that becomes current still waits for its upload: kept across the switch.
    bool CurrentTankPending = false;
    TDateTime CurrentTankStamp = 0;

    // --- The switch -------------------------------------------------------------------------
    // The chooser's change: the chosen tank is made current.
    void CBoxMyTanksChange();
    // A choice of the user: the tank at `index` selected, then the chooser's change.
    void chooseTank(int index);
    void ChangeTanks();
    void MyTanksChange(int _LastTI, int _ThisTI, bool ReloadData, bool SaveTankData);
    // Saves the measurements, pictures and animals in memory into the folder of the tank they were
    // loaded for (each writes only what changed); nothing when that tank is gone.
    void SaveTankLocalData();
    // Has the calculator pages show the chosen tank's volumes and rerun what depends on them.
    void TankVolChange();
    // The same for the tank the calculator pages show (VolumesTank, core/ui/PageContext.h).
    void ShowTankVolumes();
    // The tank sheet's part of the switch is painted (its panels, badge and buttons).
    void PaintMyTanksGUI();
    // The tank list changed (a tank deleted): painted anew, and the pages are told.
    void TankListChanged();
    // The volumes of tank TI are shown again (on the sheet and, through the tank list's event,
    // on the pages that show them).
    void PaintTankVolumes(int TI);
    // The sheet's volume labels show these texts (the new-tank form's litres as it saves).
    void showVolumeTexts(const QString& volume, const QString& waterChangeVolume);

    // --- What the tank sheet shows ----------------------------------------------------------
    // As last painted, so that a sheet made later shows what it would show had it been made with
    // the window; the signals below tell which part changed.
    struct TSheetView {
        int Badge = 0;                  // the number beside the chooser
        bool TankPanel = true;          // the current tank's panel
        bool FreshWater = true;         // the top-off water group
        bool SalInput = true;           // the reference temperature's group
        bool DeleteButton = true;       // the tank's delete picture
        QString Name, Hint;             // the tank's name and the hint of its panel
        QString Picture;                // the file of the tank's picture (empty: none)
        QString Volume, WaterChangeVolume; // the texts of the two volume labels
    };
    const TSheetView& SheetView() const { return view_; }

    // --- ITanksTab --------------------------------------------------------------------------
    TTankCopies& tankCopies() override { return copies_; }
    void showTapWater() override { if (ShowTapWater) ShowTapWater(); }
    void changeToTank(int TI) override {
        if (TI >= 0) SelectTank(TI);
        ChangeTanks();
    }
    void paintAddTankButtons(bool TanksSaved) override;
    void Change2MyTank() override { if (JumpToTank) JumpToTank(); }
    void ImgTankAddClick() override { if (AddTank) AddTank(); }
    void SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) override;
    void tankListMerged(int selected, bool switchTank) override;
    void changeTanks() override { ChangeTanks(); }

    // What only the tank sheet does: set by the window.
    std::function<void()> ShowTapWater, JumpToTank, AddTank;
    // The window's focus is let go after the user's choice of a tank.
    std::function<void()> ClearFocus;

Q_SIGNALS:
    // The chooser's items or selection changed.
    void chooserChanged();
    // Parts of the sheet's view changed: its panels and badge (which follow the tank list, and
    // the panel a service login hides until the tanks are saved), the tank's own fields and
    // picture, the volume labels.
    void panelsDue();
    void tankDue();
    void volumesDue();

    // What the pages follow; each is emitted after the change it names.
    // A tank became current and its pages are painted (-1: no tank).
    void currentTankChanged(int TI);
    // The tank list changed: a tank added, renamed, deleted or its volumes edited.
    void tankListChanged();
    // The calculator pages show the volumes of tank TI anew (-1: there is no tank) and rerun what
    // depends on them: after a tank switch, in other units, for another kind of salt.
    void tankVolumesShown(int TI);
    // Everything of the current tank TI was downloaded from the service again and merged into
    // its lists (the account emits it): the pages that show its pictures and animals paint them
    // anew.
    void tankDataReloaded(int TI);

private:
    // The sheet's view takes tank TI's own fields.
    void paintTank(int TI);

    TPageContext& ctx_;
    TTankCopies copies_;
    TSheetView view_;
    QStringList names_;
    int index_ = -1;
};
