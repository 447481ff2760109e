// The salt calculator: plausibility, the result pages reached by mode, salt type and switch, the
// numbers they show, the Balling-salt correction with its NaCl deduction, and the guarded inputs.
// The expected numbers are worked out by hand from the fixture (a dry mix of 420 mg/l Ca, 7 dKH
// and 1300 mg/l Mg at 34.8 psu, salt factor 0.87, bulk density 1200 g/l; targets 440 / 8 / 1350;
// a recipe of hydrated CaCl2, NaHCO3 and MgCl2 at 100 % purity).
#include <gtest/gtest.h>

#include <cmath>

#include "i18n/TextTable.h"
#include "salt/SaltCalc.h"
#include "salt/ui/BallingSaltChemistry.h"
#include "tables/BuiltInTables.h"
#include "support/ProcessState.h"

namespace {

class SaltCalc : public ProcessStateTest {
protected:
    void SetUp() override {
        FillBuiltInTables();
        SetCurrentLanguage(2);
    }

    static TSaltRec drySalt() {
        TSaltRec s;
        s.name = QStringLiteral("Test salt");
        s.Ca = 420, s.dKH = 7, s.MG = 1300, s.SalFact = 0.87, s.BulkDensity = 1200;
        return s;
    }
    static TSaltCalcInput input(int mode, double Sa, double St) {
        TSaltCalcInput in;
        in.mode = mode;
        in.salt = drySalt();
        in.saltEntry = in.salt.name;
        in.bulkDensityKnown = true;
        in.actualPsu = Sa;
        in.targetPsu = St;
        in.targetReading = St;
        in.actualReadingText = QString::number(Sa);
        in.formatName = QStringLiteral("Salinity");
        in.V = 500, in.W = 50;
        in.tankCa = 400, in.tankKH = 7.5, in.tankMg = 1250;
        in.targetCa = 440, in.targetKH = 8, in.targetMg = 1350;
        in.recipe.AllowDryDosage = true;
        static const TBallingSaltChemistry chemistry;
        in.chemistry = &chemistry;
        return in;
    }
    static TSaltCalcInput concentrate(int mode, double Sa, double St) {
        TSaltCalcInput in = input(mode, Sa, St);
        in.salt = SaltTable[kConcentrateSaltRow]; // 1.642 ml of each component per psu and litre
        in.saltEntry = in.salt.name;
        in.saltType = 1;
        in.bulkDensityKnown = false;
        return in;
    }
    static TSaltCalcResult run(const TSaltCalcInput& in, bool answer = true) {
        return CalcSaltAmount(in, [answer](const QString&) { return answer; });
    }
};

TEST_F(SaltCalc, PlausibilityRoundsHalvesToEven) {
    const struct {
        double psu;
        int row;
    } cases[] = {{25.4, 1188}, {25.6, 0}, {39.4, 0}, {39.6, 1189}, {50.4, 1189}, {50.5, 1189}, {50.6, 1187}, {0.4, 1187}, {0.6, 1188}, {-3, 1187}};
    for (const auto& c : cases) EXPECT_EQ(SalinityPlausibilityRow(c.psu), c.row) << c.psu;

    // The questions of the target carry the format's name, those of the actual salinity the
    // reading as entered; No ends, an error ends at once.
    TSaltCalcInput brackish = input(2, 34, 25.4);
    TSaltCalcResult r = run(brackish, false);
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Declined);
    ASSERT_EQ(r.questions.size(), 1);
    EXPECT_EQ(r.questions[0], QStringLiteral("[Salinity] ") + UiText(1188));
    EXPECT_EQ(run(brackish, true).outcome, TSaltCalcOutcome::Form);

    r = run(input(2, 34, 50.6));
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Error);
    EXPECT_EQ(r.message, QStringLiteral("[Salinity] ") + UiText(1187));

    TSaltCalcInput salty = input(0, 50.5, 35);
    salty.actualReadingText = QStringLiteral("50.5");
    r = run(salty, false);
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Declined);
    EXPECT_EQ(r.questions, QStringList{QStringLiteral("[50.5] ") + UiText(1189)});
}

TEST_F(SaltCalc, ModeTwoChecksOnlyTheTarget) {
    // An actual salinity out of range stops modes 0 and 1, not mode 2.
    EXPECT_EQ(run(input(0, 0.4, 35)).outcome, TSaltCalcOutcome::Error);
    EXPECT_EQ(run(input(1, 0.4, 35)).outcome, TSaltCalcOutcome::Error);
    const TSaltCalcResult r = run(input(2, 0.4, 35));
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Form);
    EXPECT_TRUE(r.questions.isEmpty());
}

