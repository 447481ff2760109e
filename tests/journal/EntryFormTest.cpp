// The entry form's rules without widgets: the marks, the salinity reading, the corrections, the
// start values and the save into the measurement list.
#include <gtest/gtest.h>

#include <cmath>

#include "JournalTestSupport.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/Units.h"
#include "dosing/RefSolutions.h"
#include "i18n/TextTable.h"
#include "journal/EntryForm.h"
#include "journal/Measurements.h"
#include "journal/WPGrid.h"

namespace {

// Each pair is {minimum, maximum}. Alkalinity and salinity carry one pair for each unit they can
// be entered in, so a check has to pick the pair that matches the unit before it compares. Redox
// has no pair here; its cases are held to 250 and 450 mV without one.
TEntryLimits someLimits() {
    TEntryLimits l;
    l.targets.NH4 = {0, 0.05};
    l.targets.Ca = {380, 450};
    l.targets.dKH = {6.5, 9.5};
    l.targets.Meq = {2.3, 3.4};
    l.targets.AlkPPM = {116, 170};
    l.targets.Sal = {33, 36};
    l.targets.Dens = {1.022, 1.026};
    l.targets.Cond = {50, 55};
    l.targets.K = {380, 420};
    l.Iod = {0.04, 0.08};
    return l;
}

// Both ends of a pair count as inside: calcium at 380 stays unmarked and 379 is red. An unchecked
// slot is not marked, however far out its value lies, and a slot without limits is not marked even
// at 1e6.
TEST(EntryFormMarks, RedOutsideTheLimitsWhenChecked) {
    const TEntryLimits l = someLimits();
    struct Case {
        const char* what;
        int slot;
        double value;
        bool checked;
        // Tells what the salinity slot's number means: 0 psu, 1 density, 2 relative density, 3
        // conductivity. It selects the pair, so 1.030 in state 1 is compared with 1.022 to 1.026
        // and is red, while 53 in state 3 lies within 50 to 55.
        int salinityState;
        bool red;
    };
    const Case cases[] = {
        {"redox at 250 mV", kSlotRedox, 250, true, 0, false},
        {"redox at 450 mV", kSlotRedox, 450, true, 0, false},
        {"redox below 250 mV", kSlotRedox, 249.9, true, 0, true},
        {"redox above 450 mV", kSlotRedox, 450.1, true, 0, true},
        {"redox below 250 mV, unchecked", kSlotRedox, 249.9, false, 0, false},
        {"calcium below", 4, 379, true, 0, true},
        {"calcium at the minimum", 4, 380, true, 0, false},
        {"calcium below, unchecked", 4, 379, false, 0, false},
        {"ammonia shares the ammonium pair", 50, 0.06, true, 0, true},
        {"potassium has its own pair", 14, 421, true, 0, true},
        {"iodine", 15, 0.09, true, 0, true},
        {"salinity 35 psu in psu form", kSlotSalinity, 35, true, 0, false},
        {"a density of 1.030", kSlotSalinity, 1.030, true, 1, true},
        {"a conductivity of 53", kSlotSalinity, 53, true, 3, false},
        {"a parameter without limits", 20, 1e6, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EntryValueIsRed(c.slot, c.value, c.checked, c.salinityState, l), c.red);
    }
    // Alkalinity is checked in the unit of the edit: unit 2 is meq/l, where 2.2 is below 2.3, and
    // unit 3 is ppm, where 150 lies within 116 to 170 and 171 is just above.
    EXPECT_TRUE(EntryAlkIsRed(2, 2.2, true, l));
    EXPECT_FALSE(EntryAlkIsRed(3, 150, true, l));
    EXPECT_TRUE(EntryAlkIsRed(3, 171, true, l));
}

// Slots 50 and 7 share one gauge. A slot without a gauge gives -1, so a caller must test the
// result before using it as an index into EntryGauges(), as the casts here do for slots known to
// have one.
TEST(EntryFormGauges, AmmoniaShowsOnTheAmmoniumGauge) {
    EXPECT_EQ(EntryGaugeOfSlot(50), EntryGaugeOfSlot(7));
    EXPECT_STREQ(EntryGauges()[static_cast<size_t>(EntryGaugeOfSlot(6))].chart, "CH_Alk");
    EXPECT_STREQ(EntryGauges()[static_cast<size_t>(EntryGaugeOfSlot(12))].pointSeries, "PointSeries18");
    EXPECT_EQ(EntryGaugeOfSlot(15), -1);
}

// The psu of a relative density: the grid refers it to pure water at the instrument's reference
// temperature; the form must show the same.
TEST(EntryFormSalinity, ARelativeDensityGivesTheGridsPsu) {
    // The record keeps the raw reading 1.0264 with state 2, and PaintWPChart writes the psu it
    // works out back into the record. The water temperature of 27 and the reference temperature of
    // 20 must be the same in the grid's inputs and in the EntrySalinityPsu call, or the two
    // results could not be compared.
    AppState s;
    TMeasurementRec r = Measurement("R", EncodeDateTime(2024, 5, 1, 9, 0), {{12, 0}, {13, 27}});
    r.SalinityToolState = 2;
    r.RawRelDensity = 1.0264;
    s.LocalMeasurements.append(r);
    TWPGridModel grid;
    TWPGridInputs in;
    in.RelDensTemp = 20;
    grid.PaintWPChart(s, in);
    const double gridPsu = s.LocalMeasurements[1].SalinityPsu;
    // Stops the test if the grid left the psu at or near zero; otherwise two results that were
    // both never computed could agree and pass.
    ASSERT_GT(gridPsu, 30);
    EXPECT_NEAR(EntrySalinityPsu(2, 1.0264, 27, 20, 1), gridPsu, 1e-9);
    // A density is read at the water's temperature, a conductivity at the pressure given.
    EXPECT_NEAR(EntrySalinityPsu(1, 1.0250, 27, 20, 1), Density2Salinity(27, 1.0250), 1e-9);
    EXPECT_NEAR(EntrySalinityPsu(3, 53, 25, 20, 1), Cond2Salinity(53, 25, 1), 1e-9);
    // State 0 is already psu, so the reading comes back unchanged, whatever temperature and
    // pressure are passed; hence the exact comparison.
    EXPECT_EQ(EntrySalinityPsu(0, 34.5, 27, 20, 1), 34.5);
}

// Each quantity is held twice, in the metric slot and in a twin field, and the mirror call after
// an edit brings the other side into line. The steps share one form, so each starts from the
// values the step before left behind.
TEST(EntryFormTwins, AlkalinityTemperatureAndEvaporatedWater) {
    TEntryFormState f;
    MirrorEntryAlkalinity(f, 2, 2.809);
    EXPECT_NEAR(f.Value[kSlotAlkalinity], 7.890481, 1e-5) << "2.809 meq/l x 2.809";
    EXPECT_NEAR(f.AlkPpm, f.Value[kSlotAlkalinity] * 17.85, 1e-9);
    // Unit 3 starts from ppm: 142.8 / 17.85 = 8 dKH, and from that the meq/l twin follows as 8 /
    // 2.809. One typed value therefore refreshes both other units.
    MirrorEntryAlkalinity(f, 3, 142.8);
    EXPECT_NEAR(f.Value[kSlotAlkalinity], 8, 1e-9);
    EXPECT_NEAR(f.AlkMeq, 8 / 2.809, 1e-9);

    f.TempF = 80.6;
    // The last argument says that the US field was the one edited: (80.6 - 32) / 1.8 = 27. With
    // false the Celsius slot is the source, and it is carried over only in unit system 1, where 30
    // gives 86.
    MirrorEntryTemperature(f, 2, true);
    EXPECT_NEAR(f.Value[kSlotTemperature], 27, 1e-9);
    f.Value[kSlotTemperature] = 30;
    MirrorEntryTemperature(f, 2, false);
    EXPECT_NEAR(f.TempF, 80.6, 1e-9) << "in the US system the Celsius edit does not write the other";
    MirrorEntryTemperature(f, 1, false);
    EXPECT_NEAR(f.TempF, 86, 1e-9);

    f.EvaporatedGallons = 2;
    MirrorEntryEvaporated(f, 2, true);
    // 2 gallons x 3.78541 = 7.57082 litres; the call after it takes the litres back to 2 gallons.
    EXPECT_NEAR(f.Value[kSlotEvaporated], 7.57082, 1e-9);
    MirrorEntryEvaporated(f, 1, false);
    EXPECT_NEAR(f.EvaporatedGallons, 2, 1e-9);
}

// A pair holds whether its box is on, the reference value and the value measured for it. Mode 0
// corrects by the ratio of the two and mode 1 by their difference. Nitrate's pair is filled in but
// switched off, so that a test can tell a disabled calibration from an absent one.
TWPCalibration calciumAndAlkalinityCalibrated(int mode) {
    TRefCalibration c;
    c.mode = mode;
    c.pairs[CalCa] = {true, 422, 380};
    c.pairs[CalKH] = {true, 7.5, 7.0};
    c.pairs[CalN3] = {false, 10, 8};
    c.pairs[CalPO4] = {true, 0.2, 0.25};
    return WPCalibrationOf(c);
}

// The messages are compared as text, so the table must be filled and the language fixed before a
// test runs. The language is shared by the whole program and has to be put back afterwards, or
// later tests would run in English.
struct EntryFormSave : ::testing::Test {
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
    }
    void TearDown() override { SetCurrentLanguage(saved); }
    TEntrySaveInputs inputs(int mode = 0) {
        TEntrySaveInputs in;
        in.SaveWPCaption = QStringLiteral("Save water values");
        in.SaveCommentCaption = QStringLiteral("Add comment");
        in.Calibration = calciumAndAlkalinityCalibrated(mode);
        return in;
    }
    // Initialised when the fixture is constructed, which is before SetUp changes the language, so
    // it holds the value to restore.
    int saved = Language;
};

