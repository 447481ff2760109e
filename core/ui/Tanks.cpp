// The tank list of the main window: adding, editing and deleting tanks, the switch of the current
// tank, the copies between its record and the pages, the tank picture and the tank controls of
// the main menu and of the tank sheet.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QDateEdit>
#include <QTabWidget>

#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/Pictures.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TForm1.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TTankQSelectorForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "tables/CamRecipes.h"

namespace {
// Rows of the text table handed to UiText. A number that no longer fits its row shows a wrong
// caption, and nothing reports it when building.
constexpr int kRowTooManyTanks = 484;
constexpr int kRowEnterName = 1786;
constexpr int kRowAddTank = 81;
constexpr int kRowSave = 247;
constexpr int kRowAddTankHint = 872;
constexpr int kRowDeleteTank = 92;
constexpr int kRowDeletePicture = 517;
constexpr int kRowImportFailed = 805;
constexpr int kRowCreateTank = 1758;
constexpr int kRowNoTankYet = 1775;
constexpr int kRowChangeMasterData = 1787;
// The hint of the tank badge is this text, the number of tanks and the next row joined without
// added spaces, so both rows have to carry their own spacing around the number.
constexpr int kRowTanksSaved1 = 1936;
constexpr int kRowTanksSaved2 = 1937;
constexpr int kRowPictureTitle = 548;
constexpr int kRowPictureFilter = 474;

// Records hold volumes in litres whatever the unit system, and the conversion happens only for
// display. Litres show no decimals and gallons one, so 500 litres read "500" in the litre systems.
QString volumeText(double litres) {
    return UnitSystem == 2 ? FormatRealFixed(Liter2Gal(litres), 1) : FormatRealFixed(litres, 0);
}
} // namespace

// Builds the tank part of the window in an order that matters: the slots get their start record
// first, then the sheet and the forms exist, then the signals are connected, since the connections
// and the paint calls at the end reach through TankSheet. No tank is current afterwards; that
// comes with the paint stage.
void TForm1::buildTanks() {
    for (TTAnkRec& t : State.TankList) t = StartSlot();
    TankSheet = new TanksTab(SettingsTabs[SettingsTab::Tanks]);
    NewTankForm = new TNewTankForm(*this);
    TankQSelectorForm = new TTankQSelectorForm(*this);
    TanksTab& s = *TankSheet;
    connect(s.CBoxMyTanks, &TComboBox::Change, this, &TForm1::CBoxMyTanksChange);
    connect(s.ImgTankAdd, &TImage::clicked, this, &TForm1::ImgTankAddClick);
    for (TLinkLabel* l : {s.LTanksName, s.LMyTankVol, s.LMyTankWWVol}) connect(l, &TLinkLabel::clicked, this, &TForm1::LTanksNameClick);
    connect(s.ImgTankDelete, &TImage::clicked, this, &TForm1::ImgTankDeleteClick);
    connect(s.ImgTankImageAdd, &TImage::clicked, this, &TForm1::ImgTankImageAddClick);
    connect(s.ImgTankImageDelete, &TImage::clicked, this, &TForm1::ImgTankImageDeleteClick);
    // Qt keeps override cursors on a stack, so this push on entering needs the matching pop on
    // leaving.
    connect(s.ImgTankImageDelete, &TImage::mouseEntered, this, [] { QApplication::setOverrideCursor(Qt::PointingHandCursor); });
    connect(s.ImgTankImageDelete, &TImage::mouseLeft, this, [] { QApplication::restoreOverrideCursor(); });
    connect(LTanknameChoosen, &TLinkLabel::clicked, this, &TForm1::LTanksNameClick);
    connect(LNoTankYet, &TLinkLabel::clicked, this, &TForm1::LNoTankYetClick);
    connect(ImgTankChanger, &TImage::clicked, this, &TForm1::ImgTankChangerClick);
    connect(ImgTankOnly, &TImage::clicked, this, &TForm1::ImgTankOnlyClick);
    connect(SINrOfTanksMainpage, &TBadge::clicked, this, &TForm1::SINrOfTanksMainpageClick);
    LNoTankYet->setText(UiText(kRowNoTankYet));

    // Held as a callable that ImgTankImageAddClick passes on to ImportPic. A dialog closed without
    // a choice returns an empty string.
    ChooseTankPicture = [this] {
        return QFileDialog::getOpenFileName(this, UiText(kRowPictureTitle), QString(), FileDialogFilter(UiText(kRowPictureFilter)));
    };
    // The paint stage makes the tank of the last run current; closing saves its journal files.
    Services.PaintStageWork = [this] {
        // Filling the chooser holds back its change handler, so the switch to the selected tank
        // has to be called explicitly afterwards.
        FillTankChooser(SelectedTankAtStart);
        ChangeTanks();
    };
    Services.SaveTankLocalData = [this](int TI) { SaveTankLocalData(TI); };
    // The index -1 takes the branch without a tank, which puts dashes for the volumes and shows
    // the link for adding a first one.
    TankDataNimbo2GUI(-1);
    PaintMyTanksGUI();
    PaintTankQuickChanger();
}

