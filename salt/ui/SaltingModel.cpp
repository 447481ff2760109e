/*
 * Keeps the readings, temperatures, salt choice and input format in step with the selected tank,
 * the saved settings, the targets and the water model. A value enters through put() or userEdit();
 * changed() runs its handler, which converts a reading to psu and has the display brought up to
 * date, and the views follow by signals. Psu is the common measure that the formats are converted
 * to and that CalcInput() hands to the calculator. Since the editors feed one another, equality
 * tests, the shared SalinityEditLock and basisPainting_ stop needless or repeated runs. Loading,
 * copying and painting are registered as numbered steps, whose order matters.
 */
#include "salt/ui/SaltingModel.h"

#include <cmath>
#include <utility>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/HeldValue.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/TanksModel.h"
#include "core/ui/UnitSettingsModel.h"
#include "dosing/Recipes.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "salt/Salinity.h"
#include "salt/ui/BallingSaltChemistry.h"
#include "storage/SettingsModel.h"
#include "tables/SaltTable.h"
#include "tables/CamRecipes.h"
#include "storage/SettingsLoader.h"
#include "core/ui/UnitSettingsCalls.h"

namespace {
// The longest note a measurement record holds.
constexpr int kMaxCommentLength = 255;
// Steps among the copies between a tank and the pages: the input format and tool after the
// unit settings, the readings after the recipe.
constexpr int kStepFormat = 250;
// The readings must come after the format, because the format decides which stored reading is
// taken and how many decimals it has.
constexpr int kStepReadings = 600;
// The paint stage: the salt and the input format before the tank is made current (step 100),
// the stored salt and the salinities after it. The own-salt tab repaints between the choice of
// the salt (30) and its display (32), and before the salinities (220); the alkalinity unit
// follows the input format (41).
constexpr int kPaintSalt = 30, kPaintSaltDisplay = 32, kPaintFormat = 40, kPaintStoredSalt = 180, kPaintSalinities = 220;
constexpr int kStepSettings = 450;

// Rows of the text table for UiText(): the message shown when the chosen data basis is refused,
// and the first part of the salt box's hint.
constexpr int kRowNoManufacturerData = 1499;
constexpr int kRowCreditHint = 1774;
// The caption of the salt box's source line.
constexpr int kRowMeasuredBy = 250;
// The readings start with two decimals, the temperatures and the alkalinity in dKH with one, the
// alkalinity in meq/l with two, the others with none.
constexpr int kStartDecimals[] = {2, 2, 1, 1, 0, 1, 2, 0, 0};
} // namespace

// The signals and steps are wired before the first values are set, so the handlers already work
// while the constructor fills the editors. saltPictures is a function, not a number, so that the
// count is asked for at each display.
TSaltingModel::TSaltingModel(TPageContext& ctx, TTanksModel& tanks, const TUnitSettingsModel& units, const TLanguageApplication& language,
                             std::function<int()> saltPictures)
    : QObject(nullptr), ctx_(ctx), tanks_(tanks), saltPictures_(std::move(saltPictures)) {
    setObjectName(QStringLiteral("SaltingModel"));
    // The decimals are found by position, so the table must keep the order of the editors'
    // indexes.
    for (size_t i = 0; i < held_.size(); ++i) held_[i].decimals = kStartDecimals[i];
    wire(units, language);
    registerSteps();
    PaintSaltCombobox();
    UpdateDisplaySalting();
    PaintSaltCombobox();
    // The start: salinity in psu, and the list on its item 96 until the settings say otherwise.
    setInputFormat(FormatPsu);
    CBoxSalt.setItemIndex(96);
    // The tank's actual Ca, Alk and Mg start where the dosing pages' do.
    put(TEditor::Ca, kStartCaActual);
    // All three alkalinity editors are set from the one dKH value. Their handlers act only for the
    // unit in use, so setting just KH would leave the other two unset in another unit.
    put(TEditor::KH, kStartAlkActual);
    put(TEditor::Alk, dKH2Alkalinity(kStartAlkActual));
    put(TEditor::AlkPPM, dKH2AlkPPM(kStartAlkActual));
    put(TEditor::Mg, kStartMgActual);
}

// --- The editors' values ------------------------------------------------------------------------

double TSaltingModel::linked(TEditor e) const { return HeldLinked(held_[index(e)]); }

// The way in for values set by the program. PutHeld() gets the editor's decimals and the handler
// to run; heldChanged follows whether or not that handler ran, so the views are brought up to date
// in either case.
void TSaltingModel::put(TEditor e, double v) {
    PutHeld(held_[index(e)], v, held_[index(e)].decimals, [this, e] { changed(e); });
    Q_EMIT heldChanged(e);
}

// Lets one editor follow another. An editor whose held value already stands for v is left
// untouched, so its handler does not run and its value is not replaced by a converted one.
void TSaltingModel::mirror(TEditor e, double v) {
    if (!HeldStandsFor(linked(e), v)) put(e, v);
}

// The way in for the user's edits. The view passes the whole held state and it is stored as given,
// without rounding or a range check; the decimals stay as they are. The handler runs even when the
// value equals the last one.
void TSaltingModel::userEdit(TEditor e, double value, bool held, double heldShown, double shown) {
    THeld& h = held_[index(e)];
    h.held = held, h.value = value, h.heldShown = heldShown, h.shown = shown;
    changed(e);
    Q_EMIT heldChanged(e);
}

void TSaltingModel::setDecimals(TEditor e, int decimals) {
    // As a spin box's: the value stays as it is, the editor shows it with the new decimals.
    if (held_[index(e)].decimals == decimals) return;
    held_[index(e)].decimals = decimals;
    // No handler runs, since the number is the same and just its display differs; a change of
    // decimals therefore does not mark the tank as changed.
    Q_EMIT heldChanged(e);
}

