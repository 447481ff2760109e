/*
 * Checks the texts and choices that depend on the user's units: the dosing volume unit a setting
 * leads to, the alkalinity captions and ranges, and the one-line composition text. The fixture
 * fills the text table, selects language 2 and sets a decimal point, so the expected strings hold
 * whatever the machine's locale. After each test the locale's own separator is put back.
 */
#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

namespace {
class UnitsSettings : public ProcessStateTest {
protected:
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
        separator = LocaleDecimalSeparator();
        InitFormatSettings(QLatin1Char('.'));
    }
    void TearDown() override { InitFormatSettings(separator); }
    QChar separator;
};
} // namespace

TEST_F(UnitsSettings, DosingUnitFollowsTheChoice) {
    // In the first four rows the current unit differs from the expected one, so returning it
    // unchanged would fail. In the last two it differs from the unit system, so falling back on
    // that would fail.
    const struct { int choice, unitSystem, current, expected; } cases[] = {
        {0, 1, 2, 1}, {0, 2, 1, 2}, // same as the unit system
        {1, 2, 2, 1}, {2, 1, 1, 2}, // fixed units
        {-1, 2, 1, 1}, {3, 2, 1, 1}, // no item: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosingVolumeUnitFromChoice(c.choice, c.unitSystem, c.current), c.expected) << c.choice << " " << c.unitSystem;
}

TEST_F(UnitsSettings, AlkalinityTextsOfEachUnit) {
    // The consumption delta is the same range in each unit: 1.0 to 3.0 °dH is 0.357 to 1.07 mEq/l,
    // rounded to 0.4..1.1.
    const struct { int unit; const char* label; int info; const char* delta; const char* crit; const char* perDay; } cases[] = {
        {1, "[°dH]", 849, "1.0..3.0°dH", "15 [dKH]", "0,3 .. 2,0 [dKH]"},
        {2, "[mEq/l]", 850, "0.4..1.1mEq/l", "5,5 [mEq]", "0,1 .. 0,7 [mEq]"},
        {3, "[ppm]", 851, "17.9..53.6ppm", "270 [ppm]", "5 .. 35 [ppm]"},
    };
    for (const auto& c : cases) {
        const AlkalinityUnitTexts t = AlkalinityTexts(c.unit);
        EXPECT_EQ(t.unit, QString::fromUtf8(c.label)) << c.unit;
        EXPECT_EQ(t.perDay, QString::fromUtf8(c.label) + UiText(223));
        EXPECT_EQ(t.infoRow, c.info);
        EXPECT_EQ(t.consumptionDelta, QString::fromUtf8(c.delta));
        EXPECT_EQ(t.critOverdose, QString::fromUtf8(c.crit));
        EXPECT_EQ(t.consPerDay, QString::fromUtf8(c.perDay));
    }
    // 0 and 4 lie just outside the units 1 to 3 and give an empty unit text.
    EXPECT_TRUE(AlkalinityTexts(0).unit.isEmpty());
    EXPECT_TRUE(AlkalinityTexts(4).unit.isEmpty());
    // The user's decimal comma in the computed range, never in the fixed texts' own commas.
    InitFormatSettings(QLatin1Char(','));
    EXPECT_EQ(AlkalinityTexts(2).consumptionDelta, QStringLiteral("0,4..1,1mEq/l"));
}

TEST_F(UnitsSettings, CompositionInTheUnitsInUse) {
    const struct { int units, alk; const char* text; } cases[] = {
        {1, 1, "Ca:420mg/l Alk:8.0°dKH Mg:1300mg/l"},
        {1, 2, "Ca:420mg/l Alk:2.8mEq Mg:1300mg/l"},
        {2, 3, "Ca:420ppm Alk:143ppm Mg:1300ppm"},
    };
    for (const auto& c : cases) {
        TUnitChoice units;
        units.System = c.units;
        units.Alkalinity = c.alk;
        // The alkalinity goes in as °dKH whatever unit is shown: 8.0 times about 17.9 gives
        // 143ppm. Calcium and magnesium keep their numbers and change only their label.
        EXPECT_EQ(CAMvalues2Str(420, 8.0, 1300, units), QString::fromUtf8(c.text));
    }
}