QStringList TForm1::TankNames() const {
    QStringList names;
    for (int i = 0; i < TankSheet->CBoxMyTanks->count(); ++i) names << TankSheet->CBoxMyTanks->itemText(i);
    return names;
}

// Rebuilds the chooser from the records and selects the wanted tank, or the first one if
// BoundedTankIndex gives no usable index, or nothing (-1) if the list is empty. It never switches
// the tank itself; the caller runs ChangeTanks or CBoxMyTanksChange for that.
void TForm1::FillTankChooser(int selected) {
    // The former state is restored at the end instead of false, so that a call from within a
    // larger update doesn't lift the guard of that update too early.
    const bool wasUpdating = State.GuiUpdating;
    State.GuiUpdating = true;
    TComboBox* box = TankSheet->CBoxMyTanks;
    box->clear();
    // Clamped before it serves as the loop bound: a count beyond MaxTanks would read past the
    // slots of the list.
    State.TankCount = std::clamp(State.TankCount, 0, MaxTanks);
    for (int i = 0; i < State.TankCount; ++i) box->addItem(State.TankList[static_cast<size_t>(i)].name);
    const int index = BoundedTankIndex(selected, State.TankCount);
    box->setItemIndex(index >= 0 ? index : (State.TankCount > 0 ? 0 : -1));
    State.GuiUpdating = wasUpdating;
}

// Answers false even when the user agrees to add a tank, so the caller's action ends here and has
// to be started again once there is one.
bool TForm1::CheckIfTanksAreAvailable(bool Ask2AddTank) {
    if (TankSheet->CBoxMyTanks->count() > 0) return true;
    if (Ask2AddTank && MessageDlg(UiText(kRowCreateTank), mtConfirmation, mbYes | mbNo) == mrYes) LMenuMore_MyTanksClick();
    return false;
}

// --- Adding and editing --------------------------------------------------------------------

