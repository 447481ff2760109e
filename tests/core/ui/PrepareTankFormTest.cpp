/*
 * Checks the salt and water amounts that the form for refilling a tank shows for a given salt
 * factor, target salinity and volume. The fixture sets the inputs and calls Execute, while a
 * responder answers the dialog and copies the two result labels during the showing. The tests then
 * compare these copies, or the form's fields after the showing, with expected texts. One form
 * serves all showings of a fixture test, so values and notes from an earlier showing could carry
 * over, and several checks rely on that.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TPrepareTankForm.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "tables/SaltTable.h"
#include "support/ProcessState.h"

namespace {

class PrepareTankForm : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        // The responder answers in place of a user. It reads the labels before returning mrCancel,
        // so the copies hold what the form displays without any input.
        SetFormResponder([this](QDialog&) {
            shownSalt = form.LResultSaltmixtureNeeded->text();
            shownWater = form.LResultVolumeSaltwater->text();
            return static_cast<int>(mrCancel);
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        SetFormResponder({});
    }
    // The inputs must be set before Execute, which shows the results computed from them. The unit
    // system isn't touched here and stays as the test last set it.
    void open(double salFact, double target, double litres) {
        form.PrepareSalFact = salFact;
        form.PrepareTargetSalinity = target;
        form.PrepareTankVolume = litres;
        form.Execute();
    }
    TPrepareTankForm form;
    QString shownSalt, shownWater;
};

TEST_F(PrepareTankForm, ShowsTheResultsOfTheTankVolumeAtOnce) {
    // The salt is target * litres / factor: 34.8 * 500 / 0.9775 = 17800.5 g, which is 627.9 oz. An
    // empty tank needs 0.0, but a factor of 0 allows no division and shows "---".
    const struct {
        const char* what;
        int unitSystem;
        double salFact, target, litres;
        const char* salt;
        const char* water;
    } cases[] = {
        {"500 l", 1, 0.9775, 34.8, 500, "17800.5 [g]", "510.7 [L] salt water"},
        {"100 l", 1, 1.0, 35.0, 100, "3500.0 [g]", "102.2 [L] salt water"},
        {"an empty tank", 1, 0.9775, 34.8, 0, "0.0 [g]", "0.0 [L] salt water"},
        // A second showing with the same volume still computes with the new salt.
        {"the same volume, another salt", 1, 1.0, 34.8, 0, "0.0 [g]", "0.0 [L] salt water"},
        {"the same volume, no salt factor", 1, 0, 34.8, 0, "---", "0.0 [L] salt water"},
        {"500 l in US units", 2, 0.9775, 34.8, 500, "627.9 [oz]", "134.9 [gal] salt water"},
    };
    for (const auto& c : cases) {
        form.PrepareUnitSystem = c.unitSystem;
        open(c.salFact, c.target, c.litres);
        EXPECT_EQ(shownSalt.toStdString(), c.salt) << c.what;
        EXPECT_EQ(shownWater.toStdString(), c.water) << c.what;
        // isVisibleTo asks whether the field would show if the form did. Plain isVisible would be
        // false once the form is no longer on screen.
        EXPECT_EQ(form.SESWVolLiter->isVisibleTo(&form), c.unitSystem == 1) << c.what;
        EXPECT_EQ(form.SESWVolGal->isVisibleTo(&form), c.unitSystem == 2) << c.what;
        EXPECT_EQ(form.LSWTUnity->text(), QString::fromUtf8(c.unitSystem == 1 ? "[L]" : "[gal]")) << c.what;
        // Showing does not move the tank volume through the gallon field.
        EXPECT_EQ(form.SESWVolLiter->Value(), c.litres) << c.what;
    }
}

TEST_F(PrepareTankForm, InUSUnitsTheGallonFieldDrivesTheLitres) {
    form.PrepareUnitSystem = 2;
    open(0.9775, 34.8, 500);
    // 100 gal become 378.5 l, and 34.8 * 378.5 / 0.9775 is about 13475 g, or 475.3 oz. The change
    // comes after the showing, so the labels are read directly instead of the copies.
    form.SESWVolGal->setValue(100);
    EXPECT_EQ(form.SESWVolLiter->text(), QStringLiteral("378.5"));
    EXPECT_EQ(form.LResultSaltmixtureNeeded->text(), QStringLiteral("475.3 [oz]"));
    EXPECT_EQ(form.LResultVolumeSaltwater->text(), QStringLiteral("102.1 [gal] salt water"));
    // In metric units the gallon field is not linked.
    form.PrepareUnitSystem = 1;
    // Going from 100 to 10 is a real change of value; a linked field would have moved the litres
    // to about 37.9.
    form.SESWVolGal->setValue(10);
    EXPECT_EQ(form.SESWVolLiter->text(), QStringLiteral("378.5"));
}

TEST_F(PrepareTankForm, AMissingSaltFactorShowsNoAmountAndAHint) {
    open(SaltTable[kConcentrateSaltRow].SalFact, 34.8, 500);
    EXPECT_EQ(shownSalt, QStringLiteral("---"));
    EXPECT_TRUE(form.LNoSaltFactor->isVisibleTo(&form));
    EXPECT_FALSE(form.LResultSaltmixtureNeeded->toolTip().isEmpty());
    // A known factor on the same form must remove both the note and the tool tip that the showing
    // before left behind.
    open(0.9775, 34.8, 500);
    EXPECT_FALSE(form.LNoSaltFactor->isVisibleTo(&form));
    EXPECT_TRUE(form.LResultSaltmixtureNeeded->toolTip().isEmpty());
    // The note is in the language of the form's showing.
    const struct { int language; const char* begins; } cases[] = {
        {1, "Für das gewählte Salz ist kein Salzfaktor bekannt"}, {2, "The chosen salt has no known salt factor"},
        {3, "Det valda saltet har ingen känd saltfaktor"}, {7, "Il sale scelto non ha un fattore di sale noto"},
    };
    for (const auto& c : cases) {
        // Set before the showing, since the note takes its language then. The reused form must
        // replace the text of the language before.
        SetCurrentLanguage(c.language);
        open(SaltTable[kConcentrateSaltRow].SalFact, 34.8, 500);
        EXPECT_TRUE(form.LNoSaltFactor->text().startsWith(QString::fromUtf8(c.begins))) << c.language;
        EXPECT_TRUE(Hint(form.LResultSaltmixtureNeeded).startsWith(QString::fromUtf8(c.begins))) << c.language;
    }
}

TEST_F(PrepareTankForm, TextsOfTheForm) {
    open(1, 35, 100);
    EXPECT_EQ(form.LHeader01->text(), QStringLiteral("Refill an aquarium with salt water"));
    EXPECT_EQ(form.LWaterVol->text(), QStringLiteral("Water volume"));
    EXPECT_EQ(form.LSaltmixture->text(), QStringLiteral("needed quantity of salt"));
    EXPECT_TRUE(form.LInfo02->text().startsWith(QStringLiteral("1. ")));
}

// Needs no fixture, because the form is never shown: SetInputs only has to fill the three inputs.
TEST(PrepareTankInputs, TheSaltRowGivesItsOwnSaltFactor) {
    TPrepareTankForm form;
    TSaltRec salt;
    salt.SalFact = 0.9775;
    // Differs from SalFact on purpose, so taking the wrong factor would fail the check.
    salt.SalFact_M = 0.95;
    form.SetInputs(salt, 34.8, 250);
    EXPECT_EQ(form.PrepareSalFact, 0.9775);
    EXPECT_EQ(form.PrepareTargetSalinity, 34.8);
    EXPECT_EQ(form.PrepareTankVolume, 250);
}

} // namespace