// The preview shows what the save then stores, in the unit of the edit.
TEST_F(EntryFormSave, TheCorrectionHintIsWhatTheSaveStores) {
    for (const int mode : {0, 1}) {
        for (const int alkUnit : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", alkalinity unit " << alkUnit);
            AppState s;
            TEntryFormState f;
            // The third argument is the record to start from, 0 for none, and the fourth the
            // salinity input format. The last two preset the boxes for saving the values and the
            // comment.
            PrepareNewEntry(f, s, 0, 0, true, false);
            f.Value[4] = 400;
            f.Value[5] = 0.05;
            // The three amounts are similar alkalinities in dKH, meq/l and ppm: 2.6 x 2.809 = 7.30
            // and 128 / 17.85 = 7.17. The mirror call is needed because the record stores dKH,
            // whichever unit was typed.
            MirrorEntryAlkalinity(f, alkUnit, alkUnit == 1 ? 7.2 : alkUnit == 2 ? 2.6 : 128);
            for (const int typed : {4, 5, 6}) f.Checked[typed] = true;
            TEntrySaveInputs in = inputs(mode);
            in.AlkalinityUnit = alkUnit;
            const QString prefix = UiText(1292);
            const QString caHint = EntryCorrectionHint(f, 4, alkUnit, f.Value[4], in.Calibration, QStringLiteral("[mg/l]"));
            const QString alkHint = EntryCorrectionHint(f, 6, alkUnit, EntryAlkalinityShown(f, alkUnit), in.Calibration, QStringLiteral("[x]"));
            ASSERT_TRUE(caHint.startsWith(prefix));
            EXPECT_TRUE(caHint.endsWith(QStringLiteral(" [mg/l]")));
            const TEntrySaveResult r = SaveEntryForm(f, s, in);
            ASSERT_TRUE(r.saved) << r.message.toStdString();
            const TMeasurementRec& rec = s.LocalMeasurements[RecordIndexOfID(s, r.ID)];
            // A hint reads as prefix, number, space, unit, so the first word after the prefix is
            // the number. The tolerance of 0.005 leaves room for a number rounded to two decimals.
            const double shownCa = ParseFloatLenient(caHint.mid(prefix.size()).section(QLatin1Char(' '), 0, 0));
            EXPECT_NEAR(shownCa, rec.Values[4], 0.005);
            // For 400 mg/l, mode 0 gives 400 x 422 / 380 = 444.21 and mode 1 gives 400 + (422 -
            // 380) = 442.
            EXPECT_NEAR(rec.Values[4], mode == 0 ? 400 * 422.0 / 380 : 442, 1e-9);
            const double storedAlk = rec.Values[6];
            // The record holds dKH while the hint is in the unit of the edit, so the stored value
            // is converted back before the two are compared.
            const double storedShown = alkUnit == 2 ? dKH2Alkalinity(storedAlk) : alkUnit == 3 ? dKH2AlkPPM(storedAlk) : storedAlk;
            EXPECT_NEAR(ParseFloatLenient(alkHint.mid(prefix.size()).section(QLatin1Char(' '), 0, 0)), storedShown, 0.005);
        }
    }
}

