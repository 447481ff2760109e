#include "core/ui/TanksModel.h"

#include <algorithm>

#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "tables/CamRecipes.h"
#include "storage/SettingsLoader.h"

namespace {
// Copy steps of the tank's own fields (the order of the copies between a tank and the pages).
constexpr int kStepTankSheet = 100;
constexpr int kStepTopOffWater = 300;
constexpr int kStepRecipe = 500;
constexpr int kRowChangeMasterData = 1787;
} // namespace

TTanksModel::TTanksModel(TPageContext& ctx) : QObject(nullptr), ctx_(ctx) {
    setObjectName(QStringLiteral("TanksModel"));
    for (TTAnkRec& t : ctx_.State.TankList) t = StartSlot();

    TPageSteps& steps = ctx_.Steps;
    copies_.TankDataNimbo2GUI.add(kStepTankSheet, [this](int TI) {
        if (count() == 0 || TI < 0) {
            view_.Volume = view_.WaterChangeVolume = QStringLiteral("-");
            view_.DeleteButton = false;
            Q_EMIT volumesDue();
            Q_EMIT panelsDue();
            return;
        }
        PaintTankVolumes(TI);
        PaintMyTanksGUI();
        paintTank(TI);
    });
    copies_.TankDataNimbo2GUI.add(kStepRecipe, [this](int TI) {
        if (TI < 0 || count() == 0) return;
        // A recipe number from a file or the service names a row of the recipe table.
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.ballingInt = BoundedCamRecipeNr(t.ballingInt);
        ctx_.State.CurrentCamRecipeNr = t.ballingInt;
        // A tank is on show: its delete picture and its top-off water.
        view_.DeleteButton = view_.FreshWater = true;
        Q_EMIT panelsDue();
    });
    copies_.GUI2TankDataNimbo.add(kStepTankSheet, [this](int TI) { ctx_.State.TankList[static_cast<size_t>(TI)].UID = QStringLiteral("1"); });
    copies_.GUI2TankDataNimbo.add(kStepRecipe, [this](int TI) {
        ctx_.State.TankList[static_cast<size_t>(TI)].ballingInt = BoundedCamRecipeNr(ctx_.State.CurrentCamRecipeNr);
    });
    // The settings file keeps the tank list and the values of the water model.
    ctx_.Loader.CollectSettings.add(kStepTopOffWater, [this](TSettingsModel& m) {
        const TWaterValues& w = *ctx_.State.Water;
        m.TankChooser = TankNames();
        // The tank on the screen is the one the next start shows.
        m.SelectedTankAtStart = BoundedTankIndex(ctx_.State.CurrentTankIndex, ctx_.State.TankCount);
        m.SERelDensTemp = w.RelDensTemp();
        m.SERelDensTempF = w.RelDensTempF();
        m.SE_TapwaterKH = w.TapwaterKH();
        m.RGFreshwater = w.Freshwater();
        m.SE_TapwaterCa = RoundToInt(w.TapwaterCa());
        m.SE_TapwaterMg = RoundToInt(w.TapwaterMg());
    });
    ctx_.Loader.ApplySettings.add(kStepTopOffWater, [this](const TSettingsModel& m) {
        ctx_.State.TankCount = std::min<int>(static_cast<int>(m.TankChooser.size()), MaxTanks);
        TWaterValues& w = *ctx_.State.Water;
        w.setRelDensTemp(m.SERelDensTemp, m.SERelDensTempF);
        w.setTapWater(m.RGFreshwater == 0 || m.RGFreshwater == 1 ? m.RGFreshwater : w.Freshwater(), m.SE_TapwaterCa, m.SE_TapwaterKH,
                      m.SE_TapwaterMg);
    });
    // The paint stage makes the tank of the last run current; closing saves its journal files.
    steps.PaintStage.add(kStepTankSheet, [this] {
        FillTankChooser(ctx_.State.SelectedTankAtStart);
        ChangeTanks();
    });
    steps.SaveAtClose.add(kStepTankSheet, [this] { SaveTankLocalData(); });

    // The settings loader's step after reading and at a first start.
    ctx_.Loader.AfterReading.add(ReadSteps::TankChooser, [this] { CBoxMyTanksChange(); });
    ctx_.Loader.FirstStart.add(FirstStartSteps::TankChooser, [this] { CBoxMyTanksChange(); });
}

// --- The chooser -----------------------------------------------------------------------------

void TTanksModel::FillTankChooser(int selected) {
    AppState& S = ctx_.State;
    const bool wasUpdating = S.GuiUpdating;
    S.GuiUpdating = true;
    names_.clear();
    index_ = -1;
    S.TankCount = std::clamp(S.TankCount, 0, MaxTanks);
    for (int i = 0; i < S.TankCount; ++i) names_ << S.TankList[static_cast<size_t>(i)].name;
    const int index = BoundedTankIndex(selected, S.TankCount);
    SelectTank(index >= 0 ? index : (S.TankCount > 0 ? 0 : -1));
    S.GuiUpdating = wasUpdating;
}

