/*
 * Checks tank volumes in litres by shape, with their two validity flags, and the water held in
 * pipes in both unit systems. Tank cases run through CalcShapeVolumes in one loop, their expected
 * numbers written out as inner area times height in mm, divided by 1e6. Gross volume counts the
 * height less one glass thickness, actual volume the water level.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Units.h"
#include "core/VolumeEstimator.h"

TEST(VolumeEstimator, ShapeVolumesAndTheirValidity) {
    const struct {
        const char* what;
        int page;
        // In the order height, water level, glass, the two outer sides and the two sides that
        // shape a cut, in mm. Glass of 10 turns a side of 1020 into 1020 - 2 * 10 = 1000, and a
        // height of 600 into 590.
        TankDimensions d;
        double gross, actual;
        // Judged apart from the volumes, which are computed either way: a level of 600 in a tank
        // 600 high clears only actualValid, 5 mm glass clears both.
        bool grossValid, actualValid;
    } cases[] = {
        {"standard 1020 x 1020 x 600, glass 10, level 500", TankShape::Standard, {600, 500, 10, 1020, 1020, 0, 0}, 590, 500, true, true},
        {"standard with 5 mm glass is computed but not valid", TankShape::Standard, {600, 500, 5, 1020, 1020, 0, 0},
         1010.0 * 1010 * 595 / 1e6, 1010.0 * 1010 * 500 / 1e6, false, false},
        {"standard, water level at the height", TankShape::Standard, {600, 600, 10, 1020, 1020, 0, 0}, 590, 600, true, false},
        {"standard, water level below 10 mm", TankShape::Standard, {600, 9, 10, 1020, 1020, 0, 0}, 590, 9, true, false},
        {"L-shaped, step cut out", TankShape::LShaped, {600, 500, 10, 1020, 1020, 620, 320},
         (1000.0 * 1000 - 610.0 * 310) * 590 / 1e6, (1000.0 * 1000 - 610.0 * 310) * 500 / 1e6, true, true},
        {"L-shaped with a short side under 10 mm", TankShape::LShaped, {600, 500, 10, 1020, 1020, 620, 8},
         (1000.0 * 1000 - 610.0 * -2) * 590 / 1e6, (1000.0 * 1000 - 610.0 * -2) * 500 / 1e6, false, false},
        {"delta, bevelled front corners", TankShape::Delta, {600, 500, 10, 1020, 1020, 820, 820},
         (1000.0 * 1000 - 190.0 * 190) * 590 / 1e6, (1000.0 * 1000 - 190.0 * 190) * 500 / 1e6, true, true},
        {"delta is never flagged, even with nonsense", TankShape::Delta, {5, 900, 1, 10, 10, 900, 900},
         (8.0 * 8 - (-891.0) * (-891.0)) * 4 / 1e6, (8.0 * 8 - 891.0 * 891.0) * 900 / 1e6, true, true},
        {"non-standard shape has no volume", TankShape::NonStandard, {600, 500, 10, 1020, 1020, 620, 320}, 0, 0, true, true},
    };
    for (const auto& c : cases) {
        const ShapeVolumes v = CalcShapeVolumes(c.page, c.d);
        EXPECT_NEAR(v.gross, c.gross, 1e-9) << c.what;
        EXPECT_NEAR(v.actual, c.actual, 1e-9) << c.what;
        EXPECT_EQ(v.grossValid, c.grossValid) << c.what;
        EXPECT_EQ(v.actualValid, c.actualValid) << c.what;
    }
}

TEST(VolumeEstimator, PipesInBothUnitSystems) {
    // 16 mm pipe, 100 cm long: 10 dm x 0.16 dm x 0.16 dm x pi / 4.
    EXPECT_NEAR(PipeVolume(PipeDiametersMetric[1], 100, 1), 10 * 0.0256 * M_PI / 4, 1e-12);
    EXPECT_NEAR(PipeVolume(PipeDiametersMetric[1], 100, 1), 0.20, 0.005);
    // 1181.1 inch (30 m) of 2 inch pipe hold 60.80 l, that is 16.06 gal.
    const double v = PipeVolume(PipeDiametersUS[5], 1181.1, 2);
    // Worked out, 300 dm x 0.508 dm x 0.508 dm x pi / 4 is 60.805, so the tolerance is nearly used
    // up.
    EXPECT_NEAR(v, 60.80, 0.005);
    EXPECT_NEAR(Liter2Gal(v), 16.06, 0.005);
    EXPECT_EQ(PipeVolume(PipeDiametersMetric[0], 0, 1), 0);
    // The last argument is taken off, the others add up: 500 + 80 + 0.2 - 30 = 550.2.
    EXPECT_DOUBLE_EQ(EstimatedTotalVolume(500, 80, 0.2, 30), 550.2);
}
