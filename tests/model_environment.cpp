// Every model test program runs with the text table filled, as the program fills it before
// anything else, and with English as the language unless a test chooses another: the messages
// that model code composes come from the table.
#include <gtest/gtest.h>

#include "i18n/TextTable.h"
#include "support/FreshServiceClock.h"

namespace {
class TextTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        FillUiTextTable();
        SetCurrentLanguage(2);
        StartEveryTestWithAFreshServiceClock();
    }
};
const ::testing::Environment* const kTextTable = ::testing::AddGlobalTestEnvironment(new TextTableEnvironment);
} // namespace