void TTanksModel::SelectTank(int index) {
    index_ = index >= 0 && index < count() ? index : -1;
    ctx_.State.SelectedTankIndex = index_;
    Q_EMIT chooserChanged();
}

void TTanksModel::appendTank(const QString& name) {
    names_ << name;
    // A list that was empty selects its first item.
    if (count() == 1) index_ = 0;
    Q_EMIT chooserChanged();
}

void TTanksModel::renameTank(int index, const QString& name) {
    if (index < 0 || index >= count()) return;
    names_[index] = name;
    Q_EMIT chooserChanged();
}

void TTanksModel::removeTank(int index) {
    if (index < 0 || index >= count()) return;
    names_.removeAt(index);
    // As a list does: the item after the removed selection (the last one at the end) is selected.
    if (names_.isEmpty()) index_ = -1;
    else if (index < index_ || index_ >= count()) index_ = std::max(0, index_ - 1);
    Q_EMIT chooserChanged();
}

// --- The switch ------------------------------------------------------------------------------

void TTanksModel::chooseTank(int index) {
    SelectTank(index);
    CBoxMyTanksChange();
}

void TTanksModel::CBoxMyTanksChange() {
    if (ctx_.State.GuiUpdating) return;
    ctx_.State.SelectedTankIndex = index_;
    StatusTankNumber = index_;
    ChangeTanks();
    if (ClearFocus) ClearFocus();
}

void TTanksModel::ChangeTanks() {
    AppState& S = ctx_.State;
    if (S.GuiUpdating) return;
    // The switch is one event: each of its notices shows once, after it.
    TNotices::Event switching(ctx_.Notices);
    S.MeasureTickCount(QStringLiteral("ChangeTanks - Started"));
    S.SelectedTankIndex = index_;
    S.CurrentTankIndex = count() > 0 && index_ >= 0 ? BoundedTankIndex(index_, S.TankCount) : -1;
    const int current = S.CurrentTankIndex;
    CurrentTankPending = current >= 0 && S.TankList[static_cast<size_t>(current)].HasChanged;
    CurrentTankStamp = current >= 0 ? S.TankList[static_cast<size_t>(current)].lastChanged : 0;
    MyTanksChange(S.LastTankIndex, current, current >= 0, S.LastTankIndex >= 0);
    // The change handlers that ran while the tank was painted are no edits; a tank whose upload
    // is still pending keeps its mark, so that it is uploaded at the next switch away from it.
    if (current >= 0 && S.StartupDone) {
        S.TankList[static_cast<size_t>(current)].HasChanged = CurrentTankPending;
        S.TankList[static_cast<size_t>(current)].lastChanged = CurrentTankStamp;
    }
    S.LastTankIndex = current;
    Q_EMIT tankListChanged();
    Q_EMIT currentTankChanged(current);
    S.MeasureTickCount(QStringLiteral("ChangeTanks - Ended"));
}

void TTanksModel::MyTanksChange(int _LastTI, int _ThisTI, bool ReloadData, bool SaveTankData) {
    AppState& S = ctx_.State;
    TankSyncServices& sync = SyncServices(ctx_);
    PaintMyTanksGUI();
    if (!S.MainGuiReady || _ThisTI < 0 || _ThisTI >= MaxTanks) return;
    S.TankGuiReady = false;
    const int last = BoundedTankIndex(_LastTI, S.TankCount);
    if (SaveTankData && last >= 0 && S.TankList[static_cast<size_t>(last)].HasChanged) {
        GUI2TankDataLocal(ctx_, last);
        const TTAnkRec& t = S.TankList[static_cast<size_t>(last)];
        sync.SaveTankData_Nimbo(S, last, t.HasChanged, t.PicFileToBeUploaded, t.PicDeleted);
        if (ctx_.Services.SaveIniFile) ctx_.Services.SaveIniFile();
    }
    CurrentTankPending = S.TankList[static_cast<size_t>(_ThisTI)].HasChanged;
    CurrentTankStamp = S.TankList[static_cast<size_t>(_ThisTI)].lastChanged;
    PaintMyTanksGUI();
    paintAddTankButtons(count() > 0);
    if (count() > 0) {
        TankDataLocal2GUI(ctx_, _ThisTI);
        TankDataNimbo2GUI(ctx_, _ThisTI);
        const TTAnkRec& t = S.TankList[static_cast<size_t>(_ThisTI)];
        if (ReloadData) {
            // What the lists in memory hold of the tank they belong to is written before the
            // next tank's lists replace them.
            SaveTankLocalData();
            // The pages are painted; now the journal entries from the service, then the
            // measurements, pictures and animals, and the calendar last.
            S.NimboDataMerged = false;
            sync.LoadAllJournalsFromNimbo(S, t.TankID);
            LoadAndMergeMeasurements(S, sync);
            LoadAndMergeDocuPics(S, sync);
            LoadAndMergeAnimals(S, sync);
            S.LocalCalendar.clear();
            const QString folder = TankFolderPath(S.DataFolder, t.TankID);
            if (folder.isEmpty()) {
                sync.Notify(UnsafeNameMessage(UnsafeName::TankID, t.TankID));
                // Nothing of another tank stays on show, and nothing is saved for this one.
                S.LocalMeasurements.clear();
                S.LocalDocuPics.clear();
                S.DocuPicBrowseList.clear();
                S.LocalAnimals.clear();
                S.ListsTankID.clear();
            } else {
                QStringList notices;
                LoadCal(S, folder, _ThisTI + 1, &notices);
                for (const QString& n : notices) sync.Notify(n);
                S.ListsTankID = t.TankID;
            }
            S.NimboDataMerged = true;
        }
        if (ctx_.Services.PaintJournalPages) ctx_.Services.PaintJournalPages();
        S.LastTankID = t.TankID;
        S.TankGuiReady = true;
        TankVolChange();
    } else {
        if (ctx_.Services.PaintJournalPages) ctx_.Services.PaintJournalPages();
        S.TankGuiReady = true;
        TankVolChange();
    }
}

