/*
 * Passes a volume, a target salinity and a salt factor through CalcPrepareTank and compares the
 * texts that FormatPrepareTankResult makes of the result, in metric and US units. The two texts
 * fail separately: an unusable salt factor blanks only the salt weight, while an unusable volume
 * or salinity blanks both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/PrepareTank.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

namespace {

class PrepareTank : public ProcessStateTest {
protected:
    // The expected "salt water" comes from the text table, so the table and the language must be
    // set before UiText is called.
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
    }
};

TEST_F(PrepareTank, SaltMixAndSaltWaterInBothUnitSystems) {
    // The salt is litres × target / factor: 500 × 34.8 / 0.9775 = 17800.5 g. An empty tank is
    // valid and shows zeros, not dashes.
    const struct {
        const char* what;
        double litres, target, salFact;
        int unitSystem;
        const char* salt;
        const char* water;
    } cases[] = {
        {"500 l at 34.8 psu", 500, 34.8, 0.9775, 1, "17800.5 [g]", "510.7 [L] salt water"},
        {"100 l at 35.0 psu", 100, 35.0, 1.0, 1, "3500.0 [g]", "102.2 [L] salt water"},
        // 100 gal as the litre field shows it.
        {"100 gal in US units", 378.5, 34.8, 0.9775, 2, "475.3 [oz]", "102.1 [gal] salt water"},
        {"an empty tank", 0, 34.8, 0.9775, 1, "0.0 [g]", "0.0 [L] salt water"},
        {"no salt factor", 500, 34.8, 0, 1, "---", "510.7 [L] salt water"},
        {"a concentrate's marker", 500, 34.8, -1, 2, "---", "134.9 [gal] salt water"},
        {"a salt factor that is not a number", 500, 34.8, std::nan(""), 1, "---", "510.7 [L] salt water"},
        // Nothing to weigh or mix is shown negative.
        {"a negative volume", -100, 34.8, 0.9775, 1, "---", "---"},
        {"a negative salinity", 500, -5, 0.9775, 2, "---", "---"},
        {"a volume that is not a number", std::nan(""), 34.8, 0.9775, 1, "---", "---"},
        {"an infinite volume", HUGE_VAL, 34.8, 0.9775, 1, "---", "---"},
    };
    for (const auto& c : cases) {
        const PrepareTankResult r = CalcPrepareTank(c.litres, c.target, c.salFact);
        const PrepareTankTexts t = FormatPrepareTankResult(r, c.unitSystem, UiText(354));
        EXPECT_EQ(t.saltMixture.toStdString(), c.salt) << c.what;
        EXPECT_EQ(t.saltWater.toStdString(), c.water) << c.what;
        // Holds for the NaN and infinite inputs as well: the calculation itself must not pass them
        // on, even where the text shows dashes.
        EXPECT_TRUE(std::isfinite(r.saltGrams)) << c.what;
    }
}

} // namespace
