// The ticks of a value axis at round steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ChartTicks.h"

namespace {

TEST(ChartTicks, RoundStepsCountedFromZero) {
    const struct Case {
        const char* what;
        double min, max;
        bool widen;
        double step;
        int decimals;
        double from, to;
        std::vector<double> values;
    } cases[] = {
        // (0.2 + 0.01) / 5 = 0.042: the next round step is 0.05; the scope's -0.01 stays, below the first tick.
        {"nitrite's scope", -0.01, 0.2, false, 0.05, 2, -0.01, 0.2, {0, 0.05, 0.1, 0.15, 0.2}},
        // 1.01 / 5 = 0.202 -> 0.25, which needs two decimals.
        {"silicate's scope", -0.01, 1, false, 0.25, 2, -0.01, 1, {0, 0.25, 0.5, 0.75, 1}},
        // 250 / 5 = 50 exactly.
        {"magnesium", 1250, 1500, false, 50, 0, 1250, 1500, {1250, 1300, 1350, 1400, 1450, 1500}},
        // 4.5 / 5 = 0.9 -> 1.
        {"alkalinity", 6.5, 11, false, 1, 0, 6.5, 11, {7, 8, 9, 10, 11}},
        // 0.01 / 5 = 0.002.
        {"density", 1.02, 1.03, false, 0.002, 3, 1.02, 1.03, {1.02, 1.022, 1.024, 1.026, 1.028, 1.03}},
        // 0.45 / 5 = 0.09 -> 0.1; widened to the ticks outside, 0.1 and 0.6.
        {"fitted to values", 0.13, 0.58, true, 0.1, 1, 0.1, 0.6, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
        // 1.1 / 5 = 0.22 -> 0.25; from -1.5 up to 0, which is +0.
        {"below zero", -1.3, -0.2, true, 0.25, 2, -1.5, 0, {-1.5, -1.25, -1, -0.75, -0.5, -0.25, 0}},
        // An empty range is taken as one either side: 2 / 5 = 0.4 -> 0.5.
        {"one value", 5, 5, true, 0.5, 1, 4, 6, {4, 4.5, 5, 5.5, 6}},
        {"reversed", 5, 3, true, 0.5, 1, 4, 6, {4, 4.5, 5, 5.5, 6}},
        {"no number", std::nan(""), std::nan(""), false, 0.5, 1, -1, 1, {-1, -0.5, 0, 0.5, 1}},
        {"endless", 0, std::numeric_limits<double>::infinity(), false, 0.5, 1, -1, 1, {-1, -0.5, 0, 0.5, 1}},
        // 2e6 / 5 = 4e5 -> 5e5.
        {"huge", 0, 2e6, false, 5e5, 0, 0, 2e6, {0, 5e5, 1e6, 1.5e6, 2e6}},
        {"a whole step", 0, 10, false, 2, 0, 0, 10, {0, 2, 4, 6, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TAxisTicks t = RoundTicks(c.min, c.max, c.widen);
        EXPECT_DOUBLE_EQ(t.step, c.step);
        EXPECT_EQ(t.decimals, c.decimals);
        EXPECT_NEAR(t.from, c.from, 1e-12);
        EXPECT_NEAR(t.to, c.to, 1e-12);
        ASSERT_EQ(t.values.size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_NEAR(t.values[i], c.values[i], 1e-9 * std::max(1.0, std::abs(c.values[i]))) << i;
            if (c.values[i] == 0) {
                EXPECT_FALSE(std::signbit(t.values[i])) << "zero is never -0";
            }
        }
        EXPECT_FALSE(std::signbit(t.to) && t.to == 0);
    }
}

} // namespace
