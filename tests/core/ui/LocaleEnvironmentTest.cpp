// The widget tests run in the locale that QApplication took from the environment.
#include <gtest/gtest.h>

#include "core/InLocale.h"

TEST(TheEnvironmentsLocale, GivesTheDecimalPointOfTheEntry) {
    if (DecimalPointOfTheEntry() == nullptr) GTEST_SKIP() << "checked in the entries under another locale";
    ExpectTheEnvironmentsDecimalPoint(DecimalPointOfTheEntry());
}