// Sends a change to the editor's handler. Ca and Mg have none and go straight to the water model.
// TempF, Alk and AlkPPM are missing from the condition at the end because their handlers mirror
// into TempC or KH, whose own change then comes through here.
void TSaltingModel::changed(TEditor e) {
    switch (e) {
    case TEditor::ActualReading: SETanksActualSalDensChange(); break;
    case TEditor::TargetReading: SETanksTargetSalDensChange(); break;
    case TEditor::TempC: SESWTempChange(); break;
    case TEditor::TempF: SESWTempFChange(); break;
    case TEditor::KH: ESaltActualKHChange(); break;
    case TEditor::Alk: ESaltActualAlkChange(); break;
    case TEditor::AlkPPM: ESaltActualAlkPPMChange(); break;
    default: break;
    }
    // This page's own values keep the tank's actual values in the water model.
    if (e == TEditor::ActualReading || e == TEditor::TempC || e == TEditor::Ca || e == TEditor::KH || e == TEditor::Mg) keepActualValues();
}

// --- The choices ----------------------------------------------------------------------------------

void TSaltingModel::setInputFormat(int format) {
    // As a radio group: a change runs the click; an index that is none chooses nothing.
    if (format < FormatPsu || format > FormatRelDensity) format = -1;
    // Tested after the range check, so that two different invalid numbers both count as -1 and the
    // second one does nothing.
    if (format == inputFormat_) return;
    inputFormat_ = format;
    // The new format is in place before anyone is told: the views move their selection first, and
    // then the click handler brings in the values belonging to the format.
    Q_EMIT inputFormatChanged();
    RGInputFormatSalinityClick();
}

// The bases are 0 and 1, and -1 means that none is chosen. The handler can call back into this
// method with 0; its flag basisPainting_ keeps that from going round again.
void TSaltingModel::setSaltDataBasis(int basis) {
    if (basis < 0 || basis > 1) basis = -1;
    if (basis == dataBasis_) return;
    dataBasis_ = basis;
    Q_EMIT saltDataBasisChanged();
    RGSaltDataDBClick();
}

void TSaltingModel::setAdaptCAM(bool on) {
    // Without this test, painting a tank with the same setting would run the click handler and
    // mark the tank as changed.
    if (on == adaptCAM_) return;
    adaptCAM_ = on;
    Q_EMIT adaptCAMChanged();
    CBSaltAdaptCAMClick();
}

// --- Helpers ------------------------------------------------------------------------------------

TTAnkRec* TSaltingModel::selectedTank() {
    const int i = ctx_.State.SelectedTankIndex;
    // Null when there are no tanks or the index lies outside the fixed list, so a caller has to
    // test the result before using it.
    return ctx_.State.TankCount > 0 && i >= 0 && i < MaxTanks ? &ctx_.State.TankList[static_cast<size_t>(i)] : nullptr;
}

// Borrows the test of the other version. The cast is possible because that one modifies nothing,
// and the result goes out as const again.
const TTAnkRec* TSaltingModel::selectedTank() const { return const_cast<TSaltingModel*>(this)->selectedTank(); }

bool TSaltingModel::hasTanks() const { return ctx_.State.TankCount > 0; }

// Until the main window is ready and a tank is selected, UpdateDisplaySalting() does nothing.
bool TSaltingModel::displays() const { return ctx_.State.MainGuiReady && selectedTank(); }

double TSaltingModel::refTemp() const {
    // The reference temperature in °C: in US units the °F editor is the one the user edits.
    return ctx_.State.Water->RelDensTempCelsius(ctx_.State.Units.System);
}

TOwnSalts TSaltingModel::OwnSalts() const { return ctx_.Settings.OwnSalts(); }
const TSaltRec& TSaltingModel::CurrentSalt() const { return SaltRow(Choice.CurrentSaltNr, OwnSalts()); }
const TTargetValues& TSaltingModel::targets() const { return *ctx_.State.Targets; }

// --- Wiring -------------------------------------------------------------------------------------