TEST_F(EntryFormSave, NoHintForAnEditOrAnUncalibratedParameter) {
    TEntryFormState f;
    const TWPCalibration c = calciumAndAlkalinityCalibrated(0);
    EXPECT_FALSE(EntryCorrectionHint(f, 4, 1, 400, c, QStringLiteral("[mg/l]")).isEmpty());
    EXPECT_TRUE(EntryCorrectionHint(f, 2, 1, 10, c, QStringLiteral("[mg/l]")).isEmpty()) << "nitrate's box is off";
    EXPECT_TRUE(EntryCorrectionHint(f, 1, 1, 0.1, c, QStringLiteral("[mg/l]")).isEmpty()) << "nitrite has no calibration";
    // A Tag other than 0 marks the form as an edit. The same call that gave a hint above now gives
    // none, because an edit is stored as entered.
    f.Tag = 3;
    EXPECT_TRUE(EntryCorrectionHint(f, 4, 1, 400, c, QStringLiteral("[mg/l]")).isEmpty());
}

// The count covers every calibration that is switched on, ticked or not, while the list names only
// those whose slot is ticked as well. KH is therefore counted but not listed. The list also does
// not follow slot order: PO4 (slot 5) comes before Ca (slot 4).
TEST_F(EntryFormSave, CorrectionCountAndList) {
    TEntryFormState f;
    f.Checked[4] = f.Checked[5] = true;
    const TEntryCorrections c = EntryCorrections(f, calciumAndAlkalinityCalibrated(0));
    EXPECT_EQ(c.CorrectionCount, 3) << "Ca, KH and PO4 are calibrated";
    EXPECT_EQ(c.CorrectionList, "PO4, Ca");
}