TEST_F(SaltCalc, SilentEndsAndNotices) {
    // Actual equal to the target: nothing to adapt, no form.
    TSaltCalcResult r = run(input(0, 35, 35));
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Notice);
    EXPECT_EQ(r.message, UiText(1459));
    EXPECT_EQ(r.page, -1);
    // Mode 1 without a water change or a tank volume ends without a message.
    TSaltCalcInput noWC = input(1, 34, 35);
    noWC.W = 0;
    EXPECT_EQ(run(noWC).outcome, TSaltCalcOutcome::Silent);
    TSaltCalcInput noTank = input(1, 34, 35);
    noTank.V = 0;
    EXPECT_EQ(run(noTank).outcome, TSaltCalcOutcome::Silent);
    // Mode 2 without water to mix: no salt.
    TSaltCalcInput noWater = input(2, 34, 35);
    noWater.W = 0;
    r = run(noWater);
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Notice);
    EXPECT_EQ(r.message, UiText(1460));
    // A tank value above its target stops the water change with adjustment.
    TSaltCalcInput high = input(1, 34, 35);
    high.adaptCAM = true;
    high.tankMg = 1400;
    r = run(high);
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Warning);
    EXPECT_EQ(r.message, UiText(1798));
    // The same without the switch is an ordinary water change.
    high.adaptCAM = false;
    EXPECT_EQ(run(high).page, 5);
}

TEST_F(SaltCalc, GuardedInputsGiveNoResult) {
    const auto noCalculation = [&](const TSaltCalcInput& in, const char* what) {
        const TSaltCalcResult r = run(in);
        EXPECT_EQ(r.outcome, TSaltCalcOutcome::Notice) << what;
        EXPECT_EQ(r.message, UiText(1460)) << what;
        EXPECT_EQ(r.page, -1) << what;
    };
    for (int mode : {0, 1, 2}) {
        TSaltCalcInput noFactor = input(mode, 34, 35);
        noFactor.salt.SalFact = 0;
        noCalculation(noFactor, "no salt factor");
        noFactor.salt.SalFact = -1;
        noCalculation(noFactor, "the concentrate marker as a salt factor");
    }
    for (int mode : {0, 2}) {
        TSaltCalcInput noComponent = concentrate(mode, 34, 35);
        noComponent.salt.Comp2_ml_per_ppt_1L = 0;
        noCalculation(noComponent, "a component of 0 ml per psu");
        noComponent.salt.Comp1_ml_per_ppt_1L = -1.6;
        noCalculation(noComponent, "a negative component");
    }
    TSaltCalcInput noTank = input(0, 34, 35);
    noTank.V = 0;
    noCalculation(noTank, "no tank volume");
    // A data basis that is neither leaves the salt without values.
    TSaltCalcInput noBasis = input(2, 34, 35);
    noBasis.dataBasis = 2;
    noCalculation(noBasis, "no data basis");
    EXPECT_DOUBLE_EQ(Calculate_PSU_SaltConcentrate(0, 0), 0);
    EXPECT_DOUBLE_EQ(Calculate_PSU_SaltConcentrate(10, 10), 50);
}

// Inputs far outside any real tank still reach the page their numbers call for, and no amount to
// weigh or pour is shown negative.
TEST_F(SaltCalc, HugeAndNegativeInputsGiveNoWrongPage) {
    // Mode 0, 1e11 l from 36 to 35 psu: E = V x (1 - 35/36) = 2.78e9 l to exchange for fresh
    // water, page 2 (a rounding to int that overflowed once took it for a raise: "0 [g]", page 0).
    TSaltCalcInput huge = input(0, 36, 35);
    huge.V = 1e11;
    TSaltCalcResult r = run(huge);
    EXPECT_EQ(r.page, 2);
    EXPECT_DOUBLE_EQ(r.exchangeLitres, 1e11 * (1 - 35.0 / 36));
    // The other way: 34 -> 35 psu needs S = V x dS / SF = 1e11 x 1 / 0.87 g of salt, page 0.
    huge.actualPsu = 34;
    r = run(huge);
    EXPECT_EQ(r.page, 0);
    EXPECT_DOUBLE_EQ(r.saltGrams, 1e11 / 0.87);
    // A negative water change to mix from a concentrate: nothing to pour.
    TSaltCalcInput negative = concentrate(2, 34, 35);
    negative.W = -50;
    r = run(negative);
    EXPECT_EQ(r.outcome, TSaltCalcOutcome::Notice);
    EXPECT_EQ(r.message, UiText(1460));
    EXPECT_EQ(r.page, -1);
    // A dry mix for a negative water change shows nothing.
    TSaltCalcInput dry = input(2, 34, 35);
    dry.W = -50;
    EXPECT_EQ(run(dry).page, -1);
}