void TSaltingModel::wire(const TUnitSettingsModel& units, const TLanguageApplication& language) {
    // The salinity targets of the input format in use; those of another form (their panel hidden
    // on the targets sheet) only keep their own value. The Ca/Alk/Mg targets show in their line.
    connect(ctx_.State.Targets.get(), &TTargetValues::changed, this, [this](TTargetParam p) {
        using P = TTargetParam;
        // The standards of the three formats other than psu have handlers that also report their
        // psu equivalent. A psu standard needs no conversion, and the limits report none, so these
        // share the common handler.
        const struct {
            P param;
            int format;
            void (TSaltingModel::*handler)();
        } targets[] = {
            {P::MyStdSal, FormatPsu, &TSaltingModel::TargetSalDensChange},
            {P::MinSal, FormatPsu, &TSaltingModel::TargetSalDensChange},
            {P::MaxSal, FormatPsu, &TSaltingModel::TargetSalDensChange},
            {P::MyStdDens, FormatDensity, &TSaltingModel::MyStdDensChange},
            {P::MinDens, FormatDensity, &TSaltingModel::TargetSalDensChange},
            {P::MaxDens, FormatDensity, &TSaltingModel::TargetSalDensChange},
            {P::MyStdCond, FormatConductivity, &TSaltingModel::MyStdCondChange},
            {P::MinCond, FormatConductivity, &TSaltingModel::TargetSalDensChange},
            {P::MaxCond, FormatConductivity, &TSaltingModel::TargetSalDensChange},
            {P::MyStdDensRel, FormatRelDensity, &TSaltingModel::MyStdDensRelChange},
            {P::MinDensRel, FormatRelDensity, &TSaltingModel::TargetSalDensChange},
            {P::MaxDensRel, FormatRelDensity, &TSaltingModel::TargetSalDensChange},
        };
        for (const auto& t : targets)
            if (t.param == p && inputFormat() == t.format) (this->*t.handler)();
        // These three do not depend on the input format, so they are handled outside the table.
        if (p == P::MyStdCa || p == P::MyStdKh || p == P::MyStdMg) Q_EMIT camTargetsPainted();
    });

    // What the language bindings run by name, and what the settings loader and the unit settings
    // rerun.
    ctx_.Handlers.setHandler(QStringLiteral("RGInputFormatSalinityClick"), [this] { RGInputFormatSalinityClick(); });
    ctx_.Handlers.setHandler(QStringLiteral("PaintSaltCombobox"), [this] { PaintSaltCombobox(); });
    TSettingsLoader& loader = ctx_.Loader;
    loader.AfterReading.add(ReadSteps::InputFormatSalinity, [this] { RGInputFormatSalinityClick(); });
    loader.AfterReading.add(ReadSteps::TargetSalinity, [this] { TargetSalDensChange(); });
    loader.AfterReading.add(ReadSteps::ActualSalinity, [this] { SETanksActualSalDensChange(); });
    loader.AfterReading.add(ReadSteps::Salt, [this] { CBoxSaltChange(); });
    loader.FirstStart.add(FirstStartSteps::InputFormatSalinity, [this] { RGInputFormatSalinityClick(); });
    loader.FirstStart.add(FirstStartSteps::TargetSalinity, [this] { TargetSalDensChange(); });
    loader.FirstStart.add(FirstStartSteps::ActualSalinity, [this] { SETanksActualSalDensChange(); });
    ctx_.Host.call<IUnitSettings>().steps(TUnitRun::Pass).add(UnitSteps::Pass::SalinityFormat, [this] { RGInputFormatSalinityClick(); });
    // Registered as a function, so the text is made at the time it is asked for, with the targets
    // and units of that moment.
    ctx_.Handlers.setText(QStringLiteral("CAMvalues2Str"), [this] { return camTargetsText(); });

    connect(&units, &TUnitSettingsModel::unitsChanged, this, [this] {
        // The volumes follow the unit system too (the tank sheet has them shown anew).
        UpdateDisplaySalting();
        PaintSalt_CAMAdaption_Elements();
        Q_EMIT camTargetsPainted();
    });
    connect(&language, &TLanguageApplication::applied, this, [this] {
        // The hint sent to the water model is built from translated texts, so a new language needs
        // the display made again as well as the list.
        PaintSaltCombobox();
        UpdateDisplaySalting();
    });
    connect(&tanks_, &TTanksModel::tankVolumesShown, this, &TSaltingModel::PaintTankVolumes);

    // The water model: the reference temperature of the tank sheet, the measurement the entry
    // form takes over.
    TWaterValues* water = ctx_.State.Water.get();
    connect(water, &TWaterValues::relDensTempChanged, this, &TSaltingModel::RelDensTempChanged);
    connect(water, &TWaterValues::actualValuesCopiedIn, this, &TSaltingModel::TakeCopiedActualValues);
    // The connections above catch later changes only; this call brings the model to the volumes as
    // they stand now.
    PaintTankVolumes(VolumesTank(ctx_.State));
}

