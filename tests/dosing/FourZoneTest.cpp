// The four-zone model of calcium against alkalinity: zones and their borders, the warning bands
// and their line, the chart's axis per alkalinity unit, and the coupled targets.
#include "dosing/FourZone.h"

#include "dosing/CaAlkCoupling.h"
#include "i18n/TextTable.h"

#include <gtest/gtest.h>

namespace {

// Checks the calcium and alkalinity model through plain value tables: each case calls one function
// and compares the result with numbers worked out beforehand. The same two border lines appear
// twice, once as the limits that sort a point into a zone and once as the line ends drawn on the
// chart, so a change to the slope or offset has to satisfy both tests. The last test covers the
// calculation that raises one target along with the other. The tests share no state.
TEST(FourZone, ZonesAndBorders) {
    struct Case {
        const char* what;
        double ca, dKH;
        int state, zone;
    };
    const Case cases[] = {
        {"rated range", 420, 8, 2, 0},
        {"below the lower border", 380, 8, 1, 3},
        {"exactly on the lower border counts as inside", 386.6, 8, 2, 0},
        {"exactly on the upper border counts as above", 461.6, 8, 3, 4},
        {"10 dKH inside is still rated", 420, 10, 2, 0},
        {"above 10 dKH inside", 420, 10.01, 2, 1},
        {"exactly 6 dKH inside is rated", 400, 6, 2, 0},
        {"below 6 dKH inside", 380, 5.9, 2, 2},
    };
    for (const Case& c : cases) {
        const TFourZone z = FourZoneOf(c.ca, c.dKH);
        EXPECT_EQ(z.State, c.state) << c.what;
        EXPECT_EQ(z.Zone, c.zone) << c.what;
    }
    const TFourZone z = FourZoneOf(420, 8);
    // Both borders rise by 7.7 mg/l of calcium per dKH: 325 + 7.7 x 8 = 386.6 and 400 + 7.7 x 8 =
    // 461.6. The axis test expects the same lines at 16.5 dKH.
    EXPECT_DOUBLE_EQ(z.L1, 386.6);
    EXPECT_DOUBLE_EQ(z.L2, 461.6);
    EXPECT_EQ(FourZoneHint(0), UiText(179) + QStringLiteral("0\n -> ") + UiText(160));
    EXPECT_EQ(FourZoneHint(3), UiText(179) + QStringLiteral("3\n -> ") + UiText(163));
}

TEST(FourZone, WarningBandsAndLine) {
    struct Case {
        const char* what;
        int (*level)(double);
        double value;
        int expected;
    };
    const Case cases[] = {
        {"Ca 329", CaWarningLevel, 329, -2}, {"Ca 330", CaWarningLevel, 330, -1}, {"Ca 360", CaWarningLevel, 360, 0},
        {"Ca 450", CaWarningLevel, 450, 0},  {"Ca 451", CaWarningLevel, 451, 1},  {"Ca 490", CaWarningLevel, 490, 2},
        {"Mg 1229", MgWarningLevel, 1229, -2}, {"Mg 1249", MgWarningLevel, 1249, -1}, {"Mg 1350", MgWarningLevel, 1350, 0},
        {"Mg 1399", MgWarningLevel, 1399, 1},  {"Mg 1400", MgWarningLevel, 1400, 2},
        {"Alk 4.49", AlkWarningLevel, 4.49, -2}, {"Alk 4.5", AlkWarningLevel, 4.5, -1}, {"Alk 6", AlkWarningLevel, 6, 0},
        {"Alk 10", AlkWarningLevel, 10, 0},      {"Alk 11.99", AlkWarningLevel, 11.99, 1}, {"Alk 12", AlkWarningLevel, 12, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.level(c.value), c.expected) << c.what;

    // The expected text row is 207 plus the warning level: calcium 320 has level -2 and gives row
    // 205, alkalinity 13 has level 2 and gives row 209. Magnesium 1300 has nothing to report and
    // leaves no gap in the line.
    EXPECT_EQ(WarningLine(320, 1300, 13), QStringLiteral("Ca ") + UiText(205) + QStringLiteral("; Alk ") + UiText(209));
    // Magnesium stands between calcium and alkalinity.
    EXPECT_EQ(WarningLine(470, 1240, 5), QStringLiteral("Ca ") + UiText(208) + QStringLiteral("; Mg ") + UiText(206) +
                                             QStringLiteral("; Alk ") + UiText(206));
    EXPECT_TRUE(WarningLine(420, 1300, 8).isEmpty());
}

TEST(FourZone, AxisAndBordersPerAlkalinityUnit) {
    struct Case {
        const char* what;
        int unit;
        double maximum, step, top;
        QString title;
    };
    // In meq/l the axis ends at 6 while the borders end at 16.5 / 2.809 = 5.87, so maximum and top
    // are separate columns here. In the other two units they coincide.
    const Case cases[] = {
        {"dKH", 0, 16.5, 2, 16.5, UiText(98) + QStringLiteral(" ") + UiText(143)},
        {"meq/l", 1, 6, 1, 16.5 / 2.809, UiText(144) + QStringLiteral(" ") + UiText(148)},
        {"ppm", 2, 16.5 * 17.85, 50, 16.5 * 17.85, UiText(144) + QStringLiteral(" [ppm]")},
    };
    for (const Case& c : cases) {
        const TZoneAxis a = ZoneAxisFor(c.unit);
        EXPECT_EQ(a.Title, c.title) << c.what;
        EXPECT_NEAR(a.Maximum, c.maximum, 0.01) << c.what;
        EXPECT_DOUBLE_EQ(a.Step, c.step) << c.what;
        // The borders end at the calcium of 16.5 dKH whatever the unit.
        EXPECT_DOUBLE_EQ(a.Lower.x0, 325) << c.what;
        EXPECT_DOUBLE_EQ(a.Upper.x0, 400) << c.what;
        EXPECT_NEAR(a.Lower.x1, 452.05, 1e-9) << c.what;
        EXPECT_NEAR(a.Upper.x1, 527.05, 1e-9) << c.what;
        EXPECT_NEAR(a.Lower.y1, c.top, 0.01) << c.what;
        EXPECT_NEAR(a.Upper.y1, c.top, 0.01) << c.what;
    }
}

TEST(FourZone, CoupledTargets) {
    const double r = 0.14017666;
    // 30 mg/l x 0.14017666 = 4.2053 dKH. The calcium call further down runs the same step
    // backwards, 4.2053 / 0.14017666 = 30, so the two functions have to stay inverses of each
    // other.
    EXPECT_NEAR(CoupledAlkTarget(8, 430, 400, r) - 8, 4.205, 0.0005) << "30 mg/l Ca more";
    EXPECT_DOUBLE_EQ(CoupledAlkTarget(8, 380, 400, r), 8) << "a target below the actual keeps the actual";
    EXPECT_NEAR(CoupledCaTarget(400, 8 + 4.2053, 8, r), 430, 0.001);
    EXPECT_DOUBLE_EQ(CoupledCaTarget(400, 7, 8, r), 400);
    EXPECT_DOUBLE_EQ(CoupledCaTarget(400, 9, 8, 0), 400) << "no ratio, no coupled rise";
}

} // namespace