void TForm1::AddATank(const QString& aTankName, double aTankVol, double aTankWWVol, int TI) {
    // Prepares slot TI and fills the form, but neither shows the form nor enters the tank in the
    // chooser. ImgTankAddClick does the former and resets the slot if no tank was added.
    if (TI < 0 || TI >= MaxTanks) return;
    TNewTankForm& f = *NewTankForm;
    f.setWindowTitle(UiText(kRowAddTankHint));
    // The new tank starts with the targets and settings the pages show for the current tank.
    GUI2TankDataLocal(TI);
    // Does nothing while the pages are being painted (TankGuiReady off or GuiUpdating on); the
    // slot then keeps what it held for these settings.
    GUI2TankDataNimbo(TI);
    TTAnkRec& t = State.TankList[static_cast<size_t>(TI)];
    // Set after the two copies, so that the slot ends up with identifiers of its own.
    t.TankID = CreateGuid(true);
    t.typeid_ = CreateGuid(false);
    // The form serves two purposes and the tag tells them apart: 1 goes with the caption for
    // adding, 2 in LTanksNameClick with the one for saving.
    SetTag(f.BtnConfirmTankChange, 1);
    f.BtnConfirmTankChange->setText(UiText(kRowAddTank));
    f.EMyTankName->setText(aTankName);
    f.SEMytankVol->setValue(aTankVol);
    f.SEMytankWWVol->setValue(aTankWWVol);
    f.DatePickerTankEstablished->setDate(QDate::currentDate());
    f.LLastChanged->setText(FormatTDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t.lastChanged, DisplayFormatSettings));
    f.ETankNote->clear();
    f.PCTankType->setCurrentIndex(1);
    // Each of the three shape pages gets start values, so a change of shape finds its fields
    // filled. The order is that of the call in LTanksNameClick: tiefe, waterlevel, GlassDicke,
    // laenge, breite, and for pages 2 and 3 also laenge2 and breite2. Page 1 thus starts with a
    // water level of 500 at a depth of 600.
    f.SetDimensions(1, 600, 500, 10, 1020, 1020);
    f.SetDimensions(2, 600, 500, 10, 1020, 1020, 620, 320);
    f.SetDimensions(3, 600, 500, 10, 1020, 1020, 820, 820);
}

void TForm1::ImgTankAddClick() {
    // The number of tanks is also the index of the first free slot: with 3 tanks in slots 0 to 2
    // the new one is prepared in slot 3. At MaxTanks there is no such slot.
    const int n = TankSheet->CBoxMyTanks->count();
    if (n >= MaxTanks) {
        MessageDlg(UiText(kRowTooManyTanks), mtError, mbOK);
        return;
    }
    AddATank(UiText(kRowEnterName), 500, 50, n);
    NewTankForm->PCTankTypeChange();
    NewTankForm->EMyTankName->selectAll();
    NewTankForm->EMyTankName->setFocus();
    // Returns when the form is closed. Whether a tank was added shows only in the chooser's count,
    // which is compared with n next.
    ShowModal(*NewTankForm);
    // A form closed without adding leaves nothing of the prepared slot behind.
    if (TankSheet->CBoxMyTanks->count() == n) State.TankList[static_cast<size_t>(n)] = StartSlot();
    // Runs after a cancelled form too, and then paints the tank that was current before once more.
    CBoxMyTanksChange();
}

// Fills the form of AddATank with the current record for editing. Nothing is written to the record
// here, so closing the form at this point of the flow leaves the tank as it was.
void TForm1::LTanksNameClick() {
    const int i = TankSheet->CBoxMyTanks->ItemIndex();
    if (i < 0 || i >= State.TankCount) return;
    const TTAnkRec& t = State.TankList[static_cast<size_t>(i)];
    TNewTankForm& f = *NewTankForm;
    f.setWindowTitle(UiText(kRowAddTankHint));
    SetTag(f.BtnConfirmTankChange, 2);
    f.BtnConfirmTankChange->setText(UiText(kRowSave));
    f.EMyTankName->setText(t.name);
    f.SEMytankVol->setValue(t.Vol);
    f.SEMytankWWVol->setValue(t.WWvol);
    const QDateTime established = TDateTimeToQDateTime(t.established);
    // A year up to 1950 counts as no date set and today is offered instead. A stored 0 is 30
    // December 1899 as a TDateTime, and an invalid date has the year 0 in Qt, so both end up here.
    f.DatePickerTankEstablished->setDate(established.date().year() <= 1950 ? QDate::currentDate() : established.date());
    f.LLastChanged->setText(FormatTDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t.lastChanged, DisplayFormatSettings));
    f.ETankNote->setText(t.note);
    // All three shape pages get the same measures, so the user can change the shape without typing
    // them again.
    for (int page = 1; page <= 3; ++page)
        f.SetDimensions(page, t.tiefe, t.waterlevel, t.GlassDicke, t.laenge, t.breite, t.laenge2, t.breite2);
    // Keeps a shape number from the record within the four pages: 7 selects page 3, -1 selects
    // page 0.
    f.PCTankType->setCurrentIndex(std::clamp(t.tankShape, 0, 3));
    f.PCTankTypeChange();
    ShowModal(f);
}