// Every page the calculator reaches, by mode, salt type and switch, with its numbers, the values
// after, the copy flags and the documentation text.
TEST_F(SaltCalc, EachResultPage) {
    struct Case {
        const char* what;
        TSaltCalcInput in;
        int page;
        double number;        // the page's main number: salt g, exchange l, salt water l or component 1 ml
        double Ca, KH, Mg;    // values after (0: none)
        bool copies;
        const char* docu;
    };
    TSaltCalcInput raise = input(0, 33, 35);
    TSaltCalcInput raiseCAM = raise;
    raiseCAM.adaptCAM = true;
    TSaltCalcInput lower = input(0, 36, 35);
    TSaltCalcInput make = input(2, 34, 35);
    make.W = 100;
    TSaltCalcInput makeCAM = input(2, 34, 34.8);
    makeCAM.W = 100;
    makeCAM.adaptCAM = true;
    TSaltCalcInput wc = input(1, 34, 35);
    TSaltCalcInput wcCAM = wc;
    wcCAM.adaptCAM = true;
    TSaltCalcInput wcTooSalty = input(1, 36, 35);
    wcTooSalty.W = 10;
    TSaltCalcInput conc = concentrate(0, 34, 35);
    conc.V = 100;
    TSaltCalcInput concCAM = conc;
    concCAM.adaptCAM = true;
    TSaltCalcInput concMake = concentrate(2, 34, 35);
    concMake.W = 100;
    TSaltCalcInput concMakeCAM = concMake;
    concMakeCAM.adaptCAM = true;

    const Case cases[] = {
        // 500 l from 33 to 35 psu: 500 × 2 / 0.87 = 1149.4 g; each mg/l of the mix at 34.8 psu adds 1/17.4.
        {"page 0", raise, 0, 1149.425, 424.138, 7.9023, 1324.71, true,
         "Salinity of tank increased  with \"Test salt\" (33.00->35.00[psu])"},
        // Less the NaCl of the NaHCO3 for 0.5 dKH (5.20 g); the values after are the targets.
        {"page 1", raiseCAM, 1, 1144.224, 440, 8, 1350, true,
         "Salinity of tank increased  with \"Test salt\" (33.00->35.00[psu]); Ca/Alk/Mg was also adjusted"},
        // 500 × (1 - 35/36) = 13.89 l of tank water exchanged for fresh water.
        {"page 2 of mode 0", lower, 2, 13.8889, 400 * 35 / 36., 7.5 * 35 / 36., 1250 * 35 / 36., true,
         "Salinity reduced in aquarium (36.00 -> 35.00[psu])"},
        {"page 2 of mode 1", wcTooSalty, 2, 13.8889, 400 * 35 / 36., 7.5 * 35 / 36., 1250 * 35 / 36., true,
         "Salinity reduced in aquarium (36.00 -> 35.00[psu])"},
        // 100 l at 35 psu: 4023.0 g of salt, 102.158 l of salt water.
        {"page 3", make, 3, 102.158, 0, 0, 0, false, "Water change 102.2 [l]  with \"Test salt\" (35.00[psu])"},
        {"page 4", makeCAM, 4, 102.146, 0, 0, 0, false,
         "Water change 102.1 [l]  with \"Test salt\" (34.80[psu]); Ca/Alk/Mg was also adjusted"},
        // 50 l of water change, 450 l stay: 2011.5 g for the water change + 516.0 g for the tank.
        {"page 5", wc, 5, 2527.495, 413.077, 7.6346, 1289.29, true,
         "Salinity of tank adjusted and Water change 51.1 [l]  with \"Test salt\" (35.00[psu])"},
        {"page 6", wcCAM, 6, 2521.816, 440, 8, 1350, true,
         "Salinity of tank adjusted and Water change 51.1 [l]  with \"Test salt\" (35.00[psu]); Ca/Alk/Mg was also adjusted"},
        // 5747 ml of each component for 100 l at 35 psu.
        {"page 8", concMake, 8, 5747, 0, 0, 0, false, "Water change 100.0 [l]  with \"ATI - Absolute Ocean\" (35.00 [psu])"},
        {"page 9", concMakeCAM, 9, 5747, 0, 0, 0, false,
         "Water change 100.0 [l]  with \"ATI - Absolute Ocean\" (35.00 [psu]); Ca/Alk/Mg was also adjusted"},
        // 164.2 ml each, and 20 passes of 1 ml until the diluted tank reaches 35 psu.
        {"page 10", conc, 10, 184.2, 412.065, 0, 0, true, "Salinity of tank increased  with \"ATI - Absolute Ocean\" (34.00->35.00[psu])"},
        // With the NaCl of the Balling salts (1.04 g) deducted: 98.96 psu·l of concentrate.
        {"page 11", concCAM, 11, 182.492, 440, 8, 1350, true,
         "Salinity of tank increased  with \"ATI - Absolute Ocean\" (34.00->35.00[psu]); Ca/Alk/Mg was also adjusted"},
    };
    for (const Case& c : cases) {
        const TSaltCalcResult r = run(c.in);
        ASSERT_EQ(r.outcome, TSaltCalcOutcome::Form) << c.what;
        EXPECT_EQ(r.page, c.page) << c.what;
        const double number = c.page == 2 ? r.exchangeLitres
                              : c.page == 3 || c.page == 4 ? r.saltWaterLitres
                              : c.page >= 8 ? r.comp1Ml
                                            : r.saltGrams;
        EXPECT_NEAR(number, c.number, 1e-3) << c.what;
        EXPECT_EQ(r.copySalinity, c.copies) << c.what;
        EXPECT_EQ(r.copyCAM, c.copies) << c.what;
        if (c.copies) {
            EXPECT_NEAR(r.resultCa, c.Ca, 1e-3) << c.what;
            if (c.KH != 0) { EXPECT_NEAR(r.resultKH, c.KH, 1e-4) << c.what; }
            if (c.Mg != 0) { EXPECT_NEAR(r.resultMg, c.Mg, 1e-2) << c.what; }
            EXPECT_DOUBLE_EQ(r.resultSalinity, c.in.targetReading) << c.what;
        }
        EXPECT_EQ(r.docuText.toStdString(), c.docu) << c.what;
        EXPECT_TRUE(r.caption.endsWith(QStringLiteral(" [") + c.in.salt.name + QLatin1Char(']'))) << c.what;
    }
}

