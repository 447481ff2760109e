/*
 * Checks the salinity conversions and classifications behind a reading or target, with no user
 * interface involved. A reading in one of four formats becomes psu, and a target with its limits
 * is spread over twelve tank fields, so that the tank holds the same water in each format. Other
 * cases pin the limits at which warnings, good bands and planned-change texts switch. Several
 * results are row numbers of texts or finished English strings, so the fixture has to fill the
 * text table and choose the language before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Seawater.h"
#include "core/TankRec.h"
#include "i18n/TextTable.h"
#include "salt/Salinity.h"
#include "support/ProcessState.h"

namespace {

class Salinity : public ProcessStateTest {
protected:
    // Runs before each test. The expected strings, such as "Salinity already meets your target
    // value", are the English ones that language 2 yields, so another index here would break the
    // text comparisons.
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
    }
};

// Standard seawater: 35 psu is 1.023343 g/cm³ at 25 °C (EOS-80), 42.914 mS/cm at 15 °C (PSS-78),
// and pure water at 25 °C is 0.997047 g/cm³. The program's density inversion reads 0.05 psu
// high against EOS-80 (its reference of pure water is 999.96 kg/m³); the tolerances allow for
// that, a reading at the wrong temperature or without its reference is off by a psu or more.
TEST_F(Salinity, EveryFormOfAReadingBecomesPsu) {
    // A tolerance of 0 demands an exact result: psu must pass through unchanged, and an unusable
    // input must give exactly 0. Callers therefore have to read 0 as "no value", not as fresh
    // water.
    const struct {
        const char* what;
        int format;
        double reading, temp, refTemp, psu, tolerance;
    } cases[] = {
        {"psu as read", FormatPsu, 34.6, 18, 25, 34.6, 0},
        {"density at 25 °C", FormatDensity, 1.023343, 25, 25, 35.0, 0.1},
        {"the same water at 20 °C is denser", FormatDensity, 1.024763, 20, 25, 35.0, 0.1},
        {"conductivity at 15 °C", FormatConductivity, 42.914, 15, 25, 35.0, 0.005},
        {"relative density referred to 25 °C", FormatRelDensity, 1.026374, 25, 25, 35.0, 0.2},
        // The same water read with an instrument calibrated at 20 °C, where pure water is denser.
        {"relative density referred to 20 °C", FormatRelDensity, 1.025185, 25, 20, 35.0, 0.2},
        {"a reference temperature without a pure-water value", FormatRelDensity, 1.026, 25, 37, 0, 0},
        {"no reading", FormatDensity, 0, 25, 25, 0, 0},
        {"an index that is no format", 7, 1.0264, 25, 25, 0, 0},
    };
    for (const auto& c : cases) {
        const double psu = ReadingToPsu(c.format, c.reading, c.temp, c.refTemp, 1.0);
        EXPECT_NEAR(psu, c.psu, c.tolerance) << c.what;
    }
    // Targets are given at 25 °C whatever the reading's temperature.
    EXPECT_NEAR(TargetReadingToPsu(FormatDensity, 1.023343, 25, 1.0), 35.0, 0.1);
    // The density that meant 35 psu at 20 °C counts as 25 °C water here. It lies 0.00142 g/cm³
    // above the value for 35 psu, and at roughly 0.00075 g/cm³ per psu that adds about 1.9 psu.
    EXPECT_NEAR(TargetReadingToPsu(FormatDensity, 1.024763, 25, 1.0), 36.9, 0.2);
}

TEST_F(Salinity, TheTargetSheetWritesTheTwelveTankFieldsInEachFormat) {
    // The same target water given in each of the four forms: 35 psu, 32 to 36.
    const double d35 = Salinity2Density(25, 35), d32 = Salinity2Density(25, 32), d36 = Salinity2Density(25, 36);
    // The argument order differs between the two helpers: salinity comes first here, temperature
    // first in Salinity2Density. Both take plain numbers, so a swapped pair would still compile.
    const double c35 = Sal2Conductivity(35, 25, 1), c32 = Sal2Conductivity(32, 25, 1), c36 = Sal2Conductivity(36, 25, 1);
    const double w = DensityH2O(25);
    // Each row describes the same water, so the expected fields are identical whichever format was
    // entered. Relative density is the density divided by that of pure water at 25 °C.
    const struct {
        int format;
        double target, minimum, maximum;
    } cases[] = {
        {FormatPsu, 35, 32, 36},
        {FormatDensity, d35, d32, d36},
        {FormatConductivity, c35, c32, c36},
        {FormatRelDensity, d35 / w, d32 / w, d36 / w},
    };
    for (const auto& c : cases) {
        const TSalinityTargets t = SalinityTargetsFromEditors(c.format, c.target, c.minimum, c.maximum, 25, 1);
        ASSERT_TRUE(t.valid);
        TTAnkRec tank;
        StoreSalinityTargets(t, tank);
        // The inner checks print only the index i, so the trace adds the format that failed.
        SCOPED_TRACE(c.format);
        EXPECT_NEAR(t.psu, 35, 0.1);
        // The target as typed must come back in its own format, without the small error of a trip
        // through psu.
        EXPECT_DOUBLE_EQ(t.pageReading, c.target);
        // The four arrays share the order target, minimum, maximum, so one index compares matching
        // fields.
        const double psu[3] = {tank.salTarget, tank.SalMin, tank.SalMax};
        const double dens[3] = {tank.densityTarget, tank.DensMin, tank.DensMax};
        const double cond[3] = {tank.conductivityTarget, tank.CondMin, tank.CondMax};
        const double rel[3] = {tank.DensRel, tank.DensRelMin, tank.DensRelMax};
        const double psuWanted[3] = {35, 32, 36};
        const double densWanted[3] = {d35, d32, d36};
        const double condWanted[3] = {c35, c32, c36};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(psu[i], psuWanted[i], 0.1) << i;
            // Density must survive the way through psu and back: 1e-6 g/cm³ is only about 0.001
            // psu, far tighter than the 0.1 psu allowed above.
            EXPECT_NEAR(dens[i], densWanted[i], 1e-6) << i;
            // At 35 psu and about 53.1 mS/cm, 0.1 psu corresponds to roughly 0.15 mS/cm, so this
            // tolerance matches the one for psu.
            EXPECT_NEAR(cond[i], condWanted[i], 0.15) << i;
            EXPECT_NEAR(rel[i], densWanted[i] / w, 1e-6) << i;
        }
    }
    EXPECT_FALSE(SalinityTargetsFromEditors(4, 35, 32, 36, 25, 1).valid);
}

TEST_F(Salinity, WarningBandsGoodBandsAndTheTargetRange) {
    // The limits belong to the milder side: 25 and 45 do not warn yet, 34.5 and 35 are still
    // optimal, 33 and 36 still acceptable. A value can also have neither a warning nor a band, as
    // 32.99 shows.
    const struct {
        double St;
        bool warning;
        TGoodBand band;
    } targets[] = {
        {25.0, false, TGoodBand::None},       {24.99, true, TGoodBand::None},       {45.0, false, TGoodBand::None},
        {45.01, true, TGoodBand::None},       {34.5, false, TGoodBand::Optimal},    {35.0, false, TGoodBand::Optimal},
        {33.0, false, TGoodBand::Acceptable}, {36.0, false, TGoodBand::Acceptable}, {32.99, false, TGoodBand::None},
        {36.01, false, TGoodBand::None},
    };
    for (const auto& c : targets) {
        // The same bands hold for the tank's salinity.
        const TSalinityBands asTarget = ClassifySalinity(c.St, 34.8, 0, 100);
        // The first argument is the target and the second the tank's value. The fixed 34.8 and the
        // limits 0 to 100 stay the same, so only the value under test moves.
        const TSalinityBands asTank = ClassifySalinity(34.8, c.St, 0, 100);
        EXPECT_EQ(asTarget.targetWarning, c.warning) << c.St;
        EXPECT_EQ(asTank.tankWarning, c.warning) << c.St;
        EXPECT_EQ(asTarget.targetGood, c.band) << c.St;
        EXPECT_EQ(asTank.tankGood, c.band) << c.St;
    }
    // Row 509 stands for too low and 1505 for too high; 0 means there is no text to show.
    EXPECT_EQ(ClassifySalinity(34.8, 24.9, 0, 100).tankWarningRow, 509);
    EXPECT_EQ(ClassifySalinity(34.8, 45.1, 0, 100).tankWarningRow, 1505);
    EXPECT_EQ(ClassifySalinity(34.8, 30, 0, 100).tankWarningRow, 0);
    EXPECT_EQ(GoodBandHintRow(TGoodBand::Optimal), 1506);
    EXPECT_EQ(GoodBandHintRow(TGoodBand::Acceptable), 1507);

    // The target is compared with the tank's own limits, which are themselves allowed: 31.9 is
    // below 32 and gives row 489, while 32 gives 0.
    EXPECT_EQ(ClassifySalinity(31.9, 30, 32, 36).targetRangeRow, 489);
    EXPECT_EQ(ClassifySalinity(36.1, 30, 32, 36).targetRangeRow, 490);
    EXPECT_EQ(ClassifySalinity(32, 30, 32, 36).targetRangeRow, 0);
    EXPECT_EQ(ClassifySalinity(36, 30, 32, 36).targetRangeRow, 0);
}

TEST_F(Salinity, ThePlannedChangeWarnsBeyondTwoPsu) {
    const struct {
        double St, Sa;
        // Target minus actual in whole hundredths of a psu: 36.81 - 34.8 gives 201, which exceeds
        // 200 and warns. The same rounded number decides whether the target counts as met, so
        // 0.004 psu is no change.
        int hundredths;
        bool warning;
        const char* text;
    } cases[] = {
        {36.8, 34.8, 200, false, "Increase of salinity by 2.00 [psu]"},
        {36.81, 34.8, 201, true, "Increase of salinity by 2.01 [psu]"},
        {32.8, 34.8, -200, false, "Reduction of salinity by  -2.00 [psu]"},
        {32.79, 34.8, -201, true, "Reduction of salinity by  -2.01 [psu]"},
        {34.8, 34.8, 0, false, "Salinity already meets your target value"},
        // Below a hundredth the change rounds away.
        {34.804, 34.8, 0, false, "Salinity already meets your target value"},
    };
    for (const auto& c : cases) {
        const TSalinityBands b = ClassifySalinity(c.St, c.Sa, 0, 100);
        EXPECT_EQ(b.changeHundredths, c.hundredths) << c.St;
        EXPECT_EQ(b.changeWarning, c.warning) << c.St;
        EXPECT_EQ(b.targetMet, c.hundredths == 0) << c.St;
        // The match is exact, including the two spaces and the minus sign in the reduction text.
        EXPECT_EQ(b.changeText.toStdString(), c.text);
    }
}

TEST_F(Salinity, TheOtherFormsOfASalinity) {
    // The input format's own form is left out (the pure-water table gives 0.99707 at 25 °C);
    // relative density is listed without the colon and
    // without the temperature of its values.
    const TOtherForms psu = SalinityOtherForms(FormatPsu, 35, 25, 1, 1);
    // Names and values are separate multi-line strings whose lines pair up by position, so a
    // format left out must be missing from both.
    EXPECT_EQ(psu.names.toStdString(), "Density :\nConductivity :\nrel. density/spec. gravity :");
    EXPECT_EQ(psu.values.toStdString(), "1.0233 [g/cm³] @25°C\n53.1 [ms/cm] @25°C\n1.0263 [-] @25°C");
    const TOtherForms rel = SalinityOtherForms(FormatRelDensity, 35, 25, 2, 1);
    EXPECT_EQ(rel.names.toStdString(), "Density\nConductivity\nSalinity");
    EXPECT_EQ(rel.values.toStdString(), "1.0233 [g/cm³]\n53.1 [ms/cm]\n35.0 [psu]");
    // With 2 as the fourth argument the temperature is shown in Fahrenheit: 25 × 9 / 5 + 32 = 77.
    // The salinity line carries no temperature.
    const TOtherForms us = SalinityOtherForms(FormatDensity, 35, 25, 2, 1);
    EXPECT_EQ(us.values.toStdString(), "53.1 [ms/cm] @77°F\n1.0263 [-] @77°F\n35.0 [psu]");
}

TEST_F(Salinity, InputFormatsAndTheirStandardValues) {
    const struct {
        int format;
        const char* unit;
        int decimals;
        double standard;
    } cases[] = {{0, "[psu]", 2, 34.8}, {1, "[g/cm³]", 4, 1.0232}, {2, "[ms/cm]", 2, 52.8}, {3, "[-]", 4, 1.0262}};
    for (const auto& c : cases) {
        const TInputFormatSpec* s = InputFormatSpec(c.format);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->unit, c.unit);
        EXPECT_EQ(s->decimals, c.decimals);
        EXPECT_EQ(ReadingDecimals(c.format), c.decimals);
        // A stored reading not above 0 is shown as the standard value.
        EXPECT_DOUBLE_EQ(StoredOrStandard(c.format, 0), c.standard);
        EXPECT_DOUBLE_EQ(StoredOrStandard(c.format, -1), c.standard);
        // A positive reading is returned as it is, even 1.5 for psu or conductivity; its
        // plausibility is not judged here.
        EXPECT_DOUBLE_EQ(StoredOrStandard(c.format, 1.5), 1.5);
    }
    // Indices on either side of 0 to 3 give a null pointer, so a caller must check before using
    // the result.
    EXPECT_EQ(InputFormatSpec(-1), nullptr);
    EXPECT_EQ(InputFormatSpec(4), nullptr);

    TTAnkRec t;
    // Each format stores a different number, so two mixed-up fields would show: format 2 writes
    // 12, which must arrive in conductivityActual.
    for (int f = 0; f < 4; ++f) StoreActualReading(t, f, 10 + f);
    EXPECT_EQ(t.salActual, 10);
    EXPECT_EQ(t.densityActual, 11);
    EXPECT_EQ(t.conductivityActual, 12);
    EXPECT_EQ(t.relDensityActual, 13);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(StoredActualReading(t, f), 10 + f);
}

TEST_F(Salinity, ToolsAndTheLoggedToolState) {
    // Picture index 0 is a real picture, so -1 marks "none", whereas for text rows 0 does. Tools 2
    // and 3 share an entry, as do 4 and 5.
    const struct {
        int tool, textRow, picture;
    } cases[] = {{0, 0, -1}, {1, 1123, 0}, {2, 1124, 1}, {3, 1124, 1}, {4, 1125, 2}, {5, 1125, 2}, {6, 1126, 3}, {7, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToolTextRow(c.tool), c.textRow) << c.tool;
        EXPECT_EQ(ToolPictureIndex(c.tool), c.picture) << c.tool;
    }
    // Conductivity and relative density change places in a logged measurement.
    const int states[4] = {0, 1, 3, 2};
    // The exchange is its own inverse: 2 becomes 3 and 3 becomes 2, so applying it twice restores
    // the format.
    for (int f = 0; f < 4; ++f) EXPECT_EQ(LoggedSalinityState(f), states[f]);
}

TEST_F(Salinity, TheWaterChangeWaterGrowsByTheDissolvedSalt) {
    // At 35 psu, 100 l of fresh water grow by about 2.2 l.
    EXPECT_EQ(MixedWaterVolumeText(35, 100, 1).toStdString(), "102.2 L");
    // The volume passed in is still litres; only the result is converted, 102.2 / 3.785 = 27.0.
    EXPECT_EQ(MixedWaterVolumeText(35, 100, 2).toStdString(), "27.0 gal");
}

} // namespace
