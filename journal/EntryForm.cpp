/*
 * Moves measurement values between stored records, the entry form's state and the measurement
 * list, and judges them against limits on the way. PrepareNewEntry or PrepareEditEntry fills a
 * TEntryFormState, and the Tag they leave decides whether SaveEntryForm adds a record or updates
 * one. While in the form, values are in the units the editors show: loading multiplies by
 * WPDisplayFactor, and storing the defaults divides by it again. Alkalinity, temperature and
 * evaporated water also have twin fields, which the Mirror functions keep in step. Salinity is
 * held as a raw reading, which has a meaning only together with SalinityState.
 */
#include "journal/EntryForm.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "dosing/RefSolutions.h"
#include "i18n/TextTable.h"
#include "journal/Measurements.h"
#include "salt/Salinity.h"

namespace {
constexpr int kRowCorrectionHint = 1292;
constexpr int kRowNothingToSaveNew = 798;
constexpr int kRowNothingToSaveEdit = 799;
constexpr int kRowNoValueTicked = 4403;
constexpr int kRowNoValueTickedEdit = 4404;
constexpr double kRedoxLow = 250, kRedoxHigh = 450;
constexpr double kDefaultDKH = 8, kDefaultCelsius = 25, kDefaultFahrenheit = 77;

// A row's position is the gauge number EntryGaugeOfSlot returns, so slot 7 gives 2; moving a row
// renumbers the gauges for the callers.
const std::array<TEntryGauge, 13> kGauges = {{
    {1, "CH_N2", "PointSeries6"},
    {2, "CH_N3", "PointSeries7"},
    {7, "CH_Ammo", "PointSeries8"},
    {5, "CH_PO4", "PointSeries9"},
    {4, "CH_Ca", "PointSeries10"},
    {6, "CH_Alk", "PointSeries11"},
    {3, "CH_Mg", "PointSeries12"},
    {8, "CH_pH", "PointSeries13"},
    {9, "CH_Si", "PointSeries15"},
    {10, "CH_Si2", "PointSeries16"},
    {11, "CH_Stro", "PointSeries17"},
    {14, "CH_K", "PointSeries5"},
    {12, "CH_Sal", "PointSeries18"},
}};

// The order of the correction list, with the names it lists.
constexpr std::pair<int, const char*> kCorrectionOrder[] = {{2, "N3"}, {5, "PO4"}, {4, "Ca"}, {6, "dKH"}, {3, "Mg"}, {14, "K"}, {11, "Stro"}};

TWPEntry entryOf(const TEntryFormState& s, const TEntrySaveInputs& in) {
    TWPEntry e;
    e.LocalDateTime = s.LocalDate;
    e.SaveValues = s.SaveWP;
    e.SaveComment = s.SaveComment;
    // 0 saves both parts, 1 the values alone, 2 the comment alone. With both boxes off this would
    // also give 2, but SaveEntryForm returns before calling here in that case.
    e.Mode = s.SaveWP && s.SaveComment ? 0 : s.SaveWP ? 1 : 2;
    e.Comment = s.Comment;
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        e.Value[static_cast<size_t>(slot)] = s.Value[static_cast<size_t>(slot)];
        e.Checked[static_cast<size_t>(slot)] = s.Checked[static_cast<size_t>(slot)];
    }
    e.AlkalinityUnit = in.AlkalinityUnit;
    e.AlkalinityShown = EntryAlkalinityShown(s, in.AlkalinityUnit);
    e.SalinityInputFormat = in.InputFormat;
    e.SalinityReading = s.Value[kSlotSalinity];
    // Taken as it stands: neither CopyWP2Form nor the Prepare functions fill SalinityPsu, so the
    // caller has to set it from EntrySalinityPsu before saving.
    e.SalinityPsu = s.SalinityPsu;
    e.Calibration = in.Calibration;
    e.ApplyCorrections = true;
    return e;
}

// Why the form has nothing to save, in the one message for a new entry and an edit. With "Save
// water values" ticked and no value, ticking the box again would not help, ticking a value or
// writing a comment does: the message says so and the box stays ticked. With both boxes unticked,
// the message names the two boxes.
QString nothingToSaveMessage(const TEntryFormState& s, bool valuesWanted, const TEntrySaveInputs& in) {
    if (valuesWanted) return UiText(s.isNew() ? kRowNoValueTicked : kRowNoValueTickedEdit);
    return UiText(s.isNew() ? kRowNothingToSaveNew : kRowNothingToSaveEdit) + QStringLiteral("\r\n- ") + in.SaveWPCaption +
           QStringLiteral("\r\n- ") + in.SaveCommentCaption;
}
} // namespace