TEST_F(EntryFormSave, AnEditedRecordIsStoredAsEnteredAndNothingCheckedIsRefused) {
    OneTankState t;
    AppState& s = *t;
    TMeasurementRec r = Measurement("E", EncodeDateTime(2024, 4, 2, 7, 30), {{4, 410}, {6, 8}});
    r.comment = QStringLiteral("old");
    s.LocalMeasurements.append(r);
    TEntryFormState f;
    ASSERT_TRUE(PrepareEditEntry(f, s, 1));
    // The record keeps UTC and the form shows local time. The comment box starts ticked because
    // the record has a comment.
    EXPECT_DOUBLE_EQ(f.LocalDate, UTCToLocalTime(EncodeDateTime(2024, 4, 2, 7, 30)));
    EXPECT_TRUE(f.SaveComment);
    f.Value[4] = 400;
    TEntrySaveResult res = SaveEntryForm(f, s, inputs());
    ASSERT_TRUE(res.saved);
    // The inputs do carry a calcium calibration; a new entry in this mode would have stored
    // 444.21.
    EXPECT_DOUBLE_EQ(s.LocalMeasurements[1].Values[4], 400) << "no correction on an edit";
    EXPECT_EQ(s.LocalMeasurements[1].ID, "E");

    f.Checked.fill(false);
    f.Comment.clear();
    f.SaveComment = false;
    f.SaveWP = false; // both boxes unticked (NothingToSaveSaysWhatToTickAndKeepsTheBoxes)
    res = SaveEntryForm(f, s, inputs());
    EXPECT_FALSE(res.saved);
    EXPECT_EQ(res.message, UiText(799) + "\r\n- Save water values\r\n- Add comment");
    EXPECT_TRUE(s.LocalMeasurements[1].Measured[4]) << "nothing saved";

    // A new entry with both save boxes unticked; with "Save water values" ticked and no value,
    // the message asks for a value (AFirstEntryOffersItsStartValuesUnticked).
    TEntryFormState n;
    PrepareNewEntry(n, s, 0, 0, false, false);
    n.Checked.fill(false);
    res = SaveEntryForm(n, s, inputs());
    EXPECT_FALSE(res.saved);
    EXPECT_EQ(res.message, UiText(798) + "\r\n- Save water values\r\n- Add comment");
    EXPECT_EQ(s.LocalMeasurements.count(), 1);
}