TEST_F(SaltCalc, TheTextsOfThePages) {
    TSaltCalcResult r = run(input(0, 33, 35));
    EXPECT_EQ(r.saltAmount.toStdString(), "1149 [g]");
    EXPECT_EQ(r.saltVolume.toStdString(), "958 [ml] equals \r\n4.0 [cups]");
    EXPECT_EQ(r.valuesAfter.toStdString(), "Values after adaptation: >=Ca:424mg/l Alk:7.9°dKH Mg:1325mg/l");
    EXPECT_EQ(r.caption, UiText(1473) + QStringLiteral(" [Test salt]"));
    EXPECT_EQ(r.docuRow, 1501);
    EXPECT_TRUE(r.bulkDensityKnown);

    TSaltCalcInput us = input(0, 33, 35);
    us.units.System = 2;
    r = run(us);
    EXPECT_EQ(r.saltAmount.toStdString(), "40.5 [oz]");
    EXPECT_EQ(r.saltVolume.toStdString(), "32.4 [fl oz] equals \r\n4.0 [cups]");

    TSaltCalcInput make = input(2, 34, 35);
    make.W = 100;
    r = run(make);
    EXPECT_EQ(r.freshWater.toStdString(), "100.0 [l]");
    EXPECT_EQ(r.saltWater.toStdString(), "102.2 [l]");
    EXPECT_EQ(r.saltAmount.toStdString(), "4023.0 [g]");
    EXPECT_EQ(r.docuRow, 1502);

    TSaltCalcInput wc = input(1, 34, 35);
    r = run(wc);
    EXPECT_EQ(r.saltAmount.toStdString(), "2527 [g]");
    EXPECT_EQ(r.removeWater.toStdString(), "51.1 [l]");
    EXPECT_TRUE(r.note.isEmpty());
    EXPECT_EQ(r.valuesAfter.toStdString(), "Values after water change and adaptation: Ca:413mg/l Alk:7.6°dKH Mg:1289mg/l");

    // The exchange too large for the water change: page 2 says why, with the volume.
    TSaltCalcInput tooSalty = input(1, 36, 35);
    tooSalty.W = 10;
    r = run(tooSalty);
    EXPECT_EQ(r.exchangeVolume.toStdString(), "13.89 [l]");
    EXPECT_EQ(r.note, UiText(1464));
    EXPECT_EQ(r.docuRow, 1503);
    // Mode 0's page 2 shows the values after only with the switch.
    TSaltCalcInput lower = input(0, 36, 35);
    EXPECT_TRUE(run(lower).valuesAfter.isEmpty());
    lower.adaptCAM = true;
    EXPECT_EQ(run(lower).valuesAfter, UiText(510) + QStringLiteral("\r\n") + UiText(689) + QStringLiteral("Ca:389mg/l Alk:7.3°dKH Mg:1215mg/l"));

    TSaltCalcInput conc = concentrate(0, 34, 35);
    conc.V = 100;
    r = run(conc);
    EXPECT_EQ(r.concentratePasses, 20);
    EXPECT_EQ(r.comp1Volume.toStdString(), "184 ml");
    EXPECT_EQ(r.comp1Weight.toStdString(), "or 0.225 kg");
    EXPECT_EQ(r.comp2Weight.toStdString(), "or 0.218 kg");
    EXPECT_EQ(r.concRemove.toStdString(), "0.368 L");
    EXPECT_EQ(r.comp1Name, SaltTable[kConcentrateSaltRow].Comp1_Txt);
    EXPECT_FALSE(r.bulkDensityKnown);

    TSaltCalcInput concMake = concentrate(2, 34, 35);
    concMake.W = 100;
    r = run(concMake);
    EXPECT_EQ(r.comp1Volume.toStdString(), "5747 ml");
    EXPECT_EQ(r.comp1Weight.toStdString(), "or 7.011 kg");
    EXPECT_EQ(r.concFreshWater.toStdString(), "88.5 [L]");
    EXPECT_EQ(r.concTotal.toStdString(), "100.0 [L]");
}