// The states and the readings are numbered differently: state 0 is psu, yet ReadingPsu is 2. A
// state must therefore pass through here before it indexes EntrySalinityReadings.
TEntryReading EntryReadingOfState(int salinityState) {
    switch (salinityState) {
    case 1: return ReadingDensity;
    case 2: return ReadingRelDensity;
    case 3: return ReadingConductivity;
    default: return ReadingPsu;
    }
}

double EntrySalinityDefault(int inputFormat) { return StoredOrStandard(inputFormat, 0); }

std::optional<TWPRange> EntryLimitsOfSlot(int slot, int salinityState, const TEntryLimits& l) {
    const TWPChartTargets& t = l.targets;
    switch (slot) {
    case 1: return t.NO2;
    case 2: return t.NO3;
    case 3: return t.Mg;
    case 4: return t.Ca;
    case 5: return t.PO4;
    case 6: return t.dKH;
    case 7: case 50: return t.NH4;
    case 8: return t.pH;
    case 9: case 10: return t.Si;
    case 11: return t.Sr;
    case 14: return t.K;
    case 15: return l.Iod;
    case kSlotSalinity:
        switch (salinityState) {
        case 1: return t.Dens;
        case 2: return t.DensRel;
        case 3: return t.Cond;
        default: return t.Sal;
        }
    default: return std::nullopt;
    }
}

bool EntryValueIsRed(int slot, double value, bool checked, int salinityState, const TEntryLimits& limits) {
    if (!checked) return false;
    // Redox has no pair in EntryLimitsOfSlot, so without this earlier test it would count as a
    // slot without limits and stay unmarked. 250 and 450 themselves are not red.
    if (slot == kSlotRedox) return value < kRedoxLow || value > kRedoxHigh;
    const std::optional<TWPRange> r = EntryLimitsOfSlot(slot, salinityState, limits);
    // Both limits belong to the allowed range. The value is compared as shown, so the pair has to
    // be in the editor's unit.
    return r && (value < r->min || value > r->max);
}

bool EntryAlkIsRed(int alkalinityUnit, double value, bool checked, const TEntryLimits& limits) {
    if (!checked) return false;
    const TWPRange& r = alkalinityUnit == 2 ? limits.targets.Meq : alkalinityUnit == 3 ? limits.targets.AlkPPM : limits.targets.dKH;
    return value < r.min || value > r.max;
}

const std::array<TEntryGauge, 13>& EntryGauges() { return kGauges; }

int EntryGaugeOfSlot(int slot) {
    // Only slot 7 has a row for the shared gauge; without this step slot 50 would end at -1.
    if (slot == 50) slot = 7;
    for (size_t g = 0; g < kGauges.size(); ++g)
        if (kGauges[g].slot == slot) return static_cast<int>(g);
    return -1;
}

double EntrySalinityPsu(int salinityState, double reading, double tempC, double refTemp, double pressure) {
    // The state is translated case by case because it is not an input format number; an unknown
    // state is read as psu.
    const int format = salinityState == 1 ? FormatDensity : salinityState == 2 ? FormatRelDensity
                     : salinityState == 3 ? FormatConductivity : FormatPsu;
    return ReadingToPsu(format, reading, tempC, refTemp, pressure);
}

// The typed figure goes unchanged into its own field and only the other two are calculated, so 140
// typed as ppm stays exactly 140. dKH is the pivot, and in the meq/l and ppm cases it must be
// written before the remaining twin is derived from it.
void MirrorEntryAlkalinity(TEntryFormState& s, int unit, double value) {
    double& dkh = s.Value[kSlotAlkalinity];
    switch (unit) {
    case 2:
        s.AlkMeq = value;
        dkh = Alkalinity2dKH(value);
        s.AlkPpm = dKH2AlkPPM(dkh);
        break;
    case 3:
        s.AlkPpm = value;
        dkh = AlkPPM2dKH(value);
        s.AlkMeq = dKH2Alkalinity(dkh);
        break;
    default:
        dkh = value;
        s.AlkMeq = dKH2Alkalinity(value);
        s.AlkPpm = dKH2AlkPPM(value);
        break;
    }
}

double EntryAlkalinityShown(const TEntryFormState& s, int unit) {
    return unit == 2 ? s.AlkMeq : unit == 3 ? s.AlkPpm : s.Value[kSlotAlkalinity];
}

// Two of the four combinations do nothing, so a change in the editor that merely follows cannot
// write back over the leading one. The save takes slot 13, so in the US system a typed °F has to
// pass through here to be stored.
void MirrorEntryTemperature(TEntryFormState& s, int unitSystem, bool fromFahrenheit) {
    if (unitSystem == 2 && fromFahrenheit) s.Value[kSlotTemperature] = Fahrenheit2Celsius(s.TempF);
    if (unitSystem != 2 && !fromFahrenheit) s.TempF = Celsius2Fahrenheit(s.Value[kSlotTemperature]);
}