// --- Deleting ------------------------------------------------------------------------------

void TForm1::DeleteSelectedTank() {
    TComboBox* box = TankSheet->CBoxMyTanks;
    if (box->count() == 0) return;
    if (MessageDlg(UiText(kRowDeleteTank), mtConfirmation, mbYes | mbNo) != mrYes) return;
    const int i = box->ItemIndex();
    if (i < 0 || i >= State.TankCount) return;
    const QString tankID = State.TankList[static_cast<size_t>(i)].TankID;
    // The tank is deleted locally whatever the service does. Without a login, or when the service
    // fails, the identifier is noted in the data folder as still to be deleted there.
    if (Sync->NimboLoggedIn() && Sync->Delete_Nimbo_tank(State, tankID, true)) {
        NimboTankCount = Sync->GetNrOfNimboTanks(State);
        if (Services.PaintConnectionStatus) Services.PaintConnectionStatus();
    } else {
        Add2Tanks2DeleteInNimbo(DefaultDataFolder, tankID);
    }
    const bool wasUpdating = State.GuiUpdating;
    // Removing the selected item moves the selection. Without the guard the change handler would
    // switch tanks while the chooser is already one tank shorter than the record list.
    State.GuiUpdating = true;
    box->removeItem(i);
    State.GuiUpdating = wasUpdating;
    // Only a folder the identifier names inside the data folder is deleted; failures stay silent.
    if (!tankID.isEmpty()) DeleteTankFolder(State.DataFolder, tankID);
    // Chooser and records have to agree again before CBoxMyTanksChange below takes the chooser's
    // index as a slot number.
    RemoveTankSlot(State, i);
    // The pages still show the deleted tank: nothing of them may be saved into another slot.
    State.LastTankIndex = -1;
    if (box->count() > 0) {
        // Selects the tank before the deleted one: after deleting index 2 it is 1, after deleting
        // index 0 it is the tank that moved up to 0.
        box->setItemIndex(i > 0 ? i - 1 : 0);
        CBoxMyTanksChange();
    } else {
        box->setItemIndex(-1);
        CBoxMyTanksChange();
        // With no tank left MyTanksChange returns before it reaches the journals, so the deleted
        // tank's entries are cleared and the pages repainted here.
        State.LocalMeasurements.clear();
        State.LocalDocuPics.clear();
        State.DocuPicBrowseList.clear();
        State.LocalAnimals.clear();
        State.LocalCalendar.clear();
        TankDataNimbo2GUI(-1);
        TankVolChange();
        if (Services.PaintJournalPages) Services.PaintJournalPages();
    }
    PaintMyTanksGUI();
}

// --- Switching -----------------------------------------------------------------------------

void TForm1::CBoxMyTanksChange() {
    // Code that fills or shortens the chooser sets GuiUpdating, so only a real choice or a direct
    // call switches the tank.
    if (State.GuiUpdating) return;
    StatusTankNumber = TankSheet->CBoxMyTanks->ItemIndex();
    ChangeTanks();
    // Otherwise the chooser would keep the keyboard focus after a choice, and the arrow keys would
    // go on switching tanks.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
}

// Turns the chooser's selection into the current tank. MyTanksChange needs the old index to save
// and the new one to load, so LastTankIndex moves on only after it has run.
void TForm1::ChangeTanks() {
    if (State.GuiUpdating) return;
    MeasureTickCount(QStringLiteral("ChangeTanks - Started"));
    TComboBox* box = TankSheet->CBoxMyTanks;
    State.CurrentTankIndex = box->count() > 0 && box->ItemIndex() >= 0 ? BoundedTankIndex(box->ItemIndex(), State.TankCount) : -1;
    const int current = State.CurrentTankIndex;
    // Needed here as well as in MyTanksChange, which returns before its own reading while the main
    // window isn't ready; the mark is written back below in either case.
    CurrentTankPending = current >= 0 && State.TankList[static_cast<size_t>(current)].HasChanged;
    // Loading is asked for if a tank is selected, saving if one was shown before.
    // DeleteSelectedTank sets LastTankIndex to -1 and thereby turns the saving off.
    MyTanksChange(State.LastTankIndex, current, current >= 0, State.LastTankIndex >= 0);
    // The change handlers that ran while the tank was painted are no edits; a tank whose upload
    // is still pending keeps its mark, so that it is uploaded at the next switch away from it.
    if (current >= 0 && State.StartupDone) State.TankList[static_cast<size_t>(current)].HasChanged = CurrentTankPending;
    State.LastTankIndex = current;
    PaintTankQuickChanger();
    MeasureTickCount(QStringLiteral("ChangeTanks - Ended"));
}