TEST_F(SaltCalc, BallingSaltsAndTheirNaClEquivalent) {
    // 100 l raised by 20 mg/l Ca, 1 dKH and 50 mg/l Mg.
    TSaltCalcInput in = input(2, 34, 34.8);
    in.W = 100;
    in.adaptCAM = true;
    TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 4);
    EXPECT_EQ(r.doseText.toStdString(), "7.3 [g]\r\n3.0 [g]\r\n41.8 [g]");
    EXPECT_EQ(r.productText.toStdString(), "CaCl2 2xH20\r\nNaHCO3\r\nMgCl2 6xH2O");
    // The sodium of 2.99 g NaHCO3 is less than the chloride: 2.08 g of NaCl less salt mix.
    EXPECT_NEAR(r.neqWC, 2.0805, 1e-3);
    EXPECT_NEAR(r.saltGrams, 3997.919, 1e-3);

    // All Na2CO3: only that salt is listed, and its sodium is deducted (the same equivalents).
    TSaltCalcInput carbonate = in;
    carbonate.recipe.AlkRatio1 = 0;
    r = run(carbonate);
    EXPECT_EQ(r.doseText.toStdString(), "7.3 [g]\r\n1.9 [g]\r\n41.8 [g]");
    EXPECT_EQ(r.productText.toStdString(), "CaCl2 2xH20\r\nNa2CO3\r\nMgCl2 6xH2O");
    EXPECT_NEAR(r.neqWC, 2.0805, 1e-3);
    // A mixed salt lists both shares.
    TSaltCalcInput mixed = in;
    mixed.recipe.AlkRatio1 = 50;
    r = run(mixed);
    EXPECT_EQ(r.doseText.split(QStringLiteral("\r\n"))[1].toStdString(), "1.2 [g]/1.2 [g]");
    EXPECT_EQ(r.productText.split(QStringLiteral("\r\n"))[1].toStdString(), "NaHCO3 / Na2CO3");
    // The recipe's own product texts name the whole amount.
    TSaltCalcInput named = in;
    named.recipe.Prod_TxtShort_Alk = QStringLiteral("Alk part B");
    r = run(named);
    EXPECT_EQ(r.productText.split(QStringLiteral("\r\n"))[1], QStringLiteral("Alk part B"));

    // Chloride only (no Alk deficit): no sodium, no deduction.
    TSaltCalcInput chlorideOnly = in;
    chlorideOnly.targetKH = 7;
    r = run(chlorideOnly);
    EXPECT_EQ(r.neqWC, 0);
    EXPECT_NEAR(r.saltGrams, 4000, 1e-9);
    // Sodium only (no Ca and Mg deficit): no chloride, no deduction.
    TSaltCalcInput sodiumOnly = in;
    sodiumOnly.targetCa = 400, sodiumOnly.targetMg = 1300;
    EXPECT_EQ(run(sodiumOnly).neqWC, 0);

    // Nothing above 0.1 g: "not required", nothing deducted.
    TSaltCalcInput tiny = in;
    tiny.W = 0.2;
    r = run(tiny);
    ASSERT_EQ(r.page, 4);
    EXPECT_EQ(r.doseText, UiText(1510));
    EXPECT_EQ(r.neqWC, 0);

    // Tap water brings part of the deficit.
    TSaltCalcInput tap = in;
    tap.tapWater = true;
    tap.tapCa = 20, tap.tapKH = 1, tap.tapMg = 50;
    r = run(tap);
    EXPECT_EQ(r.doseText, UiText(1510));
}