void MirrorEntryEvaporated(TEntryFormState& s, int unitSystem, bool fromGallons) {
    if (unitSystem == 2 && fromGallons) s.Value[kSlotEvaporated] = Gal2Liter(s.EvaporatedGallons);
    if (unitSystem != 2 && !fromGallons) s.EvaporatedGallons = Liter2Gal(s.Value[kSlotEvaporated]);
}

QString EntryCorrectionHint(const TEntryFormState& s, int slot, int alkalinityUnit, double shownValue,
                            const TWPCalibration& c, const QString& unitText) {
    if (!s.isNew() || !IsCorrectableSlot(slot) || !c.Enabled[static_cast<size_t>(slot)]) return {};
    double stored = 0;
    if (slot == kSlotAlkalinity && alkalinityUnit == 2) {
        stored = dKH2Alkalinity(Correct_WP(slot, c.Mode, Alkalinity2dKH(shownValue), c));
    } else if (slot == kSlotAlkalinity && alkalinityUnit == 3) {
        stored = dKH2AlkPPM(Correct_WP(slot, c.Mode, AlkPPM2dKH(shownValue), c));
    } else {
        // The correction works on stored units: with a factor of 1000 a shown 50 goes in as 0.05,
        // and a corrected 0.06 comes back as 60.
        stored = Correct_WP(slot, c.Mode, shownValue / WPDisplayFactor(slot), c) * WPDisplayFactor(slot);
    }
    return UiText(kRowCorrectionHint) + FormatRealFixed(stored, 2) + QLatin1Char(' ') + unitText;
}

TEntryCorrections EntryCorrections(const TEntryFormState& s, const TWPCalibration& c) {
    TEntryCorrections r;
    for (const auto& [slot, name] : kCorrectionOrder) {
        if (!c.Enabled[static_cast<size_t>(slot)]) continue;
        // Counted before the check mark is looked at: with N3 and Ca enabled and only Ca ticked,
        // the count is 2 and the list is "Ca".
        ++r.CorrectionCount;
        if (s.Checked[static_cast<size_t>(slot)]) r.CorrectionList += QLatin1String(name) + QStringLiteral(", ");
    }
    if (r.CorrectionList.endsWith(QStringLiteral(", "))) r.CorrectionList.chop(2);
    return r;
}

TWPCalibration WPCalibrationOf(const TRefCalibration& c) {
    TWPCalibration w;
    w.Mode = c.mode;
    for (size_t i = 0; i < c.pairs.size(); ++i) {
        // Pair i belongs to the i-th entry of RefCalParams, so the two must keep the same order.
        // Slots without a pair keep the defaults of TWPCalibration.
        const auto slot = static_cast<size_t>(RefCalParams()[i].slot);
        w.Enabled[slot] = c.pairs[i].on;
        w.Target[slot] = c.pairs[i].target;
        w.Measured[slot] = c.pairs[i].measured;
    }
    return w;
}

void CopyWP2Form(TEntryFormState& s, const TMeasurementRec& r) {
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        const auto k = static_cast<size_t>(slot);
        s.Checked[k] = r.Measured[k];
        // A stored value below -9998 means no value. The test comes before scaling, since a factor
        // of 1000 would push even a stored -10 below that mark.
        const double v = r.Values[k] < -9998 ? 0 : r.Values[k] * WPDisplayFactor(slot);
        if (slot == kSlotAlkalinity) MirrorEntryAlkalinity(s, 1, v);
        else if (slot == kSlotSalinity) s.Value[k] = RawSalinityReading(r);
        else s.Value[k] = v;
    }
    // Calculated directly, because the Mirror functions fill these twins only in the metric
    // system. It has to follow the loop, which sets slots 42 and 13.
    s.EvaporatedGallons = Liter2Gal(s.Value[kSlotEvaporated]);
    s.TempF = Celsius2Fahrenheit(s.Value[kSlotTemperature]);
    s.SaveWP = true;
    s.Comment = r.comment;
    s.SaveComment = !r.comment.isEmpty();
}

void SetNewEntryDefaults(TEntryFormState& s, AppState& state, int inputFormat) {
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        const auto k = static_cast<size_t>(slot);
        s.Checked[k] = false;
        switch (slot) {
        case kSlotAlkalinity: MirrorEntryAlkalinity(s, 1, kDefaultDKH); break;
        case kSlotSalinity: {
            const double v = EntrySalinityDefault(inputFormat);
            s.Value[k] = v;
            // PrepareNewEntry reads slot 12 back from this array, so without this write an older
            // reading would replace the default.
            state.EntrySalinityReadings[EntryReadingOfState(LoggedSalinityState(inputFormat))] = v;
            break;
        }
        case kSlotTemperature:
            s.Value[k] = kDefaultCelsius;
            s.TempF = kDefaultFahrenheit;
            break;
        // The litres stay as the state already holds them; only the gallons are brought into step.
        case kSlotEvaporated: s.EvaporatedGallons = Liter2Gal(s.Value[k]); break;
        default: {
            const double d = state.ParamDefaults[k];
            s.Value[k] = d >= -9000 ? d * WPDisplayFactor(slot) : 0;
        }
        }
    }
}

