// The model tests run in the locale of their environment, as the program does (Qt sets the C
// locale from LANG): the entry under LANG=de_DE.UTF-8 then tests with the decimal comma.
#include <gtest/gtest.h>

#include <clocale>

#include "InLocale.h"

namespace {
class LocaleOfTheEnvironment : public ::testing::Environment {
    void SetUp() override { std::setlocale(LC_ALL, ""); }
};
[[maybe_unused]] ::testing::Environment* const kLocaleOfTheEnvironment =
    ::testing::AddGlobalTestEnvironment(new LocaleOfTheEnvironment);
} // namespace

TEST(TheEnvironmentsLocale, GivesTheDecimalPointOfTheEntry) {
    if (DecimalPointOfTheEntry() == nullptr) GTEST_SKIP() << "checked in the entries under another locale";
    ExpectTheEnvironmentsDecimalPoint(DecimalPointOfTheEntry());
}