TEST_F(SaltCalc, TheSwitchWithoutDryDosage) {
    // No Balling salts, no deduction, page 5 with the note in place of page 6.
    TSaltCalcInput in = input(1, 34, 35);
    in.adaptCAM = true;
    in.recipe.AllowDryDosage = false;
    const TSaltCalcResult r = run(in);
    EXPECT_EQ(r.page, 5);
    EXPECT_EQ(r.note, UiText(997));
    EXPECT_EQ(r.neqTank, 0);
    EXPECT_EQ(r.neqWC, 0);
    EXPECT_NEAR(r.saltGrams, 2527.495, 1e-3);
    EXPECT_TRUE(r.doseText.isEmpty());
    // The same holds for modes 0 and 2.
    TSaltCalcInput raise = input(0, 33, 35);
    raise.adaptCAM = true;
    raise.recipe.AllowDryDosage = false;
    EXPECT_EQ(run(raise).page, 0);
    TSaltCalcInput make = input(2, 34, 35);
    make.adaptCAM = true;
    make.recipe.AllowDryDosage = false;
    EXPECT_EQ(run(make).page, 3);
}

TEST_F(SaltCalc, TheWaterChangeWithAdjustmentSumsBothParts) {
    TSaltCalcInput in = input(1, 34, 35);
    in.adaptCAM = true;
    const TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 6);
    // Tank part (450 l) and water-change part (50 l) salt by salt.
    EXPECT_EQ(r.doseText.toStdString(), "69.3 [g]\r\n8.2 [g]\r\n394.2 [g]\r\n");
    EXPECT_NEAR(r.neqTank, 4.6812, 1e-3);
    EXPECT_NEAR(r.neqWC, 0.9984, 1e-3);
}

TEST_F(SaltCalc, TheDosesOfPageOneLeaveOutWhatTheSaltMixBrings) {
    TSaltCalcInput in = input(0, 33, 35);
    in.adaptCAM = true;
    const TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 1);
    // The 1144.2 g of salt mix bring 24.0 mg/l Ca, 0.40 dKH and 74.4 mg/l Mg themselves.
    EXPECT_EQ(r.doseText.toStdString(), "29.3 [g]\r\n1.5 [g]\r\n107.2 [g]\r\n");
    EXPECT_NEAR(r.neqTank, 5.2014, 1e-3);
}

TEST_F(SaltCalc, AConcentrateThatReachesTheTargetAtOnceStillAddsOneMillilitre) {
    // The NaCl of the Balling salts covers the salinity step (0.02 psu in 1000 l, 20 g): the
    // first pass is already there, and no negative amount is shown.
    TSaltCalcInput in = concentrate(0, 34.98, 35);
    in.V = 1000;
    in.adaptCAM = true;
    in.tankCa = 380, in.tankKH = 6;
    TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 11);
    ASSERT_GT(r.neqTank, 20);
    EXPECT_EQ(r.concentratePasses, 1);
    EXPECT_DOUBLE_EQ(r.comp1Ml, 1);
    EXPECT_DOUBLE_EQ(r.comp2Ml, 1);
    // The dry mix in the same case: no salt mix, not a negative amount.
    TSaltCalcInput dry = input(0, 34.98, 35);
    dry.V = 1000;
    dry.adaptCAM = true;
    dry.tankCa = 380, dry.tankKH = 6;
    r = run(dry);
    ASSERT_EQ(r.page, 1);
    EXPECT_EQ(r.saltGrams, 0);
}