void PrepareNewEntry(TEntryFormState& s, AppState& state, int startRecord, int inputFormat, bool saveWPsDefault,
                     bool saveCommentDefault) {
    if (startRecord >= 1 && startRecord <= state.LocalMeasurements.count()) {
        CopyWP2Form(s, state.LocalMeasurements[startRecord]);
    } else {
        SetNewEntryDefaults(s, state, inputFormat);
    }
    // From here on the fields override what CopyWP2Form took from the start record, so these lines
    // must stay after it.
    s.Tag = 0;
    s.SalinityState = LoggedSalinityState(inputFormat);
    // The start record's raw reading may belong to another salinity state, so the reading
    // remembered for the current state takes its place.
    s.Value[kSlotSalinity] = state.EntrySalinityReadings[EntryReadingOfState(s.SalinityState)];
    s.SaveComment = saveCommentDefault;
    s.SaveWP = saveWPsDefault;
    s.Comment.clear();
    s.LocalDate = Now();
}

bool PrepareEditEntry(TEntryFormState& s, const AppState& state, int n) {
    // Checked before the form is touched, so a false result leaves its state as it was.
    if (n < 1 || n > state.LocalMeasurements.count()) return false;
    const TMeasurementRec& r = state.LocalMeasurements[n];
    CopyWP2Form(s, r);
    s.Tag = n;
    // Slot 12 now holds the record's raw reading, so the state must come from the same record and
    // not from the input format.
    s.SalinityState = r.SalinityToolState;
    s.LocalDate = UTCToLocalTime(r.date);
    return true;
}

TEntrySaveResult SaveEntryForm(TEntryFormState& s, AppState& state, const TEntrySaveInputs& in) {
    TEntrySaveResult result;
    bool any = false;
    for (int slot = 1; slot <= kEntrySlots; ++slot) any = any || s.Checked[static_cast<size_t>(slot)];
    const bool valuesWanted = s.SaveWP;
    // An edit follows the check marks: one ticked value turns saving on even with the box off. For
    // a new entry the box can only be cleared, so ticked values with the box off are not saved.
    if (!s.isNew()) s.SaveWP = any;
    else if (!any) s.SaveWP = false;
    if (!s.SaveWP && !s.SaveComment) {
        // The lines above may have cleared the box; the user's choice is put back so that the form
        // and the message agree.
        s.SaveWP = valuesWanted;
        result.message = nothingToSaveMessage(s, valuesWanted, in);
        return result;
    }
    const TWPEntry e = entryOf(s, in);
    if (!s.isNew()) {
        const TWPChange c = UpdateWPInLocalMeasurements(state, s.Tag, e);
        result.saved = c.ok();
        result.ID = c.ID;
        // An edit ends here and leaves ParamDefaults alone. A failed update comes back with saved
        // false and no message.
        return result;
    }
    const TWPChange c = AddNewWP2LocalMeasurements(state, e);
    if (!c.ok()) {
        result.message = UiText(c.refusalRow);
        return result;
    }
    result.saved = true;
    result.ID = c.ID;
    // Reached only once the new record is in the list. Unticked slots are written too, so their
    // shown values are offered next time; a shown 50 with a factor of 1000 is kept as 0.05.
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        const auto k = static_cast<size_t>(slot);
        state.ParamDefaults[k] = s.Value[k] / WPDisplayFactor(slot);
        state.ParamDefaultFlags[k] = s.Checked[k];
    }
    return result;
}

bool HasKnowledgeBaseLink(int slot) {
    switch (slot) {
    case 6: case 8: case 12: case 13: case 42: case 43: return false;
    default: return slot >= 1 && slot <= kEntrySlots;
    }
}

std::array<QString, 101> KbUrls(int language, const QString& baseDe, const QString& baseEn) {
    std::array<QString, 101> urls;
    const QString base = language == 1 ? baseDe : baseEn;
    urls[0] = base;
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        if (!HasKnowledgeBaseLink(slot)) continue;
        const TWPDefText& t = WPDefTexts()[static_cast<size_t>(slot)];
        const QString& page = language == 1 ? t.KbSlugDe : t.KbSlugEn;
        const int id = WPDefs()[static_cast<size_t>(slot)].WpId;
        // The result is indexed by WpId, not by slot. The range check keeps writes inside the 101
        // entries and stops an id of 0 from replacing the base address.
        if (!page.isEmpty() && id >= 1 && id <= 100) urls[static_cast<size_t>(id)] = prefix + page;
    }
    return urls;
}
