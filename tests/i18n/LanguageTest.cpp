/*
 * Checks the way from a system locale to the program's language number: locale to 16-bit language
 * identifier, identifier to one of 1..7, with English (2) for what is not listed. The tables share
 * cases, so es_PR can be followed to 0x500A and Spanish, es_US to 0x540A and English. The
 * remaining tests cover the range check, the flag hints and the guard that restores the
 * process-wide language variables.
 */
#include <gtest/gtest.h>

#include "i18n/Language.h"
#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

TEST(Language, FromTheSystemLocale) {
    const struct { const char* locale; int language; } cases[] = {
        {"de_DE", 1}, {"de_AT", 1}, {"de_CH", 1}, {"de_LU", 1}, {"de_LI", 1}, {"en_US", 2}, {"en_GB", 2},
        {"sv_SE", 3}, {"sv_FI", 3}, {"fr_FR", 4}, {"fr_BE", 4}, {"fr_CA", 4}, {"fr_CH", 4}, {"fr_LU", 4},
        {"nl_NL", 5}, {"nl_BE", 5}, {"es_ES", 6}, {"es_MX", 6}, {"es_AR", 6}, {"es_PR", 6}, {"it_IT", 7},
        {"it_CH", 7}, {"pl_PL", 2}, {"ja_JP", 2}, {"C", 2},
        // Sublanguages that the identifiers do not list start in English.
        {"fr_MC", 2}, {"fr_SN", 2}, {"es_US", 2}, {"de_BE", 2}, {"pt_PT", 2}, {"da_DK", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(QLocale(QString::fromLatin1(c.locale))), c.language) << c.locale;
}

// The low ten bits hold the primary language, the bits above them the sublanguage: de_AT is 3 *
// 1024 + 7 = 0x0C07. Having an identifier does not mean having a language: fr_MC gives 0x180C, yet
// starts in English.
TEST(Language, LocaleToLanguageIdentifier) {
    const struct { const char* locale; uint16_t id; } cases[] = {
        {"de_DE", 0x0407}, {"de_AT", 0x0C07}, {"en_US", 0x0409}, {"sv_FI", 0x081D}, {"fr_MC", 0x180C},
        {"nl_BE", 0x0813}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_PR", 0x500A}, {"es_US", 0x540A},
        {"it_CH", 0x0810}, {"pt_PT", 0x0816}, {"da_DK", 0x0406}, {"de_BE", kLangIdUnnamedLocale},
        {"ja_JP", kLangIdUnnamedLocale},
    };
    for (const auto& c : cases) EXPECT_EQ(LangIdFromLocale(QLocale(QString::fromLatin1(c.locale))), c.id) << c.locale;
}

TEST(Language, LanguageIdentifierTable) {
    // Every listed identifier gives its language ...
    const struct { int language; std::vector<uint16_t> ids; } listed[] = {
        {1, {1031, 2055, 3079, 4103, 5127}}, {3, {1053, 2077}}, {4, {1036, 2060, 3084, 4108, 5132}},
        {5, {1043, 2067}}, {7, {1040, 2064}},
    };
    for (const auto& l : listed)
        for (uint16_t id : l.ids) EXPECT_EQ(LanguageFromLangId(id), l.language) << id;
    // Spanish covers sublanguages 1 (1034) to 20 (20490, or 0x500A); 0 and 21 are among the
    // English neighbours below.
    for (int sub = 1; sub <= 20; ++sub) EXPECT_EQ(LanguageFromLangId(static_cast<uint16_t>(sub * 1024 + 10)), 6) << sub;
    // ... and its neighbours are English: further sublanguages, other languages, English itself.
    for (uint16_t id : {uint16_t(0x000A), uint16_t(21 * 1024 + 10), uint16_t(6156), uint16_t(0x1807), uint16_t(0x0C1D),
                        uint16_t(0x0C13), uint16_t(0x0C10), uint16_t(2070), uint16_t(1030), uint16_t(1033),
                        uint16_t(2057), uint16_t(3081), uint16_t(0x1000), uint16_t(0), uint16_t(0xFFFF)})
        EXPECT_EQ(LanguageFromLangId(id), 2) << id;
}

TEST(Language, BoundsAndFlagHints) {
    EXPECT_EQ(BoundLanguage(5, 2), 5);
    // Outside 1..7 the second argument is returned; 4 is used so that a fixed English default
    // would fail.
    for (int bad : {0, 8, -1, 23}) EXPECT_EQ(BoundLanguage(bad, 4), 4) << bad;
    // Each flag names its language in quotes, in that language; no hint is English but English's.
    const char* const names[] = {"\"Deutsch\"", "\"English\"", "\"svenska\"", "\"français\"", "\"nederlands\"",
                                 "\"español\"", "\"italiano\""};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(LanguageFlagHint(n).contains(QString::fromUtf8(names[n - 1]))) << n;
        if (n != 2) { EXPECT_FALSE(LanguageFlagHint(n).startsWith(QStringLiteral("Change to"))) << n; }
    }
    EXPECT_TRUE(LanguageFlagHint(0).isEmpty());
}

TEST(ProcessStateGuard, PutsBackTheLanguageAndTheFaqLanguage) {
    const int language = Language, faqLanguage = FaqLanguage;
    {
        // The new values differ from the current ones, so a guard that did nothing would fail.
        // FaqLanguage is changed inside the scope, and the guard's destructor at the closing brace
        // puts both back.
        const ProcessStateGuard guard(language == 3 ? 4 : 3);
        EXPECT_EQ(Language, language == 3 ? 4 : 3);
        FaqLanguage = faqLanguage == 6 ? 5 : 6;
    }
    EXPECT_EQ(Language, language);
    EXPECT_EQ(FaqLanguage, faqLanguage);
}