// Saves the tank being left if it was edited, paints the new record, loads its journals and then
// repaints the journal pages. The pages are the only source of the edited values, so the saving
// has to come before the first paint of the new tank.
void TForm1::MyTanksChange(int _LastTI, int _ThisTI, bool ReloadData, bool SaveTankData) {
    PaintMyTanksGUI();
    if (!State.MainGuiReady || _ThisTI < 0 || _ThisTI >= MaxTanks) return;
    // From here until the new tank is painted GUI2TankDataNimbo copies nothing, which keeps
    // half-painted pages out of the records.
    State.TankGuiReady = false;
    // Checked against the present count, since the list may have become shorter since the index
    // was stored.
    const int last = BoundedTankIndex(_LastTI, State.TankCount);
    if (SaveTankData && last >= 0 && State.TankList[static_cast<size_t>(last)].HasChanged) {
        // The pages still show the tank being left. The settings of GUI2TankDataNimbo are not
        // copied here, as TankGuiReady is off already; MarkCurrentTankChanged takes them when it
        // sets the mark.
        GUI2TankDataLocal(last);
        const TTAnkRec& t = State.TankList[static_cast<size_t>(last)];
        // The two picture marks go along, so a picture upload or deletion that is still open is
        // tried again at this switch.
        Sync->SaveTankData_Nimbo(State, last, t.HasChanged, t.PicFileToBeUploaded, t.PicDeleted);
        if (Services.SaveIniFile) Services.SaveIniFile();
    }
    // Read again because the saving above may have changed the mark if the tank left and the tank
    // entered are the same one. ChangeTanks restores this value after the painting.
    CurrentTankPending = State.TankList[static_cast<size_t>(_ThisTI)].HasChanged;
    PaintMyTanksGUI();
    TankSheet->SIMyTanks->setValue(TankSheet->CBoxMyTanks->count());
    PaintAddTankButtons(TankSheet->CBoxMyTanks->count() > 0);
    if (TankSheet->CBoxMyTanks->count() > 0) {
        TankDataLocal2GUI(_ThisTI);
        TankDataNimbo2GUI(_ThisTI);
        const TTAnkRec& t = State.TankList[static_cast<size_t>(_ThisTI)];
        if (ReloadData) {
            // The pages are painted; now the journal entries from the service, then the
            // measurements, pictures and animals, and the calendar last.
            State.NimboDataMerged = false;
            Sync->LoadAllJournalsFromNimbo(State, t.TankID);
            LoadAndMergeMeasurements(State, *Sync);
            LoadAndMergeDocuPics(State, *Sync);
            LoadAndMergeAnimals(State, *Sync);
            // Emptied before the folder is looked up, so that a tank whose identifier gives no
            // folder doesn't show the calendar of the one before.
            State.LocalCalendar.clear();
            const QString folder = TankFolderPath(State.DataFolder, t.TankID);
            if (folder.isEmpty()) {
                Sync->Notify(UnsafeNameMessage(QStringLiteral("tank identifier"), t.TankID));
            } else {
                QStringList notices;
                // LoadCal gets the tank's number counted from 1, so slot 0 is passed as 1.
                LoadCal(State, folder, _ThisTI + 1, &notices);
                for (const QString& n : notices) Sync->Notify(n);
            }
            State.NimboDataMerged = true;
        }
        if (Services.PaintJournalPages) Services.PaintJournalPages();
        LastTankID = t.TankID;
        // The pages now match the record and may be copied back again. This comes before
        // TankVolChange, so the flag is already on for whatever that call runs.
        State.TankGuiReady = true;
        TankVolChange();
    } else {
        if (Services.PaintJournalPages) Services.PaintJournalPages();
        State.TankGuiReady = true;
        TankVolChange();
    }
}