// Nothing to save, for a new entry and an edit alike: with "Save water values" ticked and no
// value ticked, the message asks for a value ticked or a comment, not for the box, which stays
// ticked, as often as the keeper presses save; with both boxes unticked it names the two boxes.
TEST_F(EntryFormSave, NothingToSaveSaysWhatToTickAndKeepsTheBoxes) {
    const QString bothBoxes = QStringLiteral("\r\n- Save water values\r\n- Add comment");
    const struct {
        bool edit;
        bool saveValues; // "Save water values" as the keeper left it
        QString message;
    } cases[] = {
        {false, true, UiText(4403)},
        {true, true, UiText(4404)},
        {false, false, UiText(798) + bothBoxes},
        {true, false, UiText(799) + bothBoxes},
    };
    // Message and boxes depend on two things only, edit or new and the state of the values box, so
    // the four cases cover each combination. Record 1 has measured values, which is why all ticks
    // are cleared by hand after either way of preparing the form.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit ? "edit" : "new") + (c.saveValues ? ", box ticked" : ", box unticked"));
        OneTankState t;
        AppState& s = *t;
        s.LocalMeasurements.append(Measurement("E", EncodeDateTime(2024, 4, 2, 7, 30), {{4, 410}, {6, 8}}));
        TEntryFormState f;
        if (c.edit) ASSERT_TRUE(PrepareEditEntry(f, s, 1));
        else PrepareNewEntry(f, s, 1, 0, true, false);
        f.Checked.fill(false);
        f.Comment.clear();
        f.SaveComment = false;
        f.SaveWP = c.saveValues;
        // The second press shows that a refused save leaves the form alone: had the first one
        // changed the values box, the second message would differ.
        for (int press = 0; press < 2; ++press) {
            const TEntrySaveResult r = SaveEntryForm(f, s, inputs());
            EXPECT_FALSE(r.saved) << "press " << press;
            EXPECT_EQ(r.message, c.message) << "press " << press;
            EXPECT_EQ(f.SaveWP, c.saveValues) << "the box as the keeper left it, press " << press;
            EXPECT_FALSE(f.SaveComment);
        }
        EXPECT_EQ(s.LocalMeasurements.count(), 1);
        EXPECT_TRUE(s.LocalMeasurements[1].Measured[4]) << "the record as it was";
    }
}

TEST_F(EntryFormSave, AFullListRefusesTheNewRecord) {
    auto s = std::make_unique<AppState>();
    for (int i = 0; i < MaxMeasurements; ++i) s->LocalMeasurements.append(TMeasurementRec{});
    TEntryFormState f;
    // No value is ticked in this form either, yet the expected answer is the one for a full list
    // and not the request to tick something.
    PrepareNewEntry(f, *s, 0, 0, true, true);
    const TEntrySaveResult res = SaveEntryForm(f, *s, inputs());
    EXPECT_FALSE(res.saved);
    EXPECT_EQ(res.message, UiText(768));
    EXPECT_EQ(s->LocalMeasurements.count(), MaxMeasurements);
}

