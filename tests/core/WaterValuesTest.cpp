#include <gtest/gtest.h>

#include <functional>

#include "core/WaterValues.h"

namespace {

// Counts the emissions of one signal.
struct Count {
    int n = 0;
    template <typename Signal>
    Count(TWaterValues* w, Signal signal) {
        QObject::connect(w, signal, [this] { ++n; });
    }
    int count() const { return n; }
};

// Each setter signals once per real change and not for the values already held.
TEST(WaterValues, SettersSignalOnlyRealChanges) {
    TWaterValues w;
    Count tap(&w, &TWaterValues::tapWaterChanged);
    Count temp(&w, &TWaterValues::relDensTempChanged);
    Count format(&w, &TWaterValues::salinityInputFormatChanged);
    Count tool(&w, &TWaterValues::saltToolChanged);
    Count salt(&w, &TWaterValues::shownSaltChanged);

    const struct {
        const char* what;
        std::function<void()> set;
        Count& spy;
        int emitted;
    } cases[] = {
        {"tap water as held (none chosen, nothing in it)", [&] { w.setTapWater(-1, 0, 0, 0); }, tap, 0},
        {"tap water chosen", [&] { w.setTapWater(1, 300, 4.0, 400); }, tap, 1},
        {"the same again", [&] { w.setTapWater(1, 300, 4.0, 400); }, tap, 1},
        {"only its magnesium", [&] { w.setTapWater(1, 300, 4.0, 410); }, tap, 2},
        {"reference temperature as held", [&] { w.setRelDensTemp(25.0, 77.0); }, temp, 0},
        {"only its Fahrenheit twin", [&] { w.setRelDensTemp(25.0, 77.1); }, temp, 1},
        {"input format as held (psu)", [&] { w.setSalinityInputFormat(0); }, format, 0},
        {"relative density", [&] { w.setSalinityInputFormat(3); }, format, 1},
        {"tool as held", [&] { w.setSaltToolID(0); }, tool, 0},
        {"a refractometer", [&] { w.setSaltToolID(3); }, tool, 1},
        {"a salt", [&] { w.setShownSalt(QStringLiteral("Reef salt"), QStringLiteral("hint"), 4); }, salt, 1},
        {"its picture only", [&] { w.setShownSalt(QStringLiteral("Reef salt"), QStringLiteral("hint"), 5); }, salt, 2},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(c.spy.count(), c.emitted) << c.what;
    }
    EXPECT_TRUE(w.TapWaterUsed());
    EXPECT_EQ(w.TapwaterMg(), 410);
    EXPECT_EQ(w.SalinityInputFormat(), 3);
    EXPECT_EQ(w.ShownSaltPicture(), 5);
}

// The temperature the salinity conversions use: in US units the °F editor's, converted to °C.
TEST(WaterValues, ReferenceTemperatureInCelsiusFollowsTheUnitSystem) {
    TWaterValues w;
    // Editors that disagree by their rounding: 20.0 °C beside 68.9 °F.
    w.setRelDensTemp(20.0, 68.9);
    const struct { int unitSystem; double celsius, shown; } cases[] = {
        {1, 20.0, 20.0},
        // (68.9 - 32) * 5 / 9 = 20.5
        {2, 20.5, 68.9},
        // Anything but US units reads the °C editor.
        {0, 20.0, 20.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(w.RelDensTempCelsius(c.unitSystem), c.celsius, 1e-9) << c.unitSystem;
        EXPECT_EQ(w.RelDensTempShown(c.unitSystem), c.shown) << c.unitSystem;
    }
}

// A measurement copied in signals every time, also with the values held: the button was pressed.
TEST(WaterValues, ACopyInSignalsEveryTimeAndKeepsTheValues) {
    TWaterValues w;
    Count copied(&w, &TWaterValues::actualValuesCopiedIn);
    const TActualWaterValues v{1.0248, 20, 420, 7.5, 1290};
    w.copyInActualValues(v);
    w.copyInActualValues(v);
    EXPECT_EQ(copied.count(), 2);
    EXPECT_EQ(w.ActualValues(), v);
    // What the salting page keeps from its editors is no copy.
    w.keepActualValues({35.0, 25, 400, 8, 1300});
    EXPECT_EQ(copied.count(), 2);
    EXPECT_EQ(w.ActualValues().Reading, 35.0);
}

} // namespace