void TSaltingModel::registerSteps() {
    TPageSteps& s = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepFormat, [this](int TI) {
        if (TI < 0 || !hasTanks()) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        // A format read from a file or the service that is none of the four keeps the current one.
        if (InputFormatSpec(t.UsedMethodSaltMeasurement)) setInputFormat(t.UsedMethodSaltMeasurement);
        // setInputFormat() does nothing when the format stays the same, but another tank still
        // brings other readings, so the handler is run here in any case.
        RGInputFormatSalinityClick();
        SaltToolID = t.UsedToolSaltMeasurement;
        ctx_.State.Water->setSaltToolID(SaltToolID);
    });
    copies.TankDataNimbo2GUI.add(kStepReadings, [this](int TI) {
        if (TI >= 0 && hasTanks()) paintTank(TI);
    });
    copies.GUI2TankDataNimbo.add(kStepFormat, [this](int TI) {
        // TI is used as an index without a test, so it must name a tank in the list.
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.UsedMethodSaltMeasurement = inputFormat();
        t.UsedToolSaltMeasurement = SaltToolID;
    });
    copies.GUI2TankDataNimbo.add(kStepReadings, [this](int TI) { takeTank(TI); });

    // A salt's number and its position in the list are different counts. The translation takes the
    // own salts as they are now, since these are part of the list.
    s.PaintStage.add(kPaintSalt, [this] { CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(Choice.CurrentSaltNr, OwnSalts())); });
    s.PaintStage.add(kPaintSaltDisplay, [this] { UpdateDisplaySalting(); });
    s.PaintStage.add(kPaintFormat, [this] {
        // The format's handler changes several values in turn; the flag tells the charts to wait
        // until it is through.
        ctx_.State.ChartPaintSuspended = true;
        RGInputFormatSalinityClick();
        ctx_.State.ChartPaintSuspended = false;
    });
    s.PaintStage.add(kPaintStoredSalt, [this] {
        // With no tank selected at the start and no salt stored, row 48 is taken. If a tank was
        // selected, a negative number may remain, which saltBoxName() treats as row 0.
        if (ctx_.State.SelectedTankAtStart < 0 && Choice.CurrentSaltNr < 0) Choice.CurrentSaltNr = 48;
        // CBoxSaltChange() reads the salt back from the list, so the item has to stand on the
        // stored salt before it is called.
        CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(Choice.CurrentSaltNr, OwnSalts()));
        CBoxSaltChange();
    });
    s.PaintStage.add(kPaintSalinities, [this] {
        UpdateDisplaySalting();
        SETanksTargetSalDensChange();
    });

    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        // The readings are saved in all four forms, not just the one in use, so that ApplySettings
        // can choose the pair that fits the saved format.
        m.SaltTargetDensity = Values.TargetDensity, m.SaltActualDensity = Values.ActualDensity;
        m.SaltTargetPsu = Values.TargetSalinityPsu, m.SaltActualPsu = Values.ActualSalinityPsu;
        m.SaltTargetCond = Values.TargetConductivity, m.SaltActualCond = Values.ActualConductivity;
        m.SaltTargetRelDensity = Values.TargetRelDensity, m.SaltActualRelDensity = Values.ActualRelDensity;
        m.SESWTemp = linked(TEditor::TempC);
        m.SESWTempF = linked(TEditor::TempF);
        m.RGInputFormatSalinity = inputFormat();
        m.CurrentSaltNr = Choice.CurrentSaltNr;
        m.CBoxSalt = CBoxSalt.ItemIndex();
        // Ca and Mg are taken as the editor shows them. KH and the temperatures have editors in
        // other units that follow them, so they are taken through linked().
        m.ESaltActualCa = held(TEditor::Ca).shown;
        m.ESaltActualKH = linked(TEditor::KH);
        m.ESaltActualMg = held(TEditor::Mg).shown;
        m.CBSaltAdaptCAM = adaptCAM();
        m.RGSaltDataDB = saltDataBasis();
        m.SaveSaltingDocu = SaltingSaveAsDocu;
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // The temperatures come before the readings, because converting a reading to psu uses
        // them.
        put(TEditor::TempC, m.SESWTemp);
        put(TEditor::TempF, m.SESWTempF);
        if (InputFormatSpec(m.RGInputFormatSalinity)) setInputFormat(m.RGInputFormatSalinity);
        // The readings in the format read, which the tank slots take from the editors (a file
        // without tank blocks gives every tank these); the values themselves come after the
        // format's handler, which derives them from the editors, so that they are the file's.
        {
            // exchange() sets the lock and remembers its former state, so a lock already held by a
            // caller survives this block. While it is set, the reading editors' handlers return at
            // once and convert nothing.
            const bool wasLocked = std::exchange(ctx_.State.SalinityEditLock, true);
            // The four values stand in the order of the format numbers, because the format is the
            // index below.
            const double target[4] = {m.SaltTargetPsu, m.SaltTargetDensity, m.SaltTargetCond, m.SaltTargetRelDensity};
            const double actual[4] = {m.SaltActualPsu, m.SaltActualDensity, m.SaltActualCond, m.SaltActualRelDensity};
            // The test also guards the index: without a chosen format f is -1.
            if (const int f = inputFormat(); InputFormatSpec(f)) {
                put(TEditor::TargetReading, StoredOrStandard(f, target[f]));
                put(TEditor::ActualReading, StoredOrStandard(f, actual[f]));
            }
            ctx_.State.SalinityEditLock = wasLocked;
        }
        Values.TargetDensity = m.SaltTargetDensity, Values.ActualDensity = m.SaltActualDensity;
        Values.TargetSalinityPsu = m.SaltTargetPsu, Values.ActualSalinityPsu = m.SaltActualPsu;
        Values.TargetConductivity = m.SaltTargetCond, Values.ActualConductivity = m.SaltActualCond;
        Values.TargetRelDensity = m.SaltTargetRelDensity, Values.ActualRelDensity = m.SaltActualRelDensity;
        Choice.CurrentSaltNr = m.CurrentSaltNr;
        // The salt list with the own salts read; its item is applied after the last line.
        PaintSaltCombobox();
        // The list may be shorter than when the item was saved, for example with fewer own salts:
        // item 100 in a list of 98 becomes item 0.
        CBoxSalt.setItemIndex(m.CBoxSalt >= 0 && m.CBoxSalt < CBoxSalt.count() ? m.CBoxSalt : 0);
        put(TEditor::Ca, m.ESaltActualCa);
        put(TEditor::KH, m.ESaltActualKH);
        put(TEditor::Mg, m.ESaltActualMg);
        setAdaptCAM(m.CBSaltAdaptCAM);
        // Other numbers leave the basis as it is; passed on, they would turn it into -1.
        if (m.RGSaltDataDB == 0 || m.RGSaltDataDB == 1) setSaltDataBasis(m.RGSaltDataDB);
        SaltingSaveAsDocu = m.SaveSaltingDocu;
    });
}

// --- The tank's copies --------------------------------------------------------------------------

void TSaltingModel::paintTank(int TI) {
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    // The temperatures go in before the readings, whose handlers use them for the conversion to
    // psu.
    put(TEditor::TempF, t.tempF);
    put(TEditor::TempC, t.temp);
    setAdaptCAM(t.wasserwechselMitCaAlkMG);
    const int f = inputFormat();
    if (InputFormatSpec(f)) {
        put(TEditor::ActualReading, StoredOrStandard(f, StoredActualReading(t, f)));
        put(TEditor::TargetReading, StoredOrStandard(f, StoredTargetReading(t, f)));
    }
    // The psu values follow the readings painted, whether their editors changed or not.
    TargetSalDensChangeTankOnly();
    // Neither this nor the call before it tests the edit lock, so the psu values are set even
    // while a caller holds it.
    ActualSalDensChange();
}

void TSaltingModel::takeTank(int TI) {
    TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    t.tempF = linked(TEditor::TempF);
    t.temp = linked(TEditor::TempC);
    t.wasserwechselMitCaAlkMG = adaptCAM();
    // The targets are not taken from this page: the targets sheet holds them.
    StoreActualReading(t, inputFormat(), linked(TEditor::ActualReading));
}

// --- Readings and targets -----------------------------------------------------------------------