void TTanksModel::SaveTankLocalData() {
    AppState& S = ctx_.State;
    // The lists belong to the tank they were loaded for; a tank deleted since has none.
    int i = -1;
    for (int k = 0; k < S.TankCount && i < 0; ++k)
        if (!S.ListsTankID.isEmpty() && S.TankList[static_cast<size_t>(k)].TankID == S.ListsTankID) i = k;
    if (i < 0) return;
    const QString folder = TankFolderPath(S.DataFolder, S.ListsTankID);
    if (folder.isEmpty()) return;
    TNotices::Event saving(ctx_.Notices);
    QString error;
    const auto tell = [&](bool saved) {
        if (!saved && !error.isEmpty()) SyncServices(ctx_).NotifyFailure(error);
        error.clear();
    };
    tell(SaveAllMeasurements_Local(S, folder, &error));
    tell(SaveAllDocuPics_Local(S, folder, &error));
    tell(SaveAllAnimals_Local(S, folder, S.ListsTankID, &error));
}

void TTanksModel::SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) {
    SyncServices(ctx_).SaveIniAndSychronize_tanks_2Nimbo(AddNimboTanks);
}

void TTanksModel::tankListMerged(int selected, bool switchTank) {
    FillTankChooser(selected);
    if (switchTank) {
        CBoxMyTanksChange();
    } else {
        TankListChanged();
    }
}

void TTanksModel::TankListChanged() {
    PaintMyTanksGUI();
    Q_EMIT tankListChanged();
}

void TTanksModel::PaintTankVolumes(int TI) {
    if (TI < 0 || TI >= MaxTanks) return;
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    const auto text = [this](double litres) {
        return ctx_.State.Units.System == 2 ? FormatRealFixed(Liter2Gal(litres), 1) : FormatRealFixed(litres, 0);
    };
    showVolumeTexts(text(t.Vol), text(t.WWvol));
    Q_EMIT tankListChanged();
}

void TTanksModel::showVolumeTexts(const QString& volume, const QString& waterChangeVolume) {
    view_.Volume = volume;
    view_.WaterChangeVolume = waterChangeVolume;
    Q_EMIT volumesDue();
}

// --- What the tank sheet shows ---------------------------------------------------------------

void TTanksModel::PaintMyTanksGUI() {
    // The badge and the panels follow the list.
    view_.Badge = count();
    view_.TankPanel = view_.SalInput = view_.FreshWater = count() > 0;
    Q_EMIT panelsDue();
}

void TTanksModel::paintAddTankButtons(bool TanksSaved) {
    view_.TankPanel = TanksSaved;
    Q_EMIT panelsDue();
}

void TTanksModel::paintTank(int TI) {
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    view_.Name = t.name;
    view_.Hint = UiText(kRowChangeMasterData) + QStringLiteral("\r\n\r\nTank-ID: ") + t.TankID;
    // A picture deleted on the sheet whose service copies are still to be deleted is not shown.
    view_.Picture = t.PicDeleted ? QString() : PicID2Filename(ctx_.State.DataFolder, t.TankID, t.pictureID);
    Q_EMIT tankDue();
}

void TTanksModel::ShowTankVolumes() {
    const int TI = VolumesTank(ctx_.State);
    if (TI >= -1) Q_EMIT tankVolumesShown(TI);
}

// Each calculator page shows the volumes itself and reruns what depends on them.
void TTanksModel::TankVolChange() {
    if (count() == 0) {
        Q_EMIT tankVolumesShown(-1);
        return;
    }
    const int i = index_;
    if (i < 0 || i >= MaxTanks) return;
    Q_EMIT tankVolumesShown(i);
}
