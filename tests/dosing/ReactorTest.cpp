// The calcium reactor and kalkwasser calculators against hand-computed figures.
#include "dosing/Reactor.h"

#include "core/FormatSettings.h"
#include "i18n/TextTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {
// A figure written with "." as the user's decimal separator shows it.
QString shown(const char* text) {
    QString t = QString::fromUtf8(text);
    // The replacement hits every dot in the text, so an expected string may hold dots only as
    // decimal separators. "---" passes through unchanged.
    t.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    return t;
}

// Each clamp is tried at or below its limit and at a usable value. The lower limits differ: 1 for
// the millilitres, 0.1 for the minutes, 1 for calcium and alkalinity.
TEST(Reactor, EditorsClampWhatTheyCannotUse) {
    EXPECT_EQ(ClampCaXMl(0), 1);
    EXPECT_EQ(ClampCaXMl(-5), 1);
    EXPECT_EQ(ClampCaXMl(50), 50);
    EXPECT_DOUBLE_EQ(ClampCaXMins(0), 0.1);
    EXPECT_DOUBLE_EQ(ClampCaXMins(0.09), 0.1);
    EXPECT_DOUBLE_EQ(ClampCaXMins(0.1), 0.1);
    EXPECT_DOUBLE_EQ(ClampCaXCa(0), 1);
    EXPECT_DOUBLE_EQ(ClampCaXCa(430), 430);
    EXPECT_DOUBLE_EQ(ClampCaXAlk(0.9), 1);
    EXPECT_DOUBLE_EQ(ClampCaXAlk(8), 8);
    // Unlike the value above, this one may fall to 0, so 0.5 is kept where ClampCaXAlk would raise
    // it to 1.
    EXPECT_DOUBLE_EQ(ClampCaXAlkTwin(-0.1), 0);
    EXPECT_DOUBLE_EQ(ClampCaXAlkTwin(0.5), 0.5);
}

TEST(Reactor, FlowPerDayInLitresOrGallons) {
    // 50 ml in 30 minutes, over the 1440 minutes of a day: 50 / 30 * 1440 = 2400 ml. The minutes
    // are the divisor, which is why they have to be clamped above 0 first.
    EXPECT_DOUBLE_EQ(CaXFlowPerDay(50, 30), 2400);
    // Zero minutes typed become 0.1 before the flow is computed.
    EXPECT_DOUBLE_EQ(CaXFlowPerDay(1, ClampCaXMins(0)), 14400);
    // The flow goes in as millilitres a day for both units; the second argument only picks the
    // unit of the text, 1 for litres and 2 for gallons.
    EXPECT_EQ(CaXFlowText(2400, 1), UiText(1548) + QStringLiteral(" ") + shown("2.4") + QStringLiteral(" ") + UiText(1546));
    // 2.4 l are 0.634 gallons.
    EXPECT_EQ(CaXFlowText(2400, 2), UiText(1548) + QStringLiteral(" ") + shown("0.6") + QStringLiteral(" ") + UiText(1547));
}