void TSaltingModel::SETanksActualSalDensChange() {
    // Under the lock, values are being loaded and not edited: there is no conversion and no change
    // mark. The code that holds the lock has to see to the psu value itself.
    if (ctx_.State.SalinityEditLock) return;
    MarkCurrentTankChanged(ctx_);
    ActualSalDensChange();
}

void TSaltingModel::ActualSalDensChange() {
    const int f = inputFormat();
    const double R = linked(TEditor::ActualReading);
    // Psu has no case here because its value is set below with the converted ones.
    switch (f) {
    case FormatDensity: Values.ActualDensity = R; break;
    case FormatConductivity: Values.ActualConductivity = R; break;
    case FormatRelDensity: Values.ActualRelDensity = R; break;
    default: break;
    }
    // An actual reading depends on the temperature of the sample as well as on the reference
    // temperature and the pressure. Without a format the last psu value stays.
    if (InputFormatSpec(f)) Values.ActualSalinityPsu = ReadingToPsu(f, R, linked(TEditor::TempC), refTemp(), ctx_.State.MeasurementPressure);
    UpdateDisplaySalting();
}

void TSaltingModel::SETanksTargetSalDensChange() {
    if (ctx_.State.SalinityEditLock) return;
    MarkCurrentTankChanged(ctx_);
    TargetSalDensChangeTankOnly();
}

void TSaltingModel::TargetSalDensChangeTankOnly() {
    // A target is converted without a sample temperature; only the reference temperature and the
    // pressure go in.
    const int f = inputFormat();
    if (InputFormatSpec(f))
        Values.TargetSalinityPsu = TargetReadingToPsu(f, linked(TEditor::TargetReading), refTemp(), ctx_.State.MeasurementPressure);
    UpdateDisplaySalting();
}

void TSaltingModel::TargetSalDensChange() {
    if (ctx_.State.SalinityEditLock) return;
    const int f = inputFormat();
    using P = TTargetParam;
    // One row for each format in the order of the format numbers, holding the standard, the lower
    // and the upper limit. The format is the row index, so it is tested before the table is used.
    static const P editors[4][3] = {{P::MyStdSal, P::MinSal, P::MaxSal},
                                    {P::MyStdDens, P::MinDens, P::MaxDens},
                                    {P::MyStdCond, P::MinCond, P::MaxCond},
                                    {P::MyStdDensRel, P::MinDensRel, P::MaxDensRel}};
    if (!InputFormatSpec(f)) return;
    const TTargetValues& v = targets();
    // The targets sheet is the source here. One conversion gives the psu value and the reading for
    // this page, which then go to Values, to the selected tank and to the editor.
    const TSalinityTargets t = SalinityTargetsFromEditors(f, v.value(editors[f][0]), v.value(editors[f][1]), v.value(editors[f][2]),
                                                          refTemp(), ctx_.State.MeasurementPressure);
    Values.TargetSalinityPsu = t.psu;
    switch (f) {
    case FormatDensity: Values.TargetDensity = t.pageReading; break;
    case FormatConductivity: Values.TargetConductivity = t.pageReading; break;
    case FormatRelDensity: Values.TargetRelDensity = t.pageReading; break;
    default: break;
    }
    if (TTAnkRec* k = selectedTank()) StoreSalinityTargets(t, *k);
    // When the reading differs, this runs the editor's handler, which marks the tank as changed
    // and derives the psu value again from the reading.
    put(TEditor::TargetReading, t.pageReading);
    UpdateDisplaySalting();
}

void TSaltingModel::paintTargetPsu(int format, TTargetParam target) {
    // Reached even under the edit lock: TargetSalDensChange() returns early then, but the handlers
    // below still make this call, so the targets sheet gets its psu value.
    ctx_.State.Targets->tellTargetPsu(format, TargetReadingToPsu(format, targets().value(target), refTemp(), ctx_.State.MeasurementPressure));
}

void TSaltingModel::MyStdDensChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatDensity, TTargetParam::MyStdDens);
}

void TSaltingModel::MyStdCondChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatConductivity, TTargetParam::MyStdCond);
}

void TSaltingModel::MyStdDensRelChange() {
    TargetSalDensChange();
    paintTargetPsu(FormatRelDensity, TTargetParam::MyStdDensRel);
}

// Each temperature editor acts only in its own unit system; the other follows it.
void TSaltingModel::SESWTempChange() {
    if (ctx_.State.Units.System != 1) return;
    SETanksActualSalDensChange();
    mirror(TEditor::TempF, Celsius2Fahrenheit(linked(TEditor::TempC)));
    // SETanksActualSalDensChange() marks the tank too, but under the edit lock it returns before
    // doing so; this call marks it in either case.
    MarkCurrentTankChanged(ctx_);
}

void TSaltingModel::SESWTempFChange() {
    if (ctx_.State.Units.System != 2) return;
    // The °C value must be set before the reading is converted, because the conversion takes
    // TempC: 77 °F first becomes 25 °C. In the handler for °C that value is already the new one,
    // so there the conversion can come first.
    mirror(TEditor::TempC, Fahrenheit2Celsius(linked(TEditor::TempF)));
    SETanksActualSalDensChange();
    MarkCurrentTankChanged(ctx_);
}

void TSaltingModel::RelDensTempChanged() {
    if (inputFormat() != FormatRelDensity) return;
    Q_EMIT relDensityCaptionsPainted();
    // A relative density means another salinity at another reference temperature.
    ActualSalDensChange();
    TargetSalDensChangeTankOnly();
}

