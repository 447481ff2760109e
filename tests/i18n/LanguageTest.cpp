#include <gtest/gtest.h>

#include "i18n/Language.h"

TEST(Language, FromTheSystemLocale) {
    const struct { const char* locale; int language; } cases[] = {
        {"de_DE", 1}, {"de_AT", 1}, {"de_CH", 1}, {"en_US", 2}, {"en_GB", 2}, {"sv_SE", 3}, {"sv_FI", 3},
        {"fr_FR", 4}, {"fr_BE", 4}, {"nl_NL", 5}, {"nl_BE", 5}, {"es_ES", 6}, {"es_MX", 6}, {"it_IT", 7},
        {"it_CH", 7}, {"pl_PL", 2}, {"ja_JP", 2}, {"C", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(QLocale(QString::fromLatin1(c.locale))), c.language) << c.locale;
}
