// The application set-up that precedes every window fills the text table.
#include <gtest/gtest.h>

#include "i18n/TextTable.h"

TEST(TextTableAtStart, FilledBeforeAnyWindow) {
    // widget_main ran InitApplication only; nothing here fills the table itself.
    EXPECT_EQ(UiText(4, 2).toStdString(), "Settings");
    EXPECT_EQ(UiText(143, 1).toStdString(), "[°dH]");
}