void TForm1::SaveTankLocalData(int TI) {
    const int i = BoundedTankIndex(TI, State.TankCount);
    if (i < 0 || i != State.CurrentTankIndex) return; // the lists hold the current tank only
    const QString tankID = State.TankList[static_cast<size_t>(i)].TankID;
    const QString folder = TankFolderPath(State.DataFolder, tankID);
    if (folder.isEmpty()) return;
    QString error;
    for (const bool ok : {SaveAllMeasurements_Local(State, folder, &error), SaveAllDocuPics_Local(State, folder, &error),
                          SaveAllAnimals_Local(State, folder, tankID, &error)})
        if (!ok && !error.isEmpty()) Sync->Notify(error);
}

// Uploads each named tank that carries the change mark, without any picture work. The settings
// file is written last and in every case, also without a login or a tank.
void TForm1::SaveIniAndSychronize_tanks_2Nimbo(bool /*AddNimboTanks*/) {
    if (TankSheet->CBoxMyTanks->count() > 0 && Sync->NimboLoggedIn()) {
        for (int i = 0; i < State.TankCount; ++i) {
            const TTAnkRec& t = State.TankList[static_cast<size_t>(i)];
            if (t.HasChanged && !t.name.isEmpty()) Sync->SaveTankData_Nimbo(State, i, true, false, false);
        }
        NimboTankCount = Sync->GetNrOfNimboTanks(State);
        if (Services.PaintConnectionStatus) Services.PaintConnectionStatus();
    }
    if (Services.SaveIniFile) Services.SaveIniFile();
}

// --- The copies between the record and the pages ---------------------------------------------

void TForm1::TankDataNimbo2GUI(int TI) {
    TanksTab& s = *TankSheet;
    // An index of -1 is the call for "no tank", made at the start and after the last tank was
    // deleted.
    if (s.CBoxMyTanks->count() == 0 || TI < 0 || TI >= MaxTanks) {
        ImgTankOnly->show();
        ImgTankChanger->hide();
        LTanknameChoosen->hide();
        LNoTankYet->show();
        s.LSettingsMytankVol->setText(QStringLiteral("-"));
        s.LSettingsMytankWWVol->setText(QStringLiteral("-"));
        s.ImgTankDelete->hide();
        return;
    }
    // Not const, because painting may change the record: a recipe number outside the table is
    // corrected in it below.
    TTAnkRec& t = State.TankList[static_cast<size_t>(TI)];
    LTanknameChoosen->show();
    LNoTankYet->hide();
    PaintTankVolumes(TI);
    // One of the two images is shown at a time: the changer from two tanks on, the plain one below
    // that.
    const bool several = s.CBoxMyTanks->count() >= 2;
    ImgTankOnly->setVisible(!several);
    ImgTankChanger->setVisible(several);
    PaintMyTanksGUI();
    s.LTanksName->setText(t.name);
    const QString hint = UiText(kRowChangeMasterData) + QStringLiteral("\r\n\r\nTank-ID: ") + t.TankID;
    SetHint(s.LTanksName, hint);
    SetHint(s.PanTankdata, hint);
    // A picture deleted here whose service copies are still to be deleted is not shown.
    PaintTankImage(t.PicDeleted ? QString() : PicID2Filename(State.DataFolder, t.TankID, t.pictureID));
    // The units, the alkalinity unit, the reference temperature, the top-off water and the
    // salinity targets.
    paintTankSettings(t);
    // A recipe number from a file or the service names a row of the recipe table.
    t.ballingInt = BoundedCamRecipeNr(t.ballingInt);
    // Taken after the bounding, so that the page and the record name the same recipe row.
    CurrentCamRecipeNr = t.ballingInt;
    s.ImgTankDelete->show();
    s.GBFreshWater->show();
}