TEST(Reactor, CoveredConsumptionFromTheMeasuredDifference) {
    struct Case {
        const char* what;
        // The leading flag picks the pair that is compared, outlet before tank: calcium when true,
        // alkalinity when false. "alkalinity below" carries a good calcium pair, 800 over 430, and
        // must still give the note. The last two numbers are millilitres a day and tank litres.
        TCaXInput in;
        bool note;
        const char *ca, *dKH, *meq, *ppm;
    };
    // 2400 ml a day into 400 l. Ca: 370 mg/l more in the outlet -> 370 * 2.4 / 400 = 2.22 mg/l
    // a day; as alkalinity 370 * 0.14017666 = 51.865 dKH -> 0.3112 dKH, 0.1108 meq/l, 5.55 ppm.
    // Alk: 14 dKH more -> 0.084 dKH a day, and 14 / 0.14017666 = 99.87 mg/l -> 0.599 mg/l Ca.
    const Case cases[] = {
        {"calcium below the tank's", {true, 420, 430, 0, 0, 2400, 400}, true, "---", "---", "---", "---"},
        {"calcium equal", {true, 430, 430, 0, 0, 2400, 400}, true, "---", "---", "---", "---"},
        {"calcium above", {true, 800, 430, 0, 0, 2400, 400}, false, "2.22 mg/l", "0.31 °dKH", "0.11 mEq", "5.6 ppm"},
        {"alkalinity above", {false, 0, 0, 22, 8, 2400, 400}, false, "0.60 mg/l", "0.08 °dKH", "0.03 mEq", "1.5 ppm"},
        {"alkalinity below", {false, 800, 430, 7, 8, 2400, 400}, true, "---", "---", "---", "---"},
        {"no flow", {true, 800, 430, 0, 0, 0, 400}, true, "---", "---", "---", "---"},
        // Without a tank volume nothing is divided; the outlet is fine, so no note.
        {"no tank volume", {true, 800, 430, 0, 0, 2400, 0}, false, "---", "---", "---", "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TCaXResult r = CaX_Dosage(c.in);
        // The note also appears when there is no flow, even with an outlet well above the tank.
        EXPECT_EQ(r.outletTooLow, c.note);
        EXPECT_EQ(CaXCaResultText(r), shown(c.ca));
        EXPECT_EQ(CaXAlkResultText(r, 1), shown(c.dKH));
        EXPECT_EQ(CaXAlkResultText(r, 2), shown(c.meq));
        EXPECT_EQ(CaXAlkResultText(r, 3), shown(c.ppm));
    }
    // The texts above are rounded, so the unrounded fields are checked once more here.
    const TCaXResult r = CaX_Dosage({true, 800, 430, 0, 0, 2400, 400});
    EXPECT_DOUBLE_EQ(r.dCa, 370);
    EXPECT_NEAR(r.dKH, 51.865364, 1e-6);
    EXPECT_NEAR(r.caPerDay, 2.22, 1e-12);
}

TEST(Kalkwasser, CalciumAndAlkalinityStayCoupled) {
    // A rise of 2 mg/l Ca gives 2 * 0.14017666 = 0.28035332 dKH; meq and ppm are then derived from
    // the dKH.
    const TKalkRaise fromCa = KalkRaiseFromCa(2);
    EXPECT_NEAR(fromCa.dKH, 0.28035332, 1e-9);
    EXPECT_NEAR(fromCa.meq, 0.28035332 / 2.809, 1e-9);
    EXPECT_NEAR(fromCa.ppm, 0.28035332 * 17.85, 1e-9);
    EXPECT_EQ(fromCa.caDecimals, 1);
    EXPECT_EQ(fromCa.dKHDecimals, 2);
    EXPECT_EQ(fromCa.ppmDecimals, 2);

    struct Case {
        int unit;
        double value, dKH, ppmDecimals;
    };
    // Each unit is first brought to dKH: 1 meq is 2.809 dKH, and 17.85 ppm is 1 dKH. The expected
    // ppmDecimals depends on the unit typed in, and differs from the 2 that the calcium side
    // gives.
    const Case cases[] = {{1, 1.0, 1.0, -1}, {2, 1.0, 2.809, 1}, {3, 17.85, 1.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const TKalkRaise r = KalkRaiseFromAlk(c.value, c.unit);
        EXPECT_NEAR(r.dKH, c.dKH, 1e-9);
        EXPECT_NEAR(r.ca, c.dKH / 0.14017666, 1e-9);
        EXPECT_NEAR(r.meq, c.dKH / 2.809, 1e-9);
        EXPECT_NEAR(r.ppm, c.dKH * 17.85, 1e-9);
        EXPECT_EQ(r.caDecimals, 1);
        EXPECT_EQ(r.ppmDecimals, c.ppmDecimals);
    }
}

TEST(Kalkwasser, DailyLimeWaterAndItsNotes) {
    EXPECT_NEAR(KalkLitresPerDay(kKalkSaturated, 400, 2), 0.9824, 1e-12);
    EXPECT_NEAR(KalkLitresPerDay(kKalkWithVinegar, 400, 2), 0.39296, 1e-12);
    // An unknown recipe number yields a negative amount instead of falling back to one of the two
    // recipes.
    EXPECT_LT(KalkLitresPerDay(2, 400, 2), 0);
    // Nothing to pour is ever negative: a volume or rise below 0 gives no amount ("---").
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN fails every ordinary comparison, so a check for "below 0" alone would let it through;
    // 1e308 * 1e308 overflows to infinity. The first pair is spelled out because the bare braces
    // after it take their type from it.
    for (const auto& [litres, rise] : {std::pair{-400.0, 2.0}, {400.0, -2.0}, {nan, 2.0}, {400.0, nan}, {1e308, 1e308}})
        EXPECT_EQ(KalkLitresPerDay(kKalkSaturated, litres, rise), -1) << litres << " " << rise;
    // Zero litres is a valid input with the answer 0, distinct from the -1 for unusable input.
    EXPECT_EQ(KalkLitresPerDay(kKalkSaturated, 0, 2), 0);
    EXPECT_EQ(KalkLitresText(0.9824, 1), shown("0.98 [L]"));
    EXPECT_EQ(KalkLitresText(0.9824, 2), shown("0.26 [gal]"));
    // The container's litres come first, then the daily need: 1 l holds 0.9824 l, 0.9 l does not.
    EXPECT_FALSE(KalkContainerTooSmall(1, 0.9824));
    EXPECT_TRUE(KalkContainerTooSmall(0.9, 0.9824));
    // The recipes' own figures, not the reciprocals of the doses (8.14 and 20.36).
    EXPECT_EQ(KalkCaInfoText(kKalkSaturated), shown("Ca: +7.8 [mg/l]"));
    EXPECT_EQ(KalkCaInfoText(kKalkWithVinegar), shown("Ca: +19.4 [mg/l]"));
    EXPECT_EQ(KalkAlkInfoText(kKalkSaturated, 1), shown("Alk: +1.1 [dKH]"));
    EXPECT_EQ(KalkAlkInfoText(kKalkWithVinegar, 2), shown("Alk: +1.0 [mEq]"));
    EXPECT_EQ(KalkAlkInfoText(kKalkWithVinegar, 3), shown("Alk: +48.6 [PPM]"));
}

TEST(Kalkwasser, MixingTheContainer) {
    struct Case {
        int recipe, units;
        double litres;
        const char *grams, *spoons, *vinegar;
    };
    const Case cases[] = {
        // 4 l: 35.6 g, 35.6 / 2.24 / 5 = 3.18 spoons, 47.6 ml of vinegar shown without decimals.
        {kKalkWithVinegar, 1, 4, "35.6 [g]", "3.2 ", "48 [ml]"},
        {kKalkWithVinegar, 2, 4, "1.3 [oz]", "3.2 ", "1.6 [fl oz]"},
        {kKalkSaturated, 1, 10, "40.0 [g]", "3.6 ", "0 [ml]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grams);
        const TKalkMix m = KalkMix(c.recipe, c.litres);
        // One mix serves both unit systems, since the conversion happens in the text: 35.6 g /
        // 28.35 = 1.26, shown as 1.3 oz.
        EXPECT_EQ(KalkGramsText(m, c.units), shown(c.grams));
        // The translated word is appended outside shown(), so a dot in it stays as it is; the
        // blank before it belongs to the expected number.
        EXPECT_EQ(KalkTeaspoonsText(m), shown(c.spoons) + UiText(1573));
        EXPECT_EQ(KalkVinegarText(m, c.units), shown(c.vinegar));
    }
    // A container of -4 l holds nothing to weigh: "---", never "-35.6 [g]" or "-3.2" teaspoons.
    for (double litres : {-4.0, std::numeric_limits<double>::quiet_NaN()}) {
        const TKalkMix m = KalkMix(kKalkWithVinegar, litres);
        EXPECT_EQ(KalkGramsText(m, 1), "---") << litres;
        EXPECT_EQ(KalkTeaspoonsText(m), "---") << litres;
        EXPECT_EQ(KalkVinegarText(m, 1), "---") << litres;
    }
    // An empty container still gets a figure; "---" is kept for negative or NaN litres.
    EXPECT_EQ(KalkGramsText(KalkMix(kKalkWithVinegar, 0), 1), shown("0.0 [g]"));
}
} // namespace