// Takes over what the tool chooser returned, with the temperature in °C. The three parts are
// compared one by one, so an unchanged choice leaves the tank unmarked, and the result tells
// whether anything changed.
bool TSaltingModel::takeMeasurementChoice(int format, int tool, double celsius) {
    bool changed = false;
    if (format != inputFormat()) {
        setInputFormat(format);
        changed = true;
    }
    if (tool != SaltToolID) {
        SaltToolID = tool;
        ctx_.State.Water->setSaltToolID(SaltToolID);
        changed = true;
    }
    TWaterValues& water = *ctx_.State.Water;
    // The tolerance absorbs rounding from conversions: 24.999999999999 against 25 is no change.
    if (std::abs(celsius - water.RelDensTemp()) > 1e-9) {
        // The tank sheet shows the model's temperature in its editors; this model follows it.
        water.setRelDensTemp(celsius, Celsius2Fahrenheit(celsius));
        RelDensTempChanged();
        changed = true;
    }
    if (changed) MarkCurrentTankChanged(ctx_);
    return changed;
}

// --- The input format ---------------------------------------------------------------------------

void TSaltingModel::RGInputFormatSalinityClick() {
    ctx_.State.Water->setSalinityInputFormat(inputFormat());
    const bool wasLocked = ctx_.State.SalinityEditLock;
    // Loading the readings of the new format would otherwise run the editors' handlers as if the
    // user had typed them. The former state is put back afterwards, not simply false, because this
    // method is also reached while a caller holds the lock.
    ctx_.State.SalinityEditLock = true;
    ChangeInputFormatSalinity();
    ctx_.State.SalinityEditLock = wasLocked;
    // Marking and signalling wait until the lock is back in its former state. Without tanks there
    // is nothing to mark, and the signal is not sent.
    if (hasTanks()) {
        MarkCurrentTankChanged(ctx_);
        Q_EMIT salinityFormatChosen();
    }
}

void TSaltingModel::ChangeInputFormatSalinity() {
    const int f = inputFormat();
    const TInputFormatSpec* spec = InputFormatSpec(f);
    // With no format chosen the views are still told, so that they can show it, while the readings
    // and their psu values stay.
    if (!spec) {
        Q_EMIT inputFormatShown();
        return;
    }
    // The decimals come first because put() works with the editor's own: a density of 1.0232 would
    // otherwise be put in with the two decimals of a psu reading.
    for (TEditor e : {TEditor::ActualReading, TEditor::TargetReading}) setDecimals(e, spec->decimals);
    if (const TTAnkRec* t = selectedTank()) {
        // The reading is looked up in the tank under the new format; the one shown before is not
        // converted.
        put(TEditor::ActualReading, StoredOrStandard(f, StoredActualReading(*t, f)));
        put(TEditor::TargetReading, StoredOrStandard(f, StoredTargetReading(*t, f)));
    }
    // This signal goes out with the new readings but before the psu value is derived;
    // salinityFormatShown at the end comes after it, for receivers that need both.
    Q_EMIT inputFormatShown();
    TargetSalDensChange();
    ActualSalDensChange();
    Q_EMIT salinityFormatShown();
}

// --- The display --------------------------------------------------------------------------------

QString TSaltingModel::saltBoxName() const {
    return SaltBoxName(SaltRowName(Choice.CurrentSaltNr < 0 ? 0 : Choice.CurrentSaltNr, OwnSalts()));
}

QString TSaltingModel::saltBoxHint() const {
    return UiText(kRowCreditHint) + QLatin1Char('|') + UiText(kRowMeasuredBy) + QStringLiteral(": ") + CurrentSalt().DataSrc();
}

void TSaltingModel::UpdateDisplaySalting() {
    if (!displays()) return;
    Q_EMIT displayPainted();
    // A salt without manufacturer data can only use basis 0. Setting it runs the click handler
    // just when the basis differs, so the next line runs it for the other case.
    if (!Choice.SaltManufacturerDataAvailable && saltDataBasis() != 0) setSaltDataBasis(0);
    RGSaltDataDBClick();
    const TSaltRec& salt = CurrentSalt();
    // The user's own salts share one picture, and a negative number takes the first.
    const int picture = salt.MySalt ? kFirstOwnSaltRow : std::max(0, Choice.CurrentSaltNr);
    // A number past the end of the picture list keeps the picture shown before.
    if (picture < saltPictures_()) ShownSaltPicture = picture;
    // The salt box, here and on the assistant's page.
    ctx_.State.Water->setShownSalt(saltBoxName(), saltBoxHint(), ShownSaltPicture);
    PaintSalt_CAMAdaption_Elements();
}

// --- The salt product ---------------------------------------------------------------------------

void TSaltingModel::PaintSaltCombobox() { CBoxSalt.Refill(OwnSalts()); }

void TSaltingModel::CBoxSaltChange() {
    const TOwnSalts own = OwnSalts();
    const int row = CBoxSalt.ExtractSaltNr(CBoxSalt.ItemIndex(), own);
    // Going from the item to the row and back puts the selection on the entry that stands for the
    // row, which need not be the one picked.
    CBoxSalt.setItemIndex(CBoxSalt.SaltNr2ItemIndex(row, own));
    ChooseSaltRow(Choice, row, SaltRow(row, own));
    NewSaltMixtureShown = SaltRow(row, own).OutdatedSaltmix;
    // Called directly because UpdateDisplaySalting() returns early without a selected tank, and
    // the basis has to follow the salt even then.
    RGSaltDataDBClick();
    UpdateDisplaySalting();
    tanks_.ShowTankVolumes();
}