TEST_F(EntryFormSave, USUnitsAreStoredMetricAndDefaultsInStoredUnits) {
    AppState s;
    TEntryFormState f;
    PrepareNewEntry(f, s, 0, 0, true, false);
    f.TempF = 80.6;
    // The save reads the metric slot, so without the mirror call the typed 80.6 would never reach
    // the record. The gallons below follow the same path: 1 becomes 3.78541 litres.
    MirrorEntryTemperature(f, 2, true);
    f.Checked[kSlotEvaporated] = true;
    f.EvaporatedGallons = 1;
    MirrorEntryEvaporated(f, 2, true);
    f.Checked[16] = true;
    f.Value[16] = 25; // µg/l
    f.Checked[kSlotTemperature] = true;
    const TEntrySaveResult res = SaveEntryForm(f, s, inputs());
    ASSERT_TRUE(res.saved);
    const TMeasurementRec& r = s.LocalMeasurements[1];
    EXPECT_NEAR(r.Values[kSlotTemperature], 27, 1e-9);
    EXPECT_NEAR(r.Values[kSlotEvaporated], 3.78541, 1e-9);
    EXPECT_NEAR(r.Values[16], 0.025, 1e-12);
    // A save also updates the start values for later entries. They are kept in the record's unit,
    // so 25 µg/l is held as 0.025, and the next form multiplies by 1000 again.
    EXPECT_NEAR(s.ParamDefaults[16], 0.025, 1e-12) << "the start values keep mg/l";
    EXPECT_TRUE(s.ParamDefaultFlags[16]);
    // The next new entry shows them in µg/l again.
    TEntryFormState next;
    PrepareNewEntry(next, s, 0, 0, true, false);
    EXPECT_NEAR(next.Value[16], 25, 1e-9);
}

// A first entry offers its start values with nothing ticked, and saves what is ticked: the
// screen and the record the same. A new entry that starts from a record, and an edit, save every
// checked slot.
TEST_F(EntryFormSave, AFirstEntryOffersItsStartValuesUnticked) {
    AppState s;
    TEntryFormState f;
    PrepareNewEntry(f, s, 0, 0, true, false);
    for (int slot = 1; slot <= kEntrySlots; ++slot) EXPECT_FALSE(f.Checked[static_cast<size_t>(slot)]) << slot << " ticked at the start";
    EXPECT_DOUBLE_EQ(f.Value[kSlotAlkalinity], 8) << "the start value is offered";
    EXPECT_DOUBLE_EQ(f.Value[kSlotTemperature], 25);
    f.Checked[4] = true;
    f.Value[4] = 430; // typed
    // Slot 2 keeps its offered 0 and is only ticked. It must be stored as measured, so the tick
    // decides what is saved and not whether the value differs from its start value.
    f.Checked[2] = true; // ticked with its start value: the keeper's 0
    TEntrySaveResult r = SaveEntryForm(f, s, inputs());
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    const TMeasurementRec first = s.LocalMeasurements[RecordIndexOfID(s, r.ID)];
    for (int slot = 1; slot <= kEntrySlots; ++slot)
        EXPECT_EQ(first.Measured[static_cast<size_t>(slot)], slot == 4 || slot == 2) << slot;
    // Only a lower bound, because the save applies the calibration to a new entry: 430 x 422 / 380
    // = 477.53.
    EXPECT_GT(first.Values[4], 400) << "the typed value";
    // Nothing ticked, no comment: nothing to save, and the message asks for a value ticked, not
    // for "Save water values", which stays ticked.
    TEntryFormState untouched;
    PrepareNewEntry(untouched, s, 0, 0, true, false);
    r = SaveEntryForm(untouched, s, inputs());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, UiText(4403));
    EXPECT_TRUE(untouched.SaveWP);
    EXPECT_EQ(SaveEntryForm(untouched, s, inputs()).message, UiText(4403)) << "the same the second time";
    EXPECT_EQ(s.LocalMeasurements.count(), 1);
    // Started from the record: its checked slots are saved as they are.
    TEntryFormState next;
    // Starting from record 1 takes over its ticks, so this form can be saved at once, unlike the
    // one started from nothing.
    PrepareNewEntry(next, s, 1, 0, true, false);
    r = SaveEntryForm(next, s, inputs());
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(s.LocalMeasurements[RecordIndexOfID(s, r.ID)].Measured[4]);
}

