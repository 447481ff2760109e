/*
 * Holds the state of the own-salts editor and connects it to the settings, the settings loader and
 * the salting page. The name, the list and the visible controls are in shown_, the four numbers in
 * held_. What the user types stays there until MySaltSave or BtnMySaltsEditClick passes it to the
 * settings model through fieldsOf. After a stored change or a deletion the display is rebuilt from
 * the settings and the salting page is told to repaint.
 */
#include "salt/ui/OwnSaltsModel.h"

#include <algorithm>

#include "core/AppState.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/SaltingCalls.h"
#include "core/ui/UnitSettingsModel.h"
#include "i18n/TextTable.h"
#include "salt/SaltProducts.h"
#include "storage/SettingsModel.h"
#include "storage/SettingsLoader.h"

namespace {
constexpr int kStepOwnSalts = 460;
// The paint stage: the display after the salting page chose its salt (30) and before it shows it
// (32); again, with the list's selection, before the salinities are shown (220).
constexpr int kPaintOwnSalts = 31, kPaintOwnSaltsAgain = 219;
// The number fields' decimals and start values: Ca, KH, Mg, salt factor.
constexpr int kDecimals[] = {0, 1, 0, 3};
// Both arrays follow the order of TField, whose index selects the entry.
constexpr double kStartValues[] = {400, 7.0, 1300, 0.869};
} // namespace

// The registered steps capture this, so the model has to exist for as long as the loader and the
// paint stages can run them.
TOwnSaltsModel::TOwnSaltsModel(TPageContext& ctx, const TUnitSettingsModel& units) : QObject(nullptr), ctx_(ctx) {
    setObjectName(QStringLiteral("OwnSaltsModel"));
    for (size_t i = 0; i < held_.size(); ++i) held_[i].shown = kStartValues[i];
    connect(&units, &TUnitSettingsModel::unitsChanged, this, &TOwnSaltsModel::SEMySaltSalfactChange);

    // The settings loader's steps after reading and at a first start.
    TSettingsLoader& loader = ctx_.Loader;
    loader.AfterReading.add(ReadSteps::OwnSaltList, [this] { CBMysaltsChange(); });
    loader.AfterReading.add(ReadSteps::OwnSaltDisplay, [this] { PaintMySaltDisplay(); });
    loader.AfterReading.add(ReadSteps::OwnSaltFactor, [this] { SEMySaltSalfactChange(); });
    connect(&loader, &TSettingsLoader::ownSaltChosen, this, &TOwnSaltsModel::PaintMysalt);
    loader.FirstStart.add(FirstStartSteps::OwnSaltList, [this] { CBMysaltsChange(); });
    // The settings loader selects the own salt it read; the save keeps the one the list holds.
    ctx_.Loader.ApplySettings.add(kStepOwnSalts, [this](const TSettingsModel& m) {
        // fillList turns a stored index outside the list into -1, no selection.
        fillList(OwnSaltNames(m), m.CBMysalts);
        changed();
    });
    ctx_.Loader.CollectSettings.add(kStepOwnSalts, [this](TSettingsModel& m) { m.CBMysalts = shown_.itemIndex; });
    ctx_.Steps.PaintStage.add(kPaintOwnSalts, [this] { PaintMySaltDisplay(); });
    ctx_.Steps.PaintStage.add(kPaintOwnSaltsAgain, [this] {
        CBMysaltsChange();
        PaintMySaltDisplay();
    });
    PaintMySaltDisplay();
    // Needed when there are no own salts: PaintMySaltDisplay then leaves the fields alone, and the
    // factor line would stay empty.
    SEMySaltSalfactChange();
}

// --- The number fields ----------------------------------------------------------------------------

int TOwnSaltsModel::decimals(TField f) { return kDecimals[index(f)]; }

void TOwnSaltsModel::put(TField f, double v) {
    PutHeld(held_[index(f)], v, decimals(f), [this, f] {
        // Only the salt factor has a text that depends on it.
        if (f == TField::SalFact) SEMySaltSalfactChange();
    });
}

void TOwnSaltsModel::userEdit(TField f, const THeld& now) {
    // Compared before held_ is overwritten. An edit that leaves the shown value the same does not
    // recompute the factor line.
    const bool moved = held_[index(f)].shown != now.shown;
    held_[index(f)] = now;
    if (moved && f == TField::SalFact) SEMySaltSalfactChange();
}

// --- The list -------------------------------------------------------------------------------------

void TOwnSaltsModel::fillList(const QStringList& names, int index) {
    shown_.items = names;
    shown_.itemIndex = index >= 0 && index < names.size() ? index : -1;
}

// Only moves the selection; the editor follows when PaintMysalt is called.
void TOwnSaltsModel::userChoose(int itemIndex) { shown_.itemIndex = itemIndex >= 0 && itemIndex < shown_.items.size() ? itemIndex : -1; }

void TOwnSaltsModel::userName(const QString& name) { shown_.name = name; }

// --- The display ----------------------------------------------------------------------------------

void TOwnSaltsModel::showCountControls() {
    const int n = ctx_.Settings.MySaltCount;
    shown_.count = n;
    // At five salts the limit replaces the add control.
    shown_.limitShown = n >= kMaxOwnSalts;
    shown_.addShown = n < kMaxOwnSalts;
}