void TSaltingModel::RGSaltDataDBClick() {
    // Setting the basis to 0 below calls this method again, and so may a receiver of basisPainted.
    // Such an inner call ends here.
    if (basisPainting_) return;
    basisPainting_ = true;
    const TSaltBasisDisplay d =
        SaltBasisDisplay(CurrentSalt(), Choice.SaltManufacturerDataAvailable, saltDataBasis(), Values.TargetSalinityPsu, ctx_.State.Units);
    if (d.refused) {
        // The inner call to this handler returns at the flag, so the hint and values below still
        // come from d.
        setSaltDataBasis(0);
        ShowMessage(UiText(kRowNoManufacturerData));
    }
    basisShown_.hint = UiText(d.hintRow);
    // If there is nothing to paint, the headers and values shown before stay and just the hint is
    // renewed. The density flag set here is later passed on by CalcInput().
    if (d.painted) {
        basisShown_.painted = true;
        basisShown_.header348 = d.header348, basisShown_.values348 = d.values348;
        basisShown_.headerTarget = d.headerTarget, basisShown_.valuesTarget = d.valuesTarget;
        Choice.SaltBulkDensityKnown = d.bulkDensityKnown;
    }
    Q_EMIT basisPainted();
    basisPainting_ = false;
}

void TSaltingModel::chooseSaltItem(int item) {
    // A pick: the choice, the settings written and the tanks handed to the service.
    CBoxSalt.setItemIndex(item);
    CBoxSaltChange();
    // The settings are written after the choice is complete, so that they hold the new salt.
    ctx_.Host.tanksTab().SaveIniAndSychronize_tanks_2Nimbo(false);
    if (ctx_.Services.PaintConnectionStatus) ctx_.Services.PaintConnectionStatus();
}

void TSaltingModel::PicSalzTypClick() {
    // The opener is set from outside and may be missing; the click then does nothing. The next two
    // methods work the same way.
    if (OpenProductChooser) OpenProductChooser();
}

void TSaltingModel::ChooseMeasurementTool() {
    if (OpenToolChooser) OpenToolChooser();
}

void TSaltingModel::ShowSaltDisclaimerClick() {
    if (OpenSaltDisclaimer) OpenSaltDisclaimer();
}

// --- Ca/Alk/Mg ----------------------------------------------------------------------------------

const TCAM_Recipe& TSaltingModel::recipeInUse() const {
    const int nr = ctx_.State.CurrentCamRecipeNr;
    // Number 0 is the user's own recipe and is not looked up in the table. A number outside the
    // table falls back to the table's entry 0.
    if (nr == 0) return ctx_.Settings.OwnRecipe;
    return CamRecipes[static_cast<size_t>(nr >= 0 && nr < kCamRecipeCount ? nr : 0)];
}

QString TSaltingModel::camTargetsText() const {
    const TTargetValues& t = targets();
    return CAMvalues2Str(t.value(TTargetParam::MyStdCa), t.value(TTargetParam::MyStdKh), t.value(TTargetParam::MyStdMg), ctx_.State.Units);
}

void TSaltingModel::PaintSalt_CAMAdaption_Elements() { Q_EMIT camElementsPainted(); }

void TSaltingModel::CBSaltAdaptCAMClick() {
    PaintSalt_CAMAdaption_Elements();
    if (hasTanks()) MarkCurrentTankChanged(ctx_);
}

// The shown alkalinity field sets the other two, through dKH.
void TSaltingModel::ESaltActualKHChange() {
    if (ctx_.State.Units.Alkalinity != 1) return;
    const double dkh = linked(TEditor::KH);
    mirror(TEditor::Alk, dKH2Alkalinity(dkh));
    mirror(TEditor::AlkPPM, dKH2AlkPPM(dkh));
}

void TSaltingModel::ESaltActualAlkChange() {
    // This test ends the chain: when the ppm editor mirrors into this one, the unit is 3 and
    // nothing more happens. The other two handlers stop in the same way.
    if (ctx_.State.Units.Alkalinity != 2) return;
    mirror(TEditor::KH, Alkalinity2dKH(linked(TEditor::Alk)));
    // Taken from the held KH and not from Alk directly, so that the ppm value agrees with the dKH
    // value the calculator gets.
    mirror(TEditor::AlkPPM, dKH2AlkPPM(linked(TEditor::KH)));
}

void TSaltingModel::ESaltActualAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity != 3) return;
    mirror(TEditor::KH, AlkPPM2dKH(linked(TEditor::AlkPPM)));
    mirror(TEditor::Alk, dKH2Alkalinity(linked(TEditor::KH)));
}

// --- The calculator -----------------------------------------------------------------------------