TEST_F(SaltCalc, ComponentTwoKeepsItsProportionToComponentOne) {
    TSaltCalcInput in = concentrate(0, 34, 35);
    in.V = 100;
    in.salt.Comp2_ml_per_ppt_1L = 3.284; // twice component 1
    const TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 10);
    EXPECT_NEAR((r.comp2Ml) / (r.comp1Ml), 2.0, 1e-12);
    // Each pass adds 1 ml of component 1 and 2 ml of component 2. Grown by n x c1 / c2 instead
    // (0.5 ml per pass), the mix would leave the ratio the maker prescribes.
    const int n = r.concentratePasses;
    ASSERT_GT(n, 0);
    const double ml1 = r.comp1Ml - n, ml2 = ml1 * 2;
    EXPECT_NEAR(r.comp2Ml, ml2 + n * 2.0, 1e-9);
    EXPECT_GT(std::abs((ml2 + n * 0.5) / r.comp1Ml - 2.0), 1e-3) << "the other growth would not keep the ratio";
}

// Page 11: before the Balling salts are weighed for the tank, each deficit is reduced by what the
// concentrate's first amounts bring, D' = max(0, Dtank - (ml1 + ml2) / (c1 + c2) / 34.8 x X34 / w),
// where ml1 + ml2 = base x (c1 + c2) are the amounts before the passes that top up component 1.
TEST_F(SaltCalc, PageElevenReducesTheDeficitsByTheConcentratesFirstAmounts) {
    // The chemistry as the calculator uses it, noting the deficits of its last weighing.
    struct Noting : TBallingSaltChemistry {
        mutable double Ca = -1, KH = -1, Mg = -1;
        TBallingSaltGrams Grams(double litres, double dCa, double dKH, double dMg, const TSaltCalcRecipe& r) const override {
            Ca = dCa, KH = dKH, Mg = dMg;
            return TBallingSaltChemistry::Grams(litres, dCa, dKH, dMg, r);
        }
    };
    static const Noting noting;
    TSaltCalcInput in = concentrate(0, 34, 35);
    in.V = 100;
    in.adaptCAM = true;
    in.chemistry = &noting;
    const TSaltCalcResult r = run(in);
    ASSERT_EQ(r.page, 11);
    // w = 100 l, dS = 1 psu, the NaCl of the Balling salts 1.04 psu·l: base = 98.96 psu·l; the
    // concentrate (row 78) brings 420 mg/l Ca, 6.23 dKH and 1265 mg/l Mg at 34.8 psu; the tank
    // lacks 40 mg/l Ca, 0.5 dKH and 100 mg/l Mg to the targets.
    ASSERT_NEAR(r.neqTank, 1.04, 0.01);
    const double base = 100 * 1.0 - r.neqTank;
    EXPECT_NEAR(noting.Ca, 40 - base * 420 / 34.8 / 100, 1e-9);   // 28.06 mg/l
    EXPECT_NEAR(noting.Ca, 28.06, 0.01);
    EXPECT_NEAR(noting.KH, 0.5 - base * 6.23 / 34.8 / 100, 1e-9); // 0.32 dKH
    EXPECT_NEAR(noting.Mg, 100 - base * 1265 / 34.8 / 100, 1e-9); // 64.03 mg/l
    // The final amounts (20 passes: 182.49 + 182.49 ml) would bring 111.1 psu·l and leave 26.59 mg/l Ca.
    ASSERT_EQ(r.concentratePasses, 20);
    EXPECT_GT(std::abs(noting.Ca - (40 - (r.comp1Ml + r.comp2Ml) / (2 * 1.642) * 420 / 34.8 / 100)), 1);
}

TEST_F(SaltCalc, AfterModeTwoNothingIsCopied) {
    TSaltCalcInput in = input(2, 34, 35);
    in.W = 100;
    const TSaltCalcResult r = run(in);
    EXPECT_FALSE(r.copySalinity);
    EXPECT_FALSE(r.copyCAM);
}

} // namespace