void TForm1::GUI2TankDataNimbo(int TI) {
    // The counterpart of TankDataNimbo2GUI. During a switch the pages may still show another tank,
    // and copying then would put that tank's settings into this record.
    if (!State.TankGuiReady || State.GuiUpdating || TI < 0 || TI >= MaxTanks) return;
    TTAnkRec& t = State.TankList[static_cast<size_t>(TI)];
    t.UID = QStringLiteral("1");
    takeTankSettings(t);
    t.ballingInt = BoundedCamRecipeNr(CurrentCamRecipeNr);
}

void TForm1::MarkCurrentTankChanged() {
    // Sets the mark even when the copy after it is held back by the painting guards. Marks raised
    // by handlers during a switch are undone at the end of ChangeTanks.
    const int i = TankSheet->CBoxMyTanks->ItemIndex();
    if (TankSheet->CBoxMyTanks->count() == 0 || i < 0 || i >= MaxTanks) return;
    State.TankList[static_cast<size_t>(i)].HasChanged = true;
    GUI2TankDataNimbo(i);
}

// --- Painting the tank controls ------------------------------------------------------------

void TForm1::PaintMyTanksGUI() {
    // The panels are looked up by object name and one that isn't found is skipped, so after
    // renaming a panel it silently stops following the tank list.
    const bool any = TankSheet->CBoxMyTanks->count() > 0;
    QWidget* tab = SettingsTabs[SettingsTab::Tanks];
    for (const char* name : {"PanTankdata", "GBSalInput", "GBUnitSystem", "GBFreshWater", "GBInputAlkalinity"})
        if (auto* w = tab->findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(any);
}

void TForm1::PaintTankQuickChanger() {
    const int n = TankSheet->CBoxMyTanks->count();
    ImgTankChanger->setVisible(n >= 2);
    SINrOfTanksMainpage->setVisible(n >= 2);
    SINrOfTanksMainpage->setValue(n);
    SetHint(SINrOfTanksMainpage, UiText(kRowTanksSaved1) + QString::number(n) + UiText(kRowTanksSaved2));
    // The hand cursor appears under the same condition under which ImgTankOnlyClick reacts.
    ImgTankOnly->setCursor(n >= 2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TForm1::PaintTankVolumes(int TI) {
    if (TI < 0 || TI >= MaxTanks) return;
    const TTAnkRec& t = State.TankList[static_cast<size_t>(TI)];
    TankSheet->LSettingsMytankVol->setText(volumeText(t.Vol));
    TankSheet->LSettingsMytankWWVol->setText(volumeText(t.WWvol));
    // The main window's caption rounds to whole units in both systems, while the sheet shows
    // gallons with one decimal. A tank named Reef with 500 litres reads "Reef [500 l]".
    LTanknameChoosen->setText(UnitSystem == 2 ? t.name + QStringLiteral(" [") + FormatRealFixed(Liter2Gal(t.Vol), 0) + QStringLiteral(" gal]")
                                              : t.name + QStringLiteral(" [") + FormatRealFixed(t.Vol, 0) + QStringLiteral(" l]"));
}

void TForm1::PaintAddTankButtons(bool TanksSaved) { TankSheet->PanTankdata->setVisible(TanksSaved); }

// An empty name, a missing file and a picture that can't be read all end the same way: the view is
// emptied and hidden, so the picture of the tank before doesn't stay on show.
void TForm1::PaintTankImage(const QString& PicName) {
    TImage* view = TankSheet->ImgEnTankPic;
    const QImage picture = !PicName.isEmpty() && QFileInfo::exists(PicName) ? LoadPicture(PicName) : QImage();
    if (picture.isNull()) {
        view->setPicture(QPixmap());
        view->hide();
        return;
    }
    // Fits the picture into the view without distortion: 800 by 600 in a view of 200 by 100
    // becomes 133 by 100.
    view->setPicture(QPixmap::fromImage(picture.scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    view->show();
}

// --- The tank picture ----------------------------------------------------------------------

void TForm1::ImgTankImageAddClick() {
    const int i = TankSheet->CBoxMyTanks->ItemIndex();
    if (i < 0 || i >= State.TankCount) return;
    TTAnkRec& t = State.TankList[static_cast<size_t>(i)];
    // Each import gets fresh identifiers, which the record takes over only once the file is
    // stored. A cancelled or failed import leaves the tank's present picture as it is.
    const QString picID = CreateGuid(true);
    const QString thumbID = CreateGuid(true);
    const QString file = PicID2Filename(State.DataFolder, t.TankID, picID);
    // Without a usable file path the import counts as failed at once and the user isn't asked for
    // a picture.
    const int result = file.isEmpty() ? static_cast<int>(ImportPicSaveFailed) : ImportPic(file, PictureMaxWidth, ChooseTankPicture);
    if (result == ImportPicCancelled) return;
    if (result != ImportPicStored) {
        MessageDlg(UiText(kRowImportFailed), mtError, mbOK);
        return;
    }
    t.HasChanged = true;
    // Ends a deletion that is still pending; with the mark left on, TankDataNimbo2GUI would hide
    // the new picture.
    t.PicDeleted = false;
    t.PicFileToBeUploaded = true;
    t.pictureID = picID;
    t.thumbID = thumbID;
    PaintTankImage(file);
    Sync->SaveTankData_Nimbo(State, i, true, true, false);
}

void TForm1::ImgTankImageDeleteClick() {
    if (MessageDlg(UiText(kRowDeletePicture), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    const int i = TankSheet->CBoxMyTanks->ItemIndex();
    if (i < 0 || i >= State.TankCount) return;
    TTAnkRec& t = State.TankList[static_cast<size_t>(i)];
    const QString file = PicID2Filename(State.DataFolder, t.TankID, t.pictureID);
    // The local file goes first and regardless of the service, so the picture is gone here even
    // without a connection.
    if (!file.isEmpty() && QFileInfo::exists(file)) QFile::remove(file);
    if (!t.pictureID.isEmpty()) {
        // Until the service copies are gone the identifiers stay, marked for a later deletion.
        t.PicDeleted = true;
        // Asks for the picture's deletion alone; the record itself is sent further down, when it
        // is settled whether its picture identifiers stay.
        if (Sync->SaveTankData_Nimbo(State, i, false, false, true)) {
            t.PicDeleted = false;
            t.pictureID.clear();
            t.thumbID.clear();
        } else {
            // With this mark MyTanksChange passes PicDeleted on again when the user leaves the
            // tank, which repeats the deletion.
            t.HasChanged = true;
        }
    }
    // An upload still open for this picture is dropped, since its file no longer exists.
    t.PicFileToBeUploaded = false;
    Sync->SaveTankData_Nimbo(State, i, true, false, false);
    PaintTankImage(QString());
}

// --- The main menu's tank controls ---------------------------------------------------------

void TForm1::LNoTankYetClick() {
    MenuCommand(Page::Settings, SettingsTab::Tanks, false);
    ImgTankAddClick();
}

void TForm1::ImgTankChangerClick() { ShowModal(*TankQSelectorForm); }

void TForm1::ImgTankOnlyClick() {
    // With fewer than two tanks there is nothing to choose, so the click is ignored.
    if (TankSheet->CBoxMyTanks->count() >= 2) ShowModal(*TankQSelectorForm);
}

void TForm1::SINrOfTanksMainpageClick() { ImgTankOnlyClick(); }

void TForm1::Change2MyTank() {
    // The frame stands 4 pixels outside the panel on each side: a panel at 10, 10 of 300 by 200
    // gives a frame at 6, 6 of 308 by 208. It is computed at each call, as the panel may have
    // moved, and relies on both having the same parent, since Qt's geometry is relative to it.
    BorderChangeTankData->setGeometry(TankSheet->PanTankdata->geometry().adjusted(-4, -4, 4, 4));
    JumpToSettings(SettingsTab::Tanks, {BorderChangeTankData});
}