TSaltCalcInput TSaltingModel::CalcInput(int mode, const QString& formatName) const {
    TSaltCalcInput in;
    in.mode = mode;
    in.salt = CurrentSalt();
    in.saltEntry = CBoxSalt.itemText(CBoxSalt.ItemIndex());
    in.dataBasis = saltDataBasis();
    in.saltType = Choice.CurrentSaltType;
    // RGSaltDataDBClick() sets this flag, so the basis must have been worked out for the current
    // salt before the input is built.
    in.bulkDensityKnown = Choice.SaltBulkDensityKnown;
    in.targetPsu = Values.TargetSalinityPsu;
    in.actualPsu = Values.ActualSalinityPsu;
    in.targetReading = linked(TEditor::TargetReading);
    in.actualReadingText = FormatRealGeneral(linked(TEditor::ActualReading));
    in.formatName = formatName;
    // Without a selected tank the two volumes keep the values a new input starts with.
    if (const TTAnkRec* t = selectedTank()) {
        in.V = t->Vol;
        in.W = t->WWvol;
    }
    // Ca and Mg go in as shown; KH goes through linked() because it may follow an editor in
    // another unit.
    in.tankCa = held(TEditor::Ca).shown;
    in.tankKH = linked(TEditor::KH);
    in.tankMg = held(TEditor::Mg).shown;
    in.targetCa = targets().value(TTargetParam::MyStdCa);
    in.targetKH = targets().value(TTargetParam::MyStdKh);
    in.targetMg = targets().value(TTargetParam::MyStdMg);
    const TWaterValues& water = *ctx_.State.Water;
    in.tapWater = water.TapWaterUsed();
    in.tapCa = water.TapwaterCa();
    in.tapKH = water.TapwaterKH();
    in.tapMg = water.TapwaterMg();
    in.adaptCAM = adaptCAM();
    // The recipe in use, and the dry-salt settings of the recipe settings, which show the recipe's own.
    const TCAM_Recipe& r = recipeInUse();
    const TRecipeSaltValues& salts = ctx_.State.Recipe->salts();
    in.recipe.AllowDryDosage = r.AllowDryDosage;
    in.recipe.DefAlkCalcModell = r.DefAlkCalcModell;
    in.recipe.Prod_TxtShort_Ca = r.Prod_TxtShort_Ca;
    in.recipe.Prod_TxtShort_Alk = r.Prod_TxtShort_Alk;
    in.recipe.Prod_TxtShort_Mg = r.Prod_TxtShort_Mg;
    in.recipe.WaterContentCaCl2 = salts.WaterCaCl2;
    in.recipe.WaterContentMgCl2 = salts.WaterMgCl2;
    in.recipe.WaterContentMgSO4 = salts.WaterMgSO4;
    in.recipe.PurityCaDry = salts.PurityCaDry;
    in.recipe.PurityAlkDry = salts.PurityAlkDry;
    in.recipe.PurityMgDry = salts.PurityMgDry;
    in.recipe.AlkRatio1 = salts.AlkRatio1;
    in.recipe.MgRatio1 = salts.MgRatio1;
    // Static because the input carries just the address, which must stay valid after this method
    // has returned. One object serves all calls.
    static const TBallingSaltChemistry chemistry;
    in.chemistry = &chemistry;
    in.units = ctx_.State.Units;
    return in;
}

void TSaltingModel::CopySaltingResults(const TSaltCalcResult& r) {
    if (r.copySalinity) {
        // The reading keeps the decimals of its format: a density of 1.0232 stays 1.0232.
        put(TEditor::ActualReading, RoundFloat(r.resultSalinity, ReadingDecimals(inputFormat())));
        // The result is taken to hold at the target temperature, so both temperature editors move
        // there with it; a density would otherwise be converted at the old temperature.
        put(TEditor::TempC, kTargetTemperature);
        put(TEditor::TempF, Celsius2Fahrenheit(kTargetTemperature));
        // The reading was put in before the temperatures, so its psu value may still rest on the
        // old ones. This derives it from the final state.
        ActualSalDensChange();
        MarkCurrentTankChanged(ctx_);
    }
    if (r.copyCAM) {
        put(TEditor::Ca, r.resultCa);
        put(TEditor::KH, r.resultKH);
        put(TEditor::Alk, dKH2Alkalinity(r.resultKH));
        put(TEditor::AlkPPM, dKH2AlkPPM(r.resultKH));
        put(TEditor::Mg, r.resultMg);
    }
}

void TSaltingModel::CopyEntryValues(double reading, double tempC, double Ca, double dKH, double Mg) {
    // In psu the entry's temperature is not taken over, and the editors keep theirs.
    if (inputFormat() != FormatPsu) {
        // Both temperatures, so that the one of the other unit system is not left stale.
        put(TEditor::TempC, tempC);
        put(TEditor::TempF, Celsius2Fahrenheit(tempC));
    }
    put(TEditor::ActualReading, reading);
    // put() runs the handler for a changed reading; the direct call marks the tank and derives the
    // psu value also when the reading is the same as before.
    SETanksActualSalDensChange();
    put(TEditor::Ca, Ca);
    put(TEditor::KH, dKH);
    put(TEditor::Alk, dKH2Alkalinity(dKH));
    put(TEditor::AlkPPM, dKH2AlkPPM(dKH));
    put(TEditor::Mg, Mg);
}

void TSaltingModel::TakeCopiedActualValues() {
    // As the user would type them: each editor's handler runs when its value changes.
    const TActualWaterValues v = ctx_.State.Water->ActualValues();
    // The values were fetched once beforehand because a changed editor writes the whole set back
    // to the water model. After this line, the model can hold the new reading beside the old Ca.
    put(TEditor::ActualReading, v.Reading);
    put(TEditor::Ca, v.Ca);
    put(TEditor::KH, v.KH);
    put(TEditor::Mg, v.Mg);
    if (inputFormat() != FormatPsu) put(TEditor::TempC, v.TempC);
    // Sent once more at the end, so that the water model has the full set even if none of the
    // editors changed.
    keepActualValues();
}

void TSaltingModel::keepActualValues() {
    // The values are matched by position: reading, °C, Ca, dKH, Mg. They go out in these units
    // whatever units are shown.
    ctx_.State.Water->keepActualValues({linked(TEditor::ActualReading), linked(TEditor::TempC), linked(TEditor::Ca), linked(TEditor::KH),
                                        linked(TEditor::Mg)});
}

void TSaltingModel::PaintTankVolumes(int TI) {
    if (TI == -1) NoTankVolumesShown = true;
    // The views are told before the index is tested, so they also hear of -1, when no tank's
    // volumes are shown. The display below needs a real tank.
    Q_EMIT tankVolumesPainted(TI);
    if (TI < 0 || TI >= MaxTanks) return;
    UpdateDisplaySalting();
}

// A note over the limit loses its end without a message: of 300 characters the first 255 are kept.
// If the journal's service is not connected, nothing is saved.
void TSaltingModel::SaveSaltingDocumentation(const QString& text) {
    // The journal appends the note, saves and uploads the log and shows it.
    if (ctx_.Services.AppendCommentMeasurement) ctx_.Services.AppendCommentMeasurement(text.left(kMaxCommentLength), false);
}