// The input format and the salinity state are numbered differently: format 2 is conductivity,
// state 3, and format 3 is relative density, state 2. Mixing them up would read one kind of number
// as the other.
TEST(EntryFormStart, DefaultsOfEachInputFormat) {
    struct Case {
        int inputFormat;
        int state;
        double reading;
        TEntryReading entry;
    };
    const Case cases[] = {{0, 0, 34.8, ReadingPsu}, {1, 1, 1.0232, ReadingDensity}, {2, 3, 52.8, ReadingConductivity},
                          {3, 2, 1.0262, ReadingRelDensity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputFormat);
        AppState s;
        s.ParamDefaults[1] = 0.02;
        s.ParamDefaults[17] = 0.5;   // mg/l, shown in µg/l
        // Stands for "no value"; the form must show 0 and not the marker itself. The 0.5 mg/l of
        // slot 17 appears as 500 µg/l.
        s.ParamDefaults[18] = -9999; // never entered
        TEntryFormState f;
        PrepareNewEntry(f, s, 0, c.inputFormat, false, true);
        EXPECT_EQ(f.Tag, 0);
        EXPECT_EQ(f.SalinityState, c.state);
        EXPECT_DOUBLE_EQ(f.Value[kSlotSalinity], c.reading);
        EXPECT_DOUBLE_EQ(s.EntrySalinityReadings[c.entry], c.reading);
        for (int slot = 1; slot <= kEntrySlots; ++slot) EXPECT_FALSE(f.Checked[static_cast<size_t>(slot)]) << slot << ": offered, not ticked";
        EXPECT_DOUBLE_EQ(f.Value[kSlotAlkalinity], 8);
        EXPECT_DOUBLE_EQ(f.Value[kSlotTemperature], 25);
        EXPECT_DOUBLE_EQ(f.TempF, 77);
        EXPECT_DOUBLE_EQ(f.Value[1], 0.02);
        EXPECT_DOUBLE_EQ(f.Value[17], 500);
        EXPECT_DOUBLE_EQ(f.Value[18], 0);
        EXPECT_FALSE(f.SaveWP);
        EXPECT_TRUE(f.SaveComment);
    }
}

// Values and ticks come from the record, with slot 17 turned from 0.0004 mg/l into 0.4 µg/l, but
// the comment does not. The salinity form follows the input format passed in, and its reading is
// the density kept in the AppState, as this record has no salinity.
TEST(EntryFormStart, ANewEntryStartsFromASelectedRecord) {
    AppState s;
    TMeasurementRec r = Measurement("S", EncodeDateTime(2024, 2, 1, 8, 0), {{4, 430}, {17, 0.0004}, {9, -9999}, {6, 7.1}});
    r.comment = QStringLiteral("kept out");
    s.LocalMeasurements.append(r);
    TEntryFormState f;
    PrepareNewEntry(f, s, 1, 1, true, false);
    EXPECT_TRUE(f.Checked[4]);
    EXPECT_FALSE(f.Checked[2]);
    EXPECT_DOUBLE_EQ(f.Value[4], 430);
    EXPECT_NEAR(f.Value[17], 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(f.Value[9], 0) << "a value below -9998 shows as 0";
    EXPECT_NEAR(f.AlkMeq, 7.1 / 2.809, 1e-12);
    EXPECT_TRUE(f.Comment.isEmpty()) << "a new entry has no comment";
    EXPECT_EQ(f.SalinityState, 1);
    EXPECT_DOUBLE_EQ(f.Value[kSlotSalinity], s.EntrySalinityReadings[ReadingDensity]);
}

// Language 1 uses the first base address and language 3 the second. Entry 0 is the base itself,
// and the others append a slash and the slug of the same index in that language. An entry without
// a link stays empty instead of falling back to the base.
TEST(EntryFormKnowledgeBase, AddressesByLanguage) {
    const auto de = KbUrls(1, QStringLiteral("https://kb.test/de"), QStringLiteral("https://kb.test/en"));
    const auto en = KbUrls(3, QStringLiteral("https://kb.test/de"), QStringLiteral("https://kb.test/en"));
    EXPECT_EQ(de[0], "https://kb.test/de");
    EXPECT_EQ(en[0], "https://kb.test/en");
    EXPECT_EQ(de[2], "https://kb.test/de/" + WPDefTexts()[2].KbSlugDe);
    EXPECT_EQ(en[2], "https://kb.test/en/" + WPDefTexts()[2].KbSlugEn);
    EXPECT_TRUE(en[6].isEmpty()) << "alkalinity has no link";
    EXPECT_TRUE(en[59].isEmpty()) << "redox (slot 43) has no link";
}

} // namespace