// Rebuilds the list from the settings and selects the last salt, so an earlier selection is lost.
// A caller that wants another one has to choose it afterwards, as BTnMySaltsDeleteClick does.
void TOwnSaltsModel::PaintMySaltDisplay() {
    TSettingsModel& m = ctx_.Settings;
    // Corrects a negative count in the settings themselves, not just in the display.
    if (m.MySaltCount < 0) m.MySaltCount = 0;
    const QStringList names = OwnSaltNames(m);
    shown_.editorShown = false;
    if (m.MySaltCount > 0) {
        shown_.listEnabled = true;
        fillList(names, static_cast<int>(names.size()) - 1);
        // Opens the editor again for the selected salt; without own salts it stays closed.
        PaintMysalt();
    } else {
        shown_.listEnabled = false;
        fillList(names, -1);
    }
    showCountControls();
    changed();
}

void TOwnSaltsModel::PaintMysalt() {
    shown_.count = ctx_.Settings.MySaltCount;
    const int i = shown_.itemIndex;
    if (shown_.items.isEmpty() || i < 0) {
        shown_.editorShown = false;
        changed();
        return;
    }
    // The list index is also the place in MySalts, as the names are shown in stored order. The min
    // keeps it inside the array.
    const TSaltRec& s = ctx_.Settings.MySalts[static_cast<size_t>(std::min(i, kMaxOwnSalts - 1))];
    shown_.editorShown = true;
    shown_.name = s.name;
    put(TField::Ca, s.Ca);
    put(TField::KH, s.dKH);
    put(TField::Mg, s.MG);
    put(TField::SalFact, s.SalFact);
    shown_.buttons = TButtons::Showing;
    changed();
}

void TOwnSaltsModel::SEMySaltSalfactChange() {
    const double f = linked(TField::SalFact);
    shown_.factorText = OwnSaltFactorText(f, ctx_.State.Units.System);
    shown_.factorWarning = OwnSaltFactorWarning(f);
    changed();
}

// --- Adding, changing, deleting -------------------------------------------------------------------

void TOwnSaltsModel::ImgAddMySaltsClick() {
    // Only the name is cleared: the number fields keep their last values as a starting point. The
    // list and the add control stay off until the salt is stored or the entry is abandoned.
    shown_.editorShown = true;
    shown_.buttons = TButtons::Adding;
    shown_.listEnabled = false;
    shown_.addShown = false;
    shown_.name.clear();
    changed();
    ctx_.Host.showPage(Page::Settings, SettingsTab::MySalts);
}

// Call this once the settings hold the new salts, since the salting page is told to repaint here.
void TOwnSaltsModel::ownSaltsChanged() {
    shown_.listEnabled = true;
    changed();
    ctx_.Host.saltingPage().PaintSaltCombobox();
    ctx_.Host.saltingPage().UpdateDisplaySalting();
}

namespace {
TOwnSaltFields fieldsOf(const TOwnSaltsModel& m) {
    using F = TOwnSaltsModel::TField;
    TOwnSaltFields f;
    f.name = m.shown().name;
    f.Ca = m.held(F::Ca).shown;
    f.dKH = m.linked(F::KH);
    f.MG = m.held(F::Mg).shown;
    f.SalFact = m.linked(F::SalFact);
    return f;
}
} // namespace

void TOwnSaltsModel::MySaltSave() { stored(AddOwnSalt(ctx_.Settings, fieldsOf(*this))); }

// With no selection the place is -1, and ChangeOwnSalt changes nothing.
void TOwnSaltsModel::BtnMySaltsEditClick() { stored(ChangeOwnSalt(ctx_.Settings, shown_.itemIndex, fieldsOf(*this))); }

// After "Add" or "Save Changes": the reason when nothing was stored, else the display of the own
// salts (the last one selected) with the editor closed.
void TOwnSaltsModel::stored(int refusedRow) {
    if (refusedRow) {
        ShowMessage(UiText(refusedRow));
        // Leaves before the display is touched, so the editor stays open with the entries for
        // correction.
        return;
    }
    PaintMySaltDisplay();
    ownSaltsChanged();
    PaintMysalt();
    // Has to come after PaintMysalt, which opens the editor for the selected salt.
    shown_.editorShown = false;
    changed();
}

void TOwnSaltsModel::BTnMySaltsDeleteClick() {
    if (shown_.items.isEmpty()) return;
    // The returned place already refers to the shortened list.
    const int select = DeleteOwnSalt(ctx_.Settings, shown_.itemIndex);
    ctx_.Host.saltingPage().PaintSaltCombobox();
    PaintMySaltDisplay();
    // Replaces the selection of the last salt made by PaintMySaltDisplay. Deleting place 1 of
    // three returns 0, while the repaint had selected 1.
    if (select >= 0) userChoose(select);
    shown_.listEnabled = !shown_.items.isEmpty();
    shown_.editorShown = false;
    // Shows the neighbour in the editor again; the editor stays closed when no salt remains.
    PaintMysalt();
    ctx_.Host.saltingPage().UpdateDisplaySalting();
}

void TOwnSaltsModel::BtnMySaltsAbortClick() {
    shown_.listEnabled = true;
    shown_.editorShown = false;
    // Brings back the add control that ImgAddMySaltsClick hid. The settings are untouched, and
    // typed numbers stay in held_ until the next salt is painted.
    showCountControls();
    changed();
}
